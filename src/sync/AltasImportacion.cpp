#include "sync/AltasImportacion.h"

#include "core/Conexion.h"

#include <QSqlQuery>

namespace zelbo::sincro {

namespace {

using namespace Qt::StringLiterals;

// Rows a statement, a power of two, so that a partial batch goes as a few statements of sizes
// already prepared. To a server, past a few hundred its work outweighs the round trip saved;
// SQLite has no round trip, and compiles each size once at a cost that grows with it.
int filasPorLote() { return MotorActual() == Motor::PostgreSQL ? 256 : 64; }
// SQLite's bound-variable limit (Debian's build); PostgreSQL's is higher.
constexpr int kMaxValores = 32766;
// Each try takes the highest key plus one; only stations adding rows to the same table all the
// while could take that many in turn.
constexpr int kIntentosClave = 64;

// `sql` names table `t` as a whole word.
bool nombra(const QString& sql, const QString& t)
{
    const auto letra = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = sql.indexOf(t, 0, Qt::CaseInsensitive); i >= 0; i = sql.indexOf(t, i + 1, Qt::CaseInsensitive)) {
        const qsizetype fin = i + t.size();
        if ((i == 0 || !letra(sql.at(i - 1))) && (fin == sql.size() || !letra(sql.at(fin)))) return true;
    }
    return false;
}

int enteroSql(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }

} // namespace

AltasImportacion::AltasImportacion(bool porLotes) : porLotes_(porLotes), lote_(filasPorLote()) {}

const QString& AltasImportacion::Sentencia::texto(int n)
{
    auto it = textos.find(n);
    if (it == textos.end()) {
        QStringList filas(n, fila);
        it = textos.emplace(n, inicio + filas.join(u", "_s) + u" ON CONFLICT DO NOTHING"_s).first;
    }
    return it->second;
}

int AltasImportacion::insertar(const QString& tabla, const QString& clave, const QStringList& columnas, const QVariantList& valores,
                               const Fijas& fijas)
{
    Tabla& t = tablas_[tabla];
    const int s = sentencia(t, tabla, clave, columnas, fijas);
    int id = t.siguiente ? *t.siguiente : maximo(tabla, clave) + 1;
    if (!porLotes_) {
        id = insertarYa(t, s, id, valores);
    } else {
        Espera e{s, {id}};
        e.valores += valores;
        t.espera.push_back(std::move(e));
        const int lote = std::min(lote_, kMaxValores / int(t.espera.back().valores.size()));
        if (int(t.espera.size()) >= lote) enviar(t);
    }
    t.siguiente = id + 1;
    // A table that grows inside the import keeps the statistics of its size before it: the
    // server then walks the whole table for each lookup. Fresh statistics each time it has
    // grown fourfold.
    if (MotorActual() == Motor::PostgreSQL && ++t.filas == t.umbral) {
        enviar(t);
        EjecutarSql(u"ANALYZE "_s + tabla);
        t.umbral *= 4;
    }
    return id;
}

int AltasImportacion::insertarYa(Tabla& t, int s, int id, const QVariantList& valores)
{
    const QString& sql = t.sentencias[size_t(s)].texto(1);
    for (int intento = 0; intento < kIntentosClave; ++intento) {
        QSqlQuery& c = SentenciaPreparada(sql);
        c.addBindValue(id);
        for (const QVariant& v : valores) c.addBindValue(v);
        if (!c.exec()) LanzarErrorSql(c.lastError(), sql);
        if (c.numRowsAffected() == 1) return id;
        // The row may clash on another unique column: a new key would never help.
        if (!ValorSql(u"SELECT 1 FROM "_s + t.nombre + u" WHERE "_s + t.clave + u" = ?"_s, {id}).isValid())
            throw ErrorBaseDatos(u"-1"_s, u"Una fila nueva de %1 repite un valor que otra fila ya guardada tiene y que no puede repetirse."_s
                                              .arg(t.nombre));
        id = std::max(id + 1, maximo(t.nombre, t.clave) + 1);
    }
    throw ErrorBaseDatos(u"-1"_s, u"Otras estaciones toman las claves nuevas de %1: no se encontró una libre tras %2 intentos."_s
                                      .arg(t.nombre)
                                      .arg(kIntentosClave));
}

