// The cash desk driven as a cashier drives it: the queue and the loaded sale, the charge with
// its payment dialogs and the drawer after the commit, the messages that refuse a charge, the
// authorised range, the notices from another station, and the keys of the screen.

#include "CajeroPrueba.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/NumeroDocumento.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/PosteoSql.h"
#include "sales/frmCaja.h"
#include "sales/frmPagoVenta.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "support/CuadreCaja.h"
#include "support/OtraEstacion.h"
#include "ui/AvisosRed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QProcess>

using namespace zelbo;

namespace {

class PantallaCaja : public prueba::PruebaCajero {
protected:
    void TearDown() override
    {
        delete frm.data();
        PruebaCajero::TearDown();
    }
    frmCaja& abrir()
    {
        frm = new frmCaja;
        frm->show();
        return *frm;
    }
    static QString celda(const QTableWidget* t, int f, int c) { return t->item(f, c) ? t->item(f, c)->text() : QString(); }
    static QVariant valor(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v); }
    /// The option menu after a charge is left with Esc.
    void sinMenu()
    {
        guion->siempre(QStringLiteral("frmMenu"), [](QDialog&) { return int(QDialog::Rejected); });
    }
    /// The cash-only dialog answered with `efectivo`; `antes` runs while it is open.
    void efectivo(const char* efectivo, std::function<void()> antes = {})
    {
        guion->alAbrir([=](QDialog& d) {
            auto& e = dynamic_cast<frmPagoVentaEfectivo&>(d);
            e.dcbCaja->setCurrentIndex(e.dcbCaja->findData(1));
            e.txtEfectivo->setText(QString::fromLatin1(efectivo));
            if (antes) antes();
            e.btnAceptar_Click();
            return e.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
    }
    QPointer<frmCaja> frm;
};

} // namespace

// The first waiting sale is loaded: its client, lines and totals, the client's waiting total,
// no seller, and the document the desk falls back to.
TEST_P(PantallaCaja, CargaLaPrimeraVentaEnEspera)
{
    venta({.lineas = {{1, 4, "60"}, {2, 24, "40", 5}}, .notas = QStringLiteral("Sin bolsa")});
    venta({.lineas = {{1, 1, "50"}}});
    venta({.idCliente = 3, .lineas = {{1, 1, "5"}}});
    frmCaja& f = abrir();
    ASSERT_EQ(f.dltEnCola->count(), 3);
    EXPECT_EQ(f.dltEnCola->currentItem()->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(f.txtNit->text(), QStringLiteral("123"));
    EXPECT_EQ(celda(f.mshVenta, 1, 0), QStringLiteral("2"));
    EXPECT_EQ(celda(f.mshVenta, 1, 2), QStringLiteral("20.00"));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("100.00"));
    EXPECT_TRUE(f.txtTotalCliente->isVisible());
    EXPECT_EQ(f.txtTotalCliente->text(), QStringLiteral("150.00"));
    EXPECT_EQ(f.dcbVendedor->currentText(), QStringLiteral("(Ninguno)"));
    EXPECT_EQ(f.dcbDocRg->currentData().toInt(), 1);
    EXPECT_EQ(f.txtNotasG->text(), QStringLiteral("Sin bolsa"));
    EXPECT_FALSE(f.txtDocRg->isVisible());
    // "Precio U." and "Importe" show whole, the description giving way.
    QCoreApplication::processEvents();
    for (const int c : {0, 2, 4}) {
        SCOPED_TRACE(c);
        EXPECT_GE(f.mshVenta->columnWidth(c), 90);
        EXPECT_LE(f.mshVenta->columnViewportPosition(c) + f.mshVenta->columnWidth(c), f.mshVenta->viewport()->width());
    }

    // Another client's single sale shows no waiting total; the final consumer never does.
    f.dltEnCola->setCurrentRow(2);
    f.CargarVenta();
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Luis Pérez"));
    EXPECT_FALSE(f.txtTotalCliente->isVisible());
}

// The default document: the preference names it, else the last one used at this desk.
TEST_P(PantallaCaja, DocumentoPredeterminado)
{
    venta({.lineas = {{1, 1, "10"}}});
    GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("2"), 3, QStringLiteral("Caja"));
    {
        frmCaja& f = abrir();
        EXPECT_EQ(f.dcbDocRg->currentText(), QStringLiteral("Factura"));
        EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("100"));
        delete frm.data();
    }
    stDocPredCaja = QStringLiteral("Consigna");
    frmCaja& f = abrir();
    EXPECT_EQ(f.dcbDocRg->currentText(), QStringLiteral("Consigna"));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("7"));
}

