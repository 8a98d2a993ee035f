// The synchronisation screen driven as a user drives it (opened from the main menu): its lists
// and states, the action menu,
// a catalogue generated with F10, exported through "Exportar" → "Sincro" into a file, read back
// through the open dialog and imported with F10 → "Sí"; a report file merged into the
// imported reports; the file refused whole.

#include "PantallaSincroPrueba.h"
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

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

using namespace zelbo;
using namespace zelbo::sincro;

namespace {

using PantallaSincro = prueba::PruebaPantallaSincro;

// An import that never ends stops the test program with a message instead of holding it.
class Vigilante {
public:
    explicit Vigilante(std::chrono::seconds plazo)
        : hilo_([this, plazo] {
              std::unique_lock<std::mutex> l(m_);
              if (!cv_.wait_for(l, plazo, [this] { return fin_; })) {
                  std::fputs("La importación no terminó en el plazo: colgada.\n", stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Vigilante()
    {
        {
            const std::lock_guard<std::mutex> l(m_);
            fin_ = true;
        }
        cv_.notify_all();
        hilo_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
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
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(prueba::ResponderArchivo(QString())).responder(Respuesta::Aceptar);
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
    frmSincronizacion* abierta = prueba::AbrirSincroDelMenu();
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
        .alAbrir(prueba::ResponderArchivo(ruta, &propuesto))
        .responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(propuesto, QStringLiteral("Productos_") + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".pvk"));
    ASSERT_TRUE(QFile::exists(ruta));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Exportación realizada con éxito."));
    // Four rows: the header, then each row, counts a step.
    EXPECT_EQ(guion.valoresProgreso, (QList<int>{40, 60, 80, 100}));

    EjecutarSql(QStringLiteral("DELETE FROM Precios"));
    EjecutarSql(QStringLiteral("DELETE FROM Productos"));

    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(prueba::ResponderArchivo(ruta));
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
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(prueba::ResponderArchivo(ruta));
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
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(prueba::ResponderArchivo(ruta));
    QTest::keyClick(&f, Qt::Key_Escape);
    guion.responder(Respuesta::Si).responder(Respuesta::No).responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.at(guion.mensajes.size() - 2).texto, QStringLiteral("¿Desea reemplazar los datos anteriores?"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Reportes")).toInt(), 1);

    // A file with a row of too few fields: refused whole, the screen stays idle.
    escribir({QStringLiteral("Salas de Venta~Existencia~01/01/2024~01/01/2024"), QStringLiteral("Código~Sala de Venta~Existencia~"),
              QStringLiteral("A1~Norte~4~"), QStringLiteral("B1~Norte~")});
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(prueba::ResponderArchivo(ruta)).responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.last().texto,
              QStringLiteral("Se encontro un error.\r\nSincronización cancelada.\r\nLínea 4: la fila tiene 2 campos y el archivo 3 columnas."));
    EXPECT_FALSE(f.blArchivoLeido);
    EXPECT_TRUE(f.cmbTipoR->isEnabled());
    EXPECT_EQ(f.lblCategoria->text(), QStringLiteral("Categoría:"));
}

// "Archivo": the grid as a spreadsheet; a file that cannot take its name (a folder holds it)
// says why, and leaves nothing behind.
TEST_P(PantallaSincro, ExportarArchivoYSuError)
{
    prueba::DialogosGuion guion;
    frmSincronizacion f;
    f.show();
    prueba::elegir(f.cmbTipoR, QStringLiteral("Proveedores"));
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_TRUE(f.btnExportar->isEnabled());
    auto exportar = [&](const QString& ruta) {
        guion.alAbrir(prueba::menuAcciones(QStringLiteral("Exportar")))
            .alAbrir(prueba::menuAcciones(QStringLiteral("Archivo")))
            .alAbrir(prueba::ResponderArchivo(ruta));
        QTest::keyClick(&f, Qt::Key_Escape);
    };
    exportar(dir.filePath(QStringLiteral("hoja.xlsx")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hoja.xlsx"))).size() > 0);
    EXPECT_TRUE(guion.mensajes.isEmpty());

    // The spreadsheet is written beside it and cannot be moved in; the document cannot be opened.
    const struct {
        const char* nombre;
        const char* mensaje;
    } casos[] = {{"ocupado.xlsx", "No se puede escribir el archivo %1."}, {"ocupado.odt", "No se puede crear el archivo %1."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = dir.filePath(QString::fromLatin1(c.nombre));
        ASSERT_TRUE(QDir(dir.path()).mkpath(ruta));
        guion.responder(Respuesta::Aceptar);
        exportar(ruta);
        ASSERT_FALSE(guion.mensajes.isEmpty());
        EXPECT_EQ(guion.mensajes.last().texto.toStdString(), QString::fromLatin1(c.mensaje).arg(ruta).toStdString());
        EXPECT_EQ(guion.mensajes.last().estilo, Estilo::Critico);
        EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("Sincro"));
        EXPECT_TRUE(QFileInfo(ruta).isDir());
        guion.mensajes.clear();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"hoja.xlsx"});
}

// While an import runs the screen takes none of its commands (F10, Esc, Alt+F4, its buttons);
// the calculator's F4 with Shift, Ctrl or Alt+Shift works throughout; Alt+F4 closes it after.
TEST_P(PantallaSincro, TeclasDuranteYDespuesDeImportar)
{
    const QString ruta = dir.filePath(QStringLiteral("Proveedores.pvk"));
    {
        QFile a(ruta);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(prueba::ArchivoDe({QStringLiteral("Sincro~Proveedores~01/01/2024~01/01/2024"),
                                   QStringLiteral("Código~Proveedor~Dirección~Tel~Contacto~"), QStringLiteral("P9~Nueva~~~~"),
                                   QStringLiteral("P8~Otra~~~~")}));
    }
    // The hand on the keyboard while the bar moves.
    struct Guion : prueba::DialogosGuion {
        std::function<void()> alAvanzar;
        void progresoValor(int v) override
        {
            DialogosGuion::progresoValor(v);
            if (auto a = std::exchange(alAvanzar, {})) a();
        }
    } guion;
    QAction* calculadora = Mnu().Entrada(QStringLiteral("subHrCc"));
    ASSERT_NE(calculadora, nullptr);
    QPointer<frmSincronizacion> f = prueba::AbrirSincroDelMenu();
    ASSERT_FALSE(f.isNull());
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(prueba::ResponderArchivo(ruta));
    QTest::keyClick(f, Qt::Key_Escape);
    ASSERT_TRUE(f->blArchivoLeido);

    int modalesAntes = -1, mensajesAntes = -1;
    QList<bool> habilitados;
    guion.alAvanzar = [&] {
        modalesAntes = int(guion.modales.size());
        mensajesAntes = int(guion.mensajes.size());
        for (QPushButton* b : {f->btnAceptar, f->btnCancelar, f->btnExt, f->btnMin}) habilitados << b->isEnabled();
        QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
        QTest::keyClick(f, Qt::Key_Escape);
        QTest::keyClick(f, Qt::Key_F10);
        QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
        QTest::mouseClick(f->btnExt, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_F4, Qt::ShiftModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f.isNull());
        EXPECT_EQ(int(guion.modales.size()), modalesAntes);
        EXPECT_EQ(int(guion.mensajes.size()), mensajesAntes);
        EXPECT_TRUE(f->blArchivoLeido);
    };
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrRpt, Qt::Key_F10);
    EXPECT_EQ(habilitados, (QList<bool>{false, false, false, false}));
    EXPECT_TRUE(calculadora->isChecked());
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Importación realizada con éxito."));
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT Codigo, Proveedor FROM Proveedores ORDER BY IdProveedor")),
              (QStringList{"P|Distribuidora", "P9|Nueva", "P8|Otra"}));
    for (QPushButton* b : {f->btnAceptar, f->btnExt, f->btnMin}) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    const struct {
        Qt::KeyboardModifiers teclas;
        bool marcada;
    } casos[] = {{Qt::ShiftModifier, false}, {Qt::ControlModifier, true}, {Qt::AltModifier | Qt::ShiftModifier, false}};
    for (const auto& c : casos) {
        QTest::keyClick(f, Qt::Key_F4, c.teclas);
        EXPECT_EQ(calculadora->isChecked(), c.marcada) << int(c.teclas);
    }
    QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

// Each site counts its client codes: a new client whose code a client here holds (or another new
// client of the same file took) is stored under this site's next free code, and the summary
// says which. The codes the type proposes may belong to another type's client: those are passed.
// A client both sites have keeps its code here when the file's belongs to another.
TEST_P(PantallaSincro, ClientesConCodigoTomado)
{
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
                               "VALUES (5, 1, 'Ana', 'Paz', '', '11', '', 1, 0, 0, '7'), (6, 1, 'Beto', 'Ruiz', '', '12', '', 1, 0, 0, '3')"));
    const QString ruta = dir.filePath(QStringLiteral("Clientes.pvk"));
    {
        QFile a(ruta);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(prueba::ArchivoDe({QStringLiteral("Sincro~Clientes~01/01/2024~01/01/2024"),
                                   QStringLiteral("Código~Nombres~Apellidos~Dirección~Tel~Nit~Cliente~Crédito máximo~Dias crédito~"),
                                   QStringLiteral("7~Luis~Mora~~~21~General~~~"), QStringLiteral("20~Eva~Soto~~~22~General~~~"),
                                   QStringLiteral("20~Juan~Rey~~~23~General~~~"), QStringLiteral("1~Rosa~Luna~~~24~Mayorista~~~"),
                                   QStringLiteral("7~Beto~Ruiz~Zona 1~~12~General~~~")}));
    }
    prueba::DialogosGuion guion;
    frmSincronizacion f;
    f.show();
    guion.alAbrir(prueba::menuAcciones(QStringLiteral("Importar"))).alAbrir(prueba::ResponderArchivo(ruta));
    QTest::keyClick(&f, Qt::Key_Escape);
    ASSERT_TRUE(f.blArchivoLeido);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    {
        const Vigilante v(std::chrono::seconds(60));
        QTest::keyClick(f.dgrRpt, Qt::Key_F10);
    }
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Importación realizada con éxito.\r\n\r\n"
                                                          "Clientes guardados con otro código (el del archivo ya lo tiene otro cliente):\r\n"
                                                          "Luis Mora: 7 → 8\r\nJuan Rey: 20 → 21\r\nRosa Luna: 1 → 2\r\nBeto Ruiz: 7 → 3"));
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT c.Nombres, c.Codigo, c.Direccion, t.Cliente FROM Clientes c "
                                                "JOIN TipoClientes t ON t.IdTipoC = c.IdTipoC ORDER BY c.IdCliente")),
              (QStringList{"CONSUMIDOR FINAL|1||General", "Ana|7||General", "Beto|3|Zona 1|General", "Luis|8||General", "Eva|20||General",
                           "Juan|21||General", "Rosa|2||Mayorista"}));
}

ZELBO_INSTANCIAR_BD(PantallaSincro);
