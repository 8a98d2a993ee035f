// Serial numbers without the dialog: the range arithmetic, the buffer built from the lines and
// merged with earlier serials, the checks and their messages, and the storage that cuts ranges.

#include "catalog/Series.h"
#include "core/Conexion.h"
#include "support/EsquemaPrueba.h"
#include "support/OtraEstacion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>
#include <vector>

using namespace zelbo;
using namespace zelbo::series;

namespace {

// Both ends of a range count, so A0001 to A0100 gives 100 - 1 + 1 = 100. Equal ends, reversed
// ends, ends of different length and an empty end all give 0, because a single serial is stored as
// a row without an end instead of as a range of one.
TEST(RangoSeries, EjemplosDeLaAritmetica)
{
    // Two rows need care. "A@01" to "AB10" gives 10 because @ in a prefix matches the other end's
    // character. In the twelve-digit row only the last ten digits are the number and "12" is
    // prefix, so the count is 9999999999, too large for 32 bits and the reason cuenta is a qint64.
    struct Caso {
        const char* a;
        const char* b;
        qint64 cuenta;
    } casos[] = {
        {"A0001", "A0100", 100}, {"A0100", "A0001", 0}, {"A0005", "A0005", 0}, {"X12", "X1234", 0},
        {"A@01", "AB10", 10},    {"AB", "AC", 1},       {"", "A1", 0},         {"120000000001", "129999999999", 9999999999},
        {"0000000001", "9999999999", 9999999999},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " .. " + c.b);
        EXPECT_EQ(ContarRango(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.cuenta);
    }
    EXPECT_EQ(DigitosFinales(QStringLiteral("ABC")), 0);
    EXPECT_EQ(DigitosFinales(QStringLiteral("A12")), 2);
    // Eleven digits report ten: the numeric tail is capped, and whatever stands before it is
    // compared as prefix even when it is a digit.
    EXPECT_EQ(DigitosFinales(QStringLiteral("12345678901")), 10);
    EXPECT_EQ(LargoPrefijo(QStringLiteral("AB1"), QStringLiteral("AB2")), 2);
    // -1 marks prefixes that differ, which keeps that case apart from 0, a valid length for
    // serials made of digits alone.
    EXPECT_EQ(LargoPrefijo(QStringLiteral("AB1"), QStringLiteral("AC1")), -1);
    EXPECT_TRUE(PrefijosIguales(QStringLiteral("A@C"), QStringLiteral("ABC")));
    EXPECT_FALSE(PrefijosIguales(QStringLiteral("abc"), QStringLiteral("ABC"))); // letter case counts
    // The width is a minimum: 39 is padded to four places, while 12345 asked for in three keeps
    // all its digits. Cutting it would turn it into another serial.
    EXPECT_EQ(RellenarCeros(39, 4), QStringLiteral("0039"));
    EXPECT_EQ(RellenarCeros(12345, 3), QStringLiteral("12345"));
}

// Builds one capture row. The product name is the same for any id, so messages that quote the name
// show "Teléfono" whatever p is.
FilaSerie fila(int p, const QString& s, const QString& e = {}, int d = 0)
{
    FilaSerie f;
    f.IdProducto = p;
    f.IdDerivado = d;
    f.Producto = QStringLiteral("Teléfono");
    f.NSerie = s;
    f.NSerieFin = e;
    return f;
}

// Flattens rows for comparison: a blank unit becomes "", a single serial its own text, and a range
// "first..last". Product ids are left out, so tests that mix products have to rely on position.
std::vector<std::string> textos(const QVector<FilaSerie>& filas)
{
    std::vector<std::string> r;
    for (const FilaSerie& f : filas) r.push_back((f.NSerie + (f.NSerieFin.isEmpty() ? QString() : QLatin1String("..") + f.NSerieFin)).toStdString());
    return r;
}

// A product's rows stand for its units, and AplicarRango keeps that total as the end of a range
// changes. Product 10 starts with five blank rows, so after each accepted edit the units in the
// range plus the blank rows must still be five. The last two arguments are the row's serials
// before the edit, restored when it is refused.
TEST(EdicionSeries, ElRangoQuitaYDevuelveFilasVacias)
{
    QVector<FilaSerie> filas{fila(10, {}), fila(10, {}), fila(10, {}), fila(10, {}), fila(10, {}), fila(20, {})};
    int f = 0;
    filas[0].NSerie = QStringLiteral("A01");
    filas[0].NSerieFin = QStringLiteral("A05");
    // A01 to A05 covers five units, so the four blank rows of product 10 are absorbed into row 0.
    EXPECT_TRUE(AplicarRango(filas, f, 4, QStringLiteral("A01"), QString()));
    EXPECT_EQ(textos(filas), (std::vector<std::string>{"A01..A05", ""})); // the other product keeps its row

    filas[0].NSerieFin = QStringLiteral("A06"); // one unit more than the product has rows for
    EXPECT_FALSE(AplicarRango(filas, f, 4, QStringLiteral("A01"), QStringLiteral("A05")));
    EXPECT_EQ(filas[0].NSerieFin, QStringLiteral("A05"));

    // Shrinking from five units to three gives two blank rows back. The third blank in the
    // expected list is the row of product 20.
    filas[0].NSerieFin = QStringLiteral("A03");
    EXPECT_TRUE(AplicarRango(filas, f, 4, QStringLiteral("A01"), QStringLiteral("A05")));
    EXPECT_EQ(textos(filas), (std::vector<std::string>{"A01..A03", "", "", ""}));
    // Without an end the row is one unit again, so two more blanks return: one serial, four blanks
    // and the row of product 20 make six.
    filas[0].NSerieFin.clear();
    EXPECT_TRUE(AplicarRango(filas, f, 4, QStringLiteral("A01"), QStringLiteral("A03")));
    EXPECT_EQ(filas.size(), 6);

    // Two ends that cannot close a range: A00 lies before A01, and B20 has another prefix than
    // A10. The row must return to the old values passed in, which is why the second case expects
    // A01 and not A10.
    for (const auto& [fin, inicio] : {std::pair{"A00", "A01"}, std::pair{"B20", "A10"}}) {
        filas[0].NSerie = QString::fromUtf8(inicio);
        filas[0].NSerieFin = QString::fromUtf8(fin);
        EXPECT_FALSE(AplicarRango(filas, f, 4, QStringLiteral("A01"), QString()));
        EXPECT_EQ(filas[0].NSerie, QStringLiteral("A01"));
        EXPECT_EQ(filas[0].NSerieFin, QString());
    }
    filas[0] = fila(10, QString(), QStringLiteral("A05"));
    EXPECT_FALSE(AplicarRango(filas, f, 3, QStringLiteral("A01"), QStringLiteral("A05"))); // a range keeps its first serial
    EXPECT_EQ(filas[0].NSerie, QStringLiteral("A01"));
}

// These ids must match the rows that SetUp inserts.
constexpr int kBodega = 1;
constexpr int kTienda = 2;
constexpr int kTelefono = 10;

class Series : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so
        // without this test the inserts below would run against a schema that is not there.
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1), (2, 'Tienda', 2, 1)"));
        // Valor1 decides whether a product takes serials: '2' on the phone does, while '0' on the
        // cable and '3' on the radio do not.
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado, Valor1) VALUES "
                                   "(10, 1, 'T1', 'Teléfono', 100, 1, 1, '2'), (11, 1, 'C1', 'Cable', 1, 1, 1, '0'), "
                                   "(12, 1, 'R1', 'Radio', 10, 1, 1, '3')"));
        // This presentation has a Valor1 of its own, so it is tracked although its product, the
        // cable, is not.
        EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, Valor1) "
                                   "VALUES (50, 11, 'C1-R', 'Rollo de cable', 10, 1, '2')"));
    }
    // Stores a serial directly, bypassing the code under test. The values follow the table's
    // column order. An empty end goes in as NULL, the stored form of a single serial.
    static void serie(int id, int pv, const QString& s, const QString& e, int estado, int producto = kTelefono)
    {
        EjecutarSql(QStringLiteral("INSERT INTO NSerie VALUES (?, ?, 0, 0, ?, ?, ?, ?)"), {id, producto, pv, s, e.isEmpty() ? QVariant() : QVariant(e), estado});
    }
    /// A movement header at pv with one line of each product; returns IdMovPV.
    static int movimiento(int idMovPV, int pv, std::initializer_list<int> productos)
    {
        EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, TipoM, Estado) VALUES (?, 1, ?, 1, 1)"), {idMovPV, pv});
        // Line keys are numbered across all movements, not per header, so each insert takes the
        // highest key plus one; COALESCE supplies 0 for an empty table.
        for (int p : productos)
            EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) "
                                       "VALUES ((SELECT COALESCE(MAX(IdDetMovPV), 0) + 1 FROM DetalleMovPVenta), ?, ?, 1)"),
                        {idMovPV, p});
        return idMovPV;
    }
    // One stored serial row as the tests compare it. The key is left out, but guardadas() sorts by
    // it, so position in the list shows the order in which rows were created and lets padre be
    // traced to an earlier entry.
    struct Guardada {
        int padre;
        int pv;
        std::string texto;
        int estado;
        bool operator==(const Guardada&) const = default;
    };
    // GoogleTest finds this overload through the argument's type and uses it in failure messages,
    // where it would otherwise print raw bytes.
    friend void PrintTo(const Guardada& g, std::ostream* os)
    {
        *os << "{" << g.padre << ", " << g.pv << ", " << g.texto << ", " << g.estado << "}";
    }
    static std::vector<Guardada> guardadas()
    {
        std::vector<Guardada> r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPadre, IdPVenta, NSerie, NSerieFin, Estado FROM NSerie ORDER BY IdNSerie"));
        while (q.next()) {
            // A NULL end reads as an empty string, so single serials come out without the "..".
            const QString fin = q.value(3).toString();
            r.push_back({q.value(0).toInt(), q.value(1).toInt(),
                         (q.value(2).toString() + (fin.isEmpty() ? QString() : QLatin1String("..") + fin)).toStdString(), q.value(4).toInt()});
        }
        return r;
    }
    // Lists the serials linked to a movement as "first..last:state", with nothing after the dots
    // for a single serial. The state is the link's own, so it shows what this movement did even
    // after a later one has changed the serial's current state.
    static std::vector<std::string> vinculos(int idMovPV)
    {
        std::vector<std::string> r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NSerie.NSerie, NSerie.NSerieFin, MovPVNSerie.Estado FROM MovPVNSerie "
                                                 "JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie JOIN DetalleMovPVenta "
                                                 "ON DetalleMovPVenta.IdDetMovPV = MovPVNSerie.IdDetMovPV "
                                                 "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY NSerie.NSerie"),
                                  {idMovPV});
        while (q.next())
            r.push_back(QStringLiteral("%1..%2:%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()).toStdString());
        return r;
    }
    /// Checks and stores one capture in a transaction of its own, as a posting would.
    static void guardar(QVector<FilaSerie>& filas, const ContextoSeries& c, int idmovpv)
    {
        Aviso a;
        ASSERT_TRUE(ValidarSeries(filas, {}, c, a)) << a.texto.toStdString();
        Transaccion t;
        GuardarSeries(filas, false, c, idmovpv);
        t.confirmar();
    }
};

