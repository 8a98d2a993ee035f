#pragma once
// Seller code: identifies who is responsible for an operation by a code typed out of sight, and
// optionally attaches a sale note chosen from, or added to, the shared list of notes.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {

class frmCodigoV : public QDialog {
    Q_OBJECT
public:
    explicit frmCodigoV(QWidget* parent = nullptr);

    /// Both keep their values between uses of the dialog, as its callers expect.
    static inline qint16 IDVENDEDOR = 0;
    static inline bool Cancelo = true;

    /// Enter in the code field: looks the seller up.
    void BuscarCodigo();
    /// Enter in the seller field: accepts, or first offers a note.
    void AceptarVendedor();
    /// Enter in the note list: stores a new note and accepts.
    void AceptarNota();
    /// Shift+Delete in the note list: deletes the listed note after asking.
    void EliminarNota();
    /// F7: notes on or off for this workstation.
    void CambiarNotas();

    QLineEdit* txtCodigo;
    QLabel* lblVendedor;
    QLineEdit* txtVendedor;
    QLabel* lblNotas;
    QComboBox* dcbNotas;
    QPushButton* btnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cargarNotas();
    void cancelar();
};

} // namespace zelbo
