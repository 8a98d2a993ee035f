// The sales reports over the shared shop: the invoices-only filter that Shift lifts once, a sale
// shared by two sellers counted once, profit in its variants, the summaries, and every title of
// the catalogue run on this database.

#include "AyudasPantalla.h"
#include "TiendaReportes.h"

#include "reports/CategoriasReportes.h"
#include "reports/frmReportes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

class ReportesVentas : public prueba::TiendaReportes {
protected:
    void SetUp() override
    {
        TiendaReportes::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // A new database numbers its own "Factura" as document 2 already.
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 1, Documento = 'Factura', TipoD = 2, NAuto = 1 WHERE IdDocRg = 2"));
        // A ticket of 10 and an invoice of 20 (two sellers share it) on the 2nd, with one line each.
        ticket = venta(QDate(2024, 3, 2), 10);
        factura = venta(QDate(2024, 3, 2), 20, 1);
        EjecutarSql(QStringLiteral("UPDATE Ventas SET IdDocRg = 2 WHERE IdVenta = ?"), {factura});
        EjecutarSql(QStringLiteral("UPDATE Ventas SET NDoc = IdVenta"));
        for (const char* s : {"INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado, IdPVenta, Comision) VALUES (1, 'Ana', 'R', 1, 0, 5)",
                              "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado, IdPVenta, Comision) VALUES (2, 'Luis', 'M', 1, 0, 5)"})
            EjecutarSql(QString::fromUtf8(s));
        EjecutarSql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (?, 1), (?, 2)"), {factura, factura});
        linea(1, ticket, 12, 10, 8);
        linea(2, factura, 25, 20, 8);
    }
    static void linea(int id, int idVenta, double cantidad, double monto, double costo)
    {
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                                   "VALUES (?, ?, 1, 1, 0, ?, ?, 0, ?)"),
                    {id, idVenta, cantidad, monto, costo});
    }
    QStringList ventas(bool shift)
    {
        ContextoReporte c;
        c.categoria = QStringLiteral("Ventas");
        c.titulo = QStringLiteral("Ventas");
        c.FechaDel = c.FechaAl = QDate(2024, 3, 2);
        c.blShift = shift;
        EXPECT_EQ(CorrerReporte(c, m), Abierto::Reporte);
        EXPECT_FALSE(c.blShift);
        ultimo = c;
        return filas();
    }
    int ticket = 0, factura = 0;
};

// Without Shift only invoices; with it every document, once; the next run is limited again. The
// invoice two sellers share is one row.
TEST_P(ReportesVentas, VentasYShift)
{
    EXPECT_EQ(ventas(false).size(), 2);
    QStringList todas = ventas(true);
    ASSERT_EQ(todas.size(), 3);
    EXPECT_EQ(todas.value(1).section(QLatin1Char('|'), 3, 5), QStringLiteral("Factura|2|20"));
    EXPECT_EQ(todas.value(2).section(QLatin1Char('|'), 3, 5), QStringLiteral("Venta|1|10"));
    EXPECT_EQ(ultimo.totales.inColTotal[0], 5);
    EXPECT_EQ(ultimo.totales.inColTotal[2], 6);
    EXPECT_EQ(ventas(false).size(), 2);
}

// Profit in its four variants: the columns the totals name hold the amount and the profit.
TEST_P(ReportesVentas, Utilidad)
{
    struct Caso {
        bool fechaAbono, unidades;
        int utilidad, monto;
    } casos[] = {{false, false, 8, 7}, {true, false, 10, 9}, {false, true, 9, 8}, {true, true, 11, 10}};
    for (const Caso& k : casos) {
        blUnidades = k.unidades;
        ContextoReporte c;
        c.categoria = QStringLiteral("Ventas");
        c.titulo = QStringLiteral("Utilidad");
        c.FechaDel = c.FechaAl = QDate(2024, 3, 2);
        c.fechaAbono = k.fechaAbono;
        ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
        ASSERT_EQ(m.filas(), 2) << k.fechaAbono << k.unidades;
        EXPECT_EQ(c.totales.inColTotal[0], k.utilidad);
        EXPECT_EQ(c.totales.inColTotal[2], k.monto);
        EXPECT_EQ(m.columnas()[size_t(k.utilidad)].campo, QStringLiteral("Utilidad"));
        EXPECT_EQ(m.columnas()[size_t(k.monto)].campo, QStringLiteral("Monto"));
        // Cost 8 a unit: 12 sold for 10 and 25 for 20 lose 266; cost 8 a dozen, they earn 5.3333.
        const QString u0 = m.texto(0, k.utilidad), u1 = m.texto(1, k.utilidad);
        EXPECT_EQ(Dinero::desdeTexto(u0) + Dinero::desdeTexto(u1),
                  k.unidades ? Dinero::desdeTexto(QStringLiteral("5.3333")) : Dinero::desdeTexto(QStringLiteral("-266")))
            << u0.toStdString() << " " << u1.toStdString();
    }
}

