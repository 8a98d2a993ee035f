/*
 * Gives screens their shared behaviour and their grids a filter row. PrepararPantalla puts a
 * screen on the list the windows menu is built from and hangs an object on it that handles
 * dragging and the right button, while two filters on the application itself adjust what is typed
 * in text fields and date boxes. FilaFiltro passes the text of its cells to FiltroGrid::setFiltro,
 * and aplicar works out which rows stay, so that filterAcceptsRow can look the answer up. The
 * helper objects are children of what they watch and go with it.
 */
#include "ui/Pantalla.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "ui/Aplicacion.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace zelbo {

namespace {

// A property set on the window by AcentoGrave. FiltroAcento looks it up at each key, so fields
// need no registration of their own.
const char* const kAcento = "zelboAcentoGrave";

// Deleted screens leave null pointers behind, which each call removes before it returns the list.
// A screen that is only hidden or closed without being deleted stays, and the positions of later
// screens move up when one goes.
QList<QPointer<QWidget>>& cargadas()
{
    static QList<QPointer<QWidget>> lista;
    lista.removeAll(QPointer<QWidget>());
    return lista;
}

bool esCampoTexto(QObject* o)
{
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) ||
           qobject_cast<QAbstractSpinBox*>(o);
}

// One filter for the whole application, so that fields created after the screen (grid cell
// editors, pop-up lists) are covered as well.
class FiltroAcento final : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::InputMethod) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !esCampoTexto(o) || !w->window()->property(kAcento).toBool()) return false;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->text().contains(QLatin1Char('\''))) return false;
            QString t = k->text();
            t.replace(QLatin1Char('\''), QLatin1Char('`'));
            // The replacement holds no apostrophe, so this same filter lets it through when it is
            // sent; otherwise it would be replaced without end.
            QKeyEvent nuevo(QEvent::KeyPress, Qt::Key_QuoteLeft, k->modifiers(), t, k->isAutoRepeat(), k->count());
            QCoreApplication::sendEvent(o, &nuevo);
            return true;
        }
        // Text composed by an input method arrives as a commit string and not as a key press. The
        // text still being composed and the range to replace are carried over unchanged, so only
        // the apostrophe differs.
        auto* im = static_cast<QInputMethodEvent*>(e);
        if (!im->commitString().contains(QLatin1Char('\''))) return false;
        QString t = im->commitString();
        t.replace(QLatin1Char('\''), QLatin1Char('`'));
        QInputMethodEvent nuevo(im->preeditString(), im->attributes());
        nuevo.setCommitString(t, im->replacementStart(), im->replacementLength());
        QCoreApplication::sendEvent(o, &nuevo);
        return true;
    }
};

// Dates typed into any date box as the user means them. After the digits that fill a section
// the box already stands on the next one, so a separator typed there is taken as typed and goes
// no further ("31/01/2027" became 31/12/2026); "-" and "." separate as "/" does. A month or year
// typed after the day keeps that day, where the box would have cut it to the month's last
// (29/02 typed while the year read 2026); a day the date cannot hold is refused with a message
// where the typing ends, instead of being cut. A click leaves the cursor inside a section, where
// the box takes no digit at all: the first digit typed after it replaces the section clicked, as
// it replaces the first one after a Tab.
class FiltroFechas final : public QObject {
public:
    // Returning true keeps the key from the box, either because it is refused or because the box
    // already got it, or a substitute, through enviar. What passes between one event and the next
    // is kept as properties of each date box, so one filter serves them all.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Set while this filter sends a key or a date to the box itself. Without it the key sent
        // would come back here and be handled again without end.
        if (enCurso_) return false;
        if (e->type() == QEvent::MouseButtonRelease) {
            // The click lands on the box's own text field.
            if (auto* dueno = qobject_cast<QDateTimeEdit*>(o->parent()); dueno && qobject_cast<QLineEdit*>(o))
                dueno->setProperty(kClic, true);
            return false;
        }
        auto* fecha = qobject_cast<QDateTimeEdit*>(o);
        if (!fecha) return false;
        if (e->type() == QEvent::FocusIn) {
            // The remembered day belongs to one visit to the box; one left from an earlier visit
            // would be put back into a date the user has since left.
            fecha->setProperty(kDia, QVariant());
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        QLineEdit* caja = fecha->findChild<QLineEdit*>();
        const auto seccion = fecha->currentSection();
        // Sections of time, and a box without a text field, are left to Qt.
        if (!caja || !(seccion & (QDateTimeEdit::DaySection | QDateTimeEdit::MonthSection | QDateTimeEdit::YearSection))) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // The mark of the click serves one key, whichever it is: it is cleared here before the key
        // is looked at, so a later digit does not select the section again and replace what was
        // just typed.
        const bool trasClic = fecha->property(kClic).toBool();
        fecha->setProperty(kClic, QVariant());
        if (trasClic && t.size() == 1 && t.at(0).isDigit() && !caja->hasSelectedText()) fecha->setSelectedSection(seccion);
        // These keys end the typing. When fechaCompleta refuses the date the key is swallowed, so
        // the focus stays in the box.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return !fechaCompleta(fecha);
        // Arrows, deletions and other keys may change the day themselves, so the remembered one no
        // longer holds.
        if (t.size() != 1 || !(t.at(0).isDigit() || QStringLiteral("/-.").contains(t.at(0)))) {
            fecha->setProperty(kDia, QVariant());
            return false;
        }
        if (!t.at(0).isDigit()) {
            // A separator where a section starts was already typed by filling the section.
            const int p = caja->hasSelectedText() ? caja->selectionStart() : caja->cursorPosition();
            if (p == 0 || !caja->text().at(p - 1).isDigit()) return true;
            const QChar propio = separador(fecha);
            if (propio.isNull() || t.at(0) == propio) return false;
            // The box answers to its own separator: a "-" typed in a dd/MM/yyyy box is sent as
            // "/".
            QKeyEvent igual(QEvent::KeyPress, propio.unicode(), k->modifiers(), QString(propio));
            enviar(fecha, &igual);
            return true;
        }
        if (seccion == QDateTimeEdit::DaySection) {
            fecha->setProperty(kDia, QVariant());
            return false;
        }
        // The day typed before: a month or year typed after it keeps it where the date allows.
        if (!fecha->property(kDia).isValid()) fecha->setProperty(kDia, fecha->date().day());
        // The day is read before the digit reaches the box and then kept through both month and
        // year. With 29/01/2026, typing month 02 cuts the box to 28/02/2026, and 29 does not fit
        // that year, so nothing is put back yet. Once the year reads 2028, 29/02/2028 is valid and
        // replaces the 28.
        const int dia = fecha->property(kDia).toInt();
        enviar(fecha, e);
        const QDate d = fecha->date();
        const QDate tecleada(d.year(), d.month(), dia);
        if (d.day() != dia && tecleada.isValid()) {
            // Setting the date may move the cursor, and the next digit must go on where the typing
            // was. The section is restored first because choosing a section moves the cursor too.
            const int cursor = caja->cursorPosition();
            const auto actual = fecha->currentSection();
            enviarFecha(fecha, tecleada);
            fecha->setCurrentSection(actual);
            caja->setCursorPosition(cursor);
        }
        return true;
    }

private:
    // The day the date had when a month or year began to be typed; an invalid value means that
    // none is remembered.
    static constexpr const char* kDia = "zelboDiaTecleado";
    // Set by a mouse release in the box's text field and cleared by the next key handled in a date
    // section.
    static constexpr const char* kClic = "zelboClicEnFecha";

