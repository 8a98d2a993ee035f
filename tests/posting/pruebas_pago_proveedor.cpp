// Supplier payments over the open payables (cash, cheques, notes and a discount, spread in the
// screen's order), and the settlement and annulment of the cheques left in collection.

#include "core/Globales.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoPagoProveedor.h"
#include "posting/PosteoSql.h"
#include "support/CuadreCaja.h"
#include "support/EsquemaPrueba.h"
#include "support/MontosRechazados.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"

#include <QSqlQuery>
#include <functional>
#include <vector>

using namespace zelbo;
using namespace zelbo::pagos;
namespace ops = prueba::ops;

namespace {

constexpr int kCaja = 1;
constexpr int kBancoA = 1;
constexpr int kBancoB = 2;

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
int entero(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toInt(); }
Dinero dinero(const QString& sql, const QVariantList& v = {}) { return Dinero::desdeVariant(ValorSql(sql, v)).redondeado(4); }
Dinero saldoCuenta(int id) { return dinero(QStringLiteral("SELECT Saldo FROM CuentasP WHERE IdCuenta = ?"), {id}); }

/// The payment rows of a movement, "payable abono saldo TipoM Estado" in row order.
QStringList abonos(int idMov)
{
    QStringList r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCuenta, Abono, Saldo, TipoM, Estado FROM AbonosP WHERE IdMov = ? ORDER BY IdAbono"), {idMov});
    while (q.next())
        r << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(q.value(0).toString(), Dinero::desdeVariant(q.value(1)).aTexto(), Dinero::desdeVariant(q.value(2)).aTexto(),
                      q.value(3).toString(), q.value(4).toString());
    return r;
}

/// Counts of what a payment writes, to show a refused one kept nothing.
QList<int> huella()
{
    QList<int> r;
    for (const char* t : {"Movimientos", "AbonosP", "MovCaja", "MovCuentas", "DocPago", "MovNtCredito"})
        r << entero(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t));
    return r;
}

class PagoProveedorPrueba : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Ferretería Sur', 1)"));
        ops::caja(kCaja, QStringLiteral("Caja 1"), D("1000"));
        ops::cuenta(kBancoA, QStringLiteral("Cuenta A"), D("2000"));
        ops::cuenta(kBancoB, QStringLiteral("Cuenta B"), D("500"));
    }

    /// An open payable of the supplier, listed marked.
    CuentaPagar cuenta(int id, const char* saldo, double tc = 1)
    {
        EjecutarSql(QStringLiteral("INSERT INTO CuentasP (IdCuenta, IdMov, IdProveedor, Fecha, Saldo, TipoM, FechaV, Monto) "
                                   "VALUES (?, 0, 1, ?, ?, 2, ?, ?)"),
                    {id, QDate(2026, 1, 10), D(saldo).aVariant(), QDate(2026, 2, 10), D(saldo).aVariant()});
        CuentaPagar c;
        c.idCuenta = id;
        c.documento = QStringLiteral("Factura");
        c.nDoc = 100 + id;
        c.saldo = D(saldo);
        c.tc = tc;
        c.seleccion = true;
        return c;
    }
    PagoProveedor pago(QVector<CuentaPagar> cuentas)
    {
        PagoProveedor p;
        p.proveedor = QStringLiteral("Ferretería Sur");
        p.fecha = QDate(2026, 3, 1);
        p.cuentas = std::move(cuentas);
        return p;
    }
    int ultimoId = 0;
    void efectivo(PagoProveedor& p, const char* monto)
    {
        Efectivo e{++ultimoId, kCaja, p.fecha, 0, 1, D(monto), QStringLiteral("Pago")};
        p.efectivo << e;
        p.lista << ItemPago{QStringLiteral("Efectivo"), e.Id};
        p.conEfectivo = true;
        p.abono += e.Monto;
    }
    void cheque(PagoProveedor& p, const char* monto, int banco = kBancoA, int moneda = 0, qint64 numero = 0)
    {
        Cheque c;
        c.Id = ++ultimoId;
        c.IdCuenta = banco;
        c.Fecha = p.fecha;
        c.Ndoc = numero ? numero : 500 + c.Id;
        c.Paguesea = QStringLiteral("Ferretería Sur");
        c.Descrip = QStringLiteral("Abono a Factura No.101");
        c.Monto = D(monto);
        c.Moneda = moneda;
        p.cheques << c;
        p.lista << ItemPago{QStringLiteral("Cheque"), c.Id};
        p.conCheques = true;
        p.abono += c.Monto;
    }
};

