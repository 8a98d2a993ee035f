// The stock movement screen driven as a user drives it, offscreen: the kinds a user is
// offered, an issue typed by code and accepted, and a supervisor's count from the stock.

#include "catalog/RegistroSeries.h"
#include "catalog/frmNSerie.h"
#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/PosteoVenta.h"
#include "shell/frmMnu.h"
#include "stock/ArchivoTraspaso.h"
#include "stock/PantallasConciliacion.h"
#include "stock/frmConciliacion.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/PrimeraImpresion.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::conciliacion;

namespace {

class PantallaConciliacion : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        anterior_ = Registro::archivoActual();
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        blLotes = false;
        blNumerosDeSerie = false;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 1 WHERE IdUsuario = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (40, 5, 'Egreso', 4, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (30, 9, 'Ajuste', 3, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (10, 1, 1, 'A1', 'Azúcar', 12, 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (11, 1, 1, 'C1', 'Café', 30, 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 10, 1, 20)"));
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 11, 1, 8)"));
        RegistrarPantallasConciliacion();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent() && !w->inherits("QMenu")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        DescargarMnu();
        RegistrarBuscarEnLista({});
        RegistrarDialogoEgresoCaja({});
        RegistrarElegirNotaCredito(2, {});
        existencias::RegistrarCapturaSeries({});
        blLotes = false;
        blNumerosDeSerie = false;
        Registro::usarArchivo(anterior_);
        PruebaEsquema::TearDown();
    }
    /// What a client's return loaded from a sale needs: items priced as the return prices them,
    /// and register 3 holding 100 for a cash refund.
    static void prepararDevoluciones()
    {
        GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Conciliación"));
        EjecutarSql(QStringLiteral("INSERT INTO Familias VALUES (1, 'General', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Marcas VALUES (1, 'General', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"));
        EjecutarSql(QStringLiteral("UPDATE Productos SET IdMarca = 1, IdProveedor = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, Caja, Balance) VALUES (3, 'Caja', 100)"));
    }
    static double existencia(int producto)
    {
        return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = ?"), {producto})
            .toDouble();
    }
    frmConciliacion* abrirDesdeMenu()
    {
        Mnu().Entrada(QStringLiteral("sbmOpEg"))->trigger();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmConciliacion*>(w)) return c;
        return nullptr;
    }
    /// Answers the next option chooser with its options' captions read into `leidas`.
    void elegir(int posicion, QStringList* leidas = nullptr)
    {
        guion.alAbrir([posicion, leidas](QDialog& d) {
            auto& m = static_cast<frmMenu&>(d);
            if (leidas)
                for (int i = 0; i < m.cantidadOpciones(); ++i) *leidas << m.optOpcion(i)->text();
            if (posicion < 0) {
                QTest::keyClick(&m, Qt::Key_Escape);
                return m.result();
            }
            m.seleccionar(posicion);
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
    }

    /// Types `texto` into a grid cell as a user does: its first key opens the cell's editor,
    /// the rest goes into it, Enter writes it back.
    static void teclear(frmConciliacion& f, int fila, int col, const QString& texto)
    {
        f.mshMovPVenta->setFocus();
        f.mshMovPVenta->setCurrentIndex(f.mshMovPVenta->modelo()->index(fila, col));
        QTest::keyClicks(f.mshMovPVenta, texto.left(1));
        auto* editor = qobject_cast<QLineEdit*>(f.mshMovPVenta->editorAbierto());
        ASSERT_TRUE(editor) << "no editor on " << fila << "," << col;
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void codigo(frmConciliacion& f, const char* texto)
    {
        f.txtProducto->setFocus();
        QTest::keyClicks(f.txtProducto, texto);
        QTest::keyClick(f.txtProducto, Qt::Key_Return);
    }
    /// Answers the next serial-number dialog with the range typed into its first row.
    void series(const char* desde, const char* hasta)
    {
        guion.alAbrir([desde, hasta](QDialog& dlg) {
            auto& d = static_cast<frmNSerie&>(dlg);
            d.show();
            auto editor = [&] { return qobject_cast<QLineEdit*>(d.dgrNSerie()->indexWidget(d.dgrNSerie()->currentIndex())); };
            EXPECT_TRUE(editor());
            if (editor()) {
                QTest::keyClicks(editor(), desde);
                QTest::keyClick(editor(), Qt::Key_Tab);
                QTest::keyClicks(editor(), hasta);
                QTest::keyClick(editor(), Qt::Key_Return);
                QCoreApplication::processEvents();
            }
            QTest::keyClick(&d, Qt::Key_F10);
            return d.result();
        });
    }
    static QStringList columna(frmConciliacion& f, int c)
    {
        QStringList r;
        for (const LineaGrid& l : f.mshMovPVenta->modelo()->lineas()) r << l.celdas[c];
        return r;
    }
    static QStringList filas(const QString& sql, const QVariantList& valores = {})
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(sql, valores);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i) campos << TextoValor(q.value(i));
            r << campos.join('|');
        }
        return r;
    }

