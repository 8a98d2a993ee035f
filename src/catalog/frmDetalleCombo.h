#pragma once
// The composition of a combo or collection, edited in memory: items entered by code or found in
// the product and service lists, their quantity and chosen price, the total and the cost handed
// back to the product screen, which stores the lines with the product.

#include "catalog/Composicion.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo::catalogo {

class ModeloDetalle : public QAbstractTableModel {
public:
    explicit ModeloDetalle(Composicion& c, QObject* padre = nullptr) : QAbstractTableModel(padre), c_(c) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(c_.lineas.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 9; }
    QVariant data(const QModelIndex& i, int rol) const override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
    void recargar() { beginResetModel(); endResetModel(); }
    std::function<void()> alCambiar;

private:
    Composicion& c_;
};

class frmDetalleCombo : public QDialog {
    Q_OBJECT
public:
    explicit frmDetalleCombo(QWidget* padre = nullptr);
    ~frmDetalleCombo() override;

    int llnIdCombo = 0;
    int llnIdPrecio = 0;
    int llnIdTipo = 3;

    /// Loads the stored composition of llnIdCombo (under llnIdPrecio with PrecioComboDetalle).
    void Inicio();
    /// True when the composition has a line; otherwise asks for it.
    bool DValidos();
    /// Writes the lines for llnIdCombo under llnIdPrecio, inside the caller's transaction.
    void Guardar();
    Composicion& composicion() { return composicion_; }
    Dinero costo() const { return costo_; }
    Dinero total() const { return composicion_.total(); }

    QLabel* lblProd;
    QLineEdit* txtProducto;
    QPushButton* btnProd;
    QLineEdit* txtCantidadP;
    QTableView* dgrDetalle;
    QLineEdit* txtTotal;
    QLineEdit* txtCosto;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void cambiarModo(int paso);
    void enterProducto();
    void enterCantidad();
    void agregado(const QString& mensaje, const QString& titulo);
    void actualizarTotal();
    void Aceptar();
    void Cancelar();
    void MenuAcciones();

    Composicion composicion_;
    ModeloDetalle* modelo_;
    int lnIdItem = 0;
    int lnIdDerivadoItem = 0;
    Dinero costo_;
};

} // namespace zelbo::catalogo
