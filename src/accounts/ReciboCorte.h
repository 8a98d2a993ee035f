#pragma once
// The text receipt of a register's count, 33 characters wide, on the station's receipt printer.

#include "accounts/FigurasCorte.h"

#include <QDateTime>
#include <QStringList>

namespace zelbo::caja {

struct DatosReciboCorte {
    QString caja;
    QString cajero;
    QDateTime momento = QDateTime::currentDateTime();
    QString saldo, efectivo, cheques, tarjetas, totalCaja; ///< as the labels show them
    QList<Denominacion> arqueo;
};

/// Cuts `texto` to `ancho` and pads it with spaces: 1 left, 2 centred, other right.
QString AlinearTexto(const QString& texto, int alineacion, int ancho);
/// The receipt's lines, each as sent to the printer (CR LF where a line asks for a blank one).
QStringList LineasReciboCorte(const DatosReciboCorte& d, int ancho = 33);
/// Prints the lines on the receipt station, one transaction each, and cuts when the printer
/// can. False when the user gave the print up.
bool ImprimirReciboCorte(const DatosReciboCorte& d);

} // namespace zelbo::caja
