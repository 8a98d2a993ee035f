// The receipt screen's input: the code field, the search list, the line adders, the grid's keys
// and its in-cell editors.

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "schema/Codigos.h"
#include "stock/frmIngresos.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace zelbo::stock {

namespace {

bool esEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
const QString kDeshabilitado = QStringLiteral("El Producto esta deshabilitado");
constexpr int kTipoServicio = 2; // item kind of a service in the search list

} // namespace

// --- Line adders ---------------------------------------------------------------------------------

bool frmIngresos::lineaAgregada(std::optional<int> fila, const QString& error)
{
    // An empty fila means the adder refused the line. The text it left in error is shown, and
    // inFila, the scroll position and the totals stay as they were.
    if (!fila) {
        MostrarMensaje(error, Estilo::Exclamacion, QStringLiteral("Productos"));
        return false;
    }
    // inFila has to be current before the callers go on, because buscarCodigo and buscarEnLista
    // place the cursor on Cantidad in that row.
    inFila = *fila;
    mshMovPVenta->scrollTo(m()->index(inFila, 0), QAbstractItemView::PositionAtTop);
    CalcularTotal();
    return true;
}

bool frmIngresos::Producto(int IdProducto, double Cantidad, const QString& Lote, const QString& FechaV, Dinero Costo, Dinero Precio)
{
    QString error;
    const std::optional<int> f = AgregarProducto(*m(), contexto_, IdProducto, Cantidad, Lote, FechaV, Costo, Precio, &error);
    return lineaAgregada(f, error);
}

bool frmIngresos::Derivado(int IdDerivado, int IdLote, double Cantidad, const QString& Lote, const QString& FechaV, Dinero Costo,
                           Dinero Precio)
{
    QString error;
    const std::optional<int> f = AgregarDerivado(*m(), contexto_, IdDerivado, IdLote, Cantidad, Lote, FechaV, Costo, Precio, &error);
    return lineaAgregada(f, error);
}

// Works on lnIdProducto rather than on a parameter, so the caller must have set that member first.
// With EnGrid the current row goes along as the target; without it the expansion gets no row.
// Afterwards inFila is the last row of the grid, which is where the callers then put the cursor.
void frmIngresos::ExpandirCombo(bool EnGrid, double Cantidad, double Pendiente)
{
    stock::ExpandirCombo(*m(), contexto_, lnIdProducto, EnGrid ? std::optional<int>(inFila) : std::nullopt, Cantidad, Pendiente);
    inFila = m()->rowCount() - 1;
    CalcularTotal();
}

void frmIngresos::ListarDerivados(int IdProducto)
{
    QVector<QStringList> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDerivado, Derivado, Cantidad FROM Derivados WHERE IdProducto = ? ORDER BY Cantidad"),
                              {IdProducto});
    while (q.next()) filas.append({q.value(0).toString(), q.value(1).toString(), TextoValor(q.value(2))});
    mshDerivados->llenar({QStringLiteral("IdDerivado"), QStringLiteral("Derivado"), QStringLiteral("Cantidad")}, filas, {0, 167, 100});
}

// Fills lotes_ and the combo in the same order, because cerrarLotes uses the combo's index to
// address lotes_. Sorting the combo or adding an entry to it alone would attach the wrong lot to a
// line.
void frmIngresos::CargarLotes(int IdProducto)
{
    lotes_ = LotesDestino(idPVenta(), IdProducto);
    dcbLotes->clear();
    for (const LoteDestino& l : lotes_) dcbLotes->addItem(l.lote, l.idLote);
    // A combo box selects its first item as soon as it gets one, so the selection and the text are
    // both reset. Otherwise the first lot would look chosen on a line that has none.
    dcbLotes->setCurrentIndex(-1);
    dcbLotes->setEditText(QString());
}

