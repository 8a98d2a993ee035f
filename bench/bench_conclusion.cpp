// Concluding a 20-line cash sale (log row, sale, lines, stock over lots, cash payment, counter)
// against the plain inserts and updates of the same rows, in a catalogue of 100,000 products, on
// an empty history and after a million past sale lines; then the busiest hour: 8 stations at
// once, each concluding 300 sales of 4 lines of one document into its own register in a shop
// with 5,000 past sales, once selling different products and once all selling one
// lot-controlled product among others, with the per-sale latency (p50/p95/p99), the machine's
// load and sales per second, checked for distinct numbers, for rows and stock not lost and for
// no lot below zero.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set (start it with --durable).

#include "BaseBench.h"
#include "VentasBench.h"
#include "posting/PosteoPago.h"
#include "sales/PosteoVenta.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <algorithm>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kLineas = 20;
constexpr int kCatalogo = 100000;
constexpr int kProcesos = 8;
constexpr int kVentasPorProceso = 300;
constexpr int kLineasConcurrentes = 4;
constexpr int kProductosConcurrentes = 2000;
constexpr double kExistenciaInicial = 1000000000;
constexpr int kLineasHistoriaConcurrente = 100000;

void sembrar(int productos, int cajas = 1)
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'A', '2024-01-01'), (3, 'B', '2025-01-01')"));
    // A new database holds its own "Factura"; the run numbers one of its own making.
    EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 2, 0)"));
    for (int c = 1; c <= cajas; ++c)
        EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (?, 1, ?, 0, 1)"),
                    {c, QStringLiteral("Caja %1").arg(c)});
    Transaccion t;
    EjecutarSql(bench::numeros(productos)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                 "SELECT i, 1, 'C' || i, 'Producto ' || i, 1, 1, 1 FROM n"));
    EjecutarSql(bench::numeros(productos)
                + QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                 "SELECT 1, i, 2, 1, '', 0 FROM n UNION ALL SELECT 1, i, 3, ?, '', 0 FROM n"),
                {kExistenciaInicial});
    t.confirmar();
}

/// `lineas` past sale lines, 20 to a sale, with their log rows, stock headers, issues and lot
/// splits, as a shop that has sold for years holds them; keys from 1.
void historia(int lineas)
{
    if (lineas <= 0) return;
    const int ventas = lineas / kLineas;
    Transaccion t;
    EjecutarSql(bench::numeros(ventas) + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, "
                                                        "Descripcion) SELECT i, 0, 1, ?, '10:00', '2,4', 'Venta' FROM n"),
                {QDate(2020, 1, 1)});
    EjecutarSql(bench::numeros(ventas) + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, "
                                                        "Fecha, Monto, Descuento, Estado, Valor1) "
                                                        "SELECT i, i, 1, 1, 1, '0', ?, 40, 0, 1, '' FROM n"),
                {QDate(2020, 1, 1)});
    EjecutarSql(bench::numeros(ventas) + QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, "
                                                        "Motivo, TipoM, Estado) SELECT i, i, 1, 1, 0, ?, 'Venta', 2, 1 FROM n"),
                {QDate(2020, 1, 1)});
    EjecutarSql(bench::numeros(lineas) + QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, "
                                                        "Cantidad, Monto, Descuento, Costo, Valor1) "
                                                        "SELECT i, (i - 1) / 20 + 1, 1, (i - 1) % 20 + 1, 0, 1, 2, 0, 1, '' FROM n"));
    EjecutarSql(bench::numeros(lineas) + QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, "
                                                        "Saldo, IdDerivadoDet) SELECT i, (i - 1) / 20 + 1, (i - 1) % 20 + 1, 1, 0, 0 FROM n"));
    EjecutarSql(bench::numeros(lineas) + QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) SELECT i, 3, 1 FROM n"));
    // Every sale leaves a cost mark for each product it moved, at the end of the product's order.
    EjecutarSql(bench::numeros(lineas) + QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Orden, Regla, "
                                                        "Entrada) SELECT (i - 1) / 20 + 1, (i - 1) % 20 + 1, (i - 1) % 20 + 1, 0, "
                                                        "(i - 1) / 20 + 1, 7, -1 FROM n"));
    t.confirmar();
    if (MotorActual() == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE"));
}

