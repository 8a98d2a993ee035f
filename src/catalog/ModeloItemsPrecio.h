#pragma once
// The item grid `dgrProductos` of the price screen over the item list: eleven columns, the
// family and brand shown by name, the selected items marked.

#include "catalog/MantenimientoPrecios.h"

#include <QAbstractTableModel>
#include <QSet>

namespace zelbo::catalogo {

namespace ColItem {
inline constexpr int IdProducto = 0, IdDerivado = 1, CodBar = 2, Codigo = 3, Producto = 4, CostoAnterior = 5, Costo = 6,
                     Familia = 7, Marca = 8, Descripcion = 9, IdTipo = 10;
}

class ModeloItemsPrecio : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloItemsPrecio(std::vector<ItemPrecio>& items, QObject* padre = nullptr);
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;

    void recargar();
    /// Marks or unmarks a row as selected (drawn highlighted).
    void marcar(int fila, bool si);
    void desmarcarTodo();
    /// Tells the view that a row's cells changed outside the grid.
    void filaCambiada(int fila);

    QList<QPair<QString, QVariant>> familias, marcas;
    QString tituloFamilia = QStringLiteral("Familia"), tituloMarca = QStringLiteral("Marca");

Q_SIGNALS:
    /// A cell was edited by the user.
    void editado(int fila, int columna);

private:
    std::vector<ItemPrecio>& items_;
    QSet<int> marcadas_;
};

} // namespace zelbo::catalogo
