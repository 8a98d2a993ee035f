/*
 * Builds the cash-movement screen and turns what is typed on it into one MovimientoCaja, which
 * other units total, check and post. Choices cascade: the register shows its balances and reruns
 * the selection, the selection refills the movement kinds and the document grid, and the kind
 * decides which fields show. Movimiento() gathers the widgets for both the running total and
 * btnAceptar_Click, leaving out several optional fields while they are hidden, so visibility is
 * part of the data. Accepting validates, saves, optionally prints, and then resets through
 * btnCancelar_Click. The bank and payment names sit in file-level maps that the grid's editors
 * read by pointer. Print settings are kept per document name.
 */
#include "accounts/frmMovCaja.h"

#include "accounts/ModeloDocumentosCaja.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/Numeracion.h"
#include "posting/PosteoCaja.h"
#include "shell/frmMnu.h"
#include "ui/CampoNumero.h"
#include "ui/Dialogos.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"
#include "ui/PlantillasIniciales.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo {

using namespace caja;

namespace {

const QString kCaption = QStringLiteral("Movimientos de Caja");
const QString kMoneda = QStringLiteral("Q ###,##0.00");
// The order is a contract with seleccion(), which maps positions 1, 2 and 3 to their own values
// and the rest to EnCaja. Moving a text here without changing that switch would list the wrong
// documents.
const char* const kSelecciones[] = {"Documentos en Caja", "Documentos en Cobro", "Documentos Incobrables", "Ingreso"};

// The query's first column becomes the key and its second the text. A repeated key keeps the last
// row read. The hash has no order, so whoever shows it must sort it.
QHash<int, QString> lista(const QString& sql)
{
    QHash<int, QString> r;
    QSqlQuery q = EjecutarSql(sql);
    while (q.next()) r.insert(q.value(0).toInt(), q.value(1).toString());
    return r;
}

/// Banks and payment kinds are chosen from their lists while documents are typed in.
class EditorLista : public QStyledItemDelegate {
public:
    // Keeps the addresses of the maps, not copies, so an editor opened after CargarListas refills
    // them offers the new names. The maps must outlive the delegate.
    EditorLista(QHash<int, QString>* bancos, QHash<int, QString>* pagos, QObject* p)
        : QStyledItemDelegate(p), bancos_(bancos), pagos_(pagos) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // Only the bank and payment columns have a list. For other columns this is null, and the
        // editor is a date box or the default one.
        const QHash<int, QString>* l = i.column() == ModeloDocumentosCaja::Banco  ? bancos_
                                       : i.column() == ModeloDocumentosCaja::Pago ? pagos_
                                                                                  : nullptr;
        if (!l) {
            if (i.column() == ModeloDocumentosCaja::Fecha) {
                auto* f = new QDateEdit(padre);
                f->setObjectName(QStringLiteral("dtpFechaC"));
                f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
                return f;
            }
            // Apart from the list and date columns, the editor is the one Qt picks for the cell's
            // value. The number column gets its own object name and whatever is left shares the
            // amount's name, but only the amount column gets the numeric limits below.
            QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
            w->setObjectName(i.column() == ModeloDocumentosCaja::Numero ? QStringLiteral("txtNDoc") : QStringLiteral("txtEMonto"));
            // Amounts of a movement are never below zero: the box takes no minus sign, and says so.
            if (auto* e = qobject_cast<QLineEdit*>(w); e && i.column() == ModeloDocumentosCaja::Monto)
                CampoNumero(e, 13, 2, QStringLiteral("Monto"));
            return w;
        }
        auto* c = new QComboBox(padre);
        c->setObjectName(i.column() == ModeloDocumentosCaja::Banco ? QStringLiteral("dcbEmisor") : QStringLiteral("dcbPago"));
        // Hash keys come out in arbitrary order, so they are sorted to give the drop-down the same
        // order each time it opens.
        QList<int> claves = l->keys();
        std::sort(claves.begin(), claves.end());
        // The bank list is offered whole, the payment list with gaps: with payment keys 1 to 5,
        // only 3 and 5 can be picked. The key travels as item data beside the name.
        for (int k : claves)
            // Cash and the bank's own notes are never typed in as documents.
            if (l == bancos_ || (k != 1 && k != 2 && k != 4)) c->addItem(l->value(k), k);
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        // The cell's edit value is a key, looked up among the item data. A key that is not offered
        // gives index -1, so the box opens with nothing chosen.
        if (auto* c = qobject_cast<QComboBox*>(e)) c->setCurrentIndex(c->findData(i.data(Qt::EditRole)));
        else if (auto* f = qobject_cast<QDateEdit*>(e)) f->setDate(i.data(Qt::EditRole).toDate());
        else QStyledItemDelegate::setEditorData(e, i);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        // Hands the model the key of the chosen item, not its text, to match what setEditorData
        // looks up.
        if (auto* c = qobject_cast<QComboBox*>(e)) m->setData(i, c->currentData(), Qt::EditRole);
        else if (auto* f = qobject_cast<QDateEdit*>(e)) m->setData(i, f->date(), Qt::EditRole);
        else QStyledItemDelegate::setModelData(e, m, i);
    }

private:
    QHash<int, QString>* bancos_;
    QHash<int, QString>* pagos_;
};

