// The payment being made on "Cuentas": its methods, its checks and its posting; and the
// settlement of the cheques in collection on "Detalle".

#include "accounts/frmCuentasP.h"

#include "accounts/ListasBanco.h"
#include "accounts/frmPagoNtCredito.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/Numeracion.h"
#include "posting/PosteoPagoProveedor.h"
#include "sales/frmDesc.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"
#include "posting/NumeroTecleado.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QStandardItemModel>
#include <QWidget>

namespace zelbo {

namespace {

// Three display formats: kMoneda for rows and for the total's fallback, kDolares for a newly added
// cheque on a dollar account, and kQuetzales for the total once a cheque has been added.
const QString kMoneda = QString::fromLatin1(kFormatoMoneda);
const QString kDolares = QStringLiteral("$ ###,###,##0.00");
const QString kQuetzales = QStringLiteral("Q ###,###,##0.00");

// Rounds cell values to four decimals, so the balances summed on screen and those handed to the
// posting have the same precision.
Dinero monto(const QVariant& v) { return Dinero::desdeVariant(v).redondeado(4); }

/// An amount as the number boxes show it ("Q 1,500.00", "$ 20.00", "1500").
Dinero leerMonto(QString t, bool* ok = nullptr)
{
    // Drops both currency signs wherever they stand, so "Q 1,500.00" leaves " 1,500.00", which is
    // trimmed before parsing. Every amount read back from a box or a dialog passes through here.
    t.remove(QLatin1Char('Q')).remove(QLatin1Char('$'));
    return Dinero::desdeTexto(t.trimmed(), ok);
}

// Builds the list row of a cheque. The text is more than display: PagoEnPantalla copies it into
// the payment's lista, so a change of wording reaches the posting too.
QString textoCheque(const pagos::Cheque& c, bool editado)
{
    return QStringLiteral("Cheque No.") + QString::number(c.Ndoc) + (editado ? QStringLiteral("  ") : QStringLiteral("   "))
        + FormatoNumero(c.Monto, c.Moneda == 1 && !editado ? kDolares : kMoneda);
}

// Finds a payment line by its Id, or returns null. The pointer goes straight into the vector, so
// it holds only until a line is added to or removed from that vector.
template <class L> L* linea(QVector<L>& lineas, int id)
{
    for (L& l : lineas)
        if (l.Id == id) return &l;
    return nullptr;
}

} // namespace

// The discount is left out, so a payment made of a discount alone sums to zero here. Currencies
// are mixed as they stand: a cheque of $ 100 and cash of Q 500 give 600. Limits are therefore
// checked against AbonoLocal's kind of value, not this one.
Dinero frmCuentasP::Abono() const
{
    Dinero suma;
    for (const pagos::Efectivo& e : rsEfectivo) suma += e.Monto;
    for (const pagos::Cheque& c : rsCheques) suma += c.Monto;
    for (const pagos::NotaCredito& n : rsNotasCredito) suma += n.Monto;
    return suma;
}

QVariantMap frmCuentasP::efectivoPendiente(int excepto) const
{
    QHash<int, Dinero> porCaja;
    for (const pagos::Efectivo& e : rsEfectivo)
        if (e.Id != excepto) porCaja[e.IdCaja] += e.Monto;
    QVariantMap r;
    // The key is the register's id as text, because the dialog looks it up by the text of its
    // combo's data.
    for (auto i = porCaja.cbegin(); i != porCaja.cend(); ++i) r.insert(QString::number(i.key()), i.value().aVariant());
    return r;
}

void frmCuentasP::marcarResaltada()
{
    // The one row the user highlighted is the payable meant, ticked or not.
    bool alguna = false;
    // Called for the flag alone; the sum is dropped.
    netoSeleccionado(&alguna);
    // An existing tick wins over the highlight, and outside optDoc the payment isn't tied to
    // ticked rows, so nothing is marked.
    if (alguna || !optDoc->isChecked()) return;
    const QModelIndexList filas = dgrCuentas->selectionModel()->selectedRows();
    if (filas.size() == 1) MarcarCuenta(filas.first().row(), true);
}

// Converts through the same call as ValidarAbono, so the total shown and the total checked can't
// drift apart. It rebuilds the payment from the widgets each time, so the lines must be up to date
// first.
Dinero frmCuentasP::AbonoLocal() const { return pagos::ValorLocal(PagoEnPantalla()).local; }

// Must run after each change to the payment's lines, since the box isn't bound to them.
void frmCuentasP::ponerAbono() { txtAbono->setText(FormatoNumero(AbonoLocal(), formatoAbono_.isEmpty() ? kMoneda : formatoAbono_)); }

// Sums what the ticked payables can still take. The optional flag tells "nothing ticked" apart
// from "ticked, but the net is zero", which the sum alone can't show.
Dinero frmCuentasP::netoSeleccionado(bool* alguna) const
{
    Dinero suma;
    if (alguna) *alguna = false;
    for (int f = 0; f < rsCuentas->rowCount(); ++f) {
        if (rsCuentas->item(f, cSeleccion)->checkState() != Qt::Checked) continue;
        if (alguna) *alguna = true;
        const int id = rsCuentas->item(f, cIdCuenta)->data(Qt::UserRole).toInt();
        // Payments in collection already claim part of the balance: 1,000 with 300 in collection
        // counts as 700. A payable without an entry in rsEnCobro subtracts zero.
        suma += monto(rsCuentas->item(f, cSaldo)->data(Qt::UserRole)) - rsEnCobro.value(id);
    }
    return suma;
}

// Works out the amount a new line starts with. By document it begins from the ticked payables'
// net; otherwise from the supplier's whole balance, where a cheque too is reduced by what is
// already listed.
Dinero frmCuentasP::propuesta(bool cheque) const
{
    Dinero p;
    if (optDoc->isChecked()) {
        p = netoSeleccionado();
        // A cheque proposes the whole net balance, whatever is listed already.
        if (!cheque) p = p - AbonoLocal() - cyDescuento;
    } else {
        if (txtSaldo->text().isEmpty()) return Dinero();
        // With a balance of 5,000, lines worth 1,200, a discount of 100 and 700 in collection, the
        // proposal is 3,000.
        p = leerMonto(txtSaldo->text()) - AbonoLocal() - cyDescuento - leerMonto(txtEnCobro->text());
    }
    // Once the lines cover the balance the difference turns negative; zero is proposed instead.
    return p < Dinero() ? Dinero() : p;
}

void frmCuentasP::btnAdd_Click()
{
    if (rsCuentas->rowCount() == 0) return;
    // Has to come before the option is carried out: the tick it may set feeds both the list of
    // documents below and the amount proposed.
    marcarResaltada();
    // The credit note option appears only when this count finds a matching note for the supplier.
    const bool hayNotas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM NotasCredito WHERE Id = ? AND Estado = 1 AND Tipo = 1"),
                                   {lnIdProveedor})
                              .toInt()
        > 0;
    QVariantList textos{QStringLiteral("Efectivo de Caja"), QStringLiteral("Cheque"), QStringLiteral("Descuento")};
    if (hayNotas) textos << QStringLiteral("Nota de Crédito");
    textos << QStringLiteral("Cancelar");
    int opcion = ElegirOpcion(this, textos);
    if (opcion < 0) return;
    // Without the credit note entry, "Cancelar" sits at index 3. It is moved to 4 so that case 3
    // below still means a credit note and 4 falls to the default, which does nothing.
    if (!hayNotas && opcion == 3) opcion = 4;

