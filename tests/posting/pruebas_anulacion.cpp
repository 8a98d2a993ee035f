// The movement annulment engine: counter-entries of stock, cash and bank, annulled states,
// deletions, payment-document reversal, purchase cost recalculation and the refusals that keep
// an operation from being undone twice or after something moved on.

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoExistencias.h"
#include "schema/Codigos.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"


using namespace zelbo;
using namespace zelbo::anulacion;
using namespace prueba::ops;

namespace {

constexpr int kBodega = 1;
constexpr int kProducto = 10;
constexpr int kCajaA = 1, kCajaB = 2;
constexpr int kCuenta = 1;

double existencia(int lote)
{
    return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 10 AND IdLote = ?"), {lote})
        .toDouble();
}

int contar(const QString& tabla) { return entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla); }

/// Row counts of every table an annulment writes, to show that a refusal left nothing.
QString huella()
{
    QStringList r;
    for (const char* t : {"Movimientos", "MovCaja", "DetalleMovCaja", "MovCuentas", "DetalleMovCuenta", "MovDocPago", "MovPVenta",
                          "DetalleMovPVenta", "MovPVLote", "AbonosC", "AbonosP", "CuentasC", "CuentasP", "MovNtCredito"})
        r << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(contar(QLatin1String(t)));
    r << QStringLiteral("cajas=") + ValorSql(QStringLiteral("SELECT SUM(Balance) FROM Cajas")).toString();
    r << QStringLiteral("estados=") + ValorSql(QStringLiteral("SELECT SUM(Estado) FROM MovCaja")).toString()
             + ValorSql(QStringLiteral("SELECT SUM(Estado) FROM Ventas")).toString();
    r << QStringLiteral("existencia=") + ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta")).toString();
    return r.join(QLatin1Char(' '));
}

class Anulacion : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        blCostoPromedio = false;
        bodegaConLotes();
        caja(kCajaA, QStringLiteral("Caja 1"), 1000);
        caja(kCajaB, QStringLiteral("Caja 2"), 200);
        cuenta(kCuenta, QStringLiteral("Banco"), 1000);
    }
    void TearDown() override
    {
        blCostoPromedio = false;
        blVentaSinExist = false;
        PruebaEsquema::TearDown();
    }

    /// A cash sale of `cantidad` units issued over the lots, paid 100.10 + 0.20 in cash.
    int ventaEfectivo(double cantidad, const QString& nDoc = QStringLiteral("15"))
    {
        const int idMov = ventaConExistencias(nDoc, cantidad);
        venta(idMov, nDoc, Dinero::desdeTexto(QStringLiteral("100.30")));
        const int mc = movCaja(idMov, kCajaA, 1, QStringLiteral("Venta ") + nDoc);
        lineaCaja(mc, 0, 1, Dinero::desdeTexto(QStringLiteral("100.10")), 1);
        lineaCaja(mc, 0, 1, Dinero::desdeTexto(QStringLiteral("0.2")), 1);
        return idMov;
    }
};

// The whole sale comes back under one new log row: stock to the lots it left, cash out of the
// register with the balance read back exactly, the sale annulled; the second attempt and the
// annulment's own key are refused with nothing written.
TEST_P(Anulacion, VentaEnEfectivoConExistencias)
{
    const int idMov = ventaEfectivo(8); // 3 from the general lot, 5 from lot 2
    ASSERT_DOUBLE_EQ(existencia(1), 0);
    ASSERT_DOUBLE_EQ(existencia(2), 15);
    ASSERT_EQ(balanceCaja(kCajaA), Dinero::desdeTexto(QStringLiteral("1100.30")));

    ASSERT_TRUE(AnularMovimiento(idMov, QStringLiteral("Anulación de la venta con Venta No. 15"), true));
    const int idAnul = entero(QStringLiteral("SELECT MAX(IdMov) FROM Movimientos"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {idAnul}).toString(),
              QStringLiteral("Anulación de la venta con Venta No. 15"));
    EXPECT_TRUE(ValorSql(QStringLiteral("SELECT Tablas FROM Movimientos WHERE IdMov = ?"), {idAnul}).isNull());
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdMov = ?"), {idMov}), 0);
    EXPECT_DOUBLE_EQ(existencia(1), 3);
    EXPECT_DOUBLE_EQ(existencia(2), 20);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Motivo || '|' || TipoM || '|' || Estado FROM MovPVenta WHERE IdMov = ?"), {idAnul}).toString(),
              QStringLiteral("Anulación Venta 15|1|0"));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1000));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Motivo || '|' || TipoM || '|' || Estado || '|' || IdDocRg || '|' || NDoc FROM MovCaja WHERE IdMov = ?"),
                       {idAnul})
                  .toString(),
              QStringLiteral("Anulación Venta 15|2|0|1|1")); // the sale's register line is document 1, number 1
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM DetalleMovCaja WHERE IdDetMovCaja = (SELECT MAX(IdDetMovCaja) FROM DetalleMovCaja)")),
              Dinero(1000));
    EXPECT_EQ(entero(QStringLiteral("SELECT SUM(Estado) FROM MovCaja WHERE IdMov = ?"), {idMov}), 0);

    const QString antes = huella();
    for (int clave : {idMov, idAnul}) {
        SCOPED_TRACE(clave == idMov ? "otra vez" : "la clave de la anulación");
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        EXPECT_FALSE(AnularMovimiento(clave, QStringLiteral("Otra"), true));
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, kYaAnulado);
        EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Error"));
        EXPECT_EQ(huella(), antes);
    }
}

