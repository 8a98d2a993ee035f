#pragma once
// The figures of a register's closing for one date: its statement, what it should hold, the
// documents it holds, the credit notes and bank-deposit sales since the day's last closing, the
// count by denomination and the documents that can be taken out. Reads only.

#include "core/Dinero.h"

#include <QDate>
#include <QList>
#include <QString>

namespace zelbo::caja {

struct FilaKardex {
    QDate fecha;
    QString motivo;
    QString pago;
    Dinero ingresos;
    Dinero egresos;
    Dinero saldo;
    int idMovCaja = 0;
    int idDetMovCaja = 0;
};

/// A payment document in the register (cheque, voucher) as the closing lists it.
struct DocumentoCorte {
    QString emisor; ///< the bank's name, as the lists show it
    QString pago;
    qint64 nDoc = 0;
    Dinero monto;
    QDate fechaV;
    int idDocPago = 0;
    int idPago = 0;
    bool seleccion = false;
};

struct DepositoCorte {
    QDate fecha;
    QString numero;
    QString cuenta;
    QString descripcion;
    qint64 boleta = 0;
    QString pago;
    Dinero monto;
    QString cliente;
};

struct NotaCorte {
    qint64 nDoc = 0;
    QDate fecha;
    Dinero monto;
};

struct Denominacion {
    Dinero moneda;
    int cantidad = 0;
    Dinero total;
};

struct FigurasCorte {
    Dinero balance;
    Dinero efectivo;      ///< balance less the documents counted in it
    Dinero cheques;
    Dinero tarjetas;
    Dinero depositos;
    Dinero notasCredito;  ///< shown only; enters no other total
    Dinero totalCaja;
    Dinero totalOtros;
    Dinero total;
    QList<FilaKardex> kardex;
    QList<DocumentoCorte> listaCheques;
    QList<DocumentoCorte> listaTarjetas;
    QList<DepositoCorte> listaDepositos;
    QList<NotaCorte> listaNotas;
    QList<DocumentoCorte> documentos; ///< what may be taken out, none selected
    QList<Denominacion> arqueo;       ///< the eleven denominations, counted 0
    int ultimoCorteFecha = 0;         ///< IdMovCaja of the date's last closing, any register
    int idMovUltimoCorte = 0;
    int ultimoCorteCaja = 0;          ///< the register's own newest closing, claimed when posting
};

/// The day's statement rows (in date, movement and line order) with the opening row "Saldo
/// Anterior" put in its place: the balance before the day's first line.
QList<FilaKardex> ConSaldoAnterior(QList<FilaKardex> filas);
/// Everything the closing screen shows for the register and date.
FigurasCorte CargarCorte(int idCaja, const QDate& fecha);
/// 100 down to 0.01, each counted 0.
QList<Denominacion> Denominaciones();
/// The counted cash.
Dinero CalcularArqueo(const QList<Denominacion>& arqueo);
/// The selected documents' total.
Dinero CalcularDocumentos(const QList<DocumentoCorte>& documentos);

} // namespace zelbo::caja
