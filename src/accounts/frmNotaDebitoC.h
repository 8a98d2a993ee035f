#pragma once
// "Notas de Débito" of clients: a charge to a client outside a sale, stored as the note and a
// receivable under one movement, which the client then pays on the receivables screen. A stored
// note is shown, printed or deleted while nothing is paid on it; it is never changed. In
// background use the receivables screen charges its client: the form saves and hides itself.

#include "accounts/PantallaNota.h"

namespace zelbo {

class frmNotaDebitoC : public PantallaNota {
    Q_OBJECT
public:
    explicit frmNotaDebitoC(QWidget* parent = nullptr);

    void Inicio() override;
    bool ValidarNota();
    /// Stores the new note with its receivable and the '27' row, in one transaction. Throws.
    void GuardarNota();
    void CargarNota();
    void btnAceptar_Click() override;
    void btnEliminar_Click() override;
    /// Switches the look-up between "Nit" and "Código" (F2, the arrows, the button).
    void btnBusquedaC_Click();
    int IdNotaDebito() const { return llnIdNotaDebito; }

    QLabel* lblNit;
    QPushButton* btnBusquedaC;
    QLabel* lblNombres;

protected:
    bool Enter(QObject* campo) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void txtNum_Enter();
    void txtNit_Enter();
    void txtCliente_Enter();
    void clienteTomado(bool porNombre);

    int llnIdNotaDebito = 0;     ///< -1 after a cancelled list
    bool moverConEnter_ = false; ///< a client is taken in: Enter in the look-up fields moves on
};

/// The receivables screen's charge: a fresh form in background use for client `idCliente`
/// (shown as `nombre`, locked), with `razon` preset; the user enters number, date, amount and
/// reason and accepts, and the form stores the note with its receivable. True when stored.
bool CargarNotaDebitoCliente(int idCliente, const QString& nombre, const QString& razon);

} // namespace zelbo
