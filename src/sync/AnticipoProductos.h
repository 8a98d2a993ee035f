#pragma once
// The product lookups of the rows ahead, read in one statement.
//
// Each row of a product file that names a product not seen yet in the file looks it up by
// code, barcode (and, for distributors, name): a statement a row leaves a large file waiting
// on the server's answers. The rows ahead are looked up together instead: one statement reads
// every product any of their values finds, and each row's answer is the first of those its own
// values find. The databases compare these texts without letter case, each by its own rules,
// so where a text might or might not equal another the answer is left open. An answer stands
// for its row unless what the import wrote to the products since might change it; a row
// without one looks itself up.

#include <QSet>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace zelbo::sincro {

/// What a row looks its product up by; empty values match nothing.
struct ClaveProducto {
    QString codigo, codBar, nombre;
    bool operator<(const ClaveProducto& o) const { return std::tie(codigo, codBar, nombre) < std::tie(o.codigo, o.codBar, o.nombre); }
    bool operator==(const ClaveProducto& o) const { return codigo == o.codigo && codBar == o.codBar && nombre == o.nombre; }
    bool vacia() const { return codigo.isEmpty() && codBar.isEmpty() && nombre.isEmpty(); }
};

/// The first product (by key) a lookup finds, with one more column; key 0 when none.
using ProductoHallado = std::pair<int, QVariant>;

class AnticipoProductos {
public:
    static constexpr int kMaxClaves = 256;

    /// `otra`: the column read with the key; `conNombre`: the name is a condition too.
    AnticipoProductos(const QString& otra, bool conNombre) : otra_(otra), conNombre_(conNombre) {}

    /// The lookup one row runs by itself, as a statement and its values.
    std::pair<QString, QVariantList> consulta(const ClaveProducto& c) const;
    /// Looks `claves` (at most kMaxClaves) up in one statement; earlier answers are dropped.
    void leer(const std::vector<ClaveProducto>& claves);
    /// The answer read for `c`; nothing when it was left open or what the import wrote since
    /// might change it. `leida`: whether the last `leer` looked `c` up at all.
    std::optional<ProductoHallado> respuesta(const ClaveProducto& c, bool& leida) const;
    /// The import added or changed product `id`, now holding these values.
    void escrito(int id, const ClaveProducto& valores);

private:
    // Texts a column holds, as far as an equality lookup needs: Latin-1 ones in small letters,
    // and whether any holds another character.
    struct Textos {
        QSet<QString> plegados;
        bool otros = false;
        void agregar(const QString& v);
        bool podriaContener(const QString& v) const;
    };

    QString otra_;
    bool conNombre_;
    std::map<ClaveProducto, std::optional<ProductoHallado>> respuestas_;
    Textos codigos_, codBars_, nombres_; ///< written since the answers were read
    QSet<int> escritos_;
};

} // namespace zelbo::sincro
