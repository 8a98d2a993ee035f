// The service-order screen driven as a user drives it: keys, the entry boxes, the grids and the
// action menu, offscreen, with scripted lists and dialogs.

#include "TallerPrueba.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/PosteoSql.h"
#include "stock/Traspasos.h"
#include "stock/frmTraspasos.h"
#include "support/ArchivosPrueba.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/GridLineas.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RenderizadorPlantilla.h"
#include "ui/frmInput.h"
#include "workshop/frmDetalleOS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::taller;

namespace {

class PantallaOrden : public prueba::PruebaTaller {
protected:
    void SetUp() override
    {
        PruebaTaller::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir_.isValid());
        Registro::usarArchivo(dir_.filePath(QStringLiteral("ajustes.ini")));
        RegistrarBuscarEnLista([this](quint8 tipo, const QString& texto, int& id) {
            busquedas << QStringLiteral("%1:%2").arg(tipo).arg(texto);
            if (listas_.empty()) {
                ADD_FAILURE() << "búsqueda sin respuesta: " << texto.toStdString();
                id = -1;
                return QString();
            }
            const Lista r = listas_.front();
            listas_.pop_front();
            id = r.id;
            for (int i = 0; i < r.extra.size() && i < lnIdsExtra.size(); ++i) lnIdsExtra[i] = r.extra.at(i);
            return r.texto;
        });
        RegistrarBuscarCliente([this](qint16) { return cliente_; });
    }
    void TearDown() override
    {
        RegistrarBuscarCliente({});
        blConsolidar = false;
        blDescripcionPS = false;
        PruebaTaller::TearDown();
    }
    struct Lista {
        int id;
        QString texto;
        QList<int> extra;
    };
    void lista(int id, const QString& texto, QList<int> extra = {}) { listas_.push_back({id, texto, extra}); }

    std::unique_ptr<frmOrdenServicio> abrir()
    {
        auto f = std::make_unique<frmOrdenServicio>();
        f->show();
        return f;
    }
    /// Quick client Enter in the client box, answered with `id`.
    void clienteRapido(frmOrdenServicio& f, int id)
    {
        cliente_ = id;
        QTest::keyClick(f.txtCliente, Qt::Key_Return);
    }
    void servicio(frmOrdenServicio& f, int id, const QString& nombre)
    {
        lista(id, nombre);
        QTest::keyClicks(f.txtServicio, nombre.left(1));
    }
    static QStringList columna(GridLineas* g, int col)
    {
        QStringList r;
        for (int f = 0; f < g->modelo()->rowCount(); ++f) r << g->modelo()->celda(f, col);
        return r;
    }
    static QString mensajes(const prueba::DialogosGuion& g)
    {
        QStringList r;
        for (const auto& m : g.mensajes) r << m.texto;
        return r.join(QLatin1Char('|'));
    }

    prueba::DialogosGuion guion;
    QTemporaryDir dir_;
    int cliente_ = -1;
    std::deque<Lista> listas_;
};

