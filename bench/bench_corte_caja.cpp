// The closing of a busy day: 2,500 sales with 10,000 payment lines (cash, cheques, card
// vouchers, credit notes) and 250 bank-deposit sales, over 30 earlier such days. Loading the
// figures and posting the closing (documents to a bank account, cash out, a shortage) against
// the set-based SQL of the same sums and rows (target ≤ 3×, and ≤ 1 s). SQLite always;
// PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "accounts/FigurasCorte.h"
#include "core/Conexion.h"
#include "posting/PosteoCorteCaja.h"
#include "posting/PosteoMovCaja.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <memory>

using namespace zelbo;
using bench::Base;

namespace {

// The money literals further down are worked out from this count and must change with it: cash
// 2500 × 60 = 150000, documents 2500 × (25 + 10) = 87500, and the register's balance of 237500 is
// their sum.
constexpr int kVentas = 2500;
// With 31 days the last sale key is 30 × 2501 + 2500 = 77530, well below the 900000 that BM_Plano
// takes for its own rows.
constexpr int kDias = 31;
constexpr int kVueltas = 5; // in the names the ratio looks for

/// Day d (0 = the oldest, kDias − 1 = today) as set-based inserts; earlier days ended with the
/// register's closing, their documents gone. Each day's keys follow the day before's closing.
void dia(int d)
{
    const QDate fecha = QDate::currentDate().addDays(d - (kDias - 1));
    // Each day reserves one key more than its sales, for the closing. Day 0 has sales 1 to 2500
    // and closing 2501, so day 1 starts at 2502.
    const int base = d * (kVentas + 1);
    // Today's documents stay in state 1, which the plain query filters on; the 6 of earlier days
    // keeps theirs out of the figures.
    const int estado = d == kDias - 1 ? 1 : 6;
    const QString n = bench::numeros(kVentas);
    EjecutarSql(n + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "SELECT ? + i, 0, 1, ?, '10:00', '2', 'Venta' FROM n"),
                {base, fecha});
    EjecutarSql(n + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                   "SELECT ? + i, ? + i, 1, 1, 1, CAST(? + i AS VARCHAR(20)), ?, 100, 0, 1 FROM n"),
                {base, base, base, fecha});
    EjecutarSql(n + QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "SELECT ? + i, ? + i, 1, 1, ? + i, ?, 'Venta', 1, 1 FROM n"),
                {base, base, base, fecha});
    // Two documents per sale, told apart by j: sale key 1 gets ids 12 and 13, key 2 gets 14 and
    // 15, so no two sales share one. The payment lines below repeat this formula and must match
    // it.
    EjecutarSql(n + QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) "
                                   "SELECT 2 * (? + i) + 10 + j, 3, ? + i, ?, '', ? FROM n CROSS JOIN (SELECT 0 AS j UNION ALL SELECT 1) k"),
                {base, base, fecha, estado});
    // The four lines add up to the sale's 100. The middle two point to the documents made above,
    // the others carry document 0.
    for (const char* linea : {"0, 1, 60", "2 * (? + i) + 10, 3, 25", "2 * (? + i) + 11, 8, 10", "0, 6, 5"}) {
        const QString l = QLatin1String(linea);
        QVariantList v{base};
        // Only the fragments that compute a document id hold a second placeholder, so the base is
        // bound again just for them.
        if (l.contains(QLatin1Char('?'))) v << base;
        EjecutarSql(n + QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                       "SELECT ? + i, ") + l + QStringLiteral(", 0, 1 FROM n"),
                    v);
    }
    // One sale in ten is paid by a bank deposit.
    const QString m = bench::numeros(kVentas / 10);
    // The ten-million offset keeps these ids clear of the sale documents, whose highest is 2 ×
    // 77530 + 11 = 155071. They are in state 1 but get no register line, so they must not appear
    // among the register's documents.
    EjecutarSql(m + QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) "
                                   "SELECT 10000000 + ? + i, 3, i, ?, '', 1 FROM n"),
                {base, fecha});
    // Movement base + 10 × i ties the deposit to an existing sale: i = 1 is the day's tenth sale,
    // i = 250 its last.
    EjecutarSql(m + QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                                   "SELECT ? + i, ? + 10 * i, 1, 5, i, ?, 'Venta', 1, 1 FROM n"),
                {base, base, fecha});
    EjecutarSql(m + QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                   "SELECT ? + i, 10000000 + ? + i, 5, 100, 0, 1 FROM n"),
                {base, base});
    if (d == kDias - 1) return;
    const int cierre = base + kVentas + 1;
    EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                               "VALUES (?, 0, 1, ?, '20:00', '10', 'Liquidación de Caja: Caja 1')"),
                {cierre, fecha});
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (?, ?, 1, 1, 0, ?, 'Liquidación de Caja: Caja 1 ', 2, 1)"),
                {cierre, cierre, fecha});
    // Takes out exactly the cash that the day's sales brought in, 2500 × 60.
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                               "VALUES (?, 0, 1, 150000, 0, 1)"),
                {cierre});
}

