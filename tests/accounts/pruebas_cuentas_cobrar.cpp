// The receivables screen: client look-ups, the account list with its totals and buckets, the
// seller scope, the due-date edit, the statement and the ageing with their date filters, the
// export and previews, and the screen's actions, on both databases.

#include "accounts/CuentasCobrar.h"
#include "accounts/PantallasCuentas.h"
#include "accounts/frmCuentasC.h"
#include "accounts/frmNotaDebitoC.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "sales/frmPagoVenta.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/MenuPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/SuperficieGrabadora.h"
#include "support/VistaPreviaPdf.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <map>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zelbo;
using prueba::ops::dinero;
using prueba::ops::entero;

namespace {

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
QDate Hace(int dias) { return QDate::currentDate().addDays(-dias); }
void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

/// A sale receivable of the client: its movement, sale and account; returns IdCuenta.
int Cuenta(int idCliente, const char* nDoc, const char* monto, const char* saldo, const QDate& fecha, const QDate& fechaV)
{
    const int idMov = prueba::ops::movimiento(QStringLiteral("Venta"), fecha);
    prueba::ops::venta(idMov, QString::fromLatin1(nDoc), D(monto), 1, idCliente, fecha);
    const int id = prueba::ops::siguiente(QStringLiteral("CuentasC"), QStringLiteral("IdCuenta"));
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                               "VALUES (?, ?, ?, ?, ?, 1, ?, ?, 'd')"),
                {id, idMov, idCliente, fecha, D(saldo).aVariant(), fechaV, D(monto).aVariant()});
    return id;
}

/// A client debit note with its receivable; returns IdCuenta.
int NotaDebito(int idCliente, qint64 nDoc, const char* monto, const char* saldo, const QDate& fecha, const QDate& fechaV)
{
    const int idMov = prueba::ops::movimiento(QStringLiteral("Nota"), fecha, QStringLiteral("27"));
    EjecutarSql(QStringLiteral("INSERT INTO NotasDebito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) VALUES (?, ?, ?, ?, ?, 0, 1, 2, 'Mora')"),
                {prueba::ops::siguiente(QStringLiteral("NotasDebito"), QStringLiteral("IdDoc")), idMov, idCliente, nDoc, D(monto).aVariant()});
    const int id = prueba::ops::siguiente(QStringLiteral("CuentasC"), QStringLiteral("IdCuenta"));
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                               "VALUES (?, ?, ?, ?, ?, 1, ?, ?, '')"),
                {id, idMov, idCliente, fecha, D(saldo).aVariant(), fechaV, D(monto).aVariant()});
    return id;
}

/// A payment row on an account under movement idMov (a new one when 0); returns idMov.
int Abono(int idCuenta, const char* monto, const char* saldo, int tipoM, int idMov = 0, const QDate& fecha = QDate::currentDate(), int estado = 1)
{
    if (idMov == 0) idMov = prueba::ops::movimiento(QStringLiteral("Abono a cuenta"), fecha, QStringLiteral("8"));
    EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (?, ?, 1, 9, ?, ?, ?, ?, ?)"),
                {idMov, idCuenta, fecha, D(monto).aVariant(), D(saldo).aVariant(), tipoM, estado});
    return idMov;
}

QStringList Fila(const QAbstractItemModel* m, int r)
{
    QStringList c;
    for (int i = 0; i < m->columnCount(); ++i) c << m->index(r, i).data().toString();
    return c;
}

QStringList Columna(const QAbstractItemModel* m, int col)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, col).data().toString();
    return r;
}

} // namespace

class CuentasCobrar : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, Codigo) VALUES "
                                   "(2, 1, 'Ana', 'López', '123', 1, 'A2'), (3, 1, 'Luis', 'Paz', '456', 1, 'L3'), "
                                   "(4, 1, 'Eva', 'Ruiz', '789', 1, 'E4'), (-5, 1, 'Ruta', 'Cinco', '5', 1, 'R5')"));
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista({});
        OlvidarPantallas();
        DescargarMnu();
        blFacturarVendedor = true;
        sgIdUsuario = 0;
        PruebaEsquema::TearDown();
    }

    /// Ana López's receivables: overdue, due today, without due date, a debit note, not yet
    /// due, and one paid in full; payments of each state; a balance in favour and a note.
    void Cartera()
    {
        a = Cuenta(2, "11", "100", "60", Hace(40), Hace(31));
        for (int m : {Abono(a, "30", "70", 1), Abono(a, "10", "60", 3, 0, QDate::currentDate(), 77), Abono(a, "25", "35", 0)})
            prueba::ops::movCaja(m, 0, 1, QStringLiteral("abono"));
        Cuenta(2, "12", "0.3", "0.3", Hace(1), QDate::currentDate());
        Cuenta(2, "13", "20", "20", Hace(70), FechaVacia());
        const int nota = NotaDebito(2, 7, "5", "5", Hace(100), Hace(100));
        Abono(nota, "2", "3", 0);
        Cuenta(2, "14", "7", "7", Hace(2), QDate::currentDate().addDays(10));
        Cuenta(2, "15", "9", "0", Hace(2), Hace(1));
        prueba::ops::notaCredito(1, 2, "15", "5", 1, -2);
        prueba::ops::notaCredito(2, 2, "8", "3");
    }
    int a = 0;
};

