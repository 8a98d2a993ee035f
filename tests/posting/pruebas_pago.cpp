// Payment posting, cash posting and document numbering: the rows a payment leaves, credit
// notes that no longer pay, the unpaid rest, and two stations numbering receipts at once.

#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "posting/Numeracion.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoSql.h"
#include "support/CuadreCaja.h"
#include "support/EsquemaPrueba.h"
#include "support/OtraEstacion.h"

#include <QSqlQuery>
#include <vector>

using namespace zelbo;

namespace {

// These ids must match the rows SetUp inserts. The SQL in the tests repeats them as literals
// (IdCaja = 1, IdDocRg = 5), so a change here has to be made there too.
constexpr int kCaja = 1;
constexpr int kRecibo = 5;  // cash receipts, next number 10
constexpr int kCliente = 2;
constexpr int kBanco = 3;
constexpr int kCuentaA = 1;
constexpr int kCuentaB = 2;

// Amounts are given as text, so values such as 50.01 or 0.1 are never a binary double in the tests
// themselves.
Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
// Rounds to four decimals so that a floating tail in a stored balance or a SUM does not break
// equality with an amount written through D().
Dinero dinero(const QString& sql, const QVariantList& v = {}) { return Dinero::desdeVariant(ValorSql(sql, v)).redondeado(4); }
// The table name is concatenated because SQL takes no bound parameter for it; pass literal names
// only.
int contar(const QString& tabla) { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }

// One row of DetalleMovCaja in comparable form. A null IdDocPago reads as 0 through toInt(), so
// the cash lines are expected with 0 there.
struct Linea {
    int idDocPago;
    int idPago;
    QString monto;
    QString saldo;
    // Memberwise, and the amounts are strings: "200.0" and "200.00" would differ, so expected rows
    // must use the two-decimal form that aTexto() returns.
    bool operator==(const Linea&) const = default;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Linea.
// Without it a failed comparison would print raw bytes instead of the row.
void PrintTo(const Linea& l, std::ostream* os)
{
    *os << "{" << l.idDocPago << ", " << l.idPago << ", " << l.monto.toStdString() << ", " << l.saldo.toStdString() << "}";
}

// Reads the whole table, not one movement, in key order. Expected vectors therefore list the lines
// in the order they were written, and a test that posts twice sees the lines of both payments.
std::vector<Linea> lineasCaja()
{
    std::vector<Linea> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocPago, IdPago, Monto, Saldo FROM DetalleMovCaja ORDER BY IdDetMovCaja"));
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toInt(), Dinero::desdeVariant(q.value(2)).aTexto(),
                     Dinero::desdeVariant(q.value(3)).aTexto()});
    return r;
}

// Gives each test the same small world: register 1 holding 1000, receipt counter at 10, one
// client, a bank with accounts of 100 and 0, and credit note 77 with 50 to spend. The helpers
// build a Pago in memory; a test fills in how it is paid, calls sumar, posts it, and then reads
// the tables back.
class PagoPrueba : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be tested here before any row is inserted.
        if (HasFatalFailure() || IsSkipped()) return;
        // These are globals that outlive a test, so they are set explicitly rather than taken as
        // the previous test left them.
        blDocsEnCobro = true;
        blCajaVentas = false;
        // The statements are converted with fromUtf8 because one of them carries an accented
        // surname.
        for (const char* sql : {
                 "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja 1', 1000, 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 10, 'Recibo', 5, 0)",
                 "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, CreditoMax, NDias, Codigo) "
                 "VALUES (2, 1, 'Ana', 'López', '123', 1, NULL, 30, 'C2')",
                 "INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (3, 'Banco Uno', 1)",
                 "INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Balance, Estado) VALUES (1, 3, '001', 'A', 100, 1)",
                 "INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Balance, Estado) VALUES (2, 3, '002', 'B', 0, 1)",
                 "INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES (1, 1, 2, 77, 50, 0, 1, 2)",
             })
            EjecutarSql(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        // Puts back the value that SinDocsEnCobroLosDocumentosQuedanCobrados turns off, so it does
        // not leak into later tests of the same process.
        blDocsEnCobro = true;
        PruebaEsquema::TearDown();
    }

    /// A sale of `total` to the client, proposed receipt 10, register 1.
    Pago venta(const char* total)
    {
        Pago p;
        p.venta = true;
        p.idCliente = kCliente;
        p.fechaVenta = QDate(2024, 3, 10);
        p.totalAPagar = D(total);
        p.idMov = 40;
        p.idCaja = kCaja;
        p.idDocRg = kRecibo;
        // Equal to the counter seeded in SetUp: a posting that uses the number moves the counter
        // to 11, and one that stores no receipt leaves it at 10.
        p.nDoc = 10;
        p.fecha = QDate(2024, 3, 10);
        p.descripcion = QStringLiteral("Ingreso por Venta");
        return p;
    }
    // Fills totalPref with the documents still to be collected, leaving out credit notes and
    // deposits: a cheque of 200 with a note of 50 gives 200. Call it after the lines are final and
    // before PostearPago, since nothing here updates the sum when a line changes.
    static void sumar(Pago& p)
    {
        // Starts again from zero, so calling it twice on the same payment does not double the sum.
        p.totalPref = Dinero();
        for (const auto& l : p.lineas)
            if (l.idPago == FormasPago::DocumentoPorCobrar) p.totalPref += l.monto;
    }
    // Static, like nota, so the captureless lambdas in the case tables can call it. The document
    // is dated ten days after the sale, which lets a test tell the cheque's own due date from the
    // payment date.
    static LineaDocumentoPago cheque(const char* monto, qint64 n = 555)
    {
        return {FormasPago::DocumentoPorCobrar, kBanco, n, QDate(2024, 3, 20), D(monto)};
    }
    // By default this is the note seeded in SetUp. The issuer is left at 0 here; the worked
    // example checks that the stored row carries issuer 1.
    static LineaDocumentoPago nota(const char* monto, qint64 n = 77) { return {FormasPago::NotaCredito, 0, n, QDate(2024, 3, 10), D(monto)}; }
};

