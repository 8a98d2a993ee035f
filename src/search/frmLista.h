#pragma once
// The list-and-search dialog every screen chooses a row through: a product, client,
// supplier, document or catalogue entry, by list kind. The caller prepares it with `Buscar`,
// shows it through the dialog seam and reads `llnId`, `lstTexto` and `lnIdsExtra`.

#include "core/ConexionLectura.h"
#include "search/ModeloLista.h"
#include "search/Precios.h"
#include "search/PreferenciasLista.h"
#include "search/TiposLista.h"
#include "ui/Pantalla.h"

#include <QDialog>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class QTableView;
class QWidget;

namespace zelbo {
class FiltroGrid;
namespace lista {
class OrdenLista;
class ZonaAgrupar;
}
}

class frmLista : public QDialog {
    Q_OBJECT
public:
    explicit frmLista(QWidget* padre = nullptr);
    ~frmLista() override;

    /// The one instance every search uses; it is hidden after each search and lasts until the
    /// session closes.
    static frmLista& instancia();
    /// Unloads the shared instance: the session close calls it, so that no list kept from one
    /// database is shown on the next.
    static void descargar();

    // Results and caller-set members.
    int llnId = -1;
    QString lstTexto;
    QString stTipoB;          ///< kind 36: "Código" or "Nit" chooses the search column
    quint8 byUltima = 0;      ///< kind loaded last; 0 makes the next call load again
    /// Further columns of the chosen row; the caller sizes it before the search.
    std::vector<int> lnIdsExtra;
    /// The price a supervisor took in the price consultation (0 when none); the sales screen
    /// reads it after the search.
    int llnIDPrecioBusqueda = 0;

    /// Prepares the dialog for a list kind with an initial text ("text~number" for the kinds
    /// that take a number). On return `stTexto` holds the search text placed in the filter
    /// row. Throws zelbo::ErrorBaseDatos for a failing query, zelbo::lista::ErrorTextoLista
    /// for a text the kind cannot read and std::out_of_range for a kind that does not exist.
    void Buscar(quint8 byTB, QString& stTexto);

    // What the keys of the open dialog do.
    void Elegir();                       ///< Enter or a double click
    void Cancelar(bool conShift = false);///< Esc, Shift+Esc
    void Refrescar();                    ///< F5
    void ConsultarPreciosActual();       ///< F2
    void MostrarNotas();                 ///< F3
    void AdjuntarDocumentos();           ///< F12
    void TomarPrecio();                  ///< Enter in the price grid
    void CerrarPrecios();
    void FormatearColumnas();

    // The filter row.
    QLineEdit* celdaFiltro(int columna) const;
    QLineEdit* celdaFiltro(const QString& caption) const;
    bool filaFiltroActiva() const { return filtroActivo_; }
    /// Puts the typing into the filter cell of a column.
    void activarFiltro(int columna);
    /// Leaves the filter row for the list body (the Down arrow does it).
    void dejarFiltro();
    /// Applies the filter cells to the list now.
    void aplicarFiltro();

    // Access for screens and tests.
    // These wait for rows still being read (see Buscar).
    QTableView* lista() const;
    QTableView* precios() const { return dgrPrecios_; }
    zelbo::lista::ModeloLista* modelo() const;
    zelbo::FiltroGrid* filtro() const;
    QLabel* titulo() const { return lblTitulo_; }
    QDateEdit* fecha() const { return dtpFecha_; }
    QCheckBox* refresco() const { return chkRefresh_; }
    zelbo::lista::ZonaAgrupar* agrupar() const { return zonaAgrupar_; }
    QPlainTextEdit* notas() const { return txtNotas_; }
    QString columnaBusqueda() const { return stColumnaBusqueda_; }
    const std::vector<zelbo::lista::FilaPrecio>& filasPrecios() const { return lrsPrecios_; }
    /// Visible rows and the text of a visible cell.
    int filas() const;
    QString textoCelda(int fila, int columna) const;
    int filaActual() const;
    void ponerFilaActual(int fila);
    int columnaActual() const;
    /// Selects several rows, in the order given (only where the list allows it).
    void seleccionarFilas(const QList<int>& filas);
    bool estaVisibleColumna(int columna) const;