// A receipt of 5 into lot 2 whose goods were sold since: taking them out again would leave the
// lot at -5, so the annulment is refused like any operation that moved on, with nothing
// written; where negative stock is allowed it goes on as before.
TEST_P(Anulacion, IngresoCuyasExistenciasYaSalieron)
{
    existencias::PosteoExistencias p;
    const int idMov = p.AbrirMovimiento(QStringLiteral("2"), QStringLiteral("Ingreso 4"));
    existencias::LineaIngreso l;
    l.idMovPV = p.AbrirEncabezado(idMov, kBodega, 1, 1, 4, QDate::currentDate(), QStringLiteral("Ingreso 4"));
    l.idProducto = kProducto;
    l.cantidad = 5;
    l.idLote = 2;
    p.Ingresar(l);
    p.Confirmar();
    ventaConExistencias(QStringLiteral("16"), 28);
    ASSERT_DOUBLE_EQ(existencia(2), 0);

    const QString antes = huella();
    {
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        EXPECT_FALSE(AnularMovimiento(idMov, QStringLiteral("Anulación en Ingresos"), true));
        EXPECT_EQ(guion.mensajes.value(0).texto,
                  QStringLiteral("Lo que este movimiento ingresó de Azúcar ya salió del punto de venta. "
                                 "Anule primero los movimientos que lo sacaron."));
        EXPECT_EQ(huella(), antes);
    }
    blVentaSinExist = true;
    ASSERT_TRUE(AnularMovimiento(idMov, QStringLiteral("Anulación en Ingresos"), true));
    EXPECT_DOUBLE_EQ(existencia(2), -5);
}

TEST_P(Anulacion, ClaveSinMovimientoSoloEscribeLaBitacora)
{
    EXPECT_TRUE(AnularMovimiento(999, QStringLiteral("Nada"), true));
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos")).toString(), QStringLiteral("Nada"));
}

// A client advance received in cash: the credit note is annulled and the cash leaves again.
TEST_P(Anulacion, AnticipoDeCliente)
{
    const int idMov = movimiento(QStringLiteral("Anticipo"));
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito VALUES (1, ?, 1, 1, 50, 0, 1, 2, 'Anticipo', NULL)"), {idMov});
    lineaCaja(movCaja(idMov, kCajaA, 1, QStringLiteral("Anticipo")), 0, 1, 50, 1);
    ASSERT_TRUE(AnularMovimiento(idMov, QStringLiteral("Anulación en Movimientos de Caja"), true));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = 1")), 0);
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1000));
}

