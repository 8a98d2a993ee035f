// The purchase posting on both databases: payments and payables, stock entry by lot, costs,
// numbering, and a failure that leaves nothing behind.

#include "ComprasPrueba.h"

#include "catalog/EscrituraCatalogo.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoSql.h"
#include "purchasing/PosteoCompra.h"
#include "support/OtraEstacion.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zelbo;
using namespace zelbo::compras;
using prueba::linea;

namespace {

class PosteoCompraPrueba : public prueba::PruebaCompras {
protected:
    DatosCompra datos(QVector<LineaGrid> lineas, bool ingreso = true)
    {
        DatosCompra d;
        d.idProveedor = 2;
        d.proveedor = QStringLiteral("Distribuidora Sur");
        d.documento = QStringLiteral("Factura");
        d.idDocRg = 10;
        d.nDoc = 17;
        d.fecha = QDate(2026, 3, 2);
        d.fechaIngreso = QDate(2026, 3, 3);
        d.ingreso = ingreso;
        d.idPVenta = 2;
        d.lineas = std::move(lineas);
        d.total = CalcularTotales(d.lineas, Dinero(), false).total;
        d.pagos = &pagos;
        return d;
    }
    void credito(const QDate& vence = QDate(2026, 4, 1)) { pagos.AgregarPago(PagoCredito, {vence}, 1); }
    /// Shipment 500 waiting for its invoice, and the credit its purchases are bought on.
    void envioPendiente()
    {
        EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "VALUES (500, 0, 2, 1, 0, '2026-03-01', 'Envío', 1, 3)"));
        credito();
    }
    /// A purchase of the shipment's goods under number `nDoc`.
    DatosCompra conEnvio(qint64 nDoc)
    {
        DatosCompra d = datos({linea(2, QStringLiteral("A  Aceite"), 5, 1, 1)}, false);
        d.cargarEnvio = true;
        d.idMovPVEnvio = 500;
        d.nDoc = nDoc;
        return d;
    }

    /// Aceite back to 10 at the room, at cost 5.
    static void aceiteA5()
    {
        EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdProducto = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                   "VALUES (1, 1, 1, 10, '', 0)"));
        EjecutarSql(QStringLiteral("UPDATE Productos SET Costo = 5 WHERE IdProducto = 1"));
    }
    /// 10 Aceite at `costo` into the warehouse, on credit.
    int comprarAceite(qint64 nDoc, double costo)
    {
        pagos = PagosCompra();
        credito();
        DatosCompra d = datos({linea(10, QStringLiteral("A  Aceite"), costo, 1, 1)});
        d.nDoc = nDoc;
        return GuardarCompra(d).idMov;
    }

    PagosCompra pagos;
};

// Cash only and no stock entry: the register pays out relatively, the purchase waits to be received.
TEST_P(PosteoCompraPrueba, EfectivoSinIngreso)
{
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 3, 2), 0, QStringLiteral("0.3"), 1, QStringLiteral(" Egreso por compra ")}, 1);
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 3, 2), 0, QStringLiteral("9.7"), 1, QStringLiteral("Resto")}, 1);
    const ResultadoCompra r = GuardarCompra(datos({linea(2, QStringLiteral("A  Aceite"), 5, 1, 1)}, false));

    EXPECT_EQ(uno(QStringLiteral("SELECT Tablas, IdUsuario, Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}),
              QStringLiteral("1,12,9|1|Compra a proveedor Distribuidora Sur con Factura No. 17"));
    EXPECT_EQ(filas(QStringLiteral("SELECT MovCaja.IdCaja, MovCaja.TipoM, MovCaja.Motivo, DetalleMovCaja.Monto, DetalleMovCaja.Saldo "
                                   "FROM MovCaja JOIN DetalleMovCaja ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja "
                                   "WHERE MovCaja.IdMov = ? ORDER BY MovCaja.IdMovCaja"),
                    {r.idMov}),
              (QStringList{QStringLiteral("1|2|Egreso por compra|0.3|500"), QStringLiteral("1|2|Resto|9.7|490.3")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), QStringLiteral("490.3"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Estado, Monto, NDoc FROM Compras WHERE IdCompra = ?"), {r.idCompra}), QStringLiteral("3|10|17"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Cantidad, Monto, Valor1 FROM DetalleCompra")), QStringList{QStringLiteral("1|2|10|3")});
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM CuentasP")), QStringLiteral("0"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), QStringLiteral("0"));
    // The type counts automatically: the next number follows the one used.
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), QStringLiteral("18"));
}

