#include "VentasPrueba.h"

#include "core/Preferencias.h"

using namespace prueba;
using namespace zelbo;
namespace Col = zelbo::ventas::Col;

namespace {

class PrecioVentaBD : public PruebaVentas {
protected:
    /// Price of the line in row 1 for a mode; returns the price as text with two decimals.
    QString precioDe(int idPrecio = 0, int cMin = 0, int producto = 1, int derivado = 0)
    {
        int d = derivado;
        int c = cMin;
        return p->ObtenerPrecio(producto, d, 1, idPrecio, c).aTexto(2);
    }
};
ZELBO_INSTANCIAR_BD(PrecioVentaBD);

} // namespace

// The client type's list by quantity: the highest minimum not above the quantity; the
// predetermined price wins a tie; the fallbacks end on the predetermined price of any type.
TEST_P(PrecioVentaBD, ListaPorTipoYCantidad)
{
    producto(1, QStringLiteral("Arroz"), 5);
    precio(1, 1, 0, 11.00, 1, -1, 1);       // predetermined, type 1
    precio(2, 1, 0, 10.50, 1, 0, 1);        // type 1, same CMin as the predetermined
    precio(3, 1, 0, 10.00, 1, 0, 2, 0);     // type 2
    precio(4, 1, 0, 9.00, 1, 0, 2, 12);     // type 2 from 12
    struct Caso { const char* nombre; int tipoC; double cantidad; bool preciosBase; const char* precio; int id; };
    const Caso casos[] = {
        {"tipo 2, 11 unidades", 2, 11, false, "10.00", 3},
        {"tipo 2, 12 unidades", 2, 12, false, "9.00", 4},
        {"tipo 2, 40 unidades", 2, 40, false, "9.00", 4},
        {"tipo 1, empate de CMin", 1, 1, false, "11.00", 1},
        {"tipo 3 sin precios: el predeterminado", 3, 1, false, "11.00", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        blPreciosBase = c.preciosBase;
        v->lnIdTipoCliente = c.tipoC;
        linea(c.cantidad);
        EXPECT_EQ(precioDe(), QString::fromLatin1(c.precio));
        EXPECT_EQ(v->lnIdPrecioSel, c.id);
        EXPECT_EQ(p->rsPrecios.idPrecio, c.id);
    }
}

// With base prices the first query leaves out the predetermined price; the second finds it.
TEST_P(PrecioVentaBD, PreciosBaseSoloPredeterminado)
{
    blPreciosBase = true;
    producto(1, QStringLiteral("Arroz"), 5);
    precio(1, 1, 0, 11.00, 1, -1, 1);
    linea(1);
    EXPECT_EQ(precioDe(), QStringLiteral("11.00"));
    EXPECT_EQ(v->lnIdPrecioSel, 1);
}

// A named price that does not fit is refused with its message and the list decides.
TEST_P(PrecioVentaBD, PrecioNombradoQueNoAplica)
{
    producto(1, QStringLiteral("Arroz"), 5);
    precio(1, 1, 0, 11.00, 1, -1, 1);
    precio(2, 1, 0, 8.00, 1, 0, 2);
    precio(3, 1, 0, 9.00, 1, 0, 1, 10);
    linea(4);
    guion->responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    EXPECT_EQ(precioDe(2), QStringLiteral("11.00"));
    EXPECT_EQ(precioDe(3), QStringLiteral("11.00"));
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("El precio no puede aplicarse\r\na este cliente."),
                                       QStringLiteral("El precio no aplica\r\na cantidades menores a 10")}));
    EXPECT_EQ(guion->mensajes.size(), 0);
    v->lnPrecioCombo = 3;
    linea(10);
    EXPECT_EQ(precioDe(3), QStringLiteral("9.00"));
    EXPECT_EQ(v->lnPrecioCombo, 0);
}

// Margins go through the formula on the line's cost; discounts come off their base; the cents
// rule cuts and raises to five cents.
TEST_P(PrecioVentaBD, MargenYDescuento)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 30, 2, -1, 1);
    producto(2, QStringLiteral("Frijol"), 10);
    precio(2, 2, 0, 99.99, 1, -1, 2);       // base, of another type
    precio(3, 2, 0, 10, 3, 2, 1);           // 10 % off the base
    struct Caso { const char* nombre; int producto; double costo; bool noCentavos; const char* precio; };
    const Caso casos[] = {
        {"margen 30 sobre 10.00", 1, 10.00, false, "13.00"},
        {"margen 30 sobre 10.03 sin centavos", 1, 10.03, true, "13.05"},
        {"10 % de 99.99", 2, 0, false, "89.99"},
        {"10 % de 99.99 sin centavos", 2, 0, true, "90.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        blNoCentavos = c.noCentavos;
        linea(1, c.costo, c.producto);
        EXPECT_EQ(precioDe(0, 0, c.producto), QString::fromLatin1(c.precio));
    }
    // With base prices the list price of a discount line is its base.
    blPreciosBase = true;
    blNoCentavos = false;
    linea(1, 0, 2);
    EXPECT_EQ(precioDe(0, 0, 2), QStringLiteral("89.99"));
    EXPECT_EQ(v->lnIdPrecioSel, 2);
    EXPECT_EQ(p->PrecioDeLista(v->lnIdPrecioSel).aTexto(2), QStringLiteral("99.99"));
}

