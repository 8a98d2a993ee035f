// Post and annul: every operation that can be annulled, by every path that annuls it, is
// posted through the program's own postings and annulled as its screen does; what the business
// holds afterwards must be what it held before, or the annulment refuses and nothing changes.

#include "route/MonetarioPrueba.h"

#include "accounts/ConsultasAnulacion.h"
#include "catalog/EscrituraCatalogo.h"
#include "catalog/Series.h"
#include "posting/CambioOrden.h"
#include "posting/CapturaSeries.h"
#include "core/Dinero.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoConciliacion.h"
#include "posting/PosteoCorteCaja.h"
#include "posting/PosteoMovBanco.h"
#include "posting/PosteoMovCaja.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoPagoProveedor.h"
#include "posting/PosteoAbonosCliente.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"
#include "purchasing/Compra.h"
#include "purchasing/PosteoCompra.h"
#include "route/CuadreMonetario.h"
#include "route/Comisiones.h"
#include "route/PosteoCuadre.h"
#include "route/Despacho.h"
#include "posting/CreditoVuelto.h"
#include "sales/CobroCaja.h"
#include "sales/ConsignacionRutero.h"
#include "sales/DivisionVenta.h"
#include "schema/Esquema.h"
#include "search/ModeloLista.h"
#include "workshop/OrdenServicio.h"
#include "sales/PosteoVenta.h"
#include "stock/Conciliacion.h"
#include "stock/Ingresos.h"
#include "stock/LineasIngreso.h"
#include "stock/PrecioPredeterminado.h"
#include "stock/Produccion.h"
#include "stock/Traspasos.h"
#include "support/FotoNegocio.h"
#include "support/OperacionesPrueba.h"

#include <QSqlQuery>

#include <functional>
#include <ostream>

using namespace zelbo;

