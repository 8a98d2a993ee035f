#include "VentasPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"

using namespace prueba;
using namespace zelbo;
namespace Col = zelbo::ventas::Col;

namespace {

class LineasVentaBD : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        producto(1, QStringLiteral("Arroz"), 4.5);
        precio(1, 1, 0, 12, 1, -1, 1);
        existencia(1, 100);
    }
    bool agregar(int prod, double cant, int idPrecio = 0, Dinero directo = Dinero())
    {
        return l->Producto(prod, cant, idPrecio, 0, false, directo, QString());
    }
    /// Answers the next message and returns its text after the call.
    template <typename F>
    QString rechazo(F llamada)
    {
        guion->responder(Respuesta::Aceptar);
        EXPECT_FALSE(llamada());
        const QStringList m = mensajes();
        return m.isEmpty() ? QString() : m.last();
    }
};
ZELBO_INSTANCIAR_BD(LineasVentaBD);

} // namespace

// The first line fills the empty row of a new sale; every written line carries its columns.
TEST_P(LineasVentaBD, PrimeraLineaYColumnas)
{
    producto(2, QStringLiteral("Frijol"), 3);
    precio(2, 2, 0, 8.5, 1, -1, 1);
    existencia(2, 10);
    sql(QStringLiteral("INSERT INTO PesoProductos (IdProducto, IdDerivado, Peso) VALUES (1, 0, 1234.5)"));
    ASSERT_TRUE(agregar(1, 2));
    ASSERT_EQ(v->filas(), 2);
    const QStringList esperadas{QStringLiteral("2"), QStringLiteral("Arroz"), QStringLiteral("12.00"), QStringLiteral("0.00"),
                                QStringLiteral("24.00"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                                QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Arroz largo"), QStringLiteral("4.50"),
                                QString(), QStringLiteral("1,234.50"), QStringLiteral("P1"), QStringLiteral("12.00")};
    for (int c = 0; c < esperadas.size(); ++c) EXPECT_EQ(celda(1, c), esperadas[c]) << "columna " << c;
    EXPECT_EQ(celda(1, Col::IdPrecio), QStringLiteral("1"));
    EXPECT_EQ(celda(1, Col::PrecioElegido), QStringLiteral("0"));
    EXPECT_EQ(celda(1, Col::GrupoCombo), QString());
    EXPECT_TRUE(v->salaBloqueada);
    ASSERT_TRUE(agregar(2, 1));
    EXPECT_EQ(v->filas(), 3);
    EXPECT_EQ(celda(2, Col::Descripcion), QStringLiteral("Frijol"));
    EXPECT_EQ(v->totales.subtotal.aTexto(2), QStringLiteral("32.50"));
    EXPECT_EQ(v->totales.articulos, QStringLiteral("Total Articulos: 3"));
}

// Consolidar joins a repeated product into its line and keeps the first price; without it
// every addition is a row of its own.
TEST_P(LineasVentaBD, Consolidar)
{
    ASSERT_TRUE(agregar(1, 1));
    ASSERT_TRUE(agregar(1, 2));
    EXPECT_EQ(v->filas(), 3);
    v->NuevaVenta();
    blConsolidar = true;
    ASSERT_TRUE(agregar(1, 1));
    sql(QStringLiteral("UPDATE Precios SET Precio = 20 WHERE IdPrecio = 1"));
    ASSERT_TRUE(agregar(1, 2));
    EXPECT_EQ(v->filas(), 2);
    EXPECT_EQ(celda(1, Col::Cant), QStringLiteral("3"));
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("12.00"));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("36.00"));
}

// Fractions of a product are sold only in its base units; stock is counted in base units.
TEST_P(LineasVentaBD, FraccionesYExistencia)
{
    blUnidades = true;
    producto(4, QStringLiteral("Cuarto"), 1, 4);
    precio(4, 4, 0, 1, 1, -1, 1);
    existencia(4, 10);
    producto(5, QStringLiteral("Medio"), 1, 2);
    precio(5, 5, 0, 1, 1, -1, 1);
    existencia(5, 10);
    producto(6, QStringLiteral("Poco"), 1, 4);
    precio(6, 6, 0, 1, 1, -1, 1);
    existencia(6, 0.5);
    producto(7, QStringLiteral("Sin sala"), 1);
    EXPECT_TRUE(agregar(4, 0.25));
    EXPECT_TRUE(agregar(4, 0.5));
    EXPECT_EQ(rechazo([&] { return agregar(4, 0.3); }), QStringLiteral("Este producto se vende por fracciones de 0.25"));
    EXPECT_EQ(rechazo([&] { return agregar(1, 1.5); }), QStringLiteral("Este producto no se puede vender en fracción"));
    EXPECT_TRUE(agregar(5, 5));
    EXPECT_EQ(rechazo([&] { return agregar(5, 1); }), QStringLiteral("No hay suficiente existencia. "));
    EXPECT_TRUE(v->blSinStock);
    EXPECT_EQ(rechazo([&] { return agregar(6, 0.25); }), QStringLiteral("No hay existencia."));
    EXPECT_EQ(rechazo([&] { return agregar(7, 1); }), QStringLiteral("Producto sin existencia en\rSala"));
    v->cantidadP = 0;
    EXPECT_EQ(rechazo([&] { return agregar(1, 0); }), QStringLiteral("Escriba una cantidad mayor que cero."));
    // A negative quantity would store a negative line that moves no stock.
    const int antes = v->filas();
    EXPECT_EQ(rechazo([&] { return agregar(1, -3); }), QStringLiteral("Escriba una cantidad mayor que cero."));
    EXPECT_EQ(v->filas(), antes);
    const int filas = v->filas();
    blVentaSinExist = true;
    EXPECT_TRUE(agregar(7, 1));
    EXPECT_EQ(v->filas(), filas + 1);
}

