// Cash movements and the closing of a register: balances, lines and their running balance,
// where each document ends, the counter, the client payments of a collected document, and the
// claims that keep a document or a register from being moved or closed twice.

#include "core/Globales.h"
#include "core/MontoTecleado.h"
#include "core/NumeroDocumento.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoCorteCaja.h"
#include "posting/PosteoMovCaja.h"
#include "posting/PosteoSql.h"
#include "support/CuadreCaja.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"

#include <QSqlQuery>
#include <functional>

using namespace zelbo;
using namespace zelbo::caja;
using namespace prueba::ops;

namespace {

constexpr int kCajaA = 1, kCajaB = 2, kCuenta = 1, kRecibo = 20;

Dinero D(const char* t) { return Dinero::desdeTexto(QLatin1String(t)); }

/// The lines a query gives, as "docpago,pago,monto,saldo,estado" joined by " | ".
QString lineas(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = EjecutarSql(sql, valores);
    QStringList r;
    while (q.next())
        r << QStringLiteral("%1,%2,%3,%4,%5")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toInt())
                 .arg(Dinero::desdeVariant(q.value(2)).aTexto(2), Dinero::desdeVariant(q.value(3)).aTexto(2))
                 .arg(q.value(4).toInt());
    return r.join(QStringLiteral(" | "));
}

QString lineasCaja(int idMov, int idCaja)
{
    return lineas(QStringLiteral("SELECT IdDocPago, DetalleMovCaja.IdPago, Monto, Saldo, EstadoDoc FROM DetalleMovCaja "
                                 "JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja "
                                 "WHERE MovCaja.IdMov = ? AND MovCaja.IdCaja = ? ORDER BY IdDetMovCaja"),
                  {idMov, idCaja});
}

QString lineasCuenta(int idMov)
{
    return lineas(QStringLiteral("SELECT IdDocPago, DetalleMovCuenta.IdPago, Monto, Saldo, EstadoDoc FROM DetalleMovCuenta "
                                 "JOIN MovCuentas ON MovCuentas.IdMovCuenta = DetalleMovCuenta.IdMovCuenta "
                                 "WHERE MovCuentas.IdMov = ? ORDER BY IdDetMovCuenta"),
                  {idMov});
}

/// "origen:id,estado" of the document: where its newest history row puts it.
QString lugar(int idDocPago)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT MovDocPago.Origen, MovDocPago.IdOrigen, DocPago.Estado FROM MovDocPago "
                                             "JOIN DocPago ON DocPago.IdDocPago = MovDocPago.IdDocPago WHERE MovDocPago.IdDocPago = ? "
                                             "ORDER BY IdMovDocPago DESC LIMIT 1"),
                              {idDocPago});
    return q.next() ? QStringLiteral("%1:%2,%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt()) : QString();
}

int contar(const QString& tabla) { return entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla); }

/// Row counts and balances of everything a cash posting writes.
QString huella()
{
    QStringList r;
    for (const char* t : {"Movimientos", "MovCaja", "DetalleMovCaja", "MovCuentas", "DetalleMovCuenta", "MovDocPago", "DocPago",
                          "MovGastos", "NotasCredito"})
        r << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(contar(QLatin1String(t)));
    for (const char* c : {"SELECT SUM(Balance) FROM Cajas", "SELECT SUM(Balance) FROM Cuentas", "SELECT SUM(Estado) FROM DocPago",
                          "SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 20"})
        r << ValorSql(QLatin1String(c)).toString();
    return r.join(QLatin1Char(' '));
}

class Caja : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        prueba::ops::caja(kCajaA, QStringLiteral("Caja 1"), 0);
        prueba::ops::caja(kCajaB, QStringLiteral("Caja 2"), 200);
        cuenta(kCuenta, QStringLiteral("Banco"), 1000);
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (?, 57, 'Recibo', 5, 0)"),
                    {kRecibo});
        EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (3, 'Banco Uno', 1)"));
    }

    /// Puts `monto` into register A, as a document of kind `idPago` when `idDocPago` is set.
    void enCaja(int idDocPago, Dinero monto, int idPago = 3, int idCaja = kCajaA)
    {
        const int mc = movCaja(movimiento(QStringLiteral("Venta")), idCaja, 1, QStringLiteral("Venta"));
        if (idDocPago != 0) documento(idDocPago, 100 + idDocPago);
        lineaCaja(mc, idDocPago, idDocPago ? idPago : 1, monto, 1);
    }

    MovimientoCaja mov(TipoMov tipo, Dinero efectivo = Dinero())
    {
        MovimientoCaja m;
        m.tipo = tipo;
        m.idCaja = kCajaA;
        m.caja = QStringLiteral("Caja 1");
        m.idDocRg = kRecibo;
        m.nDoc = 57;
        m.motivo = MotivoDeTipo(tipo);
        m.efectivo = efectivo;
        return m;
    }

    /// The register's documents in `estado`, those in `elegidos` ticked.
    QList<DocumentoMov> elegir(int estado, QList<int> elegidos)
    {
        QList<DocumentoMov> l = ListarDocumentos(kCajaA, estado);
        for (DocumentoMov& d : l) d.seleccion = elegidos.contains(d.idDocPago);
        return l;
    }
};

