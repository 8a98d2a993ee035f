// The synchronisation screen driven as a user drives it (opened from the main menu): its lists
// and states, the action menu,
// a catalogue generated with F10, exported through "Exportar" → "Sincro" into a file, read back
// through the open dialog and imported with F10 → "Sí"; a report file merged into the
// imported reports; the file refused whole.

#include "PruebaSincro.h"

#include "../reports/AyudasPantalla.h"
#include "core/Globales.h"
#include "reports/GridResultado.h"
#include "schema/Esquema.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "sync/PantallasSincronizacion.h"
#include "sync/frmSincronizacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::sincro;

namespace {

class PantallaSincro : public prueba::PruebaSincro {
protected:
    void SetUp() override
    {
        PruebaSincro::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        stRutaDatos = dir.path() + QLatin1Char('/');
        sgIdUsuario = 1;
        stUsuario = QStringLiteral("Administrador");
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSincronizacion*>(w)) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        stRutaDatos.clear();
        sgIdUsuario = 0;
        stUsuario.clear();
        OlvidarPantallas();
        DescargarMnu();
        PruebaSincro::TearDown();
    }
    // Answers the next file dialog with `ruta` (or cancels it); notes the name it proposed.
    static std::function<int(QDialog&)> archivo(const QString& ruta, QString* propuesto = nullptr)
    {
        return [ruta, propuesto](QDialog& d) {
            auto& f = dynamic_cast<QFileDialog&>(d);
            if (propuesto) *propuesto = QFileInfo(f.selectedFiles().value(0)).fileName();
            if (ruta.isEmpty()) return int(QDialog::Rejected);
            f.selectFile(ruta);
            return int(QDialog::Accepted);
        };
    }
    // "Sincronización" clicked in "Herramientas", opened from the "Configuración" menu.
    static frmSincronizacion* abrirDelMenu()
    {
        RegistrarPantallasSincronizacion();
        QMenu* sistema = Mnu().Menu(QStringLiteral("mnuSistema"));
        sistema->popup(QPoint(0, 0));
        const QPoint h = sistema->actionGeometry(Mnu().Entrada(QStringLiteral("mnuHerra"))).center();
        QTest::mouseMove(sistema->windowHandle(), h);
        QTest::mouseClick(sistema->windowHandle(), Qt::LeftButton, {}, h);
        QMenu* herramientas = Mnu().Menu(QStringLiteral("mnuHerra"));
        if (!QTest::qWaitFor([&] { return herramientas->isVisible(); })) return nullptr;
        const QPoint s = herramientas->actionGeometry(Mnu().Entrada(QStringLiteral("sbmSinc"))).center();
        QTest::mouseMove(herramientas->windowHandle(), s);
        QTest::mouseClick(herramientas->windowHandle(), Qt::LeftButton, {}, s);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmSincronizacion*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_P(PantallaSincro, CategoriasEstadosYMenu)
{
    prueba::DialogosGuion guion;
    blDescuento = false;
    blDerivados = false;
    {
        frmSincronizacion f;
        EXPECT_EQ(prueba::opciones(f.cmbTipoR),
                  (QStringList{"Clientes", "DetalleCombo", "Distribuidores", "Productos", "Proveedores", "Servicios"}));
    }
    blDerivados = true;
    frmSincronizacion f;
    f.show();
    EXPECT_EQ(f.cmbTipoR->count(), 7);
    EXPECT_EQ(f.cmbTipoR->currentIndex(), -1);
    EXPECT_FALSE(blDescuento);
    // "Modificados" is offered for products, presentations and services only, and cleared at each choice.
    prueba::elegir(f.cmbTipoR, QStringLiteral("Derivados"));
    EXPECT_TRUE(f.chkMod->isVisible());
    f.chkMod->setChecked(true);
    prueba::elegir(f.cmbTipoR, QStringLiteral("Productos"));
    EXPECT_FALSE(f.chkMod->isChecked());
    prueba::elegir(f.cmbTipoR, QStringLiteral("Proveedores"));
    EXPECT_FALSE(f.chkMod->isVisible());

    QStringList vistas;
    guion.alAbrir(prueba::menuAcciones(QString(), &vistas));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(vistas, (QStringList{"Generar", "Importar", "Eliminar", "Salir"}));

    // "Eliminar" asks first; with no imported reports it changes nothing and says nothing more.
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Eliminar"))).responder(Respuesta::Si);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Desea eliminar los datos de los reportes importados?"));