// Without a workshop document type the screen says so and F10 stores nothing.
TEST_P(PantallaOrden, SinTipoDeDocumento)
{
    sql(QStringLiteral("DELETE FROM DocumentosRg WHERE TipoD = 9"));
    const QString aviso = QStringLiteral("Configuración de taller incompleta\rComuniquese con soporte tecnico");
    guion.responder(1).responder(1);
    auto f = abrir();
    clienteRapido(*f, 10);
    servicio(*f, 301, QStringLiteral("Revisión"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(mensajes(guion), aviso + QLatin1Char('|') + aviso);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OrdenesServicio")), 0);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
}

// F10 checks the client, a service line and the typed number, in that order; client 1 shows as
// the anonymous client whatever its stored name.
TEST_P(PantallaOrden, ValidacionYConsumidorFinal)
{
    guion.responder(1).responder(1).responder(1);
    auto f = abrir();
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("100"));
    EXPECT_EQ(f->lblCotizacion->text(), QStringLiteral("Cargar Orden Taller (F8)"));
    EXPECT_EQ(f->dcbOrigen->currentText(), QStringLiteral("Taller Central"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    clienteRapido(*f, 1);
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(f->txtNit->text(), QStringLiteral("C/F"));
    EXPECT_EQ(f->llnIdCliente, 1);
    // A part alone makes no order.
    f->btnDetalle->click();
    lista(100, QStringLiteral("Agua Six"), {200, 1});
    QTest::keyClicks(f->txtServicio, QStringLiteral("A"));
    EXPECT_EQ(busquedas.last(), QStringLiteral("28:A~5"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    f->btnDetalle->click();
    servicio(*f, 301, QStringLiteral("Revisión"));
    OrdenServicio otra = orden(100);
    NuevaOrden(otra);
    const QString tenedor = posteo::DescripcionMovimiento(entero(QStringLiteral("SELECT IdMov FROM OrdenesServicio WHERE NDoc = 100")));
    // Typed, a number in use is refused, naming the order that holds it; the proposal left as
    // shown would move on to the next.
    f->txtDocRg->selectAll();
    QTest::keyClicks(f->txtDocRg, QStringLiteral("100"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 3);
    EXPECT_EQ(mensajes(guion), QStringLiteral("Seleccione un cliente.|Agregue al menos un servicio.|El Número de Documento Ya Existe\rLo tiene %1.")
                                   .arg(tenedor));
    EXPECT_EQ(guion.mensajes.at(0).titulo, QStringLiteral("Ordenes de Servicio"));
    EXPECT_EQ(guion.mensajes.at(2).estilo, Estilo::Critico);
}

// An order type that numbers itself, made without a counter, stores its first order as 1, not 0.
TEST_P(PantallaOrden, DocumentoAutomaticoEmpiezaEnUno)
{
    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = NULL, NAuto = 1 WHERE TipoD = 9"));
    guion.responder(1);
    auto f = abrir();
    clienteRapido(*f, 10);
    servicio(*f, 301, QStringLiteral("Revisión"));
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); }); // what next: nothing
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_TRUE(mensajes(guion).endsWith(QStringLiteral(" Ingresado(a).")));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM OrdenesServicio")), 1);
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("1"));
}

// Another station stores order No. 100 while the screen shows it as its proposal: F10 stores
// No. 101 and says so after the commit.
TEST_P(PantallaOrden, NumeroPropuestoTomadoEntretanto)
{
    guion.responder(1).responder(1);
    auto f = abrir();
    ASSERT_EQ(f->txtDocRg->text(), QStringLiteral("100"));
    clienteRapido(*f, 10);
    servicio(*f, 301, QStringLiteral("Revisión"));
    OrdenServicio otra = orden(100);
    NuevaOrden(otra);
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); }); // what next: nothing
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(mensajes(guion), QStringLiteral("La Orden Taller se guardó con el No. 101: el No. 100 ya lo había tomado otro "
                                              "documento.|Orden Taller Ingresado(a)."));
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("101"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM OrdenesServicio WHERE NDoc = 101")), 1);
}

// The same service twice adds to its line with Consolidar and takes a new line without it; a
// service chosen in the parts list is refused.
TEST_P(PantallaOrden, ConsolidarYServiciosEnRepuestos)
{
    for (const bool consolidar : {true, false}) {
        SCOPED_TRACE(consolidar);
        blConsolidar = consolidar;
        auto f = abrir();
        servicio(*f, 301, QStringLiteral("Revisión"));
        f->mshOrden->setCurrentIndex(f->mshOrden->modelo()->index(0, 1));
        servicio(*f, 301, QStringLiteral("Revisión"));
        EXPECT_EQ(columna(f->mshOrden, 0), consolidar ? QStringList{QStringLiteral("2")} : QStringList({QStringLiteral("1"), QStringLiteral("1")}));
    }
    auto f = abrir();
    f->btnDetalle->click();
    lista(301, QStringLiteral("Revisión"), {0, 2});
    guion.responder(1);
    QTest::keyClicks(f->txtServicio, QStringLiteral("R"));
    EXPECT_EQ(mensajes(guion), QStringLiteral("Producto no registrado"));
    EXPECT_EQ(columna(f->mshProductos, 3), QStringList{QString()});
}

