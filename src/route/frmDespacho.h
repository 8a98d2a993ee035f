#pragma once
// "Despacho": hands out the goods of sales saved with their dispatch pending. The list shows the
// waiting sales of a range of days; one chosen row loads its sale, several build one pick list;
// F10 numbers and posts the dispatch and the action menu prints its document.

#include "posting/Numeracion.h"
#include "route/CargaDespacho.h"
#include "ui/MarcoDocumento.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace zelbo::compras {
class DocumentoPlantilla;
}
namespace zelbo::existencias {
class CapturaSeries;
}

namespace zelbo::ruta {

class frmDespacho : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmDespacho(QWidget* padre = nullptr);
    ~frmDespacho() override;

    QDateEdit* dtpFecha1;
    QDateEdit* dtpFecha2;
    QTableWidget* dgrEnCola;
    QPushButton* btnAdd;
    QPushButton* btnCargar;
    QLineEdit* txtCliente;
    QLineEdit* txtNit;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QTableWidget* mshVenta;
    QLineEdit* txtNotasG;
    QLabel* lblTotalPeso;
    QLineEdit* txtTotalPeso;
    QLineEdit* txtSubTotal1;
    QLineEdit* txtDesc;
    QLineEdit* txtTotal;
    QPushButton* btnPrint;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QCheckBox* chkQuib;
    QTableWidget* mshCampos;
    /// The clients of a consolidated dispatch, one row per sale, for its layout.
    QTableWidget* mshClientes;
    /// The client's first names and address wrapped at their layout elements' widths.
    QTableWidget* mshCliente;
    QTableWidget* mshDireccion;
    /// F2 on a code shows the line's long description over the grid; nothing typed is kept.
    QLineEdit* txtDescripcion;
    QLineEdit* txtNombres;
    QLineEdit* txtApellidos;
    QLineEdit* txtDireccion;
    QLineEdit* txtTelefono;
    QLineEdit* txtCodigo;
    QLineEdit* txtVendedor;
    QLineEdit* txtUsuario;
    QLineEdit* txtTLetras;

    /// While set a dispatch notice does not reload the list: from Aceptar until the reset.
    bool blOcupado = false;

    void ListarPendientes();
    void NuevoDespacho();
    void btnNuevo_Click();
    void btnAceptar_Click();
    bool ValidarDespacho();
    bool PedirDespachador();
    void TotalizarDespacho();
    void ConsumidorFinal();
    void MenuAcciones();
    void Imprimir();
    /// F8: shows a posted dispatch again, read-only, for printing.
    void btnCargar_Click();
    void CapturarSeriesEnvio(int IdMovPVBD);
    void AnotarSeriesEnvio();
    /// Long descriptions, serial texts and line notes wrapped into rows of their own under
    /// their line, at the printed width of the layout's detail list.
    void PrepararDetalleDoc();
    void ListarClientesConsolidado();
    /// F2 on a line's code; false (the key not taken) elsewhere or on an empty cell.
    bool MostrarDescripcion();

    /// The waiting sales the list shows, in its order.
    const QVector<VentaPendiente>& pendientes() const { return pendientes_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CargarDocumentosDespacho();
    void dcbDocRg_Click();
    void LeerAjustesImpresion();
    void seleccionCambiada();
    void CargarVenta(int fila);
    void CargarCliente();
    void CargarConsolidado(const QVector<int>& filas);
    void mostrarLineas(const QVector<LineaDespacho>& lineas);
    void CargarCampos();
    void QuitarDetalleDoc();
    /// The chosen type's layout file; empty when it has none or the file is gone.
    QString archivoFormato() const;
    void AjustarCliente(const QString& nombre);
    QVector<int> filasElegidas() const;

    QVector<VentaPendiente> pendientes_;
    /// IdVenta of the sale loaded since the last reset, 0 when none: Aceptar posts only that.
    int lnIdVentaEnvio = 0;
    int lnIdClienteEnvio = 1;
    int lnIdDespachador = 0;
    /// IdMovPV of the posted dispatch shown with F8; -1 when the list was left without a choice.
    int lnIdMovEnvio = -1;
    int lnIdPVentaEnvio = 0;
    QString cyDescuentoVenta;
    /// The custom fields of the client row: grid column and IdCampo.
    QVector<std::pair<int, int>> campos_;
    std::unique_ptr<compras::DocumentoPlantilla> documento_;
    std::unique_ptr<existencias::CapturaSeries> series_;
    PropuestaNumero propuesta_;
};

} // namespace zelbo::ruta
