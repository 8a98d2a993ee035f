// The report's output through the real screen: the export's option menu and its three ways
// (file, clipboard, synchronisation file read back with the codec), the preview printed to PDF,
// and the e-mail reaching a local listener with the chosen recipients as blind copies.

#include "AyudasPantalla.h"
#include "PruebaReportes.h"
#include "ZipPrueba.h"

#include "core/Avisos.h"
#include "core/Dinero.h"
#include "core/Registro.h"
#include "reports/ArchivoSincronizacion.h"
#include "reports/GridResultado.h"
#include "reports/SalidaReporte.h"
#include "reports/frmReportes.h"
#include "stock/ArchivoTraspaso.h"
#include "support/DialogosGuion.h"
#include "support/ServidorSmtpPrueba.h"
#include "support/VistaPreviaPdf.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

// Failures show the texts themselves.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
static void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }

using namespace zelbo;
using namespace zelbo::reportes;
using prueba::elegir;
using prueba::menuAcciones;

namespace {

// The plain texts, case by case.
TEST(SalidaReporteTextos, EncabezadoYPieDeLaVista)
{
    const QDate d1(2024, 3, 1), d2(2024, 3, 31);
    EXPECT_EQ(EncabezadoVista(QStringLiteral("Tienda"), QStringLiteral("Ventas"), d1, d2, std::nullopt),
              QStringLiteral("Tienda       Reporte: Ventas       Del: 01-mar-2024  Al: 31-mar-2024"));
    EXPECT_EQ(EncabezadoVista(QStringLiteral("Tienda"), QStringLiteral("Ventas"), d1, d1, QStringLiteral("Ana")),
              QStringLiteral("Tienda       Reporte: Ventas       Fecha: 01-mar-2024       Vendedor: Ana"));

    const TotalVisible t1{QStringLiteral("Utilidad"), QStringLiteral("Q 250.00 (35.71%)")};
    const TotalVisible t2{QStringLiteral("Venta"), QStringLiteral("Q 950.00")};
    const QString pagina = QStringLiteral("    Página 2 de 5");
    const struct {
        const char* caso;
        std::optional<TotalVisible> uno, dos;
        QString esperado;
    } casos[] = {
        {"ninguno", std::nullopt, std::nullopt, pagina},
        {"solo el segundo", std::nullopt, t2, QString(12, QLatin1Char(' ')) + QStringLiteral("Venta: Q 950.00") + pagina},
        {"solo el primero", t1, std::nullopt, QString(43, QLatin1Char(' ')) + QStringLiteral("Utilidad: Q 250.00 (35.71%)") + pagina},
        {"ambos", t1, t2,
         QString(43, QLatin1Char(' ')) + QStringLiteral("Utilidad: Q 250.00 (35.71%)") + QString(12, QLatin1Char(' ')) +
             QStringLiteral("Venta: Q 950.00") + pagina},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(PieVista(c.uno, c.dos).arg(2).arg(5), c.esperado);
    }
    EXPECT_EQ(TiempoEstimado(3000, 1, 3601), QStringLiteral("03:00:00"));
}

// Values as the synchronisation file carries them: plain numbers and dates, NULL as nothing,
// and what would break the line replaced.
TEST(SalidaReporteTextos, CamposDelArchivoDeSincronizacion)
{
    const struct {
        QVariant valor;
        const char* esperado;
    } casos[] = {
        {1234567.5, "1234567.5"},       {QVariant::fromValue(Dinero::desdeTexto(QStringLiteral("-12.30"))), "-12.3"},
        {42, "42"},                     {QDate(2024, 3, 5), "05/03/2024"},
        {QStringLiteral("2024-03-05"), "05/03/2024"}, {QVariant(), ""},
        {QStringLiteral("a~b\r\nc\nd"), "a-b c d"},   {QStringLiteral("O'Neil"), "O'Neil"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(CampoSincronizacion(c.valor), QString::fromUtf8(c.esperado));
    }
}

// An export interrupted before its end leaves the earlier file as it was and no partial one.
TEST(ArchivoSincronizacion, InterrumpidoNoDejaArchivoParcial)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("r.pvk"));
    {
        EscritorSincronizacion a(ruta);
        a.encabezado(QStringLiteral("Ventas"), QStringLiteral("Ventas"), QDate(2024, 1, 1), QDate(2024, 1, 2));
        a.columnas({QStringLiteral("A")});
        a.fila({1});
        a.terminar();
    }
    {
        EscritorSincronizacion a(ruta);
        a.encabezado(QStringLiteral("Otro"), QStringLiteral("Otro"), QDate(2024, 1, 1), QDate(2024, 1, 2));
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(stock::LeerLineas(f.readAll()), (QStringList{"Ventas~Ventas~01/01/2024~02/01/2024", "A~", "1~"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.pvk"});
    EXPECT_THROW(EscritorSincronizacion(dir.filePath(QStringLiteral("no/existe.pvk"))), stock::ErrorTraspaso);
}

// A stock report worked out in code: a cost column the cashier may not see, a date, a note that
// holds the separator on its first row and NULL elsewhere.
int gFilas = 3;

Definicion existencia()
{
    Definicion d;
    d.titulo = "Existencia";
    d.categorias = {QStringLiteral("Bodegas")};
    d.costos = {QStringLiteral("Costo")};
    d.filas = [](ContextoReporte&, TablaReporte& t) {
        t.columnas({QStringLiteral("Código"), QStringLiteral("Producto"), QStringLiteral("Costo"), QStringLiteral("Existencia"),
                    QStringLiteral("Fecha"), QStringLiteral("Nota")});
        for (int i = 1; i <= gFilas; ++i)
            t.fila({QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i), 1.5 * i, double(i), QDate(2024, 3, 1),
                    i == 1 ? QVariant(QStringLiteral("uno~dos\nx")) : QVariant()});
    };
    return d;
}

class Salida : public prueba::PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        stRutaDatos = dir.path() + QLatin1Char('/');
        gFilas = 3;
        RegistrarReporte(existencia());
        RegistrarReporte(prueba::VentasDelPeriodo(QStringLiteral("Ingresos"), QStringLiteral("Caja")));
        // A cashier: every report (user 1) but no costs.
        usuario(1, QStringLiteral("Cajero"), 0);
    }
    void TearDown() override
    {
        stRutaDatos.clear();
        for (const char* v : {"ServidorSMTP", "PuertoSMTP", "RemitenteSMTP"}) GuardarRegistro(QString::fromLatin1(v), QString(), 2);
        GuardarRegistro(QStringLiteral("Company"), QString(), 1);
        PruebaReportes::TearDown();
    }
    void correr(frmReportes& f, const char* categoria, const char* reporte)
    {
        f.show();
        elegir(f.cmbTipoR, QString::fromUtf8(categoria));
        elegir(f.cmbReportes, QString::fromUtf8(reporte));
        f.dtpFecha1->setDate(QDate(2024, 3, 1));
        f.dtpFecha2->setDate(QDate(2024, 3, 31));
        QTest::keyClick(&f, Qt::Key_F10);
    }
    /// The save dialog: notes the name proposed and the filters, then saves as `nombre` (or Esc).
    std::function<int(QDialog&)> guardarComo(const QString& nombre, QString* propuesto = nullptr, QStringList* filtros = nullptr)
    {
        return [this, nombre, propuesto, filtros](QDialog& d) {
            auto& f = dynamic_cast<QFileDialog&>(d);
            if (propuesto) *propuesto = QFileInfo(f.selectedFiles().value(0)).fileName();
            if (filtros) *filtros = f.nameFilters();
            if (nombre.isEmpty()) return int(QDialog::Rejected);
            f.selectFile(dir.filePath(nombre));
            return int(QDialog::Accepted);
        };
    }
    /// Esc on the screen, "Exportar" from its menu, then `opcion` from the export's menu.
    /// `dialogo` answers the save dialog that follows.
    void exportar(frmReportes& f, const QString& opcion, std::function<int(QDialog&)> dialogo = {})
    {
        guion.alAbrir(menuAcciones(QStringLiteral("Exportar")));
        guion.alAbrir(menuAcciones(opcion, &vistas));
        if (dialogo) guion.alAbrir(std::move(dialogo));
        QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
    }
    QStringList archivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QStringList lineas(const QString& nombre) const
    {
        QFile a(dir.filePath(nombre));
        EXPECT_TRUE(a.open(QIODevice::ReadOnly));
        return stock::LeerLineas(a.readAll());
    }

    QTemporaryDir dir;
    prueba::DialogosGuion guion;
    QStringList vistas;
};

// Esc or "Cancelar" in the export's menu and a cancelled save dialog change nothing and say
// nothing; while the e-mail asks for a file the menu is skipped, and only then.
TEST_P(Salida, MenuDeExportarSinEfecto)
{
    frmReportes f;
    correr(f, "Bodegas", "Existencia");
    exportar(f, QString());
    EXPECT_EQ(vistas, (QStringList{"Archivo", "Portapapeles", "Formato Zelbo", "Cancelar"}));
    exportar(f, QStringLiteral("Cancelar"));
    guion.modales.clear();
    exportar(f, QStringLiteral("Archivo"), guardarComo(QString()));
    exportar(f, QStringLiteral("Formato Zelbo"), guardarComo(QString()));
    EXPECT_EQ(guion.modales, (QStringList{"frmMenu", "frmMenu", "dlgExportar", "frmMenu", "frmMenu", "dlgExportar"}));
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_TRUE(archivos().isEmpty());
    EXPECT_TRUE(f.stArchivoExportado.isEmpty());

    guion.modales.clear();
    guion.alAbrir(guardarComo(QString()));
    f.blDesdeEmail = true;
    QTest::mouseClick(f.btnExportar, Qt::LeftButton);
    EXPECT_EQ(guion.modales, QStringList{"dlgExportar"});

    // The e-mail without a file asks for one first; cancelled, nothing is sent.
    guion.modales.clear();
    guion.alAbrir(menuAcciones(QStringLiteral("Enviar por E-Mail")));
    guion.alAbrir(guardarComo(QString()));
    QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
    EXPECT_EQ(guion.modales, (QStringList{"frmMenu", "dlgExportar"}));
    EXPECT_FALSE(f.blDesdeEmail);
    EXPECT_FALSE(f.blSesionMAPI);
    guion.alAbrir(menuAcciones(QString()));
    QTest::mouseClick(f.btnExportar, Qt::LeftButton);
    EXPECT_EQ(guion.modales.last(), QStringLiteral("frmMenu"));
}

// "Formato Zelbo" through the screen: header of four fields without a final "~", the visible
// captions, every shown row whole past 32,767, the separator inside a value replaced.
TEST_P(Salida, FormatoZelboLeidoConElCodec)
{
    gFilas = 40000;
    frmReportes f;
    correr(f, "Bodegas", "Existencia");
    ASSERT_EQ(f.dgrRpt->model()->rowCount(), 40000);
    QString propuesto;
    QStringList filtros;
    guion.responder(Respuesta::Aceptar);
    exportar(f, QStringLiteral("Formato Zelbo"), guardarComo(QStringLiteral("existencia.pvk"), &propuesto, &filtros));
    EXPECT_EQ(propuesto, QStringLiteral("Bodegas_Existencia.pvk"));
    EXPECT_EQ(filtros, QStringList{"Archivos PVK (*.pvk)"});
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Exportación realizada con éxito."));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Informacion);
    EXPECT_EQ(guion.progresos.value(1), QStringLiteral("Generando archivo..."));
    EXPECT_TRUE(guion.progresos.last().startsWith(QStringLiteral("Tiempo estimado: ")));
    EXPECT_FALSE(guion.progresoVisible);
    EXPECT_EQ(archivos(), QStringList{"existencia.pvk"});

    const QStringList l = lineas(QStringLiteral("existencia.pvk"));
    ASSERT_EQ(l.size(), 40002);
    EXPECT_EQ(l[0], QStringLiteral("Bodegas~Existencia~01/03/2024~31/03/2024"));
    EXPECT_EQ(l[1], QStringLiteral("Código~Producto~Existencia~Fecha~Nota~"));
    EXPECT_EQ(l[2], QStringLiteral("P1~Producto 1~1~01/03/2024~uno-dos x~"));
    EXPECT_EQ(l[3], QStringLiteral("P2~Producto 2~2~01/03/2024~~"));
    EXPECT_EQ(l.last(), QStringLiteral("P40000~Producto 40000~40000~01/03/2024~~"));

    // The filter row narrows what leaves; a report without rows gives header and captions only.
    gFilas = 0;
    QTest::keyClick(&f, Qt::Key_F10);
    guion.alAbrir(menuAcciones(QStringLiteral("Formato Zelbo")));
    guion.alAbrir(guardarComo(QStringLiteral("vacio")));
    guion.responder(Respuesta::Aceptar);
    QTest::mouseClick(f.btnExportar, Qt::LeftButton);
    EXPECT_EQ(lineas(QStringLiteral("vacio.pvk")),
              (QStringList{"Bodegas~Existencia~01/03/2024~31/03/2024", "Código~Producto~Existencia~Fecha~Nota~"}));
    EXPECT_EQ(f.stArchivoExportado, dir.filePath(QStringLiteral("vacio.pvk")));
}

// "Archivo": the grid as a spreadsheet (numbers and dates as such) and as a document, the cost
// column in neither; with the chart shown, the chart as a picture, also left on the clipboard.
TEST_P(Salida, ArchivoHojaDocumentoYGrafico)
{
    frmReportes f;
    correr(f, "Bodegas", "Existencia");
    QString propuesto;
    exportar(f, QStringLiteral("Archivo"), guardarComo(QStringLiteral("hoja.xlsx"), &propuesto));
    EXPECT_EQ(propuesto, QStringLiteral("Bodegas_Existencia"));
    const QString ruta = dir.filePath(QStringLiteral("hoja.xlsx"));
    EXPECT_EQ(f.stArchivoExportado, ruta);
    const QByteArray hoja = prueba::MiembroZip(ruta, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray textos = prueba::MiembroZip(ruta, QStringLiteral("xl/sharedStrings.xml"));
    ASSERT_FALSE(hoja.isEmpty());
    EXPECT_TRUE(textos.contains("Producto 2"));
    EXPECT_TRUE(textos.contains("Existencia"));
    EXPECT_FALSE(textos.contains("Costo"));
    EXPECT_TRUE(hoja.contains("<c r=\"C3\"><v>2</v></c>")) << hoja.constData();
    // 1 March 2024 as a date cell: its serial number under a format of its own.
    EXPECT_TRUE(hoja.contains("<c r=\"D2\" s=\"")) << hoja.constData();
    EXPECT_TRUE(hoja.contains("<v>45352</v>")) << hoja.constData();

    exportar(f, QStringLiteral("Archivo"), [&](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        fd.selectNameFilter(fd.nameFilters().at(1));
        fd.selectFile(dir.filePath(QStringLiteral("documento")));
        return int(QDialog::Accepted);
    });
    const QByteArray texto = prueba::MiembroZip(dir.filePath(QStringLiteral("documento.odt")), QStringLiteral("content.xml"));
    EXPECT_TRUE(texto.contains("Producto 3"));
    EXPECT_FALSE(texto.contains("Costo"));
    EXPECT_TRUE(guion.mensajes.isEmpty());

    // A report that draws a chart: F12 shows it, and "Archivo" saves the picture.
    Definicion d;
    d.titulo = "Rotacion de Inventario";
    d.filas = [](ContextoReporte& c, TablaReporte& t) {
        t.columnas({QStringLiteral("Día"), QStringLiteral("Existencia")});
        t.fila({QStringLiteral("1"), 4.0});
        c.grafico = GraficoReporte{QStringLiteral("Rotación"), {"1", "2"}, {{QStringLiteral("Existencia"), {4, 3}}}};
    };
    RegistrarReporte(d);
    elegir(f.cmbTipoR, QStringLiteral("Productos"));
    elegir(f.cmbReportes, QStringLiteral("Rotacion de Inventario"));
    QTest::keyClick(&f, Qt::Key_F10);
    QTest::keyClick(&f, Qt::Key_F12);
    ASSERT_TRUE(f.mchReportes->isVisible());
    QStringList filtros;
    guion.alAbrir(menuAcciones(QStringLiteral("Archivo")));
    guion.alAbrir(guardarComo(QStringLiteral("grafico"), &propuesto, &filtros));
    QTest::mouseClick(f.btnExportar, Qt::LeftButton);
    EXPECT_EQ(propuesto, QStringLiteral("Rotacion de Inventario"));
    EXPECT_EQ(filtros, QStringList{"Archivos BMP (*.bmp)"});
    QImage imagen;
    ASSERT_TRUE(imagen.load(dir.filePath(QStringLiteral("grafico.bmp")), "BMP"));
    EXPECT_EQ(imagen.size(), f.mchReportes->size());
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
}

// The selected range goes to the clipboard as TAB-separated text without the cost column inside
// it; without a range the user is asked to select.
TEST_P(Salida, PortapapelesTresPorDos)
{
    frmReportes f;
    correr(f, "Bodegas", "Existencia");
    f.dgrRpt->clearSelection();
    guion.responder(Respuesta::Aceptar);
    exportar(f, QStringLiteral("Portapapeles"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Por favor seleccione las celdas a copiar."));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Exportar"));

    // "Producto" to "Fecha" of the first two rows: the hidden cost lies between them.
    QTableView* g = f.dgrRpt;
    auto* m = f.grdResultado->modelo();
    const QRect desde = g->visualRect(g->model()->index(0, m->indiceColumna(QStringLiteral("Producto"))));
    const QRect hasta = g->visualRect(g->model()->index(1, m->indiceColumna(QStringLiteral("Fecha"))));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, desde.center());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, hasta.center());
    guion.responder(Respuesta::Aceptar);
    exportar(f, QStringLiteral("Portapapeles"));
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Producto 1\t1\t01/03/2024\t\r\nProducto 2\t2\t01/03/2024\t\r\n"));
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Rango de 3 x 2\r celdas a sido copiado al portapapeles."));
    EXPECT_EQ(guion.mensajes[1].estilo, Estilo::Informacion);
    EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("Exportar"));
}

