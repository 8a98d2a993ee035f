#pragma once
// A purchase screen's layout document: its layout file and printer, kept in the settings under
// the screen's sub-key, printing through the layout print control, the export to a picture,
// and the choice of layout and printer while none is set.

#include "ui/PlantillasIniciales.h"

#include <QString>
#include <optional>
#include <memory>

class QCheckBox;
class QPrinter;
class QWidget;

namespace zelbo::compras {

class DocumentoPlantilla {
public:
    /// `chkQuib` shows the layout's file name; ticked prints through it.
    DocumentoPlantilla(QWidget* pantalla, QCheckBox* chkQuib);
    ~DocumentoPlantilla();

    QString stQuib, stPort, stPrinter;
    /// "Copias" and "Orientacion" (1 portrait, 2 landscape), kept only when read with `copias`;
    /// 0 while none is stored.
    int byCopias = 0, byOrientacion = 0;

    /// Reads "Quib", "Port" and "Printer" of section 3 under `subclave`; with `copias` also
    /// "Copias" and "Orientacion", which printing then uses and the choice of printer stores.
    /// Without them printing takes the copies and orientation of the last printer choice.
    /// `inicial`: the layout used while the user has chosen none.
    void Leer(const QString& subclave, bool copias = false,
              std::optional<plantilla::DocumentoInicial> inicial = std::nullopt);
    /// Writes "Quib" back (the screen's unload).
    void GuardarQuib() const;
    /// Modo 1 prints, 2 exports a JPG picture offered as `nombreImagen`. Without a layout, or
    /// with `chkQuib` unticked, the user chooses layout and printer instead and nothing prints.
    void Imprimir(int Modo, const QString& nombreImagen = QString());

private:
    void elegir();

    QWidget* pantalla_;
    QCheckBox* chkQuib_;
    QString subclave_;
    bool copias_ = false;
    /// The program's current printer: what the last printer dialog left, copies and
    /// orientation included; the system default until then.
    std::unique_ptr<QPrinter> impresora_;
};

} // namespace zelbo::compras
