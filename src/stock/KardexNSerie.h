#pragma once
// Where a serial number, or a range of them, has been: the lookup (by series prefix and length
// in SQL, by the numeric tail here, so that a serial inside a stored range is found), the state
// labels and the history query.

#include "search/ModeloLista.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace zelbo::stock {

struct FilaNSerie {
    int idNSerie = 0;
    int idProducto = 0;
    int idDerivado = 0;
    int idPadre = 0;
    int idPVenta = 0;
    QString nSerie;
    QString nSerieFin;
    int estado = 0;
};

struct BusquedaNSerie {
    std::optional<FilaNSerie> fila;  ///< the first stored row found (lowest key)
    bool rangoInvalido = false;      ///< a typed range whose ends have no comparable numeric tail
};

/// The stored serial or range that holds `nSerie` (or the whole range `nSerie`..`nSerieFin`),
/// deleted rows (state 0) excepted. The texts are taken as typed.
BusquedaNSerie BuscarNSerie(const QString& nSerie, const QString& nSerieFin);

/// The label of a serial's state ("En Bodega", "Vendido", …); "Desconocido" for others.
QString EtiquetaEstadoNSerie(int estado);

/// The history of a serial row, oldest first, with the screen's column titles; binds IdNSerie.
QString ConsultaHistorialNSerie();

/// Kinds of field a history column shows.
enum class TipoCampo { Entero, Decimal, Fecha, Texto, Otro };
struct CampoHistorial {
    TipoCampo tipo = TipoCampo::Otro;
    int largo = 0; ///< defined size of a text field
};
/// The fields of the history's columns, in the order of ConsultaHistorialNSerie.
QVector<CampoHistorial> CamposHistorialNSerie();

/// How a column of the history shows: the result grids' rule by the field's kind.
using FormatoColumna = lista::FormatoColumna;
/// By the field's kind; a date column whose current cell is 1 January 1900 holds a time.
FormatoColumna FormatoColumnaHistorial(const CampoHistorial& campo, const QVariant& celdaActual);

} // namespace zelbo::stock
