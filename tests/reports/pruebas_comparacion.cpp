// Every title of every category over the same shop on the two databases, compared cell by cell:
// the instance of each database builds the shop again on the other one and runs it there too.

#include "TiendaReportes.h"

#include "schema/Esquema.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

// Fills the shop with one set of movements, runs every report title on it, then builds the same
// data on the other database engine and expects the same text for each title. The rows of both
// runs are held in maps keyed by title, because the open connection is shared state and moves from
// one database to the other midway. The order matters: the first results are taken before the
// connection changes, and the instance's own connection is open again before anything is compared.
class ComparacionBases : public prueba::TiendaReportes {
protected:
    // Sales with two sellers and a receivable, cash, bank and expense movements, a credit note
    // and a purchase, besides the shop.
    static void movimientos()
    {
        const QDate dia(2024, 3, 2);
        for (const char* s : {"INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado, IdPVenta, Comision) VALUES (1, 'Ana', 'R', 1, 0, 5)",
                              "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado, IdPVenta, Comision, IdRuta) VALUES (2, 'Luis', 'M', 1, 0, 2.5, 1)",
                              "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, Codigo) "
                              "VALUES (5, 2, 'Ana', 'Paz', 'Centro', 'N5', '555', 1, 'C5')",
                              "INSERT INTO Gastos (IdGasto, Gasto, Tipo) VALUES (1, 'Luz', 1)"})
            EjecutarSql(QString::fromUtf8(s));
        const int ticket = venta(dia, 10.1), factura = venta(dia, 20.2, 1);
        EjecutarSql(QStringLiteral("UPDATE Ventas SET IdDocRg = 2, IdCliente = 5 WHERE IdVenta = ?"), {factura});
        // With no WHERE this numbers the sales made so far, each by its own id. The cash sale
        // added further down comes too late for it and sets its own NDoc.
        EjecutarSql(QStringLiteral("UPDATE Ventas SET NDoc = CAST(IdVenta AS TEXT)"));
        EjecutarSql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (?, 1), (?, 2)"), {factura, factura});
        // Keeps counting through both loops of sale lines, 1 and 2 here and 3 and 4 for the cash
        // sale, so IdDetalleV does not repeat.
        int linea = 1;
        for (const auto& [v, producto, cantidad, monto] : {std::tuple{ticket, 1, 12.0, 10.1}, std::tuple{factura, 2, 3.0, 20.2}})
            EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                                       "VALUES (?, ?, 1, ?, 0, ?, ?, 0, 0.3)"),
                        {linea++, v, producto, cantidad, monto});
        const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {factura}).toInt();
        // Due on 7 March 2024, already past, with 0.3 of the 20.2 still owed, so the sale counts
        // as a receivable in arrears too.
        EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                   "VALUES (1, ?, 5, ?, 0.3, 1, ?, 20.2, '')"),
                    {idMov, dia, dia.addDays(5)});
        prueba::ops::caja(1, QStringLiteral("Caja 1"), Dinero());
        // 0.1 and 0.2 have no exact binary form: added as doubles they give 0.30000000000000004,
        // so a database that sums or rounds differently shows it in the cell text.
        for (const auto& [tipoM, monto] : {std::pair{1, 0.1}, std::pair{2, 0.2}}) {
            const int mc = prueba::ops::movCaja(prueba::ops::movimiento(QStringLiteral("Caja"), dia), 1, tipoM, QStringLiteral("Caja"));
            EjecutarSql(QStringLiteral("UPDATE MovCaja SET Fecha = ? WHERE IdMovCaja = ?"), {dia, mc});
            prueba::ops::lineaCaja(mc, 0, 1, Dinero::desdeDouble(monto), 1);
        }
        prueba::ops::cuenta(7, QStringLiteral("Operaciones"), Dinero());
        for (const auto& [tipoM, monto] : {std::pair{1, 0.1}, std::pair{2, 0.2}}) {
            const int mov = prueba::ops::movimiento(QStringLiteral("Banco"), dia);
            const int mc = prueba::ops::movCuenta(mov, 7, tipoM, QStringLiteral("Banco"), 1);
            EjecutarSql(QStringLiteral("UPDATE MovCuentas SET Fecha = ? WHERE IdMovCuenta = ?"), {dia, mc});
            prueba::ops::lineaCuenta(mc, 0, 1, Dinero::desdeDouble(monto), 1);
            // Only the second movement, the 0.2, is an expense; it shares its IdMov with the bank
            // line, and the fixed IdMovGasto 1 is inserted once.
            if (tipoM == 2) EjecutarSql(QStringLiteral("INSERT INTO MovGastos (IdMovGasto, IdMov, IdGasto, Monto) VALUES (1, ?, 1, 0.2)"), {mov});
        }
        EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) VALUES (1, ?, 5, 9, 0.3, 0.1, 1, 2, 'x')"),
                    {prueba::ops::movimiento(QStringLiteral("Nota"), dia)});
        // A cash sale of the first seller under his commission plan: a fixed rate, a percentage,
        // the family and a price name.
        for (const char* s : {"INSERT INTO Comisiones (IdComision, Descrip) VALUES (1, 'Ruta')",
                              "UPDATE Vendedores SET IdComision = 1",
                              "INSERT INTO DetalleComision (IdDetComision, IdComision, IdEntidad, IdDerivado, IdTipo, Comision, TipoC) VALUES "
                              "(1, 1, 2, 0, 1, 2.5, 0), (2, 1, 1, 0, 1, 10, 1), (3, 1, 1, 0, 10, 5, 1), (4, 1, 1, 0, 20, 10, 1)"})
            EjecutarSql(QString::fromUtf8(s));
        // These settings are globals, not rows, so they do not belong to either database; both
        // runs set the same values here.
        blComision = true;
        stFormulaComision = QStringLiteral("monto*comision");
        cyImpuestoVentas = Dinero::desdeEntero(12);
        const int contado = venta(dia, 0.7);
        EjecutarSql(QStringLiteral("UPDATE Ventas SET IdCliente = 5, NDoc = CAST(IdVenta AS TEXT) WHERE IdVenta = ?"), {contado});
        EjecutarSql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor, Estado) VALUES (?, 1, 1)"), {contado});
        // Under the plan the 4 units of product 2 earn the fixed 2.5 each, 10 in all, and the 25
        // units of product 1 earn 10 % of 0.4, which is 0.04. The two amounts add up to the sale's
        // 0.7.
        for (const auto& [producto, cantidad, monto] : {std::tuple{2, 4.0, 0.3}, std::tuple{1, 25.0, 0.4}})
            EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo, IdPrecio) "
                                       "VALUES (?, ?, 1, ?, 0, ?, ?, 0, 0.1, 1)"),
                        {linea++, contado, producto, cantidad, monto});
        EjecutarSql(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado, TC) "
                                   "VALUES (1, ?, 1, 1, 70, ?, 0.3, 0, 1, 1)"),
                    {prueba::ops::movimiento(QStringLiteral("Compra"), dia), dia});
        EjecutarSql(QStringLiteral("INSERT INTO DetalleCompra (IdDetalleC, IdCompra, IdProducto, IdDerivado, Cantidad, Monto, Descuento) "
                                   "VALUES (1, 1, 1, 0, 30, 0.3, 0)"));
    }
};

