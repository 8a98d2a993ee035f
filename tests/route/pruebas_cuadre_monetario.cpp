// The money settlement without its screen: the load of a day in both modes, the difference, the
// checks in their order, and the posting with its claim of the day, rollback and race.

#include "MonetarioPrueba.h"
#include "accounts/ConsultasAnulacion.h"
#include "core/MontoTecleado.h"
#include "support/CuadreCaja.h"
#include "support/DialogosGuion.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoSql.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class Monetario : public prueba::PruebaMonetario {
protected:
    /// Sales 1000 (a route sale under the settlement's movement and another), cash 600 in the
    /// seller's box; the goods difference 15.
    DiaMonetario diaTipico()
    {
        cuadreDia(15);
        ventaDia(700, kMovCuadre);
        const int otra = ventaDia(300);
        lineaBox(otra, 1, 600);
        return cargar();
    }
    /// Hand rows: a cheque 200, a deposit 100, a credit 50 to client 10, expenses 30.
    static void filasTipicas(DiaMonetario& d)
    {
        d.documentosDia.push_back(cheque(5551, "200"));
        d.depositosDia.push_back(deposito(1, 9001, "100"));
        d.creditosDia.push_back(credito(10, "50"));
        d.gastosDia.push_back({QStringLiteral("  Gasolina "), m("30")});
        totales(d);
    }
    static int contar(const QString& tabla) { return entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla); }
};

Preguntar responder(int boton, QStringList* preguntas = nullptr)
{
    return [boton, preguntas](const QString& t, int, const QString&) {
        if (preguntas) *preguntas << t;
        return boton;
    };
}

TEST_P(Monetario, SinCuadreYSinVendedor)
{
    EXPECT_EQ(CargarDia(0, QString(), D).modo, ModoDia::SinVendedor);
    EXPECT_EQ(cargar().modo, ModoDia::SinCuadre);
    EXPECT_EQ(CargarDia(5, QStringLiteral("Rudy Ruta"), QDate()).modo, ModoDia::SinCuadre);
}

// Settlement mode: the sales, the cash floor, documents with the credit notes of the sales
// (dated the load's day, no issuer), the deposits of the sales, credits without payments in
// collection, the goods difference and the description naming the route sale.
TEST_P(Monetario, CargaDelDiaPorCuadrar)
{
    cuadreDia(15);
    ventaDia(700, kMovCuadre);
    const int v2 = ventaDia(300);
    const int v3 = ventaDia(80);
    lineaBox(v2, 1, 120.5);
    lineaBox(v2, 3, 60, 7001);
    notaRutero(40, 12, 100);
    sql(QStringLiteral("INSERT INTO MovNtCredito (IdMovNC, IdMov, IdNtCredito, Monto) VALUES (1, ?, 40, 25)"), {v3});
    sql(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                       "VALUES (1, ?, 1, 1, 3003, ?, 'Depósito', 1, 1)"),
        {v2, D});
    sql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 40, 40, 1)"));
    // Two credit sales: the second has a payment in collection.
    sql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto) VALUES "
                       "(1, ?, 10, ?, 80, 1, '1900-01-01', 80), (2, ?, 10, ?, 300, 1, '1900-01-01', 300)"),
        {v3, D, v2, D});
    sql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Abono, TipoM) VALUES (0, 2, 10, 3)"));

    const DiaMonetario d = cargar();
    ASSERT_EQ(d.modo, ModoDia::Cuadre);
    EXPECT_EQ(d.lnIdMovCuadre, kMovCuadre);
    EXPECT_EQ(d.pagosR, m("1080"));
    EXPECT_EQ(d.efectivo, m("120.5"));
    EXPECT_EQ(d.cyEfectivoCaja, m("120.5"));
    EXPECT_EQ(d.documentos, m("85"));
    ASSERT_EQ(d.documentosDia.size(), 2u);
    EXPECT_EQ(d.documentosDia[0].idPago, kPagoCheque);
    EXPECT_EQ(d.documentosDia[0].nDoc, 7001);
    EXPECT_EQ(d.documentosDia[1].idPago, kPagoNotaCredito);
    EXPECT_EQ(d.documentosDia[1].fechaV, QDate(2026, 3, 12));
    EXPECT_FALSE(d.documentosDia[1].idEmisor.has_value());
    EXPECT_TRUE(d.documentosDia[1].soloLectura);
    EXPECT_EQ(d.depositos, m("40"));
    ASSERT_EQ(d.depositosDia.size(), 1u);
    EXPECT_EQ(d.depositosDia[0].emisor, QStringLiteral("Banco Uno"));
    EXPECT_EQ(d.creditos, m("80"));
    ASSERT_EQ(d.creditosDia.size(), 1u);
    EXPECT_EQ(d.creditosDia[0].cliente, QStringLiteral("Ana López"));
    EXPECT_EQ(d.difP, m("15"));
    EXPECT_EQ(d.descripcion, QStringLiteral("Ingreso por Cuadre de Rudy Ruta y Venta con Factura No. 41 del 10/03/2026"));
    const Diferencia x = CalcularDiferencia(d);
    EXPECT_EQ(x.monto, m("325.5"));
    EXPECT_EQ(x.dif, m("754.5"));
    EXPECT_EQ(x.cuenta, m("769.5"));

    // Loading again gives the same day.
    const DiaMonetario otra = cargar();
    EXPECT_EQ(otra.documentosDia.size(), d.documentosDia.size());
    EXPECT_EQ(CalcularDiferencia(otra).cuenta, x.cuenta);
}

