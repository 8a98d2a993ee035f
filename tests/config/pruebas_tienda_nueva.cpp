// A new shop sets itself up on the database the program creates, through its own screens and
// nothing else: the points of sale, a register, the documents, the preferences, a product, its
// purchase into stock, a counter sale, its charge at the cash desk and the closing of the cash.
// Every row comes from a screen; the test only reads.

#include "accounts/PantallasCuentas.h"
#include "accounts/frmCajas.h"
#include "accounts/frmClientes.h"
#include "accounts/frmCorteCaja.h"
#include "catalog/Catalogo.h"
#include "catalog/RegistroSeries.h"
#include "catalog/BufferPrecios.h"
#include "catalog/frmProductos.h"
#include "catalog/frmServicios.h"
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
#include "sales/frmPagoVenta.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "sales/frmVentas.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "shell/ProgramaPrueba.h"
#include "shell/frmPrincipal.h"
#include "stock/PantallasConciliacion.h"
#include "stock/PantallasIngresos.h"
#include "stock/PantallasTraspasos.h"
#include "stock/frmTraspasos.h"
#include "support/DialogosGuion.h"
#include "support/FilasPrueba.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/RenderizadorPlantilla.h"
#include "ui/frmMenu.h"
#include "ui/GridLineas.h"
#include "workshop/frmOrdenServicio.h"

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

// GoogleTest finds this by the namespace of its argument. QString lives in the global one, so the
// function must stay outside the unnamed namespace; moved inside, failed comparisons would stop
// printing readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Returns a visible top-level window of type T, or null when none is showing. Closed windows that
// still exist are passed over. With two visible windows of one type the choice would be arbitrary,
// so the tests keep a single one of each open.
template <typename T>
T* ventana()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<T*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// Replaces the field's text: everything is selected first, so the first key overwrites it. With an
// empty text nothing is typed and only Return reaches the field. Pass false for enter when the
// next key, often F10, should act from this field.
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
    // Home makes the search start at the first entry. The count bounds the loop, so a missing
    // entry ends in a failed expectation and not in an endless loop.
    for (int i = 0; i < c->count() && c->currentText() != texto; ++i) QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(c->currentText(), texto);
}

/// The grid commits and closes an editor in a queued call, and deletes it later.
void asentar()
{
    // Two passes, so that work queued while the first one runs is delivered as well. Deferred
    // deletions are not sure to be handled by processEvents, hence the explicit call after them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


/// A cell of a line grid typed into as a user does: its first key opens the editor.
void teclearCelda(GridLineas* g, int fila, int col, const QString& texto)
{
    g->setCurrentIndex(g->modelo()->index(fila, col));
    g->setFocus();
    // The first character opens the editor and the rest is typed into it: for "12" the grid
    // receives 1 and the editor 2. The text must therefore not be empty.
    QTest::keyClick(g, texto.at(0).toLatin1());
    auto* e = qobject_cast<QLineEdit*>(g->editorAbierto());
    // A failed ASSERT leaves only this helper; the test that called it goes on with the cell
    // unchanged.
    ASSERT_NE(e, nullptr) << col;
    QTest::keyClicks(e, texto.mid(1));
    QTest::keyClick(e, Qt::Key_Return);
    // Lets the commit finish and the old editor go away, so that the next cell typed into does not
    // meet it.
    asentar();
}

/// A preference box ticked with the mouse on its page, shown by a click on the page's label.
void marcar(QDialog& d, const char* pagina, const char* texto)
{
    QTest::mouseClick(d.findChild<QLabel*>(QString::fromLatin1(pagina)), Qt::LeftButton);
    bool hallada = false;
    // The search covers the boxes of the whole dialog, not just those of the page, so the
    // visibility check is what proves that the label opened the right page.
    for (QCheckBox* c : d.findChildren<QCheckBox*>())
        if (c->text() == QString::fromUtf8(texto)) {
            hallada = true;
            EXPECT_TRUE(c->isVisible()) << texto;
            // The click goes near the left edge, on the indicator. The centre of a box stretched
            // wider than its text may lie outside the part that reacts.
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
            // A click toggles, so this helper is for boxes that start unticked; one already ticked
            // would be cleared and fail here.
            EXPECT_TRUE(c->isChecked()) << texto;
        }
    EXPECT_TRUE(hallada) << texto;
}

/// The first price of a price grid typed in.
void primerPrecio(QTableView* g, const QString& precio)
{
    g->setFocus();
    const QModelIndex i = g->model()->index(0, catalogo::Col::Precio);
    g->setCurrentIndex(i);
    g->edit(i);
    // The view creates its editor as a child of the viewport, which is where it is looked for.
    // Only the first row is handled, so the grid needs at least one row ready for editing.
    auto* e = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, precio);
    QTest::keyClick(e, Qt::Key_Return);
    asentar();
}

// Runs the whole program inside the test. The helpers below queue answers in guion and then press
// the key or menu entry that opens the dialog, because the opening call comes back only after the
// dialog has been answered. A helper that queues its answers too late would leave the dialog
// without them.
class TiendaNueva : public prueba::PruebaPrograma {
protected:
    void SetUp() override
    {
        PruebaPrograma::SetUp();
        // A failure or skip in the base SetUp does not stop this function by itself, and the
        // registrations below should not run after one.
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
        taller::RegistrarPantallasTaller();
        InstalarRenderizadorPlantilla();
    }
    void TearDown() override
    {
        // The windows go first, while what the base class set up is still there; the base TearDown
        // comes last for the same reason.
        prueba::DescargarVentanas();
        // These hooks and the globals below outlive the fixture, so they are emptied or reset
        // here. Otherwise one test's workshop switch, for example, would still be on in the next.
        RegistrarBuscarEnLista({});
        RegistrarCrearProducto({});
        RegistrarCrearProveedor({});
        inCaja = 0;
        lnDocVenta = 0;
        blTaller = false;
        PruebaPrograma::TearDown();
    }