// One pair of maps serves every instance of the screen. CargarListas assigns new contents to them,
// so the addresses given to the delegates stay valid.
QHash<int, QString> gBancos, gPagos;

} // namespace

// The order matters: widgets first, then the lists, then the signal connections. While the lists
// fill, no handler of this class reacts to a half-built form, and the first load is done by direct
// calls instead.
frmMovCaja::frmMovCaja(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMovCaja"));
    setWindowTitle(kCaption);
    auto* g = new QGridLayout(this);
    // Names a new widget, adds its Tag property if one is given, and returns it with its own type.
    // The names are used at run time: btnAceptar_Click finds the field to focus by object name, so
    // renaming one can break that jump.
    auto nuevo = [this](auto* w, const char* nombre, const char* tag = nullptr) {
        w->setObjectName(QLatin1String(nombre));
        if (tag) w->setProperty("Tag", QString::fromUtf8(tag));
        return w;
    };
    auto* titulo = nuevo(new QLabel(kCaption, this), "lblTitulo");
    g->addWidget(titulo, 0, 0, 1, 4);
    btnMin = nuevo(new QPushButton(QStringLiteral("_"), this), "btnMin");
    btnExit = nuevo(new QPushButton(QStringLiteral("x"), this), "btnExit");
    g->addWidget(btnMin, 0, 4);
    g->addWidget(btnExit, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Caja"), this), 1, 0);
    dcbCaja = nuevo(new QComboBox(this), "dcbCaja", "1,3,Caja,0");
    g->addWidget(dcbCaja, 1, 1);
    const char* balances[] = {"Disponible:", "Documentos:", "Total:"};
    for (int i = 0; i < 3; ++i) {
        // Each caption and its value sit side by side: captions in columns 0, 2 and 4, values in
        // 1, 3 and 5.
        g->addWidget(new QLabel(QString::fromUtf8(balances[i]), this), 2, i * 2);
        lblBalance[i] = nuevo(new QLabel(this), "lblBalance");
        g->addWidget(lblBalance[i], 2, i * 2 + 1);
    }
    dtpFecha = nuevo(new QDateEdit(QDate::currentDate(), this), "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dcbDocRg = nuevo(new QComboBox(this), "dcbDocRg", "1,3,Documento,0");
    txtDocRg = nuevo(new QLineEdit(this), "txtDocRg", "1,3,NDoc,0");
    g->addWidget(dtpFecha, 1, 2);
    g->addWidget(dcbDocRg, 1, 3);
    g->addWidget(txtDocRg, 1, 4);
    cmbSeleccion = nuevo(new QComboBox(this), "cmbSeleccion", "1,3,Seleccion,0");
    cmbTipoMov = nuevo(new QComboBox(this), "cmbTipoMov", "1,3,TipoMov,0");
    g->addWidget(cmbSeleccion, 3, 0, 1, 2);
    g->addWidget(cmbTipoMov, 3, 2, 1, 2);
    dcbOCajas = nuevo(new QComboBox(this), "dcbOCajas", "1,3,CajaDestino,0");
    dcbCuentas = nuevo(new QComboBox(this), "dcbCuentas", "1,3,Cuentas,0");
    txtDeposito = nuevo(new QLineEdit(this), "txtDeposito", "1,3,NDoc,0");
    lblCliente = nuevo(new QLabel(QStringLiteral("Cliente"), this), "lblCliente");
    btnCliente = nuevo(new QPushButton(QStringLiteral("..."), this), "btnCliente");
    g->addWidget(dcbOCajas, 4, 0, 1, 2);
    g->addWidget(dcbCuentas, 4, 2, 1, 2);
    g->addWidget(txtDeposito, 4, 4);
    g->addWidget(lblCliente, 5, 0);
    g->addWidget(btnCliente, 5, 1);
    lblEfectivo = nuevo(new QLabel(QStringLiteral("Efectivo"), this), "lblEfectivo");
    txtEfectivo = nuevo(new QLineEdit(this), "txtEfectivo");
    CampoNumero(txtEfectivo, 13, 2, QStringLiteral("Efectivo"));
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    CampoNumeroDocumento(txtDeposito, QStringLiteral("Número de Boleta de Depósito"));
    g->addWidget(lblEfectivo, 5, 2);
    g->addWidget(txtEfectivo, 5, 3);
    g->addWidget(new QLabel(QStringLiteral("Documentos"), this), 6, 0);
    // From here to the end of the constructor this local hides the lista() helper above.
    auto* lista = new QWidget(this);
    auto* columna = new QVBoxLayout(lista);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    dgrMovimientos = nuevo(new QTableView(lista), "dgrMovimientos");
    // The view shows the filter, and the filter reads this model. A row number in the view is
    // therefore not a row number here: btnSup maps view to model, and btnAceptar_Click maps model
    // to view.
    rsDocumentos = new ModeloDocumentosCaja(this);
    filtro = new FiltroGrid(this);
    filtro->setExtendido(true);
    filtro->setDescartarSinFilas(true);
    filtro->setTipoColumna(ModeloDocumentosCaja::Fecha, FiltroGrid::Tipo::Fecha);
    filtro->setTipoColumna(ModeloDocumentosCaja::Rechazado, FiltroGrid::Tipo::Ninguno);
    filtro->setTipoColumna(ModeloDocumentosCaja::Seleccion, FiltroGrid::Tipo::Ninguno);
    filtro->setSourceModel(rsDocumentos);
    dgrMovimientos->setModel(filtro);
    dgrMovimientos->setItemDelegate(new EditorLista(&gBancos, &gPagos, this));
    dgrMovimientos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The document's key stays inside the screen.
    dgrMovimientos->setColumnHidden(ModeloDocumentosCaja::IdDocPago, true);
    filaFiltro = new FilaFiltro(dgrMovimientos, filtro, lista);
    // Delete on a selected text empties the whole cell.
    for (int c = 0; c < filtro->columnCount(); ++c) filaFiltro->celda(c)->installEventFilter(this);
    columna->addWidget(filaFiltro);
    columna->addWidget(dgrMovimientos);
    g->addWidget(lista, 7, 0, 1, 6);
    btnAdd = nuevo(new QPushButton(QStringLiteral("+"), this), "btnAdd");
    btnAdd->setToolTip(QStringLiteral("Agregar (Ctrl++)"));
    btnSup = nuevo(new QPushButton(QStringLiteral("-"), this), "btnSup");
    btnSup->setToolTip(QStringLiteral("Eliminar (Ctrl+-)"));
    g->addWidget(btnAdd, 6, 4);
    g->addWidget(btnSup, 6, 5);
    g->addWidget(new QLabel(QStringLiteral("Motivo"), this), 8, 0);
    txtDescripcion = nuevo(new QLineEdit(this), "txtDescripcion", "1,3,Descripción,0");
    g->addWidget(txtDescripcion, 8, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 8, 4);
    txtMonto = nuevo(new QLineEdit(this), "txtMonto");
    txtMonto->setReadOnly(true);
    g->addWidget(txtMonto, 8, 5);
    lblGasto = nuevo(new QLabel(QStringLiteral("Gasto:"), this), "lblGasto");
    dcbGastos = nuevo(new QComboBox(this), "dcbGastos");
    dcbGastos->setEditable(true);
    // A typed expense that is not in the list is created on Enter, never added by the box itself.
    dcbGastos->setInsertPolicy(QComboBox::NoInsert);
    dcbGastos->installEventFilter(this);
    g->addWidget(lblGasto, 9, 0);
    g->addWidget(dcbGastos, 9, 1, 1, 2);
    chkQuib = nuevo(new QCheckBox(this), "chkQuib");
    btnPrint = nuevo(new QPushButton(QStringLiteral("Imprimir"), this), "btnPrint");
    btnAceptar = nuevo(new QPushButton(QStringLiteral("Aceptar"), this), "btnAceptar");
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnCancelar = nuevo(new QPushButton(QStringLiteral("Cancelar"), this), "btnCancelar");
    btnCancelar->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    g->addWidget(chkQuib, 10, 0);
    g->addWidget(btnPrint, 10, 1);
    g->addWidget(btnAceptar, 10, 4);
    g->addWidget(btnCancelar, 10, 5);
    // These three hold values as text on the form without being seen. The explicit hide() below
    // keeps them hidden when the form is shown, since Qt shows only children that were not hidden
    // by hand.
    txtTotal = nuevo(new QLineEdit(this), "txtTotal", "1,3,Total,0;1,35,SMTotal,0");
    txtTLetras = nuevo(new QLineEdit(this), "txtTLetras", "1,3,TotalenLetras,0");
    txtUsuario = nuevo(new QLineEdit(this), "txtUsuario", "1,3,Usuario,0");
    for (QWidget* w : std::initializer_list<QWidget*>{txtTotal, txtTLetras, txtUsuario}) w->hide();

    OpcionesPantalla o;
    PrepararPantalla(this, o);

    LimpiarMovimiento();
    txtUsuario->setText(ValorSql(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario}).toString());
    // Runs while cmbSeleccion is still empty, so the cajaCambiada() it ends with shows the
    // balances but does not go on to the selection.
    CargarListas();
    CargarTiposDocumento();
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarTiposDocumento(); });
    SeguirCatalogo(dcbCaja, {QStringLiteral("Cajas"), QStringLiteral("Emisores")}, [this] { CargarListas(); });
    for (const char* s : kSelecciones) cmbSeleccion->addItem(QString::fromUtf8(s));
    cmbSeleccion->setCurrentIndex(0);
    cargarGastos();
    // Called by hand because the combo boxes are not connected yet, so setting their index above
    // started nothing.
    seleccionCambiada();
    // Before any control sees it: a drop-down would open its list on F4.
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this,
            [] { Mnu().subHrCc_Click(); });

    connect(dcbCaja, &QComboBox::currentIndexChanged, this, [this] { cajaCambiada(); });
    connect(cmbSeleccion, &QComboBox::currentIndexChanged, this, [this] { seleccionCambiada(); });
    connect(cmbTipoMov, &QComboBox::currentIndexChanged, this, [this] { tipoCambiado(); });
    // Uses activated, which fires on a user's choice only. Refilling the list in
    // CargarTiposDocumento therefore does not run documentoCambiado for each change of index; that
    // method calls it once at its end.
    connect(dcbDocRg, &QComboBox::activated, this, [this] { documentoCambiado(); });
    // textChanged also fires when code sets the text, so the reset to 0 in MostrarEfectivo updates
    // the total whenever it changes the box.
    connect(txtEfectivo, &QLineEdit::textChanged, this, [this] { CalcularTotal(); });
    connect(rsDocumentos, &QAbstractItemModel::dataChanged, this, [this] { CalcularTotal(); });
    // textEdited fires on typing and not on setText, so the number that documentoCambiado puts in
    // the box does not count as edited by the user.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] {
        propuesta_.Editado();
        // Asked after each edit. An empty answer means no objection; otherwise the user is told
        // and stays in the box, with the typed number left as it is.
        if (const QString usado = PosteoCaja::RechazoRecibo(dcbDocRg->currentData().toInt(), txtDocRg->text().trimmed().toLongLong());
            !usado.isEmpty()) {
            MostrarMensaje(usado, 0, QStringLiteral("Cajas"));
            txtDocRg->setFocus();
        }
    });
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        DocumentoMov d;
        d.fechaV = QDate::currentDate();
        rsDocumentos->agregar(d);
        dgrMovimientos->setCurrentIndex(filtro->index(filtro->rowCount() - 1, ModeloDocumentosCaja::Banco));
    });
    connect(btnSup, &QPushButton::clicked, this, [this] {
        // The current cell is in filtered order and has to be mapped back before removal. With no
        // current cell the index is invalid and nothing is removed.
        const QModelIndex i = filtro->mapToSource(dgrMovimientos->currentIndex());
        if (!i.isValid()) return;
        rsDocumentos->quitar(i.row());
        // The total is connected to dataChanged only, so a removal asks for the sum itself.
        CalcularTotal();
    });
    connect(btnCliente, &QPushButton::clicked, this, [this] { btnCliente_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // A click on a header sorts ascending each time, with no toggle to descending. The selection
    // column is left out.
    connect(dgrMovimientos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c != ModeloDocumentosCaja::Seleccion) filtro->sort(c, Qt::AscendingOrder);
    });
}

