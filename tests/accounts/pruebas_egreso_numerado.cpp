// The cash-out dialog opened by a return's cash refund, with a cash document that numbers
// itself: the number it shows is the one stored, and one taken meanwhile is passed over and said.

#include "accounts/PantallasCaja.h"
#include "accounts/frmECaja.h"
#include "core/Avisos.h"
#include "core/Globales.h"
#include "core/NumeroDocumento.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "shell/frmMnu.h"
#include "stock/PantallasConciliacion.h"
#include "stock/frmConciliacion.h"
#include "support/CuadreCaja.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::conciliacion;

namespace {

constexpr int kReciboAuto = 50;

class EgresoNumerado : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        anterior_ = Registro::archivoActual();
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        blLotes = false;
        blNumerosDeSerie = false;
        sgIdUsuario = 1;
        inCaja = 0;
        EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 1 WHERE IdUsuario = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (30, 9, 'Ajuste', 3, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (?, 7, 'Egreso Auto', 5, 1)"),
                    {kReciboAuto});
        EjecutarSql(QStringLiteral("INSERT INTO Familias VALUES (1, 'General', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Marcas VALUES (1, 'General', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdProveedor, Codigo, Producto, Costo, "
                                   "UBase, Estado) VALUES (11, 1, 1, 1, 1, 'C1', 'Café', 30, 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 11, 1, 8)"));
        EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, Caja, Balance) VALUES (3, 'Caja', 100)"));
        GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Conciliación"));
        RegistrarPantallasConciliacion();
        RegistrarPantallasCaja();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent() && !w->inherits("QMenu")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        DescargarDialogoEgresoCaja();
        DescargarMnu();
        RegistrarBuscarEnLista({});
        RegistrarDialogoEgresoCaja({});
        Registro::usarArchivo(anterior_);
        PruebaEsquema::TearDown();
    }
    /// A sale of three coffees, loaded as a client's return and refunded in cash; `enDialogo`
    /// runs on the cash-out dialog before its F10.
    void devolverEnEfectivo(const std::function<void(QDialog&)>& enDialogo)
    {
        const int venta = ops::venta(ops::movimiento(QStringLiteral("Venta")), QStringLiteral("41"), Dinero(90));
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, "
                                   "Descuento, Costo) VALUES (?, ?, 1, 11, 0, 1, 30, 0, 30)"),
                    {venta, venta});
        RegistrarBuscarEnLista([venta](quint8, const QString&, int& id) {
            id = venta;
            return QStringLiteral("41");
        });
        Mnu().Entrada(QStringLiteral("sbmOpEg"))->trigger();
        frmConciliacion* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmConciliacion*>(w)) f = c;
        ASSERT_TRUE(f);
        f->cmbMov->setCurrentText(QStringLiteral("Devolución de Clientes"));
        f->btnCargar->click();
        QTest::keyClicks(f->txtMotivo, "Cambio");
        guion.alAbrir([](QDialog& d) {
            auto& m = static_cast<frmMenu&>(d);
            m.seleccionar(1); // "Devolución Efectivo"
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
        guion.alAbrir([enDialogo](QDialog& d) {
            auto* caja = d.findChild<QComboBox*>(QStringLiteral("dcbCaja"));
            caja->setCurrentIndex(caja->findData(3));
            auto* documento = d.findChild<QComboBox*>(QStringLiteral("dcbDocRg"));
            documento->setCurrentIndex(documento->findData(kReciboAuto));
            enDialogo(d);
            QTest::keyClick(&d, Qt::Key_F10);
            return d.result();
        });
        guion.alAbrir([](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        QTest::keyClick(f, Qt::Key_F10);
        ASSERT_FALSE(f->btnAceptar->isEnabled());
        delete f;
    }
    static QString numeroMostrado(QDialog& d) { return d.findChild<QLineEdit*>(QStringLiteral("txtDocRg"))->text(); }
    static QStringList numerosGuardados()
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdDocRg = ? AND TipoM = 2 ORDER BY NDoc"), {kReciboAuto});
        while (q.next()) r << q.value(0).toString();
        return r;
    }

    DialogosGuion guion;
    QTemporaryDir dir_;
    QString anterior_;
};

// The refund shows the counter's 7 and stores 7, the next shows 8. When another station stores 8
// while the dialog is open, the refund goes as 9 and the screen says so.
TEST_P(EgresoNumerado, DevolucionEnEfectivoGuardaElNumeroMostrado)
{
    QString mostrado;
    devolverEnEfectivo([&](QDialog& d) { mostrado = numeroMostrado(d); });
    EXPECT_EQ(mostrado, QStringLiteral("7"));
    EXPECT_EQ(numerosGuardados(), QStringList{"7"});
    EXPECT_TRUE(guion.mensajes.isEmpty());

    guion.responder(Respuesta::Aceptar);
    devolverEnEfectivo([&](QDialog& d) {
        mostrado = numeroMostrado(d);
        const int otra = ops::movCaja(ops::movimiento(QStringLiteral("Otra estación")), 3, 2, QStringLiteral("Otra"));
        EjecutarSql(QStringLiteral("UPDATE MovCaja SET IdDocRg = ?, NDoc = 8 WHERE IdMovCaja = ?"), {kReciboAuto, otra});
    });
    EXPECT_EQ(mostrado, QStringLiteral("8"));
    EXPECT_EQ(numerosGuardados(), (QStringList{"7", "8", "9"}));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto,
              QStringLiteral("El Egreso de Caja se guardó con el No. 9: el No. 8 ya lo había tomado otro documento."));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {kReciboAuto}).toLongLong(), 10);
}

