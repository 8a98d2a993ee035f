/*
 * Lets the user divide a product's stock at one warehouse or sale point into lots. Choosing a
 * point or a product leads to CargarLotes, which reads the total and the lot rows together and
 * drops unsaved edits. An accepted cell edit travels from the delegate to ModeloLotes::setData,
 * whose editado signal sets editado_ and enables the accept button. Accepting commits the open
 * cell, checks the lots against total_, saves, and reloads. total_ is the figure read at load
 * time, and both the check and the save work with it.
 */
#include "catalog/frmControLotes.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "posting/PosteoSql.h"
#include "ui/Pantalla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cmath>

namespace zelbo {

using lotes::FilaLote;

namespace {
// Stock is kept to six decimals.
const QString kFormatoExistencia = QStringLiteral("0.######");
} // namespace

// ---- ModeloLotes ----

QVariant ModeloLotes::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    const FilaLote& f = filas_[i.row()];
    switch (i.column()) {
    case ColIdLote: return f.IdLote;
    case ColLote: return f.Lote;
    case ColFechaV:
        // A lot without an expiry date shows blank, but its editor starts from today, since a date
        // editor cannot show an empty date.
        if (rol == Qt::EditRole) return f.FechaV.isValid() ? f.FechaV : QDate::currentDate();
        return f.FechaV.isValid() ? TextoFecha(f.FechaV) : QString();
    case ColUbicacion: return f.Ubicacion;
    case ColExistencia:
        // Shown by the program's one number form, as the total beside it is.
        if (rol == Qt::EditRole) return f.Existencia;
        return FormatoNumero(f.Existencia, kFormatoExistencia);
    }
    return {};
}

QVariant ModeloLotes::headerData(int seccion, Qt::Orientation o, int rol) const
{
    // The order must follow the column enumeration, because the section number indexes this array
    // directly. The titles hold accented letters, hence the UTF-8 conversion below.
    static const char* const titulos[] = {"IdLote", "Lote", "Fecha V.", "Ubicación", "Existencia"};
    if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= NumColumnas) return {};
    return QString::fromUtf8(titulos[seccion]);
}

Qt::ItemFlags ModeloLotes::flags(const QModelIndex& i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The key column stays read-only here as well as in setData, so hiding it in the view is not
    // what protects it.
    if (i.column() != ColIdLote) f |= Qt::ItemIsEditable;
    return f;
}

// Takes one edited cell into the row. A refused value returns false before either signal, so the
// row keeps its old content and the screen does not count an edit.
bool ModeloLotes::setData(const QModelIndex& i, const QVariant& valor, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole || i.column() == ColIdLote) return false;
    FilaLote& f = filas_[i.row()];
    switch (i.column()) {
    case ColLote: f.Lote = valor.toString(); break;
    case ColFechaV: {
        // Only the expiry column needs a valid date.
        const QDate d = valor.toDate();
        if (!d.isValid()) return false;
        f.FechaV = d;
        break;
    }
    case ColUbicacion: f.Ubicacion = valor.toString(); break;
    // Rounds to the six decimals that stock is kept to: 1.2345678 becomes 1234567.8, then 1234568,
    // and is stored as 1.234568. This keeps finer fractions out of the sum of the lots.
    case ColExistencia: f.Existencia = std::round(valor.toDouble() * 1000000.0) / 1000000.0; break;
    }
    emit dataChanged(i, i);
    // Separate from dataChanged so that the form hears of user edits alone; poner replaces the
    // rows without emitting it.
    emit editado();
    return true;
}

// Replaces all the rows in one model reset, which makes the view drop its current cell and any
// open editor. Because editado is not emitted, loading from the database never enables the accept
// button.
void ModeloLotes::poner(QVector<FilaLote> filas)
{
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

namespace {

// A number column in the program's one number form, whatever the machine's locale.
class DelegadoCantidad : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& v, const QLocale& l) const override
    {
        // Only doubles are reformatted. Text and whole numbers go to the base class, which would
        // otherwise write a double in the view's locale.
        if (v.typeId() == QMetaType::Double) return FormatoNumero(v.toDouble(), kFormatoExistencia);
        return QStyledItemDelegate::displayText(v, l);
    }
};

