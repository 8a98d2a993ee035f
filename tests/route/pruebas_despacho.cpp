// The dispatch posting without its screen: one sale, several under one number, the number
// rules, a sale dispatched meanwhile, two stations at once and the serials in its transaction.

#include "DespachoPrueba.h"
#include "core/Conexion.h"
#include "posting/PosteoExistencias.h"
#include "route/CargaDespacho.h"
#include "route/Despacho.h"
#include "support/OtraEstacion.h"

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

const QDate D(2026, 3, 10);

class Despacho : public prueba::PruebaDespacho {
protected:
    static SolicitudDespacho solicitud(QVector<int> ventas, qint64 nDoc = 120, int idDocRg = 5)
    {
        SolicitudDespacho s;
        s.ventas = std::move(ventas);
        s.idDocRg = idDocRg;
        s.nDoc = nDoc;
        s.fecha = D.addDays(1);
        s.documento = QStringLiteral("Envío");
        s.cliente = s.ventas.size() > 1 ? QStringLiteral("Múltiple Consolidado") : QStringLiteral("Ana López");
        return s;
    }
    static QString rechazo(const SolicitudDespacho& s)
    {
        try {
            GuardarDespacho(s);
        } catch (const ErrorBaseDatos& e) {
            return e.descripcion;
        }
        return QString();
    }
    static QStringList movimientos()
    {
        return filas(QStringLiteral("SELECT IdMovPV, IdDocRg, NDoc, Estado, Motivo, Fecha FROM MovPVenta ORDER BY IdMovPV"));
    }
    static QStringList logs()
    {
        return filas(QStringLiteral("SELECT IdLLave, IdUsuario, Tablas, Descripcion FROM Movimientos WHERE Tablas = '2'"));
    }
};

// One sale: its waiting movement takes the document, number, state 1, the dispatch's motive
// after its own and the date on screen; one log row for the session user (no dispatcher asked); the counter passes the number.
TEST_P(Despacho, UnaVenta)
{
    ventaEnEspera(1, 10, D);
    ventaEnEspera(2, 11, D);
    const ResultadoDespacho r = GuardarDespacho(solicitud({1}));
    EXPECT_EQ(r.idMovVenta, 1001);
    EXPECT_EQ(r.idMovPV, 10);
    EXPECT_EQ(movimientos(), (QStringList{"10|5|120|1|Venta, Despacho Envío No. 120|2026-03-11", "20|2|2|3|Venta|2026-03-10"}));
    EXPECT_EQ(logs(), (QStringList{"1001|1|2|Despacho a Ana López Envío No. 120"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")), 121);
}

// Several sales share the number; one log row for the dispatcher whose key is the last sale's.
TEST_P(Despacho, VariasVentasUnNumero)
{
    ventaEnEspera(1, 10, D);
    ventaEnEspera(2, 11, D);
    ventaEnEspera(3, 12, D);
    SolicitudDespacho s = solicitud({3, 1});
    s.idDespachador = 7;
    GuardarDespacho(s);
    EXPECT_EQ(movimientos(), (QStringList{"10|5|120|1|Venta, Despacho Envío No. 120|2026-03-11", "20|2|2|3|Venta|2026-03-10",
                                          "30|5|120|1|Venta, Despacho Envío No. 120|2026-03-11"}));
    EXPECT_EQ(logs(), (QStringList{"1001|7|2|Despacho a Múltiple Consolidado Envío No. 120"}));
}

// The number: a typed number below the counter leaves the counter; a number held by another
// dispatch of the type or by a sale of the document is refused and nothing is stored; 0 and
// the document 1 are not tested.
TEST_P(Despacho, ReglasDelNumero)
{
    struct Caso {
        const char* nombre;
        int idDocRg;
        qint64 nDoc;
        const char* rechazo;
        int contador;
    } casos[] = {
        {"bajo el contador", 5, 5, "", 120},
        {"sobre el contador", 5, 300, "", 301},
        {"de otro despacho", 5, 77, "El número del documento\nya existe.\rLo tiene \"Venta\" del 10/03/2026.", 120},
        {"de una venta del documento", 5, 88, "El número del documento\nya existe.\rLo tiene \"Venta\" del 10/03/2026.", 120},
        {"cero", 5, 0, "", 120},
        {"documento 1", 1, 77, "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM MovPVenta"));
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("DELETE FROM Movimientos"));
        sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 120 WHERE IdDocRg = 5"));
        ventaEnEspera(1, 10, D);
        ventaEnEspera(2, 10, D, QStringLiteral("50"), 1);
        sql(QStringLiteral("UPDATE MovPVenta SET IdDocRg = ?, NDoc = 77 WHERE IdMovPV = 20"), {c.idDocRg});
        sql(QStringLiteral("UPDATE Ventas SET IdDocRg = 5, NDoc = '88' WHERE IdVenta = 2"));
        EXPECT_EQ(rechazo(solicitud({1}, c.nDoc, c.idDocRg)), QString::fromUtf8(c.rechazo));
        EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = 10")), *c.rechazo ? "3" : "1");
        if (c.idDocRg == 5) {
            EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")), c.contador);
        }
        EXPECT_EQ(logs().size(), *c.rechazo ? 0 : 1);
    }
}

// The screen's proposal that another dispatch took meanwhile moves on to the next free number;
// typed, the same number is refused (above).
TEST_P(Despacho, PropuestaTomadaPasaAlSiguiente)
{
    ventaEnEspera(1, 10, D);
    ventaEnEspera(2, 10, D);
    sql(QStringLiteral("UPDATE MovPVenta SET Estado = 1, IdDocRg = 5, NDoc = 120 WHERE IdMovPV = 20"));
    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 121 WHERE IdDocRg = 5"));
    SolicitudDespacho s = solicitud({1});
    EXPECT_EQ(rechazo(s), kNumeroDespachoUsado + QStringLiteral("\rLo tiene \"Venta\" del 10/03/2026."));
    s.numeroPropuesto = true;
    EXPECT_EQ(GuardarDespacho(s).nDoc, 121);
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc FROM MovPVenta WHERE IdMovPV = 10")), QStringLiteral("121"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")), 122);
}

