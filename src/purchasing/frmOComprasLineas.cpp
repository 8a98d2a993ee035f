// The order's lines: item entry, the keys on the grid, the adders, the totals and loading a
// stored order.

#include "purchasing/frmOCompras.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "purchasing/Compra.h"
#include "purchasing/Controles.h"
#include "purchasing/OrdenCompra.h"
#include "purchasing/frmListaOCompra.h"
#include "sales/frmDesc.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo::compras {

namespace {

const QString kProductos = QStringLiteral("Productos");

} // namespace

// --- Item entry ------------------------------------------------------------------------------

void frmOCompras::teclaProducto()
{
    // Enter still reaches this method through eventFilter when the box is read-only, so a stored
    // order has to be protected here.
    if (txtProducto->isReadOnly()) return;
    // Starting to enter items is what opens the discount box that LimpiarPantalla shut.
    txtDesc->setReadOnly(false);
    const QString texto = txtProducto->text();
    bool intento = false;
    if (lblProd->text() == QStringLiteral("Código")) {
        if (texto.trimmed().isEmpty()) return;
        // The text may be either the internal code or the bar code, and the lowest id wins when
        // several products match. Presentations are searched only if no product matches at all.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Estado FROM Productos WHERE Codigo = ? OR CodBar = ? ORDER BY IdProducto"),
                                  {texto, texto});
        if (q.next()) {
            const int id = q.value(0).toInt();
            // A product with rows in DetalleCombo is turned away. This is tested before its state,
            // so a disabled combo gets the combo message.
            if (mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("IdProducto = ?"), {id})) {
                MostrarMensaje(QStringLiteral("El Producto es un combo\r imposible agregarlo. "), Estilo::Exclamacion, QStringLiteral("Aviso"));
            } else if (q.value(1).toInt() != 0) {
                lnIdProducto = id;
                AgregarProducto(id);
                intento = true;
            } else {
                MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
            }
        } else {
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Estado FROM Derivados WHERE Codigo = ? OR CodBar = ? ORDER BY IdDerivado"),
                                      {texto, texto});
            if (!d.next()) MostrarMensaje(QStringLiteral("El Código no existe"), Estilo::Informacion, kProductos);
            else if (d.value(1).toInt() == 0) MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
            else {
                AgregarDerivado(d.value(0).toInt());
                intento = true;
            }
        }
    } else {
        // The search text carries its context behind it: "arroz" with destination 2 and supplier
        // 15 becomes "arroz~2|15". With no destination or supplier, the number is 0.
        QString busqueda = texto + QStringLiteral("~") + QString::number(dcbOrigen->currentData().toInt()) + QStringLiteral("|")
            + QString::number(llnIdProveedor);
        QList<int> extra{0};
        // Starts at -1 so that a search that leaves it untouched reads as nothing chosen. Below, a
        // negative id returns with the text still in the box, 0 reports an unregistered product,
        // and a positive one adds a line.
        int id = -1;
        const QString elegido = BuscarEnLista(28, id, busqueda, extra);
        lnIdProducto = id;
        lnIdDerivado = extra.value(0);
        txtProducto->setText(elegido);
        if (id < 0) return;
        if (id == 0) {
            MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Informacion, kProductos);
        } else {
            // When the list gives both ids, the presentation decides; the product's own line is
            // added only if `lnIdDerivado` is 0.
            if (lnIdDerivado != 0) AgregarDerivado(lnIdDerivado);
            else AgregarProducto(lnIdProducto);
            intento = true;
        }
    }
    txtProducto->clear();
    if (!intento) return;
    // filaNueva left the added line in `inFila`. Going to its quantity closes the entry loop: once
    // the quantity is written, escribirEdicion sends the focus back to the product box.
    mshCompra->setCurrentIndex(m()->index(inFila, colOrden::Cantidad));
    mshCompra->setFocus();
}

// Picks the row for a new line and makes it current in `inFila`, which the amount calculation and
// CargarOrden rely on. A blank grid still has its row 0, so that one is used first; with rows 0 to
// 2 filled, the new line goes to row 3.
int frmOCompras::filaNueva()
{
    inFila = m()->usada(0) ? m()->agregarFila() : 0;
    return inFila;
}

