/*
 * Runs one query on the calling thread's connection and hands out its rows forward, from one of
 * three sources: a SQLite statement, a libpq result held whole, or a kept QSqlQuery. The
 * constructors choose the source; the other methods recognise it by testing consulta_ first, then
 * sentencia_, and take resultado_ when both are null. siguiente must have returned true before a
 * column is read. The destructor gives the source back, but it does not run when a constructor
 * throws, so each failing path there releases what it holds before throwing.
 */
#include "core/LectorFilas.h"

#include "core/Conexion.h"
#include "core/ConexionLectura.h"

#include <QDate>
#include <QDateTime>
#include <QLibrary>
#include <QSqlDriver>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <charconv>
#include <mutex>
#include <type_traits>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace zelbo {

namespace {

// A reading thread's failure is its own: the shared connection's operation is not marked.
[[noreturn]] void lanzar(const QSqlError& e, const QString& sql)
{
    if (EnHiloDeLectura()) throw ErrorBaseDatos(e, sql);
    LanzarErrorSql(e, sql);
}

// The message is read from the connection, which keeps only that of its latest call.
[[noreturn]] void fallo(sqlite3* base, int codigo, const QString& sql)
{
    lanzar(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(base)), QSqlError::StatementError, QString::number(codigo)),
           sql);
}

// Kept server statements being read now (the shared connection's thread only).
QSet<QString> textosEnLectura;

// Null means either a closed connection or another driver; abrir then tries conexionServidor,
// which tells the two apart. The type name is checked before the cast because the handle is an
// untyped pointer inside the variant.
sqlite3* baseSqlite()
{
    const QSqlDatabase db = ConexionDelHilo();
    if (!db.isOpen()) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// libpq is taken from where the server's driver loaded it with its connection: a program on
// the embedded database loads neither it nor the libraries it brings (TLS, Kerberos, LDAP).
struct Pq {
    decltype(&::PQexecParams) execParams = nullptr;
    decltype(&::PQresultStatus) resultStatus = nullptr;
    decltype(&::PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&::PQresultErrorField) resultErrorField = nullptr;
    decltype(&::PQerrorMessage) errorMessage = nullptr;
    decltype(&::PQntuples) ntuples = nullptr;
    decltype(&::PQclear) clear = nullptr;
    decltype(&::PQgetisnull) getisnull = nullptr;
    decltype(&::PQgetvalue) getvalue = nullptr;
    decltype(&::PQgetlength) getlength = nullptr;
};
Pq pq;

bool cargarPq()
{
    static std::once_flag una;
    static bool cargada = false;
    // Runs once for all threads, so a failed load is not tried again. The QLibrary object ends
    // with the lambda, but its destructor does not unload the library, and the pointers in pq stay
    // valid.
    std::call_once(una, [] {
        QLibrary biblioteca(QStringLiteral("pq"), 5);
        if (!biblioteca.load()) return;
        // f is a reference, so decay_t strips that to leave the function pointer type the cast
        // needs.
        const auto tomar = [&](auto& f, const char* nombre) { f = reinterpret_cast<std::decay_t<decltype(f)>>(biblioteca.resolve(nombre)); };
        tomar(pq.execParams, "PQexecParams");
        tomar(pq.resultStatus, "PQresultStatus");
        tomar(pq.resultErrorMessage, "PQresultErrorMessage");
        tomar(pq.resultErrorField, "PQresultErrorField");
        tomar(pq.errorMessage, "PQerrorMessage");
        tomar(pq.ntuples, "PQntuples");
        tomar(pq.clear, "PQclear");
        tomar(pq.getisnull, "PQgetisnull");
        tomar(pq.getvalue, "PQgetvalue");
        tomar(pq.getlength, "PQgetlength");
        // One missing function refuses the whole library, so the readers can call through pq
        // without testing each pointer.
        cargada = pq.execParams && pq.resultStatus && pq.resultErrorMessage && pq.resultErrorField && pq.errorMessage
                  && pq.ntuples && pq.clear && pq.getisnull && pq.getvalue && pq.getlength;
    });
    return cargada;
}

PGconn* conexionServidor()
{
    const QSqlDatabase db = ConexionDelHilo();
    if (!db.isOpen()) return nullptr;
    const QVariant h = db.driver()->handle();
    // The driver names the type by the structure behind libpq's typedef.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0)) return nullptr;
    if (!cargarPq()) return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// The program's "?" markers as the server's numbered ones; quoted text and names are left alone.
QByteArray numerarMarcadores(const QString& sql)
{
    QByteArray r;
    r.reserve(sql.size() + 16);
    const QByteArray texto = sql.toUtf8();
    // Holds the quote character that is open, or 0 outside quotes. The other kind of quote inside
    // it is plain text, and a doubled quote closes and reopens at once. For example, a='?' AND b=?
    // AND c=? becomes a='?' AND b=$1 AND c=$2.
    char comilla = 0;
    int n = 0;
    for (const char c : texto) {
        if (comilla) {
            if (c == comilla) comilla = 0;
        } else if (c == '\'' || c == '"') {
            comilla = c;
        } else if (c == '?') {
            r += '$' + QByteArray::number(++n);
            continue;
        }
        r += c;
    }
    return r;
}

QByteArray textoValor(const QVariant& v)
{
    switch (v.typeId()) {
    // PostgreSQL reads "1" and "0" both as booleans and as whole numbers, so either column type
    // accepts them.
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float: {
        // The shortest text that reads back as the same number: 0.1 stays "0.1" for NUMERIC.
        char texto[32];
        const auto r = std::to_chars(texto, texto + sizeof texto, v.toDouble());
        // to_chars writes no ending zero, so the length comes from the returned pointer.
        return QByteArray(texto, int(r.ptr - texto));
    }
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default: return v.toString().toUtf8();
    }
}

} // namespace

LectorFilas::LectorFilas(const QString& sql, const QVariantList& valores) : sql_(sql)
{
    abrir(valores);
}

void LectorFilas::abrir(const QVariantList& valores)
{
    const QString& sql = sql_;
    sqlite3* base = baseSqlite();
    if (!base) {
        // The server sends the whole result as text; it is read where it lies.
        PGconn* servidor = conexionServidor();
        if (!servidor) lanzar(QSqlError(QString(), QStringLiteral("Sin conexión"), QSqlError::ConnectionError), sql);
        const QByteArray texto = numerarMarcadores(sql);
        // textos owns the bytes that punteros points to and must live until execParams returns. A
        // null value adds a pointer but no text, so the two vectors may differ in length.
        std::vector<QByteArray> textos;
        std::vector<const char*> punteros;
        textos.reserve(size_t(valores.size()));
        for (const QVariant& v : valores) {
            if (v.isNull()) {
                punteros.push_back(nullptr);
                continue;
            }
            textos.push_back(textoValor(v));
            punteros.push_back(textos.back().constData());
        }
        // With no type list, the server infers each parameter's type. The lengths may be null
        // because text parameters end in a zero byte, and the last 0 asks for text results, which
        // entero and real parse.
        resultado_ = pq.execParams(servidor, texto.constData(), int(punteros.size()), nullptr, punteros.data(), nullptr,
                                  nullptr, 0);
        // libpq reports a null result as a fatal error, so that case also enters the branch below,
        // where the message comes from the connection instead.
        const ExecStatusType estado = pq.resultStatus(resultado_);
        if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) {
            // Message and code are copied into strings before clear frees the memory they point
            // to.
            const QString mensaje = QString::fromUtf8(resultado_ ? pq.resultErrorMessage(resultado_) : pq.errorMessage(servidor));
            const QString codigo = QString::fromUtf8(resultado_ ? pq.resultErrorField(resultado_, PG_DIAG_SQLSTATE) : nullptr);
            pq.clear(resultado_);
            resultado_ = nullptr;
            lanzar(QSqlError(QString(), mensaje.trimmed(), QSqlError::StatementError, codigo), sql);
        }
        // A command that returns no rows counts 0 here, so the first siguiente is already false.
        filasResultado_ = pq.ntuples(resultado_);
        return;
    }
    const QByteArray texto = sql.toUtf8();
    const int r = sqlite3_prepare_v2(base, texto.constData(), int(texto.size()), &sentencia_, nullptr);
    if (r != SQLITE_OK) fallo(base, r, sql);
    enlazar(base, valores);
}

