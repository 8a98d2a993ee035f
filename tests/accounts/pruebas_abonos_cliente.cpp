// Client payments on the receivables screen: how a payment is spread, what it writes, the
// annulment and collection of documents in collection, temporary credit and the settlement of
// the credit balance; the postings on both databases and the screen driven through its widgets.

#include "accounts/AbonoCliente.h"
#include "accounts/PantallasCuentas.h"
#include "accounts/frmAnulacionTrans.h"
#include "accounts/frmCuentasC.h"
#include "accounts/frmNotaCreditoC.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/NumeroDocumento.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/CreditoVuelto.h"
#include "posting/PosteoAbonosCliente.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"
#include "sales/ModelosPago.h"
#include "sales/frmPagoVenta.h"
#include "shell/PantallasMenu.h"
#include "support/CuadreCaja.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"
#include "ui/Credito.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zelbo;
using abonos::Aplicado;
using abonos::CuentaAbono;
using abonos::MedioAbono;
namespace ops = prueba::ops;

namespace {

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }

CuentaAbono C(int id, const char* saldo, const char* enCobro = "0", bool sel = false, const char* doc = "Venta")
{
    return {id, QString::fromUtf8(doc), QString::number(id), D(saldo), D(enCobro), sel};
}

struct CasoReparto {
    const char* nombre;
    QVector<CuentaAbono> cuentas;
    bool todo;
    QVector<MedioAbono> medios;
    bool docsEnCobro;
    QList<QList<QVariant>> esperado; ///< fila, abono, TipoM, marca
};

} // namespace

// How amounts reach the receivables: grid order, ticks, what is in collection, cash before
// documents continuing on the same receivable, and a surplus left to the caller.
TEST(RepartoAbono, Casos)
{
    const QList<CasoReparto> casos{
        {"solo la segunda marcada", {C(1, "100"), C(2, "50", "0", true)}, false, {{D("50"), 1}}, true, {{1, "50", 1, 1}}},
        {"120 sobre 100 y 50", {C(1, "100"), C(2, "50")}, true, {{D("120"), 1}}, true, {{0, "100", 1, 1}, {1, "20", 1, 1}}},
        {"40 de 100 en cobro", {C(1, "100", "40")}, true, {{D("100"), 1}}, true, {{0, "60", 1, 1}}},
        {"efectivo y cheque, en cobro",
         {C(1, "100"), C(2, "30")}, true, {{D("80"), 1}, {D("50"), 7}}, true, {{0, "80", 1, 1}, {0, "20", 3, 7}, {1, "30", 3, 7}}},
        {"efectivo y cheque, sin cobro",
         {C(1, "100"), C(2, "30")}, true, {{D("80"), 1}, {D("50"), 7}}, false, {{0, "80", 1, 1}, {0, "20", 1, 7}, {1, "30", 1, 7}}},
        {"sobrante sin aplicar", {C(1, "100")}, true, {{D("150"), 1}}, true, {{0, "100", 1, 1}}},
        {"orden de la rejilla", {C(2, "50"), C(1, "100")}, true, {{D("60"), 1}}, true, {{0, "50", 1, 1}, {1, "10", 1, 1}}},
        {"todo en cobro pasa de largo", {C(1, "100", "100"), C(2, "30")}, true, {{D("10"), 9}}, true, {{1, "10", 3, 9}}},
    };
    for (const CasoReparto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<QList<QVariant>> r;
        for (const Aplicado& a : abonos::Repartir(c.cuentas, c.todo, c.medios, c.docsEnCobro))
            r << QList<QVariant>{a.fila, a.abono.aTexto(0), a.tipoM, a.marca};
        EXPECT_EQ(r, c.esperado);
    }
}

// The amount due and its messages, before any dialog opens.
TEST(RepartoAbono, TotalAbono)
{
    struct Caso {
        const char* nombre;
        QVector<CuentaAbono> cuentas;
        bool todo;
        bool ok;
        const char* monto;
        QString docs, mensaje;
    };
    const QList<Caso> casos{
        {"lista vacía", {}, true, false, "0", {}, {}},
        {"ninguna marcada", {C(1, "100")}, false, false, "0", {}, QStringLiteral("Selecciones una cuenta antes de abonar")},
        {"marcada", {C(1, "100"), C(2, "50", "0", true)}, false, true, "50", QStringLiteral("Venta No.2"), {}},
        {"todo", {C(1, "100", "40"), C(2, "50")}, true, true, "110", QStringLiteral("Venta No.1, Venta No.2"), {}},
        {"todo en cobro", {C(1, "100", "100")}, true, false, "0", QStringLiteral("Venta No.1"),
         QStringLiteral("Imposible abonar, el cliente \r tiene documentos En cobro")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        AbonoCliente a(c.cuentas, c.todo);
        EXPECT_EQ(a.CalcularTotalAbono(), c.ok);
        EXPECT_EQ(a.cyAbono, D(c.monto));
        EXPECT_EQ(a.stDocsAbono, c.docs);
        EXPECT_EQ(a.mensaje, c.mensaje);
    }
}

class AbonosCliente : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Registro::usarArchivo(carpeta() + QStringLiteral("/ajustes.ini"));
        sgIdUsuario = 1;
        blDocsEnCobro = true;
        stEtiquetaConsignacion = QStringLiteral("Consignación");
        for (const char* sql : {
                 "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, CreditoMax, NDias, Codigo) VALUES "
                 "(2, 1, 'Ana', 'López', '123', 1, 1000, 30, 'A2')",
                 "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (7, 1, 'Caja 7', 1000, 1)",
                 "INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (3, 'Banco Uno', 1)",
                 "INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Balance, Estado) VALUES (9, 3, '009', 'B', 5000, 1)",
             })
            EjecutarSql(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        RegistrarAutorizarAcceso({});
        OlvidarPantallas();
        sgIdUsuario = 0;
        blDocsEnCobro = true;
        stEtiquetaConsignacion.clear();
        Registro::usarArchivo(QString());
        PruebaEsquema::TearDown();
    }

    /// A credit sale of Ana López with its receivable; returns IdCuenta.
    int cuenta(const char* saldo, int estadoVenta = 1)
    {
        const int idMov = ops::movimiento(QStringLiteral("Venta"));
        ops::venta(idMov, QString::number(idMov), D(saldo), estadoVenta, 2);
        const int id = ops::siguiente(QStringLiteral("CuentasC"), QStringLiteral("IdCuenta"));
        EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                   "VALUES (?, ?, 2, ?, ?, 1, ?, ?, '')"),
                    {id, idMov, QDate::currentDate(), D(saldo).aVariant(), QDate::currentDate().addDays(30), D(saldo).aVariant()});
        return id;
    }
    /// A cheque of the client paying `pagos` (receivable, amount) in collection, lying in the
    /// register 7 (origen 1) or the bank account 9 (origen 2) with `estado`.
    abonos::DocumentoEnCobro cheque(const QList<QPair<int, const char*>>& pagos, int origen = 1, int estado = 1)
    {
        const int id = std::max(2, ops::siguiente(QStringLiteral("DocPago"), QStringLiteral("IdDocPago")));
        ops::documento(id, 500 + id, estado);
        Dinero total;
        const int idMov = ops::movimiento(QStringLiteral("Abono"), QDate::currentDate(), QStringLiteral("8"));
        for (const auto& p : pagos) {
            ops::abono(QStringLiteral("AbonosC"), idMov, p.first, D(p.second), Dinero(), 3, id);
            total += D(p.second);
        }
        const int idOrigen = origen == 1 ? 7 : 9;
        const Dinero antes = origen == 1 ? ops::balanceCaja(7) : ops::balanceCuenta(9);
        if (origen == 1) ops::lineaCaja(ops::movCaja(idMov, 7, 1, QStringLiteral("abono")), id, 3, total, estado);
        else ops::lineaCuenta(ops::movCuenta(idMov, 9, 1, QStringLiteral("abono"), 3), id, 3, total, estado);
        // The fixture's lines move no balance for a document in collection.
        EjecutarSql(origen == 1 ? QStringLiteral("UPDATE Cajas SET Balance = ? WHERE IdCaja = 7") : QStringLiteral("UPDATE Cuentas SET Balance = ? WHERE IdCuenta = 9"),
                    {antes.aVariant()});
        return {id, 3, total, origen, idOrigen, estado, QString::number(500 + id)};
    }
    static Dinero saldo(int idCuenta) { return ops::dinero(QStringLiteral("SELECT Saldo FROM CuentasC WHERE IdCuenta = ?"), {idCuenta}); }
    /// Every payment row: receivable, amount, balance, TipoM, marker.
    static QStringList abonosDe(int idMov)
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCuenta, Abono, Saldo, TipoM, Estado FROM AbonosC WHERE IdMov = ? ORDER BY IdAbono"), {idMov});
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toInt()).arg(Dinero::desdeVariant(q.value(1)).aTexto(0))
                     .arg(Dinero::desdeVariant(q.value(2)).aTexto(0)).arg(q.value(3).toInt()).arg(q.value(4).toInt());
        return r;
    }
    static int cuantos(const QString& tabla) { return ops::entero(QStringLiteral("SELECT COUNT(*) FROM ") + tabla); }
    /// The payment posted as the screen does, inside one transaction.
    void pagar(const abonos::PagoCuentas& p)
    {
        Transaccion t;
        abonos::AplicarPago(p);
        t.confirmar();
    }
    abonos::PagoCuentas pago(const QVector<CuentaAbono>& cuentas, const QVector<MedioAbono>& medios, const char* recibido)
    {
        abonos::PagoCuentas p;
        p.idMov = ops::movimiento(QStringLiteral("Abono de Cliente Ana López"), QDate::currentDate(), QStringLiteral("8"));
        p.cliente = QStringLiteral("Ana López");
        p.fecha = QDate::currentDate();
        p.recibido = D(recibido);
        p.todo = true;
        p.docsEnCobro = blDocsEnCobro;
        p.etiquetaConsignacion = stEtiquetaConsignacion;
        p.cuentas = cuentas;
        p.medios = medios;
        return p;
    }
};

