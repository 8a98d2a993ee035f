#pragma once
// "Cajas": the cash registers, and this workstation's register, sale document and devices.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelbo {

class frmCajas : public QDialog {
    Q_OBJECT
public:
    explicit frmCajas(QWidget* parent = nullptr);

    void LimpiarCaja();
    /// Enter in the name: looks the register up, or offers to create it.
    void Buscar();
    void btnAceptar_Click();
    void btnEliminar_Click();
    void MenuAcciones();

    QLineEdit* txtCaja;
    QComboBox* dcbPVenta;
    QCheckBox* chkFacturas;
    QGroupBox* fmeFacturas;
    QComboBox* dcbResolucion;
    QCheckBox* chkPrinter;
    QRadioButton* optIOpos;
    QRadioButton* optIGen;
    QCheckBox* chkCashDrawer;
    QRadioButton* optGOpos;
    QRadioButton* optGGen;
    QPushButton* btnEliminar;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cargarPuntosVenta();
    void cambio();
    void dispositivos(QCheckBox* caja, QRadioButton* opos, QRadioButton* gen);

    int idCaja_ = 0;
    int resolucionActual_ = 0;
    bool cambiado_ = false, nueva_ = false, cargada_ = false;
};

} // namespace zelbo
