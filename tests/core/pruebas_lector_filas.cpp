#include "core/Conexion.h"
#include "core/LectorFilas.h"
#include "support/BaseDatosPrueba.h"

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
