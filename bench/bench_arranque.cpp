// Start-up: from the exec of the program to the first paint of its log-in window, on a database
// that earlier runs prepared (a warm start), beside a Qt program that shows one label. Each run
// reports the paint on the machine's monotonic clock (ZELBO_SALIR_AL_PINTAR) and ends there.
// Target: ≤ 300 ms or ≤ 1.5 × the label. SQLite always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "core/Conexion.h"
#include "core/Registro.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace zelbo;
using bench::Base;

namespace {

qint64 ahora()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

/// Milliseconds from the start of `programa` to its first paint; negative when it painted nothing.
double arrancar(const QString& programa, const QStringList& argumentos, const QString& carpeta)
{
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("ZELBO_SALIR_AL_PINTAR"), QStringLiteral("1"));
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), carpeta);
    entorno.insert(QStringLiteral("XDG_CONFIG_HOME"), carpeta);
    if (!entorno.contains(QStringLiteral("QT_QPA_PLATFORM"))) entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(entorno);
    const qint64 inicio = ahora();
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    for (const QByteArray& linea : p.readAllStandardOutput().split('\n'))
        if (linea.startsWith("pintado ")) return double(linea.mid(8).toLongLong() - inicio) / 1e6;
    return -1;
}

QString junto(const QString& ruta) { return QCoreApplication::applicationDirPath() + QLatin1Char('/') + ruta; }

void medir(benchmark::State& state, const QString& programa, const QStringList& argumentos, const QString& carpeta)
{
    if (arrancar(programa, argumentos, carpeta) < 0) { // the first run prepares the database
        state.SkipWithError("no paint");
        return;
    }
    for (auto _ : state) {
        const double ms = arrancar(programa, argumentos, carpeta);
        if (ms < 0) {
            state.SkipWithError("no paint");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_Programa(benchmark::State& state, Motor motor)
{
    Base b;
    if (!bench::abrirBase(motor, b)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    bench::sesionBase(b);
    QStringList argumentos = {QStringLiteral("--settings"), b.dir.filePath(QStringLiteral("bench.ini"))};
    if (motor == Motor::SQLite) {
        argumentos << QStringLiteral("--database") << b.datos.archivo;
    } else {
        GuardarRegistro(QStringLiteral("Source"), b.datos.servidor, 2);
        GuardarRegistro(QStringLiteral("Puerto"), QString::number(b.datos.puerto), 2);
        GuardarRegistro(QStringLiteral("Usuario"), b.datos.usuario, 2);
        GuardarRegistro(QStringLiteral("Esquema"), b.datos.esquema, 2);
        GuardarRegistro(QStringLiteral("DataBase"), b.datos.baseDatos, 2);
        GuardarRegistro(QStringLiteral("IDType"), QStringLiteral("SERVIDOR"), 2);
    }
    Registro::usarArchivo(QString()); // written out for the program to read
    medir(state, junto(QStringLiteral("../app/zelbo")), argumentos, b.dir.path());
    bench::cerrarBase(b);
}

void BM_Etiqueta(benchmark::State& state)
{
    QTemporaryDir dir;
    medir(state, junto(QStringLiteral("etiqueta_qt")), {}, dir.path());
}

void BM_EtiquetaJunto(benchmark::State& state, Motor) { BM_Etiqueta(state); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The label measured right before the program on each database, so that both run under the
    // same load.
    for (const auto& [nombre, motor] : {std::pair{"SQLite", Motor::SQLite}, std::pair{"PostgreSQL", Motor::PostgreSQL}}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        benchmark::RegisterBenchmark((std::string("BM_Etiqueta/") + nombre).c_str(), BM_EtiquetaJunto, motor)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RegisterBenchmark((std::string("BM_Programa/") + nombre).c_str(), BM_Programa, motor)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    // Met when either holds.
    bench::InformeRazon informe("BM_Programa", "BM_Etiqueta", "start-up / one-label program", 1.5);
    informe.limite("BM_Programa", 300, "start-up to the log-in window, ms");
    benchmark::RunSpecifiedBenchmarks(&informe);
    benchmark::Shutdown();
    return 0;
}
