// "Despacho" driven as the user drives it: the waiting sales listed and reloaded by another
// station's notice, a sale chosen, F10 with the dispatcher's code, and the pick list of several.

#include "DespachoPrueba.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/CapturaSeries.h"
#include "route/Despacho.h"
#include "sales/PlantillaPrueba.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RenderizadorPlantilla.h"
#include "ui/EntradasDialogo.h"
#include "route/PantallasRuta.h"
#include "route/frmDespacho.h"
#include "sales/frmCodigoV.h"
#include "sales/PantallasVentas.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "sales/frmVentas.h"
#include "support/AvisosPrueba.h"
#include "shell/PantallasMenu.h"
#include "support/MenuPrueba.h"
#include "ui/AvisosRed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QFile>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class PantallaDespacho : public prueba::PruebaDespacho {
protected:
    void SetUp() override
    {
        PruebaDespacho::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPantallasRuta();
        catalogo();
        hoy = QDate::currentDate();
    }
    void TearDown() override
    {
        OlvidarPantallas();
        DescargarMnu();
        PruebaDespacho::TearDown();
    }
    static frmDespacho* abierta()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmDespacho*>(w); c && c->isVisible()) return c;
        return nullptr;
    }
    static QStringList lista(const frmDespacho& f)
    {
        QStringList r;
        for (int i = 0; i < f.dgrEnCola->rowCount(); ++i)
            r << f.dgrEnCola->item(i, 0)->text() + QLatin1Char('|') + f.dgrEnCola->item(i, 1)->text();
        return r;
    }
    static QStringList lineas(const frmDespacho& f)
    {
        QStringList r;
        for (int i = 0; i < f.mshVenta->rowCount(); ++i) {
            QStringList c;
            for (int col : {0, 1, 2, 3, 4})
                c << (f.mshVenta->item(i, col) ? f.mshVenta->item(i, col)->text() : QString());
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    /// A click on the row selector of `fila`, with Ctrl to add it to the selection.
    static void elegirFila(frmDespacho& f, int fila, Qt::KeyboardModifiers mod = {})
    {
        QHeaderView* h = f.dgrEnCola->verticalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, mod, QPoint(h->width() / 2, h->sectionViewportPosition(fila) + 5));
    }
    static void lineaVenta(int idVenta, int idDetalle, int idProducto, int idDerivado, double cantidad, const QString& monto)
    {
        sql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                           "VALUES (?, ?, 1, ?, ?, ?, ?, 0, 0)"),
            {idDetalle, idVenta, idProducto, idDerivado, cantidad, monto});
        sql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES (?, ?, ?, ?)"),
            {idDetalle, idVenta * 10, idProducto, cantidad});
    }

    /// The layout of "Envío": a detail list, the client's name and address, each of Courier New
    /// 10 in 80, ten characters a row.
    void formatoEnvio()
    {
        ASSERT_TRUE(dir.isValid());
        plantilla::Plantilla p;
        p.encabezado = prueba::encabezado(800);
        p.elementos.push_back(prueba::elemento(QStringLiteral("Descripción"), QStringLiteral("mshVenta"), 80, 20, QStringLiteral("0000"),
                                               QStringLiteral("Courier New"), 10));
        for (const char* c : {"mshCliente", "mshDireccion"})
            p.elementos.push_back(prueba::elemento(QStringLiteral("Cliente"), QString::fromLatin1(c), 80, 0, QStringLiteral("0000"),
                                                   QStringLiteral("Courier New"), 10));
        const QString ruta = dir.filePath(QStringLiteral("envio.qib"));
        ASSERT_TRUE(plantilla::Escribir(ruta, p));
        GuardarRegistro(QStringLiteral("Quib"), ruta, 3, QStringLiteral("Despacho\\Envío"));
    }

    QDate hoy;
    QTemporaryDir dir;
};

