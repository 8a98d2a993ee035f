#include "schema/Esquema.h"
#include "schema/CostosAnteriores.h"

#include "core/Conexion.h"
#include "schema/Vistas.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QVector>
#include <QStringList>
#include <initializer_list>
#include <vector>

// Resources of a static library are registered by hand, once.
static void registrarRecursos()
{
    static const bool hecho = [] { Q_INIT_RESOURCE(tablas); return true; }();
    (void)hecho;
}

namespace zelbo::esquema {

namespace {

QString leerRecurso(const QString& nombre)
{
    registrarRecursos();
    QFile f(QStringLiteral(":/esquema/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Falta el recurso del esquema ") + nombre);
    return QString::fromUtf8(f.readAll());
}

/// Fills the dialect placeholders of a statement.
QString traducir(QString sql)
{
    static const QRegularExpression texto(QStringLiteral("\\{TEXTO(?: (\\d+))?\\}"));
    static const QRegularExpression identidad(QStringLiteral("\\{IDENTIDAD (\\w+)\\}"));
    for (auto m = texto.match(sql); m.hasMatch(); m = texto.match(sql))
        sql.replace(m.capturedStart(), m.capturedLength(), Dialecto::tipoTexto(m.captured(1).toInt()));
    for (auto m = identidad.match(sql); m.hasMatch(); m = identidad.match(sql))
        sql.replace(m.capturedStart(), m.capturedLength(), Dialecto::columnaIdentidad(m.captured(1)));
    sql.replace(QStringLiteral("{BLOB}"), Dialecto::tipoBlob());
    return sql;
}

/// The statements of a script: comment lines dropped, split at a ";" that ends a line.
QStringList sentencias(const QString& script)
{
    QStringList r;
    QString actual;
    const QStringList lineas = script.split(QLatin1Char('\n'));
    for (const QString& linea : lineas) {
        const QString t = linea.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("--"))) continue;
        actual += linea + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            actual = actual.trimmed();
            actual.chop(1);
            r << traducir(actual);
            actual.clear();
        }
    }
    if (!actual.trimmed().isEmpty()) r << traducir(actual.trimmed());
    return r;
}

/// Table names the creation script defines, in lower case.
const QSet<QString>& tablasDelEsquema()
{
    // Read once: start-up asks twice, and the script does not change while the program runs.
    static const QSet<QString> tablas = [] {
        const QRegularExpression crear(QStringLiteral("CREATE TABLE IF NOT EXISTS (\\w+)"));
        QSet<QString> r;
        for (auto it = crear.globalMatch(leerRecurso(QStringLiteral("tablas.sql"))); it.hasNext();)
            r.insert(it.next().captured(1).toLower());
        return r;
    }();
    return tablas;
}

/// Where each payment document is: one row per cash or bank line that moved it.
QStringList disparadoresMovDocPago()
{
    QStringList r = Dialecto::disparadorInsercion(
        QStringLiteral("trg_DetalleMovCaja_MovDocPago"), QStringLiteral("DetalleMovCaja"),
        QStringLiteral("COALESCE(NEW.IdDocPago, 0) <> 0"),
        QStringLiteral("INSERT INTO MovDocPago (IdDocPago, IdDetMov, Origen, IdOrigen, Estado) "
                       "SELECT NEW.IdDocPago, NEW.IdDetMovCaja, 1, "
                       "(SELECT IdCaja FROM MovCaja WHERE IdMovCaja = NEW.IdMovCaja), NEW.EstadoDoc"));
    r += Dialecto::disparadorInsercion(
        QStringLiteral("trg_DetalleMovCuenta_MovDocPago"), QStringLiteral("DetalleMovCuenta"),
        QStringLiteral("COALESCE(NEW.IdDocPago, 0) <> 0"),
        QStringLiteral("INSERT INTO MovDocPago (IdDocPago, IdDetMov, Origen, IdOrigen, Estado) "
                       "SELECT NEW.IdDocPago, NEW.IdDetMovCuenta, 2, "
                       "(SELECT IdCuenta FROM MovCuentas WHERE IdMovCuenta = NEW.IdMovCuenta), NEW.EstadoDoc"));
    return r;
}