TEST_P(Monetario, DescripcionSinVentaDeRuta)
{
    cuadreDia(0);
    const DiaMonetario d = cargar();
    EXPECT_EQ(d.descripcion, QStringLiteral("Ingreso por Cuadre de Rudy Ruta del día 10/Mar/2026"));
    EXPECT_EQ(d.pagosR, Dinero());
    EXPECT_TRUE(d.documentosDia.empty());
}

// The difference at 0, 0.01 and a surplus, against the goods difference.
TEST_P(Monetario, Diferencia)
{
    struct Caso {
        const char* efectivo;
        const char* dif;
        const char* cuenta;
    } casos[] = {{"100", "0", "15"}, {"99.99", "0.01", "15.01"}, {"110", "-10", "15"}};
    for (const Caso& c : casos) {
        DiaMonetario d;
        d.pagosR = m("100");
        d.efectivo = m(c.efectivo);
        d.difP = m("15");
        const Diferencia x = CalcularDiferencia(d);
        EXPECT_EQ(x.dif, m(c.dif)) << c.efectivo;
        EXPECT_EQ(x.cuenta, m(c.cuenta)) << c.efectivo;
    }
}

// The checks in their order, each with its message and cell.
TEST_P(Monetario, ChequeosEnOrden)
{
    cuadreDia(0);
    ventaDia(100, kMovCuadre);
    const DiaMonetario base = cargar();
    struct Caso {
        const char* nombre;
        std::function<void(CuadrePorPagar&)> cambio;
        QString mensaje;
        int panel, columna, fila;
        QString foco;
    };
    const Caso casos[] = {
        {"caja", [](CuadrePorPagar& c) { c.caja.clear(); }, QStringLiteral("Caja para el ingreso."), -1, -1, -1, QStringLiteral("dcbCaja")},
        {"motivo", [](CuadrePorPagar& c) { c.dia.descripcion = QStringLiteral("   "); }, QStringLiteral("Motivo del movimiento"), -1, -1, -1,
         QStringLiteral("txtDescripcion")},
        {"numero", [](CuadrePorPagar& c) { c.nDoc = 0; }, QStringLiteral("Número de documento"), -1, -1, -1, QStringLiteral("txtDocRg")},
        {"tipo", [](CuadrePorPagar& c) { c.dia.documentosDia.push_back({}); }, QStringLiteral("Elija un Documento de Pago."), 0, 0, 0, {}},
        {"banco",
         [](CuadrePorPagar& c) {
             c.dia.documentosDia.push_back(cheque(1, "5"));
             c.dia.documentosDia.push_back(cheque(2, "5"));
             c.dia.documentosDia[1].idEmisor.reset();
         },
         QStringLiteral("¿Banco/Emisor del Documento?"), 0, 1, 1, {}},
        {"monto doc", [](CuadrePorPagar& c) { c.dia.documentosDia.push_back(cheque(1, "0")); }, QStringLiteral("Monto no válido."), 0, 4, 0, {}},
        {"cuenta", [](CuadrePorPagar& c) { c.dia.depositosDia.push_back({}); }, QStringLiteral("Elija la Cuenta Bancaria"), 1, 0, 0, {}},
        {"monto dep", [](CuadrePorPagar& c) { c.dia.depositosDia.push_back(deposito(1, 5, "-1")); },
         QStringLiteral("Monto del Depósito no válido"), 1, 4, 0, {}},
        {"cliente", [](CuadrePorPagar& c) { c.dia.creditosDia.push_back(credito(0, "5")); }, QStringLiteral("Elija el Cliente."), 2, 1, 0, {}},
        {"monto cred", [](CuadrePorPagar& c) { c.dia.creditosDia.push_back(credito(10, "0")); }, QStringLiteral("Monto del Crédito no válido."),
         2, 5, 0, {}},
        {"cuenta negativa",
         [](CuadrePorPagar& c) {
             c.dia.difP = m("-0.01");
             c.dia.efectivo = m("100");
         },
         QStringLiteral("La diferencia a cuenta vendedor\r\nno puede ser negativa."), -1, -1, -1, {}},
    };
    for (const Caso& k : casos) {
        CuadrePorPagar c = porPagar(base);
        // Documents come before deposits, deposits before credits.
        if (k.panel == 2) c.dia.depositosDia.push_back(deposito(1, 1, "1"));
        k.cambio(c);
        const FallaMonetaria f = ValidarCuadreMonetario(c, responder(6));
        EXPECT_EQ(f.mensaje, k.mensaje) << k.nombre;
        EXPECT_EQ(f.panel, k.panel) << k.nombre;
        EXPECT_EQ(f.columna, k.columna) << k.nombre;
        EXPECT_EQ(f.fila, k.fila) << k.nombre;
        EXPECT_EQ(f.foco, k.foco) << k.nombre;
    }
    // Type 1 takes no number; apostrophes become "´".
    CuadrePorPagar c = porPagar(base);
    c.idDocRg = 1;
    c.nDoc = 0;
    c.dia.descripcion = QStringLiteral(" O'Brien ");
    EXPECT_FALSE(bool(ValidarCuadreMonetario(c, responder(6))));
    EXPECT_EQ(c.dia.descripcion, QStringLiteral("O´Brien"));
}

