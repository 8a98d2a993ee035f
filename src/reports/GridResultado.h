#pragma once
// The result grid: a result held in memory (`ModeloResultado`), shown through the filter row's
// proxy, with the columns formatted by kind, widths remembered per window and category, header
// sorting (Ctrl + header adds a further key), the extended filter row (Enter on a data cell
// filters by that cell; a filter that matches nothing shows every row), column footers, bold
// "Total" cells and Ctrl+C. The report screen carries one; the synchronisation screen carries
// another, set apart by `OpcionesGrid`.
//
// A caller shows a new result in three steps:
//
//     grid->Preparar();                       // footers off, filter row emptied, sort undone
//     ... fill grid->modelo() (ModeloLista::cargar, or rows built in code) ...
//     grid->Mostrar(categoria, tipos, costos); // kinds, formats, remembered widths, filter row
//
// and reads what the output needs through ColumnasVisibles, FilasMostradas and Texto: the
// visible columns in order and the rows as filtered and sorted.

#include "reports/FormatoResultado.h"
#include "search/ModeloLista.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

class QTableView;

namespace zelbo {
class FilaFiltro;
namespace lista {
class OrdenLista;
}
}

namespace zelbo::reportes {

/// The result rows; a cell reading exactly "Total" shows in bold.
class ModeloResultado : public lista::ModeloLista {
    Q_OBJECT
public:
    using lista::ModeloLista::ModeloLista;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
};

class GridResultado : public QWidget {
    Q_OBJECT
public:
    explicit GridResultado(const OpcionesGrid& opciones = {}, QWidget* padre = nullptr);

    QTableView* dgrRpt;

    ModeloResultado* modelo() const { return modelo_; }
    lista::OrdenLista* filtro() const { return filtro_; }
    FilaFiltro* filaFiltro() const { return filaFiltro_; }
    const OpcionesGrid& opciones() const { return opciones_; }

    /// Before a new result: footers off, the filter row emptied, the sort undone.
    void Preparar();
    /// After the model took the new result: the definition's kinds, the filter row shown only
    /// when there are rows, the column formats and the widths remembered under
    /// "<window>\<category>".
    void Mostrar(const QString& categoria, const TiposColumnas& tipos, const QStringList& costos);
    /// Hides, sizes and formats the columns again (after a sort the first row may differ).
    void FormatearColumnas();
    /// A column is captioned "Cantidad".
    bool ColumnaCantidad() const { return cantidad_; }

    /// The model rows the grid shows, in the order shown.
    std::vector<int> FilasMostradas() const;
    /// The visible columns, left to right.
    QList<int> ColumnasVisibles() const;
    /// The text of a shown row's cell, as the grid shows it.
    QString Texto(int filaMostrada, int columna) const;
    /// Columns whose filter cell holds a condition.
    std::vector<int> ColumnasFiltradas() const;
    /// The filter row narrows the rows (a filter that matched nothing is set aside and does not).
    bool Filtrado() const;

    /// Column footers: shown or not, and their texts by column.
    void PonerPies(bool visibles, const std::map<int, QString>& textos);
    QString Pie(int columna) const;
    bool PiesVisibles() const;

Q_SIGNALS:
    /// The filter row changed (each edit, and Enter): the totals follow.
    void filtroCambiado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ordenar(int columna);
    void filtrarPorCelda();

    OpcionesGrid opciones_;
    ModeloResultado* modelo_;
    lista::OrdenLista* filtro_;
    FilaFiltro* filaFiltro_;
    FilaFiltro* pies_;
    QString subclave_;
    TiposColumnas tipos_;
    QStringList costos_;
    QList<int> orden_;
    Qt::KeyboardModifiers modsEncabezado_;
    int sinGuardarAnchos_ = 0; ///< while the program, not the user, sizes the columns
    bool cantidad_ = false;
};

} // namespace zelbo::reportes
