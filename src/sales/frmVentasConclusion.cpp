// The conclusion of a sale on the sales screen: every question first (checks, client, seller
// code, payment, dispatch, serial numbers, the layout), then one transaction through
// PosteoVenta, then what leaves the station (drawer, receipt, notices, document).

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "devices/ImpresoraRecibos.h"
#include "posting/CreditoVuelto.h"
#include "posting/Numeracion.h"
#include "posting/PosteoSql.h"
#include "posting/PosteoPago.h"
#include "sales/CobroCaja.h"
#include "sales/DivisionVenta.h"
#include "sales/frmCodigoV.h"
#include "sales/frmPagoVenta.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "ui/AvisosEstacion.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace zelbo {

using namespace ventas;

namespace {
// Takes a sale from the accept button to its stored document. btnAceptar_Click validates, sends
// type 12 to ConcluirCotizacion, and for the rest gathers seller and payment before
// PosteoConclusion saves and CompletarVenta readies the screen for what comes next. PagoConclusion
// writes no payment: it leaves the accepted dialog in pagoConclusion_, and PosteoConclusion has it
// saved through a callback and then releases it. documentoConclusion copies the screen and venta_
// into one value, so it must be called after the last answer that can change them. blPagoCompleto
// and the payment label are cleared between attempts.
constexpr int kSerieVendida = 101;
// Shown by the stock check, and again when the save itself finds too little stock although the
// check passes.
const QString kAgotada = QStringLiteral("Existencia de productos agotada\r\npor otro punto de venta.");
}

// Copies what the save needs by value. Both callers take it after their questions, so later
// messages can compare the number asked for with the one the save took.
ventas::VentaPorGuardar frmVentas::documentoConclusion() const
{
    VentaPorGuardar d;
    d.idDocRg = dcbDocRg->currentData().toInt();
    d.documento = dcbDocRg->currentText();
    d.tipoD = venta_.inTipoD;
    d.nDoc = txtDocRg->value();
    // A number that could not be read counts as 0 in the comparison with the proposal.
    d.numeroPropuesto = numeroPropuesto(d.idDocRg, d.nDoc.Leido().value_or(0));
    d.idPVenta = dcbEgreso->currentData().toInt();
    d.idCliente = venta_.lnIdClienteVenta;
    d.cliente = textoCampo("txtCliente");
    d.fecha = dtpFecha->date();
    d.monto = venta_.totales.total;
    d.descuento = venta_.cyDescuento;
    d.notas = txtNotasG->text();
    d.pedido = chkPedido->isChecked();
    d.consignacion = chkConsignacion->isChecked();
    // No seller selected is sent as 0, which is how a sale goes out after ValidarVendedor met an
    // unknown code.
    d.idVendedor = dcbVendedor->currentIndex() < 0 ? 0 : dcbVendedor->currentData().toInt();
    d.idRutero = lnIdRutero;
    d.idResolucion = inIdResolucion;
    d.alResolucion = lnAlResolucion;
    d.consignado = venta_.blConsignado;
    d.idOrdenCocina = venta_.lnIdOrdenCocina;
    d.idOrdenServicio = plnIdOrdenServicio;
    d.cambioOrden = plnCambioOrden;
    d.canjePuntos = venta_.blCanjePuntos;
    d.puntosCanje = venta_.lnPuntosCanje;
    d.puntos = venta_.totales.puntos;
    d.factorPuntos = venta_.sgFactorPuntos;
    // PosteoConclusion sets this to 0 or 3 before it asks for the document.
    d.estadoMov = inDespacho_;
    d.sinDescarga = venta_.inTipoD == 22;
    d.documentoCargado = blDocumentoCargado;
    if (blDocumentoCargado) d.cargadas = rsVentaCargada;
    d.idCotizacion = lnIdCotizacion;
    d.idMovCotizacion = lnIdMovCotizacion;
    return d;
}