/// The k-th product (from 1) of a 20-line sale: spread over the catalogue, as a real sale's are.
int disperso(int k) { return (k * 4999) % kCatalogo + 1; }

std::vector<ventas::LineaVenta> lineas(int n, double cantidad)
{
    std::vector<ventas::LineaVenta> r;
    for (int k = 1; k <= n; ++k) r.push_back(bench::lineaVenta(disperso(k), cantidad));
    return r;
}

ventas::VentaPorGuardar documento(qint64 nDoc, Dinero total)
{
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.tipoD = 2;
    d.nDoc = nDoc;
    // What the screen shows: a number another station took meanwhile moves on.
    d.numeroPropuesto = true;
    d.idPVenta = 1;
    d.idCliente = 1;
    d.cliente = QStringLiteral("Consumidor");
    d.fecha = QDate::currentDate();
    d.monto = total;
    return d;
}

/// One sale concluded as the screen does, paid in cash into register `caja`.
ventas::ResultadoVenta concluir(const std::vector<ventas::LineaVenta>& ls, qint64 nDoc, int caja = 1)
{
    const Dinero total = Dinero(2) * int(ls.size());
    ventas::PosteoVenta p;
    p.guardarPago = [total, caja](int idMov, const QString& texto) {
        PagoEfectivo pago{total, total, total, caja, idMov, QDate::currentDate(), texto};
        PostearPagoEfectivo(pago);
    };
    return p.Guardar(documento(nDoc, total), ls);
}

void reponer(benchmark::State& state)
{
    state.PauseTiming();
    QStringList ids;
    for (int k = 1; k <= kLineas; ++k) ids << QString::number(disperso(k));
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 1 WHERE IdPVenta = 1 AND IdLote = 2 AND IdProducto IN (")
                + ids.join(QLatin1Char(',')) + QLatin1Char(')'));
    state.ResumeTiming();
}

void BM_Conclusion(benchmark::State& state, Motor motor, int pasado)
{
    Base b;
    if (!bench::abrirBase(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    bench::sesionBase(b);
    sembrar(kCatalogo);
    historia(pasado);
    const auto ls = lineas(kLineas, 2);
    qint64 n = 1;
    for (auto _ : state) {
        reponer(state);
        concluir(ls, n++);
    }
    bench::cerrarBase(b);
}

/// The same rows written with keys known in advance and no reads: log row, sale, 20 lines,
/// stock header, two lot issues per line with their lines and splits, cash header, cash line,
/// register balance and counter.
void BM_PlanoVenta(benchmark::State& state, Motor motor, int pasado)
{
    Base b;
    if (!bench::abrirBase(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    bench::sesionBase(b);
    sembrar(kCatalogo);
    historia(pasado);
    int id = pasado / kLineas, idDet = pasado, idLinea = pasado;
    auto correr = [](const QString& sql, const QVariantList& v) {
        QSqlQuery& q = SentenciaPreparada(sql);
        for (const QVariant& x : v) q.addBindValue(x);
        q.exec();
    };
    const QDate hoy = QDate::currentDate();
    for (auto _ : state) {
        reponer(state);
        Transaccion t;
        ++id;
        correr(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                              "VALUES (?, 0, 1, ?, '10:00', '2,4', 'Venta Factura')"),
               {id, hoy});
        correr(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, "
                              "Estado, Valor1) VALUES (?, ?, 1, 1, 2, ?, ?, 40, 0, 1, '')"),
               {id, id, QString::number(id), hoy});
        for (int k = 1; k <= kLineas; ++k)
            correr(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, "
                                  "Descuento, Costo, Valor1) VALUES (?, ?, 1, ?, 0, 2, 2, 0, 1, '')"),
                   {++idLinea, id, disperso(k)});
        correr(QStringLiteral("INSERT INTO MovPVenta VALUES (?, ?, 1, 2, ?, ?, 'Venta Factura', 2, 1)"), {id, id, id, hoy});
        for (int k = 1; k <= kLineas; ++k)
            for (int lote = 2, p = disperso(k); lote <= 3; ++lote) {
                correr(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia - 1 WHERE IdPVenta = 1 AND "
                                      "IdProducto = ? AND IdLote = ? AND IdDerivadoDet = 0"),
                       {p, lote});
                correr(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                                      "VALUES (?, ?, ?, 1, 0, 0)"),
                       {++idDet, id, p});
                correr(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, ?, 1)"), {idDet, lote});
            }
        correr(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                              "VALUES (?, ?, 1, 1, 0, ?, 'Ingreso', 1, 1)"),
               {id, id, hoy});
        correr(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdPago, Monto) VALUES (?, 1, 40)"), {id});
        correr(QStringLiteral("UPDATE Cajas SET Balance = Balance + 40 WHERE IdCaja = 1"), {});
        correr(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = 2"), {id + 1});
        t.confirmar();
    }
    bench::cerrarBase(b);
}