// The grid as loaded: annulled payments never count, a 1900 due date shows neither date nor
// days, a debit note's days are 0, overdue rows are red (not the one due today); the totals,
// buckets and balance in favour of the page "Detalle".
TEST_P(CuentasCobrar, ListaTotalesYCubetas)
{
    Cartera();
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_TRUE(f.txtCliente->isReadOnly());
    const QAbstractItemModel* g = f.dgrCuentas->model();
    ASSERT_EQ(g->rowCount(), 5);
    const QString f40 = FormatoFecha(Hace(40), QStringLiteral("dd/MMM/yyyy"));
    EXPECT_EQ(Fila(g, 0), (QStringList{QString::number(a), f40, "Venta", "11", "Q 100.00", "Q 40.00", "Q 60.00",
                                       FormatoFecha(Hace(31), QStringLiteral("dd/MMM/yyyy")), "31", "d", ""}));
    EXPECT_EQ(Columna(g, frmCuentasC::cAbonos), (QStringList{"Q 40.00", "Q 0.00", "Q 0.00", "Q 0.00", "Q 0.00"}));
    EXPECT_EQ(Columna(g, frmCuentasC::cDias), (QStringList{"31", "0", "", "0", "0"}));
    EXPECT_EQ(g->index(2, frmCuentasC::cFechaV).data().toString(), QString());
    EXPECT_EQ(Columna(g, frmCuentasC::cDocumento), (QStringList{"Venta", "Venta", "Venta", "Nota de Débito", "Venta"}));
    EXPECT_EQ(g->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    EXPECT_EQ(g->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0));
    EXPECT_FALSE(g->index(2, 0).data(Qt::ForegroundRole).isValid());

    EXPECT_EQ(f.cyEnCobro, D("10"));
    EXPECT_EQ(f.cySaldo30, D("0.3"));
    EXPECT_EQ(f.cySaldo60, D("60"));
    EXPECT_EQ(f.cySaldo90, D("20"));
    EXPECT_EQ(f.cySaldoN, D("5"));
    EXPECT_EQ(f.cyPagar, D("7"));
    EXPECT_EQ(f.cySaldoAFavor, D("10"));
    EXPECT_EQ(f.cySaldoBruto, D("82.3"));
    EXPECT_EQ(f.cySaldoReal, D("82.3"));
    EXPECT_EQ(f.cySaldoNotasC, D("5"));
    EXPECT_EQ(f.txtSaldo->text(), QStringLiteral("Q 82.30"));
    EXPECT_EQ(f.txtSaldo30->text(), QStringLiteral("Q 0.30"));
    EXPECT_EQ(f.rsEnCobro.value(a), D("10"));

    // The payments of the current account, with their state and paying document.
    EXPECT_EQ(Columna(f.dgrAbonos->model(), 6), (QStringList{"Cancelado", "En Cobro", "Anulado"}));
    EXPECT_EQ(Columna(f.dgrAbonos->model(), 7), (QStringList{"1", "77", "1"}));
}

// A client with nothing open: the message, an empty grid, and the balance in favour taken off a
// total of 0.
TEST_P(CuentasCobrar, ClienteSinSaldo)
{
    prueba::ops::notaCredito(1, 3, "12", "0", 1, -2);
    prueba::ops::notaCredito(2, 3, "4", "1");
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("456"));
    enter(f.txtNit);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El cliente no tiene saldo pendiente. "));
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Cliente sin saldo"));
    EXPECT_EQ(f.rsCuentas->rowCount(), 0);
    EXPECT_EQ(f.cySaldoTotal, D("-12"));
    EXPECT_EQ(f.txtSaldoAFavor->text(), QStringLiteral("Q 12.00"));
    EXPECT_EQ(f.cySaldoNotasC, D("3"));
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Luis Paz"));
    EXPECT_FALSE(f.txtCliente->isReadOnly());
}

// The look-ups by name, Nit and code with their messages, and the search-type switch.
TEST_P(CuentasCobrar, BusquedasDeCliente)
{
    Cuenta(3, "1", "5", "5", Hace(1), Hace(1));
    prueba::DialogosGuion guion;
    frmCuentasC f;

    f.txtNit->setText(QStringLiteral("999"));
    guion.responder(Respuesta::Aceptar);
    enter(f.txtNit);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El Nit no existe."));
    EXPECT_EQ(guion.mensajes.last().estilo, Estilo::Exclamacion);
    EXPECT_EQ(f.txtNit->text(), QString());

    // F2 switches to the code and empties both fields; the arrows too.
    f.txtCliente->setText(QStringLiteral("x"));
    f.txtNit->setText(QStringLiteral("y"));
    f.show();
    QTest::keyClick(f.txtNit, Qt::Key_F2);
    EXPECT_EQ(f.lblNit->text(), QStringLiteral("Código"));
    EXPECT_EQ(f.txtCliente->text() + f.txtNit->text(), QString());
    f.txtNit->setText(QStringLiteral("Z9"));
    guion.responder(Respuesta::Aceptar);
    enter(f.txtNit);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El Código de Cliente no existe."));
    // A typed quote is bound, never spliced.
    f.txtNit->setText(QStringLiteral("' OR '1'='1"));
    guion.responder(Respuesta::Aceptar);
    enter(f.txtNit);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El Código de Cliente no existe."));
    f.txtNit->setText(QStringLiteral("L3"));
    enter(f.txtNit);
    EXPECT_EQ(f.lnIdCliente, 3);
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Luis Paz"));
    EXPECT_EQ(f.rsCuentas->rowCount(), 1);
    // Loaded: the arrows move the caret, Enter looks nothing up.
    QTest::keyClick(f.txtNit, Qt::Key_Right);
    EXPECT_EQ(f.lblNit->text(), QStringLiteral("Código"));
    RegistrarBuscarEnLista([](quint8, const QString&, int& id) {
        ADD_FAILURE() << "no look-up while loaded";
        id = -1;
        return QString();
    });
    enter(f.txtCliente);

    // By name: nothing found, cancelled, found.
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.rsCuentas->rowCount(), 0);
    EXPECT_EQ(f.txtCliente->text(), QString());
    const struct {
        int id;
        QString texto;
    } respuestas[] = {{0, QStringLiteral("Zeta")}, {-1, QString()}, {2, QStringLiteral("Ana López")}};
    int vez = 0;
    RegistrarBuscarEnLista([&](quint8 tipo, const QString&, int& id) {
        EXPECT_EQ(tipo, 16);
        id = respuestas[vez].id;
        return respuestas[vez++].texto;
    });
    f.txtCliente->setText(QStringLiteral("Zeta"));
    guion.responder(Respuesta::Aceptar);
    enter(f.txtCliente);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No existe el cliente\rZeta"));
    EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("Clientes"));
    EXPECT_EQ(f.txtCliente->text(), QString());
    const int mensajes = guion.mensajes.size();
    f.txtCliente->setText(QStringLiteral("An"));
    enter(f.txtCliente);
    EXPECT_EQ(guion.mensajes.size(), mensajes);
    EXPECT_EQ(f.lnIdCliente, 0);
    f.txtCliente->setText(QStringLiteral("An"));
    guion.responder(Respuesta::Aceptar);
    enter(f.txtCliente);
    EXPECT_EQ(f.lnIdCliente, 2);
    EXPECT_EQ(f.lblNit->text(), QStringLiteral("Nit"));
    EXPECT_EQ(f.txtNit->text(), QStringLiteral("123"));
}

