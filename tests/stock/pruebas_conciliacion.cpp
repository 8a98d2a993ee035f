// Stock movements of the movement screen: the lines its adders and loads write, and what an
// issue, a receipt, a return and a count post.

#include "core/Conversion.h"
#include "core/Avisos.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoSql.h"
#include "stock/Conciliacion.h"
#include "stock/LineasConciliacion.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/FilasPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::conciliacion;

namespace {

constexpr int kBodega = 1;
constexpr int kAzucar = 10; // UBase 1
constexpr int kHuevos = 20; // UBase 12, presentations of 6 and 1

double existencia(int producto, int lote)
{
    return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = ? AND IdLote = ?"),
                    {producto, lote})
        .toDouble();
}
int contar(const QString& tabla, const QString& condicion = QStringLiteral("1 = 1"))
{
    return ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + condicion).toInt();
}

LineaGrid linea(std::initializer_list<std::pair<int, QString>> celdas)
{
    LineaGrid l;
    l.celdas.resize(kColumnas);
    l.celdas[cIndicador] = QStringLiteral("1");
    l.celdas[cIdDerivado] = QStringLiteral("0");
    l.celdas[cUBase] = QStringLiteral("1");
    l.celdas[cIdLote] = QStringLiteral("1");
    for (const auto& [c, t] : celdas) l.celdas[c] = t;
    return l;
}

class Conciliacion : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        blLotes = false;
        blNumerosDeSerie = false;
        blPrecioComoCosto = false;
        blVentaSinExist = false;
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (40, 5, 'Egreso', 4, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (30, 9, 'Ingreso', 3, 0)"));
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (10, 1, 1, 'A1', 'Azúcar', 12, 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (20, 1, 1, 'H1', 'Huevos', 24, 12, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) "
                                   "VALUES (60, 20, 'H6', 'Media docena', 6, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) "
                                   "VALUES (61, 20, 'H1U', 'Huevo', 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote) VALUES (5, 'L5')"));
        grid = std::make_unique<GridLineas>(EsquemaConciliacion(true), cDescripcion);
        lineas = std::make_unique<LineasConciliacion>(grid.get());
        lineas->idPVenta = kBodega;
        lineas->pVenta = QStringLiteral("Bodega");
    }
    void TearDown() override
    {
        lineas.reset();
        grid.reset();
        PruebaEsquema::TearDown();
    }
    void existe(int producto, int lote, double cantidad)
    {
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) "
                                   "VALUES (1, ?, ?, ?, 'A-3')"),
                    {producto, lote, cantidad});
    }
    Movimiento movimiento(Clase c, QVector<LineaGrid> l, qint64 nDoc = 5)
    {
        Movimiento m;
        m.clase = c;
        m.idPVenta = kBodega;
        m.pVenta = QStringLiteral("Bodega");
        m.idDocRg = EsSalida(c) ? 40 : 30;
        m.nDoc = nDoc;
        m.fecha = QDate(2024, 3, 1);
        m.motivo = QStringLiteral("Prueba");
        m.lineas = std::move(l);
        return m;
    }
    QStringList columna(int c) const
    {
        QStringList r;
        for (int f = 0; f < grid->modelo()->rowCount(); ++f)
            if (grid->modelo()->usada(f)) r << grid->modelo()->celda(f, c);
        return r;
    }

    prueba::DialogosGuion dialogos;
    std::unique_ptr<GridLineas> grid;
    std::unique_ptr<LineasConciliacion> lineas;
};

