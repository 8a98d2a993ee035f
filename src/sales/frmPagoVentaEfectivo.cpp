/*
 * Takes the cash received for a sale, shows the change and settles which register gets it; posting
 * is a separate, later call. The constructor builds the widgets and loads the registers, typing in
 * txtEfectivo drives calcularVuelto, and btnAceptar_Click checks the entry before hiding. Hiding
 * keeps the widgets' contents, and Guardar reads its amounts and register from them, so the dialog
 * must still exist when it runs. TotalAPagar is the shared figure: the caller sets it along with
 * txtTotal, the checks compare against it and Guardar replaces it with the balance the posting
 * leaves.
 */
#include "sales/frmPagoVentaEfectivo.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "core/Registro.h"
#include "posting/PosteoPago.h"
#include "sales/CajasPago.h"
#include "sales/CampoMonto.h"
#include "ui/Pantalla.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelbo {

namespace {
const QString kFormato = QStringLiteral("Q ###,###,##0.00");
}

frmPagoVentaEfectivo::frmPagoVentaEfectivo(int rutero, int pVenta, QWidget* parent)
    : QDialog(parent), plnIDRutero(rutero), plnIdPVenta(pVenta)
{
    setObjectName(QStringLiteral("frmPagoVentaEfectivo"));
    setWindowTitle(kSubclavePago);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* f = new QFormLayout(this);
    auto monto = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    txtTotal = monto("txtTotal");
    txtTotal->setReadOnly(true);
    txtEfectivo = monto("txtEfectivo");
    txtDif = monto("txtDif");
    txtDif->setReadOnly(true);
    dcbCaja = new QComboBox(this);
    dcbCaja->setObjectName(QStringLiteral("dcbCaja"));
    lblCaja = new QLabel(QStringLiteral("Caja"), this);
    lblCaja->setObjectName(QStringLiteral("lblCaja"));
    f->addRow(QStringLiteral("Total"), txtTotal);
    f->addRow(QStringLiteral("Efectivo"), txtEfectivo);
    f->addRow(QStringLiteral("Vuelto"), txtDif);
    f->addRow(lblCaja, dcbCaja);
    auto* botones = new QHBoxLayout;
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    // With auto-default off neither button becomes the dialog's default; keyPressEvent decides
    // what Enter does.
    for (QPushButton* b : {btnAceptar, btnCancelar}) b->setAutoDefault(false);
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    f->addRow(botones);
    PrepararPantalla(this, {.menuVentanas = false});

    connect(btnAceptar, &QPushButton::clicked, this, &frmPagoVentaEfectivo::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        Cancelo = true;
        hide();
        done(QDialog::Rejected);
    });
    connect(txtEfectivo, &QLineEdit::textChanged, this, &frmPagoVentaEfectivo::calcularVuelto);
    cargarCajas();
}

frmPagoVentaEfectivo::~frmPagoVentaEfectivo()
{
    // The next payment on this workstation starts from the same register.
    const QVariant id = dcbCaja->currentData();
    // With no register selected an empty text is stored, which cargarCajas converts to 0 when it
    // reads it back.
    GuardarRegistro(QStringLiteral("Caja"), id.isValid() ? QString::number(id.toInt()) : QString(), 3, kSubclavePago);
}

// Picks the register in order: the fixed one when the list says so, then the one remembered from
// an earlier payment if it is still offered, then the proposed one. The box stays hidden in the
// first two cases; in the last it appears when there is no proposal or plnIdPVenta is 0. For
// example, 4 remembered with 2 and 5 offered and 2 proposed selects 2.
void frmPagoVentaEfectivo::cargarCajas()
{
    Cancelo = false;
    lblCaja->hide();
    dcbCaja->hide();
    const ListaCajasPago lista = CajasParaPago(plnIDRutero, plnIdPVenta);
    for (const CajaPago& c : lista.cajas) dcbCaja->addItem(c.caja, c.idCaja);
    // Filling an empty combo box selects its first item, so that selection is dropped here. A
    // proposal that findData cannot find also leaves none selected, and IdCaja then gives 0.
    dcbCaja->setCurrentIndex(-1);
    if (lista.fija) {
        dcbCaja->setCurrentIndex(dcbCaja->findData(lista.propuesta));
        return;
    }
    const int guardada = LeerRegistro(QStringLiteral("Caja"), 3, kSubclavePago).toInt();
    const int i = dcbCaja->findData(guardada);
    if (i >= 0) {
        dcbCaja->setCurrentIndex(i);
        return;
    }
    dcbCaja->setCurrentIndex(dcbCaja->findData(lista.propuesta));
    if (lista.propuesta == 0 || plnIdPVenta == 0) {
        lblCaja->show();
        dcbCaja->show();
    }
}

