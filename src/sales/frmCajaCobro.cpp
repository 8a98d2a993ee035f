// The cash desk's charge, its document choice, its clearing and its print.

#include "sales/frmCaja.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "devices/Gaveta.h"
#include "posting/CreditoVuelto.h"
#include "posting/Numeracion.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoSql.h"
#include "sales/ControlesCaja.h"
#include "sales/frmPagoVenta.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "ui/Dialogos.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/TextoLayout.h"
#include "posting/NumeroTecleado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace zelbo {

namespace {
const QString kVenta = QStringLiteral("Venta");
const QString kTituloCaja = QStringLiteral("Caja");
// Takes the thousands commas out before Val reads the text, so "1,250.50" gives 1250.5.
double numero(const QString& t) { return Val(QString(t).remove(QLatin1Char(','))); }
} // namespace

// Runs the charge from start to end: checks, payment dialog, posting, then the closing steps. The
// dialog only collects the payment; it is stored later, inside caja::CobrarVentaEnCola, through
// the guardar callback. A cancelled dialog or a database error leaves the accept button enabled,
// so the same sale can be tried again.
void frmCaja::CobrarVenta()
{
    const int idVenta = VentaElegida();
    if (idVenta == 0 || !btnAceptar->isEnabled()) {
        blPagoConDocs = false;
        return;
    }
    // The payment dialogs are modal and keep handling events, so other work can reach this screen
    // in the middle of a charge. The flag marks that time.
    blOcupado = true;
    // Whatever way the charge ends, a notice may reload the queue again afterwards.
    struct Libre {
        bool& b;
        // Runs on each return and also when an exception leaves the method, so no exit path has to
        // clear the flag itself.
        ~Libre() { b = false; }
    } libre{blOcupado};
    if (!ValidarCobro()) {
        blPagoConDocs = false;
        return;
    }
    const auto yaCobrada = [this] {
        MostrarMensaje(QStringLiteral("La venta ya fue cobrada en otra caja."), Estilo::Informacion, kTituloCaja);
        blPagoConDocs = false;
        CargarCola();
    };
    // Checked before any money is taken; the charge's claim is the real guard.
    if (!mdlPrincipal::ExisteRegistro(QStringLiteral("Ventas"), QStringLiteral("IdVenta = ? AND Estado = 3"), {idVenta})) {
        yaCobrada();
        return;
    }
    // Read before pagar, which needs it to look up the client's account and to fill in either
    // dialog.
    lnIdMovVenta = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("VWVentasEnCola"), QStringLiteral("IdMov"),
                                                     QStringLiteral("IdVenta = ?"), {idVenta})));
    bool cancelo = false;
    std::function<void(int)> guardar;
    std::function<void()> trasConfirmar;
    Dinero vuelto;
    pagar(cancelo, guardar, vuelto, trasConfirmar);
    if (cancelo) return;

    caja::Cobro c;
    c.idVenta = idVenta;
    c.idDocRg = dcbDocRg->currentData().toInt();
    c.documento = dcbDocRg->currentText();
    c.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    c.autorizado = blEquipoAutorizado && inCaja != 0;
    // A waiting sale that already carries its number keeps it, on an authorised register too:
    // a new one would leave a gap in the range.
    c.tomarContador = numeroDelContador_;
    c.fecha = dtpFecha->date();
    c.cliente = txtCliente->text();
    c.total = monto(txtTotal);
    c.idResolucion = inIdResolucion;
    c.alResolucion = lnAlResolucion;
    // Handed over without being called here: the posting runs it with the movement's id, so the
    // payment is stored as part of the charge.
    c.guardarPago = guardar;
    caja::ResultadoCobro r;
    try {
        r = caja::CobrarVentaEnCola(c);
    } catch (const caja::VentaYaCobrada&) {
        yaCobrada();
        return;
    } catch (const ErrorBaseDatos& e) {
        // A broken business rule is shown as a warning under the sale's title; other database
        // errors are shown as critical.
        const bool regla = e.numero == posteo::kErrorRegla;
        MostrarMensaje(e.descripcion, regla ? Estilo::Exclamacion : Estilo::Critico, regla ? kVenta : QStringLiteral("Error"));
        return;
    }
    // Reached only when the charge returned without an exception. It is empty after the cash
    // dialog, hence the test.
    if (trasConfirmar) trasConfirmar();
    // Only the counter's number moves on by itself; a typed or the sale's own one was refused.
    if (c.tomarContador)
        if (const QString aviso = AvisoNumeroTomado(ConArticulo(c.documento), c.nDoc.Leido().value_or(0), r.nDoc); !aviso.isEmpty())
            MostrarMensaje(aviso, Estilo::Informacion, kVenta);
    terminarCobro(r, vuelto);
    blPagoConDocs = false;
}