/// Ends an insert into NumerosDocumento: a number below the one kept leaves it.
constexpr const char* kNumeroMayor = "ON CONFLICT (IdDocRg) DO UPDATE SET NDocMaximo = excluded.NDocMaximo "
                                     "WHERE NumerosDocumento.NDocMaximo < excluded.NDocMaximo";

} // namespace

QString ElevarNumeroMaximo(const QString& documento, const QString& numero)
{
    return QStringLiteral("INSERT INTO NumerosDocumento (IdDocRg, NDocMaximo) VALUES (%1, %2) ").arg(documento, numero)
           + QLatin1String(kNumeroMayor);
}

namespace {

/// The tables a document's numbers are stored in, with the number each row holds as a whole
/// number (%1 the row's alias) and the condition for it to be one. A sale's number is text: only
/// the plain form of a number can ever be probed for.
struct TablaNumerada {
    const char* tabla;
    QString numero;
    QString esNumero;
};

const std::vector<TablaNumerada>& tablasNumeradas()
{
    static const std::vector<TablaNumerada> t = [] {
        std::vector<TablaNumerada> r{{"Ventas", QStringLiteral("CAST(%1NDoc AS BIGINT)"),
                                      QStringLiteral("LENGTH(%1NDoc) BETWEEN 1 AND 18 AND LTRIM(%1NDoc, '0123456789') = '' "
                                                     "AND SUBSTR(%1NDoc, 1, 1) <> '0'")}};
        for (const char* n : {"MovPVenta", "MovCaja", "AbonosP", "AbonosC", "OrdenesServicio"})
            r.push_back({n, QStringLiteral("%1NDoc"), QStringLiteral("%1NDoc IS NOT NULL")});
        return r;
    }();
    return t;
}

/// Every writer of a document's number, whatever it is (a posting, an import, a hand-typed
/// store), keeps the document's highest number, so that a claim past it probes no table. Rows of
/// no document (1 and below) are not followed: their claims always probe.
///
/// A number the mark already covers (an annulment's counter-entry carries the annulled
/// document's) only reads it: taken at the commit, after the writer's stock rows, the mark's row
/// was waited for while a station claiming a number of the document held it and waited for
/// those same stock rows. The mark only rises, so one seen committed at or past the number stays
/// so; only a number past it, which a claim under the document's counter gave, takes its row.
QStringList disparadoresNumeroMaximo()
{
    QStringList r;
    for (const TablaNumerada& t : tablasNumeradas()) {
        const QString numero = t.numero.arg(QStringLiteral("NEW."));
        // WHERE also keeps SQLite from reading ON CONFLICT as a join's condition.
        const QString elevar = QStringLiteral("INSERT INTO NumerosDocumento (IdDocRg, NDocMaximo) SELECT NEW.IdDocRg, %1 WHERE NOT EXISTS "
                                              "(SELECT 1 FROM NumerosDocumento m WHERE m.IdDocRg = NEW.IdDocRg AND m.NDocMaximo >= %1) ")
                                   .arg(numero)
                               + QLatin1String(kNumeroMayor);
        r += Dialecto::disparadorAlConfirmar(QStringLiteral("trg_%1_NDocMaximo").arg(QLatin1String(t.tabla)), QLatin1String(t.tabla),
                                             QStringLiteral("IdDocRg, NDoc"),
                                             QStringLiteral("NEW.IdDocRg > 1 AND ") + t.esNumero.arg(QStringLiteral("NEW.")), elevar);
    }
    return r;
}

/// The highest number of each document from its stored rows, for a database that kept none.
void calcularNumeroMaximo()
{
    QStringList numeros;
    for (const TablaNumerada& t : tablasNumeradas())
        // The cast under CASE: a filter beside it may be applied after it.
        numeros << QStringLiteral("SELECT f.IdDocRg, CASE WHEN %1 THEN %2 END AS n FROM %3 f WHERE f.IdDocRg > 1")
                       .arg(t.esNumero.arg(QStringLiteral("f.")), t.numero.arg(QStringLiteral("f.")), QLatin1String(t.tabla));
    // WHERE: SQLite would read ON CONFLICT as a join's condition.
    EjecutarSql(QStringLiteral("INSERT INTO NumerosDocumento (IdDocRg, NDocMaximo) SELECT IdDocRg, MAX(n) FROM (%1) u "
                               "WHERE n IS NOT NULL GROUP BY IdDocRg ")
                    .arg(numeros.join(QStringLiteral(" UNION ALL ")))
                + QLatin1String(kNumeroMayor));
}

/// Tables, indexes, triggers and initial rows; every statement leaves what exists alone.
void crearTablasYDatos()
{
    Dialecto::ejecutarGuion(Dialecto::prepararTextoSinMayusculas());
    Dialecto::ejecutarGuion(sentencias(leerRecurso(QStringLiteral("tablas.sql"))));
    Dialecto::ejecutarGuion(disparadoresMovDocPago());
    Dialecto::ejecutarGuion(disparadoresNumeroMaximo());
    Dialecto::ejecutarGuion(sentencias(leerRecurso(QStringLiteral("datos.sql"))));
}

/// Client codes and client note numbers stored twice by two stations at once: refused by the
/// database itself. Rows that already share a value on an older database stay as they are
/// (the first of each keeps the value indexed; the others are left out of the index), so the
/// upgrade never fails on them.
void crearIndicesUnicos()
{
    struct Indice {
        const char* nombre;
        const char* tabla;
        const char* clave;
        const char* columna;
        const char* condicion; ///< %1 stands for the table's alias
    };
    static const Indice indices[] = {
        {"ux_Clientes_Codigo", "Clientes", "IdCliente", "Codigo", "%1Codigo IS NOT NULL AND %1Codigo <> ''"},
        {"ux_NotasCredito_NDocCliente", "NotasCredito", "IdDoc", "NDoc", "%1Tipo = 2 AND %1Estado <> 0"},
        {"ux_NotasDebito_NDocCliente", "NotasDebito", "IdDoc", "NDoc", "%1Tipo = 2"},
        {"ux_NotasCredito_NDocProveedor", "NotasCredito", "IdDoc", "Id, NDoc", "%1Tipo = 1"},
        {"ux_NotasDebito_NDocProveedor", "NotasDebito", "IdDoc", "Id, NDoc", "%1Tipo = 1"},
        {"ux_Vendedores_Codigo", "Vendedores", "IdVendedor", "Codigo", "%1Codigo IS NOT NULL AND %1Codigo <> ''"},
    };
    for (const Indice& i : indices) {
        const QString tabla = QLatin1String(i.tabla), clave = QLatin1String(i.clave), columna = QLatin1String(i.columna),
                      condicion = QLatin1String(i.condicion);
        QStringList fuera, iguales;
        for (const QString& c : columna.split(QLatin1Char(',')))
            iguales << QStringLiteral("b.%1 = a.%1").arg(c.trimmed());
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT a.%1 FROM %2 a WHERE %3 AND EXISTS (SELECT 1 FROM %2 b WHERE %4 "
                                                 "AND %5 AND b.%1 < a.%1)")
                                      .arg(clave, tabla, condicion.arg(QStringLiteral("a.")), condicion.arg(QStringLiteral("b.")),
                                           iguales.join(QStringLiteral(" AND "))));
        while (q.next()) fuera << QString::number(q.value(0).toLongLong());
        QString donde = condicion.arg(QString());
        if (!fuera.isEmpty()) donde += QStringLiteral(" AND %1 NOT IN (%2)").arg(clave, fuera.join(QLatin1Char(',')));
        EjecutarSql(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3) WHERE %4").arg(QLatin1String(i.nombre), tabla, columna, donde));
    }
}

