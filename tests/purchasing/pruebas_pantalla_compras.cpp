// The purchase and supplier screens driven as a user drives them, offscreen: keys on the line
// grid, the supplier catalogue, and a whole purchase from the menu to the posted rows.

#include "ComprasPrueba.h"

#include "catalog/Catalogo.h"
#include "catalog/RegistroSeries.h"
#include "catalog/frmNSerie.h"
#include "catalog/frmProductos.h"
#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "purchasing/Proveedores.h"
#include "purchasing/frmCompras.h"
#include "sales/frmCredito.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "support/DialogosGuion.h"
#include "support/Mecanografo.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::compras;

namespace {

class PantallaCompras : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        anterior_ = Registro::archivoActual();
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        RegistrarPantallasCompras();
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista({});
        RegistrarCrearProducto({});
        RegistrarCrearProveedor({});
        RegistrarDialogoEgresoCaja({});
        RegistrarDialogoCheque({});
        existencias::RegistrarCapturaSeries({});
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent() && !w->inherits("QMenu")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        DescargarMnu();
        Registro::usarArchivo(anterior_);
        PreferenciasPorOmision();
        PruebaCompras::TearDown();
    }
    /// The grid commits an editor's loss of focus in a queued call, and deletes it later.
    static void asentar()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QLineEdit* editor(frmCompras& f) { return qobject_cast<QLineEdit*>(f.mshCompra->editorAbierto()); }
    static void enCelda(frmCompras& f, int fila, int col) { f.mshCompra->setCurrentIndex(f.mshCompra->modelo()->index(fila, col)); }
    static void escribir(QLineEdit* e, const QString& t, bool enter = true)
    {
        e->clear();
        QTest::keyClicks(e, t);
        if (enter) QTest::keyClick(e, Qt::Key_Return);
    }
    QString celda(frmCompras& f, int fila, int col) { return f.mshCompra->modelo()->celda(fila, col); }

    DialogosGuion guion;
    QTemporaryDir dir_;
    QString anterior_;
};

struct CasoTecla {
    const char* nombre;
    int col;
    Qt::Key tecla;
    QString texto;
    bool abre;       ///< an editor opens
    QString preset;  ///< what the editor holds
};