// Seller scope: the seller's own receivables once, his clients' through the assignment, with
// none, one and three assigned clients; in the list and in the buckets alike.
TEST_P(CuentasCobrar, AlcanceDelVendedor)
{
    blFacturarVendedor = false;
    Cuenta(-5, "1", "10", "10", Hace(5), Hace(5));
    Cuenta(2, "2", "20", "20", Hace(5), Hace(5));
    Cuenta(3, "3", "30", "30", Hace(5), Hace(5));
    Cuenta(4, "4", "40", "40", Hace(5), Hace(5));
    const struct {
        QList<int> clientes;
        QStringList numeros;
        Dinero cubeta;
    } casos[] = {
        {{}, {"1"}, D("10")},
        {{2}, {"1", "2"}, D("30")},
        {{2, 3, 4}, {"1", "2", "3", "4"}, D("100")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clientes.size());
        EjecutarSql(QStringLiteral("DELETE FROM VendedoresClientes"));
        for (int id : c.clientes) EjecutarSql(QStringLiteral("INSERT INTO VendedoresClientes VALUES (5, ?)"), {id});
        const cobros::CuentasCliente leidas = cobros::LeerCuentas(-5);
        QStringList numeros;
        for (const auto& p : leidas.cuentas) numeros << p.nDoc;
        EXPECT_EQ(numeros, c.numeros);
        EXPECT_EQ(leidas.vencidos.saldo30, c.cubeta);
    }
}

// Billed to the seller, a negative key lists only the seller's own row, while its buckets still
// take his clients' balances: "Por pagar" comes out negative and is shown so.
TEST_P(CuentasCobrar, PorPagarNegativo)
{
    blFacturarVendedor = true;
    Cuenta(-5, "1", "10", "10", Hace(5), Hace(5));
    Cuenta(2, "2", "20", "20", Hace(40), Hace(40));
    Cuenta(3, "3", "30", "30", Hace(5), Hace(-5));
    EjecutarSql(QStringLiteral("INSERT INTO VendedoresClientes VALUES (5, 2), (5, 3)"));
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("5"));
    enter(f.txtNit);
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_EQ(Columna(f.dgrCuentas->model(), frmCuentasC::cNDoc), QStringList{"1"});
    EXPECT_EQ(f.cySaldo30, D("10"));
    EXPECT_EQ(f.cySaldo60, D("20"));
    EXPECT_EQ(f.cyPagar, D("-20"));
    EXPECT_EQ(f.txtPagar->text(), QStringLiteral("-Q 20.00"));
}

// Two bucket parts of the same sum are both counted; the buckets at their edges and floors.
TEST_P(CuentasCobrar, CubetasDeVencidos)
{
    Cuenta(2, "1", "10", "10", Hace(9), Hace(5));
    NotaDebito(2, 3, "10", "10", Hace(9), Hace(5));
    Cuenta(2, "2", "1", "1", Hace(95), Hace(91));
    Cuenta(2, "3", "2", "2", Hace(95), Hace(90));
    const cobros::SaldosVencidos v = cobros::LeerCuentas(2).vencidos;
    EXPECT_EQ(v.saldo30, D("20"));
    EXPECT_EQ(v.saldo60, D("0"));
    EXPECT_EQ(v.saldo90, D("2"));
    EXPECT_EQ(v.saldoN, D("1"));
}