// Lines of one product and lot gather into one detail row; the stock falls by every line, a
// presentation by its base units, and the counter follows the number used.
TEST_P(Conciliacion, EgresoJuntaLineasDeUnLoteYBajaLaExistencia)
{
    existe(kAzucar, 1, 20);
    existe(kHuevos, 1, 30);
    const Resultado r = GuardarMovimiento(movimiento(
        Clase::Egreso, {linea({{cCantidad, "2"}, {cDescripcion, "Azúcar"}, {cIdProducto, "10"}}),
                        linea({{cCantidad, "3"}, {cDescripcion, "Azúcar"}, {cIdProducto, "10"}}),
                        linea({{cCantidad, "2"}, {cDescripcion, "Docena"}, {cIdProducto, "20"}, {cUBase, "12"}, {cIdDerivado, "61"}}),
                        linea({{cDescripcion, "S/ 1001"}, {cIdProducto, "10"}, {cIndicador, "0"}})}));
    EXPECT_DOUBLE_EQ(existencia(kAzucar, 1), 15);
    EXPECT_DOUBLE_EQ(existencia(kHuevos, 1), 6);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Cantidad FROM DetalleMovPVenta WHERE IdMovPV = ? AND IdProducto = 10"),
                              {r.idMovPV}).toDouble(), 5);
    EXPECT_EQ(contar(QStringLiteral("DetalleMovPVenta")), 2);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT TipoM FROM MovPVenta WHERE IdMovPV = ?"), {r.idMovPV}).toInt(), 2);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {r.idMov}).toString(),
              "Conciliación en Bodega por Prueba");
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 40")).toInt(), 6);
}

// A number that a stock header of the type already holds is refused and nothing is written.
TEST_P(Conciliacion, NumeroUsadoSeRechaza)
{
    existe(kAzucar, 1, 20);
    const auto lineas = QVector<LineaGrid>{linea({{cCantidad, "1"}, {cDescripcion, "Azúcar"}, {cIdProducto, "10"}})};
    const Resultado primero = GuardarMovimiento(movimiento(Clase::Egreso, lineas, 7));
    try {
        GuardarMovimiento(movimiento(Clase::Egreso, lineas, 7));
        FAIL() << "se aceptó un número usado";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kNumeroUsado + QStringLiteral("\rLo tiene %1.").arg(posteo::DescripcionMovimiento(primero.idMov)));
    }
    EXPECT_DOUBLE_EQ(existencia(kAzucar, 1), 19);
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), 1);
}

// A movement stored without a number claims no counter. A station numbering a receipt or an
// issue of the same type holds the counter from before its stock rows until its commit: a
// movement that waited for it at its end, holding the same stock rows, closed a deadlock.
TEST_P(Conciliacion, SinNumeroNoEsperaElContadorQueOtraEstacionTiene)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    existe(kAzucar, 1, 20);
    const auto lineas = QVector<LineaGrid>{linea({{cCantidad, "1"}, {cDescripcion, "Azúcar"}, {cIdProducto, "10"}})};
    for (const Clase c : {Clase::Egreso, Clase::Ingreso}) {
        const Movimiento m = movimiento(c, lineas, 0);
        SCOPED_TRACE(m.idDocRg);
        const std::string otra = prueba::NoEsperaOtraEstacion(
            datos_, {QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc WHERE IdDocRg = %1").arg(m.idDocRg)},
            [&] { EXPECT_EQ(GuardarMovimiento(m).nDoc, 0); },
            {QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 10 FOR UPDATE NOWAIT")});
        EXPECT_EQ(otra, "");
    }
    EXPECT_DOUBLE_EQ(existencia(kAzucar, 1), 20);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 40")).toInt(), 5);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")).toInt(), 9);
}

// A receipt into a lot named for the first time creates the lot and its stock row with the
// line's place; the type's counter stays without NAuto.
TEST_P(Conciliacion, IngresoCreaLoteYFilaDeExistencia)
{
    GuardarMovimiento(movimiento(Clase::Ingreso, {linea({{cCantidad, "4"}, {cDescripcion, "Azúcar"}, {cIdProducto, "10"},
                                                         {cIdLote, "0"}, {cLote, "Nuevo"}, {cFechaV, "01/02/2026"},
                                                         {cUbicacion, "B-1"}})}));
    const int lote = ValorSql(QStringLiteral("SELECT IdLote FROM Lotes WHERE Lote = 'Nuevo'")).toInt();
    ASSERT_GT(lote, 5);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = ?"), {lote}).toDate(), QDate(2026, 2, 1));
    EXPECT_DOUBLE_EQ(existencia(kAzucar, lote), 4);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Ubicacion FROM ExistenciaPVenta WHERE IdLote = ?"), {lote}).toString(), "B-1");
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")).toInt(), 9);
}

