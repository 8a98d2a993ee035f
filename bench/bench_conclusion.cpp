// Concluding a 20-line cash sale (log row, sale, lines, stock over lots, cash payment, counter)
// against the plain inserts and updates of the same rows; then 8 processes concluding sales
// of one document at once, checked for distinct numbers and for rows and stock not lost.
// SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "posting/PosteoPago.h"
#include "sales/PosteoVenta.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kLineas = 20;
constexpr int kProcesos = 8;
constexpr int kVentasPorProceso = 25;
constexpr double kExistenciaInicial = 1000000000;

void sembrar(int productos)
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'A', '2024-01-01'), (3, 'B', '2025-01-01')"));
    // A new database holds its own "Factura"; the run numbers one of its own making.
    EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 2, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja', 0, 1)"));
    for (int p = 1; p <= productos; ++p) {
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (?, 1, ?, ?, 1, 1, 1)"),
                    {p, QString::number(p), QStringLiteral("Producto %1").arg(p)});
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                   "VALUES (1, ?, 2, 1, '', 0), (1, ?, 3, ?, '', 0)"),
                    {p, p, kExistenciaInicial});
    }
}

std::vector<ventas::LineaVenta> lineas(int n, double cantidad)
{
    std::vector<ventas::LineaVenta> r;
    for (int p = 1; p <= n; ++p) {
        ventas::LineaVenta l;
        l.descripcion = QStringLiteral("Producto %1").arg(p);
        l.cantidad.poner(cantidad);
        l.idProSer.poner(p);
        l.idDerivado.poner(0);
        l.idTipo.poner(1);
        l.uBase.poner(1);
        l.monto.poner(Dinero(2), QString());
        l.costo.poner(Dinero(1), QString());
        r.push_back(l);
    }
    return r;
}

ventas::VentaPorGuardar documento(qint64 nDoc, Dinero total)
{
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.tipoD = 2;
    d.nDoc = nDoc;
    d.idPVenta = 1;
    d.idCliente = 1;
    d.cliente = QStringLiteral("Consumidor");
    d.fecha = QDate::currentDate();
    d.monto = total;
    return d;
}

/// One sale concluded as the screen does, paid in cash into register 1.
ventas::ResultadoVenta concluir(const std::vector<ventas::LineaVenta>& ls, qint64 nDoc)
{
    const Dinero total = Dinero(2) * int(ls.size());
    ventas::PosteoVenta p;
    p.guardarPago = [total](int idMov, const QString& texto) {
        PagoEfectivo pago{total, total, total, 1, idMov, QDate::currentDate(), texto};
        PostearPagoEfectivo(pago);
    };
    return p.Guardar(documento(nDoc, total), ls);
}

void reponer(benchmark::State& state)
{
    state.PauseTiming();
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 1 WHERE IdLote = 2"));
    state.ResumeTiming();
}

void BM_Conclusion(benchmark::State& state, Motor motor)
{
    Base b;
    if (!bench::abrirBase(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    bench::sesionBase(b);
    sembrar(kLineas);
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
void BM_PlanoVenta(benchmark::State& state, Motor motor)
{
    Base b;
    if (!bench::abrirBase(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    bench::sesionBase(b);
    sembrar(kLineas);
    int id = 0, idDet = 0, idLinea = 0;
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
        for (int p = 1; p <= kLineas; ++p)
            correr(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, "
                                  "Descuento, Costo, Valor1) VALUES (?, ?, 1, ?, 0, 2, 2, 0, 1, '')"),
                   {++idLinea, id, p});
        correr(QStringLiteral("INSERT INTO MovPVenta VALUES (?, ?, 1, 2, ?, ?, 'Venta Factura', 2, 1)"), {id, id, id, hoy});
        for (int p = 1; p <= kLineas; ++p)
            for (int lote = 2; lote <= 3; ++lote) {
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

/// A child process: concludes its share of sales of three lines each on the database named.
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
    AbrirConexion(datos);
    sgIdUsuario = 1;
    const auto ls = lineas(3, 1);
    for (int i = 0; i < kVentasPorProceso; ++i) {
        const qint64 propuesto = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toLongLong();
        concluir(ls, propuesto);
    }
    CerrarConexion();
    return 0;
}

/// 8 processes at once on one database; prints the checks and the sales per second.
void concurrencia(const char* programa, Motor motor)
{
    Base b;
    if (!bench::abrirBase(motor, b)) return;
    bench::sesionBase(b);
    sembrar(3);
    const auto [bien, segundos] = bench::correrProcesos(programa, motor, b, QStringLiteral("--hijo"), kProcesos, false, 300000);
    const int total = kProcesos * kVentasPorProceso;
    const int ventas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 1")).toInt();
    const int numeros = ValorSql(QStringLiteral("SELECT COUNT(DISTINCT NDoc) FROM Ventas WHERE Estado = 1 AND IdDocRg = 2")).toInt();
    const int lineasVenta = ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta")).toInt();
    const double existencia = ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta")).toDouble();
    const double esperada = 3 * (kExistenciaInicial + 1) - 3.0 * total;
    const int cajas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt();
    const bool ok = bien && ventas == total && numeros == total && lineasVenta == 3 * total && existencia == esperada && cajas == total;
    std::printf("%s: %d processes, %d sales in %.2f s = %.1f sales/s; sales %d, distinct numbers %d, lines %d, cash %d, "
                "stock %.0f (expected %.0f): %s\n",
                motor == Motor::SQLite ? "SQLite" : "PostgreSQL", kProcesos, total, segundos, total / segundos, ventas, numeros,
                lineasVenta, cajas, existencia, esperada, ok ? "OK" : "FAILED");
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--hijo") == 0) return hijo(app.arguments().mid(2));
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        benchmark::RegisterBenchmark((std::string("BM_Conclusion/") + nombre).c_str(), BM_Conclusion, motor)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_PlanoVenta/") + nombre).c_str(), BM_PlanoVenta, motor)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::InformeRazon informe("BM_Conclusion", "BM_PlanoVenta", "sale conclusion / plain writes");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    for (const Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        concurrencia(argv[0], motor);
    }
    return 0;
}
