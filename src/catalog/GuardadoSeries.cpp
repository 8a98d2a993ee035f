/*
 * Writes the serial numbers captured for a movement and links them to its stored lines.
 * GuardarSeries removes the links of a movement that was already stored, then hands the rows in
 * sorted order to guardarFila, which lets cortarPadre split the range a row is issued from and
 * then finds or inserts the row's own serial. The list of formerly linked ids runs through the
 * whole pass: ids still in use are struck from it, and the rest go back into stock. No transaction
 * is opened here, so after a throw the caller has to undo the earlier writes.
 */
#include "catalog/Series.h"

#include "core/Conexion.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace zelbo::series {

using posteo::Ejecutar;
using posteo::Preparada;
using posteo::Valor;

namespace {

// Serial texts are stored as '' when empty, never NULL: lookups compare them as texts.
QVariant texto(const QString& s) { return s.isEmpty() ? QVariant(QString::fromLatin1("")) : QVariant(s); }

// One stored line of the movement, with the point of sale of the movement it belongs to.
struct Linea {
    int idDetMovPV;
    int idProducto;
    int idPVenta;
};

// Texts and state come as arguments rather than from `r`, because cortarPadre uses the same insert
// for the pieces left of a range; `r` gives just the product and presentation. A returned key of 0
// counts as a failed insert and throws.
int insertarSerie(const FilaSerie& r, int idPadre, int idPVenta, const QString& nSerie, const QString& nSerieFin, int estado)
{
    const int id = mdlPrincipal::InsertarRegistro(QStringLiteral("NSerie(IdNSerie,IdProducto,IdDerivado,IdPadre,IdPVenta,NSerie,NSerieFin,Estado)"),
                                                  QStringLiteral("IdNSerie"), 0,
                                                  {r.IdProducto, r.IdDerivado, idPadre, idPVenta, texto(nSerie), texto(nSerieFin), estado});
    if (id == 0) throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No se pudo guardar el número de serie ") + nSerie);
    return id;
}

struct Padre {
    QString inicio;
    QString fin;
    int estado = 0;
};

// Reads the parent as it is stored now, not as the row remembers it; a parent that no longer
// exists stops the save.
Padre leerPadre(const FilaSerie& r)
{
    QSqlQuery& q = Preparada(QStringLiteral("SELECT NSerie, NSerieFin, Estado FROM NSerie WHERE IdNSerie = ?"), {r.IdPadre});
    if (!q.next()) {
        q.finish();
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("No existe el rango de números de serie de ") + r.NSerie);
    }
    const Padre p{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()};
    // The values are copied out first, because finish() releases the result so the statement can
    // run again with another key.
    q.finish();
    return p;
}

// Turns a refusal of the check into an exception with the same text. The rows go in by reference,
// since the check may change the parent of row i.
void revisar(QVector<FilaSerie>& filas, int i, const ContextoSeries& c)
{
    Aviso aviso;
    if (!ValidarSerie(filas, i, c, aviso)) throw ErrorBaseDatos(QStringLiteral("-1"), aviso.texto);
}

