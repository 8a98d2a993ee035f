#include "catalog/Series.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::series {

using posteo::Ejecutar;
using posteo::Preparada;
using posteo::Valor;

namespace {

const QString kCR = QStringLiteral("\r");
const QString kNoSerie = QStringLiteral("No. Serie");

bool entrada(const ContextoSeries& c) { return c.Estado >= 1 && c.Estado <= 99; }

bool refuso(Aviso& aviso, const QString& texto, const QString& reposicion, int estilo = Estilo::Exclamacion,
            const QString& titulo = kNoSerie)
{
    aviso = Aviso{texto, estilo, titulo, !reposicion.isNull(), reposicion};
    return false;
}

bool mismoArticulo(const FilaSerie& f, int p, int d) { return f.IdProducto == p && f.IdDerivado == d; }

/// Whether the stored or captured row x holds serial t, "@" in x's head matching any character.
bool contiene(const FilaSerie& x, const QString& t)
{
    if (x.NSerie.isEmpty() || t.isEmpty()) return false;
    if (t == x.NSerie) return true;
    if (x.NSerieFin.isEmpty()) return false;
    if (t == x.NSerieFin) return true;
    // Serials of one range are as long as its ends: a check that runs over the whole buffer for
    // every row skips the range arithmetic for the rest.
    if (t.size() != x.NSerie.size()) return false;
    return ContarRango(x.NSerie, t) > 0 && ContarRango(t, x.NSerieFin) > 0;
}

/// `propia` is the checked row's index in `filas` (the buffer) or -1 for stored rows.
bool ValidarRepetido(int p, int d, const QString& s, const QString& e, const QVector<FilaSerie>& filas, int propia, Aviso& aviso)
{
    const bool propio = propia >= 0;
    const FilaSerie r{p, d, {}, {}, s, e, 0, std::nullopt};
    for (int i = 0; i < filas.size(); ++i) {
        const FilaSerie& x = filas[i];
        if (i == propia || !mismoArticulo(x, p, d) || x.NSerie.isEmpty()) continue;
        if (e.isEmpty()) {
            if (x.NSerie == s)
                return refuso(aviso, propio ? QStringLiteral("Número de Serie repetido: ") + kCR + s
                                            : QStringLiteral("Número de Serie: ") + kCR + s + kCR + QStringLiteral(" ya fue ingresado."), s);
            if (!x.NSerieFin.isEmpty() && contiene(x, s))
                return refuso(aviso, propio ? QStringLiteral("Número Serie repetido: ") + kCR + s
                                            : QStringLiteral("Número de Serie: ") + kCR + s + kCR + QStringLiteral(" ya fue ingresado"), s);
        } else {
            // Every overlap: a shared end, the same first serial, one range holding the other's start.
            if (!x.NSerieFin.isEmpty() && (x.NSerieFin == e || contiene(x, s) || contiene(r, x.NSerie)))
                return refuso(aviso, propio ? QStringLiteral("Rango de Número Serie repetido: ") + kCR + s + QStringLiteral(" A ") + e
                                            : QStringLiteral("Rango de Número Serie:") + kCR + s + QStringLiteral(" A ") + e + kCR
                                                  + QStringLiteral(" Ya existe en la Base de Datos"),
                              s);
        }
    }
    return true;
}

/// Placeholder serials of the item that are present (at the point when idPVenta is not 0).
QVector<FilaSerie> Comodines(int p, int d, int idPVenta, QVector<int>* ids)
{
    QString sql = QStringLiteral("SELECT IdNSerie, NSerie, NSerieFin FROM NSerie WHERE IdProducto = ? AND IdDerivado = ? "
                                 "AND Estado <> 0 AND Estado < 100 AND NSerie LIKE '%@%'");
    QVariantList valores{p, d};
    if (idPVenta != 0) {
        sql += QStringLiteral(" AND IdPVenta = ?");
        valores << idPVenta;
    }
    QVector<FilaSerie> r;
    QSqlQuery& q = Preparada(sql + QStringLiteral(" ORDER BY IdNSerie"), valores);
    while (q.next()) {
        FilaSerie f;
        f.IdProducto = p;
        f.IdDerivado = d;
        f.NSerie = q.value(1).toString();
        f.NSerieFin = q.value(2).toString();
        r.append(f);
        if (ids) ids->append(q.value(0).toInt());
    }
    q.finish();
    return r;
}

/// A serial issued against a placeholder of the point: the placeholder's id when it is a range.
bool BuscarComodin(FilaSerie& fila, const QVector<FilaSerie>& comodines, const QVector<int>& ids, Aviso& aviso)
{
    const QString& s = fila.NSerie;
    const QString& e = fila.NSerieFin;
    for (int i = 0; i < comodines.size(); ++i) {
        const FilaSerie& x = comodines[i];
        if (x.NSerie == s && (e.isEmpty() || x.NSerieFin == e)) {
            fila.IdPadre = e.isEmpty() && !x.NSerieFin.isEmpty() ? ids[i] : 0;
            return true;
        }
    }
    for (int i = 0; i < comodines.size(); ++i) {
        const FilaSerie& x = comodines[i];
        if (x.NSerieFin.isEmpty()) continue;
        const bool entra = e.isEmpty()
                               ? ContarRango(x.NSerie, s) > 0 && (ContarRango(s, x.NSerieFin) > 0 || x.NSerieFin == s)
                               : (x.NSerie == s ? ContarRango(e, x.NSerieFin) > 0
                                                : ContarRango(x.NSerie, s) > 0 && (ContarRango(e, x.NSerieFin) > 0 || x.NSerieFin == e));
        if (entra) {
            fila.IdPadre = ids[i];
            return true;
        }
    }
    if (e.isEmpty()) return refuso(aviso, QStringLiteral("Número de Serie: ") + kCR + s + kCR + QStringLiteral(" no ha sido ingresado"), s);
    return refuso(aviso, QStringLiteral("Rango de Número Serie:") + kCR + s + QStringLiteral(" A ") + e + kCR + QStringLiteral(" no ha sido ingresado"), s);
}

struct Guardada {
    int idNSerie = 0;
    int idPVenta = 0;
    QString nSerie;
    QString nSerieFin;
    int estado = 0;
};

QString escaparLike(const QString& t)
{
    QString r;
    for (const QChar c : t) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_')) r += QLatin1Char('!');
        r += c;
    }
    return r;
}