// The worked example: a sale of 500 paid with a cheque of 200, a credit note of 50 and 300 cash.
TEST_P(PagoPrueba, EjemploCompletoDejaSusFilasYSaldos)
{
    Pago p = venta("500");
    p.lineas = {cheque("200"), nota("50")};
    p.efectivo = D("300");
    sumar(p);
    const ResultadoPago r = PostearPago(p);

    // 500 less the cheque of 200 and the note of 50 leaves 250 to pay in cash; 300 was handed
    // over, so 50 goes back.
    EXPECT_EQ(r.vuelto, D("50"));
    EXPECT_EQ(TextoVuelto(r.vuelto), QStringLiteral("VUELTO:  Q 50.00"));
    // PostearPago works on the caller's Pago: what was paid is taken off totalAPagar, and each
    // line receives the key of its stored document, which the next checks read.
    EXPECT_EQ(p.totalAPagar, Dinero());
    // 1000 + 200 of the cheque + 250 of net cash. The credit note brings nothing into the
    // register.
    EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), D("1450"));
    const int cheq = p.lineas[0].idDocPago, nc = p.lineas[1].idDocPago;
    // Saldo is the register's running balance after each line. The note's line records its 50 but
    // repeats 1200, and the cash line holds the 250 kept, not the 300 received.
    EXPECT_EQ(lineasCaja(), (std::vector<Linea>{{cheq, 3, "200.00", "1200.00"}, {nc, 6, "50.00", "1200.00"}, {0, 1, "250.00", "1450.00"}}));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado FROM MovCaja"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(3).toLongLong(), 10);
    EXPECT_EQ(q.value(4).toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("Ingreso por Venta"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 11);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdEmisor FROM DocPago WHERE IdDocPago = ?"), {nc}).toInt(), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {cheq}).toInt(), 1);
    // The cheque is owed until collected, due on its own date, paid by itself in collection.
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdCuenta, Monto, Saldo, FechaV FROM CuentasC"));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(Dinero::desdeVariant(c.value(2)), D("200"));
    EXPECT_EQ(c.value(3).toDate(), QDate(2024, 3, 20));
    // The cheque is the only debt left: neither the note nor the cash opens a receivable.
    EXPECT_FALSE(c.next());
    // In this row Estado holds the key of the cheque's document rather than a small state code,
    // which is how the row is tied to it.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM AbonosC WHERE TipoM = 3")).toInt(), cheq);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Monto FROM MovNtCredito WHERE IdNtCredito = 1")), D("50"));
    // The note had exactly 50 to give, so spending 50 exhausts it and its state goes from 1 to 2.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = 1")).toInt(), 2);
}

// A sale with nothing paid leaves the whole total as one receivable, due per the client's days.
TEST_P(PagoPrueba, NadaPagadoQuedaAlCredito)
{
    Pago p = venta("80");
    // 10 March plus the client's 30 days. The test supplies the date itself; the check below is
    // that the receivable carries it.
    p.fechaPago = QDate(2024, 4, 9);
    sumar(p);
    PostearPago(p);
    // With no money there is no register movement, so receipt 10 is not used and the counter stays
    // where it was.
    EXPECT_EQ(contar(QStringLiteral("MovCaja")), 0);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 10);
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT Monto, Saldo, FechaV, IdCliente FROM CuentasC"));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(Dinero::desdeVariant(c.value(1)), D("80"));
    EXPECT_EQ(c.value(2).toDate(), QDate(2024, 4, 9));

    // Without a due date the receivable carries the empty date, never ''.
    Pago s = venta("5");
    sumar(s);
    PostearPago(s);
    // Both receivables are in the table by now, so this one is picked out by its amount of 5.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT FechaV FROM CuentasC WHERE Monto = 5")).toDate(), FechaVacia());
}

