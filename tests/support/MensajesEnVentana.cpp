#include "support/MensajesEnVentana.h"

#include "ui/frmMsg.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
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
    if (botones_.isEmpty()) ADD_FAILURE() << "unexpected message: " << texto.toStdString();
    const QString boton = botones_.isEmpty() ? QStringLiteral("btnAceptar") : botones_.takeFirst();
    // Clicked once the message has the keyboard, or after a while in any case.
    QTimer reloj;
    int vueltas = 0;
    QObject::connect(&reloj, &QTimer::timeout, &m, [&] {
        if (QApplication::activeWindow() != &m && ++vueltas < 200) return;
        reloj.stop();
        if (auto* b = m.findChild<QPushButton*>(boton)) QTest::mouseClick(b, Qt::LeftButton);
        else m.reject();
    });
    reloj.start(10);
    m.exec();
    return m.Resp;
}

int MensajesEnVentana::modal(QDialog& dialogo) { return despues_ ? despues_->modal(dialogo) : dialogo.exec(); }

} // namespace prueba