// Lines become one blank row per whole unit. Of the five lines only two give rows: three phones,
// and 2.5 rolls, which count as two. A negative quantity gives none.
TEST_P(Series, UnaFilaPorUnidadDeLineasConSerie)
{
    const QString sinTipo; // no type column: every line is a product line
    const QVector<LineaSerie> lineas{
        {QStringLiteral("10"), QStringLiteral("0"), sinTipo, QStringLiteral("3")},
        {QStringLiteral("10"), QStringLiteral("0"), sinTipo, QStringLiteral("-1")},
        {QStringLiteral("11"), QStringLiteral("0"), sinTipo, QStringLiteral("2")},  // not serial-tracked
        {QStringLiteral("12"), QStringLiteral("0"), sinTipo, QStringLiteral("2")},  // "3": on hold too, no serials
        {QStringLiteral("11"), QStringLiteral("50"), sinTipo, QStringLiteral("2.5")}, // the presentation is tracked
    };
    QVector<FilaSerie> u = UnidadesDeLineas(lineas);
    std::vector<std::string> productos;
    for (const FilaSerie& f : u) productos.push_back(f.Producto.toStdString());
    EXPECT_EQ(productos, (std::vector<std::string>{"Teléfono", "Teléfono", "Teléfono", "Rollo de cable", "Rollo de cable"}));
    EXPECT_EQ(u[3].Codigo, QStringLiteral("C1-R"));

    // The same tracked product gives no rows once the line's type is "2", so ids are looked up as
    // products only for product lines.
    EXPECT_TRUE(UnidadesDeLineas({{QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}}).isEmpty());
    // An excessive quantity must throw instead of building a row for every unit.
    EXPECT_THROW(UnidadesDeLineas({{QStringLiteral("10"), QStringLiteral("0"), sinTipo, QStringLiteral("100000")}}), std::length_error);
}

