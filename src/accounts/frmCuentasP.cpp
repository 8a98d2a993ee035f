/*
 * Shows one supplier's open accounts, lets the user change their due dates, notes and exchange
 * rates, and annuls or collects cheques still in collection. BuscarProveedor finds the supplier
 * and CargarCuentas fills the grids; the current account row then loads its payments, and the
 * current payment row loads its detail. Cells show formatted text but keep the exact value in
 * Qt::UserRole, which sorting, comparisons and postings read. The flag cargando_ marks changes the
 * screen makes itself, so they are not taken for user edits. After an annulment the whole screen
 * is emptied and read again.
 */
#include "accounts/frmCuentasP.h"

#include "accounts/ListasBanco.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/EdicionCuentaPagar.h"
#include "posting/Ensayo.h"
#include "posting/Numeracion.h"
#include "posting/PosteoPagoProveedor.h"
#include "schema/Codigos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Aplicacion.h"
#include "ui/CampoNumero.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>
#include <functional>

namespace zelbo {

namespace {

// Besides being the window title, this text is the key under which the column widths and the last
// document are stored. Changing it makes the screen lose the settings users already have.
const QString kTitulo = QStringLiteral("Cuentas por Pagar");

// Builds a read-only cell with the text in DisplayRole and the value behind it in UserRole.
// Without a valid valor the displayed value serves as both. This is what lets a date shown as
// day/month name/year sort as a date, and 1,000.00 sort after 900.00.
QStandardItem* celda(const QVariant& mostrar, const QVariant& valor = QVariant())
{
    auto* it = new QStandardItem;
    it->setData(mostrar, Qt::DisplayRole);
    it->setData(valor.isValid() ? valor : mostrar, Qt::UserRole);
    it->setEditable(false);
    return it;
}

// The tick itself lives in the check state. UserRole repeats it as 0 or 1 so that the column has a
// value to sort by.
QStandardItem* marca()
{
    auto* it = new QStandardItem;
    it->setCheckable(true);
    it->setEditable(false);
    it->setCheckState(Qt::Unchecked);
    it->setData(0, Qt::UserRole);
    return it;
}

QTableView* grid(QWidget* padre, const char* nombre, QAbstractItemModel* modelo)
{
    auto* g = new QTableView(padre);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QString dinero(Dinero d) { return FormatoNumero(d, QString::fromLatin1(kFormatoMoneda)); }

/// Decimals of `Compras.TC`.
constexpr int kDecimalesTC = 6;

/// The open payables of a supplier, as every load of the screen selects them.
const QString kPendientes = QStringLiteral(
    "SELECT c.IdCuenta FROM CuentasP c WHERE c.IdProveedor = ? AND c.TipoM = 2 AND c.Saldo > 0");

/// Tells the screen when a cell edit starts and when its value is committed, so that Esc knows
/// whether an edit is under way.
class DelegadoCuentas : public QStyledItemDelegate {
public:
    // Keeps a reference to the screen's own flag, so the delegate must not outlive the screen; its
    // parent, the grid, sees to that. The reference also lets the const methods below change the
    // flag.
    DelegadoCuentas(bool& sinEdicion, QObject* padre) : QStyledItemDelegate(padre), sinEdicion_(sinEdicion) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        sinEdicion_ = false;
        if (i.column() != frmCuentasP::cTC) return QStyledItemDelegate::createEditor(padre, o, i);
        // The rate keeps every decimal the purchase stores; a default box would cut it to two.
        auto* e = new QDoubleSpinBox(padre);
        e->setDecimals(kDecimalesTC);
        e->setRange(0, 1e9);
        e->setFrame(false);
        e->setLocale(QLocale::c()); // the program's numbers read with a point, whatever the machine
        return e;
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override
    {
        // The base call writes the cell, which runs CambiarCelda at once through itemChanged,
        // including its question to the user. The flag goes back to true only after all that, so
        // the screen still counts as being edited while the question is open.
        QStyledItemDelegate::setModelData(editor, modelo, i);
        sinEdicion_ = true;
    }

private:
    bool& sinEdicion_;
};

} // namespace

// Builds the controls first, then connects them, and only then loads documents and clears the
// screen. The loading steps reach into both pages, the filter row and the models, so new controls
// they touch must be created before that point.
frmCuentasP::frmCuentasP(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCuentasP"));
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);

