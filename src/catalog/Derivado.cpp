/*
 * Moves one presentation of a product between the database and the data being edited.
 * BuscarDerivado and CargarPreciosDerivado fill a DatosDerivado and a price buffer,
 * ValidarDerivado cleans and checks both, and GuardarDerivado writes them. Validation has to run
 * before the save, which converts the typed texts without checking them again. Saving and deleting
 * each open one Transaccion and confirm it after the log row, so an exception on the way leaves
 * nothing stored.
 */
#include "catalog/Derivado.h"

#include "catalog/EscrituraCatalogo.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"

#include <QSqlQuery>

namespace zelbo::catalogo {

namespace {
QString ObtenerDatoPeso(int idProducto, int idDerivado)
{
    return mdlPrincipal::ObtenerDato(QStringLiteral("PesoProductos"), QStringLiteral("Peso"),
                                     QStringLiteral("IdProducto = ? AND IdDerivado = ?"), {idProducto, idDerivado});
}
} // namespace

// The product's cost is spread over its base units: a product that costs 24 for 12 base units
// gives a pack of 6 a cost of 24 * 6 / 12 = 12.
std::optional<Dinero> CostoPresentacion(Dinero costoProducto, double ubaseProducto, double unidades)
{
    if (ubaseProducto == 0) return std::nullopt;
    return (costoProducto * unidades) / ubaseProducto;
}

// Same proportion as the cost: 3 for 12 base units gives 3 * 4 / 12 = 1 for a pack of 4.
std::optional<double> PesoPresentacion(double pesoProducto, double ubaseProducto, double unidades)
{
    if (ubaseProducto == 0) return std::nullopt;
    return pesoProducto * unidades / ubaseProducto;
}

std::optional<DatosDerivado> BuscarDerivado(int idProducto, const QString& columna, const QVariant& valor)
{
    // A column name can't be bound to a placeholder, so it is joined into the SQL text; this list
    // is what limits it to known columns. Another name gives the same empty result as a
    // presentation that isn't found.
    static const QStringList columnas{QStringLiteral("CodBar"), QStringLiteral("Codigo"), QStringLiteral("IdDerivado")};
    if (!columnas.contains(columna)) return std::nullopt;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDerivado, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1 FROM Derivados "
                                             "WHERE IdProducto = ? AND ") + columna + QStringLiteral(" = ?"),
                              {idProducto, valor});
    if (!q.next()) return std::nullopt;
    DatosDerivado d;
    d.IdProducto = idProducto;
    d.nuevo = false;
    d.IdDerivado = q.value(0).toInt();
    d.Codigo = q.value(1).toString();
    d.Derivado = q.value(2).toString();
    // Twelve significant digits without trailing zeros, so a stored 6.0 appears as "6" and the
    // text can be edited and read back by Val.
    d.Unidades = QString::number(q.value(3).toDouble(), 'g', 12);
    d.Habil = q.value(4).toInt() != 0;
    d.CodBar = q.value(5).toString();
    // Valor1 is a number kept as text, and only its bit of value 2 matters here: "2" and "3" turn
    // the flag on, "0" and "1" leave it off.
    d.NSerie = (int(Val(q.value(6).toString())) & 2) != 0;
    d.Peso = Val(ObtenerDatoPeso(idProducto, d.IdDerivado));
    return d;
}

void CargarPreciosDerivado(BufferPrecios& precios, int idProducto, int idDerivado)
{
    // The p. prefix is needed because LeerPrecios joins Precios to itself. IdTipo = 1 keeps out
    // the prices of a service that has the same number as the product.
    precios.cargar(LeerPrecios(QStringLiteral("p.IdTipo = 1 AND p.IdProSer = ? AND p.IdDerivado = ?"), {idProducto, idDerivado}),
                   lista::FallosFormula::Todos);
}