// A sale dispatched meanwhile: nothing is stored, also for the other sales of a consolidated
// dispatch, and the counter stays.
TEST_P(Despacho, VentaYaDespachada)
{
    ventaEnEspera(1, 10, D);
    ventaEnEspera(2, 11, D);
    GuardarDespacho(solicitud({2}, 50));
    const QStringList antes = movimientos();
    EXPECT_EQ(rechazo(solicitud({1, 2}, 60)), kVentaDespachada);
    EXPECT_EQ(rechazo(solicitud({2}, 61)), kVentaDespachada);
    EXPECT_EQ(movimientos(), antes);
    EXPECT_EQ(logs().size(), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")), 120);
}

// A sale annulled after the list was read is refused as annulled, not as dispatched.
TEST_P(Despacho, VentaAnuladaEntretanto)
{
    ventaEnEspera(1, 10, D);
    sql(QStringLiteral("UPDATE Ventas SET Estado = 0 WHERE IdVenta = 1"));
    sql(QStringLiteral("UPDATE MovPVenta SET Estado = 0 WHERE IdMovPV = 10"));
    EXPECT_EQ(rechazo(solicitud({1})), kVentaAnulada);
    EXPECT_EQ(logs().size(), 0);
}

// Two stations post one sale: the one that claimed it first wins, the other stores nothing.
TEST_P(Despacho, DosEstacionesUnaVenta)
{
    ventaEnEspera(1, 10, D);
    QString falla = QStringLiteral("sin intentar");
    const std::string otra = prueba::GanaOtraEstacion(
        datos_, {QStringLiteral("UPDATE MovPVenta SET Estado = 1, IdDocRg = 6, NDoc = 9 WHERE IdMov = 1001 AND Estado = 3")},
        [&] { falla = rechazo(solicitud({1})); });
    EXPECT_EQ(otra, "");
    EXPECT_EQ(falla, kVentaDespachada);
    EXPECT_EQ(movimientos(), (QStringList{"10|6|9|1|Venta|2026-03-10"}));
    EXPECT_EQ(logs().size(), 0);
}

// The serials are stored inside the posting's transaction, against the sale's movement; when
// storing them fails the dispatch is not stored either.
class SeriesFalsas : public existencias::CapturaNSerie {
public:
    bool falla = false;
    bool TieneLineas() const override { return true; }
    void GuardarCambios(int idmovpv) override
    {
        EXPECT_TRUE(Transaccion::enCurso());
        EjecutarSql(QStringLiteral("INSERT INTO NSerie (IdNSerie, IdProducto, IdDerivado, NSerie, Estado, IdPadre) VALUES (1, 100, 0, 'A-1', 101, ?)"),
                    {idmovpv});
        if (falla) throw ErrorBaseDatos(QStringLiteral("1"), QStringLiteral("disco lleno"));
    }
};

TEST_P(Despacho, SeriesEnLaTransaccion)
{
    ventaEnEspera(1, 10, D);
    SeriesFalsas series;
    series.falla = true;
    SolicitudDespacho s = solicitud({1});
    s.series = &series;
    EXPECT_EQ(rechazo(s), QStringLiteral("disco lleno"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = 10")), "3");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM NSerie")), 0);
    series.falla = false;
    GuardarDespacho(s);
    EXPECT_EQ(filas(QStringLiteral("SELECT NSerie, IdPadre FROM NSerie")), (QStringList{"A-1|10"}));
    EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = 10")), "1");
}