    DialogosGuion guion;
    QTemporaryDir dir_;
    QString anterior_;
};

struct CasoClases {
    const char* nombre;
    const char* permisos; ///< empty: every item
    int rol;
    QStringList clases;
};

// The kinds follow the receipts and transfers items and the user's role; the first is chosen.
TEST_P(PantallaConciliacion, ClasesSegunPermisos)
{
    const QStringList todas{"Egreso", "Ingreso", "Devolución a Proveedores", "Devolución de Clientes", "Ajuste de Inventario"};
    const CasoClases casos[] = {
        {"supervisor con todo", "", 1, todas},
        {"usuario", "", 0, todas.mid(0, 4)},
        {"sin ingreso", "mnuOper sbmOpEg sbmOpTp", 1, todas.mid(2, 2)},
        {"supervisor sin traspaso", "mnuOper sbmOpEg sbmOpIn", 1, todas.mid(0, 4)},
    };
    for (const CasoClases& c : casos) {
        SCOPED_TRACE(c.nombre);
        EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = ?"), {c.rol});
        if (*c.permisos) AplicarPermisos(Mnu(), QString::fromUtf8(c.permisos));
        frmConciliacion f;
        QStringList vistas;
        for (int i = 0; i < f.cmbMov->count(); ++i) vistas << f.cmbMov->itemText(i);
        EXPECT_EQ(vistas, c.clases);
        EXPECT_EQ(f.cmbMov->currentText(), c.clases.first());
        EXPECT_EQ(f.txtMotivo->text(), c.clases.first());
        DescargarMnu();
    }
}

// An issue typed by code and accepted with F10: the stock falls, the screen locks, and the
// action menu then offers the export.
TEST_P(PantallaConciliacion, EgresoPorCodigoYAceptar)
{
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Conciliación"));
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 0"));
    frmConciliacion* f = abrirDesdeMenu();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->cmbMov->currentText(), "Egreso");
    EXPECT_EQ(f->txtDocRg->text(), "5");
    f->txtProducto->setFocus();
    QTest::keyClicks(f->txtProducto, "A1");
    QTest::keyClick(f->txtProducto, Qt::Key_Return);
    EXPECT_EQ(f->mshMovPVenta->modelo()->celda(0, cDescripcion), "Azúcar");
    EXPECT_FALSE(f->cmbMov->isEnabled());
    QTest::keyClick(f->mshMovPVenta, Qt::Key_3);
    auto* editor = qobject_cast<QLineEdit*>(f->mshMovPVenta->editorAbierto());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->txtTotal->text(), "36.00");

    QStringList opciones;
    elegir(-1, &opciones);
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_EQ(opciones, (QStringList{"Continuar", "Exportar", "Imprimir", "Salir"}));
    EXPECT_DOUBLE_EQ(existencia(10), 17);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 40")).toInt(), 6);
    EXPECT_GT(f->lnIdMovActual, 0);

    // Exported from the action menu and read back by the one reader of the format.
    const QString ruta = dir_.filePath(QStringLiteral("Egreso_5.pvk"));
    f->elegirArchivo = [&](bool guardar, const QString& propuesto, const QString&) {
        EXPECT_TRUE(guardar);
        EXPECT_EQ(propuesto, "Egreso_5.pvk");
        return ruta;
    };
    elegir(1);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_EQ(guion.mensajes.last().texto, "Exportación realizada con éxito.");
    const stock::ArchivoTraspaso leido = stock::AbrirTraspaso(ruta);
    EXPECT_EQ(leido.encabezado.origen, "Bodega");
    EXPECT_EQ(leido.encabezado.documento, "Egreso");
    EXPECT_EQ(leido.encabezado.numero, "5");
    ASSERT_EQ(leido.lineas.size(), 1u);
    EXPECT_EQ(leido.lineas[0].cantidad, 3);
    EXPECT_EQ(leido.lineas[0].codigo, "A1");
    EXPECT_EQ(leido.lineas[0].valorU, Dinero(12));
}

