// Supplier credit and debit notes on their screens: the checks, a new note, a stored one changed
// or refused, the background chooser of a supplier return, and a debit note's payable.

#include "accounts/NotasProveedores.h"
#include "accounts/frmNotaCredito.h"
#include "accounts/frmNotaDebito.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "posting/PosteoNotas.h"
#include "schema/Codigos.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/EntradasDialogo.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace zelbo;
namespace ops = prueba::ops;

namespace {

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
int contar(const char* tabla) { return ops::entero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)); }
void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
void escribir(QLineEdit* e, const QString& t)
{
    e->selectAll();
    QTest::keyClicks(e, t);
}

class NotasProveedores : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Ferretería Sur', 1), "
                                   "(2, 'Papelera Norte', 1)"));
        RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
            EXPECT_EQ(tipo, 1);
            id = texto.startsWith(QStringLiteral("Ferre")) ? 1 : texto.startsWith(QStringLiteral("Pape")) ? 2 : -1;
            return id == 1 ? QStringLiteral("Ferretería Sur") : id == 2 ? QStringLiteral("Papelera Norte") : QString();
        });
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista({});
        RegistrarElegirNotaCredito(codigos::TiposNota::Proveedor, {});
        PruebaEsquema::TearDown();
    }
    /// The supplier chosen with Enter, then the number typed and Enter on it.
    static void elegir(PantallaNotaProveedor& f, const char* proveedor, const char* numero)
    {
        f.txtProveedor->setText(QString::fromLatin1(proveedor));
        enter(f.txtProveedor);
        escribir(f.txtNum, QString::fromLatin1(numero));
        enter(f.txtNum);
    }
};

// The checks in their order; a number is taken only by a note of the same supplier and kind.
TEST_P(NotasProveedores, Validacion)
{
    ops::notaCredito(10, 1, "5", "0", 1, 1);
    ops::notaCredito(11, 2, "5", "0", 1, 1);
    ops::notaCredito(12, 1, "5", "0", 1, 2);
    const int propia = ops::notaCredito(13, 1, "50", "20", 1, 1);
    const struct {
        const char* caso;
        notas::DatosNota d;
        QString mensaje;
    } casos[] = {
        {"sin proveedor", {QStringLiteral(" "), 1, 20, 0, QStringLiteral("r"), D("1")}, QStringLiteral("Proveedor")},
        {"número del proveedor", {QStringLiteral("F"), 1, 10, 0, QStringLiteral("r"), D("1")},
         QStringLiteral("La nota de crédito No. 10\r\nya existe para este proveedor. ")},
        {"número de otro proveedor", {QStringLiteral("F"), 1, 11, 0, QStringLiteral("r"), D("1")}, QString()},
        {"número de un cliente", {QStringLiteral("F"), 1, 12, 0, QStringLiteral("r"), D("1")}, QString()},
        {"sin razón", {QStringLiteral("F"), 1, 20, 0, QStringLiteral(" "), D("1")}, QStringLiteral("Razón")},
        {"monto 0", {QStringLiteral("F"), 1, 20, 0, QStringLiteral("r"), D("0")}, QStringLiteral("Monto")},
        {"monto negativo", {QStringLiteral("F"), 1, 20, 0, QStringLiteral("r"), D("-1")}, QStringLiteral("Monto")},
        {"bajo lo liquidado", {QStringLiteral("F"), 1, 13, propia, QStringLiteral("r"), D("19.99"), D("20")},
         QStringLiteral("Monto menor ada liquidado")},
        {"igual a lo liquidado", {QStringLiteral("F"), 1, 13, propia, QStringLiteral("r"), D("20"), D("20")}, QString()},
    };
    for (auto c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(notas::ValidarNotaCreditoProveedor(c.d).mensaje, c.mensaje);
    }
    notas::DatosNota d{QStringLiteral("F"), 1, 10, 0, QStringLiteral("r"), D("1")};
    EXPECT_EQ(notas::ValidarNotaDebitoProveedor(d).mensaje, QString());
}

