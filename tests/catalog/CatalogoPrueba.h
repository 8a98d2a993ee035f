#pragma once
// Fixture of the catalogue's database tests: the schema with a family, a brand, a supplier and
// two points of sale, the default formulas, and helpers that build and read products.

#include "catalog/Derivado.h"
#include "catalog/Producto.h"
#include "core/Conexion.h"
#include "core/Evaluador.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "support/EsquemaPrueba.h"
#include "support/FilasPrueba.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace prueba {

class PruebaCatalogo : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        using zelbo::EjecutarComando;
        EjecutarComando(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Bebidas', 1) ON CONFLICT DO NOTHING"));
        EjecutarComando(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Norte', 1) ON CONFLICT DO NOTHING"));
        EjecutarComando(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1) "
                                       "ON CONFLICT DO NOTHING"));
        EjecutarComando(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 1, 1) ON CONFLICT DO NOTHING"));
        EjecutarComando(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (2, 'Bodega', 2, 1) ON CONFLICT DO NOTHING"));
        zelbo::stFormulaPrecio = QString::fromLatin1(zelbo::kFormulaPrecioPredeterminada);
        zelbo::stFormulaGanancia = QString::fromLatin1(zelbo::kFormulaGananciaPredeterminada);
        zelbo::blNoCentavos = false;
        zelbo::blPrecioComboDetalle = false;
        zelbo::sgIdUsuario = 1;
    }

    static zelbo::Dinero d(const char* t) { return zelbo::Dinero::desdeTexto(QString::fromLatin1(t)); }

    /// A product that passes validation: code, name, family, brand, supplier, units and cost.
    static zelbo::catalogo::DatosProducto producto(const QString& codigo, const char* costo = "10")
    {
        zelbo::catalogo::DatosProducto p;
        p.Codigo = codigo;
        p.Producto = QStringLiteral("Producto ") + codigo;
        p.Familia = QStringLiteral("Bebidas");
        p.IdFamilia = 1;
        p.Marca = QStringLiteral("Norte");
        p.IdMarca = 1;
        p.Proveedor = QStringLiteral("Distribuidora");
        p.IdProveedor = 1;
        p.Unidades = QStringLiteral("1");
        p.Costo = QString::fromLatin1(costo);
        return p;
    }

    /// Saves a new product with one fixed predetermined price; returns its key.
    int guardarNuevo(zelbo::catalogo::DatosProducto p, const char* precio = "15")
    {
        zelbo::catalogo::BufferPrecios b(zelbo::catalogo::ReglasPrecio::actuales(), zelbo::catalogo::VarianteEditor::Producto);
        b.costo = zelbo::Dinero::desdeTexto(p.Costo);
        const int i = b.agregar();
        b.filas[size_t(i)].Precio = d(precio);
        EXPECT_FALSE(zelbo::catalogo::ValidarProducto(p, b, QStringLiteral("Familia"), QStringLiteral("Marca")).has_value());
        return zelbo::catalogo::GuardarProducto(p, b, nullptr, false, true);
    }

    /// Rows of a query as "a|b|c" texts (numbers without trailing zeros).
    static QStringList filas(const QString& sql, const QVariantList& valores = {}) { return FilasTexto(sql, valores); }
};

} // namespace prueba
