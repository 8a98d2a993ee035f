// The views: their rebuild, and for each family of views the rows small fixtures give.

#include "core/Globales.h"
#include "schema/Vistas.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace zelbo;

// Readable failures: gtest looks for a printer in the namespace of the type.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

/// A value as comparable text: "-" for NULL, dates in ISO form, numbers without trailing zeros.
QString texto(const QVariant& v)
{
    // Tested before anything else so that NULL stays distinct from an empty text. The expected
    // rows depend on it: a line without a note ends in a bare "|", while a cash sale's missing
    // balance reads "-".
    if (v.isNull()) return QStringLiteral("-");
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    // The time of day is dropped, so an engine that returns a date column as date and time gives
    // the same text as one that returns a plain date.
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(Qt::ISODate);
    bool ok = false;
    // Going through the string form treats integers, doubles and numerics delivered as text alike,
    // so one expected row serves both engines. Text that looks like a number is normalised too:
    // "7.50" becomes "7.5", while "001-1" does not parse and falls through unchanged. Twelve
    // significant digits hide the last-place noise of floating sums.
    const double d = v.toString().toDouble(&ok);
    if (ok) return QString::number(d, 'g', 12);
    return v.toString();
}

/// Rows of a query, each as its values joined by "|", in the order the query gives.
QStringList filas(const QString& sql, const QVariantList& valores = {})
{
    // The query's own order is kept, so a test that compares several rows needs an ORDER BY that
    // settles it; without one the engines are free to differ. Values hold the bound parameters in
    // the order of the question marks.
    QStringList r;
    QSqlQuery q = EjecutarSql(sql, valores);
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i) campos << texto(q.value(i));
        r << campos.join(QLatin1Char('|'));
    }
    // A query without rows gives an empty list, which the tests check with isEmpty() or against an
    // empty QStringList.
    return r;
}

// Runs a fixture script one statement at a time. Callers fill the %1, %2 markers with arg() before
// the call, so the text arriving here is final SQL.
void guion(const QString& sentencias)
{
    // The split knows nothing of quotes, so no literal in a fixture may contain a semicolon. Blank
    // pieces, such as the line break after a last semicolon, are skipped, which makes the closing
    // semicolon optional.
    for (const QString& s : sentencias.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) EjecutarSql(s.trimmed());
}

// Fixture shared by the tests below. SetUp lays down a small set of master rows whose keys the
// tests use as plain numbers, and each test adds the movements, sales or accounts its views need.
// Changing a base row therefore shifts expected rows in many tests at once.
class Vistas : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A failed ASSERT or a skip inside the base SetUp ends only that function, so control
        // still comes back here. Without this check the inserts would run against a database that
        // was not prepared.
        if (HasFatalFailure() || IsSkipped()) return;
        // A global that outlives the test, so it is set again before each one.
        sgIdUsuario = 1;
        // Values go in by position, so a change in a table's column order must be followed here.
        // Product 10 costs 10 with base unit 3 and is enabled; product 11 costs 8 with base unit 1
        // and is disabled; presentation 50 belongs to product 10. The route seller is spread over
        // three tables: seller 3, a point of sale of kind -3 and client -3. Points 5 (closed) and
        // 6 (kind 0) exist to be left out.
        guion(QStringLiteral(R"(
            INSERT INTO Familias VALUES (1, 'Abarrotes', 1);
            INSERT INTO Familias VALUES (2, 'Bebidas', 1);
            INSERT INTO Marcas VALUES (1, 'Propia', 1);
            INSERT INTO Proveedores VALUES (1, 'P1', 'Distribuidora', '', '', '', 1, NULL);
            INSERT INTO Productos VALUES (10, 1, 1, 1, 1, 'A1', 'Azúcar', 'Azúcar blanca', 10, 3, 1, '750', '0', 1);
            INSERT INTO Productos VALUES (11, 1, 2, 1, 1, 'B1', 'Café', 'Café molido', 8, 1, 0, '', '0', 1);
            INSERT INTO Derivados VALUES (50, 10, 'A1-3', 'Bolsa de 3', 3, 1, '', '0');
            INSERT INTO Servicios VALUES (20, 2, 'S1', 'Instalación', 'A domicilio', 5, 1, '0');
            INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1);
            INSERT INTO PVentas VALUES (2, 'Sala', 2, 1);
            INSERT INTO PVentas VALUES (3, 'Taller', 3, 1);
            INSERT INTO PVentas VALUES (4, 'Juan Pérez', -3, 1);
            INSERT INTO PVentas VALUES (5, 'Cerrada', 2, 0);
            INSERT INTO PVentas VALUES (6, 'Sin tipo', 0, 1);
            INSERT INTO Vendedores VALUES (3, 'Juan', 'Pérez', 0, 0, 1, NULL, 'J', 0, 0);
            INSERT INTO Clientes VALUES (2, 1, 'Ana', 'López', '', '123', '555', 1, NULL, 1000, 30, NULL, '2');
            INSERT INTO Clientes VALUES (-3, 1, 'Juan', 'Pérez', '', '', '', 1, NULL, NULL, 0, NULL, NULL)
        )"));
    }

    /// A movement-log row of the administrator; returns its key.
    int nuevoMovimiento(const char* tablas)
    {
        // MAX over an empty table is NULL, so COALESCE makes the first key 1. Later calls count up
        // by one, which lets tests order rows by IdMov in the order they created the movements.
        const int id = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos")).toInt();
        // The last bound value is a comma-separated list of codes such as "2,4", stored as text.
        // VWUsuarios and VWMovPVenta give it back in their Tablas column.
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos VALUES (?, 0, 1, ?, '10:00', ?, 'Prueba')"),
                    {id, QDate(2024, 3, 1), QString::fromLatin1(tablas)});
        return id;
    }
    /// A sale with header, client and lines given as SQL values after (IdDetalleV, IdVenta).
    void venta(int idVenta, int idMov, int pv, int cliente, int estado, const QString& ndoc, const QStringList& lineas,
               const char* fecha = "2024-03-01")
    {
        // The header total is fixed at 100 whatever the lines add up to. That lets a test tell
        // whether a view takes its amount from the header or from the lines: lines of 30, 40 and
        // 50 make 120, not 100.
        EjecutarSql(QStringLiteral("INSERT INTO Ventas VALUES (?, ?, ?, ?, 1, ?, ?, 100, 0, ?, NULL)"),
                    {idVenta, idMov, pv, cliente, ndoc, QDate::fromString(QString::fromLatin1(fecha), Qt::ISODate), estado});
        for (const QString& l : lineas)
            EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, "
                                       "Descuento, Costo, Valor1, IdPrecio) VALUES (")
                        + l + QStringLiteral(")"));
    }
};

// ---- rebuild -----------------------------------------------------------------------------

TEST_P(Vistas, ElCatalogoCreaLas82EnOrdenDeDependencia)
{
    // The catalogue's order is the creation order, so a view may read only views listed before it.
    // The loop checks this on the SQL text itself, by collecting the view names each text
    // mentions.
    const auto& catalogo = esquema::CatalogoVistas();
    ASSERT_EQ(catalogo.size(), 82);
    QSet<QString> anteriores;
    // Finds names that start with VW or vw, the two spellings in use; a mixed "Vw" would pass
    // unseen. The names are lowered before comparing because SQL matches unquoted identifiers
    // without regard to case.
    static const QRegularExpression nombre(QStringLiteral("\\b(VW\\w+|vw\\w+)\\b"));
    for (int i = 0; i < catalogo.size(); ++i) {
        const auto& v = catalogo[i];
        // Ids run without gaps from 101 to 182. The test of a rejected text relies on this when it
        // splits the catalogue at id 132.
        EXPECT_EQ(v.id, 101 + i);
        EXPECT_TRUE(Dialecto::existeVista(v.nombre)) << v.nombre.toStdString();
        for (auto it = nombre.globalMatch(v.sql); it.hasNext();) {
            const QString leida = it.next().captured(1).toLower();
            // A text names its own view in its CREATE VIEW clause, and that mention is not a
            // dependency.
            if (leida != v.nombre.toLower()) {
                EXPECT_TRUE(anteriores.contains(leida)) << v.nombre.toStdString() << " reads " << leida.toStdString();
            }
        }
        // Added after its own text has been checked, so a view that reads a later one is reported
        // instead of finding it in the set.
        anteriores.insert(v.nombre.toLower());
    }
}

// Two views outside the catalogue show what decides removal: MiLista lacks the prefix and
// survives, vwVieja has it and goes although the catalogue does not create it again.
TEST_P(Vistas, RecrearBorraSoloLasVWYConservaLasFilas)
{
    guion(QStringLiteral("CREATE VIEW MiLista AS SELECT IdProducto FROM Productos; "
                         "CREATE VIEW vwVieja AS SELECT IdProducto FROM Productos"));
    ASSERT_TRUE(esquema::CrearVistas());
    EXPECT_TRUE(Dialecto::existeVista(QStringLiteral("MiLista")));
    EXPECT_FALSE(Dialecto::existeVista(QStringLiteral("vwVieja")));
    for (const auto& v : esquema::CatalogoVistas()) EXPECT_TRUE(Dialecto::existeVista(v.nombre)) << v.nombre.toStdString();
    // The two products of SetUp must still be there, since a rebuild replaces views and leaves
    // table rows alone.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Productos")).toInt(), 2);
}

