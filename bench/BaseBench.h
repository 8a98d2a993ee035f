#pragma once
// A fresh database with the full schema for one benchmark run: an SQLite file in a temporary
// folder, or a schema of its own on the PostgreSQL server that ZELBO_TEST_PG names.

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Esquema.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

/// Numbers 1..n as a row source ("n(i)"), written once for both databases.
inline QString numeros(int n)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n);
}

/// Settings in a file of the run, default preferences with the default price formula, user 1.
inline void sesionBase(Base& b)
{
    Registro::usarArchivo(b.dir.filePath(QStringLiteral("bench.ini")));
    PreferenciasPorOmision();
    stFormulaPrecio = QStringLiteral("costo*(1+ganancia)");
    sgIdUsuario = 1;
}

inline void cerrarBase(Base& b)
{
    if (b.datos.motor == Motor::PostgreSQL && !b.datos.esquema.isEmpty()) {
        DatosConexion raiz = b.datos;
        raiz.esquema.clear();
        AbrirConexion(raiz);
        EjecutarSql(QStringLiteral("DROP SCHEMA IF EXISTS ") + b.datos.esquema + QStringLiteral(" CASCADE"));
    }
    CerrarConexion();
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
