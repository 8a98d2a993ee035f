#include "ui/ServiciosVentana.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "ui/DialogoArchivo.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QPointer>
#include <QScreen>
#include <QPainter>
#include <QProcess>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace zelbo {

void ClicEnPantalla(int X, int Y)
{
    const QPoint p(X, Y);
    QCursor::setPos(p);
    QWidget* w = QApplication::widgetAt(p);
    if (!w) return;
    const QPointF local = w->mapFromGlobal(QPointF(p));
    QMouseEvent baja(QEvent::MouseButtonPress, local, QPointF(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent sube(QEvent::MouseButtonRelease, local, QPointF(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &baja);
    QApplication::sendEvent(w, &sube);
}

void DestruirBarraTareas() {}

void HabilitarApagado() {}

namespace {

// The session's hold on its screen saver. The freedesktop service keeps it for this program
// alone and drops it by itself when the program's connection ends; no setting changes.
struct Inhibicion {
    uint cookie = 0;
    bool pedida = false; ///< Inhibit sent, its answer not yet back
    bool soltar = false; ///< released while the answer was on its way
};
Inhibicion& inhibicion()
{
    static Inhibicion i;
    return i;
}

QDBusMessage llamadaProtector(const QString& metodo, const QVariantList& argumentos)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                    QStringLiteral("org.freedesktop.ScreenSaver"), metodo);
    m.setArguments(argumentos);
    return m;
}

} // namespace

void ActivarProtectorPantalla(bool Activo)
{
    // Without a desktop session (a bare kitchen station) there is nobody to ask; the bus is
    // never launched for it.
    const QString direccion = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (direccion.isEmpty()) return;
    // By the session's own address: the bus library keeps the first one it ever read.
    QDBusConnection bus = QDBusConnection::connectToBus(direccion, QStringLiteral("zelbo-protector"));
    if (!bus.isConnected()) return;
    Inhibicion& i = inhibicion();
    if (Activo) {
        if (i.cookie != 0) bus.send(llamadaProtector(QStringLiteral("UnInhibit"), {i.cookie}));
        i.cookie = 0;
        i.soltar = i.pedida;
        return;
    }
    i.soltar = false;
    if (i.cookie != 0 || i.pedida) return;
    // Asked without waiting: a slow session never holds up the board.
    i.pedida = true;
    auto* espera = new QDBusPendingCallWatcher(
        bus.asyncCall(llamadaProtector(QStringLiteral("Inhibit"), {QStringLiteral("Zelbo"), QStringLiteral("Ordenes en espera")})));
    QObject::connect(espera, &QDBusPendingCallWatcher::finished, espera, [bus](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        Inhibicion& i = inhibicion();
        i.pedida = false;
        const QDBusPendingReply<uint> r = *w;
        if (r.isError()) return;
        if (i.soltar) {
            i.soltar = false;
            QDBusConnection(bus).send(llamadaProtector(QStringLiteral("UnInhibit"), {r.value()}));
        } else {
            i.cookie = r.value();
        }
    });
}

bool ComandoSalida(int Modo, QString& programa, QStringList& argumentos)
{
    QString valor;
    switch (Modo) {
    case 1: valor = QStringLiteral("ComandoReiniciar"); break;
    case 2:
    case 3: valor = QStringLiteral("ComandoApagar"); break;
    case 4: valor = QStringLiteral("ComandoCerrarSesion"); break;
    default: return false;
    }
    argumentos = QProcess::splitCommand(LeerRegistro(valor, 2));
    if (argumentos.isEmpty()) return false;
    programa = argumentos.takeFirst();
    return true;
}

bool SalirWindows(int Modo)
{
    QString programa;
    QStringList argumentos;
    if (!ComandoSalida(Modo, programa, argumentos)) return false;
    return QProcess::startDetached(programa, argumentos);
}

void VentanaSiempreVisible(const QString& Estado, QWidget* Formulario)
{
    if (!Formulario) return;
    bool arriba = false;
    if (Estado == QLatin1String("Enabled")) arriba = true;
    else if (Estado != QLatin1String("Disabled")) return;
    const bool visible = Formulario->isVisible();
    Formulario->setWindowFlag(Qt::WindowStaysOnTopHint, arriba);
    if (visible) Formulario->show(); // changing the flags hides a window
}

void ModoKiosco(bool Activo, QWidget* Principal)
{
    if (!Principal) return;
    Principal->setWindowFlag(Qt::WindowStaysOnTopHint, Activo);
    if (Activo) Principal->showFullScreen();
    else Principal->showNormal();
}

namespace {
// Names that a desktop would run instead of opening.
bool extensionEjecutable(const QString& nombre)
{
    static const QStringList kExtensiones = {
        QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("com"), QStringLiteral("sh"),
        QStringLiteral("bash"), QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("zsh"), QStringLiteral("py"),
        QStringLiteral("pyw"), QStringLiteral("pl"), QStringLiteral("rb"), QStringLiteral("php"), QStringLiteral("js"),
        QStringLiteral("jse"), QStringLiteral("vbs"), QStringLiteral("vbe"), QStringLiteral("wsf"), QStringLiteral("wsh"),
        QStringLiteral("ps1"), QStringLiteral("psm1"), QStringLiteral("hta"), QStringLiteral("msi"), QStringLiteral("msp"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("cpl"), QStringLiteral("msc"), QStringLiteral("lnk"),
        QStringLiteral("url"), QStringLiteral("reg"), QStringLiteral("inf"), QStringLiteral("desktop"),
        QStringLiteral("jar"), QStringLiteral("jnlp"), QStringLiteral("run"), QStringLiteral("bin"),
        QStringLiteral("appimage"), QStringLiteral("command"), QStringLiteral("app"), QStringLiteral("apk"),
        QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("elf"), QStringLiteral("out")};
    const int punto = nombre.lastIndexOf(QLatin1Char('.'));
    return punto >= 0 && kExtensiones.contains(nombre.mid(punto + 1).trimmed(), Qt::CaseInsensitive);
}
} // namespace

bool EsEjecutable(const QString& Ruta)
{
    const QFileInfo f(Ruta);
    if (extensionEjecutable(f.fileName())) return true;
    const QString destino = f.canonicalFilePath();
    if (!destino.isEmpty() && extensionEjecutable(QFileInfo(destino).fileName())) return true;
    return f.isFile() && f.isExecutable();
}

bool AbrirDocumento(const QString& Ruta)
{
    if (Ruta.trimmed().isEmpty()) return false;
    const QFileInfo f(Ruta);
    if (!f.isFile()) {
        MostrarMensaje(QStringLiteral("No se encuentra el archivo \r\n") + Ruta, Estilo::Exclamacion, QStringLiteral("Aviso"));
        return false;
    }
    // Another program would read the database, or write it, under the running one.
    if (RechazarArchivoDeBase(Ruta)) return false;
    if (EsEjecutable(Ruta)) {
        MostrarMensaje(QStringLiteral("No se puede abrir el archivo \r\n") + f.fileName()
                           + QStringLiteral("\r\nporque es un programa."),
                       Estilo::Exclamacion, QStringLiteral("Aviso"));
        return false;
    }
    // The path is only ever a file to open, never part of a command. It goes without "..": a URL's
    // are taken off by the letters, which may name another file than the one checked.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(RutaConCarpetaResuelta(Ruta)));
}

QRect RectanguloAjustado(const QSize& caja, const QSize& imagen)
{
    if (imagen.isEmpty() || caja.isEmpty()) return {};
    const double fx = double(caja.width()) / imagen.width();
    const double fy = double(caja.height()) / imagen.height();
    const double s = fy >= fx ? fx : fy;
    const int w = int(imagen.width() * s);
    const int h = int(imagen.height() * s);
    return {(caja.width() - w) / 2, (caja.height() - h) / 2, w, h};
}

void AjustarImagen(QLabel* Caja, const QImage& Imagen)
{
    if (!Caja) return;
    QPixmap lienzo(Caja->size());
    lienzo.fill(Caja->palette().color(QPalette::Window));
    const QRect destino = RectanguloAjustado(Caja->size(), Imagen.size());
    if (destino.isValid()) {
        QPainter p(&lienzo);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, Imagen);
    }
    Caja->setPixmap(lienzo);
}

QRegion RegionDeImagen(const QImage& Imagen, int& ColorClave)
{
    QRegion region;
    if (Imagen.isNull()) return region;
    if (ColorClave <= 0) ColorClave = int(Imagen.pixel(0, 0) & 0xFFFFFF);
    const QRgb clave = QRgb(ColorClave);
    for (int y = 0; y < Imagen.height(); ++y) {
        int x = 0;
        while (x < Imagen.width()) {
            while (x < Imagen.width() && (Imagen.pixel(x, y) & 0xFFFFFF) == clave) ++x;
            const int desde = x;
            while (x < Imagen.width() && (Imagen.pixel(x, y) & 0xFFFFFF) != clave) ++x;
            if (x > desde) region += QRect(desde, y, x - desde, 1);
        }
    }
    return region;
}

void AplicarMascara(QWidget* Formulario, const QImage& Imagen)
{
    if (!Formulario || Imagen.isNull()) return;
    Formulario->resize(Imagen.size());
    QPalette p = Formulario->palette();
    p.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(Imagen)));
    Formulario->setPalette(p);
    Formulario->setAutoFillBackground(true);
    int clave = 0;
    Formulario->setMask(RegionDeImagen(Imagen, clave));
}

