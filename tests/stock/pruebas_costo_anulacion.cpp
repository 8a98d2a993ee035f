// The cost a product is left with once a purchase or receipt is annulled after later writes of
// it: what it would be had the operation never been posted. Histories posted through the
// program's own postings (purchases, receipts, stock issues as a sale makes them, the hand edit
// every cost screen goes through), checked by hand-worked rows and against a replay model of
// the test's own.

#include <QString>
#include <ostream>

// Declared before the fixtures' headers, whose comparisons would otherwise print texts as bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

#include "catalog/EscrituraCatalogo.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/CambiosCosto.h"
#include "purchasing/ComprasPrueba.h"
#include "purchasing/PosteoCompra.h"
#include "sales/PosteoVenta.h"
#include "schema/Codigos.h"
#include "schema/Esquema.h"
#include "stock/Conciliacion.h"
#include "stock/Ingresos.h"
#include "stock/LineasIngreso.h"
#include "stock/Produccion.h"
#include "stock/Traspasos.h"
#include "support/EsquemaPrueba.h"
#include "support/FilasPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

using namespace zelbo;

namespace {

constexpr int kBodega = 1, kSucursal = 4, kRma = 5; // points of the types of their keys
constexpr int kFactura = 30, kIngreso = 31;

/// A purchase line: quantity (of `unidades` base units each) and its unit cost, and free units
/// of the same product after (or before) it.
struct Linea {
    int producto;
    double cantidad, costo;
    double gratis = 0;
    bool gratisPrimero = false;
    double unidades = 1;
};
struct Compra {
    QVector<Linea> lineas;
    bool ingreso = true;   ///< "Ingresar a" ticked
    int envio = -1;        ///< the shipment of the history (its index) whose goods the purchase joins
    bool mayor = false;    ///< under the highest cost rule, without "update cost"
};
struct Venta {
    int producto;
    double cantidad;
};
/// A sale at the counter through the sale's own posting: `cantidad` of the presentation
/// `derivado` of `unidades` base units each, or (0) loose units.
struct VentaMostrador {
    int producto;
    double cantidad;
    int derivado = 0;
    double unidades = 1;
};
/// A receipt of "Ingreso de Productos" with "update costs", into `punto`.
struct Ingreso {
    int producto;
    double cantidad, costo;
    int punto = kBodega;
};
/// Goods sent ahead of their invoice: a receipt waiting for its purchase.
struct Envio {
    int producto;
    double cantidad;
};
/// The cost set by hand.
struct AMano {
    int producto;
    double costo;
};
/// "Ingreso de Productos" taking the goods of the purchase `compra` (its index in the history)
/// into `punto`.
struct Recibir {
    int compra;
    int punto = kBodega;
};
/// Goods moved from one point to another (into a branch they leave every stock of ours).
struct Traspaso {
    int producto;
    double cantidad;
    int origen, destino;
};
/// Goods a client brings back, into the warehouse.
struct Devolucion {
    int producto;
    double cantidad;
};
/// `cantidad` units of `materia` made into `generada` units of `producto`, in the warehouse.
struct Produccion {
    int materia;
    double cantidad;
    int producto;
    double generada;
};
using Operacion = std::variant<Compra, Venta, Ingreso, AMano, Recibir, Envio, Traspaso, Devolucion, Produccion, VentaMostrador>;

class CostoTrasAnulacion : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        blVentaSinExist = true;
        blCostoPromedio = true;
        blCostoMayor = false;
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1), (2, 'Sala', 2, 1), (3, 'Taller', 3, 1), "
                                   "(4, 'Sucursal', 4, 1), (5, 'RMA', 5, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Molino', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 0), "
                                   "(31, 1, 'Ingreso', 3, 1), (32, 1, 'Traspaso', 4, 1)"));
    }
    void TearDown() override
    {
        blVentaSinExist = blCostoPromedio = false;
        PruebaEsquema::TearDown();
    }

    /// Product `id` at cost `costo` per `uBase` units with `existencia` units in the warehouse.
    static void producto(int id, double costo, double existencia, int uBase = 1)
    {
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (?, 1, ?, ?, ?, ?, 1)"),
                    {id, QStringLiteral("P%1").arg(id), QStringLiteral("Producto %1").arg(id), Dinero::desdeDouble(costo).aVariant(), uBase});
        if (existencia != 0)
            EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                       "VALUES (1, ?, 1, ?, '', 0)"),
                        {id, existencia});
    }
    static QString costo(int id)
    {
        return Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {id})).aTexto(4);
    }

    int comprar(const Compra& c, int envio = 0)
    {
        compras::PagosCompra pagos;
        pagos.AgregarPago(compras::PagoCredito, {QDate::currentDate().addDays(30)}, 1);
        compras::DatosCompra d;
        d.idProveedor = 1;
        d.proveedor = QStringLiteral("Molino");
        d.documento = QStringLiteral("Factura");
        d.idDocRg = kFactura;
        d.nDoc = ++nCompra_;
        d.fecha = d.fechaIngreso = QDate::currentDate();
        d.ingreso = c.ingreso && envio == 0;
        d.cargarEnvio = envio != 0;
        d.idMovPVEnvio = envio;
        d.idPVenta = kBodega;
        d.actualizarCosto = !c.mayor;
        auto linea = [&](int producto, double cantidad, double costo, double unidades) {
            d.lineas << prueba::linea(cantidad, QStringLiteral("Producto %1").arg(producto), costo, producto, unidades);
            d.total += Dinero::desdeDouble(cantidad * costo);
        };
        for (const Linea& l : c.lineas) {
            if (l.gratis > 0 && l.gratisPrimero) linea(l.producto, l.gratis, 0, l.unidades);
            linea(l.producto, l.cantidad, l.costo, l.unidades);
            if (l.gratis > 0 && !l.gratisPrimero) linea(l.producto, l.gratis, 0, l.unidades);
        }
        d.pagos = &pagos;
        const bool promedio = blCostoPromedio;
        blCostoMayor = c.mayor;
        blCostoPromedio = !c.mayor;
        const int idMov = compras::GuardarCompra(d).idMov;
        blCostoMayor = false;
        blCostoPromedio = promedio;
        return idMov;
    }
    static LineaGrid lineaIngreso(int producto, double cantidad, double costo)
    {
        LineaGrid l{QVector<QString>(stock::colIng::Columnas)};
        for (const auto& [c, v] : {std::pair{stock::colIng::Cantidad, QString::number(cantidad)},
                                   {stock::colIng::Producto, QStringLiteral("Producto %1").arg(producto)},
                                   {stock::colIng::ValorU, TextoMonto(costo)}, {stock::colIng::IdProducto, QString::number(producto)},
                                   {stock::colIng::UBase, QStringLiteral("1")}, {stock::colIng::IdLote, QStringLiteral("1")},
                                   {stock::colIng::IdDerivado, QStringLiteral("0")}, {stock::colIng::Marca, QStringLiteral("1")}})
            l.celdas[c] = v;
        return l;
    }
    static int ingresar(stock::DatosIngreso d, int punto = kBodega)
    {
        d.idPVenta = punto;
        d.pVenta = QStringLiteral("Punto %1").arg(punto);
        d.idDocRg = kIngreso;
        d.numeroPropuesto = true;
        d.nDoc = 1;
        d.fecha = QDate::currentDate();
        d.motivo = QStringLiteral("Reposición");
        stock::PreferenciasPrecio pref;
        stock::VariablesPrecio variables;
        return stock::GuardarIngreso(d, pref, variables).idMov;
    }
    /// The receipt of every unit the purchase `idMov` waits for, line by line, into `punto`.
    static int recibir(int idMov, int punto)
    {
        stock::DatosIngreso d;
        d.compraCargada = true;
        d.idCompra = ValorSql(QStringLiteral("SELECT IdCompra FROM Compras WHERE IdMov = ?"), {idMov}).toInt();
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDetalleC, IdProducto, Cantidad, Monto FROM DetalleCompra WHERE IdCompra = ? "
                                                 "ORDER BY IdDetalleC"),
                                  {d.idCompra});
        while (q.next()) {
            LineaGrid l = lineaIngreso(q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble() / q.value(2).toDouble());
            l.celdas[stock::colIng::IdDetalleC] = q.value(0).toString();
            d.lineas << l;
        }
        return ingresar(d, punto);
    }

    /// Posts `op`; returns the movement an annulment names (0 for a hand edit). `claves` holds
    /// the earlier operations' movements.
    int postear(const Operacion& op, const QVector<int>& claves)
    {
        if (const auto* c = std::get_if<Compra>(&op))
            return comprar(*c, c->envio < 0 ? 0
                                            : ValorSql(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE IdMov = ?"), {claves[c->envio]})
                                                  .toInt());
        if (const auto* v = std::get_if<Venta>(&op))
            return prueba::ops::ventaConExistencias(QString::number(++nVenta_), v->cantidad, kBodega, v->producto);
        if (const auto* v = std::get_if<VentaMostrador>(&op)) return venderEnMostrador({*v});
        if (const auto* i = std::get_if<Ingreso>(&op)) {
            stock::DatosIngreso d;
            d.lineas = {lineaIngreso(i->producto, i->cantidad, i->costo)};
            d.actualizarCostos = true;
            return ingresar(d, i->punto);
        }
        if (const auto* e = std::get_if<Envio>(&op)) {
            stock::DatosIngreso d;
            d.pendienteCompra = true;
            d.lineas = {lineaIngreso(e->producto, e->cantidad, 0)};
            return ingresar(d);
        }
        if (const auto* m = std::get_if<AMano>(&op)) {
            Transaccion t;
            catalogo::EscribirCosto(m->producto, false, Dinero::desdeDouble(m->costo));
            t.confirmar();
            return 0;
        }
        if (const auto* t = std::get_if<Traspaso>(&op)) {
            traspasos::DatosTraspaso d;
            d.idOrigen = t->origen;
            d.origen = QStringLiteral("Punto %1").arg(t->origen);
            d.idDestino = t->destino;
            d.lineas = {lineaTraspaso(t->producto, t->cantidad)};
            return traspasos::GuardarTraspaso(numerado(d)).idMov;
        }
        if (const auto* v = std::get_if<Devolucion>(&op)) {
            conciliacion::Movimiento m;
            m.clase = conciliacion::Clase::DevolucionClientes;
            m.idPVenta = kBodega;
            m.pVenta = QStringLiteral("Bodega");
            LineaGrid l{QVector<QString>(conciliacion::kColumnas)};
            for (const auto& [c, t] : {std::pair{conciliacion::cIndicador, QStringLiteral("1")}, {conciliacion::cDescripcion, QStringLiteral("x")},
                                       {conciliacion::cIdProducto, QString::number(v->producto)},
                                       {conciliacion::cCantidad, QString::number(v->cantidad)}, {conciliacion::cUBase, QStringLiteral("1")},
                                       {conciliacion::cIdLote, QStringLiteral("1")}, {conciliacion::cIdDerivado, QStringLiteral("0")}})
                l.celdas[c] = t;
            m.lineas = {l};
            return conciliacion::GuardarMovimiento(numerado(m)).idMov;
        }
        if (const auto* h = std::get_if<Produccion>(&op)) {
            produccion::DatosProduccion d;
            d.idOrigen = d.idDestino = kBodega;
            d.origen = d.destino = QStringLiteral("Bodega");
            d.idProductoFinal = h->producto;
            d.generada = h->generada;
            d.lineas = {lineaTraspaso(h->materia, h->cantidad)};
            return produccion::GuardarProduccion(numerado(d)).idMov;
        }
        const Recibir& r = std::get<Recibir>(op);
        return recibir(claves[r.compra], r.punto);
    }
    /// A sale at the counter of `punto` through the sale's own posting, a line of 1.00 each.
    int venderEnMostrador(const QVector<VentaMostrador>& lineas, int punto = kBodega)
    {
        std::vector<ventas::LineaVenta> ls;
        for (const VentaMostrador& v : lineas) {
            ventas::LineaVenta l;
            l.descripcion = QStringLiteral("Producto %1").arg(v.producto);
            l.cantidad.poner(v.cantidad);
            l.idProSer.poner(v.producto);
            l.idDerivado.poner(v.derivado);
            l.idTipo.poner(1);
            l.uBase.poner(v.unidades);
            l.monto.poner(Dinero(1), QString());
            ls.push_back(l);
        }
        ventas::VentaPorGuardar d;
        d.idDocRg = 2;
        d.documento = QStringLiteral("Factura");
        d.nDoc = ++nFactura_;
        d.numeroPropuesto = true;
        d.idPVenta = punto;
        d.idCliente = 1;
        d.fecha = QDate::currentDate();
        d.monto = Dinero(int(ls.size()));
        return ventas::PosteoVenta().Guardar(d, ls).idMov;
    }
    /// A transfer's or a production's line (their grids share the first columns).
    static LineaGrid lineaTraspaso(int producto, double cantidad)
    {
        LineaGrid l{QVector<QString>(traspasos::col::Total)};
        l.celdas[traspasos::col::Cantidad] = QString::number(cantidad);
        l.celdas[traspasos::col::Descripcion] = QStringLiteral("Producto %1").arg(producto);
        l.celdas[traspasos::col::IdProducto] = QString::number(producto);
        l.celdas[traspasos::col::Unidades] = QStringLiteral("1");
        l.celdas[traspasos::col::IdLote] = QStringLiteral("1");
        l.celdas[traspasos::col::IdDerivado] = QStringLiteral("0");
        l.celdas[traspasos::col::Marca] = QStringLiteral("1");
        return l;
    }
    template <typename D>
    static D numerado(D d)
    {
        d.idDocRg = 32;
        d.nDoc = 1;
        d.numeroPropuesto = true;
        d.fecha = QDate::currentDate();
        d.motivo = QStringLiteral("Prueba");
        return d;
    }
    QVector<int> postear(const QVector<Operacion>& historia)
    {
        QVector<int> claves;
        for (const Operacion& op : historia) claves << postear(op, claves);
        return claves;
    }

    /// The database as the version before the marks left it, brought up by the program: the
    /// operations `sinMarcas` were posted before stock postings marked their place among the
    /// cost steps, the purchases `sinPasos` before purchases kept their steps at all.
    static void deAntesDeLasMarcas(const QVector<int>& sinMarcas, const QVector<int>& sinPasos)
    {
        for (int idMov : sinMarcas) EjecutarSql(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ? AND Regla = 7"), {idMov});
        for (int idMov : sinPasos) EjecutarSql(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ?"), {idMov});
        // Then the stock steps met and what operations moved were kept in cost units.
        EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Existencia = ROUND(Existencia / (SELECT UBase FROM Productos p "
                                   "WHERE p.IdProducto = CambiosCosto.IdProducto), 6), Entrada = ROUND(Entrada / (SELECT UBase "
                                   "FROM Productos p WHERE p.IdProducto = CambiosCosto.IdProducto), 6) WHERE IdPrecio = 0"));
        EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 24"));
        esquema::CrearBaseDatos();
        ASSERT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    }
    /// "operation|Anterior|Nuevo|Existencia" of each step of the product's cost that wrote a
    /// figure, in order; the operation by its index in `claves` (-1 a hand edit).
    static QStringList pasos(int producto, const QVector<int>& claves)
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMov, Anterior, Nuevo, ROUND(Existencia, 6) FROM CambiosCosto WHERE IdProducto = ? "
                                                 "AND IdPrecio = 0 AND Paso > 0 AND Regla NOT IN (7, 8, 9) ORDER BY Orden"),
                                  {producto});
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(claves.indexOf(q.value(0).toInt()))
                     .arg(Dinero::desdeVariant(q.value(1)).aTexto(4), Dinero::desdeVariant(q.value(2)).aTexto(4), q.value(3).toString());
        return r;
    }

    /// The refusal, empty when annulled.
    static QString anular(int idMov)
    {
        try {
            Transaccion t;
            anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación"), false);
            t.confirmar();
        } catch (const ErrorBaseDatos& e) {
            return e.descripcion;
        }
        return {};
    }

    int nCompra_ = 1000, nVenta_ = 0, nFactura_ = 0;
};

