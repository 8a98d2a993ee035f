#pragma once
// A fresh database with the full schema for one benchmark run: an SQLite file in a temporary
// folder, or a schema of its own on the PostgreSQL server that ZELBO_TEST_PG names.

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "ui/AvisosRed.h"
#include "schema/Esquema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace zelbo::bench {

struct Base {
    QTemporaryDir dir;
    DatosConexion datos;
};

/// False when PostgreSQL is asked for and ZELBO_TEST_PG is not set.
inline bool abrirBase(Motor motor, Base& b)
{
    if (motor == Motor::SQLite) {
        b.datos.motor = Motor::SQLite;
        b.datos.archivo = b.dir.filePath(QStringLiteral("bench.sqlite"));
    } else {
        const QByteArray cadena = qgetenv("ZELBO_TEST_PG");
        if (cadena.isEmpty()) return false;
        b.datos = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(cadena));
        b.datos.esquema = QStringLiteral("b_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        DatosConexion raiz = b.datos;
        raiz.esquema.clear();
        AbrirConexion(raiz);
        EjecutarSql(QStringLiteral("CREATE SCHEMA ") + b.datos.esquema);
    }
    AbrirConexion(b.datos);
    esquema::CrearBaseDatos();
    return true;
}

/// A yardstick's statement: prepared once for the connection, then bound and run, as the
/// fastest hand-written program would (EjecutarSql prepares its text on every call).
inline QSqlQuery& plano(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) LanzarErrorSql(q.lastError(), sql);
    return q;
}

/// The machine's load averages over 1, 5 and 15 minutes, as `uptime` shows them.
inline QString cargaMaquina()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    return QString::fromLatin1(f.readLine()).section(QLatin1Char(' '), 0, 2);
}

/// Numbers 1..n as a row source ("n(i)"), written once for both databases.
inline QString numeros(int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

/// No benchmark sends a station notice off this machine, whatever its settings say.
inline const bool avisosSoloLocales = (AvisosRed::limitarALocal(true), true);

/// Settings in a file of the run, default preferences with the default price formula, user 1.
inline void sesionBase(Base& b)
{
    Registro::usarArchivo(b.dir.filePath(QStringLiteral("bench.ini")));
    // Station notices of a benchmark never leave this machine.
    AvisosRed::limitarALocal(true);
    GuardarRegistro(QString::fromLatin1(kAvisosDireccion), QStringLiteral("127.0.0.1"), 2);
    PreferenciasPorOmision();
    stFormulaPrecio = QStringLiteral("costo*(1+ganancia)");
    sgIdUsuario = 1;
}

/// 50 clients and `ventas` sales of 15 March 2024 spread over them, one in twenty annulled.
inline void ventasDeMarzo(int ventas)
{
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) ") + numeros(50)
                + QStringLiteral("SELECT i + 1, 1, 'Cliente ' || i, '', 1 FROM n"));
    EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) ")
                + numeros(ventas)
                + QStringLiteral("SELECT i, i, 1, i % 50 + 2, 1, 'F' || i, ?, ROUND((i % 997) * 1.37 + 0.1, 4), i % 3, "
                                 "CASE WHEN i % 20 = 0 THEN 0 ELSE 1 END FROM n"),
                {QDate(2024, 3, 15)});
    t.confirmar();
}

inline void cerrarBase(Base& b)
{
    if (b.datos.motor == Motor::PostgreSQL && !b.datos.esquema.isEmpty()) {
        DatosConexion raiz = b.datos;
        raiz.esquema.clear();
        AbrirConexion(raiz);
        // Not a notice per dropped object on the benchmark's output.
        EjecutarSql(QStringLiteral("SET client_min_messages = warning"));
        EjecutarSql(QStringLiteral("DROP SCHEMA IF EXISTS ") + b.datos.esquema + QStringLiteral(" CASCADE"));
    }
    CerrarConexion();
}

