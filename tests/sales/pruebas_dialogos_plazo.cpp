// Credit term, collection split and quotation picker.

#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/Reintento.h"
#include "sales/frmCotizaciones.h"
#include "sales/frmCredito.h"
#include "sales/frmLista2.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OtraEstacion.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace zelbo;

namespace {

TEST(CalcularFechaPago, TerminosYUnidades)
{
    // 31 January of a leap year shows that terms of 30, 60 and 90 count as one, two and three
    // calendar months, held to the month's end: 30 gives 29 February, where 30 days would give 1
    // March.
    const QDate enero31(2024, 1, 31);
    // With termino 0 the date moves by cantidad times the unit: 1 is 7 days, 2 is 14 days, 3 a
    // month and 4 a year, so 3 of unit 2 is 42 days. Quantity 0 or unit -1 leaves the date as it
    // was.
    struct Caso {
        int termino, cantidad, unidad;
        QDate esperada;
    } casos[] = {
        {30, 0, 0, QDate(2024, 2, 29)}, {60, 0, 0, QDate(2024, 3, 31)}, {90, 0, 0, QDate(2024, 4, 30)},
        {0, 3, 2, enero31.addDays(42)}, {0, 2, 1, enero31.addDays(14)}, {0, 1, 3, QDate(2024, 2, 29)},
        {0, 1, 4, QDate(2025, 1, 31)},  {0, 0, 0, enero31},             {0, 5, -1, enero31},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.termino << " " << c.cantidad << " " << c.unidad);
        EXPECT_EQ(CalcularFechaPago(enero31, c.termino, c.cantidad, c.unidad), c.esperada);
    }
}

// Each test adds the rows it needs to the test schema; Cotizacion() holds those shared by the last
// two tests, which delete a quotation under the eyes of another station.
class DialogosPlazo : public prueba::PruebaEsquema {
protected:
    /// Quotation 2 (no. 10) with one line.
    static void Cotizacion()
    {
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdUsuario, Fecha, Hora) VALUES (1, 1, '2024-03-01', '10:00')"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (7, 1, 'Cotización', 2, 1)"));
        // Estado 4 is a quotation still open, the state the picker lists; 1 marks one that has
        // become a sale.
        EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Estado) VALUES "
                                   "(2, 1, 1, 1, 7, '10', '2024-03-01', 20, 4)"));
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto) VALUES "
                                   "(1, 2, 1, 1, 0, 1, 20)"));
    }
};

TEST_P(DialogosPlazo, PlazoDeCredito)
{
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado, NDias) VALUES "
                               "(2, 1, 'A', 'B', 1, 30), (3, 1, 'C', 'D', 1, 20), (4, 1, 'E', 'F', 1, 45), (5, 1, 'G', 'H', 1, 0)"));
    // Client 3 has 20 credit days and option 0 goes past them, so it is refused; client 4 has 45
    // and the same option passes. Clients 2 and 5 keep the option that showing the form picks for
    // them.
    struct Caso {
        int cliente;
        int opcion; // -1: keep what the activation chose
        QString mensaje;
    } casos[] = {
        {2, -1, QString()},
        {3, 0, QStringLiteral("Fecha de Pago mayor a Días de Crédito.")},
        {4, 0, QString()},
        {5, -1, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cliente);
        prueba::DialogosGuion guion;
        if (!c.mensaje.isEmpty()) guion.responder(Respuesta::Aceptar);
        frmCredito f;
        // Date and client are set before show(), because the option and the payment date are
        // worked out when the form is activated.
        f.FechaVenta = QDate(2024, 1, 31);
        f.llnIdCliente = c.cliente;
        f.show();
        if (c.opcion >= 0) f.ElegirOpcion(c.opcion);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(guion.mensajes.isEmpty() ? QString() : guion.mensajes[0].texto, c.mensaje);
        EXPECT_EQ(f.isVisible(), !c.mensaje.isEmpty());
    }
    // No credit days: "Otro", 1 day; a later date by more than a day is refused, an earlier one too.
    prueba::DialogosGuion guion;
    frmCredito f;
    f.FechaVenta = QDate(2024, 1, 31);
    f.llnIdCliente = 5;
    f.show();
    EXPECT_TRUE(f.txtTiempo->isEnabled());
    EXPECT_EQ(f.dtpFecha->date(), QDate(2024, 2, 1));
    f.dtpFecha->setDate(QDate(2024, 2, 3));
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    f.btnAceptar_Click();
    f.dtpFecha->setDate(QDate(2024, 1, 30));
    f.btnAceptar_Click();
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Fecha de Pago mayor a Días de Crédito."));
    EXPECT_EQ(guion.mensajes.at(1).texto, QStringLiteral("Fecha de pago no válida."));
    // Purchase mode takes any date.
    frmCredito c;
    c.COMPRA = true;
    c.FechaVenta = QDate(2024, 1, 31);
    c.show();
    // This is 30 days before FechaVenta; for a sale, a date before the sale was refused just
    // above.
    c.dtpFecha->setDate(QDate(2024, 1, 1));
    c.btnAceptar_Click();
    EXPECT_FALSE(c.Cancelo);
    EXPECT_EQ(c.FechaPago, QDate(2024, 1, 1));
}