// The advance's note paid a later sale: annulling the advance is refused, naming the sale,
// with nothing written; so is a note spent with no use row left to name. Once the sale is
// annulled the advance goes.
TEST_P(Anulacion, AnticipoConNotaYaAplicada)
{
    const int idMov = movimiento(QStringLiteral("Anticipo"));
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito VALUES (1, ?, 1, 77, 50, 30, 1, 2, 'Anticipo', NULL)"), {idMov});
    lineaCaja(movCaja(idMov, kCajaA, 1, QStringLiteral("Anticipo")), 0, 1, 50, 1);
    const int idVenta = movimiento(QStringLiteral("Venta 9"), QDate(2024, 3, 4));
    venta(idVenta, QStringLiteral("9"), 30);
    EjecutarSql(QStringLiteral("INSERT INTO MovNtCredito VALUES (1, ?, 1, 30)"), {idVenta});

    const QString antes = huella();
    {
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        EXPECT_FALSE(AnularMovimiento(idMov, QStringLiteral("Anulación en Movimientos de Caja"), true));
        EXPECT_EQ(guion.mensajes.value(0).texto,
                  QStringLiteral("La nota de crédito No. 77 fue aplicada después por \"Venta 9\" del 04/03/2024. "
                                 "Anule primero ese movimiento."));
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito")), 1);
    }
    ASSERT_TRUE(AnularMovimiento(idVenta, QStringLiteral("Anulación de la venta con Venta No. 9"), true));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito")), Dinero());

    EjecutarSql(QStringLiteral("UPDATE NotasCredito SET Liquidado = 10"));
    {
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        EXPECT_FALSE(AnularMovimiento(idMov, QStringLiteral("x"), true));
        EXPECT_EQ(guion.mensajes.value(0).texto,
                  QStringLiteral("La nota de crédito No. 77 ya fue aplicada. Anule primero el movimiento que la aplicó."));
    }
    EjecutarSql(QStringLiteral("UPDATE NotasCredito SET Liquidado = 0"));
    ASSERT_TRUE(AnularMovimiento(idMov, QStringLiteral("Anulación en Movimientos de Caja"), true));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito")), 0);
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1000));
}

// 100 in cash and a cheque of 50 (received earlier into register A) moved from A to B under one
// key: annulled, both registers are back and the cheque lies in A again.
TEST_P(Anulacion, TraspasoEntreCajas)
{
    documento(20, 777);
    const int recibo = movimiento(QStringLiteral("Venta 1"));
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 950 WHERE IdCaja = 1"));
    lineaCaja(movCaja(recibo, kCajaA, 1, QStringLiteral("Venta 1")), 20, 3, 50, 1);
    ASSERT_EQ(balanceCaja(kCajaA), Dinero(1000));

    const int traspaso = movimiento(QStringLiteral("Traspaso"), QDate::currentDate(), QStringLiteral("10"));
    const int sale = movCaja(traspaso, kCajaA, 2, QStringLiteral("Traspaso a Caja 2"));
    lineaCaja(sale, 0, 1, 100, 1);
    lineaCaja(sale, 20, 3, 50, 5);
    const int entra = movCaja(traspaso, kCajaB, 1, QStringLiteral("Traspaso de Caja 1"));
    lineaCaja(entra, 0, 1, 100, 1);
    lineaCaja(entra, 20, 3, 50, 1);
    ASSERT_EQ(balanceCaja(kCajaA), Dinero(850));
    ASSERT_EQ(balanceCaja(kCajaB), Dinero(350));

    ASSERT_TRUE(AnularMovimiento(traspaso, QStringLiteral("Anulación en Movimientos de Caja"), true));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1000));
    EXPECT_EQ(balanceCaja(kCajaB), Dinero(200));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 20")), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Origen || '|' || IdOrigen || '|' || Estado FROM MovDocPago "
                                      "WHERE IdMovDocPago = (SELECT MAX(IdMovDocPago) FROM MovDocPago)"))
                  .toString(),
              QStringLiteral("1|1|1"));
}

