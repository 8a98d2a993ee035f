#include "ui/Dialogos.h"
#include "ui/frmInput.h"
#include "ui/frmMenu.h"
#include "ui/frmMsg.h"
#include "ui/frmProceso.h"
#include "support/DialogosGuion.h"
#include "support/MensajesEnVentana.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace zelbo;

namespace {

template <class T = QWidget>
T* hijo(QWidget& w, const char* nombre)
{
    T* c = w.findChild<T*>(QLatin1String(nombre));
    EXPECT_NE(c, nullptr) << nombre;
    return c;
}

QStringList botonesVisibles(frmMsg& m)
{
    QStringList r;
    for (const char* n : {"btnAceptar", "btnCancelar", "btnSi", "btnNo"})
        if (!hijo(m, n)->isHidden()) r << QLatin1String(n);
    return r;
}

QString iconoVisible(frmMsg& m)
{
    for (const char* n : {"imgCritico", "imgPregunta", "imgExcla", "imgInfo"})
        if (!hijo(m, n)->isHidden()) return QLatin1String(n);
    return {};
}

struct CasoEstilo {
    int estilo;
    QStringList botones;
    QString icono;
    const char* enfocado; // nullptr: no visible button has the focus
};

TEST(MensajeTest, TablaDeEstilos)
{
    const QList<CasoEstilo> casos = {
        {0, {"btnAceptar"}, "", "btnAceptar"},
        {1, {"btnAceptar", "btnCancelar"}, "", "btnAceptar"},
        {2, {"btnAceptar"}, "", "btnAceptar"}, // an unknown button set shows accept alone
        {16, {"btnAceptar"}, "imgCritico", "btnAceptar"},
        {35, {"btnCancelar", "btnSi", "btnNo"}, "imgPregunta", "btnSi"},
        {36, {"btnSi", "btnNo"}, "imgPregunta", "btnSi"},
        {48, {"btnAceptar"}, "imgExcla", "btnAceptar"},
        {64, {"btnAceptar"}, "imgInfo", "btnAceptar"},
        {276, {"btnSi", "btnNo"}, "imgCritico", "btnNo"},
        {292, {"btnSi", "btnNo"}, "imgPregunta", "btnNo"},
        {547, {"btnCancelar", "btnSi", "btnNo"}, "imgPregunta", "btnCancelar"},
        {804, {"btnSi", "btnNo"}, "imgPregunta", nullptr},
        {0x80 | 4, {"btnSi", "btnNo"}, "", "btnSi"}, // bits outside the table change nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estilo);
        frmMsg m;
        m.tipo(QStringLiteral("Texto"), c.estilo, QString());
        EXPECT_EQ(botonesVisibles(m), c.botones);
        EXPECT_EQ(iconoVisible(m), c.icono);
        m.enfocarPredeterminado();
        QWidget* foco = m.focusWidget();
        if (c.enfocado) {
            ASSERT_NE(foco, nullptr);
            EXPECT_EQ(foco->objectName(), QLatin1String(c.enfocado));
        } else {
            EXPECT_EQ(foco, hijo(m, "btnNext"));
            EXPECT_GE(foco->y(), m.height()); // out of sight
        }
    }
}

struct CasoTecla {
    int estilo;
    const char* tecla; // text typed, or "esc"
    int respuesta;     // 0: the dialog stays open
};

TEST(MensajeTest, TeclasYRespuestas)
{
    const QList<CasoTecla> casos = {
        {0, "a", 1}, {0, "esc", 0}, {0, "s", 0}, {36, "s", 6}, {36, "n", 7}, {36, "esc", 0},
        {36, "S", 0}, {36, "a", 0}, {1, "esc", 2}, {1, "a", 1}, {547, "esc", 2}, {35, "n", 7},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.estilo).arg(QLatin1String(c.tecla)).toStdString());
        frmMsg m;
        m.tipo(QStringLiteral("¿Seguro?"), c.estilo, QStringLiteral("Título"));
        m.setResult(0);
        // Keys reach the window before any control: send them to the focused button.
        m.enfocarPredeterminado();
        QWidget* destino = m.focusWidget() ? m.focusWidget() : &m;
        if (QLatin1String(c.tecla) == QLatin1String("esc")) QTest::keyClick(destino, Qt::Key_Escape);
        else QTest::keyClicks(destino, QLatin1String(c.tecla));
        EXPECT_EQ(m.result(), c.respuesta);
        EXPECT_EQ(m.Resp, c.respuesta ? c.respuesta : 6);
    }
}

