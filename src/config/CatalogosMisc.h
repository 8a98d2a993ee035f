#pragma once
// The nine small catalogues the "Datos Varios" screen renames and deletes (banks, families,
// brands, client types, document types, price names, expenses, and the workshop's data items
// and equipment descriptions): each with fixed statements whose values are bound, the check
// that an entry is still in use, and the log rows. New entries come from the search lists; a
// document type is stored here, once its class is chosen.

#include <QString>
#include <optional>
#include <vector>

namespace zelbo::config {

inline constexpr int kCatalogosMisc = 9;

/// Title shown for catalogue n (1..9): "Bancos", the families' and brands' captions of the
/// preferences, "Tipo Clientes", "Documentos", "Precios", "Gastos", "Datos Taller", "Descrip. Equipo".
QString TituloCatalogo(int n);
/// The editable search list of catalogue n.
quint8 TipoListaCatalogo(int n);
/// The catalogue after / before n in the cycle: 1 to 7, or 1 to 9 with the workshop.
int CatalogoSiguiente(int n, bool taller);
int CatalogoAnterior(int n, bool taller);

/// The kinds offered by the list of catalogues 5 (document kinds, `TipoD`) and 7 (expense kinds).
struct OpcionMisc {
    const char* texto;
    int codigo;
};
/// Document kinds, sorted by text.
const std::vector<OpcionMisc>& TiposDocumentoMisc();
const std::vector<OpcionMisc>& TiposGastoMisc();

/// An entry as the screen shows it. Which fields count depends on the catalogue: `numero` is
/// `NCodigo` (4) or `NDoc` (5); `marca` is `Estado` (4, 9) or `NAuto` (5); `valor` is the price
/// name's value (6) or `Posicion` (8); `tipo` is `TipoD` (5) or the expense kind (7), none when
/// no kind is chosen.
struct RegistroMisc {
    int id = 0;
    QString descripcion;
    std::optional<int> tipo;
    qint64 numero = 0;
    bool marca = false;
    double valor = 0;
};

/// The entry of catalogue n with that key; nullopt when it does not exist. Throws zelbo::ErrorBaseDatos.
std::optional<RegistroMisc> CargarRegistroMisc(int n, int id);
/// A description as it is stored: apostrophes as "´", blanks trimmed.
QString LimpiarDescripcion(const QString& texto);
/// Whether another entry of the catalogue carries the description (document types: of the same
/// kind, when one is chosen).
bool ExisteDescripcionMisc(int n, const RegistroMisc& r);
/// Stores the entry's new description and fields with its log row, in one transaction; a price
/// name renamed or revalued renames and reprices its kind-2 prices. A duplicate or an entry
/// deleted meanwhile is refused (number posteo::kErrorRegla). Throws zelbo::ErrorBaseDatos.
void ActualizarRegistroMisc(int n, const RegistroMisc& r, const QString& descripcionCargada);
/// Stores a new document type (catalogue 5) with its class, counter and numbering, and answers
/// its key; one of the same name in its class is refused (number posteo::kErrorRegla). Throws
/// zelbo::ErrorBaseDatos.
int CrearDocumentoMisc(const RegistroMisc& r);
/// Deletes an entry no other row names, with its log row, in one transaction; one still in use
/// is refused (number posteo::kErrorRegla). Throws zelbo::ErrorBaseDatos.
void EliminarRegistroMisc(int n, int id, const QString& descripcion);

} // namespace zelbo::config