// A surplus asks; No stops. The credit limit: NULL no question, 0 refused, 500 with 450 open
// asks for 60 and not for 50.
TEST_P(Monetario, SobranteYLimiteDeCredito)
{
    cuadreDia(0);
    ventaDia(100, kMovCuadre);
    CuadrePorPagar c = porPagar(cargar());
    c.dia.efectivo = m("125");
    QStringList preguntas;
    FallaMonetaria f = ValidarCuadreMonetario(c, responder(7, &preguntas));
    EXPECT_TRUE(f.detenido);
    EXPECT_EQ(preguntas, (QStringList{QStringLiteral("Hay una diferencia a favor de Q 25.00\r\n¿Desea continuar?")}));

    c.dia.efectivo = m("40"); // 60 to his account
    preguntas.clear();
    EXPECT_FALSE(bool(ValidarCuadreMonetario(c, responder(6, &preguntas))));
    EXPECT_TRUE(preguntas.isEmpty());

    sql(QStringLiteral("UPDATE Clientes SET CreditoMax = 0 WHERE IdCliente = -5"));
    f = ValidarCuadreMonetario(c, responder(6));
    EXPECT_EQ(f.mensaje, QStringLiteral("El total a cuenta rutero de Q 60.00\r\nno puede efectuarse porque el Rutero \r\nno tiene crédito."));

    sql(QStringLiteral("UPDATE Clientes SET CreditoMax = 500 WHERE IdCliente = -5"));
    sql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto) VALUES "
                       "(1, 1, -5, '2026-01-01', 450, 1, '1900-01-01', 450), (2, 1, -5, '2026-01-01', 0, 1, '1900-01-01', 90)"));
    preguntas.clear();
    EXPECT_TRUE(ValidarCuadreMonetario(c, responder(7, &preguntas)).detenido);
    EXPECT_EQ(preguntas.size(), 1);
    c.dia.efectivo = m("50");
    EXPECT_FALSE(bool(ValidarCuadreMonetario(c, responder(7))));
}

// Credit notes typed by hand: missing, over their balance (two rows of one note added up),
// fully applied.
TEST_P(Monetario, NotasDeCreditoTecleadas)
{
    cuadreDia(0);
    ventaDia(100, kMovCuadre);
    notaRutero(40, 12, 100, 30);
    notaRutero(41, 13, 50, 50, 2);
    const DiaMonetario base = cargar();
    auto nota = [](qint64 n, const char* monto) { return DocumentoCuadre{kPagoNotaCredito, std::nullopt, n, D, m(monto), false}; };
    struct Caso {
        std::vector<DocumentoCuadre> filas;
        QString mensaje;
    } casos[] = {
        {{nota(99, "10")}, QStringLiteral("Se ingresó una Nota de Crédito no existente.")},
        {{nota(12, "40"), nota(12, "40")}, QStringLiteral("El Monto sobrepasa lo disponible.\rNota de Crédito No. 12")},
        {{nota(13, "0.01")}, QStringLiteral("El Monto sobrepasa lo disponible.\rNota de Crédito No. 13")},
        {{nota(12, "70")}, QString()},
    };
    for (const Caso& k : casos) {
        CuadrePorPagar c = porPagar(base);
        c.dia.documentosDia = k.filas;
        totales(c.dia);
        EXPECT_EQ(ValidarCuadreMonetario(c, responder(6)).mensaje, k.mensaje);
    }
}

