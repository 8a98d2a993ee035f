// The cash, stock receipt and issue, expense, bank account, user and workshop reports over the
// shared shop: the workstation's own register, income and expense with their balance, the
// statement of results, a stock line spread over two lots, the bank movements, the log-in rows
// in any letter case and the service orders with their invoice.

#include "TiendaReportes.h"

#include "core/Globales.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

const QDate kDia(2024, 3, 2);

class ReportesCaja : public prueba::TiendaReportes {
protected:
    void SetUp() override
    {
        TiendaReportes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        prueba::ops::caja(1, QStringLiteral("Caja 1"), Dinero());
        prueba::ops::caja(3, QStringLiteral("Caja 3"), Dinero());
        // Register 1: 500 in, 120 out and an annulled 50 in on the 2nd; register 3: 30 in on the 5th.
        cajaLinea(1, 1, QStringLiteral("Cobro"), 500, kDia);
        cajaLinea(1, 2, QStringLiteral("Pago luz"), 120, kDia);
        cajaLinea(1, 1, QStringLiteral("Anulado"), 50, kDia, 0);
        cajaLinea(3, 1, QStringLiteral("Cobro 3"), 30, QDate(2024, 3, 5));
        // Bank account 7: a deposit of 200, a withdrawal of 80 and a movement of kind 3 of 15; an
        // expense of 150 paid from it.
        EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (4, 'Banco Sur', 1)"));
        prueba::ops::cuenta(7, QStringLiteral("Operaciones"), Dinero());
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET IdEmisor = 4 WHERE IdCuenta = 7"));
        cuentaLinea(1, QStringLiteral("Depósito"), 200);
        retiro = cuentaLinea(2, QStringLiteral("Retiro"), 80);
        cuentaLinea(3, QStringLiteral("Comisión"), 15);
        EjecutarSql(QStringLiteral("INSERT INTO Gastos (IdGasto, Gasto, Tipo) VALUES (1, 'Luz', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO MovGastos (IdMovGasto, IdMov, IdGasto, Monto) VALUES (1, ?, 1, 150)"), {retiro});
    }
    static void cajaLinea(int idCaja, int tipoM, const QString& motivo, double monto, const QDate& fecha, int estado = 1)
    {
        const int mc = prueba::ops::movCaja(prueba::ops::movimiento(motivo, fecha), idCaja, tipoM, motivo, estado);
        EjecutarSql(QStringLiteral("UPDATE MovCaja SET Fecha = ? WHERE IdMovCaja = ?"), {fecha, mc});
        prueba::ops::lineaCaja(mc, 0, 1, Dinero::desdeDouble(monto), 1);
    }
    // Returns the journal key of the movement.
    static int cuentaLinea(int tipoM, const QString& descripcion, double monto)
    {
        const int idMov = prueba::ops::movimiento(descripcion, kDia);
        const int mc = prueba::ops::movCuenta(idMov, 7, tipoM, descripcion, 1);
        EjecutarSql(QStringLiteral("UPDATE MovCuentas SET Fecha = ? WHERE IdMovCuenta = ?"), {kDia, mc});
        prueba::ops::lineaCuenta(mc, 0, 1, Dinero::desdeDouble(monto), 1);
        return idMov;
    }
    QStringList correrDia(const QString& titulo, const QString& categoria, const QDate& al = kDia)
    {
        return correr(titulo, categoria, kDia, al);
    }
    void TearDown() override
    {
        inCaja = 0;
        TiendaReportes::TearDown();
    }
    int retiro = 0;
};

// Income and expense of the workstation's register, or of every register without one; the
// movements with annulled ones; the summary's balance.
TEST_P(ReportesCaja, Caja)
{
    const QString caja = QStringLiteral("Caja");
    const struct {
        const char* titulo;
        int inCaja;
        QDate al;
        QStringList filas, totales;
    } casos[] = {
        {"Ingresos", 0, QDate(2024, 3, 5),
         {"Fecha|Caja|Documento|Número|Motivo|Monto", "2024-03-02|Caja 1|Venta|1|Cobro|500", "2024-03-05|Caja 3|Venta|1|Cobro 3|30"},
         {"Total", "Q 530.00"}},
        {"Ingresos", 3, QDate(2024, 3, 5), {"Fecha|Caja|Documento|Número|Motivo|Monto", "2024-03-05|Caja 3|Venta|1|Cobro 3|30"}, {"Total", "Q 30.00"}},
        {"Egresos", 0, kDia, {"Fecha|Caja|Documento|Número|Motivo|Monto", "2024-03-02|Caja 1|Venta|1|Pago luz|120"}, {"Total", "Q 120.00"}},
        {"Egresos", 3, kDia, {"Fecha|Caja|Documento|Número|Motivo|Monto"}, {"Total", "Q 0.00"}},
        {"Movimientos", 3, kDia,
         {"Fecha|Caja|Documento|Número|Motivo|Forma Pago|Numero|Ingreso|Egreso|Saldo",
          "2024-03-02|Caja 1|Venta|1|Cobro|Efectivo|0|500|0|500", "2024-03-02|Caja 1|Venta|1|Pago luz|Efectivo|0|0|120|380",
          "2024-03-02|Caja 1|Venta|1|Anulado|Efectivo|0|50|0|430"},
         {}},
        {"Resumen de Caja", 0, kDia,
         {"Fecha|Caja|Pago|Ingresos|Egresos", "2024-03-02|Caja 1|Efectivo|500|0", "2024-03-02|Caja 1|Efectivo|0|120"},
         {"Total Ingresos", "Q 500.00", "Total Egresos", "Q 120.00", "Saldo", "Q 380.00"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.titulo) + " " + std::to_string(k.inCaja));
        inCaja = k.inCaja;
        EXPECT_EQ(correrDia(QString::fromUtf8(k.titulo), caja, k.al), k.filas);
        EXPECT_EQ(totales(), k.totales);
    }
}

