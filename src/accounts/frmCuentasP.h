#pragma once
// "Cuentas por Pagar": a supplier's open payables, paid with cash out of a register, cheques on
// the business's accounts, a discount and supplier credit notes; and, on "Detalle", the
// supplier's cheques in collection, settled or annulled. The screen collects the payment and
// hands it to the supplier payment posting; nothing is written here.

#include "core/Dinero.h"
#include "posting/PagosSalientes.h"
#include "posting/PosteoPagoProveedor.h"
#include "ui/MarcoDocumento.h"

#include <QDialog>
#include <QHash>
#include <QVariantMap>
#include <QVector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace zelbo {

class FiltroGrid;
class FilaFiltro;

class frmCuentasP : public QDialog {
    Q_OBJECT
public:
    explicit frmCuentasP(QWidget* parent = nullptr);
    ~frmCuentasP() override;

    /// Columns of `dgrCuentas`.
    enum ColCuenta { cIdCuenta, cFecha, cDocumento, cNumero, cMonto, cAbonos, cSaldo, cFechaV, cTC, cSaldoD, cDescrip, cNotas,
                     cSeleccion, ColumnasCuenta };
    /// Columns of `dgrAbonos`: one row per payment of the current payable, annulled ones included.
    enum ColAbono { aIdCuenta, aFecha, aDocumento, aNumero, aAbono, aDescuento, aSaldo, aEstado, aIdDocPago, ColumnasAbono };
    /// Columns of `dgrMovimientos`.
    enum ColDoc { dCuenta, dFecha, dPago, dNumero, dMonto, dSeleccion, dIdDocPago, dIdCaja, ColumnasDoc };

    int lnIdProveedor = 0;
    Dinero cySaldoTotal;
    Dinero cyDescuento;
    Dinero cyTotalCheques;
    QString stDocumentos;
    bool blSinEdicion = true;

    /// The payment's lines; a kind stays "open" once chosen until `Limpiar`.
    QVector<pagos::Efectivo> rsEfectivo;
    QVector<pagos::Cheque> rsCheques;
    QVector<pagos::NotaCredito> rsNotasCredito;
    bool efectivoAbierto = false, chequesAbierto = false, notasAbierto = false;
    /// Per payable, its payments in collection.
    QHash<int, Dinero> rsEnCobro;

    void Limpiar();
    void CargarCuentas();
    void LlenarDocumentos();
    /// Enter in `txtProveedor`.
    void BuscarProveedor();
    void MostrarPagina(int indice);
    int Pagina() const;
    void MenuAcciones();

    // Payment methods.
    void btnAdd_Click();
    void btnSup_Click();
    void EditarForma();
    /// The sum of the payment's lines, cheques in their own currency.
    Dinero Abono() const;
    /// What the payment is worth in local currency on the payables it reaches, as `txtAbono` shows it.
    Dinero AbonoLocal() const;

    /// The payment as the screen holds it, ready for the posting.
    pagos::PagoProveedor PagoEnPantalla() const;
    bool HaySeleccion();
    bool ValidarAbono();
    void btnAceptar_Click();
    void btnAnular_Click();
    void btnCancelar_Click();

    /// A due date, purchase note or exchange rate changed in the grid: confirmed and stored, or
    /// put back.
    void CambiarCelda(QStandardItem* it);
    /// Marks a payable or a document (as a click in "Selección").
    void MarcarCuenta(int fila, bool si);
    void MarcarDocumento(int fila, bool si);

    QLabel* lblName;
    QLabel* lblCompany;
    QPushButton* btnMin;
    QPushButton* btnExt;
    QLineEdit* txtProveedor;
    QComboBox* dcbDocRg;
    QLineEdit* txtDoc;
    QLineEdit* txtSaldo;
    QPushButton* lblDocumentos[2];
    QLabel* Label5;
    QDateEdit* dtpFecha;
    QRadioButton* optDoc;
    QRadioButton* optTodo;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnPrint;
    QStackedWidget* picDocumentos;

    QStandardItemModel* rsCuentas;
    QTableView* dgrCuentas;
    QLabel* Label12;
    QStandardItemModel* rsAbonos;
    QTableView* dgrAbonos;
    QStandardItemModel* rsDetalleAbono;
    QTableView* dgrDAbonos;
    QListWidget* lstDocPago;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QLineEdit* txtAbono;

    QStandardItemModel* rsDocumentos;
    FiltroGrid* filtroDocumentos;
    FilaFiltro* filaFiltro;
    QTableView* dgrMovimientos;
    QLineEdit* txtEnCobro;
    QPushButton* btnAnular;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ajustarDocumento();
    void cargarAbonos();
    void cargarDetalleAbono();
    void recargar();
    Dinero netoSeleccionado(bool* alguna = nullptr) const;
    Dinero propuesta(bool cheque) const;
    void ponerAbono();
    void marcarResaltada();
    /// The cash lines' amounts per register, but line `excepto`'s, for the cash-out dialog.
    QVariantMap efectivoPendiente(int excepto) const;
    /// The cash-out dialog's data for a line: the payment's document and number, which the
    /// cash-out carries, then the line's own values.
    QVariantList datosEfectivo(const QVariant& caja, const QDate& fecha, const QString& descripcion, const QVariant& monto,
                               int excepto) const;
    void agregarEfectivo();
    void agregarCheque();
    void agregarDescuento();
    void agregarNota();
    bool pedirDescuento(Dinero inicial, Dinero& monto);
    /// Collects or annuls the ticked documents, showing a refusal; false when refused. With
    /// `ensayo` nothing stays: only what the posting would refuse now is shown.
    bool CobrarDocumentos(bool cobrar, bool ensayo = false);
    QList<int> filasMarcadasDocumentos() const;

    int byIdPago = 0;
    MapaTeclas teclas_;
    bool conDolares_ = false;
    bool documentoAutomatico_ = false; ///< the payment's document numbers itself
    bool documentoElegido_ = false;    ///< the user chose the document on this opening
    bool cargando_ = false; ///< the screen itself fills cells: no edit to confirm
    QString formatoAbono_;
};

} // namespace zelbo