// Deposits beyond the total: the register pays the 0.10 excess out as change, and the cash line
// below zero that carries it says so (the balance once fell with no line under it).
TEST_P(PagoPrueba, SoloDepositosUsanElNumeroYSuVueltoSaleConSuLinea)
{
    Pago p = venta("100");
    // 60 + 40.1 makes 100.1 against a total of 100. The second deposit goes to another account on
    // another day, so a mix-up between the two would show.
    p.depositos.append({kCuentaA, 901, QDate(2024, 3, 10), D("60")});
    p.depositos.append({kCuentaB, 902, QDate(2024, 3, 11), D("40.1")});
    sumar(p);
    // Must be read before posting: CajaCuadra compares the register with this earlier snapshot.
    const prueba::Cuadre antes = prueba::LeerCuadreCaja(kCaja);
    const ResultadoPago r = PostearPago(p);
    EXPECT_TRUE(prueba::CajaCuadra(antes, kCaja));
    EXPECT_EQ(contar(QStringLiteral("MovCaja")), 1);
    // The deposits go to the bank, so the register sees only the change leaving it: 1000 - 0.10 =
    // 999.90.
    EXPECT_EQ(lineasCaja(), (std::vector<Linea>{{0, 1, "-0.10", "999.90"}}));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), D("999.9"));
    EXPECT_EQ(r.vuelto, D("0.1"));
    // The change line needs a register movement, and that movement takes receipt 10, although no
    // cash was received.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 11);
    // One bank movement, under the first deposit's account and number, with a line per deposit.
    QSqlQuery m = EjecutarSql(QStringLiteral("SELECT IdCuenta, NDoc, COUNT(*) OVER () FROM MovCuentas"));
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toInt(), kCuentaA);
    EXPECT_EQ(m.value(1).toInt(), 901);
    // COUNT(*) OVER () repeats the total number of rows on each row, so one query checks both the
    // content and that there is a single movement.
    EXPECT_EQ(m.value(2).toInt(), 1);
    QSqlQuery l = EjecutarSql(QStringLiteral("SELECT Monto, Saldo FROM DetalleMovCuenta ORDER BY IdDetMovCuenta"));
    std::vector<std::pair<QString, QString>> filas;
    while (l.next()) filas.emplace_back(Dinero::desdeVariant(l.value(0)).aTexto(), Dinero::desdeVariant(l.value(1)).aTexto());
    // Each Saldo belongs to its own account: A goes from 100 to 160.00 and B from 0 to 40.10, even
    // though both lines hang from one movement under A.
    EXPECT_EQ(filas, (std::vector<std::pair<QString, QString>>{{"60.00", "160.00"}, {"40.10", "40.10"}}));
}

// 300 less a cheque of 100 and 50 in cash leaves 150 unpaid. The cheque is still owed as well, and
// both go into a single receivable of 150 + 100 = 250 rather than two rows.
TEST_P(PagoPrueba, ChequeYRestoSinPagarVanAUnaCuenta)
{
    Pago p = venta("300");
    p.lineas = {cheque("100")};
    p.efectivo = D("50");
    sumar(p);
    PostearPago(p);
    // Here the cheque counts as paid: totalAPagar keeps only the 150 that nothing covered, while
    // the receivable below adds the cheque back.
    EXPECT_EQ(p.totalAPagar, D("150"));
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT Monto, Saldo, COUNT(*) OVER () FROM CuentasC"));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(Dinero::desdeVariant(c.value(0)), D("250"));
    EXPECT_EQ(Dinero::desdeVariant(c.value(1)), D("250"));
    EXPECT_EQ(c.value(2).toInt(), 1);
}

// With noVuelto the 20 above the total stays in the register: one cash line for the full 120,
// taking the balance from 1000 to 1120, and no change reported.
TEST_P(PagoPrueba, SinVueltoElEfectivoQuedaAFavorDelCliente)
{
    Pago p = venta("100");
    p.efectivo = D("120");
    p.noVuelto = true;
    sumar(p);
    const ResultadoPago r = PostearPago(p);
    // The caller did not set this; the posting turns it on in the Pago it was given.
    EXPECT_TRUE(p.abonarDif);
    EXPECT_EQ(r.vuelto, Dinero());
    EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), D("1120"));
    EXPECT_EQ(lineasCaja(), (std::vector<Linea>{{0, 1, "120.00", "1120.00"}}));
}