/// A station: concludes its share of sales of 4 lines each on the database named, products
/// drawn from the catalogue, paid into its own register; writes each sale's time in µs to the
/// folder ZELBO_BENCH_TIEMPOS names.
int hijo(const QStringList& a)
{
    DatosConexion datos;
    if (a.value(0) == QLatin1String("sqlite")) {
        datos.motor = Motor::SQLite;
        datos.archivo = a.value(1);
    } else {
        datos = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(qgetenv("ZELBO_TEST_PG")));
        datos.esquema = a.value(1);
    }
    const int estacion = a.value(2).toInt();
    AbrirConexion(datos);
    sgIdUsuario = 1;
    QRandomGenerator azar(quint32(1000 + estacion));
    // All stations selling one lot-controlled product: it is every sale's first line.
    const bool mismo = qEnvironmentVariableIntValue("ZELBO_BENCH_MISMO") != 0;
    std::vector<qint64> tiempos;
    tiempos.reserve(kVentasPorProceso);
    QElapsedTimer reloj;
    for (int i = 0; i < kVentasPorProceso; ++i) {
        std::vector<ventas::LineaVenta> ls;
        for (int k = 0; k < kLineasConcurrentes; ++k) {
            auto l = lineas(1, 1).front();
            l.idProSer.poner(mismo && k == 0 ? 1 : 1 + int(azar.bounded(kProductosConcurrentes)));
            ls.push_back(l);
        }
        // The number the screen shows: the counter as it stood when the sale began.
        const qint64 propuesto = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toLongLong();
        reloj.start();
        concluir(ls, propuesto, estacion + 1);
        tiempos.push_back(reloj.nsecsElapsed() / 1000);
    }
    CerrarConexion();
    QFile f(QString::fromLocal8Bit(qgetenv("ZELBO_BENCH_TIEMPOS")) + QStringLiteral("/estacion-%1.txt").arg(estacion));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    for (const qint64 t : tiempos) f.write(QByteArray::number(t) + '\n');
    return 0;
}

double percentil(const std::vector<qint64>& ordenados, double p)
{
    if (ordenados.empty()) return 0;
    const size_t i = std::min(ordenados.size() - 1, size_t(p * double(ordenados.size() - 1) + 0.5));
    return double(ordenados[i]) / 1000;
}

double cargaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

