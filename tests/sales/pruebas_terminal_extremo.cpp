// A terminal sale from a new database to its stored rows and the receipt's bytes: start-up, the
// administrator's first password, the station set up as a terminal, "Venta" from the open
// "Operación" menu, a code scanned, F10, cash paid. Everything through the real widgets.

#include "CajaAutorizadaPrueba.h"
#include "PlantillaPrueba.h"

#include "devices/Dispositivos.h"
#include "sales/PantallasVentas.h"
#include "sales/frmClientesFast.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "sales/frmVentas.h"
#include "search/Busqueda.h"
#include "shell/ProgramaPrueba.h"
#include "shell/frmPrincipal.h"
#include "support/DialogosGuion.h"
#include "ui/frmMenu.h"

#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QLineEdit>

using namespace zelbo;

namespace {

class TerminalExtremo : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        PruebaPrograma::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        lista::RegistrarBusquedas();
        RegistrarPantallasVentas();
        // The station: register 1 selling on document 2, receipt printer "Unit1" on a device
        // file, products read by code, the invoice's receipt layout.
        GuardarRegistro(QStringLiteral("Caja"), QStringLiteral("1"), 1);
        GuardarRegistro(QStringLiteral("DocVenta"), QStringLiteral("2"), 1);
        ajuste("IMPRESORAPOS", QStringLiteral("1"));
        GuardarRegistro(QStringLiteral("Recibo"), dispositivo(), 3, QStringLiteral("Dispositivos\\Unit1"));
        GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
        plantilla::Plantilla formato;
        formato.encabezado = prueba::encabezado(286);
        formato.elementos = {prueba::elemento(QStringLiteral("TIENDA")), prueba::elemento(QStringLiteral("FINENCABEZADO")),
                             prueba::elemento(QStringLiteral("Descripción"), QStringLiteral("mshVenta"), 156, 10),
                             prueba::elemento(QStringLiteral("INICIOPIE")), prueba::elemento(QStringLiteral("Gracias"))};
        ASSERT_TRUE(plantilla::Escribir(dir_.filePath(QStringLiteral("factura.qib")), formato));
        GuardarRegistro(QStringLiteral("Quib"), dir_.filePath(QStringLiteral("factura.qib")), 3, QStringLiteral("Ventas\\Factura"));
    }
    void TearDown() override
    {
        prueba::DescargarVentanas();
        LiberarDispositivos();
        blImpresoraPOS = false;
        inCaja = 0;
        lnDocVenta = 0;
        PruebaPrograma::TearDown();
    }
    QString dispositivo() const { return dir_.filePath(QStringLiteral("recibo.bin")); }
};

} // namespace