namespace {

// Runs business operations against a seeded database and checks that annulling them puts the books
// back. The fixture seeds products, stock, registers and accounts, small builders post through the
// program's own calls, and `casos` pairs each operation with a path that annuls it. `recorrer`
// takes a snapshot, posts, annuls and compares, row after row on the same database, so what a
// refused row or a preparation leaves behind is there for the rows after it. Preferences are
// globals: helpers switch them on and `restablecer` puts them back between rows. The tests after
// the table follow split sales' serials, loyalty points and typed document numbers step by step.
constexpr int kAceite = 1, kCombo = 3, kYogur = 7, kRadio = 8, kAgua = 100, kCafe = 101, kJugo = 500, kGalleta = 501;
// The room and the warehouse, as `IdPVenta` values. `SetUp` also creates the workshop as point 5,
// which the helpers write as a plain number.
constexpr int kSala = 1, kBodega = 2;
// Keys in two different tables that happen to share the value 1: the register in `Cajas`, seeded
// with 500, and the account in `Cuentas`, seeded with 1000. Keep them apart in calls such as a
// deposit, which takes both.
constexpr int kCaja = 1, kBanco = 1;

// Read once when the program starts, so the documents dated with it share one day even if a run
// passes midnight.
const QDate kHoy = QDate::currentDate();

/// A line of the stock grids: quantity, name, unit cost and amount, product, units, lot.
LineaGrid lineaGrid(int producto, double cantidad, double costo = 5)
{
    // The cells start as 21 empty strings and are addressed by the `colIng` positions, so a cell
    // not set here reaches the posting as empty text. Callers fill further ones themselves, such
    // as `Precio`, `Lote` or `IdDetalleC`.
    LineaGrid l{QVector<QString>(21)};
    l.celdas[stock::colIng::Cantidad] = QString::number(cantidad);
    l.celdas[stock::colIng::Producto] = QStringLiteral("Producto %1").arg(producto);
    l.celdas[stock::colIng::ValorU] = TextoMonto(costo);
    // Unit cost times quantity, so the two amounts of the line agree: 3 at 10 gives 30, which is
    // also what a return's note has to be worth.
    l.celdas[stock::colIng::Total] = TextoMonto(costo * cantidad);
    l.celdas[stock::colIng::IdProducto] = QString::number(producto);
    // One base unit for each unit of quantity, together with derivative 0 below. A line in a
    // presentation has to change both.
    l.celdas[stock::colIng::UBase] = QStringLiteral("1");
    // Lot 1 is where `SetUp` puts the stock of the products without lots. Yogur lies in lots 2 and
    // 3, so its lines overwrite this cell.
    l.celdas[stock::colIng::IdLote] = QStringLiteral("1");
    l.celdas[stock::colIng::IdDerivado] = QStringLiteral("0");
    l.celdas[stock::colIng::Marca] = QStringLiteral("1");
    return l;
}

/// A receipt line that carries its cost for "update costs".
LineaGrid lineaIngreso(int producto, double cantidad, double costo)
{
    LineaGrid l = lineaGrid(producto, cantidad, costo);
    // `lineaGrid` leaves this cell empty. The receipts that set `actualizarCostos` build their
    // lines here so that there is a cost to take over.
    l.celdas[stock::colIng::Costo] = TextoMonto(costo);
    return l;
}

/// A purchase line as its grid holds it.
LineaGrid lineaCompra(int producto, double cantidad, double costo)
{
    using namespace compras;
    // Sized by `col::Total`, so valid positions run from 0 to one below it and the `Total` column
    // itself has no cell. The amount of the line goes into `Importe`.
    LineaGrid l{QVector<QString>(col::Total)};
    l.celdas[col::Cantidad] = QString::number(cantidad);
    l.celdas[col::Descripcion] = QStringLiteral("Producto %1").arg(producto);
    l.celdas[col::Costo] = TextoMonto(costo);
    // `compra` adds up these cells to get the total of the purchase, so a quantity or cost changed
    // after this line was built must change this text too.
    l.celdas[col::Importe] = TextoMonto(cantidad * costo);
    l.celdas[col::IdProducto] = QString::number(producto);
    l.celdas[col::Unidades] = QStringLiteral("1");
    l.celdas[col::IdLote] = QStringLiteral("1");
    l.celdas[col::IdDerivado] = QStringLiteral("0");
    return l;
}

// `monto` is the amount of the whole line, not a unit price: `lineaVenta(kAgua, 2, 60)` sells two
// for 60 together. `vender`, `reemplazar` and `divididaConSeries` add these amounts up to know
// what has to be paid.
ventas::LineaVenta lineaVenta(int producto, double cantidad, double monto)
{
    ventas::LineaVenta l;
    l.descripcion = QStringLiteral("Producto %1").arg(producto);
    l.cantidad.poner(cantidad);
    l.idProSer.poner(producto);
    // Derivative 0 with one base unit: the product itself is sold, not a presentation of it.
    l.idDerivado.poner(0);
    l.idTipo.poner(1);
    l.uBase.poner(1);
    l.monto.poner(Dinero::desdeDouble(monto), QString());
    return l;
}

/// The serials a sale's capture hands to the posting, stored by the capture's own save.
struct CapturaPrueba : existencias::CapturaSeries {
    // Filled by the test before posting. `Series` and `GuardarCambios` both read it, so the units
    // the posting sees and the rows it stores come from the same list.
    QVector<series::FilaSerie> filas;
    void CargarProductos() override { CargarProd = true; }
    void Mostrar() override {}
    QVector<existencias::SerieCapturada> Series() const override
    {
        // Reduces each row to product, derivative and the two ends of the serial range. A single
        // serial has an empty `NSerieFin`; a range such as RS-10 to RS-14 is one entry, not five.
        QVector<existencias::SerieCapturada> r;
        for (const auto& f : filas) r.append({f.IdProducto, f.IdDerivado, f.NSerie, f.NSerieFin});
        return r;
    }
    void GuardarCambios() override
    {
        // The key goes through a local variable because `GuardarSeries` may change it. Whatever it
        // holds after the call is written back to `idmovpv`, so the capture keeps the key its rows
        // were stored under.
        int id = idmovpv;
        series::GuardarSeries(filas, false, series::ContextoDeCaptura(*this, false), id);
        idmovpv = id;
    }
    void Descargar() override {}
};

/// How the sale is paid: in cash, on credit, or part cash and the rest on credit.
enum class PagoVenta { Efectivo, Credito, Mixto };

// One row of the round trip. The members from `luego` on have defaults and the ones before can be
// left out at the end of a row, so a plain case stops after `anular`. A `{}` in a row skips
// `preparar` or `luego` to reach a later member.
struct Caso {
    const char* operacion;
    const char* via;
    // Runs after the first snapshot, so everything it stores must be undone by the annulment. It
    // returns what `anular` expects: the log row's `IdMov` for the transaction lists, but the
    // document's own key for the notes, whose screens delete by it.
    std::function<int()> postear;      ///< the key the path annuls
    // Called with the posted key and, when `luego` returned one, a second time with that key. It
    // must therefore work for any key of its kind and not remember the first.
    std::function<bool(int)> anular;   ///< false: refused
    // What it stores is part of the state to return to and is not annulled after the row. Later
    // rows can find it there, for example an open payable or a receivable.
    std::function<void()> preparar;    ///< before the first snapshot: preferences, earlier documents
    // Compared as a piece of the messages shown, so the text may stop before a number or a name
    // that changes from run to run.
    QString rechazo;                   ///< the refusal expected; empty: the annulment must be exact
    /// What stands on the operation, done after it: the operation's annulment leaves `tras` among
    /// the rows, then the later one's key (0: none, as for a hand edit) is annulled by the same
    /// path, and the books differ from before by `queda` only.
    std::function<int()> luego = {};
    // A complete snapshot row, such as `costo|1|8`. It is looked up as a whole element, so part of
    // a row does not match.
    QString tras = {};
    // The complete difference text from `DiferenciasFoto`, its removed and added rows included.
    // Empty means that the books must match exactly.
    QString queda = {};
};

// GoogleTest finds this function by its name and uses it in `PrintToString`, which `recorrer` puts
// into the trace. Without it a failing row would be shown as raw bytes instead of operation and
// path.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.operacion << " / " << c.via; }

// Carries the seeded data, the posting helpers and the annulment paths that the tests share. The
// helpers that hand out sale, purchase or stock numbers need the object; those that need nothing
// but the database are static and can be used in lambdas without a capture.
class IdaVuelta : public prueba::PruebaMonetario {
protected:
    void SetUp() override
    {
        PruebaMonetario::SetUp();
        // A fatal failure or a skip in the base class only leaves that function, and control comes
        // back here. Without this check the inserts below would run against a database that was
        // not prepared.
        if (HasFatalFailure() || IsSkipped()) return;
        // Aceite costs 5 with 10 at the room; the combo holds two of it and costs 30.
        sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, "
                           "CodBar, IdProveedor) VALUES (1, 1, 1, 1, 1, 'AC', 'Aceite', 5, 1, 1, '7401', 1), "
                           "(3, 3, 1, 1, 1, 'CO', 'Combo Aceite', 30, 1, 1, '7403', 1)"));
        // Two Aceite in one Combo. This is why a change in Aceite's cost moves the Combo's by
        // twice as much, the figure that the cost rows check.
        sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                           "VALUES (3, 0, 1, 1, 0, 2, 0, 1)"));
        // The arguments are point, product, derivative, lot and quantity: 10 Aceite at the room in
        // lot 1, the quantity that the average cost examples start from.
        existencia(kSala, kAceite, 0, 1, 10);
        // Yogur only in lots: 3 of March's and 5 of January's, which goes first.
        sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, "
                           "CodBar, IdProveedor) VALUES (7, 1, 1, 1, 1, 'YO', 'Yogur', 4, 1, 1, '7407', 1)"));
        existencia(kSala, kYogur, 0, 2, 3);
        // The two lots hold 3 and 5, so a sale of 6 cannot be served from one of them: lot 3 gives
        // its 5 and lot 2 the last one. The annulment then has to return each quantity to its own
        // lot.
        existencia(kSala, kYogur, 0, 3, 5);
        // Radio sold by serial: RS-1 to RS-3 at the room.
        sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, "
                           "CodBar, IdProveedor) VALUES (8, 1, 1, 1, 1, 'RA', 'Radio', 50, 1, 1, '7408', 1)"));
        // Three units for the three serials inserted next. Keep quantity and serial count the same
        // when adding serials here.
        existencia(kSala, kRadio, 0, 1, 3);
        sql(QStringLiteral("INSERT INTO NSerie (IdNSerie, IdProducto, IdDerivado, IdPadre, IdPVenta, NSerie, NSerieFin, Estado) VALUES "
                           "(1, 8, 0, 0, 1, 'RS-1', '', 1), (2, 8, 0, 0, 1, 'RS-2', '', 1), (3, 8, 0, 0, 1, 'RS-3', '', 1)"));
        esquema::CrearEstructurasFaltantes(true);
        // The document type `ordenServicio` numbers its orders with.
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (10, 100, 'Orden Taller', 9, 1)"));
        // Point 5 is the workshop. Orders are opened there and their parts are transferred to it.
        sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (5, 'Taller Central', 3, 1)"));
        // 50 of each at both points. The count adjustment row relies on this figure, since it
        // declares 50 as the stock seen when the count was made.
        for (int punto : {kSala, kBodega})
            for (int producto : {kAgua, kCafe, kJugo}) existencia(punto, producto, 0, 1, 50);
        // Gives the register cash to pay out, so that the supplier payments, expenses and
        // transfers between registers have something to draw on.
        sql(QStringLiteral("UPDATE Cajas SET Balance = 500 WHERE IdCaja = 1"));
        // A second register, at the warehouse and with nothing in it, as the destination of the
        // cash transfer.
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (2, 2, 'Caja Bodega', 0, 1)"));
        sql(QStringLiteral("UPDATE Cuentas SET Balance = 1000 WHERE IdCuenta = 1"));
        // Types for the purchases (20), the stock movements (21) and the dispatches (22). The
        // helpers refer to them by these numbers.
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (20, 1, 'Factura Compra', 1, 1), "
                           "(21, 1, 'Ingreso', 3, 1), (22, 1, 'Despacho', 4, 1)"));
    }
    void TearDown() override
    {
        // The preferences are globals and outlive the fixture, so they are put back before the
        // base class takes the rest down. Otherwise serials, points or the cash desk mode would
        // stay on for the next test of the process.
        restablecer();
        PruebaMonetario::TearDown();
    }
    static void restablecer()
    {
        // Defaults first, then the two settings these tests rely on: the order matters because the
        // first call would overwrite them. `recorrer` calls this before each row's own
        // preparation, which may then switch on what the row needs.
        PreferenciasPorOmision();
        blRuteros = true;
        blCajaVentas = false;
    }

    // --- Postings, as the screens call them -------------------------------------------------

    qint64 siguienteVenta() { return ++nVenta_; }

    // A sale to Ana with a fresh number. `monto` must be the sum of the lines it will be saved
    // with, because the payment helpers work out their amount from the lines and not from this
    // field.
    ventas::VentaPorGuardar venta(Dinero monto)
    {
        ventas::VentaPorGuardar d;
        // A value other than 0 also tells `vender` and `reemplazar` that the caller built the
        // sale. They replace one whose `idDocRg` is still 0 with their own.
        d.idDocRg = 2;
        d.documento = QStringLiteral("Factura");
        d.nDoc = siguienteVenta();
        // The screen's proposal: where another posting of the round stored it, the sale moves on.
        d.numeroPropuesto = true;
        d.idPVenta = kSala;
        d.idCliente = 10;
        d.cliente = QStringLiteral("Ana López");
        d.fecha = kHoy;
        d.monto = monto;
        return d;
    }
    /// Ana's payment of `monto` into the register under `idMov`; the caller says how she pays.
    static Pago pagoDe(int idMov, const QString& texto, Dinero monto)
    {
        // Leaves out how the money comes. Cash, documents or deposits are added by the caller, who
        // also has to call `PostearPago`.
        Pago p;
        p.idCliente = 10;
        // Both dates are today. A payment on credit gets its due date separately, in `pagoVenta`.
        p.fechaVenta = p.fecha = kHoy;
        p.totalAPagar = monto;
        p.idMov = idMov;
        p.idCaja = kCaja;
        p.descripcion = texto;
        return p;
    }
    /// The payment dialog's save of a sale, as frmPagoVenta posts it.
    static std::function<void(int, const QString&)> pagoVenta(PagoVenta pago, Dinero monto)
    {
        // Captured by value, because the returned function is stored in `guardarPago` and runs
        // later, inside the posting, when the arguments of `pagoVenta` are gone.
        return [pago, monto](int idMov, const QString& texto) {
            Pago p = pagoDe(idMov, texto, monto);
            // Whatever is not covered by cash becomes a receivable, which gets a due date 30 days
            // ahead. A sale paid in full has no need of one.
            if (pago != PagoVenta::Efectivo) p.fechaPago = kHoy.addDays(30);
            // Mixed payment puts 40 in cash whatever the amount, so the sale has to be above 40 to
            // leave something on credit: of 100, 60 stay owed. On credit the cash is zero.
            p.efectivo = pago == PagoVenta::Efectivo ? monto : pago == PagoVenta::Mixto ? Dinero(40) : Dinero();
            PostearPago(p);
        };
    }
    /// A sale of `monto` paid as `pagar` posts it.
    int venderPagado(Dinero monto, std::function<void(Pago&)> pagar, std::vector<ventas::LineaVenta> lineas)
    {
        ventas::PosteoVenta p;
        // Prepares the payment and leaves the rest to `pagar`, which must post it itself. A
        // callback that fills in the fields but does not call `PostearPago` would store a sale
        // without its payment.
        p.guardarPago = [monto, pagar](int idMov, const QString& texto) {
            Pago g = pagoDe(idMov, texto, monto);
            pagar(g);
        };
        return p.Guardar(venta(monto), lineas).idMov;
    }
    // Posts a sale for the sum of its lines, paid as asked. The default argument is an empty sale,
    // recognised by `idDocRg` 0 and replaced with a fresh one. A sale passed in keeps its own
    // number, state and points.
    ventas::ResultadoVenta vender(PagoVenta pago, std::vector<ventas::LineaVenta> lineas, ventas::VentaPorGuardar d = {})
    {
        Dinero monto;
        // The payment is for this sum, not for `d.monto`. With a sale passed in, the two agree
        // only if the caller made them agree.
        for (const auto& l : lineas) monto += l.monto.monto();
        if (d.idDocRg == 0) d = venta(monto);
        ventas::PosteoVenta p;
        p.guardarPago = pagoVenta(pago, monto);
        return p.Guardar(d, lineas);
    }
    /// The sale replaced: loaded by its number and saved again with the same lines (and what `d`
    /// says, when given).
    int reemplazar(const ventas::ResultadoVenta& anterior, std::vector<ventas::LineaVenta> lineas, ventas::VentaPorGuardar d = {})
    {
        Dinero monto;
        for (const auto& l : lineas) monto += l.monto.monto();
        if (d.idDocRg == 0) d = venta(monto);
        // Marks the sale as loaded from storage, and the next line says which one. Together they
        // make the save a replacement instead of a further sale.
        d.documentoCargado = true;
        // Needs the movement, the sale key and the number of the earlier sale, which is why
        // `cargada` reads these three. The 2 is the document type that `venta` gives its sales.
        d.cargadas.push_back({anterior.idMov, anterior.idVenta, 2, anterior.nDoc});
        ventas::PosteoVenta p;
        // The replacement is paid in cash, however the earlier sale was paid. In the rows that
        // replace a credit sale, the receivable must be gone and the cash returned once the
        // replacement is annulled.
        p.guardarPago = pagoVenta(PagoVenta::Efectivo, monto);
        return p.Guardar(d, lineas).idMov;
    }

    /// A cash desk's sale of Agua 30 and Café 70, stored as a part for each line: the first
    /// part's movement.
    int dividida(const std::function<void(ventas::VentaPorGuardar&)>& ajustar)
    {
        // Stays on after this returns, so the annulment in the row runs in the same mode as the
        // sale. `restablecer` switches it off before the next row.
        blCajaVentas = true;
        ventas::VentaPorGuardar d = venta(Dinero(100));
        ajustar(d);
        // Reads what the order looks like before the sale is posted, as the sales row for order 77
        // does. It has to come after `ajustar`, which is what sets the order.
        if (d.idOrdenServicio != 0) d.cambioOrden = posteo::CambioOrden(d.idOrdenServicio);
        ventas::PosteoVenta p;
        // No payment callback is set, so the parts remain waiting in the queue. The first part's
        // movement is enough for the caller, because `espera` finds the others from that key on.
        return ventas::GuardarPartes(p, d, ventas::DividirPorFilas({lineaVenta(kAgua, 1, 30), lineaVenta(kCafe, 1, 70)}, 2)).front().idMov;
    }
    /// A cash desk's sale of `lineas`, a part for each line, with the Radio serials `series`
    /// captured for the whole sale: the first part's movement.
    int divididaConSeries(const QStringList& series, std::vector<ventas::LineaVenta> lineas)
    {
        // `series` must have at least one element, since the first becomes the base row. The
        // others are copies of that row with just the serial changed, so they share its product
        // and its parent of 0.
        CapturaPrueba captura = radio(series.front(), 0);
        for (const QString& s : series.mid(1)) {
            captura.filas.append(captura.filas.front());
            captura.filas.back().NSerie = s;
        }
        blCajaVentas = true;
        Dinero monto;
        for (const auto& l : lineas) monto += l.monto.monto();
        ventas::PosteoVenta p;
        // The posting keeps a pointer to this local object. It works because `GuardarPartes`
        // finishes before the function returns.
        p.captura = &captura;
        // One capture serves the whole sale, and the split has to give each serial to the part
        // that sells its unit. `SeriesDeUnaVentaDividida` checks that assignment.
        return ventas::GuardarPartes(p, venta(monto), ventas::DividirPorFilas(lineas, 2)).front().idMov;
    }
    // The same key that `ordenLibre` inserts and resets, so rows using this function need that
    // preparation.
    static void facturaOrden77(ventas::VentaPorGuardar& d) { d.idOrdenServicio = 77; }
    static void canjea6(ventas::VentaPorGuardar& d)
    {
        // Says that the sale is paid with points, and the next line how many. Both are needed, as
        // the sale keeps its amount in money.
        d.canjePuntos = true;
        d.puntosCanje = 6;
    }
    static void gana7(ventas::VentaPorGuardar& d) { d.puntos = 7; }
    /// A sale of Café 70 as `ajustar` makes it, replaced by another alike: the replacement's movement.
    int reemplazada(void (*ajustar)(ventas::VentaPorGuardar&))
    {
        // The same lines and the same sale data are used twice, so points earned or spent belong
        // to the first sale and then to its replacement. After the annulment neither may still
        // count.
        const std::vector<ventas::LineaVenta> l{lineaVenta(kCafe, 1, 70)};
        ventas::VentaPorGuardar d = venta(Dinero(70));
        ajustar(d);
        const ventas::ResultadoVenta anterior = vender(PagoVenta::Efectivo, l, d);
        // The replacement gets a number of its own. The number of the sale it replaces travels in
        // `anterior`.
        d.nDoc = siguienteVenta();
        return reemplazar(anterior, l, d);
    }
    /// Two Agua sold for 60 in cash, waiting for dispatch, and dispatched.
    ventas::ResultadoVenta despachada()
    {
        ventas::VentaPorGuardar d = venta(Dinero(60));
        // The sale is stored as pending, and `despachar` then sends it out. The result returned is
        // that of the sale, so the annulment has to undo the dispatch as well.
        d.estadoMov = codigos::EstadosMovPVenta::Pendiente;
        const ventas::ResultadoVenta v = vender(PagoVenta::Efectivo, {lineaVenta(kAgua, 2, 60)}, d);
        despachar(v.idVenta);
        return v;
    }
    /// A stored sale as the screen that reopens it by its number holds it.
    static ventas::ResultadoVenta cargada(int idMov)
    {
        // Fills the three fields that `reemplazar` reads and leaves the rest at their defaults.
        // `idMov` must belong to a stored sale.
        ventas::ResultadoVenta r;
        r.idMov = idMov;
        r.idVenta = entero(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdMov = ?"), {idMov});
        r.nDoc = entero(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdMov = ?"), {idMov});
        return r;
    }
    /// Each waiting part from `idMov` on annulled in "Ventas en Espera", first to last or the other way.
    static std::function<bool(int)> espera(bool enOrden)
    {
        // The returned function receives the first part's movement and finds its companions
        // itself. This counts on the parts having later keys than the first and on no other sale
        // waiting after it.
        return [enOrden](int idMov) {
            bool todas = true;
            // The keys are collected before the first annulment, so changing the state of one part
            // does not disturb the loop. `&=` does not stop at a refusal, so the other parts are
            // still tried and the result is false if one of them failed.
            for (const QString& m : prueba::FilasTexto(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdMov >= ? AND Estado = 3 ORDER BY IdMov ")
                                                           + (enOrden ? QStringLiteral("ASC") : QStringLiteral("DESC")),
                                                       {idMov}))
                todas &= transacciones("Ventas en Espera")(m.toInt());
            return todas;
        };
    }

    static compras::DatosCompra compra(bool ingreso, QVector<LineaGrid> lineas)
    {
        compras::DatosCompra d;
        d.idProveedor = 1;
        d.proveedor = QStringLiteral("Distribuidora");
        d.documento = QStringLiteral("Factura Compra");
        d.idDocRg = 20;
        d.fecha = d.fechaIngreso = kHoy;
        // Decides whether the goods enter stock with the purchase. Without it the purchase still
        // creates its payable, and a later receipt can take the goods from it.
        d.ingreso = ingreso;
        d.idPVenta = kSala;
        d.lineas = std::move(lineas);
        Dinero total;
        // Adds up the amounts from the cells' text: 10 at 7 and 2 at 9 give 70 + 18 = 88. The
        // payments passed to `comprar` have to cover this figure.
        for (const LineaGrid& l : d.lineas) total += Dinero::desdeTexto(l.celdas[compras::col::Importe]);
        d.total = total;
        return d;
    }
    /// Payments of a purchase: all of it on credit unless others are added.
    static compras::PagosCompra alCredito()
    {
        compras::PagosCompra pagos;
        // No amount is given, only the due date, so the purchase's own total decides what is owed.
        pagos.AgregarPago(compras::PagoCredito, {kHoy.addDays(30)}, 1);
        return pagos;
    }
    int comprar(compras::DatosCompra d, const compras::PagosCompra& pagos)
    {
        // Numbers purchases from 1 in the order they are posted, so two of them in one test do not
        // meet on the same number.
        d.nDoc = ++nCompra_;
        // The purchase keeps a pointer to the payments and does not own them. They must live until
        // `GuardarCompra` returns, which holds for a caller's local and also for the temporary in
        // the overload below.
        d.pagos = &pagos;
        return compras::GuardarCompra(d).idMov;
    }
    /// A purchase on credit (a payable), entered into stock or not.
    int comprar(bool ingreso, QVector<LineaGrid> lineas) { return comprar(compra(ingreso, std::move(lineas)), alCredito()); }

    // Knows two names: whatever is not the room is called the warehouse. It must not be used for
    // the workshop, and `traspasar` asks it for the origin alone.
    static QString punto(int idPVenta) { return idPVenta == kSala ? QStringLiteral("Sala Central") : QStringLiteral("Bodega Norte"); }
    stock::DatosIngreso datosIngreso(QVector<LineaGrid> lineas, int idPVenta = kSala)
    {
        stock::DatosIngreso d;
        d.idPVenta = idPVenta;
        d.pVenta = punto(idPVenta);
        d.idDocRg = 21;
        // One counter serves receipts, transfers and stock movements, because they all go out
        // under document type 21 and would otherwise repeat each other's numbers.
        d.nDoc = ++nIngreso_;
        d.fecha = kHoy;
        // This reason shows up in the refusals that name the movement, such as "Ingreso a Sala
        // Central por Reposición". A change here breaks those expected texts.
        d.motivo = QStringLiteral("Reposición");
        d.lineas = std::move(lineas);
        return d;
    }
    static int ingresar(const stock::DatosIngreso& d)
    {
        // Default price preferences, so a receipt touches costs and prices only as far as `d` asks
        // for it with `actualizarCostos` and `actualizarPrecios`.
        stock::PreferenciasPrecio pref;
        stock::VariablesPrecio variables;
        return stock::GuardarIngreso(d, pref, variables).idMov;
    }
    int ingresar(QVector<LineaGrid> lineas, int idPVenta = kSala) { return ingresar(datosIngreso(std::move(lineas), idPVenta)); }

    /// A transfer between two points (`idOrden`: the workshop order whose parts it moves).
    int traspasar(int origen, int destino, QVector<LineaGrid> lineas, int idOrden = 0, existencias::CapturaSeries* series = nullptr)
    {
        traspasos::DatosTraspaso d;
        d.idOrigen = origen;
        d.origen = punto(origen);
        // Sets the destination by its key without a name, so the workshop, point 5, can be used
        // here.
        d.idDestino = destino;
        d.idDocRg = 21;
        d.nDoc = ++nIngreso_;
        d.fecha = kHoy;
        d.motivo = QStringLiteral("Reposición");
        d.lineas = std::move(lineas);
        // 0 means that the transfer belongs to no order. With an order, its annulment is refused,
        // because the order's parts travelled with it.
        d.idOrdenServicio = idOrden;
        // The capture is passed by address and used during the save. Null means a transfer without
        // serials.
        d.series = series;
        return traspasos::GuardarTraspaso(d).idMov;
    }
    /// A stock movement of "Conciliación de Productos" at the room.
    conciliacion::Movimiento movimiento(conciliacion::Clase clase, QVector<LineaGrid> lineas)
    {
        // Prepared for the room. A movement elsewhere has to replace both the key and the name of
        // the point, as the Galleta row does for the warehouse.
        conciliacion::Movimiento m;
        m.clase = clase;
        m.idPVenta = kSala;
        m.pVenta = punto(kSala);
        m.idDocRg = 21;
        m.nDoc = ++nIngreso_;
        m.motivo = QStringLiteral("Conciliación");
        m.lineas = std::move(lineas);
        return m;
    }

    /// A client's return of `producto`, one unit, from sale `idVenta` (0: the last sale).
    int devolver(int producto, double valor, int idVenta = 0)
    {
        // The goods go back into lot 1, the default of `lineaGrid`. Yogur comes from other lots,
        // so its returns are built by hand instead.
        conciliacion::Movimiento m = movimiento(conciliacion::Clase::DevolucionClientes, {lineaGrid(producto, 1, valor)});
        // With 0, takes the sale stored last, which suits rows whose preparation ends in a sale.
        // If a sale is posted in between, the key has to be passed.
        m.idVenta = idVenta != 0 ? idVenta : entero(QStringLiteral("SELECT MAX(IdVenta) FROM Ventas"));
        return conciliacion::GuardarMovimiento(m).idMov;
    }

    // --- Paths that annul ---------------------------------------------------------------------

    /// A kind of "Anulación de Transacciones": the row must be listed there, then annulled.
    static std::function<bool(int)> transacciones(const char* tipo)
    {
        // Annuls in two steps: it checks that the list offers the row, then annuls it. An
        // operation that could be annulled by its key but that no user could find in the list
        // would fail here.
        return [tipo](int idMov) {
            const anulaciones::Consulta c = anulaciones::ConsultaTransaccion(QString::fromUtf8(tipo), QDate(2020, 1, 1), QDate(2030, 12, 31));
            // Runs the screen's own query as an inner query with its values unchanged, so the rows
            // are the ones the screen would get.
            const QStringList claves = prueba::FilasTexto(QStringLiteral("SELECT * FROM (") + c.sql + QStringLiteral(") l"), c.valores);
            bool listada = false;
            // The first column of each listed row is the movement's key. The columns come joined
            // by `|`, so the text before the first bar is compared as a number.
            for (const QString& f : claves) listada |= f.section(QLatin1Char('|'), 0, 0).toInt() == idMov;
            // Reports the fault without leaving the function, so the annulment is still tried and
            // the row shows both results.
            EXPECT_TRUE(listada) << "no se lista en " << tipo;
            return anulaciones::AnularTransaccion(QString::fromUtf8(tipo), idMov);
        };
    }
    /// "Anulación de Ventas": the sale must be listed there.
    static bool anulacionVentas(int idMov)
    {
        // Asks the sales screen's query, which is a different one from the transaction lists, and
        // then annuls by the same movement key.
        const anulaciones::Consulta c = anulaciones::ConsultaVentas(false, QDate(2020, 1, 1), QDate(2030, 12, 31));
        bool listada = false;
        for (const QString& f : prueba::FilasTexto(c.sql, c.valores)) listada |= f.section(QLatin1Char('|'), 0, 0).toInt() == idMov;
        EXPECT_TRUE(listada) << "no se lista en Anulación de Ventas";
        return anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación de la venta"), true);
    }

    // Walks the rows in order on one database. A row that fails is reported under its operation
    // and path, and the next one still runs. Rows that are refused leave their posting in place,
    // so moving a row can change what the following ones find.
    void recorrer(const std::vector<Caso>& casos)
    {
        for (const Caso& c : casos) {
            SCOPED_TRACE(::testing::PrintToString(c));
            // The preferences go back first, so a row starts from the defaults and not from what
            // the row before switched on. The preparation may then change them.
            restablecer();
            if (c.preparar) c.preparar();
            // Drops what the preparation may have shown. Only messages from the posting and the
            // annulment are searched for the refusal.
            guion.mensajes.clear();
            // Taken after the preparation, so earlier documents and stock set there belong to the
            // state that must come back.
            const QStringList antes = prueba::FotoNegocio();
            int clave = 0;
            try {
                clave = c.postear();
            } catch (const ErrorBaseDatos& e) {
                ADD_FAILURE() << "no se posteó: " << e.descripcion.toStdString();
                // Without a key there is nothing to annul, so the row ends here as a failure.
                continue;
            }
            const QStringList posteada = prueba::FotoNegocio();
            // A posting that left no trace in the snapshot would make the round trip succeed
            // without proving anything, so the row fails if nothing changed.
            EXPECT_NE(prueba::DiferenciasFoto(antes, posteada), QString()) << "el posteo no cambió nada";
            // Taken after `posteada`, so a row that expects a refusal should do its later
            // operation inside `postear`. Otherwise that operation's own effects would count as a
            // difference.
            const int luego = c.luego ? c.luego() : 0;
            // Has an answer ready for the message box that shows the refusal. It is queued just
            // for rows that expect one.
            if (!c.rechazo.isEmpty()) guion.responder(1); // the refusal shown
            bool anulada = c.anular(clave);
            // Looks at the books between the two annulments, when the first operation is gone and
            // the later one still stands. This is the moment when a cost has to be worked out
            // again instead of just being put back.
            if (!c.tras.isEmpty()) {
                const QStringList foto = prueba::FotoNegocio();
                EXPECT_TRUE(foto.contains(c.tras)) << foto.join(QLatin1Char('\n')).toStdString();
            }
            // The call stands before `anulada` on purpose: with the operands the other way round,
            // a refused first annulment would keep the later operation from being annulled at all.
            if (luego != 0) anulada = c.anular(luego) && anulada;
            // Chooses what to compare with: the state before the posting when the annulment should
            // succeed, the state after it when it should refuse, since a refusal must change
            // nothing.
            const QString diferencia = prueba::DiferenciasFoto(c.rechazo.isEmpty() ? antes : posteada, prueba::FotoNegocio());
            QStringList vistos;
            for (const auto& m : guion.mensajes) vistos << m.texto;
            if (c.rechazo.isEmpty()) {
                EXPECT_TRUE(anulada) << vistos.join(QLatin1Char('\n')).toStdString();
            } else {
                EXPECT_FALSE(anulada);
                // Being refused is not enough, it must be for the expected reason. The messages
                // are joined first, so it does not matter which of them holds the text.
                EXPECT_TRUE(vistos.join(QLatin1Char('\n')).contains(c.rechazo)) << vistos.join(QLatin1Char('\n')).toStdString();
            }
            // `queda` is empty in most cases, so this demands no difference. The row with the cost
            // typed by hand is the one that names rows which are meant to stay different.
            EXPECT_EQ(diferencia, c.queda);
        }
    }

    /// A screen's own annulment, which shows its refusal.
    static std::function<bool(int)> pantalla(std::function<void(int)> anular)
    {
        // Turns a deletion that reports refusals by throwing into the true or false that a row
        // needs. The message goes through `MostrarMensaje`, so it lands in `guion` where
        // `recorrer` looks for the reason. Other exception types are not caught.
        return [anular](int clave) {
            try {
                anular(clave);
                return true;
            } catch (const ErrorBaseDatos& e) {
                MostrarMensaje(e.descripcion, Estilo::SoloAceptar + Estilo::Critico, QStringLiteral("Error"));
                return false;
            }
        };
    }

    /// A payment on the client's open receivables (those of the operation `idMovCuenta` only,
    /// when not 0), as "Abonos" posts it: in cash, or by a cheque kept in collection, which then
    /// lies in the register.
    static int abonar(int idCliente, Dinero monto, int idMovCuenta = 0, bool cheque = false)
    {
        // The log row, the payment and its application to the accounts are confirmed together at
        // the end, so the three belong to one transaction.
        Transaccion t;
        const int idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::PagoCliente),
                                                      QStringLiteral("Abono de Cliente Ana López"));
        Pago p = pagoDe(idMov, QStringLiteral("Abono"), monto);
        // This payment is not part of a sale: it is distributed over existing accounts by
        // `AplicarPago` further down.
        p.venta = false;
        // `pagoDe` fills in client 10, so the requested client has to be set again here.
        p.idCliente = idCliente;
        if (cheque) {
            p.lineas = {{FormasPago::DocumentoPorCobrar, 2, 7001, kHoy, monto}};
        } else {
            p.efectivo = monto;
        }
        PostearPago(p);
        abonos::PagoCuentas a;
        a.idMov = idMov;
        a.cliente = QStringLiteral("Ana López");
        a.fecha = kHoy;
        a.recibido = monto;
        a.todo = true;
        // Reads the accounts that still have a balance, oldest key first. The filter value is
        // bound twice so that 0 switches it off: `? = 0` is then true for all of the client's
        // accounts, and otherwise the account must belong to the given movement.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT c.IdCuenta, c.Saldo, (SELECT COALESCE(SUM(a.Abono), 0) FROM AbonosC a "
                                                 "WHERE a.IdCuenta = c.IdCuenta AND a.TipoM = 3) FROM CuentasC c "
                                                 "WHERE c.IdCliente = ? AND c.Saldo > 0 AND (? = 0 OR c.IdMov = ?) ORDER BY c.IdCuenta"),
                                  {idCliente, idMovCuenta, idMovCuenta});
        while (q.next())
            a.cuentas.append({q.value(0).toInt(), QStringLiteral("Factura"), QString(), Dinero::desdeVariant(q.value(1)),
                              Dinero::desdeVariant(q.value(2))});
        // Ties the amount to its means of payment. For a cheque this is the document `PostearPago`
        // has just stored, found as the highest key, so this line must come after that call. Cash
        // uses 1.
        a.medios = {{monto, cheque ? entero(QStringLiteral("SELECT MAX(IdDocPago) FROM DocPago")) : 1}};
        abonos::AplicarPago(a);
        t.confirmar();
        return idMov;
    }
    /// A payment of the supplier's open payables, in cash out of the register or by cheque.
    static int pagarProveedor(Dinero monto, bool cheque = false)
    {
        pagos::PagoProveedor p;
        p.proveedor = QStringLiteral("Distribuidora");
        p.fecha = kHoy;
        p.todo = true;
        compras::PagosCompra pagos;
        // The amount travels as text with two decimals, as the payment screen's fields hold it.
        // The cheque is drawn on the bank account; the cash alternative below comes out of the
        // register.
        if (cheque) pagos.AgregarPago(compras::PagoCheque, {kBanco, kHoy, 3003, monto.aTexto(2), QStringLiteral("Distribuidora"), QString()}, 1);
        else pagos.AgregarPago(compras::PagoEfectivo, {kCaja, kHoy, 0, monto.aTexto(2), 1, QStringLiteral("Pago")}, 1);
        p.lista = pagos.lstDocPago;
        p.efectivo = pagos.rsEfectivo;
        p.cheques = pagos.rsCheques;
        // The two flags exclude each other here, and they tell the posting which of the payment
        // sets just copied is in use.
        p.conEfectivo = !cheque;
        p.conCheques = cheque;
        p.abono = monto;
        // Offers all of supplier 1's open payables, oldest first. At least one must be open, left
        // by the row's preparation or by an earlier row.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCuenta, Saldo FROM CuentasP WHERE IdProveedor = 1 AND Saldo > 0 ORDER BY IdCuenta"));
        while (q.next()) p.cuentas.append({q.value(0).toInt(), QStringLiteral("Factura Compra"), 0, Dinero::desdeVariant(q.value(1))});
        return pagos::PostearPagoProveedor(p).idMov;
    }
    /// A credit (`debito` false) or debit note of client 10 or supplier 1, as its screen stores it.
    static int nota(bool debito, int tipo, Dinero monto, qint64 nDoc)
    {
        // The log row and the note are confirmed together. The note takes the movement's key, so
        // the movement has to be registered first.
        Transaccion t;
        const int idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Notas), QStringLiteral("Nota"));
        // The holder depends on the kind of note: Ana for a client's, the supplier with key 1
        // otherwise.
        const int id = tipo == codigos::TiposNota::Cliente ? 10 : 1;
        const int idDoc = debito ? notas::GuardarNotaDebito(idMov, {tipo, id, nDoc, monto, QStringLiteral("Ajuste"), kHoy})
                                 : notas::GuardarNotaCredito(idMov, {tipo, id, nDoc, monto, QStringLiteral("Ajuste"), QString()});
        t.confirmar();
        // Returns the note's key, not the movement's, because the note screens delete by document.
        // A caller that needs the movement looks it up, as the debit note row does.
        return idDoc;
    }
    /// Day D of the route seller settled in goods, with 100 of his sales' cash in his box.
    static void diaRutero()
    {
        // Creates the settled day once. Rows can call this again without a second settlement or
        // another 100 in the box.
        if (entero(QStringLiteral("SELECT COUNT(*) FROM CuadreVendedores WHERE IdCuadre = 1")) == 0) {
            cuadreDia(0);
            ventaDia(100, kMovCuadre);
            lineaBox(kMovCuadre, 1, 100);
            // The line stores the box's balance after it, as a posting would.
            sql(QStringLiteral("UPDATE DetalleMovCaja SET Saldo = 100 WHERE IdMovCaja = (SELECT MAX(IdMovCaja) FROM MovCaja WHERE IdCaja = -5)"));
        }
    }
    /// A cash movement of the register, numbered as the next receipt.
    static caja::MovimientoCaja movimientoCaja(caja::TipoMov tipo, const QString& motivo)
    {
        caja::MovimientoCaja m;
        m.tipo = tipo;
        m.idCaja = kCaja;
        m.caja = QStringLiteral("Caja Central");
        m.idDocRg = 3;
        // Taken from the stored receipts when the movement is built, so it has to be posted before
        // another one is prepared.
        m.nDoc = siguienteRecibo();
        m.motivo = motivo;
        return m;
    }
    /// A cheque of 25 received on account lies in the register.
    static void chequeEnCaja()
    {
        // Stores the cheque with a log row of its own and applies it to no account. The rows that
        // use it therefore test the register's movements alone, without a receivable behind them.
        Pago g = pagoDe(posteo::RegistrarMovimiento(QStringLiteral("9"), QStringLiteral("Cheque")), QStringLiteral("Cheque"), Dinero(25));
        g.venta = false;
        g.lineas = {{FormasPago::DocumentoPorCobrar, 2, 5553, kHoy, Dinero(25)}};
        PostearPago(g);
    }
    /// Every document of the register moved by a movement of `tipo` (a deposit into the bank).
    static int documentosDeCaja(caja::TipoMov tipo)
    {
        caja::MovimientoCaja m = movimientoCaja(tipo, QStringLiteral("Documentos"));
        m.idCuenta = kBanco;
        m.nDeposito = 4401;
        // Takes what lies in the register at that moment. A cheque left by an earlier operation
        // goes along with the one the row prepared.
        m.documentos = caja::ListarDocumentos(kCaja, 1);
        // The list comes as the screen shows it, and the posting takes the marked documents, so
        // all of them are marked.
        for (caja::DocumentoMov& d : m.documentos) d.seleccion = true;
        return caja::GuardarMovimiento(m).idMov;
    }
    /// Ana's receivable of 100, a sale on credit.
    void ventaACredito() { vender(PagoVenta::Credito, {lineaVenta(kCafe, 1, 100)}); }
    /// Ana's payment of 60 by a cheque kept in collection; returns the payment's log row.
    static int abonoConCheque() { return abonar(10, Dinero(60), 0, true); }
    /// Ana's cheque in collection on her receivable of 100, deposited from the register.
    void chequeDepositado()
    {
        // The order follows the cheque's life: there must be a receivable before the payment, and
        // the cheque must be in the register before it can be deposited.
        ventaACredito();
        abonoConCheque();
        documentosDeCaja(caja::TipoMov::Depositar);
    }
    /// The reconciliation's action on the newest document lying at the bank: received documents
    /// in clearing 1 collect and 2 reject; issued ones in circulation 3 collect.
    static int conciliar(ClaseDocumento clase, int accion)
    {
        // Takes the highest key among the documents that are at the bank and still open. The
        // issuer tells both classes apart: 0 for cheques the business issued, anything else for
        // received ones.
        const int doc = entero(QStringLiteral("SELECT MAX(IdDocPago) FROM VWCheques WHERE Origen = 2 AND Estado = 1 AND ")
                               + (clase == ClaseDocumento::Emitidos ? QStringLiteral("IdEmisor = 0") : QStringLiteral("IdEmisor <> 0")));
        Conciliacion c;
        c.idCuenta = kBanco;
        c.clase = clase;
        c.estado = 1;
        c.accion = accion;
        c.fecha = kHoy;
        // The description is built from the document's number, the way the reconciliation names
        // its movement, while the posting itself works with the key.
        c.descripcion = DescripcionConciliacion(clase, 1, accion, {entero(QStringLiteral("SELECT NDoc FROM DocPago WHERE IdDocPago = ?"), {doc})});
        // Document, payment and amount are read again from the view, so the reconciliation moves
        // exactly what is stored for that cheque.
        c.documentos = {{doc, entero(QStringLiteral("SELECT IdPago FROM VWCheques WHERE IdDocPago = ?"), {doc}),
                         Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Monto FROM VWCheques WHERE IdDocPago = ?"), {doc}))}};
        return PostearConciliacion(c);
    }
    // One above the highest receipt stored, or 1 when there is none. Annulled receipts keep their
    // row, so their numbers are not given out again.
    static qint64 siguienteRecibo() { return entero(QStringLiteral("SELECT COALESCE(MAX(NDoc), 0) + 1 FROM MovCaja WHERE IdDocRg = 3")); }
    /// The money settlement of day D: 40 deposited into the bank, the rest into the register.
    static int cuadreMonetario()
    {
        ruta::DiaMonetario d = cargar();
        // The deposit must be in the day before `totales` runs, and `porPagar` builds on those
        // totals. With the day's 100 in cash and 40 deposited, 60 remain for the register.
        d.depositosDia.push_back(deposito(kBanco, 9001, "40"));
        totales(d);
        ruta::CuadrePorPagar c = porPagar(d);
        // An annulled settlement keeps its receipt's number.
        c.nDoc = siguienteRecibo();
        return ruta::GuardarCuadreMonetario(c).idMov;
    }

    /// A workshop order of Ana with a service, as its screen stores it: its log row and key.
    static std::pair<int, int> ordenServicio()
    {
        taller::OrdenServicio o;
        o.idCliente = 10;
        o.idDocRg = 10;
        o.problema = QStringLiteral("No enciende");
        o.fecha = o.fechaE = kHoy;
        o.idPVenta = 5;
        o.servicios = {{300, 1, 0, QString()}};
        // Two Café as parts, the same product and quantity that `repuestosAOrden` moves to the
        // workshop.
        o.repuestos = {{kCafe, 0, 2, QString()}};
        const int id = taller::NuevaOrden(o);
        // Both keys are needed: the annulment list works with the movement, the transfer of parts
        // with the order.
        return {entero(QStringLiteral("SELECT IdMov FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {id}), id};
    }
    /// Two Café moved from the room to the workshop as the order's parts.
    int repuestosAOrden(int idOrden) { return traspasar(kSala, 5, {lineaGrid(kCafe, 2)}, idOrden); }

    /// The capture of one Radio serial at the room, with the serial preference on.
    static CapturaPrueba radio(const QString& serie, int estado)
    {
        // Switches the global preference on as a side effect, and it stays on after the capture is
        // gone. The row's annulment needs it too; `restablecer` switches it off.
        blNumerosDeSerie = true;
        CapturaPrueba captura;
        captura.IdPVenta = kSala;
        // The state depends on the use: `EnBodega` for serials arriving, `Vendido` for a dispatch,
        // and 0 for sales and transfers of serials already in stock.
        captura.Estado = estado;
        captura.CargarProductos();
        // One row with an empty range end and parent 0, that is, a single serial on its own.
        // Callers change these fields to make a range or to take a serial out of one.
        captura.filas = {{kRadio, 0, QStringLiteral("R"), QStringLiteral("Radio"), serie, QString(), 0, {}}};
        return captura;
    }

    /// Ana's sale waiting for dispatch goes out, with the serials captured at the dispatch.
    static void despachar(int idVenta, existencias::CapturaNSerie* series = nullptr)
    {
        ruta::SolicitudDespacho s;
        // A dispatch can cover several sales; here it covers one. No number is set, so the posting
        // is left to assign it.
        s.ventas = {idVenta};
        s.idDocRg = 22;
        s.fecha = kHoy;
        s.documento = QStringLiteral("Despacho");
        s.cliente = QStringLiteral("Ana López");
        s.series = series;
        ruta::GuardarDespacho(s);
    }
    /// The range RS-n A RS-n+4 received at the room, RS-n+2 of it sold (and that sale
    /// annulled): the receipt's key.
    int ingresarRango(int n, bool anularVenta)
    {
        const auto serie = [](int i) { return QStringLiteral("RS-%1").arg(i); };
        CapturaPrueba rango = radio(serie(n), codigos::EstadosNSerie::EnBodega);
        // Five serials stored as one range: with n = 10 it runs from RS-10 to RS-14, and the
        // quantity of 5 in the receipt line matches it.
        rango.filas[0].NSerieFin = serie(n + 4);
        stock::DatosIngreso d = datosIngreso({lineaGrid(kRadio, 5, 50)});
        d.series = &rango;
        const int idMov = ingresar(d);
        CapturaPrueba vendida = radio(serie(n + 2), 0);
        // The serial sold lies inside the range and has no row of its own yet, so it must name the
        // range as its parent. The range is found by its first serial; rows in state 0 are left
        // out, as an annulled receipt can have used the same serial.
        vendida.filas[0].IdPadre = entero(QStringLiteral("SELECT IdNSerie FROM NSerie WHERE NSerie = ? AND Estado <> 0"), {serie(n)});
        ventas::PosteoVenta p;
        p.captura = &vendida;
        p.guardarPago = pagoVenta(PagoVenta::Efectivo, Dinero(90));
        // `this->` is needed because the variable declared here has the same name as the method
        // and already hides it in its own initialiser.
        const int venta = p.Guardar(this->venta(Dinero(90)), {lineaVenta(kRadio, 1, 90)}).idMov;
        if (anularVenta) {
            // Annulling the sale should bring the serial back into the range, after which the
            // receipt can be annulled again. Without it the receipt has to refuse and name the
            // serial.
            EXPECT_TRUE(anulacion::AnularMovimiento(venta, QStringLiteral("Anulación de la venta"), false));
        }
        return idMov;
    }

    std::vector<Caso> casos();

    // Answers message boxes from a script and records them, so a refusal can be checked without
    // anybody at the screen.
    prueba::DialogosGuion guion;

private:
    // The counters run on through the whole test and never go back, not even after an annulment.
    // The first sale gets 41.
    qint64 nVenta_ = 40, nCompra_ = 0, nIngreso_ = 0;
};

// Builds the table. The order is part of it: rows expecting a refusal leave their documents
// standing, and some rows use what earlier ones left, such as the supplier's cheque payment, which
// has no preparation and relies on a payable that is still open. New rows that change stock or
// balances for good belong near the end.
std::vector<Caso> IdaVuelta::casos()
{
    const char* kVentas = "Anulación de Ventas";
    const char* kReemplazo = "documento reemplazado, luego Anulación de Ventas";
    auto ventaSimple = [this](PagoVenta p) {
        // Two lines for 100 together, so one set of lines serves the three ways of paying: 100 in
        // cash, 100 owed, or 40 in cash and 60 owed.
        return [this, p] { return vender(p, {lineaVenta(kAgua, 2, 60), lineaVenta(kCafe, 1, 40)}).idMov; };
    };
    // Aceite back to cost 5 with 10 in stock, the combo to 30, under the cost rule of the row.
    auto aceite = [](bool promedio = false, bool mayor = false) {
        return [promedio, mayor] {
            // Puts both costs back with fixed values, because the Combo's depends on Aceite's. An
            // earlier row may have left either of them changed.
            sql(QStringLiteral("UPDATE Productos SET Costo = CASE IdProducto WHEN 1 THEN 5 ELSE 30 END WHERE IdProducto IN (1, 3)"));
            sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 10 WHERE IdPVenta = 1 AND IdProducto = 1 AND IdLote = 1"));
            // Set during the preparation, after `restablecer`, so the rule holds for both the
            // posting and its annulment. Under the average, 10 at 5 and 10 at 7 make (50 + 70) /
            // 20 = 6; under the highest cost the same purchase makes 7.
            blCostoPromedio = promedio;
            blCostoMayor = mayor;
        };
    };
    // The day settled in goods only, whatever an annulment before left of it.
    auto diaLibre = [] {
        diaRutero();
        // Takes the settlement back to its state before the money was settled, by clearing the
        // link to the second movement. `diaRutero` alone would not do it, as it does nothing once
        // the day exists.
        sql(QStringLiteral("UPDATE CuadreVendedores SET Estado = 1, IdMov2 = NULL WHERE IdCuadre = 1"));
    };
    // Loyalty points on: Ana holds `disponibles` points earned earlier.
    auto puntos = [](int disponibles) {
        return [disponibles] {
            stPuntosCP = QStringLiteral("1,1,12");
            // All points go first, so the balance is exactly `disponibles` and nothing earned in
            // an earlier row counts.
            sql(QStringLiteral("DELETE FROM MovPuntos"));
            if (disponibles > 0)
                sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (10, 0, ?, 0, ?)"),
                    {disponibles, kHoy.addMonths(6)});
        };
    };
    // Workshop order 77 of Ana, not billed.
    auto ordenLibre = [] {
        // Creates the order the first time and does nothing when it exists. The update that
        // follows is what frees it in later rows, when a sale that was not fully annulled may
        // still hold it.
        sql(QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdMov, IdVenta, IdMovPV, Fecha, Estado) "
                           "VALUES (77, 10, 2, 77, 0, NULL, 0, ?, 1) ON CONFLICT DO NOTHING"),
            {kHoy});
        sql(QStringLiteral("UPDATE OrdenesServicio SET IdVenta = NULL, IdMovPV = 0 WHERE IdOrdenServicio = 77"));
    };
    auto ventaConOrden = [this] {
        // The caller prepares order 77 with `ordenLibre` first. Once posted, the order names this
        // sale, and the annulment must free it again.
        ventas::VentaPorGuardar d = venta(Dinero(30));
        d.idOrdenServicio = 77;
        d.cambioOrden = posteo::CambioOrden(77); // as the sales screen reads it when it loads the order
        return vender(PagoVenta::Efectivo, {lineaVenta(kAgua, 1, 30)}, d).idMov;
    };
    // Each row gives operation, path, posting and annulment, then as far as needed the
    // preparation, the refusal, the later operation, the books in between and the remaining
    // difference.
    return {
        {"venta en efectivo", kVentas, ventaSimple(PagoVenta::Efectivo), anulacionVentas},
        {"venta al crédito", kVentas, ventaSimple(PagoVenta::Credito), anulacionVentas},
        {"venta mixta", kVentas, ventaSimple(PagoVenta::Mixto), anulacionVentas},
        {"venta en efectivo", kReemplazo,
         [this] {
             // The same lines go into the sale and into its replacement, so the stock moves out,
             // back and out again. The annulment has to account for one sale, not for two.
             const std::vector<ventas::LineaVenta> l{lineaVenta(kAgua, 2, 60)};
             return reemplazar(vender(PagoVenta::Efectivo, l), l);
         },
         anulacionVentas},
        {"compra con ingreso al costo vigente", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 4, 5)}); },
         transacciones("Compras")},
        {"compra sin ingreso", "Compras", [this] { return comprar(false, {lineaCompra(kAgua, 4, 10)}); }, transacciones("Compras")},
        {"ingreso a sala", "Movimientos de Sala de Venta", [this] { return ingresar({lineaGrid(kAgua, 3)}); },
         transacciones("Movimientos de Sala de Venta")},
        {"ingreso a bodega", "Movimientos de Bodega", [this] { return ingresar({lineaGrid(kCafe, 3)}, kBodega); },
         transacciones("Movimientos de Bodega")},
        {"traspaso", "Movimientos de Bodega", [this] { return traspasar(kBodega, kSala, {lineaGrid(kCafe, 2), lineaGrid(kAgua, 2)}); },
         transacciones("Movimientos de Bodega")},
        {"producción", "Movimientos de Bodega",
         [] {
             produccion::DatosProduccion d;
             d.idOrigen = kBodega;
             d.origen = QStringLiteral("Bodega Norte");
             d.idDestino = kSala;
             d.destino = QStringLiteral("Sala Central");
             d.idDocRg = 21;
             // A fixed number far above the shared counter, since this lambda does not capture the
             // fixture and cannot draw the next one.
             d.nDoc = 901;
             d.fecha = kHoy;
             d.motivo = QStringLiteral("Mezcla");
             // One Jugo is made from two Café and two Agua. The ingredients leave the warehouse
             // and the product arrives at the room, so the annulment has to correct both points.
             d.idProductoFinal = kJugo;
             d.generada = 1;
             d.lineas = {lineaGrid(kCafe, 2), lineaGrid(kAgua, 2)};
             return produccion::GuardarProduccion(d).idMov;
         },
         transacciones("Movimientos de Bodega")},
        {"ajuste de conteo", "Movimientos de Sala de Venta",
         [this] {
             // The grid's quantity is the count, not the change: 45 Café against 50 takes five
             // out, 52 Agua against 50 puts two in. One adjustment thus moves stock in both
             // directions.
             conciliacion::Movimiento m = movimiento(conciliacion::Clase::Ajuste, {lineaGrid(kCafe, 45), lineaGrid(kAgua, 52)});
             // The stock the count is compared with. It holds because `SetUp` stored 50 and the
             // rows before this one gave back what they took from the room.
             for (LineaGrid& g : m.lineas) g.celdas[conciliacion::cExistencia] = QStringLiteral("50");
             return conciliacion::GuardarAjuste(m).idMov;
         },
         transacciones("Movimientos de Sala de Venta")},
        {"ingreso de efectivo a caja", "Movimientos de Caja",
         [] {
             caja::MovimientoCaja m = movimientoCaja(caja::TipoMov::IngresarCaja, QStringLiteral("Fondo"));
             // An amount with cents, read from text, so that the round trip also covers fractions
             // of the currency unit.
             m.efectivo = Dinero::desdeTexto(QStringLiteral("75.25"));
             return caja::GuardarMovimiento(m).idMov;
         },
         transacciones("Movimientos de Caja")},
        {"depósito en banco", "Movimientos de Cuentas",
         [] {
             MovimientoBanco m;
             m.idCuenta = kBanco;
             m.tipoM = 1;
             m.nDoc = 77;
             m.fecha = kHoy;
             m.descripcion = QStringLiteral("Depósito");
             m.lineas = {LineaDeposito{1, 0, 0, Dinero(120)}};
             return PostearMovimientoBanco(m);
         },
         transacciones("Movimientos de Cuentas")},
        {"venta en consignación", kVentas,
         [this] {
             ventas::VentaPorGuardar d = venta(Dinero(60));
             // Goods left on consignment are posted through the sale too, and stay owed instead of
             // being paid.
             d.consignacion = true;
             return vender(PagoVenta::Credito, {lineaVenta(kAgua, 2, 60)}, d).idMov;
         },
         anulacionVentas},
        {"cobro a un cliente", "Abonos de Clientes", [] { return abonar(10, Dinero(60)); }, transacciones("Abonos de Clientes"),
         [this] { vender(PagoVenta::Credito, {lineaVenta(kCafe, 1, 100)}); }},
        {"pago a proveedor", "Abonos a Proveedores", [] { return pagarProveedor(Dinero(25)); }, transacciones("Abonos a Proveedores"),
         [this] { comprar(false, {lineaCompra(kAgua, 4, 10)}); }},
        {"nota de crédito de cliente", "su pantalla (Eliminar)", [] { return nota(false, codigos::TiposNota::Cliente, Dinero(50), 9001); },
         pantalla([](int id) { notas::EliminarNotaCredito(id, QStringLiteral("Eliminación de nota de credito")); })},
        {"nota de crédito de proveedor", "su pantalla (Eliminar)",
         [] { return nota(false, codigos::TiposNota::Proveedor, Dinero(50), 9002); },
         pantalla([](int id) { notas::EliminarNotaCredito(id, QStringLiteral("Eliminación de nota de credito")); })},
        {"nota de débito de cliente", "su pantalla (Eliminar)", [] { return nota(true, codigos::TiposNota::Cliente, Dinero(35), 9003); },
         pantalla([](int id) { notas::EliminarNotaDebito(id, QStringLiteral("Eliminación de nota de Debito")); })},
        {"nota de débito de proveedor", "su pantalla (Eliminar)",
         [] { return nota(true, codigos::TiposNota::Proveedor, Dinero(35), 9004); },
         pantalla([](int id) { notas::EliminarNotaDebito(id, QStringLiteral("Eliminación de nota de Debito")); })},
        {"nota de crédito de cliente ya aplicada en una venta", "su pantalla (Eliminar)",
         [this] {
             // The note is for 50 and the sale uses 30 of it, so 20 are left. Even partly used it
             // may no longer be deleted.
             const int idDoc = nota(false, codigos::TiposNota::Cliente, Dinero(50), 9011);
             venderPagado(
                 Dinero(30),
                 [](Pago& g) {
                     // The payment line names the note by its number, 9011, which must be the one
                     // given to `nota` above.
                     g.lineas = {{FormasPago::NotaCredito, 0, 9011, kHoy, Dinero(30)}};
                     PostearPago(g);
                 },
                 {lineaVenta(kCafe, 1, 30)});
             return idDoc;
         },
         pantalla([](int id) { notas::EliminarNotaCredito(id, QStringLiteral("Eliminación de nota de credito")); }), {},
         QStringLiteral("La nota de crédito ya fue aplicada o eliminada.")},
        {"nota de débito de cliente ya abonada", "su pantalla (Eliminar)",
         [] {
             const int idDoc = nota(true, codigos::TiposNota::Cliente, Dinero(35), 9012);
             // `abonar` looks for accounts by movement, but `nota` returned the document, so the
             // movement is read from the note. This way the 10 go to this note's receivable and
             // not to another one Ana has open.
             abonar(10, Dinero(10), entero(QStringLiteral("SELECT IdMov FROM NotasDebito WHERE IdDoc = ?"), {idDoc}));
             return idDoc;
         },
         pantalla([](int id) { notas::EliminarNotaDebito(id, QStringLiteral("Eliminación de nota de Debito")); }), {},
         QStringLiteral("La Nota de Débito ya ha sido Abonado")},
        {"corte de caja depositado", "Movimientos de Caja",
         [] {
             caja::CorteCaja c;
             c.idCaja = kCaja;
             c.caja = QStringLiteral("Caja Central");
             // Reads the register's balance at this moment, so the row does not depend on what
             // earlier rows left in it.
             c.balance = c.efectivoEsperado = prueba::ops::balanceCaja(kCaja);
             // Counts 100 while more is expected, the register having started with 500. The
             // difference is posted with the cut, and its annulment has to return that as well as
             // the deposit.
             c.efectivo = Dinero(100);
             c.destino = caja::DestinoCorte::Cuentas;
             c.idDestino = kBanco;
             c.nDeposito = 55;
             c.descripcion = QStringLiteral("Corte");
             c.ultimoCorte = caja::UltimoCorte(kCaja);
             return caja::GuardarCorte(c);
         },
         transacciones("Movimientos de Caja")},
        {"consignación a rutero", "Movimientos de Sala de Venta",
         [] {
             consignarDeSala(kHoy, 6);
             // The helper gives no key back, so the newest movement is taken. It is the
             // consignment as long as nothing is posted in between.
             return entero(QStringLiteral("SELECT MAX(IdMov) FROM Movimientos"));
         },
         transacciones("Movimientos de Sala de Venta")},
        {"cuadre de productos", "Cuadre de Productos Ruteros",
         [] {
             ruta::CuadrePorGuardar c = cuadre({linea(kAgua, 0, 1, 10, 0, 3, 0)});
             // A date range apart from day D and from the next row's, so these goods settlements
             // do not cover the same days.
             c.desde = c.hasta = D.addDays(-3);
             c.nDoc = 60;
             return ruta::GuardarCuadre(c).idMov;
         },
         transacciones("Cuadre de Productos Ruteros"), [] { existencia(9, kAgua, 0, 1, 10); }},
        {"cuadre de productos con faltante vendido al rutero", "Cuadre de Productos Ruteros",
         [] {
             // Here part of the goods is short and is sold to the seller, so the settlement also
             // creates a sale that has to go when it is annulled.
             ruta::CuadrePorGuardar c = cuadre({linea(kAgua, 0, 1, 10, 5, 3, 2, 5)});
             c.desde = c.hasta = D.addDays(-2);
             c.nDoc = 61;
             return ruta::GuardarCuadre(c).idMov;
         },
         transacciones("Cuadre de Productos Ruteros"), [] { existencia(9, kAgua, 0, 1, 10); }},
        {"cuadre monetario", "Cuadre Monetario Ruteros", cuadreMonetario, transacciones("Cuadre Monetario Ruteros"), diaRutero},
        {"venta de lotes", kVentas, [this] { return vender(PagoVenta::Efectivo, {lineaVenta(kYogur, 6, 60)}).idMov; }, anulacionVentas},
        {"venta pagada con cheque y nota de crédito", kVentas,
         [this] {
             return venderPagado(
                 Dinero(100),
                 [](Pago& g) {
                     // What the note leaves to be paid by other means: 100 less the note's 30. The
                     // two payment lines add up to the sale's 100.
                     g.totalPref = Dinero(70);
                     g.lineas = {{FormasPago::DocumentoPorCobrar, 2, 5551, kHoy, Dinero(70)},
                                 {FormasPago::NotaCredito, 0, 8001, kHoy, Dinero(30)}};
                     PostearPago(g);
                 },
                 {lineaVenta(kCafe, 1, 100)});
         },
         anulacionVentas, [] { nota(false, codigos::TiposNota::Cliente, Dinero(50), 8001); }},
        {"venta al crédito abonada después", kVentas,
         [this] {
             const int idMov = vender(PagoVenta::Credito, {lineaVenta(kCafe, 1, 100)}).idMov;
             // Limited to this sale by its movement. Without the third argument the payment could
             // go to an older receivable of Ana's, and the annulment would not be refused.
             abonar(10, Dinero(30), idMov);
             return idMov;
         },
         anulacionVentas, {}, QStringLiteral("Una cuenta de este movimiento tiene abonos de")},
        {"venta en caja dividida en partes", "Ventas en Espera, cada parte",
         [this] {
             // The sale's parts wait in the queue, each with its own movement. The posting returns
             // the first, and the path starts from it and annuls all that are still waiting.
             blCajaVentas = true;
             ventas::VentaPorGuardar d = venta(Dinero(100));
             ventas::PosteoVenta p;
             return ventas::GuardarPartes(p, d, ventas::DividirPorFilas({lineaVenta(kAgua, 1, 30), lineaVenta(kCafe, 1, 70)}, 2))
                 .front()
                 .idMov;
         },
         [](int idMov) {
             bool todas = true;
             for (const QString& m : prueba::FilasTexto(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdMov >= ? AND Estado = 3 ORDER BY IdMov"),
                                                        {idMov}))
                 todas &= transacciones("Ventas en Espera")(m.toInt());
             // False as soon as one part was refused, although the others have been annulled by
             // then.
             return todas;
         }},
        {"venta despachada", kVentas, [this] { return despachada().idMov; }, anulacionVentas},
        {"devolución a proveedor con su nota", "Movimientos de Sala de Venta",
         [this] {
             // The note is worth what the goods are: 3 at 10 make 30. It is passed by address and
             // lives until the movement is saved.
             const conciliacion::NotaDevolucion n{codigos::TiposNota::Proveedor, 1, 7001, Dinero(30), QStringLiteral("Devolución"), QString()};
             return conciliacion::GuardarMovimiento(movimiento(conciliacion::Clase::DevolucionProveedores, {lineaGrid(kAgua, 3, 10)}), nullptr, &n)
                 .idMov;
         },
         transacciones("Movimientos de Sala de Venta")},
        {"devolución de cliente con su nota", "Movimientos de Sala de Venta",
         [this] {
             // Into the lot the sale took them from, as the return loaded from the sale does.
             LineaGrid l = lineaGrid(kYogur, 2, 10);
             // The sale in the preparation took four Yogur, all from lot 3, which holds five. The
             // return has to name that lot instead of the default one.
             l.celdas[stock::colIng::IdLote] = QStringLiteral("3");
             conciliacion::Movimiento m = movimiento(conciliacion::Clase::DevolucionClientes, {l});
             // The return refers to the sale, which is the last one stored because the preparation
             // ended with it.
             m.idVenta = entero(QStringLiteral("SELECT MAX(IdVenta) FROM Ventas"));
             const conciliacion::NotaDevolucion n{codigos::TiposNota::Cliente, 10, 7002, Dinero(20), QStringLiteral("Devolución"),
                                                  conciliacion::DetalleNota(m.lineas)};
             return conciliacion::GuardarMovimiento(m, nullptr, &n).idMov;
         },
         transacciones("Movimientos de Sala de Venta"),
         [this] { vender(PagoVenta::Efectivo, {lineaVenta(kYogur, 4, 40)}); }},
        {"anticipo de cliente", "Movimientos de Caja",
         [] {
             caja::MovimientoCaja m = movimientoCaja(caja::TipoMov::IngresarAnticipo, QStringLiteral("Anticipo"));
             m.efectivo = Dinero(80);
             // The advance is recorded in Ana's favour under a number of its own, so the annulment
             // has to remove that credit and not just the cash.
             m.anticipo = caja::AnticipoCliente{10, 6001};
             return caja::GuardarMovimiento(m).idMov;
         },
         transacciones("Movimientos de Caja")},
        {"cheque emitido", "Movimientos de Cuentas",
         [] {
             ChequeEmitido c;
             c.idCuenta = kBanco;
             c.fecha = kHoy;
             c.nDoc = 3001;
             c.pagueseA = QStringLiteral("Distribuidora");
             c.monto = Dinero(45);
             return PostearCheque(c);
         },
         transacciones("Movimientos de Cuentas")},
        {"compra pagada en efectivo y con cheque", "Compras",
         [this] {
             compras::PagosCompra pagos;
             // 20 in cash and 40 by cheque make up the purchase's 60, six Agua at 10. Nothing is
             // left on credit, so the register, the bank account and the stock all have to be
             // restored.
             pagos.AgregarPago(compras::PagoEfectivo, {kCaja, kHoy, 0, QStringLiteral("20"), 1, QStringLiteral("Compra")}, 1);
             pagos.AgregarPago(compras::PagoCheque, {kBanco, kHoy, 3002, QStringLiteral("40"), QStringLiteral("Distribuidora"), QString()}, 1);
             return comprar(compra(true, {lineaCompra(kAgua, 6, 10)}), pagos);
         },
         transacciones("Compras")},
        {"ingreso cuyas existencias ya se vendieron", "Movimientos de Bodega",
         [this] {
             const int idMov = ingresar({lineaGrid(kGalleta, 5)}, kBodega);
             // Takes out four of the five just received. One is left, so removing the receipt's
             // five would push the stock below zero and the annulment must refuse.
             conciliacion::Movimiento m = movimiento(conciliacion::Clase::Egreso, {lineaGrid(kGalleta, 4)});
             // `movimiento` prepares the room, so key and name are both changed to the warehouse,
             // where the receipt went.
             m.idPVenta = kBodega;
             m.pVenta = punto(kBodega);
             conciliacion::GuardarMovimiento(m);
             return idMov;
         },
         transacciones("Movimientos de Bodega"), {},
         QStringLiteral("Lo que este movimiento ingresó de Galleta ya salió del punto de venta. Anule primero los movimientos que lo sacaron.")},
        {"venta de un combo", kVentas,
         [this] { return vender(PagoVenta::Efectivo, {lineaVenta(kCombo, 1, 45)}).idMov; },
         anulacionVentas},
        {"venta cobrada en caja", kVentas,
         [this] {
             blCajaVentas = true;
             const Dinero monto(60);
             ventas::VentaPorGuardar d = venta(monto);
             // Saved without a payment callback: at a cash desk the sale waits in the queue, and
             // the money comes with `CobrarVentaEnCola`.
             const ventas::ResultadoVenta v = ventas::PosteoVenta().Guardar(d, {lineaVenta(kAgua, 2, 60)});
             caja::Cobro c;
             c.idVenta = v.idVenta;
             c.idDocRg = 2;
             c.documento = QStringLiteral("Factura");
             // The invoice number is given when the sale is charged, so a new one is drawn here
             // and not the one the waiting sale had.
             c.nDoc = siguienteVenta();
             c.fecha = kHoy;
             c.cliente = QStringLiteral("Ana López");
             c.total = monto;
             const auto pagar = pagoVenta(PagoVenta::Efectivo, monto);
             // `pagoVenta` returns a function that also takes the description, while the charge
             // passes the movement alone. This adapter adds the text.
             c.guardarPago = [pagar](int idMov) { pagar(idMov, QStringLiteral("Ingreso por Venta")); };
             caja::CobrarVentaEnCola(c);
             // The sale is annulled from the sales list with the cash desk mode off again. The key
             // is the sale's, and annulling it must also undo the charge.
             blCajaVentas = false;
             return v.idMov;
         },
         anulacionVentas},
        {"venta con el vuelto abonado a la cliente", kVentas,
         [this] {
             return venderPagado(
                 Dinero(100),
                 [](Pago& g) {
                     // 150 received for 100. Instead of handing out the 50 of change, they are
                     // credited to the client's account.
                     g.efectivo = Dinero(150);
                     g.abonarDif = true;
                     PostearPago(g);
                     // The change goes in as a negative amount, 0 - 50 = -50, and must be credited
                     // after the payment, whose movement it uses.
                     AcreditarVuelto(10, g.idMov, Dinero() - Dinero(50));
                 },
                 {lineaVenta(kCafe, 1, 100)});
         },
         anulacionVentas},
        {"venta pagada con depósito", kVentas,
         [this] {
             return venderPagado(
                 Dinero(100),
                 [](Pago& g) {
                     // Paid straight into the bank account, so the annulment has to correct the
                     // account's balance and not the register's.
                     g.depositos = {{kBanco, 9100, kHoy, Dinero(100)}};
                     PostearPago(g);
                 },
                 {lineaVenta(kCafe, 1, 100)});
         },
         anulacionVentas},
        {"compra pagada con una nota de crédito del proveedor", "Compras",
         [this] {
             compras::PagosCompra pagos;
             // The payment refers to the note by key. The highest key of type 1, the suppliers'
             // notes, is the one that the preparation has just stored.
             pagos.AgregarPago(compras::PagoNotaCredito,
                               {entero(QStringLiteral("SELECT MAX(IdDoc) FROM NotasCredito WHERE Tipo = 1")), 9005, QStringLiteral("30")}, 1);
             // 3 at 10 make 30, exactly what the purchase takes of the note's 50. After the
             // annulment the note must have all 50 available again.
             return comprar(compra(true, {lineaCompra(kAgua, 3, 10)}), pagos);
         },
         transacciones("Compras"), [] { nota(false, codigos::TiposNota::Proveedor, Dinero(50), 9005); }},
        {"pago a proveedor con cheque", "Abonos a Proveedores", [] { return pagarProveedor(Dinero(15), true); },
         transacciones("Abonos a Proveedores")},
        {"traslado de efectivo a otra caja", "Movimientos de Caja",
         [] {
             caja::MovimientoCaja m = movimientoCaja(caja::TipoMov::Trasladar, QStringLiteral("Traslado"));
             // Leaves one register and enters the other, so both balances have to return to what
             // they were.
             m.idCajaDestino = 2;
             m.efectivo = Dinero(33);
             return caja::GuardarMovimiento(m).idMov;
         },
         transacciones("Movimientos de Caja")},
        {"cuadre monetario con cheque, crédito y gastos", "Cuadre Monetario Ruteros",
         [] {
             ruta::DiaMonetario d = cargar();
             d.documentosDia.push_back(cheque(5552, "30"));
             d.creditosDia.push_back(credito(10, "20"));
             d.gastosDia.push_back({QStringLiteral("Gasolina"), m("10")});
             // Cheque, credit and expense are added before the totals are worked out. Added later,
             // they would be stored without being counted.
             totales(d);
             ruta::CuadrePorPagar c = porPagar(d);
             c.nDoc = siguienteRecibo();
             return ruta::GuardarCuadreMonetario(c).idMov;
         },
         transacciones("Cuadre Monetario Ruteros"), diaLibre},
        {"orden de servicio", "Ordenes de Servicio", [] { return ordenServicio().first; }, transacciones("Ordenes de Servicio"),
         [] { blTaller = true; }},
        {"traspaso de repuestos a una orden", "Movimientos de Sala de Venta",
         [this] { return repuestosAOrden(entero(QStringLiteral("SELECT MAX(IdOrdenServicio) FROM OrdenesServicio"))); },
         transacciones("Movimientos de Sala de Venta"), [] {
             blTaller = true;
             // The order is created in the preparation, so it is part of the state before. The
             // row's posting finds it as the newest one and moves its parts.
             ordenServicio();
         },
         QStringLiteral("Este traspaso llevó los repuestos de la Orden de Servicio No.")},
        {"orden de servicio con repuestos ya trasladados", "Ordenes de Servicio",
         [this] {
             // The two keys go different ways: the transfer needs the order, the annulment its
             // movement.
             const auto [idMov, idOrden] = ordenServicio();
             repuestosAOrden(idOrden);
             return idMov;
         },
         transacciones("Ordenes de Servicio"), [] { blTaller = true; },
         QStringLiteral("se trasladaron con \"Traspaso de Sala Central por Reposición\"")},
        {"venta en espera de despacho", kVentas,
         [this] {
             ventas::VentaPorGuardar d = venta(Dinero(60));
             // The sale stays pending and its goods have not gone out. Here the annulment has a
             // waiting sale to undo, and in the dispatched row one that was delivered.
             d.estadoMov = codigos::EstadosMovPVenta::Pendiente;
             return vender(PagoVenta::Efectivo, {lineaVenta(kAgua, 2, 60)}, d).idMov;
         },
         anulacionVentas},
        {"compra en presentaciones", "Compras",
         [this] {
             LineaGrid l = lineaCompra(kAgua, 2, 60);
             // Two presentations of six units each: twelve base units enter the stock while the
             // amount is 2 x 60 = 120. Quantity in stock and quantity on the line are different
             // figures here.
             l.celdas[compras::col::IdDerivado] = QStringLiteral("200");
             l.celdas[compras::col::Unidades] = QStringLiteral("6");
             return comprar(true, {l});
         },
         transacciones("Compras")},
        {"ingreso a un lote nuevo", "Movimientos de Sala de Venta",
         [this] {
             LineaGrid l = lineaGrid(kYogur, 4);
             l.celdas[stock::colIng::Lote] = QStringLiteral("L-ABR");
             l.celdas[stock::colIng::FechaV] = QStringLiteral("30/04/2027");
             // Lot key 0 together with a lot name and an expiry date asks for a new lot. The
             // annulment must take the goods out of that lot and leave the two existing ones
             // alone.
             l.celdas[stock::colIng::IdLote] = QStringLiteral("0");
             return ingresar({l});
         },
         transacciones("Movimientos de Sala de Venta")},
        {"traspaso de un lote", "Movimientos de Sala de Venta",
         [this] {
             LineaGrid l = lineaGrid(kYogur, 2);
             // Lot 2 holds three and two of them move, so the lot is then split between the two
             // points.
             l.celdas[stock::colIng::IdLote] = QStringLiteral("2");
             return traspasar(kSala, kBodega, {l});
         },
         transacciones("Movimientos de Sala de Venta")},
        {"depósito de un cheque de la caja", "Movimientos de Caja", [] { return documentosDeCaja(caja::TipoMov::Depositar); },
         transacciones("Movimientos de Caja"), chequeEnCaja},
        {"venta con números de serie", kVentas,
         [this] {
             CapturaPrueba captura = radio(QStringLiteral("RS-2"), 0);
             const Dinero monto(90);
             ventas::PosteoVenta p;
             // The captured serial has to belong to the product sold, and there must be as many
             // serials as units: here RS-2 for one Radio.
             p.captura = &captura;
             p.guardarPago = pagoVenta(PagoVenta::Efectivo, monto);
             return p.Guardar(venta(monto), {lineaVenta(kRadio, 1, 90)}).idMov;
         },
         anulacionVentas},
        {"ingreso de números de serie nuevos", "Movimientos de Sala de Venta",
         [this] {
             CapturaPrueba captura = radio(QStringLiteral("RS-9"), codigos::EstadosNSerie::EnBodega);
             // One unit for the one serial that arrives. The annulment must take out both the
             // stock and the serial.
             stock::DatosIngreso d = datosIngreso({lineaGrid(kRadio, 1, 50)});
             d.series = &captura;
             return ingresar(d);
         },
         transacciones("Movimientos de Sala de Venta")},
        {"traspaso de un número de serie", "Movimientos de Sala de Venta",
         [this] {
             CapturaPrueba captura = radio(QStringLiteral("RS-3"), 0);
             return traspasar(kSala, kBodega, {lineaGrid(kRadio, 1, 50)}, 0, &captura);
         },
         transacciones("Movimientos de Sala de Venta")},
        {"egreso de efectivo a un gasto", "Movimientos de Caja",
         [] {
             caja::MovimientoCaja m = movimientoCaja(caja::TipoMov::EgresarNoRetornable, QStringLiteral("Gasto"));
             m.efectivo = Dinero(12);
             // The newest expense type, which is the one the preparation creates before the
             // snapshot.
             m.idGasto = entero(QStringLiteral("SELECT MAX(IdGasto) FROM Gastos"));
             return caja::GuardarMovimiento(m).idMov;
         },
         transacciones("Movimientos de Caja"), [] { CrearGasto(QStringLiteral("Limpieza")); }},
        {"cheque de la caja egresado a cobro", "Movimientos de Caja", [] { return documentosDeCaja(caja::TipoMov::EgresarCobro); },
         transacciones("Movimientos de Caja"), chequeEnCaja},
        {"cheque de la caja anulado", "Movimientos de Caja", [] { return documentosDeCaja(caja::TipoMov::Anular); },
         transacciones("Movimientos de Caja"), chequeEnCaja},

        // Waiting for the mends of other branches.
        {"cuadre monetario", "Movimientos de Caja", cuadreMonetario, transacciones("Movimientos de Caja"), diaLibre},
        {"cuadre monetario", "Movimientos de Cuentas", cuadreMonetario, transacciones("Movimientos de Cuentas"), diaLibre},
        {"venta que gana 7 puntos", kVentas,
         [this] {
             ventas::VentaPorGuardar d = venta(Dinero(70));
             d.puntos = 7;
             return vender(PagoVenta::Efectivo, {lineaVenta(kCafe, 1, 70)}, d).idMov;
         },
         anulacionVentas, puntos(0)},
        {"venta que canjea 6 de 10 puntos", kVentas,
         [this] {
             ventas::VentaPorGuardar d = venta(Dinero(70));
             d.canjePuntos = true;
             d.puntosCanje = 6;
             return vender(PagoVenta::Efectivo, {lineaVenta(kCafe, 1, 70)}, d).idMov;
         },
         anulacionVentas, puntos(10)},
        {"venta que factura una orden de taller", kVentas, ventaConOrden, anulacionVentas, ordenLibre},
        {"venta que factura una orden de taller", kReemplazo,
         [this, ventaConOrden] {
             ventas::ResultadoVenta anterior;
             // The sale is posted with the order and then replaced by one that names no order, so
             // the link must be gone when the replacement is annulled.
             anterior.idMov = ventaConOrden();
             anterior.idVenta = entero(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdMov = ?"), {anterior.idMov});
             anterior.nDoc = entero(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdMov = ?"), {anterior.idMov});
             return reemplazar(anterior, {lineaVenta(kAgua, 1, 30)});
         },
         anulacionVentas, ordenLibre},
        {"ingreso que actualiza precios: Aceite a 9", "Movimientos de Sala de Venta",
         [this] {
             LineaGrid l = lineaIngreso(kAceite, 4, 5);
             // A sale price of 9 where the preparation stored 8. The price has to return to 8,
             // though the receipt wrote over it.
             l.celdas[stock::colIng::Precio] = QStringLiteral("9");
             stock::DatosIngreso d = datosIngreso({l});
             // Both updates are on, cost and price, although the cost received is the 5 that
             // Aceite already has. The price is what changes.
             d.actualizarCostos = d.actualizarPrecios = true;
             return ingresar(d);
         },
         transacciones("Movimientos de Sala de Venta"),
         [aceite] {
             // The first pair of brackets builds the preparation, the second runs it.
             aceite()();
             sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, "
                                "Pred, Estado) VALUES (10, 1, 1, 0, 1, 'Normal', 8, 1, 0, -1, 1) ON CONFLICT DO NOTHING"));
         }},
        {"ingreso de 2 de una compra de 10 sin ingreso", "Movimientos de Sala de Venta",
         [this] {
             LineaGrid l = lineaGrid(kAgua, 2, 10);
             // Ties the receipt to the purchase's line, and `idCompra` below ties it to the
             // purchase. The purchase can then count 2 of its 10 as received, and the annulment
             // must free those 2 again.
             l.celdas[stock::colIng::IdDetalleC] = QString::number(entero(QStringLiteral("SELECT MAX(IdDetalleC) FROM DetalleCompra")));
             stock::DatosIngreso d = datosIngreso({l});
             d.compraCargada = true;
             d.idCompra = entero(QStringLiteral("SELECT MAX(IdCompra) FROM Compras"));
             return ingresar(d);
         },
         transacciones("Movimientos de Sala de Venta"), [this] { comprar(false, {lineaCompra(kAgua, 10, 10)}); }},
        {"compra que carga una nota de envío", "Compras",
         [this] {
             compras::DatosCompra d = compra(false, {lineaCompra(kAgua, 5, 10)});
             d.cargarEnvio = true;
             // The shipment is found as the newest stock movement still in state 3, which is how
             // the preparation leaves it.
             d.idMovPVEnvio = entero(QStringLiteral("SELECT MAX(IdMovPV) FROM MovPVenta WHERE Estado = 3"));
             return comprar(d, alCredito());
         },
         transacciones("Compras"),
         [this] {
             stock::DatosIngreso d = datosIngreso({lineaGrid(kAgua, 5, 10)});
             d.motivo = QStringLiteral("Nota de Envío");
             // Marks the receipt as waiting for its purchase. The purchase row above then takes it
             // over without entering the goods a second time, and its annulment must leave the
             // shipment waiting again.
             d.pendienteCompra = true;
             ingresar(d);
         }},
        {"compra con costo promedio: 10 a costo 0", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 10, 0)}); },
         transacciones("Compras"), aceite(true, false)},
        {"compra con costo promedio: 10 a 7, 2 a 0", "Compras",
         [this] { return comprar(true, {lineaCompra(kAceite, 10, 7), lineaCompra(kAceite, 2, 0)}); }, transacciones("Compras"),
         aceite(true, false)},
        {"compra con costo promedio: 10 a 7, 2 a 9", "Compras",
         [this] { return comprar(true, {lineaCompra(kAceite, 10, 7), lineaCompra(kAceite, 2, 9)}); }, transacciones("Compras"),
         aceite(true, false)},
        {"compra con costo mayor: 5 a 9", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 5, 9)}); },
         transacciones("Compras"), aceite(false, true)},
        {"compra con el costo por omisión: 4 a 6", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 4, 6)}); },
         transacciones("Compras"), aceite(false, false)},
        {"compra con costo promedio de un producto en combo", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 10, 7)}); },
         transacciones("Compras"), aceite(true, false)},
        {"ingreso que actualiza costos: 4 a 8", "Movimientos de Sala de Venta",
         [this] {
             // Four at 8 with the default cost rule, so the receipt rewrites the cost of 5 as well
             // as the stock.
             stock::DatosIngreso d = datosIngreso({lineaIngreso(kAceite, 4, 8)});
             d.actualizarCostos = true;
             return ingresar(d);
         }, transacciones("Movimientos de Sala de Venta"),
         aceite()},
        // A cheque's later moves: the bank collects or bounces a client's cheque deposited from
        // the register, and what stands on it is annulled first.
        {"cobro de un cheque de cliente depositado", "Movimientos de Cuentas",
         [] { return conciliar(ClaseDocumento::Recibidos, 1); }, transacciones("Movimientos de Cuentas"),
         [this] { chequeDepositado(); }},
        {"rechazo de un cheque de cliente depositado", "Movimientos de Cuentas",
         [] { return conciliar(ClaseDocumento::Recibidos, 2); }, transacciones("Movimientos de Cuentas"),
         [this] { chequeDepositado(); }},
        {"depósito de un cheque de cliente cuyo cobro se anuló", "Movimientos de Caja",
         [] {
             const int deposito = documentosDeCaja(caja::TipoMov::Depositar);
             // The collection is annulled within the posting, so the cheque is back in the state
             // of a deposited one. The deposit must then be as free to annul as if nothing had
             // happened to the cheque.
             anulacion::AnularMovimiento(conciliar(ClaseDocumento::Recibidos, 1), QStringLiteral("Anulación en Movimientos de Cuentas"), true);
             // Returns the deposit's key. The collection in between has already been undone.
             return deposito;
         },
         transacciones("Movimientos de Caja"),
         [this] {
             ventaACredito();
             abonoConCheque();
         }},
        {"abono de cliente con un cheque en cobro", "Movimientos de Caja", abonoConCheque, transacciones("Movimientos de Caja"),
         [this] { ventaACredito(); }},
        {"cobro de un cheque emitido a un proveedor", "Movimientos de Cuentas",
         [] { return conciliar(ClaseDocumento::Emitidos, 3); }, transacciones("Movimientos de Cuentas"),
         [this] {
             comprar(true, {lineaCompra(kAgua, 3, 10)});
             // The purchase is worth 30 and the cheque pays 15 of it. The cheque remains in
             // circulation until the row's posting collects it.
             pagarProveedor(Dinero(15), true);
         }},

        // A later write of Aceite's cost stands on the purchase: 10 at 5, 10 at 7 (6), then 10 at
        // 11 (7.6667). Annulled first, the purchase of 10 at 7 leaves the average without its
        // goods (what 10 at 5 and 10 at 11 are worth) or the later highest cost; the later
        // purchase, annulled next, gives back the 5 from before both.
        {"compra de 10 a 7 y luego otra de 10 a 11, costo promedio", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 10, 7)}); },
         transacciones("Compras"), aceite(true, false), {}, [this] { return comprar(true, {lineaCompra(kAceite, 10, 11)}); },
         QStringLiteral("costo|1|8")},
        {"compra de 10 a 7 y luego otra de 10 a 11, costo por omisión", "Compras",
         [this] { return comprar(true, {lineaCompra(kAceite, 10, 7)}); }, transacciones("Compras"), aceite(false, false), {},
         [this] { return comprar(true, {lineaCompra(kAceite, 10, 11)}); }, QStringLiteral("costo|1|8")},
        {"compra de 10 a 7 y luego otra de 10 a 11, costo mayor", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 10, 7)}); },
         transacciones("Compras"), aceite(false, true), {}, [this] { return comprar(true, {lineaCompra(kAceite, 10, 11)}); },
         QStringLiteral("costo|1|11")},
        // Edited by hand to 9 after the purchase, as the product screen writes it (the combo's
        // cost moving by twice the change): the hand's figures stand.
        {"compra de 10 a 7 y luego el costo a mano", "Compras", [this] { return comprar(true, {lineaCompra(kAceite, 10, 7)}); },
         transacciones("Compras"), aceite(true, false), {},
         [] {
             Transaccion t;
             // Written through the catalogue's own function and not by SQL, so the Combo follows:
             // from 6 to 9 Aceite rises by 3 and the Combo by 6. With the purchase annulled, that
             // 6 stays on top of the original 30, the 36 expected.
             catalogo::EscribirCosto(kAceite, false, Dinero(9));
             t.confirmar();
             // 0 tells `recorrer` that nothing further is to be annulled, since an edit by hand
             // has no movement.
             return 0;
         },
         QStringLiteral("costo|1|9"), QStringLiteral("- costo|1|5\n- costo|3|30\n+ costo|1|9\n+ costo|3|36")},

        // What a later operation holds of the first: the shipment a purchase took, the part of a
        // purchase a receipt took, a serial (or part of a range) moved on since, a dispatch
        // included.
        {"nota de envío que tomó una compra", "Movimientos de Sala de Venta",
         [this] {
             stock::DatosIngreso d = datosIngreso({lineaGrid(kAgua, 5, 10)});
             d.motivo = QStringLiteral("Nota de Envío");
             d.pendienteCompra = true;
             const int envio = ingresar(d);
             compras::DatosCompra c = compra(false, {lineaCompra(kAgua, 5, 10)});
             c.cargarEnvio = true;
             // Uses the movement just stored instead of the newest one waiting, so the purchase is
             // sure to take this shipment.
             c.idMovPVEnvio = entero(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE IdMov = ?"), {envio});
             comprar(c, alCredito());
             // The key is the shipment's. While the purchase holds it, the annulment has to refuse
             // and name that purchase.
             return envio;
         },
         transacciones("Movimientos de Sala de Venta"), {},
         QStringLiteral("Este envío fue tomado por \"Compra a proveedor Distribuidora con Factura Compra No. ")},
        {"compra sin ingreso de la que un ingreso tomó 2 de 10", "Compras",
         [this] {
             // The purchase's key is kept and returned, because the purchase is what is annulled.
             // The receipt of 2 that follows stands in its way.
             const int idMov = comprar(false, {lineaCompra(kAgua, 10, 10)});
             LineaGrid l = lineaGrid(kAgua, 2, 10);
             l.celdas[stock::colIng::IdDetalleC] = QString::number(entero(QStringLiteral("SELECT MAX(IdDetalleC) FROM DetalleCompra")));
             stock::DatosIngreso d = datosIngreso({l});
             d.compraCargada = true;
             d.idCompra = entero(QStringLiteral("SELECT IdCompra FROM Compras WHERE IdMov = ?"), {idMov});
             ingresar(d);
             return idMov;
         },
         transacciones("Compras"), {},
         QStringLiteral("Mercadería de esta compra fue ingresada por \"Ingreso a Sala Central por Reposición\"")},
        {"compra de las radios RS-8 y RS-9, RS-9 vendida después", "Compras",
         [this] {
             CapturaPrueba compradas = radio(QStringLiteral("RS-8"), codigos::EstadosNSerie::EnBodega);
             // Two serials for the two units bought. Just RS-9 is sold afterwards, and that is
             // enough to refuse the whole purchase. An earlier row received RS-9 and annulled it,
             // so here it comes in again.
             compradas.filas.append({kRadio, 0, QStringLiteral("R"), QStringLiteral("Radio"), QStringLiteral("RS-9"), QString(), 0, {}});
             compras::DatosCompra c = compra(true, {lineaCompra(kRadio, 2, 50)});
             c.series = &compradas;
             const int idMov = comprar(c, alCredito());
             CapturaPrueba vendida = radio(QStringLiteral("RS-9"), 0);
             ventas::PosteoVenta p;
             p.captura = &vendida;
             p.guardarPago = pagoVenta(PagoVenta::Efectivo, Dinero(90));
             p.Guardar(venta(Dinero(90)), {lineaVenta(kRadio, 1, 90)});
             return idMov;
         },
         transacciones("Compras"), {}, QStringLiteral("El número de serie RS-9 fue movido después por \"")},
        {"ingreso del rango RS-10 A RS-14, RS-12 vendida después", "Movimientos de Sala de Venta",
         [this] { return ingresarRango(10, false); }, transacciones("Movimientos de Sala de Venta"), {},
         QStringLiteral("El número de serie RS-12 fue movido después por \"")},
        {"ingreso del rango RS-20 A RS-24, RS-22 vendida y esa venta anulada", "Movimientos de Sala de Venta",
         [this] { return ingresarRango(20, true); }, transacciones("Movimientos de Sala de Venta")},
        {"traspaso de RS-3 a la bodega, que lo llevó después al taller", "Movimientos de Sala de Venta",
         [this] {
             CapturaPrueba ida = radio(QStringLiteral("RS-3"), 0);
             const int idMov = traspasar(kSala, kBodega, {lineaGrid(kRadio, 1, 50)}, 0, &ida);
             CapturaPrueba taller = radio(QStringLiteral("RS-3"), 0);
             // `radio` sets the room, but the serial is at the warehouse after the first transfer,
             // so the capture has to look there.
             taller.IdPVenta = kBodega;
             traspasar(kBodega, 5, {lineaGrid(kRadio, 1, 50)}, 0, &taller);
             // Returns the first transfer. The second one moved the serial on, so undoing the
             // first would take it from a place where it no longer is.
             return idMov;
         },
         transacciones("Movimientos de Sala de Venta"), [] { existencia(kBodega, kRadio, 0, 1, 5); },
         QStringLiteral("El número de serie RS-3 fue movido después por \"Traspaso")},
        {"ingreso de RS-30, que despachó después una venta anterior", "Movimientos de Sala de Venta",
         [this] {
             ventas::VentaPorGuardar d = venta(Dinero(90));
             d.estadoMov = codigos::EstadosMovPVenta::Pendiente;
             // The sale comes first and without a serial, as its goods have not gone out. The
             // serial is received afterwards and chosen at the dispatch.
             const ventas::ResultadoVenta v = vender(PagoVenta::Efectivo, {lineaVenta(kRadio, 1, 90)}, d);
             CapturaPrueba llegada = radio(QStringLiteral("RS-30"), codigos::EstadosNSerie::EnBodega);
             stock::DatosIngreso i = datosIngreso({lineaGrid(kRadio, 1, 50)});
             i.series = &llegada;
             const int idMov = ingresar(i);
             CapturaPrueba entregada = radio(QStringLiteral("RS-30"), codigos::EstadosNSerie::Vendido);
             // Links the earlier sale to a serial received later. The refusal therefore cannot go
             // by the order in which sale and receipt were posted, it has to consider the
             // dispatch.
             despachar(v.idVenta, &entregada);
             return idMov;
         },
         transacciones("Movimientos de Sala de Venta"), {}, QStringLiteral("El número de serie RS-30 fue movido después por \"Venta")},

        // A cash desk's sale split into parts: what the sale takes once stays held while a part
        // stands. Then sales replaced through their number by another.
        {"venta en caja dividida que factura una orden de taller", "Ventas en Espera, la primera parte y luego la otra",
         [this] { return dividida(facturaOrden77); }, espera(true), ordenLibre},
        {"venta en caja dividida que factura una orden de taller", "Ventas en Espera, la segunda parte y luego la otra",
         [this] { return dividida(facturaOrden77); }, espera(false), ordenLibre},
        {"venta en caja dividida que canjea 6 de 20 puntos", "Ventas en Espera, la primera parte y luego la otra",
         [this] { return dividida(canjea6); }, espera(true), puntos(20)},
        {"venta en caja dividida que canjea 6 de 20 puntos", "Ventas en Espera, la segunda parte y luego la otra",
         [this] { return dividida(canjea6); }, espera(false), puntos(20)},
        {"primera parte de una venta dividida que factura una orden", "reemplazada, luego Anulación de Ventas y Ventas en Espera",
         [this] {
             const int primera = dividida(facturaOrden77);
             // The replacement is paid at once through `guardarPago`, not in the queue, so the
             // cash desk mode is switched off for it.
             blCajaVentas = false;
             const std::vector<ventas::LineaVenta> l{lineaVenta(kAgua, 1, 30)};
             return reemplazar(cargada(primera), l);
         },
         [](int idMov) {
             // Looked up before anything is annulled, while the second part is still waiting. The
             // argument `idMov` is the replacement's key.
             const int segunda = entero(QStringLiteral("SELECT MAX(IdMov) FROM Ventas WHERE Estado = 3"));
             blCajaVentas = true;
             // The second annulment runs after the first has succeeded. Just when both are gone
             // may the order be free again.
             return anulacionVentas(idMov) && transacciones("Ventas en Espera")(segunda);
         },
         ordenLibre},
        {"venta en caja dividida, un número de serie en la segunda parte", "Ventas en Espera, la primera parte y luego la otra",
         [this] { return divididaConSeries({QStringLiteral("RS-2")}, {lineaVenta(kAgua, 1, 30), lineaVenta(kRadio, 1, 90)}); },
         espera(true)},
        {"venta en caja dividida, un número de serie en cada parte", "Ventas en Espera, la segunda parte y luego la otra",
         [this] {
             // Both lines sell a Radio, so the product alone does not tell which serial goes with
             // which part; the units have to be counted off in order.
             return divididaConSeries({QStringLiteral("RS-2"), QStringLiteral("RS-3")}, {lineaVenta(kRadio, 1, 90), lineaVenta(kRadio, 1, 90)});
         },
         espera(false)},
        {"venta al crédito", kReemplazo,
         [this] {
             const std::vector<ventas::LineaVenta> l{lineaVenta(kCafe, 1, 100)};
             // The receivable of 100 gives way to 100 in cash. After the annulment neither of the
             // two may remain.
             return reemplazar(vender(PagoVenta::Credito, l), l);
         },
         anulacionVentas},
        {"venta al crédito reemplazada", kReemplazo,
         [this] {
             const std::vector<ventas::LineaVenta> l{lineaVenta(kCafe, 1, 100)};
             // A chain of three sales: the second replaces the first and the third the second.
             // `cargada` reads the second from the database, because `reemplazar` returns just its
             // movement.
             return reemplazar(cargada(reemplazar(vender(PagoVenta::Credito, l), l)), l);
         },
         anulacionVentas},
        {"venta que gana 7 puntos", kReemplazo, [this] { return reemplazada(gana7); }, anulacionVentas, puntos(0)},
        {"venta que canjea 6 de 10 puntos", kReemplazo, [this] { return reemplazada(canjea6); }, anulacionVentas, puntos(10)},
        {"venta despachada", kReemplazo, [this] { return reemplazar(despachada(), {lineaVenta(kAgua, 2, 60)}); }, anulacionVentas},

        {"devolución de cliente de lo que ganó puntos", "Movimientos de Sala de Venta",
         [this] { return devolver(kCafe, 70); }, transacciones("Movimientos de Sala de Venta"),
         [this] {
             stPuntosCP = QStringLiteral("0.1,12");
             sql(QStringLiteral("DELETE FROM MovPuntos"));
             ventas::VentaPorGuardar d = venta(Dinero(100));
             // Ten points for 100 at 0.1, of which 3 belong to Agua's 30 and 7 to Café's 70. The
             // return takes 7, and its annulment must give back just those.
             d.puntos = 10;
             d.factorPuntos = 0.1;
             vender(PagoVenta::Efectivo, {lineaVenta(kAgua, 1, 30), lineaVenta(kCafe, 1, 70)}, d);
         }},
        {"devolución de cliente de lo canjeado por puntos", "Movimientos de Sala de Venta",
         [this] { return devolver(kCafe, 70); }, transacciones("Movimientos de Sala de Venta"),
         [this, puntos] {
             // Runs the preparation directly and leaves Ana with 10. Spending 6 brings her to 4,
             // and the return of the Café puts the 6 back.
             puntos(10)();
             sql(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (?, 0, 6, 0) "
                                "ON CONFLICT DO NOTHING"),
                 {kCafe});
             ventas::VentaPorGuardar d = venta(Dinero(70));
             d.canjePuntos = true;
             d.puntosCanje = 6;
             vender(PagoVenta::Efectivo, {lineaVenta(kCafe, 1, 70)}, d);
         }},

        // Last: the refused sale keeps the yogurt it sold.
        {"venta de la que se devolvió mercadería", kVentas,
         [this] {
             const int idMov = vender(PagoVenta::Efectivo, {lineaVenta(kYogur, 4, 40)}).idMov;
             LineaGrid l = lineaGrid(kYogur, 1, 10);
             // The four Yogur sold came from lot 3, so the one returned goes there and not into
             // the default lot.
             l.celdas[stock::colIng::IdLote] = QStringLiteral("3");
             conciliacion::Movimiento m = movimiento(conciliacion::Clase::DevolucionClientes, {l});
             m.idVenta = entero(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdMov = ?"), {idMov});
             conciliacion::GuardarMovimiento(m);
             // Returns the sale, which cannot be annulled while goods returned from it are on
             // record.
             return idMov;
         },
         anulacionVentas, {}, QStringLiteral("Se devolvió mercadería de esta venta con")},
    };
}

