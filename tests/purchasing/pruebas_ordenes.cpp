// Purchase orders without the screen: totals, the save with its log row and lines, replacing
// and renumbering, deleting; and what the purchase screen loads: a shipment broken into units
// and presentations, a stored purchase with its payments.

#include "ComprasPrueba.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/PosteoSql.h"
#include "purchasing/CargaCompra.h"
#include "purchasing/OrdenCompra.h"
#include "purchasing/PosteoCompra.h"

#include "support/OtraEstacion.h"

#include <gtest/gtest.h>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::compras;

namespace {

LineaGrid lineaOrden(const QString& cant, const QString& nombre, const QString& costo, const QString& monto, int idProducto,
                     int idDerivado = 0, int idCliente = 0, const QString& conf = {})
{
    LineaGrid l{QVector<QString>(colOrden::Total)};
    l.celdas[colOrden::Cantidad] = cant;
    l.celdas[colOrden::Descripcion] = nombre;
    l.celdas[colOrden::Costo] = costo;
    l.celdas[colOrden::Monto] = monto;
    l.celdas[colOrden::IdProducto] = QString::number(idProducto);
    l.celdas[colOrden::IdDerivado] = idProducto ? QString::number(idDerivado) : QString();
    if (idCliente) {
        l.celdas[colOrden::IdCliente] = QString::number(idCliente);
        l.celdas[colOrden::Confirmado] = conf;
    }
    return l;
}

struct CasoTotales {
    const char* nombre;
    QVector<LineaGrid> lineas;
    const char* descuento;
    const char* subTotal;
    const char* aplicado;
    const char* total;
};

// The discount line lowers the sub-total; a typed discount above the sub-total is dropped;
// amounts add as money, not as binary fractions.
TEST(TotalesOrden, SubTotalDescuentoYTotal)
{
    const std::vector<CasoTotales> casos{
        {"Centavos", {lineaOrden("1", "A", "0.10", "0.10", 1), lineaOrden("1", "B", "0.20", "0.20", 2)}, "0", "0.3", "0", "0.3"},
        {"LineaDescuento", {lineaOrden("2", "A", "50.00", "100.00", 1), lineaOrden("1", "Descuento", "10.00", "10.00", 0)}, "5", "90", "5", "85"},
        {"DescuentoMayor", {lineaOrden("1", "A", "5.00", "5.00", 1)}, "6", "5", "0", "5"},
        {"FilaVacia", {LineaGrid{QVector<QString>(colOrden::Total)}}, "0", "0", "0", "0"},
    };
    for (const CasoTotales& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TotalesOrden t = CalcularTotalesOrden(c.lineas, Dinero::desdeTexto(QString::fromLatin1(c.descuento)));
        EXPECT_EQ(t.subTotal, Dinero::desdeTexto(QString::fromLatin1(c.subTotal)));
        EXPECT_EQ(t.descuento, Dinero::desdeTexto(QString::fromLatin1(c.aplicado)));
        EXPECT_EQ(t.total, Dinero::desdeTexto(QString::fromLatin1(c.total)));
    }
}

class Ordenes : public PruebaCompras {
protected:
    void SetUp() override
    {
        PruebaCompras::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos) VALUES (5, 1, 'Ana', 'Pérez')"));
    }
    DatosOrden orden(qint64 n) const
    {
        DatosOrden d;
        d.idProveedor = 2;
        d.proveedor = QStringLiteral("Distribuidora Sur");
        d.nDoc = n;
        d.fecha = QDate(2026, 12, 14);
        d.fechaEntrega = QDate(2026, 12, 20);
        d.lineas = {lineaOrden("2.5", "Aceite", "5.00", "12.50", 1), lineaOrden("1", "Media caja", "12.00", "12.00", 2, 7, 5, QStringLiteral("Sí")),
                    lineaOrden("3", "Aceite", "5.00", "15.00", 1, 0, 5, QString()), lineaOrden("1", "Descuento", "4.50", "4.50", 0),
                    LineaGrid{QVector<QString>(colOrden::Total)}};
        d.total = Dinero::desdeTexto(QStringLiteral("35"));
        d.descuento = Dinero::desdeTexto(QStringLiteral("4.5"));
        d.contado = false;
        return d;
    }
};

