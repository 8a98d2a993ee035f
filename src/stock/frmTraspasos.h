#pragma once
// The transfer screen: document, origin and destination, motive, the line grid drawn from the
// origin's stock, the accept flow with the serial capture, reloads of earlier transfers and of
// a service order's parts, and the printed document. Checks and posting live in Traspasos.h.

#include "posting/CapturaSeries.h"
#include "stock/Traspasos.h"
#include "stock/TraspasosPantalla.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmTraspasos : public traspasos::PantallaMovimiento {
    Q_OBJECT
public:
    explicit frmTraspasos(QWidget* padre = nullptr);
    ~frmTraspasos() override;

    // Screen state.
    quint8 byTipoD = 0;
    traspasos::Impresion impresion; ///< layout file, port and printer of the document type
    bool blVerCosto = false;
    int lnIdOrdenServicio = 0;
    int lnIdMovPVOrden = 0; ///< the loaded order's movement, which its transfer is claimed under
    int lnCambioOrden = 0;  ///< and its change stamp, claimed with it
    int inCombo = 0;
    bool blExpandiendo = false;
    bool blEditando = false;
    int inFila = 0;
    int lnIdProducto = 0;
    int lnIdDerivado = 0;
    bool blCargando = false;
    int lnIdMovPVCarga = 0;
    int lnIdMovTraspaso = 0;

    void LimpiarTraspaso();
    void CargarDocumentos();
    void CargarOrigenes();
    void CargarDestinos();
    void MenuAcciones();
    void ExpandirCombo();
    void btnAceptar_Click();
    void btnNuevo_Click();
    void btnProd_Click();
    void btnCargar_Click();
    void btnPrint_Click();
    void dcbDocRg_Click();

    // Line entry.
    void Producto(int IdProducto, double Cantidad);
    void Derivado(int IdProducto, int IdDerivado, double Cantidad);
    bool HayExistencia(int IdProducto, int IdDerivado, double Cantidad);
    int BuscarLinea(int IdProducto, int IdLote) const;
    void CalcularLinea();
    void CalcularTotal();

    // Loads and the document.
    void CargarTraspaso(int IdMovPV);
    void CargarSeriesTraspaso(int IdMov);
    void CargarOrdenServicio(int IdOrdenServicio);
    bool AjustarDescripciones();

    /// The layout file chosen for a document type; tests replace the file dialog.
    std::function<QString()> elegirArchivo;

    QPushButton* btnCargar;
    QLabel* lblCargar;
    QPushButton* btnPrint;
    QCheckBox* chkQuib;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;

    /// The screen's own serial capture (created by the accept flow).
    existencias::CapturaSeries* capturaSeries() const { return fNSerie.get(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ModeloLineas* m() const;
    void llenarTeclas();
    bool teclaGrid(QKeyEvent* e);
    void teclaProducto(QKeyEvent* e);
    void elegido(int idProducto, int idDerivado);
    void escribirEdicion(int fila, int col, const QString& texto, int clase);
    void borrarLinea();
    int filaNueva();
    void motivoPorOmision();
    void leerImpresion();
    void congelar(bool carga);
    void cargarLinea(int idProducto, int idDerivado, int idLote, double cantidad);
    QString origen() const;
    int idOrigen() const;

    std::unique_ptr<existencias::CapturaSeries> fNSerie;
    /// A service order's part being loaded: its quantity spread over the lots, never more.
    double repartir_ = 0;
};

} // namespace zelbo
