// Checking and storing the serials of a 500-unit issue (100 pieces cut from stored ranges, 300
// stored single serials) in a database of 10,000 serial-tracked products with their history: per
// product a range of 1,000 and 9 singles, received by earlier movements and one single sold since.
// Two issues: an assortment (100 products, 5 units each) and one model (a product stocked in 100
// ranges and 3,000 singles). Against the plain indexed lookups and writes of the same rows.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "catalog/Series.h"
#include "core/Conexion.h"
#include "core/Globales.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kProductos = 10000;
constexpr int kSencillasProducto = 9;  // single serials stored per product; the first one sold
constexpr int kProductosMovimiento = 100;
constexpr int kSencillasMovimiento = 3; // singles issued per product of the assortment
constexpr int kLineasHistoria = 100;   // lines of each earlier movement
constexpr int kModelo = kProductos + 1;
constexpr int kRangosModelo = 100;
constexpr int kSencillasModelo = 3000;
constexpr int kPorMovimiento = 300;    // singles of the model per issue
constexpr int kSeriesGuardadas = kProductos * (1 + kSencillasProducto) + kRangosModelo + kSencillasModelo;

enum class Forma { Surtido, Modelo };

QString rango(int r, int n) { return QStringLiteral("R%1-%2").arg(r, 5, 10, QLatin1Char('0')).arg(n, 4, 10, QLatin1Char('0')); }
QString sencilla(int p, int j) { return QStringLiteral("SN%1").arg((p - 1) * kSencillasProducto + j, 8, 10, QLatin1Char('0')); }
QString sencillaModelo(int n) { return QStringLiteral("SM%1").arg(n, 8, 10, QLatin1Char('0')); }