/// A fresh database with one warehouse and `productos` products, each in an early lot holding
/// 1 unit and a later lot holding plenty, so that taking 2 units always spreads over both lots.
inline bool abrirBodega(Motor motor, Base& b, int productos)
{
    if (!abrirBase(motor, b)) return false;
    sgIdUsuario = 1;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'A', '2024-01-01')"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (3, 'B', '2025-01-01')"));
    for (int p = 1; p <= productos; ++p) {
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (?, 1, ?, ?, 1, 1, 1)"),
                    {p, QString::number(p), QStringLiteral("Producto %1").arg(p)});
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) "
                                   "VALUES (1, ?, 2, 1, '')"), {p});
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) "
                                   "VALUES (1, ?, 3, 1000000000, '')"), {p});
    }
    return true;
}

/// A shop's size for the posting benchmarks: its catalogue and the past documents behind it.
inline constexpr int kProductosTienda = 10000;
inline constexpr int kDocumentosHistoria = 5000;
inline constexpr int kLineasHistoria = 20;

/// The k-th product (from 1) a document names: spread over the whole catalogue, as a real
/// document's lines are, so that no posting finds its rows side by side.
inline int productoDisperso(int k)
{
    return (k * 3571) % kProductosTienda + 1;
}

/// Highest key of a table so far (0 when empty): where written-by-hand keys must start.
inline int mayorClave(const char* tabla, const char* clave)
{
    return ValorSql(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(QLatin1String(clave), QLatin1String(tabla))).toInt();
}

/// A shop with history, in one transaction of set-based inserts: 10,000 products with a price
/// each (IdPrecio = IdProducto), each at point 1 in lot 2 (one unit) and lot 3 (plenty), and
/// 5,000 past sales of 20 lines spread over the catalogue (log row, sale and its lines, stock
/// header, lines and lot splits). The point itself is the caller's.
inline void historiaTienda(Motor motor)
{
    const int n = kProductosTienda, docs = kDocumentosHistoria, lineas = kDocumentosHistoria * kLineasHistoria;
    const QString producto = QStringLiteral("(i * 3571) % %1 + 1").arg(n);
    const QString documento = QStringLiteral("(i - 1) / %1 + 1").arg(kLineasHistoria);
    const QDate fecha(2024, 3, 1);
    Transaccion t;
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'A', '2024-01-01'), (3, 'B', '2025-01-01')"));
    EjecutarSql(numeros(n) + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                            "SELECT i, 1, 'P' || i, 'Producto ' || i, 5, 1, 1 FROM n"));
    EjecutarSql(numeros(n) + QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Precio, TipoP, Pred, Estado) "
                                            "SELECT i, 1, i, 0, 1, 25, 2, -1, 1 FROM n"));
    EjecutarSql(numeros(n) + QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                            "SELECT 1, i, 2, 1, '', 0 FROM n UNION ALL SELECT 1, i, 3, 1000000000, '', 0 FROM n"));
    EjecutarSql(numeros(docs) + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                               "SELECT i, 0, 1, ?, '10:00', '2,4', 'Venta' FROM n"),
                {fecha});
    EjecutarSql(numeros(docs) + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                               "SELECT i, i, 1, 1, 1, 'H' || i, ?, 100, 0, 1 FROM n"),
                {fecha});
    EjecutarSql(numeros(docs) + QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                               "SELECT i, i, 1, 1, i, ?, 'Venta', 2, 1 FROM n"),
                {fecha});
    EjecutarSql(numeros(lineas) + QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, "
                                                 "Descuento, Costo, Valor1, IdPrecio) SELECT i, %1, 1, %2, 0, 1, 5, 0, 5, '', %2 FROM n")
                                    .arg(documento, producto));
    EjecutarSql(numeros(lineas) + QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet, "
                                                 "Valor1) SELECT i, %1, %2, 1, 0, 0, '0' FROM n")
                                    .arg(documento, producto));
    EjecutarSql(numeros(lineas) + QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) SELECT i, 3, 1 FROM n"));
    t.confirmar();
    // A shop's server has gathered its statistics long since.
    if (motor == Motor::PostgreSQL)
        EjecutarSql(QStringLiteral("ANALYZE Lotes, Productos, Precios, ExistenciaPVenta, Movimientos, Ventas, MovPVenta, DetalleVenta, "
                                   "DetalleMovPVenta, MovPVLote"));
}

