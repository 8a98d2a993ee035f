#pragma once
// The shared choosers and data dialogs that many screens open, each opened the same way and
// giving back the same results. The screens themselves live in later folders: each registers
// its implementation here at start-up, and until it does the entry point tells the user so
// and answers as if the dialog had been cancelled.

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

class QLineEdit;

namespace zelbo {

/// Further columns of the row chosen in the search list (the list fills them).
inline QList<int> lnIdsExtra;
/// Who opened the cheque, cash-withdrawal and bank dialogs: 0 = these entry points, 1 = the
/// menu or a bank screen, 2 and 3 = supplier lookups. The dialogs read it when they load.
inline quint8 byLlamada = 0;

/// Search list of kind byTB for stTexto: returns the chosen row's text and sets Id to its key
/// (-1 when nothing was chosen). The list writes further columns into lnIdsExtra.
using FuncionBuscarEnLista = std::function<QString(quint8 byTB, const QString& stTexto, int& Id)>;
/// Quick client dialog; linVendedor 0 = any seller. Returns the client key, -1 when cancelled.
using FuncionBuscarCliente = std::function<int(qint16 linVendedor)>;
/// Supervisor authorisation dialog for the role byTipo: true when it was granted.
using FuncionAutorizarAcceso = std::function<bool(quint8 byTipo)>;
/// Cheque or cash-withdrawal data dialog: fills Datos (six elements) and returns true when
/// the user accepted; the dialog is reset for its next use in either case.
using FuncionDialogoDatos = std::function<bool(QVariantList& Datos)>;
/// Prints a stored cheque from the six values of `DialogoCheque`; true when it was printed.
using FuncionImprimirCheque = std::function<bool(const QVariantList& Datos)>;

void RegistrarBuscarEnLista(FuncionBuscarEnLista f);
void RegistrarBuscarCliente(FuncionBuscarCliente f);
void RegistrarAutorizarAcceso(FuncionAutorizarAcceso f);
void RegistrarDialogoCheque(FuncionDialogoDatos f);
void RegistrarDialogoEgresoCaja(FuncionDialogoDatos f);
void RegistrarImprimirCheque(FuncionImprimirCheque f);

/// The credit note a screen is about to write, as its chooser leaves it: the client or
/// supplier, its name and the note's number. The chooser writes nothing.
struct NotaCreditoElegida {
    int id = 0;
    QString nombre;
    qint64 nDoc = 0;
    /// Set by the caller before the chooser opens: the lines the note will keep
    /// ("quantity~description~amount;" per line), for the chooser to show.
    QString detalle;
    /// Set by the caller: the note is for this owner only (0 = the user chooses), and its amount
    /// may be lowered down from `monto` but not raised (`tope` 0 = the amount is fixed).
    bool idFijo = false;
    double tope = 0;
    /// The amount accepted.
    QString monto;
};
/// Credit-note chooser: tipo 2 a client's note, 1 a supplier's; `monto` and `razon` are shown
/// fixed. True when the user accepted.
using FuncionElegirNotaCredito = std::function<bool(int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& nota)>;
/// Registers the chooser of one kind of note (2 clients', 1 suppliers'); each kind keeps its own,
/// so registering one never replaces another. An empty function removes the kind's chooser.
void RegistrarElegirNotaCredito(int tipo, FuncionElegirNotaCredito f);
bool ElegirNotaCredito(int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& nota);
/// Supplier credit-note chooser for a purchase payment. Datos: 0 the note's key (`IdDoc`),
/// 1 its number, 2 the amount; when element 0 is set the dialog starts on that note and
/// amount (an edit). `todas` lists every note of the supplier, not only the open ones.
/// `usado` answers what this purchase already takes from a note, which lowers the amount
/// proposed and allowed. True, with Datos filled, when the user accepted.
using FuncionNotaCreditoProveedor =
    std::function<bool(int idProveedor, bool todas, const std::function<double(int idDoc)>& usado, QVariantList& Datos)>;
void RegistrarNotaCreditoProveedor(FuncionNotaCreditoProveedor f);
bool DialogoNotaCreditoProveedor(int idProveedor, bool todas, const std::function<double(int idDoc)>& usado,
                                 QVariantList& Datos);

/// Chooser of pending incoming shipments: the chosen movement's `IdMovPV`, -1 when cancelled.
using FuncionElegirEnvio = std::function<int()>;
void RegistrarElegirEnvio(FuncionElegirEnvio f);
/// Until the dispatch screens register it, says it is not available and answers -1.
int ElegirEnvio();

/// Opens the search list of kind byTB with stTexto (trimmed, also in the caller's variable).
/// Id receives the chosen key (-1 for none). When Ids holds elements, lnIdsExtra is first
/// reset to as many zeros and each element then receives the same element of lnIdsExtra.
QString BuscarEnLista(quint8 byTB, int& Id, QString& stTexto, QList<int>& Ids);
QString BuscarEnLista(quint8 byTB, int& Id, QString& stTexto);
/// The same for the text of a screen's box: the box shows the text chosen, and keeps what the
/// user typed when the list is cancelled (Id -1).
void BuscarDesdeCaja(QLineEdit* caja, quint8 byTB, int& Id, QString& stTexto);
/// Quick client dialog: the client chosen or stored, -1 when cancelled.
int BuscarCliente();
/// The same, accepting only the clients of the seller linVendedor.
int BuscarClienteVendedor(int linVendedor);
/// True at once when the logged-in user has exactly the role byTipo (0 user, 1 supervisor,
/// 2 limited); otherwise the supervisor authorisation decides.
bool AutorizarAcceso(quint8 byTipo);
/// Cheque data: 0 bank account key (out), 1 date, 2 cheque number, 3 payee, 4 reference,
/// 5 amount. False, with Datos untouched, when the user cancelled.
bool DialogoCheque(QVariantList& Datos);
/// Cash-withdrawal data: 0 cash register key, 1 date, 2 document number, 3 description,
/// 4 document type key, 5 amount; optionally 6, what the caller's other lines not yet posted
/// take from each register (a map from the register key as text to the amount), which the
/// warning before a register goes below zero counts; optionally 7, true when 2 and 4 are the
/// caller's own payment's document and number, which the cash-out carries: shown, not
/// changed; optionally 9, true when 5 is the caller's own amount, shown and not typed over.
/// Accepted, 8 is true when 2 is the proposal of a self-numbering document left as shown, which
/// the posting may move on from; a number typed is refused when taken. False, with Datos
/// untouched, when the user cancelled.
bool DialogoEgresoCaja(QVariantList& Datos);
/// Prints a cheque the caller has already stored (after its commit), on the account's layout.
/// False when nothing was printed, also while no bank screen has registered the printing.
bool ImprimirCheque(const QVariantList& Datos);

} // namespace zelbo
