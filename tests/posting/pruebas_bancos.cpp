// Bank postings: deposits and withdrawals with their lines, cheques in circulation, and the
// reconciliation's transitions, settlements, all-or-nothing batches and two stations racing.

#include "core/Globales.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoConciliacion.h"
#include "core/MontoTecleado.h"
#include "posting/PosteoMovBanco.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"

#include <QSqlQuery>
#include <vector>

using namespace zelbo;
namespace ops = prueba::ops;

namespace {

// Several queries below write this account as a literal 1 (IdCuenta = 1, IdOrigen = 1), so
// changing the constant alone would make the tests post to one account and check another.
constexpr int kCuenta = 1;
// Must match a row that SetUp() puts in Emisores, and must be neither 0 nor 1, because
// compensacion() leaves those two issuers out of the clearing sum.
constexpr int kBanco = 2;

// Builds the amount from text, so an expected value such as 70.3 never passes through a double and
// can be compared for equality.
Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
int contar(const QString& tabla) { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
int entero(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toInt(); }

// One bank line as the tests compare it. Amount and balance are kept as two-decimal text
// (1500.00), so equality covers what is displayed; the balances themselves are checked separately
// as Dinero.
struct Linea {
    int idDocPago;
    int idPago;
    QString monto;
    QString saldo;
    int estadoDoc;
    bool operator==(const Linea&) const = default;
};
// GoogleTest finds this overload by argument lookup and uses it when a comparison of lines fails;
// without it the report would show the raw bytes of the struct.
void PrintTo(const Linea& l, std::ostream* os)
{
    *os << "{" << l.idDocPago << ", " << l.idPago << ", " << l.monto.toStdString() << ", " << l.saldo.toStdString() << ", "
        << l.estadoDoc << "}";
}

// Reads the lines of a movement through their header, since it is the header that carries IdMov.
// They come back in the order they were written, which matters because the tests compare whole
// vectors with running balances.
std::vector<Linea> lineas(int idMov)
{
    std::vector<Linea> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.IdDocPago, d.IdPago, d.Monto, d.Saldo, d.EstadoDoc FROM DetalleMovCuenta d "
                                             "JOIN MovCuentas m ON m.IdMovCuenta = d.IdMovCuenta WHERE m.IdMov = ? "
                                             "ORDER BY d.IdDetMovCuenta"),
                              {idMov});
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toInt(), Dinero::desdeVariant(q.value(2)).aTexto(),
                     Dinero::desdeVariant(q.value(3)).aTexto(), q.value(4).toInt()});
    return r;
}

/// Other banks' documents in clearing at the account.
Dinero compensacion()
{
    // Issuer 0 is the business itself, so its own cheques stay out of the sum. With no document in
    // clearing SUM gives NULL, which has to read as zero; rounding to four decimals drops any
    // floating-point residue before the exact comparison.
    return Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT SUM(Monto) FROM VWCheques WHERE IdOrigen = 1 AND Origen = 2 "
                                                        "AND IdEmisor <> 0 AND IdEmisor <> 1 AND Estado = 1")))
        .redondeado(4);
}

/// Counts of every table a bank posting writes, to show that a refused one left nothing.
QList<int> huella()
{
    QList<int> r;
    for (const char* t : {"Movimientos", "MovCuentas", "DetalleMovCuenta", "DocPago", "MovDocPago", "MovGastos"})
        r << contar(QString::fromLatin1(t));
    // A posting can change a document in place without adding a row, which the counts would miss.
    // This seventh entry, the sum of the states, catches that. Account balances are not included,
    // so each test checks them on its own.
    r << entero(QStringLiteral("SELECT SUM(Estado) FROM DocPago"));
    return r;
}