// Supplies the editors for the date and stock columns. Moving values in and out is left to the
// base class, which uses each editor's user property: the date of a QDateEdit and the value of a
// QDoubleSpinBox.
class DelegadoLotes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& op, const QModelIndex& i) const override
    {
        if (i.column() == ModeloLotes::ColFechaV) {
            auto* e = new QDateEdit(padre);
            e->setObjectName(QStringLiteral("dtpFechaV"));
            e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            e->setCalendarPopup(true);
            return e;
        }
        if (i.column() == ModeloLotes::ColExistencia) {
            auto* e = new QDoubleSpinBox(padre);
            e->setObjectName(QStringLiteral("txtExistencia"));
            // The C locale fixes the decimal point as a dot whatever the machine's settings, and
            // six decimals match the rounding in setData.
            e->setLocale(QLocale::c());
            e->setDecimals(6);
            // Negative stock can be entered as well; the spin box's default range would stop at 0
            // and 99.99.
            e->setRange(-1e12, 1e12);
            e->setButtonSymbols(QAbstractSpinBox::NoButtons);
            return e;
        }
        return QStyledItemDelegate::createEditor(padre, op, i);
    }
};

} // namespace

// ---- frmControLotes ----

frmControLotes::frmControLotes(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmControLotes"));
    setWindowTitle(QStringLiteral("Control de Lotes"));
    // Closing destroys the form, so a pointer to it kept elsewhere must not be used after btnExt_
    // or Alt+F4.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 560);

    auto* lblCompany = new QLabel(QStringLiteral("Control de Lotes"), this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    auto* lblOrigen = new QLabel(QStringLiteral("Bodega/S.Venta"), this);
    lblOrigen->setObjectName(QStringLiteral("lblOrigen"));
    dcbOrigen_ = new QComboBox(this);
    dcbOrigen_->setObjectName(QStringLiteral("dcbOrigen"));

    productos_ = new lista::ModeloLista(this);
    // Other code reads these columns by position: idProducto uses 0, producto uses 2, and the
    // quantity delegate sits on 3. The SELECT in CargarProductos must keep the same order.
    productos_->definir({lista::Columna::de(QStringLiteral("IdProducto"), lista::TipoCampo::Entero),
                         lista::Columna::de(QStringLiteral("Código"), lista::TipoCampo::Texto),
                         lista::Columna::de(QStringLiteral("Producto"), lista::TipoCampo::Texto),
                         lista::Columna::de(QStringLiteral("Unidades"), lista::TipoCampo::Numero)});
    filtro_ = new FiltroGrid(this);
    filtro_->setSourceModel(productos_);
    filtro_->setDescartarSinFilas(true);
    dgrProductos_ = new QTableView(this);
    dgrProductos_->setObjectName(QStringLiteral("dgrProductos"));
    dgrProductos_->setModel(filtro_);
    dgrProductos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrProductos_->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrProductos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrProductos_->setSortingEnabled(true);
    filaFiltro_ = new FilaFiltro(dgrProductos_, filtro_, this);

    auto* lblLotes = new QLabel(QStringLiteral("Lotes"), this);
    lblLotes->setObjectName(QStringLiteral("lblLotes"));
    lotes_ = new ModeloLotes(this);
    dgrLotes_ = new QTableView(this);
    dgrLotes_->setObjectName(QStringLiteral("dgrLotes"));
    dgrLotes_->setModel(lotes_);
    // A view does not take ownership of its delegate, so the view is given as parent to have it
    // deleted along with it.
    dgrLotes_->setItemDelegate(new DelegadoLotes(dgrLotes_));
    // A single click is enough to start editing; the flags of the model still keep the key column
    // closed.
    dgrLotes_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The keys stay inside the screen.
    dgrProductos_->setColumnHidden(0, true);
    dgrProductos_->setItemDelegateForColumn(3, new DelegadoCantidad(dgrProductos_));
    dgrLotes_->setColumnHidden(ModeloLotes::ColIdLote, true);

    auto* lblTotal = new QLabel(QStringLiteral("Existencia Total"), this);
    txtExistenciaT_ = new QLineEdit(this);
    txtExistenciaT_->setObjectName(QStringLiteral("txtExistenciaT"));
    txtExistenciaT_->setReadOnly(true);
    chkTodos_ = new QCheckBox(QStringLiteral("Ver todos para corrección"), this);
    chkTodos_->setObjectName(QStringLiteral("chkTodos"));

    btnAceptar_ = new QPushButton(QStringLiteral("Aceptar (F10)"), this);
    btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar_ = new QPushButton(QStringLiteral("Cancelar (Ctrl+Z)"), this);
    btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
    btnMin_ = new QPushButton(QStringLiteral("_"), this);
    btnMin_->setObjectName(QStringLiteral("btnMin"));
    btnExt_ = new QPushButton(QStringLiteral("X"), this);
    btnExt_->setObjectName(QStringLiteral("btnExt"));

    auto* g = new QGridLayout(this);
    g->addWidget(lblCompany, 0, 0, 1, 3);
    g->addWidget(btnMin_, 0, 3);
    g->addWidget(btnExt_, 0, 4);
    g->addWidget(lblOrigen, 1, 0);
    g->addWidget(dcbOrigen_, 1, 1, 1, 2);
    g->addWidget(filaFiltro_, 2, 0, 1, 2);
    g->addWidget(dgrProductos_, 3, 0, 4, 2);
    g->addWidget(lblLotes, 2, 2, 1, 3);
    g->addWidget(dgrLotes_, 3, 2, 1, 3);
    g->addWidget(lblTotal, 4, 2);
    g->addWidget(txtExistenciaT_, 4, 3);
    g->addWidget(chkTodos_, 5, 2, 1, 3);
    g->addWidget(btnAceptar_, 6, 3);
    g->addWidget(btnCancelar_, 6, 4);

    // activated and clicked fire on user action only, so filling the combo box from code starts no
    // load. Either one reloads the lots and discards unsaved edits.
    connect(dcbOrigen_, &QComboBox::activated, this, [this] { CargarLotes(); });
    connect(chkTodos_, &QCheckBox::clicked, this, [this] { CargarLotes(); });
    connect(btnCancelar_, &QPushButton::clicked, this, [this] {
        LimpiarEdicion();
        CargarLotes();
    });
    connect(btnAceptar_, &QPushButton::clicked, this, &frmControLotes::aceptar);
    connect(btnMin_, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnExt_, &QPushButton::clicked, this, &QWidget::close);
    connect(lotes_, &ModeloLotes::editado, this, [this] {
        editado_ = true;
        btnAceptar_->setEnabled(true);
    });
    // Connected after setModel, which gives the view a new selection model. Sorting, filtering or
    // reloading can change the current product without a plain row change, so the filter's signals
    // lead to the same slot, which ignores repeats.
    connect(dgrProductos_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmControLotes::productoActual);
    connect(filtro_, &QAbstractItemModel::layoutChanged, this, &frmControLotes::productoActual);
    connect(filtro_, &QAbstractItemModel::modelReset, this, &frmControLotes::productoActual);

    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        // The shortcut calls aceptar directly, so it has to test the button's state itself;
        // click(), used by the two shortcuts below, already does nothing on a disabled button.
        if (btnAceptar_->isEnabled()) aceptar();
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this), &QShortcut::activated, btnCancelar_, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this), &QShortcut::activated, btnExt_, &QPushButton::click);

    PrepararPantalla(this);
    LimpiarEdicion();
    // The sale points come before the products: selecting the first product loads its lots, and
    // that needs a point already chosen.
    CargarPuntosVenta();
    // The whole catalogue is read once the screen has shown.
    LlenarTrasPintar(this, [this] { CargarProductos(); });
}

