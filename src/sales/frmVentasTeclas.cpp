// The sale grid's commands by key: stock and description pop-ups, price list, costs, last
// prices, back to the list price, inserting and removing lines, replacing a collection's item
// and the suggested purchase order.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Imagenes.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "sales/OrdenSugerida.h"
#include "sales/frmLista2.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <cmath>

namespace zelbo {

using namespace ventas;

namespace {

// Turns a key pressed on the sale grid into a change of the current line or a pop-up beside it.
// mshVenta_KeyDown() picks the command from key, modifiers and column. Rows count from 1, so row r
// is venta_.lineas[r - 1] and filas() is one more than the number of lines. Commands that open a
// list leave their row in venta_.inFila, where dgrPrecios_Enter() later finds the line to reprice.
// Pop-ups are placed by ponerEmergente() with blTeclasActivas off, and repricing or removing an
// item ends in CalcularTotales().
bool vacia(const QString& t)
{
    return t.isEmpty();
}

} // namespace

// Returns true when the key was taken, even if the command then found nothing to do, and false
// when the caller may still use it. The branches are tried in order, and several share a key and
// differ only by column or modifier.
bool frmVentas::mshVenta_KeyDown(int tecla, Qt::KeyboardModifiers mods)
{
    if (!blCamposHabilitados) return false;
    if (!((enCaptura() || blModoEliminar) && !pblREIMPRESION)) return false;
    leerCampos();
    const int r = venta_.filaCursor;
    const int col = venta_.colCursor;
    if (r < 1 || r >= venta_.filas()) return false;
    // Keys of the numeric pad carry this modifier; left in, they would fail the comparisons with
    // Qt::NoModifier below.
    mods &= ~Qt::KeypadModifier;
    const bool llena = !venta_.texto(r, col).isEmpty();
    const bool item = venta_.valor(r, Col::IdProSer) != 0;
    const double tipo = venta_.valor(r, Col::IdTipo);
    // With pblNoEditarProd set, Delete on the description leaves item lines alone unless they are
    // of type 2.
    const bool bloqueada = pblNoEditarProd && tipo != 2;
    const bool menos = tecla == Qt::Key_Minus;

    if (tecla == Qt::Key_F2 && col == Col::Cant && llena && item && !blModoEliminar) {
        consultarExistencia(r);
        return true;
    }
    // Delete on the description has three outcomes: an item line is removed or its collection
    // choice replaced, a text line of type 0 is dropped, and otherwise the bare row is erased.
    if (tecla == Qt::Key_Delete && col == Col::Descripcion) {
        if (llena && item && !bloqueada) {
            const LineaVenta& l = venta_.linea(r);
            // A chosen item of a combo's collection is replaced, never removed on its own.
            if (!l.grupoCombo.vacia() && !l.coleccion.vacia()) return reemplazarColeccion(r), true;
            quitarLinea(r);
        } else if (llena && tipo == 0) {
            quitarTexto(r);
        } else if (!bloqueada && venta_.filas() >= 3) {
            // filas() of 3 means two lines, so one row is left after the erase and the grid never
            // runs out of rows.
            venta_.lineas.erase(venta_.lineas.begin() + (r - 1));
            modelo_->refrescar();
        }
        return true;
    }
    if (tecla == Qt::Key_Insert && col == Col::Descripcion && llena) {
        venta_.agregarFila(r);
        venta_.inFila = venta_.filas() - 1;
        modelo_->refrescar();
        return true;
    }
    if (tecla == Qt::Key_Delete && col == Col::Precio && llena && item) {
        precioDeLista(r);
        return true;
    }
    // No check for a collection is needed here: reemplazarColeccion() returns without touching a
    // line that has none.
    if (menos && col == Col::Descripcion && llena) {
        reemplazarColeccion(r);
        return true;
    }
    if (tecla == Qt::Key_F2 && mods == Qt::NoModifier && col == Col::Descripcion && llena && item && !blModoEliminar) {
        mostrarTexto(venta_.linea(r).descripcionLarga);
        return true;
    }
    if (tecla == Qt::Key_Plus && !venta_.texto(r, Col::Cant).isEmpty()) {
        // The notes editor and what it writes to the kitchen order are the terminal's.
        venta_.inFila = r;
        venta_.terminal()->EditarNotas(r);
        return true;
    }
    // Plain F2 opens the price list, Ctrl the cost and Alt the cost in code. Other combinations
    // are swallowed without effect.
    if (tecla == Qt::Key_F2 && col == Col::Precio && llena && item) {
        if (mods == Qt::NoModifier) listaDePrecios(r);
        else if (mods == Qt::ControlModifier) mostrarCosto(false, r);
        else if (mods == Qt::AltModifier) mostrarCosto(true, r);
        return true;
    }
    // Plain F2 on the description was answered above, so this needs a modifier. Clients 0 and -1
    // stand for no client, who has no earlier prices to list.
    if (tecla == Qt::Key_F2 && mods != Qt::NoModifier && col == Col::Descripcion && llena && item) {
        const int cliente = venta_.lnIdClienteVenta;
        if (cliente == 0 || cliente == -1) return true;
        venta_.inFila = r;
        UltimosPrecios(int(tipo), int(venta_.valor(r, Col::IdProSer)), int(venta_.valor(r, Col::IdDerivado)));
        blEditandoCelda = true;
        blTeclasActivas = false;
        ponerEmergente(dgrVentas, r);
        return true;
    }
    if (tecla == Qt::Key_F12 && !venta_.texto(r, Col::Descripcion).isEmpty()) {
        venta_.terminal()->AdjuntarDocumentos(r);
        return true;
    }
    if (tecla == Qt::Key_A && mods == Qt::ControlModifier) {
        OrdenCompraSugerida();
        return true;
    }
    return false;
}

void frmVentas::consultarExistencia(int r)
{
    if (venta_.valor(r, Col::IdTipo) == 2) return;
    blTeclasActivas = false;
    // An aggregate without GROUP BY returns one row even when nothing matches, so missing stock
    // arrives as a NULL sum, tested below, and not as an empty result. MIN gives the earliest
    // expiry among the stock that is not zero.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT SUM(Existencia), MIN(FechaV) FROM VWExistenciaPVenta WHERE Existencia <> 0 "
                                             "AND IdPVenta = ? AND IdProducto = ?"),
                              {venta_.idPVenta, int(venta_.valor(r, Col::IdProSer))});
    QString texto = QStringLiteral("Existencia: 0");
    if (q.next()) {
        // A line without its base units counts the stock as it is, rather than dividing by 0.
        const double base = venta_.valor(r, Col::UBase) != 0 ? venta_.valor(r, Col::UBase) : 1;
        // Stock is kept in base units and shown in the line's own unit, whole ones only: 30 in
        // stock with a UBase of 12 shows 2.
        const QString existencia = q.value(0).isNull() ? QString() : TextoNumero(double(Truncar(q.value(0).toDouble() / base)));
        if (blLotes) {
            QString vence;
            if (!q.value(1).isNull()) vence += QStringLiteral(", ") + FormatoFecha(LeerFecha(q.value(1)), QStringLiteral("dd/MMM/yyyy"));
            QString unidades = existencia;
            // In a sale not loaded from storage the line's own quantity is taken off first: 5 in
            // stock with 2 on the line shows 3. A loaded sale shows the stock unchanged.
            if (!existencia.isEmpty() && !blVentaCargada) unidades = TextoNumero(Val(existencia) - venta_.valor(r, Col::Cant));
            const QString ubicacion = mdlPrincipal::ObtenerDato(QStringLiteral("VWExistenciaPVenta"), QStringLiteral("Ubicacion"),
                                                                QStringLiteral("IdPVenta = ? AND IdProducto = ?"),
                                                                {venta_.idPVenta, int(venta_.valor(r, Col::IdProSer))});
            texto = QStringLiteral("Existencia: ") + unidades + QStringLiteral("\r\nUbicación: ") + ubicacion
                + QStringLiteral("\r\nFecha de V.: ") + vence;
        } else {
            texto = blVentaCargada ? QString() : QStringLiteral("Existencia: ") + existencia + QStringLiteral("\r\n");
        }
    }
    mostrarTexto(texto);
}

