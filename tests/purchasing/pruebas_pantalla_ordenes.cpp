// The order screen, the order and purchase chooser and the loads of the purchase screen, driven
// as a user drives them, offscreen.

#include "ComprasPrueba.h"

#include "catalog/frmPrecios.h"
#include "core/Avisos.h"
#include "core/NumeroDocumento.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "purchasing/OrdenCompra.h"
#include "purchasing/Proveedores.h"
#include "purchasing/frmCompras.h"
#include "purchasing/frmListaOCompra.h"
#include "purchasing/frmOCompras.h"
#include "sales/frmCredito.h"
#include "sales/frmDesc.h"
#include "search/frmLista.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "support/OtraEstacion.h"
#include "support/PrimeraImpresion.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RegistroFormularios.h"
#include "ui/frmMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::compras;

namespace {

const QString kOrdenes = QStringLiteral("Ordenes de Compras");

// Fixture shared by the tests below. It adds to the purchasing base a private settings file, a
// dummy layout, a recording print control and helpers that act on the widgets as a user would.
class PantallaOrdenes : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        // A fatal assertion or a skip in the base set-up returns only from that function, so it
        // has to be checked here before going on.
        if (HasFatalFailure() || IsSkipped()) return;
        // Kept so that TearDown can point the settings back; from the next line on, whatever the
        // screens store lands in the temporary folder.
        anterior_ = Registro::archivoActual();
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        RegistrarPantallasCompras();
        // The layout only has to exist as a file with the right extension: the print control
        // registered below looks at its name and not at its content.
        qib = dir_.filePath(QStringLiteral("orden.qib"));
        QFile f(qib);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        // The layout print control, recording the fields the screen's tags offer.
        RegistrarImprimirPlantilla([this](int, QWidget* pantalla, QString& archivo, int, int, QString& impresora, const QString& salida,
                                          QString&) {
            QStringList campos;
            for (QWidget* w : pantalla->findChildren<QWidget*>()) {
                const QString tag = TagDe(w);
                // Only widgets whose tag begins with "1," count as printable fields. The third
                // comma-separated part is the field's name, so a tag such as "1,x,NDoc" on a box
                // showing 1 is recorded as "NDoc=1".
                if (tag.isEmpty() || !tag.startsWith(QLatin1String("1,"))) continue;
                QString valor;
                if (auto* t = qobject_cast<QLineEdit*>(w)) valor = t->text();
                else if (auto* c = qobject_cast<QComboBox*>(w)) valor = c->currentText();
                else if (auto* d = qobject_cast<QDateEdit*>(w)) valor = d->text();
                campos << tag.section(QLatin1Char(','), 2, 2) + QLatin1Char('=') + valor;
            }
            // Sorted so that the record does not depend on the order in which the widgets were
            // created.
            campos.sort();
            // One string per print: layout file name, printer, output file name and the fields,
            // separated by bars, with the fields joined by semicolons. Tests check its beginning
            // or search it for a field.
            impresiones << QFileInfo(archivo).fileName() + QLatin1Char('|') + impresora + QLatin1Char('|') + QFileInfo(salida).fileName()
                    + QLatin1Char('|') + campos.join(QLatin1Char(';'));
            return 0;
        });
    }
    void TearDown() override
    {
        // An empty function takes each hook out again, so a finder or print control set by one
        // test cannot reach the next.
        RegistrarBuscarEnLista({});
        RegistrarCrearProveedor({});
        RegistrarElegirEnvio({});
        RegistrarImprimirPlantilla({});
        // Deleting one window may take another with it. The guarded pointers turn null in that
        // case, and deleting a null pointer does nothing. Widgets with a parent are left for the
        // parent to delete.
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent() && !w->inherits("QMenu")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        // The menu is unloaded after the loop, once the remaining top-level windows are gone.
        DescargarMnu();
        Registro::usarArchivo(anterior_);
        PreferenciasPorOmision();
        PruebaCompras::TearDown();
    }
    // Lets the screens finish their queued work. The second pass handles events posted during the
    // first. Deferred deletions are sent explicitly because processEvents alone does not carry out
    // a deleteLater requested outside a running event loop.
    static void asentar()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Replaces the content of a box by real key presses and confirms with Enter, so the screen
    // reacts as it does to a user; setText would skip the key handling.
    static void escribir(QLineEdit* e, const QString& t)
    {
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
    }
    // Returns the first top-level window of type F, hidden ones included, or null when there is
    // none. Callers check for null before using it.
    template <class F> static F* abierta()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F*>(w)) return f;
        return nullptr;
    }
    static QString celda(const GridLineas* g, int fila, int col) { return g->modelo()->celda(fila, col); }
    // Flattens the chosen columns into one "a|b|c" string per row. Every row of the model is
    // included, so an unexpected extra line makes the comparison fail as well.
    static QStringList lineas(const GridLineas* g, std::initializer_list<int> cols)
    {
        QStringList r;
        for (int f = 0; f < g->modelo()->rowCount(); ++f) {
            QStringList c;
            for (int col : cols) c << g->modelo()->celda(f, col);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    /// Opens an editor on a cell with a key and types the value.
    void editar(GridLineas* g, int fila, int col, Qt::Key tecla, const QString& valor)
    {
        // The cell must be current and the grid focused before the key is sent, since that key is
        // what opens the editor.
        g->setCurrentIndex(g->modelo()->index(fila, col));
        g->setFocus();
        QTest::keyClick(g, tecla);
        auto* e = qobject_cast<QLineEdit*>(g->editorAbierto());
        // A failed assertion leaves only this helper, not the calling test, so later checks in the
        // test still run and may fail too.
        ASSERT_TRUE(e);
        // Drops whatever the opening key left in the editor: opened with 5 and given "2.5", the
        // cell ends as 2.5 and not 52.5.
        e->clear();
        QTest::keyClicks(e, valor);
        QTest::keyClick(e, Qt::Key_Return);
        asentar();
    }
    /// "Sur" typed as the supplier finds "Distribuidora Sur"; the order screen from the menu.
    frmOCompras* abrirOrden()
    {
        // Only type 1 with the text "Sur" finds a supplier, number 2. Any other text comes back
        // unchanged with key 0, which is how a test reaches the dialog that creates a supplier.
        RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
            id = tipo == 1 && texto == QLatin1String("Sur") ? 2 : 0;
            return id ? QStringLiteral("Distribuidora Sur") : texto;
        });
        Mnu().Entrada(QStringLiteral("sbmOrCp"))->trigger();
        return abierta<frmOCompras>();
    }
    // Queues the answer to the next option menu. Call it before the action that opens the menu.
    // Positions count from 0; in the purchase screen's load menu 0 is a shipment, 1 an order and 2
    // a purchase.
    void elegirOpcion(int posicion)
    {
        guion.alAbrir([posicion](QDialog& d) {
            // The cast is unchecked, so the next dialog to open must really be the option menu;
            // the same holds for the other handlers that use static_cast.
            auto& m = static_cast<frmMenu&>(d);
            m.seleccionar(posicion);
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
    }
    // Queues the acceptance of the order and purchase chooser with F10. The optional function runs
    // first, to check the list or move to another row; without it the row current on opening is
    // taken.
    void aceptarLista(std::function<void(frmListaOCompra&)> antes = {})
    {
        // Captured by value because the handler runs later, when the chooser opens and this call
        // has long returned.
        guion.alAbrir([antes](QDialog& d) {
            auto& l = static_cast<frmListaOCompra&>(d);
            if (antes) antes(l);
            QTest::keyClick(l.dgrOrdenes, Qt::Key_F10);
            return l.result();
        });
    }

    // Script of the modal dialogs and message boxes. Dialog handlers and message answers are
    // queued apart: an answer may be queued before the handler of a dialog that opens earlier. It
    // also keeps the messages shown and the dialogs opened.
    DialogosGuion guion;
    // Holds the settings file, the layouts and the exports of one test; QTemporaryDir removes the
    // folder when the fixture is destroyed.
    QTemporaryDir dir_;
    QString anterior_;
    QString qib;
    // What the recording print control received, one entry per print in order.
    QStringList impresiones;
};

// One stored order loaded in two windows: the first replaces it with another line; the second,
// saving its older copy in its place, is refused and the first one's order stays.
TEST_P(PantallaOrdenes, DosVentanasReemplazanLaOrden)
{
    // The tests that type "A", "B" or "B6" into the product box store this first, so that the box
    // is set to work with codes.
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, kOrdenes);
    // Order 1 of supplier 2, with an amount of 5 that matches its single line of 1 x 5.
    EjecutarSql(QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, IdMov, IdProveedor, NDoc, Fecha, FechaEntrega, Monto, Descuento, Estado, IdPago) "
                               "VALUES (1, 0, 2, 1, ?, ?, 5, 0, 1, 1)"),
                {QDate::currentDate(), QDate::currentDate().addDays(1)});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleOrdenCompra (IdDetOrden, IdOrden, IdProducto, IdDerivado, Cantidad, Precio) VALUES (1, 1, 1, 0, 1, 5)"));
    QPointer<frmOCompras> a = abrirOrden();
    ASSERT_TRUE(a);
    frmOCompras b;
    b.show();
    // Both windows take their copy of order 1 before either saves, which is what makes the second
    // copy stale later. Each click consumes one queued chooser.
    for (frmOCompras* f : {a.data(), &b}) {
        aceptarLista();
        f->btnCargar->click();
        ASSERT_EQ(f->lnIdOrden, 1);
    }
    escribir(a->txtProducto, QStringLiteral("B"));
    // Saving over a loaded order shows two messages: the question whether to replace it, answered
    // Yes, and the notice of the result.
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(a, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden de Compra ingresada con éxito."));
    // Taken after the first save as the reference: product 1 and product 2, one of each. The
    // refused save must leave exactly these rows.
    const QStringList guardadas = filas(QStringLiteral("SELECT IdProducto, Cantidad FROM DetalleOrdenCompra ORDER BY IdDetOrden"));
    ASSERT_EQ(guardadas, (QStringList{QStringLiteral("1|1"), QStringLiteral("2|1")}));

    b.activateWindow();
    // The question is still asked and answered Yes; the refusal comes afterwards and takes the
    // second answer.
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(&b, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("La orden de compra cambió en otra estación: cárguela de nuevo."));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Cantidad FROM DetalleOrdenCompra ORDER BY IdDetOrden")), guardadas);
    // The refused save must not have stored its copy as a second order either.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM OrdenesCompra")), QStringLiteral("1"));
}

