#include "ui/DialogoArchivo.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "core/Globales.h"
#include "ui/Dialogos.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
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

namespace {
void avisarArchivoDeBase()
{
    MostrarMensaje(QStringLiteral("Ese archivo es la base de datos en uso: elija otro."), Estilo::Exclamacion);
}
} // namespace

bool RechazarArchivoDeBase(const QString& ruta)
{
    if (!EsArchivoDeBaseAbierta(ruta)) return false;
    avisarArchivoDeBase();
    return true;
}

QString ArchivoElegido(QFileDialog& d)
{
    if (MostrarModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    const QString ruta = d.selectedFiles().first();
    return RechazarArchivoDeBase(ruta) ? QString() : ruta;
}

bool ElegirImpresora(QPrinter& impresora, QWidget* padre, const QString& nombre, QAbstractPrintDialog::PrintDialogOptions sin)
{
    QPrintDialog d(&impresora, padre);
    d.setObjectName(nombre);
    d.setOptions(d.options() & ~sin);
    ProtegerDialogoImpresion(d);
    if (MostrarModal(d) != QDialog::Accepted) return false;
    // Whatever way it was accepted, nothing prints over the database.
    return !RechazarArchivoDeBase(impresora.outputFileName());
}

namespace {

const char* const kImpresionProtegida = "zelboImpresionProtegida";

// The output file as Qt's check opens it (a relative name from the working folder) and as the
// printer is then given it (from the home folder).
bool salidaEsDeLaBase(const QString& texto)
{
    if (texto.isEmpty()) return false;
    if (EsArchivoDeBaseAbierta(texto)) return true;
    return QDir::isRelativePath(texto) && EsArchivoDeBaseAbierta(QDir::home().filePath(texto));
}

} // namespace

void ProtegerDialogoImpresion(QPrintDialog& d)
{
    if (d.property(kImpresionProtegida).toBool()) return;
    d.setProperty(kImpresionProtegida, true);
    auto* botones = d.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* salida = d.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!botones || !salida) return;
    // Qt's Print button checks the output file by opening it, and keeps it open while it asks
    // whether to overwrite it: the database's file is refused before that check runs.
    if (!QObject::disconnect(botones, SIGNAL(accepted()), &d, SLOT(_q_checkFields()))) {
        qWarning("El diálogo de impresión no se pudo proteger: se comprueba su salida al aceptarlo.");
        return;
    }
    QObject::connect(botones, &QDialogButtonBox::accepted, &d, [&d, salida] {
        if (salida->isEnabled() && salidaEsDeLaBase(salida->text())) {
            avisarArchivoDeBase();
            salida->setFocus();
            salida->selectAll();
            return;
        }
        QMetaObject::invokeMethod(&d, "_q_checkFields");
    });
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
    if (auto* impresion = qobject_cast<QPrintDialog*>(dialogo)) ProtegerDialogoImpresion(*impresion);
}

} // namespace zelbo
