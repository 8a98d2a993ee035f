#include "core/Conexion.h"
#include "core/ConexionLectura.h"

#include "core/Colacion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <thread>
#include <utility>

namespace zelbo {

namespace {

const QString kNombre = QStringLiteral("zelbo");

struct Estado {
    DatosConexion datos;
    int profundidad = 0;   // open transaction guards
    std::optional<ErrorBaseDatos> fallo; // first failure of the open operation
    unsigned conflictos = 0; // outermost operations rolled back for a conflict
    int puntos = 0;        // savepoints set, for their names
    QString colacionPg;    // the server's Spanish collation, quoted; empty when it has none
    QHash<QString, std::shared_ptr<QSqlQuery>> preparadas;
    QHash<QString, sqlite3_stmt*> sqliteGuardadas; // LectorFilas's kept statements
};

Estado& estado()
{
    static Estado e;
    return e;
}

[[noreturn]] void lanzar(const QSqlError& e, const QString& sql) { LanzarErrorSql(e, sql); }

// PostgreSQL's driver streams a forward-only result row by row, and any other statement run
// meanwhile on the connection cuts it short; screens look things up while they read a list,
// so there every result is fetched whole.
bool soloAdelante() { return estado().datos.motor == Motor::SQLite; }

// SQLite's own LIKE folds only ASCII letters; PostgreSQL's citext folds every letter. This LIKE
// folds them all, so "á%" finds "Árbol" on both. Nothing of it is stored in the file.
bool coincideComo(const QList<uint>& p, const QList<uint>& s, bool hayEscape, uint escape)
{
    qsizetype i = 0, j = 0, comodinI = -1, comodinJ = 0;
    while (j < s.size()) {
        if (i < p.size() && p[i] == uint('%')) {
            comodinI = i++;
            comodinJ = j;
            continue;
        }
        if (i < p.size()) {
            uint c = p[i];
            qsizetype largo = 1;
            bool literal = false;
            if (hayEscape && c == escape && i + 1 < p.size()) {
                c = p[i + 1];
                largo = 2;
                literal = true;
            }
            if ((!literal && c == uint('_')) || c == s[j]) {
                i += largo;
                ++j;
                continue;
            }
        }
        if (comodinI < 0) return false;
        i = comodinI + 1;
        j = ++comodinJ;
    }
    while (i < p.size() && p[i] == uint('%')) ++i;
    return i == p.size();
}

QList<uint> plegado(sqlite3_value* v)
{
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(texto, sqlite3_value_bytes(v)).toCaseFolded().toUcs4();
}

void funcionComo(sqlite3_context* ctx, int n, sqlite3_value** args)
{
    for (int k = 0; k < n; ++k)
        if (sqlite3_value_type(args[k]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    uint escape = 0;
    if (n == 3) {
        const QList<uint> e = plegado(args[2]);
        if (e.size() != 1) return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    sqlite3_result_int(ctx, coincideComo(plegado(args[0]), plegado(args[1]), n == 3, escape) ? 1 : 0);
}

int colacionEspanol(void*, int largoA, const void* a, int largoB, const void* b)
{
    // A sort meets the same name again and again (a sale's lines): equal bytes are equal names.
    if (largoA == largoB && std::memcmp(a, b, size_t(largoA)) == 0) return 0;
    return CompararNombres(QString::fromUtf8(static_cast<const char*>(a), largoA),
                           QString::fromUtf8(static_cast<const char*>(b), largoB));
}

// SQLite's own busy timeout sleeps longer the longer a connection has waited (up to 100 ms a
// try), so a station that has waited long loses the lock to one that just came; short even
// steps let whoever waits take it as soon as it is free.
constexpr auto kPasoOcupado = std::chrono::microseconds(250);
constexpr auto kEsperaOcupado = std::chrono::seconds(120);

int esperarOcupado(void*, int intentos)
{
    thread_local std::chrono::steady_clock::time_point desde;
    const auto ahora = std::chrono::steady_clock::now();
    if (intentos == 0) desde = ahora;
    if (ahora - desde >= kEsperaOcupado) return 0;
    std::this_thread::sleep_for(kPasoOcupado);
    return 1;
}

} // namespace

void PrepararConexionSqlite(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return;
    sqlite3* base = *static_cast<sqlite3* const*>(h.constData());
    if (!base) return;
    for (int n : {2, 3})
        sqlite3_create_function_v2(base, "like", n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionComo, nullptr,
                                   nullptr, nullptr);
    sqlite3_create_collation_v2(base, "ESPANOL", SQLITE_UTF8, nullptr, colacionEspanol, nullptr);
    sqlite3_busy_handler(base, esperarOcupado, nullptr);
}

DatosConexion DatosConexion::desdeCadenaPg(const QString& cadena)
{
    DatosConexion d;
    d.motor = Motor::PostgreSQL;
    QStringList otras;
    const auto partes = cadena.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& p : partes) {
        const qsizetype igual = p.indexOf(QLatin1Char('='));
        if (igual < 0) continue;
        const QString k = p.left(igual).trimmed().toLower();
        const QString v = p.mid(igual + 1).trimmed();
        if (k == QLatin1String("host")) d.servidor = v;
        else if (k == QLatin1String("port")) d.puerto = v.toInt();
        else if (k == QLatin1String("dbname")) d.baseDatos = v;
        else if (k == QLatin1String("user")) d.usuario = v;
        else if (k != QLatin1String("password")) otras << k + QLatin1Char('=') + v; // passwords come from the password file
    }
    d.opciones = otras.join(QLatin1Char(';'));
    return d;
}

ErrorBaseDatos::ErrorBaseDatos(const QString& n, const QString& d, const QString& s)
    : std::runtime_error((n + QStringLiteral(": ") + d).toStdString()), numero(n), descripcion(d), sql(s)
{
}

ErrorBaseDatos::ErrorBaseDatos(const QSqlError& e, const QString& s)
    : ErrorBaseDatos(e.nativeErrorCode().isEmpty() ? QStringLiteral("-1") : e.nativeErrorCode(),
                     e.databaseText().isEmpty() ? e.text() : e.databaseText(), s)
{
}

QString ErrorBaseDatos::textoDosLineas() const { return numero + QStringLiteral("\r\n") + descripcion; }

bool ErrorBaseDatos::esClaveDuplicada() const
{
    // PostgreSQL: SQLSTATE 23505; SQLite: SQLITE_CONSTRAINT_PRIMARYKEY (1555) / _UNIQUE (2067).
    return numero == QLatin1String("23505") || numero == QLatin1String("1555") || numero == QLatin1String("2067");
}

bool ErrorBaseDatos::esConflicto() const { return numero == QLatin1String("40P01") || numero == QLatin1String("40001"); }

QSqlDatabase cnConexion() { return QSqlDatabase::database(kNombre, false); }

bool ConexionAbierta() { return QSqlDatabase::contains(kNombre) && cnConexion().isOpen(); }

Motor MotorActual() { return estado().datos.motor; }

const DatosConexion& DatosConexionActual() { return estado().datos; }

namespace {
// Moves on whenever the shared connection closes, so that reading threads open theirs again.
std::atomic<unsigned> generacionConexion{0};
} // namespace

void CerrarConexion()
{
    generacionConexion.fetch_add(1);
    estado().preparadas.clear();
    // SQLite does not close a connection that still has statements.
    for (sqlite3_stmt* s : std::as_const(estado().sqliteGuardadas)) sqlite3_finalize(s);
    estado().sqliteGuardadas.clear();
    estado().profundidad = 0;
    estado().fallo.reset();
    if (QSqlDatabase::contains(kNombre)) {
        {
            QSqlDatabase db = QSqlDatabase::database(kNombre, false);
            // SQLite plans on statistics it never gathers by itself: on closing, as it expects,
            // for the tables this session's statements would plan better with (sampled, so quick).
            if (db.isOpen() && estado().datos.motor == Motor::SQLite && !estado().datos.archivo.startsWith(QLatin1Char(':'))) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("PRAGMA busy_timeout=100")); // never held up by another station's writing
                q.exec(QStringLiteral("PRAGMA analysis_limit=400"));
                q.exec(QStringLiteral("PRAGMA optimize"));
            }
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(kNombre);
    }
}

namespace {

// Both kinds of connection (the shared one and a reading thread's) are made alike.
QSqlDatabase nuevaConexion(const DatosConexion& datos, const QString& nombre)
{
    const bool sqlite = datos.motor == Motor::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), nombre);
    if (sqlite) {
        db.setDatabaseName(datos.archivo);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=120000"));
    } else {
        db.setHostName(datos.servidor);
        db.setPort(datos.puerto);
        db.setDatabaseName(datos.baseDatos);
        db.setUserName(datos.usuario);
        db.setConnectOptions(datos.opciones);
    }
    return db;
}

// What every connection runs once open; an unusable schema name throws.
QStringList ajustesSesion(const DatosConexion& datos)
{
    if (datos.motor == Motor::SQLite)
        // WAL survives a power cut with synchronous=FULL; a committed sale stays committed. A
        // catalogue's pages stay in a 64 MB cache instead of being read from the file again at
        // every scan.
        return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=FULL"),
                QStringLiteral("PRAGMA foreign_keys=OFF"), QStringLiteral("PRAGMA case_sensitive_like=OFF"),
                QStringLiteral("PRAGMA cache_size=-65536")};
    QStringList r{QStringLiteral("SET statement_timeout = 120000"), QStringLiteral("SET client_encoding = 'UTF8'"),
                  QStringLiteral("SET DateStyle = 'ISO, DMY'")};
    if (!datos.esquema.isEmpty()) {
        static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!valido.match(datos.esquema).hasMatch())
            throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Esquema no válido: ") + datos.esquema);
        r << QStringLiteral("SET search_path TO ") + datos.esquema + QStringLiteral(", public");
    }
    return r;
}

} // namespace

