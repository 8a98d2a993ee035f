/*
 * Shows the current date and time in five labels on a small tool window that stays above the
 * others. The constructor builds the labels, starts a half-second timer and fills everything once.
 * Refrescar writes the date labels and passes the same moment to Tic, which writes the time
 * labels; the timer calls Tic alone, so the date labels move only with Refrescar. Closing the
 * window also clears its entry in the menu.
 */
#include "shell/frmReloj.h"

#include "core/Globales.h"
#include "ui/Pantalla.h"
#include "ui/ServiciosVentana.h"
#include "shell/frmMnu.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace zelbo {

// Days count from 1 for Monday, as QDate::dayOfWeek() does, so 3 gives dias[2], "Miércoles".
// Anything outside 1 to 7, including the 0 of an invalid date, gives an empty string.
QString NombreDia(int d)
{
    static const char* const dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    return d >= 1 && d <= 7 ? QString::fromUtf8(dias[d - 1]) : QString();
}

QString NombreMes(int m)
{
    static const char* const meses[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                        "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return m >= 1 && m <= 12 ? QString::fromUtf8(meses[m - 1]) : QString();
}

frmReloj::frmReloj(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReloj"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    // close() destroys the object, so a pointer to the clock must not be used afterwards. The
    // timer is a child and goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("background: black; color: red;"));
    auto* g = new QGridLayout(this);
    auto etiqueta = [this](const char* nombre, const char* texto, int puntos) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        QFont f(QStringLiteral("Monospace"), puntos, QFont::Bold);
        f.setStyleHint(QFont::Monospace);
        l->setFont(f);
        return l;
    };
    // The texts given here are placeholders; Refrescar at the end of the constructor replaces
    // them.
    lblDia = etiqueta("lblDia", "Lunes", 12);
    lblMesDia = etiqueta("lblMesDia", "Septiembre 30", 12);
    lblAnio = etiqueta("lblAnio", "2004", 12);
    lblHora = etiqueta("lblHora", "23:00", 28);
    lblSegundos = etiqueta("lblSegundos", "00", 14);
    g->addWidget(lblDia, 0, 0);
    g->addWidget(lblMesDia, 0, 1);
    g->addWidget(lblAnio, 0, 2);
    g->addWidget(lblHora, 1, 0, 1, 2);
    g->addWidget(lblSegundos, 1, 2);
    PrepararPantalla(this, {.sinMarco = false, .arrastrarEn800x600 = true, .cualquierBoton = true, .menuVentanas = false, .acentoGrave = false});
    tmrHora = new QTimer(this);
    // Two ticks a second keep the seconds label at most about half a second behind; a one-second
    // interval could drift and skip a number.
    tmrHora->setInterval(500);
    connect(tmrHora, &QTimer::timeout, this, [this] { Tic(QDateTime::currentDateTime()); });
    tmrHora->start();
    Refrescar(QDateTime::currentDateTime());
}

void frmReloj::Refrescar(const QDateTime& ahora)
{
    const QDate d = ahora.date();
    lblDia->setText(NombreDia(d.dayOfWeek()));
    // The day is padded to two digits, so the 5th of September reads "Septiembre 05".
    lblMesDia->setText(NombreMes(d.month()) + QStringLiteral(" %1").arg(d.day(), 2, 10, QLatin1Char('0')));
    lblAnio->setText(QString::number(d.year()));
    Tic(ahora);
    if (stVersionWindows == QLatin1String("XP")) FijarTransparencia(this, 60);
}

void frmReloj::Tic(const QDateTime& ahora)
{
    lblHora->setText(ahora.time().toString(QStringLiteral("HH:mm")));
    lblSegundos->setText(ahora.time().toString(QStringLiteral("ss")));
}

void frmReloj::changeEvent(QEvent* e)
{
    // Qt sends ActivationChange both when the window gains and when it loses activation;
    // isActiveWindow() keeps only the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Refrescar(QDateTime::currentDateTime());
    QWidget::changeEvent(e);
}

void frmReloj::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
        close();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void frmReloj::closeEvent(QCloseEvent* e)
{
    // The menu's check mark follows the window, so the next choice opens it again.
    if (MnuCargado())
        if (QAction* a = Mnu().Entrada(QStringLiteral("subRlDg"))) a->setChecked(false);
    QWidget::closeEvent(e);
}




} // namespace zelbo
