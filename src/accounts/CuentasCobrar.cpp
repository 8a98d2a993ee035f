#include "accounts/CuentasCobrar.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Memoria.h"
#include "core/Preferencias.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringBuilder>
#include <algorithm>
#include <type_traits>
#include <utility>

namespace zelbo::cobros {

namespace {

struct Consulta {
    QString sql;
    QVariantList valores;
};

QString Hoy() { return Dialecto::hoy(); }

/// The server's date, read once so that a list's days are counted in the reader.
QDate HoyServidor() { return LeerFecha(ValorSql(QStringLiteral("SELECT ") + Hoy())); }

/// The rows of the client; for a negative key also those of the clients assigned to the seller
/// (the buckets take them even when the list, billed to the seller, shows his own row only).
/// Bound, and through IN, so a seller's clients come in once whatever their number.
Consulta Alcance(const QString& tabla, int idCliente)
{
    if (idCliente >= 0) return {tabla + QStringLiteral(".IdCliente = ?"), {idCliente}};
    return {QStringLiteral("(%1.IdCliente = ? OR %1.IdCliente IN (SELECT IdCliente FROM VendedoresClientes WHERE IdVendedor = ?))").arg(tabla),
            {idCliente, -idCliente}};
}

/// Where an open receivable comes from.
enum Origen { kVenta = 0, kNotaDebito = 1, kCuadre = 2 };

/// The open receivables in the buckets' scope (the list's, or wider), one row per payment row
/// (one with no payment when there is none), for the reader to add up. The sale and debit-note
/// parts read the tables under their views: the views also add up what every account of every
/// client holds in collection, which the list does not use. Their joins to the client and its
/// kind stay, so the same accounts come out; the one to the movement is left out, as no
/// movement is ever deleted.
Consulta Pendientes(int idCliente)
{
    const Consulta alcance = Alcance(QStringLiteral("CuentasC"), idCliente);
    const Consulta clientes = Alcance(QStringLiteral("Clientes"), idCliente);
    // The client and its kind are looked up once, not joined to every account.
    const Consulta donde{QStringLiteral("%1 LEFT JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta WHERE ")
                             + alcance.sql
                             + QStringLiteral(" AND CuentasC.IdCliente IN (SELECT Clientes.IdCliente FROM Clientes JOIN TipoClientes "
                                              "ON TipoClientes.IdTipoC = Clientes.IdTipoC WHERE ")
                             + clientes.sql + QStringLiteral(") AND CuentasC.TipoM = 1 AND CuentasC.Saldo > 0"),
                         alcance.valores + clientes.valores};
    const QString columnas = QStringLiteral(", CuentasC.Saldo, CuentasC.FechaV, %1, CuentasC.IdCliente, %2, AbonosC.Abono, AbonosC.TipoM, AbonosC.Estado FROM CuentasC");
    Consulta c{QStringLiteral("SELECT CuentasC.IdCuenta, Ventas.Fecha, DocumentosRg.Documento, CAST(Ventas.NDoc AS VARCHAR(20)), CuentasC.Monto")
                   + columnas.arg(QStringLiteral("CuentasC.Descrip"), QString::number(kVenta))
                   + donde.sql.arg(QStringLiteral(" JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg"))
                   + QStringLiteral(" UNION ALL SELECT CuentasC.IdCuenta, CuentasC.Fecha, 'Nota de Débito', CAST(NotasDebito.NDoc AS VARCHAR(20)), NotasDebito.Monto")
                   + columnas.arg(QStringLiteral("NotasDebito.Razon"), QString::number(kNotaDebito))
                   + donde.sql.arg(QStringLiteral(" JOIN NotasDebito ON NotasDebito.IdMov = CuentasC.IdMov AND NotasDebito.Id = CuentasC.IdCliente")),
               donde.valores + donde.valores};
    if (idCliente < 0) {
        c.sql += QStringLiteral(" UNION ALL SELECT CuentasC.IdCuenta, VWCuentasXCuadre.Fecha, VWCuentasXCuadre.Documento, CAST(VWCuentasXCuadre.NDoc AS VARCHAR(20)), "
                                "CuentasC.Monto")
                 + columnas.arg(QStringLiteral("CuentasC.Descrip"), QString::number(kCuadre))
                 + QStringLiteral(" JOIN VWCuentasXCuadre ON VWCuentasXCuadre.IdCuenta = CuentasC.IdCuenta LEFT JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta "
                                  "WHERE VWCuentasXCuadre.IdCliente = ? AND CuentasC.TipoM = 1 AND CuentasC.Saldo > 0");
        c.valores << idCliente;
    }
    return c;
}

QDate FechaReal(const QDate& d) { return d.isValid() && d.year() != 1900 ? d : QDate(); }

/// The entry kept for each key read so far. Rows mostly come in key order: a key is then found
/// by a binary search over the keys seen, with no hashing; once one comes out of order, a hash
/// takes over.
class Vistas {
public:
    void reservar(std::size_t n) { claves_.reserve(n); }
    /// The entry of `clave`, or nullptr while it is new.
    qsizetype* buscar(int clave)
    {
        if (ultima_ < claves_.size() && claves_[ultima_].clave == clave) return &claves_[ultima_].valor;
        std::size_t i = claves_.size();
        if (enOrden_ && (claves_.empty() || clave > claves_.back().clave)) return nullptr;
        if (enOrden_) {
            const auto it = std::lower_bound(claves_.begin(), claves_.end(), clave, [](const Clave& c, int k) { return c.clave < k; });
            if (it != claves_.end() && it->clave == clave) i = std::size_t(it - claves_.begin());
        } else if (const auto it = indice_.constFind(clave); it != indice_.cend()) {
            i = *it;
        }
        if (i == claves_.size()) return nullptr;
        ultima_ = i;
        return &claves_[i].valor;
    }
    qsizetype& agregar(int clave, qsizetype valor)
    {
        if (enOrden_ && !claves_.empty() && clave < claves_.back().clave) {
            enOrden_ = false;
            indice_.reserve(qsizetype(claves_.capacity()));
            for (std::size_t i = 0; i < claves_.size(); ++i) indice_.insert(claves_[i].clave, i);
        }
        if (!enOrden_) indice_.insert(clave, claves_.size());
        ultima_ = claves_.size();
        claves_.push_back({clave, valor});
        return claves_.back().valor;
    }

private:
    struct Clave {
        int clave;
        qsizetype valor;
    };
    std::vector<Clave> claves_;
    QHash<int, std::size_t> indice_;
    std::size_t ultima_ = 0;
    bool enOrden_ = true;
};

/// One copy of a text that repeats from row to row (document names, descriptions): the rows
/// share it, and the copy the query just made is let go, its memory serving the next row.
class Textos {
public:
    QString operator()(const QVariant& valor)
    {
        QString t = valor.toString();
        // A null text equals an empty one; each stays what it was read as.
        if (t.isNull()) return t;
        for (const QString& s : vistos_)
            if (s == t) return s;
        if (vistos_.size() < 8) vistos_.push_back(t);
        return t;
    }

private:
    std::vector<QString> vistos_;
};

/// The payment documents still in collection on the listed accounts (`estados`: the documents
/// their payments in collection name), with bank and payment-kind names. The candidates are read
/// by the client's scope, then kept by the listed accounts' documents.
std::vector<DocumentoCobro> LeerDocumentosEnCobro(int idCliente, const QSet<int>& estados)
{
    const Consulta alcance = Alcance(QStringLiteral("CuentasC"), idCliente);
    const QString enCobro = QStringLiteral("FROM AbonosC JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta WHERE %1 AND AbonosC.TipoM = 3").arg(alcance.sql);
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT VWCheques.IdOrigen, VWCheques.Origen, VWCheques.IdDocPago, VWCheques.IdPago, VWCheques.IdEmisor, "
                       "VWCheques.FechaV, CAST(VWCheques.NDoc AS VARCHAR(30)), VWCheques.Monto, VWCheques.Estado, Emisores.Emisor, Pagos.Pago "
                       "FROM VWCheques LEFT JOIN Emisores ON Emisores.IdEmisor = VWCheques.IdEmisor "
                       "LEFT JOIN Pagos ON Pagos.IdPago = VWCheques.IdPago "
                       "WHERE VWCheques.IdDocPago IN (SELECT AbonosC.Estado %1) ORDER BY VWCheques.IdDocPago")
            .arg(enCobro),
        alcance.valores);
    std::vector<DocumentoCobro> r;
    while (q.next()) {
        DocumentoCobro d;
        d.idDocPago = q.value(2).toInt();
        if (!estados.contains(d.idDocPago)) continue;
        d.idOrigen = q.value(0).toInt();
        d.origen = q.value(1).toInt();
        d.idPago = q.value(3).toInt();
        d.idEmisor = q.value(4).toInt();
        d.fechaV = LeerFecha(q.value(5));
        d.nDoc = q.value(6).toString();
        d.monto = Dinero::desdeVariant(q.value(7));
        d.estado = q.value(8).toInt();
        d.banco = q.value(9).toString();
        d.pago = q.value(10).toString();
        r.push_back(std::move(d));
    }
    return r;
}

