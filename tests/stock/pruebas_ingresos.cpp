// Receipts without the screen: the line adders, the checks, the posting rows (lots, merging,
// presentations, combos, purchase line states and closure, counter), the cost and price
// update, the serial-number rows, the purchase and transfer-file loads, the serial lookup.

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Evaluador.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"
#include "stock/CargasIngreso.h"
#include "stock/Ingresos.h"
#include "stock/KardexNSerie.h"
#include "stock/LineasIngreso.h"
#include "support/EsquemaPrueba.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zelbo;
using namespace zelbo::stock;

namespace {

constexpr int kBodega = 1;
constexpr int kDocAuto = 20;   // numbers itself, counter at 15
constexpr int kDocManual = 21; // counter at 7, typed numbers

struct FilaDetalle {
    int producto;
    double cantidad;
    double saldo;
    QString valor1;
};

std::vector<FilaDetalle> detalle(int idMovPV)
{
    std::vector<FilaDetalle> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Cantidad, Saldo, Valor1 FROM DetalleMovPVenta WHERE IdMovPV = ? "
                                             "ORDER BY IdDetMovPV"),
                              {idMovPV});
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toString()});
    return r;
}

double existencia(int producto, int lote = 1)
{
    return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ? AND IdLote = ?"),
                    {kBodega, producto, lote})
        .toDouble();
}

class Ingresos : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        sgIdUsuario = 1;
        blNumerosDeSerie = false;
        for (const char* sql : {
                 "INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (20, 15, 'Ingreso', 3, 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (21, 7, 'Nota de Envío', 3, 0)",
                 "INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Descripcion, Costo, UBase, Estado) "
                 "VALUES (10, 1, 'A1', 'Azúcar', 'Azúcar fina', 12, 1, 1)",
                 "INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Descripcion, Costo, UBase, Estado) "
                 "VALUES (11, 1, 'B1', 'Café', '', 48, 24, 1)",
                 "INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Descripcion, Costo, UBase, Estado) "
                 "VALUES (30, 3, 'K1', 'Canasta', '', 0, 1, 1)",
                 "INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (50, 10, 'A1-12', 'Caja de 12', 12, 1)",
                 "INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (51, 11, 'B1-12', 'Caja de 12', 12, 1)",
                 "INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                 "VALUES (30, 0, 10, 1, 0, 2, 0, 1)",
                 "INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                 "VALUES (30, 0, 11, 1, 51, 1, 0, 2)",
                 "INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1)",
             })
            EjecutarSql(QString::fromUtf8(sql));
        c_.pref.formulaPrecio = QString::fromLatin1(kFormulaPrecioPredeterminada);
        c_.pref.formulaGanancia = QString::fromLatin1(kFormulaGananciaPredeterminada);
        c_.detalleCombo = true;
    }

    DatosIngreso datos(int idDocRg, qint64 nDoc)
    {
        DatosIngreso d;
        d.idPVenta = kBodega;
        d.pVenta = QStringLiteral("Bodega");
        d.idDocRg = idDocRg;
        d.nDoc = nDoc;
        d.fecha = QDate(2026, 3, 5);
        d.motivo = QStringLiteral("Compra local");
        d.lineas = m_.lineas();
        return d;
    }
    ResultadoIngreso guardar(DatosIngreso d)
    {
        EXPECT_TRUE(ValidarIngreso(d).vacio());
        return GuardarIngreso(d, c_.pref, c_.variables);
    }
    int compra(const QVector<std::tuple<int, int, double, const char*, const char*>>& lineas)
    {
        EjecutarSql(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Estado) "
                                   "VALUES (5, 0, 1, 21, 44, ?, 0, 3)"),
                    {QDate(2026, 3, 1)});
        int id = 100;
        for (const auto& [producto, derivado, cantidad, monto, valor1] : lineas)
            EjecutarSql(QStringLiteral("INSERT INTO DetalleCompra (IdDetalleC, IdCompra, IdProducto, IdDerivado, Cantidad, Monto, Valor1) "
                                       "VALUES (?, 5, ?, ?, ?, ?, ?)"),
                        {id++, producto, derivado, cantidad, Dinero::desdeTexto(QString::fromLatin1(monto)).aVariant(),
                         valor1 ? QVariant(QString::fromLatin1(valor1)) : QVariant(QMetaType::fromType<QString>())});
        return 5;
    }

    ModeloLineas m_{EsquemaIngresos(true, false, false), colIng::Producto};
    QAbstractItemModelTester tester_{&m_, QAbstractItemModelTester::FailureReportingMode::Fatal};
    ContextoLineas c_;
};