// Adds a product with quantity 1 at its current cost. Both refusals come before filaNueva, so a
// rejected product leaves the grid unchanged; CargarOrden depends on this to notice it by the row
// count.
void frmOCompras::AgregarProducto(int IdProducto)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Producto, Descripcion, Costo, UBase, Estado, Codigo FROM Productos "
                                             "WHERE IdProducto = ?"),
                              {IdProducto});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("Producto no registrado\ren el Punto de Venta"), Estilo::Informacion, kProductos);
        return;
    }
    if (q.value(5).toInt() == 0) {
        MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, kProductos);
        return;
    }
    const int f = filaNueva();
    m()->vaciarFila(f);
    m()->ponerCelda(f, colOrden::Cantidad, QStringLiteral("1"));
    m()->ponerCelda(f, colOrden::Descripcion, q.value(1).toString());
    m()->ponerCelda(f, colOrden::Costo, TextoMonto(Dinero::desdeVariant(q.value(3))));
    m()->ponerCelda(f, colOrden::IdProducto, QString::number(IdProducto));
    m()->ponerCelda(f, colOrden::Unidades, TextoValor(q.value(4)));
    m()->ponerCelda(f, colOrden::DescLarga, q.value(2).toString());
    m()->ponerCelda(f, colOrden::Item, QStringLiteral("1"));
    // An id of 0 marks a line for the product itself, the same convention CargarOrden applies to
    // stored lines.
    m()->ponerCelda(f, colOrden::IdDerivado, QStringLiteral("0"));
    CalcularImporteLinea();
}

// Adds a presentation of a product with quantity 1. The line carries both ids, and its cost is
// derived from the product's instead of being read directly. An unknown id adds no row.
void frmOCompras::AgregarDerivado(int IdDerivado)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Derivado, Descripcion, Cantidad, Costo, UBase FROM VWDerivados "
                                             "WHERE IdDerivado = ?"),
                              {IdDerivado});
    if (!q.next()) return;
    const int f = filaNueva();
    mshCompra->scrollTo(m()->index(f, 0), QAbstractItemView::PositionAtTop);
    m()->vaciarFila(f);
    m()->ponerCelda(f, colOrden::Cantidad, QStringLiteral("1"));
    m()->ponerCelda(f, colOrden::Descripcion, q.value(1).toString());
    m()->ponerCelda(f, colOrden::IdProducto, q.value(0).toString());
    m()->ponerCelda(f, colOrden::Unidades, TextoValor(q.value(3)));
    m()->ponerCelda(f, colOrden::DescLarga, q.value(2).toString());
    m()->ponerCelda(f, colOrden::Item, QStringLiteral("1"));
    m()->ponerCelda(f, colOrden::IdDerivado, QString::number(IdDerivado));
    // A product without cost unit gives its presentation no cost rather than a division by zero.
    const double uBase = q.value(5).toDouble();
    // Scales the product's cost to the units in the presentation: a cost of 24 for a base of 12,
    // with 6 units in the presentation, gives 24 * 6 / 12 = 12.
    const Dinero costo = uBase == 0 ? Dinero() : Dinero::desdeDouble(q.value(4).toDouble() * q.value(3).toDouble() / uBase);
    m()->ponerCelda(f, colOrden::Costo, TextoMonto(costo));
    CalcularImporteLinea();
}

// Enters a discount as a line of its own. An order holds one at most: a nonzero `cyDescuento`
// blocks a second until borrarLinea removes the line or the amount is otherwise reset.
void frmOCompras::AgregarDescuento(Dinero Monto)
{
    if (!cyDescuento.esCero()) {
        MostrarMensaje(QStringLiteral("Ya aplicó un descuento."), Estilo::Informacion, kProductos);
        return;
    }
    cyDescuento = Monto;
    const int f = filaNueva();
    m()->vaciarFila(f);
    m()->ponerCelda(f, colOrden::Cantidad, QStringLiteral("1"));
    m()->ponerCelda(f, colOrden::Descripcion, QStringLiteral("Descuento"));
    m()->ponerCelda(f, colOrden::Costo, TextoMonto(Monto));
    // Product id 0 is how borrarLinea recognises the discount among the lines.
    m()->ponerCelda(f, colOrden::IdProducto, QStringLiteral("0"));
    m()->ponerCelda(f, colOrden::Unidades, QStringLiteral("1"));
    CalcularImporteLinea();
}

