#pragma once
// A small four-function calculator kept beside any screen; its result goes to the clipboard
// when it closes.

#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;

namespace zelbo {

class frmCalculadora : public QWidget {
    Q_OBJECT
public:
    explicit frmCalculadora(QWidget* parent = nullptr);

    /// One key of the calculator as typed: a digit, ".", an operator ("*+,-/="), "%", "±",
    /// "AC" (clear entry) or "C" (clear all).
    void Tecla(const QString& tecla);
    void Digito(int d);
    void PuntoDecimal();
    void Operador(QChar o);
    void Porcentaje();
    void Signo();
    void BorrarEntrada();
    void BorrarTodo();

    QString Pantalla() const;
    double PrimerOperando() const { return op1_; }
    QString OperadorPendiente() const { return operador_; }
    bool EnError() const { return error_; }

    QLabel* Readout;
    QLabel* lblOperador;
    std::array<QPushButton*, 10> cmdNumero{};
    std::array<QPushButton*, 5> cmdOperador{};
    QPushButton* cmdDecimal;
    QPushButton* cmdSigno;
    QPushButton* cmdPorcentaje;
    QPushButton* cmdCancelar;
    QPushButton* cmdAC;
    QWidget* shpFondo;
    QPushButton* btnExit;
    QPushButton* btnMin;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    double valorPantalla() const;
    void fijarPantalla(const QString& t);
    void alIgual();

    double op1_ = 0;
    double op2_ = 0;
    double valorOperador_ = 0;
    bool decimal_ = false;
    int operandos_ = 0;
    QString ultima_ = QStringLiteral("NONE");
    QString operador_ = QStringLiteral(" ");
    bool error_ = false;
};

} // namespace zelbo