// The checks in their order, each with its message; rows without a description are dropped.
TEST_P(Ingresos, Validacion)
{
    AgregarProducto(m_, c_, 10, 2, {}, {}, {}, {});
    EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (1, 1, 1, 21, 9, ?, 'x', 1, 0)"),
                {QDate(2026, 1, 1)});
    struct Caso {
        const char* nombre;
        const char* motivo;
        int doc;
        qint64 numero;
        const char* mensaje;
        const char* foco;
    };
    const Caso casos[] = {
        {"sin motivo", "   ", kDocManual, 3, "Motivo de Ingreso.", "txtMotivo"},
        {"sin documento", "m", 0, 3, "Documento?", "dcbDocRg"},
        {"número 0", "m", kDocManual, 0, "Debe asignar un número al documento.", ""},
        {"número usado (anulado)", "m", kDocManual, 9, "El número de documento ya existe.\rLo tiene un movimiento de existencias.", ""},
        {"bien", " m ", kDocManual, 3, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosIngreso d = datos(c.doc, c.numero);
        d.motivo = QString::fromLatin1(c.motivo);
        d.lineas.insert(0, m_.lineaVacia());
        d.lineas.append(m_.lineaVacia());
        const Aviso a = ValidarIngreso(d);
        EXPECT_EQ(a.mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(a.foco, QString::fromLatin1(c.foco));
        if (a.vacio()) {
            EXPECT_EQ(d.motivo, QStringLiteral("m"));
            EXPECT_EQ(d.lineas.size(), 1);
        }
    }
    // A presentation of no units would post nothing and divide the cost by zero.
    DatosIngreso d = datos(kDocManual, 3);
    d.lineas[0].celdas[colIng::UBase] = QStringLiteral("0");
    EXPECT_EQ(ValidarIngreso(d).mensaje, QStringLiteral("La línea de Azúcar no tiene unidades por presentación."));
}

// Lines of one product and lot merge (a presentation and the product); another lot makes its
// own line; a presentation posts its base units; 2.5 units keep their fraction.
TEST_P(Ingresos, FilasDelPosteo)
{
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) VALUES (1, 10, 1, 4, '')"));
    AgregarProducto(m_, c_, 10, 2.5, {}, {}, {}, {});
    AgregarDerivado(m_, c_, 50, 1, 3, {}, {}, {}, {}); // 36 units, same lot
    AgregarProducto(m_, c_, 10, 1, QStringLiteral("L-7"), QStringLiteral("31/01/2027"), {}, {});
    m_.ponerCelda(0, colIng::Nota, QStringLiteral("7 cajas"));

    const ResultadoIngreso r = guardar(datos(kDocAuto, 15));
    const int lote = ValorSql(QStringLiteral("SELECT IdLote FROM Lotes WHERE Lote = 'L-7'")).toInt();
    ASSERT_GT(lote, 1);
    EXPECT_EQ(LeerFecha(ValorSql(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = ?"), {lote})), QDate(2027, 1, 31));
    EXPECT_DOUBLE_EQ(existencia(10), 4 + 2.5 + 36);
    EXPECT_DOUBLE_EQ(existencia(10, lote), 1);
    const std::vector<FilaDetalle> filas = detalle(r.idMovPV);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].producto, 10);
    EXPECT_DOUBLE_EQ(filas[0].cantidad, 38.5);
    EXPECT_EQ(filas[0].valor1, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(filas[1].cantidad, 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = ?"), {r.idMovPV}).toInt(), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}).toString(),
              QStringLiteral("Ingreso a Bodega por Compra local"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 20")).toLongLong(), 16);
}

// The combo's own line moves stock; its product components get their lines and move none; a
// presentation component has no group and enters stock like any line.
TEST_P(Ingresos, ComboMueveSoloSuLinea)
{
    ExpandirCombo(m_, c_, 30, std::nullopt, 1, 0);
    ASSERT_EQ(m_.rowCount(), 3);
    const ResultadoIngreso r = guardar(datos(kDocAuto, 15));
    EXPECT_DOUBLE_EQ(existencia(30), 1);
    EXPECT_DOUBLE_EQ(existencia(10), 0);
    EXPECT_DOUBLE_EQ(existencia(11), 12);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Cantidad FROM DetalleMovPVenta WHERE IdMovPV = ? AND IdProducto = 10"), {r.idMovPV})
                         .toDouble(),
                     2);
}

// Estado 3 while waiting for the purchase; a document type without NAuto keeps its counter;
// the log sentence is cut to its limit.
TEST_P(Ingresos, EncabezadoYContador)
{
    AgregarProducto(m_, c_, 10, 1, {}, {}, {}, {});
    DatosIngreso d = datos(kDocManual, 30);
    d.pendienteCompra = true;
    d.motivo = QString(199, QLatin1Char('m'));
    const ResultadoIngreso r = guardar(d);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM MovPVenta WHERE IdMovPV = ?"), {r.idMovPV}).toInt(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 21")).toLongLong(), 7);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}).toString().size(), 197);
}