// Makes one catalogue text fail on purpose and checks three things: the call returns false, a
// single message shows the rejected SQL, and the views created before the failure stay.
TEST_P(Vistas, UnTextoRechazadoDetieneLaReconstruccion)
{
    // The views go first because PostgreSQL refuses to drop a table that a view still reads.
    esquema::BorrarVistas();
    EXPECT_TRUE(Dialecto::vistas().isEmpty());
    EjecutarSql(QStringLiteral("DROP TABLE MovGastos")); // read first by text 132
    // The scripted dialogs must be in place, with their answer queued, before CrearVistas runs,
    // because it reports the failure through a message that waits for an answer.
    prueba::DialogosGuion dialogos;
    dialogos.responder(Respuesta::Aceptar);
    EXPECT_FALSE(esquema::CrearVistas());
    // Exactly one message means the rebuild stopped at the first rejected text. Had it gone on,
    // later texts that depend on the missing view could have added messages of their own.
    ASSERT_EQ(dialogos.mensajes.size(), 1);
    const QString& m = dialogos.mensajes.first().texto;
    EXPECT_TRUE(m.contains(QStringLiteral(", "))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("CREATE VIEW VWTablasMov AS"))) << m.toStdString();
    // Nothing is rolled back: ids 101 to 131 exist, while 132 and everything after it do not.
    for (const auto& v : esquema::CatalogoVistas())
        EXPECT_EQ(Dialecto::existeVista(v.nombre), v.id < 132) << v.nombre.toStdString();
}

// ---- movement log ------------------------------------------------------------------------

TEST_P(Vistas, TablasMovDiceQueTablasTienenFilasDelMovimiento)
{
    // One movement exists only in the log and the other gets rows in two tables, so the view is
    // seen both with every table column empty and with some filled.
    const int soloLog = nuevoMovimiento("0");
    const int conFilas = nuevoMovimiento("4");
    // arg() replaces every occurrence of %1 at once, so both stock headers and the cash header
    // share the second movement. The three cash lines are there to show that detail rows do not
    // multiply the result, and the last header points to movement 999, which has no log row.
    guion(QStringLiteral("INSERT INTO MovPVenta VALUES (1, %1, 1, 1, 0, '2024-03-01', 'a', 1, 1);"
                         "INSERT INTO MovPVenta VALUES (2, %1, 2, 1, 0, '2024-03-01', 'b', 2, 1);"
                         "INSERT INTO Cajas VALUES (1, 2, 'Caja 1', 0, 1, NULL, NULL);"
                         "INSERT INTO MovCaja VALUES (1, %1, 1, 1, 0, '2024-03-01', 'c', 1, 1);"
                         "INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 1, 1, 1);"
                         "INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 2, 3, 1);"
                         "INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 3, 6, 1);"
                         "INSERT INTO MovPVenta VALUES (3, 999, 1, 1, 0, '2024-03-01', 'sin log', 1, 1)")
              .arg(conFilas));
    const QString consulta = QStringLiteral("SELECT DISTINCT * FROM VWTablasMov WHERE IdMov = ?");
    // The key is followed by fourteen NULLs, one per table column: a movement without rows in
    // those tables still gets its row.
    EXPECT_EQ(filas(consulta, {soloLog}), QStringList{QString::number(soloLog) + QStringLiteral("|-|-|-|-|-|-|-|-|-|-|-|-|-|-")});
    const QString n = QString::number(conFilas);
    // The filled columns repeat the movement's key. Counting from 0, they are 7 (movpventa) and 9
    // (movcaja), matching the names checked further down.
    EXPECT_EQ(filas(consulta, {conFilas}), QStringList{QStringLiteral("%1|-|-|-|-|-|-|%1|-|%1|-|-|-|-|-").arg(n)});
    // Two stock headers times one cash header give 2. If the view joined the cash lines as well,
    // the count would be 2 × 3 = 6.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM VWTablasMov WHERE IdMov = ?"), {conFilas}).toInt(), 2); // two stock headers: the rows the reader folds
    // The view starts from the log, so a stock header whose movement is not logged does not
    // appear.
    EXPECT_TRUE(filas(consulta, {999}).isEmpty());

    // Column order is checked as well as the names, because the expected rows above give each
    // table's presence by position.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT * FROM VWTablasMov WHERE IdMov = ?"), {soloLog});
    const QStringList columnas = {"idmov", "abonosc", "abonosp", "cuentasp", "cuentasc", "ventas", "compras", "movpventa",
                                  "movcuentas", "movcaja", "movntcredito", "notascredito", "cuadrevendedores",
                                  "ordenesservicio", "movgastos"};
    // Fatal on a mismatch, because the loop below pairs the two lists by index.
    ASSERT_EQ(q.record().count(), columnas.size());
    // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written, so both are
    // lowered.
    for (int i = 0; i < columnas.size(); ++i) EXPECT_EQ(q.record().fieldName(i).toLower(), columnas[i]);

    EXPECT_EQ(filas(QStringLiteral("SELECT Nombre, IdMov, Tablas FROM VWUsuarios ORDER BY IdMov")),
              (QStringList{QStringLiteral("Administrador|%1|0").arg(soloLog), QStringLiteral("Administrador|%1|4").arg(conFilas)}));
}


// ---- stock, lots and serial numbers ------------------------------------------------------

TEST_P(Vistas, ExistenciasPorPuntoLoteYProducto)
{
    // Product 10 has 5 and 10 at the warehouse in two lots, 4 at the workshop and 7 with the route
    // seller; product 11 has 9 on the sales floor. Global stock therefore counts 5 + 10 = 15 for
    // product 10 and leaves out the 4 and the 7, with a unit cost of 10 / 3 = 3.3333. Lot 1, shown
    // as General, is already present without being inserted here.
    guion(QStringLiteral(R"(
        INSERT INTO Lotes VALUES (2, 'A', '2024-05-01', NULL);
        INSERT INTO Lotes VALUES (3, 'B', '2024-08-01', NULL);
        INSERT INTO ExistenciaPVenta VALUES (1, 10, 2, 5, 'E1', 0);
        INSERT INTO ExistenciaPVenta VALUES (1, 10, 3, 10, '', 0);
        INSERT INTO ExistenciaPVenta VALUES (3, 10, 1, 4, '', 0);
        INSERT INTO ExistenciaPVenta VALUES (4, 10, 1, 7, '', 0);
        INSERT INTO ExistenciaPVenta VALUES (2, 11, 1, 9, '', 0);
        INSERT INTO ExPVenta VALUES (10, 1, 2, 20)
    )"));
    // A disabled product is no stock to offer.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, IdLote, Existencia, Lote, Marca, Familia, Proveedor, TipoPv "
                                   "FROM VWExistenciaPVenta ORDER BY IdPVenta, IdLote")),
              (QStringList{"1|2|5|A|Propia|Abarrotes|Distribuidora|1", "1|3|10|B|Propia|Abarrotes|Distribuidora|1",
                           "3|1|4|General|Propia|Abarrotes|Distribuidora|3", "4|1|7|General|Propia|Abarrotes|Distribuidora|-3"}));
    // Workshops and route sellers' trucks are not warehouse stock; the cost is per base unit.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Costo, \"Existencia G.\" FROM VWExistenciaGlobal ORDER BY IdProducto")),
              (QStringList{"10|3.3333|15", "11|8|9"}));
    // One row per point and lot, not per lot: General appears twice because both the workshop and
    // the route seller hold stock of lot 1.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLote, Lote FROM VWLotesPVenta WHERE IdProducto = 10 ORDER BY IdLote, Lote")),
              (QStringList{"1|General", "1|General", "2|A", "3|B"}));
    // Every item at every open point with a kind: no stock reads 0, one row per lot, a
    // presentation shows its product's stock in base units.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, IdPVenta, Existencia, UBase, Costo, Estado "
                                   "FROM VWProdDerExisPrecio WHERE IdPVenta IN (1, 2) "
                                   "ORDER BY IdProducto, IdDerivado, IdPVenta, Existencia")),
              (QStringList{"10|0|1|5|3|10|1", "10|0|1|10|3|10|1", "10|0|2|0|3|10|1", "10|50|1|5|3|10|1",
                           "10|50|1|10|3|10|1", "10|50|2|0|3|10|1", "11|0|1|0|1|8|0", "11|0|2|9|1|8|0"}));
    // A closed point or one of kind 0 gives no rows at all, which differs from an open point
    // without stock, where the item is listed with 0.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM VWProdDerExisPrecio WHERE IdPVenta IN (5, 6)")).toInt(), 0);
    // The limits belong to product and point, so both lot rows repeat 20 and 2, each beside its
    // own lot's stock rather than the total of 15.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPVenta, IdProducto, SMax, SMin, Existencia FROM VWMaxMin ORDER BY Existencia")),
              (QStringList{"1|10|20|2|5", "1|10|20|2|10"}));
}

