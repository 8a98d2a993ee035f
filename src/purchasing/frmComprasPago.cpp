// Payments and the save of the purchase screen.

#include "purchasing/frmCompras.h"
#include "purchasing/frmOCompras.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoCaja.h"
#include "purchasing/PosteoCompra.h"
#include "sales/frmCredito.h"
#include "shell/PantallasMenu.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"
#include "purchasing/Proveedores.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

namespace zelbo::compras {

namespace {

// Reduces the currency of an account to 0 or 1. An account that is not found, or whose currency is
// null, counts as 0.
int MonedaCuenta(int idCuenta)
{
    return ValorSql(QStringLiteral("SELECT Moneda FROM Cuentas WHERE IdCuenta = ?"), {idCuenta}).toInt() == 0 ? 0 : 1;
}

} // namespace

// Rebuilds the visible list from pagos in the same order. btnSup_Click and EditarPago use the row
// number as an index into pagos, so the two lists must stay aligned, and any change to a payment
// has to end here.
void frmCompras::mostrarPagos()
{
    lstDocPago->clear();
    for (const ItemPago& i : pagos.lstDocPago) {
        auto* item = new QListWidgetItem(i.texto, lstDocPago);
        item->setData(Qt::UserRole, i.id);
    }
    const bool credito = pagos.ExistePago(QStringLiteral("Crédito"));
    // With a credit payment the list gives up some height to the due date box shown with it.
    lstDocPago->setFixedHeight(credito ? 36 : 50);
    if (credito && pagos.fechaPago.isValid()) {
        dtpFechaPago->setDate(pagos.fechaPago);
        dtpFechaPago->show();
    } else if (!credito) {
        // Without credit the hidden date falls back to the purchase date, so a later credit does
        // not start from an old due date.
        dtpFechaPago->setDate(dtpFecha->date());
        dtpFechaPago->hide();
    }
}

// Offers the kinds of payment, opens the dialog for the chosen one with the unpaid rest as the
// proposed amount, and hands the answer to pagos. Leaving a dialog returns before AgregarPago, so
// nothing is recorded.
void frmCompras::btnAdd_Click()
{
    if (!btnAdd->isEnabled()) return;
    // A negative paid total would make the rest larger than the purchase itself, so it is brought
    // back to zero first.
    if (pagos.cyPagos < Dinero()) pagos.cyPagos = Dinero();
    // Credit notes are offered when this supplier has at least one with Estado 1 and Tipo 1.
    const bool hayNotas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM NotasCredito WHERE Id = ? AND Estado = 1 AND Tipo = 1"),
                                   {llnIdProveedor})
                              .toInt()
        > 0;
    QVariantList textos{QStringLiteral("Efectivo de Caja"), QStringLiteral("Cheque"), QStringLiteral("Crédito")};
    if (hayNotas) textos << QStringLiteral("Nota de Crédito");
    textos << QStringLiteral("Cancelar") << 4;
    const int opcion = ElegirOpcion(this, textos);
    if (opcion < 0) return;
    const Dinero total = Dinero::desdeDouble(Val(txtTotal->text()));
    // With a total of 1000 and 600 already paid, the dialogs propose 400. A rest of zero or below
    // ends the method with a message, whatever kind was chosen.
    const Dinero resta = total - pagos.cyPagos;
    if (resta <= Dinero()) {
        MostrarMensaje(resta.esCero() ? QStringLiteral("Ya se completo\rel total a pagar") : QStringLiteral("El monto actual sobrepasa\rel total a pagar"),
                       Estilo::Informacion, QStringLiteral("Compras"));
        return;
    }
    const QString referencia = txtProveedor->text().trimmed() + QStringLiteral(" ") + dcbDocRg->currentText() + QStringLiteral(" No. ")
        + QString::number(qint64(Val(txtDocRg->text())));
    switch (opcion) {
    case PagoEfectivo: {
        // The dialog works on this list in place: 0 cash box, 1 date, 2 number, 3 description, 4
        // document type, 5 amount. EditarPago builds it in the same order, so a change of layout
        // must be made in both.
        QVariantList d{QVariant(), QDate::currentDate(), QVariant(), QStringLiteral("Egreso por Compra a ") + referencia, QVariant(),
                       resta.aVariant()};
        if (!DialogoEgresoCaja(d)) return;
        // AgregarPago expects another order, with the amount ahead of the document type and the
        // description. Position 8 is read with value(), which gives an empty variant if the dialog
        // did not lengthen the list.
        pagos.AgregarPago(PagoEfectivo, {d[0], d[1], d[2], d[5], d[4], d[3], d.value(8)}, tc());
        break;
    }
    case PagoCheque: {
        QVariantList d{QVariant(), QDate::currentDate(), QVariant(), txtProveedor->text(), QStringLiteral("Pago a ") + referencia,
                       resta.aVariant()};
        if (!DialogoCheque(d)) return;
        // The account is chosen inside the dialog, so its currency can be looked up only
        // afterwards.
        pagos.AgregarPago(PagoCheque, {d[0], d[1], d[2], d[5], d[3], d[4]}, tc(), MonedaCuenta(d[0].toInt()));
        break;
    }
    case PagoCredito: {
        // A purchase holds one credit payment at most; a second request ends without a message.
        if (pagos.ExistePago(QStringLiteral("Crédito"))) return;
        frmCredito f(this);
        // The form needs the purchase date and its purchase mode before it is shown, because it
        // runs modally and the next line already reads the result.
        f.FechaVenta = dtpFecha->date();
        f.COMPRA = true;
        f.lblDias->setText(QStringLiteral("Días de Crédito"));
        MostrarModal(f);
        if (f.Cancelo) return;
        pagos.AgregarPago(PagoCredito, {f.FechaPago}, tc());
        break;
    }
    case PagoNotaCredito: {
        QVariantList d;
        // The dialog calls this back to learn what the payments of this purchase already take from
        // a given note.
        const auto usado = [this](int idDoc) { return pagos.UsadoDeNota(idDoc).aDouble(); };
        if (!DialogoNotaCreditoProveedor(llnIdProveedor, false, usado, d)) return;
        pagos.AgregarPago(PagoNotaCredito, d, tc());
        break;
    }
    default:
        return;
    }
    mostrarPagos();
}

