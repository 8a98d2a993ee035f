#pragma once
// The purchase-order screen: supplier, number, dates, destination, payment kind and the order
// lines. The lines' rules and the save live in OrdenCompra.h; this class moves values between
// the controls and them.

#include "core/Dinero.h"
#include "ui/GridLineas.h"
#include "ui/MarcoDocumento.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo::catalogo {
class frmPrecios;
}

namespace zelbo::compras {

class DocumentoPlantilla;

class frmOCompras : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmOCompras(QWidget* padre = nullptr);
    ~frmOCompras() override;

    int llnIdProveedor = 0;
    int lnIdOrden = 0;
    int lnIdMovOrden = 0; ///< the loaded order's movement, which its replacement is claimed under
    Dinero cyDescuento;
    bool blProveedorElegido = false;
    bool blMenuActivo = true;
    int inFila = 0;
    int lnIdProducto = 0;
    int lnIdDerivado = 0;

    void LimpiarPantalla();
    void CargarDestinos();
    void MenuAcciones();
    void btnAceptar_Click();
    void btnNuevo_Click();
    void btnCargar_Click();
    void btnModificar_Click();
    /// The checks before the save; may renumber, or mark the order for replacement.
    bool ValidarOrden();
    /// Writes the order; false when the database refused it (the user was told).
    bool GuardarOrden();
    /// 1 prints, 2 exports a picture.
    void ImprimirOrden(int Modo);

    void AgregarProducto(int IdProducto);
    void AgregarDerivado(int IdDerivado);
    void AgregarDescuento(Dinero Monto);
    bool CargarDerivados(int IdProducto);
    void CalcularImporteLinea();
    void CalcularTotalesOrden();
    void CargarOrden(int IdOrden);

    QLabel* lblProd;
    QLabel* lblDetalle;
    QLineEdit* txtProveedor;
    QCheckBox* chkConservar;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QDateEdit* dtpFechaE;
    QComboBox* dcbOrigen;
    QLineEdit* txtProducto;
    QPushButton* btnProd;
    QPushButton* btnCargar;
    QPushButton* btnModificar;
    GridLineas* mshCompra;
    ListaEmergente* mshDerivados;
    QLineEdit* txtDescripcion;
    QLineEdit* txtSubTotal;
    QLineEdit* txtDesc;
    QLineEdit* txtTotal;
    QComboBox* cmbPago;
    QCheckBox* chkQuib;
    QPushButton* btnPrint;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QLineEdit* txtUsuario;
    QLineEdit* txtTLetras;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum Clase { Cantidad = 1, Precio, Monto };
    ModeloLineas* m() const;
    void llenarTeclas();
    bool teclaGrid(QKeyEvent* e);
    void teclaProducto();
    void buscarProveedor();
    void escribirEdicion(int fila, int col, const QString& texto, int clase);
    void borrarLinea();
    void descuentoDesdeTotal();
    void cambioDescuento();
    void bloquear(bool guardada);
    int filaNueva();

    bool reemplazar_ = false;
    /// The number the screen proposed, while `txtDocRg` shows it untouched (0: none).
    qint64 propuesta_ = 0;
    bool descuentoEnCurso_ = false;
    std::unique_ptr<DocumentoPlantilla> documento_;
    std::unique_ptr<catalogo::frmPrecios> fPrecios;
};

void RegistrarPantallaOrdenes();

} // namespace zelbo::compras