// The business's own cheque paid a supplier; the reconciliation collected it. Annulling the
// collection gives the account its money back, the cheque its earlier state, and puts the
// supplier payment back in collection with the payable's amount restored; the payment shows the
// balance it was written with.
TEST_P(Anulacion, ChequeDeProveedorCobradoVuelveACobro)
{
    documento(30, 501);
    const int compra = movimiento(QStringLiteral("Compra 9"), QDate::currentDate(), QStringLiteral("1"));
    cuentaPorCobrar(QStringLiteral("CuentasP"), 1, compra, 500);
    const int pago = movimiento(QStringLiteral("Pago a proveedor"), QDate::currentDate(), QStringLiteral("6"));
    lineaCuenta(movCuenta(pago, kCuenta, 3, QStringLiteral("Cheque 501"), 3), 30, 3, 200, 1);
    abono(QStringLiteral("AbonosP"), pago, 1, 200, 300, 1, 30);
    EjecutarSql(QStringLiteral("UPDATE CuentasP SET Saldo = 300"));

    const int conciliacion = movimiento(QStringLiteral("Conciliación"), QDate::currentDate(), QStringLiteral("10"));
    lineaCuenta(movCuenta(conciliacion, kCuenta, 2, QStringLiteral("Cobro de cheques")), 30, 3, 200, 4);
    ASSERT_EQ(balanceCuenta(kCuenta), Dinero(800));

    ASSERT_TRUE(AnularMovimiento(conciliacion, QStringLiteral("Anulación en Movimientos de Cuentas"), true));
    EXPECT_EQ(balanceCuenta(kCuenta), Dinero(1000));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 30")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosP")), 4);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasP")), Dinero(500));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM AbonosP")), Dinero(300));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT TipoM || '|' || IdPago || '|' || Descripcion FROM MovCuentas WHERE Estado = 0 AND IdMov <> ?"),
                       {conciliacion})
                  .toString(),
              QStringLiteral("1|1|Anulación Cobro de cheques"));
}

// A collected cheque that paid two installments of one receivable and a receivable of another
// client: each account gets its own amounts back, its rows keep the balance they show (no
// collection posted here kept an earlier one). It was collected at the bank: the client payments
// are still found (the side is where it paid).
TEST_P(Anulacion, RevertirCobroDevuelveLosSaldos)
{
    documento(40, 9);
    cuentaPorCobrar(QStringLiteral("CuentasC"), 1, 0, Dinero::desdeTexto(QStringLiteral("49.7")));
    cuentaPorCobrar(QStringLiteral("CuentasC"), 2, 0, 10);
    abono(QStringLiteral("AbonosC"), 10, 1, Dinero::desdeTexto(QStringLiteral("0.1")), 0, 1, 40);
    abono(QStringLiteral("AbonosC"), 11, 1, Dinero::desdeTexto(QStringLiteral("0.2")), 0, 1, 40);
    abono(QStringLiteral("AbonosC"), 11, 2, 5, 0, 1, 40);
    const int mc = movCuenta(movimiento(QStringLiteral("Conciliación")), kCuenta, 1, QStringLiteral("Cobro"));
    const int linea = lineaCuenta(mc, 40, 3, Dinero::desdeTexto(QStringLiteral("5.3")), 4);
    const int idMdp = entero(QStringLiteral("SELECT IdMovDocPago FROM MovDocPago WHERE IdDetMov = ? AND Origen = 2"), {linea});

    RevertirPagoDocumento(0);
    RevertirPagoDocumento(idMdp + 100);
    RevertirPagoDocumento(idMdp);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdCuenta = 1")), Dinero(50));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdCuenta = 2")), Dinero(15));
    EXPECT_EQ(dinero(QStringLiteral("SELECT MAX(Saldo) FROM AbonosC")), Dinero(0));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AbonosC WHERE TipoM <> 3")), 0);
}

