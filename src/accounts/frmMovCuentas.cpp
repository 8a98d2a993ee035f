/*
 * Records a deposit or a withdrawal on a bank account, using one grid for both. Choosing the type
 * refills the lists, empties the grid and decides which columns show; a deposit takes as many
 * lines as the user adds, a withdrawal a single row with only its amount visible. Cell editors
 * write keys and texts into the model, and its change signal keeps the total current. Accepting
 * runs the checks, then copies the controls into one movement and posts it, and the form is
 * cleared only once that succeeds.
 */
#include "accounts/frmMovCuentas.h"

#include "accounts/ListasBanco.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "posting/PosteoMovBanco.h"
#include "schema/Codigos.h"
#include "ui/Pantalla.h"
#include "ui/RegistroFormularios.h"
#include "ui/frmMenu.h"
#include "ui/CampoNumero.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace zelbo {

using namespace codigos;

namespace {

const QString kTitulo = QStringLiteral("Cuentas");
// Both texts are entries of the type box and also the values its current text is compared with, so
// the entries and the comparisons have to keep using these constants.
const QString kIngreso = QStringLiteral("Ingreso");
const QString kEgreso = QStringLiteral("Egreso");
// The order must match the header labels and the four items that agregarFila creates, because rows
// are read by these positions.
enum Columna { Documento = 0, Banco = 1, Numero = 2, Monto = 3 };

/// A drop-down over (key, text) pairs as the editor of a key column.
class DelegadoLista : public QStyledItemDelegate {
public:
    DelegadoLista(QString sql, QObject* parent)
        : QStyledItemDelegate(parent)
        , sql_(std::move(sql))
    {}
    // The query runs whenever a cell is opened for editing, so the list reflects the table at that
    // moment. A failed query is absorbed here, and the editor still opens with whatever the list
    // holds.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(padre);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        try {
            LlenarCombo(c, sql_);
        } catch (const ErrorBaseDatos&) {
        }
        return c;
    }
    // The choice is restored from the key in Qt::UserRole, not from the text on display, so a row
    // made by agregarFila with a key and no text still opens on its entry.
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        ElegirId(static_cast<QComboBox*>(editor), i.data(Qt::UserRole).toInt());
    }
    // Key and text are stored under separate roles of the same cell: the key drives the flags, the
    // checks and the saving, the text is only what the grid shows. With key 0 the text is blanked,
    // so a typed name that matched no entry does not stay on display as if it had been chosen.
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        const int id = IdElegido(c);
        m->setData(i, id, Qt::UserRole);
        m->setData(i, id == 0 ? QString() : c->currentText(), Qt::DisplayRole);
    }

private:
    QString sql_;
};

/// A line's amount is typed in a money box: what it cannot hold is refused at its key, and said.
class DelegadoMonto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the editor is replaced; the base delegate moves the text both ways. QStandardItem keeps
    // the edited value and the displayed text as one, which is why the total can read the amount
    // with text().
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(padre);
        e->setObjectName(QStringLiteral("txtEMonto"));
        CampoNumero(e, 13, 2, QStringLiteral("Monto"));
        return e;
    }
};

} // namespace

ModeloLineasBanco::ModeloLineasBanco(QObject* parent)
    : QStandardItemModel(0, 4, parent)
{
    setHorizontalHeaderLabels({QStringLiteral("Documento"), QStringLiteral("Banco"), QStringLiteral("Número"), QStringLiteral("Monto")});
}

// Only deposit lines are restricted, and the kind cell stays open so that a line can be started.
// With kind 0 the bank, number and amount are all locked; once the kind is Efectivo the amount
// opens and the other two stay locked.
Qt::ItemFlags ModeloLineasBanco::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QStandardItemModel::flags(i);
    if (!ingreso || !i.isValid() || i.column() == Documento) return f;
    // A line's other cells wait for its kind; cash has no bank and no number.
    const int pago = idPago(i.row());
    if (pago == 0 || (pago == FormasPago::Efectivo && (i.column() == Banco || i.column() == Numero))) f &= ~Qt::ItemIsEditable;
    return f;
}

int ModeloLineasBanco::idPago(int fila) const { return index(fila, Documento).data(Qt::UserRole).toInt(); }
int ModeloLineasBanco::idEmisor(int fila) const { return index(fila, Banco).data(Qt::UserRole).toInt(); }