// The due-date edit: Yes writes the log row and the date in one go; No, the same day and a text
// that is no date change nothing.
TEST_P(CuentasCobrar, CambioDeFechaDePago)
{
    const int id = Cuenta(2, "11", "100", "100", Hace(3), Hace(1));
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    EXPECT_FALSE(f.CambiarFechaV(0, Hace(1)));
    EXPECT_FALSE(f.CambiarFechaV(0, QStringLiteral("31/02/2020")));
    guion.responder(Respuesta::No);
    EXPECT_FALSE(f.CambiarFechaV(0, QDate(2030, 5, 6)));
    EXPECT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);

    // Through the grid's editor.
    f.show();
    f.dgrCuentas->setCurrentIndex(f.dgrCuentas->model()->index(0, frmCuentasC::cFechaV));
    f.dgrCuentas->edit(f.dgrCuentas->currentIndex());
    EXPECT_FALSE(f.blSinEdicion);
    auto* editor = f.dgrCuentas->findChild<QDateEdit*>(QStringLiteral("dtpFechaV"));
    ASSERT_NE(editor, nullptr);
    editor->setDate(QDate(2030, 5, 6));
    guion.responder(Respuesta::Si);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid commits an edit once control returns to it
    EXPECT_TRUE(f.blSinEdicion);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Desea cambiar la fecha de pago\rpara esta cuenta?"));
    EXPECT_EQ(LeerFecha(ValorSql(QStringLiteral("SELECT FechaV FROM CuentasC WHERE IdCuenta = ?"), {id})), QDate(2030, 5, 6));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE Tablas = '7'")).toString(),
              QStringLiteral("Modificacion fecha de pago Venta No. 11 del %1 al 06/05/2030").arg(TextoFecha(Hace(1))));
    EXPECT_EQ(f.dgrCuentas->model()->index(0, frmCuentasC::cFechaV).data().toString(), QStringLiteral("06/May/2030"));
}

// The statement: the five sets in date and movement order, payments in collection and annulled
// ones left out, the running balance from the first row's own balance, the cash reason first.
TEST_P(CuentasCobrar, Historial)
{
    const int c1 = Cuenta(2, "21", "100", "40", Hace(10), Hace(5));
    const int c2 = Cuenta(2, "22", "50", "30", Hace(9), Hace(5));
    // A payment first in date order, on one account, with its cash reason.
    const int pago = Abono(c1, "30", "70", 1, 0, Hace(12));
    prueba::ops::movCaja(pago, 0, 1, QStringLiteral("Pago en caja"));
    const int varias = prueba::ops::movimiento(QStringLiteral("varias"), Hace(8), QStringLiteral("8"));
    Abono(c1, "30", "40", 1, varias, Hace(8));
    Abono(c2, "20", "30", 1, varias, Hace(8));
    Abono(c2, "5", "25", 3, 0, Hace(8));
    Abono(c2, "6", "24", 0, 0, Hace(8));
    NotaDebito(2, 44, "3", "3", Hace(7), Hace(7));
    const int favor = prueba::ops::notaCredito(1, 2, "50", "9", 1, -2);
    const int movNota = prueba::ops::movimiento(QStringLiteral("nota"), Hace(6), QStringLiteral("27"));
    prueba::ops::notaCredito(5, 2, "9", "0", 1, 2, movNota);
    EjecutarSql(QStringLiteral("INSERT INTO MovNtCredito VALUES (1, ?, ?, 9)"), {movNota, favor});

    const auto filas = cobros::LeerHistorial(2);
    QStringList r;
    for (const auto& h : filas)
        r << QStringList{TextoFecha(h.fecha), h.documento, h.numero, cobros::TextoMonto(h.debe), cobros::TextoMonto(h.haber),
                         cobros::TextoMonto(h.saldo), h.motivo}
                 .join(QLatin1Char('|'));
    const auto fecha = [](int d) { return TextoFecha(Hace(d)); };
    EXPECT_EQ(r, (QStringList{
                     fecha(12) + "|Venta|9|Q 0.00|Q 30.00|Q 70.00|Pago en caja",
                     fecha(10) + "|Venta|21|Q 100.00|Q 0.00|Q 170.00|Venta Venta No.21",
                     fecha(9) + "|Venta|22|Q 50.00|Q 0.00|Q 220.00|Venta Venta No.22",
                     fecha(8) + "|Venta|9|Q 0.00|Q 50.00|Q 170.00|Abono a varias cuentas",
                     fecha(7) + "|Nota de Débito|44|Q 3.00|Q 0.00|Q 173.00|Mora",
                     fecha(6) + "|Nota Crédito|5|Q 9.00|Q 0.00|Q 182.00|Nota de Crédito del Saldo a Favor",
                 }));

    // On the screen: the date boxes span the rows; narrowing them keeps each row's balance.
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    f.lblDocumentos_Click(2);
    EXPECT_EQ(f.dtpFecha1->date(), Hace(12));
    EXPECT_EQ(f.dtpFecha2->date(), Hace(6));
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 6);
    f.dtpFecha1->setDate(Hace(9));
    f.dtpFecha2->setDate(Hace(8));
    EXPECT_EQ(Columna(f.dgrRpt->model(), 5), (QStringList{"Q 220.00", "Q 170.00"}));
    // A new fill shows every row again.
    f.lblDocumentos_Click(2);
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 6);
}

