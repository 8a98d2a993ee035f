// Posting a 20-line outgoing movement spread over lots, against writing the same rows with
// plain prepared inserts and updates. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "InformeRelacion.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "schema/Esquema.h"
#include "posting/PosteoExistencias.h"

#include <QCoreApplication>
#include <QDate>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zelbo;
using bench::Base;

namespace {

// Counts both products and lines: each product from 1 to kLineas gets one outgoing line per
// movement.
constexpr int kLineas = 20;

/// A fresh database with one warehouse and 20 products, each in an early lot holding 1 unit
/// and a later lot holding plenty, so that taking 2 units always spreads over both lots.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    // Sets the global user before any posting; BM_Plano writes the same user 1 in its log row.
    sgIdUsuario = 1;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'A', '2024-01-01')"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (3, 'B', '2025-01-01')"));
    for (int p = 1; p <= kLineas; ++p) {
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (?, 1, ?, ?, 1, 1, 1)"),
                    {p, QString::number(p), QStringLiteral("Producto %1").arg(p)});
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) "
                                   "VALUES (1, ?, 2, 1, '')"), {p});
        // reponer does not refill this lot. It loses one unit per product in each iteration, so
        // the billion units keep it from running out however many iterations the library chooses.
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) "
                                   "VALUES (1, ?, 3, 1000000000, '')"), {p});
    }
    return true;
}

void cerrar(Base& b)
{
    bench::cerrarBase(b);
}

/// The early lot gets its unit back, outside the timed part.
void reponer(benchmark::State& state)
{
    state.PauseTiming();
    // One statement resets the early lot of all 20 products. Each iteration takes that lot from 1
    // to 0; without the reset BM_Plano would drive it to -1, and BM_Posteo would no longer find a
    // unit there to split the line over. It runs before the iteration opens its posting or
    // transaction, so it is not part of either.
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 1 WHERE IdLote = 2"));
    state.ResumeTiming();
}

// Times the real posting path. The calls depend on each other: the movement's id goes into the
// header, the header's id goes into every line, and Confirmar closes the set once all 20 lines are
// in. Opening and filling the database happens before the loop and is not timed.
void BM_Posteo(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) {
        reponer(state);
        existencias::PosteoExistencias p;
        const int idMov = p.AbrirMovimiento(QStringLiteral("2,4"), QStringLiteral("Venta"));
        const int mpv = p.AbrirEncabezado(idMov, 1, 2, 1, 1, QDate::currentDate(), QStringLiteral("Venta"));
        for (int producto = 1; producto <= kLineas; ++producto) {
            existencias::LineaEgreso l;
            l.idMovPV = mpv;
            l.idProducto = producto;
            // One more than the early lot holds, so the line needs 1 unit from lot 2 and 1 from
            // lot 3. That is the split BM_Plano writes out by hand.
            l.cantidad = 2;
            p.EgresarRepartido(l);
        }
        p.Confirmar();
    }
    cerrar(b);
}

/// The same rows (one log row, one header, two lines with their splits per product) written
/// with keys known in advance and no reads.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // abrir adds no movements, so the keys can start from zero and be raised before use. They live
    // outside the loop because the rows stay between iterations: the first uses detail keys 1 to
    // 40, the second 41 to 80.
    int idMov = 0, idMovPV = 0, idDet = 0;
    for (auto _ : state) {
        reponer(state);
        Transaccion t;
        QSqlQuery& mov = SentenciaPreparada(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, "
                                                           "Descripcion) VALUES (?, 0, 1, ?, '10:00', '2,4', 'Venta')"));
        mov.addBindValue(++idMov);
        mov.addBindValue(QDate::currentDate());
        mov.exec();
        // There is no column list, so the nine values follow the column order of the table; a
        // change to the MovPVenta schema has to be matched here.
        QSqlQuery& cab = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVenta VALUES (?, ?, 1, 1, 1, ?, 'Venta', 2, 1)"));
        cab.addBindValue(++idMovPV);
        cab.addBindValue(idMov);
        cab.addBindValue(QDate::currentDate());
        cab.exec();
        for (int producto = 1; producto <= kLineas; ++producto) {
            // Lots 2 and 3 are the two that abrir creates. Taking 1 from each makes 40 passes per
            // movement for the 20 products.
            for (int lote = 2; lote <= 3; ++lote) {
                // The stock rows were inserted without IdDerivadoDet, so they hold the column's
                // default, and this condition finds them when that default is 0.
                QSqlQuery& upd = SentenciaPreparada(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia - 1 "
                                                                   "WHERE IdPVenta = 1 AND IdProducto = ? AND IdLote = ? "
                                                                   "AND IdDerivadoDet = 0"));
                upd.addBindValue(producto);
                upd.addBindValue(lote);
                upd.exec();
                QSqlQuery& lin = SentenciaPreparada(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, "
                                                                   "Cantidad, Saldo, IdDerivadoDet) VALUES (?, ?, ?, 1, 0, 0)"));
                // The key is raised here and used again unchanged for the split, which ties the
                // split to the line just written. The line has to come first for that reason.
                lin.addBindValue(++idDet);
                lin.addBindValue(idMovPV);
                lin.addBindValue(producto);
                lin.exec();
                QSqlQuery& spl = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, ?, 1)"));
                spl.addBindValue(idDet);
                spl.addBindValue(lote);
                spl.exec();
            }
        }
        // One commit covers the whole movement: a log row, a header and 3 statements for each of
        // the 40 passes, 122 statements in all.
        t.confirmar();
    }
    cerrar(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        // An unset variable and an empty one count the same, so the PostgreSQL pair is not
        // registered at all in either case and the report has no failed entries for it.
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        // The engine's name ends the benchmark's name, and motor is handed to the function after
        // the state. The report's patterns below carry the same prefixes with %1 in that place, so
        // a renamed benchmark must be renamed there too.
        benchmark::RegisterBenchmark((std::string("BM_Posteo/") + nombre).c_str(), BM_Posteo, motor)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRelacion informe(QStringLiteral("BM_Posteo/%1"), QStringLiteral("BM_Plano/%1"),
                                   QStringLiteral("posting / plain writes"));
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
