#pragma once
// The report screen: the categories and reports the user's rights allow, the input fields each
// report takes, the run into the result grid with its totals and chart, the keys and the action
// menu. The run itself, the totals and the column formats are plain pieces of this folder.

#include "core/Dinero.h"
#include "core/Evaluador.h"
#include "reports/CorridaReporte.h"
#include "reports/DefinicionReporte.h"
#include "reports/TotalesReporte.h"
#include "ui/MarcoDocumento.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QChartView;
class QTableView;

namespace zelbo::reportes {

class GridResultado;

class frmReportes : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmReportes(QWidget* padre = nullptr);
    ~frmReportes() override;

    QLabel* lblCategoria;
    QComboBox* cmbTipoR;        ///< category; item data = the rights mask
    QComboBox* cmbReportes;     ///< report title
    QLabel* lblDel;
    QLabel* lblAl;
    QDateEdit* dtpFecha1;
    QDateEdit* dtpFecha2;
    QWidget* picNoFechaIni;     ///< covers the from-date: the report takes no dates
    QWidget* picNoFechaFin;     ///< covers the to-date
    QLabel* lblVendedor;
    QComboBox* dcbVendedor;     ///< item data = IdVendedor, 0 = "(Todos)"
    QComboBox* dcbProductos;    ///< item data = IdProducto
    QCheckBox* chkFechaA;       ///< "Fecha Abono" of "Utilidad"
    QCheckBox* Check3;          ///< "Configurar": the page set-up before a preview
    QPushButton* btnAceptar;
    QPushButton* btnPrint;
    QPushButton* btnExportar;
    GridResultado* grdResultado;
    QTableView* dgrRpt;         ///< the result grid's view
    QChartView* mchReportes;    ///< hidden; property "Tag" "1" while the shown report drew it
    QLabel* lblTot[3];          ///< `lblTot1` … `lblTot3`
    QLabel* lblTTot[3];         ///< `lblTTot1` … `lblTTot3`

    bool blShift = false;
    /// While set, the export skips its option menu and writes a file at once (the e-mail's call).
    bool blDesdeEmail = false;
    /// An e-mail was sent from this opening of the screen.
    bool blSesionMAPI = false;
    /// The file the last export of the result on screen wrote: what the e-mail attaches.
    QString stArchivoExportado;
    Dinero cyComisionVendedor;
    /// The screen's evaluator: it answers the formula variables from the grid's current row.
    Evaluador AwkPrecio;

    /// The report run (F10, "Aceptar").
    void btnAceptar_Click();
    /// Preview, export and e-mail of the shown report.
    void btnPrint_Click();
    void btnExportar_Click();
    void EnviarEmail();
    void MenuAcciones();
    void CargarCategoriasUsuario();
    void LlenarVendedores();
    void LlenarProductos();
    void cmbTipoR_Click();
    void cmbReportes_Click();
    /// The totals of the rows the grid shows.
    void Totalizar();

    /// What the last run left: its parameters and how its result shows.
    const ContextoReporte& Corrida() const { return ctx_; }
    /// The last run opened a result.
    bool ResultadoAbierto() const { return abierto_ != Abierto::Nada; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void cargar();
    void exportarArchivo();
    void exportarPortapapeles();
    void exportarSincronizacion();
    void mostrarGrafico(const GraficoReporte& g);
    void alternarGrafico();
    void vendedorCambiado();
    void notarTeclaShift(QEvent* e);

    ContextoReporte ctx_;
    Abierto abierto_ = Abierto::Nada;
    std::optional<Dinero> descuento_;
    bool corriendo_ = false;
    bool productosLeidos_ = false;
};

} // namespace zelbo::reportes