// Account 1 starts at 1000 and account 2 at zero. The helpers create documents through the real
// postings instead of inserting rows, so each one has the bank line that places it at an account,
// which the reconciliation needs to find it there.
class BancosPrueba : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip inside the base SetUp() only leaves that function. Without
        // this check the inserts below would still run on a schema that may not be there.
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (2, 'Banco Uno', 1), (3, 'Banco Dos', 1)"));
        ops::cuenta(kCuenta, QStringLiteral("Cuenta A"), D("1000"));
        ops::cuenta(2, QStringLiteral("Cuenta B"), D("0"));
    }

    /// A cheque of the business in circulation at the account; returns its document.
    int cheque(qint64 numero, const char* monto, int cuenta = kCuenta)
    {
        ChequeEmitido c;
        c.idCuenta = cuenta;
        c.fecha = QDate(2024, 3, 1);
        c.nDoc = numero;
        c.pagueseA = QStringLiteral("Proveedor");
        c.monto = D(monto);
        // The posting returns the movement key, not the document, so the document is read from the
        // cheque's only line. If nothing had been posted, at(0) throws instead of reading past the
        // end.
        const int idMov = PostearCheque(c);
        return lineas(idMov).at(0).idDocPago;
    }
    /// A client's cheque deposited in the account, in clearing; returns its document.
    int recibido(qint64 numero, const char* monto, int cuenta = kCuenta)
    {
        // tipoM keeps its default, which posts as income. The single line is a cheque (kind 3), so
        // the document starts in state 1 and the account balance does not change yet.
        MovimientoBanco m;
        m.idCuenta = cuenta;
        m.fecha = QDate(2024, 3, 1);
        m.nDoc = numero;
        m.descripcion = QStringLiteral("Depósito");
        m.lineas = {{3, kBanco, numero, D(monto)}};
        return lineas(PostearMovimientoBanco(m)).at(0).idDocPago;
    }
    // Builds a batch against account 1, whatever account the documents lie in; a test uses that to
    // offer a document of account 2. The order of the keys in docs is the order of the posted
    // lines.
    Conciliacion conciliacion(ClaseDocumento clase, int estado, int accion, const QList<int>& docs)
    {
        Conciliacion c;
        c.idCuenta = kCuenta;
        c.clase = clase;
        c.estado = estado;
        c.accion = accion;
        c.fecha = QDate(2024, 3, 5);
        c.descripcion = QStringLiteral("Conciliación");
        // Payment kind and amount are read now, not when the batch is posted. A test can therefore
        // build the batch, move a document, and then post what has become an outdated selection.
        for (int d : docs)
            c.documentos << DocumentoConciliar{d, entero(QStringLiteral("SELECT IdPago FROM VWCheques WHERE IdDocPago = ?"), {d}),
                                               Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Monto FROM VWCheques WHERE IdDocPago = ?"), {d}))};
        return c;
    }
};

// Plain amounts raise the balance at once, documents wait in clearing; each line carries the
// balance after it, whichever order the lines come in.
TEST_P(BancosPrueba, IngresoDeEfectivoYCheque)
{
    struct Caso {
        const char* nombre;
        bool chequePrimero;
        std::vector<Linea> esperadas;
    };
    // Starting from 1000, cash of 100 is final at once (state 4) and takes the balance to 1100,
    // while the cheque of 500 waits in state 1. With the cheque first, its line still shows
    // 1000.00 and only the cash line shows 1100.00.
    const Caso casos[] = {
        {"efectivo primero", false, {{0, 1, "100.00", "1100.00", 4}, {2, 3, "500.00", "1100.00", 1}}},
        {"cheque primero", true, {{2, 3, "500.00", "1000.00", 1}, {0, 1, "100.00", "1100.00", 4}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both cases expect the cheque to be document 2, so the one created by the previous case
        // has to go. Document 1 stays because it belongs to the starting data.
        EjecutarSql(QStringLiteral("DELETE FROM DocPago WHERE IdDocPago > 1"));
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = 1000 WHERE IdCuenta = 1"));
        MovimientoBanco m;
        m.idCuenta = kCuenta;
        // This payment kind belongs to the header and is read back from MovCuentas below; the
        // lines keep their own kinds, 1 for cash and 3 for the cheque.
        m.idPago = 4;
        m.nDoc = 77;
        m.fecha = QDate(2024, 3, 1);
        m.descripcion = QStringLiteral("Depósito del día");
        const LineaDeposito efectivo{1, 0, 0, D("100")};
        const LineaDeposito chequeCliente{3, kBanco, 555, D("500")};
        m.lineas = c.chequePrimero ? QList<LineaDeposito>{chequeCliente, efectivo} : QList<LineaDeposito>{efectivo, chequeCliente};
        const int idMov = PostearMovimientoBanco(m);
        EXPECT_EQ(lineas(idMov), c.esperadas);
        EXPECT_EQ(ops::balanceCuenta(kCuenta), D("1100"));
        QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdEmisor, NDoc, FechaV, Estado FROM DocPago WHERE IdDocPago = 2"));
        ASSERT_TRUE(d.next());
        EXPECT_EQ(d.value(0).toInt(), kBanco);
        EXPECT_EQ(d.value(1).toLongLong(), 555);
        EXPECT_EQ(d.value(3).toInt(), 1);
        // The text names the full 600 of both lines, although only 100 has reached the balance.
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {idMov}).toString(),
                  QStringLiteral("Ingreso de Q 600.00 Cuenta: Cuenta A     1 por Depósito del día"));
        QSqlQuery h = EjecutarSql(QStringLiteral("SELECT IdPago, NDoc, TipoM, Estado FROM MovCuentas WHERE IdMov = ?"), {idMov});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(QList<int>({h.value(0).toInt(), h.value(1).toInt(), h.value(2).toInt(), h.value(3).toInt()}), QList<int>({4, 77, 1, 1}));
        // The deposited cheque lies in clearing at the account.
        EXPECT_EQ(compensacion(), D("500"));
    }
}

