#pragma once
// Fixture of the goods settlement tests: the route seller 5 "Rudy Ruta" with his truck (point
// of sale 9), his account -5 and his cash box -5; products "Jugo" (500, UBase 1, cost 8), its
// six-pack "Jugo Six" (600), "Galleta" (501, UBase 12, cost 24) and the combo "Combo" (502: two
// Jugo and one Galleta, and a service); lots 2 (March) and 3 (January); document 2 "Factura" at
// number 40; the day D the goods go out and come back.

#include "RutaPrueba.h"
#include "route/CuadreVendedor.h"
#include "route/PosteoCuadre.h"
#include "sales/ConsignacionRutero.h"

namespace prueba {

class PruebaCuadre : public PruebaRuta {
protected:
    static inline const QDate D{2026, 3, 10};

    void SetUp() override
    {
        PruebaRuta::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        catalogo();
        sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (9, 'Camión Rudy', -5, 1)"));
        sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) "
                           "VALUES (5, 'Rudy', 'Ruta', 0, 0, 1), (6, 'Sara', 'Sala', 0, 1, 1)"));
        cliente(-5, QStringLiteral("Rudy"), QStringLiteral("Ruta"));
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (-5, 9, 'Caja Rudy', 0, 1)"));
        const char* productos[][4] = {{"500", "Jugo", "8", "1"}, {"501", "Galleta", "24", "12"}, {"502", "Combo", "40", "1"}};
        for (const auto& p : productos)
            sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, "
                               "Estado, CodBar, IdProveedor) VALUES (?, 1, 1, 1, 1, ?, ?, ?, ?, 1, ?, 1)"),
                {QString::fromLatin1(p[0]).toInt(), QStringLiteral("K") + QString::fromLatin1(p[0]), QString::fromUtf8(p[1]),
                 QString::fromLatin1(p[2]).toDouble(), QString::fromLatin1(p[3]).toInt(), QStringLiteral("99") + QString::fromLatin1(p[0])});
        sql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar) "
                           "VALUES (600, 500, 'K6', 'Jugo Six', 6, 1, '99600')"));
        sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES "
                           "(502, 0, 500, 1, 0, 2, 0, 1), (502, 0, 501, 1, 0, 1, 0, 2), (502, 0, 300, 2, 0, 1, 0, 3)"));
        sql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'L-MAR', '2027-03-01'), (3, 'L-ENE', '2027-01-01')"));
        sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 40 WHERE IdDocRg = 2"));
    }

    /// `base` units of Jugo consigned to the seller from "Sala Central" through the consignment's posting.
    static void consignarDeSala(const QDate& f, double base)
    {
        zelbo::ventas::Consignacion con;
        con.idRutero = 5;
        con.rutero = QStringLiteral("Rudy Ruta");
        con.idPVenta = 1;
        con.sala = QStringLiteral("Sala Central");
        con.idDocRg = 1;
        con.fecha = f;
        con.etiqueta = QStringLiteral("Consignación");
        zelbo::ventas::PostearConsignacion(con, {{500, 0, base}});
    }
    /// Base units moved into the truck on `f` (a consignment's stock-in line) in lot `lote`.
    static void consignar(const QDate& f, int producto, int derivado, double base, int lote = 1)
    {
        const int mov = entero(QStringLiteral("SELECT COALESCE(MAX(IdMovPV), 0) + 1 FROM MovPVenta"));
        sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                           "VALUES (?, 0, 9, 1, 0, ?, 'Consignación', 1, 1)"),
            {mov, f});
        const int det = entero(QStringLiteral("SELECT COALESCE(MAX(IdDetMovPV), 0) + 1 FROM DetalleMovPVenta"));
        sql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                           "VALUES (?, ?, ?, ?, 0, ?)"),
            {det, mov, producto, base, derivado});
        existencia(9, producto, derivado, lote, base);
    }
    /// Adds to a stock row, creating it.
    static void existencia(int punto, int producto, int derivado, int lote, double delta)
    {
        sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                           "VALUES (?, ?, ?, ?, '', ?) ON CONFLICT (IdPVenta, IdProducto, IdLote, IdDerivadoDet) "
                           "DO UPDATE SET Existencia = ExistenciaPVenta.Existencia + excluded.Existencia"),
            {punto, producto, lote, delta, derivado});
    }
    /// A sale of the seller at his truck on `f`: `cantidad` line units, taken out of lot 1.
    static void vender(const QDate& f, int producto, int derivado, double cantidad, double uBase = 1)
    {
        const int venta = entero(QStringLiteral("SELECT COALESCE(MAX(IdVenta), 0) + 1 FROM Ventas"));
        sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                           "VALUES (?, 0, 9, 10, 1, '0', ?, 0, 0, 1)"),
            {venta, f});
        sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (?, 5)"), {venta});
        sql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                           "VALUES (?, ?, 1, ?, ?, ?, 0, 0, 0)"),
            {venta, venta, producto, derivado, cantidad});
        existencia(9, producto, derivado, 1, -cantidad * uBase);
    }
    /// A fixed predetermined price of the client type 1.
    static void precio(int id, int producto, int derivado, double monto)
    {
        sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado) "
                           "VALUES (?, 1, ?, ?, 1, 'Normal', ?, 1, 0, -1, 1)"),
            {id, producto, derivado, monto});
    }
    /// A line as the screen hands it over.
    static zelbo::ruta::LineaCuadre linea(int producto, int derivado, double uBase, double consignado, double vendidoO,
                                          double devolucion, double diferencia, double precio = 0)
    {
        zelbo::ruta::LineaCuadre l;
        l.idProducto = producto;
        l.idDerivado = derivado;
        l.uBase = uBase;
        l.consignado = consignado;
        l.vendidoO = vendidoO;
        l.devolucion = devolucion;
        l.diferencia = diferencia;
        l.precio = zelbo::Dinero::desdeDouble(precio);
        zelbo::ruta::RecalcularLinea(l, zelbo::ruta::ColCuadre::Devolucion);
        return l;
    }
    /// The settlement of D with these lines, both destinations and the screen's totals.
    static zelbo::ruta::CuadrePorGuardar cuadre(std::vector<zelbo::ruta::LineaCuadre> lineas)
    {
        zelbo::ruta::CuadrePorGuardar c;
        c.idVendedor = 5;
        c.vendedor = QStringLiteral("Rudy Ruta");
        c.desde = c.hasta = D;
        c.textoHasta = QStringLiteral("10/mar/26");
        c.idDocRg = 2;
        c.documento = QStringLiteral("Factura");
        c.nDoc = 40;
        c.idDestino = 1;
        c.idDestino2 = 2;
        c.lineas = std::move(lineas);
        const auto t = zelbo::ruta::CalcularTotales(c.lineas);
        c.diferencia = t.diferencia;
        c.vendido = t.vendido;
        return c;
    }
    /// Stock of a point by product and presentation, lots summed: "product|presentation|stock".
    static QStringList existencias(int punto)
    {
        return filas(QStringLiteral("SELECT IdProducto, IdDerivadoDet, ROUND(SUM(Existencia), 6) FROM ExistenciaPVenta "
                                    "WHERE IdPVenta = ? GROUP BY IdProducto, IdDerivadoDet ORDER BY IdProducto, IdDerivadoDet"),
                     {punto});
    }
};

} // namespace prueba