// From the menu: today's waiting sales, one row each in date and number order; another
// station's "adesp" reloads the list, but not while a dispatch is being accepted.
TEST_P(PantallaDespacho, ListaYAvisoDeOtraEstacion)
{
    prueba::AjustarAvisosLocales();
    AvisosRed* avisos = IniciarAvisosEstacion();
    ASSERT_NE(avisos, nullptr);
    ventaEnEspera(2, 11, hoy);
    ventaEnEspera(1, 10, hoy);
    ventaEnEspera(3, 12, hoy.addDays(-1));
    ventaEnEspera(4, 12, hoy, QStringLiteral("10"), 1);
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) VALUES "
                       "(7, 'Vero', 'Vega', 0, 1, 1), (8, 'Walo', 'Wong', 0, 1, 1)"));
    sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor, Estado) VALUES (1, 7, 1), (1, 8, 1)"));
    prueba::DialogosGuion guion;
    prueba::ElegirDelMenu("mnuOperacion", "sbmDspa");
    frmDespacho* f = abierta();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(lista(*f), (QStringList{"1|Ana López", "2|Beto Pérez"}));
    EXPECT_TRUE(f->dgrEnCola->isColumnHidden(0)); // the sale's key is no user's business

    auto otraEstacion = [&](const char* d) { prueba::AvisoDeOtroProceso(avisos->puerto(), QString::fromLatin1(d)); };
    ventaEnEspera(5, 12, hoy);
    f->blOcupado = false;
    otraEstacion("adesp");
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->dgrEnCola->rowCount() == 3; }, 3000));
    EXPECT_EQ(lista(*f), (QStringList{"1|Ana López", "2|Beto Pérez", "5|Carla Ruiz"}));

    // Accept stopped at the zero-number question keeps the screen busy until the reset.
    elegirFila(*f, 0);
    f->txtDocRg->clear();
    guion.responder(Respuesta::No);
    QTest::keyClick(f->dgrEnCola, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El número del documento es cero\r¿Desea continuar"));
    ventaEnEspera(6, 12, hoy);
    otraEstacion("ADESP");
    QTest::qWait(300);
    EXPECT_EQ(f->dgrEnCola->rowCount(), 3);
    QTest::keyClick(f->dgrEnCola, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f->dgrEnCola->rowCount(), 4);
}

// One sale chosen: its lines (24 base units of a presentation of 6 shown as stored), F10, the
// dispatcher's code, the posting, and the menu it opens; the sale leaves the list.
TEST_P(PantallaDespacho, DespachoDeUnaVenta)
{
    blCodigoVendedor = true;
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado, IdUsuario, Codigo) VALUES "
                       "(7, 'Vero', 'Vega', 0, 1, 1, 1, '777')"));
    ventaEnEspera(1, 10, hoy, QStringLiteral("240"));
    lineaVenta(1, 1, 100, 200, 24, QStringLiteral("240"));
    // The shop named its dispatch type after the word itself.
    sql(QStringLiteral("UPDATE DocumentosRg SET Documento = 'Despacho' WHERE IdDocRg = 5"));
    sql(QStringLiteral("UPDATE MovPVenta SET Motivo = 'Venta Factura No. 1' WHERE IdMovPV = 10"));
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    ASSERT_EQ(lista(f), (QStringList{"1|Ana López"}));
    elegirFila(f, 0);
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(lineas(f), (QStringList{"24|A6|Agua Six|10.00|240.00"}));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("240.00"));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("120"));

    guion.alAbrir([](QDialog& d) {
        auto& c = static_cast<frmCodigoV&>(d);
        EXPECT_EQ(c.lblVendedor->text(), QStringLiteral("Usuario"));
        EXPECT_EQ(c.txtCodigo->echoMode(), QLineEdit::Password);
        frmCodigoV::IDVENDEDOR = 7;
        frmCodigoV::Cancelo = false;
        c.txtVendedor->setText(QStringLiteral("Vero Vega"));
        return QDialog::Accepted;
    });
    QStringList opciones;
    opcion(guion, -1, &opciones);
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    EXPECT_EQ(opciones, (QStringList{"&Continuar", "&Imprimir", "&Salir"}));
    EXPECT_FALSE(f.btnAceptar->isEnabled());
    EXPECT_EQ(f.txtUsuario->text(), QStringLiteral("Vero Vega"));
    // The stock row still names the sale, then the dispatch, without saying "Despacho" twice.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocRg, NDoc, Estado, Motivo FROM MovPVenta")),
              (QStringList{"5|120|1|Venta Factura No. 1, Despacho No. 120"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, IdUsuario, Descripcion FROM Movimientos WHERE Tablas = '2'")),
              (QStringList{"1001|1|Despacho a Ana López Despacho No. 120"}));
    // F10 again does nothing; the reset lists what still waits and proposes the next number.
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2'")), 1);
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(lista(f), QStringList());
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("121"));
    blCodigoVendedor = false;
}