// 80 in cash and a cheque of 50 over 100 and 30: with documents in collection only the cash
// lowers the balances; without, everything does. Rows carry the balances left after them.
TEST_P(AbonosCliente, EfectivoYChequeConYSinCobro)
{
    for (bool enCobro : {true, false}) {
        SCOPED_TRACE(enCobro);
        blDocsEnCobro = enCobro;
        const int a = cuenta("100"), b = cuenta("30");
        abonos::PagoCuentas p = pago({C(a, "100"), C(b, "30")}, {{D("80"), 1}, {D("50"), 77}}, "130");
        pagar(p);
        const QString t = enCobro ? QStringLiteral("3") : QStringLiteral("1");
        EXPECT_EQ(abonosDe(p.idMov), (QStringList{QStringLiteral("%1 80 20 1 1").arg(a), QStringLiteral("%1 20 0 %2 77").arg(a).arg(t),
                                                  QStringLiteral("%1 30 0 %2 77").arg(b).arg(t)}));
        EXPECT_EQ(saldo(a), enCobro ? D("20") : D("0"));
        EXPECT_EQ(saldo(b), enCobro ? D("30") : D("0"));
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {p.idMov}).toString(),
                  QStringLiteral("Pago de Q 130.00 del cliente Ana López, Venta No.%1, Venta No.%2").arg(a).arg(b));
    }
}

// Any payment completes a consignment sale, unless the receivable's document carries the
// consignment label itself.
TEST_P(AbonosCliente, VentaEnConsignacion)
{
    const int a = cuenta("100", 6), b = cuenta("100", 6);
    pagar(pago({C(a, "100"), C(b, "100", "0", false, "Consignación")}, {{D("150"), 1}}, "150"));
    const auto estado = [](int idCuenta) {
        return ops::entero(QStringLiteral("SELECT v.Estado FROM Ventas v JOIN CuentasC c ON c.IdMov = v.IdMov WHERE c.IdCuenta = ?"), {idCuenta});
    };
    EXPECT_EQ(estado(a), 1);
    EXPECT_EQ(estado(b), 6);
}

// A payment computed from figures another payment changed meanwhile is refused whole; two
// stations paying one receivable: the other wins and no balance is lost.
TEST_P(AbonosCliente, CuentaCambiadaEnOtraEstacion)
{
    const int a = cuenta("100");
    const abonos::PagoCuentas p = pago({C(a, "100")}, {{D("100"), 1}}, "100");
    bool rechazado = false;
    const std::string falla = prueba::GanaOtraEstacion(
        datos_, {QStringLiteral("UPDATE CuentasC SET Saldo = ROUND(Saldo - 40, 4) WHERE IdCuenta = %1").arg(a)}, [&] {
            try {
                pagar(p);
            } catch (const ErrorBaseDatos& e) {
                rechazado = true;
                EXPECT_EQ(e.descripcion, abonos::kCuentaCambio);
            }
        });
    EXPECT_EQ(falla, "");
    EXPECT_TRUE(rechazado);
    EXPECT_EQ(saldo(a), D("60"));
    EXPECT_TRUE(abonosDe(p.idMov).isEmpty());
}

// A surplus credited to the client: a new balance note hangs on a log row of its own, a
// second surplus grows it, and each payment records its use.
TEST_P(AbonosCliente, SobranteAlSaldoAFavor)
{
    const int m1 = ops::movimiento(QStringLiteral("a"), QDate::currentDate(), QStringLiteral("8"));
    const int m2 = ops::movimiento(QStringLiteral("b"), QDate::currentDate(), QStringLiteral("8"));
    Transaccion t;
    const int nota = AcreditarVuelto(2, m1, D("-30"), true);
    EXPECT_EQ(AcreditarVuelto(2, m2, D("-20"), true), nota);
    t.confirmar();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT n.Monto, n.NDoc, m.IdUsuario, m.Tablas, m.Descripcion FROM NotasCredito n "
                                             "JOIN Movimientos m ON m.IdMov = n.IdMov WHERE n.IdDoc = ?"),
                              {nota});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(Dinero::desdeVariant(q.value(0)), D("50"));
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("8"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Movimiento interno del sistema"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT SUM(Monto) FROM MovNtCredito WHERE IdNtCredito = ?"), {nota}), D("-50"));
}

// Two cheques in one register and one at a bank: a cash header per register with the balance
// lowered line by line, one bank header with the balance untouched; the documents and only
// their payments annulled, the cash payment of the same receivable kept.
TEST_P(AbonosCliente, AnulaDocumentos)
{
    const int a = cuenta("300");
    const auto c1 = cheque({{a, "100"}}), c2 = cheque({{a, "50"}}), c3 = cheque({{a, "70"}}, 2);
    ops::abono(QStringLiteral("AbonosC"), ops::movimiento(QStringLiteral("x")), a, D("10"), D("290"), 1, 1);
    const int m = abonos::AnularDocumentos({c1, c2, c3}, QStringLiteral("Ana López"), QDate::currentDate());
    EXPECT_EQ(ops::balanceCaja(7), D("850"));
    EXPECT_EQ(ops::balanceCuenta(9), D("5000"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE IdMov = ?"), {m}), 1);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM MovCuentas WHERE IdMov = ? AND TipoM = 3"), {m}), 1);
    QStringList lineas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.Saldo, d.EstadoDoc FROM DetalleMovCaja d JOIN MovCaja c ON c.IdMovCaja = d.IdMovCaja "
                                             "WHERE c.IdMov = ? ORDER BY d.IdDetMovCaja"),
                              {m});
    while (q.next()) lineas << Dinero::desdeVariant(q.value(0)).aTexto(0) + QLatin1Char('/') + q.value(1).toString();
    EXPECT_EQ(lineas, (QStringList{"900/0", "850/0"}));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM DocPago WHERE Estado = 0 AND IdDocPago IN (?, ?, ?)"),
                          {c1.idDocPago, c2.idDocPago, c3.idDocPago}),
              3);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM AbonosC WHERE TipoM = 0")), 3);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT TipoM FROM AbonosC WHERE Estado = 1")), 1);
    EXPECT_EQ(saldo(a), D("300"));
}