TEST_P(Anulacion, RevertirOtrosEstados)
{
    documento(40, 9);
    cuentaPorCobrar(QStringLiteral("CuentasC"), 1, 0, 50);
    abono(QStringLiteral("AbonosC"), 10, 1, 20, 50, 0, 40);
    const int idMov = movimiento(QStringLiteral("x"));
    struct Caso {
        int estado;
        int tipoM;
    } casos[] = {{1, 0}, {2, 0}, {3, 0}, {5, 0}, {6, 0}, {0, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        EjecutarSql(QStringLiteral("UPDATE AbonosC SET TipoM = 0"));
        const int linea = lineaCaja(movCaja(idMov, kCajaA, 1, QStringLiteral("x")), 40, 3, 1, c.estado);
        RevertirPagoDocumento(entero(QStringLiteral("SELECT IdMovDocPago FROM MovDocPago WHERE IdDetMov = ? AND Origen = 1"), {linea}));
        EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosC")), c.tipoM);
        EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasC")), Dinero(50));
    }
}

struct CasoCosto {
    const char* nombre;
    double existencia, comprada;
    int derivado; // 0 the product, else a box of 12
    const char* monto;
    const char* costoAntes;
    const char* costoDespues;
    const char* comboDespues;
};

TEST_P(Anulacion, RecalculoDeCostos)
{
    EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (50, 10, 'C', 'Caja', 12, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) VALUES (90, 3, 'K', 'Combo', 50, 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleCombo VALUES (90, 1, 10, 1, 0, 2, 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleCombo VALUES (91, 1, 10, 1, 0, 3, 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Proveedor', 1)"));
    const CasoCosto casos[] = {
        {"promedio sin la compra", 20, 5, 0, "250", "40", "36.6667", "43.3334"},
        {"componente doble del combo", 10, 5, 0, "60", "10", "8", "46"},
        {"toda la existencia es la compra", 5, 5, 0, "250", "40", "40", "50"},
        // Less left than was bought: averaging would give a negative cost, so it stays.
        {"queda menos de lo comprado", 3, 5, 0, "250", "40", "40", "50"},
        // Two boxes of 12 are 24 cost units, not 2.
        {"presentacion en unidades de costo", 48, 2, 50, "240", "12", "14", "54"},
    };
    int n = 0;
    for (const CasoCosto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++n;
        EjecutarSql(QStringLiteral("UPDATE Productos SET Costo = ? WHERE IdProducto = 10"), {Dinero::desdeTexto(QLatin1String(c.costoAntes)).aVariant()});
        EjecutarSql(QStringLiteral("UPDATE Productos SET Costo = 50 WHERE IdProducto = 90"));
        EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta"));
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta VALUES (1, 10, 1, ?, '', 0)"), {c.existencia});
        const int idMov = movimiento(QStringLiteral("Compra"), QDate::currentDate(), QStringLiteral("1"));
        EjecutarSql(QStringLiteral("INSERT INTO Compras VALUES (?, ?, 1, 1, 7, ?, ?, 0, 1, 1, NULL)"),
                    {n, idMov, QDate::currentDate(), Dinero::desdeTexto(QLatin1String(c.monto)).aVariant()});
        EjecutarSql(QStringLiteral("INSERT INTO DetalleCompra VALUES (?, ?, 10, ?, ?, ?, 0, NULL)"),
                    {n, n, c.derivado, c.comprada, Dinero::desdeTexto(QLatin1String(c.monto)).aVariant()});
        RecalcularCostosCompra(idMov);
        EXPECT_EQ(dinero(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10")), Dinero::desdeTexto(QLatin1String(c.costoDespues)));
        EXPECT_EQ(dinero(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 90")), Dinero::desdeTexto(QLatin1String(c.comboDespues)));
        EjecutarSql(QStringLiteral("UPDATE Compras SET Estado = 0"));
    }
}

// With the average cost on, the purchase's costs are recomputed while its stock is still there,
// then it is annulled, its number cleared and its receipt taken out again. A purchase without
// stock entry cannot be annulled twice either.
TEST_P(Anulacion, CompraConCostoPromedioYSinIngreso)
{
    blCostoPromedio = true;
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Proveedor', 1)"));
    EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta VALUES (1, 10, 1, 15, '', 0)"));
    existencias::PosteoExistencias p;
    const int idMov = p.AbrirMovimiento(QStringLiteral("1,4"), QStringLiteral("Compra 7"));
    existencias::LineaIngreso l;
    l.idMovPV = p.AbrirEncabezado(idMov, kBodega, 1, 1, 7, QDate::currentDate(), QStringLiteral("Compra 7"));
    l.idProducto = kProducto;
    l.cantidad = 5;
    l.idLote = 1;
    p.Ingresar(l);
    p.Confirmar();
    // Posted before operations kept their cost steps: none, not even the mark of its stock.
    EjecutarSql(QStringLiteral("DELETE FROM CambiosCosto WHERE IdMov = ?"), {idMov});
    EjecutarSql(QStringLiteral("INSERT INTO Compras VALUES (1, ?, 1, 1, 7, ?, 250, 0, 1, 1, NULL)"), {idMov, QDate::currentDate()});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleCompra VALUES (1, 1, 10, 0, 5, 250, 0, NULL)"));

    ASSERT_TRUE(AnularMovimiento(idMov, QStringLiteral("Anulación en Compras"), true));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10")), Dinero::desdeTexto(QStringLiteral("36.6667")));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado || '|' || NDoc FROM Compras")).toString(), QStringLiteral("0|0"));
    EXPECT_DOUBLE_EQ(existencia(1), 15);

    const int sinIngreso = movimiento(QStringLiteral("Compra 8"), QDate::currentDate(), QStringLiteral("1"));
    EjecutarSql(QStringLiteral("INSERT INTO Compras VALUES (2, ?, 1, 1, 8, ?, 10, 0, 3, 1, NULL)"), {sinIngreso, QDate::currentDate()});
    blCostoPromedio = false;
    ASSERT_TRUE(AnularMovimiento(sinIngreso, QStringLiteral("Anulación en Compras"), true));
    const int filas = contar(QStringLiteral("Movimientos"));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(AnularMovimiento(sinIngreso, QStringLiteral("Anulación en Compras"), true));
    EXPECT_EQ(guion.mensajes.value(0).texto, kYaAnulado);
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), filas);
}

// A sale paid by cheque whose cheque was then deposited: annulling the sale would put the
// cheque back in the register, so it is refused, naming the deposit. Once the deposit is
// annulled (the cheque back in the register) the sale annuls and takes the cheque out.
TEST_P(Anulacion, NadaQueSiguioSeRevierte)
{
    documento(20, 3131);
    const int idVenta = movimiento(QStringLiteral("Venta 5"));
    venta(idVenta, QStringLiteral("5"), 80);
    lineaCaja(movCaja(idVenta, kCajaA, 1, QStringLiteral("Venta 5")), 20, 3, 80, 1);
    // An unrelated bank line first, so that the deposit's bank line and its register line share
    // a key: the two sequences are separate.
    lineaCuenta(movCuenta(movimiento(QStringLiteral("Otro")), kCuenta, 1, QStringLiteral("Otro")), 0, 1, 1, 1);
    const int deposito = movimiento(QStringLiteral("Depósito 44"), QDate(2024, 5, 6), QStringLiteral("10"));
    const int lineaSale = lineaCaja(movCaja(deposito, kCajaA, 2, QStringLiteral("Depósito")), 20, 3, 80, 5);
    const int lineaEntra = lineaCuenta(movCuenta(deposito, kCuenta, 1, QStringLiteral("Depósito")), 20, 3, 80, 1);
    ASSERT_EQ(lineaSale, lineaEntra);

    const QString antes = huella();
    {
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        EXPECT_FALSE(AnularMovimiento(idVenta, QStringLiteral("Anulación de la venta con Venta No. 5"), true));
        EXPECT_EQ(guion.mensajes.value(0).texto,
                  QStringLiteral("El documento de pago No. 3131 fue movido después por \"Depósito 44\" del 06/05/2024. "
                                 "Anule primero ese movimiento."));
        EXPECT_EQ(huella(), antes);
    }
    ASSERT_TRUE(AnularMovimiento(deposito, QStringLiteral("Anulación en Movimientos de Cuentas"), true));
    // The bank counter line restores where the cheque was before it entered the account:
    // leaving the register, not the sale's line that happens to share the key.
    EXPECT_EQ(entero(QStringLiteral("SELECT EstadoDoc FROM DetalleMovCuenta WHERE IdDetMovCuenta = (SELECT MAX(IdDetMovCuenta) FROM DetalleMovCuenta)")), 5);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 20")), 1);
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1080));

    ASSERT_TRUE(AnularMovimiento(idVenta, QStringLiteral("Anulación de la venta con Venta No. 5"), true));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 20")), 0);
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1000));
}