// With the flag off, a cheque is stored in state 4 instead of 1 and counts as collected at once,
// so it opens neither a receivable nor a row in AbonosC.
TEST_P(PagoPrueba, SinDocsEnCobroLosDocumentosQuedanCobrados)
{
    blDocsEnCobro = false;
    Pago p = venta("200");
    p.lineas = {cheque("200")};
    sumar(p);
    PostearPago(p);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {p.lineas[0].idDocPago}).toInt(), 4);
    EXPECT_EQ(contar(QStringLiteral("CuentasC")), 0);
    EXPECT_EQ(contar(QStringLiteral("AbonosC")), 0);
}

// A credit note that no longer pays stops the whole payment; nothing of it is kept.
TEST_P(PagoPrueba, NotaDeCreditoQueNoPagaRevierteTodo)
{
    // Three notes that cannot pay, each for one reason: 78 has all its 30 spent, 79 is in state 0,
    // and 80 belongs to client 9.
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES "
                               "(2, 1, 2, 78, 30, 30, 2, 2), (3, 1, 2, 79, 30, 0, 0, 2), (4, 1, 9, 80, 30, 0, 1, 2)"));
    struct Caso {
        const char* nombre;
        qint64 nDoc;
        const char* monto;
        QString mensaje;
        // Defaults to the dialog's message when a case leaves it out. The initializer reads
        // mensaje, so it has to be declared after it.
        QString alPostear = mensaje; /// a line of nothing is refused for its amount first
    };
    // Someone else's note and a voided one get the same answer as an unknown number. 50.01 is one
    // cent above the 50 that note 77 has left. Note 78 is tried with 0, an amount that does not
    // exceed its empty balance, so the dialog's answer is about the note being spent.
    const std::vector<Caso> casos = {
        {"desconocida", 99, "10", QStringLiteral("Se Ingresó Una Nota de Crédito No Existente")},
        {"de otro cliente", 80, "10", QStringLiteral("Se Ingresó Una Nota de Crédito No Existente")},
        {"anulada", 79, "10", QStringLiteral("Se Ingresó Una Nota de Crédito No Existente")},
        {"sobre el saldo", 77, "50.01", QStringLiteral("El Monto sobrepasa lo disponible\rNota de Crédito No. 77")},
        {"ya gastada", 78, "0", QStringLiteral("Ya se canceló la Nota de Crédito\rNúmero 78"), QStringLiteral("\"Monto\" debe ser mayor que cero.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(RevisarNotaCredito(kCliente, c.nDoc, D(c.monto)), c.mensaje);
        Pago p = venta("100");
        p.lineas = {nota(c.monto, c.nDoc)};
        // Cash alone covers the whole sale, so a refusal can only come from the note.
        p.efectivo = D("100");
        sumar(p);
        try {
            PostearPago(p);
            // Reached only if the posting did not throw. ADD_FAILURE is not fatal, so the
            // remaining checks and cases still run.
            ADD_FAILURE() << "the note must not pay";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.numero, posteo::kErrorRegla);
            EXPECT_EQ(e.descripcion, c.alPostear);
        }
        // A transaction left open by the error would swallow the reads below and the next case's
        // posting.
        EXPECT_FALSE(Transaccion::enCurso());
        EXPECT_EQ(contar(QStringLiteral("MovCaja")), 0);
        EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), D("1000"));
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 10);
    }
}