void frmCompras::btnSup_Click()
{
    if (!btnSup->isEnabled()) return;
    int fila = lstDocPago->currentRow();
    // With no row selected, the first payment is removed, provided the list has one.
    if (fila < 0) {
        lstDocPago->setFocus();
        if (lstDocPago->count() == 0) return;
        fila = 0;
    }
    pagos.Quitar(fila, tc());
    mostrarPagos();
}

// Edits the selected payment by looking for its id among the cheques, then the cash lines, then
// the credit notes. In each case a cancelled dialog returns before anything changes, and the paid
// total is corrected by taking out the old amount and adding the new one.
void frmCompras::EditarPago()
{
    if (!btnAceptar->isEnabled()) return;
    const int fila = lstDocPago->currentRow();
    if (fila < 0 || fila >= pagos.lstDocPago.size()) return;
    const int id = pagos.lstDocPago[fila].id;
    // Rows with id 0 have no record to edit in the three lists below.
    if (id == 0) return;
    for (Cheque& c : pagos.rsCheques) {
        if (c.Id != id) continue;
        QVariantList d{c.IdCuenta, c.Fecha, c.Ndoc, c.Paguesea, c.Descrip, c.Monto.aVariant()};
        if (!DialogoCheque(d)) return;
        // The old value must leave the total before the fields are overwritten, as it is computed
        // from them. With 900 paid, changing a cheque worth 300 to 500 gives 900 - 300 + 500 =
        // 1100.
        pagos.cyPagos -= PagosCompra::ValorLocal(c, tc());
        c.IdCuenta = d[0].toInt();
        c.Fecha = LeerFecha(d[1]);
        c.Ndoc = qint64(Val(d[2].toString()));
        c.Monto = Dinero::desdeDouble(Val(d[5].toString()));
        c.Paguesea = d[3].toString();
        c.Descrip = d[4].toString();
        // The account may have changed in the dialog, so the currency is read again before the new
        // value is worked out.
        c.Moneda = MonedaCuenta(c.IdCuenta);
        pagos.cyPagos += PagosCompra::ValorLocal(c, tc());
        pagos.lstDocPago[fila].texto = PagosCompra::TextoCheque(c, true);
        mostrarPagos();
        return;
    }
    for (Efectivo& e : pagos.rsEfectivo) {
        if (e.Id != id) continue;
        QVariantList d{e.IdCaja, e.Fecha, e.Ndoc.Texto(), e.Descrip, e.IdDocRg, e.Monto.aVariant()};
        if (!DialogoEgresoCaja(d)) return;
        // Cash goes in and out of the total at its plain amount, without the exchange rate used
        // for cheques.
        pagos.cyPagos -= e.Monto;
        e.IdCaja = d[0].toInt();
        e.Fecha = LeerFecha(d[1]);
        e.Ndoc = NumeroTecleado::DeValor(d[2]);
        e.Monto = Dinero::desdeDouble(Val(d[5].toString()));
        e.IdDocRg = d[4].toInt();
        e.Descrip = d[3].toString();
        e.numeroPropuesto = d.value(8).toBool();
        pagos.cyPagos += e.Monto;
        pagos.lstDocPago[fila].texto = PagosCompra::TextoEfectivo(e.Monto);
        mostrarPagos();
        return;
    }
    for (NotaCredito& n : pagos.rsNotasCredito) {
        if (n.Id != id) continue;
        QVariantList d{n.IdNtCredito, n.Ndoc, n.Monto.aVariant()};
        // The id of the line being edited goes along with the query, so that its own amount can be
        // told apart from the other uses of the same note.
        const int propio = n.Id;
        const auto usado = [this, propio](int idDoc) { return pagos.UsadoDeNota(idDoc, propio).aDouble(); };
        if (!DialogoNotaCreditoProveedor(llnIdProveedor, true, usado, d)) return;
        pagos.cyPagos -= n.Monto;
        n.IdNtCredito = d[0].toInt();
        n.Ndoc = qint64(Val(d[1].toString()));
        n.Monto = Dinero::desdeDouble(Val(d[2].toString()));
        pagos.cyPagos += n.Monto;
        pagos.lstDocPago[fila].texto = PagosCompra::TextoNota(n);
        mostrarPagos();
        return;
    }
}

