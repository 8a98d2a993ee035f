// The service and part lines of the order screen: entry, in-place editors and keys.

#include "workshop/frmOrdenServicio.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "ui/EntradasDialogo.h"
#include "ui/GridLineas.h"
#include "ui/MarcoDocumento.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace zelbo::taller {

namespace {

// Clases of the editors the grids open.
enum Edicion { EdCantidad = 1, EdNotas = 2 };
// The part grid's hidden ninth column: what of the row the order's stock movement brought.
constexpr int kColMovido = 8;

// Quantities are written as whole numbers, so 2.6 becomes "3". Comparisons with a cell's text must
// pass through here too, or equal quantities would look different.
QString cantidad(double c) { return QString::number(c, 'f', 0); }

} // namespace

void frmOrdenServicio::construirLineas()
{
    const auto alto = Qt::AlignCenter;
    // Columns without a title carry data the rest of the code reads by number: 3 the state's id, 5
    // the service's id, 7 its type, 10 its description, 11 its cost and 12 the notes. Moving one
    // means changing AgregarServicio, the key handlers and PrepararDetalleDoc together.
    QVector<ColumnaLinea> s(14);
    s[0] = {QStringLiteral("Cant."), 53, alto, EditorColumna::Numero};
    s[1] = {QStringLiteral("Servicio"), 433};
    s[2] = {QStringLiteral("Estado"), 167};
    mshOrden = Nombrar(new GridLineas(s, 1, this), "mshOrden", "2,11,SrCantidad,0;2,11,SrDescripcion,1;2,11,SrEstadoS,2");
    // Here 3 and 4 hold the product and derivative ids, 6 the notes, 7 the state's id and 8 the
    // quantity moved.
    QVector<ColumnaLinea> p(9);
    p[0] = {QStringLiteral("Cant."), 53, alto, EditorColumna::Numero};
    p[1] = {QStringLiteral("Codigo"), 107};
    p[2] = {QStringLiteral("Repuesto"), 380};
    p[5] = {QStringLiteral("Estado"), 120, alto};
    mshProductos = Nombrar(new GridLineas(p, 2, this), "mshProductos", "2,11,PrCantidad,0;2,11,PrCodigo,1;2,11,SrPrDescripcion,2");
    mshOrden->aplicarAnchos();
    mshProductos->aplicarAnchos();
    txtServicio = Control<QLineEdit>(this, "txtServicio");
    txtServicio->installEventFilter(this);
    // A child of the viewport, as is dcbEstado, because visualRect gives positions in viewport
    // coordinates.
    txtDescripcion = Control<QLineEdit>(mshOrden->viewport(), "txtDescripcion");
    txtDescripcion->setReadOnly(true);
    txtDescripcion->hide();
    txtDescripcion->installEventFilter(this);
    dcbEstado = Nombrar(new ListaEmergente(mshOrden->viewport()), "dcbEstado");
    dcbEstado->hide();
    btnDetalle = Boton(this, "btnDetalle", QStringLiteral("Detalle"), QStringLiteral("Ver Detalle de Repuestos"));
    connect(btnDetalle, &QPushButton::clicked, this, [this] { btnDetalle_Click(); });
    // Evaluated at each use, so disabling btnAceptar locks both grids without further calls.
    for (GridLineas* g : {mshOrden, mshProductos}) g->permitido = [this] { return btnAceptar->isEnabled(); };
    mshOrden->alTecla = [this](QKeyEvent* e) { return teclaOrden(e); };
    mshProductos->alTecla = [this](QKeyEvent* e) { return teclaProductos(e); };
    // The handler is not told which grid was edited; escribirEdicion takes the visible one.
    for (GridLineas* g : {mshOrden, mshProductos})
        g->modelo()->alEditar = [this](int f, int c, const QString& t, int clase) { escribirEdicion(f, c, t, clase); };
    // A negative row means the list closed without a choice; focus and blSinEditor are restored
    // even then. Otherwise the text goes to the visible state column and the id to column 3, which
    // also decides whether Delete may remove the line.
    dcbEstado->alElegir = [this](int fila) {
        const int f = mshOrden->currentIndex().row();
        blSinEditor = true;
        mshOrden->setFocus();
        if (fila < 0 || f < 0) return;
        mshOrden->modelo()->ponerCelda(f, 2, dcbEstado->valor(fila, 1));
        mshOrden->modelo()->ponerCelda(f, 3, dcbEstado->valor(fila, 0));
        blLineasModificadas = true;
    };
}

void frmOrdenServicio::limpiarGrid(GridLineas* g)
{
    g->modelo()->limpiar(1);
}

// isHidden reports an explicit hide, so the answer is right even before the window itself is on
// screen, where isVisible would be false for both grids.
GridLineas* frmOrdenServicio::gridVisible() const { return mshProductos->isHidden() ? mshOrden : mshProductos; }

