/*
 * Stores an unfinished sale as an annulled one under the number it already has. AnularInconclusa
 * hands inconclusaUnaVez to the retry helper, and each attempt runs in its own transaction: it
 * checks the number, writes the log row, then the sale that points to it, clears the waiting
 * kitchen rows and moves the counter.
 */
#include "sales/AnulacionInconclusa.h"

#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "posting/Numeracion.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

namespace zelbo::ventas {

QString DescripcionAnulacionInconclusa(const VentaInconclusa& v)
{
    return QStringLiteral("Anulación de la Venta inconclusa con ") + v.documento + QStringLiteral(" No. ") + v.serie
           + QString::number(v.nDoc) + QStringLiteral(" por ") + TextoMoneda(v.total);
}

namespace {

int inconclusaUnaVez(const VentaInconclusa& v)
{
    Transaccion tx;
    Numeracion::Modo modo;
    modo.tomarSiguiente = false;
    modo.avanzarSiempre = true;
    Numeracion numeracion(v.idDocRg, modo);
    // The number is on paper already: it is this one or none.
    if (numeracion.Usado(v.nDoc))
        posteo::Rechazar(QStringLiteral("El número ") + v.serie + QString::number(v.nDoc) + QStringLiteral(" de ") + v.documento
                         + QStringLiteral(" ya tiene una venta.\r\nNo se puede anular."));
    // The log row goes first because its key is stored in the sale's IdMov.
    const int idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::VentaConExistencias),
                                                  DescripcionAnulacionInconclusa(v));
    // IdVenta heads the column list but has no value here: Insertar is given it as the key column
    // and returns the key.
    const int idVenta = posteo::Insertar(
        QStringLiteral("Ventas(IdVenta,IdMov,IdPVenta,IdCliente,IdDocRg,NDoc,Fecha,Monto,Descuento,Estado,Valor1)"),
        QStringLiteral("IdVenta"),
        {idMov, v.idPVenta, v.idCliente == 0 ? 1 : v.idCliente, v.idDocRg, QString::number(v.nDoc), v.fecha, Dinero().aVariant(),
         v.descuento.aVariant(), codigos::EstadosVenta::Anulada, v.notas});
    if (v.idOrdenCocina != 0 && blOrdenEnEspera) {
        posteo::Ejecutar(QStringLiteral("DELETE FROM DetalleOrdenCocina WHERE IdOrdenCocina = ?"), {v.idOrdenCocina});
        posteo::Ejecutar(QStringLiteral("DELETE FROM ColaDeEntregas WHERE IdOrdenCocina = ?"), {v.idOrdenCocina});
    }
    // This row shares the sale's key, so idVenta is passed in instead of taking a new one.
    if (v.idResolucion > 0)
        posteo::Insertar(QStringLiteral("VentasRes(IdVenta,IdResolucion)"), QStringLiteral("IdVenta"), {v.idResolucion}, idVenta);
    if (!blCajaVentas) numeracion.Avanzar(v.nDoc);
    // A throw at any earlier step leaves the whole attempt unconfirmed.
    tx.confirmar();
    return idMov;
}

} // namespace

int AnularInconclusa(const VentaInconclusa& v)
{
    return posteo::Reintentando([&] { return inconclusaUnaVez(v); });
}

} // namespace zelbo::ventas