// Sales of 1000 settled at a cost of 600 and expenses of 150; an open credit sale stays out; a
// period without anything still shows the five rows with 0.
TEST_P(ReportesCaja, EstadoDeResultados)
{
    const auto venta = [](double monto, double costo) {
        const int id = PruebaReportes::venta(kDia, monto);
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                                   "VALUES (?, ?, 1, 2, 0, 10, ?, 0, ?)"),
                    {id, id, monto, costo});
        return id;
    };
    venta(1000, 60);
    const int credito = venta(300, 20);
    prueba::ops::cuentaPorCobrar(QStringLiteral("CuentasC"), 1, ValorSql(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {credito}).toInt(),
                                 Dinero(300));
    const QString t = QStringLiteral("Estado de Resultados");
    EXPECT_EQ(correrDia(t, QStringLiteral("Caja")),
              (QStringList{"Descripcion|Monto", "Ventas Netas|1000", "Costo de Ventas|600", "Utilidad Bruta|400", "Gastos|150",
                           "Utilidad Operacional|250"}));
    EXPECT_EQ(correr(t, QStringLiteral("Caja"), QDate(2023, 1, 1), QDate(2023, 1, 1)),
              (QStringList{"Descripcion|Monto", "Ventas Netas|0", "Costo de Ventas|0", "Utilidad Bruta|0", "Gastos|0", "Utilidad Operacional|0"}));
}