void frmVentas::mostrarTexto(const QString& texto)
{
    blTeclasActivas = false;
    txtDescripcion->setPlainText(texto);
    ponerEmergente(txtDescripcion, venta_.filaCursor, venta_.colCursor);
}

// Places a pop-up over a cell, or at the grid's right edge when col is negative, then shows it and
// gives it the focus. fila counts from 1 while the model counts from 0. The cell's corner is in
// viewport coordinates and has to be mapped to this window before the move.
void frmVentas::ponerEmergente(QWidget* w, int fila, int col)
{
    const QRect celda = mshVenta->visualRect(modelo_->index(fila - 1, col < 0 ? 0 : col));
    QPoint p = mshVenta->viewport()->mapTo(this, celda.topLeft());
    if (col < 0) {
        // Lists sit at the grid's right edge, and move up when they would pass its bottom.
        const QPoint g = mshVenta->mapTo(this, QPoint(0, 0));
        p.setX(g.x() + mshVenta->width() - w->width());
        // The list rises by half its height. With the grid's top at 100, its height 400 and a list
        // of 200, the limit is 300, so a row at 350 puts the list at 250.
        if (p.y() > g.y() + mshVenta->height() - w->height()) p.setY(p.y() - w->height() / 2);
    }
    w->move(p);
    w->show();
    w->raise();
    w->setFocus();
}

