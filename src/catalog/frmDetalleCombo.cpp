/*
 * Edits the items of one combo in a grid: composicion_ holds the lines, ModeloDetalle shows and
 * edits them, and the form adds lines by code, product or service. A code is added at once, while
 * a product or service found from txtProducto waits for its quantity in txtCantidadP. Aceptar
 * checks and hides the window but stores nothing; Guardar does that in a separate call. Inicio
 * reloads the lines for llnIdCombo and llnIdPrecio, at construction and on Cancelar.
 */
#include "catalog/frmDetalleCombo.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace zelbo::catalogo {

// These positions are used as plain numbers in data, setData, flags, the delegate for column 5 and
// the hidden columns, so a moved column has to move in all of them.
QVariant ModeloDetalle::headerData(int s, Qt::Orientation o, int rol) const
{
    static const char* const t[] = {"IdPrecio", "IdProducto", "Cantidad", "Producto", "Costo", "Precio", "Importe", "IdDerivado", "IdTipo"};
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && s >= 0 && s < 9) return QString::fromLatin1(t[s]);
    return {};
}

QVariant ModeloDetalle::data(const QModelIndex& i, int rol) const
{
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    const LineaCombo& l = c_.lineas[size_t(i.row())];
    switch (i.column()) {
    case 0: return l.IdPrecio;
    case 1: return l.IdProducto;
    case 2: return QString::number(l.Cantidad, 'g', 12);
    case 3: return l.Producto;
    case 4: return l.Costo.aTexto(2);
    // The price cell shows the amount but is edited by IdPrecio, the id with which the combo box
    // finds its entry.
    case 5: return rol == Qt::EditRole ? QVariant(l.IdPrecio) : QVariant(l.Precio.aTexto(2));
    case 6: return l.Monto.aTexto(2);
    case 7: return l.IdDerivado;
    case 8: return l.IdTipo;
    default: return {};
    }
}

Qt::ItemFlags ModeloDetalle::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return (i.column() == 2 || i.column() == 5) ? f | Qt::ItemIsEditable : f;
}

// Takes a quantity or a price id, recalculates the line, then tells the views about the whole row,
// since other cells depend on the edited one. alCambiar comes last so the total is taken after the
// line is recalculated.
bool ModeloDetalle::setData(const QModelIndex& i, const QVariant& v, int rol)
{
    if (!i.isValid() || rol != Qt::EditRole) return false;
    LineaCombo& l = c_.lineas[size_t(i.row())];
    if (i.column() == 2) {
        // A "-" is not taken; an empty or zero quantity is 1.
        const double q = Val(v.toString().remove(QLatin1Char('-')));
        // So "-3" becomes 3 and "0" becomes 1; an edit never leaves a line at zero or below.
        l.Cantidad = q > 0 ? q : 1;
    } else if (i.column() == 5) {
        // Price and id are copied together from the item's own list. An id that is not in it
        // leaves both as they were, and the line is still recalculated.
        for (const PrecioItem& p : c_.preciosItem(i.row())) {
            if (p.IdPrecio == v.toInt()) {
                l.Precio = p.Precio;
                l.IdPrecio = p.IdPrecio;
            }
        }
    } else {
        return false;
    }
    c_.recalcularLinea(i.row());
    Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), 8));
    if (alCambiar) alCambiar();
    return true;
}

namespace {

/// The "Precio" cell offers the line item's prices, worked out against its cost.
class DelegadoPrecioItem : public QStyledItemDelegate {
public:
    DelegadoPrecioItem(Composicion& c, QObject* p) : QStyledItemDelegate(p), c_(c) {}
    // Each entry carries its price id as data, so two prices with the same amount stay distinct
    // when setModelData sends the choice back.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        auto* cb = new QComboBox(padre);
        for (const PrecioItem& p : c_.preciosItem(i.row())) cb->addItem(p.Precio.aTexto(2) + QStringLiteral("  ") + p.Descripcion, p.IdPrecio);
        return cb;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        auto* cb = static_cast<QComboBox*>(e);
        // findData gives -1 when the line's price is not among those offered; max turns that into
        // 0, the first entry.
        cb->setCurrentIndex(std::max(0, cb->findData(i.data(Qt::EditRole))));
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        m->setData(i, static_cast<QComboBox*>(e)->currentData(), Qt::EditRole);
    }

private:
    Composicion& c_;
};

