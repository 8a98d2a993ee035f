#pragma once
// Deposits ("Ingreso") and withdrawals ("Egreso") on one bank account: the deposit's lines are
// plain amounts, which raise the balance at once, or other banks' documents, which stay in
// clearing until the reconciliation collects them.

#include <QDialog>
#include <QStandardItemModel>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo {

/// The lines being entered: "Documento", "Banco", "Número", "Monto" (keys in Qt::UserRole).
class ModeloLineasBanco : public QStandardItemModel {
    Q_OBJECT
public:
    explicit ModeloLineasBanco(QObject* parent = nullptr);
    bool ingreso = true;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    int idPago(int fila) const;
    int idEmisor(int fila) const;
    void agregarFila(int idPago = 0, int idEmisor = 0);
};

class frmMovCuentas : public QDialog {
    Q_OBJECT
public:
    explicit frmMovCuentas(QWidget* parent = nullptr);

    /// Adds a line, as "Agregar" does.
    void btnAdd_Click();
    /// Saves the movement on the screen (the checks have passed); true once committed.
    bool Guardar();

    QComboBox* cmbTipoM;
    QComboBox* dcbDoc;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QComboBox* dcbCuenta;
    QLineEdit* txtDescripcion;
    QTableView* dgrMovimientos;
    ModeloLineasBanco* rsDetalle;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QLineEdit* txtMonto;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExt;

    void Aceptar();
    void ElegirTipo(const QString& tipo);
    void ElegirCuenta(int idCuenta);
    void EliminarLinea();
    void LimpiarMovimiento();
    bool ValidarMovimiento();
    void CalcularTotal();
    void EditarCelda(int columna, int fila);
    void MenuAcciones();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CargarListas();
    void formatoCuenta();
    QString formato_;
};

} // namespace zelbo