// The ageing by the charge's date: bucket edges, today's charge in the first, annulled payments
// not counted, and footers over the rows shown at the last page click.
TEST_P(CuentasCobrar, AntiguedadDeSaldos)
{
    const int dias[] = {0, 1, 15, 16, 30, 31, 45, 46, 60, 61};
    int primera = 0;
    for (int d : dias) {
        const int id = Cuenta(2, QByteArray::number(d).constData(), "10", "10", Hace(d), Hace(d));
        if (!primera) primera = id;
    }
    const int c = Cuenta(2, "99", "10", "4", Hace(3), Hace(3));
    Abono(c, "5", "5", 1);
    Abono(c, "1", "4", 3);
    Abono(c, "7", "0", 0);
    const auto filas = cobros::LeerAntiguedad(2);
    QStringList r;
    for (const auto& f : filas) r << f.numero + QLatin1Char(':') + QString::number(f.cubeta);
    EXPECT_EQ(r, (QStringList{"61:4", "60:3", "46:3", "45:2", "31:2", "30:1", "16:1", "15:0", "99:0", "1:0", "0:0"}));
    EXPECT_EQ(filas[8].abonos, D("6"));

    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    f.lblDocumentos_Click(3);
    EXPECT_EQ(f.PieAntiguedad(frmCuentasC::aQuince), QStringLiteral("Q 34.00"));
    EXPECT_EQ(f.PieAntiguedad(frmCuentasC::aMSesenta), QStringLiteral("Q 10.00"));
    EXPECT_EQ(f.PieAntiguedad(frmCuentasC::aCargo), QStringLiteral("Q 110.00"));
    // "Fecha Actual" moved back hides the later charges; the footers follow at the next click.
    f.dtpFecha2b->setDate(Hace(31));
    EXPECT_EQ(f.dgrRptb->model()->rowCount(), 5);
    EXPECT_EQ(f.PieAntiguedad(frmCuentasC::aQuince), QStringLiteral("Q 34.00"));
    f.lblDocumentos_Click(1);
    EXPECT_EQ(f.PieAntiguedad(frmCuentasC::aQuince), QStringLiteral("Q 0.00"));
    EXPECT_EQ(f.PieAntiguedad(frmCuentasC::aCargo), QStringLiteral("Q 50.00"));
    // Cleared, the footers are 0.
    f.btnCancelar_Click();
    EXPECT_EQ(f.PieAntiguedad(frmCuentasC::aCargo), QStringLiteral("Q 0.00"));
}

// A client who owes 100 since today: "A. Saldos" lists the charge in "00-15", and the totals
// row under the grid shows whole.
TEST_P(CuentasCobrar, AntiguedadConCargoDeHoy)
{
    Cuenta(2, "21", "100", "100", QDate::currentDate(), QDate::currentDate().addDays(30));
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.show();
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    QTest::mouseClick(f.lblDocumentos[3], Qt::LeftButton);
    QCoreApplication::processEvents(); // the page's layout settles once control returns
    ASSERT_EQ(f.dgrRptb->model()->rowCount(), 1);
    EXPECT_EQ(Fila(f.dgrRptb->model(), 0).mid(frmCuentasC::aCargo),
              (QStringList{"Q 100.00", "Q 0.00", "Q 100.00", "Q 100.00", "Q 0.00", "Q 0.00", "Q 0.00", "Q 0.00"}));
    const QTableWidget* pie = f.dgrRptbPie;
    EXPECT_EQ(pie->item(0, frmCuentasC::aSaldo)->text(), QStringLiteral("Q 100.00"));
    EXPECT_TRUE(pie->isVisible());
    EXPECT_GE(pie->viewport()->height(), pie->rowViewportPosition(0) + pie->rowHeight(0));
    EXPECT_GE(pie->rowHeight(0), f.dgrRptb->verticalHeader()->defaultSectionSize());
    const auto x = [](const QTableView* g) {
        return g->viewport()->mapTo(g->window(), QPoint(g->columnViewportPosition(frmCuentasC::aSaldo), 0)).x();
    };
    EXPECT_EQ(x(pie), x(f.dgrRptb));
}

// The grids keep their internal keys out of sight, and the foot has no stray product label.
TEST_P(CuentasCobrar, ClavesInternasOcultas)
{
    Cuenta(2, "21", "100", "100", Hace(3), Hace(1));
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.show();
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    const std::pair<QTableView*, QStringList> grids[] = {{f.dgrCuentas, {"IdCuenta"}},
                                                         {f.dgrAbonos, {"IdCuenta", "IdDocPago"}},
                                                         {f.dgrMovimientos, {"IdDocPago", "IdCaja"}}};
    for (const auto& [grid, claves] : grids) {
        SCOPED_TRACE(grid->objectName().toStdString());
        QStringList ocultas;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->isColumnHidden(c)) ocultas << grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(ocultas, claves);
    }
    for (const QLabel* l : f.findChildren<QLabel*>()) EXPECT_NE(l->text(), QStringLiteral("Zelbo 7"));
}

// Payment documents still in collection: listed with bank and payment-kind names, their total
// in "Total En Cobro"; the filter row compares amounts and numbers by value and drops a filter
// that leaves no row.
TEST_P(CuentasCobrar, DocumentosEnCobroYFiltro)
{
    EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (3, 'Banco Sur', 1)"));
    prueba::ops::caja(1, QStringLiteral("Caja"), Dinero());
    const int c = Cuenta(2, "5", "100", "100", Hace(3), Hace(1));
    const struct {
        int doc;
        qint64 numero;
        const char* monto;
    } cheques[] = {{20, 555, "30"}, {21, 556, "40"}};
    for (const auto& ch : cheques) {
        EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, 3, ?, ?, '', 3)"),
                    {ch.doc, ch.numero, QDate(2024, 1, 2)});
        const int mov = Abono(c, ch.monto, "0", 3, 0, QDate::currentDate(), ch.doc);
        const int linea = prueba::ops::lineaCaja(prueba::ops::movCaja(mov, 1, 1, QStringLiteral("Cheque")), ch.doc, 3, D(ch.monto), 3);
        EjecutarSql(QStringLiteral("INSERT INTO MovDocPago (IdDocPago, IdDetMov, Origen, IdOrigen, Estado) VALUES (?, ?, 1, 1, 3)"), {ch.doc, linea});
    }
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    EXPECT_EQ(f.txtEnCobro->text(), QStringLiteral("Q 70.00"));
    const QAbstractItemModel* g = f.dgrMovimientos->model();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(f.rsDocumentos->item(0, frmCuentasC::dBanco)->text(), QStringLiteral("Banco Sur"));
    EXPECT_EQ(f.rsDocumentos->item(0, frmCuentasC::dPago)->text(), QStringLiteral("Cheque"));
    EXPECT_EQ(Columna(g, frmCuentasC::dNumero), (QStringList{"555", "556"}));
    EXPECT_EQ(Columna(g, frmCuentasC::dIdCaja), (QStringList{"1", "1"}));

    const struct {
        int columna;
        const char* texto;
        QStringList numeros;
    } filtros[] = {
        {frmCuentasC::dMonto, ">=35", {"556"}},
        {frmCuentasC::dMonto, ">=", {"555", "556"}},
        {frmCuentasC::dNumero, "555", {"555"}},
        {frmCuentasC::dNumero, "abc", {"555", "556"}},
        {frmCuentasC::dNumero, "999", {"555", "556"}},
        {frmCuentasC::dFecha, "02/01/2024", {"555", "556"}},
    };
    for (const auto& fl : filtros) {
        SCOPED_TRACE(fl.texto);
        f.filaFiltroMovimientos->limpiar();
        QTest::keyClicks(f.filaFiltroMovimientos->celda(fl.columna), QString::fromLatin1(fl.texto));
        EXPECT_EQ(Columna(g, frmCuentasC::dNumero), fl.numeros);
    }
}

