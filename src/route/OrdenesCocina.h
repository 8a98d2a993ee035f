#pragma once
// The kitchen order board without its screen: the waiting orders laid out over six panels, the
// delivery of one and the waiting time each panel counts.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>
#include <vector>

namespace zelbo::ruta {

inline constexpr int kPanelesOrden = 6;

struct RenglonOrden {
    QString cantidad;
    QString texto;
    QString descripcion;
};

struct PanelOrden {
    int idOrdenCocina = 0;
    int estado = 0;
    int panelInicio = 0; ///< the panel where the order begins: a continuation takes its colour
    QString titulo;
    QDate fecha;        ///< of the request
    QString horaPedido; ///< as stored, "HH:mm:ss"
    QVector<RenglonOrden> renglones;
};

struct TableroOrdenes {
    int total = 0; ///< every undelivered order with a kitchen line, shown or not
    QVector<PanelOrden> paneles;
};

/// Cuts a text into the pieces one row of a panel holds.
using PartirRenglon = std::function<std::vector<QString>(const QString&)>;

/// The oldest orders over the six panels, `filas` rows each; an order longer than a panel goes
/// on in the next. Without `detalle` each product shows once with its quantities summed.
TableroOrdenes ArmarTablero(bool detalle, int filas, const PartirRenglon& partir);

/// Marks the order delivered at `hora`; false when it was delivered already (by another board).
bool EntregarOrden(int idOrdenCocina, const QTime& hora);
/// The sale of the order, 0 while it is not saved.
int VentaDeOrden(int idOrdenCocina);

/// "TE: m min. s.s sec." from the order's request (its day and its time "HH:mm:ss") to `ahora`;
/// empty when the time cannot be read.
QString TextoEspera(const QDate& fecha, const QString& horaPedido, const QDateTime& ahora);

} // namespace zelbo::ruta
