// The sales screen's header: sales rooms and sellers, the fields enabled together, and the total
// field a supervisor may type into.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "search/frmLista.h"
#include "ui/EntradasDialogo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <cmath>

namespace zelbo {

using namespace ventas;

// IdRutero goes in and comes out: a non-zero value returns as its absolute value and chooses the
// route list, zero chooses the list by role. With -7 the caller gets 7 back, and the second half
// of the query looks for TipoPv = -7, the value under which that seller's own room is stored.
void frmVentas::CargarSalas(int& IdRutero)
{
    // The block lasts until the method returns, so clearing, filling and selecting emit nothing;
    // the explicit dcbEgreso_Change at the end is what refreshes the sellers.
    const QSignalBlocker bloqueo(dcbEgreso);
    dcbEgreso->clear();
    if (IdRutero != 0) {
        IdRutero = std::abs(IdRutero);
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPv = 2 AND Estado = 1 UNION "
                                                 "SELECT IdPVenta, 'Rutero' AS PVenta FROM PVentas WHERE TipoPv = ? "
                                                 "ORDER BY IdPVenta"),
                                  {-IdRutero});
        while (q.next()) dcbEgreso->addItem(q.value(1).toString(), q.value(0).toInt());
        // If the seller has no room of his own, findText gives -1, nothing is selected and
        // dcbEgreso_Change returns at once.
        dcbEgreso->setCurrentIndex(dcbEgreso->findText(QStringLiteral("Rutero")));
    } else {
        // Type 2 is always listed; role 1 adds type 6 and blTaller adds type 3, so role 1 with
        // blTaller gets 2, 3 and 6. The parentheses are needed because "AND Estado = 1" follows
        // and binds tighter than OR.
        const bool supervisor = inRolUsuario == 1;
        const QString tipos = supervisor ? (blTaller ? QStringLiteral("(TipoPv = 2 OR TipoPv = 3 OR TipoPv = 6)")
                                                     : QStringLiteral("(TipoPv = 2 OR TipoPv = 6)"))
                                         : (blTaller ? QStringLiteral("(TipoPv = 2 OR TipoPv = 3)") : QStringLiteral("TipoPv = 2"));
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE ") + tipos
                                  + QStringLiteral(" AND Estado = 1 ORDER BY TipoPv, IdPVenta"));
        while (q.next()) dcbEgreso->addItem(q.value(1).toString(), q.value(0).toInt());
        // The remembered room is only a preference: if it is no longer in the list the first room
        // is taken, and with an empty list the index is -1.
        const int sala = int(Val(LeerRegistro(QStringLiteral("SalaVentas"), 3, QStringLiteral("Ventas"))));
        const int indice = dcbEgreso->findData(sala);
        dcbEgreso->setCurrentIndex(indice >= 0 ? indice : (dcbEgreso->count() > 0 ? 0 : -1));
    }
    // The sellers follow the room, once, after the list settles.
    dcbEgreso_Change();
}

// The product field also stays off during a reprint, whatever is asked for.
void frmVentas::HabilitarCampos(bool Habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtCliente, txtNit})
        w->setEnabled(Habilitar);
    txtProducto->setEnabled(Habilitar && !pblREIMPRESION);
    // These are looked up by object name and skipped if the screen has no such child.
    for (const char* nombre : {"dcbDocRg", "txtDocRg"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(nombre))) w->setEnabled(Habilitar);
    for (QWidget* w : std::initializer_list<QWidget*>{txtCantidadP, dcbEgreso, dcbVendedor, dtpFecha})
        w->setEnabled(Habilitar);
    // In preview this flag is true even with the widgets off, so it must not be read as "the
    // fields are enabled". cargarPorNumero uses it to decide whether the grid may take the focus.
    blCamposHabilitados = Habilitar || blPreview;
    if (auto* w = findChild<QWidget*>(QStringLiteral("btnCotizacion"))) w->setEnabled(Habilitar);
    btnBusqueda->setEnabled(Habilitar);
    btnBusquedaC->setEnabled(Habilitar);
}

void frmVentas::dcbEgreso_Change()
{
    if (dcbEgreso->currentIndex() < 0) return;
    // While a sale is being loaded the seller list is neither rebuilt nor changed, only disabled.
    if (blCargandoVenta) {
        dcbVendedor->setEnabled(false);
    } else {
        // With nothing selected this is 0, which is the id of "(Ninguno)".
        const int antes = dcbVendedor->currentData().toInt();
        const QSignalBlocker bloqueo(dcbVendedor);
        dcbVendedor->clear();
        dcbVendedor->addItem(QStringLiteral("(Ninguno)"), 0);
        // A seller with IdPVenta = 0 belongs to no single room and is offered in all of them.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdVendedor, Nombres || ' ' || Apellidos FROM Vendedores "
                                                 "WHERE (IdPVenta = 0 OR IdPVenta = ?) AND Estado = 1 "
                                                 "ORDER BY Nombres, Apellidos, IdVendedor"),
                                  {dcbEgreso->currentData().toInt()});
        while (q.next()) dcbVendedor->addItem(q.value(1).toString(), q.value(0).toInt());
        // The previous seller is kept if he also serves the new room; otherwise the choice falls
        // to "(Ninguno)" at index 0.
        const int indice = dcbVendedor->findData(antes);
        dcbVendedor->setCurrentIndex(indice >= 0 ? indice : 0);
    }
    frmLista::instancia().byUltima = 0;
}