// Cash is spread over the marked payables in order, each paid at once; the register loses the
// amount and each cash line keeps the register's balance after it, as the closing lists them.
TEST_P(PagoProveedorPrueba, EfectivoSobreDosCuentas)
{
    PagoProveedor p = pago({cuenta(1, "600"), cuenta(2, "700")});
    ops::caja(2, QStringLiteral("Caja 2"), D("1500"));
    for (const char* monto : {"300", "700"}) {
        Efectivo e{++ultimoId, 2, p.fecha, 0, 1, D(monto), QStringLiteral("Pago")};
        p.efectivo << e;
        p.lista << ItemPago{QStringLiteral("Efectivo"), e.Id};
        p.abono += e.Monto;
    }
    p.conEfectivo = true;
    const ResultadoPagoProveedor r = PostearPagoProveedor(p);
    EXPECT_EQ(abonos(r.idMov), (QStringList{QStringLiteral("1 600.00 0.00 1 1"), QStringLiteral("2 400.00 300.00 1 1")}));
    EXPECT_EQ(saldoCuenta(1), D("0"));
    EXPECT_EQ(saldoCuenta(2), D("300"));
    EXPECT_EQ(ops::balanceCaja(2), D("500"));
    QStringList saldos;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.Saldo FROM DetalleMovCaja d JOIN MovCaja m ON m.IdMovCaja = d.IdMovCaja "
                                             "WHERE m.IdMov = ? ORDER BY d.IdMovCaja"),
                              {r.idMov});
    while (q.next()) saldos << Dinero::desdeVariant(q.value(0)).aTexto();
    EXPECT_EQ(saldos, (QStringList{QStringLiteral("1200.00"), QStringLiteral("500.00")}));
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM MovCaja WHERE IdMov = ?"), {r.idMov}), 2);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Tablas FROM Movimientos WHERE IdMov = ?"), {r.idMov}).toString(), QStringLiteral("6,9"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}).toString(),
              QStringLiteral("Pago de 1000 al proveedor Ferretería Sur, Factura No.101, Factura No.102"));
    EXPECT_TRUE(r.cheques.isEmpty());
}

// What is in collection is never paid twice: neither the cash nor the discount reaches it.
TEST_P(PagoProveedorPrueba, LoEnCobroNoSeVuelveAPagar)
{
    struct Caso {
        const char* nombre;
        const char* efectivo;
        const char* descuento;
        QStringList filas;
    } casos[] = {
        {"efectivo", "400", "0", {QStringLiteral("1 300.00 200.00 1 1"), QStringLiteral("2 100.00 100.00 1 1")}},
        {"descuento", "0", "400", {QStringLiteral("1 300.00 200.00 3 1"), QStringLiteral("2 100.00 100.00 3 1")}},
    };
    int base = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CuentaPagar a = cuenta(base + 1, "500");
        CuentaPagar b = cuenta(base + 2, "200");
        const int mov = ops::movimiento(QStringLiteral("Cheque anterior"));
        ops::abono(QStringLiteral("AbonosP"), mov, a.idCuenta, D("200"), D("300"), 4, 99);
        a.enCobro = D("200");
        PagoProveedor p = pago({a, b});
        if (D(c.efectivo) > Dinero()) efectivo(p, c.efectivo);
        p.descuento = D(c.descuento);
        const ResultadoPagoProveedor r = PostearPagoProveedor(p);
        QStringList esperadas;
        for (const QString& f : c.filas) {
            QStringList partes = f.split(QLatin1Char(' '));
            partes[0] = QString::number(partes[0].toInt() + base);
            esperadas << partes.join(QLatin1Char(' '));
        }
        EXPECT_EQ(abonos(r.idMov), esperadas);
        EXPECT_EQ(saldoCuenta(a.idCuenta), D("200"));
        EXPECT_EQ(saldoCuenta(b.idCuenta), D("100"));
        base += 10;
    }
}

