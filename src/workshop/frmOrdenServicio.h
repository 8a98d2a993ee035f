#pragma once
// "Orden de Servicio": a client's equipment taken in by the workshop, with the services and
// parts to do, its technical data in configurable sections, printing and conclusion.

#include "posting/Numeracion.h"
#include "workshop/DatosTaller.h"
#include "workshop/OrdenServicio.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace zelbo {
class GridLineas;
class ListaEmergente;
class ModeloLineas;
namespace compras {
class DocumentoPlantilla;
}
} // namespace zelbo

namespace zelbo::taller {

class frmOrdenServicio : public QWidget {
    Q_OBJECT
public:
    explicit frmOrdenServicio(QWidget* parent = nullptr);
    ~frmOrdenServicio() override;

    void ListaDoc();
    void Form_Load();
    void Inicio();

    int plnIdOrdenS = 0;
    bool pblOrdenCargada = false;
    int llnIdCliente = 0;

    // Header
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QDateEdit* dtpFechaE;
    QLabel* lblNombre;
    QLineEdit* txtCliente;
    QLineEdit* txtNit;
    QLineEdit* txtCodigo;
    QLineEdit* txtDireccion;
    QLineEdit* txtTelefono;
    QLineEdit* txtNombres;
    QLineEdit* txtUsuario;
    QLineEdit* txtProblema;
    QLineEdit* txtObserv;
    QComboBox* dcbOrigen;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnCargarOrdenS;
    QLabel* lblCotizacion;
    QPushButton* btnExit;
    QPushButton* btnMin;
    // Lines
    GridLineas* mshOrden;
    GridLineas* mshProductos;
    QLineEdit* txtServicio;
    QLineEdit* txtDescripcion;
    ListaEmergente* dcbEstado;
    QPushButton* btnDetalle;
    // Data sections
    QTabWidget* tabDetalle;
    QList<QTableView*> dgrDetalle;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QLabel* imgZelboQK;
    QLabel* lblZelboQK;
    QLineEdit* txtMisc;
    QComboBox* cmbMisc;
    // Printing
    QPushButton* btnPrint;
    QCheckBox* chkQuib;
    QTableWidget* mshDescrip;
    QTableWidget* mshObserv;
    QTableWidget* mshCliente;

    /// Design mode of the data columns.
    enum class Diseno { Apagado, Armado, Encendido };
    Diseno diseno() const { return diseno_; }

    /// The order as the controls hold it.
    OrdenServicio Orden() const;
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnExit_Click();
    /// Shown again from the menu: a stored order that takes no more changes gives way to a new one.
    void Reabrir();
    void btnCargarOrdenS_Click();
    void btnPrint_Click();
    void btnDetalle_Click();
    void MenuAcciones();
    /// The layout path of the current document type (empty when none).
    QString LayoutActual() const;
    /// Wraps long descriptions and notes of the service grid into rows of their own for the layout.
    bool PrepararDetalleDoc(GridLineas* grid);
    void AgregarServicio(int IdServicio, double Cantidad, const QString& Estado, int IdEstado, const QString& Notas);
    void AgregarRepuesto(int IdProducto, int IdDerivado, double Cantidad, const QString& Estado, int IdEstado, const QString& Notas,
                         double movido = 0);
    int BuscarFilaServicio(int IdServicio) const;
    int BuscarFilaRepuesto(int IdProducto, int IdDerivado) const;
    /// Design mode: the tab menu's actions on the current section.
    void AgregarColumnaDiseno();
    void SuprimirColumnaDiseno();
    void ModificarColumnaDiseno();
    void MenuSeccion();
    void SeleccionarSeccion(int i);
    QStandardItemModel* modeloSeccion(int i) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    /// A new order's number box holds the proposal of a self-numbering type, as shown.
    bool numeroPropuesto() const;
    void construirEncabezado();
    void construirLineas();
    void construirSecciones();
    void dcbDocRg_Click();
    void ListaEstados();
    void ListaTalleres();
    bool ValidarOrden();
    void GuardarOrden(bool concluir = false);
    void ConcluirOrden();
    void CargarOrden(int IdOrdenServicio);
    void MostrarCliente(int IdCliente);
    void teclaCliente(QKeyEvent* k);
    void teclaServicio(const QString& texto);
    bool teclaOrden(QKeyEvent* e);
    bool teclaProductos(QKeyEvent* e);
    /// Keys both line grids share: notes, quantity editor, and typing that starts a search.
    bool teclaLinea(GridLineas* g, QKeyEvent* e, int colItem);
    void quitarLinea(ModeloLineas* m, int fila);
    void escribirEdicion(int fila, int col, const QString& texto, int clase);
    void abrirNotas(GridLineas* g, int fila);
    void abrirEstado(int fila);
    void limpiarGrid(GridLineas* g);
    GridLineas* gridVisible() const;
    void llenarSeccion(int i, int idOrden);
    /// Whether a data cell opens its editor: list and picture columns open their chooser and
    /// sheet instead, and nothing is typed while the order is closed.
    bool editarDato(int seccion, const QModelIndex& i, bool tecla);
    QTableView* nuevaGridDatos(int seccion);
    void columnaElegida(int seccion, int col);
    void guardarPosiciones();
    int idDatoColumna(int seccion, int col) const;
    int tipoColumna(int seccion, int col) const;
    void mostrarError(const std::exception& e, const QString& titulo);

    QVector<SeccionDatos> secciones_;
    QList<QStandardItemModel*> modelos_;
    int seccionActual_ = 0;
    int colElegida_ = -1;
    int idDatoElegido_ = 0;
    Diseno diseno_ = Diseno::Apagado;
    bool blLineasModificadas = false;
    bool blDatosModificados = false;
    bool blSinEditor = true;
    bool blColumnasMovidas = false;
    bool armandoColumnas_ = false;
    int idMovPVCargado_ = 0;
    int cambioCargado_ = 0; ///< the loaded order's change stamp
    int idDocRgCargado_ = 0;
    PropuestaNumero propuesta_;
    std::unique_ptr<compras::DocumentoPlantilla> documento_;
};

/// Registers the workshop screens for the menu.
void RegistrarPantallasTaller();

} // namespace zelbo::taller
