/*
 * Runs the client credit check against a test database and compares its verdict, its messages and
 * its supervisor requests with a table of cases. For each case the test inserts a client with its
 * accounts and payments, sets the current user, queues the scripted answers and then calls the
 * check. The user id and the authorisation callback are program-wide, so the fixture resets both
 * after each test.
 */
#include "core/Conexion.h"
#include "core/Dinero.h"
#include "core/Globales.h"
#include "schema/Esquema.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "ui/Credito.h"
#include "ui/EntradasDialogo.h"

using namespace zelbo;

namespace {

// ---- client credit ---------------------------------------------------------------------------

struct Cuenta {
    int diasAlVencimiento; ///< days from today to the due date; INT_MIN for no due date
    int saldo;
    bool chequeRechazado;
};

struct CasoCredito {
    const char* nombre;
    int estado;
    std::vector<Cuenta> cuentas;
    // 1 runs the case as user 1, the supervisor; other values run it as user 2.
    int rol;
    std::vector<int> respuestas;
    int autorizaciones; ///< -1 when no supervisor may be asked, else 0/1 = the answer
    bool resultado;
    std::vector<const char*> mensajes;
};

class Credito : public prueba::PruebaEsquema {
protected:
    void TearDown() override
    {
        sgIdUsuario = 0;
        // The callback captures locals of the test loop by reference, so it must not stay
        // registered once the test ends.
        RegistrarAutorizarAcceso(nullptr);
        PruebaEsquema::TearDown();
    }
};

// Texts are compared exactly, so the \r\n breaks and trailing spaces count.
const char* const kMora = "El cliente tiene cuenta en mora.\r\n¿Desea efectuar la venta?";
const char* const kRechazo = "El Cliente tiene Cuenta en mora \r\ndebido a cheque(s) rechazado(s).\r\n¿Desea efectuar la venta?";
const char* const kBloqueado = "Cliente bloqueado. ";
const char* const kTemporal = "El cliente tiene Crédito temporal.";
constexpr int kSinFecha = INT_MIN;

TEST_P(Credito, CasosDeLaVerificacion)
{
    // Due today (0) raises no message while one day late (-1) does, and one late account among
    // several is enough: {5, 50} with {-1, 100} gives kMora.
    const CasoCredito casos[] = {
        {"sin cuentas", 1, {}, 0, {}, -1, true, {}},
        {"saldo cero vencido", 1, {{-30, 0, false}}, 0, {}, -1, true, {}},
        {"vence hoy", 1, {{0, 100, false}}, 0, {}, -1, true, {}},
        {"sin fecha de vencimiento", 1, {{kSinFecha, 100, false}}, 0, {}, -1, true, {}},
        {"temporal y vencido", 2, {{-10, 100, false}}, 0, {Respuesta::Aceptar}, -1, true, {kTemporal}},
        {"bloqueado sin cuentas", 0, {}, 0, {Respuesta::Aceptar}, -1, false, {kBloqueado}},
        {"bloqueado y vencido, autorizado", 0, {{-1, 100, false}}, 1, {Respuesta::Si, Respuesta::Aceptar}, -1, false, {kMora, kBloqueado}},
        {"vencido ayer, no", 1, {{5, 50, false}, {-1, 100, false}}, 0, {Respuesta::No}, -1, false, {kMora}},
        {"cheque rechazado, no", 1, {{-3, 100, true}}, 0, {Respuesta::No}, -1, false, {kRechazo}},
        {"supervisor, si", 1, {{-3, 100, false}}, 1, {Respuesta::Si}, -1, true, {kMora}},
        {"usuario, si, autorizado", 1, {{-3, 100, false}}, 0, {Respuesta::Si}, 1, true, {kMora}},
        {"usuario, si, negado", 1, {{-3, 100, false}}, 0, {Respuesta::Si}, 0, false, {kMora}},
    };
    // User 1 (the administrator) is a supervisor; user 2 is not.
    EjecutarSql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario) VALUES (2, 0, 'Caja', 'caja')"));
    // The counters run on across cases, so each case gets a fresh client (the first is 101) and
    // rows left by earlier cases belong to other clients.
    int id = 100, cuenta = 100, mov = 100;
    for (const CasoCredito& c : casos) {
        SCOPED_TRACE(c.nombre);
        ++id;
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, Nombres, Estado, CreditoMax, NDias) VALUES (?, ?, ?, 0, 0)"),
                    {id, QString::fromUtf8(c.nombre), c.estado});
        for (const Cuenta& k : c.cuentas) {
            ++cuenta;
            // The no-date marker is stored as 1 January 1900; other due dates count from today, so
            // the cases hold on whatever day they run.
            const QDate vence = k.diasAlVencimiento == kSinFecha ? QDate(1900, 1, 1) : QDate::currentDate().addDays(k.diasAlVencimiento);
            EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdCliente, Saldo, FechaV) VALUES (?, ?, ?, ?)"),
                        {cuenta, id, Dinero(k.saldo).aVariant(), vence});
            // Every account has a payment; the rejected ones were paid with a cheque in state 3.
            ++mov;
            EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, 1, 5, ?, '', ?)"),
                        {mov, QDate::currentDate(), k.chequeRechazado ? 3 : 1});
            // Estado receives the id of the DocPago row inserted just above, which ties the
            // payment to its cheque; it is not a state code.
            EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Fecha, Abono, Estado) VALUES (?, ?, ?, 10, ?)"),
                        {mov, cuenta, QDate::currentDate().addDays(-40), mov});
        }
        sgIdUsuario = c.rol == 1 ? 1 : 2;
        int preguntas = 0;
        RegistrarAutorizarAcceso([&](quint8 tipo) {
            EXPECT_EQ(tipo, 1);
            ++preguntas;
            return c.autorizaciones == 1;
        });
        prueba::DialogosGuion guion;
        // Answers are queued before the call because the check asks its questions while it runs.
        for (int r : c.respuestas) guion.responder(r);
        EXPECT_EQ(mdlPrincipal::VerificarCredito(id), c.resultado);
        QStringList vistos, esperados;
        for (const auto& m : guion.mensajes) vistos << m.texto;
        for (const char* m : c.mensajes) esperados << QString::fromUtf8(m);
        // Comparing whole lists also catches a missing, extra or reordered message.
        EXPECT_EQ(vistos, esperados);
        // -1 expects no request at all; 0 and 1 both expect exactly one, whatever the answer.
        EXPECT_EQ(preguntas, c.autorizaciones < 0 ? 0 : 1);
    }
}

ZELBO_INSTANCIAR_BD(Credito);

} // namespace