// Three stock movements on one product at one point: an issue of 8 split over two lots, an entry
// of 4 and an issue of 1 in state 0. The views differ in whether they give a row per line or per
// lot, and in which states they keep.
TEST_P(Vistas, MovimientosDeInventarioPorLineaYLote)
{
    // The three headers share one log movement. Their stored balances run 7, 7 + 4 = 11 and 11 - 1
    // = 10, and the card views must return them as they are.
    const int venta = nuevoMovimiento("4");
    guion(QStringLiteral(R"(
        INSERT INTO Lotes VALUES (2, 'A', '2024-05-01', NULL);
        INSERT INTO Lotes VALUES (3, 'B', '2024-08-01', NULL);
        INSERT INTO MovPVenta VALUES (1, %1, 1, 1, 7, '2024-03-01', 'Salida', 2, 1);
        INSERT INTO DetalleMovPVenta VALUES (1, 1, 10, 8, 7, 0, NULL);
        INSERT INTO MovPVLote VALUES (1, 2, 5);
        INSERT INTO MovPVLote VALUES (1, 3, 3);
        INSERT INTO MovPVenta VALUES (2, %1, 1, 1, 8, '2024-03-02', 'Entrada', 1, 3);
        INSERT INTO DetalleMovPVenta VALUES (2, 2, 10, 4, 11, 0, '5');
        INSERT INTO MovPVLote VALUES (2, 1, 4);
        INSERT INTO MovPVenta VALUES (3, %1, 1, 1, 9, '2024-03-03', 'Merma', 2, 0);
        INSERT INTO DetalleMovPVenta VALUES (3, 3, 10, 1, 10, 0, NULL);
        INSERT INTO MovPVLote VALUES (3, 1, 1)
    )").arg(venta));
    // A line split over two lots: two rows with the whole line's quantity, or each lot's own.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovPV, IdLote, Cantidad, Lote, Estado, Nombre FROM VWDetalleMovPVenta "
                                   "ORDER BY IdMovPV, IdLote")),
              (QStringList{"1|2|8|A|1|Administrador", "1|3|8|B|1|Administrador", "2|1|4|General|3|Administrador",
                           "3|1|1|General|0|Administrador"}));
    // Here the quantity comes from the lot rows, so movement 1 gives 5 and 3, which add up to the
    // line's 8.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovPV, IdLote, Cantidad FROM VWDetalleMovPVentaLotes ORDER BY IdMovPV, IdLote")),
              (QStringList{"1|2|5", "1|3|3", "2|1|4", "3|1|1"}));
    // One row per line whatever the number of lots, so the split issue appears once. Movement type
    // 1 fills Ingreso and type 2 fills Egreso, with 0 in the other column.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetMovPV, Ingreso, Egreso, Saldo, Motivo FROM VWKardexPV ORDER BY IdDetMovPV")),
              (QStringList{"1|0|8|7|Salida", "2|4|0|11|Entrada", "3|0|1|10|Merma"}));
    // The stock after each line, with the point's name in place of its key.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetMovPV, Existencia, PVenta FROM VWExistenciaKardex ORDER BY IdDetMovPV")),
              (QStringList{"1|7|Bodega", "2|11|Bodega", "3|10|Bodega"}));
    // State 0 drops out of this header list while state 3 stays, so the third movement is missing
    // although the card views above show it.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovPV, Estado, Documento, Tablas FROM VWMovPVenta ORDER BY IdMovPV")),
              (QStringList{"1|1|Venta|4", "2|3|Venta|4"}));
    // Issues outside sales enter the profit report once per lot, with the whole line.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cantidad, Monto, Cliente, TipoC, Estado, NDoc FROM VWUtilidades ORDER BY Estado DESC, NDoc")),
              (QStringList{"8|0|Egreso Salida|General|1|7", "8|0|Egreso Salida|General|1|7", "1|0|Egreso Merma|General|0|9"}));
}

// The same serial number is read twice, before and after its sale is completed, to show that the
// sale's state decides how the movement is described.
TEST_P(Vistas, SeriesDeUnaVentaSinTerminarVanComoOtroMovimiento)
{
    const int m = nuevoMovimiento("2,4");
    // The serial number leaves point 2 through a stock movement that shares its log key with the
    // sale created next. As that sale has no lines, the log key is what ties the two together.
    guion(QStringLiteral(R"(
        INSERT INTO NSerie VALUES (1, 10, 0, 0, 2, 'SN-1', '', 101);
        INSERT INTO MovPVenta VALUES (4, %1, 2, 1, 0, '2024-03-01', 'Venta', 2, 3);
        INSERT INTO DetalleMovPVenta VALUES (4, 4, 10, 1, 0, 0, NULL);
        INSERT INTO MovPVNSerie VALUES (4, 1, 101)
    )").arg(m));
    // State 3 with document number 0 is a sale not yet finished.
    venta(1, m, 2, 2, 3, QStringLiteral("0"), {});
    const QString consulta = QStringLiteral("SELECT NSerie, Producto, TipoMov, A, NDoc FROM VWMovNSerie");
    // While the sale is pending, the row has type 3 and its destination is the point of sale.
    EXPECT_EQ(filas(consulta), QStringList{"SN-1|Azúcar|3|Sala|0"});
    // No WHERE is needed because the test has a single sale. Nothing in the stock tables changes,
    // so any difference in the next result comes from the sale.
    EjecutarSql(QStringLiteral("UPDATE Ventas SET Estado = 1, NDoc = '15'"));
    // Once in state 1, the same serial number reads as type 2, with the client as its destination
    // and the sale's document number.
    EXPECT_EQ(filas(consulta), QStringList{"SN-1|Azúcar|2|Ana López|15"});
}

// ---- products, prices, services and combos ----------------------------------------------

TEST_P(Vistas, PreciosDeProductosPresentacionesYServicios)
{
    // The prices cover a product, a presentation and a service, and the three price types: 1 is
    // Directo, 2 %Ganancia and 3 %Descuento. A payment restriction of NULL or 0 reads as
    // Cualquiera, while 8 reads as Tarjeta. Derived row 0 tests a reserved key: IdDerivado 0
    // stands for the product itself, so that row must not be listed as a presentation.
    guion(QStringLiteral(R"(
        INSERT INTO Precios VALUES (1, 1, 10, 0, 1, 'Público', 15, 1, 1, -1, 1, NULL, NULL);
        INSERT INTO Precios VALUES (2, 1, 10, 0, 1, 'Tarjeta', 16, 1, 1, 0, 1, NULL, 8);
        INSERT INTO Precios VALUES (3, 1, 10, 50, 1, 'Bolsa', 40, 2, 1, 0, 1, NULL, 0);
        INSERT INTO Precios VALUES (4, 2, 20, 0, 1, 'Servicio', 50, 1, 1, -1, 1, NULL, NULL);
        INSERT INTO Precios VALUES (5, 1, 10, 0, 1, 'Mayoreo', 10, 3, 12, 1, 1, NULL, NULL);
        INSERT INTO Derivados VALUES (0, 11, 'X', 'Nunca', 1, 1, '', '0');
        INSERT INTO Precios VALUES (6, 1, 11, 0, 1, 'Base', 9, 1, 1, -1, 1, NULL, NULL);
        INSERT INTO Precios VALUES (7, 1, 11, 0, 1, 'Cero', 9, 1, 1, 0, 1, NULL, NULL);
        UPDATE Precios SET IdDerivado = 0 WHERE IdPrecio = 7
    )"));
    // A presentation shows its own name but its product's cost, base unit, family and brand. A
    // service has none of these, so the view supplies base unit 1, "Servicio" and "Sin Marca".
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, Producto, Costo, UBase, Familia, Marca, pago, Cliente "
                                   "FROM VWPreciosProdDerSer WHERE IdProSer <> 11 ORDER BY IdPrecio")),
              (QStringList{"1|Azúcar|10|3|Abarrotes|Propia|Cualquiera|General", "2|Azúcar|10|3|Abarrotes|Propia|Tarjeta|General",
                           "3|Bolsa de 3|10|3|Abarrotes|Propia|Cualquiera|General",
                           "4|Instalación|5|1|Servicio|Sin Marca|Cualquiera|General",
                           "5|Azúcar|10|3|Abarrotes|Propia|Cualquiera|General"}));
    // Price 3 belongs to presentation 50, so it is missing from the product's own prices. CMin is
    // the minimum quantity as stored, 12 for the wholesale price.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, \"Tipo Precio\", \"Nombre Precio\", CMin FROM VWProductosPrecios "
                                   "WHERE IdProducto = 10 ORDER BY IdPrecio")),
              (QStringList{"1|Directo|Público|1", "2|Directo|Tarjeta|1", "5|%Descuento|Mayoreo|12"}));
    // Derived row 0 is absent although product 11 has prices with IdDerivado 0. Joining on that
    // key without excluding 0 would bring it in.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDerivado, Derivado, CodigoP, \"Tipo Precio\", Cliente FROM VWDerivados")),
              QStringList{"50|Bolsa de 3|A1|%Ganancia|General"});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdServicio, Servicio, Precio, \"Nombre Precio\" FROM VWServicios")),
              QStringList{"20|Instalación|50|Servicio"});
    // Product 11 is listed although it is disabled: unlike VWExistenciaPVenta, this view does not
    // filter on the state.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Familia, Marca, Generico, Proveedor FROM VWProductos ORDER BY IdProducto")),
              (QStringList{"10|Abarrotes|Propia|Unidad|Distribuidora", "11|Bebidas|Propia|Unidad|Distribuidora"}));
    // The product comes as IdDerivado 0 next to its presentations, and all of them carry the
    // product's base unit and brand.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, Descrip, UBase, IdMarca FROM vwAllProdDer "
                                   "WHERE IdProducto = 10 ORDER BY IdDerivado")),
              (QStringList{"10|0|Azúcar|3|1", "10|50|Bolsa de 3|3|1"}));
}

