// Posting a 50-line transfer (25 products, each in two lots, serials off) in a shop of 10,000
// products with history, against writing the
// same rows at both points with plain prepared inserts and updates. SQLite always; PostgreSQL
// too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "stock/Traspasos.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace zelbo;
using bench::Base;

namespace {

// Both cases loop over this count and over lots 2 and 3, so they stay comparable when it changes.
constexpr int kProductos = 25; // two lots each: 50 lines

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    sgIdUsuario = 1;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    // The history is built after point 1 is inserted and before point 2 is, so Sala plays no part
    // in it and gets its transferred stock from the benchmark itself.
    bench::historiaTienda(motor);
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (2, 'Sala', 2, 1)"));
    // Document 30 is the one both cases use: BM_Traspaso passes it as idDocRg, and BM_Plano writes
    // it in its headers and advances its counter.
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Traspaso', 4, 0)"));
    return true;
}

/// The early lot gets its unit back, outside the timed part.
void reponer(benchmark::State& state)
{
    state.PauseTiming();
    // The last condition leaves rows that already hold 1 alone. Only the lots that the previous
    // iteration lowered are written, instead of the early lot of every product in the shop. Lot 3
    // is not refilled.
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 1 WHERE IdPVenta = 1 AND IdLote = 2 AND Existencia <> 1"));
    state.ResumeTiming();
}

// Builds the transfer as grid text, the form in which DatosTraspaso takes it. For each product it
// adds a row for lot 2 and then one for lot 3, giving 50 rows.
QVector<LineaGrid> lineas()
{
    using namespace traspasos;
    QVector<LineaGrid> r;
    for (int k = 1; k <= kProductos; ++k)
        for (int lote = 2; lote <= 3; ++lote) {
            // BM_Plano maps k to a product with the same function, so both cases touch the same 25
            // products.
            const int p = bench::productoDisperso(k);
            // The row starts with col::Total empty cells, so every column index used below is
            // valid and the cells not assigned stay empty.
            LineaGrid l{QVector<QString>(col::Total)};
            l.celdas[col::Cantidad] = QStringLiteral("1");
            l.celdas[col::Descripcion] = QStringLiteral("Producto %1").arg(p);
            l.celdas[col::IdProducto] = QString::number(p);
            // One unit per line and lot, which BM_Plano mirrors with its -1 at the origin and +1
            // at the destination.
            l.celdas[col::Unidades] = QStringLiteral("1");
            l.celdas[col::IdLote] = QString::number(lote);
            l.celdas[col::IdDerivado] = QStringLiteral("0");
            l.celdas[col::Marca] = QStringLiteral("1");
            r.append(l);
        }
    return r;
}

// Times GuardarTraspaso alone. The request is filled once before the loop and reused, with only
// the document number changing, so building the 50 lines costs nothing in the timed part.
void BM_Traspaso(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    traspasos::DatosTraspaso d;
    d.idOrigen = 1;
    d.origen = QStringLiteral("Bodega");
    d.idDestino = 2;
    d.idDocRg = 30;
    d.fecha = QDate::currentDate();
    d.motivo = QStringLiteral("Traspaso");
    d.lineas = lineas();
    qint64 nDoc = 0;
    for (auto _ : state) {
        reponer(state);
        // Every transfer gets its own number. The first is 1, the value that abrir stored in the
        // document's NDoc.
        d.nDoc = ++nDoc;
        traspasos::GuardarTraspaso(d);
    }
    bench::cerrarBase(b);
}