// Chooses between two dialogs: frmPagoVenta when payment with documents was asked for, otherwise
// the shorter cash one. Nothing is stored here. The accepted dialog is captured in guardar, which
// the posting calls later. When the sale is already on the client's account the method returns
// with cancelo false and guardar empty, so the charge goes on without asking for a payment.
void frmCaja::pagar(bool& cancelo, std::function<void(int)>& guardar, Dinero& vuelto, std::function<void()>& trasConfirmar)
{
    const Dinero total = monto(txtTotal);
    const int idDoc = dcbDocRg->currentData().toInt();
    // Document 1 carries no number, so its text is fixed. Another document, say one called Factura
    // with 1050 in the box, gives "Pago Factura No. 1050".
    const QString texto = idDoc == 1 ? QStringLiteral("Pago por Venta")
                                     : QStringLiteral("Pago ") + dcbDocRg->currentText() + QStringLiteral(" No. ") + txtDocRg->text();
    if (blPagoConDocsVenta || blPagoConDocs) {
        // A sale already on the client's account is not paid again here.
        if (!Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT SUM(Monto) FROM CuentasC WHERE IdMov = ?"), {lnIdMovVenta})).esCero())
            return;
        // Shared ownership, because both callbacks capture the dialog and read it after this
        // method has returned.
        auto p = std::make_shared<frmPagoVenta>(0, 0, this);
        p->VENTA = true;
        p->lnIdCliente = lnIdCliente;
        p->FechaVenta = dtpFecha->date();
        p->TotalAPagar = total;
        p->PonerMonto(p->txtVenta, total);
        // The cash box starts at the full total, so accepting the dialog untouched means exact
        // cash. Total() is called after both amounts are in place.
        p->PonerMonto(p->txtEfectivo, total);
        p->Total();
        p->txtDescripcion->setText(texto);
        p->txtDescripcion->setReadOnly(true);
        // Selects this register's cash box, or number 1 when the equipment has none. If it is not
        // in the list, the dialog keeps its own selection.
        const int i = p->dcbCaja->findData(inCaja != 0 ? int(inCaja) : 1);
        if (i >= 0) p->dcbCaja->setCurrentIndex(i);
        p->lnIdMov = lnIdMovVenta;
        // Closed in any way but its accept, the dialog took no payment.
        if (MostrarModal(*p) != QDialog::Accepted || p->Cancelo) {
            cancelo = true;
            return;
        }
        const Dinero efectivo = p->Monto(p->txtEfectivo);
        const Dinero dif = p->Monto(p->txtDif);
        blPagoEfectivo = efectivo > Dinero();
        // The change a client leaves with the business ("Acreditar diferencia") is credited, not handed back.
        const bool abonar = p->AbonarDif || p->chkNoVuelto->isChecked();
        // A negative difference is money over the total. With cash received and dif at -25.00,
        // vuelto becomes 25.00; if the client leaves the change, vuelto stays at zero and no
        // change is announced.
        if (!abonar && dif < Dinero() && blPagoEfectivo) vuelto = -dif;
        cyEfectivo = efectivo;
        lblFormaPago->setText(blPagoEfectivo ? QStringLiteral("Efectivo") : QStringLiteral("Crédito"));
        lblFechaPago->setText(blPagoEfectivo ? QString() : TextoFecha(p->FechaPago));
        // Copied by value, so the credit goes to the client of this payment whatever the screen's
        // field holds when the callback runs.
        const int cliente = lnIdCliente;
        // Called once per try of the posting: each try starts from the dialog as accepted.
        guardar = [p, cliente, reponer = p->Recordar()](int idMov) {
            reponer();
            // The id given by the posting replaces the one read from the queue view before the
            // dialog opened.
            p->lnIdMov = idMov;
            p->Guardar();
            if (p->AbonarDif) AcreditarVuelto(cliente, idMov, p->Monto(p->txtDif));
        };
        trasConfirmar = [p] { p->ImprimirGuardado(); };
        return;
    }
    auto e = std::make_shared<frmPagoVentaEfectivo>(0, 0, this);
    e->PonerMonto(e->txtTotal, total);
    e->TotalAPagar = total;
    e->PonerMonto(e->txtDif, Dinero());
    e->PonerMonto(e->txtEfectivo, total);
    e->stDescripcion = texto;
    e->lnIdMov = lnIdMovVenta;
    if (MostrarModal(*e) != QDialog::Accepted || e->Cancelo) {
        cancelo = true;
        return;
    }
    cyEfectivo = e->Monto(e->txtEfectivo);
    blPagoEfectivo = cyEfectivo > Dinero();
    vuelto = e->Monto(e->txtDif);
    // The dialog gives change as a negative difference, while terminarCobro expects it positive:
    // -12.50 becomes 12.50.
    if (vuelto < Dinero()) vuelto = -vuelto;
    lblFormaPago->setText(QStringLiteral("Efectivo"));
    lblFechaPago->clear();
    const QDate fecha = dtpFecha->date();
    // The date is captured with the dialog, so the payment is stored with the date the desk showed
    // when it was accepted.
    guardar = [e, fecha, reponer = e->Recordar()](int idMov) {
        reponer();
        e->lnIdMov = idMov;
        QString f = TextoFecha(fecha);
        int clave = 0;
        e->Guardar(f, clave);
    };
}

// Closes a charge that is already stored. The order matters: the number and the change go into
// their boxes first because the receipt reads the screen, and btnNuevo_Click or MenuAcciones comes
// last, after the print and the change notice have used this sale's data.
void frmCaja::terminarCobro(const caja::ResultadoCobro& r, Dinero vuelto)
{
    // Committed: the number stored, then the drawer, the change and the print.
    if (dcbDocRg->currentData().toInt() > 1) txtDocRg->setText(QString::number(r.nDoc));
    txtVuelto->setText(FormatoNumero(vuelto, QStringLiteral("0.00")));
    mshVenta->setEnabled(false);
    // Nothing is opened for a payment without cash. When both drawer settings are on, the one with
    // its own port and mode wins.
    if (blPagoEfectivo) {
        if (blCashDrawerGen) AbrirGavetaPuerto(stModoGaveta, stEcoGaveta);
        else if (blCashDrawerPOS) AbrirGaveta();
    }
    // Must come before the print below: btnPrint_Click refuses to print while this button is
    // enabled. CobrarVenta also returns at once when it is disabled, so the sale on screen cannot
    // be charged a second time.
    btnAceptar->setEnabled(false);
    dltEnCola->setEnabled(false);
    if ((blImpresoraPOS || blImpresoraGen) && vuelto > Dinero()) {
        txtMsg->setText(QStringLiteral("VUELTO: ") + TextoMoneda(vuelto));
        // Sized to its text before it is centred, since the position depends on the final width:
        // in a table 600 wide, a box of 200 goes to x = 200.
        txtMsg->adjustSize();
        txtMsg->move((mshVenta->width() - txtMsg->width()) / 2, (mshVenta->height() - txtMsg->height()) / 2);
        txtMsg->show();
    }
    // Lets the change message be painted now, before the print and the modal notice hold up the
    // screen.
    QCoreApplication::processEvents();
    const bool autorizado = blEquipoAutorizado && inCaja > 0;
    if (blImpresionInmediata || autorizado) btnPrint_Click();
    if (vuelto > Dinero()) MostrarMensaje(TextoVuelto(vuelto), Estilo::Informacion, kVenta);
    if (blIniciarVentaAuto || autorizado) btnNuevo_Click();
    else MenuAcciones();
}

// Returns true when the charge may go on; each refusal but the answer No to the zero-number
// question tells the user why. Only a number that does not come from the counter is checked
// against the ones already used.
bool frmCaja::ValidarCobro()
{
    // A screen left open past midnight still shows yesterday, so the charge is moved to today. If
    // the day has not changed since the last clearing, a date chosen by hand is kept.
    if (QDate::currentDate() != dtFechaCaja) dtpFecha->setDate(QDate::currentDate());
    if (lnIdCliente == 0) {
        MostrarMensaje(QStringLiteral("Seleccione un cliente."), Estilo::Pregunta, kVenta);
        txtCliente->setFocus();
        return false;
    }
    const int idDoc = dcbDocRg->currentData().toInt();
    const std::optional<qint64> leido = NumeroTecleado::DeTexto(txtDocRg->text()).Leido();
    if (!leido) {
        MostrarMensaje(TextoNumeroInvalido(txtDocRg->text()), Estilo::Exclamacion, kVenta);
        txtDocRg->setFocus();
        return false;
    }
    const qint64 n = *leido;
    // Zero is allowed for a numbered document, but only after the user confirms it. Document 1 has
    // no number and skips the question.
    if (idDoc != 1 && n == 0
        && MostrarMensaje(QStringLiteral("El número del documento\rde venta es cero\r¿Desea continuar"), Estilo::SiNo | Estilo::Pregunta,
                          kVenta)
               == Respuesta::No)
        return false;
    // The counter's number is taken as it stands when the charge is stored.
    if (numeroDelContador_ || (blEquipoAutorizado && inCaja != 0) || n == 0) return true;
    // Reached with a nonzero number that was typed or belongs to the sale. The sale's id goes
    // along with it.
    if (caja::NumeroUsado(idDoc, n, VentaElegida())) {
        MostrarMensaje(Numeracion::MensajeUsado(caja::kNumeroUsado, idDoc, Numeracion::Modo{}, n), Estilo::Exclamacion, kVenta);
        return false;
    }
    return true;
}

// Brings the screen back to its state before a sale, while keeping the chosen document. On an
// authorised register it also checks that the range still has numbers left and, if not, closes it.
void frmCaja::LimpiarPantalla()
{
    // No number is an empty box: a "0" left in it would count as typed.
    txtDocRg->clear();
    for (QLineEdit* t : {txtDesc, txtTotal, txtSubTotal1, txtVuelto}) t->setText(QStringLiteral("0"));
    for (QLineEdit* t : {txtTLetras, txtNit, txtCliente, txtNombres, txtApellidos}) t->clear();
    lblFormaPago->clear();
    lblFechaPago->clear();
    dtpFecha->setDate(QDate::currentDate());
    // Set together with the date box, so that ValidarCobro can tell later whether the day has
    // changed.
    dtFechaCaja = QDate::currentDate();
    // Client 1 is the starting client; zero would make ValidarCobro refuse the charge.
    lnIdCliente = 1;
    // The previous sale's cash must not reach this sale's receipt.
    cyEfectivo = Dinero();
    for (QTableWidget* t : {mshCliente, mshDireccion}) {
        t->clear();
        t->setRowCount(1);
        t->setColumnCount(1);
    }
    mshVenta->clearContents();
    mshVenta->setRowCount(1);
    mshCampos->clearContents();
    mshCampos->setRowCount(1);
    blOcupado = false;
    blMenuEsc = true;
    // Undoes the lock set by terminarCobro, so charging is possible again and printing is refused
    // until the next charge is stored.
    btnAceptar->setEnabled(true);
    blPagoEfectivo = false;
    // Has to come after the number box is cleared above, because it writes the chosen document's
    // number there.
    CambiarDocumento();
    txtTotalCliente->hide();
    lblTotalCliente->hide();
    txtMsg->hide();
    const int idDoc = dcbDocRg->currentData().toInt();
    // Without a range the screen is already closing; there is no end to compare with.
    if (blEquipoAutorizado && inCaja != 0 && idDoc != 0 && inIdResolucion != 0) {
        // Reads the counter again, and its value replaces the number CambiarDocumento has just
        // written.
        const QVariant n = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {idDoc});
        if (!n.isValid()) return;
        txtDocRg->setText(QString::number(n.toLongLong()));
        // With a range ending at 500, a counter at 500 still passes and 501 does not: the range is
        // then set to Estado 0 and the screen is marked to close.
        if (n.toLongLong() > lnAlResolucion) {
            MostrarMensaje(caja::kRangoExcedido, Estilo::Critico, QStringLiteral("Error"));
            EjecutarSql(QStringLiteral("UPDATE Resoluciones SET Estado = 0 WHERE IdResolucion = ?"), {inIdResolucion});
            blCerrar = true;
        }
    }
}

