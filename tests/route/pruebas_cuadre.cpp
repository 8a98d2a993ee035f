// The goods settlement without its screen: the lines of a range, their prices, the edit rule,
// and the posting with its returns, changes, route sale, guard and race.

#include "CuadrePrueba.h"
#include "route/PuntosVenta.h"
#include "core/Preferencias.h"
#include "posting/PosteoSql.h"
#include "support/OtraEstacion.h"

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class Cuadre : public prueba::PruebaCuadre {};

QStringList textos(const std::vector<LineaCuadre>& lineas)
{
    QStringList r;
    for (const LineaCuadre& l : lineas)
        r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                 .arg(l.producto)
                 .arg(l.consignado)
                 .arg(l.vendidoO)
                 .arg(l.devolucion)
                 .arg(l.vendido)
                 .arg(l.precio.aTexto(2), l.monto.aTexto(2));
    return r;
}

// Consigned goods of the range with what was invoiced of them; everything not invoiced is
// proposed as returned. A presentation counts presentations; goods sold but not consigned in
// the range, and consignments outside it, give no line.
TEST_P(Cuadre, LineasDeUnCuadreNuevo)
{
    precio(70, 500, 0, 12);
    precio(71, 500, 600, 65);
    consignar(D, 500, 0, 10);
    consignar(D, 500, 600, 12);
    consignar(D.addDays(-3), 501, 0, 24);
    vender(D, 500, 0, 4);
    vender(D, 501, 0, 1, 12);
    EXPECT_EQ(textos(CargarCuadreNuevo(5, D, D)), (QStringList{"Jugo|10|4|6|4|12.00|0.00", "Jugo Six|2|0|2|0|65.00|0.00"}));
    EXPECT_EQ(textos(CargarCuadreNuevo(5, D.addDays(-3), D)),
              (QStringList{"Galleta|2|1|1|1|0.00|0.00", "Jugo|10|4|6|4|12.00|0.00",
                           "Jugo Six|2|0|2|0|65.00|0.00"}));
}

// The edit rule: Vendido follows the two cells; a value that leaves it below 0 is put back to 0.
TEST(CuadreLinea, RecalcularLinea)
{
    struct Caso {
        const char* nombre;
        double devolucion, diferencia;
        int columna;
        bool bien;
        double devolucionFinal, diferenciaFinal, vendido;
        const char* monto;
    } casos[] = {
        {"devolución rebajada", 3, 0, ColCuadre::Devolucion, true, 3, 0, 7, "36.00"},
        {"cambio dentro", 6, 1, ColCuadre::Diferencia, true, 6, 1, 3, "-12.00"},
        {"cambio de más", 6, 5, ColCuadre::Diferencia, false, 6, 0, 4, "0.00"},
        {"devolución de más", 11, 0, ColCuadre::Devolucion, false, 0, 0, 10, "72.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        LineaCuadre l;
        l.consignado = 10;
        l.vendidoO = 4;
        l.devolucion = c.devolucion;
        l.diferencia = c.diferencia;
        l.precio = Dinero(12);
        EXPECT_EQ(RecalcularLinea(l, c.columna), c.bien);
        EXPECT_DOUBLE_EQ(l.devolucion, c.devolucionFinal);
        EXPECT_DOUBLE_EQ(l.diferencia, c.diferenciaFinal);
        EXPECT_DOUBLE_EQ(l.vendido, c.vendido);
        EXPECT_EQ(l.monto.aTexto(2), QString::fromLatin1(c.monto));
    }
}

// The row is the seller's client type's by quantity tier, predetermined or based as the
// preference says, else any type's predetermined price; the kinds work out as the lists do.
TEST_P(Cuadre, PrecioDeLaLinea)
{
    struct Caso {
        const char* nombre;
        const char* filas; // IdPrecio, IdTipoC, Precio, TipoP, CMinima, Pred
        bool preciosBase, noCentavos;
        double consignado, costo;
        const char* precio;
    } casos[] = {
        {"predeterminado antes que Pred 0", "(1,1,11,1,0,0),(2,1,12,1,0,-1)", false, false, 1, 8, "12.00"},
        {"con precios base, el derivado de una base", "(1,1,12,1,0,-1),(2,1,20,1,0,0),(3,1,10,3,0,2)", true, false, 1, 8, "18.00"},
        {"tramo que alcanza la cantidad", "(1,1,10,1,0,-1),(2,1,9,1,5,-1),(3,1,8,1,12,-1)", false, false, 10, 8, "9.00"},
        {"debajo de todo tramo: predeterminado de cualquier tipo", "(1,1,9,1,5,0),(2,1,8,1,12,0),(3,2,7,1,20,-1)", false, false, 3, 8,
         "7.00"},
        {"margen sobre el costo", "(1,1,25,2,0,-1)", false, false, 1, 8, "10.00"},
        {"margen a cinco centavos", "(1,1,25,2,0,-1)", false, true, 1, 8.016, "10.05"},
        {"sin fila", "(1,1,25,2,0,-1)", false, false, 1, 8, nullptr},
        {"descuento sin base", "(1,1,10,3,0,-1)", false, false, 1, 8, "0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Precios"));
        if (c.precio)
            sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipoC, Precio, TipoP, CMinima, Pred) VALUES ") + QString::fromLatin1(c.filas));
        sql(QStringLiteral("UPDATE Precios SET IdTipo = 1, IdProSer = 500, IdDerivado = 0, Estado = 1"));
        blPreciosBase = c.preciosBase;
        blNoCentavos = c.noCentavos;
        PrecioCuadre p(5);
        EXPECT_EQ(p.ObtenerPrecio(500, 0, 1, c.consignado, Dinero::desdeDouble(c.costo)).aTexto(2),
                  QString::fromLatin1(c.precio ? c.precio : "0.00"));
    }
}

