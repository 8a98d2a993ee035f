#pragma once
// Credit term: the due date of an amount left on credit, from a standard term or a count of
// days, weeks, fortnights, months or years. In sale mode it holds the client's credit days.

#include <QDate>
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zelbo {

/// `termino` 30, 60 or 90 adds calendar months; 0 adds `cantidad` of the unit of index `unidad`
/// (0 days, 1 weeks, 2 fortnights, 3 months, 4 years; -1 none).
QDate CalcularFechaPago(const QDate& fechaVenta, int termino, int cantidad, int unidad);

class frmCredito : public QDialog {
    Q_OBJECT
public:
    explicit frmCredito(QWidget* parent = nullptr);

    bool COMPRA = false;
    QDate FechaVenta;
    int llnIdCliente = 0;
    QDate FechaPago;
    bool Cancelo = false;

    void btnAceptar_Click();
    /// Option 0..3 ("30 días", "60 días", "90 días", "Otro").
    void ElegirOpcion(int indice);

    QLabel* lblDias;
    QRadioButton* optDias[4];
    QLineEdit* txtTiempo;
    QComboBox* cmbTiempos;
    QDateEdit* dtpFecha;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void calcular();
    int opcion_ = -1;
    int diasCredito_ = 1;
    QButtonGroup* grupo_;
};

} // namespace zelbo
