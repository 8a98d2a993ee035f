// The transfer without its screen: the header checks, the posting at both points (lots, Saldo,
// serial states, combos, branches, service orders, numbering), the serial text rows and the
// split of a reloaded quantity.

#include "TraspasosPrueba.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "stock/Conciliacion.h"
#include "stock/DocumentoTraspaso.h"
#include "stock/LineasConciliacion.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"
#include "ui/ArchivoPlantilla.h"

#include <QTemporaryDir>
#include <functional>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::traspasos;

namespace {

// Most tests here post a transfer with GuardarTraspaso and compare both points' rows with values
// worked out from the fixture's stock at point 2: 10 of product 1 in lot 1, and 24 and 12 of
// product 2 in lots 2 and 3. datos() supplies the header, detalle() reads the lines stored under
// one header, and existencias() reads what a point holds afterwards. Tests that run several cases
// either undo each one with a transaction, rebuild their rows, or let the stock run down and count
// along.
class PosteoTraspaso : public PruebaTraspasos {
protected:
    // The origin is fixed at point 2 and the document at 30 with number 5, the value its counter
    // starts from. The service order and the serial capture are left at their defaults; tests that
    // need them set them on the result.
    DatosTraspaso datos(int destino, QVector<LineaGrid> lineas)
    {
        DatosTraspaso d;
        d.idOrigen = 2;
        d.origen = QStringLiteral("Bodega");
        d.idDestino = destino;
        d.idDocRg = 30;
        d.nDoc = 5;
        d.fecha = QDate(2026, 12, 1);
        d.motivo = QStringLiteral("Reposición");
        d.lineas = std::move(lineas);
        return d;
    }
    // Gives one text per line and lot: product, quantity, balance, lot, lot quantity and Valor1.
    // The inner join leaves out a line that has no lot row, so a missing lot shows up as a missing
    // entry. COALESCE makes a null Valor1 read as empty text.
    static QStringList detalle(int idMovPV)
    {
        return filas(QStringLiteral("SELECT d.IdProducto, d.Cantidad, d.Saldo, l.IdLote, l.Cantidad, COALESCE(d.Valor1, '') FROM DetalleMovPVenta d "
                                    "JOIN MovPVLote l ON l.IdDetMovPV = d.IdDetMovPV WHERE d.IdMovPV = ? ORDER BY d.IdDetMovPV, l.IdLote"),
                     {idMovPV});
    }
    // Rows at 0 are listed too, so a test can tell an emptied lot from one that never had a row.
    static QStringList existencias(int idPVenta)
    {
        return filas(QStringLiteral("SELECT IdProducto, IdLote, Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = ? "
                                    "ORDER BY IdProducto, IdLote"),
                     {idPVenta});
    }
};

// Both points get one line per product and lot (a repeated product and lot grows its line),
// the same lots, the balance after each line, and the destination takes the origin's location.
TEST_P(PosteoTraspaso, MueveLotesEntreLosDosPuntos)
{
    // The last line repeats product 1 and lot 1, so it grows the first to 3 + 0.5 = 3.5. The two
    // drink lines share the product but not the lot and stay apart.
    const ResultadoTraspaso r = GuardarTraspaso(datos(1, {
                                                             lineaTraspaso(3, QStringLiteral("Aceite"), 1, 1, 1, 0, {}, QStringLiteral("E1")),
                                                             lineaTraspaso(1, QStringLiteral("Bebida"), 2, 12, 2, 0, {}, QStringLiteral("E2")),
                                                             lineaTraspaso(1, QStringLiteral("Bebida"), 2, 12, 3, 0, {}, QStringLiteral("E3")),
                                                             lineaTraspaso(0.5, QStringLiteral("Aceite"), 1, 1, 1, 0, {}, QStringLiteral("E1")),
                                                         }));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}),
              QStringLiteral("0|4,4|Traspaso de Bodega por Reposición"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado FROM MovPVenta WHERE IdMov = ? ORDER BY IdMovPV"),
                    {r.idMov}),
              (QStringList{QStringLiteral("2|30|5|2026-12-01|Reposición|2|1"), QStringLiteral("1|30|5|2026-12-01|Traspaso de Bodega|1|1")}));
    // The balance covers the product's lots together: 10 - 3.5 = 6.5 for the oil, and 36 - 12 =
    // 24, then 24 - 12 = 12 for the drink.
    EXPECT_EQ(detalle(r.idMovPVOrigen), (QStringList{QStringLiteral("1|3.5|6.5|1|3.5|"), QStringLiteral("2|12|24|2|12|"),
                                                     QStringLiteral("2|12|12|3|12|")}));
    // The destination starts empty, so its balances build up from zero: 3.5 for the oil, 12 and
    // then 24 for the drink.
    EXPECT_EQ(detalle(r.idMovPVDestino), (QStringList{QStringLiteral("1|3.5|3.5|1|3.5|"), QStringLiteral("2|12|12|2|12|"),
                                                      QStringLiteral("2|12|24|3|12|")}));
    // Lot 3 stays as a row at 0 with its location, and products 3 and 5, which were not on the
    // transfer, are unchanged.
    EXPECT_EQ(existencias(2), (QStringList{QStringLiteral("1|1|6.5|E1"), QStringLiteral("2|2|12|E2"), QStringLiteral("2|3|0|E3"),
                                           QStringLiteral("3|1|4|"), QStringLiteral("5|1|3|E5")}));
    EXPECT_EQ(existencias(1), (QStringList{QStringLiteral("1|1|3.5|E1"), QStringLiteral("2|2|12|E2"), QStringLiteral("2|3|12|E3")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")), QStringLiteral("6"));
}

// Goods moved from one point to another in one operation enter the lots they left, quantity by
// quantity, keeping the lots' expiries: 30 of the drink, 12 of L3 (the first to expire) and 18
// of L2, chosen by line in a transfer, spread by expiry in a consignment to the route seller.
TEST_P(PosteoTraspaso, CadaTrasladoEntraEnLosLotesDeLosQueSalio)
{
    // The consignment case needs this point as its destination; the transfer case goes to point 1.
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (9, 'Camión Rudy', -5, 1)"));
    struct Caso {
        const char* nombre;
        int destino;
        std::function<void()> guardar;
    };
    // Both cases move 30 units. The transfer names its lots, 1 x 12 from L3 and 1.5 x 12 = 18 from
    // L2, while the consignment passes just the product and the total and leaves the choice of
    // lots to the posting.
    const Caso casos[] = {
        {"traspaso", 1,
         [this] {
             GuardarTraspaso(datos(1, {lineaTraspaso(1, QStringLiteral("Bebida"), 2, 12, 3), lineaTraspaso(1.5, QStringLiteral("Bebida"), 2, 12, 2)}));
         }},
        {"consignación", 9,
         [] { consignarDeBodega(2, 30); }},
    };
    // Emptied lots are filtered out, so L3 disappears from the origin's list once its 12 units
    // have left.
    const QString lotes = QStringLiteral("SELECT e.IdLote, e.Existencia, l.FechaV FROM ExistenciaPVenta e "
                                         "JOIN Lotes l ON l.IdLote = e.IdLote WHERE e.IdPVenta = ? AND e.IdProducto = 2 "
                                         "AND e.Existencia <> 0 ORDER BY e.IdLote");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The transaction is never committed, so its end undoes the case; the checks must
        // therefore stay inside the loop body. Without it the second case would find 6 units where
        // it needs 30.
        Transaccion tx; // each case starts from the fixture's stock
        c.guardar();
        // L2 keeps 24 - 18 = 6 at the origin.
        EXPECT_EQ(filas(lotes, {2}), QStringList{QStringLiteral("2|6|2027-01-31")});
        EXPECT_EQ(filas(lotes, {c.destino}), (QStringList{QStringLiteral("2|18|2027-01-31"), QStringLiteral("3|12|2026-12-31")}));
    }
}

// Goods that come back enter the lots they left, each with its expiry: 2.5 boxes of the drink
// leave "Bodega" (12 of L3, the first to expire, and 18 of L2) by a sale, a return to the
// supplier or a transfer to the workshop; the client's return of the loaded sale or the
// operation's annulment leaves every point as before, no unit in the general lot.
TEST_P(PosteoTraspaso, CadaRegresoEntraEnLosLotesDeLosQueSalio)
{
    using namespace zelbo::conciliacion;
    // Sells 2.5 boxes of 12, that is 30 units, from point 2. The detail row is inserted by hand
    // and must state the same 2.5 boxes that left the stock. The pair serves both ways back: the
    // movement id for the annulment, the sale id for the client's return.
    const auto vender = [] {
        const int idMov = ops::ventaConExistencias(QStringLiteral("43"), 2.5, 2, 2, 12);
        const int venta = ops::venta(idMov, QStringLiteral("43"), Dinero(100));
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                                   "VALUES (1, ?, 1, 2, 0, 2.5, 100, 0, 24)"),
                    {venta});
        return std::pair{idMov, venta};
    };
    const auto anular = [](int idMov) { anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación"), false); };
    // Builds a line with the conciliation grid's columns, which are not those of the transfer
    // grid. The quantity is in boxes and cUBase holds the 12 units of a box.
    const auto linea = [](const char* cantidad, int idLote) {
        LineaGrid l{QVector<QString>(kColumnas)};
        l.celdas[cCantidad] = QString::fromLatin1(cantidad);
        l.celdas[cDescripcion] = QStringLiteral("Bebida");
        l.celdas[cIdProducto] = QStringLiteral("2");
        l.celdas[cUBase] = QStringLiteral("12");
        l.celdas[cIdLote] = QString::number(idLote);
        l.celdas[cIndicador] = QStringLiteral("1");
        return l;
    };
    const auto movimiento = [](Clase clase, const QVector<LineaGrid>& lineas) {
        Movimiento m;
        m.clase = clase;
        m.idPVenta = 2;
        m.pVenta = QStringLiteral("Bodega");
        m.idDocRg = 1;
        m.motivo = QStringLiteral("Devuelve");
        m.lineas = lineas;
        return m;
    };
    // One call does both halves, out and back, so the loop below only has to compare the stock
    // before and after.
    struct Caso {
        const char* nombre;
        std::function<void()> ida_y_vuelta;
    };
    const Caso casos[] = {
        {"devolución del cliente",
         [&] {
             // The returned lines are not written here: CargarVenta loads them from the stored
             // sale into the grid, and the grid's lines become the movement. The class and the
             // point are set before loading, and the grid is declared first because
             // LineasConciliacion holds a pointer to it.
             const int venta = vender().second;
             GridLineas grid(EsquemaConciliacion(true), cDescripcion);
             LineasConciliacion cargadas(&grid);
             cargadas.clase = Clase::DevolucionClientes;
             cargadas.idPVenta = 2;
             cargadas.CargarVenta(venta);
             Movimiento m = movimiento(Clase::DevolucionClientes, grid.modelo()->lineas());
             m.idVenta = venta;
             GuardarMovimiento(m);
         }},
        {"venta anulada", [&] { anular(vender().first); }},
        {"devolución al proveedor anulada",
         [&] {
             // The inner call sends 12 units of L3 and 18 of L2 to the supplier; the id it returns
             // is annulled at once.
             anular(GuardarMovimiento(movimiento(Clase::DevolucionProveedores, {linea("1", 3), linea("1.5", 2)})).idMov);
         }},
        {"traspaso al taller anulado",
         [&] {
             anular(GuardarTraspaso(datos(3, {lineaTraspaso(1, QStringLiteral("Bebida"), 2, 12, 3),
                                              lineaTraspaso(1.5, QStringLiteral("Bebida"), 2, 12, 2)}))
                        .idMov);
         }},
    };
    // The query has no filter by point, so goods left behind at the workshop would show. The left
    // join keeps stock whose lot has no row in Lotes, so units that came back into a wrong lot
    // can't hide.
    const QString lotes = QStringLiteral("SELECT e.IdPVenta, e.IdLote, e.Existencia, l.FechaV FROM ExistenciaPVenta e "
                                         "LEFT JOIN Lotes l ON l.IdLote = e.IdLote WHERE e.IdProducto = 2 "
                                         "AND e.Existencia <> 0 ORDER BY e.IdPVenta, e.IdLote");
    const QStringList antes = filas(lotes);
    // Fixes the starting stock. Without this, the comparison with antes would also hold if there
    // were no stock at all, and would prove nothing.
    ASSERT_EQ(antes, (QStringList{QStringLiteral("2|2|24|2027-01-31"), QStringLiteral("2|3|12|2026-12-31")}));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Transaccion tx; // each case starts from the fixture's stock
        c.ida_y_vuelta();
        EXPECT_EQ(filas(lotes), antes);
    }
}

