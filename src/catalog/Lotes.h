#pragma once
// The lot editor's data: the lots of a product at a point of sale, the check that the lots add up
// to the product's stock there, and the save that names, dates and locates the lots.

#include <QDate>
#include <QString>
#include <QVector>
#include <utility>

namespace zelbo::lotes {

struct FilaLote {
    int IdLote = 0;
    QString Lote;
    QDate FechaV;
    QString Ubicacion;
    double Existencia = 0;
};

/// Enabled warehouses and sales floors: (IdPVenta, PVenta).
QVector<std::pair<int, QString>> PuntosVenta();

/// The product's stock at the point over every lot, whatever its sign.
double ExistenciaTotal(int idPVenta, int idProducto);
/// Lots with stock, by expiry date; with `todos` also those below zero.
QVector<FilaLote> CargarLotes(int idPVenta, int idProducto, bool todos);

/// Whether the rows add up exactly to the total (quantities to the sixth decimal).
bool ValidarLotes(double total, const QVector<FilaLote>& filas);

/// The refusal of a save whose product's stock changed since the lots were loaded.
inline const QString kExistenciasCambiaron =
    QStringLiteral("Las existencias del producto cambiaron desde que se cargaron.\r\nSe cargan de nuevo; revise los lotes.");

/// Writes every row in one transaction with its log row: a named lot is renamed and dated; the
/// default lot gets a new lot of its own, to which the product's default-lot stock and movement
/// lots at this point move; then each row's stock and location. Rows take their new lot ids.
/// `totalCargado` is the stock the rows were checked against: when the stored total differs
/// inside the transaction, nothing is written and `kExistenciasCambiaron` is thrown.
/// Throws ErrorBaseDatos (nothing is kept).
void GuardarLotes(int idPVenta, int idProducto, const QString& producto, double totalCargado, QVector<FilaLote>& filas);

} // namespace zelbo::lotes
