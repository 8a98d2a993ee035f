/*
 * Holds one creation function per kind of record and forwards each request to it. While a slot is
 * empty, the user gets a message and the caller a value that stands for nothing created:
 * kProductoCancelado for products, 0 for suppliers.
 */
#include "ui/EntradasCatalogo.h"

#include "core/Avisos.h"

namespace zelbo {

namespace {

struct Registradas {
    FuncionCrearProducto producto;
    FuncionCrearProveedor proveedor;
};

Registradas& registradas()
{
    // Built on the first call, so a registration that runs early still finds it ready.
    static Registradas r;
    return r;
}

void noDisponible(const QString& que)
{
    MostrarMensaje(QStringLiteral("La pantalla de %1 no está disponible.").arg(que), Estilo::Exclamacion,
                   QStringLiteral("Palvek"));
}

} // namespace

void RegistrarCrearProducto(FuncionCrearProducto f) { registradas().producto = std::move(f); }
void RegistrarCrearProveedor(FuncionCrearProveedor f) { registradas().proveedor = std::move(f); }

int CrearProducto(const QString& texto, bool esCodigo)
{
    if (const auto& f = registradas().producto) return f(texto, esCodigo);
    noDisponible(QStringLiteral("productos"));
    return kProductoCancelado;
}

int CrearProveedor(const QString& nombre)
{
    if (const auto& f = registradas().proveedor) return f(nombre);
    noDisponible(QStringLiteral("proveedores"));
    return 0;
}

} // namespace zelbo