// A combo may hold a product, a presentation and a service, and each must be named from its own
// table.
TEST_P(Vistas, ContenidoDeCombos)
{
    // In the combo lines the value after the quantity is the price key, and the last one the
    // order. The first part takes price 1; the other two have none.
    guion(QStringLiteral(R"(
        INSERT INTO Productos VALUES (12, 3, 1, 1, 1, 'C1', 'Combo', '', 0, 1, 1, '', '0', 1);
        INSERT INTO Precios VALUES (1, 1, 12, 0, 1, 'Público', 15, 1, 1, -1, 1, NULL, NULL);
        INSERT INTO DetalleCombo VALUES (12, 1, 11, 1, 0, 2, 1, 1);
        INSERT INTO DetalleCombo VALUES (12, 1, 10, 1, 50, 1, NULL, 2);
        INSERT INTO DetalleCombo VALUES (12, 1, 20, 2, 0, 1, NULL, 3)
    )"));
    // Codigo belongs to the part, so the presentation gives A1-3 and not its product's A1, while
    // CodigoBase is the combo's. A part without a price keeps its row with a NULL price name.
    EXPECT_EQ(filas(QStringLiteral("SELECT Codigo, Producto, Cantidad, Orden, Base, CodigoBase, Precio FROM VWDetalleCombo "
                                   "ORDER BY Orden")),
              (QStringList{"B1|Café|2|1|Combo|C1|Público", "A1-3|Bolsa de 3|1|2|Combo|C1|-", "S1|Instalación|1|3|Combo|C1|-"}));
}

// ---- sales, clients and kitchen orders ---------------------------------------------------

TEST_P(Vistas, LineasDeVentaDeProductosPresentacionesYServicios)
{
    // The cash sale, the credit sale and the later payment each get a log movement of their own.
    // Receivables are tied to a sale by its movement, so sharing one key would mix their balances.
    const int contado = nuevoMovimiento("2,4");
    const int credito = nuevoMovimiento("2,4");
    const int abono = nuevoMovimiento("8");
    // One line of each sort: a product, a presentation of it and a service. The line views need a
    // separate source for each of them.
    venta(1, contado, 2, 2, 1, QStringLiteral("15"),
          {QStringLiteral("1, 1, 1, 10, 0, 2, 30, 0, 20, NULL, 1"), QStringLiteral("2, 1, 1, 10, 50, 1, 40, 0, 10, NULL, 3"),
           QStringLiteral("3, 1, 2, 20, 0, 1, 50, 0, 5, NULL, 4")});
    // The credit sale is of product 11, which is disabled: past sales of such a product must still
    // be listed.
    venta(2, credito, 2, 2, 1, QStringLiteral("16"), {QStringLiteral("4, 2, 1, 11, 0, 1, 10, 0, 8, NULL, 6")});
    guion(QStringLiteral(R"(
        INSERT INTO CuentasC VALUES (1, %1, 2, '2024-03-01', 60, 1, '1900-01-01', 100, '');
        INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%2, 1, 1, 1, '2024-03-05', 40, 60, 1, 1);
        INSERT INTO VentasVendedor VALUES (1, 3, NULL);
        INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-1', '2024-01-01', 'A', 1, 100, 1)
    )").arg(credito).arg(abono));
    // The database assigns the resolution's key, so it is read back with MAX, which is right as
    // long as the row just inserted is the newest.
    EjecutarSql(QStringLiteral("INSERT INTO VentasRes VALUES (1, ?)"), {ValorSql(QStringLiteral("SELECT MAX(IdResolucion) FROM Resoluciones"))});

    // The balance of a sale without a receivable is NULL, not 0; the credit sale shows the 60
    // still owed. For the service, the supplier reads "[Ninguno]" and the family and brand
    // "Servicio".
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetalleV, Codigo, Descrip, UBase, Familia, Marca, Proveedor, Descripcion, "
                                   "Cliente, Saldo, Usuario FROM VWDetalleVentas ORDER BY IdDetalleV")),
              (QStringList{"1|A1|Azúcar|3|Abarrotes|Propia|Distribuidora|Azúcar blanca|Ana López|-|Administrador",
                           "2|A1-3|Bolsa de 3|3|Abarrotes|Propia|Distribuidora|Azúcar blanca|Ana López|-|Administrador",
                           "3|S1|Instalación|1|Servicio|Servicio|[Ninguno]|A domicilio|Ana López|-|Administrador",
                           "4|B1|Café|1|Bebidas|Propia|Distribuidora|Café molido|Ana López|60|Administrador"}));
    // Adds the date of the payment to the line, found through the receivable. Lines of the cash
    // sale have no such date and remain in the list with NULL.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetalleV, Proveedor, Descripcion, FechaAbono, DesVT FROM VWDetalleVentasFechaA "
                                   "ORDER BY IdDetalleV")),
              (QStringList{"1|Distribuidora|Azúcar blanca|-|0", "2|Distribuidora|Azúcar blanca|-|0",
                           "3|[Ninguno]|A domicilio|-|0", "4|Distribuidora|Café molido|2024-03-05|0"}));
    // Sale 2 has no seller row, and must stay in the list with an empty seller.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVenta, Vendedor, TipoC, CodigoC, Documento FROM VWVentas ORDER BY IdVenta")),
              (QStringList{"1|Juan Pérez|General|2|Venta", "2|-|General|2|Venta"}));
    // Here Del and Al are the range the resolution allows, 1 to 100, and a sale without a
    // resolution is kept with NULLs.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVenta, Resolucion, Serie, \"Fecha Res.\", Del, Al FROM VWVentasRes ORDER BY IdVenta")),
              (QStringList{"1|R-1|A|2024-01-01|1|100", "2|-|-|-|-|-"}));
    // In this view Del and Al are the first and last numbers used, so one invoice gives 15 and 15
    // instead of 1 and 100. The total of 100 is the header's; the lines would add up to 120.
    EXPECT_EQ(filas(QStringLiteral("SELECT Resolucion, Del, Al, VentaTotal, Facturas FROM VWVentasXSerie")),
              QStringList{"R-1|15|15|100|1"});
    // Sale lines enter the profit report under their own client and document number, whether the
    // sale was in cash or on credit.
    EXPECT_EQ(filas(QStringLiteral("SELECT Descrip, Cantidad, Monto, Cliente, NDoc FROM VWUtilidades ORDER BY Monto")),
              (QStringList{"Café|1|10|Ana López|16", "Azúcar|2|30|Ana López|15", "Bolsa de 3|1|40|Ana López|15",
                           "Instalación|1|50|Ana López|15"}));
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM VWVentasEnCola")).isEmpty());
    // The queue is empty while both sales are in state 1. Changing the second one to state 3 with
    // number 0 puts it there, with the client's name and tax number.
    EjecutarSql(QStringLiteral("UPDATE Ventas SET Estado = 3, NDoc = '0' WHERE IdVenta = 2"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVenta, NombreCompleto, Nit FROM VWVentasEnCola")), QStringList{"2|Ana López|123"});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente, Cliente, EstadoTC FROM VWClientes WHERE IdCliente = 2")),
              QStringList{"2|General|1"});
}