// F10 charges in cash: the rows of the charge, the drawer opened once it is stored, the change.
TEST_P(PantallaCaja, CobroEnEfectivoAbreLaGaveta)
{
    const QString gaveta = carpeta() + QStringLiteral("/gaveta.bin");
    blCashDrawerGen = true;
    GuardarRegistro(QStringLiteral("Mode"), gaveta, 3, QStringLiteral("Ventas"));
    GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("2"), 3, QStringLiteral("Caja"));
    const int id = venta({.lineas = {{1, 2, "100"}}});
    frmCaja& f = abrir();
    bool gavetaAntes = true;
    efectivo("150", [&] { gavetaAntes = QFile::exists(gaveta); });
    guion->responder(Respuesta::Aceptar);
    sinMenu();
    QTest::keyClick(f.dltEnCola, Qt::Key_F10);

    EXPECT_FALSE(gavetaAntes);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("VUELTO:  Q 50.00")});
    QFile g(gaveta);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), QByteArray("[[\r\n"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {id}).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta = ?"), {id}).toString(), QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 101);
    EXPECT_EQ(Dinero::desdeVariant(valor(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1"))).redondeado(4), D("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2' AND Descripcion = ?"),
                    {QStringLiteral("Cobro a Ana López de Factura No. 100 por Q 100.00")})
                  .toInt(),
              1);
    EXPECT_FALSE(f.btnAceptar->isEnabled());
    EXPECT_FALSE(f.dltEnCola->isEnabled());
    EXPECT_EQ(f.cyEfectivo, D("150"));

    // F10 with the charge button off does nothing; Ctrl+N clears for the next sale.
    QTest::keyClick(&f, Qt::Key_F10);
    QTest::keyClick(&f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    EXPECT_EQ(f.dltEnCola->count(), 0);
    EXPECT_EQ(f.cyEfectivo, Dinero());
}

// The counter's number is taken by another station while the payment dialog is open: the
// charge stores the next free one and says so after the commit.
TEST_P(PantallaCaja, NumeroDelContadorTomadoSeguroAlSiguiente)
{
    GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("2"), 3, QStringLiteral("Caja"));
    const int id = venta({.lineas = {{1, 2, "100"}}});
    frmCaja& f = abrir();
    EXPECT_EQ(f.txtDocRg->text().toLongLong(), 100);
    efectivo("100", [] {
        EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "VALUES (900, 900, 1, 2, 100, CURRENT_DATE, 'Consignación', 2, 1)"));
    });
    guion->responder(Respuesta::Aceptar);
    sinMenu();
    QTest::keyClick(f.dltEnCola, Qt::Key_F10);

    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Factura se guardó con el No. 101: el No. 100 ya lo había tomado otro documento.")});
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta = ?"), {id}).toString(), QStringLiteral("101"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 102);
}

// Another desk charges the sale while the payment dialog is open: nothing is stored, the drawer
// stays shut and the queue is read again.
TEST_P(PantallaCaja, OtraCajaLaCobroAntes)
{
    const QString gaveta = carpeta() + QStringLiteral("/gaveta.bin");
    blCashDrawerGen = true;
    GuardarRegistro(QStringLiteral("Mode"), gaveta, 3, QStringLiteral("Ventas"));
    const int id = venta({.lineas = {{1, 1, "10"}}});
    frmCaja& f = abrir();
    efectivo("10", [&] {
        prueba::OtraEstacion otra(datos_);
        EXPECT_TRUE(otra.ejecutar(QStringLiteral("UPDATE Ventas SET Estado = 1 WHERE IdVenta = %1 AND Estado = 3").arg(id)));
    });
    guion->responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("La venta ya fue cobrada en otra caja."));
    EXPECT_EQ(guion->mensajes[0].titulo, QStringLiteral("Caja"));
    EXPECT_FALSE(QFile::exists(gaveta));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2'")).toInt(), 0);
    EXPECT_EQ(f.dltEnCola->count(), 0);
    EXPECT_FALSE(f.blOcupado);
}