// Opens the lot list over the Lote cell of the given row. The text is the cell's content when
// Enter opened it, or the character just typed, which then becomes the start of the lot's name.
void frmIngresos::abrirLotes(int fila, const QString& texto)
{
    CargarLotes(int(m()->numero(fila, colIng::IdProducto)));
    const int i = dcbLotes->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i >= 0) dcbLotes->setCurrentIndex(i);
    // Set after the index, since choosing an item replaces the edit text. When no lot matched,
    // this is what puts the text in the box.
    dcbLotes->setEditText(texto);
    // A value of 0 or more marks the list as open; eventFilter, cerrarLotes and the Esc key test
    // it.
    filaLote_ = fila;
    const QRect celda = mshMovPVenta->visualRect(m()->index(fila, colIng::Lote));
    // visualRect counts from the viewport, so the viewport's offset in the grid and the grid's own
    // offset in its parent are added to reach the parent's coordinates.
    dcbLotes->move(mshMovPVenta->geometry().topLeft() + mshMovPVenta->viewport()->geometry().topLeft() + celda.topLeft());
    dcbLotes->show();
    dcbLotes->raise();
    dcbLotes->setFocus();
}

// Closes the lot list, writing its text to the line when escribir is set. Esc comes in without
// writing, Enter with it, and loss of focus writes but leaves the focus alone.
void frmIngresos::cerrarLotes(bool escribir, bool volverAlGrid)
{
    const int fila = filaLote_;
    if (fila < 0) return;
    // Cleared before anything else: hiding the combo takes its focus away, and eventFilter would
    // then call this method again. With -1 in place that second call does not happen.
    filaLote_ = -1;
    // The row is checked again because lines may have been removed while the list was open.
    if (escribir && fila < m()->rowCount()) {
        // A name the list holds is that lot, whether picked or typed; any other is a new lot.
        const QString texto = dcbLotes->currentText().trimmed();
        // Without MatchCaseSensitive this search ignores case, so typing "ab1" finds the lot
        // "AB1". An empty text skips the search and passes no lot.
        const int i = texto.isEmpty() ? -1 : dcbLotes->findText(texto, Qt::MatchFixedString);
        PonerLote(*m(), fila, texto, i >= 0 ? &lotes_[i] : nullptr);
    }
    dcbLotes->hide();
    if (!volverAlGrid) return; // the user went elsewhere: the focus stays where it went
    mshMovPVenta->setFocus();
    mshMovPVenta->setCurrentIndex(m()->index(fila, colIng::Lote));
}

// --- Keys ----------------------------------------------------------------------------------------

bool frmIngresos::eventFilter(QObject* objeto, QEvent* evento)
{
    // The two focus checks stand before the base class's filter, so they still run when that
    // filter consumes the event.
    if (objeto == txtDescripcion && evento->type() == QEvent::FocusOut) txtDescripcion->hide();
    // Dropping down the combo's own list also takes the focus, with PopupFocusReason. Without that
    // exception the editor would close as soon as the user opened the list to pick a lot.
    if (objeto == dcbLotes && evento->type() == QEvent::FocusOut && filaLote_ >= 0 &&
        static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
        cerrarLotes(true, false);
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == txtProducto) {
            teclaProducto(k);
            // A key event starts out accepted, and teclaProducto ignores those the text field
            // should get. The flag therefore decides whether the key stops here.
            return k->isAccepted();
        }
        if (objeto == dcbLotes && (esEnter(k) || k->key() == Qt::Key_Escape)) {
            cerrarLotes(esEnter(k));
            return true;
        }
        if (objeto == txtDescripcion && (esEnter(k) || k->key() == Qt::Key_Escape)) {
            txtDescripcion->hide();
            mshMovPVenta->setFocus();
            return true;
        }
        if ((objeto == dcbDocRg || objeto == dcbOrigen) && k->key() == Qt::Key_Escape) {
            MenuAcciones();
            return true;
        }
        if (objeto == dcbDocRg && esEnter(k)) {
            // The document whose id is 1 skips the number field and goes straight to the product
            // field.
            if (dcbDocRg->currentData().toInt() == 1) txtProducto->setFocus();
            else txtDocRg->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmIngresos::llenarTeclas()
{
    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnNuevo_Click(); })
        .al(Qt::Key_B, Qt::ControlModifier, [this] { btnProd->click(); })
        .al(Qt::Key_Escape, [this] {
            // Esc belongs to an open editor or pop-up.
            if (mshMovPVenta->Editando() || mshDerivados->isVisible() || txtDescripcion->isVisible() || filaLote_ >= 0) return false;
            MenuAcciones();
            return true;
        });
}

