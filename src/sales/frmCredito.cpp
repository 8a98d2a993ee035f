/*
 * Works out the due date of a credit from a chosen term and checks it before accepting. The caller
 * sets COMPRA, FechaVenta and, for a sale, llnIdCliente before showing the dialog, because
 * showEvent uses them to load the client's credit days and preselect a term. Each choice or edit
 * of the term goes through calcular, which puts the date in dtpFecha; the user may still change it
 * there. btnAceptar_Click takes the date from that box, and in sale mode first compares it with
 * the sale date and the credit days.
 */
#include "sales/frmCredito.h"

#include "core/Avisos.h"
#include "core/mdlPrincipal.h"
#include "ui/Pantalla.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zelbo {

namespace {
// Indexed by the option number, so the order must match the radio buttons. The 0 of the last
// option sends CalcularFechaPago on to the count and unit.
constexpr int kTerminos[] = {30, 60, 90, 0};
const QString kDias = QStringLiteral("Días de Crédito asignados: ");
}

QDate CalcularFechaPago(const QDate& fechaVenta, int termino, int cantidad, int unidad)
{
    // The standard terms are calendar months, not fixed days: 30 from 15 March gives 15 April, 31
    // days later. When the target month is too short Qt takes its last day, so 31 January gives
    // the end of February.
    switch (termino) {
    case 30: return fechaVenta.addMonths(1);
    case 60: return fechaVenta.addMonths(2);
    case 90: return fechaVenta.addMonths(3);
    default: break;
    }
    // A fortnight counts as 14 days, so 2 of them add 28. An index outside 0 to 4, such as the -1
    // of a combo box without a selection, leaves the sale date unchanged.
    switch (unidad) {
    case 0: return fechaVenta.addDays(cantidad);
    case 1: return fechaVenta.addDays(7LL * cantidad);
    case 2: return fechaVenta.addDays(14LL * cantidad);
    case 3: return fechaVenta.addMonths(cantidad);
    case 4: return fechaVenta.addYears(cantidad);
    default: return fechaVenta;
    }
}

