// A sale line refused for want of stock, on a real screen with a window manager and the real
// message window: the refusal shows over the sales window and stays until the user answers it,
// also when the Enter that brought it came with a second one (a double tap, a scanner's line end).

#include "../CajaAutorizadaPrueba.h"

#include "core/Registro.h"
#include "sales/PantallasVentas.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "support/DialogosGuion.h"
#include "ui/Dialogos.h"
#include "ui/frmMsg.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <map>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

using namespace zelbo;

namespace {

// A keyboard on the X server, on a connection of its own: its keys reach the program as a
// user's do, each stamped by the server.
class TecladoX {
public:
    TecladoX() : c_(xcb_connect(nullptr, nullptr))
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        raiz_ = xcb_setup_roots_iterator(setup).data->root;
        const int cuantos = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, uint8_t(cuantos)), nullptr);
        if (!r) return;
        const xcb_keysym_t* s = xcb_get_keyboard_mapping_keysyms(r);
        for (int i = 0; i < cuantos; ++i) teclas_.emplace(s[i * r->keysyms_per_keycode], xcb_keycode_t(setup->min_keycode + i));
        free(r);
    }
    ~TecladoX() { xcb_disconnect(c_); }
    TecladoX(const TecladoX&) = delete;
    TecladoX& operator=(const TecladoX&) = delete;

    bool listo() const { return !xcb_connection_has_error(c_) && teclas_.count(0xff0d); }

    /// `texto` typed 40 ms a key, '\n' an Enter. Returns at once: the server types it meanwhile.
    void escribir(const QString& texto)
    {
        uint32_t demora = 0;
        for (QChar ch : texto) {
            const xcb_keycode_t k = teclas_.at(ch == QLatin1Char('\n') ? 0xff0d : xcb_keysym_t(ch.unicode()));
            xcb_test_fake_input(c_, XCB_KEY_PRESS, k, demora, raiz_, 0, 0, 0);
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, k, 20, raiz_, 0, 0, 0);
            demora = 20;
        }
        xcb_flush(c_);
    }

    /// The server's word on `w`: shown and its frame above `debajo`'s.
    bool visibleSobre(QWidget* w, QWidget* debajo)
    {
        const auto id = xcb_window_t(w->winId());
        auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, id), nullptr);
        const bool visible = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        int arriba = -1, abajo = -1;
        if (auto* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, raiz_), nullptr)) {
            const xcb_window_t* hijos = xcb_query_tree_children(r);
            const xcb_window_t m = marco(id), d = marco(xcb_window_t(debajo->winId()));
            for (int i = 0; i < xcb_query_tree_children_length(r); ++i) {
                if (hijos[i] == m) arriba = i;
                if (hijos[i] == d) abajo = i;
            }
            free(r);
        }
        return visible && abajo >= 0 && arriba > abajo;
    }

private:
    // The child of the root that holds `w`: the frame the window manager put round it.
    xcb_window_t marco(xcb_window_t w)
    {
        for (;;) {
            xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
            if (!r) return 0;
            const xcb_window_t padre = r->parent;
            free(r);
            if (padre == raiz_ || padre == 0) return w;
            w = padre;
        }
    }

    xcb_connection_t* c_;
    xcb_window_t raiz_ = 0;
    std::map<xcb_keysym_t, xcb_keycode_t> teclas_;
};