bool soloDigitos(QStringView t)
{
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

/// The state the serial had as of the movements before `idMovPVBD`: its latest earlier link.
std::optional<int> estadoPrevio(int idNSerie, int idMovPVBD)
{
    const QVariant v = Valor(QStringLiteral("SELECT MovPVNSerie.Estado FROM MovPVNSerie JOIN DetalleMovPVenta "
                                            "ON DetalleMovPVenta.IdDetMovPV = MovPVNSerie.IdDetMovPV "
                                            "WHERE MovPVNSerie.IdNSerie = ? AND DetalleMovPVenta.IdMovPV < ? "
                                            "ORDER BY DetalleMovPVenta.IdMovPV DESC, MovPVNSerie.Estado DESC LIMIT 1"),
                             {idNSerie, idMovPVBD});
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}

/// The first stored serial of the item that holds the row (a range: holds both its ends) and is
/// present (op "<") or issued (op ">"). SQL narrows by item and state, to the exact text or to
/// the live ranges of the item; heads and tails are compared here with the range arithmetic,
/// so no stored text is ever cast.
std::optional<Guardada> ConsultarSerie(const FilaSerie& fila, bool presentes, const ContextoSeries& c)
{
    const QString& s = fila.NSerie;
    const QString& e = fila.NSerieFin;
    const int k = DigitosFinales(s);
    const int largo = int(s.size());
    const QString cabeza = s.left(largo - k);

    // For a stored movement a single serial is judged by its earlier link (a sale also admits one
    // without any), a range by its earlier link or else its current state.
    auto admitir = [&](Guardada& g) {
        std::optional<int> previo;
        if (c.IdMovPVBD != 0) previo = estadoPrevio(g.idNSerie, c.IdMovPVBD);
        if (c.IdMovPVBD != 0 && e.isEmpty() && !previo) return c.Estado > 100 && (presentes ? g.estado < 100 : g.estado > 100);
        if (previo) g.estado = *previo;
        return presentes ? g.estado < 100 : g.estado > 100;
    };
    auto leer = [](QSqlQuery& q) {
        QVector<Guardada> r;
        while (q.next())
            r.append(Guardada{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(), q.value(4).toInt()});
        q.finish();
        return r;
    };
    const QString columnas = QStringLiteral("SELECT IdNSerie, IdPVenta, NSerie, NSerieFin, Estado FROM NSerie ");

    if (e.isEmpty()) {
        QSqlQuery& q = Preparada(columnas + QStringLiteral("WHERE NSerie = ? AND COALESCE(NSerieFin, '') = '' AND IdProducto = ? "
                                                            "AND IdDerivado = ? AND Estado <> 0 ORDER BY IdNSerie"),
                                  {s, fila.IdProducto, fila.IdDerivado});
        for (Guardada& g : leer(q))
            if (admitir(g)) return g;
        if (k == 0) return std::nullopt; // without a tail only the text itself matches
    }
    const qint64 cola = ValorSerie(s, largo - k);
    const qint64 colaFin = e.isEmpty() ? cola : ValorSerie(e, largo - k);
    // A range that holds the serial starts with its head, is as long, and so sorts between the
    // head and the serial itself: the index of live ranges is read over that span only.
    QSqlQuery& q = Preparada(columnas + QStringLiteral("WHERE IdProducto = ? AND IdDerivado = ? AND NSerieFin <> '' AND Estado <> 0 "
                                                       "AND NSerie >= ? AND NSerie <= ? AND NSerie LIKE ? ESCAPE '!' "
                                                       "AND LENGTH(NSerie) = ? ORDER BY IdNSerie"),
                             {fila.IdProducto, fila.IdDerivado, cabeza, s, escaparLike(cabeza) + QLatin1Char('%'), largo});
    for (Guardada& g : leer(q)) {
        if (g.nSerie.size() != largo) continue;
        if (QStringView(g.nSerie).left(cabeza.size()).compare(cabeza, Qt::CaseInsensitive) != 0) continue;
        const QStringView colaIni = QStringView(g.nSerie).mid(largo - k);
        const QStringView colaFinG = QStringView(g.nSerieFin).mid(largo - k);
        if (!soloDigitos(colaIni) || !soloDigitos(colaFinG)) continue;
        const qint64 a = colaIni.toLongLong(), b = colaFinG.toLongLong();
        if (cola >= a && cola <= b && colaFin >= a && colaFin <= b && admitir(g)) return g;
    }
    return std::nullopt;
}

/// Every read of a check in one read transaction when no operation is open: one snapshot, and
/// SQLite takes and drops its file locks once rather than for each of hundreds of lookups.
class LecturaUnica {
public:
    LecturaUnica() : propia_(!Transaccion::enCurso())
    {
        if (propia_) EjecutarSql(QStringLiteral("BEGIN"));
    }
    ~LecturaUnica()
    {
        if (!propia_) return;
        // Nothing was written: a read transaction that cannot commit is rolled back.
        try {
            EjecutarSql(QStringLiteral("COMMIT"));
        } catch (const ErrorBaseDatos&) {
            try { EjecutarSql(QStringLiteral("ROLLBACK")); } catch (const ErrorBaseDatos&) {}
        }
    }
    LecturaUnica(const LecturaUnica&) = delete;
    LecturaUnica& operator=(const LecturaUnica&) = delete;

private:
    bool propia_;
};

} // namespace