// abierta turns true only once the database is open and filled. The benchmarks and the cleanup in
// main test it before they touch the data.
struct Dia {
    Base b;
    bool abierta = false;
};

std::unique_ptr<Dia> gSqlite, gPg;

/// One database per engine, built once and shared by both benchmarks of that engine.
Dia& preparar(Motor motor)
{
    std::unique_ptr<Dia>& d = motor == Motor::SQLite ? gSqlite : gPg;
    if (d) {
        // EjecutarSql and ValorSql take no connection argument, so the current connection has to
        // be pointed back at this engine's database first.
        AbrirConexion(d->b.datos);
        return *d;
    }
    d = std::make_unique<Dia>();
    if (!bench::abrirBase(motor, d->b)) return *d;
    bench::sesionBase(d->b);
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (3, 'Banco', 1)"));
    // The inserts in dia leave the balance alone, so it is given here as 2500 × (60 + 25 + 10).
    // The payment line of 5 is not counted in it.
    EjecutarSql(QStringLiteral("INSERT INTO Cajas VALUES (1, 1, 'Caja 1', 237500, 1, NULL, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Descripcion, Balance, Estado, Moneda) "
                               "VALUES (1, 3, '100', 'Banco', '----', 0, 1, 0)"));
    {
        Transaccion t;
        for (int i = 0; i < kDias; ++i) dia(i);
        t.confirmar();
    }
    // A server's autovacuum has long analysed a month of data by the evening's closing.
    if (motor == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE"));
    d->abierta = true;
    return *d;
}

caja::CorteCaja corte(const caja::FigurasCorte& f)
{
    caja::CorteCaja c;
    c.idCaja = 1;
    c.caja = QStringLiteral("Caja 1");
    c.balance = f.balance;
    c.efectivoEsperado = f.efectivo;
    // Counting 1000 less than expected, 149000 against 150000, produces the shortage flagged
    // below.
    c.efectivo = f.efectivo - Dinero(1000);
    for (const caja::DocumentoCorte& d : f.documentos) {
        // Every loaded document goes into the closing, and the amounts add up to 87500.
        c.seleccionados << d.idDocPago;
        c.documentos += d.monto;
    }
    c.destino = caja::DestinoCorte::Cuentas;
    c.idDestino = 1;
    c.nDeposito = 77;
    c.faltante = true;
    c.ultimoCorte = f.ultimoCorteCaja;
    return c;
}

void BM_Corte(benchmark::State& state, Motor motor)
{
    Dia& d = preparar(motor);
    if (!d.abierta) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) {
        // The closing joins this transaction and is rolled back with it, as the plain statements
        // are, so that every iteration closes the same day.
        Transaccion vuelta;
        const caja::FigurasCorte f = caja::CargarCorte(1, QDate::currentDate());
        // Two documents per sale, 5000 in all. Documents of earlier days or of the bank deposits
        // slipping in would change the count.
        if (f.documentos.size() != 2 * kVentas) state.SkipWithError("figures");
        caja::GuardarCorte(corte(f));
    }
}

