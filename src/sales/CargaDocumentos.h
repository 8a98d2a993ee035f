#pragma once
// Reading stored sales, orders and quotations back for the sales screen: their headers, how a
// sale was paid, and their lines as the line procedures take them again. Nothing is written.

#include "core/Dinero.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace zelbo::ventas {

/// One stored sale's header.
struct EncabezadoCargado {
    int idVenta = 0;
    int idMov = 0;
    int idPVenta = 0;
    int idCliente = 0;
    int idDocRg = 0;
    qint64 nDoc = 0;
    QDate fecha;
    Dinero descuento;
    int estado = 0;
    QString notas;
    int idVendedor = 0; ///< the first of its sellers, 0 for none
    int enEspera = 0;   ///< its stock headers still waiting for dispatch
};

/// One stored line, in the unit and at the unit price the screen shows it.
struct LineaCargada {
    int idTipo = 0;
    int idProSer = 0;
    int idDerivado = 0;
    double cantidad = 0;
    Dinero precio;
    Dinero descuento;
    QString notas;
    int idPrecio = 0; ///< the item's price row, 0 when none
};

/// The keys of a list typed as "12", "12,14" or "12 Or Ventas.IdVenta = 14"; anything that is
/// not a key is dropped.
QList<int> ClavesVentas(const QString& lista);

/// The headers of the given sales, in key order; each sale once whatever its sellers and cash
/// movements.
std::vector<EncabezadoCargado> LeerEncabezados(const QList<int>& ids);

/// The lines of a stored sale in the order they were stored. A sale stores its quantities in
/// base units under `unidades` and the name of its price, which is mapped back to the item's
/// price row of that name; a quotation stores neither (`cotizacion`).
std::vector<LineaCargada> LeerLineas(int idVenta, bool unidades, bool cotizacion);

enum class FormaPagoCargada { Contado, Credito, Pagada };
/// How the sale logged under `idMov` was paid: a receivable without a payment under the same
/// movement is credit; a payment under it is paid; else cash.
FormaPagoCargada FormaPago(int idMov);

} // namespace zelbo::ventas
