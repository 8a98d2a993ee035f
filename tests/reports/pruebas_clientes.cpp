// The client, supplier and purchase reports over the shared shop: receivables with a credit
// balance, the account details' "TOTAL" rows kept out of the total, receivables in arrears by
// today's date, credit notes of every state, and the purchases.

#include "TiendaReportes.h"

#include "core/Conversion.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

class ReportesClientes : public prueba::TiendaReportes {
protected:
    void SetUp() override
    {
        TiendaReportes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, Codigo) "
                                   "VALUES (5, 2, 'Ana', 'Paz', 'Centro', 'N5', '555', 1, 'C5')"));
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, Codigo) "
                                   "VALUES (6, 2, 'Luis', 'Mar', 'Norte', 'N6', '666', 1, 'C6')"));
        const QDate hoy = QDate::currentDate();
        // Ana owes three sales: 100 due yesterday, 0.1 due today and 0.2 due tomorrow; one without due
        // date of 40. Luis owes nothing but has a credit balance of 25.
        cuenta(1, 5, 100, hoy.addDays(-1));
        cuenta(2, 5, 0.1, hoy);
        cuenta(3, 5, 0.2, hoy.addDays(1));
        cuenta(4, 5, 40, FechaVacia());
        EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) "
                                   "VALUES (1, 0, 6, 0, 25, 0, 1, -2, 'Saldo')"));
        // Two client credit notes of Ana, one open and one applied.
        for (const auto& [id, estado] : {std::pair{2, 1}, std::pair{3, 0}})
            EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) "
                                       "VALUES (?, ?, 5, ?, 10, ?, ?, 2, 'Devolución')"),
                        {id, prueba::ops::movimiento(QStringLiteral("Nota"), QDate(2024, 3, 2)), 50 + id, estado ? 4 : 10, estado});
    }
    // A credit sale of the client with its receivable.
    static void cuenta(int id, int cliente, double saldo, const QDate& vence)
    {
        const int venta = PruebaReportes::venta(QDate(2024, 3, 2), saldo);
        EjecutarSql(QStringLiteral("UPDATE Ventas SET IdCliente = ?, NDoc = ? WHERE IdVenta = ?"), {cliente, QString::number(900 + id), venta});
        const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {venta}).toInt();
        EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                   "VALUES (?, ?, ?, ?, ?, 1, ?, ?, '')"),
                    {id, idMov, cliente, QDate(2024, 3, 2), saldo, vence, saldo});
    }
    QStringList clientes(const QString& titulo) { return correr(titulo, QStringLiteral("Clientes")); }
};

// Per client the open receivables less the credit balance; the detail with one "TOTAL" row per
// client and document that the total leaves out; in arrears only what is due today or earlier.
TEST_P(ReportesClientes, CuentasPorCobrar)
{
    EXPECT_EQ(clientes(QStringLiteral("Cuentas por Cobrar")),
              (QStringList{QString::fromUtf8("Tipo Cliente|Código|Cliente|Direccion|Tel|Cuentas Pendientes|En Cobro|A Favor|Saldo"),
                           "D'Mayoreo|C5|Ana Paz|Centro|555|140.3|0|0|140.3", "D'Mayoreo|C6|Luis Mar|Norte|666|0|0|25|-25"}));
    EXPECT_EQ(totales(), (QStringList{"Saldo total", "Q 115.30", "En Cobro", "Q 0.00"}));

    QStringList detalle = clientes(QStringLiteral("Detalle Cuentas por Cobrar"));
    for (QString& f : detalle) f = f.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') + f.section(QLatin1Char('|'), 6, 9);
    EXPECT_EQ(detalle, (QStringList{QString::fromUtf8("Codigo|Documento|Número|Saldo|IdCuenta"), "C5|Venta|904|40|4", "C5|Venta|901|100|1",
                                    "C5|Venta|902|0.1|2", "C5|Venta|903|0.2|3", "C5||TOTAL|140.3|-1"}));
    EXPECT_EQ(totales(), (QStringList{"Saldo total", "Q 140.30"}));

    QStringList mora = clientes(QStringLiteral("Cuentas en Mora"));
    for (QString& f : mora) f = f.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') + f.section(QLatin1Char('|'), 5, 8);
    EXPECT_EQ(mora, (QStringList{QString::fromUtf8("Código|Dias|Documento|Número|Saldo"), "C5|1|Venta|901|100", "C5|0|Venta|902|0.1",
                                 "C5|NULL||TOTAL|100.1"}));
    EXPECT_EQ(totales(), (QStringList{"Saldo total", "Q 100.10"}));
}

// A credit balance partly used counts what is left of it: 30 with 20 used is 10 in favour.
TEST_P(ReportesClientes, CuentasPorCobrarConSaldoAFavorUsado)
{
    EjecutarSql(QStringLiteral("UPDATE NotasCredito SET Id = 5, Monto = 30, Liquidado = 20 WHERE IdDoc = 1"));
    EXPECT_EQ(clientes(QStringLiteral("Cuentas por Cobrar")),
              (QStringList{QString::fromUtf8("Tipo Cliente|Código|Cliente|Direccion|Tel|Cuentas Pendientes|En Cobro|A Favor|Saldo"),
                           "D'Mayoreo|C5|Ana Paz|Centro|555|140.3|0|10|130.3"}));
    EXPECT_EQ(totales(), (QStringList{"Saldo total", "Q 130.30", "En Cobro", "Q 0.00"}));
}