/// `i` zero-filled to `ancho` digits, in SQL that both databases read alike.
QString ceros(const QString& i, int ancho)
{
    return QStringLiteral("SUBSTR(") + Dialecto::aTexto(i + QStringLiteral(" + 1") + QString(ancho, QLatin1Char('0'))) + QStringLiteral(", 2)");
}

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    sgIdUsuario = 1;
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    const QString fecha = QStringLiteral("'2024-01-01'");
    const QString sencillas = QString::number(kProductos * kSencillasProducto);
    // i-th single: product (i - 1) / 9 + 1, its number in the product (i - 1) % 9.
    const QString producto = QStringLiteral("((i - 1) / %1 + 1)").arg(kSencillasProducto);
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                                 "SELECT i, 1, 1, 'T' || ")
                + Dialecto::aTexto(QStringLiteral("i")) + QStringLiteral(", 'Teléfono ' || ") + Dialecto::aTexto(QStringLiteral("i"))
                + QStringLiteral(", 1, 1, 1, '2' FROM n"));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                               "VALUES (?, 1, 1, 'M1', 'Teléfono modelo', 1, 1, 1, '2')"),
                {kModelo});
    // Earlier receipts, then earlier sales, of 100 lines each: a line per product.
    EjecutarSql(bench::numeros(2 * kProductos / kLineasHistoria)
                + QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, Fecha, TipoM, Estado) SELECT i, 1, 1, ")
                + fecha + QStringLiteral(", CASE WHEN i <= %1 THEN 1 ELSE 2 END, 1 FROM n").arg(kProductos / kLineasHistoria));
    EjecutarSql(bench::numeros(2 * kProductos)
                + QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                                 "SELECT i, (i - 1) / %1 + 1, (i - 1) % %2 + 1, CASE WHEN i <= %2 THEN %3 ELSE 1 END, 0, 0 FROM n")
                    .arg(kLineasHistoria)
                    .arg(kProductos)
                    .arg(1000 + kSencillasProducto));
    // Range of product p: key p; singles follow from key 10,001.
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO NSerie SELECT i, i, 0, 0, 1, 'R' || ") + ceros(QStringLiteral("i"), 5)
                + QStringLiteral(" || '-0001', 'R' || ") + ceros(QStringLiteral("i"), 5) + QStringLiteral(" || '-1000', 1 FROM n"));
    EjecutarSql(bench::numeros(sencillas.toInt())
                + QStringLiteral("INSERT INTO NSerie SELECT %1 + i, %2, 0, 0, 1, 'SN' || ").arg(kProductos).arg(producto)
                + ceros(QStringLiteral("i - 1"), 8)
                + QStringLiteral(", '', CASE WHEN (i - 1) % %1 = 0 THEN 101 ELSE 1 END FROM n").arg(kSencillasProducto));
    EjecutarSql(bench::numeros(kProductos) + QStringLiteral("INSERT INTO MovPVNSerie SELECT i, i, 1 FROM n"));
    EjecutarSql(bench::numeros(sencillas.toInt())
                + QStringLiteral("INSERT INTO MovPVNSerie SELECT %1, %2 + i, 1 FROM n").arg(producto).arg(kProductos));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO MovPVNSerie SELECT %1 + i, %1 + (i - 1) * %2 + 1, 101 FROM n").arg(kProductos).arg(kSencillasProducto));
    // The model: its ranges (named after numbers past the products') and singles, all received
    // on one line of the first receipt.
    const int lineaModelo = 2 * kProductos + 1;
    const int primeraModelo = kProductos * (1 + kSencillasProducto);
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                               "VALUES (?, 1, ?, ?, 0, 0)"),
                {lineaModelo, kModelo, 1000 * kRangosModelo + kSencillasModelo});
    EjecutarSql(bench::numeros(kRangosModelo)
                + QStringLiteral("INSERT INTO NSerie SELECT %1 + i, %2, 0, 0, 1, 'R' || ").arg(primeraModelo).arg(kModelo)
                + ceros(QStringLiteral("i + %1").arg(kProductos), 5) + QStringLiteral(" || '-0001', 'R' || ")
                + ceros(QStringLiteral("i + %1").arg(kProductos), 5) + QStringLiteral(" || '-1000', 1 FROM n"));
    EjecutarSql(bench::numeros(kSencillasModelo)
                + QStringLiteral("INSERT INTO NSerie SELECT %1 + i, %2, 0, 0, 1, 'SM' || ").arg(primeraModelo + kRangosModelo).arg(kModelo)
                + ceros(QStringLiteral("i - 1"), 8) + QStringLiteral(", '', 1 FROM n"));
    EjecutarSql(bench::numeros(kRangosModelo + kSencillasModelo)
                + QStringLiteral("INSERT INTO MovPVNSerie SELECT %1, %2 + i, 1 FROM n").arg(lineaModelo).arg(primeraModelo));
    t.confirmar();
    if (motor == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

int productoDe(int m, int k) { return m * kProductosMovimiento + k + 1; }

/// Issue `m`. Assortment: over its own 100 products, from each two serials cut from its range and
/// three of its singles never sold. Model: two serials cut from each of its ranges (next to the
/// earlier issues' cuts) and 300 singles not issued before.
QVector<series::FilaSerie> captura(Forma forma, int m)
{
    QVector<series::FilaSerie> filas;
    auto agregar = [&filas](int producto, const QString& inicio, const QString& fin) {
        series::FilaSerie f;
        f.IdProducto = producto;
        f.NSerie = inicio;
        f.NSerieFin = fin;
        filas.append(f);
    };
    if (forma == Forma::Modelo) {
        for (int r = 1; r <= kRangosModelo; ++r) agregar(kModelo, rango(kProductos + r, 10 + 2 * m), rango(kProductos + r, 11 + 2 * m));
        for (int n = 0; n < kPorMovimiento; ++n) agregar(kModelo, sencillaModelo(m * kPorMovimiento + n), QString());
        return filas;
    }
    for (int k = 0; k < kProductosMovimiento; ++k) agregar(productoDe(m, k), rango(productoDe(m, k), 10), rango(productoDe(m, k), 11));
    for (int k = 0; k < kProductosMovimiento; ++k)
        for (int j = 1; j <= kSencillasMovimiento; ++j) agregar(productoDe(m, k), sencilla(productoDe(m, k), j), QString());
    return filas;
}

/// Issue `m`'s movement with a line per product; the line of each product.
QHash<int, int> movimientoNuevo(Forma forma, int m)
{
    const int idMovPV = 1000 + m;
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, TipoM, Estado) VALUES (?, 1, 1, 2, 1)"), {idMovPV});
    QSqlQuery& q = SentenciaPreparada(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES (?, ?, ?, ?)"));
    QHash<int, int> lineas;
    const int productos = forma == Forma::Modelo ? 1 : kProductosMovimiento;
    for (int k = 0; k < productos; ++k) {
        const int producto = forma == Forma::Modelo ? kModelo : productoDe(m, k);
        lineas.insert(producto, 100000 + m * kProductosMovimiento + k);
        q.addBindValue(lineas.value(producto));
        q.addBindValue(idMovPV);
        q.addBindValue(producto);
        q.addBindValue(forma == Forma::Modelo ? 2 * kRangosModelo + kPorMovimiento : 2 + kSencillasMovimiento);
        q.exec();
    }
    t.confirmar();
    return lineas;
}

template <Forma forma> void BM_Series(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int m = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVector<series::FilaSerie> filas = captura(forma, m);
        movimientoNuevo(forma, m);
        int idMovPV = 1000 + m++;
        state.ResumeTiming();
        const series::ContextoSeries c{104, 1, 0, false};
        series::Aviso aviso;
        if (!series::ValidarSeries(filas, {}, c, aviso)) {
            state.SkipWithError(aviso.texto.toStdString().c_str());
            break;
        }
        Transaccion t;
        series::GuardarSeries(filas, false, c, idMovPV);
        t.confirmar();
    }
    bench::cerrarBase(b);
}

