/*
 * Prepares the rows in which serial numbers are entered, one for each unit of an item that carries
 * them. UnidadesDeLineas turns document lines into blank rows, and SeriesDeMovimiento reads the
 * serials a stored movement already has. CombinarSeries then matches serials already entered
 * against the units now needed, using up the units as it goes. Items are matched by the pair of
 * product and derived-product key.
 */
#include "catalog/Series.h"

#include "core/Conexion.h"
#include "core/Conversion.h"

#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace zelbo::series {

namespace {

struct Articulo {
    int idProducto = -1;
    int idDerivado = -1;
    bool hallado = false;
    QString codigo;
    QString producto;
    QString valor1;
};

/// One read per item; consecutive lines of the same item reuse it.
class BuscadorArticulos {
public:
    // Returns a reference to the single kept item, so it holds only until the next call. An item
    // that was not found is kept as well and is not read again while its lines follow each other.
    const Articulo& buscar(int idProducto, int idDerivado)
    {
        if (ultimo_.idProducto == idProducto && ultimo_.idDerivado == idDerivado) return ultimo_;
        // Replacing the whole struct clears the previous item's texts, which would otherwise
        // remain when the new one is not found.
        ultimo_ = Articulo{idProducto, idDerivado};
        QSqlQuery q = idDerivado == 0
                          ? EjecutarSql(QStringLiteral("SELECT Codigo, Producto, Valor1 FROM Productos WHERE IdProducto = ?"), {idProducto})
                          : EjecutarSql(QStringLiteral("SELECT Codigo, Derivado, Valor1 FROM Derivados WHERE IdProducto = ? AND IdDerivado = ?"),
                                        {idProducto, idDerivado});
        if (q.next()) {
            ultimo_.hallado = true;
            ultimo_.codigo = q.value(0).toString();
            ultimo_.producto = q.value(1).toString();
            ultimo_.valor1 = q.value(2).toString().trimmed();
        }
        return ultimo_;
    }

private:
    Articulo ultimo_;
};

int entero(const QString& texto) { return int(RedondeoBancario(Val(texto))); }

} // namespace

QVector<FilaSerie> UnidadesDeLineas(const QVector<LineaSerie>& lineas)
{
    QVector<FilaSerie> filas;
    BuscadorArticulos articulos;
    for (const LineaSerie& l : lineas) {
        // A null kind counts as a product.
        if (!l.tipo.isNull() && entero(l.tipo) != 1) continue; // services carry no serials
        const double cantidad = RedondeoBancario(Val(l.cantidad));
        if (cantidad <= 0) continue;
        const Articulo& a = articulos.buscar(entero(l.idProducto), entero(l.idDerivado));
        if (!a.hallado || a.valor1 != QLatin1String("2")) continue;
        // Checked before any row of the line is built, and only for items with serials, so a large
        // quantity of another item passes. The exception carries the product's name.
        if (cantidad > kMaxUnidadesLinea) throw std::length_error(a.producto.toStdString());
        // A quantity of 3 gives three rows that differ in nothing until serials are entered.
        for (int i = 0; i < int(cantidad); ++i) {
            FilaSerie f;
            f.IdProducto = a.idProducto;
            f.IdDerivado = a.idDerivado;
            f.Codigo = a.codigo;
            f.Producto = a.producto;
            filas.append(f);
        }
    }
    return filas;
}

// Leaves `Codigo` and `Producto` empty; CombinarSeries fills them in from the item.
QVector<FilaSerie> SeriesDeMovimiento(int idMovPV)
{
    QVector<FilaSerie> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NSerie.IdPadre, NSerie.IdProducto, NSerie.IdDerivado, NSerie.NSerie, NSerie.NSerieFin "
                                             "FROM DetalleMovPVenta JOIN MovPVNSerie ON MovPVNSerie.IdDetMovPV = DetalleMovPVenta.IdDetMovPV "
                                             "JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie "
                                             "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY NSerie.IdNSerie"),
                              {idMovPV});
    while (q.next()) {
        FilaSerie f;
        f.IdPadre = q.value(0).toInt();
        f.IdProducto = q.value(1).toInt();
        f.IdDerivado = q.value(2).toInt();
        f.NSerie = q.value(3).toString();
        f.NSerieFin = q.value(4).toString();
        filas.append(f);
    }
    return filas;
}

// Serials claim units in their order, so of two single serials and one unit the second is dropped.
// `mostrarEliminado` is only ever set to true here, so the caller must initialise it.
QVector<FilaSerie> CombinarSeries(const QVector<FilaSerie>& llevadas, QVector<FilaSerie>& unidades, bool& mostrarEliminado)
{
    QVector<FilaSerie> nuevo;
    BuscadorArticulos articulos;
    auto quitarUnidades = [&unidades](const FilaSerie& n, qint64 cuantas) {
        for (qsizetype i = 0; i < unidades.size() && cuantas > 0;) {
            if (unidades[i].IdProducto == n.IdProducto && unidades[i].IdDerivado == n.IdDerivado) {
                // The next element moves into position i, so i advances only when nothing is
                // removed.
                unidades.removeAt(i);
                --cuantas;
            } else {
                ++i;
            }
        }
    };
    auto quedan = [&unidades](const FilaSerie& n) {
        return std::count_if(unidades.begin(), unidades.end(), [&n](const FilaSerie& u) {
            return u.IdProducto == n.IdProducto && u.IdDerivado == n.IdDerivado;
        });
    };
    for (const FilaSerie& c : llevadas) {
        FilaSerie n = c;
        n.Eliminado.reset();
        const Articulo& a = articulos.buscar(c.IdProducto, c.IdDerivado);
        if (a.hallado) {
            n.Codigo = a.codigo;
            n.Producto = a.producto;
        }
        const qint64 libres = quedan(n);
        if (c.NSerieFin.isEmpty()) {
            if (libres == 0) continue; // a single serial without a unit is dropped
            quitarUnidades(n, 1);
            n.Eliminado = 0;
        } else if (libres > 0) {
            // A range of 3 serials with 5 units free takes 3 and leaves 2 blank rows. With only 2
            // free it keeps its first serial, takes 1 and leaves 1 blank.
            const qint64 k = ContarRango(c.NSerie, c.NSerieFin);
            if (libres < k) {
                n.NSerieFin.clear(); // the range shrinks to its first serial
                quitarUnidades(n, 1);
            } else {
                quitarUnidades(n, k);
            }
        } else {
            // No unit is left for the range: the row stays, cut to its first serial and marked -1,
            // instead of being dropped like a single serial.
            n.NSerieFin.clear();
            n.Eliminado = -1;
            mostrarEliminado = true;
        }
        nuevo.append(n);
    }
    // The units nobody claimed follow the serials as blank rows.
    nuevo += unidades;
    // Emptied only after the append above; from here on it is a second result, with one blank row
    // for each row marked -1.
    unidades.clear();
    for (const FilaSerie& n : nuevo) {
        if (n.Eliminado == -1) {
            FilaSerie u;
            u.IdProducto = n.IdProducto;
            u.IdDerivado = n.IdDerivado;
            unidades.append(u);
        }
    }
    return nuevo;
}

// The stable sort keeps the serials of one item in the order they had.
void OrdenarPorArticulo(QVector<FilaSerie>& filas)
{
    std::stable_sort(filas.begin(), filas.end(), [](const FilaSerie& a, const FilaSerie& b) {
        return a.IdProducto != b.IdProducto ? a.IdProducto < b.IdProducto : a.IdDerivado < b.IdDerivado;
    });
}

} // namespace zelbo::series