// The steps run from what can refuse the sale to what writes it. With b equal to 2 the method
// stops after the save and leaves the screen as it is, without CompletarVenta.
void frmVentas::btnAceptar_Click(int b)
{
    leerCampos();
    // blPagoCompleto helps choose the payment dialog, so it is cleared lest one attempt's choice
    // carry over to the next.
    auto fin = [this] {
        blPagoCompleto = false;
        lblFormaPago->clear();
    };
    if (!ValidarVenta()) {
        fin();
        return;
    }
    // An empty flag reads as off.
    const bool nAuto = Val(mdlPrincipal::ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("NAuto"),
                                                     QStringLiteral("IdDocRg = ?"), {dcbDocRg->currentData().toInt()}))
                       != 0;
    // A type 12 document leaves here, before the seller code and the payment are asked for.
    if (venta_.inTipoD == 12) {
        ConcluirCotizacion(nAuto);
        return;
    }
    // The client is asked for before the payment because one of another type makes DatosCliente
    // reprice the lines, and the payment is taken on venta_'s total. A result of -1 stops the
    // conclusion, and 0 becomes the final consumer.
    if (b != 2 && blClienteAlPie) {
        const int id = BuscarCliente();
        if (id == -1) return;
        venta_.lnIdClienteVenta = id;
        venta_.terminal()->ImprimirTexto(QStringLiteral(" \r\n"));
        DatosCliente(id > 0 ? id : 0);
    }
    if (!(blCajaVentas && b == 2) && !ValidarVendedor()) return;
    // Without a payment step pagoConclusion_ stays empty, and PosteoConclusion then saves the sale
    // with no payment callback.
    if (!blCajaVentas && venta_.inTipoD != 9 && !chkConsignacion->isChecked() && !chkPedido->isChecked()) {
        if (!PagoConclusion()) {
            fin();
            return;
        }
    }
    // Each false return has already released the payment dialog, so the next press of the button
    // asks for the payment again.
    if (!PosteoConclusion(b)) return;
    if (b == 2) {
        fin();
        return;
    }
    CompletarVenta();
}

// Returns false only when the user cancels. An unknown code does not stop the sale: it is reported
// and the sale goes on without a seller.
bool frmVentas::ValidarVendedor()
{
    if (!blCodigoVendedor) return true;
    frmCodigoV dialogo(this);
    dialogo.txtCodigo->setEchoMode(QLineEdit::Password);
    // Set before the dialog opens, so that closing it in any way that leaves the flag alone counts
    // as cancelling.
    frmCodigoV::Cancelo = true;
    MostrarModal(dialogo);
    if (frmCodigoV::Cancelo) return false;
    // findData gives -1 for an id that is not in the list, and setting index -1 empties the
    // selection, which the test below relies on.
    dcbVendedor->setCurrentIndex(dcbVendedor->findData(int(frmCodigoV::IDVENDEDOR)));
    txtCodigoV->setText(dialogo.txtCodigo->text());
    if (dcbVendedor->currentIndex() < 0)
        MostrarMensaje(QStringLiteral("Error en Código de Vendedor.\r\nVenta guardada sin vendedor."), Estilo::Critico, QString());
    if (!dialogo.dcbNotas->currentText().isEmpty()) txtNotasG->setText(dialogo.dcbNotas->currentText());
    return true;
}