// Gives the first row with that service id in column 5, or -1. A service may stand in several rows
// when blConsolidar is off.
int frmOrdenServicio::BuscarFilaServicio(int IdServicio) const
{
    const ModeloLineas* m = mshOrden->modelo();
    for (int f = 0; f < m->rowCount(); ++f)
        if (int(m->numero(f, 5)) == IdServicio) return f;
    return -1;
}

int frmOrdenServicio::BuscarFilaRepuesto(int IdProducto, int IdDerivado) const
{
    const ModeloLineas* m = mshProductos->modelo();
    // The last test keeps a row without a product id from matching, whatever ids are asked for.
    for (int f = 0; f < m->rowCount(); ++f)
        if (int(m->numero(f, 3)) == IdProducto && int(m->numero(f, 4)) == IdDerivado && m->celda(f, 3) != QString()) return f;
    return -1;
}

namespace {

/// The row a new item goes into: the cursor's row when its cell is empty, else the item's own
/// row with `Consolidar`, else a new one.
int filaPara(GridLineas* g, int existente)
{
    ModeloLineas* m = g->modelo();
    const QModelIndex i = g->currentIndex();
    // This is how a row opened with Insert gets its item: teclaOrden leaves the cursor on its
    // empty name cell.
    if (i.isValid() && m->celda(i.row(), i.column()).isEmpty()) return i.row();
    // An empty grid still has one blank row; using it avoids a blank line above the first item.
    if (!m->usada(m->rowCount() - 1) && m->rowCount() == 1) return 0;
    // The caller adds to the quantity it finds, so a second unit of an item with 2 makes 3 in the
    // same row; without Consolidar it gets a row of its own.
    if (blConsolidar && existente >= 0) return existente;
    const int f = m->agregarFila();
    g->scrollTo(m->index(f, 0), QAbstractItemView::PositionAtTop);
    return f;
}

} // namespace

// Fills a row from the service's record and adds Cantidad to what the row holds, while state and
// notes replace the old ones. It does not raise blLineasModificadas; a caller acting for the user
// has to, as teclaServicio does.
void frmOrdenServicio::AgregarServicio(int IdServicio, double Cantidad, const QString& Estado, int IdEstado, const QString& Notas)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdServicio, Servicio, Descripcion, IdTipo, Costo FROM Servicios WHERE IdServicio = ?"),
                              {IdServicio});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("No existe el Servicio."), Estilo::Informacion, QStringLiteral("Servicios"));
        return;
    }
    ModeloLineas* m = mshOrden->modelo();
    const int f = filaPara(mshOrden, BuscarFilaServicio(IdServicio));
    m->ponerCelda(f, 0, cantidad(m->numero(f, 0) + Cantidad));
    m->ponerCelda(f, 1, q.value(1).toString());
    m->ponerCelda(f, 5, QString::number(IdServicio));
    m->ponerCelda(f, 6, QStringLiteral("0"));
    m->ponerCelda(f, 7, q.value(3).toString());
    m->ponerCelda(f, 8, QStringLiteral("1"));
    m->ponerCelda(f, 10, q.value(2).toString());
    m->ponerCelda(f, 11, q.value(4).toString());
    m->ponerCelda(f, 12, Notas);
    m->ponerCelda(f, 2, Estado);
    m->ponerCelda(f, 3, QString::number(IdEstado));
}

void frmOrdenServicio::AgregarRepuesto(int IdProducto, int IdDerivado, double Cantidad, const QString& Estado, int IdEstado,
                                       const QString& Notas, double movido)
{
    // Both queries return the same four columns in the same order, so the code below serves
    // either. With a derivative the product id comes from its record and the IdProducto passed in
    // is not used; a plain product gets derivative 0.
    QSqlQuery q = IdDerivado != 0
                      ? EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, Codigo, Derivado FROM Derivados WHERE IdDerivado = ?"), {IdDerivado})
                      : EjecutarSql(QStringLiteral("SELECT IdProducto, 0, Codigo, Producto FROM Productos WHERE IdProducto = ?"),
                                    {IdProducto});
    // An unknown part is skipped without a message, unlike an unknown service.
    if (!q.next()) return;
    const int idProducto = q.value(0).toInt();
    const int idDerivado = q.value(1).toInt();
    ModeloLineas* m = mshProductos->modelo();
    const int f = filaPara(mshProductos, BuscarFilaRepuesto(idProducto, idDerivado));
    m->ponerCelda(f, 0, cantidad(m->numero(f, 0) + Cantidad));
    m->ponerCelda(f, 1, q.value(2).toString());
    m->ponerCelda(f, 2, q.value(3).toString());
    m->ponerCelda(f, 3, QString::number(idProducto));
    m->ponerCelda(f, 4, QString::number(idDerivado));
    m->ponerCelda(f, 7, QString::number(IdEstado));
    m->ponerCelda(f, 6, Notas);
    // Adds up like the quantity. This amount is the floor escribirEdicion applies, and a value
    // above zero keeps teclaProductos from deleting the row.
    m->ponerCelda(f, kColMovido, cantidad(m->numero(f, kColMovido) + movido));
    // Without a state text, the description is looked up by IdEstado.
    m->ponerCelda(f, 5, !Estado.isEmpty() ? Estado
                                          : mdlPrincipal::ObtenerDato(QStringLiteral("EstadosOrdenS"), QStringLiteral("Descrip"),
                                                                      QStringLiteral("IdEstado = ?"), {IdEstado}));
}

