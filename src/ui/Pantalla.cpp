#include "ui/Pantalla.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"

#include <QAbstractSpinBox>
#include <QApplication>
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
#include <QTextEdit>

namespace zelbo {

namespace {

const char* const kAcento = "zelboAcentoGrave";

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
            QKeyEvent nuevo(QEvent::KeyPress, Qt::Key_QuoteLeft, k->modifiers(), t, k->isAutoRepeat(), k->count());
            QCoreApplication::sendEvent(o, &nuevo);
            return true;
        }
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
            if (m->button() == Qt::RightButton && op_.menuVentanas) {
                ListarVentanas(ventana_->windowTitle());
                MenuVentanas()->popup(m->globalPosition().toPoint());
                return true;
            }
            if (!puedeArrastrar(m->button())) return false;
            arrastrando_ = true;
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
    static FiltroAcento* filtro = [] {
        auto* f = new FiltroAcento;
        f->setParent(qApp);
        qApp->installEventFilter(f);
        return f;
    }();
    Q_UNUSED(filtro);
    ventana->setProperty(kAcento, true);
}

void PrepararPantalla(QWidget* ventana, const OpcionesPantalla& opciones)
{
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
    static QPointer<QMenu> menu;
    if (!menu) {
        menu = new QMenu(QStringLiteral("Ventanas"));
        menu->setObjectName(QStringLiteral("mnuVentanas"));
        QObject::connect(menu.data(), &QMenu::triggered, menu.data(), [](QAction* a) {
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
        if (!btnMin || btnMin->isHidden()) continue;
        QAction* a = menu->addAction(w->windowTitle());
        a->setObjectName(QStringLiteral("mnuVentana"));
        a->setProperty("Index", i);
        a->setProperty("Ventana", QVariant::fromValue(QPointer<QWidget>(w)));
        a->setCheckable(true);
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
        if (valor.isEmpty()) continue;
        const double ancho = Val(valor);
        // A stored width never shows a column the screen keeps hidden.
        if (ancho > 0) grid->setColumnWidth(c, qRound(ancho));
        else grid->setColumnHidden(c, true);
    }
}

void GuardarAnchoColumna(QTableView* grid, const QString& subclave, int columna) { guardarAncho(grid, subclave, columna); }

void RecordarAnchosColumnas(QTableView* grid, const QString& subclave)
{
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid,
                     [grid, subclave](int c, int, int) { guardarAncho(grid, subclave, c); });
}

bool PuedeVerCostos() { return stUsuario == QLatin1String("Administrador") || inRolUsuario == 1; }

void OcultarCostos(QWidget* pantalla)
{
    if (PuedeVerCostos()) return;
    for (QWidget* w : pantalla->findChildren<QWidget*>())
        if (w->property("Costo").toBool()) w->hide();
}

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
        if (QAbstractItemModel* m = sourceModel()) {
            connect(m, &QAbstractItemModel::modelReset, this, &FiltroGrid::aplicar);
            connect(m, &QAbstractItemModel::rowsInserted, this, [this] { tiposVistos_.clear(); });
            connect(m, &QAbstractItemModel::dataChanged, this, [this] { tiposVistos_.clear(); });
        }
        aplicar();
    });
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

void FiltroGrid::setFiltro(int columna, const QString& texto)
{
    while (filtros_.size() <= columna) filtros_ << QString();
    filtros_[columna] = texto;
    aplicar();
}

void FiltroGrid::limpiarFiltros()
{
    filtros_.clear();
    aplicar();
}