// The lines of one sale: 24 base units of a 12-unit presentation with and without `Unidades`,
// a combo followed by its contents (a service among them weighs "0"), unit weights, and a
// quantity of 0 that shows the price 0.00.
TEST_P(Despacho, LineasDeUnaVenta)
{
    catalogo();
    sql(QStringLiteral("UPDATE Derivados SET Cantidad = 12 WHERE IdDerivado = 201"));
    sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, "
                       "IdProveedor) VALUES (103, 3, 1, 1, 1, 'K1', 'Combo', 0, 1, 1, 1)"));
    sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES "
                       "(103, 1, 300, 2, 0, 1, 0, 2), (103, 1, 101, 1, 0, 2, 0, 1)"));
    sql(QStringLiteral("INSERT INTO PesoProductos (IdProducto, IdDerivado, Peso) VALUES (100, 201, 30), (101, 0, 1.5)"));
    ventaEnEspera(1, 10, D);
    const char* lineas[][6] = {{"1", "1", "100", "201", "24", "48"}, {"2", "3", "103", "0", "2", "30"}, {"3", "1", "101", "0", "0", "0"}};
    for (const auto& l : lineas)
        sql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                           "VALUES (?, 1, ?, ?, ?, ?, ?, 0, 0)"),
            {QString::fromLatin1(l[0]).toInt(), QString::fromLatin1(l[1]).toInt(), QString::fromLatin1(l[2]).toInt(),
             QString::fromLatin1(l[3]).toInt(), QString::fromLatin1(l[4]).toDouble(), QString::fromLatin1(l[5])});
    auto ver = [](const OpcionesCarga& op) {
        QStringList r;
        for (const LineaDespacho& l : LineasDeVenta(1, op))
            r << QStringList{l[ColDespacho::Cantidad], l[ColDespacho::Codigo], l[ColDespacho::Descrip], l[ColDespacho::Precio],
                             l[ColDespacho::Monto], l[ColDespacho::Peso]}
                     .join(QLatin1Char('|'));
        return r;
    };
    EXPECT_EQ(ver({false, false}), (QStringList{"24|A24|Agua Caja|2.00|48.00|30.00", "2|K1|Combo|15.00|30.00|",
                                                "0|C1|Café|0.00|0.00|1.50"}));
    EXPECT_EQ(ver({true, true}), (QStringList{"2|A24|Agua Caja|24.00|48.00|30.00", "2|K1|Combo|15.00|30.00|",
                                              "4|  C1|     Café|0.00|0.00|1.50", "2|  S1|     Instalación|0.00|0.00|0",
                                              "0|C1|Café|0.00|0.00|1.50"}));
}

ZELBO_INSTANCIAR_BD(Despacho);

} // namespace
