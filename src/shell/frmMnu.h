#pragma once
// The hidden menu form: every command of the program hangs in its tree. The main window pops
// its four top menus up, the log-in fits it to the user's rights, the preferences hide the
// items of switched-off features.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QMenuBar;

namespace zelbo {

/// One entry of the tree as designed: name (prefix mnu/sbm/sub/sep/fin), caption, depth.
struct EntradaMenu {
    const char* nombre;
    const char* titulo;
    int nivel;
};
/// Every entry in tree order (the order in which the log-in walk visits them).
const QList<EntradaMenu>& EntradasMenu();
/// Permission codes of the right-controlled items, in tree order ("UsMt", "RsFc", …).
QStringList CodigosPermiso();

class frmMnu : public QWidget {
    Q_OBJECT
public:
    explicit frmMnu(QWidget* parent = nullptr);
    ~frmMnu() override;

    /// Entries in tree order; a menu entry is its menu's action.
    const QList<QAction*>& Entradas() const { return entradas_; }
    QAction* Entrada(const QString& nombre) const { return porNombre_.value(nombre); }
    /// The menu opened by a "mnu" entry (mnuSistema, mnuHerra, …, mnuVentanas).
    QMenu* Menu(const QString& nombre) const;

    /// Runs the command of an item as a click on it would.
    void Ejecutar(const QString& nombre);
    /// Calculator toggle; other screens call it on their F4 key.
    void subHrCc_Click();
    void subRlDg_Click();
    /// Opens a sales window; the sales screen calls it too.
    void sbmVnta_Click();

    /// The reprint sales window the form keeps (one per loaded menu form).
    QPointer<QWidget> frmReimpresionVenta;

private:
    void construir();

    QMenuBar* barra_ = nullptr;
    QList<QAction*> entradas_;
    QHash<QString, QAction*> porNombre_;
};

/// The menu form of the session, loaded by its first use.
frmMnu& Mnu();
/// True while a menu form is loaded.
bool MnuCargado();
/// Unloads the menu form (session close); the next use loads a fresh tree.
void DescargarMnu();

/// The log-in's walk: shows the items whose code occurs in `permisos` (case-sensitive piece
/// of the text), hides and disables the others, tidies separators, and hides a menu that
/// would be left empty.
void AplicarPermisos(frmMnu& mnu, const QString& permisos);
/// True unless the log-in's walk withheld the item from the user. (A hidden action also reads
/// as disabled, so its enabled state cannot tell.)
bool Permitido(const QAction* item);
/// Hides the items of switched-off features and sets the captions the preferences decide.
void AplicarPreferencias(frmMnu& mnu);

/// Open-sales counter of the multi-sales mode.
inline int inContVentas = 0;

} // namespace zelbo
