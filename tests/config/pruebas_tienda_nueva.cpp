// A new shop sets itself up on the database the program creates, through its own screens and
// nothing else: the points of sale, a register, the documents, the preferences, a product, its
// purchase into stock, a counter sale, its charge at the cash desk and the closing of the cash.
// Every row comes from a screen; the test only reads.

#include "accounts/PantallasCuentas.h"
#include "accounts/frmCajas.h"
#include "accounts/frmCorteCaja.h"
#include "catalog/Catalogo.h"
#include "catalog/RegistroSeries.h"
#include "catalog/BufferPrecios.h"
#include "catalog/frmProductos.h"
#include "config/PantallasConfig.h"
#include "config/frmMisc.h"
#include "config/frmPreferencias.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "purchasing/Compra.h"
#include "purchasing/Proveedores.h"
#include "purchasing/frmCompras.h"
#include "route/PantallasRuta.h"
#include "route/frmBodPVenta.h"
#include "sales/PantallasVentas.h"
#include "sales/frmCaja.h"
#include "sales/frmCredito.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "sales/frmVentas.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "shell/ProgramaPrueba.h"
#include "shell/frmPrincipal.h"
#include "stock/PantallasConciliacion.h"
#include "stock/PantallasIngresos.h"
#include "stock/PantallasTraspasos.h"
#include "support/DialogosGuion.h"
#include "support/FilasPrueba.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/RenderizadorPlantilla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

using namespace zelbo;

namespace {

class TiendaNueva : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        PruebaPrograma::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // What start-up registers, as the program does.
        lista::RegistrarBusquedas();
        RegistrarPantallasVentas();
        catalogo::RegistrarPantallasCatalogo();
        RegistrarSeriesLotes();
        compras::RegistrarPantallasCompras();
        RegistrarPantallasTraspasos();
        RegistrarPantallasCuentas();
        stock::RegistrarPantallasIngresos();
        conciliacion::RegistrarPantallasConciliacion();
        ruta::RegistrarPantallasRuta();
        config::RegistrarPantallasConfig();
        InstalarRenderizadorPlantilla();
    }
    void TearDown() override
    {
        prueba::DescargarVentanas();
        RegistrarBuscarEnLista({});
        RegistrarCrearProducto({});
        RegistrarCrearProveedor({});
        inCaja = 0;
        lnDocVenta = 0;
        PruebaPrograma::TearDown();
    }

    static QStringList filas(const QString& sql, const QVariantList& v = {}) { return prueba::FilasTexto(sql, v); }
    static QString uno(const QString& sql, const QVariantList& v = {}) { return filas(sql, v).value(0); }

    QStringList textos() const
    {
        QStringList t;
        for (const prueba::MensajeMostrado& m : guion.mensajes) t << m.texto;
        return t;
    }
    /// The search list answered with Enter on what the user typed, as he does.
    void listaConEnter()
    {
        guion.alAbrir([](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            QTest::keyClick(l.lista(), Qt::Key_Return);
            return d.result();
        });
    }

    prueba::DialogosGuion guion;
};

template <typename T>
T* ventana()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<T*>(w); v && v->isVisible()) return v;
    return nullptr;
}

void escribir(QLineEdit* e, const QString& t, bool enter = true)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
    if (enter) QTest::keyClick(e, Qt::Key_Return);
}

/// Picks an entry of a closed drop-down with the arrow keys.
void elegir(QComboBox* c, const QString& texto)
{
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < c->count() && c->currentText() != texto; ++i) QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(c->currentText(), texto);
}

