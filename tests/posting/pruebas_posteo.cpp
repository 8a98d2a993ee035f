// Stock posting: lines, lots, running stock, spreading an issue over lots, annulment, the
// document counter and the all-or-nothing rule.

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/PosteoExistencias.h"
#include "support/EsquemaPrueba.h"
#include "support/OtraEstacion.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>
#include <QSqlQuery>
#include <vector>

using namespace zelbo;
using namespace zelbo::existencias;

namespace {

// SetUp inserts the outlets, the product and the box under these same ids, and existe() and
// several statements write 1 and 10 out by hand, so a constant can't change here alone.
constexpr int kBodega = 1;
constexpr int kRutero = 2; // route seller 3's truck stock
constexpr int kProducto = 10;
constexpr int kCaja12 = 50; // a box of 12 units of kProducto

// Reads one stock row by its four key columns. Stock kept by presentation sits in rows of its own,
// so the default derivado of 0 reads only the loose units; pass kCaja12 for the boxes.
double existencia(int pv, int producto, int lote, int derivado = 0)
{
    return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? "
                                   "AND IdLote = ? AND IdDerivadoDet = ?"),
                    {pv, producto, lote, derivado})
        .toDouble();
}

// The text is pasted straight after FROM, so a caller may add a WHERE clause to the table name, as
// LoteCeroSeRechaza does. Pass literals only.
int contar(const QString& tabla) { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }

// A posted line joined to one of its lot rows: cantidad and saldo come from the line, split from
// MovPVLote. A line split over two lots would give two entries with the same cantidad and saldo.
struct LineaLeida {
    int lote;
    double cantidad;
    // Running stock after the line, summed over the product's lots at the outlet: with 30 in
    // another lot, receiving 24 gives 54.
    double saldo;
    double split;
    // Compares doubles exactly, so the expected quantities are values binary holds without error,
    // such as 1.25 or whole numbers.
    bool operator==(const LineaLeida&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print readable lines when a
// comparison fails.
void PrintTo(const LineaLeida& l, std::ostream* os)
{
    *os << "{lote " << l.lote << ", cantidad " << l.cantidad << ", saldo " << l.saldo << ", split " << l.split << "}";
}

// Sorted by line id and then by lot, so the result can be compared with a literal vector. The
// inner join leaves out a line that has no lot row, which then shows up as a missing entry.
std::vector<LineaLeida> lineas(int idMovPV)
{
    std::vector<LineaLeida> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT MovPVLote.IdLote, DetalleMovPVenta.Cantidad, DetalleMovPVenta.Saldo, "
                                             "MovPVLote.Cantidad FROM DetalleMovPVenta JOIN MovPVLote "
                                             "ON MovPVLote.IdDetMovPV = DetalleMovPVenta.IdDetMovPV "
                                             "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY DetalleMovPVenta.IdDetMovPV, MovPVLote.IdLote"),
                              {idMovPV});
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
    return r;
}

class Posteo : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it is
        // checked here before any statement runs.
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
        // Besides id and name, this row differs from the warehouse's only in its third value, -3
        // against 1. PuntoDelRuteroLlevaExistenciaPorPresentacion depends on that outlet keeping
        // stock by presentation.
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (2, 'Juan Pérez', -3, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                                   "VALUES (10, 1, 'A1', 'Azúcar', 12, 1, 1, '0')"));
        EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) "
                                   "VALUES (50, 10, 'A1-12', 'Caja de 12', 12, 1)"));
    }

    // Use ids from 2 up: lot 1, the general lot, is already there, and tests count on it without
    // inserting it. The expiry is ISO text, such as 2024-06-01.
    void lote(int id, const QString& nombre, const QString& vence)
    {
        EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (?, ?, ?)"),
                    {id, nombre, QDate::fromString(vence, Qt::ISODate)});
    }
    // Writes the stock row directly, with no movement behind it, so the document tables stay empty
    // and a test can still count them from zero.
    void existe(int pv, int lote, double cantidad, int derivado = 0)
    {
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                   "VALUES (?, 10, ?, ?, '', ?)"),
                    {pv, lote, cantidad, derivado});
    }
    /// Opens a movement and one header at `pv`.
    int abrir(PosteoExistencias& p, int pv, int tipoM, int estado = 1)
    {
        // The header belongs to a movement, so the movement is opened first. In these tests tipoM
        // is 1 for goods coming in and 2 for goods going out; the id returned is the one each line
        // carries in idMovPV.
        const int idMov = p.AbrirMovimiento(QStringLiteral("4"), QStringLiteral("Prueba"));
        return p.AbrirEncabezado(idMov, pv, tipoM, 1, 7, QDate(2024, 3, 1), QStringLiteral("Prueba"), estado);
    }
    // With idLote 0 the caller fills in lote and fechaV, and the posting finds or creates the lot
    // by name. The stock moved is cantidad times unidades: 2 boxes of 12 add 24.
    static LineaIngreso ingreso(int idMovPV, double cantidad, int idLote, double unidades = 1)
    {
        LineaIngreso l;
        l.idMovPV = idMovPV;
        l.idProducto = kProducto;
        l.cantidad = cantidad;
        l.unidades = unidades;
        l.idLote = idLote;
        return l;
    }
    // EgresarRepartido picks the lots itself, so the idLote set here doesn't hold it to lot 1;
    // EgresarDeLote does take the lot from the line.
    static LineaEgreso egreso(int idMovPV, double cantidad, int idLote = 1)
    {
        LineaEgreso l;
        l.idMovPV = idMovPV;
        l.idProducto = kProducto;
        l.cantidad = cantidad;
        l.idLote = idLote;
        return l;
    }
};