// A client's return settles by a note on the receipt's movement or by cash out of a register,
// in the same transaction as the stock.
TEST_P(Conciliacion, DevolucionDeClienteConNotaOEfectivo)
{
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, Caja, Balance) VALUES (3, 'Caja', 100.3)"));
    const auto lineas = QVector<LineaGrid>{linea({{cCantidad, "2"}, {cDescripcion, "Azúcar"}, {cIdProducto, "10"}, {cTotal, "0.30"}})};
    NotaDevolucion nota{2, 77, 15, Dinero::desdeTexto("0.30"), QStringLiteral("Devolución de Mercadería")};
    const Resultado conNota = GuardarMovimiento(movimiento(Clase::DevolucionClientes, lineas, 15), nullptr, &nota);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Id || '/' || NDoc || '/' || Tipo FROM NotasCredito WHERE IdMov = ?"), {conNota.idMov})
                  .toString(), "77/15/2");
    // A note number already stored refuses the whole return: no stock moves either.
    const int encabezados = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt();
    try {
        GuardarMovimiento(movimiento(Clase::DevolucionClientes, lineas, 17), nullptr, &nota);
        ADD_FAILURE() << "la nota repetida se guardó";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("La nota de crédito No. 15\r\nya existe. "));
    }
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt(), encabezados);

    ReembolsoEfectivo r{3, 1, 44, QDate(2024, 3, 1), QStringLiteral("Egreso por devolución de mercadería"),
                        Dinero::desdeTexto("0.1") + Dinero::desdeTexto("0.2")};
    const Resultado efectivo = GuardarMovimiento(movimiento(Clase::DevolucionClientes, lineas, 16), nullptr, nullptr, &r);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT MovCaja.NDoc, MovCaja.TipoM, MovCaja.Motivo, DetalleMovCaja.Monto, "
                                             "DetalleMovCaja.Saldo FROM MovCaja JOIN DetalleMovCaja "
                                             "ON DetalleMovCaja.IdMovCaja = MovCaja.IdMovCaja WHERE MovCaja.IdMov = ?"),
                              {efectivo.idMov});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 44);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toString(), "Por Egreso por devolución de mercadería");
    EXPECT_EQ(Dinero::desdeVariant(q.value(3)), Dinero::desdeTexto("0.3"));
    EXPECT_EQ(Dinero::desdeVariant(q.value(4)), Dinero(100));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 3"))), Dinero(100));
    EXPECT_DOUBLE_EQ(existencia(kAzucar, 1), 4);

    // A receipt type's number is taken in the posting. Typed, 3, used meanwhile, is refused,
    // naming the receipt that holds it, and the return is not stored; proposed, it becomes 4.
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg VALUES (50, 3, 'Recibo', 5, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                               "VALUES (90, 0, 3, 50, 3, '2024-03-01', 'Otro', 2, 1)"));
    ReembolsoEfectivo recibo{3, 50, 3, QDate(2024, 3, 1), QStringLiteral("Devolución"), Dinero(1)};
    const int antes = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt();
    try {
        GuardarMovimiento(movimiento(Clase::DevolucionClientes, lineas, 17), nullptr, nullptr, &recibo);
        ADD_FAILURE() << "número tecleado tomado";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, QStringLiteral("El Número de documento ya existe\rLo tiene un movimiento de caja."));
    }
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt(), antes);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 50")).toInt(), 3);
    recibo.numeroPropuesto = true;
    const Resultado numerado = GuardarMovimiento(movimiento(Clase::DevolucionClientes, lineas, 17), nullptr, nullptr, &recibo);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdMov = ?"), {numerado.idMov}).toInt(), 4);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 50")).toInt(), 5);

    // A route seller's own register pays no counter refund: the whole return is refused.
    const int movimientos = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt();
    ReembolsoEfectivo ruta{-2, 1, 0, QDate(2024, 3, 1), QStringLiteral("Devolución"), Dinero(1)};
    try {
        GuardarMovimiento(movimiento(Clase::DevolucionClientes, lineas, 18), nullptr, nullptr, &ruta);
        ADD_FAILURE() << "reembolso desde la caja de un rutero";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kCajaRutero);
    }
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt(), movimientos);
}