// A line shows once however many receivables its sale has (two cheques in collection, another
// balance, another last payment): the balance is theirs together and the last payment the
// latest of any. The month filter finds the same rows.
TEST_P(Vistas, LineaDeVentaUnaVezConElSaldoDeSusCuentas)
{
    // One movement key is used for the sale, its four receivables and the payments, so a plain
    // join would give 3 lines × 4 receivables = 12 rows.
    const int m = nuevoMovimiento("2,4");
    venta(1, m, 2, 2, 1, QStringLiteral("15"),
          {QStringLiteral("1, 1, 1, 10, 0, 2, 30, 0, 20, NULL, 1"), QStringLiteral("2, 1, 1, 10, 50, 1, 40, 0, 10, NULL, 3"),
           QStringLiteral("3, 1, 2, 20, 0, 1, 50, 0, 5, NULL, 4")});
    // The balances are 25 + 25 + 10 + 25 = 85. Three are equal on purpose: adding distinct values
    // only would give 25 + 10 = 35. Accounts 1 and 2 have payments of equal date and amount,
    // account 4 a later one and account 3 none, so the account without payments must still count
    // in the balance.
    guion(QStringLiteral(R"(
        INSERT INTO CuentasC VALUES (1, %1, 2, '2024-03-01', 25, 1, '2024-04-01', 25, '');
        INSERT INTO CuentasC VALUES (2, %1, 2, '2024-03-01', 25, 1, '2024-04-02', 25, '');
        INSERT INTO CuentasC VALUES (3, %1, 2, '2024-03-01', 10, 1, '2024-04-03', 10, '');
        INSERT INTO CuentasC VALUES (4, %1, 2, '2024-03-01', 25, 1, '2024-04-04', 25, '');
        INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%1, 1, 1, 1, '2024-03-05', 5, 25, 1, 1);
        INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%1, 2, 1, 2, '2024-03-05', 5, 25, 1, 1);
        INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%1, 4, 1, 3, '2024-03-09', 5, 25, 1, 1)
    )").arg(m));
    // Each of the three lines carries the full 85, so this column must not be added up over the
    // lines of a sale.
    const QStringList esperadas{"1|85", "2|85", "3|85"};
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetalleV, Saldo FROM VWDetalleVentas ORDER BY IdDetalleV, Saldo")), esperadas);
    // The same rows are expected when the filter is applied from outside the view, as a monthly
    // report does with bound dates.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetalleV, Saldo FROM VWDetalleVentas WHERE Fecha BETWEEN ? AND ? AND Estado = 1 "
                                   "ORDER BY IdDetalleV, Saldo"),
                    {QDate(2024, 3, 1), QDate(2024, 3, 31)}),
              esperadas);
    // The receivables have dates in the following month but the sale does not. An empty result
    // shows that Fecha is the sale's date and that no receivable brings the line into the wrong
    // month.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetalleV FROM VWDetalleVentas WHERE Fecha BETWEEN ? AND ?"), {QDate(2024, 4, 1), QDate(2024, 4, 30)}),
              QStringList{});
    // The payment date is the latest over all the receivables, here that of account 4, and it is
    // the same on every line of the sale.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetalleV, Saldo, FechaAbono FROM VWDetalleVentasFechaA ORDER BY IdDetalleV")),
              (QStringList{"1|85|2024-03-09", "2|85|2024-03-09", "3|85|2024-03-09"}));
}

// A branch whose column differs in type from the others makes PostgreSQL run the sale lines'
// views as a closed subquery: a month's report is then read and sorted by one process, 3x slower.
TEST_P(Vistas, LasRamasDeLineasDeVentaSeLeenComoUnaSolaConsulta)
{
    // The plan text checked below is PostgreSQL's, so the test has no meaning on another engine.
    if (MotorActual() != Motor::PostgreSQL) GTEST_SKIP() << "SQLite plans every branch alike";
    for (const QString& vista : {QStringLiteral("VWDetalleVentas"), QStringLiteral("VWDetalleVentasFechaA")}) {
        // EXPLAIN only plans the query and does not run it, so no sales are needed. Its output is
        // one row per plan line, joined here so that a single search covers the whole plan. The
        // ORDER BY makes the sort of the report part of the plan.
        const QString plan =
            filas(QStringLiteral("EXPLAIN SELECT IdDetalleV FROM %1 WHERE Fecha BETWEEN '2024-03-01' AND '2024-03-31' ORDER BY NDoc").arg(vista))
                .join(QLatin1Char('\n'));
        // A view that could not be merged into the query appears as a subquery scan under its own
        // name, which PostgreSQL writes in lower case because the name was not quoted. The full
        // plan is printed on failure.
        EXPECT_FALSE(plan.contains(QStringLiteral("Subquery Scan on ") + vista.toLower())) << qPrintable(plan);
    }
}

// An ordered combo is replaced by those of its parts that go to the kitchen, with quantities
// multiplied: two of combo 12, which holds two of product 14, give 2 × 2 = 4. Product 15 has
// Valor1 "2", so it is left out both as a part and when ordered alone. Combo 16 has no kitchen
// part and is listed as itself, since it is marked for the kitchen.
TEST_P(Vistas, OrdenesDeCocinaAbrenLosCombos)
{
    // Valor1 holds 2 × serial numbers + 1 × kitchen: "1" and "3" go to the kitchen.
    guion(QStringLiteral(R"(
        INSERT INTO Productos VALUES (12, 3, 1, 1, 1, 'C1', 'Combo', '', 0, 1, 1, '', '1', 1);
        INSERT INTO Productos VALUES (13, 1, 1, 1, 1, 'H1', 'Hamburguesa', 'Con queso', 0, 1, 1, '', '3', 1);
        INSERT INTO Productos VALUES (14, 1, 1, 1, 1, 'P1', 'Papas', 'Fritas', 0, 1, 1, '', '1', 1);
        INSERT INTO Productos VALUES (15, 1, 1, 1, 1, 'G1', 'Gaseosa', '', 0, 1, 1, '', '2', 1);
        INSERT INTO Productos VALUES (16, 3, 1, 1, 1, 'C2', 'Combo bebida', 'Solo bebida', 0, 1, 1, '', '1', 1);
        INSERT INTO DetalleCombo VALUES (12, 1, 13, 1, 0, 1, 0, 1);
        INSERT INTO DetalleCombo VALUES (12, 1, 14, 1, 0, 2, 0, 2);
        INSERT INTO DetalleCombo VALUES (12, 1, 15, 1, 0, 1, 0, 3);
        INSERT INTO DetalleCombo VALUES (16, 1, 15, 1, 0, 1, 0, 1);
        INSERT INTO ColaDeEntregas VALUES (1, 0, 2, 1, '2024-03-01', '12:00', 1, ' ', 0, 'Mesa 4');
        INSERT INTO DetalleOrdenCocina VALUES (1, 1, 12, 0, 2, '', 1, 1);
        INSERT INTO DetalleOrdenCocina VALUES (2, 1, 13, 0, 1, 'Sin cebolla', 0, 2);
        INSERT INTO DetalleOrdenCocina VALUES (3, 1, 16, 0, 1, '', 2, 3);
        INSERT INTO DetalleOrdenCocina VALUES (4, 1, 15, 0, 1, '', 0, 4)
    )"));
    // Notas comes from the order header and repeats on each row, while Observaciones belongs to
    // the line. Its empty text stays empty, hence the rows ending in a bar.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetOrdenCocina, IdProducto, Producto, Cantidad, Descripcion, Notas, Observaciones "
                                   "FROM VWOrdenesCocina ORDER BY IdDetOrdenCocina, IdProducto")),
              (QStringList{"1|13|Hamburguesa|2|Con queso|Mesa 4|", "1|14|Papas|4|Fritas|Mesa 4|",
                           "2|13|Hamburguesa|1|Con queso|Mesa 4|Sin cebolla", "3|16|Combo bebida|1|Solo bebida|Mesa 4|"}));
    // Quantities here are per single combo, before the ordered amount is applied. Combo 16 has no
    // row because its one part does not go to the kitchen.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCombo, IdProducto, Cantidad FROM VWDetalleComboCocina ORDER BY IdProducto")),
              (QStringList{"12|13|1", "12|14|2"}));
}

// ---- purchases and purchase orders -------------------------------------------------------

