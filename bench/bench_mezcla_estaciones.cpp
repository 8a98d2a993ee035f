// Four stations at once over the same two products, 240 operations each: a cash sale at the sales
// floor, a purchase numbered by hand (the supplier's invoice) into the warehouse, a transfer from
// the warehouse to the floor, and the annulment of one of the three, in turns. Prints the
// deadlocks the server found meanwhile (pg_stat_database.deadlocks, read before and after: each
// cost both stations the server's deadlock_timeout before a retry), the operations that failed
// for good, the seconds the run took and whether every stock row still equals the lines
// written against it. PostgreSQL only (ZELBO_TEST_PG; start it with --durable): SQLite lets
// one writer in at a time. Run on a cluster of its own: the count is the whole database's.

#include "BaseBench.h"
#include "VentasBench.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoPago.h"
#include "purchasing/PosteoCompra.h"
#include "sales/PosteoVenta.h"
#include "stock/Traspasos.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <cstring>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kEstaciones = 4;
constexpr int kOperaciones = 240;
constexpr int kSala = 1, kBodega = 2;
constexpr int kFactura = 2, kCompra = 10, kTraspaso = 30;
constexpr double kExistenciaInicial = 1000000;

void sembrar()
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 2, 1), (2, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Direccion, Tel, Contacto, Estado) "
                               "VALUES (2, 'D', 'Distribuidora', '----', '----', '----', 1)"));
    // Sales number themselves; purchases carry the supplier's number, typed: claimed with the
    // type's highest number, before the purchase's stock rows.
    EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 2, 1), "
                               "(10, 1, 'Factura de compra', 1, 0), (30, 1, 'Traspaso', 4, 1)"));
    for (int c = 1; c <= kEstaciones; ++c)
        EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (?, 1, ?, 0, 1)"),
                    {c, QStringLiteral("Caja %1").arg(c)});
    for (int p = 1; p <= 2; ++p) {
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                                   "VALUES (?, 1, ?, ?, 5, 1, 1)"),
                    {p, QStringLiteral("P%1").arg(p), QStringLiteral("Producto %1").arg(p)});
        for (const int punto : {kSala, kBodega})
            EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                       "VALUES (?, ?, 1, ?, '', 0)"),
                        {punto, p, kExistenciaInicial});
    }
}

/// The two products, in the order `primero` names first: stations list them either way.
std::vector<ventas::LineaVenta> lineasVenta(int primero)
{
    std::vector<ventas::LineaVenta> r;
    for (const int p : {primero, 3 - primero}) r.push_back(bench::lineaVenta(p, 1));
    return r;
}

int vender(int estacion, int primero)
{
    const Dinero total(4);
    ventas::VentaPorGuardar d;
    d.idDocRg = kFactura;
    d.documento = QStringLiteral("Factura");
    d.tipoD = 2;
    d.nDoc = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toLongLong();
    d.numeroPropuesto = true;
    d.idPVenta = kSala;
    d.idCliente = 1;
    d.cliente = QStringLiteral("Consumidor");
    d.fecha = QDate::currentDate();
    d.monto = total;
    ventas::PosteoVenta p;
    p.guardarPago = [total, estacion](int idMov, const QString& texto) {
        PagoEfectivo pago{total, total, total, estacion + 1, idMov, QDate::currentDate(), texto};
        PostearPagoEfectivo(pago);
    };
    return p.Guardar(d, lineasVenta(primero)).idMov;
}

int comprar(qint64 nDoc, int primero)
{
    compras::PagosCompra pagos;
    pagos.AgregarPago(compras::PagoCredito, {QDate::currentDate().addDays(30)}, 1);
    compras::DatosCompra d;
    d.idProveedor = 2;
    d.proveedor = QStringLiteral("Distribuidora");
    d.documento = QStringLiteral("Factura de compra");
    d.idDocRg = kCompra;
    d.nDoc = nDoc;
    d.fecha = d.fechaIngreso = QDate::currentDate();
    d.ingreso = true;
    d.idPVenta = kBodega;
    for (const int p : {primero, 3 - primero}) {
        using namespace compras;
        LineaGrid l{QVector<QString>(col::Total)};
        l.celdas[col::Cantidad] = QStringLiteral("3");
        l.celdas[col::Descripcion] = QStringLiteral("Producto %1").arg(p);
        l.celdas[col::Costo] = QStringLiteral("5.00");
        l.celdas[col::Importe] = QStringLiteral("15.00");
        l.celdas[col::IdProducto] = QString::number(p);
        l.celdas[col::Unidades] = QStringLiteral("1");
        l.celdas[col::IdLote] = QStringLiteral("1");
        l.celdas[col::IdDerivado] = QStringLiteral("0");
        d.lineas.append(l);
    }
    d.total = Dinero(30);
    d.pagos = &pagos;
    return compras::GuardarCompra(d).idMov;
}