// A product whose supplier is gone (imports gave one a new database lacks) keeps its sale lines
// in the line reports, in every variant of "Utilidad".
TEST_P(ReportesVentas, LineasDeUnProductoSinProveedor)
{
    const QDate dia(2024, 3, 2);
    const QStringList detalle = correr(QStringLiteral("Detalle de Venta"), QStringLiteral("Ventas"), dia, dia);
    ASSERT_GT(detalle.size(), 1);
    EjecutarSql(QStringLiteral("UPDATE Productos SET IdProveedor = (SELECT COALESCE(MAX(IdProveedor), 0) + 1 FROM Proveedores)"));
    EXPECT_EQ(correr(QStringLiteral("Detalle de Venta"), QStringLiteral("Ventas"), dia, dia).size(), detalle.size());
    for (const bool fechaAbono : {false, true}) {
        ContextoReporte c;
        c.categoria = QStringLiteral("Ventas");
        c.titulo = QStringLiteral("Utilidad");
        c.FechaDel = c.FechaAl = dia;
        c.fechaAbono = fechaAbono;
        ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
        EXPECT_EQ(m.filas(), 2) << fechaAbono;
    }
}

// The day's summary of issued and annulled sales per document, the stock left after the products
// sold, and the cash desk's summary over its view.
TEST_P(ReportesVentas, Resumenes)
{
    venta(QDate(2024, 3, 2), 5, 0, 0);
    EjecutarSql(QStringLiteral("UPDATE Ventas SET NDoc = IdVenta"));
    EXPECT_EQ(correr(QStringLiteral("Resumen"), QStringLiteral("Ventas"), QDate(2024, 3, 2), QDate(2024, 3, 2)).mid(1),
              (QStringList{"2024-03-02|Factura|2|2|1|20|Emitida", "2024-03-02|Venta|1|1|1|10|Emitida", "2024-03-02|Venta|3|3|1|5|Anulada"}));
    EXPECT_EQ(correr(QStringLiteral("Productos Vendidos"), QStringLiteral("Ventas"), QDate(2024, 3, 2), QDate(2024, 3, 2)),
              (QStringList{"Proveedor|Codigo|Descripcion|Venta|Existencia", "Distribuidora|A1|Agua|37|42"}));
}

// The summary's first and last numbers compare as numbers: invoices 9, 10 and 11 run from 9 to 11.
TEST_P(ReportesVentas, ResumenPorNumero)
{
    const QDate dia(2024, 3, 6);
    for (const char* n : {"10", "9", "11"}) {
        const int id = venta(dia, 10);
        EjecutarSql(QStringLiteral("UPDATE Ventas SET IdDocRg = 2, NDoc = ? WHERE IdVenta = ?"), {QString::fromLatin1(n), id});
    }
    EXPECT_EQ(correr(QStringLiteral("Resumen"), QStringLiteral("Ventas"), dia, dia),
              (QStringList{"Fecha|Documento|Del|Al|Ventas|Total|Estado", "2024-03-06|Factura|9|11|3|30|Emitida"}));
    EXPECT_EQ(totales(), (QStringList{"Venta total", "Q 30.00"}));
}

