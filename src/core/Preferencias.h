#pragma once
// Database-wide preferences (table Preferencias) copied into shared settings once per start-up,
// and the menu items whose feature they switch off.

#include "core/Dinero.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace zelbo {

inline bool blCajaVentas = false;
inline bool blPagoConDocsVenta = false;
inline bool blEquipoAutorizado = false;
inline bool blClienteAlPie = false;
inline bool blVentaSinExist = false;
inline bool blRuteros = false;
inline bool blFacturarVendedor = true;
inline bool blOrdenEnEspera = false;
inline bool blSalaDeVentaVendedor = false;
inline bool blIniciarVentaAuto = false;
inline bool blNumerosDeSerie = false;
inline bool blPesoDeProductos = false;
inline bool blCostoPromedio = false;
inline bool blCostoMayor = false;
inline Dinero cyImpuestoVentas;
inline QString stFormulaPrecio;
inline QString stFormulaGanancia;
inline bool blDespacho = false;
inline bool blNoCentavos = false;
inline QString stFormulaComision;
inline bool blComision = false;
inline bool blConsolidar = false;
inline bool blDifAhorroDesc = false;
inline bool blPreciosBase = false;
inline QString stDocPredVenta;
inline bool blPreciosDiscresion = false;
inline Dinero cyVarianteMaxPrecio;
inline bool blDiscresionDescuento = false;
inline bool blDescripcionPS = false;
inline bool blNotasObservaciones = false;
inline bool blImpresionInmediata = false;
inline bool blCodigoVendedor = false;
inline bool blColCombo = false;
inline bool blDerivados = false;
inline bool blLotes = false;
inline bool blProduccion = false;
inline QString stDescripFamilias = QStringLiteral("Familia");
inline QString stDescripMarcas = QStringLiteral("Marca");
inline bool blVendedores = false;
inline bool blDescuento = false;
inline bool blTaller = false;
inline bool blListaPreciosH = false;
inline bool blNoPreciosLista = false;
inline bool blDetalleCombo = false;
inline bool blPrecioComboDetalle = false;
inline QString stDocPredCaja;
inline bool blUnidades = false;
inline Dinero cyCostoVentas;
inline bool blSoloDescripcion = false;
inline QString stEtiquetaNSerie;
inline QString stEtiquetaConsignacion;
inline bool blDescCompraDistribuido = false;
inline bool blDolares = false;
inline bool blDescDistribuido = false;
inline bool blMultiVentas = false;
inline bool blDocsEnCobro = true;
inline bool blPreciosDescrip = false;
inline bool blUnirPDSN = false;
inline bool blPrecioIngreso = false;
inline bool blPrecioComoCosto = false;
inline QString stFormatoPrecio = QStringLiteral("0.00");
inline QString stFormatoPorcentaje = QStringLiteral("0.00");
inline QString stLogo;
inline QString stPuntosCP;
inline bool blColumnaDesc = false;
inline QString stCodigoCosto;
inline bool blNoDetalle = false;

/// Caption of salespeople: "Vendedores-Ruteros" with route sellers, else "Vendedores".
inline QString stTituloVendedores = QStringLiteral("Vendedores");
/// Letters of the cost code, position d standing for the digit d.
inline std::array<QString, 10> stLetrasCosto;

/// Loads every preference. Each load starts from the defaults, so a flag switched off in the
/// table since the last load is off again. An error stops the loader with a message; the
/// properties not read yet keep their defaults.
void CargarPreferencias();

/// Puts every preference setting back to its default.
void PreferenciasPorOmision();

/// Sets the global of one property from its stored text by the rules CargarPreferencias reads it
/// with (the preferences screen applies what it saved through here). False for a name it does
/// not load.
bool AplicarPreferencia(const QString& Propiedad, const QString& Valor);

/// One feature-controlled menu item: its caption and whether its feature is on.
struct ElementoMenuPreferencia {
    QString item;     ///< object name in the menu tree ("sbmCaja")
    QString titulo;   ///< caption the item takes
    bool activo;      ///< the feature is on; when off the item is hidden and its Tag is "1"
};
/// The feature-controlled items in their order, evaluated on the current preferences.
std::vector<ElementoMenuPreferencia> ElementosMenuPreferencias();

/// Calls fijar(item, false) for every menu item whose feature is off; the separator "sepLts"
/// follows "sbmCtLt". Items whose feature is on are left alone, so the user's rights decide.
/// The menu also closes the cash desk when "sbmCaja" is hidden, gives "sbmMisc" the caption
/// "Datos Varios" and takes the other captions and Tags from ElementosMenuPreferencias.
void AplicarPreferenciasMenu(const std::function<void(const QString& item, bool visible)>& fijar);

} // namespace zelbo