    lblName = new QLabel(LeerRegistro(QStringLiteral("Name"), 1), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblCompany = new QLabel(kTitulo, this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    btnMin = BotonBanco(this, "btnMin", QStringLiteral("_"));
    btnExt = BotonBanco(this, "btnExt", QStringLiteral("x"));
    txtProveedor = new QLineEdit(this);
    txtProveedor->setObjectName(QStringLiteral("txtProveedor"));
    dcbDocRg = ListaDatos(this, "dcbDocRg");
    txtDoc = new QLineEdit(this);
    txtDoc->setObjectName(QStringLiteral("txtDoc"));
    CampoNumeroDocumento(txtDoc, QStringLiteral("Documento"));
    txtSaldo = new QLineEdit(this);
    txtSaldo->setObjectName(QStringLiteral("txtSaldo"));
    txtSaldo->setReadOnly(true);
    const QString pestanas[] = {QStringLiteral("Cuentas"), QStringLiteral("Detalle")};
    for (int i = 0; i < 2; ++i) {
        lblDocumentos[i] = new QPushButton(pestanas[i], this);
        lblDocumentos[i]->setObjectName(QStringLiteral("lblDocumentos%1").arg(i));
        lblDocumentos[i]->setFlat(true);
        // QDialog makes its buttons auto-default, so Enter could press a tab. With this off and no
        // focus policy, a tab reacts to the mouse and leaves the focus where it was.
        lblDocumentos[i]->setAutoDefault(false);
        lblDocumentos[i]->setFocusPolicy(Qt::NoFocus);
        connect(lblDocumentos[i], &QPushButton::clicked, this, [this, i] { MostrarPagina(i); });
    }
    Label5 = new QLabel(QStringLiteral("Fecha abono"), this);
    dtpFecha = new QDateEdit(QDate::currentDate(), this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    optDoc = new QRadioButton(QStringLiteral("Abonar cuentas Seleccionadas"), this);
    optDoc->setObjectName(QStringLiteral("optDoc"));
    optDoc->setChecked(true);
    optTodo = new QRadioButton(QStringLiteral("Abonar Todo"), this);
    optTodo->setObjectName(QStringLiteral("optTodo"));
    btnAceptar = BotonBanco(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonBanco(this, "btnCancelar", QStringLiteral("Cancelar (Ctrl+Z)"));
    btnPrint = BotonBanco(this, "btnPrint", QString());
    btnPrint->hide();

    // Page 0: the payables, their payments and the payment being made.
    auto* pagina0 = new QWidget(this);
    auto* g0 = new QGridLayout(pagina0);
    // The labels, the column constants and the cells appended in CargarCuentas share one order. A
    // new column has to be added at the same position in all three.
    rsCuentas = new QStandardItemModel(0, ColumnasCuenta, this);
    rsCuentas->setHorizontalHeaderLabels({QStringLiteral("IdCuenta"), QStringLiteral("Fecha"), QStringLiteral("Documento"),
                                          QStringLiteral("Número"), QStringLiteral("Monto"), QStringLiteral("Abonos"),
                                          QStringLiteral("Saldo"), QStringLiteral("Fecha V."), QStringLiteral("TC"),
                                          QStringLiteral("Saldo $"), QStringLiteral("Descripción"), QStringLiteral("Notas"),
                                          QStringLiteral("Selección")});
    rsCuentas->setSortRole(Qt::UserRole);
    // This grid shows rsCuentas without a proxy, so a header click reorders the model itself and a
    // grid row number is also a model row number. cargarAbonos and CambiarCelda depend on that
    // when they call item(fila, ...). Putting a proxy in between would require mapping those rows.
    dgrCuentas = grid(pagina0, "dgrCuentas", rsCuentas);
    dgrCuentas->setItemDelegate(new DelegadoCuentas(blSinEdicion, dgrCuentas));
    // The dollar balance and the marks are no order to list by.
    connect(dgrCuentas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c != cSaldoD) rsCuentas->sort(c, Qt::AscendingOrder);
    });
    // First link of a chain: a new current account fills rsAbonos, whose own current row then
    // fills rsDetalleAbono. Setting the current index from code triggers it just as a click does.
    connect(dgrCuentas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { cargarAbonos(); });
    Label12 = new QLabel(QStringLiteral("Cuentas en mora aparecen en rojo"), pagina0);
    rsAbonos = new QStandardItemModel(0, ColumnasAbono, this);
    rsAbonos->setHorizontalHeaderLabels({QStringLiteral("IdCuenta"), QStringLiteral("Fecha"), QStringLiteral("Documento"),
                                         QStringLiteral("Número"), QStringLiteral("Abono"), QStringLiteral("Descuento"),
                                         QStringLiteral("Saldo"), QStringLiteral("Estado"), QStringLiteral("IdDocPago")});
    dgrAbonos = grid(pagina0, "dgrAbonos", rsAbonos);
    connect(dgrAbonos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { cargarDetalleAbono(); });
    rsDetalleAbono = new QStandardItemModel(0, 4, this);
    rsDetalleAbono->setHorizontalHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Documento"), QStringLiteral("Número"),
                                               QStringLiteral("Monto")});
    dgrDAbonos = grid(pagina0, "dgrDAbonos", rsDetalleAbono);
    lstDocPago = new QListWidget(pagina0);
    lstDocPago->setObjectName(QStringLiteral("lstDocPago"));
    connect(lstDocPago, &QListWidget::itemDoubleClicked, this, [this] { EditarForma(); });
    btnAdd = BotonBanco(pagina0, "btnAdd", QStringLiteral("+"));
    btnAdd->setToolTip(QStringLiteral("Agregar Forma de Pago (Ctrl++)"));
    btnSup = BotonBanco(pagina0, "btnSup", QStringLiteral("-"));
    btnSup->setToolTip(QStringLiteral("Eliminar Forma de Pago (Ctrl+-)"));
    txtAbono = new QLineEdit(pagina0);
    txtAbono->setObjectName(QStringLiteral("txtAbono"));
    // What is applied is what the lines pay: the box only shows their sum.
    txtAbono->setReadOnly(true);
    g0->addWidget(dgrCuentas, 0, 0, 1, 4);
    g0->addWidget(Label12, 1, 0, 1, 4);
    g0->addWidget(new QLabel(QStringLiteral("Abonos a Cuenta Seleccionada"), pagina0), 2, 0, 1, 2);
    g0->addWidget(new QLabel(QStringLiteral("Forma de Pago"), pagina0), 2, 2);
    g0->addWidget(dgrAbonos, 3, 0, 3, 1);
    g0->addWidget(dgrDAbonos, 3, 1, 3, 1);
    g0->addWidget(lstDocPago, 3, 2, 1, 2);
    g0->addWidget(btnAdd, 4, 2);
    g0->addWidget(btnSup, 4, 3);
    g0->addWidget(new QLabel(QStringLiteral("Abono"), pagina0), 5, 2);
    g0->addWidget(txtAbono, 5, 3);