int AlfaTransparencia(int Porcentaje)
{
    if (Porcentaje < 0 || Porcentaje > 100) return -1;
    return int(RedondeoBancario(Porcentaje * 255.0 / 100.0));
}

void FijarTransparencia(QWidget* Ventana, int Porcentaje)
{
    const int alfa = AlfaTransparencia(Porcentaje);
    if (!Ventana || alfa < 0) return;
    Ventana->setWindowOpacity(alfa / 255.0);
}

void RecortarVentana(QWidget* Formulario)
{
    if (!Formulario || Formulario->isMinimized()) return;
    QRegion region;
    for (QWidget* c : Formulario->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isWindow() || c->objectName() == QLatin1String("picSkin")) continue;
        region += c->geometry();
    }
    Formulario->setMask(region);
}

QString NombreEquipo() { return QSysInfo::machineHostName(); }

QString NombreVersion(PlataformaWindows plataforma, int mayor, int menor)
{
    switch (plataforma) {
    case PlataformaWindows::Familia9x:
        switch (menor) {
        case 0: return QStringLiteral("95");
        case 10: return QStringLiteral("98");
        case 90: return QStringLiteral("Mellinnium");
        default: return {};
        }
    case PlataformaWindows::FamiliaNT:
        if (mayor == 3) return QStringLiteral("NT 3.51");
        if (mayor == 4) return QStringLiteral("NT 4.0");
        if (mayor == 5) return menor == 0 ? QStringLiteral("2000") : QStringLiteral("XP");
        return {};
    default: return QStringLiteral("Failed");
    }
}