// The whole road: a supplier created from the order screen, three lines and a discount line,
// the order saved and printed, loaded into a purchase through the chooser and posted; the
// purchase's number typed again shows it locked with its payment, and it prints.
TEST_P(PantallaOrdenes, OrdenHastaCompraDeExtremoAExtremo)
{
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, kOrdenes);
    // Layouts are stored before the screens open, since the tick on the print option checked below
    // comes from them. Orders and invoice purchases keep theirs in separate sections.
    GuardarRegistro(QStringLiteral("Quib"), qib, 3, kOrdenes);
    GuardarRegistro(QStringLiteral("Quib"), qib, 3, QStringLiteral("Compras\\Factura"));
    QPointer<frmOCompras> o = abrirOrden();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->txtDocRg->text(), QStringLiteral("1"));
    EXPECT_TRUE(o->chkQuib->isChecked());

    // Cleared first so that the 2 expected further down can only come from this creation.
    byLlamada = 0;
    // The finder gives key 0 for this name, so the supplier dialog opens with the typed text
    // already filled in and F10 saves it.
    guion.alAbrir([](QDialog& d) {
        auto& p = static_cast<frmProveedores&>(d);
        EXPECT_EQ(p.txtProveedor->text(), QStringLiteral("Nuevo Prov"));
        QTest::keyClick(&p, Qt::Key_F10);
        return p.result();
    });
    escribir(o->txtProveedor, QStringLiteral("Nuevo Prov"));
    EXPECT_EQ(byLlamada, 2);
    ASSERT_EQ(o->llnIdProveedor, 3);
    EXPECT_EQ(o->txtProveedor->text(), QStringLiteral("Nuevo Prov"));

    for (const char* codigo : {"A", "B", "B6"}) escribir(o->txtProducto, QString::fromLatin1(codigo));
    editar(o->mshCompra, 0, colOrden::Cantidad, Qt::Key_5, QStringLiteral("2.5"));
    EXPECT_EQ(lineas(o->mshCompra, {colOrden::Cantidad, colOrden::Descripcion, colOrden::Costo, colOrden::Monto, colOrden::IdProducto,
                                    colOrden::IdDerivado}),
              (QStringList{QStringLiteral("2.5|Aceite|5.00|12.50|1|0"), QStringLiteral("1|Bebida|24.00|24.00|2|0"),
                           QStringLiteral("1|Media caja|12.00|12.00|2|7")}));
    EXPECT_EQ(o->txtTotal->text(), QStringLiteral("48.50"));

    // Enter on the total opens the discount dialog. Taking 8.5 from 48.50 leaves 40.00, shown in
    // both the sub-total and the total, and the discount takes the fourth row of the grid.
    guion.alAbrir([](QDialog& d) {
        auto& f = static_cast<frmDesc&>(d);
        EXPECT_TRUE(f.btnTipoDes->isHidden());
        f.txtDesc->setText(QStringLiteral("8.5"));
        QTest::keyClick(&f, Qt::Key_Return);
        return f.result();
    });
    o->txtTotal->setFocus();
    QTest::keyClick(o->txtTotal, Qt::Key_Return);
    EXPECT_EQ(celda(o->mshCompra, 3, colOrden::Descripcion), QStringLiteral("Descuento"));
    EXPECT_EQ(o->txtSubTotal->text(), QStringLiteral("40.00"));
    EXPECT_EQ(o->txtTotal->text(), QStringLiteral("40.00"));
    EXPECT_EQ(o->txtTLetras->text(), QStringLiteral("Cuarenta exactos."));

    // One answer is enough: the proposed number is free, so nothing is asked and only the success
    // notice appears.
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(o, Qt::Key_F10);
    // Fatal on purpose: reading the last element of an empty list is not allowed, so the test has
    // to stop here if no message came.
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden de Compra ingresada con éxito."));
    EXPECT_FALSE(o->btnAceptar->isEnabled());
    EXPECT_TRUE(o->txtProducto->isReadOnly());
    // The header keeps the net amount, 40, beside the discount, 8.5. Payment 1 is the one printed
    // as "Contado" below.
    EXPECT_EQ(uno(QStringLiteral("SELECT IdProveedor, NDoc, Monto, Descuento, IdPago FROM OrdenesCompra")), QStringLiteral("3|1|40|8.5|1"));
    // The discount is stored as a detail row too, with product 0, quantity 1 and a positive price
    // of 8.5.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, Cantidad, Precio FROM DetalleOrdenCompra ORDER BY IdDetOrden")),
              (QStringList{QStringLiteral("1|0|2.5|5"), QStringLiteral("2|0|1|24"), QStringLiteral("2|7|1|12"), QStringLiteral("0|0|1|8.5")}));

    o->btnPrint->click();
    ASSERT_EQ(impresiones.size(), 1);
    EXPECT_TRUE(impresiones[0].startsWith(QStringLiteral("orden.qib|")));
    for (const char* campo : {"Proveedor=Nuevo Prov", "NDoc=1", "Total=40.00", "TotalenLetras=Cuarenta exactos.", "Forma de Pago=Contado"})
        EXPECT_TRUE(impresiones[0].contains(QString::fromUtf8(campo))) << campo << " in " << impresiones[0].toStdString();

    // Into a purchase: the kind menu, the chooser, then posted on credit.
    Mnu().Entrada(QStringLiteral("sbmCmpr"))->trigger();
    QPointer<frmCompras> c = abierta<frmCompras>();
    ASSERT_TRUE(c);
    // The load button opens two dialogs in a row, the kind menu and the chooser, so both are
    // queued in that order before the click.
    elegirOpcion(1);
    aceptarLista([](frmListaOCompra& l) {
        EXPECT_EQ(l.lblTitulo[1]->text(), QStringLiteral("Ordenes de Compra"));
        EXPECT_EQ(l.Valor(QStringLiteral("Proveedor")).toString(), QStringLiteral("Nuevo Prov"));
    });
    c->btnCargar->click();
    EXPECT_EQ(c->llnIdProveedor, 3);
    // The discount line arrives with a positive 8.50 and no presentation, yet it counts against
    // the total: 12.50 + 24.00 + 12.00 - 8.50 = 40.00.
    EXPECT_EQ(lineas(c->mshCompra, {col::Cantidad, col::Costo, col::Importe, col::IdProducto, col::IdDerivado}),
              (QStringList{QStringLiteral("2.5|5.00|12.50|1|0"), QStringLiteral("1|24.00|24.00|2|0"), QStringLiteral("1|12.00|12.00|2|7"),
                           QStringLiteral("1|8.50|8.50|0|")}));
    EXPECT_EQ(c->txtTotal->text(), QStringLiteral("40.00"));

    c->txtDocRg->setText(QStringLiteral("321"));
    // Adding the payment also opens two dialogs: option 2 is credit, followed by its own dialog,
    // where the due date is set. That date is looked for again once the purchase is reloaded.
    elegirOpcion(2);
    guion.alAbrir([](QDialog& d) {
        auto& f = static_cast<frmCredito&>(d);
        f.dtpFecha->setDate(QDate(2027, 1, 31));
        QTest::keyClick(&f, Qt::Key_F10);
        return f.result();
    });
    c->btnAdd->click();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(c, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Compra realizada con éxito."));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdProveedor, NDoc, Monto FROM Compras")), QStringLiteral("3|321|40"));

    // The number typed again, for the same supplier: shown locked, with its credit.
    c->btnNuevo->click();
    // The finder set when the order screen was opened only knows "Sur", so it is replaced by one
    // that answers any text with the new supplier, number 3.
    RegistrarBuscarEnLista([](quint8, const QString&, int& id) {
        id = 3;
        return QStringLiteral("Nuevo Prov");
    });
    escribir(c->txtProveedor, QStringLiteral("Nuevo"));
    // The existing number is recognised for one supplier only, so the supplier has to be in place
    // before the number is typed.
    ASSERT_EQ(c->llnIdProveedor, 3);
    guion.responder(Respuesta::Si);
    escribir(c->txtDocRg, QStringLiteral("321"));
    // Leaving the number box and draining the event queue lets the reload finish before its result
    // is checked.
    c->txtProducto->setFocus();
    asentar();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El número del documento\rde compra ya existe\rPara este proveedor. ¿Desea Cargarlo?"));
    EXPECT_TRUE(c->blCompraCargada);
    EXPECT_FALSE(c->btnAceptar->isEnabled());
    // The number is locked together with the accept button, so a posted purchase cannot be stored
    // again under another number.
    EXPECT_FALSE(c->txtDocRg->isEnabled());
    ASSERT_EQ(c->lstDocPago->count(), 1);
    EXPECT_EQ(c->lstDocPago->item(0)->text(), QStringLiteral("Crédito"));
    EXPECT_EQ(c->dtpFechaPago->date(), QDate(2027, 1, 31));
    EXPECT_EQ(c->txtTotal->text(), QStringLiteral("40.00"));

    c->btnPrint->click();
    ASSERT_EQ(impresiones.size(), 2);
    for (const char* campo : {"Proveedor=Nuevo Prov", "NDoc=321", "Documento=Factura", "Total=40.00"})
        EXPECT_TRUE(impresiones[1].contains(QString::fromUtf8(campo))) << campo << " in " << impresiones[1].toStdString();
    // No answer is queued for the next F10; comparing the message counts shows that the key raised
    // nothing at all.
    const int mensajes = guion.mensajes.size();
    QTest::keyClick(c, Qt::Key_F10); // a shown purchase posts nothing
    EXPECT_EQ(guion.mensajes.size(), mensajes);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Compras")), QStringLiteral("1"));
}

