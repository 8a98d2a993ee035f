#pragma once
// The about box: artwork, the business the installation belongs to, scrolling credits.

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace zelbo {

class frmAcerca : public QDialog {
    Q_OBJECT
public:
    explicit frmAcerca(QWidget* parent = nullptr);

    /// One step of the credits' scroll.
    void Tic();
    /// Switches between the two credits texts.
    void CambiarCreditos();
    bool Pausado() const { return pausado_; }

    QLabel* lblName;
    QLabel* lblCompany;
    QWidget* picCreditos;
    QLabel* lblCreditos;
    QTimer* tmrCreditos;
    QPushButton* btnExit;

    static QString TextoCreditos(int n);

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void colocarCreditos();

    bool pausado_ = false;
};

} // namespace zelbo
