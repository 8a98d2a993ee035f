#pragma once
// A product's documents as the documents screen edits them: the stored rows, the rows added and
// renamed, and the keys of the rows deleted, until one batch writes them or a reload drops them.

#include "config/DocumentosProducto.h"

#include <QAbstractTableModel>
#include <functional>

namespace zelbo::config {

class ModeloDocumentos : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna { ColIdProducto, ColIdDoc, ColDocumento, ColArchivo, NumColumnas };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol) override;

    /// Replaces every row, dropping what was not saved.
    void cargar(std::vector<DocumentoProducto> filas);
    /// A new row for the file; its name is typed afterwards. Returns its row.
    int agregar(int idProducto, const QString& archivo);
    void eliminar(int fila);
    const DocumentoProducto& fila(int f) const { return filas_[size_t(f)].datos; }
    std::vector<DocumentoProducto> filas() const;
    /// What a save must write.
    CambiosDocumentos cambios() const;

    /// Runs when the user changes a cell.
    std::function<void()> alCambiar;

private:
    struct Fila {
        DocumentoProducto datos;
        bool nueva = false;
        bool cambiada = false;
    };
    std::vector<Fila> filas_;
    std::vector<int> eliminados_;
};

} // namespace zelbo::config