    // Rebuilt on each use from the ticked rows, giving text such as "Factura No.12, Factura No.15"
    // for the description agregarCheque proposes.
    stDocumentos.clear();
    for (int f = 0; f < rsCuentas->rowCount(); ++f)
        if (rsCuentas->item(f, cSeleccion)->checkState() == Qt::Checked)
            stDocumentos += rsCuentas->item(f, cDocumento)->text() + QStringLiteral(" No.") + rsCuentas->item(f, cNumero)->text()
                + QStringLiteral(", ");
    // Removes the last separator, two characters long; with nothing ticked there is none to
    // remove.
    if (!stDocumentos.isEmpty()) stDocumentos.chop(2);

    switch (opcion) {
    case 0: agregarEfectivo(); break;
    case 1: agregarCheque(); break;
    case 2: agregarDescuento(); break;
    case 3: agregarNota(); break;
    default: break;
    }
}

// The order is a contract with the dialog: register, date, number, description, document, amount,
// pending cash per register, and whether the document is the payment's own. The first six
// positions are also where the answers come back.
QVariantList frmCuentasP::datosEfectivo(const QVariant& caja, const QDate& fecha, const QString& descripcion, const QVariant& monto,
                                        int excepto) const
{
    // Left invalid when no document is chosen, which makes the last element false and lets the
    // user pick document and number in the dialog. When valid, the dialog shows both read-only.
    const QVariant documento = dcbDocRg->currentIndex() >= 0 ? QVariant(IdElegido(dcbDocRg)) : QVariant();
    return {caja, fecha, txtDoc->text().trimmed().toLongLong(), descripcion, documento, monto, efectivoPendiente(excepto),
            documento.isValid()};
}