/// The busiest hour: 8 stations at once on one database, selling different products or, with
/// `mismo`, all one product among others; prints the latencies, the load, the sales per second
/// and the checks.
void concurrencia(const char* programa, Motor motor, bool mismo)
{
    Base b;
    if (!bench::abrirBase(motor, b)) return;
    bench::sesionBase(b);
    sembrar(kProductosConcurrentes, kProcesos);
    // The hour falls in a shop that has sold before: its server plans on the statistics of
    // tables that hold years, not of empty ones (the history ends with ANALYZE).
    historia(kLineasHistoriaConcurrente);
    const int ventasAntes = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 1")).toInt();
    const int lineasAntes = ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta")).toInt();
    qputenv("ZELBO_BENCH_TIEMPOS", b.dir.path().toLocal8Bit());
    qputenv("ZELBO_BENCH_MISMO", mismo ? "1" : "0");
    const auto [bien, segundos] = bench::correrProcesos(programa, motor, b, QStringLiteral("--hijo"), kProcesos, true, 600000);
    std::vector<qint64> tiempos;
    for (int e = 0; e < kProcesos; ++e) {
        QFile f(b.dir.filePath(QStringLiteral("estacion-%1.txt").arg(e)));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty()) tiempos.push_back(l.toLongLong());
    }
    std::sort(tiempos.begin(), tiempos.end());
    const int total = kProcesos * kVentasPorProceso;
    const int ventas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 1")).toInt() - ventasAntes;
    const int numeros = ValorSql(QStringLiteral("SELECT COUNT(DISTINCT NDoc) FROM Ventas WHERE Estado = 1 AND IdDocRg = 2")).toInt();
    // Numbers never move back: the counter stands just past the highest number stored.
    const qint64 mayor = ValorSql(QStringLiteral("SELECT MAX(") + Dialecto::aEntero(QStringLiteral("NDoc"))
                                  + QStringLiteral(") FROM Ventas WHERE IdDocRg = 2"))
                             .toLongLong();
    const qint64 contador = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toLongLong();
    const int lineasVenta = ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta")).toInt() - lineasAntes;
    const double existencia = ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta")).toDouble();
    const double esperada = kProductosConcurrentes * (kExistenciaInicial + 1) - double(kLineasConcurrentes) * total;
    const int cajas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt();
    const double cobrado = ValorSql(QStringLiteral("SELECT SUM(Balance) FROM Cajas")).toDouble();
    const int bajoCero = ValorSql(QStringLiteral("SELECT COUNT(*) FROM ExistenciaPVenta WHERE Existencia < 0")).toInt();
    const bool ok = bien && int(tiempos.size()) == total && ventas == total && numeros == total && mayor == total
                    && contador == total + 1 && lineasVenta == kLineasConcurrentes * total && existencia == esperada
                    && cajas == total && cobrado == 2.0 * kLineasConcurrentes * total && bajoCero == 0;
    // Sales of one product wait for each other on its lot rows: that figure is shown, not judged.
    const double meta = mismo ? 0 : motor == Motor::SQLite ? 100 : 50;
    const double p99 = percentil(tiempos, 0.99);
    std::printf("%s, %s: %d stations x %d sales of %d lines in %.2f s = %.1f sales/s; latency p50 %.1f ms, p95 %.1f ms, "
                "p99 %.1f ms%s, load %.2f; sales %d, distinct numbers %d, highest %lld, counter %lld, lines %d, "
                "cash %d, stock %.0f (expected %.0f), lots below zero %d: %s\n",
                motor == Motor::SQLite ? "SQLite" : "PostgreSQL",
                mismo ? "all selling one lot-controlled product" : "different products", kProcesos, kVentasPorProceso,
                kLineasConcurrentes, segundos, total / segundos, percentil(tiempos, 0.50), percentil(tiempos, 0.95), p99,
                meta > 0 ? qPrintable(QStringLiteral(" (target <= %1 ms)%2").arg(meta).arg(p99 > meta ? QStringLiteral(" MISSED") : QString()))
                         : "",
                cargaMaquina(), ventas, numeros, mayor, contador, lineasVenta, cajas, existencia, esperada, bajoCero,
                ok ? "OK" : "FAILED");
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--hijo") == 0) return hijo(app.arguments().mid(2));
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        for (const int pasado : {0, 1000000}) {
            const std::string sufijo = "/" + std::to_string(pasado) + "/" + nombre;
            benchmark::RegisterBenchmark(("BM_Conclusion" + sufijo).c_str(), BM_Conclusion, motor, pasado)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_PlanoVenta" + sufijo).c_str(), BM_PlanoVenta, motor, pasado)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Conclusion/0/%1", "BM_PlanoVenta/0/%1",
                                "sale conclusion / plain writes, 100,000 products, no history", 3, 2);
    informe.agregar("BM_Conclusion/1000000/%1", "BM_PlanoVenta/1000000/%1",
                    "sale conclusion / plain writes, 100,000 products, 1,000,000 past lines", 3, 2);
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    for (const Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        for (const bool mismo : {false, true}) concurrencia(argv[0], motor, mismo);
    }
    return 0;
}