// Checks the sale and also corrects it: the date, the missing client and empty rows may change
// here. PosteoConclusion calls it a second time when the save runs out of stock, to mark the short
// rows, so it has to bear being repeated on the same sale.
bool frmVentas::ValidarVenta()
{
    // A sale started at 23:50 and accepted at 00:10 takes the new day's date; a loaded document
    // keeps its own.
    if (QDate::currentDate() != dtInicioVenta.date() && !blDocumentoCargado) {
        dtpFecha->setDate(QDate::currentDate());
        venta_.fecha = dtpFecha->date();
    }
    // Stations that ask for the client at the end, or start sales by themselves, may arrive here
    // without one and get the final consumer.
    if (venta_.lnIdClienteVenta == 0 && (blClienteAlPie || blIniciarVentaAuto)) venta_.lnIdClienteVenta = 1;
    if (venta_.lnIdClienteVenta == 0) {
        MostrarMensaje(QStringLiteral("Seleccione un cliente."), Estilo::Pregunta, QStringLiteral("Venta"));
        if (auto* nit = findChild<QLineEdit*>(QStringLiteral("txtNit"))) nit->setFocus();
        return false;
    }
    if (!venta_.tieneLineas()) {
        MostrarMensaje(QStringLiteral("¿Detalle de Venta?"), Estilo::Pregunta, QStringLiteral("Venta"));
        return false;
    }
    if (venta_.inTipoD == 9) {
        MostrarMensaje(QStringLiteral("Documento no válido para ventas"), Estilo::Exclamacion, QStringLiteral("Venta"));
        dcbDocRg->setFocus();
        return false;
    }
    const int idDoc = dcbDocRg->currentData().toInt();
    const qint64 n = txtDocRg->value();
    if (!blCajaVentas) {
        // Document 1 may go out with number zero without a question.
        if (idDoc != 1 && n == 0
            && MostrarMensaje(QStringLiteral("El número del documento\rde venta es cero\r¿Desea continuar"),
                              Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Venta"))
                   == Respuesta::No)
            return false;
        // A loaded sale finds its own row in Ventas, which must not count as a duplicate. Stored
        // as document 3 number 120, it passes while both are unchanged; altered to 121, the number
        // is checked like a new one.
        const bool mismo = blDocumentoCargado && !rsVentaCargada.empty()
                           && Val(mdlPrincipal::ObtenerDato(QStringLiteral("Ventas"), QStringLiteral("IdDocRg"),
                                                            QStringLiteral("IdVenta = ?"), {rsVentaCargada.front().idVenta}))
                                  == idDoc
                           && Val(mdlPrincipal::ObtenerDato(QStringLiteral("Ventas"), QStringLiteral("NDoc"),
                                                            QStringLiteral("IdVenta = ?"), {rsVentaCargada.front().idVenta}))
                                  == double(n);
        // A self-numbering document's proposal left as shown is the save's to take: taken
        // meanwhile, the save moves on to the next free one and says so. A number typed is refused.
        if (!chkCotizacion->isChecked() && !mismo && !blEquipoAutorizado && !numeroPropuesto(idDoc, n)
            && (ValorSql(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdDocRg <> 1 AND IdDocRg = ? AND NDoc = ?"),
                         {idDoc, QString::number(n)})
                    .isValid()
                || Numeracion::Usado(idDoc, Numeracion::Modo{}, n))) {
            MostrarMensaje(Numeracion::MensajeUsado(caja::kNumeroUsado, idDoc, Numeracion::Modo{}, n), Estilo::Exclamacion,
                           QStringLiteral("Venta"));
            numeroRechazado();
            return false;
        }
        // Rows beyond the form are reported as the difference: 25 against 20 shows 5. The second
        // button is the default, so a plain Enter answers No.
        if (!stQuib.isEmpty() && !blImpresoraPOS && !blImpresoraGen) {
            const int filas = venta_.terminal()->FilasDocumento(true);
            if (venta_.filas() > filas
                && MostrarMensaje(QStringLiteral("El detalle es mayor al limite de impresión(%1)\r¿Desea continuar?")
                                      .arg(venta_.filas() - filas),
                                  Estilo::SiNo | Estilo::Pregunta | Estilo::BotonPredeterminado2, QStringLiteral("Ventas"))
                       == Respuesta::No)
                return false;
        }
    }
    // Held in a variable rather than returned at once, so that the clean-up of empty rows at the
    // end also runs when stock is short.
    bool resultado = true;
    if (!blVentaSinExist && venta_.inTipoD != 12) {
        venta_.blSinStock = false;
        blSinExistencia = false;
        for (int fila = 1; fila < venta_.filas(); ++fila) {
            LineaVenta& l = venta_.linea(fila);
            // Left out of the check are rows that are no items, those of type 2, and those with a
            // combo group of 0 or above.
            if (!l.esItem() || int(l.idTipo.numero()) == 2 || (!l.grupoCombo.vacia() && l.grupoCombo.numero() >= 0)) continue;
            // A loaded sale's quantities are summed per product and derivative. Loaded rows of 2
            // and 3 let a row of 5 pass unchecked, while a row of 6 goes through the stock check.
            if (blDocumentoCargado) {
                double cargada = 0;
                for (const DetalleCargado& c : rsDetalleCargado)
                    if (c.IdProser == int(l.idProSer.numero()) && c.IdDerivado == int(l.idDerivado.numero())) cargada += c.Cantidad;
                if (cargada != 0 && cargada == l.cantidad.numero()) continue;
            }
            // The checks return nothing: their answer is venta_.blSinStock, which must be cleared
            // for each row or one short row would mark those after it. inFila tells them which row
            // is meant. For a presentation, 3 units with uBase 12 are checked as 36.
            venta_.blSinStock = false;
            venta_.inFila = fila;
            // A presentation is checked in the base units the room's stock is counted in.
            if (l.idDerivado.numero() != 0)
                ValidarExistenciaDerivado(int(l.idProSer.numero()), int(l.idDerivado.numero()),
                                          l.cantidad.numero() * l.uBase.numero());
            else
                ValidarExistencia(int(l.idProSer.numero()), l.cantidad.numero(), int(l.idTipo.numero()), l.cantidadCargada.numero());
            if (venta_.blSinStock) {
                // The loop goes on after a short row, so all of those found are marked before the
                // single message.
                venta_.linea(fila).roja = true;
                blSinExistencia = true;
            }
        }
        if (blSinExistencia) {
            MostrarMensaje(kAgotada, Estilo::Exclamacion, QString());
            resultado = false;
        }
    }
    // Rows are removed only after the loop, which addresses them by index; the model is refreshed
    // because the lines changed underneath it.
    std::erase_if(venta_.lineas, [](const LineaVenta& l) { return l.descripcion.isEmpty(); });
    modelo_->refrescar();
    return resultado;
}

// Tells a number the system offered from one the user typed. With 120 proposed for document 3, 120
// left on that document is the system's, while 121 is the user's.
bool frmVentas::numeroPropuesto(int idDocRg, qint64 n) const
{
    // An authorised station's number comes from its register's range: left as shown, it is the
    // system's, whatever the document.
    return propuestaDoc_.Es(idDocRg, n)
           || (blEquipoAutorizado && idDocRg > 0 && propuestaDoc_.idDocRg == idDocRg && propuestaDoc_.numero == n);
}

// Separates a typed number that was taken during the save from other database errors. Only the
// first, a rule error on a number now in use, sends the user back to the number field; the rest
// are shown as critical errors.
void frmVentas::mostrarFallaGuardado(const ErrorBaseDatos& e, int idDocRg, qint64 nDoc, bool propuesto)
{
    // The number typed was taken meanwhile: the screen stays as it was for another number.
    if (e.numero == posteo::kErrorRegla && !propuesto && idDocRg > 1 && Numeracion::Usado(idDocRg, Numeracion::Modo{}, nDoc)) {
        MostrarMensaje(e.descripcion, Estilo::Exclamacion, QStringLiteral("Venta"));
        numeroRechazado();
        return;
    }
    MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
}

// An idDocRg of 0 in propuestaDoc_ means that no proposal stands. Both the check before the save
// and a failed save end here.
void frmVentas::numeroRechazado()
{
    // A number the user typed stays for him to mend; the proposal is made again.
    if (propuestaDoc_.idDocRg == 0) {
        txtDocRg->selectAll();
        txtDocRg->setFocus();
    } else {
        dcbDocRg_Click(1);
    }
}

// Shows one of two payment dialogs and keeps the accepted one in pagoConclusion_. It also sets
// blPagoEfectivo, blHayVuelto and txtVuelto, which PosteoConclusion uses for the drawer and the
// change. False means that the user cancelled or declined to exceed the credit limit.
bool frmVentas::PagoConclusion()
{
    const Dinero total = venta_.totales.total;
    if (pblPagoCredito && !pblPagoDoc) {
        const QVariant maximo = ValorSql(QStringLiteral("SELECT CreditoMax FROM Clientes WHERE IdCliente = ?"), {venta_.lnIdClienteVenta});
        // A client without a stored limit is not checked. With a limit of 1000 and open balances
        // of 700, 300 is available: a total of 450 asks the question and 250 does not.
        if (maximo.isValid() && !maximo.isNull()) {
            const Dinero saldo = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT ROUND(SUM(Saldo), 4) FROM CuentasC "
                                                                              "WHERE IdCliente = ? AND Saldo > 0"),
                                                               {venta_.lnIdClienteVenta}));
            const Dinero disponible = Dinero::desdeVariant(maximo) - saldo;
            // No stops the conclusion before anything is written.
            if (!disponible.esCero() && disponible < total
                && MostrarMensaje(QStringLiteral("Total mayor a límite de Crédito.\r¿Aplicar crédito?"),
                                  Estilo::SiNo | Estilo::Critico | Estilo::BotonPredeterminado2, QStringLiteral("CREDITO NO AUTORIZADO"))
                       != Respuesta::Si)
                return false;
        }
    }
    // The route seller's outlet is the PVentas row whose TipoPv is his negated id, so seller 7 is
    // looked up as -7. He is passed to the dialog when that outlet is selected or the sale is
    // consigned; otherwise 0 goes in.
    const QString r = mdlPrincipal::ObtenerDato(QStringLiteral("PVentas"), QStringLiteral("IdPVenta"), QStringLiteral("TipoPv = ?"),
                                                {-lnIdRutero});
    const int idPVenta = dcbEgreso->currentData().toInt();
    const int rutero = (QString::number(idPVenta) == r || venta_.blConsignado) ? lnIdRutero : 0;
    const int idDoc = dcbDocRg->currentData().toInt();
    const QString descripcion = MotivoIngresoVenta(idDoc, dcbDocRg->currentText(), txtDocRg->value());
    Dinero efectivo, diferencia;
    bool cancelo = true;
    if (blPagoConDocsVenta || blPagoCompleto) {
        auto p = std::make_unique<frmPagoVenta>(rutero, idPVenta, this);
        p->VENTA = true;
        p->PonerMonto(p->txtVenta, total);
        // The sale's own client: a route seller's sale is his own client row (-N).
        p->lnIdCliente = venta_.lnIdClienteVenta;
        p->FechaVenta = dtpFecha->date();
        p->dtpFecha->setDate(dtpFecha->date());
        p->TotalAPagar = total;
        // The dialog opens with the whole total as cash, so accepting it unchanged pays the sale
        // in full.
        p->PonerMonto(p->txtEfectivo, total);
        p->Total();
        p->txtDescripcion->setText(descripcion);
        p->txtDescripcion->setReadOnly(true);
        MostrarModal(*p);
        cancelo = p->Cancelo;
        if (!cancelo) {
            // Read once accepted: a cancelled dialog may hold what no amount is.
            efectivo = p->Monto(p->txtEfectivo);
            diferencia = p->Monto(p->txtDif);
            blPagoEfectivo = efectivo > Dinero();
            lblFormaPago->setText(blPagoEfectivo ? QStringLiteral("Efectivo") : QStringLiteral("Crédito"));
            lblFechaPago->setText(blPagoEfectivo ? QString() : TextoFecha(p->FechaPago));
            // Here the difference is total less paid: 100 paid on 80 gives -20, so a negative
            // value means change and is shown as 20.00.
            blHayVuelto = diferencia < Dinero();
            txtVuelto->setText(FormatoNumero(diferencia < Dinero() ? -diferencia : diferencia, QStringLiteral("0.00")));
            // The dialog outlives this method because its amounts are saved later, together with
            // the sale.
            pagoConclusion_ = std::move(p);
        }
    } else {
        auto p = std::make_unique<frmPagoVentaEfectivo>(rutero, idPVenta, this);
        p->PonerMonto(p->txtTotal, total);
        p->TotalAPagar = total;
        p->PonerMonto(p->txtDif, Dinero());
        p->PonerMonto(p->txtEfectivo, total);
        p->stDescripcion = descripcion;
        MostrarModal(*p);
        cancelo = p->Cancelo;
        if (!cancelo) {
            efectivo = p->Monto(p->txtEfectivo);
            diferencia = p->Monto(p->txtDif);
            blPagoEfectivo = efectivo > Dinero();
            txtVuelto->setText(FormatoNumero(diferencia, QStringLiteral("0.00")));
            lblFormaPago->setText(QStringLiteral("Efectivo"));
            lblFechaPago->clear();
            // In this dialog the difference is already paid less total, so the test runs the other
            // way from the one above: 100 on 80 gives 20.
            blHayVuelto = diferencia > Dinero();
            pagoConclusion_ = std::move(p);
        }
    }
    if (cancelo) return false;
    txtEfectivo->setText(FormatoNumero(efectivo, QStringLiteral("0.00")));
    return true;
}

