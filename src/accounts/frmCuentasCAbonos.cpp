// What the receivables screen posts: the client's payment, the annulment and the collection of
// the documents in collection, temporary credit and the settlement of the credit balance.

#include "accounts/AbonoCliente.h"
#include "accounts/frmCuentasC.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/CreditoVuelto.h"
#include "posting/Ensayo.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "sales/ModelosPago.h"
#include "sales/frmPagoVenta.h"
#include "schema/Codigos.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>

namespace zelbo {

namespace {
const QString kDocumentosCobro = QStringLiteral("Documentos en Cobro");
}

// Runs f through posteo::ReintentarSiChoca, which may call it again, so f must be written to be
// repeated from the start. An ErrorBaseDatos numbered kErrorRegla counts as a refusal: it sets
// rechazado and shows under tituloRegla. Another database error shows as "Error" and leaves
// rechazado false. Exceptions of other types pass through to the caller.
bool frmCuentasC::Postear(const std::function<void()>& f, const QString& tituloRegla, bool* rechazado)
{
    if (rechazado) *rechazado = false;
    try {
        posteo::ReintentarSiChoca(f);
        return true;
    } catch (const ErrorBaseDatos& e) {
        // The guard has rolled back by now: the message never waits with the rows taken.
        const bool regla = e.numero == posteo::kErrorRegla;
        if (rechazado) *rechazado = regla;
        MostrarMensaje(e.descripcion, regla ? Estilo::Exclamacion : Estilo::Critico, regla ? tituloRegla : QStringLiteral("Error"));
        return false;
    }
}

// Walks the sorted view and maps each row back to rsCuentas, so the accounts come out in the order
// the user sees. If the grid is sorted by due date, the vector is too.
QVector<abonos::CuentaAbono> frmCuentasC::CuentasEnOrden() const
{
    QVector<abonos::CuentaAbono> r;
    for (int i = 0; i < vistaCuentas_->rowCount(); ++i) {
        const int f = vistaCuentas_->mapToSource(vistaCuentas_->index(i, 0)).row();
        abonos::CuentaAbono c;
        c.idCuenta = rsCuentas->item(f, cIdCuenta)->data(rValor).toInt();
        c.documento = rsCuentas->item(f, cDocumento)->text();
        c.nDoc = rsCuentas->item(f, cNDoc)->text();
        c.saldo = Dinero::desdeVariant(rsCuentas->item(f, cSaldo)->data(rMonto));
        // An account with nothing in collection has no entry in the hash, and value() then gives a
        // default Dinero.
        c.enCobro = rsEnCobro.value(c.idCuenta);
        c.seleccion = rsCuentas->item(f, cSeleccion)->checkState() == Qt::Checked;
        r << c;
    }
    return r;
}

void frmCuentasC::btnAceptar_Click()
{
    if (PaginaActual() == 0) {
        Abonar();
        return;
    }
    if (!ValidarSeleccionDocumentos()) return;
    if (MostrarMensaje(QStringLiteral("¿Desea cancelar los documentos en Cobro?"), Estilo::SiNo, kDocumentosCobro) == Respuesta::Si)
        CobrarDocumentos();
    // The reload runs after a Yes, after a No and after a failed posting; a page with nothing
    // ticked has already returned above. CobrarDocumentos reads the ticks from the grid, so it has
    // to finish before this empties the list.
    Atrapar([this] {
        LimpiarCuentas();
        CargarCuentas();
    });
}

void frmCuentasC::Abonar()
{
    AbonoCliente abono(CuentasEnOrden(), optTodo->isChecked());
    // A false result with an empty mensaje ends the payment silently; with a text, that text is
    // shown first. The dialog is not built in either case.
    if (!abono.CalcularTotalAbono()) {
        if (!abono.mensaje.isEmpty()) MostrarMensaje(abono.mensaje, Estilo::Exclamacion, QStringLiteral("Abonos"));
        return;
    }
    auto p = std::make_unique<frmPagoVenta>(0, 0, this);
    p->lblTitulo[0]->setText(QStringLiteral("Abono de Cliente"));
    p->lblTitulo[1]->setText(QStringLiteral("Abono de Cliente"));
    p->VENTA = false;
    p->lnIdCliente = lnIdCliente;
    p->FechaVenta = dtpFecha->date();
    p->dtpFecha->setDate(dtpFecha->date());
    p->TotalAPagar = abono.cyAbono;
    p->PonerMonto(p->txtVenta, abono.cyAbono);
    p->PonerMonto(p->txtEfectivo, abono.cyAbono);
    p->Total();
    p->txtDescripcion->setText(QStringLiteral("Abono a ") + abono.stDocsAbono);
    // Client and date are copied before the dialog opens, so every try of the posting works with
    // the same values.
    const QString cliente = txtCliente->text();
    const int idCliente = lnIdCliente;
    const QDate fecha = dtpFecha->date();
    Dinero recibido;
    bool rechazado = false;
    bool ok = false;
    for (;;) {
        // Nothing is written before the dialog is accepted: a cancelled one leaves nothing behind.
        if (MostrarModal(*p) != QDialog::Accepted || p->Cancelo) return;
        const std::function<void()> reponer = p->Recordar();
        ok = Postear(
            [&] {
                // Each try starts from the dialog as accepted: storing the payment moves its figures.
                reponer();
                // The movement is registered first because the stored payment, the credited change
                // and the applied payment all carry its id. All of them share this transaction: an
                // exception before confirmar() leaves none of them behind.
                Transaccion t;
                const int idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::PagoCliente),
                                                              QStringLiteral("Abono de Cliente ") + cliente);
                p->lnIdMov = idMov;
                int idMovCaja = 0;
                p->Guardar(idMovCaja);
                if (p->AbonarDif) AcreditarVuelto(idCliente, idMov, p->Monto(p->txtDif), true);
                QVector<abonos::MedioAbono> documentos;
                // Only the lines paid with a document to be collected later go into this list,
                // each with its IdDocPago; a line without an amount counts as zero.
                for (const FilaPago& f : p->lrsMovimientos->filas())
                    if (f.id == FormasPago::DocumentoPorCobrar) documentos.append({f.monto.value_or(Dinero()), f.idDocPago});
                recibido = p->Monto(p->txtMonto);
                abonos::AplicarPago(abono.Pago(idMov, cliente, fecha, p->IdDocRg(), NumeroTecleado::DeTexto(p->txtDocRg->text()).Numero(), recibido,
                                               p->TotalPref, documentos));
                t.confirmar();
            },
            QStringLiteral("Abonos"), &rechazado);
        // A success or a plain database error leaves the loop. A refusal goes on to
        // NumeroTomado(): if the typed number 120 was used by someone else, the dialog reopens
        // with its entries restored and 120 selected for overtyping.
        if (ok || !rechazado) break;
        // The receipt number typed was taken meanwhile: the dialog comes back as accepted, for
        // another number; any other refusal ends the payment.
        reponer();
        if (!p->NumeroTomado()) break;
        p->txtDocRg->selectAll();
        p->txtDocRg->setFocus();
    }
    if (ok) {
        p->ImprimirGuardado();
        if (const QString aviso = p->AvisoNumero(); !aviso.isEmpty()) MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Abonos"));
        // The description names the account that is current now, so it must be composed before the
        // reload below replaces the rows.
        const QModelIndex actual = dgrCuentas->currentIndex();
        if (actual.isValid()) {
            const int f = vistaCuentas_->mapToSource(actual).row();
            txtDescripcion->setText(QStringLiteral("Abono ") + FormatoNumero(recibido, QStringLiteral("Currency")) + QStringLiteral(" a ")
                                    + rsCuentas->item(f, cDocumento)->text() + QStringLiteral(" No.") + rsCuentas->item(f, cNDoc)->text());
        }
        MostrarMensaje(QStringLiteral("Abono ingresado con éxito."), Estilo::Informacion);
    }
    p.reset();
    // Refused or posted, the list is read again: what it showed is no longer so.
    if (ok || rechazado)
        Atrapar([this] {
            LimpiarCuentas();
            CargarCuentas();
        });
}

