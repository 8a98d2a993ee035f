#include "posting/CambioOrden.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"

namespace zelbo::posteo {

int CambioOrden(int idOrden)
{
    return ValorSql(QStringLiteral("SELECT Cambio FROM CambiosOrdenS WHERE IdOrdenServicio = ?"), {idOrden}).toInt();
}

void ReclamarCambioOrden(int idOrden, int cargado)
{
    int n = Ejecutar(QStringLiteral("UPDATE CambiosOrdenS SET Cambio = Cambio + 1 WHERE IdOrdenServicio = ? AND Cambio = ?"),
                     {idOrden, cargado});
    // No row yet: the first change makes it at 1; of two stations making it, the second finds the
    // row and inserts nothing.
    if (n == 0 && cargado == 0)
        n = Ejecutar(QStringLiteral("INSERT INTO CambiosOrdenS (IdOrdenServicio, Cambio) VALUES (?, 1) ON CONFLICT (IdOrdenServicio) DO NOTHING"),
                     {idOrden});
    if (n != 1) Rechazar(kOrdenCambiada);
}

} // namespace zelbo::posteo
