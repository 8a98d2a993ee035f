#pragma once
// What sale entry hands to the sales terminal: the kitchen order and the receipt journal. The
// screen holds one; until the terminal installs the real one every call does nothing.

#include "core/Dinero.h"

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

    // ---- conclusion of a sale; every call comes after the sale's commit ----
    /// Opens the cash drawer (the receipt printer's kick, or the text of the drawer's port).
    virtual void AbrirGaveta() {}
    /// Receipt head, client block and lines, for a receipt printed whole at the conclusion.
    virtual void ImprimirEncabezado() {}
    virtual void ImprimirDetalle() {}
    /// Receipt foot: subtotal, discount, cash received and the change (paid less total).
    virtual void ImprimirPie(Dinero subTotal, Dinero descuento, Dinero efectivo, Dinero vuelto) {}
    /// Prints the saved sale (1): receipt or laid-out document.
    virtual void ImprimirDocumento(int byTipo) {}
    /// Detail rows the document's layout allows (0 without a layout).
    virtual int FilasDocumento(bool forzar) { return 0; }
    /// Fits the detail to the layout; false when the user would rather not go on. Asked before
    /// the sale's transaction opens.
    virtual bool PrepararDetalleDoc() { return true; }
    /// Reduces the printed detail to the service line (documents without detail).
    virtual void ResumirDetalle() {}
};

/// Receipt geometry in characters, and the client lines a layout asks for (1 name, 2 NIT,
/// 4 address, 8 telephone).
struct AnchosTicket {
    int inAnchoTicket = 33;
    int inAnchoCantidad = 5;
    int inAnchoDescripcion = 18;
    int inAnchoMonto = 10;
    int inLineasCliente = 0;
};

/// Wraps a text longer than Ancho and pads it to Ancho: 1 left, 2 centred, else right. A text
/// as wide as the receipt continues on lines of its own; a column text continues under the
/// description column, each line but the last closed by an empty amount column. Texto
/// receives the wrapped text before padding. A width below 1 counts as 1.
QString AlinearTexto(QString& Texto, int Alineacion, int Ancho, const AnchosTicket& anchos);
/// The same on the default receipt widths.
QString AlinearTexto(const QString& texto, int alineacion, int ancho);

} // namespace zelbo::ventas