// A cheque of 40 and credit for the rest of 100: the cheque's payable waits in collection.
TEST_P(PosteoCompraPrueba, ChequeYCredito)
{
    credito();
    pagos.AgregarPago(PagoCheque, {1, QDate(2026, 3, 5), 88, QStringLiteral("40"), QStringLiteral("Distribuidora Sur"),
                                   QStringLiteral("Pago a Distribuidora Sur")},
                      1, 0);
    const ResultadoCompra r = GuardarCompra(datos({linea(20, QStringLiteral("A  Aceite"), 5, 1, 1)}));

    EXPECT_TRUE(uno(QStringLiteral("SELECT Tablas FROM Movimientos WHERE IdMov = ?"), {r.idMov}).endsWith(QStringLiteral(",5")));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProveedor, Saldo, Monto, TipoM, FechaV FROM CuentasP WHERE IdMov = ? ORDER BY IdCuenta"), {r.idMov}),
              (QStringList{QStringLiteral("2|40|40|2|2026-03-05"), QStringLiteral("2|60|60|2|2026-04-01")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT Abono, Saldo, TipoM FROM AbonosP WHERE IdMov = ?"), {r.idMov}), QStringLiteral("40|40|4"));
    EXPECT_EQ(uno(QStringLiteral("SELECT MovCuentas.IdPago, MovCuentas.TipoM, DetalleMovCuenta.Monto, DetalleMovCuenta.Saldo, DocPago.NDoc, "
                                 "DocPago.Info FROM MovCuentas JOIN DetalleMovCuenta ON DetalleMovCuenta.IdMovCuenta = MovCuentas.IdMovCuenta "
                                 "JOIN DocPago ON DocPago.IdDocPago = DetalleMovCuenta.IdDocPago WHERE MovCuentas.IdMov = ?"),
                  {r.idMov}),
              QStringLiteral("3|3|40|1000|88|Distribuidora Sur"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cuentas WHERE IdCuenta = 1")), QStringLiteral("1000"));
    ASSERT_EQ(r.cheques.size(), 1);
    EXPECT_EQ(r.cheques[0].value(2).toLongLong(), 88);
}

// A dollar cheque counts at the rate; with the dollar preference an overpayment owes nothing.
TEST_P(PosteoCompraPrueba, ChequeEnDolares)
{
    blDolares = true;
    credito();
    pagos.AgregarPago(PagoCheque, {2, QDate(2026, 3, 5), 9, QStringLiteral("100"), QStringLiteral("Sur"), QStringLiteral("x")}, 7.8, 1);
    EXPECT_EQ(pagos.cyPagos, Dinero(780));
    DatosCompra d = datos({linea(100, QStringLiteral("A  Aceite"), 7, 1, 1)});
    d.tc = 7.8;
    const ResultadoCompra r = GuardarCompra(d);
    EXPECT_EQ(filas(QStringLiteral("SELECT Monto FROM CuentasP WHERE IdMov = ? ORDER BY IdCuenta"), {r.idMov}), QStringList{QStringLiteral("100")});
    EXPECT_EQ(uno(QStringLiteral("SELECT TC FROM Compras")), QStringLiteral("7.8"));
}

// A credit note used in part stays open; the rest of it used later closes it; more than it
// holds is refused inside the posting and nothing is written.
TEST_P(PosteoCompraPrueba, NotasDeCredito)
{
    pagos.AgregarPago(PagoNotaCredito, {1, 501, QStringLiteral("15")}, 1);
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 3, 2), 0, QStringLiteral("5"), 1, QStringLiteral("x")}, 1);
    GuardarCompra(datos({linea(4, QStringLiteral("A  Aceite"), 5, 1, 1)}));
    EXPECT_EQ(uno(QStringLiteral("SELECT Liquidado, Estado FROM NotasCredito WHERE IdDoc = 1")), QStringLiteral("25|1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdNtCredito, Monto FROM MovNtCredito")), QStringLiteral("1|15"));

    pagos = PagosCompra();
    pagos.AgregarPago(PagoNotaCredito, {1, 501, QStringLiteral("30")}, 1);
    DatosCompra demasiado = datos({linea(6, QStringLiteral("A  Aceite"), 5, 1, 1)});
    demasiado.nDoc = 18;
    EXPECT_THROW(GuardarCompra(demasiado), ErrorBaseDatos);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Compras")), QStringLiteral("1"));

    pagos = PagosCompra();
    pagos.AgregarPago(PagoNotaCredito, {1, 501, QStringLiteral("25")}, 1);
    DatosCompra justo = datos({linea(5, QStringLiteral("A  Aceite"), 5, 1, 1)});
    justo.nDoc = 18;
    GuardarCompra(justo);
    EXPECT_EQ(uno(QStringLiteral("SELECT Liquidado, Estado FROM NotasCredito WHERE IdDoc = 1")), QStringLiteral("50|2"));
}