/// The grid commits and closes an editor in a queued call, and deletes it later.
void asentar()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST_P(TiendaNueva, DeLaBaseVaciaAlCorteDeCaja)
{
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    const int sinFilas = guion.mensajes.size();

    // --- A sales room and a warehouse. ---------------------------------------------------------
    guion.alAbrir([this](QDialog& d) {
        auto& b = dynamic_cast<ruta::frmBodPVenta&>(d);
        d.show();
        for (auto [tipo, nombre] : {std::pair{"Sala de Venta", "Sala Central"}, std::pair{"Bodega", "Bodega Norte"}}) {
            elegir(b.cmbBodegas, QString::fromUtf8(tipo));
            QTest::keyClick(b.cmbBodegas, Qt::Key_Return);
            listaConEnter();
            guion.responder(Respuesta::Si);
            escribir(b.txtNombre, QString::fromUtf8(nombre));
            QTest::keyClick(b.txtNombre, Qt::Key_F10);
        }
        b.btnExit->click();
        return d.result();
    });
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "sbmBdSv");
    EXPECT_EQ(textos().mid(sinFilas), (QStringList{QStringLiteral("No existe la Sala de Venta\rSala Central\r¿Desea crearla?"),
                                                   QStringLiteral("No existe la Bodega\rBodega Norte\r¿Desea crearla?")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT PVenta, TipoPv, Estado FROM PVentas ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("Sala Central|2|1"), QStringLiteral("Bodega Norte|1|1")}));
    const QString sala = uno(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE PVenta = 'Sala Central'"));

    // --- The register of the sales room. -------------------------------------------------------
    guion.alAbrir([this](QDialog& d) {
        auto& c = dynamic_cast<frmCajas&>(d);
        d.show();
        elegir(c.dcbPVenta, QStringLiteral("Sala Central"));
        listaConEnter();
        guion.responder(Respuesta::Si);
        escribir(c.txtCaja, QStringLiteral("Caja 1"));
        QTest::keyClick(c.txtCaja, Qt::Key_F10);
        c.btnExit->click();
        return d.result();
    });
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "sbmCjas");
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No existe la Caja\rCaja 1\r¿Desea crearla?"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Caja, IdPVenta, Balance FROM Cajas")), QStringList{QStringLiteral("Caja 1|") + sala + QStringLiteral("|0")});

    // --- The documents: a purchase document and a cash receipt (a new database numbers its own
    // "Factura", the invoice of the cash desk). ----------------------------------------------------
    guion.alAbrir([this](QDialog& d) {
        auto& m = dynamic_cast<config::frmMisc&>(d);
        d.show();
        while (m.lblTitulo->text() != QStringLiteral("Documentos")) QTest::keyClick(m.txtDescripcion, Qt::Key_Right);
        const struct {
            const char* tipo;
            const char* nombre;
            const char* numero;
        } documentos[] = {{"Compras", "Factura Proveedor", "0"}, {"Caja", "Recibo de Caja", "1"}};
        for (const auto& doc : documentos) {
            elegir(m.cmbMisc, QString::fromUtf8(doc.tipo));
            listaConEnter();
            guion.responder(Respuesta::Si);
            escribir(m.txtDescripcion, QString::fromUtf8(doc.nombre));
            escribir(m.txtDocRg, QString::fromUtf8(doc.numero), false);
            QTest::keyClick(m.txtDocRg, Qt::Key_F10);
        }
        QTest::keyClick(&m, Qt::Key_F4, Qt::AltModifier);
        return d.result();
    });
    prueba::ElegirDelMenu(Principal()->btnCatalogos, "mnuCatalogos", "sbmMisc");
    EXPECT_EQ(filas(QStringLiteral("SELECT Documento, TipoD, NDoc FROM DocumentosRg WHERE IdDocRg > 1 ORDER BY IdDocRg")),
              (QStringList{QStringLiteral("Factura|2|1"), QStringLiteral("Factura Proveedor|1|0"), QStringLiteral("Recibo de Caja|5|1")}));
    const QString factura = uno(QStringLiteral("SELECT IdDocRg FROM DocumentosRg WHERE Documento = 'Factura'"));

    // --- Lots and the cash desk switched on, the invoice as the cash desk's document. ----------
    guion.alAbrir([this](QDialog& d) {
        auto& p = dynamic_cast<config::frmPreferencias&>(d);
        d.show();
        // A page is shown by a click on its label; a box is ticked with the mouse.
        auto marcar = [&d](const char* pagina, const char* texto) {
            QTest::mouseClick(d.findChild<QLabel*>(QString::fromLatin1(pagina)), Qt::LeftButton);
            for (QCheckBox* c : d.findChildren<QCheckBox*>())
                if (c->text() == QString::fromUtf8(texto)) {
                    EXPECT_TRUE(c->isVisible()) << texto;
                    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
                    EXPECT_TRUE(c->isChecked()) << texto;
                }
        };
        marcar("lblPreferencias_1", "Control de Lotes");
        marcar("lblPreferencias_2", "Habilitar Caja Central para cobro");
        EXPECT_TRUE(p.dcbDocRgCaja->isVisible());
        elegir(p.dcbDocRgCaja, QStringLiteral("Factura"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "sbmPfSt");
    EXPECT_EQ(filas(QStringLiteral("SELECT Propiedad, Valor FROM Preferencias WHERE Propiedad IN ('Lotes', 'CajaVentas', 'DocPredCaja') "
                                   "ORDER BY Propiedad")),
              (QStringList{QStringLiteral("CajaVentas|1"), QStringLiteral("DocPredCaja|Factura"), QStringLiteral("Lotes|1")}));
    EXPECT_TRUE(blLotes);
    EXPECT_TRUE(blCajaVentas);
    EXPECT_TRUE(Mnu().Entrada(QStringLiteral("sbmCaja"))->isVisible());
    EXPECT_TRUE(Mnu().Entrada(QStringLiteral("sbmCtLt"))->isVisible());

    // --- A product, with its family, brand and supplier made on the way. -----------------------
    const int antesProducto = guion.mensajes.size();
    prueba::ElegirDelMenu(Principal()->btnCatalogos, "mnuCatalogos", "sbmCtPr");
    auto* p = ventana<catalogo::frmProductos>();
    ASSERT_NE(p, nullptr);
    guion.responder(Respuesta::Si);
    escribir(p->txtCodigo, QStringLiteral("CAF-1"));
    ASSERT_TRUE(p->modoNuevo());
    EXPECT_EQ(p->txtCodigo->text(), QStringLiteral("CAF-1"));
    escribir(p->txtProducto, QStringLiteral("Cafe molido"));
    for (QLineEdit* e : {p->txtFamilia, p->txtMarca}) {
        listaConEnter();
        guion.responder(Respuesta::Si);
        escribir(e, e == p->txtFamilia ? QStringLiteral("Abarrotes") : QStringLiteral("Granja Sur"));
    }
    listaConEnter();
    guion.alAbrir([](QDialog& d) {
        auto& v = dynamic_cast<compras::frmProveedores&>(d);
        EXPECT_EQ(v.txtProveedor->text(), QStringLiteral("Distribuidora Sur"));
        QTest::keyClicks(v.txtTelefono, QStringLiteral("2233-4455"));
        QTest::keyClick(&v, Qt::Key_F10);
        return v.result();
    });
    escribir(p->txtProveedor, QStringLiteral("Distribuidora Sur"));
    escribir(p->txtCosto, QStringLiteral("10"));
    p->dgrPrecios->setFocus();
    {
        QTableView* g = p->dgrPrecios;
        const QModelIndex i = g->model()->index(0, catalogo::Col::Precio);
        g->setCurrentIndex(i);
        g->edit(i);
        auto* e = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("15"));
        QTest::keyClick(e, Qt::Key_Return);
        asentar();
    }
    QTest::keyClick(p, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesProducto),
              (QStringList{QStringLiteral("No existe el código CAF-1\r¿Desea crearlo?"), QStringLiteral("No existe el Registro\rAbarrotes\r¿Desea crearlo?"),
                           QStringLiteral("No existe el Registro\rGranja Sur\r¿Desea crearlo?")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT p.Codigo, p.Producto, f.Familia, m.Marca, v.Proveedor, v.Tel, p.Costo, p.Estado FROM Productos p "
                                   "JOIN Familias f ON f.IdFamilia = p.IdFamilia JOIN Marcas m ON m.IdMarca = p.IdMarca "
                                   "JOIN Proveedores v ON v.IdProveedor = p.IdProveedor")),
              QStringList{QStringLiteral("CAF-1|Cafe molido|Abarrotes|Granja Sur|Distribuidora Sur|2233-4455|10|1")});
    const QString producto = uno(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = 'CAF-1'"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Precio, Pred FROM Precios WHERE IdProSer = ?"), {producto}), QStringList{QStringLiteral("15|-1")});

    // --- Twelve bought on credit into lot L-01 of the sales room. ------------------------------
    const int antesCompra = guion.mensajes.size();
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmCmpr");
    auto* c = ventana<compras::frmCompras>();
    ASSERT_NE(c, nullptr);
    if (!c->chkIngreso->isChecked()) QTest::mouseClick(c->chkIngreso, Qt::LeftButton);
    elegir(c->dcbIngreso, QStringLiteral("Sala Central"));
    elegir(c->dcbDocRg, QStringLiteral("Factura Proveedor"));
    listaConEnter();
    escribir(c->txtProveedor, QStringLiteral("Distribuidora Sur"));
    EXPECT_GT(c->llnIdProveedor, 0);
    escribir(c->txtDocRg, QStringLiteral("1001"), false);
    if (c->lblProd->text() != QStringLiteral("Código")) c->btnProd->click();
    escribir(c->txtProducto, QStringLiteral("CAF-1"));
    auto celda = [c](int col, const QString& texto) {
        c->mshCompra->setCurrentIndex(c->mshCompra->modelo()->index(0, col));
        c->mshCompra->setFocus();
        QTest::keyClick(c->mshCompra, texto.at(0).toLatin1());
        auto* e = qobject_cast<QLineEdit*>(c->mshCompra->editorAbierto());
        ASSERT_NE(e, nullptr) << col;
        QTest::keyClicks(e, texto.mid(1));
        QTest::keyClick(e, Qt::Key_Return);
        asentar();
    };
    celda(compras::col::Cantidad, QStringLiteral("12"));
    celda(compras::col::Lote, QStringLiteral("L-01"));
    EXPECT_EQ(c->txtTotal->text(), QStringLiteral("120.00"));
    guion.alAbrir([](QDialog& d) {
        auto& m = static_cast<frmMenu&>(d);
        for (int i = 0; i < m.cantidadOpciones(); ++i)
            if (m.optOpcion(i)->text().remove(QLatin1Char('&')) == QStringLiteral("Crédito")) m.seleccionar(i);
        QTest::keyClick(&m, Qt::Key_Return);
        return m.result();
    });
    guion.alAbrir([](QDialog& d) {
        auto& cr = static_cast<frmCredito&>(d);
        cr.dtpFecha->setDate(QDate::currentDate().addDays(30));
        QTest::keyClick(&cr, Qt::Key_F10);
        return cr.result();
    });
    c->btnAdd->click();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(c, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesCompra), QStringList{QStringLiteral("Compra realizada con éxito.")});
    EXPECT_EQ(filas(QStringLiteral("SELECT e.IdPVenta, l.Lote, e.Existencia FROM ExistenciaPVenta e JOIN Lotes l ON l.IdLote = e.IdLote "
                                   "WHERE e.IdProducto = ?"),
                    {producto}),
              QStringList{sala + QStringLiteral("|L-01|12")});
    EXPECT_EQ(uno(QStringLiteral("SELECT d.Documento, c.NDoc, c.Monto FROM Compras c JOIN DocumentosRg d ON d.IdDocRg = c.IdDocRg")),
              QStringLiteral("Factura Proveedor|1001|120"));

    // --- Sold at the counter: the sale waits for the cash desk. --------------------------------
    const int antesVenta = guion.mensajes.size();
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
    auto* v = ventana<frmVentas>();
    ASSERT_NE(v, nullptr);
    auto* nit = v->findChild<QLineEdit*>(QStringLiteral("txtNit"));
    auto* txtProducto = v->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
    ASSERT_TRUE(nit && txtProducto);
    guion.responder(Respuesta::Si);
    escribir(nit, QString());
    if (v->findChild<QLabel*>(QStringLiteral("lblProd"))->text() != QStringLiteral("Código")) QTest::keyClick(txtProducto, Qt::Key_F2);
    escribir(txtProducto, QStringLiteral("CAF-1"));
    guion.alAbrir([](QDialog& d) { return int(QDialog::Rejected); }); // what to do next: nothing
    QTest::keyClick(txtProducto, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesVenta), QStringList{QStringLiteral("¿Consumidor Final?")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, IdDocRg, Monto, Estado FROM Ventas")), QStringList{QStringLiteral("1|1|15|3")});

    // --- Charged at the cash desk: numbered as invoice 1, paid with 20. ------------------------
    const int antesCobro = guion.mensajes.size();
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmCaja");
    auto* cj = ventana<frmCaja>();
    ASSERT_NE(cj, nullptr);
    ASSERT_EQ(cj->dltEnCola->count(), 1);
    EXPECT_EQ(cj->dcbDocRg->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(cj->txtDocRg->text(), QStringLiteral("1"));
    guion.alAbrir([](QDialog& d) {
        auto& e = dynamic_cast<frmPagoVentaEfectivo&>(d);
        d.show();
        // The desk names no register of its own: the cashier picks the one the cash goes into.
        EXPECT_TRUE(e.dcbCaja->isVisible());
        elegir(e.dcbCaja, QStringLiteral("Caja 1"));
        escribir(e.txtEfectivo, QStringLiteral("20"), false);
        e.btnAceptar->click();
        return e.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    guion.responder(Respuesta::Aceptar);
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    QTest::keyClick(cj->dltEnCola, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesCobro), QStringList{QStringLiteral("VUELTO:  Q 5.00")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocRg, NDoc, Estado FROM Ventas")), QStringList{factura + QStringLiteral("|1|1")});
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {factura}), QStringLiteral("2"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cajas")), QStringLiteral("15"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = ?"), {producto}), QStringList{QStringLiteral("11")});

    // --- The cash counted and taken out: the register is closed at zero. -----------------------
    const int antesCorte = guion.mensajes.size();
    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmCrCj");
    auto* k = ventana<frmCorteCaja>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->lblTotalEfectivo->text(), QStringLiteral("Q 15.00"));
    QTest::mouseClick(k->lblDocumentos[1], Qt::LeftButton);
    ASSERT_TRUE(k->MtxtTotal[3]->isVisible());
    escribir(k->MtxtTotal[3], QStringLiteral("15"), false);
    elegir(k->cmbSeleccion, QStringLiteral("Egresar"));
    escribir(k->txtDescripcion, QStringLiteral("cierre"), false);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(k->txtDescripcion, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesCorte), QStringList{QStringLiteral("Operación realizada con éxito.")});
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cajas")), QStringLiteral("0"));
}

ZELBO_INSTANCIAR_BD(TiendaNueva);