// The day's money goes into a counter register: a route seller's own register is refused as
// its destination, with nothing stored.
TEST_P(Monetario, CajaDeRuteroNoRecibeElCuadre)
{
    DiaMonetario d = diaTipico();
    filasTipicas(d);
    CuadrePorPagar c = porPagar(d);
    c.idCaja = -5;
    const QStringList cuadres = filas(QStringLiteral("SELECT Estado FROM CuadreVendedores"));
    const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM MovCaja"));
    try {
        GuardarCuadreMonetario(c);
        ADD_FAILURE() << "guardado en la caja del rutero";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kCajaRutero);
    }
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM CuadreVendedores")), cuadres);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovCaja")), movimientos);
}

// The whole day: sales 1000, cash 600, a cheque 200, a deposit 100, a credit 50, expenses 30,
// goods difference 15: 20 missing, 35 to the seller's account, his box emptied.
TEST_P(Monetario, PosteoDelDia)
{
    DiaMonetario d = diaTipico();
    filasTipicas(d);
    const Diferencia x = CalcularDiferencia(d);
    EXPECT_EQ(x.dif, m("20"));
    EXPECT_EQ(x.cuenta, m("35"));
    CuadrePorPagar c = porPagar(d);
    ASSERT_FALSE(bool(ValidarCuadreMonetario(c, responder(6))));
    const ResultadoMonetario r = GuardarCuadreMonetario(c);

    EXPECT_EQ(r.nDoc, 100);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 3")), 101);
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, IdMov2, DiferenciaM FROM CuadreVendedores")),
              (QStringList{QStringLiteral("2|%1|NULL").arg(r.idMov)}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, Fecha, Saldo, Monto, FechaV, Descrip FROM CuentasC WHERE IdMov = ? ORDER BY IdCuenta"), {r.idMov}),
              (QStringList{QStringLiteral("10|2026-03-12|50|50|1900-01-01|NULL"),
                           QStringLiteral("-5|2026-03-10|35|35|1900-01-01|Dif. Cuadre Monetario del 10/Mar/2026")}));
    EXPECT_EQ(prueba::ops::balanceCaja(-5), Dinero());
    EXPECT_EQ(prueba::ops::balanceCaja(1), m("770"));
    EXPECT_EQ(prueba::ops::balanceCuenta(1), m("100"));
    // In: the cheque and the cash; out: the expense; the seller's box out by its 600.
    EXPECT_EQ(filas(QStringLiteral("SELECT m.IdCaja, m.TipoM, m.NDoc, m.Motivo, d.IdPago, d.Monto, d.Saldo FROM MovCaja m "
                                   "JOIN DetalleMovCaja d ON d.IdMovCaja = m.IdMovCaja WHERE m.IdMov = ? ORDER BY d.IdDetMovCaja"),
                    {r.idMov}),
              (QStringList{QStringLiteral("1|1|100|%1|3|200|200").arg(d.descripcion), QStringLiteral("1|1|100|%1|1|600|800").arg(d.descripcion),
                           QStringLiteral("1|2|100|Gasolina de Rudy Ruta|1|30|770"), QStringLiteral("-5|2|100|Egreso por Cuadre|1|600|0")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Id, NDoc, Monto, Estado, Tipo, Razon FROM NotasDebito WHERE IdMov = ?"), {r.idMov}),
              (QStringList{QStringLiteral("10|1|50|1|2|Crédito por Venta del 10/03/2026")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Misc, Valor1 FROM Misc WHERE Valor1 = '1'")), (QStringList{QStringLiteral("Gasolina|1")}));
    // The cheque lies in the register.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovDocPago JOIN DocPago ON DocPago.IdDocPago = MovDocPago.IdDocPago WHERE DocPago.NDoc = 5551")),
              1);

    // The day now reviews what was settled.
    const DiaMonetario v = cargar();
    ASSERT_EQ(v.modo, ModoDia::Revision);
    EXPECT_EQ(v.efectivo, m("600"));
    EXPECT_EQ(v.documentos, m("200"));
    EXPECT_EQ(v.depositos, m("100"));
    EXPECT_EQ(v.creditos, m("50"));
    EXPECT_EQ(v.gastos, m("30"));
    ASSERT_EQ(v.gastosDia.size(), 1u);
    EXPECT_EQ(v.gastosDia[0].razon, QStringLiteral("Gasolina de Rudy Ruta"));
    EXPECT_EQ(CalcularDiferencia(v).dif, m("20"));
}

// A surplus of 10 with the goods difference 15: DiferenciaM 10 and a receivable of 15. A
// difference of 0 with nothing handed in: no cash movement, the box keeps its balance.
TEST_P(Monetario, SobranteYTotalCero)
{
    cuadreDia(15);
    ventaDia(100, kMovCuadre);
    DiaMonetario d = cargar();
    d.efectivo = m("110");
    const ResultadoMonetario r = GuardarCuadreMonetario(porPagar(d));
    EXPECT_EQ(filas(QStringLiteral("SELECT DiferenciaM FROM CuadreVendedores")), (QStringList{"10"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdMov = ?"), {r.idMov}), (QStringList{"15"}));

    // Annulled and settled again with nothing handed in (the sale annulled, no goods difference
    // left): the earlier DiferenciaM stays.
    sql(QStringLiteral("UPDATE CuadreVendedores SET Estado = 1, IdMov2 = NULL, Diferencia = 0"));
    sql(QStringLiteral("UPDATE Ventas SET Estado = 0"));
    sql(QStringLiteral("UPDATE Cajas SET Balance = 5 WHERE IdCaja = -5"));
    const DiaMonetario cero = cargar();
    ASSERT_EQ(CalcularDiferencia(cero).monto, Dinero());
    const ResultadoMonetario r2 = GuardarCuadreMonetario(porPagar(cero));
    EXPECT_EQ(r2.nDoc, 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE IdMov = ?"), {r2.idMov}), 0);
    EXPECT_EQ(prueba::ops::balanceCaja(-5), m("5"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, DiferenciaM FROM CuadreVendedores")), (QStringList{"2|10"}));
    // The number the first posting used stays used; this one took none.
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 3")), 101);
}

// -15.50 as DiferenciaM; expenses above the money lower the register; loaded deposits only
// write no bank movement.
TEST_P(Monetario, GastosMayoresYDepositosCargados)
{
    cuadreDia(0);
    const int v = ventaDia(100, kMovCuadre);
    sql(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                       "VALUES (1, ?, 1, 1, 3003, ?, 'Depósito', 1, 1)"),
        {v, D});
    sql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 40, 40, 1)"));
    sql(QStringLiteral("UPDATE Cajas SET Balance = 10 WHERE IdCaja = 1"));
    DiaMonetario d = cargar();
    ASSERT_EQ(d.depositosDia.size(), 1u);
    d.efectivo = m("20");
    d.gastosDia.push_back({QStringLiteral("Repuestos"), m("55.5")});
    totales(d);
    EXPECT_EQ(CalcularDiferencia(d).dif, m("-15.5"));
    const ResultadoMonetario r = GuardarCuadreMonetario(porPagar(d));
    EXPECT_EQ(prueba::ops::balanceCaja(1), m("-25.5"));
    EXPECT_EQ(prueba::ops::balanceCuenta(1), Dinero());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovCuentas WHERE IdMov = ?"), {r.idMov}), 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT DiferenciaM FROM CuadreVendedores")), (QStringList{"15.5"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CuentasC WHERE IdMov = ?"), {r.idMov}), 0);
}

// Credit notes: one used by a sale (loaded) gets a document with issuer 1 and no register line,
// and raises no balance; one typed by hand is spent through its use. Deposits on two accounts
// make one bank movement each; a six-digit deposit keeps its cents. Two credits take
// consecutive numbers past the highest; reasons are matched trimmed and without case.
TEST_P(Monetario, NotasDepositosCreditosYRazones)
{
    cuadreDia(0);
    const int v = ventaDia(1000, kMovCuadre);
    notaRutero(40, 12, 100);
    notaRutero(41, 13, 60);
    sql(QStringLiteral("INSERT INTO MovNtCredito (IdMovNC, IdMov, IdNtCredito, Monto) VALUES (1, ?, 40, 25)"), {v});
    sql(QStringLiteral("UPDATE NotasCredito SET Liquidado = 25 WHERE IdDoc = 40"));
    sql(QStringLiteral("INSERT INTO NotasDebito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) VALUES (1, 0, 3, 77, 5, 0, 1, 1, 'x')"));
    sql(QStringLiteral("INSERT INTO Misc (IdMisc, Misc, Valor1) VALUES (1, 'Gasolina', '1')"));
    DiaMonetario d = cargar();
    ASSERT_EQ(d.documentosDia.size(), 1u);
    d.documentosDia.push_back({kPagoNotaCredito, std::nullopt, 13, D, m("60"), false});
    d.depositosDia.push_back(deposito(1, 9001, "123456.78"));
    d.depositosDia.push_back(deposito(2, 9002, "0.1"));
    d.depositosDia.push_back(deposito(1, 9003, "0.2"));
    d.creditosDia.push_back(credito(10, "1"));
    d.creditosDia.push_back(credito(11, "2"));
    d.gastosDia.push_back({QStringLiteral(" gasolina  "), m("1")});
    d.gastosDia.push_back({QStringLiteral("Peaje"), m("1")});
    totales(d);
    const ResultadoMonetario r = GuardarCuadreMonetario(porPagar(d));

    EXPECT_EQ(filas(QStringLiteral("SELECT IdDoc, Liquidado, Estado FROM NotasCredito ORDER BY IdDoc")),
              (QStringList{"40|25|1", "41|60|2"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdNtCredito, Monto FROM MovNtCredito WHERE IdMov = ?"), {r.idMov}), (QStringList{"41|60"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT d.IdEmisor, d.NDoc FROM DocPago d WHERE d.IdDocPago > 1 ORDER BY d.IdDocPago")),
              (QStringList{"1|12", "1|13"}));
    // No credit-note line: the register holds only the cash it got (none) less the expenses.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleMovCaja d JOIN MovCaja m ON m.IdMovCaja = d.IdMovCaja "
                                    "WHERE m.IdMov = ? AND m.TipoM = 1"),
                     {r.idMov}),
              0);
    EXPECT_EQ(prueba::ops::balanceCaja(1), m("-2"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCuenta, NDoc FROM MovCuentas WHERE IdMov = ? ORDER BY IdMovCuenta"), {r.idMov}),
              (QStringList{"1|9001", "2|9002"}));
    EXPECT_EQ(prueba::ops::balanceCuenta(1), m("123456.98"));
    EXPECT_EQ(prueba::ops::balanceCuenta(2), m("0.1"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Id, NDoc FROM NotasDebito WHERE IdMov = ? ORDER BY NDoc"), {r.idMov}),
              (QStringList{"10|78", "11|79"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Misc FROM Misc WHERE Valor1 = '1' ORDER BY IdMisc")), (QStringList{"Gasolina", "Peaje"}));
}

// Any failure rolls everything back and the day stays to be settled; a day settled meanwhile
// refuses the second posting.
TEST_P(Monetario, FallaYDiaYaPagado)
{
    DiaMonetario d = diaTipico();
    filasTipicas(d);
    notaRutero(40, 12, 10);
    d.documentosDia.push_back({kPagoNotaCredito, std::nullopt, 12, D, m("11"), false});
    totales(d);
    const int movimientos = contar(QStringLiteral("Movimientos"));
    try {
        GuardarCuadreMonetario(porPagar(d));
        ADD_FAILURE() << "posteó";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El Monto sobrepasa lo disponible\rNota de Crédito No. 12"));
    }
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), movimientos);
    EXPECT_EQ(contar(QStringLiteral("MovCaja")), 1);
    EXPECT_EQ(contar(QStringLiteral("NotasDebito")), 0);
    EXPECT_EQ(prueba::ops::balanceCaja(-5), m("600"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores")), 1);

    d.documentosDia.pop_back();
    totales(d);
    GuardarCuadreMonetario(porPagar(d));
    try {
        GuardarCuadreMonetario(porPagar(d));
        ADD_FAILURE() << "posteó dos veces";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kYaPagado);
    }
    EXPECT_EQ(contar(QStringLiteral("CuentasC")), 2);
}

// A cash receipt number another receipt of the type holds: typed, it is refused; the screen's
// proposal moves on to the next free number.
TEST_P(Monetario, NumeroDeReciboUsado)
{
    sql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                       "VALUES (50, 1, 1, 3, 100, '2026-01-01', 'x', 1, 1)"));
    CuadrePorPagar c = porPagar(diaTipico());
    try {
        GuardarCuadreMonetario(c);
        ADD_FAILURE() << "posteó";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kNumeroCajaUsado + QStringLiteral("\rLo tiene un movimiento de caja."));
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores")), 1);

    c.numeroPropuesto = true;
    EXPECT_EQ(GuardarCuadreMonetario(c).nDoc, 101);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 3")), 102);
}

// Two stations settling one day at once: the one that claimed it first wins.
TEST_P(Monetario, DosEstacionesUnDia)
{
    DiaMonetario d = diaTipico();
    std::string falla;
    const std::string otra = prueba::GanaOtraEstacion(
        datos_, {QStringLiteral("UPDATE CuadreVendedores SET Estado = 2, IdMov2 = 999 WHERE IdMov = 700")}, [&] {
            try {
                GuardarCuadreMonetario(porPagar(d));
                falla = "se posteó dos veces";
            } catch (const ErrorBaseDatos& e) {
                if (e.descripcion != kYaPagado) falla = e.descripcion.toStdString();
            }
        });
    EXPECT_EQ(otra, "");
    EXPECT_EQ(falla, "");
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, IdMov2 FROM CuadreVendedores")), (QStringList{"2|999"}));
    EXPECT_EQ(prueba::ops::balanceCaja(-5), m("600"));
}

// A cheque of the day reaches the seller's box after the day was loaded: the loaded figures are
// refused with nothing stored, and the day loaded again settles it too. Register and box keep
// their total throughout.
TEST_P(Monetario, EntradaTardiaDelDia)
{
    cuadreDia(0);
    lineaBox(ventaDia(100), 1, 100);
    const DiaMonetario d = cargar();
    lineaBox(ventaDia(25), kPagoCheque, 25, 7002);
    const int movimientos = contar(QStringLiteral("Movimientos"));
    try {
        GuardarCuadreMonetario(porPagar(d));
        ADD_FAILURE() << "posteó lo cargado antes";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kCuadreCambio);
    }
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), movimientos);
    EXPECT_EQ(prueba::ops::balanceCaja(1), Dinero());
    EXPECT_EQ(prueba::ops::balanceCaja(-5), m("125"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores")), 1);

    GuardarCuadreMonetario(porPagar(cargar()));
    EXPECT_EQ(prueba::ops::balanceCaja(1), m("125"));
    EXPECT_EQ(prueba::ops::balanceCaja(-5), Dinero());
}

// Goods settled over the 8th to the 10th (dated the 10th, the previous settlement on the 5th):
// the money settlement takes the cash of the 8th as well, and the box gives up only what those
// days put in; the 11th's cash stays in it.
TEST_P(Monetario, VariosDiasEnUnCuadre)
{
    cuadreDia(0);
    sql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Hora, IdDoc, NDoc, IdMov, Diferencia, Estado, IdMov2) "
                       "VALUES (2, 5, '2026-03-05', '08:00', 1, '0', 0, 0, 2, 0)"));
    auto venta = [](const char* monto, const QDate& dia) {
        const int v = ventaDia(QString::fromLatin1(monto).toDouble());
        lineaBox(v, 1, QString::fromLatin1(monto).toDouble());
        sql(QStringLiteral("UPDATE Ventas SET Fecha = ? WHERE IdMov = ?"), {dia, v});
        sql(QStringLiteral("UPDATE MovCaja SET Fecha = ? WHERE IdMov = ?"), {dia, v});
    };
    const int previa = ventaDia(30);
    sql(QStringLiteral("UPDATE Ventas SET Fecha = '2026-03-05' WHERE IdMov = ?"), {previa});
    venta("100", QDate(2026, 3, 8));
    venta("50", D);
    venta("20", QDate(2026, 3, 11));

    const DiaMonetario d = cargar();
    EXPECT_EQ(d.pagosR, m("150"));
    EXPECT_EQ(d.efectivo, m("150"));
    EXPECT_EQ(CalcularDiferencia(d).dif, Dinero());
    GuardarCuadreMonetario(porPagar(d));
    EXPECT_EQ(prueba::ops::balanceCaja(1), m("150"));
    EXPECT_EQ(prueba::ops::balanceCaja(-5), m("20"));
    EXPECT_EQ(contar(QStringLiteral("CuentasC")), 0);
    EXPECT_EQ(cargar().efectivo, m("150"));
}

// Annulling the money settlement annuls the client debit notes it wrote, so settling the day
// again leaves one open note; a note paid since holds the annulment back.
TEST_P(Monetario, AnulacionConNotasDeDebito)
{
    prueba::DialogosGuion guion;
    DiaMonetario d = diaTipico();
    filasTipicas(d);
    const int primero = GuardarCuadreMonetario(porPagar(d)).idMov;
    ASSERT_TRUE(anulaciones::AnularTransaccion(QStringLiteral("Cuadre Monetario Ruteros"), primero));
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM NotasDebito WHERE IdMov = ?"), {primero}), (QStringList{"0"}));

    CuadrePorPagar otra = porPagar(d);
    otra.nDoc = 101;
    const int segundo = GuardarCuadreMonetario(otra).idMov;
    EXPECT_EQ(filas(QStringLiteral("SELECT n.Id, n.Monto FROM NotasDebito n WHERE n.Tipo = 2 AND n.Estado = 1")), (QStringList{"10|50"}));

    // The note's receivable partly paid by another operation.
    sql(QStringLiteral("UPDATE CuentasC SET Saldo = 30 WHERE IdMov = ? AND IdCliente = 10"), {segundo});
    sql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Abono, TipoM) SELECT 1, IdCuenta, 20, 1 FROM CuentasC WHERE IdMov = ? AND IdCliente = 10"),
        {segundo});
    guion.responder(1);
    EXPECT_FALSE(anulaciones::AnularTransaccion(QStringLiteral("Cuadre Monetario Ruteros"), segundo));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("Una cuenta de este movimiento tiene abonos"))) << guion.mensajes[0].texto.toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM NotasDebito WHERE IdMov = ?"), {segundo}), (QStringList{"1"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores WHERE IdCuadre = 1")), 2);
}

