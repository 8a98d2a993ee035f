#pragma once
// Price maintenance without widgets: the item list over the enabled catalogue or over the lines
// of a purchase, one item's prices, the two information panels, and the save of the prices of
// one item or of a selection of items, in one transaction.

#include "catalog/BufferPrecios.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace zelbo::catalogo {

/// One row of the item list: a product, a derived presentation or a service.
struct ItemPrecio {
    int IdProducto = 0;   ///< the service's key for a service
    int IdDerivado = 0;   ///< 0 for a product or a service
    QString Codigo, CodBar, Producto;
    int Estado = 1;
    double UBase = 1;
    Dinero Costo;
    Dinero CostoAnterior; ///< purchase mode: the cost stored before the purchase
    int IdFamilia = 0, IdMarca = 0;
    QString Descripcion, Valor1;
    int IdTipo = 1;       ///< as stored in the item's own table: 1, 3, 4 products, 2 services

    bool esServicio() const { return IdTipo == 2; }
    bool esDerivado() const { return !esServicio() && IdDerivado != 0; }
    bool mismo(const ItemPrecio& o) const { return IdProducto == o.IdProducto && IdDerivado == o.IdDerivado && IdTipo == o.IdTipo; }
};

/// One line of a purchase as the purchase screens hand it in.
struct LineaCompra {
    int IdProducto = 0;
    int IdDerivado = 0;
    Dinero Costo;         ///< the line's unit cost
};

/// Every enabled product, presentation with prices and service, by name.
std::vector<ItemPrecio> LeerItemsMenu();
/// The query behind LeerItemsMenu, one portable UNION.
QString ConsultaItemsMenu();
/// One row per item of the lines, in line order; the first line of an item gives its cost.
/// A line whose item is not found is skipped.
std::vector<ItemPrecio> LeerItemsCompra(const std::vector<LineaCompra>& lineas);

/// Fills the buffer with the item's stored prices, worked out against the buffer's cost.
void CargarPreciosItem(BufferPrecios& buffer, const ItemPrecio& item);

/// Whether the user may see and write costs here: role 1 alone.
bool PrivilegioCostos(int idUsuario);

/// One row of a panel, its cells by column.
using FilaPanel = QVariantList;
/// The five newest purchase lines of the item (ties by line key); empty for a service.
/// Columns: IdProducto, IdDerivado, Fecha, Proveedor, Documento, NDoc, Cantidad, Costo, TC, Costo $
/// (the two costs as text with two decimals).
std::vector<FilaPanel> UltimasCompras(const ItemPrecio& item, bool unidades);
/// The item's stock per warehouse and sales floor, in its own units; empty for a service.
/// Columns: PVenta, Existencia, Fraccion.
std::vector<FilaPanel> ExistenciasItem(const ItemPrecio& item, bool unidades);

/// What one save writes.
struct GuardadoPrecios {
    bool privilegio = false;              ///< costs and catalogue rows are written
    std::optional<ItemPrecio> actual;     ///< the current item, its fields as edited
    std::vector<ItemPrecio> seleccion;    ///< the selected items in selection order
    std::function<void(int)> progreso;    ///< percentage after each item of a multi-item save
};

/// Writes the current item's catalogue row (with the privilege), then for each selected item
/// its cost (several items, with the privilege) and the buffer's prices: by key for one item,
/// by price name for several, removing the item's rows the buffer no longer holds; new price
/// names; one log row. All in one transaction; on failure nothing is written and the buffer is
/// as it was. Afterwards the buffer holds the keys of the last item written.
void GuardarPrecios(BufferPrecios& buffer, const GuardadoPrecios& g);

} // namespace zelbo::catalogo