// CombinarSeries fits serials already typed or stored into the units the lines now ask for. A
// range that fits keeps its end and uses up its count: ten of twelve units leave two blanks. With
// four units the ten-serial range does not fit, so only A0001 stays, followed by three blanks.
TEST_P(Series, LaCombinacionConservaLoEscritoYLoGuardado)
{
    auto unidades = [](int n, int p = kTelefono) { return QVector<FilaSerie>(n, fila(p, {})); };
    struct Caso {
        const char* nombre;
        QVector<FilaSerie> llevadas;
        int unidades;
        std::vector<std::string> esperado;
        bool eliminado;
    } casos[] = {
        {"misma cantidad", {fila(10, "A0001"), fila(10, "A0002")}, 2, {"A0001", "A0002"}, false},
        {"una unidad más", {fila(10, "A0001"), fila(10, "A0002")}, 3, {"A0001", "A0002", ""}, false},
        {"una unidad menos", {fila(10, "A0001"), fila(10, "A0002")}, 1, {"A0001"}, false},
        {"rango con menos unidades", {fila(10, "A0001", "A0010")}, 4, {"A0001", "", "", ""}, false},
        {"rango completo", {fila(10, "A0001", "A0010")}, 12, {"A0001..A0010", "", ""}, false},
        {"producto que ya no está", {fila(10, "A0001"), fila(10, "B0001", "B0005")}, 0, {"B0001"}, true},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Built afresh for each case because CombinarSeries changes it: units that were placed are
        // taken out, and in the case with no units one is put in to be given back.
        QVector<FilaSerie> u = unidades(c.unidades);
        bool eliminado = false;
        const QVector<FilaSerie> r = CombinarSeries(c.llevadas, u, eliminado);
        EXPECT_EQ(textos(r), c.esperado);
        EXPECT_EQ(eliminado, c.eliminado);
        EXPECT_EQ(u.size(), c.eliminado ? 1 : 0); // the units to give back
    }
}