// A discount of 100 over 60 and 200: one row each, document 1 and number 0 whatever the screen
// shows, the payables lowered at once.
TEST_P(PagoProveedorPrueba, DescuentoRepartido)
{
    PagoProveedor p = pago({cuenta(1, "60"), cuenta(2, "200")});
    p.idDocRg = 4;
    p.nDoc = 77;
    p.descuento = D("100");
    const ResultadoPagoProveedor r = PostearPagoProveedor(p);
    EXPECT_EQ(abonos(r.idMov), (QStringList{QStringLiteral("1 60.00 0.00 3 1"), QStringLiteral("2 40.00 160.00 3 1")}));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AbonosP WHERE IdMov = ? AND IdDocRg = 1 AND NDoc = 0"), {r.idMov}), 2);
    EXPECT_EQ(saldoCuenta(2), D("160"));
}

// A cheque stays in collection: bank movement 3 with its line at the unchanged balance, the
// document open, payments 4 under its key and the payables untouched. Cash after it reaches
// what the cheque left, as one payment that is paid at once, and the log row names only those.
TEST_P(PagoProveedorPrueba, ChequeYLuegoEfectivo)
{
    PagoProveedor p = pago({cuenta(1, "300"), cuenta(2, "200")});
    cheque(p, "250", kBancoA, 0, 881);
    efectivo(p, "100");
    const ResultadoPagoProveedor r = PostearPagoProveedor(p);
    const int doc = entero(QStringLiteral("SELECT IdDocPago FROM DocPago WHERE NDoc = 881"));
    ASSERT_GT(doc, 1);
    EXPECT_EQ(abonos(r.idMov), (QStringList{QStringLiteral("1 250.00 50.00 4 %1").arg(doc), QStringLiteral("1 50.00 0.00 1 1"),
                                            QStringLiteral("2 50.00 150.00 1 1")}));
    EXPECT_EQ(saldoCuenta(1), D("250"));
    EXPECT_EQ(saldoCuenta(2), D("150"));
    EXPECT_EQ(ops::balanceCuenta(kBancoA), D("2000"));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT m.TipoM, m.NDoc, m.IdPago, d.Monto, d.Saldo, d.EstadoDoc, x.Estado, x.Info FROM MovCuentas m "
                                             "JOIN DetalleMovCuenta d ON d.IdMovCuenta = m.IdMovCuenta JOIN DocPago x ON x.IdDocPago = d.IdDocPago "
                                             "WHERE m.IdMov = ?"),
                              {r.idMov});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(Dinero::desdeVariant(q.value(3)), D("250"));
    EXPECT_EQ(Dinero::desdeVariant(q.value(4)), D("2000"));
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("Ferretería Sur"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}).toString(),
              QStringLiteral("Pago de 350 al proveedor Ferretería Sur, Factura No.101, Factura No.102"));
    ASSERT_EQ(r.cheques.size(), 1);
    EXPECT_EQ(r.cheques[0].value(2).toLongLong(), 881);
}

// A dollar cheque: a payable it closes takes the dollars it shows (500 at 7.5 shows 66.67), the
// rest going on in dollars to the next at that one's rate.
TEST_P(PagoProveedorPrueba, ChequeEnDolares)
{
    PagoProveedor p = pago({cuenta(1, "500", 7.5), cuenta(2, "1000", 8)});
    cheque(p, "100", kBancoA, 1);
    const ResultadoPagoProveedor r = PostearPagoProveedor(p);
    const int doc = entero(QStringLiteral("SELECT MAX(IdDocPago) FROM DocPago"));
    EXPECT_EQ(abonos(r.idMov), (QStringList{QStringLiteral("1 500.00 0.00 4 %1").arg(doc), QStringLiteral("2 266.64 733.36 4 %1").arg(doc)}));
    PagoProveedor una = pago({cuenta(3, "800", 7.5)});
    cheque(una, "100", kBancoA, 1);
    EXPECT_EQ(abonos(PostearPagoProveedor(una).idMov).value(0).section(QLatin1Char(' '), 0, 2), QStringLiteral("3 750.00 50.00"));
}