// On a new installation an accepted issue prints from the action menu on the starting layout,
// with no file chosen: its kind, number, motive and line.
TEST_P(PantallaConciliacion, EgresoSeImprimeConLaPlantillaInicial)
{
    PrimeraImpresion primera(dir_.path());
    ASSERT_GT(primera.instaladas, 0);
    const QString pdf = primera.pdf(QStringLiteral("Conciliación\\Egreso"));
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Conciliación"));
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 0"));
    frmConciliacion* f = abrirDesdeMenu();
    ASSERT_TRUE(f);
    const QString nombre = PrimeraImpresion::nombre(plantilla::DocumentoInicial::Movimiento);
    EXPECT_EQ(f->chkQuib->text(), nombre);
    codigo(*f, "A1");
    teclear(*f, 0, cCantidad, QStringLiteral("3"));
    elegir(2); // "Imprimir", once accepted
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_DOUBLE_EQ(existencia(10), 17);
    EXPECT_EQ(primera.impresos, QStringList{nombre + QLatin1Char('|')});
    QString texto;
    EXPECT_EQ(PrimeraImpresion::faltanEnPdf(pdf, {QStringLiteral("Movimiento de inventario"), QStringLiteral("Documento: Egreso"),
                                                  QStringLiteral("Número: 5"), QStringLiteral("Motivo: Egreso"),
                                                  QStringLiteral("3 Azúcar A1")},
                                            &texto),
              QStringList())
        << texto.toStdString();
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// A supervisor counts the point from its stock, changes one count and accepts: one issue and
// one receipt header, and the stock equals the counts.
TEST_P(PantallaConciliacion, AjusteDesdeLaExistencia)
{
    frmConciliacion f;
    f.show();
    guion.responder(Respuesta::No); // not by family
    f.cmbMov->setCurrentText("Ajuste de Inventario");
    ASSERT_EQ(f.mshMovPVenta->modelo()->celda(0, cDescripcion), "Azúcar");
    EXPECT_EQ(guion.progresos, QStringList{"Cargando Productos..."});
    EXPECT_EQ(guion.valoresProgreso, (QList<int>{0, 50, 100})); // a step per stock row
    EXPECT_FALSE(guion.progresoVisible);
    EXPECT_TRUE(f.btnCargar->isHidden());
    QTest::keyClick(&f, Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(f.btnCargar->isHidden());

    auto contar = [&](int fila, const char* cantidad) {
        f.mshMovPVenta->setFocus();
        f.mshMovPVenta->setCurrentIndex(f.mshMovPVenta->modelo()->index(fila, cCantidad));
        QTest::keyClick(f.mshMovPVenta, Qt::Key_Return);
        auto* editor = qobject_cast<QLineEdit*>(f.mshMovPVenta->editorAbierto());
        ASSERT_TRUE(editor);
        editor->clear();
        QTest::keyClicks(editor, cantidad);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    contar(0, "15");
    contar(1, "10");
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, "Ajuste de Inventario \r\nrealizado con éxito.");
    EXPECT_DOUBLE_EQ(existencia(10), 15);
    EXPECT_DOUBLE_EQ(existencia(11), 10);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt(), 2);
    EXPECT_FALSE(f.btnAceptar->isEnabled());
}

// A count line whose lot is retyped with a name the product has no stock in: its shortfall of
// 3 still leaves the lot it was counted in (no row in a lot 0), while a surplus goes to a new
// lot of that name.
TEST_P(PantallaConciliacion, AjusteConLoteRetecleado)
{
    blLotes = true;
    frmConciliacion f;
    f.show();
    guion.responder(Respuesta::No);
    f.cmbMov->setCurrentText("Ajuste de Inventario");
    ASSERT_EQ(columna(f, cDescripcion).mid(0, 2), (QStringList{"Azúcar", "Café"}));
    for (const auto& [fila, lote, cuenta] : {std::tuple{0, "ZZ-1", "17"}, std::tuple{1, "NUEVO", "10"}}) {
        teclear(f, fila, cLote, QString::fromLatin1(lote));
        f.mshMovPVenta->setCurrentIndex(f.mshMovPVenta->modelo()->index(fila, cCantidad));
        QTest::keyClick(f.mshMovPVenta, Qt::Key_Return);
        auto* editor = qobject_cast<QLineEdit*>(f.mshMovPVenta->editorAbierto());
        ASSERT_TRUE(editor);
        editor->clear();
        QTest::keyClicks(editor, QString::fromLatin1(cuenta));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, "Ajuste de Inventario \r\nrealizado con éxito.");
    EXPECT_EQ(filas("SELECT ExistenciaPVenta.IdProducto, Lotes.Lote, ExistenciaPVenta.Existencia FROM ExistenciaPVenta "
                    "LEFT JOIN Lotes ON Lotes.IdLote = ExistenciaPVenta.IdLote ORDER BY ExistenciaPVenta.IdProducto, ExistenciaPVenta.IdLote"),
              (QStringList{"10|" + ValorSql("SELECT Lote FROM Lotes WHERE IdLote = 1").toString() + "|17", "11|"
                           + ValorSql("SELECT Lote FROM Lotes WHERE IdLote = 1").toString() + "|8", "11|NUEVO|2"}));
}

// A client's return: the cash refund posts with the receipt (its register balance falls by the
// total); a supplier's return while no note dialog is registered says so and posts nothing.
TEST_P(PantallaConciliacion, Devoluciones)
{
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Conciliación"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (31, 1, 'Devolución', 3, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, Caja, Balance) VALUES (3, 'Caja', 100)"));
    // Taken back at its predetermined price.
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdProSer, IdDerivado, IdTipoC, IdTipo, TipoP, Precio, Pred, Estado) "
                               "VALUES (1, 11, 0, 1, 1, 1, 30, -1, 1)"));
    RegistrarDialogoEgresoCaja([](QVariantList& d) {
        EXPECT_EQ(d.value(3).toString(), "Egreso por devolución de mercadería");
        d[0] = 3;
        d[2] = 12;
        d[4] = 1;
        return true;
    });
    frmConciliacion f;
    f.show();
    auto agregar = [&](const char* codigo) {
        f.txtProducto->setFocus();
        QTest::keyClicks(f.txtProducto, codigo);
        QTest::keyClick(f.txtProducto, Qt::Key_Return);
    };
    f.cmbMov->setCurrentText("Devolución de Clientes");
    agregar("C1");
    elegir(1);
    elegir(-1);
    QTest::keyClick(&f, Qt::Key_F10);
    RegistrarDialogoEgresoCaja({});
    EXPECT_DOUBLE_EQ(existencia(11), 9);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 3")).toDouble(), 70);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE NDoc = 12 AND IdMov = ?"), {f.lnIdMovActual}).toInt(), 1);

    f.btnNuevo->click();
    f.cmbMov->setCurrentText("Devolución a Proveedores");
    agregar("C1");
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, "El diálogo de notas de crédito no está disponible.");
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    EXPECT_DOUBLE_EQ(existencia(11), 9);
}

