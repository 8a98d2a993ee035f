#pragma once
// "Cuentas por Cobrar": one client at a time, looked up by name, Nit or code. Four pages: the
// open receivables with their payments ("Cuentas"), the totals, overdue buckets and payment
// documents in collection ("Detalle"), the statement with its running balance ("Historial")
// and the ageing by buckets ("A. Saldos"). Due dates are changed in the grid; debit notes are
// charged through the client debit-note form; statement and ageing are previewed and exported.

#include "accounts/Clientes.h"
#include "accounts/CuentasCobrar.h"
#include "accounts/ReporteCuentasC.h"
#include "core/Dinero.h"
#include "posting/PosteoAbonosCliente.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTableWidget;

namespace zelbo {

class FiltroGrid;
class FilaFiltro;

class frmCuentasC : public QDialog {
    Q_OBJECT
public:
    explicit frmCuentasC(QWidget* parent = nullptr);
    ~frmCuentasC() override;

    /// Columns of `rsCuentas` (and `dgrCuentas`).
    enum ColCuentas { cIdCuenta, cFecha, cDocumento, cNDoc, cMonto, cAbonos, cSaldo, cFechaV, cDias, cDescrip, cSeleccion };
    /// Columns of `rsDocumentos` (and `dgrMovimientos`).
    enum ColDocumentos { dBanco, dNumero, dFecha, dPago, dMonto, dSeleccion, dIdDocPago, dIdCaja };
    /// Columns of `rsAntiguedad` that carry a footer total.
    /// Item roles: the value a cell sorts by, the exact amount, the document's place.
    static constexpr int rValor = Qt::UserRole + 1;
    static constexpr int rMonto = Qt::UserRole + 2;
    static constexpr int rOrigen = Qt::UserRole + 3;
    enum ColAntiguedad { aDocumento, aNumero, aFecha, aFechaV, aCargo, aAbonos, aSaldo, aQuince, aTreinta, aCuarenta, aSesenta, aMSesenta };

    /// Clears the screen for a reload; the client stays. Ends on "Cuentas" in payment mode.
    void LimpiarCuentas();
    /// Empties the client fields.
    void VaciarCliente();
    /// Loads the open receivables of `lnIdCliente` and every figure that hangs on them.
    void CargarCuentas();
    /// The filter row of the documents in collection, applied to their rows: numbers with a
    /// comparison, day-first dates, texts by their start; a filter that leaves no row is dropped.
    void AplicarFiltro();
    /// Balance in favour, pending and net balance, open credit notes.
    void SaldoAFavor();
    /// Column widths of the receivables and payments grids from the workstation settings.
    void CargarAnchos();
    /// The action menu (Esc).
    void MenuAcciones();
    /// Writes the statement or ageing grid shown to a file the user names.
    void Exportar();
    /// The accounts report from row `primera` to `ultima` (from 1) on a printer the user
    /// chooses; nothing when the choice is cancelled.
    void ImprimirCuentas(int primera, int ultima);
    /// What that report prints: the grid's columns and rows, each with its payments.
    cobros::ReporteCuentas DatosReporteCuentas(int primera, int ultima);
    /// Print previews of the statement and the ageing.
    void VistaHistorial();
    void VistaSaldos();

    /// Page tabs: 0 "Cuentas", 1 "Detalle", 2 "Historial", 3 "A. Saldos".
    void lblDocumentos_Click(int indice);
    /// Sub-pages of "Detalle": 0 "Deudas atrasadas", 1 "Proximos Pagos".
    void lblDetalle_Click(int indice);
    /// The page shown, by its bold tab.
    int PaginaActual() const;

    /// Accepts on the page shown: the payment on "Cuentas", the settlement of documents in
    /// collection elsewhere.
    void btnAceptar_Click();
    void btnCancelar_Click();
    /// Annuls the ticked documents in collection after the user's Yes, then reloads.
    void btnAnular_Click();
    /// Puts the client in temporary credit once a user of role 2 authorises it.
    void btnCreditoTemp_Click();
    /// Turns the client's credit balance into a client credit note.
    void btnLiquidar_Click();
    void btnExt_Click();
    void btnMin_Click();
    /// Switches the look-up between "Nit" and "Código".
    void btnBusquedaC_Click();
    /// Charges the client a debit note for a reason chosen from a short list.
    void btnNotaDebito_Click();
    /// Prints or previews the page shown.
    void btnPrint_Click();

