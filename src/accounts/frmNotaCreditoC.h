#pragma once
// "Notas de Crédito" of clients: creates, edits, deletes and prints a client credit note, an
// amount the business owes a client. In background use (`SegundoPlano`) another screen has the
// user confirm the client and number of the note its own posting will store: accepting only
// checks and hides the form; `Guardar` stores the note when the caller's posting needs it.

#include "accounts/PantallaNota.h"
#include "core/Dinero.h"
#include "posting/PosteoNotas.h"
#include "ui/EntradasDialogo.h"

class QTableWidget;

namespace zelbo {

class frmNotaCreditoC : public PantallaNota {
    Q_OBJECT
public:
    explicit frmNotaCreditoC(QWidget* parent = nullptr);

    int llnIdNotaCredito = 0; ///< -1 after a cancelled list
    Dinero cySaldoAFavor;     ///< 0 = no limit on the amount
    QString lstDetalle;       ///< "quantity~description~amount;" per row

    void Inicio() override;
    /// Stores the note as the form holds it (a new one, or the loaded one changed), joining the
    /// caller's transaction when one is open; writes the '27' row only while `llnIdMov` is 0.
    /// Shows nothing; throws zelbo::ErrorBaseDatos.
    void Guardar();
    /// The note the form holds, as the posting stores it.
    notas::NotaCredito Nota() const;
    bool ValidarNota();
    void CargarNota();
    /// Refills `mshDescripcion` from `lstDetalle`.
    void LlenarDetalle();
    void btnAceptar_Click() override;
    void btnEliminar_Click() override;

    QTableWidget* mshDescripcion;

protected:
    bool Enter(QObject* campo) override;

private:
    void txtNum_Enter();
    void txtCliente_Enter();
};

/// The client credit-note chooser of ElegirNotaCredito (kind 2): a fresh form in background use
/// shows the caller's amount, reason and detail fixed; the user chooses the client and number,
/// the checks run and the form fills `nota`. It writes nothing.
bool ElegirNotaCreditoCliente(int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& nota);

} // namespace zelbo