void frmCuentasP::agregarEfectivo()
{
    // Set before the dialog opens, so it stays on even if the user cancels; the posting receives
    // it as conEfectivo.
    efectivoAbierto = true;
    // Line ids come from a counter incremented before use, so 0 excludes no line and all the cash
    // already listed counts as pending.
    QVariantList datos = datosEfectivo(QVariant(), QDate::currentDate(), txtProveedor->text(), propuesta(false).aVariant(), 0);
    if (!DialogoEgresoCaja(datos)) return;
    pagos::Efectivo e;
    // Cash, cheques and credit notes share this counter. An id therefore belongs to one line
    // across the three vectors, which is what lets btnSup_Click and EditarForma search them by id
    // alone.
    e.Id = ++byIdPago;
    e.IdCaja = datos.value(0).toInt();
    e.Fecha = datos.value(1).toDate();
    // Kept as typed rather than turned into a plain number, so that a blank or unreadable entry
    // isn't mistaken for zero.
    e.Ndoc = NumeroTecleado::DeValor(datos.value(2));
    e.Monto = leerMonto(datos.value(5).toString());
    e.IdDocRg = datos.value(4).toInt();
    e.Descrip = datos.value(3).toString();
    // The dialog adds this ninth value on accepting: true when the number is its own automatic
    // proposal, false when the payment's document was carried in.
    e.numeroPropuesto = datos.value(8).toBool();
    rsEfectivo << e;
    auto* it = new QListWidgetItem(QStringLiteral("Efectivo ") + FormatoNumero(e.Monto, kMoneda), lstDocPago);
    it->setData(Qt::UserRole, e.Id);
    ponerAbono();
}

void frmCuentasP::agregarCheque()
{
    chequesAbierto = true;
    // Positions for the cheque dialog: account, date, number, payee, description and amount.
    // EditarForma uses the same order.
    QVariantList datos{QVariant(), QDate::currentDate(), QVariant(), txtProveedor->text(), QStringLiteral("Abono a ") + stDocumentos,
                       propuesta(true).aVariant()};
    if (!DialogoCheque(datos)) return;
    pagos::Cheque c;
    c.Id = ++byIdPago;
    c.IdCuenta = datos.value(0).toInt();
    c.Fecha = datos.value(1).toDate();
    c.Ndoc = datos.value(2).toLongLong();
    c.Monto = leerMonto(datos.value(5).toString());
    c.Paguesea = datos.value(3).toString();
    c.Descrip = datos.value(4).toString();
    // Any currency code other than zero is stored as 1, and an account without a value as 0,
    // because textoCheque and the conversion work from this flag.
    c.Moneda = ValorSql(QStringLiteral("SELECT Moneda FROM Cuentas WHERE IdCuenta = ?"), {c.IdCuenta}).toInt() != 0 ? 1 : 0;
    rsCheques << c;
    auto* it = new QListWidgetItem(textoCheque(c, false), lstDocPago);
    it->setData(Qt::UserRole, c.Id);
    // Must be set before ponerAbono, which formats the total with it.
    formatoAbono_ = kQuetzales;
    // A running total in the cheques' own currencies. Adding, editing and removing a cheque must
    // each adjust it, as it isn't recomputed from rsCheques.
    cyTotalCheques += c.Monto;
    ponerAbono();
}

bool frmCuentasP::pedirDescuento(Dinero inicial, Dinero& resultado)
{
    frmDesc d(this);
    d.btnTipoDes->hide();
    d.picDesc->show();
    // A new discount passes zero and leaves the box as the dialog opens it; an edit shows the
    // current amount.
    if (!inicial.esCero()) d.setValor(inicial);
    MostrarModal(d);
    if (d.Cancelo) return false;
    resultado = d.valor();
    // Zero and negative amounts are refused. By now resultado has already been overwritten, so
    // callers must use it only when true is returned.
    if (resultado <= Dinero()) {
        MostrarMensaje(QStringLiteral("Descuento mayor a total."), Estilo::Exclamacion, QStringLiteral("Descuento"));
        return false;
    }
    return true;
}