// A route seller is recognised by a client stored under his negated id: seller 7 is one if client
// -7 exists. The method then updates the client, the route fields and the seller's code from that.
void frmVentas::dcbVendedor_Change()
{
    // Copied before anything changes, because lnIdClienteVenta may be overwritten below.
    const int cliente = venta_.lnIdClienteVenta;
    // The route seller's own client came with him: another choice replaces it.
    const bool sinCliente = cliente == 0 || cliente == 1 || (pblEsRutero && lnIdRutero != 0 && cliente == -lnIdRutero);
    bool rutero = false;
    if (blRuteros && (sinCliente || blFacturarVendedor)) {
        if (dcbVendedor->currentIndex() < 0) return;
        const int vendedor = dcbVendedor->currentData().toInt();
        if (vendedor != 0 && mdlPrincipal::ExisteRegistro(QStringLiteral("Clientes"), QStringLiteral("IdCliente = ?"), {-vendedor})) {
            rutero = true;
            // A client the user picked is left alone; with blFacturarVendedor the seller still
            // becomes the route seller, but the sale keeps its client.
            if (sinCliente) {
                if (blFacturarVendedor) venta_.lnIdClienteVenta = -vendedor;
                DatosCliente(-vendedor);
            }
            // Chosen here as through "Buscar Rutero": his consignment and his truck follow him.
            lnIdRutero = vendedor;
            lblRutero->setText(dcbVendedor->currentText());
            if (txtNit->isEnabled() && txtNit->isVisible()) txtNit->setFocus();
        }
    }
    // A route seller given up in the list no longer names the sale's seller or its consignment.
    if (!rutero && pblEsRutero) {
        // The test above reads pblEsRutero as the previous choice left it, so the flag may only be
        // updated after this block.
        lnIdRutero = 0;
        lblRutero->clear();
    }
    pblEsRutero = rutero;
    txtCodigoV->setText(mdlPrincipal::ObtenerDato(QStringLiteral("Vendedores"), QStringLiteral("Codigo"),
                                                  QStringLiteral("IdVendedor = ?"), {dcbVendedor->currentData().toInt()}));
}

// The discount is checked before authorisation, so nobody is asked to authorise an edit that would
// be refused. This only opens the field; txtTotal_Validate applies what is typed.
void frmVentas::txtTotal_Desbloquear()
{
    if (!venta_.cyDescuento.esCero()) {
        MostrarMensaje(QStringLiteral("Debe eliminar el descuento."), Estilo::Exclamacion);
        return;
    }
    if (!AutorizarAcceso(1)) return;
    txtTotal->setReadOnly(false);
    txtTotal->setFocus();
}

// Spreads the difference between the typed total and the subtotal over the lines in proportion to
// their amounts. With lines of 60 (2 units) and 40 (1 unit) and 90 typed, the difference is 10:
// the shares are 6 and 4, so the unit prices drop by 3 and 4. With aplicar false the totals are
// only recalculated.
void frmVentas::txtTotal_Validate(bool aplicar)
{
    if (!aplicar) {
        CalcularTotales();
        return;
    }
    // "Q 1,250.00" becomes "1250.00" before it is read as a number.
    QString texto = txtTotal->text();
    texto.remove(QLatin1Char(',')).remove(QLatin1Char('Q'));
    const Dinero escrito = Dinero::desdeDouble(Val(texto.trimmed()));
    // A copy taken before the loop, so every share is measured against the same base while the
    // lines change.
    const Dinero subtotal = venta_.totales.subtotal;
    const Dinero d = (escrito - subtotal).abs();
    Dinero suma;
    // Row 0 is not a sale line. inFila is set on each pass because CalcularLinea takes no row
    // argument.
    for (int r = 1; r < venta_.filas(); ++r) {
        venta_.inFila = r;
        LineaVenta& l = venta_.linea(r);
        const double cant = l.valor(Col::Cant);
        // Nothing to spread over: a line without quantity or a sale without subtotal keeps its prices.
        if (cant != 0 && subtotal > Dinero()) {
            const Dinero parte = d * (l.monto.monto().aDouble() / subtotal.aDouble());
            const Dinero unidad = parte / cant;
            const bool recargo = escrito > subtotal;
            // The unit price is rounded to stFormatoPrecio, so quantity times price can miss the
            // exact share by a little.
            l.precio.poner(EnFormato(recargo ? l.precio.monto() + unidad : l.precio.monto() - unidad, stFormatoPrecio),
                           stFormatoPrecio);
            // The discount cells keep the whole spread, so that a second Enter adds nothing wrong.
            const Dinero total = l.descuento.monto() + (recargo ? -parte : parte);
            // A surcharge is stored as a negative discount: a share of 6 adds 6 when the total was
            // lowered and subtracts 6 when it was raised.
            l.descuento.poner(EnFormato(total, QStringLiteral("0.00")), QStringLiteral("0.00"));
            venta_.blAjusteDescuento = true;
            venta_.CalcularLinea();
            venta_.blAjusteDescuento = false;
        }
        suma += venta_.linea(r).monto.monto();
    }
    CalcularTotales();
    // When rounding or untouched lines keep the sum from matching the typed figure, the field
    // shows what the lines really come to.
    if (suma != escrito) txtTotal->setText(FormatoNumero(suma, QStringLiteral("Q ###,##0.00")));
    txtTotal->setFocus();
}

} // namespace zelbo
