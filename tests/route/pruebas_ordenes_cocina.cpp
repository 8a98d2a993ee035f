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

#include <QCheckBox>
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
    EXPECT_EQ(paneles(ArmarTablero(true, 2, partir)),
              (QStringList{"Orden No. 1: 2 Agua,  frío/", "...continuación orden No. 1: 1 Café, 3 Agua,  frío/",
                           "...continuación orden No. 1:  sin sal", "Orden No. 2: 1 Café"}));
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

ZELBO_INSTANCIAR_BD(OrdenesCocina);

} // namespace
