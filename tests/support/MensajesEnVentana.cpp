/*
 * Shows each message in a real frmMsg window and answers it with a mouse click on the button
 * queued by the test; modal screens go to the service given at construction, or run their own loop
 * when there is none. A separate check lays the message's text out again and lists what a user
 * could not read. A test can make that check from alMostrar, which runs while the window is still
 * open.
 */
#include "support/MensajesEnVentana.h"

#include "ui/frmMsg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

namespace prueba {

MensajesEnVentana::MensajesEnVentana(zelbo::ServicioDialogos* despues) : despues_(despues) { zelbo::InstalarDialogos(this); }

MensajesEnVentana::~MensajesEnVentana()
{
    zelbo::InstalarDialogos(despues_);
    EXPECT_TRUE(botones_.isEmpty()) << "answers left unused: " << botones_.size();
}

MensajesEnVentana& MensajesEnVentana::responder(const char* boton)
{
    botones_ << QString::fromLatin1(boton);
    return *this;
}

int MensajesEnVentana::mensaje(const QString& texto, int estilo, const QString& titulo)
{
    textos << texto;
    zelbo::frmMsg m(QApplication::activeWindow());
    m.tipo(texto, estilo, titulo);
    // With nothing queued the test fails, but the window is still answered, with btnAceptar, so
    // that exec() returns.
    if (botones_.isEmpty()) ADD_FAILURE() << "unexpected message: " << texto.toStdString();
    const QString boton = botones_.isEmpty() ? QStringLiteral("btnAceptar") : botones_.takeFirst();
    // Clicked once the message has the keyboard, or after a while in any case.
    QTimer reloj;
    int vueltas = 0;
    // Ticks every 10 ms. The 200th tick goes on even if the window never became active, so the
    // wait ends after about two seconds.
    QObject::connect(&reloj, &QTimer::timeout, &m, [&] {
        if (QApplication::activeWindow() != &m && ++vueltas < 200) return;
        // Stopped first: if alMostrar runs an event loop, another tick would answer the message a
        // second time.
        reloj.stop();
        if (alMostrar) alMostrar(m);
        // A button name the window lacks closes it by reject(), as exec() would otherwise not
        // return.
        if (auto* b = m.findChild<QPushButton*>(boton)) QTest::mouseClick(b, Qt::LeftButton);
        else m.reject();
    });
    reloj.start(10);
    m.exec();
    return m.Resp;
}

QString CortadoEnMensaje(const zelbo::frmMsg& m, const QRect& ventana)
{
    QStringList cortes;
    const QRect pantalla = m.screen()->availableGeometry();
    if (!pantalla.contains(ventana))
        cortes << QStringLiteral("window %1,%2 %3x%4 past the screen's %5x%6")
                      .arg(ventana.x()).arg(ventana.y()).arg(ventana.width()).arg(ventana.height())
                      .arg(pantalla.width()).arg(pantalla.height());
    const auto* etiqueta = m.findChild<QLabel*>(QStringLiteral("lblMensaje"));
    if (!etiqueta) return QStringLiteral("no text");

    // The text laid out as the label lays it out, at the label's width, a line break a line's end.
    QString dibujado = etiqueta->text();
    // QTextLayout breaks a line at the Unicode line separator, not at a newline character.
    dibujado.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout capa(dibujado, etiqueta->font());
    QTextOption opcion;
    opcion.setWrapMode(etiqueta->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    capa.setTextOption(opcion);
    const int ancho = etiqueta->contentsRect().width();
    QStringList lineas;
    qreal alto = 0;
    capa.beginLayout();
    for (QTextLine l = capa.createLine(); l.isValid(); l = capa.createLine()) {
        l.setLineWidth(ancho);
        alto += l.height();
        QString texto = dibujado.mid(l.textStart(), l.textLength());
        // Zero-width spaces only mark where a line may break; without them the line can be
        // compared with the figures below.
        texto.remove(QChar(0x200B)).remove(QChar::LineSeparator);
        // Half a pixel is allowed for rounding, here and in the height.
        if (l.naturalTextWidth() > ancho + 0.5) cortes << QStringLiteral("line past the edge: ") + texto;
        lineas << texto;
    }
    capa.endLayout();
    if (alto > etiqueta->height() + 0.5) cortes << QStringLiteral("text %1 high in a label of %2").arg(alto).arg(etiqueta->height());

    // A figure is whole on one line.
    QString entero = etiqueta->text();
    entero.remove(QChar(0x200B));
    // Takes "1,234.50" as one figure. If the layout left "1,234" on one line and ".50" on the
    // next, neither line holds the whole figure and it is reported.
    static const QRegularExpression cifra(QStringLiteral("\\d+(?:[.,/]\\d+)*"));
    for (auto it = cifra.globalMatch(entero); it.hasNext();) {
        const QString c = it.next().captured();
        bool entera = false;
        for (const QString& l : std::as_const(lineas)) entera |= l.contains(c);
        if (!entera) cortes << QStringLiteral("figure broken: ") + c;
    }

    // What the text area shows, or lets the user scroll to, and the buttons, inside the window.
    const auto* area = m.findChild<QScrollArea*>();
    const QWidget* marco = area ? static_cast<const QWidget*>(area) : etiqueta;
    if (!m.rect().contains(QRect(marco->mapTo(&m, QPoint(0, 0)), marco->size()))) cortes << QStringLiteral("text area outside the window");
    if (area) {
        const QScrollBar* barra = area->verticalScrollBar();
        // A label 300 high in a viewport of 200 hides 100, so the scroll bar must be there and
        // reach at least 100.
        const int oculto = etiqueta->height() - area->viewport()->height();
        if (area->viewport()->width() < etiqueta->width()) cortes << QStringLiteral("text wider than what shows of it");
        if (oculto > 0 && (!barra->isVisibleTo(&m) || barra->maximum() < oculto))
            cortes << QStringLiteral("text taller than what shows of it, and no scroll bar to reach the rest");
    }
    for (const auto* b : m.findChildren<QPushButton*>())
        if (b->isVisibleTo(&m) && b->objectName() != QLatin1String("btnNext") && !m.rect().contains(b->geometry()))
            cortes << b->objectName() + QStringLiteral(" off the window");
    return cortes.join(QLatin1Char('\n'));
}

int MensajesEnVentana::modal(QDialog& dialogo) { return despues_ ? despues_->modal(dialogo) : dialogo.exec(); }

} // namespace prueba