// An expense's one line lowers the balance; amounts as 0.1 + 0.2 stay exact on both databases.
TEST_P(BancosPrueba, EgresoBajaElBalance)
{
    // 0.1 less 250.2 must give exactly -250.1. The result also shows that a withdrawal larger than
    // the balance is accepted and leaves the account negative.
    EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = 0.1 WHERE IdCuenta = 1"));
    MovimientoBanco m;
    m.idCuenta = kCuenta;
    m.tipoM = 2;
    m.idPago = 5;
    m.nDoc = 9;
    m.fecha = QDate(2024, 3, 1);
    m.descripcion = QStringLiteral("Retiro");
    m.lineas = {{1, 0, 0, D("250.2")}};
    const int idMov = PostearMovimientoBanco(m);
    EXPECT_EQ(lineas(idMov), (std::vector<Linea>{{0, 1, "250.20", "-250.10", 4}}));
    EXPECT_EQ(ops::balanceCuenta(kCuenta), D("-250.1"));
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM MovCuentas WHERE IdMov = ?"), {idMov}), 2);
}

// Refused movements leave nothing: a document line without bank or number, an unknown account.
TEST_P(BancosPrueba, MovimientoRechazadoNoDejaNada)
{
    struct Caso {
        const char* nombre;
        int cuenta;
        LineaDeposito linea;
        // Left empty when only the refusal matters: the posting must still throw, but the text of
        // the error is not compared.
        QString mensaje;
    };
    const Caso casos[] = {
        {"cheque sin banco", kCuenta, {3, 0, 5, D("10")}, QStringLiteral("¿Banco?")},
        {"tarjeta sin número", kCuenta, {8, kBanco, 0, D("10")}, QStringLiteral("¿Número?")},
        {"monto cero", kCuenta, {1, 0, 0, D("0")}, QStringLiteral("¿Monto?")},
        // Past what the amount box takes: before, stored as given.
        {"monto pasado", kCuenta, {1, 0, 0, kMontoTecleadoMaximo + D("0.01")}, QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99.")},
        {"cuenta inexistente", 99, {1, 0, 0, D("10")}, QString()},
    };
    const QList<int> antes = huella();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MovimientoBanco m;
        m.idCuenta = c.cuenta;
        m.fecha = QDate(2024, 3, 1);
        m.descripcion = QStringLiteral("x");
        // A valid line of 40 goes ahead of the bad one, so a refusal that came after the first
        // line was posted would show up as extra rows or as a balance of 1040.
        m.lineas = {{1, 0, 0, D("40")}, c.linea};
        try {
            PostearMovimientoBanco(m);
            // Not a fatal failure, so the checks after the catch still run and show what the
            // wrongly accepted movement left behind.
            ADD_FAILURE() << "posted";
        } catch (const ErrorBaseDatos& e) {
            if (!c.mensaje.isEmpty()) {
                EXPECT_EQ(e.descripcion, c.mensaje);
            }
        }
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(ops::balanceCuenta(kCuenta), D("1000"));
    }
}