// The note passed the dialog's check, then another station spent part of it before the posting.
TEST_P(PagoPrueba, NotaGastadaPorOtraEstacionEntreChequeoYPosteo)
{
    // An empty string means the note is accepted: 40 fits in the 50 available.
    ASSERT_EQ(RevisarNotaCredito(kCliente, 77, D("40")), QString());
    // Leaves 50 - 20 = 30 on the note, so the 40 already approved no longer fits. The posting must
    // look at the note again instead of relying on the earlier check.
    EjecutarSql(QStringLiteral("UPDATE NotasCredito SET Liquidado = 20 WHERE IdDoc = 1"));
    Pago p = venta("40");
    p.lineas = {nota("40")};
    sumar(p);
    try {
        PostearPago(p);
        ADD_FAILURE() << "the note was overdrawn";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El Monto sobrepasa lo disponible\rNota de Crédito No. 77"));
    }
    // The other station's 20 stays, and nothing of the refused 40 was added to it.
    EXPECT_EQ(dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito WHERE IdDoc = 1")), D("20"));
}

// Whatever the payment, the register moves by exactly the lines written under it: short, exact,
// with change, the change kept for the client, documents and credit notes beside the cash,
// documents or deposits beyond the total handed back, a sale whose returns outweigh it.
TEST_P(PagoPrueba, LaCajaSeMueveSoloConSusLineas)
{
    // preparar changes a plain sale of 100 just before posting. movio is signed: a negative amount
    // means money left the register.
    struct Caso {
        const char* nombre;
        std::function<void(Pago&)> preparar;
        const char* movio;  ///< what the register gained
        const char* vuelto;
    };
    // The register gains cash and cheques less change, while notes and deposits add nothing. Note
    // 30 with cash 80 is 10 over, so it gains 80 - 10 = 70. Cheque 120 with cash 10 is 30 over, so
    // it gains 130 - 30 = 100. A deposit of 120 hands back 20 from the register, which moves by
    // -20.
    const std::vector<Caso> casos = {
        {"corto, al crédito", [](Pago& p) { p.efectivo = D("40"); }, "40", "0"},
        {"exacto", [](Pago& p) { p.efectivo = D("100"); }, "100", "0"},
        {"con vuelto", [](Pago& p) { p.efectivo = D("150"); }, "100", "50"},
        {"sin vuelto", [](Pago& p) { p.efectivo = D("150"); p.noVuelto = true; }, "150", "0"},
        {"cheque y efectivo", [](Pago& p) { p.lineas = {cheque("60")}; p.efectivo = D("50"); }, "100", "10"},
        {"nota y efectivo", [](Pago& p) { p.lineas = {nota("30")}; p.efectivo = D("80"); }, "70", "10"},
        {"depósito sobre el total", [](Pago& p) { p.depositos = {{kCuentaA, 903, QDate(2024, 3, 10), D("120")}}; }, "-20", "20"},
        {"cheque sobre el total, abonado", [](Pago& p) { p.lineas = {cheque("120")}; p.abonarDif = true; }, "120", "0"},
        {"cheque sobre el total con efectivo", [](Pago& p) { p.lineas = {cheque("120")}; p.efectivo = D("10"); }, "100", "30"},
        {"venta de total negativo", [](Pago& p) { p.totalAPagar = D("-25"); p.efectivo = D("-25"); }, "-25", "0"},
        {"abono en efectivo", [](Pago& p) { p.venta = false; p.efectivo = D("30"); }, "30", "0"},
    };
    qint64 deposito = 903;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pago p = venta("100");
        p.idDocRg = 1; // receipts without a number: the cases do not share one
        p.nDoc = 0;
        c.preparar(p);
        // Replaces the number written in the case, so that deposits in different cases never share
        // one.
        for (DepositoPago& d : p.depositos) d.nDoc = deposito++;
        sumar(p);
        // The register is not reset between cases, so each one is measured as a difference from
        // its own snapshot.
        const prueba::Cuadre antes = prueba::LeerCuadreCaja(kCaja);
        const ResultadoPago r = PostearPago(p);
        EXPECT_TRUE(prueba::CajaCuadra(antes, kCaja));
        EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")) - antes.balance, D(c.movio));
        EXPECT_EQ(r.vuelto, D(c.vuelto));
    }
}

// Amounts no money box takes are refused by the posting itself, with the box's message, before
// anything is stored: no row, no receipt number used, the register as it was. A payment on
// account of nothing stores nothing and says so.
TEST_P(PagoPrueba, MontosQueNingunaCajaToma)
{
    const QString negativo = QStringLiteral("\"Efectivo\" no admite montos negativos.");
    // The end of the message is the same for each box; the cases put the name of the box in front.
    // The limit has 13 digits before the point, so fourteen nines go past it.
    const QString tope = QStringLiteral("admite hasta 9,999,999,999,999.99.");
    struct Caso {
        const char* nombre;
        std::function<void(Pago&)> preparar;
        QString mensaje;
    };
    // In a negative sale the cash may be negative, so that case is refused for its size and not
    // for its sign. The cheque of 0 comes with enough cash for the sale, leaving the empty line as
    // the only fault. An abono with no money is refused, whereas a sale with none is stored as
    // credit.
    const std::vector<Caso> casos = {
        {"efectivo negativo", [](Pago& p) { p.efectivo = D("-10"); }, negativo},
        {"efectivo negativo en abono", [](Pago& p) { p.venta = false; p.efectivo = D("-10"); }, negativo},
        {"efectivo de 14 cifras", [](Pago& p) { p.efectivo = D("99999999999999"); }, QStringLiteral("\"Efectivo\" ") + tope},
        {"efectivo de 14 cifras en venta negativa", [](Pago& p) { p.totalAPagar = D("-25"); p.efectivo = D("-99999999999999"); },
         QStringLiteral("\"Efectivo\" ") + tope},
        {"cheque negativo", [](Pago& p) { p.lineas = {cheque("-10")}; }, QStringLiteral("\"Monto\" no admite montos negativos.")},
        {"cheque de 0", [](Pago& p) { p.lineas = {cheque("0")}; p.efectivo = D("100"); }, QStringLiteral("\"Monto\" debe ser mayor que cero.")},
        {"depósito de 14 cifras", [](Pago& p) { p.depositos = {{kCuentaA, 950, QDate(2024, 3, 10), D("99999999999999")}}; },
         QStringLiteral("\"Monto\" ") + tope},
        {"abono de nada", [](Pago& p) { p.venta = false; }, QStringLiteral("\"TOTAL\" debe ser mayor que cero.")},
    };
    // Row counts of the tables a payment may write to. Comparing the whole list shows a stray row
    // in any of them.
    const auto filas = [] {
        QList<int> r;
        for (const char* tabla : {"MovCaja", "DetalleMovCaja", "DocPago", "CuentasC", "MovCuentas", "MovNtCredito"})
            r << contar(QString::fromLatin1(tabla));
        return r;
    };
    // Taken once, before the first case: as no case may store anything, they all share this
    // baseline, and a row left by one would also fail those after it.
    const QList<int> vacias = filas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Pago p = venta("30");
        c.preparar(p);
        sumar(p);
        const prueba::Cuadre antes = prueba::LeerCuadreCaja(kCaja);
        try {
            PostearPago(p);
            ADD_FAILURE() << "stored";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.numero, posteo::kErrorRegla);
            EXPECT_EQ(e.descripcion, c.mensaje);
        }
        EXPECT_TRUE(prueba::CajaCuadra(antes, kCaja));
        EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), D("1000"));
        EXPECT_EQ(filas(), vacias);
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 10);
    }
    for (const char* efectivo : {"-10", "99999999999999"}) {
        SCOPED_TRACE(efectivo);
        // The third amount is the cash handed over, the only one that changes here. This posting
        // has its own entry point, so the limits are checked through it as well.
        PagoEfectivo p{D("30"), D("30"), D(efectivo), kCaja, 40, QDate(2024, 3, 10), QStringLiteral("Pago por Venta")};
        EXPECT_THROW(PostearPagoEfectivo(p), ErrorBaseDatos);
        EXPECT_EQ(filas(), vacias);
        // A refusal also leaves the caller's structure as it was, with the 30 still to pay.
        EXPECT_EQ(p.totalAPagar, D("30"));
    }
}