// A cash entry and a transfer, with the balances, lines and running balances of both sides.
TEST_P(Caja, IngresoYTraslado)
{
    enCaja(0, 1000);
    MovimientoCaja m = mov(TipoMov::IngresarCaja, 100);
    const ResultadoMovimiento r = GuardarMovimiento(m);
    EXPECT_EQ(r.nDoc, 57);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion || '|' || Tablas FROM Movimientos WHERE IdMov = ?"), {r.idMov}).toString(),
              QStringLiteral("Ingresar a Caja Q 100.00 de Caja: Caja 1 por Ingreso|10"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Motivo || '|' || TipoM || '|' || NDoc || '|' || IdDocRg FROM MovCaja WHERE IdMov = ?"),
                       {r.idMov})
                  .toString(),
              QStringLiteral("Por Ingreso|1|57|20"));
    EXPECT_EQ(lineasCaja(r.idMov, kCajaA), QStringLiteral("0,1,100.00,1100.00,1"));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1100));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {kRecibo}), 58);

    // Now 1000 in cash and a cheque of 50; 100 in cash and the cheque go to register B (200).
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 950 WHERE IdCaja = 1"));
    enCaja(7, 50);
    MovimientoCaja t = mov(TipoMov::Trasladar, 100);
    t.nDoc = 58;
    t.idCajaDestino = kCajaB;
    t.documentos = elegir(1, {7});
    ASSERT_EQ(CalcularTotal(t), Dinero(150));
    const ResultadoMovimiento rt = GuardarMovimiento(t);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT TipoM || '|' || Motivo FROM MovCaja WHERE IdMov = ? AND IdCaja = 2"), {rt.idMov}).toString(),
              QStringLiteral("1|Traslado de Caja 1 por Traslado"));
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM MovCaja WHERE IdMov = ? AND IdCaja = 1"), {rt.idMov}), 2);
    EXPECT_EQ(lineasCaja(rt.idMov, kCajaA), QStringLiteral("0,1,100.00,900.00,1 | 7,3,50.00,850.00,5"));
    EXPECT_EQ(lineasCaja(rt.idMov, kCajaB), QStringLiteral("0,1,100.00,300.00,1 | 7,3,50.00,350.00,1"));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(850));
    EXPECT_EQ(balanceCaja(kCajaB), Dinero(350));
    EXPECT_EQ(lugar(7), QStringLiteral("1:2,1"));
    EXPECT_TRUE(ListarDocumentos(kCajaA, 1).isEmpty());
}

// Documents deposited: the account's balance, and each line's, waits for the reconciliation; a
// write-off and its return; the listing and rejected flag of each state.
TEST_P(Caja, DepositoIncobrablesYRetorno)
{
    enCaja(0, Dinero(900) + D("0.1"));
    enCaja(7, D("50.2"));
    enCaja(8, 30, 8);
    enCaja(9, 20);
    EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 3 WHERE IdDocPago = 9"));
    QList<DocumentoMov> l = ListarDocumentos(kCajaA, 1);
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[2].rechazado);
    EXPECT_EQ(DocumentosEnCaja(kCajaA), D("100.2"));

    MovimientoCaja m = mov(TipoMov::Depositar);
    m.idCuenta = kCuenta;
    m.nDeposito = 4455;
    m.documentos = elegir(1, {7, 8});
    const ResultadoMovimiento r = GuardarMovimiento(m);
    EXPECT_EQ(balanceCuenta(kCuenta), Dinero(1000));
    // In clearing they are no money of the account yet: each line keeps the balance as it is.
    EXPECT_EQ(lineasCuenta(r.idMov), QStringLiteral("7,3,50.20,1000.00,1 | 8,8,30.00,1000.00,1"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdPago || '|' || NDoc || '|' || TipoM || '|' || Descripcion FROM MovCuentas WHERE IdMov = ?"),
                       {r.idMov})
                  .toString(),
              QStringLiteral("4|4455|1|Depósito de Caja 1 por Depósito"));
    EXPECT_EQ(balanceCaja(kCajaA), D("920.1"));
    EXPECT_EQ(lugar(7), QStringLiteral("2:1,1"));
    EXPECT_EQ(lugar(8), QStringLiteral("2:1,1"));

    MovimientoCaja w = mov(TipoMov::EgresarIncobrables);
    w.nDoc = 58;
    w.documentos = elegir(1, {9});
    GuardarMovimiento(w);
    EXPECT_EQ(balanceCaja(kCajaA), D("900.1"));
    EXPECT_EQ(lugar(9), QStringLiteral("1:1,5"));
    MovimientoCaja v = mov(TipoMov::RetornarCaja);
    v.nDoc = 59;
    v.documentos = elegir(5, {9});
    ASSERT_EQ(v.documentos.size(), 1);
    GuardarMovimiento(v);
    EXPECT_EQ(balanceCaja(kCajaA), D("920.1"));
    EXPECT_EQ(lugar(9), QStringLiteral("1:1,1"));
}

