// The layout designer through its own controls: the start state, every element kind from the menu
// saved and opened again, the questions before a document is replaced, the two dialogs, printing,
// and the files it writes read by the sale screen's readers and printed for a registered screen.

#include "ConfigPrueba.h"

#include "config/DialogosQuib.h"
#include "config/Quib.h"
#include "config/frmQuib.h"
#include "sales/DetalleDocumento.h"
#include "sales/ReciboTexto.h"
#include "shell/Arranque.h"
#include "shell/PantallasMenu.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/PlantillasIniciales.h"
#include "ui/RegistroFormularios.h"
#include "ui/RenderizadorPlantilla.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::config;
namespace Campo = zelbo::plantilla::Campo;
namespace Item = zelbo::plantilla::Item;

namespace {

// A screen of the program that offers a client field and the sale's detail list.
struct PantallaPrueba {
    QWidget w;
    QLineEdit* txtCliente;
    QStandardItemModel* modelo;
    PantallaPrueba()
    {
        w.setObjectName(QStringLiteral("frmPruebaDoc"));
        w.setWindowTitle(QStringLiteral("Documento de prueba"));
        txtCliente = new QLineEdit(&w);
        txtCliente->setObjectName(QStringLiteral("txtCliente"));
        FijarTag(txtCliente, QStringLiteral("1,3,CLIENTE,0"));
        auto* nit = new QLineEdit(&w);
        nit->setObjectName(QStringLiteral("txtNit"));
        FijarTag(nit, QStringLiteral("1,3,NIT,0"));
        modelo = new QStandardItemModel(0, 3, &w);
        auto* grid = new QTableView(&w);
        grid->setObjectName(QStringLiteral("mshVenta"));
        grid->setModel(modelo);
        FijarTag(grid, QStringLiteral("2,11,Cantidad,0;2,11,Descripción,1;2,11,Monto,2"));
    }
    void fila(const QString& c, const QString& d, const QString& m)
    {
        modelo->appendRow({new QStandardItem(c), new QStandardItem(d), new QStandardItem(m)});
    }
};

class Disenador : public PruebaConfig {
protected:
    void SetUp() override
    {
        PruebaConfig::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        FijarCarpetaDatos(dir.path());
        InstalarRenderizadorPlantilla();
    }
    void TearDown() override
    {
        RegistrarImprimirPlantilla({});
        FijarCarpetaDatos(QString());
        PruebaConfig::TearDown();
    }
    QString ruta(const char* n) const { return dir.filePath(QString::fromLatin1(n)); }

