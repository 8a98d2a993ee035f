// The commission reports over a route seller's sales: plan rates fixed and per cent, the
// period rule of cash and paid-off credit sales, the brand report's kinds and totals, and the
// price-name reports with their routes.

#include "TiendaReportes.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

struct Linea {
    int producto, derivado;
    double cantidad, monto;
    int precio;
};

class ReportesComisiones : public prueba::TiendaReportes {
protected:
    void SetUp() override
    {
        TiendaReportes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (const char* s : {
                 "INSERT INTO Comisiones (IdComision, Descrip) VALUES (1, 'Ruta'), (2, 'Sala')",
                 "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado, IdPVenta, Comision, IdComision) VALUES (1, 'Ana', 'R', 1, 0, 5, 1)",
                 "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado, IdPVenta, Comision, IdComision) VALUES (2, 'Luis', 'M', 1, 0, 3, 2)",
                 "INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (3, 'Mayoreo')",
                 // Plan 1: Jugo 2.50 a unit, Agua 10 %, its sixpack 4 %, the family 5 %, price names
                 // 'Detalle' 10 % and 'Mayoreo' 5 %. Plan 2 pays 50 % on 'Detalle' and 1 % on Jugo.
                 "INSERT INTO DetalleComision (IdDetComision, IdComision, IdEntidad, IdDerivado, IdTipo, Comision, TipoC) VALUES "
                 "(1, 1, 2, 0, 1, 2.5, 0), (2, 1, 1, 0, 1, 10, 1), (3, 1, 1, 5, 1, 4, 1), (4, 1, 1, 0, 10, 5, 1), "
                 "(5, 1, 1, 0, 20, 10, 1), (6, 1, 3, 0, 20, 5, 1), (7, 2, 1, 0, 20, 50, 1), (8, 2, 2, 0, 1, 1, 1)",
             })
            EjecutarSql(QString::fromUtf8(s));
        int id = 11;
        for (const char* codigo : {"R1-001", "R2-001", "R1-002"})
            EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado, Codigo) VALUES (?, 1, ?, 'X', 1, ?)"),
                        {id, QStringLiteral("Cliente %1").arg(id), QString::fromLatin1(codigo)}), ++id;
        cyImpuestoVentas = Dinero::desdeEntero(12);
        stFormulaComision = QStringLiteral("monto*comision");
        blComision = true;

        venta(QDate(2024, 3, 2), 11, 1, {{2, 0, 4, 40, 1}, {1, 0, 25, 112, 3}});
        venta(QDate(2024, 3, 3), 12, 1, {{1, 0, 24, 56, 1}, {1, 5, 100, 224, 1}});
        // Credit sales: paid off by the due date; paid off late; with a balance left.
        credito(venta(QDate(2024, 3, 4), 13, 1, {{2, 0, 1, 11.2, 1}}), QDate(2024, 3, 10), QDate(2024, 3, 8), 0);
        credito(venta(QDate(2024, 3, 4), 13, 1, {{1, 0, 1, 22.4, 3}}), QDate(2024, 3, 5), QDate(2024, 3, 9), 0);
        credito(venta(QDate(2024, 3, 4), 11, 1, {{1, 0, 2, 33.6, 1}}), QDate(2024, 3, 10), QDate(2024, 3, 8), 5);
        venta(QDate(2024, 3, 5), 12, 2, {{2, 0, 30, 112, 1}});
    }

    static int venta(const QDate& dia, int cliente, int vendedor, std::initializer_list<Linea> lineas)
    {
        const int v = PruebaReportes::venta(dia, 0);
        EjecutarSql(QStringLiteral("UPDATE Ventas SET IdCliente = ? WHERE IdVenta = ?"), {cliente, v});
        EjecutarSql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor, Estado) VALUES (?, ?, 1)"), {v, vendedor});
        for (const Linea& l : lineas)
            EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo, IdPrecio) "
                                       "VALUES (?, ?, 1, ?, ?, ?, ?, 0, 0, ?)"),
                        {prueba::ops::siguiente(QStringLiteral("DetalleVenta"), QStringLiteral("IdDetalleV")), v, l.producto, l.derivado,
                         l.cantidad, l.monto, l.precio});
        return v;
    }
    // The sale's receivable, due on `vence`, last paid on `pagado`, with `saldo` left.
    static void credito(int v, const QDate& vence, const QDate& pagado, double saldo)
    {
        EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                   "SELECT ?, IdMov, IdCliente, Fecha, ?, 1, ?, 0, '' FROM Ventas WHERE IdVenta = ?"),
                    {v, saldo, vence, v});
        EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Fecha, Abono, Saldo, TipoM, Estado) VALUES (?, ?, ?, 1, ?, 1, 1)"),
                    {prueba::ops::movimiento(QStringLiteral("Abono"), pagado), v, pagado, saldo});
    }

    QStringList ejecutar(const QString& titulo, int vendedor, Dinero comisionVendedor = {})
    {
        ContextoReporte c;
        c.categoria = PreferenciasReportes::actuales().tituloVendedores();
        c.titulo = titulo;
        c.FechaDel = QDate(2024, 3, 1);
        c.FechaAl = QDate(2024, 3, 31);
        c.idVendedor = vendedor;
        c.cyComisionVendedor = comisionVendedor;
        EXPECT_EQ(CorrerReporte(c, m, PreferenciasReportes::actuales()), Abierto::Reporte) << titulo.toStdString();
        ultimo = c;
        return filas();
    }
    // Some columns of the last result, by caption.
    QStringList columnas(const QStringList& nombres) const
    {
        const QStringList todas = filas();
        const QStringList cab = todas.value(0).split(QLatin1Char('|'));
        QStringList r;
        for (const QString& f : todas.mid(1)) {
            const QStringList v = f.split(QLatin1Char('|'));
            QStringList s;
            for (const QString& n : nombres) s << v.value(int(cab.indexOf(n)), QStringLiteral("?"));
            r << s.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_P(ReportesComisiones, PorProductosYFamilia)
{
    const QStringList cols = {QStringLiteral("Codigo"), QStringLiteral("Cantidad"), QStringLiteral("Monto"), QStringLiteral("Comision"),
                              QStringLiteral("Tipo"), QString::fromUtf8("Valor Comisión")};
    // Cash sales and the credit sale paid by its due date; 'Fija' 2.50 × 4 = 10.00.
    ejecutar(QString::fromUtf8("Comisión por Productos"), 1);
    EXPECT_EQ(columnas(cols), (QStringList{"A1|25|112|10|Porcentaje|11.2", "J1|4|40|2.5|Fija|10", "A1|24|56|10|Porcentaje|5.6",
                                           "A1-6|100|224|4|Porcentaje|8.96", "J1|1|11.2|2.5|Fija|2.5"}));
    EXPECT_EQ(totales(), (QStringList{"Venta total", "Q 443.20", QString::fromUtf8("Comisión total"), "Q 38.26"}));

    ejecutar(QString::fromUtf8("Comisión por Familia"), 1);
    EXPECT_EQ(columnas({QStringLiteral("Familia"), QStringLiteral("Cantidad"), QStringLiteral("Monto"), QString::fromUtf8("Valor Comisión")}),
              (QStringList{"Bebidas|29|152|7.6", "Bebidas|124|280|14", "Bebidas|1|11.2|0.56"}));

    // Without plans every line takes the seller's own percentage.
    blComision = false;
    ejecutar(QString::fromUtf8("Comisión por Productos"), 1, Dinero::desdeEntero(5));
    EXPECT_EQ(columnas(cols), (QStringList{"A1|25|112|5|Porcentaje|5.6", "J1|4|40|5|Porcentaje|2", "A1|24|56|5|Porcentaje|2.8",
                                           "A1-6|100|224|5|Porcentaje|11.2", "J1|1|11.2|5|Porcentaje|0.56"}));

    // A formula of its own, with the tax; "(Todos)" lists nothing.
    blComision = true;
    stFormulaComision = QStringLiteral("monto/(1+impuesto)*comision");
    ejecutar(QString::fromUtf8("Comisión por Productos"), 1);
    EXPECT_EQ(columnas({QStringLiteral("Codigo"), QString::fromUtf8("Valor Comisión")}).value(0), QStringLiteral("A1|10"));
    ejecutar(QString::fromUtf8("Comisión por Productos"), 0);
    EXPECT_EQ(m.filas(), 0);
}

TEST_P(ReportesComisiones, PorMarca)
{
    // Every sale by its date, every seller: 25 units 'Mayorista', 24 'Semimayorista', a
    // sixpack line 'Detalle'; a "TOTAL" after each seller and the "GRAN TOTAL" last.
    EXPECT_EQ(ejecutar(QString::fromUtf8("Comisión por Marca"), 1),
              (QStringList{"IdVendedor|Vendedor|Tipo Cliente|Marca|Con Iva|Sin Iva|Comision", "2|Luis M|Mayorista|Sol|112|100|1",
                           "2|NULL|NULL|TOTAL|112|100|1", "1|Ana R|Detalle|Sol|224|200|8", "1|Ana R|Mayorista|Sol|112|100|10",
                           "1|Ana R|Semimayorista|Sol|163.2|145.7143|11.1429", "1|NULL|NULL|TOTAL|499.2|445.7143|29.1429",
                           "NULL|NULL|NULL|GRAN TOTAL|611.2|545.7143|30.1429"}));
    ejecutar(QString::fromUtf8("Comisión por Marca"), 0);
    EXPECT_EQ(m.filas(), 0);
}

TEST_P(ReportesComisiones, PorPreciosYRutas)
{
    // Only the seller's own plan; the credit sale paid late counts, the one with a balance does not.
    EXPECT_EQ(ejecutar(QString::fromUtf8("Comisión por Precios"), 1),
              (QStringList{QString::fromUtf8("Codigo|Cliente|Detalle Venta|Detalle Comisión|Mayoreo Venta|Mayoreo Comisión|Total Venta|Total Comisión"),
                           "R1-001|Cliente 11|35.7143|4|100|5.6|135.7143|9.6", "R2-001|Cliente 12|250|28|NULL|NULL|250|28",
                           "R1-002|Cliente 13|10|1.12|20|1.12|30|2.24"}));
    // Routes R1 and R2, R1 once although its clients' codes are apart.
    EXPECT_EQ(ejecutar(QString::fromUtf8("Resumen Comisión por Precios"), 1),
              (QStringList{QString::fromUtf8("Ruta|Ventas|Comisión"), "R1|165.7143|11.84", "R2|250|28"}));

    EXPECT_EQ(ejecutar(QString::fromUtf8("Comisión por Precios"), 0),
              (QStringList{QString::fromUtf8("Codigo|Cliente|Total Venta|Total Comisión")}));
    EXPECT_EQ(ejecutar(QString::fromUtf8("Resumen Comisión por Precios"), 0), (QStringList{QString::fromUtf8("Ruta|Ventas|Comisión")}));
}

ZELBO_INSTANCIAR_BD(ReportesComisiones);

} // namespace
