/*
 * Declares a flat table model that owns its copy of the documents and has two modes: typing
 * documents in, or ticking listed ones. The screen sets the mode, the names and the rows, lets the
 * view edit, and reads the result from documentos().
 */
#pragma once
// The document list of the cash movement screen: typed-in documents in entry mode, the
// register's documents with their tick otherwise.

#include "posting/PosteoMovCaja.h"

#include <QAbstractTableModel>
#include <QHash>

namespace zelbo {

class ModeloDocumentosCaja : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columnas stays last because its value is the number of columns.
    enum Columna { Banco, Numero, Fecha, Pago, Rechazado, Monto, Seleccion, IdDocPago, Columnas };

    using QAbstractTableModel::QAbstractTableModel;

    void setDocumentos(const QList<caja::DocumentoMov>& d);
    const QList<caja::DocumentoMov>& documentos() const { return docs_; }
    // Stores the mode without any signal; flags and setData consult it on each call.
    void setCaptura(bool si) { captura_ = si; }
    void setNombres(QHash<int, QString> bancos, QHash<int, QString> pagos);
    void agregar(const caja::DocumentoMov& d);
    void quitar(int fila);

    // Rows have no children, hence 0 under a valid parent.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(docs_.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : Columnas; }
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;

private:
    QList<caja::DocumentoMov> docs_;
    QHash<int, QString> bancos_, pagos_;
    bool captura_ = false;
};

} // namespace zelbo
