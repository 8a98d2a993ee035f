#pragma once
// What every screen shares: borderless dragging (refused on an 800×600 screen unless the
// screen allows it), the right-click window list, apostrophes typed as grave accents, the
// grid filter row, remembered column widths and costs kept from users who may not see them.

#include <QHash>
#include <functional>
#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <unordered_map>
#include <vector>

class QEvent;
class QLineEdit;
class QMenu;
class QTableView;
class QTimer;
class QWidget;

namespace zelbo {

struct OpcionesPantalla {
    bool sinMarco = true;            ///< borderless window
    bool arrastrar = true;           ///< moved by dragging it
    bool arrastrarEn800x600 = false; ///< dragged also on an 800×600 screen
    bool cualquierBoton = false;     ///< dragged with any button, the right one too
    bool menuVentanas = true;        ///< the right button pops up the window list
    bool acentoGrave = true;         ///< a typed apostrophe becomes a grave accent
};

/// Installs the shared behaviour on a screen and counts it among the loaded screens that the
/// window list offers (in the order they were prepared).
void PrepararPantalla(QWidget* ventana, const OpcionesPantalla& opciones = {});
/// Turns typed apostrophes into grave accents in every text field of the window.
void AcentoGrave(QWidget* ventana);
/// Makes every date box of the program take a date typed with or without its separators
/// (PrepararPantalla does it).
void FechasTecleadas();

/// True for a focus-out by which the user left `campo` for another field of its window; false
/// for any other event, when a message, a list or another window took the keyboard, and when
/// the focus went to one of `deLaBusqueda`: the controls whose value the box's lookup reads, and
/// a button that looks the typed text up itself. A search box that forgets what was typed in it
/// forgets it only on the first.
bool SalioDelCampo(const QEvent* evento, const QWidget* campo, std::initializer_list<const QWidget*> deLaBusqueda = {});
/// Empties `caja` when the user leaves it as SalioDelCampo says while `sinAsentar()` holds: what
/// was typed there counts only once looked up.
void VaciarAlSalir(QLineEdit* caja, std::function<bool()> sinAsentar, QList<const QWidget*> deLaBusqueda = {});

/// A search box of a catalogue screen and the look-up its Enter runs.
struct BusquedaPendiente {
    const QLineEdit* caja;
    std::function<void()> buscar;
};
/// What Aceptar does first on a catalogue screen: text typed into a search box and never looked
/// up is looked up now, as Enter there does (the first box with text, in the order given), so
/// that it is asked about instead of dropped. True when the save may go on: nothing was pending
/// (`asentado`, or every box empty), or the look-up began a new entry (`nuevo`, read after it).
bool BuscarAntesDeAceptar(bool asentado, std::initializer_list<BusquedaPendiente> cajas, const bool& nuevo);

/// A box that shows a value the user cannot change: it looks like one, takes no focus and no
/// typing.
void SoloLectura(QLineEdit* caja);

/// The shared "Ventanas" menu that a right click pops up.
QMenu* MenuVentanas();
/// Rebuilds the window list: every loaded screen after the first whose "btnMin" is not
/// hidden, under its caption, the entries captioned Titulo checked. Choosing an entry
/// restores a minimised screen, or shows it and brings it to the front.
void ListarVentanas(const QString& Titulo);
/// Screens prepared so far and still alive, in load order.
QList<QWidget*> PantallasCargadas();

/// Column widths of a grid in the workstation settings (section 3, under subclave): one value
/// per column caption, "0" for a hidden column.
void GuardarAnchosColumnas(QTableView* grid, const QString& subclave);
/// A width above 0 is applied; "0" or a text without a number hides the column; a missing
/// value leaves the column as it is.
void RestaurarAnchosColumnas(QTableView* grid, const QString& subclave);
/// Stores the widths of the columns the user drags (or fits with a double click on a border),
/// once when the mouse button is let go; widths the program sets are never stored.
void RecordarAnchosColumnas(QTableView* grid, const QString& subclave);
/// The same, under a subclave asked for at each store (a grid whose key changes with what it
/// shows); an empty subclave stores nothing.
void RecordarAnchosColumnas(QTableView* grid, std::function<QString()> subclave);
/// Stores one column's width as a resize does: its width, or "0" while it is hidden.
void GuardarAnchoColumna(QTableView* grid, const QString& subclave, int columna);

/// Costs are for the user "Administrador" and for supervisors.
bool PuedeVerCostos();
/// For other users: hides every widget of the screen that carries the property "Costo" = true.
void OcultarCostos(QWidget* pantalla);
/// For other users: hides the columns of the grid captioned as given.
void OcultarColumnasCosto(QTableView* grid, const QStringList& titulos);

/// Runs `llenar` once, just after the screen's first paint has reached the display, so that a
/// screen reading a whole catalogue shows at once and fills its grids after. Nothing runs if the
/// screen is hidden or gone by then.
void LlenarTrasPintar(QWidget* pantalla, std::function<void()> llenar);

/// The grid filter row: one filter text per column, applied in the model (never in SQL).
/// A number column takes a number (and, in the extended form, a comparison "<=", ">=",
/// "<>", "<", ">" followed by a number); a date column a day-first date; a text column
/// matches at the start of the value, or anywhere when asked. Texts compare without regard
/// to case. Cells that do not fit their column's type add no condition; conditions join
/// with AND.
class FiltroGrid : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum class Tipo { Automatico, Numero, Fecha, Texto, Ninguno };

