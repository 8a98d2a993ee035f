// What a user types into a date or number box is what the box keeps, or it says why not; what he
// types or scans into a search box is a search or a code by the pace of his keys, however late
// the program gets to them.

#include "support/DialogosGuion.h"
#include "core/Avisos.h"
#include "ui/CampoNumero.h"
#include "ui/Dialogos.h"
#include "ui/EntradaBusqueda.h"
#include "ui/Pantalla.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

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

// A number box keeps only what its field holds; a refused key names the box and its bound. A
// refused digit (a number longer than the box holds) empties the box once the message is read:
// what it kept is not the number typed.
TEST(Tecleo, CajaDeNumeroNombraLoQueRehusa)
{
    const struct {
        int decimales;
        const char* tecleado;
        const char* queda;
        int mensajes;
    } casos[] = {
        {0, "1001", "1001", 0}, {0, "F-1001", "1001", 2}, {0, "12.5", "125", 1}, {0, "1234567890123", "", 1},
        {0, "12345678901234567890", "", 1}, {0, "1234567890123\t5", "5", 1}, {2, "1O0abc", "10", 4}, {2, "12.345", "", 1},
        {2, "-3", "3", 1},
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
        for (const auto& m : guion.mensajes) EXPECT_EQ(m.texto, TextoCampoNumero(QStringLiteral("Número"), 12, c.decimales));
    }
    // A real message is said once (the focus leaving the box for it checks the refused text
    // again), and the digits typed while it was open never reach the box: the first one typed
    // after it is answered starts the number anew.
    InstalarDialogosReales();
    const auto sinDialogos = qScopeGuard([] { InstalarDialogos(nullptr); });
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    CampoNumero(caja, 12, 0, QStringLiteral("Número"));
    ventana.show();
    caja->setFocus();
    QSet<QDialog*> abiertos;
    QTimer respuesta;
    QObject::connect(&respuesta, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget()); m && m->isVisible()) {
            abiertos.insert(m);
            m->done(0);
        }
    });
    respuesta.start(0);
    QTest::keyClicks(caja, QStringLiteral("1234567890123"));
    respuesta.stop();
    EXPECT_EQ(abiertos.size(), 1);
    EXPECT_EQ(caja->text(), QString());
    QTest::keyClicks(caja, QStringLiteral("5"));
    EXPECT_EQ(caja->text(), QStringLiteral("5"));
    const std::pair<int, const char*> textos[] = {
        {0, "\"Número\" admite solo números enteros de hasta 12 cifras."},
        {1, "\"Número\" admite solo números de hasta 12 cifras y un decimal."},
        {2, "\"Número\" admite solo números de hasta 12 cifras y 2 decimales."},
    };
    for (const auto& [decimales, texto] : textos) EXPECT_EQ(TextoCampoNumero(QStringLiteral("Número"), 12, decimales), QString::fromUtf8(texto));
}

// A document's number box takes a whole number from 1 to the maximum and says what it refuses:
// a sign, a point, letters, an exponent, a space or a digit past the maximum never enter it, so
// "13.7" cannot be read as 13 nor "1e3" as 1000 (before, the boxes took anything).
TEST(Tecleo, CajaDeNumeroDeDocumento)
{
    const struct {
        const char* tecleado;
        const char* queda;
        int mensajes;
        bool aceptable;
    } casos[] = {
        {"-5", "5", 1, true},           {"13.7", "137", 1, true},           {"14abc", "14", 3, true},
        {"1e3", "13", 1, true},         {"2147483648", "214748364", 1, true}, {"12345678901234567890", "1234567890", 10, true},
        {"007", "007", 0, true},        {" 7", "7", 1, true},               {"0", "0", 0, false},
        {"2147483647", "2147483647", 0, true},
    };
    const QString mensaje = QStringLiteral("\"Número\" admite solo números enteros de 1 a 2147483647.");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        prueba::DialogosGuion guion;
        for (int i = 0; i < c.mensajes; ++i) guion.responder(Respuesta::Aceptar);
        QLineEdit caja;
        CampoNumeroDocumento(&caja, QStringLiteral("Número"));
        caja.show();
        QTest::keyClicks(&caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(caja.text(), QString::fromLatin1(c.queda));
        EXPECT_EQ(caja.hasAcceptableInput(), c.aceptable);
        ASSERT_EQ(guion.mensajes.size(), c.mensajes);
        for (const auto& m : guion.mensajes) EXPECT_EQ(m.texto, mensaje);
    }
    // The sale's spin box refuses what its range cannot hold, and says so as well.
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    guion.responder(Respuesta::Aceptar);
    QSpinBox giro;
    giro.setRange(0, 99999999);
    CampoNumeroDocumento(&giro, QStringLiteral("Número"));
    giro.show();
    QTest::keyClick(&giro, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&giro, QStringLiteral("-1e3"));
    EXPECT_EQ(giro.text(), QStringLiteral("13"));
    EXPECT_EQ(guion.mensajes.size(), 2);
}