// Rows worked by hand: a history of Aceite (product 1), the operations annulled in turn and the
// cost left after each. The goods sold between two purchases went at the figure of their day;
// an annulment takes the later writes again over what stands without its goods.
TEST_P(CostoTrasAnulacion, FilasTrabajadasAMano)
{
    const struct {
        const char* fila;
        double costo, existencia; ///< before the history
        QVector<Operacion> historia;
        QVector<std::pair<int, const char*>> anulaciones; ///< an operation of the history, the cost left
    } casos[] = {
        {"a: su compra se vendió casi toda", 0, 0, {Compra{{{1, 10, 11}}}, Venta{1, 9}, Compra{{{1, 10, 3}}}}, {{0, "3.0000"}}},
        {"b: su compra se vendió casi toda, la siguiente más cara", 0, 0, {Compra{{{1, 10, 7}}}, Venta{1, 9}, Compra{{{1, 10, 11}}}},
         {{0, "11.0000"}}},
        {"c: ventas después de la última compra",
         5,
         5,
         {Compra{{{1, 3, 60}}}, Compra{{{1, 1, 1}}}, Venta{1, 5}},
         {{0, "4.3333"}}},
        {"d: ventas que se llevaron más que lo comprado después", 5, 5, {Compra{{{1, 3, 1}}}, Compra{{{1, 3, 60}}}, Venta{1, 7}},
         {{0, "25.6250"}}},
        {"e: existencia debida", 0, -5, {Compra{{{1, 10, 7}}}, Compra{{{1, 10, 11}}}}, {{0, "11.0000"}}},
        {"f: un ingreso que actualiza costos queda", 5, 10, {Compra{{{1, 10, 7}}}, Ingreso{1, 1, 2}}, {{0, "2.0000"}}},
        {"g: el costo a mano queda", 5, 10, {Compra{{{1, 10, 7}}}, AMano{1, 3}}, {{0, "3.0000"}}},
        {"h: las unidades regaladas son de la compra", 5, 10, {Compra{{{1, 10, 7, 2}}}, Compra{{{1, 10, 11}}}}, {{0, "8.0000"}}},
        {"h: con la línea regalada primero", 5, 10, {Compra{{{1, 10, 7, 2, true}}}, Compra{{{1, 10, 11}}}}, {{0, "8.0000"}}},
        {"i: dos anulaciones en orden",
         4,
         0,
         {Compra{{{1, 10, 5}}}, Venta{1, 2}, Compra{{{1, 10, 7}}}, Venta{1, 2}, Compra{{{1, 10, 11}}}},
         {{0, "9.5000"}, {2, "11.0000"}}},
        // Four decimals at every purchase, as posting what stands would give: 7.1470 where the
        // exact average of what stands is 7.14706.
        {"j: nueve compras anuladas en desorden",
         5,
         20,
         {Compra{{{1, 10, 7}}}, Compra{{{1, 12, 9}}}, Compra{{{1, 8, 4}}}, Compra{{{1, 10, 12}}}, Compra{{{1, 6, 8}}}, Compra{{{1, 10, 6}}},
          Compra{{{1, 15, 10}}}, Compra{{{1, 10, 5}}}, Compra{{{1, 10, 11}}}},
         {{2, "7.9223"},
          {6, "7.5682"},
          {0, "7.6410"},
          {8, "7.1470"},
          {7, "7.5172"},
          {5, "7.8333"},
          {4, "7.8095"},
          {3, "6.5000"},
          {1, "5.0000"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        for (const char* t : {"ExistenciaPVenta", "CambiosCosto", "Productos"})
            EjecutarSql(QStringLiteral("DELETE FROM %1 WHERE IdProducto = 1").arg(QLatin1String(t)));
        producto(1, c.costo, c.existencia);
        const QVector<int> claves = postear(c.historia);
        for (const auto& [i, queda] : c.anulaciones) {
            EXPECT_EQ(anular(claves[i]), QString());
            EXPECT_EQ(costo(1), QString::fromLatin1(queda)) << "tras anular la operación " << i + 1;
        }
    }
}

// What an annulment takes out of a later average is what the operation really moved in the
// warehouses and sales floors, by its stock lines, whatever cost steps it wrote: free goods, goods
// that came in without a cost written, goods sold; nothing for goods into a branch or an RMA
// point. The stock the later average met is kept in units, so that half a box taken out of 2.5
// boxes leaves exactly 2, and loose units sold out of it come back exactly however many are
// annulled, in either order. Aceite is product 1; Bebida, product 2, costs by the box of 12.
TEST_P(CostoTrasAnulacion, LoQueLaOperacionMovio)
{
    const struct {
        const char* fila;
        int producto;
        double costo, existencia; ///< before the history, the stock in units
        QVector<Operacion> historia;
        const char* antes;        ///< the cost once the history is posted
        QVector<std::pair<int, const char*>> anulaciones; ///< an operation of the history, the cost left
        const char* encontro;     ///< the stock in units the last operation's step met, once annulled
    } casos[] = {
        {"a: la compra solo regalada", 1, 10, 10, {Compra{{{1, 10, 0}}}, Compra{{{1, 10, 20}}}}, "13.3333", {{0, "15.0000"}}, "10"},
        {"b: el ingreso de lo regalado por recibir",
         1,
         10,
         10,
         {Compra{{{1, 10, 0}}, false}, Recibir{0}, Compra{{{1, 10, 20}}}},
         "13.3333",
         {{1, "15.0000"}},
         "10"},
        {"c: la compra al costo mayor sin actualizarlo", 1, 10, 10, {Compra{{{1, 10, 10}}, true, -1, true}, Compra{{{1, 10, 20}}}},
         "13.3333", {{0, "15.0000"}}, "10"},
        {"d: media caja sobre dos", 2, 24, 24, {Compra{{{2, 1, 14, 0, false, 6}}}, Compra{{{2, 1, 30, 0, false, 12}}}}, "26.5333",
         {{0, "26.0000"}}, "24"},
        {"e: media caja sobre tres", 2, 24, 36, {Compra{{{2, 1, 14, 0, false, 6}}}, Compra{{{2, 1, 30, 0, false, 12}}}}, "25.6571",
         {{0, "25.5000"}}, "36"},
        {"f: el ingreso a una sucursal", 1, 5, 10, {Ingreso{1, 10, 8, kSucursal}, Compra{{{1, 10, 12}}}}, "10.0000", {{0, "8.5000"}},
         "10"},
        {"g: lo por recibir a una sucursal",
         1,
         5,
         10,
         {Compra{{{1, 10, 8}}, false}, Recibir{0, kSucursal}, Compra{{{1, 10, 12}}}},
         "9.2500",
         {{1, "8.5000"}},
         "10"},
        {"g: lo por recibir a un punto de RMA",
         1,
         5,
         10,
         {Compra{{{1, 10, 8}}, false}, Recibir{0, kRma}, Compra{{{1, 10, 12}}}},
         "9.2500",
         {{1, "8.5000"}},
         "10"},
        {"h: el envío tras su factura",
         1,
         5,
         10,
         {Envio{1, 10}, Compra{{{1, 10, 8}}, true, 0}, Compra{{{1, 8, 11}}}},
         "7.7857",
         {{1, "6.7143"}, {0, "7.6667"}},
         "10"},
        {"i: la venta", 1, 5, 10, {Venta{1, 5}, Compra{{{1, 10, 11}}}}, "9.0000", {{0, "8.0000"}}, "10"},
        // 26 units met by the box: 2.166667 boxes counted 2, (48 + 30) / 3. Without both sales
        // it met 30, 2.5 boxes, counted 2 (halves to even): a twelfth kept to six decimals and
        // put back twice made 2.500001, counted 3.
        {"j: dos ventas sueltas antes de la caja, anuladas en orden",
         2,
         24,
         30,
         {Venta{2, 2}, Venta{2, 2}, Compra{{{2, 1, 30, 0, false, 12}}}},
         "26.0000",
         {{0, "26.0000"}, {1, "26.0000"}},
         "30"},
        {"j: en el otro orden",
         2,
         24,
         30,
         {Venta{2, 2}, Venta{2, 2}, Compra{{{2, 1, 30, 0, false, 12}}}},
         "26.0000",
         {{1, "26.0000"}, {0, "26.0000"}},
         "30"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        for (const char* t : {"ExistenciaPVenta", "CambiosCosto", "Productos"})
            EjecutarSql(QStringLiteral("DELETE FROM %1 WHERE IdProducto = ?").arg(QLatin1String(t)), {c.producto});
        producto(c.producto, c.costo, c.existencia, c.producto == 2 ? 12 : 1);
        const QVector<int> claves = postear(c.historia);
        EXPECT_EQ(costo(c.producto), QString::fromLatin1(c.antes));
        for (const auto& [i, queda] : c.anulaciones) {
            EXPECT_EQ(anular(claves[i]), QString());
            EXPECT_EQ(costo(c.producto), QString::fromLatin1(queda)) << "tras anular la operación " << i + 1;
        }
        EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT ROUND(Existencia, 6) FROM CambiosCosto WHERE IdMov = ? AND IdPrecio = 0 "
                                                    "AND Paso > 0"),
                                     {claves.back()}),
                  QStringList{QString::fromLatin1(c.encontro)});
    }
}

// A sale marks what its lines moved from the lines as it wrote them: the marks are those that
// reading its lines back gives, over one product in several lines, a presentation, an issue
// over two lots beyond their stock, and a point whose stock no cost counts.
TEST_P(CostoTrasAnulacion, LaVentaMarcaLoQueMovio)
{
    producto(1, 5, 10);
    producto(3, 2, 100);
    producto(4, 1, 3);
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'A', '2030-01-01')"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 4, 2, 2, '', 0)"));
    const struct {
        const char* fila;
        int punto;
        QVector<VentaMostrador> lineas;
        QStringList marcas; ///< "product|step|order|rule|moved"
    } casos[] = {
        {"a: un producto en dos líneas, otro por caja", kBodega, {{1, 2}, {3, 1, 0, 6}, {1, 0.5}}, {"1|1|1|7|-2.5", "3|2|1|7|-6"}},
        {"b: de dos lotes y más de lo que hay", kBodega, {{4, 7}, {1, 1}}, {"1|1|2|7|-1", "4|2|1|7|-7"}},
        {"c: en una sucursal", kSucursal, {{1, 2}, {3, 1}}, {}},
    };
    const QString marcas = QStringLiteral("SELECT IdProducto, Paso, Orden, Regla, Entrada FROM CambiosCosto WHERE IdMov = ? ORDER BY Paso");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        const int idMov = venderEnMostrador(c.lineas, c.punto);
        const QStringList escritas = prueba::FilasTexto(marcas, {idMov});
        EXPECT_EQ(escritas, c.marcas);
        Transaccion t; // rolled back
        // Told again what it moved, as a posting that wrote more lines does: its marks are its own
        // steps now, and stay as they are.
        QMap<int, double> netos;
        for (const QString& m : c.marcas) netos.insert(m.section(QLatin1Char('|'), 0, 0).toInt(), m.section(QLatin1Char('|'), 4).toDouble());
        costos::AnotarMovido(idMov, netos, true);
        EXPECT_EQ(prueba::FilasTexto(marcas, {idMov}), escritas) << "anotadas otra vez";
        EjecutarSql(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ?"), {idMov});
        costos::AnotarMovido(idMov);
        EXPECT_EQ(prueba::FilasTexto(marcas, {idMov}), escritas) << "leídas de sus líneas";
    }
}

