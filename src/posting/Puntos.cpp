#include "posting/Puntos.h"

#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoSql.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelbo::puntos {

namespace {

using Entero = __int128;

/// `valor / 10^escala`, with the digits of the shortest text that reads back as the double.
struct Decimal {
    Entero valor = 0;
    int escala = 0;
};

Decimal decimal(double v)
{
    if (!std::isfinite(v)) throw ErrorMonto();
    char t[400];
    const auto [fin, ec] = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed);
    if (ec != std::errc()) throw ErrorMonto();
    Decimal d;
    bool negativo = false, fraccion = false;
    for (const char* p = t; p != fin; ++p) {
        if (*p == '-') negativo = true;
        else if (*p == '.') fraccion = true;
        else {
            if (__builtin_mul_overflow(d.valor, Entero(10), &d.valor) || __builtin_add_overflow(d.valor, Entero(*p - '0'), &d.valor))
                throw ErrorMonto();
            if (fraccion) ++d.escala;
        }
    }
    if (negativo) d.valor = -d.valor;
    return d;
}

/// `a × b / 10^escala` truncated toward zero, as whole points.
qint64 truncado(Entero a, Entero b, int escala)
{
    Entero p = 0;
    if (__builtin_mul_overflow(a, b, &p)) throw ErrorMonto();
    // Truncating division step by step is the truncation of the whole quotient.
    for (; escala > 0; escala -= std::min(escala, 18)) {
        Entero divisor = 1;
        for (int i = 0; i < std::min(escala, 18); ++i) divisor *= 10;
        p /= divisor;
    }
    if (p > Entero(std::numeric_limits<qint64>::max()) || p < -Entero(std::numeric_limits<qint64>::max())) throw ErrorMonto();
    return qint64(p);
}

} // namespace

qint64 PorMonto(Dinero monto, double factor)
{
    const Decimal f = decimal(factor);
    return truncado(monto.diezmilesimas(), f.valor, f.escala + 4);
}

qint64 PorCantidad(double cantidad, double porUnidad)
{
    const Decimal a = decimal(cantidad), b = decimal(porUnidad);
    return truncado(a.valor, b.valor, a.escala + b.escala);
}

void Contar(Cuenta& c, const Regla& r, const LineaCuenta& l, bool contar)
{
    if (l.item) c.subtotal += l.monto;
    else c.subtotal -= l.monto;
    if (!contar) return;
    if (r.porMonto()) {
        c.ganados = PorMonto(c.subtotal, r.factor);
        return;
    }
    const double porUnidad = l.porUnidad ? *l.porUnidad : PorUnidad(l.idProducto, l.idDerivado, r.canje);
    if (r.canje) c.canje = RedondeoBancario(double(RedondeoBancario(porUnidad)) * l.cantidad + double(c.canje));
    else c.ganados += PorCantidad(l.cantidad, porUnidad);
}

bool ClienteConPuntos(int idCliente) { return !stPuntosCP.isEmpty() && idCliente > 1; }

double FactorPreferencia() { return Val(mdlPrincipal::ObtenerCampo(stPuntosCP, QStringLiteral(","), 1)); }

double PorUnidad(int idProducto, int idDerivado, bool canje)
{
    return Val(mdlPrincipal::ObtenerDato(QStringLiteral("PuntosProducto"), canje ? QStringLiteral("PuntosC") : QStringLiteral("PuntosA"),
                                         QStringLiteral("IdProducto = ? AND IdDerivado = ?"), {idProducto, idDerivado}));
}