// Nothing goes out until every check passes: lines, both destinations, the seller's own rows.
TEST_P(Cuadre, ValidarCuadre)
{
    struct Caso {
        const char* nombre;
        std::function<void(CuadrePorGuardar&)> cambio;
        const char* mensaje;
        const char* titulo;
    } casos[] = {
        {"sin líneas", [](CuadrePorGuardar& c) { c.lineas.clear(); }, "No se consignó producto. ", ""},
        {"sin destino de devoluciones", [](CuadrePorGuardar& c) { c.idDestino = 0; }, "Debe haber un destino para \r\nla devolución.",
         "Cuadre"},
        {"sin destino de cambios", [](CuadrePorGuardar& c) { c.idDestino2 = 0; }, "Debe haber un destino para \r\nlos cambios.", "Cuadre"},
        {"rutero sin camión", [](CuadrePorGuardar& c) { c.idVendedor = 6; }, "El rutero no tiene su punto de venta o su cuenta de cliente.",
         "Error"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        CuadrePorGuardar c = cuadre({linea(500, 0, 1, 10, 4, 6, 0)});
        k.cambio(c);
        const Falla f = ValidarCuadre(c);
        EXPECT_EQ(f.mensaje, QString::fromUtf8(k.mensaje));
        EXPECT_EQ(f.titulo, QString::fromUtf8(k.titulo));
    }
    EXPECT_FALSE(ValidarCuadre(cuadre({linea(500, 0, 1, 10, 4, 6, 0)})));
}

// A return lowered and a change entered: the returns and changes leave the truck's lots and
// enter lot 1 of their destinations as base units of the product (a product and its
// presentation share a line; 0.25 of twelve moves 3), what was sold beyond the invoices becomes
// the seller's sale, and the settlement row and the counter follow, all under one IdMov.
TEST_P(Cuadre, PosteoCompleto)
{
    consignar(D, 500, 0, 10);
    consignar(D, 500, 600, 12);
    consignar(D, 501, 0, 24);
    vender(D, 500, 0, 4);
    existencia(1, 500, 0, 1, 5); // the returns' destination holds some already; the changes' none
    const CuadrePorGuardar c = cuadre({linea(500, 0, 1, 10, 4, 3, 1, 12), linea(500, 600, 6, 2, 0, 1, 0, 65),
                                       linea(501, 0, 12, 2, 0, 0.25, 0, 30)});
    const ResultadoCuadre r = GuardarCuadre(c);
    const QVariantList mov{r.idMov};
    EXPECT_EQ(r.nDoc, 40);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos WHERE IdMov = ?"), mov),
              (QStringList{"0||Venta y Cuadre de Vendedor Rudy Ruta al 10/mar/26"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, TipoM, IdDocRg, NDoc, Fecha, Motivo, Estado FROM MovPVenta WHERE IdMov = ? "
                                   "ORDER BY IdMovPV"),
                    mov),
              (QStringList{"9|2|2|40|2026-03-10|Cuadre de Vendedor Rudy Ruta|1", "1|1|2|40|2026-03-10|Devolución de Rudy Ruta|1",
                           "2|1|2|40|2026-03-10|Devolución por cambios de Rudy Ruta|1", "9|2|2|40|2026-03-10|Venta Factura No. 40|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT MovPVenta.IdPVenta, DetalleMovPVenta.IdProducto, DetalleMovPVenta.IdDerivadoDet, "
                                   "DetalleMovPVenta.Cantidad, DetalleMovPVenta.Saldo, DetalleMovPVenta.Valor1, MovPVLote.IdLote "
                                   "FROM DetalleMovPVenta JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV "
                                   "JOIN MovPVLote ON MovPVLote.IdDetMovPV = DetalleMovPVenta.IdDetMovPV "
                                   "WHERE MovPVenta.IdMov = ? ORDER BY DetalleMovPVenta.IdDetMovPV"),
                    mov),
              (QStringList{"9|500|0|4|2|NULL|1", "1|500|0|9|14|NULL|1", "2|500|0|1|1|1|1", "9|500|600|6|6|NULL|1",
                           "9|501|0|3|21|NULL|1", "1|501|0|3|3|NULL|1", "9|500|0|2|0|NULL|1", "9|500|600|6|0|NULL|1",
                           "9|501|0|21|0|NULL|1"}));
    EXPECT_EQ(existencias(9), (QStringList{"500|0|0", "500|600|0", "501|0|0"}));
    EXPECT_EQ(existencias(1), (QStringList{"500|0|14", "501|0|3"}));
    EXPECT_EQ(existencias(2), (QStringList{"500|0|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Ventas.IdPVenta, Ventas.IdCliente, Ventas.IdDocRg, Ventas.NDoc, Ventas.Fecha, Ventas.Monto, "
                                   "Ventas.Estado, VentasVendedor.IdVendedor FROM Ventas JOIN VentasVendedor ON VentasVendedor.IdVenta = "
                                   "Ventas.IdVenta WHERE Ventas.IdMov = ?"),
                    mov),
              (QStringList{"9|-5|2|40|2026-03-10|141.5|1|5"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Costo FROM DetalleVenta WHERE IdVenta = ? "
                                   "ORDER BY IdDetalleV"),
                    {r.idVenta}),
              (QStringList{"1|500|0|2|24|0", "1|500|600|1|65|0", "1|501|0|1.75|52.5|0"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVendedor, Fecha, IdDoc, NDoc, IdMov, Diferencia, Estado, IdMov2 FROM CuadreVendedores")),
              (QStringList{QStringLiteral("5|2026-03-10|1|0|%1|12|1|NULL").arg(r.idMov)}));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 41);
}

// Nothing returned and nothing sold beyond the invoices still writes the log row, the truck's
// header without lines, the sale with its seller and no lines, the settlement and the counter.
TEST_P(Cuadre, SinDevolucionNiVentaEscribeLosEncabezados)
{
    consignar(D, 500, 0, 5);
    vender(D, 500, 0, 5);
    const ResultadoCuadre r = GuardarCuadre(cuadre({linea(500, 0, 1, 5, 5, 0, 0, 12)}));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE IdMov = ? AND Tablas = ''"), {r.idMov}), 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, TipoM FROM MovPVenta WHERE IdMov = ?"), {r.idMov}), (QStringList{"9|2"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleMovPVenta JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV "
                                    "WHERE MovPVenta.IdMov = ?"),
                     {r.idMov}),
              0);
    EXPECT_EQ(filas(QStringLiteral("SELECT Ventas.Monto, VentasVendedor.IdVendedor FROM Ventas JOIN VentasVendedor ON "
                                   "VentasVendedor.IdVenta = Ventas.IdVenta WHERE Ventas.IdVenta = ?"),
                    {r.idVenta}),
              (QStringList{"0|5"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta WHERE IdVenta = ?"), {r.idVenta}), 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, Diferencia FROM CuadreVendedores WHERE IdMov = ?"), {r.idMov}), (QStringList{"1|0"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 41);
}

// The route sale: a combo leaves as its product components under presentation 0 (its service
// stays), stock leaves the lots by expiry without going below zero, and fractions leave exact.
TEST_P(Cuadre, VentaDelRuteroPorLotes)
{
    consignar(D, 500, 0, 3, 3);  // January
    consignar(D, 500, 0, 10, 2); // March
    consignar(D, 501, 0, 60, 2);
    const ResultadoCuadre r = GuardarCuadre(cuadre({linea(502, 0, 1, 2, 0, 0, 0, 50), linea(500, 0, 1, 1.4, 0, 0, 0, 12),
                                                    linea(501, 0, 12, 2.5, 0, 0, 0, 30)}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProSer, Cantidad, Monto FROM DetalleVenta WHERE IdVenta = ? ORDER BY IdDetalleV"),
                    {r.idVenta}),
              (QStringList{"502|2|100", "500|1.4|16.8", "501|2.5|75"}));
    // Combo: 4 Jugo (3 from January, 1 from March) and 24 Galleta; then 1.4 Jugo and 30 Galleta.
    EXPECT_EQ(filas(QStringLiteral("SELECT DetalleMovPVenta.IdProducto, DetalleMovPVenta.IdDerivadoDet, MovPVLote.IdLote, "
                                   "MovPVLote.Cantidad FROM DetalleMovPVenta JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV "
                                   "JOIN MovPVLote ON MovPVLote.IdDetMovPV = DetalleMovPVenta.IdDetMovPV "
                                   "WHERE MovPVenta.IdMov = ? AND MovPVenta.Motivo LIKE 'Venta%' ORDER BY DetalleMovPVenta.IdDetMovPV"),
                    {r.idMov}),
              (QStringList{"500|0|3|3", "500|0|2|2.4", "501|0|2|54"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdPVenta = 9 ORDER BY IdProducto, IdLote")),
              (QStringList{"2|7.6", "3|0", "2|6"}));
}

// Any failure keeps nothing: a range that meets a later settlement is refused inside the
// transaction, with no log row, stock or counter touched.
TEST_P(Cuadre, UnCuadrePosteriorRechazaElRango)
{
    consignar(D, 500, 0, 10);
    sql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, IdDoc, NDoc, IdMov, Diferencia, Estado) "
                       "VALUES (7, 5, '2026-03-15', 1, '0', 0, 0, 1)"));
    EXPECT_TRUE(HayCuadres(5, D));
    EXPECT_FALSE(HayCuadres(5, D.addDays(6)));
    try {
        GuardarCuadre(cuadre({linea(500, 0, 1, 10, 0, 10, 0)}));
        ADD_FAILURE() << "se posteó";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("Ya se realizaron cuadres en \r\neste rango de fechas."));
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), 0);
    EXPECT_EQ(existencias(9), (QStringList{"500|0|10"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 40);
}

// A number a live sale of the document holds makes the settlement take the next free one.
TEST_P(Cuadre, NumeroTomadoPasaAlSiguiente)
{
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                       "VALUES (90, 0, 1, 10, 2, '40', '2026-03-01', 0, 0, 1)"));
    const ResultadoCuadre r = GuardarCuadre(cuadre({linea(500, 0, 1, 1, 1, 0, 0)}));
    EXPECT_EQ(r.nDoc, 41);
    EXPECT_EQ(filas(QStringLiteral("SELECT DISTINCT NDoc FROM MovPVenta WHERE IdMov = ?"), {r.idMov}), (QStringList{"41"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 42);
}

// Two stations settling one seller's range at once: the one that claimed him first wins, the
// other waits and then finds the range settled.
TEST_P(Cuadre, DosEstacionesUnRango)
{
    consignar(D, 500, 0, 10);
    std::string falla;
    const std::string otra = prueba::GanaOtraEstacion(
        datos_,
        {QStringLiteral("UPDATE Vendedores SET Estado = Estado WHERE IdVendedor = 5"),
         QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, IdDoc, NDoc, IdMov, Diferencia, Estado) "
                        "VALUES (7, 5, '2026-03-10', 1, '0', 0, 0, 1)")},
        [&] {
            try {
                GuardarCuadre(cuadre({linea(500, 0, 1, 10, 0, 10, 0)}));
                falla = "se posteó dos veces";
            } catch (const ErrorBaseDatos& e) {
                if (e.descripcion != QStringLiteral("Ya se realizaron cuadres en \r\neste rango de fechas.")) falla = e.descripcion.toStdString();
            }
        });
    EXPECT_EQ(otra, "");
    EXPECT_EQ(falla, "");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CuadreVendedores")), 1);
    EXPECT_EQ(existencias(9), (QStringList{"500|0|10"}));
}

// The changes' destination deleted after the screen listed it: the settlement is refused and
// nothing goes into a point no screen shows.
TEST_P(Cuadre, DestinoEliminadoEntretanto)
{
    consignar(D, 500, 0, 10);
    ruta::DatosPVenta bodega;
    bodega.idPVenta = 2;
    bodega.nombre = QStringLiteral("Bodega Norte");
    bodega.tipoTexto = QStringLiteral("Bodega");
    ASSERT_EQ(ruta::EliminarPVenta(bodega), QString());
    try {
        GuardarCuadre(cuadre({linea(500, 0, 1, 10, 0, 7, 3)}));
        ADD_FAILURE() << "se posteó";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El destino para los cambios ya no existe."));
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ExistenciaPVenta WHERE IdPVenta = 2")), 0);
    EXPECT_EQ(existencias(9), (QStringList{"500|0|10"}));
}

ZELBO_INSTANCIAR_BD(Cuadre);

} // namespace