// A service's code typed in full in the service box, in any case, is that service; a code no
// service has is still refused.
TEST_P(PantallaOrden, ServicioPorCodigo)
{
    auto f = abrir();
    servicio(*f, 0, QStringLiteral("s3"));
    EXPECT_EQ(columna(f->mshOrden, 1), QStringList{QStringLiteral("Limpieza")});
    guion.responder(1);
    servicio(*f, 0, QStringLiteral("S9"));
    EXPECT_EQ(mensajes(guion), QStringLiteral("El Servicio no existe\rS9"));
    EXPECT_EQ(columna(f->mshOrden, 1), QStringList{QStringLiteral("Limpieza")});
}

// Keys of the service grid: Delete empties a new line, Insert opens a row above on a new order,
// F7 edits the notes.
TEST_P(PantallaOrden, TeclasDeLineas)
{
    auto f = abrir();
    servicio(*f, 301, QStringLiteral("Revisión"));
    f->mshOrden->setCurrentIndex(f->mshOrden->modelo()->index(0, 1));
    servicio(*f, 302, QStringLiteral("Limpieza"));
    EXPECT_EQ(columna(f->mshOrden, 1), QStringList({QStringLiteral("Revisión"), QStringLiteral("Limpieza")}));
    f->mshOrden->setFocus();
    f->mshOrden->setCurrentIndex(f->mshOrden->modelo()->index(1, 1));
    QTest::keyClick(f->mshOrden, Qt::Key_Insert);
    EXPECT_EQ(columna(f->mshOrden, 1), QStringList({QStringLiteral("Revisión"), QString(), QStringLiteral("Limpieza")}));
    f->mshOrden->setCurrentIndex(f->mshOrden->modelo()->index(2, 1));
    QTest::keyClick(f->mshOrden, Qt::Key_Delete);
    EXPECT_EQ(columna(f->mshOrden, 5), QStringList({QStringLiteral("301"), QString()}));
    f->mshOrden->setCurrentIndex(f->mshOrden->modelo()->index(0, 1));
    QTest::keyClick(f->mshOrden, Qt::Key_F7);
    QWidget* editor = f->mshOrden->editorAbierto();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("fragil"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor)->text() : QString(), QStringLiteral("fragil"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view takes the edit once the key is handled
    EXPECT_EQ(f->mshOrden->modelo()->celda(0, 12), QStringLiteral("fragil"));
}

// An order with a parts movement: its parts arrive as state 11 with the movement's date; a
// concluded order says so and its part grid no longer changes.
TEST_P(PantallaOrden, CargaConMovimientoYConcluida)
{
    OrdenServicio o = orden();
    const int id = NuevaOrden(o);
    sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, TipoM, Estado) VALUES (9, 0, 5, 10, 1, ?, 1, 1)"),
        {QDate(2026, 2, 1)});
    sql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, IdDerivadoDet, Cantidad) VALUES (1, 9, 101, 0, 4)"));
    sql(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = 9 WHERE IdOrdenServicio = ?"), {id});
    auto f = abrir();
    lista(id, QStringLiteral("Ana López"));
    QTest::keyClick(f.get(), Qt::Key_F8);
    EXPECT_EQ(busquedas.last(), QStringLiteral("42:"));
    EXPECT_TRUE(f->pblOrdenCargada);
    EXPECT_EQ(f->dtpFecha->date(), QDate(2026, 2, 1));
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(columna(f->mshProductos, 7), QStringList({QStringLiteral("11"), QStringLiteral("0")}));
    EXPECT_EQ(columna(f->mshProductos, 0), QStringList({QStringLiteral("4"), QStringLiteral("2")}));
    EXPECT_EQ(f->modeloSeccion(0)->index(0, 1).data().toString(), QStringLiteral("Sony"));
    EXPECT_EQ(f->modeloSeccion(0)->index(0, 0).data().toInt(), 1);
    EXPECT_EQ(f->modeloSeccion(0)->index(0, 2).data().toString(), QStringLiteral("X-1"));

    // Saving through the menu: the header changes, untouched lines stay as stored.
    f->txtProblema->setText(QStringLiteral("Pantalla"));
    QStringList opciones;
    opcion(guion, 0, &opciones);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(opciones, QStringList({QStringLiteral("&Guardar"), QStringLiteral("&Concluir"), QStringLiteral("&Nuevo"), QStringLiteral("&Salir")}));
    EXPECT_EQ(texto(QStringLiteral("SELECT Problema FROM OrdenesServicio")), QStringLiteral("Pantalla"));
    EXPECT_EQ(lineas(id), QStringList({QStringLiteral("301|1|0|urgente|2|0"), QStringLiteral("100|2|0||1|200")}));

    // Loaded again and concluded; a third load finds it closed.
    lista(id, QStringLiteral("Ana López"));
    QTest::keyClick(f.get(), Qt::Key_F8);
    guion.responder(1);
    opcion(guion, 1);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Orden de servicio finalizada."));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM OrdenesServicio")), 4);
    EXPECT_EQ(lineas(id), QStringList({QStringLiteral("301|1|0|urgente|2|0"), QStringLiteral("100|2|0||1|200")}));
    lista(id, QStringLiteral("Ana López"));
    guion.responder(1);
    QTest::keyClick(f.get(), Qt::Key_F8);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("La Orden ya fue concluida."));
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    f->btnDetalle->click();
    f->mshProductos->setFocus();
    f->mshProductos->setCurrentIndex(f->mshProductos->modelo()->index(1, 2));
    QTest::keyClick(f->mshProductos, Qt::Key_Delete);
    QTest::keyClick(f->mshProductos, Qt::Key_F7);
    EXPECT_EQ(f->mshProductos->editorAbierto(), nullptr);
    EXPECT_EQ(columna(f->mshProductos, 3), QStringList({QStringLiteral("101"), QStringLiteral("100")}));
}