void guardarVersion(int version)
{
    EjecutarSql(QStringLiteral("DELETE FROM VersionEsquema"));
    EjecutarSql(QStringLiteral("INSERT INTO VersionEsquema (Version) VALUES (?)"), {version});
}

void crearVistasOFallar()
{
    if (!CrearVistas())
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudieron crear las vistas de la base de datos."));
}

/// The creation statement of a table as the script has it, so that an upgraded table and a new
/// one are the same.
QString sentenciaCrear(const QString& tabla)
{
    const QString inicio = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + tabla + QLatin1Char(' ');
    for (const QString& s : sentencias(leerRecurso(QStringLiteral("tablas.sql"))))
        if (s.startsWith(inicio, Qt::CaseInsensitive)) return s;
    throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Falta la tabla ") + tabla + QStringLiteral(" en el esquema"));
}

/// SQLite cannot add a key column to a table in place: the rows move to a new table, which
/// numbers them as it receives them.
void darClaveDocumentacion()
{
    EjecutarSql(QStringLiteral("ALTER TABLE Documentacion RENAME TO DocumentacionAnterior"));
    EjecutarSql(sentenciaCrear(QStringLiteral("Documentacion")));
    EjecutarSql(QStringLiteral("INSERT INTO Documentacion (IdProducto, Documento, Archivo) "
                               "SELECT IdProducto, Documento, Archivo FROM DocumentacionAnterior"));
    EjecutarSql(QStringLiteral("DROP TABLE DocumentacionAnterior"));
    EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Documentacion_IdProducto ON Documentacion (IdProducto)"));
}