frmMovCaja::~frmMovCaja() = default;

// Empties the typed fields but leaves the register, the document number and the grid alone;
// btnCancelar_Click reloads those afterwards. The constructor also uses it before the lists exist.
void frmMovCaja::LimpiarMovimiento()
{
    txtTotal->clear();
    txtTLetras->clear();
    txtDescripcion->clear();
    txtEfectivo->setText(QStringLiteral("0"));
    txtDeposito->clear();
    txtMonto->setText(QStringLiteral("0"));
    dtpFecha->setDate(QDate::currentDate());
    // Cleared together with nota_, because Movimiento() attaches an advance only when the flag is
    // set and a note is held.
    blClienteAnticipo = false;
    nota_.reset();
}

// Reads banks, payments, accounts and registers again and keeps the chosen register if it is still
// there. It ends in cajaCambiada(), so balances and documents are refreshed too.
void frmMovCaja::CargarListas()
{
    gBancos = lista(QStringLiteral("SELECT IdEmisor, Emisor FROM Emisores WHERE TipoE = 1"));
    gPagos = lista(QStringLiteral("SELECT IdPago, Pago FROM Pagos"));
    rsDocumentos->setNombres(gBancos, gPagos);
    dcbCuentas->clear();
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdCuenta, Nombre, Numero FROM Cuentas ORDER BY IdCuenta"));
    while (c.next()) dcbCuentas->addItem(c.value(1).toString() + QStringLiteral("    ") + c.value(2).toString(), c.value(0).toInt());
    dcbCuentas->setEnabled(dcbCuentas->count() > 0);
    // The choice is remembered by key, since its position may change. With registers 1, 2 and 3
    // and 2 chosen, index 1 comes back; if 2 is gone the first is taken, and an empty list gives
    // -1.
    const QVariant antes = dcbCaja->currentData();
    // Blocked so that clearing and refilling do not run cajaCambiada for passing states of the
    // list. It is called once, by hand, when the list is complete.
    dcbCaja->blockSignals(true);
    dcbCaja->clear();
    dcbOCajas->clear();
    // A nonzero inCaja restricts the screen to that register. The destination list then holds at
    // most that one too, so seleccionCambiada reports that there is no other register to transfer
    // to.
    QSqlQuery q = inCaja != 0 ? EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja = ?"), {inCaja})
                              : EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja > 0 ORDER BY IdCaja"));
    while (q.next()) {
        dcbCaja->addItem(q.value(1).toString(), q.value(0).toInt());
        dcbOCajas->addItem(q.value(1).toString(), q.value(0).toInt());
    }
    const int i = dcbCaja->findData(antes);
    dcbCaja->setCurrentIndex(i >= 0 ? i : (dcbCaja->count() ? 0 : -1));
    dcbCaja->blockSignals(false);
    cajaCambiada();
}