// Goods to come: a purchase with "Ingresar a" unticked is averaged in once, by the receipt that
// takes its goods, at the purchase's price; until then no write counts them. The 28 on hand are
// then worth what was paid for them, and each side's annulment takes back its own.
TEST_P(CostoTrasAnulacion, MercaderiaPorRecibir)
{
    const struct {
        const char* caso;
        QVector<int> anulaciones; ///< 0 the purchase to come, 1 the later purchase, 2 the receipt
        QStringList quedan;
    } casos[] = {
        // Without the receipt: 8 at 5 and 10 at 11; then the purchase waits for its goods again
        // and goes with nothing to take back; then 5.
        {"el ingreso, la compra por recibir, la otra", {2, 0, 1}, {"8.3333", "8.3333", "5.0000"}},
        // Without the later purchase: 8 at 5, then the 10 at 7 received.
        {"la otra compra, el ingreso", {1, 2}, {"6.1111", "5.0000"}},
    };
    int producto = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++producto;
        this->producto(producto, 5, 8);
        const QVector<int> claves = postear({Compra{{{producto, 10, 7}}, false}, Compra{{{producto, 10, 11}}}, Recibir{0}});
        EXPECT_EQ(costo(producto), QStringLiteral("7.8571")); // 220 / 28
        QStringList quedan;
        for (int i : c.anulaciones) {
            EXPECT_EQ(anular(claves[i]), QString());
            quedan << costo(producto);
        }
        EXPECT_EQ(quedan, c.quedan);
    }
    // Before its receipt is annulled the purchase is held by it.
    ++producto;
    this->producto(producto, 5, 8);
    const QVector<int> claves = postear({Compra{{{producto, 10, 7}}, false}, Recibir{0}});
    EXPECT_EQ(costo(producto), QStringLiteral("6.1111"));
    EXPECT_NE(anular(claves[0]), QString());
}