TEST_P(Vistas, ComprasEnVigorYOrdenesDeCompra)
{
    // Three purchases and one movement shared by both purchase orders. The purchases are in states
    // 1, 3 and 0, so each list shows which states it admits.
    const int m1 = nuevoMovimiento("1,4"), m2 = nuevoMovimiento("1"), m3 = nuevoMovimiento("1"), m4 = nuevoMovimiento("29");
    // arg() fills the lowest-numbered marker first, so the order of the four calls must follow %1
    // to %4. The payable hangs from the movement of purchase 3, the annulled one. Purchase order 2
    // has neither supplier nor payment type, and the second line of order 1 has client 0.
    guion(QStringLiteral(R"(
        INSERT INTO Compras VALUES (1, %1, 1, 1, 100, '2024-03-01', 50, 0, 1, 1, NULL);
        INSERT INTO Compras VALUES (2, %2, 1, 1, 101, '2024-03-02', 8, 0, 3, 1, NULL);
        INSERT INTO Compras VALUES (3, %3, 1, 1, 0, '2024-03-03', 50, 0, 0, 1, NULL);
        INSERT INTO DetalleCompra VALUES (1, 1, 10, 0, 2, 20, 0, NULL);
        INSERT INTO DetalleCompra VALUES (2, 1, 10, 50, 1, 9, 0, NULL);
        INSERT INTO DetalleCompra VALUES (3, 2, 11, 0, 1, 8, 0, NULL);
        INSERT INTO DetalleCompra VALUES (4, 3, 10, 0, 5, 50, 0, NULL);
        INSERT INTO CuentasP VALUES (1, %3, 1, '2024-03-03', 50, 2, '1900-01-01', 50, NULL);
        INSERT INTO OrdenesCompra VALUES (1, %4, 1, 7, '2024-03-01', '2024-03-08', 100, 0, 1, 1);
        INSERT INTO OrdenesCompra VALUES (2, %4, NULL, 8, '2024-03-01', NULL, 0, 0, -1, NULL);
        INSERT INTO DetalleOrdenCompra VALUES (1, 1, 10, 0, 5, 2, 2, 1, 0);
        INSERT INTO DetalleOrdenCompra VALUES (2, 1, 10, 50, 1, 6, 0, 0, 0)
    )").arg(m1).arg(m2).arg(m3).arg(m4));
    // An annulled purchase leaves the lists in force; one without stock entry stays in them.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCompra, Estado, Proveedor, Documento FROM VWCompras ORDER BY IdCompra")),
              (QStringList{"1|1|Distribuidora|Venta", "2|3|Distribuidora|Venta"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetalleC, Codigo, Producto, UBase, MontoDetalle, EstadoProd FROM VWDetalleCompra "
                                   "ORDER BY IdDetalleC")),
              (QStringList{"1|A1|Azúcar|3|20|1", "2|A1-3|Bolsa de 3|3|9|1", "3|B1|Café|1|8|0"}));
    // Stricter than the view above: the line of purchase 2, in state 3, is missing as well.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCompra, IdProducto, Cantidad, montoDetalle, ComprasEstado FROM VWDetalleCompras "
                                   "ORDER BY Cantidad")),
              (QStringList{"1|10|1|9|1", "1|10|2|20|1"}));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM VWProdsCompra")).toInt(), 4);
    // The match goes through the movement key and does not look at the purchase's state, so the
    // annulled purchase is found with its payable. Purchases without a payable give no row.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCompra, IdCuenta, Saldo FROM VWComprasCuentas")), QStringList{"3|1|50"});
    // Client 0 matches nobody and reads as NULL, yet the line stays. The presentation shows its
    // own code with its product's base unit.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetOrden, IdDerivado, Producto, UBase, Cliente, Codigo, Ndoc, Proveedor "
                                   "FROM VWDetalleOrdenCompra WHERE IdOrden = 1 ORDER BY IdDetOrden")),
              (QStringList{"1|0|Azúcar|3|Ana López|A1|7|Distribuidora", "2|50|Bolsa de 3|3|-|A1-3|7|Distribuidora"}));
    // An order without supplier and payment type must not drop out of the list.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdOrden, Ndoc, Proveedor, Pago FROM VWOrdenesCompra ORDER BY IdOrden")),
              (QStringList{"1|7|Distribuidora|Efectivo", "2|8|-|-"}));
}

// ---- receivables, payables and notes -----------------------------------------------------

TEST_P(Vistas, CuentasPorCobrarYComoSePagaron)
{
    // The two cheques, the mixed payment and the notes have separate movements, because the
    // payment views find the means of payment through the movement key.
    const int v1 = nuevoMovimiento("2,4"), v2 = nuevoMovimiento("2,4"), cobro1 = nuevoMovimiento("8"),
              cobro2 = nuevoMovimiento("8"), abono = nuevoMovimiento("8"), nota = nuevoMovimiento("27");
    // These views use the sale's header but not its lines, so the line lists are empty.
    venta(1, v1, 2, 2, 1, QStringLiteral("10"), {});
    venta(2, v2, 2, 2, 1, QStringLiteral("11"), {});
    // Account 1 has two cheque payments of 30 and 20, both in collection; their Estado holds the
    // cheque's key, 5 or 6. The third payment of 10 is made up of two cash lines of 3 and a credit
    // note of 4. Account 2 is paid off, and account 3 comes from the debit note because it shares
    // that note's movement.
    guion(QStringLiteral(R"(
        INSERT INTO Cajas VALUES (1, 2, 'Caja 1', 0, 1, NULL, NULL);
        INSERT INTO Emisores VALUES (1, 'Banco Uno', 1);
        INSERT INTO DocPago VALUES (5, 1, 555, '2024-04-01', '', 2);
        INSERT INTO DocPago VALUES (6, 1, 666, '2024-04-01', '', 2);
        INSERT INTO CuentasC VALUES (1, %1, 2, '2024-03-01', 40, 1, '1900-01-01', 100, 'Venta 10');
        INSERT INTO CuentasC VALUES (2, %2, 2, '2024-03-01', 0, 1, '1900-01-01', 100, 'Venta 11');
        INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%3, 1, 1, 1, '2024-03-02', 30, 70, 3, 5);
        INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%4, 1, 1, 2, '2024-03-03', 20, 50, 3, 6);
        INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%5, 1, 1, 3, '2024-03-04', 10, 40, 1, 1);
        INSERT INTO MovCaja VALUES (1, %5, 1, 1, 3, '2024-03-04', 'Abono', 1, 1);
        INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 3, 3, 1);
        INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 3, 6, 1);
        INSERT INTO NotasCredito VALUES (1, %6, 2, 9, 20, 4, 1, 2, 'Devolución', NULL);
        INSERT INTO MovNtCredito VALUES (1, %5, 1, 4);
        INSERT INTO NotasDebito VALUES (1, %6, 2, 5, 100, 0, 1, 2, 'Intereses');
        INSERT INTO CuentasC VALUES (3, %6, 2, '2024-03-05', 40, 1, '1900-01-01', 100, '')
    )").arg(v1).arg(v2).arg(cobro1).arg(cobro2).arg(abono).arg(nota));
    // Paid off leaves the list; what is in collection is summed, 0 when nothing is.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCuenta, Saldo, EnCobro, NDoc, Documento, TipoCliente FROM VWCuentasC ORDER BY IdCuenta")),
              QStringList{"1|40|50|10|Venta|General"});
    // Receivables born of a debit note have their own view and are missing from VWCuentasC. With
    // no cheque in collection, EnCobro is 0 and not NULL.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCuenta, Documento, NDoc, Saldo, EnCobro, Razon FROM VWCuentasCXNtDebito")),
              QStringList{"3|Nota de Débito|5|40|0|Intereses"});
    // Liquidado is the part already paid, the note's 100 less the account's remaining 40.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cliente, NDoc, Monto, Liquidado FROM VWNotasDebitoC")),
              QStringList{"Ana López|5|100|60"});
    // Part in cash, as two equal lines that each stay listed, and part with a credit note; a
    // cheque payment is listed apart.
    EXPECT_EQ(filas(QStringLiteral("SELECT Documento, NDoc, Monto FROM VWDAbonosC WHERE IdMov = ? ORDER BY Documento"), {abono}),
              (QStringList{"Efectivo|0|3", "Efectivo|0|3", "Nota de Crédito|9|4"}));
    // The mixed payment must not show up among the cheques, and the cheque payments are found
    // through the key stored in their Estado.
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM VWCHAbonosC WHERE IdMov = ?"), {abono}).isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMov, Documento, NDoc, Monto FROM VWCHAbonosC ORDER BY NDoc")),
              (QStringList{QStringLiteral("%1|Cheque|555|30").arg(cobro1), QStringLiteral("%1|Cheque|666|20").arg(cobro2)}));
    // Only the payment that came in through the register is listed; the two cheques still in
    // collection are not. The reason is taken from the cash movement.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMov, Abono, SaldoA, Motivo FROM VWAbonosC")),
              QStringList{QStringLiteral("%1|10|40|Abono").arg(abono)});
    // Of the note's 20, the 4 used in the mixed payment count as settled.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cliente, NDoc, Liquidado FROM VWNotasCreditoC")), QStringList{"Ana López|9|4"});
}