    /// Clicks the menu button and then the item in the open menu (the submenu "Lineas" is opened
    /// by its own entry first).
    static void elegir(frmQuib& f, QAction* a)
    {
        QTest::mouseClick(f.btnQuib, Qt::LeftButton);
        ASSERT_TRUE(f.mnuMenu->isVisible());
        QMenu* m = f.mnuMenu;
        if (f.sbmLineas->actions().contains(a)) {
            const QPoint p = m->actionGeometry(f.sbmLineas->menuAction()).center();
            QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, p);
            m = f.sbmLineas;
            ASSERT_TRUE(m->isVisible());
        }
        const QPoint p = m->actionGeometry(a).center();
        QTest::mouseMove(m->windowHandle(), p);
        QTest::mouseClick(m->windowHandle(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }
    /// The file dialog answered with `archivo`, or cancelled when it is empty.
    static std::function<int(QDialog&)> archivo(const QString& archivo)
    {
        return [archivo](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("dlgUno"));
            if (archivo.isEmpty()) return int(QDialog::Rejected);
            static_cast<QFileDialog&>(d).selectFile(archivo);
            return int(QDialog::Accepted);
        };
    }
    /// The element dialog: entry `i` of its list (or the text typed), then Enter.
    static std::function<int(QDialog&)> elemento(int i, const QString& texto = {}, quint8* tipoVisto = nullptr)
    {
        return [=](QDialog& d) {
            auto& e = static_cast<frmDForm2&>(d);
            if (tipoVisto) *tipoVisto = quint8(e.btnAceptar->property("Tag").toString().toInt());
            if (i >= 0) e.cmbLista->setCurrentIndex(i);
            if (!texto.isNull()) {
                e.txtTexto->selectAll();
                QTest::keyClicks(e.txtTexto, texto);
            }
            QTest::keyClick(&e, Qt::Key_Return);
            return e.result();
        };
    }
    static std::function<int(QDialog&)> cancelar()
    {
        return [](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        };
    }
    /// The page dialog with a new width in centimetres.
    static std::function<int(QDialog&)> frmDForm1Ancho(double cm)
    {
        return [cm](QDialog& d) {
            auto& p = static_cast<frmDForm1&>(d);
            p.txtAncho->selectAll();
            QTest::keyClicks(p.txtAncho, QString::number(cm));
            QTest::keyClick(&p, Qt::Key_Return);
            return p.result();
        };
    }
    /// The rows a sale document's detail may hold under the layout `archivo`.
    static int filasDelDetalle(const QString& archivo)
    {
        QTableWidget tabla;
        ventas::DetalleDocumento d(*ventas::GridDeTabla(tabla), ventas::VarianteDetalle::Ventas);
        d.stArchivoFormato = archivo;
        return d.FilasDocumento(false);
    }
    /// Registers the test screen and answers its IdForm.
    int registrar()
    {
        RegistrarFormulario(&pantalla.w);
        return FilasTexto(QStringLiteral("SELECT IdForm FROM Forms WHERE Form = ?"), {QStringLiteral("frmPruebaDoc")}).value(0).toInt();
    }
    /// Fills a new document related to the test screen with one element of each kind the readers use.
    void disenar(frmQuib& f)
    {
        registrar();
        guion.alAbrir(elemento(0)); // the related screen: the only one registered
        elegir(f, f.sbmNuevo);
        guion.alAbrir(elemento(-1, QStringLiteral("FACTURA 1/2\"")));
        elegir(f, f.sbmTexto);
        guion.alAbrir(elemento(-1));
        elegir(f, f.sbmFecha);
        guion.alAbrir(elemento(0)); // "CLIENTE"
        elegir(f, f.sbmDato);
        guion.alAbrir(elemento(1)); // "Descripción"
        elegir(f, f.sbmLista);
        elegir(f, f.sbmHrz);
    }

    QTemporaryDir dir;
    PantallaPrueba pantalla;
};

// Right after opening: the first untitled document, size 10, left alignment down, the font combo
// showing its default without applying it.
TEST_P(Disenador, EstadoInicial)
{
    frmQuib f;
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("Documento 1"));
    EXPECT_EQ(f.cmbTamano->currentText(), QStringLiteral("10"));
    EXPECT_EQ(f.cmbTamano->count(), 12);
    EXPECT_EQ(f.cmbFuentes->currentText(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(f.picI->abajo);
    EXPECT_FALSE(f.picC->abajo || f.picD->abajo || f.picN->abajo || f.picRecortar->abajo);
    EXPECT_EQ(f.lsgIdForm, 0);
    EXPECT_FALSE(f.Quib1->Modificado());
    EXPECT_EQ(f.mnuMenu->actions().size(), 18); // sixteen commands, two separators, "Lineas"
}

// Every element kind from the menu, saved, opened again: field 1 and subfields 2, 6 and 10 as the
// kinds give them, the related screen by name.
TEST_P(Disenador, CadaClaseDeElementoGuardadaYAbierta)
{
    frmQuib f;
    disenar(f);
    elegir(f, f.sbmVrt);
    elegir(f, f.sbmFLista);
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(ruta("logo.jpg")));
    guion.alAbrir(archivo(ruta("logo.jpg")));
    elegir(f, f.sbmImagen);
    ASSERT_EQ(f.Quib1->CantidadElementos(), 8);
    EXPECT_EQ(f.lbyDocumento, 2);
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("Documento 2"));