// Changes its arguments as well as checking them: the trimmed texts stay in d for the save. It
// stops at the first failure, whose control name tells the screen which field to go to; the price
// failures carry no control.
std::optional<FalloValidacion> ValidarDerivado(DatosDerivado& d, BufferPrecios& precios)
{
    auto limpio = [](const QString& t) { QString r = t; r.replace(QLatin1Char('\''), QStringLiteral("´")); return r.trimmed(); };
    auto fallo = [](const QString& m, int estilo, const QString& titulo, const QString& control) {
        return FalloValidacion{m, estilo, titulo, control, -1};
    };
    const QString derivados = QStringLiteral("Derivados");
    d.Unidades = d.Unidades.trimmed();
    d.CodBar = limpio(d.CodBar);
    d.Codigo = limpio(d.Codigo);
    d.Derivado = limpio(d.Derivado);
    if (d.CodBar.isEmpty()) return fallo(QStringLiteral("Código de barras del producto"), 32, derivados, QStringLiteral("txtCodBar"));
    if (d.Codigo.isEmpty()) return fallo(QStringLiteral("Código del producto"), 32, derivados, QStringLiteral("txtCodigo"));
    if (d.Derivado.isEmpty()) return fallo(QStringLiteral("Nombre del producto"), 32, derivados, QStringLiteral("txtDerivado"));
    if (d.Unidades.isEmpty() || Val(d.Unidades) <= 0)
        return fallo(QStringLiteral("Unidades Base"), 32, derivados, QStringLiteral("txtUnidades"));
    const QString productos = QStringLiteral("Productos");
    if (precios.filas.empty()) return fallo(QStringLiteral("Debe ingresar por lo menos 1 precio. "), 48, productos, QString());
    bool hay = false;
    // Doesn't stop at the first match: every predetermined row gets Pred = 1, the value
    // EscribirPrecios turns into -1 when it stores the row.
    for (FilaPrecio& f : precios.filas) {
        if (f.predeterminado()) {
            f.Pred = 1;
            hay = true;
        }
    }
    if (!hay) return fallo(QStringLiteral("Debe haber un precio predeterminado. "), 48, productos, QString());
    return std::nullopt;
}

namespace {

// The steps depend on each other: the old cost is read before the row changes, the presentation's
// row is written before the weight and prices that need its key, and the log row comes last.
int guardarDerivado(DatosDerivado& d, BufferPrecios& precios)
{
    const QString valor1 = d.NSerie ? QStringLiteral("2") : QStringLiteral("0");
    const double unidades = Val(d.Unidades);
    Transaccion t;
    // The cost the stored formula prices were worked out with, for the combos that use them.
    QSqlQuery p = EjecutarSql(QStringLiteral("SELECT Costo, UBase FROM Productos WHERE IdProducto = ?"), {d.IdProducto});
    // next() must run before isValid() on the following line, which tells whether it found a row.
    // With no product, cost and base units are both 0, and CostoPresentacion's empty result
    // becomes a cost of 0.
    const Dinero costoProducto = p.next() ? Dinero::desdeVariant(p.value(0)) : Dinero();
    const double ubase = p.isValid() ? p.value(1).toDouble() : 0;
    Dinero costoAnterior = CostoPresentacion(costoProducto, ubase, unidades).value_or(Dinero());
    QString texto;
    if (d.nuevo) {
        d.IdDerivado = Insertar(QStringLiteral("Derivados(IdDerivado,IdProducto,Codigo,Derivado,Cantidad,Estado,CodBar,Valor1)"),
                                QStringLiteral("IdDerivado"),
                                {d.IdProducto, d.Codigo, d.Derivado, unidades, int(d.Habil), d.CodBar, valor1});
        texto = QStringLiteral("Creación de Derivado ");
    } else {
        const QVariant anteriores = ValorSql(QStringLiteral("SELECT Cantidad FROM Derivados WHERE IdDerivado = ?"), {d.IdDerivado});
        // The old cost follows the stored quantity, not the typed one, so it is read before the
        // UPDATE replaces it. With a product cost of 24 for 12 units, a pack going from 6 to 3 has
        // an old cost of 12, and the combos are corrected from that amount.
        costoAnterior = CostoPresentacion(costoProducto, ubase, anteriores.toDouble()).value_or(Dinero());
        EjecutarComando(QStringLiteral("UPDATE Derivados SET Codigo = ?, Derivado = ?, Cantidad = ?, Estado = ?, CodBar = ?, "
                                       "Valor1 = ? WHERE IdDerivado = ?"),
                        {d.Codigo, d.Derivado, unidades, int(d.Habil), d.CodBar, valor1, d.IdDerivado});
        // The weight is replaced by deleting and inserting, so a weight set back to 0 ends with no
        // row at all.
        EjecutarComando(QStringLiteral("DELETE FROM PesoProductos WHERE IdProducto = ? AND IdDerivado = ?"), {d.IdProducto, d.IdDerivado});
        texto = QStringLiteral("Actualización de Derivado ");
    }
    if (d.Peso > 0)
        EjecutarComando(QStringLiteral("INSERT INTO PesoProductos (IdProducto, IdDerivado, Peso) VALUES (?, ?, ?)"),
                        {d.IdProducto, d.IdDerivado, d.Peso});
    // For a new presentation d.IdDerivado now holds the key Insertar returned, so the prices are
    // stored under the real row.
    EscribirPrecios(precios, {d.IdProducto, d.IdDerivado, 1, false, costoAnterior});
    RegistrarMovimiento(d.IdDerivado, QStringLiteral("18"), texto + d.Derivado + QLatin1Char(' ') + d.Codigo);
    t.confirmar();
    d.nuevo = false;
    return d.IdDerivado;
}

} // namespace