// Settles the number and the print settings for the chosen document. A sale already stored under
// this document keeps its own number; otherwise the document's counter is shown and
// numeroDelContador_ tells the charge to take the number from there.
void frmCaja::CambiarDocumento()
{
    if (dcbDocRg->currentIndex() < 0 || dcbDocRg->currentData().toInt() == 0) {
        // Falls back to document 1 without sending the combo's change signals, as the rest of this
        // method already does the work of a change.
        const QSignalBlocker b(dcbDocRg);
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(1));
    }
    const int idDoc = dcbDocRg->currentData().toInt();
    if (idDoc == 1) {
        txtDocRg->clear();
        txtDocRg->hide();
        numeroDelContador_ = false;
    } else if (idDoc > 1) {
        const QVariant contador = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {idDoc});
        if (contador.isValid()) {
            // If the sale was stored as document 2 with number 310, choosing 2 shows 310 and turns
            // the counter off. Choosing document 3, with its counter at 87, shows 87 and turns it
            // on.
            qint64 propio = 0;
            for (const caja::FilaCola& f : rsCola)
                if (f.idVenta == VentaElegida() && f.idDocRg == idDoc) propio = f.nDoc;
            numeroDelContador_ = propio == 0;
            const qint64 n = propio != 0 ? propio : contador.toLongLong();
            // A counter at zero leaves the box empty, since a written 0 would count as typed.
            txtDocRg->setText(n > 0 ? QString::number(n) : QString());
            txtDocRg->show();
        }
    }
    // Read again on each change because the layout, printer, paper and copies belong to the
    // document; the receipt's format file is updated with them.
    ajustes = ventas::LeerAjustesDocumento(subclave());
    recibo.stArchivoFormato = ajustes.archivoRecibo();
    const QString nombre = QFileInfo(ajustes.stArchivoFormato).fileName();
    chkQuib->setText(nombre);
    // Without a layout the box is unticked, and btnPrint_Click then opens the layout choice
    // instead of printing.
    chkQuib->setChecked(!nombre.isEmpty());
}