// Typed keys on a product line: which open an editor and with what; the rest start an item.
TEST_P(PantallaCompras, TeclasDeLaCuadricula)
{
    blLotes = true;
    GuardarRegistro(QStringLiteral("chkIngreso"), QStringLiteral("1"), 3, QStringLiteral("Compras"));
    frmCompras f;
    f.show();
    f.AgregarProducto(1, 3);
    const std::vector<CasoTecla> casos{
        {"DigitoEnCantidad", col::Cantidad, Qt::Key_5, QStringLiteral("5"), true, QStringLiteral("5")},
        {"CeroEnCantidad", col::Cantidad, Qt::Key_0, QStringLiteral("0"), false, {}},
        {"EnterEnCantidad", col::Cantidad, Qt::Key_Return, QStringLiteral("\r"), true, QStringLiteral("3")},
        {"CeroEnPrecio", col::Costo, Qt::Key_0, QStringLiteral("0"), true, QStringLiteral("0")},
        {"EnterEnImporte", col::Importe, Qt::Key_Return, QStringLiteral("\r"), true, QStringLiteral("15")},
        {"MenosEnImporte", col::Importe, Qt::Key_Minus, QStringLiteral("-"), true, QStringLiteral("0")},
        {"LetraEnLote", col::Lote, Qt::Key_L, QStringLiteral("l"), true, QStringLiteral("l")},
        {"MasEnDescripcion", col::Descripcion, Qt::Key_Plus, QStringLiteral("+"), false, {}},
    };
    for (const CasoTecla& c : casos) {
        SCOPED_TRACE(c.nombre);
        f.mshCompra->setFocus();
        enCelda(f, 0, c.col);
        QTest::keyClick(f.mshCompra, c.tecla, Qt::NoModifier);
        QLineEdit* e = editor(f);
        EXPECT_EQ(e != nullptr, c.abre);
        if (e) {
            EXPECT_EQ(e->text(), c.preset);
            QTest::keyClick(e, Qt::Key_Escape); // dropped: the line stays as it was
            asentar();
        }
        EXPECT_EQ(celda(f, 0, col::Cantidad), QStringLiteral("3"));
        EXPECT_EQ(celda(f, 0, col::Importe), QStringLiteral("15.00"));
    }

    // F2 on the quantity: the stock at the destination in line units, or nothing without a row.
    enCelda(f, 0, col::Cantidad);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_F2);
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Existencia: "));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 1, 1, 25, '', 0)"));
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_F2);
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Existencia: 25"));
    EXPECT_TRUE(f.txtDescripcion->isVisible());
    f.mshCompra->setFocus();
    EXPECT_FALSE(f.txtDescripcion->isVisible());

    // A letter elsewhere starts an item in code mode with that letter.
    f.lblProd->setText(QStringLiteral("Código"));
    enCelda(f, 0, col::Descripcion);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_Q, Qt::NoModifier);
    EXPECT_EQ(f.txtProducto->text(), QStringLiteral("q"));

    // An amount of 10 for 3 units: unit cost 3.33, the amount stays.
    enCelda(f, 0, col::Importe);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_1, Qt::NoModifier);
    ASSERT_TRUE(editor(f));
    QTest::keyClicks(editor(f), QStringLiteral("0"));
    QTest::keyClick(editor(f), Qt::Key_Return);
    asentar();
    EXPECT_EQ(celda(f, 0, col::Costo), QStringLiteral("3.33"));
    EXPECT_EQ(celda(f, 0, col::Importe), QStringLiteral("10.00"));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("10.00"));
    EXPECT_TRUE(f.blActualizarCosto);

    // A whole-unit product refuses a fraction with the units preference.
    blUnidades = true;
    enCelda(f, 0, col::Cantidad);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_2, Qt::NoModifier);
    QTest::keyClicks(editor(f), QStringLiteral(".5"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(editor(f), Qt::Key_Return);
    asentar();
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Este producto no se puede comprar en fracción"));
    EXPECT_EQ(celda(f, 0, col::Cantidad), QStringLiteral("3"));

    // The quantity box takes no sign, and without the units preference nothing below 1.
    blUnidades = false;
    enCelda(f, 0, col::Cantidad);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_Return, Qt::NoModifier);
    ASSERT_TRUE(editor(f));
    escribir(editor(f), QStringLiteral("-2"), false);
    EXPECT_EQ(editor(f)->text(), QStringLiteral("2"));
    escribir(editor(f), QStringLiteral("0"));
    asentar();
    EXPECT_EQ(celda(f, 0, col::Cantidad), QStringLiteral("3"));

    // Delete on the only line empties it; the total follows.
    enCelda(f, 0, col::Descripcion);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_Delete);
    EXPECT_EQ(f.mshCompra->modelo()->rowCount(), 1);
    EXPECT_TRUE(celda(f, 0, col::Descripcion).isEmpty());
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("0.00"));

    // Locked (after a save), the grid only moves.
    f.AgregarProducto(1, 2);
    f.BloquearCampos(true);
    enCelda(f, 0, col::Cantidad);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_5, Qt::NoModifier);
    EXPECT_EQ(editor(f), nullptr);
}

// A date typed over a clicked expiry cell: the digit that opens the date box is the date's
// first, whether the date is typed with its slashes or without.
TEST_P(PantallaCompras, FechaTecleadaSobreLaCelda)
{
    blLotes = true;
    GuardarRegistro(QStringLiteral("chkIngreso"), QStringLiteral("1"), 3, QStringLiteral("Compras"));
    frmCompras f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.AgregarProducto(1, 3);
    for (const auto& [tecleado, guardado] : {std::pair{"31/03/2027", "31/03/2027"}, std::pair{"15082028", "15/08/2028"}}) {
        SCOPED_TRACE(tecleado);
        const QModelIndex fecha = f.mshCompra->modelo()->index(0, col::FechaV);
        f.mshCompra->scrollTo(fecha);
        QTest::mouseClick(f.mshCompra->viewport(), Qt::LeftButton, {}, f.mshCompra->visualRect(fecha).center());
        ASSERT_EQ(f.mshCompra->currentIndex().column(), col::FechaV);
        for (const QChar c : QString::fromLatin1(tecleado) + QLatin1Char('\r'))
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        asentar();
        EXPECT_EQ(celda(f, 0, col::FechaV), QString::fromLatin1(guardado));
    }
}