// Asks for the serial numbers of the sale's products and returns false only when the capture was
// cancelled. The form is created once and reused on later attempts, until a successful save
// discards it.
bool frmVentas::CapturarSeries(int IdMovPVBD)
{
    if (!frmSeries) frmSeries = existencias::CrearCapturaSeries(this);
    if (!frmSeries) return true; // no capture installed: no line can need serial numbers
    frmSeries->NombreControl = QStringLiteral("mshVenta");
    frmSeries->Formulario = this;
    frmSeries->colIdProducto = 5;
    frmSeries->colIdDerivado = 6;
    frmSeries->colIdTipo = 7;
    // A new sale uses the fixed state, and a loaded one its own movement id negated, so movement
    // 250 gives -250.
    frmSeries->Estado = IdMovPVBD != 0 ? -IdMovPVBD : kSerieVendida;
    frmSeries->IdMovPVBD = IdMovPVBD;
    frmSeries->IdPVenta = qint16(dcbEgreso->currentData().toInt());
    frmSeries->CargarProductos();
    if (frmSeries->CargarProd && !pblREIMPRESION) frmSeries->Mostrar();
    return !frmSeries->Cancelo;
}

// Writes the captured numbers into the lines of the same product and derivative: a single one as "
// A1", a range as " Del A1  Al A9". Lines without any keep their text. It runs before the layout
// question and the save, which both come after it.
void frmVentas::AnotarSeries()
{
    if (!frmSeries) return;
    const auto series = frmSeries->Series();
    for (LineaVenta& l : venta_.lineas) {
        QString texto;
        for (const auto& s : series) {
            if (s.IdProducto != int(l.idProSer.numero()) || s.IdDerivado != int(l.idDerivado.numero())) continue;
            texto += s.NSerieFin.isEmpty() ? QLatin1Char(' ') + s.NSerie
                                           : QStringLiteral(" Del ") + s.NSerie + QStringLiteral("  Al ") + s.NSerieFin;
        }
        if (!texto.isEmpty()) l.series = stEtiquetaNSerie + texto;
    }
}

