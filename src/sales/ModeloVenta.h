#pragma once
// The sale's lines as the grid `mshVenta` shows them: 32 text columns, numbered as layouts and
// receipts read them; the header row is the view's header.

#include "sales/Venta.h"

#include <QAbstractTableModel>

namespace zelbo::ventas {

class ModeloVenta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloVenta(Venta& venta, QObject* padre = nullptr)
        : QAbstractTableModel(padre), v_(venta), mostradas_(int(venta.lineas.size()))
    {
    }

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

    /// The lines changed: the view reads them again. Call after every change of the lines.
    void refrescar();
    /// Width of a column in twips (1 = hidden), by the preferences.
    static int anchoColumna(int col);

private:
    Venta& v_;
    int mostradas_; ///< the rows the view knows of
};

} // namespace zelbo::ventas
