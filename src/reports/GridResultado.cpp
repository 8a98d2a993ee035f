/*
 * Shows a result through a sorting and filtering proxy, with a row of filter cells above the table
 * and a row of footers below. Preparar clears the old state, the caller fills the model, and
 * Mostrar sets kinds, then filter types, then formats, each step relying on the one before. Row
 * numbers differ between the proxy (shown rows) and the model, while column numbers are the same
 * in both. The counter sinGuardarAnchos_ separates widths set by code from widths the user drags,
 * which are the ones saved.
 */
#include "reports/GridResultado.h"

#include "core/Conversion.h"
#include "search/Agrupar.h"
#include "ui/Pantalla.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo::reportes {

namespace {

using lista::TipoCampo;

FiltroGrid::Tipo tipoFiltro(TipoCampo t)
{
    switch (t) {
    case TipoCampo::Entero:
    case TipoCampo::Numero: return FiltroGrid::Tipo::Numero;
    case TipoCampo::Fecha: return FiltroGrid::Tipo::Fecha;
    case TipoCampo::Texto: return FiltroGrid::Tipo::Texto;
    case TipoCampo::Otro: break;
    }
    return FiltroGrid::Tipo::Ninguno;
}

// A cell's value as the filter row reads it back: plain numbers, day-first dates.
QString textoParaFiltro(const QVariant& v, TipoCampo t)
{
    // A null cell gives empty text, which sets no condition.
    if (v.isNull()) return {};
    switch (t) {
    case TipoCampo::Fecha: return TextoFecha(LeerFecha(v));
    case TipoCampo::Entero:
    case TipoCampo::Numero: return TextoValor(v);
    default: return v.toString();
    }
}

// Wildcards alone match anything, so "*" or " % " is no condition, while "*a*" leaves "a" and is
// one.
bool sinCondicion(const QString& celda)
{
    QString t = celda;
    t.remove(QLatin1Char('*')).remove(QLatin1Char('%'));
    return t.trimmed().isEmpty();
}

} // namespace

QVariant ModeloResultado::data(const QModelIndex& indice, int rol) const
{
    if (rol == Qt::FontRole && indice.isValid() && texto(indice.row(), indice.column()) == QLatin1String("Total")) {
        QFont negrita;
        negrita.setBold(true);
        return negrita;
    }
    return lista::ModeloLista::data(indice, rol);
}

GridResultado::GridResultado(const OpcionesGrid& opciones, QWidget* padre) : QWidget(padre), opciones_(opciones)
{
    setObjectName(QStringLiteral("grdResultado"));
    modelo_ = new ModeloResultado(this);
    filtro_ = new lista::OrdenLista(this);
    filtro_->setExtendido(true);
    filtro_->setDescartarSinFilas(true);
    filtro_->setComodines(true);
    // Sorts on the raw values, not on the formatted text, where "10" would come before "9".
    filtro_->setSortRole(Qt::EditRole);
    filtro_->setSourceModel(modelo_);

    dgrRpt = new QTableView(this);
    dgrRpt->setObjectName(QStringLiteral("dgrRpt"));
    dgrRpt->setModel(filtro_);
    dgrRpt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrRpt->setSelectionMode(QAbstractItemView::ContiguousSelection);
    dgrRpt->horizontalHeader()->setSectionsClickable(true);
    dgrRpt->installEventFilter(this);
    // Header clicks reach the viewport, not the header itself, so the filter has to sit there.
    dgrRpt->horizontalHeader()->viewport()->installEventFilter(this);

    filaFiltro_ = new FilaFiltro(dgrRpt, filtro_, this);
    filaFiltro_->hide();
    // The footers reuse the filter row's layout but get no proxy, so their text filters nothing.
    pies_ = new FilaFiltro(dgrRpt, nullptr, this);
    pies_->setObjectName(QStringLiteral("filaPie"));
    pies_->hide();

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addWidget(filaFiltro_);
    capas->addWidget(dgrRpt, 1);
    capas->addWidget(pies_);

    connect(filaFiltro_, &FilaFiltro::filtroCambiado, this, [this] { Q_EMIT filtroCambiado(); });
    connect(dgrRpt->horizontalHeader(), &QHeaderView::sectionClicked, this, &GridResultado::ordenar);
    connect(dgrRpt->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c) {
        // An empty sub-key means no result has been shown yet, so there is nowhere to save the
        // width.
        if (sinGuardarAnchos_ == 0 && !subclave_.isEmpty() && c < int(modelo_->columnas().size()))
            GuardarAnchoColumna(dgrRpt, subclave_, c);
    });
    // Resetting the result rebuilds the header's sections: no user resized anything then.
    connect(modelo_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ++sinGuardarAnchos_; });
    // Slots run in the order they were connected. This one comes after the proxy and the table are
    // attached, so the header is rebuilt while the counter is still raised; connected earlier, it
    // would let those widths be saved.
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { --sinGuardarAnchos_; });
}