// The serials captured for a split sale are sold once, each by the part that sells its unit: a
// part annulled gives back its own serials and leaves the other part's sold.
TEST_P(IdaVuelta, SeriesDeUnaVentaDividida)
{
    // A type local to this test that hides the fixture's `Caso` inside the function. It describes
    // a split sale and not a round trip.
    struct Caso {
        const char* nombre;
        std::vector<ventas::LineaVenta> lineas;
        QStringList series;
        QStringList vendidas; ///< serial|part that sells it
        // After the first part is annulled, 1 is a serial back in stock and 101 one that is still
        // sold by the second part.
        QStringList trasAnularLaPrimera; ///< serial|state
    };
    const std::vector<Caso> casos = {
        {"en la segunda parte", {lineaVenta(kAgua, 1, 30), lineaVenta(kRadio, 1, 90)}, {QStringLiteral("RS-2")}, {QStringLiteral("RS-2|2")},
         {QStringLiteral("RS-2|101"), QStringLiteral("RS-3|1")}},
        {"una en cada parte", {lineaVenta(kRadio, 1, 90), lineaVenta(kRadio, 1, 90)}, {QStringLiteral("RS-2"), QStringLiteral("RS-3")},
         {QStringLiteral("RS-2|1"), QStringLiteral("RS-3|2")}, {QStringLiteral("RS-2|1"), QStringLiteral("RS-3|101")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int primera = divididaConSeries(c.series, c.lineas);
        // Turns off the cash desk mode and the serial preference that posting the sale switched
        // on, so the annulments below run with the defaults.
        restablecer();
        // Reports each serial as sold by part 1 or part 2, depending on whether its movement is
        // the first part's. The lower limit on the movement leaves out serials sold by earlier
        // cases. `primera` is bound twice, once for each use.
        EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT n.NSerie, CASE WHEN m.IdMov = ? THEN 1 ELSE 2 END FROM MovPVNSerie s "
                                                    "JOIN NSerie n ON n.IdNSerie = s.IdNSerie JOIN DetalleMovPVenta d ON d.IdDetMovPV = s.IdDetMovPV "
                                                    "JOIN MovPVenta m ON m.IdMovPV = d.IdMovPV WHERE m.IdMov >= ? ORDER BY 1"),
                                     {primera, primera}),
                  c.vendidas);
        // A fatal check, because the states compared next mean nothing if the first part still
        // stands.
        ASSERT_TRUE(anulacion::AnularMovimiento(primera, QStringLiteral("Anulación en Ventas en Espera"), true));
        EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT NSerie, Estado FROM NSerie WHERE NSerie IN ('RS-2', 'RS-3') ORDER BY 1")),
                  c.trasAnularLaPrimera);
        // Annuls the part that is left, so the next case finds its serials in stock again.
        for (const QString& m : prueba::FilasTexto(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdMov > ? AND Estado <> 0"), {primera}))
            ASSERT_TRUE(anulacion::AnularMovimiento(m.toInt(), QStringLiteral("Anulación en Ventas en Espera"), true));
    }
}