    // Page 1: the supplier's cheques in collection.
    auto* pagina1 = new QWidget(this);
    auto* g1 = new QGridLayout(pagina1);
    rsDocumentos = new QStandardItemModel(0, ColumnasDoc, this);
    rsDocumentos->setHorizontalHeaderLabels({QStringLiteral("Cuenta"), QStringLiteral("Fecha"), QStringLiteral("Pago"),
                                             QStringLiteral("Número"), QStringLiteral("Monto"), QStringLiteral("Selección"),
                                             QStringLiteral("IdDocPago"), QStringLiteral("IdCaja")});
    // Unlike the accounts, the documents are seen through a proxy that filters and sorts. A row
    // number of dgrMovimientos must go through mapToSource before it is used on rsDocumentos.
    filtroDocumentos = new FiltroGrid(this);
    filtroDocumentos->setSourceModel(rsDocumentos);
    filtroDocumentos->setTipoColumna(dSeleccion, FiltroGrid::Tipo::Ninguno);
    filtroDocumentos->setSortRole(Qt::UserRole);
    dgrMovimientos = grid(pagina1, "dgrMovimientos", filtroDocumentos);
    connect(dgrMovimientos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c != dSeleccion) filtroDocumentos->sort(c, Qt::AscendingOrder);
    });
    filaFiltro = new FilaFiltro(dgrMovimientos, filtroDocumentos, pagina1);
    txtEnCobro = new QLineEdit(pagina1);
    txtEnCobro->setObjectName(QStringLiteral("txtEnCobro"));
    txtEnCobro->setReadOnly(true);
    btnAnular = BotonBanco(this, "btnAnular", QStringLiteral("Anular"));
    btnAnular->setToolTip(QStringLiteral("Anular (Ctrl+D)"));
    g1->addWidget(filaFiltro, 0, 0, 1, 2);
    g1->addWidget(dgrMovimientos, 1, 0, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("En Cobro"), pagina1), 2, 0);
    g1->addWidget(txtEnCobro, 2, 1);

    picDocumentos = new QStackedWidget(this);
    picDocumentos->setObjectName(QStringLiteral("picDocumentos"));
    picDocumentos->addWidget(pagina0);
    picDocumentos->addWidget(pagina1);

    g->addWidget(lblName, 0, 0, 1, 3);
    g->addWidget(lblCompany, 0, 3, 1, 3);
    g->addWidget(btnMin, 0, 6);
    g->addWidget(btnExt, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("Proveedor"), this), 1, 0);
    g->addWidget(txtProveedor, 1, 1, 1, 3);
    g->addWidget(dcbDocRg, 1, 4, 1, 2);
    g->addWidget(txtDoc, 1, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Saldo Total"), this), 2, 0);
    g->addWidget(txtSaldo, 2, 1);
    g->addWidget(Label5, 2, 2);
    g->addWidget(dtpFecha, 2, 3);
    g->addWidget(optDoc, 2, 4, 1, 2);
    g->addWidget(optTodo, 2, 6, 1, 2);
    g->addWidget(lblDocumentos[0], 3, 0);
    g->addWidget(lblDocumentos[1], 3, 1);
    g->addWidget(picDocumentos, 4, 0, 1, 8);
    g->addWidget(btnAnular, 5, 5);
    g->addWidget(btnAceptar, 5, 6);
    g->addWidget(btnCancelar, 5, 7);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { AtenderErrores([this] { btnAceptar_Click(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &frmCuentasP::btnCancelar_Click);
    connect(btnAnular, &QPushButton::clicked, this, [this] { AtenderErrores([this] { btnAnular_Click(); }); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { AtenderErrores([this] { btnAdd_Click(); }); });
    connect(btnSup, &QPushButton::clicked, this, &frmCuentasP::btnSup_Click);
    connect(btnExt, &QPushButton::clicked, this, &QWidget::close);
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(dcbDocRg, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ajustarDocumento(); });
    // Qt emits activated only when the user picks an entry, while currentIndexChanged also fires
    // when code fills or sets the combo. Closing the screen saves the document only if this flag
    // was set.
    connect(dcbDocRg, &QComboBox::activated, this, [this] { documentoElegido_ = true; });
    // Handles every change to an account cell. Ticks are copied into UserRole, and other columns
    // go to CambiarCelda. Writing the role emits this signal again, but the second call sets the
    // same value, which QStandardItem ignores, so it stops there.
    connect(rsCuentas, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        if (cargando_) return;
        if (it->column() == cSeleccion) it->setData(it->checkState() == Qt::Checked ? 1 : 0, Qt::UserRole);
        else AtenderErrores([this, it] { CambiarCelda(it); });
    });
    // The screen sees every key before the control that has the focus.
    teclas_.al(Qt::Key_F10, [this] {
        if (btnAceptar->isEnabled()) btnAceptar->click();
    });
    teclas_.al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); });
    teclas_.al(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, [this] { btnAdd->click(); });
    teclas_.al(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, [this] { btnSup_Click(); });
    teclas_.al(Qt::Key_F4, Qt::AltModifier, [this] { close(); });
    // With no cell being edited, Esc opens the menu and is used up. During an edit it moves the
    // focus back to the grid and returns false, which leaves the key to go on its normal way.
    teclas_.al(Qt::Key_Escape, [this] {
        if (blSinEdicion) {
            MenuAcciones();
            return true;
        }
        dgrCuentas->setFocus();
        return false;
    });
    // Covers the widgets that exist at this moment, including the viewports inside the grids. A
    // control created after this loop needs its own installEventFilter call to get the same
    // shortcuts.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    PrepararPantalla(this);
    // Must come after picDocumentos is created: filling the combo leads to ajustarDocumento, which
    // asks Pagina() for the current page.
    AtenderErrores([this] { LlenarDocumentos(); });
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { AtenderErrores([this] { LlenarDocumentos(); }); });
    byLlamada = 0;
    MostrarPagina(0);
    Limpiar();
    RestaurarAnchosColumnas(dgrCuentas, kTitulo + QStringLiteral("\\Cuentas"));
    RestaurarAnchosColumnas(dgrAbonos, kTitulo + QStringLiteral("\\Abonos"));
    // Keys mean nothing to the user.
    dgrCuentas->setColumnHidden(cIdCuenta, true);
    dgrAbonos->setColumnHidden(aIdCuenta, true);
    dgrAbonos->setColumnHidden(aIdDocPago, true);
}

frmCuentasP::~frmCuentasP() = default;