    // No file chosen.
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(archivo(QString())).responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Sincronización cancelada."));
    EXPECT_FALSE(f.blArchivoLeido);
}

// Site A generates and exports its products; the same site, its catalogue gone, stands for
// site B: it reads the file and imports it, and gets the products and prices back.
TEST_P(PantallaSincro, ExportarYVolverAImportarProductos)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Agua"), "2.5", 1, QStringLiteral("750"));
    precio(1, 1, 1, 0, QStringLiteral("Precio1"), "4", 1, -1);
    precio(2, 1, 1, 0, QStringLiteral("Mayoreo"), "10", 3, 1);
    producto(2, QStringLiteral("B1"), QStringLiteral("Pan"), "1", 1, QStringLiteral("751"));
    precio(3, 1, 2, 0, QStringLiteral("Precio1"), "1.5", 1, -1);
    producto(3, QStringLiteral("C1"), QStringLiteral("Café"), "3", 1, QStringLiteral("752"));
    precio(4, 1, 3, 0, QStringLiteral("Precio1"), "6", 1, -1);
    const QStringList antes = prueba::FilasTexto(QStringLiteral("SELECT CodBar, Codigo, Producto, Costo, UBase FROM Productos ORDER BY Codigo"));
    const QStringList preciosAntes = prueba::FilasTexto(
        QStringLiteral("SELECT pr.Codigo, p.Descripcion, p.Precio, p.TipoP, p.Pred <> 0 FROM Precios p JOIN Productos pr ON pr.IdProducto = p.IdProSer "
                       "ORDER BY pr.Codigo, p.Descripcion"));

    prueba::DialogosGuion guion;
    frmSincronizacion* abierta = abrirDelMenu();
    ASSERT_NE(abierta, nullptr);
    frmSincronizacion& f = *abierta;
    prueba::elegir(f.cmbTipoR, QStringLiteral("Productos"));
    QTest::keyClick(f.cmbTipoR, Qt::Key_F10);
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 4);
    ASSERT_TRUE(f.btnExportar->isEnabled());

    const QString ruta = dir.filePath(QStringLiteral("envio.pvk"));
    QString propuesto;
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Exportar")))
        .alAbrir(prueba::menuAcciones(QStringLiteral("Sincro")))
        .alAbrir(archivo(ruta, &propuesto))
        .responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(propuesto, QStringLiteral("Productos_") + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".pvk"));
    ASSERT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Exportación realizada con éxito."));
    // Four rows: the header, then each row, counts a step.
    EXPECT_EQ(guion.valoresProgreso, (QList<int>{40, 60, 80, 100}));

    EjecutarSql(QStringLiteral("DELETE FROM Precios"));
    EjecutarSql(QStringLiteral("DELETE FROM Productos"));

    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(archivo(ruta));
    QTest::keyClick(&f, Qt::Key_Escape);
    ASSERT_TRUE(f.blArchivoLeido);
    EXPECT_EQ(f.btnAceptar->property("Tag").toString(), QStringLiteral("SINCRO"));
    EXPECT_FALSE(f.cmbTipoR->isEnabled());
    EXPECT_FALSE(f.btnImportar->isEnabled());
    EXPECT_TRUE(f.btnCancelar->isVisible());
    EXPECT_FALSE(f.btnEliminar->isVisible());
    EXPECT_EQ(f.dgrRpt->model()->rowCount(), 4);
    QStringList vistas;
    guion.alAbrir(prueba::menuAcciones(QString(), &vistas));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(vistas, (QStringList{"Generar", "Cancelar", "Salir"}));

    guion.valoresProgreso.clear();
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f.dgrRpt, Qt::Key_F10);
    const int n = int(guion.mensajes.size());
    ASSERT_GE(n, 2);
    EXPECT_EQ(guion.mensajes[n - 2].texto, QStringLiteral("Se importaran 4 registros\r¿Desea continuar?"));
    EXPECT_EQ(guion.mensajes[n - 1].texto, QStringLiteral("Importación realizada con éxito."));
    EXPECT_EQ(guion.valoresProgreso, (QList<int>{25, 50, 75, 100}));
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT CodBar, Codigo, Producto, Costo, UBase FROM Productos ORDER BY Codigo")), antes);
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT pr.Codigo, p.Descripcion, p.Precio, p.TipoP, p.Pred <> 0 FROM Precios p "
                                                "JOIN Productos pr ON pr.IdProducto = p.IdProSer ORDER BY pr.Codigo, p.Descripcion")),
              preciosAntes);
    // Back to idle: the file has to be read again.
    EXPECT_FALSE(f.blArchivoLeido);
    EXPECT_TRUE(f.btnImportar->isEnabled());
    EXPECT_TRUE(f.cmbTipoR->isEnabled());
}