TEST_P(LineasVentaBD, ValidarExistencia)
{
    producto(2, QStringLiteral("Frijol"), 3);
    existencia(2, 1.1);
    producto(3, QStringLiteral("Maíz"), 3);
    existencia(3, 1.0);
    l->ValidarExistencia(2, 2, 1, 0.4);
    EXPECT_FALSE(v->blSinStock); // 1.5 rounds to 2
    l->ValidarExistencia(3, 2, 1, 0.4);
    EXPECT_TRUE(v->blSinStock);  // 1.4 rounds to 1
    v->inTipoD = 22;
    producto(8, QStringLiteral("Fuera"), 3);
    l->ValidarExistencia(8, 5, 1, 0);
    EXPECT_FALSE(v->blSinStock);
    v->inTipoD = 12;
    guion->responder(Respuesta::Aceptar);
    l->ValidarExistencia(8, 5, 1, 0);
    EXPECT_TRUE(v->blSinStock);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Producto sin existencia en\rSala")});
}

// A presentation is checked in base units: 2 boxes of 12 need 24 units of the product.
TEST_P(LineasVentaBD, PresentacionEnUnidadesBase)
{
    producto(2, QStringLiteral("Huevo"), 1);
    derivado(20, 2, QStringLiteral("Caja 12"), 12);
    derivado(21, 2, QStringLiteral("Caja rota"), 6, 0);
    precio(2, 2, 0, 1, 1, -1, 1);
    precio(3, 2, 20, 11, 1, -1, 1);
    existencia(2, 2);
    EXPECT_EQ(rechazo([&] { return l->Derivado(2, 20, 2, 0, Dinero(), QString()); }),
              QStringLiteral("No hay suficiente existencia. "));
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 24 WHERE IdProducto = 2"));
    ASSERT_TRUE(l->Derivado(2, 20, 2, 0, Dinero(), QString()));
    EXPECT_EQ(celda(1, Col::Descripcion), QStringLiteral("Caja 12"));
    EXPECT_EQ(celda(1, Col::IdDerivado), QStringLiteral("20"));
    EXPECT_EQ(celda(1, Col::UBase), QStringLiteral("12"));
    EXPECT_EQ(celda(1, Col::Costo), QStringLiteral("12.0000"));
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("11.00"));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("22.00"));
    // One more unit of the product itself does not fit beside the two boxes.
    EXPECT_EQ(rechazo([&] { return agregar(2, 1); }), QStringLiteral("No hay suficiente existencia. "));
    EXPECT_EQ(rechazo([&] { return l->Derivado(2, 21, 1, 0, Dinero(), QString()); }),
              QStringLiteral("El Producto esta deshabilitado"));
    EXPECT_EQ(v->filas(), 2);
}

// A sale by amount derives the quantity from the product's unit price; without a price the
// line is refused and nothing is written.
TEST_P(LineasVentaBD, VentaPorMonto)
{
    blEquipoAutorizado = true;
    producto(2, QStringLiteral("Queso"), 1);
    derivado(20, 2, QStringLiteral("Queso libra"), 1);
    precio(2, 2, 0, 12.5, 1, -1, 1);
    existencia(2, 100);
    producto(3, QStringLiteral("Regalo"), 1);
    derivado(30, 3, QStringLiteral("Regalo libra"), 1);
    existencia(3, 100);
    v->lnIdPrecio = -1;
    ASSERT_TRUE(l->Derivado(2, 20, 1, 0, Dinero(50), QString()));
    EXPECT_EQ(celda(1, Col::Cant), QStringLiteral("4.00"));
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("50.00"));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("50.00"));
    EXPECT_EQ(celda(1, Col::PorMonto), QStringLiteral("1"));
    EXPECT_EQ(v->cyPrecioDirecto.aTexto(2), QStringLiteral("12.50"));
    EXPECT_EQ(rechazo([&] { return l->Derivado(3, 30, 1, 0, Dinero(50), QString()); }),
              QStringLiteral("El producto no tiene precio: no se puede vender por monto."));
    EXPECT_EQ(v->filas(), 2);
}