// A document another station moved refuses the whole run, naming it; nothing of the first
// document stays. Annulment and collection claim the same way.
TEST_P(AbonosCliente, DocumentoMovidoDeshaceTodo)
{
    const int a = cuenta("300");
    const auto c1 = cheque({{a, "100"}});
    auto c2 = cheque({{a, "50"}});
    EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 4 WHERE IdDocPago = ?"), {c2.idDocPago});
    const int movimientos = cuantos(QStringLiteral("Movimientos"));
    for (int cobrar : {0, 1}) {
        SCOPED_TRACE(cobrar);
        try {
            if (cobrar) abonos::CobrarDocumentos({c1, c2}, QStringLiteral("Ana"), QDate::currentDate());
            else abonos::AnularDocumentos({c1, c2}, QStringLiteral("Ana"), QDate::currentDate());
            ADD_FAILURE() << "no refusal";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_TRUE(e.descripcion.contains(c2.nDoc)) << e.descripcion.toStdString();
        }
        EXPECT_EQ(cuantos(QStringLiteral("Movimientos")), movimientos);
        EXPECT_EQ(ops::balanceCaja(7), D("1000"));
        EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {c1.idDocPago}), 1);
        EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM AbonosC WHERE TipoM = 3")), 2);
    }
}

// The cheque of 150 paying 100 and 50, collected at the register (balance unchanged, the
// pair of lines) and at the bank in clearing or blocked; payments paid with the receivables'
// new balances.
TEST_P(AbonosCliente, CobraDocumentos)
{
    struct Caso {
        int origen, estado;
        const char* balance;
        QStringList lineas;
    };
    for (const Caso& c : {Caso{1, 1, "1000", {"850/2", "1000/4"}}, Caso{2, 1, "5150", {"5150/4"}}, Caso{2, 2, "5000", {"5000/4"}}}) {
        SCOPED_TRACE(c.origen * 10 + c.estado);
        const int a = cuenta("100"), b = cuenta("80");
        const auto d = cheque({{a, "100"}, {b, "50"}}, c.origen, c.estado);
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = 5000"));
        const int r = abonos::CobrarDocumentos({d}, QStringLiteral("Ana López"), QDate::currentDate());
        EXPECT_EQ(c.origen == 1 ? ops::balanceCaja(7) : ops::balanceCuenta(9), D(c.balance));
        QStringList lineas;
        QSqlQuery q = EjecutarSql(c.origen == 1 ? QStringLiteral("SELECT d.Saldo, d.EstadoDoc FROM DetalleMovCaja d JOIN MovCaja m ON m.IdMovCaja = d.IdMovCaja "
                                                                 "WHERE m.IdMov = ? ORDER BY d.IdDetMovCaja")
                                                : QStringLiteral("SELECT d.Saldo, d.EstadoDoc FROM DetalleMovCuenta d JOIN MovCuentas m ON m.IdMovCuenta = d.IdMovCuenta "
                                                                 "WHERE m.IdMov = ? ORDER BY d.IdDetMovCuenta"),
                                  {r});
        while (q.next()) lineas << Dinero::desdeVariant(q.value(0)).aTexto(0) + QLatin1Char('/') + q.value(1).toString();
        EXPECT_EQ(lineas, c.lineas);
        EXPECT_EQ(saldo(a), D("0"));
        EXPECT_EQ(saldo(b), D("30"));
        EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM AbonosC WHERE Estado = ? AND TipoM = 1"), {d.idDocPago}), 2);
        EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Saldo FROM AbonosC WHERE Estado = ? AND IdCuenta = ?"), {d.idDocPago, b}), D("30"));
        EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {d.idDocPago}), 4);
        EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '10' AND IdMov >= ?"), {r - 1}), 2);
    }
}

// A collection at the bank annulled takes out of the account what it put in: a cheque in
// clearing raised the balance, a blocked one did not.
TEST_P(AbonosCliente, CobroEnElBancoAnulado)
{
    namespace EstadosDocPago = codigos::EstadosDocPago;
    for (int estado : {EstadosDocPago::EnCobro, EstadosDocPago::Bloqueado}) {
        SCOPED_TRACE(estado);
        const auto d = cheque({{cuenta("100"), "100"}}, 2, estado);
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = 5000"));
        const int r = abonos::CobrarDocumentos({d}, QStringLiteral("Ana López"), QDate::currentDate());
        EXPECT_EQ(ops::balanceCuenta(9), estado == EstadosDocPago::EnCobro ? D("5100") : D("5000"));
        anulacion::AnularMovimiento(r, QStringLiteral("Anulación en Movimientos de Cuentas"), false);
        EXPECT_EQ(ops::balanceCuenta(9), D("5000"));
        EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Saldo FROM DetalleMovCuenta ORDER BY IdDetMovCuenta DESC LIMIT 1")), D("5000"));
        EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {d.idDocPago}), estado);
    }
}

// Two cheques at one account: one header, and the second line's balance holds the first.
TEST_P(AbonosCliente, DosChequesEnUnaCuenta)
{
    const int a = cuenta("300");
    const auto c1 = cheque({{a, "100"}}, 2), c2 = cheque({{a, "50"}}, 2);
    const int r = abonos::CobrarDocumentos({c1, c2}, QStringLiteral("Ana"), QDate::currentDate());
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM MovCuentas WHERE IdMov = ?"), {r}), 1);
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT MAX(d.Saldo) FROM DetalleMovCuenta d JOIN MovCuentas m ON m.IdMovCuenta = d.IdMovCuenta WHERE m.IdMov = ?"), {r}),
              D("5150"));
    EXPECT_EQ(saldo(a), D("150"));
}

// Two stations collect one cheque: the other station's claim wins, this run keeps nothing.
TEST_P(AbonosCliente, DosEstacionesCobranUnCheque)
{
    const int a = cuenta("100");
    const auto d = cheque({{a, "100"}});
    bool rechazado = false;
    const std::string falla = prueba::GanaOtraEstacion(
        datos_, {QStringLiteral("UPDATE DocPago SET Estado = 4 WHERE IdDocPago = %1 AND Estado = 1").arg(d.idDocPago)}, [&] {
            try {
                abonos::CobrarDocumentos({d}, QStringLiteral("Ana"), QDate::currentDate());
            } catch (const ErrorBaseDatos&) {
                rechazado = true;
            }
        });
    EXPECT_EQ(falla, "");
    EXPECT_TRUE(rechazado);
    EXPECT_EQ(saldo(a), D("100"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '10'")), 0);
}

// One payment of 400 in cash and a cheque of 150 for a receivable of 100 credited 450: the
// bounced cheque takes back only the 50 it paid beyond, not the cash's surplus.
TEST_P(AbonosCliente, ChequeAnuladoRetiraSoloSuSobrante)
{
    auto d = cheque({{cuenta("150"), "100"}});
    d.monto = D("150");
    const int idMov = ops::entero(QStringLiteral("SELECT IdMov FROM AbonosC WHERE Estado = ?"), {d.idDocPago});
    {
        Transaccion t;
        AcreditarVuelto(2, idMov, D("-450"), true);
        t.confirmar();
    }
    abonos::AnularDocumentos({d}, QStringLiteral("Ana"), QDate::currentDate());
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE Tipo = -2")), D("400"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Monto FROM MovNtCredito WHERE IdMov = ?"), {idMov}), D("-400"));
}

