// From the menu "Taller" to the sale: a new order with a client, a service, a part, a data row
// with a list value and a marked point, stored, printed, loaded again, concluded, and offered
// to the sale.

#include "TallerPrueba.h"
#include "core/Registro.h"
#include "search/PreferenciasLista.h"
#include "search/TiposLista.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/MenuPrueba.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/GridLineas.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RenderizadorPlantilla.h"
#include "workshop/frmDetalleOS.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::taller;

namespace {

class ExtremoTaller : public prueba::PruebaTaller {
protected:
    void SetUp() override
    {
        PruebaTaller::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir_.isValid());
        Registro::usarArchivo(dir_.filePath(QStringLiteral("ajustes.ini")));
        RegistrarPantallasTaller();
        InstalarRenderizadorPlantilla();
    }
    void TearDown() override
    {
        OlvidarPantallas();
        DescargarMnu();
        RegistrarImprimirPlantilla({});
        RegistrarBuscarCliente({});
        PruebaTaller::TearDown();
    }
    static frmOrdenServicio* pantalla()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmOrdenServicio*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    QTemporaryDir dir_;
};

TEST_P(ExtremoTaller, DeLaOrdenALaVenta)
{
    prueba::DialogosGuion guion;
    const QString pdf = dir_.filePath(QStringLiteral("orden.pdf"));
    const QString quib = dir_.filePath(QStringLiteral("orden.qib"));
    plantilla::Plantilla p;
    p.encabezado = plantilla::CrearLinea({QStringLiteral("800"), QStringLiteral("1000")});
    p.elementos.push_back(plantilla::CrearLinea({QStringLiteral("Cliente"), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("Arial"),
                                                 QStringLiteral("10"), QString(), QStringLiteral("0"), QString(), QStringLiteral("0001")},
                                                {QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral("3"), QStringLiteral("0"),
                                                 QStringLiteral("txtCliente"), QString(), QString(), QString(), QStringLiteral("300")}));
    ASSERT_TRUE(plantilla::Escribir(quib, p));
    GuardarRegistro(QStringLiteral("Quib"), quib, 3, QStringLiteral("Orden de Servicio\\Orden Taller"));
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Orden de Servicio\\Orden Taller"));
    RegistrarBuscarCliente([](qint16) { return 10; });

    prueba::ElegirDelMenu("mnuOperacion", "sbmTllr");
    frmOrdenServicio* f = pantalla();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f->txtCliente, Qt::Key_Return);
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("Ana López"));
    respuesta(301, QStringLiteral("Revisión"));
    QTest::keyClicks(f->txtServicio, QStringLiteral("S"));
    f->btnDetalle->click();
    respuesta(101, QStringLiteral("Café"));
    QTest::keyClicks(f->txtServicio, QStringLiteral("C"));
    EXPECT_EQ(f->mshProductos->modelo()->celda(0, 2), QStringLiteral("Café"));

    // A data row: the list value through kind 52, a point on the picture column.
    f->btnAdd->click();
    QTableView* vista = f->dgrDetalle.at(0);
    vista->setCurrentIndex(vista->model()->index(0, 1));
    respuesta(1, QStringLiteral("Sony"));
    QTest::keyClicks(vista, QStringLiteral("S"));
    EXPECT_EQ(busquedas.last(), QStringLiteral("52:~2"));
    EXPECT_EQ(vista->model()->index(0, 1).data().toString(), QStringLiteral("Sony"));
    QStringList puntos;
    guion.alAbrir([&](QDialog& d) {
        auto& hoja = dynamic_cast<frmDetalleOS&>(d);
        hoja.show();
        QTest::mouseClick(hoja.picImagen, Qt::LeftButton, {}, QPoint(30, 30));
        puntos = hoja.Puntos();
        return 0;
    });
    const QModelIndex diagrama = vista->model()->index(0, 3);
    // The events of a real double click: the second press comes before the double click itself.
    const QPoint centro = vista->visualRect(diagrama).center();
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mousePress(vista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseRelease(vista->viewport(), Qt::LeftButton, {}, centro);
    EXPECT_EQ(puntos, QStringList{QStringLiteral("C-1")});

    guion.responder(1);
    opcion(guion, 1); // "&Imprimir"
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden Taller Ingresado(a)."));
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.read(5).startsWith("%PDF"));
    const int id = entero(QStringLiteral("SELECT IdOrdenServicio FROM OrdenesServicio"));
    EXPECT_EQ(datos(id), QStringList({QStringLiteral("1|1|2||1"), QStringLiteral("1|0|3||1")}));

    respuesta(id, QStringLiteral("Ana López"));
    QTest::keyClick(f, Qt::Key_F8);
    guion.responder(1);
    opcion(guion, 1); // "&Concluir"
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden de servicio finalizada."));

    // Closed with the window's own button and opened again from the menu: a new order, whose
    // client box takes the keys again.
    f->close();
    prueba::ElegirDelMenu("mnuOperacion", "sbmTllr");
    ASSERT_EQ(pantalla(), f);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_TRUE(f->txtCliente->text().isEmpty());
    EXPECT_EQ(f->mshOrden->modelo()->celda(0, 2), QString());
    QTest::keyClick(f->txtCliente, Qt::Key_Return);
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("Ana López"));

    const lista::DefinicionLista d = lista::DefinirLista(42, QStringLiteral("DesdeVenta"), QString(), lista::PreferenciasLista{}, QString());
    EXPECT_EQ(filas(d.sql, {QDate(2000, 1, 1)}).size(), 1);
    EXPECT_TRUE(filas(d.sql, {QDate(2000, 1, 1)}).first().startsWith(QString::number(id) + QLatin1Char('|')));
}

ZELBO_INSTANCIAR_BD(ExtremoTaller);

} // namespace