// A number another station took after the check is refused inside the posting, and the
// failed posting leaves nothing behind.
TEST_P(Ingresos, NumeroTomadoEntreTantoNoDejaNada)
{
    AgregarProducto(m_, c_, 10, 1, {}, {}, {}, {});
    DatosIngreso d = datos(kDocManual, 9);
    ASSERT_TRUE(ValidarIngreso(d).vacio());
    const int movimientos = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt();
    EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (1, 1, 1, 21, 9, ?, 'x', 1, 1)"),
                {QDate(2026, 1, 1)});
    try {
        GuardarIngreso(d, c_.pref, c_.variables);
        ADD_FAILURE() << "guardado";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El número de documento ya existe.\rLo tiene un movimiento de existencias."));
    }
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(), movimientos);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ExistenciaPVenta")).toInt(), 0);
}

// A purchase of 10 received as 6 keeps "-4" and stays open; the rest closes it, whatever
// line the grid ends with. A line already received is not loaded; amounts become unit values.
TEST_P(Ingresos, CompraPorPartes)
{
    const int id = compra({{10, 50, 10, "125.50", "3"}, {11, 0, 2, "0.30", nullptr}, {10, 0, 1, "1", "1"}});
    CompraPendiente p = LeerCompraPendiente(id);
    EXPECT_EQ(p.motivo, QStringLiteral("Nota de Envío 44 de Distribuidora"));
    ASSERT_EQ(p.lineas.size(), 2);
    CargarCompra(m_, c_, p);
    EXPECT_EQ(m_.celda(0, colIng::ValorU), QStringLiteral("12.55"));
    EXPECT_EQ(m_.celda(0, colIng::Total), QStringLiteral("125.50"));
    EXPECT_EQ(m_.celda(1, colIng::ValorU), QStringLiteral("0.15"));
    m_.ponerCelda(0, colIng::Cantidad, QStringLiteral("6"));

    DatosIngreso d = datos(kDocAuto, 15);
    d.compraCargada = true;
    d.idCompra = id;
    guardar(d);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Valor1 FROM DetalleCompra WHERE IdDetalleC = 100")).toString(), QStringLiteral("-4"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Valor1 FROM DetalleCompra WHERE IdDetalleC = 101")).toString(), QStringLiteral("1"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM Compras WHERE IdCompra = 5")).toInt(), 3);
    EXPECT_DOUBLE_EQ(existencia(10), 72);

    p = LeerCompraPendiente(id);
    ASSERT_EQ(p.lineas.size(), 1);
    EXPECT_EQ(p.lineas[0].cantidad, 4);
    m_.limpiar(1);
    CargarCompra(m_, c_, p);
    EXPECT_EQ(m_.celda(0, colIng::Pendiente), QStringLiteral("4"));
    d = datos(kDocAuto, 16);
    d.compraCargada = true;
    d.idCompra = id;
    guardar(d);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM Compras WHERE IdCompra = 5")).toInt(), 1);
    EXPECT_DOUBLE_EQ(existencia(10), 120);
}

