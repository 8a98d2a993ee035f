#pragma once
// What the sale and the transaction annulment screens share: the date range, the list with its
// hidden key column, column formats, sorting and the filter row, the keys (F10 loads, Ctrl+D
// annuls, Esc the action menu, Alt+F4 closes) and the reload.

#include "accounts/ConsultasAnulacion.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo {

class FiltroGrid;
class FilaFiltro;

class PantallaAnulacion : public QWidget {
    Q_OBJECT
public:
    QLabel* lblTitulo;
    QLabel* lblName;
    QDateEdit* dtpFecha1;
    QDateEdit* dtpFecha2;
    QTableView* dgrMov;
    FilaFiltro* filaFiltro;
    QPushButton* btnAceptar;
    QPushButton* btnAnular;
    QPushButton* btnMin;
    QPushButton* btnCerrar; ///< `btnExit` or `btnExt`

    /// Loads the list of the range (F10, "Aceptar").
    void Cargar();
    /// Annuls the current row after asking (Ctrl+D, "Anular"); a refusal comes instead of the question.
    void Anular();

    /// Rows shown (after the filter) and a shown row's value under a column caption.
    int filas() const;
    QVariant valor(int fila, const QString& columna) const;
    FiltroGrid* filtro() const { return filtro_; }

protected:
    PantallaAnulacion(const QString& nombre, const QString& titulo, const QString& nombreCerrar, QWidget* parent);
    /// The list to load; an empty text loads nothing.
    virtual anulaciones::Consulta consulta() const = 0;
    enum class Resultado { Nada, Anulado, Rechazado };
    /// What the annulment of the row would refuse now, empty when it would go through: shown
    /// instead of any question.
    virtual QString rechazo(int fila) const = 0;
    /// Asks and annuls the row: Nada when the user said no, Rechazado when the annulment was
    /// refused (and the reason shown).
    virtual Resultado anularFila(int fila) = 0;
    /// Whether the list is reloaded after a refused annulment.
    virtual bool recargarSiFalla() const = 0;
    /// A heading click sorts the list by that column.
    void ordenarAlPulsar() { ordenar_ = true; }
    /// Where the screen's own controls go, between the dates and the grid.
    QWidget* zonaExtra() const { return extra_; }
    void vaciar();
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    bool atenderTecla(QKeyEvent* evento);
    void menuAcciones();
    void formatearColumnas();

    QWidget* extra_;
    bool ordenar_ = false;
    QStandardItemModel* modelo_;
    FiltroGrid* filtro_;
};

} // namespace zelbo
