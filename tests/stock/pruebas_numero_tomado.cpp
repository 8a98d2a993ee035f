// Every self-numbering writer handed its screen's proposal that another document took between
// the screen's load and its save: it stores the next free number and moves the counter past
// it. The same number typed by the user is refused, with nothing stored.

#include "TraspasosPrueba.h"

#include "core/Conexion.h"
#include "posting/PosteoMovCaja.h"
#include "posting/PosteoPago.h"
#include "purchasing/OrdenCompra.h"
#include "stock/Conciliacion.h"
#include "stock/Ingresos.h"
#include "stock/LineasIngreso.h"
#include "stock/Produccion.h"
#include "stock/Traspasos.h"

#include <functional>
#include <utility>

using namespace prueba;
using namespace zelbo;

namespace {

// Runs the writers of numbered documents against a real schema, through tables of lambdas that
// each fill one document and return the number it was saved under. The fixture registers document
// type 40 with its counter and a cash box, and its helpers play the other station and read the
// counter and the count of Movimientos. One test has the shown number taken first, then saves it
// as typed and as a proposal; the other feeds typed text through NumeroTecleado. The writers in a
// test run one after another on the same database, so each starts from the counter and stock the
// previous one left.
constexpr int kDoc = 40; // numbers itself

class NumeroTomado : public PruebaTraspasos {
protected:
    void SetUp() override
    {
        PruebaTraspasos::SetUp();
        // The base SetUp can fail or skip, and GoogleTest carries on after it returns; without
        // this check the inserts below would run with no usable fixture.
        if (HasFatalFailure() || IsSkipped()) return;
        // NDoc is the next number to hand out, so the first document proposed is 15. NAuto is 1
        // here, unlike type 41 in the second test, which is inserted with 0.
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (40, 15, 'Movimiento', 4, 1)"));
        // Box 1 is the one named by the cash movement in both tests and by the client payment in
        // the second.
        EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja Sala', 500, 1)"));
    }
    /// Another document stores `n` of the type, as another station would, and moves the counter.
    static void otroToma(qint64 n)
    {
        // Takes the next key by hand; COALESCE gives 1 when the table is still empty.
        const int clave = ValorSql(QStringLiteral("SELECT COALESCE(MAX(IdMovPV), 0) + 1 FROM MovPVenta")).toInt();
        // The row carries IdMov 0 and no Movimientos row is added, so movimientos() does not
        // change. The number is taken in MovPVenta whichever writer comes next, and the cash
        // movement is expected to respect it too.
        EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "VALUES (?, 0, 1, ?, ?, '2026-03-01', 'Otro', 1, 1)"),
                    {clave, kDoc, n});
        // The counter is left one past the number taken, as a finished save leaves it: taking 15
        // sets it to 16.
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = ?"), {n + 1, kDoc});
    }
    static qint64 contador() { return ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {kDoc}).toLongLong(); }
    // Compared before and after a refused save: an equal count shows that the refusal left no
    // movement header behind.
    static int movimientos() { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(); }
};

// One unit of product 1 in lot 1, for a receipt. Cells are text placed by column index, and the
// ones not set stay empty strings. Receipts, stock movements and productions each have their own
// column layout, hence a builder for each; a line from one must not be handed to another writer.
LineaGrid lineaIngreso()
{
    LineaGrid l{QVector<QString>(stock::colIng::Columnas)};
    l.celdas[stock::colIng::Cantidad] = QStringLiteral("1");
    l.celdas[stock::colIng::Producto] = QStringLiteral("Aceite");
    l.celdas[stock::colIng::IdProducto] = QStringLiteral("1");
    l.celdas[stock::colIng::UBase] = QStringLiteral("1");
    l.celdas[stock::colIng::IdLote] = QStringLiteral("1");
    l.celdas[stock::colIng::Marca] = QStringLiteral("1");
    return l;
}

// `existencia` is the book stock the screen would have shown on the line. The issue passes 0; the
// adjustment passes the real figure, because the difference it posts is worked out from it.
LineaGrid lineaConciliacion(double existencia)
{
    using namespace conciliacion;
    LineaGrid l{QVector<QString>(kColumnas)};
    l.celdas[cCantidad] = QStringLiteral("1");
    l.celdas[cDescripcion] = QStringLiteral("Aceite");
    l.celdas[cIdProducto] = QStringLiteral("1");
    l.celdas[cUBase] = QStringLiteral("1");
    l.celdas[cIdLote] = QStringLiteral("1");
    l.celdas[cIndicador] = QStringLiteral("1");
    l.celdas[cExistencia] = QString::number(existencia);
    return l;
}

