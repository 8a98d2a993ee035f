/*
 * Shows a dialog with the program name, two texts read through LeerRegistro and credits that
 * scroll upwards. The constructor builds the widgets and creates a timer that stays stopped until
 * changeEvent sees the window become active. From then on Tic moves lblCreditos inside
 * picCreditos, with pausado_ marking the long wait at the top. A double click swaps the credits
 * text without resetting the scroll.
 */
#include "shell/frmAcerca.h"

#include "core/Registro.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zelbo {

// A value of 1 gives the short text and any other value the long one. The constructor measures
// both, so a further text would have to join its loop too.
QString frmAcerca::TextoCreditos(int n)
{
    const QString derechos = QStringLiteral("Zelbo 7\nSistema de gestión comercial\nTodos los derechos reservados.\n"
                                            "Prohibida su reproducción sin autorización.");
    const QString lema = QStringLiteral("Su negocio, en orden.");
    if (n == 1) return derechos + QStringLiteral("\n\n") + lema;
    return derechos + QStringLiteral("\n\nDesarrollo y Programación:\nEquipo de desarrollo de Zelbo\n\n"
                                     "Gracias por confiar en nosotros.\n\n\n")
           + lema;
}

frmAcerca::frmAcerca(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcerca"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    auto* v = new QVBoxLayout(this);
    auto* arte = new QLabel(QStringLiteral("Zelbo"), this);
    arte->setAlignment(Qt::AlignCenter);
    QFont f = arte->font();
    f.setPointSize(24);
    f.setBold(true);
    arte->setFont(f);
    btnExit = new QPushButton(QStringLiteral("x"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // QDialog makes its push buttons candidates for Enter; switching that off keeps Enter from
    // closing the box.
    btnExit->setAutoDefault(false);
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    picCreditos = new QWidget(this);
    picCreditos->setObjectName(QStringLiteral("picCreditos"));
    picCreditos->setFixedHeight(120);
    lblCreditos = new QLabel(picCreditos);
    lblCreditos->setObjectName(QStringLiteral("lblCreditos"));
    lblCreditos->setAlignment(Qt::AlignHCenter);
    lblCreditos->installEventFilter(this);
    picCreditos->installEventFilter(this);
    v->addWidget(btnExit, 0, Qt::AlignRight);
    v->addWidget(arte);
    v->addWidget(lblName);
    v->addWidget(lblCompany);
    v->addWidget(picCreditos);
    tmrCreditos = new QTimer(this);
    tmrCreditos->setInterval(3000);
    connect(tmrCreditos, &QTimer::timeout, this, &frmAcerca::Tic);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);

    // The box is as wide as the widest line of either text, so no line is cut at the right.
    const QFontMetrics medidas(lblCreditos->font());
    int ancho = 0;
    for (int n : {1, 2}) ancho = std::max(ancho, medidas.boundingRect(QRect(), Qt::AlignHCenter, TextoCreditos(n)).width());
    picCreditos->setMinimumWidth(ancho + 2 * lblCreditos->margin() + 4);
    // CambiarCreditos reads this tag to know which text is showing, so it must agree with the text
    // set next.
    lblCreditos->setProperty("tag", QStringLiteral("1"));
    lblCreditos->setText(TextoCreditos(1));
    lblCreditos->move(0, 0);
    colocarCreditos();
    lblName->setText(LeerRegistro(QStringLiteral("Name"), 1));
    lblCompany->setText(LeerRegistro(QStringLiteral("Company"), 1));
    lblName->show();
    lblCompany->show();
}

void frmAcerca::Tic()
{
    // A label 120 high moves 3 pixels a tick from 0 to -123; only then is it past -120, fully out
    // of sight, and the next tick puts it back at 0. The first step comes after the 3000 ms wait
    // and shortens the interval to 200 ms for the rest.
    if (lblCreditos->y() >= -lblCreditos->height()) {
        if (pausado_) {
            tmrCreditos->setInterval(200);
            pausado_ = false;
        }
        lblCreditos->move(lblCreditos->x(), lblCreditos->y() - 3);
    } else {
        lblCreditos->move(lblCreditos->x(), 0);
        tmrCreditos->setInterval(3000);
        pausado_ = true;
    }
}

void frmAcerca::CambiarCreditos()
{
    const bool uno = lblCreditos->property("tag").toString() != QLatin1String("1");
    lblCreditos->setText(TextoCreditos(uno ? 1 : 2));
    lblCreditos->setProperty("tag", uno ? QStringLiteral("1") : QStringLiteral("2"));
    colocarCreditos();
}

// Fits the label to its current text. Its y is kept, so a swap in mid-scroll goes on from the same
// place, and Tic finds the end by the new height.
void frmAcerca::colocarCreditos()
{
    // The label spans the box, so its centred lines stay centred in it.
    lblCreditos->setGeometry(0, lblCreditos->y(), std::max(picCreditos->width(), lblCreditos->sizeHint().width()),
                             lblCreditos->sizeHint().height());
}

void frmAcerca::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The timer is started here and nowhere else in the class; start() on a running timer
        // begins its interval afresh.
        pausado_ = true;
        tmrCreditos->start();
    }
    QDialog::changeEvent(e);
}

bool frmAcerca::eventFilter(QObject* o, QEvent* e)
{
    if (o == picCreditos && e->type() == QEvent::Resize) colocarCreditos();
    if ((o == lblCreditos || o == picCreditos) && e->type() == QEvent::MouseButtonDblClick) {
        CambiarCreditos();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmAcerca::keyPressEvent(QKeyEvent* e)
{
    // QDialog would reject on Escape; accepting gives both keys the same result as btnExit.
    if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace zelbo