// The log row, the order and every used line, with the client's confirmation, the discount
// line as product 0 and "Crédito" as payment 2; the stored lines read back from the view.
TEST_P(Ordenes, GuardarEscribeOrdenYLineas)
{
    EXPECT_EQ(ProximoNumeroOrden(), 1);
    const ResultadoOrden r = GuardarOrden(orden(15));
    EXPECT_EQ(r.nDoc, 15);
    EXPECT_EQ(ProximoNumeroOrden(), 16);
    EXPECT_EQ(uno(QStringLiteral("SELECT IdLLave, IdUsuario, Tablas, Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}),
              QStringLiteral("0|1|29|Ingreso de Orden de Compra a proveedor Distribuidora Sur con No.15"));
    EXPECT_EQ(uno(QStringLiteral("SELECT IdMov, IdProveedor, NDoc, Fecha, FechaEntrega, Monto, Descuento, Estado, IdPago FROM OrdenesCompra")),
              QString::number(r.idMov) + QStringLiteral("|2|15|2026-12-14|2026-12-20|35|4.5|1|2"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdOrden, IdProducto, IdDerivado, Cantidad, Precio, IdCliente, Estado FROM DetalleOrdenCompra "
                                   "ORDER BY IdDetOrden")),
              (QStringList{QStringLiteral("%1|1|0|2.5|5|NULL|NULL").arg(r.idOrden), QStringLiteral("%1|2|7|1|12|5|1").arg(r.idOrden),
                           QStringLiteral("%1|1|0|3|5|5|0").arg(r.idOrden), QStringLiteral("%1|0|0|1|4.5|NULL|NULL").arg(r.idOrden)}));

    Dinero descuento;
    const QVector<LineaOrdenGuardada> leidas = LeerLineasOrden(r.idOrden, &descuento);
    EXPECT_EQ(descuento, Dinero::desdeTexto(QStringLiteral("4.5")));
    ASSERT_EQ(leidas.size(), 3); // the discount line joins no product
    EXPECT_EQ(leidas[1].cliente, QStringLiteral("Ana Pérez"));
    EXPECT_EQ(leidas[1].estado.toInt(), 1);
    EXPECT_TRUE(leidas[0].cliente.isEmpty());
}

// Replacing deletes whichever orders hold the number, lines included, in the save; without
// replacing, a proposal taken in the meantime moves on to the next free one, and a typed number
// is refused, naming the order that holds it.
TEST_P(Ordenes, ReemplazoYRenumeracion)
{
    const ResultadoOrden a = GuardarOrden(orden(5));
    GuardarOrden(orden(7));
    DatosOrden d = orden(7);
    d.reemplazar = true;
    const ResultadoOrden c = GuardarOrden(d);
    EXPECT_EQ(c.nDoc, 7);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdOrden, NDoc FROM OrdenesCompra ORDER BY NDoc")),
              (QStringList{QStringLiteral("%1|5").arg(a.idOrden), QStringLiteral("%1|7").arg(c.idOrden)}));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DetalleOrdenCompra")), QStringLiteral("8")); // the replaced lines went too

    try {
        GuardarOrden(orden(5));
        ADD_FAILURE() << "número tecleado tomado";
    } catch (const ErrorBaseDatos& x) {
        EXPECT_EQ(x.descripcion, kNumeroOrdenUsado + QStringLiteral("\rLo tiene %1.").arg(posteo::DescripcionMovimiento(a.idMov)));
    }
    DatosOrden propuesta = orden(5);
    propuesta.numeroPropuesto = true;
    const ResultadoOrden e = GuardarOrden(propuesta);
    EXPECT_EQ(e.nDoc, 8);
    EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {e.idMov}),
              QStringLiteral("Ingreso de Orden de Compra a proveedor Distribuidora Sur con No.8"));

    EliminarOrden(a.idOrden);
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM OrdenesCompra ORDER BY NDoc")), (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM DetalleOrdenCompra WHERE IdOrden = ?"), {a.idOrden}), QStringLiteral("0"));
}

// A line that cannot be written undoes the log row and the order: nothing is kept.
TEST_P(Ordenes, FalloNoDejaNada)
{
    EjecutarSql(QStringLiteral("ALTER TABLE DetalleOrdenCompra RENAME TO DetalleOrdenCompraFuera"));
    EXPECT_THROW(GuardarOrden(orden(3)), ErrorBaseDatos);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM OrdenesCompra")), QStringLiteral("0"));
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("0"));
}