    void enviar(QObject* o, QEvent* e)
    {
        enCurso_ = true;
        QCoreApplication::sendEvent(o, e);
        enCurso_ = false;
    }
    void enviarFecha(QDateTimeEdit* f, QDate d)
    {
        enCurso_ = true;
        f->setDate(d);
        enCurso_ = false;
    }
    static QChar separador(const QDateTimeEdit* f)
    {
        // The first sign of the display format that is no letter, digit or space: "/" in
        // dd/MM/yyyy. A format without one gives a null character, and the key typed then goes to
        // the box as it is.
        for (const QChar c : f->displayFormat())
            if (!c.isLetterOrNumber() && !c.isSpace()) return c;
        return {};
    }
    // A day the month or year typed cannot hold is refused where the typing ends.
    static bool fechaCompleta(QDateTimeEdit* f)
    {
        const QVariant dia = f->property(kDia);
        // Forgotten before the message is shown, so a second Enter accepts the date the box shows.
        // With 29 remembered and 28/02/2026 in the box, the message names 29/02/2026, and the day
        // is left selected for the next digit to replace.
        f->setProperty(kDia, QVariant());
        const QDate d = f->date();
        if (!dia.isValid() || dia.toInt() == d.day()) return true;
        MostrarMensaje(QStringLiteral("La fecha %1/%2/%3 no existe.")
                           .arg(dia.toInt(), 2, 10, QLatin1Char('0'))
                           .arg(d.month(), 2, 10, QLatin1Char('0'))
                           .arg(d.year()),
                       Estilo::Exclamacion, QString());
        f->setCurrentSection(QDateTimeEdit::DaySection);
        f->setSelectedSection(QDateTimeEdit::DaySection);
        return false;
    }

    bool enCurso_ = false;
};

// Watches the window alone, not its controls: a mouse press on a child arrives here only when that
// child ignores it, so dragging starts from the empty parts and from labels that do not take the
// mouse.
class ComportamientoPantalla final : public QObject {
public:
    ComportamientoPantalla(QWidget* ventana, const OpcionesPantalla& o) : QObject(ventana), ventana_(ventana), op_(o)
    {
        ventana->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            // The menu comes before dragging, so with menuVentanas set the right button does not
            // drag, even when cualquierBoton allows it.
            if (m->button() == Qt::RightButton && op_.menuVentanas) {
                ListarVentanas(ventana_->windowTitle());
                MenuVentanas()->popup(m->globalPosition().toPoint());
                return true;
            }
            if (!puedeArrastrar(m->button())) return false;
            arrastrando_ = true;
            // The distance from the window's corner to the cursor, which stays the same during the
            // drag. A window at (100,50) pressed at (130,60) keeps (30,10); with the cursor at
            // (200,100) it moves to (170,90).
            desfase_ = m->globalPosition().toPoint() - ventana_->pos();
            return true;
        }
        case QEvent::MouseMove:
            if (!arrastrando_) return false;
            ventana_->move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - desfase_);
            return true;
        case QEvent::MouseButtonRelease:
            if (!arrastrando_) return false;
            arrastrando_ = false;
            return true;
        default: return false;
        }
    }

private:
    bool puedeArrastrar(Qt::MouseButton b) const
    {
        // While bl800x600 is set, a window is dragged only if its options allow it in that mode as
        // well.
        if (!op_.arrastrar || (bl800x600 && !op_.arrastrarEn800x600)) return false;
        return b != Qt::RightButton || op_.cualquierBoton;
    }

    QWidget* ventana_;
    OpcionesPantalla op_;
    bool arrastrando_ = false;
    QPoint desfase_;
};

