// Writers that share one document's numbers: the second, handed the number the first just
// stored, stores another or refuses it, whatever rows the first left. A writer that looked only
// at its own kind of row stored the number twice.

#include "CuadrePrueba.h"

#include "posting/Numeracion.h"
#include "posting/PagosSalientes.h"
#include "posting/PosteoMovCaja.h"
#include "sales/AnulacionInconclusa.h"
#include "sales/CobroCaja.h"
#include "sales/PosteoVenta.h"

#include <QRegularExpression>
#include <functional>

using namespace prueba;
using namespace zelbo;

namespace {

constexpr int kFactura = 2, kRecibo = 31;

/// One writer of the document: handed `numero`, the number it stored; 0 when it refused it.
struct Escritor {
    const char* nombre;
    std::function<qint64(qint64)> escribir;
    bool soloPrimero = false; ///< stands for a writer not run here: its rows only
    bool soloSegundo = false; ///< leaves an annulled sale, whose number is free again
};

qint64 oRechazo(const std::function<qint64()>& f)
{
    try {
        return f();
    } catch (const ErrorBaseDatos&) {
        return 0;
    }
}

class NumeracionCompartida : public PruebaCuadre {
protected:
    void SetUp() override
    {
        PruebaCuadre::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (int punto : {1, 9}) existencia(punto, 500, 0, 1, 1000);
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja Sala', 500, 1)"));
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (31, 7, 'Recibo de Caja', 5, 1)"));
    }

    /// Every ordered pair of writers of `idDocRg`, each handed the next number nobody stored.
    void pares(int idDocRg, const std::vector<Escritor>& escritores)
    {
        qint64 ultimo = 0;
        for (const Escritor& a : escritores)
            for (const Escritor& b : escritores) {
                if (&a == &b || a.soloSegundo || b.soloPrimero) continue;
                SCOPED_TRACE(std::string(a.nombre) + " y luego " + b.nombre);
                const qint64 libre = std::max<qint64>(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}), ultimo + 1);
                const qint64 primero = a.escribir(libre);
                ASSERT_EQ(primero, libre);
                const qint64 segundo = b.escribir(primero);
                EXPECT_NE(segundo, primero);
                ultimo = std::max(primero, segundo);
            }
    }
};

TEST_P(NumeracionCompartida, NingunEscritorRepiteElNumeroDeOtro)
{
    const QDate hoy = QDate::currentDate();
    const std::vector<Escritor> facturas{
        {"venta",
         [&](qint64 n) {
             ventas::VentaPorGuardar d;
             d.idDocRg = kFactura;
             d.documento = QStringLiteral("Factura");
             d.nDoc = n;
             d.idPVenta = 1;
             d.idCliente = 10;
             d.fecha = hoy;
             ventas::LineaVenta l;
             l.descripcion = QStringLiteral("Jugo");
             l.cantidad.poner(1);
             l.idProSer.poner(500);
             l.idDerivado.poner(0);
             l.idTipo.poner(1);
             l.uBase.poner(1);
             l.monto.poner(Dinero(5), QString());
             return oRechazo([&] { return ventas::PosteoVenta().Guardar(d, {l}).nDoc; });
         }},
        {"consignación",
         [&](qint64 n) {
             ventas::Consignacion c;
             c.idRutero = 5;
             c.rutero = QStringLiteral("Rudy Ruta");
             c.idPVenta = 1;
             c.sala = QStringLiteral("Sala Central");
             c.idDocRg = kFactura;
             c.nDoc = n;
             c.fecha = hoy;
             c.etiqueta = QStringLiteral("Consignación");
             return oRechazo([&] { return ventas::PostearConsignacion(c, {{500, 0, 1}}).nDoc; });
         }},
        {"cuadre de mercadería",
         [&](qint64 n) {
             sql(QStringLiteral("DELETE FROM CuadreVendedores"));
             ruta::CuadrePorGuardar c = cuadre({linea(500, 0, 1, 2, 1, 1, 0, 5)});
             c.nDoc = n;
             return ruta::GuardarCuadre(c).nDoc;
         }},
        {"cobro en caja",
         [&](qint64 n) {
             // A sale waiting at the desk; its movement is one no posting here gives.
             const int idVenta = entero(QStringLiteral("SELECT COALESCE(MAX(IdVenta), 0) + 1 FROM Ventas"));
             sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                                "VALUES (?, ?, 1, 10, 1, '0', ?, 5, 0, 3)"),
                 {idVenta, 900000 + idVenta, hoy});
             caja::Cobro c;
             c.idVenta = idVenta;
             c.idDocRg = kFactura;
             c.documento = QStringLiteral("Factura");
             c.nDoc = n;
             c.fecha = hoy;
             c.cliente = QStringLiteral("Ana");
             c.total = Dinero(5);
             return oRechazo([&] { return caja::CobrarVentaEnCola(c).nDoc; });
         }},
        {"anulación de venta inconclusa",
         [&](qint64 n) {
             ventas::VentaInconclusa v;
             v.idDocRg = kFactura;
             v.documento = QStringLiteral("Factura");
             v.nDoc = n;
             v.idPVenta = 1;
             v.fecha = hoy;
             return oRechazo([&] {
                 ventas::AnularInconclusa(v);
                 return n;
             });
         },
         false, true},
    };
    pares(kFactura, facturas);

    const std::vector<Escritor> recibos{
        {"egreso de efectivo de una compra",
         [&](qint64 n) {
             return oRechazo([&] { return pagos::EgresarEfectivo(0, {1, 1, hoy, n, kRecibo, Dinero(1), QStringLiteral("Compra")}); });
         }},
        {"movimiento de caja",
         [&](qint64 n) {
             caja::MovimientoCaja m;
             m.tipo = caja::TipoMov::IngresarCaja;
             m.idCaja = 1;
             m.caja = QStringLiteral("Caja Sala");
             m.idDocRg = kRecibo;
             m.nDoc = n;
             m.motivo = QStringLiteral("Ingreso");
             m.efectivo = Dinero(1);
             return oRechazo([&] { return caja::GuardarMovimiento(m).nDoc; });
         }},
        {"abono a proveedor con cheque",
         [&](qint64 n) {
             sql(QStringLiteral("INSERT INTO AbonosP (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                                "VALUES (0, 1, ?, ?, ?, 10, 0, 1, 1)"),
                 {kRecibo, n, hoy});
             return n;
         },
         true},
    };
    pares(kRecibo, recibos);
}