TEST_P(Posteo, IngresoEnPresentacionYPesoExacto)
{
    lote(2, "Viejo", "2024-06-01");
    existe(kBodega, 2, 30);
    PosteoExistencias p;
    const int mpv = abrir(p, kBodega, 1);
    LineaIngreso caja = ingreso(mpv, 2, 0, 12);
    caja.lote = QStringLiteral("L-24");
    caja.fechaV = QDate(2025, 1, 31);
    caja.ubicacion = QStringLiteral("Estante 3");
    const int nuevo = p.Ingresar(caja);
    p.Ingresar(ingreso(mpv, 1.25, 1)); // a weight is posted as weighed, not rounded
    p.Confirmar();

    EXPECT_NE(nuevo, 1);
    // The running stock starts from the 30 of lot 2, which this document never touches: 30 + 24 =
    // 54, then 54 + 1.25 = 55.25.
    EXPECT_EQ(lineas(mpv), (std::vector<LineaLeida>{{nuevo, 24, 54, 24}, {1, 1.25, 55.25, 1.25}}));
    EXPECT_DOUBLE_EQ(existencia(kBodega, kProducto, nuevo), 24);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Ubicacion FROM ExistenciaPVenta WHERE IdLote = ?"), {nuevo}).toString(),
              QStringLiteral("Estante 3"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Tablas FROM Movimientos")).toString(), QStringLiteral("4"));
}

TEST_P(Posteo, MismoLoteCreceOtroLoteEsOtraLinea)
{
    lote(2, "B", "2025-01-01");
    PosteoExistencias p;
    const int mpv = abrir(p, kBodega, 1);
    p.Ingresar(ingreso(mpv, 3, 1));
    p.Ingresar(ingreso(mpv, 4, 2));
    p.Ingresar(ingreso(mpv, 2, 1));
    p.Confirmar();
    // The third receipt joins the first line, as both are for lot 1: its quantity goes from 3 to 5
    // and its saldo from 3 to 5. The second line keeps the saldo of 7 it had when posted, though
    // the stock now adds up to 9.
    EXPECT_EQ(lineas(mpv), (std::vector<LineaLeida>{{1, 5, 5, 5}, {2, 4, 7, 4}}));
    EXPECT_DOUBLE_EQ(existencia(kBodega, kProducto, 1), 5);
}

TEST_P(Posteo, LotePorNombreSoloEntreLosDelProducto)
{
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                               "VALUES (11, 1, 'B1', 'Café', 5, 1, 1)"));
    lote(2, "L-9", "2024-01-01");
    // This stock row is what ties lot 2 to product 11; the lot itself was inserted with no
    // product.
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) VALUES (1, 11, 2, 1, '')"));

    PosteoExistencias p;
    const int mpv = abrir(p, kBodega, 1);
    LineaIngreso l = ingreso(mpv, 1, 0);
    l.lote = QStringLiteral("l-9"); // another product's lot of this name is not this product's
    l.fechaV = QDate(2024, 9, 9);
    const int primero = p.Ingresar(l);
    l.fechaV = QDate(2024, 10, 10);
    const int segundo = p.Ingresar(l); // now the product has stock in it: found, expiry moved
    // The general lot is shared by all products, so a receipt into it must leave its expiry alone:
    // it stays at 1900-01-01 although the line brings 2030.
    LineaIngreso general = ingreso(mpv, 1, 1);
    general.fechaV = QDate(2030, 1, 1);
    p.Ingresar(general);
    p.Confirmar();

    EXPECT_NE(primero, 2);
    EXPECT_EQ(segundo, primero);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = ?"), {primero}).toDate(), QDate(2024, 10, 10));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = 1")).toDate(), QDate(1900, 1, 1));
}