struct CasoAviso {
    const char* nombre;
    ContextoSeries contexto;
    QVector<FilaSerie> filas;
    const char* texto; ///< empty: passes
    int padre = 0;     ///< IdPadre of the last row after the check
};


TEST_P(Series, MensajesDeLaValidacion)
{
    serie(1, kBodega, QStringLiteral("E001"), {}, 1);                        // in stock at the warehouse
    serie(2, kBodega, QStringLiteral("V001"), {}, 101);                      // sold
    serie(3, kBodega, QStringLiteral("AB@@0001"), QStringLiteral("AB@@0009"), 1); // placeholder range
    serie(4, kTienda, QStringLiteral("H001"), {}, -77);                      // held by movement 77
    // H001 came in with movement 70, before the movement 77 that now holds it.
    movimiento(70, kTienda, {kTelefono});
    // MAX picks the line that movimiento has just added, so the link belongs to movement 70.
    EjecutarSql(QStringLiteral("INSERT INTO MovPVNSerie VALUES ((SELECT MAX(IdDetMovPV) FROM DetalleMovPVenta), 4, 1)"));
    serie(5, kTienda, QStringLiteral("R0001"), QStringLiteral("R0100"), 1);  // range at the shop
    serie(6, kBodega, QStringLiteral("X99"), {}, 1);                         // single at the warehouse
    serie(7, kTienda, QStringLiteral("ZZ1x"), {}, 1);                        // a text that no tail arithmetic may choke on
    // The four values are the state the serials will take, the point of sale, the saved movement
    // being edited (0 for a new one), and whether a sale may go out without stock.
    const ContextoSeries entrada{1, kBodega, 0, false};
    const ContextoSeries venta{101, kTienda, 0, false};
    const ContextoSeries ventaSinExist{101, kTienda, 0, true};
    const ContextoSeries ventaBodega{101, kBodega, 0, false};
    // Entries must not match a serial in stock, though a sold one may come back; outgoing rows
    // must match one at the same point of sale. ABXY0005 falls inside AB@@0001 to AB@@0009, so it
    // is refused as an entry but accepted as a sale with parent 3. R0090 to R0110 starts inside
    // R0001 to R0100 and ends outside, so it is refused whole. Repeats are looked for within one
    // product.
    const CasoAviso casos[] = {
        {"vacía", entrada, {fila(10, "  ")}, "Faltan números de serie a ingresar"},
        {"repetida", entrada, {fila(10, "N1"), fila(10, "N1")}, "Número de Serie repetido: \rN1"},
        {"misma serie, otro producto", entrada, {fila(10, "N1"), fila(11, "N1")}, ""},
        {"dentro de un rango", entrada, {fila(10, "A001", "A010"), fila(10, "A005")}, "Número Serie repetido: \rA005"},
        {"fin de un rango", entrada, {fila(10, "A001", "A010"), fila(10, "A010")}, "Número Serie repetido: \rA010"},
        {"fuera del rango", entrada, {fila(10, "A001", "A010"), fila(10, "A011")}, ""},
        {"mismo fin", entrada, {fila(10, "A001", "A010"), fila(10, "A005", "A010")}, "Rango de Número Serie repetido: \rA001 A A010"},
        {"mismo inicio", entrada, {fila(10, "A001", "A010"), fila(10, "A001", "A004")}, "Rango de Número Serie repetido: \rA001 A A010"},
        {"rango que contiene otro", entrada, {fila(10, "A003", "A004"), fila(10, "A001", "A009")}, "Rango de Número Serie repetido: \rA003 A A004"},
        {"ingreso de una existente", entrada, {fila(10, "E001")}, "Número de Serie: \rE001\r ya fue ingresado"},
        {"ingreso de una vendida", entrada, {fila(10, "V001")}, ""},
        {"ingreso dentro de comodín", entrada, {fila(10, "ABXY0005")}, "Número de Serie: \rABXY0005\r ya fue ingresado"},
        {"ingreso de rango existente", entrada, {fila(10, "R0010", "R0020")}, "Rango de Número Serie:\rR0010 A R0020\r Ya existe en la Base de Datos"},
        {"ingreso de rango que contiene el comodín", entrada, {fila(10, "AB000000", "AB999999")},
         "Rango de Número Serie:\rAB000000 A AB999999\r Ya existe en la Base de Datos"},
        {"bloqueada", venta, {fila(10, "H001")}, "El Número de Serie: \rH001\r esta bloqueado"},
        {"bloqueada por el mismo movimiento", ContextoSeries{-77, kTienda, 77, false}, {fila(10, "H001")}, ""},
        {"en otra bodega", venta, {fila(10, "X99")}, "El número de serie X99\r no se encuentra en esta bodega"},
        {"dentro de un rango de la bodega", venta, {fila(10, "R0040")}, "", 5},
        {"rango dentro de un rango", venta, {fila(10, "R0040", "R0049")}, "", 5},
        {"rango que sale del rango", venta, {fila(10, "R0090", "R0110")}, "Rango de Número Serie:\rR0090 A R0110\r no ha sido ingresado"},
        {"sencilla exacta", ventaBodega, {fila(10, "X99")}, "", 0},
        {"comodín de la bodega", ventaBodega, {fila(10, "ABXY0005")}, "", 3},
        {"sin registro", venta, {fila(10, "Q1")}, "Número de Serie: \rQ1\r no ha sido ingresado"},
        {"sin registro, venta sin existencia", ventaSinExist, {fila(10, "Q1")}, ""},
        {"vendida antes, venta sin existencia", ventaSinExist, {fila(10, "V001")}, "Número de Serie: \rV001\r ya fue egresado"},
        {"cola que no es número", venta, {fila(10, "ZZ10")}, "Número de Serie: \rZZ10\r no ha sido ingresado"},
    };
    for (const CasoAviso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Works on a copy because the check writes IdPadre into the rows, and the table of cases
        // is const.
        QVector<FilaSerie> filas = c.filas;
        Aviso a;
        const bool ok = ValidarSeries(filas, {}, c.contexto, a);
        EXPECT_EQ(a.texto.toStdString(), c.texto);
        // A first character of zero means an empty expected text, so the result and the message
        // have to agree: success leaves no message.
        EXPECT_EQ(ok, *c.texto == 0);
        // The parent is the key of the stored range that holds the row and so must be cut. It is 0
        // for an exact match such as X99, where nothing needs cutting, and for rows with no stored
        // record.
        if (ok) { EXPECT_EQ(filas.last().IdPadre, c.padre); }
    }
}

