// The sales screen typed into as a cashier and a scanner type: keys one by one at their pace,
// to the window the keys go to, with the real search list where one opens.

#include "EntradaPrueba.h"

#include "core/Preferencias.h"
#include "core/Registro.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/Mecanografo.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <memory>

using namespace prueba;
using namespace zelbo;

// Named: the test classes gtest derives from the fixture live outside this file's scope.
namespace tecleo_venta {

class TecleoVenta : public PantallaEntrada {
protected:
    void SetUp() override
    {
        PantallaEntrada::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        producto(5, QStringLiteral("Queso"), 3);
        precio(5, 5, 0, 10, 1, -1, 1);
        existencia(5, 20);
        sql(QStringLiteral("UPDATE Productos SET Codigo = 'Q5', CodBar = '7501234567895' WHERE IdProducto = 5"));
    }
    static void teclear(const QString& texto, int pausa, bool deGolpe = false)
    {
        Mecanografo(texto + QLatin1Char('\r'), pausa, {}, deGolpe).esperar();
    }
    /// A list left open by a fault is closed after a while, within this step only: a timer left
    /// behind would close the list of a later one.
    static std::unique_ptr<QTimer> cerrarListaOlvidada()
    {
        auto t = std::make_unique<QTimer>();
        t->setSingleShot(true);
        QObject::connect(t.get(), &QTimer::timeout, [] {
            if (frmLista::instancia().isVisible()) frmLista::instancia().Cancelar();
        });
        t->start(10000);
        return t;
    }
    void modoDescripcion()
    {
        GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Descripción"), 3, QStringLiteral("Ventas"));
        abrir();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        control("txtProducto")->setFocus();
    }
};
ZELBO_INSTANCIAR_BD(TecleoVenta);

} // namespace tecleo_venta
using namespace tecleo_venta;

// With "Unidades" off the quantity box holds whole units: the decimal point is refused with the
// sale's message, never dropped in silence; with it on the box takes the fraction.
TEST_P(TecleoVenta, PuntoDecimalEnCantidadEntera)
{
    for (bool unidades : {false, true}) {
        SCOPED_TRACE(unidades);
        blUnidades = unidades;
        abrir();
        // Typed into the active window, as a cashier types: the box formats what it holds only
        // while it has no focus.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QLineEdit* cantidad = control("txtCantidadP");
        cantidad->clear();
        cantidad->setFocus();
        if (!unidades) guion->responder(Respuesta::Aceptar);
        QTest::keyClicks(cantidad, QStringLiteral("1."));
        EXPECT_EQ(mensajes(), unidades ? QStringList() : QStringList{QStringLiteral("Este producto no se puede vender en fracción")});
        EXPECT_EQ(cantidad->text(), unidades ? QStringLiteral("1.") : QStringLiteral("1"));
    }
}

// A quantity longer than the box holds: the message names the box's bound, once, and the box
// keeps nothing of it (it kept the first 7 digits, a quantity nobody typed). Closed, the window keeps
// nothing for the next sale "Venta" opens in it: not what was typed, nor a sale given up.
TEST_P(TecleoVenta, CantidadDeMasSeVaciaYNadaPasaALaVentaSiguiente)
{
    RegistrarPantallaVentas();
    frmMnu menu;
    const auto cierre = qScopeGuard([] { OlvidarPantallas(); });
    frmVentas* v = VentaDelMenu(menu);
    ASSERT_NE(v, nullptr);
    v->instalarTerminal(&terminal);
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    auto* cantidad = v->findChild<QLineEdit*>(QStringLiteral("txtCantidadP"));
    auto* producto = v->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
    cantidad->setFocus();
    cantidad->selectAll();
    guion->responder(Respuesta::Aceptar);
    QTest::keyClicks(cantidad, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("\"Cantidad\" admite solo números enteros de hasta 7 cifras.")});
    EXPECT_EQ(cantidad->text(), QString());

    // A line, then a quantity and a code typed for the next one; the window closed, the sale
    // given up.
    producto->setFocus();
    QTest::keyClicks(producto, QStringLiteral("Q5"));
    QTest::keyClick(producto, Qt::Key_Return);
    QTest::keyClick(cantidad, Qt::Key_Return);
    ASSERT_TRUE(v->venta().tieneLineas());
    cantidad->setText(QStringLiteral("42"));
    producto->setText(QStringLiteral("Q"));
    guion->responder(Respuesta::Si);
    QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("btnExit")), Qt::LeftButton);
    ASSERT_FALSE(v->isVisible());

    ASSERT_EQ(VentaDelMenu(menu), v);
    EXPECT_FALSE(v->venta().tieneLineas());
    EXPECT_EQ(cantidad->text(), QStringLiteral("1"));
    EXPECT_EQ(producto->text(), QString());
    EXPECT_TRUE(v->btnAceptar->isEnabled());
}