void FiltroGrid::aplicar()
{
    // The cells that filter, found once rather than for every row.
    activos_.clear();
    patrones_.clear();
    static const QRegularExpression comodin(QStringLiteral("[*%]"));
    for (int c = 0; c < filtros_.size(); ++c) {
        const QString& t = filtros_[c];
        if (t.trimmed().isEmpty()) continue;
        // Wildcards alone ask for nothing.
        if (comodines_ && QString(t).remove(comodin).trimmed().isEmpty()) continue;
        activos_.push_back(c);
        if (!comodines_ || !t.contains(comodin)) continue;
        QString patron;
        for (const QString& trozo : t.split(comodin)) patron += QRegularExpression::escape(trozo) + QStringLiteral(".*");
        patron.chop(2);
        patrones_.insert(c, QRegularExpression((enCualquierParte_ ? QString() : QStringLiteral("\\A")) + patron,
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
    }
    descartado_ = false;
    tiposVistos_.clear();
    // Rebuilt at once and told to the view once: a filter whose matches are scattered would
    // otherwise be told as thousands of separate row removals (seconds on 100,000 rows).
    invalidate();
    if (!descartarSinFilas_ || !sourceModel() || rowCount() > 0 || sourceModel()->rowCount() == 0) return;
    descartado_ = true;
    invalidate();
}

FiltroGrid::Tipo FiltroGrid::tipoDe(int columna, const QVariant& valor) const
{
    const Tipo t = tipos_.value(columna, Tipo::Automatico);
    if (t != Tipo::Automatico) return t;
    if (valor.isNull()) {
        // A NULL cell says nothing: the column's first value does.
        if (auto it = tiposVistos_.constFind(columna); it != tiposVistos_.constEnd()) return *it;
        QVariant v;
        for (int f = 0; v.isNull() && f < sourceModel()->rowCount(); ++f)
            v = sourceModel()->index(f, columna).data(Qt::EditRole);
        return tiposVistos_[columna] = v.isNull() ? Tipo::Ninguno : tipoDe(columna, v);
    }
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
    default: return Tipo::Ninguno;
    }
}

namespace {
bool numeroEstricto(const QString& t, double& v)
{
    bool ok = false;
    v = t.trimmed().toDouble(&ok);
    return ok;
}
qint64 cuatroDecimales(double v) { return qRound64(v * 10000.0); }
} // namespace

bool FiltroGrid::cumple(int columna, const QString& celda, Tipo tipo, const QVariant& valor) const
{
    switch (tipo) {
    case Tipo::Numero: {
        double n = 0;
        QString op = QStringLiteral("=");
        QString resto = celda;
        if (!numeroEstricto(celda, n)) {
            if (!extendido_) return true;
            for (const char* o : {"<=", ">=", "<>", "<", ">"}) {
                if (celda.startsWith(QLatin1String(o))) {
                    op = QLatin1String(o);
                    resto = celda.mid(op.size());
                    break;
                }
            }
            if (op == QLatin1String("=") || !numeroEstricto(resto, n)) return true; // no condition
        }
        if (valor.isNull()) return false;
        const qint64 a = cuatroDecimales(Val(TextoValor(valor)));
        const qint64 b = cuatroDecimales(n);
        if (op == QLatin1String("=")) return a == b;
        if (op == QLatin1String("<>")) return a != b;
        if (op == QLatin1String("<=")) return a <= b;
        if (op == QLatin1String(">=")) return a >= b;
        if (op == QLatin1String("<")) return a < b;
        return a > b;
    }
    case Tipo::Fecha: {
        const QDate d = FechaDesdeTexto(celda.trimmed());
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

bool FiltroGrid::filterAcceptsRow(int fila, const QModelIndex& padre) const
{
    if (descartado_) return true;
    for (const int c : activos_) {
        if (c >= sourceModel()->columnCount(padre)) continue;
        const QVariant valor = sourceModel()->index(fila, c, padre).data(Qt::EditRole);
        if (!cumple(c, filtros_[c], tipoDe(c, valor), valor)) return false;
    }
    return true;
}

} // namespace zelbo

namespace zelbo {

FilaFiltro::FilaFiltro(QTableView* grid, FiltroGrid* filtro, QWidget* parent)
    : QWidget(parent), grid_(grid), filtro_(filtro)
{
    setObjectName(QStringLiteral("filaFiltro"));
    setFixedHeight(QLineEdit().sizeHint().height());
    QHeaderView* h = grid->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, &FilaFiltro::ubicar);
    connect(h, &QHeaderView::sectionMoved, this, &FilaFiltro::ubicar);
    connect(h, &QHeaderView::geometriesChanged, this, &FilaFiltro::ubicar);
    connect(h, &QHeaderView::sectionCountChanged, this, &FilaFiltro::reconstruir);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FilaFiltro::ubicar);
    reconstruir();
}

QLineEdit* FilaFiltro::celda(int columna) const { return celdas_.value(columna); }

void FilaFiltro::limpiar()
{
    for (QLineEdit* c : celdas_) c->clear();
}

void FilaFiltro::reconstruir()
{
    const int columnas = grid_->model() ? grid_->model()->columnCount() : 0;
    while (celdas_.size() > columnas) delete celdas_.takeLast();
    while (celdas_.size() < columnas) {
        const int c = static_cast<int>(celdas_.size());
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtFiltro"));
        e->setProperty("Columna", c);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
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
        const bool visible = !h->isSectionHidden(c) && h->sectionSize(c) > 0;
        e->setVisible(visible);
        if (visible) e->setGeometry(origen + h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
    }
}

} // namespace zelbo
