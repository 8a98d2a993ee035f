#pragma once
// Payment of an amount a client owes (a sale, a waiting sale at the cash desk, a payment on
// account) in cash, payment documents, the client's credit notes and bank deposits. Accepting
// runs the payment checks and hides the dialog; the caller then posts with `Guardar` inside its
// own transaction and shows the change after its commit. The same form shows a stored payment.

#include "core/Dinero.h"
#include "posting/Numeracion.h"
#include "posting/PosteoPago.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;

namespace zelbo {

class ModeloPago;

class frmPagoVenta : public QDialog {
    Q_OBJECT
public:
    /// `plnIDRutero` and `plnIdPVenta` choose the registers offered, so they come before loading.
    explicit frmPagoVenta(int plnIDRutero = 0, int plnIdPVenta = 0, QWidget* parent = nullptr);
    ~frmPagoVenta() override;

    bool VENTA = true;
    int lnIdCliente = 0;
    QDate FechaVenta;
    Dinero TotalAPagar;
    Dinero TotalPref;
    int lnIdMov = 0;
    int plnIDRutero = 0;
    int plnIdPVenta = 0;
    bool Cancelo = false;
    bool AbonarDif = false;
    QDate FechaPago;
    bool pblCargarPago = false;

    /// Recomputes the totals, the amount in words and the difference.
    void Total();
    /// Posts the accepted payment; `lnIdMovCj` 0 takes a new cash-movement key and receives the
    /// key used. Returns the change for the caller to show after its commit. Throws on failure.
    Dinero Guardar(int& lnIdMovCj);
    Dinero Guardar();
    /// What puts back what `Guardar` changes here (balance, number, the rows' stored ids), for a
    /// save run again after the server rolled it back.
    std::function<void()> Recordar();
    /// Acceptance: the checks; hides the dialog when they pass.
    void Aceptar();
    void Cancelar();
    /// Stored-payment view: loads the payment of movement `lnIdMov`.
    void CargarPago();
    /// Stored-payment view: the receipt of the chosen type numbered as `txtDocRg`.
    void BuscarRecibo();
    /// Prints the receipt through its layout, or first asks for the layout and the printer.
    /// With immediate printing, a payment being taken is accepted and its receipt waits for
    /// `ImprimirGuardado`: it carries the number the posting stores.
    void Imprimir();
    /// After the caller's commit: prints the receipt that the print button asked for.
    void ImprimirGuardado();
    /// After the caller's commit: the notice that the receipt took another number than the
    /// proposal shown, which another document took meanwhile; empty when it kept it.
    QString AvisoNumero() const;
    /// After a refused save: the receipt number as typed is taken, and the dialog is to be
    /// shown again with everything as accepted for the user to mend it.
    bool NumeroTomado() const;
    /// The print button accepted the payment; its receipt is printed once it is stored.
    bool blImprimirAlGuardar = false;

    Dinero Monto(QLineEdit* campo) const;
    void PonerMonto(QLineEdit* campo, Dinero v);
    int IdCaja() const;
    int IdDocRg() const;

    QLabel* lblTitulo[2];
    QComboBox* dcbCaja;
    QDateEdit* dtpFecha;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QLineEdit* txtDescripcion;
    QLineEdit* txtVenta;
    QLineEdit* txtEfectivo;
    QLineEdit* txtDocumentos;
    QLineEdit* txtDepositos;
    QLineEdit* txtMonto;
    QLineEdit* txtDif;
    QLineEdit* txtTLetras;
    QLineEdit* txtCliente;
    QLineEdit* txtNombres;
    QLineEdit* txtApellidos;
    QLineEdit* txtDireccion;
    QLineEdit* txtNit;
    QLineEdit* txtTelefono;
    QLineEdit* txtCodigo;
    QTabWidget* tabDocumentos;
    QTableView* dgrMovimientos;
    QTableView* dgrDepositos;
    ModeloPago* lrsMovimientos;
    ModeloPago* rsDepositos;
    QCheckBox* chkNoVuelto;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;
    QPushButton* btnPrint;
    QCheckBox* chkQuib;

    /// Print settings of the chosen receipt type.
    QString stArchivo, stPuerto, stImpresora, stPapel;
    int byCopias = 1;
    int byOrientacion = 1;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    /// The layout printed once a copy, for the user at this screen.
    void imprimirCopias();
    void cargarListas();
    void documentoElegido();
    void leerImpresion();
    QString subclaveImpresion() const;
    void mostrarCliente();
    void calcularDiferencia();
    void agregarLinea();
    void quitarLinea();
    void menuPago();
    void numeroEditado(int fila);
    void enfocar(QTableView* grid, int columna, int fila);
    bool documentosVisibles() const;

    Dinero cyNotasCredito;
    bool calculando_ = false;
    PropuestaNumero propuesta_;
    qint64 mostrado_ = 0; ///< the receipt number as accepted, before the posting stored one
};

} // namespace zelbo