/// What Ana holds of points today.
double puntosDeAna()
{
    // Earned less spent, counting only entries that have not expired. Rounding to six decimals
    // lets the tests compare the result with whole numbers exactly.
    return ValorSql(QStringLiteral("SELECT ROUND(SUM(Debe) - SUM(Haber), 6) FROM MovPuntos WHERE IdCliente = 10 AND FechaV >= ?"), {kHoy})
        .toDouble();
}

// A client's return takes back the points its goods earned: Agua 30 + Café 70 at 0.1 earn 10,
// the Café back leaves Ana the Agua's 3, and the return's annulment gives the 7 back. Once she
// spent them and holds fewer, the return says so and stores nothing. Goods she took for points
// give them back when they come back, and that return's annulment is refused once she spent
// them again.
TEST_P(IdaVuelta, LaDevolucionLlevaLosPuntosDeSusBienes)
{
    stPuntosCP = QStringLiteral("0.1,12");
    // Gives Jugo a price of 8 points, which its return has to give back.
    sql(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (?, 0, 8, 0)"), {kJugo});
    auto canjear = [this](int producto, qint64 puntos) {
        ventas::VentaPorGuardar d = venta(Dinero(0));
        d.canjePuntos = true;
        d.puntosCanje = puntos;
        // Saved without a payment, since the amount is 0 and the points are what is spent. The
        // result is returned whole because the tests need both the sale and its movement.
        return ventas::PosteoVenta().Guardar(d, {lineaVenta(producto, 1, 0)});
    };
    ventas::VentaPorGuardar d = venta(Dinero(100));
    d.puntos = 10;
    // The rate the points were earned at travels with the sale, so later returns can work with it
    // instead of with the preference of the day.
    d.factorPuntos = 0.1;
    const int idVenta = vender(PagoVenta::Efectivo, {lineaVenta(kAgua, 1, 30), lineaVenta(kCafe, 1, 70)}, d).idVenta;
    ASSERT_EQ(puntosDeAna(), 10);

    const int devolucion = devolver(kCafe, 70, idVenta);
    EXPECT_EQ(puntosDeAna(), 3);
    ASSERT_TRUE(anulacion::AnularMovimiento(devolucion, QStringLiteral("Anulación"), true));
    EXPECT_EQ(puntosDeAna(), 10);

    // 8 of her 10 go on a Jugo: the Café's 7 are no longer hers to give.
    const ventas::ResultadoVenta jugo = canjear(kJugo, 8);
    // 10 less 8. The Café earned 7, so taking them back now would leave Ana at -5.
    ASSERT_EQ(puntosDeAna(), 2);
    // The snapshot is taken after the Jugo and before the return that must fail, so it shows
    // whether anything of the refused return was stored.
    const QStringList antes = prueba::FotoNegocio();
    try {
        devolver(kCafe, 70, idVenta);
        ADD_FAILURE() << "la devolución dejó los puntos debajo de cero";
    } catch (const ErrorBaseDatos& e) {
        // Compared in full, since the two figures in it, 7 to be taken and 2 held, are what the
        // calculation has to get right.
        EXPECT_EQ(e.descripcion, QStringLiteral("El cliente ya canjeó los puntos que ganó esta mercadería: la devolución le quita 7 "
                                                "y solo tiene 2. No se guardó la devolución."));
    }
    EXPECT_EQ(prueba::DiferenciasFoto(antes, prueba::FotoNegocio()), QString());

    // The Jugo back: its 8 points are hers again; the return annulled spends them again.
    const int jugoDevuelto = devolver(kJugo, 0, jugo.idVenta);
    EXPECT_EQ(puntosDeAna(), 10);
    ASSERT_TRUE(anulacion::AnularMovimiento(jugoDevuelto, QStringLiteral("Anulación"), true));
    EXPECT_EQ(puntosDeAna(), 2);
    // The same Jugo can be returned again because the first return was annulled. This second
    // return stays, and it is the one whose annulment must be refused.
    const int otraVez = devolver(kJugo, 0, jugo.idVenta);
    EXPECT_EQ(puntosDeAna(), 10);
    // Spent again on another Jugo: the return's annulment would spend them twice.
    const ventas::ResultadoVenta otro = canjear(kJugo, 9);
    // Asks just for the reason and annuls nothing. Ana holds 10 - 9 = 1, which does not cover the
    // 8 that the annulment would spend again.
    EXPECT_EQ(anulacion::RechazoAnulacion(otraVez),
              QStringLiteral("Los puntos que devolvió este movimiento fueron canjeados después por %1. Anule primero ese movimiento.")
                  .arg(posteo::DescripcionMovimiento(otro.idMov)));
    EXPECT_EQ(puntosDeAna(), 1);
}

// A cash desk's sale of two Agua for 35 and two Café for 70, a part each, earns at 0.1 the 10
// points of its 105 (3 and 7 the parts). However "Puntos por Quetzal" stands when the goods come
// back, one by one in any order, Ana keeps what the goods she keeps earn together at 0.1: an
// Agua and a Café (52.50) 5, a Café alone 3. A return annulled counts for nothing at the other
// part's return.
TEST_P(IdaVuelta, DevolucionesDeUnaVentaDivididaAlFactorDeLaVenta)
{
    // Returning an Agua, returning a Café, or annulling the last return made.
    enum Paso { Agua, Cafe, Anular };
    struct Caso {
        const char* nombre;
        std::vector<std::pair<Paso, double>> pasos; ///< each step and what Ana holds after it
    };
    // The sale is worth 105 and a unit costs 17.50 (Agua) or 35 (Café). First row: one Café back
    // leaves 70 and 7 points, an Agua 52.50 and 5, the other Café 17.50 and 1, the last Agua
    // nothing. Fractions of a point are dropped from the total kept, not from each return.
    const Caso casos[] = {
        {"Café, Agua, Café, Agua", {{Cafe, 7}, {Agua, 5}, {Cafe, 1}, {Agua, 0}}},
        {"Agua, Agua, Café, Café", {{Agua, 8}, {Agua, 7}, {Cafe, 3}, {Cafe, 0}}},
        {"Agua anulada, Café, Agua", {{Agua, 8}, {Anular, 10}, {Cafe, 7}, {Agua, 5}}},
    };
    for (const char* factor : {"0.1,12", "1,12", "0.01,12"})
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.nombre << " con " << factor);
            // Clears the points and their redemptions, so each combination starts from zero
            // although the sales of the ones before are still stored.
            sql(QStringLiteral("DELETE FROM CanjePuntos"));
            sql(QStringLiteral("DELETE FROM MovPuntos"));
            // The sale is made at 0.1 in all combinations. The factor under test is set after it,
            // and the expected figures must not depend on it.
            stPuntosCP = QStringLiteral("0.1,12");
            blCajaVentas = true;
            ventas::VentaPorGuardar d = venta(Dinero(105));
            d.puntos = 10;
            d.factorPuntos = 0.1;
            ventas::PosteoVenta p;
            const std::vector<ventas::ResultadoVenta> partes =
                ventas::GuardarPartes(p, d, ventas::DividirPorFilas({lineaVenta(kAgua, 2, 35), lineaVenta(kCafe, 2, 70)}, 2));
            // The steps below address part 0 for Agua and part 1 for Café, so the split has to
            // have produced two.
            ASSERT_EQ(partes.size(), 2u);
            ASSERT_EQ(puntosDeAna(), 10);
            stPuntosCP = QString::fromLatin1(factor);
            // The most recent return. A step that annuls refers to it, so it cannot be the first
            // in a list.
            int ultima = 0;
            for (const auto& [paso, despues] : c.pasos) {
                // Otherwise returns one unit at its price from the part that sold it. Although the
                // return goes to one part, the points are worked out over both.
                if (paso == Anular) ASSERT_TRUE(anulacion::AnularMovimiento(ultima, QStringLiteral("Anulación"), true));
                else ultima = devolver(paso == Agua ? kAgua : kCafe, paso == Agua ? 17.5 : 35, partes[paso == Agua ? 0 : 1].idVenta);
                EXPECT_EQ(puntosDeAna(), despues) << "tras el paso " << int(paso);
            }
        }
}

