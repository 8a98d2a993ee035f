#include "sales/ClienteRapido.h"

#include "core/Conexion.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

namespace zelbo {

namespace {
QString limpio(const QString& t) { return QString(t).replace(QLatin1Char('\''), QStringLiteral("´")).trimmed(); }
}

void LimpiarDatosCliente(DatosClienteRapido& d)
{
    d.nit = limpio(d.nit).toUpper();
    d.nombres = limpio(d.nombres);
    d.apellidos = limpio(d.apellidos);
    d.telefono = limpio(d.telefono);
    d.direccion = limpio(d.direccion);
    d.codigo = d.codigo.trimmed();
    if (d.telefono.isEmpty()) d.telefono = QStringLiteral("----");
    if (d.direccion.isEmpty()) d.direccion = QStringLiteral("Ciudad");
    if (d.nit.isEmpty()) d.nit = QStringLiteral("C/F");
}

bool CodigoClienteUsado(const QString& codigo, int idCliente)
{
    return !codigo.isEmpty()
           && mdlPrincipal::ExisteRegistro(QStringLiteral("Clientes"), QStringLiteral("Codigo = ? AND IdCliente <> ?"), {codigo, idCliente});
}

void GuardarClienteRapido(DatosClienteRapido& d, bool accion)
{
    Transaccion tx;
    QString palabras;
    if (accion && d.nuevo) {
        d.idCliente = posteo::Insertar(QStringLiteral("Clientes(IdCliente,IdTipoC,Nombres,Apellidos,Direccion,Nit,Tel,CreditoMax,Estado,NDias,Codigo)"),
                                       QStringLiteral("IdCliente"),
                                       {1, d.nombres, d.apellidos, d.direccion, d.nit, d.telefono, 0, 1, 0, d.codigo});
        palabras = QStringLiteral("Creación de cliente");
    } else if (accion) {
        posteo::Ejecutar(QStringLiteral("UPDATE Clientes SET Nombres = ?, Apellidos = ?, Tel = ?, Direccion = ?, Nit = ?, Codigo = ? "
                                        "WHERE IdCliente = ?"),
                         {d.nombres, d.apellidos, d.telefono, d.direccion, d.nit, d.codigo, d.idCliente});
        palabras = QStringLiteral("Actualización de cliente");
    }
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Clientes),
                                palabras + QLatin1Char(' ') + d.nombres + QLatin1Char(' ') + d.apellidos, d.idCliente);
    tx.confirmar();
}

} // namespace zelbo