// A 0 typed over the proposal is the user's bad number, not "nothing typed": the dialog refuses
// it with the reason and stays open (before, a self-numbering document took its counter for it).
// Emptied, the box is nothing typed and the refund takes the counter's 7.
TEST_P(EgresoNumerado, UnCeroTecleadoSeRechazaYElVacioTomaElContador)
{
    guion.responder(Respuesta::Aceptar);
    int resultado = -1;
    QString quedo;
    devolverEnEfectivo([&](QDialog& d) {
        auto* numero = d.findChild<QLineEdit*>(QStringLiteral("txtDocRg"));
        numero->selectAll();
        QTest::keyClicks(numero, QStringLiteral("0"));
        QTest::keyClick(&d, Qt::Key_F10);
        resultado = d.result();
        quedo = numero->text();
        numero->selectAll();
        QTest::keyClick(numero, Qt::Key_Delete);
    });
    EXPECT_EQ(resultado, int(QDialog::Rejected));
    EXPECT_EQ(quedo, QStringLiteral("0"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, TextoNumeroInvalido(QStringLiteral("0")));
    EXPECT_EQ(numerosGuardados(), QStringList{"7"});
}

// The refund is the return's total: the dialog shows it and takes no other amount over it
// (before, the box took a typed 50 while the register gave out the return's 30). The register
// moves only with its cash line.
TEST_P(EgresoNumerado, ElReembolsoEsElTotalDeLaDevolucion)
{
    const prueba::Cuadre antes = prueba::LeerCuadreCaja(3);
    QString monto;
    devolverEnEfectivo([&](QDialog& d) {
        auto* caja = d.findChild<QLineEdit*>(QStringLiteral("txtMonto"));
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, QStringLiteral("50"));
        monto = caja->text();
    });
    EXPECT_EQ(monto, QStringLiteral("30"));
    EXPECT_EQ(ops::balanceCaja(3), Dinero(70));
    EXPECT_TRUE(prueba::CajaCuadra(antes, 3));
    // The dialog is kept for the next caller, whose amount is typed again.
    guion.alAbrir([](QDialog& d) {
        EXPECT_FALSE(d.findChild<QLineEdit*>(QStringLiteral("txtMonto"))->isReadOnly());
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    QVariantList datos{QVariant(), QDate::currentDate(), QVariant(), QStringLiteral("Pago"), QVariant(), QVariant()};
    EXPECT_FALSE(DialogoEgresoCaja(datos));
}

ZELBO_INSTANCIAR_BD(EgresoNumerado);

} // namespace