TEST(MensajeTest, ClicsYMedidas)
{
    frmMsg m;
    m.tipo(QStringLiteral("Hola"), 4, QString());
    QTest::mouseClick(hijo(m, "btnNo"), Qt::LeftButton);
    EXPECT_EQ(m.Resp, 7);
    EXPECT_EQ(hijo<QLabel>(m, "lblTitulo")->text(), QStringLiteral("Zelbo"));

    // Three buttons keep the designed width; two are as wide as the text and its margins.
    frmMsg corto;
    corto.tipo(QStringLiteral("Ok"), 35, QString());
    EXPECT_GE(corto.width(), 337);
    corto.tipo(QStringLiteral("Ok"), 36, QString());
    auto* lbl = hijo<QLabel>(corto, "lblMensaje");
    EXPECT_EQ(corto.width(), lbl->width() + 2 * 78);
    EXPECT_LT(corto.width(), 337);

    // A line break makes the window one text line taller; the buttons stay 18 pixels above
    // the lower edge. "\r" alone breaks the line too.
    frmMsg una, dos;
    una.tipo(QStringLiteral("Una línea"), 0, QString());
    dos.tipo(QStringLiteral("Una línea\rotra"), 0, QString());
    const int linea = hijo<QLabel>(una, "lblMensaje")->fontMetrics().lineSpacing();
    EXPECT_NEAR(dos.height() - una.height(), linea, 2);
    auto* btn = hijo(dos, "btnAceptar");
    EXPECT_EQ(btn->y() + btn->height(), dos.height() - 18);
    EXPECT_NEAR(btn->x() + btn->width() / 2, dos.width() / 2, 1);
}

// Texts no screen holds on one line or in one page: the box stays on the screen, its lines wrap
// at their words (a word wider than a line at any letter) and what is below the window's room
// scrolls, every figure whole and every button on the window.
TEST(MensajeTest, TextoMasGrandeQueLaPantallaSeLeeEntero)
{
    const QString anulacion = QStringLiteral(
        "Transacción anulada: Compras.\nEl costo de Azúcar refinada de caña fue cambiado después por \"Compra a proveedor "
        "Distribuidora Centroamericana del Norte con Factura No. 1234567\" del 17/12/2026: sin lo que este movimiento compró "
        "queda en 43.0303.");
    QStringList muchas;
    for (int i = 1; i <= 80; ++i) muchas << QStringLiteral("El costo de Producto %1 queda en %2.0303.").arg(i).arg(i * 7);
    const struct {
        const char* caso;
        QString texto;
        int estilo;
    } casos[] = {
        {"a line wider than the screen", anulacion, 64},
        {"more lines than the screen", muchas.join(QLatin1Char('\n')), 36},
        {"a word wider than a line", QStringLiteral("No se pudo escribir ") + QString(400, QLatin1Char('x')) + QStringLiteral(" 12.50"), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        frmMsg m;
        m.tipo(c.texto, c.estilo, QString());
        m.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
        EXPECT_EQ(prueba::CortadoEnMensaje(m, m.frameGeometry()).toStdString(), "");
        m.hide();
    }
}

TEST(MensajeTest, GuionRegistraYResponde)
{
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::No).responder(Respuesta::Si);
    EXPECT_EQ(MostrarMensaje(QStringLiteral("¿Borrar?"), 36, QStringLiteral("Borrar")), Respuesta::No);
    EXPECT_EQ(MostrarMensaje(QStringLiteral("¿Seguro?"), 292), Respuesta::Si);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¿Borrar?"));
    EXPECT_EQ(guion.mensajes[0].estilo, 36);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Borrar"));
}

