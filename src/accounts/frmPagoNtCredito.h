#pragma once
// "Nota de Crédito": the chooser through which a screen paying a supplier picks one of the
// supplier's credit notes and the amount to apply from it. It writes nothing; the caller keeps
// the choice as a payment line and its posting spends the note.

#include "core/Dinero.h"
#include "ui/MarcoDocumento.h"

#include <QDialog>
#include <QVariantList>
#include <QVector>
#include <functional>

class QComboBox;
class QLineEdit;

namespace zelbo {

class frmPagoNtCredito : public QDialog {
    Q_OBJECT
public:
    explicit frmPagoNtCredito(QWidget* parent = nullptr);

    int IDProv = 0;
    /// Editing use: every note of the supplier is listed, and a choice keeps the amount typed.
    bool pblTodasNtCredito = false;
    bool Acepto = false;
    bool Error = false; ///< no note to list
    /// What the caller already takes from a note in lines other than the one being chosen.
    std::function<Dinero(int idDoc)> usado;

    /// Lists the supplier's notes (the open ones unless `pblTodasNtCredito`) and proposes the
    /// first one's available amount.
    void Inicio();
    /// Chooses the note `idDoc` (when listed) and shows `monto`, as a line being changed has them.
    void Editar(int idDoc, Dinero monto);
    /// The chosen note's key, number and the amount.
    int IdNota() const;
    QString NumeroNota() const;
    Dinero Monto() const;
    /// What may still be taken from the note shown.
    Dinero Disponible() const;

    bool ValidarEleccion();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnExt_Click();
    void MenuAcciones();

    QComboBox* dcbNotaCredito;
    QLineEdit* txtMonto;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExt;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct NotaListada {
        int idDoc = 0;
        qint64 nDoc = 0;
        Dinero abierto; ///< `Monto` − `Liquidado`
    };
    QVector<NotaListada> notas_;
    MapaTeclas teclas_;
    void seguirEleccion();
};

/// The purchase's entry point (`DialogoNotaCreditoProveedor`): Datos 0 the note, 1 its number,
/// 2 the amount; element 0 set means a line being changed.
bool ElegirNotaProveedor(int idProveedor, bool todas, const std::function<double(int idDoc)>& usado, QVariantList& Datos);

} // namespace zelbo