// A cheque is a movement of kind 3 with the business's own document in circulation; the
// balance waits for the collection.
TEST_P(BancosPrueba, ChequeEnCirculacion)
{
    // The amount of 1500 is above the balance of 1000 on purpose: issuing is accepted and the line
    // still shows 1000.00, since only the collection takes the money out.
    ChequeEmitido c;
    c.idCuenta = kCuenta;
    c.fecha = QDate(2024, 3, 1);
    c.nDoc = 1234;
    c.pagueseA = QStringLiteral("Distribuidora");
    c.referencia = QStringLiteral("Factura 9");
    c.monto = D("1500");
    // The expense must exist before the cheque is posted, because the posting links the movement
    // to this key in MovGastos.
    c.idGasto = CrearGasto(QStringLiteral("Alquiler"));
    const int idMov = PostearCheque(c);
    EXPECT_EQ(lineas(idMov), (std::vector<Linea>{{2, 3, "1500.00", "1000.00", 1}}));
    QSqlQuery h = EjecutarSql(QStringLiteral("SELECT IdPago, TipoM, NDoc, Estado, Descripcion FROM MovCuentas WHERE IdMov = ?"), {idMov});
    ASSERT_TRUE(h.next());
    // The header's own NDoc is 0: the cheque number 1234 is kept on the document, and so is the
    // payee, in Info. The header takes the reference as its description.
    EXPECT_EQ(QList<int>({h.value(0).toInt(), h.value(1).toInt(), h.value(2).toInt(), h.value(3).toInt()}), QList<int>({3, 3, 0, 1}));
    EXPECT_EQ(h.value(4).toString(), QStringLiteral("Factura 9"));
    QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdEmisor, NDoc, Info, Estado FROM DocPago WHERE IdDocPago = 2"));
    ASSERT_TRUE(d.next());
    EXPECT_EQ(d.value(0).toInt(), 0);
    EXPECT_EQ(d.value(1).toLongLong(), 1234);
    EXPECT_EQ(d.value(2).toString(), QStringLiteral("Distribuidora"));
    EXPECT_EQ(d.value(3).toInt(), 1);
    EXPECT_EQ(ops::balanceCuenta(kCuenta), D("1000"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {idMov}).toString(),
              QStringLiteral("Emisión de Cheque No.1234 por Q 1,500.00 de la cuenta:Cuenta A     1 por Factura 9"));
    EXPECT_EQ(entero(QStringLiteral("SELECT IdGasto FROM MovGastos WHERE IdMov = ?"), {idMov}), c.idGasto);
    EXPECT_EQ(entero(QStringLiteral("SELECT Tipo FROM Gastos WHERE IdGasto = ?"), {c.idGasto}), 0);
    // Its own cheques never count as documents in clearing.
    EXPECT_EQ(compensacion(), D("0"));
}