// Cash-only posting, checked through its four paths: an ordinary payment with change, a zero
// amount, a key supplied by the caller, and a negative total.
TEST_P(PagoPrueba, PagoEnEfectivoSolo)
{
    PagoEfectivo p{D("0.2"), D("0.2"), D("0.5"), kCaja, 40, QDate(2024, 3, 10), QStringLiteral("Pago por Venta")};
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 0.1 WHERE IdCaja = 1"));
    const int clave = PostearPagoEfectivo(p);
    EXPECT_GT(clave, 0);
    EXPECT_EQ(p.totalAPagar, Dinero());
    // The comparison is made by the database, without the rounding in dinero(). In binary floating
    // point 0.1 + 0.2 gives 0.30000000000000004, which is not equal to 0.3, so this finds the row
    // only if the balance was stored rounded.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Cajas WHERE Balance = 0.3")).toInt(), 1);
    // The line holds the 0.20 due, not the 0.50 handed over.
    EXPECT_EQ(lineasCaja(), (std::vector<Linea>{{0, 1, "0.20", "0.30"}}));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, NDoc, Motivo, IdMovCaja FROM MovCaja"));
    ASSERT_TRUE(q.next());
    // Cash postings go under document type 1 with number 0, so they never touch the receipt
    // counter.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Pago por Venta"));

    PagoEfectivo cero{Dinero(), Dinero(), Dinero(), kCaja, 41, QDate(2024, 3, 10), QString()};
    // Nothing to pay writes no movement and hands back the key it was given; the count below is
    // still the one from the first payment.
    EXPECT_EQ(PostearPagoEfectivo(cero, 77), 77);
    EXPECT_EQ(contar(QStringLiteral("MovCaja")), 1);

    PagoEfectivo conClave{D("5"), D("5"), D("5"), kCaja, 42, QDate(2024, 3, 10), QString()};
    // When there is an amount, the key passed in is used for the result instead of a new one.
    EXPECT_EQ(PostearPagoEfectivo(conClave, 70), 70);

    // A negative total moves the register only by the cash line it writes.
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 10 WHERE IdCaja = 1"));
    PagoEfectivo negativo{D("-2.5"), D("-2.5"), D("-2.5"), kCaja, 43, QDate(2024, 3, 10), QString()};
    const int n = PostearPagoEfectivo(negativo);
    // 10 - 2.5 = 7.5, and the sum of the lines below must be the same -2.5.
    EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), D("7.5"));
    EXPECT_EQ(dinero(QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM DetalleMovCaja WHERE IdMovCaja = ?"), {n}), D("-2.5"));
}

// Numbering modes: a proposed number in use, and when the counter moves.
TEST_P(PagoPrueba, NumeracionSegunSuModo)
{
    // Receipts 12 and 13 are taken, while 10, 11 and 14 are free.
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Estado) VALUES (1, 1, 1, 5, 12, 1), (2, 1, 1, 5, 13, 1)"));
    // Sale 20 is live and 21 is voided. NDoc is text in this table, unlike in MovCaja, so the
    // probe has to match a number against a string.
    EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdDocRg, NDoc, Estado) VALUES (1, 1, 5, '20', 1), (2, 1, 5, '21', 0)"));
    struct Caso {
        const char* nombre;
        qint64 propuesto;
        bool siguiente;
        bool siempre;
        int nAuto;
        unsigned sondeos;
        qint64 numero; // -1: refused
        qint64 contador;
    };
    // Proposing 12 finds 12 and 13 taken, stores 14 and leaves the counter at 15. Proposing 3
    // stores 3, but the counter stays at 10. With sales probed, 20 is held by a live sale and 21
    // only by a voided one, so 21 is given; without that probe 20 itself looks free.
    const std::vector<Caso> casos = {
        {"libre, avanza siempre", 11, true, true, 0, Numeracion::RecibosCaja, 11, 12},
        {"usado toma el siguiente libre", 12, true, true, 0, Numeracion::RecibosCaja, 14, 15},
        {"usado rechazado", 12, false, true, 0, Numeracion::RecibosCaja, -1, 10},
        {"sin NAuto no avanza", 11, true, false, 0, Numeracion::RecibosCaja, 11, 10},
        {"con NAuto avanza", 11, true, false, 1, Numeracion::RecibosCaja, 11, 12},
        {"el contador no retrocede", 3, true, true, 0, Numeracion::RecibosCaja, 3, 10},
        {"sin propuesta toma el contador", 0, true, true, 0, Numeracion::RecibosCaja, 10, 11},
        {"venta viva ocupa el número, la anulada no", 20, true, true, 0, Numeracion::Ventas, 21, 22},
        {"sin sondeo no ve las ventas", 20, true, true, 0, Numeracion::RecibosCaja, 20, 21},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case starts from counter 10, whatever the previous one left.
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 10, NAuto = ? WHERE IdDocRg = 5"), {c.nAuto});
        // Declared outside the try block. A refused case never reaches confirmar, so its
        // transaction ends unconfirmed when the iteration does.
        Transaccion tx;
        Numeracion::Modo modo{c.siguiente, QStringLiteral("Número ya usado."), c.siempre, c.sondeos, 0};
        try {
            Numeracion n(kRecibo, modo);
            EXPECT_EQ(n.Tomar(c.propuesto), c.numero);
            tx.confirmar();
        } catch (const ErrorBaseDatos& e) {
            // -1 catches both mistakes: an unexpected refusal fails here, and a number given where
            // a refusal was due fails the comparison with Tomar's result.
            EXPECT_EQ(c.numero, -1) << e.what();
            EXPECT_EQ(e.descripcion, QStringLiteral("Número ya usado.\rLo tiene un movimiento de caja."));
        }
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toLongLong(), c.contador);
    }
    // Nothing typed, in a mode that refuses used numbers: a type made without a counter starts
    // at 1, and a counter another posting already used moves on rather than being refused.
    for (const auto& [contador, numero] : {std::pair<QVariant, qint64>{QVariant(QMetaType(QMetaType::LongLong)), 1}, {QVariant(12), 14}}) {
        SCOPED_TRACE(numero);
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = ?, NAuto = 1 WHERE IdDocRg = 5"), {contador});
        Transaccion tx;
        Numeracion n(kRecibo, {false, QStringLiteral("Número ya usado."), true, Numeracion::RecibosCaja, 0});
        EXPECT_EQ(n.Tomar(0), numero);
        tx.confirmar();
    }
}