// Settles dispatch, serial numbers and layout, then saves through PosteoVenta, then handles drawer
// and receipt. It returns false as long as nothing was stored, and true once the save has gone
// through.
bool frmVentas::PosteoConclusion(int)
{
    blErrorGuardar = false;
    inDespacho_ = 0;
    auto soltarPago = [this] { pagoConclusion_.reset(); };
    // 3 puts the dispatch off and 0 means the goods leave now. With both serial numbers and
    // dispatch in use it is put off without asking.
    if ((chkDespacho->isVisible() && !chkDespacho->isChecked()) || (blNumerosDeSerie && blDespacho)) {
        inDespacho_ = 3;
    } else if (blDespacho && terminalPOS()
               && MostrarMensaje(QStringLiteral("¿Despachar inmediatamente?"),
                                 Estilo::SiNo | Estilo::Pregunta | Estilo::BotonPredeterminado2, QStringLiteral("Despacho"))
                      == Respuesta::No) {
        inDespacho_ = 3;
    }
    if (inDespacho_ == 0 && blNumerosDeSerie) {
        int idMovPVBD = 0;
        // A loaded sale hands over its existing outlet movement; a new one keeps 0, which
        // CapturarSeries reads as new.
        if (blDocumentoCargado && !rsVentaCargada.empty())
            idMovPVBD = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("MovPVenta"), QStringLiteral("IdMovPV"),
                                                          QStringLiteral("IdMov = ?"), {rsVentaCargada.front().idMov})));
        if (!CapturarSeries(idMovPVBD)) {
            soltarPago();
            blPagoCompleto = false;
            lblFormaPago->clear();
            return false;
        }
        AnotarSeries();
    }
    // The layout question waits for the user before the transaction opens, never inside it.
    if (inDespacho_ == 0 && (blSoloDescripcion || blNumerosDeSerie || blNotasObservaciones)
        && !venta_.terminal()->PrepararDetalleDoc()) {
        soltarPago();
        return false;
    }

    // A plain pointer for the callback and the reading of amounts below; pagoConclusion_ still
    // owns the dialog, so it must not be used after soltarPago.
    QDialog* dialogo = pagoConclusion_.get();
    PosteoVenta posteo;
    if (blNumerosDeSerie && !blDespacho) posteo.captura = frmSeries.get();
    if (dialogo) {
        // The payment has to point at the sale's movement, whose id is not known until the save is
        // under way, so PosteoVenta receives this as a callback.
        posteo.guardarPago = [this, dialogo](int idMov, const QString& texto) {
            if (auto* e = qobject_cast<frmPagoVentaEfectivo*>(dialogo)) {
                e->lnIdMov = idMov;
                e->stDescripcion = texto;
                QString fecha = TextoFecha(dtpFecha->date());
                int clave = 0;
                e->Guardar(fecha, clave);
            } else if (auto* p = qobject_cast<frmPagoVenta*>(dialogo)) {
                p->lnIdMov = idMov;
                p->txtDescripcion->setText(texto);
                p->Guardar();
                if (p->AbonarDif) AcreditarVuelto(venta_.lnIdClienteVenta, idMov, p->Monto(p->txtDif));
            }
        };
        // Taken before the save, while the dialog still holds exactly what the user accepted;
        // guardarPago changes its movement id and description.
        if (auto* e = qobject_cast<frmPagoVentaEfectivo*>(dialogo)) posteo.reponerPago = e->Recordar();
        else if (auto* p = qobject_cast<frmPagoVenta*>(dialogo)) posteo.reponerPago = p->Recordar();
    }
    ResultadoVenta r;
    const VentaPorGuardar documento = documentoConclusion();
    qint64 numeroPrimero = 0; // a split sale's later parts move past the first's number
    try {
        // A cash desk's document holds so many rows: a longer sale is stored as several.
        const int filas = blCajaVentas ? venta_.terminal()->FilasDocumento(false) : 0;
        // A row limit of 0, or of 1000 and above, means no splitting.
        const auto partes = filas > 0 && filas < 1000 && venta_.filas() > filas ? DividirPorFilas(venta_.lineas, filas)
                                                                               : std::vector<std::vector<LineaVenta>>();
        if (partes.size() > 1) {
            // With parts numbered 120, 121 and 122, the notice about the number works with 120
            // while the screen ends on 122. The movement id is set to 0 because the sale has
            // several.
            const std::vector<ResultadoVenta> guardadas = GuardarPartes(posteo, documento, partes);
            numeroPrimero = guardadas.front().nDoc;
            r = guardadas.back();
            r.idMov = 0;
        } else {
            r = posteo.Guardar(documento, venta_.lineas);
            numeroPrimero = r.nDoc;
        }
    } catch (const SinExistencia&) {
        // ValidarVenta reads the stock again and shows its own message if it finds short rows; the
        // one here appears only when it finds nothing to refuse, so the user sees a single
        // message.
        soltarPago();
        blErrorGuardar = true;
        // The checks mark the short lines; when only the lines together are short, none is.
        if (ValidarVenta())
            MostrarMensaje(kAgotada, Estilo::Exclamacion, QString());
        return false;
    } catch (const RangoExcedido&) {
        soltarPago();
        MostrarMensaje(caja::kRangoExcedido, Estilo::Critico, QStringLiteral("Error"));
        // The range is used up: the terminal takes no further sale on it.
        pblErrorRes = true;
        return false;
    } catch (const ErrorBaseDatos& e) {
        soltarPago();
        mostrarFallaGuardado(e, documento.idDocRg, documento.nDoc.Leido().value_or(0), documento.numeroPropuesto);
        return false;
    }
    // The sale is stored from here on. A false return below would leave the button enabled, and
    // accepting again would save the same sale twice.
    plnIdMov = r.idMov;
    lnidventa = r.idVenta;
    lnIdMovPV = r.idMovPV;
    txtDocRg->setValue(int(r.nDoc));
    // The capture is dropped only now because posteo.captura points into it during the save. The
    // next sale then starts with an empty one.
    if (posteo.captura && posteo.captura->CargarProd) frmSeries.reset();
    // The notice is for a number the system proposed: shown as 120 and stored as 121, the user is
    // told. A typed number is not replaced this way.
    if (const QString aviso = AvisoNumeroTomado(ConArticulo(documento.documento), documento.nDoc.Leido().value_or(0), numeroPrimero);
        documento.numeroPropuesto && !aviso.isEmpty())
        MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Venta"));

    // Committed: now the payment's receipt, the drawer, the receipt and the change.
    Dinero vuelto;
    Dinero efectivo;
    // The amounts are read here because the dialog is released further down.
    if (auto* e = qobject_cast<frmPagoVentaEfectivo*>(dialogo)) {
        efectivo = e->Monto(e->txtEfectivo);
        vuelto = e->Monto(e->txtDif);
    } else if (auto* p = qobject_cast<frmPagoVenta*>(dialogo)) {
        // The sale's number is claimed after its payment: the receipt shows the one it took.
        if (!r.motivoPago.isEmpty()) p->txtDescripcion->setText(r.motivoPago);
        p->ImprimirGuardado();
        if (const QString aviso = p->AvisoNumero(); !aviso.isEmpty()) MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Venta"));
        efectivo = p->Monto(p->txtEfectivo);
        // Its difference is the total less what was paid; the receipt shows paid less total.
        const Dinero diferencia = p->Monto(p->txtDif);
        if (diferencia < Dinero()) vuelto = -diferencia;
    }
    ServiciosTerminal* t = venta_.terminal();
    bool gavetaAbierta = false;
    if (dialogo && terminalPOS()) {
        fmeEfectivo->raise();
        fmeCashDrawer->show();
        fmeCashDrawer->raise();
        if (blCashDrawerPOS || blCashDrawerGen) {
            t->AbrirGaveta();
            gavetaAbierta = true;
        }
        if (blImpresoraPOS || blImpresoraGen) {
            // Without immediate printing the whole receipt comes out now, the client included
            // unless he is asked for at the end. With it, only the footer is added.
            if (!blImpresionInmediata) {
                blImprimirRecibo = true;
                txtVenta->clear();
                t->ImprimirEncabezado();
                if (!blClienteAlPie) t->ImprimirCliente();
                t->ImprimirDetalle();
            }
            t->ImprimirPie(venta_.totales.subtotal, venta_.cyDescuento, efectivo, vuelto);
        }
    }
    soltarPago();
    QString rotulo;
    // The label chosen here also decides whether the drawer opens below: while it is empty,
    // neither the drawer nor the change message follows.
    if (blPagoEfectivo && blImpresoraGen) {
        // The raw receipt printer opens its drawer on the bell character; a printer the load
        // could not open was reported then.
        if (blImpresoraAbierta) ImprimirDirecto(QString(QChar(7)));
        rotulo = QStringLiteral("Vuelto:  ");
    } else if (!blEquipoAutorizado && blPagoEfectivo && (blCashDrawerPOS || blCashDrawerGen)) {
        rotulo = QStringLiteral("VUELTO:  ");
    }
    if (!rotulo.isEmpty()) {
        // gavetaAbierta keeps the drawer from being opened a second time for the same sale. The
        // change is announced in a message only where its field is not visible.
        if (!gavetaAbierta) t->AbrirGaveta();
        if (!txtVuelto->isVisible() && blHayVuelto)
            MostrarMensaje(rotulo + TextoMoneda(Dinero::desdeTexto(txtVuelto->text())), Estilo::Informacion, QString());
    }
    if (blNoDetalle) t->ResumirDetalle();
    return true;
}