// When a saved movement loses units, the rows marked -1 in Eliminado must match the units to give
// back, product by product. One mark against two units fails, and a second mark makes it pass.
TEST_P(Series, MovimientoGuardadoExigeLasFilasAEliminar)
{
    // Quantity fell by two: exactly two loaded serials stay marked for removal.
    QVector<FilaSerie> filas{fila(10, "N1"), fila(10, "N2"), fila(10, "N3")};
    QVector<FilaSerie> devolver{fila(10, {}), fila(10, {})};
    filas[1].Eliminado = -1;
    filas[0].Eliminado = filas[2].Eliminado = 0;
    const ContextoSeries c{1, kBodega, 9, false};
    Aviso a;
    EXPECT_FALSE(ValidarSeries(filas, devolver, c, a));
    EXPECT_EQ(a.texto, QStringLiteral("Los números de serie no coinciden \r con la cantidad del producto: \rTeléfono"));
    filas[2].Eliminado = -1;
    EXPECT_TRUE(ValidarSeries(filas, devolver, c, a));
}

TEST_P(Series, UnaRevisionQueFallaNoDejaLaConexionEnTransaccion)
{
    // The check reads in a transaction of its own; a failed read must end it, or the next
    // posting could not begin.
    const ContextoSeries c{1, kBodega, 0, false};
    // With the table renamed, the first read fails with a real database error. The name must be
    // restored before the second capture, which needs the table for both its check and its save.
    EjecutarSql(QStringLiteral("ALTER TABLE NSerie RENAME TO NSerieAparte"));
    QVector<FilaSerie> filas{fila(10, "N1")};
    Aviso a;
    EXPECT_THROW(ValidarSeries(filas, {}, c, a), ErrorBaseDatos);
    EjecutarSql(QStringLiteral("ALTER TABLE NSerieAparte RENAME TO NSerie"));
    QVector<FilaSerie> otra{fila(10, "N2")};
    guardar(otra, c, movimiento(20, kBodega, {kTelefono}));
    // Stops here on a wrong count, since the next line indexes the first row.
    ASSERT_EQ(guardadas().size(), 1u);
    EXPECT_EQ(guardadas()[0].texto, "N2");
}