// A proposal others took meanwhile goes straight to a counter that every posting moves, past the
// free numbers below it, and probes on from there; a counter nothing keeps up is climbed one by
// one. A proposal the caller already found used is not probed again under the claim.
TEST_P(PagoPrueba, NumeroTomadoSaltaAlContador)
{
    // Taken: 12, 13 and 20, the last being the counter's own value in every case. A jump to the
    // counter therefore still has to probe one step further.
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Estado) "
                               "VALUES (1, 1, 1, 5, 12, 1), (2, 1, 1, 5, 13, 1), (3, 1, 1, 5, 20, 1)"));
    struct Caso {
        const char* nombre;
        qint64 propuesto;
        bool siempre;
        int nAuto;
        bool propuestoUsado;
        qint64 numero, contador;
    };
    // With a counter kept up to date, 12 is taken, the search jumps to 20, finds it taken and
    // gives 21, leaving 22. With siempre and NAuto both off it climbs 12, 13, 14 and the counter
    // stays at 20. Number 11 is free, so the case marked as already used shows that the mark alone
    // causes the jump.
    for (const Caso& c : {Caso{"avanza siempre", 12, true, 0, false, 21, 22}, Caso{"con NAuto", 12, false, 1, false, 21, 22},
                          Caso{"sin contador al día", 12, false, 0, false, 14, 20},
                          Caso{"usado antes de reclamar", 11, true, 0, true, 21, 22},
                          Caso{"libre no salta", 11, true, 0, false, 11, 20}}) {
        SCOPED_TRACE(c.nombre);
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 20, NAuto = ? WHERE IdDocRg = 5"), {c.nAuto});
        Numeracion::Modo modo{true, QString(), c.siempre, Numeracion::RecibosCaja, 0};
        modo.propuestoUsado = c.propuestoUsado;
        Transaccion tx;
        Numeracion n(kRecibo, modo);
        EXPECT_EQ(n.Tomar(c.propuesto), c.numero);
        tx.confirmar();
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toLongLong(), c.contador);
    }
    // Asks about one number without taking it: no Numeracion object and no transaction are needed,
    // and the counter is not involved.
    EXPECT_TRUE(Numeracion::Usado(kRecibo, {true, QString(), true, Numeracion::RecibosCaja, 0}, 13));
    EXPECT_FALSE(Numeracion::Usado(kRecibo, {true, QString(), true, Numeracion::RecibosCaja, 0}, 14));
}

