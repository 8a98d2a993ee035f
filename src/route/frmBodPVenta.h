#pragma once
// "Bodega / Sala de Venta": the warehouses, sales rooms and workshops, looked up by name within
// a kind, created, renamed, re-typed, enabled and deleted.

#include "ui/MarcoDocumento.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo::ruta {

class frmBodPVenta : public QDialog {
    Q_OBJECT
public:
    explicit frmBodPVenta(QWidget* parent = nullptr);

    void LimpiarPVenta();
    /// Enter in the name: looks the point of sale up within the kind, or offers to create it.
    void Buscar();
    void btnAceptar_Click();
    void btnEliminar_Click();
    void MenuAcciones();

    QComboBox* cmbBodegas;
    QLineEdit* txtNombre;
    QCheckBox* chkHabil;
    QPushButton* btnAceptar;
    QPushButton* btnEliminar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;
    QLabel* lblTitulo[2];

    int llnIdPVenta = 0;
    bool lblCargada = false;
    bool lblNueva = false;
    bool lblModificado = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString tipoTexto() const;

    MapaTeclas teclas_;
};

} // namespace zelbo::ruta
