#pragma once
// "Cuadre de Productos": the goods settlement of a route seller over a range of days. The lines
// come from what was consigned to his truck and what he invoiced; the user enters his returns
// and changes; the accept posts them with his sale of the rest, then opens the day's money
// settlement. A range already settled is shown read-only.

#include "core/Dinero.h"
#include "route/CuadreVendedor.h"
#include "route/ImpresionRuta.h"
#include "ui/MarcoDocumento.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace zelbo {
class GridLineas;
}

namespace zelbo::ruta {

class frmCuadreVendedor : public MarcoDocumento {
    Q_OBJECT
    Q_PROPERTY(bool SegundoPlano MEMBER SegundoPlano)
public:
    explicit frmCuadreVendedor(QWidget* padre = nullptr);
    ~frmCuadreVendedor() override;

    /// Opened by the sales screen: Cancel also hides the screen.
    bool SegundoPlano = false;
    /// The settlement posted last here, or the one shown dated on the range's last day.
    int plnIdMov = 0;
    bool Cancelo = false;

    QComboBox* dcbVendedor;
    QDateEdit* dtpFecha;
    QDateEdit* dtpFecha2;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QComboBox* dcbDestino;
    QComboBox* dcbDestino2;
    GridLineas* dgrCuadre;
    QLineEdit* txtDiferencia;
    QLineEdit* txtVendido;
    QCheckBox* chkQuib;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnPrint;
    QPushButton* btnExit;

    void btnAceptar_Click();
    void btnCancelar_Click();
    /// Back to an empty settlement; `documentos` reloads the document list too (on opening).
    void LimpiarCuadre(bool documentos = false);
    /// The range guard and the load of the lines (a date or the seller changed).
    void dtpFecha2_Change();
    void MenuAcciones();
    void Imprimir();

    const std::vector<LineaCuadre>& lineas() const { return lineas_; }
    TotalesCuadre totales() const { return totales_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void CargarVendedores();
    void CargarDocumentosRg();
    void CargarDestinos();
    void dcbDocRg_Click();
    void CargarCuadre();
    void CalcularTotales();
    void mostrarLineas();
    void mostrarFila(int fila);
    bool tecla(QKeyEvent* e);
    void editado(int fila, int col, const QString& texto);
    int idVendedor() const;
    void GuardarAjustes();

    std::vector<LineaCuadre> lineas_;
    TotalesCuadre totales_;
    int llnIdVenta = 0;
    QString stArchivoFormato;
    ImpresoraRuta impresora_;
    bool ajustesGuardados_ = false;
};

} // namespace zelbo::ruta
