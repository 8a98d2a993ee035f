// The kitchen order kept in step with the sale: numbers of the day, one row per item and combo
// position, quantities up and down, discarding, notes, and "ORDEN" after each stored change.

#include "VentasPrueba.h"

#include "core/Preferencias.h"
#include "sales/ColaCocina.h"
#include "ui/AvisosEstacion.h"

using namespace prueba;
using namespace zelbo;
using namespace zelbo::ventas;

namespace {

struct AvisosGrabados : ServicioAvisosEstacion {
    QStringList enviados;
    void enviar(const QString& c) override { enviados << c; }
    AvisosGrabados() { InstalarAvisosEstacion(this); }
    ~AvisosGrabados() override { InstalarAvisosEstacion(nullptr); }
};

class ColaCocinaPrueba : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        blOrdenEnEspera = true;
        v->lineas.clear();
        cola = std::make_unique<ColaCocina>(*v);
    }
    void TearDown() override
    {
        cola.reset();
        PruebaVentas::TearDown();
    }
    /// A grid line of an item as the sale entry leaves it.
    void lineaDe(int producto, int derivado = 0, int combo = 0)
    {
        const int f = v->agregarFila();
        v->linea(f).idProSer.poner(producto);
        v->linea(f).idDerivado.poner(derivado);
        v->linea(f).grupoCombo.poner(combo);
    }
    /// Rows of the order: "product/derived/combo qty @position note".
    QStringList filas(int orden)
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, OrdenCombo, Cantidad, OrdenLista, "
                                                 "Observaciones FROM DetalleOrdenCocina WHERE IdOrdenCocina = ? "
                                                 "ORDER BY IdProducto, IdDerivado, OrdenCombo"),
                                  {orden});
        while (q.next())
            r << QStringLiteral("%1/%2/%3 %4 @%5 %6")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toDouble())
                     .arg(q.value(4).toInt())
                     .arg(q.value(5).toString());
        return r;
    }
    int ordenes() { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM ColaDeEntregas")).toInt(); }
    std::unique_ptr<ColaCocina> cola;
};
ZELBO_INSTANCIAR_BD(ColaCocinaPrueba);

} // namespace

// Each date numbers its own orders from 1; the order starts waiting with the sale's notes.
TEST_P(ColaCocinaPrueba, NumeroDelDia)
{
    const QDate hoy(2026, 12, 14);
    const int a = cola->NuevaOrdenCocina(1, hoy, QTime(), QStringLiteral("  sin cebolla  "));
    const int b = cola->NuevaOrdenCocina(1, hoy, QTime(), QString());
    const int c = cola->NuevaOrdenCocina(1, hoy.addDays(1), QTime(), QString());
    EXPECT_EQ(v->lnIdOrdenCocina, c);
    QStringList r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdOrdenCocina, IdVenta, IdPVenta, Orden, Estado, Observaciones "
                                             "FROM ColaDeEntregas ORDER BY IdOrdenCocina"));
    while (q.next())
        r << QStringLiteral("%1 %2 %3 %4 %5 %6")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toInt())
                 .arg(q.value(2).toInt())
                 .arg(q.value(3).toInt())
                 .arg(q.value(4).toInt())
                 .arg(q.value(5).toString());
    EXPECT_EQ(r, (QStringList{QStringLiteral("%1 0 1 1 1 sin cebolla").arg(a), QStringLiteral("%1 0 1 2 1 ").arg(b),
                              QStringLiteral("%1 0 1 1 1 ").arg(c)}));
}

// The same item on two lines is one row with both quantities, listed where the later line is;
// a combo position keeps its own row.
TEST_P(ColaCocinaPrueba, MismoArticuloSumaEnUnaFila)
{
    AvisosGrabados avisos;
    const int orden = cola->NuevaOrdenCocina(1, QDate(2026, 12, 14), QTime(), QString());
    lineaDe(5);
    cola->AgregarAOrden(orden, 5, 0, 1, QStringLiteral("nota"), 0, 1);
    lineaDe(6, 0, -2);
    cola->AgregarAOrden(orden, 6, 0, 1, QString(), 2, 2);
    lineaDe(5);
    cola->AgregarAOrden(orden, 5, 0, 2, QString(), 0, 3);
    EXPECT_EQ(filas(orden), (QStringList{QStringLiteral("5/0/0 3 @4 nota"), QStringLiteral("6/0/2 1 @3 ")}));
    EXPECT_EQ(avisos.enviados, QStringList(3, QStringLiteral("ORDEN")));
}

