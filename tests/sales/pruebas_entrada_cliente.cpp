// The client of the sale by keys: tax number or code with Enter, the final consumer, a client
// from the list refused by the credit check, a new client, and repricing on a type change.

#include "EntradaPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "sales/frmClientesFast.h"

#include <QPushButton>
#include <QTableWidget>

using namespace prueba;
using namespace zelbo;

namespace {

class EntradaCliente : public PantallaEntrada {
protected:
    void SetUp() override
    {
        PantallaEntrada::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, "
                           "NDias, Codigo) VALUES (2, 1, 'Ana', 'López', 'Zona 1', '123', '555', 1, 0, 0, 'C2'), "
                           "(3, 2, 'Luis', 'Mora', 'Zona 2', '456', '', 1, 0, 0, 'C3'), "
                           "(4, 1, 'Bloqueado', 'X', '', '789', '', 0, 0, 0, 'C4'), "
                           "(5, 2, 'Eva', 'Paz', '', '999', '', 1, 0, 0, 'C5')"));
        precio(5, 2, 0, 1.0, 1, -1, 2);
    }
};
ZELBO_INSTANCIAR_BD(EntradaCliente);

// Enter in the tax-number field searches by tax number, or by code after F2; a named client
// makes Enter do nothing; "C/F" gives the final consumer.
TEST_P(EntradaCliente, NitCodigoYConsumidorFinal)
{
    abrir();
    auto* nit = control("txtNit");
    auto* etiqueta = control<QLabel>("lblNit");
    nit->setText(QStringLiteral("123"));
    QTest::keyClick(nit, Qt::Key_Return);
    EXPECT_EQ(control("txtCliente")->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(f->venta().lnIdClienteVenta, 2);
    EXPECT_TRUE(control("txtCliente")->isReadOnly());

    nit->setText(QStringLiteral("456"));
    QTest::keyClick(nit, Qt::Key_Return);
    EXPECT_EQ(control("txtCliente")->text(), QStringLiteral("Ana López"));

    QTest::keyClick(nit, Qt::Key_F2);
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Código"));
    EXPECT_EQ(nit->text(), QString());
    EXPECT_EQ(control("txtCliente")->text(), QString());
    EXPECT_EQ(f->venta().lnIdClienteVenta, 0);
    nit->setText(QStringLiteral("C3"));
    QTest::keyClick(nit, Qt::Key_Return);
    EXPECT_EQ(control("txtCliente")->text(), QStringLiteral("Luis Mora"));
    EXPECT_EQ(control<QLabel>("lblNombre")->text(), QStringLiteral("Cliente (Mayorista)"));
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Nit"));

    control<QPushButton>("btnBusquedaC")->click();
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Código"));
    control<QPushButton>("btnBusquedaC")->click();
    nit->setText(QStringLiteral("C/F"));
    QTest::keyClick(nit, Qt::Key_Return);
    EXPECT_EQ(nit->text(), QStringLiteral("C/F"));
    EXPECT_EQ(control("txtCliente")->text(), QStringLiteral("CONSUMIDOR FINAL"));
    EXPECT_EQ(f->venta().lnIdClienteVenta, 1);
    EXPECT_FALSE(control("txtCliente")->isReadOnly());

    // "q" and "%" are typed into the field; any other character opens the list by the label.
    control<QPushButton>("btnBusquedaC")->click();
    control<QPushButton>("btnBusquedaC")->click();
    QTest::keyClicks(nit, QStringLiteral("q%"));
    EXPECT_EQ(nit->text(), QStringLiteral("q%"));
    EXPECT_TRUE(lista.aperturas.isEmpty());
    lista.respuestas.append({2, {}, QStringLiteral("123")});
    QTest::keyClicks(nit, QStringLiteral("1"));
    ASSERT_EQ(lista.aperturas.size(), 1);
    EXPECT_EQ(lista.aperturas[0].tipo, 36);
    EXPECT_EQ(nit->text(), QStringLiteral("123"));
    EXPECT_EQ(f->venta().lnIdClienteVenta, 2);
}

// A typed character opens the client list (kind 36): a client the credit check refuses does
// not become the sale's client; an accepted one does, and its type reprices the lines once.
TEST_P(EntradaCliente, ListaCreditoYCambioDeTipo)
{
    abrir();
    escribir("txtProducto", QStringLiteral("P2"));
    ASSERT_EQ(grid(1, 2), QStringLiteral("1.50"));
    auto* cliente = control("txtCliente");

    lista.respuestas.append({4, {}, QStringLiteral("Bloqueado X")});
    guion->responder(Respuesta::Aceptar);
    cliente->setFocus();
    QTest::keyClicks(cliente, QStringLiteral("b"));
    EXPECT_EQ(lista.aperturas.at(0).tipo, 36);
    EXPECT_EQ(lista.aperturas.at(0).texto, QStringLiteral("b"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Cliente bloqueado. ")});
    EXPECT_EQ(cliente->text(), QString());
    EXPECT_EQ(f->venta().lnIdClienteVenta, 0);

    lista.respuestas.append({3, {}, QStringLiteral("Luis Mora")});
    QTest::keyClicks(cliente, QStringLiteral("l"));
    EXPECT_EQ(f->venta().lnIdClienteVenta, 3);
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.00"));

    // Another client of the same type leaves a price set by hand alone.
    f->venta().linea(1).precio.poner(Dinero(7), stFormatoPrecio);
    f->DatosCliente(5);
    EXPECT_EQ(grid(1, 2), QStringLiteral("7.00"));
    f->DatosCliente(0);
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.50"));
    EXPECT_EQ(control("txtNombres")->text(), QStringLiteral("CONSUMIDOR"));
}

// A name the list did not find: "¿Cliente Nuevo?" Yes stores the client typed in the dialog
// and makes it the sale's client; No keeps the typed name on a final-consumer sale.
TEST_P(EntradaCliente, ClienteNuevoDesdeElNombre)
{
    abrir();
    f->DatosCliente(0);
    auto* cliente = control("txtCliente");
    cliente->clear();
    lista.respuestas.append({0, {}, QStringLiteral("Pedro Pérez")});
    guion->responder(Respuesta::No);
    QTest::keyClicks(cliente, QStringLiteral("p"));
    EXPECT_EQ(cliente->text(), QStringLiteral("Pedro Pérez"));
    EXPECT_EQ(control("txtNombres")->text(), QStringLiteral("Pedro Pérez"));
    EXPECT_EQ(f->venta().lnIdClienteVenta, 1);

    cliente->clear();
    lista.respuestas.append({0, {}, QStringLiteral("Rosa")});
    guion->responder(Respuesta::Si);
    guion->alAbrir([](QDialog& d) {
        auto& c = static_cast<frmClientesFast&>(d);
        c.txtApellidos->setText(QStringLiteral("Díaz"));
        c.txtCodigo->setText(QStringLiteral("R1"));
        EXPECT_TRUE(c.Aceptar());
        return int(QDialog::Accepted);
    });
    QTest::keyClicks(cliente, QStringLiteral("r"));
    EXPECT_GT(f->venta().lnIdClienteVenta, 5);
    EXPECT_EQ(cliente->text(), QStringLiteral("Rosa Díaz"));
}

} // namespace