void frmMovCaja::CargarTiposDocumento()
{
    dcbDocRg->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 5 ORDER BY IdDocRg"));
    while (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
    // Starts on the document that closeEvent saved. A missing setting reads as 0, and if no
    // document has that key the first one is chosen.
    const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kCaption).toInt());
    dcbDocRg->setCurrentIndex(i >= 0 ? i : (dcbDocRg->count() ? 0 : -1));
    documentoCambiado();
}

// Shows the number for the chosen document and loads its print settings. Cancelling runs it again,
// so after a posting the number is worked out from the counter as it then stands.
void frmMovCaja::documentoCambiado()
{
    if (dcbDocRg->currentIndex() < 0) {
        txtDocRg->setText(QStringLiteral("0"));
        return;
    }
    txtDocRg->setText(QString::number(propuesta_.Poner(
        dcbDocRg->currentData().toInt(),
        ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData()}).toLongLong())));
    // Settings are filed under the caption and the document's name, the same path imprimir()
    // writes. A renamed document therefore no longer finds what was saved for it.
    const QString sub = kCaption + QLatin1Char('\\') + dcbDocRg->currentText();
    quib_ = plantilla::PlantillaOInicial(LeerRegistro(QStringLiteral("Quib"), 3, sub), plantilla::DocumentoInicial::Caja);
    // A template whose file has gone is dropped, which leaves the box below without a name and
    // unticked, and btnAceptar_Click then skips printing.
    if (!quib_.isEmpty() && !QFileInfo::exists(quib_)) quib_.clear();
    puerto_ = LeerRegistro(QStringLiteral("Port"), 3, sub);
    impresora_ = LeerRegistro(QStringLiteral("Printer"), 3, sub);
    orientacion_ = LeerRegistro(QStringLiteral("Orientacion"), 3, sub).toInt();
    papel_ = LeerRegistro(QStringLiteral("Paper"), 3, sub);
    chkQuib->setText(QFileInfo(quib_).fileName());
    chkQuib->setChecked(!quib_.isEmpty());
}

