#pragma once
// The production screen: raw materials drawn from the origin's stock, the finished product and
// its generated quantity, the accept flow and the printed document. Checks and posting live in
// Produccion.h.

#include "stock/Produccion.h"
#include "stock/TraspasosPantalla.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmProduccion : public traspasos::PantallaMovimiento {
    Q_OBJECT
public:
    explicit frmProduccion(QWidget* padre = nullptr);

    int inFila = 0;
    bool blEditando = false;
    int lnIdProducto = 0;
    int lnIdDerivado = 0;
    int lnIdProductoFinal = 0;
    bool blProductoFinal = false;
    traspasos::Impresion impresion; ///< layout file, port and printer of the document type

    void CargarDocumentos();
    void CargarOrigenes();
    void CargarDestinos();
    void LimpiarProduccion();
    void MenuAcciones();
    void Producto(int IdProducto);
    void Derivado(int IdProducto, int IdDerivado);
    void CalcularLinea();
    void CalcularTotal();
    void btnAceptar_Click();
    void btnNuevo_Click();
    void btnPrint_Click();
    void dcbDocRg_Click();

    /// The layout file chosen for a document type; tests replace the file dialog.
    std::function<QString()> elegirArchivo;

    QLineEdit* txtProdFinal;
    QLineEdit* txtCantTotal;
    QCheckBox* chkQuib;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QPushButton* btnPrint;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ModeloLineas* m() const;
    void llenarTeclas();
    bool teclaGrid(QKeyEvent* e);
    void teclaProducto(QKeyEvent* e);
    void buscarProductoFinal();
    void borrarLinea();
    int filaNueva();
    int idOrigen() const;
};

} // namespace zelbo