// Two bounced cheques of two payments annulled in one run and the run undone: each payment's
// credit comes back to that payment, so that annulling either later takes back only its own.
TEST_P(AbonosCliente, AnulacionDeshechaDevuelveCadaSobranteASuPago)
{
    QVector<abonos::DocumentoEnCobro> docs;
    QVector<int> pagos;
    for (const char* sobrante : {"-30", "-20"}) {
        auto d = cheque({{cuenta("100"), "100"}});
        d.monto = D("150");
        pagos << ops::entero(QStringLiteral("SELECT IdMov FROM AbonosC WHERE Estado = ?"), {d.idDocPago});
        Transaccion t;
        AcreditarVuelto(2, pagos.last(), D(sobrante), true);
        t.confirmar();
        docs.prepend(d);
    }
    const int m = abonos::AnularDocumentos(docs, QStringLiteral("Ana"), QDate::currentDate());
    ASSERT_EQ(ops::dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE Tipo = -2")), D("0"));

    ASSERT_TRUE(anulacion::AnularMovimiento(m, QStringLiteral("Anulación en Movimientos de Caja"), true));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Monto - Liquidado FROM NotasCredito WHERE Tipo = -2")), D("50"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT SUM(Monto) FROM MovNtCredito WHERE IdMov = ?"), {pagos[0]}), D("-30"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT SUM(Monto) FROM MovNtCredito WHERE IdMov = ?"), {pagos[1]}), D("-20"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM MovNtCredito WHERE IdMov = ?"), {m}), 0);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM DocPago WHERE Estado = 1 AND IdDocPago IN (?, ?)"),
                          {docs[0].idDocPago, docs[1].idDocPago}),
              2);
}

// Another station spends the credit balance while a cheque whose surplus it holds is annulled:
// the spending wins and the annulment is refused whole.
TEST_P(AbonosCliente, SobranteGastadoEnOtraEstacion)
{
    // A cheque of 150 that paid 100: its 50 beyond went to the client's balance note.
    auto d = cheque({{cuenta("150"), "100"}});
    d.monto = D("150");
    const int idMov = ops::entero(QStringLiteral("SELECT IdMov FROM AbonosC WHERE Estado = ?"), {d.idDocPago});
    {
        Transaccion t;
        AcreditarVuelto(2, idMov, D("-50"), true);
        t.confirmar();
    }
    QString rechazo;
    const std::string falla = prueba::GanaOtraEstacion(datos_, {QStringLiteral("UPDATE NotasCredito SET Liquidado = 30 WHERE Tipo = -2")}, [&] {
        try {
            abonos::AnularDocumentos({d}, QStringLiteral("Ana"), QDate::currentDate());
        } catch (const ErrorBaseDatos& e) {
            rechazo = e.descripcion;
        }
    });
    EXPECT_EQ(falla, "");
    EXPECT_EQ(rechazo,
              QStringLiteral("El saldo a favor que dejó el documento No. %1 ya fue usado. Anule primero el movimiento que lo usó.").arg(d.nDoc));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {d.idDocPago}), 1);
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE Tipo = -2")), D("50"));
    EXPECT_EQ(cuantos(QStringLiteral("MovNtCredito")), 1);
    EXPECT_EQ(ops::balanceCaja(7), D("1000"));
}

namespace {

/// The payment dialog answered as a user does: the register, a cheque line of `cheque` (none
/// when 0), the cash, F10; `abonarDif` answers the question on documents above the amount due.
std::function<int(QDialog&)> Pagar(prueba::DialogosGuion& guion, const char* efectivo, const char* cheque, bool abonarDif = true)
{
    return [&guion, efectivo, cheque, abonarDif](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        EXPECT_EQ(p.lblTitulo[0]->text(), QStringLiteral("Abono de Cliente"));
        EXPECT_FALSE(p.VENTA);
        p.show();
        p.dcbCaja->setCurrentIndex(p.dcbCaja->findData(7));
        if (QByteArray(cheque) != "0") {
            QTest::keyClick(&p, Qt::Key_Plus, Qt::ControlModifier);
            auto* m = p.lrsMovimientos;
            m->setData(m->index(0, 0), 3);
            m->setData(m->index(0, 1), 3);
            m->setData(m->index(0, 2), QStringLiteral("555"));
            m->setData(m->index(0, 4), QString::fromLatin1(cheque));
        }
        p.txtEfectivo->clear();
        QTest::keyClicks(p.txtEfectivo, QString::fromLatin1(efectivo));
        if (QByteArray(cheque) != "0") guion.responder(abonarDif ? Respuesta::Si : Respuesta::No);
        QTest::keyClick(&p, Qt::Key_F10);
        guion.responder(Respuesta::Aceptar); // "Abono ingresado con éxito."
        return p.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    };
}

void Marcar(QTableView* grid, int fila, int columna)
{
    QAbstractItemModel* m = grid->model();
    m->setData(m->index(fila, columna), Qt::Checked, Qt::CheckStateRole);
}

} // namespace