namespace {

// A search box as the screens wire it: its window's keys reach it through the screen's filter.
struct CajaDeBusqueda : QObject {
    QWidget ventana;
    QLineEdit* caja = new QLineEdit(&ventana);
    EntradaBusqueda entrada{caja};
    QStringList aperturas;
    QStringList codigos;
    CajaDeBusqueda()
    {
        entrada.abrirLista = [this] { aperturas << caja->text(); };
        entrada.buscarCodigo = [this](const QString& t) { codigos << t; };
        caja->installEventFilter(this);
        ventana.show();
        caja->setFocus();
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        return entrada.tecla(k->key(), k->text(), k->timestamp());
    }
};

// A key pressed at `momento` (the window system's time of it) reaching `w`.
void TeclaEn(QWidget* w, QChar c, quint64 momento)
{
    const bool enter = c == QLatin1Char('\r');
    QKeyEvent k(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier, enter ? QString() : QString(c));
    k.setTimestamp(momento);
    QCoreApplication::sendEvent(w, &k);
}

// The program busy with other work: the time passes without it looking at its events.
void ProgramaOcupado(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
    }
}

} // namespace

// The program gets to the keys after the first one late, once the box's pause has run out by the
// program's clock: a scanner's keys 5 ms apart are still its code, a person's keys 150 ms apart
// still open the list with what he typed, and a key that never came opens it after the pause.
// The late keys come from a timer due after the pause's, as keys that queued up in the window
// system reach a program that was late for its timer.
TEST(Tecleo, BusquedaPorElRitmoDeLasTeclasAunqueLleguenTarde)
{
    const struct {
        const char* nombre;
        const char* teclas;
        int pausaMs;
        QStringList aperturas;
        QStringList codigos;
    } casos[] = {
        {"escáner", "7501234567890\r", 5, {}, {QStringLiteral("7501234567890")}},
        {"persona", "le", 150, {QStringLiteral("le")}, {}},
        {"persona que se detiene", "l", 150, {QStringLiteral("l")}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        CajaDeBusqueda b;
        const QString teclas = QString::fromUtf8(c.teclas);
        quint64 momento = 1000;
        TeclaEn(b.caja, teclas.front(), momento);
        ProgramaOcupado(EntradaBusqueda::kPausaMs + 40);
        QTimer tarde;
        tarde.setSingleShot(true);
        tarde.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tarde, &QTimer::timeout, [&] {
            for (QChar t : teclas.mid(1)) TeclaEn(b.caja, t, momento += quint64(c.pausaMs));
        });
        tarde.start(1);
        ProgramaOcupado(5);
        // Done once no typing waits for its pause: the code was looked up, or the list opened.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !b.entrada.esperando() && (!b.codigos.isEmpty() || !b.aperturas.isEmpty()); }));
        EXPECT_EQ(b.aperturas.join(u'|').toStdString(), c.aperturas.join(u'|').toStdString());
        EXPECT_EQ(b.codigos.join(u'|').toStdString(), c.codigos.join(u'|').toStdString());
    }
}