// Goods with lots and serial numbers come in through the screen and go out again: the receipt
// makes the typed lot with its expiry and stores the typed range; the issue offers that lot,
// takes two of the serials and lists them under its line.
TEST_P(PantallaConciliacion, IngresoConLoteYSeriesLuegoEgresoDeEsasSeries)
{
    blLotes = true;
    blNumerosDeSerie = true;
    RegistrarSeriesLotes();
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Conciliación"));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                               "VALUES (12, 1, 1, 'R1', 'Radio', 50, 1, 1, '2')"));
    frmConciliacion* f = abrirDesdeMenu();
    ASSERT_TRUE(f);
    f->cmbMov->setCurrentText("Ingreso");
    codigo(*f, "R1");
    teclear(*f, 0, cCantidad, "3");
    teclear(*f, 0, cLote, "L-R");
    f->mshMovPVenta->setCurrentIndex(f->mshMovPVenta->modelo()->index(0, cFechaV));
    QTest::keyClick(f->mshMovPVenta, Qt::Key_Return);
    auto* fecha = qobject_cast<QDateEdit*>(f->mshMovPVenta->editorAbierto());
    ASSERT_TRUE(fecha);
    fecha->setDate(QDate(2027, 6, 30));
    QTest::keyClick(fecha, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->txtTotal->text(), "150.00");

    series("R-001", "R-003");
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_FALSE(f->btnAceptar->isEnabled());
    const QString lote = ValorSql(QStringLiteral("SELECT IdLote FROM Lotes WHERE Lote = 'L-R'")).toString();
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = ?"), {lote}).toDate(), QDate(2027, 6, 30));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdProducto = 12")), QStringList{lote + "|3"});
    EXPECT_EQ(filas(QStringLiteral("SELECT NSerie, NSerieFin, IdPVenta, Estado FROM NSerie ORDER BY IdNSerie")),
              QStringList{"R-001|R-003|1|1"});

    // Continued as an issue of two of those serials from the lot.
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(f->btnAceptar->isEnabled());
    f->cmbMov->setCurrentText("Egreso");
    codigo(*f, "R1");
    EXPECT_EQ(columna(*f, cLote), QStringList{"L-R"});
    EXPECT_EQ(columna(*f, cFechaV), QStringList{"30/06/2027"});
    teclear(*f, 0, cCantidad, "2");
    series("R-001", "R-002");
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdProducto = 12")), QStringList{lote + "|1"});
    EXPECT_EQ(filas(QStringLiteral("SELECT NSerie, NSerieFin, Estado FROM NSerie WHERE Estado <> 0 ORDER BY Estado, NSerie")),
              (QStringList{"R-003||1", "R-001|R-002|104"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT m.TipoM, d.Cantidad, l.IdLote FROM MovPVenta m JOIN DetalleMovPVenta d ON d.IdMovPV = m.IdMovPV "
                                   "JOIN MovPVLote l ON l.IdDetMovPV = d.IdDetMovPV ORDER BY m.IdMovPV")),
              (QStringList{"1|3|" + lote, "2|2|" + lote}));
    EXPECT_EQ(columna(*f, cDescripcion), (QStringList{"Radio", "S/ Del R-001 Al R-002"}));
}