// 57 is proposed and stored, the counter moves to 58, and 57 is refused from then on, at the
// checks and in the posting, with nothing written.
TEST_P(Caja, NumeroDelRecibo)
{
    const ResultadoMovimiento primero = GuardarMovimiento(mov(TipoMov::IngresarCaja, 5));
    EXPECT_EQ(primero.nDoc, 57);
    const QString rechazo = QStringLiteral("El Número de documento ya existe\rLo tiene %1.").arg(posteo::DescripcionMovimiento(primero.idMov));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {kRecibo}), 58);
    MovimientoCaja m = mov(TipoMov::IngresarCaja, 5);
    const FallaMovimiento f = ValidarMovimiento(m);
    EXPECT_EQ(f.mensaje, rechazo);
    EXPECT_EQ(f.estilo, 0);
    const QString antes = huella();
    try {
        GuardarMovimiento(m);
        ADD_FAILURE() << "guardado";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, rechazo);
    }
    EXPECT_EQ(huella(), antes);
}

// Each check in its order, with the message, style and where the focus goes.
TEST_P(Caja, Revisiones)
{
    enCaja(7, 50);
    struct Caso {
        const char* nombre;
        std::function<void(MovimientoCaja&)> cambiar;
        QString mensaje;
        QString foco;
        int fila = -1, columna = -1;
    };
    const Caso casos[] = {
        {"sin tipo", [](MovimientoCaja& m) { m.tipo = TipoMov::Ninguno; }, QStringLiteral("Tipo de movimiento"), QStringLiteral("cmbTipoMov")},
        {"sin caja", [](MovimientoCaja& m) { m.idCaja = 0; }, QStringLiteral("Caja"), QStringLiteral("dcbCaja")},
        {"sin documento de caja", [](MovimientoCaja& m) { m.idDocRg = 0; }, kSinDocumentoCaja, QStringLiteral("dcbDocRg")},
        {"motivo en blanco", [](MovimientoCaja& m) { m.motivo = QStringLiteral("   "); }, QStringLiteral("Motivo del movimiento"),
         QStringLiteral("txtDescripcion")},
        {"número 0", [](MovimientoCaja& m) { m.nDoc = 0; }, QStringLiteral("Número de documento"), QStringLiteral("txtDocRg")},
        {"boleta 0",
         [](MovimientoCaja& m) {
             m.tipo = TipoMov::Depositar;
             m.idCuenta = kCuenta;
         },
         QStringLiteral("Número de Boleta de Depósito"), QStringLiteral("txtDeposito")},
        {"depósito sin cuenta",
         [](MovimientoCaja& m) {
             m.tipo = TipoMov::Depositar;
             m.nDeposito = 3;
         },
         QStringLiteral("Cuenta bancaria"), QStringLiteral("dcbCuentas")},
        {"total 0", [](MovimientoCaja& m) { m.efectivo = Dinero(); }, QStringLiteral("Detalle del movimiento"), QString()},
        {"misma caja",
         [](MovimientoCaja& m) {
             m.tipo = TipoMov::Trasladar;
             m.idCajaDestino = kCajaA;
         },
         QStringLiteral("No pueden ser las cajas iguales"), QStringLiteral("dcbOCajas")},
        {"documento listado con número 0",
         [](MovimientoCaja& m) {
             m.tipo = TipoMov::EgresarCobro;
             m.documentos = ListarDocumentos(kCajaA, 1);
             m.documentos[0].nDoc = 0;
         },
         QStringLiteral("¿Número?"), QStringLiteral("dgrMovimientos"), 0, 1},
        {"documento nuevo sin monto",
         [](MovimientoCaja& m) {
             DocumentoMov d{0, 3, 3, {}, QDate(2024, 2, 1), 9, std::nullopt};
             m.documentos = {d};
         },
         QStringLiteral("¿Monto?"), QStringLiteral("dgrMovimientos"), 0, 5},
        {"efectivo negativo que un documento tapa",
         [](MovimientoCaja& m) {
             m.efectivo = -100;
             m.documentos = {DocumentoMov{0, 3, 3, {}, QDate(2024, 2, 1), 9, Dinero(150)}};
         },
         QStringLiteral("\"Efectivo\" no admite montos negativos."), QStringLiteral("txtEfectivo")},
        {"efectivo pasado", [](MovimientoCaja& m) { m.efectivo = kMontoTecleadoMaximo + D("0.01"); },
         QStringLiteral("\"Efectivo\" admite hasta 9,999,999,999,999.99."), QStringLiteral("txtEfectivo")},
        {"boleta tecleada en 0",
         [](MovimientoCaja& m) {
             m.tipo = TipoMov::Depositar;
             m.idCuenta = kCuenta;
             m.nDeposito = NumeroTecleado::DeTexto(QStringLiteral("0"));
         },
         TextoNumeroInvalido(QStringLiteral("0")), QStringLiteral("txtDeposito")},
        {"documento nuevo con monto negativo",
         [](MovimientoCaja& m) { m.documentos = {DocumentoMov{0, 3, 3, {}, QDate(2024, 2, 1), 9, Dinero(-5)}}; },
         QStringLiteral("¿Monto?"), QStringLiteral("dgrMovimientos"), 0, 5},
        {"anticipo sin cliente", [](MovimientoCaja& m) { m.tipo = TipoMov::IngresarAnticipo; },
         QStringLiteral("Escoga el cliente para el anticipo."), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MovimientoCaja m = mov(TipoMov::IngresarCaja, 10);
        c.cambiar(m);
        const FallaMovimiento f = ValidarMovimiento(m);
        EXPECT_EQ(f.mensaje, c.mensaje);
        EXPECT_EQ(f.foco, c.foco);
        EXPECT_EQ(f.fila, c.fila);
        EXPECT_EQ(f.columna, c.columna);
    }
    MovimientoCaja bien = mov(TipoMov::IngresarCaja, 10);
    bien.motivo = QStringLiteral("  de Juan's  ");
    EXPECT_FALSE(ValidarMovimiento(bien));
    EXPECT_EQ(bien.motivo, QStringLiteral("de Juan´s"));
}

// Negative cash that a cheque hides from the total: the posting refuses it too, with nothing
// written, whichever way it would have moved the money (a deposit, a transfer).
TEST_P(Caja, EfectivoNegativoNoSeGuarda)
{
    enCaja(0, 1000);
    enCaja(7, 150);
    for (TipoMov tipo : {TipoMov::Depositar, TipoMov::Trasladar}) {
        SCOPED_TRACE(TextoTipo(tipo).toStdString());
        MovimientoCaja m = mov(tipo, -100);
        m.idCuenta = kCuenta;
        m.nDeposito = 4;
        m.idCajaDestino = kCajaB;
        m.documentos = elegir(1, {7});
        const QString antes = huella();
        try {
            GuardarMovimiento(m);
            ADD_FAILURE() << "guardado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, QStringLiteral("\"Efectivo\" no admite montos negativos."));
        }
        EXPECT_EQ(huella(), antes);
    }
}

