// The product screen driven as a user drives it, offscreen: opened from the menu, an unknown code
// created with its prices, found again by barcode, given a presentation, and a second product made
// a combo of both. The dialogs answer through the scripted seam.

#include "CatalogoPrueba.h"

#include "catalog/Catalogo.h"
#include "catalog/frmDerivados.h"
#include "catalog/frmDetalleCombo.h"
#include "catalog/frmProductos.h"
#include "catalog/frmServicios.h"
#include "catalog/ModeloPrecios.h"
#include "shell/frmMnu.h"
#include "support/DialogosGuion.h"
#include "support/MensajesEnVentana.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::catalogo;

namespace {

class PantallaProductos : public PruebaCatalogo {
protected:
    void SetUp() override
    {
        PruebaCatalogo::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        blDerivados = true;
        blPreciosBase = true;
        blColCombo = true;
        blUnidades = false;
        // The search lists answer the first row of their kind (the family, brand and supplier).
        RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
            static const QHash<int, QString> filas{{7, QStringLiteral("Bebidas")}, {12, QStringLiteral("Norte")},
                                                    {1, QStringLiteral("Distribuidora")}};
            if (!filas.contains(tipo)) {
                id = 0;
                return texto;
            }
            id = 1;
            return filas.value(tipo);
        });
        RegistrarPantallasCatalogo();
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista({});
        RegistrarCrearProducto({});
        // Collected first: a screen takes its own dialogs with it.
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmProductos")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        DescargarMnu();
        PruebaCatalogo::TearDown();
    }

    static void escribir(QLineEdit* e, const QString& t, bool enter = true)
    {
        e->clear();
        QTest::keyClicks(e, t);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    }
    /// Types into a cell of the price grid through its editor, then Enter.
    static void celda(QTableView* g, int fila, int columna, const QString& t)
    {
        const QModelIndex i = g->model()->index(fila, columna);
        g->setCurrentIndex(i);
        g->edit(i);
        auto* e = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
        cerrarEditor();
    }
    /// Picks a value in a cell's drop-down, then Enter.
    static void elegir(QTableView* g, int fila, int columna, const QVariant& valor)
    {
        const QModelIndex i = g->model()->index(fila, columna);
        g->setCurrentIndex(i);
        g->edit(i);
        auto* c = g->viewport()->findChild<QComboBox*>();
        ASSERT_NE(c, nullptr);
        c->setCurrentIndex(c->findData(valor));
        QTest::keyClick(c, Qt::Key_Return);
        cerrarEditor();
    }
    /// The grid commits and closes its editor in a queued call, and deletes it later.
    static void cerrarEditor()
    {
        // Twice: what the commit itself posts (a refused limit's message) runs in the second pass.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void completar(frmProductos* f, const QString& nombre, const char* costo)
    {
        escribir(f->txtProducto, nombre);
        escribir(f->txtFamilia, QStringLiteral("Beb"));
        escribir(f->txtMarca, QStringLiteral("Nor"));
        escribir(f->txtProveedor, QStringLiteral("Dis"));
        escribir(f->txtUnidades, QStringLiteral("1"));
        escribir(f->txtCosto, QString::fromLatin1(costo));
    }

    /// Shows `f` and types a code it does not know into it, then leaves it with Tab (answering
    /// its question "Sí") or with a click into `siguiente`.
    template <class Pantalla> void codigoNuevo(Pantalla& f, QLineEdit* siguiente, const QString& codigo, const QString& pregunta, bool tab)
    {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.txtCodigo->setFocus();
        QTest::keyClicks(f.txtCodigo, codigo);
        if (!tab) {
            siguiente->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(siguiente, Qt::LeftButton);
            return;
        }
        MensajesEnVentana ventana(&guion);
        ventana.responder("btnSi");
        QTest::keyClick(f.txtCodigo, Qt::Key_Tab);
        EXPECT_EQ(ventana.textos, QStringList{pregunta});
        EXPECT_EQ(f.focusWidget(), siguiente);
        // The window manager gives the screen back its activation once the question is gone.
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    /// Aceptar clicked: a code left by a click is asked about now ("Sí"), one left by Tab was already.
    template <class Pantalla> void aceptarNuevo(Pantalla& f, const QString& pregunta, bool tab)
    {
        MensajesEnVentana ventana(&guion);
        if (!tab) ventana.responder("btnSi");
        QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
        EXPECT_EQ(ventana.textos, tab ? QStringList{} : QStringList{pregunta});
    }

    DialogosGuion guion;
};

} // namespace

