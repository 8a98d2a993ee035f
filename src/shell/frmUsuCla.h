#pragma once
// Supervisor authorisation: another user consents to one operation with his log-in name and
// password.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zelbo {

class frmUsuCla : public QDialog {
    Q_OBJECT
public:
    explicit frmUsuCla(QWidget* parent = nullptr);

    /// Role required (0 user, 1 supervisor, 2 limited).
    int tipo = 1;
    /// True when a user of role `tipo`, or "Administrador", gave his valid password.
    bool Acceso = false;

    /// Enter in the password field.
    void Comprobar();

    QLineEdit* txtUser;
    QLineEdit* txtPass;
    QPushButton* btnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

/// Shows the authorisation for a role and returns whether it was given.
bool MostrarAutorizacion(int tipo);

} // namespace zelbo