void AbrirConexion(const DatosConexion& datos)
{
    CerrarConexion();
    estado().datos = datos;
    {
        QSqlDatabase db = nuevaConexion(datos, kNombre);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase(); // let go of the handle so the connection can be removed
            CerrarConexion();
            lanzar(e, QString());
        }
    }
    for (const QString& a : ajustesSesion(datos)) EjecutarSql(a);
    if (datos.motor == Motor::SQLite) {
        PrepararConexionSqlite(cnConexion()); // after the pragma, which puts back the built-in LIKE
        return;
    }
    // Servers built with ICU carry a Spanish collation whatever their own locale.
    const QVariant es = ValorSql(QStringLiteral("SELECT collname FROM pg_collation WHERE collname IN ('es-ES-x-icu', 'es-x-icu') "
                                                "ORDER BY collname DESC LIMIT 1"));
    estado().colacionPg = es.isValid() ? QLatin1Char('"') + es.toString() + QLatin1Char('"') : QString();
}

namespace {
thread_local QString nombreLectura;
thread_local const DatosConexion* datosLectura = nullptr;
std::atomic<int> lecturas{0};
} // namespace

bool ConexionLectura::posible(const DatosConexion& datos)
{
    if (datos.motor != Motor::SQLite) return true;
    return !datos.archivo.isEmpty() && !datos.archivo.startsWith(QLatin1Char(':')) && !datos.archivo.contains(QLatin1String("mode=memory"));
}