// Every row of the transition table: document state, line state, header kind, balance and the
// payments the document made.
TEST_P(BancosPrueba, TablaDeTransiciones)
{
    // Only collections move money. An issued cheque of 100 with action 3 goes from state 1 to 4
    // under a header of kind 2 and leaves 900; a received one with action 1 also ends in 4, under
    // kind 1, and leaves 1100. The other rows use kind 3 and keep 1000.
    struct Caso {
        ClaseDocumento clase;
        int estado;
        int accion;
        int estadoNuevo;
        int tipoM;
        const char* balance;
        int tipoMAbono; ///< the payment made with the document afterwards
    };
    const ClaseDocumento E = ClaseDocumento::Emitidos, R = ClaseDocumento::Recibidos;
    const Caso casos[] = {
        {E, 1, 1, 0, 3, "1000", 0}, {E, 1, 2, 2, 3, "1000", 4}, {E, 1, 3, 4, 2, "900", 1}, {E, 1, 4, 3, 3, "1000", 4},
        {E, 2, 1, 1, 3, "1000", 4}, {E, 3, 1, 1, 3, "1000", 4}, {R, 1, 1, 4, 1, "1100", 1}, {R, 1, 2, 3, 3, "1000", 3},
        {R, 1, 3, 0, 3, "1000", 0}, {R, 3, 1, 1, 3, "1000", 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.clase == E ? "emitidos" : "recibidos") << " estado " << c.estado << " acción " << c.accion);
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = 1000 WHERE IdCuenta = 1"));
        const bool emitido = c.clase == E;
        const int doc = emitido ? cheque(10, "100") : recibido(20, "100");
        // States 2 and 3 are set directly, so a row that starts there does not depend on another
        // transition having worked.
        if (c.estado != 1) EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = ? WHERE IdDocPago = ?"), {c.estado, doc});
        // A payment of 30 on an account of 80, made with the document and in collection.
        const QString abonos = emitido ? QStringLiteral("AbonosP") : QStringLiteral("AbonosC");
        const QString cuentas = emitido ? QStringLiteral("CuentasP") : QStringLiteral("CuentasC");
        // A payment waiting for its document has kind 4 on the supplier side and 3 on the client
        // side.
        const int enCobro = emitido ? 4 : 3;
        // The reads further down have no WHERE clause, so these tables may hold only the rows of
        // the current case.
        EjecutarSql(QStringLiteral("DELETE FROM ") + abonos);
        EjecutarSql(QStringLiteral("DELETE FROM ") + cuentas);
        EjecutarSql(QStringLiteral("INSERT INTO ") + cuentas + QStringLiteral(" (IdCuenta, IdMov, Saldo) VALUES (1, 1, 80)"));
        // In a payment row, Estado holds the key of the document that paid it. That is how the
        // reconciliation finds the payments to settle.
        EjecutarSql(QStringLiteral("INSERT INTO ") + abonos + QStringLiteral(" (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) VALUES (1, 1, 30, 80, ?, ?)"),
                    {enCobro, doc});
        const int idMov = PostearConciliacion(conciliacion(c.clase, c.estado, c.accion, {doc}));
        EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {doc}), c.estadoNuevo);
        EXPECT_EQ(lineas(idMov), (std::vector<Linea>{{doc, 3, "100.00", Dinero::desdeTexto(QString::fromLatin1(c.balance)).aTexto(), c.estadoNuevo}}));
        EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM MovCuentas WHERE IdMov = ?"), {idMov}), c.tipoM);
        EXPECT_EQ(ops::balanceCuenta(kCuenta), D(c.balance));
        EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM ") + abonos), c.tipoMAbono);
        // Only a collection turns the payment into kind 1 and lowers the account: 80 less 30
        // leaves 50, and the payment row takes the same 50. In the other transitions both keep 80.
        const bool cobro = c.tipoMAbono == 1;
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Saldo FROM ") + cuentas)), cobro ? D("50") : D("80"));
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Saldo FROM ") + abonos)), cobro ? D("50") : D("80"));
        // The document has left the list of its former state.
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VWCheques WHERE IdDocPago = ? AND Origen = 2 AND IdOrigen = 1 AND Estado = ?"),
                         {doc, c.estado}),
                  0);
    }
}

// Two issued cheques collected from 500: the lines run down from the balance, the description
// proposed with its two spaces, one header of kind 2.
TEST_P(BancosPrueba, CobroDeDosChequesEmitidos)
{
    EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = 500 WHERE IdCuenta = 1"));
    const int a = cheque(101, "100"), b = cheque(102, "50");
    Conciliacion c = conciliacion(ClaseDocumento::Emitidos, 1, 3, {a, b});
    // The description is built from the cheque numbers, not from the document keys held in a and
    // b. It replaces the fixed text that the helper put in the batch.
    c.descripcion = DescripcionConciliacion(ClaseDocumento::Emitidos, 1, 3, {101, 102});
    EXPECT_EQ(c.descripcion, QStringLiteral("Cobro de  Documentos Emitidos No. 101,102"));
    const int idMov = PostearConciliacion(c);
    EXPECT_EQ(lineas(idMov), (std::vector<Linea>{{a, 3, "100.00", "400.00", 4}, {b, 3, "50.00", "350.00", 4}}));
    EXPECT_EQ(ops::balanceCuenta(kCuenta), D("350"));
    QSqlQuery h = EjecutarSql(QStringLiteral("SELECT TipoM, IdPago, NDoc, Estado, Descripcion FROM MovCuentas WHERE IdMov = ?"), {idMov});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(QList<int>({h.value(0).toInt(), h.value(1).toInt(), h.value(2).toInt(), h.value(3).toInt()}), QList<int>({2, 5, 0, 1}));
    EXPECT_EQ(h.value(4).toString(), c.descripcion);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Tablas FROM Movimientos WHERE IdMov = ?"), {idMov}).toString(), QStringLiteral("10"));
}

