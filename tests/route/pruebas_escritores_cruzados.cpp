// Every stock writer against a station that takes the same rows in the one order, over two
// products named in the opposite order: the other station takes its first row, waits until the
// writer waits for it, then goes on. A writer that takes its rows out of that order deadlocks
// here every time; none may fail, and stock and cash come out exact.

#include "CuadrePrueba.h"

#include "catalog/Lotes.h"
#include "posting/AnulacionMovimiento.h"
#include "purchasing/Compra.h"
#include "purchasing/PosteoCompra.h"
#include "sales/ConsignacionRutero.h"
#include "sales/PosteoVenta.h"
#include "stock/Conciliacion.h"
#include "stock/Ingresos.h"
#include "stock/PrecioPredeterminado.h"
#include "stock/Produccion.h"
#include "stock/Traspasos.h"
#include "support/OtraEstacion.h"

#include <functional>

using namespace prueba;
using namespace zelbo;

namespace {

constexpr int kAgua = 100, kCafe = 101;

/// A grid line in the layout the stock and purchase grids share (quantity, name, amount,
/// product, units, lot); `marca` is the cell that tells an item line.
LineaGrid lineaGrid(int producto, double cantidad, int marca = 1)
{
    LineaGrid l{QVector<QString>(21)};
    l.celdas[0] = QString::number(cantidad);
    l.celdas[1] = producto == kAgua ? QStringLiteral("Agua") : QStringLiteral("Café");
    l.celdas[3] = QStringLiteral("5");
    l.celdas[4] = QString::number(producto);
    l.celdas[7] = QStringLiteral("1");
    l.celdas[10] = QStringLiteral("1");
    l.celdas[11] = QStringLiteral("0");
    if (marca) l.celdas[12] = QString::number(marca);
    return l;
}

ventas::LineaVenta lineaVenta(int producto, double cantidad)
{
    ventas::LineaVenta l;
    l.descripcion = QStringLiteral("x");
    l.cantidad.poner(cantidad);
    l.idProSer.poner(producto);
    l.idDerivado.poner(0);
    l.idTipo.poner(1);
    l.uBase.poner(1);
    l.monto.poner(Dinero(1), QString());
    return l;
}

ventas::VentaPorGuardar venta(qint64 nDoc)
{
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.nDoc = nDoc;
    // The screen's proposal: where another case stored it, the sale moves on.
    d.numeroPropuesto = true;
    d.idPVenta = 1;
    d.idCliente = 10;
    d.fecha = QDate::currentDate();
    return d;
}

conciliacion::Movimiento movimiento(conciliacion::Clase clase, QVector<LineaGrid> lineas)
{
    conciliacion::Movimiento m;
    m.clase = clase;
    m.idPVenta = 1;
    m.pVenta = QStringLiteral("Sala Central");
    m.idDocRg = 1;
    m.motivo = QStringLiteral("Conteo");
    m.lineas = std::move(lineas);
    return m;
}

/// A receipt at the room, lines in the order given.
int ingreso(qint64 nDoc, QVector<LineaGrid> lineas)
{
    stock::DatosIngreso d;
    d.idPVenta = 1;
    d.pVenta = QStringLiteral("Sala Central");
    d.idDocRg = 1;
    d.nDoc = nDoc;
    d.fecha = QDate::currentDate();
    d.motivo = QStringLiteral("Reposición");
    d.lineas = std::move(lineas);
    stock::PreferenciasPrecio pref;
    stock::VariablesPrecio variables;
    return stock::GuardarIngreso(d, pref, variables).idMov;
}

// The other station's rows: the room's stock of water, then of coffee, then whatever the case
// adds, and a sale of one of each from the general lot.
const QString kPrimero = QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 100 "
                                        "ORDER BY IdDerivadoDet, IdLote FOR UPDATE");
const QString kSegundo = QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 101 "
                                        "ORDER BY IdDerivadoDet, IdLote FOR UPDATE");