// A combo with its detail: its own line "-1", the components indented and without cost; deleting
// the combo takes its components; the presentation list offers the product's presentations.
TEST_P(PantallaCompras, ComboYPresentaciones)
{
    blDetalleCombo = true;
    frmCompras f;
    f.show();
    f.lblProd->setText(QStringLiteral("Código"));
    escribir(f.txtProducto, QStringLiteral("C"));
    ASSERT_EQ(f.mshCompra->modelo()->rowCount(), 3);
    EXPECT_EQ(celda(f, 0, col::Combo), QStringLiteral("-1"));
    EXPECT_EQ(celda(f, 1, col::Descripcion), QStringLiteral("     A  Aceite"));
    EXPECT_EQ(celda(f, 1, col::Cantidad), QStringLiteral("2"));
    EXPECT_EQ(celda(f, 1, col::Importe), QStringLiteral("0.00"));
    EXPECT_EQ(celda(f, 2, col::IdDerivado), QStringLiteral("7"));
    EXPECT_EQ(celda(f, 2, col::Combo), QStringLiteral("1"));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("30.00"));

    escribir(f.txtProducto, QStringLiteral("7402"));
    enCelda(f, 3, col::Descripcion);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_Return);
    ASSERT_TRUE(f.mshDerivados->isVisible());
    QTest::keyClick(f.mshDerivados, Qt::Key_Return);
    EXPECT_EQ(celda(f, 4, col::Descripcion), QStringLiteral("B6  Media caja"));
    EXPECT_EQ(celda(f, 4, col::Costo), QStringLiteral("12.00"));

    enCelda(f, 0, col::Descripcion);
    f.mshCompra->setFocus();
    QTest::keyClick(f.mshCompra, Qt::Key_Delete);
    QStringList quedan;
    for (int r = 0; r < f.mshCompra->modelo()->rowCount(); ++r) quedan << celda(f, r, col::Descripcion);
    EXPECT_EQ(quedan, (QStringList{QStringLiteral("B  Bebida"), QStringLiteral("B6  Media caja")}));

    // A disabled product is refused by code.
    guion.responder(Respuesta::Aceptar);
    escribir(f.txtProducto, QStringLiteral("X"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El Producto esta deshabilitado"));
}

// Typed as a user and a scanner type: in name mode a code scanned with its Enter is added as a
// code, a name typed at a person's pace opens the list with all of it.
TEST_P(PantallaCompras, ProductoYProveedorTecleados)
{
    QStringList abiertas;
    RegistrarBuscarEnLista([&abiertas](quint8 tipo, const QString& texto, int& id) {
        abiertas << QStringLiteral("%1:%2").arg(tipo).arg(texto);
        id = -1;
        return QString();
    });
    frmCompras f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.lblProd->text(), QStringLiteral("Producto"));
    EXPECT_EQ(f.txtProducto->placeholderText(), QStringLiteral("Producto"));
    f.txtProducto->setFocus();
    Mecanografo(QStringLiteral("7402\r"), 5).esperar();
    ASSERT_EQ(celda(f, 0, col::IdProducto), QStringLiteral("2"));
    EXPECT_TRUE(abiertas.isEmpty());

    // A person's pace, with the real list: the letters typed after it opened go to it too,
    // also when the keys reach the program in one run, as on a busy machine.
    lista::RegistrarBusquedas();
    guion.siempre(QStringLiteral("frmLista"), [](QDialog& d) { return d.exec(); });
    for (bool deGolpe : {false, true}) {
        SCOPED_TRACE(deGolpe);
        f.txtProducto->setFocus();
        Mecanografo(QStringLiteral("Acei\r"), 130, {}, deGolpe).esperar();
        QStringList productos;
        for (int r = 0; r < f.mshCompra->modelo()->rowCount(); ++r) productos << celda(f, r, col::IdProducto);
        EXPECT_EQ(productos.count(QStringLiteral("1")), deGolpe ? 2 : 1) << productos.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(abiertas.isEmpty());
        EXPECT_TRUE(guion.mensajes.isEmpty());
    }

    // A code typed whole at a person's pace is that product, though the list opened on the
    // pause searches by name: no duplicate is offered.
    f.txtProducto->setFocus();
    Mecanografo(QStringLiteral("7402\r"), 130).esperar();
    QStringList productos;
    for (int r = 0; r < f.mshCompra->modelo()->rowCount(); ++r) productos << celda(f, r, col::IdProducto);
    EXPECT_EQ(productos.count(QStringLiteral("2")), 2) << productos.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// A supplier typed in part and taken with Enter is the one the list leaves, never a new one.
TEST_P(PantallaCompras, ProveedorTecleadoConUnaCoincidencia)
{
    EjecutarSql(QStringLiteral("UPDATE Proveedores SET Proveedor = 'Sur Mayorista' WHERE IdProveedor = 2"));
    QStringList creados;
    RegistrarCrearProveedor([&creados](const QString& nombre) {
        creados << nombre;
        return 0;
    });
    lista::RegistrarBusquedas();
    // The second Enter is typed once the list is up, into it, as the user sees it open.
    guion.siempre(QStringLiteral("frmLista"), [](QDialog& d) {
        Mecanografo enter(QStringLiteral("\r"), 130, [&d] { return d.windowHandle(); });
        return d.exec();
    });
    frmCompras f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtProveedor->setFocus();
    Mecanografo(QStringLiteral("Distrib\r"), 130).esperar();
    EXPECT_TRUE(creados.isEmpty()) << creados.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(f.llnIdProveedor, 1);
    EXPECT_EQ(f.txtProveedor->text(), QStringLiteral("Distribuidora"));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// The supplier catalogue: a new supplier from a typed name gets "----" and its log row, a
// loaded one saved unchanged writes nothing, the default supplier cannot be deleted.
TEST_P(PantallaCompras, CatalogoDeProveedores)
{
    RegistrarBuscarEnLista([](quint8, const QString& texto, int& id) {
        id = texto == QLatin1String("Distribuidora") ? 1 : 0;
        return texto;
    });
    byLlamada = 2;
    guion.alAbrir([](QDialog& d) {
        auto& p = static_cast<frmProveedores&>(d);
        EXPECT_TRUE(p.lblNuevo);
        QTest::keyClicks(p.txtTelefono, QStringLiteral("5555"));
        QTest::keyClick(&p, Qt::Key_F10);
        return p.result();
    });
    const int id = CrearProveedor(QStringLiteral("O'Hara y Cía"));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(uno(QStringLiteral("SELECT Codigo, Proveedor, Direccion, Tel, Contacto, Estado FROM Proveedores WHERE IdProveedor = 3")),
              QStringLiteral("----|O´Hara y Cía|----|5555|----|1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos")), QStringLiteral("3|15|Creación de Proveedor O´Hara y Cía"));

    byLlamada = 1;
    frmProveedores p;
    p.show();
    p.txtProveedor->setFocus();
    escribir(p.txtProveedor, QStringLiteral("Distribuidora"));
    EXPECT_FALSE(p.btnEliminar->isEnabled());
    QTest::keyClick(&p, Qt::Key_F10);
    EXPECT_TRUE(p.txtProveedor->text().isEmpty());
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("1"));
    EXPECT_THROW(EliminarProveedor(1, QStringLiteral("Distribuidora")), ErrorBaseDatos);

    EliminarProveedor(3, QStringLiteral("O´Hara y Cía"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Proveedores WHERE IdProveedor = 3")), QStringLiteral("0"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Descripcion FROM Movimientos ORDER BY IdMov")).last(),
              QStringLiteral("0|Eliminación del proveedor O´Hara y Cía"));
}