// The posting reads the amounts and the slip it stores itself, whatever its screen let through:
// a movement of nothing, a cash or document amount below zero, of nothing or past 13 whole
// digits, or a slip that is no number from 1 to the range, is refused with the reason and
// nothing is written (before, a movement of 0 was stored with no line, a document of 0 got a line
// of nothing, cash past the range and a slip of -5 were stored as given). The registers and the
// account move only with their lines.
TEST_P(Caja, LoTecleadoSeRevisaAlGuardar)
{
    enCaja(0, 1000);
    const Dinero pasado = kMontoTecleadoMaximo + D("0.01");
    const DocumentoMov cheque{0, 3, 3, {}, QDate(2024, 2, 1), 9, Dinero(150)};
    struct Caso {
        const char* nombre;
        std::function<void(MovimientoCaja&)> cambiar;
        QString mensaje;
    };
    const QList<Caso> casos = [&] {
        QList<Caso> r{
            {"nada", [](MovimientoCaja& m) { m.efectivo = Dinero(); }, QStringLiteral("Detalle del movimiento")},
            {"efectivo pasado", [&](MovimientoCaja& m) { m.efectivo = pasado; }, QStringLiteral("\"Efectivo\" admite hasta 9,999,999,999,999.99.")},
            {"documento de nada",
             [&](MovimientoCaja& m) {
                 m.documentos = {cheque};
                 m.documentos[0].monto = Dinero();
             },
             QStringLiteral("\"Monto\" debe ser mayor que cero.")},
            {"documento pasado",
             [&](MovimientoCaja& m) {
                 m.documentos = {cheque};
                 m.documentos[0].monto = pasado;
             },
             QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99.")},
            {"depósito sin boleta",
             [](MovimientoCaja& m) {
                 m.tipo = TipoMov::Depositar;
                 m.idCuenta = kCuenta;
             },
             QStringLiteral("Número de Boleta de Depósito")},
        };
        for (const char* boleta : {"0", "-5", "13.7", "14abc", "1e3", "2147483648", "12345678901234567890"})
            r.append({boleta,
                      [boleta](MovimientoCaja& m) {
                          m.tipo = TipoMov::Depositar;
                          m.idCuenta = kCuenta;
                          m.nDeposito = NumeroTecleado::DeTexto(QString::fromLatin1(boleta));
                      },
                      TextoNumeroInvalido(QString::fromLatin1(boleta))});
        return r;
    }();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MovimientoCaja m = mov(TipoMov::IngresarCaja, 10);
        c.cambiar(m);
        const QString antes = huella();
        const prueba::Cuadre a = prueba::LeerCuadreCaja(kCajaA), cuenta = prueba::LeerCuadreCuenta(kCuenta);
        try {
            GuardarMovimiento(m);
            ADD_FAILURE() << "guardado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, c.mensaje);
        }
        EXPECT_EQ(huella(), antes);
        EXPECT_TRUE(prueba::CajaCuadra(a, kCajaA));
        EXPECT_TRUE(prueba::CuentaCuadra(cuenta, kCuenta));
    }
    // The slip as typed, with its zeros and blanks, is the number stored.
    MovimientoCaja m = mov(TipoMov::Depositar, 10);
    m.idCuenta = kCuenta;
    m.nDeposito = NumeroTecleado::DeTexto(QStringLiteral(" 0042 "));
    const ResultadoMovimiento r = GuardarMovimiento(m);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM MovCuentas WHERE IdMov = ?"), {r.idMov}), 42);
}