struct CasoConteo {
    const char* nombre;
    double referencia;
    const char* contado;
    double unidades;
    qint64 diferencia;
};

// What a count line posts: the reference less the count in base units, halves to the even.
TEST(ConteoDiferencia, RedondeaAlPar)
{
    const CasoConteo casos[] = {
        {"faltan 3", 10, "7", 1, 3},      {"sobran 2", 10, "12", 1, -2}, {"2.4 de 3", 3, "2.4", 1, 1},
        {"2.5 de 3", 3, "2.5", 1, 0},     {"igual", 5, "5", 1, 0},       {"cajas de 12", 25, "2", 12, 1},
    };
    for (const CasoConteo& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Diferencia(linea({{cExistencia, QString::number(c.referencia)}, {cCantidad, c.contado},
                                    {cUBase, QString::number(c.unidades)}})),
                  c.diferencia);
    }
}

// A half dozen of eggs sold from two lots (4 from L5, which has no expiry, then 2 from L6) loads
// as two lines of the presentation that add up to its units and its total to the cent, and comes
// back into those lots exactly. Once the sale is annulled its goods are back already: its
// return is refused.
TEST_P(Conciliacion, DevolucionDeUnaPresentacionRepartidaEnLotes)
{
    // The sale's lines are read through the catalogue's views, which want a family, brand and supplier.
    EjecutarSql(QStringLiteral("INSERT INTO Familias VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Marcas VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"));
    EjecutarSql(QStringLiteral("UPDATE Productos SET IdMarca = 1, IdProveedor = 1"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (6, 'L6', '2027-01-01')"));
    existe(20, 5, 4);
    existe(20, 6, 10);
    const int idMov = prueba::ops::ventaConExistencias(QStringLiteral("7"), 1, kBodega, 20, 6);
    const int venta = prueba::ops::venta(idMov, QStringLiteral("7"), Dinero(20));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                               "VALUES (1, ?, 1, 20, 60, 1, 20, 0, 12)"),
                {venta});

    lineas->clase = Clase::DevolucionClientes;
    lineas->CargarVenta(venta);
    EXPECT_EQ(columna(cCantidad), (QStringList{"0.6666666667", "0.3333333333"}));
    EXPECT_EQ(columna(cLote), (QStringList{"L5", "L6"}));
    EXPECT_EQ(columna(cFechaV), (QStringList{"", "01/01/2027"}));
    const QStringList totales = columna(cTotal);
    ASSERT_EQ(totales.size(), 2);
    EXPECT_EQ(MontoCelda(totales[0]) + MontoCelda(totales[1]), MontoCelda(columna(cValorU).value(0)));

    Movimiento m = movimiento(Clase::DevolucionClientes, grid->modelo()->lineas());
    m.idVenta = venta;
    {
        Transaccion tx; // the annulment is undone with the refused return
        anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación"), false);
        try {
            GuardarMovimiento(m);
            ADD_FAILURE() << "se devolvió una venta anulada";
        } catch (const ErrorBaseDatos& error) {
            EXPECT_EQ(error.descripcion, QStringLiteral("La venta de la devolución fue anulada."));
        }
    }
    GuardarMovimiento(m);
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT IdLote, Existencia FROM ExistenciaPVenta WHERE IdProducto = 20 ORDER BY IdLote")),
              (QStringList{"5|4", "6|10"}));
}