TEST_P(DialogosPlazo, RepartoDeColeccion)
{
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, UBase, Estado) VALUES "
                               "(20, 4, 'COL', 'Colección', 1, 1), (21, 1, 'R', 'Rojo', 1, 1), (22, 1, 'V', 'Verde', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (60, 22, 'V6', 'Azul x6', 6, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES "
                               "(20, 1, 21, 1, 0, 1, 0, 1), (20, 2, 22, 1, 0, 1, 0, 2), (20, 3, 22, 1, 60, 1, 0, 3)"));
    // A total of 5 takes 2 + 3 + 0 and refuses 2 + 2 + 0, which is 4. A total of -1 sets no sum to
    // reach, so three zeros pass. A negative quantity counts as 0: -4 and 3 give 3, not -1.
    struct Caso {
        qint16 total;
        std::vector<int> cantidades;
        bool aceptado;
        int suma;
    } casos[] = {{5, {2, 3, 0}, true, 5}, {5, {2, 2, 0}, false, 4}, {-1, {0, 0, 0}, true, 0}, {3, {-4, 3, 0}, true, 3}};
    for (const Caso& c : casos) {
        prueba::DialogosGuion guion;
        if (!c.aceptado) guion.responder(Respuesta::Aceptar);
        frmLista2 f(20, c.total);
        ASSERT_EQ(f.rsColeccion->rowCount(), 3);
        // This row has Orden 3 yet stands first, so the list does not run by rising Orden. It is
        // one of two rows for product 22, and shows the name and id of the derivative, 60, instead
        // of the product's.
        EXPECT_EQ(f.rsColeccion->item(0, 3)->text(), QStringLiteral("Azul x6"));
        EXPECT_EQ(f.rsColeccion->item(0, 1)->data(Qt::EditRole).toInt(), 60);
        f.show();
        for (int i = 0; i < 3; ++i) f.rsColeccion->setData(f.rsColeccion->index(i, 2), c.cantidades[size_t(i)]);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(f.isVisible(), !c.aceptado);
        EXPECT_EQ(f.txtTotal->text().toInt(), c.suma);
        if (!c.aceptado) { EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Las cantidades no cuadran. ")); }
    }
}

