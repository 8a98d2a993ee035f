/*
 * Holds the fixed table of preferences and everything that works on it without widgets. The
 * position of an entry in the table is its index, and the value arrays, the box states and the
 * rules all rely on that same number. Reading turns database rows into an array by index, and
 * saving and applying walk such an array from start to end. The box rules work on an
 * EstadoBanderas in memory, where one change may set off further rules.
 */
#include "config/PropiedadesPreferencias.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"

#include <QSqlQuery>
#include <cmath>

namespace zelbo::config {

namespace {

using P = PaginaPreferencia;
constexpr P pgGen = P::General, pgProd = P::Productos, pgVGen = P::VentasGeneral, pgVImp = P::VentasImpresion;

// Order matters: the rules below name entries by position, such as 7 for "Vendedores" and 18 for
// "ColCombo". An entry inserted in the middle would shift the later ones and tie the rules to the
// wrong boxes. The database is keyed by name, so stored rows do not depend on the order.
const std::array<PropiedadPreferencia, kNumPreferencias> kTablaPreferencias = {{
    {"Logo", "txtLogo", pgGen, "Logotipo"},
    {"EquipoAutorizado", "1", pgGen, "Venta con Equipo Autorizado por la SAT"},
    {"ImpuestoVentas", "txtImpuesto", pgGen, "Impuesto sobre Ventas"},
    {"FormulaPrecio", "txtFormulaPrecio", pgGen, "Fórmula Precio"},
    {"FormulaGanancia", "txtFormulaGanancia", pgGen, "Fórmula % ganancia"},
    {"FormulaComision", "txtComision", pgGen, "Fórmula % Comisión"},
    {"FormatoPrecio", "txtFormatoPrecio", pgGen, "Formato Precio - %"},
    {"Vendedores", "1", pgGen, "Habilitar Vendedores"},
    {"Ruteros", "1", pgGen, "Vendedores Ruteros"},
    {"Comision", "1", pgGen, "Comisión por Familia y productos"},
    {"CodigoVendedor", "1", pgGen, "Código de Vendedor al final de la venta"},
    {"DescCompraDistribuido", "1", pgGen, "Descuento en compra distribuido"},
    {"Dolares", "1", pgGen, "Usar dolares para cuentas y compras"},
    {"Taller", "1", pgGen, "Habilitar Taller"},
    {"DescripFamilias", "txtDescripFamilias", pgProd, "Clasificación de Productos"},
    {"DescripMarcas", "txtDescripMarcas", pgProd, "Atributo de productos"},
    {"Derivados", "1", pgProd, "Utilizar Derivados"},
    {"Unidades", "1", pgProd, "Utilizar unidades de medida"},
    {"ColCombo", "1", pgProd, "Opciones de Colección y Combo"},
    {"PrecioComboDetalle", "1", pgProd, "Definir Precio de combos por detalle"},
    {"PesoDeProductos", "1", pgProd, "Definir Peso de los Productos"},
    {"PreciosBase", "1", pgProd, "Utilizar Precios Base "},
    {"Lotes", "1", pgProd, "Control de Lotes"},
    {"CostoPromedio", "1", pgProd, "Utilizar Costo Promedio Ponderado"},
    {"CostoMayor", "1", pgProd, "Utilizar Costo Mayor"},
    {"ListaPreciosH", "1", pgProd, "Busqueda de precios por tipo Cliente"},
    {"PreciosDescrip", "1", pgProd, "Busqueda de precios por Descripcion"},
    {"DocPredVenta", "dcbDocRg", pgVGen, "Documento pred. de venta"},
    {"MultiVentas", "1", pgVGen, "Usar multi-ventanas para ventas"},
    {"VentaSinExist", "1", pgVGen, "permitir ventas sin existencias"},
    {"IniciarVentaAuto", "1", pgVGen, "Iniciar Venta Automaticamente (limpiar)"},
    {"Consolidar", "1", pgVGen, "Consolidar el listado de productos"},
    {"Despacho", "1", pgVGen, "Despacho de mercadería"},
    {"OrdenEnEspera", "1", pgVGen, "Ordenes en Espera"},
    {"PagoConDocsVenta", "1", pgVGen, "Permitir Pagos de Venta Con Documento"},
    {"ClienteAlPie", "1", pgVGen, "Solicitar datos del cliente al final"},
    {"SalaDeVentaVendedor", "1", pgVGen, "Mostrar Sala de venta/Vendedor"},
    {"CajaVentas", "1", pgVGen, "Habilitar Caja Central para cobro"},
    {"DocPredCaja", "dcbDocRgCaja", pgVGen, "Documento pred. de Caja"},
    {"ImpresionInmediata", "1", pgVImp, "Imprimir inmediatamente"},
    {"DescripcionPS", "1", pgVImp, "Imprimir descripción de productos y Servicios"},
    {"SoloDescripcion", "1", pgVImp, "Solo Descripción"},
    {"NotasObservaciones", "1", pgVImp, "Imprimir Notas / Observaciones"},
    {"UnirPDSN", "1", pgVImp, "Imprimir Producto, Descripción y Notas"},
    {"PreciosDiscresion", "1", pgVImp, "Cambiar Precios a discresión"},
    {"NumerosDeSerie", "1", pgProd, "Control de Numeros de Serie"},
    {"EtiquetaNSerie", "txtEtiquetaNSerie", pgProd, "Etiqueta de Impresión"},
    {"DiscresionDescuento", "1", pgVImp, "Descuento dinámico por producto"},
    {"VarianteMaxPrecio", "txtMax", pgVImp, "Maximo % de descuento sin clave"},
    {"Descuento", "1", pgVImp, "Descuento global en ventas"},
    {"DescDistribuido", "1", pgVImp, "Distribuido en el detalle actual"},
    {"DifAhorroDesc", "1", pgVImp, "Diferencia de precio Base aplicado como desc."},
    {"NoCentavos", "1", pgVImp, "Aproximar precios para evitar centavos"},
    {"NoPreciosLista", "1", pgVImp, "No permitir cambio de precios por lista"},
    {"Produccion", "1", pgGen, "Habilitar Producción"},
    {"EtiquetaConsignacion", "txtConsignacion", pgVGen, "Etiqueta para consignación"},
    {"DetalleCombo", "1", pgProd, "Cargar Detalle de Combos"},
    {"PuntosCP", "txtPuntosCP", pgVImp, "Puntos por Quetzal"},
    {"PrecioIngreso", "1", pgGen, "Precio en Ingreso de productos"},
    {"PrecioComoCosto", "1", pgGen, "Precio como Costo en Ingresos/Egresos"},
    {"FormatoPorcentaje", "txtFormatoPrc", pgGen, "Formato Precio - %"},
    {"ColumnaDesc", "1", pgVGen, "Columna Descuento Visible"},
    {"CodigoCosto", "txtCodigoCosto", pgProd, "Codificacion Costo"},
    {"NoDetalle", "1", pgVImp, "No imprimir detalle venta (solo servicio)"},
}};

// A box ticked or unticked by a rule runs its own rule, as a click would.
void ponerBandera(EstadoBanderas& e, int indice, bool valor)
{
    // Stopping when the value is already right is what ends the chain between paired rules.
    // Ticking 23 unticks 24, whose rule asks for 23 to be ticked; it already is, so nothing more
    // runs.
    if (e.marcada[size_t(indice)] == valor) return;
    e.marcada[size_t(indice)] = valor;
    AplicarRegla(e, indice);
}

// Only the enabled state follows the parent; the children's ticks stay as they are.
void habilitarDependientes(EstadoBanderas& e, int padre, std::initializer_list<int> hijos)
{
    for (int h : hijos) e.habilitada[size_t(h)] = e.marcada[size_t(padre)];
}

// Children are unticked whichever way the parent went, so a parent's rule has to run before its
// children receive their values. Each parent has a lower index than its children, so setting the
// boxes in index order keeps the loaded ticks.
void reglaDependientes(EstadoBanderas& e, int padre, std::initializer_list<int> hijos)
{
    for (int h : hijos) ponerBandera(e, h, false);
    habilitarDependientes(e, padre, hijos);
}

} // namespace

const std::array<PropiedadPreferencia, kNumPreferencias>& PropiedadesPreferencias() { return kTablaPreferencias; }

// An index outside the table gives an empty name, which callers such as ValorPorOmision may pass
// on without a check.
QString NombrePropiedad(int Index)
{
    if (Index < 0 || Index >= kNumPreferencias) return QString();
    return QString::fromLatin1(kTablaPreferencias[size_t(Index)].nombre);
}

int IndicePropiedad(const QString& Nombre)
{
    for (int i = 0; i < kNumPreferencias; ++i)
        if (Nombre == QLatin1String(kTablaPreferencias[size_t(i)].nombre)) return i;
    // 0 is also the index of "Logo", so a caller with a name from outside must ask EsPropiedad
    // first.
    return 0;
}

bool EsPropiedad(const QString& Nombre)
{
    // The first entry is compared by name because its index equals the answer for an unknown name.
    return Nombre == QLatin1String(kTablaPreferencias[0].nombre) || IndicePropiedad(Nombre) != 0;
}

QString ValorPorOmision(int indice)
{
    // Looking up by name instead of number keeps these defaults right if the table order changes.
    const QString nombre = NombrePropiedad(indice);
    if (nombre == QLatin1String("FormatoPrecio") || nombre == QLatin1String("FormatoPorcentaje")) return QStringLiteral("0.00");
    if (nombre == QLatin1String("DescripFamilias")) return QStringLiteral("Familia");
    if (nombre == QLatin1String("DescripMarcas")) return QStringLiteral("Marca");
    if (nombre == QLatin1String("EtiquetaNSerie")) return QStringLiteral("N/Serie");
    if (nombre == QLatin1String("EtiquetaConsignacion")) return QStringLiteral("Consignación");
    return QString();
}

void AplicarRegla(EstadoBanderas& e, int indice)
{
    if (indice < 0 || indice >= kNumPreferencias) return;
    const bool m = e.marcada[size_t(indice)];
    // The rules come in four kinds: parents that reset and enable their children, pairs that
    // exclude each other, one pair that must differ, and boxes that only enable or show other
    // controls.
    switch (indice) {
    case 7: reglaDependientes(e, 7, {8, 9, 10}); break;
    case 18: reglaDependientes(e, 18, {19, 56}); break;
    case 40: reglaDependientes(e, 40, {41}); break;
    case 49: reglaDependientes(e, 49, {50}); break;
    // 22 and 58 cannot both be ticked, and the one set last wins. Unticking either leaves the
    // other alone, so both may be off. The pair 25 and 26 works the same way.
    case 22: if (m) ponerBandera(e, 58, false); break;
    case 58: if (m) ponerBandera(e, 22, false); break;
    case 25: if (m) ponerBandera(e, 26, false); break;
    case 26: if (m) ponerBandera(e, 25, false); break;
    // 23 and 24 are opposites: unticking one ticks the other, so one of them is on after either
    // rule has run.
    case 23: ponerBandera(e, 24, !m); break;
    case 24: ponerBandera(e, 23, !m); break;
    case 37: e.docCajaVisible = m; break;
    case 45: e.etiquetaNSerieHabilitada = m; break;
    case 47: e.maxDescuentoHabilitado = m; break;
    default: break;
    }
}

// Repeats the enabling half of the rules from the current ticks. It avoids ponerBandera, so no
// child loses its value and no other rule is set off. The parent and child lists must match those
// in AplicarRegla.
void AjustarHabilitados(EstadoBanderas& e)
{
    habilitarDependientes(e, 7, {8, 9, 10});
    habilitarDependientes(e, 18, {19, 56});
    habilitarDependientes(e, 40, {41});
    habilitarDependientes(e, 49, {50});
    e.docCajaVisible = e.marcada[37];
    e.etiquetaNSerieHabilitada = e.marcada[45];
    e.maxDescuentoHabilitado = e.marcada[47];
}

std::optional<bool> LeerBandera(const QString& valor)
{
    // Rounding comes before the comparison: "0.6" counts as 1 and is ticked, while "2" fits
    // neither state and gives no value.
    const double n = std::round(Val(valor));
    if (n == 0) return false;
    if (n == 1) return true;
    return std::nullopt;
}

std::array<std::optional<QString>, kNumPreferencias> LeerTablaPreferencias()
{
    std::array<std::optional<QString>, kNumPreferencias> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Propiedad, Valor FROM Preferencias"));
    while (q.next()) {
        const QString nombre = q.value(0).toString();
        // Without this test an unknown name would get index 0 and overwrite the logo's value.
        if (!EsPropiedad(nombre)) continue;
        // A stored null becomes an empty string, so that an empty optional means only that the
        // property has no row.
        r[size_t(IndicePropiedad(nombre))] = q.value(1).isNull() ? QString() : q.value(1).toString();
    }
    return r;
}

void GuardarTablaPreferencias(const ValoresPreferencias& valores)
{
    // One transaction for the whole loop: if a statement throws, confirmar is not reached and no
    // half-written set of preferences remains.
    Transaccion t;
    for (int i = 0; i < kNumPreferencias; ++i) {
        const PropiedadPreferencia& p = kTablaPreferencias[size_t(i)];
        // The conflict clause depends on Propiedad being unique. An existing row takes only the
        // new Valor; the Tipo sent here counts just for a row being inserted.
        EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor, Tipo) VALUES (?, ?, ?) "
                                   "ON CONFLICT (Propiedad) DO UPDATE SET Valor = excluded.Valor"),
                    {QString::fromLatin1(p.nombre), valores[size_t(i)], p.esBandera() ? 1 : 2});
    }
    t.confirmar();
}

void AplicarValoresPreferencias(const ValoresPreferencias& valores)
{
    for (int i = 0; i < kNumPreferencias; ++i) AplicarPreferencia(NombrePropiedad(i), valores[size_t(i)]);
    // The caption depends on blRuteros, so it is chosen after the loop has applied the new values.
    stTituloVendedores = blRuteros ? QStringLiteral("Vendedores-Ruteros") : QStringLiteral("Vendedores");
}

// Rounds to two decimals before making the text: 7.126 is stored as 7.13.
QString TextoPorcentaje(double valor) { return TextoValor(QVariant(Redondear(valor, 2))); }

} // namespace zelbo::config