// Fills the combo and then chooses an entry in steps: the saved one, else the automatic document
// with the lowest id, else the first entry, else none. If the saved id 7 no longer exists and
// documents 3 and 5 number themselves, 3 is chosen.
void frmCuentasP::LlenarDocumentos()
{
    // The documents a payment can carry; the sale document would number it as a sale.
    LlenarCombo(dcbDocRg, QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD IN (0, 1, 5) AND IdDocRg <> 1 "
                                         "ORDER BY IdDocRg"));
    // The user's last choice; else a document that numbers itself, so nobody retypes numbers.
    int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kTitulo).toInt());
    if (i < 0) {
        const QVariant automatico = ValorSql(QStringLiteral("SELECT MIN(IdDocRg) FROM DocumentosRg WHERE TipoD IN (0, 1, 5) "
                                                            "AND IdDocRg <> 1 AND NAuto <> 0"));
        if (!automatico.isNull()) i = dcbDocRg->findData(automatico.toInt());
    }
    dcbDocRg->setCurrentIndex(i >= 0 ? i : (dcbDocRg->count() > 0 ? 0 : -1));
    // Called directly because setCurrentIndex emits no signal when the index stays the same, and
    // the number would then not be refreshed.
    ajustarDocumento();
}

void frmCuentasP::ajustarDocumento()
{
    if (dcbDocRg->currentIndex() < 0) {
        // With no document to choose from there is no counter to ask, so the number is set to 0.
        txtDoc->setText(QStringLiteral("0"));
        return;
    }
    // An automatic document takes its number in the posting, so it is not typed; a manual
    // one's counter does not move with its payments, so the proposal passes the numbers they hold.
    const int idDocRg = IdElegido(dcbDocRg);
    documentoAutomatico_ = Numeracion::Automatico(idDocRg);
    txtDoc->setText(QString::number(pagos::NumeroAbonoPropuesto(idDocRg)));
    // The number of an automatic document is shown as a proposal but cannot be typed over; a
    // manual one stays editable. documentoAutomatico_ is also used by eventFilter, which skips
    // this box when Enter is pressed on the combo.
    txtDoc->setReadOnly(documentoAutomatico_);
    if (Pagina() == 0) txtDoc->setVisible(true);
}

int frmCuentasP::Pagina() const { return picDocumentos->currentIndex(); }

// The date box, the document fields and the buttons lie outside the stacked pages, so changing
// page means showing or hiding them one by one. dtpFecha serves both pages, and only its label
// changes between payment date and collection date.
void frmCuentasP::MostrarPagina(int indice)
{
    picDocumentos->setCurrentIndex(indice);
    for (int i = 0; i < 2; ++i) {
        QFont f = lblDocumentos[i]->font();
        f.setBold(i == indice);
        lblDocumentos[i]->setFont(f);
    }
    const bool cuentas = indice == 0;
    Label5->setText(cuentas ? QStringLiteral("Fecha abono") : QStringLiteral("Fecha cobro"));
    optTodo->setVisible(cuentas);
    optDoc->setVisible(cuentas);
    dcbDocRg->setVisible(cuentas);
    btnAnular->setVisible(!cuentas);
    txtDoc->setVisible(cuentas);
}

// Empties everything shown but leaves lnIdProveedor as it is, which recargar needs to load the
// same supplier again. The payment date goes back to today and the document number is proposed
// afresh, so a number used meanwhile is not offered again.
void frmCuentasP::Limpiar()
{
    txtProveedor->clear();
    txtSaldo->clear();
    ajustarDocumento();
    txtEnCobro->setText(QStringLiteral("0"));
    // Tag "0" means no supplier has been taken yet, and BuscarProveedor searches only in that
    // state. "1" means the name in the box belongs to lnIdProveedor.
    txtProveedor->setProperty("Tag", QStringLiteral("0"));
    txtProveedor->setReadOnly(false);
    dtpFecha->setDate(QDate::currentDate());
    lstDocPago->clear();
    rsEfectivo.clear();
    rsCheques.clear();
    rsNotasCredito.clear();
    efectivoAbierto = chequesAbierto = notasAbierto = false;
    rsEnCobro.clear();
    cyDescuento = Dinero();
    cyTotalCheques = Dinero();
    filaFiltro->limpiar();
    rsAbonos->removeRows(0, rsAbonos->rowCount());
    rsDetalleAbono->removeRows(0, rsDetalleAbono->rowCount());
    rsDocumentos->removeRows(0, rsDocumentos->rowCount());
    blSinEdicion = true;
    cargando_ = true;
    rsCuentas->removeRows(0, rsCuentas->rowCount());
    cargando_ = false;
    // The payment lines and the amounts above must already be cleared, since the box shows what
    // those lines add up to.
    ponerAbono();
    conDolares_ = blDolares;
    dgrCuentas->setColumnHidden(cTC, !conDolares_);
    dgrCuentas->setColumnHidden(cSaldoD, !conDolares_);
}