LineaGrid lineaProduccion()
{
    using namespace produccion;
    LineaGrid l{QVector<QString>(col::Total)};
    l.celdas[col::Cantidad] = QStringLiteral("1");
    l.celdas[col::Descripcion] = QStringLiteral("Aceite");
    l.celdas[col::IdProducto] = QStringLiteral("1");
    l.celdas[col::Unidades] = QStringLiteral("1");
    l.celdas[col::IdLote] = QStringLiteral("1");
    return l;
}

/// A writer of the type: given the number its screen shows and whether it is the proposal, the
/// number it stored.
struct Escritor {
    const char* nombre;
    std::function<qint64(qint64, bool)> guardar;
};

TEST_P(NumeroTomado, LaPropuestaPasaAlSiguienteYLoTecleadoSeRechaza)
{
    const QDate dia(2026, 3, 5);
    // Shared by the issue and the adjustment, which differ in class and in lines. It returns the
    // movement without lines, so the caller must fill them before saving.
    const auto enBodega = [&](conciliacion::Clase clase, qint64 n, bool propuesto) {
        conciliacion::Movimiento m;
        m.clase = clase;
        m.idPVenta = 2;
        m.pVenta = QStringLiteral("Bodega");
        m.idDocRg = kDoc;
        m.nDoc = n;
        m.numeroPropuesto = propuesto;
        m.fecha = dia;
        m.motivo = QStringLiteral("Merma");
        return m;
    };
    const Escritor escritores[] = {
        {"ingreso",
         [&](qint64 n, bool propuesto) {
             stock::DatosIngreso d;
             d.idPVenta = 2;
             d.pVenta = QStringLiteral("Bodega");
             d.idDocRg = kDoc;
             d.nDoc = n;
             d.numeroPropuesto = propuesto;
             d.fecha = dia;
             d.motivo = QStringLiteral("Compra local");
             d.lineas = {lineaIngreso()};
             // Validation runs first, as a screen would do it, and its message is passed to
             // Rechazar rather than dropped, so a badly built receipt is not mistaken for a
             // numbering result.
             const stock::Aviso a = stock::ValidarIngreso(d);
             if (!a.vacio()) posteo::Rechazar(a.mensaje);
             stock::PreferenciasPrecio pref;
             stock::VariablesPrecio variables;
             return stock::GuardarIngreso(d, pref, variables).nDoc;
         }},
        {"traspaso",
         [&](qint64 n, bool propuesto) {
             traspasos::DatosTraspaso d;
             d.idOrigen = 2;
             d.origen = QStringLiteral("Bodega");
             d.idDestino = 1;
             d.idDocRg = kDoc;
             d.nDoc = n;
             d.numeroPropuesto = propuesto;
             d.fecha = dia;
             d.motivo = QStringLiteral("Reposición");
             d.lineas = {lineaTraspaso(1, QStringLiteral("Aceite"), 1, 1)};
             return traspasos::GuardarTraspaso(d).nDoc;
         }},
        {"producción",
         [&](qint64 n, bool propuesto) {
             produccion::DatosProduccion d;
             d.idOrigen = 2;
             d.origen = QStringLiteral("Bodega");
             d.idDestino = 1;
             d.destino = QStringLiteral("Sala");
             d.idDocRg = kDoc;
             d.nDoc = n;
             d.numeroPropuesto = propuesto;
             d.fecha = dia;
             d.motivo = QStringLiteral("Mezcla");
             d.idProductoFinal = 6;
             d.generada = 1;
             d.lineas = {lineaProduccion()};
             return produccion::GuardarProduccion(d).nDoc;
         }},
        {"egreso",
         [&](qint64 n, bool propuesto) {
             conciliacion::Movimiento m = enBodega(conciliacion::Clase::Egreso, n, propuesto);
             m.lineas = {lineaConciliacion(0)};
             return conciliacion::GuardarMovimiento(m).nDoc;
         }},
        {"ajuste de inventario",
         [&](qint64 n, bool propuesto) {
             // The stock is read on each call because the writers before this one have already
             // moved the same product and lot; a fixed figure would go stale. With 10 in the books
             // the line says 10 seen and 9 counted, a difference of one unit.
             conciliacion::Movimiento m = enBodega(conciliacion::Clase::Ajuste, n, propuesto);
             // Counted one short of what the books hold.
             const double libros = ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1 "
                                                           "AND IdLote = 1"))
                                       .toDouble();
             LineaGrid l = lineaConciliacion(libros);
             l.celdas[conciliacion::cCantidad] = QString::number(libros - 1);
             m.lineas = {l};
             return conciliacion::GuardarAjuste(m).nDoc;
         }},
        {"movimiento de caja",
         [&](qint64 n, bool propuesto) {
             caja::MovimientoCaja m;
             m.tipo = caja::TipoMov::IngresarCaja;
             m.idCaja = 1;
             m.caja = QStringLiteral("Caja Sala");
             m.idDocRg = kDoc;
             m.nDoc = n;
             m.numeroPropuesto = propuesto;
             m.motivo = QStringLiteral("Ingreso");
             m.efectivo = Dinero(1);
             // Same pattern as the receipt: a failed validation ends in Rechazar, not in a save.
             const caja::FallaMovimiento f = caja::ValidarMovimiento(m);
             if (f) posteo::Rechazar(f.mensaje);
             return caja::GuardarMovimiento(m).nDoc;
         }},
    };
    // The number stored, or the refusal.
    const auto guardar = [](const Escritor& e, qint64 n, bool propuesto) -> std::pair<qint64, QString> {
        try {
            return {e.guardar(n, propuesto), QString()};
        } catch (const ErrorBaseDatos& ex) {
            return {0, ex.descripcion};
        }
    };
    for (const Escritor& e : escritores) {
        SCOPED_TRACE(e.nombre);
        // The order builds the race: the number is read first, as a screen does on loading, and
        // then the other document takes it, so `mostrado` is already stale at both saves below.
        const qint64 mostrado = contador();
        otroToma(mostrado);
        const int antes = movimientos();
        // Saved as typed, the number must not be swapped for another: the user asked for that one.
        const auto [tecleado, rechazo] = guardar(e, mostrado, false);
        EXPECT_EQ(tecleado, 0);
        EXPECT_TRUE(rechazo.contains(QStringLiteral("ya existe"), Qt::CaseInsensitive)) << rechazo.toStdString();
        EXPECT_EQ(movimientos(), antes);
        // Comparing the pair checks the number and the absence of a refusal at once. On the first
        // pass 15 is shown and taken, so the proposal is stored as 16.
        EXPECT_EQ(guardar(e, mostrado, true), std::make_pair(mostrado + 1, QString()));
        // Two past the number shown: one for the other document and one for this save. From 15 it
        // ends at 17, which is where the next writer starts.
        EXPECT_EQ(contador(), mostrado + 2);
    }
}

