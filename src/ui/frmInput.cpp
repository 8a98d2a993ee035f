/*
 * Asks the user for one text or number in a modal box. PedirDato builds the dialog, lets tipo
 * choose and prepare one of two overlapping boxes, shows it, and then reads Cancelo and Resp. Keys
 * and the hidden buttons end in the same two methods, aceptar and cancelar, which store the
 * outcome before closing the dialog. Which box is hidden is the only record of the kind of value
 * being asked for.
 */
#include "ui/frmInput.h"

#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "ui/EstiloDialogos.h"
#include "ui/Pantalla.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace zelbo {

namespace {
// Decimals and whole digits that a "######0.00" pattern allows.
void aplicarFormato(QDoubleSpinBox* caja, const QString& formato)
{
    const int punto = formato.indexOf(QLatin1Char('.'));
    const QString enteros = punto < 0 ? formato : formato.left(punto);
    const QString decimales = punto < 0 ? QString() : formato.mid(punto + 1);
    // Only "#" and "0" count as digits, so other signs such as a thousands comma add nothing.
    auto digitos = [](const QString& t) {
        int n = 0;
        for (QChar c : t)
            if (c == QLatin1Char('#') || c == QLatin1Char('0')) ++n;
        return n;
    };
    caja->setDecimals(digitos(decimales));
    const int n = digitos(enteros);
    // "######0.00" has 7 whole digits and 2 decimals, so the limit is 10000000 - 0.01 = 9999999.99
    // either way. With no whole digits, or 15 and more, the range stays as it was.
    if (n > 0 && n < 15) {
        const double tope = std::pow(10.0, n) - std::pow(10.0, -caja->decimals());
        caja->setRange(-tope, tope);
    }
}
} // namespace

frmInput::frmInput(QWidget* parent) : DialogoTeclas(parent)
{
    setObjectName(QStringLiteral("frmInput"));
    estilo::PrepararVentanaDialogo(this, estilo::kFondoDialogo);
    setModal(true);
    setFixedSize(337, 122);

    lblMensaje_ = new QLabel(this);
    lblMensaje_->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje_->setTextFormat(Qt::PlainText);
    lblMensaje_->setAlignment(Qt::AlignCenter);
    lblMensaje_->setGeometry(10, 12, 317, 36);
    estilo::FuenteDialogo(lblMensaje_, 9.75);

    txtTexto_ = new QLineEdit(this);
    txtTexto_->setObjectName(QStringLiteral("txtTexto"));
    txtTexto_->setGeometry(28, 52, 283, 24);

    txtNumero_ = new QDoubleSpinBox(this);
    txtNumero_->setObjectName(QStringLiteral("txtNumero"));
    txtNumero_->setGeometry(120, 52, 103, 24);
    txtNumero_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    txtNumero_->setAlignment(Qt::AlignRight);
    // Without this a spin box accepts only 0 to 99.99; the wide range holds until a pattern
    // narrows it.
    txtNumero_->setRange(-1e12, 1e12);
    txtNumero_->setLocale(QLocale::c()); // "." decimals whatever the machine says

    // Hidden buttons carry the two actions the keys trigger.
    auto* btnAceptar = estilo::BotonPlano(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    auto* btnCancelar = estilo::BotonPlano(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    btnAceptar->hide();
    btnCancelar->hide();
    connect(btnAceptar, &QPushButton::clicked, this, &frmInput::aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmInput::cancelar);

    leerTeclasPrimero();
    AcentoGrave(this);
    // Starts as a text prompt, so that just one of the overlapping boxes shows even before a
    // caller picks the kind.
    tipo(QString(), 1);
}

void frmInput::tipo(const QVariant& Mensaje, int byTipo, const QString& stFormato, const QString& stDFormato,
                    const QString& stTexto)
{
    lblMensaje_->setText(TextoValor(Mensaje));
    txtNumero_->setValue(0);
    txtTexto_->clear();
    if (byTipo == 1) {
        txtTexto_->setText(stTexto);
        txtTexto_->show();
        txtNumero_->hide();
    } else if (byTipo == 2) {
        // The display pattern decides what the box shows; the entry pattern what it takes.
        if (!stDFormato.isEmpty()) aplicarFormato(txtNumero_, stDFormato);
        // Applied second, so its decimals replace those of the display pattern when both are
        // given.
        if (!stFormato.isEmpty()) aplicarFormato(txtNumero_, stFormato);
        txtNumero_->setValue(0);
        txtNumero_->show();
        txtTexto_->hide();
    }
}

void frmInput::aceptar()
{
    Cancelo = false;
    // isHidden reports the box's own hide call, whereas isVisible would also depend on the dialog
    // being on screen.
    if (!txtTexto_->isHidden()) {
        Resp = txtTexto_->text();
    } else if (!txtNumero_->isHidden()) {
        // Turns whatever is still being edited into the value before it is read.
        txtNumero_->interpretText();
        Resp = txtNumero_->value();
    }
    done(QDialog::Accepted);
}

void frmInput::cancelar()
{
    Cancelo = true;
    done(QDialog::Rejected);
}

bool frmInput::atenderTecla(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: aceptar(); return true;
    case Qt::Key_Escape: cancelar(); return true;
    default: return false;
    }
}

void frmInput::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    // Closing the window counts as cancelling, the same as Esc.
    cancelar();
}

void frmInput::showEvent(QShowEvent* evento)
{
    estilo::Centrar(this);
    (txtTexto_->isHidden() ? static_cast<QWidget*>(txtNumero_) : txtTexto_)->setFocus();
    QDialog::showEvent(evento);
}

QVariant PedirDato(const QVariant& Mensaje, int byTipo, const QString& stFormato, const QString& stDFormato,
                   const QString& stTexto)
{
    frmInput dialogo;
    dialogo.tipo(Mensaje, byTipo, stFormato, stDFormato, stTexto);
    MostrarModal(dialogo);
    // Cancelo is tested first because Resp holds an answer only after aceptar.
    if (dialogo.Cancelo) return QStringLiteral("CANCELO");
    return dialogo.Resp;
}

} // namespace zelbo
