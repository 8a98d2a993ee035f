/*
 * Builds the program's menu tree from one table and turns a chosen item into an action. The
 * constructor reads the table once into menus and actions, which callers then find by name or walk
 * in tree order. A click and a direct call both end in Ejecutar(), which tries the commands with
 * code of their own before it looks for a screen in kPantallasMenu. The form is created by the
 * first Mnu() call and dropped by DescargarMnu(), while the calculator and clock windows are held
 * outside it and can outlive it.
 */
#include "shell/frmMnu.h"

#include "shell/Ajustes.h"
#include "shell/PantallasMenu.h"
#include "shell/Respaldos.h"
#include "shell/Sesion.h"
#include "shell/frmCalculadora.h"
#include "shell/frmReloj.h"

#include "ui/EntradasDialogo.h"
#include "ui/EntregaTeclado.h"
#include "ui/ServiciosVentana.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <vector>

namespace zelbo {

// The order and the depth of the rows are the structure: construir() hangs a row under the last
// menu opened one level above it. A row below level 0 therefore needs an open menu at the level
// before, and a level 0 row has to be a menu itself. Names have to be unique, because the lookup
// by name keeps one action per name.
const QList<EntradaMenu>& EntradasMenu()
{
    static const QList<EntradaMenu> e = {
        {"mnuSistema", "Configuración", 0},
        {"subUsAc", "Usuario Actual", 1},
        {"sbmUsMt", "Mantenimiento de Usuarios", 1},
        {"sepUsu", "-", 1},
        {"sbmRsFc", "Resoluciones de Facturas", 1},
        {"sbmBdSv", "Bodegas/Salas de Venta", 1},
        {"sbmCjas", "Cajas", 1},
        {"sepCja", "-", 1},
        {"sbmQuib", "Configuración de Documentos", 1},
        {"sepQib", "-", 1},
        {"mnuHerra", "Herramientas", 1},
        {"sbmCpSg", "Copia de seguridad", 2},
        {"sbmExBd", "Exportar Base de Datos", 2},
        {"sbmImBd", "Importar Base de Datos", 2},
        {"sbmSinc", "Sincronización", 2},
        {"sepSnc", "-", 2},
        {"subHrCc", "Calculadora", 2},
        {"subRlDg", "Reloj Digital", 2},
        {"finHerr", "*", 2},
        {"sepHrr", "-", 1},
        {"sbmPfSt", "Preferencias del Sistema", 1},
        {"sepPrf", "-", 1},
        {"subAcerca", "Acerca de...", 1},
        {"sepAcr", "-", 1},
        {"subCerrar", "Cerrar Sesión", 1},
        {"subSalir", "Salir", 1},
        {"finConf", "*", 1},
        {"mnuCatalogos", "Catálogos", 0},
        {"sbmCtPr", "Productos", 1},
        {"sbmCtSr", "Servicios", 1},
        {"sbmCtPs", "Precios", 1},
        {"sepCt1", "-", 1},
        {"sbmCtCl", "Clientes", 1},
        {"sbmCtPv", "Proveedores", 1},
        {"sbmCtVn", "Vendedores", 1},
        {"sepCt2", "-", 1},
        {"sbmMisc", "Familas/Marcas", 1},
        {"sbmCnBc", "Cuentas Bancarias", 1},
        {"finCata", "*", 1},
        {"mnuOperacion", "Operación", 0},
        {"sbmOrCp", "Ordenes de Compra", 1},
        {"sbmCmpr", "Compra", 1},
        {"sepCmp", "-", 1},
        {"sbmVnta", "Venta", 1},
        {"sbmCaja", "Caja de Ventas", 1},
        {"sbmOrEs", "Ordenes en Espera", 1},
        {"sbmDspa", "Despacho de Mercadería", 1},
        {"sbmOpCV", "Cuadre de Rutero", 1},
        {"sbmOpCM", "Cuadre Monetario de Rutero", 1},
        {"sepVnt", "-", 1},
        {"sbmCtLt", "Control de Lotes", 1},
        {"sepLts", "-", 1},
        {"sbmOpEg", "Conciliación de Productos", 1},
        {"sbmOpIn", "Ingreso de Productos", 1},
        {"sbmOpTp", "Traspaso de Productos", 1},
        {"sbmOpPd", "Producción", 1},
        {"sbmTllr", "Taller", 1},
        {"finOper", "*", 1},
        {"mnuAdministracion", "Administración", 0},
        {"mnuCfCl", "Clientes", 1},
        {"sbmClCc", "Cuentas por cobrar", 2},
        {"sbmClNC", "Notas de Crédito", 2},
        {"sbmClND", "Notas de Débito", 2},
        {"finClie", "*", 2},
        {"mnuCfPv", "Proveedores", 1},
        {"sbmPvCp", "Cuentas por Pagar", 2},
        {"sbmPvNC", "Notas de Crédito", 2},
        {"sbmPvND", "Notas de Débito", 2},
        {"finProv", "*", 2},
        {"sepAd1", "-", 1},
        {"sbmMvCj", "Movimientos de Caja", 1},
        {"mnuMvCt", "Movimientos de Cuentas", 1},
        {"sbmCnDp", "Depósitos / Otros", 2},
        {"sbmCnCh", "Emisión de Cheques", 2},
        {"sbmCnCc", "Conciliación de Documentos", 2},
        {"finMvCt", "*", 2},
        {"sepMov", "-", 1},
        {"sbmAnVn", "Anulación de Ventas", 1},
        {"sbmAnTr", "Anulación de Transacciones", 1},
        {"sbmRIVn", "Reimpresión de Ventas", 1},
        {"sepAnl", "-", 1},
        {"sbmCrCj", "Corte de Caja", 1},
        {"sepCrt", "-", 1},
        {"sbmDfPt", "Definición de Puntos", 1},
        {"sbmDfCm", "Definición de Comisiones", 1},
        {"sbmKrNS", "Kardex Por No. Serie", 1},
        {"sbmRpts", "Reportes", 1},
        {"finAdmi", "*", 1},
        {"mnuVentanas", "Ventanas", 0},
        {"mnuVentana", "Ventana", 1},
    };
    return e;
}

QStringList CodigosPermiso()
{
    QStringList c;
    for (const EntradaMenu& e : EntradasMenu()) {
        const QString n = QString::fromUtf8(e.nombre);
        // The code is what follows the three-letter prefix, so "sbmCtPr" gives "CtPr". Items with
        // the prefix "sub", such as "subSalir", get no code.
        if (n.startsWith(QLatin1String("sbm"))) c << n.mid(3);
    }
    return c;
}

frmMnu::frmMnu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMnu"));
    construir();
    CentrarVentanasEn(this);
}