/// Orders that share a number keep it on the first; the others move to new numbers after the
/// highest, so that the number's unique index can be built.
void numerarOrdenesRepetidas()
{
    if (!Dialecto::existeTabla(QStringLiteral("OrdenesCompra"))) return;
    QVector<int> repetidas;
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT o.IdOrden FROM OrdenesCompra o WHERE o.NDoc > 0 AND EXISTS (SELECT 1 "
                                                 "FROM OrdenesCompra p WHERE p.NDoc = o.NDoc AND p.IdOrden < o.IdOrden) ORDER BY o.IdOrden"));
        while (q.next()) repetidas.append(q.value(0).toInt());
    }
    for (int id : repetidas)
        EjecutarSql(QStringLiteral("UPDATE OrdenesCompra SET NDoc = (SELECT COALESCE(MAX(NDoc), 0) + 1 FROM OrdenesCompra) WHERE IdOrden = ?"),
                    {id});
}

/// Gives a payments table its own row key: one payment may hold two rows for one account (a
/// discount and a payment, cash and a cheque). The rows move to the new table in key order.
void darClaveAbonos(const QString& tabla)
{
    const QString columnas = QStringLiteral("IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado");
    const QString anterior = tabla + QStringLiteral("Anterior");
    EjecutarSql(QStringLiteral("CREATE TABLE %1 AS SELECT %2 FROM %3").arg(anterior, columnas, tabla));
    EjecutarSql(QStringLiteral("DROP TABLE ") + tabla);
    const QString sobre = QStringLiteral(" ON ") + tabla + QStringLiteral(" (");
    for (const QString& s : sentencias(leerRecurso(QStringLiteral("tablas.sql"))))
        if (s.startsWith(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + tabla + QLatin1Char(' '), Qt::CaseInsensitive)
            || (s.startsWith(QStringLiteral("CREATE INDEX"), Qt::CaseInsensitive) && s.contains(sobre, Qt::CaseInsensitive)))
            EjecutarSql(s);
    EjecutarSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY IdMov, IdCuenta").arg(tabla, columnas, anterior));
    EjecutarSql(QStringLiteral("DROP TABLE ") + anterior);
}

/// Adds the columns (name and type) the table lacks: one an earlier step created from today's
/// definition has them already.
void agregarColumnas(const QString& tabla, std::initializer_list<const char*> columnas)
{
    for (const char* c : columnas) {
        const QString columna = QString::fromLatin1(c);
        if (!Dialecto::existeColumna(tabla, columna.section(QLatin1Char(' '), 0, 0)))
            EjecutarSql(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + columna);
    }
}

