// The note posting: notes stored under the caller's movement, the number guard (also against a
// second station), spending a note and giving it back, and the deletions with their guards.

#include "core/Conversion.h"
#include "core/NumeroDocumento.h"
#include "posting/CreditoVuelto.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"
#include "support/EsquemaPrueba.h"
#include "support/MontosRechazados.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"

#include <QSqlQuery>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zelbo;
using namespace zelbo::notas;
using prueba::ops::dinero;
using prueba::ops::entero;
using prueba::ops::notaCredito;


namespace {

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
QString texto(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toString(); }

/// The refusal a posting throws, or empty when it went through.
QString rechazo(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorBaseDatos& e) {
        return e.numero == posteo::kErrorRegla ? e.descripcion : QStringLiteral("error: ") + e.descripcion;
    }
    return QString();
}

class Notas : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado) VALUES "
                                   "(2, 1, 'Ana', 'López', '123', 1), (3, 1, 'Luis', 'Paz', '456', 1)"));
    }
};

// A note that belongs to the caller's operation hangs on the caller's movement: the '27' row is
// the caller's to write (or not), the detail is kept as given.
TEST_P(Notas, NotaDeCreditoBajoElMovimientoDelLlamador)
{
    Transaccion t;
    const int idMov = posteo::RegistrarMovimiento(QStringLiteral("4"), QStringLiteral("Ingreso a Bodega por devolución"));
    const int idDoc = GuardarNotaCredito(idMov, {2, 2, 41, D("25.50"), QStringLiteral("Devolución de Mercadería"), QStringLiteral("2~Azúcar~25.50;")});
    t.confirmar();
    EXPECT_EQ(texto(QStringLiteral("SELECT IdMov || '|' || Id || '|' || NDoc || '|' || Liquidado || '|' || Estado || '|' || Tipo || '|' || "
                                   "Razon || '|' || Valor1 FROM NotasCredito WHERE IdDoc = ?"),
                    {idDoc})
                  .replace(QStringLiteral(".0000"), QString()),
              QStringLiteral("%1|2|41|0|1|2|Devolución de Mercadería|2~Azúcar~25.50;").arg(idMov));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), D("25.50"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '27'")), 0);
}

// Client notes share one series (any client, annulled ones keep their number); a supplier's
// number is his own.
TEST_P(Notas, GuardiaDelNumero)
{
    notaCredito(10, 2, "5");
    notaCredito(11, 3, "5", "0", codigos::EstadosNota::Anulada);
    notaCredito(12, 3, "5", "5", codigos::EstadosNota::Liquidada);
    notaCredito(20, 7, "5", "0", 1, codigos::TiposNota::Proveedor);
    const struct {
        const char* caso;
        int tipo;
        int id;
        qint64 nDoc;
        QString mensaje;
    } casos[] = {
        {"abierta de otro cliente", 2, 3, 10, QStringLiteral("La nota de crédito No. 10\r\nya existe. ")},
        {"anulada", 2, 2, 11, QStringLiteral("La nota de crédito No. 11\r\nesta anulada.")},
        {"aplicada", 2, 2, 12, QStringLiteral("La nota de crédito No. 12\r\nya existe. ")},
        {"número de un proveedor", 2, 2, 20, QString()},
        {"el mismo proveedor", 1, 7, 20, QStringLiteral("La nota de crédito No. 20\r\nya existe para este proveedor. ")},
        {"otro proveedor", 1, 8, 20, QString()},
        // A note's number is always typed: none of these is one.
        {"cero", 2, 2, 0, TextoNumeroInvalido(QStringLiteral("0"))},
        {"negativo", 2, 2, -5, TextoNumeroInvalido(QStringLiteral("-5"))},
        {"fuera del rango", 2, 2, 2147483648LL, TextoNumeroInvalido(QStringLiteral("2147483648"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(rechazo([&] { GuardarNotaCredito(0, {c.tipo, c.id, c.nDoc, D("1"), QStringLiteral("r"), QString()}); }), c.mensaje);
    }
    // A refused note leaves nothing of the caller's operation either.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM NotasCredito")), 6);
}

// Two stations store the same client note number at once: the second one gets the guard's
// message, and its whole operation (here its movement row) is undone with it.
TEST_P(Notas, DosEstacionesUnNumero)
{
    QString r;
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_,
                                       {QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, "
                                                       "Razon) VALUES (90, 0, 3, 7, 10, 0, 1, 2, 'otra')")},
                                       [&] {
                                           r = rechazo([] {
                                               Transaccion t;
                                               const int idMov = posteo::RegistrarMovimiento(
                                                   QStringLiteral("27"), QStringLiteral("Creación de Nota de Crédito  No. 7"));
                                               GuardarNotaCredito(idMov, {2, 2, 7, D("3"), QStringLiteral("r"), QString()});
                                               t.confirmar();
                                           });
                                       }),
              "");
    EXPECT_EQ(r, QStringLiteral("La nota de crédito No. 7\r\nya existe. "));
    EXPECT_EQ(texto(QStringLiteral("SELECT Razon FROM NotasCredito WHERE NDoc = 7")), QStringLiteral("otra"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), 0);
}