/// The same rows: a lookup by product and text for each serial, then per piece the parent
/// replaced, its two remainders and the piece inserted, per single its state updated, and every
/// link inserted against its product's line.
template <Forma forma> void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int m = 0;
    int id = kSeriesGuardadas;
    for (auto _ : state) {
        state.PauseTiming();
        const QVector<series::FilaSerie> filas = captura(forma, m);
        const QHash<int, int> lineas = movimientoNuevo(forma, m++);
        state.ResumeTiming();
        Transaccion t;
        QSqlQuery& buscar = SentenciaPreparada(QStringLiteral("SELECT IdNSerie FROM NSerie WHERE IdProducto = ? AND IdDerivado = 0 AND NSerie = ?"));
        QSqlQuery& insertar = SentenciaPreparada(QStringLiteral("INSERT INTO NSerie VALUES (?, ?, 0, ?, 1, ?, ?, ?)"));
        QSqlQuery& cambiar = SentenciaPreparada(QStringLiteral("UPDATE NSerie SET Estado = ? WHERE IdNSerie = ?"));
        QSqlQuery& vincular = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVNSerie VALUES (?, ?, 104)"));
        auto ins = [&](int producto, int padre, const QString& s, const QString& e, int estado) {
            insertar.addBindValue(++id);
            insertar.addBindValue(producto);
            insertar.addBindValue(padre);
            insertar.addBindValue(s);
            insertar.addBindValue(e.isEmpty() ? QString::fromLatin1("") : e);
            insertar.addBindValue(estado);
            insertar.exec();
            return id;
        };
        for (const series::FilaSerie& f : filas) {
            buscar.addBindValue(f.IdProducto);
            buscar.addBindValue(f.NSerie);
            buscar.exec();
            const int hallado = buscar.next() ? buscar.value(0).toInt() : 0;
            buscar.finish();
            int serie = hallado;
            if (!f.NSerieFin.isEmpty()) {
                cambiar.addBindValue(0);
                cambiar.addBindValue(hallado);
                cambiar.exec();
                ins(f.IdProducto, hallado, f.NSerie, f.NSerie, 1);
                ins(f.IdProducto, hallado, f.NSerieFin, f.NSerieFin, 1);
                serie = ins(f.IdProducto, hallado, f.NSerie, f.NSerieFin, 104);
            } else {
                cambiar.addBindValue(104);
                cambiar.addBindValue(hallado);
                cambiar.exec();
            }
            vincular.addBindValue(lineas.value(f.IdProducto));
            vincular.addBindValue(serie);
            vincular.exec();
        }
        t.confirmar();
    }
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::registrarPorMotor({{"BM_Series/", BM_Series<Forma::Surtido>},
                              {"BM_Plano/", BM_Plano<Forma::Surtido>},
                              {"BM_SeriesModelo/", BM_Series<Forma::Modelo>},
                              {"BM_PlanoModelo/", BM_Plano<Forma::Modelo>}},
                             10);
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Series/%1/iterations:10", "BM_Plano/%1/iterations:10",
                                "serial check and storage / plain lookups and writes, assortment");
    informe.agregar("BM_SeriesModelo/%1/iterations:10", "BM_PlanoModelo/%1/iterations:10",
                    "serial check and storage / plain lookups and writes, one model", 3);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