void frmVentas::listaDePrecios(int r)
{
    venta_.inFila = r;
    const LineaVenta& l = venta_.linea(r);
    // A line sold by amount, with porMonto at "1", asks for the prices of the product itself and
    // not of its derivative.
    const int derivado = l.porMonto == QLatin1String("1") ? 0 : int(l.valor(Col::IdDerivado));
    if (!CargarPrecios(int(l.valor(Col::IdTipo)), int(l.valor(Col::IdProSer)), derivado)) return;
    blEditandoCelda = true;
    blTeclasActivas = false;
    ponerEmergente(dgrPrecios, r);
}

// Applies the chosen price to the row listaDePrecios() left in inFila. The price is fetched again
// by its IdPrecio instead of being read from the list's text, and the amount and totals are worked
// out from it.
void frmVentas::dgrPrecios_Enter()
{
    if (blNoPreciosLista) return;
    dgrPrecios->hide();
    const int r = venta_.inFila;
    const int fila = dgrPrecios->currentRow();
    // Cells are found by column title, so the order of the columns doesn't matter. A missing
    // column or cell gives an empty text.
    auto celda = [&](const QString& titulo) {
        for (int c = 0; c < dgrPrecios->columnCount(); ++c)
            if (dgrPrecios->horizontalHeaderItem(c)->text() == titulo)
                return dgrPrecios->item(fila, c) ? dgrPrecios->item(fila, c)->text() : QString();
        return QString();
    };
    // Either the list has no current row or the line is gone from the sale, so there is nothing to
    // price.
    if (fila < 0 || r < 1 || r >= venta_.filas()) return cerrarEmergente();
    const QString cMin = celda(QStringLiteral("Min."));
    LineaVenta& l = venta_.linea(r);
    // A minimum of 0 means none. With a minimum of 12, a line of 6 is refused and keeps its price,
    // while a line of 12 passes.
    if (Val(cMin) != 0 && Val(cMin) > l.valor(Col::Cant)) {
        MostrarMensaje(QStringLiteral("El precio no aplica\ra cantidades menores a ") + cMin, Estilo::Exclamacion,
                       QStringLiteral("Precios"));
        return cerrarEmergente();
    }
    const int idPrecio = int(Val(celda(QStringLiteral("IdPrecio"))));
    int derivado = int(l.valor(Col::IdDerivado));
    int cero = 0;
    const Dinero precio = precio_.ObtenerPrecio(int(l.valor(Col::IdProSer)), derivado, int(l.valor(Col::IdTipo)), idPrecio, cero);
    LineaVenta& m = venta_.linea(r);
    m.precio.poner(EnFormato(precio, stFormatoPrecio), stFormatoPrecio);
    m.cMin.poner(Val(cMin));
    // The amount comes from the price as just stored in the line, after formatting, so that both
    // agree: 2.50 by 4 gives 10.00.
    m.monto.poner(EnFormato(m.precio.monto() * m.valor(Col::Cant), QStringLiteral("0.00")), QStringLiteral("0.00"));
    m.precioLista.poner(EnFormato(precio_.PrecioDeLista(venta_.lnIdPrecioSel), QStringLiteral("0.00")), QStringLiteral("0.00"));
    m.idPrecio.poner(blDetalleConPrecio ? idPrecio : 0);
    // Marks the price as picked by hand; precioDeLista() sets it back to "0".
    m.precioElegido = QStringLiteral("1");
    CalcularTotales();
    cerrarEmergente();
}