// The label's text is the search mode itself: teclaProducto and teclaGrid compare it with
// "Código". Changing the captions here means changing those comparisons too.
void frmIngresos::alternarBusqueda()
{
    lblProd->setText(lblProd->text() == QStringLiteral("Código") ? QStringLiteral("Producto") : QStringLiteral("Código"));
    txtProducto->clear();
}

// Handles a key in the product field and reports through the event's accepted flag. By code,
// characters pass to the field and Enter searches; by name, the first character already opens the
// search list.
void frmIngresos::teclaProducto(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
        alternarBusqueda();
        return;
    }
    if (!btnAceptar->isEnabled() || blCompraCargada) {
        // With a saved receipt or a loaded purchase no lines are added from here: Enter is
        // swallowed and other keys go on to the field.
        e->setAccepted(esEnter(e));
        return;
    }
    if (lblProd->text() == QStringLiteral("Código")) {
        if (!esEnter(e)) {
            e->ignore();
            return;
        }
        const QString texto = txtProducto->text().trimmed();
        if (!texto.isEmpty()) buscarCodigo(texto);
        txtProducto->clear();
        return;
    }
    // Keys that produce no text, such as Shift or Up, are left to the field and do not open the
    // list.
    if (e->text().isEmpty() && !esEnter(e)) {
        e->ignore();
        return;
    }
    buscarEnLista(esEnter(e) ? QString() : e->text());
    txtProducto->clear();
}

// Looks for the code or barcode among products first and derivatives second, and offers to create
// a product when neither has it. If several rows share the code, the lowest id wins.
void frmIngresos::buscarCodigo(const QString& texto)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Estado, IdTipo FROM Productos WHERE Codigo = ? OR CodBar = ? "
                                             "ORDER BY IdProducto"),
                              {texto, texto});
    if (q.next()) {
        const int id = q.value(0).toInt();
        if (mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("IdProducto = ?"), {id})) {
            MostrarMensaje(QStringLiteral("El Producto es un combo\r imposible agregarlo. "), Estilo::Exclamacion, QStringLiteral("Aviso"));
            return;
        }
        if (q.value(1).toInt() == 0) {
            MostrarMensaje(kDeshabilitado, Estilo::Informacion, QStringLiteral("Productos"));
            return;
        }
        // ExpandirCombo takes its product from this member, so it is set before the type is
        // tested.
        lnIdProducto = id;
        if (q.value(2).toInt() == codigos::TiposProducto::Combo) ExpandirCombo(false, 0, 0);
        else Producto(id);
        mshMovPVenta->setFocus();
        mshMovPVenta->setCurrentIndex(m()->index(inFila, colIng::Cantidad));
        return;
    }
    QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Estado FROM Derivados WHERE Codigo = ? OR CodBar = ? ORDER BY IdDerivado"),
                              {texto, texto});
    if (d.next()) {
        if (d.value(1).toInt() == 0) {
            MostrarMensaje(kDeshabilitado, Estilo::Informacion, QStringLiteral("Productos"));
            return;
        }
        if (Derivado(d.value(0).toInt())) {
            mshMovPVenta->setFocus();
            mshMovPVenta->setCurrentIndex(m()->index(inFila, colIng::Cantidad));
        }
        return;
    }
    ofrecerNuevoProducto(texto);
}

void frmIngresos::ofrecerNuevoProducto(const QString& texto)
{
    if (MostrarMensaje(QStringLiteral("El Producto no existe.\r\n¿Desea crear un nuevo Producto?"), Estilo::SiNo | Estilo::Pregunta,
                       QStringLiteral("Productos")) != Respuesta::Si)
        return;
    const int id = CrearProducto(texto, true);
    if (id > 0) Producto(id);
}