// One purchase of 10 loaded on two screens: 6 received on one, then 10 on the other, which
// still shows 10 pending. The second is refused with nothing written; the purchase stays open.
TEST_P(Ingresos, CompraCargadaEnDosPantallas)
{
    const int id = compra({{10, 0, 10, "100", "3"}});
    ModeloLineas otra{EsquemaIngresos(true, false, false), colIng::Producto};
    CargarCompra(m_, c_, LeerCompraPendiente(id));
    CargarCompra(otra, c_, LeerCompraPendiente(id));
    m_.ponerCelda(0, colIng::Cantidad, QStringLiteral("6"));
    DatosIngreso d = datos(kDocAuto, 15);
    d.compraCargada = true;
    d.idCompra = id;
    guardar(d);

    DatosIngreso segunda = datos(kDocAuto, 16);
    segunda.lineas = otra.lineas();
    segunda.compraCargada = true;
    segunda.idCompra = id;
    ASSERT_TRUE(ValidarIngreso(segunda).vacio());
    try {
        GuardarIngreso(segunda, c_.pref, c_.variables);
        ADD_FAILURE() << "recibida dos veces";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("La compra ya tiene ingresado lo que esta línea trae: de Azúcar solo queda pendiente 4."));
    }
    EXPECT_DOUBLE_EQ(existencia(10), 6);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Valor1 FROM DetalleCompra WHERE IdDetalleC = 100")).toString(), QStringLiteral("-4"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM Compras WHERE IdCompra = 5")).toInt(), 3);
}

// A purchase loaded on the screen and annulled at another station before the save: the receipt
// is refused with nothing written, or its goods would stand in stock with nothing owed for them
// (and the annulled purchase would read as arrived).
TEST_P(Ingresos, CompraAnuladaAntesDeGuardar)
{
    const int id = compra({{10, 0, 10, "100", "3"}});
    CargarCompra(m_, c_, LeerCompraPendiente(id));
    m_.ponerCelda(0, colIng::Cantidad, QStringLiteral("2"));
    EjecutarSql(QStringLiteral("UPDATE Compras SET Estado = 0 WHERE IdCompra = 5"));
    DatosIngreso d = datos(kDocAuto, 15);
    d.compraCargada = true;
    d.idCompra = id;
    try {
        guardar(d);
        ADD_FAILURE() << "ingresada una compra anulada";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("La compra fue anulada: ya no se puede ingresar."));
    }
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Valor1 || '|' || (SELECT Estado FROM Compras) || '|' || (SELECT COUNT(*) FROM MovPVenta) || '|' "
                                      "|| (SELECT COUNT(*) FROM DocumentosTomados) FROM DetalleCompra"))
                  .toString(),
              QStringLiteral("3|0|0|0"));
    EXPECT_DOUBLE_EQ(existencia(10), 0);
}