void frmVentas::mostrarCosto(bool codigo, int r)
{
    // Only the plain cost asks for authorization. The coded one is shown to whoever presses the
    // key.
    if (!codigo && !AutorizarAcceso(1)) return;
    QLineEdit* caja = codigo ? txtCostoCod : txtCostoU;
    const QString costo = venta_.texto(r, Col::Costo);
    caja->setText(codigo ? mdlPrincipal::CostoEnCodigo(costo) : costo);
    ponerEmergente(caja, r, Col::Precio);
    blTeclasActivas = false;
}

void frmVentas::precioDeLista(int r)
{
    venta_.inFila = r;
    LineaVenta& l = venta_.linea(r);
    // Read before the line is repriced, because the discount correction further down needs the
    // price being replaced.
    const Dinero anterior = l.precio.monto();
    int derivado = int(l.valor(Col::IdDerivado));
    int cero = 0;
    const Dinero precio = precio_.ObtenerPrecio(int(l.valor(Col::IdProSer)), derivado, int(l.valor(Col::IdTipo)), 0, cero);
    LineaVenta& m = venta_.linea(r);
    m.precio.poner(EnFormato(precio, stFormatoPrecio), stFormatoPrecio);
    m.cMin.poner(precio_.rsPrecios.cMin);
    m.monto.poner(EnFormato(m.precio.monto() * m.valor(Col::Cant), QStringLiteral("0.00")), QStringLiteral("0.00"));
    const QString guardado = m.precioSinDescuento;
    // Empty, "0" and "-1" all mean that no price from before the discount was saved.
    const bool conGuardado = !guardado.isEmpty() && guardado != QLatin1String("0") && guardado != QLatin1String("-1");
    if (blDescDistribuido && conGuardado) {
        // Takes this line's share back out of the sale's distributed discount. With 10.00 saved,
        // 9.00 charged and a quantity of 3, the discount falls by 3.00. A line without a saved
        // price had no share to give back.
        venta_.cyDescuento -= (Dinero::desdeDouble(Val(guardado)) - anterior) * m.valor(Col::Cant);
        m.precioSinDescuento = QStringLiteral("0");
        m.descuento.poner(Dinero(), QString());
    } else if (!blDescDistribuido) {
        m.precioSinDescuento = QStringLiteral("0");
        m.descuento.poner(Dinero(), QString());
    }
    const Dinero costo = m.costo.monto();
    // Red marks a price that is not more than 5% above cost: for a cost of 100, 105 is red and
    // 105.01 is not.
    m.roja = !(m.precio.monto() > costo * 0.05 + costo);
    m.precioElegido = QStringLiteral("0");
    CalcularTotales();
}

