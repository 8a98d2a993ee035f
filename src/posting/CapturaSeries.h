#pragma once
// The serial-number capture that every stock-moving screen keeps for itself. The dialog lives
// in a later folder (catalog); screens of any folder reach it through this entry point, which
// it registers at start-up.

#include "posting/PosteoExistencias.h"

#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zelbo::existencias {

/// One captured serial or range as the caller reads it after the dialog closed.
struct SerieCapturada {
    int IdProducto = 0;
    int IdDerivado = 0;
    QString NSerie;
    QString NSerieFin; ///< empty for a single serial
};

/// The capture protocol: the caller sets the members, calls `CargarProductos`, shows the dialog
/// with `Mostrar` when `CargarProd`, abandons its save when `Cancelo`, and inside its save hands
/// the capture to `PosteoExistencias::Terminar` (which calls `GuardarCambios`).
class CapturaSeries : public CapturaNSerie {
public:
    bool Cancelo = false;
    bool GuardarDatos = false;
    QWidget* Formulario = nullptr; ///< the calling screen; its grid is found by objectName
    QString NombreControl;
    qint16 colIdProducto = 0;
    qint16 colIdDerivado = 0;
    qint16 colIdTipo = -1; ///< -1: every line is a product line
    int idmovpv = 0;
    bool CargarProd = false;
    int Estado = 0;
    qint16 IdPVenta = 0;
    int IdMovPVBD = 0;
    /// When set, a save stores only these of the captured serials and leaves the others as
    /// captured: a split sale's part stores those of its own units.
    std::optional<QVector<SerieCapturada>> SoloSeries;

    virtual void CargarProductos() = 0;
    /// Shows the dialog modally (through the dialog seam); returns when it was hidden.
    virtual void Mostrar() = 0;
    /// The captured rows in the order of the dialog's grid.
    virtual QVector<SerieCapturada> Series() const = 0;
    /// Stores the captured serials against the lines of `idmovpv`; throws ErrorBaseDatos.
    virtual void GuardarCambios() = 0;
    /// Releases what was captured (the next load starts without carry-over).
    virtual void Descargar() = 0;

    bool TieneLineas() const override { return CargarProd; }
    void GuardarCambios(int idMovPV) override
    {
        idmovpv = idMovPV;
        GuardarCambios();
    }
};

using FuncionCrearCapturaSeries = std::function<std::unique_ptr<CapturaSeries>(QWidget* padre)>;
void RegistrarCapturaSeries(FuncionCrearCapturaSeries f);
/// A new capture owned by the caller; nullptr while no dialog is registered.
std::unique_ptr<CapturaSeries> CrearCapturaSeries(QWidget* padre);

} // namespace zelbo::existencias
