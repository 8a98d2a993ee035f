/*
 * Shows a short list of options and reports the number of the chosen one. Llenar turns the
 * caller's list into buttons and tags; clicks and arrow keys then go through seleccionar, which
 * keeps the checked button, the focus and Opcion in step. Accepting or cancelling only sets
 * Cancelo and closes, so Opcion must be read together with it. ElegirOpcion wraps the whole
 * sequence, and MenuCatalogo uses it to press one of a screen's own buttons.
 */
#include "ui/frmMenu.h"

#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "ui/EstiloDialogos.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace zelbo {

namespace {
constexpr int kAnchoDisenado = 297;
constexpr int kAltoDisenado = 121;
constexpr int kPasoOpcion = 35;
constexpr int kCrecimiento = 30;
const QString kFuenteOpciones = QStringLiteral("BankGothic Lt BT");

// Judges by the text, so a string such as "10" is a number as well; a blank is not. texto is
// filled in either case.
bool esNumero(const QVariant& v, QString& texto)
{
    texto = TextoValor(v).trimmed();
    bool ok = false;
    texto.toDouble(&ok);
    return ok;
}
} // namespace

frmMenu::frmMenu(QWidget* parent) : DialogoTeclas(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    estilo::PrepararVentanaDialogo(this, estilo::kFondoDialogo);
    setModal(true);

    lblPregunta_ = new QLabel(QStringLiteral("¿Qué desea hacer?"), this);
    lblPregunta_->setObjectName(QStringLiteral("lblPregunta"));
    lblPregunta_->setAlignment(Qt::AlignCenter);
    lblPregunta_->setGeometry(9, 14, 277, 24);
    lblPregunta_->setFrameShape(QFrame::Box);
    lblPregunta_->setAutoFillBackground(true);
    QPalette p = lblPregunta_->palette();
    p.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
    lblPregunta_->setPalette(p);
    estilo::FuenteDialogo(lblPregunta_, 14.25, true, kFuenteOpciones);

    grupo_ = new QButtonGroup(this);
    grupo_->setExclusive(true);
    // Covers clicks that do not come from a mouse release, which eventFilter handles itself.
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int i) { seleccionar(i); });
    setFixedSize(kAnchoDisenado, kAltoDisenado);
    // The list holds at least this one option from here on, which is why Llenar may use
    // opciones_[0] and last() unchecked.
    nuevaOpcion(QString());
}

QPushButton* frmMenu::nuevaOpcion(const QString& texto)
{
    // The position in the list is also the button's id in the group, so checkedId can be passed
    // straight to seleccionar.
    const int i = static_cast<int>(opciones_.size());
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QStringLiteral("optOpcion"));
    b->setProperty("Index", i);
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setGeometry(14, 50 + i * kPasoOpcion, 263, 26);
    b->setStyleSheet(QStringLiteral("QPushButton{color:white;background:#004386;border:1px solid #7fa6d6;}"
                                    "QPushButton:checked{background:#0065ca;border:2px solid white;}"));
    estilo::FuenteDialogo(b, 14.25, true, kFuenteOpciones);
    b->installEventFilter(this);
    grupo_->addButton(b, i);
    opciones_ << b;
    return b;
}

QPushButton* frmMenu::optOpcion(int i) const { return i >= 0 && i < opciones_.size() ? opciones_[i] : nullptr; }

void frmMenu::Llenar(QWidget* Owner, const QVariantList& Textos)
{
    // Each use starts again from the single designed option.
    while (opciones_.size() > 1) delete opciones_.takeLast();
    opciones_[0]->setProperty("Tag", QString());
    // The first entry is taken as a label even when it is a number.
    opciones_[0]->setText(Textos.isEmpty() ? QString() : TextoValor(Textos[0]));
    int alto = kAltoDisenado;
    for (int i = 1; i < Textos.size(); ++i) {
        QString texto;
        if (TextoValor(Textos[i]).trimmed().isEmpty()) continue;
        if (esNumero(Textos[i], texto)) {
            // From "Uno", 10, "Dos", the first option gets tag 10 and the second none, so they
            // report 10 and 1. A second number in a row replaces the first.
            opciones_.last()->setProperty("Tag", texto);
        } else {
            nuevaOpcion(TextoValor(Textos[i]))->show();
            alto += kCrecimiento;
        }
    }
    // The window grows less than the options move down; keep the last one inside it.
    alto = std::max(alto, opciones_.last()->y() + opciones_.last()->height() + 10);
    // With nine options the growth gives 121 + 8 * 30 = 361, but the last button ends at 356 and
    // needs 366 with its margin.
    setFixedSize(kAnchoDisenado, alto);
    // Passing the window flags keeps the chooser a separate window; setParent without them would
    // embed it in Owner.
    if (Owner && Owner != parentWidget()) setParent(Owner, windowFlags());
    // Comes after the tags are set, so that Opcion starts with the first option's tag.
    seleccionar(0);
}

