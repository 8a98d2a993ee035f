#include "ui/ImpresionPlantilla.h"

#include "ui/Dialogos.h"

#include <QFileDialog>

namespace zelbo {

namespace {
FuncionImprimirPlantilla& instalada()
{
    static FuncionImprimirPlantilla f;
    return f;
}
} // namespace

void RegistrarImprimirPlantilla(FuncionImprimirPlantilla f) { instalada() = std::move(f); }

QString ElegirArchivoPlantilla(QWidget* padre)
{
    QFileDialog d(padre);
    d.setObjectName(QStringLiteral("dlgUno"));
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilter(QStringLiteral("Archivos Quib (*.qib)"));
    if (MostrarModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}

int ImprimirPlantilla(int modo, QWidget* pantalla, QString& archivo, int orientacion, int copias, QString& impresora,
                      const QString& salida, QString& papel)
{
    const auto& f = instalada();
    if (!f) return kSinImpresionPlantilla;
    return f(modo, pantalla, archivo, orientacion, copias, impresora, salida, papel);
}

int ImprimirPlantilla(int modo, QWidget* pantalla, QString& archivo, QObject*, int orientacion, int copias,
                      QString impresora, const QString& salida, QString papel)
{
    return ImprimirPlantilla(modo, pantalla, archivo, orientacion, copias, impresora, salida, papel);
}

} // namespace zelbo