// A client's first surplus credited by two stations at once: the second waits for the first's
// balance note and adds to it, so he keeps one note that every reader finds whole.
TEST_P(Notas, DosEstacionesAcreditanElPrimerVuelto)
{
    const QString saldo = QString::number(codigos::TiposNota::SaldoCliente);
    const std::string otra = prueba::GanaOtraEstacion(
        datos_,
        {QStringLiteral("UPDATE Clientes SET Estado = Estado WHERE IdCliente = 2"),
         QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) "
                        "VALUES (90, 0, 2, 0, 10, 0, 1, ") + saldo + QStringLiteral(", '')"),
         QStringLiteral("INSERT INTO MovNtCredito (IdMovNC, IdMov, IdNtCredito, Monto) VALUES (90, 80, 90, -10)")},
        [] {
            Transaccion t;
            EXPECT_EQ(AcreditarVuelto(2, 81, D("-5")), 90);
            t.confirmar();
        });
    EXPECT_EQ(otra, "");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM NotasCredito WHERE Id = 2")), 1);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE IdDoc = 90")), D("15"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovNtCredito WHERE IdNtCredito = 90")), 2);
}

// Spending a note: only what it holds, only while open; spent in full it is marked spent, and
// the use given back opens it again.
TEST_P(Notas, UsarYDevolver)
{
    const int idDoc = notaCredito(30, 2, "50", "10");
    EXPECT_EQ(rechazo([&] { UsarNotaCredito(500, idDoc, D("40.01")); }), QStringLiteral("El Monto sobrepasa lo disponible\rNota de Crédito No. 30"));
    EXPECT_EQ(rechazo([&] { UsarNotaCredito(500, idDoc, D("0.1")); }), QString());
    EXPECT_EQ(rechazo([&] { UsarNotaCredito(501, idDoc, D("39.9")); }), QString());
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), codigos::EstadosNota::Liquidada);
    EXPECT_EQ(rechazo([&] { UsarNotaCredito(502, idDoc, D("0.01")); }), QStringLiteral("El Monto sobrepasa lo disponible\rNota de Crédito No. 30"));
    DevolverUsosNotas(501);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), D("10.1"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), codigos::EstadosNota::Abierta);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovNtCredito")), 1);
}

// A note made from the client's credit balance, deleted: the balance gets back what the note
// took from it, the record of that use goes, and the deletion is logged. A note with anything
// applied is not deleted.
TEST_P(Notas, EliminarDevuelveElSaldoAFavor)
{
    const int saldo = notaCredito(0, 2, "100", "40", 1, codigos::TiposNota::SaldoCliente);
    const int idMov = prueba::ops::movimiento(QStringLiteral("Creación de Nota de Crédito  No. 5"), QDate::currentDate(), QStringLiteral("27"));
    const int idDoc = notaCredito(5, 2, "40", "0", 1, 2, idMov);
    EjecutarSql(QStringLiteral("INSERT INTO MovNtCredito (IdMovNC, IdMov, IdNtCredito, Monto) VALUES (1, ?, ?, 40)"), {idMov, saldo});
    const int aplicada = notaCredito(6, 2, "40", "0.01");
    EXPECT_EQ(rechazo([&] { EliminarNotaCredito(aplicada, QStringLiteral("x")); }), QStringLiteral("La nota de crédito ya fue aplicada o eliminada."));
    EXPECT_EQ(rechazo([&] { EliminarNotaCredito(idDoc, QStringLiteral("Eliminación de nota de credito No.5 del Cliente Ana López")); }), QString());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), 0);
    EXPECT_EQ(dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito WHERE IdDoc = ?"), {saldo}), D("0"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovNtCredito")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT Tablas || '|' || Descripcion FROM Movimientos WHERE IdMov <> ?"), {idMov}),
              QStringLiteral("12|Eliminación de nota de credito No.5 del Cliente Ana López"));
}