class PantallaAbonos : public AbonosCliente {
protected:
    void SetUp() override
    {
        AbonosCliente::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 10, 'Recibo', 5, 0)"));
        RegistrarPantallasCuentas();
    }
    frmCuentasC& abrir()
    {
        frm = std::make_unique<frmCuentasC>();
        frm->show();
        frm->txtNit->setText(QStringLiteral("123"));
        QTest::keyClick(frm->txtNit, Qt::Key_Return);
        return *frm;
    }
    void TearDown() override
    {
        frm.reset();
        AbonosCliente::TearDown();
    }
    /// The receivable of 100 paid with cheque 555 of 150, the 50 over it credited to the client.
    void pagarConSobrante(prueba::DialogosGuion& guion)
    {
        cuenta("100");
        abrir();
        guion.alAbrir([&guion](QDialog& d) {
            const int r = Pagar(guion, "0", "150")(d);
            // A cheque that counts as paid at once leaves nothing owed to reload.
            if (!blDocsEnCobro) guion.responder(Respuesta::Aceptar);
            return r;
        });
        QTest::keyClick(frm->dgrCuentas, Qt::Key_F10);
        ASSERT_EQ(guion.mensajes.at(1).texto, QStringLiteral("Abono ingresado con éxito."));
        ASSERT_EQ(frm->cySaldoAFavor, D("50"));
    }
    /// The whole credit balance turned into credit note 900 from "Detalle".
    void liquidar(prueba::DialogosGuion& guion)
    {
        QTest::mouseClick(frm->lblDocumentos[1], Qt::LeftButton);
        guion.alAbrir([](QDialog& d) {
            auto& n = dynamic_cast<frmNotaCreditoC&>(d);
            n.txtNum->setText(QStringLiteral("900"));
            n.btnAceptar_Click();
            return n.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
        QTest::mouseClick(frm->btnLiquidar, Qt::LeftButton);
        ASSERT_EQ(ops::dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE Tipo = 2 AND NDoc = 900")), D("50"));
    }
    /// "Anulación de Transacciones" listing today's operations of kind `tipo`.
    static QPointer<frmAnulacionTrans> abrirAnulacion(const QString& tipo)
    {
        QPointer<frmAnulacionTrans> t = static_cast<frmAnulacionTrans*>(CrearPantallaRegistrada(QStringLiteral("frmAnulacionTrans")));
        t->show();
        t->cmbMovimientos->setCurrentIndex(t->cmbMovimientos->findText(tipo));
        QTest::keyClick(t->cmbMovimientos, Qt::Key_Return);
        QTest::keyClick(t->dtpFecha1, Qt::Key_F10);
        return t;
    }
    /// Monto and Liquidado of the client's credit balance.
    static QString saldoAFavor()
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Monto, Liquidado FROM NotasCredito WHERE Tipo = -2 AND Id = 2"));
        return q.next() ? Dinero::desdeVariant(q.value(0)).aTexto(0) + QLatin1Char('/') + Dinero::desdeVariant(q.value(1)).aTexto(0) : QString();
    }
    std::unique_ptr<frmCuentasC> frm;
};

// The receipt number of a client payment, through the receivables screen. Typed 3, which another
// receipt holds: refused as the dialog is accepted, naming it, and the dialog stays. Typed 4,
// free when accepted but stored by another station before the posting: refused, naming it,
// nothing stored, and the dialog comes back as accepted; 5 then goes. A self-numbering type's
// proposal taken meanwhile is stored under the next number and said so.
TEST_P(PantallaAbonos, NumeroDeReciboTecleadoYTomado)
{
    const QString tomado = QStringLiteral("El Número de documento ya existe\rLo tiene un movimiento de caja.");
    const QString sinSaldo = QStringLiteral("El cliente no tiene saldo pendiente. "); // the list read again
    auto otraGuarda = [this](int idMovCaja, int numero) {
        prueba::OtraEstacion otra(datos_);
        EXPECT_TRUE(otra.ejecutar(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                                 "VALUES (%1, 0, 7, 5, %2, '2026-03-01', 'Otra estación', 1, 1)")
                                      .arg(idMovCaja)
                                      .arg(numero)))
            << otra.error;
    };
    auto abrirPago = [](QDialog& d) -> frmPagoVenta& {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        p.show();
        p.dcbCaja->setCurrentIndex(p.dcbCaja->findData(7));
        return p;
    };
    auto teclear = [](frmPagoVenta& p, const char* numero) {
        p.txtDocRg->selectAll();
        QTest::keyClicks(p.txtDocRg, QString::fromLatin1(numero));
    };
    auto textos = [](const prueba::DialogosGuion& g) {
        QStringList r;
        for (const prueba::MensajeMostrado& m : g.mensajes) r << m.texto;
        return r;
    };
    otraGuarda(900, 3);
    const int a = cuenta("100");
    {
        prueba::DialogosGuion guion;
        frmCuentasC& f = abrir();
        Marcar(f.dgrCuentas, 0, frmCuentasC::cSeleccion);
        guion.alAbrir([&](QDialog& d) {
            frmPagoVenta& p = abrirPago(d);
            teclear(p, "3");
            guion.responder(Respuesta::Aceptar);
            QTest::keyClick(&p, Qt::Key_F10);
            EXPECT_TRUE(p.Cancelo);
            teclear(p, "4");
            QTest::keyClick(&p, Qt::Key_F10);
            EXPECT_FALSE(p.Cancelo);
            otraGuarda(901, 4);
            guion.responder(Respuesta::Aceptar);
            return int(QDialog::Accepted);
        });
        guion.alAbrir([&](QDialog& d) {
            frmPagoVenta& p = abrirPago(d);
            EXPECT_EQ(p.txtDocRg->text(), QStringLiteral("4"));
            EXPECT_EQ(p.Monto(p.txtEfectivo), D("100"));
            EXPECT_EQ(cuantos(QStringLiteral("MovCaja")), 2);
            teclear(p, "5");
            QTest::keyClick(&p, Qt::Key_F10);
            guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
            return p.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
        QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
        EXPECT_EQ(textos(guion), (QStringList{tomado, tomado, QStringLiteral("Abono ingresado con éxito."), sinSaldo}));
        EXPECT_EQ(ops::entero(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdMovCaja NOT IN (900, 901)")), 5);
        EXPECT_EQ(saldo(a), D("0"));
    }
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NAuto = 1, NDoc = 6 WHERE IdDocRg = 5"));
    const int b = cuenta("50");
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    Marcar(f.dgrCuentas, 0, frmCuentasC::cSeleccion);
    guion.alAbrir([&](QDialog& d) {
        frmPagoVenta& p = abrirPago(d);
        EXPECT_EQ(p.txtDocRg->text(), QStringLiteral("6"));
        QTest::keyClick(&p, Qt::Key_F10);
        otraGuarda(990, 6);
        guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
        return p.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
    EXPECT_EQ(textos(guion), (QStringList{QStringLiteral("El Recibo se guardó con el No. 7: el No. 6 ya lo había tomado otro documento."),
                                          QStringLiteral("Abono ingresado con éxito."), sinSaldo}));
    EXPECT_EQ(saldo(b), D("0"));
}

// A receipt number that is no number, through the real dialog: the box refuses the minus sign
// of "-5" and says so; a "0" left in it is refused at F10 with the reason and the dialog stays;
// nothing is stored (before, "-5" was stored under the counter's number with a word of success).
TEST_P(PantallaAbonos, NumeroDeReciboQueNoEsNumero)
{
    const int a = cuenta("100");
    const int movimientos = cuantos(QStringLiteral("Movimientos"));
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    Marcar(f.dgrCuentas, 0, frmCuentasC::cSeleccion);
    guion.alAbrir([&](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        p.show();
        p.dcbCaja->setCurrentIndex(p.dcbCaja->findData(7));
        p.txtDocRg->selectAll();
        guion.responder(Respuesta::Aceptar);
        QTest::keyClicks(p.txtDocRg, QStringLiteral("-5"));
        EXPECT_EQ(p.txtDocRg->text(), QStringLiteral("5"));
        p.txtDocRg->selectAll();
        QTest::keyClicks(p.txtDocRg, QStringLiteral("0"));
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(&p, Qt::Key_F10);
        EXPECT_TRUE(p.Cancelo);
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
    QStringList textos;
    for (const prueba::MensajeMostrado& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("\"Número\" admite solo números enteros de 1 a 2147483647."),
                                   TextoNumeroInvalido(QStringLiteral("0"))}));
    EXPECT_EQ(cuantos(QStringLiteral("Movimientos")), movimientos);
    EXPECT_EQ(saldo(a), D("100"));
}

// The cash of a client payment typed in the real dialog, F10: below zero, nothing and past what
// the money boxes take are refused with the reason while the dialog stays, and nothing is
// stored (no log row, no receipt number, the receivable and the register as they were); a good
// amount pays. After each, the register's balance moved as its lines. (Once -10 took 10 out of
// the register with no line and "Abono ingresado con éxito.", and 0 said the same for nothing.)
TEST_P(PantallaAbonos, EfectivoQueLaCajaNoToma)
{
    const int a = cuenta("30");
    const struct {
        const char* efectivo;
        QString mensaje;
        const char* saldo; ///< of the receivable after it
    } casos[] = {
        {"-10", QStringLiteral("\"Efectivo\" no admite montos negativos."), "30"},
        {"0", QStringLiteral("\"TOTAL\" debe ser mayor que cero."), "30"},
        {"99999999999999", QStringLiteral("\"Efectivo\" admite hasta 9,999,999,999,999.99."), "30"},
        {"10", QStringLiteral("Abono ingresado con éxito."), "20"},
    };
    frmCuentasC& f = abrir();
    Marcar(f.dgrCuentas, 0, frmCuentasC::cSeleccion);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.efectivo);
        const int movimientos = cuantos(QStringLiteral("Movimientos")), recibos = cuantos(QStringLiteral("MovCaja"));
        const prueba::Cuadre antes = prueba::LeerCuadreCaja(7);
        prueba::DialogosGuion guion;
        guion.alAbrir([&](QDialog& d) {
            auto& p = dynamic_cast<frmPagoVenta&>(d);
            p.show();
            p.dcbCaja->setCurrentIndex(p.dcbCaja->findData(7));
            p.txtEfectivo->selectAll();
            QTest::keyClicks(p.txtEfectivo, QString::fromLatin1(c.efectivo));
            guion.responder(Respuesta::Aceptar);
            QTest::keyClick(&p, Qt::Key_F10);
            if (!p.Cancelo) return int(QDialog::Accepted);
            EXPECT_TRUE(p.isVisible());
            EXPECT_EQ(p.focusWidget(), p.txtEfectivo);
            QTest::keyClick(&p, Qt::Key_Z, Qt::ControlModifier);
            return int(QDialog::Rejected);
        });
        QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
        QStringList textos;
        for (const prueba::MensajeMostrado& m : guion.mensajes) textos << m.texto;
        EXPECT_EQ(textos, QStringList{c.mensaje});
        EXPECT_EQ(saldo(a), D(c.saldo));
        EXPECT_TRUE(prueba::CajaCuadra(antes, 7));
        if (D(c.saldo) == D("30")) {
            EXPECT_EQ(cuantos(QStringLiteral("Movimientos")), movimientos);
            EXPECT_EQ(cuantos(QStringLiteral("MovCaja")), recibos);
            EXPECT_EQ(ops::entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")), 10);
        }
    }
    EXPECT_EQ(ops::balanceCaja(7), D("1010"));
    // The posting of the spread refuses a payment of nothing by itself.
    abonos::PagoCuentas p;
    p.idMov = ops::movimiento(QStringLiteral("Abono"));
    p.cuentas = {C(a, "20")};
    p.todo = true;
    EXPECT_THROW(abonos::AplicarPago(p), ErrorBaseDatos);
    EXPECT_EQ(saldo(a), D("20"));
}

// The whole round through the real screens: one account ticked and paid with cash and a
// cheque, the surplus credited; the cheque collected on "Detalle"; the credit balance turned
// into a note that "Historial" shows; temporary credit that lets a credit sale through.
TEST_P(PantallaAbonos, DeAbonoANotaYCreditoTemporal)
{
    const int a = cuenta("100"), b = cuenta("50");
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    ASSERT_EQ(f.dgrCuentas->model()->rowCount(), 2);
    Marcar(f.dgrCuentas, 0, frmCuentasC::cSeleccion);
    EXPECT_TRUE(f.optDoc->isChecked());
    const int movimientos = cuantos(QStringLiteral("Movimientos"));
    guion.alAbrir(Pagar(guion, "20", "110"));
    QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes.at(1).texto, QStringLiteral("Abono ingresado con éxito."));
    const int idMov = ops::entero(QStringLiteral("SELECT MAX(IdMov) FROM Movimientos WHERE Tablas = '8' AND IdUsuario = 1"));
    EXPECT_EQ(abonosDe(idMov).mid(0, 1), QStringList{QStringLiteral("%1 20 80 1 1").arg(a)});
    EXPECT_EQ(abonosDe(idMov).size(), 2);
    EXPECT_EQ(saldo(a), D("80"));
    EXPECT_EQ(saldo(b), D("50"));
    EXPECT_EQ(f.cySaldoAFavor, D("30"));
    EXPECT_GT(cuantos(QStringLiteral("Movimientos")), movimientos);
    // Reloaded for the same client: the cheque is in collection.
    EXPECT_EQ(f.cyEnCobro, D("80"));
    ASSERT_EQ(f.dgrMovimientos->model()->rowCount(), 1);

    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    ASSERT_EQ(f.PaginaActual(), 1);
    Marcar(f.dgrMovimientos, 0, frmCuentasC::dSeleccion);
    guion.responder(Respuesta::Si);
    QTest::keyClick(f.dgrMovimientos, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.at(2).texto, QStringLiteral("¿Desea cancelar los documentos en Cobro?"));
    EXPECT_EQ(saldo(a), D("0"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM DocPago WHERE Estado = 4")), 1);
    EXPECT_EQ(f.dgrMovimientos->model()->rowCount(), 0);

    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    guion.alAbrir([](QDialog& d) {
        auto& n = dynamic_cast<frmNotaCreditoC&>(d);
        EXPECT_EQ(n.txtCliente->text(), QStringLiteral("Ana López"));
        EXPECT_EQ(n.txtRazon->text(), QStringLiteral("Liquidación de Saldo a Favor "));
        n.txtNum->setText(QStringLiteral("501"));
        n.btnAceptar_Click();
        return n.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    QTest::mouseClick(f.btnLiquidar, Qt::LeftButton);
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE Tipo = 2 AND NDoc = 501 AND Id = 2")), D("30"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito WHERE Tipo = -2 AND Id = 2")), D("30"));
    EXPECT_EQ(f.cySaldoAFavor, D("0"));
    QTest::mouseClick(f.lblDocumentos[2], Qt::LeftButton);
    QStringList historial;
    for (int i = 0; i < f.rsHistorial->rowCount(); ++i) historial << f.rsHistorial->item(i, 6)->text();
    EXPECT_TRUE(historial.contains(QStringLiteral("Nota de Crédito del Saldo a Favor"))) << historial.join(QLatin1Char('|')).toStdString();

    EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 2 WHERE IdUsuario = 1"));
    EjecutarSql(QStringLiteral("UPDATE Clientes SET CreditoMax = 0 WHERE IdCliente = 2"));
    const int antes = guion.mensajes.size();
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    QTest::mouseClick(f.btnCreditoTemp, Qt::LeftButton);
    EXPECT_EQ(guion.mensajes.at(antes).texto, QStringLiteral("Crédito temporal habilitado."));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM Clientes WHERE IdCliente = 2")), 2);
    EXPECT_TRUE(mdlPrincipal::VerificarCredito(2));
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El cliente tiene Crédito temporal."));
}

// A station that never stored a register of its own: the route seller's register (key -2,
// the lowest) is never offered, the register of the station's sales room is proposed, and
// without a room to go by nothing is chosen for the user: accepting asks for the register.
TEST_P(PantallaAbonos, CajaDelAbonoSinCajaDeEstacion)
{
    for (const char* sql : {"INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (2, 'Sala Dos', 2, 1), (9, 'Ruta 2', -2, 1)",
                            "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (-2, 9, 'Rutero 2', 0, 1), "
                            "(8, 2, 'Caja 8', 0, 1)"})
        EjecutarSql(QString::fromLatin1(sql));
    inCaja = 0;
    const struct {
        const char* sala; ///< the station's sales room as the sales screen stored it
        int propuesta;
    } casos[] = {{"", 0}, {"2", 8}, {"1", 7}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sala);
        GuardarRegistro(QStringLiteral("SalaVentas"), QString::fromLatin1(c.sala), 3, QStringLiteral("Ventas"));
        const int cuentaAbierta = cuenta("100");
        prueba::DialogosGuion guion;
        frmCuentasC& f = abrir();
        QList<int> ofrecidas;
        int propuesta = -1;
        guion.alAbrir([&](QDialog& d) {
            auto& p = dynamic_cast<frmPagoVenta&>(d);
            p.show();
            for (int i = 0; i < p.dcbCaja->count(); ++i) ofrecidas << p.dcbCaja->itemData(i).toInt();
            propuesta = p.IdCaja();
            p.txtEfectivo->clear();
            QTest::keyClicks(p.txtEfectivo, QStringLiteral("100"));
            if (propuesta == 0) {
                guion.responder(Respuesta::Aceptar);
                QTest::keyClick(&p, Qt::Key_F10);
                EXPECT_TRUE(p.isVisible());
                EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Caja para el ingreso."));
                p.dcbCaja->setCurrentIndex(p.dcbCaja->findData(7));
            }
            QTest::keyClick(&p, Qt::Key_F10);
            // The success, then the reloaded screen: nothing owed any more.
            guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
            return p.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
        QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
        EXPECT_EQ(ofrecidas, (QList<int>{7, 8}));
        EXPECT_EQ(propuesta, c.propuesta);
        ASSERT_GE(guion.mensajes.size(), 2);
        EXPECT_EQ(guion.mensajes.at(guion.mensajes.size() - 2).texto, QStringLiteral("Abono ingresado con éxito."));
        EXPECT_EQ(saldo(cuentaAbierta), D("0"));
        EXPECT_EQ(ops::balanceCaja(-2), D("0"));
        frm.reset();
    }
    EXPECT_EQ(ops::balanceCaja(7), D("1200"));
    EXPECT_EQ(ops::balanceCaja(8), D("100"));
}

// The grid's order is the order of payment: sorted by balance, a part payment reaches the
// smaller receivable first.
TEST_P(PantallaAbonos, OrdenDeLaRejilla)
{
    const int a = cuenta("100"), b = cuenta("50");
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    QTest::mouseClick(f.dgrCuentas->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(f.dgrCuentas->horizontalHeader()->sectionViewportPosition(frmCuentasC::cSaldo) + 5, 5));
    ASSERT_EQ(f.dgrCuentas->model()->index(0, frmCuentasC::cIdCuenta).data().toInt(), b);
    guion.alAbrir(Pagar(guion, "60", "0"));
    QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(saldo(b), D("0"));
    EXPECT_EQ(saldo(a), D("90"));
}

// A cancelled dialog writes and deletes nothing; the screen stays as it was.
TEST_P(PantallaAbonos, DialogoCancelado)
{
    cuenta("100");
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    const int movimientos = cuantos(QStringLiteral("Movimientos"));
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_EQ(cuantos(QStringLiteral("Movimientos")), movimientos);
    EXPECT_EQ(f.dgrCuentas->model()->rowCount(), 1);
}

// The rows the documents filter hides are neither looked at for a tick nor annulled; the
// annulled document leaves the list and its receivable is open again.
TEST_P(PantallaAbonos, AnulaSoloLoQueElFiltroMuestra)
{
    const int a = cuenta("300");
    const auto c1 = cheque({{a, "100"}}), c2 = cheque({{a, "50"}});
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    ASSERT_EQ(f.dgrMovimientos->model()->rowCount(), 2);
    Marcar(f.dgrMovimientos, 0, frmCuentasC::dSeleccion);
    Marcar(f.dgrMovimientos, 1, frmCuentasC::dSeleccion);
    f.filtroMovimientos->setFiltro(frmCuentasC::dNumero, c2.nDoc);
    ASSERT_EQ(f.dgrMovimientos->model()->rowCount(), 1);
    guion.responder(Respuesta::Si);
    QTest::mouseClick(f.btnAnular, Qt::LeftButton);
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("¿Desea anular los documentos en Cobro?"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {c1.idDocPago}), 1);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {c2.idDocPago}), 0);
    EXPECT_EQ(ops::balanceCaja(7), D("950"));
    EXPECT_EQ(f.cyEnCobro, D("100"));
}

// The screen's own retry around an annulment that retries itself: a clash on the first try is
// run again once, by the outermost retry only; the annulment is stored once and nothing but the
// question is shown (run a third time, it would have been refused as already annulled).
TEST_P(PantallaAbonos, AnulacionQueChocaUnaVezSeGuardaSinAviso)
{
    if (GetParam() == Motor::SQLite) GTEST_SKIP() << "SQLite lets one writer in at a time";
    const int a = cuenta("300");
    const auto c = cheque({{a, "100"}});
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    ASSERT_EQ(f.dgrMovimientos->model()->rowCount(), 1);
    Marcar(f.dgrMovimientos, 0, frmCuentasC::dSeleccion);
    guion.responder(Respuesta::Si);
    // The annulment claims the document, then moves the register's balance.
    EXPECT_EQ(prueba::ChocaOtraEstacion(datos_, QStringLiteral("SELECT 1 FROM DocPago WHERE IdDocPago = %1 FOR UPDATE").arg(c.idDocPago),
                                        QStringLiteral("SELECT 1 FROM Cajas WHERE IdCaja = 7 FOR UPDATE"), 1,
                                        [&] { QTest::mouseClick(f.btnAnular, Qt::LeftButton); }),
              "");
    QStringList mensajes;
    for (const auto& m : guion.mensajes) mensajes << m.texto;
    EXPECT_EQ(mensajes, QStringList{QStringLiteral("¿Desea anular los documentos en Cobro?")});
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = ?"), {c.idDocPago}), 0);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion LIKE 'Anulación de Abono%'")), 1);
    EXPECT_EQ(ops::balanceCaja(7), D("900"));
}