void frmCuentasP::CargarCuentas()
{
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT v.IdCompra, v.IdCuenta, v.Fecha, v.Documento, v.NDoc, v.Monto, "
                       "(SELECT ROUND(SUM(a.Abono), 4) FROM AbonosP a WHERE a.IdCuenta = v.IdCuenta AND a.TipoM <> 0), "
                       "v.Saldo, v.FechaV, v.TC, v.Descrip, v.Valor1 "
                       "FROM VWCuentasP v WHERE v.IdProveedor = ? AND v.TipoM = 2 AND v.Saldo > 0 ORDER BY v.Fecha, v.IdCuenta"),
        {lnIdProveedor});
    // Rows are gathered here first and go into the model only after the empty case has been dealt
    // with, so a supplier without open accounts adds nothing to the grid.
    QList<QList<QStandardItem*>> filas;
    Dinero total;
    const QDate hoy = QDate::currentDate();
    while (q.next()) {
        const Dinero saldo = Dinero::desdeVariant(q.value(7)).redondeado(4);
        const Dinero monto = Dinero::desdeVariant(q.value(5)).redondeado(4);
        const Dinero abonos = Dinero::desdeVariant(q.value(6)).redondeado(4);
        const QDate fecha = LeerFecha(q.value(2));
        QDate fechaV = q.value(8).isNull() ? QDate() : LeerFecha(q.value(8));
        // A due date in the year 1900 is treated as no date: the cell stays blank and the account
        // is not marked as overdue.
        if (fechaV.isValid() && fechaV.year() == 1900) fechaV = QDate();
        // A missing rate counts as 1, so the dollar balance equals the balance. A stored rate of 0
        // leaves the dollar cell blank further down instead of dividing by it.
        const double tc = q.value(9).isNull() ? 1.0 : q.value(9).toDouble();
        auto* id = celda(q.value(1).toInt());
        // The purchase id rides on the hidden account cell, in the role after UserRole.
        // CambiarCelda needs it to change the notes or the rate, which belong to the purchase.
        id->setData(q.value(0).toInt(), Qt::UserRole + 1); // IdCompra, not shown
        QList<QStandardItem*> fila{id,
                                   celda(FormatoFecha(fecha, QStringLiteral("dd/MMM/yyyy")), fecha),
                                   celda(q.value(3).toString()),
                                   celda(q.value(4).toLongLong()),
                                   celda(dinero(monto), monto.aVariant()),
                                   celda(dinero(abonos), abonos.aVariant()),
                                   celda(dinero(saldo), saldo.aVariant()),
                                   celda(fechaV.isValid() ? TextoFecha(fechaV) : QString(), fechaV),
                                   celda(tc),
                                   celda(tc != 0 ? dinero((saldo / tc).redondeado(2)) : QString(),
                                         tc != 0 ? (saldo / tc).redondeado(4).aVariant() : QVariant()),
                                   celda(q.value(10).toString()),
                                   celda(q.value(11).toString()),
                                   marca()};
        // celda() makes every cell read-only, so this opens the due date on all rows. The
        // comparison used for the red rows is strict: an account due today is not overdue until
        // tomorrow.
        fila[cFechaV]->setEditable(true);
        // A debit note's payable has no purchase whose notes or rate could change.
        const bool compra = q.value(3).toString() != QStringLiteral("Nota de Débito");
        fila[cNotas]->setEditable(compra);
        fila[cTC]->setEditable(compra);
        // Overdue payables stand out, as the legend says.
        if (fechaV.isValid() && fechaV < hoy)
            for (QStandardItem* it : fila) it->setForeground(Qt::red);
        total += saldo;
        filas << fila;
    }
    if (filas.isEmpty()) {
        MostrarMensaje(QStringLiteral("El proveedor no tiene saldo pendiente. "), Estilo::Informacion,
                       QStringLiteral("Proveedores Sin Saldo"));
        txtProveedor->clear();
        txtProveedor->setProperty("Tag", QStringLiteral("0"));
        return;
    }
    cySaldoTotal = total;
    cargando_ = true;
    for (const auto& f : filas) rsCuentas->appendRow(f);
    cargando_ = false;
    // Making the first row current also loads its payments and their detail through
    // currentRowChanged, so nothing else has to be called for them.
    dgrCuentas->setCurrentIndex(rsCuentas->index(0, cFecha));
    txtSaldo->setText(dinero(cySaldoTotal));

    // Adds up, for each open account, the payments of TipoM 4, which are those in collection.
    // Accounts without such payments get no entry in rsEnCobro. The placeholder for the supplier
    // is inside kPendientes.
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdCuenta, ROUND(SUM(Abono), 4) FROM AbonosP WHERE TipoM = 4 AND IdCuenta IN (")
                                  + kPendientes + QStringLiteral(") GROUP BY IdCuenta"),
                              {lnIdProveedor});
    Dinero enCobro;
    while (c.next()) {
        const Dinero d = Dinero::desdeVariant(c.value(1)).redondeado(4);
        rsEnCobro.insert(c.value(0).toInt(), d);
        enCobro += d;
    }
    txtEnCobro->setText(dinero(enCobro));

    // For payments in collection, AbonosP.Estado holds the IdDocPago of the cheque, and that links
    // the two. The IN test finds a cheque once however many accounts it pays: one cheque split
    // over three accounts has three payment rows but fills one line here.
    QSqlQuery d = EjecutarSql(
        QStringLiteral("SELECT v.IdOrigen, v.IdDocPago, v.IdPago, v.FechaV, v.NDoc, v.Monto, v.Estado, p.Pago, "
                       "k.Nombre, k.Numero FROM VWCheques v LEFT JOIN Pagos p ON p.IdPago = v.IdPago "
                       "LEFT JOIN Cuentas k ON k.IdCuenta = v.IdOrigen "
                       "WHERE v.Origen = 2 AND v.IdDocPago IN (SELECT Estado FROM AbonosP WHERE TipoM = 4 AND IdCuenta IN (")
            + kPendientes + QStringLiteral(")) ORDER BY v.IdDocPago"),
        {lnIdProveedor});
    while (d.next()) {
        const QDate fecha = LeerFecha(d.value(3));
        const Dinero monto = Dinero::desdeVariant(d.value(5)).redondeado(4);
        // The first cell shows the bank account's name and number but keeps its id in UserRole,
        // and the payment cell does the same with IdPago. CobrarDocumentos builds its list from
        // those hidden values.
        rsDocumentos->appendRow({celda(d.value(8).toString() + QLatin1Char(' ') + d.value(9).toString(), d.value(0).toInt()),
                                 celda(TextoFecha(fecha), fecha), celda(d.value(7).toString(), d.value(2).toInt()),
                                 celda(d.value(4).toLongLong()), celda(dinero(monto), monto.aVariant()), marca(),
                                 celda(d.value(1).toInt()), celda(d.value(0).toInt())});
    }
    dgrMovimientos->setColumnHidden(dIdDocPago, true);
    dgrMovimientos->setColumnHidden(dIdCaja, true);
}

// Does nothing once a supplier has been taken, so pressing Enter again does not reload the screen
// and lose the payment lines. BuscarEnLista sets lnIdProveedor: above 0 a supplier was found, 0
// brings the message, and a negative value ends without one.
void frmCuentasP::BuscarProveedor()
{
    if (txtProveedor->property("Tag").toString() != QStringLiteral("0")) return;
    QString texto = txtProveedor->text();
    const QString nombre = BuscarEnLista(1, lnIdProveedor, texto);
    txtProveedor->setText(nombre);
    if (lnIdProveedor > 0) {
        // The tag is set before the load because CargarCuentas puts it back to "0" when the
        // supplier has no open account.
        txtProveedor->setProperty("Tag", QStringLiteral("1"));
        txtProveedor->setReadOnly(true);
        CargarCuentas();
    } else if (lnIdProveedor == 0) {
        MostrarMensaje(QStringLiteral("No existe el proveedor") + QChar(13) + txtProveedor->text(), Estilo::Informacion,
                       QStringLiteral("Proveedores"));
    }
}