TEST_P(ComparacionBases, MismasFilasEnAmbas)
{
    movimientos();
    const std::map<QString, QStringList> aqui = todosLosTitulos(1);

    // The other database, made afresh: a file, or a schema of its own on the server.
    QTemporaryDir dir;
    DatosConexion otra;
    if (esSqlite()) {
        // Skipping here leaves the test before the connection has changed, so there is nothing to
        // restore.
        const QByteArray cadena = qgetenv("ZELBO_TEST_PG");
        if (cadena.isEmpty()) GTEST_SKIP() << "ZELBO_TEST_PG not set";
        otra = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(cadena));
        AbrirConexion(otra);
        // Sixteen zero-padded lowercase hex digits after "t_" give each run a schema of its own
        // and a name that needs no quotes. The connection above is opened without a schema because
        // this one does not exist yet.
        otra.esquema = QStringLiteral("t_%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        EjecutarSql(QStringLiteral("CREATE SCHEMA ") + otra.esquema);
    } else {
        otra.motor = Motor::SQLite;
        otra.archivo = dir.filePath(QStringLiteral("Otra.sqlite"));
    }
    std::map<QString, QStringList> alla;
    // An exception here becomes a recorded failure instead of leaving the test, so the schema is
    // still dropped and the connection restored. The map is assigned last and stays empty in that
    // case, which the size check below then stops on.
    try {
        AbrirConexion(otra);
        esquema::CrearBaseDatos();
        base();
        tienda();
        movimientos();
        alla = todosLosTitulos(1);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    // Only the PostgreSQL branch names a schema. It is dropped from a connection that does not use
    // it, and CASCADE takes its tables along; the SQLite file goes with its temporary directory.
    if (!otra.esquema.isEmpty()) {
        DatosConexion sin = otra;
        sin.esquema.clear();
        AbrirConexion(sin);
        EjecutarSql(QStringLiteral("DROP SCHEMA IF EXISTS ") + otra.esquema + QStringLiteral(" CASCADE"));
    }
    // Must come before the ASSERT lines, which return at once when they fail and would leave the
    // other database open.
    AbrirConexion(datos_);

    // Equal sizes, together with finding each title of one map in the other, prove that both runs
    // have the same titles.
    ASSERT_EQ(aqui.size(), alla.size());
    int conFilas = 0;
    for (const auto& [titulo, filas] : aqui) {
        SCOPED_TRACE(titulo.toStdString());
        const auto otro = alla.find(titulo);
        // Fatal, since the next line reads through the iterator.
        ASSERT_NE(otro, alla.end());
        EXPECT_EQ(filas, otro->second);
        // The first row holds the captions, so a title counts only from its second row on. With 40
        // titles, 21 must show rows; 20 would not be enough.
        if (filas.size() > 1) ++conFilas;
    }
    // The comparison means something only when most titles show rows.
    EXPECT_GT(conFilas * 2, int(aqui.size())) << conFilas << " of " << aqui.size();
}

ZELBO_INSTANCIAR_BD(ComparacionBases);

} // namespace