    /// Changes the due date of row `fila` of `rsCuentas` to `nuevo` (a date, or a day-first
    /// text) after the user's Yes; true when the grid is to take the value.
    bool CambiarFechaV(int fila, const QVariant& nuevo);
    /// The client's payment: the amount due, the payment dialog, one transaction, the reload.
    void Abonar();
    /// The open receivables in the grid's order, with what is in collection and the ticks.
    QVector<abonos::CuentaAbono> CuentasEnOrden() const;
    /// True when a row of the documents grid the filter shows is ticked; says so when none is.
    bool ValidarSeleccionDocumentos();
    /// The ticked documents the filter shows, in the grid's order.
    QVector<abonos::DocumentoEnCobro> DocumentosMarcados() const;
    /// Annul or collect the ticked documents in one transaction; an error is shown after the
    /// rollback.
    void AnularDocumentos();
    void CobrarDocumentos();

    /// Footer text of an ageing column.
    QString PieAntiguedad(int columna) const;

    // The client
    int lnIdCliente = 0;
    std::optional<clientes::DatosCliente> rsCliente;
    bool blCargado = false;
    bool blSinEdicion = true;
    int lnIdCuenta = 0;
    Dinero cySaldoTotal;
    bool blHistorial = false;
    bool blAntiguedad = false;

    // What the postings read: per account what is in collection, the loaded accounts and
    // documents (the selection marks in their "Selección" column).
    QHash<int, Dinero> rsEnCobro;
    QStandardItemModel* rsCuentas;
    QStandardItemModel* rsAbonos;
    QStandardItemModel* rsDetalleAbono;
    QStandardItemModel* rsDocumentos;
    QStandardItemModel* rsHistorial;
    QStandardItemModel* rsAntiguedad;

    // Amounts behind the boxes.
    Dinero cyEnCobro, cySaldo30, cySaldo60, cySaldo90, cySaldoN, cyPagar, cySaldoAFavor, cySaldoBruto, cySaldoReal, cySaldoNotasC;

    QLabel* lblCompany[2];
    QLabel* lblName[2];
    QLabel* lblCliente;
    QLineEdit* txtCliente;
    QLabel* lblNit;
    QLineEdit* txtNit;
    QPushButton* btnBusquedaC;
    QLabel* lblSaldo;
    QLineEdit* txtSaldo;
    QLabel* lblDocumentos[4];
    QFrame* picDocumentos[4];
    QLabel* lblDetalle[2];
    QFrame* picDetalle[2];
    QLabel* Label5;
    QDateEdit* dtpFecha;
    QRadioButton* optTodo;
    QRadioButton* optDoc;
    QCheckBox* Check3;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnPrint;
    QPushButton* btnMin;
    QPushButton* btnExt;
    QPushButton* btnCreditoTemp;
    QPushButton* btnNotaDebito;
    QPushButton* btnAnular;
    QPushButton* btnLiquidar;
    QLineEdit* txtDescripcion;
    QTableView* dgrCuentas;
    QDateEdit* dtpFechaV;
    QTableView* dgrAbonos;
    QTableView* dgrDAbonos;
    QTableView* dgrMovimientos;
    FiltroGrid* filtroMovimientos;
    FilaFiltro* filaFiltroMovimientos;
    QLineEdit* txtEnCobro;
    QLineEdit* txtSaldoBruto;
    QLineEdit* txtSaldoAFavor;
    QLineEdit* txtSaldoReal;
    QLineEdit* txtSaldoNotasC;
    QLineEdit* txtSaldo30;
    QLineEdit* txtSaldo60;
    QLineEdit* txtSaldo90;
    QLineEdit* txtSaldoN;
    QLineEdit* txtPagar;
    QLineEdit* txtPagar30;
    QLineEdit* txtPagar60;
    QLineEdit* txtPagar90;
    QTableView* dgrRpt;
    QDateEdit* dtpFecha1;
    QDateEdit* dtpFecha2;
    QTableView* dgrRptb;
    QTableWidget* dgrRptbPie;
    QDateEdit* dtpFecha1b;
    QDateEdit* dtpFecha2b;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    class Delegado;
    class FiltroFechas;

    void construir();
    void Teclas(QKeyEvent* e, bool& consumida);
    void txtCliente_Enter();
    void txtNit_Enter();
    void clienteTomado();
    void CargarHistorial(int pagina);
    void LlenarHistorial();
    void LlenarAntiguedad();
    void SumarAntiguedad();
    void FiltrarHistorial();
    void FiltrarAntiguedad();
    void CargarAbonos();
    void CargarDetalleAbono();
    void ModoPagina(int modo);
    void PonerMonto(QLineEdit* caja, const Dinero& monto);
    void ajustarNombre();
    /// Runs a posting; a refusal or error is shown after its rollback. True when it committed.
    bool Postear(const std::function<void()>& f, const QString& tituloRegla, bool* rechazado = nullptr);
    /// Runs a handler; a database error is shown, never thrown out of it.
    void Atrapar(const std::function<void()>& f);

    QSortFilterProxyModel* vistaCuentas_;
    FiltroFechas* vistaHistorial_;
    FiltroFechas* vistaAntiguedad_;
    QStringList pie_;
    bool llenando_ = false; ///< a fill never filters its own new rows
};

} // namespace zelbo