// A receipt annulled gives its purchase back what it received, counted from what the purchase
// waits for now: a later receipt of the same line keeps its part, and the purchase waits again
// (so the paid units can still be received).
TEST_P(Ingresos, AnulacionDevuelveLoRecibidoALaCompra)
{
    const int id = compra({{10, 0, 10, "100", "3"}, {11, 0, 2, "0.30", nullptr}});
    const auto estados = [] {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT COALESCE(Valor1, 'NULL') FROM DetalleCompra WHERE IdCompra = 5 ORDER BY IdDetalleC"));
        while (q.next()) r << q.value(0).toString();
        r << ValorSql(QStringLiteral("SELECT Estado FROM Compras WHERE IdCompra = 5")).toString();
        return r;
    };
    const auto recibir = [&](qint64 nDoc, const QStringList& cantidades) {
        m_.limpiar(1);
        CargarCompra(m_, c_, LeerCompraPendiente(id));
        for (int i = 0; i < cantidades.size(); ++i) m_.ponerCelda(i, colIng::Cantidad, cantidades[i]);
        DatosIngreso d = datos(kDocAuto, nDoc);
        d.compraCargada = true;
        d.idCompra = id;
        return guardar(d).idMov;
    };
    const auto anular = [](int idMov) { anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación en Movimientos de Bodega"), false); };

    const int primero = recibir(15, {QStringLiteral("2"), QStringLiteral("2")});
    const int segundo = recibir(16, {QStringLiteral("8")});
    ASSERT_EQ(estados(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    ASSERT_DOUBLE_EQ(existencia(10), 10);

    anular(primero);
    EXPECT_EQ(estados(), (QStringList{QStringLiteral("-2"), QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_DOUBLE_EQ(existencia(10), 8);
    EXPECT_DOUBLE_EQ(existencia(11), 0);
    // What it gave back is received again.
    const int tercero = recibir(17, {QStringLiteral("2"), QStringLiteral("2")});
    EXPECT_EQ(estados(), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_DOUBLE_EQ(existencia(10), 10);

    anular(segundo);
    anular(tercero);
    EXPECT_EQ(estados(), (QStringList{QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM DocumentosTomados")).toInt(), 0);
    EXPECT_EQ(LeerCompraPendiente(id).lineas.size(), 2);
}

// A combo bought is loaded as its line and its components, the quantity multiplying theirs.
TEST_P(Ingresos, CompraDeCombo)
{
    CargarCompra(m_, c_, LeerCompraPendiente(compra({{30, 0, 3, "30", "3"}})));
    ASSERT_EQ(m_.rowCount(), 3);
    EXPECT_LT(m_.numero(0, colIng::Grupo), 0);
    EXPECT_EQ(m_.celda(1, colIng::Cantidad), QStringLiteral("6"));
    EXPECT_EQ(m_.celda(1, colIng::Producto), QStringLiteral("     Azúcar"));
    EXPECT_EQ(m_.celda(2, colIng::Cantidad), QStringLiteral("1"));
    PonerCantidad(m_, 0, QStringLiteral("4"));
    EXPECT_EQ(m_.celda(1, colIng::Cantidad), QStringLiteral("4"));
    EXPECT_EQ(m_.celda(2, colIng::Cantidad), QStringLiteral("1"));
}

// Costs per product unit, prices by kind, notes, and the lines that teach nothing.
TEST_P(Ingresos, ActualizacionDeCostoYPrecio)
{
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Precio, TipoP, Pred, Estado) "
                               "VALUES (1, 1, 10, 0, 1, 25, 2, -1, 1), (2, 1, 11, 51, 1, 90, 1, -1, 1)"));
    AgregarProducto(m_, c_, 10, 1, {}, {}, Dinero(10), Dinero(15)); // margin: 15 on a cost of 10 is 50 %
    m_.ponerCelda(0, colIng::Nota, QStringLiteral("7 cajas"));
    AgregarDerivado(m_, c_, 51, 1, 1, {}, {}, Dinero(10), Dinero(99)); // box of 12 of a 24-unit product
    DatosIngreso d = datos(kDocAuto, 15);
    d.actualizarCostos = d.actualizarPrecios = true;
    const ResultadoIngreso r = guardar(d);
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10"))), Dinero(10));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 11"))), Dinero(20));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Precio FROM Precios WHERE IdPrecio = 1"))), Dinero(50));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Precio FROM Precios WHERE IdPrecio = 2"))), Dinero(99));
    EXPECT_EQ(detalle(r.idMovPV)[0].valor1, QStringLiteral("7"));

    // A cost of 0 gives the margin formula no result: the stored margin stays. A component
    // without a cost leaves its product's cost alone. Costs only: prices stay.
    m_.limpiar(1);
    AgregarProducto(m_, c_, 10, 1, {}, {}, {}, Dinero(15));
    m_.ponerCelda(0, colIng::ValorU, QStringLiteral("0"));
    ExpandirCombo(m_, c_, 30, std::nullopt, 1, 0);
    d = datos(kDocAuto, 16);
    d.actualizarCostos = d.actualizarPrecios = true;
    guardar(d);
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Precio FROM Precios WHERE IdPrecio = 1"))), Dinero(50));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10"))), Dinero(0));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 11"))), Dinero(20));
}