// A caller's price stands as given, without price id or minimum quantity.
TEST_P(LineasVentaBD, PrecioDirecto)
{
    ASSERT_TRUE(agregar(1, 2, 0, Dinero::desdeTexto(QStringLiteral("12.5"))));
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("12.5"));
    EXPECT_EQ(celda(1, Col::CMin), QStringLiteral("0"));
    EXPECT_EQ(celda(1, Col::IdPrecio), QStringLiteral("0"));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("25.00"));
}

// Five-cent rounding of the amount stays only on an authorised station.
TEST_P(LineasVentaBD, CincoCentavos)
{
    blNoCentavos = true;
    blUnidades = true;
    producto(2, QStringLiteral("Chicle"), 0.5);
    precio(2, 2, 0, 1.01, 1, -1, 1);
    existencia(2, 10);
    ASSERT_TRUE(agregar(2, 3));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("3.03"));
    v->NuevaVenta();
    blEquipoAutorizado = true;
    ASSERT_TRUE(agregar(2, 3));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("3.05"));
}

// Points pay for the line: refused without points per unit or beyond the balance.
TEST_P(LineasVentaBD, CanjeDePuntos)
{
    producto(2, QStringLiteral("Taza"), 1);
    precio(2, 2, 0, 30, 1, -1, 1);
    existencia(2, 10);
    sql(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (2, 0, 25, 0)"));
    v->blCanjePuntos = true;
    v->lnPuntosCliente = 100;
    v->lnPuntosCanje = 60;
    EXPECT_EQ(rechazo([&] { return agregar(1, 1); }), QStringLiteral("Este producto no se puede cambiar por puntos."));
    EXPECT_EQ(rechazo([&] { return agregar(2, 2); }),
              QStringLiteral("PUNTOS ACUMULADOS: 100\rPUNTOS EN ESTE CANJE: 60\rPUNTOS PARA CAMBIAR: 40\r"
                             "PUNTOS PARA ESTE PRODUCTO: 50"));
    EXPECT_EQ(v->filas(), 2);
    EXPECT_TRUE(v->texto(1, Col::Cant).isEmpty());
    ASSERT_TRUE(agregar(2, 1));
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("0.00"));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("0.00"));
    v->lnPuntosCanje = 75; // exactly enough
    EXPECT_TRUE(agregar(2, 1));
}

// The members of a collection are priced by their combined quantity; a deletion reprices.
TEST_P(LineasVentaBD, Colecciones)
{
    blColCombo = true;
    producto(50, QStringLiteral("Colección"), 0, 1, 4);
    producto(51, QStringLiteral("Combo"), 0, 1, 3);
    for (int id : {2, 3}) {
        producto(id, QStringLiteral("Pieza %1").arg(id), 1);
        existencia(id, 100);
        precio(id * 10, id, 0, 15, 1, -1, 1);
        precio(id * 10 + 1, id, 0, 12, 1, 0, 1, 10);
        sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad) "
                           "VALUES (50, 0, ?, 1, 0, 1)"),
            {id});
    }
    // Only listed in a combo: no mark.
    sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad) VALUES (51, 0, 1, 1, 0, 1)"));
    ASSERT_TRUE(agregar(2, 4));
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("15.00"));
    ASSERT_TRUE(agregar(3, 8.7));
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("12.00"));
    EXPECT_EQ(celda(2, Col::Precio), QStringLiteral("12.00"));
    EXPECT_EQ(celda(1, Col::Coleccion), QStringLiteral("50"));
    ASSERT_EQ(v->rsColecciones.size(), 1u);
    EXPECT_EQ(v->rsColecciones[0].second, 12);
    ASSERT_TRUE(agregar(1, 1));
    EXPECT_EQ(celda(3, Col::Coleccion), QString());
    // The grid removes the line of 8, then the collection total follows.
    v->lineas.erase(v->lineas.begin() + 1);
    l->TotalColeccion(50, 8, 0);
    EXPECT_EQ(celda(1, Col::Precio), QStringLiteral("15.00"));
    EXPECT_EQ(celda(1, Col::Monto), QStringLiteral("60.00"));
    EXPECT_EQ(celda(2, Col::Precio), QStringLiteral("12.00")); // a free line keeps its price
    // A line loaded at its stored price joins the collection without changing its total.
    v->cyPrecioDirecto = Dinero(15);
    ASSERT_TRUE(agregar(3, 2, -1));
    EXPECT_EQ(celda(3, Col::Coleccion), QStringLiteral("50"));
    EXPECT_EQ(v->rsColecciones[0].second, 4);
}

