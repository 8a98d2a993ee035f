#pragma once
// The list kinds of the search dialog: for each kind, its query with the values bound to it,
// its title, search column, search text and, for the small catalogues, how a missing entry
// is created.

#include "search/PreferenciasLista.h"

#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace zelbo::lista {

/// A caller's text that a kind cannot read ("~" missing, a number out of range).
class ErrorTextoLista : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct DefinicionLista {
    int tipo = 0;
    QString sql;                   ///< "?" marks every bound value
    QVariantList parametros;
    int posicionFecha = -1;        ///< date-driven kinds: which parameter is the from-date
    int diasAtras = 0;             ///< date-driven kinds: the from-date is today less this
    QString titulo;
    bool conservarTitulo = false;  ///< the kind leaves the previous title
    QString columnaBusqueda;
    bool conservarColumna = false; ///< the kind leaves the previous search column
    QString textoBusqueda;
    bool conservarBusqueda = false;///< an empty search text keeps what the search cell holds
    /// Editable kinds: the table with its column list, key first, and the values after the key;
    /// `posicionTexto` says which of them is the typed text.
    QString tablaNueva;
    QVariantList valoresNuevos;
    int posicionTexto = -1;
    /// The caller stores the new entry itself, once its other fields are filled: "Sí" only
    /// returns the typed text, with key 0.
    bool crearAlAceptar = false;
    bool tiposClientes = false;    ///< binds the client types for the price consultation
    bool seleccionMultiple = false;
    bool colorPorEstado = false;
    int parametro = 0;             ///< the number read after "~"
    bool especial = false;         ///< kinds 28 and 50, built by their own loaders
};

/// The class list 48 ("document types") takes to show the types of every class, each with its class.
inline constexpr int kTodasLasClases = -1;

/// Titles the price-capable kinds show.
QString TituloServicios();
QString TituloProductos(bool derivados);

/// Splits "text~number": the text before the first "~" and the leading number after it,
/// rounded to a whole number and checked against a 16- or 32-bit range. Throws
/// ErrorTextoLista when there is no "~" or the number is out of range.
std::pair<QString, int> LeerTextoNumero(const QString& texto, int bits);
/// A caller's id passed as the whole text: its leading whole number, 0 when there is none.
int LeerId(const QString& texto);

/// A quoted column alias for a caption taken from the preferences.
QString Alias(const QString& caption);

/// Builds the definition of a kind. `tituloAnterior` and `sqlFechaAnterior` are what the
/// dialog showed before (some kinds keep them). Throws ErrorTextoLista for a malformed text
/// and std::out_of_range for a kind that does not exist.
DefinicionLista DefinirLista(int tipo, const QString& texto, const QString& stTipoB, const PreferenciasLista& pref,
                             const QString& tituloAnterior);

} // namespace zelbo::lista