// On a new installation an order and the purchase made from it print on their own starting
// layouts, with no file chosen: number, supplier, date, lines and total.
TEST_P(PantallaOrdenes, OrdenYCompraSeImprimenConLasPlantillasIniciales)
{
    using plantilla::DocumentoInicial;
    // Created before the screens, because they show the name of the starting layout as soon as
    // they open. In this test the prints are read from this object and not from the fixture's
    // list.
    PrimeraImpresion primera(dir_.path());
    ASSERT_GT(primera.instaladas, 0);
    const QString pdfOrden = primera.pdf(kOrdenes), pdfCompra = primera.pdf(QStringLiteral("Compras\\Factura"));
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, kOrdenes);
    QPointer<frmOCompras> o = abrirOrden();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->chkQuib->text(), PrimeraImpresion::nombre(DocumentoInicial::OrdenCompra));
    escribir(o->txtProveedor, QStringLiteral("Sur"));
    for (const char* codigo : {"A", "B"}) escribir(o->txtProducto, QString::fromLatin1(codigo));
    // 2 x 5.00 plus 1 x 24.00 gives the 34.00 expected in both documents.
    editar(o->mshCompra, 0, colOrden::Cantidad, Qt::Key_2, QStringLiteral("2"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(o, Qt::Key_F10);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden de Compra ingresada con éxito."));
    o->btnPrint->click();

    Mnu().Entrada(QStringLiteral("sbmCmpr"))->trigger();
    QPointer<frmCompras> c = abierta<frmCompras>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->chkQuib->text(), PrimeraImpresion::nombre(DocumentoInicial::Compra));
    // Position 1 loads an order, and the chooser's current row is the only order stored. The
    // supplier and the lines of the purchase come from it.
    elegirOpcion(1);
    aceptarLista();
    c->btnCargar->click();
    c->txtDocRg->setText(QStringLiteral("321"));
    elegirOpcion(2);
    // The credit dialog is accepted with the date it proposes, as the due date plays no part in
    // this test.
    guion.alAbrir([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    c->btnAdd->click();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(c, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Compra realizada con éxito."));
    c->btnPrint->click();

    EXPECT_EQ(primera.impresos, (QStringList{PrimeraImpresion::nombre(DocumentoInicial::OrdenCompra) + QLatin1Char('|'),
                                             PrimeraImpresion::nombre(DocumentoInicial::Compra) + QLatin1Char('|')}));
    // Texts that both PDFs must contain; each check adds the ones proper to its document.
    const QStringList comunes{QStringLiteral("Proveedor: Distribuidora Sur"), QStringLiteral("Fecha: ") + TextoFecha(QDate::currentDate()),
                              QStringLiteral("Total: 34.00")};
    QString texto;
    // The call returns the expected texts it did not find, so an empty list means that all of them
    // are there. It also hands back the text of the PDF, shown when the check fails.
    EXPECT_EQ(PrimeraImpresion::faltanEnPdf(pdfOrden,
                                            QStringList{QStringLiteral("Orden de compra"), QStringLiteral("Número: 1"),
                                                        QStringLiteral("2 Aceite 5.00 10.00"), QStringLiteral("1 Bebida 24.00 24.00")}
                                                + comunes,
                                            &texto),
              QStringList())
        << texto.toStdString();
    // Has to come before the next call, which overwrites the text with that of the purchase.
    EXPECT_FALSE(texto.contains(QStringLiteral("Documento:"))) << "an order has no series";
    // The purchase grid describes a line by its code and name.
    EXPECT_EQ(PrimeraImpresion::faltanEnPdf(pdfCompra,
                                            QStringList{QStringLiteral("Compra"), QStringLiteral("Documento: Factura"),
                                                        QStringLiteral("Número: 321"), QStringLiteral("2 A Aceite 5.00 10.00"),
                                                        QStringLiteral("1 B Bebida 24.00 24.00")}
                                                + comunes,
                                            &texto),
              QStringList())
        << texto.toStdString();
}

// The order checks in turn: supplier, lines, the zero number, then a typed number in use
// (answered No: it stays for the user to change, nothing stored). The proposal, taken by another
// station while the screen shows it, is stored under the next free number and said so.
TEST_P(PantallaOrdenes, ChequeosYNumeracion)
{
    frmOCompras o;
    o.show();
    // Each check stops the save at its first failure, so every step repairs one thing and runs
    // into the next message.
    guion.responder(Respuesta::Aceptar);
    o.btnAceptar_Click();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Seleccione un proveedor."));
    // No finder is registered here, so the key and the name are set directly.
    o.llnIdProveedor = 2;
    o.txtProveedor->setText(QStringLiteral("Distribuidora Sur"));
    guion.responder(Respuesta::Aceptar);
    o.btnAceptar_Click();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Detalle de Compra"));

    o.AgregarProducto(1);
    o.txtDocRg->setText(QStringLiteral("0"));
    guion.responder(Respuesta::Aceptar);
    o.btnAceptar_Click();
    EXPECT_EQ(guion.mensajes.last().texto, TextoNumeroInvalido(QStringLiteral("0")));
    // An empty number counts as zero but is asked about, where a typed "0" is refused as invalid.
    // Answering No stores nothing, as the count shows.
    o.txtDocRg->clear();
    guion.responder(Respuesta::No);
    o.btnAceptar_Click();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El número de la Orden\rde compra es cero\r¿Desea continuar"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM OrdenesCompra")), QStringLiteral("0"));

    // Stored without a screen: order 9 of supplier 1, which the number typed next runs into.
    DatosOrden otra;
    otra.idProveedor = 1;
    otra.nDoc = 9;
    otra.fecha = otra.fechaEntrega = QDate(2026, 1, 1);
    GuardarOrden(otra);
    o.txtDocRg->selectAll();
    // Typed with keys and not with setText, because a number typed by the user and one proposed by
    // the screen are treated differently when already taken.
    QTest::keyClicks(o.txtDocRg, QStringLiteral("9"));
    // Emptied so that the count of 1 covers this save alone: a single question, and no success
    // notice after the No.
    guion.mensajes.clear();
    guion.responder(Respuesta::No);
    o.btnAceptar_Click();
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¿Reemplazar la orden actual?"));
    EXPECT_EQ(o.txtDocRg->text(), QStringLiteral("9"));
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc, IdProveedor FROM OrdenesCompra ORDER BY NDoc")), QStringList{QStringLiteral("9|1")});

    o.LimpiarPantalla();
    // The proposal follows the highest number stored: 9 is in use, so 10 is offered.
    ASSERT_EQ(o.txtDocRg->text(), QStringLiteral("10"));
    o.llnIdProveedor = 2;
    o.txtProveedor->setText(QStringLiteral("Distribuidora Sur"));
    o.AgregarProducto(1);
    {
        // The other station takes number 10 after the screen has proposed it. The block ends its
        // connection object before the screen saves.
        prueba::OtraEstacion e(datos_);
        ASSERT_TRUE(e.ejecutar(QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, IdMov, IdProveedor, NDoc, Estado) VALUES (50, 0, 1, 10, 1)")))
            << e.error;
    }
    guion.mensajes.clear();
    // Two notices this time: the change from 10 to 11, then the success. The other station's order
    // 10 stays as it was.
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    o.btnAceptar_Click();
    QStringList textos;
    for (const auto& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("La Orden de Compra se guardó con el No. 11: el No. 10 ya lo había tomado otro documento."),
                                   QStringLiteral("Orden de Compra ingresada con éxito.")}));
    EXPECT_EQ(o.txtDocRg->text(), QStringLiteral("11"));
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc, IdProveedor FROM OrdenesCompra ORDER BY NDoc")),
              (QStringList{QStringLiteral("9|1"), QStringLiteral("10|1"), QStringLiteral("11|2")}));
}

