#include "posting/PosteoCaja.h"

#include "posting/Numeracion.h"
#include "posting/PosteoSql.h"

namespace zelbo {

using namespace posteo;

PosteoCaja::PosteoCaja() = default;

Dinero PosteoCaja::MoverBalance(int idCaja, Dinero delta)
{
    if (Ejecutar(QStringLiteral("UPDATE Cajas SET Balance = ROUND(COALESCE(Balance, 0) + ?, 4) WHERE IdCaja = ?"),
                 {delta.aVariant(), idCaja})
        != 1)
        Rechazar(QStringLiteral("No existe la caja %1.").arg(idCaja));
    return Balance(idCaja);
}

Dinero PosteoCaja::Balance(int idCaja)
{
    return ValorDinero(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {idCaja});
}

qint64 PosteoCaja::NumerarRecibo(int idDocRg, qint64 propuesto, bool tomarSiguiente)
{
    Numeracion::Modo modo;
    modo.tomarSiguiente = tomarSiguiente;
    modo.mensajeUsado = kNumeroCajaUsado;
    modo.avanzarSiempre = true;
    modo.sondeos = Numeracion::RecibosCaja;
    return Numeracion(idDocRg, modo).Tomar(propuesto);
}

int PosteoCaja::AbrirMovimiento(const EncabezadoCaja& e, int idMovCaja)
{
    return Insertar(QStringLiteral("MovCaja(IdMovCaja,IdMov,IdCaja,IdDocRg,NDoc,Fecha,Motivo,TipoM,Estado)"),
                    QStringLiteral("IdMovCaja"),
                    {e.idMov, e.idCaja, e.idDocRg, e.nDoc, e.fecha, e.motivo, e.tipoM, e.estado}, idMovCaja);
}

void PosteoCaja::AgregarLinea(int idMovCaja, int idDocPago, int idPago, Dinero monto, Dinero saldo, int estadoDoc)
{
    Ejecutar(QStringLiteral("INSERT INTO DetalleMovCaja(IdMovCaja,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) VALUES(?,?,?,?,?,?)"),
             {idMovCaja, idDocPago, idPago, monto.aVariant(), saldo.aVariant(), estadoDoc});
}

} // namespace zelbo