// Two stations load one order: the first adds a service and saves; the second, saving its
// older copy, is told to load it again and the service stays.
TEST_P(PantallaOrden, DosEstacionesGuardanLaOrden)
{
    OrdenServicio o = orden();
    const int id = NuevaOrden(o);
    auto a = abrir();
    auto b = abrir();
    for (frmOrdenServicio* f : {a.get(), b.get()}) {
        lista(id, QStringLiteral("Ana López"));
        QTest::keyClick(f, Qt::Key_F8);
        ASSERT_TRUE(f->pblOrdenCargada);
    }
    a->mshOrden->setCurrentIndex(a->mshOrden->modelo()->index(1, 1));
    servicio(*a, 302, QStringLiteral("Limpieza"));
    opcion(guion, 0);
    QTest::keyClick(a.get(), Qt::Key_Escape);
    b->txtProblema->setText(QStringLiteral("Otra nota"));
    guion.responder(1);
    opcion(guion, 0);
    QTest::keyClick(b.get(), Qt::Key_Escape);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("La orden cambió en otra estación: cárguela de nuevo."));
    EXPECT_EQ(lineas(id), QStringList({QStringLiteral("301|1|0|urgente|2|0"), QStringLiteral("302|1|0||2|0"), QStringLiteral("100|2|0||1|200")}));
    EXPECT_NE(texto(QStringLiteral("SELECT Problema FROM OrdenesServicio")), QStringLiteral("Otra nota"));
}