// Lines: a second discount is refused, a typed discount above the sub-total returns to 0,
// deleting the discount line frees the discount, the presentations pop-up adds a line.
TEST_P(PantallaOrdenes, LineasYDescuentos)
{
    frmOCompras o;
    o.show();
    // Product 2 enters at 24.00, the amount the discounts below are measured against.
    o.AgregarProducto(2);
    o.txtDesc->setReadOnly(false);
    // Queued before the typing because the message appears between key presses: 3 still fits under
    // 24.00, 30 does not, and the box goes back to 0.
    guion.responder(Respuesta::Aceptar);
    o.txtDesc->setFocus();
    o.txtDesc->selectAll();
    QTest::keyClicks(o.txtDesc, QStringLiteral("30"));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Descuento mayor a Total"));
    EXPECT_EQ(o.txtDesc->text(), QStringLiteral("0"));
    EXPECT_TRUE(o.cyDescuento.esCero());

    // 24.00 - 4.00 = 20.00. The second discount is refused and must leave that total alone.
    o.AgregarDescuento(Dinero::desdeTexto(QStringLiteral("4")));
    guion.responder(Respuesta::Aceptar);
    o.AgregarDescuento(Dinero::desdeTexto(QStringLiteral("1")));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Ya aplicó un descuento."));
    EXPECT_EQ(o.txtTotal->text(), QStringLiteral("20.00"));

    // Row 0 is the product and row 1 the discount. Removing the latter must clear the stored
    // discount as well, or the total would not return to 24.00.
    o.mshCompra->setCurrentIndex(o.mshCompra->modelo()->index(1, colOrden::Descripcion));
    o.mshCompra->setFocus();
    QTest::keyClick(o.mshCompra, Qt::Key_Delete);
    EXPECT_TRUE(o.cyDescuento.esCero());
    EXPECT_EQ(o.txtTotal->text(), QStringLiteral("24.00"));

    // Enter on the description opens the list of presentations over the grid, and Enter there adds
    // the current one as a line of its own.
    o.mshCompra->setCurrentIndex(o.mshCompra->modelo()->index(0, colOrden::Descripcion));
    o.mshCompra->setFocus();
    QTest::keyClick(o.mshCompra, Qt::Key_Return);
    ASSERT_TRUE(o.mshDerivados->isVisible());
    QTest::keyClick(o.mshDerivados, Qt::Key_Return);
    EXPECT_EQ(lineas(o.mshCompra, {colOrden::Cantidad, colOrden::Descripcion, colOrden::Costo}),
              (QStringList{QStringLiteral("1|Bebida|24.00"), QStringLiteral("1|Media caja|12.00")}));

    // The quantity takes no sign: "-3" typed is 3.
    editar(o.mshCompra, 0, colOrden::Cantidad, Qt::Key_Return, QStringLiteral("-3"));
    EXPECT_EQ(celda(o.mshCompra, 0, colOrden::Cantidad), QStringLiteral("3"));

    // Saved, the grid no longer edits.
    o.btnAceptar->setEnabled(false);
    o.mshCompra->setCurrentIndex(o.mshCompra->modelo()->index(0, colOrden::Cantidad));
    // A digit on the quantity normally opens the editor; here it must open none.
    QTest::keyClick(o.mshCompra, Qt::Key_5);
    EXPECT_EQ(o.mshCompra->editorAbierto(), nullptr);
}