QString tituloColumna(QTableView* grid, int c)
{
    return grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The column's title is the key, so widths survive a change in the order of columns, and two
// columns with the same title share one value. A hidden column is stored as 0, which
// RestaurarAnchosColumnas reads as hidden; one without a title is not stored.
void guardarAncho(QTableView* grid, const QString& subclave, int c)
{
    const QString titulo = tituloColumna(grid, c);
    if (titulo.isEmpty()) return;
    const int ancho = grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    GuardarRegistro(titulo, QString::number(ancho), 3, subclave);
}

} // namespace

void AcentoGrave(QWidget* ventana)
{
    // Made at the first call only, however many windows ask for it. The QApplication must exist by
    // then, since the filter is installed on it and owned by it.
    static FiltroAcento* filtro = [] {
        auto* f = new FiltroAcento;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filtro);
    ventana->setProperty(kAcento, true);
}

namespace {

// True only when the focus went to another widget of the same window that is not among those from
// `desde` up to, but not including, `hasta`.
bool saleHacia(const QEvent* evento, const QWidget* campo, const QWidget* const* desde, const QWidget* const* hasta)
{
    if (evento->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(evento)->reason();
    // Going to another window or opening a popup such as a context menu is not leaving the field:
    // the focus comes back to it afterwards.
    if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return false;
    // The focus has already moved when the box hears of it: a message window that takes it
    // with its own button does so with no particular reason, and may not have it yet.
    const QWidget* nuevo = QApplication::focusWidget();
    if (!nuevo || nuevo->window() != campo->window()) return false;
    return std::find(desde, hasta, nuevo) == hasta;
}

// Clears a search box when the focus leaves it for something outside the search while its text is
// still unsettled. sinAsentar_ is asked only after the focus test has passed. The pointers in
// deLaBusqueda_ are compared and never followed, and the event goes on to the box in either case.
class FiltroVaciar final : public QObject {
public:
    FiltroVaciar(QLineEdit* caja, std::function<bool()> sinAsentar, QList<const QWidget*> deLaBusqueda)
        : QObject(caja), caja_(caja), sinAsentar_(std::move(sinAsentar)), deLaBusqueda_(std::move(deLaBusqueda))
    {
        caja->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QWidget* const* lista = deLaBusqueda_.constData();
        if (o == caja_ && saleHacia(e, caja_, lista, lista + deLaBusqueda_.size()) && sinAsentar_()) caja_->clear();
        return false;
    }

private:
    QLineEdit* caja_;
    std::function<bool()> sinAsentar_;
    QList<const QWidget*> deLaBusqueda_;
};

} // namespace

bool SalioDelCampo(const QEvent* evento, const QWidget* campo, std::initializer_list<const QWidget*> deLaBusqueda)
{
    return saleHacia(evento, campo, deLaBusqueda.begin(), deLaBusqueda.end());
}

void VaciarAlSalir(QLineEdit* caja, std::function<bool()> sinAsentar, QList<const QWidget*> deLaBusqueda)
{
    new FiltroVaciar(caja, std::move(sinAsentar), std::move(deLaBusqueda));
}

// Tells whether accepting may go ahead. The first box with text is searched, and the boxes after
// it are not looked at; if all are blank there is nothing to search and the answer is true.
// `nuevo` is a reference because buscar() may change the caller's variable, and the value wanted
// is the one after the search.
bool BuscarAntesDeAceptar(bool asentado, std::initializer_list<BusquedaPendiente> cajas, const bool& nuevo)
{
    if (asentado) return true;
    for (const BusquedaPendiente& b : cajas) {
        if (b.caja->text().trimmed().isEmpty()) continue;
        b.buscar();
        return nuevo;
    }
    return true;
}

void SoloLectura(QLineEdit* caja)
{
    caja->setReadOnly(true);
    caja->setFocusPolicy(Qt::NoFocus);
    // Filled like the window, not like a box that takes typing.
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    caja->setPalette(p);
}

void FechasTecleadas()
{
    static FiltroFechas* filtro = [] {
        auto* f = new FiltroFechas;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filtro);
}

// Call it once for each screen and before showing it. Changing a window flag hides a window
// already shown, and although the list takes a screen only once, each call adds another
// ComportamientoPantalla.
void PrepararPantalla(QWidget* ventana, const OpcionesPantalla& opciones)
{
    FechasTecleadas();
    if (opciones.sinMarco) ventana->setWindowFlag(Qt::FramelessWindowHint, true);
    if (opciones.acentoGrave) AcentoGrave(ventana);
    new ComportamientoPantalla(ventana, opciones);
    if (!cargadas().contains(ventana)) cargadas() << ventana;
}

QList<QWidget*> PantallasCargadas()
{
    QList<QWidget*> r;
    for (const auto& p : cargadas()) r << p.data();
    return r;
}

QMenu* MenuVentanas()
{
    // One menu without a parent, shared by the screens. Should something delete it, the pointer
    // turns null and the next call makes another.
    static QPointer<QMenu> menu;
    if (!menu) {
        menu = new QMenu(QStringLiteral("Ventanas"));
        menu->setObjectName(QStringLiteral("mnuVentanas"));
        QObject::connect(menu.data(), &QMenu::triggered, menu.data(), [](QAction* a) {
            // The action holds a guarded pointer, so choosing a screen deleted since the menu was
            // filled does nothing. Entry 0 has no such property and also ends here.
            QWidget* w = a->property("Ventana").value<QPointer<QWidget>>();
            if (!w) return;
            if (w->isMinimized()) {
                w->showNormal();
            } else {
                w->show();
                w->raise();
                w->activateWindow();
            }
        });
    }
    return menu;
}

void ListarVentanas(const QString& Titulo)
{
    QMenu* menu = MenuVentanas();
    menu->clear();
    const QList<QWidget*> lista = PantallasCargadas();
    // Entry 0 stands for the first loaded screen and stays hidden: the list starts after it.
    QAction* primera = menu->addAction(lista.isEmpty() ? QStringLiteral("Ventana") : lista.first()->windowTitle());
    primera->setObjectName(QStringLiteral("mnuVentana"));
    primera->setProperty("Index", 0);
    for (int i = 1; i < lista.size(); ++i) {
        QWidget* w = lista[i];
        auto* btnMin = w->findChild<QWidget*>(QStringLiteral("btnMin"));
        // A screen is offered only if it has a minimise button that is not hidden. The button's
        // own state is what counts: a screen shown once and then hidden is still listed.
        if (!btnMin || btnMin->isHidden()) continue;
        QAction* a = menu->addAction(w->windowTitle());
        a->setObjectName(QStringLiteral("mnuVentana"));
        // The position in PantallasCargadas, not in the menu: a screen skipped above leaves a gap
        // in the numbers.
        a->setProperty("Index", i);
        a->setProperty("Ventana", QVariant::fromValue(QPointer<QWidget>(w)));
        a->setCheckable(true);
        // The current screen is recognised by its title, so screens with equal titles are all
        // checked.
        a->setChecked(w->windowTitle() == Titulo);
    }
    primera->setVisible(false);
}

void GuardarAnchosColumnas(QTableView* grid, const QString& subclave)
{
    if (!grid->model()) return;
    for (int c = 0; c < grid->model()->columnCount(); ++c) guardarAncho(grid, subclave, c);
}

void RestaurarAnchosColumnas(QTableView* grid, const QString& subclave)
{
    if (!grid->model()) return;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString titulo = tituloColumna(grid, c);
        if (titulo.isEmpty()) continue;
        const QString valor = LeerRegistro(titulo, 3, subclave);
        // Nothing stored yet: the column keeps the width the screen gave it. A stored "120" sets
        // 120 pixels, and "0" hides the column.
        if (valor.isEmpty()) continue;
        const double ancho = Val(valor);
        // A stored width never shows a column the screen keeps hidden.
        if (ancho > 0) grid->setColumnWidth(c, qRound(ancho));
        else grid->setColumnHidden(c, true);
    }
}