// A dispatch type that numbers itself, made without a counter: no zero-number question, and the
// posting stores its first number, 1, which the screen then shows.
TEST_P(PantallaDespacho, DocumentoAutomaticoSinPreguntarPorCero)
{
    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = NULL, NAuto = 1 WHERE IdDocRg = 5"));
    ventaEnEspera(1, 10, hoy, QStringLiteral("240"));
    lineaVenta(1, 1, 100, 200, 24, QStringLiteral("240"));
    // The shop named its dispatch type after the word itself.
    sql(QStringLiteral("UPDATE DocumentosRg SET Documento = 'Despacho' WHERE IdDocRg = 5"));
    sql(QStringLiteral("UPDATE MovPVenta SET Motivo = 'Venta Factura No. 1' WHERE IdMovPV = 10"));
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    elegirFila(f, 0);
    EXPECT_EQ(f.txtDocRg->text(), QString());
    opcion(guion, -1);
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    EXPECT_TRUE(guion.mensajes.isEmpty()) << guion.mensajes.value(0).texto.toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocRg, NDoc, Estado FROM MovPVenta")), (QStringList{"5|1|1"}));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("1"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")), 2);
}

// Aceptar with nothing loaded since the reset is refused, saying what is missing; a sale
// posted by another station meanwhile is refused and the list reloads.
TEST_P(PantallaDespacho, RechazosAlAceptar)
{
    ventaEnEspera(1, 10, hoy);
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto + QLatin1Char('|') + guion.mensajes[0].titulo, QStringLiteral("Seleccione un cliente.|Venta"));
    QTest::keyClick(&f, Qt::Key_F5);

    elegirFila(f, 0);
    sql(QStringLiteral("UPDATE MovPVenta SET Estado = 1 WHERE IdMovPV = 10"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto + QLatin1Char('|') + guion.mensajes[1].titulo, QStringLiteral("La venta ya fue despachada.|Despacho"));
    EXPECT_EQ(lista(f), QStringList());
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2'")), 0);
}

// Two rows chosen: one pick list in units and presentations, the money of the sales themselves,
// and F10 posts both under one number.
TEST_P(PantallaDespacho, VariasVentasConsolidadas)
{
    ventaEnEspera(1, 10, hoy, QStringLiteral("100"));
    ventaEnEspera(2, 11, hoy, QStringLiteral("50"));
    sql(QStringLiteral("UPDATE Ventas SET Descuento = 10 WHERE IdVenta = 1"));
    lineaVenta(1, 1, 100, 0, 20, QStringLiteral("100"));
    lineaVenta(2, 2, 100, 0, 9, QStringLiteral("50"));
    lineaVenta(2, 3, 101, 0, 3, QStringLiteral("0"));
    sql(QStringLiteral("UPDATE Productos SET UBase = 12 WHERE IdProducto = 100"));
    sql(QStringLiteral("UPDATE Derivados SET Cantidad = 1 WHERE IdDerivado = 201"));
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    elegirFila(f, 0);
    elegirFila(f, 1, Qt::ControlModifier);
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Múltiple Consolidado"));
    // 29 base units of UBase 12: 2 units and 5 of the 1-unit presentation, none of the 6.
    EXPECT_EQ(lineas(f), (QStringList{"2|A1|Agua|0.00|0.00", "5|A24|Agua Caja|0.00|0.00", "3|C1|Café|0.00|0.00"}));
    EXPECT_EQ(f.txtSubTotal1->text(), QStringLiteral("160.00"));
    EXPECT_EQ(f.txtDesc->text(), QStringLiteral("10.00"));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("150.00"));
    opcion(guion, -1);
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovPV, NDoc, Estado FROM MovPVenta ORDER BY IdMovPV")), (QStringList{"10|120|1", "20|120|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Descripcion FROM Movimientos WHERE Tablas = '2'")),
              (QStringList{"1002|Despacho a Múltiple Consolidado Envío No. 120"}));
}

static QStringList columna0(const QTableWidget* g)
{
    QStringList r;
    for (int f = 0; f < g->rowCount(); ++f) r << (g->item(f, 0) ? g->item(f, 0)->text() : QString());
    return r;
}

