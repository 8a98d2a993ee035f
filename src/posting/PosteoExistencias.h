#pragma once
// The one rule by which every stock movement posts: the movement-log row, one header per point
// of sale and direction, lines with the running stock, their split by lot, the stock rows, the
// serial numbers and the document counter. Receipts, issues, transfers, production, sales,
// consignments, route settlements, count adjustments and annulments all post through here.

#include "core/Conexion.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace zelbo::existencias {

/// Stand-in for the serial-number capture until that screen exists: links the captured serial
/// numbers of a movement to its lines.
class CapturaNSerie {
public:
    virtual ~CapturaNSerie() = default;
    /// True when the capture holds lines that need serial numbers.
    virtual bool TieneLineas() const = 0;
    virtual void GuardarCambios(int idmovpv) = 0;
    /// What puts the capture back as it is now. Storing changes the captured rows (ranges cut,
    /// rows dropped), and a posting run again after a rollback must start from what was captured.
    virtual std::function<void()> Recordar() { return {}; }
};

/// What every line names: the header, the product, the quantity in the entered unit and
/// `unidades` base units per presentation (1 for the product itself).
struct Linea {
    int idMovPV = 0;
    int idProducto = 0;
    double cantidad = 0;
    double unidades = 1;
    QVariant valor1;      ///< kept with the line when the writer has one
    int idDerivado = 0;   ///< presentation, used at route sellers' points only
};

/// An incoming line. The lot is `idLote`, or when 0 the product's lot named `lote` (created
/// with `fechaV` when the product has no stock in a lot of that name).
struct LineaIngreso : Linea {
    int idLote = 0;
    QString lote;
    QDate fechaV;
    QString ubicacion;
    /// A line that records goods without moving stock (the components of a bought combo,
    /// which enters stock on its own line); its annulment moves none either.
    bool sinExistencia = false;
};

/// `DetalleMovPVenta.Valor1` of a line that moved no stock.
inline const QString kLineaSinExistencia = QStringLiteral("SinExistencia");

/// An outgoing line. `idLote` is used by `EgresarDeLote`; `EgresarRepartido` chooses the lots.
struct LineaEgreso : Linea {
    int idLote = 1;
    /// Recorded without moving stock, as `LineaIngreso::sinExistencia` (used by `EgresarDeLote`).
    bool sinExistencia = false;
};

/// What an issue took from one lot, in base units.
struct PiezaLote {
    int idLote = 1;
    double cantidad = 0;
};
/// Takes `cantidad` base units off the front of `piezas` (in their order) and returns them;
/// `piezas` keeps the rest. Splits an issue between the points its goods go to.
QVector<PiezaLote> SepararPiezas(QVector<PiezaLote>& piezas, double cantidad);

/// A stock row of an item at a point, as read for an issue.
struct LoteLeido {
    int idLote = 1;
    double existencia = 0;
    bool elegible = true; ///< its lot is on file: only such lots are issued from
};
/// Half the smallest step of a quantity (six decimals): a difference below it is none.
inline constexpr double kMedioMillonesimo = 0.0000005;

/// The order in which an issue takes an item's lots (over ExistenciaPVenta LEFT JOIN Lotes): lots
/// without an expiry date first, then by date; the key breaks ties the same way everywhere.
inline const QString kOrdenLotes =
    QStringLiteral("CASE WHEN Lotes.FechaV IS NULL THEN 0 ELSE 1 END, Lotes.FechaV, ExistenciaPVenta.IdLote");

/// One posting. The constructor opens the transaction, or joins the caller's; nothing is kept
/// unless `Confirmar` is reached, so a failure part-way leaves no half-written movement.
/// Errors are thrown as zelbo::ErrorBaseDatos.
class PosteoExistencias {
public:
    PosteoExistencias();