// An annulled receipt gives back the costs and prices it wrote, in reverse, by product unit as
// written; the cost a later receipt wrote stands, and once that one is annulled too, everything
// is as before both.
TEST_P(Ingresos, AnulacionDevuelveCostosYPrecios)
{
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado) "
                               "VALUES (1, 1, 10, 0, 1, 'Normal', 25, 2, -1, 1), (2, 1, 11, 51, 1, 'Caja', 90, 1, -1, 1)"));
    auto anular = [](int idMov) {
        try {
            anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación en Ingresos"), false);
        } catch (const ErrorBaseDatos& e) {
            return e.descripcion;
        }
        return QString();
    };
    auto figuras = [] {
        return ValorSql(QStringLiteral("SELECT (SELECT Costo FROM Productos WHERE IdProducto = 10) || '|' || "
                                       "(SELECT Costo FROM Productos WHERE IdProducto = 11) || '|' || "
                                       "(SELECT Precio FROM Precios WHERE IdPrecio = 1) || '|' || (SELECT Precio FROM Precios WHERE IdPrecio = 2)"))
            .toString();
    };
    const QString antes = figuras();
    // Azúcar twice: 8, then 9 over the 8 the first line left.
    AgregarProducto(m_, c_, 10, 4, {}, {}, Dinero(8), Dinero(12));
    AgregarDerivado(m_, c_, 51, 1, 1, {}, {}, Dinero(10), Dinero(99));
    DatosIngreso d = datos(kDocAuto, 15);
    d.lineas << d.lineas[0];
    d.lineas[2].celdas[colIng::ValorU] = QStringLiteral("9");
    d.actualizarCostos = d.actualizarPrecios = true;
    const ResultadoIngreso primero = guardar(d);
    ASSERT_NE(figuras(), antes);

    m_.limpiar(1);
    AgregarProducto(m_, c_, 10, 1, {}, {}, Dinero(11), {});
    DatosIngreso otro = datos(kDocAuto, 16);
    otro.actualizarCostos = true;
    const ResultadoIngreso segundo = guardar(otro);
    EXPECT_EQ(anular(primero.idMov), QString());
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10"))), Dinero(11));
    EXPECT_EQ(anular(segundo.idMov), QString());
    EXPECT_EQ(figuras(), antes);
    EXPECT_DOUBLE_EQ(existencia(10), 0);
}

// A receipt that updated costs and prices, annulled after a later receipt wrote them again,
// leaves the later figures, even the same ones, and says so; the later one, annulled in turn,
// gives back the figures from before both.
TEST_P(Ingresos, AnulacionTrasOtroIngreso)
{
    EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado) "
                               "VALUES (1, 1, 10, 0, 1, 'Normal', 25, 1, -1, 1)"));
    auto figuras = [] {
        return Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10"))).aTexto(0) + QLatin1Char('|')
               + Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Precio FROM Precios WHERE IdPrecio = 1"))).aTexto(0);
    };
    const QString antes = figuras();
    const QString otro = QStringLiteral(" fue cambiado después por \"Ingreso a Bodega por Compra local\" del ")
                         + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        const char* caso;
        int costo, precio; ///< what the later receipt writes
    } casos[] = {{"otras cifras", 9, 13}, {"las mismas cifras", 8, 12}};
    qint64 nDoc = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto ingreso = [&](int costo, int precio) {
            m_.limpiar(1);
            AgregarProducto(m_, c_, 10, 4, {}, {}, Dinero(costo), Dinero(precio));
            DatosIngreso d = datos(kDocAuto, ++nDoc);
            d.actualizarCostos = d.actualizarPrecios = true;
            return guardar(d).idMov;
        };
        const int primero = ingreso(8, 12);
        ASSERT_EQ(figuras(), QStringLiteral("8|12"));
        const int segundo = ingreso(c.costo, c.precio);

        QStringList avisos;
        ASSERT_TRUE(anulacion::AnularMovimiento(primero, QStringLiteral("Anulación en Ingresos"), true, &avisos));
        EXPECT_EQ(figuras(), QStringLiteral("%1|%2").arg(c.costo).arg(c.precio));
        EXPECT_EQ(avisos, (QStringList{QStringLiteral("El precio \"Normal\" de Azúcar") + otro + QStringLiteral(": queda en %1.0000.").arg(c.precio),
                                       QStringLiteral("El costo de Azúcar") + otro + QStringLiteral(": queda en %1.0000.").arg(c.costo)}));
        ASSERT_TRUE(anulacion::AnularMovimiento(segundo, QStringLiteral("Anulación en Ingresos"), true, &avisos));
        EXPECT_EQ(figuras(), antes);
        EXPECT_EQ(avisos, QStringList());
    }
}