// Ctrl+F10: the full dialog on register 1; the excess the client leaves becomes his balance.
TEST_P(PantallaCaja, PagoCompletoAcreditaElExcedente)
{
    const int id = venta({.lineas = {{1, 1, "100"}}});
    const int idMov = valor(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {id}).toInt();
    frmCaja& f = abrir();
    int caja = 0;
    guion->alAbrir([&](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        caja = p.IdCaja();
        p.txtEfectivo->clear();
        QTest::keyClicks(p.txtEfectivo, QStringLiteral("150"));
        EXPECT_EQ(p.txtDif->text(), QStringLiteral("-Q 50.00"));
        p.chkNoVuelto->setChecked(true);
        p.Aceptar();
        return p.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    sinMenu();
    QTest::keyClick(&f, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(caja, 1);
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {id}).toInt(), 1);
    EXPECT_EQ(Dinero::desdeVariant(valor(QStringLiteral("SELECT Monto FROM NotasCredito WHERE Id = 2 AND Tipo = -2"))).redondeado(4),
              D("50"));
    EXPECT_EQ(Dinero::desdeVariant(valor(QStringLiteral("SELECT Monto FROM MovNtCredito WHERE IdMov = ?"), {idMov})).redondeado(4),
              D("-50"));
    EXPECT_EQ(f.lblFormaPago->text(), QStringLiteral("Efectivo"));
    EXPECT_FALSE(f.blPagoConDocs);
}

// The cash typed in either payment dialog of the cash desk (F10 the cash-only one, Ctrl+F10 the
// full one), on a waiting sale of 30: below zero and past what the money boxes take are refused
// with the reason and the sale stays waiting; 0 is short in cash alone and goes on credit in the
// full dialog; 50 pays with 20 of change. After each, the register's balance moved as its lines.
// (Once -10 in the full dialog put 40 on credit and took 10 out of the register with no line,
// 14 digits in the cash-only one charged the sale, and 20 said "Monto no válido" at each key.)
TEST_P(PantallaCaja, EfectivoQueLaCajaNoToma)
{
    const QString negativo = QStringLiteral("\"Efectivo\" no admite montos negativos.");
    const QString tope = QStringLiteral("\"Efectivo\" admite hasta 9,999,999,999,999.99.");
    const struct {
        bool completo;
        const char* efectivo;
        QStringList mensajes;
        int estado;          ///< the sale's afterwards: 3 still waiting
        const char* balance; ///< what the register gained
        const char* credito; ///< what the client owes for it
    } casos[] = {
        {false, "-10", {negativo}, 3, "0", "0"},
        {false, "0", {QStringLiteral("¡Pago Incompleto!")}, 3, "0", "0"},
        {false, "99999999999999", {tope}, 3, "0", "0"},
        {false, "99999999999999999999", {tope}, 3, "0", "0"},
        {false, "50", {QStringLiteral("VUELTO:  Q 20.00")}, 1, "30", "0"},
        {true, "-10", {negativo}, 3, "0", "0"},
        {true, "0", {QStringLiteral("Hay una Diferencia de Q 30.00\r¿Desea dejarla al Crédito?")}, 1, "0", "30"},
        {true, "99999999999999", {tope}, 3, "0", "0"},
        {true, "99999999999999999999", {tope}, 3, "0", "0"},
        {true, "50", {QStringLiteral("VUELTO:  Q 20.00")}, 1, "30", "0"},
    };
    sinMenu();
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.completo ? "Ctrl+F10 " : "F10 ") + c.efectivo);
        if (id == 0) id = venta({.lineas = {{1, 1, "30"}}});
        const prueba::Cuadre antes = prueba::LeerCuadreCaja(1);
        frmCaja& f = abrir();
        guion->alAbrir([&](QDialog& d) {
            d.show();
            QLineEdit* efectivo = d.findChild<QLineEdit*>(QStringLiteral("txtEfectivo"));
            if (auto* e = qobject_cast<frmPagoVentaEfectivo*>(&d)) e->dcbCaja->setCurrentIndex(e->dcbCaja->findData(1));
            efectivo->selectAll();
            QTest::keyClicks(efectivo, QString::fromLatin1(c.efectivo));
            QTest::keyClick(&d, Qt::Key_F10);
            if (d.isVisible()) {
                // The box to mend has the focus (a short payment in cash alone leaves it be).
                if (c.mensajes.value(0) != QStringLiteral("¡Pago Incompleto!")) {
                    EXPECT_EQ(d.focusWidget(), efectivo);
                }
                QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
            }
            return d.result();
        });
        for (const QString& m : c.mensajes) guion->responder(m.startsWith(QStringLiteral("Hay una")) ? Respuesta::Si : Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_F10, c.completo ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {id}).toInt(), c.estado);
        EXPECT_TRUE(prueba::CajaCuadra(antes, 1));
        EXPECT_EQ(prueba::LeerCuadreCaja(1).balance - antes.balance, D(c.balance));
        const int idMov = valor(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {id}).toInt();
        EXPECT_EQ(Dinero::desdeVariant(valor(QStringLiteral("SELECT ROUND(COALESCE(SUM(Saldo), 0), 4) FROM CuentasC WHERE IdMov = ?"), {idMov}))
                      .redondeado(4),
                  D(c.credito));
        delete frm.data();
        if (c.estado != 3) id = 0;
    }
}