/// Puts rows in the order of their keys, keeping the order of ties. The small keys are sorted
/// and the rows then follow the permutation's cycles: each row moves about once and no second
/// set of rows is allocated, where sorting the rows themselves moved each of them many times.
template <class Fila, class FClave> void OrdenarPorClave(std::vector<Fila>& filas, FClave claveDe)
{
    struct Par {
        std::invoke_result_t<FClave, const Fila&> clave;
        std::size_t i;
    };
    std::vector<Par> claves;
    claves.reserve(filas.size());
    for (std::size_t i = 0; i < filas.size(); ++i) claves.push_back({claveDe(filas[i]), i});
    std::stable_sort(claves.begin(), claves.end(), [](const Par& x, const Par& y) { return x.clave < y.clave; });
    for (std::size_t destino = 0; destino < claves.size(); ++destino) {
        if (claves[destino].i == destino) continue;
        Fila hueco = std::move(filas[destino]);
        std::size_t j = destino;
        for (std::size_t k = claves[j].i; k != destino; k = claves[j].i) {
            filas[j] = std::move(filas[k]);
            claves[j].i = j;
            j = k;
        }
        filas[j] = std::move(hueco);
        claves[j].i = j;
    }
}

template <class Fila> void OrdenarPorFechaYMovimiento(std::vector<Fila>& filas)
{
    OrdenarPorClave(filas, [](const Fila& f) { return std::pair(f.fecha.toJulianDay(), f.idMov); });
}

} // namespace

