// The kitchen order board: the orders over six panels, continuation, merged products, the
// delivery (also by two boards at once), the waiting times on an injected clock, and the board
// driven through its keys with another station's "ORDEN".

#include "DespachoPrueba.h"
#include "route/OrdenesCocina.h"
#include "route/PantallasRuta.h"
#include "route/frmOrdenesE.h"
#include "shell/PantallasMenu.h"
#include "support/AvisosPrueba.h"
#include "support/MenuPrueba.h"
#include "ui/AvisosRed.h"

#include "core/Registro.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTableWidget>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

const QDate D(2026, 3, 10);

class OrdenesCocina : public prueba::PruebaDespacho {
protected:
    void SetUp() override
    {
        PruebaDespacho::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        catalogo();
        // Water and coffee go to the kitchen; the disabled "Viejo" does not.
        sql(QStringLiteral("UPDATE Productos SET Valor1 = '1' WHERE IdProducto IN (100, 101)"));
        sql(QStringLiteral("UPDATE Productos SET Valor1 = '0' WHERE IdProducto = 102"));
    }
    void TearDown() override
    {
        frmOrdenesE::Reloj = {};
        PruebaDespacho::TearDown();
    }
    static void orden(int id, int orden, const QDate& fecha, int estado = 1, int idVenta = 0, const QString& nota = QString())
    {
        sql(QStringLiteral("INSERT INTO ColaDeEntregas (IdOrdenCocina, IdVenta, IdPVenta, Orden, Fecha, HoraPedido, Estado, TipoServicio, "
                           "Observaciones) VALUES (?, ?, 1, ?, ?, '14:35:00', ?, '0', ?)"),
            {id, idVenta, orden, fecha, estado, nota});
    }
    static void linea(int idDet, int idOrden, int idProducto, int cantidad, int ordenCombo = 0, const QString& nota = QString())
    {
        sql(QStringLiteral("INSERT INTO DetalleOrdenCocina (IdDetOrdenCocina, IdOrdenCocina, IdProducto, IdDerivado, Cantidad, Observaciones, "
                           "OrdenCombo, OrdenLista) VALUES (?, ?, ?, 0, ?, ?, ?, ?)"),
            {idDet, idOrden, idProducto, cantidad, nota, ordenCombo, idDet});
    }
    /// Pieces of at most ten characters, as a narrow panel cuts.
    static std::vector<QString> partir(const QString& s)
    {
        std::vector<QString> r;
        for (int i = 0; i < s.size(); i += 10) r.push_back(s.mid(i, 10));
        return r;
    }
    static QStringList paneles(const TableroOrdenes& t)
    {
        QStringList r;
        for (const PanelOrden& p : t.paneles) {
            QStringList filas;
            for (const RenglonOrden& f : p.renglones) filas << f.cantidad + QLatin1Char(' ') + f.texto;
            r << p.titulo + QStringLiteral(": ") + filas.join(QStringLiteral(", "));
        }
        return r;
    }
};

// Seven waiting orders, oldest first: six panels, the total counts all; an order without a
// kitchen line and a delivered one are neither shown nor counted; "En proceso..." for state 2.
TEST_P(OrdenesCocina, SieteOrdenesEnSeisPaneles)
{
    for (int i = 1; i <= 7; ++i) {
        orden(i, 10 - i, i == 7 ? D.addDays(-1) : D, i == 2 ? 2 : 1);
        linea(i, i, 100, 1);
    }
    orden(8, 1, D);
    linea(8, 8, 102, 1);
    orden(9, 2, D.addDays(-2), 0);
    linea(9, 9, 100, 1);
    const TableroOrdenes t = ArmarTablero(true, 4, partir);
    EXPECT_EQ(t.total, 7);
    EXPECT_EQ(paneles(t), (QStringList{"Orden No. 3: 1 Agua", "Orden No. 4: 1 Agua", "Orden No. 5: 1 Agua", "Orden No. 6: 1 Agua",
                                       "Orden No. 7: 1 Agua", "Orden No. 8   En proceso...: 1 Agua"}));
}