bool frmOCompras::CargarDerivados(int IdProducto)
{
    return LlenarDerivados(*mshDerivados, IdProducto);
}

// --- Amounts and totals ----------------------------------------------------------------------

void frmOCompras::CalcularImporteLinea()
{
    // The real quantity: the stored lines then add up to the order's total.
    const Dinero costo = Dinero::desdeDouble(m()->numero(inFila, colOrden::Costo));
    // Works on the row in `inFila`, so callers must set it first. A cost of 4.50 and a quantity of
    // 2.5 give 11.25.
    m()->ponerCelda(inFila, colOrden::Monto, TextoMonto(costo.aDouble() * m()->numero(inFila, colOrden::Cantidad)));
    CalcularTotalesOrden();
}

// Recomputes the totals from all the lines instead of adjusting the previous figures, so it can be
// called after any change to the grid.
void frmOCompras::CalcularTotalesOrden()
{
    const Dinero tecleado = Dinero::desdeDouble(Val(txtDesc->text()));
    const TotalesOrden t = compras::CalcularTotalesOrden(m()->lineas(), tecleado);
    // A discount that comes back different from the typed one was not accepted as it stands, so
    // the box and `cyDescuento` both return to zero and stay in step.
    if (t.descuento != tecleado) {
        QSignalBlocker b(txtDesc);
        txtDesc->setText(QStringLiteral("0"));
        cyDescuento = Dinero();
    }
    txtSubTotal->setText(TextoMonto(t.subTotal));
    txtTotal->setText(TextoMonto(t.total));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(t.total.aDouble()));
}

// Follows the discount box as the user types. With a subtotal of 100, typing 30 is kept, 100 is
// still allowed, and 120 brings the warning and resets it to 0. `descuentoEnCurso_` keeps a second
// run out until the first has finished, including while its message is open.
void frmOCompras::cambioDescuento()
{
    if (txtDesc->isReadOnly() || descuentoEnCurso_) return;
    descuentoEnCurso_ = true;
    const Dinero d = Dinero::desdeDouble(Val(txtDesc->text()));
    if (d <= Dinero::desdeDouble(Val(txtSubTotal->text()))) {
        cyDescuento = d;
    } else {
        MostrarMensaje(QStringLiteral("Descuento mayor a Total"), Estilo::Exclamacion, QStringLiteral("Compras"));
        txtDesc->setText(QStringLiteral("0"));
        cyDescuento = Dinero();
    }
    CalcularTotalesOrden();
    descuentoEnCurso_ = false;
}

void frmOCompras::descuentoDesdeTotal()
{
    // bloquear disables the total once the order is stored, so no discount line can be added to it
    // afterwards.
    if (!txtTotal->isEnabled()) return;
    const Dinero total = Dinero::desdeDouble(Val(txtTotal->text()));
    if (total <= Dinero()) return;
    frmDesc dlg(this);
    dlg.btnTipoDes->hide();
    dlg.picDesc->show();
    MostrarModal(dlg);
    const Dinero d = dlg.valor();
    // The discount must be above zero and may equal the total, but not exceed it.
    if (!dlg.Cancelo && d > Dinero() && d <= total) AgregarDescuento(d);
    else MostrarMensaje(QStringLiteral("Descuento mayor a total."), Estilo::Exclamacion, QStringLiteral("Compra"));
}

// --- Keys on the grid ------------------------------------------------------------------------