// A client brings back part of a sale: the sale is loaded through the load button, one line is
// refunded in cash from a register, then the rest against a credit note that keeps the lines.
TEST_P(PantallaConciliacion, VentaDevueltaEnEfectivoYConNota)
{
    prepararDevoluciones();
    const int venta = ops::venta(ops::movimiento(QStringLiteral("Venta 41")), QStringLiteral("41"), Dinero(115));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                               "VALUES (1, ?, 1, 11, 0, 3, 90, 0, 30), (2, ?, 1, 10, 0, 2, 25, 0, 12)"),
                {venta, venta});
    QList<int> listas;
    RegistrarBuscarEnLista([&](quint8 tipo, const QString& texto, int& id) {
        listas << tipo;
        EXPECT_EQ(texto, "Ventas~Venta");
        id = venta;
        return QStringLiteral("41");
    });
    frmConciliacion* f = abrirDesdeMenu();
    ASSERT_TRUE(f);
    f->cmbMov->setCurrentText("Devolución de Clientes");
    f->btnCargar->click();
    EXPECT_EQ(listas, QList<int>{44});
    // The load starts a new movement, so the reason is typed again.
    QTest::keyClicks(f->txtMotivo, "Cambio");
    EXPECT_EQ(columna(*f, cDescripcion), (QStringList{"Café", "Azúcar"}));
    EXPECT_EQ(columna(*f, cValorU), (QStringList{"30.00", "12.50"}));
    EXPECT_EQ(f->txtTotal->text(), "115.00");

    // One coffee back in cash: the refund dialog comes with the total, the register pays it.
    teclear(*f, 0, cCantidad, "1");
    f->mshMovPVenta->setCurrentIndex(f->mshMovPVenta->modelo()->index(1, cDescripcion));
    QTest::keyClick(f->mshMovPVenta, Qt::Key_Delete);
    EXPECT_EQ(f->txtTotal->text(), "30.00");
    RegistrarDialogoEgresoCaja([](QVariantList& d) {
        EXPECT_EQ(Dinero::desdeVariant(d.value(5)), Dinero(30));
        d[0] = 3;
        d[2] = 12;
        d[4] = 1;
        return true;
    });
    elegir(1);
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_DOUBLE_EQ(existencia(11), 9);
    EXPECT_EQ(filas(QStringLiteral("SELECT m.NDoc, m.TipoM, d.Monto, d.Saldo FROM MovCaja m JOIN DetalleMovCaja d "
                                   "ON d.IdMovCaja = m.IdMovCaja WHERE m.IdMov = ?"),
                    {f->lnIdMovActual}),
              QStringList{"12|2|30|70"});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocRg, NDoc, TipoM FROM MovPVenta WHERE IdMov = ?"), {f->lnIdMovActual}),
              QStringList{"30|9|1"});

    // The sugar against a client's note: the note's chooser sees the lines, the receipt takes
    // the note's number and the note keeps the lines.
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    f->btnCargar->click();
    QTest::keyClicks(f->txtMotivo, "Cambio");
    f->mshMovPVenta->setCurrentIndex(f->mshMovPVenta->modelo()->index(0, cDescripcion));
    QTest::keyClick(f->mshMovPVenta, Qt::Key_Delete);
    RegistrarElegirNotaCredito(2, [](int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& n) {
        EXPECT_EQ(tipo, 2);
        EXPECT_EQ(monto, "25.00");
        EXPECT_EQ(razon, "Devolución de Mercadería");
        EXPECT_EQ(n.detalle, "2~Azúcar~25.00;");
        n.id = 1;
        n.nDoc = 501;
        return true;
    });
    elegir(0);
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(f->txtDocRg->text(), "501");
    EXPECT_DOUBLE_EQ(existencia(10), 22);
    EXPECT_EQ(filas(QStringLiteral("SELECT Id, NDoc, Monto, Tipo, Valor1 FROM NotasCredito WHERE IdMov = ?"), {f->lnIdMovActual}),
              QStringList{"1|501|25|2|2~Azúcar~25.00;"});
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM MovPVenta WHERE IdMov = ?"), {f->lnIdMovActual}), QStringList{"501"});
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 3")).toDouble(), 70);
}

