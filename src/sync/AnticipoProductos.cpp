#include "sync/AnticipoProductos.h"

#include "core/Conexion.h"

#include <QSqlQuery>

namespace zelbo::sincro {

namespace {

using namespace Qt::StringLiterals;

// Both databases compare these columns without letter case, each by its own rules: SQLite
// folds ASCII letters only, PostgreSQL folds by its locale. Two texts of Latin-1 characters
// that either calls equal are equal in small letters (a Turkish or Lithuanian locale only
// lowers some of them past Latin-1, and no two alike); of a text with any other character
// nothing is known. So: a text in small letters, or nothing.
std::optional<QString> plegado(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0xff) return std::nullopt;
    return s.toLower();
}

enum class Igualdad { No, Si, Quiza };

Igualdad igual(const QString& buscado, const QString& guardado)
{
    if (buscado.isEmpty() || guardado.isEmpty()) return Igualdad::No;
    if (buscado == guardado) return Igualdad::Si;
    const auto a = plegado(buscado), b = plegado(guardado);
    return a && b && *a != *b ? Igualdad::No : Igualdad::Quiza;
}

struct Hallado {
    int id;
    QVariant otra;
    ClaveProducto valores;
};

// Whether a lookup by `c` finds `p`: yes when a value is the same, no when every value differs
// for both databases, maybe otherwise.
Igualdad encuentra(const ClaveProducto& c, const ClaveProducto& p)
{
    Igualdad r = Igualdad::No;
    for (const Igualdad i : {igual(c.codigo, p.codigo), igual(c.codBar, p.codBar), igual(c.nombre, p.nombre)}) {
        if (i == Igualdad::Si) return i;
        if (i == Igualdad::Quiza) r = i;
    }
    return r;
}

} // namespace

void AnticipoProductos::Textos::agregar(const QString& v)
{
    if (v.isEmpty()) return;
    if (const auto p = plegado(v)) plegados.insert(*p);
    else otros = true;
}

bool AnticipoProductos::Textos::podriaContener(const QString& v) const
{
    if (v.isEmpty()) return false;
    if (otros) return true;
    const auto p = plegado(v);
    return p ? plegados.contains(*p) : !plegados.isEmpty();
}

std::pair<QString, QVariantList> AnticipoProductos::consulta(const ClaveProducto& c) const
{
    QStringList condiciones;
    QVariantList valores;
    for (const auto& [columna, valor] : {std::pair{u"Codigo"_s, c.codigo}, std::pair{u"CodBar"_s, c.codBar}, std::pair{u"Producto"_s, c.nombre}}) {
        if (valor.isEmpty()) continue;
        condiciones << columna + u" = ?"_s;
        valores << valor;
    }
    return {u"SELECT IdProducto, "_s + otra_ + u" FROM Productos WHERE "_s + condiciones.join(u" OR "_s) + u" ORDER BY IdProducto"_s, valores};
}

void AnticipoProductos::leer(const std::vector<ClaveProducto>& claves)
{
    respuestas_.clear();
    codigos_ = codBars_ = nombres_ = Textos{};
    escritos_.clear();
    if (claves.empty()) return;

    // Every product any value finds, by the same equalities the rows' own lookups use. An empty
    // value, like the places past the keys up to the statement's size (a power of two, so that
    // its texts are few), is bound as NULL, which equals nothing.
    int n = 1;
    while (n < int(claves.size())) n *= 2;
    const QString lista = u"("_s + QString(u"?, "_s).repeated(n - 1) + u"?)"_s;
    QString sql = u"SELECT IdProducto, "_s + otra_ + u", Codigo, CodBar, Producto FROM Productos WHERE Codigo IN "_s + lista + u" OR CodBar IN "_s + lista;
    if (conNombre_) sql += u" OR Producto IN "_s + lista;
    QSqlQuery& q = SentenciaPreparada(sql);
    const QVariant nulo(QMetaType::fromType<QString>());
    const auto atar = [&](QString ClaveProducto::*campo) {
        for (int i = 0; i < n; ++i) {
            const QString* v = i < int(claves.size()) ? &(claves[size_t(i)].*campo) : nullptr;
            q.addBindValue(v && !v->isEmpty() ? QVariant(*v) : nulo);
        }
    };
    atar(&ClaveProducto::codigo);
    atar(&ClaveProducto::codBar);
    if (conNombre_) atar(&ClaveProducto::nombre);
    if (!q.exec()) LanzarErrorSql(q.lastError(), sql);
    std::vector<Hallado> hallados;
    while (q.next())
        hallados.push_back({q.value(0).toInt(), q.value(1), {q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}});
    q.finish();

    // A row's answer is the first product its values find; a product that might be found ahead
    // of it leaves the answer open.
    for (const ClaveProducto& c : claves) {
        int seguro = 0, dudoso = 0;
        for (const Hallado& h : hallados) {
            const Igualdad i = encuentra(c, h.valores);
            int& id = i == Igualdad::Si ? seguro : dudoso;
            if (i != Igualdad::No && (id == 0 || h.id < id)) id = h.id;
        }
        std::optional<ProductoHallado> r;
        if (dudoso == 0 || (seguro != 0 && seguro < dudoso)) {
            r = ProductoHallado{0, QVariant()};
            for (const Hallado& h : hallados)
                if (h.id == seguro) r = ProductoHallado{h.id, h.otra};
        }
        respuestas_[c] = r;
    }
}

std::optional<ProductoHallado> AnticipoProductos::respuesta(const ClaveProducto& c, bool& leida) const
{
    auto it = respuestas_.find(c);
    leida = it != respuestas_.end();
    if (!leida || !it->second) return std::nullopt;
    if (codigos_.podriaContener(c.codigo) || codBars_.podriaContener(c.codBar) || (conNombre_ && nombres_.podriaContener(c.nombre)))
        return std::nullopt;
    if (it->second->first != 0 && escritos_.contains(it->second->first)) return std::nullopt;
    return it->second;
}

void AnticipoProductos::escrito(int id, const ClaveProducto& valores)
{
    escritos_.insert(id);
    codigos_.agregar(valores.codigo);
    codBars_.agregar(valores.codBar);
    nombres_.agregar(valores.nombre);
}

} // namespace zelbo::sincro
