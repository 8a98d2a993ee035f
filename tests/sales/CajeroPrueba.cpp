/*
 * Sets up a small shop in a new schema for the till tests and lets them add past sales by direct
 * SQL. The globals set here are shared by the whole program, so SetUp and TearDown both reset them
 * and one test's settings don't reach the next. The helpers need SetUp to have finished: venta
 * builds on the seeded rows, and mensajes reads the dialog script created there.
 */
#include "CajeroPrueba.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "support/AvisosPrueba.h"
#include "support/OperacionesPrueba.h"

using namespace zelbo;

namespace prueba {

void PruebaCajero::sql(const QString& s, const QVariantList& v) { EjecutarSql(s, v); }

void PruebaCajero::SetUp()
{
    PruebaEsquema::SetUp();
    // A fatal failure or skip in the base SetUp returns only from that function, so it is checked
    // again here before anything uses the database.
    if (HasFatalFailure() || IsSkipped()) return;
    Registro::usarArchivo(carpeta() + QStringLiteral("/zelbo.ini"));
    AjustarAvisosLocales();
    // Runs before the assignments below, so nothing it resets can undo them.
    PreferenciasPorOmision();
    blCajaVentas = true;
    stDocPredCaja = QStringLiteral("(Ninguno)");
    sgIdUsuario = 1;
    inRolUsuario = 0;
    inCaja = 0;
    // Names the document seeded below with next number 100.
    lnDocVenta = 2;
    blImpresoraGen = blImpresoraPOS = blCashDrawerGen = blCashDrawerPOS = false;
    guion = std::make_unique<DialogosGuion>();
    // Parent rows come before the rows that name them, and document 2 is deleted first so that its
    // insert can't meet an existing key. Some rows are edge cases: product 4 has UBase 0, its
    // derivative 6 has Cantidad 0, and client 3 has no address or phone.
    for (const char* s : {
             "INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)",
             "INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)",
             "INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)",
             "INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1), (2, 'Otra sala', 2, 1), "
             "(3, 'Ruta', 4, 1)",
             "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion) VALUES (1, 1, 'Caja 1', 0, 1, NULL)",
             "DELETE FROM DocumentosRg WHERE IdDocRg = 2",
             "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 100, 'Factura', 0, 0), "
             "(3, 7, 'Consigna', 8, 0), (4, 1, 'Cotización', 2, 0), (5, 10, 'Recibo', 5, 0)",
             "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
             "VALUES (2, 1, 'Ana', 'López', 'Zona 1', '123', '555', 1, NULL, 30, 'C2'), "
             "(3, 1, 'Luis', 'Pérez', '', '77', '', 1, NULL, 30, 'C3')",
             "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, UBase, "
             "Estado, Valor1, IdProveedor) VALUES (1, 1, 1, 1, 1, 'P1', 'Arroz', 'Arroz largo', 1, 1, 1, '0', 1), "
             "(2, 1, 1, 1, 2, 'P2', 'Huevo', 'Huevo de granja', 1, 12, 1, '0', 1), "
             "(3, 1, 1, 1, 1, 'P3', 'Leche', 'Leche entera', 1, 4, 1, '0', 1), "
             "(4, 1, 1, 1, 2, 'P4', 'Sin base', 'Sin base', 1, 0, 1, '0', 1)",
             "INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (5, 2, 'D5', 'Docena', 12, 1), "
             "(6, 4, 'D6', 'Caja', 0, 1)",
             "INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
             "VALUES (1, 2, 'S1', 'Envío', 'Envío a domicilio', 0, 1)",
             "INSERT INTO PesoProductos (IdProducto, IdDerivado, Peso) VALUES (1, 0, 1.5)",
         })
        sql(QString::fromUtf8(s));
}

void PruebaCajero::TearDown()
{
    // GoogleTest calls TearDown even when SetUp stopped early, so the script may not exist yet;
    // reset accepts that.
    guion.reset();
    PreferenciasPorOmision();
    inCaja = 0;
    lnDocVenta = 0;
    blEquipoAutorizado = false;
    blImpresoraGen = blImpresoraPOS = blCashDrawerGen = blCashDrawerPOS = false;
    Registro::usarArchivo(QString());
    PruebaEsquema::TearDown();
}

// Stores a sale as movement, header, lines and stock movement, and returns its IdVenta. Monto is
// net of the discount: lines of 10 and 5 with a discount of 2 store Monto 13 and Descuento 2,
// while each line keeps its full amount and Descuento 0.
int PruebaCajero::venta(const Venta& v)
{
    Dinero suma;
    for (const Linea& l : v.lineas) suma = suma + D(l.monto);
    const int idMov = ops::movimiento(QStringLiteral("Venta"), v.fecha, QStringLiteral("2,4"));
    const int idVenta = ops::siguiente(QStringLiteral("Ventas"), QStringLiteral("IdVenta"));
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado, Valor1) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {idVenta, idMov, v.idPVenta, v.idCliente, v.idDocRg, QString::number(v.nDoc), v.fecha, (suma - D(v.descuento)).aVariant(),
         D(v.descuento).aVariant(), v.estado, v.notas.isEmpty() ? QVariant() : QVariant(v.notas)});
    // The key is asked for on each pass, after the previous line has been stored.
    for (const Linea& l : v.lineas)
        sql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, "
                           "Costo, Valor1) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, NULL)"),
            {ops::siguiente(QStringLiteral("DetalleVenta"), QStringLiteral("IdDetalleV")), idVenta, l.idTipo, l.idProSer,
             l.idDerivado, l.cantidad, D(l.monto).aVariant()});
    // Tied to the sale through idMov; its document, number and Estado are fixed, whatever v holds.
    sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                       "VALUES (?, ?, ?, 1, 0, ?, 'Venta', 2, 1)"),
        {ops::siguiente(QStringLiteral("MovPVenta"), QStringLiteral("IdMovPV")), idMov, v.idPVenta, v.fecha});
    return idVenta;
}

// Empties the record as it reads, so each call returns only the messages shown since the last one.
QStringList PruebaCajero::mensajes()
{
    QStringList r;
    for (const auto& m : guion->mensajes) r << m.texto;
    guion->mensajes.clear();
    return r;
}

} // namespace prueba