TEST_P(PantallaProductos, CrearBuscarDerivarYCombinar)
{
    Mnu().Entrada(QStringLiteral("sbmCtPr"))->trigger();
    QPointer<frmProductos> f;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmProductos*>(w)) f = p;
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->isVisible());

    // An unknown code: the screen offers to create it.
    guion.responder(Respuesta::Si);
    escribir(f->txtCodigo, QStringLiteral("A100"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el código A100\r¿Desea crearlo?"));
    EXPECT_EQ(guion.mensajes[0].estilo, 36);
    ASSERT_TRUE(f->modoNuevo());
    escribir(f->txtCodBar, QStringLiteral("750100"));
    completar(f, QStringLiteral("Agua 600"), "8");
    ASSERT_EQ(f->precios().filas.size(), 1u); // the first price, at the cost

    // A direct price of 10 and a discount of 10 % on it.
    QTableView* g = f->dgrPrecios;
    celda(g, 0, Col::Precio, QStringLiteral("10"));
    EXPECT_EQ(g->currentIndex().column(), int(Col::Porcentaje));
    QTest::keyClick(f, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(f->precios().filas.size(), 2u);
    elegir(g, 1, Col::Tipo, 3);
    celda(g, 1, Col::Porcentaje, QStringLiteral("10"));
    elegir(g, 1, Col::PrecioBase, f->precios().filas[0].IdPrecio);
    EXPECT_EQ(f->precios().filas[0].Equiv, d("25"));
    EXPECT_EQ(f->precios().filas[1].Precio, d("9"));
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_FALSE(f->modoNuevo());
    const int agua = ValorSql(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = 'A100'")).toInt();
    ASSERT_GT(agua, 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT CodBar, Producto, IdFamilia, IdMarca, IdProveedor, Costo, UBase, Estado FROM Productos WHERE IdProducto = ?"), {agua}),
              QStringList{QStringLiteral("750100|Agua 600|1|1|1|8|1|1")});
    const QStringList precios = filas(QStringLiteral("SELECT IdPrecio, TipoP, Precio, Pred FROM Precios WHERE IdProSer = ? ORDER BY IdPrecio"), {agua});
    ASSERT_EQ(precios.size(), 2);
    const QString directo = precios[0].section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(precios[0].section(QLatin1Char('|'), 1), QStringLiteral("1|10|-1"));
    EXPECT_EQ(precios[1].section(QLatin1Char('|'), 1), QStringLiteral("3|10|") + directo);

    // Found again by barcode, with its prices worked out.
    escribir(f->txtCodBar, QStringLiteral("750100"));
    ASSERT_TRUE(f->modoMostrado());
    EXPECT_EQ(f->txtProducto->text(), QStringLiteral("Agua 600"));
    ASSERT_EQ(f->precios().filas.size(), 2u);
    EXPECT_EQ(f->precios().filas[1].Precio, d("9"));

    // A six-unit presentation.
    guion.alAbrir([this](QDialog& dlg) {
        auto& dv = dynamic_cast<frmDerivados&>(dlg);
        guion.responder(Respuesta::Si);
        escribir(dv.txtCodBar, QStringLiteral("750106"));
        EXPECT_TRUE(dv.modoNuevo());
        EXPECT_EQ(dv.txtDerivado->text(), QStringLiteral("Agua 600"));
        escribir(dv.txtCodigo, QStringLiteral("A106"));
        escribir(dv.txtDerivado, QStringLiteral("Agua 600 x6"));
        escribir(dv.txtUnidades, QStringLiteral("6"));
        EXPECT_EQ(dv.txtCosto->text(), QStringLiteral("48.0000"));
        escribir(dv.txtCosto, dv.txtCosto->text());
        EXPECT_EQ(dv.precios().filas.size(), 1u);
        celda(dv.dgrPrecios, 0, Col::Precio, QStringLiteral("54"));
        QTest::keyClick(&dv, Qt::Key_F10);
        dv.btnExit->click();
        return 0;
    });
    f->btnDerivados->click();
    const int seis = ValorSql(QStringLiteral("SELECT IdDerivado FROM Derivados WHERE Codigo = 'A106'")).toInt();
    ASSERT_GT(seis, 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, CodBar, Derivado, Cantidad FROM Derivados WHERE IdDerivado = ?"), {seis}),
              QStringList{QString::number(agua) + QStringLiteral("|750106|Agua 600 x6|6")});
    EXPECT_EQ(filas(QStringLiteral("SELECT TipoP, Precio, Pred FROM Precios WHERE IdDerivado = ?"), {seis}),
              QStringList{QStringLiteral("1|54|-1")});
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);

    // A second product made a combo of both.
    guion.responder(Respuesta::Si);
    escribir(f->txtCodigo, QStringLiteral("K100"));
    ASSERT_TRUE(f->modoNuevo());
    completar(f, QStringLiteral("Paquete"), "0");
    f->chkCombo->click();
    ASSERT_TRUE(f->btnCombo->isVisible());
    guion.alAbrir([this](QDialog& dlg) {
        auto& c = dynamic_cast<frmDetalleCombo&>(dlg);
        while (c.lblProd->text() != QStringLiteral("Código")) QTest::keyClick(c.txtProducto, Qt::Key_F2);
        escribir(c.txtProducto, QStringLiteral("A100"));
        escribir(c.txtProducto, QStringLiteral("A106"));
        EXPECT_EQ(c.composicion().lineas.size(), 2u);
        c.btnAceptar->click();
        return 0;
    });
    f->btnCombo->click();
    EXPECT_EQ(f->txtCosto->text(), QStringLiteral("56.0000"));
    celda(g, 0, Col::Precio, QStringLiteral("60"));
    QTest::keyClick(f, Qt::Key_F10);
    const int paquete = ValorSql(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = 'K100'")).toInt();
    ASSERT_GT(paquete, 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdTipo, Costo, UBase FROM Productos WHERE IdProducto = ?"), {paquete}),
              QStringList{QStringLiteral("3|56|1")});
    const QString precioCombo = ValorSql(QStringLiteral("SELECT IdPrecio FROM Precios WHERE IdProSer = ? AND IdTipo = 3"), {paquete}).toString();
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden FROM DetalleCombo "
                                   "WHERE IdProducto = ? ORDER BY Orden"), {paquete}),
              (QStringList{precioCombo + QStringLiteral("|%1|1|0|1|0|1").arg(agua),
                           precioCombo + QStringLiteral("|%1|1|%2|1|0|2").arg(agua).arg(seis)}));
    EXPECT_TRUE(guion.mensajes.size() == 3) << guion.mensajes.last().texto.toStdString();
}