// Short and over lines post one issue and one receipt header under one movement; a line
// that matches posts nothing, and an empty count is refused.
TEST_P(Conciliacion, AjustePostaFaltantesYSobrantes)
{
    existe(kAzucar, 1, 10);
    const Resultado r = GuardarAjuste(movimiento(
        Clase::Ajuste, {linea({{cCantidad, "7"}, {cDescripcion, "Azúcar"}, {cIdProducto, "10"}, {cExistencia, "10"}}),
                        linea({{cCantidad, "3"}, {cDescripcion, "Huevos"}, {cIdProducto, "20"}, {cUBase, "12"},
                               {cExistencia, "24"}, {cUbicacion, "C-2"}}),
                        linea({{cCantidad, "0"}, {cDescripcion, "Huevos"}, {cIdProducto, "20"}, {cIdLote, "5"}})}));
    EXPECT_DOUBLE_EQ(existencia(kAzucar, 1), 7);
    EXPECT_DOUBLE_EQ(existencia(kHuevos, 1), 12);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Ubicacion FROM ExistenciaPVenta WHERE IdProducto = 20")).toString(), "C-2");
    EXPECT_EQ(contar(QStringLiteral("MovPVenta"), QStringLiteral("IdMov = ") + QString::number(r.idMov)), 2);
    EXPECT_EQ(contar(QStringLiteral("Movimientos"), QStringLiteral("Descripcion = 'Ajuste de Inventario en Bodega'")), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")).toInt(), 9);

    try {
        GuardarAjuste(movimiento(Clase::Ajuste, {LineaGrid{QVector<QString>(kColumnas)}}, 0));
        FAIL() << "se aceptó un ajuste vacío";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_EQ(e.descripcion, kAjusteVacio);
    }
}

// The full-stock load: whole product units, the remainder in presentations of the same lot, what
// no presentation holds as a fraction on the product line, a unit of no size counted as one;
// every line is worth what it holds, so that the untouched count posts nothing.
TEST_P(Conciliacion, CargaCompletaSinCambiosNoPostaNada)
{
    existe(kAzucar, 1, 3.5);
    existe(kHuevos, 1, 25);
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, Codigo, Producto, Costo, UBase, Estado) "
                               "VALUES (30, 1, 1, 'N1', 'Nuevo', 1, 1, 1), (31, 1, 1, 'K1', 'Caja', 20, 10, 1), "
                               "(32, 1, 1, 'Z1', 'Sin unidad', 3, 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) "
                               "VALUES (62, 31, 'K4', 'Cuarto', 4, 1)"));
    existe(31, 1, 7);
    existe(32, 1, 5);
    lineas->clase = Clase::Ajuste;
    lineas->CargarInventario(0);
    EXPECT_EQ(columna(cDescripcion), (QStringList{"Azúcar", "Caja", "Cuarto", "Huevos", "Huevo", "Nuevo", "Sin unidad"}));
    EXPECT_EQ(columna(cCantidad), (QStringList{"4", "0.3", "1", "2", "1", "0", "5"}));
    EXPECT_EQ(columna(cUBase), (QStringList{"1", "10", "4", "12", "1", "1", "1"}));
    auto sinDiferencia = [&] {
        for (const LineaGrid& l : grid->modelo()->lineas()) {
            SCOPED_TRACE(l.celdas[cDescripcion].toStdString());
            EXPECT_EQ(Diferencia(l), 0);
        }
    };
    sinDiferencia();

    // With lots, a lot's remainder is counted in that lot.
    blLotes = true;
    grid->modelo()->limpiar(1);
    existe(kHuevos, 5, 13);
    lineas->CargarInventario(0);
    QStringList huevos;
    for (const LineaGrid& l : grid->modelo()->lineas())
        if (l.celdas[cIdProducto] == "20") huevos << l.celdas[cDescripcion] + "/" + l.celdas[cIdLote] + "/" + l.celdas[cLote];
    EXPECT_EQ(huevos, (QStringList{"Huevos/1/", "Huevo/1/", "Huevos/5/L5", "Huevo/5/L5"}));
    sinDiferencia();
}

