/*
 * Moves a client's change into and out of the client's balance note, with signed `MovNtCredito`
 * rows as the record. AcreditarVuelto raises the note and writes a negative row under the paying
 * movement; RetirarVuelto finds those negative rows, lowers the note again and deletes or shrinks
 * them. For an annulment that may itself be undone, GuardarVueltoRetirado keeps the amounts taken
 * as rows of zero or more under the annulment's movement, and DevolverVueltoRetirado turns these
 * back into credits through AcreditarVuelto.
 */
#include "posting/CreditoVuelto.h"

#include "posting/OrdenTomas.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"

#include <QDate>
#include <algorithm>
#include <QSqlQuery>
#include <QTime>
#include <QVector>

namespace zelbo {

using posteo::Ejecutar;
using posteo::Insertar;
using posteo::Valor;

namespace {

/// A movement's rows on client balance notes whose amount is `signo` ("< 0": credits).
struct LineaSaldo {
    int idMovNC, idDoc, idCliente;
    Dinero monto;
};

// `signo` goes into the SQL as text, so it must be one of the program's own conditions. All rows
// are read before any caller starts changing them, and their key order is what
// DevolverVueltoRetirado relies on to pair amounts with operations.
QVector<LineaSaldo> lineasSaldo(int idMov, const QString& signo)
{
    QVector<LineaSaldo> r;
    QSqlQuery& q = posteo::Preparada(QStringLiteral("SELECT MovNtCredito.IdMovNC, MovNtCredito.IdNtCredito, NotasCredito.Id, MovNtCredito.Monto "
                                                    "FROM MovNtCredito JOIN NotasCredito ON NotasCredito.IdDoc = MovNtCredito.IdNtCredito "
                                                    "WHERE MovNtCredito.IdMov = ? AND NotasCredito.Tipo = ? AND MovNtCredito.Monto ")
                                         + signo + QStringLiteral(" ORDER BY MovNtCredito.IdMovNC"),
                                     {idMov, codigos::TiposNota::SaldoCliente});
    while (q.next()) r.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), Dinero::desdeVariant(q.value(3))});
    q.finish();
    return r;
}

} // namespace

int AcreditarVuelto(int idCliente, int idMov, Dinero diferencia, bool registrarNota)
{
    // With a total of 80 and 100 paid, `diferencia` is -20 and `credito` becomes 20; zero or a
    // positive difference writes nothing.
    if (!(diferencia < Dinero())) return 0;
    const Dinero credito = Dinero() - diferencia;
    auto notaSaldo = [idCliente] {
        return Valor(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE Id = ? AND Tipo = ? ORDER BY IdDoc"),
                     {idCliente, codigos::TiposNota::SaldoCliente})
            .toInt();
    };
    int idDoc = notaSaldo();
    if (idDoc == 0) {
        // His first balance note: the client's row is the claim, so that a second station
        // crediting him at once waits here and then finds the note this one makes.
        orden::TomarPorClave(QStringLiteral("Clientes"), QStringLiteral("IdCliente"), {idCliente});
        idDoc = notaSaldo();
    }
    if (idDoc != 0) {
        // A balance settled to nothing earlier holds money again: it is open once more.
        Ejecutar(QStringLiteral("UPDATE NotasCredito SET Monto = ROUND(Monto + ?, 4), Estado = CASE WHEN Estado = ? THEN ? ELSE Estado END "
                                "WHERE IdDoc = ?"),
                 {credito.aVariant(), codigos::EstadosNota::Liquidada, codigos::EstadosNota::Abierta, idDoc});
    } else {
        const int idMovNota =
            registrarNota ? Insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"), QStringLiteral("IdMov"),
                                     {0, 0, QDate::currentDate(), QTime::currentTime().toString(QStringLiteral("HH:mm")),
                                      QString::fromLatin1(codigos::CodigosTablasMov::PagoCliente), QStringLiteral("Movimiento interno del sistema")})
                          : 0;
        // The value list leaves out `IdDoc`, which Insertar fills in and returns. The new note
        // starts with the whole credit in `Monto` and nothing in `Liquidado`.
        idDoc = Insertar(QStringLiteral("NotasCredito(IdDoc,IdMov,Id,NDoc,Monto,Liquidado,Estado,Tipo,Razon,Valor1)"),
                         QStringLiteral("IdDoc"),
                         {idMovNota, idCliente, 0, credito.aVariant(), 0, 1, codigos::TiposNota::SaldoCliente, QString(), QString()});
    }
    // The row keeps the negative sign of `diferencia`, because RetirarVuelto recognises a credit
    // by an amount below zero.
    Insertar(QStringLiteral("MovNtCredito(IdMovNC,IdMov,IdNtCredito,Monto)"), QStringLiteral("IdMovNC"),
             {idMov, idDoc, diferencia.aVariant()});
    return idDoc;
}