TEST(EntradaTest, TextoYNumero)
{
    prueba::DialogosGuion guion;
    // Kind 1: Enter at once gives the start text; a cleared box gives empty text.
    guion.alAbrir([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmInput"));
        auto* t = hijo<QLineEdit>(d, "txtTexto");
        EXPECT_FALSE(t->isHidden());
        EXPECT_TRUE(hijo(d, "txtNumero")->isHidden());
        QTest::keyClick(t, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(PedirDato(QStringLiteral("Nombre de columna"), 1, {}, {}, QStringLiteral("Color")).toString(),
              QStringLiteral("Color"));
    guion.alAbrir([](QDialog& d) {
        auto* t = hijo<QLineEdit>(d, "txtTexto");
        t->clear();
        QTest::keyClick(t, Qt::Key_Enter);
        return d.result();
    });
    EXPECT_EQ(PedirDato(QStringLiteral("Nombre"), 1, {}, {}, QStringLiteral("x")), QVariant(QString()));

    // Kind 2: Enter at once gives 0; a typed amount comes back as a number; Esc cancels.
    guion.alAbrir([](QDialog& d) {
        EXPECT_TRUE(hijo(d, "txtTexto")->isHidden());
        QTest::keyClick(hijo(d, "txtNumero"), Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(PedirDato(QStringLiteral("MODIFICAR COSTO"), 2, QStringLiteral("######0.00"),
                        QStringLiteral("######0.00")).toDouble(), 0.0);
    guion.alAbrir([](QDialog& d) {
        auto* n = hijo<QDoubleSpinBox>(d, "txtNumero");
        EXPECT_EQ(n->decimals(), 2);
        n->selectAll();
        QTest::keyClicks(n, QStringLiteral("12.75"));
        QTest::keyClick(n, Qt::Key_Return);
        return d.result();
    });
    EXPECT_DOUBLE_EQ(PedirDato(QStringLiteral("MODIFICAR COSTO"), 2, QStringLiteral("######0.00"), {}).toDouble(), 12.75);
    guion.alAbrir([](QDialog& d) {
        QTest::keyClick(hijo(d, "txtNumero"), Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(PedirDato(QStringLiteral("MODIFICAR COSTO"), 2), QVariant(QStringLiteral("CANCELO")));
    // A dialog closed by the script without an answer counts as cancelled.
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(PedirDato(QStringLiteral("x"), 1), QVariant(QStringLiteral("CANCELO")));
}

TEST(MenuOpcionesTest, LlenarNumerosYBlancos)
{
    frmMenu m;
    m.Llenar(nullptr, QVariantList{QStringLiteral("Solo")});
    EXPECT_EQ(m.lblPregunta()->text(), QStringLiteral("¿Qué desea hacer?"));
    for (QWidget* w : {static_cast<QWidget*>(m.lblPregunta()), static_cast<QWidget*>(m.optOpcion(0))})
        EXPECT_EQ(w->font().family(), QStringLiteral("BankGothic Lt BT"));
    EXPECT_EQ(m.cantidadOpciones(), 1);
    EXPECT_TRUE(m.optOpcion(0)->isChecked());
    EXPECT_EQ(m.Opcion, 0);
    const int alto1 = m.height();

    // A number tags the option before it; two numbers in a row leave the last; blanks skip.
    m.Llenar(nullptr, QVariantList{QStringLiteral("Uno"), 10, QStringLiteral("  "), QStringLiteral("Dos"),
                                   QStringLiteral("5"), QStringLiteral("20"), QString(), QStringLiteral("Tres")});
    ASSERT_EQ(m.cantidadOpciones(), 3);
    EXPECT_EQ(m.optOpcion(1)->text(), QStringLiteral("Dos"));
    EXPECT_EQ(m.Opcion, 10);
    m.seleccionar(1);
    EXPECT_EQ(m.Opcion, 20);
    m.seleccionar(2);
    EXPECT_EQ(m.Opcion, 2); // untagged: its position
    EXPECT_EQ(m.optOpcion(2)->y() - m.optOpcion(0)->y(), 70);

    // Each use starts again from the single designed option.
    m.Llenar(nullptr, QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                  QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")});
    ASSERT_EQ(m.cantidadOpciones(), 8);
    EXPECT_EQ(m.optOpcion(7)->y() - m.optOpcion(0)->y(), 245);
    EXPECT_EQ(m.height() - alto1, 210);
    EXPECT_LE(m.optOpcion(7)->geometry().bottom(), m.height());
}

TEST(MenuOpcionesTest, TeclasYClics)
{
    prueba::DialogosGuion guion;
    const QVariantList textos{QStringLiteral("Aceptar"), 10, QStringLiteral("Anular"), 20, QStringLiteral("Salir")};
    guion.alAbrir([](QDialog& d) {
        auto& m = static_cast<frmMenu&>(d);
        QTest::keyClick(m.optOpcion(0), Qt::Key_Down);
        QTest::keyClick(m.optOpcion(1), Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(ElegirOpcion(nullptr, textos), 20);
    guion.alAbrir([](QDialog& d) {
        QTest::mouseClick(static_cast<frmMenu&>(d).optOpcion(2), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(ElegirOpcion(nullptr, textos), 2);
    guion.alAbrir([](QDialog& d) {
        QTest::keyClick(static_cast<frmMenu&>(d).optOpcion(0), Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(ElegirOpcion(nullptr, textos), -1);

    frmMenu m;
    m.Llenar(nullptr, textos);
    m.close(); // closed from the system
    EXPECT_TRUE(m.Cancelo);
}

TEST(ProcesoTest, BarraYAnimacion)
{
    frmProceso p;
    EXPECT_EQ(p.lblMensaje()->text(), QStringLiteral("Por favor espere unos instantes..."));
    p.ShowProgress(150);
    EXPECT_EQ(p.picBarraE()->valor(), 100);
    p.TipoProceso(2);
    EXPECT_TRUE(p.picBarraE()->isHidden());
    p.ShowProgress(50); // still drawn into the hidden bar
    EXPECT_EQ(p.picBarraE()->valor(), 50);
    EXPECT_TRUE(p.picBarraE()->isHidden());
    p.Abrir(QStringLiteral("/no/existe.avi"));
    p.Abrir(QStringLiteral("/no/existe.avi"));
    EXPECT_EQ(p.findChildren<QWidget*>(QStringLiteral("aniProceso")).size(), 1);

    // Half the bar is filled and the text over the fill takes the ground colour.
    BarraProgreso barra;
    barra.resize(100, 20);
    barra.fijarValor(50);
    const QImage img = barra.grab().toImage();
    EXPECT_NE(img.pixelColor(10, 2), img.pixelColor(90, 2));
}

// A screen off the middle of the display: the message box still comes up in the middle of
// the screen, while the progress window sits over the screen that opened it.
TEST(ProcesoTest, MensajeEnElCentroYProgresoSobreSuDueno)
{
    QWidget dueno;
    dueno.setGeometry(20, 30, 300, 200);
    dueno.show();
    const QPoint centroPantalla = dueno.screen()->availableGeometry().center();

    frmMsg m(&dueno);
    m.tipo(QStringLiteral("Hola"), 0, QString());
    m.show();
    EXPECT_LE((m.geometry().center() - centroPantalla).manhattanLength(), 2);
    m.hide();

    frmProceso p(&dueno);
    p.show();
    EXPECT_LE((p.geometry().center() - dueno.frameGeometry().center()).manhattanLength(), 2);
}

} // namespace

namespace {

TEST(GuionTest, DialogoInesperadoFallaConSuTextoSinEsperar)
{
    EXPECT_NONFATAL_FAILURE(
        {
            prueba::DialogosGuion g;
            MostrarMensaje(QStringLiteral("¿Anular la venta?"), 36);
        },
        "¿Anular la venta?");
    EXPECT_NONFATAL_FAILURE(
        {
            prueba::DialogosGuion g;
            EXPECT_EQ(PedirDato(QStringLiteral("Nombre de columna"), 1), QVariant(QStringLiteral("CANCELO")));
        },
        "Nombre de columna");
    EXPECT_NONFATAL_FAILURE(
        {
            prueba::DialogosGuion g;
            EXPECT_EQ(ElegirOpcion(nullptr, {QStringLiteral("Aceptar"), QStringLiteral("Salir")}), -1);
        },
        "Salir");
}

} // namespace

namespace {

// With no service installed (a tool, a server-side job) a message takes its first button and
// a modal screen is refused rather than run, so nothing waits for a user who is not there.
TEST(DialogosRealesTest, SinServicioNoAbrePantalla)
{
    InstalarDialogos(nullptr);
    EXPECT_EQ(MostrarMensaje(QStringLiteral("¿Imprimir?"), Estilo::SiNo, QStringLiteral("Ventas")), Respuesta::Si);
    QDialog dialogo;
    EXPECT_THROW(MostrarModal(dialogo), std::logic_error);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The program's own service: real windows, answered here by keys sent once they are up.
TEST(DialogosRealesTest, MensajeYProgresoEnVentanasReales)
{
    InstalarDialogosReales();
    QTimer::singleShot(0, [] {
        auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!m) return ADD_FAILURE() << "no modal window";
        EXPECT_EQ(m->objectName(), QStringLiteral("frmMsg"));
        EXPECT_TRUE(frmMsg::hayVisible());
        QTest::keyClicks(m, QStringLiteral("n"));
        if (m->isVisible()) m->done(0); // never left waiting
    });
    EXPECT_EQ(MostrarMensaje(QStringLiteral("¿Imprimir?"), 36, QStringLiteral("Ventas")), Respuesta::No);
    EXPECT_FALSE(frmMsg::hayVisible());

    auto proceso = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmProceso*>(w); p && p->isVisible()) return p;
        return static_cast<frmProceso*>(nullptr);
    };
    Dialogos().progresoMostrar(QStringLiteral("Generando Reporte..."));
    Dialogos().progresoValor(40);
    frmProceso* p = proceso();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lblMensaje()->text(), QStringLiteral("Generando Reporte..."));
    EXPECT_EQ(p->picBarraE()->valor(), 40);
    Dialogos().progresoCerrar();
    EXPECT_EQ(proceso(), nullptr);
    InstalarDialogos(nullptr);
}

} // namespace