// Upgrade steps: step N brings a schema of version N-1 to version N.
void actualizarA(int version)
{
    switch (version) {
    case 1:
        // A database of this program from before versions were recorded: add what is missing.
        numerarOrdenesRepetidas();
        crearTablasYDatos();
        break;
    case 2:
        // Only views changed (equal payment lines no longer merge); every upgrade rebuilds them.
        break;
    case 3:
        // A closing looked up each document's newest place row by row without it.
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_MovDocPago_Ultimo ON MovDocPago (IdDocPago, IdMovDocPago)"));
        break;
    case 4:
        // A closing reads the documents held in registers by their state and a register's day
        // by both keys; the statement view no longer merges rows (each holds its own line
        // key), so that a date narrows it on SQLite too.
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_DocPago_Estado ON DocPago (Estado)"));
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_MovCaja_CajaFecha ON MovCaja (IdCaja, Fecha)"));
        break;
    case 5:
        // Two stations could give purchase orders the same number; it is unique from here on.
        numerarOrdenesRepetidas();
        EjecutarSql(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ux_OrdenesCompra_NDoc ON OrdenesCompra (NDoc) WHERE NDoc > 0"));
        break;
    case 6:
        // Documents of a product are changed and deleted one by one: they need a key of their own.
        if (!Dialecto::existeColumna(QStringLiteral("Documentacion"), QStringLiteral("IdDoc"))) darClaveDocumentacion();
        break;
    case 7:
        crearIndicesUnicos();
        break;
    case 8:
        // The views read the payments tables: they go first and come back after every upgrade.
        BorrarVistas();
        for (const QString& t : {QStringLiteral("AbonosC"), QStringLiteral("AbonosP")})
            if (!Dialecto::existeColumna(t, QStringLiteral("IdAbono"))) darClaveAbonos(t);
        // Supplier note numbers, unique per supplier and kind from here on.
        crearIndicesUnicos();
        break;
    case 9:
        // The reports read a month of sales by date and state, and a product's stock lines in order.
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_Ventas_FechaEstado ON Ventas (Fecha, Estado)"));
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_DetalleMovPVenta_ProductoLinea ON DetalleMovPVenta (IdProducto, IdDetMovPV)"));
        break;
    case 10:
        // The sale lines' view reads each kind of line itself, so that a month or a sale narrows
        // every branch (views are rebuilt after every step); a commission plan's row is found
        // by its kind and entity.
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_DetalleComision_Plan ON DetalleComision (IdComision, IdTipo, IdEntidad, IdDerivado)"));
        break;
    case 11:
        // PostgreSQL records a statement's document lines in one insert instead of one call per line.
        Dialecto::ejecutarGuion(disparadoresMovDocPago());
        // A document's rows are found by the index of its newest row, which begins with the same
        // column: the narrower one only cost every place row written an index entry more.
        EjecutarSql(QStringLiteral("DROP INDEX IF EXISTS ix_MovDocPago_IdDocPago"));
        break;
    case 12:
        // Seller codes, unique from here on; service orders get their change stamps, so that a
        // station saving an order loaded before another's save is refused.
        crearIndicesUnicos();
        EjecutarSql(sentenciaCrear(QStringLiteral("CambiosOrdenS")));
        // Route sellers' own clients were given the final consumer's "C/F", which then stood for
        // him at a sale.
        EjecutarSql(QStringLiteral("UPDATE Clientes SET Nit = '' WHERE IdCliente < 0 AND UPPER(TRIM(Nit)) IN ('C/F', 'CF')"));
        break;
    case 13:
        // The dispatch board finds the few sales still waiting among a year's without reading
        // every sale of the period.
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_MovPVenta_Pendiente ON MovPVenta (IdMov) WHERE Estado = 3"));
        break;
    case 14:
        // The sale lines' views read a sale's receivables as one balance: a sale paid by two
        // cheques gave each of its lines twice. Only views changed; they are rebuilt below.
        break;
    case 15:
        // The sale lines' views give every branch the same column types, so that PostgreSQL
        // merges their branches into one plan and reads and sorts a month in parallel. Views only.
        break;
    case 16:
        // A sale line of a product whose supplier is gone (imported products were given one a
        // new database lacks) stays in the sale lines' views. Views only.
        break;
    case 17:
        // Purchases and receipts keep the costs and prices they replace, for their annulment.
        EjecutarSql(sentenciaCrear(QStringLiteral("CambiosCosto")));
        break;
    case 18:
        // Sales, receipts and purchases keep what they took from another document, so that
        // their annulment gives it back.
        EjecutarSql(sentenciaCrear(QStringLiteral("DocumentosTomados")));
        break;
    case 19:
        // A sale that spends points keeps which rows it spent, for its annulment to give back.
        EjecutarSql(sentenciaCrear(QStringLiteral("CanjePuntos")));
        EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_CanjePuntos_IdMovPunto ON CanjePuntos (IdMovPunto)"));
        break;
    case 20:
        // Every table a document's numbers are stored in is probed by document and number
        // whenever a number is taken, under the counter's lock: a read of the whole history there
        // held every other station back. Sales had theirs already.
        for (const char* tabla : {"MovPVenta", "MovCaja", "AbonosP", "AbonosC", "OrdenesServicio", "Compras"})
            EjecutarSql(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_Documento ON %1 (IdDocRg, NDoc)").arg(QLatin1String(tabla)));
        break;
    case 21:
        // A cost step keeps the order of the writes to its figure and the rule it was written
        // under, so that an annulment after a later write goes through. Old steps are ordered
        // as their keys were; their rule is unknown and a later write still refuses them.
        agregarColumnas(QStringLiteral("CambiosCosto"), {"Orden INTEGER NOT NULL DEFAULT 0", "Regla SMALLINT NOT NULL DEFAULT 0",
                                                         "Cantidad NUMERIC(19,6)", "Importe NUMERIC(19,4)"});
        EjecutarSql(QStringLiteral("UPDATE CambiosCosto SET Orden = (SELECT COUNT(*) FROM CambiosCosto c WHERE c.Paso > 0 "
                                   "AND c.IdProducto = CambiosCosto.IdProducto AND c.IdPrecio = CambiosCosto.IdPrecio "
                                   "AND (c.IdMov < CambiosCosto.IdMov OR (c.IdMov = CambiosCosto.IdMov AND c.Paso <= CambiosCosto.Paso))) "
                                   "WHERE Paso > 0 AND Orden = 0"));
        EjecutarSql(QStringLiteral("DROP INDEX IF EXISTS ix_CambiosCosto_Item"));
        EjecutarSql(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ux_CambiosCosto_Orden ON CambiosCosto (IdProducto, IdPrecio, Orden) "
                                   "WHERE Paso > 0"));
        break;
    case 22:
        // A collected payment keeps the balance it showed in collection, for the collection's
        // annulment to show it again.
        EjecutarSql(sentenciaCrear(QStringLiteral("SaldosEnCobro")));
        break;
    case 23:
        // A cost step keeps the stock it averaged over and the goods its operation put into
        // stock, so that an annulment takes the later writes again without those goods. Old
        // steps know neither: an averaged write after them still refuses their annulment.
        agregarColumnas(QStringLiteral("CambiosCosto"), {"Existencia NUMERIC(19,6)", "Entrada NUMERIC(19,6)"});
        break;
    case 24:
        // A claim probed six tables under the counter's lock at every sale; the highest number
        // stored, kept beside the counter, spares it the probe past that number.
        EjecutarSql(sentenciaCrear(QStringLiteral("NumerosDocumento")));
        Dialecto::ejecutarGuion(disparadoresNumeroMaximo());
        calcularNumeroMaximo();
        break;
    case 25:
        // A sale keeps the rule its points were counted by and the whole sale they were counted
        // in, so that a return takes back what its goods earned then, not what they would earn
        // today. Sales stored before keep none.
        if (Dialecto::existeTabla(QStringLiteral("MovPuntos")))
            agregarColumnas(QStringLiteral("MovPuntos"), {"Factor DOUBLE PRECISION", "IdMovEntera INTEGER"});
        agregarColumnas(QStringLiteral("DetalleVenta"), {"PuntosU NUMERIC(19,6)"});
        break;
    case 26:
        // A number at or below its document's highest leaves that row alone: an annulment took it
        // at its commit, after its stock rows, and deadlocked with a station claiming a number.
        Dialecto::ejecutarGuion(disparadoresNumeroMaximo());
        break;
    case 27:
        // The stock an average met and what an operation moved are kept in base units, exact;
        // every operation stored before the stock postings marked their place among the writes
        // of the costs gets its mark, so that its annulment takes the later averages again.
        AnotarCostosAnteriores();
        break;
    default:
        break;
    }
}

} // namespace

