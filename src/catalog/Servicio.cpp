/*
 * Looks up, checks, saves and deletes services, whose rows in Precios are marked by IdTipo = 2.
 * ValidarServicio belongs before GuardarServicio, because the save repeats none of its checks.
 * GuardarServicio wraps the local guardar, which writes the service, its prices and the log entry
 * in one transaction, and puts the price rows back if that throws. EliminarServicio also works in
 * one transaction, with its usage test inside it.
 */
#include "catalog/Servicio.h"

#include "catalog/EscrituraCatalogo.h"
#include "core/Conexion.h"
#include "core/mdlPrincipal.h"

#include <QSqlQuery>

namespace zelbo::catalogo {

namespace {

// Does the writes for GuardarServicio and returns the key, new or existing. It only reads d, so
// the caller can update d after the commit.
int guardar(DatosServicio& d, BufferPrecios& precios)
{
    Transaccion t;
    int clave = d.IdServicio;
    // A new service has no earlier cost, so its own cost is passed on and the old and new values
    // are equal.
    Dinero anterior = d.Costo;
    QString texto;
    if (d.nuevo) {
        // Seven columns face six values: the key is not in the list and comes back from Insertar.
        // The leading 2 fills IdTipo.
        clave = Insertar(QStringLiteral("Servicios(IdServicio,IdTipo,Codigo,Servicio,Descripcion,Costo,Estado)"), QStringLiteral("IdServicio"),
                         {2, d.Codigo, d.Servicio, d.Descripcion, d.Costo.aVariant(), int(d.Habil)});
        texto = QStringLiteral("Creación del Servicio ");
    } else {
        // Runs before the UPDATE, which overwrites Costo; the result goes on to EscribirPrecios as
        // the earlier cost.
        anterior = EscribirCosto(clave, true, d.Costo);
        EjecutarComando(QStringLiteral("UPDATE Servicios SET Codigo = ?, Servicio = ?, Descripcion = ?, Costo = ?, Estado = ? "
                                       "WHERE IdServicio = ?"),
                        {d.Codigo, d.Servicio, d.Descripcion, d.Costo.aVariant(), int(d.Habil), clave});
        texto = QStringLiteral("Actualización del Servicio ");
    }
    // Set before EscribirPrecios, so the buffer it receives carries the cost being saved and not
    // the one it was loaded with.
    precios.costo = d.Costo;
    EscribirPrecios(precios, {clave, 0, 2, false, anterior});
    RegistrarMovimiento(clave, QStringLiteral("16"), texto + d.Servicio + QLatin1Char(' ') + d.Codigo);
    t.confirmar();
    return clave;
}

} // namespace

std::optional<DatosServicio> BuscarServicio(const QString& columna, const QVariant& valor)
{
    // A column name cannot be bound, so it is joined into the SQL text; only these two names get
    // that far, and any other finds nothing.
    if (columna != QLatin1String("Codigo") && columna != QLatin1String("IdServicio")) return std::nullopt;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdServicio, Codigo, Servicio, Descripcion, Costo, Estado FROM Servicios WHERE ")
                                  + columna + QStringLiteral(" = ?"),
                              {valor});
    if (!q.next()) return std::nullopt;
    DatosServicio d;
    d.nuevo = false;
    d.IdServicio = q.value(0).toInt();
    d.Codigo = q.value(1).toString();
    d.Servicio = q.value(2).toString();
    d.Descripcion = q.value(3).toString();
    d.Costo = Dinero::desdeVariant(q.value(4)).redondeado(4);
    // Only a stored 1 counts as enabled; 0, NULL or any other number reads as disabled.
    d.Habil = q.value(5).toInt() == 1;
    return d;
}

bool CodigoDeProducto(const QString& codigo)
{
    return mdlPrincipal::ExisteRegistro(QStringLiteral("Productos"), QStringLiteral("Codigo = ?"), {codigo});
}

void CargarPreciosServicio(BufferPrecios& precios, int idServicio)
{
    precios.cargar(LeerPrecios(QStringLiteral("p.IdTipo = 2 AND p.IdProSer = ? AND p.IdDerivado = 0"), {idServicio}),
                   lista::FallosFormula::Todos);
}