// A sale of 0.4 of sugar for 4.00 comes back as 0.4 at 10.00 (4.00, not 1 × 10.00), refunded in
// cash; loading the same sale again, the sugar is refused as already returned: nothing posts
// and the register keeps its cash.
TEST_P(PantallaConciliacion, DevolucionNoExcedeLoVendido)
{
    prepararDevoluciones();
    const int venta = ops::venta(ops::movimiento(QStringLiteral("Venta 42")), QStringLiteral("42"), Dinero(64));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                               "VALUES (1, ?, 1, 10, 0, 0.4, 4, 0, 12), (2, ?, 1, 11, 0, 2, 60, 0, 30)"),
                {venta, venta});
    RegistrarBuscarEnLista([&](quint8, const QString&, int& id) {
        id = venta;
        return QStringLiteral("42");
    });
    RegistrarDialogoEgresoCaja([](QVariantList& d) {
        d[0] = 3;
        d[4] = 1;
        return true;
    });
    frmConciliacion* f = abrirDesdeMenu();
    ASSERT_TRUE(f);
    f->cmbMov->setCurrentText("Devolución de Clientes");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        f->btnCargar->click();
        QTest::keyClicks(f->txtMotivo, "Devuelve");
        ASSERT_EQ(columna(*f, cDescripcion), (QStringList{"Azúcar", "Café"}));
        EXPECT_EQ(columna(*f, cCantidad).first(), "0.4");
        f->mshMovPVenta->setCurrentIndex(f->mshMovPVenta->modelo()->index(1, cDescripcion));
        QTest::keyClick(f->mshMovPVenta, Qt::Key_Delete);
        EXPECT_EQ(f->txtTotal->text(), "4.00");
        elegir(1);
        if (vez == 0) elegir(-1);
        else guion.responder(Respuesta::Aceptar);
        QTest::keyClick(f, Qt::Key_F10);
    }
    EXPECT_EQ(guion.mensajes.last().texto, "La devolución de Azúcar excede lo vendido: de esa venta quedan 0 por devolver.");
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_DOUBLE_EQ(existencia(10), 20.4);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 3")).toDouble(), 96);
}

