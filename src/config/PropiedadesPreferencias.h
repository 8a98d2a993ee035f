#pragma once
// The 64 database-wide preferences the preferences screen edits: names, kinds, pages and
// captions, the rules that tie the on/off ones together, and their reading, writing and applying.
// No widgets: the screen copies its boxes and fields to and from these.

#include <QString>
#include <array>
#include <optional>

namespace zelbo::config {

enum class PaginaPreferencia { General, Productos, VentasGeneral, VentasImpresion };

struct PropiedadPreferencia {
    const char* nombre;  ///< `Propiedad`
    const char* control; ///< "1" for an on/off property, else the name of the control holding the value
    PaginaPreferencia pagina;
    const char* titulo;  ///< caption of the box, or label of the field
    bool esBandera() const { return control[0] == '1' && control[1] == '\0'; }
};

inline constexpr int kNumPreferencias = 64;
using ValoresPreferencias = std::array<QString, kNumPreferencias>;

/// The properties by preference index.
const std::array<PropiedadPreferencia, kNumPreferencias>& PropiedadesPreferencias();
/// The `Propiedad` of an index; "" outside 0..63.
QString NombrePropiedad(int Index);
/// The index of a name, compared exactly; 0 for a name that is none of them.
int IndicePropiedad(const QString& Nombre);
/// True when the name is one of the 64 (IndicePropiedad cannot tell the logo from the others).
bool EsPropiedad(const QString& Nombre);
/// What a value property shows while it has no row ("Familia", "0.00"...; empty for most).
QString ValorPorOmision(int indice);

/// The boxes as the rules see them, and the controls the rules enable or show.
struct EstadoBanderas {
    EstadoBanderas() { habilitada.fill(true); }
    std::array<bool, kNumPreferencias> marcada{};
    std::array<bool, kNumPreferencias> habilitada;
    bool docCajaVisible = false;           ///< `dcbDocRgCaja`, `lblDocPredCaja` (box 37)
    bool etiquetaNSerieHabilitada = false; ///< `lblEtiquetaNSerie`, `txtEtiquetaNSerie` (box 45)
    bool maxDescuentoHabilitado = false;   ///< `lblDescDinamico`, `txtMax` (box 47)
};
/// The rule of a box whose value was just set, by a click or by the load. A box that a rule
/// ticks or unticks runs its own rule in turn; repeating a rule changes nothing.
void AplicarRegla(EstadoBanderas& e, int indice);
/// What the parents' rules enable and show, without unticking anything.
void AjustarHabilitados(EstadoBanderas& e);
/// A stored flag as the screen shows it: ticked, unticked, or unchanged for a text no box takes.
std::optional<bool> LeerBandera(const QString& valor);

/// The stored value of each of the 64 properties, whatever its `Tipo`; none where it has no row.
/// Rows of other properties are passed over. Throws zelbo::ErrorBaseDatos.
std::array<std::optional<QString>, kNumPreferencias> LeerTablaPreferencias();
/// Writes the 64 values in one transaction: a property's row takes its value (its `Tipo` kept),
/// a missing row is inserted with `Tipo` 1 (flag) or 2 (value). Throws zelbo::ErrorBaseDatos.
void GuardarTablaPreferencias(const ValoresPreferencias& valores);
/// Sets the running program's preference globals, the salespeople caption and the cost letters
/// from the values, as the start-up loader would read them.
void AplicarValoresPreferencias(const ValoresPreferencias& valores);
/// A percentage as it is stored: "." as decimal separator, no grouping, no trailing zeros.
QString TextoPorcentaje(double valor);

} // namespace zelbo::config