/// The same sums and rows as plain set-based statements, rolled back afterwards.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Dia& d = preparar(motor);
    if (!d.abierta) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const QDate hoy = QDate::currentDate();
    // The text ends in AND because the shared condition is appended to it. Three statements below
    // put their own SELECT list in front.
    const QString enCaja = QStringLiteral(
        "FROM MovDocPago JOIN DocPago ON DocPago.IdDocPago = MovDocPago.IdDocPago "
        "JOIN DetalleMovCaja ON DetalleMovCaja.IdDetMovCaja = MovDocPago.IdDetMov "
        "WHERE MovDocPago.Origen = 1 AND MovDocPago.IdOrigen = 1 AND DocPago.Estado = 1 AND ") + caja::kUltimoLugarDocumento;
    for (auto _ : state) {
        Transaccion t;
        ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1"));
        ValorSql(QStringLiteral("SELECT SUM(DetalleMovCaja.Monto) ") + enCaja);
        ValorSql(QStringLiteral("SELECT SUM(Ingreso) FROM VWDMovCuenta JOIN Ventas ON Ventas.IdMov = VWDMovCuenta.IdMov "
                                "WHERE VWDMovCuenta.Fecha = ?"),
                 {hoy});
        for (const char* sql : {"SELECT * FROM VWKardexCaja WHERE Fecha = ? AND IdCaja = 1"}) {
            // The rows are read to the end so that the cost of fetching them is part of the
            // measurement.
            QSqlQuery q = EjecutarSql(QLatin1String(sql), {hoy});
            while (q.next()) {}
        }
        QSqlQuery docs = EjecutarSql(QStringLiteral("SELECT DocPago.IdDocPago, DetalleMovCaja.Monto ") + enCaja);
        while (docs.next()) {}
        // 236500 is the 149000 of counted cash plus 87500 in documents. The 1000 that stays behind
        // is the shortage.
        EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance - 236500, 4) WHERE IdCaja = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "VALUES (900000, 0, 1, ?, '10:00', '10', 'Corte')"),
                    {hoy});
        EjecutarSql(QStringLiteral("INSERT INTO MovCaja VALUES (900000, 900000, 1, 1, 0, ?, 'Corte', 2, 1)"), {hoy});
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                   "VALUES (900000, 0, 1, 149000, 0, 1)"));
        // The running balance starts from 237500 − 149000 = 88500. The first document, of 25,
        // leaves 88475, the next, of 10, leaves 88465, and the last leaves 1000, the same as the
        // register's balance after the update above.
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                   "SELECT 900000, DocPago.IdDocPago, DetalleMovCaja.IdPago, DetalleMovCaja.Monto, "
                                   "ROUND(88500 - SUM(DetalleMovCaja.Monto) OVER (ORDER BY DocPago.IdDocPago), 4), 5 ")
                    + enCaja);
        // The documents are already in state 1, so no value changes, but the 5000 rows are still
        // written.
        EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 1 WHERE IdDocPago IN "
                                   "(SELECT IdDocPago FROM DetalleMovCaja WHERE IdMovCaja = 900000 AND IdDocPago <> 0)"));
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = ROUND(Balance + 149000, 4) WHERE IdCuenta = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO MovCuentas VALUES (900000, 900000, 1, 4, 77, ?, 'Corte', 1, 1)"), {hoy});
        // Copies the closing's cash and document lines to the account; their running total ends at
        // 149000 + 87500 = 236500.
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                   "SELECT 900000, IdDocPago, IdPago, Monto, ROUND(SUM(Monto) OVER (ORDER BY IdDetMovCaja), 4), 1 "
                                   "FROM DetalleMovCaja WHERE IdMovCaja = 900000"));
        // Undoing the round frees key 900000 and leaves the day open for the next one.
        t.deshacer();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        // The plain benchmark is registered first, so its call to preparar builds the database,
        // before its timed loop begins.
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kVueltas);
        benchmark::RegisterBenchmark((std::string("BM_Corte/") + nombre).c_str(), BM_Corte, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kVueltas);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Corte/%1/iterations:5", "BM_Plano/%1/iterations:5", "closing / plain SQL");
    informe.limite("BM_Corte/%1", 1000, "closing of a 2,500-sale day, ms");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    // Each database needs its own connection back before it is closed, since the current one
    // belongs to whichever engine ran last.
    for (std::unique_ptr<Dia>* d : {&gSqlite, &gPg})
        if (*d && (*d)->abierta) {
            AbrirConexion((*d)->b.datos);
            bench::cerrarBase((*d)->b);
        }
    // Released while the application object still exists; left to static destruction, they would
    // go after main has returned.
    gSqlite.reset();
    gPg.reset();
    return 0;
}