// Stock entry: one product and lot merges into one line, a second lot gets its own, a new
// lot is created with its expiry, and a lot found again keeps its expiry when none is given.
TEST_P(PosteoCompraPrueba, IngresoPorLotes)
{
    credito();
    const ResultadoCompra r = GuardarCompra(datos({
        linea(2, QStringLiteral("A  Aceite"), 5, 1, 1),
        linea(3, QStringLiteral("A  Aceite"), 5, 1, 1),
        linea(4, QStringLiteral("A  Aceite"), 5, 1, 1, 0, QStringLiteral("L-9"), QStringLiteral("31/12/2027"), 0),
        linea(1, QStringLiteral("B6  Media caja"), 12, 2, 6, 7),
    }));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdPVenta, TipoM, Estado, Motivo, Fecha, NDoc FROM MovPVenta WHERE IdMovPV = ?"), {r.idMovPV}),
              QStringLiteral("2|1|1|Compra|2026-03-03|17"));
    const QString idLote = uno(QStringLiteral("SELECT IdLote FROM Lotes WHERE Lote = 'L-9'"));
    EXPECT_EQ(uno(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = ?"), {idLote}), QStringLiteral("2027-12-31"));
    EXPECT_EQ(filas(QStringLiteral("SELECT d.IdProducto, d.Cantidad, d.Saldo, l.IdLote, l.Cantidad FROM DetalleMovPVenta d "
                                   "JOIN MovPVLote l ON l.IdDetMovPV = d.IdDetMovPV ORDER BY d.IdDetMovPV")),
              (QStringList{QStringLiteral("1|5|5|1|5"), QStringLiteral("1|4|9|") + idLote + QStringLiteral("|4"),
                           QStringLiteral("2|6|6|1|6")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, IdProducto, IdLote, Existencia FROM ExistenciaPVenta ORDER BY IdProducto, IdLote")),
              (QStringList{QStringLiteral("2|1|1|5"), QStringLiteral("2|1|") + idLote + QStringLiteral("|4"), QStringLiteral("2|2|1|6")}));
    // A presentation line stores its own quantity, as typed.
    EXPECT_EQ(uno(QStringLiteral("SELECT Cantidad, IdDerivado FROM DetalleCompra WHERE IdProducto = 2")), QStringLiteral("1|7"));

    // The same lot by name in a later purchase, with no date: the lot keeps its expiry.
    pagos = PagosCompra();
    credito();
    DatosCompra otra = datos({linea(1, QStringLiteral("A  Aceite"), 5, 1, 1, 0, QStringLiteral("L-9"), QString(), 0)});
    otra.nDoc = 30;
    GuardarCompra(otra);
    EXPECT_EQ(uno(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = ?"), {idLote}), QStringLiteral("2027-12-31"));
    EXPECT_EQ(uno(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdLote = ?"), {idLote}), QStringLiteral("5"));
}

// A combo enters on its own line; its components write movement lines but no stock and no
// purchase line, and an annulment takes out only what came in. A sale of the combo then issues
// the components, so the combo's stock stays raised and its components' lowered.
TEST_P(PosteoCompraPrueba, ComboYComponentes)
{
    credito();
    const ResultadoCompra r = GuardarCompra(datos({
        linea(1, QStringLiteral("C  Combo"), 30, 3, 1, 0, {}, {}, 1, QStringLiteral("-1")),
        linea(2, QStringLiteral("     A  Aceite"), 0, 1, 1, 0, {}, {}, 1, QStringLiteral("1")),
    }));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto FROM DetalleCompra")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Existencia FROM ExistenciaPVenta ORDER BY IdProducto")),
              QStringList{QStringLiteral("3|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Cantidad, Saldo FROM DetalleMovPVenta ORDER BY IdDetMovPV")),
              (QStringList{QStringLiteral("3|1|1"), QStringLiteral("1|2|0")}));

    Transaccion tx;
    existencias::PosteoExistencias p;
    const int anulacion = p.AbrirMovimiento(QStringLiteral("4"), QStringLiteral("Anulación"));
    p.Anular(r.idMov, anulacion);
    p.Confirmar();
    tx.confirmar();
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Existencia FROM ExistenciaPVenta ORDER BY IdProducto")),
              QStringList{QStringLiteral("3|0")});
}

// Weighted average and the highest price, each in the product's cost unit.
TEST_P(PosteoCompraPrueba, Costos)
{
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 1, 1, 10, '', 0), (1, 2, 1, 0.5, '', 0)"));
    credito();
    GuardarCompra(datos({linea(10, QStringLiteral("A  Aceite"), 7, 1, 1), linea(1, QStringLiteral("B6  Media caja"), 15, 2, 6, 7)}));
    // (10 × 5 + 10 × 7) / 20; B had less than one box: the new cost of a box of 12.
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto IN (1, 2) ORDER BY IdProducto")),
              (QStringList{QStringLiteral("6"), QStringLiteral("30")}));

    blCostoMayor = true;
    pagos = PagosCompra();
    credito();
    DatosCompra d = datos({linea(1, QStringLiteral("A  Aceite"), 4, 1, 1), linea(1, QStringLiteral("A  Aceite"), 5, 1, 1),
                           linea(2, QStringLiteral("B6  Media caja"), 18, 2, 6, 7)},
                          false);
    d.nDoc = 40;
    d.actualizarCosto = true;
    GuardarCompra(d);
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto IN (1, 2) ORDER BY IdProducto")),
              (QStringList{QStringLiteral("5"), QStringLiteral("36")}));

    // Without the price question answered yes, the highest price leaves costs alone.
    pagos = PagosCompra();
    credito();
    d.nDoc = 41;
    d.actualizarCosto = false;
    d.lineas = {linea(1, QStringLiteral("A  Aceite"), 9, 1, 1)};
    d.total = Dinero(9);
    GuardarCompra(d);
    EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QStringLiteral("5"));
}

