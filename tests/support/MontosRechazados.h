#pragma once
// The amounts no money box takes where an amount must pay something, with what is said of each
// in a box the user knows as `nombre`: below zero, nothing, and a cent past 13 whole digits.

#include "core/MontoTecleado.h"

#include <QString>
#include <vector>

namespace prueba {

struct MontoRechazado {
    zelbo::Dinero monto;
    QString mensaje;
};

inline std::vector<MontoRechazado> MontosRechazados(const QString& nombre)
{
    return {{zelbo::Dinero(-10), QStringLiteral("\"%1\" no admite montos negativos.").arg(nombre)},
            {zelbo::Dinero(), QStringLiteral("\"%1\" debe ser mayor que cero.").arg(nombre)},
            {zelbo::kMontoTecleadoMaximo + zelbo::Dinero::desdeDiezmilesimas(100),
             QStringLiteral("\"%1\" admite hasta 9,999,999,999,999.99.").arg(nombre)}};
}

} // namespace prueba
