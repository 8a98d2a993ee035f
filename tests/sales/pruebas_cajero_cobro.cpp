// The cash desk's reading of waiting sales and the charge's transaction: the queue per
// register, the lines as stored, the claim that lets only one desk charge a sale, and the
// numbering that neither repeats a number nor moves a counter back.

#include "CajeroPrueba.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoSql.h"
#include "sales/CobroCaja.h"
#include "sales/PosteoVenta.h"
#include "support/OtraEstacion.h"

#include <QSqlQuery>

using namespace zelbo;
using namespace zelbo::caja;

namespace {

class CobroCajero : public prueba::PruebaCajero {
protected:
    caja::Cobro cobro(int idVenta, int idDocRg = 2, qint64 nDoc = 100)
    {
        caja::Cobro c;
        c.idVenta = idVenta;
        c.idDocRg = idDocRg;
        c.documento = idDocRg == 2 ? QStringLiteral("Factura") : QStringLiteral("Venta");
        c.nDoc = nDoc;
        c.fecha = QDate::currentDate();
        c.cliente = QStringLiteral("Ana López");
        c.total = D("10");
        return c;
    }
    static int contar(const QString& tabla) { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
    static QVariant valor(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v); }
};

} // namespace

// The queue of a register lists its own point of sale only; without a register every point of
// sale; reversed, the newest first. Charged sales are not waiting.
TEST_P(CobroCajero, ColaPorCajaYOrden)
{
    const int a = venta({.lineas = {{1, 1, "10"}}});
    const int b = venta({.lineas = {{1, 1, "10"}}, .idPVenta = 2});
    const int c = venta({.idCliente = 3, .lineas = {{1, 1, "5"}}});
    venta({.lineas = {{1, 1, "10"}}, .estado = 1});
    const auto ids = [](const std::vector<FilaCola>& f) {
        std::vector<int> r;
        for (const auto& x : f) r.push_back(x.idVenta);
        return r;
    };
    EXPECT_EQ(ids(LeerCola(0, false)), (std::vector<int>{a, b, c}));
    EXPECT_EQ(ids(LeerCola(1, false)), (std::vector<int>{a, c}));
    EXPECT_EQ(ids(LeerCola(1, true)), (std::vector<int>{c, a}));
    EXPECT_EQ(LeerCola(1, true).front().nombreCompleto, QStringLiteral("Luis Pérez"));
}

// Quantities as the desk shows them, the unit price as amount over quantity, the amount as stored.
TEST_P(CobroCajero, LineasComoSeGuardaron)
{
    const int id = venta({.lineas = {{2, 24, "50", 5}, {1, 3, "10"}, {3, 10, "20"}, {1, 2, "5", 0, 2}, {1, 0, "4"}, {4, 6, "6", 6}}});
    struct Caso {
        bool unidades;
        std::vector<std::array<QString, 4>> esperado; ///< quantity, price, amount, weight
    };
    const Caso casos[] = {
        {false,
         {{{"2", "25.00", "50.00", ""}},
          {{"3", "3.33", "10.00", "1.50"}},
          {{"10", "2.00", "20.00", ""}},
          {{"2", "2.50", "5.00", "0"}},
          {{"0", "0.00", "4.00", "1.50"}},
          {{"6", "1.00", "6.00", ""}}}},
        {true,
         {{{"2", "25.00", "50.00", ""}},
          {{"3", "3.33", "10.00", "1.50"}},
          {{"2.5", "8.00", "20.00", ""}},
          {{"2", "2.50", "5.00", "0"}},
          {{"0", "0.00", "4.00", "1.50"}},
          {{"6", "1.00", "6.00", ""}}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.unidades ? "Unidades" : "sin Unidades");
        blUnidades = c.unidades;
        const auto lineas = LineasGuardadas(id, Pantalla::Caja);
        ASSERT_EQ(lineas.size(), c.esperado.size());
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            SCOPED_TRACE(i);
            const std::array<QString, 4> visto{lineas[i].cantidad, lineas[i].precio, lineas[i].monto, lineas[i].peso};
            EXPECT_EQ(visto, c.esperado[i]);
        }
    }
}