bool ConexionLectura::vigente(const DatosConexion& datos) const
{
    return abierta_ && generacion_ == generacionConexion.load() && datos.motor == datos_.motor && datos.archivo == datos_.archivo
           && datos.servidor == datos_.servidor && datos.puerto == datos_.puerto && datos.baseDatos == datos_.baseDatos
           && datos.usuario == datos_.usuario && datos.opciones == datos_.opciones && datos.esquema == datos_.esquema;
}

ConexionLectura::ConexionLectura(const DatosConexion& datos)
    : nombre_(QStringLiteral("zelbo-lectura-%1").arg(lecturas.fetch_add(1))), datos_(datos), generacion_(generacionConexion.load())
{
    if (!nombreLectura.isEmpty() || !posible(datos)) return;
    QSqlDatabase db = nuevaConexion(datos, nombre_);
    if (!db.open()) return;
    QSqlQuery q(db);
    try {
        for (const QString& a : ajustesSesion(datos))
            if (!q.exec(a)) return;
    } catch (const ErrorBaseDatos&) {
        return;
    }
    if (datos.motor == Motor::SQLite) PrepararConexionSqlite(db);
    abierta_ = true;
    nombreLectura = nombre_;
    datosLectura = &datos_;
}

ConexionLectura::~ConexionLectura()
{
    if (nombreLectura == nombre_) {
        nombreLectura.clear();
        datosLectura = nullptr;
    }
    if (QSqlDatabase::contains(nombre_)) {
        {
            QSqlDatabase db = QSqlDatabase::database(nombre_, false);
            if (db.isOpen()) db.close();
        }
        QSqlDatabase::removeDatabase(nombre_);
    }
}