/// The same rows (a log row, two headers, per line a stock change, a line and a split at each
/// point, the counter) written with keys known in advance and no reads.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // The shop's history may already hold rows in these tables, so numbering goes on from the
    // greatest key in each: if the greatest IdMov were 900, the first insert would use 901. The
    // reads happen once, outside the timed loop.
    int idMov = bench::mayorClave("Movimientos", "IdMov"), idMovPV = bench::mayorClave("MovPVenta", "IdMovPV"),
        idDet = bench::mayorClave("DetalleMovPVenta", "IdDetMovPV");
    for (auto _ : state) {
        reponer(state);
        Transaccion t;
        QSqlQuery& mov = SentenciaPreparada(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, "
                                                           "Descripcion) VALUES (?, 0, 1, ?, '10:00', '4,4', 'Traspaso')"));
        mov.addBindValue(++idMov);
        mov.addBindValue(QDate::currentDate());
        mov.exec();
        // Keeps both header keys, index 0 for point 1 and index 1 for point 2. By the time the
        // lines are written idMovPV already holds the second header's key, so it cannot serve for
        // the lines of point 1.
        int cabeza[2];
        for (int punto = 1; punto <= 2; ++punto) {
            QSqlQuery& cab = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVenta VALUES (?, ?, ?, 30, 1, ?, 'Traspaso', ?, 1)"));
            cabeza[punto - 1] = ++idMovPV;
            cab.addBindValue(idMovPV);
            cab.addBindValue(idMov);
            cab.addBindValue(punto);
            cab.addBindValue(QDate::currentDate());
            // Each header names the opposite point: the one for 1 stores 2, and the one for 2
            // stores 1.
            cab.addBindValue(punto == 1 ? 2 : 1);
            cab.exec();
        }
        for (int k = 1; k <= kProductos; ++k) {
            const int producto = bench::productoDisperso(k);
            for (int lote = 2; lote <= 3; ++lote) {
                for (int punto = 1; punto <= 2; ++punto) {
                    // One statement serves both points. At the origin the row exists, so -1 is
                    // added and the early lot goes from 1 to 0. At the destination the first
                    // transfer inserts a row with 1 and later ones add to it. The conflict clause
                    // needs a unique key over exactly these four columns, and both engines accept
                    // this syntax.
                    QSqlQuery& upd = SentenciaPreparada(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, "
                                                                       "Existencia, Ubicacion, IdDerivadoDet) VALUES (?, ?, ?, ?, '', 0) "
                                                                       "ON CONFLICT (IdPVenta, IdProducto, IdLote, IdDerivadoDet) DO UPDATE "
                                                                       "SET Existencia = ExistenciaPVenta.Existencia + excluded.Existencia"));
                    upd.addBindValue(punto);
                    upd.addBindValue(producto);
                    upd.addBindValue(lote);
                    upd.addBindValue(punto == 1 ? -1 : 1);
                    upd.exec();
                    QSqlQuery& lin = SentenciaPreparada(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, "
                                                                       "Cantidad, Saldo, IdDerivadoDet) VALUES (?, ?, ?, 1, 0, 0)"));
                    lin.addBindValue(++idDet);
                    // Chooses the header of the point being written, so each of the 50 lines is
                    // recorded once under each header, 100 detail rows per transfer.
                    lin.addBindValue(cabeza[punto - 1]);
                    lin.addBindValue(producto);
                    lin.exec();
                    QSqlQuery& spl = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, ?, 1)"));
                    spl.addBindValue(idDet);
                    spl.addBindValue(lote);
                    spl.exec();
                }
            }
        }
        // The counter goes up once per transfer, not once per point, since both headers belong to
        // the same document.
        QSqlQuery& cnt = SentenciaPreparada(QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc + 1 WHERE IdDocRg = 30"));
        cnt.exec();
        // Commits 304 statements together: the log row, two headers, 3 × 100 for stock, lines and
        // splits, and the counter.
        t.confirmar();
    }
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        // abrir would refuse PostgreSQL without the variable; leaving it unregistered keeps
        // skipped entries out of the report.
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        benchmark::RegisterBenchmark((std::string("BM_Traspaso/") + nombre).c_str(), BM_Traspaso, motor)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    // The two names are the prefixes registered above, without the engine, and must be kept in
    // step with them.
    bench::InformeRazon informe("BM_Traspaso", "BM_Plano", "transfer posting / plain writes");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