// A charge claims the sale, stores the payment under its movement, writes its log row and its
// document, number and state, numbers the stock movement and moves the counter.
TEST_P(CobroCajero, CobroCompleto)
{
    const int id = venta({.lineas = {{1, 1, "10"}}});
    const int idMov = valor(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {id}).toInt();
    caja::Cobro c = cobro(id);
    int pagadoCon = 0;
    c.guardarPago = [&](int mov) { pagadoCon = mov; };
    const ResultadoCobro r = CobrarVentaEnCola(c);
    EXPECT_EQ(pagadoCon, idMov);
    EXPECT_EQ(r.nDoc, 100);
    QSqlQuery v = EjecutarSql(QStringLiteral("SELECT IdDocRg, NDoc, Estado FROM Ventas WHERE IdVenta = ?"), {id});
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toInt(), 2);
    EXPECT_EQ(v.value(1).toString(), QStringLiteral("100"));
    EXPECT_EQ(v.value(2).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Motivo FROM MovPVenta WHERE IdMov = ?"), {idMov}).toString(),
              QStringLiteral("Venta Factura No. 100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 101);
    EXPECT_EQ(valor(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE Tablas = '2'")).toString(),
              QStringLiteral("Cobro a Ana López de Factura No. 100 por Q 10.00"));
    EXPECT_EQ(contar(QStringLiteral("VentasRes")), 0);
}

// Two desks reach for one waiting sale: the one that comes second stores nothing at all.
TEST_P(CobroCajero, UnaVentaSeCobraUnaSolaVez)
{
    const int id = venta({.lineas = {{1, 1, "10"}}});
    const int movimientos = contar(QStringLiteral("Movimientos"));
    {
        prueba::OtraEstacion otra(datos_);
        ASSERT_TRUE(otra.ejecutar(QStringLiteral("UPDATE Ventas SET Estado = 1 WHERE IdVenta = %1 AND Estado = 3").arg(id)))
            << otra.error;
    }
    bool pagado = false;
    caja::Cobro c = cobro(id);
    c.guardarPago = [&](int) { pagado = true; };
    EXPECT_THROW(CobrarVentaEnCola(c), VentaYaCobrada);
    EXPECT_FALSE(pagado);
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), movimientos);
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 100);
    // And the same desk charging twice is refused the second time.
    const int otra = venta({.lineas = {{1, 1, "10"}}});
    CobrarVentaEnCola(cobro(otra));
    EXPECT_THROW(CobrarVentaEnCola(cobro(otra, 2, 101)), VentaYaCobrada);
    EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 101);
}

// Numbers: a typed number held by a live sale is refused whatever the station; the counter's
// number skips a held one; a lower typed number never moves the counter back; document 1 and a
// confirmed 0 number nothing.
TEST_P(CobroCajero, Numeracion)
{
    venta({.lineas = {{1, 1, "1"}}, .estado = 1, .idDocRg = 2, .nDoc = 100});
    venta({.lineas = {{1, 1, "1"}}, .estado = 0, .idDocRg = 2, .nDoc = 90});
    struct Caso {
        const char* nombre;
        int idDocRg;
        qint64 nDoc;
        bool contador;
        bool autorizado;
        qint64 guardado; ///< -1: refused
        qint64 contadorDespues;
    };
    const Caso casos[] = {
        {"número usado", 2, 100, false, false, -1, 100},
        {"usado, caja autorizada", 2, 100, false, true, -1, 100},
        {"contador salta el usado", 2, 100, true, false, 101, 102},
        {"número bajo no baja el contador", 2, 90, false, false, 90, 102},
        {"cero confirmado", 2, 0, false, false, 0, 102},
        {"documento 1", 1, 0, false, false, 0, 102},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const int id = venta({.lineas = {{1, 1, "10"}}});
        caja::Cobro c = cobro(id, k.idDocRg, k.nDoc);
        c.tomarContador = k.contador;
        c.autorizado = k.autorizado;
        if (k.guardado < 0) {
            try {
                CobrarVentaEnCola(c);
                ADD_FAILURE() << "no refusal";
            } catch (const ErrorBaseDatos& e) {
                // Named by the sale that holds the number.
                const int otra = valor(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdDocRg = ? AND NDoc = ? AND IdVenta <> ?"),
                                       {k.idDocRg, QString::number(k.nDoc), id})
                                     .toInt();
                EXPECT_EQ(e.descripcion, kNumeroUsado + QStringLiteral("\rLo tiene %1.").arg(posteo::DescripcionMovimiento(otra)));
            }
            EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {id}).toInt(), 3);
        } else {
            EXPECT_EQ(CobrarVentaEnCola(c).nDoc, k.guardado);
            EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta = ?"), {id}).toString(),
                      QString::number(k.guardado));
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), k.contadorDespues);
    }
}

