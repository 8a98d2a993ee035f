/*
 * Runs the backup, export and import commands and reports database errors to the user. Backup and
 * export write at once through RespaldarBaseDatos. Import only records the chosen file on the main
 * window and asks it to close, since the restore needs the session's connection closed first.
 */
#include "shell/Respaldos.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "core/Respaldo.h"
#include "shell/frmPrincipal.h"

#include <QDate>
#include <QDir>
#include <QFileDialog>

namespace zelbo {

namespace {

const QString kFiltro = QStringLiteral("Archivos BAK (*.BAK)");

void informarFallo(const ErrorBaseDatos& e)
{
    MostrarMensaje(QStringLiteral("No se pudo realizar la copia de seguridad.\r\n") + e.descripcion, Estilo::Critico,
                   QStringLiteral("Error"));
}

// The file dialog of the menu form, shown through the dialog seam.
QString elegirArchivo(QFileDialog::AcceptMode modo, const QString& nombre)
{
    // Created beforehand so that the dialog has an existing folder to start in.
    QDir().mkpath(CarpetaRespaldos());
    const auto d = NuevoDialogoArchivo(Principal(), QString(), CarpetaRespaldos(), kFiltro);
    d->setObjectName(QStringLiteral("cdbArchivo"));
    d->setAcceptMode(modo);
    // Export accepts a new name, while import requires a file that exists.
    d->setFileMode(modo == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without extension gets ".BAK", so the import's filter finds it again.
    d->setDefaultSuffix(QStringLiteral("BAK"));
    if (!nombre.isEmpty()) d->selectFile(nombre);
    return ArchivoElegido(*d);
}

} // namespace

void CopiaSeguridad()
{
    try {
        RespaldarBaseDatos(QString());
    } catch (const ErrorBaseDatos& e) {
        informarFallo(e);
    }
}

void ExportarBaseDatos()
{
    const QString archivo = elegirArchivo(QFileDialog::AcceptSave,
                                          NombreRespaldo() + FormatoFecha(QDate::currentDate(), QStringLiteral("ddmmyy")));
    if (archivo.isEmpty()) return;
    try {
        RespaldarBaseDatos(archivo);
    } catch (const ErrorBaseDatos& e) {
        informarFallo(e);
    }
}

void ImportarBaseDatos()
{
    const QString archivo = elegirArchivo(QFileDialog::AcceptOpen, QString());
    if (archivo.isEmpty()) return;
    frmPrincipal* p = Principal();
    if (!p) return;
    // Set before close(), which runs the closing code before it returns. If the close is refused
    // the name is cleared, so a later ordinary close does not import the file.
    p->lstDataBase = archivo;
    if (!p->close()) p->lstDataBase.clear();
}

} // namespace zelbo