// A sale of 20 sugar took 15 from L-2601, the first to expire, and 5 from L-2602. Loaded for a
// return, each lot is a line showing its name and expiry; 5 brought back enter L-2601, not the
// general lot. A later return that puts into L-2601 more than the sale took from it is refused.
TEST_P(PantallaConciliacion, DevolucionVuelveALosLotesDeLaVenta)
{
    prepararDevoluciones();
    blLotes = true;
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'L-2601', '2027-03-01'), (3, 'L-2602', '2027-05-01')"));
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 0 WHERE IdProducto = 10"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 10, 2, 15), (1, 10, 3, 50)"));
    const int venta = ops::venta(ops::ventaConExistencias(QStringLiteral("43"), 20), QStringLiteral("43"), Dinero(40));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                               "VALUES (1, ?, 1, 10, 0, 20, 40, 0, 12)"),
                {venta});
    RegistrarBuscarEnLista([&](quint8, const QString&, int& id) {
        id = venta;
        return QStringLiteral("43");
    });
    RegistrarDialogoEgresoCaja([](QVariantList& d) {
        d[0] = 3;
        d[4] = 1;
        return true;
    });
    const QString lotes = QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 10 "
                                         "AND Existencia <> 0 ORDER BY IdLote");
    ASSERT_EQ(filas(lotes), (QStringList{"3|45"}));
    frmConciliacion* f = abrirDesdeMenu();
    ASSERT_TRUE(f);
    f->cmbMov->setCurrentText("Devolución de Clientes");
    f->btnCargar->click();
    QTest::keyClicks(f->txtMotivo, "Devuelve");
    EXPECT_EQ(columna(*f, cCantidad), (QStringList{"15", "5"}));
    EXPECT_EQ(columna(*f, cLote), (QStringList{"L-2601", "L-2602"}));
    EXPECT_EQ(columna(*f, cFechaV), (QStringList{"01/03/2027", "01/05/2027"}));
    EXPECT_EQ(columna(*f, cTotal), (QStringList{"30.00", "10.00"}));
    EXPECT_EQ(f->txtTotal->text(), "40.00");

    teclear(*f, 0, cCantidad, "5");
    f->mshMovPVenta->setCurrentIndex(f->mshMovPVenta->modelo()->index(1, cDescripcion));
    QTest::keyClick(f->mshMovPVenta, Qt::Key_Delete);
    elegir(1);
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(filas(lotes), (QStringList{"2|5", "3|45"}));

    // 11 more into L-2601 is within the 15 of sugar left to return, but L-2601 gave only 10 more.
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    f->btnCargar->click();
    QTest::keyClicks(f->txtMotivo, "Devuelve");
    teclear(*f, 0, cCantidad, "11");
    f->mshMovPVenta->setCurrentIndex(f->mshMovPVenta->modelo()->index(1, cDescripcion));
    QTest::keyClick(f->mshMovPVenta, Qt::Key_Delete);
    elegir(1);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto,
              "La devolución de Azúcar en el lote L-2601 excede lo que la venta tomó de ese lote: quedan 10 por devolver en él.");
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(filas(lotes), (QStringList{"2|5", "3|45"}));
}

