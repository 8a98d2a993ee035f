#pragma once
// "Movimientos de Caja": one movement of one register at a time: cash and documents in, a
// client advance, and the moves of the documents the register holds.

#include "posting/Numeracion.h"
#include "posting/PosteoMovCaja.h"
#include "ui/EntradasDialogo.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo {

class FilaFiltro;
class FiltroGrid;
class ModeloDocumentosCaja;

class frmMovCaja : public QWidget {
    Q_OBJECT
public:
    explicit frmMovCaja(QWidget* parent = nullptr);
    ~frmMovCaja() override;

    void LimpiarMovimiento();
    void CargarListas();
    void CargarTiposDocumento();
    void CalcularTotal();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnCliente_Click();
    void MenuAcciones();
    /// The movement as the controls hold it.
    caja::MovimientoCaja Movimiento() const;

    QComboBox* dcbCaja;
    QLabel* lblBalance[3]; ///< "Disponible:", "Documentos:", "Total:"
    QDateEdit* dtpFecha;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QComboBox* cmbSeleccion;
    QComboBox* cmbTipoMov;
    QComboBox* dcbOCajas;
    QComboBox* dcbCuentas;
    QLineEdit* txtDeposito;
    QLabel* lblCliente;
    QPushButton* btnCliente;
    QLineEdit* txtEfectivo;
    QLabel* lblEfectivo;
    QTableView* dgrMovimientos;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QLineEdit* txtDescripcion;
    QLineEdit* txtMonto;
    QLabel* lblGasto;
    QComboBox* dcbGastos;
    QCheckBox* chkQuib;
    QPushButton* btnPrint;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnMin;
    QPushButton* btnExit;
    QLineEdit* txtTotal;
    QLineEdit* txtTLetras;
    QLineEdit* txtUsuario;

    ModeloDocumentosCaja* rsDocumentos;
    FiltroGrid* filtro;
    FilaFiltro* filaFiltro; ///< shown in the document kinds
    bool blClienteAnticipo = false;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cajaCambiada();
    void seleccionCambiada();
    void tipoCambiado();
    void documentoCambiado();
    void ListarDocumentos(int estado);
    void MostrarEfectivo(bool visible);
    void ModoCaptura(bool captura);
    caja::TipoMov tipo() const;
    caja::Seleccion seleccion() const;
    void imprimir();
    /// Enter in the expense box: the typed expense chosen, or created when the user agrees.
    void gastoTecleado();
    void cargarGastos();

    std::optional<NotaCreditoElegida> nota_;
    PropuestaNumero propuesta_;
    QString quib_, puerto_, impresora_, papel_;
    int orientacion_ = 0;
};

} // namespace zelbo