// A new note with its '27' row; the same number again is refused; a partly applied note loaded
// by number cannot be deleted, and raising it to what it applied marks it spent.
TEST_P(NotasProveedores, NotaDeCredito)
{
    prueba::DialogosGuion g;
    frmNotaCredito f;
    f.show();
    elegir(f, "Ferre", "7");
    EXPECT_EQ(f.llnIdProveedor, 1);
    EXPECT_EQ(f.focusWidget(), f.txtMonto);
    escribir(f.txtMonto, QStringLiteral("100"));
    escribir(f.txtRazon, QStringLiteral("Bonificacion"));
    g.responder(1);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(g.mensajes.value(0).texto, QStringLiteral("Nota de Crédito ingresada con éxito."));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT n.Id, n.Tipo, n.Estado, n.Monto, m.Tablas FROM NotasCredito n "
                                             "JOIN Movimientos m ON m.IdMov = n.IdMov WHERE n.NDoc = 7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(Dinero::desdeVariant(q.value(3)), D("100"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("27"));

    // A second note of the same supplier under the same number: the list is not reached, the
    // stored one loads instead.
    elegir(f, "Ferre", "7");
    EXPECT_EQ(f.txtMonto->text(), QStringLiteral("100.00"));
    EXPECT_TRUE(f.btnEliminar->isEnabled());
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);

    // Another note typed with number 7 is refused as a duplicate.
    elegir(f, "Ferre", "8");
    escribir(f.txtMonto, QStringLiteral("5"));
    escribir(f.txtRazon, QStringLiteral("x"));
    escribir(f.txtNum, QStringLiteral("7"));
    g.responder(1);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("La nota de crédito No. 7\r\nya existe para este proveedor. "));
    EXPECT_EQ(contar("NotasCredito"), 1);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);

    const int aplicada = ops::notaCredito(9, 1, "50", "20", 1, 1);
    elegir(f, "Ferre", "9");
    EXPECT_EQ(f.lnIdDoc, aplicada);
    EXPECT_FALSE(f.btnEliminar->isEnabled());
    escribir(f.txtMonto, QStringLiteral("20"));
    g.responder(1);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = ?"), {aplicada}), 2);
}

// The supplier return's chooser: a valid choice hands back the supplier and number and writes
// nothing; cancelling hands back nothing.
TEST_P(NotasProveedores, ElegidaEnSegundoPlano)
{
    RegistrarElegirNotaCredito(codigos::TiposNota::Proveedor, ElegirNotaCreditoProveedor);
    prueba::DialogosGuion g;
    g.alAbrir([](QDialog& d) {
        auto& f = static_cast<frmNotaCredito&>(d);
        EXPECT_FALSE(f.txtMonto->isEnabled());
        elegir(f, "Pape", "31");
        QTest::keyClick(&f, Qt::Key_F10);
        return d.result();
    });
    const int antes = contar("NotasCredito") + contar("Movimientos");
    NotaCreditoElegida n;
    ASSERT_TRUE(ElegirNotaCredito(1, QStringLiteral("75"), QStringLiteral("Devolución de Mercadería"), n));
    EXPECT_EQ(n.id, 2);
    EXPECT_EQ(n.nDoc, 31);
    EXPECT_EQ(contar("NotasCredito") + contar("Movimientos"), antes);

    g.alAbrir([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    EXPECT_FALSE(ElegirNotaCredito(1, QStringLiteral("75"), QStringLiteral("x"), n));
}

// A debit note writes its row and an open payable without due date under one movement; once
// the payable has a payment in force the note cannot be deleted; untouched, it goes with its payable.
TEST_P(NotasProveedores, NotaDeDebito)
{
    prueba::DialogosGuion g;
    frmNotaDebito f;
    f.show();
    f.dtpFecha->setDate(QDate(2026, 4, 2));
    elegir(f, "Ferre", "5");
    escribir(f.txtMonto, QStringLiteral("250"));
    escribir(f.txtRazon, QStringLiteral("Flete"));
    g.responder(1);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(g.mensajes.value(0).texto, QStringLiteral("Nota de Débito ingresada con éxito."));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT c.Saldo, c.Monto, c.TipoM, c.FechaV, c.Fecha, m.Tablas, n.Estado FROM NotasDebito n "
                                             "JOIN CuentasP c ON c.IdMov = n.IdMov JOIN Movimientos m ON m.IdMov = n.IdMov WHERE n.NDoc = 5"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Dinero::desdeVariant(q.value(0)), D("250"));
    EXPECT_EQ(Dinero::desdeVariant(q.value(1)), D("250"));
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_EQ(LeerFecha(q.value(3)), FechaVacia());
    EXPECT_EQ(LeerFecha(q.value(4)), QDate(2026, 4, 2));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("27"));
    EXPECT_EQ(q.value(6).toInt(), 1);
    const int idCuenta = ops::entero(QStringLiteral("SELECT IdCuenta FROM CuentasP"));

    // Shown again: only deletion is offered; a cheque in collection on its payable blocks it,
    // said before any question.
    ops::abono(QStringLiteral("AbonosP"), 0, idCuenta, D("100"), D("250"), 4, 999);
    elegir(f, "Ferre", "5");
    EXPECT_FALSE(f.btnAceptar->isEnabled());
    const qsizetype vistos = g.mensajes.size();
    g.responder(1);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(g.mensajes.size(), vistos + 1);
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("La Nota de Débito ya ha sido Abonado\rElimine Antes los Abonos"));
    EXPECT_EQ(g.mensajes.last().titulo, QStringLiteral("IMPOSIBLE ELIMINAR"));
    EXPECT_EQ(contar("NotasDebito"), 1);

    EjecutarSql(QStringLiteral("UPDATE AbonosP SET TipoM = 0"));
    g.responder(Respuesta::Si);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(contar("NotasDebito") + contar("CuentasP"), 0);
}

} // namespace

ZELBO_INSTANCIAR_BD(NotasProveedores);