// Goods sent ahead of their invoice are in stock from the shipment: the invoice that joins them
// averages them in once, line by line as a receipt would (free goods joining the stock), over the
// stock without them; annulled, it leaves them waiting for an invoice again, and a later purchase
// is taken again over the same stock.
TEST_P(CostoTrasAnulacion, EnvioQueUneLaFactura)
{
    const struct {
        const char* caso;
        QVector<Linea> lineas;
        const char* unida;  ///< once the invoice joins the shipment
        const char* luego;  ///< after 8 more at 11
        const char* queda;  ///< once the invoice is annulled
    } casos[] = {
        {"una línea", {{1, 10, 8}}, "6.5000", "7.7857", "6.7143"},
        {"con regalo después", {{1, 10, 8, 2}}, "6.5000", "7.7000", "6.6000"},
        {"con regalo primero", {{1, 10, 8, 2, true}}, "6.3636", "7.6000", "6.6000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : {"ExistenciaPVenta", "CambiosCosto", "Productos"})
            EjecutarSql(QStringLiteral("DELETE FROM %1 WHERE IdProducto = 1").arg(QLatin1String(t)));
        producto(1, 5, 10);
        stock::DatosIngreso e;
        e.pendienteCompra = true;
        e.lineas = {lineaIngreso(1, c.lineas[0].cantidad + c.lineas[0].gratis, 8)};
        const int envio = ValorSql(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE IdMov = ?"), {ingresar(e)}).toInt();
        EXPECT_EQ(costo(1), QStringLiteral("5.0000"));
        const int factura = comprar({c.lineas, false}, envio);
        EXPECT_EQ(costo(1), QString::fromLatin1(c.unida));
        comprar({{{1, 8, 11}}});
        EXPECT_EQ(costo(1), QString::fromLatin1(c.luego));
        EXPECT_EQ(anular(factura), QString());
        EXPECT_EQ(costo(1), QString::fromLatin1(c.queda));
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = ?"), {envio}).toInt(),
                  codigos::EstadosMovPVenta::Pendiente);
    }
}

// The replay model: each product's cost, stock and cost steps, from its first state, through the
// live operations in the order posted, as the postings would write them had the annulled ones
// never been posted. Costs in ten-thousandths, the stock in units. The program divides in
// floating point, so a quotient that falls on a half may round the other way: one
// ten-thousandth apart is the same figure.
struct Modelo {
    struct Hecho {
        Operacion op;
        int idMov = 0;
        bool vivo = true;
        bool escrito = true; ///< a hand edit that changed the figure, and so wrote a step
    };
    /// A step as the model writes it: the operation (its index; -1 a hand edit), the figures and
    /// the stock met in units (NaN where none is kept).
    struct Paso {
        int hecho;
        qint64 anterior, nuevo;
        double existencia;
        bool marca = false; ///< no figure kept
    };
    struct Estado {
        qint64 costo = 0;
        double existencia = 0, uBase = 1;
        QVector<Paso> pasos;
    };
    QHash<int, Estado> inicio;
    QVector<Hecho> hechos;

    static qint64 cents(double v) { return qint64(std::llround(v * 10000)); }
    static double exacta(double v) { return std::round(v * 1000000.0) / 1000000.0; }
    static bool cuenta(int punto) { return punto == kBodega; }

    Estado replay(int producto, int hasta = -1) const
    {
        Estado e = inicio.value(producto);
        auto anotar = [&](int h, qint64 nuevo, double existencia) {
            e.pasos.append({h, e.costo, nuevo, existencia});
            e.costo = nuevo;
        };
        // The stock met in units, counted in whole cost units; the goods in cost units.
        auto promediar = [&](int h, double existencia, double cantidad, qint64 importe) {
            const double n = std::nearbyint(exacta(existencia / e.uBase));
            qint64 c = e.costo;
            if (n < 1) c = cantidad > 0 ? std::llround(importe / cantidad) : c;
            else if (n + cantidad != 0) c = std::llround((long double)(e.costo * qint64(n) + importe) / (n + cantidad));
            anotar(h, c, exacta(existencia));
        };
        for (int h = 0; h < hechos.size() && h != hasta; ++h) {
            if (!hechos[h].vivo) continue;
            const Operacion& op = hechos[h].op;
            const qsizetype pasos = e.pasos.size();
            const double antes = e.existencia;
            if (const auto* compra = std::get_if<Compra>(&op)) {
                if (!compra->ingreso) continue; // averaged by its receipt
                // The goods of a shipment it joins are in stock already: each line meets the
                // stock without the goods of it and of the lines after it.
                double enviadas = 0;
                if (compra->envio >= 0)
                    for (const Linea& l : compra->lineas)
                        if (l.producto == producto) enviadas += (l.cantidad + l.gratis) * l.unidades;
                auto linea = [&](double cantidad, double costo, double unidades) {
                    if (costo > 0) promediar(h, e.existencia - enviadas, cantidad * unidades / e.uBase, cents(cantidad * costo));
                    if (compra->envio < 0) e.existencia += cantidad * unidades;
                    else enviadas -= cantidad * unidades;
                };
                for (const Linea& l : compra->lineas) {
                    if (l.producto != producto) continue;
                    if (l.gratisPrimero) linea(l.gratis, 0, l.unidades);
                    linea(l.cantidad, l.costo, l.unidades);
                    if (!l.gratisPrimero) linea(l.gratis, 0, l.unidades);
                }
            } else if (const auto* r = std::get_if<Recibir>(&op)) {
                // Line by line as the purchase keeps them, each averaged over the counted stock.
                const Compra& compra = std::get<Compra>(hechos[r->compra].op);
                auto linea = [&](double cantidad, double costo) {
                    if (costo > 0) promediar(h, e.existencia, cantidad / e.uBase, cents(cantidad * costo));
                    if (cuenta(r->punto)) e.existencia += cantidad;
                };
                for (const Linea& l : compra.lineas) {
                    if (l.producto != producto) continue;
                    if (l.gratisPrimero) linea(l.gratis, 0);
                    linea(l.cantidad, l.costo);
                    if (!l.gratisPrimero) linea(l.gratis, 0);
                }
            } else if (const auto* v = std::get_if<Venta>(&op)) {
                if (v->producto == producto) e.existencia -= v->cantidad;
            } else if (const auto* v = std::get_if<VentaMostrador>(&op)) {
                if (v->producto == producto) e.existencia -= v->cantidad * v->unidades;
            } else if (const auto* i = std::get_if<Ingreso>(&op)) {
                if (i->producto != producto) continue;
                anotar(h, cents(i->costo), std::nan(""));
                if (cuenta(i->punto)) e.existencia += i->cantidad;
            } else if (const auto* m = std::get_if<AMano>(&op)) {
                if (m->producto == producto && hechos[h].escrito) anotar(-1, cents(m->costo), std::nan(""));
            } else if (const auto* s = std::get_if<Envio>(&op)) {
                if (s->producto == producto) e.existencia += s->cantidad;
            } else if (const auto* t = std::get_if<Traspaso>(&op)) {
                if (t->producto == producto) e.existencia += t->cantidad * (int(cuenta(t->destino)) - int(cuenta(t->origen)));
            } else if (const auto* d = std::get_if<Devolucion>(&op)) {
                if (d->producto == producto) e.existencia += d->cantidad;
            } else if (const auto* p = std::get_if<Produccion>(&op)) {
                if (p->materia == producto) e.existencia -= p->cantidad;
                if (p->producto == producto) e.existencia += p->generada;
            }
            // What moved the counted stock and wrote no step of the cost keeps its place.
            if (e.pasos.size() == pasos && std::abs(e.existencia - antes) > 0.0000005) e.pasos.append({h, 0, 0, std::nan(""), true});
        }
        return e;
    }

    /// The cost and every step of the product as the program left them, against the replay.
    void comparar(int producto) const
    {
        const Estado e = replay(producto);
        EXPECT_LE(std::abs(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = ?"), {producto}))
                               .diezmilesimas()
                           - e.costo),
                  1)
            << "costo";
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMov, Anterior, Nuevo, Existencia FROM CambiosCosto WHERE IdProducto = ? "
                                                 "AND IdPrecio = 0 AND Paso > 0 ORDER BY Orden"),
                                  {producto});
        qsizetype i = 0;
        for (; q.next(); ++i) {
            ASSERT_LT(i, e.pasos.size()) << "un paso de más: el del movimiento " << q.value(0).toInt();
            const Paso& p = e.pasos[i];
            SCOPED_TRACE(testing::Message() << "paso " << i + 1 << ", de la operación " << p.hecho + 1);
            EXPECT_EQ(q.value(0).toInt(), p.hecho < 0 ? -producto : hechos[p.hecho].idMov);
            if (p.marca) {
                EXPECT_TRUE(q.value(1).isNull() && q.value(2).isNull()) << "una marca sin cifras";
            } else {
                EXPECT_LE(std::abs(Dinero::desdeVariant(q.value(1)).diezmilesimas() - p.anterior), 1) << "anterior";
                EXPECT_LE(std::abs(Dinero::desdeVariant(q.value(2)).diezmilesimas() - p.nuevo), 1) << "nuevo";
            }
            if (std::isnan(p.existencia)) EXPECT_TRUE(q.value(3).isNull()) << "existencia";
            else EXPECT_EQ(exacta(q.value(3).toDouble()), p.existencia) << "existencia";
        }
        EXPECT_EQ(i, e.pasos.size()) << "pasos que faltan";
    }
};