// Selling ten serials from the middle of a range of a hundred splits it in three: 39 before, 51
// after and the 10 sold. The old range stays with state 0, and the pieces carry its key 7 as their
// parent, so the units still add up to 100 without being counted twice.
TEST_P(Series, VentaCortaElRangoGuardado)
{
    serie(7, kBodega, QStringLiteral("A0001"), QStringLiteral("A0100"), 1);
    const int venta = movimiento(20, kBodega, {kTelefono});
    QVector<FilaSerie> filas{fila(10, "A0040", "A0049")};
    guardar(filas, ContextoSeries{101, kBodega, 0, false}, venta);
    EXPECT_EQ(guardadas(), (std::vector<Guardada>{{0, 1, "A0001..A0100", 0},
                                                  {7, 1, "A0001..A0039", 1},
                                                  {7, 1, "A0050..A0100", 1},
                                                  {7, 1, "A0040..A0049", 101}}));
    EXPECT_EQ(vinculos(venta), (std::vector<std::string>{"A0040..A0049:101"}));
    // The check had set this to 7. After the cut the piece has a record of its own, so a later
    // save of the same row must not cut range 7 again.
    EXPECT_EQ(filas[0].IdPadre, 0);
}

TEST_P(Series, CortesEnLosBordesYDosPiezasDelMismoRango)
{
    serie(7, kBodega, QStringLiteral("A0001"), QStringLiteral("A0010"), 1);
    serie(8, kBodega, QStringLiteral("B01"), QStringLiteral("B03"), 1);
    const int venta = movimiento(20, kBodega, {kTelefono});
    // Two pieces of A: the second is re-pointed at the remainder the first left; B loses its
    // middle serial and keeps two single serials.
    QVector<FilaSerie> filas{fila(10, "A0001", "A0003"), fila(10, "A0009"), fila(10, "B02")};
    guardar(filas, ContextoSeries{101, kBodega, 0, false}, venta);
    // Keys 7 and 8 were loaded, so the remainder A0004..A0010 becomes 9. A0009 was checked against
    // 7 but has to be cut from 9, which is why its three pieces have parent 9. A piece at the edge
    // of a range leaves one remainder instead of two, and a remainder of one unit, such as A0010
    // or B01, is stored without an end.
    EXPECT_EQ(guardadas(), (std::vector<Guardada>{{0, 1, "A0001..A0010", 0},
                                                  {0, 1, "B01..B03", 0},
                                                  {7, 1, "A0004..A0010", 0},
                                                  {7, 1, "A0001..A0003", 101},
                                                  {9, 1, "A0004..A0008", 1},
                                                  {9, 1, "A0010", 1},
                                                  {9, 1, "A0009", 101},
                                                  {8, 1, "B01", 1},
                                                  {8, 1, "B03", 1},
                                                  {8, 1, "B02", 101}}));
}