// Two stations save an order with the same free number 9: the other stores it first while
// this one is on its way. Proposed, this order takes 10, and no number is stored twice; typed,
// it is refused, naming the other order, and nothing of it is stored.
TEST_P(Ordenes, DosEstacionesConElMismoNumero)
{
    for (const bool propuesto : {true, false}) {
        SCOPED_TRACE(propuesto ? "propuesto" : "tecleado");
        EjecutarSql(QStringLiteral("DELETE FROM OrdenesCompra"));
        EjecutarSql(QStringLiteral("DELETE FROM Movimientos"));
        ASSERT_EQ(ProximoNumeroOrden(), 1);
        DatosOrden d = orden(9);
        d.numeroPropuesto = propuesto;
        ResultadoOrden r;
        QString rechazo;
        EXPECT_EQ(prueba::GanaOtraEstacion(
                      datos_, {QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, IdMov, IdProveedor, NDoc, Estado) VALUES (50, 0, 2, 9, 1)")},
                      [&] {
                          try {
                              r = GuardarOrden(d);
                          } catch (const ErrorBaseDatos& e) {
                              rechazo = e.descripcion;
                          }
                      },
                      {}, prueba::EnSqlite::ConfirmaAntes),
                  "");
        if (propuesto) {
            EXPECT_EQ(rechazo, QString());
            EXPECT_EQ(r.nDoc, 10);
            EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM OrdenesCompra ORDER BY NDoc")), (QStringList{QStringLiteral("9"), QStringLiteral("10")}));
            EXPECT_EQ(uno(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}).endsWith(QStringLiteral("No.10")), true);
        } else {
            EXPECT_EQ(rechazo, kNumeroOrdenUsado + QStringLiteral("\rLo tiene otra orden de compra."));
            EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM OrdenesCompra ORDER BY NDoc")), QStringList{QStringLiteral("9")});
            EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringLiteral("0"));
        }
    }
}

struct CasoEnvio {
    const char* nombre;
    double cantidad;                ///< base units shipped of product 2 (a box of 12)
    QVector<int> presentaciones;    ///< units of each presentation of product 2
    QStringList piezas;             ///< "product|presentation|quantity"
    int avisos;
};

