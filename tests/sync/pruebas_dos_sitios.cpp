// Two sites, each on its own database of the same kind, kept in step through the screens as
// their users do it: the head office exports its products and clients from the synchronisation
// screen, the branch reads and imports both files; the branch exports its sales rooms' stock from
// the report screen, and the head office imports that file and runs it under "z_Importados".

#include "PantallaSincroPrueba.h"

#include "core/Globales.h"
#include "reports/CategoriasReportes.h"
#include "reports/GridResultado.h"
#include "reports/PantallasReportes.h"
#include "reports/Reportes.h"
#include "reports/frmReportes.h"
#include "schema/Esquema.h"
#include "shell/PantallasMenu.h"
#include "support/DialogosGuion.h"

#include <QComboBox>
#include <QPointer>
#include <QTableView>
#include <optional>

using namespace zelbo;
using namespace zelbo::sincro;
using prueba::menuAcciones;
using prueba::ResponderArchivo;

namespace {

// Names, not keys: each site numbers its rows its own way.
const QString kProductos = QStringLiteral(
    "SELECT p.Codigo, p.CodBar, p.Producto, p.Costo, p.UBase, p.IdTipo, p.IdGen, p.Estado, p.Valor1, f.Familia, m.Marca, v.Proveedor "
    "FROM Productos p "
    "JOIN Familias f ON f.IdFamilia = p.IdFamilia JOIN Marcas m ON m.IdMarca = p.IdMarca "
    "LEFT JOIN Proveedores v ON v.IdProveedor = p.IdProveedor ORDER BY p.Codigo");
const QString kPrecios = QStringLiteral(
    "SELECT pr.Codigo, p.Descripcion, p.Precio, p.TipoP, p.Pred <> 0, p.CMinima, p.Estado, p.TipoPago, p.IdDerivado, t.Cliente "
    "FROM Precios p "
    "JOIN Productos pr ON pr.IdProducto = p.IdProSer JOIN TipoClientes t ON t.IdTipoC = p.IdTipoC "
    "WHERE p.IdTipo = 1 ORDER BY pr.Codigo, p.Descripcion, t.Cliente");
const QString kClientes = QStringLiteral(
    "SELECT c.Codigo, c.Nombres, c.Apellidos, c.Direccion, c.Tel, c.Nit, t.Cliente, c.CreditoMax, c.NDias FROM Clientes c "
    "JOIN TipoClientes t ON t.IdTipoC = c.IdTipoC WHERE c.IdCliente > 0 ORDER BY c.Codigo");

class DosSitios : public prueba::PruebaPantallaSincro {
protected:
    void SetUp() override
    {
        PruebaPantallaSincro::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        reportes::RegistrarReportes();
        reportes::RegistrarPantallasReportes();
        // The branch: a database of the same kind beside the head office's.
        sucursal = datos_;
        if (esSqlite()) sucursal.archivo = dir.filePath(QStringLiteral("Sucursal.sqlite"));
        else sucursal.esquema = datos_.esquema + QStringLiteral("_b");
        try {
            if (!esSqlite()) EjecutarSql(QStringLiteral("CREATE SCHEMA ") + sucursal.esquema);
            AbrirConexion(sucursal);
            esquema::CrearBaseDatos();
            AbrirConexion(datos_);
        } catch (const ErrorBaseDatos& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override
    {
        if (!esSqlite() && !sucursal.esquema.isEmpty()) {
            try {
                AbrirConexion(datos_);
                EjecutarSql(QStringLiteral("DROP SCHEMA IF EXISTS ") + sucursal.esquema + QStringLiteral(" CASCADE"));
            } catch (...) {
            }
        }
        reportes::OlvidarReportes();
        PruebaPantallaSincro::TearDown();
    }

    /// The other site's workstation: its own database under the same program.
    static void en(const DatosConexion& sitio) { AbrirConexion(sitio); }

    /// Alt+F4 on a screen: it closes and goes away.
    static void cerrar(QWidget* w)
    {
        QPointer<QWidget> p(w);
        QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());
    }

    /// Head office: the category generated with F10 and exported with Esc → "Exportar" → "Sincro".
    void exportarCatalogo(frmSincronizacion& f, const QString& categoria, const QString& ruta)
    {
        prueba::elegir(f.cmbTipoR, categoria);
        QTest::keyClick(f.cmbTipoR, Qt::Key_F10);
        guion.alAbrir(menuAcciones(QStringLiteral("Exportar")))
            .alAbrir(menuAcciones(QStringLiteral("Sincro")))
            .alAbrir(ResponderArchivo(ruta))
            .responder(Respuesta::Aceptar);
        QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
        EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Exportación realizada con éxito."));
    }

    /// Esc → "Importar" → the file, then F10 → "Sí"; `reemplazar` answers the question about
    /// earlier imported reports when there is one.
    void importar(frmSincronizacion& f, const QString& ruta, std::optional<int> reemplazar = std::nullopt)
    {
        guion.alAbrir(menuAcciones(QStringLiteral("Importar"))).alAbrir(ResponderArchivo(ruta));
        QTest::keyClick(&f, Qt::Key_Escape);
        ASSERT_TRUE(f.blArchivoLeido);
        guion.responder(Respuesta::Si);
        if (reemplazar) guion.responder(*reemplazar);
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(f.dgrRpt, Qt::Key_F10);
        EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Importación realizada con éxito."));
        EXPECT_FALSE(f.blArchivoLeido);
    }

    /// What the grid shows under `titulo`, row by row.
    static QStringList columna(const QTableView* grid, const QString& titulo)
    {
        const QAbstractItemModel* m = grid->model();
        QStringList titulos, r;
        for (int c = 0; c < m->columnCount(); ++c) {
            titulos << m->headerData(c, Qt::Horizontal).toString();
            if (titulos.last() != titulo) continue;
            for (int f = 0; f < m->rowCount(); ++f) r << m->index(f, c).data().toString();
            return r;
        }
        ADD_FAILURE() << "no column " << titulo.toStdString() << " in " << titulos.join(QLatin1Char('|')).toStdString();
        return r;
    }

    DatosConexion sucursal;
    prueba::DialogosGuion guion;
};

TEST_P(DosSitios, CatalogoALaSucursalYExistenciasALaCentral)
{
    // Head office: two products, a second client type with its own price, a client of that type.
    EjecutarSql(QStringLiteral("INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (2, 'Mayorista', 1, 2)"));
    producto(1, QStringLiteral("A1"), QStringLiteral("Agua"), "2.5", 1, QStringLiteral("750"));
    precio(1, 1, 1, 0, QStringLiteral("Precio1"), "4", 1, -1);
    precio(2, 1, 1, 0, QStringLiteral("Precio1"), "3.75", 1, 0, 2);
    producto(2, QStringLiteral("B1"), QStringLiteral("Pan"), "1.25", 1, QStringLiteral("751"));
    precio(3, 1, 2, 0, QStringLiteral("Precio1"), "1.5", 1, -1);
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
                               "VALUES (5, 2, 'Ana', 'Paz', 'Zona 1', '123', '555', 1, 100.5, 30, 'K5')"));
    const QStringList productos = prueba::FilasTexto(kProductos);
    const QStringList precios = prueba::FilasTexto(kPrecios);
    const QStringList clientes = prueba::FilasTexto(kClientes);
    ASSERT_EQ(precios.size(), 3);
    ASSERT_EQ(clientes.size(), 2);