QString TextoMonto(const Dinero& monto)
{
    return monto == Dinero() ? QStringLiteral("Q 0.00") : FormatoNumero(monto, QStringLiteral("Currency"));
}

bool AlcanceVendedor(int idCliente) { return idCliente < 0 && !blFacturarVendedor; }

CuentasCliente LeerCuentas(int idCliente)
{
    // The list's own scope is the buckets' one, except for a seller's row billed to himself.
    const bool soloSuFila = idCliente < 0 && !AlcanceVendedor(idCliente);
    const QDate hoy = HoyServidor();
    const Consulta c = Pendientes(idCliente);
    QSqlQuery q = EjecutarSql(c.sql, c.valores);
    CuentasCliente r;
    // Sized as the last list read, mostly the same client's again.
    static thread_local std::size_t previstas = 0;
    ReservarFilas(r.cuentas, previstas);
    Textos documentos, descripciones;
    Dinero hasta30, hasta60, hasta90, masDe90;
    // An account's row in the list; -1 for one only counted in the buckets.
    Vistas vistas;
    vistas.reservar(previstas);
    QSet<int> estados;
    while (q.next()) {
        const int idCuenta = q.value(0).toInt();
        qsizetype* vista = vistas.buscar(idCuenta);
        if (!vista) {
            const Dinero saldo = Dinero::desdeVariant(q.value(5));
            const QDate fecha = LeerFecha(q.value(1));
            const QDate fechaV = LeerFecha(q.value(6));
            // Days since the due date, else since the date; accounts whose base date is still to
            // come are in no bucket.
            const QDate base = FechaReal(fechaV).isValid() ? fechaV : fecha;
            if (base.isValid()) {
                const qint64 diasBase = base.daysTo(hoy);
                if (diasBase >= 0) {
                    if (diasBase <= 30) hasta30 += saldo;
                    if (diasBase <= 60) hasta60 += saldo;
                    if (diasBase <= 90) hasta90 += saldo;
                    else masDe90 += saldo;
                }
            }
            const int origen = q.value(9).toInt();
            if (soloSuFila && (origen == kCuadre || q.value(8).toInt() != idCliente)) {
                vista = &vistas.agregar(idCuenta, -1);
            } else {
                CuentaPendiente p;
                p.idCuenta = idCuenta;
                p.fecha = fecha;
                p.documento = documentos(q.value(2));
                p.nDoc = q.value(3).toString();
                p.monto = Dinero::desdeVariant(q.value(4));
                p.saldo = saldo;
                p.fechaV = FechaReal(fechaV);
                // Only a sale is ever overdue in the list.
                if (p.fechaV.isValid()) p.dias = origen == kVenta ? int(std::max<qint64>(0, p.fechaV.daysTo(hoy))) : 0;
                p.descrip = descripciones(q.value(7));
                vista = &vistas.agregar(idCuenta, qsizetype(r.cuentas.size()));
                AgregarFila(r.cuentas, std::move(p));
            }
        }
        // Annulled payments (TipoM 0) are not payments in any part; those in collection are.
        if (*vista < 0) continue;
        const QVariant tipoM = q.value(11);
        if (tipoM.isNull() || q.value(10).isNull()) continue;
        const int tipo = tipoM.toInt();
        if (tipo == 0) continue;
        const Dinero abono = Dinero::desdeVariant(q.value(10));
        CuentaPendiente& p = r.cuentas[std::size_t(*vista)];
        p.abonos += abono;
        if (tipo == 3) {
            r.enCobroPorCuenta[idCuenta] += abono;
            r.totalEnCobro += abono;
            estados.insert(q.value(12).toInt());
        }
    }
    previstas = r.cuentas.size();

    // Mostly read in this order already; otherwise sorted on small keys (an account is listed once).
    if (!std::is_sorted(r.cuentas.begin(), r.cuentas.end(), [](const CuentaPendiente& a, const CuentaPendiente& b) { return a.idCuenta < b.idCuenta; }))
        OrdenarPorClave(r.cuentas, [](const CuentaPendiente& c) { return qint64(c.idCuenta); });

    const Dinero cero;
    r.vencidos.saldo30 = std::max(cero, hasta30);
    r.vencidos.saldo60 = std::max(cero, hasta60 - r.vencidos.saldo30);
    r.vencidos.saldo90 = std::max(cero, hasta90 - r.vencidos.saldo60 - r.vencidos.saldo30);
    r.vencidos.saldoN = std::max(cero, masDe90);

    if (!estados.isEmpty()) r.documentos = LeerDocumentosEnCobro(idCliente, estados);
    return r;
}