void frmOrdenServicio::teclaServicio(const QString& texto)
{
    if (!btnAceptar->isEnabled()) return;
    // The grid on screen decides what is searched for: services when the parts are hidden, parts
    // otherwise.
    const bool servicios = mshProductos->isHidden();
    // The id tells the outcome: above 0 an item was found, 0 means the text matches nothing and a
    // message follows, and a negative one ends quietly.
    int id = -1;
    // A search for parts carries the id chosen in dcbOrigen after the text, as in "filtro~3".
    QString busqueda = servicios ? texto : texto + QStringLiteral("~") + QString::number(dcbOrigen->currentData().toInt());
    QList<int> extra{0, 0}; // the part's presentation and the row's kind
    const QString elegido = BuscarEnLista(servicios ? 53 : 28, id, busqueda, extra);
    txtServicio->setText(elegido);
    // The parts list also offers services, which are no parts of the order.
    if (id > 0 && !servicios && extra.value(1) == 2) id = 0;
    // A service's code typed in full is that service, as a product's code is in the parts box.
    if (id == 0 && servicios && !elegido.trimmed().isEmpty())
        id = ValorSql(QStringLiteral("SELECT IdServicio FROM Servicios WHERE Estado = 1 AND UPPER(TRIM(Codigo)) = UPPER(?) ORDER BY IdServicio"),
                      {elegido.trimmed()})
                 .toInt();
    if (id > 0) {
        if (servicios) AgregarServicio(id, 1, QString(), 0, QString());
        else AgregarRepuesto(id, extra.value(0), 1, QString(), 0, QString());
        blLineasModificadas = true;
    } else if (id == 0) {
        if (servicios)
            MostrarMensaje(QStringLiteral("El Servicio no existe\r") + txtServicio->text(), Estilo::Informacion, QStringLiteral("Productos"));
        else MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Informacion, QStringLiteral("Productos"));
    }
    // Emptied whatever the outcome, and only after the message above has used its text.
    txtServicio->clear();
}

void frmOrdenServicio::btnDetalle_Click()
{
    // Read before the change: parts hidden now means parts shown next. This visibility is the
    // screen's only record of the mode, and gridVisible and teclaServicio rely on it. The tooltip
    // names the grid the next click brings.
    const bool partes = mshProductos->isHidden();
    mshProductos->setVisible(partes);
    mshOrden->setVisible(!partes);
    btnDetalle->setToolTip(partes ? QStringLiteral("Ver Detalle de Servicios") : QStringLiteral("Ver Detalle de Repuestos"));
}

void frmOrdenServicio::abrirNotas(GridLineas* g, int fila)
{
    blSinEditor = false;
    // The editor opens over column 1, where there is room, but starts with the notes and writes
    // them to their own column, 12 for services and 6 for parts.
    g->editarCelda(fila, 1, g->modelo()->celda(fila, g == mshOrden ? 12 : 6), EdNotas, g == mshOrden ? 12 : 6);
}

// Drops the list just below the state cell of the row. blSinEditor stays false until alElegir
// runs, with or without a choice.
void frmOrdenServicio::abrirEstado(int fila)
{
    const QRect r = mshOrden->visualRect(mshOrden->modelo()->index(fila, 2));
    dcbEstado->setGeometry(r.left(), r.bottom(), 200, 120);
    dcbEstado->show();
    dcbEstado->raise();
    dcbEstado->setFocus();
    blSinEditor = false;
}

void frmOrdenServicio::escribirEdicion(int fila, int col, const QString& texto, int clase)
{
    blSinEditor = true;
    GridLineas* g = gridVisible();
    ModeloLineas* m = g->modelo();
    if (clase == EdCantidad) {
        // Parts the stock movement brought stay: the quantity never drops below them.
        const double minimo = g == mshProductos ? m->numero(fila, kColMovido) : 0;
        // With 3 units moved, typing 1 gives 3.
        const double nueva = std::max(Val(texto), minimo);
        // Zero, or text that gives no number, leaves the old quantity, and an unchanged one does
        // not mark the lines as modified.
        if (nueva > 0 && cantidad(nueva) != m->celda(fila, 0)) {
            m->ponerCelda(fila, 0, cantidad(nueva));
            blLineasModificadas = true;
        }
    } else if (clase == EdNotas) {
        if (texto.trimmed().toUpper() != m->celda(fila, col).trimmed().toUpper()) blLineasModificadas = true;
        m->ponerCelda(fila, col, texto);
    }
    g->setFocus();
}