LectorFilas::LectorFilas(Guardada, const QString& sql, const QVariantList& valores) : sql_(sql)
{
    // A reading thread reads through its own connection.
    if (EnHiloDeLectura()) {
        // Leaving here keeps reading threads away from textosEnLectura, which has no lock.
        abrir(valores);
        return;
    }
    sqlite3* base = baseSqlite();
    if (!base) {
        // The server's own prepared statement, planned once for the connection; a second reader
        // of the same text while the first still reads runs on its own.
        if (textosEnLectura.contains(sql)) {
            abrir(valores);
            return;
        }
        consulta_ = &SentenciaPreparada(sql); // throws before the text is marked as being read
        textosEnLectura.insert(sql);
        for (const QVariant& v : valores) consulta_->addBindValue(v);
        if (!consulta_->exec()) {
            // The error is copied before finish resets the query. The mark must go too: left
            // behind, it would send every later reader of this text through abrir instead of the
            // kept statement.
            const QSqlError e = consulta_->lastError();
            consulta_->finish();
            consulta_ = nullptr;
            textosEnLectura.remove(sql);
            lanzar(e, sql);
        }
        return;
    }
    // Set before binding, so that a failed bind makes soltar hand the statement back rather than
    // finalize it.
    guardada_ = true;
    sentencia_ = TomarSentenciaSqlite(sql, generacion_);
    if (!sentencia_) {
        const QByteArray texto = sql.toUtf8();
        // Nothing kept was available, so the statement is prepared here and joins the kept ones
        // when soltar returns it. The flag tells SQLite that it will live long.
        const int r = sqlite3_prepare_v3(base, texto.constData(), int(texto.size()), SQLITE_PREPARE_PERSISTENT, &sentencia_, nullptr);
        if (r != SQLITE_OK) fallo(base, r, sql);
    }
    enlazar(base, valores);
}