void frmCuentasP::agregarDescuento()
{
    // The discount is a single amount in cyDescuento, not a list of lines, so a second one would
    // replace the first while leaving two rows on show.
    if (!cyDescuento.esCero()) {
        MostrarMensaje(QStringLiteral("Ya existe descuento") + QChar(13) + QStringLiteral("modifique o elimine el actual. "),
                       Estilo::Exclamacion, QStringLiteral("Descuento"));
        return;
    }
    Dinero d;
    if (!pedirDescuento(Dinero(), d)) return;
    cyDescuento = d;
    auto* it = new QListWidgetItem(QStringLiteral("Descuento ") + FormatoNumero(d, kMoneda), lstDocPago);
    // Id 0 marks the discount's row; the other kinds are numbered from 1.
    it->setData(Qt::UserRole, 0);
}

void frmCuentasP::agregarNota()
{
    frmPagoNtCredito f(this);
    f.IDProv = lnIdProveedor;
    // Notes already in this payment leave less of themselves to propose.
    f.usado = [this](int idDoc) {
        Dinero u;
        for (const pagos::NotaCredito& n : rsNotasCredito)
            if (n.IdNtCredito == idDoc) u += n.Monto;
        return u;
    };
    // The supplier and the usado callback are set before this call, and Error is looked at before
    // showing the dialog.
    f.Inicio();
    if (f.Error) return;
    MostrarModal(f);
    if (!f.Acepto) return;
    notasAbierto = true;
    pagos::NotaCredito n;
    n.Id = ++byIdPago;
    n.IdNtCredito = f.IdNota();
    n.Ndoc = f.NumeroNota().toLongLong();
    n.Monto = f.Monto();
    rsNotasCredito << n;
    auto* it = new QListWidgetItem(QStringLiteral("Nota de Crédito No.") + QString::number(n.Ndoc) + QStringLiteral("   ")
                                       + FormatoNumero(n.Monto, kMoneda),
                                   lstDocPago);
    it->setData(Qt::UserRole, n.Id);
    ponerAbono();
}

void frmCuentasP::btnSup_Click()
{
    QListWidgetItem* it = lstDocPago->currentItem();
    if (!it) return;
    const int id = it->data(Qt::UserRole).toInt();
    bool hallada = false;
    // Each search stops at the first hit, and hallada keeps the later ones from running, so at
    // most one line is removed. The discount's id 0 matches none of them.
    for (int i = 0; !hallada && i < rsCheques.size(); ++i)
        if (rsCheques[i].Id == id) {
            // Taken off before removeAt, after which the amount is no longer there to read.
            cyTotalCheques -= rsCheques[i].Monto;
            rsCheques.removeAt(i);
            hallada = true;
        }
    for (int i = 0; !hallada && i < rsEfectivo.size(); ++i)
        if (rsEfectivo[i].Id == id) {
            rsEfectivo.removeAt(i);
            hallada = true;
        }
    for (int i = 0; !hallada && i < rsNotasCredito.size(); ++i)
        if (rsNotasCredito[i].Id == id) {
            rsNotasCredito.removeAt(i);
            hallada = true;
        }
    if (!hallada) {
        // Only the discount's row may be without a line; any other unmatched row is left alone.
        if (!it->text().contains(QStringLiteral("Descuento"))) return;
        cyDescuento = Dinero();
    }
    // takeItem hands the item over to the caller, so it must be deleted here. It goes before
    // ponerAbono because PagoEnPantalla reads the rows of this list.
    delete lstDocPago->takeItem(lstDocPago->row(it));
    ponerAbono();
}