// A number the supplier already has for the type is refused; a lower number never moves the
// counter back; a failure leaves no row.
TEST_P(PosteoCompraPrueba, NumeroYFallo)
{
    credito();
    const ResultadoCompra primera = GuardarCompra(datos({linea(1, QStringLiteral("A  Aceite"), 5, 1, 1)}));
    try {
        GuardarCompra(datos({linea(1, QStringLiteral("A  Aceite"), 5, 1, 1)}));
        ADD_FAILURE() << "a used number was taken";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kNumeroExiste + QStringLiteral("\rLo tiene %1.").arg(posteo::DescripcionMovimiento(primera.idMov)));
    }
    DatosCompra baja = datos({linea(1, QStringLiteral("A  Aceite"), 5, 1, 1)});
    baja.nDoc = 3;
    GuardarCompra(baja);
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 10")), QStringLiteral("18"));

    const QString antes = uno(QStringLiteral("SELECT (SELECT COUNT(*) FROM Movimientos) || '|' || (SELECT COUNT(*) FROM Compras) || '|' || "
                                             "(SELECT COUNT(*) FROM ExistenciaPVenta) || '|' || (SELECT COUNT(*) FROM CuentasP)"));
    // The cash and the lines are written before the note is found short: all of it goes.
    pagos = PagosCompra();
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 3, 2), 0, QStringLiteral("5"), 1, QStringLiteral("x")}, 1);
    pagos.AgregarPago(PagoNotaCredito, {1, 501, QStringLiteral("45")}, 1);
    DatosCompra mala = datos({linea(10, QStringLiteral("A  Aceite"), 5, 1, 1)});
    mala.nDoc = 50;
    EXPECT_THROW(GuardarCompra(mala), ErrorBaseDatos);
    EXPECT_EQ(uno(QStringLiteral("SELECT (SELECT COUNT(*) FROM Movimientos) || '|' || (SELECT COUNT(*) FROM Compras) || '|' || "
                                 "(SELECT COUNT(*) FROM ExistenciaPVenta) || '|' || (SELECT COUNT(*) FROM CuentasP)")),
              antes);
    EXPECT_EQ(uno(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1")), QStringLiteral("500.3"));
}

// The cash out-document's number is taken in the posting: 5, proposed by the dialog, was used
// meanwhile by another register movement and is refused; 6 is stored and the counter moves on.
TEST_P(PosteoCompraPrueba, ReciboDeEgresoNumeradoAlGuardar)
{
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (90, 0, 1, 20, 5, '2026-03-01', 'Otro', 2, 1)"));
    // A number another cash movement holds is refused, as the cash screens refuse it; nothing is kept.
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 3, 2), 5, QStringLiteral("10"), 20, QStringLiteral("Egreso")}, 1);
    EXPECT_THROW(GuardarCompra(datos({linea(2, QStringLiteral("A  Aceite"), 5, 1, 1)}, false)), ErrorBaseDatos);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Compras")), QStringLiteral("0"));
    pagos = PagosCompra();
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 3, 2), 6, QStringLiteral("10"), 20, QStringLiteral("Egreso")}, 1);
    const ResultadoCompra r = GuardarCompra(datos({linea(2, QStringLiteral("A  Aceite"), 5, 1, 1)}, false));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdMov = ?"), {r.idMov}), QStringLiteral("6"));
    EXPECT_EQ(uno(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 20")), QStringLiteral("7"));
}

// A pending shipment loaded into two purchases: the first posts it, the second is refused as
// taken and leaves nothing (the supplier is owed once).
TEST_P(PosteoCompraPrueba, EnvioTomadoDosVeces)
{
    envioPendiente();
    GuardarCompra(conEnvio(17));
    EXPECT_EQ(uno(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = 500")), QStringLiteral("1"));
    try {
        GuardarCompra(conEnvio(18));
        ADD_FAILURE() << "the shipment was taken twice";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kEnvioTomado);
    }
    EXPECT_EQ(uno(QStringLiteral("SELECT (SELECT COUNT(*) FROM Compras) || '|' || (SELECT COUNT(*) FROM CuentasP)")), QStringLiteral("1|1"));
}

// A purchase that loaded a shipment, annulled, leaves the shipment waiting for its invoice
// again: another purchase takes it. A shipment annulled since has nothing to wait for.
TEST_P(PosteoCompraPrueba, EnvioVuelveAEsperarAlAnularLaCompra)
{
    envioPendiente();
    const QString estado = QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = 500");
    const int equivocada = GuardarCompra(conEnvio(17)).idMov;
    ASSERT_TRUE(anulacion::AnularMovimiento(equivocada, QStringLiteral("Anulación en Compras"), false));
    EXPECT_EQ(uno(estado), QStringLiteral("3"));
    const int correcta = GuardarCompra(conEnvio(18)).idMov;
    EXPECT_EQ(uno(estado), QStringLiteral("1"));

    EjecutarSql(QStringLiteral("UPDATE MovPVenta SET Estado = 0 WHERE IdMovPV = 500"));
    ASSERT_TRUE(anulacion::AnularMovimiento(correcta, QStringLiteral("Anulación en Compras"), false));
    EXPECT_EQ(uno(estado), QStringLiteral("0"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DocumentosTomados")), QStringLiteral("0"));
}

// The average cost against another station's purchase or annulment of the same product at
// another point, held open while this station posts: this one waits for it and works from
// what it left, as if the two had run one after the other (sharing no stock row, nothing else
// made this one wait before it read the cost and the stock).
TEST_P(PosteoCompraPrueba, CostoPromedioConOtraEstacion)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    blCostoPromedio = true;
    const QString existencia = QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = %2 WHERE IdPVenta = %1 AND IdProducto = 1");
    const QString costo = QStringLiteral("UPDATE Productos SET Costo = %1 WHERE IdProducto = 1");
    // The other station's purchase of 20 at 9 records its step, as every writer of the cost does.
    const QString paso = QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, Orden, Regla, Cantidad, "
                                        "Importe, Existencia, Entrada) VALUES (9000, 1, 1, 0, 6, 7.5, (SELECT MAX(Orden) + 1 FROM CambiosCosto "
                                        "WHERE IdProducto = 1 AND IdPrecio = 0 AND Paso > 0), 1, 20, 180, 20, 20)");
    const struct {
        const char* caso;
        QStringList otra;  ///< the other station's posting, left open
        bool anular;       ///< this station annuls the earlier purchase instead of buying
        int punto;         ///< where this station buys: where the other writes no stock
        const char* costo; ///< the sequential result
        const char* rechazo; ///< what this station is refused
    } casos[] = {
        // Its 20 at 9 into the room: (20 × 6 + 180) / 40 = 7.5; then this purchase, 10 at 8:
        // (40 × 7.5 + 80) / 50. Read before waiting it would be (20 × 6 + 80) / 30 = 6.6667.
        {"compra tras compra", {costo.arg(7.5), existencia.arg(1).arg(30)}, false, 2, "7.6", ""},
        // The annulment of the earlier purchase (10 at 7) finds the cost written since and takes
        // the other's 20 at 9 again over its 5 and the 10 left: (10 × 5 + 180) / 30. Read before
        // waiting, it would put back the 5 it replaced over the other's.
        {"anulación tras compra", {costo.arg(7.5), existencia.arg(1).arg(30), paso}, true, 2, "7.6667", ""},
        // Its annulment of the earlier purchase: back to 5 with the room's 10; then 10 at 8 into
        // the room: (10 × 5 + 80) / 20. Read before waiting, (20 × 6 + 80) / 30 = 6.6667.
        {"compra tras anulación", {costo.arg(5), existencia.arg(2).arg(0)}, false, 1, "6.5", ""},
    };
    int nDoc = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdProducto = 1"));
        EjecutarSql(QStringLiteral("UPDATE Productos SET Costo = 5 WHERE IdProducto = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                   "VALUES (1, 1, 1, 10, '', 0)"));
        // The earlier purchase into the warehouse: (10 × 5 + 70) / 20 = 6.
        pagos = PagosCompra();
        credito();
        DatosCompra antes = datos({linea(10, QStringLiteral("A  Aceite"), 7, 1, 1)});
        antes.nDoc = ++nDoc;
        const int anterior = GuardarCompra(antes).idMov;
        ASSERT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QStringLiteral("6"));

        pagos = PagosCompra();
        credito();
        DatosCompra d = datos({linea(10, QStringLiteral("A  Aceite"), 8, 1, 1)});
        d.nDoc = ++nDoc;
        d.idPVenta = c.punto;
        QString rechazo;
        EXPECT_EQ(prueba::GanaOtraEstacion(datos_, c.otra,
                                           [&] {
                                               try {
                                                   if (c.anular) anulacion::AnularMovimiento(anterior, QStringLiteral("Anulación"), false);
                                                   else GuardarCompra(d);
                                               } catch (const ErrorBaseDatos& e) {
                                                   rechazo = e.descripcion;
                                               }
                                           }),
                  "");
        EXPECT_EQ(rechazo, QString::fromUtf8(c.rechazo));
        EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QString::fromLatin1(c.costo));
    }
}

// An annulled purchase gives back the cost its own lines wrote, under whichever rule wrote it,
// in reverse: lines without a cost were never averaged in, and a later line averaged against
// the stock the earlier one left. The combo holding Aceite was never touched by the purchase,
// so neither is it by the annulment.
TEST_P(PosteoCompraPrueba, AnulacionDevuelveElCosto)
{
    enum Regla { Ninguna, Promedio, Mayor };
    const struct {
        const char* caso;
        Regla regla;
        QVector<std::pair<double, double>> lineas; ///< quantity, unit cost
        const char* costo;                          ///< after the purchase
    } casos[] = {
        {"promedio, regalo sin costo", Promedio, {{10, 0}}, "5"},
        {"promedio, con una línea sin costo", Promedio, {{10, 7}, {2, 0}}, "6"},
        // (10 × 5 + 70) / 20 = 6, then (20 × 6 + 18) / 22.
        {"promedio, dos líneas del producto", Promedio, {{10, 7}, {2, 9}}, "6.2727"},
        {"costo mayor", Mayor, {{5, 9}}, "9"},
        {"sin preferencia de costo", Ninguna, {{4, 6}}, "5.2857"},
    };
    qint64 nDoc = 60;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdProducto = 1"));
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                   "VALUES (1, 1, 1, 10, '', 0)"));
        EjecutarSql(QStringLiteral("UPDATE Productos SET Costo = CASE IdProducto WHEN 1 THEN 5 ELSE 30 END WHERE IdProducto IN (1, 3)"));
        blCostoPromedio = c.regla == Promedio;
        blCostoMayor = c.regla == Mayor;
        QVector<LineaGrid> lineas;
        for (const auto& [cantidad, costo] : c.lineas) lineas << linea(cantidad, QStringLiteral("A  Aceite"), costo, 1, 1);
        pagos = PagosCompra();
        credito();
        DatosCompra d = datos(lineas);
        d.nDoc = ++nDoc;
        const int idMov = GuardarCompra(d).idMov;
        EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QString::fromLatin1(c.costo));

        ASSERT_TRUE(anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación en Compras"), true));
        EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto IN (1, 3) ORDER BY IdProducto")),
                  (QStringList{QStringLiteral("5"), QStringLiteral("30")}));
        EXPECT_EQ(uno(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta WHERE IdProducto = 1")), QStringLiteral("10"));
    }
}

