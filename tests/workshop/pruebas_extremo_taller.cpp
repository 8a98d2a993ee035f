// From the menu "Taller" to the sale: a new order with a client, a service, a part, a data row
// with a list value and a marked point, stored, printed, loaded again, concluded, and offered
// to the sale.

#include "TallerPrueba.h"
#include "accounts/frmAnulacionTrans.h"
#include "accounts/PantallasCuentas.h"
#include "core/Registro.h"
#include "sales/PantallasVentas.h"
#include "sales/ServiciosTerminal.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "sales/frmVentas.h"
#include "search/PreferenciasLista.h"
#include "search/TiposLista.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/MenuPrueba.h"
#include "ui/AvisosEstacion.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/GridLineas.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RenderizadorPlantilla.h"
#include "workshop/frmDetalleOS.h"

#include <QApplication>
#include <QDateEdit>
#include <QComboBox>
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

frmVentas* ventanaDeVentas()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmVentas*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// The sales screen and the workshop's screen load one open order: whichever saves second was
// loaded before the other's change and is refused, and nothing of it is kept.
TEST_P(ExtremoTaller, OrdenYSuVentaEnDosPantallas)
{
    prueba::DialogosGuion guion;
    RegistrarPantallasVentas();
    stDocPredVenta = QStringLiteral("Factura");
    sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, "
                       "Estado, TipoPago) VALUES (20, 2, 301, 0, 1, 'Normal', 5, 1, 0, -1, 1, 0)"));
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (5, 100, 1, 60)"));
    sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 5, 'Caja Taller', 0, 1)"));
    const QString cambio = QStringLiteral("La orden cambió en otra estación: cárguela de nuevo.");
    const auto activa = [](QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    };
    const auto cargarVenta = [&](int id) {
        prueba::ElegirDelMenu("mnuOperacion", "sbmVnta");
        frmVentas* v = ventanaDeVentas();
        if (!v) return v;
        v->dcbDocRg->setCurrentIndex(v->dcbDocRg->findData(10));
        v->dcbDocRg_Click(1);
        respuesta(id, QStringLiteral("100"));
        QTest::mouseClick(v->btnCotizacion, Qt::LeftButton);
        return v;
    };
    const auto cobrar = [&](frmVentas* v, bool guardada) {
        EXPECT_TRUE(activa(v));
        guion.alAbrir([](QDialog& d) {
            auto& p = dynamic_cast<frmPagoVentaEfectivo&>(d);
            p.txtEfectivo->setText(QStringLiteral("200"));
            p.btnAceptar->click();
            return d.result();
        });
        if (guardada) opcion(guion, -1); // the sales screen's menu after the sale
        QTest::keyClick(v, Qt::Key_F10);
    };
    const auto cargarOrden = [&](int id) {
        prueba::ElegirDelMenu("mnuOperacion", "sbmTllr");
        frmOrdenServicio* f = pantalla();
        if (!f) return f;
        respuesta(id, QStringLiteral("Ana López"));
        QTest::keyClick(f, Qt::Key_F8);
        EXPECT_TRUE(f->pblOrdenCargada);
        return f;
    };
    const auto existencia = [] { return texto(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 5 AND IdProducto = 100")); };

    // The sale loaded first (a service and 2 × "Agua Six"); the workshop lowers the part to 1
    // and saves; the sale is refused and bills nothing.
    OrdenServicio o = orden();
    int id = NuevaOrden(o);
    frmVentas* v = cargarVenta(id);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->venta().totales.total.aTexto(), QStringLiteral("125.00"));
    frmOrdenServicio* f = cargarOrden(id);
    ASSERT_NE(f, nullptr);
    f->btnDetalle->click();
    ASSERT_TRUE(activa(f));
    prueba::TeclearCelda(f->mshProductos, 0, 0, QStringLiteral("1"));
    opcion(guion, 0);
    QTest::keyClick(f, Qt::Key_Escape);
    ASSERT_EQ(lineas(id).last(), QStringLiteral("100|1|0||1|200"));
    guion.responder(1);
    cobrar(v, false);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, cambio);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COALESCE(IdVenta, 0) FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {id}), 0);
    EXPECT_EQ(existencia(), QStringLiteral("60"));
    guion.responder(Respuesta::Si); // "¿Desea cancelar la Venta en curso?"
    v->close();
    f->close();

    // The workshop loaded first (an order of services only); the sale bills it; the workshop's
    // save is refused and the billed lines stay.
    o = orden();
    o.repuestos.clear();
    id = NuevaOrden(o);
    f = cargarOrden(id);
    ASSERT_NE(f, nullptr);
    v = cargarVenta(id);
    ASSERT_NE(v, nullptr);
    cobrar(v, true);
    const int venta = entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {id});
    ASSERT_NE(venta, 0);
    ASSERT_TRUE(activa(f));
    f->txtProblema->setText(QStringLiteral("Otra nota"));
    guion.responder(1);
    opcion(guion, 0);
    QTest::keyClick(f, Qt::Key_Escape);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, cambio);
    EXPECT_NE(texto(QStringLiteral("SELECT Problema FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {id}), QStringLiteral("Otra nota"));
    v->close();
}

/// The cash desk's document holds the caption and one line: a sale of two lines goes in two parts.
struct TerminalDosFilas : ventas::ServiciosTerminal {
    int FilasDocumento(bool) override { return 2; }
};
struct AvisosMudos : ServicioAvisosEstacion {
    AvisosMudos() { InstalarAvisosEstacion(this); }
    ~AvisosMudos() override { InstalarAvisosEstacion(nullptr); }
    void enviar(const QString&) override {}
};

/// "Anulación de Transacciones" opened from the menu, "Ventas en Espera" chosen with the keys.
frmAnulacionTrans* ventasEnEspera()
{
    prueba::ElegirDelMenu("mnuAdministracion", "sbmAnTr");
    frmAnulacionTrans* t = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmAnulacionTrans*>(w); a && a->isVisible()) t = a;
    if (!t) return nullptr;
    t->cmbMovimientos->setFocus();
    for (int i = 0; i < t->cmbMovimientos->count() && t->cmbMovimientos->currentText() != QLatin1String("Ventas en Espera"); ++i)
        QTest::keyClick(t->cmbMovimientos, Qt::Key_Down);
    EXPECT_EQ(t->cmbMovimientos->currentText(), QStringLiteral("Ventas en Espera"));
    QTest::keyClick(t->cmbMovimientos, Qt::Key_Return);
    return t;
}

/// The list read again with F10 and its first row annulled with Ctrl+D, as the user answers.
void anularPrimeraFila(frmAnulacionTrans* t, prueba::DialogosGuion& guion)
{
    QTest::keyClick(t->dtpFecha1, Qt::Key_F10);
    ASSERT_GT(t->filas(), 0);
    t->dgrMov->setFocus();
    QTest::keyClick(t->dgrMov, Qt::Key_Home, Qt::ControlModifier);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Transacción anulada: Ventas en Espera."));
}

// A cash desk's sale of an order's two services, stored in two parts, each part annulled from
// "Anulación de Transacciones", "Ventas en Espera", as the user does it: the first leaves the
// order billed by the second, which the sale's list of orders does not offer; the second
// releases it, and the list offers it again.
TEST_P(ExtremoTaller, OrdenDeUnaVentaDivididaAnuladaPorPartes)
{
    prueba::DialogosGuion guion;
    AvisosMudos avisos;
    TerminalDosFilas terminal;
    RegistrarPantallasVentas();
    RegistrarPantallasCuentas();
    stDocPredVenta = QStringLiteral("Factura");
    blCajaVentas = true;
    sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, "
                       "Estado, TipoPago) VALUES (20, 2, 301, 0, 1, 'Normal', 5, 1, 0, -1, 1, 0), (21, 2, 302, 0, 1, 'Normal', 7, 1, 0, -1, 1, 0)"));
    OrdenServicio o = orden();
    o.repuestos.clear();
    o.servicios.push_back({302, 1, 0, QString()});
    const int id = NuevaOrden(o);
    GuardarOrden(id, o, {}, true);
    const lista::DefinicionLista ordenes = lista::DefinirLista(42, QStringLiteral("DesdeVenta"), QString(), lista::PreferenciasLista{}, QString());
    const auto ofrecida = [&] {
        for (const QString& f : filas(ordenes.sql, {QDate(2000, 1, 1)}))
            if (f.startsWith(QString::number(id) + QLatin1Char('|'))) return true;
        return false;
    };
    ASSERT_TRUE(ofrecida());

    prueba::ElegirDelMenu("mnuOperacion", "sbmVnta");
    frmVentas* v = ventanaDeVentas();
    ASSERT_NE(v, nullptr);
    v->instalarTerminal(&terminal);
    v->dcbDocRg->setCurrentIndex(v->dcbDocRg->findData(10));
    v->dcbDocRg_Click(1);
    respuesta(id, QStringLiteral("100"));
    guion.responder(1);
    QTest::keyClick(v, Qt::Key_F8);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden Taller concluida."));
    opcion(guion, -1); // the sales screen's menu after the sale
    QTest::keyClick(v, Qt::Key_F10);
    const QStringList partes = filas(QStringLiteral("SELECT IdMov FROM Ventas WHERE Estado <> 0 ORDER BY IdMov"));
    ASSERT_EQ(partes.size(), 2);
    const auto facturadaPor = [&] {
        return entero(QStringLiteral("SELECT COALESCE(v.IdMov, 0) FROM OrdenesServicio o LEFT JOIN Ventas v ON v.IdVenta = o.IdVenta "
                                     "WHERE o.IdOrdenServicio = ?"),
                      {id});
    };
    EXPECT_EQ(facturadaPor(), partes[0].toInt());
    v->close();

    frmAnulacionTrans* t = ventasEnEspera();
    ASSERT_NE(t, nullptr);
    anularPrimeraFila(t, guion);
    ASSERT_EQ(filas(QStringLiteral("SELECT IdMov FROM Ventas WHERE Estado <> 0")), QStringList{partes[1]});
    EXPECT_EQ(facturadaPor(), partes[1].toInt());
    EXPECT_FALSE(ofrecida());
    anularPrimeraFila(t, guion);
    EXPECT_EQ(facturadaPor(), 0);
    EXPECT_TRUE(ofrecida());
    t->close();
    blCajaVentas = false;
}

