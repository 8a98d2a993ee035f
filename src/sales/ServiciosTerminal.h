#pragma once
// What sale entry hands to the sales terminal: the kitchen order and the receipt journal. The
// screen holds one; until the terminal installs the real one every call does nothing.

#include <QDate>
#include <QString>
#include <QTime>

namespace zelbo::ventas {

class ServiciosTerminal {
public:
    virtual ~ServiciosTerminal() = default;
    /// Opens a kitchen order for the sale; returns its id (0 when none was opened).
    virtual int NuevaOrdenCocina(int idPVenta, const QDate& fecha, const QTime& hora, const QString& notas)
    {
        return 0;
    }
    /// Adds a quantity of an item to the kitchen order.
    virtual void AgregarAOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad,
                               const QString& notas, int ordenCombo, int posicion)
    {
    }
    /// Takes a quantity of an item off the kitchen order; returns the order still open (0 when
    /// its last line went, so that the next line opens a new one).
    virtual int QuitarDeOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad, int ordenCombo)
    {
        return idOrdenCocina;
    }
    /// Prints the client block of the receipt for the sale's client.
    virtual void ImprimirCliente() {}
    /// Opens the notes editor over line `fila` of the sale.
    virtual void EditarNotas(int fila) {}
    /// Offers the product's documents of line `fila` for the e-mail of the document.
    virtual void AdjuntarDocumentos(int fila) {}
    /// Appends a line to the receipt journal (and the printer when it prints at once).
    virtual void ImprimirTexto(const QString& texto) {}
};

/// Cuts a text into lines of `ancho` characters and pads it: 1 left, 2 centred, else right.
QString AlinearTexto(const QString& texto, int alineacion, int ancho);

} // namespace zelbo::ventas