// A document that paid two client accounts is collected: each account goes down by its own
// payment and each payment takes its account's new balance. Annulling another document marks
// its payments annulled.
TEST_P(Caja, CobroDeDocumentoQuePagoDosCuentas)
{
    enCaja(7, 80);
    enCaja(8, 10);
    const int venta = movimiento(QStringLiteral("Ventas"));
    cuentaPorCobrar(QStringLiteral("CuentasC"), 11, venta, 100);
    cuentaPorCobrar(QStringLiteral("CuentasC"), 12, venta, 60);
    const int pago = movimiento(QStringLiteral("Abono"));
    abono(QStringLiteral("AbonosC"), pago, 11, 50, 100, 3, 7);
    abono(QStringLiteral("AbonosC"), pago, 12, 30, 60, 3, 7);
    abono(QStringLiteral("AbonosC"), movimiento(QStringLiteral("Abono")), 11, 10, 100, 3, 8);

    MovimientoCaja cobro = mov(TipoMov::EgresarCobro);
    cobro.documentos = elegir(1, {7});
    GuardarMovimiento(cobro);
    EXPECT_EQ(lugar(7), QStringLiteral("1:1,2"));
    MovimientoCaja vuelta = mov(TipoMov::RetornarEfectivo);
    vuelta.nDoc = 58;
    vuelta.documentos = elegir(2, {7});
    GuardarMovimiento(vuelta);
    EXPECT_EQ(lugar(7), QStringLiteral("1:1,4"));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdCuenta = 11")), Dinero(50));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdCuenta = 12")), Dinero(30));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM AbonosC WHERE Estado = 7 AND TipoM = 1")), 2);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM AbonosC WHERE Estado = 7 AND IdCuenta = 11")), Dinero(50));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM AbonosC WHERE Estado = 7 AND IdCuenta = 12")), Dinero(30));
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosC WHERE Estado = 8")), 3);
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(90));

    MovimientoCaja anular = mov(TipoMov::Anular);
    anular.nDoc = 59;
    anular.documentos = elegir(1, {8});
    GuardarMovimiento(anular);
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosC WHERE Estado = 8")), 0);
    EXPECT_EQ(lugar(8), QStringLiteral("1:1,0"));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(80));
}

// A failure after the destination's header and cash line (a document another station already
// took) leaves nothing; the same document cannot be moved twice.
TEST_P(Caja, FallaTrasElDestinoNoDejaNada)
{
    enCaja(0, 500);
    enCaja(7, 50);
    MovimientoCaja t = mov(TipoMov::Trasladar, 100);
    t.idCajaDestino = kCajaB;
    t.documentos = elegir(1, {7});
    MovimientoCaja otra = mov(TipoMov::EgresarCobro);
    otra.nDoc = 60;
    otra.documentos = t.documentos;
    GuardarMovimiento(otra);
    const QString antes = huella();
    EXPECT_THROW(GuardarMovimiento(t), ErrorBaseDatos);
    EXPECT_EQ(huella(), antes);
}

