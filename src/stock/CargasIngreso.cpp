/*
 * Fills the receipt grid from two sources: the pending lines of a purchase and the items of a
 * transfer file. A purchase is first read into a plain list by one function and put into the grid
 * by another, while a transfer arrives already parsed and is matched to local records by code.
 * Both loads clear the grid, then add row by row through AgregarProducto or AgregarDerivado. An
 * item the adder rejects is reported in the optional message list and does not stop the rest.
 */
#include "stock/CargasIngreso.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <cmath>

namespace zelbo::stock {

CompraPendiente LeerCompraPendiente(int idCompra)
{
    CompraPendiente r;
    {
        // If the purchase is not found, motivo stays empty and no error is raised.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Documento, NDoc, Proveedor FROM VWCompras WHERE IdCompra = ?"), {idCompra});
        if (q.next())
            r.motivo = q.value(0).toString() + QLatin1Char(' ') + TextoValor(q.value(1)) + QStringLiteral(" de ") + q.value(2).toString();
    }
    // Valor1 selects the lines still waiting: NULL or '3' counts as the whole quantity, and a text
    // starting with "-" carries the quantity left.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT DetalleCompra.IdDetalleC, DetalleCompra.IdProducto, DetalleCompra.IdDerivado, "
                                             "Productos.IdTipo, DetalleCompra.Cantidad, DetalleCompra.Monto, DetalleCompra.Valor1 "
                                             "FROM DetalleCompra JOIN Productos ON Productos.IdProducto = DetalleCompra.IdProducto "
                                             "WHERE DetalleCompra.IdCompra = ? AND (DetalleCompra.Valor1 IS NULL OR "
                                             "DetalleCompra.Valor1 = '3' OR DetalleCompra.Valor1 LIKE '-%') "
                                             "ORDER BY DetalleCompra.IdDetalleC"),
                              {idCompra});
    while (q.next()) {
        LineaCompraPendiente l;
        l.idDetalleC = q.value(0).toInt();
        l.idProducto = q.value(1).toInt();
        l.idDerivado = q.value(2).toInt();
        // A line bought as a presentation is not treated as a combo, even when its product is of
        // that type.
        l.combo = l.idDerivado == 0 && q.value(3).toInt() == codigos::TiposProducto::Combo;
        const double comprada = q.value(4).toDouble();
        const QString estado = q.value(6).toString();
        // With 10 bought for 50 and "-4" in Valor1, the quantity is 4, yet the price below stays
        // 50 / 10 = 5, because the amount covers all that was bought.
        l.cantidad = estado.startsWith(QLatin1Char('-')) ? std::abs(Val(estado)) : comprada;
        // A line of no quantity has no unit amount.
        l.precio = comprada != 0 ? Dinero::desdeVariant(q.value(5)) / comprada : Dinero();
        r.lineas.append(l);
    }
    return r;
}

void CargarCompra(ModeloLineas& m, ContextoLineas& c, const CompraPendiente& compra, QStringList* avisos)
{
    m.limpiar(1);
    for (const LineaCompraPendiente& l : compra.lineas) {
        QString error;
        // Rows are added with quantity 0; the quantity, value and total cells are written
        // afterwards, once the row number is known.
        const std::optional<int> f = l.idDerivado == 0 ? AgregarProducto(m, c, l.idProducto, 0, {}, {}, {}, {}, &error)
                                                       : AgregarDerivado(m, c, l.idDerivado, 1, 0, {}, {}, {}, {}, &error);
        if (!f) {
            if (avisos) avisos->append(error);
            continue;
        }
        const QString q = TextoValor(QVariant(l.cantidad));
        m.ponerCelda(*f, colIng::Cantidad, q);
        m.ponerCelda(*f, colIng::Pendiente, q);
        m.ponerCelda(*f, colIng::ValorU, l.precio.aTexto(2));
        // Uses the unrounded price, not the two-decimal text of the cell above: 100 units at
        // 1.2345 total 123.45, not 123.00.
        m.ponerCelda(*f, colIng::Total, TextoMonto(l.precio * l.cantidad));
        m.ponerCelda(*f, colIng::IdDetalleC, QString::number(l.idDetalleC));
        // Comes last because it needs the combo's row in place.
        if (l.combo) ExpandirCombo(m, c, l.idProducto, *f, l.cantidad, l.cantidad);
    }
}

CargaTraspaso CargarTraspaso(ModeloLineas& m, ContextoLineas& c, const ArchivoTraspaso& archivo, bool lotes, QStringList* avisos)
{
    CargaTraspaso r;
    // Names are matched only among documents with TipoD 3; if several share one, the lowest key
    // wins. No match gives 0.
    r.idDocRg = ValorSql(QStringLiteral("SELECT IdDocRg FROM DocumentosRg WHERE Documento = ? AND TipoD = 3 ORDER BY IdDocRg LIMIT 1"),
                         {archivo.encabezado.documento})
                    .toInt();
    if (r.idDocRg == 0)
        throw ErrorTraspaso(QStringLiteral("El documento \"%1\" del archivo de traspaso no existe en este sitio.")
                                .arg(archivo.encabezado.documento));
    r.numero = archivo.encabezado.numero;
    r.motivo = QStringLiteral("Envio de ") + archivo.encabezado.origen;

    // Cleared only after the document type is found, so a refused file leaves the current grid
    // untouched.
    m.limpiar(1);
    for (const LineaTraspaso& l : archivo.lineas) {
        // Without lotes, both lot and expiry are dropped, even if the file has them.
        const QString lote = lotes ? l.lote : QString();
        const QString fechaV = lotes && l.fechaV.isValid() ? TextoFecha(l.fechaV) : QString();
        QString error;
        std::optional<int> f;
        // The sender's key only picks the table to search; the local key comes from the code. An
        // unknown code yields 0, which goes to the adder as it is.
        if (l.idDerivado != 0) {
            const int id = ValorSql(QStringLiteral("SELECT IdDerivado FROM Derivados WHERE Codigo = ? ORDER BY IdDerivado LIMIT 1"), {l.codigo}).toInt();
            f = AgregarDerivado(m, c, id, 1, l.cantidad, lote, fechaV, l.costo, l.valorU, &error);
        } else {
            const int id = ValorSql(QStringLiteral("SELECT IdProducto FROM Productos WHERE Codigo = ? ORDER BY IdProducto LIMIT 1"), {l.codigo}).toInt();
            f = AgregarProducto(m, c, id, l.cantidad, lote, fechaV, l.costo, l.valorU, &error);
        }
        // The adder receives only a key, so the code from the file is appended to identify the
        // item, as in "... (A12)".
        if (!f && avisos) avisos->append(error + QStringLiteral(" (") + l.codigo + QLatin1Char(')'));
    }
    return r;
}

} // namespace zelbo::stock