// Limpiar wipes the supplier's name and tag, so the name is saved first and both are put back
// before the load. Ticks, payment lines and the chosen date are not kept.
void frmCuentasP::recargar()
{
    const QString nombre = txtProveedor->text();
    Limpiar();
    txtProveedor->setText(nombre);
    txtProveedor->setProperty("Tag", QStringLiteral("1"));
    txtProveedor->setReadOnly(true);
    CargarCuentas();
}

void frmCuentasP::cargarAbonos()
{
    // Clearing comes before the row check, so when no account is current the grids are left empty
    // and do not keep another account's payments.
    rsAbonos->removeRows(0, rsAbonos->rowCount());
    rsDetalleAbono->removeRows(0, rsDetalleAbono->rowCount());
    const int fila = dgrCuentas->currentIndex().row();
    if (fila < 0) return;
    const int idCuenta = rsCuentas->item(fila, cIdCuenta)->data(Qt::UserRole).toInt();
    namespace estados = codigos::EstadosAbonoProveedor;
    // Paid, in collection and annulled payments, oldest first; a discount shows only as the
    // "Descuento" of its movement's rows.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT a.IdCuenta, a.FechaAbono, a.Documento, a.NDoc, a.Abono, "
                       "(SELECT ROUND(SUM(d.Abono), 4) FROM AbonosP d WHERE d.IdCuenta = a.IdCuenta AND d.IdMov = a.IdMov "
                       "AND d.TipoM = ?), a.TipoM, a.IdMov, a.Estado, a.Saldo "
                       "FROM VWAbonosP a WHERE a.IdCuenta = ? AND a.TipoM IN (?, ?, ?) ORDER BY a.FechaAbono, a.IdMov"),
        {estados::Descuento, idCuenta, estados::Cancelado, estados::EnCobro, estados::Anulado});
    while (q.next()) {
        const QDate fecha = LeerFecha(q.value(1));
        const Dinero abono = Dinero::desdeVariant(q.value(4)).redondeado(4);
        const Dinero descuento = Dinero::desdeVariant(q.value(5)).redondeado(4);
        const Dinero saldo = Dinero::desdeVariant(q.value(9)).redondeado(4);
        const int tipo = q.value(6).toInt();
        const QString estado = tipo == estados::Cancelado ? QStringLiteral("Cancelado")
            : tipo == estados::EnCobro                    ? QStringLiteral("En Cobro")
                                                          : QStringLiteral("Anulado");
        // The movement id travels on the hidden id cell, in the role after UserRole, for
        // cargarDetalleAbono to read.
        auto* id = celda(q.value(0).toInt());
        id->setData(q.value(7).toInt(), Qt::UserRole + 1); // IdMov, not shown
        rsAbonos->appendRow({id, celda(FormatoFecha(fecha, QStringLiteral("dd/MMM/yyyy")), fecha), celda(q.value(2).toString()),
                             celda(q.value(3).toLongLong()), celda(dinero(abono), abono.aVariant()),
                             celda(dinero(descuento), descuento.aVariant()), celda(dinero(saldo), saldo.aVariant()),
                             celda(estado), celda(q.value(8).toInt())});
    }
    // Selecting the first payment fills the detail grid through its own currentRowChanged.
    if (rsAbonos->rowCount() > 0) dgrAbonos->setCurrentIndex(rsAbonos->index(0, aFecha));
}

void frmCuentasP::cargarDetalleAbono()
{
    rsDetalleAbono->removeRows(0, rsDetalleAbono->rowCount());
    const int fila = dgrAbonos->currentIndex().row();
    const int filaCuenta = dgrCuentas->currentIndex().row();
    if (fila < 0 || filaCuenta < 0) return;
    const int idMov = rsAbonos->item(fila, aIdCuenta)->data(Qt::UserRole + 1).toInt();
    const int idDocPago = rsAbonos->item(fila, aIdDocPago)->data(Qt::UserRole).toInt();
    const int idCuenta = rsCuentas->item(filaCuenta, cIdCuenta)->data(Qt::UserRole).toInt();
    // A cheque's row shows the cheque; a direct payment the movement's cash lines and notes.
    auto agregar = [this](const QDate& fecha, const QString& documento, qint64 numero, Dinero monto) {
        rsDetalleAbono->appendRow({celda(FormatoFecha(fecha, QStringLiteral("dd/MMM/yyyy")), fecha), celda(documento), celda(numero),
                                   celda(dinero(monto), monto.aVariant())});
    };
    // The hidden IdDocPago column was filled from the payment's Estado. A value other than
    // PagoDirecto identifies a document, so only that document is listed and the cash and note
    // queries are skipped.
    if (idDocPago != codigos::AbonoEstado::PagoDirecto) {
        QSqlQuery q = EjecutarSql(
            QStringLiteral("SELECT Fecha, Documento, NDoc, Monto FROM VWCHAbonosP WHERE Estado = ? AND IdCuenta = ? AND IdMov = ?"),
            {idDocPago, idCuenta, idMov});
        while (q.next())
            agregar(LeerFecha(q.value(0)), q.value(1).toString(), q.value(2).toLongLong(), Dinero::desdeVariant(q.value(3)).redondeado(4));
        return;
    }
    // Read from the tables: a view joined on the movement's payment rows repeats each line once
    // per row (a discount beside the cash, for one).
    QSqlQuery e = EjecutarSql(QStringLiteral("SELECT m.Fecha, d.Monto FROM DetalleMovCaja d JOIN MovCaja m ON m.IdMovCaja = d.IdMovCaja "
                                             "WHERE m.IdMov = ? AND m.TipoM = ? AND d.IdPago = ? ORDER BY d.IdMovCaja"),
                              {idMov, codigos::TiposMovimiento::Egreso, codigos::FormasPago::Efectivo});
    while (e.next()) agregar(LeerFecha(e.value(0)), QStringLiteral("Efectivo"), 0, Dinero::desdeVariant(e.value(1)).redondeado(4));
    // The note query returns no date of its own, so the credit notes are listed with the date of
    // the payment selected above.
    const QDate fechaAbono = rsAbonos->item(fila, aFecha)->data(Qt::UserRole).toDate();
    QSqlQuery n = EjecutarSql(QStringLiteral("SELECT c.NDoc, x.Monto FROM MovNtCredito x JOIN NotasCredito c ON c.IdDoc = x.IdNtCredito "
                                             "WHERE x.IdMov = ? ORDER BY x.IdMovNC"),
                              {idMov});
    while (n.next())
        agregar(fechaAbono, QStringLiteral("Nota de Crédito"), n.value(0).toLongLong(), Dinero::desdeVariant(n.value(1)).redondeado(4));
}