namespace {

double numero(const QString& sql, const QVariantList& valores) { return posteo::Valor(sql, valores).toDouble(); }

/// The returns of the sale other than this one, as the log keys them: their points moves.
const QString kDeOtrasDevoluciones = QStringLiteral("c.IdMov IN (SELECT IdMov FROM Movimientos WHERE Tablas = '4' AND IdLLave = ?) "
                                                    "AND c.IdMov <> ?");

struct Fila {
    int id = 0;
    double libre = 0;
};

void mover(int idMov, int idMovPunto, double puntos)
{
    posteo::Ejecutar(QStringLiteral("INSERT INTO CanjePuntos (IdMov, IdMovPunto, Puntos) VALUES (?, ?, ROUND(?, 6))"), {idMov, idMovPunto, puntos});
    posteo::Ejecutar(QStringLiteral("UPDATE MovPuntos SET Haber = ROUND(Haber + ?, 6) WHERE IdMovPunto = ?"), {puntos, idMovPunto});
}

/// The earned points the returned goods no longer earn, off the sale's row first, then off the
/// rows of the other parts of the sale (`entera`), then off the client's others.
void quitar(int idMov, int idMovVenta, int entera, int idCliente, double faltan)
{
    std::vector<Fila> filas;
    QSqlQuery& q = posteo::Preparada(
        QStringLiteral("SELECT IdMovPunto, ROUND(Debe - Haber, 6), CASE WHEN IdMov = ? THEN 0 WHEN IdMovEntera = ? THEN 1 ELSE 2 END "
                       "FROM MovPuntos WHERE Debe > Haber AND (IdMov = ? OR (IdCliente = ? AND FechaV >= ?)) ORDER BY 3, 1"),
        {idMovVenta, entera, idMovVenta, idCliente, QDate::currentDate()});
    while (q.next()) filas.push_back({q.value(0).toInt(), q.value(1).toDouble()});
    q.finish();
    double tiene = 0;
    for (const Fila& f : filas) tiene += f.libre;
    if (tiene + 0.0000005 < faltan)
        posteo::Rechazar(QStringLiteral("El cliente ya canjeó los puntos que ganó esta mercadería: la devolución le quita %1 "
                                        "y solo tiene %2. No se guardó la devolución.")
                             .arg(TextoValor(QVariant(faltan)), TextoValor(QVariant(std::max(0.0, tiene)))));
    for (const Fila& f : filas) {
        if (faltan <= 0.0000005) break;
        const double t = std::min(f.libre, faltan);
        mover(idMov, f.id, t);
        faltan -= t;
    }
}

/// The spent points of the returned goods, back to the rows the sale took them from, the
/// last taken first.
void devolver(int idMov, int idMovVenta, int idVenta, double faltan)
{
    std::vector<Fila> filas;
    QSqlQuery& q = posteo::Preparada(
        QStringLiteral("SELECT s.IdMovPunto, ROUND(s.Puntos + COALESCE((SELECT SUM(c.Puntos) FROM CanjePuntos c WHERE c.IdMovPunto = s.IdMovPunto "
                       "AND c.Puntos < 0 AND ")
            + kDeOtrasDevoluciones + QStringLiteral("), 0), 6) FROM CanjePuntos s WHERE s.IdMov = ? ORDER BY s.IdMovPunto DESC"),
        {idVenta, idMov, idMovVenta});
    while (q.next()) filas.push_back({q.value(0).toInt(), q.value(1).toDouble()});
    q.finish();
    for (const Fila& f : filas) {
        if (faltan <= 0.0000005) break;
        const double t = std::min(f.libre, faltan);
        if (t > 0) mover(idMov, f.id, -t);
        faltan -= t;
    }
}

} // namespace

QHash<int, Devuelto> VendidoYDevuelto(int idVenta)
{
    QHash<int, Devuelto> r;
    QSqlQuery& q = posteo::Preparada(
        QStringLiteral("SELECT p.IdProducto, (SELECT SUM(d.Cantidad * CASE WHEN COALESCE(d.IdDerivado, 0) = 0 THEN p.UBase ELSE v.Cantidad END) "
                       "FROM VWDetalleVentas d LEFT JOIN Derivados v ON v.IdDerivado = d.IdDerivado "
                       "WHERE d.IdVenta = ? AND d.IdTipo <> 2 AND d.IdProSer = p.IdProducto), "
                       "(SELECT SUM(l.Cantidad) FROM Movimientos mv JOIN MovPVenta h ON h.IdMov = mv.IdMov "
                       "JOIN DetalleMovPVenta l ON l.IdMovPV = h.IdMovPV WHERE mv.Tablas = '4' AND mv.IdLLave = ? "
                       "AND h.TipoM = 1 AND h.Estado <> 0 AND l.IdProducto = p.IdProducto) "
                       "FROM Productos p WHERE p.IdProducto IN (SELECT IdProSer FROM DetalleVenta WHERE IdVenta = ? AND IdTipo <> 2)"),
        {idVenta, idVenta, idVenta});
    while (q.next()) r.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
    q.finish();
    return r;
}