// The warehouse's transfer screen and the workshop's screen load one order (2 × "Agua Six"
// pending): whichever saves second was loaded before the other's change and is refused, and
// nothing of it is kept; loaded again, it goes through.
TEST_P(PantallaOrden, OrdenYSuTraspasoEnDosPantallas)
{
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 5, 'Traspaso', 4, 0)"));
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (2, 100, 1, 60)"));
    GuardarRegistro(QStringLiteral("Origen"), QStringLiteral("2"), 3, QStringLiteral("Traspasos"));
    GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("10"), 3, QStringLiteral("Traspasos"));
    const QString cambio = QStringLiteral("La orden cambió en otra estación: cárguela de nuevo.");
    const auto existencia = [] { return texto(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 100")); };
    const auto cargarTraspaso = [&](frmTraspasos& t, int id) {
        t.show();
        lista(id, QStringLiteral("Orden Taller"));
        t.btnCargar->click();
        ASSERT_EQ(t.mshMovPVenta->modelo()->celda(0, traspasos::col::Cantidad), QStringLiteral("2"));
    };
    const auto guardarTraspaso = [&](frmTraspasos& t) {
        guion.responder(1);
        QTest::keyClick(&t, Qt::Key_F10);
        return guion.mensajes.last().texto;
    };
    const auto cargarOrden = [&](frmOrdenServicio& o, int id) {
        lista(id, QStringLiteral("Ana López"));
        QTest::keyClick(&o, Qt::Key_F8);
        ASSERT_TRUE(o.pblOrdenCargada);
    };

    // The transfer loaded first; the workshop lowers the part to 1 and saves; the transfer is
    // refused and moves nothing.
    {
        OrdenServicio o = orden();
        const int id = NuevaOrden(o);
        frmTraspasos t;
        cargarTraspaso(t, id);
        auto f = abrir();
        cargarOrden(*f, id);
        f->btnDetalle->click();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        prueba::TeclearCelda(f->mshProductos, 0, 0, QStringLiteral("1"));
        opcion(guion, 0);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        ASSERT_EQ(lineas(id).last(), QStringLiteral("100|1|0||1|200"));
        EXPECT_EQ(guardarTraspaso(t), cambio);
        EXPECT_EQ(existencia(), QStringLiteral("60"));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), 0);
        EXPECT_EQ(lineas(id).last(), QStringLiteral("100|1|0||1|200"));

        frmTraspasos otra;
        lista(id, QStringLiteral("Orden Taller"));
        otra.show();
        otra.btnCargar->click();
        EXPECT_EQ(otra.mshMovPVenta->modelo()->celda(0, traspasos::col::Cantidad), QStringLiteral("1"));
        EXPECT_EQ(guardarTraspaso(otra), QStringLiteral("Traspaso realizado con éxito."));
        EXPECT_EQ(existencia(), QStringLiteral("54"));
        EXPECT_EQ(lineas(id), QStringList{QStringLiteral("301|1|0|urgente|2|0")});
    }

    // The workshop loaded first; the transfer moves the parts; the workshop's save is refused.
    {
        OrdenServicio o = orden();
        const int id = NuevaOrden(o);
        auto f = abrir();
        cargarOrden(*f, id);
        frmTraspasos t;
        cargarTraspaso(t, id);
        EXPECT_EQ(guardarTraspaso(t), QStringLiteral("Traspaso realizado con éxito."));
        f->txtProblema->setText(QStringLiteral("Otra nota"));
        guion.responder(1);
        opcion(guion, 0);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_EQ(guion.mensajes.last().texto, cambio);
        EXPECT_EQ(lineas(id), QStringList{QStringLiteral("301|1|0|urgente|2|0")});
        EXPECT_EQ(existencia(), QStringLiteral("42"));
    }
}