bool TieneTablasZelbo()
{
    const QSet<QString>& nuestras = tablasDelEsquema();
    const QStringList existentes = Dialecto::tablas();
    for (const QString& t : existentes)
        if (nuestras.contains(t.toLower())) return true;
    return false;
}

int VersionEsquema()
{
    if (!Dialecto::existeTabla(QStringLiteral("VersionEsquema"))) return 0;
    const QVariant v = ValorSql(QStringLiteral("SELECT MAX(Version) FROM VersionEsquema"));
    return v.isNull() ? 0 : v.toInt();
}

void CrearBaseDatos()
{
    if (TieneTablasZelbo()) {
        ActualizarEsquema();
        return;
    }
    Transaccion t;
    crearTablasYDatos();
    crearIndicesUnicos();
    crearVistasOFallar();
    guardarVersion(kVersionActual);
    t.confirmar();
}

void ActualizarEsquema()
{
    const int version = VersionEsquema();
    if (version == kVersionActual) return;
    if (version > kVersionActual)
        throw ErrorBaseDatos(QStringLiteral("-1"),
                             QStringLiteral("La base de datos pertenece a una versión más reciente del programa."));
    Transaccion t;
    for (int v = version + 1; v <= kVersionActual; ++v) actualizarA(v);
    BorrarVistas();
    crearVistasOFallar();
    guardarVersion(kVersionActual);
    t.confirmar();
}