SaldosFavor LeerSaldosFavor(int idCliente)
{
    SaldosFavor s;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(Monto - Liquidado, 4) FROM NotasCredito WHERE Id = ? AND Tipo = ? ORDER BY IdDoc"),
                              {idCliente, codigos::TiposNota::SaldoCliente});
    if (q.next()) s.aFavor = Dinero::desdeVariant(q.value(0));
    s.notasCredito = Dinero::desdeVariant(ValorSql(
        QStringLiteral("SELECT ROUND(SUM(Monto) - SUM(Liquidado), 4) FROM NotasCredito WHERE Id = ? AND Tipo = ?"), {idCliente, codigos::TiposNota::Cliente}));
    return s;
}

void CambiarFechaPago(int idCuenta, const QString& documento, const QString& nDoc, const QDate& anterior, const QDate& nueva)
{
    Transaccion t;
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::CambioCuenta),
                                QStringLiteral("Modificacion fecha de pago %1 No. %2 del %3 al %4")
                                    .arg(documento, nDoc, TextoFecha(anterior), TextoFecha(nueva)));
    if (posteo::Ejecutar(QStringLiteral("UPDATE CuentasC SET FechaV = ? WHERE IdCuenta = ?"), {nueva, idCuenta}) != 1)
        posteo::Rechazar(QStringLiteral("La cuenta ya no existe."));
    t.confirmar();
}

