/*
 * Gives purchase tests a known starting point and a short way to write purchase lines. SetUp lets
 * the catalogue fixture prepare the database, resets the global settings and then inserts rows
 * under fixed ids. Tests build grid rows with linea() and read results back as text with uno().
 * linea() doesn't consult the database, so the product, presentation and lot ids passed to it have
 * to match rows that exist.
 */
#pragma once
// Fixture of the purchase tests: the catalogue's (a supplier, a sales floor and a warehouse) with
// a second supplier, purchase and cash document types, a cash register, a local and a dollar bank
// account, an open credit note of the second supplier, and products: A (unit), B (box of 12 with a presentation of 6),
// a combo of 2 × A and 1 × the presentation of B.

#include "catalog/CatalogoPrueba.h"
#include "purchasing/Compra.h"

namespace prueba {

// The fixed ids bind the inserted rows together: price 1 belongs to presentation 7 of product 2,
// and the combo's parts hang from product 3 and price 2. Changing one id means following it
// through the other statements and the tests.
class PruebaCompras : public PruebaCatalogo {
protected:
    void SetUp() override
    {
        PruebaCatalogo::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Preferences and formulas are globals, so they are set again before each test; otherwise
        // one test's changes would carry over into the next.
        zelbo::PreferenciasPorOmision();
        zelbo::stFormulaPrecio = QString::fromLatin1(zelbo::kFormulaPrecioPredeterminada);
        zelbo::stFormulaGanancia = QString::fromLatin1(zelbo::kFormulaGananciaPredeterminada);
        // Statements run one by one in this order. ON CONFLICT DO NOTHING marks rows that may
        // already exist under id 1. The credit note has 50 with 10 used, so 40 remain. Product 4
        // has Estado 0, and the combo has a third part with IdTipo 2 and id 9, which is not one of
        // the products inserted here.
        for (const char* s : {
                 "INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Direccion, Tel, Contacto, Estado) VALUES "
                 "(2, 'D1', 'Distribuidora Sur', '----', '----', '----', 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (10, 17, 'Factura', 1, 1), "
                 "(11, 1, 'Nota de envío', 3, 0), (20, 1, 'Recibo de caja', 5, 0)",
                 "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) VALUES (1, 1, 'Caja 1', 500.3, 1, 0, 0)",
                 "INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Descripcion, Balance, Estado, Moneda) VALUES "
                 "(1, 0, '100', 'Banco Local', '----', 1000, 1, 0), (2, 0, '200', 'Banco Dólares', '----', 1000, 1, 1)",
                 "INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES (1, 0, 2, 501, 50, 10, 1, 1)",
                 "INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1) ON CONFLICT DO NOTHING",
                 "INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'General', 1) ON CONFLICT DO NOTHING",
                 "INSERT INTO Genericos (IdGen, Generico) VALUES (1, 'General') ON CONFLICT DO NOTHING",
                 "INSERT INTO TipoClientes (IdTipoC, Cliente) VALUES (1, 'Normal') ON CONFLICT DO NOTHING",
                 "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, UBase, Estado, "
                 "CodBar, IdProveedor) VALUES "
                 "(1, 1, 1, 1, 1, 'A', 'Aceite', 'Aceite de cocina', 5, 1, 1, '7401', 1), "
                 "(2, 1, 1, 1, 1, 'B', 'Bebida', 'Caja de bebidas', 24, 12, 1, '7402', 1), "
                 "(3, 3, 1, 1, 1, 'C', 'Combo', 'Combo', 30, 1, 1, '7403', 1), "
                 "(4, 1, 1, 1, 1, 'X', 'Apagado', 'Producto apagado', 1, 1, 0, '7404', 1)",
                 "INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar) VALUES "
                 "(7, 2, 'B6', 'Media caja', 6, 1, '74026')",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado) "
                 "VALUES (1, 1, 2, 7, 1, 'Normal', 20, 1, 1, 1, 1), (2, 1, 3, 0, 1, 'Normal', 40, 1, 1, 1, 1)",
                 "INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES "
                 "(3, 2, 1, 1, 0, 2, 0, 1), (3, 2, 2, 1, 7, 1, 0, 2), (3, 2, 9, 2, 0, 1, 0, 3)",
             })
            zelbo::EjecutarSql(QString::fromUtf8(s));
    }

    /// The first row of a query as "a|b|c".
    static QString uno(const QString& sql, const QVariantList& valores = {}) { return filas(sql, valores).value(0); }
};

/// A purchase line as the grid holds it.
inline zelbo::LineaGrid linea(double cantidad, const QString& descripcion, double costo, int idProducto, double unidades,
                              int idDerivado = 0, const QString& lote = {}, const QString& fechaV = {}, int idLote = 1,
                              const QString& combo = {})
{
    // Creates a cell for each column up front, so the assignments below stay in range and columns
    // not filled here remain empty.
    zelbo::LineaGrid l{QVector<QString>(zelbo::compras::col::Total)};
    using namespace zelbo::compras;
    // QString::number keeps six significant digits by default, so 1234.567 is stored as 1234.57.
    l.celdas[col::Cantidad] = QString::number(cantidad);
    l.celdas[col::Descripcion] = descripcion;
    l.celdas[col::Costo] = zelbo::TextoMonto(costo);
    // Multiplies the cost as given, not its formatted text: 2 at 24 gives an amount of 48.
    l.celdas[col::Importe] = zelbo::TextoMonto(cantidad * costo);
    l.celdas[col::IdProducto] = QString::number(idProducto);
    l.celdas[col::Lote] = lote;
    l.celdas[col::FechaV] = fechaV;
    // Units in one of the presentation bought: 6 for the half box, 12 for the full box of product
    // 2.
    l.celdas[col::Unidades] = QString::number(unidades);
    l.celdas[col::IdLote] = QString::number(idLote);
    l.celdas[col::IdDerivado] = QString::number(idDerivado);
    l.celdas[col::Combo] = combo;
    return l;
}

} // namespace prueba