// Payables have two origins, a purchase or a debit note, and one view must list both with the same
// columns.
TEST_P(Vistas, CuentasPorPagarDeComprasYNotasDeDebito)
{
    // The purchase, the notes and the payment have separate movements, so each payable finds its
    // origin by its own key.
    const int compra = nuevoMovimiento("1,4,5"), nota = nuevoMovimiento("27"), pago = nuevoMovimiento("6,9");
    // The payment of 20 leaves 30 owed and was made as two equal cash lines of 10. The notes here
    // have 1 just before their reason, where the client notes of the previous test have 2.
    guion(QStringLiteral(R"(
        INSERT INTO Cajas VALUES (1, 2, 'Caja 1', 0, 1, NULL, NULL);
        INSERT INTO Compras VALUES (1, %1, 1, 1, 100, '2024-03-01', 50, 2, 1, 7.5, 'Notas');
        INSERT INTO CuentasP VALUES (1, %1, 1, '2024-03-01', 30, 2, '1900-01-01', 50, NULL);
        INSERT INTO NotasDebito VALUES (4, %2, 1, 77, 30, 0, 1, 1, 'Flete');
        INSERT INTO CuentasP VALUES (2, %2, 1, '2024-03-06', 30, 2, '1900-01-01', 30, NULL);
        INSERT INTO AbonosP (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (%3, 1, 1, 9, '2024-03-07', 20, 30, 1, 1);
        INSERT INTO MovCaja VALUES (1, %3, 1, 1, 9, '2024-03-07', 'Pago', 2, 1);
        INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 10, 10, 1);
        INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 10, 0, 1);
        INSERT INTO NotasCredito VALUES (1, %2, 1, 3, 10, 0, 1, 1, 'Descuento', NULL)
    )").arg(compra).arg(nota).arg(pago));
    // For a debit note the IdCompra column holds the note's key, 4 here, so it must be read
    // together with Documento. Exchange rate and discount fall back to 1 and 0, as a note has
    // neither.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCuenta, IdCompra, NDoc, Documento, TC, Descuento, Estado, Valor1 FROM VWCuentasP "
                                   "ORDER BY IdCuenta")),
              (QStringList{"1|1|100|Venta|7.5|2|1|Notas", "2|4|77|Nota de Débito|1|0|1|-"}));
    // The cheque-free payment takes its supplier and document type through the payable it settles.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMov, Abono, Proveedor, Documento FROM VWAbonosP")),
              QStringList{QStringLiteral("%1|20|Distribuidora|Venta").arg(pago)});
    // Two equal cash lines of one payment are two lines.
    EXPECT_EQ(filas(QStringLiteral("SELECT Documento, NDoc, Monto, Fecha FROM VWDAbonosP")),
              (QStringList{"Efectivo|0|10|2024-03-07", "Efectivo|0|10|2024-03-07"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Proveedor, NDoc, Monto FROM VWNotasCreditoP")), QStringList{"Distribuidora|3|10"});
}

// ---- cash, bank and payment documents ----------------------------------------------------

TEST_P(Vistas, CajaBancosYDocumentosDePago)
{
    // Each event has its own movement: the sale collected, the deposit and two expenses, one paid
    // from the register and one from the bank.
    const int cobro = nuevoMovimiento("2,4"), deposito = nuevoMovimiento("10"), luz = nuevoMovimiento("10"),
              agua = nuevoMovimiento("10");
    venta(1, cobro, 2, 2, 1, QStringLiteral("10"), {});
    // Cheque 777 enters the register as 50 of the sale's 150 and is then deposited, so it has a
    // line in both places. The cash expense of 30 is in state 0, while the bank expense of 25 is
    // in force. The receivable of 70 on the sale's movement feeds the credit part of the daily
    // summary.
    guion(QStringLiteral(R"(
        INSERT INTO Cajas VALUES (1, 2, 'Caja 1', 0, 1, NULL, NULL);
        INSERT INTO Emisores VALUES (1, 'Banco Uno', 1);
        INSERT INTO Cuentas VALUES (1, 1, '001-1', 'Operativa', '', 0, 1, 0);
        INSERT INTO Gastos VALUES (1, 'Luz', 0);
        INSERT INTO DocPago VALUES (5, 1, 777, '2024-04-01', '', 1);
        INSERT INTO MovCaja VALUES (1, %1, 1, 1, 10, '2024-03-01', 'Cobro', 1, 1);
        INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 100, 100, 1);
        INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 5, 3, 50, 150, 1);
        INSERT INTO MovCuentas VALUES (1, %2, 1, 5, 33, '2024-03-02', 'Depósito', 1, 1);
        INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 5, 3, 50, 50, 1);
        INSERT INTO MovCaja VALUES (2, %3, 1, 1, 11, '2024-03-01', 'Compra luz', 2, 0);
        INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (2, 0, 1, 30, 120, 1);
        INSERT INTO MovGastos VALUES (1, %3, 1, 30);
        INSERT INTO MovCuentas VALUES (2, %4, 1, 3, 44, '2024-03-03', 'Pago agua', 2, 1);
        INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (2, 0, 3, 25, 25, 1);
        INSERT INTO MovGastos VALUES (2, %4, 1, 25);
        INSERT INTO CuentasC VALUES (1, %1, 2, '2024-03-01', 70, 1, '1900-01-01', 70, '')
    )").arg(cobro).arg(deposito).arg(luz).arg(agua));
    // Received at the register, then deposited: listed once, where it went last.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocPago, NDoc, Origen, IdOrigen, Descrip, Monto, Pago FROM VWCheques")),
              QStringList{"5|777|2|1|Depósito|50|Cheque"});
    // An annulled cash movement stays in the line lists with its state, not in the posted ones.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovCaja, Pago, Monto, Estado, NDocP, Caja FROM VWMovCaja ORDER BY IdDetMovCaja")),
              (QStringList{"1|Efectivo|100|1|0|Caja 1", "1|Cheque|50|1|777|Caja 1", "2|Efectivo|30|0|0|Caja 1"}));
    // State 0 is left out, so the expense of 30 is missing. The hour comes from the log movement
    // rather than from the register.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovCaja, Monto, DocPagoNDoc, Hora FROM VWCorteCaja ORDER BY IdDetMovCaja")),
              (QStringList{"1|100|0|10:00", "1|50|777|10:00"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovCaja, Monto FROM VWDetalleMovCaja ORDER BY IdDetMovCaja")),
              (QStringList{"1|100", "1|50"}));
    // The register's card keeps the annulled line and shows its state, with the balance as stored:
    // 150 - 30 = 120.
    EXPECT_EQ(filas(QStringLiteral("SELECT Ingresos, Egresos, Estado, Saldo FROM VWKardexCaja ORDER BY IdDetMovCaja")),
              (QStringList{"100|0|1|100", "50|0|1|150", "0|30|0|120"}));
    // Totals by means of payment use posted movements only. The cash row therefore shows 0 paid
    // out instead of 30.
    EXPECT_EQ(filas(QStringLiteral("SELECT Pago, Ingresos, Egresos, Caja FROM VWResumenCaja ORDER BY Pago")),
              (QStringList{"Cheque|50|0|Caja 1", "Efectivo|100|0|Caja 1"}));
    // The payer is the client of the sale that shares the movement, repeated on each of its lines.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDetMovCaja, De FROM vwIngresosCaja ORDER BY IdDetMovCaja")),
              (QStringList{"1|Ana López", "2|Ana López"}));
    // The credit part counts each receivable once, whether it has payments or not.
    EXPECT_EQ(filas(QStringLiteral("SELECT PVenta, Pago, Monto FROM VWResumen ORDER BY Pago")),
              (QStringList{"Sala|Cheque|50", "Sala|Credito|70", "Sala|Efectivo|100"}));
    // A bank line without a cheque gives an empty issuer and document 0, not NULL. Banco is the
    // bank of the account and is filled in both rows.
    EXPECT_EQ(filas(QStringLiteral("SELECT Numero, Ingreso, Egreso, Emisor, Banco, DPNDoc FROM VWDMovCuenta ORDER BY IdMov")),
              (QStringList{"001-1|50|0|Banco Uno|Banco Uno|777", "001-1|0|25||Banco Uno|0"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMovCuenta, Monto, ND, Nombre FROM VWMovCuentas ORDER BY IdDetMovCuenta")),
              (QStringList{"1|50|777|Operativa", "2|25|0|Operativa"}));
    // The means of payment of the second movement has no document, so its key and number read 0
    // and the row stays.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdDocPago, NDoc, Monto FROM VWCuentas ORDER BY IdMovCuenta")),
              (QStringList{"5|777|50", "0|0|25"}));
    // The origin is the account's number and name for a bank expense and the register's name for a
    // cash one. The cash expense is listed although its movement is in state 0.
    EXPECT_EQ(filas(QStringLiteral("SELECT Gasto, Monto, Motivo, Origen, Documento FROM VWGastos ORDER BY Monto")),
              (QStringList{"Luz|25|Pago agua|001-1 Operativa|Cheque", "Luz|30|Compra luz|Caja 1|Venta"}));
}

// ---- route sellers and commissions -------------------------------------------------------