// Another screen creates a product through the entry point: Aceptar hands back the new key,
// Cancelar says so.
TEST_P(PantallaProductos, CreacionDesdeOtraPantalla)
{
    guion.alAbrir([this](QDialog& dlg) {
        auto& f = dynamic_cast<frmProductos&>(dlg);
        EXPECT_EQ(f.txtCodBar->text(), QStringLiteral("9900"));
        completar(&f, QStringLiteral("Nuevo"), "3");
        QTest::keyClick(&f, Qt::Key_F10);
        return 0;
    });
    const int clave = CrearProducto(QStringLiteral("9900"), true);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdProducto FROM Productos WHERE CodBar = '9900' AND Codigo = '9900'")).toInt(), clave);
    EXPECT_GT(clave, 0);

    guion.alAbrir([](QDialog& dlg) {
        QTest::keyClick(&dlg, Qt::Key_Z, Qt::ControlModifier);
        return 0;
    });
    EXPECT_EQ(CrearProducto(QStringLiteral("Sin código"), false), kProductoCancelado);
}

ZELBO_INSTANCIAR_BD(PantallaProductos);

// The lookup questions: a barcode not on file answered No empties the box; a name the list does
// not hold, answered Yes, starts a new product under that name; a combo refused for a product
// with presentations.
TEST_P(PantallaProductos, PreguntasDeBusqueda)
{
    const int clave = guardarNuevo(producto(QStringLiteral("B1")));
    EjecutarComando(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1) "
                                   "VALUES (1, ?, 'B1x2', 'Doble', 2, 1, 'B1x2', '0')"), {clave});
    frmProductos f;
    f.show();
    guion.responder(Respuesta::No);
    escribir(f.txtCodBar, QStringLiteral("  999 "));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No existe el código de barras 999\r¿Desea crearlo?"));
    EXPECT_TRUE(f.txtCodBar->text().isEmpty());
    EXPECT_FALSE(f.modoNuevo());

    guion.responder(Respuesta::Si);
    escribir(f.txtProducto, QStringLiteral("Te frio"));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No se encontró el producto\rTe frio\r¿Desea crearlo?"));
    EXPECT_TRUE(f.modoNuevo());
    EXPECT_EQ(f.txtProducto->text(), QStringLiteral("Te frio"));
    EXPECT_EQ(f.focusWidget(), f.txtDescripcion);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(f.modoNuevo());

    escribir(f.txtCodigo, QStringLiteral("B1"));
    ASSERT_TRUE(f.modoMostrado());
    EXPECT_FALSE(f.cambiado());
    guion.responder(Respuesta::Aceptar);
    f.chkCombo->click();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Imposible conversión a combo.\r\nEl Producto tiene derivados."));
    EXPECT_FALSE(f.chkCombo->isChecked());
    EXPECT_TRUE(f.cambiado());
}