// Serial rows under their line: four units a row, a range worth two, a full row making the
// next number start right below the line.
TEST(FilasSerie, CuatroUnidadesPorFila)
{
    LineaGrid l;
    l.celdas.resize(colIng::Columnas);
    l.celdas[colIng::Producto] = QStringLiteral("Radio");
    l.celdas[colIng::IdProducto] = QStringLiteral("7");
    l.celdas[colIng::IdDerivado] = QStringLiteral("0");
    l.celdas[colIng::Marca] = QStringLiteral("1");
    auto s = [](const char* a, const char* b = "") { return existencias::SerieCapturada{7, 0, QString::fromLatin1(a), QString::fromLatin1(b)}; };

    QVector<LineaGrid> r = AgregarFilasSerie({l}, {s("1"), s("2"), s("3"), s("4"), s("5")});
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1].celdas[colIng::Producto], QStringLiteral("S/ 1   S/ 2   S/ 3   S/ 4"));
    EXPECT_EQ(r[1].celdas[colIng::Marca], QStringLiteral("0"));
    EXPECT_EQ(r[2].celdas[colIng::Producto], QStringLiteral("S/ 5"));

    r = AgregarFilasSerie({l}, {s("1"), s("2"), s("3"), s("A10", "A20"), s("9")});
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1].celdas[colIng::Producto], QStringLiteral("S/ 9"));
    EXPECT_EQ(r[2].celdas[colIng::Producto], QStringLiteral("S/ 1   S/ 2   S/ 3   S/ Del A10 Al A20"));
    EXPECT_EQ(r[2].celdas[colIng::UBase], QStringLiteral("5"));
}

// The receiving side of a transfer file: items by code, lots only with the preference, and a
// document type unknown here refused before the grid is touched.
TEST_P(Ingresos, ArchivoDeTraspaso)
{
    ArchivoTraspaso a;
    a.encabezado = {QDate(2026, 3, 5), QStringLiteral("Central"), QStringLiteral("Nota de Envío"), QStringLiteral("120")};
    a.lineas.push_back({2, {}, Dinero(15), QStringLiteral("A1"), {}, 0, QStringLiteral("L-1"), QDate(2027, 1, 1), Dinero(11)});
    a.lineas.push_back({1, {}, Dinero(100), QStringLiteral("B1-12"), {}, 77, {}, {}, Dinero(80)});
    a.lineas.push_back({1, {}, Dinero(1), QStringLiteral("NOEXISTE"), {}, 0, {}, {}, Dinero(1)});

    QStringList avisos;
    const CargaTraspaso c = CargarTraspaso(m_, c_, a, false, &avisos);
    EXPECT_EQ(c.idDocRg, kDocManual);
    EXPECT_EQ(c.motivo, QStringLiteral("Envio de Central"));
    ASSERT_EQ(m_.rowCount(), 2);
    EXPECT_EQ(m_.celda(0, colIng::Lote), QString());
    EXPECT_EQ(m_.celda(0, colIng::ValorU), QStringLiteral("11.00"));
    EXPECT_EQ(m_.celda(0, colIng::Precio), QStringLiteral("15.00"));
    EXPECT_EQ(m_.celda(1, colIng::IdDerivado), QStringLiteral("51"));
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Producto no registrado (NOEXISTE)")});

    CargarTraspaso(m_, c_, a, true);
    EXPECT_EQ(m_.celda(0, colIng::Lote), QStringLiteral("L-1"));
    EXPECT_EQ(m_.celda(0, colIng::FechaV), QStringLiteral("01/01/2027"));
    EXPECT_EQ(m_.celda(0, colIng::IdLote), QStringLiteral("0"));

    a.encabezado.documento = QStringLiteral("Otro");
    EXPECT_THROW(CargarTraspaso(m_, c_, a, true), ErrorTraspaso);
    EXPECT_EQ(m_.rowCount(), 2);
}