// An advance writes the client's note under the movement with the total at the save.
TEST_P(Caja, AnticipoDeCliente)
{
    MovimientoCaja m = mov(TipoMov::IngresarAnticipo, D("25.5"));
    m.documentos = {DocumentoMov{0, 3, 3, {}, QDate(2024, 2, 1), 991, D("10")}};
    m.anticipo = AnticipoCliente{4, 12};
    const ResultadoMovimiento r = GuardarMovimiento(m);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdMov || '|' || Id || '|' || NDoc || '|' || ROUND(Monto, 2) || '|' || Estado || '|' || "
                                      "Tipo || '|' || Razon FROM NotasCredito"))
                  .toString()
                  .replace(QStringLiteral(".50"), QStringLiteral(".5")),
              QStringLiteral("%1|4|12|35.5|1|2|Anticipo").arg(r.idMov));
    const int nuevo = entero(QStringLiteral("SELECT MAX(IdDocPago) FROM DocPago"));
    EXPECT_GE(nuevo, 2);
    EXPECT_EQ(lugar(nuevo), QStringLiteral("1:1,1"));
    EXPECT_EQ(balanceCaja(kCajaA), D("35.5"));
}

/// The closing of register A (balance 1000 holding a cheque of 300) as the screen loaded it.
CorteCaja corte()
{
    CorteCaja c;
    c.idCaja = kCajaA;
    c.caja = QStringLiteral("Caja 1");
    c.balance = 1000;
    c.efectivoEsperado = 700;
    c.efectivo = 650;
    c.documentos = 300;
    c.seleccionados = {7};
    c.destino = DestinoCorte::Cajas;
    c.idDestino = kCajaB;
    c.faltante = true;
    c.ultimoCorte = UltimoCorte(kCajaA);
    return c;
}

// 650 counted and the cheque of 300 go to register B (200); the 50 short are written off:
// A ends at 0 and B at 1150, each line with its running balance. The same closing again (a
// second Aceptar) is refused as changed and writes nothing.
TEST_P(Caja, CorteConFaltanteHaciaOtraCaja)
{
    enCaja(0, 700);
    enCaja(7, 300);
    const int idMov = GuardarCorte(corte());
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(0));
    EXPECT_EQ(balanceCaja(kCajaB), Dinero(1150));
    EXPECT_EQ(lineasCaja(idMov, kCajaA), QStringLiteral("0,1,650.00,350.00,1 | 7,3,300.00,50.00,5"));
    EXPECT_EQ(lineasCaja(idMov, kCajaB), QStringLiteral("0,1,650.00,850.00,1 | 7,3,300.00,1150.00,1"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Motivo || '|' || TipoM || '|' || IdDocRg || '|' || NDoc FROM MovCaja WHERE IdMov = ? AND IdCaja = 1"),
                       {idMov})
                  .toString(),
              QStringLiteral("Liquidación de Caja: Caja 1 |2|1|0"));
    EXPECT_EQ(lugar(7), QStringLiteral("1:2,1"));
    const int faltante = entero(QStringLiteral("SELECT MAX(IdMov) FROM Movimientos"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {faltante}).toString(),
              QStringLiteral("Egreso por faltante en caja: Caja 1"));
    EXPECT_EQ(lineasCaja(faltante, kCajaA), QStringLiteral("0,1,50.00,0.00,1"));

    const QString antes = huella();
    try {
        CorteCaja otraVez = corte();
        otraVez.ultimoCorte = 0; // what the screen saw before its first Aceptar
        GuardarCorte(otraVez);
        ADD_FAILURE() << "cerrada dos veces";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kCifrasCambiaron);
    }
    EXPECT_EQ(huella(), antes);
}

// A document is closed from where it lies now: one that went on to register B is refused, and
// once back in A it is closed with one line, not one per visit.
TEST_P(Caja, CorteTomaElLugarMasRecienteDelDocumento)
{
    enCaja(0, 700);
    enCaja(7, 300);
    lineaCaja(movCaja(movimiento(QStringLiteral("Traslado")), kCajaB, 1, QStringLiteral("Traslado")), 7, 3, 300, 1);
    const QString antes = huella();
    try {
        GuardarCorte(corte());
        ADD_FAILURE() << "cerró un documento que está en otra caja";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kCifrasCambiaron);
    }
    EXPECT_EQ(huella(), antes);

    lineaCaja(movCaja(movimiento(QStringLiteral("Retorno")), kCajaA, 1, QStringLiteral("Retorno")), 7, 3, 300, 1);
    const int idMov = GuardarCorte(corte());
    EXPECT_EQ(lineasCaja(idMov, kCajaA), QStringLiteral("0,1,650.00,650.00,1 | 7,3,300.00,350.00,5"));
    EXPECT_EQ(lugar(7), QStringLiteral("1:2,1"));
}