// The layout's name and address take the client wrapped at their width (ten characters); the
// pick list of several takes its caption; the reset leaves them empty.
// F2 on a line's code shows its long description over the grid; elsewhere it does nothing; Esc
// closes the box without the menu, and so does leaving it.
TEST_P(PantallaDespacho, ClienteAjustadoYDescripcionLarga)
{
    ventaEnEspera(1, 10, hoy);
    ventaEnEspera(2, 11, hoy);
    sql(QStringLiteral("UPDATE Clientes SET Nombres = 'Ana María José', Direccion = 'Calle Real 45' WHERE IdCliente = 10"));
    sql(QStringLiteral("UPDATE Productos SET Descripcion = 'Agua pura de manantial' WHERE IdProducto = 100"));
    lineaVenta(1, 1, 100, 0, 2, QStringLiteral("20"));
    ASSERT_NO_FATAL_FAILURE(formatoEnvio());
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    elegirFila(f, 0);
    EXPECT_EQ(columna0(f.mshCliente), (QStringList{"Ana María", "José"}));
    EXPECT_EQ(columna0(f.mshDireccion), (QStringList{"Calle Real", "45"}));

    f.mshVenta->setFocus();
    f.mshVenta->setCurrentCell(0, 2);
    QTest::keyClick(f.mshVenta, Qt::Key_F2);
    EXPECT_FALSE(f.txtDescripcion->isVisible());
    f.mshVenta->setCurrentCell(0, 1);
    QTest::keyClick(f.mshVenta, Qt::Key_F2);
    ASSERT_TRUE(f.txtDescripcion->isVisible());
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Agua pura de manantial"));
    EXPECT_TRUE(f.txtDescripcion->hasFocus());
    QTest::keyClick(f.txtDescripcion, Qt::Key_Escape);
    EXPECT_FALSE(f.txtDescripcion->isVisible());
    EXPECT_TRUE(guion.modales.isEmpty());
    QTest::keyClick(f.mshVenta, Qt::Key_F2);
    ASSERT_TRUE(f.txtDescripcion->isVisible());
    f.dgrEnCola->setFocus();
    EXPECT_FALSE(f.txtDescripcion->isVisible());

    elegirFila(f, 1, Qt::ControlModifier);
    EXPECT_EQ(columna0(f.mshCliente), (QStringList{"Múltiple", "Consolida", "do"}));
    EXPECT_EQ(columna0(f.mshDireccion), QStringList{""});
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(columna0(f.mshCliente), QStringList{""});
    EXPECT_EQ(columna0(f.mshDireccion), QStringList{""});
}

// The serial capture as the posted-dispatch load uses it: what it was told, and the serials
// stored for the movement it was given.
struct CapturaEnvio : existencias::CapturaSeries {
    static inline CapturaSeries* ultima = nullptr;
    bool mostrada = false;
    CapturaEnvio() { ultima = this; }
    ~CapturaEnvio() override { ultima = nullptr; }
    void CargarProductos() override { CargarProd = true; }
    void Mostrar() override { mostrada = true; }
    QVector<existencias::SerieCapturada> Series() const override
    {
        if (IdMovPVBD == 0) return {{100, 200, QStringLiteral("Z1"), QString()}};
        return {{100, 200, QStringLiteral("S1"), QString()}, {100, 200, QStringLiteral("S5"), QStringLiteral("S9")}, {101, 0, QStringLiteral("X"), QString()}};
    }
    void GuardarCambios() override {}
    void Descargar() override {}
};

class PantallaEnvioPosteado : public PantallaDespacho {
protected:
    void SetUp() override
    {
        PantallaDespacho::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarBuscarEnLista([this](quint8 tipo, const QString&, int& id) {
            tipos.append(tipo);
            id = respuestas.isEmpty() ? -1 : respuestas.takeFirst();
            return id > 0 ? QStringLiteral("118") : QString();
        });
        // Sale 1 dispatched two days ago under "Envío" 118 by the administrator; sale 2 waits.
        ventaEnEspera(1, 10, hoy.addDays(-3), QStringLiteral("240"));
        lineaVenta(1, 1, 100, 200, 24, QStringLiteral("240"));
        sql(QStringLiteral("UPDATE Ventas SET Descuento = 15, Valor1 = 'Frágil' WHERE IdVenta = 1"));
        ventaEnEspera(2, 11, hoy);
        SolicitudDespacho s;
        s.ventas = {1};
        s.idDocRg = 5;
        s.nDoc = 118;
        s.fecha = hoy.addDays(-2);
        s.documento = QStringLiteral("Envío");
        s.cliente = QStringLiteral("Ana López");
        GuardarDespacho(s);
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista(nullptr);
        existencias::RegistrarCapturaSeries(nullptr);
        blNumerosDeSerie = blDescripcionPS = blNotasObservaciones = false;
        stEtiquetaNSerie.clear();
        PantallaDespacho::TearDown();
    }
    QList<int> tipos;
    QList<int> respuestas;
};