// A dollar cheque of the sum of the dollars the payables show closes every one of them; a cent
// less leaves the last its real remainder. The screen's local value is what the posting applies.
TEST_P(PagoProveedorPrueba, ChequeEnDolaresDeLosSaldosMostrados)
{
    const struct {
        const char* nombre;
        const char* saldo;
        const char* cheque;
        QStringList aplicado; ///< "payable abono saldo" of each payment row
    } casos[] = {
        {"12.83 y 12.83", "100.04", "25.66", {"1 100.04 0.00", "2 100.04 0.00"}},
        {"un centavo menos", "100.04", "25.65", {"1 100.04 0.00", "2 100.00 0.04"}},
        {"12.82 y 12.82", "100.00", "25.64", {"1 100.00 0.00", "2 100.00 0.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"AbonosP", "CuentasP"}) EjecutarSql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        PagoProveedor p = pago({cuenta(1, c.saldo, 7.8), cuenta(2, c.saldo, 7.8)});
        cheque(p, c.cheque, kBancoA, 1);
        const ValorAbono valor = ValorLocal(p);
        EXPECT_FALSE(valor.sobraDolares);
        QStringList filas;
        Dinero suma;
        for (const QString& a : abonos(PostearPagoProveedor(p).idMov)) {
            filas << a.section(QLatin1Char(' '), 0, 2);
            suma += Dinero::desdeTexto(a.section(QLatin1Char(' '), 1, 1));
        }
        EXPECT_EQ(filas, c.aplicado);
        EXPECT_EQ(valor.local, suma);
    }
}

// What the payables cannot take is refused whole: an amount that is not the lines' sum, a dollar
// cheque worth more at the payable's rate than its balance, cash beyond what is marked.
TEST_P(PagoProveedorPrueba, PagoQueNoCabeSeRechaza)
{
    struct Caso {
        const char* nombre;
        std::function<void(PagoProveedor&)> preparar;
        QString mensaje;
    };
    const std::vector<Caso> casos{
        {"abono escrito mayor", [this](PagoProveedor& p) { efectivo(p, "100"), p.abono = D("600"); }, kAbonoDistinto},
        {"abono escrito negativo", [this](PagoProveedor& p) { efectivo(p, "100"), p.abono = D("-100"); }, kAbonoDistinto},
        {"cheque en dolares", [this](PagoProveedor& p) { cheque(p, "200", kBancoA, 1); }, kAbonoMayorAlTotal},
        {"efectivo de mas", [this](PagoProveedor& p) { efectivo(p, "750.01"); }, kAbonoMayorAlTotal},
        {"efectivo de la caja de un rutero", [this](PagoProveedor& p) { efectivo(p, "100"), p.efectivo.last().IdCaja = -2; }, kCajaRutero},
    };
    int id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PagoProveedor p = pago({cuenta(++id, "750", 7.5)});
        c.preparar(p);
        const QList<int> antes = huella();
        try {
            PostearPagoProveedor(p);
            ADD_FAILURE() << "posted";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, c.mensaje);
        }
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(saldoCuenta(id), D("750"));
        EXPECT_EQ(ops::balanceCaja(kCaja), D("1000"));
    }
}