// A supplier still named by a purchase, a payable, a credit note, an order or a product is not
// deleted: Ctrl+D on the screen shows why and keeps it; once nothing names it, it goes.
TEST_P(PantallaCompras, ProveedorConDocumentosNoSeElimina)
{
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Direccion, Tel, Contacto, Estado) "
                               "VALUES (3, 'P3', 'Tres', '', '', '', 1)"));
    RegistrarBuscarEnLista([](quint8, const QString& texto, int& id) {
        id = texto == QLatin1String("Tres") ? 3 : 0;
        return texto;
    });
    struct Uso {
        const char* alta;
        const char* tabla;
        const char* mensaje;
    };
    const Uso usos[] = {
        {"INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Estado) VALUES (90, 0, 3, 10, 1, '2026-01-01', 5, 3)",
         "Compras", "El proveedor tiene compras registradas; no se puede eliminar."},
        {"INSERT INTO CuentasP (IdCuenta, IdMov, IdProveedor, Saldo, TipoM, Monto) VALUES (90, 0, 3, 5, 2, 5)", "CuentasP",
         "El proveedor tiene cuentas por pagar registradas; no se puede eliminar."},
        {"INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES (90, 0, 3, 9, 5, 0, 1, 1)",
         "NotasCredito", "El proveedor tiene notas de crédito registradas; no se puede eliminar."},
        {"INSERT INTO OrdenesCompra (IdOrden, IdMov, IdProveedor, NDoc) VALUES (90, 0, 3, 1)", "OrdenesCompra",
         "El proveedor tiene órdenes de compra registradas; no se puede eliminar."},
        {"INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, IdProveedor) "
         "VALUES (90, 1, 1, 1, 1, 'X90', 'Harina', 0, 1, 1, 3)",
         "Productos", "El proveedor tiene productos registrados; no se puede eliminar."},
    };
    byLlamada = 1;
    frmProveedores p;
    p.show();
    p.activateWindow();
    for (const Uso& u : usos) {
        SCOPED_TRACE(u.tabla);
        EjecutarSql(QString::fromUtf8(u.alta));
        p.txtProveedor->setFocus();
        escribir(p.txtProveedor, QStringLiteral("Tres"));
        ASSERT_TRUE(p.btnEliminar->isEnabled());
        guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
        QTest::keyClick(&p, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(guion.mensajes.last().texto, QString::fromUtf8(u.mensaje));
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Proveedores WHERE IdProveedor = 3")), QStringLiteral("1"));
        EjecutarSql(QStringLiteral("DELETE FROM ") + QLatin1String(u.tabla) + QStringLiteral(" WHERE ")
                    + (QLatin1String(u.tabla) == QLatin1String("NotasCredito") ? QStringLiteral("Id = 3") : QStringLiteral("IdProveedor = 3")));
        p.btnCancelar->click();
    }
    p.txtProveedor->setFocus();
    escribir(p.txtProveedor, QStringLiteral("Tres"));
    guion.responder(Respuesta::Si);
    QTest::keyClick(&p, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Proveedores WHERE IdProveedor = 3")), QStringLiteral("0"));
}

// A whole purchase as the user makes it: "Compra" from the menu, an unknown code created in the
// product screen, a presentation in a new lot with its expiry, part in cash and the rest on
// credit, F10 with the serial number captured. A register that vanished makes the first F10 fail
// mid-posting: nothing is stored and the screen keeps what was typed; the second succeeds.
TEST_P(PantallaCompras, CompraDeExtremoAExtremo)
{
    blLotes = true;
    blNumerosDeSerie = true;
    blDerivados = true;
    blPreciosBase = true;
    stFormulaPrecio = QString::fromLatin1(kFormulaPrecioPredeterminada);
    stFormulaGanancia = QString::fromLatin1(kFormulaGananciaPredeterminada);
    GuardarRegistro(QStringLiteral("chkIngreso"), QStringLiteral("1"), 3, QStringLiteral("Compras"));
    GuardarRegistro(QStringLiteral("Ingreso"), QStringLiteral("2"), 3, QStringLiteral("Compras"));
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Compras"));
    catalogo::RegistrarPantallasCatalogo();
    RegistrarSeriesLotes();
    RegistrarPantallasCompras();
    RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
        if (tipo == 1) {
            id = 2;
            return QStringLiteral("Distribuidora Sur");
        }
        id = (tipo == 7 || tipo == 12) ? 1 : 0;
        return id ? QStringLiteral("General") : texto;
    });
    RegistrarDialogoEgresoCaja([](QVariantList& d) {
        EXPECT_EQ(Val(d[5].toString()), 20); // what is left to pay
        d[0] = 1;
        d[2] = 0;
        d[4] = 1;
        d[5] = QStringLiteral("5");
        return true;
    });

    Mnu().Entrada(QStringLiteral("sbmCmpr"))->trigger();
    QPointer<frmCompras> f;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmCompras*>(w)) f = c;
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->lblProd->text(), QStringLiteral("Código"));
    EXPECT_TRUE(f->chkIngreso->isChecked());
    EXPECT_EQ(f->dcbIngreso->currentData().toInt(), 2);

    escribir(f->txtProveedor, QStringLiteral("Dist"));
    EXPECT_EQ(f->llnIdProveedor, 2);
    EXPECT_EQ(f->txtProveedor->text(), QStringLiteral("Distribuidora Sur"));
    // A number with letters: each refused letter is said, the digits stand.
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    f->txtDocRg->clear();
    QTest::keyClicks(f->txtDocRg, QStringLiteral("F-900"));
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("\"Número de documento\" admite solo números enteros de 1 a 2147483647."));
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("900"));
    guion.mensajes.clear();

    // An unknown code: created in the product screen, then on the purchase.
    guion.responder(Respuesta::Si);
    guion.alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<catalogo::frmProductos&>(d);
        EXPECT_EQ(p.txtCodBar->text(), QStringLiteral("N1"));
        for (auto [campo, texto] : {std::pair{p.txtCodigo, "N1"}, std::pair{p.txtProducto, "Nuevo"}, std::pair{p.txtFamilia, "Gen"},
                                    std::pair{p.txtMarca, "Gen"}, std::pair{p.txtProveedor, "Dist"}, std::pair{p.txtUnidades, "1"},
                                    std::pair{p.txtCosto, "8"}}) {
            campo->clear();
            QTest::keyClicks(campo, QString::fromLatin1(texto));
            QTest::keyClick(campo, Qt::Key_Return);
        }
        QTest::keyClick(&p, Qt::Key_F10);
        return p.result();
    });
    escribir(f->txtProducto, QStringLiteral("N1"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El Código no existe.\r\n¿Desea crear un nuevo Producto?"));
    const int nuevo = ValorSql(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = 'N1'")).toInt();
    ASSERT_GT(nuevo, 0);
    EXPECT_EQ(celda(*f, 0, col::IdProducto), QString::number(nuevo));
    EXPECT_EQ(celda(*f, 0, col::Costo), QStringLiteral("8.00"));
    EjecutarSql(QStringLiteral("UPDATE Productos SET Valor1 = '2' WHERE IdProducto = ?"), {nuevo}); // carries serial numbers

    // A presentation by its code, into a new lot with its expiry.
    escribir(f->txtProducto, QStringLiteral("B6"));
    ASSERT_EQ(celda(*f, 1, col::IdDerivado), QStringLiteral("7"));
    enCelda(*f, 1, col::Lote);
    f->mshCompra->setFocus();
    QTest::keyClick(f->mshCompra, Qt::Key_L, Qt::NoModifier);
    ASSERT_TRUE(editor(*f));
    QTest::keyClicks(editor(*f), QStringLiteral("7"));
    QTest::keyClick(editor(*f), Qt::Key_Return);
    asentar();
    EXPECT_EQ(celda(*f, 1, col::Lote), QStringLiteral("l7"));
    EXPECT_EQ(celda(*f, 1, col::IdLote), QStringLiteral("0"));
    enCelda(*f, 1, col::FechaV);
    f->mshCompra->setFocus();
    QTest::keyClick(f->mshCompra, Qt::Key_Space, Qt::NoModifier);
    auto* fecha = qobject_cast<QDateEdit*>(f->mshCompra->editorAbierto());
    ASSERT_TRUE(fecha);
    // Typed with its slashes, the date is taken as typed.
    QTest::keyClicks(fecha, QStringLiteral("30/06/2027"));
    QTest::keyClick(fecha, Qt::Key_Return);
    asentar();
    EXPECT_EQ(celda(*f, 1, col::FechaV), QStringLiteral("30/06/2027"));
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("20.00"));

    // Five in cash, the rest on credit.
    auto elegirPago = [this](int posicion) {
        guion.alAbrir([posicion](QDialog& d) {
            auto& m = static_cast<frmMenu&>(d);
            m.seleccionar(posicion);
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
    };
    elegirPago(0);
    QTest::keyClick(f, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    elegirPago(2);
    guion.alAbrir([](QDialog& d) {
        auto& c = static_cast<frmCredito&>(d);
        c.show();
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Crédito"));
        EXPECT_EQ(c.dtpFecha->date(), QDate::currentDate());
        c.dtpFecha->setDate(QDate(2026, 12, 31));
        QTest::keyClick(&c, Qt::Key_F10);
        return c.result();
    });
    f->btnAdd->click();
    ASSERT_EQ(f->lstDocPago->count(), 2);
    EXPECT_EQ(f->lstDocPago->item(0)->text(), QStringLiteral("Efectivo Q 5.00"));
    EXPECT_EQ(f->lstDocPago->item(1)->text(), QStringLiteral("Crédito"));
    EXPECT_TRUE(f->dtpFechaPago->isVisibleTo(f));

    auto serie = [](bool escribirSerie) {
        return [escribirSerie](QDialog& d) {
            auto& n = static_cast<frmNSerie&>(d);
            n.show();
            if (escribirSerie) {
                auto* e = qobject_cast<QLineEdit*>(n.dgrNSerie()->indexWidget(n.dgrNSerie()->currentIndex()));
                EXPECT_TRUE(e);
                if (e) {
                    QTest::keyClicks(e, QStringLiteral("S-001"));
                    QTest::keyClick(e, Qt::Key_Return);
                    QCoreApplication::processEvents();
                }
            }
            QTest::keyClick(&n, Qt::Key_F10);
            return n.result();
        };
    };

    // The register is gone: the posting fails after the log row and the cash header were tried.
    const QStringList tecleado = [&] {
        QStringList t;
        for (const LineaGrid& l : f->mshCompra->modelo()->lineas()) t << QStringList(l.celdas.begin(), l.celdas.end()).join('|');
        return t;
    }();
    EjecutarSql(QStringLiteral("DELETE FROM Cajas WHERE IdCaja = 1"));
    guion.alAbrir(serie(true));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("Error"));
    EXPECT_EQ(guion.mensajes[1].estilo, Estilo::Critico);
    for (const char* tabla : {"Compras", "DetalleCompra", "MovPVenta", "ExistenciaPVenta", "CuentasP", "MovCaja", "NSerie"})
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)), QStringLiteral("0")) << tabla;
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas LIKE '1,%'")), QStringLiteral("0"));
    QStringList despues;
    for (const LineaGrid& l : f->mshCompra->modelo()->lineas()) despues << QStringList(l.celdas.begin(), l.celdas.end()).join('|');
    EXPECT_EQ(despues, tecleado);
    EXPECT_TRUE(f->btnAceptar->isEnabled());

    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) VALUES (1, 1, 'Caja 1', 100, 1, 0, 0)"));
    guion.alAbrir(serie(false)); // the serial typed before comes back
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 3);
    EXPECT_EQ(guion.mensajes[2].texto, QStringLiteral("Compra realizada con éxito."));
    EXPECT_FALSE(f->btnAceptar->isEnabled());

    const QString idMov = uno(QStringLiteral("SELECT IdMov FROM Compras"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Tablas, Descripcion FROM Movimientos WHERE IdMov = ?"), {idMov}),
              QStringLiteral("1,4,12,9,5|Compra a proveedor Distribuidora Sur con Factura No. 900"));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdProveedor, IdDocRg, NDoc, Monto, Estado FROM Compras")), QStringLiteral("2|10|900|20|1"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, Cantidad, Monto, Valor1 FROM DetalleCompra ORDER BY IdDetalleC")),
              (QStringList{QString::number(nuevo) + QStringLiteral("|0|1|8|1"), QStringLiteral("2|7|1|12|1")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdPVenta, TipoM, Estado FROM MovPVenta WHERE IdMov = ?"), {idMov}), QStringLiteral("2|1|1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT FechaV FROM Lotes WHERE Lote = 'l7'")), QStringLiteral("2027-06-30"));
    EXPECT_EQ(filas(QStringLiteral("SELECT e.IdProducto, CASE WHEN e.IdLote = 1 THEN 1 ELSE 0 END, e.Existencia FROM ExistenciaPVenta e ORDER BY e.IdProducto")),
              (QStringList{QStringLiteral("2|0|6"), QString::number(nuevo) + QStringLiteral("|1|1")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 2")), QStringLiteral("24"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Saldo, TipoM, FechaV FROM CuentasP WHERE IdMov = ?"), {idMov}), QStringLiteral("15|2|2026-12-31"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), QStringLiteral("95"));
    EXPECT_EQ(uno(QStringLiteral("SELECT m.TipoM, d.Monto, d.Saldo FROM MovCaja m JOIN DetalleMovCaja d ON d.IdMovCaja = m.IdMovCaja "
                                 "WHERE m.IdMov = ?"),
                  {idMov}),
              QStringLiteral("2|5|95"));
    EXPECT_EQ(uno(QStringLiteral("SELECT NSerie, IdProducto FROM NSerie")), QStringLiteral("S-001|") + QString::number(nuevo));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), QStringLiteral("901"));
}

