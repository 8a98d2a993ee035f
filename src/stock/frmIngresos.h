#pragma once
// The receipt screen: goods typed, scanned, or loaded from a purchase or a transfer file into
// one point of sale, posted, then kept on screen for printing. The lines and their rules are in
// LineasIngreso.h, the checks and the posting in Ingresos.h, the loads in CargasIngreso.h.

#include "posting/CapturaSeries.h"
#include "posting/Numeracion.h"
#include "stock/LineasIngreso.h"
#include "ui/MarcoDocumento.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo::compras {
class DocumentoPlantilla;
}

namespace zelbo::stock {

class frmIngresos : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmIngresos(QWidget* padre = nullptr);
    ~frmIngresos() override;

    bool blCompraCargada = false;
    bool blArchivoCargado = false;
    int lnIdCompra = 0;
    int inFila = 0;
    int lnIdMov = 0;
    int lnIdMovPV = 0;
    int lnIdProducto = 0;
    int lnIdDerivado = 0;
    QString stArchivoQuib, stPuerto, stImpresora;

    void LimpiarIngreso();
    void CargarDocumentos();
    void CargarDestinos();
    void MenuAcciones();
    void btnAceptar_Click();
    void btnNuevo_Click();
    void btnCargar_Click();
    void dcbDocRg_Click();
    /// Loads purchase `idCompra` (the chooser's choice).
    void CargarCompraElegida(int idCompra);
    /// Imports the transfer file at `ruta` (asks for one when empty).
    void CargarArchivoTraspaso(const QString& ruta = QString());
    void ImprimirIngreso();

    bool Producto(int IdProducto, double Cantidad = 0, const QString& Lote = {}, const QString& FechaV = {},
                  Dinero Costo = {}, Dinero Precio = {});
    bool Derivado(int IdDerivado, int IdLote = 1, double Cantidad = 0, const QString& Lote = {}, const QString& FechaV = {},
                  Dinero Costo = {}, Dinero Precio = {});
    void ExpandirCombo(bool EnGrid, double Cantidad, double Pendiente);
    void ListarDerivados(int IdProducto);
    /// Fills the lot list with the product's lots at the destination.
    void CargarLotes(int IdProducto);
    void CalcularLinea();
    void CalcularTotal();

    /// The transfer file's chooser (the real dialog by default; tests put their answer here).
    std::function<QString(const QString& titulo, const QString& filtro)> elegirArchivo;

    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QComboBox* dcbOrigen;
    QDateEdit* dtpFecha;
    QLineEdit* txtMotivo;
    QLabel* lblProd;
    QPushButton* btnProd;
    QLineEdit* txtProducto;
    QLabel* lblDetalle;
    GridLineas* mshMovPVenta;
    ListaEmergente* mshDerivados;
    QComboBox* dcbLotes;
    QLineEdit* txtDescripcion;
    QLineEdit* txtTotal;
    QLineEdit* txtTLetras;
    QLineEdit* txtUsuario;
    QCheckBox* chkCompra;
    QCheckBox* chkQuib;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QPushButton* btnCargar;
    QLabel* lblCargar;
    QPushButton* btnPrint;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum Clase { Cantidad = 1, Costo, PrecioP, Nota, FechaV, Ubicacion };
    ModeloLineas* m() const;
    /// Shows the adder's refusal, or makes the new line the current one.
    bool lineaAgregada(std::optional<int> fila, const QString& error);
    void llenarTeclas();
    bool teclaGrid(QKeyEvent* e);
    void teclaProducto(QKeyEvent* e);
    void buscarCodigo(const QString& texto);
    void buscarEnLista(const QString& tecla);
    void ofrecerNuevoProducto(const QString& texto);
    void escribirEdicion(int fila, int col, const QString& texto, int clase);
    void ponerEncabezado(bool ubicacion = false);
    void alternarBusqueda();
    void mostrarDescripcion(const QString& texto);
    void abrirLotes(int fila, const QString& texto);
    /// Hides the lot editor; writes its choice into the line when `escribir`.
    void cerrarLotes(bool escribir, bool volverAlGrid = true);
    int idPVenta() const;

    ContextoLineas contexto_;
    QVector<LoteDestino> lotes_; ///< what dcbLotes lists
    int filaLote_ = -1;          ///< the line the open lot editor writes to; -1 when closed
    std::unique_ptr<existencias::CapturaSeries> fNSerie;
    PropuestaNumero propuesta_;
    /// The layout, printer and print settings of the chosen document type.
    std::unique_ptr<compras::DocumentoPlantilla> documento_;
};

} // namespace zelbo::stock
