// Checking and storing the serials of a 500-unit issue (100 pieces cut from stored ranges, 300
// stored single serials) among 100,000 stored serial rows, against the plain indexed lookups and
// writes of the same rows. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "catalog/Series.h"
#include "core/Conexion.h"
#include "core/Globales.h"

#include <QCoreApplication>
#include <QMap>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kRangos = 100;     // stored ranges of 1,000 serials each
constexpr int kSencillas = 99900; // stored single serials
constexpr int kPorMovimiento = 300;

QString rango(int r, int n) { return QStringLiteral("R%1-%2").arg(r, 3, 10, QLatin1Char('0')).arg(n, 4, 10, QLatin1Char('0')); }
QString sencilla(int n) { return QStringLiteral("SN%1").arg(n, 8, 10, QLatin1Char('0')); }

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    sgIdUsuario = 1;
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                               "VALUES (1, 1, 'T1', 'Teléfono', 1, 1, 1, '2')"));
    QSqlQuery& q = SentenciaPreparada(QStringLiteral("INSERT INTO NSerie VALUES (?, 1, 0, 0, 1, ?, ?, 1)"));
    int id = 0;
    for (int r = 0; r < kRangos; ++r) {
        q.addBindValue(++id);
        q.addBindValue(rango(r, 1));
        q.addBindValue(rango(r, 1000));
        q.exec();
    }
    for (int n = 0; n < kSencillas; ++n) {
        q.addBindValue(++id);
        q.addBindValue(sencilla(n));
        q.addBindValue(QString::fromLatin1(""));
        q.exec();
    }
    t.confirmar();
    if (motor == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

/// Movement `m`: two serials from each range, 300 singles not issued before.
QVector<series::FilaSerie> captura(int m)
{
    QVector<series::FilaSerie> filas;
    for (int r = 0; r < kRangos; ++r) {
        series::FilaSerie f;
        f.IdProducto = 1;
        f.NSerie = rango(r, 10 + 2 * m);
        f.NSerieFin = rango(r, 11 + 2 * m);
        filas.append(f);
    }
    for (int n = 0; n < kPorMovimiento; ++n) {
        series::FilaSerie f;
        f.IdProducto = 1;
        f.NSerie = sencilla(m * kPorMovimiento + n);
        filas.append(f);
    }
    return filas;
}

int lineaNueva(int m)
{
    const int idMovPV = 1000 + m;
    EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, TipoM, Estado) VALUES (?, 1, 1, 2, 1)"), {idMovPV});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES (?, ?, 1, 500)"),
                {idMovPV, idMovPV});
    return idMovPV;
}

void BM_Series(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int m = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVector<series::FilaSerie> filas = captura(m);
        int idMovPV = lineaNueva(m++);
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

/// The same rows: a lookup by text for each serial, then per piece the parent replaced, its two
/// remainders and the piece inserted, per single its state updated, and every link inserted.
void BM_Plano(benchmark::State& state, Motor motor)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int m = 0;
    int id = kRangos + kSencillas;
    for (auto _ : state) {
        state.PauseTiming();
        const QVector<series::FilaSerie> filas = captura(m);
        const int idMovPV = lineaNueva(m++);
        state.ResumeTiming();
        Transaccion t;
        QSqlQuery& buscar = SentenciaPreparada(QStringLiteral("SELECT IdNSerie FROM NSerie WHERE IdProducto = 1 AND IdDerivado = 0 AND NSerie = ?"));
        QSqlQuery& insertar = SentenciaPreparada(QStringLiteral("INSERT INTO NSerie VALUES (?, 1, 0, ?, 1, ?, ?, ?)"));
        QSqlQuery& cambiar = SentenciaPreparada(QStringLiteral("UPDATE NSerie SET Estado = ? WHERE IdNSerie = ?"));
        QSqlQuery& vincular = SentenciaPreparada(QStringLiteral("INSERT INTO MovPVNSerie VALUES (?, ?, 104)"));
        auto ins = [&](int padre, const QString& s, const QString& e, int estado) {
            insertar.addBindValue(++id);
            insertar.addBindValue(padre);
            insertar.addBindValue(s);
            insertar.addBindValue(e.isEmpty() ? QString::fromLatin1("") : e);
            insertar.addBindValue(estado);
            insertar.exec();
            return id;
        };
        for (const series::FilaSerie& f : filas) {
            buscar.addBindValue(f.NSerie);
            buscar.exec();
            const int hallado = buscar.next() ? buscar.value(0).toInt() : 0;
            buscar.finish();
            int serie = hallado;
            if (!f.NSerieFin.isEmpty()) {
                cambiar.addBindValue(0);
                cambiar.addBindValue(hallado);
                cambiar.exec();
                ins(hallado, f.NSerie, f.NSerie, 1);
                ins(hallado, f.NSerieFin, f.NSerieFin, 1);
                serie = ins(hallado, f.NSerie, f.NSerieFin, 104);
            } else {
                cambiar.addBindValue(104);
                cambiar.addBindValue(hallado);
                cambiar.exec();
            }
            vincular.addBindValue(idMovPV);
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
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        benchmark::RegisterBenchmark((std::string("BM_Series/") + nombre).c_str(), BM_Series, motor)
            ->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RegisterBenchmark((std::string("BM_Plano/") + nombre).c_str(), BM_Plano, motor)
            ->Unit(benchmark::kMillisecond)->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Series/%1/iterations:10", "BM_Plano/%1/iterations:10", "serial check and storage / plain lookups and writes");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