// Runs after a successful save, and not for b equal to 2. The button is disabled first, so the
// stored sale cannot be accepted again while notices and printing go on.
void frmVentas::CompletarVenta()
{
    btnAceptar->setEnabled(false);
    if (blCajaVentas) EnviarAvisoEstacion(QStringLiteral("ACAJA"));
    if (blDespacho) EnviarAvisoEstacion(QStringLiteral("ADESP"));
    // A document named VENTA, in whatever case, is not printed here.
    if (dcbDocRg->currentText().toUpper() != QStringLiteral("VENTA") && blImpresionInmediata && !blEquipoAutorizado)
        venta_.terminal()->ImprimirDocumento(1);
    if (terminalPOS()) {
        txtVenta->clear();
        if (auto* c = findChild<QLineEdit*>(QStringLiteral("txtCliente"))) c->clear();
        if (MenuTerminal()) return;
        if (auto* producto = findChild<QWidget*>(QStringLiteral("fmeProducto"))) producto->raise();
    } else if (blIniciarVentaAuto) {
        // The order of these branches matters: a route seller on a station that starts sales by
        // itself gets a new sale, not his menu.
        NuevaVenta();
        if (!blEquipoAutorizado && txtProducto->isEnabled() && txtProducto->isVisible()) txtProducto->setFocus();
    } else if (pblEsRutero) {
        MenuRutero();
    } else {
        MenuVenta();
    }
    blPagoCompleto = false;
    lblFormaPago->clear();
}