QSqlDatabase ConexionDelHilo()
{
    if (nombreLectura.isEmpty()) return cnConexion();
    return QSqlDatabase::database(nombreLectura, false);
}

bool EnHiloDeLectura() { return !nombreLectura.isEmpty(); }

const DatosConexion* DatosDeLectura() { return datosLectura; }

sqlite3_stmt* TomarSentenciaSqlite(const QString& sql, unsigned& generacion)
{
    generacion = generacionConexion.load();
    return estado().sqliteGuardadas.take(sql);
}

void DevolverSentenciaSqlite(const QString& sql, sqlite3_stmt* s, unsigned generacion)
{
    sqlite3_reset(s); // ends its read: a kept statement must not hold the file's snapshot
    auto& guardadas = estado().sqliteGuardadas;
    // The program's own few texts; one whose connection closed meanwhile, or a second copy made
    // while the first was being read, is not kept.
    if (generacion != generacionConexion.load() || guardadas.contains(sql) || guardadas.size() >= 256) {
        sqlite3_finalize(s);
        return;
    }
    sqlite3_clear_bindings(s);
    guardadas.insert(sql, s);
}

QSqlQuery EjecutarSql(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(cnConexion());
    q.setForwardOnly(soloAdelante());
    if (valores.isEmpty()) {
        if (!q.exec(sql)) lanzar(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql)) lanzar(q.lastError(), sql);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) lanzar(q.lastError(), sql);
    return q;
}

int EjecutarComando(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = EjecutarSql(sql, valores);
    return q.numRowsAffected();
}

QVariant ValorSql(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q = EjecutarSql(sql, valores);
    if (!q.next()) return {};
    return q.value(0);
}

QSqlQuery& SentenciaPreparada(const QString& sql)
{
    auto& mapa = estado().preparadas;
    auto it = mapa.find(sql);
    if (it == mapa.end()) {
        // Texts built from program fragments: a small, bounded set. A statement still being read
        // stays, for its caller holds it.
        if (mapa.size() >= 512)
            for (auto i = mapa.begin(); i != mapa.end();) i = i.value()->isActive() ? std::next(i) : mapa.erase(i);
        auto q = std::make_shared<QSqlQuery>(cnConexion());
        q->setForwardOnly(soloAdelante());
        if (!q->prepare(sql)) lanzar(q->lastError(), sql);
        it = mapa.insert(sql, q);
    }
    it.value()->finish();
    return *it.value();
}

void LanzarErrorSql(const QSqlError& e, const QString& sql)
{
    const ErrorBaseDatos error(e, sql);
    Transaccion::marcarFallida(error);
    throw error;
}

