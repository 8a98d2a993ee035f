#include "core/Registro.h"
#include "support/ArchivosPrueba.h"
#include "support/DialogosGuion.h"
#include "ui/ServiciosVentana.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

TEST(ServiciosVentanaTest, VersionYTransparencia)
{
    using P = PlataformaWindows;
    struct Caso {
        P p;
        int mayor, menor;
        const char* nombre;
    };
    for (const Caso& c : {Caso{P::Familia9x, 4, 0, "95"}, Caso{P::Familia9x, 4, 10, "98"},
                          Caso{P::Familia9x, 4, 90, "Mellinnium"}, Caso{P::Familia9x, 4, 3, ""},
                          Caso{P::FamiliaNT, 3, 51, "NT 3.51"}, Caso{P::FamiliaNT, 4, 0, "NT 4.0"},
                          Caso{P::FamiliaNT, 5, 0, "2000"}, Caso{P::FamiliaNT, 5, 1, "XP"}, Caso{P::FamiliaNT, 5, 2, "XP"},
                          Caso{P::FamiliaNT, 6, 1, ""}, Caso{P::FamiliaNT, 10, 0, ""}, Caso{P::Otra, 0, 0, "Failed"}})
        EXPECT_EQ(NombreVersion(c.p, c.mayor, c.menor), QLatin1String(c.nombre)) << c.mayor << "." << c.menor;
    EXPECT_NE(VersionWindows(), QStringLiteral("XP")); // the one-version effects stay off here

    for (auto [pct, alfa] : {std::pair{50, 128}, {60, 153}, {100, 255}, {0, 0}, {101, -1}, {-1, -1}})
        EXPECT_EQ(AlfaTransparencia(pct), alfa) << pct;
    QWidget w;
    FijarTransparencia(&w, 60);
    FijarTransparencia(&w, 101); // ignored
    EXPECT_NEAR(w.windowOpacity(), 153 / 255.0, 0.005);
}