namespace {

struct Estructura {
    const char* nombre;
    const char* tabla;
    const char* columna; ///< the column tested, or nullptr for a table
    QStringList sentencias;
};

const QList<Estructura>& estructuras()
{
    // The keys of Tr_Datos and Tr_Descripcion are taken by the record writer, which needs them unique.
    static const QList<Estructura> lista = {
        {"Tr_Datos", "Tr_Datos", nullptr,
         {QStringLiteral("CREATE TABLE Tr_Datos (IdDato INTEGER NOT NULL PRIMARY KEY, Descripcion {TEXTO 50}, "
                         "Clase SMALLINT, Tipo SMALLINT, Ancho INTEGER, Posicion SMALLINT, IdPadre INTEGER)")}},
        {"Tr_Descripcion", "Tr_Descripcion", nullptr,
         {QStringLiteral("CREATE TABLE Tr_Descripcion (IdDescrip INTEGER NOT NULL PRIMARY KEY, "
                         "IdDato INTEGER NOT NULL DEFAULT 0, Descripcion {TEXTO 50}, Estado SMALLINT)")}},
        {"Tr_DetalleDatos", "Tr_DetalleDatos", nullptr,
         {QStringLiteral("CREATE TABLE Tr_DetalleDatos (IdDetalle INTEGER NOT NULL, IdOrdenServicio INTEGER NOT NULL, "
                         "IdDescrip INTEGER, IdDato INTEGER NOT NULL, Valor {TEXTO 50}, Estado SMALLINT)")}},
        {"ServiciosOrdenS", "ServiciosOrdenS", "IdTipo",
         {QStringLiteral("ALTER TABLE ServiciosOrdenS ADD COLUMN IdTipo SMALLINT NOT NULL DEFAULT 0"),
          QStringLiteral("ALTER TABLE ServiciosOrdenS ADD COLUMN IdDerivado INTEGER NOT NULL DEFAULT 0")}},
        {"OrdenesServicio", "OrdenesServicio", "IdPVenta",
         {QStringLiteral("ALTER TABLE OrdenesServicio ADD COLUMN IdPVenta INTEGER NOT NULL DEFAULT 0")}},
        {"Imagenes", "Imagenes", nullptr,
         {QStringLiteral("CREATE TABLE Imagenes ({IDENTIDAD IdImagen}, IdEntidad INTEGER NOT NULL, "
                         "Tipo SMALLINT NOT NULL, Imagen {BLOB})"),
          QStringLiteral("CREATE INDEX ix_Imagenes_Entidad ON Imagenes (Tipo, IdEntidad)")}},
    };
    return lista;
}

const Estructura& estructura(const QString& nombre)
{
    for (const Estructura& e : estructuras())
        if (nombre.compare(QLatin1String(e.nombre), Qt::CaseInsensitive) == 0) return e;
    throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Estructura desconocida: ") + nombre);
}

} // namespace

