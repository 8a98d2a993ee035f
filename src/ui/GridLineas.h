#pragma once
// The line-entry grid that purchase, order, receipt, transfer, production and stock-movement
// screens share: one model of plain text lines behind a QTableView, a column schema per
// screen, and delegates that edit a cell in place. What a key does and what an edit means is
// the screen's policy, handed in as callbacks; the grid only keeps the lines and the editors.

#include "core/Dinero.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QPoint>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>
#include <functional>

class QKeyEvent;
class QStandardItemModel;

namespace zelbo {

/// How a column is edited when the screen opens an editor on it.
enum class EditorColumna { Texto, Numero, Fecha };

struct ColumnaLinea {
    QString titulo;
    int ancho = 0; ///< pixels; 0 hides the column
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    EditorColumna editor = EditorColumna::Texto;
};

/// One line: every cell is text, as the screens read and write it.
struct LineaGrid {
    QVector<QString> celdas;
};

/// "0.00": two decimals, halves away from zero.
QString TextoMonto(Dinero monto);
QString TextoMonto(double monto);
/// A cell read as a number: the leading number of its text, 0 when it has none.
double LeerNumero(const QString& texto);

class ModeloLineas : public QAbstractTableModel {
    Q_OBJECT
public:
    /// `colDescripcion`: the column whose text makes a row "used".
    ModeloLineas(QVector<ColumnaLinea> esquema, int colDescripcion, QObject* padre = nullptr);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& valor, int rol = Qt::EditRole) override;

    const QVector<ColumnaLinea>& esquema() const { return esquema_; }
    const QVector<LineaGrid>& lineas() const { return lineas_; }
    /// Replaces every line (a failed posting gives the typed grid back this way).
    void ponerLineas(QVector<LineaGrid> lineas);

    QString celda(int fila, int col) const;
    void ponerCelda(int fila, int col, const QString& texto);
    double numero(int fila, int col) const { return LeerNumero(celda(fila, col)); }
    bool usada(int fila) const { return !celda(fila, colDescripcion_).isEmpty(); }
    /// Empties the whole line.
    void vaciarFila(int fila);
    int agregarFila();
    void insertarFila(int fila);
    void quitarFila(int fila);
    /// `filas` empty rows.
    void limpiar(int filas = 1);
    LineaGrid lineaVacia() const;

    /// What a closed editor wrote: the screen applies its rule (the cell, the amounts, the
    /// totals). `clase` is what the screen said when it opened the editor.
    std::function<void(int fila, int col, const QString& texto, int clase)> alEditar;

private:
    friend class GridLineas;
    QVector<ColumnaLinea> esquema_;
    int colDescripcion_;
    QVector<LineaGrid> lineas_;
    int claseEdicion_ = 0;
    int colDestino_ = -1;
    bool edicionAbierta_ = false; ///< an editor opened by the screen has not written back yet
};

/// Editors laid over a cell: a line box or a date box, preset with the text the screen
/// chose. Losing the focus or Enter writes back; Esc drops the edit.
class DelegadoLinea : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    void setEditorData(QWidget* editor, const QModelIndex& i) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override;

    QString preset;
    EditorColumna tipo = EditorColumna::Texto;
};

class GridLineas : public QTableView {
    Q_OBJECT
public:
    GridLineas(QVector<ColumnaLinea> esquema, int colDescripcion, QWidget* padre = nullptr);

    ModeloLineas* modelo() const { return modelo_; }
    DelegadoLinea* delegado() const { return delegado_; }

    /// Column widths of a layout (0 hides); the schema's widths when empty.
    void aplicarAnchos(const QVector<int>& anchos = {});
    /// The row a new line goes into: the current row when its current cell is empty, else a
    /// row appended (or row 0 while it is still unused).
    int FilaDestino();
    /// Opens an editor over (fila, colVista), preset with `preset`; it writes back into
    /// `colDato` (colVista when -1) through `alEditar` with `clase`.
    void editarCelda(int fila, int colVista, const QString& preset, int clase = 0, int colDato = -1,
                     EditorColumna tipo = EditorColumna::Texto);
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    /// The current cell once the open editor has closed (moving it while the editor writes
    /// back would close the editor under its own write).
    void moverTrasCerrar(int fila, int col) { pendiente_ = {fila, col}; }
    QWidget* editorAbierto() const;
    /// Writes the open editor back now and closes it (a save must not wait for the focus).
    void confirmarEdicion();

    /// The accept-button gate: while it answers false the user only moves through the cells.
    std::function<bool()> permitido;
    /// The screen's key rules on the grid; true when the key was used. A double click arrives
    /// as Enter.
    std::function<bool(QKeyEvent*)> alTecla;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    ModeloLineas* modelo_;
    DelegadoLinea* delegado_;
    QPoint pendiente_{-1, -1};
    QKeyEvent* teclaEnCurso_ = nullptr; ///< the key the screen's rules are handling
};

/// The pop-up list of a line's presentations (or any choice over a cell): Enter chooses the
/// current row, Esc and losing the focus hide it.
class ListaEmergente : public QTableView {
    Q_OBJECT
public:
    explicit ListaEmergente(QWidget* padre = nullptr);
    /// Rows of text; column 0 is the key and stays hidden.
    void llenar(const QStringList& titulos, const QVector<QStringList>& filas, const QVector<int>& anchos);
    int filas() const;
    QString valor(int fila, int col) const;
    std::function<void(int fila)> alElegir;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QStandardItemModel* datos_;
};

} // namespace zelbo