// The payment's document: an automatic one takes its next number in the posting, past one
// already stored; a manual one keeps the number typed and refuses one another payment holds.
TEST_P(PagoProveedorPrueba, NumeroDelDocumento)
{
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES "
                               "(20, 7, 'Comprobante', 1, 1), (21, 1, 'Recibo', 1, 0)"));
    auto pagar = [this](int idCuenta, int idDocRg, qint64 nDoc) {
        PagoProveedor p = pago({cuenta(idCuenta, "100")});
        efectivo(p, "10");
        p.idDocRg = idDocRg;
        p.nDoc = nDoc;
        return PostearPagoProveedor(p);
    };
    auto numero = [](int idMov) {
        return ValorSql(QStringLiteral("SELECT IdDocRg || '/' || NDoc FROM AbonosP WHERE IdMov = ?"), {idMov}).toString();
    };
    EjecutarSql(QStringLiteral("INSERT INTO AbonosP (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                               "VALUES (0, 0, 20, 8, ?, 1, 0, 0, 1)"),
                {QDate(2026, 1, 1)});
    EXPECT_EQ(numero(pagar(1, 20, 0).idMov), QStringLiteral("20/7"));
    const ResultadoPagoProveedor r = pagar(2, 20, 3);
    EXPECT_EQ(r.nDoc, 9);
    EXPECT_EQ(numero(r.idMov), QStringLiteral("20/9"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 20")), 10);

    const int primero = pagar(3, 21, 12).idMov;
    EXPECT_EQ(numero(primero), QStringLiteral("21/12"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 21")), 1);
    const QList<int> antes = huella();
    try {
        pagar(4, 21, 12);
        ADD_FAILURE() << "posted";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El número de Recibo\r ya existe\rLo tiene %1.").arg(posteo::DescripcionMovimiento(primero)));
    }
    EXPECT_EQ(huella(), antes);
}

// Two stations pay under one automatic document: the other takes number 7 and commits while
// this payment waits for the counter; this one gets 8, never the same number.
TEST_P(PagoProveedorPrueba, DosEstacionesNumeranUnAbono)
{
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (20, 7, 'Comprobante', 1, 1)"));
    PagoProveedor p = pago({cuenta(1, "100")});
    efectivo(p, "10");
    p.idDocRg = 20;
    ResultadoPagoProveedor r;
    const std::string falla = prueba::GanaOtraEstacion(
        datos_,
        {QStringLiteral("UPDATE DocumentosRg SET NDoc = 8 WHERE IdDocRg = 20"),
         QStringLiteral("INSERT INTO AbonosP (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                        "VALUES (0, 0, 20, 7, '2026-03-01', 1, 0, 1, 1)")},
        [&] { r = PostearPagoProveedor(p); });
    EXPECT_EQ(falla, "");
    EXPECT_EQ(r.nDoc, 8);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AbonosP WHERE IdDocRg = 20 AND NDoc = 8")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 20")), 9);
}

// The log row's kinds follow the lines entered since the screen was cleared.
TEST_P(PagoProveedorPrueba, TextoDeTablas)
{
    const struct {
        bool cheques, efectivo;
        const char* texto;
    } casos[] = {{false, false, "6"}, {true, true, "6,12,9"}, {true, false, "6,12"}};
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        PagoProveedor p = pago({cuenta(++id, "50")});
        p.descuento = D("10");
        p.conCheques = c.cheques;
        p.conEfectivo = c.efectivo;
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT Tablas FROM Movimientos WHERE IdMov = ?"), {PostearPagoProveedor(p).idMov}).toString(),
                  QString::fromLatin1(c.texto));
    }
}

// A note spent whole becomes spent, and only that note: a fully applied note that was annulled
// stays annulled. A note another station spent meanwhile refuses the payment, keeping nothing.
TEST_P(PagoProveedorPrueba, NotasDeCredito)
{
    const int nota = notas::GuardarNotaCredito(0, {1, 1, 31, D("80"), QStringLiteral("Devolución"), QString()});
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES (50, 0, 1, 32, 10, 10, 0, 1)"));
    PagoProveedor p = pago({cuenta(1, "300")});
    p.notas << NotaCredito{++ultimoId, nota, 31, D("80")};
    p.lista << ItemPago{QStringLiteral("Nota"), ultimoId};
    p.abono = D("80");
    const ResultadoPagoProveedor r = PostearPagoProveedor(p);
    EXPECT_EQ(abonos(r.idMov), QStringList{QStringLiteral("1 80.00 220.00 1 1")});
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = ?"), {nota}), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = 50")), 0);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Monto FROM MovNtCredito WHERE IdMov = ?"), {r.idMov}), D("80"));

    const QList<int> antes = huella();
    PagoProveedor otra = pago({cuenta(2, "300")});
    otra.notas << NotaCredito{++ultimoId, nota, 31, D("0.01")};
    otra.lista << ItemPago{QStringLiteral("Nota"), ultimoId};
    otra.abono = D("0.01");
    EXPECT_THROW(PostearPagoProveedor(otra), ErrorBaseDatos);
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(saldoCuenta(2), D("300"));
}

// Two stations pay one payable: the other commits first; this one finds the balance changed,
// keeps nothing and says so.
TEST_P(PagoProveedorPrueba, DosEstacionesPaganUnaCuenta)
{
    PagoProveedor p = pago({cuenta(1, "300")});
    efectivo(p, "100");
    const QList<int> antes = huella();
    bool posteado = true;
    const std::string falla =
        prueba::GanaOtraEstacion(datos_, {QStringLiteral("UPDATE CuentasP SET Saldo = ROUND(Saldo - 100, 4) WHERE IdCuenta = 1")}, [&] {
            try {
                PostearPagoProveedor(p);
            } catch (const ErrorBaseDatos& e) {
                posteado = false;
                EXPECT_EQ(e.descripcion, kCuentasCambiadas);
            }
        });
    EXPECT_EQ(falla, "");
    EXPECT_FALSE(posteado);
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(saldoCuenta(1), D("200"));
    EXPECT_EQ(ops::balanceCaja(kCaja), D("1000"));
}