// Index i of lotes and quedan stands for lot i + 2. partes lists only the lots that gave
// something, in the order they were drawn.
struct CasoReparto {
    const char* nombre;
    std::vector<double> lotes; // stock of lots 2, 3, 4 in order of expiry
    double vende;
    std::vector<double> quedan;
    std::vector<std::pair<int, double>> partes; // lot and quantity of each line
};

// Each lot is emptied in order of expiry until the line is covered: 8 from lots of 5 and 10 takes
// 5, then 3, and leaves 7. When the lots can't cover the line, as with 20 against 15, nothing is
// spread: lot 2 takes all 20 and ends at -15, and lot 3 keeps its 10.
TEST_P(Posteo, EgresoRepartidoPorVencimiento)
{
    const CasoReparto casos[] = {
        {"primero vence primero", {5, 10}, 8, {0, 7}, {{2, 5}, {3, 3}}},
        // What is left is compared with what remains to take, not with the whole line.
        {"ningun lote negativo si alcanza", {5, 5, 5}, 12, {0, 0, 3}, {{2, 5}, {3, 5}, {4, 2}}},
        {"lote vacio se salta", {0, 4, 6}, 7, {0, 0, 3}, {{3, 4}, {4, 3}}},
        {"no alcanza: el lote en curso toma el resto", {5, 10}, 20, {-15, 10}, {{2, 20}}},
        {"fracciones exactas", {0.5, 1}, 0.75, {0, 0.75}, {{2, 0.5}, {3, 0.25}}},
    };
    for (const CasoReparto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so stock and lots are cleared before each. Stock goes
        // first because it refers to the lots, and lot 1 stays. Earlier movements can remain,
        // since lineas() reads a single header.
        EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta"));
        EjecutarSql(QStringLiteral("DELETE FROM Lotes WHERE IdLote > 1"));
        for (size_t i = 0; i < c.lotes.size(); ++i) {
            // Expiries are a month apart, so lots 2, 3 and 4 expire in the order of their ids and
            // the expected parts can be listed that way.
            lote(int(i) + 2, QStringLiteral("L%1").arg(i), QDate(2025, 1, 1).addMonths(int(i)).toString(Qt::ISODate));
            existe(kBodega, int(i) + 2, c.lotes[i]);
        }
        PosteoExistencias p;
        const int mpv = abrir(p, kBodega, 2);
        p.EgresarRepartido(egreso(mpv, c.vende));
        p.Confirmar();
        for (size_t i = 0; i < c.quedan.size(); ++i) EXPECT_NEAR(existencia(kBodega, kProducto, int(i) + 2), c.quedan[i], 1e-9);
        std::vector<std::pair<int, double>> partes;
        for (const LineaLeida& l : lineas(mpv)) partes.emplace_back(l.lote, l.cantidad);
        EXPECT_EQ(partes, c.partes);
    }
}

// With no stock row to draw from, the issue isn't refused: a row is created in lot 1 and goes
// negative, 0 - 1 × 12 = -12.
TEST_P(Posteo, EgresoSinExistenciasCreaLaFilaEnElLoteGeneral)
{
    PosteoExistencias p;
    const int mpv = abrir(p, kBodega, 2);
    LineaEgreso l = egreso(mpv, 1);
    l.unidades = 12;
    p.EgresarRepartido(l);
    p.Confirmar();
    EXPECT_DOUBLE_EQ(existencia(kBodega, kProducto, 1), -12);
    EXPECT_EQ(lineas(mpv), (std::vector<LineaLeida>{{1, 12, -12, 12}}));
}