// A code not on file stays in its box when the user clicks away and back; confirmed for
// creation (the question's window taking the keyboard is no leaving of the box), it stays for the
// new product and what is typed next goes to the product's name, not onto the code.
TEST_P(PantallaProductos, CodigoTecleadoSeQuedaAlCrearlo)
{
    frmProductos f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtCodigo->setFocus();
    QTest::keyClicks(f.txtCodigo, QStringLiteral("Z9"));
    f.txtProducto->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.txtProducto, Qt::LeftButton);
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("Z9"));
    f.txtCodigo->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.txtCodigo, Qt::LeftButton);
    {
        MensajesEnVentana ventana(&guion);
        ventana.responder("btnSi");
        QTest::keyClick(f.txtCodigo, Qt::Key_Return);
        EXPECT_EQ(ventana.textos, QStringList{QStringLiteral("No existe el código Z9\r¿Desea crearlo?")});
    }
    EXPECT_TRUE(f.modoNuevo());
    ASSERT_EQ(f.focusWidget(), f.txtProducto);
    QTest::keyClicks(f.focusWidget(), QStringLiteral("Leche"));
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("Z9"));
    EXPECT_EQ(f.txtProducto->text(), QStringLiteral("Leche"));
}

// A new code left with Tab is asked about there, as with Enter; left with a click it is asked
// about by Aceptar. Either way the cost gives the first price, "+" the next, and the product is
// stored with them.
TEST_P(PantallaProductos, CodigoNuevoPorTabOClicTienePrecios)
{
    const QString usuario = std::exchange(stUsuario, QStringLiteral("Administrador")); // who sees the cost box
    for (const bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "Tab" : "clic");
        frmProductos f;
        const QString codigo = tab ? QStringLiteral("T1") : QStringLiteral("C1");
        const QString pregunta = QStringLiteral("No existe el código ") + codigo + QStringLiteral("\r¿Desea crearlo?");
        ASSERT_NO_FATAL_FAILURE(codigoNuevo(f, f.txtProducto, codigo, pregunta, tab));
        EXPECT_EQ(f.modoNuevo(), tab);
        QTest::keyClicks(f.txtProducto, QStringLiteral("Leche ") + codigo);
        escribir(f.txtFamilia, QStringLiteral("Beb"));
        escribir(f.txtMarca, QStringLiteral("Nor"));
        escribir(f.txtProveedor, QStringLiteral("Dis"));
        escribir(f.txtUnidades, QStringLiteral("1"));
        f.txtCosto->setFocus(Qt::MouseFocusReason);
        escribir(f.txtCosto, QStringLiteral("8"), false);
        if (tab) {
            QTest::keyClick(f.txtCosto, Qt::Key_Tab);
        } else {
            f.txtDescripcion->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(f.txtDescripcion, Qt::LeftButton);
        }
        QTest::mouseClick(f.btnAdd, Qt::LeftButton);
        EXPECT_EQ(f.precios().filas.size(), tab ? 2u : 0u);
        aceptarNuevo(f, pregunta, tab);
        EXPECT_EQ(filas(QStringLiteral("SELECT p.Precio FROM Precios p JOIN Productos r ON r.IdProducto = p.IdProSer "
                                       "WHERE r.Codigo = ? ORDER BY p.IdPrecio"), {codigo}),
                  tab ? QStringList({QStringLiteral("8"), QStringLiteral("8")}) : QStringList{QStringLiteral("8")});
    }
    stUsuario = usuario;
}