// These words are at once the label's text, the search mode and the stored setting, so changing
// one also changes which stored values are recognised.
const QString kCodigo = QStringLiteral("Código");
const QString kProducto = QStringLiteral("Producto");
const QString kServicio = QStringLiteral("Servicio");

} // namespace

frmDetalleCombo::frmDetalleCombo(QWidget* padre) : QDialog(padre), composicion_(ReglasPrecio::actuales())
{
    setObjectName(QStringLiteral("frmDetalleCombo"));
    setWindowTitle(QStringLiteral("Detalle Combo"));
    auto* g = new QGridLayout(this);
    auto texto = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->installEventFilter(this);
        return e;
    };
    auto boton = [this](const char* nombre, const QString& t, const QString& ayuda) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        // Buttons in a QDialog are auto-default, so Enter could press one; here Enter belongs to
        // the search and quantity boxes.
        b->setAutoDefault(false);
        return b;
    };
    lblProd = new QLabel(this);
    lblProd->setObjectName(QStringLiteral("lblProd"));
    const QString modo = LeerRegistro(QStringLiteral("Select"), 2);
    // Código and Producto are restored; any other stored word, Servicio included, opens as
    // Producto.
    lblProd->setText(modo == kCodigo || modo == kProducto ? modo : kProducto);
    txtProducto = texto("txtProducto");
    btnProd = boton("btnProd", QStringLiteral("..."), QStringLiteral("Cambiar forma de búsqueda"));
    btnProd->setFocusPolicy(Qt::NoFocus);
    txtCantidadP = texto("txtCantidadP");
    dgrDetalle = new QTableView(this);
    dgrDetalle->setObjectName(QStringLiteral("dgrDetalle"));
    modelo_ = new ModeloDetalle(composicion_, this);
    modelo_->alCambiar = [this] { actualizarTotal(); };
    dgrDetalle->setModel(modelo_);
    dgrDetalle->setItemDelegateForColumn(5, new DelegadoPrecioItem(composicion_, dgrDetalle));
    for (int c : {0, 1, 7, 8}) dgrDetalle->setColumnHidden(c, true);
    // Costs are for those who may see them; the formulas still use them.
    dgrDetalle->setColumnHidden(4, !PuedeVerCostos());
    dgrDetalle->installEventFilter(this);
    txtTotal = texto("txtTotal");
    txtTotal->setReadOnly(true);
    txtCosto = texto("txtCosto");
    txtCosto->hide();
    btnAceptar = boton("btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = boton("btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnExit = boton("btnExit", QStringLiteral("X"), QString());
    g->addWidget(lblProd, 0, 0);
    g->addWidget(txtProducto, 0, 1);
    g->addWidget(btnProd, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Cantidad"), this), 0, 3);
    g->addWidget(txtCantidadP, 0, 4);
    g->addWidget(dgrDetalle, 1, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 2, 3);
    g->addWidget(txtTotal, 2, 4);
    g->addWidget(btnAceptar, 3, 2);
    g->addWidget(btnCancelar, 3, 3);
    g->addWidget(btnExit, 3, 4);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { hide(); });
    connect(btnProd, &QPushButton::clicked, this, [this] { cambiarModo(1); txtProducto->setFocus(); });
    Inicio();
}

// The label can still be read here, because QObject deletes child widgets after this body has run.
frmDetalleCombo::~frmDetalleCombo() { GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 2); }

// Read on each showing, so a type or setting that changed while the window was hidden takes
// effect. Without blPrecioComboDetalle the price, amount and total are hidden.
void frmDetalleCombo::showEvent(QShowEvent* e)
{
    setWindowTitle(llnIdTipo == 4 ? QStringLiteral("Colección de productos") : QStringLiteral("Detalle Combo"));
    const bool porPrecio = blPrecioComboDetalle;
    dgrDetalle->setColumnHidden(5, !porPrecio);
    dgrDetalle->setColumnHidden(6, !porPrecio);
    txtTotal->setVisible(porPrecio);
    QDialog::showEvent(e);
}

// Loads the composition and puts the entry boxes back to their start, with the quantity locked
// until an item is chosen. The ids are read at this moment, so a change to them shows only when it
// runs again.
void frmDetalleCombo::Inicio()
{
    txtTotal->setText(Dinero().aTexto(2));
    txtProducto->clear();
    txtCantidadP->clear();
    txtProducto->setReadOnly(false);
    txtCantidadP->setReadOnly(true);
    const QStringList faltan = composicion_.cargar(llnIdCombo, llnIdPrecio, blPrecioComboDetalle);
    modelo_->recargar();
    costo_ = composicion_.costo();
    actualizarTotal();
    // Shown last, so the grid and total are already filled when the messages appear.
    for (const QString& m : faltan) MostrarMensaje(m, Estilo::Informacion, QStringLiteral("Productos"));
}