TEST_P(Anulacion, CuentaConAbonosDeOtroMovimiento)
{
    const int credito = movimiento(QStringLiteral("Venta al crédito 6"), QDate(2024, 2, 1));
    venta(credito, QStringLiteral("6"), 100);
    cuentaPorCobrar(QStringLiteral("CuentasC"), 1, credito, 100);
    const int pago = movimiento(QStringLiteral("Abono 3"), QDate(2024, 2, 3), QStringLiteral("8"));
    abono(QStringLiteral("AbonosC"), pago, 1, 40, 60, 1);
    EjecutarSql(QStringLiteral("UPDATE CuentasC SET Saldo = 60"));

    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(AnularMovimiento(credito, QStringLiteral("x"), true));
    EXPECT_EQ(guion.mensajes.value(0).texto,
              QStringLiteral("Una cuenta de este movimiento tiene abonos de \"Abono 3\" del 03/02/2024. Anule primero ese movimiento."));

    // The payment annulled first gives the receivable its 40 back; then the sale annuls.
    ASSERT_TRUE(AnularMovimiento(pago, QStringLiteral("Anulación en Abonos de Clientes"), true));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasC")), Dinero(100));
    ASSERT_TRUE(AnularMovimiento(credito, QStringLiteral("y"), true));
    EXPECT_EQ(contar(QStringLiteral("CuentasC")), 0);
}