Transaccion::Transaccion()
{
    Estado& e = estado();
    if (e.profundidad == 0) {
        externa_ = true;
        e.fallo.reset();
        // IMMEDIATE takes SQLite's write lock now, so two stations queue on the busy timeout
        // instead of failing when a reader turns writer.
        EjecutarSql(MotorActual() == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    }
    ++e.profundidad;
}

Transaccion::~Transaccion()
{
    if (!terminada_) {
        try { deshacer(); } catch (...) {}
    }
}

void Transaccion::confirmar()
{
    if (terminada_) return;
    Estado& e = estado();
    if (e.fallo) {
        const ErrorBaseDatos error = *e.fallo;
        deshacer();
        throw error;
    }
    if (!externa_) {
        terminada_ = true;
        --e.profundidad;
        return;
    }
    terminada_ = true;
    e.profundidad = 0;
    // The driver's commit also reads the answer: PostgreSQL answers COMMIT of a transaction
    // that went wrong with ROLLBACK and no error.
    QSqlDatabase db = cnConexion();
    if (!db.commit()) {
        const QSqlError err = db.lastError();
        QSqlQuery r(db);
        r.exec(QStringLiteral("ROLLBACK"));
        if (ErrorBaseDatos(err).esConflicto()) ++e.conflictos;
        if (err.databaseText().isEmpty())
            throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("La base de datos no confirmó la operación y fue revertida."),
                                 QStringLiteral("COMMIT"));
        lanzar(err, QStringLiteral("COMMIT"));
    }
}

void Transaccion::deshacer()
{
    if (terminada_) return;
    terminada_ = true;
    Estado& e = estado();
    if (!externa_) {
        marcarFallida(ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("La operación no se completó y fue revertida.")));
        --e.profundidad;
        return;
    }
    e.profundidad = 0;
    if (e.fallo && e.fallo->esConflicto()) ++e.conflictos;
    e.fallo.reset();
    if (ConexionAbierta()) {
        QSqlQuery q(cnConexion());
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

bool Transaccion::enCurso() { return estado().profundidad > 0; }

void Transaccion::marcarFallida(const ErrorBaseDatos& error)
{
    Estado& e = estado();
    if (e.profundidad > 0 && !e.fallo) e.fallo = error;
}

bool Transaccion::fallida() { return estado().fallo.has_value(); }

unsigned Transaccion::revertidasPorConflicto() { return estado().conflictos; }

PuntoRetorno::PuntoRetorno()
{
    // An operation that already failed stays failed; there is nothing to keep apart.
    if (!Transaccion::enCurso() || Transaccion::fallida()) return;
    nombre_ = QStringLiteral("punto_") + QString::number(++estado().puntos);
    EjecutarSql(QStringLiteral("SAVEPOINT ") + nombre_);
    activo_ = true;
}

PuntoRetorno::~PuntoRetorno()
{
    if (!activo_ || !Transaccion::enCurso()) return;
    QSqlQuery q(cnConexion());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + nombre_);
    q.exec(QStringLiteral("RELEASE SAVEPOINT ") + nombre_);
    estado().fallo.reset();
}

void PuntoRetorno::liberar()
{
    if (!activo_) return;
    activo_ = false;
    if (Transaccion::enCurso()) EjecutarSql(QStringLiteral("RELEASE SAVEPOINT ") + nombre_);
}

namespace Dialecto {

namespace {
bool sqlite() { return MotorActual() == Motor::SQLite; }
}

QString sumarDias(const QString& fecha, const QString& dias)
{
    if (sqlite()) return QStringLiteral("date(%1, (%2) || ' days')").arg(fecha, dias);
    return QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))").arg(fecha, dias);
}

QString diasEntre(const QString& desde, const QString& hasta)
{
    if (sqlite()) return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(desde, hasta);
    return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(desde, hasta);
}

QString anio(const QString& fecha)
{
    if (sqlite()) return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(fecha);
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(fecha);
}

QString mes(const QString& fecha)
{
    if (sqlite()) return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(fecha);
    return QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS INTEGER)").arg(fecha);
}

QString dia(const QString& fecha)
{
    if (sqlite()) return QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(fecha);
    return QStringLiteral("CAST(EXTRACT(DAY FROM %1) AS INTEGER)").arg(fecha);
}

QString fechaTexto(const QString& fecha)
{
    if (sqlite()) return QStringLiteral("strftime('%d/%m/%Y', %1)").arg(fecha);
    return QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(fecha);
}

void bloquearTabla(const QString& tabla)
{
    if (!sqlite()) EjecutarSql(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(tabla));
}

QString paraActualizar() { return sqlite() ? QString() : QStringLiteral(" FOR UPDATE"); }