// A removed line takes with it what hangs on it: a combo head its components, the kitchen
// order its quantity, the receipt a cancellation line and a collection its share of the total.
void frmVentas::quitarLinea(int r)
{
    venta_.inFila = r;
    // A copy, since the row is cleared or erased below while its combo group and collection are
    // still needed.
    const LineaVenta l = venta_.linea(r);
    const qint64 coleccion = l.grupoCombo.vacia() && !l.coleccion.vacia() ? qint64(l.valor(Col::Coleccion)) : 0;
    venta_.CalcularLinea();
    // A reference into the row itself, so the kitchen and receipt steps that use it must come
    // before quitarFila().
    const LineaVenta& calculada = venta_.linea(r);
    // Lines of type 2 are not taken from the order. The id returned replaces the sale's, so the
    // next removal works on the order as this one left it.
    auto quitarDeCocina = [this](const LineaVenta& x, int grupo) {
        if (x.valor(Col::IdTipo) == 2 || !blOrdenEnEspera) return;
        venta_.lnIdOrdenCocina = venta_.terminal()->QuitarDeOrden(venta_.lnIdOrdenCocina, int(x.valor(Col::IdProSer)),
                                                                  int(x.valor(Col::IdDerivado)), x.valor(Col::Cant), grupo);
    };
    quitarDeCocina(calculada, int(std::abs(calculada.valor(Col::GrupoCombo))));
    // Here lines go to the receipt as they are entered, so a removed one is cancelled on paper
    // with a negative line: 3 at 2.50 prints -3 and -7.50. A quantity up to 1, or a line sold by
    // amount, uses the stored amount instead.
    if (blEquipoAutorizado && inCaja != 0 && !blCajaVentas && blImpresionInmediata) {
        const double cant = calculada.valor(Col::Cant);
        const Dinero monto = cant > 1 && Val(calculada.porMonto) != 1 ? -(calculada.precio.monto() * cant) : -calculada.monto.monto();
        venta_.terminal()->ImprimirTexto(AlinearTexto(TextoNumero(-cant), 1, venta_.inAnchoCant)
                                         + AlinearTexto(calculada.descripcion.trimmed(), 1, venta_.inAnchoDesc)
                                         + AlinearTexto(FormatoNumero(monto, QStringLiteral("0.00")), 3, venta_.inAnchoMonto)
                                         + QStringLiteral("\r\n"));
    }
    const int grupo = l.grupoCombo.vacia() ? 0 : int(l.grupoCombo.numero());
    // The grid keeps at least one row: with a single line left, the row is blanked and not erased.
    auto quitarFila = [this](int fila) {
        if (venta_.filas() < 3) {
            // The last line leaves an empty sale: no discount stays behind without lines.
            venta_.linea(fila) = LineaVenta();
            venta_.cyDescuento = Dinero();
            venta_.salaBloqueada = false;
        } else {
            venta_.lineas.erase(venta_.lineas.begin() + (fila - 1));
        }
    };
    quitarFila(r);
    // A combo's head carries its group negated and the components carry it positive, so removing
    // head -4 removes the lines of group 4.
    if (grupo < 0) {
        // From the bottom up, so an erased row doesn't shift those still to be checked.
        for (int f = venta_.filas() - 1; f >= 1; --f) {
            const LineaVenta& c = venta_.linea(f);
            if (c.grupoCombo.vacia() || int(c.grupoCombo.numero()) != -grupo) continue;
            quitarDeCocina(c, int(c.grupoCombo.numero()));
            quitarFila(f);
        }
        // Several rows may have gone, so the remembered one no longer holds; 0 is no valid row.
        venta_.inFila = 0;
    }
    const auto* documento = findChild<QComboBox*>(QStringLiteral("dcbDocRg"));
    if (((documento && documento->currentText() == QLatin1String("Orden")) || venta_.inTipoD == 12) && blVentaCargada)
        venta_.cyDescuento = Dinero();
    // Comes after the row has gone, so it isn't counted, and before the totals, which depend on
    // the new count.
    if (coleccion != 0) recontarColeccion(coleccion);
    CalcularTotales();
}

void frmVentas::quitarTexto(int r)
{
    if (venta_.filas() < 3) {
        venta_.linea(r) = LineaVenta();
        mostrar();
        return;
    }
    venta_.lineas.erase(venta_.lineas.begin() + (r - 1));
    // The discount goes, so the total must rise again with it.
    venta_.cyDescuento = Dinero();
    CalcularTotales();
}