// Design mode belongs to user 1; it adds a text column through the tab menu.
TEST_P(PantallaOrden, ModoDiseno)
{
    sgIdUsuario = 2;
    auto f = abrir();
    EXPECT_EQ(f->modeloSeccion(0)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("IdMarca"));
    EXPECT_TRUE(f->dgrDetalle.at(0)->isColumnHidden(0));
    QTest::keyClick(f.get(), Qt::Key_F5, Qt::ShiftModifier | Qt::AltModifier);
    QTest::mouseDClick(f->imgZelboQK, Qt::LeftButton);
    EXPECT_EQ(f->diseno(), frmOrdenServicio::Diseno::Armado);
    sgIdUsuario = 1;
    QTest::mouseDClick(f->imgZelboQK, Qt::LeftButton);
    EXPECT_EQ(f->diseno(), frmOrdenServicio::Diseno::Encendido);
    EXPECT_EQ(f->lblZelboQK->text(), QStringLiteral("Edición de Detalle..."));
    opcion(guion, 0);
    guion.alAbrir([](QDialog& d) {
        auto& entrada = dynamic_cast<frmInput&>(d);
        entrada.Resp = QStringLiteral("Color");
        entrada.Cancelo = false;
        return 1;
    });
    QTabBar* tabs = f->tabDetalle->tabBar();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, tabs->tabRect(0).center(), tabs->mapToGlobal(tabs->tabRect(0).center()));
    QApplication::sendEvent(tabs, &menu);
    EXPECT_EQ(filas(QStringLiteral("SELECT Descripcion, Tipo, Ancho, Posicion, IdPadre FROM Tr_Datos WHERE IdDato = 5")),
              QStringList{QStringLiteral("Color|2|150|5|1")});
    EXPECT_EQ(f->modeloSeccion(0)->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Color"));
}