void frmMovCaja::cajaCambiada()
{
    if (dcbCaja->currentIndex() < 0) {
        for (QLabel* l : lblBalance) l->setText(FormatoNumero(Dinero(), kMoneda));
    } else {
        const int id = dcbCaja->currentData().toInt();
        // A balance that is null is stored as 0 first, so this display also writes to the
        // database.
        EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 0 WHERE IdCaja = ? AND Balance IS NULL"), {id});
        // The stored balance includes the documents, so what is available is the difference: a
        // balance of 1,000.00 with 300.00 in documents shows 700.00, 300.00 and 1,000.00.
        const Dinero balance = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {id}));
        const Dinero documentos = DocumentosEnCaja(id);
        lblBalance[0]->setText(FormatoNumero(balance - documentos, kMoneda));
        lblBalance[1]->setText(FormatoNumero(documentos, kMoneda));
        lblBalance[2]->setText(FormatoNumero(balance, kMoneda));
    }
    // The listed documents belong to the register, so the selection is run again. The count is 0
    // only while the constructor has not filled the box yet.
    if (cmbSeleccion->count()) seleccionCambiada();
}

// Translates the position in kSelecciones. No choice at all, index -1, also counts as EnCaja.
Seleccion frmMovCaja::seleccion() const
{
    switch (cmbSeleccion->currentIndex()) {
    case 1: return Seleccion::EnCobro;
    case 2: return Seleccion::Incobrables;
    case 3: return Seleccion::Ingreso;
    default: return Seleccion::EnCaja;
    }
}

// With nothing chosen the item data is invalid, which is reported as Ninguno instead of being cast
// from 0.
TipoMov frmMovCaja::tipo() const
{
    const QVariant v = cmbTipoMov->currentData();
    return v.isValid() ? static_cast<TipoMov>(v.toInt()) : TipoMov::Ninguno;
}

