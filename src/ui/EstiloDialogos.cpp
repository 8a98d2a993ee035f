/*
 * Gives the small dialogs their common look and place on the screen, and lets them read keys ahead
 * of their controls. The centring functions differ only in the rectangle they hand to centrarEn. A
 * DialogoTeclas sends key presses to atenderTecla by two paths: the event filter on its children,
 * and its own keyPressEvent.
 */
#include "ui/EstiloDialogos.h"

#include "ui/ServiciosVentana.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace zelbo::estilo {

void PrepararVentanaDialogo(QWidget* ventana, const QColor& fondo)
{
    // setWindowFlags hides a window that is already showing, so this goes before show().
    ventana->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette p = ventana->palette();
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, Qt::white);
    ventana->setPalette(p);
    ventana->setAutoFillBackground(true);
}

QPushButton* BotonPlano(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setFixedSize(85, 26);
    b->setStyleSheet(QStringLiteral("QPushButton{color:white;border:1px solid #7fa6d6;background:#0b5aa8;}"
                                    "QPushButton:focus{border:2px solid white;}"));
    return b;
}

namespace {
void centrarEn(QWidget* ventana, const QRect& zona)
{
    // An invalid zone, as when there is no screen, leaves the window where it is.
    if (zona.isValid()) ventana->move(zona.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}
} // namespace

QRect ZonaDePantalla(const QWidget* ventana)
{
    // The screen of the window that opened it, when there is one.
    const QWidget* origen = ventana->parentWidget() ? ventana->parentWidget()->window() : ventana;
    const QScreen* s = origen->screen() ? origen->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void Centrar(QWidget* ventana) { centrarEn(ventana, ZonaDePantalla(ventana)); }

void CentrarSobreDueno(QWidget* ventana)
{
    if (QWidget* p = ventana->parentWidget()) centrarEn(ventana, MarcoDeVentana(p->window()));
    else Centrar(ventana);
}

void FuenteDialogo(QWidget* w, double puntos, bool negrita, const QString& familia)
{
    QFont f(familia);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    w->setFont(f);
}

// Only the children that exist at this call get the filter; a control added later needs another
// call.
void DialogoTeclas::leerTeclasPrimero()
{
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool DialogoTeclas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && atenderTecla(static_cast<QKeyEvent*>(evento))) return true;
    return QDialog::eventFilter(objeto, evento);
}

void DialogoTeclas::keyPressEvent(QKeyEvent* evento)
{
    // QDialog's handler is passed over, so Escape and Enter do not close the dialog unless
    // atenderTecla does it. A key that a child leaves unhandled climbs up to here and is offered
    // to atenderTecla a second time.
    if (!atenderTecla(evento)) QWidget::keyPressEvent(evento);
}

} // namespace zelbo::estilo