// An authorised register is offered only its assigned document, and is marked to close when there
// is none. Other equipment gets the sale document types without quotations, with the saved choice
// selected.
void frmCaja::LlenarDocumentos()
{
    // The earlier value is put back at both exits, so a call made during a longer load does not
    // end that load's flag too soon.
    const bool previo = cargando_;
    cargando_ = true;
    dcbDocRg->clear();
    if (blEquipoAutorizado && inCaja != 0) {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE IdDocRg = ?"), {int(lnDocVenta)});
        if (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
        dcbDocRg->setCurrentIndex(dcbDocRg->count() > 0 ? 0 : -1);
        if (dcbDocRg->currentText().isEmpty()) {
            blCerrar = true;
            MostrarMensaje(QStringLiteral("No se ha asignado documento. "), Estilo::Critico, QString());
        }
        cargando_ = previo;
        return;
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE (TipoD = 0 OR TipoD = 2 OR TipoD = 8) "
                                             "AND Documento <> ? ORDER BY IdDocRg"),
                              {QStringLiteral("Cotización")});
    while (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
    // If the saved document is no longer in the list, document 1 is selected.
    int i = dcbDocRg->findData(int(Val(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kTituloCaja))));
    if (i < 0) i = dcbDocRg->findData(1);
    dcbDocRg->setCurrentIndex(i);
    cargando_ = previo;
}

