#pragma once
// The log-in window: identifies the user, fits the menu to his rights and the preferences,
// records the session start and opens the main window.

#include <QDialog>
#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmInicio : public QWidget {
    Q_OBJECT
public:
    explicit frmInicio(QWidget* parent = nullptr);

    /// Enter: trims both fields and tries to log in.
    void Aceptar();
    /// Esc: ends the program (not in kiosk mode).
    void Salir();
    /// Double click on the logo: the developer log-in listens from now on.
    void ActivarProgramador();

    QLabel* picSkin;
    QLabel* imgZelbo;
    QLineEdit* txtUsuario;
    QLineEdit* txtClave;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void abrirSesion(const struct FilaUsuario& fila);
    bool programador_ = false;
};

/// Asks a new password twice, with the rules of the user screen. Used by the first log-in of
/// the administrator.
class frmClaveNueva : public QDialog {
    Q_OBJECT
public:
    explicit frmClaveNueva(QWidget* parent = nullptr);
    QString Clave() const;
    QLineEdit* txtNewP;
    QLineEdit* txtConfirm;
    QPushButton* btnAceptar;

private:
    void validar();
};

/// Shows the log-in window without waiting (the last step of start-up).
frmInicio* MostrarInicio();

} // namespace zelbo
