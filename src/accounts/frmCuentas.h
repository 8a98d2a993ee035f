#pragma once
// The catalogue of the business's bank accounts: find an account by name or create it, edit its
// bank, number, name, description and currency, delete it while nothing refers to it.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmCuentas : public QDialog {
    Q_OBJECT
public:
    explicit frmCuentas(QWidget* parent = nullptr);

    QLineEdit* txtCuenta;
    QComboBox* dcbEmisor;
    QLineEdit* txtNum;
    QComboBox* cmbMoneda;
    QLabel* lblMoneda;
    QLineEdit* txtDescripcion;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnEliminar;
    QPushButton* btnExit;

    void Buscar();
    void Aceptar();
    void Eliminar();
    void Limpiar();
    void MenuAcciones();

    int IdCuenta() const { return idCuenta_; }
    bool Cambiado() const { return cambiado_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool ValidarCuenta();
    bool GuardarCuenta();
    void Cargar(int id);
    void marcarCambio();

    int idCuenta_ = 0;
    bool nuevo_ = false;
    bool cargado_ = false;
    bool cambiado_ = false;
    bool llenando_ = false;
};

} // namespace zelbo