// Swaps a line chosen from a collection for another choice. A quantity of 1 uses the search list
// and gives one new line; other quantities open a dialog that can split them among several items.
// Nothing is removed until a choice is made, so cancelling keeps the old line.
void frmVentas::reemplazarColeccion(int r)
{
    const LineaVenta l = venta_.linea(r);
    if (l.coleccion.vacia()) return;
    const int coleccion = int(l.valor(Col::Coleccion));
    venta_.lnIdColeccion = coleccion;
    if (coleccion <= 0) return;
    auto dato = [coleccion](const char* campo, int id, int derivado) {
        return mdlPrincipal::ObtenerDato(QStringLiteral("DetalleCombo"), QString::fromLatin1(campo),
                                         QStringLiteral("IdProducto = ? AND IdProSer = ? AND IdDerivado = ? AND IdTipo <> 2"),
                                         {coleccion, id, derivado});
    };
    // Blanks the row but keeps its place, so the replacement lands where the old line was. The
    // kitchen order gives up the old quantity first, using the copy in l.
    auto quitarViejo = [&] {
        if (blOrdenEnEspera)
            venta_.lnIdOrdenCocina = venta_.terminal()->QuitarDeOrden(venta_.lnIdOrdenCocina, int(l.valor(Col::IdProSer)),
                                                                      int(l.valor(Col::IdDerivado)), l.valor(Col::Cant),
                                                                      int(l.valor(Col::GrupoCombo)));
        // Columns 30 and 31 stay with the row.
        LineaVenta& x = venta_.linea(r);
        const QString elegido = x.precioElegido, codigo = x.costoCodigo;
        x = LineaVenta();
        x.precioElegido = elegido;
        x.costoCodigo = codigo;
    };
    // The new lines added their quantities to the collection's total while the old line's
    // stayed in it: the total is counted again from the lines, and they are priced by it.
    auto recontar = [&] {
        recontarColeccion(coleccion);
        CalcularTotales();
    };
    auto agregar = [&](int id, int derivado, double cantidad) {
        // The emptied current cell takes the new line.
        mshVenta->setCurrentIndex(modelo_->index(r - 1, Col::Cant));
        modelo_->refrescar();
        if (derivado != 0) Derivado(id, derivado, cantidad, venta_.lnPrecioCombo, Dinero(), QString());
        else Producto(id, cantidad, venta_.lnPrecioCombo, 0, false, Dinero(), QString());
    };
    if (l.valor(Col::Cant) == 1) {
        int id = lnIdProductoSel;
        QString texto = QStringLiteral(" ~") + QString::number(coleccion);
        QList<int> extra{0};
        BuscarEnLista(35, id, texto, extra);
        lnIdProductoSel = id;
        lnIdDerivadoSel = extra.value(0);
        if (id < 1) return;
        venta_.lnPrecioCombo = int(Val(dato("Precio", id, lnIdDerivadoSel)));
        const double cantidad = Val(dato("Cantidad", id, lnIdDerivadoSel));
        // Price and quantity were looked up beforehand, and the row must be empty by the time
        // agregar() points the grid at it.
        quitarViejo();
        agregar(id, lnIdDerivadoSel, cantidad);
        recontar();
        return;
    }
    frmLista2 dialogo(coleccion, qint16(RedondeoBancario(l.valor(Col::Cant))), this);
    dialogo.llnId = coleccion;
    dialogo.linCant = qint16(RedondeoBancario(l.valor(Col::Cant)));
    MostrarModal(dialogo);
    if (dialogo.Cancelo) return;
    quitarViejo();
    QStandardItemModel* m = dialogo.rsColeccion;
    for (int f = 0; f < m->rowCount(); ++f) {
        const QString partes = m->item(f, 2) ? m->item(f, 2)->text() : QString();
        // Items given no quantity in the dialog, left blank or at 0, are not part of the choice.
        if (vacia(partes) || Val(partes) == 0) continue;
        lnIdProductoSel = int(Val(m->item(f, 0)->text()));
        lnIdDerivadoSel = int(Val(m->item(f, 1)->text()));
        venta_.lnPrecioCombo = int(Val(dato("Precio", lnIdProductoSel, lnIdDerivadoSel)));
        const double cantidad = Val(dato("Cantidad", lnIdProductoSel, lnIdDerivadoSel));
        // The first item fills the row just emptied. For later ones that row is taken, so another
        // is added for them.
        if (!venta_.texto(r, Col::Cant).isEmpty()) venta_.agregarFila(r);
        // The parts chosen multiply the quantity set in the collection: 3 parts of an item set at
        // 2 enter as 6.
        agregar(lnIdProductoSel, lnIdDerivadoSel, Val(partes) * cantidad);
    }
    recontar();
}