TEST(ServiciosVentanaTest, EncimaYKiosco)
{
    QWidget w;
    VentanaSiempreVisible(QStringLiteral("Enabled"), &w);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    VentanaSiempreVisible(QStringLiteral("disabled"), &w); // letter case counts
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    VentanaSiempreVisible(QStringLiteral("Disabled"), &w);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    ModoKiosco(true, &w);
    EXPECT_TRUE(w.isFullScreen());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    ModoKiosco(false, &w);
    EXPECT_FALSE(w.isFullScreen());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(ServiciosVentanaTest, ImagenesYRegiones)
{
    EXPECT_EQ(RectanguloAjustado({100, 100}, {400, 200}), QRect(0, 25, 100, 50));
    EXPECT_EQ(RectanguloAjustado({100, 100}, {50, 200}), QRect(37, 0, 25, 100));

    // A ring whose corner colour also fills its middle: the middle is cut out too.
    QImage img(6, 6, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            if (x == 1 || x == 4 || y == 1 || y == 4) img.setPixelColor(x, y, Qt::blue);
    int clave = 0;
    const QRegion r = RegionDeImagen(img, clave);
    EXPECT_EQ(clave, 0xFF00FF);
    EXPECT_TRUE(r.contains(QPoint(1, 1)));
    EXPECT_FALSE(r.contains(QPoint(2, 2)));
    EXPECT_FALSE(r.contains(QPoint(0, 0)));
    EXPECT_EQ(r.boundingRect(), QRect(1, 1, 4, 4));

    QWidget w;
    AplicarMascara(&w, img);
    EXPECT_EQ(w.size(), QSize(6, 6));
    EXPECT_EQ(w.mask(), r);

    QLabel caja;
    caja.resize(100, 100);
    AjustarImagen(&caja, QImage(400, 200, QImage::Format_RGB32));
    EXPECT_EQ(caja.pixmap().size(), QSize(100, 100));

    // Clipped to its controls, the backdrop left out; a minimised window keeps its shape.
    QWidget f;
    f.resize(200, 100);
    (new QLabel(&f))->setGeometry(10, 10, 50, 20);
    auto* skin = new QLabel(&f);
    skin->setObjectName(QStringLiteral("picSkin"));
    skin->setGeometry(0, 0, 200, 100);
    RecortarVentana(&f);
    EXPECT_EQ(f.mask(), QRegion(10, 10, 50, 20));
    QWidget m;
    m.showMinimized();
    (new QLabel(&m))->setGeometry(1, 1, 5, 5);
    RecortarVentana(&m);
    EXPECT_TRUE(m.mask().isEmpty());
}

// A stored path reaches every station: programs and scripts are refused with a message, by
// their name, by the name a link leads to, or by their executable mark; documents open.
TEST(ServiciosVentanaTest, ProgramasNoSeAbren)
{
    QTemporaryDir dir;
    auto crear = [&](const char* nombre, bool ejecutable = false) {
        const QString r = dir.filePath(QString::fromLatin1(nombre));
        QFile f(r);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        if (ejecutable) f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return r;
    };
    const QString instalar = crear("instalar.EXE");
    QFile::link(instalar, dir.filePath(QStringLiteral("manual.pdf")));
    const struct {
        QString ruta;
        bool abre;
    } casos[] = {
        {crear("lista de precios.pdf"), true},
        {crear("foto.JPG"), true},
        {instalar, false},
        {crear("respaldo.bat"), false},
        {crear("limpiar.sh"), false},
        {crear("lanzador.desktop"), false},
        {crear("macro.vbs"), false},
        {crear("programa", true), false},
        {crear("informe.txt", true), false},
        {dir.filePath(QStringLiteral("manual.pdf")), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        prueba::ArchivosAbiertos manejador;
        prueba::DialogosGuion guion;
        if (!c.abre) guion.responder(Respuesta::Aceptar);
        EXPECT_EQ(AbrirDocumento(c.ruta), c.abre);
        EXPECT_EQ(manejador.rutas, c.abre ? QStringList{c.ruta} : QStringList());
        if (c.abre) continue;
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No se puede abrir el archivo \r\n") + QFileInfo(c.ruta).fileName()
                                               + QStringLiteral("\r\nporque es un programa."));
        EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
    }
}

TEST(ServiciosVentanaTest, DocumentosYSalida)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("mis documentos/nota \"x\" & del.txt"));
    QDir().mkpath(QFileInfo(ruta).path());
    QFile(ruta).open(QIODevice::WriteOnly);
    {
        prueba::ArchivosAbiertos manejador;
        EXPECT_TRUE(AbrirDocumento(ruta));
        EXPECT_FALSE(AbrirDocumento(dir.filePath(QStringLiteral("no existe.txt"))));
        EXPECT_EQ(manejador.rutas, QStringList{ruta});
    }
    // Through a linked folder and "..": the desktop gets the file the system reaches, not the one
    // a URL's letters would name once its ".." is taken off them.
    {
        QDir(dir.path()).mkpath(QStringLiteral("atajos"));
        QDir(dir.path()).mkpath(QStringLiteral("mis documentos/fotos"));
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("mis documentos/fotos")), dir.filePath(QStringLiteral("atajos/fotos"))));
        prueba::ArchivosAbiertos manejador;
        EXPECT_TRUE(AbrirDocumento(dir.filePath(QStringLiteral("atajos/fotos/../nota \"x\" & del.txt"))));
        EXPECT_EQ(manejador.rutas, QStringList{QFileInfo(ruta).canonicalFilePath()});
    }


    // Off until the settings name a command; then a program with its arguments.
    QString programa;
    QStringList args;
    GuardarRegistro(QStringLiteral("ComandoApagar"), QString(), 2);
    EXPECT_FALSE(ComandoSalida(2, programa, args));
    EXPECT_FALSE(SalirWindows(2));
    GuardarRegistro(QStringLiteral("ComandoApagar"), QStringLiteral("/sbin/poweroff --no-wall \"a b\""), 2);
    ASSERT_TRUE(ComandoSalida(3, programa, args));
    EXPECT_EQ(programa, QStringLiteral("/sbin/poweroff"));
    EXPECT_EQ(args, (QStringList{"--no-wall", "a b"}));
    EXPECT_FALSE(ComandoSalida(4, programa, args));
    EXPECT_FALSE(ComandoSalida(7, programa, args));
    GuardarRegistro(QStringLiteral("ComandoApagar"), QString(), 2);
}

} // namespace


// A window opened without a place of its own opens centred on the main window, kept within the
// screen; one its code placed stays there, and one shown again keeps where it was moved.
TEST(ServiciosVentanaTest, VentanasNuevasSobreLaPrincipal)
{
    const QRect pantalla(0, 0, 800, 600);
    EXPECT_EQ(PosicionCentrada(QSize(200, 100), QRect(50, 40, 500, 400), pantalla), QPoint(200, 190));
    EXPECT_EQ(PosicionCentrada(QSize(400, 300), QRect(500, 400, 300, 200), pantalla), QPoint(400, 300));
    EXPECT_EQ(PosicionCentrada(QSize(900, 700), QRect(0, 0, 100, 100), pantalla), QPoint(0, 0));

    QWidget principal;
    principal.setGeometry(50, 40, 500, 400);
    principal.show();
    CentrarVentanasEn(&principal);
    QWidget nueva;
    nueva.resize(200, 100);
    nueva.show();
    const QRect a = nueva.frameGeometry(), b = principal.frameGeometry();
    EXPECT_LE(std::abs(a.center().x() - b.center().x()) + std::abs(a.center().y() - b.center().y()), 2);
    nueva.hide();
    nueva.move(5, 6);
    nueva.show();
    EXPECT_EQ(nueva.pos(), QPoint(5, 6));
    QWidget colocada;
    colocada.setGeometry(10, 20, 100, 50);
    colocada.show();
    EXPECT_EQ(colocada.geometry().topLeft(), QPoint(10, 20));
    CentrarVentanasEn(nullptr);
}