// A received document that paid two receivables of one client settles both: each payment keeps
// the balance its receivable was left with.
TEST_P(BancosPrueba, CobroLiquidaDosCuentasPorCobrar)
{
    const int doc = recibido(300, "70.3");
    // The document's 70.3 is split as 40.1 and 30.2, so the receivables must go from 100.1 to
    // 60.00 and from 50.2 to 20.00. The third payment, of 5, shares receivable 2 but carries
    // Estado 1 instead of the document key; if it were settled too, that receivable would end at
    // 15.00.
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Saldo) VALUES (1, 1, 5, 100.1), (2, 1, 5, 50.2)"));
    EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) VALUES (9, 1, 40.1, 100.1, 3, ?), "
                               "(9, 2, 30.2, 50.2, 3, ?), (8, 2, 5, 50.2, 3, 1)"),
                {doc, doc});
    PostearConciliacion(conciliacion(ClaseDocumento::Recibidos, 1, 1, {doc}));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT a.IdCuenta, a.TipoM, a.Saldo, c.Saldo FROM AbonosC a JOIN CuentasC c ON c.IdCuenta = a.IdCuenta "
                                             "WHERE a.IdMov = 9 ORDER BY a.IdCuenta"));
    QStringList filas;
    while (q.next())
        filas << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toInt()).arg(q.value(1).toInt())
                     .arg(Dinero::desdeVariant(q.value(2)).aTexto(), Dinero::desdeVariant(q.value(3)).aTexto());
    EXPECT_EQ(filas, QStringList({QStringLiteral("1 1 60.00 60.00"), QStringLiteral("2 1 20.00 20.00")}));
    // The cash payment of the same account is not the document's.
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosC WHERE IdMov = 8")), 3);
    EXPECT_EQ(ops::balanceCuenta(kCuenta), D("1070.3"));
}

// The third of five documents is no longer in circulation: nothing of the batch stays.
TEST_P(BancosPrueba, UnDocumentoMovidoDeshaceElLote)
{
    QList<int> docs;
    for (int i = 0; i < 5; ++i) docs << cheque(200 + i, "10");
    // The batch is built while all five cheques are still in state 1. The third changes state
    // afterwards, so the posting has to notice it at the moment it claims the document.
    const Conciliacion c = conciliacion(ClaseDocumento::Emitidos, 1, 3, docs);
    EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 2 WHERE IdDocPago = ?"), {docs.at(2)});
    // Taken after the state change above, so that change does not count as something the refused
    // batch left behind.
    const QList<int> antes = huella();
    try {
        PostearConciliacion(c);
        ADD_FAILURE() << "posted";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kDocumentoMovido);
    }
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(ops::balanceCuenta(kCuenta), D("1000"));

    // A document whose latest place is another account is refused the same way.
    const int otro = recibido(400, "25", 2);
    // The document is in state 1, as the batch states, so the account is the only thing that does
    // not match.
    Conciliacion r = conciliacion(ClaseDocumento::Recibidos, 1, 1, {otro});
    EXPECT_THROW(PostearConciliacion(r), ErrorBaseDatos);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {otro}), 1);
}

// Two stations collect the same cheque: the other claims it first and commits while this one
// waits; this one then finds it collected and keeps nothing.
TEST_P(BancosPrueba, DosEstacionesCobranUnDocumento)
{
    const int doc = recibido(500, "80");
    const Conciliacion c = conciliacion(ClaseDocumento::Recibidos, 1, 1, {doc});
    const QList<int> antes = huella();
    // Starts as true and is cleared only in the catch, so the check below fails if the posting
    // succeeds or never runs.
    bool posteado = true;
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_,
                                       {QStringLiteral("UPDATE DocPago SET Estado = 4 WHERE IdDocPago = %1 AND Estado = 1").arg(doc),
                                        QStringLiteral("UPDATE Cuentas SET Balance = ROUND(Balance + 80, 4) WHERE IdCuenta = 1")},
                                       [&] {
                                           // Caught inside the callback, so the expected refusal
                                           // does not travel through the helper that coordinates
                                           // the two stations.
                                           try {
                                               PostearConciliacion(c);
                                           } catch (const ErrorBaseDatos& e) {
                                               posteado = false;
                                               EXPECT_EQ(e.descripcion, kDocumentoMovido);
                                           }
                                       }),
              "");
    EXPECT_FALSE(posteado);
    QList<int> despues = huella();
    // Compares the six row counts only. The last entry, the sum of states, does differ, because
    // the other station moved the document from 1 to 4.
    EXPECT_EQ(despues.mid(0, 6), antes.mid(0, 6));
    // Only the other station's 80 is in the balance; a second collection would have made it 1160.
    EXPECT_EQ(ops::balanceCuenta(kCuenta), D("1080"));
}

