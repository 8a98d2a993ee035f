#pragma once
// The rows of a search list, held in memory after one query: the grid reads them through the
// filter row's proxy, which narrows and sorts them without asking the server again.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QSqlQuery;

namespace zelbo::lista {

/// What the filter and the column formats know of a field.
enum class TipoCampo { Entero, Numero, Fecha, Texto, Otro };

struct Columna {
    QString campo;              ///< data field, also the caption
    TipoCampo tipo = TipoCampo::Texto;
    int largo = 0;              ///< defined size of a text field, 0 when the database does not say
    bool visible = true;
    bool redimensionable = true;
    int ancho = 0;              ///< pixels; 0 leaves the grid's own width
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    QString formato;            ///< number or date pattern of the displayed text
    bool editable = false;      ///< the user edits its cells in place
    /// Codes the column holds and the texts shown for them (a value list); empty for none.
    std::vector<std::pair<qint64, QString>> valores;

    static Columna de(const QString& campo, TipoCampo tipo, int largo = 0)
    {
        Columna c;
        c.campo = campo;
        c.tipo = tipo;
        c.largo = largo;
        return c;
    }
};

class ModeloLista : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloLista(QObject* padre = nullptr);

    /// Replaces the list by every row of an executed query, typing the columns from the driver
    /// and, where it does not say, from the values.
    void cargar(QSqlQuery& consulta);
    /// Replaces the list by columns whose rows the caller appends.
    void definir(std::vector<Columna> columnas);
    void agregarFila(std::vector<QVariant> fila);
    /// Appends an empty row and gives its cells, to be filled in place: a long list is not
    /// built row by row in vectors of its own first.
    QVariant* nuevaFila();
    /// Room for `filas` rows, so that a long list is not copied as it grows.
    void reservar(int filas);
    /// Call after the last agregarFila.
    void terminarCarga();
    /// The columns and rows, handed from a model filled on another thread to the one shown.
    struct Contenido {
        std::vector<Columna> columnas;
        std::vector<QVariant> filas;
    };
    Contenido soltar() { return {std::move(columnas_), std::move(filas_)}; }
    /// Replaces the rows in one reset; their columns must be the ones defined here.
    void tomar(Contenido c);
    void vaciar();
    /// Sets a cell as an edit does (its column's editable flag aside) and tells the views.
    void ponerValor(int fila, int col, const QVariant& v);

    /// Lets `f` change every value of column `col` in place (a caller that knows the column's
    /// kind better than the driver did). The caller resets the view afterwards.
    void convertirColumna(int col, const std::function<void(QVariant&)>& f);

    const std::vector<Columna>& columnas() const { return columnas_; }
    Columna& columna(int i) { return columnas_[size_t(i)]; }
    /// Position of a column by its data field, without regard to case; -1 when there is none.
    int indiceColumna(const QString& campo) const;
    bool abierta() const { return abierta_; }

    int filas() const { return int(filas_.size() / std::max<size_t>(1, columnas_.size())); }
    /// Raw value (also the edit role) and shown text of a row.
    QVariant valor(int fila, int col) const;
    QString texto(int fila, int col) const;

    /// Text colour of the rows: by the "Existencia" column (and by "Estado" for the sale list).
    void colorearFilas(bool si, bool coloresLista, bool porEstado);

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    /// Edits of editable columns; an empty text stores NULL.
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;

    /// Text of a value as the column shows it.
    QString textoValor(const QVariant& v, const Columna& c) const;
    /// Colour of a row, invalid when the rule leaves it unchanged.
    QColor colorFila(int fila) const;

private:
    const QVariant& crudo(int fila, int col) const { return filas_[size_t(fila) * columnas_.size() + size_t(col)]; }
    QVariant& crudo(int fila, int col) { return filas_[size_t(fila) * columnas_.size() + size_t(col)]; }
    void inferirTipos(const std::vector<bool>& porValores);

    std::vector<Columna> columnas_;
    std::vector<QVariant> filas_;   // row-major
    bool abierta_ = false;
    bool colorear_ = false;
    bool coloresLista_ = false;
    bool porEstado_ = false;
};

/// How a column shows: width in pixels (0 leaves the grid's own), the display format of a
/// number or date, the alignment (none leaves it).
struct FormatoColumna {
    int ancho = 0;
    QString formato;
    Qt::Alignment alineacion;
};
/// What the grids that share the rule of FormatoPorTipo set apart.
struct AnchosPorTipo {
    int entero = 60;
    int numero = 100;
    QString formatoNumero = QStringLiteral("Currency");
};
/// The one rule by a field's kind: whole and decimal numbers right-aligned, dates centred as
/// "dd/MMM/yyyy" or, when `primerValor` falls on 1 January 1900 (a time of day alone), as
/// "hh:mm:ss"; texts left-aligned, 100 wide below 50 characters of defined size (`largo`, 0 for
/// an unbounded or unknown text) and 225 otherwise.
FormatoColumna FormatoPorTipo(TipoCampo tipo, int largo, const QVariant& primerValor, const AnchosPorTipo& anchos = {});

/// Type of a field as the filter sees it, from a database value type.
TipoCampo TipoDeMetaTipo(int metaTipo);

/// Defined size of a text field of the data model, by name (accents and case ignored; the
/// largest where several tables share the name); 0 for an unbounded text or an unknown name.
int LargoDefinido(const QString& campo);

} // namespace zelbo::lista