/// Cuts the stored range or placeholder that row r is issued from into the parts that stay.
void cortarPadre(QVector<FilaSerie>& filas, int i, int idPVenta, const ContextoSeries& c)
{
    FilaSerie& r = filas[i];
    // The count includes r itself, so more than 1 means another row names the same parent.
    const auto hermanas = std::count_if(filas.begin(), filas.end(), [&r](const FilaSerie& x) { return x.IdPadre == r.IdPadre; });
    // An earlier row of this run, or another station since the check, may have cut the parent:
    // the check then points r at the remainder that holds it, or refuses it and the save stops.
    const bool revisado = hermanas > 1 || c.IdMovPVBD > 0;
    if (revisado) revisar(filas, i, c);
    Padre p = leerPadre(r);
    // A lone row of a new movement is checked only if its parent turns out to be replaced already;
    // the parent is then read again, as r may name another one by now.
    if (p.estado == codigos::EstadosNSerie::Borrado && !revisado) {
        revisar(filas, i, c);
        p = leerPadre(r);
    }
    if (p.estado == codigos::EstadosNSerie::Borrado) return; // a replaced range is never cut again
    const QString& pInicio = p.inicio;
    const QString& pFin = p.fin;
    const int pEstado = p.estado;

    const int h = std::max(r.NSerieFin.isEmpty() ? LargoPrefijo(r.NSerie, pInicio) : LargoPrefijo(r.NSerie, r.NSerieFin),
                           LargoPrefijo(pInicio, pFin));
    if (h < 0)
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("El número de serie ") + r.NSerie
                                                       + QStringLiteral(" no corresponde al rango ") + pInicio + QStringLiteral(" A ") + pFin);
    // From here the range is plain numbers, with h leading characters left out. For a parent A001
    // to A010, a row A004 to A006 and h = 1: s = 4, e = 6, ps = 1, pe = 10 and ancho = 3. A row
    // without an end is a range of one, so e equals s.
    const qint64 s = ValorSerie(r.NSerie, h);
    const qint64 e = r.NSerieFin.isEmpty() ? s : ValorSerie(r.NSerieFin, h);
    const qint64 ps = ValorSerie(pInicio, h);
    const qint64 pe = ValorSerie(pFin, h);
    const QString prefijo = pInicio.left(pInicio.size() - DigitosFinales(pInicio));
    const int ancho = int(pInicio.size()) - h;

    // Replaced first and only while live: of two stations cutting the same range, the second
    // finds it replaced (or waits for the first to finish) and its whole save rolls back.
    if (Ejecutar(QStringLiteral("UPDATE NSerie SET Estado = 0 WHERE IdNSerie = ? AND Estado <> 0"), {r.IdPadre}) != 1)
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("El rango de números de serie ") + pInicio + QStringLiteral(" A ") + pFin
                                                       + QStringLiteral(" fue modificado en otra estación. Vuelva a intentarlo."));
    // The piece before the row, in the example A001 to A003. Had the row begun at A002, the
    // computed end would equal the start, and A001 is stored as a single serial with an empty end.
    // pEstado was read before the UPDATE, so the piece keeps the parent's live state.
    if (ps <= s - 1) {
        const QString fin = prefijo + RellenarCeros(s - 1, ancho);
        insertarSerie(r, r.IdPadre, idPVenta, pInicio, fin != pInicio ? fin : QString(), pEstado);
    }
    // The piece after the row, in the example A007 to A010; a row ending at A009 leaves the single
    // serial A010. A row that covers the whole parent leaves neither piece.
    if (pe >= e + 1) {
        const QString inicio = prefijo + RellenarCeros(e + 1, ancho);
        if (pFin != inicio)
            insertarSerie(r, r.IdPadre, idPVenta, inicio, pFin, pEstado);
        else
            insertarSerie(r, r.IdPadre, idPVenta, pFin, QString(), pEstado);
    }
}

// Stores one row under the given line. The parent is cut first, because the check inside may point
// the row at another parent, and that one is recorded if the serial is inserted below.
void guardarFila(QVector<FilaSerie>& filas, int i, int idDetMovPV, int idPVenta, const ContextoSeries& c, QVector<int>& viejos)
{
    if (filas[i].IdPadre != 0) cortarPadre(filas, i, idPVenta, c);
    const FilaSerie& r = filas[i];
    // A live row wins over replaced ones with the same texts.
    const QVariant hallado = Valor(QStringLiteral("SELECT IdNSerie FROM NSerie WHERE IdProducto = ? AND IdDerivado = ? AND NSerie = ? "
                                                  "AND COALESCE(NSerieFin, '') = ? ORDER BY CASE WHEN Estado <> 0 THEN 0 ELSE 1 END, IdNSerie LIMIT 1"),
                                   {r.IdProducto, r.IdDerivado, texto(r.NSerie), texto(r.NSerieFin)});
    // No match gives a null value, which reads as 0 and leads to the insert.
    int id = hallado.toInt();
    if (id != 0) {
        // A serial the movement already held is struck from `viejos` and its row stays as it is;
        // one that comes from elsewhere takes the movement's state and point.
        if (!viejos.removeOne(id))
            Ejecutar(QStringLiteral("UPDATE NSerie SET Estado = ?, IdPVenta = ? WHERE IdNSerie = ?"), {c.Estado, idPVenta, id});
    } else {
        id = insertarSerie(r, r.IdPadre, idPVenta, r.NSerie, r.NSerieFin, c.Estado);
    }
    Ejecutar(QStringLiteral("INSERT INTO MovPVNSerie(IdDetMovPV,IdNSerie,Estado) VALUES (?,?,?)"), {idDetMovPV, id, c.Estado});
}

} // namespace

