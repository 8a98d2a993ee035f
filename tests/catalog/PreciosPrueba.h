/*
 * Adds a second customer type and a document type to the catalogue rows, then offers static
 * builders that insert by plain SQL and so bypass the ValidarProducto and GuardarProducto path of
 * guardarNuevo. The caller picks the ids of products, presentations, services and purchases, while
 * price rows number themselves. Codes and barcodes derive from those ids, so an id should be used
 * once per table. preciosDe reads back what precio, or the code under test, left in Precios.
 */
#pragma once
// Fixture of the price and service tests: the catalogue fixture plus builders of price rows,
// presentations, services and purchases written straight to the tables.

#include "CatalogoPrueba.h"

namespace prueba {

class PruebaPrecios : public PruebaCatalogo {
protected:
    void SetUp() override
    {
        PruebaCatalogo::SetUp();
        // The early return in the base SetUp leaves only that function, so the check is repeated
        // here to avoid inserting into a schema that was not set up.
        if (HasFatalFailure() || IsSkipped()) return;
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (2, 'Mayorista', 1, 2) "
                                              "ON CONFLICT DO NOTHING"));
        // Key 7 is the IdDocRg that compra writes in its purchases.
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (7, 1, 'Factura', 1, 0) "
                                              "ON CONFLICT DO NOTHING"));
    }

    /// A stored price row; returns its key.
    static int precio(int item, int tipo, int tipoP, const char* valor, const QString& nombre, int pred = 0, int derivado = 0,
                      int tipoC = 1)
    {
        // An empty table gives key 1; a highest key of 5 gives 6. Keys therefore rise in the order
        // of the calls.
        const int k = zelbo::ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdPrecio), 0) + 1 FROM Precios")).toInt();
        // Values bind by position, and tipo goes before item, the reverse of the parameter order.
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, "
                                              "TipoP, CMinima, Pred, Estado, TipoPago) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 1, 0)"),
                               {k, tipo, item, derivado, tipoC, nombre, QString::fromLatin1(valor).toDouble(), tipoP, pred});
        return k;
    }
    /// A product with a code, name, cost and base units, and no price.
    static int productoSimple(int id, const QString& nombre, const char* costo, double ubase = 1, int estado = 1)
    {
        // Family, brand and supplier 1 come from the catalogue SetUp. Id 7 gets code C7 and
        // barcode B7.
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, "
                                              "Descripcion, Costo, UBase, Estado, CodBar, Valor1, IdProveedor) "
                                              "VALUES (?, 1, 1, 1, 1, ?, ?, '', ?, ?, ?, ?, '0', 1)"),
                               {id, QStringLiteral("C%1").arg(id), nombre, QString::fromLatin1(costo).toDouble(), ubase, estado,
                                QStringLiteral("B%1").arg(id)});
        return id;
    }
    // Id 3 gets code D3 and barcode DB3, which keeps them apart from the C and B prefixes of
    // productoSimple.
    static int derivado(int id, int producto, const QString& nombre, double cantidad)
    {
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1) "
                                              "VALUES (?, ?, ?, ?, ?, 1, ?, '0')"),
                               {id, producto, QStringLiteral("D%1").arg(id), nombre, cantidad, QStringLiteral("DB%1").arg(id)});
        return id;
    }
    // Written with IdTipo 2, where productoSimple writes 1.
    static int servicio(int id, const QString& nombre, const char* costo, int estado = 1)
    {
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                                              "VALUES (?, 2, ?, ?, 'Servicio', ?, ?)"),
                               {id, QStringLiteral("S%1").arg(id), nombre, QString::fromLatin1(costo).toDouble(), estado});
        return id;
    }
    /// One purchase line of a purchase in state 1.
    static void compra(int linea, const QDate& fecha, int producto, int derivado, double cantidad, const char* monto, double tc = 1)
    {
        // linea is the purchase key, its document number and the key of its detail line, so each
        // call needs a new one.
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Descuento, "
                                              "Estado, TC) VALUES (?, 0, 1, 7, ?, ?, ?, 0, 1, ?)"),
                               {linea, linea, fecha, QString::fromLatin1(monto).toDouble(), tc});
        // monto is the line's whole amount, not multiplied by cantidad: 12 units with "24" store
        // 24 here and in the header.
        zelbo::EjecutarComando(QStringLiteral("INSERT INTO DetalleCompra (IdDetalleC, IdCompra, IdProducto, IdDerivado, Cantidad, Monto, "
                                              "Descuento) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                               {linea, linea, producto, derivado, cantidad, QString::fromLatin1(monto).toDouble()});
    }
    /// The item's price rows as "Descripcion|TipoP|Precio|Pred|IdTipoC|IdTipo", by key.
    static QStringList preciosDe(int item, int tipo, int derivado = 0)
    {
        // Matching IdTipo keeps a product and a service with the same id apart, and derivado 0
        // leaves out rows stored for a presentation. precio(5, 1, 0, "15", "Detalle") reads back
        // as "Detalle|0|15|0|1|1".
        return filas(QStringLiteral("SELECT Descripcion, TipoP, Precio, Pred, IdTipoC, IdTipo FROM Precios "
                                    "WHERE IdProSer = ? AND IdTipo = ? AND IdDerivado = ? ORDER BY IdPrecio"),
                     {item, tipo, derivado});
    }
};

} // namespace prueba