// Opens the search list with the typed text and adds the item chosen. A negative id ends the
// method, 0 offers a new product, and a positive id is checked for kind and state before a line is
// added.
void frmIngresos::buscarEnLista(const QString& tecla)
{
    // The list takes the text and the point of sale in one string: "a" at point 3 becomes "a~3".
    QString texto = tecla + QLatin1Char('~') + QString::number(idPVenta());
    QList<int> ids{0, 0};
    lnIdProducto = 0;
    BuscarEnLista(28, lnIdProducto, texto, ids);
    // The list returns the derivative's id in the first extra value, 0 for a plain product, and
    // the item kind in the second.
    lnIdDerivado = ids.value(0);
    if (lnIdProducto < 0) return;
    if (lnIdProducto == 0) {
        ofrecerNuevoProducto(tecla);
        return;
    }
    // The list also offers services, which have no line on a receipt.
    if (ids.value(1) == kTipoServicio) {
        MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Exclamacion, QStringLiteral("Productos"));
        return;
    }
    if (lnIdDerivado != 0) {
        // A derivative with no matching row also reads as 0 here and gets the same message as a
        // disabled one.
        if (ValorSql(QStringLiteral("SELECT Estado FROM Derivados WHERE IdProducto = ? AND IdDerivado = ?"), {lnIdProducto, lnIdDerivado}).toInt() == 0) {
            MostrarMensaje(kDeshabilitado, Estilo::Informacion, QStringLiteral("Productos"));
            return;
        }
        Derivado(lnIdDerivado);
    } else {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Estado, IdTipo FROM Productos WHERE IdProducto = ?"), {lnIdProducto});
        if (!q.next()) {
            MostrarMensaje(QStringLiteral("Producto no registrado"), Estilo::Exclamacion, QStringLiteral("Productos"));
            return;
        }
        if (q.value(0).toInt() == 0) {
            MostrarMensaje(kDeshabilitado, Estilo::Informacion, QStringLiteral("Productos"));
            return;
        }
        if (q.value(1).toInt() == codigos::TiposProducto::Combo) ExpandirCombo(false, 0, 0);
        else Producto(lnIdProducto);
    }
    mshMovPVenta->setFocus();
    mshMovPVenta->setCurrentIndex(m()->index(inFila, colIng::Cantidad));
}

// --- Grid ----------------------------------------------------------------------------------------

void frmIngresos::mostrarDescripcion(const QString& texto)
{
    txtDescripcion->setText(texto);
    txtDescripcion->move(mshMovPVenta->geometry().topLeft() + mshMovPVenta->visualRect(mshMovPVenta->currentIndex()).bottomLeft());
    txtDescripcion->show();
    txtDescripcion->raise();
    // Taking the focus is what later closes the box: eventFilter hides it on FocusOut, and on
    // Enter or Esc.
    txtDescripcion->setFocus();
}