// A purchase annulled after its cost was written again goes through: an average loses the
// purchase's own goods at their own amount, a highest cost written later stands, and the caller
// is told which figure was left. The later purchase, annulled in turn with nothing after it,
// gives back the figure from before both.
TEST_P(PosteoCompraPrueba, AnulacionTrasOtroCambioDelCosto)
{
    enum Regla { Ninguna, Promedio, Mayor };
    const QString despues = QStringLiteral("El costo de Aceite fue cambiado después por \"Compra a proveedor Distribuidora Sur con Factura "
                                           "No. %1\" del ")
                            + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        const char* caso;
        Regla regla;
        int luego;         ///< the later purchase's 10 at this; 0: the cost edited by hand to 9
        const char* queda; ///< the cost once the first purchase is annulled
        QString aviso;     ///< %1: the later purchase's number
    } casos[] = {
        // 10 at 5, then 10 at 7 (6), then 10 at 11 (7.6667): without the 10 at 7, what 10 at 5
        // and 10 at 11 are worth.
        {"promedio", Promedio, 11, "8", despues + QStringLiteral(": sin lo que este movimiento compró queda en 8.0000.")},
        {"sin preferencia de costo", Ninguna, 11, "8", despues + QStringLiteral(": sin lo que este movimiento compró queda en 8.0000.")},
        {"costo mayor", Mayor, 11, "11", despues + QStringLiteral(": queda en 11.0000.")},
        // Written again with the figure it already had: still a later write, which stands.
        {"costo mayor, la misma cifra", Mayor, 7, "7", despues + QStringLiteral(": queda en 7.0000.")},
        // Edited by hand to 9 after the 10 at 7: the hand's figure stands.
        {"a mano", Promedio, 0, "9", QStringLiteral("El costo de Aceite cambió después de este movimiento: queda en 9.0000.")},
    };
    auto costo = [&] { return uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")); };
    auto existencia = [&] { return uno(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta WHERE IdProducto = 1")); };
    qint64 nDoc = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        aceiteA5();
        blCostoPromedio = c.regla == Promedio;
        blCostoMayor = c.regla == Mayor;
        const int lunes = comprarAceite(++nDoc, 7);
        int martes = 0;
        if (c.luego > 0) martes = comprarAceite(++nDoc, c.luego);
        else catalogo::EscribirCosto(1, false, Dinero(9));

        QStringList avisos;
        ASSERT_TRUE(anulacion::AnularMovimiento(lunes, QStringLiteral("Anulación en Compras"), true, &avisos));
        EXPECT_EQ(costo(), QString::fromLatin1(c.queda));
        EXPECT_EQ(avisos, QStringList{c.aviso.arg(nDoc)});
        EXPECT_EQ(existencia(), martes ? QStringLiteral("20") : QStringLiteral("10"));
        if (martes == 0) continue;
        ASSERT_TRUE(anulacion::AnularMovimiento(martes, QStringLiteral("Anulación en Compras"), true, &avisos));
        EXPECT_EQ(costo(), QStringLiteral("5"));
        EXPECT_EQ(avisos, QStringList());
    }
}

// "Later" is the order the cost was written in, not the order of the keys: a purchase that took
// its key first can write its cost after another (on PostgreSQL it waits for the product's row
// meanwhile). Its write stands over the annulment of the other, even once a third purchase
// brought the figure back to what the annulled one wrote.
TEST_P(PosteoCompraPrueba, EscritaDespuesConClaveMenor)
{
    const struct {
        const char* caso;
        bool mayor;
        int tercera;       ///< a third purchase's 10 at this, 0 for none
        const char* queda; ///< once the first is annulled
    } casos[] = {
        // 10 at 5, 10 at 7 (6), 10 at 11 (7.6667): without the 10 at 7, 8.
        {"promedio", false, 0, "8"},
        // 7, then 11, then 7 again: the later writes stand.
        {"costo mayor, vuelta a la cifra", true, 7, "7"},
    };
    qint64 nDoc = 40;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        aceiteA5();
        blCostoMayor = c.mayor;
        // A gap below the first purchase's key for the second one's.
        const int hueco = uno(QStringLiteral("SELECT MAX(IdMov) FROM Movimientos")).toInt() + 1;
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Descripcion) VALUES (?, 0, 1, ?, '08:00', 'Reservado')"),
                    {hueco + 1, QDate::currentDate()});
        const int primera = comprarAceite(++nDoc, 7);
        const int segunda = comprarAceite(++nDoc, 11);
        for (const char* t : {"Movimientos", "Compras", "MovPVenta", "CuentasP", "CambiosCosto", "DocumentosTomados"})
            EjecutarSql(QStringLiteral("UPDATE %1 SET IdMov = ? WHERE IdMov = ?").arg(QLatin1String(t)), {hueco, segunda});
        ASSERT_LT(hueco, primera);
        if (c.tercera > 0) comprarAceite(++nDoc, c.tercera);

        ASSERT_TRUE(anulacion::AnularMovimiento(primera, QStringLiteral("Anulación en Compras"), true));
        EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QString::fromLatin1(c.queda));
    }
}