// A collection annulled gives each payment back the balance it showed in collection, whatever
// another payment of the same account wrote since, and puts the statement back where it was.
TEST_P(BancosPrueba, AnularUnCobroDevuelveLoQueMostrabaCadaAbono)
{
    struct Caso {
        const char* nombre;
        ClaseDocumento clase;
        // With it, the account drops from 100 to 90 and the collection of 60 leaves 30 in both the
        // account and the document's payment. The annulment returns the account to 90, but the
        // payment must show its earlier 40 again, which cannot be worked out from the account.
        bool efectivoEntre; ///< a cash payment of 10 on the same account before the collection
        std::string abono, cuenta; ///< the document's payment and its account after the annulment
    };
    const Caso casos[] = {
        {"cheque de cliente", ClaseDocumento::Recibidos, false, "40.00 3", "100.00"},
        {"cheque de cliente tras un abono en efectivo", ClaseDocumento::Recibidos, true, "40.00 3", "90.00"},
        {"cheque emitido a un proveedor", ClaseDocumento::Emitidos, false, "40.00 4", "100.00"},
    };
    qint64 numero = 600;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++numero;
        const bool cliente = c.clase == ClaseDocumento::Recibidos;
        const QString abonos = cliente ? QStringLiteral("AbonosC") : QStringLiteral("AbonosP");
        const QString cuentas = cliente ? QStringLiteral("CuentasC") : QStringLiteral("CuentasP");
        EjecutarSql(QStringLiteral("DELETE FROM ") + abonos);
        EjecutarSql(QStringLiteral("DELETE FROM ") + cuentas);
        const int doc = cliente ? recibido(numero, "60") : cheque(numero, "60");
        // 60 of 100 paid by the document and kept in collection, as the payment writes it.
        EjecutarSql(QStringLiteral("INSERT INTO %1 (IdCuenta, IdMov, Saldo) VALUES (1, 1, 100)").arg(cuentas));
        // The payment already shows 40, what will remain of the 100, while the account itself
        // stays at 100 until the document is collected.
        EjecutarSql(QStringLiteral("INSERT INTO %1 (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) VALUES (9, 1, 60, 40, ?, ?)").arg(abonos),
                    {cliente ? 3 : 4, doc});
        if (c.efectivoEntre) {
            EjecutarSql(QStringLiteral("UPDATE %1 SET Saldo = 90").arg(cuentas));
            EjecutarSql(QStringLiteral("INSERT INTO %1 (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) VALUES (10, 1, 10, 90, 1, 1)").arg(abonos));
        }
        const Dinero balance = ops::balanceCuenta(kCuenta);
        // Run before the collection and again after the annulment. The last line is then the
        // counter-entry, and its running balance must equal the one shown before the collection.
        const QString ultima = QStringLiteral("SELECT Saldo FROM DetalleMovCuenta ORDER BY IdDetMovCuenta DESC LIMIT 1");
        const Dinero saldoUltima = Dinero::desdeVariant(ValorSql(ultima));
        // The collecting action differs by side: 1 for received documents, 3 for issued ones.
        const int cobro = PostearConciliacion(conciliacion(c.clase, 1, cliente ? 1 : 3, {doc}));
        // With false a refusal is thrown instead of shown as a message, so it would fail the test
        // without the result being checked.
        anulacion::AnularMovimiento(cobro, QStringLiteral("Anulación en Movimientos de Cuentas"), false);
        // Filtering by the document key picks its own payment and leaves out the cash one on the
        // same account.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT a.Saldo, a.TipoM, k.Saldo FROM %1 a JOIN %2 k ON k.IdCuenta = a.IdCuenta WHERE a.Estado = ?")
                                      .arg(abonos, cuentas),
                                  {doc});
        ASSERT_TRUE(q.next());
        EXPECT_EQ((Dinero::desdeVariant(q.value(0)).aTexto() + QLatin1Char(' ') + q.value(1).toString()).toStdString(), c.abono);
        EXPECT_EQ(Dinero::desdeVariant(q.value(2)).aTexto().toStdString(), c.cuenta);
        EXPECT_EQ(ops::balanceCuenta(kCuenta), balance);
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(ultima)), saldoUltima);
    }
}

// Supplies the databases as parameters; without it none of the TEST_P bodies above would run.
ZELBO_INSTANCIAR_BD(BancosPrueba);

} // namespace