    // Rows come back as text with the columns joined by "|", in the order of the SELECT.
    static QStringList filas(const QString& sql, const QVariantList& v = {}) { return prueba::FilasTexto(sql, v); }
    // Gives the first row, or an empty string when there is none, which is why the tests use
    // isEmpty to see whether a row exists.
    static QString uno(const QString& sql, const QVariantList& v = {}) { return filas(sql, v).value(0); }

    // The texts of all messages so far. The tests note the count before a step and compare from
    // there with mid, so messages of earlier steps do not count.
    QStringList textos() const
    {
        QStringList t;
        for (const prueba::MensajeMostrado& m : guion.mensajes) t << m.texto;
        return t;
    }
    /// The search list answered with Enter on what the user typed, as he does.
    void listaConEnter()
    {
        // Answers one opening of the list. When the typed text matches nothing, Enter leaves the
        // list without a choice and the screen goes on to offer to create the record; the helpers
        // below rely on that.
        guion.alAbrir([](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            QTest::keyClick(l.lista(), Qt::Key_Return);
            return d.result();
        });
    }

    struct Documento {
        const char* tipo;
        const char* nombre;
        const char* numero;
    };
    /// Rooms made in "Bodegas/Salas de Venta", each its kind and name.
    void crearSalas(std::initializer_list<std::pair<const char*, const char*>> salas)
    {
        guion.alAbrir([this, salas](QDialog& d) {
            // A cast to a reference throws when another dialog opens instead, so a wrong menu
            // entry fails at once.
            auto& b = dynamic_cast<ruta::frmBodPVenta&>(d);
            d.show();
            for (auto [tipo, nombre] : salas) {
                elegir(b.cmbBodegas, QString::fromUtf8(tipo));
                QTest::keyClick(b.cmbBodegas, Qt::Key_Return);
                // The list and the question that follows are both set off by the Return that
                // escribir sends, so both answers are queued before it. This pair is repeated for
                // each room.
                listaConEnter();
                guion.responder(Respuesta::Si);
                escribir(b.txtNombre, QString::fromUtf8(nombre));
                QTest::keyClick(b.txtNombre, Qt::Key_F10);
            }
            b.btnExit->click();
            return d.result();
        });
        // Opens the dialog and thereby runs the callback above; when the call returns, the rooms
        // are stored and the dialog is closed.
        prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "sbmBdSv");
    }
    /// A register of the room `sala` made in "Cajas".
    void crearCaja(const QString& sala, const QString& nombre)
    {
        // Works as for the rooms, with the room chosen first, because the register is stored under
        // it. The names are captured by value since the callback runs from inside the menu call.
        guion.alAbrir([this, sala, nombre](QDialog& d) {
            auto& c = dynamic_cast<frmCajas&>(d);
            d.show();
            elegir(c.dcbPVenta, sala);
            listaConEnter();
            guion.responder(Respuesta::Si);
            escribir(c.txtCaja, nombre);
            QTest::keyClick(c.txtCaja, Qt::Key_F10);
            c.btnExit->click();
            return d.result();
        });
        prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "sbmCjas");
    }
    /// Document types made in "Datos Varios".
    void crearDocumentos(std::initializer_list<Documento> documentos)
    {
        guion.alAbrir([this, documentos](QDialog& d) {
            auto& m = dynamic_cast<config::frmMisc&>(d);
            // The Right key turns the pages until the title reads "Documentos". That title is the
            // loop's only way out, so a change of its text has to be made here as well.
            d.show();
            while (m.lblTitulo->text() != QStringLiteral("Documentos")) QTest::keyClick(m.txtDescripcion, Qt::Key_Right);
            for (const Documento& doc : documentos) {
                elegir(m.cmbMisc, QString::fromUtf8(doc.tipo));
                listaConEnter();
                guion.responder(Respuesta::Si);
                escribir(m.txtDescripcion, QString::fromUtf8(doc.nombre));
                // No Return after the number: F10 from this field stores the document.
                escribir(m.txtDocRg, QString::fromUtf8(doc.numero), false);
                QTest::keyClick(m.txtDocRg, Qt::Key_F10);
            }
            QTest::keyClick(&m, Qt::Key_F4, Qt::AltModifier);
            return d.result();
        });
        prueba::ElegirDelMenu(Principal()->btnCatalogos, "mnuCatalogos", "sbmMisc");
    }
    /// A product made in "Productos" with its cost and first price; its family, brand and
    /// supplier (with `telefono`) are made on the way.
    void crearProducto(const QString& codigo, const QString& nombre, const QString& familia, const QString& marca,
                       const QString& proveedor, const QString& telefono, const QString& costo, const QString& precio)
    {
        // The products screen stays open as a window instead of being answered in a callback, so
        // it is fetched after the menu call and driven directly. The caller closes it when it is
        // in the way.
        prueba::ElegirDelMenu(Principal()->btnCatalogos, "mnuCatalogos", "sbmCtPr");
        auto* p = ventana<catalogo::frmProductos>();
        ASSERT_NE(p, nullptr);
        guion.responder(Respuesta::Si);
        escribir(p->txtCodigo, codigo);
        // Proves that Sí to the unknown code put the screen into new mode. Without it the fields
        // below would be typed into nothing useful.
        ASSERT_TRUE(p->modoNuevo());
        EXPECT_EQ(p->txtCodigo->text(), codigo);
        escribir(p->txtProducto, nombre);
        // Family and brand go the same way: the list finds nothing, the question is answered with
        // Sí and the record is made from the typed name.
        for (QLineEdit* e : {p->txtFamilia, p->txtMarca}) {
            listaConEnter();
            guion.responder(Respuesta::Si);
            escribir(e, e == p->txtFamilia ? familia : marca);
        }
        listaConEnter();
        // The supplier has no question: after the list its own dialog opens with the name already
        // in it, so two openings are queued, list first and dialog second.
        guion.alAbrir([proveedor, telefono](QDialog& d) {
            auto& v = dynamic_cast<compras::frmProveedores&>(d);
            EXPECT_EQ(v.txtProveedor->text(), proveedor);
            QTest::keyClicks(v.txtTelefono, telefono);
            QTest::keyClick(&v, Qt::Key_F10);
            return v.result();
        });
        escribir(p->txtProveedor, proveedor);
        escribir(p->txtCosto, costo);
        primerPrecio(p->dgrPrecios, precio);
        QTest::keyClick(p, Qt::Key_F10);
    }
    /// A purchase from `proveedor` of `cantidad` of `codigo` (into `lote` when given) into the
    /// room `sala`, typed up to its payment; returns the purchase screen.
    compras::frmCompras* prepararCompra(const QString& sala, const QString& proveedor, const QString& numero, const QString& codigo,
                                        const QString& cantidad, const QString& lote = QString())
    {
        prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmCmpr");
        auto* c = ventana<compras::frmCompras>();
        // An ASSERT cannot be used in a function that returns a value, so a missing window is
        // reported as null and the tests check for it.
        if (!c) return nullptr;
        // The click would untick a box that is already ticked, so the state is looked at first.
        if (!c->chkIngreso->isChecked()) QTest::mouseClick(c->chkIngreso, Qt::LeftButton);
        elegir(c->dcbIngreso, sala);
        elegir(c->dcbDocRg, QStringLiteral("Factura Proveedor"));
        listaConEnter();
        escribir(c->txtProveedor, proveedor);
        escribir(c->txtDocRg, numero, false);
        // The button switches what the product field searches by. It is pressed only when the
        // label shows something other than the code, or it would switch away from it.
        if (c->lblProd->text() != QStringLiteral("Código")) c->btnProd->click();
        escribir(c->txtProducto, codigo);
        teclearCelda(c->mshCompra, 0, compras::col::Cantidad, cantidad);
        // Only the test that turns on lot control passes a lot; the other leaves this cell alone.
        if (!lote.isEmpty()) teclearCelda(c->mshCompra, 0, compras::col::Lote, lote);
        return c;
    }
    /// The purchase on the screen paid on credit at 30 days.
    void comprarACredito(compras::frmCompras* c)
    {
        // The Add button sets off both the option menu and the credit dialog, so the menu's answer
        // is queued first and the dialog's second.
        opcion(QStringLiteral("Crédito"));
        guion.alAbrir([](QDialog& d) {
            auto& cr = static_cast<frmCredito&>(d);
            cr.dtpFecha->setDate(QDate::currentDate().addDays(30));
            QTest::keyClick(&cr, Qt::Key_F10);
            return cr.result();
        });
        c->btnAdd->click();
        // For the success message that F10 brings up once the purchase is stored.
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(c, Qt::Key_F10);
    }
    /// The search list answered with a click on the row with a cell that holds `clave` (the
    /// first row when empty) and Enter.
    void listaPrimera(const QString& clave = QString())
    {
        guion.alAbrir([clave](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            // The list has to be shown here, unlike in listaConEnter, because the click below
            // needs the row's place on the screen.
            d.show();
            EXPECT_GT(l.filas(), 0);
            QTableView* t = l.lista();
            // An empty key starts at row 0 and skips the search. Otherwise -1 lets it run, and the
            // outer loop stops after the first row with a matching cell.
            int fila = clave.isEmpty() ? 0 : -1;
            for (int r = 0; r < t->model()->rowCount() && fila < 0; ++r)
                for (int c = 0; c < t->model()->columnCount(); ++c)
                    if (t->model()->index(r, c).data().toString().contains(clave)) fila = r;
            EXPECT_GE(fila, 0) << clave.toStdString();
            // When nothing matched, the expectation above has failed already and std::max turns -1
            // into row 0, so the list is still answered and the test can go on to report.
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(std::max(fila, 0), 1)).center());
            QTest::keyClick(t, Qt::Key_Return);
            return d.result();
        });
    }
    /// The option menu answered with the entry of `texto`.
    void opcion(const QString& texto)
    {
        guion.alAbrir([texto](QDialog& d) {
            auto& m = static_cast<frmMenu&>(d);
            bool hallada = false;
            // Menu texts may carry "&" for their shortcut letter, which is removed before
            // comparing, so the caller gives the plain text. If no entry matches, Return still
            // closes the menu and the failed expectation names the missing entry.
            for (int i = 0; i < m.cantidadOpciones(); ++i)
                if (m.optOpcion(i)->text().remove(QLatin1Char('&')) == texto) {
                    m.seleccionar(i);
                    hallada = true;
                }
            EXPECT_TRUE(hallada) << texto.toStdString();
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
    }

    // Shared by the helpers and the tests. Callbacks capture this so that they can queue further
    // answers while their dialog is open.
    prueba::DialogosGuion guion;
};

} // namespace