std::optional<FalloValidacion> ValidarServicio(DatosServicio& d, BufferPrecios& precios)
{
    auto fallo = [](const QString& m, int estilo, const QString& control, const QString& titulo = QStringLiteral("Servicios")) {
        return FalloValidacion{m, estilo, titulo, control, -1};
    };
    // Cleaned first, so the empty tests, the duplicate search and the later save all see the same
    // text.
    d.Codigo = TextoLimpio(d.Codigo);
    d.Servicio = TextoLimpio(d.Servicio);
    d.Descripcion = TextoLimpio(d.Descripcion);
    if (d.Servicio.isEmpty()) return fallo(QStringLiteral("Servicio"), 32, QStringLiteral("txtServicio"));
    if (d.Codigo.isEmpty()) return fallo(QStringLiteral("Código"), 32, QStringLiteral("txtCodigo"));
    if (d.Descripcion.isEmpty()) return fallo(QStringLiteral("Descripción del servicio"), 32, QStringLiteral("txtDescripcion"));
    // Leaves out the service's own row: service 7 saved again with its code unchanged finds no
    // other owner. A new service has no row to leave out and passes 0.
    const QVariant otro = ValorSql(QStringLiteral("SELECT IdServicio FROM Servicios WHERE Codigo = ? AND IdServicio <> ?"),
                                   {d.Codigo, d.nuevo ? 0 : d.IdServicio});
    if (otro.isValid()) return fallo(QStringLiteral("El Código del servicio ya existe"), 64, QStringLiteral("txtCodigo"));
    if (CodigoDeProducto(d.Codigo))
        return fallo(QStringLiteral("El Código del servicio ya existe ") + QLatin1Char('\r') + QStringLiteral("como codigo de producto. "), 64,
                     QStringLiteral("txtCodigo"));
    if (precios.filas.empty()) return fallo(QStringLiteral("Debe ingresar por lo menos 1 precio. "), 48, QString(), QStringLiteral("Productos"));
    bool hay = false;
    // Does not stop at the first match, because each predetermined row must end up with Pred = 1.
    for (FilaPrecio& f : precios.filas) {
        if (f.predeterminado()) {
            f.Pred = 1;
            hay = true;
        }
    }
    if (!hay) return fallo(QStringLiteral("Debe haber un precio predeterminado. "), 48, QString(), QStringLiteral("Productos"));
    return std::nullopt;
}

int GuardarServicio(DatosServicio& d, BufferPrecios& precios)
{
    // guardar hands the buffer to EscribirPrecios as modifiable, so the rows are copied to be
    // restored if the save fails.
    const std::vector<FilaPrecio> antes = precios.filas;
    try {
        const int clave = guardar(d, precios);
        // Reached only after the commit. After a failed insert d is still marked new, and a retry
        // inserts again instead of updating a missing row.
        d.IdServicio = clave;
        d.nuevo = false;
        return clave;
    } catch (...) {
        precios.filas = antes;
        throw;
    }
}

void EliminarServicio(int idServicio, const QString& nombre, const QString& codigo)
{
    Transaccion t;
    RechazarSiUsado({"DetalleCombo WHERE IdProSer = ? AND IdTipo = 2", "DetalleVenta WHERE IdProSer = ? AND IdTipo = 2",
                     "ServiciosOrdenS WHERE IdServicio = ?"},
                    idServicio, QStringLiteral("El servicio no puede eliminarse: forma parte de un combo, de ventas u órdenes de servicio."));
    // The IdTipo condition keeps the delete to service prices, since IdProSer alone does not tell
    // what kind of item a row belongs to.
    EjecutarComando(QStringLiteral("DELETE FROM Precios WHERE IdProSer = ? AND IdTipo = 2"), {idServicio});
    EjecutarComando(QStringLiteral("DELETE FROM Servicios WHERE IdServicio = ?"), {idServicio});
    RegistrarMovimiento(0, QStringLiteral("16"), QStringLiteral("Eliminación del servicio ") + nombre + QLatin1Char(' ') + codigo);
    t.confirmar();
}

} // namespace zelbo::catalogo