// The warehouse issue of 6 Agua (dozens) went out of two lots, 4 and 2: without lots it is one
// line of 6 base units, with lots one per lot.
TEST_P(ReportesCaja, IngresosYEgresosDeStock)
{
    EjecutarSql(QStringLiteral("UPDATE MovPVLote SET Cantidad = 4 WHERE IdDetMovPV = 4"));
    EjecutarSql(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (4, 2, 2)"));
    const QString bodegas = QStringLiteral("Bodegas");
    blUnidades = true;
    EXPECT_EQ(correr(QStringLiteral("Egresos"), bodegas, QDate(2024, 3, 1), QDate(2024, 3, 3)),
              (QStringList{"Fecha|Código|Producto|Cantidad|Fracción|Motivo|Documento|Número|Bodega", "2024-03-03|A1|Agua|0|6|Mov 4|Venta|104|Bodega"}));
    blLotes = true;
    EXPECT_EQ(correr(QStringLiteral("Egresos"), bodegas, QDate(2024, 3, 1), QDate(2024, 3, 3)),
              (QStringList{"Fecha|Código|Producto|Cantidad|Fracción|Motivo|Documento|Número|Bodega|Lote|FechaV",
                           "2024-03-03|A1|Agua|0|4|Mov 4|Venta|104|Bodega|General|1900-01-01",
                           "2024-03-03|A1|Agua|0|2|Mov 4|Venta|104|Bodega|L-2|2024-03-10"}));
    blLotes = false;
    blUnidades = false;
    EXPECT_EQ(correr(QStringLiteral("Ingresos"), QStringLiteral("Salas de Venta"), QDate(2024, 3, 1), QDate(2024, 3, 3)),
              (QStringList{"Fecha|Código|Producto|Cantidad|Motivo|Documento|Número|Sala de Venta", "2024-03-02|A1|Agua|6|Mov 3|Venta|103|Sala"}));
    EXPECT_EQ(correr(QStringLiteral("Ingresos"), bodegas, QDate(2024, 3, 1), QDate(2024, 3, 3)).mid(1),
              (QStringList{"2024-03-01|A1|Agua|11|Mov 1|Venta|101|Bodega", "2024-03-02|A1|Agua|25|Mov 2|Venta|102|Bodega"}));
}

// The bank reports, the expenses, the users' rows and the service orders.
TEST_P(ReportesCaja, CuentasGastosUsuariosYTaller)
{
    const QString cuentas = QStringLiteral("Cuentas");
    const struct {
        const char* titulo;
        const char* categoria;
        QStringList filas, totales;
    } casos[] = {
        {"Cuentas", "Cuentas", {"Número|Nombre|Emisor|Balance", "7|Operaciones|Banco Sur|120"}, {}},
        {"Ingresos a Cuentas", "Cuentas", {"Fecha|Descripción|Documento|Número|Cuenta|Monto", "2024-03-02|Depósito|Efectivo|0|Operaciones|200"},
         {"Ingreso total", "Q 200.00"}},
        {"Egresos de Cuentas", "Cuentas", {"Fecha|Referencia|Pago a|Pago|Número|Cuenta|Monto", "2024-03-02|Retiro||Efectivo|0|Operaciones|80"},
         {"Egreso total", "Q 80.00"}},
        {"Movimientos", "Cuentas",
         {"Fecha|Numero|Nombre|Pago|NDoc|Descripcion|Ingreso|Egreso|Saldo", "2024-03-02|7|Operaciones|Efectivo|0|Depósito|200|0|200",
          "2024-03-02|7|Operaciones|Efectivo|0|Retiro|0|80|120", "2024-03-02|7|Operaciones|Efectivo|0|Comisión|0|15|120"},
         {}},
        {"Gastos Realizados", "Gastos", {"Fecha|Gasto|Monto|Motivo|Origen|Documento|IdMov", "2024-03-02|Luz|150|Retiro|7 Operaciones|Efectivo|{retiro}"},
         {"Gasto Total", "Q 150.00"}},
        {"Resumen de Gastos", "Gastos", {"Gasto|Monto", "Luz|150"}, {"Gasto Total", "Q 150.00"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.titulo);
        QStringList esperadas = k.filas;
        esperadas.replaceInStrings(QStringLiteral("{retiro}"), QString::number(retiro));
        EXPECT_EQ(correrDia(QString::fromUtf8(k.titulo), QString::fromUtf8(k.categoria)), esperadas);
        EXPECT_EQ(totales(), k.totales);
    }
    // Log-in rows as the shell writes them, in any letter case; other rows are not listed.
    for (const char* d : {"Inicio de sesión", "Cierre de Sesión", "INICIO DE SESIÓN X"}) prueba::ops::movimiento(QString::fromUtf8(d), kDia);
    QStringList sesiones = correrDia(QString::fromUtf8("Inicios y Cierres de Sesión"), QStringLiteral("Usuarios"));
    for (QString& f : sesiones) f = f.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') + f.section(QLatin1Char('|'), 3);
    EXPECT_EQ(sesiones, (QStringList{"Fecha|Descripcion", QString::fromUtf8("2024-03-02|Inicio de sesión"),
                                     QString::fromUtf8("2024-03-02|Cierre de Sesión")}));

    // Three orders of the 2nd: concluded on the 5th and invoiced by a sale waiting at the cash
    // desk; pending; concluded and invoiced by sale number 77.
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET Usuario = 'admin' WHERE IdUsuario = 1"));
    const int enCaja = PruebaReportes::venta(kDia, 10), facturada = PruebaReportes::venta(kDia, 20);
    EjecutarSql(QStringLiteral("UPDATE Ventas SET NDoc = CASE WHEN IdVenta = ? THEN '0' ELSE '77' END"), {enCaja});
    const struct {
        int id, estado, venta;
    } ordenes[] = {{1, 4, enCaja}, {2, 1, 0}, {3, 4, facturada}};
    for (const auto& o : ordenes)
        EjecutarSql(QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdMov, IdVenta, IdMovPV, Problema, "
                                   "Observaciones, Fecha, FechaE, Estado, EstadoInterno) VALUES (?, 1, 1, ?, ?, ?, 0, 'No enciende', '', ?, ?, ?, 0)"),
                    {o.id, 10 + o.id, prueba::ops::movimiento(QStringLiteral("Orden"), kDia), o.venta, kDia, QDate(2024, 3, 5), o.estado});
    QStringList todas = correrDia(QStringLiteral("Ordenes de Servicio (Todas)"), QStringLiteral("Taller"));
    for (QString& f : todas) f = f.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + f.section(QLatin1Char('|'), 8);
    EXPECT_EQ(todas, (QStringList{"Fecha|Entrega|Estado|Usuario|Facturado|Factura", "2024-03-02|2024-03-05|Concluida|admin|Si|En Caja",
                                  "2024-03-02|NULL|Pendiente|admin|No|NULL", "2024-03-02|2024-03-05|Concluida|admin|Si|77"}));
    EXPECT_EQ(m.valor(0, 2).toInt(), 3);
    const QStringList pendientes = correrDia(QStringLiteral("Ordenes de Servicio Pendientes"), QStringLiteral("Taller"));
    ASSERT_EQ(pendientes.size(), 2);
    EXPECT_EQ(pendientes[1].section(QLatin1Char('|'), 2, 4), QStringLiteral("Venta|12|CONSUMIDOR FINAL "));
    EXPECT_EQ(m.valor(0, 1).toLongLong(), kDia.daysTo(QDate::currentDate()));
}

ZELBO_INSTANCIAR_BD(ReportesCaja);

} // namespace