void frmCuentasP::EditarForma()
{
    QListWidgetItem* it = lstDocPago->currentItem();
    if (!it) return;
    const int id = it->data(Qt::UserRole).toInt();
    // Id 0 skips the vector searches and leads to the discount branch. The pointer found is
    // written to only after the dialog is accepted, so a cancel leaves the line as it was.
    if (pagos::Cheque* c = id ? linea(rsCheques, id) : nullptr) {
        QVariantList datos{c->IdCuenta, c->Fecha, c->Ndoc, c->Paguesea, c->Descrip, c->Monto.aVariant()};
        if (!DialogoCheque(datos)) return;
        // The old amount leaves the running total here and the new one joins it below: editing 500
        // to 650 raises the total by 150.
        cyTotalCheques -= c->Monto;
        c->IdCuenta = datos.value(0).toInt();
        c->Fecha = datos.value(1).toDate();
        c->Ndoc = datos.value(2).toLongLong();
        c->Monto = leerMonto(datos.value(5).toString());
        c->Paguesea = datos.value(3).toString();
        c->Descrip = datos.value(4).toString();
        // The account may have changed: its currency decides how the posting converts.
        c->Moneda = ValorSql(QStringLiteral("SELECT Moneda FROM Cuentas WHERE IdCuenta = ?"), {c->IdCuenta}).toInt() != 0 ? 1 : 0;
        ponerAbono();
        cyTotalCheques += c->Monto;
        it->setText(textoCheque(*c, true));
    } else if (pagos::Efectivo* e = id ? linea(rsEfectivo, id) : nullptr) {
        // This line's own cash is left out of the pending amounts; otherwise the dialog would
        // subtract it once as pending and again as the amount being edited.
        QVariantList datos = datosEfectivo(e->IdCaja, e->Fecha, e->Descrip, e->Monto.aVariant(), e->Id);
        if (!DialogoEgresoCaja(datos)) return;
        e->IdCaja = datos.value(0).toInt();
        e->Fecha = datos.value(1).toDate();
        e->Ndoc = NumeroTecleado::DeValor(datos.value(2));
        e->Monto = leerMonto(datos.value(5).toString());
        e->IdDocRg = datos.value(4).toInt();
        e->Descrip = datos.value(3).toString();
        ponerAbono();
        it->setText(QStringLiteral("Efectivo ") + FormatoNumero(e->Monto, kMoneda));
    } else if (id == 0 && it->text().contains(QStringLiteral("Descuento")) && !cyDescuento.esCero()) {
        Dinero d;
        if (!pedirDescuento(cyDescuento, d)) return;
        cyDescuento = d;
        it->setText(QStringLiteral("Descuento ") + FormatoNumero(d, kMoneda));
    } else if (pagos::NotaCredito* n = id ? linea(rsNotasCredito, id) : nullptr) {
        frmPagoNtCredito f(this);
        f.pblTodasNtCredito = true;
        f.IDProv = lnIdProveedor;
        // Leaves out the line being edited, so its amount is free again. With lines of 200 and 100
        // on the same note, editing the second reports 200 used.
        f.usado = [this, id](int idDoc) {
            Dinero u;
            for (const pagos::NotaCredito& o : rsNotasCredito)
                if (o.IdNtCredito == idDoc && o.Id != id) u += o.Monto;
            return u;
        };
        f.Inicio();
        if (f.Error) return;
        // Comes after Inicio, to put the line's present note and amount into the prepared dialog.
        f.Editar(n->IdNtCredito, n->Monto);
        f.pblTodasNtCredito = false;
        MostrarModal(f);
        if (!f.Acepto) return;
        n->IdNtCredito = f.IdNota();
        n->Ndoc = f.NumeroNota().toLongLong();
        n->Monto = f.Monto();
        ponerAbono();
        it->setText(QStringLiteral("Nota de Crédito No.") + QString::number(n->Ndoc) + QStringLiteral("   ")
                    + FormatoNumero(n->Monto, kMoneda));
    }
}

