#pragma once
// "Preferencias del Sistema": the 64 database-wide preferences on three pages. Accepting writes
// all of them at once and applies them to this workstation; the others read them at their next
// start.

#include "config/PropiedadesPreferencias.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo::config {

class frmPreferencias : public QDialog {
    Q_OBJECT
public:
    explicit frmPreferencias(QWidget* parent = nullptr);

    /// One box per property, by preference index; the value properties' boxes stay hidden.
    std::array<QCheckBox*, kNumPreferencias> chkConstante{};
    QLineEdit *txtLogo, *txtFormulaPrecio, *txtFormulaGanancia, *txtComision, *txtFormatoPrecio, *txtFormatoPrc;
    QLineEdit *txtDescripFamilias, *txtDescripMarcas, *txtEtiquetaNSerie, *txtConsignacion, *txtPuntosCP, *txtCodigoCosto;
    QDoubleSpinBox *txtImpuesto, *txtMax;
    QComboBox *dcbDocRg, *dcbDocRgCaja;
    QLabel *lblDocPredCaja, *lblEtiquetaNSerie, *lblDescDinamico, *lblPuntosCP, *lblOrdenPCP;
    std::array<QLabel*, 3> lblPreferencias{};
    std::array<QFrame*, 3> picPreferencias{};
    std::array<QLabel*, 2> lblPrefVenta{};
    std::array<QFrame*, 2> picPrefVenta{};
    QPushButton *btnLogo, *btnAceptar, *btnCancelar;

    /// Saves and applies (F10 while the accept button is enabled).
    void btnAceptar_Click();
    /// Shows page i of the main strip, or of the "Ventas" strip.
    void MostrarPagina(int i);
    void MostrarPaginaVenta(int i);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LlenarDocumentos();
    void LeerPreferencias();
    /// Fills the formula boxes left empty with the formulas the program uses then.
    void FormulasPorOmision();
    void AplicarPreferencias(const ValoresPreferencias& valores);
    void clicBandera(int indice);
    void elegirLogo();
    EstadoBanderas estadoPantalla() const;
    void mostrarEstado(const EstadoBanderas& e);
    /// The value of property i as it is written: "0"/"1", a text, a number, a document's name.
    QString valor(int indice) const;
    void ponerValor(int indice, const QString& texto);
    QWidget* controlDe(int indice) const;
    void cambio();
};

} // namespace zelbo::config