// Runs after the grid has written the edited text into the cell. An accepted change is saved first
// and then put in the cell with its value; a refused one gets the old content back.
void frmCuentasP::CambiarCelda(QStandardItem* it)
{
    const int col = it->column();
    if (col != cFechaV && col != cNotas && col != cTC) return;
    const int fila = it->row();
    // An edit replaces only the displayed text, so UserRole still holds the value from before it.
    // That is what the new entry is compared with and what gets restored.
    const QVariant anterior = it->data(Qt::UserRole);
    const QString texto = it->text();
    const QString documento = rsCuentas->item(fila, cDocumento)->text() + QStringLiteral(" No. ") + rsCuentas->item(fila, cNumero)->text();
    const int idCuenta = rsCuentas->item(fila, cIdCuenta)->data(Qt::UserRole).toInt();
    const int idCompra = rsCuentas->item(fila, cIdCuenta)->data(Qt::UserRole + 1).toInt();
    // Writes text and value together under cargando_; otherwise each setData would come back
    // through itemChanged as a new edit.
    auto poner = [this, it](const QString& mostrar, const QVariant& valor) {
        cargando_ = true;
        it->setData(mostrar, Qt::DisplayRole);
        it->setData(valor, Qt::UserRole);
        cargando_ = false;
    };
    auto preguntar = [](const QString& primera) {
        return MostrarMensaje(primera + QChar(13) + QStringLiteral("para esta cuenta?"), Estilo::Pregunta + Estilo::SiNo)
            == Respuesta::Si;
    };
    // Turns a database error into a message and a false result, so a failed save takes the same
    // path as a No and the cell returns to its old value.
    auto guardar = [](const std::function<void()>& cambio) {
        try {
            cambio();
            return true;
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
            return false;
        }
    };
    if (col == cFechaV) {
        const QDate previa = anterior.toDate();
        const QString textoPrevio = previa.isValid() ? TextoFecha(previa) : QString();
        const QDate nueva = FechaDesdeTexto(texto.trimmed());
        // The order of these tests matters. An unreadable or unchanged date is dropped without a
        // question, the question comes before the save, and the save is tried only after a Yes.
        // Dates are compared as text, so typing the same day in another form counts as no change.
        if (!nueva.isValid() || TextoFecha(nueva) == textoPrevio || !preguntar(QStringLiteral("¿Desea cambiar la fecha de pago"))
            || !guardar([&] {
                   pagos::CambiarFechaPago(idCuenta, nueva, QStringLiteral("Modificacion fecha de pago ") + documento + QStringLiteral(" del ")
                                                                + textoPrevio + QStringLiteral(" al ") + TextoFecha(nueva));
               })) {
            poner(textoPrevio, previa);
        } else {
            poner(TextoFecha(nueva), nueva);
            // Applies the same overdue rule as the load: moving the date to today or later removes
            // the red, and a date already past sets it.
            const QBrush color = nueva < QDate::currentDate() ? QBrush(Qt::red) : QBrush();
            for (int c = 0; c < ColumnasCuenta; ++c) rsCuentas->item(fila, c)->setForeground(color);
        }
        dgrCuentas->setFocus();
    } else if (col == cNotas) {
        if (texto == anterior.toString()) return;
        if (preguntar(QStringLiteral("¿Desea cambiar las Notas para"))
            && guardar([&] {
                   // The note is stored without apostrophes, and the cell below receives the same
                   // stripped text, so the grid agrees with what was saved.
                   pagos::CambiarNotasCompra(idCuenta, idCompra, SinApostrofes(texto), QStringLiteral("Modificación Notas de Compra ") + documento);
               }))
            poner(SinApostrofes(texto), SinApostrofes(texto));
        else
            poner(anterior.toString(), anterior);
    } else {
        const double previa = anterior.toDouble();
        bool ok = false;
        const double nueva = texto.trimmed().toDouble(&ok);
        // Compared at the stored precision: a rate confirmed unchanged asks and logs nothing.
        const auto almacenado = [](double v) { return qRound64(v * std::pow(10.0, kDecimalesTC)); };
        // A rate of nothing would divide the dollar balance by zero.
        if (!ok || nueva <= 0 || almacenado(nueva) == almacenado(previa) || !preguntar(QStringLiteral("¿Desea cambiar la Tasa de cambio"))
            || !guardar([&] {
                   pagos::CambiarTCCompra(idCuenta, idCompra, nueva, QStringLiteral("Modificacion TC ") + documento + QStringLiteral(" de ")
                                                                         + QString::number(previa) + QStringLiteral(" al ")
                                                                         + QString::number(nueva));
               })) {
            poner(QString::number(previa), previa);
        } else {
            poner(QString::number(nueva), nueva);
            // The dollar balance follows the new rate at once. It keeps four decimals for sorting
            // and shows two: a balance of 1,000 at a rate of 36.5 is kept as 27.3973 and shown as
            // 27.40.
            const Dinero saldoD = (Dinero::desdeVariant(rsCuentas->item(fila, cSaldo)->data(Qt::UserRole)) / nueva).redondeado(4);
            cargando_ = true;
            rsCuentas->item(fila, cSaldoD)->setData(dinero(saldoD.redondeado(2)), Qt::DisplayRole);
            rsCuentas->item(fila, cSaldoD)->setData(saldoD.aVariant(), Qt::UserRole);
            cargando_ = false;
        }
        dgrCuentas->setFocus();
    }
}