// Runs the checks from the amounts to the repeated numbers and last the document, stopping at the
// first refusal with its message. It may tick the highlighted payable, so the payment must be
// built again afterwards.
bool frmCuentasP::ValidarAbono()
{
    if (rsCuentas->rowCount() == 0) return false;
    marcarResaltada();
    // Abono excludes the discount, so a discount without any cash, cheque or credit note stops
    // here.
    if (Abono().esCero()) {
        MostrarMensaje(QStringLiteral("Ingrese el abono: agregue efectivo, un cheque o una nota de crédito."), Estilo::Exclamacion,
                       QStringLiteral("Proveedores"));
        lstDocPago->setFocus();
        return false;
    }
    // Compared in local currency: a dollar cheque is worth what the payables' rates make of it.
    const pagos::ValorAbono valor = pagos::ValorLocal(PagoEnPantalla());
    const Dinero total = valor.local + cyDescuento;
    auto mayorAlTotal = [] {
        MostrarMensaje(pagos::kAbonoMayorAlTotal, Estilo::Exclamacion, QStringLiteral("Proveedores"));
        return false;
    };
    // Applies whichever option is chosen. With a balance of 5,000 and 700 in collection the limit
    // is 4,300: a payment of 4,000 with a discount of 300 passes, and one more cent is refused.
    if (total > leerMonto(txtSaldo->text()) - leerMonto(txtEnCobro->text())) {
        MostrarMensaje(QStringLiteral("Abono mayor a Saldo."), Estilo::Exclamacion, QStringLiteral("Proveedores"));
        return false;
    }
    if (lstDocPago->count() == 0) {
        MostrarMensaje(QStringLiteral("Especifique la forma de pago"), Estilo::Informacion, QStringLiteral("Abonos"));
        return false;
    }
    // By document the limit is tighter: the net of the ticked payables, which may be far below the
    // supplier's balance.
    if (optDoc->isChecked()) {
        bool alguna = false;
        const Dinero suma = netoSeleccionado(&alguna);
        if (!alguna) {
            MostrarMensaje(QStringLiteral("Selecciones una cuenta antes de abonar"), Estilo::Exclamacion, QStringLiteral("Abonos"));
            return false;
        }
        if (total > suma) return mayorAlTotal();
    }
    // Reported by the conversion itself, so it can refuse a payment whose local total passed the
    // limits above.
    if (valor.sobraDolares) return mayorAlTotal();
    QSet<QString> vistos;
    // True when the key was seen before in this walk.
    auto repetido = [&vistos](const QString& clave) {
        if (vistos.contains(clave)) return true;
        vistos.insert(clave);
        return false;
    };
    // The key joins account and number, so two accounts may use the same cheque number. The slash
    // keeps account 1 with cheque 23 apart from account 12 with cheque 3.
    for (const pagos::Cheque& c : rsCheques)
        if (repetido(QStringLiteral("%1/%2").arg(c.IdCuenta).arg(c.Ndoc))) {
            MostrarMensaje(QStringLiteral("Pagos con numero de cheque repetido"), Estilo::Critico, QStringLiteral("Abonos"));
            return false;
        }
    // The cash lines carry the payment's own number, so they share it by design.
    vistos.clear();
    for (const pagos::NotaCredito& n : rsNotasCredito)
        if (repetido(QString::number(n.Ndoc))) {
            MostrarMensaje(QStringLiteral("Pagos con numero de documento repetido"), Estilo::Critico, QStringLiteral("Abonos"));
            return false;
        }
    if (dcbDocRg->currentIndex() < 0) {
        MostrarMensaje(dcbDocRg->count() == 0
                           ? QStringLiteral("No hay documentos para abonos: cree uno en \"Datos Varios\" con la clase Compras o Caja.")
                           : QStringLiteral("Seleccione el documento del abono."),
                       Estilo::Exclamacion, QStringLiteral("Proveedores"));
        dcbDocRg->setFocus();
        return false;
    }
    // An automatic document takes its number in the posting.
    if (documentoAutomatico_) return true;
    const int idDocRg = IdElegido(dcbDocRg);
    // An unreadable number yields no value, which is kept apart from a readable 0: the first is
    // refused, the second only asked about.
    const std::optional<qint64> leido = NumeroTecleado::DeTexto(txtDoc->text()).Leido();
    if (!leido) {
        MostrarMensaje(TextoNumeroInvalido(txtDoc->text()), Estilo::Exclamacion, QStringLiteral("Proveedores"));
        txtDoc->setFocus();
        return false;
    }
    const qint64 nDoc = *leido;
    // Once confirmed, 0 returns at once and skips the check for numbers already used.
    if (nDoc == 0) {
        if (MostrarMensaje(QStringLiteral("El Número de Documento es 0. ") + QChar(13) + QStringLiteral("¿Desea continuar?"),
                           Estilo::Exclamacion | Estilo::SiNo, QStringLiteral("Proveedores"))
            != Respuesta::Si) {
            txtDoc->setFocus();
            return false;
        }
        return true;
    }
    if (Numeracion::Usado(idDocRg, Numeracion::Modo{}, nDoc)) {
        MostrarMensaje(Numeracion::MensajeUsado(QStringLiteral("El número de ") + dcbDocRg->currentText() + QChar(13) + QStringLiteral(" ya existe"),
                                                idDocRg, Numeracion::Modo{}, nDoc),
                       Estilo::Exclamacion, QStringLiteral("Cuentas X Pagar"));
        return false;
    }
    return true;
}