// All four items are created, even the blank ones, because the total, the checks and the saving
// dereference item(f, column) without testing it. The keys are set before the row joins the model,
// so they raise no itemChanged.
void ModeloLineasBanco::agregarFila(int pago, int emisor)
{
    QList<QStandardItem*> fila;
    for (int c = 0; c < 4; ++c) fila << new QStandardItem;
    fila[Documento]->setData(pago, Qt::UserRole);
    fila[Banco]->setData(emisor, Qt::UserRole);
    appendRow(fila);
}

// The controls come first, then the connections, and LimpiarMovimiento only after both: it fills
// the lists, resets the grid and recomputes the total, so it needs every one of those controls to
// exist.
frmMovCuentas::frmMovCuentas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMovCuentas"));
    setWindowTitle(QStringLiteral("Movimientos de Cuentas"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    cmbTipoM = new QComboBox(this);
    cmbTipoM->setObjectName(QStringLiteral("cmbTipoM"));
    dcbDoc = ListaDatos(this, "dcbDoc");
    txtDocRg = new QLineEdit(this);
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    txtDocRg->setObjectName(QStringLiteral("txtDocRg"));
    FijarTag(txtDocRg, QStringLiteral("1,3,Recibo"));
    dtpFecha = new QDateEdit(QDate::currentDate(), this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dcbCuenta = ListaDatos(this, "dcbCuenta");
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    rsDetalle = new ModeloLineasBanco(this);
    dgrMovimientos = new QTableView(this);
    dgrMovimientos->setObjectName(QStringLiteral("dgrMovimientos"));
    dgrMovimientos->setModel(rsDetalle);
    // Kinds 2 and 4 are left out for a line, although 4 can be the document of the whole deposit
    // in dcbDoc.
    dgrMovimientos->setItemDelegateForColumn(
        Documento, new DelegadoLista(QStringLiteral("SELECT IdPago, Pago FROM Pagos WHERE IdPago <> 2 AND IdPago <> 4 ORDER BY IdPago"), this));
    dgrMovimientos->setItemDelegateForColumn(
        Banco, new DelegadoLista(QStringLiteral("SELECT IdEmisor, Emisor FROM Emisores WHERE TipoE = 1 ORDER BY IdEmisor"), this));
    dgrMovimientos->setItemDelegateForColumn(Monto, new DelegadoMonto(this));
    btnAdd = BotonBanco(this, "btnAdd", QStringLiteral("Agregar (Ctrl++)"));
    btnSup = BotonBanco(this, "btnSup", QStringLiteral("Eliminar (Ctrl+-)"));
    txtMonto = new QLineEdit(this);
    txtMonto->setObjectName(QStringLiteral("txtMonto"));
    txtMonto->setReadOnly(true);
    btnAceptar = BotonBanco(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonBanco(this, "btnCancelar", QStringLiteral("Cancelar (Ctrl+Z)"));
    btnExt = BotonBanco(this, "btnExt", QStringLiteral("x"));

    g->addWidget(new QLabel(QStringLiteral("Depósitos / Otros"), this), 0, 0, 1, 3);
    g->addWidget(btnExt, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Movimiento"), this), 1, 0);
    g->addWidget(cmbTipoM, 1, 1);
    g->addWidget(dtpFecha, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Documento"), this), 2, 0);
    g->addWidget(dcbDoc, 2, 1);
    g->addWidget(txtDocRg, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), this), 3, 0);
    g->addWidget(dcbCuenta, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Descripción"), this), 4, 0);
    g->addWidget(txtDescripcion, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Detalle"), this), 5, 0);
    g->addWidget(dgrMovimientos, 6, 0, 1, 4);
    g->addWidget(btnAdd, 7, 0);
    g->addWidget(btnSup, 7, 1);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 7, 2);
    g->addWidget(txtMonto, 7, 3);
    g->addWidget(btnAceptar, 8, 2);
    g->addWidget(btnCancelar, 8, 3);

    // activated is emitted only for a choice made by the user, so the setCurrentIndex inside
    // ElegirTipo does not call it again.
    connect(cmbTipoM, qOverload<int>(&QComboBox::activated), this, [this] { ElegirTipo(cmbTipoM->currentText()); });
    // currentIndexChanged also follows changes made by code, so ElegirCuenta and a refill of the
    // list that moves the choice update the total's format too.
    connect(dcbCuenta, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { formatoCuenta(); });
    connect(btnAdd, &QPushButton::clicked, this, &frmMovCuentas::btnAdd_Click);
    connect(btnSup, &QPushButton::clicked, this, &frmMovCuentas::EliminarLinea);
    connect(btnAceptar, &QPushButton::clicked, this, &frmMovCuentas::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        LimpiarMovimiento();
        dcbCuenta->setFocus();
    });
    connect(btnExt, &QPushButton::clicked, this, &QDialog::reject);
    // Setting the text raises itemChanged again, so leading minus signs go one per pass: "--5"
    // becomes "-5", then "5", and the recursion ends. The amount branch writes only to txtMonto,
    // outside the model, so it cannot loop.
    connect(rsDetalle, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        if (it->column() == Numero) {
            const QString t = it->text();
            if (t.startsWith(QLatin1Char('-'))) it->setText(t.mid(1));
        } else if (it->column() == Monto) {
            CalcularTotal();
        }
    });
    for (QWidget* w : std::initializer_list<QWidget*>{cmbTipoM, dcbDoc, dcbCuenta}) w->installEventFilter(this);
    LimpiarMovimiento();
    PrepararPantalla(this);
}

// Reads the type from cmbTipoM, so the type must be selected before the call. A withdrawal is
// offered document 5 alone, a deposit 4 or 5. The lines are removed outside the try, so the grid
// ends up empty even when a list could not be loaded.
void frmMovCuentas::CargarListas()
{
    try {
        LlenarCombo(dcbDoc, cmbTipoM->currentText() != kEgreso
                                ? QStringLiteral("SELECT IdPago, Pago FROM Pagos WHERE IdPago = 4 OR IdPago = 5 ORDER BY IdPago")
                                : QStringLiteral("SELECT IdPago, Pago FROM Pagos WHERE IdPago = 5"));
        if (dcbDoc->count() > 0) dcbDoc->setCurrentIndex(0);
        LlenarCuentas(dcbCuenta);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    rsDetalle->removeRows(0, rsDetalle->rowCount());
    formatoCuenta();
}

// With no account chosen, or when the currency cannot be read, moneda stays 0 and the total uses
// the format for 0. The total is recomputed at the end because its text was built with the
// previous format.
void frmMovCuentas::formatoCuenta()
{
    int moneda = 0;
    const int id = IdElegido(dcbCuenta);
    if (id != 0) {
        try {
            moneda = ValorSql(QStringLiteral("SELECT Moneda FROM Cuentas WHERE IdCuenta = ?"), {id}).toInt();
        } catch (const ErrorBaseDatos&) {
        }
    }
    formato_ = FormatoMonedaCuenta(moneda);
    CalcularTotal();
}

// An id that is not in the list leaves the current choice untouched.
void frmMovCuentas::ElegirCuenta(int idCuenta)
{
    const int i = dcbCuenta->findData(idCuenta);
    if (i >= 0) dcbCuenta->setCurrentIndex(i);
}

// The type box and the model's flag are set first because CargarListas depends on the selected
// type. That call also drops the lines already entered, so a change of type starts the detail
// again, and the withdrawal's row can only be added after it.
void frmMovCuentas::ElegirTipo(const QString& tipo)
{
    cmbTipoM->setCurrentIndex(cmbTipoM->findText(tipo));
    rsDetalle->ingreso = tipo == kIngreso;
    CargarListas();
    const bool egreso = tipo == kEgreso;
    for (int c : {Documento, Banco, Numero}) dgrMovimientos->setColumnHidden(c, egreso);
    btnAdd->setVisible(!egreso);
    btnSup->setVisible(!egreso);
    if (egreso) {
        btnAdd_Click();
        dgrMovimientos->setCurrentIndex(rsDetalle->index(0, Monto));
    } else if (rsDetalle->rowCount() > 0) {
        dgrMovimientos->setCurrentIndex(rsDetalle->index(0, Documento));
    }
}

// A withdrawal holds at most one row, so repeated calls add nothing. The test matters although the
// button is hidden then, since Ctrl++ still arrives here. The keys 0 and 1 of that row are not
// saved: Guardar puts its own values in their place.
void frmMovCuentas::btnAdd_Click()
{
    const QString tipo = cmbTipoM->currentText();
    if (tipo == kEgreso) {
        if (rsDetalle->rowCount() == 0) rsDetalle->agregarFila(0, 1);
    } else if (tipo == kIngreso) {
        rsDetalle->agregarFila();
        dgrMovimientos->setCurrentIndex(rsDetalle->index(rsDetalle->rowCount() - 1, Documento));
    }
}

// With no current cell the row is -1 and max turns it into 0, so the first line goes. Ctrl+- can
// remove a withdrawal's only row as well; the checks then ask for detail, and Ctrl++ puts it back.
// Removing a row raises no itemChanged, hence the explicit total.
void frmMovCuentas::EliminarLinea()
{
    if (rsDetalle->rowCount() == 0) return;
    const int fila = std::max(0, dgrMovimientos->currentIndex().row());
    rsDetalle->removeRow(fila);
    CalcularTotal();
}

// Sums from the cell texts each time instead of keeping a running figure, so edits and removals
// need no adjustment. Until formatoCuenta has set a format, the one for currency 0 is used.
void frmMovCuentas::CalcularTotal()
{
    Dinero total;
    for (int f = 0; f < rsDetalle->rowCount(); ++f) total += MontoDeTexto(rsDetalle->item(f, Monto)->text());
    txtMonto->setText(FormatoNumero(total, formato_.isEmpty() ? FormatoMonedaCuenta(0) : formato_));
}

void frmMovCuentas::EditarCelda(int columna, int fila)
{
    dgrMovimientos->setFocus();
    const QModelIndex i = rsDetalle->index(fila, columna);
    dgrMovimientos->setCurrentIndex(i);
    dgrMovimientos->edit(i);
}

// Stops at the first failure, shows its message and takes the user to the control or cell
// concerned. The description is rewritten before it is tested: "d'Oro" becomes "d´Oro", and one
// made of spaces alone counts as empty. Guardar relies on these checks and does not repeat them.
bool frmMovCuentas::ValidarMovimiento()
{
    txtDescripcion->setText(txtDescripcion->text().trimmed().replace(QLatin1Char('\''), QStringLiteral("´")));
    auto falta = [](const QString& texto, QWidget* w) {
        MostrarMensaje(texto, Estilo::Pregunta, kTitulo);
        if (w) w->setFocus();
        return false;
    };
    if (cmbTipoM->currentText().isEmpty()) return falta(QStringLiteral("Tipo de movimiento"), cmbTipoM);
    if (IdElegido(dcbCuenta) == 0) return falta(QStringLiteral("Número de cuenta"), dcbCuenta);
    if (IdElegido(dcbDoc) == 0) return falta(QStringLiteral("Documento del Movimiento"), dcbDoc);
    if (txtDescripcion->text().isEmpty()) return falta(QStringLiteral("Motivo del movimiento"), txtDescripcion);
    // A blank number and one that cannot be read are told apart, so that the second message can
    // quote what was typed.
    const NumeroTecleado numero = NumeroTecleado::DeTexto(txtDocRg->text());
    if (numero.Vacio()) return falta(QStringLiteral("Número de documento"), txtDocRg);
    if (!numero.Leido()) return falta(TextoNumeroInvalido(numero.Texto()), txtDocRg);
    if (rsDetalle->rowCount() == 0) return falta(QStringLiteral("Agrege detalle"), nullptr);
    const bool ingreso = cmbTipoM->currentText() == kIngreso;
    const QModelIndex actual = dgrMovimientos->currentIndex();
    for (int f = 0; f < rsDetalle->rowCount(); ++f) {
        auto malo = [&](const QString& texto, int columna) {
            MostrarMensaje(texto, Estilo::Pregunta, kTitulo);
            EditarCelda(columna, f);
            return false;
        };
        const int pago = rsDetalle->idPago(f);
        if (ingreso && pago == 0) return malo(QStringLiteral("Elija documento de detalle"), Documento);
        // Every document line is stored as a payment document: it needs its bank and number.
        const bool documento = ingreso && pago != FormasPago::Efectivo
            && !(pago == FormasPago::Deposito && rsDetalle->idEmisor(f) == 0);
        // Efectivo needs neither bank nor number. A Deposito line without a bank is exempt as
        // well, but once it has a bank it needs a number too. Any other kind needs both.
        if (documento && rsDetalle->idEmisor(f) == 0) return malo(QStringLiteral("¿Banco?"), Banco);
        // The cast drops decimals, so a value of 0.5 counts as no number.
        if (documento && static_cast<qint64>(Val(rsDetalle->item(f, Numero)->text())) == 0) return malo(QStringLiteral("¿Número?"), Numero);
        const Dinero monto = MontoDeTexto(rsDetalle->item(f, Monto)->text());
        if (monto <= Dinero()) return malo(QStringLiteral("¿Monto?"), Monto);
        if (const QString rechazo = RechazoMonto(monto, QStringLiteral("Monto")); !rechazo.isEmpty()) return malo(rechazo, Monto);
    }
    dgrMovimientos->setCurrentIndex(actual);
    return true;
}

// A database error is shown and turned into false, leaving the controls as they were so that the
// user can try again.
bool frmMovCuentas::Guardar()
{
    MovimientoBanco m;
    m.idCuenta = IdElegido(dcbCuenta);
    m.tipoM = cmbTipoM->currentText() == kEgreso ? TiposMovimiento::Egreso : TiposMovimiento::Ingreso;
    m.idPago = IdElegido(dcbDoc);
    m.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    m.fecha = dtpFecha->date();
    m.descripcion = txtDescripcion->text();
    for (int f = 0; f < rsDetalle->rowCount(); ++f) {
        LineaDeposito l;
        // A withdrawal's line is saved as Efectivo with no bank, whatever keys its row carries,
        // because those columns are hidden and the user could not have set them.
        l.idPago = m.tipoM == TiposMovimiento::Egreso ? FormasPago::Efectivo : rsDetalle->idPago(f);
        l.idEmisor = m.tipoM == TiposMovimiento::Egreso ? 0 : rsDetalle->idEmisor(f);
        l.nDoc = static_cast<qint64>(Val(rsDetalle->item(f, Numero)->text()));
        l.monto = MontoDeTexto(rsDetalle->item(f, Monto)->text());
        m.lineas << l;
    }
    try {
        PostearMovimientoBanco(m);
        return true;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return false;
    }
}

void frmMovCuentas::Aceptar()
{
    if (!ValidarMovimiento()) return;
    if (!Guardar()) return;
    MostrarMensaje(QStringLiteral("Operación realizada con éxito"), Estilo::Informacion, kTitulo);
    LimpiarMovimiento();
    dcbCuenta->setFocus();
}

// addItems leaves the first entry, the withdrawal, selected without emitting activated, so the
// deposit has to be chosen by an explicit ElegirTipo. That call also empties the grid and reloads
// the lists.
void frmMovCuentas::LimpiarMovimiento()
{
    dtpFecha->setDate(QDate::currentDate());
    txtDescripcion->clear();
    cmbTipoM->clear();
    cmbTipoM->addItems({kEgreso, kIngreso});
    ElegirTipo(kIngreso);
    txtDocRg->clear();
    CalcularTotal();
}

void frmMovCuentas::MenuAcciones()
{
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")})) {
    case 0: Aceptar(); break;
    case 1:
        LimpiarMovimiento();
        dcbCuenta->setFocus();
        break;
    case 2: reject(); break;
    default: break;
    }
}

// Enter leads from type to document to number, and from account to description. Returning true
// consumes the key, so neither the combo nor the dialog acts on it.
bool frmMovCuentas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == cmbTipoM) dcbDoc->setFocus();
            else if (o == dcbDoc) txtDocRg->setFocus();
            else if (o == dcbCuenta) txtDescripcion->setFocus();
            else return QDialog::eventFilter(o, e);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Only Ctrl and Alt are kept in the comparison, so the shortcuts still match where "+" needs Shift
// or comes from the keypad. Escape opens the menu here, whereas QDialog would close the form.
void frmMovCuentas::keyPressEvent(QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_F10) Aceptar();
    else if (e->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        LimpiarMovimiento();
        dcbCuenta->setFocus();
    } else if (e->key() == Qt::Key_Plus && mods == Qt::ControlModifier) {
        btnAdd_Click();
    } else if (e->key() == Qt::Key_Minus && mods == Qt::ControlModifier) {
        EliminarLinea();
    } else if (e->key() == Qt::Key_F4 && mods == Qt::AltModifier) reject();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QDialog::keyPressEvent(e);
}

} // namespace zelbo