// A sale numbered before it reached the queue keeps its own number: it is no other holder of it.
TEST_P(CobroCajero, NumeroPropioDeLaVenta)
{
    const int id = venta({.lineas = {{1, 1, "10"}}, .idDocRg = 2, .nDoc = 100});
    EXPECT_FALSE(NumeroUsado(2, 100, id));
    EXPECT_EQ(CobrarVentaEnCola(cobro(id, 2, 100)).nDoc, 100);
}

// The document decides the state and the stock reason; a route seller's point of sale keeps its
// stock movement; an authorised register ties the sale to its range and refuses past its end.
TEST_P(CobroCajero, EstadoMotivoYRango)
{
    const int consigna = venta({.lineas = {{1, 1, "10"}}});
    caja::Cobro c = cobro(consigna, 3, 7);
    c.documento = QStringLiteral("Consigna");
    EXPECT_EQ(CobrarVentaEnCola(c).estado, 6);
    EXPECT_EQ(valor(QStringLiteral("SELECT Motivo FROM MovPVenta WHERE IdMov = (SELECT IdMov FROM Ventas WHERE IdVenta = ?)"),
                    {consigna})
                  .toString(),
              QStringLiteral("Consigna No. 7"));
    blPreciosDescrip = true;
    EXPECT_EQ(EstadoCobrado(3), 1);
    blPreciosDescrip = false;

    // A route seller's own client takes no consignment at the desk: the sale stays waiting.
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) VALUES (-5, 1, 'Pedro', 'Ruiz', 1)"));
    sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (9, 'Camión', -5, 1)"));
    const int rutero = venta({.idCliente = -5, .lineas = {{1, 1, "10"}}});
    try {
        CobrarVentaEnCola(cobro(rutero, 3, 8));
        ADD_FAILURE() << "consigned to a route seller";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, ventas::kConsignacionRutero);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {rutero}).toInt(), 3);

    const int ruta = venta({.lineas = {{1, 1, "10"}}, .idPVenta = 3});
    CobrarVentaEnCola(cobro(ruta));
    EXPECT_EQ(valor(QStringLiteral("SELECT Motivo FROM MovPVenta WHERE IdMov = (SELECT IdMov FROM Ventas WHERE IdVenta = ?)"), {ruta})
                  .toString(),
              QStringLiteral("Venta"));

    const int autorizada = venta({.lineas = {{1, 1, "10"}}});
    caja::Cobro a = cobro(autorizada, 2, 0);
    a.autorizado = true;
    a.tomarContador = true;
    a.idResolucion = 9;
    a.alResolucion = 101;
    EXPECT_EQ(CobrarVentaEnCola(a).nDoc, 101);
    EXPECT_EQ(valor(QStringLiteral("SELECT IdResolucion FROM VentasRes WHERE IdVenta = ?"), {autorizada}).toInt(), 9);
    const int fuera = venta({.lineas = {{1, 1, "10"}}});
    a.idVenta = fuera;
    try {
        CobrarVentaEnCola(a);
        ADD_FAILURE() << "past the range";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kRangoExcedido);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {fuera}).toInt(), 3);
}

// A sale at the counter pays into the register and claims its number last; the desk charging a
// waiting sale of the same document into the same register must take them in that order too, or
// the two wait on each other until the server aborts one (a retry would only hide it).
TEST_P(CobroCajero, CobroYVentaDelMostradorNoSeBloquean)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    const int id = venta({.lineas = {{1, 1, "10"}}});
    caja::Cobro c = cobro(id);
    c.guardarPago = [](int) {
        PosteoCaja p;
        p.MoverBalance(1, D("10"));
        p.Confirmar();
    };
    const unsigned conflictos = Transaccion::revertidasPorConflicto();
    std::string error;
    const std::string otra = prueba::GanaOtraEstacion(
        datos_, {QStringLiteral("UPDATE Cajas SET Balance = Balance + 5 WHERE IdCaja = 1")},
        [&] {
            try {
                CobrarVentaEnCola(c);
            } catch (const std::exception& e) {
                error = e.what();
            }
        },
        {QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc + 1 WHERE IdDocRg = 2")});
    EXPECT_EQ(error, "");
    EXPECT_EQ(otra, "");
    EXPECT_EQ(Transaccion::revertidasPorConflicto(), conflictos);
    EXPECT_EQ(Dinero::desdeVariant(valor(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1"))), D("15"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {id}).toInt(), 1);
}

ZELBO_INSTANCIAR_BD(CobroCajero);