class DocumentosProveedorPrueba : public PagoProveedorPrueba {
protected:
    /// A cheque of `monto` paying the payables in order; returns its document as the page lists it.
    DocumentoProveedor pagarConCheque(const char* monto, QVector<CuentaPagar> cuentas, int banco = kBancoA)
    {
        PagoProveedor p = pago(std::move(cuentas));
        cheque(p, monto, banco);
        PostearPagoProveedor(p);
        return {banco, entero(QStringLiteral("SELECT MAX(IdDocPago) FROM DocPago")), 3, D(monto)};
    }
};

// Settling a cheque of 500 that paid 300 and 200: the account falls to 1500 and its line says
// so; the payables fall and the payments are paid with the balance left. Annulling it instead
// moves no balance and annuls the payments. Cash paid on the same payable stays as it was.
TEST_P(DocumentosProveedorPrueba, CobrarOAnularUnCheque)
{
    for (const bool cobrar : {true, false}) {
        SCOPED_TRACE(cobrar ? "cobrar" : "anular");
        const int base = cobrar ? 0 : 10;
        ops::cuenta(kBancoA + 10 + base, QStringLiteral("Cuenta"), D("2000"));
        const int banco = kBancoA + 10 + base;
        PagoProveedor efectivoAntes = pago({cuenta(base + 1, "350")});
        efectivo(efectivoAntes, "50");
        PostearPagoProveedor(efectivoAntes);
        CuentaPagar a{base + 1, QStringLiteral("Factura"), 1, D("300"), Dinero(), 1, true};
        const DocumentoProveedor d = pagarConCheque("500", {a, cuenta(base + 2, "200")}, banco);
        const int idMov = cobrar ? CobrarDocumentosProveedor({d}, QDate(2026, 3, 9), QStringLiteral("Ferretería Sur"))
                                 : AnularDocumentosProveedor({d}, QDate(2026, 3, 9), QStringLiteral("Ferretería Sur"));
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT Tablas || ' ' || Descripcion FROM Movimientos WHERE IdMov = ?"), {idMov}).toString(),
                  cobrar ? QStringLiteral("10 Cancelación de pago a proveedor Ferretería Sur")
                         : QStringLiteral("10 Anulación de documentos a proveedor Ferretería Sur"));
        EXPECT_EQ(ops::balanceCuenta(banco), cobrar ? D("1500") : D("2000"));
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT m.TipoM, m.IdPago, d.Saldo, d.EstadoDoc FROM MovCuentas m JOIN DetalleMovCuenta d "
                                                 "ON d.IdMovCuenta = m.IdMovCuenta WHERE m.IdMov = ?"),
                                  {idMov});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), cobrar ? 2 : 3);
        EXPECT_EQ(q.value(1).toInt(), 3);
        EXPECT_EQ(Dinero::desdeVariant(q.value(2)), cobrar ? D("1500") : D("2000"));
        EXPECT_EQ(q.value(3).toInt(), cobrar ? 4 : 0);
        EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {d.idDocPago}), cobrar ? 4 : 0);
        EXPECT_EQ(saldoCuenta(base + 1), cobrar ? D("0") : D("300"));
        EXPECT_EQ(saldoCuenta(base + 2), cobrar ? D("0") : D("200"));
        QStringList filas;
        QSqlQuery a2 = EjecutarSql(QStringLiteral("SELECT IdCuenta, TipoM, Saldo FROM AbonosP WHERE IdCuenta IN (?, ?) ORDER BY IdAbono"),
                                   {base + 1, base + 2});
        while (a2.next())
            filas << QStringLiteral("%1 %2 %3").arg(a2.value(0).toInt() - base).arg(a2.value(1).toInt()).arg(Dinero::desdeVariant(a2.value(2)).aTexto());
        EXPECT_EQ(filas, cobrar ? (QStringList{QStringLiteral("1 1 300.00"), QStringLiteral("1 1 0.00"), QStringLiteral("2 1 0.00")})
                                : (QStringList{QStringLiteral("1 1 300.00"), QStringLiteral("1 0 0.00"), QStringLiteral("2 0 0.00")}));
    }
}