class RechazoEnPantalla : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_FAIL() << "needs an X server: run through tests/support/en-pantalla.sh";
        PruebaPrograma::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(teclado_.listo());
        lista::RegistrarBusquedas();
        RegistrarPantallasVentas();
    }
    void TearDown() override
    {
        InstalarDialogos(&guion_);
        prueba::DescargarVentanas();
        PruebaPrograma::TearDown();
    }

    /// A new shop where nothing was ever bought, sales without stock not allowed: yogurt (code
    /// 111) has no stock row at all, cheese (222) a stock of 0. The sales window open on the
    /// product box in `modo`, with the program's own message windows.
    void Abrir(const QString& modo)
    {
        ASSERT_EQ(Main(), ResultadoArranque::Listo);
        prueba::PrimeraEntrada(guion_, QStringLiteral("Maestra1"));
        ASSERT_NE(Principal(), nullptr);
        const QString producto = QStringLiteral(
            "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, UBase, "
            "Estado, Valor1, IdProveedor) VALUES (%1, 1, 1, 1, 1, '%2', '%3', '%3', 1.25, 1, 1, '0', 1)");
        const QString precio = QStringLiteral(
            "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, "
            "Estado, TipoPago) VALUES (%1, 1, %1, 0, 1, 'Normal', 1.5, 1, 0, -1, 1, 0)");
        for (const QString& f : {
                 QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"),
                 QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"),
                 QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"),
                 QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"),
                 producto.arg(3).arg(QStringLiteral("111"), QStringLiteral("yogur")),
                 precio.arg(3),
                 producto.arg(4).arg(QStringLiteral("222"), QStringLiteral("queso")),
                 precio.arg(4),
                 QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 4, 1, 0)"),
                 QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor) VALUES ('VentaSinExist', '0')"),
             })
            EjecutarSql(f);
        GuardarRegistro(QStringLiteral("Select"), modo, 3, QStringLiteral("Ventas"));
        prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "subCerrar");
        prueba::Entrar(QStringLiteral("Administrador"), QStringLiteral("Maestra1"));
        ASSERT_NE(Principal(), nullptr);
        ASSERT_FALSE(blVentaSinExist);
        prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
        ventana_ = prueba::VentanaDeVentas();
        ASSERT_NE(ventana_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana_, 10000));
        InstalarDialogosReales();
    }

    /// What the user saw of the message `texto` brought: watched from within its own loop for
    /// two seconds, then answered with an Enter.
    struct Visto {
        QString texto;
        bool quedo = true;  ///< shown above the sales window all the time
        bool respondido = false;
    };
    Visto Teclear(const QString& texto)
    {
        Visto v;
        QElapsedTimer desde;
        QPointer<frmMsg> msg;
        bool visto = false;
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            if (v.respondido) return;
            if (!msg) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* m = qobject_cast<frmMsg*>(w); m && m->isVisible()) msg = m;
                if (!msg) {
                    if (visto) v.quedo = false; // gone before the user answered
                    return;
                }
                visto = true;
                desde.start();
                v.texto = msg->findChild<QLabel*>(QStringLiteral("lblMensaje"))->text();
            }
            // The window manager has had its moment to show it.
            if (desde.elapsed() > 500 && !teclado_.visibleSobre(msg, ventana_)) v.quedo = false;
            if (desde.elapsed() > 2000) {
                v.respondido = true;
                teclado_.escribir(QStringLiteral("\n"));
            }
        });
        reloj.start(20);
        teclado_.escribir(texto);
        EXPECT_TRUE(QTest::qWaitFor([&] { return v.respondido && !frmMsg::hayVisible(); }, 10000));
        if (!visto) v.quedo = false;
        return v;
    }

    int Lineas() const
    {
        int n = 0;
        for (const auto& l : ventana_->venta().lineas)
            if (l.valor(ventas::Col::IdProSer) > 0) ++n;
        return n;
    }

    prueba::DialogosGuion guion_;
    TecladoX teclado_;
    frmVentas* ventana_ = nullptr;
};

const struct {
    const char* nombre;
    const char* codigo;
    const char* motivo;
} kCasos[] = {{"yogur", "111", "Producto sin existencia en\nSala"}, {"queso", "222", "No hay existencia."}};

// Each product taken from the search list by its name, then at the quantity step a quantity,
// Enter, and Enter again before the message could be read.
TEST_P(RechazoEnPantalla, EnElPasoDeLaCantidadDiceElMotivo)
{
    Abrir(QString::fromUtf8("Descripción"));
    if (HasFatalFailure()) return;
    auto* cantidad = ventana_->findChild<QLineEdit*>(QStringLiteral("txtCantidadP"));
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        // The user sees his product alone in the list and takes it with Enter.
        QTimer elegir;
        QElapsedTimer abierta;
        QObject::connect(&elegir, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* l = qobject_cast<frmLista*>(w); l && l->isVisible() && l->filas() == 1) {
                    if (!abierta.isValid()) abierta.start();
                    if (abierta.elapsed() > 700) {
                        elegir.stop();
                        teclado_.escribir(QStringLiteral("\n"));
                    }
                }
        });
        elegir.start(50);
        teclado_.escribir(QString::fromLatin1(c.nombre) + QLatin1Char('\n'));
        ASSERT_TRUE(QTest::qWaitFor([&] { return cantidad->hasFocus() && !QApplication::activeModalWidget(); }, 10000));
        const Visto v = Teclear(QStringLiteral("1\n\n"));
        EXPECT_EQ(v.texto.toStdString(), c.motivo);
        EXPECT_TRUE(v.quedo);
        EXPECT_EQ(Lineas(), 0);
    }
}

// By its code the Enter of the code is the quantity step's.
TEST_P(RechazoEnPantalla, PorCodigoDiceElMotivo)
{
    Abrir(QString::fromUtf8("Código"));
    if (HasFatalFailure()) return;
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.codigo);
        const Visto v = Teclear(QString::fromLatin1(c.codigo) + QStringLiteral("\n\n"));
        EXPECT_EQ(v.texto.toStdString(), c.motivo);
        EXPECT_TRUE(v.quedo);
        EXPECT_EQ(Lineas(), 0);
    }
}

ZELBO_INSTANCIAR_BD(RechazoEnPantalla);

} // namespace