void CrearEstructura(const QString& nombre)
{
    const Estructura& e = estructura(nombre);
    Transaccion t; // the two columns of ServiciosOrdenS come together or not at all
    for (const QString& s : e.sentencias) EjecutarSql(traducir(s));
    t.confirmar();
}

bool ExisteEstructura(const QString& nombre)
{
    const Estructura& e = estructura(nombre);
    if (e.columna) return Dialecto::existeColumna(QLatin1String(e.tabla), QLatin1String(e.columna));
    return Dialecto::existeTabla(QLatin1String(e.tabla));
}

void CrearEstructurasFaltantes(bool taller)
{
    for (const Estructura& e : estructuras()) {
        const QString nombre = QLatin1String(e.nombre);
        const bool deTaller = nombre != QLatin1String("Imagenes");
        if (deTaller && !taller) continue;
        if (!ExisteEstructura(nombre)) CrearEstructura(nombre);
    }
}

bool ExisteTablaReportes() { return Dialecto::existeTabla(QStringLiteral("Reportes")); }

void CrearTablaReportes() { EjecutarSql(traducir(QStringLiteral("CREATE TABLE Reportes (IdIdentidad {TEXTO 100})"))); }

void BorrarTablaReportes() { EjecutarSql(QStringLiteral("DROP TABLE IF EXISTS Reportes")); }

bool ExisteColumnaReportes(const QString& nombre) { return Dialecto::existeColumna(QStringLiteral("Reportes"), nombre); }

QStringList ColumnasReportes() { return Dialecto::columnas(QStringLiteral("Reportes")); }

QString NombreColumnaReportes(const QString& nombre)
{
    QString n = nombre;
    n.remove(QChar(0));
    if (MotorActual() != Motor::PostgreSQL) return n;
    // The server's longest identifier, in bytes of its UTF-8 encoding.
    constexpr qsizetype kLargoIdentificador = 63;
    qsizetype bytes = 0, fin = 0;
    while (fin < n.size()) {
        const char32_t c = n.at(fin).isHighSurrogate() && fin + 1 < n.size() ? QChar::surrogateToUcs4(n.at(fin), n.at(fin + 1))
                                                                              : n.at(fin).unicode();
        const qsizetype largo = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + largo > kLargoIdentificador) break;
        bytes += largo;
        fin += c >= 0x10000 ? 2 : 1;
    }
    return n.left(fin);
}

QString ColumnaReportes(const QString& nombre)
{
    // Captions come from files of other sites: quoted, so no text of theirs can change the statement.
    QString n = NombreColumnaReportes(nombre);
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void AgregarColumnaReportes(const QString& nombre, int largo)
{
    EjecutarSql(QStringLiteral("ALTER TABLE Reportes ADD COLUMN ") + ColumnaReportes(nombre) + QLatin1Char(' ')
                + Dialecto::tipoTexto(largo));
}

} // namespace zelbo::esquema
