#include "posting/PosteoConciliacion.h"

#include "core/Conversion.h"
#include "posting/PosteoBancos.h"
#include "posting/PosteoMovBanco.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QSet>
#include <algorithm>

namespace zelbo {

using namespace posteo;
using namespace codigos;

namespace {

// Documents claimed per statement: well below the bound values either database accepts.
constexpr int kLote = 400;
// Lines per insert: SQLite's driver binds a long row list slowly, PostgreSQL wants few round trips.
constexpr int kLoteLineas = 32;

struct FilaTransicion {
    ClaseDocumento clase;
    int estado;
    int accion;
    Transicion t;
};

const QList<FilaTransicion>& tabla()
{
    static const QList<FilaTransicion> t = {
        {ClaseDocumento::Emitidos, 1, 1, {0, 0, EstadosAbonoProveedor::Anulado, false, QStringLiteral("Anulación de ")}},
        {ClaseDocumento::Emitidos, 1, 2, {2, 0, -1, false, QStringLiteral("Bloqueo de ")}},
        {ClaseDocumento::Emitidos, 1, 3, {4, -1, -1, true, QStringLiteral("Cobro de ")}},
        {ClaseDocumento::Emitidos, 1, 4, {3, 0, -1, false, QStringLiteral("Rechazo de ")}},
        {ClaseDocumento::Emitidos, 2, 1, {1, 0, EstadosAbonoProveedor::EnCobro, false, QStringLiteral("Desbloqueo de ")}},
        {ClaseDocumento::Emitidos, 3, 1, {1, 0, EstadosAbonoProveedor::EnCobro, false, QStringLiteral("Habilitación de ")}},
        {ClaseDocumento::Recibidos, 1, 1, {4, 1, -1, true, QStringLiteral("Compensación de ")}},
        {ClaseDocumento::Recibidos, 1, 2, {3, 0, -1, false, QStringLiteral("Rechazo de ")}},
        {ClaseDocumento::Recibidos, 1, 3, {0, 0, EstadosAbonoCliente::Anulado, false, QStringLiteral("Anulación de ")}},
        {ClaseDocumento::Recibidos, 3, 1, {1, 0, -1, false, QStringLiteral("Retorno a Compensación de ")}},
    };
    return t;
}

QString marcas(int n)
{
    QString r;
    r.reserve(n * 2);
    for (int i = 0; i < n; ++i) r += i ? QStringLiteral(",?") : QStringLiteral("?");
    return r;
}

QVariantList claves(const QList<DocumentoConciliar>& docs, qsizetype desde, qsizetype n)
{
    QVariantList r;
    for (qsizetype i = desde; i < desde + n; ++i) r << docs.at(i).idDocPago;
    return r;
}

/// Claims the documents: each must still be in the listed state with its latest place this account.
void reclamar(const Conciliacion& c, const Transicion& t, const QList<DocumentoConciliar>& docs)
{
    const QString emisor = c.clase == ClaseDocumento::Emitidos ? QStringLiteral(" AND IdEmisor = 0")
                                                                : QStringLiteral(" AND IdEmisor <> 0");
    for (qsizetype i = 0; i < docs.size(); i += kLote) {
        const qsizetype n = std::min<qsizetype>(kLote, docs.size() - i);
        QVariantList v{t.estadoNuevo, c.estado};
        v += claves(docs, i, n);
        v << c.idCuenta;
        const int cambiados = Ejecutar(
            QStringLiteral("UPDATE DocPago SET Estado = ? WHERE Estado = ? AND IdDocPago IN (") + marcas(int(n)) + QStringLiteral(")")
                + emisor
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM MovDocPago m WHERE m.IdDocPago = DocPago.IdDocPago AND m.Origen = 2"
                                 " AND m.IdOrigen = ? AND m.IdMovDocPago = (SELECT MAX(x.IdMovDocPago) FROM MovDocPago x"
                                 " WHERE x.IdDocPago = DocPago.IdDocPago))"),
            v);
        if (cambiados != n) Rechazar(kDocumentoMovido);
    }
}

void escribirLineas(int idMovCuenta, const Transicion& t, const QList<DocumentoConciliar>& docs, Dinero saldo)
{
    for (qsizetype i = 0; i < docs.size(); i += kLoteLineas) {
        const qsizetype n = std::min<qsizetype>(kLoteLineas, docs.size() - i);
        QString sql = QStringLiteral("INSERT INTO DetalleMovCuenta(IdMovCuenta,IdDocPago,IdPago,Monto,Saldo,EstadoDoc) VALUES ");
        QVariantList v;
        for (qsizetype k = i; k < i + n; ++k) {
            const DocumentoConciliar& d = docs.at(k);
            saldo += d.monto * t.signo;
            sql += k == i ? QStringLiteral("(?,?,?,?,?,?)") : QStringLiteral(",(?,?,?,?,?,?)");
            v << idMovCuenta << d.idDocPago << d.idPago << d.monto.aVariant() << saldo.aVariant() << t.estadoNuevo;
        }
        Ejecutar(sql, v);
    }
}

/// The payments the documents made: their state, and on a collection the receivables or
/// payables paid down, each payment keeping the balance its account was left with. The batch is
/// found through the movement's own lines, so that no list of keys is read again for every row.
void tocarAbonos(const Conciliacion& c, const Transicion& t, int idMovCuenta)
{
    const bool clientes = c.clase == ClaseDocumento::Recibidos;
    const QString abonos = clientes ? QStringLiteral("AbonosC") : QStringLiteral("AbonosP");
    const QString cuentas = clientes ? QStringLiteral("CuentasC") : QStringLiteral("CuentasP");
    const QString delLote = QStringLiteral(" IN (SELECT IdDocPago FROM DetalleMovCuenta WHERE IdMovCuenta = ?)");
    if (t.tipoMAbonos >= 0)
        Ejecutar(QStringLiteral("UPDATE ") + abonos + QStringLiteral(" SET TipoM = ? WHERE Estado") + delLote, {t.tipoMAbonos, idMovCuenta});
    if (!t.liquidar) return;
    const QString lineas = QStringLiteral(" JOIN DetalleMovCuenta d ON d.IdDocPago = %1.Estado AND d.IdMovCuenta = ?");
    Ejecutar(QStringLiteral("UPDATE ") + cuentas + QStringLiteral(" SET Saldo = ROUND(COALESCE(Saldo, 0) - (SELECT SUM(a.Abono) FROM ")
                 + abonos + QStringLiteral(" a") + lineas.arg(QStringLiteral("a")) + QStringLiteral(" WHERE a.IdCuenta = ") + cuentas
                 + QStringLiteral(".IdCuenta), 4) WHERE IdCuenta IN (SELECT a.IdCuenta FROM ") + abonos + QStringLiteral(" a")
                 + lineas.arg(QStringLiteral("a")) + QStringLiteral(")"),
             {idMovCuenta, idMovCuenta});
    // Several payments on one account: each keeps the balance after itself, in key order.
    Ejecutar(QStringLiteral("UPDATE ") + abonos + QStringLiteral(" SET TipoM = 1, Saldo = ROUND((SELECT c.Saldo FROM ") + cuentas
                 + QStringLiteral(" c WHERE c.IdCuenta = ") + abonos + QStringLiteral(".IdCuenta) + COALESCE((SELECT SUM(b.Abono) FROM ")
                 + abonos + QStringLiteral(" b") + lineas.arg(QStringLiteral("b")) + QStringLiteral(" WHERE b.IdCuenta = ") + abonos
                 + QStringLiteral(".IdCuenta AND (b.Estado > ") + abonos + QStringLiteral(".Estado OR (b.Estado = ") + abonos
                 + QStringLiteral(".Estado AND b.IdMov > ") + abonos + QStringLiteral(".IdMov))), 0), 4) WHERE Estado") + delLote,
             {idMovCuenta, idMovCuenta});
}

} // namespace