void GuardarAnchoColumna(QTableView* grid, const QString& subclave, int columna) { guardarAncho(grid, subclave, columna); }

namespace {

// Tells a user's resize from the program's: only sections resized while a mouse button is down
// on the header count. Re-hiding columns after every filter change resizes sections too, and
// storing those cost a settings write per key typed.
class RecordadorAnchos : public QObject {
public:
    RecordadorAnchos(QTableView* grid, std::function<QString()> subclave)
        : QObject(grid->horizontalHeader()), grid_(grid), subclave_(std::move(subclave))
    {
        QHeaderView* h = grid->horizontalHeader();
        // The header's viewport is what receives the mouse, not the header itself. This filter
        // runs before the header handles the press, so boton_ is already set when the first
        // section is resized.
        h->viewport()->installEventFilter(this);
        connect(h, &QHeaderView::sectionResized, this, [this](int c) {
            if (boton_ && !cambiadas_.contains(c)) cambiadas_ << c;
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        // A double click on a column's edge fits the column to its contents, so it counts as a
        // press too.
        case QEvent::MouseButtonDblClick: boton_ = true; break;
        case QEvent::MouseButtonRelease: {
            boton_ = false;
            // The list is emptied as it is taken, so each drag is stored once, at the release,
            // however many resizes it caused. The subkey is asked for only if something changed,
            // and at that moment, so it may depend on what the grid shows; an empty one stores
            // nothing.
            const QList<int> cambiadas = std::exchange(cambiadas_, {});
            const QString subclave = cambiadas.isEmpty() ? QString() : subclave_();
            if (subclave.isEmpty() || !grid_->model()) break;
            for (const int c : cambiadas)
                if (c < grid_->model()->columnCount()) guardarAncho(grid_, subclave, c);
            break;
        }
        default: break;
        }
        return false;
    }

private:
    QTableView* grid_;
    std::function<QString()> subclave_;
    bool boton_ = false;
    QList<int> cambiadas_;
};

} // namespace

void RecordarAnchosColumnas(QTableView* grid, std::function<QString()> subclave)
{
    new RecordadorAnchos(grid, std::move(subclave));
}

void RecordarAnchosColumnas(QTableView* grid, const QString& subclave)
{
    RecordarAnchosColumnas(grid, [subclave] { return subclave; });
}

bool PuedeVerCostos() { return stUsuario == QLatin1String("Administrador") || inRolUsuario == 1; }

// Hides the child widgets whose "Costo" property is set, among those that exist now. It never
// shows one again, so it has to run after the controls are made and tagged.
void OcultarCostos(QWidget* pantalla)
{
    if (PuedeVerCostos()) return;
    for (QWidget* w : pantalla->findChildren<QWidget*>())
        if (w->property("Costo").toBool()) w->hide();
}

// Columns are found by title, without regard to case, so it needs the model with its headers in
// place.
void OcultarColumnasCosto(QTableView* grid, const QStringList& titulos)
{
    if (PuedeVerCostos() || !grid->model()) return;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (titulos.contains(tituloColumna(grid, c), Qt::CaseInsensitive)) grid->setColumnHidden(c, true);
}

// ---- grid filter row ----

FiltroGrid::FiltroGrid(QObject* parent) : QSortFilterProxyModel(parent)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(this, &QSortFilterProxyModel::sourceModelChanged, this, [this] {
        // Filters may be set before there is a model: aplicar runs here so that they count as soon
        // as one arrives, and again after each reset, when the rows are new.
        olvidarCeldas();
        if (QAbstractItemModel* m = sourceModel()) connect(m, &QAbstractItemModel::modelReset, this, [this] { aplicar(); });
        aplicar();
    });
}