frmMnu::~frmMnu() = default;

void frmMnu::construir()
{
    barra_ = new QMenuBar(this);
    barra_->setObjectName(QStringLiteral("mnuBarra"));
    // The open menu of each depth while the table is read.
    std::vector<QMenu*> abiertos;
    for (const EntradaMenu& e : EntradasMenu()) {
        const QString nombre = QString::fromUtf8(e.nombre);
        const QString titulo = QString::fromUtf8(e.titulo);
        const QString prefijo = nombre.left(3);
        // Cutting the list to the row's depth closes the deeper menus, which leaves the parent at
        // the back. After "finHerr" (level 2) the list holds mnuSistema and mnuHerra; "sepHrr"
        // (level 1) shortens it to mnuSistema and is added there.
        abiertos.resize(size_t(e.nivel));
        QAction* a = nullptr;
        // "mnuVentana" has the menu prefix but becomes a plain action. It gets no command
        // connection either, since that is made for "sbm" and "sub" names.
        if (prefijo == QLatin1String("mnu") && nombre != QLatin1String("mnuVentana")) {
            QMenu* m = new QMenu(titulo, this);
            m->setObjectName(nombre);
            if (e.nivel == 0) barra_->addMenu(m);
            else abiertos.back()->addMenu(m);
            // The menu is represented by its own action, so hiding that entry hides the whole
            // submenu, and Menu() can get back from the entry to the menu.
            a = m->menuAction();
            abiertos.push_back(m);
        } else {
            // A separator with a text is drawn as a heading: the table's "-" would show.
            const bool separador = prefijo == QLatin1String("sep");
            a = new QAction(separador ? QString() : titulo, this);
            if (separador) a->setSeparator(true);
            // The closing rows stay in the entry list, where they mark the end of their menu, but
            // the user can neither see nor choose them.
            if (prefijo == QLatin1String("fin")) {
                a->setVisible(false);
                a->setEnabled(false);
            }
            if (nombre == QLatin1String("subHrCc") || nombre == QLatin1String("subRlDg")) a->setCheckable(true);
            abiertos.back()->addAction(a);
            if (prefijo == QLatin1String("sbm") || prefijo == QLatin1String("sub"))
                connect(a, &QAction::triggered, this, [this, a, nombre] {
                    // A click has already flipped a check mark; the toggle flips it itself.
                    if (a->isCheckable()) a->setChecked(!a->isChecked());
                    Ejecutar(nombre);
                });
        }
        a->setObjectName(nombre);
        entradas_.append(a);
        porNombre_.insert(nombre, a);
    }
}

QMenu* frmMnu::Menu(const QString& nombre) const
{
    // An unknown name gives a null entry, and a plain item has no menu, so both cases return null.
    QAction* a = Entrada(nombre);
    return a ? a->menu() : nullptr;
}