// Issue lines come from the stock of the point, one per lot with lots on; a lot already on a
// line is refused.
TEST_P(Conciliacion, ProductoEnEgresoUnaLineaPorLote)
{
    blLotes = true;
    existe(kAzucar, 1, 4);
    existe(kAzucar, 5, 6);
    lineas->clase = Clase::Egreso;
    lineas->Producto(kAzucar, 0, QString(), false, 0, Dinero());
    EXPECT_EQ(columna(cIdLote), (QStringList{"1", "5"}));
    EXPECT_EQ(columna(cLote), (QStringList{"", "L5"}));
    EXPECT_EQ(columna(cCantidad), (QStringList{"1", "1"}));
    EXPECT_EQ(columna(cTotal), (QStringList{"12.00", "12.00"}));
    dialogos.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    lineas->Producto(kAzucar, 0, QString(), false, 0, Dinero());
    ASSERT_EQ(dialogos.mensajes.size(), 2);
    EXPECT_EQ(dialogos.mensajes[0].texto, "Ya está en la lista");
    EXPECT_EQ(columna(cIdLote).size(), 2);
}

// A receipt-side presentation line: its base units, its cost per presentation and the stock
// of the general lot as reference.
TEST_P(Conciliacion, DerivadoEnIngreso)
{
    existe(kHuevos, 1, 30);
    lineas->clase = Clase::Ingreso;
    lineas->Derivado(kHuevos, 60, 0, QString(), false, 0, Dinero());
    EXPECT_EQ(columna(cUBase), QStringList{"6"});
    EXPECT_EQ(columna(cCosto), QStringList{"12.00"});
    EXPECT_EQ(columna(cExistencia), QStringList{"30"});
    EXPECT_EQ(columna(cIdLote), QStringList{"1"});
}

// A stored movement shows as whole product units, then presentations; nothing is lost.
TEST_P(Conciliacion, CargarMovimientoRepartePorUnidades)
{
    existe(kHuevos, 1, 100);
    const Resultado r = GuardarMovimiento(movimiento(
        Clase::Egreso, {linea({{cCantidad, "20"}, {cDescripcion, "Huevo"}, {cIdProducto, "20"}, {cIdDerivado, "61"}})}));
    lineas->clase = Clase::Egreso;
    QString nDoc, motivo;
    lineas->CargarMovimiento(r.idMovPV, nDoc, motivo);
    EXPECT_EQ(nDoc, "5");
    EXPECT_EQ(columna(cDescripcion), (QStringList{"Huevos", "Media docena", "Huevo"}));
    EXPECT_EQ(columna(cCantidad), (QStringList{"1", "1", "2"}));
}

// Serial rows go after their item line, four entries to a row; a range counts two.
TEST(LineasSerie, CuatroPorRenglon)
{
    QVector<LineaGrid> l{linea({{cCantidad, "8"}, {cDescripcion, "Radio"}, {cIdProducto, "7"}}),
                         linea({{cCantidad, "1"}, {cDescripcion, "Otro"}, {cIdProducto, "8"}})};
    AgregarLineasSerie(l, {{7, 0, "1001", "1005"}, {7, 0, "2001", ""}, {7, 0, "2002", ""}, {7, 0, "2003", ""}});
    QStringList textos;
    for (const LineaGrid& g : l) textos << g.celdas[cDescripcion];
    EXPECT_EQ(textos, (QStringList{"Radio", "S/ Del 1001 Al 1005   S/ 2001   S/ 2002", "S/ 2003", "Otro"}));
    EXPECT_EQ(l[1].celdas[cUBase], "4");
    EXPECT_EQ(l[2].celdas[cIndicador], "0");
    EXPECT_EQ(l[2].celdas[cIdProducto], "7");
}

