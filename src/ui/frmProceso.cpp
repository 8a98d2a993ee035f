/*
 * Shows a small window that stays on top while a long operation runs, with either a percentage bar
 * or an animation in the same place. A percentage passes through ShowProgress to the bar, which
 * limits it and paints at once. Abrir has to come before Animar and Detener: both act on the
 * widget it left, a clip or a busy bar, and do nothing when there is none.
 */
#include "ui/frmProceso.h"

#include "ui/EstiloDialogos.h"

#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>

namespace zelbo {

BarraProgreso::BarraProgreso(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picBarraE"));
    // Qt no longer erases the background, so paintEvent must cover the whole rectangle itself; its
    // first fillRect does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarraProgreso::fijarValor(int valor)
{
    valor_ = std::clamp(valor, 0, 100);
    // update() would wait for the event loop, which a busy caller may not reach for a while;
    // repaint() draws before returning.
    repaint();
}

void BarraProgreso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor fondo = palette().color(QPalette::Base);
    const QColor barra = estilo::kBarra;
    const QRect todo = rect();
    const QString texto = QString::number(valor_) + QLatin1Char('%');
    // Whole pixels, rounded down: at 50 % a bar 293 wide is filled for 146. The 0 to 100 limit in
    // fijarValor keeps the fill inside the widget.
    const QRect lleno(0, 0, width() * valor_ / 100, height());

    p.fillRect(todo, fondo);
    p.setPen(barra);
    p.drawText(todo, Qt::AlignCenter, texto);
    // The text under the fill shows in the ground colour, as if inverted.
    p.fillRect(lleno, barra);
    // The same text is drawn again in the same place but only within the fill, so a digit crossed
    // by the edge changes colour exactly there.
    p.setClipRect(lleno);
    p.setPen(fondo);
    p.drawText(todo, Qt::AlignCenter, texto);
}

frmProceso::frmProceso(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProceso"));
    estilo::PrepararVentanaDialogo(this, estilo::kFondoProceso);
    // setWindowFlags replaces the whole set, so the constructor's flags are repeated beside the
    // new one.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(337, 122);

    lblMensaje_ = new QLabel(QStringLiteral("Por favor espere unos instantes..."), this);
    lblMensaje_->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje_->setAlignment(Qt::AlignCenter);
    lblMensaje_->setTextFormat(Qt::PlainText);
    lblMensaje_->setGeometry(10, 20, 317, 30);
    estilo::FuenteDialogo(lblMensaje_, 8.25, true);

    picBarraE_ = new BarraProgreso(this);
    picBarraE_->setGeometry(20, 56, 293, 21);
}

frmProceso::~frmProceso() = default;

void frmProceso::showEvent(QShowEvent* evento)
{
    estilo::CentrarSobreDueno(this);
    QWidget::showEvent(evento);
}

// Abrir does not hide the bar, so a caller that wants only the animation passes a value other than
// 1.
void frmProceso::TipoProceso(int byTipo) { picBarraE_->setVisible(byTipo == 1); }

void frmProceso::ShowProgress(int pi_NewPercentDone) { picBarraE_->fijarValor(pi_NewPercentDone); }

void frmProceso::Abrir(const QString& stAvi)
{
    // Deleting the label also deletes the clip, its child, so clip_ has to be cleared with it.
    delete animacion_;
    animacion_ = nullptr;
    clip_ = nullptr;
    auto* movie = new QMovie(stAvi);
    if (movie->isValid()) {
        auto* l = new QLabel(this);
        l->setAttribute(Qt::WA_TranslucentBackground);
        // setMovie does not take ownership; the parent is what ties the clip's life to the label.
        movie->setParent(l);
        l->setMovie(movie);
        clip_ = movie;
        animacion_ = l;
    } else {
        delete movie;
        auto* b = new QProgressBar(this);
        b->setTextVisible(false);
        b->setRange(0, 1); // running (0, 0) only while animated
        animacion_ = b;
    }
    animacion_->setObjectName(QStringLiteral("aniProceso"));
    // Under the message, where the bar would be.
    animacion_->setGeometry(picBarraE_->x(), picBarraE_->y(), picBarraE_->width(), height() - picBarraE_->y() - 8);
    // A child created after its window is already on screen stays hidden until it is shown
    // explicitly.
    animacion_->show();
}

void frmProceso::Animar()
{
    if (clip_) clip_->start();
    else if (auto* b = qobject_cast<QProgressBar*>(animacion_)) b->setRange(0, 0);
}

void frmProceso::Detener()
{
    if (clip_) clip_->stop();
    else if (auto* b = qobject_cast<QProgressBar*>(animacion_)) b->setRange(0, 1);
}

} // namespace zelbo