// A transfer saves one capture twice, out of the warehouse and into the shop. The second save uses
// the rows as the first left them, already pointing at their own records, so it moves those
// records to the shop and cuts nothing more.
TEST_P(Series, TraspasoGuardaLaMismaCapturaDosVeces)
{
    serie(7, kBodega, QStringLiteral("A0001"), QStringLiteral("A0100"), 1);
    const int salida = movimiento(20, kBodega, {kTelefono});
    const int entrada = movimiento(21, kTienda, {kTelefono});
    QVector<FilaSerie> filas{fila(10, "A0040", "A0049"), fila(10, "A0060")};
    guardar(filas, ContextoSeries{104, kBodega, 0, false}, salida);
    {
        Transaccion t;
        // GuardarSeries takes the id by reference and may write to it, so the constant is copied
        // first.
        int id = entrada;
        GuardarSeries(filas, false, ContextoSeries{1, kTienda, 0, false}, id);
        t.confirmar();
    }
    // Range 7 was cut first, and its right remainder, key 9, was cut again for A0060. The rows
    // with state 1 add up to 39 + 10 + 10 + 40 + 1 = 100, and only the two transferred pieces are
    // at the shop.
    EXPECT_EQ(guardadas(), (std::vector<Guardada>{{0, 1, "A0001..A0100", 0},
                                                  {7, 1, "A0001..A0039", 1},
                                                  {7, 1, "A0050..A0100", 0},
                                                  {7, 2, "A0040..A0049", 1},
                                                  {9, 1, "A0050..A0059", 1},
                                                  {9, 1, "A0061..A0100", 1},
                                                  {9, 2, "A0060", 1}}));
    // The serials now show only their latest state, but the links keep both sides: 104 for the
    // issue and 1 for the entry.
    EXPECT_EQ(vinculos(salida), (std::vector<std::string>{"A0040..A0049:104", "A0060..:104"}));
    EXPECT_EQ(vinculos(entrada), (std::vector<std::string>{"A0040..A0049:1", "A0060..:1"}));
}

TEST_P(Series, MovimientoGuardadoOtraVez)
{
    const int compra = movimiento(5, kBodega, {kTelefono});
    QVector<FilaSerie> filas{fila(10, "N1"), fila(10, "N2")};
    guardar(filas, ContextoSeries{1, kBodega, 0, false}, compra);
    const int salida = movimiento(20, kBodega, {kTelefono});
    // The same rows are issued right after the purchase, so N1 and N2 each have two links, one per
    // movement. The edit below relies on that history.
    guardar(filas, ContextoSeries{104, kBodega, 0, false}, salida);

    // The issue is edited: N2 leaves the movement, N3 joins it.
    serie(50, kBodega, QStringLiteral("N3"), {}, 1);
    QVector<FilaSerie> cargadas = SeriesDeMovimiento(salida);
    EXPECT_EQ(textos(cargadas), (std::vector<std::string>{"N1", "N2"}));
    QVector<FilaSerie> otra{fila(10, "N1"), fila(10, "N3")};
    {
        Transaccion t;
        // The id starts at 0 on purpose: the movement named in the context decides what is edited,
        // and its key must come back through this argument.
        int id = 0;
        GuardarSeries(otra, false, ContextoSeries{104, kBodega, salida, false}, id);
        EXPECT_EQ(id, salida);
        t.confirmar();
    }
    // Saving again replaces the movement's links: N1 is not linked twice, N2 is gone and N3 is
    // there.
    EXPECT_EQ(vinculos(salida), (std::vector<std::string>{"N1..:104", "N3..:104"}));
    // N2 goes back to what its purchase gave it instead of staying issued.
    EXPECT_EQ(guardadas(), (std::vector<Guardada>{{0, 1, "N1", 104}, {0, 1, "N2", 1}, {0, 1, "N3", 104}}));
}