bool ValidarSerie(QVector<FilaSerie>& filas, int i, const ContextoSeries& c, Aviso& aviso)
{
    FilaSerie& fila = filas[i];
    const QString s = fila.NSerie;
    const QString e = fila.NSerieFin;
    const int p = fila.IdProducto;
    const int d = fila.IdDerivado;
    if (s.isEmpty()) return refuso(aviso, QStringLiteral("Faltan números de serie a ingresar"), QString());
    if (!ValidarRepetido(p, d, s, e, filas, i, aviso)) return false;

    const std::optional<Guardada> r = ConsultarSerie(fila, true, c);
    if (r && r->estado < 0 && -r->estado != c.IdMovPVBD)
        return refuso(aviso, QStringLiteral("El Número de Serie: ") + kCR + s + kCR + QStringLiteral(" esta bloqueado"), QString(),
                      Estilo::Critico, QStringLiteral("Números de Serie"));
    if (entrada(c)) {
        if (r) {
            if (e.isEmpty()) return refuso(aviso, QStringLiteral("Número de Serie: ") + kCR + s + kCR + QStringLiteral(" ya fue ingresado"), s);
            return refuso(aviso, QStringLiteral("Rango de Número Serie:") + kCR + s + QStringLiteral(" A ") + e + kCR
                                     + QStringLiteral(" Ya existe en la Base de Datos"),
                          s);
        }
        return ValidarRepetido(p, d, s, e, Comodines(p, d, 0, nullptr), -1, aviso);
    }
    if (r) {
        if (r->idPVenta != c.IdPVenta)
            return refuso(aviso, QStringLiteral("El número de serie ") + r->nSerie + kCR + QStringLiteral(" no se encuentra en esta bodega"),
                          r->nSerie, Estilo::Critico, QStringLiteral("Número de Serie"));
        if (!r->nSerieFin.isEmpty()) fila.IdPadre = r->idNSerie;
        return true;
    }
    QVector<int> ids;
    const QVector<FilaSerie> comodines = Comodines(p, d, c.IdPVenta, &ids);
    Aviso noHallado;
    if (BuscarComodin(fila, comodines, ids, noHallado)) return true;
    if (!c.ventaSinExist) {
        aviso = noHallado;
        return false;
    }
    if (!ConsultarSerie(fila, false, c)) return true; // never issued: sold without stock
    if (e.isEmpty()) return refuso(aviso, QStringLiteral("Número de Serie: ") + kCR + s + kCR + QStringLiteral(" ya fue egresado"), s);
    return refuso(aviso, QStringLiteral("Rango de Número Serie:") + kCR + s + QStringLiteral(" A ") + e + kCR + QStringLiteral(" Ya fueron egresados"), s);
}

