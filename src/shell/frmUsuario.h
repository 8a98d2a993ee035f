#pragma once
// The logged-in user changes his own log-in name and password.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zelbo {

class frmUsuario : public QDialog {
    Q_OBJECT
public:
    explicit frmUsuario(QWidget* parent = nullptr);
    void Aceptar();
    void MenuAcciones();

    QLineEdit* txtUsuario;
    QLineEdit* txtPsw;
    QLineEdit* txtNewP;
    QLineEdit* txtConfirm;
    QPushButton* btnAceptar;
    QPushButton* btnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString guardada_; ///< the stored hash; never shown
};

} // namespace zelbo