void LectorFilas::enlazar(sqlite3* base, const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        int r = SQLITE_OK;
        // Nulls are sorted out first: a null of type Int would otherwise be bound as 0. SQLite
        // counts parameters from 1, hence i + 1 throughout.
        switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::UnknownType: r = sqlite3_bind_null(sentencia_, i + 1); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort: r = sqlite3_bind_int64(sentencia_, i + 1, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: r = sqlite3_bind_double(sentencia_, i + 1, v.toDouble()); break;
        default: {
            const QByteArray t = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, since t is gone before the first step.
            r = sqlite3_bind_text(sentencia_, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
        if (r != SQLITE_OK) {
            soltar();
            fallo(base, r, sql_);
        }
    }
}

// Clearing the pointer makes a second call harmless. A kept statement goes back with the
// generation received when it was taken.
void LectorFilas::soltar()
{
    if (!sentencia_) return;
    if (guardada_) DevolverSentenciaSqlite(sql_, sentencia_, generacion_);
    else sqlite3_finalize(sentencia_);
    sentencia_ = nullptr;
}

LectorFilas::~LectorFilas()
{
    soltar();
    if (resultado_) pq.clear(resultado_);
    if (consulta_) {
        // finish ends the reading but leaves the query prepared; removing the mark lets the next
        // reader of the same text use it.
        consulta_->finish();
        textosEnLectura.remove(sql_);
    }
}

bool LectorFilas::siguiente()
{
    if (consulta_) return consulta_->next();
    // fila_ starts at -1, so the first call moves to row 0. With 3 rows the calls give true, true,
    // true, false.
    if (!sentencia_) return ++fila_ < filasResultado_;
    // SQLite computes rows as they are asked for, so a query can still fail here after the
    // constructor succeeded.
    const int r = sqlite3_step(sentencia_);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    fallo(sqlite3_db_handle(sentencia_), r, sql_);
}

bool LectorFilas::nulo(int c) const
{
    if (consulta_) return consulta_->value(c).isNull();
    if (!sentencia_) return pq.getisnull(resultado_, fila_, c) != 0;
    return sqlite3_column_type(sentencia_, c) == SQLITE_NULL;
}

int LectorFilas::entero(int c) const
{
    if (consulta_) return consulta_->value(c).toInt();
    if (!sentencia_) {
        const char* t = pq.getvalue(resultado_, fila_, c);
        const char* fin = t + pq.getlength(resultado_, fila_, c);
        // libpq gives a null as an empty value, so null reads as 0, the same as in SQLite.
        if (t == fin) return 0;
        if (*t == 't' || *t == 'f') return *t == 't'; // a boolean
        long long v = 0;
        // For "12.7" the reading stops at the point, short of fin; real then gives 12.7, which
        // QVariant rounds to 13.
        const auto r = std::from_chars(t, fin, v);
        // A decimal read as a whole number is rounded, as the general query's value is.
        if (r.ptr != fin) return QVariant(real(c)).toInt();
        return int(v);
    }
    return sqlite3_column_int(sentencia_, c);
}

double LectorFilas::real(int c) const
{
    if (consulta_) return consulta_->value(c).toDouble();
    if (!sentencia_) {
        const char* t = pq.getvalue(resultado_, fila_, c);
        double v = 0;
        // from_chars ignores the locale, so the decimal mark is a point. Null or non-numeric text
        // leaves v at 0.
        std::from_chars(t, t + pq.getlength(resultado_, fila_, c), v);
        return v;
    }
    return sqlite3_column_double(sentencia_, c);
}

QString LectorFilas::texto(int c) const
{
    if (consulta_) return consulta_->value(c).toString();
    if (!sentencia_) {
        // libpq returns an empty value for a null too; this test keeps null apart from an empty
        // text.
        if (pq.getisnull(resultado_, fila_, c)) return QString();
        return QString::fromUtf8(pq.getvalue(resultado_, fila_, c), pq.getlength(resultado_, fila_, c));
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(sentencia_, c));
    // The byte count is asked after the text, so it measures the UTF-8 form just produced.
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(sentencia_, c)) : QString();
}

QVariant LectorFilas::valor(int c) const
{
    if (consulta_) return consulta_->value(c);
    if (nulo(c)) return QVariant();
    if (!sentencia_) return texto(c); // the server's whole result is text: the reader converts it
    // The type is asked before any reading, because a conversion by SQLite would make it
    // unreliable.
    switch (sqlite3_column_type(sentencia_, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(sentencia_, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(sentencia_, c));
    case SQLITE_BLOB:
        // Copies the bytes, as SQLite's own buffer does not outlast the next step.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(sentencia_, c)), sqlite3_column_bytes(sentencia_, c));
    default: return texto(c);
    }
}

} // namespace zelbo