QString VersionWindows()
{
    const auto v = QOperatingSystemVersion::current();
    if (v.type() != QOperatingSystemVersion::Windows) return NombreVersion(PlataformaWindows::Otra, 0, 0);
    return NombreVersion(PlataformaWindows::FamiliaNT, v.majorVersion(), v.minorVersion());
}

QRect MarcoDeVentana(const QWidget* ventana)
{
    const QRect marco = ventana->frameGeometry();
    return marco.contains(ventana->geometry()) ? marco : ventana->geometry();
}

QPoint PosicionCentrada(const QSize& marco, const QRect& sobre, const QRect& pantalla)
{
    QPoint p(sobre.x() + (sobre.width() - marco.width()) / 2, sobre.y() + (sobre.height() - marco.height()) / 2);
    if (pantalla.isValid()) {
        p.setX(std::max(pantalla.left(), std::min(p.x(), pantalla.right() + 1 - marco.width())));
        p.setY(std::max(pantalla.top(), std::min(p.y(), pantalla.bottom() + 1 - marco.height())));
    }
    return p;
}

bool AjustarAPantalla(QWidget* ventana, const QRect& disponible)
{
    if (!ventana->isWindow() || !disponible.isValid()) return false;
    if (ventana->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return false;
    // Before the first show the frame is not known: the client size stands for it.
    const QSize borde = MarcoDeVentana(ventana).size() - ventana->size();
    const QSize cabe = disponible.size() - borde;
    // A window the window manager already kept within the screen, below the size its controls
    // need, fits but cuts them off.
    const QSize minimo = ventana->minimumSize().expandedTo(ventana->minimumSizeHint());
    if (cabe.width() >= ventana->width() && cabe.height() >= ventana->height() && ventana->width() >= minimo.width()
        && ventana->height() >= minimo.height())
        return false;
    // Only a laid-out window can be squeezed; controls placed by hand keep their places.
    if (!ventana->layout() || minimo.width() > cabe.width() || minimo.height() > cabe.height()) {
        // Its controls cannot be squeezed to the screen: they scroll inside the window instead.
        // What the window's layout holds goes into the scrolled page; the pop-ups a screen places
        // by the window's own coordinates stay on the window, over the page. Without a layout
        // every control goes.
        auto* pagina = new QWidget;
        pagina->setObjectName(QStringLiteral("zelboPagina"));
        QHash<QWidget*, bool> ocultos;
        for (QWidget* c : ventana->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow()) ocultos.insert(c, c->isHidden());
        if (QLayout* l = ventana->layout()) {
            pagina->setLayout(l);
        } else {
            pagina->setMinimumSize(ventana->size());
            for (auto i = ocultos.cbegin(); i != ocultos.cend(); ++i) i.key()->setParent(pagina);
        }
        for (auto i = ocultos.cbegin(); i != ocultos.cend(); ++i)
            if (i.key()->parentWidget() == pagina) i.key()->setVisible(!i.value());
        auto* area = new QScrollArea(ventana);
        area->setObjectName(QStringLiteral("zelboDesplazable"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(pagina);
        auto* marco = new QVBoxLayout(ventana);
        marco->setContentsMargins(0, 0, 0, 0);
        marco->addWidget(area);
        area->lower();
        area->show();
        ventana->setMinimumSize(0, 0);
    }
    // The window manager may still answer a size asked before this fitting; that answer is
    // told from a size code gives on purpose by this one.
    ventana->setProperty("zelboAntesDelAjuste", ventana->size());
    ventana->resize(ventana->size().boundedTo(cabe));
    return true;
}

namespace {

// Places each new window once, as it is about to show: later shows keep where the user put it.
class CentradoDeVentanas : public QObject {
public:
    QPointer<QWidget> principal;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && o->isWindowType()) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == o) revisarPosicion(w);
            return false;
        }
        if ((e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && o->isWidgetType()) {
            vigilarCrecimiento(static_cast<QWidget*>(o), e);
            return false;
        }
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || w->property("zelboCentrada").toBool()) return false;
        w->setProperty("zelboCentrada", true);
        if (esEmergente(w)) return false;
        const bool sobrePrincipal = w != principal && principal && principal->isVisible();
        QScreen* s = sobrePrincipal ? principal->screen() : w->screen();
        if (!s) s = QGuiApplication::primaryScreen();
        const QRect pantalla = s ? s->availableGeometry() : QRect();
        // A window larger than the desktop opens within it, wherever it was to open.
        const bool ajustada = AjustarAPantalla(w, pantalla);
        if (w == principal || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return false;
        if (w->testAttribute(Qt::WA_Moved) && !ajustada) return false;
        const QRect sobre = sobrePrincipal ? MarcoDeVentana(principal) : pantalla;
        if (!sobre.isValid()) return false;
        // The frame is not known before the first show: the client size stands for it.
        const QSize marco = MarcoDeVentana(w).size();
        w->move(PosicionCentrada(marco, sobre, pantalla));
        return false;
    }

private:
    // A window placed as it shows can be mapped by the window manager before it moves: the
    // manager's first report of where it stands (the corner) then reaches the native window
    // after the move, and no later report corrects it. The widget keeps where it was put; its
    // native window believes the corner, and lists and menus open that far from their boxes.
    // Once the window is on the screen, a native window that disagrees with its widget is
    // told again where it stands, and the manager's answer to that is the true place.
    static void revisarPosicion(QWidget* w)
    {
        if (!w->property("zelboCentrada").toBool() || esEmergente(w)) return;
        QMetaObject::invokeMethod(w, [w] {
            // Both without the frame (the widget's position includes it). A size that differs
            // is a change still on its way, which the fitting of grown windows looks after.
            QWindow* nativa = w->windowHandle();
            const QRect donde = w->geometry();
            if (nativa && w->isVisible() && nativa->size() == donde.size() && nativa->position() != donde.topLeft())
                nativa->setPosition(donde.topLeft());
        }, Qt::QueuedConnection);
    }
    static bool esEmergente(const QWidget* w)
    {
        const Qt::WindowType tipo = w->windowType();
        return tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::SplashScreen || tipo == Qt::Desktop;
    }
    static QRect areaLibre(const QWidget* w)
    {
        QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect();
    }

    // A placed window that its layout grows later (controls shown once it is active, a layout
    // switched) would reach past the screen, or be held within it by the window manager smaller
    // than its controls need: either way some of them cannot be reached. It is fitted again and
    // brought back in. So is a fitted window that the window system gives back a size it had
    // before the fitting (the manager's late answer), whatever its minimum has become. A size the
    // screen's code gave it on purpose, and a window the user moved partly off the screen, are
    // left alone.
    static bool fueraDeLugar(QWidget* w, const QRect& pantalla, bool crecio, bool delSistema)
    {
        if (!pantalla.isValid() || !w->isVisible() || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            return false;
        const QSize minimo = w->minimumSize();
        if (w->width() < minimo.width() || w->height() < minimo.height()) return true;
        if (!crecio || pantalla.contains(MarcoDeVentana(w))) return false;
        const QSize antes = w->property("zelboAntesDelAjuste").toSize();
        if (delSistema && antes.isValid() && w->size().boundedTo(antes) == w->size()) return true;
        return w->width() == minimo.width() || w->height() == minimo.height();
    }
    void vigilarCrecimiento(QWidget* w, const QEvent* e)
    {
        if (!w->isWindow() || !w->isVisible() || esEmergente(w) || !w->property("zelboCentrada").toBool()) return;
        if (e->type() == QEvent::Resize) {
            const auto* r = static_cast<const QResizeEvent*>(e);
            if (r->size().width() > r->oldSize().width() || r->size().height() > r->oldSize().height()) {
                w->setProperty("zelboCrecio", true);
                // Spontaneous: the size came from the window system, not from a call of ours.
                if (r->spontaneous()) w->setProperty("zelboCrecioDelSistema", true);
            }
        }
        if (w->property("zelboReajuste").toBool()) return;
        // Later, once the layout pass that grew it is over: the fitting may move that layout.
        w->setProperty("zelboReajuste", true);
        QMetaObject::invokeMethod(w, [w] {
            w->setProperty("zelboReajuste", false);
            const bool crecio = w->property("zelboCrecio").toBool();
            const bool delSistema = w->property("zelboCrecioDelSistema").toBool();
            w->setProperty("zelboCrecio", false);
            w->setProperty("zelboCrecioDelSistema", false);
            const QRect pantalla = areaLibre(w);
            if (!fueraDeLugar(w, pantalla, crecio, delSistema)) return;
            QPointer<QWidget> foco = w->focusWidget();
            AjustarAPantalla(w, pantalla);
            // Moved into the scrolled page, the control being typed in keeps the keyboard.
            if (foco && foco->isVisible() && !foco->hasFocus() && w->isActiveWindow()) foco->setFocus();
            const QRect marco = MarcoDeVentana(w);
            const QPoint dentro = PosicionCentrada(marco.size(), marco, pantalla);
            if (dentro != marco.topLeft()) w->move(dentro);
        }, Qt::QueuedConnection);
    }
};

} // namespace

void CentrarVentanasEn(QWidget* principal)
{
    static CentradoDeVentanas* centrado = nullptr;
    if (!centrado) {
        centrado = new CentradoDeVentanas;
        centrado->setParent(qApp);
        qApp->installEventFilter(centrado);
    }
    centrado->principal = principal;
}

} // namespace zelbo