std::vector<FilaHistorial> LeerHistorial(int idCliente)
{
    const int nota = codigos::TiposNota::Cliente;
    // The cash movement's reason of each movement, in one read; the lowest cash row wins.
    QHash<int, QString> motivos;
    QSqlQuery m = EjecutarSql(
        QStringLiteral("SELECT MovCaja.IdMov, MovCaja.Motivo, MovCaja.IdMovCaja FROM MovCaja JOIN CuentasC ON CuentasC.IdMov = MovCaja.IdMov "
                       "WHERE CuentasC.IdCliente = ? UNION ALL SELECT MovCaja.IdMov, MovCaja.Motivo, MovCaja.IdMovCaja FROM MovCaja "
                       "JOIN AbonosC ON AbonosC.IdMov = MovCaja.IdMov JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta WHERE CuentasC.IdCliente = ? "
                       "UNION ALL SELECT MovCaja.IdMov, MovCaja.Motivo, MovCaja.IdMovCaja FROM MovCaja JOIN NotasCredito ON NotasCredito.IdMov = MovCaja.IdMov "
                       "WHERE NotasCredito.Id = ? AND NotasCredito.Tipo = ? ORDER BY 3 DESC"),
        {idCliente, idCliente, idCliente, nota});
    while (m.next()) motivos.insert(m.value(0).toInt(), m.value(1).toString());

    std::vector<FilaHistorial> r;
    // Sized as the last statement read, mostly the same client's again.
    static thread_local std::size_t previstas = 0;
    ReservarFilas(r, previstas);
    Textos textos;
    auto fila = [&](const QSqlQuery& q, const QString& documento, const Dinero& debe, const Dinero& haber, const Dinero& saldo, const QString& descrip) {
        FilaHistorial f;
        f.idMov = q.value(0).toInt();
        f.fecha = LeerFecha(q.value(1));
        f.documento = documento;
        f.numero = q.value(3).toString();
        f.debe = debe;
        f.haber = haber;
        f.saldo = saldo; // the row's recorded balance, until the pass below
        const QString motivo = motivos.isEmpty() ? QString() : motivos.value(f.idMov);
        f.motivo = (motivo.isEmpty() ? descrip : motivo).left(150);
        AgregarFila(r, std::move(f));
    };

    // The sales, each part read with only the columns it needs.
    QSqlQuery v = EjecutarSql(QStringLiteral("SELECT CuentasC.IdMov, CuentasC.Fecha, DocumentosRg.Documento, CAST(Ventas.NDoc AS VARCHAR(20)), CuentasC.Monto "
                                             "FROM CuentasC JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov AND Ventas.IdCliente = CuentasC.IdCliente "
                                             "JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg WHERE CuentasC.IdCliente = ?"),
                              {idCliente});
    while (v.next()) {
        const Dinero monto = Dinero::desdeVariant(v.value(4));
        const QVariant nDoc = v.value(3), documento = v.value(2);
        const QString nombre = textos(documento);
        fila(v, nombre, monto, Dinero(), monto, nDoc.isNull() || documento.isNull() ? QString() : QString(u"Venta " % nombre % u" No." % nDoc.toString()));
    }

    // The payments: one over a single row as it is; one over several rows (accounts, or a
    // payment and a discount) once, with the movement's totals. Each row comes with every other
    // row of its movement, so only those are added up, with no count over every movement.
    QSqlQuery a = EjecutarSql(
        QStringLiteral("SELECT AbonosC.IdMov, AbonosC.Fecha, DocumentosRg.Documento, CAST(AbonosC.NDoc AS VARCHAR(20)), AbonosC.Abono, AbonosC.Saldo, "
                       "Movimientos.Descripcion, AbonosC.IdAbono, Otro.IdAbono, Otro.Abono, Otro.Saldo "
                       "FROM CuentasC JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta JOIN DocumentosRg ON DocumentosRg.IdDocRg = AbonosC.IdDocRg "
                       "JOIN Movimientos ON Movimientos.IdMov = AbonosC.IdMov "
                       "LEFT JOIN AbonosC Otro ON Otro.IdMov = AbonosC.IdMov AND Otro.IdAbono <> AbonosC.IdAbono "
                       "WHERE CuentasC.IdCliente = ? AND AbonosC.TipoM = 1"),
        {idCliente});
    struct Varias {
        FilaHistorial fila;
        Dinero haber, saldo;
    };
    QHash<int, Varias> varias;
    std::vector<int> ordenVarias;
    while (a.next()) {
        if (a.value(8).isNull()) {
            fila(a, textos(a.value(2)), Dinero(), Dinero::desdeVariant(a.value(4)), Dinero::desdeVariant(a.value(5)), textos(a.value(6)));
            continue;
        }
        const int idAbono = a.value(7).toInt();
        auto v = varias.find(idAbono);
        if (v == varias.end()) {
            fila(a, textos(a.value(2)), Dinero(), Dinero(), Dinero(), QStringLiteral("Abono a varias cuentas"));
            v = varias.insert(idAbono, Varias{std::move(r.back()), Dinero::desdeVariant(a.value(4)), Dinero::desdeVariant(a.value(5))});
            r.pop_back();
            ordenVarias.push_back(idAbono);
        }
        v->haber += Dinero::desdeVariant(a.value(9));
        v->saldo += Dinero::desdeVariant(a.value(10));
    }
    // The same line once, however many of the client's accounts it paid.
    QSet<QString> vistas;
    for (int idAbono : ordenVarias) {
        Varias& v = varias[idAbono];
        const QString clave = QStringList{QString::number(v.fila.idMov), v.fila.fecha.toString(Qt::ISODate), v.fila.documento, v.fila.numero,
                                          v.haber.aTextoSql(), v.saldo.aTextoSql()}
                                  .join(QChar(0x1f));
        if (vistas.contains(clave)) continue;
        vistas.insert(clave);
        v.fila.haber = v.haber;
        v.fila.saldo = v.saldo;
        r.push_back(std::move(v.fila));
    }

    // Debit notes, and credit notes taken from the balance in favour (one line however many
    // notes they spent).
    QSqlQuery n = EjecutarSql(
        QStringLiteral("SELECT NotasDebito.IdMov, CuentasC.Fecha, 'Nota de Débito', CAST(NotasDebito.NDoc AS VARCHAR(20)), CuentasC.Monto, CuentasC.Monto, "
                       "NotasDebito.Razon FROM NotasDebito "
                       "JOIN CuentasC ON CuentasC.IdCliente = NotasDebito.Id AND CuentasC.IdMov = NotasDebito.IdMov "
                       "WHERE CuentasC.IdCliente = ? AND NotasDebito.Tipo = ? "
                       "UNION ALL SELECT DISTINCT NotasCredito.IdMov, Movimientos.Fecha, 'Nota Crédito', CAST(NotasCredito.NDoc AS VARCHAR(20)), "
                       "NotasCredito.Monto, -NotasCredito.Monto, 'Nota de Crédito del Saldo a Favor' FROM NotasCredito "
                       "JOIN MovNtCredito ON MovNtCredito.IdMov = NotasCredito.IdMov JOIN Movimientos ON Movimientos.IdMov = NotasCredito.IdMov "
                       "JOIN NotasCredito NotasCredito1 ON NotasCredito1.IdDoc = MovNtCredito.IdNtCredito "
                       "WHERE NotasCredito.Tipo = ? AND NotasCredito1.Tipo = ? AND NotasCredito.Id = ?"),
        {idCliente, nota, nota, codigos::TiposNota::SaldoCliente, idCliente});
    while (n.next()) fila(n, textos(n.value(2)), Dinero::desdeVariant(n.value(4)), Dinero(), Dinero::desdeVariant(n.value(5)), n.value(6).toString());
    previstas = r.size();

    OrdenarPorFechaYMovimiento(r);
    // The first row starts from its own recorded balance, not from 0.
    for (std::size_t i = 1; i < r.size(); ++i) r[i].saldo = r[i - 1].saldo + r[i].debe - r[i].haber;
    return r;
}