// To a bank account the cash moves its balance and the deposited documents only its lines;
// with "Egresar" the documents leave for good; with no shortage agreed the rest stays.
TEST_P(Caja, CorteHaciaCuentaYEgreso)
{
    enCaja(0, Dinero(700) + D("0.1"));
    enCaja(7, D("300.2"));
    enCaja(8, 100, 8);
    CorteCaja c = corte();
    c.balance = Dinero(1100) + D("0.3");
    c.efectivoEsperado = Dinero(700) + D("0.1");
    c.efectivo = 600;
    c.documentos = D("300.2");
    c.destino = DestinoCorte::Cuentas;
    c.idDestino = kCuenta;
    c.nDeposito = 77;
    c.faltante = false;
    const int idMov = GuardarCorte(c);
    EXPECT_EQ(balanceCuenta(kCuenta), Dinero(1600));
    EXPECT_EQ(lineasCuenta(idMov), QStringLiteral("0,1,600.00,1600.00,1 | 7,3,300.20,1900.20,1"));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(200) + D("0.1"));
    EXPECT_EQ(lugar(7), QStringLiteral("2:1,1"));

    CorteCaja e = corte();
    e.balance = Dinero(200) + D("0.1");
    e.efectivoEsperado = D("100.1");
    e.efectivo = 0;
    e.documentos = 100;
    e.seleccionados = {8};
    e.destino = DestinoCorte::Egresar;
    e.faltante = false;
    e.ultimoCorte = UltimoCorte(kCajaA);
    GuardarCorte(e);
    EXPECT_EQ(lugar(8), QStringLiteral("1:1,6"));
    EXPECT_EQ(balanceCaja(kCajaA), D("100.1"));
    EXPECT_EQ(balanceCaja(kCajaB), Dinero(200));
}

// The checks before a closing, in order.
TEST(RevisarCorte, Casos)
{
    struct Caso {
        const char* nombre;
        std::function<void(CorteCaja&)> cambiar;
        QString mensaje;
        QString foco;
    };
    const Caso casos[] = {
        {"más que el saldo", [](CorteCaja& c) { c.efectivo = 701; c.documentos = 300; c.balance = 1000; },
         QStringLiteral("Hay una diferencia de \r-Q 1.00\r\n"), QString()},
        {"más efectivo que el esperado", [](CorteCaja& c) { c.efectivo = 701; c.documentos = 0; },
         QStringLiteral("Efectivo a egresar mayor al que esta en caja"), QString()},
        {"sin destino", [](CorteCaja& c) { c.destino = DestinoCorte::Ninguno; }, QStringLiteral("Seleccione destino de corte de caja."),
         QStringLiteral("cmbSeleccion")},
        {"la misma caja", [](CorteCaja& c) { c.idDestino = kCajaA; },
         QStringLiteral("No se pueden realizar\rTrasladados a la misma caja"), QStringLiteral("dcbOCajas")},
        {"cuenta con la clave de la caja pasa",
         [](CorteCaja& c) {
             c.destino = DestinoCorte::Cuentas;
             c.idDestino = kCajaA;
             c.nDeposito = 5;
         },
         QString(), QString()},
        {"depósito sin número", [](CorteCaja& c) { c.destino = DestinoCorte::Cuentas; }, QStringLiteral("Ingrese número de depósito."),
         QStringLiteral("txtDeposito")},
        {"egresar sin número", [](CorteCaja& c) { c.destino = DestinoCorte::Egresar; }, QString(), QString()},
        {"efectivo negativo", [](CorteCaja& c) { c.efectivo = -100; },
         QStringLiteral("El efectivo a egresar no puede ser menor que cero."), QString()},
        {"efectivo pasado", [](CorteCaja& c) { c.efectivo = kMontoTecleadoMaximo + D("0.01"); },
         QStringLiteral("\"Efectivo\" admite hasta 9,999,999,999,999.99."), QString()},
        {"depósito con un 0 tecleado",
         [](CorteCaja& c) {
             c.destino = DestinoCorte::Cuentas;
             c.nDeposito = NumeroTecleado::DeTexto(QStringLiteral("0"));
         },
         TextoNumeroInvalido(QStringLiteral("0")), QStringLiteral("txtDeposito")},
        {"depósito con un signo",
         [](CorteCaja& c) {
             c.destino = DestinoCorte::Cuentas;
             c.nDeposito = NumeroTecleado::DeTexto(QStringLiteral("-5"));
         },
         TextoNumeroInvalido(QStringLiteral("-5")), QStringLiteral("txtDeposito")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        CorteCaja c;
        c.idCaja = kCajaA;
        c.balance = 1000;
        c.efectivoEsperado = 700;
        c.efectivo = 650;
        c.documentos = 300;
        c.destino = DestinoCorte::Cajas;
        c.idDestino = kCajaB;
        k.cambiar(c);
        const FallaCorte f = RevisarCorte(c);
        EXPECT_EQ(f.mensaje, k.mensaje);
        EXPECT_EQ(f.foco, k.foco);
    }
    CorteCaja vacio;
    EXPECT_TRUE(CorteVacio(vacio));
}

// A negative cash to take out, with documents that keep the total above zero, is refused by
// the posting too: nothing moves.
TEST_P(Caja, CorteConEfectivoNegativo)
{
    enCaja(0, 700);
    enCaja(7, 300);
    CorteCaja c = corte();
    c.efectivo = -100;
    const QString antes = huella();
    EXPECT_THROW(GuardarCorte(c), ErrorBaseDatos);
    EXPECT_EQ(huella(), antes);
}

// The closing to an account reads its slip itself: one that is no number from 1 to the range is
// refused with the reason and nothing is written (before, "-5" was stored as slip -5); one typed
// with its zeros and blanks is stored as the number. The register and the account move only
// with their lines.
TEST_P(Caja, CorteACuentaLeeSuBoleta)
{
    enCaja(0, 700);
    enCaja(7, 300);
    CorteCaja c = corte();
    c.destino = DestinoCorte::Cuentas;
    c.idDestino = kCuenta;
    c.faltante = false;
    for (const char* boleta : {"0", "-5", "13.7", "14abc", "1e3", "2147483648", "12345678901234567890"}) {
        SCOPED_TRACE(boleta);
        c.nDeposito = NumeroTecleado::DeTexto(QString::fromLatin1(boleta));
        const QString antes = huella();
        try {
            GuardarCorte(c);
            ADD_FAILURE() << "guardado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, TextoNumeroInvalido(QString::fromLatin1(boleta)));
        }
        EXPECT_EQ(huella(), antes);
    }
    const prueba::Cuadre caja = prueba::LeerCuadreCaja(kCajaA), cuenta = prueba::LeerCuadreCuenta(kCuenta);
    c.efectivo = 700;
    c.nDeposito = NumeroTecleado::DeTexto(QStringLiteral(" 0042 "));
    const int idMov = GuardarCorte(c);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM MovCuentas WHERE IdMov = ?"), {idMov}), 42);
    EXPECT_TRUE(prueba::CajaCuadra(caja, kCajaA));
    EXPECT_TRUE(prueba::CuentaCuadra(cuenta, kCuenta));
}

// Another station closes the register and holds the register's row until this closing waits
// for it: this one is refused as changed and writes nothing.
TEST_P(Caja, DosEstacionesCierranLaMismaCaja)
{
    enCaja(0, 700);
    enCaja(7, 300);
    const CorteCaja c = corte();
    const int cabeceras = contar(QStringLiteral("MovCaja"));
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_,
                                       {QStringLiteral("UPDATE Cajas SET Balance = 0 WHERE IdCaja = 1"),
                                        QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, "
                                                       "Estado) VALUES (900, 900, 1, 1, 0, '2024-01-01', 'Liquidación de Caja: Caja 1', 2, 1)")},
                                       [&] {
                                           try {
                                               GuardarCorte(c);
                                               ADD_FAILURE() << "cerrada dos veces";
                                           } catch (const ErrorBaseDatos& e) {
                                               EXPECT_EQ(e.descripcion, kCifrasCambiaron);
                                           }
                                       },
                                       {}, prueba::EnSqlite::ConfirmaAntes),
              "");
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(0));
    EXPECT_EQ(lugar(7), QStringLiteral("1:1,1"));
    EXPECT_EQ(contar(QStringLiteral("MovCaja")), cabeceras + 1);
}