// F8: a list left without a choice, or a row no longer a posted dispatch, changes nothing but
// the number proposed; a posted one shows with its own date, number, notes, discount and
// dispatcher, read-only, until the reset.
TEST_P(PantallaEnvioPosteado, F8MuestraUnDespachoPosteado)
{
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    ASSERT_EQ(lista(f), (QStringList{"2|Beto Pérez"}));
    f.txtDocRg->setText(QStringLiteral("555"));
    respuestas = {-1, 20};
    QTest::keyClick(f.dgrEnCola, Qt::Key_F8);
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("120"));
    f.txtDocRg->setText(QStringLiteral("555"));
    QTest::keyClick(f.dgrEnCola, Qt::Key_F8);
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("120"));
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    EXPECT_EQ(lista(f), (QStringList{"2|Beto Pérez"}));

    respuestas = {10};
    QTest::keyClick(f.dgrEnCola, Qt::Key_F8);
    EXPECT_EQ(tipos, (QList<int>{26, 26, 26}));
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(f.dcbDocRg->currentText(), QStringLiteral("Envío"));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("118"));
    EXPECT_EQ(f.dtpFecha->date(), hoy.addDays(-2));
    EXPECT_EQ(f.txtNotasG->text(), QStringLiteral("Frágil"));
    EXPECT_TRUE(f.txtNotasG->isVisible());
    EXPECT_EQ(f.txtUsuario->text(), QStringLiteral("Administrador"));
    EXPECT_EQ(lineas(f), (QStringList{"24|A6|Agua Six|10.00|240.00"}));
    EXPECT_EQ(f.txtDesc->text(), QStringLiteral("15.00"));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("225.00"));
    EXPECT_FALSE(f.btnAceptar->isEnabled());
    EXPECT_FALSE(f.dgrEnCola->isEnabled());
    EXPECT_EQ(f.dgrEnCola->rowCount(), 0);
    EXPECT_FALSE(f.dcbDocRg->isEnabled());
    for (QDateEdit* d : {f.dtpFecha, f.dtpFecha1, f.dtpFecha2}) EXPECT_TRUE(d->isReadOnly());
    EXPECT_TRUE(f.txtDocRg->isReadOnly());

    // F10 posts nothing; the reset makes it a new dispatch again.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2'")), 1);
    EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = 20")), "3");
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    EXPECT_TRUE(f.dgrEnCola->isEnabled());
    EXPECT_TRUE(f.dcbDocRg->isEnabled());
    EXPECT_FALSE(f.txtDocRg->isReadOnly());
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("120"));
    EXPECT_EQ(lista(f), (QStringList{"2|Beto Pérez"}));
}

// With serial numbers the button loads the serials stored for that movement without showing
// the dialog; with the type's layout the long description, the serial text and the line notes
// are then wrapped at the detail list's printed width (Courier New 10 in 80: ten characters)
// into rows of their own under their line.
TEST_P(PantallaEnvioPosteado, CargarConSeriesYAjusteAlFormato)
{
    blNumerosDeSerie = true;
    blDescripcionPS = true;
    blNotasObservaciones = true;
    stEtiquetaNSerie = QStringLiteral("S/N");
    existencias::RegistrarCapturaSeries([](QWidget*) { return std::make_unique<CapturaEnvio>(); });
    sql(QStringLiteral("UPDATE Productos SET Descripcion = 'UNO DOS TRES CUATRO' WHERE IdProducto = 100"));
    sql(QStringLiteral("UPDATE DetalleVenta SET Valor1 = 'Frio' WHERE IdDetalleV = 1"));
    ASSERT_NO_FATAL_FAILURE(formatoEnvio());
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    ASSERT_TRUE(f.btnCargar->isVisible());
    respuestas = {10};
    QTest::mouseClick(f.btnCargar, Qt::LeftButton);
    auto* c = static_cast<CapturaEnvio*>(CapturaEnvio::ultima);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->NombreControl, QStringLiteral("mshVenta"));
    EXPECT_EQ(c->Formulario, &f);
    EXPECT_EQ(c->colIdProducto, 5);
    EXPECT_EQ(c->colIdDerivado, 6);
    EXPECT_EQ(c->colIdTipo, 7);
    EXPECT_EQ(c->Estado, -10);
    EXPECT_EQ(c->IdMovPVBD, 10);
    EXPECT_EQ(c->IdPVenta, 1);
    EXPECT_FALSE(c->mostrada);
    ASSERT_GE(f.mshVenta->rowCount(), 1);
    EXPECT_EQ(f.mshVenta->item(0, 12)->text(), QStringLiteral("S/N S1  S/N Del  S5  Al  S9  "));
    EXPECT_EQ(lineas(f), (QStringList{"24|A6|Agua Six|10.00|240.00", "||UNO DOS||", "||TRES CUAT||", "||RO||", "||S/N S1  S/||",
                                       "||N Del  S5||", "||Al  S9||", "||Frio||"}));
    // The added rows carry no money: the totals stay those of the line.
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("225.00"));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// At Aceptar the captured serials and the layout's rows are added once: an Aceptar refused
// because another station took the sale, then accepted, leaves one serial row.
TEST_P(PantallaEnvioPosteado, AceptarAjustaUnaVez)
{
    blNumerosDeSerie = true;
    blDescripcionPS = true;
    stEtiquetaNSerie = QStringLiteral("S/N");
    existencias::RegistrarCapturaSeries([](QWidget*) { return std::make_unique<CapturaEnvio>(); });
    sql(QStringLiteral("UPDATE Productos SET Descripcion = 'UNO DOS' WHERE IdProducto = 100"));
    lineaVenta(2, 2, 100, 200, 12, QStringLiteral("120"));
    ASSERT_NO_FATAL_FAILURE(formatoEnvio());
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    elegirFila(f, 0);
    sql(QStringLiteral("UPDATE MovPVenta SET Estado = 1 WHERE IdMovPV = 20"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("La venta ya fue despachada."));
    sql(QStringLiteral("UPDATE MovPVenta SET Estado = 3 WHERE IdMovPV = 20"));
    opcion(guion, -1);
    QTest::keyClick(f.dgrEnCola, Qt::Key_F10);
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc FROM MovPVenta WHERE IdMovPV = 20")), "120");
    EXPECT_EQ(lineas(f), (QStringList{"12|A6|Agua Six|10.00|120.00", "||UNO DOS||", "||S/N Z1||"}));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("120.00"));
}

