#include "purchasing/OrdenCompra.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/Numeracion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"

#include <QSqlQuery>
#include <optional>

namespace zelbo::compras {

using namespace posteo;

QVector<ColumnaLinea> EsquemaOrden()
{
    const auto izq = Qt::AlignLeft | Qt::AlignVCenter;
    const auto der = Qt::AlignRight | Qt::AlignVCenter;
    QVector<ColumnaLinea> e(colOrden::Total);
    e[colOrden::Cantidad] = {QStringLiteral("Cant."), 53, Qt::AlignCenter, EditorColumna::Numero};
    e[colOrden::Descripcion] = {QStringLiteral("Producto"), 287, izq};
    e[colOrden::Costo] = {QStringLiteral("Costo"), 87, der, EditorColumna::Numero};
    e[colOrden::Monto] = {QStringLiteral("Monto"), 87, der, EditorColumna::Numero};
    e[colOrden::Cliente] = {QStringLiteral("Cliente"), 147, izq};
    e[colOrden::Confirmado] = {QStringLiteral("Conf."), 20, izq};
    for (int c : {colOrden::IdProducto, colOrden::Unidades, colOrden::IdCliente, colOrden::DescLarga, colOrden::Item,
                  colOrden::IdDerivado})
        e[c].ancho = 0;
    return e;
}

QString TextoCantidad(double v)
{
    QString s = QString::number(v, 'f', 6);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
    return s;
}

TotalesOrden CalcularTotalesOrden(const QVector<LineaGrid>& lineas, Dinero descuento)
{
    TotalesOrden t;
    for (const LineaGrid& l : lineas) {
        const Dinero monto = Dinero::desdeDouble(LeerNumero(l.celdas.value(colOrden::Monto)));
        if (LeerNumero(l.celdas.value(colOrden::IdProducto)) > 0) t.subTotal += monto;
        else t.subTotal -= monto;
    }
    t.descuento = t.subTotal < descuento ? Dinero() : descuento;
    t.total = t.subTotal - t.descuento;
    return t;
}

qint64 ProximoNumeroOrden()
{
    return ValorSql(QStringLiteral("SELECT COALESCE(MAX(NDoc), 0) + 1 FROM OrdenesCompra")).toLongLong();
}

bool ExisteNumeroOrden(qint64 nDoc)
{
    return ValorSql(QStringLiteral("SELECT NDoc FROM OrdenesCompra WHERE NDoc = ?"), {nDoc}).isValid();
}

namespace {

[[noreturn]] void rechazarNumero(qint64 nDoc)
{
    Rechazar(kNumeroOrdenUsado + QLatin1Char('\r')
             + TextoTenedor(Valor(QStringLiteral("SELECT COALESCE(IdMov, 0) FROM OrdenesCompra WHERE NDoc = ?"), {nDoc}).toInt(),
                            QStringLiteral("otra orden de compra")));
}

void borrarOrden(int idOrden)
{
    Ejecutar(QStringLiteral("DELETE FROM DetalleOrdenCompra WHERE IdOrden = ?"), {idOrden});
    Ejecutar(QStringLiteral("DELETE FROM OrdenesCompra WHERE IdOrden = ?"), {idOrden});
}

} // namespace

namespace {

ResultadoOrden ordenUnaVez(const DatosOrden& d)
{
    Transaccion tx;
    ResultadoOrden r;
    // Nothing typed is an order without a number (0), asked for at the screen.
    const qint64 numero = d.nDoc.Numero();
    r.nDoc = numero;
    // Checked again here: another station may have saved an order with this number since.
    if (d.reemplazar) {
        // The loaded order, when it is the one replaced, is claimed under the movement it was
        // loaded with, which each replacement renews (its key may come back): of two stations
        // replacing it, or one replacing it after another deleted it, the second is refused
        // rather than writing over the other's order or bringing it back.
        if (d.idOrdenCargada > 0) {
            if (Ejecutar(QStringLiteral("DELETE FROM OrdenesCompra WHERE IdOrden = ? AND IdMov = ? AND NDoc = ?"),
                         {d.idOrdenCargada, d.idMovCargada, numero})
                == 1)
                Ejecutar(QStringLiteral("DELETE FROM DetalleOrdenCompra WHERE IdOrden = ?"), {d.idOrdenCargada});
            else if (!Valor(QStringLiteral("SELECT 1 FROM OrdenesCompra WHERE IdOrden = ? AND IdMov = ?"), {d.idOrdenCargada, d.idMovCargada})
                          .isValid())
                Rechazar(QStringLiteral("La orden de compra cambió en otra estación: cárguela de nuevo."));
        }
        QVector<int> ocupadas;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdOrden FROM OrdenesCompra WHERE NDoc = ?"), {numero});
        while (q.next()) ocupadas << q.value(0).toInt();
        for (int id : ocupadas) borrarOrden(id);
    } else if (ExisteNumeroOrden(numero)) {
        if (!d.numeroPropuesto) rechazarNumero(numero);
        r.nDoc = ProximoNumeroOrden();
    }
    // The number is unique in the table: a station that stored it first (its row waited for
    // here) leaves this order the next free one.
    for (int intento = 0;; ++intento) {
        std::optional<ErrorBaseDatos> fallo;
        try {
            PuntoRetorno punto;
            r.idMov = RegistrarMovimiento(QStringLiteral("29"), QStringLiteral("Ingreso de Orden de Compra a proveedor ") + d.proveedor
                                                                    + QStringLiteral(" con No.") + QString::number(r.nDoc));
            r.idOrden = Insertar(
                QStringLiteral("OrdenesCompra(IdOrden,IdMov,IdProveedor,NDoc,Fecha,FechaEntrega,Monto,Descuento,Estado,IdPago)"),
                QStringLiteral("IdOrden"),
                {r.idMov, d.idProveedor, r.nDoc, d.fecha, d.fechaEntrega, d.total.aVariant(), d.descuento.aVariant(), 1,
                 d.contado ? 1 : 2});
            punto.liberar();
            break;
        } catch (const ErrorBaseDatos& e) {
            fallo = e;
        }
        // Undone back to the point: a number that another station stored meanwhile explains it.
        if (intento >= 20 || !ExisteNumeroOrden(r.nDoc)) throw *fallo;
        if (!d.numeroPropuesto && !d.reemplazar) rechazarNumero(r.nDoc);
        r.nDoc = ProximoNumeroOrden();
    }
    const QVariant nulo(QMetaType::fromType<int>());
    // After the first line's key the next ones follow it, without a search for the highest.
    int clave = 0;
    for (const LineaGrid& l : d.lineas) {
        auto num = [&l](int c) { return LeerNumero(l.celdas.value(c)); };
        // The empty row left for the next entry is no line.
        if (l.celdas.value(colOrden::Descripcion).isEmpty()) continue;
        const bool deCliente = num(colOrden::IdCliente) != 0;
        clave = Insertar(QStringLiteral("DetalleOrdenCompra(IdDetOrden,IdOrden,IdProducto,IdDerivado,Cantidad,Precio,IdCliente,Estado)"),
                         QStringLiteral("IdDetOrden"),
                         {r.idOrden, int(num(colOrden::IdProducto)), int(num(colOrden::IdDerivado)), num(colOrden::Cantidad),
                          Dinero::desdeDouble(num(colOrden::Costo)).aVariant(), deCliente ? QVariant(int(num(colOrden::IdCliente))) : nulo,
                          deCliente ? QVariant(l.celdas.value(colOrden::Confirmado) == QStringLiteral("Sí") ? 1 : 0) : nulo},
                         clave ? clave + 1 : 0);
    }
    tx.confirmar();
    return r;
}

} // namespace

ResultadoOrden GuardarOrden(const DatosOrden& d)
{
    return posteo::Reintentando([&] { return ordenUnaVez(d); });
}

void EliminarOrden(int idOrden)
{
    posteo::ReintentarSiChoca([&] {
        Transaccion tx;
        borrarOrden(idOrden);
        tx.confirmar();
    });
}

QVector<LineaOrdenGuardada> LeerLineasOrden(int idOrden, Dinero* descuento)
{
    QVector<LineaOrdenGuardada> lineas;
    if (descuento) *descuento = Dinero();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, Cantidad, Precio, IdCliente, Cliente, Estado, Descuento "
                                             "FROM VWDetalleOrdenCompra WHERE IdOrden = ? ORDER BY IdDetOrden"),
                              {idOrden});
    while (q.next()) {
        LineaOrdenGuardada l;
        l.idProducto = q.value(0).toInt();
        l.idDerivado = q.value(1).toInt();
        l.cantidad = q.value(2).toDouble();
        l.precio = Dinero::desdeVariant(q.value(3));
        l.idCliente = q.value(4).toInt();
        l.cliente = q.value(5).isNull() ? QString() : q.value(5).toString();
        l.estado = q.value(6);
        if (descuento && lineas.isEmpty()) *descuento = Dinero::desdeVariant(q.value(7));
        lineas.append(l);
    }
    return lineas;
}

} // namespace zelbo::compras