// A bar code at a scanner's pace in description mode is looked up as a code: the product is
// sold and no list opens. A burst that is no code opens the list with all of it.
TEST_P(TecleoVenta, EscanerEnModoDescripcion)
{
    modoDescripcion();
    teclear(QStringLiteral("7501234567895"), 5);
    ASSERT_EQ(lineas(), 1);
    EXPECT_EQ(grid(1, 1), QStringLiteral("Queso"));
    EXPECT_TRUE(lista.aperturas.isEmpty());
    EXPECT_EQ(control("txtProducto")->text(), QString());

    teclear(QStringLiteral("zzz9"), 5);
    ASSERT_EQ(lista.aperturas.size(), 1);
    EXPECT_EQ(lista.aperturas[0].texto, QStringLiteral("zzz9~1"));
    EXPECT_EQ(lineas(), 1);
}

// A person's typing in description mode: the list opens on the first pause and every letter
// typed, before and after it opened, reaches its filter in order; Enter takes the one product.
// Keys typed apart are a person's also when they reach the program in one run, as they do on
// a busy machine.
TEST_P(TecleoVenta, PersonaEnModoDescripcionConLaListaReal)
{
    lista::RegistrarBusquedas();
    guion->siempre(QStringLiteral("frmLista"), [](QDialog& d) { return d.exec(); });
    for (bool deGolpe : {false, true}) {
        SCOPED_TRACE(deGolpe);
        modoDescripcion();
        const auto cierre = cerrarListaOlvidada();
        frmLista::instancia().llnId = 0;
        teclear(QStringLiteral("Queso"), 130, deGolpe);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frmLista::instancia().isVisible(); }));
        EXPECT_EQ(frmLista::instancia().llnId, 5);
        EXPECT_EQ(mensajes(), QStringList());
        // The quantity typed where the cursor was left replaces the 1 shown.
        QLineEdit* enCantidad = control("txtCantidadP");
        ASSERT_TRUE(enCantidad->hasFocus());
        QTest::keyClicks(enCantidad, QStringLiteral("2"));
        QTest::keyClick(enCantidad, Qt::Key_Return);
        ASSERT_EQ(lineas(), 1);
        EXPECT_EQ(grid(1, 1), QStringLiteral("Queso"));
        EXPECT_EQ(grid(1, 0), QStringLiteral("2"));
    }
}

// A bar code or code typed whole at a person's pace in description mode is that product: the
// list that opened on the first pause takes it though no name holds it.
TEST_P(TecleoVenta, CodigoEnModoDescripcionConLaListaReal)
{
    lista::RegistrarBusquedas();
    guion->siempre(QStringLiteral("frmLista"), [](QDialog& d) { return d.exec(); });
    for (const char* codigo : {"7501234567895", "Q5"}) {
        SCOPED_TRACE(codigo);
        modoDescripcion();
        const auto cierre = cerrarListaOlvidada();
        teclear(QString::fromLatin1(codigo), 130);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frmLista::instancia().isVisible(); }));
        EXPECT_EQ(frmLista::instancia().llnId, 5);
        EXPECT_EQ(mensajes(), QStringList());
        cantidad(QStringLiteral("1"));
        ASSERT_EQ(lineas(), 1);
        EXPECT_EQ(grid(1, 1), QStringLiteral("Queso"));
    }
}

// The window's close button, as the window manager sends it, asks before a sale with lines is
// thrown away: "No" keeps the window and the sale, "Sí" closes.
TEST_P(TecleoVenta, CerrarConLineasPregunta)
{
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
    abrir();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QLineEdit* producto = control("txtProducto");
    producto->setFocus();
    QTest::keyClicks(producto, QStringLiteral("Q5"));
    QTest::keyClick(producto, Qt::Key_Return);
    cantidad(QStringLiteral("1"));
    ASSERT_EQ(lineas(), 1);
    guion->responder(Respuesta::No);
    f->windowHandle()->close();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("¿Desea cancelar la Venta en curso?")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(lineas(), 1);
    guion->responder(Respuesta::Si);
    f->windowHandle()->close();
    EXPECT_FALSE(f->isVisible());
}

// The box says which mode it is in, and follows the switch.
TEST_P(TecleoVenta, ElCampoMuestraSuModo)
{
    abrir();
    QLineEdit* campo = control("txtProducto");
    EXPECT_EQ(campo->placeholderText(), QStringLiteral("Código"));
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_F2);
    EXPECT_EQ(campo->placeholderText(), QStringLiteral("Descripción"));
    EXPECT_EQ(control<QLabel>("lblProd")->text(), QStringLiteral("Descripción"));
}