// Returns true for a key it has dealt with. F2, Delete and Insert are consumed in any column, even
// where they do nothing. Other keys try the editor of the current column, and what is left over
// goes to the product field.
bool frmIngresos::teclaGrid(QKeyEvent* e)
{
    const QModelIndex i = mshMovPVenta->currentIndex();
    if (!i.isValid()) return false;
    const int f = i.row();
    const int c = i.column();
    inFila = f;
    const QString celda = m()->celda(f, c);
    const bool conNombre = m()->usada(f);
    const QString t = e->text();
    const bool digito = t.size() == 1 && t[0].isDigit();

    switch (e->key()) {
    case Qt::Key_F2:
        if (c == colIng::Cantidad && !celda.isEmpty()) {
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = ? AND "
                                                     "IdProducto = ? AND IdLote = ?"),
                                      {idPVenta(), int(m()->numero(f, colIng::IdProducto)), int(m()->numero(f, colIng::IdLote))});
            QString texto;
            if (q.next()) {
                // Stock is kept in base units and shown in the line's unit: 25 in stock with a
                // UBase of 10 gives 2.5 before Truncar. A UBase of 0 shows 0 and avoids the
                // division.
                const double unidades = m()->numero(f, colIng::UBase);
                texto = QStringLiteral("Existencia: ") + QString::number(Truncar(unidades > 0 ? q.value(0).toDouble() / unidades : 0)) +
                        QStringLiteral("  Ubicación: ") + q.value(1).toString();
            }
            mostrarDescripcion(texto);
        } else if (c == colIng::Producto && !celda.isEmpty()) {
            mostrarDescripcion(m()->celda(f, colIng::Descripcion));
        } else if (c == colIng::Lote && conNombre) {
            // The location has no visible editor of its own: it is edited on top of the Lote cell
            // but belongs to the Ubicacion column. The heading changes for that time, and
            // escribirEdicion puts it back.
            ponerEncabezado(true);
            mshMovPVenta->editarCelda(f, c, m()->celda(f, colIng::Ubicacion), Ubicacion, colIng::Ubicacion);
        }
        return true;
    case Qt::Key_Delete:
        if (c == colIng::Producto && !celda.isEmpty()) {
            // The last row is emptied, not removed, so the grid keeps a row to work with.
            if (m()->rowCount() == 1) m()->vaciarFila(f);
            else m()->quitarFila(f);
            CalcularTotal();
        } else if (c == colIng::Producto && !blCompraCargada && m()->rowCount() > 1) {
            m()->quitarFila(f);
        } else if (c == colIng::Lote) {
            m()->ponerCelda(f, colIng::Lote, {});
            m()->ponerCelda(f, colIng::FechaV, {});
            // A line without a lot carries lot id 1, not a blank, and loses its expiry date
            // together with the lot's name.
            m()->ponerCelda(f, colIng::IdLote, QStringLiteral("1"));
        } else if (c == colIng::FechaV) {
            m()->ponerCelda(f, colIng::FechaV, {});
        }
        return true;
    case Qt::Key_Insert:
        if (c == colIng::Producto && !celda.isEmpty() && !blCompraCargada) m()->insertarFila(f);
        return true;
    default:
        break;
    }

    const bool enter = esEnter(e);
    if (c == colIng::Cantidad && !celda.isEmpty() && (enter || (digito && t != QStringLiteral("0")))) {
        // The editor exists only after this call, so the validator is attached next, with the
        // editor as its parent to be deleted with it. With blUnidades 12.345 can be typed but
        // 12.3456 cannot; without it the point is refused.
        mshMovPVenta->editarCelda(f, c, enter ? celda : t, Cantidad, -1, EditorColumna::Numero);
        // Fractions of a unit only where the business sells by the unit's fraction.
        if (auto* editor = qobject_cast<QLineEdit*>(mshMovPVenta->editorAbierto()))
            editor->setValidator(new QRegularExpressionValidator(
                QRegularExpression(blUnidades ? QStringLiteral("\\d{0,7}(\\.\\d{0,3})?") : QStringLiteral("\\d{0,7}")), editor));
        return true;
    }
    if (c == colIng::Precio && !celda.isEmpty() && (enter || digito)) {
        mshMovPVenta->editarCelda(f, c, enter ? celda : t, PrecioP, -1, EditorColumna::Numero);
        return true;
    }
    // Escape can carry a text of its own, so it is excluded by key; otherwise it would open the
    // note's editor.
    if (c == colIng::Nota && e->key() != Qt::Key_Escape && (enter || !t.isEmpty())) {
        mshMovPVenta->editarCelda(f, c, enter ? celda : t, Nota);
        return true;
    }
    if (c == colIng::ValorU && !celda.isEmpty() && (enter || digito)) {
        mshMovPVenta->editarCelda(f, c, enter ? celda : t, Costo, -1, EditorColumna::Numero);
        return true;
    }
    if (c == colIng::Producto && !celda.isEmpty() && enter && !blCompraCargada) {
        ListarDerivados(int(m()->numero(f, colIng::IdProducto)));
        mshDerivados->move(mshMovPVenta->geometry().topLeft() + mshMovPVenta->visualRect(i).bottomLeft());
        mshDerivados->show();
        mshDerivados->raise();
        mshDerivados->setFocus();
        return true;
    }
    if (c == colIng::Lote && conNombre && e->key() != Qt::Key_Escape && (enter || !t.isEmpty())) {
        abrirLotes(f, enter ? celda : t);
        return true;
    }
    if (c == colIng::FechaV && conNombre && (enter || !t.isEmpty())) {
        // A typed character only opens this editor and is not put into it. An empty cell starts
        // from today's date.
        mshMovPVenta->editarCelda(f, c, celda.isEmpty() ? TextoFecha(QDate::currentDate()) : celda, FechaV, -1, EditorColumna::Fecha);
        return true;
    }
    // Text that no column took starts a product search, so the user can keep typing from the grid.
    // A digit on an empty Cantidad cell ends up here as well.
    if (!blCompraCargada && !t.isEmpty() && !enter && e->key() != Qt::Key_Escape && t != QStringLiteral("+")) {
        txtProducto->setFocus();
        if (lblProd->text() == QStringLiteral("Código")) {
            txtProducto->setText(t);
        } else {
            // teclaProducto accepts or ignores the event it is given, so it gets a copy and the
            // grid's own event is left untouched.
            QKeyEvent copia(QEvent::KeyPress, e->key(), e->modifiers(), t);
            teclaProducto(&copia);
        }
        return true;
    }
    return false;
}