// A new shop with no supplier on file, the product's boxes filled by clicking into each (no
// Enter in "Código de barras" first): the family typed and left with Tab is looked up, so is the
// supplier typed with Enter, and the one the list does not hold is created by its quick form;
// the brand left with a click keeps its name, looked up by Aceptar. The product is stored with
// the keys chosen. The family and brand were emptied without a word, the supplier's Enter did
// nothing, and the product took supplier 1, which did not exist.
TEST_P(PantallaProductos, NuevoPorClicsBuscaCadaNombreTecleado)
{
    EjecutarComando(QStringLiteral("DELETE FROM Proveedores"));
    const QString usuario = std::exchange(stUsuario, QStringLiteral("Administrador")); // who sees the cost box
    QStringList buscados, creados;
    RegistrarBuscarEnLista([&buscados](quint8 tipo, const QString& texto, int& id) {
        buscados << QStringLiteral("%1 %2").arg(tipo).arg(texto);
        id = tipo == 1 ? 0 : 1; // the supplier list holds no such name and gives the text back
        return tipo == 7 ? QStringLiteral("Bebidas") : tipo == 12 ? QStringLiteral("Norte") : texto;
    });
    RegistrarCrearProveedor([&creados](const QString& nombre) {
        creados << nombre;
        EjecutarComando(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (7, 'P7', ?, 1)"), {nombre});
        return 7;
    });
    const auto restaurar = qScopeGuard([&usuario] {
        RegistrarCrearProveedor({});
        stUsuario = usuario;
    });

    frmProductos f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto clic = [](QLineEdit* e, const QString& texto) {
        e->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClicks(e, texto);
    };
    clic(f.txtCodBar, QStringLiteral("7700"));
    clic(f.txtProducto, QStringLiteral("Jugo de naranja"));
    clic(f.txtFamilia, QStringLiteral("Beb"));
    QTest::keyClick(f.txtFamilia, Qt::Key_Tab);
    EXPECT_EQ(f.txtFamilia->text(), QStringLiteral("Bebidas"));
    EXPECT_EQ(f.focusWidget(), f.txtMarca);
    clic(f.txtMarca, QStringLiteral("Nor"));
    clic(f.txtProveedor, QStringLiteral("Acme"));
    EXPECT_EQ(f.txtMarca->text(), QStringLiteral("Nor"));
    QTest::keyClick(f.txtProveedor, Qt::Key_Return);
    EXPECT_EQ(buscados, (QStringList{QStringLiteral("7 Beb"), QStringLiteral("1 Acme")}));
    EXPECT_EQ(creados, QStringList{QStringLiteral("Acme")});
    clic(f.txtUnidades, QStringLiteral("1"));
    clic(f.txtCosto, QStringLiteral("8"));
    f.txtDescripcion->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.txtDescripcion, Qt::LeftButton);

    guion.responder(Respuesta::Si);
    QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el código de barras 7700\r¿Desea crearlo?"));
    EXPECT_EQ(buscados.last(), QStringLiteral("12 Nor"));
    EXPECT_EQ(filas(QStringLiteral("SELECT CodBar, Producto, IdFamilia, IdMarca, IdProveedor FROM Productos")),
              QStringList{QStringLiteral("7700|Jugo de naranja|1|1|7")});
}