// Adds up the table and writes the results to the text boxes, from where the charge, the dialogs
// and the receipt read them back. It must therefore run after a change to the lines or the
// discount and before a charge.
void frmCaja::CalcularTotales()
{
    Dinero subtotal, ahorro;
    double peso = 0;
    for (int f = 0; f < mshVenta->rowCount(); ++f) {
        const Dinero importe = Dinero::desdeTexto(QString(caja::Celda(mshVenta, f, 4)).remove(QLatin1Char(',')));
        // The sign of column 5 decides the direction. A line of 100.00 with 2 there and one of
        // 30.00 with -1 give a subtotal of 70.00; a discount of 5.00 then leaves a total of 65.00.
        if (numero(caja::Celda(mshVenta, f, 5)) > 0) subtotal = subtotal + importe;
        else subtotal = subtotal - importe;
        // Column 3 counts as savings only when that setting is on, and empty cells are skipped.
        if (blDifAhorroDesc && !caja::Celda(mshVenta, f, 3).isEmpty())
            ahorro = ahorro + Dinero::desdeTexto(QString(caja::Celda(mshVenta, f, 3)).remove(QLatin1Char(',')));
        // Column 0 times column 11 for each line: 3 and 0.5 add 1.5.
        peso += numero(caja::Celda(mshVenta, f, 0)) * numero(caja::Celda(mshVenta, f, 11));
    }
    txtTotalPeso->setText(mdlPrincipal::PesoEnTexto(peso));
    txtSubTotal1->setText(FormatoNumero(subtotal, QStringLiteral("0.00")));
    const Dinero total = subtotal - monto(txtDesc);
    txtTotal->setText(FormatoNumero(total, QStringLiteral("0.00")));
    if (!(ahorro < Dinero())) txtAhorro->setText(TextoMoneda(ahorro));
    // Spells out the total after the discount, not the subtotal.
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(total.aDouble()));
}