const QList<EstadoConciliacion>& EstadosConciliacion(ClaseDocumento clase)
{
    static const QList<EstadoConciliacion> emitidos = {
        {QStringLiteral("1. En circulación"), 1,
         {QStringLiteral("1. Anular"), QStringLiteral("2. Bloquear"), QStringLiteral("3. Cobrar"), QStringLiteral("4. Rechazar")}},
        {QStringLiteral("2. Bloqueados"), 2, {QStringLiteral("1. Desbloquear")}},
        {QStringLiteral("3. Rechazados"), 3, {QStringLiteral("1. Habilitar")}},
    };
    static const QList<EstadoConciliacion> recibidos = {
        {QStringLiteral("1. En compensación"), 1, {QStringLiteral("1. Cobrar"), QStringLiteral("2. Rechazar"), QStringLiteral("3. Anular")}},
        {QStringLiteral("2. Rechazados"), 3, {QStringLiteral("1. En Compensación")}},
    };
    return clase == ClaseDocumento::Emitidos ? emitidos : recibidos;
}

const Transicion* BuscarTransicion(ClaseDocumento clase, int estado, int accion)
{
    for (const FilaTransicion& f : tabla())
        if (f.clase == clase && f.estado == estado && f.accion == accion) return &f.t;
    return nullptr;
}

