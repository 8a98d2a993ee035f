#pragma once
// The payment dialog's two tables: payment documents and bank deposits, each a list of plain
// lines behind a grid, with the names of kinds, banks and accounts for display.

#include "core/Dinero.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QDate>
#include <QHash>
#include <QVector>
#include <optional>

namespace zelbo {

struct FilaPago {
    int id = 0;       ///< documents: payment kind (IdPago); deposits: account (IdCuenta)
    int idEmisor = 0; ///< documents: bank
    qint64 nDoc = 0;
    QDate fechaV;
    std::optional<Dinero> monto;
    int idDocPago = 0;
};

class ModeloPago : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Tipo { Documentos, Depositos };
    explicit ModeloPago(Tipo tipo, QObject* parent = nullptr);

    /// Names shown for the keys of column 0 and, for documents, column 1 (deposits show the
    /// account's bank, from `bancoDeCuenta`).
    QHash<int, QString> nombres0;
    QHash<int, QString> nombres1;
    QHash<int, QString> bancoDeCuenta;

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    /// EditRole: column 0 and 1 take keys, 2 a number, 3 a date, 4 an amount (empty clears it).
    bool setData(const QModelIndex& i, const QVariant& v, int rol = Qt::EditRole) override;

    void Agregar(const QDate& hoy);
    void Quitar(int fila);
    void Vaciar();
    const QVector<FilaPago>& filas() const { return filas_; }
    QVector<FilaPago>& filas() { return filas_; }
    /// Sum of the amounts; `soloId` limits it to lines of that key (0 = all).
    Dinero Suma(int soloId = 0) const;

private:
    Tipo tipo_;
    QVector<FilaPago> filas_;
};

/// Editors of the payment grids: the kind, bank and account are chosen by name from a list
/// (`dcbTipoP`, `dcbEmisor`, `dcbCuenta`); the other cells take the usual editors.
class DelegadoPago : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    void setEditorData(QWidget* editor, const QModelIndex& i) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override;
};

} // namespace zelbo
