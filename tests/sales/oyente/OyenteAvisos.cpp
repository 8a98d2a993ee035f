// A second station for the notice tests, in a process of its own: it listens through the
// program's notice service on 127.0.0.1 and, for each notice it hears, prints the notice and how
// many sales wait for the cash desk in the shared database at that moment.
//
//   oyente_avisos <port> sqlite <file>
//   oyente_avisos <port> pg <host> <port> <database> <user> <schema> [<libpq options>]
//
// It prints "LISTO" once it listens, and quits after "FINAL" (or a minute).

#include "core/Conexion.h"
#include "core/Registro.h"
#include "ui/AvisosRed.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace zelbo;

namespace {

void escribir(const QString& linea)
{
    std::fputs(qPrintable(linea + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    DatosConexion datos;
    if (a[2] == QLatin1String("sqlite")) {
        datos.motor = Motor::SQLite;
        datos.archivo = a[3];
    } else if (a[2] == QLatin1String("pg") && a.size() >= 8) {
        datos.motor = Motor::PostgreSQL;
        datos.servidor = a[3];
        datos.puerto = a[4].toInt();
        datos.baseDatos = a[5];
        datos.usuario = a[6];
        datos.esquema = a[7];
        if (a.size() > 8) datos.opciones = a[8];
    } else {
        return 2;
    }

    QTemporaryDir ajustes;
    Registro::usarArchivo(ajustes.filePath(QStringLiteral("registro.ini")));
    AvisosRed::limitarALocal(true);
    GuardarRegistro(QString::fromLatin1(kAvisosDireccion), QStringLiteral("127.0.0.1"), 2);
    GuardarRegistro(QString::fromLatin1(kAvisosPuerto), a[1], 2);
    try {
        AbrirConexion(datos);
    } catch (const ErrorBaseDatos& e) {
        escribir(QStringLiteral("ERROR ") + e.descripcion);
        return 3;
    }
    AvisosRed* avisos = IniciarAvisosEstacion();
    if (!avisos) return 4;

    QObject receptor;
    for (const QString& cabeza : {QStringLiteral("ACAJA"), QStringLiteral("ADESP"), QStringLiteral("FINAL")}) {
        avisos->suscribir(&receptor, cabeza, [cabeza, &app] {
            const QVariant enEspera = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 3"));
            escribir(cabeza + QLatin1Char(' ') + QString::number(enEspera.toInt()));
            if (cabeza == QLatin1String("FINAL")) app.quit();
        });
    }
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    escribir(QStringLiteral("LISTO"));
    const int r = app.exec();
    CerrarAvisosEstacion();
    CerrarConexion();
    return r;
}