// Quantities taken off reach exactly 0 (also 0.1 + 0.2 on SQLite); the last row leaving takes
// the order with it, and the next kitchen line opens a new order with the next number.
TEST_P(ColaCocinaPrueba, QuitarHastaBorrarLaOrden)
{
    AvisosGrabados avisos;
    const QDate hoy(2026, 12, 14);
    const int orden = cola->NuevaOrdenCocina(1, hoy, QTime(), QString());
    lineaDe(5);
    cola->AgregarAOrden(orden, 5, 0, 0.1, QString(), 0, 1);
    cola->AgregarAOrden(orden, 5, 0, 0.2, QString(), 0, 1);
    lineaDe(6);
    cola->AgregarAOrden(orden, 6, 0, 1, QString(), 0, 2);
    cola->QuitarDeOrden(orden, 5, 0, 0.3, 0);
    EXPECT_EQ(filas(orden), QStringList{QStringLiteral("6/0/0 1 @3 ")});
    EXPECT_EQ(v->lnIdOrdenCocina, orden);
    cola->QuitarDeOrden(orden, 6, 0, 1, 0);
    EXPECT_EQ(ordenes(), 0);
    EXPECT_EQ(v->lnIdOrdenCocina, 0);
    EXPECT_EQ(avisos.enviados.size(), 5);
    cola->NuevaOrdenCocina(1, hoy, QTime(), QString());
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Orden FROM ColaDeEntregas")).toInt(), 1);
}

// A discarded sale takes its order and rows; with the queue off nothing is written.
TEST_P(ColaCocinaPrueba, BorrarYPreferenciaApagada)
{
    const int orden = cola->NuevaOrdenCocina(1, QDate(2026, 12, 14), QTime(), QString());
    lineaDe(5);
    cola->AgregarAOrden(orden, 5, 0, 1, QString(), 0, 1);
    {
        AvisosGrabados avisos;
        cola->BorrarOrden(orden);
        EXPECT_EQ(avisos.enviados, QStringList{QStringLiteral("ORDEN")});
    }
    EXPECT_EQ(ordenes(), 0);
    EXPECT_TRUE(filas(orden).isEmpty());
    blOrdenEnEspera = false;
    AvisosGrabados avisos;
    EXPECT_EQ(cola->NuevaOrdenCocina(1, QDate(2026, 12, 14), QTime(), QString()), 0);
    cola->AgregarAOrden(1, 5, 0, 1, QString(), 0, 1);
    cola->BorrarOrden(1);
    EXPECT_EQ(ordenes(), 0);
    EXPECT_TRUE(avisos.enviados.isEmpty());
}

// Notes are stored as typed, apostrophes and all; a line's note reaches every combo position
// of its item. Joined to an operation of the caller, the change waits for the caller's commit
// and announces nothing itself.
TEST_P(ColaCocinaPrueba, NotasComoValores)
{
    const int orden = cola->NuevaOrdenCocina(1, QDate(2026, 12, 14), QTime(), QString());
    lineaDe(5);
    cola->AgregarAOrden(orden, 5, 0, 1, QString(), 0, 1);
    cola->AgregarAOrden(orden, 5, 0, 1, QString(), 3, 1);
    AvisosGrabados avisos;
    cola->GuardarNotasOrden(QStringLiteral(" para O'Brien'); DELETE FROM ColaDeEntregas; -- "));
    cola->GuardarNotaLinea(5, 0, QStringLiteral("bien cocido"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Observaciones FROM ColaDeEntregas")).toString(),
              QStringLiteral("para O'Brien'); DELETE FROM ColaDeEntregas; --"));
    EXPECT_EQ(filas(orden), (QStringList{QStringLiteral("5/0/0 1 @2 bien cocido"), QStringLiteral("5/0/3 1 @2 bien cocido")}));
    EXPECT_EQ(avisos.enviados.size(), 2);
    {
        Transaccion t;
        cola->BorrarOrden(orden);
        t.deshacer();
    }
    EXPECT_EQ(ordenes(), 1);
    EXPECT_EQ(avisos.enviados.size(), 2);
}
