#pragma once
// The serial-number capture dialog: one row per unit of every serial-tracked line of the
// caller's grid, typed serials and ranges, the checks on accept, and the storage inside the
// caller's posting. The decisions live in catalog/Series.h.

#include "catalog/Series.h"
#include "posting/CapturaSeries.h"
#include "ui/EstiloDialogos.h"

#include <QAbstractTableModel>

class QLabel;
class QPushButton;
class QTableView;

namespace zelbo {

/// The buffer behind dgrNSerie: columns IdProducto, IdDerivado, Producto, No. Serie,
/// No. Serie Fin, Eliminado, Código.
class ModeloSeries : public QAbstractTableModel {
public:
    enum Columna { ColIdProducto, ColIdDerivado, ColProducto, ColNSerie, ColNSerieFin, ColEliminado, ColCodigo, NumColumnas };

    explicit ModeloSeries(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(filas_.size()); }
    int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : NumColumnas; }
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;

    const QVector<series::FilaSerie>& filas() const { return filas_; }
    /// Replaces the rows, or changes them in place through `cambio` (the view is reset).
    void poner(QVector<series::FilaSerie> filas);
    template <class F> void cambiar(F cambio)
    {
        beginResetModel();
        struct Fin {
            ModeloSeries* m;
            ~Fin() { m->endResetModel(); }
        } fin{this};
        cambio(filas_);
    }
    /// Called after a serial cell took a new value: the range rule, GuardarDatos.
    std::function<void(int fila, int columna, const QString& viejoInicio, const QString& viejoFin)> alCambiar;
    /// The range rule on the rows, with the view told of every row that goes or comes.
    bool aplicarRango(int& fila, int columna, const QString& viejoInicio, const QString& viejoFin);
    void ponerFin(int fila, const QString& fin);

private:
    QVector<series::FilaSerie> filas_;
};

class frmNSerie : public estilo::DialogoTeclas, public existencias::CapturaSeries {
    Q_OBJECT
public:
    explicit frmNSerie(QWidget* parent = nullptr);

    void CargarProductos() override;
    void Inicio();
    void SeleccionarCelda(int columna, int fila);
    void GuardarCambios() override;
    using CapturaSeries::GuardarCambios;
    std::function<void()> Recordar() override;
    void Mostrar() override;
    QVector<existencias::SerieCapturada> Series() const override;
    void Descargar() override;

    void Aceptar();
    void Cancelar();
    void MenuAcciones();

    QTableView* dgrNSerie() const { return dgrNSerie_; }
    QPushButton* btnAceptar() const { return btnAceptar_; }
    QPushButton* btnCancelar() const { return btnCancelar_; }
    ModeloSeries* modelo() const { return modelo_; }
    /// The dialog's keys (F10, Alt+F4, Esc) wherever they are typed; true when handled.
    bool teclaDialogo(QKeyEvent* e) { return atenderTecla(e); }

protected:
    bool atenderTecla(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    series::ContextoSeries contexto() const;
    void confirmarEdicion();
    void reposicionar(const QString& serie);

    ModeloSeries* modelo_;
    QTableView* dgrNSerie_;
    QPushButton* btnAceptar_;
    QPushButton* btnCancelar_;
    QLabel* lblTitulo_;
    bool abierto_ = false;      ///< a load built the buffer since the last unload
    QVector<series::FilaSerie> unidades_; ///< units to be given back, for the checks
};

} // namespace zelbo
