/*
 * Declares a flat table model that owns a list of lot rows, and the widget that holds it next to a
 * product list, its filter and the lot grid. The model offers the rows to Qt views, takes cell
 * edits through setData and has the signal editado for telling its owner. The widget keeps working
 * state between calls: an edited flag, a total and a loaded-product number.
 */
#pragma once
// The lot editor: for one point of sale and product, the stock per lot, whose lots the user
// names, dates and locates and over which the product's stock is split.

#include "catalog/Lotes.h"
#include "search/ModeloLista.h"

#include <QAbstractTableModel>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo {

class FiltroGrid;
class FilaFiltro;

/// The lots behind dgrLotes: IdLote, Lote, Fecha V., Ubicación, Existencia.
class ModeloLotes : public QAbstractTableModel {
    Q_OBJECT
public:
    // NumColumnas has to stay last: it is the column count, 5 here, so a new column goes before
    // it.
    enum Columna { ColIdLote, ColLote, ColFechaV, ColUbicacion, ColExistencia, NumColumnas };
    using QAbstractTableModel::QAbstractTableModel;

    // The table is flat: a valid parent is a cell, and cells have no children, so both counts are
    // 0 for it.
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(filas_.size()); }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : NumColumnas; }
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;

    // Gives the rows themselves, not a copy. Writing through it sends no model signal, so attached
    // views are not told.
    QVector<lotes::FilaLote>& filas() { return filas_; }
    void poner(QVector<lotes::FilaLote> filas);

Q_SIGNALS:
    void editado();

private:
    QVector<lotes::FilaLote> filas_;
};

class frmControLotes : public QWidget {
    Q_OBJECT
public:
    explicit frmControLotes(QWidget* parent = nullptr);

    bool CargarProd = false;

    void CargarProductos();
    void CargarPuntosVenta();
    void CargarLotes();
    void LimpiarEdicion();
    bool ValidarLotes();
    void GuardarLotes();

    QComboBox* dcbOrigen() const { return dcbOrigen_; }
    QTableView* dgrProductos() const { return dgrProductos_; }
    QTableView* dgrLotes() const { return dgrLotes_; }
    QLineEdit* txtExistenciaT() const { return txtExistenciaT_; }
    QPushButton* btnAceptar() const { return btnAceptar_; }

private:
    void aceptar();
    void productoActual();
    int idPVenta() const;
    int idProducto() const;
    QString producto() const;

    QComboBox* dcbOrigen_;
    lista::ModeloLista* productos_;
    FiltroGrid* filtro_;
    QTableView* dgrProductos_;
    FilaFiltro* filaFiltro_;
    ModeloLotes* lotes_;
    QTableView* dgrLotes_;
    QLineEdit* txtExistenciaT_;
    QCheckBox* chkTodos_;
    QPushButton* btnAceptar_;
    QPushButton* btnCancelar_;
    QPushButton* btnMin_;
    QPushButton* btnExt_;
    bool editado_ = false;
    double total_ = 0;
    int productoCargado_ = -1;
};

} // namespace zelbo
