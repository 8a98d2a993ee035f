#include "shell/Sesion.h"

#include "core/Conexion.h"
#include "core/Dialogos.h"
#include "core/Globales.h"
#include "core/Respaldo.h"
#include "core/mdlPrincipal.h"
#include "shell/Opciones.h"
#include "shell/frmMnu.h"
#include "shell/frmPrincipal.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QTime>
#include <QWidget>

namespace zelbo {

GanchosSesion& Ganchos()
{
    static GanchosSesion g;
    return g;
}

int RegistrarSesion(bool inicio)
{
    return mdlPrincipal::InsertarRegistro(
        QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"), QStringLiteral("IdMov"), 0,
        {0, sgIdUsuario, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
         QStringLiteral("0"), inicio ? QStringLiteral("Inicio de sesión") : QStringLiteral("Cierre de sesión")});
}

namespace {

// Closes the other windows newest first. Qt lists top-level widgets in no promised order, so
// the creation order kept by each window's object id is not available; the reverse of the
// list stands for it. A window that keeps itself open stops the close.
bool cerrarVentanas()
{
    QWidget* principal = Principal();
    for (;;) {
        QWidget* siguiente = nullptr;
        const QWidgetList lista = QApplication::topLevelWidgets();
        for (auto it = lista.rbegin(); it != lista.rend(); ++it) {
            QWidget* w = *it;
            if (w == principal || !w->isVisible() || w->objectName() == QLatin1String("frmMnu")) continue;
            if (w->windowType() == Qt::Popup || w->inherits("QMenu")) continue;
            siguiente = w;
            break;
        }
        if (!siguiente) return true;
        QPointer<QWidget> p(siguiente);
        if (!p->close()) return false;
        if (p && p->isVisible()) return false;
    }
}

} // namespace

bool CerrarSesionPrincipal(const QString& archivoImportar, bool reiniciar)
{
    if (!cerrarVentanas()) return false;
    DescargarMnu();
    RegistrarSesion(false);
    CerrarConexion();
    if (!archivoImportar.isEmpty()) {
        try {
            RestaurarBaseDatos(archivoImportar);
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(QStringLiteral("No se pudo importar la base de datos.\r\n") + e.descripcion, Estilo::Critico,
                           QStringLiteral("Error"));
        }
        reiniciar = true;
    }
    if (Ganchos().liberarDispositivos) Ganchos().liberarDispositivos();
    if (reiniciar && Ganchos().arranque) Ganchos().arranque();
    return true;
}

void CerrarSesion()
{
    frmPrincipal* p = Principal();
    if (!p) return;
    blReiniciar = true;
    if (!p->close()) blReiniciar = false;
}

void CerrarZelboQK()
{
    frmPrincipal* p = Principal();
    if (blKiosco) {
        const int opcion = ElegirOpcion(p, {QStringLiteral("&Apagar Equipo"), QStringLiteral("&Cerrar Sesión"),
                                            QStringLiteral("&Cancelar")});
        if (opcion < 0 || opcion == 2) return;
        if (Ganchos().modoKiosco) Ganchos().modoKiosco(false);
        if (p && !p->close()) return;
        if (Ganchos().salirSistema) Ganchos().salirSistema(opcion == 0 ? 3 : 4);
    } else if (p && !p->close()) {
        return;
    }
    if (Ganchos().finPrograma) Ganchos().finPrograma();
    else QCoreApplication::quit();
}

} // namespace zelbo