// After a product search, the client list opened from "Nit" and from "Cliente" shows its
// columns, rows and filter row (on one database it once opened empty).
TEST_P(TecleoVenta, ListaDeClientesTrasLaDeProductos)
{
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado) VALUES "
                       "(2, 1, 'Ana', 'Pérez', '123', 1), (3, 1, 'Luis', 'Paz', '456', 1)"));
    lista::RegistrarBusquedas();
    QStringList vistas;
    guion->siempre(QStringLiteral("frmLista"), [&vistas](QDialog& d) {
        auto& l = static_cast<frmLista&>(d);
        l.show();
        QCoreApplication::processEvents();
        QStringList visibles;
        for (int c = 0; c < int(l.modelo()->columnas().size()); ++c)
            if (l.estaVisibleColumna(c)) visibles << l.modelo()->columnas()[size_t(c)].campo;
        vistas << QStringLiteral("%1:%2:%3").arg(l.titulo()->text(), visibles.join(QLatin1Char(','))).arg(l.filas());
        l.Cancelar();
        return int(QDialog::Rejected);
    });
    modoDescripcion();
    QTest::keyClicks(control("txtProducto"), QStringLiteral("Q"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return vistas.size() == 1; }));
    // Each list opens filtered by the first key: a tax number, a name.
    for (const auto& [campo, tecla] : {std::pair{"txtNit", "4"}, std::pair{"txtCliente", "a"}}) {
        control(campo)->setFocus();
        QTest::keyClicks(control(campo), QString::fromLatin1(tecla));
    }
    ASSERT_EQ(vistas.size(), 3);
    EXPECT_EQ(vistas[1], QStringLiteral("Clientes:Nit,Cliente:1"));
    EXPECT_EQ(vistas[2], QStringLiteral("Clientes:Nit,Cliente:3"));
}

// The sale discount takes typing only with the discount preference on; off, the box is off.
TEST_P(TecleoVenta, DescuentoSoloConSuPreferencia)
{
    for (bool descuento : {false, true}) {
        SCOPED_TRACE(descuento);
        blDescuento = descuento;
        abrir();
        EXPECT_EQ(control("txtDesc")->isEnabled(), descuento);
    }
    blDescuento = false;
}

// "C/F" in the tax-number box is the final consumer, though a quick client made without a tax
// number holds it too: neither "¿Cliente Nuevo?" nor that client, whether the box takes Enter
// or the list opened by the first letter does.
TEST_P(TecleoVenta, CFEsSiempreConsumidorFinal)
{
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
                       "VALUES (7, 1, 'Rápido', 'Sin Nit', 'Ciudad', 'C/F', '----', 1, 0, 0, '')"));
    lista::RegistrarBusquedas();
    guion->siempre(QStringLiteral("frmLista"), [](QDialog& d) { return d.exec(); });
    for (bool conLista : {false, true}) {
        SCOPED_TRACE(conLista);
        abrir();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QLineEdit* nit = control("txtNit");
        nit->setFocus();
        const auto cierre = cerrarListaOlvidada();
        if (conLista) {
            teclear(QStringLiteral("C/F"), 130);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !frmLista::instancia().isVisible(); }));
        } else {
            nit->setText(QStringLiteral("c/f"));
            QTest::keyClick(nit, Qt::Key_Return);
        }
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_EQ(f->venta().lnIdClienteVenta, 1);
        EXPECT_EQ(control("txtCliente")->text(), QStringLiteral("CONSUMIDOR FINAL"));
        EXPECT_EQ(nit->text(), QStringLiteral("C/F"));
    }
}

// A quantity typed first, then Enter: the keyboard goes on to the product box, in either mode,
// and the scan that follows is the line, of that quantity (it went into the quantity box).
TEST_P(TecleoVenta, EnterEnCantidadPasaAlProducto)
{
    for (const char* modo : {"Código", "Descripción"}) {
        SCOPED_TRACE(modo);
        GuardarRegistro(QStringLiteral("Select"), QString::fromUtf8(modo), 3, QStringLiteral("Ventas"));
        abrir();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        QLineEdit* cantidad = control("txtCantidadP");
        QTest::mouseClick(cantidad, Qt::LeftButton);
        ASSERT_TRUE(cantidad->hasFocus());
        QTest::keyClick(cantidad, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cantidad, QStringLiteral("3"));
        QTest::keyClick(cantidad, Qt::Key_Return);
        EXPECT_TRUE(control("txtProducto")->hasFocus());
        teclear(QStringLiteral("7501234567895"), 5);
        EXPECT_EQ(mensajes(), QStringList());
        ASSERT_EQ(lineas(), 1);
        EXPECT_EQ(grid(1, 1), QStringLiteral("Queso"));
        EXPECT_EQ(grid(1, 0), QStringLiteral("3"));
    }
}

// The window puts the cursor back in its product box and asks for the keyboard only where no
// window has it. Asked while another window is active (the window manager's news of this one
// still on its way under load), the request reached the manager late and took the keyboard back
// from the sales window opened since, with the code being scanned into it.
TEST_P(TecleoVenta, AlProductoNoQuitaElTecladoAOtraVentana)
{
    abrir();
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    ASSERT_FALSE(f->isActiveWindow());
    ASSERT_FALSE(control<QComboBox>("dcbVendedor")->isVisible());
    QTest::keyClick(control<QComboBox>("dcbEgreso"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &otra);
    EXPECT_EQ(f->focusWidget(), control("txtProducto"));
}