TEST_P(Posteo, AnularDevuelveCadaLoteYNoDosVeces)
{
    lote(2, "A", "2024-05-01");
    lote(3, "B", "2024-08-01");
    existe(kBodega, 2, 5);
    existe(kBodega, 3, 10);
    int idMov = 0;
    {
        PosteoExistencias p;
        idMov = p.AbrirMovimiento(QStringLiteral("2,4"), QStringLiteral("Venta"));
        const int mpv = p.AbrirEncabezado(idMov, kBodega, 2, 1, 1, QDate(2024, 3, 1), QStringLiteral("Venta"));
        p.EgresarRepartido(egreso(mpv, 8));
        p.Confirmar();
    }
    PosteoExistencias p;
    // The null first argument must reach the Tablas column as null, which is checked further down;
    // the sale's own movement stored a list there.
    const int anulacion = p.AbrirMovimiento(QVariant(), QStringLiteral("Anulación"));
    p.Anular(idMov, anulacion);
    p.Confirmar();

    EXPECT_DOUBLE_EQ(existencia(kBodega, kProducto, 2), 5);
    EXPECT_DOUBLE_EQ(existencia(kBodega, kProducto, 3), 10);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMov = ?"), {idMov}).toInt(), 0);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT TipoM, Estado, Motivo, IdMovPV FROM MovPVenta WHERE IdMov = ?"), {anulacion});
    ASSERT_TRUE(q.next());
    // The annulment gets a header of the opposite type, 1 against the sale's 2, and both headers
    // end with Estado 0.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Anulación Venta"));
    // The sale took 5 from lot 2 and 3 from lot 3, leaving 7 in all. Giving them back lot by lot
    // raises the running stock to 12 and then 15.
    EXPECT_EQ(lineas(q.value(3).toInt()), (std::vector<LineaLeida>{{2, 5, 12, 5}, {3, 3, 15, 3}}));
    EXPECT_TRUE(ValorSql(QStringLiteral("SELECT Tablas FROM Movimientos WHERE IdMov = ?"), {anulacion}).isNull());

    PosteoExistencias otra;
    const int segunda = otra.AbrirMovimiento(QVariant(), QStringLiteral("Anulación"));
    // Caught by hand rather than with EXPECT_THROW because the number and the text of the error
    // are checked too.
    try {
        otra.Anular(idMov, segunda);
        FAIL() << "a second annulment must be refused";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.numero, QStringLiteral("2000"));
        EXPECT_EQ(e.descripcion, QStringLiteral("El movimiento ya fue anulado."));
    }
}

// Loose units and boxes of the same product and lot are separate stock here. Selling one box takes
// 12 from the 36 held in boxes, and the 7 loose units don't move; the line's saldo is 24, the
// stock of that presentation alone, not 31.
TEST_P(Posteo, PuntoDelRuteroLlevaExistenciaPorPresentacion)
{
    existe(kRutero, 1, 7, 0);
    existe(kRutero, 1, 36, kCaja12);
    int idMov = 0;
    {
        PosteoExistencias p;
        idMov = p.AbrirMovimiento(QStringLiteral("2,4"), QStringLiteral("Venta"));
        const int mpv = p.AbrirEncabezado(idMov, kRutero, 2, 1, 1, QDate(2024, 3, 1), QStringLiteral("Venta"));
        LineaEgreso l = egreso(mpv, 1);
        l.unidades = 12;
        l.idDerivado = kCaja12;
        p.EgresarRepartido(l);
        p.Confirmar();
        EXPECT_EQ(lineas(mpv), (std::vector<LineaLeida>{{1, 12, 24, 12}}));
    }
    EXPECT_DOUBLE_EQ(existencia(kRutero, kProducto, 1, kCaja12), 24);
    EXPECT_DOUBLE_EQ(existencia(kRutero, kProducto, 1, 0), 7);

    PosteoExistencias p;
    // The inner call runs first, so the new movement exists before Anular writes into it. The 12
    // units must return to the box row, 24 to 36, not to the loose one.
    p.Anular(idMov, p.AbrirMovimiento(QVariant(), QStringLiteral("Anulación")));
    p.Confirmar();
    EXPECT_DOUBLE_EQ(existencia(kRutero, kProducto, 1, kCaja12), 36);
    EXPECT_DOUBLE_EQ(existencia(kRutero, kProducto, 1, 0), 7);
}

// Stands in for the serial number capture and remembers the header id it was asked to save under;
// guardado stays 0 if it was never asked.
class CapturaDePrueba : public CapturaNSerie {
public:
    bool lineas = true;
    int guardado = 0;
    bool TieneLineas() const override { return lineas; }
    void GuardarCambios(int idmovpv) override { guardado = idmovpv; }
};