    /// Writes the movement-log row with the logged-in user, today and the time; returns IdMov.
    /// `tablas` is the operation's code (a null QVariant writes NULL).
    int AbrirMovimiento(const QVariant& tablas, const QString& descripcion, int idLlave = 0);
    /// Writes a header for one point of sale and direction (1 in, 2 out); returns IdMovPV.
    int AbrirEncabezado(int idMov, int idPVenta, int tipoM, int idDocRg, qint64 nDoc, const QDate& fecha,
                        const QString& motivo, int estado = 1);

    /// Takes the stock rows of `productos` (every lot and presentation) at the points, and with
    /// `componentes` those of the combos' components, before the operation's lines touch them:
    /// on PostgreSQL they are held until the commit, taken in one order (point, product,
    /// presentation, lot; see OrdenTomas.h) so that two stations cannot deadlock over them. A read of those rows
    /// made after it sees what every other station committed. Then the products' rows, where
    /// `Confirmar` places the operation among the writes of their costs.
    void TomarExistencias(QList<int> puntos, QList<int> productos, bool componentes = false);

    /// Takes, before a receipt writes, the stock rows its lines go into at `idPVenta` (creating
    /// the missing ones) in the order every taker uses; a line whose lot is named (`idLote` 0)
    /// gets its lot's key first, the lot created when the product has none of that name.
    void TomarIngresos(int idPVenta, QVector<LineaIngreso>& lineas);

    /// True when the header's point is a route seller's (its stock is kept by presentation).
    bool EsRutero(int idMovPV) { return encabezado(idMovPV).rutero; }

    /// Incoming line; returns the lot it went into.
    int Ingresar(const LineaIngreso& linea);
    /// Outgoing line from the given lot. Unless stock may go negative (`blVentaSinExist`), a lot
    /// that no longer holds the quantity refuses it, naming what the lot and the point hold now.
    void EgresarDeLote(const LineaEgreso& linea);
    /// Outgoing line taken from the lots in order of expiry: while the point holds enough for
    /// what remains, no lot goes below zero; otherwise the current lot takes the rest. The
    /// item's rows are taken (as `TomarExistencias`) before they are read. Returns what each
    /// lot gave, in the order taken.
    QVector<PiezaLote> EgresarRepartido(const LineaEgreso& linea);
    /// The same over the item's stock rows at the point (every lot of the line's presentation)
    /// that the caller read inside this transaction after `TomarExistencias`, in the order of
    /// `kOrdenLotes`.
    QVector<PiezaLote> EgresarRepartido(const LineaEgreso& linea, const QVector<LoteLeido>& filas);
    /// Goods that left one point enter another in the lots they left (their expiries with them):
    /// each piece an issue returned goes into its own lot. `linea` names the header, product,
    /// presentation and what the line keeps; quantities and lots are the pieces'.
    void IngresarPiezas(const LineaIngreso& linea, const QVector<PiezaLote>& piezas);
    /// The item's stock at the point as the last issue of this posting left it, when one did.
    std::optional<double> SaldoTrasEgreso(int idPVenta, int idProducto, int idDerivado) const;

    /// After the lines of a header: serial numbers through the capture (when the serial-number
    /// preference is on and the capture holds lines) and the document counter past `nDocUsado`
    /// through the numbering service: always with `avanzarSiempre`, else while `NAuto` is on;
    /// no number (0) touches no counter.
    void Terminar(int idMovPV, int idDocRg, qint64 nDocUsado, CapturaNSerie* captura = nullptr,
                  bool avanzarSiempre = false);

    /// Counter-entries for every stock header of `idMovAnulado`, under `idMovAnulacion`. A header
    /// already annulled raises error 2000 "El movimiento ya fue anulado."; goods of a receipt
    /// that have since left the lot are refused (error 2001) unless negative stock is allowed.
    void Anular(int idMovAnulado, int idMovAnulacion);

    /// Declares `idMov` an operation registered in this transaction whose every stock line this
    /// posting writes, under headers it opens: `AnotarMovido` then records what it moved from the
    /// lines as written here, without reading them back.
    void MovimientoPropio(int idMov);