void frmMenu::Llenar(QWidget* Owner, const QStringList& Textos)
{
    QVariantList v;
    for (const QString& t : Textos) v << t;
    Llenar(Owner, v);
}

void frmMenu::seleccionar(int i)
{
    QPushButton* b = optOpcion(i);
    if (!b) return;
    // Checking from code does not emit idClicked, so this does not call itself again.
    b->setChecked(true);
    b->setFocus();
    const QString tag = b->property("Tag").toString();
    // An untagged option reports its position among the buttons, not in the caller's list. Tags
    // are rounded and must fit in 16 bits.
    Opcion = static_cast<qint16>(tag.isEmpty() ? i : qRound(Val(tag)));
}

void frmMenu::aceptar()
{
    Cancelo = false;
    done(QDialog::Accepted);
}

bool frmMenu::atenderTecla(QKeyEvent* e)
{
    // The arrows stop at both ends instead of wrapping. With nothing checked this is -1, and
    // either direction lands on option 0.
    const int actual = grupo_->checkedId();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: aceptar(); return true;
    case Qt::Key_Escape:
        Cancelo = true;
        done(QDialog::Rejected);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left: seleccionar(std::max(0, actual - 1)); return true;
    case Qt::Key_Down:
    case Qt::Key_Right: seleccionar(std::min(cantidadOpciones() - 1, actual + 1)); return true;
    default: return false;
    }
}

bool frmMenu::eventFilter(QObject* objeto, QEvent* evento)
{
    // Releasing the mouse over an option accepts it.
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (auto* b = qobject_cast<QPushButton*>(objeto); b && opciones_.contains(b)) {
            seleccionar(opciones_.indexOf(b));
            aceptar();
            // The release is consumed here, so the button does not also report a click of its own.
            return true;
        }
    }
    return DialogoTeclas::eventFilter(objeto, evento);
}

void frmMenu::closeEvent(QCloseEvent* evento)
{
    Cancelo = true;
    evento->accept();
    done(QDialog::Rejected);
}

void frmMenu::showEvent(QShowEvent* evento)
{
    estilo::Centrar(this);
    if (QPushButton* b = optOpcion(grupo_->checkedId())) b->setFocus();
    QDialog::showEvent(evento);
}

int ElegirOpcion(QWidget* Owner, const QVariantList& Textos, const QString& pregunta)
{
    frmMenu menu;
    menu.Llenar(Owner, Textos);
    if (!pregunta.isEmpty()) menu.lblPregunta()->setText(pregunta);
    MostrarModal(menu);
    return menu.Cancelo ? -1 : menu.Opcion;
}

void MenuCatalogo(QWidget* Owner, QAbstractButton* aceptar, QAbstractButton* cancelar, QAbstractButton* eliminar, QAbstractButton* salir,
                  bool conEliminar)
{
    // botones and textos must be built in the same order, since the option number indexes botones.
    // Without the deletion "Salir" is option 2, with it option 3.
    QList<QAbstractButton*> botones{aceptar, cancelar};
    if (conEliminar) botones << eliminar;
    botones << salir;
    QVariantList textos{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    if (conEliminar) textos << QStringLiteral("Eliminar");
    textos << QStringLiteral("Salir");
    const int o = ElegirOpcion(Owner, textos);
    // The -1 of a cancelled chooser fails the range test, so no button is pressed.
    if (o >= 0 && o < botones.size()) botones[o]->click();
}

} // namespace zelbo