int GuardarDerivado(DatosDerivado& d, BufferPrecios& precios)
{
    // As it was on a failure: the rows and the key of a new presentation were rolled back.
    const std::vector<FilaPrecio> antes = precios.filas;
    const DatosDerivado inicial = d;
    try {
        return guardarDerivado(d, precios);
    } catch (...) {
        // EscribirPrecios swaps the negative keys of new prices for real ones as it goes. If those
        // keys stayed after a rollback, the next attempt would update rows that don't exist
        // instead of inserting them.
        precios.filas = antes;
        d = inicial;
        throw;
    }
}

void EliminarDerivado(int idProducto, int idDerivado, const QString& nombre, const QString& codigo)
{
    // Each entry takes the product first and the presentation second, so one pair of values serves
    // the whole list. Where IdProSer can also be a service's key, IdTipo <> 2 leaves the service
    // lines out.
    static const char* const usos[] = {
        "ExistenciaPVenta WHERE IdProducto = ? AND IdDerivadoDet = ?",
        "DetalleMovPVenta WHERE IdProducto = ? AND IdDerivadoDet = ?",
        "DetalleVenta WHERE IdProSer = ? AND IdDerivado = ? AND IdTipo <> 2",
        "DetalleCompra WHERE IdProducto = ? AND IdDerivado = ?",
        "DetalleOrdenCompra WHERE IdProducto = ? AND IdDerivado = ?",
        "DetalleCombo WHERE IdProSer = ? AND IdDerivado = ? AND IdTipo <> 2",
    };
    // Opened before the checks so that they and the deletions share one transaction; a refusal
    // leaves it unconfirmed.
    Transaccion t;
    for (const char* uso : usos) {
        if (ValorSql(QStringLiteral("SELECT 1 FROM ") + QLatin1String(uso), {idProducto, idDerivado}).isValid())
            throw RechazoCatalogo(QStringLiteral("El derivado no puede eliminarse: tiene existencias, movimientos o "
                                                 "documentos, o forma parte de un combo."));
    }
    EjecutarComando(QStringLiteral("DELETE FROM Precios WHERE IdProSer = ? AND IdDerivado = ? AND IdTipo = 1"), {idProducto, idDerivado});
    EjecutarComando(QStringLiteral("DELETE FROM PesoProductos WHERE IdProducto = ? AND IdDerivado = ?"), {idProducto, idDerivado});
    EjecutarComando(QStringLiteral("DELETE FROM Derivados WHERE IdDerivado = ?"), {idDerivado});
    // Logged under key 0 because the row is gone; the name and code in the text are what identify
    // it afterwards.
    RegistrarMovimiento(0, QStringLiteral("18"), QStringLiteral("Eliminación de Derivado ") + nombre + QLatin1Char(' ') + codigo);
    t.confirmar();
}

} // namespace zelbo::catalogo
