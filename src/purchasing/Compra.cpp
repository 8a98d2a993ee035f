#include "purchasing/Compra.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"

#include <QSet>
#include <QSqlQuery>

namespace zelbo::compras {

QVector<ColumnaLinea> EsquemaCompra()
{
    const auto centro = Qt::AlignCenter;
    const auto izq = Qt::AlignLeft | Qt::AlignVCenter;
    const auto der = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Cantidad"), 80, centro, EditorColumna::Numero},
        {QStringLiteral("Producto"), 287, izq},
        {QStringLiteral("Precio"), 87, der, EditorColumna::Numero},
        {QStringLiteral("Importe"), 87, der, EditorColumna::Numero},
        {QStringLiteral("IdProducto"), 0},
        {QStringLiteral("Lote"), 67, centro},
        {QStringLiteral("Fecha V."), 87, izq, EditorColumna::Fecha},
        {QStringLiteral("Unidades"), 0},
        {QStringLiteral("Ubicación"), 0},
        {QStringLiteral("Descripción"), 0},
        {QStringLiteral("IdLote"), 0},
        {QStringLiteral("IdDerivado"), 0},
        {QStringLiteral("Combo"), 0},
        {QStringLiteral("UnidadCosto"), 0},
    };
}

QVector<int> AnchosLote() { return {80, 287, 87, 87, 0, 67, 87, 0, 0, 0, 0, 0, 0, 0}; }
QVector<int> AnchosSimple() { return {80, 420, 87, 87, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

bool EsComponente(const LineaGrid& l)
{
    const QString c = Celda(l, col::Combo).trimmed();
    return !c.isEmpty() && LeerNumero(c) >= 0;
}

Totales CalcularTotales(const QVector<LineaGrid>& lineas, Dinero descuento, bool distribuido)
{
    Dinero t;
    for (const LineaGrid& l : lineas) {
        const Dinero a = Dinero::desdeDouble(Numero(l, col::Importe));
        if (Numero(l, col::IdProducto) > 0) t += a;
        else t -= a;
    }
    Totales r;
    r.subTotal = t;
    if (distribuido) {
        r.descuento = descuento;
        r.total = t;
        return r;
    }
    r.descuento = t < descuento ? Dinero() : descuento;
    r.total = t - r.descuento;
    return r;
}

void DistribuirDescuento(QVector<LineaGrid>& lineas, Dinero anterior, Dinero nuevo, Dinero subTotal)
{
    if (subTotal.esCero()) return;
    const Dinero cambio = nuevo > anterior ? nuevo - anterior : anterior - nuevo;
    const double signo = nuevo > anterior ? -1.0 : 1.0;
    for (LineaGrid& l : lineas) {
        if (Celda(l, col::Descripcion).isEmpty()) continue;
        const Dinero a = Dinero::desdeDouble(Numero(l, col::Importe));
        const Dinero nuevoImporte = a + Dinero::desdeDouble(signo * cambio.aDouble() * a.aDouble() / subTotal.aDouble());
        l.celdas[col::Importe] = TextoMonto(nuevoImporte);
        const double q = Numero(l, col::Cantidad);
        if (q != 0) l.celdas[col::Costo] = TextoMonto(LeerNumero(l.celdas[col::Importe]) / q);
    }
}

void DescuentoLinea(LineaGrid& l, double porcentaje)
{
    const double a = Numero(l, col::Importe);
    l.celdas[col::Importe] = TextoMonto(a - a * porcentaje / 100.0);
    const double q = Numero(l, col::Cantidad);
    if (q != 0) l.celdas[col::Costo] = TextoMonto(LeerNumero(l.celdas[col::Importe]) / q);
}

// --- Payments --------------------------------------------------------------------------------

namespace {
const QString kMoneda = QStringLiteral("Q ###,##0.00");
const QString kDolares = QStringLiteral("$ ###,###,##0.00");
} // namespace

Dinero PagosCompra::ValorLocal(const Cheque& c, double tc)
{
    if (c.Moneda == 0) return c.Monto;
    return Dinero::desdeDouble(Redondear(c.Monto.aDouble() * tc, 2));
}

QString PagosCompra::TextoEfectivo(Dinero monto) { return QStringLiteral("Efectivo ") + FormatoNumero(monto, kMoneda); }

QString PagosCompra::TextoCheque(const Cheque& c, bool editado)
{
    return QStringLiteral("Cheque No.") + QString::number(c.Ndoc) + (editado ? QStringLiteral("  ") : QStringLiteral("   "))
        + FormatoNumero(c.Monto, c.Moneda == 0 ? kMoneda : kDolares);
}

QString PagosCompra::TextoNota(const NotaCredito& n)
{
    return QStringLiteral("Nota de Crédito No.") + QString::number(n.Ndoc) + QStringLiteral("   ") + FormatoNumero(n.Monto, kMoneda);
}

void PagosCompra::AgregarPago(int tipo, const QVariantList& d, double tc, int moneda)
{
    auto dinero = [&d](int i) { return Dinero::desdeDouble(Val(d.value(i).toString())); };
    auto entero = [&d](int i) { return qint64(Val(d.value(i).toString())); };
    auto fecha = [&d](int i) {
        const QVariant v = d.value(i);
        return v.metaType().id() == QMetaType::QDate ? v.toDate() : FechaDesdeTexto(v.toString());
    };
    switch (tipo) {
    case PagoEfectivo: {
        // The cash-out dialog's number as typed, or a stored payment's own: the posting reads it.
        Efectivo e{++byIdPago, int(entero(0)), fecha(1), NumeroTecleado::DeValor(d.value(2)), int(entero(4)), dinero(3),
                   d.value(5).toString(), d.value(6).toBool()};
        rsEfectivo.append(e);
        lstDocPago.append({TextoEfectivo(e.Monto), e.Id});
        cyPagos += e.Monto;
        break;
    }
    case PagoCheque: {
        Cheque c{++byIdPago, int(entero(0)), fecha(1), entero(2), d.value(4).toString(), d.value(5).toString(), dinero(3),
                 moneda == 0 ? 0 : 1};
        rsCheques.append(c);
        lstDocPago.append({TextoCheque(c), c.Id});
        cyPagos += ValorLocal(c, tc);
        break;
    }
    case PagoCredito:
        lstDocPago.append({QStringLiteral("Crédito"), 0});
        fechaPago = d.value(0).isNull() ? QDate() : fecha(0);
        break;
    case PagoNotaCredito: {
        NotaCredito n{++byIdPago, int(entero(0)), entero(1), dinero(2)};
        rsNotasCredito.append(n);
        lstDocPago.append({TextoNota(n), n.Id});
        cyPagos += n.Monto;
        break;
    }
    default:
        break;
    }
}

void PagosCompra::Quitar(int indice, double tc)
{
    if (indice < 0 || indice >= lstDocPago.size()) return;
    const int id = lstDocPago[indice].id;
    if (id != 0) {
        for (int k = 0; k < rsCheques.size(); ++k)
            if (rsCheques[k].Id == id) {
                cyPagos -= ValorLocal(rsCheques[k], tc);
                rsCheques.removeAt(k);
                break;
            }
        for (int k = 0; k < rsEfectivo.size(); ++k)
            if (rsEfectivo[k].Id == id) {
                cyPagos -= rsEfectivo[k].Monto;
                rsEfectivo.removeAt(k);
                break;
            }
        for (int k = 0; k < rsNotasCredito.size(); ++k)
            if (rsNotasCredito[k].Id == id) {
                cyPagos -= rsNotasCredito[k].Monto;
                rsNotasCredito.removeAt(k);
                break;
            }
    }
    lstDocPago.removeAt(indice);
    if (!ExistePago(QStringLiteral("Crédito"))) fechaPago = QDate();
}

bool PagosCompra::ExistePago(const QString& texto) const
{
    for (const ItemPago& i : lstDocPago)
        if (i.texto == texto) return true;
    return false;
}

Dinero PagosCompra::PagadoA(double tc) const
{
    Dinero t;
    for (const Efectivo& e : rsEfectivo) t += e.Monto;
    for (const Cheque& c : rsCheques) t += ValorLocal(c, tc);
    for (const NotaCredito& n : rsNotasCredito) t += n.Monto;
    return t;
}

Dinero PagosCompra::UsadoDeNota(int idNota, int salvo) const
{
    Dinero t;
    for (const NotaCredito& n : rsNotasCredito)
        if (n.IdNtCredito == idNota && n.Id != salvo) t += n.Monto;
    return t;
}

// --- Checks ------------------------------------------------------------------------------------

Rechazo ValidarCompra(const EntradaValidacion& e)
{
    const PagosCompra& p = *e.pagos;
    if (e.idProveedor == 0) return {QStringLiteral("¿Proveedor?"), Estilo::Pregunta};
    if (e.total.esCero()) return {QStringLiteral("¿Detalle de Compra?"), Estilo::Pregunta};
    if (e.ingreso && e.destino.isEmpty()) return {QStringLiteral("¿Destino de Ingreso?"), Estilo::Pregunta};
    if (p.lstDocPago.isEmpty()) return {QStringLiteral("Especifique la forma de pago"), Estilo::Informacion};
    // The paid total is taken from the records at today's rate, not from the running sum.
    const Dinero pagado = p.PagadoA(e.tc);
    if (!p.ExistePago(QStringLiteral("Crédito")) && pagado < e.total)
        return {QStringLiteral("Pago(s) menor(es) a total"), Estilo::Informacion};
    if (!e.dolares && pagado > e.total) return {QStringLiteral("Pago(s) mayor(es) a total"), Estilo::Informacion};
    QSet<QString> vistos;
    for (const Cheque& c : p.rsCheques) {
        const QString k = QStringLiteral("%1|%2").arg(c.IdCuenta).arg(c.Ndoc);
        if (vistos.contains(k)) return {QStringLiteral("Pagos con numero de cheque repetido"), Estilo::Critico};
        vistos.insert(k);
    }
    vistos.clear();
    for (const Efectivo& c : p.rsEfectivo) {
        if (c.IdDocRg == 1) continue;
        // A number as it reads ("007" is 7); a bad text as typed, for the posting to refuse.
        const std::optional<qint64> n = c.Ndoc.Leido();
        const QString k = QStringLiteral("%1|%2|%3").arg(c.IdCaja).arg(n ? QString::number(*n) : c.Ndoc.Texto()).arg(c.IdDocRg);
        if (vistos.contains(k)) return {QStringLiteral("Pagos con numero de documento repetido"), Estilo::Critico};
        vistos.insert(k);
    }
    // A line of no quantity would divide by zero in the stock figures and the cost; one below
    // zero would take stock out and average the cost over nothing.
    if (e.lineas)
        for (const LineaGrid& l : *e.lineas)
            if (EsProducto(l) && (!(Numero(l, col::Cantidad) > 0) || !(Numero(l, col::Unidades) > 0)))
                return {QStringLiteral("¿Cantidad? ") + Celda(l, col::Descripcion).trimmed(), Estilo::Pregunta};
    return {};
}

bool LlenarDerivados(ListaEmergente& lista, int idProducto)
{
    QVector<QStringList> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDerivado, Derivado, Cantidad, IdProducto FROM Derivados WHERE IdProducto = ? "
                                             "ORDER BY Cantidad"),
                              {idProducto});
    while (q.next()) filas.append({q.value(0).toString(), q.value(1).toString(), TextoValor(q.value(2)), q.value(3).toString()});
    lista.llenar({QStringLiteral("IdDerivado"), QStringLiteral("Derivado"), QStringLiteral("Cantidad"), QStringLiteral("IdProducto")}, filas,
                 {0, 233, 80, 0});
    return !filas.isEmpty();
}

} // namespace zelbo::compras