// Line amounts are kept in the cents they are shown in: fractional quantities, also of a
// collection member repriced by the collection's combined quantity; the totals add them.
TEST_P(LineasVentaBD, MontosEnCentavos)
{
    blColCombo = true;
    producto(9, QStringLiteral("Queso"), 5);
    precio(90, 9, 0, 9.99, 1, -1, 1);
    existencia(9, 10);
    producto(50, QStringLiteral("Colección"), 0, 1, 4);
    producto(2, QStringLiteral("Pieza"), 1);
    existencia(2, 100);
    precio(20, 2, 0, 1.5, 1, -1, 1);
    precio(21, 2, 0, 1.33, 1, 0, 1, 3);
    sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad) VALUES (50, 0, 2, 1, 0, 1)"));
    ASSERT_TRUE(agregar(9, 0.75));
    EXPECT_EQ(v->linea(1).monto.monto().aTextoSql(), QStringLiteral("7.4900"));
    ASSERT_TRUE(agregar(2, 3.25));
    ASSERT_EQ(celda(2, Col::Coleccion), QStringLiteral("50"));
    ASSERT_EQ(celda(2, Col::Precio), QStringLiteral("1.33"));
    EXPECT_EQ(v->linea(2).monto.monto().aTextoSql(), QStringLiteral("4.3200"));
    EXPECT_EQ(v->totales.subtotal.aTextoSql(), QStringLiteral("11.8100"));
    EXPECT_EQ(v->totales.total.aTextoSql(), QStringLiteral("11.8100"));
}

// A combo's component is indented, costs nothing and carries the combo's group.
TEST_P(LineasVentaBD, ComponenteDeCombo)
{
    blDetalleCombo = true;
    v->blComboEnCarga = true;
    v->inNumeroCombo = 3;
    ASSERT_TRUE(agregar(1, 1));
    EXPECT_EQ(celda(1, Col::Descripcion), QStringLiteral("Arroz     "));
    EXPECT_EQ(celda(1, Col::Costo), QStringLiteral("0"));
    EXPECT_EQ(celda(1, Col::Coleccion), QStringLiteral("0"));
    EXPECT_EQ(celda(1, Col::GrupoCombo), QStringLiteral("3"));
    // Outside combo loading the component's line is not joined.
    v->blComboEnCarga = false;
    EXPECT_EQ(v->BuscarLinea(1, 0, 1), -1);
    v->blComboEnCarga = true;
    EXPECT_EQ(v->BuscarLinea(1, -1, 1), 1);
    v->inNumeroCombo = 4;
    EXPECT_EQ(v->BuscarLinea(1, 0, 1), -1);
}

// Kitchen items open the sale's order with the notes typed so far, later ones join it; the
// terminal prints each line as it is added.
TEST_P(LineasVentaBD, CocinaYRecibo)
{
    TerminalGrabadora t;
    v->instalarTerminal(&t);
    producto(2, QStringLiteral("Café"), 1, 1, 1, QStringLiteral("1"));
    precio(2, 2, 0, 1.5, 1, -1, 1);
    existencia(2, 10);
    producto(3, QStringLiteral("Serie"), 1, 1, 1, QStringLiteral("2"));
    precio(3, 3, 0, 1, 1, -1, 1);
    existencia(3, 10);
    v->notasCocina = QStringLiteral("sin azúcar");
    ASSERT_TRUE(agregar(2, 1));
    ASSERT_TRUE(agregar(3, 1));
    ASSERT_TRUE(agregar(2, 2));
    EXPECT_EQ(t.llamadas, (QStringList{QStringLiteral("NuevaOrdenCocina(1,sin azúcar)"),
                                       QStringLiteral("AgregarAOrden(7,2,0,1,sin azúcar,0,1)"),
                                       QStringLiteral("AgregarAOrden(7,2,0,2,,0,3)")}));
    t.llamadas.clear();
    v->NuevaVenta();
    v->blCargandoDoc = true;
    blConsolidar = true;
    blEquipoAutorizado = true;
    inCaja = 1;
    blImpresoraGen = true;
    v->inAnchoCant = 3;
    v->inAnchoDesc = 16;
    v->inAnchoMonto = 6;
    ASSERT_TRUE(agregar(2, 1));
    ASSERT_TRUE(agregar(2, 2));
    EXPECT_EQ(t.llamadas, (QStringList{QStringLiteral("Imprimir[1  Café              1.50\r\n]"),
                                       QStringLiteral("Imprimir[2  Café @ 1.50       3.00\r\n]")}));
    t.llamadas.clear();
    blCajaVentas = true;
    ASSERT_TRUE(agregar(2, 1));
    EXPECT_TRUE(t.llamadas.isEmpty());
}