// A number typed is read by the writer itself, whatever the screen let through: 0, a sign, a
// fraction, letters, an exponent or a number past the range is refused with the reason and
// nothing is stored (before, "-5" was taken for "nothing typed" or stored as -5, "13.7" as 13,
// "1e3" as 1000); leading zeros and surrounding spaces are the number they write.
TEST_P(NumeroTomado, UnNumeroTecleadoEsUnEnteroDeUnoAlMaximo)
{
    const QDate dia(2026, 3, 5);
    // Type for the client payment alone; the other writers that name a type use kDoc.
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (41, 1, 'Recibo', 6, 0)"));
    // Like Escritor, but the lambda receives the parsed text itself, so the writer has to deal
    // with input that is not a valid number. Nothing here marks the number as a proposal.
    struct Tecleo {
        const char* nombre;
        std::function<qint64(const NumeroTecleado&)> guardar;
    };
    const Tecleo escritores[] = {
        {"ingreso",
         [&](const NumeroTecleado& n) {
             stock::DatosIngreso d;
             d.idPVenta = 2;
             d.pVenta = QStringLiteral("Bodega");
             d.idDocRg = kDoc;
             d.nDoc = n;
             d.fecha = dia;
             d.motivo = QStringLiteral("Compra local");
             d.lineas = {lineaIngreso()};
             // No ValidarIngreso here, unlike in the first test: the refusal has to come from the
             // writer and not from a check made before it.
             stock::PreferenciasPrecio pref;
             stock::VariablesPrecio variables;
             return stock::GuardarIngreso(d, pref, variables).nDoc;
         }},
        {"traspaso",
         [&](const NumeroTecleado& n) {
             traspasos::DatosTraspaso d;
             d.idOrigen = 2;
             d.origen = QStringLiteral("Bodega");
             d.idDestino = 1;
             d.idDocRg = kDoc;
             d.nDoc = n;
             d.fecha = dia;
             d.motivo = QStringLiteral("Reposición");
             d.lineas = {lineaTraspaso(1, QStringLiteral("Aceite"), 1, 1)};
             return traspasos::GuardarTraspaso(d).nDoc;
         }},
        {"producción",
         [&](const NumeroTecleado& n) {
             produccion::DatosProduccion d;
             d.idOrigen = 2;
             d.origen = QStringLiteral("Bodega");
             d.idDestino = 1;
             d.destino = QStringLiteral("Sala");
             d.idDocRg = kDoc;
             d.nDoc = n;
             d.fecha = dia;
             d.motivo = QStringLiteral("Mezcla");
             d.idProductoFinal = 6;
             d.generada = 1;
             d.lineas = {lineaProduccion()};
             return produccion::GuardarProduccion(d).nDoc;
         }},
        {"orden de compra",
         [&](const NumeroTecleado& n) {
             compras::DatosOrden d;
             d.idProveedor = 1;
             d.proveedor = QStringLiteral("Proveedor");
             d.nDoc = n;
             d.fecha = dia;
             d.fechaEntrega = dia;
             return compras::GuardarOrden(d).nDoc;
         }},
        {"egreso",
         [&](const NumeroTecleado& n) {
             conciliacion::Movimiento m;
             m.clase = conciliacion::Clase::Egreso;
             m.idPVenta = 2;
             m.pVenta = QStringLiteral("Bodega");
             m.idDocRg = kDoc;
             m.nDoc = n;
             m.fecha = dia;
             m.motivo = QStringLiteral("Merma");
             m.lineas = {lineaConciliacion(0)};
             return conciliacion::GuardarMovimiento(m).nDoc;
         }},
        {"movimiento de caja",
         [&](const NumeroTecleado& n) {
             caja::MovimientoCaja m;
             m.tipo = caja::TipoMov::IngresarCaja;
             m.idCaja = 1;
             m.caja = QStringLiteral("Caja Sala");
             m.idDocRg = kDoc;
             m.nDoc = n;
             m.motivo = QStringLiteral("Ingreso");
             m.efectivo = Dinero(1);
             return caja::GuardarMovimiento(m).nDoc;
         }},
        {"abono de cliente",
         [&](const NumeroTecleado& n) {
             Pago p;
             p.venta = false;
             p.idCaja = 1;
             p.idDocRg = 41;
             p.nDoc = n;
             p.totalAPagar = p.efectivo = Dinero(1);
             p.fecha = dia;
             p.descripcion = QStringLiteral("Abono");
             // The payment is posted inside a transaction that the caller opens and confirms. If
             // PostearPago throws, confirmar is not reached. The number is then read from the
             // payment's own nDoc.
             Transaccion t;
             PostearPago(p);
             t.confirmar();
             return p.nDoc.Numero();
         }},
    };
    // For an accepted case `guardado` starts as just the last digit, and `texto` holds a %1 that
    // the loop fills with the complete number.
    struct Caso {
        QString texto;
        qint64 guardado; ///< 0: refused
    };
    // 2147483648 is one past the largest signed 32-bit integer, and the 20-digit number does not
    // fit in 64 bits either, so both kinds of overflow are covered. "1 2" shows that a space
    // inside is refused, while spaces around the number are accepted.
    const Caso casos[] = {
        {QStringLiteral("0"), 0},          {QStringLiteral("-5"), 0},
        {QStringLiteral("13.7"), 0},       {QStringLiteral("14abc"), 0},
        {QStringLiteral("1e3"), 0},        {QStringLiteral("2147483648"), 0},
        {QStringLiteral("12345678901234567890"), 0}, {QStringLiteral("1 2"), 0},
        {QStringLiteral("00%1"), 7},       {QStringLiteral(" %1 "), 8},
    };
    int primero = 0; // each writer's good numbers apart, since they share the series
    for (const Tecleo& e : escritores) {
        primero += 10;
        // Copied by value because the body rewrites both fields; the table must keep its %1 and
        // its base digit for the next writer.
        for (Caso c : casos) {
            if (c.guardado) {
                // The first writer gets 17 and 18, the second 27 and 28, and so on up to 77 and
                // 78. For 17 the text becomes "0017", and for 18 it is the number with a space on
                // each side.
                c.guardado += primero;
                c.texto = c.texto.arg(c.guardado);
            }
            SCOPED_TRACE(std::string(e.nombre) + " \"" + c.texto.toStdString() + "\"");
            const int antes = movimientos();
            qint64 guardado = 0;
            QString rechazo;
            try {
                // The conversion is inside the try as well, so a refusal is caught whether it is
                // raised while reading the text or while saving.
                guardado = e.guardar(NumeroTecleado::DeTexto(c.texto));
            } catch (const ErrorBaseDatos& ex) {
                rechazo = ex.descripcion;
            }
            EXPECT_EQ(guardado, c.guardado);
            // The exact message is required, built from the text as typed. A save refused for some
            // other reason, such as a repeated number or a lack of stock, would therefore not pass
            // as a correct refusal.
            EXPECT_EQ(rechazo, c.guardado ? QString() : TextoNumeroInvalido(c.texto));
            // The count is checked for refusals alone, since an accepted save may add a movement
            // of its own.
            if (!c.guardado) {
                EXPECT_EQ(movimientos(), antes);
            }
        }
    }
}

// GoogleTest runs TEST_P cases only once their suite is instantiated, so the tests above depend on
// this line.
ZELBO_INSTANCIAR_BD(NumeroTomado);

} // namespace