bool frmDetalleCombo::DValidos()
{
    if (!composicion_.lineas.empty()) return true;
    MostrarMensaje(QStringLiteral("¿Detalle del Combo?"), Estilo::Pregunta, QStringLiteral("Combo"));
    return false;
}

void frmDetalleCombo::Guardar() { composicion_.guardar(llnIdCombo, llnIdPrecio, blPrecioComboDetalle); }

void frmDetalleCombo::actualizarTotal()
{
    txtTotal->setText(composicion_.total().aTexto(2));
}

// Sets the cost and hides the window; the lines stay in composicion_ for Guardar. The cost text
// keeps four decimals, against two in the visible total.
void frmDetalleCombo::Aceptar()
{
    if (!DValidos()) return;
    costo_ = composicion_.costo();
    txtCosto->setText(costo_.aTexto(4));
    hide();
}

// Leaves the window open. The reload replaces the edited lines, so the cost is taken again from
// the reloaded ones.
void frmDetalleCombo::Cancelar()
{
    Inicio();
    costo_ = composicion_.costo();
    txtCosto->setText(costo_.aTexto(4));
}

void frmDetalleCombo::MenuAcciones()
{
    const int o = ElegirOpcion(this, {QStringLiteral("&Aceptar"), QStringLiteral("&Cancelar"), QStringLiteral("&Salir")});
    if (o == 0) Aceptar();
    else if (o == 1) Cancelar();
    else if (o == 2) hide();
}

// Steps in a circle through the three modes. The + 3 keeps the index from going negative: from
// Producto (0) a step of -1 gives (0 - 1 + 3) % 3 = 2, Servicio. An unknown label counts as
// Producto. The box is emptied because its text belonged to the previous mode.
void frmDetalleCombo::cambiarModo(int paso)
{
    static const QStringList orden{kProducto, kCodigo, kServicio};
    const int i = std::max<int>(0, int(orden.indexOf(lblProd->text())));
    lblProd->setText(orden[(i + paso + 3) % 3]);
    txtProducto->clear();
}

// Refreshes whether or not there was a message, so the grid always matches the lines in
// composicion_.
void frmDetalleCombo::agregado(const QString& mensaje, const QString& titulo)
{
    if (!mensaje.isEmpty()) MostrarMensaje(mensaje, Estilo::Informacion, titulo);
    modelo_->recargar();
    actualizarTotal();
}

