#pragma once
// The price grid `dgrPrecios` over a price buffer, and the stock-limit grid `dgrExistencias`
// over a product's limits: the models, the drop-downs of their cells and the shared set-up of
// the grid, for the product and derived-product screens.

#include "catalog/BufferPrecios.h"
#include "catalog/Producto.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>

class QTableView;

namespace zelbo::catalogo {

/// Grid captions by column index.
extern const char* const kColumnasPrecios[14];

class ModeloPrecios : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloPrecios(BufferPrecios& buffer, QObject* padre = nullptr);
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;

    /// The buffer changed outside the grid (filled, row added or removed).
    void recargar();
    /// Columns the screen locks ("Tipo", "Precio", "%" of a combo).
    void bloquear(int columna, bool si);
    bool bloqueada(int columna) const { return bloqueadas_.contains(columna); }
    /// Client types, for the "Tipo Cliente" cell.
    QList<QPair<QString, QVariant>> tiposCliente;
    /// Price names offered; a chosen name brings its stored percentage.
    QStringList nombres;
    /// Reads the client types and the price names afresh.
    void LeerTiposCliente();
    void LeerNombres();
    /// Whether "% Desc/Precio" is offered.
    bool preciosBase = false;
    /// The last column shows the row's presentation ("IdDerivado") instead of the change mark.
    bool columnaDerivado = false;
    /// Options of a cell with a drop-down (empty for a plain cell).
    QList<QPair<QString, QVariant>> opciones(const QModelIndex& i) const;

Q_SIGNALS:
    void cambiado();

private:
    BufferPrecios& b_;
    QSet<int> bloqueadas_;
};

/// A cell editor that offers (text, value) pairs and writes the value.
class DelegadoOpciones : public QStyledItemDelegate {
public:
    using Opciones = std::function<QList<QPair<QString, QVariant>>(const QModelIndex&)>;
    DelegadoOpciones(Opciones opciones, bool editable, QObject* padre);
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    void setEditorData(QWidget* e, const QModelIndex& i) const override;
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override;

private:
    Opciones opciones_;
    bool editable_;
};

/// Adds a price row at the cost and puts the grid on it.
void AgregarFilaPrecio(BufferPrecios& buffer, ModeloPrecios* modelo, QTableView* grid, Dinero costo);
/// Removes the grid's current price row and puts the grid on its neighbour; with one row or
/// none left it shows `mensaje` ("Productos") instead. True when a row went.
bool QuitarFilaPrecio(BufferPrecios& buffer, ModeloPrecios* modelo, QTableView* grid, const QString& mensaje);
/// Asks `pregunta` and, on Sí, deletes; a refusal or a database error is shown under "Aviso".
/// True when the record was deleted.
bool PreguntarYEliminar(const QString& pregunta, const std::function<void()>& eliminar);

/// Puts the columns, drop-downs and hidden columns on a price grid.
void PrepararGridPrecios(QTableView* grid, ModeloPrecios* modelo, bool formaPagoVisible);

/// The stock-limit rows of one product: point of sale, minimum, maximum.
class ModeloLimites : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloLimites(std::vector<LimiteExistencia>& limites, QObject* padre = nullptr);
    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
    void recargar();
    QList<QPair<QString, QVariant>> puntosVenta;

Q_SIGNALS:
    void cambiado();
    /// A minimum above its maximum (1) or a maximum below its minimum (2) was refused.
    void limiteRechazado(int mensaje, int fila);

private:
    std::vector<LimiteExistencia>& l_;
};

} // namespace zelbo::catalogo
