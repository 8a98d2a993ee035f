#pragma once
// The sale's lines fitted to the detail list of a layout document: long descriptions, serial
// numbers and notes wrapped by printed width into rows of their own under their line, the
// rows compared with what the list holds, serial numbers written into the grid, and the
// detail reduced to its services. The sales screen, the cash desk and the reprint screen each
// fit their own grid.

#include <QString>
#include <memory>
#include <vector>

class QTableWidget;

namespace zelbo::ventas {

class Venta;

/// The grid being fitted, by row and numbered column.
class GridDetalle {
public:
    virtual ~GridDetalle() = default;
    virtual int filas() const = 0;
    virtual QString texto(int fila, int col) const = 0;
    virtual void poner(int fila, int col, const QString& texto) = 0;
    /// A new empty row at `fila` (the rows from there move down).
    virtual void insertarFila(int fila) = 0;
    virtual void quitarFila(int fila) = 0;
    virtual void vaciarFila(int fila) = 0;
};

/// The sales screen's grid: row 0 is the caption row, row n the sale's line n.
std::unique_ptr<GridDetalle> GridDeVenta(Venta& v);
/// A flex grid of the cash desk or the reprint screen (no caption row).
std::unique_ptr<GridDetalle> GridDeTabla(QTableWidget& t);

enum class VarianteDetalle { Ventas, Caja, Reimpresion };

/// One captured serial number or range.
struct SerieCapturada {
    int idProducto = 0, idDerivado = 0;
    QString nserie, nserieFin;
};

/// The serial numbers stored under a sale's stock movement (movement log id).
std::vector<SerieCapturada> SeriesDeMovimiento(int idMov);

/// The detail list of a layout: the first element captioned "Descripción" bound to "mshVenta".
struct ListaDetalle {
    bool hallada = false;
    QString fuente, estilo;
    int puntos = 0, filas = 0, ancho = 0;
};
ListaDetalle LeerListaDetalle(const QString& archivo);

class DetalleDocumento {
public:
    DetalleDocumento(GridDetalle& grid, VarianteDetalle variante);

    QString stArchivoFormato;
    /// The screen's row counter; after a preparation it stands past the last row.
    int inContador = 0;

    /// Prepares the grid for the layout; false when the user chose not to go on.
    bool PrepararDetalleDoc();
    /// Rows the layout's detail list allows: 0 without a layout or without a limit (unless
    /// Forzar), 1000 when the header's end comes before the list.
    int FilasDocumento(bool Forzar) const;
    /// Appends the serial numbers to the first line of each item.
    void AnotarSeries(const std::vector<SerieCapturada>& series);
    /// Only the service lines stay; the first carries the sale's total.
    void ResumirDetalle(const QString& total);

    /// Pieces of a text as the detail list prints it, cut back at Marca where a word would break.
    static std::vector<QString> Partir(const QString& texto, const ListaDetalle& lista, const QString& marca);

private:
    int primera() const { return variante_ == VarianteDetalle::Ventas ? 1 : 0; }
    int colSeries() const { return variante_ == VarianteDetalle::Ventas ? 23 : 12; }
    int colNotas() const { return variante_ == VarianteDetalle::Ventas ? 12 : 13; }
    void colocar(const QString& texto, const ListaDetalle& lista, const QString& marca, bool enLinea);

    GridDetalle& g_;
    VarianteDetalle variante_;
};

} // namespace zelbo::ventas
