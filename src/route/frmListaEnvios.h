#pragma once
// "Envios": chooses one of the incoming shipments still pending, for purchase entry to load.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace zelbo::ruta {

class frmListaEnvios : public QDialog {
    Q_OBJECT
public:
    explicit frmListaEnvios(QWidget* padre = nullptr);

    /// True when it was left without a choice.
    bool Cancelo = false;
    /// IdMovPV of the current row, -1 when none.
    int IdMovPVElegido() const;

    QTableWidget* dgrEnvios;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

    void Aceptar();
    void Cancelar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    bool tecla(QKeyEvent* e);
};

/// Registers the chooser for purchase entry's "Envío".
void RegistrarListaEnvios();

} // namespace zelbo::ruta
