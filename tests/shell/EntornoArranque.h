#pragma once
// Start-up in a place of its own: settings in a temporary file, a data folder of its own, and
// steps that count.

#include "shell/Arranque.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Esquema.h"
#include "schema/Vistas.h"

#include <QCoreApplication>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

namespace zelbo {

// Settings of their own in a temporary file, a data folder of their own, and steps that count.
struct EntornoArranque {
    EntornoArranque()
    {
        anterior = Registro::archivoActual();
        Registro::usarArchivo(dir.filePath(QStringLiteral("registro.ini")));
        FijarCarpetaDatos(dir.filePath(QStringLiteral("datos")));
        FijarBaseDatosArranque(QString());
        PasosArranque p;
        p.tieneTablas = esquema::TieneTablasZelbo;
        p.crearBaseDatos = [this] { ++creaciones; esquema::CrearBaseDatos(); };
        p.borrarVistas = [this] { ++vistas; esquema::BorrarVistas(); };
        p.crearVistas = esquema::CrearVistas;
        p.modoKiosco = [this](bool activo) { kiosco << activo; };
        p.frmInicio = [this] { ++inicios; };
        InstalarPasosArranque(std::move(p));
    }
    ~EntornoArranque()
    {
        InstalarPasosArranque({});
        FijarCarpetaDatos(QString());
        Registro::usarArchivo(anterior);
        blImpresoraPOS = blImpresoraGen = blCashDrawerPOS = blCashDrawerGen = blMultiDB = blKiosco = false;
        stServidor.clear();
        PreferenciasPorOmision();
        // A start-up that ends the program asks the application to quit, and every event loop
        // started after that (a dialog of Qt's own) returns at once: one turn of the
        // application's loop clears it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    void ajuste(const char* valor, const QVariant& dato, int seccion = 2)
    {
        GuardarRegistro(QString::fromLatin1(valor), dato.toString(), seccion);
    }

    QTemporaryDir dir;
    QString anterior;
    int creaciones = 0, vistas = 0, inicios = 0;
    QList<bool> kiosco;
};

} // namespace zelbo