// The sellers' reports: a sale with two sellers is one row per seller, a sale without one is not
// listed; open credit sales whatever the dates, with the seller chosen or all.
TEST_P(ReportesVentas, Vendedores)
{
    const QString cat = PreferenciasReportes::actuales().tituloVendedores();
    const QDate dia(2024, 3, 2);
    QStringList porVendedor = correr(QStringLiteral("Ventas (Vendedores)"), cat, dia, dia);
    for (QString& f : porVendedor) f = f.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + f.section(QLatin1Char('|'), 4, 7);
    EXPECT_EQ(porVendedor, (QStringList{QString::fromUtf8("Vendedor|Documento|Número|Monto|Descuento"), "Ana R|Factura|2|20|1", "Luis M|Factura|2|20|1"}));
    EXPECT_EQ(correr(QStringLiteral("Productos Vendidos Por Vendedor"), cat, dia, dia).mid(1),
              (QStringList{"Ana R|A1|Agua|25|0.8|20", "Luis M|A1|Agua|25|0.8|20"}));
    blUnidades = true;
    EXPECT_EQ(correr(QStringLiteral("Detalle de Venta Por Vendedor"), cat, dia, dia).mid(1),
              (QStringList{"Ana R|2024-03-02|Factura|2|1|CONSUMIDOR FINAL |A1|Agua|25|0|0.8|20|0",
                           "Luis M|2024-03-02|Factura|2|1|CONSUMIDOR FINAL |A1|Agua|25|0|0.8|20|0"}));
    EXPECT_EQ(ultimo.totales.inColTotal[0], 11);
    EXPECT_EQ(ultimo.totales.inColTotal[2], 12);

    // Luis works under Ana: her commission report lists her link and his, each at its own rate.
    EjecutarSql(QStringLiteral("UPDATE Vendedores SET IdRuta = 1, Comision = 2.5 WHERE IdVendedor = 2"));
    for (const auto& [vendedor, esperadas] :
         {std::pair{0, QStringList{}}, std::pair{2, QStringList{"Factura|2|20|1|Sala|2.5|0.5"}},
          std::pair{1, QStringList{"Factura|2|20|1|Sala|5|1", "Factura|2|20|1|Sala|2.5|0.5"}}}) {
        ContextoReporte k;
        k.categoria = cat;
        k.titulo = QString::fromUtf8("Comisión por Ventas");
        k.FechaDel = k.FechaAl = dia;
        k.idVendedor = vendedor;
        ASSERT_EQ(CorrerReporte(k, m), Abierto::Reporte);
        QStringList comision = m.filas() ? filas().mid(1) : QStringList{};
        for (QString& f : comision) f = f.section(QLatin1Char('|'), 2);
        EXPECT_EQ(comision, esperadas) << vendedor;
    }

    const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {factura}).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                               "VALUES (1, ?, 1, ?, 5, 1, ?, 20, '')"),
                {idMov, dia, QDate(2024, 3, 12)});
    ContextoReporte c;
    c.categoria = cat;
    c.titulo = QString::fromUtf8("Ventas Crédito");
    c.FechaDel = c.FechaAl = QDate(2020, 1, 1);
    for (const int vendedor : {0, 2}) {
        c.idVendedor = vendedor;
        ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
        ultimo = c;
        QStringList credito = filas();
        for (QString& f : credito) f = f.section(QLatin1Char('|'), 2, 7);
        EXPECT_EQ(credito.mid(1), vendedor ? QStringList{"Factura|2|20|5|2024-03-12|10"}
                                           : (QStringList{"Factura|2|20|5|2024-03-12|10", "Factura|2|20|5|2024-03-12|10"}))
            << vendedor;
    }
}

// "Cuadre de Ruteros" names a settlement by the document and number of the sale it was posted
// under; one without a sale keeps its own pair.
TEST_P(ReportesVentas, CuadreDeRuterosPorSuVenta)
{
    blRuteros = true;
    const QDate dia(2024, 3, 2);
    const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {factura}).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Hora, IdDoc, NDoc, IdMov, Diferencia, Estado, "
                               "IdMov2, DiferenciaM) VALUES (1, 1, ?, '10:00', 1, '0', ?, 4, 2, 0, 3), (2, 2, ?, '11:00', 1, '0', 0, 0, 1, NULL, NULL)"),
                {dia, idMov, dia});
    EXPECT_EQ(correr(QStringLiteral("Cuadre de Ruteros"), PreferenciasReportes::actuales().tituloVendedores(), dia, dia).mid(1),
              (QStringList{"2024-03-02|Ana R|Factura|2|4|3|Concluido", "2024-03-02|Luis M|Venta|0|0|NULL|Pendiente Cuadre Monetario"}));
}

