#pragma once
// The digital clock: weekday, date, year, time and seconds, always on top.

#include <QDateTime>
#include <QWidget>

class QLabel;
class QTimer;

namespace zelbo {

class frmReloj : public QWidget {
    Q_OBJECT
public:
    explicit frmReloj(QWidget* parent = nullptr);

    /// Every label from the given moment (each activation).
    void Refrescar(const QDateTime& ahora);
    /// The time labels only (each tick).
    void Tic(const QDateTime& ahora);

    QLabel* lblDia;
    QLabel* lblMesDia;
    QLabel* lblAnio;
    QLabel* lblHora;
    QLabel* lblSegundos;
    QTimer* tmrHora;

protected:
    void changeEvent(QEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
};

/// Spanish weekday and month names, as the clock shows them.
QString NombreDia(int diaSemana);
QString NombreMes(int mes);

} // namespace zelbo