// A long order goes on in the next panel, titled as a continuation; the following order starts
// one panel later; the order note closes it; with the detail off one product shows once, summed.
TEST_P(OrdenesCocina, ContinuacionYDetalle)
{
    orden(1, 1, D, 1, 0, QStringLiteral("sin sal"));
    linea(1, 1, 100, 2, 1, QStringLiteral("frío"));
    linea(2, 1, 101, 1, 1);
    linea(3, 1, 100, 3, 2);
    orden(2, 2, D);
    linea(4, 2, 101, 1);
    const TableroOrdenes t = ArmarTablero(true, 2, partir);
    EXPECT_EQ(paneles(t), (QStringList{"Orden No. 1: 2 Agua,  frío/", "...continuación orden No. 1: 1 Café, 3 Agua,  frío/",
                                       "...continuación orden No. 1:  sin sal", "Orden No. 2: 1 Café"}));
    // A continuation takes the title colour of the panel its order began in.
    QList<int> inicios;
    for (const PanelOrden& p : t.paneles) inicios << p.panelInicio;
    EXPECT_EQ(inicios, (QList<int>{0, 0, 0, 3}));
    EXPECT_EQ(paneles(ArmarTablero(false, 9, partir)),
              (QStringList{"Orden No. 1: 5 Agua,  frío/, 1 Café,  sin sal", "Orden No. 2: 1 Café"}));
}

// Delivery writes the state and the time once: a second board finds it delivered.
TEST_P(OrdenesCocina, EntregaUnaVez)
{
    orden(1, 1, D);
    linea(1, 1, 100, 1);
    EXPECT_TRUE(EntregarOrden(1, QTime(9, 5, 7)));
    EXPECT_FALSE(EntregarOrden(1, QTime(9, 6, 0)));
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, HoraEntrega FROM ColaDeEntregas")), (QStringList{"0|09:05:07"}));
}

// Waiting time from the request's day and time to the clock.
TEST(EsperaCocina, TextoEspera)
{
    struct Caso {
        const char* nombre;
        QDate fecha;
        const char* hora;
        QDateTime ahora;
        const char* texto;
    } casos[] = {
        {"20.1 s", D, "14:35:00", QDateTime(D, QTime(14, 35, 20, 100)), "TE: 0 min. 20.1 sec."},
        {"59.9 s", D, "14:35:00", QDateTime(D, QTime(14, 35, 59, 900)), "TE: 0 min. 59.9 sec."},
        {"a la décima siguiente", D, "14:35:00", QDateTime(D, QTime(14, 36, 0)), "TE: 1 min. 0.0 sec."},
        {"medianoche", D, "23:50:00", QDateTime(D.addDays(1), QTime(0, 10)), "TE: 20 min. 0.0 sec."},
        {"hora ilegible", D, "2:35 p. m.", QDateTime(D, QTime(14, 40)), ""},
        {"vacía", D, "", QDateTime(D, QTime(14, 40)), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(TextoEspera(c.fecha, QString::fromLatin1(c.hora), c.ahora), QString::fromLatin1(c.texto));
    }
}

// From the menu: another station's "ORDEN" redraws the board; Enter on the panel delivers the
// order after the question for an unsaved sale; the counter reads the injected clock.
TEST_P(OrdenesCocina, TableroPorSusTeclas)
{
    prueba::AjustarAvisosLocales();
    AvisosRed* avisos = IniciarAvisosEstacion();
    ASSERT_NE(avisos, nullptr);
    QDateTime reloj(QDate::currentDate(), QTime(14, 35, 20, 100));
    frmOrdenesE::Reloj = [&] { return reloj; };
    RegistrarPantallasRuta();
    prueba::DialogosGuion guion;
    prueba::ElegirDelMenu("mnuOperacion", "sbmOrEs");
    frmOrdenesE* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmOrdenesE*>(w); c && c->isVisible()) f = c;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblTOrdenes->text(), QStringLiteral("Total de Ordenes: 0"));

    orden(1, 4, QDate::currentDate());
    linea(1, 1, 100, 2);
    prueba::AvisoDeOtroProceso(avisos->puerto(), QStringLiteral("ORDEN"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->lblTOrdenes->text() == QStringLiteral("Total de Ordenes: 1"); }, 3000));
    EXPECT_EQ(f->lblDetalle[0]->text(), QStringLiteral("Orden No. 4"));
    EXPECT_EQ(f->mshOrdenes[0]->item(0, 1)->text(), QStringLiteral("Agua"));
    EXPECT_EQ(f->lblCont[0]->text(), QStringLiteral("TE: 0 min. 20.1 sec."));
    reloj = reloj.addSecs(60);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->lblCont[0]->text() == QStringLiteral("TE: 1 min. 20.1 sec."); }, 3000));

    QStringList opciones;
    opcion(guion, 0, &opciones);
    guion.responder(Respuesta::Si);
    f->mshOrdenes[0]->setFocus();
    QTest::keyClick(f->mshOrdenes[0], Qt::Key_Return);
    EXPECT_EQ(opciones, (QStringList{"&Orden Entregada", "&Cancelar"}));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("La venta no ha sido completada\r¿Desea continuar?"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, HoraEntrega FROM ColaDeEntregas")), (QStringList{"0|14:36:20"}));
    EXPECT_EQ(f->lblTOrdenes->text(), QStringLiteral("Total de Ordenes: 0"));
    EXPECT_EQ(f->lblCont[0]->text(), QString());
    f->close();
    OlvidarPantallas();
    DescargarMnu();
}