// "Utilidad" and "Utilidad con Egresos" on the screen take off only the discounts of the sales
// they list: an annulled sale and a quotation of the same day add none, with or without
// "Fecha Abono".
TEST_P(ReportesVentas, UtilidadSinDescuentosDeVentasNoListadas)
{
    const QDate dia(2024, 3, 4);
    const int vendida = venta(dia, 100, 10);
    const int anulada = venta(dia, 50, 40, 0);
    const int cotizacion = venta(dia, 50, 30, 4);
    for (const int id : {vendida, anulada, cotizacion})
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                                   "VALUES (?, ?, 1, 2, 0, 10, ?, 0, 6)"),
                    {100 + id, id, id == vendida ? 100 : 50});
    // Sales 100 at cost 60 less the sale's own discount of 10: profit 30 over a cost of 60.
    const QStringList esperado{"Utilidad", "Q 30.00 (50.00%)", "Venta", "Q 90.00", "Desc.", "Q 10.00"};
    for (const auto& [titulo, fechaAbono] : {std::pair{"Utilidad", true}, std::pair{"Utilidad", false}, std::pair{"Utilidad con Egresos", true}}) {
        SCOPED_TRACE(std::string(titulo) + (fechaAbono ? " con Fecha Abono" : ""));
        reportes::frmReportes f;
        f.show();
        prueba::elegir(f.cmbTipoR, QStringLiteral("Ventas"));
        prueba::elegir(f.cmbReportes, QString::fromUtf8(titulo));
        if (f.chkFechaA->isVisible() && f.chkFechaA->isChecked() != fechaAbono) QTest::mouseClick(f.chkFechaA, Qt::LeftButton);
        f.dtpFecha1->setDate(dia);
        f.dtpFecha2->setDate(dia);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(f.dgrRpt->model()->rowCount(), 1);
        QStringList mostrado;
        for (int i = 0; i < 3; ++i)
            if (f.lblTTot[i]->isVisible()) mostrado << f.lblTTot[i]->text() << f.lblTot[i]->text();
        EXPECT_EQ(mostrado, esperado);
    }
}

// A sale paid by two cheques in collection is one row per line in the line reports; paid off on
// two days, "Utilidad" with "Fecha Abono" places it once, on the later day.
TEST_P(ReportesVentas, VentaConDosCuentasUnaVezPorLinea)
{
    const int id = venta(QDate(2024, 3, 5), 35);
    EjecutarSql(QStringLiteral("UPDATE Ventas SET IdDocRg = 2, NDoc = '7' WHERE IdVenta = ?"), {id});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                               "VALUES (50, ?, 1, 2, 0, 5, 35, 0, 3)"),
                {id});
    const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {id}).toInt();
    for (const auto& [cuenta, saldo] : {std::pair{1, 20}, std::pair{2, 15}})
        EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                   "VALUES (?, ?, 1, ?, ?, 1, ?, ?, '')"),
                    {cuenta, idMov, QDate(2024, 3, 5), saldo, QDate(2024, 4, 5), saldo});
    const QDate dia(2024, 3, 5);
    EXPECT_EQ(correr(QStringLiteral("Detalle de Venta"), QStringLiteral("Ventas"), dia, dia).size(), 2);
    EXPECT_EQ(totales(), (QStringList{"Venta total", "Q 35.00", "Descuentos", "Q 0.00"}));
    EXPECT_EQ(correr(QStringLiteral("Consolidado por Unidades"), QStringLiteral("Ventas"), dia, dia),
              (QStringList{"Marca|Producto|Cantidad", "Sol|Jugo|5"}));
    EXPECT_EQ(totales(), (QStringList{"Total Unidades", "5"}));

    EjecutarSql(QStringLiteral("UPDATE CuentasC SET Saldo = 0"));
    for (const auto& [cuenta, fecha] : {std::pair{1, QDate(2024, 3, 6)}, std::pair{2, QDate(2024, 3, 7)}})
        EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                                   "VALUES (?, ?, 1, 1, ?, 10, 0, 1, 1)"),
                    {prueba::ops::movimiento(QStringLiteral("Abono"), fecha), cuenta, fecha});
    ContextoReporte c;
    c.categoria = QStringLiteral("Ventas");
    c.titulo = QStringLiteral("Utilidad");
    c.FechaDel = dia;
    c.FechaAl = QDate(2024, 3, 31);
    c.fechaAbono = true;
    ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
    ultimo = c;
    const QStringList filas = this->filas();
    ASSERT_EQ(filas.size(), 2) << filas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(filas[1].section(QLatin1Char('|'), 0, 2), QStringLiteral("2024-03-05|2024-03-07|CREDITO"));
    EXPECT_EQ(totales(), (QStringList{"Utilidad", "Q 20.00 (133.33%)", "Venta", "Q 35.00"}));
}

// Every title the catalogue offers, in every category, runs on this database with "(Todos)".
TEST_P(ReportesVentas, TodosLosTitulos)
{
    EXPECT_FALSE(todosLosTitulos(0).empty());
}

ZELBO_INSTANCIAR_BD(ReportesVentas);

} // namespace
