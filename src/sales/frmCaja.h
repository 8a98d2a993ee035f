/*
 * Declares the screen that takes a waiting sale from the queue to a charged and printed one.
 * CobrarVenta drives the charge: ValidarCobro checks the screen, pagar runs a payment dialog and
 * hands back the step that stores the payment, and terminarCobro finishes once the charge is
 * stored. The amounts travel between these methods through the text boxes, so txtTotal and
 * txtVuelto are working state and not only display. LimpiarPantalla resets that state between
 * sales, and CambiarDocumento decides which number the next charge carries.
 */
#pragma once
// The cash desk: the queue of sales the sales screens left waiting, the chosen sale loaded as
// it was stored, its charge through the payment dialogs, its number, the drawer and the print.
// The charge itself is CobroCaja's; this screen gathers, asks and shows.

#include "core/Dinero.h"
#include "sales/CobroCaja.h"
#include "sales/DocumentoVenta.h"
#include "sales/ReciboTexto.h"
#include "ui/MarcoDocumento.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zelbo {

class frmCaja : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmCaja(QWidget* parent = nullptr);
    ~frmCaja() override;

    // ---- procedures ----
    void CargarCola();
    void CargarVenta();
    void DatosCliente(int IdCliente);
    void CargarVendedores(int IdVenta);
    void DocumentoPredeterminado();
    void MenuAcciones();
    void CobrarVenta();
    bool ValidarCobro();
    void LimpiarPantalla();
    void CambiarDocumento();
    void LlenarDocumentos();
    void CalcularTotales();
    bool PrepararDetalleDoc();
    void AnotarSeries(int IdMov);
    void btnAdd_Click() { CargarCola(); }
    void btnNuevo_Click();
    void btnPrint_Click();

    /// IdVenta of the queue's chosen entry (0: none).
    int VentaElegida() const;

    // ---- form-level state ----
    bool blCerrar = false;
    // True for the whole run of CobrarVenta, payment dialogs included.
    bool blOcupado = false;
    bool blMenuEsc = true;
    // Asks for the full payment dialog for one charge; blPagoConDocsVenta has the same effect from
    // outside this class.
    bool blPagoConDocs = false;
    // Set by pagar when the cash received is above zero; terminarCobro opens the drawer only then.
    bool blPagoEfectivo = false;
    int inIdResolucion = 0;
    QString stResolucion, stFechaResolucion, stSerie, stRangoResolucion;
    // Last number of the authorised range. A counter equal to it can still be used; one above it
    // closes the range.
    qint64 lnAlResolucion = 0;
    QString stModoGaveta, stEcoGaveta;
    ventas::AjustesDocumento ajustes; ///< the chosen document's print settings
    int lnIdCliente = 1;
    int lnIdClienteAnt = 0;
    Dinero cyDescuento;
    // Cash received in the last accepted dialog, kept for the receipt because no box of this
    // screen holds it.
    Dinero cyEfectivo;
    int lnIdMovVenta = 0;
    // Day on which the screen was last cleared; ValidarCobro compares it with today.
    QDate dtFechaCaja;
    std::vector<caja::FilaCola> rsCola;
    ventas::ReciboTexto recibo{ventas::VarianteRecibo::Caja};

    // ---- controls ----
    QListWidget* dltEnCola;
    QPushButton* btnAdd;
    QLabel* lblCargar;
    QCheckBox* chkOrdenInverso;
    QLineEdit* txtCliente;
    QLineEdit* txtNit;
    QDateEdit* dtpFecha;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QTableWidget* mshVenta;
    QLabel* lblDetalle;
    QLineEdit* txtSubTotal1;
    QLineEdit* txtDesc;
    QLineEdit* txtTotal;
    QLineEdit* txtTotalCliente;
    QLabel* lblTotalCliente;
    QLineEdit* txtTotalPeso;
    QLabel* lblTotalPeso;
    QLabel* lblResolucion;
    QLabel* lblAviso;
    QLabel* lblFormaPago;
    QLabel* lblFechaPago;
    QLabel* lblNotas;
    QLineEdit* txtNotasG;
    QLineEdit* txtNotas;
    QLineEdit* txtDescripcion;
    QLineEdit* txtMsg;
    QLineEdit* txtNombres;
    QLineEdit* txtApellidos;
    QLineEdit* txtDireccion;
    QLineEdit* txtTelefono;
    QLineEdit* txtCodigo;
    QTableWidget* mshCliente;
    QTableWidget* mshDireccion;
    QTableWidget* mshCampos;
    QComboBox* dcbVendedor;
    QLineEdit* txtCodigoV;
    QLineEdit* txtUsuario;
    QLineEdit* txtUsuarioVenta;
    QLineEdit* txtTLetras;
    QLineEdit* txtAhorro;
    QLineEdit* txtVuelto;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QPushButton* btnPrint;
    QCheckBox* chkQuib;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construir();
    void llenarTeclas();
    void cargar();
    void cargarVenta();
    void activar();
    void ponerLinea(int fila, const caja::LineaGuardada& l);
    void cerrarNota(QLineEdit* caja);
    // Leaves its results in the four references. With cancelo true the charge must stop; guardar
    // and trasConfirmar may come back empty.
    void pagar(bool& cancelo, std::function<void(int)>& guardar, Dinero& vuelto, std::function<void()>& trasConfirmar);
    void terminarCobro(const caja::ResultadoCobro& r, Dinero vuelto);
    void imprimirRecibo();
    void datosRecibo();
    Dinero monto(QLineEdit* campo) const;
    QString subclave() const;

    // True when the number shown came from the document's counter and not from the sale itself;
    // passed to the charge as tomarContador.
    bool numeroDelContador_ = false;
    bool cargando_ = false;
    std::unique_ptr<ventas::DocumentoVenta> documento_;
    bool impresoraAbierta_ = false;
};

} // namespace zelbo