// Reads ids and amounts from the item roles, not from the text shown. Two columns carry more than
// they display: dPago holds the payment form's id, and dIdCaja holds the origin in Qt::UserRole
// and the origin's id in rOrigen.
QVector<abonos::DocumentoEnCobro> frmCuentasC::DocumentosMarcados() const
{
    QVector<abonos::DocumentoEnCobro> r;
    const QAbstractItemModel* vista = dgrMovimientos->model();
    for (int i = 0; i < vista->rowCount(); ++i) {
        const int f = filtroMovimientos->mapToSource(filtroMovimientos->index(i, 0)).row();
        if (rsDocumentos->item(f, dSeleccion)->checkState() != Qt::Checked) continue;
        abonos::DocumentoEnCobro d;
        d.idDocPago = rsDocumentos->item(f, dIdDocPago)->data(rValor).toInt();
        d.estado = rsDocumentos->item(f, dIdDocPago)->data(Qt::UserRole).toInt();
        d.idPago = rsDocumentos->item(f, dPago)->data(Qt::UserRole).toInt();
        d.monto = Dinero::desdeVariant(rsDocumentos->item(f, dMonto)->data(rMonto));
        d.origen = rsDocumentos->item(f, dIdCaja)->data(Qt::UserRole).toInt();
        d.idOrigen = rsDocumentos->item(f, dIdCaja)->data(rOrigen).toInt();
        d.nDoc = rsDocumentos->item(f, dNumero)->text();
        r << d;
    }
    return r;
}