// The checks before any dialog: no number asks, a typed 0 is no number and a number another sale
// holds is refused.
TEST_P(PantallaCaja, ValidacionDelNumero)
{
    venta({.lineas = {{1, 1, "5"}}, .estado = 1, .idDocRg = 2, .nDoc = 55});
    const int id = venta({.lineas = {{1, 1, "10"}}});
    GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("2"), 3, QStringLiteral("Caja"));
    frmCaja& f = abrir();
    struct Caso {
        const char* numero;
        QString mensaje;
    };
    const Caso casos[] = {
        {"", QStringLiteral("El número del documento\rde venta es cero\r¿Desea continuar")},
        {"0", TextoNumeroInvalido(QStringLiteral("0"))},
        {"55", QStringLiteral("El número del documento\rde venta ya existe.\rLo tiene %1.")
                   .arg(posteo::DescripcionMovimiento(valor(QStringLiteral("SELECT IdMov FROM Ventas WHERE NDoc = '55'")).toInt()))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        f.txtDocRg->clear();
        QTest::keyClicks(f.txtDocRg, QString::fromLatin1(c.numero));
        guion->responder(Respuesta::No);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {id}).toInt(), 3);
        EXPECT_TRUE(f.btnAceptar->isEnabled());
    }
}

// An authorised register: the warning near the end of its range, and the closing once the range
// is used up or when it has none.
TEST_P(PantallaCaja, RangoAutorizado)
{
    blEquipoAutorizado = true;
    inCaja = 1;
    sql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-1', ?, 'A', 1, 1000, 1)"),
        {QDate(2024, 1, 5)});
    const int idRes = valor(QStringLiteral("SELECT MAX(IdResolucion) FROM Resoluciones")).toInt();
    struct Caso {
        qint64 contador;
        QString aviso; ///< empty: hidden
    };
    const Caso casos[] = {
        {950, QStringLiteral("El rango autorizado de Facturas concluye en 1000. Faltan 51 Factura(s). ")},
        {949, QString()},
    };
    sql(QStringLiteral("UPDATE Cajas SET IdResolucion = ? WHERE IdCaja = 1"), {idRes});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.contador);
        sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = 2"), {c.contador});
        frmCaja& f = abrir();
        EXPECT_EQ(f.txtDocRg->text(), QString::number(c.contador));
        EXPECT_TRUE(f.txtDocRg->isReadOnly());
        EXPECT_EQ(f.lblAviso->isVisible(), !c.aviso.isEmpty());
        if (!c.aviso.isEmpty()) { EXPECT_EQ(f.lblAviso->text(), c.aviso); }
        EXPECT_EQ(f.lblResolucion->text(), QStringLiteral("Autorizado según Resolución No. R-1 del 05/01/2024 Serie A Del 1 Al 1000"));
        delete frm.data();
    }

    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 1001 WHERE IdDocRg = 2"));
    guion->responder(Respuesta::Aceptar);
    abrir();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El número de Factura excede\r\nel rango autorizado. ")});
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Resoluciones WHERE IdResolucion = ?"), {idRes}).toInt(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.isNull(); }, 2000));

    sql(QStringLiteral("UPDATE Cajas SET IdResolucion = NULL WHERE IdCaja = 1"));
    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 5 WHERE IdDocRg = 2"));
    guion->responder(Respuesta::Aceptar);
    abrir();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay Resolución asignada. ")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return frm.isNull(); }, 2000));
}