// A stored order comes back with its client lines and its discount as a line; a suggested
// order without supplier shows its placeholder name, key 0 and tomorrow's delivery.
TEST_P(PantallaOrdenes, CargarOrdenGuardada)
{
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos) VALUES (5, 1, 'Ana', 'Pérez')"));
    // Order 1 is complete. Order 2 lacks supplier, number and delivery date, which makes it a
    // suggested one.
    EjecutarSql(QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, IdMov, IdProveedor, NDoc, Fecha, FechaEntrega, Monto, Descuento, Estado, IdPago) "
                               "VALUES (1, 0, 2, 4, '2026-12-01', '2026-12-09', 90, 10, 1, 1), (2, 0, NULL, NULL, '2026-12-02', NULL, 0, 0, 1, 1)"));
    // Order 1 adds up to 10 x 5 + 2 x 25 = 100, less its discount of 10, the stored 90. One line
    // has a client and state 0, shown as "No"; the lines with null in both show blanks.
    EjecutarSql(QStringLiteral("INSERT INTO DetalleOrdenCompra (IdDetOrden, IdOrden, IdProducto, IdDerivado, Cantidad, Precio, IdCliente, Estado) VALUES "
                               "(1, 1, 1, 0, 10, 5, NULL, NULL), (2, 1, 2, 7, 2, 25, 5, 0), (3, 2, 1, 0, 1, 5, NULL, NULL)"));
    frmOCompras o;
    o.show();
    aceptarLista([](frmListaOCompra& l) {
        EXPECT_EQ(l.filas(), 2);
        // Order 1 has the earlier date and so sits in the second row.
        l.dgrOrdenes->setCurrentIndex(l.dgrOrdenes->model()->index(1, 1)); // oldest last
    });
    o.btnCargar_Click();
    EXPECT_EQ(o.llnIdProveedor, 2);
    EXPECT_EQ(o.lnIdOrden, 1);
    EXPECT_EQ(o.txtDocRg->text(), QStringLiteral("4"));
    EXPECT_EQ(o.dtpFechaE->date(), QDate(2026, 12, 9));
    // No discount row was stored for this order: the third line is made from the header's discount
    // of 10.
    EXPECT_EQ(lineas(o.mshCompra, {colOrden::Cantidad, colOrden::Descripcion, colOrden::Monto, colOrden::Cliente, colOrden::Confirmado}),
              (QStringList{QStringLiteral("10|Aceite|50.00||"), QStringLiteral("2|Media caja|50.00|Ana Pérez|No"),
                           QStringLiteral("1|Descuento|10.00||")}));
    EXPECT_EQ(o.txtSubTotal->text(), QStringLiteral("90.00"));
    EXPECT_EQ(o.txtTotal->text(), QStringLiteral("90.00"));

    // No row is chosen this time, so the newest order, the one without supplier, is accepted.
    aceptarLista([](frmListaOCompra& l) {
        EXPECT_EQ(l.Valor(QStringLiteral("Proveedor")).toString(), QStringLiteral("(Orden de Compra Sugerida)"));
    });
    o.btnCargar_Click();
    // Key 0 must replace the 2 left by the previous load, or the suggested order would pass for
    // one of that supplier.
    EXPECT_EQ(o.llnIdProveedor, 0);
    EXPECT_EQ(o.txtProveedor->text(), QStringLiteral("(Orden de Compra Sugerida)"));
    EXPECT_EQ(o.dtpFechaE->date(), QDate::currentDate().addDays(1));
    EXPECT_EQ(o.txtTotal->text(), QStringLiteral("0.00"));
}