bool frmCuentasC::ValidarSeleccionDocumentos()
{
    // An empty grid fails without a message; the warning is for a grid that has rows but no tick
    // among them.
    if (dgrMovimientos->model()->rowCount() == 0) return false;
    if (!DocumentosMarcados().isEmpty()) return true;
    MostrarMensaje(QStringLiteral("No hay ningún documento seleccionado."), Estilo::Exclamacion);
    return false;
}

void frmCuentasC::btnAnular_Click()
{
    if (!ValidarSeleccionDocumentos()) return;
    // What would refuse the annulment is said before anything is asked.
    const QVector<abonos::DocumentoEnCobro> docs = DocumentosMarcados();
    // The same posting first runs as a trial under posteo::Ensayar. Because of the && the question
    // appears only if that trial passed, and AnularDocumentos() then posts for real with the ticks
    // read again. The reload below follows in every case.
    if (Postear([&] { posteo::Ensayar([&] { abonos::AnularDocumentos(docs, txtCliente->text(), dtpFecha->date()); }); },
                QStringLiteral("Error"))
        && MostrarMensaje(QStringLiteral("¿Desea anular los documentos en Cobro?"), Estilo::SiNo, kDocumentosCobro) == Respuesta::Si)
        AnularDocumentos();
    Atrapar([this] {
        LimpiarCuentas();
        CargarCuentas();
    });
}

void frmCuentasC::AnularDocumentos()
{
    const QVector<abonos::DocumentoEnCobro> docs = DocumentosMarcados();
    Postear([&] { abonos::AnularDocumentos(docs, txtCliente->text(), dtpFecha->date()); }, QStringLiteral("Error"));
}

void frmCuentasC::CobrarDocumentos()
{
    const QVector<abonos::DocumentoEnCobro> docs = DocumentosMarcados();
    Postear([&] { abonos::CobrarDocumentos(docs, txtCliente->text(), dtpFecha->date()); }, QStringLiteral("Error"));
}

void frmCuentasC::btnCreditoTemp_Click()
{
    // Both 0 and -1 stand for no client chosen, here and in btnLiquidar_Click.
    if (lnIdCliente == 0 || lnIdCliente == -1) return;
    // The role that grants credit, not the supervisor's of the sales screens.
    if (!AutorizarAcceso(2)) return;
    if (Postear([this] { abonos::HabilitarCreditoTemporal(lnIdCliente); }, QStringLiteral("Clientes")))
        MostrarMensaje(QStringLiteral("Crédito temporal habilitado."), Estilo::Informacion);
}

void frmCuentasC::btnLiquidar_Click()
{
    // A note is only made from money the client has in favour.
    if (lnIdCliente == 0 || lnIdCliente == -1 || !(cySaldoAFavor > Dinero())) return;
    NotaCreditoElegida nota;
    nota.id = lnIdCliente;
    nota.nombre = txtCliente->text();
    nota.idFijo = true;
    nota.tope = cySaldoAFavor.aDouble();
    const QString razon = QStringLiteral("Liquidación de Saldo a Favor ");
    if (!ElegirNotaCredito(codigos::TiposNota::Cliente, cySaldoAFavor.aTexto(2), razon, nota)) return;
    bool valido = false;
    // The amount is parsed again from the dialog's text as Dinero, so the posting does not go
    // through the double used for the limit. Text that is not a number, zero and negative amounts
    // end the operation here.
    const Dinero monto = Dinero::desdeTexto(nota.monto, &valido);
    if (!valido || !(monto > Dinero())) return;
    const int idCliente = lnIdCliente;
    Postear(
        [&] {
            // Two notes change together: a new client note is created for the amount, and the same
            // amount is taken from the client's balance note. If the second step is refused, the
            // transaction also undoes the first, so the credit cannot exist twice.
            Transaccion t;
            const int idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Notas),
                                                          QStringLiteral("Creación de Nota de Crédito  No. ") + QString::number(nota.nDoc));
            notas::GuardarNotaCredito(idMov, {codigos::TiposNota::Cliente, idCliente, nota.nDoc, monto, razon, QString()});
            // Takes the balance note with the lowest IdDoc. Finding none reads as 0 and is
            // refused, which covers a balance used up elsewhere since the screen was loaded.
            const int saldo = posteo::Valor(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE Id = ? AND Tipo = ? ORDER BY IdDoc"),
                                            {idCliente, codigos::TiposNota::SaldoCliente})
                                  .toInt();
            if (saldo == 0) posteo::Rechazar(QStringLiteral("El cliente no tiene saldo a favor."));
            notas::UsarNotaCredito(idMov, saldo, monto);
            t.confirmar();
        },
        QStringLiteral("Nota de Crédito"));
    Atrapar([this] {
        // The figures are worked out from the balance before the credit balance came off it.
        cySaldoTotal += cySaldoAFavor;
        SaldoAFavor();
    });
}

} // namespace zelbo