// Base units become whole boxes, then presentations from the largest; what fits none stays on
// the product line as a fraction, so the purchase accounts for the whole shipment.
TEST_P(Ordenes, DesgloseDeEnvio)
{
    const std::vector<CasoEnvio> casos{
        {"UnidadesYPresentaciones", 27, {6, 1}, {QStringLiteral("2|0|2"), QStringLiteral("2|8|3")}, 0},
        {"RestoEnFraccion", 27, {6}, {QStringLiteral("2|0|2.25")}, 0},
        {"MenosQueUnaCaja", 9, {6}, {QStringLiteral("2|7|1"), QStringLiteral("2|0|0.25")}, 0},
        {"PresentacionDeCero", 12, {0}, {QStringLiteral("2|0|1")}, 0},
        {"PresentacionDeCeroNombrada", 9, {0, 6}, {QStringLiteral("2|8|1"), QStringLiteral("2|0|0.25")}, 1},
    };
    int idMovPV = 100;
    for (const CasoEnvio& c : casos) {
        SCOPED_TRACE(c.nombre);
        EjecutarSql(QStringLiteral("DELETE FROM Derivados"));
        int idDer = 7;
        for (int p : c.presentaciones) {
            EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (?, 2, ?, 'P', ?, 1)"),
                        {idDer, QStringLiteral("D%1").arg(idDer), p});
            ++idDer;
        }
        ++idMovPV;
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES (?, ?, 2, ?)"),
                    {idMovPV, idMovPV, c.cantidad});
        QStringList avisos;
        QStringList piezas;
        for (const PiezaEnvio& p : DesglosarEnvio(idMovPV, &avisos))
            piezas << QStringLiteral("%1|%2|%3").arg(p.idProducto).arg(p.idDerivado).arg(p.cantidad);
        EXPECT_EQ(piezas, c.piezas);
        EXPECT_EQ(avisos.size(), c.avisos) << avisos.join('\n').toStdString();
    }
    // A product without cost unit is passed over and named.
    EjecutarSql(QStringLiteral("UPDATE Productos SET UBase = 0 WHERE IdProducto = 1"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES (500, 500, 1, 4)"));
    QStringList avisos;
    EXPECT_TRUE(DesglosarEnvio(500, &avisos).isEmpty());
    EXPECT_EQ(avisos.size(), 1);
}

// A stored purchase paid by a cheque and on credit: the credit part is the payable no cheque
// collection matches, whatever the order the payables come back in.
TEST_P(Ordenes, CompraGuardadaConSusPagos)
{
    PagosCompra pagos;
    pagos.AgregarPago(PagoCheque, {1, QDate(2026, 12, 15), 4411, QStringLiteral("30"), QStringLiteral("Distribuidora Sur"),
                                   QStringLiteral("Pago Distribuidora Sur factura")},
                      1);
    pagos.AgregarPago(PagoCredito, {QDate(2027, 1, 31)}, 1);
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 12, 14), 0, QStringLiteral("5"), 1, QStringLiteral("Caja")}, 1);
    DatosCompra d;
    d.idProveedor = 2;
    d.proveedor = QStringLiteral("Distribuidora Sur");
    d.documento = QStringLiteral("Factura");
    d.idDocRg = 10;
    d.nDoc = 77;
    d.fecha = d.fechaIngreso = QDate(2026, 12, 14);
    d.ingreso = true;
    d.idPVenta = 2;
    d.total = Dinero::desdeTexto(QStringLiteral("50"));
    d.lineas = {linea(3, QStringLiteral("Aceite"), 10.0 / 3, 1, 1), linea(1, QStringLiteral("Media caja"), 40, 2, 6, 7)};
    d.lineas[0].celdas[col::Importe] = QStringLiteral("10.00");
    d.pagos = &pagos;
    const ResultadoCompra r = GuardarCompra(d);

    CompraGuardada c;
    ASSERT_TRUE(LeerCompraGuardada(r.idCompra, c));
    EXPECT_EQ(c.proveedor, QStringLiteral("Distribuidora Sur"));
    EXPECT_EQ(c.nDoc, 77);
    EXPECT_EQ(c.idDocRg, 10);
    ASSERT_EQ(c.lineas.size(), 2);
    EXPECT_EQ(c.lineas[0].monto, Dinero::desdeTexto(QStringLiteral("10")));
    EXPECT_TRUE(c.credito);
    EXPECT_EQ(c.fechaV, QDate(2027, 1, 31));
    EXPECT_TRUE(c.ingreso);
    EXPECT_EQ(c.idPVenta, 2);
    ASSERT_EQ(c.cheques.size(), 1);
    EXPECT_EQ(c.cheques[0][2].toLongLong(), 4411);
    EXPECT_EQ(c.cheques[0][5].toString(), QStringLiteral("Pago  factura"));
    ASSERT_EQ(c.efectivo.size(), 1);
    EXPECT_EQ(Dinero::desdeVariant(c.efectivo[0][3]), Dinero::desdeTexto(QStringLiteral("5")));

    // Paid by the cheque alone: no credit entry.
    PagosCompra soloCheque;
    soloCheque.AgregarPago(PagoCheque, {1, QDate(2026, 12, 15), 4412, QStringLiteral("50"), QStringLiteral("Distribuidora Sur"), QString()}, 1);
    d.pagos = &soloCheque;
    d.nDoc = 78;
    CompraGuardada s;
    ASSERT_TRUE(LeerCompraGuardada(GuardarCompra(d).idCompra, s));
    EXPECT_FALSE(s.credito);
    EXPECT_EQ(s.cheques.size(), 1);
    EXPECT_FALSE(LeerCompraGuardada(9999, s));
}

TEST(NotaCheque, QuitaLaPrimeraAparicionDelProveedor)
{
    EXPECT_EQ(NotaCheque(QStringLiteral("  Sur pago Sur "), QStringLiteral("Sur")), QStringLiteral("pago Sur"));
    EXPECT_EQ(NotaCheque(QStringLiteral("sur pago"), QStringLiteral("Sur")), QStringLiteral("sur pago"));
    EXPECT_EQ(NotaCheque(QString(), QStringLiteral("Sur")), QString());
}

} // namespace

ZELBO_INSTANCIAR_BD(Ordenes);
