#pragma once
// Discount or direct price: one amount, as money or a percentage, optionally behind a
// supervisor's authorisation. Writes nothing; the caller reads the amount and its kind.

#include "core/Dinero.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zelbo {

class frmDesc : public QDialog {
    Q_OBJECT
public:
    explicit frmDesc(QWidget* parent = nullptr);

    bool Cancelo = false;

    /// Edit formats that carry the amount's kind.
    static inline const QString kFormatoMoneda = QStringLiteral("Q ###,##0.00");
    static inline const QString kFormatoPorcentaje = QStringLiteral("##0.00%");

    /// The edit format of `txtDesc` ("##0.00%" = a percentage, anything else money).
    QString formato() const { return formato_; }
    void setFormato(const QString& edicion);
    Dinero valor() const;
    void setValor(Dinero v);
    /// Enter while the amount panel is hidden: checks the supervisor.
    void Autorizar();
    /// F2 and `btnTipoDes`: money ↔ percentage, value back to 0.
    void CambiarTipo();

    QLabel* lblTitulo;
    QLabel* lblDescuento;
    QLineEdit* txtUsuario;
    QLineEdit* txtClave;
    QWidget* picDesc;
    QLineEdit* txtDesc;
    QPushButton* btnTipoDes;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QString formato_ = kFormatoMoneda;
};

} // namespace zelbo
