/*
 * Turns the text rows of the Preferencias table into typed global settings and derives from them
 * which menu items are hidden. One table of names and addresses drives the work: a load resets
 * each global through it, then walks it again with the stored texts, and AplicarPreferencia looks
 * up a single entry. Both convert text through aplicar, so equal texts give equal settings. The
 * menu functions read the globals as they stand at the call, so a load has to come first.
 */
#include "core/Preferencias.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Avisos.h"

#include <QHash>
#include <variant>

namespace zelbo {

namespace {

using Destino = std::variant<bool*, Dinero*, QString*>;

// Ties a property name to the address of its global. The pointer type held in destino picks the
// conversion, so an ordinary new setting needs just a global and a row in kPropiedades.
struct Propiedad {
    const char* nombre;
    Destino destino;
};

// In the order the properties are read; PuntosCP and CodigoCosto have rules of their own.
const Propiedad kPropiedades[] = {
    {"CajaVentas", &blCajaVentas},
    {"PagoConDocsVenta", &blPagoConDocsVenta},
    {"EquipoAutorizado", &blEquipoAutorizado},
    {"ClienteAlPie", &blClienteAlPie},
    {"VentaSinExist", &blVentaSinExist},
    {"Ruteros", &blRuteros},
    {"FacturarVendedor", &blFacturarVendedor},
    {"OrdenEnEspera", &blOrdenEnEspera},
    {"SalaDeVentaVendedor", &blSalaDeVentaVendedor},
    {"IniciarVentaAuto", &blIniciarVentaAuto},
    {"NumerosDeSerie", &blNumerosDeSerie},
    {"PesoDeProductos", &blPesoDeProductos},
    {"CostoPromedio", &blCostoPromedio},
    {"CostoMayor", &blCostoMayor},
    {"ImpuestoVentas", &cyImpuestoVentas},
    {"FormulaPrecio", &stFormulaPrecio},
    {"FormulaGanancia", &stFormulaGanancia},
    {"Despacho", &blDespacho},
    {"NoCentavos", &blNoCentavos},
    {"FormulaComision", &stFormulaComision},
    {"Comision", &blComision},
    {"Consolidar", &blConsolidar},
    {"DifAhorroDesc", &blDifAhorroDesc},
    {"PreciosBase", &blPreciosBase},
    {"DocPredVenta", &stDocPredVenta},
    {"PreciosDiscresion", &blPreciosDiscresion},
    {"VarianteMaxPrecio", &cyVarianteMaxPrecio},
    {"DiscresionDescuento", &blDiscresionDescuento},
    {"DescripcionPS", &blDescripcionPS},
    {"NotasObservaciones", &blNotasObservaciones},
    {"ImpresionInmediata", &blImpresionInmediata},
    {"CodigoVendedor", &blCodigoVendedor},
    {"ColCombo", &blColCombo},
    {"Derivados", &blDerivados},
    {"Lotes", &blLotes},
    {"Produccion", &blProduccion},
    {"DescripFamilias", &stDescripFamilias},
    {"DescripMarcas", &stDescripMarcas},
    {"Vendedores", &blVendedores},
    {"Descuento", &blDescuento},
    {"Taller", &blTaller},
    {"ListaPreciosH", &blListaPreciosH},
    {"NoPreciosLista", &blNoPreciosLista},
    {"DetalleCombo", &blDetalleCombo},
    {"PrecioComboDetalle", &blPrecioComboDetalle},
    {"DocPredCaja", &stDocPredCaja},
    {"Unidades", &blUnidades},
    {"CostoVentas", &cyCostoVentas},
    {"SoloDescripcion", &blSoloDescripcion},
    {"EtiquetaNSerie", &stEtiquetaNSerie},
    {"EtiquetaConsignacion", &stEtiquetaConsignacion},
    {"DescCompraDistribuido", &blDescCompraDistribuido},
    {"Dolares", &blDolares},
    {"DescDistribuido", &blDescDistribuido},
    {"MultiVentas", &blMultiVentas},
    {"DocsEnCobro", &blDocsEnCobro},
    {"PreciosDescrip", &blPreciosDescrip},
    {"UnirPDSN", &blUnirPDSN},
    {"PrecioIngreso", &blPrecioIngreso},
    {"PrecioComoCosto", &blPrecioComoCosto},
    {"FormatoPrecio", &stFormatoPrecio},
    {"FormatoPorcentaje", &stFormatoPorcentaje},
    {"Logo", &stLogo},
    {"PuntosCP", &stPuntosCP},
    {"ColumnaDesc", &blColumnaDesc},
    {"CodigoCosto", &stCodigoCosto},
    {"NoDetalle", &blNoDetalle},
};

// Stored values by property name; the names compare without regard to case, as the database does.
QHash<QString, QString> leerTabla()
{
    // Keys are kept in lower case, so rows that differ only in case share one entry and the row
    // read last wins. A NULL value becomes a null text, the same as a lookup returns for a
    // property with no row.
    QHash<QString, QString> valores;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Propiedad, Valor FROM Preferencias"));
    while (q.next()) valores.insert(q.value(0).toString().toLower(), q.value(1).isNull() ? QString() : q.value(1).toString());
    return valores;
}

void aplicar(const Propiedad& p, const QString& valor)
{
    const QString nombre = QString::fromLatin1(p.nombre);
    if (auto* b = std::get_if<bool*>(&p.destino)) {
        // DocsEnCobro is on unless the text is exactly 0, so a missing row leaves it on.
        // FacturarVendedor is on whatever is stored. The other flags need exactly 1: an empty
        // text, "True" or "1 " all mean off.
        if (nombre == QLatin1String("DocsEnCobro")) **b = valor != QLatin1String("0");
        else if (nombre == QLatin1String("FacturarVendedor")) **b = true;
        else **b = valor == QLatin1String("1");
    } else if (auto* d = std::get_if<Dinero*>(&p.destino)) {
        **d = Dinero::desdeDouble(Val(valor));
    } else if (auto* s = std::get_if<QString*>(&p.destino)) {
        QString& t = **s;
        // trimmed() serves only the test: a text with content keeps its outer spaces. The two
        // formats below test isEmpty() instead, so a format made of spaces is stored as it is.
        if (nombre == QLatin1String("DescripFamilias")) t = valor.trimmed().isEmpty() ? QStringLiteral("Familia") : valor;
        else if (nombre == QLatin1String("DescripMarcas")) t = valor.trimmed().isEmpty() ? QStringLiteral("Marca") : valor;
        else if (nombre == QLatin1String("FormatoPrecio") || nombre == QLatin1String("FormatoPorcentaje"))
            t = valor.isEmpty() ? QStringLiteral("0.00") : valor;
        else if (nombre == QLatin1String("CodigoCosto")) {
            // Example: " ABC " becomes "ABC" and gives A, B and C to digits 0, 1 and 2 and empty
            // texts to 3 through 9. Characters after the tenth get no digit.
            t = valor.trimmed();
            if (!t.isEmpty())
                for (int d = 0; d < 10; ++d) stLetrasCosto[d] = d < t.size() ? QString(t.at(d)) : QString();
        } else t = valor;
    }
}

} // namespace

void PreferenciasPorOmision()
{
    for (const Propiedad& p : kPropiedades) {
        if (auto* b = std::get_if<bool*>(&p.destino)) **b = false;
        else if (auto* d = std::get_if<Dinero*>(&p.destino)) **d = Dinero();
        else if (auto* s = std::get_if<QString*>(&p.destino)) (*s)->clear();
    }
    // These lines must follow the loop, which has just set the listed globals to false or empty.
    // The title and the cost letters have no row in kPropiedades, so the loop does not reach them.
    blFacturarVendedor = true;
    blDocsEnCobro = true;
    stDescripFamilias = QStringLiteral("Familia");
    stDescripMarcas = QStringLiteral("Marca");
    stFormatoPrecio = QStringLiteral("0.00");
    stFormatoPorcentaje = QStringLiteral("0.00");
    stTituloVendedores = QStringLiteral("Vendedores");
    stLetrasCosto.fill(QString());
}

void CargarPreferencias()
{
    PreferenciasPorOmision();
    try {
        // The table is read whole, and the points table looked for, before any stored value is
        // applied; an ErrorBaseDatos from either step leaves every setting at its default.
        const QHash<QString, QString> valores = leerTabla();
        // Points only exist where their movement table does.
        const bool hayPuntos = Dialecto::existeTabla(QStringLiteral("MovPuntos"));
        // Row order matters: Ruteros comes before PuntosCP, so blRuteros already holds its stored
        // value when the title is chosen. Without the points table only stPuntosCP is skipped, and
        // stays empty; the title is still set.
        for (const Propiedad& p : kPropiedades) {
            const QString nombre = QString::fromLatin1(p.nombre);
            const bool puntos = nombre == QLatin1String("PuntosCP");
            if (!puntos || hayPuntos) aplicar(p, valores.value(nombre.toLower()));
            if (puntos)
                stTituloVendedores = blRuteros ? QStringLiteral("Vendedores-Ruteros") : QStringLiteral("Vendedores");
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::SoloAceptar);
    }
}

bool AplicarPreferencia(const QString& nombre, const QString& valor)
{
    // Letter case counts here, unlike in a load: "Lotes" is found, while "lotes" returns false and
    // changes nothing.
    for (const Propiedad& p : kPropiedades)
        if (nombre == QLatin1String(p.nombre)) {
            aplicar(p, valor);
            return true;
        }
    return false;
}

std::vector<ElementoMenuPreferencia> ElementosMenuPreferencias()
{
    // activo is a copy of the flags at the time of the call, so a list kept across a change of
    // preferences goes stale. sbmDfPt is on for any text in stPuntosCP, even "0".
    return {
        {QStringLiteral("sbmCaja"), QStringLiteral("Caja de Ventas"), blCajaVentas},
        {QStringLiteral("sbmRsFc"), QStringLiteral("Resoluciones de Facturas"), blEquipoAutorizado},
        {QStringLiteral("sbmRIVn"), QStringLiteral("Reimpresión de Ventas"), blEquipoAutorizado || blCajaVentas},
        {QStringLiteral("sbmOrEs"), QStringLiteral("Ordenes en Espera"), blOrdenEnEspera},
        {QStringLiteral("sbmKrNS"), QStringLiteral("Kardex Por No. Serie"), blNumerosDeSerie},
        {QStringLiteral("sbmDspa"), QStringLiteral("Despacho de Mercadería"), blDespacho},
        {QStringLiteral("sbmCtVn"), stTituloVendedores, blRuteros || blVendedores},
        {QStringLiteral("sbmOpCM"), QStringLiteral("Cuadre Monetario de Rutero"), blRuteros},
        {QStringLiteral("sbmOpCV"), QStringLiteral("Cuadre de Rutero"), blRuteros},
        {QStringLiteral("sbmDfCm"), QStringLiteral("Definición de Comisiones"), blComision},
        {QStringLiteral("sbmCtLt"), QStringLiteral("Control de Lotes"), blLotes},
        {QStringLiteral("sbmOpPd"), QStringLiteral("Producción"), blProduccion},
        {QStringLiteral("sbmTllr"), QStringLiteral("Taller"), blTaller},
        {QStringLiteral("sbmDfPt"), QStringLiteral("Definición de Puntos"), !stPuntosCP.isEmpty()},
    };
}

void AplicarPreferenciasMenu(const std::function<void(const QString& item, bool visible)>& fijar)
{
    for (const ElementoMenuPreferencia& e : ElementosMenuPreferencias()) {
        // Skipping active items means this function can only hide: a feature turned on later does
        // not get its item back through here.
        if (e.activo) continue;
        fijar(e.item, false);
        if (e.item == QLatin1String("sbmCtLt")) fijar(QStringLiteral("sepLts"), false);
    }
}

} // namespace zelbo