// A credit note typed at the posting reviews as a document row: documents 40, difference 0.
TEST_P(Monetario, RevisionConNotaTecleada)
{
    cuadreDia(0);
    const int v = ventaDia(100);
    lineaBox(v, 1, 60);
    notaRutero(40, 12, 100);
    DiaMonetario d = cargar();
    d.documentosDia.push_back({kPagoNotaCredito, std::nullopt, 12, D, m("40"), false});
    totales(d);
    ASSERT_EQ(CalcularDiferencia(d).dif, Dinero());
    GuardarCuadreMonetario(porPagar(d));

    const DiaMonetario r = cargar();
    ASSERT_EQ(r.modo, ModoDia::Revision);
    EXPECT_EQ(r.documentos, m("40"));
    ASSERT_EQ(r.documentosDia.size(), 1u);
    EXPECT_EQ(r.documentosDia[0].idPago, kPagoNotaCredito);
    EXPECT_EQ(r.documentosDia[0].nDoc, 12);
    EXPECT_EQ(CalcularDiferencia(r).dif, Dinero());
}

// The amounts the screen checks before its accept are checked again where they are stored: one
// below zero, one of nothing where a row pays nothing, or one past what the money boxes take is
// refused with nothing stored (before, a negative deposit lowered the account and a negative
// cheque the register, each with a line of its own). The day stays open and the register, the
// seller's box and the account move only with their lines.
TEST_P(Monetario, LosMontosSeRevisanAlGuardar)
{
    const DiaMonetario base = diaTipico();
    const Dinero pasado = kMontoTecleadoMaximo + m("0.01");
    const QString negativo = QStringLiteral("\"Monto\" no admite montos negativos.");
    struct Caso {
        const char* nombre;
        std::function<void(DiaMonetario&)> cambio;
        QString mensaje;
    };
    const Caso casos[] = {
        {"efectivo negativo", [](DiaMonetario& d) { d.efectivo = m("-10"); }, QStringLiteral("\"Efectivo\" no admite montos negativos.")},
        {"efectivo pasado", [&](DiaMonetario& d) { d.efectivo = pasado; }, QStringLiteral("\"Efectivo\" admite hasta 9,999,999,999,999.99.")},
        {"cheque negativo", [](DiaMonetario& d) { d.documentosDia.push_back(cheque(7, "-10")); }, negativo},
        {"cheque de nada", [](DiaMonetario& d) { d.documentosDia.push_back(cheque(7, "0")); }, QStringLiteral("\"Monto\" debe ser mayor que cero.")},
        {"depósito negativo", [](DiaMonetario& d) { d.depositosDia.push_back(deposito(1, 9001, "-10")); }, negativo},
        {"depósito pasado",
         [&](DiaMonetario& d) {
             d.depositosDia.push_back(deposito(1, 9001, "1"));
             d.depositosDia.back().monto = pasado;
         },
         QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99.")},
        {"crédito negativo", [](DiaMonetario& d) { d.creditosDia.push_back(credito(10, "-10")); }, negativo},
        {"gasto negativo", [](DiaMonetario& d) { d.gastosDia.push_back({QStringLiteral("Gasolina"), m("-10")}); }, negativo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DiaMonetario d = base;
        c.cambio(d);
        totales(d);
        const prueba::Cuadre caja = prueba::LeerCuadreCaja(1), box = prueba::LeerCuadreCaja(-5), cuenta = prueba::LeerCuadreCuenta(1);
        try {
            GuardarCuadreMonetario(porPagar(d));
            ADD_FAILURE() << "guardado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, c.mensaje);
        }
        EXPECT_EQ(filas(QStringLiteral("SELECT Estado FROM CuadreVendedores")), QStringList{"1"});
        EXPECT_EQ(prueba::ops::balanceCaja(1), Dinero());
        EXPECT_TRUE(prueba::CajaCuadra(caja, 1));
        EXPECT_TRUE(prueba::CajaCuadra(box, -5));
        EXPECT_TRUE(prueba::CuentaCuadra(cuenta, 1));
    }
}

ZELBO_INSTANCIAR_BD(Monetario);

} // namespace