// An empty combo box has no current data, which converts to 0; CargarLotes treats 0 as no point
// chosen.
int frmControLotes::idPVenta() const { return dcbOrigen_->currentData().toInt(); }

int frmControLotes::idProducto() const
{
    // The view's indexes belong to the filter and not to productos_, so the hidden key is read
    // through filtro_ at the same row. -1 means that no product is current.
    const QModelIndex i = dgrProductos_->currentIndex();
    return i.isValid() ? filtro_->index(i.row(), 0).data().toInt() : -1;
}

QString frmControLotes::producto() const
{
    const QModelIndex i = dgrProductos_->currentIndex();
    return i.isValid() ? filtro_->index(i.row(), 2).data().toString() : QString();
}

void frmControLotes::CargarPuntosVenta()
{
    dcbOrigen_->clear();
    // The id travels as the item's data, which is where idPVenta reads it back.
    for (const auto& [id, nombre] : lotes::PuntosVenta()) dcbOrigen_->addItem(nombre, id);
    if (dcbOrigen_->count() > 0) dcbOrigen_->setCurrentIndex(0);
}

void frmControLotes::CargarProductos()
{
    // One reset for the whole catalogue: told row by row, 100,000 products kept the screen from
    // showing for seconds.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto AS \"IdProducto\", Codigo AS \"Código\", Producto AS \"Producto\", "
                                             "UBase AS \"Unidades\" FROM Productos ORDER BY Producto"));
    productos_->cargar(q);
    CargarProd = productos_->rowCount() > 0;
    // Making the first row current fires currentRowChanged, and through productoActual this loads
    // the first lots. Column 1 is used because column 0 is hidden. A product that is already
    // current is kept.
    if (CargarProd && !dgrProductos_->currentIndex().isValid()) dgrProductos_->setCurrentIndex(filtro_->index(0, 1));
}