TEST_P(Posteo, TerminarGuardaSeriesYAvanzaElContador)
{
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (5, 8, 'Ingreso', 3, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (6, 8, 'Manual', 3, 0)"));
    PosteoExistencias p;
    const int mpv = abrir(p, kBodega, 1);
    CapturaDePrueba apagada, captura;
    // The preference is a global that outlives the test, so its value is kept and put back for the
    // tests that follow.
    const bool antes = blNumerosDeSerie;
    blNumerosDeSerie = false;
    p.Terminar(mpv, 6, 8, &apagada);
    blNumerosDeSerie = true;
    p.Terminar(mpv, 5, 8, &captura);
    blNumerosDeSerie = antes;
    p.Confirmar();
    EXPECT_EQ(apagada.guardado, 0); // serial numbers are not kept while the preference is off
    EXPECT_EQ(captura.guardado, mpv);
    // Document 8 was used, so the automatic counter moves to 9. Type 6 has its last column at 0,
    // manual numbering, and stays at 8.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 9);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 6")).toInt(), 8);
}

// A counter that another station has already moved past the number used never moves back;
// the caller's mode may advance it without the automatic-numbering flag.
TEST_P(Posteo, TerminarNoRetrocedeElContador)
{
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (5, 20, 'Ingreso', 3, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (6, 8, 'Manual', 3, 0)"));
    PosteoExistencias p;
    const int mpv = abrir(p, kBodega, 1);
    p.Terminar(mpv, 5, 8);
    p.Terminar(mpv, 6, 11, nullptr, true);
    p.Confirmar();
    // Using number 8 would put the counter at 9, behind the 20 already reached, so 20 stays. Type
    // 6 is manual, but the last argument of Terminar lets it advance: 11 was used, so 12 comes
    // next.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 20);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 6")).toInt(), 12);
}

TEST_P(Posteo, UnaFallaAMitadNoDejaNada)
{
    // Written before any posting opens, so it is outside what gets undone and must still read 10
    // at the end; a surviving issue of 4 would show 6.
    existe(kBodega, 1, 10);
    {
        PosteoExistencias p;
        const int mpv = abrir(p, kBodega, 2);
        p.EgresarRepartido(egreso(mpv, 4));
        // The first issue has already been posted when this one fails. The block then ends without
        // Confirmar, and the first one must vanish as well.
        EXPECT_THROW(p.EgresarRepartido(egreso(mpv + 100, 1)), ErrorBaseDatos); // no such header
    }
    {
        // Inside the caller's transaction the posting joins it, and goes with its rollback.
        Transaccion t;
        PosteoExistencias p;
        p.EgresarRepartido(egreso(abrir(p, kBodega, 2), 4));
        // This Confirmar doesn't commit by itself: t is the outer transaction and ends
        // unconfirmed, which takes the posting with it.
        p.Confirmar();
    }
    EXPECT_DOUBLE_EQ(existencia(kBodega, kProducto, 1), 10);
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), 0);
    EXPECT_EQ(contar(QStringLiteral("MovPVenta")), 0);
    EXPECT_EQ(contar(QStringLiteral("DetalleMovPVenta")), 0);
    EXPECT_EQ(contar(QStringLiteral("MovPVLote")), 0);
}

// Lot 0 names no lot: an issue from it is refused, whoever calls, and leaves no row behind.
TEST_P(Posteo, LoteCeroSeRechaza)
{
    existe(kBodega, 1, 10);
    {
        PosteoExistencias p;
        const int mpv = abrir(p, kBodega, 2);
        try {
            p.EgresarDeLote(egreso(mpv, 3, 0));
            ADD_FAILURE() << "lote 0 aceptado";
        } catch (const ErrorBaseDatos& e) {
            // The message gives the product's name rather than its id, so the user can find the
            // line.
            EXPECT_EQ(e.descripcion, QStringLiteral("Una línea del producto Azúcar no tiene un lote válido."));
        }
    }
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), 0);
    EXPECT_EQ(contar(QStringLiteral("ExistenciaPVenta WHERE IdLote = 0")), 0);
}

TEST_P(Posteo, DosEstacionesCreanLaMismaFilaFaltante)
{
    // Another station inserts the same missing stock row and commits only once this posting's
    // insert is waiting for it; the posting must then add to that row, not fail on the key.
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_,
                                       {QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, "
                                                       "IdDerivadoDet) VALUES (1, 10, 1, 3, '', 0)")},
                                       [&] {
                                           // A posting error is reported here with its text, as a
                                           // test failure, instead of leaving the callback.
                                           try {
                                               PosteoExistencias p;
                                               const int mpv = abrir(p, kBodega, 1);
                                               p.Ingresar(ingreso(mpv, 2, 1));
                                               p.Confirmar();
                                           } catch (const ErrorBaseDatos& e) {
                                               ADD_FAILURE() << e.what();
                                           }
                                       }),
              "");
    // The other station's 3 plus the 2 received here; 2 or 3 alone would mean one station
    // overwrote or lost the other's stock.
    EXPECT_DOUBLE_EQ(existencia(kBodega, kProducto, 1), 5);
}

// TEST_P only defines the tests; they run once the suite is instantiated with its parameters,
// which is done here.
ZELBO_INSTANCIAR_BD(Posteo);

} // namespace
