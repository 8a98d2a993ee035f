// The sales screen's route-seller goods (consigning the grid to his truck, loading what the truck
// holds) and the annulment of a terminal sale given up after its number was printed.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "devices/ImpresoraRecibos.h"
#include "sales/AnulacionInconclusa.h"
#include "sales/ConsignacionRutero.h"
#include "sales/TerminalVentas.h"
#include "ui/AvisosEstacion.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace zelbo {

using namespace ventas;

// Moves goods between the sale grid and a route seller's truck, and annuls a sale given up
// halfway. Consignar() and AnularVentaInconclusa() read the screen with leerCampos(), copy it into
// a plain struct and hand that to a posting function. A database error there shows a message and
// returns false; the movement id, the kitchen notice and the paper follow only once posting
// succeeds. CargarConsignado() goes the other way, adding to the grid what the seller's own point
// of sale holds.
bool frmVentas::Consignar()
{
    leerCampos();
    Consignacion c;
    c.idRutero = lnIdRutero;
    c.rutero = lblRutero->text();
    c.idPVenta = dcbEgreso->currentData().toInt();
    c.sala = dcbEgreso->currentText();
    c.idDocRg = dcbDocRg->currentData().toInt();
    c.nDoc = txtDocRg->value();
    c.numeroPropuesto = numeroPropuesto(c.idDocRg, c.nDoc);
    c.fecha = dtpFecha->date();
    c.etiqueta = stEtiquetaConsignacion;
    // With serial numbers off, or for a dispatch, the posting receives a null capture. Otherwise
    // this is a borrowed pointer: frmSeries keeps the ownership.
    existencias::CapturaSeries* captura = (blNumerosDeSerie && !blDespacho) ? frmSeries.get() : nullptr;
    try {
        const std::vector<BienConsignado> bienes = BienesAConsignar(venta_.lineas);
        if (bienes.empty()) {
            MostrarMensaje(QStringLiteral("Ingrese al menos un Producto."), Estilo::Exclamacion, QString());
            return false;
        }
        const ResultadoConsignacion r = PostearConsignacion(c, bienes, captura);
        plnIdMov = r.idMov;
        lnIdMovPV = r.idMovPVSalida;
        // What prints next names the number stored, which another station may have moved on.
        if (r.nDoc > 0) txtDocRg->setValue(int(r.nDoc));
        // c.nDoc still holds the number read before posting, although txtDocRg may already show
        // the stored one, so the two can be compared: 105 asked for, 106 stored.
        if (const QString aviso = AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), c.nDoc, r.nDoc);
            c.numeroPropuesto && r.nDoc > 0 && !aviso.isEmpty())
            MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Venta"));
    } catch (const ErrorBaseDatos& e) {
        mostrarFallaGuardado(e, c.idDocRg, c.nDoc, c.numeroPropuesto);
        return false;
    }
    // Reached only after a successful posting, so a failed one keeps the captured serials for
    // another try. captura dangles after the reset.
    if (captura && captura->CargarProd) frmSeries.reset();
    return true;
}

void frmVentas::CargarConsignado(int& IdRutero)
{
    const int rutero = IdRutero;
    // A seller's truck is the point of sale whose TipoPv is his id negated: seller 7 is found by
    // TipoPv = -7.
    const int pv = ValorSql(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE TipoPv = ?"), {-rutero}).toInt();
    QStringList avisos;
    const std::vector<LineaConsignada> carga = CargaConsignada(pv, avisos);
    if (ValorSql(QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta = ? AND Existencia > 0"), {pv}).isValid()) {
        venta_.blConsignado = true;
        blVentaRutero = true;
        CargarSalas(IdRutero);
        // The id is passed in by reference, so the caller gets back the value it gave, whatever
        // CargarSalas() left in it.
        IdRutero = rutero;
    }
    for (const QString& a : avisos) MostrarMensaje(a, Estilo::Exclamacion, QStringLiteral("PRODUCTO CONSIGNADO"));
    for (const LineaConsignada& l : carga) {
        txtCantidadP->setText(TextoNumero(l.cantidad));
        // Read again for each line, so the screen's fields agree with the quantity of the line
        // about to be added.
        leerCampos();
        if (l.idDerivado == 0) lineas_.Producto(l.idProducto, l.cantidad, 0, 0, false, Dinero(), QString());
        else lineas_.Derivado(l.idProducto, l.idDerivado, l.cantidad, 0, Dinero(), QString());
    }
    mostrar();
    if (venta_.tieneLineas())
        venta_.blConsignado = true;
    else
        MostrarMensaje(QStringLiteral("El Rutero no tiene Producto\r\nConsignado."), Estilo::Informacion,
                       QStringLiteral("PRODUCTO CONSIGNADO"));
    txtCantidadP->setText(QStringLiteral("1"));
    const int i = dcbEgreso->findText(QStringLiteral("Rutero"));
    // findText() gives -1 when no room has that name, and the selection then stays as it was.
    if (i >= 0) dcbEgreso->setCurrentIndex(i);
}

bool frmVentas::AnularVentaInconclusa()
{
    leerCampos();
    VentaInconclusa v;
    v.idDocRg = dcbDocRg->currentData().toInt();
    v.documento = dcbDocRg->currentText();
    v.serie = stSerie;
    v.nDoc = txtDocRg->value();
    v.total = venta_.totales.total;
    v.descuento = venta_.cyDescuento;
    v.idCliente = venta_.lnIdClienteVenta;
    v.idPVenta = dcbEgreso->currentData().toInt();
    v.fecha = dtpFecha->date();
    v.notas = txtNotasG->text();
    v.idResolucion = inIdResolucion;
    v.idOrdenCocina = venta_.lnIdOrdenCocina;
    try {
        plnIdMov = AnularInconclusa(v);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return false;
    }
    // Committed: now the kitchen boards, the receipt and the journal.
    if (venta_.lnIdClienteVenta == 0) venta_.lnIdClienteVenta = 1;
    // v still holds the order's id from before posting. The sale lets go of it before the stations
    // are told.
    if (v.idOrdenCocina != 0 && blOrdenEnEspera) {
        venta_.lnIdOrdenCocina = 0;
        EnviarAvisoEstacion(QStringLiteral("ORDEN"));
    }
    const QString saltos = QStringLiteral("\r\n\r\n\r\n");
    venta_.terminal()->ImprimirTexto(saltos + AlinearTexto(QStringLiteral("FACTURA ANULADA"), 2, terminal_->recibo.anchos.inAnchoTicket)
                                     + saltos + saltos + QStringLiteral("\r\n\r\n"));
    if (blImpresoraPOS && OPOSPOSPrinter1().CapJrnPresent())
        OPOSPOSPrinter1().TransactionPrint(ImpresoraPOS::Diario, ImpresoraPOS::TransaccionImprimir);
    return true;
}

} // namespace zelbo