    /// Records what each operation it opened headers for moved of the stock a cost counts
    /// (`costos::AnotarMovido`), once its stock lines are written; lines written after are
    /// recorded by the next call or by `Confirmar`.
    void AnotarMovido();
    /// `AnotarMovido`, then commits (the outermost guard only).
    void Confirmar();

private:
    struct Encabezado {
        int idPVenta = 0;
        int tipoM = 0;
        bool rutero = false;
        bool propio = false; ///< opened here: every line of it is known to this posting
        int idMov = 0;       ///< known for headers opened here
        bool cuenta = false; ///< its point's stock counts for costs (warehouses and sales floors)
    };
    /// A stock line of an operation declared `MovimientoPropio`, as stored.
    struct LineaContada {
        int idMov = 0;
        int idProducto = 0;
        double cantidad = 0;
        int signo = 0; ///< by its header: +1 in, -1 out; 0 a line that moved no counted stock
    };
    using Pieza = PiezaLote;

    const Encabezado& encabezado(int idMovPV);
    int resolverLote(const LineaIngreso& linea);
    int buscarLote(const LineaIngreso& linea); ///< the product's lot of the line's name, 0 when none
    int crearLote(const LineaIngreso& linea);
    [[noreturn]] void rechazarFaltante(int idPVenta, int idProducto, int idLote, int idDerivado, double hay, double cantidad);
    /// Adds `delta` to the stock row, creating it when missing; returns the row's new stock.
    double moverExistencia(int idPVenta, int idProducto, int idLote, int idDerivado, double delta, const QString& ubicacion = QString());
    double existenciaTotal(int idPVenta, int idProducto, int idDerivado);
    /// Takes back what a receipt brought in; refuses when the lot no longer holds it.
    void sacarLoQueEntro(int idPVenta, int idProducto, int idLote, int idDerivado, double cantidad);
    /// Posts one lot's part of a line: grows the header's line of that product and lot, or
    /// writes a new line (with the running stock) and its split. `signo` is +1 in, -1 out.
    /// `saldo` is the item's stock at the point after the move, when the caller knows it.
    void registrarLinea(int idMovPV, const Encabezado& e, int idProducto, int idDerivado, int idLote, double cantidad,
                        int signo, const QVariant& valor1, std::optional<double> saldo = std::nullopt);
    QVector<PiezaLote> egresarRepartido(const LineaEgreso& l, const Encabezado& e, const QVector<LoteLeido>& filas);
    int nuevaLinea(int idMovPV, int idProducto, double cantidad, double saldo, int idDerivado, const QVariant& valor1);

    Transaccion tx_;
    QHash<int, Encabezado> encabezados_;
    QHash<QString, int> lineas_; ///< header|product|presentation|lot -> IdDetMovPV, for headers opened here
    QSet<int> productosTomados_; ///< product rows this posting took (PostgreSQL)
    QSet<int> productosMovidos_; ///< products it wrote stock lines of
    bool lineasAjenas_ = false;  ///< it wrote lines under a header it did not open
    bool porAnotar_ = false;     ///< stock lines or headers since the last `AnotarMovido`
    QHash<QString, double> saldos_; ///< point|product|presentation -> stock after this posting's last issue of it
    QList<int> movimientos_;        ///< the operations whose headers were opened here, for `Confirmar`
    QSet<int> movimientosPropios_;  ///< see `MovimientoPropio`
    QHash<int, LineaContada> contadas_; ///< IdDetMovPV -> the line, for those operations
    bool anulando_ = false;
};

/// Serials whose links to a movement were taken away go back to the state and point of their
/// latest remaining link; one with none left goes to `estadoSinEnlace` at `idPVenta` (into stock
/// where an issue took it from, deleted when the movement brought it in). Deleted serials stay so.
void DevolverSeries(const QVector<int>& ids, int idPVenta, int estadoSinEnlace);

} // namespace zelbo::existencias
