// The stock movement screen driven as a user drives it, offscreen: the kinds a user is
// offered, an issue typed by code and accepted, and a supervisor's count from the stock.

#include "core/Avisos.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "shell/frmMnu.h"
#include "stock/ArchivoTraspaso.h"
#include "stock/PantallasConciliacion.h"
#include "stock/frmConciliacion.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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
        Registro::usarArchivo(anterior_);
        PruebaEsquema::TearDown();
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

ZELBO_INSTANCIAR_BD(PantallaConciliacion);

} // namespace