// A window larger than the screen's free area opens within it: squeezed where its controls
// allow, else its controls scroll inside it; the button at its foot can always be reached, and
// what was hidden stays hidden.
TEST(ServiciosVentanaTest, VentanaMayorQueLaPantallaCabe)
{
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize grande = libre.size() + QSize(546, 115);
    CentrarVentanasEn(nullptr);
    struct Caso {
        const char* nombre;
        QSize minimo;   ///< of the body above the button
        bool conLayout;
        bool desplaza;
    };
    for (const Caso& c : {Caso{"AjustableConLayout", QSize(300, 200), true, false},
                          Caso{"FijaConLayout", grande, true, true}, Caso{"FijaSinLayout", grande, false, true}}) {
        SCOPED_TRACE(c.nombre);
        QWidget v;
        auto* cuerpo = new QWidget(&v);
        cuerpo->setMinimumSize(c.minimo);
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &v);
        auto* aviso = new QLabel(QStringLiteral("aviso"), &v);
        aviso->hide();
        if (c.conLayout) {
            auto* g = new QGridLayout(&v);
            g->addWidget(cuerpo, 0, 0, 1, 2);
            g->addWidget(aviso, 1, 0);
            g->addWidget(cancelar, 1, 1);
        } else {
            cuerpo->setGeometry(QRect(QPoint(0, 0), grande));
            cancelar->move(grande.width() - 100, grande.height() - 30);
            cancelar->raise();
        }
        auto* emergente = new QListWidget(&v); // placed by the screen over the window, never laid out
        emergente->hide();
        v.resize(grande);
        v.show();
        EXPECT_TRUE(libre.contains(v.frameGeometry())) << v.frameGeometry().width() << "x" << v.frameGeometry().height();
        auto* area = v.findChild<QScrollArea*>();
        ASSERT_EQ(area != nullptr, c.desplaza);
        if (area) area->ensureWidgetVisible(cancelar);
        EXPECT_TRUE(v.rect().contains(QRect(cancelar->mapTo(&v, QPoint(0, 0)), cancelar->size())));
        EXPECT_TRUE(cancelar->isVisible());
        EXPECT_FALSE(aviso->isVisible());
        if (c.conLayout) {
            EXPECT_EQ(emergente->parentWidget(), &v);
        }
        EXPECT_FALSE(emergente->isVisible());
    }
    CentrarVentanasEn(nullptr);
}

// A window that grows once shown (controls it shows later) is fitted again: moved back in when
// it reaches past the screen's edge, its controls scrolled when they no longer fit, the button
// at its foot within reach either way.
TEST(ServiciosVentanaTest, VentanaQueCreceDespuesVuelveALaPantalla)
{
    const QRect libre = QGuiApplication::primaryScreen()->availableGeometry();
    CentrarVentanasEn(nullptr);
    struct Caso {
        const char* nombre;
        QSize cuerpo; ///< of the part shown later
        bool desplaza;
    };
    for (const Caso& c : {Caso{"PasaElBorde", QSize(libre.width() - 40, 100), false},
                          Caso{"MayorQueLaPantalla", libre.size() + QSize(300, 200), true}}) {
        SCOPED_TRACE(c.nombre);
        QWidget v;
        auto* g = new QVBoxLayout(&v);
        auto* cuerpo = new QWidget(&v);
        cuerpo->setMinimumSize(c.cuerpo);
        cuerpo->hide();
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &v);
        g->addWidget(cuerpo);
        g->addWidget(cancelar);
        v.resize(300, 200);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        ASSERT_TRUE(libre.contains(v.frameGeometry()));
        ASSERT_GT(v.x(), libre.left() + 40);
        cuerpo->show();
        // The layout grows the window first; the fitting follows.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.width() >= v.minimumWidth() && v.height() >= v.minimumHeight(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return libre.contains(v.frameGeometry()); }, 5000))
            << v.x() << "," << v.y() << " " << v.width() << "x" << v.height();
        auto* area = v.findChild<QScrollArea*>();
        EXPECT_EQ(area != nullptr, c.desplaza);
        QCoreApplication::sendPostedEvents();
        if (area) area->ensureWidgetVisible(cancelar);
        EXPECT_TRUE(v.rect().contains(cancelar->mapTo(&v, cancelar->rect().center())));
        if (!area) continue;
        // The window manager's late answer to the size asked before the fitting, larger than the
        // screen: fitted again, though the fitted window's minimum is gone.
        const QSize tarde = libre.size() + QSize(0, 115);
        v.windowHandle()->resize(tarde);
        QCoreApplication::processEvents(); // the window system's answer reaches the window
        fprintf(stderr,"DBG before %d %d handle %d %d\n", v.width(), v.height(), v.windowHandle()->width(), v.windowHandle()->height());
        QCoreApplication::processEvents();
        fprintf(stderr,"DBG after %d %d handle %d %d min %d %d\n", v.width(), v.height(), v.windowHandle()->width(), v.windowHandle()->height(), v.minimumWidth(), v.minimumHeight());
        EXPECT_TRUE(QTest::qWaitFor([&] { return libre.contains(v.frameGeometry()); }, 5000))
            << v.x() << "," << v.y() << " " << v.width() << "x" << v.height();
        // The same size given by the screen's code is meant: it stays.
        v.resize(tarde);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(v.size(), tarde);
    }
    CentrarVentanasEn(nullptr);
}