    /// Supervisor authorisation for taking a price (the dialog entry point by default).
    std::function<bool(int)> autorizarAcceso;
    /// The documents attached to a product: opens one file; shows the window to pick among
    /// several and returns how many were picked, or nothing when it was closed (the program's
    /// opener and the documents screen's entry point by default).
    std::function<void(const QString& archivo)> abrirDocumento;
    std::function<std::optional<int>(int idProducto)> elegirDocumentos;

    /// Runs on the thread that reads a stock list's rows, before it reads them.
    std::function<void()> alLeerEnHilo;
    /// True while the rows of a stock list are still being read on another thread.
    bool cargando() const { return carga_.valid(); }
    /// Waits for those rows and shows them; a failed read throws zelbo::ErrorBaseDatos.
    void esperarCarga() const;

    /// Handles a key of the open dialog; true when it was used.
    bool tecla(int key, Qt::KeyboardModifiers mods, const QString& texto);

    /// Shows the list until a row is chosen or it is closed. The windows open before it take
    /// no input meanwhile, as under a modal list, except that the keys still addressed to them
    /// (typed while the list was opening) come to the list, in their order.
    int exec() override;
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    /// Copies the ids after the first of a row of the model into `lnIdsExtra`.
    void copiarExtras(int filaModelo);
    void cargar(const zelbo::lista::DefinicionLista& d, const zelbo::lista::PreferenciasLista& pref);
    bool cargarEnHilo(const zelbo::lista::DefinicionLista& d, const zelbo::lista::PreferenciasLista& pref);
    void recibirCarga();
    void alLlegarCarga(int numero);
    void ejecutarConsulta();
    void enlazar();
    void crearFiltros();
    void situarFiltros();
    void vaciarFiltros();
    bool filtroVacio() const;
    void colores(bool lista);
    void cambioFecha();
    void cambioRefresco();
    bool ofrecerCreacion();
    void cargarTiposClientes();
    int columnaDeCaption(const QString& caption) const;
    int columnasVisibles() const;
    QString textoColumnaActual(int columna) const;
    bool filaEsServicio(int fila) const;

    QLabel* lblTitulo_ = nullptr;
    QTableView* dgrLista_ = nullptr;
    QWidget* filaFiltro_ = nullptr;
    std::vector<QLineEdit*> celdas_;
    QCheckBox* chkRefresh_ = nullptr;
    QDateEdit* dtpFecha_ = nullptr;
    QTableView* dgrPrecios_ = nullptr;
    QStandardItemModel* modeloPrecios_ = nullptr;
    QPlainTextEdit* txtNotas_ = nullptr;
    zelbo::lista::ModeloLista* modelo_ = nullptr;
    zelbo::lista::OrdenLista* filtro_ = nullptr;
    zelbo::lista::ZonaAgrupar* zonaAgrupar_ = nullptr;

    zelbo::lista::DefinicionLista def_;      // the kind loaded last
    zelbo::lista::DefinicionLista defFecha_; // the last date-driven kind
    zelbo::lista::PreferenciasLista pref_;
    QString stColumnaBusqueda_;
    QString stTablaNueva_;
    bool crearAlAceptar_ = false;
    QString textoApertura_; ///< the text the list opened with, while the search cell still begins with it
    QVariantList stValoresNuevos_;
    int posicionTexto_ = -1;
    int inParametro_ = 0;
    QHash<int, QString> tiposClientes_;
    std::vector<zelbo::lista::FilaPrecio> lrsPrecios_;
    bool blCargando_ = false;
    // The rows of a stock list read on another thread while the dialog already shows and takes
    // typing; empty when the thread could not open its own connection.
    zelbo::HiloLectura hilo_;
    std::future<void> carga_;
    struct Leido {
        std::optional<zelbo::lista::ModeloLista::Contenido> contenido;
        int columna = -1;                 ///< the search column, its cells read with the rows
        zelbo::FiltroGrid::Celdas celdas;
    };
    std::shared_ptr<Leido> leido_;
    int numeroCarga_ = 0;
    bool filtroActivo_ = false;
    bool enExec_ = false;
    /// The window the list was opened for, which takes the keyboard back when it closes.
    QPointer<QWidget> abridor_;
    bool arrastrando_ = false;
    bool arrastrada_ = false; ///< the user has placed the window; it stays there
    QPoint inicioArrastre_;
};
