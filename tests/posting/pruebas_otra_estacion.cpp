// The race helper itself: a station holding a lock must see a waiter that connected after it
// first looked at who waits, or every race built on it times out instead of running.

#include "support/EsquemaPrueba.h"
#include "support/OtraEstacion.h"

#include <atomic>
#include <thread>

using namespace zelbo;

namespace {

class OtraEstacionBloqueo : public prueba::PruebaEsquema {};

TEST_P(OtraEstacionBloqueo, VeAlQueLlegaDespuesDeSuPrimeraMirada)
{
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (40, 1, 'Recibo', 5, 1)"));
    const DatosConexion datos = datos_;
    prueba::OtraEstacion duena(datos, QStringLiteral("duena"));
    ASSERT_EQ(duena.error, "");
    ASSERT_TRUE(duena.ejecutar(esSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")));
    ASSERT_TRUE(duena.ejecutar(QStringLiteral("UPDATE DocumentosRg SET NDoc = 2 WHERE IdDocRg = 40")));
    // The first look at the server's activity, before the waiter exists.
    if (!esSqlite()) {
        ASSERT_TRUE(duena.ejecutar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity")));
    }

    std::string fallaTardia;
    std::thread tardia([&] {
        prueba::OtraEstacion e(datos, QStringLiteral("tardia"));
        if (!e.error.empty() || !e.ejecutar(QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc + 1 WHERE IdDocRg = 40")))
            fallaTardia = e.error;
    });
    std::atomic<bool> terminada{false};
    const bool visto = duena.esperarBloqueo(terminada);
    EXPECT_TRUE(visto) << duena.error;
    EXPECT_TRUE(duena.ejecutar(QStringLiteral("COMMIT"))) << duena.error;
    tardia.join();
    EXPECT_EQ(fallaTardia, "");
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 40")).toInt(), 3);
}

ZELBO_INSTANCIAR_BD(OtraEstacionBloqueo);

} // namespace
