#pragma once
// What every screen shares: borderless dragging (refused on an 800×600 screen unless the
// screen allows it), the right-click window list, apostrophes typed as grave accents, the
// grid filter row, remembered column widths and costs kept from users who may not see them.

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>
#include <QWidget>

class QMenu;
class QTableView;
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
/// Stores a column's width each time the user resizes it.
void RecordarAnchosColumnas(QTableView* grid, const QString& subclave);
/// Stores one column's width as a resize does: its width, or "0" while it is hidden.
void GuardarAnchoColumna(QTableView* grid, const QString& subclave, int columna);

/// Costs are for the user "Administrador" and for supervisors.
bool PuedeVerCostos();
/// For other users: hides every widget of the screen that carries the property "Costo" = true.
void OcultarCostos(QWidget* pantalla);
/// For other users: hides the columns of the grid captioned as given.
void OcultarColumnasCosto(QTableView* grid, const QStringList& titulos);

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

protected:
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override;

private:
    Tipo tipoDe(int columna, const QVariant& valor) const;
    bool cumple(int columna, const QString& celda, Tipo tipo, const QVariant& valor) const;
    void aplicar();

    QList<QString> filtros_;
    QList<int> activos_;
    QList<Tipo> tipos_;
    mutable QHash<int, Tipo> tiposVistos_; ///< automatic types found in the data
    QHash<int, QRegularExpression> patrones_; ///< text cells holding wildcards, made once per change
    bool extendido_ = false;
    bool enCualquierParte_ = false;
    bool descartarSinFilas_ = false;
    bool descartado_ = false;
    bool comodines_ = false;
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
