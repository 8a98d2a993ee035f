#pragma once
// "Corte de Caja": the count and closing of a register for a day, its settlement and printing.

#include "accounts/FigurasCorte.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo {

class frmCorteCaja : public QWidget {
    Q_OBJECT
public:
    explicit frmCorteCaja(QWidget* parent = nullptr);

    void CargarCorte();
    void CalcularArqueo();
    void CalcularDocumentos();
    void FormatearKardex();
    /// Shows panel i (0 "Arqueo", 1 "Liquidación", 2 "Movimientos") and reads its print settings.
    void MostrarPanel(int i);
    void MostrarDetalle(int i);
    void btnAceptar_Click();
    void btnPrint_Click();
    void MenuAcciones();
    /// Sets the count of the denomination at `fila` (0 = 100.00) as the grid would.
    void Contar(int fila, int cantidad);
    /// Ticks or unticks the document at `fila` of the documents grid.
    void Seleccionar(int fila, bool si);

    QDateEdit* dtpFecha1;
    QComboBox* dcbCaja;
    QLabel* lblBalance;
    QCheckBox* chkQuib;
    QPushButton* btnPrint;
    QPushButton* btnExt;
    QPushButton* btnMin;
    QLabel* lblDocumentos[3];
    QWidget* picDocumentos[3];
    QLabel* lblDetalle[5];
    QWidget* picDetalle[5];
    QTableView* dgrMonedas;
    QTableView* dgrCheques;
    QTableView* dgrTCredito;
    QTableView* dgrDepositos;
    QTableView* dgrNotasCredito;
    QTableView* dgrDocumentos;
    QTableView* dgrRpt;
    QLabel* lblArqueoEfectivo;
    QLabel* lblTotalEfectivo;
    QLabel* lblTotalCheques;
    QLabel* lblTotalTCredito;
    QLabel* lblTotalDepositos;
    QLabel* lblTotalNotasC;
    QLabel* lblTotalCaja;
    QLabel* lblTotalOtros;
    QLabel* lblTotal;
    QLineEdit* MtxtTotal[4]; ///< 1 documents, 2 total out, 3 cash; 0 unused
    QLineEdit* txtCantidad;
    QComboBox* cmbSeleccion;
    QComboBox* dcbOCajas;
    QLineEdit* txtDeposito;
    QLineEdit* txtDescripcion;
    QPushButton* btnAceptar;

    caja::FigurasCorte figuras;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void destinoElegido();
    void CargarImpresion(int panel);
    /// Prints the layout of the panel in view; false when none is set up.
    bool ImprimirDocumento();
    void ConfigurarImpresion();
    void recalcularEgreso();

    QStandardItemModel* monedas_;
    QStandardItemModel* documentos_;
    QStandardItemModel* cheques_;
    QStandardItemModel* tarjetas_;
    QStandardItemModel* depositos_;
    QStandardItemModel* notas_;
    QStandardItemModel* kardex_;
    int panel_ = 0;
    QString quib_, puerto_, impresora_;
    int copias_ = 0, orientacion_ = 0;
    bool llenando_ = false;
};

} // namespace zelbo