TEST(TextoMonto, CeroConSuEspacio)
{
    EXPECT_EQ(cobros::TextoMonto(Dinero()), QStringLiteral("Q 0.00"));
    EXPECT_EQ(cobros::TextoMonto(D("1234.5")), QStringLiteral("Q 1,234.50"));
}

// The action menu offers "Exportar" only on the statement and ageing pages; the export of both
// grids in both formats; a cancelled save dialog stays silent.
TEST_P(CuentasCobrar, MenuYExportacion)
{
    Cuenta(2, "1", "10", "10", Hace(5), Hace(5));
    QTemporaryDir dir;
    stRutaDatos = dir.path() + QLatin1Char('/');
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    f.show();
    QStringList ofrecidas;
    guion.alAbrir([&](QDialog& d) {
        auto& m = dynamic_cast<frmMenu&>(d);
        for (int i = 0; i < m.cantidadOpciones(); ++i) ofrecidas << m.optOpcion(i)->text();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.txtNit, Qt::Key_Escape);
    EXPECT_EQ(ofrecidas, (QStringList{"Abonar", "Cancelar", "Imprimir", "Salir"}));

    for (int pagina : {2, 3}) {
        f.lblDocumentos_Click(pagina);
        for (const char* sufijo : {"xlsx", "odt"}) {
            SCOPED_TRACE(sufijo);
            QString propuesto;
            const QString ruta = dir.filePath(QStringLiteral("g%1.%2").arg(pagina).arg(QLatin1String(sufijo)));
            guion.alAbrir([&](QDialog& d) {
                auto& m = dynamic_cast<frmMenu&>(d);
                EXPECT_EQ(m.cantidadOpciones(), 5);
                EXPECT_EQ(m.optOpcion(3)->text(), QStringLiteral("Exportar"));
                m.Opcion = 3;
                m.Cancelo = false;
                return int(QDialog::Accepted);
            });
            guion.alAbrir([&](QDialog& d) {
                auto& fd = dynamic_cast<QFileDialog&>(d);
                propuesto = QFileInfo(fd.selectedFiles().value(0)).fileName();
                fd.selectFile(ruta);
                return int(QDialog::Accepted);
            });
            QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
            EXPECT_EQ(propuesto, (pagina == 2 ? QStringLiteral("Historial_Ana López") : QStringLiteral("Saldos_Ana López")));
            EXPECT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
        }
    }
    EXPECT_TRUE(guion.mensajes.isEmpty());
    stRutaDatos.clear();
}

// The actions: the debit note needs a client, "Cancelar" opens no form, a charge presets its
// reason and the reload lists the note; the print button does nothing with "Imprimir todo"
// cleared or on "Cuentas".
TEST_P(CuentasCobrar, Acciones)
{
    Cuenta(2, "7", "10", "10", Hace(5), Hace(5));
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.btnNotaDebito_Click();
    EXPECT_TRUE(guion.modales.isEmpty());
    // Ctrl+F10 opens the payment dialog on its stored-payment look-up.
    bool cargarPago = false;
    guion.alAbrir([&](QDialog& d) {
        cargarPago = dynamic_cast<frmPagoVenta&>(d).pblCargarPago;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&f, Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(cargarPago);

    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    guion.alAbrir([](QDialog&) { return -1; });
    f.btnNotaDebito_Click();
    EXPECT_EQ(guion.modales.last(), QStringLiteral("frmMenu"));

    guion.alAbrir([](QDialog& d) {
        auto& m = dynamic_cast<frmMenu&>(d);
        m.Opcion = 0;
        m.Cancelo = false;
        return int(QDialog::Accepted);
    });
    QString razon;
    guion.alAbrir([&](QDialog& d) {
        auto& n = dynamic_cast<frmNotaDebitoC&>(d);
        razon = n.txtRazon->text();
        n.txtNum->setText(QStringLiteral("31"));
        n.txtMonto->setText(QStringLiteral("2.5"));
        n.btnAceptar_Click();
        return n.result();
    });
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(razon, QStringLiteral("Intereses Venta No.7"));
    ASSERT_EQ(f.rsCuentas->rowCount(), 2);
    EXPECT_EQ(Columna(f.dgrCuentas->model(), frmCuentasC::cDocumento), (QStringList{"Venta", "Nota de Débito"}));
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Ana López"));

    // The report of "Cuentas": a cancelled printer choice prints nothing and says nothing; a
    // chosen one prints under the progress window "Imprimiendo...".
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cuentas.pdf"));
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    f.btnPrint_Click();
    EXPECT_TRUE(guion.progresos.isEmpty());
    guion.alAbrir([&](QDialog& d) {
        QPrinter* p = dynamic_cast<QPrintDialog&>(d).printer();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    f.btnPrint_Click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(guion.progresos, QStringList{QStringLiteral("Imprimiendo...")});
    EXPECT_EQ(f.dgrCuentas->currentIndex().row(), 0);

    // With the switch cleared nothing prints on any page.
    const int modales = guion.modales.size();
    f.Check3->setChecked(false);
    for (int pagina : {0, 2, 3}) {
        f.lblDocumentos_Click(pagina);
        f.btnPrint_Click();
    }
    EXPECT_EQ(guion.modales.size(), modales);
    EXPECT_TRUE(guion.mensajes.isEmpty());

    // Cancelar empties the client and every grid, and returns to "Cuentas" in payment mode.
    f.lblDocumentos_Click(1);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.PaginaActual(), 0);
    EXPECT_EQ(f.Label5->text(), QStringLiteral("Fecha abono"));
    EXPECT_EQ(f.rsCuentas->rowCount() + f.rsDocumentos->rowCount() + f.rsAbonos->rowCount(), 0);
    EXPECT_EQ(f.txtCliente->text() + f.txtNit->text(), QString());
    EXPECT_EQ(f.txtSaldo->text(), QStringLiteral("Q 0.00"));
}

// The print button on "Historial" and on "A. Saldos": the page set-up, then the preview, printed
// to PDF with the page's header, its rows and the footer with the balance and the page count.
TEST_P(CuentasCobrar, VistasPreviasEnPdf)
{
    const int id = Cuenta(2, "7", "10", "6", Hace(20), Hace(5));
    Abono(id, "4", "6", 1, 0, Hace(2));
    prueba::DialogosGuion guion;
    frmCuentasC f;
    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    QTemporaryDir dir;
    const struct {
        int pagina;
        QString encabezado;
        QStringList filas;
    } casos[] = {
        {2, "Historial Cliente: Ana López Del: " + TextoFecha(Hace(20)) + " Al: " + TextoFecha(Hace(2)),
         {TextoFecha(Hace(20)) + " Venta 7 Q 10.00 Q 0.00 Q 10.00", "Q 0.00 Q 4.00 Q 6.00 Abono a cuenta"}},
        // The narrow date columns print cut short.
        {3, "Saldos Cliente: Ana López Fecha: " + TextoFecha(Hace(20)), {"Q 10.00 Q 4.00 Q 6.00 Q 0.00 Q 6.00 Q 0.00 Q 0.00 Q 0.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagina);
        const QString pdf = dir.filePath(QStringLiteral("vista%1.pdf").arg(c.pagina));
        int paginas = 0;
        guion.alAbrir([](QDialog& d) { return dynamic_cast<QPageSetupDialog*>(&d) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
        guion.alAbrir([&](QDialog& d) { return prueba::ImprimirVistaPrevia(d, pdf, paginas); });
        f.lblDocumentos_Click(c.pagina);
        QTest::mouseClick(f.btnPrint, Qt::LeftButton);
        EXPECT_EQ(guion.modales.mid(guion.modales.size() - 2), (QStringList{"dlgConfigurarPagina", "dlgVistaPrevia"}));
        EXPECT_EQ(paginas, 1);

        const QString texto = prueba::TextoPdf(pdf, true);
        for (const QString& parte : QStringList{c.encabezado, "Saldo Total: Q 6.00 Página 1 de 1"} + c.filas) {
            SCOPED_TRACE(parte.toStdString());
            EXPECT_TRUE(texto.contains(parte)) << texto.toStdString();
        }
    }
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

ZELBO_INSTANCIAR_BD(CuentasCobrar);

TEST(ReporteCuentas, AjusteYMilimetros)
{
    EXPECT_DOUBLE_EQ(cobros::Milimetros(101), 25.25);
    EXPECT_DOUBLE_EQ(cobros::Milimetros(33.3), 8.33);
    const struct {
        const char* texto;
        double px, primero;
        int esperado;
    } casos[] = {{"", 100, 2, 0}, {"Venta", 40, 2.5, 5}, {"Venta", 38.4, 2.5, 5}, {"Venta", 100, 1, 27}, {"Venta", 100, 4, 8}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(cobros::CaracteresQueCaben(QString::fromLatin1(c.texto), c.px, c.primero), c.esperado);
    }
}

// The report on a recording surface: header texts and positions, the "Abonos" block of an
// account with payments, a page break after 25 accounts of two lines, the closing balance.
TEST(ReporteCuentas, TextosYPaginas)
{
    cobros::ReporteCuentas r;
    r.empresa = QStringLiteral("Dorantu");
    r.cliente = QStringLiteral("Ana López");
    r.saldo = QStringLiteral("Q 10.00");
    r.fecha = QDate(2026, 3, 5);
    r.columnas = {{"IdCuenta", 0, false}, {"Fecha", 80}, {"Abonos", 80}, {"Selección", 40}};
    r.columnasAbonos = {{"Fecha", 80}, {"Abono", 80}};
    r.cuentas << cobros::CuentaImpresa{{"1", "05/03/2026", "Q 4.00", ""}, {{"06/03/2026", "Q 4.00"}}};
    for (int i = 2; i <= 60; ++i) r.cuentas << cobros::CuentaImpresa{{QString::number(i), QStringLiteral("C%1").arg(i), "Q 0.00", ""}, {}};
    prueba::SuperficieGrabadora s;
    QPainter p(&s);
    const int paginas = cobros::DibujarCuentas(p, r, [&] { s.nuevaPagina(); });
    p.end();
    EXPECT_EQ(paginas, 3);
    EXPECT_EQ(s.paginas(), 3);
    const QStringList primera = s.textosDe(0);
    EXPECT_EQ(primera.mid(0, 8), (QStringList{"Dorantu", "Fecha:  05-Mar-2026", "Reporte:  Cuentas por Cobrar y Abonos", "Cliente:   Ana López", "Fecha",
                                               "Abonos", "1", "05/03/2026"}));
    EXPECT_EQ(primera.mid(8, 4), (QStringList{"Q 4.00", "Abonos", "06/03/2026", "Q 4.00"}));
    // The first account takes five lines with its payment, each further one two.
    EXPECT_TRUE(primera.contains(QStringLiteral("C24")));
    EXPECT_FALSE(primera.contains(QStringLiteral("C25")));
    EXPECT_TRUE(s.textosDe(1).contains(QStringLiteral("Reporte:  Cuentas por Cobrar y Abonos")));
    EXPECT_EQ(s.textosDe(1).mid(6, 2), (QStringList{"2", "C25"}));
    EXPECT_TRUE(s.textosDe(2).contains(QStringLiteral("C50")));
    EXPECT_EQ(s.textosDe(2).last(), QStringLiteral("Saldo:  Q 10.00"));
    // In millimetres: the table is centred on 110 by its width, the unprinted last column
    // included (50); the payments' "Abono" under the accounts' "Abonos".
    const std::map<QString, double> posiciones{{"C25", 85}, {"Saldo:  Q 10.00", 100}, {"06/03/2026", 85}};
    for (const prueba::TextoDibujado& t : s.textos) {
        SCOPED_TRACE(t.texto.toStdString());
        if (const auto p = posiciones.find(t.texto); p != posiciones.end()) {
            EXPECT_NEAR(t.punto.x(), p->second, 0.5);
        }
    }
}

// A working session from the menu, through the screen's own keys and clicks: a client by name,
// a due date moved in the grid, the statement narrowed, the ageing exported from the Esc menu,
// and F5 charging interest through the debit-note form, which the reload then lists.
TEST_P(CuentasCobrar, DeExtremoAExtremo)
{
    const int id = Cuenta(2, "7", "100", "100", Hace(20), Hace(10));
    Cuenta(2, "8", "50", "50", Hace(5), Hace(2));
    QTemporaryDir dir;
    stRutaDatos = dir.path() + QLatin1Char('/');
    RegistrarPantallasCuentas();
    prueba::DialogosGuion guion;
    prueba::ElegirDelMenu("mnuCfCl", "sbmClCc");
    frmCuentasC* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<frmCuentasC*>(w); x && x->isVisible()) f = x;
    ASSERT_NE(f, nullptr);

    RegistrarBuscarEnLista([](quint8, const QString&, int& id) {
        id = 2;
        return QStringLiteral("Ana López");
    });
    QTest::keyClicks(f->txtCliente, QStringLiteral("Ana"));
    enter(f->txtCliente);
    ASSERT_EQ(f->dgrCuentas->model()->rowCount(), 2);

    f->dgrCuentas->setFocus();
    f->dgrCuentas->setCurrentIndex(f->dgrCuentas->model()->index(0, frmCuentasC::cFechaV));
    QTest::keyClick(f->dgrCuentas, Qt::Key_F2);
    auto* editor = f->dgrCuentas->findChild<QDateEdit*>(QStringLiteral("dtpFechaV"));
    ASSERT_NE(editor, nullptr);
    editor->setDate(Hace(1));
    guion.responder(Respuesta::Si);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid commits an edit once control returns to it
    EXPECT_EQ(LeerFecha(ValorSql(QStringLiteral("SELECT FechaV FROM CuentasC WHERE IdCuenta = ?"), {id})), Hace(1));

    QTest::mouseClick(f->lblDocumentos[2], Qt::LeftButton);
    EXPECT_EQ(f->dgrRpt->model()->rowCount(), 2);
    f->dtpFecha1->setDate(Hace(6));
    EXPECT_EQ(Columna(f->dgrRpt->model(), 2), QStringList{"8"});

    QTest::mouseClick(f->lblDocumentos[3], Qt::LeftButton);
    const QString ruta = dir.filePath(QStringLiteral("saldos.xlsx"));
    guion.alAbrir([](QDialog& d) {
        auto& m = dynamic_cast<frmMenu&>(d);
        m.Opcion = 3;
        m.Cancelo = false;
        return int(QDialog::Accepted);
    });
    guion.alAbrir([&](QDialog& d) {
        dynamic_cast<QFileDialog&>(d).selectFile(ruta);
        return int(QDialog::Accepted);
    });
    QTest::keyClick(f->dgrRptb, Qt::Key_Escape);
    EXPECT_GT(QFileInfo(ruta).size(), 0);

    guion.alAbrir([](QDialog& d) {
        auto& m = dynamic_cast<frmMenu&>(d);
        m.Opcion = 0;
        m.Cancelo = false;
        return int(QDialog::Accepted);
    });
    guion.alAbrir([](QDialog& d) {
        auto& n = dynamic_cast<frmNotaDebitoC&>(d);
        EXPECT_EQ(n.txtRazon->text(), QStringLiteral("Intereses Venta No.7"));
        n.txtNum->setText(QStringLiteral("40"));
        n.txtMonto->setText(QStringLiteral("12.5"));
        QTest::keyClick(&n, Qt::Key_F10);
        return n.result();
    });
    QTest::keyClick(f->dgrRptb, Qt::Key_F5);
    EXPECT_EQ(Columna(f->dgrCuentas->model(), frmCuentasC::cDocumento), (QStringList{"Venta", "Venta", "Nota de Débito"}));
    EXPECT_EQ(f->PaginaActual(), 0);
    f->close();
    stRutaDatos.clear();
}