void GridResultado::Preparar()
{
    // The previous result goes first, so that undoing its sort and filter costs nothing.
    modelo_->vaciar();
    PonerPies(false, {});
    filaFiltro_->limpiar();
    // Cleared along with the proxy's sort; otherwise a Ctrl click on the next result would extend
    // the old list of keys.
    orden_.clear();
    filtro_->ordenarPor({});
}

void GridResultado::Mostrar(const QString& categoria, const TiposColumnas& tipos, const QStringList& costos)
{
    // For example "Reportes\Ventas". It must be set before FormatearColumnas, which restores the
    // widths stored under it.
    subclave_ = opciones_.ventana + QLatin1Char('\\') + categoria;
    tipos_ = tipos;
    costos_ = costos;
    // Has to precede the loop below, which picks each filter type from the kind set here.
    TipificarResultado(*modelo_, tipos_);
    QList<FiltroGrid::Tipo> tiposFiltro;
    for (const lista::Columna& c : modelo_->columnas()) tiposFiltro << tipoFiltro(c.tipo);
    filtro_->setTiposColumnas(tiposFiltro);
    filaFiltro_->setVisible(modelo_->filas() > 0);
    // The cells come and go with the columns; Enter in any of them tells the totals.
    for (QLineEdit* celda : filaFiltro_->findChildren<QLineEdit*>()) celda->installEventFilter(this);
    FormatearColumnas();
}

void GridResultado::FormatearColumnas()
{
    // Every way out must lower this again, or the user's widths would no longer be saved. A
    // counter lets such sections nest.
    ++sinGuardarAnchos_;
    // Row 0 of the proxy is the first row after sorting and filtering, not the model's first; with
    // no rows shown the value is null.
    auto primerValor = [this](int c) { return filtro_->rowCount() > 0 ? filtro_->index(0, c).data(Qt::EditRole) : QVariant(); };
    cantidad_ = FormatearColumnasResultado(*modelo_, tipos_, costos_, PuedeVerCostos(), opciones_, PreferenciasGrid::actuales(),
                                           primerValor);
    QHeaderView* h = dgrRpt->horizontalHeader();
    for (int c = 0; c < int(modelo_->columnas().size()); ++c) {
        const lista::Columna& col = modelo_->columnas()[size_t(c)];
        dgrRpt->setColumnHidden(c, !col.visible);
        if (col.ancho > 0) dgrRpt->setColumnWidth(c, col.ancho);
        h->setSectionResizeMode(c, col.redimensionable ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    // A remembered width hides ("0") or sizes a column; it never shows one a rule hides.
    if (!subclave_.isEmpty()) RestaurarAnchosColumnas(dgrRpt, subclave_);
    dgrRpt->viewport()->update();
    --sinGuardarAnchos_;
}

std::vector<int> GridResultado::FilasMostradas() const
{
    std::vector<int> r;
    const int n = filtro_->rowCount();
    r.reserve(size_t(n));
    for (int f = 0; f < n; ++f) r.push_back(filtro_->mapToSource(filtro_->index(f, 0)).row());
    return r;
}

QList<int> GridResultado::ColumnasVisibles() const
{
    QList<int> r;
    const QHeaderView* h = dgrRpt->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // v counts positions on screen; logicalIndex turns each into the model's column number.
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c)) r << c;
    }
    return r;
}

