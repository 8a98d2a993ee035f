#pragma once
// Every file dialog and print dialog of the program is built here. Qt's file dialog reads the
// files it lists to draw their icons and types; a read of the open SQLite database (or its -wal
// or -shm) closes a descriptor of it, and the kernel then drops every lock SQLite holds on it, so
// another process may checkpoint and delete the -wal under the running program.

#include <QAbstractFileIconProvider>
#include <QAbstractPrintDialog>
#include <QIcon>
#include <QString>
#include <memory>

class QApplication;
class QFileDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace zelbo {

/// Icons and types told by the name alone: nothing listed is opened.
class IconosPorNombre : public QAbstractFileIconProvider {
public:
    IconosPorNombre();
    QIcon icon(IconType tipo) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
    /// The one every dialog uses; made on the GUI thread.
    static IconosPorNombre* comun();

private:
    QIcon iconos_[File + 1];
};

/// The folder a file dialog starts in: `deseada` (the data folder when empty), or another one
/// when that is not a folder or is the open database's own.
QString CarpetaInicialArchivos(const QString& deseada = QString());

/// Qt's own file dialog (never the platform's), with IconosPorNombre, started in
/// CarpetaInicialArchivos(carpeta).
std::unique_ptr<QFileDialog> NuevoDialogoArchivo(QWidget* padre, const QString& titulo = QString(),
                                                 const QString& carpeta = QString(), const QString& filtro = QString());

/// Whether `ruta` is a file of the open database, telling the user so when it is.
bool RechazarArchivoDeBase(const QString& ruta);

/// Shows `d` through the dialog seam and returns the first file chosen (empty when cancelled).
/// A file of the open database is refused with a message, as if cancelled.
QString ArchivoElegido(QFileDialog& d);

/// Qt's print dialog `nombre` for `impresora`, without the options `sin`, through the dialog
/// seam. Whether the user accepted a printer or an output file that is none of the database's.
bool ElegirImpresora(QPrinter& impresora, QWidget* padre, const QString& nombre,
                     QAbstractPrintDialog::PrintDialogOptions sin = {});

/// Makes `d`'s Print button refuse an output file of the open database, keeping the dialog open,
/// before Qt's own check opens that file to ask about overwriting it.
void ProtegerDialogoImpresion(QPrintDialog& d);

/// Keeps Qt's own file dialogs, and the file lists of other dialogs (a printer's output file),
/// away from the database's files: platform dialogs are not used, each one shown gets
/// IconosPorNombre, and a print dialog (Qt's preview opens its own) ProtegerDialogoImpresion.
/// Called from the application object for every event; cheap for the rest.
void ProtegerDialogoMostrado(QObject* receptor);

} // namespace zelbo