QString hoy() { return sqlite() ? QStringLiteral("date('now','localtime')") : QStringLiteral("CURRENT_DATE"); }

QString ahora()
{
    return sqlite() ? QStringLiteral("datetime('now','localtime')") : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString como(const QString& a, const QString& b)
{
    if (sqlite()) return QStringLiteral("(%1 LIKE %2)").arg(a, b);
    return QStringLiteral("(CAST(%1 AS TEXT) ILIKE CAST(%2 AS TEXT))").arg(a, b);
}

QString ordenTexto(const QString& expr)
{
    if (sqlite()) return expr + QStringLiteral(" COLLATE ESPANOL");
    const QString& c = estado().colacionPg;
    return c.isEmpty() ? expr : expr + QStringLiteral(" COLLATE ") + c;
}

QString columnaIdentidad(const QString& nombre)
{
    if (sqlite()) return nombre + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    return nombre + QStringLiteral(" INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString tipoBlob() { return sqlite() ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"); }

QString tipoTexto(int largo)
{
    if (sqlite()) return largo > 0 ? QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(largo) : QStringLiteral("TEXT COLLATE NOCASE");
    return QStringLiteral("CITEXT"); // citext has no length; the screens bound what is typed
}

QString aEntero(const QString& expr) { return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr); }
QString aTexto(const QString& expr) { return QStringLiteral("CAST(%1 AS TEXT)").arg(expr); }

namespace {
// The tables of the current schema that the user may touch, as information_schema.tables lists
// them, read from the catalogue itself: on a fresh session that view costs tens of milliseconds,
// which start-up paid before the log-in showed.
QString tablasVisibles(const QString& clases)
{
    return QStringLiteral("pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE n.nspname = current_schema() AND c.relkind IN (%1) AND (pg_has_role(c.relowner, 'USAGE') "
                          "OR has_table_privilege(c.oid, 'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') "
                          "OR has_any_column_privilege(c.oid, 'SELECT, INSERT, UPDATE, REFERENCES'))")
        .arg(clases);
}
} // namespace

QStringList juntarEscrituras(const QStringList& sentencias)
{
    if (sqlite() || sentencias.size() < 2) return sentencias;
    // One round trip: the writes before the last run as data-modifying parts of its WITH.
    QString junta = QStringLiteral("WITH ");
    for (qsizetype i = 0; i + 1 < sentencias.size(); ++i)
        junta += (i ? QStringLiteral(", e") : QStringLiteral("e")) + QString::number(i) + QStringLiteral(" AS (") + sentencias[i]
                 + QLatin1Char(')');
    return {junta + QLatin1Char(' ') + sentencias.last()};
}

bool existeTabla(const QString& tabla)
{
    if (sqlite())
        return ValorSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)"),
                        {tabla}).isValid();
    return ValorSql(QStringLiteral("SELECT 1 FROM ") + tablasVisibles(QStringLiteral("'r', 'p', 'v', 'f'"))
                        + QStringLiteral(" AND lower(c.relname) = lower(?)"), {tabla}).isValid();
}

bool existeVista(const QString& vista)
{
    if (sqlite())
        return ValorSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND lower(name) = lower(?)"),
                        {vista}).isValid();
    return ValorSql(QStringLiteral("SELECT 1 FROM information_schema.views WHERE table_schema = current_schema() "
                                   "AND lower(table_name) = lower(?)"), {vista}).isValid();
}

bool existeColumna(const QString& tabla, const QString& columna)
{
    if (sqlite())
        return ValorSql(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
                        {tabla, columna}).isValid();
    return ValorSql(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                                   "AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)"),
                    {tabla, columna}).isValid();
}

QStringList columnas(const QString& tabla)
{
    QSqlQuery q = sqlite()
        ? EjecutarSql(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla})
        : EjecutarSql(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
                                     "AND lower(table_name) = lower(?) ORDER BY ordinal_position"), {tabla});
    QStringList r;
    while (q.next()) r << q.value(0).toString();
    return r;
}