// The three lists, the purchase lists' hidden delete, deleting an order with its lines, an
// empty list that accepts nothing, and the heading sort.
TEST_P(PantallaOrdenes, ListasDelSelector)
{
    // Three purchases that differ in state. Only the one in state 3 is listed as lacking its
    // entry; the full list shows states 3 and 1 and leaves out state 0.
    EjecutarSql(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) VALUES "
                               "(1, 0, 2, 10, 50, '2026-12-01', 30, 0, 3), (2, 0, 2, 10, 51, '2026-12-05', 10, 0, 1), "
                               "(3, 0, 2, 10, 52, '2026-12-06', 20, 0, 0)"));
    frmListaOCompra l;
    l.show();
    EXPECT_EQ(l.filas(), 0);
    // With no row to hand back, accepting leaves the chooser open.
    l.Aceptar();
    EXPECT_TRUE(l.isVisible());
    l.Eliminar(); // nothing to delete, nothing asked

    // Values are read from the current row, so the helper moves through the rows one by one and
    // leaves the last one current.
    auto lista = [&l] {
        QStringList r;
        for (int f = 0; f < l.filas(); ++f) {
            l.dgrOrdenes->setCurrentIndex(l.dgrOrdenes->model()->index(f, 1));
            r << l.Valor(QStringLiteral("IdOrden")).toString() + QLatin1Char('|') + l.Valor(QStringLiteral("Documento")).toString();
        }
        return r;
    };
    // The two flags choose the list and are read when the form loads, so each change needs a new
    // load to take effect.
    l.pblCompra = true;
    l.Form_Load();
    EXPECT_EQ(l.lblTitulo[1]->text(), QStringLiteral("Compras sin ingreso"));
    EXPECT_TRUE(l.btnEliminar->isHidden());
    EXPECT_EQ(lista(), QStringList{QStringLiteral("1|Factura")});
    l.pblEstadoCompra = true;
    l.Form_Load();
    EXPECT_EQ(l.lblTitulo[1]->text(), QStringLiteral("Compras"));
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("2|Factura"), QStringLiteral("1|Factura")}));
    // Sorting twice by the same heading; only the order after the second call is checked.
    l.Ordenar(5);
    l.Ordenar(5);
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("2|Factura"), QStringLiteral("1|Factura")}));

    DatosOrden d;
    d.idProveedor = 2;
    d.fecha = d.fechaEntrega = QDate(2026, 12, 1);
    d.lineas = {LineaGrid{{QStringLiteral("1"), QStringLiteral("Aceite"), QStringLiteral("5.00"), QStringLiteral("5.00"), QStringLiteral("1"),
                           {}, {}, {}, {}, {}, {}, QStringLiteral("0")}}};
    // The same data is stored twice with a different number each time, which gives two orders. The
    // key of the first is kept to follow its deletion.
    d.nDoc = 1;
    const int a = GuardarOrden(d).idOrden;
    d.nDoc = 2;
    GuardarOrden(d);
    frmListaOCompra o;
    o.show();
    EXPECT_FALSE(o.btnEliminar->isHidden());
    ASSERT_EQ(o.filas(), 2);
    // Both orders carry the same date; the row current on opening is the first one saved, and it
    // is the one deleted below.
    EXPECT_EQ(o.Valor(QStringLiteral("IdOrden")).toInt(), a);
    guion.responder(Respuesta::Si);
    QTest::keyClick(o.dgrOrdenes, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Desea eliminar esta orden?"));
    EXPECT_EQ(o.filas(), 1);
    // The lines have to go with the order, otherwise rows pointing to a deleted order would
    // remain.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DetalleOrdenCompra WHERE IdOrden = ?"), {a}), QStringLiteral("0"));
    QTest::keyClick(o.dgrOrdenes, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(o.Cancelo);
}

// A shipment fills a new purchase in shipment mode; a cancelled chooser leaves a cleared
// screen with no load mode; "Envío" without its chooser says so.
TEST_P(PantallaOrdenes, CargarEnvio)
{
    // A single-unit presentation of product 2, needed so that a quantity short of a full case can
    // be shown in units.
    EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (8, 2, 'B1', 'Unidad', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado) "
                               "VALUES (3, 1, 2, 8, 1, 'Normal', 3, 1, 1, 1, 1)"));
    // The shipment carries 27 units. At 12 to the case that is 2 cases at 24.00 = 48.00, with 3
    // units left over at 24.00 / 12 = 2.00, which makes 6.00.
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES (1, 40, 2, 27)"));
    frmCompras c;
    c.show();
    // No shipment chooser is registered yet, so option 0 can only end in the message, and the
    // screen must not stay in shipment mode.
    guion.responder(Respuesta::Aceptar);
    elegirOpcion(0);
    c.btnCargar_Click();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El diálogo de envíos no está disponible."));
    EXPECT_FALSE(c.blCargarEnvio);

    // Stands in for the shipment dialog and picks movement 40, the one stored above.
    RegistrarElegirEnvio([] { return 40; });
    elegirOpcion(0);
    c.btnCargar_Click();
    EXPECT_TRUE(c.blCargarEnvio);
    EXPECT_EQ(c.lnIdMovPV, 40);
    EXPECT_FALSE(c.chkIngreso->isChecked());
    EXPECT_EQ(lineas(c.mshCompra, {col::Cantidad, col::Costo, col::Importe, col::IdDerivado}),
              (QStringList{QStringLiteral("2|24.00|48.00|0"), QStringLiteral("3|2.00|6.00|8")}));

    elegirOpcion(2);
    // The chooser is cancelled with Ctrl+Z while the shipment is still on screen, so the checks
    // below also show that its lines and its mode were cleared.
    guion.alAbrir([](QDialog& d) {
        auto& l = static_cast<frmListaOCompra&>(d);
        EXPECT_EQ(l.lblTitulo[1]->text(), QStringLiteral("Compras"));
        QTest::keyClick(l.dgrOrdenes, Qt::Key_Z, Qt::ControlModifier);
        return l.result();
    });
    c.btnCargar_Click();
    EXPECT_FALSE(c.blCargarEnvio || c.blCargarOrden || c.blCargarCompra);
    EXPECT_FALSE(c.mshCompra->modelo()->usada(0));
}