void AjustarPorDevolucion(int idMovDevolucion, int idVenta, const QVector<std::pair<int, double>>& devueltas)
{
    if (idVenta <= 0 || devueltas.isEmpty() || !Dialecto::existeTabla(QStringLiteral("MovPuntos"))) return;
    int idMovVenta = 0, idCliente = 0;
    {
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdMov, IdCliente FROM Ventas WHERE IdVenta = ?"), {idVenta});
        if (q.next()) {
            idMovVenta = q.value(0).toInt();
            idCliente = q.value(1).toInt();
        }
        q.finish();
    }
    if (idMovVenta == 0) return;
    // His rows are taken before they are read, as a sale spending them takes them.
    {
        QList<int> claves;
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdMovPunto FROM MovPuntos WHERE IdCliente = ? OR IdMov = ? "
                                                        "OR IdMovPunto IN (SELECT IdMovPunto FROM CanjePuntos WHERE IdMov = ?)"),
                                         {idCliente, idMovVenta, idMovVenta});
        while (q.next()) claves << q.value(0).toInt();
        q.finish();
        if (claves.isEmpty()) return;
        orden::TomarPorClave(QStringLiteral("MovPuntos"), QStringLiteral("IdMovPunto"), claves);
    }
    const double gastados = numero(QStringLiteral("SELECT SUM(Puntos) FROM CanjePuntos WHERE IdMov = ?"), {idMovVenta});

    // The rule the sale counted its points by and the whole sale it earned them in (the parts
    // of a split sale still standing, counted together as the screen counted them), as the
    // sale kept them; a sale stored before it kept them goes alone and by today's rule.
    Regla regla{gastados > 0, FactorPreferencia()};
    int entera = 0;
    {
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT Factor, IdMovEntera FROM MovPuntos WHERE IdMov = ? AND Factor IS NOT NULL"),
                                         {idMovVenta});
        if (q.next()) {
            regla.factor = q.value(0).toDouble();
            entera = q.value(1).toInt();
        }
        q.finish();
    }
    std::vector<int> ventas;
    if (!regla.canje && entera != 0) {
        // The parts are all the client's: his rows find them.
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdMov IN (SELECT IdMov FROM MovPuntos "
                                                        "WHERE IdCliente = ? AND IdMovEntera = ?) ORDER BY IdMov, IdVenta"),
                                         {idCliente, entera});
        while (q.next()) ventas.push_back(q.value(0).toInt());
        q.finish();
    }
    if (std::find(ventas.begin(), ventas.end(), idVenta) == ventas.end()) {
        ventas = {idVenta};
        entera = 0;
    }
    const double ganados = entera != 0 ? numero(QStringLiteral("SELECT SUM(Debe) FROM MovPuntos WHERE IdCliente = ? AND IdMovEntera = ?"),
                                                {idCliente, entera})
                                       : numero(QStringLiteral("SELECT SUM(Debe) FROM MovPuntos WHERE IdMov = ?"), {idMovVenta});
    if (ganados <= 0 && gastados <= 0) return;

    // What the goods the client keeps count, line by line as the sale counted them: of this sale
    // the share this return leaves, of its other parts what their own returns left.
    Cuenta queda;
    double movidos = 0;
    for (const int venta : ventas) {
        QHash<int, double> vuelta;
        if (venta == idVenta) {
            for (const auto& [producto, fraccion] : devueltas) vuelta[producto] = std::clamp(fraccion, 0.0, 1.0);
        } else {
            const QHash<int, Devuelto> suyas = VendidoYDevuelto(venta);
            for (auto it = suyas.cbegin(); it != suyas.cend(); ++it)
                if (it->vendido > 0) vuelta[it.key()] = std::clamp(it->devuelto / it->vendido, 0.0, 1.0);
        }
        QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Cantidad, Monto, PuntosU FROM DetalleVenta "
                                                        "WHERE IdVenta = ? ORDER BY IdDetalleV"),
                                         {venta});
        std::vector<LineaCuenta> lineas;
        while (q.next()) {
            LineaCuenta l;
            l.idProducto = q.value(1).toInt();
            l.idDerivado = q.value(2).toInt();
            l.cantidad = q.value(3).toDouble();
            l.monto = Dinero::desdeVariant(q.value(4));
            if (!q.value(5).isNull()) l.porUnidad = q.value(5).toDouble();
            // A service is never returned; a product keeps the share of it not back.
            const double sigue = q.value(0).toInt() == 2 ? 1.0 : 1.0 - vuelta.value(l.idProducto, 0.0);
            if (sigue < 1.0) {
                // At the quantity's stored scale: 5 × (1 − 0.8) is a hair under the 1 kept.
                l.cantidad = Redondear(l.cantidad * sigue, 6);
                l.monto = l.monto * sigue;
            }
            lineas.push_back(l);
        }
        q.finish();
        for (const LineaCuenta& l : lineas) Contar(queda, regla, l);
        movidos += numero(QStringLiteral("SELECT SUM(c.Puntos) FROM CanjePuntos c WHERE ") + kDeOtrasDevoluciones, {venta, idMovDevolucion});
    }

    if (regla.canje) {
        // Spent points come back for the goods; earlier returns gave back theirs (negative rows).
        const double faltan = gastados - std::min<double>(double(queda.canje), gastados) + movidos;
        if (faltan > 0.0000005) devolver(idMovDevolucion, idMovVenta, idVenta, faltan);
    } else {
        const double faltan = ganados - std::min<double>(double(queda.ganados), ganados) - movidos;
        if (faltan > 0.0000005) quitar(idMovDevolucion, idMovVenta, entera, idCliente, faltan);
    }
}

} // namespace zelbo::puntos
