/*
 * Gives the columns of a result their kinds and then their looks, in two passes over one model.
 * TipificarResultado finds columns by caption, rewrites their cells through a converter and stores
 * a TipoCampo. FormatearColumnasResultado reads that TipoCampo, so it must come second; it sets
 * column properties and leaves the cells alone, so it can be repeated after a sort. Both need the
 * definition's kinds, because TipoCampo alone cannot tell times from dates.
 */
#include "reports/FormatoResultado.h"

#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "search/ModeloLista.h"

#include <QDateTime>
#include <QTime>

namespace zelbo::reportes {

namespace {

using lista::TipoCampo;

// The match is exact, capitals included, and the first of two equal captions wins. The pointer
// aims into the caller's vector and must not outlive it.
const TipoColumna* tipoDe(const TiposColumnas& tipos, const QString& titulo)
{
    for (const auto& [t, tipo] : tipos)
        if (t == titulo) return &tipo;
    return nullptr;
}

// The conversions leave a value already of their kind as it is: most of a long result is.
void comoHora(QVariant& v)
{
    if (v.isNull()) return;
    QTime t;
    switch (v.typeId()) {
    case QMetaType::QTime: t = v.toTime(); break;
    case QMetaType::QDateTime: t = v.toDateTime().time(); break;
    default: {
        const QString texto = v.toString().trimmed();
        // Tried in order: "14:30" fails the first pattern and reads as 14:30:00 with the second.
        // Text that fits none goes to LeerFechaHora.
        for (const char* f : {"H:mm:ss", "H:mm", "HH:mm:ss.zzz"}) {
            t = QTime::fromString(texto, QLatin1String(f));
            if (t.isValid()) break;
        }
        if (!t.isValid()) t = LeerFechaHora(v).time();
    }
    }
    // A time of day stands on the date that means "no date".
    v = t.isValid() ? QVariant(QDateTime(FechaVacia(), t)) : QVariant();
}

void comoFecha(QVariant& v)
{
    // Dates pass with or without a time part, so a converted column may mix both types; unreadable
    // text ends as null.
    if (v.isNull() || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return;
    const QDateTime d = LeerFechaHora(v);
    v = d.isValid() ? QVariant(d) : QVariant();
}

void comoNumero(QVariant& v)
{
    // Blank text becomes null before Val sees it, so an empty cell stays distinct from a zero.
    if (v.typeId() != QMetaType::QString) return;
    const QString t = v.toString().trimmed();
    v = t.isEmpty() ? QVariant() : QVariant(Val(t));
}

TipoCampo campoDe(TipoColumna t)
{
    switch (t) {
    case TipoColumna::Dinero:
    case TipoColumna::Cantidad: return TipoCampo::Numero;
    case TipoColumna::Entero: return TipoCampo::Entero;
    case TipoColumna::Fecha:
    case TipoColumna::Hora: return TipoCampo::Fecha;
    case TipoColumna::TextoLargo: return TipoCampo::Texto;
    }
    return TipoCampo::Otro;
}

// Amounts by their caption, as the report screen has always shown them.
QString formatoImporte(const QString& titulo, const OpcionesGrid& o, const PreferenciasGrid& p)
{
    // The preference supplies the end of the pattern: "0.00" gives "Q###,##0.00". Standing before
    // the formatosPorTitulo test, this holds for both settings.
    if (titulo == QLatin1String("Costo") || titulo == QLatin1String("P/Unitario")) return QStringLiteral("Q###,##") + p.stFormatoPrecio;
    if (!o.formatosPorTitulo) return {};
    if (titulo == QStringLiteral("Valor Comisión") || titulo == QLatin1String("% Comision"))
        return QStringLiteral("###,##") + p.stFormatoPorcentaje;
    if (titulo == QLatin1String("Comision")) return {};
    return QStringLiteral("Currency");
}

bool oculta(const lista::Columna& c, const QStringList& costos, bool puedeVerCostos, const OpcionesGrid& o, const PreferenciasGrid& p)
{
    const QString campo = c.campo.toUpper();
    if (!puedeVerCostos && costos.contains(c.campo, Qt::CaseInsensitive)) return true;
    // A prefix test: any caption that begins with these letters is hidden, whatever the rest says.
    if (campo.startsWith(QLatin1String("ID"))) return true;
    if (o.ocultarLotes && !p.blLotes && campo == QLatin1String("LOTE")) return true;
    // With presentations off and units on, the unit columns hide if unidadesSoloDerivados is set
    // and show if it is not.
    const bool sinUnidades = o.unidadesSoloDerivados ? !p.blDerivados : !p.blDerivados && !p.blUnidades;
    return sinUnidades && (campo.startsWith(QLatin1String("DER")) || campo.startsWith(QLatin1String("FRAC")) || campo == QLatin1String("UBASE"));
}

} // namespace

PreferenciasGrid PreferenciasGrid::actuales()
{
    PreferenciasGrid p;
    p.blLotes = zelbo::blLotes;
    p.blDerivados = zelbo::blDerivados;
    p.blUnidades = zelbo::blUnidades;
    p.stFormatoPrecio = zelbo::stFormatoPrecio;
    p.stFormatoPorcentaje = zelbo::stFormatoPorcentaje;
    return p;
}

void TipificarResultado(lista::ModeloLista& modelo, const TiposColumnas& tipos)
{
    for (int c = 0; c < int(modelo.columnas().size()); ++c) {
        const TipoColumna* t = tipoDe(tipos, modelo.columnas()[size_t(c)].campo);
        if (!t) continue;
        switch (*t) {
        case TipoColumna::Fecha: modelo.convertirColumna(c, comoFecha); break;
        case TipoColumna::Hora: modelo.convertirColumna(c, comoHora); break;
        case TipoColumna::Dinero:
        case TipoColumna::Cantidad:
        case TipoColumna::Entero: modelo.convertirColumna(c, comoNumero); break;
        case TipoColumna::TextoLargo: break;
        }
        modelo.columna(c).tipo = campoDe(*t);
    }
}

bool FormatearColumnasResultado(lista::ModeloLista& modelo, const TiposColumnas& tipos, const QStringList& costos,
                                bool puedeVerCostos, const OpcionesGrid& opciones, const PreferenciasGrid& pref,
                                const std::function<QVariant(int columna)>& primerValor)
{
    bool cantidad = false;
    for (int c = 0; c < int(modelo.columnas().size()); ++c) {
        lista::Columna& col = modelo.columna(c);
        // Tied together so that a hidden column cannot be dragged open.
        col.visible = col.redimensionable = !oculta(col, costos, puedeVerCostos, opciones, pref);
        if (opciones.columnaCantidad && col.campo.toUpper() == QLatin1String("CANTIDAD")) cantidad = true;

        const TipoColumna* t = tipoDe(tipos, col.campo);
        // Can be nonzero just for a text column the definition does not name: a col.largo of 40
        // gives 40, while 0 falls back to LargoDefinido.
        const int largo = col.tipo != TipoCampo::Texto || t ? 0 : col.largo > 0 ? col.largo : lista::LargoDefinido(col.campo);
        // A column whose kind is named shows as that kind, whatever its first value.
        const QVariant primero = t ? QVariant() : primerValor(c);
        lista::FormatoColumna f = lista::FormatoPorTipo(col.tipo, largo, primero, {60, 100, formatoImporte(col.campo, opciones, pref)});
        if (t && *t == TipoColumna::Cantidad) f.formato = QStringLiteral("#,##0.####");
        // Replaces width, pattern and alignment together, since by its TipoCampo this column is a
        // date.
        if (t && *t == TipoColumna::Hora) f = {60, QStringLiteral("hh:mm:ss"), Qt::AlignCenter};
        if (f.ancho > 0) col.ancho = f.ancho;
        if (col.tipo == TipoCampo::Numero || col.tipo == TipoCampo::Fecha) col.formato = f.formato;
        if (f.alineacion) col.alineacion = f.alineacion;
    }
    return cantidad;
}

} // namespace zelbo::reportes