void FiltroGrid::setSourceModel(QAbstractItemModel* modelo)
{
    // Left connected, a change in the former model would empty the cells read from the new one.
    for (const auto& c : conexiones_) disconnect(c);
    conexiones_.clear();
    // Connected ahead of the proxy's own handlers, which filter the changed rows at once: the
    // cells kept from the model must be forgotten before that.
    if (modelo) {
        const auto olvidar = [this] { olvidarCeldas(); };
        conexiones_ << connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, olvidar)
                    << connect(modelo, &QAbstractItemModel::layoutAboutToBeChanged, this, olvidar)
                    << connect(modelo, &QAbstractItemModel::rowsAboutToBeRemoved, this, olvidar)
                    << connect(modelo, &QAbstractItemModel::rowsAboutToBeMoved, this, olvidar)
                    << connect(modelo, &QAbstractItemModel::columnsAboutToBeInserted, this, olvidar)
                    << connect(modelo, &QAbstractItemModel::columnsAboutToBeRemoved, this, olvidar)
                    << connect(modelo, &QAbstractItemModel::dataChanged, this, olvidar)
                    << connect(modelo, &QAbstractItemModel::rowsAboutToBeInserted, this,
                               [this, modelo](const QModelIndex&, int primera) {
                                   // Rows added at the end keep what was read of the others.
                                   if (primera < modelo->rowCount()) olvidarCeldas();
                               });
    }
    QSortFilterProxyModel::setSourceModel(modelo);
}

void FiltroGrid::setExtendido(bool si)
{
    extendido_ = si;
    aplicar();
}

void FiltroGrid::setTextoEnCualquierParte(bool si)
{
    enCualquierParte_ = si;
    aplicar();
}

void FiltroGrid::setDescartarSinFilas(bool si)
{
    descartarSinFilas_ = si;
    aplicar();
}

void FiltroGrid::setComodines(bool si)
{
    comodines_ = si;
    aplicar();
}

void FiltroGrid::setTipoColumna(int columna, Tipo tipo)
{
    while (tipos_.size() <= columna) tipos_ << Tipo::Automatico;
    tipos_[columna] = tipo;
    aplicar();
}

void FiltroGrid::setTiposColumnas(const QList<Tipo>& tipos)
{
    tipos_ = tipos;
    aplicar();
}

namespace {
const QRegularExpression& comodin()
{
    static const QRegularExpression r(QStringLiteral("[*%]"));
    return r;
}

// Most cells are plain ASCII: folded here without the Unicode tables, five times faster,
// the same result.
QString plegar(const QString& t)
{
    const qsizetype n = t.size();
    const QChar* p = t.constData();
    bool mayusculas = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        // One character outside ASCII hands the whole text to Qt: "Caja 12" is folded below to
        // "caja 12", while "Ñandú" goes through toCaseFolded.
        if (c >= 0x80) return t.toCaseFolded();
        if (c >= u'A' && c <= u'Z') mayusculas = true;
    }
    if (!mayusculas) return t;
    QString r(n, Qt::Uninitialized);
    QChar* q = r.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        q[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    return r;
}

// Rows read per idle moment: a few milliseconds, short enough not to delay a key.
constexpr int kFilasPorTramo = 4096;
} // namespace

// Reads a column ahead of its first filter. A timer of 0 ms fires when the event loop has nothing
// else waiting, so the reading is spread between the user's keys. A negative column starts
// nothing, and prepararTramo gives up if the timer was already running.
void FiltroGrid::prepararColumna(int columna)
{
    preparada_ = columna;
    if (!preparacion_) {
        preparacion_ = new QTimer(this);
        preparacion_->setSingleShot(true);
        preparacion_->setInterval(0);
        connect(preparacion_, &QTimer::timeout, this, &FiltroGrid::prepararTramo);
    }
    if (columna >= 0) preparacion_->start();
}

void FiltroGrid::prepararTramo()
{
    const QAbstractItemModel* m = sourceModel();
    if (!m || preparada_ < 0 || preparada_ >= m->columnCount()) return;
    const Celdas& k = celdas(preparada_, kFilasPorTramo);
    // Goes on until every row is read: 10,000 rows take three turns, ending at 4096, 8192 and
    // 10,000.
    if (int(k.tipo.size()) < m->rowCount()) preparacion_->start();
}

void FiltroGrid::setFiltro(int columna, const QString& texto)
{
    while (filtros_.size() <= columna) filtros_ << QString();
    const QString anterior = std::exchange(filtros_[columna], texto);
    // Text typed on after what the cell held can only drop rows that match now, when every cell
    // of the column compares as text.
    bool angosta = !anterior.trimmed().isEmpty() && texto.startsWith(anterior) && sourceModel()
                   && columna < sourceModel()->columnCount() && aceptadas_.size() == size_t(sourceModel()->rowCount()) && !(comodines_ && texto.contains(comodin()));
    if (angosta) {
        const Tipo t = tipos_.value(columna, Tipo::Automatico);
        angosta = t == Tipo::Texto || (t == Tipo::Automatico && celdas(columna).soloTexto);
    }
    aplicar(angosta ? columna : -1);
}