// Seeded histories of two products, Aceite by the unit and Bebida by the box of 12: purchases by
// the unit, by half boxes and by boxes, with free units or only free ones; purchases of goods to
// come received into the warehouse, a branch or an RMA point; shipments joined by their invoices;
// sales, Bebida's at the counter by loose units, six-packs and boxes; receipts that update costs;
// transfers to and from points the cost does not count; client returns; production; a hand edit.
// Then every operation but the hand edit that can be, in random order: after each annulment both
// costs and every step standing are what the model makes of what stands, the stock each step
// met to the millionth of a unit.
TEST_P(CostoTrasAnulacion, ComoSiNuncaSeHubieraPosteado)
{
    for (quint32 semilla = 1; semilla <= 20; ++semilla) {
        SCOPED_TRACE(testing::Message() << "semilla " << semilla);
        QRandomGenerator azar(semilla);
        const int a = int(100 + 2 * semilla), b = a + 1; // b by the box
        Modelo m;
        for (int p : {a, b}) {
            const int uBase = p == b ? 12 : 1;
            const double costo = azar.bounded(1, 20) * uBase, existencia = azar.bounded(0, 15) * (p == b ? 6 : 1);
            producto(p, costo, existencia, uBase);
            m.inicio.insert(p, {Modelo::cents(costo), existencia, double(uBase), {}});
        }
        EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) "
                                   "VALUES (?, ?, ?, 'Six', 6, 1), (?, ?, ?, 'Caja', 12, 1)"),
                    {b * 2 + 1, b, QStringLiteral("S%1").arg(b), b * 2 + 2, b, QStringLiteral("C%1").arg(b)});
        auto otro = [&](int p) { return p == a ? b : a; };
        auto unidades = [&](int p) { return p == a ? 1.0 : QVector<double>{1, 6, 12}[azar.bounded(3)]; };
        const int operaciones = 16, mano = azar.bounded(operaciones);
        for (int k = 0; k < operaciones; ++k) {
            const int p = azar.bounded(2) ? a : b;
            const int tipo = azar.bounded(12);
            const int puntos[] = {kBodega, kSucursal, kRma};
            if (k == mano) m.hechos.append({AMano{p, double(azar.bounded(1, 25) * (p == b ? 12 : 1))}});
            else if (tipo < 3) {
                Compra c;
                for (int n = 1 + azar.bounded(2), i = 0; i < n; ++i) {
                    const int q = i == 0 ? p : otro(p);
                    c.lineas << Linea{q, double(azar.bounded(1, 5)), azar.bounded(0, 4) == 0 ? 0.0 : azar.bounded(2, 41) / 2.0 * unidades(q),
                                      azar.bounded(4) == 0 ? double(azar.bounded(1, 3)) : 0.0, azar.bounded(2) == 0, 1};
                    c.lineas.back().unidades = unidades(q);
                    if (c.lineas.back().costo > 0) c.lineas.back().costo = azar.bounded(2, 41) / 2.0 * c.lineas.back().unidades;
                }
                m.hechos.append({c});
            } else if (tipo == 3) {
                // Goods to come of Aceite, received later into one of the points.
                m.hechos.append({Compra{{{a, double(azar.bounded(1, 9)), azar.bounded(2, 41) / 2.0, azar.bounded(3) == 0 ? 2.0 : 0.0}},
                                        false}});
                m.hechos.append({Recibir{int(m.hechos.size()) - 1, puntos[azar.bounded(3)]}});
                ++k;
            } else if (tipo == 4) {
                const double enviadas = azar.bounded(2, 9);
                m.hechos.append({Envio{a, enviadas}});
                m.hechos.append({Compra{{{a, enviadas - 1, azar.bounded(2, 41) / 2.0, 1}}, true, int(m.hechos.size()) - 1}});
                ++k;
            } else if (tipo < 7 && p == b) {
                // Bebida at the counter: loose units, six-packs or whole boxes.
                const int forma = azar.bounded(3);
                m.hechos.append({VentaMostrador{b, double(forma == 0 ? azar.bounded(1, 12) : azar.bounded(1, 3)),
                                                forma == 0 ? 0 : b * 2 + forma, forma == 0 ? 1.0 : 6.0 * forma}});
            } else if (tipo < 7) m.hechos.append({Venta{p, double(azar.bounded(1, 9))}});
            else if (tipo == 7) m.hechos.append({Ingreso{p, double(azar.bounded(1, 6)), double(azar.bounded(1, 16)), puntos[azar.bounded(2)]}});
            else if (tipo == 8) {
                const int desde = azar.bounded(2) ? kBodega : kRma;
                m.hechos.append({Traspaso{p, double(azar.bounded(1, 6)), desde, desde == kRma ? kBodega : puntos[1 + azar.bounded(2)]}});
            } else if (tipo == 9) m.hechos.append({Devolucion{p, double(azar.bounded(1, 5))}});
            else m.hechos.append({Produccion{a, double(azar.bounded(1, 7)), b, double(azar.bounded(1, 13))}});
        }
        QVector<int> claves;
        for (int h = 0; h < m.hechos.size(); ++h) {
            if (const auto* mano = std::get_if<AMano>(&m.hechos[h].op))
                m.hechos[h].escrito = m.replay(mano->producto, h).costo != Modelo::cents(mano->costo);
            claves << postear(m.hechos[h].op, claves);
            m.hechos[h].idMov = claves.back();
        }
        for (int p : {a, b}) {
            SCOPED_TRACE(testing::Message() << "producto " << p);
            m.comparar(p);
        }
        if (HasFailure()) return;

        QVector<int> anulables;
        for (int i = 0; i < m.hechos.size(); ++i)
            if (!std::holds_alternative<AMano>(m.hechos[i].op)) anulables << i;
        std::shuffle(anulables.begin(), anulables.end(), azar);
        for (int i : anulables) {
            // The purchase a live receipt took and the shipment a live invoice joined wait for it.
            bool tomado = false;
            for (const auto& h : m.hechos) {
                const auto* r = std::get_if<Recibir>(&h.op);
                const auto* c = std::get_if<Compra>(&h.op);
                tomado |= h.vivo && ((r && r->compra == i) || (c && c->envio == i));
            }
            if (tomado) {
                EXPECT_NE(anular(claves[i]), QString()) << "la operación " << i + 1;
                continue;
            }
            ASSERT_EQ(anular(claves[i]), QString()) << "la operación " << i + 1;
            m.hechos[i].vivo = false;
            for (int p : {a, b}) {
                SCOPED_TRACE(testing::Message() << "producto " << p << " tras anular la operación " << i + 1);
                m.comparar(p);
            }
            if (HasFailure()) return;
        }
    }
}