TEST_P(Vistas, RuterosConsignadoVendidoYCuadre)
{
    // Of the 10 units of product 11 taken, 4 are sold, 5 return and 1 is booked as a difference:
    // 10 - 4 - 5 = 1. Product 10 is taken as presentation 50 but sold as a loose product, so taken
    // and sold end up on separate rows. The two settlements have different dates, to show how
    // sales are divided between them.
    const int consigna = nuevoMovimiento("4,4"), ventaRuta = nuevoMovimiento("2,4"), otraVenta = nuevoMovimiento("2,4"),
              salaVenta = nuevoMovimiento("2,4"), cuadre1 = nuevoMovimiento(""), cuadre2 = nuevoMovimiento("");
    // Café (UBase 1): 10 taken and 4 sold on the 1st. Azúcar (UBase 3): 1 sold on the 2nd, none taken.
    guion(QStringLiteral(R"(
        INSERT INTO MovPVenta VALUES (1, %1, 4, 1, 0, '2024-03-01', 'Consignación', 1, 1);
        INSERT INTO DetalleMovPVenta VALUES (1, 1, 11, 10, 10, 0, NULL);
        INSERT INTO DetalleMovPVenta VALUES (2, 1, 10, 6, 6, 50, NULL);
        INSERT INTO MovPVenta VALUES (2, %3, 1, 1, 0, '2024-03-01', 'Devolución de Juan Pérez', 1, 1);
        INSERT INTO DetalleMovPVenta VALUES (3, 2, 11, 5, 5, 0, NULL);
        INSERT INTO DetalleMovPVenta VALUES (4, 2, 11, 1, 6, 0, 'Dif/Cambios');
        INSERT INTO CuadreVendedores VALUES (1, 3, '2024-03-01', '18:00', 1, '1', %3, 0, 1, NULL, 0);
        INSERT INTO CuadreVendedores VALUES (2, 3, '2024-03-05', '18:00', 1, '2', %4, 0, 1, NULL, 0);
        INSERT INTO VentasVendedor VALUES (1, 3, 1);
        INSERT INTO VentasVendedor VALUES (2, 3, 1);
        INSERT INTO VentasVendedor VALUES (3, 3, 1);
        INSERT INTO CuentasC VALUES (1, %2, 2, '2024-03-01', 30, 1, '1900-01-01', 40, '');
        INSERT INTO CuentasC VALUES (2, %3, -3, '2024-03-01', 15, 1, '1900-01-01', 15, 'Faltante')
    )").arg(consigna).arg(ventaRuta).arg(cuadre1).arg(cuadre2));
    // The service line is there to be ignored: the route seller's views count goods, so only the 4
    // units for 40 are expected.
    venta(1, ventaRuta, 4, 2, 1, QStringLiteral("1"),
          {QStringLiteral("1, 1, 1, 11, 0, 4, 40, 0, 32, NULL, 0"), QStringLiteral("2, 1, 2, 20, 0, 1, 50, 0, 5, NULL, 0")},
          "2024-03-01");
    // One unit of product 10 has base unit 3, so it must be reported as 1 × 3 = 3 sold. Its date
    // falls after the first settlement, which places it in the second.
    venta(2, otraVenta, 4, 2, 1, QStringLiteral("2"), {QStringLiteral("3, 2, 1, 10, 0, 1, 12, 0, 10, NULL, 0")}, "2024-03-02");
    // This sale is assigned to the same seller but made at point 2. Its 9 units must not reach the
    // route views.
    venta(3, salaVenta, 2, 2, 1, QStringLiteral("3"), {QStringLiteral("4, 3, 1, 11, 0, 9, 90, 0, 72, NULL, 0")}, "2024-03-02");

    // The base unit is given in a column of its own and the quantity stays as recorded: 6, not
    // multiplied by 3.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivadoDet, Codigo, UBase, Cantidad FROM VWDetalleConsignacion "
                                   "ORDER BY IdProducto")),
              (QStringList{"10|50|A1-3|3|6", "11|0|B1|1|10"}));
    // A sale from an ordinary sales floor is no route seller's, whoever sold it.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Fecha, Cantidad, Monto FROM VWDetalleVentasXRutero ORDER BY Fecha, IdProducto")),
              (QStringList{"11|2024-03-01|4|40", "10|2024-03-02|3|12"}));
    // Rows exist for days with goods taken, sold or both. The missing side is not symmetrical:
    // nothing sold reads NULL, while nothing taken reads 0.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVendedor, IdProducto, IdDerivadoDet, Fecha, Consignado, Vendido "
                                   "FROM VWHistorialConsignado ORDER BY Fecha, IdProducto, IdDerivadoDet")),
              (QStringList{"3|10|50|2024-03-01|6|-", "3|11|0|2024-03-01|10|4", "3|10|0|2024-03-02|0|3"}));
    // The first settlement covers everything up to its date, the next one what follows.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdMov, IdProducto, IdDerivado, Consignado, Vendido, Devolucion, Diferencia "
                                   "FROM VWCuadreVendedores ORDER BY IdMov, IdProducto, IdDerivado")),
              (QStringList{QStringLiteral("%1|10|50|6|-|-|-").arg(cuadre1), QStringLiteral("%1|11|0|10|4|5|1").arg(cuadre1),
                           QStringLiteral("%1|10|0|0|3|-|-").arg(cuadre2)}));
    // Finds the receivable of the route sale through its movement. With no cheque in collection
    // EnCobro is NULL here, where VWCuentasC gives 0.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVendedor, PVenta, Monto, Saldo, EnCobro FROM VWVentasCreditoXRutero")),
              QStringList{"3|Juan Pérez|40|30|-"});
    // A shortage found at settlement is charged to the seller as client -3, under the settlement's
    // own movement. That movement has no sale, so the document reads "Sin Documento".
    EXPECT_EQ(filas(QStringLiteral("SELECT Fecha, Saldo, Documento, IdCliente, Descrip FROM VWCuentasXCuadre")),
              QStringList{"2024-03-01|15|Sin Documento|-3|Faltante"});
    // Follows the seller assigned to the sale and not the kind of point, so the floor sale that
    // the route views leave out is included.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVenta, Vendedor, EstadoVenta FROM VWVentasXVendedor ORDER BY IdVenta")),
              (QStringList{"1|Juan Pérez|1", "2|Juan Pérez|1", "3|Juan Pérez|1"}));
}

// Commission rates may be set by product, by family or by price name, all in one table with a type
// code. The views must match the type together with the key, since the keys overlap.
TEST_P(Vistas, ComisionesPorProductoYFamilia)
{
    const int m = nuevoMovimiento("2,4");
    // The fifth value of a plan line is the type: 1 for a product, 10 for a family and 20 for a
    // price name. Under type 10, entity 0 stands for services. The last line repeats number 11
    // with type 20 and rate 9, so a join on the number alone would give product 11 two rates.
    guion(QStringLiteral(R"(
        INSERT INTO Comisiones VALUES (1, 'Plan');
        UPDATE Vendedores SET IdComision = 1;
        INSERT INTO DetalleComision VALUES (1, 1, 11, 0, 1, 5, 1);
        INSERT INTO DetalleComision VALUES (2, 1, 2, 0, 10, 3, 1);
        INSERT INTO DetalleComision VALUES (3, 1, 0, 0, 10, 2, 0);
        INSERT INTO DetalleComision VALUES (4, 1, 11, 0, 20, 9, 0);
        INSERT INTO VentasVendedor VALUES (1, 3, 1)
    )"));
    // One line each for a product with its own rate, a product without one and a service.
    venta(1, m, 2, 2, 1, QStringLiteral("1"),
          {QStringLiteral("1, 1, 1, 11, 0, 4, 40, 0, 32, NULL, 0"), QStringLiteral("2, 1, 1, 10, 0, 1, 12, 0, 10, NULL, 0"),
           QStringLiteral("3, 1, 2, 20, 0, 1, 50, 0, 5, NULL, 0")});

    // Lists the lines of sales assigned to a seller, services included, even though this sale was
    // made on an ordinary sales floor.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Familia, Monto FROM VWDetVentaRutero ORDER BY IdProducto")),
              (QStringList{"10|Abarrotes|12", "11|Bebidas|40", "20|Servicio|50"}));
    // No plan line for Azúcar or the service: no row for them.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Comision, TipoC, Familia, Cliente FROM VWComisionesRutero")),
              QStringList{"11|5|1|Bebidas|Ana López"});
    // Gives the family rates of the plan; the product rate 5 and the price-name rate 9 are not
    // among them.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdFamilia, Comision, Familia FROM VWComisionesRuteroFamilia ORDER BY IdFamilia")),
              (QStringList{"0|2|Servicios", "2|3|Bebidas"}));
    // Each family appears once without a rate and once more if the plan sets one. COALESCE settles
    // the order, because SQLite sorts NULL first and PostgreSQL sorts it last.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdEntidad, Comision, Familia FROM VWComisionesFamilia "
                                   "ORDER BY IdEntidad, COALESCE(Comision, -1)")),
              (QStringList{"0|-|SERVICIOS", "0|2|SERVICIOS", "1|-|Abarrotes", "2|-|Bebidas", "2|3|Bebidas"}));
    // Of the four plan lines only the product's remains, so the 9 that shares its number is not
    // returned.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, Comision, Familia, Marca FROM VWComisiones")),
              QStringList{"11|0|5|Bebidas|Propia"});
    // Lists products, presentations and services together with an empty rate, product 11 included
    // although the plan has a line for it. The presentation shows its product's cost.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, Producto, Costo, Familia, Comision FROM VWComisionesN "
                                   "ORDER BY IdProducto, IdDerivado")),
              (QStringList{"10|0|Azúcar|10|Abarrotes|-", "10|50|Bolsa de 3|10|Abarrotes|-", "11|0|Café|8|Bebidas|-",
                           "20|0|Instalación|5|Servicio|-"}));
    // A price name's plan row that shares the product's number is not the product's rate.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, Monto, Comision, Cantidad, Marca, Vendedor FROM VWComisionXProducto")),
              QStringList{"11|40|5|4|Propia|Juan Pérez"});
}

// Tests written with TEST_P do not run until their suite is instantiated, and this supplies the
// parameters for the fixture.
ZELBO_INSTANCIAR_BD(Vistas);

} // namespace