// Adds the current line to the suggested purchase order without changing the sale. Only lines of
// type 1 with a description qualify. Yes records state 1, No records state 0, and Cancel records
// nothing.
void frmVentas::OrdenCompraSugerida()
{
    const int r = venta_.filaCursor;
    if (r < 1 || r >= venta_.filas()) return;
    const int cliente = venta_.lnIdClienteVenta;
    // A sale without a client (none chosen yet) records the line for client -1.
    const bool sinCliente = cliente == 0 || cliente == -1;
    if (sinCliente
        && MostrarMensaje(QStringLiteral("No ha seleccionado un cliente, \r¿Desea continuar?"), Estilo::Pregunta + Estilo::SiNo)
               == Respuesta::No)
        return;
    const LineaVenta& l = venta_.linea(r);
    if (l.valor(Col::IdTipo) != 1 || l.descripcion.isEmpty()) return;
    const int respuesta = MostrarMensaje(QStringLiteral("¿Orden confirmada por el cliente?"), Estilo::Pregunta + Estilo::SiNoCancelar);
    if (respuesta == Respuesta::Cancelar) return;
    LineaSugerida s;
    s.idProducto = int(l.valor(Col::IdProSer));
    s.idDerivado = int(l.valor(Col::IdDerivado));
    s.cantidad = l.valor(Col::Cant);
    // The price recorded is the line's cost, not what the client pays.
    s.precio = l.costo.monto();
    s.idCliente = sinCliente ? -1 : cliente;
    s.estado = respuesta == Respuesta::Si ? 1 : 0;
    try {
        AgregarAOrdenSugerida(s, QDate::currentDate(), sgIdUsuario);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(posteo::TextoError(e), Estilo::Critico, QStringLiteral("Ventas"));
        return;
    }
    MostrarMensaje(QStringLiteral("Se ha agregado el producto \ra la Orden de Compra sugerida."), Estilo::Informacion);
}

void frmVentas::UltimosPrecios(int IdTipo, int IdProSer, int IdDerivado)
{
    const auto filas = UltimosPreciosCliente(IdTipo, IdProSer, IdDerivado, venta_.lnIdClienteVenta);
    const QStringList titulos{QStringLiteral("IdProducto"), QStringLiteral("IdDerivado"), QStringLiteral("Fecha"),
                              QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Cantidad"),
                              QStringLiteral("Costo"), QStringLiteral("Precio"), QStringLiteral("Descuento"),
                              QStringLiteral("Vendedor")};
    // clear() drops the headers along with the cells, so the titles are set again on every call.
    dgrVentas->clear();
    dgrVentas->setColumnCount(int(titulos.size()));
    dgrVentas->setHorizontalHeaderLabels(titulos);
    dgrVentas->setRowCount(int(filas.size()));
    for (int f = 0; f < int(filas.size()); ++f)
        for (int c = 0; c < int(titulos.size()); ++c)
            dgrVentas->setItem(f, c, new QTableWidgetItem(filas[size_t(f)].value(c)));
    // The two ids stay in each row, out of sight, for code that needs to know the item.
    dgrVentas->setColumnHidden(0, true);
    dgrVentas->setColumnHidden(1, true);
}

} // namespace zelbo