// A database brought up from the version before the marks: a sale or a transfer posted then
// has no mark, a purchase posted before cost steps were kept has no step at all. The upgrade
// marks each where its movement key falls among the cost steps, so that its annulment takes the
// later averages again without what it moved, their records with them. The old purchase found
// 5 (6 over its 10 and the 10 it met, worked back from the 5 the later purchase met after the
// sale of 15): without it that purchase met less than a unit and took its own price.
TEST_P(CostoTrasAnulacion, OperacionesDeAntesDeLasMarcas)
{
    const struct {
        const char* fila;
        QVector<Operacion> historia;
        QVector<int> sinMarcas, sinPasos; ///< indices in the history
        const char* antes;
        QStringList pasos; ///< the later purchase's step, once the first operation is annulled
        const char* queda;
    } casos[] = {
        {"una venta", {Venta{1, 5}, Compra{{{1, 10, 11}}}}, {0}, {}, "9.0000", {"1|5.0000|8.0000|10"}, "8.0000"},
        {"un traspaso a una sucursal",
         {Traspaso{1, 4, kBodega, kSucursal}, Compra{{{1, 10, 11}}}},
         {0},
         {},
         "8.7500",
         {"1|5.0000|8.0000|10"},
         "8.0000"},
        {"una compra de antes de los pasos del costo",
         {Compra{{{1, 10, 7}}}, Venta{1, 15}, Compra{{{1, 10, 12}}}},
         {1},
         {0},
         "10.0000",
         {"2|5.0000|12.0000|-5"},
         "12.0000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        for (const char* t : {"ExistenciaPVenta", "CambiosCosto", "Productos"})
            EjecutarSql(QStringLiteral("DELETE FROM %1 WHERE IdProducto = 1").arg(QLatin1String(t)));
        producto(1, 5, 10);
        const QVector<int> claves = postear(c.historia);
        QVector<int> sinMarcas, sinPasos;
        for (int i : c.sinMarcas) sinMarcas << claves[i];
        for (int i : c.sinPasos) sinPasos << claves[i];
        deAntesDeLasMarcas(sinMarcas, sinPasos);
        EXPECT_EQ(costo(1), QString::fromLatin1(c.antes));
        EXPECT_EQ(anular(claves[0]), QString());
        EXPECT_EQ(costo(1), QString::fromLatin1(c.queda));
        EXPECT_EQ(pasos(1, claves), c.pasos);
    }
}

// Where the place of an operation from before the marks cannot be known, its annulment is
// refused, saying why and which cost to set by hand; once set by hand, the annulment leaves
// that figure. Two purchases whose steps were written against their keys' order, a sale's key
// between them: it may have come before either. A purchase from before cost steps that met no
// stock, a client's return of 5 after it, then a purchase that met those 5: the cost it found
// is nowhere to be worked back from.
TEST_P(CostoTrasAnulacion, LugarQueNoSeSabe)
{
    const struct {
        const char* caso;
        double existencia;
        QVector<Operacion> historia;
        int anulada, promedio; ///< the operation annulled, the average its refusal names
        const char* rechazo;   ///< %1: that average's description
    } casos[] = {
        {"claves cruzadas",
         10,
         {Compra{{{1, 10, 7}}}, Venta{1, 3}, Compra{{{1, 10, 11}}}},
         1,
         0,
         "No se sabe si este movimiento fue antes o después de %1, que promedió el costo de Producto 1: es de antes de que se "
         "anotara su lugar entre los cambios del costo. Fije a mano el costo de Producto 1 y vuelva a anularlo, o anule primero "
         "ese movimiento."},
        {"el costo que encontró",
         0,
         {Compra{{{1, 10, 7}}}, Devolucion{1, 5}, Compra{{{1, 10, 11}}}},
         0,
         2,
         "No se sabe qué costo tenía Producto 1 antes de esta compra, que es de antes de que se guardaran los cambios del costo, "
         "y %1 lo cambió después. Fije a mano el costo de Producto 1 y vuelva a anularla, o anule primero ese movimiento."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : {"ExistenciaPVenta", "CambiosCosto", "Productos"})
            EjecutarSql(QStringLiteral("DELETE FROM %1 WHERE IdProducto = 1").arg(QLatin1String(t)));
        producto(1, 5, c.existencia);
        const QVector<int> claves = postear(c.historia);
        if (c.anulada == 1) {
            // The later purchase wrote first: its key was taken after the earlier one's.
            EjecutarSql(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ?"), {claves[1]});
            for (const auto& [mov, orden] : {std::pair{claves[0], 100}, {claves[2], 1}, {claves[0], 2}})
                EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Orden = ? WHERE IdMov = ? AND Paso > 0 AND IdPrecio = 0"), {orden, mov});
            deAntesDeLasMarcas({claves[1]}, {});
        } else {
            deAntesDeLasMarcas({claves[1]}, {claves[0]});
        }
        const QString descripcion =
            QStringLiteral("\"%1\" del %2")
                .arg(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {claves[c.promedio]}).toString(),
                     QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(anular(claves[c.anulada]), QString::fromUtf8(c.rechazo).arg(descripcion));
        postear(AMano{1, 9}, claves);
        EXPECT_EQ(anular(claves[c.anulada]), QString());
        EXPECT_EQ(costo(1), QStringLiteral("9.0000"));
    }
}

// A purchase followed by steps written before they kept the stock they met (as the upgrade
// leaves them) is refused while a later average stands, which cannot be taken again without
// it, naming it; annulled first, that one leaves the purchase nothing to take again. A figure
// set later needs neither: it stands.
TEST_P(CostoTrasAnulacion, PasosDeAntesDeGuardarLaExistencia)
{
    const struct {
        const char* caso;
        Operacion luego;
        const char* rechazo; ///< %1: the later purchase's number
        const char* queda;   ///< once the purchase is annulled
    } casos[] = {
        {"otra compra después", Compra{{{1, 10, 11}}}, "El costo de Producto 1 fue cambiado después por \"Compra a proveedor Molino con "
                                                       "Factura No. %1\" del %2. Anule primero ese movimiento.",
         "5.0000"},
        {"el costo a mano después", AMano{1, 9}, "", "9.0000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* t : {"ExistenciaPVenta", "CambiosCosto", "Productos"})
            EjecutarSql(QStringLiteral("DELETE FROM %1 WHERE IdProducto = 1").arg(QLatin1String(t)));
        producto(1, 5, 10);
        const int antigua = comprar({{{1, 10, 7}}});
        const int luego = postear(c.luego, {});
        EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Existencia = NULL, Entrada = NULL"));
        const QString rechazo = QString::fromUtf8(c.rechazo).arg(nCompra_).arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(anular(antigua), rechazo);
        if (luego != 0 && !rechazo.isEmpty()) {
            EXPECT_EQ(anular(luego), QString());
            EXPECT_EQ(anular(antigua), QString());
        }
        EXPECT_EQ(costo(1), QString::fromLatin1(c.queda));
    }
}

// A hand edit takes the product's row before it reads the cost: while another station's
// purchase holds the row, the edit waits, replaces what the purchase wrote and is recorded after
// it; annulling the purchase then leaves the hand's figure.
TEST_P(CostoTrasAnulacion, ElCostoAManoEsperaLaFila)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    producto(1, 5, 10);
    const int compra = comprar({{{1, 10, 7}}});
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_, {QStringLiteral("UPDATE Productos SET Costo = Costo WHERE IdProducto = 1")},
                                       [] {
                                           Transaccion t;
                                           catalogo::EscribirCosto(1, false, Dinero(3));
                                           t.confirmar();
                                       },
                                       {QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, "
                                                       "Orden, Regla, Entrada) VALUES (9000, 1, 1, 0, 6, 9, (SELECT MAX(Orden) + 1 "
                                                       "FROM CambiosCosto WHERE IdProducto = 1 AND IdPrecio = 0 AND Paso > 0), 4, 0)"),
                                        QStringLiteral("UPDATE Productos SET Costo = 9 WHERE IdProducto = 1")}),
              "");
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT IdMov, Orden, Anterior, Nuevo FROM CambiosCosto WHERE IdProducto = 1 "
                                                "ORDER BY Orden")),
              (QStringList{QStringLiteral("%1|1|5|6").arg(compra), QStringLiteral("9000|2|6|9"), QStringLiteral("-1|3|9|3")}));
    EXPECT_EQ(anular(compra), QString());
    EXPECT_EQ(costo(1), QStringLiteral("3.0000"));
}

// The average a write makes, as posted and as taken again: over the stock it met, its own price
// with less than a unit there, and the figure it found where nothing has a unit to divide by
// (no goods and no stock; goods that cancel the stock), never a division by zero.
TEST(Promedio, CasosDeUnaEscritura)
{
    const struct {
        const char* caso;
        double existencia, cantidad;
        int importe;
        const char* queda; ///< from a cost of 5
    } casos[] = {
        {"sobre la existencia", 10, 10, 70, "6.0000"},
        {"sin existencia", 0, 10, 70, "7.0000"},
        {"existencia debida", -5, 10, 70, "7.0000"},
        {"sin unidades ni existencia", 0, 0, 0, "5.0000"},
        {"unidades que anulan la existencia", 4, -4, 10, "5.0000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(costos::Promediar(Dinero(5), {c.existencia, c.cantidad, Dinero(c.importe)}).aTexto(4), QString::fromLatin1(c.queda));
    }
}

ZELBO_INSTANCIAR_BD(CostoTrasAnulacion);

} // namespace