// A list that the pause opened while the window system held a scanner's keys back: its first keys
// come at the scanner's pace, so it closes and gives them back, and the code goes on in the box,
// also the keys that still reach the closed list. So when the window system held the keys back
// twice in a row. A person's keys, typed apart, stay in it, with a quick pair among them too.
TEST(Tecleo, ListaAbiertaEnMedioDeUnaRafagaLaDevuelve)
{
    const struct {
        const char* nombre;
        std::vector<int> huecosMs; ///< before each key that reaches the list, the first from the box's last
        bool devuelta;
    } casos[] = {
        {"escáner", {93, 5}, true},
        {"escáner retenido dos veces seguidas", {93, 124, 5, 5}, true},
        {"persona", {93, 150}, false},
        {"persona con un par rápido", {150, 150, 40, 150}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        CajaDeBusqueda b;
        QDialog lista;
        auto* filtro = new QLineEdit(&lista);
        QString enLista;
        quint64 momento = 1000;
        const QString codigo = QStringLiteral("7501234567890");
        const int enLaLista = int(c.huecosMs.size());
        b.entrada.abrirLista = [&] {
            b.aperturas << b.caja->text();
            lista.show();
            filtro->setFocus();
            // The code's next keys reach the list once it is open, stamped as the window system
            // stamped them.
            QTimer::singleShot(0, &lista, [&] {
                for (int i = 0; i < enLaLista; ++i) TeclaEn(filtro, codigo.at(7 + i), momento += quint64(c.huecosMs[size_t(i)]));
                // A list that kept them is closed by the user.
                if (lista.isVisible()) {
                    enLista = filtro->text();
                    lista.reject();
                }
            });
            lista.exec();
        };
        for (QChar t : codigo.left(7)) TeclaEn(b.caja, t, momento += 5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b.aperturas.isEmpty(); }));
        EXPECT_EQ(b.aperturas.join(u'|').toStdString(), "7501234");
        if (!c.devuelta) {
            EXPECT_EQ(enLista.toStdString(), codigo.mid(7, enLaLista).toStdString());
            EXPECT_EQ(b.caja->text().toStdString(), "7501234");
            continue;
        }
        EXPECT_FALSE(lista.isVisible());
        EXPECT_EQ(b.caja->text().toStdString(), codigo.left(7 + enLaLista).toStdString());
        // The window system still sends the closed list what was typed before it moved the
        // keyboard: those keys are the box's too, and Enter looks the whole code up.
        for (QChar t : codigo.mid(7 + enLaLista) + QLatin1Char('\r')) TeclaEn(filtro, t, momento += 5);
        EXPECT_EQ(b.codigos.join(u'|').toStdString(), codigo.toStdString());
        EXPECT_EQ(b.aperturas.size(), 1);
    }
}

// A dialog the screen opens once the list has closed (a collection's parts, a message) is no list:
// keys typed into it at a scanner's pace stay in it.
TEST(Tecleo, DialogoTrasLaListaNoDevuelveSusTeclas)
{
    CajaDeBusqueda b;
    QDialog lista;
    QDialog otro;
    auto* enOtro = new QLineEdit(&otro);
    QString tecleado;
    b.entrada.abrirLista = [&] {
        // Chosen at once.
        lista.show();
        lista.hide();
        otro.show();
        enOtro->setFocus();
        QTimer::singleShot(0, &otro, [&] {
            TeclaEn(enOtro, QLatin1Char('4'), 1200);
            TeclaEn(enOtro, QLatin1Char('2'), 1205);
            tecleado = enOtro->text();
            otro.accept();
        });
        otro.exec();
    };
    TeclaEn(b.caja, QLatin1Char('l'), 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tecleado.isEmpty(); }));
    EXPECT_EQ(tecleado.toStdString(), "42");
    EXPECT_EQ(b.caja->text().toStdString(), "l");
}
