#pragma once
// What the client credit-note and debit-note dialogs share: the title row, the note's fields and
// buttons with their layout tags, the keys (F10, Ctrl+Z, Ctrl+D, Alt+F4, Esc for the action
// menu), background use (`SegundoPlano`: Cancelar and closing set `Cancelo` and hide), the
// change rules of amount, reason and number, and the layout document.

#include "accounts/NotasClientes.h"
#include "core/Conexion.h"
#include "posting/PosteoNotas.h"
#include "ui/MarcoDocumento.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

namespace compras {
class DocumentoPlantilla;
}

class PantallaNota : public QDialog {
    Q_OBJECT
public:
    ~PantallaNota() override;

    bool lblSave = false;
    bool lblNuevo = false;
    bool lblEditar = false;
    int llnIdCliente = 0;
    bool SegundoPlano = false;
    bool Cancelo = false;
    int llnIdMov = 0;

    /// Resets the form for a new note, proposing the next number.
    virtual void Inicio() = 0;
    virtual void btnAceptar_Click() = 0;
    virtual void btnEliminar_Click() = 0;
    /// Background use: `Cancelo` and hide; else a new note.
    void btnCancelar_Click();
    /// Background use: `Cancelo` and hide; else the form closes.
    void btnExt_Click();
    void btnPrint_Click();
    /// "Aceptar", "Cancelar", ("Eliminar" while it may be used), "Salir".
    void MenuAcciones();

    QLineEdit* txtNum;
    QLineEdit* txtCliente;
    QLineEdit* txtNit;
    QDateEdit* dtpFecha;
    QLineEdit* txtMonto;
    QLineEdit* txtLiquidado;
    QLineEdit* txtRazon;
    QCheckBox* chkQuib;
    QLabel* lblManuales;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnEliminar;
    QPushButton* btnExt;
    QPushButton* btnPrint;

protected:
    /// `nombre` is the object name, `titulo` the caption and title.
    PantallaNota(const QString& nombre, const QString& titulo, QWidget* parent);
    /// Once the screen has laid out its controls in `cuerpo`: the key map sees every control's
    /// keys first, the print settings are read under the caption (with `copias`, "Copias" and
    /// "Orientacion" too), and the form is reset.
    void Terminar(bool copias);

    /// What both resets do: the number proposed from `tabla`, fields emptied and open again,
    /// the flags and the client cleared, `llnIdMov` kept only in background use, the buttons,
    /// today's date.
    void IniciarNota(const QString& tabla);
    /// The client of a stored note into `llnIdCliente`, `txtCliente` and `txtNit`.
    void PonerCliente(const QVariant& idCliente);
    /// Runs a note's checks on the form's fields (cleaned in place); a failure is shown and its
    /// control takes the focus.
    bool Validar(notas::DatosNota d, notas::FallaNota (*reglas)(notas::DatosNota&));
    /// The refusal or error of a save, shown once its transaction has rolled back.
    static void MostrarError(const ErrorBaseDatos& e);
    /// The note whose number `txtNum` holds: the first row of `sql` (the number bound first,
    /// then `valores`), else the one chosen in search list `lista`; 0 none, -1 list cancelled
    /// (the typed number comes back).
    int BuscarNota(const QString& sql, const QVariantList& valores, quint8 lista);
    /// Asks whether to delete the note shown ("¿Desea eliminar la nota de " + `clase`), runs
    /// `eliminar` (a posting) with its number and starts a new note; a refusal or error is shown
    /// under the title `titulo` gives it, before the question when it is known then.
    void EliminarNota(const QString& clase, const std::function<void(const QString& numero)>& eliminar,
                      const std::function<QString(const ErrorBaseDatos&)>& titulo);
    /// After an interactive save: the success message, and a new note.
    void Guardada(const QString& mensaje, const QString& titulo);
    /// Stores credit note `n`: a new one (its key into `idDoc`) or the stored `idDoc` changed,
    /// under a '27' row of its own only while `llnIdMov` is 0. Throws ErrorBaseDatos.
    void GuardarCredito(int& idDoc, const notas::NotaCredito& n);
    /// Aceptar of a credit note: with nothing to save, in background use, asks for `quien`
    /// ("¿Cliente?") or the number, and the focus goes to `campo`; else the checks, then hidden in
    /// background use or saved with `guardar` and announced.
    void AceptarCredito(const QString& quien, QWidget* campo, const std::function<bool()>& validar,
                        const std::function<void()>& guardar);

    /// Enter in the screen's own fields; true when it took the key.
    virtual bool Enter(QObject* campo) = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    QGridLayout* cuerpo;
    QWidget* focoCancelar = nullptr; ///< where a new note begins after Cancelar
    bool lblCargado = false;         ///< a note or a client is taken in: Enter on the number looks up nothing
    MapaTeclas teclas;

private:
    std::unique_ptr<compras::DocumentoPlantilla> documento_;
};

} // namespace zelbo