    const QString rutaProductos = dir.filePath(QStringLiteral("productos.pvk"));
    const QString rutaClientes = dir.filePath(QStringLiteral("clientes.pvk"));
    frmSincronizacion* central = prueba::AbrirSincroDelMenu();
    ASSERT_NE(central, nullptr);
    exportarCatalogo(*central, QStringLiteral("Productos"), rutaProductos);
    exportarCatalogo(*central, QStringLiteral("Clientes"), rutaClientes);
    cerrar(central);

    // Branch: nothing of the head office's catalogue yet; both files read and imported.
    en(sucursal);
    ASSERT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Productos")).toInt(), 0);
    frmSincronizacion* rama = prueba::AbrirSincroDelMenu();
    ASSERT_NE(rama, nullptr);
    importar(*rama, rutaProductos);
    importar(*rama, rutaClientes);
    cerrar(rama);
    EXPECT_EQ(prueba::FilasTexto(kProductos), productos);
    EXPECT_EQ(prueba::FilasTexto(kPrecios), precios);
    EXPECT_EQ(prueba::FilasTexto(kClientes), clientes);

    // The branch sells from its room "Norte" and sends its stock report as "Formato Zelbo".
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Norte', 2, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) "
                               "SELECT 1, IdProducto, 1, CASE WHEN Codigo = 'A1' THEN 7 ELSE 3 END FROM Productos"));
    prueba::ElegirDelMenu("mnuAdministracion", "sbmRpts");
    reportes::frmReportes* reportesRama = prueba::PantallaAbierta<reportes::frmReportes>();
    ASSERT_NE(reportesRama, nullptr);
    prueba::elegir(reportesRama->cmbTipoR, QStringLiteral("Salas de Venta"));
    prueba::elegir(reportesRama->cmbReportes, QStringLiteral("Existencia"));
    QTest::keyClick(reportesRama->cmbReportes, Qt::Key_F10);
    ASSERT_EQ(reportesRama->dgrRpt->model()->rowCount(), 2);
    const QString rutaReporte = dir.filePath(QStringLiteral("Salas de Venta_Existencia.pvk"));
    guion.alAbrir(menuAcciones(QStringLiteral("Exportar")))
        .alAbrir(menuAcciones(QStringLiteral("Formato Zelbo")))
        .alAbrir(ResponderArchivo(rutaReporte))
        .responder(Respuesta::Aceptar);
    QTest::keyClick(reportesRama->dgrRpt, Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Exportación realizada con éxito."));
    cerrar(reportesRama);

    // Head office: no imported reports until the branch's file comes in.
    en(datos_);
    prueba::ElegirDelMenu("mnuAdministracion", "sbmRpts");
    reportes::frmReportes* antes = prueba::PantallaAbierta<reportes::frmReportes>();
    ASSERT_NE(antes, nullptr);
    EXPECT_FALSE(prueba::opciones(antes->cmbTipoR).contains(reportes::kImportados));
    cerrar(antes);
    central = prueba::AbrirSincroDelMenu();
    ASSERT_NE(central, nullptr);
    importar(*central, rutaReporte);
    cerrar(central);

    prueba::ElegirDelMenu("mnuAdministracion", "sbmRpts");
    reportes::frmReportes* f = prueba::PantallaAbierta<reportes::frmReportes>();
    ASSERT_NE(f, nullptr);
    prueba::elegir(f->cmbTipoR, reportes::kImportados);
    EXPECT_EQ(prueba::opciones(f->cmbReportes), QStringList{"EXISTENCIA"});
    prueba::elegir(f->cmbReportes, QStringLiteral("EXISTENCIA"));
    QTest::keyClick(f->cmbReportes, Qt::Key_F10);
    ASSERT_EQ(f->dgrRpt->model()->rowCount(), 2);
    EXPECT_EQ(columna(f->dgrRpt, QStringLiteral("Código")), (QStringList{"A1", "B1"}));
    EXPECT_EQ(columna(f->dgrRpt, QStringLiteral("Producto")), (QStringList{"Agua", "Pan"}));
    EXPECT_EQ(columna(f->dgrRpt, QStringLiteral("Norte")), (QStringList{"7", "3"}));
}

} // namespace

ZELBO_INSTANCIAR_BD(DosSitios);
