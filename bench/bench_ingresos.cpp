// Posting a 50-line receipt (the lines of a loaded purchase, 10 new lots, the cost and price
// update) in a shop of 10,000 products with history, against writing the same rows with plain prepared statements in one transaction.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "stock/Ingresos.h"
#include "stock/LineasIngreso.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

using namespace zelbo;
using namespace zelbo::stock;
using bench::Base;

namespace {

// Times the same goods receipt posted in two ways, with the bench's own setup kept off the clock.
// abrir fills a base for each benchmark run, and compra adds one pending purchase per iteration
// while timing is paused. BM_Ingreso then hands the grid rows built by lineas to GuardarIngreso,
// while BM_Plano writes comparable rows through prepared statements inside one Transaccion. Both
// share the counter vuelta as purchase id and document number, so quantities, lot names and detail
// keys must stay in step between compra, lineas and BM_Plano. main registers the pair for each
// engine and reports their ratio.
constexpr int kLineas = 50;
constexpr int kLotes = 10;

// Returns false only when abrirBase does, and callers then skip the run. The rows inserted here
// have fixed keys that the rest relies on: point of sale 1 and document type 20.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (20, 1, 'Ingreso', 3, 1)"));
    bench::historiaTienda(motor);
    return true;
}

// A purchase of 50 lines waiting for its goods, as the purchase posting leaves it.
void compra(int vuelta)
{
    // The amount 700 is 50 lines of 14, each being 2 units at 7; changing kLineas or the line
    // values means changing it too.
    EjecutarSql(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Estado) "
                               "VALUES (?, 0, 1, 20, ?, ?, 700, 3)"),
                {vuelta, vuelta, QDate::currentDate()});
    for (int p = 1; p <= kLineas; ++p)
        EjecutarSql(QStringLiteral("INSERT INTO DetalleCompra (IdDetalleC, IdCompra, IdProducto, IdDerivado, Cantidad, Monto, Valor1) "
                                   "VALUES (?, ?, ?, 0, 2, 14, '3')"),
                    {vuelta * 1000 + p, vuelta, bench::productoDisperso(p)});
}

// Builds the grid rows as text, one for each detail row that compra inserted under the same
// vuelta. Cells not set here stay null strings.
QVector<LineaGrid> lineas(int vuelta)
{
    QVector<LineaGrid> r;
    for (int p = 1; p <= kLineas; ++p) {
        LineaGrid l{QVector<QString>(colIng::Columnas)};
        l.celdas[colIng::Cantidad] = QStringLiteral("2");
        l.celdas[colIng::Producto] = QStringLiteral("Producto");
        l.celdas[colIng::ValorU] = l.celdas[colIng::Costo] = QStringLiteral("7.00");
        l.celdas[colIng::Precio] = QStringLiteral("9.00");
        l.celdas[colIng::IdProducto] = QString::number(bench::productoDisperso(p));
        // The round is part of the name, so every iteration brings lot names not used before in
        // the run: L3-7 in round 3.
        l.celdas[colIng::Lote] = QStringLiteral("L%1-%2").arg(vuelta).arg(p % kLotes);
        l.celdas[colIng::FechaV] = QStringLiteral("31/12/2030");
        l.celdas[colIng::UBase] = QStringLiteral("1");
        l.celdas[colIng::IdLote] = QStringLiteral("0");
        l.celdas[colIng::IdDerivado] = QStringLiteral("0");
        l.celdas[colIng::Marca] = QStringLiteral("1");
        l.celdas[colIng::IdDetalleC] = QString::number(vuelta * 1000 + p);
        // Equal to the quantity 2 above, so each line receives all that is pending.
        l.celdas[colIng::Pendiente] = QStringLiteral("2");
        r.append(l);
    }
    return r;
}