TEST_P(TerminalExtremo, VentaDeTerminalHastaElReciboYSusFilas)
{
    prueba::DialogosGuion guion;
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);

    // What the administrator sets up on the new database: the terminal preference, a range
    // for register 1, its invoice, a product in stock with its price.
    prueba::CajaConFacturaAutorizada({
        QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"),
        QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"),
        QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"),
        QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, "
                       "UBase, Estado, Valor1, IdProveedor) VALUES (2, 1, 1, 1, 1, '750100', 'Café', 'Café molido', 1.25, 1, 1, '0', 1)"),
        QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, "
                       "Pred, Estado, TipoPago) VALUES (2, 1, 2, 0, 1, 'Normal', 1.5, 1, 0, -1, 1, 0)"),
        QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 2, 1, 10)"),
    });
    ASSERT_NE(Principal(), nullptr);
    ASSERT_TRUE(blEquipoAutorizado);

    // The window's first activation opens the terminal's menu; "Iniciar Venta" asks the client,
    // the final consumer here (Enter on an empty tax number).
    QStringList menu;
    guion.alAbrir(prueba::OpcionDelMenu(0, &menu));
    guion.alAbrir([&guion](QDialog& d) {
        auto& c = dynamic_cast<frmClientesFast&>(d);
        guion.responder(Respuesta::Si);
        QTest::keyClick(c.txtNit, Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
    frmVentas* f = prueba::VentanaDeVentas();
    ASSERT_NE(f, nullptr);
    // The platform delivers the activation once events run.
    if (menu.isEmpty()) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    }
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Iniciar Venta"), QStringLiteral("Salir")}));
    // Larger than the screen, the window opens within its free area; the client's box and
    // "Cancelar" at its foot can be scrolled to.
    EXPECT_TRUE(f->screen()->availableGeometry().contains(f->frameGeometry()));
    auto* pagina = f->findChild<QScrollArea*>();
    ASSERT_NE(pagina, nullptr);
    for (const char* nombre : {"txtNit", "btnNuevo"}) {
        auto* control = f->findChild<QWidget*>(QString::fromLatin1(nombre));
        ASSERT_NE(control, nullptr) << nombre;
        pagina->ensureWidgetVisible(control);
        EXPECT_TRUE(f->rect().contains(QRect(control->mapTo(f, QPoint(0, 0)), control->size()))) << nombre;
    }
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Consumidor Final?"));
    ASSERT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(f->venta().lnIdClienteVenta, 1);

    // A coffee scanned twice (a row each), F10, Q 20.00 paid in cash.
    auto* producto = f->findChild<QLineEdit*>(QStringLiteral("txtProductoF"));
    ASSERT_TRUE(producto && producto->isVisible());
    for (int vez = 0; vez < 2; ++vez) {
        QTest::keyClicks(producto, QStringLiteral("750100"));
        QTest::keyClick(producto, Qt::Key_Return);
    }
    guion.alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVentaEfectivo&>(d);
        p.txtEfectivo->setText(QStringLiteral("20"));
        p.btnAceptar->click();
        return d.result();
    });
    guion.siempre(QStringLiteral("frmMenu"), [](QDialog&) { return int(QDialog::Rejected); });
    QTest::keyClick(producto, Qt::Key_F10);

    QStringList textos;
    for (const auto& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, QStringList{QStringLiteral("¿Consumidor Final?")});

    // The stored sale: number 41 of the register's range, its lines, the stock issue, the cash.
    const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Ventas")).toInt();
    ASSERT_GT(idMov, 0);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdCliente || '|' || IdDocRg || '|' || NDoc || '|' || Estado FROM Ventas")).toString(),
              QStringLiteral("1|2|41|1"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Monto FROM Ventas")).toDouble(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdResolucion FROM VentasRes")).toInt(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdProSer || '|' || IdDerivado FROM DetalleVenta")).toString(), QStringLiteral("2|0"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT SUM(Cantidad) FROM DetalleVenta")).toDouble(), 2);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Motivo FROM MovPVenta WHERE IdMov = ?"), {idMov}).toString(),
              QStringLiteral("Venta Factura No. 41"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble(), 8);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdCaja || '|' || Motivo FROM MovCaja WHERE IdMov = ?"), {idMov}).toString(),
              QStringLiteral("1|Ingreso por Venta, Factura No. 41"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")).toDouble(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 42);

    // The receipt on the device file, composed at the end: the layout's header, the register's
    // range and number, one row per scan, the totals, the layout's foot and the cut.
    QFile salida(dispositivo());
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    const QByteArray bytes = salida.readAll();
    for (const char* esperado : {"TIENDA\n", "Autorizado segun Resolucion No.", "2026-77 del 15/01/2026",
                                 "Factura Serie A No. 41\n", "Total:     Q3.00", "Efectivo:    Q20.00", "Vuelto:    Q17.00",
                                 "Gracias\n"})
        EXPECT_TRUE(bytes.contains(esperado)) << esperado;
    EXPECT_EQ(bytes.count("1    Caf\xE9                    1.50\n"), 2);
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x1DV\x00", 3)));
}

ZELBO_INSTANCIAR_BD(TerminalExtremo);
