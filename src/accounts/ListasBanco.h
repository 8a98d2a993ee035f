#pragma once
// What the bank screens share: drop-downs bound to a key, the account's amount format and the
// balances shown beside "Disponible:", "Compensación:" and "Total:".

#include "core/Dinero.h"

#include <QString>
#include <QVariantList>

class QComboBox;
class QPushButton;
class QWidget;

namespace zelbo {

/// A push button of that object name that Enter does not press.
QPushButton* BotonBanco(QWidget* padre, const char* nombre, const QString& texto);
/// A drop-down bound to a key, typed into like a text field.
QComboBox* ListaDatos(QWidget* padre, const char* nombre);

/// Fills the list from a query whose first column is the key and second the text shown.
void LlenarCombo(QComboBox* c, const QString& sql, const QVariantList& valores = {});
/// Key of the entry whose text the list shows; 0 when the text is empty or matches no entry.
int IdElegido(const QComboBox* c);
/// Chooses the entry of that key (none when there is no such entry).
void ElegirId(QComboBox* c, int id);

/// Accounts as the bank lists show them: name, `espacios` blanks and number.
QString SqlCuentas(int espacios = 5);

/// Refills the accounts list keeping the account chosen, or choosing the first.
void LlenarCuentas(QComboBox* c);

/// "Q ###,###,##0.00" for the local currency, "$ ###,###,##0.00" for any other.
QString FormatoMonedaCuenta(int moneda);

struct BalancesCuenta {
    Dinero disponible;
    Dinero compensacion; ///< other banks' documents deposited here, still in clearing
    int moneda = 0;
    Dinero total() const { return disponible + compensacion; }
};
BalancesCuenta LeerBalances(int idCuenta);

/// The amount typed in a field, whatever format it is shown in ("Q 1,500.00" → 1500); what is
/// no number reads 0. More than money holds throws ErrorMonto, or with `enRango` clears it and
/// reads 0.
Dinero MontoDeTexto(const QString& texto, bool* enRango = nullptr);

} // namespace zelbo