// The model and the view switch together: the model is told whether lines are being typed in, and
// the view then opens editors or refuses to.
void frmMovCaja::ModoCaptura(bool captura)
{
    rsDocumentos->setCaptura(captura);
    dgrMovimientos->setEditTriggers(captura ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

// The amount goes back to 0 on showing as well as on hiding, so cash typed for one kind is not
// carried into the next.
void frmMovCaja::MostrarEfectivo(bool visible)
{
    txtEfectivo->setText(QStringLiteral("0"));
    txtEfectivo->setVisible(visible);
    lblEfectivo->setVisible(visible);
}

void frmMovCaja::ListarDocumentos(int estado)
{
    // The qualified name is needed because this method hides the free function of the same name.
    // With no register chosen, the key passed is 0.
    rsDocumentos->setDocumentos(caja::ListarDocumentos(dcbCaja->currentData().toInt(), estado));
}

// Rebuilds everything that depends on the selection: capture mode, kinds of movement, cash box,
// documents and total. Choosing the first kind at the end passes control to tipoCambiado.
void frmMovCaja::seleccionCambiada()
{
    const Seleccion s = seleccion();
    ModoCaptura(s == Seleccion::Ingreso);
    cmbTipoMov->blockSignals(true);
    cmbTipoMov->clear();
    for (TipoMov t : TiposDeSeleccion(s, dcbOCajas->count() > 1)) cmbTipoMov->addItem(TextoTipo(t), int(t));
    // Adding the first item to an empty box selects it, so the index is put back to -1 while
    // signals are blocked. Setting it to 0 further down is then a real change and runs
    // tipoCambiado, even if the same kind comes first again.
    cmbTipoMov->setCurrentIndex(-1);
    cmbTipoMov->blockSignals(false);
    // For EnCaja the cash box is left alone here, because whether it shows depends on the kind and
    // tipoCambiado decides it.
    if (s == Seleccion::Ingreso) MostrarEfectivo(true);
    else if (s != Seleccion::EnCaja) MostrarEfectivo(false);
    if (s != Seleccion::Ingreso) ListarDocumentos(int(s));
    if (cmbTipoMov->count()) cmbTipoMov->setCurrentIndex(0);
    CalcularTotal();
}

// Shows the fields the chosen kind uses and hides the others. Since Movimiento() skips the
// destination, account, cash and expense when hidden, a kind that needs one of them must show it
// here.
void frmMovCaja::tipoCambiado()
{
    const TipoMov t = tipo();
    dcbGastos->hide();
    lblGasto->hide();
    // Freed on each change, so the lock set below for EgresarNoRetornable does not outlast that
    // kind.
    dtpFecha->setReadOnly(false);
    if (seleccion() == Seleccion::EnCaja) {
        MostrarEfectivo(LlevaEfectivo(t));
        if (t == TipoMov::EgresarNoRetornable) {
            dcbGastos->show();
            dcbGastos->setCurrentIndex(-1);
            lblGasto->show();
            dtpFecha->setReadOnly(true);
        }
    }
    dcbOCajas->setVisible(t == TipoMov::Trasladar);
    lblCliente->setVisible(t == TipoMov::IngresarAnticipo);
    btnCliente->setVisible(t == TipoMov::IngresarAnticipo);
    dcbCuentas->setVisible(t == TipoMov::Depositar);
    txtDeposito->setVisible(t == TipoMov::Depositar);
    const bool ingreso = EsIngreso(t);
    btnAdd->setVisible(ingreso);
    btnSup->setVisible(ingreso);
    // Typed lines are never hidden by a filter left from the document kinds.
    if (ingreso) filaFiltro->limpiar();
    filaFiltro->setVisible(!ingreso);
    dgrMovimientos->setColumnHidden(ModeloDocumentosCaja::Rechazado, ingreso);
    dgrMovimientos->setColumnHidden(ModeloDocumentosCaja::Seleccion, ingreso);
    if (ingreso) {
        ListarDocumentos(0);
        CalcularTotal();
    }
    // Replaces whatever the motive held, including text the user typed before changing the kind.
    txtDescripcion->setText(MotivoDeTipo(t));
}

// Takes a snapshot of the form without checking it; a missing register, account or document goes
// out as 0. CalcularTotal calls it on each change of the cash box, so it should stay cheap.
caja::MovimientoCaja frmMovCaja::Movimiento() const
{
    MovimientoCaja m;
    m.tipo = tipo();
    m.idCaja = dcbCaja->currentIndex() >= 0 ? dcbCaja->currentData().toInt() : 0;
    m.caja = dcbCaja->currentText();
    // isVisibleTo(this) tells whether the field would show once the form does. Plain isVisible()
    // would be false for every field while the form itself is hidden or not yet shown.
    if (dcbOCajas->isVisibleTo(this)) m.idCajaDestino = dcbOCajas->currentData().toInt();
    if (dcbCuentas->isVisibleTo(this)) {
        m.idCuenta = dcbCuentas->currentIndex() >= 0 ? dcbCuentas->currentData().toInt() : 0;
        m.nDeposito = NumeroTecleado::DeTexto(txtDeposito->text());
    }
    m.idDocRg = dcbDocRg->currentIndex() >= 0 ? dcbDocRg->currentData().toInt() : 0;
    m.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    m.fecha = dtpFecha->date();
    m.motivo = txtDescripcion->text();
    m.efectivo = txtEfectivo->isVisibleTo(this) ? Dinero::desdeTexto(txtEfectivo->text().trimmed()) : Dinero();
    if (dcbGastos->isVisibleTo(this) && dcbGastos->currentIndex() >= 0) m.idGasto = dcbGastos->currentData().toInt();
    m.documentos = rsDocumentos->documentos();
    if (blClienteAnticipo && nota_) m.anticipo = AnticipoCliente{nota_->id, nota_->nDoc};
    return m;
}

// Keeps three forms of one amount in step: with the currency mask in the visible box, as plain
// text with two decimals in txtTotal, and in words in txtTLetras.
void frmMovCaja::CalcularTotal()
{
    const Dinero total = caja::CalcularTotal(Movimiento());
    txtMonto->setText(FormatoNumero(total, kMoneda));
    txtTotal->setText(total.aTexto(2));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(total.aDouble()));
}

void frmMovCaja::btnCliente_Click()
{
    // The earlier choice is dropped first, so leaving at the amount check or cancelling the picker
    // ends with no advance attached.
    blClienteAnticipo = false;
    nota_.reset();
    const Dinero total = caja::CalcularTotal(Movimiento());
    // Zero is turned away as well as anything below it, since the total is what the picker
    // receives as the advance's amount.
    if (!(total > Dinero())) {
        MostrarMensaje(QStringLiteral("Ingrese la cantidad del anticipo."), Estilo::Exclamacion, QString());
        return;
    }
    NotaCreditoElegida n;
    if (!ElegirNotaCredito(2, total.aTexto(2), QStringLiteral("Anticipo"), n)) return;
    nota_ = n;
    blClienteAnticipo = true;
    txtDescripcion->setText(QStringLiteral("Anticipo ") + n.nombre);
}

// Checks, saves, prints and resets, in that order. A failed check or a database error returns
// early with the form still filled, so the user can correct it and accept again.
void frmMovCaja::btnAceptar_Click()
{
    MovimientoCaja m = Movimiento();
    // Read here, not with the totals: it asks the database.
    m.numeroPropuesto = propuesta_.Es(m.idDocRg, m.nDoc.Leido().value_or(0));
    const FallaMovimiento f = ValidarMovimiento(m);
    // Copied back before the result is looked at, so the box shows the same motive that m carries
    // into the save, or the one the check was made on.
    txtDescripcion->setText(m.motivo);
    if (f) {
        MostrarMensaje(f.mensaje, f.estilo, f.titulo);
        // A row of 0 or more points at a cell of the grid, in model order. Otherwise foco is the
        // object name of a field, and if no widget has that name the focus stays where it is.
        if (f.fila >= 0) {
            const QModelIndex i = filtro->mapFromSource(rsDocumentos->index(f.fila, f.columna));
            dgrMovimientos->setFocus();
            dgrMovimientos->setCurrentIndex(i);
            dgrMovimientos->scrollTo(i);
            // The cell is opened for typing only if the model allows it; in the listed,
            // non-capture case it may just be highlighted.
            if (rsDocumentos->flags(rsDocumentos->index(f.fila, f.columna)) & Qt::ItemIsEditable) dgrMovimientos->edit(i);
        } else if (auto* w = findChild<QWidget*>(f.foco)) {
            w->setFocus();
        }
        return;
    }
    ResultadoMovimiento r;
    try {
        r = GuardarMovimiento(m);
    } catch (const ErrorBaseDatos& e) {
        // Nothing was kept: the typed movement stays for the user to mend.
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    if (chkQuib->isChecked() && !quib_.isEmpty()) {
        // The posting decides the final number, so the box takes r.nDoc before the form is
        // printed. Printing has to come before the reset at the end, which empties the fields.
        txtDocRg->setText(QString::number(r.nDoc));
        // The call gets copies, so nothing it does to them can alter the settings held for the
        // document.
        QString archivo = quib_, impresora = impresora_, papel = papel_;
        ImprimirPlantillaEnPantalla(this, archivo, orientacion_, impresora, papel);
    }
    // Committed: the user is told what was stored before the screen empties.
    if (const QString aviso = AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), m.nDoc.Leido().value_or(0), r.nDoc); !aviso.isEmpty())
        MostrarMensaje(aviso, Estilo::Informacion, kCaption);
    MostrarMensaje(QStringLiteral("Movimiento guardado: %1 No. %2 por %3.")
                       .arg(dcbDocRg->currentText(), QString::number(r.nDoc), FormatoNumero(caja::CalcularTotal(m), kMoneda)),
                   Estilo::Informacion, kCaption);
    btnCancelar_Click();
}

