// The supplier credit-note chooser as a purchase payment opens it: the note proposed with what
// is still free of it, the limit of the note shown, a changed choice, editing a line, and a
// supplier without notes.

#include "accounts/frmPagoNtCredito.h"
#include "core/Globales.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/EntradasDialogo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace zelbo;

namespace {

class NotaProveedorPrueba : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        RegistrarNotaCreditoProveedor(ElegirNotaProveedor);
        // Supplier 7: note 31 open with 100, note 32 open with 50, note 33 spent, and a client's note.
        prueba::ops::notaCredito(31, 7, "150", "50", 1, 1);
        prueba::ops::notaCredito(32, 7, "50", "0", 1, 1);
        prueba::ops::notaCredito(33, 7, "20", "20", 2, 1);
        prueba::ops::notaCredito(34, 7, "500", "0", 1, 2);
    }
    void TearDown() override
    {
        RegistrarNotaCreditoProveedor({});
        PruebaEsquema::TearDown();
    }
    static int idNota(qint64 nDoc) { return prueba::ops::entero(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE NDoc = ?"), {nDoc}); }
    static void escribir(QDialog& d, const QString& monto)
    {
        auto* t = d.findChild<QLineEdit*>(QStringLiteral("txtMonto"));
        t->setText(monto);
        t->setFocus();
        QTest::keyClick(t, Qt::Key_F10);
    }
};

// The first open note comes with its free amount; a cent more is refused with the limit and the
// chooser stays; the amount itself is accepted and handed back.
TEST_P(NotaProveedorPrueba, ElLimiteEsLoLibreDeLaNota)
{
    prueba::DialogosGuion g;
    QString propuesto;
    g.responder(1).alAbrir([&](QDialog& d) {
        propuesto = d.findChild<QLineEdit*>(QStringLiteral("txtMonto"))->text();
        escribir(d, QStringLiteral("100.01"));
        EXPECT_TRUE(d.result() != QDialog::Accepted);
        escribir(d, QStringLiteral("100"));
        return d.result();
    });
    QVariantList datos;
    ASSERT_TRUE(DialogoNotaCreditoProveedor(7, false, {}, datos));
    EXPECT_EQ(propuesto, QStringLiteral("100.00"));
    ASSERT_EQ(g.mensajes.size(), 1);
    EXPECT_EQ(g.mensajes[0].texto, QStringLiteral("El Monto No Puede Ser Mayor a 100"));
    EXPECT_EQ(datos.value(0).toInt(), idNota(31));
    EXPECT_EQ(datos.value(1).toString(), QStringLiteral("31"));
    EXPECT_EQ(Dinero::desdeVariant(datos.value(2)), Dinero(100));
}

// Choosing another note proposes what this purchase leaves free of it and bounds by it; 0 is refused.
TEST_P(NotaProveedorPrueba, OtraNotaElegida)
{
    prueba::DialogosGuion g;
    const int segunda = idNota(32);
    const auto usado = [segunda](int idDoc) { return idDoc == segunda ? 20.0 : 0.0; };
    QString propuesto;
    g.responder(1).responder(1).alAbrir([&](QDialog& d) {
        auto* c = d.findChild<QComboBox*>(QStringLiteral("dcbNotaCredito"));
        c->setCurrentIndex(c->findData(segunda));
        emit c->activated(c->currentIndex());
        propuesto = d.findChild<QLineEdit*>(QStringLiteral("txtMonto"))->text();
        escribir(d, QStringLiteral("0"));
        escribir(d, QStringLiteral("30.01"));
        escribir(d, QStringLiteral("30"));
        return d.result();
    });
    QVariantList datos;
    ASSERT_TRUE(DialogoNotaCreditoProveedor(7, false, usado, datos));
    EXPECT_EQ(propuesto, QStringLiteral("30.00"));
    ASSERT_EQ(g.mensajes.size(), 2);
    EXPECT_EQ(g.mensajes[0].texto, QStringLiteral("Monto a Liquidar"));
    EXPECT_EQ(g.mensajes[1].texto, QStringLiteral("El Monto No Puede Ser Mayor a 30"));
    EXPECT_EQ(datos.value(0).toInt(), segunda);
}

// Editing a line: every note of the supplier is listed (a spent one too, never a client's), the
// chooser starts on the line's note and amount, and another choice keeps the amount.
TEST_P(NotaProveedorPrueba, EditarUnaLinea)
{
    prueba::DialogosGuion g;
    QStringList listadas;
    g.alAbrir([&](QDialog& d) {
        auto* c = d.findChild<QComboBox*>(QStringLiteral("dcbNotaCredito"));
        for (int i = 0; i < c->count(); ++i) listadas << c->itemText(i);
        EXPECT_EQ(c->currentText(), QStringLiteral("32"));
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtMonto"))->text(), QStringLiteral("40.00"));
        c->setCurrentIndex(0);
        emit c->activated(0);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtMonto"))->text(), QStringLiteral("40.00"));
        QTest::keyClick(c, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    QVariantList datos{idNota(32), 32, 40};
    EXPECT_FALSE(DialogoNotaCreditoProveedor(7, true, {}, datos));
    EXPECT_EQ(listadas, (QStringList{QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33")}));
    EXPECT_EQ(datos.value(0).toInt(), idNota(32));
}

// A supplier without open notes: said so, no chooser, nothing chosen.
TEST_P(NotaProveedorPrueba, SinNotas)
{
    prueba::DialogosGuion g;
    g.responder(1);
    QVariantList datos;
    EXPECT_FALSE(DialogoNotaCreditoProveedor(8, false, {}, datos));
    EXPECT_TRUE(g.modales.isEmpty());
    EXPECT_EQ(g.mensajes.size(), 1);
}

ZELBO_INSTANCIAR_BD(NotaProveedorPrueba);

} // namespace