// In code mode the first match wins, in the order products, presentations, services, and goes in
// with quantity 1. In the other modes the search sets lnIdItem: below 0 ends quietly, 0 reports
// that the item does not exist, and above 0 can go on to the quantity box.
void frmDetalleCombo::enterProducto()
{
    QString t = txtProducto->text();
    const QString modo = lblProd->text();
    if (modo == kCodigo) {
        if (t.trimmed().isEmpty()) return;
        QString titulo;
        QSqlQuery p = EjecutarSql(QStringLiteral("SELECT IdProducto, IdTipo FROM Productos WHERE Codigo = ? OR CodBar = ?"), {t, t});
        if (p.next()) {
            if (p.value(1).toInt() == 3) {
                MostrarMensaje(QStringLiteral("El Producto es un combo") + QLatin1Char('\r') + QStringLiteral(" imposible agregarlo. "),
                               Estilo::Exclamacion, QStringLiteral("Aviso"));
            } else {
                lnIdItem = p.value(0).toInt();
                const QString m = composicion_.agregar(ClaseItem::Producto, lnIdItem, 1, 0, &titulo);
                agregado(m, titulo);
            }
        } else if (const QVariant d = ValorSql(QStringLiteral("SELECT IdDerivado FROM Derivados WHERE Codigo = ? OR CodBar = ?"), {t, t});
                   d.isValid()) {
            agregado(composicion_.agregar(ClaseItem::Derivado, d.toInt(), 1, 0, &titulo), titulo);
        } else if (const QVariant s = ValorSql(QStringLiteral("SELECT IdServicio FROM Servicios WHERE Codigo = ?"), {t}); s.isValid()) {
            lnIdItem = s.toInt();
            agregado(composicion_.agregar(ClaseItem::Servicio, lnIdItem, 1, 0, &titulo), titulo);
        } else {
            MostrarMensaje(QStringLiteral("El Código no existe"), Estilo::Informacion, QStringLiteral("Productos"));
        }
        txtProducto->clear();
        return;
    }
    // Starts as 0, so lnIdDerivadoItem is 0 when the search puts nothing there, and enterCantidad
    // then adds the product itself.
    QList<int> extra{0};
    if (modo == kProducto) {
        txtProducto->setText(BuscarEnLista(38, lnIdItem, t, extra));
        lnIdDerivadoItem = extra.value(0);
        if (lnIdItem < 0) return;
        if (lnIdItem == 0) {
            MostrarMensaje(QStringLiteral("El Producto no existe"), Estilo::Informacion, QStringLiteral("Productos"));
            return;
        }
        // Types 1 and 4 go in and others are refused; a product with no row reads as 0 and is
        // refused too.
        const int tipo = ValorSql(QStringLiteral("SELECT IdTipo FROM Productos WHERE IdProducto = ?"), {lnIdItem}).toInt();
        if (tipo != 1 && tipo != 4) {
            MostrarMensaje(QStringLiteral("El Producto es un combo ") + QLatin1Char('\r') + QStringLiteral(" imposible agregarlo. "),
                           Estilo::Exclamacion, QStringLiteral("Aviso"));
            txtProducto->clear();
            return;
        }
    } else {
        txtProducto->setText(BuscarEnLista(10, lnIdItem, t));
        if (lnIdItem < 0) return;
        if (lnIdItem == 0) {
            MostrarMensaje(QStringLiteral("El Servicio no existe") + QLatin1Char('\r') + t, Estilo::Informacion, QStringLiteral("Productos"));
            return;
        }
    }
    // The selected 1 lets a second Enter add one unit, while typing replaces it.
    txtCantidadP->setReadOnly(false);
    txtCantidadP->setText(QStringLiteral("1"));
    txtCantidadP->setFocus();
    txtCantidadP->selectAll();
}

// Adds the item that enterProducto left waiting; a nonzero presentation id takes precedence over
// the product. A quantity of zero or below becomes 1. Read-only means no item is waiting, and
// locking the box again at the end stops another Enter from adding the same item twice.
void frmDetalleCombo::enterCantidad()
{
    if (txtCantidadP->isReadOnly()) return;
    double q = Val(txtCantidadP->text());
    if (q <= 0) q = 1;
    QString titulo;
    const QString modo = lblProd->text();
    if (modo == kProducto)
        agregado(lnIdDerivadoItem != 0 ? composicion_.agregar(ClaseItem::Derivado, lnIdDerivadoItem, q, 0, &titulo)
                                       : composicion_.agregar(ClaseItem::Producto, lnIdItem, q, 0, &titulo), titulo);
    else if (modo == kServicio)
        agregado(composicion_.agregar(ClaseItem::Servicio, lnIdItem, q, 0, &titulo), titulo);
    txtCantidadP->setReadOnly(true);
    txtProducto->clear();
    txtCantidadP->clear();
    txtProducto->setFocus();
}

// Left and Right switch the search mode, so they don't move the caret in txtProducto. Delete
// removes the current line only with no editor open on its cell; with no current cell the row is
// -1 and nothing is removed.
bool frmDetalleCombo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == txtProducto) {
        if (enter) { enterProducto(); return true; }
        if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Right) { cambiarModo(1); return true; }
        if (k->key() == Qt::Key_Left) { cambiarModo(-1); return true; }
    } else if (o == txtCantidadP && enter) {
        enterCantidad();
        return true;
    } else if (o == dgrDetalle && k->key() == Qt::Key_Delete && !dgrDetalle->isPersistentEditorOpen(dgrDetalle->currentIndex()) && dgrDetalle->indexWidget(dgrDetalle->currentIndex()) == nullptr) {
        const int r = dgrDetalle->currentIndex().row();
        if (r >= 0 && r < int(composicion_.lineas.size())) {
            composicion_.lineas.erase(composicion_.lineas.begin() + r);
            modelo_->recargar();
            actualizarTotal();
        }
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Escape opens the menu here, where QDialog by itself would close the window. Ctrl must be the
// only modifier for Ctrl+Z.
void frmDetalleCombo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) Aceptar();
    else if (e->key() == Qt::Key_Z && e->modifiers() == Qt::ControlModifier) Cancelar();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QDialog::keyPressEvent(e);
}

} // namespace zelbo::catalogo