// Printing a consolidated dispatch on its layout lists one client row per sale, in the order
// the rows were chosen, with the sale's amount, document and both numbers.
TEST_P(PantallaDespacho, ClientesDelConsolidadoAlImprimir)
{
    ventaEnEspera(1, 10, hoy, QStringLiteral("1234.5"));
    ventaEnEspera(2, 11, hoy, QStringLiteral("50"));
    ventaEnEspera(3, 12, hoy, QStringLiteral("7"));
    sql(QStringLiteral("UPDATE MovPVenta SET NDoc = IdMovPV + 1"));
    sql(QStringLiteral("UPDATE Clientes SET Direccion = 'Calle ' || Nombres, Tel = '555' WHERE IdCliente IN (10, 11, 12)"));
    ASSERT_NO_FATAL_FAILURE(formatoEnvio());
    QStringList impreso;
    RegistrarImprimirPlantilla([&](int, QWidget* p, QString&, int, int, QString&, const QString&, QString&) {
        auto* g = p->findChild<QTableWidget*>(QStringLiteral("mshClientes"));
        for (int f = 0; g && f < g->rowCount(); ++f) {
            QStringList c;
            for (int col = 0; col < 7; ++col) c << (g->item(f, col) ? g->item(f, col)->text() : QString());
            impreso << c.join(QLatin1Char('|'));
        }
        return 0;
    });
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    elegirFila(f, 2);
    elegirFila(f, 0, Qt::ControlModifier);
    elegirFila(f, 1, Qt::ControlModifier);
    ASSERT_EQ(f.txtCliente->text(), QStringLiteral("Múltiple Consolidado"));
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    RegistrarImprimirPlantilla(nullptr);
    const QString doc = texto(QStringLiteral("SELECT Documento FROM DocumentosRg WHERE IdDocRg = 2"));
    EXPECT_EQ(impreso, (QStringList{"Carla Ruiz|Calle Carla|555|Q 7.00|" + doc + "|3|31",
                                    "Ana López|Calle Ana|555|Q 1,234.50|" + doc + "|1|11",
                                    "Beto Pérez|Calle Beto|555|Q 50.00|" + doc + "|2|21"}));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// A posted dispatch shown with F8 prints from the action menu on its type's layout, to PDF.
TEST_P(PantallaEnvioPosteado, ImprimirAPdf)
{
    InstalarRenderizadorPlantilla();
    ASSERT_NO_FATAL_FAILURE(formatoEnvio());
    const QString pdf = dir.filePath(QStringLiteral("envio.pdf"));
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Despacho\\Envío"));
    prueba::DialogosGuion guion;
    frmDespacho f;
    f.show();
    respuestas = {10};
    QTest::keyClick(f.dgrEnCola, Qt::Key_F8);
    EXPECT_TRUE(f.chkQuib->isChecked());
    QStringList opciones;
    opcion(guion, 1, &opciones);
    QTest::keyClick(&f, Qt::Key_Escape);
    RegistrarImprimirPlantilla({});
    EXPECT_EQ(opciones, (QStringList{"&Continuar", "&Imprimir", "&Salir"}));
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.read(5).startsWith("%PDF"));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

/// The counter of room 1: coffee at 7.50 with 50 in stock, its cash box and the seller and
/// dispatcher Vero (code 777).
void mostradorConDespachador()
{
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado) "
                               "VALUES (4, 1, 101, 0, 1, 'Normal', 7.5, 1, -1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 101, 1, 50)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja 1', 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado, IdUsuario, Codigo) VALUES "
                               "(7, 'Vero', 'Vega', 0, 1, 1, 1, '777')"));
}