const QString kVende = QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia - 1 WHERE IdPVenta = 1 "
                                      "AND IdProducto IN (100, 101) AND IdLote = 1 AND IdDerivadoDet = 0");

struct Par {
    const char* escritor;
    std::function<void()> antes;    ///< what the writer's document needs stored first
    std::function<void()> escribir; ///< the writer, its products named coffee first
    QStringList luego;              ///< the other station's rows after its first, and its writes
    QStringList existencias;        ///< "point|product|stock" of both products at the three points
    QStringList primero = {kPrimero};
};

class EscritoresCruzados : public PruebaCuadre {
protected:
    void SetUp() override
    {
        PruebaCuadre::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (int punto : {1, 2, 9})
            for (int producto : {kAgua, kCafe}) existencia(punto, producto, 0, 1, 50);
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja Sala', 500, 1)"));
    }
    static QStringList existenciasCruzadas()
    {
        return filas(QStringLiteral("SELECT IdPVenta, IdProducto, ROUND(SUM(Existencia), 6) FROM ExistenciaPVenta "
                                    "WHERE IdProducto IN (100, 101) GROUP BY IdPVenta, IdProducto ORDER BY IdPVenta, IdProducto"));
    }
    /// Both products at the three points: the room's, the warehouse's and the truck's figures.
    static QStringList figuras(double sala, double bodega, double camion)
    {
        QStringList r;
        for (const auto& [punto, v] : {std::pair{1, sala}, {2, bodega}, {9, camion}})
            for (int producto : {kAgua, kCafe}) r << QStringLiteral("%1|%2|%3").arg(punto).arg(producto).arg(v);
        return r;
    }
};

