#include "posting/CreditoVuelto.h"

#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

namespace zelbo {

using posteo::Ejecutar;
using posteo::Insertar;
using posteo::Valor;

int AcreditarVuelto(int idCliente, int idMov, Dinero diferencia)
{
    if (!(diferencia < Dinero())) return 0;
    const Dinero credito = Dinero() - diferencia;
    int idDoc = Valor(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE Id = ? AND Tipo = ? ORDER BY IdDoc"),
                      {idCliente, codigos::TiposNota::SaldoCliente})
                    .toInt();
    if (idDoc != 0) {
        Ejecutar(QStringLiteral("UPDATE NotasCredito SET Monto = ROUND(Monto + ?, 4) WHERE IdDoc = ?"),
                 {credito.aVariant(), idDoc});
    } else {
        idDoc = Insertar(QStringLiteral("NotasCredito(IdDoc,IdMov,Id,NDoc,Monto,Liquidado,Estado,Tipo,Razon,Valor1)"),
                         QStringLiteral("IdDoc"),
                         {0, idCliente, 0, credito.aVariant(), 0, 1, codigos::TiposNota::SaldoCliente, QString(), QString()});
    }
    Insertar(QStringLiteral("MovNtCredito(IdMovNC,IdMov,IdNtCredito,Monto)"), QStringLiteral("IdMovNC"),
             {idMov, idDoc, diferencia.aVariant()});
    return idDoc;
}

} // namespace zelbo
