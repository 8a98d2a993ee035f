#pragma once
// The sale being built on the sales screen: its lines (the 32 numbered columns that layouts,
// receipts and the serial capture read by number), the entry state the line procedures share,
// and the totals. No widgets: the screen copies its fields in and shows what comes out.

#include "core/Dinero.h"
#include "sales/ServiciosTerminal.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zelbo::ventas {

/// Column numbers of a sale line: a contract with layouts, receipts and the serial capture.
namespace Col {
inline constexpr int Cant = 0, Descripcion = 1, Precio = 2, Desc = 3, Monto = 4, IdProSer = 5, IdDerivado = 6,
                     IdTipo = 7, UBase = 8, CMin = 9, DescripcionLarga = 10, Costo = 11, Notas = 12, Peso = 13,
                     Codigo = 14, PrecioLista = 15, CantidadCargada = 20, Series = 23, GrupoCombo = 24,
                     Coleccion = 25, PorMonto = 26, PrecioSinDescuento = 27, IdPrecio = 28, Adjuntos = 29,
                     PrecioElegido = 30, CostoCodigo = 31;
inline constexpr int Total = 32;
}

/// A number cell: its value and the pattern it is shown with (empty = plain number text).
/// An empty cell has no value and reads as 0.
struct Celda {
    std::optional<double> valor;
    QString patron;
    bool vacia() const { return !valor.has_value(); }
    double numero() const { return valor.value_or(0); }
    QString texto() const;
    void poner(double v, const QString& p = QString()) { valor = v; patron = p; }
};

/// Money cell: exact amount and its pattern.
struct CeldaDinero {
    std::optional<Dinero> valor;
    QString patron;
    bool vacia() const { return !valor.has_value(); }
    Dinero monto() const { return valor.value_or(Dinero()); }
    QString texto() const;
    void poner(Dinero v, const QString& p) { valor = v; patron = p; }
};

/// One sale line (one data row of `mshVenta`).
struct LineaVenta {
    Celda cantidad;              // 0
    QString descripcion;         // 1
    CeldaDinero precio;          // 2
    CeldaDinero descuento;       // 3
    CeldaDinero monto;           // 4
    Celda idProSer;              // 5
    Celda idDerivado;            // 6
    Celda idTipo;                // 7
    Celda uBase;                 // 8
    Celda cMin;                  // 9
    QString descripcionLarga;    // 10
    CeldaDinero costo;           // 11
    QString notas;               // 12
    QString peso;                // 13 as shown ("###,###,###0.00")
    QString codigo;              // 14
    CeldaDinero precioLista;     // 15
    Celda cantidadCargada;       // 20
    QString series;              // 23
    Celda grupoCombo;            // 24
    Celda coleccion;             // 25
    QString porMonto;            // 26 ("1")
    QString precioSinDescuento;  // 27
    Celda idPrecio;              // 28
    QString adjuntos;            // 29
    QString precioElegido;       // 30
    QString costoCodigo;         // 31
    bool roja = false;           ///< painted with the price or stock warning

    QString texto(int col) const;
    /// Leading-number reading of a cell, as every procedure reads them back.
    double valor(int col) const;
    bool esItem() const { return idProSer.numero() > 0; }
};

/// The sale's figures as the total fields show them.
struct TotalesVenta {
    Dinero subtotal, total, costo, ahorro;
    double peso = 0;
    qint64 puntos = 0;
    QString letras, pesoTexto, articulos;
};

/// The sale on one sales screen and the state its line procedures share.
class Venta {
public:
    Venta();

    // ---- lines: grid rows 1..filas()-1 (row 0 is the header) ----
    std::vector<LineaVenta> lineas;
    int filas() const { return int(lineas.size()) + 1; }
    LineaVenta& linea(int fila) { return lineas.at(size_t(fila - 1)); }
    const LineaVenta& linea(int fila) const { return lineas.at(size_t(fila - 1)); }
    QString texto(int fila, int col) const;
    double valor(int fila, int col) const;
    /// Appends an empty line (or inserts one before `fila`) and returns its row.
    int agregarFila(int antesDe = 0);
    /// The sale holds at least one line (row 1 has a quantity).
    bool tieneLineas() const;

