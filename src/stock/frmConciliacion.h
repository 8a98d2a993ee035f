#pragma once
// The stock movement screen: issues, receipts, returns to suppliers and from clients, and the
// physical count of a point of sale. The lines and their rules live in LineasConciliacion.h,
// the postings in Conciliacion.h; this class moves values between the controls and them.

#include "posting/CapturaSeries.h"
#include "posting/Numeracion.h"
#include "stock/Conciliacion.h"
#include "stock/LineasConciliacion.h"
#include "ui/MarcoDocumento.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zelbo::conciliacion {

class frmConciliacion : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmConciliacion(QWidget* padre = nullptr);
    ~frmConciliacion() override;

    int linRow() const { return lineas_->linRow; }
    int lnidmovpv = 0;
    int lnIdMovActual = 0;
    int idVentaCargada_ = 0; ///< the sale a client's return was loaded from

    void btnAceptar_Click();
    void btnNuevo_Click();
    void btnCargar_Click();
    void btnPrint_Click();
    void MenuAcciones();
    void LimpiarMovimiento();
    void Producto(int lnIdP, int inCantidad, const QString& stFacturar, bool blSinExistencia, int lnLote, Dinero crPrecio);
    void Derivado(int lnIdP, int lnIdD, int inCantidad, const QString& stFacturar, bool blSinExistencia, int lnLote,
                  Dinero crPrecio);
    void CargarVenta(int llnIdVenta, int llnIdMovPV = 0);
    void CargarMovimiento(int IdMovPV);
    void CargarInventario();
    void ExportarTraspaso();
    bool ValidarMovimiento();
    /// The chosen kind.
    Clase clase() const;

    LineasConciliacion* lineas() const { return lineas_.get(); }

    QComboBox* cmbMov;
    QComboBox* cmbTipoM;
    QLabel* lblPVentaO;
    QComboBox* dcbOrigen;
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QLineEdit* txtMotivo;
    QLabel* lblProd;
    QLineEdit* txtProducto;
    QLabel* lblDetalle;
    GridLineas* mshMovPVenta;
    ListaEmergente* mshDerivados;
    QLineEdit* txtTotal;
    QLineEdit* txtTotal1;
    QLineEdit* txtTLetras;
    QLineEdit* txtUsuario;
    QLineEdit* txtDescripcion;
    QCheckBox* chkQuib;
    QPushButton* btnAceptar;
    QPushButton* btnNuevo;
    QPushButton* btnPrint;
    QPushButton* btnProd;
    QPushButton* btnCargar;
    QLabel* lblCargar;

    /// Quantity editor bounds of the kind (the cell editor reads them).
    LimitesCantidad limites;
    /// The file dialog (`guardar` for a save): the chosen path, empty when cancelled.
    std::function<QString(bool guardar, const QString& propuesto, const QString& filtro)> elegirArchivo;

    /// Layout settings of the chosen document type.
    QString stQuib, stPuerto, stImpresora;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    enum ClaseEdicion { EdCantidad = 1, EdLote, EdFechaV, EdUbicacion };
    ModeloLineas* m() const { return mshMovPVenta->modelo(); }
    void CargarPuntosVenta();
    void CargarDocumentos();
    void cambioClase();
    void cambioDocumento();
    void bloquear(bool b);
    void bloquearAceptado();
    void llenarTeclas();
    bool teclaGrid(QKeyEvent* e);
    bool teclaProducto(QKeyEvent* e);
    void escribirEdicion(int fila, int col, const QString& texto, int clase);
    void tras(bool agregado);
    void mostrarTotales(Dinero total);
    void borrarLinea(int fila);
    Movimiento movimiento() const;
    /// After the commit: the stored number in the box, and why it is not the one shown.
    void mostrarNumeroGuardado(qint64 mostrado, qint64 guardado);
    void cargarArchivoConteo();
    QString cabecera() const;

    std::unique_ptr<LineasConciliacion> lineas_;
    std::unique_ptr<existencias::CapturaSeries> fNSerie;
    int rol_ = 0;
    PropuestaNumero propuesta_;
};

} // namespace zelbo::conciliacion