// The service screen keeps a name left by a click into another field, and Aceptar asks about it
// rather than dropping it; once "Sí" takes it, what is typed next goes to the description.
TEST_P(PantallaProductos, ServicioTecleadoSeQuedaAlSalir)
{
    frmServicios f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtServicio->setFocus();
    QTest::keyClicks(f.txtServicio, QStringLiteral("Lavado"));
    f.txtDescripcion->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.txtDescripcion, Qt::LeftButton);
    EXPECT_EQ(f.txtServicio->text(), QStringLiteral("Lavado"));
    guion.responder(Respuesta::No);
    f.btnAceptar->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el servicio\rLavado\r¿Desea crearlo?"));
    EXPECT_EQ(f.txtServicio->text(), QStringLiteral("Lavado"));
    f.txtServicio->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.txtServicio, Qt::LeftButton);
    guion.responder(Respuesta::Si);
    QTest::keyClick(f.txtServicio, Qt::Key_Return);
    ASSERT_EQ(guion.mensajes.size(), 2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Completo"));
    EXPECT_EQ(f.txtServicio->text(), QStringLiteral("Lavado"));
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Completo"));
}

// The service screen alike: a new code left with Tab is asked about there, left with a click by
// Aceptar, and either way the cost left gives the service its first price.
TEST_P(PantallaProductos, ServicioNuevoPorTabOClicTienePrecio)
{
    const QString usuario = std::exchange(stUsuario, QStringLiteral("Administrador")); // who sees the cost box
    for (const bool tab : {true, false}) {
        SCOPED_TRACE(tab ? "Tab" : "clic");
        frmServicios f;
        const QString codigo = tab ? QStringLiteral("ST") : QStringLiteral("SC");
        const QString pregunta = QStringLiteral("No existe el código\r") + codigo + QStringLiteral("\r¿Desea crearlo?");
        ASSERT_NO_FATAL_FAILURE(codigoNuevo(f, f.txtServicio, codigo, pregunta, tab));
        QTest::keyClicks(f.txtServicio, QStringLiteral("Lavado ") + codigo);
        f.txtCosto->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(f.txtCosto, Qt::LeftButton);
        escribir(f.txtCosto, QStringLiteral("10"), false);
        f.txtDescripcion->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(f.txtDescripcion, Qt::LeftButton);
        QTest::keyClicks(f.txtDescripcion, QStringLiteral("Completo"));
        EXPECT_EQ(f.precios().filas.size(), tab ? 1u : 0u);
        aceptarNuevo(f, pregunta, tab);
        EXPECT_EQ(filas(QStringLiteral("SELECT p.Precio FROM Precios p JOIN Servicios s ON s.IdServicio = p.IdProSer "
                                       "WHERE s.Codigo = ?"), {codigo}),
                  QStringList{QStringLiteral("10")});
    }
    stUsuario = usuario;
}