// An authorised register charges a waiting sale that already carries its number under that
// number: taking the counter's instead would leave a gap in the register's range.
TEST_P(PantallaCaja, RegistroAutorizadoConservaElNumeroDeLaVenta)
{
    blEquipoAutorizado = true;
    inCaja = 1;
    sql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-1', ?, 'A', 1, 1000, 1)"),
        {QDate(2024, 1, 5)});
    const int idRes = valor(QStringLiteral("SELECT MAX(IdResolucion) FROM Resoluciones")).toInt();
    sql(QStringLiteral("UPDATE Cajas SET IdResolucion = ? WHERE IdCaja = 1"), {idRes});
    const int id = venta({.lineas = {{1, 1, "10"}}, .idDocRg = 2, .nDoc = 57});
    frmCaja& f = abrir();
    ASSERT_EQ(f.txtDocRg->text(), QStringLiteral("57"));
    efectivo("10");
    sinMenu();
    guion->siempre(QStringLiteral("dlgUno"), [](QDialog&) { return int(QDialog::Rejected); }); // no layout chosen for the print
    QTest::keyClick(f.dltEnCola, Qt::Key_F10);
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc || '|' || Estado FROM Ventas WHERE IdVenta = ?"), {id}).toString(), QStringLiteral("57|1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 100);
    EXPECT_EQ(valor(QStringLiteral("SELECT IdResolucion FROM VentasRes WHERE IdVenta = ?"), {id}).toInt(), idRes);
}

// A waiting sale that cannot be read whole is reported, and what the screen shows of it is
// never charged.
TEST_P(PantallaCaja, VentaQueNoSePuedeLeer)
{
    const int id = venta({.lineas = {{1, 1, "10"}}});
    sql(esSqlite() ? QStringLiteral("DROP TABLE DetalleVenta") : QStringLiteral("DROP TABLE DetalleVenta CASCADE"));
    guion->responder(Respuesta::Aceptar);
    frmCaja& f = abrir();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].titulo, QStringLiteral("Error"));
    QTest::keyClick(f.dltEnCola, Qt::Key_F10);
    EXPECT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {id}).toInt(), 3);
    EXPECT_TRUE(f.isVisible());
}

// "ACAJA" from another station on this machine reloads the queue; during a charge it does not.
TEST_P(PantallaCaja, AvisoDeOtraEstacionRecargaLaCola)
{
    venta({.lineas = {{1, 1, "10"}}});
    frmCaja& f = abrir();
    ASSERT_NE(AvisosEstacionActivos(), nullptr);
    const quint16 puerto = AvisosEstacionActivos()->puerto();
    // Another program on this machine sends the notice.
    const auto aviso = [&] {
        EXPECT_EQ(QProcess::execute(QStringLiteral("bash"),
                                    {QStringLiteral("-c"), QStringLiteral("printf ACAJA > /dev/udp/127.0.0.1/%1").arg(puerto)}),
                  0);
    };
    venta({.idCliente = 3, .lineas = {{1, 1, "5"}}});
    aviso();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.dltEnCola->count() == 2; }, 3000));

    guion->alAbrir([&](QDialog&) {
        venta({.lineas = {{1, 1, "7"}}});
        aviso();
        QTest::qWait(300);
        EXPECT_EQ(f.dltEnCola->count(), 2);
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.blOcupado);
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    aviso();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.dltEnCola->count() == 3; }, 3000));
}

// Keys: F7 opens the notes and Esc closes them without the option menu; Ctrl+P shows the print
// controls; the reverse order is kept for the next opening.
TEST_P(PantallaCaja, TeclasYOrdenInverso)
{
    const int vieja = venta({.lineas = {{1, 1, "10"}}});
    const int nueva = venta({.idCliente = 3, .lineas = {{1, 1, "5"}}});
    frmCaja& f = abrir();
    QTest::keyClick(&f, Qt::Key_F7);
    EXPECT_TRUE(f.txtNotasG->isVisible());
    QTest::keyClick(f.txtNotasG, Qt::Key_Escape);
    EXPECT_FALSE(f.txtNotasG->isVisible());
    EXPECT_TRUE(guion->modales.isEmpty());
    EXPECT_TRUE(f.blMenuEsc);

    const bool visible = f.btnPrint->isVisible();
    QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier);
    EXPECT_NE(f.btnPrint->isVisible(), visible);

    EXPECT_EQ(f.VentaElegida(), vieja);
    QTest::mouseClick(f.chkOrdenInverso, Qt::LeftButton);
    EXPECT_EQ(f.VentaElegida(), nueva);
    f.close();
    EXPECT_EQ(LeerRegistro(QStringLiteral("OrdenI"), 3, QStringLiteral("Caja")), QStringLiteral("1"));
}

ZELBO_INSTANCIAR_BD(PantallaCaja);