    explicit FiltroGrid(QObject* parent = nullptr);

    void setExtendido(bool si);
    void setTextoEnCualquierParte(bool si);
    /// A filter that leaves no row is dropped and every row shows again.
    void setDescartarSinFilas(bool si);
    /// While on, a filter that leaves no row is kept all the same; takes effect with the next
    /// filter set.
    void setConservarSinFilas(bool si) { conservarSinFilas_ = si; }
    /// Text cells take "*" and "%" for any run of characters; a cell of nothing else adds no
    /// condition.
    void setComodines(bool si);
    /// Automatico takes the type from the column's values (numbers, dates, texts).
    void setTipoColumna(int columna, Tipo tipo);
    /// Every column's type at once (one pass over the rows instead of one per column).
    void setTiposColumnas(const QList<Tipo>& tipos);

    void setFiltro(int columna, const QString& texto);
    QString filtro(int columna) const { return filtros_.value(columna); }
    void limpiarFiltros();
    /// True while a filter that matched nothing is set aside.
    bool filtroDescartado() const { return descartado_; }

    /// The column the user types in first: its cells are read in idle moments after each
    /// load, so that the first key typed does not wait for a hundred thousand of them.
    void prepararColumna(int columna);

    void setSourceModel(QAbstractItemModel* modelo) override;

    /// One column's cells as the filter reads them, taken from the model once per load.
    struct Celdas {
        std::vector<QString> plegado;  ///< the text of each cell, case-folded
        std::vector<qint64> numero;    ///< each cell as a number to four decimals, read when first needed
        std::vector<quint8> tipo;      ///< each cell's own type; Automatico for NULL
        Tipo tipoNulo = Tipo::Ninguno; ///< what a NULL cell takes: the column's first value's type
        bool tipoNuloVisto = false;
        bool soloTexto = true;         ///< no cell of another type than text
    };
    /// Reads a column's cells as the filter would, from a model only the calling thread uses: a
    /// list read on another thread brings them along, so that no key typed waits for them.
    static Celdas leerCeldas(const QAbstractItemModel& modelo, int columna);
    /// Takes cells read by leerCeldas from a model holding the rows the source model holds now;
    /// cells of another row count are ignored.
    void tomarCeldas(int columna, Celdas celdas);

protected:
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override;

private:
    /// A number cell's condition: a number alone, or in the extended form after a comparison.
    struct Comparacion {
        enum Op { Ninguna, Igual, Distinto, MenorIgual, MayorIgual, Menor, Mayor } op = Ninguna;
        qint64 valor = 0; ///< to four decimals
        bool cumple(qint64 a) const;
    };
    Comparacion comparacion(const QString& celda) const;
    Tipo tipoDe(int columna, const QVariant& valor) const;
    static Tipo tipoDeValor(const QVariant& valor);
    static void leerTramo(const QAbstractItemModel& modelo, int columna, Celdas& k, int hasta);
    bool cumple(int columna, const QString& celda, Tipo tipo, const QVariant& valor) const;
    bool cumpleCelda(int fila, int columna) const;
    bool filaCumple(int fila) const;
    Celdas& celdas(int columna, int hasta = -1) const;
    void olvidarCeldas();
    void prepararTramo();
    void aplicar(int columnaQueAngosta = -1);

    QList<QString> filtros_;
    QList<QString> plegados_; ///< the filter texts, case-folded
    std::vector<Comparacion> comparaciones_;
    QList<int> activos_;
    QList<Tipo> tipos_;
    mutable std::unordered_map<int, Celdas> celdas_;
    QList<QMetaObject::Connection> conexiones_;
    std::vector<char> aceptadas_; ///< the rows the filter matches (before one that matched nothing is set aside)
    QHash<int, QRegularExpression> patrones_; ///< text cells holding wildcards, made once per change
    bool extendido_ = false;
    bool enCualquierParte_ = false;
    bool descartarSinFilas_ = false;
    bool conservarSinFilas_ = false;
    bool descartado_ = false;
    bool comodines_ = false;
    int preparada_ = -1;
    QTimer* preparacion_ = nullptr;
};

} // namespace zelbo

class QLineEdit;

namespace zelbo {

/// The filter cells of a grid: one text box per column, kept over its column while columns
/// are resized, moved, hidden or scrolled. The caller places it directly above the grid;
/// each edit goes to the FiltroGrid at once.
class FilaFiltro : public QWidget {
    Q_OBJECT
public:
    FilaFiltro(QTableView* grid, FiltroGrid* filtro, QWidget* parent = nullptr);

    /// The cell over column c of the model, or nullptr.
    QLineEdit* celda(int columna) const;
    /// Empties every cell (and so the filter).
    void limpiar();

Q_SIGNALS:
    void filtroCambiado(int columna, const QString& texto);

private:
    void reconstruir();
    void ubicar();

    QTableView* grid_;
    FiltroGrid* filtro_;
    QList<QLineEdit*> celdas_;
};

} // namespace zelbo
