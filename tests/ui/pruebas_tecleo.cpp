// What a user types into a date or number box is what the box keeps, or it says why not.

#include "support/DialogosGuion.h"
#include "ui/CampoNumero.h"
#include "ui/Pantalla.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

// A prepared screen with one date box on a day of a year that is not a leap year.
struct PantallaFecha {
    QWidget ventana;
    QDateEdit* fecha = new QDateEdit(QDate(2026, 12, 15), &ventana);
    PantallaFecha()
    {
        fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        PrepararPantalla(&ventana);
        ventana.show();
        fecha->setFocus();
        fecha->setCurrentSection(QDateTimeEdit::DaySection);
        fecha->setSelectedSection(QDateTimeEdit::DaySection);
    }
    void teclear(const QString& texto)
    {
        for (const QChar c : texto) QTest::keyClick(fecha, c.toLatin1());
    }
};

} // namespace

// A date typed day first comes out as typed, with "/", "-", "." or no separator at all, and
// with one-digit day and month.
TEST(Tecleo, FechaComoSeTeclea)
{
    const struct {
        const char* tecleado;
        QDate fecha;
    } casos[] = {
        {"31/01/2027", {2027, 1, 31}}, {"31012027", {2027, 1, 31}}, {"1/2/2027", {2027, 2, 1}},
        {"05-06-2027", {2027, 6, 5}},  {"1.12.2027", {2027, 12, 1}}, {"29/02/2028", {2028, 2, 29}},
        {"29022028", {2028, 2, 29}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        prueba::DialogosGuion guion;
        PantallaFecha p;
        p.teclear(QString::fromLatin1(c.tecleado));
        QTest::keyClick(p.fecha, Qt::Key_Return);
        EXPECT_EQ(p.fecha->date(), c.fecha);
        EXPECT_TRUE(guion.mensajes.isEmpty());
    }
}

// A day the month cannot hold is refused where the typing ends, not cut to the month's last.
TEST(Tecleo, FechaQueNoExisteSeRehusa)
{
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    PantallaFecha p;
    p.teclear(QStringLiteral("31/04/2027"));
    QTest::keyClick(p.fecha, Qt::Key_Return);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("La fecha 31/04/2027 no existe."));
    EXPECT_EQ(p.fecha->currentSection(), QDateTimeEdit::DaySection);
    // Typed again, the day stands.
    p.teclear(QStringLiteral("30"));
    QTest::keyClick(p.fecha, Qt::Key_Return);
    EXPECT_EQ(p.fecha->date(), QDate(2027, 4, 30));
    EXPECT_EQ(guion.mensajes.size(), 1);
}

// A number box keeps only what its field holds; a refused key names the box.
TEST(Tecleo, CajaDeNumeroNombraLoQueRehusa)
{
    const struct {
        int decimales;
        const char* tecleado;
        const char* queda;
        int mensajes;
    } casos[] = {
        {0, "1001", "1001", 0}, {0, "F-1001", "1001", 2}, {0, "12.5", "125", 1},
        {2, "1O0abc", "10", 4}, {2, "12.345", "12.34", 1}, {2, "-3", "3", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        prueba::DialogosGuion guion;
        for (int i = 0; i < c.mensajes; ++i) guion.responder(Respuesta::Aceptar);
        QLineEdit caja;
        CampoNumero(&caja, 12, c.decimales, QStringLiteral("Número"));
        caja.show();
        QTest::keyClicks(&caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(caja.text(), QString::fromLatin1(c.queda));
        ASSERT_EQ(guion.mensajes.size(), c.mensajes);
        for (const auto& m : guion.mensajes) EXPECT_EQ(m.texto, TextoCampoNumero(QStringLiteral("Número"), c.decimales));
    }
    EXPECT_EQ(TextoCampoNumero(QStringLiteral("Número"), 0), QStringLiteral("\"Número\" admite solo números enteros."));
}