    guion.alAbrir(archivo(ruta("factura.qib")));
    elegir(f, f.sbmGuardar);
    EXPECT_FALSE(f.Quib1->Modificado());
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("factura"));

    plantilla::Plantilla p;
    ASSERT_TRUE(plantilla::Leer(ruta("factura.qib"), p));
    EXPECT_EQ(p.encabezado.campo(plantilla::Encabezado::Formulario), QStringLiteral("frmPruebaDoc"));
    QStringList vistos;
    for (const plantilla::Linea& l : p.elementos)
        vistos << QStringList{l.campo(Campo::Texto), l.item(Item::Clase), l.item(Item::Enlace), l.item(Item::Tipo),
                              l.item(Item::Control), l.item(Item::Indice)}.join(QLatin1Char('|'));
    EXPECT_EQ(vistos, (QStringList{
                          QStringLiteral("FACTURA 1/2\"|1|1|1|x|0"),
                          QStringLiteral("dd/mm/yy|1|1|4|x|0"),
                          QStringLiteral("CLIENTE|1|2|3|txtCliente|0"),
                          QStringLiteral("Descripción|2|2|11|mshVenta|1"),
                          QStringLiteral("lh|1|1|6|x|0"),
                          QStringLiteral("lv|1|1|7|x|0"),
                          QStringLiteral("- - - -|3|0|0|x|0"),
                          QStringLiteral("Imagen|1|1|8|") + ruta("logo.jpg") + QStringLiteral("|0"),
                      }));
    for (const plantilla::Linea& l : p.elementos) {
        EXPECT_GE(l.campos.size(), 9);
        EXPECT_GE(l.campo(Campo::Lista).split(QLatin1Char(',')).size(), 10);
        int ancho = -1;
        EXPECT_TRUE(plantilla::Entero(l.item(Item::Ancho), &ancho)) << l.campo(1).toStdString();
    }

    // Opened again in a fresh designer: the same elements, the related screen found by its name.
    frmQuib g;
    guion.alAbrir(archivo(ruta("factura.qib")));
    elegir(g, g.sbmAbrir);
    EXPECT_EQ(g.lstForm, QStringLiteral("frmPruebaDoc"));
    EXPECT_EQ(g.lsgIdForm, registrar());
    EXPECT_EQ(g.lblTitulo->text(), QStringLiteral("factura"));
    EXPECT_EQ(g.Quib1->Documento().elementos.size(), p.elementos.size());
    // "Guardar" after "Abrir" proposes the untitled name, not the opened file's.
    guion.alAbrir([](QDialog& d) {
        EXPECT_TRUE(static_cast<QFileDialog&>(d).selectedFiles().value(0).endsWith(QStringLiteral("Documento1.qib")) ||
                    static_cast<QFileDialog&>(d).selectedFiles().value(0).endsWith(QStringLiteral("Documento1")));
        return int(QDialog::Rejected);
    });
    elegir(g, g.sbmGuardar);
}

// The sale screen's readers on a file the designer wrote: receipt width and columns, client lines,
// the detail limit and the header's end.
TEST_P(Disenador, LectoresDelSistemaSobreArchivoDelDisenador)
{
    frmQuib f;
    registrar();
    guion.alAbrir(elemento(0));
    elegir(f, f.sbmNuevo);
    guion.alAbrir(frmDForm1Ancho(7.53)); // 286 units: (286 - 1) / 38 × 4.4 = 33
    elegir(f, f.sbmConfigurar);
    const auto columna = [&](int entrada, double ancho) {
        guion.alAbrir(elemento(entrada));
        elegir(f, f.sbmLista);
        f.txtAncho->setFocus();
        f.txtAncho->selectAll();
        QTest::keyClicks(f.txtAncho, QString::number(ancho));
        QTest::keyClick(f.txtAncho, Qt::Key_Return);
    };
    guion.alAbrir(elemento(-1, QStringLiteral("FinEncabezado")));
    elegir(f, f.sbmTexto);
    columna(0, 43);  // Cantidad
    columna(1, 155); // Descripción
    columna(2, 86);  // Monto
    guion.alAbrir(elemento(0)); // CLIENTE
    elegir(f, f.sbmDato);
    guion.alAbrir(elemento(1)); // NIT
    elegir(f, f.sbmDato);
    guion.alAbrir(archivo(ruta("ticket.qib")));
    elegir(f, f.sbmGuardar);

    ventas::ReciboTexto r;
    r.stArchivoFormato = ruta("ticket.qib");
    ASSERT_TRUE(r.LeerFormatoTicket());
    EXPECT_EQ(r.anchos.inAnchoTicket, 33);
    EXPECT_EQ(f.Quib1->Documento().encabezado.campo(plantilla::Encabezado::Ancho), QStringLiteral("286"));
    EXPECT_EQ(r.anchos.inAnchoCantidad, 5);
    EXPECT_EQ(r.anchos.inAnchoDescripcion, 18);
    EXPECT_EQ(r.anchos.inAnchoMonto, 10);
    EXPECT_EQ(r.anchos.inLineasCliente, 3); // the receipt's own mask: name 1, tax number 2
    // One sheet: a limited detail list; an exact "FinEncabezado" before it lifts the limit.
    plantilla::Plantilla p;
    ASSERT_TRUE(plantilla::Leer(ruta("ticket.qib"), p));
    EXPECT_EQ(p.encabezado.campo(plantilla::Encabezado::DetalleLimitado), QStringLiteral("1"));
    const ventas::ListaDetalle lista = ventas::LeerListaDetalle(ruta("ticket.qib"));
    ASSERT_TRUE(lista.hallada);
    EXPECT_EQ(lista.ancho, 155);
    EXPECT_GT(lista.filas, 0);
    EXPECT_EQ(filasDelDetalle(ruta("ticket.qib")), 1000);
}