// Temporary credit asks for role 2: a user of another role is asked to authorise, and a
// refusal writes nothing.
TEST_P(PantallaAbonos, CreditoTemporalPideRol2)
{
    cuenta("100");
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 1 WHERE IdUsuario = 1"));
    QList<int> pedidos;
    bool conceder = false;
    RegistrarAutorizarAcceso([&](quint8 rol) {
        pedidos << rol;
        return conceder;
    });
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    QTest::mouseClick(f.btnCreditoTemp, Qt::LeftButton);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM Clientes WHERE IdCliente = 2")), 1);
    EXPECT_TRUE(guion.mensajes.isEmpty());
    conceder = true;
    guion.responder(Respuesta::Aceptar);
    QTest::mouseClick(f.btnCreditoTemp, Qt::LeftButton);
    EXPECT_EQ(pedidos, (QList<int>{2, 2}));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM Clientes WHERE IdCliente = 2")), 2);
}

// The settlement: a balance of 80 in part (the form lowered to 30) and then the rest; with no
// balance the button does nothing at all.
TEST_P(PantallaAbonos, LiquidaSaldoAFavor)
{
    cuenta("100");
    ops::notaCredito(0, 2, "100", "20", 1, -2);
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    ASSERT_EQ(f.cySaldoAFavor, D("80"));
    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    for (const char* monto : {"30", "50"}) {
        SCOPED_TRACE(monto);
        guion.alAbrir([monto](QDialog& d) {
            auto& n = dynamic_cast<frmNotaCreditoC&>(d);
            n.txtNum->setText(QString::number(600 + QByteArray(monto).toInt()));
            n.txtMonto->setText(QString::fromLatin1(monto));
            n.btnAceptar_Click();
            return n.Cancelo ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
        QTest::mouseClick(f.btnLiquidar, Qt::LeftButton);
    }
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT SUM(Monto) FROM NotasCredito WHERE Tipo = 2 AND Id = 2")), D("80"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito WHERE Tipo = -2 AND Id = 2")), D("100"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM MovNtCredito")), 2);
    EXPECT_EQ(f.cySaldoAFavor, D("0"));
    // Nothing left: no form opens (the script has none) and nothing is written.
    QTest::mouseClick(f.btnLiquidar, Qt::LeftButton);
    EXPECT_EQ(guion.modales.size(), 2);
}

// A cheque annulled on "Detalle" takes back the 50 its payment credited, in the same run.
TEST_P(PantallaAbonos, ChequeAnuladoRetiraSuSobrante)
{
    prueba::DialogosGuion guion;
    pagarConSobrante(guion);
    const Dinero caja = ops::balanceCaja(7);
    QTest::mouseClick(frm->lblDocumentos[1], Qt::LeftButton);
    Marcar(frm->dgrMovimientos, 0, frmCuentasC::dSeleccion);
    guion.responder(Respuesta::Si);
    const int antes = guion.mensajes.size();
    QTest::mouseClick(frm->btnAnular, Qt::LeftButton);
    EXPECT_EQ(guion.mensajes.size(), antes + 1);
    EXPECT_EQ(ops::balanceCaja(7), caja - D("150"));
    EXPECT_EQ(saldo(ops::entero(QStringLiteral("SELECT MIN(IdCuenta) FROM CuentasC"))), D("100"));
    EXPECT_EQ(saldoAFavor(), QStringLiteral("0/0"));
    EXPECT_EQ(frm->cySaldoAFavor, D("0"));
    // No credit is left; the annulment keeps what it took, for its undoing.
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT SUM(MovNtCredito.Monto) FROM MovNtCredito JOIN Movimientos ON Movimientos.IdMov = "
                                         "MovNtCredito.IdMov WHERE Movimientos.Tablas = '10'")),
              D("50"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM MovNtCredito WHERE Monto < 0")), 0);
}