// Unticked, the print action chooses a layout instead of printing: a file of another kind is
// refused and the stored layout stays; a layout file is stored with the printer chosen. The
// export offers "Orden_" and the number and passes "Imagen" and the picture's path.
TEST_P(PantallaOrdenes, PlantillaYExportacion)
{
    // Stored before the screen is built, because the tick is set from it at that moment.
    GuardarRegistro(QStringLiteral("Quib"), qib, 3, kOrdenes);
    frmOCompras o;
    o.show();
    ASSERT_TRUE(o.chkQuib->isChecked());
    o.chkQuib->setChecked(false);
    const QString otro = dir_.filePath(QStringLiteral("otro.txt"));
    const QString nueva = dir_.filePath(QStringLiteral("nueva.qib"));
    // Both files are empty, so the refusal of one and the acceptance of the other depend on the
    // name alone.
    for (const QString& ruta : {otro, nueva}) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Selects the path in the file dialog and reports it accepted, with no need to press its
    // buttons.
    auto elegir = [this](const QString& ruta) {
        guion.alAbrir([ruta](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(ruta);
            return int(QDialog::Accepted);
        });
    };
    elegir(otro);
    guion.responder(Respuesta::Aceptar);
    o.ImprimirOrden(1);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Archivo no válido"));
    // A refused file leaves the earlier layout in the settings, and the option stays unticked.
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, kOrdenes), qib);
    EXPECT_FALSE(o.chkQuib->isChecked());

    elegir(nueva);
    guion.alAbrir([](QDialog&) { return int(QDialog::Accepted); }); // the printer
    o.ImprimirOrden(1);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, kOrdenes), nueva);
    EXPECT_EQ(o.chkQuib->text(), QStringLiteral("nueva.qib"));
    EXPECT_TRUE(o.chkQuib->isChecked());
    // Choosing a layout is a separate step from printing with it, so nothing may have been printed
    // yet.
    EXPECT_TRUE(impresiones.isEmpty());

    QString propuesto;
    guion.alAbrir([&](QDialog& d) {
        auto& f = static_cast<QFileDialog&>(d);
        // Qt's own file dialog gives its name box this object name. It is read before selectFile
        // puts another name in it.
        propuesto = f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        f.selectFile(dir_.filePath(QStringLiteral("salida")));
        return int(QDialog::Accepted);
    });
    // Argument 2 exports where 1 prints. The order is new and proposes number 1, hence "Orden_1".
    // The name "salida" is chosen without extension and reaches the print control as "salida.jpg".
    o.ImprimirOrden(2);
    EXPECT_EQ(propuesto, QStringLiteral("Orden_1"));
    ASSERT_EQ(impresiones.size(), 1);
    EXPECT_TRUE(impresiones[0].startsWith(QStringLiteral("nueva.qib|Imagen|salida.jpg|"))) << impresiones[0].toStdString();
}