// Stock limits: a minimum above its maximum is refused with the message after the grid is done
// with the cell, and the cursor goes back to the minimum; equal limits pass.
TEST_P(PantallaProductos, LimitesDeExistencia)
{
    guardarNuevo(producto(QStringLiteral("L1")));
    frmProductos f;
    f.show();
    escribir(f.txtCodigo, QStringLiteral("L1"));
    ASSERT_TRUE(f.modoMostrado());
    f.lblPrecios[1]->click();
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QTableView* g = f.dgrExistencias;
    ASSERT_EQ(g->model()->rowCount(), 1);
    elegir(g, 0, 0, 1);
    celda(g, 0, 2, QStringLiteral("5"));
    guion.responder(Respuesta::Aceptar);
    celda(g, 0, 1, QStringLiteral("10"));
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("La existencia mínima no puede ser\rmayor a la existencia máxima"));
    EXPECT_EQ(guion.mensajes.last().estilo, 48);
    EXPECT_EQ(g->currentIndex().column(), 1);
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), QString());
    celda(g, 0, 1, QStringLiteral("5"));
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), QStringLiteral("5"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, SMin, SMax FROM ExPVenta")), QStringList{QStringLiteral("1|5|5")});
}

// The composition dialog's entry: the mode cycles with F2, a code adds at once (not a combo,
// not an unknown code), a search asks the quantity, a grid quantity recomputes the amount, and
// Aceptar without lines asks for them.
TEST_P(PantallaProductos, EntradaDeComposicion)
{
    blPrecioComboDetalle = true;
    const int miembro = guardarNuevo(producto(QStringLiteral("C1")), "4");
    DatosProducto k = producto(QStringLiteral("C9"));
    k.Combo = true;
    guardarNuevo(k);
    EjecutarComando(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                                   "VALUES (3, 2, 'S3', 'Envoltura', '', 1, 1)"));
    frmDetalleCombo c;
    c.show();
    guion.responder(Respuesta::Aceptar);
    c.btnAceptar->click();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Detalle del Combo?"));

    while (c.lblProd->text() != QStringLiteral("Código")) QTest::keyClick(c.txtProducto, Qt::Key_F2);
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    escribir(c.txtProducto, QStringLiteral("C9"));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El Producto es un combo\r imposible agregarlo. "));
    escribir(c.txtProducto, QStringLiteral("NADA"));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El Código no existe"));
    escribir(c.txtProducto, QStringLiteral("S3"));
    ASSERT_EQ(c.composicion().lineas.size(), 1u);
    EXPECT_TRUE(c.txtProducto->text().isEmpty());

    QTest::keyClick(c.txtProducto, Qt::Key_Left);
    ASSERT_EQ(c.lblProd->text(), QStringLiteral("Producto"));
    RegistrarBuscarEnLista([miembro](quint8 tipo, const QString&, int& id) {
        EXPECT_EQ(tipo, 38);
        id = miembro;
        lnIdsExtra = {0};
        return QStringLiteral("Producto C1");
    });
    escribir(c.txtProducto, QStringLiteral("Prod"));
    EXPECT_FALSE(c.txtCantidadP->isReadOnly());
    escribir(c.txtCantidadP, QStringLiteral("3"));
    ASSERT_EQ(c.composicion().lineas.size(), 2u);
    EXPECT_EQ(c.composicion().lineas[1].Monto, d("12"));
    EXPECT_TRUE(c.txtCantidadP->isReadOnly());
    celda(c.dgrDetalle, 1, 2, QStringLiteral("2"));
    EXPECT_EQ(c.composicion().lineas[1].Monto, d("8"));
    // The service has no price: it enters at 0 and only its cost counts.
    EXPECT_EQ(c.txtTotal->text(), QStringLiteral("8.00"));
    c.btnAceptar->click();
    EXPECT_EQ(c.costo(), d("21"));
    EXPECT_FALSE(c.isVisible());
}
