#pragma once
// The two dialogs of the layout designer: the page (frmDForm1) and the element (frmDForm2).

#include "ui/EstiloDialogos.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo::config {

class Quib;

/// A number field's key rule: "0", the current text and the typed character read as a number.
bool TeclaNumerica(const QString& actual, const QString& tecleado);

/// "Configuración de documento": page height and width in centimetres and several sheets.
class frmDForm1 : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmDForm1(Quib* quib, QWidget* parent = nullptr);
    void btnAceptar_Click();

    QLineEdit *txtAlto, *txtAncho;
    QCheckBox* chkMHojas;
    QPushButton *btnAceptar, *btnCancelar;

protected:
    bool atenderTecla(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Quib* quib_;
};

/// "Datos enlazados": the related screen, a text, a date format, a field or a list column.
class frmDForm2 : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    /// `lsgIdForm` and `pstTexto` are the designer's, read and written back.
    frmDForm2(Quib* quib, double& lsgIdForm, QString& pstTexto, QWidget* parent = nullptr);
    /// Prepares the dialog for kind 0 to 5 before it is shown.
    void tipo(quint8 byTipo);
    void btnAceptar_Click();

    static const QStringList& FormatosFecha();

    QLabel* lblFormato;
    QComboBox* cmbLista;
    QLineEdit* txtTexto;
    QPushButton *btnAceptar, *btnCancelar;
    QString lstCodigos, lstControles, lstIndices;

protected:
    bool atenderTecla(QKeyEvent* e) override;

private:
    void agregar(const QString& entrada, const QString& codigo, const QString& control = {}, const QString& indice = {});
    Quib* quib_;
    double& lsgIdForm_;
    QString& pstTexto_;
};

} // namespace zelbo::config