QString GridResultado::Texto(int filaMostrada, int columna) const
{
    return filtro_->index(filaMostrada, columna).data(Qt::DisplayRole).toString();
}

std::vector<int> GridResultado::ColumnasFiltradas() const
{
    std::vector<int> r;
    for (int c = 0; c < int(modelo_->columnas().size()); ++c)
        if (!sinCondicion(filtro_->filtro(c))) r.push_back(c);
    return r;
}

// A condition alone is not enough: when the proxy has set the filter aside, all rows show and
// totals must not count as filtered.
bool GridResultado::Filtrado() const { return !ColumnasFiltradas().empty() && !filtro_->filtroDescartado(); }

void GridResultado::PonerPies(bool visibles, const std::map<int, QString>& textos)
{
    for (int c = 0; c < int(modelo_->columnas().size()); ++c) {
        if (QLineEdit* celda = pies_->celda(c)) {
            // Set on each call because the cells are made and removed with the columns. A column
            // without an entry in textos is emptied, so no old total stays behind.
            celda->setReadOnly(true);
            celda->setFocusPolicy(Qt::NoFocus);
            const auto t = textos.find(c);
            celda->setText(t == textos.end() ? QString() : t->second);
        }
    }
    pies_->setVisible(visibles);
}

QString GridResultado::Pie(int columna) const
{
    const QLineEdit* celda = pies_->celda(columna);
    return celda ? celda->text() : QString();
}

// Tests the footer's own flag; isVisible() would also be false while the window is not on screen.
bool GridResultado::PiesVisibles() const { return !pies_->isHidden(); }

void GridResultado::ordenar(int columna)
{
    // The header can be clicked before any result is loaded.
    if (!modelo_->abierta() || columna < 0 || columna >= int(modelo_->columnas().size())) return;
    // Ctrl adds a further key to the sort; a plain click starts over with this column.
    if (modsEncabezado_.testFlag(Qt::ControlModifier)) {
        // Clicking column 2 gives {2}, Ctrl on 4 gives {2, 4}, and Ctrl on 2 again changes
        // nothing.
        if (!orden_.contains(columna)) orden_ << columna;
    } else {
        orden_ = {columna};
    }
    filtro_->ordenarPor(orden_);
    FormatearColumnas();
}

void GridResultado::filtrarPorCelda()
{
    const QModelIndex i = dgrRpt->currentIndex();
    if (!i.isValid()) return;
    const int c = i.column();
    // Enter on a null cell writes empty text and so lifts that column's condition.
    if (QLineEdit* celda = filaFiltro_->celda(c))
        celda->setText(textoParaFiltro(i.data(Qt::EditRole), modelo_->columnas()[size_t(c)].tipo));
    Q_EMIT filtroCambiado();
}

bool GridResultado::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == dgrRpt->horizontalHeader()->viewport()
        && (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease)) {
        // sectionClicked does not carry the keys held, so they are noted here for ordenar.
        // Returning false lets the header still handle the click.
        modsEncabezado_ = static_cast<QMouseEvent*>(evento)->modifiers();
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
    auto* k = static_cast<QKeyEvent*>(evento);
    if (objeto == dgrRpt) {
        if (k->matches(QKeySequence::Copy)) {
            // Copies the current cell alone, even when the selection covers a range.
            QApplication::clipboard()->setText(dgrRpt->currentIndex().data(Qt::DisplayRole).toString());
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && opciones_.filtrarPorCelda) {
            filtrarPorCelda();
            return true;
        }
    } else if (qobject_cast<QLineEdit*>(objeto) && objeto->parent() == filaFiltro_
               && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        // Sent even if the text did not change, so Enter can refresh the totals.
        Q_EMIT filtroCambiado();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace zelbo::reportes