// Two stations show the same receipt number and post at once. The proposal left as shown: the
// second to claim the counter stores the next number, and the register keeps both amounts. The
// same number typed: refused, naming the receipt that holds it, with nothing of this payment
// stored.
TEST_P(PagoPrueba, DosEstacionesNoGuardanElMismoRecibo)
{
    struct Caso {
        const char* nombre;
        bool propuesto;
        qint64 numero;   ///< the number stored; the typed one when refused
        QString rechazo; ///< empty: stored
        int recibos, contador;
        Dinero balance;
        std::vector<Linea> lineas;
    };
    // The other station adds 30 and stores receipt 10, moving the counter to 11. A proposed number
    // becomes 11: two receipts, counter 12, balance 1000 + 30 + 20 = 1050. A typed 10 is refused:
    // one receipt, counter 11, balance 1030. The other station writes no detail line, so any line
    // found is ours.
    const Caso casos[] = {
        {"propuesto", true, 11, QString(), 2, 12, D("1050"), {{0, 1, "20.00", "1050.00"}}},
        {"tecleado", false, 10, QStringLiteral("El Número de documento ya existe\rLo tiene un movimiento de caja."), 1, 11, D("1030"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both cases replay the same race, and the other station inserts the fixed key 500 each
        // time, so the rows of the previous case must go first, details before their movements.
        EjecutarSql(QStringLiteral("DELETE FROM DetalleMovCaja"));
        EjecutarSql(QStringLiteral("DELETE FROM MovCaja"));
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 10 WHERE IdDocRg = 5"));
        EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 1000 WHERE IdCaja = 1"));
        Pago p = venta("20");
        p.efectivo = D("20");
        p.numeroPropuesto = c.propuesto;
        sumar(p);
        // Filled inside the callback, so a refusal is kept for the checks below and does not pass
        // through GanaOtraEstacion as an exception. The other station's first statement sets NDoc
        // to itself: the value does not change, but the write takes the lock that makes the two
        // postings queue up.
        QString rechazo;
        // The other station follows the same protocol: claim the counter, store receipt 10.
        EXPECT_EQ(prueba::GanaOtraEstacion(datos_,
                                           {QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc WHERE IdDocRg = 5"),
                                            QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance + 30, 4) WHERE IdCaja = 1"),
                                            QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, "
                                                           "Estado) VALUES (500, 7, 1, 5, 10, '2024-03-10', 'otra', 1, 1)"),
                                            QStringLiteral("UPDATE DocumentosRg SET NDoc = 11 WHERE IdDocRg = 5")},
                                           [&] {
                                               try {
                                                   PostearPago(p);
                                               } catch (const ErrorBaseDatos& e) {
                                                   rechazo = e.descripcion;
                                               }
                                           }),
                  "");
        EXPECT_EQ(rechazo, c.rechazo);
        // The posting writes the number it stored back into the payment, so the caller can show 11
        // instead of the 10 it proposed.
        EXPECT_EQ(p.nDoc.Numero(), c.numero);
        // Counts distinct numbers, so two receipts saved under the same number would give 1 and
        // fail the proposed case.
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(DISTINCT NDoc) FROM MovCaja WHERE IdDocRg = 5")).toInt(), c.recibos);
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), c.contador);
        EXPECT_EQ(dinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), c.balance);
        EXPECT_EQ(lineasCaja(), c.lineas);
    }
}

// TEST_P only defines the bodies; they run once the fixture is instantiated with its parameters.
ZELBO_INSTANCIAR_BD(PagoPrueba);

} // namespace