int CubetaAntiguedad(int dias)
{
    if (dias <= 15) return 0;
    if (dias <= 30) return 1;
    if (dias <= 45) return 2;
    if (dias <= 60) return 3;
    return 4;
}

std::vector<FilaAntiguedad> LeerAntiguedad(int idCliente)
{
    // One row per payment, added up here: grouping by every shown column cost the server more
    // than the reading. Annulled payments (TipoM 0) are no payments; those in collection are.
    // A charge of today is owed too: it is aged 0, in the first bucket.
    const QDate hoy = HoyServidor();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT CuentasC.IdCuenta, CuentasC.IdMov, CuentasC.Fecha, DocumentosRg.Documento, CAST(Ventas.NDoc AS VARCHAR(20)), "
                                             "CuentasC.FechaV, CuentasC.Monto, CuentasC.Saldo, AbonosC.Abono "
                                             "FROM CuentasC JOIN Ventas ON Ventas.IdMov = CuentasC.IdMov AND Ventas.IdCliente = CuentasC.IdCliente "
                                             "JOIN DocumentosRg ON DocumentosRg.IdDocRg = Ventas.IdDocRg "
                                             "LEFT JOIN AbonosC ON AbonosC.IdCuenta = CuentasC.IdCuenta AND AbonosC.TipoM <> 0 "
                                             "WHERE CuentasC.IdCliente = ? AND CuentasC.Fecha < ?"),
                              {idCliente, hoy.addDays(1)});
    std::vector<FilaAntiguedad> r;
    // Sized as the last ageing read, mostly the same client's again.
    static thread_local std::size_t previstas = 0;
    ReservarFilas(r, previstas);
    Textos documentos;
    // A charge's lines: the first by its account, the others (one for each further sale
    // document the account joins) chained from it.
    Vistas lineas;
    lineas.reservar(previstas);
    QHash<qsizetype, qsizetype> siguiente;
    while (q.next()) {
        const int idCuenta = q.value(0).toInt();
        const QVariant doc = q.value(3), num = q.value(4);
        const QString documento = documentos(doc), numero = num.toString();
        qsizetype l = -1, ultima = -1;
        if (const qsizetype* primera = lineas.buscar(idCuenta))
            for (qsizetype i = *primera; i >= 0; i = siguiente.value(i, -1)) {
                if (r[std::size_t(i)].documento == documento && r[std::size_t(i)].numero == numero) {
                    l = i;
                    break;
                }
                ultima = i;
            }
        if (l < 0) {
            FilaAntiguedad f;
            f.idMov = q.value(1).toInt();
            f.fecha = LeerFecha(q.value(2));
            f.documento = documento;
            f.numero = numero;
            f.fechaV = LeerFecha(q.value(5));
            f.debe = Dinero::desdeVariant(q.value(6));
            f.saldo = Dinero::desdeVariant(q.value(7));
            if (!doc.isNull() && !num.isNull()) f.motivo = QString(u"Venta " % documento % u" No." % numero).left(100);
            f.dias = int(f.fecha.daysTo(hoy));
            f.cubeta = CubetaAntiguedad(f.dias);
            l = qsizetype(r.size());
            if (ultima >= 0) siguiente.insert(ultima, l);
            else lineas.agregar(idCuenta, l);
            AgregarFila(r, std::move(f));
        }
        r[std::size_t(l)].abonos += Dinero::desdeVariant(q.value(8));
    }
    previstas = r.size();
    for (FilaAntiguedad& f : r) f.abonos = std::max(Dinero(), f.abonos);
    OrdenarPorFechaYMovimiento(r);
    return r;
}

} // namespace zelbo::cobros
