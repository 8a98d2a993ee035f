#pragma once
// "Notas de Débito" of suppliers: a debit note and the payable it opens, created together and
// deleted together while nothing is paid on the payable; a stored note is only shown.

#include "accounts/frmNotaCredito.h"

namespace zelbo {

class frmNotaDebito : public PantallaNotaProveedor {
    Q_OBJECT
public:
    explicit frmNotaDebito(QWidget* parent = nullptr);

    void Inicio() override;
    void CargarNota() override;
    /// Stores the new note with its payable under a '27' row of its own; throws ErrorBaseDatos.
    void Guardar();
    void btnAceptar_Click() override;
    void btnEliminar_Click() override;
};

} // namespace zelbo
