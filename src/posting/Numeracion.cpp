#include "posting/Numeracion.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QSqlQuery>

namespace zelbo {

using posteo::Ejecutar;
using posteo::Valor;

Numeracion::Numeracion(int idDocRg, Modo modo) : idDocRg_(idDocRg), modo_(std::move(modo))
{
    if (!Transaccion::enCurso())
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("La numeración necesita una transacción abierta."));
    // A write on the row is the claim: PostgreSQL locks it, SQLite already holds the write lock.
    // The row comes back in the same round trip.
    QSqlQuery& q = posteo::Preparada(QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc WHERE IdDocRg = ? RETURNING NDoc, NAuto"),
                                     {idDocRg});
    if (!q.next()) {
        q.finish();
        posteo::Rechazar(QStringLiteral("No existe el tipo de documento."));
    }
    contador_ = q.value(0).toLongLong();
    nAuto_ = q.value(1).toInt() != 0;
    q.finish();
}

bool Numeracion::Usado(qint64 numero) const
{
    using namespace codigos;
    if ((modo_.sondeos & Ventas)
        && Valor(QStringLiteral("SELECT 1 FROM Ventas WHERE IdDocRg = ? AND NDoc = ? AND Estado <> ? AND IdVenta <> ?"),
                 {idDocRg_, QString::number(numero), EstadosVenta::Anulada, modo_.idVentaPropia})
               .isValid())
        return true;
    if ((modo_.sondeos & RecibosCaja)
        && Valor(QStringLiteral("SELECT 1 FROM MovCaja WHERE IdDocRg = ? AND NDoc = ?"), {idDocRg_, numero}).isValid())
        return true;
    if ((modo_.sondeos & EncabezadosExistencias)
        && Valor(QStringLiteral("SELECT 1 FROM MovPVenta WHERE IdDocRg = ? AND NDoc = ?"), {idDocRg_, numero}).isValid())
        return true;
    if ((modo_.sondeos & ComprasProveedor)
        && Valor(QStringLiteral("SELECT 1 FROM Compras WHERE IdDocRg = ? AND NDoc = ? AND IdProveedor = ? AND Estado <> ?"),
                 {idDocRg_, numero, modo_.idProveedor, EstadosCompra::Anulada})
               .isValid())
        return true;
    if ((modo_.sondeos & OrdenesServicio)
        && Valor(QStringLiteral("SELECT 1 FROM OrdenesServicio WHERE IdDocRg = ? AND NDoc = ?"), {idDocRg_, numero}).isValid())
        return true;
    return false;
}

qint64 Numeracion::Tomar(qint64 propuesto)
{
    qint64 numero = propuesto > 0 ? propuesto : contador_;
    while (Usado(numero)) {
        if (!modo_.tomarSiguiente) posteo::Rechazar(modo_.mensajeUsado);
        ++numero;
    }
    Avanzar(numero);
    return numero;
}

void Numeracion::Avanzar(qint64 usado)
{
    if (!modo_.avanzarSiempre && !nAuto_) return;
    Ejecutar(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = ? AND (NDoc IS NULL OR NDoc < ?)"),
             {usado + 1, idDocRg_, usado + 1});
    contador_ = std::max(contador_, usado + 1);
}

} // namespace zelbo
