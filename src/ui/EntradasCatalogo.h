#pragma once
// Screens of later folders that the catalogue and the purchase screens open: the product screen
// creating a product for a typed code or name, and the supplier screen creating a supplier. Each
// folder registers its screen at start-up; until it does, the entry point tells the user so and
// answers as a cancel would. (A product's documents open through ui/Documentacion.h.)

#include <QString>
#include <functional>

namespace zelbo {

/// What CrearProducto answers when the user cancelled the product screen.
inline constexpr int kProductoCancelado = -1;

/// Product screen in creation mode for `texto`, a code (`esCodigo`) or a name. Returns the new
/// product's key, 0 when the screen was closed without saving, kProductoCancelado on Cancelar.
using FuncionCrearProducto = std::function<int(const QString& texto, bool esCodigo)>;
/// Supplier screen creating the supplier `nombre`: its new key, 0 when it was not saved.
using FuncionCrearProveedor = std::function<int(const QString& nombre)>;

void RegistrarCrearProducto(FuncionCrearProducto f);
void RegistrarCrearProveedor(FuncionCrearProveedor f);

int CrearProducto(const QString& texto, bool esCodigo);
int CrearProveedor(const QString& nombre);

} // namespace zelbo