// --- Save --------------------------------------------------------------------------------------

void frmCompras::btnAceptar_Click()
{
    if (!btnAceptar->isEnabled()) return;
    // A cell still being edited is not yet in the model, so it is committed before the lines are
    // read.
    mshCompra->confirmarEdicion();
    // The due date can be changed on the screen after the credit was added; the visible box has
    // the last word.
    if (pagos.ExistePago(QStringLiteral("Crédito")) && dtpFechaPago->isVisible()) pagos.fechaPago = dtpFechaPago->date();

    // The validation data points to pagos and to the local lineas instead of copying them, so both
    // must outlive the call to ValidarCompra.
    EntradaValidacion v;
    v.idProveedor = llnIdProveedor;
    v.total = Dinero::desdeDouble(Val(txtTotal->text()));
    v.ingreso = chkIngreso->isChecked();
    v.destino = dcbIngreso->currentText();
    v.pagos = &pagos;
    v.tc = tc();
    v.dolares = blDolares;
    QVector<LineaGrid> lineas = m()->lineas();
    v.lineas = &lineas;
    const Rechazo r = ValidarCompra(v);
    if (!r.vacio()) {
        MostrarMensaje(r.mensaje, r.estilo, QStringLiteral("Compra"));
        if (llnIdProveedor == 0) txtProveedor->setFocus();
        return;
    }
    if (dcbDocRg->currentIndex() < 0) {
        MostrarMensaje(QStringLiteral("Seleccione un documento."), Estilo::Pregunta, QStringLiteral("Compra"));
        return;
    }
    const int idDocRg = dcbDocRg->currentData().toInt();
    const qint64 nDoc = qint64(Val(txtDocRg->text()));
    bool revisar = true;
    if (idDocRg != 1 && nDoc == 0) {
        if (MostrarMensaje(QStringLiteral("El número del documento\rde compra es cero\r¿Desea continuar"), Estilo::SiNo | Estilo::Pregunta,
                           QStringLiteral("Compra"))
            != Respuesta::Si)
            return;
        // Accepting the number zero skips the search for a repeated document and also the removal
        // of unused rows. Document type 1 is not asked about and goes through both, even with
        // number 0.
        revisar = false;
    }
    if (revisar) {
        // A document counts as repeated when supplier, type and number all match a purchase whose
        // Estado is not 0. No matching row gives an invalid value, and the save goes on.
        if (ValorSql(QStringLiteral("SELECT NDoc FROM Compras WHERE IdDocRg = ? AND IdProveedor = ? AND NDoc = ? AND Estado <> 0"),
                     {idDocRg, llnIdProveedor, nDoc})
                .isValid()) {
            MostrarMensaje(kNumeroExiste, Estilo::Exclamacion, QStringLiteral("Compra"));
            return;
        }
        // Going from the bottom up keeps the remaining row numbers right while rows disappear. One
        // row is left in place even if it is unused.
        for (int f = m()->rowCount() - 1; f >= 0; --f)
            if (!m()->usada(f) && m()->rowCount() > 1) m()->quitarFila(f);
        // The lines were copied before the rows were removed, so they are read again.
        lineas = m()->lineas();
    }
    if (blActualizarCosto && blCostoMayor) {
        const int r2 = MostrarMensaje(QStringLiteral("¿Desea actualizar el precio costo\rde los productos?"),
                                      Estilo::SiNoCancelar | Estilo::Pregunta, QStringLiteral("Productos"));
        if (r2 == Respuesta::Cancelar) return;
        // Answering no clears the member itself, so the question is not repeated if this save
        // stops further down and is tried again.
        if (r2 == Respuesta::No) blActualizarCosto = false;
    }
    if (chkIngreso->isChecked() && blNumerosDeSerie) {
        // The capture window is created once and survives a cancel or a failed save, so the next
        // attempt reuses it. If none can be created, the save continues without serial numbers.
        if (!fNSerie) fNSerie = existencias::CrearCapturaSeries(this);
        if (fNSerie) {
            fNSerie->NombreControl = QStringLiteral("mshCompra");
            fNSerie->Formulario = this;
            fNSerie->colIdProducto = col::IdProducto;
            fNSerie->colIdDerivado = col::IdDerivado;
            fNSerie->colIdTipo = -1;
            fNSerie->Estado = 1;
            fNSerie->IdPVenta = qint16(dcbIngreso->currentData().toInt());
            fNSerie->CargarProductos();
            // The window is shown when CargarProductos leaves CargarProd set. Cancelling it stops
            // the save before anything is written.
            if (fNSerie->CargarProd) fNSerie->Mostrar();
            if (fNSerie->Cancelo) return;
        }
    }

    DatosCompra d;
    d.idProveedor = llnIdProveedor;
    d.proveedor = txtProveedor->text();
    d.documento = dcbDocRg->currentText();
    d.idDocRg = idDocRg;
    d.nDoc = nDoc;
    d.fecha = dtpFecha->date();
    d.fechaIngreso = dtpFechaI->date();
    d.ingreso = chkIngreso->isChecked();
    d.idPVenta = dcbIngreso->currentData().toInt();
    d.cargarEnvio = blCargarEnvio;
    d.idMovPVEnvio = lnIdMovPV;
    d.total = v.total;
    d.descuento = cyDescuento;
    d.tc = tc();
    d.notas = txtNotasG->text();
    d.actualizarCosto = blActualizarCosto;
    d.lineas = lineas;
    d.pagos = &pagos;
    // This is a borrowed pointer, null when no serials were captured; fNSerie keeps the ownership
    // until after the save.
    d.series = fNSerie.get();
    ResultadoCompra resultado;
    try {
        resultado = GuardarCompra(d);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        // After a database error the method leaves here, with the fields, payments and serials as
        // they were, so the user can try again.
        return;
    }
    if (resultado.idMovPV) lnIdMovPV = resultado.idMovPV;
    if (fNSerie) {
        fNSerie->Descargar();
        fNSerie.reset();
    }
    // From here on the purchase is stored. Locking the screen and printing the cheques wait until
    // now, so a failed save neither blocks the form nor prints anything.
    BloquearCampos(true);
    for (const QVariantList& cheque : resultado.cheques) ImprimirCheque(cheque);
    QString texto = QStringLiteral("Compra realizada con éxito.");
    // Two cash lines shown the same number: the second moved past the first's, not another station's.
    QSet<QPair<int, qint64>> propios;
    auto mostrado = [](const Efectivo& e) { return e.Ndoc.Leido().value_or(0); };
    // Two lines showing 15 and saved as 15 and 16 give the set {15, 16}; 15 is in it, so there is
    // no notice. Saved as 16 and 17, the set lacks 15, and a notice is requested for both lines.
    for (const Efectivo& e : pagos.rsEfectivo) propios.insert({e.IdDocRg, resultado.numerosCaja.value(e.Id, mostrado(e))});
    for (const Efectivo& e : pagos.rsEfectivo)
        if (!propios.contains({e.IdDocRg, mostrado(e)}))
            if (const QString aviso = AvisoNumeroEgreso(mostrado(e), resultado.numerosCaja.value(e.Id, mostrado(e))); !aviso.isEmpty())
                texto += QStringLiteral("\r") + aviso;
    MostrarMensaje(texto, Estilo::Informacion, QStringLiteral("Compra"));
}

void RegistrarPantallasCompras()
{
    // The screen is registered as a factory, so each call of it builds a fresh form.
    RegistrarPantalla(QStringLiteral("frmCompras"), [] { return new frmCompras; });
    RegistrarPantallasProveedores();
    RegistrarPantallaOrdenes();
}

} // namespace zelbo::compras
