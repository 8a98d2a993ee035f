#include "core/mdlPrincipal.h"

#include "core/Conversion.h"
#include "core/Avisos.h"
#include "core/Registro.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>
#include <limits>

using namespace zelbo;

namespace mdlPrincipal {

namespace {

void exigirIdentificador(const QString& texto)
{
    // Table and column texts are program text; anything else here is a programming error.
    static const QRegularExpression id(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!id.match(texto).hasMatch())
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Nombre no válido: ") + texto);
}

// The table text is a table name, or a table name and its column list: "Tabla(Col1,Col2)". Every
// name is a plain identifier; anything else would be spliced into the statement.
QString textoTabla(const QString& tabla, QString& nombre)
{
    static const QRegularExpression forma(QStringLiteral(
        "^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\(\\s*([A-Za-z_][A-Za-z0-9_]*(?:\\s*,\\s*[A-Za-z_][A-Za-z0-9_]*)*)\\s*\\))?\\s*$"));
    const QRegularExpressionMatch m = forma.match(tabla);
    if (!m.hasMatch()) throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Nombre no válido: ") + tabla);
    nombre = m.captured(1);
    if (!m.hasCaptured(2)) return nombre;
    QStringList columnas = m.captured(2).split(QLatin1Char(','));
    for (QString& c : columnas) c = c.trimmed();
    return nombre + QLatin1Char('(') + columnas.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

int InsertarRegistro(const QString& Tabla, const QString& Campo, int Id, const QVariantList& Valores)
{
    const QString campo = Campo.trimmed();
    try {
        // The statements of a table, key and count of values, checked and built once: the same
        // few callers insert many rows.
        struct Textos {
            QString tabla, conMaximo, conClave;
        };
        static thread_local QHash<QString, Textos> hechos;
        const bool postgres = MotorActual() == Motor::PostgreSQL;
        const QString llave = Tabla + QChar(0x1f) + campo + QChar(0x1f) + QString::number(Valores.size()) + (postgres ? u'P' : u'S');
        auto hecho = hechos.constFind(llave);
        if (hecho == hechos.cend()) {
            Textos t;
            const QString destino = textoTabla(Tabla, t.tabla);
            exigirIdentificador(campo);
            QString marcas;
            for (qsizetype i = 0; i < Valores.size(); ++i) marcas += QStringLiteral(",?");
            // ON CONFLICT on the key keeps a PostgreSQL transaction usable when the key is taken;
            // a clash on any other constraint still fails and is reported. RETURNING tells whether
            // the row went in, in the same round trip.
            const QString cola = marcas + QStringLiteral(") ON CONFLICT (") + campo + QStringLiteral(") DO NOTHING RETURNING ") + campo;
            const QString inicio = QStringLiteral("INSERT INTO ") + destino + QStringLiteral(" VALUES (");
            QString siguiente = QStringLiteral("(SELECT COALESCE(MAX(") + campo + QStringLiteral("), 0) + 1 FROM ") + t.tabla + QLatin1Char(')');
            if (postgres)
                // A key another open transaction has just taken is passed over (its station holds
                // a lock named after it until it ends): the insert would otherwise wait for that
                // transaction, and the stations would take turns for the whole of their postings.
                siguiente = QStringLiteral("(WITH RECURSIVE c(k) AS (") + siguiente.mid(1, siguiente.size() - 2)
                            + QStringLiteral(" UNION ALL SELECT k + 1 FROM c WHERE NOT pg_try_advisory_xact_lock(CAST(CAST('") + t.tabla
                            + QStringLiteral("' AS regclass) AS oid)::int, k)) SELECT MAX(k) FROM c)");
            t.conMaximo = inicio + siguiente + cola;
            t.conClave = inicio + QLatin1Char('?') + cola;
            if (hechos.size() >= 256) hechos.clear();
            hecho = hechos.insert(llave, std::move(t));
        }
        const QString& tabla = hecho->tabla;
        auto ejecutar = [&](QSqlQuery& q, const QVariant* clave) -> QVariant {
            if (clave) q.addBindValue(*clave);
            for (const QVariant& v : Valores) q.addBindValue(v);
            if (!q.exec()) {
                const QSqlError e = q.lastError();
                q.finish();
                LanzarErrorSql(e);
            }
            const QVariant r = q.next() ? q.value(0) : QVariant();
            q.finish();
            return r;
        };
        if (Id == 0) {
            // Highest key plus one, read inside the insert itself. Another station taking the same
            // key between two tries only costs another try.
            QSqlQuery& q = SentenciaPreparada(hecho->conMaximo);
            for (int intento = 0; intento < 50; ++intento) {
                const QVariant r = ejecutar(q, nullptr);
                if (r.isValid()) return r.toInt();
            }
        }
        qint64 clave = Id;
        if (clave == 0) clave = ValorSql(QStringLiteral("SELECT MAX(") + campo + QStringLiteral(") FROM ") + tabla).toLongLong() + 1;
        QSqlQuery& q = SentenciaPreparada(hecho->conClave);
        for (;;) {
            if (clave > std::numeric_limits<qint32>::max())
                throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No quedan claves libres en ") + tabla);
            const QVariant k = int(clave);
            if (ejecutar(q, &k).isValid()) return int(clave);
            ++clave;
        }
    } catch (const ErrorBaseDatos& e) {
        // No dialog while a transaction is open: the operation is marked failed, and its caller
        // shows the error once the guard has rolled back.
        if (Transaccion::enCurso()) Transaccion::marcarFallida(e);
        else MostrarMensaje(e.textoDosLineas(), Estilo::SoloAceptar, QString());
        return 0;
    }
}

namespace {
// Lookups run through kept prepared statements: their SQL text is program text, so the set is small.
QSqlQuery& consultar(const QString& sql, const QVariantList& parametros)
{
    QSqlQuery& q = SentenciaPreparada(sql);
    for (const QVariant& v : parametros) q.addBindValue(v);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        q.finish();
        LanzarErrorSql(e, sql);
    }
    return q;
}
} // namespace

QString ObtenerDato(const QString& Tabla, const QString& Campo, const QString& Condicion, const QVariantList& Parametros)
{
    QString sql = QStringLiteral("SELECT ") + Campo.trimmed() + QStringLiteral(" AS ElDato FROM ") + Tabla.trimmed();
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    QSqlQuery& q = consultar(sql, Parametros);
    const QString r = q.next() ? TextoValor(q.value(0)) : QString();
    q.finish();
    return r;
}

QString ObtenerMaximo(const QString& Tabla, const QString& Campo, const QString& Condicion, const QVariantList& Parametros)
{
    QString sql = QStringLiteral("SELECT MAX(") + Campo.trimmed() + QStringLiteral(") AS maximo FROM ") + Tabla;
    if (!Condicion.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion.trimmed();
    QSqlQuery& q = consultar(sql, Parametros);
    const QString r = q.next() && !q.value(0).isNull() ? TextoValor(q.value(0)) : QStringLiteral("0");
    q.finish();
    return r;
}

bool ExisteRegistro(const QString& Tabla, const QString& Condicion, const QVariantList& Parametros)
{
    QSqlQuery& q = consultar(QStringLiteral("SELECT 1 FROM ") + Tabla.trimmed() + QStringLiteral(" WHERE ")
                                 + Condicion.trimmed() + QStringLiteral(" LIMIT 1"),
                             Parametros);
    const bool hay = q.next();
    q.finish();
    return hay;
}

namespace {
// 1-based position of `buscado` at or after `inicio` (1-based), 0 when absent.
qsizetype enTexto(qsizetype inicio, const QString& texto, const QString& buscado)
{
    if (buscado.isEmpty()) return inicio <= texto.size() ? inicio : 0;
    const qsizetype p = texto.indexOf(buscado, inicio - 1);
    return p < 0 ? 0 : p + 1;
}
} // namespace

QString ObtenerCampo(const QString& Texto, const QString& Separador, int N)
{
    qsizetype inicio = 1;
    for (int i = 1; i < N; ++i) inicio = enTexto(inicio, Texto, Separador) + 1;
    qsizetype fin = enTexto(inicio, Texto, Separador);
    if (fin == 0) fin = Texto.size() + 1;
    if (fin <= inicio) return {};
    return Texto.mid(inicio - 1, fin - inicio);
}

int ContarCampos(QString& Texto, const QString& Separador)
{
    Texto = Texto.trimmed();
    if (Texto.isEmpty()) return 0;
    int cuenta = 0;
    qsizetype inicio = 1;
    const qsizetype largo = Texto.size();
    while (inicio < largo) {
        const qsizetype p = enTexto(inicio, Texto, Separador);
        if (p == 0 || p >= largo) break;
        ++cuenta;
        inicio = p + 1;
    }
    return cuenta + 1;
}

int PosicionCampo(QString& Texto, const QString& Separador1, const QString& Separador2)
{
    Texto = Texto.trimmed();
    if (Texto.isEmpty()) return 0;
    const qsizetype p = enTexto(1, Texto, Separador1);
    if (p == 0) return 0;
    int cuenta = 0;
    qsizetype inicio = 1;
    while (inicio < p) {
        const qsizetype q = enTexto(inicio, Texto, Separador2);
        if (q == 0 || q >= p) break;
        ++cuenta;
        inicio = q + 1;
    }
    return cuenta + 1;
}

Dinero RedondearCincoCentavos(Dinero Monto)
{
    if (Monto.esNegativo()) return -RedondearCincoCentavos(-Monto);
    const Dinero centavos = Monto.redondeado(2);
    const int d = int((centavos.diezmilesimas() / 100) % 10);
    if (d == 0) return Monto;
    const int suma = d <= 5 ? 5 - d : 10 - d;
    return (Monto + Dinero::desdeDiezmilesimas(suma * 100)).redondeadoBancario(2);
}

namespace {

const char* const kUnidades[10] = {"", "UNO ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE "};
const char* const kMiles[10] = {"", "UN ", "DOS ", "TRES ", "CUATRO ", "CINCO ", "SEIS ", "SIETE ", "OCHO ", "NUEVE "};
const char* const kDieces[10] = {"DIEZ ", "ONCE ", "DOCE ", "TRECE ", "CATORCE ", "QUINCE ", "DIECISEIS ", "DIECISIETE ", "DIECIOCHO ", "DIECINUEVE "};
const char* const kDecenas[10] = {"", "", "VEINTE", "TREINTA ", "CUARENTA ", "CINCUENTA ", "SESENTA ", "SETENTA ", "OCHENTA ", "NOVENTA "};
const char* const kCentenas[10] = {"", "CIENTO ", "DOSCIENTOS ", "TRESCIENTOS ", "CUATROCIENTOS ", "QUINIENTOS ", "SEISCIENTOS ", "SETECIENTOS ", "OCHOCIENTOS ", "NOVECIENTOS "};

int primerDigito(qint64 v) { return QString::number(v).at(0).digitValue(); }
int segundoDigito(qint64 v)
{
    const QString s = QString::number(v);
    return s.size() > 1 ? s.at(1).digitValue() : 0;
}

} // namespace

namespace {

/// Appends to `w` the words of `monto` (0 to 999,999): hundreds of thousands down to the units.
void palabrasGrupo(QString& w, qint64 monto)
{
    auto poner = [&w](const char* s) { w += QString::fromLatin1(s); };
    auto terminaEnA = [&w] { return w.endsWith(QLatin1String("A ")); };
    const qint64 g = monto;
    qsizetype posCiento = -1;
    if (monto > 99999) {
        const int d = primerDigito(monto);
        if (d == 1) posCiento = w.size();
        poner(kCentenas[d]);
        monto -= qint64(d) * 100000;
    }
    if (monto >= 10000 && monto <= 19999) {
        const int dos = int(monto / 1000);
        poner(kDieces[dos - 10]);
        monto -= qint64(dos) * 1000;
    }
    if (monto > 19000) {
        const int d = primerDigito(monto);
        if (d == 2) {
            poner("VEINTE");
            if (segundoDigito(monto) != 0) w.back() = QLatin1Char('I');
            else w += QLatin1Char(' ');
        } else {
            poner(kDecenas[d]);
        }
        monto -= qint64(d) * 10000;
    }
    if (monto > 999) {
        if (terminaEnA()) poner("Y ");
        const int d = primerDigito(monto);
        poner(kMiles[d]);
        monto -= qint64(d) * 1000;
    }
    if (g > 999) {
        if (g / 1000 == 100 && posCiento >= 0) w.replace(posCiento, 7, QStringLiteral("CIEN "));
        poner("MIL ");
    }
    if (monto > 99) {
        const int d = primerDigito(monto);
        if (monto == 100) poner("CIEN ");
        else poner(kCentenas[d]);
        monto -= qint64(d) * 100;
    }
    if (monto >= 10 && monto <= 19) {
        poner(kDieces[monto - 10]);
        monto = 0;
    }
    if (monto > 19) {
        const int d = primerDigito(monto);
        if (d == 2) {
            poner("VEINTE");
            if (monto % 10 != 0) w.back() = QLatin1Char('I');
            else w += QLatin1Char(' ');
        } else {
            poner(kDecenas[d]);
        }
        monto -= qint64(d) * 10;
    }
    if (monto > 0) {
        if (terminaEnA()) poner("Y ");
        poner(kUnidades[monto]);
    }
}

/// Appends the words of a count of millions or billions (1 to 999,999) and `singular` or
/// `plural`: "UN MILLON ", "VEINTIUN MILLONES ".
void palabrasMillones(QString& w, qint64 n, const char* singular, const char* plural)
{
    if (n == 1) {
        w += QStringLiteral("UN ") + QString::fromLatin1(singular);
        return;
    }
    palabrasGrupo(w, n);
    // A count ending in one names the noun after it: "veintiun millones".
    if (w.endsWith(QLatin1String("UNO "))) w.replace(w.size() - 2, 1, QString());
    w += QString::fromLatin1(plural);
}

} // namespace

QString MontoEnLetras(double Monto, QString Moneda, bool menosDeUno)
{
    // Up to the money boxes' 13 whole digits and cents.
    if (!(Monto > 0.0) || Monto >= 10000000000000.0) return {};
    // Words and cents come from the amount as written with two decimals, so 0.995 is one.
    const qint64 centavos = std::llround(Redondear(Monto, 2) * 100.0);
    if (centavos < (menosDeUno ? 1 : 100) || centavos >= 1000000000000000) return {};
    qint64 monto = centavos / 100;
    const int dec = int(centavos % 100);
    QString cola = dec != 0 ? QStringLiteral(" con %1/100").arg(dec, 2, 10, QLatin1Char('0')) : QStringLiteral(" exactos.");

    QString w;
    if (monto == 0) w = QStringLiteral("CERO ");
    if (monto > 999999999999) palabrasMillones(w, monto / 1000000000000, "BILLON ", "BILLONES ");
    if (monto % 1000000000000 > 999999) palabrasMillones(w, monto % 1000000000000 / 1000000, "MILLON ", "MILLONES ");
    palabrasGrupo(w, monto % 1000000);
    w = w.trimmed();
    if (w.isEmpty()) return {};
    if (w == QLatin1String("UNO")) {
        if (!Moneda.isEmpty()) {
            w = QStringLiteral("UN");
            Moneda.chop(2);
        }
        if (cola == QLatin1String(" exactos.")) cola = QStringLiteral(" exacto.");
    }
    if (!Moneda.isEmpty()) Moneda.prepend(QLatin1Char(' '));
    return w.left(1) + w.mid(1).toLower() + Moneda + cola;
}

namespace {

bool protegido(int c, bool comillas)
{
    return c == 39 || c == 8 || c == 0 || c == 10 || c == 13 || (!comillas && c == 34);
}

bool claveValida(int k)
{
    // A key byte may never turn one protected code into another.
    static const int p[] = {0, 8, 10, 13, 34, 39};
    if (k < 1 || k > 255) return false;
    for (int a : p) for (int b : p) if ((a ^ k) == b) return false;
    return true;
}

struct Clave {
    int bytes[4];
    int mascara;
};

// Values identical on every workstation; kept as the defaults of settings values so that a
// business that must change them can, on all its stations at once.
Clave claveActual()
{
    Clave c{{0xA5, 0x5C, 0xC3, 0x96}, 0x6B};
    const QString texto = LeerRegistro(QStringLiteral("ClaveTexto"), 2);
    if (!texto.isEmpty()) {
        const QStringList partes = texto.split(QLatin1Char(','));
        if (partes.size() == 4) {
            Clave n = c;
            bool bien = true;
            for (int i = 0; i < 4; ++i) {
                n.bytes[i] = partes[i].trimmed().toInt();
                bien = bien && claveValida(n.bytes[i]);
            }
            if (bien) c = n;
        }
    }
    const QString mascara = LeerRegistro(QStringLiteral("MascaraTexto"), 2);
    if (!mascara.isEmpty()) {
        const int m = mascara.toInt();
        bool bien = m > 0 && m < 256;
        for (int n = 4; n <= 20 && bien; ++n) bien = !protegido(n ^ m, false);
        if (bien) c.mascara = m;
    }
    return c;
}

} // namespace

QString Codificar(const QString& Texto, bool Comillas)
{
    const Clave clave = claveActual();
    const QByteArray texto = Cp1252::aBytes(Texto);
    // The middle character only seeds the padding; a one-character text takes its only one.
    const qsizetype medio = qMax<qsizetype>(1, texto.size() / 2);
    const int c = texto.isEmpty() ? 64 : static_cast<unsigned char>(texto.at(medio - 1));
    auto* azar = QRandomGenerator::global();
    int s = QTime::currentTime().second();
    if (s > 16) s = 15;
    const int n = qBound(4, int(std::lround(s * azar->generateDouble() + 4)), 20);
    QByteArray t = texto;
    for (int i = 0; i < n; ++i)
        t += char(qBound(1, int(std::lround(c * azar->generateDouble() + 1)), 255));
    const qsizetype h = t.size() / 2;
    QByteArray u = t.mid(h) + t.left(h);
    for (qsizetype i = 0; i < u.size(); ++i) {
        const int x = static_cast<unsigned char>(u.at(i)) ^ clave.bytes[i % 4];
        if (!protegido(x, Comillas)) u[i] = char(x);
    }
    u += char(n ^ clave.mascara);
    return Cp1252::aTexto(u);
}

QString Decodificar(const QString& Texto, bool Comillas)
{
    const Clave clave = claveActual();
    QByteArray u = Cp1252::aBytes(Texto);
    if (u.size() < 2) return {};
    const int n = static_cast<unsigned char>(u.back()) ^ clave.mascara;
    u.chop(1);
    if (n < 0 || n > u.size()) return {};
    for (qsizetype i = 0; i < u.size(); ++i) {
        const int y = static_cast<unsigned char>(u.at(i)) ^ clave.bytes[i % 4];
        if (!protegido(y, Comillas)) u[i] = char(y);
    }
    const qsizetype h = u.size() / 2;
    QByteArray t = u.right(h) + u.left(u.size() - h);
    t.chop(n);
    return Cp1252::aTexto(t);
}

} // namespace mdlPrincipal
