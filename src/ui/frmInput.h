#pragma once
// The input box: a prompt above a text box or a number box; Enter accepts, Esc cancels.

#include "ui/EstiloDialogos.h"

#include <QVariant>

class QLabel;
class QLineEdit;
class QDoubleSpinBox;

namespace zelbo {

class frmInput : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmInput(QWidget* parent = nullptr);

    QVariant Resp = QString(); ///< the value typed (text for kind 1, number for kind 2)
    bool Cancelo = true;       ///< true until the user accepts

    /// byTipo 1: text box starting with stTexto; 2: number box starting at 0, with the entry
    /// and display formats when given ("######0.00").
    void tipo(const QVariant& Mensaje, int byTipo, const QString& stFormato = QString(),
              const QString& stDFormato = QString(), const QString& stTexto = QString());

protected:
    bool atenderTecla(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void aceptar();
    void cancelar();

    QLabel* lblMensaje_;
    QLineEdit* txtTexto_;
    QDoubleSpinBox* txtNumero_;
};

/// Asks for one value. Returns it, or the text "CANCELO" when the user cancelled.
QVariant PedirDato(const QVariant& Mensaje, int byTipo, const QString& stFormato = QString(),
                   const QString& stDFormato = QString(), const QString& stTexto = QString());

} // namespace zelbo
