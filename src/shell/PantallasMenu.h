#pragma once
// Which screen each menu item opens, and how. Screens of later folders register a maker under
// their name (one line each, see RegistrarPantalla); an item whose screen nobody registered
// opens nothing.

#include <QString>
#include <QWidget>
#include <functional>

namespace zelbo {

enum class Apertura {
    Modal,     ///< shown and waited for, then released
    Frente,    ///< shown without waiting, brought to the front, normal window state
    SinEspera, ///< shown without waiting, left where it is; chosen again while open, brought to the front
};

struct PantallaMenu {
    const char* item;
    const char* pantalla;
    Apertura modo;
};

/// Item → screen, one line per item; items with a command of their own (backup, session,
/// calculator, sales window, reprint) are not listed here.
inline constexpr PantallaMenu kPantallasMenu[] = {
    {"subUsAc", "frmUsuario", Apertura::Modal},
    {"sbmUsMt", "frmUsuarios", Apertura::Modal},
    {"sbmRsFc", "frmResoluciones", Apertura::Modal},
    {"sbmBdSv", "frmBodPVenta", Apertura::Modal},
    {"sbmCjas", "frmCajas", Apertura::Modal},
    {"sbmQuib", "frmQuib", Apertura::Frente},
    {"sbmSinc", "frmSincronizacion", Apertura::Frente},
    {"sbmPfSt", "frmPreferencias", Apertura::Modal},
    {"subAcerca", "frmAcerca", Apertura::Modal},
    {"sbmCtPr", "frmProductos", Apertura::Frente},
    {"sbmCtSr", "frmServicios", Apertura::Modal},
    {"sbmCtPs", "frmPrecios", Apertura::Frente},
    {"sbmCtCl", "frmClientes", Apertura::Frente},
    {"sbmCtPv", "frmProveedores", Apertura::Modal},
    {"sbmCtVn", "frmVendedores", Apertura::Modal},
    {"sbmMisc", "frmMisc", Apertura::Modal},
    {"sbmCnBc", "frmCuentas", Apertura::Modal},
    {"sbmOrCp", "frmOCompras", Apertura::Frente},
    {"sbmCmpr", "frmCompras", Apertura::Frente},
    {"sbmCaja", "frmCaja", Apertura::Frente},
    {"sbmOrEs", "frmOrdenesE", Apertura::Frente},
    {"sbmDspa", "frmDespacho", Apertura::Frente},
    {"sbmOpCV", "frmCuadreVendedor", Apertura::Frente},
    {"sbmOpCM", "frmPagoVentaConsig", Apertura::Frente},
    {"sbmCtLt", "frmControLotes", Apertura::Frente},
    {"sbmOpEg", "frmConciliacion", Apertura::Frente},
    {"sbmOpIn", "frmIngresos", Apertura::Frente},
    {"sbmOpTp", "frmTraspasos", Apertura::Frente},
    {"sbmOpPd", "frmProduccion", Apertura::Frente},
    {"sbmTllr", "frmOrdenServicio", Apertura::Frente},
    {"sbmClCc", "frmCuentasC", Apertura::Frente},
    {"sbmClNC", "frmNotaCreditoC", Apertura::Modal},
    {"sbmClND", "frmNotaDebitoC", Apertura::Modal},
    {"sbmPvCp", "frmCuentasP", Apertura::Frente},
    {"sbmPvNC", "frmNotaCredito", Apertura::Modal},
    {"sbmPvND", "frmNotaDebito", Apertura::SinEspera},
    {"sbmMvCj", "frmMovCaja", Apertura::Frente},
    {"sbmCnDp", "frmMovCuentas", Apertura::Modal},
    {"sbmCnCh", "frmCheques", Apertura::Modal},
    {"sbmCnCc", "frmConciliacionC", Apertura::Frente},
    {"sbmAnVn", "frmAnulacionVentas", Apertura::Frente},
    {"sbmAnTr", "frmAnulacionTrans", Apertura::Frente},
    {"sbmCrCj", "frmCorteCaja", Apertura::Frente},
    {"sbmDfPt", "frmComisiones:puntos", Apertura::Frente},
    {"sbmDfCm", "frmComisiones:comisiones", Apertura::Frente},
    {"sbmKrNS", "frmKardexNSerie", Apertura::Frente},
    {"sbmRpts", "frmReportes", Apertura::Frente},
};

/// Makes a screen ready to be shown: creates it and sets what the menu sets before showing
/// it (`lblLlamada`, `Cargado`, `byLlamada`, …). Return nullptr to open nothing.
using CrearPantalla = std::function<QWidget*()>;

/// Registers the maker of a screen under its name in kPantallasMenu (or under one of the
/// further names the menu asks for: "frmVentas", "frmVentas:reimpresion", "frmReimpresion").
/// A screen opened "front" is kept and shown again while it is open.
void RegistrarPantalla(const QString& pantalla, CrearPantalla crear);
bool PantallaRegistrada(const QString& pantalla);
/// What the menu does to the kept screen of that name when its item is chosen again while the
/// screen is open, before bringing it to the front (the price list reads its items again).
using ReabrirPantalla = std::function<void(QWidget*)>;
void RegistrarReapertura(const QString& pantalla, ReabrirPantalla reabrir);
/// Creates a registered screen without showing it (nullptr when none is registered).
QWidget* CrearPantallaRegistrada(const QString& pantalla);

/// The loaded screen of that name, loaded now without being shown when it is not (nullptr when
/// none is registered). It stays loaded, and the menu shows it, until it closes or the session does.
QWidget* CargarPantalla(const QString& pantalla);
/// Opens a screen by name and mode; false when nothing is registered under the name.
bool AbrirPantalla(const QString& pantalla, Apertura modo);
/// Unloads the kept screen of that name, if it is loaded and agrees to close.
void CerrarPantalla(const QString& pantalla);
/// Releases the screens kept from earlier openings (the session close).
void OlvidarPantallas();
/// Shows a window without waiting, brings it to the front and sets the normal window state.
void MostrarAlFrente(QWidget* w);

} // namespace zelbo