// What each client's line adds up: payments in collection of its open sales only (not those of a
// debit note, nor plain or annulled ones, nor those of a paid-off sale), debit notes beside the
// sales, a sale whose document kind is gone left out, and the credit balance taken off the lot.
TEST_P(ReportesClientes, CuentasPorCobrarConCobroYNotasDeDebito)
{
    auto abono = [](int cuenta, double monto, int tipoM) {
        EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES (?, ?, 1, 1, ?, ?, 0, ?, 1)"),
                    {prueba::ops::movimiento(QStringLiteral("Abono"), QDate(2024, 3, 3)), cuenta, QDate(2024, 3, 3), monto, tipoM});
    };
    auto notaDebito = [&](int id, int cliente, double saldo) {
        const int idMov = prueba::ops::movimiento(QStringLiteral("Nota"), QDate(2024, 3, 3));
        EjecutarSql(QStringLiteral("INSERT INTO NotasDebito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) VALUES (?, ?, ?, ?, ?, 0, 1, 2, 'Cargo')"),
                    {id, idMov, cliente, 70 + id, saldo});
        EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) VALUES (?, ?, ?, ?, ?, 1, ?, ?, '')"),
                    {20 + id, idMov, cliente, QDate(2024, 3, 3), saldo, FechaVacia(), saldo});
        abono(20 + id, 1, 3);
    };
    abono(1, 0.1, 3);
    abono(1, 0.2, 3);
    abono(2, 7, 1);
    abono(3, 9, 0);
    cuenta(5, 5, 0, FechaVacia());
    abono(5, 4, 3);
    cuenta(6, 5, 8, FechaVacia());
    EjecutarSql(QStringLiteral("UPDATE Ventas SET IdDocRg = 99 WHERE IdMov = (SELECT IdMov FROM CuentasC WHERE IdCuenta = 6)"));
    notaDebito(1, 5, 5.05);
    notaDebito(2, 6, 2);
    EXPECT_EQ(clientes(QStringLiteral("Cuentas por Cobrar")),
              (QStringList{QString::fromUtf8("Tipo Cliente|Código|Cliente|Direccion|Tel|Cuentas Pendientes|En Cobro|A Favor|Saldo"),
                           "D'Mayoreo|C5|Ana Paz|Centro|555|145.35|0.3|0|145.35", "D'Mayoreo|C6|Luis Mar|Norte|666|2|0|25|-23"}));
    EXPECT_EQ(totales(), (QStringList{"Saldo total", "Q 122.35", "En Cobro", "Q 0.30"}));
}

// Client credit notes: every note for "Todas", the open ones for "Pendientes"; the category
// decides between clients and suppliers.
TEST_P(ReportesClientes, NotasDeCredito)
{
    EXPECT_EQ(clientes(QStringLiteral("Notas de Crédito (Todas)")),
              (QStringList{QString::fromUtf8("Fecha|Código|Cliente|No. Documento|Monto|Pendiente|Razon"),
                           QString::fromUtf8("2024-03-02|C5|Ana Paz|52|10|6|Devolución"), QString::fromUtf8("2024-03-02|C5|Ana Paz|53|10|0|Devolución")}));
    EXPECT_EQ(totales(), (QStringList{"Pendiente", "Q 6.00"}));
    EXPECT_EQ(clientes(QStringLiteral("Notas de Crédito (Pendientes)")).size(), 2);
    EXPECT_EQ(correr(QStringLiteral("Notas de Crédito (Todas)"), QStringLiteral("Proveedores")),
              (QStringList{QString::fromUtf8("Fecha|Proveedor|No. Documento|Monto|Pendiente|Razon")}));
}

// Purchases: the lines in units with their remainder and unit price per unit, the accumulation
// and the summary.
TEST_P(ReportesClientes, Compras)
{
    const int idMov = prueba::ops::movimiento(QStringLiteral("Compra"), QDate(2024, 3, 2));
    EjecutarSql(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado, TC) "
                               "VALUES (1, ?, 1, 1, 70, ?, 30.3, 0, 1, 1)"),
                {idMov, QDate(2024, 3, 2)});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleCompra (IdDetalleC, IdCompra, IdProducto, IdDerivado, Cantidad, Monto, Descuento) "
                               "VALUES (1, 1, 1, 0, 30, 30.3, 0)"));
    blUnidades = true;
    EXPECT_EQ(correr(QStringLiteral("Detalle Compra"), QStringLiteral("Compras"), QDate(2024, 3, 2), QDate(2024, 3, 2)),
              (QStringList{QString::fromUtf8("Fecha|Proveedor|Documento|Número|Código|Producto|Cantidad|Fracción|Monto|Total"),
                           "2024-03-02|Distribuidora|Venta|70|A1|Agua|2|6|12.12|30.3"}));
    EXPECT_EQ(totales(), (QStringList{"Inversion total", "Q 30.30"}));
    EXPECT_EQ(correr(QStringLiteral("Acumulación de Compras"), QStringLiteral("Compras"), QDate(2024, 3, 2), QDate(2024, 3, 2)).mid(1),
              (QStringList{"Agua|2|6|30.3|Distribuidora"}));
    EXPECT_EQ(correr(QStringLiteral("Resumen"), QStringLiteral("Compras"), QDate(2024, 3, 2), QDate(2024, 3, 2)).mid(1),
              (QStringList{"2024-03-02|Venta|1|30.3"}));
    EXPECT_EQ(totales(), (QStringList{"Compra total", "Q 30.30"}));
}

ZELBO_INSTANCIAR_BD(ReportesClientes);

} // namespace