namespace detalle {
inline std::unique_ptr<Base> basesPorMotor[2];
inline bool basesListas[2] = {false, false};
} // namespace detalle

/// Closes the database basePorMotor keeps open, if any (its PostgreSQL schema is dropped).
inline void cerrarBasesPorMotor()
{
    for (auto& otra : detalle::basesPorMotor)
        if (otra) {
            cerrarBase(*otra);
            otra.reset();
        }
}

/// One opened database per engine for all the benchmarks of a run, filled by `abrir` the first
/// time its engine is asked for (the other engine's is closed first); nullptr when it cannot be
/// opened (PostgreSQL without ZELBO_TEST_PG).
inline Base* basePorMotor(Motor motor, bool (*abrir)(Motor, Base&))
{
    const int i = motor == Motor::SQLite ? 0 : 1;
    if (!detalle::basesPorMotor[i]) {
        cerrarBasesPorMotor();
        detalle::basesPorMotor[i] = std::make_unique<Base>();
        detalle::basesListas[i] = abrir(motor, *detalle::basesPorMotor[i]);
    }
    return detalle::basesListas[i] ? detalle::basesPorMotor[i].get() : nullptr;
}

/// Runs `vuelta(n)` for iteration n on a fresh database of `motor` that `abrir` fills; skipped
/// when it cannot be opened.
template <class F> void correrVueltas(benchmark::State& state, Motor motor, bool (*abrir)(Motor, Base&), F vuelta)
{
    Base b;
    if (!abrir(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    int n = 0;
    for (auto _ : state) vuelta(n++);
    cerrarBase(b);
}

using CasoBench = std::pair<const char*, void (*)(benchmark::State&, Motor)>;

/// Registers each case once per database as "<name>/SQLite" and "<name>/PostgreSQL" (the latter
/// only when ZELBO_TEST_PG is set), timed in milliseconds over `iteraciones` runs.
inline void registrarPorMotor(std::initializer_list<CasoBench> casos, int iteraciones)
{
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        for (const auto& [n, f] : casos)
            benchmark::RegisterBenchmark((std::string(n) + nombre).c_str(), f, motor)->Unit(benchmark::kMillisecond)->Iterations(iteraciones);
    }
}

/// Console output plus, per database, the time of benchmark `medido` over that of `plano`
/// (both registered as "<name>/SQLite" and "<name>/PostgreSQL") against the target ratio.
class InformeRazon : public benchmark::ConsoleReporter {
public:
    /// `medido` and `plano` are benchmark names; "%1" in them stands for the database, which
    /// otherwise follows the name after a "/".
    /// `metaPg` is PostgreSQL's target when it differs from `meta` (0: the same).
    InformeRazon(const char* medido, const char* plano, const char* texto, double meta = 3, double metaPg = 0)
    {
        agregar(medido, plano, texto, meta, metaPg);
    }
    /// Limits only.
    InformeRazon() = default;
    /// A further ratio to report, with its own target.
    InformeRazon& agregar(const char* medido, const char* plano, const char* texto, double meta, double metaPg = 0)
    {
        razones_.push_back({conMotor(medido), conMotor(plano), texto, meta, metaPg > 0 ? metaPg : meta});
        return *this;
    }
    /// A time that benchmark `medido` must not pass, in the unit it is reported in; "<name>#<counter>"
    /// names one of its counters.
    InformeRazon& limite(const char* medido, double maximo, const char* texto, const char* soloMotor = nullptr)
    {
        limites_.push_back({conMotor(medido), texto, maximo, soloMotor});
        return *this;
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) {
                // Found with or without the "/iterations:N" that a fixed count adds to the name.
                const QString nombre = QString::fromStdString(r.benchmark_name());
                const QString corto = nombre.section(QStringLiteral("/iterations:"), 0, 0);
                tiempos_[nombre] = tiempos_[corto] = r.GetAdjustedRealTime();
                // A counter as "<name>#<counter>", for limits on what one run measured itself.
                for (const auto& [clave, contador] : r.counters)
                    tiempos_[corto + QLatin1Char('#') + QString::fromStdString(clave)] = contador.value;
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* motor : {"SQLite", "PostgreSQL"})
            for (const Razon& r : razones_) {
                const double medido = tiempos_.value(r.medido.arg(QLatin1String(motor)));
                const double plano = tiempos_.value(r.plano.arg(QLatin1String(motor)));
                const double meta = qstrcmp(motor, "SQLite") == 0 ? r.meta : r.metaPg;
                if (medido > 0 && plano > 0)
                    std::printf("%s: %s = %.2fx (target <= %gx)%s\n", motor, r.texto, medido / plano, meta,
                                medido / plano > meta ? "  MISSED" : "");
            }
        for (const char* motor : {"SQLite", "PostgreSQL"})
            for (const Limite& l : limites_) {
                if (l.soloMotor && std::strcmp(l.soloMotor, motor) != 0) continue;
                const double medido = tiempos_.value(l.medido.arg(QLatin1String(motor)));
                if (medido > 0)
                    std::printf("%s: %s = %.1f (target <= %g)%s\n", motor, l.texto, medido, l.maximo, medido > l.maximo ? "  MISSED" : "");
            }
        std::printf("load average: %s\n", qPrintable(cargaMaquina()));
    }

private:
    static QString conMotor(const char* nombre)
    {
        const QString n = QLatin1String(nombre);
        return n.contains(QLatin1String("%1")) ? n : n + QLatin1String("/%1");
    }

    struct Razon {
        QString medido, plano;
        const char* texto;
        double meta, metaPg;
    };
    struct Limite {
        QString medido;
        const char* texto;
        double maximo;
        const char* soloMotor; ///< the database it applies to; both when null
    };
    std::vector<Razon> razones_;
    std::vector<Limite> limites_;
    QMap<QString, double> tiempos_;
};