// Returns true when the key has been dealt with. Keys special to services are tried first, and the
// rest goes to teclaLinea with column 5 as the item's id.
bool frmOrdenServicio::teclaOrden(QKeyEvent* e)
{
    ModeloLineas* m = mshOrden->modelo();
    const QModelIndex i = mshOrden->currentIndex();
    if (!i.isValid()) return false;
    const int f = i.row();
    const int c = i.column();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // A line can be deleted from its name cell while it has no state, that is, while column 3
    // holds 0.
    if (e->key() == Qt::Key_Delete && int(m->numero(f, 3)) == 0 && c == 1 && !m->celda(f, 1).isEmpty()) {
        quitarLinea(m, f);
        return true;
    }
    // Blank rows can be opened between lines in a new order, not in a loaded one.
    if (e->key() == Qt::Key_Insert && c == 1 && !m->celda(f, 1).isEmpty() && !pblOrdenCargada) {
        m->insertarFila(f);
        mshOrden->setCurrentIndex(m->index(f, 1));
        return true;
    }
    // Shows the service's full description, from column 10, in a read-only box laid over the cell.
    if (e->key() == Qt::Key_F2 && int(m->numero(f, 5)) != 0 && c == 1 && !m->celda(f, 1).isEmpty()) {
        const QRect r = mshOrden->visualRect(i);
        txtDescripcion->setGeometry(r.left(), r.top(), 400, r.height() + 4);
        txtDescripcion->setText(m->celda(f, 10));
        txtDescripcion->show();
        txtDescripcion->setFocus();
        blSinEditor = false;
        return true;
    }
    // The state can be chosen in a loaded order only; in a new one Enter falls through to the
    // shared keys.
    if (enter && !m->celda(f, 1).isEmpty() && c == 2 && pblOrdenCargada) {
        abrirEstado(f);
        return true;
    }
    return teclaLinea(mshOrden, e, 5);
}

bool frmOrdenServicio::teclaProductos(QKeyEvent* e)
{
    ModeloLineas* m = mshProductos->modelo();
    const QModelIndex i = mshProductos->currentIndex();
    if (!i.isValid()) return false;
    const int f = i.row();
    const int c = i.column();
    // Parts that reached the order through its movement are not the order's to remove.
    if (e->key() == Qt::Key_Delete && int(m->numero(f, 7)) == 0 && m->numero(f, kColMovido) == 0 && c == 2 && !m->celda(f, 2).isEmpty()) {
        quitarLinea(m, f);
        return true;
    }
    return teclaLinea(mshProductos, e, 3);
}

bool frmOrdenServicio::teclaLinea(GridLineas* g, QKeyEvent* e, int colItem)
{
    ModeloLineas* m = g->modelo();
    // Both callers have checked that the current index is valid.
    const int f = g->currentIndex().row();
    const int c = g->currentIndex().column();
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (e->key() == Qt::Key_F7 && !m->celda(f, 0).isEmpty()) {
        abrirNotas(g, f);
        return true;
    }
    const QString t = e->text();
    // Must come before the search below, or a digit typed on a quantity would look for an item.
    // Enter opens the editor with the present quantity, while a digit replaces it: 5 typed on a
    // cell with 2 starts from "5".
    if (int(m->numero(f, colItem)) != 0 && c == 0 && !m->celda(f, 0).isEmpty() && (enter || (t.size() == 1 && t.at(0).isDigit()))) {
        blSinEditor = false;
        g->editarCelda(f, 0, enter ? m->celda(f, 0) : t, EdCantidad, -1, EditorColumna::Numero);
        return true;
    }
    // Typing a name anywhere in a grid starts a search.
    if (t.size() == 1 && t.at(0).isPrint() && t != QLatin1String("+") && t != QLatin1String("-")) {
        txtServicio->setFocus();
        teclaServicio(t);
        return true;
    }
    return false;
}

void frmOrdenServicio::quitarLinea(ModeloLineas* m, int fila)
{
    // The last row is emptied but kept, so the grid does not fall to zero rows and filaPara still
    // finds a blank one to fill.
    m->vaciarFila(fila);
    if (m->rowCount() > 1) m->quitarFila(fila);
    blLineasModificadas = true;
}

} // namespace zelbo::taller