TEST_P(TiendaNueva, DeLaBaseVaciaAlCorteDeCaja)
{
    // The steps form one chain and each needs the rows of the one before. The figures to follow
    // are 12 pieces at 10 bought for 120, one sold at 15, so 11 remain, and a register that goes
    // from 0 to 15 and back to 0.
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);
    // The first login may leave messages of its own; the comparison of the rooms' questions starts
    // after them.
    const int sinFilas = guion.mensajes.size();

    // --- A sales room and a warehouse. ---------------------------------------------------------
    crearSalas({{"Sala de Venta", "Sala Central"}, {"Bodega", "Bodega Norte"}});
    EXPECT_EQ(textos().mid(sinFilas), (QStringList{QStringLiteral("No existe la Sala de Venta\rSala Central\r¿Desea crearla?"),
                                                   QStringLiteral("No existe la Bodega\rBodega Norte\r¿Desea crearla?")}));
    // The kind picked in the drop-down is stored as TipoPv: 2 for the sales room and 1 for the
    // warehouse.
    EXPECT_EQ(filas(QStringLiteral("SELECT PVenta, TipoPv, Estado FROM PVentas ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("Sala Central|2|1"), QStringLiteral("Bodega Norte|1|1")}));
    // Keys are read from the table and kept as text, ready to be joined into the expected rows.
    const QString sala = uno(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE PVenta = 'Sala Central'"));

    // --- The register of the sales room. -------------------------------------------------------
    crearCaja(QStringLiteral("Sala Central"), QStringLiteral("Caja 1"));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No existe la Caja\rCaja 1\r¿Desea crearla?"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Caja, IdPVenta, Balance FROM Cajas")), QStringList{QStringLiteral("Caja 1|") + sala + QStringLiteral("|0")});

    // --- The documents: a purchase document and a cash receipt (a new database numbers its own
    // "Factura", the invoice of the cash desk). ----------------------------------------------------
    crearDocumentos({{"Compras", "Factura Proveedor", "0"}, {"Caja", "Recibo de Caja", "1"}});
    // The first document is left out by the key. "Factura" was not typed by this test: it comes
    // with the new database and already stands at number 1, the number that the cash desk will
    // use.
    EXPECT_EQ(filas(QStringLiteral("SELECT Documento, TipoD, NDoc FROM DocumentosRg WHERE IdDocRg > 1 ORDER BY IdDocRg")),
              (QStringList{QStringLiteral("Factura|2|1"), QStringLiteral("Factura Proveedor|1|0"), QStringLiteral("Recibo de Caja|5|1")}));
    const QString factura = uno(QStringLiteral("SELECT IdDocRg FROM DocumentosRg WHERE Documento = 'Factura'"));

    // --- Lots and the cash desk switched on, the invoice as the cash desk's document. ----------
    guion.alAbrir([this](QDialog& d) {
        // The cast checks that the preferences opened; the boxes themselves are found by their
        // text.
        auto& p = dynamic_cast<config::frmPreferencias&>(d);
        d.show();
        marcar(d, "lblPreferencias_1", "Control de Lotes");
        marcar(d, "lblPreferencias_2", "Habilitar Caja Central para cobro");
        // Checked after the cash desk is ticked, since the document to charge with is chosen next
        // to it.
        EXPECT_TRUE(p.dcbDocRgCaja->isVisible());
        elegir(p.dcbDocRgCaja, QStringLiteral("Factura"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "sbmPfSt");
    EXPECT_EQ(filas(QStringLiteral("SELECT Propiedad, Valor FROM Preferencias WHERE Propiedad IN ('Lotes', 'CajaVentas', 'DocPredCaja') "
                                   "ORDER BY Propiedad")),
              (QStringList{QStringLiteral("CajaVentas|1"), QStringLiteral("DocPredCaja|Factura"), QStringLiteral("Lotes|1")}));
    // Saving must reach the running program as well as the table: the globals change and the menu
    // entries appear without a restart.
    EXPECT_TRUE(blLotes);
    EXPECT_TRUE(blCajaVentas);
    EXPECT_TRUE(Mnu().Entrada(QStringLiteral("sbmCaja"))->isVisible());
    EXPECT_TRUE(Mnu().Entrada(QStringLiteral("sbmCtLt"))->isVisible());

    // --- A product, with its family, brand and supplier made on the way. -----------------------
    const int antesProducto = guion.mensajes.size();
    crearProducto(QStringLiteral("CAF-1"), QStringLiteral("Cafe molido"), QStringLiteral("Abarrotes"), QStringLiteral("Granja Sur"),
                  QStringLiteral("Distribuidora Sur"), QStringLiteral("2233-4455"), QStringLiteral("10"), QStringLiteral("15"));
    // Three questions, for the code, the family and the brand. The supplier adds none because it
    // is made in its own dialog.
    EXPECT_EQ(textos().mid(antesProducto),
              (QStringList{QStringLiteral("No existe el código CAF-1\r¿Desea crearlo?"), QStringLiteral("No existe el Registro\rAbarrotes\r¿Desea crearlo?"),
                           QStringLiteral("No existe el Registro\rGranja Sur\r¿Desea crearlo?")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT p.Codigo, p.Producto, f.Familia, m.Marca, v.Proveedor, v.Tel, p.Costo, p.Estado FROM Productos p "
                                   "JOIN Familias f ON f.IdFamilia = p.IdFamilia JOIN Marcas m ON m.IdMarca = p.IdMarca "
                                   "JOIN Proveedores v ON v.IdProveedor = p.IdProveedor")),
              QStringList{QStringLiteral("CAF-1|Cafe molido|Abarrotes|Granja Sur|Distribuidora Sur|2233-4455|10|1")});
    const QString producto = uno(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = 'CAF-1'"));
    // The price row refers to the product through IdProSer, so this also shows that it was tied to
    // the right key.
    EXPECT_EQ(filas(QStringLiteral("SELECT Precio, Pred FROM Precios WHERE IdProSer = ?"), {producto}), QStringList{QStringLiteral("15|-1")});

    // --- Twelve bought on credit into lot L-01 of the sales room. ------------------------------
    const int antesCompra = guion.mensajes.size();
    auto* c = prepararCompra(QStringLiteral("Sala Central"), QStringLiteral("Distribuidora Sur"), QStringLiteral("1001"), QStringLiteral("CAF-1"),
                             QStringLiteral("12"), QStringLiteral("L-01"));
    ASSERT_NE(c, nullptr);
    // The supplier was typed by name; a key above 0 shows that the list resolved it to the record
    // made a moment ago.
    EXPECT_GT(c->llnIdProveedor, 0);
    // 12 × 10.00. The cost was not typed in this screen, so it must have come from the product.
    EXPECT_EQ(c->txtTotal->text(), QStringLiteral("120.00"));
    comprarACredito(c);
    EXPECT_EQ(textos().mid(antesCompra), QStringList{QStringLiteral("Compra realizada con éxito.")});
    // Stock is kept by room, product and lot, so the row is checked with all three: the room
    // chosen, the product and L-01.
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
    // These fields are found by object name. Renaming one in the screen gives null here, which the
    // ASSERT below catches before it is used.
    auto* nit = v->findChild<QLineEdit*>(QStringLiteral("txtNit"));
    auto* txtProducto = v->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
    ASSERT_TRUE(nit && txtProducto);
    // Return in an empty tax number field asks whether the buyer is the final consumer; Sí gives
    // the sale client 1.
    guion.responder(Respuesta::Si);
    escribir(nit, QString());
    // F2 changes what the field searches by, so it is sent only when the label does not show the
    // code yet.
    if (v->findChild<QLabel*>(QStringLiteral("lblProd"))->text() != QStringLiteral("Código")) QTest::keyClick(txtProducto, Qt::Key_F2);
    escribir(txtProducto, QStringLiteral("CAF-1"));
    guion.alAbrir([](QDialog& d) { return int(QDialog::Rejected); }); // what to do next: nothing
    QTest::keyClick(txtProducto, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesVenta), QStringList{QStringLiteral("¿Consumidor Final?")});
    // With the cash desk on, F10 stores the sale as pending: state 3, document 1 and no payment.
    // The charge below changes this same row.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, IdDocRg, Monto, Estado FROM Ventas")), QStringList{QStringLiteral("1|1|15|3")});

    // --- Charged at the cash desk: numbered as invoice 1, paid with 20. ------------------------
    const int antesCobro = guion.mensajes.size();
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmCaja");
    auto* cj = ventana<frmCaja>();
    ASSERT_NE(cj, nullptr);
    // The list must hold exactly the one pending sale, because F10 further down charges it without
    // choosing a row.
    ASSERT_EQ(cj->dltEnCola->count(), 1);
    // The document comes from the preference saved above and the number from that document's own
    // counter.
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
        // Cancelo tells whether the screen gave the payment up, and the result is built from it,
        // so a refused payment shows up as a rejection.
        return e.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    // Answers the message with the change: 20 paid for 15 gives Q 5.00. The callback queued after
    // it turns down the dialog that follows.
    guion.responder(Respuesta::Aceptar);
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    QTest::keyClick(cj->dltEnCola, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesCobro), QStringList{QStringLiteral("VUELTO:  Q 5.00")});
    // Still one row in the table: the waiting sale became invoice 1 in state 1, and no second sale
    // was made.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocRg, NDoc, Estado FROM Ventas")), QStringList{factura + QStringLiteral("|1|1")});
    // The counter holds the next number to give, so after invoice 1 it stands at 2.
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {factura}), QStringLiteral("2"));
    // The register grows by the price of 15 and not by the 20 handed over, since 5 went back as
    // change.
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cajas")), QStringLiteral("15"));
    // 12 bought less 1 sold.
    EXPECT_EQ(filas(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = ?"), {producto}), QStringList{QStringLiteral("11")});

    // --- The cash counted and taken out: the register is closed at zero. -----------------------
    const int antesCorte = guion.mensajes.size();
    prueba::ElegirDelMenu(Principal()->btnAdministracion, "mnuAdministracion", "sbmCrCj");
    auto* k = ventana<frmCorteCaja>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->lblTotalEfectivo->text(), QStringLiteral("Q 15.00"));
    // This click brings up the page with the count field used below, so the field is checked to be
    // visible before anything is typed.
    QTest::mouseClick(k->lblDocumentos[1], Qt::LeftButton);
    ASSERT_TRUE(k->MtxtTotal[3]->isVisible());
    // The counted 15 equals the 15 that the screen expects. Choosing "Egresar" then takes that
    // amount out, which leaves 15 - 15 = 0 in the register.
    escribir(k->MtxtTotal[3], QStringLiteral("15"), false);
    elegir(k->cmbSeleccion, QStringLiteral("Egresar"));
    escribir(k->txtDescripcion, QStringLiteral("cierre"), false);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(k->txtDescripcion, Qt::Key_F10);
    EXPECT_EQ(textos().mid(antesCorte), QStringList{QStringLiteral("Operación realizada con éxito.")});
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cajas")), QStringLiteral("0"));
}

// A new shop with a workshop, from the created database through the screens alone: the
// workshop switched on, a sales room and the workshop with its register, the documents, a
// part bought into the sales room and a service; an order taken in with the service and the
// part, the part moved to the workshop, the service marked done, the order concluded, loaded
// into a sale and paid in cash into the workshop's register; a client with credit made, her
// order of a service alone billed on credit.
TEST_P(TiendaNueva, DeLaOrdenDeTallerAlCobro)
{
    // A second chain on a fresh database. The figures are a service at 35 and two parts at 15, so
    // 35 + 2 × 15 = 65 paid in cash, then a second order of 35 left wholly on credit.
    ASSERT_EQ(Main(), ResultadoArranque::Listo);
    prueba::PrimeraEntrada(guion, QStringLiteral("Maestra1"));
    ASSERT_NE(Principal(), nullptr);

    // --- The workshop switched on. ---------------------------------------------------------------
    guion.alAbrir([](QDialog& d) {
        d.show();
        marcar(d, "lblPreferencias_0", "Habilitar Taller");
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    prueba::ElegirDelMenu(Principal()->btnSistema, "mnuSistema", "sbmPfSt");
    // An ASSERT, because the rest of the test works in the workshop and would only fail further on
    // with less telling messages.
    ASSERT_TRUE(blTaller);

    // --- A sales room and the workshop; the workshop's register. ----------------------------------
    crearSalas({{"Sala de Venta", "Sala Central"}, {"Taller", "Taller Uno"}});
    // The workshop is a point of sale like the others, told apart by TipoPv 3.
    EXPECT_EQ(filas(QStringLiteral("SELECT PVenta, TipoPv FROM PVentas ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("Sala Central|2"), QStringLiteral("Taller Uno|3")}));
    const QString taller = uno(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE PVenta = 'Taller Uno'"));
    const QString sala = uno(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE PVenta = 'Sala Central'"));
    // Only the workshop gets a register. The sales room has none, so both payments below must
    // offer "Caja Taller".
    crearCaja(QStringLiteral("Taller Uno"), QStringLiteral("Caja Taller"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Caja, IdPVenta FROM Cajas")), QStringList{QStringLiteral("Caja Taller|") + taller});

    // --- The documents: purchases, the workshop's orders, transfers, cash receipts. ------------------------------
    crearDocumentos({{"Compras", "Factura Proveedor", "1"}, {"Taller", "Orden de Servicio", "1"}, {"Egresos", "Traspaso", "1"},
                     {"Caja", "Recibo de Caja", "1"}});
    // The limit on the key is 2 here, so the "Factura" that comes with the database is left out
    // too and only the four documents just made are compared.
    EXPECT_EQ(filas(QStringLiteral("SELECT Documento, TipoD FROM DocumentosRg WHERE IdDocRg > 2 ORDER BY IdDocRg")),
              (QStringList{QStringLiteral("Factura Proveedor|1"), QStringLiteral("Orden de Servicio|9"), QStringLiteral("Traspaso|4"),
                           QStringLiteral("Recibo de Caja|5")}));

    // --- A part and a service. ---------------------------------------------------------------------
    crearProducto(QStringLiteral("FIL-1"), QStringLiteral("Filtro"), QStringLiteral("Repuestos"), QStringLiteral("Marca Uno"),
                  QStringLiteral("Distribuidora Sur"), QStringLiteral("2233-4455"), QStringLiteral("10"), QStringLiteral("15"));
    const QString producto = uno(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = 'FIL-1'"));
    ASSERT_FALSE(producto.isEmpty());
    // The products window was left open by crearProducto; it is closed before the next screens are
    // used.
    ventana<catalogo::frmProductos>()->close();

    guion.alAbrir([this](QDialog& d) {
        // Unlike the products, the services screen is driven from a callback, so all its typing is
        // done before the menu call returns.
        auto& s = dynamic_cast<catalogo::frmServicios&>(d);
        d.show();
        guion.responder(Respuesta::Si);
        escribir(s.txtCodigo, QStringLiteral("REV"));
        escribir(s.txtServicio, QStringLiteral("Revision"));
        escribir(s.txtDescripcion, QStringLiteral("Revision general"));
        escribir(s.txtCosto, QStringLiteral("20"));
        // The 35 typed here is the service's part of both bills further down.
        primerPrecio(s.dgrPrecios, QStringLiteral("35"));
        QTest::keyClick(&s, Qt::Key_F10);
        return 0;
    });
    prueba::ElegirDelMenu(Principal()->btnCatalogos, "mnuCatalogos", "sbmCtSr");
    EXPECT_EQ(filas(QStringLiteral("SELECT Servicio, Estado FROM Servicios")), QStringList{QStringLiteral("Revision|1")});

    // --- Ten parts bought into the sales room. -----------------------------------------------------
    auto* c = prepararCompra(QStringLiteral("Sala Central"), QStringLiteral("Distribuidora Sur"), QStringLiteral("77"), QStringLiteral("FIL-1"),
                             QStringLiteral("10"));
    ASSERT_NE(c, nullptr);
    comprarACredito(c);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Compra realizada con éxito."));
    // Lots were not turned on in this test, so the stock is read by room alone.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, Existencia FROM ExistenciaPVenta WHERE IdProducto = ?"), {producto}),
              QStringList{sala + QStringLiteral("|10")});
    c->close();

    // --- The order taken in: the service and two parts for the final consumer. --------------------
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmTllr");
    auto* o = ventana<taller::frmOrdenServicio>();
    ASSERT_NE(o, nullptr);
    // The screen has to offer the order document and the workshop by itself: nothing below chooses
    // either of them.
    EXPECT_EQ(o->dcbDocRg->currentText(), QStringLiteral("Orden de Servicio"));
    EXPECT_EQ(o->dcbOrigen->currentText(), QStringLiteral("Taller Uno"));
    listaConEnter();
    // One letter in the field is enough to open the search list, so its answer is queued before
    // the key.
    QTest::keyClick(o->txtCliente, Qt::Key_C);
    EXPECT_EQ(o->txtCliente->text(), QStringLiteral("CONSUMIDOR FINAL"));
    listaConEnter();
    QTest::keyClicks(o->txtServicio, QStringLiteral("R"));
    EXPECT_EQ(o->mshOrden->modelo()->celda(0, 1), QStringLiteral("Revision"));
    // The button changes to the parts grid, and the same text field now looks up products: "R"
    // before it found the service, "F" after it finds the filter.
    o->btnDetalle->click();
    listaConEnter();
    QTest::keyClicks(o->txtServicio, QStringLiteral("F"));
    ASSERT_EQ(o->mshProductos->modelo()->celda(0, 2), QStringLiteral("Filtro"));
    // The quantity is raised to 2 in the first column; the transfer, the bill and the workshop's
    // stock all depend on this number.
    teclearCelda(o->mshProductos, 0, 0, QStringLiteral("2"));
    guion.responder(Respuesta::Aceptar);
    // The option menu that comes with saving is answered with "Nuevo", which keeps the order open
    // for further work; it is concluded later.
    opcion(QStringLiteral("Nuevo"));
    QTest::keyClick(o, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden de Servicio Ingresado(a)."));
    const QString orden = uno(QStringLiteral("SELECT IdOrdenServicio FROM OrdenesServicio"));
    ASSERT_FALSE(orden.isEmpty());

    // --- The parts moved from the sales room to the workshop for the order. ------------------------
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmOpTp");
    auto* t = ventana<frmTraspasos>();
    ASSERT_NE(t, nullptr);
    elegir(t->dcbOrigen, QStringLiteral("Sala Central"));
    // Choosing the order as document makes the load button fetch an order. Once it is loaded the
    // screen goes back to the transfer document and takes the destination from the order, as
    // checked below.
    elegir(t->dcbDocRg, QStringLiteral("Orden de Servicio"));
    listaPrimera();
    t->btnCargar->click();
    EXPECT_EQ(t->dcbDestino->currentText(), QStringLiteral("Taller Uno"));
    EXPECT_EQ(t->dcbDocRg->currentText(), QStringLiteral("Traspaso"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(t, Qt::Key_F10);
    // The two parts of the order left the sales room: 10 - 2 = 8 there and 2 in the workshop.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, Existencia FROM ExistenciaPVenta WHERE IdProducto = ? ORDER BY IdPVenta"), {producto}),
              (QStringList{sala + QStringLiteral("|8"), taller + QStringLiteral("|2")}));
    // The transfer writes its movement into the order. COALESCE turns a missing link into 0, so
    // anything other than 0 means that the order knows its transfer.
    EXPECT_NE(uno(QStringLiteral("SELECT COALESCE(IdMovPV, 0) FROM OrdenesServicio")), QStringLiteral("0"));
    t->close();

    // --- The order loaded again, its service marked done with a click, concluded. -------------------
    o = ventana<taller::frmOrdenServicio>();
    ASSERT_NE(o, nullptr);
    listaPrimera();
    // F8 loads an order; the list that it opens was answered by the line before.
    QTest::keyClick(o, Qt::Key_F8);
    ASSERT_EQ(o->mshOrden->modelo()->celda(0, 1), QStringLiteral("Revision"));
    // The parts grid may still be showing from the earlier entry. The button toggles, so it is
    // pressed only in that case.
    if (!o->mshProductos->isHidden()) o->btnDetalle->click();
    o->mshOrden->setCurrentIndex(o->mshOrden->modelo()->index(0, 2));
    o->mshOrden->setFocus();
    QTest::keyClick(o->mshOrden, Qt::Key_Return);
    ASSERT_TRUE(o->dcbEstado->isVisible());
    // The state is found by its text, so the test does not depend on the order of the entries.
    int terminado = -1;
    for (int i = 0; i < o->dcbEstado->filas(); ++i)
        if (o->dcbEstado->valor(i, 1) == QStringLiteral("Terminado")) terminado = i;
    ASSERT_GE(terminado, 0);
    // The entry is chosen with the mouse at the place where it is drawn, which works only because
    // the list was checked to be visible.
    QTest::mouseClick(o->dcbEstado->viewport(), Qt::LeftButton, {},
                      o->dcbEstado->visualRect(o->dcbEstado->model()->index(terminado, 1)).center());
    EXPECT_EQ(o->mshOrden->modelo()->celda(0, 2), QStringLiteral("Terminado"));
    opcion(QStringLiteral("Concluir"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(o, Qt::Key_F10);
    // State 4 is what concluding gives the order; the service line has a state of its own, checked
    // next.
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM OrdenesServicio")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdEstado FROM ServiciosOrdenS WHERE IdTipo = 2")), QStringList{QStringLiteral("2")});
    opcion(QStringLiteral("Nuevo"));
    // Escape brings up the option menu, answered with "Nuevo" to leave the screen ready. The
    // window stays open because o takes in the second order later.
    QTest::keyClick(o, Qt::Key_Escape);

    // --- Billed: the order loaded into a sale under the sale's document, paid in cash. --------------
    prueba::ElegirDelMenu(Principal()->btnOperacion, "mnuOperacion", "sbmVnta");
    auto* v = ventana<frmVentas>();
    ASSERT_NE(v, nullptr);
    auto* doc = v->findChild<QComboBox*>(QStringLiteral("dcbDocRg"));
    ASSERT_NE(doc, nullptr);
    // With the order as document, F8 loads a concluded order into the sale. The document then has
    // to return to "Factura", or the sale would be stored under the order's document.
    elegir(doc, QStringLiteral("Orden de Servicio"));
    listaPrimera();
    guion.responder(Respuesta::Aceptar); // "... concluida."
    QTest::keyClick(v, Qt::Key_F8);
    EXPECT_EQ(doc->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(v->findChild<QComboBox*>(QStringLiteral("dcbEgreso"))->currentText(), QStringLiteral("Taller Uno"));
    // One service at 35 and two parts at 15.
    EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtTotal"))->text(), QStringLiteral("Q 65.00"));
    guion.alAbrir([](QDialog& d) {
        auto& e = dynamic_cast<frmPagoVentaEfectivo&>(d);
        d.show();
        // Here the register is already chosen, since the sale goes out of the workshop and that
        // has just one.
        EXPECT_EQ(e.dcbCaja->currentText(), QStringLiteral("Caja Taller"));
        escribir(e.txtEfectivo, QStringLiteral("100"), false);
        e.btnAceptar->click();
        return e.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); }); // what to do next: nothing
    // Counted after the message shown on loading, so the comparison below covers the payment
    // alone.
    const int antesVenta = guion.mensajes.size();
    QTest::keyClick(v->findChild<QLineEdit*>(QStringLiteral("txtProducto")), Qt::Key_F10);
    // The 100 paid for 65 brings up no message here, unlike the change announced at the cash desk
    // in the other test.
    EXPECT_EQ(textos().mid(antesVenta), QStringList{});
    // The cash desk is not turned on in this test, so the sale is stored as paid, state 1, in one
    // step and never waits in state 3.
    EXPECT_EQ(filas(QStringLiteral("SELECT d.Documento, v.IdPVenta, v.Monto, v.Estado FROM Ventas v JOIN DocumentosRg d ON d.IdDocRg = v.IdDocRg")),
              QStringList{QStringLiteral("Factura|") + taller + QStringLiteral("|65|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT Caja, Balance FROM Cajas")), QStringList{QStringLiteral("Caja Taller|65")});
    // The sale takes the two parts from the workshop, 2 - 2 = 0. The sales room stays at 8, since
    // its parts left with the transfer and must not be taken twice.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, Existencia FROM ExistenciaPVenta WHERE IdProducto = ? ORDER BY IdPVenta"), {producto}),
              (QStringList{sala + QStringLiteral("|8"), taller + QStringLiteral("|0")}));
    // The join counts only orders that carry the key of an existing sale, so 1 means that the
    // billed order was linked.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM OrdenesServicio o JOIN Ventas v ON v.IdVenta = o.IdVenta")), QStringLiteral("1"));

    // --- A client with credit; her order, a service alone, billed on credit. ------------------------
    prueba::ElegirDelMenu(Principal()->btnCatalogos, "mnuCatalogos", "sbmCtCl");
    auto* k = ventana<frmClientes>();
    ASSERT_NE(k, nullptr);
    QTest::keyClicks(k->txtCodigo, QStringLiteral("CL-1"));
    // Queued before Return, because leaving the unknown code is what raises the question whether
    // to create the client.
    guion.responder(Respuesta::Si);
    QTest::keyClick(k->txtCodigo, Qt::Key_Return);
    QTest::keyClicks(k->txtNombres, QStringLiteral("Ana"));
    escribir(k->txtApellidos, QStringLiteral("Lopez"), false);
    escribir(k->txtLimite, QStringLiteral("500"), false);
    escribir(k->txtNDias, QStringLiteral("30"), false);
    QTest::keyClick(k, Qt::Key_F10);
    // The credit limit is part of the condition, so an empty key means that either the client or
    // her limit was not stored.
    const QString ana = uno(QStringLiteral("SELECT IdCliente FROM Clientes WHERE Codigo = 'CL-1' AND CreditoMax = 500"));
    ASSERT_FALSE(ana.isEmpty());
    k->close();

    // The list may hold other clients, so the row is picked by her name and not by its place.
    listaPrimera(QStringLiteral("Ana"));
    QTest::keyClick(o->txtCliente, Qt::Key_A);
    EXPECT_EQ(o->txtCliente->text(), QStringLiteral("Ana Lopez"));
    listaConEnter();
    // Only a service this time: no part is added, so no transfer is needed before concluding.
    QTest::keyClicks(o->txtServicio, QStringLiteral("R"));
    guion.responder(Respuesta::Aceptar);
    opcion(QStringLiteral("Nuevo"));
    QTest::keyClick(o, Qt::Key_F10);
    listaPrimera(QStringLiteral("Ana"));
    QTest::keyClick(o, Qt::Key_F8);
    EXPECT_EQ(o->txtCliente->text(), QStringLiteral("Ana Lopez"));
    // The service is not marked done beforehand as in the first order, and the order still reaches
    // state 4.
    opcion(QStringLiteral("Concluir"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(o, Qt::Key_F10);
    // There are two orders by now, so the client's key picks hers.
    EXPECT_EQ(uno(QStringLiteral("SELECT Estado FROM OrdenesServicio WHERE IdCliente = ?"), {ana}), QStringLiteral("4"));
    o->close();

    // The sales window is the one from the first bill, never closed, so v and doc still point at
    // live widgets.
    elegir(doc, QStringLiteral("Orden de Servicio"));
    listaPrimera();
    guion.responder(Respuesta::Aceptar); // "... concluida."
    QTest::keyClick(v, Qt::Key_F8);
    EXPECT_EQ(doc->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtTotal"))->text(), QStringLiteral("Q 35.00"));
    const int antesCredito = guion.mensajes.size();
    guion.alAbrir([this](QDialog& d) {
        auto& pago = dynamic_cast<frmPagoVenta&>(d);
        d.show();
        EXPECT_EQ(pago.dcbCaja->currentText(), QStringLiteral("Caja Taller"));
        // Nothing is paid in cash, which leaves a difference of 35 - 0 = 35. Sí, queued before
        // F10, sends it to her credit.
        escribir(pago.txtEfectivo, QStringLiteral("0"), false);
        guion.responder(Respuesta::Si);
        QTest::keyClick(&pago, Qt::Key_F10);
        return pago.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); }); // what to do next: nothing
    // Ctrl+F10 opens the payment screen that can leave a balance on credit; plain F10 opened the
    // cash one for the first bill.
    QTest::keyClick(v->findChild<QLineEdit*>(QStringLiteral("txtProducto")), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(textos().mid(antesCredito), QStringList{QStringLiteral("Hay una Diferencia de Q 35.00\r¿Desea dejarla al Crédito?")});
    // The whole 35 becomes her balance, well under the limit of 500.
    EXPECT_EQ(filas(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdCliente = ?"), {ana}), QStringList{QStringLiteral("35")});
    // Still 65 from the first bill, because a sale on credit must not add to the register.
    EXPECT_EQ(filas(QStringLiteral("SELECT Caja, Balance FROM Cajas")), QStringList{QStringLiteral("Caja Taller|65")});
    // Both orders are now tied to a sale of their own.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM OrdenesServicio o JOIN Ventas v ON v.IdVenta = o.IdVenta")), QStringLiteral("2"));
}

// Without this instantiation the two tests above would not run; it supplies the database that each
// run starts from.
ZELBO_INSTANCIAR_BD(TiendaNueva);