/// Stations at once: `procesos` copies of this program on the database of `b`, each given `opcion`,
/// the engine and the database, and its own number and the count when `numerados`. The
/// connection is closed while they run and opened again after. Whether every copy ended well,
/// and the seconds they took together.
inline std::pair<bool, double> correrProcesos(const char* programa, Motor motor, Base& b, const QString& opcion, int procesos,
                                              bool numerados, int esperaMs = 600000)
{
    const QStringList args{opcion, motor == Motor::SQLite ? QStringLiteral("sqlite") : QStringLiteral("pg"),
                           motor == Motor::SQLite ? b.datos.archivo : b.datos.esquema};
    CerrarConexion();
    QElapsedTimer reloj;
    reloj.start();
    std::vector<std::unique_ptr<QProcess>> hijos;
    for (int i = 0; i < procesos; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QString::fromLocal8Bit(programa),
                 numerados ? args + QStringList{QString::number(i), QString::number(procesos)} : args);
        hijos.push_back(std::move(p));
    }
    bool bien = true;
    for (auto& p : hijos) bien = p->waitForFinished(esperaMs) && p->exitCode() == 0 && bien;
    const double segundos = double(reloj.elapsed()) / 1000;
    AbrirConexion(b.datos);
    return {bien, segundos};
}

/// The main of a benchmark that opens screens: an offscreen application, then every benchmark.
inline int correrConPantallas(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zelbo::bench