// A change keeps what is applied covered, also what another station applied since the note
// was shown, and keeps the number guard.
TEST_P(Notas, CambiarNota)
{
    const int idDoc = notaCredito(8, 2, "50", "20");
    notaCredito(9, 3, "5");
    EXPECT_EQ(rechazo([&] { CambiarNotaCredito(idDoc, {2, 2, 8, D("19.99"), QStringLiteral("r"), QString()}); }),
              QStringLiteral("Monto menor a Liquidado"));
    EXPECT_EQ(rechazo([&] { CambiarNotaCredito(idDoc, {2, 2, 9, D("30"), QStringLiteral("r"), QString()}); }),
              QStringLiteral("La nota de crédito No. 9\r\nya existe. "));
    EXPECT_EQ(rechazo([&] { CambiarNotaCredito(idDoc, {2, 2, 8, D("20"), QStringLiteral("nueva"), QString()}); }), QString());
    EXPECT_EQ(texto(QStringLiteral("SELECT Razon FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), QStringLiteral("nueva"));
}

// A debit note and its receivable (client) or payable (supplier) on one movement, with no due
// date; deleted only while nothing is paid on it, a cheque still in collection included.
TEST_P(Notas, NotaDeDebitoYSuCuenta)
{
    const int idMov = prueba::ops::movimiento(QStringLiteral("Creación de Nota de Débito  No. 3"), QDate(2024, 5, 2), QStringLiteral("27"));
    const int idDoc = GuardarNotaDebito(idMov, {2, 2, 3, D("80.10"), QStringLiteral("Intereses"), QDate(2024, 5, 2)});
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, IdCuenta FROM CuentasC WHERE IdMov = ?"), {idMov});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(LeerFecha(q.value(1)), QDate(2024, 5, 2));
    EXPECT_EQ(Dinero::desdeVariant(q.value(2)), D("80.10"));
    EXPECT_EQ(q.value(3).toInt(), codigos::TiposCuenta::PorCobrar);
    EXPECT_EQ(LeerFecha(q.value(4)), FechaVacia());
    EXPECT_EQ(Dinero::desdeVariant(q.value(5)), D("80.10"));
    const int idCuenta = q.value(6).toInt();
    EXPECT_EQ(rechazo([&] { GuardarNotaDebito(0, {2, 3, 3, D("1"), QStringLiteral("r"), QDate()}); }),
              QStringLiteral("La nota de Débito No. 3\r\nya existe. "));

    // A cheque in collection leaves the balance as it was, and still holds the note.
    prueba::ops::abono(QStringLiteral("AbonosC"), 700, idCuenta, D("80.10"), D("0"), codigos::EstadosAbonoCliente::EnCobro, 9);
    const QString abonada = QStringLiteral("La Nota de Débito ya ha sido Abonado\rElimine Antes los Abonos");
    EXPECT_EQ(rechazo([&] { EliminarNotaDebito(idDoc, QStringLiteral("x")); }), abonada);
    EjecutarSql(QStringLiteral("UPDATE AbonosC SET TipoM = 0"));
    EXPECT_EQ(rechazo([&] { EliminarNotaDebito(idDoc, QStringLiteral("Eliminación de nota de Debito No.3 del Cliente Ana López")); }), QString());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM NotasDebito")) + entero(QStringLiteral("SELECT COUNT(*) FROM CuentasC")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '12'")), 1);

    // A supplier's: his payable, open.
    const int idMovP = prueba::ops::movimiento(QStringLiteral("Creación de Nota de Débito  No. 3"), QDate(2024, 5, 2), QStringLiteral("27"));
    GuardarNotaDebito(idMovP, {1, 7, 3, D("12"), QStringLiteral("Flete"), QDate(2024, 5, 3)});
    EXPECT_EQ(texto(QStringLiteral("SELECT IdProveedor || '|' || TipoM FROM CuentasP WHERE IdMov = ?"), {idMovP}), QStringLiteral("7|2"));
    EXPECT_EQ(rechazo([&] { GuardarNotaDebito(0, {1, 7, 3, D("1"), QStringLiteral("r"), QDate()}); }),
              QStringLiteral("La Nota de Débito No. 3\r\nya existe para este proveedor. "));
}

// A supplier's note is stored, or changed, only for an amount its box takes: below zero, nothing
// or past 13 whole digits is refused with the reason and nothing is kept (before, a credit note
// of -10 was stored, a note changed to 0 was spent, and a debit note of -10 left a payable of
// -10).
TEST_P(Notas, MontoDeUnaNotaDeProveedor)
{
    const int idDoc = notaCredito(8, 7, "50", "0", 1, codigos::TiposNota::Proveedor);
    const QString notas = QStringLiteral("SELECT (SELECT COUNT(*) FROM NotasCredito) + (SELECT COUNT(*) FROM NotasDebito) "
                                         "+ (SELECT COUNT(*) FROM CuentasP)");
    const int antes = entero(notas);
    for (const prueba::MontoRechazado& c : prueba::MontosRechazados(QStringLiteral("Monto"))) {
        SCOPED_TRACE(c.monto.aTexto(2).toStdString());
        // A credit note of nothing is one a caller whose total is 0 makes; a debit note of nothing
        // is none, and a note changed to nothing would be spent.
        if (!c.monto.esCero()) {
            EXPECT_EQ(rechazo([&] { GuardarNotaCredito(0, {1, 7, 9, c.monto, QStringLiteral("r"), QString()}); }), c.mensaje);
        }
        EXPECT_EQ(rechazo([&] { CambiarNotaCredito(idDoc, {1, 7, 8, c.monto, QStringLiteral("r"), QString()}); }), c.mensaje);
        EXPECT_EQ(rechazo([&] { GuardarNotaDebito(0, {1, 7, 9, c.monto, QStringLiteral("r"), QDate(2024, 5, 3)}); }), c.mensaje);
    }
    EXPECT_EQ(entero(notas), antes);
    EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), QStringLiteral("1"));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Monto FROM NotasCredito WHERE IdDoc = ?"), {idDoc}), Dinero(50));
}

ZELBO_INSTANCIAR_BD(Notas);

} // namespace