frmCredito::frmCredito(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCredito"));
    // Named by its title, as the user sees it; the window's caption once named the sale's payment.
    setWindowTitle(QStringLiteral("Crédito"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Crédito"), this), 0, 0, 1, 4);
    lblDias = new QLabel(kDias, this);
    lblDias->setObjectName(QStringLiteral("lblDias"));
    g->addWidget(lblDias, 1, 0, 1, 4);
    grupo_ = new QButtonGroup(this);
    const char* textos[] = {"30 días", "60 días", "90 días", "Otro"};
    for (int i = 0; i < 4; ++i) {
        optDias[i] = new QRadioButton(QString::fromUtf8(textos[i]), this);
        optDias[i]->setObjectName(QStringLiteral("optDias%1").arg(i));
        // The id given here is what idClicked passes to ElegirOpcion and what indexes kTerminos.
        grupo_->addButton(optDias[i], i);
        g->addWidget(optDias[i], 2, i);
    }
    txtTiempo = new QLineEdit(this);
    txtTiempo->setObjectName(QStringLiteral("txtTiempo"));
    txtTiempo->setProperty("Tag", QStringLiteral("1,3,Tiempo,0"));
    cmbTiempos = new QComboBox(this);
    cmbTiempos->setObjectName(QStringLiteral("cmbTiempos"));
    cmbTiempos->addItems({QStringLiteral("Día(s)"), QStringLiteral("Semana(s)"), QStringLiteral("Quincena(s)"), QStringLiteral("Mes(es)"),
                          QStringLiteral("Año(s)")});
    dtpFecha = new QDateEdit(this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    dtpFecha->setProperty("Tag", QStringLiteral("1,3,Fecha,0;1,34,dd/mm/yy,0"));
    g->addWidget(txtTiempo, 3, 0);
    g->addWidget(cmbTiempos, 3, 1);
    g->addWidget(dtpFecha, 3, 2, 1, 2);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    for (QPushButton* b : {btnAceptar, btnCancelar}) b->setAutoDefault(false);
    g->addWidget(btnAceptar, 4, 2);
    g->addWidget(btnCancelar, 4, 3);
    txtTiempo->setEnabled(false);
    cmbTiempos->setEnabled(false);
    PrepararPantalla(this, {.menuVentanas = false});
    // idClicked comes only from the user's clicks, so the setChecked call inside ElegirOpcion does
    // not trigger it again.
    connect(grupo_, &QButtonGroup::idClicked, this, &frmCredito::ElegirOpcion);
    connect(txtTiempo, &QLineEdit::textChanged, this, &frmCredito::calcular);
    connect(cmbTiempos, &QComboBox::currentIndexChanged, this, &frmCredito::calcular);
    connect(btnAceptar, &QPushButton::clicked, this, &frmCredito::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        Cancelo = true;
        hide();
        done(QDialog::Rejected);
    });
}

void frmCredito::ElegirOpcion(int indice)
{
    opcion_ = indice;
    optDias[indice]->setChecked(true);
    txtTiempo->setEnabled(indice == 3);
    cmbTiempos->setEnabled(indice == 3);
    calcular();
}

void frmCredito::calcular()
{
    // No option is chosen yet, and -1 must not index kTerminos.
    if (opcion_ < 0) return;
    // An empty or non-numeric count converts to 0, which with the option "Otro" proposes the sale
    // date itself.
    FechaPago = CalcularFechaPago(FechaVenta, kTerminos[opcion_], txtTiempo->text().trimmed().toInt(), cmbTiempos->currentIndex());
    dtpFecha->setDate(FechaPago);
}

void frmCredito::showEvent(QShowEvent* e)
{
    if (!COMPRA) {
        const int dias = mdlPrincipal::ObtenerDato(QStringLiteral("Clientes"), QStringLiteral("NDias"), QStringLiteral("IdCliente = ?"),
                                                   {llnIdCliente})
                             .toInt();
        lblDias->setText(dias != 0 ? kDias + QString::number(dias) : kDias);
        // A client without credit days gets a limit of 1, so the due date can be at most the day
        // after the sale.
        diasCredito_ = dias == 0 ? 1 : dias;
        // Credit days that match a standard term select it; any other number goes to "Otro" as a
        // count of days. For example, 45 selects option 3, writes 45 with the unit "Día(s)" and
        // proposes the sale date plus 45 days.
        const int i = diasCredito_ == 30 ? 0 : diasCredito_ == 60 ? 1 : diasCredito_ == 90 ? 2 : 3;
        if (i == 3) {
            // Signals are blocked because opcion_ still holds the previous choice here; calcular
            // would run with it. ElegirOpcion below sets the option and calculates once.
            const QSignalBlocker b1(txtTiempo), b2(cmbTiempos);
            txtTiempo->setText(QString::number(diasCredito_));
            cmbTiempos->setCurrentIndex(0);
        }
        ElegirOpcion(i);
    }
    // Until a term is chosen the due date proposed is the start date, never the box's own.
    if (opcion_ < 0) dtpFecha->setDate(FechaVenta.isValid() ? FechaVenta : QDate::currentDate());
    QDialog::showEvent(e);
}

void frmCredito::btnAceptar_Click()
{
    if (!COMPRA) {
        FechaPago = dtpFecha->date();
        if (FechaPago < FechaVenta) {
            MostrarMensaje(QStringLiteral("Fecha de pago no válida."), Estilo::Critico, QString());
            return;
        }
        // A standard term equal to the client's own credit days is exempt from the day count,
        // since calendar months can exceed it: a 30 day client buying on 1 January is due on 1
        // February, 31 days later. The test on opcion_ keeps -1 away from the array.
        const bool exacto = opcion_ >= 0 && opcion_ < 3 && diasCredito_ == kTerminos[opcion_];
        if (!exacto && FechaVenta.daysTo(FechaPago) > diasCredito_) {
            MostrarMensaje(QStringLiteral("Fecha de Pago mayor a Días de Crédito."), Estilo::Critico, QString());
            return;
        }
    }
    // A purchase comes straight here, without the two date checks.
    FechaPago = dtpFecha->date();
    Cancelo = false;
    hide();
    done(QDialog::Accepted);
}

void frmCredito::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        if (btnAceptar->isEnabled()) btnAceptar_Click();
        return;
    }
    if (e->key() == Qt::Key_Z && (e->modifiers() & Qt::ControlModifier)) {
        btnCancelar->click();
        return;
    }
    if (e->key() == Qt::Key_Escape) return; // no Esc here
    // Enter in the unit box moves on to the date instead of reaching QDialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && cmbTiempos->hasFocus()) {
        dtpFecha->setFocus();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmCredito::closeEvent(QCloseEvent* e)
{
    // Closing the window by other means counts as cancelling; QDialog would reject it but does not
    // know Cancelo.
    Cancelo = true;
    QDialog::closeEvent(e);
}

} // namespace zelbo