// Points by product: two Café at 3 points each earn 6, and two Jugo paid with points cost 16 at
// 8 each. "Definición de Puntos" then gives the Café and the Jugo other points; one Café back
// still takes 3 of the 6, one Jugo back still gives 8 of the 16.
TEST_P(IdaVuelta, DevolucionPorProductoALosPuntosDeLaVenta)
{
    // Changes one product's points the way the screen does: load the list, write the cell, save
    // the whole list. Going through the list instead of SQL also tests that saving it does not
    // disturb the points of sales already made.
    auto definir = [](int producto, const char* columna, qlonglong puntos) {
        lista::ModeloLista m;
        ruta::CargarListaPuntos(m, QStringLiteral("Familia"));
        for (int f = 0; f < m.filas(); ++f)
            if (m.valor(f, m.indiceColumna(QStringLiteral("IdEntidad"))).toInt() == producto
                && m.valor(f, m.indiceColumna(QStringLiteral("IdDerivado"))).toInt() == 0)
                m.ponerValor(f, m.indiceColumna(QString::fromLatin1(columna)), puntos);
        ruta::GuardarPuntos(m);
    };
    // The definitions are changed once upwards and once downwards, so neither a higher nor a lower
    // figure may affect the return.
    for (const auto& [cafe, jugo] : {std::pair<qlonglong, qlonglong>{10, 20}, {1, 2}}) {
        SCOPED_TRACE(testing::Message() << "Café " << cafe << ", Jugo " << jugo);
        sql(QStringLiteral("DELETE FROM CanjePuntos"));
        sql(QStringLiteral("DELETE FROM MovPuntos"));
        // 20 points to spend, expiring far enough ahead to count as held in this test.
        sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (10, 0, 20, 0, '2099-01-01')"));
        stPuntosCP = QStringLiteral("0,12");
        definir(kCafe, "PuntosA", 3);
        definir(kJugo, "PuntosC", 8);
        ventas::VentaPorGuardar gana = venta(Dinero(70));
        gana.puntos = 6;
        const int conCafe = vender(PagoVenta::Efectivo, {lineaVenta(kCafe, 2, 70)}, gana).idVenta;
        ventas::VentaPorGuardar canje = venta(Dinero(0));
        canje.canjePuntos = true;
        canje.puntosCanje = 16;
        const int conJugo = vender(PagoVenta::Efectivo, {lineaVenta(kJugo, 2, 0)}, canje).idVenta;
        // 20 held, 6 earned by the Café and 16 spent on the Jugo leave 10.
        ASSERT_EQ(puntosDeAna(), 10);

        // From here on the definitions differ from the ones the sales were made with. The returns
        // must go by the old ones.
        definir(kCafe, "PuntosA", cafe);
        definir(kJugo, "PuntosC", jugo);
        devolver(kCafe, 35, conCafe);
        // 10 less the 3 that one Café earned. By the new definition it would have taken 10 or 1.
        EXPECT_EQ(puntosDeAna(), 7);
        devolver(kJugo, 0, conJugo);
        // 7 plus the 8 paid for one Jugo, instead of the 20 or 2 it costs now.
        EXPECT_EQ(puntosDeAna(), 15);
    }
}

