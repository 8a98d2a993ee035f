#include "ui/DialogoArchivo.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "core/Globales.h"
#include "ui/Dialogos.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QStyle>

namespace zelbo {

IconosPorNombre::IconosPorNombre()
{
    // Made once on the GUI thread: the dialog's list asks for them from a thread of its own.
    QStyle* estilo = QApplication::style();
    iconos_[Computer] = estilo->standardIcon(QStyle::SP_ComputerIcon);
    iconos_[Desktop] = estilo->standardIcon(QStyle::SP_DesktopIcon);
    iconos_[Trashcan] = estilo->standardIcon(QStyle::SP_TrashIcon);
    iconos_[Network] = estilo->standardIcon(QStyle::SP_DriveNetIcon);
    iconos_[Drive] = estilo->standardIcon(QStyle::SP_DriveHDIcon);
    iconos_[Folder] = estilo->standardIcon(QStyle::SP_DirIcon);
    iconos_[File] = estilo->standardIcon(QStyle::SP_FileIcon);
}

QIcon IconosPorNombre::icon(IconType tipo) const { return iconos_[tipo]; }

QIcon IconosPorNombre::icon(const QFileInfo& info) const
{
    return icon(info.isDir() ? Folder : File); // a stat, never a read
}

QString IconosPorNombre::type(const QFileInfo& info) const
{
    if (info.isDir()) return QStringLiteral("Carpeta");
    const QMimeType t = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (t.isDefault()) return info.suffix().isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo ") + info.suffix();
    return t.comment().isEmpty() ? t.name() : t.comment();
}

IconosPorNombre* IconosPorNombre::comun()
{
    static IconosPorNombre* p = new IconosPorNombre; // lives as long as any dialog that uses it
    return p;
}

QString CarpetaInicialArchivos(const QString& deseada)
{
    const QString base = CarpetaBaseAbierta();
    const QStringList candidatas{deseada, stRutaDatos, QDir::homePath(), QDir::tempPath(), QDir::rootPath()};
    for (const QString& c : candidatas) {
        if (c.isEmpty()) continue;
        const QFileInfo f(c);
        if (!f.isDir()) continue;
        const QString real = f.canonicalFilePath();
        if (!base.isEmpty() && real == base) continue;
        return real;
    }
    return QDir::rootPath();
}

std::unique_ptr<QFileDialog> NuevoDialogoArchivo(QWidget* padre, const QString& titulo, const QString& carpeta, const QString& filtro)
{
    // The folder is given at construction: the dialog starts listing it at once, before the
    // icon provider below is in place.
    auto d = std::make_unique<QFileDialog>(padre, titulo, CarpetaInicialArchivos(carpeta), filtro);
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    d->setIconProvider(IconosPorNombre::comun());
    return d;
}

QString ArchivoElegido(QFileDialog& d)
{
    if (MostrarModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    const QString ruta = d.selectedFiles().first();
    if (EsArchivoDeBaseAbierta(ruta)) {
        MostrarMensaje(QStringLiteral("Ese archivo es la base de datos en uso: elija otro."), Estilo::Exclamacion);
        return {};
    }
    return ruta;
}

void ProtegerDialogoMostrado(QObject* receptor)
{
    auto* dialogo = qobject_cast<QDialog*>(receptor);
    if (!dialogo) return;
    if (auto* archivo = qobject_cast<QFileDialog*>(dialogo)) {
        archivo->setOption(QFileDialog::DontUseNativeDialog, true);
        if (archivo->iconProvider() != IconosPorNombre::comun()) archivo->setIconProvider(IconosPorNombre::comun());
    }
    for (QFileSystemModel* m : dialogo->findChildren<QFileSystemModel*>())
        if (m->iconProvider() != IconosPorNombre::comun()) m->setIconProvider(IconosPorNombre::comun());
}

} // namespace zelbo
