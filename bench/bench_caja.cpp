// 1,000 waiting sales in one queue charged by 2, 4 and 8 cash-desk processes at once, each
// taking the counter's number of one document and paying in cash; afterwards every sale must be
// charged exactly once and the numbers must run from 1 to 1,000 without a gap or a repeat.
// SQLite (one file) always; PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "posting/PosteoPago.h"
#include "sales/CobroCaja.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <cstring>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kVentas = 1000;

void sembrar()
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    // A new database holds its own "Factura"; the run numbers one of its own making.
    EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 0, 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja', 0, 1)"));
    const QDate hoy = QDate::currentDate();
    const QString n = bench::numeros(kVentas);
    EjecutarSql(n + QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                                   "SELECT i, 0, 1, ?, '10:00', '2,4', 'Venta' FROM n"),
                {hoy});
    EjecutarSql(n + QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, "
                                   "Estado) SELECT i, i, 1, 1, 1, '0', ?, 25, 0, 3 FROM n"),
                {hoy});
    EjecutarSql(n + QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "SELECT i, i, 1, 1, 0, ?, 'Venta', 2, 1 FROM n"),
                {hoy});
}

/// A cash desk: charges waiting sales until the queue is empty, starting at its own share of
/// the queue as cashiers pick different sales; a sale another desk took is passed over.
int hijo(const QStringList& a)
{
    DatosConexion datos;
    if (a.value(0) == QLatin1String("sqlite")) {
        datos.motor = Motor::SQLite;
        datos.archivo = a.value(1);
    } else {
        datos = DatosConexion::desdeCadenaPg(QString::fromLocal8Bit(qgetenv("ZELBO_TEST_PG")));
        datos.esquema = a.value(1);
    }
    const int desk = a.value(2).toInt(), desks = a.value(3).toInt();
    AbrirConexion(datos);
    sgIdUsuario = 1;
    for (;;) {
        std::vector<caja::FilaCola> cola = caja::LeerCola(0, false);
        if (cola.empty()) break;
        const std::size_t inicio = cola.size() * std::size_t(desk) / std::size_t(desks);
        for (std::size_t k = 0; k < cola.size(); ++k) {
            const caja::FilaCola& f = cola[(inicio + k) % cola.size()];
            caja::Cobro c;
            c.idVenta = f.idVenta;
            c.idDocRg = 2;
            c.documento = QStringLiteral("Factura");
            c.tomarContador = true;
            c.fecha = QDate::currentDate();
            c.cliente = f.nombreCompleto;
            c.total = f.monto;
            c.guardarPago = [&](int idMov) {
                PagoEfectivo p{f.monto, f.monto, f.monto, 1, idMov, QDate::currentDate(), QStringLiteral("Pago Factura")};
                PostearPagoEfectivo(p);
            };
            try {
                caja::CobrarVentaEnCola(c);
            } catch (const caja::VentaYaCobrada&) {
            } catch (const ErrorBaseDatos& e) {
                // A lock the database gave up waiting for: the sale is still waiting, the next pass takes it.
                std::fprintf(stderr, "desk %d: %s\n", desk, qPrintable(e.descripcion));
            }
        }
    }
    CerrarConexion();
    return 0;
}

void concurrencia(const char* programa, Motor motor, int desks)
{
    Base b;
    if (!bench::abrirBase(motor, b)) return;
    bench::sesionBase(b);
    sembrar();
    const auto [bien, segundos] = bench::correrProcesos(programa, motor, b, QStringLiteral("--caja"), desks, true);
    const int cobradas = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 1 AND IdDocRg = 2")).toInt();
    const int esperando = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 3")).toInt();
    const int distintos = ValorSql(QStringLiteral("SELECT COUNT(DISTINCT NDoc) FROM Ventas WHERE IdDocRg = 2")).toInt();
    const qint64 menor = ValorSql(QStringLiteral("SELECT MIN(CAST(NDoc AS INTEGER)) FROM Ventas WHERE IdDocRg = 2")).toLongLong();
    const qint64 mayor = ValorSql(QStringLiteral("SELECT MAX(CAST(NDoc AS INTEGER)) FROM Ventas WHERE IdDocRg = 2")).toLongLong();
    const int registros = ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2'")).toInt();
    const int pagos = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt();
    const qint64 contador = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toLongLong();
    const bool ok = bien && cobradas == kVentas && esperando == 0 && distintos == kVentas && menor == 1 && mayor == kVentas &&
                    registros == kVentas && pagos == kVentas && contador == kVentas + 1;
    std::printf("%s: %d desks, %d sales charged in %.2f s = %.1f charges/s; charged %d, waiting %d, distinct numbers %d "
                "(%lld..%lld), log rows %d, cash movements %d, counter %lld: %s\n",
                motor == Motor::SQLite ? "SQLite" : "PostgreSQL", desks, kVentas, segundos, kVentas / segundos, cobradas, esperando,
                distintos, menor, mayor, registros, pagos, contador, ok ? "OK" : "FAILED");
    std::fflush(stdout);
    bench::cerrarBase(b);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--caja") == 0) return hijo(app.arguments().mid(2));
    for (const Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        if (motor == Motor::PostgreSQL && qEnvironmentVariableIsEmpty("ZELBO_TEST_PG")) continue;
        for (const int desks : {2, 4, 8}) concurrencia(argv[0], motor, desks);
    }
    return 0;
}