// Works through the credits in key order until the rows or `tope` run out. `idNota` is left
// untouched when nothing is taken.
Dinero RetirarVuelto(int idMov, const QString& rechazo, std::optional<Dinero> tope, int* idNota)
{
    Dinero retirado;
    for (const LineaSaldo& c : lineasSaldo(idMov, QStringLiteral("< 0"))) {
        const Dinero credito = Dinero() - c.monto;
        // `tope` limits the sum over all rows. With credits of 20 and 15 and a limit of 30, the
        // first gives 20 and the second 10.
        const Dinero parte = tope ? std::min(credito, *tope - retirado) : credito;
        if (parte <= Dinero()) break;
        // Conditional on what is left, so that a station spending the balance meanwhile makes
        // one of the two fail instead of leaving the balance below zero.
        if (Ejecutar(QStringLiteral("UPDATE NotasCredito SET Monto = ROUND(Monto - ?, 4), "
                                    "Estado = CASE WHEN ROUND(Monto - ? - COALESCE(Liquidado, 0), 4) <= 0 THEN ? ELSE Estado END "
                                    "WHERE IdDoc = ? AND Estado = ? AND ROUND(Monto - COALESCE(Liquidado, 0), 4) >= ?"),
                     {parte.aVariant(), parte.aVariant(), codigos::EstadosNota::Liquidada, c.idDoc, codigos::EstadosNota::Abierta,
                      parte.aVariant()})
            != 1)
            posteo::Rechazar(rechazo);
        // A partly taken credit moves towards zero: taking 10 from a row of -15 leaves -5, which a
        // later call can still take back.
        if (parte == credito) Ejecutar(QStringLiteral("DELETE FROM MovNtCredito WHERE IdMovNC = ?"), {c.idMovNC});
        else Ejecutar(QStringLiteral("UPDATE MovNtCredito SET Monto = ROUND(Monto + ?, 4) WHERE IdMovNC = ?"), {parte.aVariant(), c.idMovNC});
        if (idNota) *idNota = c.idDoc;
        retirado += parte;
    }
    return retirado;
}

// Zeros are stored too, because a row's position tells which operation it belongs to: 0, 20, 0
// writes three rows. Only a list without any positive amount is skipped whole.
void GuardarVueltoRetirado(int registro, int idNota, const QVector<Dinero>& partes)
{
    if (std::none_of(partes.cbegin(), partes.cend(), [](Dinero d) { return d > Dinero(); })) return;
    for (Dinero parte : partes)
        Insertar(QStringLiteral("MovNtCredito(IdMovNC,IdMov,IdNtCredito,Monto)"), QStringLiteral("IdMovNC"), {registro, idNota, parte.aVariant()});
}

void DevolverVueltoRetirado(int registro, const QVector<int>& origenes)
{
    // Read in full before crediting starts, since AcreditarVuelto adds rows to the same table.
    const QVector<LineaSaldo> partes = lineasSaldo(registro, QStringLiteral(">= 0"));
    if (partes.isEmpty()) return;
    // Rows and operations are matched by position alone, so a different count would credit amounts
    // under the wrong movement.
    if (partes.size() != origenes.size())
        posteo::Rechazar(QStringLiteral("No se puede devolver el saldo a favor que retiró este movimiento: sus documentos ya no "
                                        "pasan por las mismas operaciones."));
    // Amounts 0, 20, 0 with operations 5, 7, 9 credit 20 under movement 7; the zeros only hold
    // their places.
    for (qsizetype i = 0; i < partes.size(); ++i)
        if (partes.at(i).monto > Dinero()) AcreditarVuelto(partes.at(i).idCliente, origenes.at(i), Dinero() - partes.at(i).monto);
    // Removes the kept rows, zeros included, so that they cannot be credited twice. Negative rows
    // under the same movement are credits and stay.
    Ejecutar(QStringLiteral("DELETE FROM MovNtCredito WHERE IdMov = ? AND Monto >= 0 AND IdNtCredito IN "
                            "(SELECT IdDoc FROM NotasCredito WHERE Tipo = ?)"),
             {registro, codigos::TiposNota::SaldoCliente});
}

} // namespace zelbo