// An element is moved and sized with the mouse until the elements are locked; a detail list
// sized to twelve rows limits a one-sheet sale document to twelve.
TEST_P(Disenador, RatonMueveYDimensionaHastaBloquear)
{
    frmQuib f;
    f.show();
    registrar();
    guion.alAbrir(elemento(0));
    elegir(f, f.sbmNuevo);
    guion.alAbrir(elemento(1)); // "Descripción"
    elegir(f, f.sbmLista);
    f.txtAncho->setFocus();
    f.txtAncho->selectAll();
    QTest::keyClicks(f.txtAncho, QStringLiteral("155"));
    QTest::keyClick(f.txtAncho, Qt::Key_Return);
    ElementoQuib* e = f.Quib1->Seleccionado();
    ASSERT_TRUE(e);
    QWidget* vista = f.Quib1->viewport();
    const auto punto = [&](double x, double y) { return f.Quib1->mapFromScene(e->mapToScene(QPointF(x, y))); };
    const auto arrastrar = [&](QPoint desde, QPoint hasta) {
        QTest::mousePress(vista, Qt::LeftButton, {}, desde);
        QTest::mouseMove(vista, hasta);
        QTest::mouseRelease(vista, Qt::LeftButton, {}, hasta);
    };

    const double paso = QFontMetricsF(e->fuente()).height();
    arrastrar(punto(e->ancho() - 2, std::max(e->alto(), 2.0) - 2), punto(e->ancho(), 12.5 * paso));
    EXPECT_EQ(e->linea().item(Item::Filas), QStringLiteral("12"));
    EXPECT_EQ(e->linea().item(Item::Ancho), QStringLiteral("155"));
    const QPointF antes = e->pos();
    arrastrar(punto(20, 5), punto(58, 24));
    EXPECT_EQ(e->pos() - antes, QPointF(38, 19));
    EXPECT_EQ(f.txtX->text().toDouble(), e->pos().x());

    elegir(f, f.sbmBloquear);
    const QPointF bloqueado = e->pos();
    const double alto = e->alto();
    arrastrar(punto(20, 5), punto(58, 24));
    arrastrar(punto(e->ancho() - 2, e->alto() - 2), punto(e->ancho(), 2 * e->alto()));
    EXPECT_EQ(e->pos(), bloqueado);
    EXPECT_EQ(e->alto(), alto);

    guion.alAbrir(archivo(ruta("detalle.qib")));
    elegir(f, f.sbmGuardar);
    EXPECT_EQ(filasDelDetalle(ruta("detalle.qib")), 12);
}