void GuardarSeries(QVector<FilaSerie>& filas, bool quitarEliminados, const ContextoSeries& c, int& idmovpv)
{
    if (quitarEliminados) filas.removeIf([](const FilaSerie& f) { return f.Eliminado == -1; });
    // With no rows left nothing is read or written, and the links of a stored movement stay.
    if (filas.isEmpty()) return;

    QVector<int> viejos;
    if (c.IdMovPVBD != 0) {
        QSqlQuery& q = Preparada(QStringLiteral("SELECT MovPVNSerie.IdNSerie FROM DetalleMovPVenta JOIN MovPVNSerie "
                                                 "ON MovPVNSerie.IdDetMovPV = DetalleMovPVenta.IdDetMovPV "
                                                 "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY MovPVNSerie.IdNSerie"),
                                  {c.IdMovPVBD});
        while (q.next()) viejos.append(q.value(0).toInt());
        // The ids had to be collected before the DELETE, which removes the links that tell which
        // serials the movement held.
        q.finish();
        Ejecutar(QStringLiteral("DELETE FROM MovPVNSerie WHERE IdDetMovPV IN "
                                "(SELECT IdDetMovPV FROM DetalleMovPVenta WHERE IdMovPV = ?)"),
                 {c.IdMovPVBD});
        // Fills in the caller's movement key when it came as 0; the lines below are looked up by
        // it.
        if (idmovpv == 0) idmovpv = c.IdMovPVBD;
    }

    QVector<Linea> lineas;
    {
        QSqlQuery& q = Preparada(QStringLiteral("SELECT DetalleMovPVenta.IdDetMovPV, DetalleMovPVenta.IdProducto, MovPVenta.IdPVenta "
                                                 "FROM DetalleMovPVenta JOIN MovPVenta ON MovPVenta.IdMovPV = DetalleMovPVenta.IdMovPV "
                                                 "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY DetalleMovPVenta.IdDetMovPV"),
                                  {idmovpv});
        while (q.next()) lineas.append(Linea{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
        q.finish();
    }

    // Indices are sorted instead of the rows, so the caller's list keeps its order while the
    // writes follow product, first serial and last serial.
    QVector<int> orden(filas.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(), [&filas](int a, int b) {
        const FilaSerie& x = filas[a];
        const FilaSerie& y = filas[b];
        if (x.IdProducto != y.IdProducto) return x.IdProducto < y.IdProducto;
        if (x.NSerie != y.NSerie) return x.NSerie < y.NSerie;
        return x.NSerieFin < y.NSerieFin;
    });
    for (int i : orden) {
        if (c.guardar && !c.guardar(filas[i])) continue;
        // Every serial of a product goes to that product's first line.
        const auto l = std::find_if(lineas.begin(), lineas.end(), [&](const Linea& x) { return x.idProducto == filas[i].IdProducto; });
        // A row whose product has no line in the movement cannot be linked, so the whole save
        // stops.
        if (l == lineas.end())
            throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("El movimiento no tiene una línea de ") + filas[i].Producto);
        guardarFila(filas, i, l->idDetMovPV, l->idPVenta, c, viejos);
    }
    // A serial taken out of the stored movement goes back into stock at its point when no
    // earlier movement says where it was.
    if (c.IdMovPVBD != 0 && !viejos.isEmpty())
        existencias::DevolverSeries(viejos, Valor(QStringLiteral("SELECT IdPVenta FROM MovPVenta WHERE IdMovPV = ?"), {c.IdMovPVBD}).toInt(),
                                    codigos::EstadosNSerie::EnBodega);
    // The written rows now have serials of their own. Clearing the parent keeps a later save of
    // the same list from cutting the range again; rows the filter left out keep theirs.
    for (FilaSerie& f : filas)
        if (!c.guardar || c.guardar(f)) f.IdPadre = 0;
}

ContextoSeries ContextoDeCaptura(const existencias::CapturaSeries& c, bool ventaSinExist)
{
    ContextoSeries r{c.Estado, c.IdPVenta, c.IdMovPVBD, ventaSinExist};
    if (c.SoloSeries)
        r.guardar = [solo = *c.SoloSeries](const FilaSerie& f) {
            // Product, presentation and both texts must match. An empty list lets no row through,
            // while a capture without a list sets no filter and GuardarSeries writes every row.
            return std::any_of(solo.begin(), solo.end(), [&f](const existencias::SerieCapturada& s) {
                return s.IdProducto == f.IdProducto && s.IdDerivado == f.IdDerivado && s.NSerie == f.NSerie && s.NSerieFin == f.NSerieFin;
            });
        };
    return r;
}

} // namespace zelbo::series
