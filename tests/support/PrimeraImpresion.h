#pragma once
// A new installation's first document: the starting layouts written into a data folder of the
// test, and the real renderer behind the print seam, so that a screen prints to a PDF file on the
// layout it falls back on. A control the layout names but the screen lacks prints blank, which a
// PDF's text does not show: each print records those names with the layout's file name.

#include "core/Globales.h"
#include "core/Registro.h"
#include "support/VistaPreviaPdf.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/PlantillasIniciales.h"
#include "ui/RenderizadorPlantilla.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

namespace prueba {

class PrimeraImpresion {
public:
    /// Installs the starting layouts in `carpeta`/datos, the data folder until destroyed.
    explicit PrimeraImpresion(const QString& carpeta)
        : datos_(QDir(carpeta).filePath(QStringLiteral("datos"))), antes_(zelbo::stRutaDatos)
    {
        instaladas = zelbo::plantilla::InstalarPlantillasIniciales(datos_);
        zelbo::stRutaDatos = datos_ + QLatin1Char('/');
        zelbo::RegistrarImprimirPlantilla([this](int modo, QWidget* pantalla, QString& archivo, int orientacion, int copias,
                                                 QString& impresora, const QString& salida, QString& papel) {
            impresos << QFileInfo(archivo).fileName() + QLatin1Char('|') + faltantes(pantalla, archivo).join(QLatin1Char(','));
            return zelbo::DibujarPlantilla(modo, pantalla, archivo, orientacion, copias, impresora, salida, papel);
        });
    }
    ~PrimeraImpresion()
    {
        zelbo::RegistrarImprimirPlantilla({});
        zelbo::stRutaDatos = antes_;
    }
    PrimeraImpresion(const PrimeraImpresion&) = delete;
    PrimeraImpresion& operator=(const PrimeraImpresion&) = delete;

    static QString nombre(zelbo::plantilla::DocumentoInicial d) { return zelbo::plantilla::NombrePlantillaInicial(d); }

    /// Makes the documents kept under `subclave` print to a PDF file of the test; its path.
    QString pdf(const QString& subclave)
    {
        const QString ruta = QDir(datos_).filePath(QStringLiteral("impreso%1.pdf").arg(++pdfs_));
        zelbo::GuardarRegistro(QStringLiteral("Printer"), ruta, 3, subclave);
        return ruta;
    }

    /// The parts of `partes` the PDF's text (cells of a line kept together) does not hold.
    static QStringList faltanEnPdf(const QString& pdf, const QStringList& partes, QString* texto = nullptr)
    {
        const QString t = TextoPdf(pdf, true);
        if (texto) *texto = t;
        QStringList r;
        for (const QString& p : partes)
            if (!t.contains(p)) r << p;
        return r;
    }

    int instaladas = 0;
    /// One entry for each print: the layout's file name, "|", the bound controls the screen lacks.
    QStringList impresos;

private:
    static QStringList faltantes(QWidget* pantalla, const QString& archivo)
    {
        QStringList r;
        zelbo::plantilla::Plantilla p;
        if (!pantalla || !zelbo::plantilla::Leer(archivo, p)) return r;
        for (const zelbo::plantilla::Linea& l : p.elementos) {
            const QString control = l.item(6);
            if (l.item(2).trimmed() != QLatin1String("2") || control.isEmpty()) continue;
            if (pantalla->objectName() != control && !pantalla->findChild<QWidget*>(control) && !r.contains(control)) r << control;
        }
        return r;
    }

    QString datos_, antes_;
    int pdfs_ = 0;
};

} // namespace prueba