frmVentas* ventanaDeVentas()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmVentas*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// The dispatcher's code typed into the code dialog, Enter on the code and on the name.
std::function<int(QDialog&)> teclearCodigo(const QString& codigo)
{
    return [codigo](QDialog& d) {
        auto& c = static_cast<frmCodigoV&>(d);
        QTest::keyClicks(c.txtCodigo, codigo);
        QTest::keyClick(c.txtCodigo, Qt::Key_Return);
        QTest::keyClick(c.txtVendedor, Qt::Key_Return);
        return c.result();
    };
}

// From the counter to the dispatch's document, through the real screens: a sale saved on the
// sales screen with its dispatch left pending, its "ADESP" over the station's port reaching the
// open dispatch screen, the sale chosen, F10 with the dispatcher's code, "&Imprimir" to a PDF.
TEST_P(PantallaDespacho, DeLaVentaAlPdfDelDespacho)
{
    prueba::AjustarAvisosLocales();
    blCodigoVendedor = true;
    RegistrarPantallasVentas();
    InstalarRenderizadorPlantilla();
    ASSERT_NO_FATAL_FAILURE(formatoEnvio());
    const QString pdf = dir.filePath(QStringLiteral("despacho.pdf"));
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Despacho\\Envío"));
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
    GuardarRegistro(QStringLiteral("Despacho"), QStringLiteral("0"), 3, QStringLiteral("Ventas"));
    stDocPredVenta = QStringLiteral("Factura");
    mostradorConDespachador();
    prueba::DialogosGuion guion;

    prueba::ElegirDelMenu("mnuOperacion", "sbmDspa");
    frmDespacho* d = abierta();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dgrEnCola->rowCount(), 0);

    // The counter: the client by tax number, a coffee by its code, F10, cash; "Despacho
    // inmediato" stays unticked, so the goods wait for the dispatcher.
    prueba::ElegirDelMenu("mnuOperacion", "sbmVnta");
    frmVentas* v = ventanaDeVentas();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->chkDespacho->isVisible());
    EXPECT_FALSE(v->chkDespacho->isChecked());
    // A key in the tax-number field opens the client list; Ana is chosen there.
    respuesta(10, QStringLiteral("123"));
    auto* nit = v->findChild<QLineEdit*>(QStringLiteral("txtNit"));
    nit->setFocus();
    QTest::keyClick(nit, Qt::Key_1);
    EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->text(), QStringLiteral("Ana López"));
    auto* producto = v->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
    producto->setFocus();
    QTest::keyClicks(producto, QStringLiteral("C1"));
    QTest::keyClick(producto, Qt::Key_Return);
    guion.alAbrir(teclearCodigo(QStringLiteral("777")));
    guion.alAbrir([](QDialog& dlg) {
        auto& p = dynamic_cast<frmPagoVentaEfectivo&>(dlg);
        p.txtEfectivo->clear();
        QTest::keyClicks(p.txtEfectivo, QStringLiteral("10"));
        QTest::keyClick(p.txtEfectivo, Qt::Key_Return);
        return p.result();
    });
    opcion(guion, -1); // the sales screen's menu after the sale
    QTest::keyClick(producto, Qt::Key_F10);
    QStringList textos;
    for (const auto& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, QStringList());
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVenta, IdCliente, Monto FROM Ventas")), (QStringList{"1|10|7.5"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM MovPVenta")), (QStringList{"3"}));

    // The notice went out after the commit and the dispatch screen lists the sale.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->dgrEnCola->rowCount() == 1; }, 5000));
    EXPECT_EQ(lista(*d), (QStringList{"1|Ana López"}));
    elegirFila(*d, 0);
    EXPECT_EQ(d->txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(lineas(*d), (QStringList{"1|C1|Café|7.50|7.50"}));

    guion.alAbrir(teclearCodigo(QStringLiteral("777")));
    QStringList opciones;
    opcion(guion, 1, &opciones);
    QTest::keyClick(d->dgrEnCola, Qt::Key_F10);
    RegistrarImprimirPlantilla({});
    EXPECT_EQ(opciones, (QStringList{"&Continuar", "&Imprimir", "&Salir"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocRg, NDoc, Estado FROM MovPVenta")), (QStringList{"5|120|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdUsuario, Descripcion FROM Movimientos WHERE Tablas = '2'")),
              (QStringList{"1|Despacho a Ana López Envío No. 120"}));
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.read(5).startsWith("%PDF"));
    textos.clear();
    for (const auto& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, QStringList());
    v->close();
    GuardarRegistro(QStringLiteral("Printer"), QString(), 3, QStringLiteral("Despacho\\Envío"));
}

// A sale reopened on the sales screen while its goods wait; the dispatch screen sends them; the
// reopened sale, saved in place of the sent one, is refused: its goods would wait to go out
// again. The shipment stays as sent and the stock as the first sale left it.
TEST_P(PantallaDespacho, VentaReabiertaTrasSuDespacho)
{
    prueba::AjustarAvisosLocales();
    blCodigoVendedor = true;
    RegistrarPantallasVentas();
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
    GuardarRegistro(QStringLiteral("Despacho"), QStringLiteral("0"), 3, QStringLiteral("Ventas"));
    stDocPredVenta = QStringLiteral("Nota");
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (8, 1, 'Nota', 8, 1)"));
    mostradorConDespachador();
    prueba::DialogosGuion guion;
    const auto pagar = [](QDialog& dlg) {
        auto& p = dynamic_cast<frmPagoVentaEfectivo&>(dlg);
        p.txtEfectivo->clear();
        QTest::keyClicks(p.txtEfectivo, QStringLiteral("10"));
        QTest::keyClick(p.txtEfectivo, Qt::Key_Return);
        return p.result();
    };

    prueba::ElegirDelMenu("mnuOperacion", "sbmDspa");
    frmDespacho* d = abierta();
    ASSERT_NE(d, nullptr);
    prueba::ElegirDelMenu("mnuOperacion", "sbmVnta");
    frmVentas* v = ventanaDeVentas();
    ASSERT_NE(v, nullptr);
    respuesta(10, QStringLiteral("123"));
    auto* nit = v->findChild<QLineEdit*>(QStringLiteral("txtNit"));
    nit->setFocus();
    QTest::keyClick(nit, Qt::Key_1);
    auto* producto = v->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
    producto->setFocus();
    QTest::keyClicks(producto, QStringLiteral("C1"));
    QTest::keyClick(producto, Qt::Key_Return);
    guion.siempre(QStringLiteral("frmCodigoV"), teclearCodigo(QStringLiteral("777")));
    guion.siempre(QStringLiteral("frmPagoVentaEfectivo"), pagar);
    opcion(guion, 0); // "&Nueva Venta"
    QTest::keyClick(producto, Qt::Key_F10);
    ASSERT_EQ(filas(QStringLiteral("SELECT Estado FROM MovPVenta")), (QStringList{"3"}));
    const QString numero = texto(QStringLiteral("SELECT NDoc FROM Ventas"));

    // Reopened by its number.
    v->dcbDocRg->setCurrentIndex(v->dcbDocRg->findData(8));
    v->dcbDocRg_Click(1);
    guion.responder(Respuesta::Si); // "¿Desea cargarlo?"
    v->txtDocRg->setValue(numero.toInt());
    QTest::keyClick(v->txtDocRg, Qt::Key_Return);
    ASSERT_TRUE(v->blDocumentoCargado);

    // Sent meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->dgrEnCola->rowCount() == 1; }, 5000));
    elegirFila(*d, 0);
    opcion(guion, 0);
    QTest::keyClick(d->dgrEnCola, Qt::Key_F10);
    ASSERT_EQ(filas(QStringLiteral("SELECT Estado FROM MovPVenta")), (QStringList{"1"}));

    QStringList textos;
    for (const auto& m : guion.mensajes) textos << m.texto;
    guion.mensajes.clear();
    guion.responder(Respuesta::Aceptar);
    v->activateWindow();
    QTest::keyClick(v, Qt::Key_F10);
    textos.clear();
    for (const auto& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, QStringList{QStringLiteral("Nota No. %1 ya no existe o cambió en otra estación.").arg(numero)});
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM MovPVenta")), (QStringList{"1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVenta, Estado FROM Ventas")), (QStringList{"1|6"}));
    EXPECT_EQ(texto(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 101")), QStringLiteral("49"));
    guion.responder(Respuesta::Si); // "¿Desea cancelar la Venta en curso?"
    v->close();
}

ZELBO_INSTANCIAR_BD(PantallaDespacho);
ZELBO_INSTANCIAR_BD(PantallaEnvioPosteado);

} // namespace
