// The sales screen's editors over the grid: typing on a line, the quantity and price boxes, the
// price list, the sale discount field and the service line.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "sales/frmDesc.h"
#include "ui/Dialogos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <cmath>

namespace zelbo {

using namespace ventas;

namespace {

// Besides being a display format this text works as a mode mark: aplicarPrecio, DialogoDescuento
// and txtDesc_Validate compare against it to know that a value is a percentage.
const QString kPorcentaje = QStringLiteral("##0.00%");
// Given to stFormatoDesc once a discount has become an amount, which keeps txtDesc_Validate from
// reading that amount as a percentage.
const QString kMonedaDesc = QStringLiteral("Q ###,###,##0.00");

// Joins the currency prefix with the configured price format: with "0.00" the result is "Q
// ###,##0.00".
QString monedaPrecio()
{
    return QStringLiteral("Q ###,##") + stFormatoPrecio;
}

// Strips the thousands commas, the currency letter and the percent sign before reading, so "Q
// 1,250.50" gives 1250.50. A percentage keeps its face value: "10%" gives 10, and the caller
// divides by 100.
Dinero leerMonto(const QString& texto)
{
    QString t = texto;
    t.remove(QLatin1Char(',')).remove(QLatin1Char('Q')).remove(QLatin1Char('%'));
    return Dinero::desdeDouble(Val(t.trimmed()));
}

} // namespace

// lineas_.Servicio does the work on the sale. If it refuses, the screen is not refreshed;
// otherwise the text it left in aviso is handed to mostrar.
void frmVentas::Servicio(int lnIdS, double inCant, int IdPrecio, const QString& Notas)
{
    leerCampos();
    QString aviso;
    if (!lineas_.Servicio(lnIdS, inCant, IdPrecio, Notas, &aviso)) return;
    mostrar(aviso);
}

// Decides what a key does from the column under the cursor. Enter arrives as tecla 13 and a typed
// character as tecla 0 with its text in c. A true result means the key was dealt with, even if it
// was just swallowed. Quantity, description and price are tried in turn, and what remains starts a
// product entry.
bool frmVentas::mshVenta_KeyPress(int tecla, const QString& c, quint64 momento)
{
    if (tecla == 0 && (c.isEmpty() || !c.at(0).isPrint())) return false;
    // With the fields disabled, during a reprint or outside capture the key is swallowed, so it
    // cannot change the sale.
    if (!blCamposHabilitados || pblREIMPRESION || !enCaptura()) return true;
    leerCampos();
    const int r = venta_.filaCursor;
    const int col = venta_.colCursor;
    // The line is noted here because the editors apply their value when they lose focus, by which
    // time the cursor may be on another row.
    venta_.inFila = r;
    const bool item = venta_.valor(r, Col::IdProSer) != 0;
    const bool llena = !venta_.texto(r, col).isEmpty();
    const bool digitoOEnter = tecla == 13 || (!c.isEmpty() && c.at(0).isDigit());
    // pblNoEditarProd blocks quantity and description edits on lines whose IdTipo is not 2. The
    // price column does not consult it.
    const bool editable = !(pblNoEditarProd && venta_.valor(r, Col::IdTipo) != 2);
    const QModelIndex celda = mshVenta->currentIndex();

    if (item && llena && col == Col::Cant && digitoOEnter) {
        const LineaVenta& l = venta_.linea(r);
        // A combo's header holds its group as a negative number and its components hold the same
        // number as positive: header -3, components 3. Components are not edited by hand, since
        // their quantity follows the header's.
        const bool componente = !l.grupoCombo.vacia() && l.grupoCombo.numero() >= 0;
        if (componente || !editable || blModoEliminar) return true;
        // Digits 1 to 9 and Enter open the editor in any case; a leading 0 opens it only with
        // blUnidades on.
        if (!(Val(c) > 0 || blUnidades || tecla == 13)) return true;
        blTeclasActivas = false;
        // txtCantidad_LostFocus applies the text only while this flag is set, so it has to be
        // raised before the editor opens.
        blEditandoCelda = true;
        // Enter edits the present quantity, while a digit replaces it and becomes the first
        // character of the new one.
        txtCantidad->setText(tecla == 13 ? l.texto(Col::Cant) : c);
        abrirEditor(txtCantidad);
        Q_UNUSED(celda);
        return true;
    }
    if (item && llena && col == Col::Descripcion && tecla == 13 && editable) {
        // The list of derivatives is offered for a type 1 product that has none chosen yet. In the
        // other cases Enter on the description moves on to the product entry.
        if (venta_.valor(r, Col::IdDerivado) == 0 && venta_.valor(r, Col::IdTipo) == 1 && blDerivados) {
            if (!CargarDerivados(int(venta_.valor(r, Col::IdProSer)))) {
                MostrarMensaje(QStringLiteral("Producto sin derivados"), Estilo::Exclamacion, QStringLiteral("Derivados"));
                return true;
            }
            blEditandoCelda = true;
            blTeclasActivas = false;
            const QRect rect = mshVenta->visualRect(mshVenta->currentIndex());
            mshDerivados->move(mshVenta->mapTo(this, rect.topLeft()));
            mshDerivados->show();
            mshDerivados->raise();
            mshDerivados->setCurrentCell(0, 1);
            mshDerivados->setFocus();
        } else if (!blImpresionInmediata && modoTerminal()) {
            txtProductoF->setFocus();
        } else {
            alProducto();
        }
        return true;
    }
    if (item && llena && col == Col::Precio && digitoOEnter) {
        if (blPreciosDiscresion) {
            abrirPrecio(true, tecla == 13 ? QString() : c);
            return true;
        }
        LineaVenta& l = venta_.linea(r);
        const Dinero precio = l.precio.monto();
        // With the last argument false a cancelled dialog returns the price itself, and so does a
        // price of zero. Equality therefore means that the line must stay as it is.
        const Dinero d = DialogoDescuento(precio, Dinero(), false, false);
        if (d == precio) return true;
        Dinero nuevo = precio - d;
        if (blNoCentavos) nuevo = mdlPrincipal::RedondearCincoCentavos(nuevo);
        l.precio.poner(EnFormato(nuevo, stFormatoPrecio), stFormatoPrecio);
        // The amount comes from the price already rounded to its format, so it agrees with what
        // the line shows: 3 at 33.33 gives 99.99.
        l.monto.poner(EnFormato(l.precio.monto() * l.valor(Col::Cant), QStringLiteral("0.00")), QStringLiteral("0.00"));
        // Marks the price as chosen by hand. A later change of quantity keeps it unless the line's
        // minimum quantity is above the new one.
        l.precioElegido = QStringLiteral("1");
        CalcularTotales();
        return true;
    }
    if (llena && col == Col::Precio && c == QLatin1String("-") && item) {
        if (blDiscresionDescuento) abrirPrecio(false, QString());
        return true;
    }
    // Other special keys, and plus or minus outside the price column, are swallowed here so that
    // they do not start a product entry.
    if (tecla != 0 || c == QLatin1String("+") || c == QLatin1String("-")) return true;
    if (txtProducto->isVisible()) {
        if (txtProducto->isEnabled()) txtProducto->setFocus();
        if (modoCodigo()) txtProducto->setText(c);
        else txtProducto_KeyPress(0, c, momento);
        // The cursor goes behind the character just passed on, so the next one typed follows it.
        txtProducto->setCursorPosition(1);
    } else if (txtProductoF->isVisible()) {
        txtProductoF->setFocus();
        txtProductoF->setText(c);
        txtProductoF->setCursorPosition(1);
    }
    return true;
}

// Lays the editor exactly over the current cell. visualRect answers in viewport coordinates, so
// the position is mapped from the viewport and not from the table, whose headers would shift it.
void frmVentas::abrirEditor(QLineEdit* editor)
{
    const QRect rect = mshVenta->visualRect(mshVenta->currentIndex());
    editor->setGeometry(QRect(mshVenta->viewport()->mapTo(this, rect.topLeft()), rect.size()));
    editor->show();
    editor->raise();
    editor->setFocus();
    // Moves to the end without selecting, so further digits are added to the first one instead of
    // replacing it.
    editor->end(false);
}

// Applies the typed quantity to the line. It first checks fraction, stock and amount without
// touching the line, then sets the quantity, looks up the price again if needed, and carries the
// difference to the kitchen order, the combo's components and the collection.
void frmVentas::txtCantidad_LostFocus()
{
    if (!blEditandoCelda) {
        blTeclasActivas = true;
        return;
    }
    // The flag is lowered before hiding, because hiding a focused field takes its focus away and
    // can lead back here. The second pass then finds nothing to apply.
    blEditandoCelda = false;
    txtCantidad->hide();
    // Common exit for each path after the editor is hidden. Without it the grid's keys would stay
    // switched off.
    auto fin = [this] {
        blEditandoCelda = false;
        blTeclasActivas = true;
        if (mshVenta->isVisible() && blCamposHabilitados) mshVenta->setFocus();
    };
    const int r = venta_.inFila;
    const double q = Val(txtCantidad->text());
    // An empty, zero or negative quantity, or a row that is no longer in the sale, leaves
    // everything as it was. Lines count from 1.
    if (txtCantidad->text().trimmed().isEmpty() || q <= 0 || r < 1 || r >= venta_.filas()) return fin();
    leerCampos();
    venta_.inFila = r;
    // The fraction test applies to lines whose UBase is 1: 2.5 is refused because its whole part
    // is smaller, and 2 passes.
    if (blUnidades && venta_.valor(r, Col::UBase) == 1 && std::trunc(q) < q) {
        MostrarMensaje(QStringLiteral("Este producto no se puede vender en fracción"), Estilo::Informacion,
                       QStringLiteral("Palvek"));
        return fin();
    }
    // The previous quantity is kept exact: differences sent to the kitchen follow what the
    // line really held (2.5 to 3 sends 0.5, not a whole unit).
    const double p = venta_.valor(r, Col::Cant);
    // This rounded copy follows banker's rounding, so 2.5 is kept as 2 and 3.5 as 4. The
    // differences below use p instead.
    inCantidadAnterior = int(RedondeoBancario(p));
    const int idProSer = int(venta_.valor(r, Col::IdProSer));
    const int idDerivado = int(venta_.valor(r, Col::IdDerivado));
    const int idTipo = int(venta_.valor(r, Col::IdTipo));
    // Stock is not checked for type 2 lines, for quotations (type 12) or when selling without
    // stock is allowed. A derivative is checked in base units: 3 with a UBase of 12 asks for 36.
    if (idTipo != 2 && !blVentaSinExist && venta_.inTipoD != 12) {
        if (idDerivado == 0) lineas_.ValidarExistencia(idProSer, q, idTipo, venta_.valor(r, Col::CantidadCargada));
        else lineas_.ValidarExistenciaDerivado(idProSer, idDerivado, q * venta_.valor(r, Col::UBase));
        if (venta_.blSinStock) {
            MostrarMensaje(QStringLiteral("No hay suficiente existencia."), Estilo::Exclamacion, QString());
            return fin();
        }
    }
    venta_.inFila = r;
    LineaVenta& l = venta_.linea(r);
    // A quantity whose amount money cannot hold leaves the line as it was.
    try {
        (void)(l.precio.monto() * q);
    } catch (const ErrorMonto&) {
        MostrarMensaje(QStringLiteral("Monto no válido"), Estilo::Exclamacion, QStringLiteral("Ventas"));
        return fin();
    }
    l.cantidad.poner(q);
    // The price is looked up again unless it was chosen by hand. A chosen price is also dropped
    // when the quantity falls below the minimum it was given for: with CMin at 12, going down to 6
    // looks for a new price and clears the mark.
    if (Val(l.precioElegido) == 0 || l.valor(Col::CMin) > q) {
        int derivado = idDerivado;
        int cMin = int(RedondeoBancario(q));
        const Dinero precio = precio_.ObtenerPrecio(idProSer, derivado, idTipo, 0, cMin);
        l.precio.poner(EnFormato(precio, stFormatoPrecio), stFormatoPrecio);
        Dinero monto = l.precio.monto() * q;
        if (blNoCentavos && blUnidades) monto = mdlPrincipal::RedondearCincoCentavos(monto);
        l.monto.poner(EnFormato(monto, stFormatoPrecio), stFormatoPrecio);
        l.cMin.poner(precio_.rsPrecios.cMin);
        l.precioLista.poner(EnFormato(precio_.PrecioDeLista(venta_.lnIdPrecioSel), stFormatoPrecio), stFormatoPrecio);
        l.precioElegido = QStringLiteral("0");
    }
    // The sign is removed because the kitchen order is given the same group number for a header
    // and for its components.
    const int grupo = int(std::abs(l.valor(Col::GrupoCombo)));
    if (blOrdenEnEspera && idTipo != 2) {
        // Only the difference goes to the kitchen: 5 lowered to 3 removes 2. The order id is
        // replaced by the one QuitarDeOrden returns, and later calls have to use that one.
        if (p > q && venta_.lnIdOrdenCocina != 0) {
            venta_.lnIdOrdenCocina = venta_.terminal()->QuitarDeOrden(venta_.lnIdOrdenCocina, idProSer, idDerivado, p - q, grupo);
        } else if (p < q) {
            const double marca = Val(mdlPrincipal::ObtenerDato(QStringLiteral("Productos"), QStringLiteral("Valor1"),
                                                               QStringLiteral("IdProducto = ?"), {idProSer}));
            // Added units are sent only for products whose Valor1 is 1 or 3. The kitchen notes go
            // along just when this line opens the order, so an order already open does not receive
            // them again.
            if (marca == 1 || marca == 3) {
                QString notas;
                if (venta_.lnIdOrdenCocina == 0) {
                    venta_.lnIdOrdenCocina = venta_.terminal()->NuevaOrdenCocina(venta_.idPVenta, venta_.fecha,
                                                                                 QTime::currentTime(), venta_.notasCocina);
                    notas = venta_.notasCocina;
                }
                venta_.terminal()->AgregarAOrden(venta_.lnIdOrdenCocina, idProSer, idDerivado, q - p, notas, grupo, r);
            }
        }
    }
    venta_.blComboEnCarga = false;
    const LineaVenta& cabeza = venta_.linea(r);
    if (!cabeza.grupoCombo.vacia() && cabeza.grupoCombo.numero() < 0) {
        const int h = int(cabeza.grupoCombo.numero());
        // Lowering the header walks the lines below it until another group begins. Components that
        // held the header's old quantity take the new one: going from 4 to 2, a component with 4
        // becomes 2 and one with 8 is left alone.
        if (q < p) {
            for (int f = r + 1; f < venta_.filas(); ++f) {
                LineaVenta& c = venta_.linea(f);
                if (c.grupoCombo.vacia()) continue;
                if (int(c.grupoCombo.numero()) != -h) break;
                if (c.valor(Col::Cant) != p) continue;
                c.cantidad.poner(q);
                c.monto.poner(EnFormato(c.precio.monto() * q, QStringLiteral("0.00")), QStringLiteral("0.00"));
                if (blOrdenEnEspera && venta_.lnIdOrdenCocina != 0)
                    venta_.lnIdOrdenCocina = venta_.terminal()->QuitarDeOrden(
                        venta_.lnIdOrdenCocina, int(c.valor(Col::IdProSer)), int(c.valor(Col::IdDerivado)), p - q, -h);
            }
        } else if (q > p) {
            // Raising the header loads the combo again for the difference alone: from 2 to 5,
            // CargarCombo runs for 3. The header returns to its old quantity during that load, and
            // the combo number, the selected product and the quantity box are restored afterwards.
            txtCantidadP->setText(TextoNumero(q - p));
            lnIdProductoSel = idProSer;
            venta_.linea(r).cantidad.poner(p);
            const int numero = venta_.inNumeroCombo;
            blCantidadCombo = false;
            venta_.blAjusteDescuento = true;
            venta_.inNumeroCombo = h;
            CargarCombo();
            txtProducto->clear();
            txtCantidadP->setText(QStringLiteral("1"));
            lnIdProductoSel = 0;
            lnIdDerivadoSel = 0;
            venta_.inNumeroCombo = numero;
            venta_.blAjusteDescuento = false;
            venta_.inFila = r;
            // The row is checked again because the load can change the lines. The header takes the
            // full quantity when lines are consolidated and blCantidadCombo is still false after
            // the load.
            if (blConsolidar && !blCantidadCombo && r < venta_.filas()) venta_.linea(r).cantidad.poner(q);
        }
    }
    if (r < venta_.filas() && venta_.valor(r, Col::Coleccion) != 0) recontarColeccion(qint64(venta_.valor(r, Col::Coleccion)));
    venta_.inFila = r;
    venta_.CalcularLinea();
    CalcularTotales();
    fin();
}

// The collection's total is counted again from its lines, so that fractions of a line do not
// drift it a whole unit at a time (2.5 raised to 3 is half a unit more, not one).
void frmVentas::recontarColeccion(qint64 id)
{
    const auto* c = venta_.coleccion(id);
    if (!c) return;
    double suma = 0;
    // Lines that belong to a combo, header or component, do not count towards the collection. The
    // sum is cut to whole units at the end, so 2.5 and 1.25 give 3.
    for (const LineaVenta& l : venta_.lineas)
        if (l.grupoCombo.vacia() && qint64(l.valor(Col::Coleccion)) == id) suma += l.valor(Col::Cant);
    lineas_.TotalColeccion(id, c->second, int(std::floor(suma)));
}

// One box serves two uses: a direct price, or a percentage discount. The caption, format and mode
// set here are what aplicarPrecio and txtPrecio_LostFocus later read to tell them apart.
void frmVentas::abrirPrecio(bool directo, const QString& caracter)
{
    venta_.inFila = venta_.filaCursor;
    stCaptionPrecio = directo ? QStringLiteral("(Precio Directo)") : QStringLiteral("(Descuento)");
    stFormatoPrecioBox = directo ? monedaPrecio() : kPorcentaje;
    inModoPrecio = directo ? 0 : 1;
    // Opened without a character the box shows 0 and the flag stays down, so leaving it untouched
    // does not set the price to zero.
    blEditandoCelda = false;
    txtPrecio->setText(caracter.isEmpty() ? QStringLiteral("0") : caracter);
    if (!caracter.isEmpty()) blEditandoCelda = true;
    abrirEditor(txtPrecio);
    blTeclasActivas = false;
}

// Applies the typed price or discount if the box was really edited, then gives the keys and the
// focus back. Zero is accepted; an empty or negative text is not.
void frmVentas::txtPrecio_LostFocus()
{
    if (!txtPrecio->isVisible() && !blEditandoCelda) {
        blTeclasActivas = true;
        return;
    }
    txtPrecio->hide();
    const int r = venta_.inFila;
    const QString texto = txtPrecio->text().trimmed();
    if (blEditandoCelda && r >= 1 && r < venta_.filas() && !texto.isEmpty() && Val(texto) >= 0) {
        blEditandoCelda = false;
        // An amount money cannot hold, typed or reached with the quantity, leaves the line as it was.
        const LineaVenta antes = venta_.linea(r);
        try {
            aplicarPrecio(r, texto);
        } catch (const ErrorMonto&) {
            // The whole line is restored because aplicarPrecio writes the price and discount
            // before it works out the amount, so the error can come with the line half changed.
            venta_.linea(r) = antes;
            CalcularTotales();
            MostrarMensaje(QStringLiteral("Monto no válido"), Estilo::Exclamacion, QStringLiteral("Ventas"));
        }
    }
    blTeclasActivas = true;
    if (inModoPrecio != 1 && blPreciosDiscresion) {
        if (blEquipoAutorizado) {
            if (txtProductoF->isVisible()) txtProductoF->setFocus();
        } else {
            alProducto();
        }
    } else if (mshVenta->isVisible() && blCamposHabilitados) {
        mshVenta->setFocus();
    }
}

// Turns the typed value into a new unit price and checks it against the largest variation allowed.
// Within the limit it is written directly; beyond it the user can go on through the discount
// dialog. Either way the totals are worked out again.
void frmVentas::aplicarPrecio(int r, const QString& texto)
{
    LineaVenta& l = venta_.linea(r);
    const Dinero L = l.precio.monto();
    // The base is the price plus the discount already on the line, so 90 with 10 off is measured
    // from 100. Successive discounts therefore count together against the limit.
    Dinero B = L + l.descuento.monto();
    if (B.esCero()) B = L;
    const Dinero V = leerMonto(texto);
    const bool porcentaje = stFormatoPrecioBox == kPorcentaje;
    const bool directo = stCaptionPrecio == QLatin1String("(Precio Directo)");
    Dinero A, N;
    // With a price of 200 and 10 typed, a percentage gives 180, an amount gives 190 and a direct
    // price gives 10.
    if (porcentaje) {
        A = L * (V.aDouble() / 100.0);
        N = L - A;
    } else if (!directo) {
        N = L - V;
    } else {
        N = V;
    }
    const double cant = l.valor(Col::Cant);
    // With a base of 100 and a variation of 15 the lowest price is 85: 85 passes and 84.99 asks. A
    // variation of zero means no limit.
    const Dinero limite = B - B * (cyVarianteMaxPrecio.aDouble() / 100.0);
    if (N >= limite || cyVarianteMaxPrecio.esCero()) {
        l.precio.poner(EnFormato(blNoCentavos ? mdlPrincipal::RedondearCincoCentavos(N) : N, stFormatoPrecio),
                       stFormatoPrecio);
        l.descuento.poner(EnFormato(B - N, stFormatoPrecio), stFormatoPrecio);
        l.monto.poner(EnFormato(l.precio.monto() * cant, QStringLiteral("0.00")), QStringLiteral("0.00"));
    } else {
        const QString pregunta = (directo ? QStringLiteral("Precio fuera de rango permitido.")
                                          : QStringLiteral("Descuento fuera de rango permitido."))
            + QStringLiteral("\r\n¿Solicitar Clave?");
        if (MostrarMensaje(pregunta, Estilo::Pregunta + Estilo::SiNo, QString()) == Respuesta::Si) {
            const Dinero actual = l.precio.monto();
            A = DialogoDescuento(actual, V, directo, false);
            // The dialog returns the present price when cancelled, which leaves the line alone.
            // Otherwise the result is the new price in direct mode and an amount to subtract in
            // the other.
            if (A != actual) {
                Dinero nuevo = directo ? A : actual - A;
                if (!directo && blNoCentavos) nuevo = mdlPrincipal::RedondearCincoCentavos(nuevo);
                l.precio.poner(EnFormato(nuevo, stFormatoPrecio), stFormatoPrecio);
                l.monto.poner(EnFormato(l.precio.monto() * cant, QStringLiteral("0.00")), QStringLiteral("0.00"));
            }
        }
    }
    // The mark "-1" says that the line has a discount of its own, and txtDesc_Quitar skips it. A
    // cancelled dialog or an approved direct price leaves A equal to the line's price, so neither
    // sets it.
    if (A > Dinero() && A != l.precio.monto()) l.precioSinDescuento = QStringLiteral("-1");
    // A price that leaves less than five percent over cost is shown in red, as a warning.
    l.roja = !(l.precio.monto() > l.costo.monto() * 1.05);
    l.precioElegido = QStringLiteral("1");
    CalcularTotales();
}

// Asks for a discount over Monto and returns it as an amount, or returns the new price itself when
// PrecioDirecto is true. CeroAlCancelar sets the answer for a cancel: callers that edit a line
// pass false and compare with Monto, while the sale discount passes true and takes zero as none.
Dinero frmVentas::DialogoDescuento(Dinero Monto, Dinero Valor, bool PrecioDirecto, bool CeroAlCancelar)
{
    if (Monto.esCero()) return Monto;
    frmDesc dialogo(this);
    // The starting format comes from stFormatoPrecioBox, which is why the sale discount methods
    // set that field before the call and put it back afterwards.
    dialogo.setFormato(stFormatoPrecioBox == kPorcentaje ? frmDesc::kFormatoPorcentaje : frmDesc::kFormatoMoneda);
    dialogo.setValor(Valor);
    if (PrecioDirecto) {
        dialogo.btnTipoDes->hide();
        dialogo.lblTitulo->setText(QStringLiteral("Aplicación de Precio Directo"));
        dialogo.lblDescuento->setText(QStringLiteral("Precio"));
    }
    MostrarModal(dialogo);
    if (dialogo.Cancelo) return CeroAlCancelar ? Dinero() : Monto;
    const Dinero v = dialogo.valor();
    if (PrecioDirecto) return v;
    if (v < Dinero()) return Dinero();
    // The format is asked again after the dialog closes, so a change made in it counts. 10 over
    // 250 is 25 as a percentage and 10 as money. A negative value gives zero, and so does a
    // discount larger than Monto, after a message.
    const Dinero d = dialogo.formato() == frmDesc::kFormatoPorcentaje ? Monto * (v.aDouble() / 100.0) : v;
    if (d > Monto) {
        MostrarMensaje(QStringLiteral("Descuento mayor a total."), Estilo::Exclamacion, QStringLiteral("Venta"));
        return Dinero();
    }
    return d;
}

// Converts a percentage typed in the sale's discount field into an amount. Up to the allowed
// variation it is applied to the total at once, 5 over 400 giving 20; above it the dialog opens
// with the typed value over the subtotal.
void frmVentas::txtDesc_Validate()
{
    if (stFormatoDesc != kPorcentaje || !blDescuento) return;
    const double P = Val(txtDesc->text().remove(QLatin1Char('%')));
    Dinero D;
    if (P > cyVarianteMaxPrecio.aDouble()) {
        const QString antes = stFormatoPrecioBox;
        stFormatoPrecioBox = kPorcentaje;
        D = DialogoDescuento(venta_.totales.subtotal, Dinero::desdeDouble(P), false, true);
        stFormatoPrecioBox = antes;
    } else {
        D = venta_.totales.total * (P / 100.0);
    }
    // From here on the field holds money, so another validation returns at the first test and the
    // percentage is not applied twice.
    stFormatoDesc = kMonedaDesc;
    // The discount field shows cents; the total it lowers must not keep what it hides.
    if (D <= Dinero()) D = Dinero();
    else if (blNoCentavos) D = mdlPrincipal::RedondearCincoCentavos(D);
    else D = EnFormato(D, QStringLiteral("0.00"));
    venta_.cyDescuento = D;
    if (D > Dinero() && blDescDistribuido) distribuirDescuento(false);
    CalcularTotales();
}

// Grants a sale discount through the dialog, opened in money format. It needs a sale in capture
// with a total above zero, and rounds the answer to cents before keeping or spreading it.
void frmVentas::txtDesc_Otorgado()
{
    if (!(enCaptura() && venta_.totales.total > Dinero() && blDescuento)) return;
    const QString antes = stFormatoPrecioBox;
    stFormatoPrecioBox = monedaPrecio();
    const Dinero D = EnFormato(DialogoDescuento(venta_.totales.subtotal, Dinero(), false, true), QStringLiteral("0.00"));
    stFormatoPrecioBox = antes;
    venta_.cyDescuento = D;
    if (D <= Dinero()) return;
    stFormatoDesc = kMonedaDesc;
    if (blDescDistribuido) distribuirDescuento(true);
    CalcularTotales();
}

// Spreads the sale discount over the lines in proportion to their prices and rebuilds cyDescuento
// from what each line really took. Rounding can move the sum: 10 over three lines of 33.33 takes
// 3.33 from each and leaves 9.99.
void frmVentas::distribuirDescuento(bool otorgado)
{
    const Dinero descuento = venta_.cyDescuento;
    const Dinero subtotal = venta_.totales.subtotal;
    venta_.cyDescuento = Dinero();
    // Nothing to spread a discount over: the sale keeps it whole.
    if (subtotal <= Dinero()) {
        venta_.cyDescuento = descuento;
        return;
    }
    for (int r = 1; r < venta_.filas(); ++r) {
        venta_.inFila = r;
        LineaVenta& l = venta_.linea(r);
        if (!l.esItem()) continue;
        const double cant = l.valor(Col::Cant);
        // The price before the discount is saved as text on the line, so that txtDesc_Quitar can
        // put it back.
        l.precioSinDescuento = l.texto(Col::Precio);
        const Dinero original = l.precio.monto();
        const Dinero s = EnFormato(original * (descuento.aDouble() / subtotal.aDouble()), QStringLiteral("0.00"));
        l.precio.poner(EnFormato(original - s, stFormatoPrecio), stFormatoPrecio);
        l.descuento.poner(EnFormato(s * cant, QStringLiteral("0.00")), QStringLiteral("0.00"));
        venta_.blAjusteDescuento = true;
        venta_.CalcularLinea();
        venta_.blAjusteDescuento = false;
        // otorgado chooses what is summed: the line discounts rounded to cents, or the difference
        // between the old and new price times the quantity. The two can differ when the price
        // format rounds the new price.
        venta_.cyDescuento += otorgado ? l.descuento.monto() : (original - l.precio.monto()) * cant;
    }
}

// Takes the sale discount away. If it was spread, each line gets its saved price back and a new
// amount; if it was not, clearing cyDescuento is enough.
void frmVentas::txtDesc_Quitar()
{
    if (venta_.cyDescuento > Dinero() && blDescDistribuido) {
        for (int r = 1; r < venta_.filas(); ++r) {
            LineaVenta& l = venta_.linea(r);
            const QString guardado = l.precioSinDescuento;
            // An empty mark means nothing was saved, "-1" is a discount given to the line itself,
            // and "0" is a price already put back. None of them holds a price to restore.
            if (guardado.isEmpty() || guardado == QLatin1String("-1") || guardado == QLatin1String("0")) continue;
            l.precio.poner(EnFormato(leerMonto(guardado), stFormatoPrecio), stFormatoPrecio);
            l.descuento.poner(Dinero(), QStringLiteral("0.00"));
            l.monto.poner(EnFormato(l.precio.monto() * l.valor(Col::Cant), QStringLiteral("0.00")), QStringLiteral("0.00"));
            // Written after restoring, so that a second removal does not bring back an old price
            // over one changed since.
            l.precioSinDescuento = QStringLiteral("0");
        }
    }
    venta_.cyDescuento = Dinero();
    stFormatoDesc = kMonedaDesc;
    CalcularTotales();
}

} // namespace zelbo
