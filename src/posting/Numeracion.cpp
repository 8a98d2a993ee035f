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

bool Numeracion::Usado(qint64 numero) const { return Usado(idDocRg_, modo_, numero); }

bool Numeracion::Automatico(int idDocRg)
{
    return Valor(QStringLiteral("SELECT NAuto FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).toInt() != 0;
}

bool Numeracion::Usado(int idDocRg, const Modo& modo, qint64 numero)
{
    using namespace codigos;
    if ((modo.sondeos & Ventas)
        && Valor(QStringLiteral("SELECT 1 FROM Ventas WHERE IdDocRg = ? AND NDoc = ? AND Estado <> ? AND IdVenta <> ?"),
                 {idDocRg, QString::number(numero), EstadosVenta::Anulada, modo.idVentaPropia})
               .isValid())
        return true;
    if ((modo.sondeos & RecibosCaja)
        && Valor(QStringLiteral("SELECT 1 FROM MovCaja WHERE IdDocRg = ? AND NDoc = ?"), {idDocRg, numero}).isValid())
        return true;
    if ((modo.sondeos & EncabezadosExistencias)
        && Valor(QStringLiteral("SELECT 1 FROM MovPVenta WHERE IdDocRg = ? AND NDoc = ?"), {idDocRg, numero}).isValid())
        return true;
    if ((modo.sondeos & ComprasProveedor)
        && Valor(QStringLiteral("SELECT 1 FROM Compras WHERE IdDocRg = ? AND NDoc = ? AND IdProveedor = ? AND Estado <> ?"),
                 {idDocRg, numero, modo.idProveedor, EstadosCompra::Anulada})
               .isValid())
        return true;
    if ((modo.sondeos & OrdenesServicio)
        && Valor(QStringLiteral("SELECT 1 FROM OrdenesServicio WHERE IdDocRg = ? AND NDoc = ?"), {idDocRg, numero}).isValid())
        return true;
    if ((modo.sondeos & AbonosProveedor)
        && Valor(QStringLiteral("SELECT 1 FROM AbonosP WHERE IdDocRg = ? AND NDoc = ?"), {idDocRg, numero}).isValid())
        return true;
    return false;
}

qint64 Numeracion::Propuesta(int idDocRg, const Modo& modo)
{
    using namespace codigos;
    qint64 numero = std::max<qint64>(Valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).toLongLong(), 1);
    if (!Usado(idDocRg, modo, numero)) return numero;
    // A manual type's counter stays where it was: past the highest number in use rather than
    // one probe for every number of a long run.
    auto mayor = [&](unsigned sondeo, const QString& sql, const QVariantList& valores) {
        if (modo.sondeos & sondeo) numero = std::max(numero, Valor(sql, valores).toLongLong() + 1);
    };
    mayor(RecibosCaja, QStringLiteral("SELECT MAX(NDoc) FROM MovCaja WHERE IdDocRg = ?"), {idDocRg});
    mayor(EncabezadosExistencias, QStringLiteral("SELECT MAX(NDoc) FROM MovPVenta WHERE IdDocRg = ?"), {idDocRg});
    mayor(ComprasProveedor, QStringLiteral("SELECT MAX(NDoc) FROM Compras WHERE IdDocRg = ? AND IdProveedor = ? AND Estado <> ?"),
          {idDocRg, modo.idProveedor, EstadosCompra::Anulada});
    mayor(OrdenesServicio, QStringLiteral("SELECT MAX(NDoc) FROM OrdenesServicio WHERE IdDocRg = ?"), {idDocRg});
    mayor(AbonosProveedor, QStringLiteral("SELECT MAX(NDoc) FROM AbonosP WHERE IdDocRg = ?"), {idDocRg});
    // Sale numbers are text: they are stepped over one by one.
    while (Usado(idDocRg, modo, numero)) ++numero;
    return numero;
}

qint64 Numeracion::Elegir(qint64 propuesto) const
{
    // A type made without a counter (NULL or 0) starts at 1: no document is stored as number 0.
    qint64 numero = propuesto > 0 ? propuesto : std::max<qint64>(contador_, 1);
    // A counter that every posting of the document moves stands past the highest number used:
    // a proposal that other stations took meanwhile goes straight to it, not up one by one
    // while this station holds the counter.
    const bool contadorAlDia = modo_.avanzarSiempre || nAuto_;
    bool usado = (propuesto > 0 && modo_.propuestoUsado) || Usado(numero);
    while (usado) {
        // Nobody typed the counter's number: refusing it would leave the user nothing to correct.
        if (!modo_.tomarSiguiente && propuesto > 0) posteo::Rechazar(modo_.mensajeUsado);
        numero = contadorAlDia ? std::max(numero + 1, contador_) : numero + 1;
        usado = Usado(numero);
    }
    return numero;
}

qint64 Numeracion::Tomar(qint64 propuesto)
{
    const qint64 numero = Elegir(propuesto);
    Avanzar(numero);
    return numero;
}

void Numeracion::Avanzar(qint64 usado, std::vector<posteo::Sentencia> junto)
{
    if (modo_.avanzarSiempre || nAuto_) {
        junto.push_back({QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = ? AND (NDoc IS NULL OR NDoc < ?)"),
                         {usado + 1, idDocRg_, usado + 1}});
        contador_ = std::max(contador_, usado + 1);
    }
    posteo::EjecutarJuntas(junto);
}

} // namespace zelbo