// Takes a copy of the screen and changes nothing, so it can be called at any time; AbonoLocal does
// so for each refresh of the total.
pagos::PagoProveedor frmCuentasP::PagoEnPantalla() const
{
    pagos::PagoProveedor p;
    p.proveedor = txtProveedor->text();
    p.fecha = dtpFecha->date();
    p.idDocRg = IdElegido(dcbDocRg);
    // For a self-numbering document the number shown is only a proposal, so an empty value is
    // passed instead of the box's text.
    p.nDoc = documentoAutomatico_ ? NumeroTecleado() : NumeroTecleado::DeTexto(txtDoc->text());
    p.todo = optTodo->isChecked();
    for (int i = 0; i < lstDocPago->count(); ++i)
        p.lista << pagos::ItemPago{lstDocPago->item(i)->text(), lstDocPago->item(i)->data(Qt::UserRole).toInt()};
    p.cheques = rsCheques;
    p.efectivo = rsEfectivo;
    p.notas = rsNotasCredito;
    p.conCheques = chequesAbierto;
    p.conEfectivo = efectivoAbierto;
    p.descuento = cyDescuento;
    p.abono = Abono();
    // Every payable goes along, ticked or not, with its tick in seleccion. Numbers come from the
    // cells' raw values, not from their formatted text.
    for (int f = 0; f < rsCuentas->rowCount(); ++f) {
        pagos::CuentaPagar c;
        c.idCuenta = rsCuentas->item(f, cIdCuenta)->data(Qt::UserRole).toInt();
        c.documento = rsCuentas->item(f, cDocumento)->text();
        c.nDoc = rsCuentas->item(f, cNumero)->data(Qt::UserRole).toLongLong();
        c.saldo = monto(rsCuentas->item(f, cSaldo)->data(Qt::UserRole));
        c.enCobro = rsEnCobro.value(c.idCuenta);
        c.tc = rsCuentas->item(f, cTC)->data(Qt::UserRole).toDouble();
        c.seleccion = rsCuentas->item(f, cSeleccion)->checkState() == Qt::Checked;
        p.cuentas << c;
    }
    return p;
}

void frmCuentasP::btnAceptar_Click()
{
    // The same button serves both pages: page 0 posts the payment, the other settles the ticked
    // documents in collection.
    if (Pagina() != 0) {
        if (!HaySeleccion()) return;
        if (MostrarMensaje(QStringLiteral("¿Desea cancelar los documentos en Cobro?"), Estilo::SiNo,
                           QStringLiteral("Documentos en Cobro"))
            != Respuesta::Si)
            return;
        CobrarDocumentos(true);
        // Reloads whether or not the settlement was refused, so the lists show what is stored.
        recargar();
        return;
    }
    if (!ValidarAbono()) return;
    // Built only after ValidarAbono, so that a payable ticked there is part of what gets posted.
    const pagos::PagoProveedor p = PagoEnPantalla();
    pagos::ResultadoPagoProveedor r;
    try {
        r = pagos::PostearPagoProveedor(p);
    } catch (const ErrorBaseDatos& e) {
        // Nothing was kept; a payable changed elsewhere is shown as it stands now.
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        // Other errors return with the screen untouched, leaving the entered lines to be corrected
        // and tried again.
        if (e.descripcion == pagos::kCuentasCambiadas) recargar();
        return;
    }
    // A self-numbering payment shows its proposal and takes the next free number at the posting.
    if (const QString aviso = documentoAutomatico_ && r.nDoc > 0
                                  ? AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), txtDoc->text().trimmed().toLongLong(), r.nDoc)
                                  : QString();
        !aviso.isEmpty())
        MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Cuentas X Pagar"));
    MostrarMensaje(QStringLiteral("Abono ingresado con éxito."), Estilo::Informacion);
    // The result r is a separate value, so its cheque data is still there for printing after the
    // screen has been reloaded.
    recargar();
    // Printed only now that the payment is stored.
    for (const QVariantList& datos : r.cheques) ImprimirCheque(datos);
}

} // namespace zelbo