void FiltroGrid::limpiarFiltros()
{
    filtros_.clear();
    aplicar();
}

// Both the cells and the answers go by row number, which the model's change may shift. While the
// answers are empty, filterAcceptsRow tests the rows one by one.
void FiltroGrid::olvidarCeldas()
{
    celdas_.clear();
    aceptadas_.clear();
    // Read again once the model's change is done.
    if (preparacion_ && preparada_ >= 0) preparacion_->start();
}

// Works out the answer for each row and then has the proxy rebuild itself. With a column in
// `columnaQueAngosta`, only rows still accepted are tested, against that column alone; otherwise
// all rows are tested against all active columns. The lists prepared first are what cumpleCelda
// relies on, so they must be rebuilt whenever filtros_ or an option changes.
void FiltroGrid::aplicar(int columnaQueAngosta)
{
    // The cells that filter, found once rather than for every row.
    activos_.clear();
    patrones_.clear();
    plegados_.clear();
    comparaciones_.clear();
    for (int c = 0; c < filtros_.size(); ++c) {
        const QString& t = filtros_[c];
        // These two lists get an entry for every column, blank ones included, because cumpleCelda
        // looks them up by column number; activos_ holds only the columns that filter.
        plegados_ << plegar(t);
        comparaciones_.push_back(comparacion(t));
        if (t.trimmed().isEmpty()) continue;
        // Wildcards alone ask for nothing.
        if (comodines_ && QString(t).remove(comodin()).trimmed().isEmpty()) continue;
        activos_.push_back(c);
        if (!comodines_ || !t.contains(comodin())) continue;
        // Each piece is escaped and followed by ".*", and the last ".*" is cut off: "a*b" gives
        // "a.*b", and "a*" gives "a.*". "\A" ties the pattern to the start of the text unless it
        // may match anywhere.
        QString patron;
        for (const QString& trozo : t.split(comodin())) patron += QRegularExpression::escape(trozo) + QStringLiteral(".*");
        patron.chop(2);
        patrones_.insert(c, QRegularExpression((enCualquierParte_ ? QString() : QStringLiteral("\\A")) + patron,
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
    }
    const int filas = sourceModel() ? sourceModel()->rowCount() : 0;
    size_t cumplen = 0;
    if (columnaQueAngosta >= 0 && aceptadas_.size() == size_t(filas)) {
        for (int f = 0; f < filas; ++f) {
            char& a = aceptadas_[size_t(f)];
            if (a && !cumpleCelda(f, columnaQueAngosta)) a = 0;
            cumplen += a ? 1 : 0;
        }
    } else if (activos_.isEmpty()) {
        aceptadas_.assign(size_t(filas), 1);
        cumplen = size_t(filas);
    } else {
        aceptadas_.assign(size_t(filas), 0);
        for (int f = 0; f < filas; ++f) {
            const bool si = filaCumple(f);
            aceptadas_[size_t(f)] = si ? 1 : 0;
            cumplen += si ? 1 : 0;
        }
    }
    // With this option, a filter that no row meets is set aside and filterAcceptsRow lets all rows
    // show, unless conservarSinFilas_ is set. An empty model does not count as a failed filter.
    // aceptadas_ keeps its zeros, so typing on narrows from the true result.
    descartado_ = descartarSinFilas_ && !conservarSinFilas_ && filas > 0 && cumplen == 0;
    // Rebuilt at once and told to the view once: a filter whose matches are scattered would
    // otherwise be told as thousands of separate row removals (seconds on 100,000 rows).
    invalidate();
}

// The cache is filled on demand, even from const methods. There must be a source model: the
// callers check it, not this method.
FiltroGrid::Celdas& FiltroGrid::celdas(int columna, int hasta) const
{
    Celdas& k = celdas_[columna];
    leerTramo(*sourceModel(), columna, k, hasta);
    return k;
}

// Reads a whole column without touching any filter object, in the form tomarCeldas takes. A column
// the model lacks gives an empty result.
FiltroGrid::Celdas FiltroGrid::leerCeldas(const QAbstractItemModel& modelo, int columna)
{
    Celdas k;
    if (columna >= 0 && columna < modelo.columnCount()) leerTramo(modelo, columna, k, -1);
    return k;
}

void FiltroGrid::tomarCeldas(int columna, Celdas celdas)
{
    const QAbstractItemModel* m = sourceModel();
    // Only the number of rows is compared, so the caller must see to it that the cells come from
    // the model's present rows. Cells that do not fit are dropped, and the column is read when
    // needed.
    if (!m || columna < 0 || columna >= m->columnCount() || int(celdas.tipo.size()) != m->rowCount()) return;
    celdas_[columna] = std::move(celdas);
}

void FiltroGrid::leerTramo(const QAbstractItemModel& modelo, int columna, Celdas& k, int hasta)
{
    const int filas = modelo.rowCount();
    if (int(k.tipo.size()) >= filas) return;
    k.plegado.reserve(size_t(filas));
    k.tipo.reserve(size_t(filas));
    // `hasta` is how many more rows to read, not the last row, and a negative value reads them
    // all. With 1000 rows read out of 3000, 4096 more would end at 5096, so it stops at 3000. The
    // size of k.tipo marks where to go on, so tipo and plegado must grow together.
    const int fin = hasta < 0 ? filas : std::min(filas, int(k.tipo.size()) + hasta);
    for (int f = int(k.tipo.size()); f < fin; ++f) {
        const QVariant v = modelo.index(f, columna).data(Qt::EditRole);
        // Among the stored types Automatico stands for a NULL cell; the type of the column's first
        // value that is not NULL is kept in tipoNulo to judge such cells.
        const Tipo t = v.isNull() ? Tipo::Automatico : tipoDeValor(v);
        if (t != Tipo::Automatico && t != Tipo::Texto) k.soloTexto = false;
        if (!k.tipoNuloVisto && t != Tipo::Automatico) {
            k.tipoNulo = t;
            k.tipoNuloVisto = true;
        }
        k.tipo.push_back(quint8(t));
        k.plegado.push_back(plegar(TextoValor(v)));
    }
}

FiltroGrid::Tipo FiltroGrid::tipoDe(int columna, const QVariant& valor) const
{
    const Tipo t = tipos_.value(columna, Tipo::Automatico);
    if (t != Tipo::Automatico) return t;
    // A NULL cell says nothing: the column's first value does.
    if (valor.isNull()) return celdas(columna).tipoNulo;
    return tipoDeValor(valor);
}

FiltroGrid::Tipo FiltroGrid::tipoDeValor(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return Tipo::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return Tipo::Fecha;
    case QMetaType::QString: return Tipo::Texto;
    // Values of other types, such as booleans, do not filter: cumple accepts them whatever the
    // cell says.
    default: return Tipo::Ninguno;
    }
}

namespace {
// The whole text must be a number with a decimal point: "12.5" is taken, while "12,5" and "12a"
// are not.
bool numeroEstricto(const QString& t, double& v)
{
    bool ok = false;
    v = t.trimmed().toDouble(&ok);
    return ok;
}
// Numbers are compared as whole ten-thousandths, so the noise of binary fractions does not spoil
// equality: 0.1 + 0.2 and 0.3 both give 3000. Differences beyond the fourth decimal are rounded
// away.
qint64 cuatroDecimales(double v) { return qRound64(v * 10000.0); }
} // namespace

// Reads a filter cell as a condition on numbers. "5" asks for equality with 50000 ten-thousandths.
// With extendido_, "<=5" asks for at most that, while an operator with no number after it, as when
// the user has typed only "<", gives Ninguna and lets every row pass.
FiltroGrid::Comparacion FiltroGrid::comparacion(const QString& celda) const
{
    double n = 0;
    Comparacion r;
    if (numeroEstricto(celda, n)) {
        r.op = Comparacion::Igual;
    } else {
        if (!extendido_) return r;
        // The operators of two signs come first: "<=5" tried against "<" would leave "=5", which
        // is no number, and the condition would be lost.
        static const std::pair<const char*, Comparacion::Op> ops[] = {{"<=", Comparacion::MenorIgual}, {">=", Comparacion::MayorIgual},
                                                                       {"<>", Comparacion::Distinto}, {"<", Comparacion::Menor},
                                                                       {">", Comparacion::Mayor}};
        for (const auto& [texto, op] : ops) {
            if (celda.startsWith(QLatin1String(texto))) {
                if (numeroEstricto(celda.mid(int(qstrlen(texto))), n)) r.op = op;
                break;
            }
        }
        if (r.op == Comparacion::Ninguna) return r; // no condition
    }
    r.valor = cuatroDecimales(n);
    return r;
}

bool FiltroGrid::Comparacion::cumple(qint64 a) const
{
    switch (op) {
    case Igual: return a == valor;
    case Distinto: return a != valor;
    case MenorIgual: return a <= valor;
    case MayorIgual: return a >= valor;
    case Menor: return a < valor;
    case Mayor: return a > valor;
    case Ninguna: break;
    }
    return true;
}

// The direct way, which reads the value itself. cumpleCelda uses it for dates, for text with
// wildcards and for types that do not filter.
bool FiltroGrid::cumple(int columna, const QString& celda, Tipo tipo, const QVariant& valor) const
{
    switch (tipo) {
    case Tipo::Numero: {
        const Comparacion k = comparacion(celda);
        if (k.op == Comparacion::Ninguna) return true;
        if (valor.isNull()) return false;
        return k.cumple(cuatroDecimales(Val(TextoValor(valor))));
    }
    case Tipo::Fecha: {
        const QDate d = FechaDesdeTexto(celda.trimmed());
        // While the date being typed is not yet valid it asks for nothing, so the rows stay until
        // it is complete.
        if (!d.isValid()) return true;
        return LeerFecha(valor) == d;
    }
    case Tipo::Texto: {
        const QString v = TextoValor(valor);
        if (const auto p = patrones_.constFind(columna); p != patrones_.constEnd()) return p->match(v).hasMatch();
        return enCualquierParte_ ? v.contains(celda, Qt::CaseInsensitive) : v.startsWith(celda, Qt::CaseInsensitive);
    }
    default: return true;
    }
}

bool FiltroGrid::cumpleCelda(int fila, int c) const
{
    Celdas& k = celdas(c);
    Tipo tipo = tipos_.value(c, Tipo::Automatico);
    if (tipo == Tipo::Automatico) {
        // Without a type set for the column each cell goes by its own, and a NULL one by the
        // column's first value.
        tipo = Tipo(k.tipo[size_t(fila)]);
        if (tipo == Tipo::Automatico) tipo = k.tipoNulo;
    }
    // Plain text and numbers, the common cases, compare what was read of the cell once.
    if (tipo == Tipo::Texto && !patrones_.contains(c)) {
        const QString& v = k.plegado[size_t(fila)];
        return enCualquierParte_ ? v.contains(plegados_[c]) : v.startsWith(plegados_[c]);
    }
    if (tipo == Tipo::Numero) {
        const Comparacion& cmp = comparaciones_[c];
        if (cmp.op == Comparacion::Ninguna) return true;
        // Tested after the condition: NULL cells stay while the filter holds no usable number and
        // drop out as soon as it does.
        if (Tipo(k.tipo[size_t(fila)]) == Tipo::Automatico) return false; // NULL
        // The first numeric comparison converts the whole column, and later ones only compare
        // integers. Rows added since then make the sizes differ, and the column is converted
        // again.
        if (k.numero.size() != k.tipo.size()) {
            k.numero.resize(k.tipo.size());
            for (size_t f = 0; f < k.tipo.size(); ++f)
                if (Tipo(k.tipo[f]) != Tipo::Automatico)
                    k.numero[f] = cuatroDecimales(Val(TextoValor(sourceModel()->index(int(f), c).data(Qt::EditRole))));
        }
        return cmp.cumple(k.numero[size_t(fila)]);
    }
    return cumple(c, filtros_[c], tipo, sourceModel()->index(fila, c).data(Qt::EditRole));
}

bool FiltroGrid::filaCumple(int fila) const
{
    const int columnas = sourceModel()->columnCount();
    for (const int c : activos_)
        if (c < columnas && !cumpleCelda(fila, c)) return false;
    return true;
}

bool FiltroGrid::filterAcceptsRow(int fila, const QModelIndex& padre) const
{
    if (descartado_ || activos_.isEmpty()) return true;
    // Only top-level rows are filtered; rows under a parent are accepted.
    if (padre.isValid()) return true;
    // Rows added at the end since the last aplicar have no answer kept, so they are tested on the
    // spot below.
    if (size_t(fila) < aceptadas_.size()) return aceptadas_[size_t(fila)] != 0;
    return filaCumple(fila);
}

namespace {

// Waits for a screen's first paint to run its filling, so that the user sees the window before a
// slow read begins. The filter takes itself off at that paint, so the filling is launched once.
class EsperaPintado : public QObject {
public:
    EsperaPintado(QWidget* pantalla, std::function<void()> llenar) : QObject(pantalla), llenar_(std::move(llenar))
    {
        pantalla->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            // Queued: the painted window is flushed to the display before the fill blocks.
            auto* pantalla = static_cast<QWidget*>(o);
            // The screen is the timer's context, so deleting it first cancels the filling. A
            // screen hidden by then is not filled, and nothing tries again later. The captured
            // function is the timer's own, since this object is deleted on its own account.
            QTimer::singleShot(0, pantalla, [pantalla, llenar = std::move(llenar_)] {
                if (pantalla->isVisible()) AtenderErrores(llenar);
            });
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> llenar_;
};

} // namespace

void LlenarTrasPintar(QWidget* pantalla, std::function<void()> llenar) { new EsperaPintado(pantalla, std::move(llenar)); }

} // namespace zelbo

namespace zelbo {

FilaFiltro::FilaFiltro(QTableView* grid, FiltroGrid* filtro, QWidget* parent)
    : QWidget(parent), grid_(grid), filtro_(filtro)
{
    setObjectName(QStringLiteral("filaFiltro"));
    setFixedHeight(QLineEdit().sizeHint().height());
    // Whatever moves, resizes or scrolls the header places the cells again; only a change in the
    // number of columns makes or deletes cells.
    QHeaderView* h = grid->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, &FilaFiltro::ubicar);
    connect(h, &QHeaderView::sectionMoved, this, &FilaFiltro::ubicar);
    connect(h, &QHeaderView::geometriesChanged, this, &FilaFiltro::ubicar);
    connect(h, &QHeaderView::sectionCountChanged, this, &FilaFiltro::reconstruir);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FilaFiltro::ubicar);
    reconstruir();
}