// A report file asks whether to replace what was imported before; a bad file leaves the
// screen as it was.
TEST_P(PantallaSincro, ReporteImportadoYArchivoMalo)
{
    const QString ruta = dir.filePath(QStringLiteral("Salas de Venta_Existencia.pvk"));
    auto escribir = [&](const QStringList& lineas) {
        QFile a(ruta);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(prueba::ArchivoDe(lineas));
    };
    escribir({QStringLiteral("Salas de Venta~Existencia~01/01/2024~01/01/2024"), QStringLiteral("Código~Sala de Venta~Existencia~"),
              QStringLiteral("A1~Norte~4~")});
    prueba::DialogosGuion guion;
    frmSincronizacion f;
    f.show();
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(archivo(ruta));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.lblCategoria->text(), QStringLiteral("Reporte: SALAS DE VENTA - EXISTENCIA"));
    EXPECT_FALSE(f.cmbTipoR->isVisible());
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Importación realizada con éxito."));
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT IdIdentidad, ") + esquema::ColumnaReportes(QStringLiteral("Norte")) +
                                 QStringLiteral(" FROM Reportes")),
              QStringList{"EXISTENCIA|4"});

    // Read again: the table exists now, so the import asks to replace it (No keeps it).
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(archivo(ruta));
    QTest::keyClick(&f, Qt::Key_Escape);
    guion.responder(Respuesta::Si).responder(Respuesta::No).responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.at(guion.mensajes.size() - 2).texto, QStringLiteral("¿Desea reemplazar los datos anteriores?"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Reportes")).toInt(), 1);

    // A file with a row of too few fields: refused whole, the screen stays idle.
    escribir({QStringLiteral("Salas de Venta~Existencia~01/01/2024~01/01/2024"), QStringLiteral("Código~Sala de Venta~Existencia~"),
              QStringLiteral("A1~Norte~4~"), QStringLiteral("B1~Norte~")});
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(archivo(ruta)).responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.last().texto,
              QStringLiteral("Se encontro un error.\r\nSincronización cancelada.\r\nLínea 4: la fila tiene 2 campos y el archivo 3 columnas."));
    EXPECT_FALSE(f.blArchivoLeido);
    EXPECT_TRUE(f.cmbTipoR->isEnabled());
    EXPECT_EQ(f.lblCategoria->text(), QStringLiteral("Categoría:"));
}

ZELBO_INSTANCIAR_BD(PantallaSincro);