// A base chain that comes back on itself gives no price instead of looping.
TEST_P(PrecioVentaBD, CadenaDeBasesCircularSeCorta)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 10, 3, 2, 1);
    precio(2, 1, 0, 10, 3, 1, 2);
    linea(1);
    EXPECT_EQ(precioDe(), QStringLiteral("0.00"));
}

// A given price takes a stored fixed price equal to it, or stands alone without a price id.
TEST_P(PrecioVentaBD, PrecioDado)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 11.10, 1, -1, 1);
    precio(2, 1, 0, 0.30, 1, 0, 2, 5);
    linea(1);
    v->cyPrecioDirecto = Dinero::desdeTexto(QStringLiteral("0.3"));
    EXPECT_EQ(precioDe(-1), QStringLiteral("0.30"));
    EXPECT_EQ(v->lnIdPrecioSel, 2);
    EXPECT_EQ(p->rsPrecios.cMin, 5);
    v->cyPrecioDirecto = Dinero::desdeTexto(QStringLiteral("7.77"));
    EXPECT_EQ(precioDe(-1), QStringLiteral("7.77"));
    EXPECT_EQ(v->lnIdPrecioSel, 0);
    EXPECT_EQ(p->rsPrecios.cMin, 0);
    EXPECT_EQ(p->rsPrecios.idPrecio, 0);
}

// Combo parts cost nothing while the combo's own line carries the price, and the other way round.
TEST_P(PrecioVentaBD, ReglaDelCombo)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 11.10, 1, -1, 1);
    linea(1);
    v->blComboEnCarga = true;
    v->inNumeroCombo = 2;
    EXPECT_EQ(precioDe(), QStringLiteral("0.00"));
    blPrecioComboDetalle = true;
    EXPECT_EQ(precioDe(), QStringLiteral("11.10"));
    blDetalleCombo = true;
    v->inNumeroCombo = -2;
    EXPECT_EQ(precioDe(), QStringLiteral("0.00"));
}

// A sale-by-amount presentation line is priced with its product's own prices.
TEST_P(PrecioVentaBD, LineaPorMontoUsaElProducto)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 12.5, 1, -1, 1);
    precio(2, 1, 10, 100, 1, -1, 1);
    linea(1, 0, 1, 10);
    v->linea(1).porMonto = QStringLiteral("1");
    int d = 10, c = 0;
    EXPECT_EQ(p->ObtenerPrecio(1, d, 1, 0, c).aTexto(2), QStringLiteral("12.50"));
    EXPECT_EQ(d, 0);
}

// The list price of a price id: nothing for 0 and -1; a margin by the cents rule.
TEST_P(PrecioVentaBD, PrecioDeLista)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 0, 2, -1, 1);
    precio(2, 1, 0, 5.5, 3, 1, 1);
    linea(1, 10.237);
    EXPECT_TRUE(p->PrecioDeLista(0).esCero());
    EXPECT_TRUE(p->PrecioDeLista(-1).esCero());
    EXPECT_EQ(p->PrecioDeLista(1).aTexto(2), QStringLiteral("10.24"));
    EXPECT_EQ(p->PrecioDeLista(2).aTexto(2), QStringLiteral("5.50")); // a discount: its percentage
    blNoCentavos = true;
    EXPECT_EQ(p->PrecioDeLista(1).aTexto(2), QStringLiteral("10.25"));
    linea(1, 10.20);
    EXPECT_EQ(p->PrecioDeLista(1).aTexto(2), QStringLiteral("10.20"));
}

// A client of another type reprices every line at the list price of its type.
TEST_P(PrecioVentaBD, RecalcularPrecios)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 12, 1, -1, 1);
    precio(2, 1, 0, 10, 1, 0, 2);
    linea(3);
    v->linea(1).precio.poner(Dinero(15), QStringLiteral("0.00"));
    v->lnIdTipoCliente = 2;
    EXPECT_EQ(p->RecalcularPrecios(), QString());
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("10.00"));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("30.00"));
    EXPECT_EQ(celda(1, Col::PrecioLista), QStringLiteral("10.00"));
    EXPECT_EQ(v->totales.subtotal.aTexto(2), QStringLiteral("30.00"));
    EXPECT_EQ(v->inFila, 2);
}

// The price list shows margins on the line's own cost.
TEST_P(PrecioVentaBD, ListaDePreciosConCostoDeLinea)
{
    producto(1, QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, 50, 2, -1, 1);
    precio(2, 1, 0, 20, 3, 3, 1);
    precio(3, 1, 0, 50, 1, 0, 2);
    linea(1, 20);
    const auto filas = p->CargarPrecios(1, 1, 0);
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_DOUBLE_EQ(*filas[0].precio, 30);
    EXPECT_DOUBLE_EQ(*filas[1].precio, 40);
    EXPECT_TRUE(p->CargarPrecios(1, 99, 0).empty());
}