// A cash desk's sale to Ana of an Agua at 30 and a Café at 70, at 0.1 points a quetzal, typed in
// the sales window by code and stored in two parts by F10: each part earns the points of its
// own amount, 3 and 7, and its annulment from "Ventas en Espera" takes back its own.
TEST_P(ExtremoTaller, PuntosDeUnaVentaDivididaAnuladaPorPartes)
{
    prueba::DialogosGuion guion;
    AvisosMudos avisos;
    TerminalDosFilas terminal;
    RegistrarPantallasVentas();
    RegistrarPantallasCuentas();
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
    stDocPredVenta = QStringLiteral("Factura");
    stPuntosCP = QStringLiteral("0.1,6");
    blCajaVentas = true;
    sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado) "
                       "VALUES (20, 1, 100, 0, 1, 'Normal', 30, 1, -1, 1), (21, 1, 101, 0, 1, 'Normal', 70, 1, -1, 1)"));
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 100, 1, 10), (1, 101, 1, 10)"));
    const auto puntos = [] { return filas(QStringLiteral("SELECT IdMov, Debe FROM MovPuntos WHERE IdCliente = 10 ORDER BY IdMov")); };

    prueba::ElegirDelMenu("mnuOperacion", "sbmVnta");
    frmVentas* v = ventanaDeVentas();
    ASSERT_NE(v, nullptr);
    v->instalarTerminal(&terminal);
    respuesta(10, QStringLiteral("123"));
    auto* nit = v->findChild<QLineEdit*>(QStringLiteral("txtNit"));
    nit->setFocus();
    QTest::keyClick(nit, Qt::Key_1);
    ASSERT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->text(), QStringLiteral("Ana López"));
    auto* producto = v->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
    for (const char* codigo : {"A1", "C1"}) {
        producto->setFocus();
        QTest::keyClicks(producto, QString::fromLatin1(codigo));
        QTest::keyClick(producto, Qt::Key_Return);
    }
    EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtPuntos"))->text(), QStringLiteral("10"));
    opcion(guion, -1); // the sales screen's menu after the sale
    QTest::keyClick(producto, Qt::Key_F10);
    EXPECT_TRUE(guion.mensajes.isEmpty());
    const QStringList partes = filas(QStringLiteral("SELECT IdMov FROM Ventas WHERE Estado <> 0 ORDER BY IdMov"));
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(puntos(), (QStringList{partes[0] + QStringLiteral("|3"), partes[1] + QStringLiteral("|7")}));
    v->close();

    frmAnulacionTrans* t = ventasEnEspera();
    ASSERT_NE(t, nullptr);
    anularPrimeraFila(t, guion);
    ASSERT_EQ(filas(QStringLiteral("SELECT IdMov FROM Ventas WHERE Estado <> 0")), QStringList{partes[1]});
    EXPECT_EQ(puntos(), QStringList{partes[1] + QStringLiteral("|7")});
    anularPrimeraFila(t, guion);
    EXPECT_EQ(puntos(), QStringList());
    t->close();
    blCajaVentas = false;
}

ZELBO_INSTANCIAR_BD(ExtremoTaller);

} // namespace
