// The editors over the sale grid, driven by keys: the quantity box (fractions, stock, repricing
// by minimum quantity, kitchen differences), the price box (direct price, variance, five cents,
// the red warning) and the sale discount field (percentage, granted, spread, Delete).

#include "EntradaPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/ModeloVenta.h"
#include "sales/frmDesc.h"

using namespace prueba;
using namespace zelbo;

namespace {

class EntradaEditores : public PantallaEntrada {
protected:
    /// Types a value into an open editor and presses Enter.
    void editar(const char* editor, const QString& valor)
    {
        QLineEdit* e = control(editor);
        ASSERT_TRUE(e->isVisible()) << editor;
        e->setText(valor);
        QTest::keyClick(e, Qt::Key_Return);
    }
    /// Opens the quantity editor with the first digit and finishes it with the rest.
    void nuevaCantidad(int fila, const QString& valor)
    {
        teclaEnGrid(fila, 0, Qt::Key(valor.at(0).unicode()), valor.left(1));
        editar("txtCantidad", valor);
    }
    void nuevoPrecio(int fila, const QString& valor)
    {
        teclaEnGrid(fila, 2, Qt::Key(valor.at(0).unicode()), valor.left(1));
        QLineEdit* e = control("txtPrecio");
        ASSERT_TRUE(e->isVisible());
        QTest::keyClicks(e, valor.mid(1));
        QTest::keyClick(e, Qt::Key_Return);
    }
};
ZELBO_INSTANCIAR_BD(EntradaEditores);

// Quantities: fractions only where the unit splits, the stock of the room, the cheaper price
// from its minimum quantity and back, and Esc that changes nothing.
TEST_P(EntradaEditores, Cantidad)
{
    blUnidades = true;
    producto(3, QStringLiteral("Refresco"), 1, 12);
    precio(30, 3, 0, 1.0, 1, -1, 1);
    existencia(3, 120);
    precio(3, 2, 0, 1.2, 1, 0, 1, 5);
    abrir();
    escribir("txtProducto", QStringLiteral("P2"));
    escribir("txtProducto", QStringLiteral("P3"));
    ASSERT_EQ(lineas(), 2);

    guion->responder(Respuesta::Aceptar);
    nuevaCantidad(1, QStringLiteral("1.5"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Este producto no se puede vender en fracción")});
    EXPECT_EQ(grid(1, 0), QStringLiteral("1"));
    nuevaCantidad(2, QStringLiteral("1.5"));
    EXPECT_EQ(grid(2, 0), QStringLiteral("1.5"));

    guion->responder(Respuesta::Aceptar);
    nuevaCantidad(1, QStringLiteral("11"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay suficiente existencia.")});
    EXPECT_EQ(grid(1, 0), QStringLiteral("1"));

    nuevaCantidad(1, QStringLiteral("6"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.20"));
    EXPECT_EQ(grid(1, 4), QStringLiteral("7.20"));
    EXPECT_EQ(grid(1, 15), QStringLiteral("1.20"));
    nuevaCantidad(1, QStringLiteral("2"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("1.50"));
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 4.50"));

    teclaEnGrid(1, 0, Qt::Key_9, QStringLiteral("9"));
    QTest::keyClick(control("txtCantidad"), Qt::Key_Escape);
    EXPECT_TRUE(control("txtCantidad")->isHidden());
    EXPECT_EQ(grid(1, 0), QStringLiteral("2"));
    EXPECT_TRUE(f->blTeclasActivas);
    EXPECT_TRUE(mensajes().isEmpty());
}

// The kitchen hears the exact difference: 2.5 raised to 3 sends 0.5, lowering takes it back.
TEST_P(EntradaEditores, DiferenciasALaCocina)
{
    blUnidades = true;
    blOrdenEnEspera = true;
    producto(4, QStringLiteral("Sopa"), 1, 10, 1, QStringLiteral("1"));
    precio(40, 4, 0, 5, 1, -1, 1);
    existencia(4, 100);
    abrir();
    f->Producto(4, 2.5, 0, 0, false, Dinero(), QString());
    terminal.llamadas.clear();
    nuevaCantidad(1, QStringLiteral("3"));
    EXPECT_EQ(terminal.llamadas, QStringList{QStringLiteral("AgregarAOrden(7,4,0,0.5,,0,1)")});
}

// Direct prices within the variance, the question beyond it, five-cent rounding, and the red
// warning when the price leaves no more than five percent over cost.
TEST_P(EntradaEditores, PrecioDirecto)
{
    blPreciosDiscresion = true;
    cyVarianteMaxPrecio = Dinero(10);
    producto(8, QStringLiteral("Lámpara"), 10);
    precio(80, 8, 0, 100, 1, -1, 1);
    existencia(8, 10);
    abrir();
    escribir("txtProducto", QStringLiteral("P8"));

    // The question comes when the box closes; No leaves the price.
    guion->responder(Respuesta::No);
    nuevoPrecio(1, QStringLiteral("89.99"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Precio fuera de rango permitido.\r\n¿Solicitar Clave?")});
    EXPECT_EQ(grid(1, 2), QStringLiteral("100.00"));

    nuevoPrecio(1, QStringLiteral("90.00"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("90.00"));
    EXPECT_EQ(grid(1, 3), QStringLiteral("10.00"));
    EXPECT_EQ(grid(1, 30), QStringLiteral("1"));
    EXPECT_TRUE(mensajes().isEmpty());

    struct Caso {
        QString precio;
        bool noCentavos;
        double costo;
        QString columna2, columna3;
        bool roja;
    };
    const QList<Caso> casos{
        {QStringLiteral("9.83"), true, 5, QStringLiteral("9.85"), QStringLiteral("0.17"), false},
        {QStringLiteral("10.50"), false, 10, QStringLiteral("10.50"), QStringLiteral("-0.50"), true},
        {QStringLiteral("10.51"), false, 10, QStringLiteral("10.51"), QStringLiteral("-0.51"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio.toStdString());
        f->NuevaVenta();
        cyVarianteMaxPrecio = Dinero(10);
        blNoCentavos = c.noCentavos;
        f->Producto(2, 1, 0, 0, false, Dinero(), QString());
        f->venta().linea(1).precio.poner(Dinero(10), stFormatoPrecio);
        f->venta().linea(1).costo.poner(Dinero::desdeDouble(c.costo), QString());
        nuevoPrecio(1, c.precio);
        EXPECT_EQ(grid(1, 2), c.columna2);
        EXPECT_EQ(grid(1, 3), c.columna3);
        auto* g = control<QTableView>("mshVenta");
        EXPECT_EQ(g->model()->index(0, 2).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), c.roja);
    }
}

// A direct price money cannot hold, or one whose line amount it cannot hold, is refused with
// the bad-amount message and the line keeps its price: never a wrapped, negative amount.
TEST_P(EntradaEditores, PrecioFueraDeRango)
{
    blPreciosDiscresion = true;
    producto(8, QStringLiteral("Lámpara"), 10);
    precio(80, 8, 0, 100, 1, -1, 1);
    existencia(8, 10);
    abrir();
    escribir("txtProducto", QStringLiteral("P8"));
    struct Caso {
        const char* cantidad;
        const char* precio;
        const char* total;
    };
    for (const Caso& c : {Caso{"1", "999999999999999", "Q 100.00"}, Caso{"2", "500000000000000", "Q 200.00"}}) {
        SCOPED_TRACE(c.precio);
        nuevaCantidad(1, QString::fromLatin1(c.cantidad));
        guion->responder(Respuesta::Aceptar);
        nuevoPrecio(1, QString::fromLatin1(c.precio));
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Monto no válido")});
        EXPECT_EQ(grid(1, 2), QStringLiteral("100.00"));
        EXPECT_EQ(control("txtTotal")->text(), QString::fromLatin1(c.total));
    }
    // A price that fits for one unit, and a second unit whose amount does not: the quantity stays.
    nuevaCantidad(1, QStringLiteral("1"));
    nuevoPrecio(1, QStringLiteral("500000000000000"));
    ASSERT_EQ(mensajes(), QStringList());
    guion->responder(Respuesta::Aceptar);
    nuevaCantidad(1, QStringLiteral("2"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Monto no válido")});
    EXPECT_EQ(grid(1, 0), QStringLiteral("1"));
}

// The sale discount: 5 % of the total, spread over the lines with DescDistribuido and undone by
// Delete; F5 asks the supervisor's dialog for a granted amount.
TEST_P(EntradaEditores, DescuentoDeLaVenta)
{
    blDescuento = true;
    blDescDistribuido = true;
    cyVarianteMaxPrecio = Dinero(10);
    producto(9, QStringLiteral("Silla"), 10);
    precio(90, 9, 0, 50, 1, -1, 1);
    existencia(9, 10);
    producto(10, QStringLiteral("Mesa"), 10);
    precio(100, 10, 0, 100, 1, -1, 1);
    existencia(10, 10);
    abrir();
    control("txtProducto")->setText(QStringLiteral("P9"));
    cantidad(QStringLiteral("2"));
    escribir("txtProducto", QStringLiteral("P10"));
    auto* desc = control("txtDesc");
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 200.00"));

    desc->setFocus();
    QTest::keyClicks(desc, QStringLiteral("5"));
    QTest::keyClick(desc, Qt::Key_Return);
    EXPECT_EQ(desc->text(), QStringLiteral("Q 10.00"));
    EXPECT_EQ(grid(1, 2), QStringLiteral("47.50"));
    EXPECT_EQ(grid(1, 27), QStringLiteral("50.00"));
    EXPECT_EQ(grid(1, 3), QStringLiteral("5.00"));
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 190.00"));

    QTest::keyClick(desc, Qt::Key_Delete);
    EXPECT_EQ(grid(1, 2), QStringLiteral("50.00"));
    EXPECT_EQ(desc->text(), QStringLiteral("Q 0.00"));
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 200.00"));

    blDescDistribuido = false;
    guion->alAbrir([](QDialog& d) {
        auto& x = static_cast<frmDesc&>(d);
        x.setFormato(frmDesc::kFormatoMoneda);
        x.setValor(Dinero(15));
        x.Cancelo = false;
        return int(QDialog::Accepted);
    });
    QTest::keyClick(desc, Qt::Key_F5);
    EXPECT_EQ(desc->text(), QStringLiteral("Q 15.00"));
    EXPECT_EQ(control("txtTotal")->text(), QStringLiteral("Q 185.00"));
}

} // namespace
