#pragma once
// The reprint of a stored sale: found by its number or among the sales of a date, shown as it
// was sold and printed again as a receipt marked as a reprint (with its reason logged on an
// authorised register) or as its layout document. Nothing of the sale is written.

#include "core/Dinero.h"
#include "sales/DocumentoVenta.h"
#include "sales/ReciboTexto.h"
#include "ui/MarcoDocumento.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zelbo {

class frmReimpresion : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmReimpresion(QWidget* parent = nullptr);
    ~frmReimpresion() override;

    void LlenarDocumentos();
    void DocumentoElegido();
    void LimpiarPantalla();
    void ListarVentasFecha();
    void ElegirVenta();
    /// Finds the station's document numbered as `txtDocRg`.
    void BuscarNumero();
    void CargarVenta(int IdVenta);
    void ClienteConsumidorFinal();
    void CalcularTotales();
    void MenuAcciones();
    void btnPrint_Click();

    int lnIdCliente = 1;
    int lnIdMov = 0;
    Dinero cyDescuento;
    int lnIdResolucion = 0;
    QString stSerie, stResolucion, stFechaResolucion, stRangoResolucion;
    ventas::AjustesDocumento ajustes;
    bool blCargando = false;
    ventas::ReciboTexto recibo{ventas::VarianteRecibo::Reimpresion};

    QComboBox* dcbDocRg;
    QLabel* lblDocRg;
    QLineEdit* txtDocRg;
    QLineEdit* txtDocRg2;
    QDateEdit* dtpFecha;
    QListWidget* dltEnCola;
    QLineEdit* txtCliente;
    QLineEdit* txtNombres;
    QLineEdit* txtApellidos;
    QLineEdit* txtDireccion;
    QLineEdit* txtTelefono;
    QLineEdit* txtNit;
    QTableWidget* mshCliente;
    QTableWidget* mshCampos;
    QTableWidget* mshVenta;
    QLabel* lblDetalle;
    QLineEdit* txtSubTotal1;
    QLineEdit* txtDesc;
    QLineEdit* txtTotal;
    QLineEdit* txtTLetras;
    QLineEdit* txtTotalPeso;
    QLabel* lblTotalPeso;
    QLineEdit* txtUsuario;
    QLabel* lblDoc;
    QLabel* lblResolucion;
    QLineEdit* txtRazon;
    QLineEdit* txtDescripcion;
    QCheckBox* chkQuib;
    QPushButton* btnPrint;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construir();
    void imprimirRecibo();
    Dinero monto(QLineEdit* campo) const;
    Dinero efectivoGuardado() const;

    struct FilaFecha {
        int idVenta = 0, idCliente = 0, idMov = 0, idDocRg = 0;
        QString nDoc;
        Dinero descuento;
    };
    std::vector<FilaFecha> rsVentasFecha;
    std::unique_ptr<ventas::DocumentoVenta> documento_;
    bool impresoraAbierta_ = false;
};

} // namespace zelbo