/// The plans of `s` as the server would run it: on PostgreSQL both the plan for these values and
/// the generic one a kept statement falls back to; neither may read a table whole, where an index
/// could serve. `conBarrido`: PostgreSQL may choose a whole read where it thinks it cheaper.
QString planes(const posteo::Sentencia& s, bool conBarrido = false)
{
    if (MotorActual() == Motor::SQLite) {
        QStringList detalles;
        QSqlQuery q = EjecutarSql(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.valores);
        while (q.next()) detalles << q.value(3).toString();
        return detalles.join(QLatin1Char('\n'));
    }
    QString sql = s.sql;
    QStringList literales;
    for (int i = 0; i < s.valores.size(); ++i) {
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(i + 1));
        const QVariant& v = s.valores[i];
        literales << (v.typeId() == QMetaType::QString ? QLatin1Char('\'') + v.toString() + QLatin1Char('\'') : v.toString());
    }
    if (!conBarrido) EjecutarSql(QStringLiteral("SET enable_seqscan = off"));
    EjecutarSql(QStringLiteral("PREPARE sondeo AS ") + sql);
    QString plan;
    for (const char* modo : {"force_custom_plan", "force_generic_plan"}) {
        EjecutarSql(QStringLiteral("SET plan_cache_mode = ") + QLatin1String(modo));
        QSqlQuery q = EjecutarSql(QStringLiteral("EXPLAIN EXECUTE sondeo(%1)").arg(literales.join(QStringLiteral(", "))));
        while (q.next()) plan += q.value(0).toString() + QLatin1Char('\n');
    }
    EjecutarSql(QStringLiteral("DEALLOCATE sondeo"));
    EjecutarSql(QStringLiteral("RESET plan_cache_mode"));
    EjecutarSql(QStringLiteral("RESET enable_seqscan"));
    return plan;
}

// Numbers are probed under the counter's lock, which every station numbering the document waits
// on: each table's probe, as it is sent, finds the number by that table's own index on document
// and number, however long the history. Another index of the table (a purchase's supplier) reads
// every row it holds.
TEST_P(NumeracionCompartida, CadaSondeoBuscaPorDocumentoYNumero)
{
    struct Caso {
        unsigned sondeos;
        QStringList tablas;
    };
    const QStringList serie{QStringLiteral("Ventas"), QStringLiteral("MovPVenta"), QStringLiteral("MovCaja"), QStringLiteral("AbonosP"),
                            QStringLiteral("AbonosC"), QStringLiteral("OrdenesServicio")};
    const Caso casos[] = {
        {Numeracion::Ventas, {QStringLiteral("Ventas")}},
        {Numeracion::RecibosCaja, {QStringLiteral("MovCaja")}},
        {Numeracion::EncabezadosExistencias, {QStringLiteral("MovPVenta")}},
        {Numeracion::ComprasProveedor, {QStringLiteral("Compras")}},
        {Numeracion::OrdenesServicio, {QStringLiteral("OrdenesServicio")}},
        {Numeracion::AbonosProveedor, {QStringLiteral("AbonosP")}},
        {Numeracion::AbonosCliente, {QStringLiteral("AbonosC")}},
        {Numeracion::Serie, serie},
    };
    Numeracion::Modo modo;
    modo.idProveedor = 1;
    modo.idMovPropio = 7;
    for (const Caso& c : casos) {
        modo.sondeos = c.sondeos;
        const posteo::Sentencia s = Numeracion::SentenciaSondeo(kFactura, modo, 12);
        const QString plan = planes(s);
        SCOPED_TRACE(s.sql.toStdString() + "\n" + plan.toStdString());
        ASSERT_FALSE(plan.isEmpty());
        for (const QString& tabla : c.tablas) {
            // SQLite names the index and the columns it seeks on; PostgreSQL the index (a plain,
            // index-only or bitmap scan).
            const QString indice = QStringLiteral("ix_%1_Documento").arg(tabla);
            const QString buscado = esSqlite() ? QStringLiteral("^SEARCH %1 USING (COVERING )?INDEX %2 \\(IdDocRg=\\? AND NDoc=\\?\\)")
                                                     .arg(tabla, indice)
                                               : QStringLiteral("Scan (using|on) %1\\b").arg(indice);
            EXPECT_TRUE(plan.contains(QRegularExpression(buscado, QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption)))
                << tabla.toStdString();
        }
    }
}