// Stores a quotation without payment, seller code or serial numbers. With one loaded the user
// chooses between replacing it, saving a new one and cancelling, which leaves everything as it
// was.
void frmVentas::ConcluirCotizacion(bool nAuto)
{
    const QString doc = dcbDocRg->currentText();
    // An id of -1 means no quotation is loaded, so there is nothing to replace and the question is
    // skipped.
    const int respuesta = lnIdCotizacion == -1 ? Respuesta::No
                                               : MostrarMensaje(QStringLiteral("¿Desea reemplazar ") + doc + QStringLiteral(" existente? "),
                                                                Estilo::SiNoCancelar | Estilo::Pregunta, QStringLiteral("Confirmación"));
    if (respuesta == Respuesta::Cancelar) return;
    const bool reemplazar = respuesta == Respuesta::Si;
    if (reemplazar) {
        // A replacement goes back to the stored quotation's number, even if another one is on the
        // screen.
        if (dbNDocCotizacion > 0) txtDocRg->setValue(int(dbNDocCotizacion));
    } else {
        dtpFecha->setDate(QDate::currentDate());
        // The proposal is read again; a number the user typed stays his.
        if (nAuto && propuestaDoc_.idDocRg != 0) dcbDocRg_Click(1);
    }
    PosteoVenta posteo;
    // Taken after the number and the date above are settled, since it copies both from the screen.
    const VentaPorGuardar documento = documentoConclusion();
    try {
        const ResultadoVenta r = posteo.GuardarCotizacion(documento, venta_.lineas, reemplazar);
        plnIdMov = r.idMov;
        txtDocRg->setValue(int(r.nDoc));
        if (const QString aviso = AvisoNumeroTomado(ConArticulo(documento.documento), documento.nDoc.Leido().value_or(0), r.nDoc);
            documento.numeroPropuesto && !aviso.isEmpty())
            MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Venta"));
    } catch (const ErrorBaseDatos& e) {
        // When replacing, the number is the quotation's own and so already in use; passing true
        // keeps a failure from being shown as a typed number that someone else took.
        mostrarFallaGuardado(e, documento.idDocRg, documento.nDoc.Leido().value_or(0), documento.numeroPropuesto || reemplazar);
        return;
    }
    btnAceptar->setEnabled(false);
    if (blIniciarVentaAuto) {
        NuevaVenta();
        if (!blEquipoAutorizado && txtProducto->isEnabled() && txtProducto->isVisible()) txtProducto->setFocus();
    } else {
        MenuVenta();
    }
    blPagoCompleto = false;
    lblFormaPago->clear();
}

} // namespace zelbo