// Clearing comes first: the reload chooses a kind again, and that writes its standard motive,
// which a later clearing would wipe. The selection stays as it was, while the kind returns to the
// first in its list.
void frmMovCaja::btnCancelar_Click()
{
    LimpiarMovimiento();
    CargarListas();
    documentoCambiado();
    cajaCambiada();
    dcbCaja->setFocus();
}

void frmMovCaja::imprimir()
{
    // The layout and printer of the chosen document; the movement prints once it is posted.
    const QString archivo = ElegirArchivoPlantilla(this);
    // An empty path means no file was picked, so the current template and its saved settings stay.
    if (archivo.isEmpty()) return;
    if (!QFileInfo(archivo).isFile()) {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    quib_ = archivo;
    chkQuib->setText(QFileInfo(quib_).fileName());
    chkQuib->setChecked(true);
    // Must match the path built in documentoCambiado, or the template would not be found the next
    // time this document is chosen.
    const QString sub = kCaption + QLatin1Char('\\') + dcbDocRg->currentText();
    GuardarRegistro(QStringLiteral("Quib"), quib_, 3, sub);
    GuardarRegistro(QStringLiteral("Port"), puerto_, 3, sub);
    GuardarRegistro(QStringLiteral("Printer"), impresora_, 3, sub);
    GuardarRegistro(QStringLiteral("Orientacion"), QString::number(orientacion_), 3, sub);
}

void frmMovCaja::cargarGastos()
{
    dcbGastos->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdGasto, Gasto FROM Gastos ORDER BY Gasto"));
    while (q.next()) dcbGastos->addItem(q.value(1).toString(), q.value(0).toInt());
    // The box selects its first item as it fills; -1 undoes that, so no expense is charged unless
    // the user picks one.
    dcbGastos->setCurrentIndex(-1);
}

// Resolves the text typed in the expense box: an existing name is selected, and a new one is
// created if the user agrees. In either case the focus then moves to the register.
void frmMovCaja::gastoTecleado()
{
    const QString texto = dcbGastos->currentText().trimmed();
    // The match is exact and respects case, so with "Luz" in the list, typing "luz" leads to the
    // question about creating it. Empty text skips both the search and the question.
    int i = texto.isEmpty() ? -1 : dcbGastos->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 && !texto.isEmpty()
        && MostrarMensaje(QStringLiteral("No existe el Gasto. ¿Desea crearlo?"), Estilo::SiNo | Estilo::Pregunta,
                          QStringLiteral("Gastos"))
               == Respuesta::Si) {
        const int id = mdlPrincipal::InsertarRegistro(QStringLiteral("Gastos(IdGasto,Gasto,Tipo)"), QStringLiteral("IdGasto"), 0,
                                                      {texto, 0});
        // The list is read again before the search, because the new key is not among its items
        // until then. A key of 0 or below counts as not created and selects nothing.
        cargarGastos();
        i = id > 0 ? dcbGastos->findData(id) : -1;
    }
    dcbGastos->setCurrentIndex(i);
    // Text that ended up naming no expense is blanked, so the box does not show a name that
    // Movimiento() would leave out.
    if (i < 0) dcbGastos->setEditText(QString());
    dcbCaja->setFocus();
}