const QString kTablero = QStringLiteral("Ordenes en Espera");

QString ajuste(const char* valor) { return LeerRegistro(QString::fromLatin1(valor), 3, kTablero); }

/// Answers the next colour dialog with `color`, or cancels it.
std::function<int(QDialog&)> color(const QColor& c, bool aceptar = true)
{
    return [c, aceptar](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(c);
        return aceptar ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// A double-click on a grid chooses the panels' font and three colours, kept under the board's
// own key; one on a title chooses that panel's colour, kept for the orders that begin there. A
// cancelled dialog keeps nothing. With a font kept, "Yes" to the defaults question deletes only
// the board's key: the panels keep their look until the board opens again.
TEST_P(OrdenesCocina, FuenteYColoresDelTablero)
{
    const QString clave = QString::fromLatin1(Registro::kRaiz) + QLatin1Char('\\') + Registro::rutaSeccion(3, kTablero);
    BorrarClaveRegistro(RaizRegistro::Maquina, clave);
    GuardarRegistro(QStringLiteral("Vecino"), QStringLiteral("1"), 3, QStringLiteral("Despacho"));
    orden(1, 4, D);
    linea(1, 1, 100, 2);
    orden(2, 5, D);
    linea(2, 2, 101, 1);
    prueba::DialogosGuion guion;
    frmOrdenesE f;
    f.show();
    EXPECT_EQ(f.colorTexto(), QColor(Qt::white));
    EXPECT_EQ(f.colorFondo(), QColor(Qt::black));
    EXPECT_EQ(f.colorSeleccion(), QColor(0xFF, 0x80, 0x00));

    guion.alAbrir(color(QColor(0x11, 0x22, 0x33)));
    QTest::mouseDClick(f.lblDetalle[1], Qt::LeftButton);
    EXPECT_EQ(ajuste("ColorOrden1"), QString::number(0x332211));
    EXPECT_TRUE(f.lblCont[1]->styleSheet().contains(QStringLiteral("#112233")));
    guion.alAbrir(color(QColor(0x44, 0x55, 0x66), false));
    QTest::mouseDClick(f.lblDetalle[0], Qt::LeftButton);
    EXPECT_EQ(ajuste("ColorOrden0"), QString());
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_TRUE(f.lblDetalle[1]->styleSheet().contains(QStringLiteral("#112233")));
    EXPECT_TRUE(f.lblDetalle[0]->styleSheet().contains(QStringLiteral("#004386")));

    // The dialog offers the faces installed here; what it answers is what is kept.
    QFont elegida;
    guion.alAbrir([&elegida](QDialog& d) {
        auto& dlg = static_cast<QFontDialog&>(d);
        dlg.setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14, QFont::Bold));
        elegida = dlg.currentFont();
        return int(QDialog::Accepted);
    });
    guion.alAbrir(color(Qt::yellow)).alAbrir(color(QColor(0, 0, 0x80))).alAbrir(color(Qt::red));
    QTest::mouseDClick(f.mshOrdenes[0]->viewport(), Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(guion.modales.size(), 6);
    EXPECT_EQ(ajuste("FontName"), elegida.family());
    EXPECT_EQ(ajuste("FontBold") + ajuste("FontItalic") + QLatin1Char('|') + ajuste("FontSize"),
              QString::fromLatin1(elegida.bold() ? "10|" : "00|") + QString::number(elegida.pointSizeF()));
    EXPECT_EQ(ajuste("ForeColor") + QLatin1Char('|') + ajuste("BackColor") + QLatin1Char('|') + ajuste("SelColor"),
              QStringLiteral("65535|8388608|255"));
    EXPECT_EQ(f.mshOrdenes[5]->font().family(), elegida.family());
    EXPECT_EQ(f.mshOrdenes[5]->palette().color(QPalette::Base), QColor(0, 0, 0x80));
    EXPECT_EQ(f.mshOrdenes[5]->palette().color(QPalette::Text), QColor(Qt::yellow));

    // "No" to the defaults: a font chosen, then the text colour cancelled; nothing changes.
    guion.responder(Respuesta::No);
    guion.alAbrir([](QDialog& d) {
        static_cast<QFontDialog&>(d).setCurrentFont(QFont(QStringLiteral("Arial"), 20));
        return int(QDialog::Accepted);
    });
    guion.alAbrir(color(Qt::green, false));
    QTest::mouseDClick(f.mshOrdenes[2]->viewport(), Qt::LeftButton, {}, QPoint(5, 150));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto + QLatin1Char('|') + guion.mensajes[0].titulo,
              QStringLiteral("Desea volver a los\rcolores predeterminados?|Palvek"));
    EXPECT_EQ(ajuste("FontName") + QLatin1Char('|') + ajuste("FontSize"), elegida.family() + QLatin1Char('|') + QString::number(elegida.pointSizeF()));

    guion.responder(Respuesta::Si);
    QTest::mouseDClick(f.mshOrdenes[0]->viewport(), Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(ajuste("FontName") + ajuste("ColorOrden1"), QString());
    EXPECT_EQ(LeerRegistro(QStringLiteral("Vecino"), 3, QStringLiteral("Despacho")), QStringLiteral("1"));
    EXPECT_EQ(f.mshOrdenes[0]->font().family(), elegida.family());
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_TRUE(f.lblDetalle[1]->styleSheet().contains(QStringLiteral("#004386")));
    f.close();
    frmOrdenesE otra;
    EXPECT_EQ(otra.colorFondo(), QColor(Qt::black));
    EXPECT_EQ(otra.mshOrdenes[0]->font().pointSizeF(), QFont().pointSizeF());
}

// The focused panel shows its selection in the selection colour with a border until `tmrDos`
// and then `tmrUno` have run; the arrows move the highlight. F2 on a filled cell shows the
// product's description over its row; Esc closes the box, not the board's menu; an empty panel
// opens none.
TEST_P(OrdenesCocina, ResaltadoYDescripcion)
{
    orden(1, 4, D);
    linea(1, 1, 100, 2);
    sql(QStringLiteral("UPDATE Productos SET Descripcion = 'Agua fría de botella' WHERE IdProducto = 100"));
    prueba::DialogosGuion guion;
    frmOrdenesE f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Shorter than the board's 2.5 s each, so the case does not wait for them.
    f.tmrDos->setInterval(40);
    f.tmrUno->setInterval(40);
    auto seleccion = [&](int i) { return f.mshOrdenes[i]->palette().color(QPalette::HighlightedText); };
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(seleccion(0), f.colorSeleccion());
    EXPECT_EQ(f.mshOrdenes[0]->frameShape(), QFrame::Box);
    EXPECT_TRUE(f.tmrDos->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return seleccion(0) == f.colorTexto(); }, 2000));
    EXPECT_FALSE(f.tmrUno->isActive());

    QTest::keyClick(f.mshOrdenes[0], Qt::Key_Left);
    EXPECT_TRUE(f.mshOrdenes[5]->hasFocus());
    EXPECT_EQ(seleccion(5), f.colorSeleccion());
    EXPECT_EQ(f.mshOrdenes[0]->frameShape(), QFrame::NoFrame);
    QTest::keyClick(f.mshOrdenes[5], Qt::Key_F2);
    EXPECT_FALSE(f.txtDescripcion[5]->isVisible());
    QTest::keyClick(f.mshOrdenes[5], Qt::Key_Right);

    f.mshOrdenes[0]->setCurrentCell(0, 1);
    QTest::keyClick(f.mshOrdenes[0], Qt::Key_F2);
    ASSERT_TRUE(f.txtDescripcion[0]->isVisible());
    EXPECT_EQ(f.txtDescripcion[0]->toPlainText(), QStringLiteral("Agua fría de botella"));
    EXPECT_EQ(f.txtDescripcion[0]->geometry().topLeft(), f.mshOrdenes[0]->mapTo(&f, QPoint(0, 0)));
    EXPECT_TRUE(f.txtDescripcion[0]->hasFocus());
    QTest::keyClick(f.txtDescripcion[0], Qt::Key_Escape);
    EXPECT_FALSE(f.txtDescripcion[0]->isVisible());
    EXPECT_TRUE(f.mshOrdenes[0]->hasFocus());
    EXPECT_TRUE(guion.modales.isEmpty());
    QTest::keyClick(f.mshOrdenes[0], Qt::Key_F2);
    ASSERT_TRUE(f.txtDescripcion[0]->isVisible());
    QTest::keyClick(f.txtDescripcion[0], Qt::Key_Return);
    EXPECT_FALSE(f.txtDescripcion[0]->isVisible());
    f.close();
}

ZELBO_INSTANCIAR_BD(OrdenesCocina);

} // namespace