// Setting the check state fires itemChanged, which brings the 0 or 1 in UserRole into line, just
// as when the user ticks the box.
void frmCuentasP::MarcarCuenta(int fila, bool si) { rsCuentas->item(fila, cSeleccion)->setCheckState(si ? Qt::Checked : Qt::Unchecked); }

// Here fila is a row of rsDocumentos, not of the filtered grid.
void frmCuentasP::MarcarDocumento(int fila, bool si)
{
    rsDocumentos->item(fila, dSeleccion)->setCheckState(si ? Qt::Checked : Qt::Unchecked);
}

// Returns rows of rsDocumentos, in the order of the grid. With rows 0 and 3 ticked and a filter
// that shows only 1 and 3, the result is just 3.
QList<int> frmCuentasP::filasMarcadasDocumentos() const
{
    // Only what the filter row leaves in view is acted on.
    QList<int> r;
    for (int f = 0; f < filtroDocumentos->rowCount(); ++f) {
        const int fuente = filtroDocumentos->mapToSource(filtroDocumentos->index(f, 0)).row();
        if (rsDocumentos->item(fuente, dSeleccion)->checkState() == Qt::Checked) r << fuente;
    }
    return r;
}

bool frmCuentasP::HaySeleccion()
{
    // An empty list fails quietly; the message is for a list with rows in view and none of them
    // ticked.
    if (filtroDocumentos->rowCount() == 0) return false;
    if (!filasMarcadasDocumentos().isEmpty()) return true;
    MostrarMensaje(QStringLiteral("No hay ningún documento seleccionado."), Estilo::Exclamacion);
    return false;
}

// Collects the ticked documents when cobrar is true and annuls them otherwise. With ensayo the
// same posting goes through posteo::Ensayar as a trial, so the trial and the real run cannot drift
// apart. It returns false after showing a database error; reloading is left to the caller.
bool frmCuentasP::CobrarDocumentos(bool cobrar, bool ensayo)
{
    QList<pagos::DocumentoProveedor> docs;
    for (int f : filasMarcadasDocumentos())
        docs << pagos::DocumentoProveedor{rsDocumentos->item(f, dCuenta)->data(Qt::UserRole).toInt(),
                                          rsDocumentos->item(f, dIdDocPago)->data(Qt::UserRole).toInt(),
                                          rsDocumentos->item(f, dPago)->data(Qt::UserRole).toInt(),
                                          Dinero::desdeVariant(rsDocumentos->item(f, dMonto)->data(Qt::UserRole))};
    const auto postear = [&] {
        if (cobrar) pagos::CobrarDocumentosProveedor(docs, dtpFecha->date(), txtProveedor->text());
        else pagos::AnularDocumentosProveedor(docs, dtpFecha->date(), txtProveedor->text());
    };
    try {
        if (ensayo) posteo::Ensayar(postear);
        else postear();
        return true;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return false;
    }
}

void frmCuentasP::btnAnular_Click()
{
    if (!HaySeleccion()) return;
    // What would refuse the annulment is said before anything is asked.
    if (!CobrarDocumentos(false, true)) {
        // A refused trial suggests that the list no longer matches the database, so it is read
        // again before the user goes on.
        recargar();
        return;
    }
    if (MostrarMensaje(QStringLiteral("¿Desea anular los documentos seleccionados?"), Estilo::SiNo,
                       QStringLiteral("Documentos en Cobro"))
        != Respuesta::Si)
        return;
    // The result is not needed: an error has already been shown, and the reload follows in both
    // cases. A No to the question returned earlier and keeps the ticks.
    CobrarDocumentos(false);
    recargar();
}

void frmCuentasP::btnCancelar_Click()
{
    Limpiar();
    txtProveedor->setFocus();
}

void frmCuentasP::MenuAcciones()
{
    switch (ElegirOpcion(this, {QStringLiteral("Abonar"), QStringLiteral("Cancelar"), QStringLiteral("Imprimir"),
                                QStringLiteral("Salir")})) {
    // Clicking the button, instead of calling its handler, keeps the AtenderErrores wrapper
    // connected to it and does nothing while the button is disabled.
    case 0: btnAceptar->click(); break;
    case 1: btnCancelar_Click(); break;
    case 3: close(); break;
    default: break;
    }
}

bool frmCuentasP::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shortcuts are tried first, and a key they use goes no further. Enter is then handled for
        // three controls: it searches the supplier, moves on from the document, or edits the
        // payment line. Returning true there also keeps Enter from reaching the dialog, where it
        // could press a default button.
        if (teclas_.atender(k)) return true;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == txtProveedor && enter) {
            AtenderErrores([this] { BuscarProveedor(); });
            return true;
        }
        if (o == dcbDocRg && enter) {
            (documentoAutomatico_ ? static_cast<QWidget*>(txtProveedor) : txtDoc)->setFocus();
            return true;
        }
        if (o == lstDocPago && enter) {
            AtenderErrores([this] { EditarForma(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool frmCuentasP::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        dgrCuentas->setColumnHidden(cTC, !blDolares);
        dgrCuentas->setColumnHidden(cSaldoD, !blDolares);
    }
    return QDialog::event(e);
}

void frmCuentasP::keyPressEvent(QKeyEvent* e)
{
    // Esc never closes the screen the way a dialog's would.
    if (!teclas_.atender(e) && e->key() != Qt::Key_Escape) QDialog::keyPressEvent(e);
}

void frmCuentasP::closeEvent(QCloseEvent* e)
{
    // Only a choice of the user's: the one the screen started on would hide a document that
    // numbers itself made later.
    if (documentoElegido_) GuardarRegistro(QStringLiteral("DocumentoRg"), QString::number(IdElegido(dcbDocRg)), 3, kTitulo);
    // The widths are saved at every close, under the same keys the constructor restores them from.
    GuardarAnchosColumnas(dgrCuentas, kTitulo + QStringLiteral("\\Cuentas"));
    GuardarAnchosColumnas(dgrAbonos, kTitulo + QStringLiteral("\\Abonos"));
    QDialog::closeEvent(e);
}

} // namespace zelbo
