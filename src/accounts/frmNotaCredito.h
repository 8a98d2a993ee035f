#pragma once
// "Notas de Crédito" of suppliers: creates, changes and deletes a supplier credit note, an amount
// the supplier owes back and the payables screen later applies. In background use
// (`SegundoPlano`) the supplier return has the user choose the supplier and number of the note
// its own posting will store: accepting only checks and hides the form.

#include "accounts/PantallaNota.h"
#include "posting/PosteoNotas.h"
#include "ui/EntradasDialogo.h"

namespace zelbo {

/// What the two supplier note screens share: the supplier in place of the client, the
/// supplier look-up with Enter, a note found by its number (or chosen from the supplier's open
/// ones with number 0) and the checks.
class PantallaNotaProveedor : public PantallaNota {
    Q_OBJECT
public:
    QLineEdit* const& txtProveedor = txtCliente;
    int& llnIdProveedor = llnIdCliente;
    int lnIdDoc = 0; ///< the note shown or just saved; -1 after a cancelled list

    void Inicio() override;
    virtual void CargarNota() = 0;
    bool ValidarNota();

protected:
    /// `tabla` holds the notes, `lista` is the search list of the supplier's open ones.
    PantallaNotaProveedor(const QString& nombre, const QString& titulo, const QString& tabla, quint8 lista,
                          notas::FallaNota (*reglas)(notas::DatosNota&), QWidget* parent);
    bool Enter(QObject* campo) override;

private:
    void txtNum_Enter();
    void txtProveedor_Enter();
    QString tabla_;
    quint8 lista_;
    notas::FallaNota (*reglas_)(notas::DatosNota&);
};

class frmNotaCredito : public PantallaNotaProveedor {
    Q_OBJECT
public:
    explicit frmNotaCredito(QWidget* parent = nullptr);

    void CargarNota() override;
    /// Stores the note as the form holds it (new, or the one shown changed); writes the '27' row
    /// only while `llnIdMov` is 0. Shows nothing; throws zelbo::ErrorBaseDatos.
    void Guardar();
    notas::NotaCredito Nota() const;
    void btnAceptar_Click() override;
    void btnEliminar_Click() override;
};

/// The supplier credit-note chooser of ElegirNotaCredito (kind 1): a fresh form in background use
/// shows the caller's amount and reason fixed; the user chooses the supplier and number, the
/// checks run and `nota` is filled. It writes nothing.
bool ElegirNotaCreditoProveedor(int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& nota);

} // namespace zelbo