// Points are marked "C-n" by the count after the addition: deleting C-1 and marking again gives
// a second C-3.
TEST_P(PantallaOrden, PuntosDeLaHoja)
{
    frmDetalleOS hoja;
    hoja.CargarDatos(4);
    hoja.show();
    for (int i = 0; i < 3; ++i) QTest::mouseClick(hoja.picImagen, Qt::LeftButton, {}, QPoint(20 + 30 * i, 40));
    EXPECT_EQ(hoja.Puntos(), QStringList({QStringLiteral("C-1"), QStringLiteral("C-2"), QStringLiteral("C-3")}));
    EXPECT_EQ(hoja.rsDetalle->index(0, 3).data().toInt(), 16);
    EXPECT_EQ(hoja.rsDetalle->index(0, 4).data().toInt(), 35);
    // The mark is drawn in red where the point stands.
    const QImage marcas = hoja.picImagen->pixmap().toImage().copy(16, 35, 30, 20);
    bool rojo = false;
    for (int y = 0; y < marcas.height() && !rojo; ++y)
        for (int x = 0; x < marcas.width() && !rojo; ++x) rojo = marcas.pixelColor(x, y).red() > 200 && marcas.pixelColor(x, y).green() < 80;
    EXPECT_TRUE(rojo);
    hoja.dgrDetalle->setCurrentIndex(hoja.rsDetalle->index(0, 2));
    hoja.btnSupDet->click();
    QTest::mouseClick(hoja.picImagen, Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseClick(hoja.picImagen, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(hoja.Puntos(), QStringList({QStringLiteral("C-2"), QStringLiteral("C-3"), QStringLiteral("C-3")}));
}

// After a loaded order is saved, a service's long description is wrapped into rows of its own
// at the width of the layout's "SrDescripcion" element; the order then prints to PDF.
TEST_P(PantallaOrden, ImpresionConDescripcionPartida)
{
    blDescripcionPS = true;
    InstalarRenderizadorPlantilla();
    const QString quib = dir_.filePath(QStringLiteral("orden.qib"));
    const QString pdf = dir_.filePath(QStringLiteral("orden.pdf"));
    plantilla::Plantilla p;
    p.encabezado = plantilla::CrearLinea({QStringLiteral("800"), QStringLiteral("1000")});
    p.elementos.push_back(plantilla::CrearLinea({QStringLiteral("SrDescripcion"), QStringLiteral("40"), QStringLiteral("80"), QStringLiteral("Arial"),
                                                 QStringLiteral("10"), QString(), QStringLiteral("0"), QString(), QStringLiteral("0000")},
                                                {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("11"), QStringLiteral("1"),
                                                 QStringLiteral("mshOrden"), QString(), QString(), QString(), QStringLiteral("150")}));
    p.elementos.push_back(plantilla::CrearLinea({QStringLiteral("Cliente"), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("Arial"),
                                                 QStringLiteral("10"), QString(), QStringLiteral("0"), QString(), QStringLiteral("0001")},
                                                {QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral("3"), QStringLiteral("0"),
                                                 QStringLiteral("txtCliente"), QString(), QString(), QString(), QStringLiteral("300")}));
    ASSERT_TRUE(plantilla::Escribir(quib, p));
    GuardarRegistro(QStringLiteral("Quib"), quib, 3, QStringLiteral("Orden de Servicio\\Orden Taller"));
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Orden de Servicio\\Orden Taller"));
    OrdenServicio o = orden();
    const int id = NuevaOrden(o);
    auto f = abrir();
    EXPECT_TRUE(f->chkQuib->isChecked());
    lista(id, QStringLiteral("Ana López"));
    QTest::keyClick(f.get(), Qt::Key_F8);
    opcion(guion, 0);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    const QStringList filasServicio = columna(f->mshOrden, 1);
    ASSERT_GT(filasServicio.size(), 2);
    EXPECT_EQ(filasServicio.at(0), QStringLiteral("Revisión"));
    EXPECT_EQ(filasServicio.mid(1).join(QString()).remove(QLatin1Char(' ')),
              QStringLiteral("Revisión completa del equipo con limpieza de contactos y ajuste general").remove(QLatin1Char(' ')));
    // The wrapped rows hold no item: saving again writes only the real line.
    EXPECT_EQ(columna(f->mshOrden, 5).filter(QRegularExpression(QStringLiteral("\\d"))), QStringList{QStringLiteral("301")});
    QStringList opciones;
    opcion(guion, 1, &opciones);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(opciones, QStringList({QStringLiteral("&Nuevo"), QStringLiteral("&Imprimir"), QStringLiteral("&Salir")}));
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.read(5).startsWith("%PDF"));
    RegistrarImprimirPlantilla({});
}

// A layout element bound to the sheet's picture prints the picture as shown, marks included.
TEST_P(PantallaOrden, ImagenLigadaSeImprime)
{
    InstalarRenderizadorPlantilla();
    const QString quib = dir_.filePath(QStringLiteral("detalle.qib"));
    plantilla::Plantilla p;
    p.encabezado = plantilla::CrearLinea({QStringLiteral("400"), QStringLiteral("400")});
    p.elementos.push_back(plantilla::CrearLinea({QStringLiteral("Imagen"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(),
                                                 QStringLiteral("300"), QStringLiteral("0"), QString(), QStringLiteral("0000")},
                                                {QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral("8"), QStringLiteral("0"),
                                                 QStringLiteral("picImagen"), QString(), QString(), QString(), QStringLiteral("400")}));
    ASSERT_TRUE(plantilla::Escribir(quib, p));
    frmDetalleOS hoja;
    hoja.CargarDatos(4);
    hoja.show();
    QPixmap rojo(hoja.picImagen->size());
    rojo.fill(Qt::red);
    hoja.picImagen->setPixmap(rojo);
    const QString jpg = dir_.filePath(QStringLiteral("detalle.jpg"));
    QString archivo = quib, imagen = QStringLiteral("Imagen"), papel;
    ASSERT_EQ(ImprimirPlantilla(1, &hoja, archivo, 0, 0, imagen, jpg, papel), 0);
    const QImage salida(jpg);
    ASSERT_FALSE(salida.isNull());
    const QColor c = salida.pixelColor(20, 20);
    EXPECT_GT(c.red(), 200);
    EXPECT_LT(c.green(), 80);
    RegistrarImprimirPlantilla({});
}

ZELBO_INSTANCIAR_BD(PantallaOrden);

} // namespace