// The export carries item lines only, with money read from the cells as the price format wrote
// them, and the codec reads back what was written.
TEST(Traspaso, SoloLineasDeProducto)
{
    const QVector<LineaGrid> l{linea({{cCantidad, "2"}, {cDescripcion, "Azúcar"}, {cValorU, "Q 1,234.50"}, {cCodigo, "A1"},
                                      {cCosto, "12.0000"}, {cLote, "L5"}, {cFechaV, "31/12/2026"}}),
                               linea({{cDescripcion, "S/ 1001"}, {cIndicador, "0"}}),
                               linea({{cCantidad, "1"}, {cDescripcion, "Docena"}, {cIdDerivado, "61"}, {cCodigo, "H12"}}),
                               LineaGrid{QVector<QString>(kColumnas)}};
    const QVector<stock::LineaTraspaso> t = LineasTraspaso(l);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].valorU, Dinero::desdeTexto("1234.5"));
    EXPECT_EQ(t[0].fechaV, QDate(2026, 12, 31));
    EXPECT_EQ(t[1].idDerivado, 61);
    stock::ArchivoTraspaso a;
    a.encabezado = {QDate(2026, 1, 2), "Bodega", "Egreso", "5"};
    a.lineas.assign(t.begin(), t.end());
    const stock::ArchivoTraspaso leido = stock::LeerTraspaso(stock::EscribirTraspaso(a));
    EXPECT_EQ(leido.lineas, a.lineas);
}

// The count file: its heading ignored, each line scrambled into three fields; a line that
// cannot be read loads nothing.
TEST(ArchivoConteo, LeeOTodoONada)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("OCAjuste.pvk");
    auto escribir = [&](const QStringList& planos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("Conteo\r\n");
        for (const QString& p : planos) f.write(Cp1252::aBytes(mdlPrincipal::Codificar(p, false) + "\r\n"));
    };
    QString error;
    EXPECT_TRUE(LeerArchivoConteo(dir.filePath("no"), error)->isEmpty());
    escribir({"12~0~7", " 12 ~ 5 ~3.5"});
    const auto leidas = LeerArchivoConteo(ruta, error);
    ASSERT_TRUE(leidas.has_value()) << error.toStdString();
    ASSERT_EQ(leidas->size(), 2);
    EXPECT_EQ((*leidas)[0].cantidad, 7);
    EXPECT_EQ((*leidas)[1].idDerivado, 5);
    EXPECT_EQ((*leidas)[1].cantidad, 4);
    escribir({"12~0~7", "12~0"});
    EXPECT_FALSE(LeerArchivoConteo(ruta, error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

// The count file's name linked to the database's -shm or -wal: refused, never read.
TEST_P(Conciliacion, ElArchivoDeConteoQueEsLaBaseNoSeLee)
{
    if (GetParam() == Motor::PostgreSQL) GTEST_SKIP() << "a server's database has no file here";
    EjecutarSql(QStringLiteral("CREATE TABLE Prueba (N INTEGER)")); // the -wal is there
    QTemporaryDir dir;
    for (const char* sufijo : {"-shm", "-wal"}) {
        SCOPED_TRACE(sufijo);
        const QString ruta = dir.filePath(QStringLiteral("OCAjuste.pvk"));
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::link(datos_.archivo + QLatin1String(sufijo), ruta));
        QString error;
        EXPECT_FALSE(LeerArchivoConteo(ruta, error).has_value());
        EXPECT_EQ(error, ruta + QStringLiteral(": es la base de datos en uso."));
    }
}

ZELBO_INSTANCIAR_BD(Conciliacion);

} // namespace