TEST_P(DialogosPlazo, CotizacionesPorNumeroYEliminar)
{
    // The same user as in the movement below. It is a global, so the test sets it back to 0 at the
    // end.
    sgIdUsuario = 1;
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdUsuario, Fecha, Hora) VALUES (1, 1, '2024-03-01', '10:00')"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (7, 1, 'Cotización', 2, 1)"));
    // NDoc is text, but the list runs from the highest number down: 10 before 9, with "A-1" last.
    // A plain descending text sort would give "A-1", 9, 10. Sale 4 has Estado 1 and is left out.
    EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Estado) VALUES "
                               "(1, 1, 1, 1, 7, '9', '2024-03-01', 10, 4), (2, 1, 1, 1, 7, '10', '2024-03-01', 20, 4), "
                               "(3, 1, 1, 1, 7, 'A-1', '2024-03-01', 5, 4), (4, 1, 1, 1, 7, '11', '2024-03-01', 5, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto) VALUES "
                               "(1, 2, 1, 1, 0, 1, 20)"));
    prueba::DialogosGuion guion;
    frmCotizaciones f(QStringLiteral("Cotización"));
    QStringList numeros;
    for (int r = 0; r < f.rsCotizaciones->rowCount(); ++r) numeros << f.rsCotizaciones->item(r, 1)->text();
    EXPECT_EQ(numeros, (QStringList{"10", "9", "A-1"}));
    f.show();
    EXPECT_EQ(f.IdVentaActual(), 2);
    guion.responder(Respuesta::Si);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("¿Desea eliminar esta cotización?"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE IdVenta = 2")).toInt(), 0);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta")).toInt(), 0);
    EXPECT_EQ(f.rsCotizaciones->rowCount(), 2);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.Cancelo);
    // After the deletion the current row is the next one, number 9, whose IdVenta is 1.
    EXPECT_EQ(f.IdVentaActual(), 1);
    sgIdUsuario = 0;
}

// A quotation that another station made a sale of after the list was read keeps its lines
// when it is deleted here: only a header still quoted goes, and only then its lines.
TEST_P(DialogosPlazo, EliminarSoloLoQueSigueCotizado)
{
    Cotizacion();
    prueba::DialogosGuion guion;
    frmCotizaciones f(QStringLiteral("Cotización"));
    f.show();
    ASSERT_EQ(f.IdVentaActual(), 2);
    // The list was read in the constructor, so the form still holds sale 2 as a quotation when the
    // row changes behind it.
    EjecutarSql(QStringLiteral("UPDATE Ventas SET Estado = 1 WHERE IdVenta = 2"));
    guion.responder(Respuesta::Si);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE IdVenta = 2")).toInt(), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta WHERE IdVenta = 2")).toInt(), 1);
}

// A deletion that clashes with another station on every try ends in the clash message as the
// user is to read it, without the refusal's internal number; the quotation stays.
TEST_P(DialogosPlazo, EliminarQueChocaSiempreLoDice)
{
    // The clash is built from row locks taken with FOR UPDATE, which SQLite does not have.
    if (GetParam() == Motor::SQLite) GTEST_SKIP() << "SQLite lets one writer in at a time";
    Cotizacion();
    prueba::DialogosGuion guion;
    frmCotizaciones f(QStringLiteral("Cotización"));
    f.show();
    ASSERT_EQ(f.IdVentaActual(), 2);
    // Yes to the question whether to delete, then Aceptar for the clash message; these are the two
    // messages counted below.
    guion.responder(Respuesta::Si);
    guion.responder(Respuesta::Aceptar);
    // The other station goes for the header and the line of sale 2 on as many tries as
    // kIntentosConflicto says; were it to stop sooner, a later try could get through and delete
    // the quotation.
    EXPECT_EQ(prueba::ChocaOtraEstacion(datos_, QStringLiteral("SELECT 1 FROM Ventas WHERE IdVenta = 2 FOR UPDATE"),
                                        QStringLiteral("SELECT 1 FROM DetalleVenta WHERE IdVenta = 2 FOR UPDATE"), posteo::kIntentosConflicto,
                                        [&] { QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier); }),
              "");
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes.at(1).texto, posteo::kMensajeConflicto);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta WHERE IdVenta = 2")).toInt(), 1);
}

// Gives the TEST_P bodies above their parameter, the database engine; without it they would have
// nothing to run with.
ZELBO_INSTANCIAR_BD(DialogosPlazo);

} // namespace