// Deleted payments give back only what had lowered an account that stays: a supplier's paid
// row and discount, not a row still in collection; a used credit note is open again.
TEST_P(Anulacion, PagosBorradosDevuelvenLoTomado)
{
    cuentaPorCobrar(QStringLiteral("CuentasP"), 1, 0, Dinero::desdeTexto(QStringLiteral("0.3")));
    cuentaPorCobrar(QStringLiteral("CuentasP"), 3, 0, 1);
    const int pago = movimiento(QStringLiteral("Pago"), QDate::currentDate(), QStringLiteral("6"));
    cuentaPorCobrar(QStringLiteral("CuentasP"), 2, pago, 7);
    abono(QStringLiteral("AbonosP"), pago, 1, Dinero::desdeTexto(QStringLiteral("0.1")), 0, 1);
    abono(QStringLiteral("AbonosP"), pago, 2, 7, 0, 1);
    abono(QStringLiteral("AbonosP"), pago, 3, Dinero::desdeTexto(QStringLiteral("0.2")), 0, 3);
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito VALUES (5, 0, 1, 1, 50, 50, 2, 1, 'Devolución', NULL)"));
    EjecutarSql(QStringLiteral("INSERT INTO MovNtCredito VALUES (1, ?, 5, 30)"), {pago});
    const int otro = movimiento(QStringLiteral("Pago en cobro"));
    abono(QStringLiteral("AbonosP"), otro, 1, 9, 0, 4);

    ASSERT_TRUE(AnularMovimiento(pago, QStringLiteral("Anulación en Abonos a Proveedores"), true));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasP WHERE IdCuenta = 1")), Dinero::desdeTexto(QStringLiteral("0.4")));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasP WHERE IdCuenta = 3")), Dinero::desdeTexto(QStringLiteral("1.2")));
    EXPECT_EQ(contar(QStringLiteral("CuentasP")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito")), 1);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito")), Dinero(20));
    EXPECT_EQ(contar(QStringLiteral("MovNtCredito")), 0);

    const int enCobro = movimiento(QStringLiteral("x"));
    abono(QStringLiteral("AbonosP"), enCobro, 1, 5, 0, 4);
    ASSERT_TRUE(AnularMovimiento(enCobro, QStringLiteral("y"), true));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasP WHERE IdCuenta = 1")), Dinero::desdeTexto(QStringLiteral("0.4")));
}

// Inside the caller's transaction the engine shows nothing and throws; the caller's transaction
// is still open and its rollback takes everything back.
TEST_P(Anulacion, DentroDeLaTransaccionDelLlamador)
{
    const int idMov = ventaEfectivo(1);
    ASSERT_TRUE(AnularMovimiento(idMov, QStringLiteral("primera"), true));
    const QString antes = huella();
    prueba::DialogosGuion guion; // no message may appear
    {
        Transaccion t;
        movimiento(QStringLiteral("La venta nueva"));
        try {
            AnularMovimiento(idMov, QStringLiteral("Anulación por Cambio de Documento"), false);
            ADD_FAILURE() << "no error";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, kYaAnulado);
        }
        EXPECT_TRUE(Transaccion::enCurso());
    }
    EXPECT_EQ(huella(), antes);
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// Another station annuls the same sale and holds its claim until this annulment waits for it:
// one wins, this one is refused and stores nothing.
TEST_P(Anulacion, DosEstacionesAnulanLaMismaVenta)
{
    const int idMov = ventaEfectivo(2);
    const QString antes = huella();
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_, {QStringLiteral("UPDATE Ventas SET Estado = 0 WHERE IdMov = %1 AND Estado <> 0").arg(idMov)},
                                       [&] { EXPECT_FALSE(AnularMovimiento(idMov, QStringLiteral("Anulación"), true)); }, {},
                                       prueba::EnSqlite::ConfirmaAntes),
              "");
    EXPECT_EQ(guion.mensajes.value(0).texto, kYaAnulado);
    EjecutarSql(QStringLiteral("UPDATE Ventas SET Estado = 1"));
    EXPECT_EQ(huella(), antes);
}

ZELBO_INSTANCIAR_BD(Anulacion);

} // namespace
