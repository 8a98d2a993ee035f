#pragma once
// The reports' fixture: a fresh schema, user 1 logged in as the administrator, the default
// preferences, and the report table and screens emptied afterwards.

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "reports/DefinicionReporte.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"

namespace prueba {

/// The sales of the period, a definition tests run: number, date, amount, state.
inline zelbo::reportes::Definicion VentasDelPeriodo(const QString& titulo, const QString& categoria)
{
    zelbo::reportes::Definicion d;
    d.titulo = titulo;
    d.categorias = {categoria};
    d.sentencia = zelbo::reportes::Fechado(QStringLiteral(
        "SELECT IdVenta AS \"IdVenta\", NDoc AS \"Número\", Fecha AS \"Fecha\", Monto AS \"Monto\", "
        "CASE WHEN Estado = 1 THEN 'Emitido' ELSE 'Anulado' END AS \"Estado\" "
        "FROM Ventas WHERE Fecha BETWEEN ? AND ? ORDER BY IdVenta"));
    d.totales = zelbo::reportes::PlanTotales::suma(3, QStringLiteral("Total"));
    d.tipos = {{QStringLiteral("Fecha"), zelbo::reportes::TipoColumna::Fecha},
               {QStringLiteral("Monto"), zelbo::reportes::TipoColumna::Dinero}};
    return d;
}

class PruebaReportes : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        base();
    }
    /// The preferences, the user and the sales room, on the open database.
    static void base()
    {
        zelbo::PreferenciasPorOmision();
        usuario(1, QStringLiteral("Administrador"), 0);
        zelbo::EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    }
    void TearDown() override
    {
        zelbo::reportes::OlvidarReportes();
        zelbo::OlvidarPantallas();
        zelbo::DescargarMnu();
        zelbo::PreferenciasPorOmision();
        usuario(0, QString(), 0);
        PruebaEsquema::TearDown();
    }
    /// The session's user as the log-in leaves it.
    static void usuario(int id, const QString& nombre, int rol)
    {
        zelbo::sgIdUsuario = id;
        zelbo::stUsuario = nombre;
        zelbo::inRolUsuario = rol;
    }
    /// A sale of the day `fecha` with its amount and discount; returns its key.
    static int venta(const QDate& fecha, double monto, double descuento = 0, int estado = 1)
    {
        const int idMov = ops::movimiento(QStringLiteral("Venta"), fecha);
        const int id = ops::venta(idMov, QString::number(idMov), zelbo::Dinero::desdeDouble(monto), estado, 1, fecha);
        zelbo::EjecutarSql(QStringLiteral("UPDATE Ventas SET Descuento = ? WHERE IdVenta = ?"),
                           {zelbo::Dinero::desdeDouble(descuento).aVariant(), id});
        return id;
    }
};

} // namespace prueba
