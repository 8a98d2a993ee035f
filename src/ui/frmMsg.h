#pragma once
// The one message box: text beside an icon, one to three buttons on a borderless window that
// sizes itself to the text, within the screen: a text wider wraps at its words, and one taller
// scrolls. Answers 1 accept, 2 cancel, 6 yes, 7 no.

#include "ui/EstiloDialogos.h"

#include <QVariant>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;

namespace zelbo {

class frmMsg : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmMsg(QWidget* parent = nullptr);
    ~frmMsg() override;

    /// The answer; 6 until a button is pressed.
    int Resp = 6;

    /// Prepares the dialog for the style number (buttons + icon + default button).
    void tipo(const QVariant& Mensaje, int Botones, const QString& Titulo);

    /// 1..4: which button takes the focus when the dialog comes to the front.
    int botonPredeterminado() const { return predeterminado_; }
    /// Moves the focus as the default-button number asks (done on every activation).
    void enfocarPredeterminado();

    /// True while any message box is on screen (screens avoid stacking a second one).
    static bool hayVisible();

    /// From now on every box knows the key that opened it: the keys typed with it (a second
    /// Enter, a scanner's line end) were typed before the box could be read and do not answer it.
    static void seguirTeclas();

protected:
    bool atenderTecla(QKeyEvent* evento) override;
    bool event(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void responder(int respuesta);
    bool tecladaAntes(const QKeyEvent* evento) const;

    QScrollArea* scrMensaje_;
    QLabel* lblMensaje_;
    QLabel* lblTitulo_;
    QLabel* imgCritico_;
    QLabel* imgPregunta_;
    QLabel* imgExcla_;
    QLabel* imgInfo_;
    QPushButton* btnAceptar_;
    QPushButton* btnCancelar_;
    QPushButton* btnSi_;
    QPushButton* btnNo_;
    QPushButton* btnNext_;
    int predeterminado_ = 1;
    std::optional<quint64> tecla_; ///< time of the last key typed before the box opened
};

} // namespace zelbo