// The serial lookup: equality, inside a stored range, prefix and length, ranges, deleted rows.
TEST_P(Ingresos, BusquedaDeSeries)
{
    for (const char* sql : {
             "INSERT INTO NSerie VALUES (1, 10, 0, 0, 1, 'ABC00100', 'ABC00199', 1)",
             "INSERT INTO NSerie VALUES (2, 10, 0, 0, 1, 'ABC00300', '', 101)",
             "INSERT INTO NSerie VALUES (3, 10, 0, 0, 1, 'ABCDE', '', 1)",
             "INSERT INTO NSerie VALUES (4, 10, 0, 0, 1, 'ABC00115', '', 1)",
             "INSERT INTO NSerie VALUES (5, 10, 0, 0, 1, 'XYZ00001', 'XYZ00009', 0)",
         })
        EjecutarSql(QString::fromLatin1(sql));
    struct Caso {
        const char* nombre;
        const char* desde;
        const char* hasta;
        int id; // 0: not found, -1: a bad range
    };
    const Caso casos[] = {
        {"dentro de un rango", "ABC00125", "", 1},
        {"igual", "ABC00300", "", 2},
        {"otro largo", "ABC300", "", 0},
        {"solo letras", "ABCDE", "", 3},
        {"blanco al final", "ABC00300 ", "", 0},
        {"rango dentro", "ABC00110", "ABC00120", 1},
        {"rango que cruza el fin", "ABC00190", "ABC00210", 0},
        {"borrado", "XYZ00005", "", 0},
        {"rango sin números", "ABCDE", "ABCDF", -1},
        {"fin sin números", "ABC00110", "ABC001X", -1},
        {"comodín en el prefijo", "A_C00125", "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const BusquedaNSerie b = BuscarNSerie(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        EXPECT_EQ(b.rangoInvalido, c.id == -1);
        EXPECT_EQ(b.fila ? b.fila->idNSerie : 0, c.id < 0 ? 0 : c.id);
    }
    EXPECT_EQ(EtiquetaEstadoNSerie(101), QStringLiteral("Vendido"));
}

// The history's columns take their width, format and alignment from the kind of field they
// show; a date column reading 1 January 1900 holds a time of day.
TEST(HistorialNSerie, FormatoDeColumnas)
{
    struct Caso {
        const char* nombre;
        CampoHistorial campo;
        QVariant celda;
        int ancho;
        const char* formato;
        Qt::Alignment alineacion;
    };
    const Caso casos[] = {
        {"entero", {TipoCampo::Entero}, 15, 60, "", Qt::AlignRight | Qt::AlignVCenter},
        {"importe", {TipoCampo::Decimal}, 1.5, 100, "Currency", Qt::AlignRight | Qt::AlignVCenter},
        {"fecha", {TipoCampo::Fecha}, QDate(2026, 3, 5), 70, "dd/MMM/yyyy", Qt::AlignCenter},
        {"hora", {TipoCampo::Fecha}, QDateTime(QDate(1900, 1, 1), QTime(10, 30)), 60, "hh:mm:ss", Qt::AlignCenter},
        {"texto largo", {TipoCampo::Texto, 50}, QStringLiteral("x"), 225, "", Qt::AlignLeft | Qt::AlignVCenter},
        {"texto corto", {TipoCampo::Texto, 49}, QStringLiteral("x"), 100, "", Qt::AlignLeft | Qt::AlignVCenter},
        {"otro", {TipoCampo::Otro}, QVariant(), 0, "", Qt::Alignment()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const FormatoColumna f = FormatoColumnaHistorial(c.campo, c.celda);
        EXPECT_EQ(f.ancho, c.ancho);
        EXPECT_EQ(f.formato, QString::fromLatin1(c.formato));
        EXPECT_EQ(f.alineacion, c.alineacion);
    }
}

ZELBO_INSTANCIAR_BD(Ingresos);

} // namespace
