/*
 * Keeps a grid of serial numbers in step with the ranges typed in it, and reads the serials a
 * point of sale has in stock. A row with a range stands for several units, so AplicarRango removes
 * empty rows of the product when a range grows and adds them when it shrinks.
 */
#include "catalog/Series.h"

#include "core/Conexion.h"

#include <QSqlQuery>
#include <algorithm>

namespace zelbo::series {

namespace {
constexpr int kColNSerie = 3;
constexpr int kColNSerieFin = 4;

// Puts the old range back and returns false, the result AplicarRango gives for a refused edit.
bool reponer(FilaSerie& f, const QString& viejoInicio, const QString& viejoFin)
{
    f.NSerieFin = viejoFin;
    f.NSerie = viejoInicio;
    return false;
}
} // namespace

bool AplicarRango(QVector<FilaSerie>& filas, int& fila, int columna, const QString& viejoInicio, const QString& viejoFin,
                  const OperacionesFilas& operaciones)
{
    if (fila < 0 || fila >= filas.size()) return true;
    FilaSerie& f = filas[fila];
    // A range may not lose its first serial.
    if (columna == kColNSerie && f.NSerie.isEmpty() && !f.NSerieFin.isEmpty()) return reponer(f, viejoInicio, viejoFin);
    if ((columna != kColNSerie && columna != kColNSerieFin) || (viejoFin.isEmpty() && f.NSerieFin.isEmpty())) return true;

    const qint64 u = ContarRango(f.NSerie, f.NSerieFin);
    const qint64 w = ContarRango(viejoInicio, viejoFin);
    if (!f.NSerieFin.isEmpty() && u == 0) return reponer(f, viejoInicio, viejoFin);
    // Copied because f refers into filas and must not be used once rows are removed or inserted.
    const int p = f.IdProducto;
    if (u > w) {
        // The row now stands for more units: the product's empty rows make room.
        QVector<int> vacias;
        for (int i = 0; i < filas.size(); ++i)
            if (i != fila && filas[i].IdProducto == p && filas[i].NSerie.isEmpty()) vacias.append(i);
        // The edited row already counts as one unit, hence the minimum of 1: going from a single
        // serial to a range of 5 takes 4 empty rows, and with fewer the edit is refused.
        const qint64 quitar = u - std::max<qint64>(w, 1);
        if (vacias.isEmpty() || quitar > vacias.size()) return reponer(f, viejoInicio, viejoFin);
        // Goes from the highest index down so that the indexes still to be removed stay valid;
        // fila moves up for each row removed above it.
        for (qint64 k = quitar - 1; k >= 0; --k) {
            const int i = vacias[int(k)];
            if (operaciones.quitar)
                operaciones.quitar(i);
            else
                filas.removeAt(i);
            if (i < fila) --fila;
        }
        return true;
    }
    // The reverse case: a range cut from 5 units to 2 gives back 3 empty rows, placed after the
    // run of adjacent rows with the same product and presentation.
    const qint64 agregar = std::max<qint64>(w, 1) - std::max<qint64>(u, 1);
    FilaSerie nueva;
    nueva.IdProducto = p;
    nueva.IdDerivado = f.IdDerivado;
    nueva.Producto = f.Producto;
    int despues = fila;
    while (despues + 1 < filas.size() && filas[despues + 1].IdProducto == p && filas[despues + 1].IdDerivado == nueva.IdDerivado)
        ++despues;
    if (agregar <= 0) return true;
    if (operaciones.insertar)
        operaciones.insertar(despues + 1, int(agregar), nueva);
    else
        filas.insert(despues + 1, agregar, nueva);
    return true;
}

// Both lists are emptied first. A serial without an end adds nothing to fines, so the lists can
// differ in length.
void SeriesEnExistencia(int idProducto, int idDerivado, int idPVenta, QStringList& inicios, QStringList& fines)
{
    inicios.clear();
    fines.clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NSerie, NSerieFin FROM NSerie WHERE Estado > 0 AND Estado < 100 "
                                             "AND IdProducto = ? AND IdDerivado = ? AND IdPVenta = ? ORDER BY IdNSerie"),
                              {idProducto, idDerivado, idPVenta});
    while (q.next()) {
        inicios << q.value(0).toString();
        if (!q.value(1).toString().isEmpty()) fines << q.value(1).toString();
    }
}

} // namespace zelbo::series