// Ana buys two Café for 70 at 0.1 points a quetzal and earns 7. The shop then changes "Puntos por
// Quetzal" (the preference screen applies what it saved); one Café comes back through this
// screen, refunded in cash: she keeps the 3 the kept Café earned at the sale's factor, whatever
// the factor is now.
TEST_P(PantallaConciliacion, DevolucionQuitaLosPuntosAlFactorDeLaVenta)
{
    prepararDevoluciones();
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias) "
                               "VALUES (2, 1, 'Ana', 'López', 'Ciudad', '12', '', 1, 0, 0)"));
    int venta = 0;
    RegistrarBuscarEnLista([&](quint8, const QString&, int& id) {
        id = venta;
        return QString::number(venta);
    });
    RegistrarDialogoEgresoCaja([](QVariantList& d) {
        d[0] = 3;
        d[4] = 1;
        return true;
    });
    auto puntos = [] { return ValorSql(QStringLiteral("SELECT ROUND(SUM(Debe) - SUM(Haber), 6) FROM MovPuntos WHERE IdCliente = 2")).toDouble(); };
    frmConciliacion* f = abrirDesdeMenu();
    ASSERT_TRUE(f);
    f->cmbMov->setCurrentText("Devolución de Clientes");
    for (const char* hoy : {"1,12", "0.01,12", "0.1,12"}) {
        SCOPED_TRACE(hoy);
        EjecutarSql(QStringLiteral("DELETE FROM MovPuntos"));
        AplicarPreferencia(QStringLiteral("PuntosCP"), QStringLiteral("0.1,12"));
        // The sale as the sales screen concludes it: the points it showed, at its factor.
        ventas::VentaPorGuardar d;
        d.idDocRg = 2;
        d.documento = QStringLiteral("Factura");
        d.nDoc = 1;
        d.numeroPropuesto = true;
        d.idPVenta = 1;
        d.idCliente = 2;
        d.fecha = QDate::currentDate();
        d.monto = Dinero(70);
        d.puntos = 7;
        d.factorPuntos = 0.1;
        ventas::LineaVenta cafe;
        cafe.descripcion = QStringLiteral("Café");
        cafe.cantidad.poner(2);
        cafe.idProSer.poner(11);
        cafe.idDerivado.poner(0);
        cafe.idTipo.poner(1);
        cafe.uBase.poner(1);
        cafe.monto.poner(Dinero(70), QString());
        venta = ventas::PosteoVenta().Guardar(d, {cafe}).idVenta;
        ASSERT_EQ(puntos(), 7);

        AplicarPreferencia(QStringLiteral("PuntosCP"), QString::fromLatin1(hoy));
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        f->btnCargar->click();
        QTest::keyClicks(f->txtMotivo, "Devuelve");
        ASSERT_EQ(columna(*f, cDescripcion), QStringList{"Café"});
        teclear(*f, 0, cCantidad, "1");
        elegir(1);
        elegir(-1);
        QTest::keyClick(f, Qt::Key_F10);
        ASSERT_FALSE(f->btnAceptar->isEnabled());
        EXPECT_DOUBLE_EQ(existencia(11), 7);
        EXPECT_EQ(puntos(), 3);
        EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 8 WHERE IdProducto = 11"));
    }
}

ZELBO_INSTANCIAR_BD(PantallaConciliacion);

} // namespace