    // ---- entry state ----
    int inFila = 0;                 ///< the current line's row
    int filaCursor = 1, colCursor = 0; ///< the grid's cursor
    int lnIdClienteVenta = 0;
    int lnIdTipoCliente = 1;
    int lnIdPrecioSel = 0;
    Dinero cyPrecioDirecto;         ///< a given price (-1 price id) or the amount of a sale by amount
    int lnPrecioCombo = 0;
    int lnIdPrecio = 0;             ///< price id of the item being entered; -1 = sale by amount
    bool blComboEnCarga = false;
    int inNumeroCombo = 0;
    int lnIdColeccion = -1;
    bool blLineaCalculada = false;
    bool blAjusteDescuento = false;
    bool blSinStock = false;
    bool blCanjePuntos = false;
    qint64 lnPuntosCliente = 0;
    qint64 lnPuntosCanje = 0;
    bool blConsignado = false;
    bool blCargandoDoc = false;
    int inTipoD = 0;
    int lnLimiteFilas = 0;
    int lnIdOrdenCocina = 0;
    double sgFactorPuntos = 0;
    Dinero cyDescuento;             ///< `txtDesc`, the sale discount
    /// Collections of the sale: IdColeccion and its combined quantity.
    std::vector<std::pair<qint64, int>> rsColecciones;

    // ---- what the screen's fields hold ----
    int idPVenta = 0;               ///< bound value of `dcbEgreso`
    QString sala;                   ///< text of `dcbEgreso`
    bool salaBloqueada = false;
    double cantidadP = 1;           ///< `txtCantidadP`
    QString notasCocina;            ///< `txtNotasF`
    QDate fecha;                    ///< `dtpFecha`
    int inAnchoCant = 6, inAnchoDesc = 19, inAnchoMonto = 8; ///< receipt columns

    TotalesVenta totales;

    /// Kitchen order and receipt of the terminal; a no-op until one is installed.
    ServiciosTerminal* terminal();
    void instalarTerminal(ServiciosTerminal* t) { terminal_ = t; }

    /// Clears the lines and the entry state for a new sale (the client stays when `conservar`).
    void NuevaVenta(bool conservarCliente = false);
    /// Recomputes the line at `inFila`.
    void CalcularLinea();
    /// Row of the first line of that item that may take more quantity, or -1.
    int BuscarLinea(int IdProducto, int IdDerivado, double IdTipo);
    /// Collection row of rsColecciones, or nullptr.
    std::pair<qint64, int>* coleccion(qint64 id);

private:
    ServiciosTerminal* terminal_ = nullptr;
};

/// Recomputes the totals from the lines; returns the row-limit warning when it applies (the
/// screen shows it), empty otherwise.
QString CalcularTotales(Venta& v);
/// The points of a run of a sale's lines.
struct PuntosTramo {
    qint64 canje = 0;   ///< what its goods cost, in a sale paid with points
    qint64 ganados = 0; ///< what it earns
};
/// What each run of lines spends and earns as part of the sale `v` (its client, whether it is
/// paid with points, its points per currency unit): the runs are the sale's lines in order,
/// each counted on from those before it, so that together they make the whole sale's figures.
std::vector<PuntosTramo> PuntosPorTramos(const Venta& v, const std::vector<std::vector<LineaVenta>>& tramos);
/// "Total Articulos: " and the sum of the quantities.
QString ContarArticulos(const Venta& v);

/// A price read back as the price pattern shows it.
Dinero EnFormato(Dinero monto, const QString& patron);
/// Plain number text ("2.5", "4").
QString TextoNumero(double v);

} // namespace zelbo::ventas