// "Imprimir": the page set-up first while "Configurar" is ticked, then the preview; printed to
// PDF, the page carries the header, the rows, the total and the page count.
TEST_P(Salida, VistaPreviaImpresaEnPdf)
{
    venta(QDate(2024, 3, 4), 120);
    venta(QDate(2024, 3, 5), 80.5);
    GuardarRegistro(QStringLiteral("Company"), QStringLiteral("Tienda Central"), 1);
    frmReportes f;
    correr(f, "Caja", "Ingresos");
    const QString pdf = dir.filePath(QStringLiteral("reporte.pdf"));
    int paginas = 0;
    auto vista = [&](QDialog& d) { return prueba::ImprimirVistaPrevia(d, pdf, paginas); };
    guion.alAbrir(menuAcciones(QStringLiteral("Imprimir")));
    guion.alAbrir([](QDialog& d) { return dynamic_cast<QPageSetupDialog*>(&d) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
    guion.alAbrir(vista);
    QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
    EXPECT_EQ(guion.modales, (QStringList{"frmMenu", "dlgConfigurarPagina", "dlgVistaPrevia"}));
    EXPECT_EQ(paginas, 1);

    const QString texto = prueba::TextoPdf(pdf);
    for (const char* parte : {"Tienda Central", "Reporte: Ingresos Del: 01-mar-2024 Al: 31-mar-2024", "Número", "Monto", "Q 120.00",
                              "Total: Q 200.50", "Página 1 de 1"}) {
        SCOPED_TRACE(parte);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << texto.toStdString();
    }
    EXPECT_FALSE(texto.contains(QStringLiteral("IdVenta")));

    // Not ticked: straight to the preview.
    guion.modales.clear();
    f.Check3->setFocus();
    QTest::keyClick(f.Check3, Qt::Key_Space);
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    EXPECT_EQ(guion.modales, QStringList{"dlgVistaPrevia"});
}

// The e-mail: the file step first, the clients' addresses offered unticked, the ticked ones sent
// as blind copies only, with the report's name, the note and the attachment.
TEST_P(Salida, CorreoConCopiasOcultas)
{
    prueba::ServidorSmtpPrueba servidor;
    ASSERT_GT(servidor.puerto(), 0);
    GuardarRegistro(QStringLiteral("ServidorSMTP"), QStringLiteral("127.0.0.1"), 2);
    GuardarRegistro(QStringLiteral("PuertoSMTP"), QString::number(servidor.puerto()), 2);
    GuardarRegistro(QStringLiteral("RemitenteSMTP"), QStringLiteral("reportes@tienda.test"), 2);
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET Nombre = 'Marta Caja' WHERE IdUsuario = 1"));
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Codigo) VALUES (21, 1, 'Ana', 'C21'), (22, 1, 'Luis', 'C22')"));
    EjecutarSql(QStringLiteral("INSERT INTO DatosCampos (IdCampo, IdIdentidad, Dato) VALUES (1, 21, 'ana@correo.test'), "
                               "(2, 21, 'Zona 1'), (1, 22, 'luis@correo.test'), (1, 99, 'nadie@correo.test')"));
    frmReportes f;
    correr(f, "Bodegas", "Existencia");

    QStringList ofrecidos, marcados;
    QString asunto, nota, adjunto;
    guion.alAbrir(menuAcciones(QStringLiteral("Enviar por E-Mail")));
    guion.alAbrir(guardarComo(QStringLiteral("existencia.xlsx")));
    guion.alAbrir([&](QDialog& d) {
        auto* lista = d.findChild<QListWidget*>(QStringLiteral("lstDestinatarios"));
        for (int i = 0; i < lista->count(); ++i) {
            ofrecidos << lista->item(i)->text();
            if (lista->item(i)->checkState() == Qt::Checked) marcados << lista->item(i)->text();
        }
        // The user ticks Luis with the space bar.
        lista->setFocus();
        lista->setCurrentRow(1);
        QTest::keyClick(lista, Qt::Key_Space);
        asunto = d.findChild<QLineEdit*>(QStringLiteral("txtAsunto"))->text();
        adjunto = d.findChild<QListWidget*>(QStringLiteral("lstAdjuntos"))->item(0)->text();
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnEnviar")), Qt::LeftButton);
        return d.result();
    });
    QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
    servidor.esperar();
    EXPECT_EQ(ofrecidos, (QStringList{"ana@correo.test", "luis@correo.test"}));
    EXPECT_TRUE(marcados.isEmpty());
    EXPECT_EQ(asunto, QStringLiteral("Existencia"));
    EXPECT_EQ(adjunto, QStringLiteral("existencia.xlsx"));
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_TRUE(f.blSesionMAPI);

    EXPECT_TRUE(servidor.comandos.contains(QStringLiteral("RCPT TO:<luis@correo.test>")));
    EXPECT_FALSE(servidor.comandos.contains(QStringLiteral("RCPT TO:<ana@correo.test>")));
    const QByteArray m = servidor.datos;
    EXPECT_FALSE(m.contains("luis@correo.test"));
    EXPECT_TRUE(m.contains("Subject: =?UTF-8?B?" + QByteArray("Existencia").toBase64() + "?="));
    EXPECT_TRUE(m.contains("Favor ver archivo adjunto."));
    EXPECT_TRUE(m.contains("Atentamente"));
    EXPECT_TRUE(m.contains("Marta Caja"));
    EXPECT_TRUE(m.contains("filename=\"existencia.xlsx\""));
}

// A time-of-day column leaves as the time alone, in the files and on the clipboard; the e-mail of
// the next report does not attach the file exported from this one but asks for its own.
TEST_P(Salida, HoraYCorreoDelReporteMostrado)
{
    Definicion d;
    d.titulo = "Movimientos";
    d.categorias = {QStringLiteral("Caja")};
    d.tipos = {{QStringLiteral("Hora"), TipoColumna::Hora}};
    d.filas = [](ContextoReporte&, TablaReporte& t) {
        t.columnas({QStringLiteral("Número"), QStringLiteral("Hora")});
        t.fila({QStringLiteral("7"), QStringLiteral("14:30:05")});
    };
    RegistrarReporte(d);
    frmReportes f;
    correr(f, "Caja", "Movimientos");
    guion.responder(Respuesta::Aceptar);
    exportar(f, QStringLiteral("Formato Zelbo"), guardarComo(QStringLiteral("horas.pvk")));
    EXPECT_EQ(lineas(QStringLiteral("horas.pvk")),
              (QStringList{"Caja~Movimientos~01/03/2024~31/03/2024", "Número~Hora~", "7~14:30:05~"}));
    // The sheet keeps it as a time of day (a fraction of a day under a time format), the
    // document as the grid shows it.
    exportar(f, QStringLiteral("Archivo"), guardarComo(QStringLiteral("horas.xlsx")));
    const QByteArray hoja = prueba::MiembroZip(dir.filePath(QStringLiteral("horas.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(hoja.contains("<v>0.60422453703703")) << hoja.constData();
    const QByteArray estilos = prueba::MiembroZip(dir.filePath(QStringLiteral("horas.xlsx")), QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(estilos.contains("formatCode=\"hh:mm:ss\"")) << estilos.constData();
    exportar(f, QStringLiteral("Archivo"), guardarComo(QStringLiteral("horas.odt")));
    const QByteArray texto = prueba::MiembroZip(dir.filePath(QStringLiteral("horas.odt")), QStringLiteral("content.xml"));
    EXPECT_TRUE(texto.contains(">14:30:05<")) << texto.constData();
    QTableView* g = f.dgrRpt;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier, g->visualRect(g->model()->index(0, 1)).center());
    guion.responder(Respuesta::Aceptar);
    exportar(f, QStringLiteral("Portapapeles"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("7\t14:30:05\t\r\n"));

    correr(f, "Bodegas", "Existencia");
    guion.modales.clear();
    guion.alAbrir(menuAcciones(QStringLiteral("Enviar por E-Mail")));
    guion.alAbrir(guardarComo(QString()));
    QTest::keyClick(f.dgrRpt, Qt::Key_Escape);
    EXPECT_EQ(guion.modales, (QStringList{"frmMenu", "dlgExportar"}));
    EXPECT_FALSE(f.blSesionMAPI);
}

ZELBO_INSTANCIAR_BD(Salida);

} // namespace