int frmPagoVentaEfectivo::IdCaja() const { return dcbCaja->currentIndex() < 0 ? 0 : dcbCaja->currentData().toInt(); }

Dinero frmPagoVentaEfectivo::Monto(QLineEdit* campo) const { return ventas::LeerMonto(campo); }

void frmPagoVentaEfectivo::PonerMonto(QLineEdit* campo, Dinero v) { ventas::PonerMonto(campo, v, kFormato); }

// Cash short of the total shows zero change: with 85.50 due, 100.00 gives 14.50 and 80.00 gives 0.
void frmPagoVentaEfectivo::calcularVuelto()
{
    Dinero vuelto;
    try {
        const Dinero efectivo = Monto(txtEfectivo);
        if (efectivo > TotalAPagar) vuelto = efectivo - TotalAPagar;
    } catch (const ErrorMonto&) {
        // Refused when accepted; meanwhile no change is shown for it.
    }
    PonerMonto(txtDif, vuelto);
}

void frmPagoVentaEfectivo::btnAceptar_Click()
{
    if (IdCaja() == 0) {
        MostrarMensaje(QStringLiteral("Seleccione una Caja para ingreso"), Estilo::Informacion, kSubclavePago);
        return;
    }
    Dinero efectivo;
    QString rechazo;
    try {
        efectivo = Monto(txtEfectivo);
        rechazo = RechazoEfectivo(efectivo, TotalAPagar);
    } catch (const ErrorMonto&) {
        // More digits than money holds: past any box's range.
        rechazo = RechazoMonto(Dinero::desdeDiezmilesimas(Dinero::kMaximo), QStringLiteral("Efectivo"));
    }
    // An empty rechazo means the amount passed; otherwise the text is selected so that typing
    // replaces it.
    if (!rechazo.isEmpty()) {
        MostrarMensaje(rechazo, Estilo::Exclamacion, kSubclavePago);
        txtEfectivo->setFocus();
        txtEfectivo->selectAll();
        return;
    }
    // The exact amount is enough: with 85.50 due, 85.50 passes and 85.49 is incomplete.
    if (efectivo < TotalAPagar) {
        MostrarMensaje(QStringLiteral("¡Pago Incompleto!"), Estilo::Exclamacion, kSubclavePago);
        return;
    }
    Cancelo = false;
    hide();
    done(QDialog::Accepted);
}

void frmPagoVentaEfectivo::Guardar(QString& stFecha, int& lnIdMovCj)
{
    if (stFecha.trimmed().isEmpty()) stFecha = TextoFecha(QDate::currentDate());
    PagoEfectivo p{Monto(txtTotal), TotalAPagar, Monto(txtEfectivo), IdCaja(), lnIdMov, FechaDesdeTexto(stFecha), stDescripcion};
    lnIdMovCj = PostearPagoEfectivo(p, lnIdMovCj);
    // Reached only if the posting did not throw, so a failed posting leaves the balance as it was.
    TotalAPagar = p.totalAPagar;
}

// Copies the balance as it is now, so it has to be called before Guardar. The returned function
// keeps a pointer to this dialog and must not outlive it.
std::function<void()> frmPagoVentaEfectivo::Recordar()
{
    return [this, total = TotalAPagar] { TotalAPagar = total; };
}

void frmPagoVentaEfectivo::Guardar()
{
    QString fecha;
    int clave = 0;
    Guardar(fecha, clave);
}

void frmPagoVentaEfectivo::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btnAceptar_Click();
        return;
    }
    if (e->key() == Qt::Key_Escape || (ctrl && e->key() == Qt::Key_Z)) {
        btnCancelar->click();
        return;
    }
    if (ctrl && e->key() == Qt::Key_F2) {
        // isHidden reads the label's own flag, so label and box toggle together from whatever
        // state cargarCajas left.
        const bool ver = lblCaja->isHidden();
        lblCaja->setVisible(ver);
        dcbCaja->setVisible(ver);
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmPagoVentaEfectivo::closeEvent(QCloseEvent* e)
{
    Cancelo = true;
    QDialog::closeEvent(e);
}

} // namespace zelbo