bool frmOCompras::teclaGrid(QKeyEvent* e)
{
    const QModelIndex actual = mshCompra->currentIndex();
    // Returning true means the key was used here; false leaves it to the grid. Empty cells are
    // passed over, so a blank row offers neither editing, deletion nor the popup.
    if (!actual.isValid()) return false;
    const int f = actual.row();
    const int c = actual.column();
    if (m()->celda(f, c).isEmpty()) return false;
    if (c == colOrden::Descripcion && e->key() == Qt::Key_Delete) {
        borrarLinea();
        return true;
    }
    if (c == colOrden::Descripcion && e->key() == Qt::Key_F2) {
        // Keeps Escape from opening the action menu while the long description is shown;
        // eventFilter sets it back when the box loses the focus.
        blMenuActivo = false;
        const QRect r = mshCompra->visualRect(actual);
        txtDescripcion->setText(m()->celda(f, colOrden::DescLarga));
        // visualRect gives viewport coordinates, but the box is a child of this window, so the
        // corner has to be mapped across.
        txtDescripcion->setGeometry(QRect(mshCompra->viewport()->mapTo(this, r.topLeft()), QSize(371, 24)));
        txtDescripcion->show();
        txtDescripcion->raise();
        txtDescripcion->setFocus();
        return true;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const QString texto = e->text();
    const bool digito = !enter && texto.size() == 1 && texto.at(0).isDigit();
    if (c == colOrden::Descripcion && enter) {
        inFila = f;
        // Fills the popup before it is shown, so a product without presentations gets a message
        // instead of an empty list. The choice itself arrives later through `alElegir`.
        if (!CargarDerivados(int(m()->numero(f, colOrden::IdProducto)))) {
            MostrarMensaje(QStringLiteral("Producto sin derivados"), Estilo::Exclamacion, QStringLiteral("Derivados"));
            return true;
        }
        const QRect r = mshCompra->visualRect(actual);
        mshDerivados->move(mshCompra->viewport()->mapTo(this, r.bottomLeft()));
        mshDerivados->show();
        mshDerivados->raise();
        mshDerivados->setFocus();
        return true;
    }
    // The edit kinds start at 1, which leaves 0 to mean that the column cannot be edited with the
    // keyboard from here.
    int clase = 0;
    if (c == colOrden::Cantidad) clase = Cantidad;
    else if (c == colOrden::Costo) clase = Precio;
    else if (c == colOrden::Monto) clase = Monto;
    if (clase == 0 || !(enter || digito)) return false;
    // A leading zero is swallowed so that it cannot start an edit. To type a value beginning with
    // 0, the cell is opened with Enter.
    if (digito && texto == QLatin1String("0")) return true;
    inFila = f;
    // Enter opens the editor on the present value, whereas a digit replaces it: on a cell holding
    // 12, Enter starts from "12" and pressing 5 starts from "5".
    mshCompra->editarCelda(f, c, enter ? TextoCantidad(m()->numero(f, c)) : texto, clase);
    // An order's quantity keeps decimals as typed; only the sign is refused.
    if (clase == Cantidad) acotarCantidad(mshCompra->editorAbierto(), true);
    return true;
}

// Stores an edited cell and brings the rest of its line into agreement. A new quantity or cost
// recomputes the amount; a new amount recomputes the cost and leaves the quantity alone.
void frmOCompras::escribirEdicion(int fila, int c, const QString& texto, int clase)
{
    inFila = fila;
    const double v = Val(texto);
    switch (clase) {
    case Cantidad:
        m()->ponerCelda(fila, colOrden::Cantidad, TextoCantidad(v));
        CalcularImporteLinea();
        txtProducto->setFocus();
        return;
    case Precio:
        m()->ponerCelda(fila, colOrden::Costo, TextoMonto(v));
        CalcularImporteLinea();
        return;
    case Monto: {
        m()->ponerCelda(fila, colOrden::Monto, TextoMonto(v));
        // A quantity of 0 has no unit cost: the cost stays as it was.
        const double q = m()->numero(fila, colOrden::Cantidad);
        if (q != 0) m()->ponerCelda(fila, colOrden::Costo, TextoMonto(v / q));
        // Only the totals are refreshed here. CalcularImporteLinea would rebuild the amount from
        // the rounded cost: 100 typed for 3 units gives a cost of about 33.33, and the amount
        // would turn into 99.99.
        CalcularTotalesOrden();
        return;
    }
    default:
        m()->ponerCelda(fila, c, texto);
    }
}

void frmOCompras::borrarLinea()
{
    inFila = mshCompra->currentIndex().row();
    // Must be read before the row is emptied. Forgetting the amount is what lets a new discount be
    // added later.
    if (m()->numero(inFila, colOrden::IdProducto) == 0) cyDescuento = Dinero();
    m()->vaciarFila(inFila);
    // The last row is blanked but not removed, since filaNueva expects a row 0 to be there.
    if (m()->rowCount() < 2) {
        txtTotal->setText(QStringLiteral("0"));
        txtTLetras->clear();
        return;
    }
    m()->quitarFila(inFila);
    CalcularTotalesOrden();
}

// --- Loading a stored order ------------------------------------------------------------------

void frmOCompras::btnCargar_Click()
{
    frmListaOCompra lista(this);
    MostrarModal(lista);
    if (lista.Cancelo) return;
    llnIdProveedor = lista.Valor(QStringLiteral("IdProveedor")).toInt();
    txtProveedor->setText(lista.Valor(QStringLiteral("Proveedor")).toString());
    // Raised only for a real supplier, so that typing over the loaded name discards its id just as
    // after a search.
    blProveedorElegido = llnIdProveedor > 0;
    dtpFecha->setDate(LeerFecha(lista.Valor(QStringLiteral("Fecha"))));
    const QDate entrega = LeerFecha(lista.Valor(QStringLiteral("FechaEntrega")));
    // An order stored without a usable delivery date is given tomorrow's.
    dtpFechaE->setDate(entrega.isValid() ? entrega : QDate::currentDate().addDays(1));
    lnIdOrden = lista.IdElegido();
    // Read before the lines: a replacement stored in between then fails its claim.
    lnIdMovOrden = ValorSql(QStringLiteral("SELECT IdMov FROM OrdenesCompra WHERE IdOrden = ?"), {lnIdOrden}).toInt();
    CargarOrden(lnIdOrden);
    // An order stored without a number shows an empty box, not a "0" that would count as typed.
    const qint64 nDoc = lista.Valor(QStringLiteral("NDoc")).toLongLong();
    txtDocRg->setText(nDoc > 0 ? QString::number(nDoc) : QString());
    // The loaded number belongs to an existing order, so it must not pass for a proposal. With 0
    // here, accepting it again makes ValidarOrden ask whether to replace the order.
    propuesta_ = 0;
}

// Rebuilds the lines of a stored order. The adders supply the product's current data, then the
// stored quantity, price and amount are written over their defaults. An id below 1 leaves the
// screen's lines as they are.
void frmOCompras::CargarOrden(int IdOrden)
{
    if (IdOrden < 1) return;
    Dinero descuento;
    const QVector<LineaOrdenGuardada> lineas = LeerLineasOrden(IdOrden, &descuento);
    m()->limpiar(1);
    for (const LineaOrdenGuardada& l : lineas) {
        // A blank grid also has one row, so rowCount alone would be 1 both before and after the
        // first line. Counting it as 0 makes the first added line go from 0 to 1, while a refused
        // one stays at 0.
        const int antes = m()->usada(0) ? m()->rowCount() : 0;
        if (l.idDerivado == 0) AgregarProducto(l.idProducto);
        else AgregarDerivado(l.idDerivado);
        const int despues = m()->usada(0) ? m()->rowCount() : 0;
        if (despues == antes) continue; // refused by the adder, which said why
        const int f = inFila;
        m()->ponerCelda(f, colOrden::Cantidad, TextoCantidad(l.cantidad));
        m()->ponerCelda(f, colOrden::Costo, TextoMonto(l.precio));
        m()->ponerCelda(f, colOrden::Monto, TextoMonto(l.precio.aDouble() * l.cantidad));
        // The customer cells are filled only for lines stored with a customer name, and a NULL
        // state leaves the confirmation blank instead of showing "No".
        if (!l.cliente.isEmpty()) {
            m()->ponerCelda(f, colOrden::IdCliente, QString::number(l.idCliente));
            m()->ponerCelda(f, colOrden::Cliente, l.cliente);
            if (!l.estado.isNull())
                m()->ponerCelda(f, colOrden::Confirmado, l.estado.toInt() == 0 ? QStringLiteral("No") : QStringLiteral("Sí"));
        }
    }
    // Added after the products so that it ends up as the last line, and skipped when the order has
    // no lines.
    if (!lineas.isEmpty() && !descuento.esCero()) AgregarDescuento(descuento);
    // The adders computed their totals from quantity 1 and the current cost, before the stored
    // values were written over them, so a final pass is needed.
    CalcularTotalesOrden();
}

} // namespace zelbo::compras