// A route seller's own register (key -N) takes nothing from the counter, whatever a screen sends:
// not a closing's destination, not a transfer's, no cash in or out. Each is refused whole.
TEST_P(Caja, CajaDeRuteroNoEsDeMostrador)
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (9, 'Ruta 2', -2, 1)"));
    prueba::ops::caja(-2, QStringLiteral("Rutero 2"), 40, 9);
    enCaja(0, 700);
    enCaja(7, 300);
    auto movimientoEn = [this](TipoMov tipo, int idCaja, int destino) {
        MovimientoCaja m = mov(tipo, 10);
        m.idCaja = idCaja;
        m.idCajaDestino = destino;
        return m;
    };
    auto corteHacia = [](int idCaja, int destino) {
        CorteCaja c = corte();
        c.idCaja = idCaja;
        c.idDestino = destino;
        return c;
    };
    const struct {
        const char* nombre;
        std::function<void()> guardar;
    } casos[] = {
        {"corte hacia el rutero", [&] { GuardarCorte(corteHacia(kCajaA, -2)); }},
        {"corte de la caja del rutero", [&] { GuardarCorte(corteHacia(-2, kCajaB)); }},
        {"traslado hacia el rutero", [&] { GuardarMovimiento(movimientoEn(TipoMov::Trasladar, kCajaA, -2)); }},
        {"ingreso en el rutero", [&] { GuardarMovimiento(movimientoEn(TipoMov::IngresarCaja, -2, 0)); }},
        {"egreso del rutero", [&] { GuardarMovimiento(movimientoEn(TipoMov::EgresarNoRetornable, -2, 0)); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString antes = huella();
        try {
            c.guardar();
            ADD_FAILURE() << "guardado";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, kCajaRutero);
        }
        EXPECT_EQ(huella(), antes);
        EXPECT_EQ(balanceCaja(-2), Dinero(40));
    }
}

ZELBO_INSTANCIAR_BD(Caja);

} // namespace