// The cheque's annulment undone under "Movimientos de Caja" gives back all it took: the register,
// the cheque in collection with its payment, and the 50 in the client's favour, credited to the
// payment again so that a second annulment of the cheque takes it back once more.
TEST_P(PantallaAbonos, AnulacionDeChequeDeshecha)
{
    prueba::DialogosGuion guion;
    pagarConSobrante(guion);
    const Dinero caja = ops::balanceCaja(7);
    const auto anularCheque = [&] {
        QTest::mouseClick(frm->lblDocumentos[1], Qt::LeftButton);
        Marcar(frm->dgrMovimientos, 0, frmCuentasC::dSeleccion);
        guion.responder(Respuesta::Si);
        QTest::mouseClick(frm->btnAnular, Qt::LeftButton);
    };
    anularCheque();
    ASSERT_EQ(saldoAFavor(), QStringLiteral("0/0"));
    const int anulacion = ops::entero(QStringLiteral("SELECT MAX(IdMov) FROM Movimientos WHERE Tablas = '10'"));

    QPointer<frmAnulacionTrans> t = abrirAnulacion(QStringLiteral("Movimientos de Caja"));
    int fila = -1;
    for (int f = 0; f < t->filas(); ++f)
        if (t->valor(f, QStringLiteral("IdMov")).toInt() == anulacion) fila = f;
    ASSERT_GE(fila, 0);
    t->dgrMov->setCurrentIndex(t->dgrMov->model()->index(fila, 1));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Transacción anulada: Movimientos de Caja."));
    delete t.data();

    EXPECT_EQ(ops::balanceCaja(7), caja);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT Estado FROM DocPago WHERE NDoc = 555")), 1);
    EXPECT_EQ(saldoAFavor(), QStringLiteral("50/0"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT SUM(Monto) FROM MovNtCredito WHERE IdMov = (SELECT MIN(IdMov) FROM AbonosC)")),
              D("-50"));
    abrir();
    EXPECT_EQ(frm->cySaldoAFavor, D("50"));

    anularCheque();
    EXPECT_EQ(ops::balanceCaja(7), caja - D("150"));
    EXPECT_EQ(saldoAFavor(), QStringLiteral("0/0"));
    EXPECT_EQ(frm->cySaldoAFavor, D("0"));
}

// Once that 50 became a credit note, the cheque's annulment is refused with a message that says
// so, before any question, and nothing moves.
TEST_P(PantallaAbonos, ChequeAnuladoConSobranteGastado)
{
    prueba::DialogosGuion guion;
    pagarConSobrante(guion);
    liquidar(guion);
    const Dinero caja = ops::balanceCaja(7);
    const int movimientos = cuantos(QStringLiteral("Movimientos"));
    Marcar(frm->dgrMovimientos, 0, frmCuentasC::dSeleccion);
    const qsizetype vistos = guion.mensajes.size();
    guion.responder(Respuesta::Aceptar);
    QTest::mouseClick(frm->btnAnular, Qt::LeftButton);
    ASSERT_EQ(guion.mensajes.size(), vistos + 1);
    EXPECT_EQ(guion.mensajes.last().texto,
              QStringLiteral("El saldo a favor que dejó el documento No. 555 ya fue usado. Anule primero el movimiento que lo usó."));
    EXPECT_EQ(ops::balanceCaja(7), caja);
    EXPECT_EQ(cuantos(QStringLiteral("Movimientos")), movimientos);
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM DocPago WHERE NDoc = 555 AND Estado = 1")), 1);
    EXPECT_EQ(saldoAFavor(), QStringLiteral("50/50"));
    EXPECT_EQ(frm->dgrMovimientos->model()->rowCount(), 1);
}

// "Anulación de Transacciones" on a payment that credited 50: annulled, the credit balance
// loses the 50; once the 50 was spent on note 900, refused before any question and nothing moves.
TEST_P(PantallaAbonos, AnulacionDePagoConSobrante)
{
    for (bool gastado : {false, true}) {
        SCOPED_TRACE(gastado);
        for (const char* t : {"AbonosC", "CuentasC", "MovNtCredito", "NotasCredito"}) EjecutarSql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        blDocsEnCobro = false;
        prueba::DialogosGuion guion;
        pagarConSobrante(guion);
        if (gastado) liquidar(guion);
        const Dinero caja = ops::balanceCaja(7);
        const int idMov = ops::entero(QStringLiteral("SELECT MAX(IdMov) FROM AbonosC"));

        QPointer<frmAnulacionTrans> t = abrirAnulacion(QStringLiteral("Abonos de Clientes"));
        ASSERT_EQ(t->filas(), 1);
        ASSERT_EQ(t->valor(0, QStringLiteral("IdMov")).toInt(), idMov);
        t->dgrMov->setCurrentIndex(t->dgrMov->model()->index(0, 1));
        const qsizetype vistos = guion.mensajes.size();
        if (!gastado) guion.responder(Respuesta::Si);
        guion.responder(Respuesta::Aceptar);
        QTest::mouseClick(t->btnAnular, Qt::LeftButton);
        EXPECT_EQ(guion.mensajes.size(), vistos + (gastado ? 1 : 2));
        if (gastado) {
            EXPECT_EQ(guion.mensajes.last().texto,
                      QStringLiteral("El saldo a favor que dejó este movimiento ya fue usado. Anule primero el movimiento que lo usó."));
            EXPECT_EQ(ops::balanceCaja(7), caja);
            EXPECT_EQ(saldo(ops::entero(QStringLiteral("SELECT MIN(IdCuenta) FROM CuentasC"))), D("0"));
            EXPECT_EQ(saldoAFavor(), QStringLiteral("50/50"));
            EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Monto - Liquidado FROM NotasCredito WHERE NDoc = 900")), D("50"));
        } else {
            EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Transacción anulada: Abonos de Clientes."));
            EXPECT_EQ(ops::balanceCaja(7), caja - D("150"));
            EXPECT_EQ(saldo(ops::entero(QStringLiteral("SELECT MIN(IdCuenta) FROM CuentasC"))), D("100"));
            EXPECT_EQ(saldoAFavor(), QStringLiteral("0/0"));
        }
        delete t.data();
        frm.reset();
    }
}

// A cheque collected at another station after the list was read: a cash payment of 50 from
// that list stores the balance the account is really left with.
TEST_P(PantallaAbonos, SaldoDelAbonoLeidoEnLaTransaccion)
{
    const int a = cuenta("300");
    const auto c = cheque({{a, "100"}});
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    abonos::CobrarDocumentos({c}, QStringLiteral("Ana López"), QDate::currentDate());
    ASSERT_EQ(saldo(a), D("200"));
    guion.alAbrir(Pagar(guion, "50", "0"));
    QTest::keyClick(f.dgrCuentas, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(saldo(a), D("150"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Saldo FROM AbonosC WHERE IdAbono = (SELECT MAX(IdAbono) FROM AbonosC)")), D("150"));
}

// Temporary credit for a client deleted at another station meanwhile says so instead of success.
TEST_P(PantallaAbonos, CreditoTemporalDeClienteBorrado)
{
    cuenta("100");
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 2 WHERE IdUsuario = 1"));
    prueba::DialogosGuion guion;
    frmCuentasC& f = abrir();
    EjecutarSql(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = 2"));
    guion.responder(Respuesta::Aceptar);
    QTest::mouseClick(f.btnCreditoTemp, Qt::LeftButton);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El cliente ya no existe: fue eliminado en otra estación."));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
}

ZELBO_INSTANCIAR_BD(AbonosCliente);
ZELBO_INSTANCIAR_BD(PantallaAbonos);