// The purchase window's date boxes reached with a click, as the window system delivers it to
// the box's text, in the section clicked: the digits typed make the date, with or without
// separators; a month typed keeps the day.
TEST_P(PantallaCompras, LasFechasTomanLoQueSeTeclea)
{
    GuardarRegistro(QStringLiteral("chkIngreso"), QStringLiteral("1"), 3, QStringLiteral("Compras"));
    frmCompras f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.dtpFechaPago->show(); // as a credit payment shows it
    const struct {
        const char* caja;
        int caracter; ///< where the click puts the cursor: 1 in the day, 4 in the month
        const char* tecleado;
        QDate fecha;
    } casos[] = {
        {"dtpFecha", 1, "15032026", {2026, 3, 15}},
        {"dtpFecha", 4, "07", {2026, 7, 15}},
        {"dtpFechaI", 1, "31/01/2027", {2027, 1, 31}},
        {"dtpFechaPago", 1, "05-06-2027", {2027, 6, 5}},
    };
    f.dtpFecha->setDate(QDate(2026, 12, 17));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.tecleado);
        auto* fecha = f.findChild<QDateEdit*>(QString::fromLatin1(c.caja));
        ASSERT_TRUE(fecha && fecha->isVisible());
        auto* texto = fecha->findChild<QLineEdit*>();
        f.txtProveedor->setFocus();
        int x = 0;
        while (x < texto->width() && texto->cursorPositionAt(QPoint(x, texto->height() / 2)) < c.caracter) ++x;
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, texto->height() / 2));
        ASSERT_TRUE(fecha->hasFocus());
        for (const char* t = c.tecleado; *t; ++t) QTest::keyClick(fecha, *t);
        QTest::keyClick(fecha, Qt::Key_Tab);
        EXPECT_EQ(fecha->date().toString(Qt::ISODate), c.fecha.toString(Qt::ISODate));
    }
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

ZELBO_INSTANCIAR_BD(PantallaCompras);

} // namespace
