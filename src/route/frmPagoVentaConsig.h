#pragma once
// "Cuadre Monetario Rutero": the money a route seller hands in for one day (cash, payment
// documents, deposits, credits to clients, expenses) against his sales, posted into a register,
// bank accounts and client notes; the difference goes to his own account. A settled day shows
// read-only.

#include "core/Dinero.h"
#include "posting/Numeracion.h"
#include "route/CuadreMonetario.h"
#include "route/ImpresionRuta.h"
#include "ui/MarcoDocumento.h"

#include <QStringList>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo {
class GridLineas;
class ListaEmergente;
}

namespace zelbo::ruta {

class frmPagoVentaConsig : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmPagoVentaConsig(QWidget* padre = nullptr);
    ~frmPagoVentaConsig() override;

    int lnIdMov = 0;
    bool Cancelo = false;
    /// Opened by the goods settlement after its commit: a failed posting says the goods stay.
    bool desdeCuadre = false;

    QComboBox* dcbVendedor;
    QDateEdit* dtpFechaC;
    QComboBox* dcbCaja;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QLineEdit* txtDescripcion;
    QLineEdit* txtPagosR;
    QLineEdit* txtEfectivo;
    QLineEdit* txtDocumentos;
    QLineEdit* txtDepositos;
    QLineEdit* txtCreditos;
    QLineEdit* txtGastos;
    QLineEdit* txtMonto;
    QLineEdit* txtDif;
    QLineEdit* txtDifP;
    QLineEdit* txtCuenta;
    QLineEdit* txtDescuentos;
    QWidget* picDocumentos[4];
    QLabel* lblDocumentos[4];
    GridLineas* dgrMovimientos;
    GridLineas* dgrDepositos;
    GridLineas* dgrCreditos;
    GridLineas* dgrGastos;
    ListaEmergente* dcbTipoP;
    ListaEmergente* dcbEmisor;
    ListaEmergente* dcbCuenta;
    ListaEmergente* dcbGastos;
    QCheckBox* chkQuib;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnPrint;
    QPushButton* btnExit;

    void Total();
    void dtpFechaC_Change();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnAdd_Click();
    void btnSup_Click();
    void lblDocumentos_Click(int Index);
    void MenuAcciones();
    void Imprimir();
    void EditarCeldaDocumento(int Col, int Row);
    void EditarCeldaDeposito(int Col, int Row);
    void EditarCeldaCredito(int Col, int Row);
    /// Chooses the seller by his shown name (the goods settlement's way of presetting him).
    void ElegirVendedor(const QString& vendedor);

    const DiaMonetario& dia() const { return dia_; }
    Dinero cyEfectivoCaja() const { return dia_.cyEfectivoCaja; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PrepararListas();
    void CargarDocumentosRg();
    void CargarVendedores();
    void LimpiarCuadreMonetario();
    void dcbDocRg_Click();
    void CalcularDiferencia();
    void mostrarDia();
    void recargarDia();
    void mostrarFilas(int panel);
    void abrirEntrada(bool abierta);
    int panelVisible() const;
    GridLineas* grid(int panel) const;
    bool tecla(int panel, QKeyEvent* e);
    void editado(int panel, int fila, int col, const QString& texto);
    void abrirLista(ListaEmergente* lista, GridLineas* g, int fila, int col);
    void efectivoEditado();
    void EditarCelda(int panel, int Col, int Row);
    int idVendedor() const;

    DiaMonetario dia_;
    QVector<QStringList> pagos_, emisores_, cuentas_, gastos_;
    QString stArchivoFormato;
    ImpresoraRuta impresora_;
    bool cargando_ = false;
    PropuestaNumero propuesta_;
};

/// The menu's screen and the goods settlement's opening of it.
void RegistrarCuadreMonetarioRuta();

} // namespace zelbo::ruta
