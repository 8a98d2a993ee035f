#pragma once
// Reconciliation of the payment documents at a bank account: the business's own cheques in
// circulation, blocked or rejected, and the received documents in clearing or rejected; the
// ticked ones are collected, rejected, blocked, enabled or annulled in one posting.

#include "posting/PosteoConciliacion.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo {

class FiltroGrid;
class FilaFiltro;

class frmConciliacionC : public QDialog {
    Q_OBJECT
public:
    explicit frmConciliacionC(QWidget* parent = nullptr);

    /// Columns of the document list.
    enum Columna { Banco, Pago, Numero, Fecha, EmitidoA, Monto, Seleccion, IdDocPago, Columnas };

    QComboBox* dcbCuenta;
    QDateEdit* dtpFecha;
    QComboBox* cmbSeleccion;
    QComboBox* cmbTipoMov;
    QComboBox* cmbMov;
    QLabel* lblBalance[6];
    QTableView* dgrCirculantes;
    QStandardItemModel* rsCirculantes;
    FiltroGrid* filtro;
    FilaFiltro* filaFiltro;
    QLineEdit* txtDescripcion;
    QLineEdit* txtMonto;
    QLineEdit* txtTotal;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;
    QPushButton* btnMin;

    void CargarCirculantes(int estado);
    void CalcularSeleccion();
    void MostrarBalances();
    /// Posts the chosen action for every ticked document; true once committed.
    bool GuardarConciliacion();

    void ElegirClase(int indice);
    void ElegirEstado(int indice);
    void Aceptar();
    void Cancelar();
    void MenuAcciones();
    /// Ticks or unticks the row of the document (as a click in "Selección").
    void Marcar(int idDocPago, bool si);

    ClaseDocumento clase() const;
    int estado() const;
    int accion() const;
    int IdCuenta() const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void abrirCheque();
    void abrirDeposito();
    Dinero totalMarcado(QList<qint64>* numeros = nullptr, QList<DocumentoConciliar>* docs = nullptr) const;
    QString formato_;
    bool cargando_ = false;
};

} // namespace zelbo