void BM_Ingreso(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    PreferenciasPrecio pref = PreferenciasPrecio::actuales();
    // With price 9.00 and cost 7.00 this gives 9 / 7 - 1 = 0.2857, the source of the 28.57 that
    // BM_Plano writes.
    pref.formulaGanancia = QStringLiteral("precio/costo-1");
    VariablesPrecio variables;
    int vuelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++vuelta;
        compra(vuelta);
        DatosIngreso d;
        d.idPVenta = 1;
        d.pVenta = QStringLiteral("Bodega");
        d.idDocRg = 20;
        d.nDoc = vuelta;
        d.fecha = QDate::currentDate();
        d.motivo = QStringLiteral("Compra");
        d.compraCargada = true;
        d.idCompra = vuelta;
        d.actualizarCostos = d.actualizarPrecios = true;
        d.lineas = lineas(vuelta);
        state.ResumeTiming();
        GuardarIngreso(d, pref, variables);
    }
    bench::cerrarBase(b);
}

/// The same rows with keys known in advance and no reads.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // Values are bound by position, so the list must follow the order of the question marks.
    // Executing a QSqlQuery restarts its positional binding, which lets one prepared statement
    // serve every call. A failed statement throws, ending the run instead of timing incomplete
    // work.
    auto correr = [](const QString& sql, const QVariantList& v) {
        QSqlQuery& q = SentenciaPreparada(sql);
        for (const QVariant& x : v) q.addBindValue(x);
        if (!q.exec()) throw ErrorBaseDatos(q.lastError(), sql);
    };
    // Highest keys are read once, before timing, and then only incremented in memory. That holds
    // because nothing else adds rows to these four tables during the loop.
    int vuelta = 0, idMov = bench::mayorClave("Movimientos", "IdMov"), idMovPV = bench::mayorClave("MovPVenta", "IdMovPV"),
        idDet = bench::mayorClave("DetalleMovPVenta", "IdDetMovPV"), idLote = bench::mayorClave("Lotes", "IdLote");
    const QDate hoy = QDate::currentDate();
    for (auto _ : state) {
        state.PauseTiming();
        ++vuelta;
        compra(vuelta);
        state.ResumeTiming();
        // Opened after timing resumes, so beginning and committing the transaction count in the
        // measured time.
        Transaccion t;
        correr(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                              "VALUES (?, 0, 1, ?, '10:00', '4', 'Ingreso')"),
               {++idMov, hoy});
        correr(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                              "VALUES (?, ?, 1, 20, ?, ?, 'Compra', 1, 1)"),
               {++idMovPV, idMov, vuelta, hoy});
        for (int k = 0; k < kLotes; ++k)
            correr(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (?, ?, ?)"),
                   {++idLote, QStringLiteral("L%1-%2").arg(vuelta).arg(k), QDate(2030, 12, 31)});
        for (int k = 1; k <= kLineas; ++k) {
            // idLote now holds the last of the ten lots just inserted. If it is 110, the lots are
            // 101 to 110: k = 1 gives 102 and k = 10 gives 101, matching the names ending in -1
            // and -0.
            const int lote = idLote - kLotes + 1 + k % kLotes, p = bench::productoDisperso(k);
            correr(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                  "VALUES (1, ?, ?, 2, '', 0)"),
                   {p, lote});
            correr(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet, Valor1) "
                                  "VALUES (?, ?, ?, 2, 2, 0, '0')"),
                   {++idDet, idMovPV, p});
            correr(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, ?, 2)"), {idDet, lote});
            correr(QStringLiteral("UPDATE DetalleCompra SET Valor1 = '1' WHERE IdDetalleC = ?"), {vuelta * 1000 + k});
            correr(QStringLiteral("UPDATE Productos SET Costo = 7 WHERE IdProducto = ?"), {p});
            // The product id serves as the price key here. An UPDATE that matches no row still
            // succeeds, so a change in the seeded price keys would go unnoticed.
            correr(QStringLiteral("UPDATE Precios SET Precio = 28.57 WHERE IdPrecio = ?"), {p});
        }
        correr(QStringLiteral("UPDATE Compras SET Estado = 1 WHERE IdCompra = ?"), {vuelta});
        correr(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = 20"), {vuelta + 1});
        t.confirmar();
    }
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        benchmark::RegisterBenchmark((std::string("BM_Ingreso/") + nombre).c_str(), BM_Ingreso, motor)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    // The first two arguments must match the registered name prefixes, or the report has no pair
    // to divide.
    bench::InformeRazon informe("BM_Ingreso", "BM_Plano", "receipt posting / plain writes");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
