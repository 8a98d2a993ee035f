#include "core/Conexion.h"
#include "core/LectorFilas.h"
#include "support/BaseDatosPrueba.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

class LectorFilasBD : public prueba::PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("CREATE TABLE Piezas (IdPieza INTEGER PRIMARY KEY, Nombre ") + Dialecto::tipoTexto(20)
                    + QStringLiteral(", Peso NUMERIC(19,6))"));
        EjecutarSql(QStringLiteral("INSERT INTO Piezas VALUES (1, 'Ñandú', 0.75), (2, NULL, 12), (3, 'Árbol', NULL)"));
    }
};
ZELBO_INSTANCIAR_BD(LectorFilasBD);

} // namespace

// Values of every kind, NULLs and bound values read as the general query reads them.
TEST_P(LectorFilasBD, LeeComoLaConsultaGeneral)
{
    LectorFilas l(QStringLiteral("SELECT IdPieza, Nombre, Peso FROM Piezas WHERE (IdPieza >= ? AND Nombre IS NOT NULL "
                                 "AND COALESCE(?, 'x') = 'x') OR Peso = ? ORDER BY IdPieza"),
                  {2, QVariant(), 0.75});
    QStringList filas;
    while (l.siguiente())
        filas << QStringLiteral("%1|%2|%3|%4|%5").arg(l.entero(0)).arg(l.texto(1)).arg(l.nulo(1)).arg(l.real(2)).arg(l.nulo(2));
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1|Ñandú|0|0.75|0"), QStringLiteral("3|Árbol|0|0|1")}));
}

// A failing statement throws as EjecutarSql does, and fails the open operation.
TEST_P(LectorFilasBD, ErrorLanzaYMarcaLaOperacion)
{
    Transaccion t;
    EXPECT_THROW(LectorFilas(QStringLiteral("SELECT Nada FROM Piezas")), ErrorBaseDatos);
    EXPECT_TRUE(Transaccion::fallida());
    EXPECT_THROW(t.confirmar(), ErrorBaseDatos);
}

// A kept statement: bound afresh on each use, a second copy while the first is still being
// read, values as the general query gives them, and nothing held once the reader is gone (a
// later read sees another connection's write; the connection closes and opens again).
TEST_P(LectorFilasBD, GuardadaSeReusaSinRetenerLectura)
{
    const QString sql = QStringLiteral("SELECT IdPieza, Nombre, Peso FROM Piezas WHERE IdPieza >= ? ORDER BY IdPieza");
    const auto leer = [&](int desde) {
        LectorFilas l(LectorFilas::Guardada{}, sql, {desde});
        QStringList filas;
        while (l.siguiente())
            filas << QStringLiteral("%1|%2|%3|%4").arg(l.valor(0).toInt()).arg(l.texto(1)).arg(l.valor(2).toDouble()).arg(l.valor(2).isNull());
        return filas.join(u';');
    };
    EXPECT_EQ(leer(3), QStringLiteral("3|Árbol|0|1"));
    {
        LectorFilas primero(LectorFilas::Guardada{}, sql, {1});
        ASSERT_TRUE(primero.siguiente());
        EXPECT_EQ(leer(2), QStringLiteral("2||12|0;3|Árbol|0|1"));
        EXPECT_EQ(primero.texto(1), QStringLiteral("Ñandú"));
        EXPECT_DOUBLE_EQ(primero.real(2), 0.75);
    }
    {
        // Left after its first row: the statement must not keep the snapshot it read.
        LectorFilas parcial(LectorFilas::Guardada{}, sql, {1});
        ASSERT_TRUE(parcial.siguiente());
    }
    if (esSqlite()) {
        const QString otra = QStringLiteral("otra-estacion");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otra);
            db.setDatabaseName(datos_.archivo);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE Piezas SET Nombre = 'Roble' WHERE IdPieza = 3")));
        }
        QSqlDatabase::removeDatabase(otra);
        EXPECT_EQ(leer(3), QStringLiteral("3|Roble|0|1"));
    }
    reabrir();
    EXPECT_EQ(leer(2).section(u';', 0, 0), QStringLiteral("2||12|0"));
}