bool ValidarSeries(QVector<FilaSerie>& filas, const QVector<FilaSerie>& unidades, const ContextoSeries& c, Aviso& aviso)
{
    const LecturaUnica lectura;
    if (c.IdMovPVBD != 0) {
        for (const FilaSerie& f : filas) {
            const auto marcadas = std::count_if(filas.begin(), filas.end(), [&f](const FilaSerie& x) {
                return mismoArticulo(x, f.IdProducto, f.IdDerivado) && x.Eliminado == -1;
            });
            const auto debidas = std::count_if(unidades.begin(), unidades.end(), [&f](const FilaSerie& x) {
                return mismoArticulo(x, f.IdProducto, f.IdDerivado);
            });
            if (marcadas != debidas)
                return refuso(aviso, QStringLiteral("Los números de serie no coinciden ") + kCR + QStringLiteral(" con la cantidad del producto: ") + kCR
                                         + f.Producto,
                              QString(), Estilo::Critico, QStringLiteral("Números de Serie"));
        }
    }
    for (int i = 0; i < filas.size(); ++i) {
        FilaSerie& f = filas[i];
        if (c.IdMovPVBD != 0 && f.Eliminado == -1) continue;
        f.NSerie = f.NSerie.trimmed();
        f.NSerieFin = f.NSerieFin.trimmed();
        if (!ValidarSerie(filas, i, c, aviso)) return false;
    }
    return true;
}

} // namespace zelbo::series