QString DescripcionConciliacion(ClaseDocumento clase, int estado, int accion, const QList<qint64>& numeros)
{
    const Transicion* t = BuscarTransicion(clase, estado, accion);
    QStringList n;
    for (qint64 x : numeros) n << QString::number(x);
    return (t ? t->prefijo : QString()) + QLatin1Char(' ')
        + (clase == ClaseDocumento::Emitidos ? QStringLiteral("Documentos Emitidos") : QStringLiteral("Documentos Recibidos"))
        + QStringLiteral(" No. ") + n.join(QLatin1Char(','));
}

int PostearConciliacion(const Conciliacion& c)
{
    const Transicion* t = BuscarTransicion(c.clase, c.estado, c.accion);
    if (!t) Rechazar(QStringLiteral("Acción no válida para el estado elegido."));
    QList<DocumentoConciliar> docs;
    QSet<int> vistos;
    Dinero total;
    for (const DocumentoConciliar& d : c.documentos)
        if (!vistos.contains(d.idDocPago)) {
            vistos.insert(d.idDocPago);
            docs << d;
            total += d.monto;
        }
    if (docs.isEmpty()) Rechazar(QStringLiteral("No hay ningún documento seleccionado"));

    PosteoBancos banco;
    const QString cuenta = TextoCuenta(c.idCuenta, 7).trimmed();
    if (cuenta.isEmpty()) Rechazar(QStringLiteral("No existe la cuenta bancaria %1.").arg(c.idCuenta));
    reclamar(c, *t, docs);

    // Moved before the lines so that the row is ours; the lines run from the balance before it.
    Dinero saldo;
    if (t->signo != 0)
        saldo = banco.MoverBalance(c.idCuenta, total * t->signo) - total * t->signo;
    else
        saldo = ValorDinero(QStringLiteral("SELECT Balance FROM Cuentas WHERE IdCuenta = ?"), {c.idCuenta});

    const int idMov = RegistrarMovimiento(QStringLiteral("10"), QStringLiteral("Conciliación de documentos de la Cuenta: ") + cuenta
                                                                    + QStringLiteral(" por ") + FormatoNumero(total, QStringLiteral("0.00")));
    EncabezadoBanco e;
    e.idMov = idMov;
    e.idCuenta = c.idCuenta;
    e.idPago = FormasPago::Deposito;
    e.nDoc = 0;
    e.fecha = c.fecha;
    e.descripcion = c.descripcion;
    e.tipoM = t->signo < 0 ? TiposMovimiento::Egreso : t->signo > 0 ? TiposMovimiento::Ingreso : 3;
    const int idMovCuenta = banco.AbrirMovimiento(e);
    escribirLineas(idMovCuenta, *t, docs, saldo);
    tocarAbonos(c, *t, idMovCuenta);
    banco.Confirmar();
    return idMov;
}

} // namespace zelbo