// A combo moves on its own line; its components are recorded at both points and move nothing.
// A destination that already holds the lot keeps its location.
TEST_P(PosteoTraspaso, ComponentesDeComboNoMuevenExistencia)
{
    // Point 1 already holds the combo in the same lot, with a location other than the "X" that the
    // transfer line brings.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 3, 1, 1, 'Vitrina', 0)"));
    // The marker "-1" goes with the combo's own line and "1" with the component under it; only the
    // first moves stock.
    const ResultadoTraspaso r = GuardarTraspaso(datos(1, {
                                                             lineaTraspaso(1, QStringLiteral("Combo"), 3, 1, 1, 0, QStringLiteral("-1"), QStringLiteral("X")),
                                                             lineaTraspaso(2, QStringLiteral("     Aceite"), 1, 1, 1, 0, QStringLiteral("1")),
                                                         }));
    // The combo falls from 4 to 3. The component is recorded with its 2 units, but its balance is
    // the untouched 10 and Valor1 carries "SinExistencia".
    EXPECT_EQ(detalle(r.idMovPVOrigen), (QStringList{QStringLiteral("3|1|3|1|1|"), QStringLiteral("1|2|10|1|2|SinExistencia")}));
    // The combo rises from 1 to 2. The component's balance reads 0, because point 1 holds none of
    // product 1 and receives none.
    EXPECT_EQ(detalle(r.idMovPVDestino), (QStringList{QStringLiteral("3|1|2|1|1|"), QStringLiteral("1|2|0|1|2|SinExistencia")}));
    // A single row: the location is still "Vitrina", and no stock row was created for the
    // component.
    EXPECT_EQ(existencias(1), QStringList{QStringLiteral("3|1|2|Vitrina")});
    EXPECT_EQ(uno(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1")), QStringLiteral("10"));
}

// One destination and what must be found after a transfer to it. A branch expects one header and
// one link, while the other kinds expect two of each.
struct CasoDestino {
    const char* nombre;
    int destino;
    QString serie;        ///< "IdPVenta|Estado" of the serial afterwards
    QStringList enlaces;  ///< link states, origin first
    int encabezados;
};

// Serials leave the origin in state 104 and arrive in the state the destination's kind gives;
// a branch gets no header and keeps them issued at the origin.
TEST_P(PosteoTraspaso, SeriesSegunElDestino)
{
    // A global switch, turned on before any serial is captured.
    blNumerosDeSerie = true;
    const std::vector<CasoDestino> casos{
        {"Sala", 1, QStringLiteral("1|1"), {QStringLiteral("104"), QStringLiteral("1")}, 2},
        {"Taller", 3, QStringLiteral("3|2"), {QStringLiteral("104"), QStringLiteral("2")}, 2},
        {"RMA", 5, QStringLiteral("5|99"), {QStringLiteral("104"), QStringLiteral("99")}, 2},
        {"Sucursal", 4, QStringLiteral("2|104"), {QStringLiteral("104")}, 1},
    };
    // The loop sends one saw per case, so four units and four serials are needed. The stock is
    // raised to 4 and S-4 is added to go with them.
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 4 WHERE IdPVenta = 2 AND IdProducto = 5"));
    EjecutarSql(QStringLiteral("INSERT INTO NSerie (IdNSerie, IdProducto, IdDerivado, IdPadre, IdPVenta, NSerie, NSerieFin, Estado) "
                               "VALUES (4, 5, 0, 0, 2, 'S-4', '', 1)"));
    // The cases are not undone, so n ties them together. Case n sends serial S-n under number 100
    // + n, leaves 4 - n units at the origin and moves the counter to 101 + n: the fourth sends S-4
    // as 104, leaving 0 units and the counter at 105.
    int n = 0;
    for (const CasoDestino& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++n;
        const QString serie = QStringLiteral("S-%1").arg(n);
        CapturaPrueba captura;
        zelbo::series::FilaSerie f;
        f.IdProducto = 5;
        f.NSerie = serie;
        captura.filas = {f};
        captura.IdPVenta = 2;
        // Called after the rows have been filled in, and before the transfer uses the capture.
        captura.CargarProductos();
        DatosTraspaso d = datos(c.destino, {lineaTraspaso(1, QStringLiteral("Sierra"), 5, 1)});
        d.nDoc = 100 + n;
        // The transfer keeps only a pointer, so the capture must live until GuardarTraspaso
        // returns.
        d.series = &captura;
        const ResultadoTraspaso r = GuardarTraspaso(d);
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MovPVenta WHERE IdMov = ?"), {r.idMov}), QString::number(c.encabezados));
        EXPECT_EQ(uno(QStringLiteral("SELECT IdPVenta, Estado FROM NSerie WHERE NSerie = ?"), {serie}), c.serie);
        // Ordering by header id lists the origin's link before the destination's, the order that
        // CasoDestino::enlaces uses.
        EXPECT_EQ(filas(QStringLiteral("SELECT l.Estado FROM MovPVNSerie l JOIN NSerie s ON s.IdNSerie = l.IdNSerie "
                                       "JOIN DetalleMovPVenta d ON d.IdDetMovPV = l.IdDetMovPV WHERE s.NSerie = ? ORDER BY d.IdMovPV"),
                        {serie}),
                  c.enlaces);
        EXPECT_EQ(uno(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 5")), QString::number(4 - n));
        EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")), QString::number(101 + n));
    }
    // The branch got no stock rows either, though the saw did leave the origin.
    EXPECT_EQ(existencias(4), QStringList{});
}

// The parts sent to the workshop come off the order by product and presentation; a part moved
// in full goes, the rest stays, and the order points at the transfer and its workshop.
TEST_P(PosteoTraspaso, ActualizaLaOrdenDeServicio)
{
    EjecutarSql(QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdVenta, IdMovPV, Fecha, Estado, IdPVenta) "
                               "VALUES (1, 1, 31, 70, 0, 0, ?, 1, 0)"),
                {QDate::currentDate()});
    // Product 2 appears twice, without a presentation and with presentation 7, and the last row is
    // of another IdTipo. Together they show that the match needs more than the product id.
    EjecutarSql(QStringLiteral("INSERT INTO ServiciosOrdenS (IdOrdenServicio, IdServicio, Cantidad, IdEstado, IdTipo, IdDerivado) VALUES "
                               "(1, 1, 3, 0, 1, 0), (1, 2, 2, 0, 1, 0), (1, 2, 1, 0, 1, 7), (1, 9, 1, 0, 2, 0)"));
    // The 3 units of product 1 cover their row in full, so it goes. The drink line is one box
    // without a presentation: it takes 1, not 12, off the row of 2 and leaves 1.
    DatosTraspaso d = datos(3, {lineaTraspaso(3, QStringLiteral("Aceite"), 1, 1), lineaTraspaso(1, QStringLiteral("Bebida"), 2, 12, 2)});
    d.idOrdenServicio = 1;
    const ResultadoTraspaso r = GuardarTraspaso(d);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdServicio, IdDerivado, IdTipo, Cantidad FROM ServiciosOrdenS ORDER BY IdServicio, IdDerivado")),
              (QStringList{QStringLiteral("2|0|1|1"), QStringLiteral("2|7|1|1"), QStringLiteral("9|0|2|1")}));
    // The order stores the id of the origin's header, not the destination's, together with the
    // workshop's point.
    EXPECT_EQ(uno(QStringLiteral("SELECT IdMovPV, IdPVenta FROM OrdenesServicio")), QString::number(r.idMovPVOrigen) + QStringLiteral("|3"));
}

// The order is claimed as its parts were loaded: a transfer, a conclusion or a sale of it stored
// since (at another station) refuses this transfer, and nothing of it is kept.
TEST_P(PosteoTraspaso, OrdenDeServicioCambiadaDesdeLaCarga)
{
    struct Caso {
        const char* nombre;
        const char* cambio;
    };
    // Each statement alters one column of the order, so each of the three marks must be enough on
    // its own to refuse the transfer.
    const std::vector<Caso> casos = {
        {"otro traspaso", "UPDATE OrdenesServicio SET IdMovPV = 55"},
        {"concluida", "UPDATE OrdenesServicio SET Estado = 4"},
        {"facturada", "UPDATE OrdenesServicio SET IdVenta = 9"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // These cases run without a surrounding transaction, so the order and its parts are
        // deleted and inserted again; otherwise the second case would still carry the first one's
        // change.
        EjecutarSql(QStringLiteral("DELETE FROM OrdenesServicio"));
        EjecutarSql(QStringLiteral("DELETE FROM ServiciosOrdenS"));
        EjecutarSql(QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdVenta, IdMovPV, Fecha, Estado, "
                                   "IdPVenta) VALUES (1, 1, 31, 70, 0, 0, ?, 1, 0)"),
                    {QDate::currentDate()});
        EjecutarSql(QStringLiteral("INSERT INTO ServiciosOrdenS (IdOrdenServicio, IdServicio, Cantidad, IdEstado, IdTipo, IdDerivado) "
                                   "VALUES (1, 1, 3, 0, 1, 0)"));
        // Runs on the test's own connection, before the save, and stands for what the other
        // station stored after the order was loaded.
        EjecutarSql(QString::fromLatin1(c.cambio));
        DatosTraspaso d = datos(3, {lineaTraspaso(3, QStringLiteral("Aceite"), 1, 1)});
        d.idOrdenServicio = 1;
        try {
            GuardarTraspaso(d);
            ADD_FAILURE() << "the order's parts were moved again";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, QStringLiteral("La orden cambió en otra estación: cárguela de nuevo."));
        }
        // As nothing is stored, the next case can ask for the same document number 5 again.
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("0"));
        EXPECT_EQ(filas(QStringLiteral("SELECT IdServicio, Cantidad FROM ServiciosOrdenS")), QStringList{QStringLiteral("1|3")});
    }
}