// The order of the tests matters: an item handled here by name does not reach the table search at
// the end. A name that matches nothing is ignored without a message.
void frmMnu::Ejecutar(const QString& nombre)
{
    if (nombre == QLatin1String("subHrCc")) return subHrCc_Click();
    if (nombre == QLatin1String("subRlDg")) return subRlDg_Click();
    if (nombre == QLatin1String("sbmVnta")) return sbmVnta_Click();
    if (nombre == QLatin1String("sbmCpSg")) return CopiaSeguridad();
    if (nombre == QLatin1String("sbmExBd")) return ExportarBaseDatos();
    if (nombre == QLatin1String("sbmImBd")) return ImportarBaseDatos();
    if (nombre == QLatin1String("subCerrar")) return CerrarSesion();
    if (nombre == QLatin1String("subSalir")) return CerrarZelboQK();
    if (nombre == QLatin1String("sbmRIVn")) {
        // On a station that is not authorised the reprint happens in one sales window of its own.
        if (EquipoAutorizado()) {
            AbrirPantalla(QStringLiteral("frmReimpresion"), Apertura::Frente);
            return;
        }
        // The pointer clears itself when the window is destroyed, so a living window is brought
        // back and a new one is created just after the old one is gone.
        if (!frmReimpresionVenta) frmReimpresionVenta = CrearPantallaRegistrada(QStringLiteral("frmVentas:reimpresion"));
        MostrarAlFrente(frmReimpresionVenta);
        return;
    }
    // These screens read who opened them when they load.
    if (nombre == QLatin1String("sbmCtPv") || nombre == QLatin1String("sbmCnDp") || nombre == QLatin1String("sbmCnCh"))
        byLlamada = 1;
    // byLlamada has to be set before this search, because opening the screen may load it at once.
    // The first row with the item's name decides.
    for (const PantallaMenu& p : kPantallasMenu)
        if (nombre == QLatin1String(p.item)) {
            AbrirPantalla(QString::fromUtf8(p.pantalla), p.modo);
            return;
        }
}

void frmMnu::sbmVnta_Click()
{
    // Without multi-sales there is one shared sales screen, which is brought to the front. With
    // it, every call creates another window.
    if (!MultiVentas()) {
        AbrirPantalla(QStringLiteral("frmVentas"), Apertura::Frente);
        return;
    }
    QWidget* w = CrearPantallaRegistrada(QStringLiteral("frmVentas"));
    if (!w) return;
    // Counted after the window exists, so a failed creation uses up no number. If the counter
    // stood at 2, this window is titled "Venta 3" and its label shows 3.
    ++inContVentas;
    const QString n = QString::number(inContVentas);
    w->setWindowTitle(QStringLiteral("Venta ") + n);
    if (QWidget* l = w->findChild<QWidget*>(QStringLiteral("lblContVenta"))) {
        // Set as a property, so the label's class need not be known here.
        l->setProperty("text", n);
        l->setVisible(true);
    }
    w->show();
    EsperarTeclado(w);
}

namespace {
// The guarded pointer turns null when the window is deleted from anywhere, and it belongs to no
// menu form. A window still open when a fresh, unchecked menu is loaded is taken over by the next
// toggle.
QPointer<QWidget>& calculadora()
{
    static QPointer<QWidget> c;
    return c;
}
QPointer<QWidget>& reloj()
{
    static QPointer<QWidget> r;
    return r;
}

// The check mark alone decides: set opens the window above all others, clear unloads it.
void alternar(QAction* item, QPointer<QWidget>& ventana, const std::function<QWidget*()>& crear)
{
    // Callers must leave the mark as it was. On a menu click Qt sets a clear mark, the handler in
    // construir() clears it again, and this line sets it, so the window opens just as it does for
    // a direct call.
    item->setChecked(!item->isChecked());
    if (item->isChecked()) {
        // A window that still exists but is hidden is thrown away, so the next line starts with a
        // new one. Deleting it empties the guarded pointer.
        if (ventana && !ventana->isVisible()) delete ventana.data();
        if (!ventana) ventana = crear();
        VentanaSiempreVisible(QStringLiteral("Enabled"), ventana);
        ventana->show();
    } else if (ventana) {
        // Closing first lets the window handle its close event, and the delete then frees it at
        // once. If closing already destroyed it, the pointer is null and the delete does nothing.
        ventana->close();
        delete ventana.data();
    }
}
} // namespace

void frmMnu::subHrCc_Click()
{
    QAction* a = Entrada(QStringLiteral("subHrCc"));
    alternar(a, calculadora(), [] { return new frmCalculadora; });
}

void frmMnu::subRlDg_Click()
{
    QAction* a = Entrada(QStringLiteral("subRlDg"));
    alternar(a, reloj(), [] { return new frmReloj; });
}

namespace {
QPointer<frmMnu>& mnuActual()
{
    static QPointer<frmMnu> m;
    return m;
}
} // namespace

// Asking for the form creates it, so code that just wants to know whether one is loaded has to use
// MnuCargado(). The reference must not be kept across DescargarMnu().
frmMnu& Mnu()
{
    if (!mnuActual()) mnuActual() = new frmMnu;
    return *mnuActual();
}

bool MnuCargado() { return !mnuActual().isNull(); }

void DescargarMnu()
{
    // The session closes from one of the form's own items: the form goes once that click has
    // returned, and the next use already loads a fresh one.
    if (mnuActual()) {
        mnuActual()->hide();
        mnuActual()->deleteLater();
    }
    // Cleared now instead of when the deletion happens, so MnuCargado() is false at once. The old
    // form and a fresh one may exist together for a moment.
    mnuActual() = nullptr;
}

} // namespace zelbo