// Gathers the receipt's data from the screen at print time. LeerPantallaRecibo goes first, and the
// values set after it are the ones that stand.
void frmCaja::datosRecibo()
{
    ventas::DatosRecibo& d = recibo.datos;
    caja::LeerPantallaRecibo(*this, d);
    d.stResolucion = stResolucion;
    d.stFechaResolucion = stFechaResolucion;
    d.stRangoResolucion = stRangoResolucion;
    d.stSerie = stSerie;
    d.vendedor = dcbVendedor->currentText();
    d.notas = txtNotasG->text();
    // The box holds currency text, so the Q is removed and "Q12.50" is passed on as "12.50".
    d.ahorro = QString(txtAhorro->text()).remove(QLatin1Char('Q')).trimmed();
    d.subTotal = monto(txtSubTotal1);
    d.descuento = monto(txtDesc);
    d.total = monto(txtTotal);
    d.efectivo = cyEfectivo;
    // Filled in by terminarCobro, which is why that method writes the change before it prints.
    d.vuelto = monto(txtVuelto);
}

// Takes one of three ways: the layout choice when none is set or its box is unticked, the ticket,
// or the document's own layout. The choice comes before the check for a stored sale, so a layout
// can be picked before charging.
void frmCaja::btnPrint_Click()
{
    if (ajustes.stArchivoFormato.isEmpty() || !chkQuib->isChecked()) {
        // The layout choice of the document, kept under this screen's own sub-key.
        caja::ElegirPlantilla(*this, documento_, ajustes, *chkQuib, subclave());
        recibo.stArchivoFormato = ajustes.archivoRecibo();
        return;
    }
    // An enabled accept button means the sale on screen has not been charged yet.
    if (btnAceptar->isEnabled()) {
        MostrarMensaje(QStringLiteral("Debe guardar antes de poder imprimir."), Estilo::Exclamacion, QStringLiteral("Impresión"));
        return;
    }
    // The layout's name is compared in capitals, so its case does not matter. An authorised
    // register prints the ticket whatever layout is chosen.
    if (chkQuib->text().toUpper() == QLatin1String("TICKET.QIB") || (blEquipoAutorizado && inCaja >= 1)) {
        // The format is read only when it has not been read before and a ticket printer is
        // configured.
        if (!recibo.blFormatoLeido && (blImpresoraPOS || blImpresoraGen)) recibo.LeerFormatoTicket();
        datosRecibo();
        recibo.ImprimirTicket();
        return;
    }
    // One pass per copy: 2 prints twice and 0 prints nothing. A nonzero result ends the loop, so
    // the copies left are not tried.
    for (int i = 0; i < ajustes.byCopias; ++i) {
        // Fresh copies on each pass, so the saved settings stay as they are whatever the print
        // call does with its arguments.
        QString archivo = ajustes.stArchivoFormato, impresora = ajustes.stImpresora, papel = ajustes.stPapel;
        if (ImprimirPlantillaEnPantalla(this, archivo, ajustes.byOrientacion, impresora, papel) != 0) return;
    }
}

} // namespace zelbo