QStringList vistas()
{
    QStringList r;
    QSqlQuery q = sqlite()
        ? EjecutarSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name"))
        : EjecutarSql(QStringLiteral("SELECT table_name FROM information_schema.views WHERE table_schema = current_schema() ORDER BY table_name"));
    while (q.next()) r << q.value(0).toString();
    return r;
}

QStringList tablas()
{
    QStringList r;
    QSqlQuery q = sqlite()
        ? EjecutarSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
        : EjecutarSql(QStringLiteral("SELECT c.relname FROM ") + tablasVisibles(QStringLiteral("'r', 'p'"))
                      + QStringLiteral(" ORDER BY c.relname"));
    while (q.next()) r << q.value(0).toString();
    return r;
}

QStringList disparadorInsercion(const QString& nombre, const QString& tabla, const QString& condicion, const QString& cuerpo)
{
    if (sqlite())
        return {QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nombre),
                QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN %3 BEGIN %4; END")
                    .arg(nombre, tabla, condicion, cuerpo)};
    // One call per statement: a call per row was most of the time of a 5,000-line insert. The
    // inserted rows are read in the order they came (row_number over the plain scan), so keys
    // generated by `cuerpo` follow that order as a row trigger's would.
    static const QRegularExpression nuevo(QStringLiteral("\\bNEW\\."));
    const auto sobreFila = [](QString t) { return t.replace(nuevo, QStringLiteral("fila.")); };
    const QString copia = sobreFila(cuerpo)
                          + QStringLiteral(" FROM (SELECT nuevas.*, row_number() OVER () AS orden_insercion FROM nuevas) fila "
                                           "WHERE %1 ORDER BY fila.orden_insercion")
                                .arg(sobreFila(condicion));
    // The function keeps the search path it was made under, so it finds its tables from any session.
    const QString funcion = nombre + QStringLiteral("_fn");
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT "
                           "AS $cuerpo$ BEGIN %2; RETURN NULL; END $cuerpo$").arg(funcion, copia),
            // A row trigger of the same name (older databases) is not replaced in place by one per statement.
            QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(nombre, tabla),
            QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 REFERENCING NEW TABLE AS nuevas FOR EACH STATEMENT "
                           "EXECUTE FUNCTION %3()").arg(nombre, tabla, funcion)};
}

QStringList disparadorAlConfirmar(const QString& nombre, const QString& tabla, const QString& columnas,
                                  const QString& condicion, const QString& cuerpo)
{
    if (sqlite()) {
        QStringList r;
        for (const auto& [sufijo, suceso] : {std::pair{QStringLiteral("_ins"), QStringLiteral("INSERT")},
                                                std::pair{QStringLiteral("_upd"), QStringLiteral("UPDATE OF ") + columnas}})
            r << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nombre + sufijo)
              << QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW WHEN %4 BEGIN %5; END")
                     .arg(nombre + sufijo, suceso, tabla, condicion, cuerpo);
        return r;
    }
    const QString funcion = nombre + QStringLiteral("_fn");
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT "
                           "AS $cuerpo$ BEGIN %2; RETURN NULL; END $cuerpo$").arg(funcion, cuerpo),
            QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(nombre, tabla),
            QStringLiteral("CREATE CONSTRAINT TRIGGER %1 AFTER INSERT OR UPDATE OF %2 ON %3 DEFERRABLE INITIALLY DEFERRED "
                           "FOR EACH ROW WHEN (%4) EXECUTE FUNCTION %5()").arg(nombre, columnas, tabla, condicion, funcion)};
}

void ejecutarGuion(const QStringList& sentencias)
{
    if (sentencias.isEmpty()) return;
    // PostgreSQL takes a whole script in one request; Qt's SQLite driver runs one statement per call.
    if (!sqlite()) {
        EjecutarSql(sentencias.join(QStringLiteral(";\n")));
        return;
    }
    for (const QString& s : sentencias) EjecutarSql(s);
}

QStringList prepararTextoSinMayusculas()
{
    if (sqlite()) return {};
    if (ValorSql(QStringLiteral("SELECT to_regtype('citext') IS NOT NULL")).toBool()) return {};
    return {QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")};
}

} // namespace Dialecto

} // namespace zelbo
