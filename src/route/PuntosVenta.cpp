#include "route/PuntosVenta.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <algorithm>

namespace zelbo::ruta {

using namespace posteo;

namespace {
const QString kTituloPVenta = QStringLiteral("Bodega/Sala de Venta");
}

bool NombreOcupado(const QString& tabla, const QString& clave, const QString& columna, const QString& nombre, int id)
{
    const QString buscado = nombre.trimmed();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + clave
                                  + QStringLiteral(" <> ?"),
                              {id});
    while (q.next())
        if (q.value(0).toString().trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return true;
    return false;
}

Falla ValidarPVenta(DatosPVenta& d)
{
    d.nombre = d.nombre.replace(QLatin1Char('\''), QStringLiteral("´")).trimmed();
    Falla f;
    f.titulo = kTituloPVenta;
    f.foco = QStringLiteral("txtNombre");
    if (d.nombre.isEmpty()) {
        f.mensaje = QStringLiteral("Nombre de la ") + d.tipoTexto;
        f.estilo = Estilo::Pregunta;
        return f;
    }
    if (NombreOcupado(QStringLiteral("PVentas"), QStringLiteral("IdPVenta"), QStringLiteral("PVenta"), d.nombre, d.nueva ? 0 : d.idPVenta)) {
        f.mensaje = QStringLiteral("Ya existe la ") + d.tipoTexto + QLatin1Char('\r') + d.nombre;
        f.estilo = Estilo::Exclamacion;
        return f;
    }
    return {};
}

namespace {
// Every table whose rows name a point of sale; no foreign key guards one.
const char* const kNombranPVenta[] = {"ExistenciaPVenta", "NSerie", "MovPVenta", "Ventas", "Cajas", "Vendedores", "ExPVenta"};
} // namespace

int ClaveLibrePVenta()
{
    // Counting up from 1, the first key that neither a point of sale nor a row of a deleted one
    // holds: the new point must not inherit another's movements. A free key is 1 or follows a
    // point's key, else it lies above every key any row names. A second station creating a point
    // waits here, so the key it then finds is free too.
    Dialecto::bloquearTabla(QStringLiteral("PVentas"));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT 1 UNION SELECT IdPVenta + 1 FROM PVentas ORDER BY 1"));
    int mayor = 0;
    while (q.next()) {
        const int k = q.value(0).toInt();
        bool libre = !Valor(QStringLiteral("SELECT 1 FROM PVentas WHERE IdPVenta = ?"), {k}).isValid();
        for (const char* t : kNombranPVenta) {
            if (!libre) break;
            libre = !Valor(QStringLiteral("SELECT 1 FROM ") + QLatin1String(t) + QStringLiteral(" WHERE IdPVenta = ? LIMIT 1"), {k}).isValid();
        }
        if (libre) return k;
        mayor = std::max(mayor, k);
    }
    for (const char* t : kNombranPVenta)
        mayor = std::max(mayor, Valor(QStringLiteral("SELECT MAX(IdPVenta) FROM ") + QLatin1String(t)).toInt() + 1);
    return mayor;
}

int GuardarPVenta(const DatosPVenta& d)
{
    Transaccion tx;
    const int estado = d.habilitado ? 1 : 0;
    int id = d.idPVenta;
    QString texto;
    if (d.nueva) {
        id = Insertar(QStringLiteral("PVentas(IdPVenta,PVenta,TipoPv,Estado)"), QStringLiteral("IdPVenta"), {d.nombre, d.tipo, estado},
                      ClaveLibrePVenta());
        texto = QStringLiteral("Creación de ");
    } else {
        if (Ejecutar(QStringLiteral("UPDATE PVentas SET PVenta = ?, TipoPv = ?, Estado = ? WHERE IdPVenta = ? AND TipoPv > 0"),
                     {d.nombre, d.tipo, estado, id})
            != 1)
            Rechazar(QStringLiteral("La ") + d.tipoTexto + QLatin1Char(' ') + d.nombre + QStringLiteral(" ya no existe."));
        texto = QStringLiteral("Actualización de ");
    }
    RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::PVentas), texto + d.tipoTexto + QLatin1Char(' ') + d.nombre, id);
    tx.confirmar();
    return id;
}

QString EliminarPVenta(const DatosPVenta& d)
{
    const int id = d.idPVenta;
    auto hay = [id](const char* tabla) {
        return Valor(QStringLiteral("SELECT 1 FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE IdPVenta = ?"), {id}).isValid();
    };
    try {
        Transaccion tx;
        // Its row first: a posting that took it (a settlement returning goods into it) ends
        // before the checks below read what it wrote.
        if (Ejecutar(QStringLiteral("UPDATE PVentas SET Estado = Estado WHERE IdPVenta = ? AND TipoPv > 0"), {id}) != 1)
            return QStringLiteral("La ") + d.tipoTexto + QLatin1Char(' ') + d.nombre + QStringLiteral(" ya no existe.");
        // No foreign key guards a point of sale, and a later one may take its key again: what
        // names it would then belong to the new one.
        QStringList r;
        if (hay("ExistenciaPVenta") || hay("NSerie")) r << QStringLiteral("existencias");
        if (hay("MovPVenta") || hay("Ventas")) r << QStringLiteral("movimientos");
        if (hay("Cajas")) r << QStringLiteral("cajas");
        if (hay("Vendedores")) r << QStringLiteral("vendedores");
        if (hay("ExPVenta")) r << QStringLiteral("límites de existencia");
        if (!r.isEmpty())
            return QStringLiteral("No se puede eliminar la ") + d.tipoTexto + QLatin1Char('\r') + d.nombre + QStringLiteral("\r\nporque tiene ")
                   + r.join(QStringLiteral(", ")) + QLatin1Char('.');
        if (Ejecutar(QStringLiteral("DELETE FROM PVentas WHERE IdPVenta = ? AND TipoPv > 0"), {id}) != 1)
            return QStringLiteral("La ") + d.tipoTexto + QLatin1Char(' ') + d.nombre + QStringLiteral(" ya no existe.");
        RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::PVentas),
                            QStringLiteral("Eliminación de ") + d.tipoTexto + QLatin1Char(' ') + d.nombre, 0);
        tx.confirmar();
    } catch (const ErrorBaseDatos& e) {
        return e.descripcion;
    }
    return QString();
}

} // namespace zelbo::ruta