TEST_P(Series, FallasDelGuardadoLleganAlLlamador)
{
    serie(7, kBodega, QStringLiteral("A0001"), QStringLiteral("A0100"), 1);
    const int venta = movimiento(20, kBodega, {kTelefono});
    const ContextoSeries c{101, kBodega, 0, false};

    // The movement has a line for product 10 only, so a serial of product 11 has no line to be
    // linked to and the save must throw.
    QVector<FilaSerie> sinLinea{fila(11, "C1")};
    {
        Transaccion t;
        int id = venta;
        EXPECT_THROW(GuardarSeries(sinLinea, false, c, id), ErrorBaseDatos);
    }
    // The range was checked, then another station sold a piece of it before this save.
    QVector<FilaSerie> antes{fila(10, "A0040", "A0049")};
    Aviso a;
    // This check points the row at range 7. The sale of A0045 below cuts that range into
    // A0001..A0044 and A0046..A0100, and A0040..A0049 then fits in neither, so GuardarSeries has
    // to check the parent again and not trust the earlier result.
    ASSERT_TRUE(ValidarSeries(antes, {}, c, a));
    QVector<FilaSerie> otra{fila(10, "A0045")};
    guardar(otra, c, movimiento(21, kBodega, {kTelefono}));
    // Taken after the other sale, so the comparison at the end covers only what the failed save
    // might have left behind.
    const auto despues = guardadas();
    {
        Transaccion t;
        int id = venta;
        try {
            GuardarSeries(antes, false, c, id);
            ADD_FAILURE() << "se guardó una pieza ya vendida";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.descripcion, QStringLiteral("Rango de Número Serie:\rA0040 A A0049\r no ha sido ingresado"));
        }
    }
    // The transaction has left its scope without confirmar, so everything the failed save wrote
    // must be undone by now.
    EXPECT_EQ(guardadas(), despues);
    EXPECT_TRUE(vinculos(venta).empty());
}

TEST_P(Series, DosEstacionesNoCortanElMismoRango)
{
    // Both stations checked A0040..A0049 against the whole range. The other station replaces the
    // range and commits while this one is about to cut it: this save must fail and keep nothing.
    serie(7, kBodega, QStringLiteral("A0001"), QStringLiteral("A0100"), 1);
    const int venta = movimiento(20, kBodega, {kTelefono});
    const ContextoSeries c{101, kBodega, 0, false};
    QVector<FilaSerie> filas{fila(10, "A0040", "A0049")};
    Aviso a;
    ASSERT_TRUE(ValidarSeries(filas, {}, c, a));

    // The other station commits only once this station's cut is waiting for the row.
    bool guardo = false;
    // An empty result means the other station's update went through. Its change sets range 7 to
    // state 0, as a cut by that station would, so this station's cut no longer finds a range in
    // stock.
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_, {QStringLiteral("UPDATE NSerie SET Estado = 0 WHERE IdNSerie = 7")},
                                       [&] {
                                           try {
                                               Transaccion t;
                                               int id = venta;
                                               GuardarSeries(filas, false, c, id);
                                               t.confirmar();
                                               // Set only after the commit, so a save that fails at
                                               // any step, the commit included, leaves it false.
                                               guardo = true;
                                           } catch (const ErrorBaseDatos&) {
                                           }
                                       }),
              "");
    EXPECT_FALSE(guardo);
    // Only the other station's change remains. Any piece here would mean the same units were
    // issued from a range already replaced.
    EXPECT_EQ(guardadas(), (std::vector<Guardada>{{0, 1, "A0001..A0100", 0}}));
    EXPECT_TRUE(vinculos(venta).empty());
}

// Tests written with TEST_P run only once their suite is given parameters. The plain TEST cases at
// the top use no database and do not depend on this.
ZELBO_INSTANCIAR_BD(Series);

} // namespace