void AltasImportacion::actualizar(const QString& tabla, const QString& clave, const QVector<posteo::ColumnaTipada>& columnas, int id,
                                  const QVariantList& valores)
{
    Tabla& t = tablas_[tabla];
    // One statement writes a row once, and one column set.
    if (t.cambiadas.contains(id) || (!t.cambios.isEmpty() && (t.claveCambios != clave || t.columnasCambios != columnas))) enviar(t);
    t.nombre = tabla;
    t.claveCambios = clave;
    t.columnasCambios = columnas;
    t.cambios.append(QVariantList{id} + valores);
    t.cambiadas.insert(id);
    if (!porLotes_ || t.cambios.size() >= lote_) enviar(t);
}

void AltasImportacion::trasCambios(const QString& tabla, std::function<void()> f) { tablas_[tabla].tras = std::move(f); }

void AltasImportacion::antesDe(const QString& sql)
{
    for (auto& [nombre, t] : tablas_)
        if ((!t.espera.empty() || !t.cambios.isEmpty()) && nombra(sql, nombre)) enviar(t);
}

void AltasImportacion::enviar(const QString& tabla)
{
    auto it = tablas_.find(tabla);
    if (it != tablas_.end()) enviar(it->second);
}

void AltasImportacion::enviar()
{
    for (auto& [nombre, t] : tablas_) enviar(t);
}

QStringList AltasImportacion::tablas() const
{
    QStringList r;
    for (const auto& [nombre, t] : tablas_)
        if (!t.sentencias.empty()) r << nombre;
    return r;
}

int AltasImportacion::maximo(const QString& tabla, const QString& clave)
{
    return enteroSql(ValorSql(u"SELECT MAX("_s + clave + u") FROM "_s + tabla));
}

// One text per column set; the callers pass the same lists each row, so the match is cheap.
int AltasImportacion::sentencia(Tabla& t, const QString& tabla, const QString& clave, const QStringList& columnas, const Fijas& f)
{
    for (size_t i = 0; i < t.sentencias.size(); ++i)
        if (t.sentencias[i].columnas == columnas && t.sentencias[i].fijas == f.columnas) return int(i);
    t.nombre = tabla;
    t.clave = clave;
    const QString extra = f.columnas.isEmpty() ? QString() : u", "_s + f.columnas;
    const QString literales = f.valores.isEmpty() ? QString() : u", "_s + f.valores;
    t.sentencias.push_back({columnas, f.columnas,
                            u"INSERT INTO "_s + tabla + u" ("_s + clave + u", "_s + columnas.join(u", "_s) + extra + u") VALUES "_s,
                            u"(?"_s + QString(u", ?"_s).repeated(columnas.size()) + literales + u")"_s,
                            {}});
    return int(t.sentencias.size() - 1);
}

void AltasImportacion::enviar(Tabla& t)
{
    const size_t total = t.espera.size();
    for (size_t i = 0; i < total;) {
        const int s = t.espera[i].sentencia;
        size_t fin = i;
        while (fin < total && t.espera[fin].sentencia == s) ++fin;
        const int lote = std::max(1, std::min(lote_, kMaxValores / int(t.espera[i].valores.size())));
        while (i < fin) {
            int n = lote_;
            while (n > lote || size_t(n) > fin - i) n /= 2;
            const QString& sql = t.sentencias[size_t(s)].texto(n);
            QSqlQuery& c = SentenciaPreparada(sql);
            for (size_t k = i; k < i + size_t(n); ++k)
                for (const QVariant& v : t.espera[k].valores) c.addBindValue(v);
            if (!c.exec()) LanzarErrorSql(c.lastError(), sql);
            if (c.numRowsAffected() != n) throw ClaveTomada();
            i += size_t(n);
        }
    }
    t.espera.clear();
    // The rows added first: a change may be to one of them.
    if (!t.cambios.isEmpty()) posteo::ActualizarPorClave(t.nombre, t.claveCambios, t.columnasCambios, t.cambios);
    t.cambios.clear();
    t.cambiadas.clear();
    if (t.tras) t.tras();
}

} // namespace zelbo::sincro
