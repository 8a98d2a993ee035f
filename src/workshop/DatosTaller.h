#pragma once
// The configurable technical data of service orders: sections and their columns as defined in
// Tr_Datos, the fields a section's grid gets from them, the stored values of an order, and the
// changes of the design mode and of the column layout.

#include <QString>
#include <QVector>
#include <utility>

namespace zelbo::taller {

/// Kinds of data column.
namespace TipoDato {
inline constexpr int Listado = 1;
inline constexpr int Texto = 2;
inline constexpr int Imagen = 3;
}
/// "Listado", "Texto", "Imagen"; empty for any other kind.
QString NombreTipoDato(int tipo);

struct ColumnaDato {
    int idDato = 0;
    QString nombre;
    int tipo = 0;
    int ancho = 0;
};

struct SeccionDatos {
    int idDato = 0;
    QString nombre;
    QVector<ColumnaDato> columnas;
};

/// Sections (IdPadre 0) and their columns, each in Posicion order.
QVector<SeccionDatos> LeerSecciones();

/// One field of a section's grid: a list column gives its hidden key field "Id" + name (idDato 0)
/// and then its name; other columns their name only.
struct CampoDato {
    QString nombre;
    int idDato = 0;
    int tipo = 0;
    bool oculto = false;
};
QVector<CampoDato> CamposSeccion(const SeccionDatos& s);

/// A stored value of an order in one section, ordered by its row (IdDetalle).
struct ValorGuardado {
    int idDetalle = 0;
    int idDato = 0;
    int idDescrip = 0;
    QString valor;
    QString descripDato; ///< the column's name
    QString descrip;     ///< the list entry's text
};
QVector<ValorGuardado> LeerValoresOrden(int idOrden, int idSeccion);

/// Design mode: a new text column of width 150 at `posicion`; returns its IdDato.
int AgregarColumna(int idSeccion, const QString& nombre, int posicion);
/// Removes the column with its stored values and list entries: a later column takes the freed
/// key and must not inherit them.
void SuprimirColumna(int idDato);
void ModificarColumna(int idDato, const QString& nombre, int tipo);
/// Widths and positions, whoever changes them.
void GuardarAncho(int idDato, int ancho);
void GuardarPosiciones(const QVector<std::pair<int, int>>& idDatoPosicion);

} // namespace zelbo::taller