// The questions before a document is replaced: Cancelar keeps it, Sí with a cancelled save keeps
// it, No throws it away; closing asks too.
TEST_P(Disenador, PreguntasAntesDeReemplazarElDocumento)
{
    frmQuib f;
    guion.alAbrir(elemento(-1, QStringLiteral("HOLA")));
    elegir(f, f.sbmTexto);
    ASSERT_TRUE(f.Quib1->Modificado());

    guion.responder(Respuesta::Cancelar);
    elegir(f, f.sbmNuevo);
    guion.responder(Respuesta::Si).alAbrir(archivo({}));
    elegir(f, f.sbmAbrir);
    EXPECT_EQ(f.Quib1->CantidadElementos(), 1);
    EXPECT_TRUE(f.Quib1->Modificado());
    EXPECT_EQ(f.lbyDocumento, 1);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Guardar cambios?"));
    EXPECT_EQ(guion.mensajes[0].estilo, 35);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Guardar Quib"));

    // A save that fails says why and keeps the changes.
    guion.responder(Respuesta::Si).alAbrir(archivo(ruta("falta/x.qib"))).responder(Respuesta::Aceptar);
    elegir(f, f.sbmNuevo);
    EXPECT_EQ(f.Quib1->CantidadElementos(), 1);
    EXPECT_TRUE(f.Quib1->Modificado());
    EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("Error"));

    // Closing: Sí with a cancelled save keeps the screen open; No closes it.
    f.show();
    guion.responder(Respuesta::Si).alAbrir(archivo({}));
    QTest::mouseClick(f.btnExt, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Guardar cambios?"));
    EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("Guardar"));

    // No: the document goes; the screen choice cancelled keeps the related screen.
    f.lsgIdForm = 7;
    guion.responder(Respuesta::No).alAbrir(cancelar());
    elegir(f, f.sbmNuevo);
    EXPECT_EQ(f.Quib1->CantidadElementos(), 0);
    EXPECT_EQ(f.lsgIdForm, 7);
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("Documento 2"));

    guion.alAbrir(elemento(-1, QStringLiteral("OTRO")));
    elegir(f, f.sbmTexto);
    guion.responder(Respuesta::No);
    QTest::mouseClick(f.btnExt, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

// An opened file that is not a layout, or relates to no registered screen.
TEST_P(Disenador, AbrirArchivoNoValidoOSinFormulario)
{
    frmQuib f;
    QFile otro(ruta("notas.txt"));
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.close();
    guion.alAbrir(archivo(ruta("notas.txt"))).responder(Respuesta::Aceptar);
    elegir(f, f.sbmAbrir);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Archivo no valido"));
    EXPECT_EQ(guion.mensajes.last().estilo, 16);

    // Written for a screen this database does not know: the question offers to choose one.
    plantilla::Plantilla p;
    p.encabezado = plantilla::CrearLinea({QStringLiteral("800"), QStringLiteral("400"), QString(), QStringLiteral("frmOtra")});
    ASSERT_TRUE(plantilla::Escribir(ruta("otra.qib"), p));
    registrar();
    guion.alAbrir(archivo(ruta("otra.qib"))).responder(Respuesta::Si).alAbrir(elemento(0));
    elegir(f, f.sbmAbrir);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No hay un formulario relacionado\ral documento.\rDesea seleccionar uno?"));
    EXPECT_EQ(guion.mensajes.last().estilo, 36);
    EXPECT_EQ(f.lsgIdForm, registrar());
}

// On a new database the designer offers the screens that print and links the sale layout that
// ships to the sale screen, its captions whole; "Bloquear" shows whether a file is locked.
TEST_P(Disenador, PlantillaDeVentaEnlazadaYBloqueo)
{
    RegistrarPantalla(QStringLiteral("frmVentas"), [] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmVentas"));
        w->setWindowTitle(QStringLiteral("Ventas"));
        auto* cliente = new QLineEdit(w);
        cliente->setObjectName(QStringLiteral("txtCliente"));
        FijarTag(cliente, QStringLiteral("1,3,Cliente,0"));
        return w;
    });
    ASSERT_GT(plantilla::InstalarPlantillasIniciales(dir.path()), 0);
    const QString venta = ruta("Venta.qib");
    plantilla::Plantilla p;
    ASSERT_TRUE(plantilla::Leer(venta, p));
    p.encabezado.fijarCampo(plantilla::Encabezado::Bloqueado, QStringLiteral("1"));
    ASSERT_TRUE(plantilla::Escribir(ruta("bloqueada.qib"), p));

    frmQuib f;
    // A new document's chooser of screens offers the screens that print, registered on demand.
    QStringList ofrecidas;
    guion.alAbrir([&](QDialog& d) {
        auto& e = static_cast<frmDForm2&>(d);
        for (int i = 0; i < e.cmbLista->count(); ++i) ofrecidas << e.cmbLista->itemText(i);
        return int(QDialog::Rejected);
    });
    elegir(f, f.sbmNuevo);
    EXPECT_EQ(ofrecidas, QStringList{QStringLiteral("Ventas")});

    guion.alAbrir(archivo(ruta("bloqueada.qib")));
    elegir(f, f.sbmAbrir);
    EXPECT_TRUE(f.sbmBloquear->isChecked());
    guion.alAbrir(archivo(venta));
    elegir(f, f.sbmAbrir);
    EXPECT_TRUE(guion.mensajes.empty());
    EXPECT_FALSE(f.sbmBloquear->isChecked());
    EXPECT_EQ(f.lstForm, QStringLiteral("frmVentas"));
    EXPECT_EQ(f.lsgIdForm, FilasTexto(QStringLiteral("SELECT IdForm FROM Forms WHERE Form = 'frmVentas'")).value(0).toDouble());
    EXPECT_GT(f.lsgIdForm, 0);
    // Each caption's box holds its whole text in the element's own font.
    int vistos = 0;
    for (int i = 0; i < f.Quib1->CantidadElementos(); ++i) {
        f.Quib1->Seleccionar(i);
        const ElementoQuib* e = f.Quib1->Seleccionado();
        ASSERT_NE(e, nullptr);
        const QString texto = e->linea().campo(Campo::Texto);
        if (texto != QStringLiteral("Cliente:")) continue;
        ++vistos;
        EXPECT_GE(e->ancho(), QFontMetricsF(e->fuente()).horizontalAdvance(texto));
    }
    EXPECT_EQ(vistos, 2); // the label and the bound client field
    RegistrarPantalla(QStringLiteral("frmVentas"), {});
}