// Two stations on Aceite: this one's purchase (10 at 7) takes its key, then waits for the
// product's row while another station's receipt, under a higher key, writes the cost 9. The
// purchase averages over that 9 and its write comes after the receipt's: annulling the receipt
// leaves what the purchase makes of the 5 without it, and annulling the purchase next gives back
// the 5 from before both.
TEST_P(PosteoCompraPrueba, EscritaDespuesDeOtraEstacion)
{
    aceiteA5();
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    int compra = 0;
    EXPECT_EQ(prueba::GanaOtraEstacion(
                  datos_, {QStringLiteral("UPDATE Productos SET Costo = Costo WHERE IdProducto = 1")},
                  [&] { compra = comprarAceite(60, 7); },
                  {QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Descripcion) VALUES (9000, 0, 1, '%1', "
                                  "'08:00', 'Ingreso de otra estación')")
                       .arg(hoy),
                   QStringLiteral("INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, Orden, Regla, Entrada) "
                                  "VALUES (9000, 1, 1, 0, 5, 9, (SELECT COALESCE(MAX(Orden), 0) + 1 FROM CambiosCosto WHERE IdProducto = 1 "
                                  "AND IdPrecio = 0 AND Paso > 0), 4, 0)"),
                   QStringLiteral("UPDATE Productos SET Costo = 9 WHERE IdProducto = 1")}),
              "");
    ASSERT_NE(compra, 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QStringLiteral("8")); // (10 × 9 + 70) / 20

    QStringList avisos;
    ASSERT_TRUE(anulacion::AnularMovimiento(9000, QStringLiteral("Anulación"), true, &avisos));
    EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QStringLiteral("6")); // (10 × 5 + 70) / 20
    EXPECT_EQ(avisos, QStringList{QStringLiteral("El costo de Aceite fue cambiado después por \"Compra a proveedor Distribuidora Sur con "
                                                 "Factura No. 60\" del %1: sin este movimiento queda en 6.0000.")
                                      .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))});
    ASSERT_TRUE(anulacion::AnularMovimiento(compra, QStringLiteral("Anulación"), true, &avisos));
    EXPECT_EQ(uno(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")), QStringLiteral("5"));
    EXPECT_EQ(avisos, QStringList());
}

ZELBO_INSTANCIAR_BD(PosteoCompraPrueba);

} // namespace