// The price editor gets the grid's items on its purchase page; a user who may not open
// "Precios" is offered nothing.
TEST_P(PantallaOrdenes, ActualizacionDePrecios)
{
    frmOCompras o;
    o.show();
    o.AgregarProducto(1);
    // The grid now holds a product and a discount; the single item expected in the editor shows
    // that the discount line is not passed on.
    o.AgregarDescuento(Dinero::desdeTexto(QStringLiteral("1")));
    guion.alAbrir([](QDialog& d) {
        // A cast to a reference throws if another dialog opens, so the test fails instead of
        // reading the wrong type.
        auto& p = dynamic_cast<catalogo::frmPrecios&>(d);
        EXPECT_EQ(p.NombreControl, QStringLiteral("mshCompra"));
        EXPECT_EQ(p.items().size(), 1u);
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&o, Qt::Key_F8);
    EXPECT_EQ(guion.modales.size(), 1);

    AplicarPermisos(Mnu(), QString());
    // No handler is queued for this second F8, and the count of opened dialogs must stay at 1.
    QTest::keyClick(&o, Qt::Key_F8);
    EXPECT_EQ(guion.modales.size(), 1);
}

// The item list is asked to query again whenever the destination changes, on both screens.
TEST_P(PantallaOrdenes, DestinoNuevoRenuevaLaLista)
{
    frmCompras c;
    frmOCompras o;
    for (QComboBox* destino : {c.dcbIngreso, o.dcbOrigen}) {
        // Two entries are needed because the test has to move to a different one: selecting the
        // current index again would signal no change.
        ASSERT_GE(destino->count(), 2);
        // The list is a single object shared by both screens. It is marked with a value other than
        // 0 on each turn, so that the 0 can only come from the change of destination.
        frmLista::instancia().byUltima = 28;
        destino->setCurrentIndex(destino->currentIndex() == 0 ? 1 : 0);
        EXPECT_EQ(frmLista::instancia().byUltima, 0) << destino->objectName().toStdString();
    }
    frmLista::instancia().byUltima = 28;
    // Clearing the screen must make the list query again too, even though the user picked no
    // destination.
    c.LimpiarPantalla();
    EXPECT_EQ(frmLista::instancia().byUltima, 0);
}

} // namespace

// The tests above are parameterised, and GoogleTest runs them only for the parameters an
// instantiation supplies; without this line none of them would run.
ZELBO_INSTANCIAR_BD(PantallaOrdenes);