// The dialogs' kinds: empty lists without a related screen, blank text, the date format chosen
// first, the page sides below one centimetre ignored.
TEST_P(Disenador, DialogosDelDisenador)
{
    frmQuib f;
    quint8 visto = 99;
    guion.alAbrir(elemento(0, {}, &visto));
    elegir(f, f.sbmDato);
    EXPECT_EQ(visto, 3);
    guion.alAbrir(elemento(0));
    elegir(f, f.sbmLista);
    guion.alAbrir(elemento(-1, QStringLiteral("   ")));
    elegir(f, f.sbmTexto);
    EXPECT_EQ(f.Quib1->CantidadElementos(), 0);

    guion.alAbrir(elemento(-1));
    elegir(f, f.sbmFecha);
    guion.alAbrir(elemento(-1, QStringLiteral("  con blancos")));
    elegir(f, f.sbmTexto);
    const auto doc = f.Quib1->Documento();
    ASSERT_EQ(doc.elementos.size(), 2u);
    EXPECT_EQ(doc.elementos[0].campo(1), QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(doc.elementos[1].campo(1), QStringLiteral("  con blancos"));

    // "Editar": cleared text changes nothing, a new one replaces it.
    EXPECT_EQ(f.pstTexto, QStringLiteral("  con blancos"));
    guion.alAbrir(elemento(-1, QString(QLatin1String(""))));
    elegir(f, f.sbmEditar);
    EXPECT_EQ(f.Quib1->Documento().elementos[1].campo(1), QStringLiteral("  con blancos"));
    guion.alAbrir(elemento(-1, QStringLiteral("NUEVO")));
    elegir(f, f.sbmEditar);
    EXPECT_EQ(f.Quib1->Documento().elementos[1].campo(1), QStringLiteral("NUEVO"));
    EXPECT_EQ(f.pstTexto, QStringLiteral("NUEVO"));
    f.Quib1->Seleccionar(-1);
    const int antes = guion.modales.size();
    elegir(f, f.sbmEditar);
    EXPECT_EQ(guion.modales.size(), antes);

    // The page: 0.5 cm ignored, 21 cm applied, several sheets ticked.
    guion.alAbrir([](QDialog& d) {
        auto& p = static_cast<frmDForm1&>(d);
        EXPECT_EQ(p.txtAlto->text(), QStringLiteral("27.94"));
        p.txtAlto->selectAll();
        QTest::keyClicks(p.txtAlto, QStringLiteral("0.5x"));
        EXPECT_EQ(p.txtAlto->text(), QStringLiteral("0.5")); // the letter is refused
        p.txtAncho->selectAll();
        QTest::keyClicks(p.txtAncho, QStringLiteral("21"));
        p.chkMHojas->setChecked(true);
        QTest::keyClick(&p, Qt::Key_Return);
        return p.result();
    });
    elegir(f, f.sbmConfigurar);
    EXPECT_DOUBLE_EQ(f.Quib1->AltoHoja(), 27.94);
    EXPECT_DOUBLE_EQ(f.Quib1->AnchoHoja(), 21);
    EXPECT_TRUE(f.Quib1->MultiplesHojas());

    // Kind 0 lists the registered screens by caption, without 'Form'.
    registrar();
    sql(QStringLiteral("INSERT INTO Forms (IdForm, Form, Nombre) VALUES (900, 'Form', 'AAA')"));
    frmDForm2 d(f.Quib1, f.lsgIdForm, f.pstTexto);
    d.tipo(0);
    EXPECT_EQ(d.cmbLista->count(), 1);
    EXPECT_EQ(d.cmbLista->currentText(), QStringLiteral("Documento de prueba"));
    EXPECT_EQ(d.lstCodigos, QString::number(registrar()) + QLatin1Char(','));
}

// The toolbar on the selected element: bold on and off, alignment, colour with a cancelled dialog,
// the clip; the selection drives the buttons.
TEST_P(Disenador, BarraSobreElElementoElegido)
{
    frmQuib f;
    guion.alAbrir(elemento(-1, QStringLiteral("TOTAL")));
    elegir(f, f.sbmTexto);
    QTest::mouseClick(f.picN, Qt::LeftButton);
    EXPECT_TRUE(f.picN->abajo);
    QTest::mouseClick(f.picC, Qt::LeftButton);
    QTest::mouseClick(f.picC, Qt::LeftButton); // already down: nothing changes
    EXPECT_TRUE(f.picC->abajo);
    EXPECT_FALSE(f.picI->abajo);
    QTest::mouseClick(f.picRecortar, Qt::LeftButton);
    guion.alAbrir([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(Qt::red);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(f.picColor, Qt::LeftButton);
    auto l = f.Quib1->Documento().elementos.at(0);
    EXPECT_EQ(l.campo(Campo::Estilo), QStringLiteral("1001"));
    EXPECT_EQ(l.campo(Campo::Alineacion), QStringLiteral("2"));
    EXPECT_EQ(l.campo(Campo::Recorte), QStringLiteral("1"));
    EXPECT_EQ(l.campo(Campo::ColorA), QStringLiteral("#ff0000"));

    QTest::mouseClick(f.picN, Qt::LeftButton); // down: bold off
    guion.alAbrir([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(Qt::green);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(f.picColor, Qt::LeftButton);
    l = f.Quib1->Documento().elementos.at(0);
    EXPECT_EQ(l.campo(Campo::Estilo), QStringLiteral("0001"));
    EXPECT_EQ(l.campo(Campo::ColorB), QStringLiteral("#ff0000")); // the colour chosen last

    // Position and size fields: Enter applies, letters are refused.
    f.txtX->setFocus();
    f.txtX->selectAll();
    QTest::keyClicks(f.txtX, QStringLiteral("1a20"));
    QTest::keyClick(f.txtX, Qt::Key_Return);
    EXPECT_EQ(f.Quib1->Documento().elementos.at(0).campo(Campo::Izquierda), QStringLiteral("120"));

    // The selection drives the buttons: none selected puts N, K, S and R up.
    f.Quib1->Seleccionar(-1);
    EXPECT_FALSE(f.picN->abajo || f.picRecortar->abajo);
    EXPECT_EQ(f.pstTexto, QString());
    f.Quib1->Seleccionar(0);
    EXPECT_TRUE(f.picRecortar->abajo);
    EXPECT_FALSE(f.picN->abajo);
    EXPECT_TRUE(f.picC->abajo);
    EXPECT_EQ(f.pstTexto, QStringLiteral("TOTAL"));
}

// A picture the designer cannot read is refused and removed.
TEST_P(Disenador, ImagenNoValida)
{
    frmQuib f;
    QFile malo(ruta("malo.jpg"));
    ASSERT_TRUE(malo.open(QIODevice::WriteOnly));
    malo.write("no es una imagen");
    malo.close();
    guion.alAbrir(archivo(ruta("malo.jpg"))).responder(Respuesta::Aceptar);
    elegir(f, f.sbmImagen);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Imagen no válida. "));
    EXPECT_EQ(f.Quib1->CantidadElementos(), 0);
}

// No printer and a design never saved: the PDF offered is "Documento.pdf" in the data folder, and
// a PDF file that cannot be written is told as such, not as a missing printer once more.
TEST_P(Disenador, SinImpresoraNiArchivoEscribible)
{
    ASSERT_TRUE(QPrinter().printerName().isEmpty()) << "a printer is installed on this machine";
    frmQuib f;
    const QString inalcanzable = ruta("no-existe/hoja.pdf");
    QString ofrecido;
    guion.responder(Respuesta::Aceptar)
        .alAbrir([&](QDialog& d) {
            QPrinter* p = static_cast<QPrintDialog&>(d).printer();
            ofrecido = p->outputFileName();
            p->setOutputFileName(inalcanzable);
            return int(QDialog::Accepted);
        })
        .responder(Respuesta::Aceptar);
    elegir(f, f.sbmImprimir);
    EXPECT_EQ(ofrecido, ruta("Documento.pdf"));
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("No se pudo escribir el archivo de salida."));
    EXPECT_FALSE(QFile::exists(inalcanzable));

    // The same file named as the destination beforehand: said as such, and the print dialog still
    // offers the data folder's PDF, printed to once accepted.
    guion.mensajes.clear();
    guion.responder(Respuesta::Aceptar).alAbrir([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(f.Quib1->ImprimirHoja(1, 1, inalcanzable, ruta("Documento.pdf")), 0);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No se pudo escribir el archivo de salida."));
    EXPECT_TRUE(QFile::exists(ruta("Documento.pdf")));
}

// End to end: the menu item opens the designer; a document made there, saved, opened again and
// printed to PDF, then printed with a registered screen's values and exported as a picture.
TEST_P(Disenador, DelMenuAlDocumentoImpreso)
{
    menu();
    registrar();
    elegirDelMenu("mnuSistema", "sbmQuib");
    auto* f = qobject_cast<frmQuib*>(CargarPantalla(QStringLiteral("frmQuib")));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());
    disenar(*f);
    guion.alAbrir(archivo(ruta("doc.qib")));
    elegir(*f, f->sbmGuardar);
    guion.alAbrir(archivo(ruta("doc.qib")));
    elegir(*f, f->sbmAbrir);
    EXPECT_EQ(f->Quib1->CantidadElementos(), 5);

    // No printer here: said in Spanish, and the print dialog offers a PDF file named after the
    // document in the data folder, printed to as soon as it is accepted.
    ASSERT_TRUE(QPrinter().printerName().isEmpty()) << "a printer is installed on this machine";
    QString ofrecido;
    guion.responder(Respuesta::Aceptar).alAbrir([&ofrecido](QDialog& d) {
        const QPrinter* p = static_cast<QPrintDialog&>(d).printer();
        if (p->outputFormat() == QPrinter::PdfFormat) ofrecido = p->outputFileName();
        return int(QDialog::Accepted);
    });
    elegir(*f, f->sbmImprimir);
    EXPECT_EQ(guion.modales.last(), QStringLiteral("dlgImpresora"));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No hay una impresora instalada o disponible para imprimir.\r"
                                                          "Elija una impresora o un archivo PDF."));
    EXPECT_EQ(ofrecido, ruta("doc.pdf"));
    QFile hoja(ruta("doc.pdf"));
    ASSERT_TRUE(hoja.open(QIODevice::ReadOnly));
    EXPECT_TRUE(hoja.readAll().startsWith("%PDF"));
    // A failure the renderer names by a number alone is still told in words.
    RegistrarImprimirPlantilla([](int, QWidget*, QString&, int, int, QString&, const QString&, QString&) { return 9; });
    guion.responder(Respuesta::Aceptar);
    elegir(*f, f->sbmImprimir);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No se pudo imprimir el documento (error 9)."));
    InstalarRenderizadorPlantilla();

    pantalla.txtCliente->setText(QStringLiteral("ANA LOPEZ"));
    pantalla.fila(QStringLiteral("1"), QStringLiteral("PAN"), QStringLiteral("5.00"));
    QString doc = ruta("doc.qib"), salida = ruta("venta.pdf"), papel;
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla.w, doc, nullptr, 1, 1, salida, QString(), papel), 0);
    EXPECT_TRUE(QFile(salida).size() > 0);
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla.w, doc, nullptr, 0, 0, QStringLiteral("Imagen"), ruta("venta.jpg")), 0);
    EXPECT_FALSE(QImage(ruta("venta.jpg")).isNull());
    QString falta = ruta("no-existe.qib");
    EXPECT_EQ(ImprimirPlantilla(1, &pantalla.w, falta, nullptr, 1, 1, salida), ErrorPlantilla::ArchivoNoEncontrado);
    f->Quib1->NuevoDocumento(); // nothing to ask on the way out
    f->close();
}

ZELBO_INSTANCIAR_BD(Disenador);

} // namespace
