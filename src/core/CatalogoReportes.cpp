/*
 * Turns a category title and a bit value into a report title, and a three-letter code into a
 * category title. Each category has a constant list that pairs bits with functions building the
 * title from the preferences passed in, so a report that is switched off yields an empty text at
 * the lookup while the lists stay as they are. listaDe picks the list by upper-cased title, and
 * TituloReporte then scans it for the bit. A title from TituloCategoria can go straight into
 * TituloReporte, provided both get the same preferences, since the salespeople caption depends on
 * them.
 */
#include "core/CatalogoReportes.h"

#include "core/Preferencias.h"

#include <functional>
#include <initializer_list>

namespace zelbo {

namespace {

struct Reporte {
    int bit;
    // Run at each lookup and not stored as a text, because some titles depend on the preferences;
    // an empty result means the report is switched off.
    std::function<QString(const PreferenciasReportes&)> titulo;
};

using Lista = std::initializer_list<Reporte>;

// A fixed title, or one that exists only while `condicion` holds.
Reporte fijo(int bit, const char* titulo, bool (*condicion)(const PreferenciasReportes&) = nullptr)
{
    const QString t = QString::fromUtf8(titulo);
    // Without a condition the title is unconditional. An unmet condition gives the same empty text
    // as an unknown bit, so callers cannot tell the two apart.
    return {bit, [t, condicion](const PreferenciasReportes& p) { return !condicion || condicion(p) ? t : QString(); }};
}

bool lotes(const PreferenciasReportes& p) { return p.blLotes; }
bool puntos(const PreferenciasReportes& p) { return !p.stPuntosCP.isEmpty(); }
bool series(const PreferenciasReportes& p) { return p.blNumerosDeSerie; }
bool derivados(const PreferenciasReportes& p) { return p.blDerivados; }
bool ruteros(const PreferenciasReportes& p) { return p.blRuteros; }
bool equipo(const PreferenciasReportes& p) { return p.blEquipoAutorizado; }

// A bit has meaning only inside its own category: 1 is "Fecha Vencimiento" here and "Ingresos" in
// kCaja. Lookups go by the number written, so entries may be reordered but not renumbered without
// changing what a caller's value finds.
const Lista kBodegas = {
    fijo(1, "Fecha Vencimiento", lotes), fijo(2, "Egresos"), fijo(4, "Existencia"), fijo(8, "Ingresos"),
    fijo(16, "Devolución por Cambios"), fijo(32, "Kardex"), fijo(64, "Stock Mínimo"), fijo(128, "Stock Máximo"),
};
const Lista kCaja = {
    fijo(1, "Ingresos"), fijo(2, "Egresos"), fijo(4, "Movimientos"), fijo(8, "Resumen de Caja"),
    fijo(16, "Resumen de Ventas"), fijo(32, "Estado de Resultados"),
};
const Lista kClientes = {
    fijo(1, "Abonos de Clientes"), fijo(2, "Listado de Clientes"), fijo(4, "Cuentas por Cobrar"),
    fijo(8, "Detalle Cuentas por Cobrar"), fijo(16, "Cuentas en Mora"), fijo(32, "Créditos por Fecha"),
    fijo(64, "Notas de Crédito (Todas)"), fijo(128, "Notas de Crédito (Pendientes)"), fijo(256, "Notas de Débito (Todas)"),
    fijo(512, "Notas de Débito (Pendientes)"), fijo(1024, "Consumo por Cliente"), fijo(2048, "Documentos Recibidos"),
    fijo(4096, "Puntos Acumulados", puntos), fijo(8192, "Puntos Cambiados", puntos),
};
const Lista kCompras = {
    fijo(1, "Ordenes de Compra"), fijo(2, "Compras por Documento"), fijo(4, "Detalle Compra"),
    fijo(8, "Números de Serie", series), fijo(16, "Acumulación de Compras"), fijo(32, "Resumen"),
    fijo(64, "Detalle Orden Compra"),
};
const Lista kProductos = {
    fijo(1, "Existencias Globales"), fijo(2, "Existencias por Fecha"), fijo(4, "Derivados", derivados),
    fijo(8, "Listado de Precios Pred."), fijo(16, "Listado General de Precios"),
    fijo(32, "Listado de Precios por Descripción"), fijo(64, "Productos"), fijo(128, "Productos y Derivados", derivados),
    fijo(256, "Números de Serie", series), fijo(512, "Existencias y Precios Globales"),
    fijo(1024, "Listado de Precios por Tipo de Cliente"), fijo(2048, "Rotacion de Inventario"),
};
// Bits 128 and 256 take their last word from the preferences; with the struct's defaults they read
// "Comisión por Familia" and "Comisión por Marca".
const Lista kVendedores = {
    fijo(1, "Detalle de Venta Por Vendedor"), fijo(2, "Productos Vendidos Por Vendedor"),
    fijo(4, "Cuadre de Ruteros", ruteros), fijo(8, "Ventas (Ruteros)", ruteros), fijo(16, "Diferencia en Cuadre", ruteros),
    fijo(32, "Ventas (Vendedores)"), fijo(64, "Comisión por Productos"),
    {128, [](const PreferenciasReportes& p) { return QStringLiteral("Comisión por ") + p.stDescripFamilias; }},
    {256, [](const PreferenciasReportes& p) { return QStringLiteral("Comisión por ") + p.stDescripMarcas; }},
    fijo(512, "Ventas Contado"), fijo(1024, "Ventas Crédito"), fijo(2048, "Total de Productos Vendidos Por Vendedor"),
    fijo(4096, "Comisión por Precios"), fijo(8192, "Resumen Comisión por Precios"), fijo(16384, "Comisión por Ventas"),
};
const Lista kProveedores = {
    fijo(1, "Abonos a Proveedores"), fijo(2, "Listado de Proveedores"), fijo(4, "Cuentas por Pagar"),
    fijo(8, "Notas de Crédito (Todas)"), fijo(16, "Notas de Crédito (Pendientes)"), fijo(32, "Detalle Cuentas por Pagar"),
};
// Bit 512 has the consignment label itself as its title, so an empty label makes the lookup answer
// as for a missing report. Values reach 65536, which does not fit in 16 bits.
const Lista kVentas = {
    fijo(1, "Detalle de Venta"), fijo(2, "Productos Vendidos"), fijo(4, "Servicios Vendidos"), fijo(8, "Ventas"),
    fijo(16, "Ventas por Resolución y Serie", equipo), fijo(32, "Ventas por Resolución y Serie (Anuladas)", equipo),
    fijo(64, "Bitácora de Resoluciones", equipo), fijo(128, "Ventas Anuladas"), fijo(256, "Utilidad"),
    {512, [](const PreferenciasReportes& p) { return p.stEtiquetaConsignacion; }},
    {1024, [](const PreferenciasReportes& p) { return QStringLiteral("Detalle de ") + p.stEtiquetaConsignacion; }},
    fijo(2048, "Consolidado por Unidades"), fijo(4096, "Rotación de Productos y Servicios"),
    fijo(8192, "Utilidad con Egresos"), fijo(16384, "Detalle de Servicios"), fijo(32768, "Resumen"),
    fijo(65536, "Cotizaciones"),
};
const Lista kServicios = {fijo(1, "Listado de Servicios")};
const Lista kCuentas = {
    fijo(1, "Cuentas"), fijo(2, "Ingresos a Cuentas"), fijo(4, "Egresos de Cuentas"), fijo(8, "Detalle de Ingresos"),
    fijo(16, "Movimientos"), fijo(32, "Documentos Emitidos"),
};
const Lista kUsuarios = {fijo(1, "Actividades de Usuarios"), fijo(2, "Inicios y Cierres de Sesión")};
const Lista kTaller = {fijo(1, "Ordenes de Servicio Pendientes"), fijo(2, "Ordenes de Servicio (Todas)")};
const Lista kGastos = {fijo(1, "Gastos Realizados"), fijo(2, "Resumen de Gastos")};

// The pointer refers to a list of static duration, so it stays valid after the local table is
// gone; null means no category has that title. Two titles, BODEGAS and SALAS DE VENTA, share one
// list.
const Lista* listaDe(const QString& categoria, const PreferenciasReportes& p)
{
    const QString c = categoria.toUpper();
    // Tested in this order; the salespeople caption is whatever the preferences make it.
    const std::pair<QString, const Lista*> orden[] = {
        {QStringLiteral("BODEGAS"), &kBodegas},
        {QStringLiteral("CAJA"), &kCaja},
        {QStringLiteral("CLIENTES"), &kClientes},
        {QStringLiteral("COMPRAS"), &kCompras},
        {QStringLiteral("PRODUCTOS"), &kProductos},
        {p.tituloVendedores().toUpper(), &kVendedores},
        {QStringLiteral("PROVEEDORES"), &kProveedores},
        {QStringLiteral("SALAS DE VENTA"), &kBodegas},
        {QStringLiteral("VENTAS"), &kVentas},
        {QStringLiteral("SERVICIOS"), &kServicios},
        {QStringLiteral("CUENTAS"), &kCuentas},
        {QStringLiteral("USUARIOS"), &kUsuarios},
        {QStringLiteral("TALLER"), &kTaller},
        {QStringLiteral("GASTOS"), &kGastos},
    };
    // The first match wins, so a salespeople caption equal to a title placed before it, such as
    // "Caja", finds that earlier list.
    for (const auto& [titulo, lista] : orden)
        if (titulo == c) return lista;
    return nullptr;
}

} // namespace

QString PreferenciasReportes::tituloVendedores() const
{
    // A caption set in the preferences wins over the one blRuteros implies.
    if (!stTituloVendedores.isEmpty()) return stTituloVendedores;
    return blRuteros ? QStringLiteral("Vendedores-Ruteros") : QStringLiteral("Vendedores");
}

PreferenciasReportes PreferenciasReportes::actuales()
{
    PreferenciasReportes p;
    // The zelbo:: prefix is needed: inside the struct the bare name would mean the member, not the
    // loaded preference.
    p.blLotes = zelbo::blLotes;
    p.stPuntosCP = zelbo::stPuntosCP;
    p.blNumerosDeSerie = zelbo::blNumerosDeSerie;
    p.blDerivados = zelbo::blDerivados;
    p.blRuteros = zelbo::blRuteros;
    p.stDescripFamilias = zelbo::stDescripFamilias;
    p.stDescripMarcas = zelbo::stDescripMarcas;
    p.blEquipoAutorizado = zelbo::blEquipoAutorizado;
    p.stEtiquetaConsignacion = zelbo::stEtiquetaConsignacion;
    p.stTituloVendedores = zelbo::stTituloVendedores;
    return p;
}

QString TituloReporte(const QString& Categoria, int Bit, const PreferenciasReportes& p)
{
    const Lista* lista = listaDe(Categoria, p);
    if (!lista) return {};
    // The bit is compared for equality, not as a mask: "caja" with 8 gives "Resumen de Caja",
    // while 3 finds nothing even though 1 and 2 exist.
    for (const Reporte& r : *lista)
        if (r.bit == Bit) return r.titulo(p);
    return {};
}

QString TituloCategoria(const QString& Codigo, const PreferenciasReportes& p)
{
    const QString c = Codigo.toUpper();
    // These titles must match those in listaDe but for letter case, or the category's reports can
    // no longer be found. The null title of VNE marks the one caption taken from the preferences.
    const std::pair<const char*, const char*> codigos[] = {
        {"BDG", "Bodegas"}, {"CJA", "Caja"}, {"CIN", "Clientes"}, {"CMR", "Compras"}, {"POU", "Productos"},
        {"VNE", nullptr}, {"POE", "Proveedores"}, {"SLS", "Salas de Venta"}, {"MVM", "Salas de Venta"},
        {"VNA", "Ventas"}, {"SRI", "Servicios"}, {"CET", "Cuentas"}, {"UUR", "Usuarios"}, {"TLE", "Taller"},
        {"GSO", "Gastos"},
    };
    for (const auto& [codigo, titulo] : codigos)
        if (c == QLatin1String(codigo)) return titulo ? QString::fromUtf8(titulo) : p.tituloVendedores();
    return {};
}

} // namespace zelbo