// Three cheques on two accounts: one log row, a bank movement per account, a line per cheque.
TEST_P(DocumentosProveedorPrueba, TresChequesDosCuentas)
{
    const DocumentoProveedor a = pagarConCheque("10", {cuenta(1, "10")});
    const DocumentoProveedor b = pagarConCheque("20", {cuenta(2, "20")}, kBancoB);
    const DocumentoProveedor c = pagarConCheque("30", {cuenta(3, "30")});
    const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    const int idMov = CobrarDocumentosProveedor({a, b, c}, QDate(2026, 3, 9), QStringLiteral("Ferretería Sur"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos + 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovCuentas WHERE IdMov = ?"), {idMov}), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleMovCuenta d JOIN MovCuentas m ON m.IdMovCuenta = d.IdMovCuenta WHERE m.IdMov = ?"),
                     {idMov}),
              3);
    EXPECT_EQ(ops::balanceCuenta(kBancoA), D("1960"));
    EXPECT_EQ(ops::balanceCuenta(kBancoB), D("480"));
}

// Two stations settle one cheque: the other annuls it first; this settlement keeps nothing.
TEST_P(DocumentosProveedorPrueba, DosEstacionesCobranUnCheque)
{
    const DocumentoProveedor d = pagarConCheque("100", {cuenta(1, "100")});
    const QList<int> antes = huella();
    const std::string falla = prueba::GanaOtraEstacion(
        datos_, {QStringLiteral("UPDATE DocPago SET Estado = 0 WHERE IdDocPago = %1 AND Estado = 1").arg(d.idDocPago)},
        [&] { EXPECT_THROW(CobrarDocumentosProveedor({d}, QDate(2026, 3, 9), QStringLiteral("Ferretería Sur")), ErrorBaseDatos); });
    EXPECT_EQ(falla, "");
    EXPECT_EQ(huella(), antes);
    EXPECT_EQ(saldoCuenta(1), D("100"));
    EXPECT_EQ(ops::balanceCuenta(kBancoA), D("2000"));
}

// Cash out of a register and a cheque drawn on an account, as a supplier payment or a purchase
// writes them, take only an amount a money box could hold: below zero, nothing or past 13 whole
// digits is refused with the reason and nothing is kept (before, a cash-out of -10 raised the
// register by 10 under a line of -10). The register and the account move only with their lines.
TEST_P(PagoProveedorPrueba, UnEgresoRevisaSuMonto)
{
    for (const prueba::MontoRechazado& c : prueba::MontosRechazados(QStringLiteral("Monto"))) {
        SCOPED_TRACE(c.monto.aTexto(2).toStdString());
        Efectivo e;
        e.IdCaja = kCaja;
        e.Fecha = QDate(2026, 3, 1);
        e.IdDocRg = 1;
        e.Monto = c.monto;
        e.Descrip = QStringLiteral("Pago");
        Cheque ch;
        ch.IdCuenta = kBancoA;
        ch.Fecha = QDate(2026, 3, 1);
        ch.Ndoc = 77;
        ch.Paguesea = QStringLiteral("Ferretería Sur");
        ch.Monto = c.monto;
        const std::function<void(int)> escritores[] = {[&](int idMov) { EgresarEfectivo(idMov, e); },
                                                       [&](int idMov) { EmitirCheque(idMov, ch); }};
        for (const auto& escribir : escritores) {
            const prueba::Cuadre caja = prueba::LeerCuadreCaja(kCaja), cuenta = prueba::LeerCuadreCuenta(kBancoA);
            const QList<int> antes = huella();
            try {
                Transaccion t;
                escribir(posteo::RegistrarMovimiento(QStringLiteral("6"), QStringLiteral("Abono a Proveedor Ferretería Sur")));
                t.confirmar();
                ADD_FAILURE() << "guardado";
            } catch (const ErrorBaseDatos& ex) {
                EXPECT_EQ(ex.descripcion, c.mensaje);
            }
            EXPECT_EQ(huella(), antes);
            EXPECT_TRUE(prueba::CajaCuadra(caja, kCaja));
            EXPECT_TRUE(prueba::CuentaCuadra(cuenta, kBancoA));
        }
    }
}

ZELBO_INSTANCIAR_BD(PagoProveedorPrueba);
ZELBO_INSTANCIAR_BD(DocumentosProveedorPrueba);

} // namespace