// Stores the text of a closed cell editor and leads the user to the next field. The kind of edit
// decides, not the column; col matters only for kinds not listed here.
void frmIngresos::escribirEdicion(int fila, int col, const QString& texto, int clase)
{
    // Set first, because the calls to CalcularLinea below pass no row.
    inFila = fila;
    switch (clase) {
    case Cantidad: {
        const double q = Val(texto);
        // Without blUnidades the least quantity is 1, so "0.5" is refused; with it 0 and fractions
        // pass. A refused text leaves the old quantity and moves no focus.
        if (texto.trimmed().isEmpty() || q < (blUnidades ? 0 : 1)) return;
        // On a loaded purchase no more can be received than is pending: with 10 pending, 10 passes
        // and 11 is dropped.
        if (blCompraCargada && q > m()->numero(fila, colIng::Pendiente)) return;
        PonerCantidad(*m(), fila, FormatoNumero(q, blUnidades ? QStringLiteral("######0.000") : QStringLiteral("######0")));
        CalcularTotal();
        // The path along a line is Cantidad, ValorU, Precio, Nota and back to the product field.
        // The preferences cut it short for users who do not enter costs or prices on receipts.
        if (blPrecioIngreso || blPrecioComoCosto) mshMovPVenta->moverTrasCerrar(fila, colIng::ValorU);
        else txtProducto->setFocus();
        break;
    }
    case Costo:
        m()->ponerCelda(fila, colIng::ValorU, Dinero::desdeDouble(Val(texto)).aTexto(2));
        CalcularLinea();
        if (blPrecioIngreso) mshMovPVenta->moverTrasCerrar(fila, colIng::Precio);
        else txtProducto->setFocus();
        break;
    case PrecioP:
        m()->ponerCelda(fila, colIng::Precio, Dinero::desdeDouble(Val(texto)).aTexto(2));
        CalcularLinea();
        mshMovPVenta->moverTrasCerrar(fila, colIng::Nota);
        break;
    case Nota:
        m()->ponerCelda(fila, colIng::Nota, texto);
        txtProducto->setFocus();
        break;
    case FechaV:
        m()->ponerCelda(fila, colIng::FechaV, texto.trimmed());
        break;
    case Ubicacion:
        m()->ponerCelda(fila, colIng::Ubicacion, texto);
        ponerEncabezado();
        break;
    default:
        m()->ponerCelda(fila, col, texto);
        break;
    }
}

} // namespace zelbo::stock