// However a number reaches a table of the series (a posting, an import, a hand-typed store; a
// row inserted or renumbered), the next claim of it moves on: a claim past the highest number
// stored probes no table, so that number follows every write, and a claim's own number counts
// at once for a later claim of the same transaction.
TEST_P(NumeracionCompartida, LaTomaSiguienteVeElNumeroDeCualquierEscritor)
{
    struct Caso {
        const char* tabla;
        const char* insertar; ///< the row's key and number
        const char* clave;
        bool comoTexto = false;
    };
    const Caso casos[] = {
        {"Ventas", "INSERT INTO Ventas (IdVenta, IdMov, IdDocRg, NDoc, Estado) VALUES (?, 0, 2, ?, 1)", "IdVenta", true},
        {"MovPVenta", "INSERT INTO MovPVenta (IdMovPV, IdMov, IdDocRg, NDoc, Estado) VALUES (?, 0, 2, ?, 1)", "IdMovPV"},
        {"MovCaja", "INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Estado) VALUES (?, 0, 1, 2, ?, 1)", "IdMovCaja"},
        {"AbonosP", "INSERT INTO AbonosP (IdMov, IdCuenta, IdDocRg, NDoc, Estado) VALUES (?, 1, 2, ?, 1)", "IdMov"},
        {"AbonosC", "INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Estado) VALUES (?, 1, 2, ?, 1)", "IdMov"},
        {"OrdenesServicio", "INSERT INTO OrdenesServicio (IdOrdenServicio, IdDocRg, NDoc) VALUES (?, 2, ?)", "IdOrdenServicio"},
    };
    const auto tomar = [](qint64 n) { return Numeracion(kFactura, Numeracion::Modo{.avanzarSiempre = true}).Tomar(n); };
    const auto valorNumero = [](const Caso& c, qint64 n) { return c.comoTexto ? QVariant(QString::number(n)) : QVariant(n); };
    qint64 n = entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {kFactura});
    int clave = 800000;
    for (const Caso& c : casos)
        for (const bool renumerada : {false, true}) {
            SCOPED_TRACE(std::string(c.tabla) + (renumerada ? " renumerada" : " guardada"));
            n += 10;
            ++clave;
            if (!renumerada) {
                sql(QString::fromLatin1(c.insertar), {clave, valorNumero(c, n)});
            } else {
                sql(QString::fromLatin1(c.insertar), {clave, valorNumero(c, 0)});
                sql(QStringLiteral("UPDATE %1 SET NDoc = ? WHERE %2 = ?").arg(QLatin1String(c.tabla), QLatin1String(c.clave)),
                    {valorNumero(c, n), clave});
            }
            Transaccion t;
            EXPECT_EQ(tomar(n), n + 1);
        }
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " en la transacción de la toma");
        n += 10;
        Transaccion t;
        ASSERT_EQ(tomar(n), n);
        sql(QString::fromLatin1(c.insertar), {++clave, valorNumero(c, n)});
        EXPECT_EQ(tomar(n), n + 1);
    }
}

// A shop's cash lines of sales carry no document: the statistics say a probe of the cash table
// matches most of it, unless the probe says it is one of a document. PostgreSQL then planned the
// probe anew at every claim, under the counter's lock, or kept a plan that read the table whole.
TEST_P(NumeracionCompartida, LasFilasSinDocumentoNoCambianElPlanDelSondeo)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite keeps no statistics unless asked";
    sql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Estado) ")
        + QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) ")
        + QStringLiteral("SELECT 1000 + i, 1000 + i, 1, 1, 0, 1 FROM n"));
    sql(QStringLiteral("ANALYZE MovCaja"));
    Numeracion::Modo modo;
    modo.idMovPropio = 7;
    const QString plan = planes(Numeracion::SentenciaSondeo(kFactura, modo, 12), true);
    const qsizetype generico = plan.indexOf(QStringLiteral("$1"));
    ASSERT_GT(generico, 0) << qPrintable(plan);
    EXPECT_FALSE(plan.mid(plan.lastIndexOf(QStringLiteral("Append"), generico)).contains(QStringLiteral("Seq Scan on movcaja")))
        << qPrintable(plan);
}

ZELBO_INSTANCIAR_BD(NumeracionCompartida);

} // namespace