// Five Café at a point each earn 5, and four come back in one return: Ana keeps the point of the
// one she keeps, counted on the quantity kept as it is, not on a binary share of what was sold.
TEST_P(IdaVuelta, LaDevolucionCuentaLaCantidadQueQueda)
{
    stPuntosCP = QStringLiteral("0,12");
    sql(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (?, 0, 0, 1)"), {kCafe});
    ventas::VentaPorGuardar d = venta(Dinero(175));
    d.puntos = 5;
    const int idVenta = vender(PagoVenta::Efectivo, {lineaVenta(kCafe, 5, 175)}, d).idVenta;
    // Four in a single line. Taking four fifths of five points as a binary fraction can fall just
    // beside 4 and be cut to a wrong whole number; the one kept, counted as a quantity, is exactly
    // 1.
    conciliacion::Movimiento m = movimiento(conciliacion::Clase::DevolucionClientes, {lineaGrid(kCafe, 4, 35)});
    m.idVenta = idVenta;
    conciliacion::GuardarMovimiento(m);
    EXPECT_EQ(puntosDeAna(), 1);
}

// A sale stored before sales kept the rule of their points goes by the rule of the day: two
// Café for 70 earned 7 at 0.1, and at 1 a quetzal the Café kept still earns them all.
TEST_P(IdaVuelta, UnaVentaDeAntesSeDevuelveConLaReglaDeHoy)
{
    stPuntosCP = QStringLiteral("0.1,12");
    ventas::VentaPorGuardar d = venta(Dinero(70));
    d.puntos = 7;
    d.factorPuntos = 0.1;
    const int idVenta = vender(PagoVenta::Efectivo, {lineaVenta(kCafe, 2, 70)}, d).idVenta;
    // What the upgrade leaves on a sale stored before it.
    sql(QStringLiteral("UPDATE MovPuntos SET Factor = NULL, IdMovEntera = NULL"));
    stPuntosCP = QStringLiteral("1,12");
    devolver(kCafe, 35, idVenta);
    // The Café kept is worth 35, which at 1 covers the 7 points the sale earned, so none are
    // taken. At the 0.1 of the sale, 3 would have been left.
    EXPECT_EQ(puntosDeAna(), 7);
}

// Whatever an annulment gives back, by whichever path, the business holds what it held before.
TEST_P(IdaVuelta, CadaAnulacionDejaLoQueHabia) { recorrer(casos()); }

// A number typed is read by each writer itself, whatever its screen let through: 0, a sign, a
// fraction, letters, an exponent or a number past the range is refused with the reason and the
// business is left as it was; leading zeros and surrounding spaces are the number they write.
TEST_P(IdaVuelta, UnNumeroTecleadoEsUnEnteroDeUnoAlMaximo)
{
    struct Escritor {
        const char* nombre;
        std::function<void()> preparar; ///< once: what every try of the writer posts against
        // Returns the number that was stored, either from the posting's result or read back from
        // the table. The test can thus compare what was typed with what the business holds.
        std::function<qint64(const NumeroTecleado&)> guardar;
    };
    // Shared by the two writers that work on an existing sale. Their preparation sets it and their
    // save reads it, so it has to outlive both and is captured by reference.
    int idVenta = 0;
    const Escritor escritores[] = {
        {"venta", [] {},
         [this](const NumeroTecleado& n) {
             ventas::VentaPorGuardar d = venta(Dinero(60));
             d.nDoc = n;
             // The number counts as typed, not as proposed. A proposed one may be moved on when it
             // is taken, and then the number stored would not be the one under test.
             d.numeroPropuesto = false;
             return vender(PagoVenta::Efectivo, {lineaVenta(kAgua, 2, 60)}, d).nDoc;
         }},
        {"cobro en caja",
         [&] {
             idVenta = entero(QStringLiteral("SELECT COALESCE(MAX(IdVenta), 0) + 1 FROM Ventas"));
             // The waiting sale is written directly, with a movement key far away from the real
             // ones, because the charge is all that is tested here.
             sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                "VALUES (?, ?, 1, 10, 1, '0', ?, 5, 0, 3)"),
                 {idVenta, 900000 + idVenta, kHoy});
         },
         [&](const NumeroTecleado& n) {
             caja::Cobro c;
             c.idVenta = idVenta;
             c.idDocRg = 2;
             c.documento = QStringLiteral("Factura");
             c.nDoc = n;
             c.fecha = kHoy;
             c.cliente = QStringLiteral("Ana López");
             c.total = Dinero(5);
             return caja::CobrarVentaEnCola(c).nDoc;
         }},
        {"despacho",
         [&] {
             ventas::VentaPorGuardar d = venta(Dinero(60));
             d.estadoMov = codigos::EstadosMovPVenta::Pendiente;
             // Tried by all the invalid numbers first. As each of those dispatches must be
             // refused, the sale is still waiting when the valid number comes.
             idVenta = vender(PagoVenta::Efectivo, {lineaVenta(kAgua, 2, 60)}, d).idVenta;
         },
         [&](const NumeroTecleado& n) {
             ruta::SolicitudDespacho s;
             s.ventas = {idVenta};
             s.idDocRg = 22;
             s.nDoc = n;
             s.fecha = kHoy;
             s.documento = QStringLiteral("Despacho");
             s.cliente = QStringLiteral("Ana López");
             return ruta::GuardarDespacho(s).nDoc;
         }},
        {"orden de servicio", [] { blTaller = true; },
         [](const NumeroTecleado& n) {
             taller::OrdenServicio o;
             o.idCliente = 10;
             o.idDocRg = 10;
             o.nDoc = n;
             o.problema = QStringLiteral("No enciende");
             o.fecha = o.fechaE = kHoy;
             o.idPVenta = 5;
             o.servicios = {{300, 1, 0, QString()}};
             const int id = taller::NuevaOrden(o);
             // `NuevaOrden` returns the order's key, so the number is read from the stored order.
             return qint64(entero(QStringLiteral("SELECT NDoc FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {id}));
         }},
        {"pago a proveedor", [this] { comprar(false, {lineaCompra(kAgua, 4, 10)}); },
         [](const NumeroTecleado& n) {
             pagos::PagoProveedor p;
             p.proveedor = QStringLiteral("Distribuidora");
             p.fecha = kHoy;
             p.idDocRg = 1;
             p.nDoc = n;
             p.todo = true;
             compras::PagosCompra pagos;
             pagos.AgregarPago(compras::PagoEfectivo, {kCaja, kHoy, 0, QStringLiteral("25"), 1, QStringLiteral("Pago")}, 1);
             p.lista = pagos.lstDocPago;
             p.efectivo = pagos.rsEfectivo;
             p.conEfectivo = true;
             // Pays 25 of the 40 owed for the purchase in the preparation. The cash line above
             // carries the same amount as text.
             p.abono = Dinero(25);
             QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCuenta, Saldo FROM CuentasP WHERE IdProveedor = 1 AND Saldo > 0 ORDER BY IdCuenta"));
             while (q.next()) p.cuentas.append({q.value(0).toInt(), QStringLiteral("Factura Compra"), 0, Dinero::desdeVariant(q.value(1))});
             return pagos::PostearPagoProveedor(p).nDoc;
         }},
        {"cuadre monetario", diaRutero,
         [](const NumeroTecleado& n) {
             ruta::DiaMonetario d = cargar();
             d.depositosDia.push_back(deposito(kBanco, 9001, "40"));
             totales(d);
             ruta::CuadrePorPagar c = porPagar(d);
             c.nDoc = n;
             return ruta::GuardarCuadreMonetario(c).nDoc;
         }},
        {"cuadre de productos", [] { existencia(9, kAgua, 0, 1, 10); },
         [](const NumeroTecleado& n) {
             // The day after the settled one: its goods settlement stands.
             ruta::CuadrePorGuardar c = cuadre({linea(kAgua, 0, 1, 10, 0, 3, 0)});
             // A range of one day, the one after D, so it does not meet the settlement that the
             // writer before this one relied on.
             c.desde = c.hasta = D.addDays(1);
             c.nDoc = n;
             return ruta::GuardarCuadre(c).nDoc;
         }},
        {"egreso de caja de una compra", [] {},
         [this](const NumeroTecleado& n) {
             // The cash-out dialog hands the number back as its box held it.
             compras::PagosCompra pagos;
             // The number goes in as text, unchecked, so the check has to happen when the purchase
             // is posted. It reaches the register's movement and not the purchase's own number.
             pagos.AgregarPago(compras::PagoEfectivo, {kCaja, kHoy, n.Texto(), QStringLiteral("40"), 3, QStringLiteral("Compra")}, 1);
             const int idMov = comprar(compra(false, {lineaCompra(kAgua, 4, 10)}), pagos);
             // Reads the number of the cash that left the register for this purchase.
             return qint64(entero(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdMov = ? AND TipoM = 2"), {idMov}));
         }},
        {"movimiento de banco", [] {},
         [](const NumeroTecleado& n) {
             MovimientoBanco m;
             m.idCuenta = kBanco;
             m.tipoM = 1;
             m.nDoc = n;
             m.fecha = kHoy;
             m.descripcion = QStringLiteral("Depósito");
             m.lineas = {LineaDeposito{1, 0, 0, Dinero(120)}};
             const int idMov = PostearMovimientoBanco(m);
             return qint64(entero(QStringLiteral("SELECT NDoc FROM MovCuentas WHERE IdMov = ?"), {idMov}));
         }},
    };
    // 2147483648 is one above the largest 32-bit integer, and the twenty-digit number exceeds 64
    // bits with a sign as well. The others fail by their form: a decimal point, letters, an
    // exponent or a space between digits.
    const QString malos[] = {QStringLiteral("0"),    QStringLiteral("-5"),         QStringLiteral("13.7"),
                             QStringLiteral("14abc"), QStringLiteral("1e3"),       QStringLiteral("2147483648"),
                             QStringLiteral("12345678901234567890"), QStringLiteral("1 2")};
    qint64 bueno = 5000; // each writer's number apart, since some share a series
    for (const Escritor& e : escritores) {
        SCOPED_TRACE(e.nombre);
        e.preparar();
        const QStringList antes = prueba::FotoNegocio();
        // Counts the log rows separately from the snapshot, so a refused save that left an entry
        // in the log would be noticed too.
        const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
        for (const QString& texto : malos) {
            SCOPED_TRACE("\"" + texto.toStdString() + "\"");
            QString rechazo;
            try {
                // If `guardar` throws, as it should, the exception leaves before the failure is
                // recorded and the `catch` takes over. The failure is reported just when a number
                // was returned.
                ADD_FAILURE() << "guardado con el No. " << e.guardar(NumeroTecleado::DeTexto(texto));
            } catch (const ErrorBaseDatos& ex) {
                rechazo = ex.descripcion;
            }
            // The text must be the one made for this very input. If the save went through,
            // `rechazo` is empty and this fails as well.
            EXPECT_EQ(rechazo, TextoNumeroInvalido(texto));
        }
        // Compared once after all the invalid numbers, so a single refusal that left something
        // behind is enough to fail.
        EXPECT_EQ(prueba::DiferenciasFoto(antes, prueba::FotoNegocio()), QString());
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);
        // Raised before use, so the first writer gets 5100 and the next one 5200.
        bueno += 100;
        try {
            // Written with spaces around it and two zeros in front, for example " 005100 ", and
            // expected back as 5100.
            EXPECT_EQ(e.guardar(NumeroTecleado::DeTexto(QStringLiteral(" 00%1 ").arg(bueno))), bueno);
        } catch (const ErrorBaseDatos& ex) {
            ADD_FAILURE() << ex.descripcion.toStdString();
        }
    }
}

// The `TEST_P` bodies above do not run by themselves: they need this instantiation, which supplies
// the suite's parameter.
ZELBO_INSTANCIAR_BD(IdaVuelta);

} // namespace
