// The production without its screen: raw materials out of the origin by lot, the finished
// product into its lot at the destination, the counter, the checks and the kind-2 counters of
// a deleted line.

#include "TraspasosPrueba.h"

#include "core/Conexion.h"
#include "stock/Produccion.h"

using namespace prueba;
using namespace zelbo;
using namespace zelbo::produccion;

namespace {

// Each test stores a production through GuardarProduccion, or calls one of its helpers, and then
// reads the tables back with SQL. The rows come back as text with the columns joined by '|', which
// is why the expected values look like "1|3|7|1|3". linea() builds a grid line of raw material and
// datos() wraps the lines in a fixed header, so a test spells out just what it varies. The stock
// rows a test doesn't insert itself come from the base fixture.
class PosteoProduccion : public PruebaTraspasos {
protected:
    static LineaGrid linea(double cantidad, int idProducto, double unidades, int idLote, int idDerivado = 0)
    {
        // The vector is sized to col::Total first, so each column index written below exists;
        // cells not set stay empty strings.
        LineaGrid l{QVector<QString>(col::Total)};
        l.celdas[col::Cantidad] = QString::number(cantidad);
        l.celdas[col::Descripcion] = QStringLiteral("x");
        l.celdas[col::IdProducto] = QString::number(idProducto);
        l.celdas[col::Unidades] = QString::number(unidades);
        l.celdas[col::IdLote] = QString::number(idLote);
        // A line without a presentation carries an empty cell here, not "0".
        l.celdas[col::IdDerivado] = idDerivado ? QString::number(idDerivado) : QString();
        return l;
    }
    // The header is the same on each call: point 2 to point 1, document 32, number 8, finished
    // product 6. A test that stores a second production must change nDoc, because the first one
    // now holds 8.
    DatosProduccion datos(QVector<LineaGrid> lineas, double generada)
    {
        DatosProduccion d;
        d.idOrigen = 2;
        d.origen = QStringLiteral("Bodega");
        d.idDestino = 1;
        d.destino = QStringLiteral("Sala");
        d.idDocRg = 32;
        d.nDoc = 8;
        d.fecha = QDate(2026, 11, 30);
        d.motivo = QStringLiteral("Mezcla");
        d.idProductoFinal = 6;
        d.generada = generada;
        d.lineas = std::move(lineas);
        return d;
    }
};

// Two lines of one product and lot make one lot row; a presentation posts its base units on
// lot 1; the finished product enters the general lot when it has no stock yet, then the lot
// it already has, with its exact quantity and the balance after it.
TEST_P(PosteoProduccion, MateriasSalenYProductoEntra)
{
    // Gives the drink a third lot at the origin, so the presentation line below has 12 units to
    // take from lot 1. The product then stands at 24 + 12 + 12 = 48 over its lots.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (2, 2, 1, 12, '', 0)"));
    // Product 1 leaves as 1 + 2 = 3 units of lot 1. Product 2 leaves as 1 x 12 from lot 2 and as 2
    // x 6 of presentation 7 from lot 1.
    const ResultadoProduccion r = GuardarProduccion(
        datos({linea(1, 1, 1, 1), linea(2, 1, 1, 1), linea(1, 2, 12, 2), linea(2, 2, 6, 1, 7)}, 26.5));
    EXPECT_EQ(uno(QStringLiteral("SELECT Tablas, Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}),
              QStringLiteral("4,4|Traspaso a Sala por Mezcla"));
    // Ordering by IdMovPV puts the origin's header (TipoM 2) before the destination's (TipoM 1).
    // Both share the number; the destination's motive names the origin instead of repeating
    // "Mezcla".
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, NDoc, Fecha, Motivo, TipoM FROM MovPVenta WHERE IdMov = ? ORDER BY IdMovPV"), {r.idMov}),
              (QStringList{QStringLiteral("2|8|2026-11-30|Mezcla|2"), QStringLiteral("1|8|2026-11-30|Traspaso (Producción) de Bodega|1")}));
    // Saldo runs over all lots of the product at the point: 10 - 3 = 7 for product 1, then 48 - 12
    // = 36 and 36 - 12 = 24 for product 2.
    EXPECT_EQ(filas(QStringLiteral("SELECT d.IdProducto, d.Cantidad, d.Saldo, l.IdLote, l.Cantidad FROM DetalleMovPVenta d JOIN MovPVLote l "
                                   "ON l.IdDetMovPV = d.IdDetMovPV WHERE d.IdMovPV = ? ORDER BY d.IdDetMovPV"),
                    {r.idMovPVOrigen}),
              (QStringList{QStringLiteral("1|3|7|1|3"), QStringLiteral("2|12|36|2|12"), QStringLiteral("2|12|24|1|12")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT d.IdProducto, d.Cantidad, d.Saldo, l.IdLote FROM DetalleMovPVenta d JOIN MovPVLote l "
                                 "ON l.IdDetMovPV = d.IdDetMovPV WHERE d.IdMovPV = ?"),
                  {r.idMovPVDestino}),
              QStringLiteral("6|26.5|26.5|1"));
    // The new stock row is created with a single space as its location, hence the trailing blank
    // in the expected text.
    EXPECT_EQ(uno(QStringLiteral("SELECT IdLote, Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 6")),
              QStringLiteral("1|26.5| "));
    // A lot that is used up keeps its row at 0, as lot 1 of product 2 shows.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdLote, Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto < 3 "
                                   "ORDER BY IdProducto, IdLote")),
              (QStringList{QStringLiteral("1|1|7"), QStringLiteral("2|1|0"), QStringLiteral("2|2|12"), QStringLiteral("2|3|12")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 32")), QStringLiteral("9"));

    // The finished product's own lot at the destination receives the next production.
    EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 6"));
    // The only row of product 6 at the destination is now in lot 3, with 4 units and a location of
    // its own, which the production must leave as it is.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 6, 3, 4, 'R', 0)"));
    // In doubles 0.1 + 0.2 is slightly more than 0.3. Stock and balance must still read 4 + 0.3 =
    // 4.3, with no binary remainder.
    DatosProduccion d = datos({linea(1, 1, 1, 1)}, 0.1 + 0.2);
    d.nDoc = 9;
    const ResultadoProduccion s = GuardarProduccion(d);
    EXPECT_EQ(s.idLote, 3);
    EXPECT_EQ(uno(QStringLiteral("SELECT Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 6")), QStringLiteral("4.3|R"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Saldo FROM DetalleMovPVenta WHERE IdMovPV = ?"), {s.idMovPVDestino}), QStringLiteral("4.3"));
}

// A number that another stock header of the type holds is refused, and nothing is kept.
TEST_P(PosteoProduccion, NumeroUsadoNoDejaNada)
{
    // Holds document 32 with number 8, the same pair that datos() asks for.
    EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (90, 0, 1, 32, 8, '2026-01-01', 'Otro', 1, 1)"));
    try {
        GuardarProduccion(datos({linea(1, 1, 1, 1)}, 1));
        ADD_FAILURE() << "a used number was taken";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El número de documento ya existe.\rLo tiene un movimiento de existencias."));
    }
    // The details are counted instead of the headers, because the header planted above is still
    // there.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DetalleMovPVenta")), QStringLiteral("0"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1")), QStringLiteral("10"));
}

// Only the origin's kind-2 rows are counted down and dropped; other holders' rows stay.
TEST_P(PosteoProduccion, ExistenciaTempSoloDelOrigen)
{
    // The first row is the one to go: its counter falls from 1 to 0. The second has the same point
    // but another product. The last two stand at 0 already, so a delete that looked at the counter
    // alone would take them too.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaTemp (Tipo, IdLlave, IdProducto, IdLote, Contador) VALUES "
                               "(2, 2, 1, 1, 1), (2, 2, 2, 2, 3), (1, 2, 1, 1, 0), (2, 1, 1, 1, 0)"));
    DescontarExistenciaTemp(2, 1, 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT Tipo, IdLlave, IdProducto, Contador FROM ExistenciaTemp ORDER BY Tipo, IdLlave, IdProducto")),
              (QStringList{QStringLiteral("1|2|1|0"), QStringLiteral("2|1|1|0"), QStringLiteral("2|2|2|3")}));
}

// Tests written with TEST_P run only for the parameters their suite is instantiated with.
ZELBO_INSTANCIAR_BD(PosteoProduccion);

// The first four calls have one thing wrong each. A motive of blanks counts as empty. A number of
// 0 asks the user instead of refusing, except with document 1, where it passes without a question.
TEST(RevisarProduccion, ChequeosEnOrden)
{
    using traspasos::Revision;
    EXPECT_EQ(RevisarProduccion(QStringLiteral(" "), 6, QStringLiteral("Sala"), 32, 8).texto, QStringLiteral("Motivo de Egreso."));
    EXPECT_EQ(RevisarProduccion(QStringLiteral("m"), 0, QStringLiteral("Sala"), 32, 8).texto, QStringLiteral("REX MADRE?"));
    EXPECT_EQ(RevisarProduccion(QStringLiteral("m"), 6, {}, 32, 8).texto, QStringLiteral("Destino"));
    EXPECT_EQ(RevisarProduccion(QStringLiteral("m"), 6, QStringLiteral("Sala"), 32, 0).resultado, Revision::Pregunta);
    EXPECT_EQ(RevisarProduccion(QStringLiteral("m"), 6, QStringLiteral("Sala"), 1, 0).resultado, Revision::Bien);
}

} // namespace
