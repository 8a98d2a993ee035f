#pragma once
// The money settlement of a route seller's day, which the goods settlement opens once its own
// posting has committed. The route folder registers the screen at start-up; until it does, the
// opening does nothing and the day is settled later from the menu.

#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace zelbo {

/// Shows the money settlement modally over `padre`, preset with the seller and the day.
using FuncionCuadreMonetario = std::function<void(QWidget* padre, int idVendedor, const QString& vendedor, const QDate& fecha)>;

void RegistrarCuadreMonetario(FuncionCuadreMonetario f);

/// False when no money settlement screen is registered.
bool AbrirCuadreMonetario(QWidget* padre, int idVendedor, const QString& vendedor, const QDate& fecha);

} // namespace zelbo