// Loads the lots when the current product really changes. It compares ids and not rows: if sorting
// moves product 12 from row 3 to row 40, the id is still 12, nothing is reloaded and the edits
// under way survive.
void frmControLotes::productoActual()
{
    const int id = idProducto();
    if (id < 0 || id == productoCargado_) return;
    productoCargado_ = id;
    LimpiarEdicion();
    CargarLotes();
}

void frmControLotes::CargarLotes()
{
    const int p = idPVenta();
    const int q = idProducto();
    // Without a point or a product there is nothing to query, so the grid and the total are
    // emptied together and no figures of an earlier choice remain.
    if (p == 0 || q < 0) {
        lotes_->poner({});
        total_ = 0;
        txtExistenciaT_->setText(QStringLiteral("0"));
        LimpiarEdicion();
        return;
    }
    // Kept in total_ as well as shown, since ValidarLotes and GuardarLotes compare against this
    // number and not against the text.
    total_ = lotes::ExistenciaTotal(p, q);
    txtExistenciaT_->setText(FormatoNumero(total_, kFormatoExistencia));
    lotes_->poner(lotes::CargarLotes(p, q, chkTodos_->isChecked() || blVentaSinExist));
    // The rows now come straight from the database, so nothing is pending.
    LimpiarEdicion();
}

// editado_ and the button's enabled state change together, here and in the editado handler;
// aceptar and GuardarLotes test the flag, F10 tests the button.
void frmControLotes::LimpiarEdicion()
{
    editado_ = false;
    btnAceptar_->setEnabled(false);
}

bool frmControLotes::ValidarLotes()
{
    if (lotes::ValidarLotes(total_, lotes_->filas())) return true;
    MostrarMensaje(QStringLiteral("Las existencias por lote no cuadran\r\ncon la existencia total."), Estilo::Exclamacion, QString());
    return false;
}

void frmControLotes::GuardarLotes()
{
    if (!editado_) return;
    try {
        lotes::GuardarLotes(idPVenta(), idProducto(), producto(), total_, lotes_->filas());
    } catch (const ErrorBaseDatos& e) {
        // The total on screen no longer holds, so the edits made against it are given up and fresh
        // figures are loaded.
        if (e.descripcion == lotes::kExistenciasCambiaron) {
            MostrarMensaje(e.descripcion, Estilo::Exclamacion, QStringLiteral("Control de Lotes"));
            CargarLotes();
            return;
        }
        // Shown once the transaction has rolled back; the edits stay for another try.
        MostrarMensaje(posteo::TextoError(e), Estilo::Critico, QStringLiteral("Control de Lotes"));
        return;
    }
    // Reads the stored rows back, which also clears the edit state until the next change.
    CargarLotes();
}

void frmControLotes::aceptar()
{
    if (!editado_) return;
    // F10 leaves the focus in the cell, so a value still being typed has not reached the model. It
    // is committed before the check, or the old figure would be validated and saved. commitData is
    // a protected slot of the view, hence the call by name.
    if (QWidget* editor = dgrLotes_->indexWidget(dgrLotes_->currentIndex()))
        QMetaObject::invokeMethod(dgrLotes_, "commitData", Q_ARG(QWidget*, editor));
    // A failed check ends here with the edits intact, so the user can correct the quantities and
    // accept again.
    if (!ValidarLotes()) return;
    GuardarLotes();
}

} // namespace zelbo