// A failure anywhere leaves nothing: a number another transfer holds, a serial store that fails.
TEST_P(PosteoTraspaso, UnFalloNoDejaNada)
{
    // Takes number 5 of document 30, the one datos() uses.
    EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (90, 0, 1, 30, 5, '2026-01-01', 'Otro', 1, 1)"));
    try {
        GuardarTraspaso(datos(1, {lineaTraspaso(3, QStringLiteral("Aceite"), 1, 1)}));
        ADD_FAILURE() << "a used number was taken";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El número de documento ya existe.\rLo tiene un movimiento de existencias."));
    }
    blNumerosDeSerie = true;
    CapturaPrueba captura;
    zelbo::series::FilaSerie f;
    f.IdProducto = 5;
    f.NSerie = QStringLiteral("S-1");
    f.IdPadre = 999; // a range that does not exist: the store fails after the stock moved
    captura.filas = {f};
    captura.CargarProductos();
    // The oil line is valid and comes along so that there is stock to put back when the serials
    // fail.
    DatosTraspaso d = datos(1, {lineaTraspaso(3, QStringLiteral("Aceite"), 1, 1), lineaTraspaso(1, QStringLiteral("Sierra"), 5, 1)});
    // Number 5 is held by the planted header. With 6 the transfer gets past that check and reaches
    // the serials.
    d.nDoc = 6;
    d.series = &captura;
    EXPECT_THROW(GuardarTraspaso(d), ErrorBaseDatos);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("0"));
    // The one header left is the planted one.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), QStringLiteral("1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DetalleMovPVenta")), QStringLiteral("0"));
    EXPECT_EQ(existencias(1), QStringList{});
    EXPECT_EQ(uno(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1")), QStringLiteral("10"));
    // The counter is undone along with the rows, so the failed transfer uses up no number.
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")), QStringLiteral("5"));
}

// Another station deadlocks with the transfer on every try: the user is told to try again and
// nothing is stored. Once only: the second try stores the transfer exactly as asked.
TEST_P(PosteoTraspaso, UnInterbloqueoSeReintentaEntero)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite serialises writers: they never deadlock";
    // Both points hold a row of the product, taken in point order: Sala's first, Bodega's last.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 1, 1, 0, '', 0)"));
    // The two rows the other station locks to collide with the transfer, which needs both of them.
    // FOR UPDATE keeps them locked until that station's transaction ends.
    const QString sala = QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 1 FOR UPDATE");
    const QString bodega = QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1 FOR UPDATE");
    const DatosTraspaso d = datos(1, {lineaTraspaso(3, QStringLiteral("Aceite"), 1, 1)});

    // The collision is repeated as many times as the posting tries, so no try is left to succeed
    // and the conflict message must reach the caller. The helper's result must be empty text.
    EXPECT_EQ(prueba::ChocaOtraEstacion(datos_, sala, bodega, posteo::kIntentosConflicto, [&] {
                  try {
                      GuardarTraspaso(d);
                      ADD_FAILURE() << "stored through a deadlock";
                  } catch (const ErrorBaseDatos& e) {
                      EXPECT_EQ(e.descripcion, posteo::kMensajeConflicto);
                  }
              }),
              "");
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("0"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), QStringLiteral("0"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, Existencia FROM ExistenciaPVenta WHERE IdProducto = 1 ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("1|0"), QStringLiteral("2|10")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")), QStringLiteral("5"));

    // Declared outside the lambda so the ids are still at hand for the checks below.
    ResultadoTraspaso r;
    // With a single collision the retry goes through. The same d is used again: the failed tries
    // neither changed it nor took its number.
    EXPECT_EQ(prueba::ChocaOtraEstacion(datos_, sala, bodega, 1, [&] { r = GuardarTraspaso(d); }), "");
    // One movement, not two: the try that was interrupted left nothing beside the one that
    // succeeded.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("1"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovPV, TipoM, NDoc FROM MovPVenta ORDER BY IdMovPV")),
              (QStringList{QString::number(r.idMovPVOrigen) + QStringLiteral("|2|5"), QString::number(r.idMovPVDestino) + QStringLiteral("|1|5")}));
    // Stock is moved once: 10 - 3 = 7 at the origin, and 0 + 3 = 3 at the destination.
    EXPECT_EQ(detalle(r.idMovPVOrigen), QStringList{QStringLiteral("1|3|7|1|3|")});
    EXPECT_EQ(detalle(r.idMovPVDestino), QStringList{QStringLiteral("1|3|3|1|3|")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, Existencia FROM ExistenciaPVenta WHERE IdProducto = 1 ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("1|3"), QStringLiteral("2|7")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")), QStringLiteral("6"));
}

// Runs the tests above for each database the macro lists; the tests below need no database and use
// plain TEST.
ZELBO_INSTANCIAR_BD(PosteoTraspaso);

// ---- Plain decisions --------------------------------------------------------------------------

struct CasoRevision {
    const char* nombre;
    QString motivo, origen, destino;
    int idDocRg;
    qint64 nDoc;
    Revision::Resultado resultado;
    // Empty when the result is Bien, as there is nothing to tell the user.
    QString texto;
};

// With origin and destination both empty, the answer is that they are the same point, so that
// comparison comes before the check for a missing destination. A number of 0 raises a question
// with document 30 and none with document 1.
TEST(RevisarTraspaso, ChequeosEnOrden)
{
    const std::vector<CasoRevision> casos{
        {"MotivoDeEspacios", QStringLiteral("   "), QStringLiteral("1"), QStringLiteral("2"), 30, 5, Revision::Rechazo,
         QStringLiteral("Motivo de Egreso.")},
        {"AmbosVacios", QStringLiteral("x"), {}, {}, 30, 5, Revision::Rechazo,
         QStringLiteral("El traspaso no puede realizarse \r\nhacia el mismo Origen. ")},
        {"SinDestino", QStringLiteral("x"), QStringLiteral("1"), {}, 30, 5, Revision::Rechazo, QStringLiteral("Eliga el destino.")},
        {"NumeroCero", QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2"), 30, 0, Revision::Pregunta,
         QStringLiteral("No hay un documento de referencia\r¿Desea continuar")},
        {"DocumentoUnoSinNumero", QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2"), 1, 0, Revision::Bien, {}},
    };
    for (const CasoRevision& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Revision r = RevisarTraspaso(c.motivo, c.origen, c.destino, c.idDocRg, c.nDoc);
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_EQ(r.texto, c.texto);
    }
}

// Reduces each line to "description|units|mark". The mark tells the two kinds of row apart in the
// expected lists: 1 on a product line, 0 on a row of serial texts.
QStringList descripciones(const QVector<LineaGrid>& lineas)
{
    QStringList r;
    for (const LineaGrid& l : lineas)
        r << l.celdas[col::Descripcion] + QLatin1Char('|') + l.celdas[col::Unidades] + QLatin1Char('|') + l.celdas[col::Marca];
    return r;
}

// Four units a row, a range counting two; a full row makes the next serial start a new row
// right under the line.
TEST(FilasSeries, CuatroUnidadesPorFila)
{
    using existencias::SerieCapturada;
    QVector<LineaGrid> lineas{lineaTraspaso(5, QStringLiteral("Sierra"), 5, 1), lineaTraspaso(1, QStringLiteral("Aceite"), 1, 1)};
    // Serials 1 to 4 fill a row and the fifth gets one of its own. All of them stay between the
    // saw and the oil, so the rows go in under their product and not at the end of the grid.
    AgregarFilasSeries(lineas, {SerieCapturada{5, 0, "1", {}}, SerieCapturada{5, 0, "2", {}}, SerieCapturada{5, 0, "3", {}},
                                SerieCapturada{5, 0, "4", {}}, SerieCapturada{5, 0, "5", {}}});
    EXPECT_EQ(descripciones(lineas), (QStringList{QStringLiteral("Sierra|1|1"), QStringLiteral("S/ 1   S/ 2   S/ 3   S/ 4|4|0"),
                                                  QStringLiteral("S/ 5|1|0"), QStringLiteral("Aceite|1|1")}));

    QVector<LineaGrid> otras{lineaTraspaso(6, QStringLiteral("Sierra"), 5, 1)};
    // Three single serials leave room, so the range 10 to 12 still joins their row. It counts as
    // two, not as the three numbers it spans, and brings the row to 5. Serial 20 then finds it
    // full and gets a new row, placed above it.
    AgregarFilasSeries(otras, {SerieCapturada{5, 0, "1", {}}, SerieCapturada{5, 0, "2", {}}, SerieCapturada{5, 0, "3", {}},
                               SerieCapturada{5, 0, "10", "12"}, SerieCapturada{5, 0, "20", {}}});
    EXPECT_EQ(descripciones(otras), (QStringList{QStringLiteral("Sierra|1|1"), QStringLiteral("S/ 20|1|0"),
                                                 QStringLiteral("S/ 1   S/ 2   S/ 3   S/ Del 10 Al 12|5|0")}));
}

// piezas lists the expected pieces in order as "presentation:quantity", separated by blanks;
// presentation 0 is the product's own unit.
struct CasoParticion {
    const char* nombre;
    double base, uBase;
    QVector<Presentacion> presentaciones;
    QString piezas;
};

TEST(PartirCantidad, UnidadesLuegoPresentaciones)
{
    // 30 in units of 24 gives 1 whole and leaves 6: the 12 doesn't fit, the 6 does. 31 leaves 7,
    // which is 6 + 1. 18 holds no whole unit and becomes 12 + 6. 27 leaves 3, which no
    // presentation can take, so the whole quantity stays as 27 / 24 = 1.125 units. With a base of
    // 0 there is nothing to divide by and the 5 passes through; a quantity of 0 gives no pieces.
    const std::vector<CasoParticion> casos{
        {"UnaUnidadYMedia", 30, 24, {{12, 12}, {6, 6}}, QStringLiteral("0:1 6:1")},
        {"GreedyEnOrden", 31, 24, {{6, 6}, {1, 1}}, QStringLiteral("0:1 6:1 1:1")},
        {"MenosDeUnaUnidad", 18, 24, {{12, 12}, {6, 6}}, QStringLiteral("12:1 6:1")},
        {"RestoComoFraccion", 27, 24, {{6, 6}}, QStringLiteral("0:1.125")},
        {"SinUnidadesBase", 5, 0, {{6, 6}}, QStringLiteral("0:5")},
        {"Cero", 0, 24, {}, QString()},
    };
    for (const CasoParticion& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList r;
        for (const PiezaCarga& p : PartirCantidad(c.base, c.uBase, c.presentaciones))
            r << QString::number(p.idDerivado) + QLatin1Char(':') + QString::number(p.cantidad);
        EXPECT_EQ(r.join(' '), c.piezas);
    }
}

} // namespace

namespace {

struct CasoAjuste {
    const char* nombre;
    QString ancho;      ///< the element's width; empty = no element in the layout
    // In the cases below, ps false leaves the long description out, and solo true lets it take the
    // place of the short one instead of going under it.
    bool ps, solo;
    QString series;
    QStringList filas;
};

// Descriptions and serial texts go under their line, cut to the layout's description column
// (Courier 10: eight units a character); a width of 0 does not wrap.
TEST(AjustarDescripciones, CortaAlAnchoDeLaColumna)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A width of 80 at eight units a character gives 10 characters. "Caja de bebidas" needs 15 and
    // "bebidas frías" 13, so each breaks at the blank and three rows result. A layout without the
    // element behaves like width 0 and leaves the text whole. The serial text keeps its trailing
    // blanks.
    const std::vector<CasoAjuste> casos{
        {"Envuelve", QStringLiteral("80"), true, false, {}, {"Bebida", "Caja de", "bebidas", "frías"}},
        {"SoloDescripcion", QStringLiteral("80"), true, true, {}, {"Caja de", "bebidas", "frías"}},
        {"AnchoCero", QStringLiteral("0"), true, false, {}, {"Bebida", "Caja de bebidas frías"}},
        {"SinElemento", {}, true, false, {}, {"Bebida", "Caja de bebidas frías"}},
        {"SeriesSinDescripcion", QStringLiteral("0"), false, false, QStringLiteral("S/ 1  S/ 2  "), {"Bebida", "S/ 1  S/ 2  "}},
    };
    int n = 0;
    for (const CasoAjuste& c : casos) {
        SCOPED_TRACE(c.nombre);
        zelbo::plantilla::Plantilla p;
        p.encabezado = zelbo::plantilla::CrearLinea({QStringLiteral("800"), QStringLiteral("400")});
        // For the case without an element, one is still written, but under another grid's name and
        // with width 80. If the reader ignored the grid name, the text would wrap and the case
        // would fail.
        p.elementos.push_back(zelbo::plantilla::CrearLinea(
            {QStringLiteral("Descripción"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("Courier New"), QStringLiteral("10"),
             QStringLiteral("60"), QStringLiteral("0"), QString(), QStringLiteral("0000")},
            {QStringLiteral("2"), QStringLiteral("2"), QString(), QStringLiteral("1"), QStringLiteral("1"),
             c.ancho.isEmpty() ? QStringLiteral("otroGrid") : QStringLiteral("mshMovPVenta"), QString(), QString(), QString(),
             c.ancho.isEmpty() ? QStringLiteral("80") : c.ancho}));
        // A new file name per case, so no case reads the layout of the one before.
        const QString ruta = dir.filePath(QStringLiteral("t%1.qib").arg(++n));
        ASSERT_TRUE(zelbo::plantilla::Escribir(ruta, p));
        ElementoDescripcion e;
        // The reader must report whether the element was found. When it was not, e is passed on
        // below all the same and must mean no wrapping.
        EXPECT_EQ(LeerElementoDescripcion(ruta, QStringLiteral("mshMovPVenta"), e), !c.ancho.isEmpty());
        LineaGrid l = lineaTraspaso(1, QStringLiteral("Bebida"), 2, 12);
        l.celdas[col::DescLarga] = QStringLiteral("Caja de bebidas frías");
        l.celdas[col::Series] = c.series;
        // The second line checks that new rows go between a line and the next one, and that the
        // oil gains none of its own.
        QVector<LineaGrid> lineas{l, lineaTraspaso(1, QStringLiteral("Aceite"), 1, 1)};
        AjustarDescripciones(lineas, e, c.ps, c.solo);
        QStringList r;
        for (const LineaGrid& x : lineas) r << x.celdas[col::Descripcion];
        EXPECT_EQ(r, c.filas + QStringList{QStringLiteral("Aceite")});
    }
}

} // namespace
