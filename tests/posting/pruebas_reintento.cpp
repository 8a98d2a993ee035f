// A posting the server aborted for a conflict runs again whole; nothing else does.

#include "core/Conexion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "support/BaseDatosPrueba.h"

#include <optional>

using namespace zelbo;

namespace {

class Reintento : public prueba::PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("CREATE TABLE Apuntes (Id INTEGER PRIMARY KEY)"));
        EjecutarSql(QStringLiteral("INSERT INTO Apuntes (Id) VALUES (1)"));
    }
    static QString apuntes() { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM Apuntes")).toString(); }
};

// Only a conflict is tried again, to the bound, which ends in the message; any other failure,
// and any try inside an operation already open, runs once and passes through as it came.
TEST_P(Reintento, SoloUnConflictoSeRepiteHastaElLimite)
{
    const struct {
        const char* numero;
        bool dentroDeOtra;
        int intentos;
        bool mensaje;
    } casos[] = {
        {"40P01", false, posteo::kIntentosConflicto, true},
        {"40001", false, posteo::kIntentosConflicto, true},
        {"23505", false, 1, false},
        {"40P01", true, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + (c.dentroDeOtra ? " dentro de otra" : ""));
        std::optional<Transaccion> externa;
        if (c.dentroDeOtra) externa.emplace();
        int intentos = 0;
        try {
            posteo::ReintentarSiChoca([&] {
                ++intentos;
                throw ErrorBaseDatos(QString::fromLatin1(c.numero), QStringLiteral("original"));
            });
            ADD_FAILURE() << "the failure was swallowed";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.numero, c.mensaje ? posteo::kErrorRegla : QString::fromLatin1(c.numero));
            EXPECT_EQ(e.descripcion, c.mensaje ? posteo::kMensajeConflicto : QStringLiteral("original"));
        }
        EXPECT_EQ(intentos, c.intentos);
    }
}

// A try whose abort its own code turned into a plain answer is still tried again, from the
// request: the second try stores once; a real database error (a duplicate key) comes out as
// the database gave it, after one try.
TEST_P(Reintento, ElAbortoSeVeAunqueSeTragueYLosDemasErroresPasan)
{
    int intentos = 0;
    int reposiciones = 0;
    const bool guardado = posteo::Reintentando(
        [&] {
            ++intentos;
            Transaccion t;
            EjecutarSql(QStringLiteral("INSERT INTO Apuntes (Id) VALUES (2)"));
            if (intentos == 1) {
                Transaccion::marcarFallida(ErrorBaseDatos(QStringLiteral("40P01"), QStringLiteral("deadlock detected")));
                return false;
            }
            t.confirmar();
            return true;
        },
        [&] { ++reposiciones; });
    EXPECT_TRUE(guardado);
    EXPECT_EQ(intentos, 2);
    EXPECT_EQ(reposiciones, 1);
    EXPECT_EQ(apuntes(), QStringLiteral("2"));

    intentos = 0;
    try {
        posteo::ReintentarSiChoca([&] {
            ++intentos;
            Transaccion t;
            EjecutarSql(QStringLiteral("INSERT INTO Apuntes (Id) VALUES (1)"));
            t.confirmar();
        });
        ADD_FAILURE() << "a duplicate key was stored";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_TRUE(e.esClaveDuplicada()) << e.textoDosLineas().toStdString();
    }
    EXPECT_EQ(intentos, 1);
    EXPECT_EQ(apuntes(), QStringLiteral("2"));
}

} // namespace

ZELBO_INSTANCIAR_BD(Reintento);
