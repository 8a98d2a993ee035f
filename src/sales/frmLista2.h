#pragma once
// Collection split: the components of a collection, each with a quantity to spread a total
// over; accepted only when the quantities add up to the total imposed.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo {

class frmLista2 : public QDialog {
    Q_OBJECT
public:
    /// Reads the components of `llnId`; `linCant` -1 imposes no total.
    frmLista2(int llnId, qint16 linCant, QWidget* parent = nullptr);

    int llnId = 0;
    qint16 linCant = -1;
    bool Cancelo = false;

    /// Sum of the quantities, shown in `txtTotal`.
    int SumarCantidades();
    /// True when the quantities add up to the total imposed; otherwise the message.
    bool ValidarCantidades();
    void btnAceptar_Click();

    QLabel* lblInfo;
    QTableView* dgrColeccion;
    QStandardItemModel* rsColeccion; ///< columns IdProducto, IdDerivado, Cant., Producto
    QLineEdit* txtTotal;
    QPushButton* btnAceptar;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace zelbo
