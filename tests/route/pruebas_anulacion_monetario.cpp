// A route seller's money settlement annulled by every path that reaches its movement: its own
// list, its cash movements, its deposit, the engine itself. Each puts the day back to goods
// settled, so the day can be settled in money again and its goods settlement annulled.

#include "MonetarioPrueba.h"
#include "accounts/PantallasCuentas.h"
#include "accounts/frmAnulacionTrans.h"
#include "posting/AnulacionMovimiento.h"
#include "shell/PantallasMenu.h"
#include "support/OperacionesPrueba.h"
#include "ui/Pantalla.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class AnulacionMonetario : public prueba::PruebaMonetario {
protected:
    void SetUp() override
    {
        PruebaMonetario::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPantallasCuentas();
    }
    void TearDown() override
    {
        delete trans_.data();
        PruebaMonetario::TearDown();
    }

    /// Sales 1000 (the route sale under the goods settlement and another), cash 600 in the box;
    /// handed in a cheque of 250, a deposit of 100, a credit of 50 and expenses of 30: a surplus.
    int liquidar()
    {
        cuadreDia(15);
        ventaDia(700, kMovCuadre);
        lineaBox(ventaDia(300), 1, 600);
        DiaMonetario d = cargar();
        d.documentosDia.push_back(cheque(5551, "250"));
        d.depositosDia.push_back(deposito(1, 9001, "100"));
        d.creditosDia.push_back(credito(10, "50"));
        d.gastosDia.push_back({QStringLiteral("Gasolina"), m("30")});
        totales(d);
        return GuardarCuadreMonetario(porPagar(d)).idMov;
    }

    frmAnulacionTrans* abrir()
    {
        if (!trans_) {
            trans_ = static_cast<frmAnulacionTrans*>(CrearPantallaRegistrada(QStringLiteral("frmAnulacionTrans")));
            trans_->show();
            trans_->dtpFecha1->setDate(D.addDays(-7));
        }
        return trans_;
    }
    /// The kind chosen, F10, the row of `idMov`, Ctrl+D and Yes; returns the last message.
    QString anularDesdeLista(prueba::DialogosGuion& guion, const QString& tipo, int idMov)
    {
        frmAnulacionTrans* t = abrir();
        t->cmbMovimientos->setCurrentIndex(t->cmbMovimientos->findText(tipo));
        QTest::keyClick(t->cmbMovimientos, Qt::Key_Return);
        QTest::keyClick(t->dtpFecha1, Qt::Key_F10);
        int fila = -1;
        for (int f = 0; f < t->filas() && fila < 0; ++f)
            if (t->valor(f, QStringLiteral("IdMov")).toInt() == idMov) fila = f;
        if (fila < 0) return QStringLiteral("sin fila");
        t->dgrMov->setFocus();
        t->dgrMov->setCurrentIndex(t->dgrMov->model()->index(fila, 1));
        guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
        QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
        return guion.mensajes.isEmpty() ? QString() : guion.mensajes.last().texto;
    }

    /// Annuls the settlement from the list `lista` (none: the engine, as any other screen calls
    /// it). The registers, the bank and the seller's box get their money back, the debit note is
    /// annulled, and the day is goods settled again with no surplus marked; the money screen
    /// offers it to settle, and the goods settlement, listed under its sale's document, annuls.
    void anularPor(const char* lista)
    {
        prueba::DialogosGuion guion;
        const int idMov = liquidar();
        ASSERT_EQ(filas(QStringLiteral("SELECT Estado, IdMov2, DiferenciaM FROM CuadreVendedores")),
                  (QStringList{QStringLiteral("2|%1|30").arg(idMov)}));
        ASSERT_EQ(cargar().modo, ModoDia::Revision);

        if (lista)
            EXPECT_EQ(anularDesdeLista(guion, QString::fromUtf8(lista), idMov),
                      QStringLiteral("Transacción anulada: ") + QString::fromUtf8(lista) + QLatin1Char('.'));
        else
            EXPECT_TRUE(anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación"), true));
        EXPECT_EQ(filas(QStringLiteral("SELECT Estado, IdMov2, DiferenciaM FROM CuadreVendedores")), QStringList{"1|NULL|NULL"});
        EXPECT_EQ(prueba::ops::balanceCaja(-5), m("600"));
        EXPECT_EQ(prueba::ops::balanceCaja(1), Dinero());
        EXPECT_EQ(prueba::ops::balanceCuenta(1), Dinero());
        EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM NotasDebito WHERE IdMov = ?"), {idMov}), QStringList{"0"});
        EXPECT_EQ(cargar().modo, ModoDia::Cuadre);

        EXPECT_EQ(anularDesdeLista(guion, QStringLiteral("Cuadre Monetario Ruteros"), idMov), QStringLiteral("sin fila"));
        anularDesdeLista(guion, QStringLiteral("Cuadre de Productos Ruteros"), 0);
        ASSERT_EQ(trans_->filas(), 1);
        EXPECT_EQ(trans_->valor(0, QStringLiteral("Documento")).toString(), QStringLiteral("Factura"));
        EXPECT_EQ(trans_->valor(0, QStringLiteral("NDoc")).toString(),
                  texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdMov = ?"), {kMovCuadre}));
        EXPECT_EQ(anularDesdeLista(guion, QStringLiteral("Cuadre de Productos Ruteros"), kMovCuadre),
                  QStringLiteral("Transacción anulada: Cuadre de Productos Ruteros."));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CuadreVendedores")), 0);
    }

    QPointer<frmAnulacionTrans> trans_;
};

TEST_P(AnulacionMonetario, DesdeMovimientosDeCaja) { anularPor("Movimientos de Caja"); }
TEST_P(AnulacionMonetario, DesdeMovimientosDeCuentas) { anularPor("Movimientos de Cuentas"); }
TEST_P(AnulacionMonetario, DesdeSuPropiaLista) { anularPor("Cuadre Monetario Ruteros"); }
TEST_P(AnulacionMonetario, PorElMotor) { anularPor(nullptr); }

ZELBO_INSTANCIAR_BD(AnulacionMonetario);

} // namespace