TEST_P(EscritoresCruzados, NingunoSeBloqueaConOtro)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    int anterior = 0;         // the stored document a case reloads or annuls
    ventas::ResultadoVenta vendida;
    compras::PagosCompra pagos;
    QVector<lotes::FilaLote> filasLote;
    const QString dosLotes = QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 100 AND IdLote = %1 FOR UPDATE");
    const Par pares[] = {
        {"venta", {}, [] { ventas::PosteoVenta().Guardar(venta(40), {lineaVenta(kCafe, 1), lineaVenta(kAgua, 1)}); },
         {kSegundo, kVende}, figuras(48, 50, 50)},
        {"venta recargada",
         [&] { vendida = ventas::PosteoVenta().Guardar(venta(40), {lineaVenta(kCafe, 1)}); },
         [&] {
             ventas::VentaPorGuardar d = venta(41);
             d.documentoCargado = true;
             d.cargadas.push_back({vendida.idMov, vendida.idVenta, 2, vendida.nDoc});
             ventas::PosteoVenta().Guardar(d, {lineaVenta(kAgua, 1)});
         },
         {kSegundo, kVende},
         {"1|100|48", "1|101|49", "2|100|50", "2|101|50", "9|100|50", "9|101|50"}},
        {"ingreso", {}, [] { ingreso(1, {lineaGrid(kCafe, 3), lineaGrid(kAgua, 3)}); }, {kSegundo, kVende}, figuras(52, 50, 50)},
        {"compra en efectivo",
         [&] { pagos.AgregarPago(compras::PagoEfectivo, {1, QDate::currentDate(), 0, QStringLiteral("10"), 1, QStringLiteral("Compra")}, 1); },
         [&] {
             compras::DatosCompra d;
             d.idProveedor = 1;
             d.proveedor = QStringLiteral("Distribuidora");
             d.documento = QStringLiteral("Venta");
             d.idDocRg = 1;
             d.fecha = d.fechaIngreso = QDate::currentDate();
             d.ingreso = true;
             d.idPVenta = 1;
             // In key order: what crosses the other station here is the register.
             d.lineas = {lineaGrid(kAgua, 3, 0), lineaGrid(kCafe, 3, 0)};
             d.total = Dinero(10);
             d.pagos = &pagos;
             compras::GuardarCompra(d);
         },
         // A sale paid in cash: its stock rows, then the register.
         {kSegundo, QStringLiteral("SELECT 1 FROM Cajas WHERE IdCaja = 1 FOR UPDATE"), kVende,
          QStringLiteral("UPDATE Cajas SET Balance = Balance + 7 WHERE IdCaja = 1")},
         figuras(52, 50, 50)},
        {"traspaso", {},
         [] {
             traspasos::DatosTraspaso d;
             d.idOrigen = 2;
             d.origen = QStringLiteral("Bodega Norte");
             d.idDestino = 1;
             d.idDocRg = 1;
             d.fecha = QDate::currentDate();
             d.motivo = QStringLiteral("Reposición");
             d.lineas = {lineaGrid(kCafe, 2), lineaGrid(kAgua, 2)};
             traspasos::GuardarTraspaso(d);
         },
         {kSegundo, kVende}, figuras(51, 48, 50)},
        {"producción", {},
         [] {
             produccion::DatosProduccion d;
             d.idOrigen = 2;
             d.origen = QStringLiteral("Bodega Norte");
             d.idDestino = 1;
             d.destino = QStringLiteral("Sala Central");
             d.idDocRg = 1;
             d.fecha = QDate::currentDate();
             d.motivo = QStringLiteral("Mezcla");
             d.idProductoFinal = 500;
             d.generada = 1;
             d.lineas = {lineaGrid(kCafe, 2), lineaGrid(kAgua, 2)};
             produccion::GuardarProduccion(d);
         },
         {kSegundo, kVende}, figuras(49, 48, 50)},
        {"egreso", {},
         [] {
             conciliacion::GuardarMovimiento(movimiento(conciliacion::Clase::Egreso, {lineaGrid(kCafe, 2), lineaGrid(kAgua, 2)}), nullptr,
                                             nullptr, nullptr);
         },
         {kSegundo, kVende}, figuras(47, 50, 50)},
        // A client's return of a loaded sale: the sale's row comes after the stock rows.
        {"devolución", [&] { vendida = ventas::PosteoVenta().Guardar(venta(42), {lineaVenta(kAgua, 1), lineaVenta(kCafe, 1)}); },
         [&] {
             conciliacion::Movimiento m = movimiento(conciliacion::Clase::DevolucionClientes, {lineaGrid(kCafe, 1), lineaGrid(kAgua, 1)});
             m.idVenta = vendida.idVenta;
             conciliacion::GuardarMovimiento(m, nullptr, nullptr, nullptr);
         },
         {kSegundo, QStringLiteral("SELECT 1 FROM Ventas WHERE IdVenta = (SELECT MAX(IdVenta) FROM Ventas) FOR UPDATE"), kVende},
         figuras(49, 50, 50)},
        {"ajuste", {},
         [] {
             // Counted 45 of the 50 the screen showed.
             QVector<LineaGrid> l{lineaGrid(kCafe, 45), lineaGrid(kAgua, 45)};
             for (LineaGrid& g : l) g.celdas[conciliacion::cExistencia] = QStringLiteral("50");
             conciliacion::GuardarAjuste(movimiento(conciliacion::Clase::Ajuste, l));
         },
         {kSegundo, kVende}, figuras(44, 50, 50)},
        {"cuadre", {},
         [] {
             // Returns go to the warehouse (2), changes to the room (1): the destinations' keys
             // the other way round.
             ruta::CuadrePorGuardar c = cuadre({linea(kCafe, 0, 1, 2, 1, 1, 0), linea(kAgua, 0, 1, 2, 1, 1, 0)});
             c.idDestino = 2;
             c.idDestino2 = 1;
             ruta::GuardarCuadre(c);
         },
         {kSegundo, QStringLiteral("SELECT 1 FROM PVentas WHERE IdPVenta IN (1, 2) ORDER BY IdPVenta FOR UPDATE"), kVende},
         {"1|100|49", "1|101|49", "2|100|51", "2|101|51", "9|100|49", "9|101|49"}},
        {"consignación", {},
         [] {
             ventas::Consignacion c;
             c.idRutero = 5;
             c.rutero = QStringLiteral("Rudy Ruta");
             c.idPVenta = 1;
             c.sala = QStringLiteral("Sala Central");
             c.idDocRg = 1;
             c.fecha = QDate::currentDate();
             c.etiqueta = QStringLiteral("Consignación");
             ventas::PostearConsignacion(c, {{kCafe, 0, 2}, {kAgua, 0, 2}}, nullptr);
         },
         {kSegundo, kVende}, figuras(47, 50, 52)},
        {"anulación", [&] { anterior = ingreso(2, {lineaGrid(kCafe, 2), lineaGrid(kAgua, 2)}); },
         [&] {
             if (!anulacion::AnularMovimiento(anterior, QStringLiteral("Anulación"), false)) ADD_FAILURE() << "no se anuló";
         },
         {kSegundo, kVende}, figuras(49, 50, 50)},
        // The lot screen edits one product's lots: the other station takes lot 2, then lot 3,
        // and moves a unit between them (the total the screen loaded stays).
        {"lotes",
         [&] {
             // Lot 3's row is stored before lot 2's: a scan meets them out of key order.
             existencia(2, kAgua, 0, 3, 5);
             existencia(2, kAgua, 0, 2, 5);
             filasLote = lotes::CargarLotes(2, kAgua, true);
             filasLote.removeIf([](const lotes::FilaLote& f) { return f.IdLote == 1; }); // the general lot stays as it is
         },
         [&] {
             for (lotes::FilaLote& f : filasLote) f.Existencia = f.IdLote == 2 ? 7 : 3;
             lotes::GuardarLotes(2, kAgua, QStringLiteral("Agua"), 60, filasLote);
         },
         {dosLotes.arg(3),
          QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia - 1 WHERE IdPVenta = 2 AND IdProducto = 100 AND IdLote = 2"),
          QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia + 1 WHERE IdPVenta = 2 AND IdProducto = 100 AND IdLote = 3")},
         {"1|100|50", "1|101|50", "2|100|60", "2|101|50", "9|100|50", "9|101|50"},
         {dosLotes.arg(2)}},
    };
    for (const Par& p : pares) {
        SCOPED_TRACE(p.escritor);
        sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 50 WHERE IdProducto IN (100, 101) AND IdLote = 1"));
        sql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdProducto IN (100, 101) AND IdLote <> 1"));
        sql(QStringLiteral("UPDATE Cajas SET Balance = 500 WHERE IdCaja = 1"));
        sql(QStringLiteral("DELETE FROM CuadreVendedores"));
        if (p.antes) p.antes();
        // The retry would hide a deadlock: none may have been rolled back for one.
        const unsigned conflictos = Transaccion::revertidasPorConflicto();
        std::string error;
        const std::string otra = GanaOtraEstacion(
            datos_, p.primero,
            [&] {
                try {
                    p.escribir();
                } catch (const std::exception& e) {
                    error = e.what();
                }
            },
            p.luego);
        EXPECT_EQ(error, "");
        EXPECT_EQ(otra, "");
        EXPECT_EQ(Transaccion::revertidasPorConflicto(), conflictos);
        EXPECT_EQ(existenciasCruzadas(), p.existencias);
        if (std::string(p.escritor) == "compra en efectivo") {
            EXPECT_EQ(texto(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")).toDouble(), 497);
        }
        if (std::string(p.escritor) == "lotes") {
            EXPECT_EQ(filas(QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 100 "
                                           "ORDER BY IdLote")),
                      (QStringList{"1|50", "2|7", "3|3"}));
        }
    }
}

ZELBO_INSTANCIAR_BD(EscritoresCruzados);

} // namespace
