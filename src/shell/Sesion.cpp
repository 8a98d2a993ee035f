/*
 * Ends a session and, when asked, starts the next one in the same process. CerrarSesionPrincipal
 * closes the windows, records the end of the session, closes the connection, restores an import
 * file if there is one, releases the devices and then runs start-up again. CerrarSesion and
 * CerrarZelboQK reach a close through the main window, which may refuse it. The hooks in Ganchos()
 * can replace the restart and the program's end.
 */
#include "shell/Sesion.h"

#include "shell/Arranque.h"
#include "core/Conexion.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"
#include "core/Globales.h"
#include "ui/Pantalla.h"
#include "core/Respaldo.h"
#include "devices/Dispositivos.h"
#include "ui/ServiciosVentana.h"
#include "core/mdlPrincipal.h"
#include "search/frmLista.h"
#include "shell/PantallasMenu.h"
#include "shell/frmInicio.h"
#include "shell/frmMnu.h"
#include "shell/frmUsuCla.h"
#include "shell/frmPrincipal.h"
#include "schema/Codigos.h"
#include "schema/Esquema.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QTime>
#include <QWidget>

namespace zelbo {

GanchosSesion& Ganchos()
{
    static GanchosSesion g;
    return g;
}

void RegistrarEntradasShell()
{
    RegistrarAutorizarAcceso([](quint8 tipo) { return MostrarAutorizacion(tipo); });
}

void ConectarShell(PasosArranque& pasos)
{
    pasos.frmInicio = [] { MostrarInicio(); };
    RegistrarEntradasShell();
}

// `hora` is a time format, not a time: with "HH:mm:ss", 14:05:09 is stored as "14:05:09". The
// values follow the column list from IdLLave on; IdMov is named separately as the key, so a change
// to the columns must keep both in step.
int RegistrarMovimiento(int llave, const QString& hora, const QString& tablas, const QString& descripcion)
{
    return mdlPrincipal::InsertarRegistro(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"),
                                          QStringLiteral("IdMov"), 0,
                                          {llave, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(hora), tablas,
                                           descripcion});
}

int RegistrarSesion(bool inicio)
{
    // The session's rows carry the seconds, unlike the operations' rows.
    return RegistrarMovimiento(0, QStringLiteral("HH:mm:ss"), QString::number(codigos::CodigosTablasMov::Sesion),
                               inicio ? QStringLiteral("Inicio de sesión") : QStringLiteral("Cierre de sesión"));
}

namespace {

// The window to close next: the newest loaded screen (hidden ones too, so the next session
// starts afresh), then any other open window.
QWidget* siguienteVentana(QWidget* principal, const QSet<QWidget*>& hechas)
{
    const QList<QWidget*> cargadas = PantallasCargadas();
    // Walked from the back, so the last loaded screen comes first. Windows already tried are
    // skipped, otherwise a hidden screen that refuses would be returned again and again.
    for (auto it = cargadas.rbegin(); it != cargadas.rend(); ++it)
        if (*it && *it != principal && !hechas.contains(*it)) return *it;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The menu form is left out here because DescargarMnu unloads it once the other windows
        // have closed.
        if (w == principal || hechas.contains(w) || !w->isVisible() || w->objectName() == QLatin1String("frmMnu")) continue;
        if (w->windowType() == Qt::Popup || w->inherits("QMenu")) continue;
        return w;
    }
    return nullptr;
}

// Closes the other windows newest first. A window that keeps itself open (its user chose to
// go on editing) stops the close instead of being asked again and again.
bool cerrarVentanas()
{
    QWidget* principal = Principal();
    QSet<QWidget*> hechas;
    for (;;) {
        QWidget* siguiente = siguienteVentana(principal, hechas);
        if (!siguiente) return true;
        hechas.insert(siguiente);
        // Closing may destroy the window; the guarded pointer then reads as null in the check
        // below.
        QPointer<QWidget> p(siguiente);
        // Read before close(), which hides the window when it succeeds.
        const bool visible = p->isVisible();
        // A hidden screen kept for reuse may refuse; only an open one can hold work.
        if (!p->close() && visible) return false;
        if (p && p->isVisible()) return false;
    }
}

} // namespace

bool CerrarSesionPrincipal(const QString& archivoImportar, bool reiniciar)
{
    // A refusal leaves the session running with its connection open, though windows closed before
    // the refusal stay closed.
    if (!cerrarVentanas()) return false;
    OlvidarPantallas();
    frmLista::descargar();
    DescargarMnu();
    // The closing row goes into the database, so it is written before the connection closes.
    RegistrarSesion(false);
    CerrarConexion();
    if (!archivoImportar.isEmpty()) {
        try {
            RestaurarBaseDatos(archivoImportar, esquema::kVersionActual);
            MostrarMensaje(QStringLiteral("Base de datos restaurada desde\r\n") + QDir::toNativeSeparators(archivoImportar)
                               + QStringLiteral("\r\ncopia del ")
                               + QFileInfo(archivoImportar).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                           Estilo::Informacion, QStringLiteral("Zelbo QK"));
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(QStringLiteral("No se pudo importar la base de datos.\r\n") + e.descripcion, Estilo::Critico,
                           QStringLiteral("Error"));
        }
        // An import restarts the program whether the restore succeeded or failed, since the
        // connection is already closed.
        reiniciar = true;
    }
    // Released before the restart, because start-up sets up this station's devices again.
    LiberarDispositivos();
    if (reiniciar) {
        if (Ganchos().arranque) Ganchos().arranque();
        else Main();
    }
    return true;
}

void CerrarSesion()
{
    frmPrincipal* p = Principal();
    if (!p) return;
    // Set before close() so that it is in place while the closing code runs, and taken back when
    // the window refuses.
    blReiniciar = true;
    if (!p->close()) blReiniciar = false;
}

// Outside kiosk mode this closes the main window and ends the program. In kiosk mode the user
// first picks an option: position 0 or 1 goes on, while 2 or a cancelled chooser (-1) changes
// nothing.
void CerrarZelboQK()
{
    frmPrincipal* p = Principal();
    if (blKiosco) {
        const int opcion = ElegirOpcion(p, {QStringLiteral("&Apagar Equipo"), QStringLiteral("&Cerrar Sesión"),
                                            QStringLiteral("&Cancelar")});
        if (opcion < 0 || opcion == 2) return;
        ModoKiosco(false, p);
        // A refused close returns before SalirWindows, so Windows is not told to end while the
        // main window is still open.
        if (p && !p->close()) return;
        SalirWindows(opcion == 0 ? 3 : 4);
    } else if (p && !p->close()) {
        return;
    }
    if (Ganchos().finPrograma) Ganchos().finPrograma();
    else QCoreApplication::quit();
}

} // namespace zelbo