int trasladar(int primero)
{
    using namespace traspasos;
    DatosTraspaso d;
    d.idOrigen = kBodega;
    d.origen = QStringLiteral("Bodega");
    d.idDestino = kSala;
    d.idDocRg = kTraspaso;
    d.nDoc = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 30")).toLongLong();
    d.numeroPropuesto = true;
    d.fecha = QDate::currentDate();
    d.motivo = QStringLiteral("Reposición");
    for (const int p : {primero, 3 - primero}) {
        LineaGrid l{QVector<QString>(col::Total)};
        l.celdas[col::Cantidad] = QStringLiteral("1");
        l.celdas[col::Descripcion] = QStringLiteral("Producto %1").arg(p);
        l.celdas[col::IdProducto] = QString::number(p);
        l.celdas[col::Unidades] = QStringLiteral("1");
        l.celdas[col::IdLote] = QStringLiteral("1");
        l.celdas[col::IdDerivado] = QStringLiteral("0");
        l.celdas[col::Marca] = QStringLiteral("1");
        d.lineas.append(l);
    }
    return GuardarTraspaso(d).idMov;
}

/// A station: in each round of four, a sale, a purchase, a transfer and the annulment of one of
/// the three (each kind in turn); its first product alternates. Prints each operation that
/// failed for good, and ends with 1 when any did.
int hijo(const QStringList& a)
{
    DatosConexion datos = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(qgetenv("ZELBO_TEST_PG")));
    datos.esquema = a.value(1);
    const int estacion = a.value(2).toInt();
    AbrirConexion(datos);
    sgIdUsuario = 1;
    int fallas = 0;
    int ronda[3] = {0, 0, 0};
    for (int i = 0; i < kOperaciones; ++i) {
        const int primero = 1 + (i / 4 + estacion) % 2;
        const int paso = i % 4;
        try {
            if (paso == 0) ronda[0] = vender(estacion, primero);
            else if (paso == 1) ronda[1] = comprar(qint64(estacion + 1) * 100000 + i, primero);
            else if (paso == 2) ronda[2] = trasladar(primero);
            else if (!anulacion::AnularMovimiento(ronda[(i / 4) % 3], QStringLiteral("Anulación"), false))
                throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("la anulación no se guardó"));
        } catch (const ErrorBaseDatos& e) {
            ++fallas;
            std::fprintf(stderr, "station %d, operation %d: %s\n", estacion, i, qPrintable(e.descripcion));
        }
    }
    CerrarConexion();
    return fallas > 0 ? 1 : 0;
}

qint64 interbloqueos()
{
    // The server's statistics as they stand now, not as this transaction first read them.
    EjecutarSql(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    return ValorSql(QStringLiteral("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()")).toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--hijo") == 0) return hijo(app.arguments().mid(2));
    Base b;
    if (!bench::abrirBase(Motor::PostgreSQL, b)) {
        std::printf("ZELBO_TEST_PG not set: nothing to measure (SQLite lets one writer in at a time)\n");
        return 0;
    }
    bench::sesionBase(b);
    sembrar();
    const qint64 antes = interbloqueos();
    const auto [bien, segundos] = bench::correrProcesos(argv[0], Motor::PostgreSQL, b, QStringLiteral("--hijo"), kEstaciones, true);
    const qint64 despues = interbloqueos();
    // Every stock row against the lines written at its point, entries less issues.
    const int descuadradas = ValorSql(QStringLiteral(
        "SELECT COUNT(*) FROM ExistenciaPVenta e WHERE ROUND(e.Existencia - ? - COALESCE((SELECT SUM(CASE WHEN h.TipoM = 1 "
        "THEN d.Cantidad ELSE -d.Cantidad END) FROM DetalleMovPVenta d JOIN MovPVenta h ON h.IdMovPV = d.IdMovPV "
        "WHERE h.IdPVenta = e.IdPVenta AND d.IdProducto = e.IdProducto), 0), 6) <> 0"), {kExistenciaInicial}).toInt();
    const bool ok = bien && despues - antes == 0 && descuadradas == 0;
    std::printf("PostgreSQL: %d stations x %d operations (sale, purchase numbered by hand, transfer, annulment of one of "
                "them) over 2 products in %.2f s; every operation stored: %s; server deadlocks during the run %lld "
                "(target 0)%s; stock rows off their lines %d: %s\nload average: %s\n",
                kEstaciones, kOperaciones, segundos, bien ? "yes" : "no", despues - antes,
                despues - antes > 0 ? "  MISSED" : "", descuadradas, ok ? "OK" : "FAILED", qPrintable(bench::cargaMaquina()));
    bench::cerrarBase(b);
    return 0;
}