// Watches the expense box and the filter cells. Returning true consumes the key, so the widget
// does not also act on it; other events go on as usual.
bool frmMovCaja::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == dcbGastos && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        gastoTecleado();
        return true;
    }
    // The parent check singles out the filter's own cells. Without a selection, Delete keeps its
    // normal effect of removing one character.
    if (auto* celda = qobject_cast<QLineEdit*>(o); celda && celda->parent() == filaFiltro && k->key() == Qt::Key_Delete && celda->hasSelectedText()) {
        celda->clear();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmMovCaja::MenuAcciones()
{
    // The case numbers follow the order of the texts given here. Any other answer does nothing.
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")})) {
    case 0: btnAceptar_Click(); break;
    case 1: btnCancelar_Click(); break;
    case 2: close(); break;
    default: break;
    }
}

// Receives only the keys the focused control did not use. F10 tests the button's state because it
// calls the method directly, while click() on the add and remove buttons already ignores a
// disabled one.
void frmMovCaja::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) btnAceptar_Click();
    else if (ctrl && e->key() == Qt::Key_Z) btnCancelar_Click();
    else if (ctrl && e->key() == Qt::Key_Plus) btnAdd->click();
    else if (ctrl && e->key() == Qt::Key_Minus) btnSup->click();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QWidget::keyPressEvent(e);
}

void frmMovCaja::closeEvent(QCloseEvent* e)
{
    // Saved by key for CargarTiposDocumento to pick next time. With no document chosen, the
    // setting saved earlier is kept.
    if (dcbDocRg->currentIndex() >= 0)
        GuardarRegistro(QStringLiteral("DocumentoRg"), QString::number(dcbDocRg->currentData().toInt()), 3, kCaption);
    QWidget::closeEvent(e);
}

} // namespace zelbo
