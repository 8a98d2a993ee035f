#pragma once
// The progress window of long operations: a message line with a percentage bar or a looping
// animation. Shown without waiting; the caller reports progress and closes it.

#include <QWidget>

class QLabel;
class QMovie;
class QProgressBar;

namespace zelbo {

/// The bar: the percentage written in its middle, the part under the fill drawn inverted.
class BarraProgreso : public QWidget {
    Q_OBJECT
public:
    explicit BarraProgreso(QWidget* parent = nullptr);
    int valor() const { return valor_; }
    void fijarValor(int valor);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int valor_ = 0;
};

class frmProceso : public QWidget {
    Q_OBJECT
public:
    explicit frmProceso(QWidget* parent = nullptr);
    ~frmProceso() override;

    QLabel* lblMensaje() const { return lblMensaje_; }
    BarraProgreso* picBarraE() const { return picBarraE_; }

    /// 1 shows the bar; any other value hides it (message and animation only).
    void TipoProceso(int byTipo);
    /// Fills the bar to the percentage (above 100 counts as 100) and repaints it at once.
    void ShowProgress(int pi_NewPercentDone);
    /// Replaces any earlier animation with the clip at stAvi; a clip that cannot be played
    /// is shown as a running busy bar.
    void Abrir(const QString& stAvi);
    void Animar();
    void Detener();
    /// True while an animation is loaded (one at most).
    bool tieneAnimacion() const { return animacion_ != nullptr; }

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QLabel* lblMensaje_;
    BarraProgreso* picBarraE_;
    QWidget* animacion_ = nullptr;
    QMovie* clip_ = nullptr;
};

} // namespace zelbo