// Null for a column without a cell.
QLineEdit* FilaFiltro::celda(int columna) const { return celdas_.value(columna); }

void FilaFiltro::limpiar()
{
    // Each box that held text emits textChanged, so its filter is cleared through the same path as
    // typing, and the grid is filtered once for each such box.
    for (QLineEdit* c : celdas_) c->clear();
}

void FilaFiltro::reconstruir()
{
    // Cells are added and removed only at the end, so those that remain keep their text and the
    // column number their connection captured.
    const int columnas = grid_->model() ? grid_->model()->columnCount() : 0;
    while (celdas_.size() > columnas) delete celdas_.takeLast();
    while (celdas_.size() < columnas) {
        const int c = static_cast<int>(celdas_.size());
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFiltro"));
        e->setProperty("Columna", c);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
            // The filter may be absent. filtroCambiado goes out in either case, after the filter
            // has been applied, so a listener finds the grid already filtered.
            if (filtro_) filtro_->setFiltro(c, t);
            Q_EMIT filtroCambiado(c, t);
        });
        celdas_ << e;
    }
    ubicar();
}

void FilaFiltro::ubicar()
{
    QHeaderView* h = grid_->horizontalHeader();
    // The header starts after the grid's frame and its row header.
    const int origen = grid_->mapTo(grid_->window(), h->pos()).x() - mapTo(window(), QPoint(0, 0)).x();
    for (int c = 0; c < celdas_.size(); ++c) {
        QLineEdit* e = celdas_[c];
        // The cell of a hidden column is hidden too, but its text stays and goes on filtering.
        const bool visible = !h->isSectionHidden(c) && h->sectionSize(c) > 0;
        e->setVisible(visible);
        if (visible) e->setGeometry(origen + h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
    }
}

} // namespace zelbo
