/*
 * Edits the price lists of many items from one screen: a grid of items above, and below it pages
 * with the current item's prices, stock and latest purchases. CargarProductos fills items_ from
 * the whole menu when Cargado is set, otherwise from the purchase lines of the calling form.
 * Moving to another row runs CargarPrecios, which loads that item's prices into precios_ and adds
 * the row to seleccion_. Guardar then writes precios_ to the selected items. The selection and
 * ultimo_, the row whose prices are loaded, are positions in items_, so sorting and filtering the
 * view do not disturb them.
 */
#include "catalog/frmPrecios.h"

#include "catalog/ModeloItemsPrecio.h"
#include "catalog/ModeloPrecios.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "search/Agrupar.h"
#include "ui/Dialogos.h"
#include "ui/Pantalla.h"
#include "ui/frmInput.h"
#include "ui/frmMenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zelbo::catalogo {

namespace {

// Key for the remembered column widths; recording in inicializar and restoring in CargarProductos
// must use the same one.
const QString kSubclave = QStringLiteral("Precios");

QStandardItemModel* modeloPanel(QObject* padre, const QStringList& titulos)
{
    auto* m = new QStandardItemModel(0, int(titulos.size()), padre);
    m->setHorizontalHeaderLabels(titulos);
    return m;
}

void llenarPanel(QStandardItemModel* m, const std::vector<FilaPanel>& filas)
{
    // Only the rows go, because clear() would also drop the headings and the hidden-column setup
    // that depends on them.
    m->removeRows(0, m->rowCount());
    for (const FilaPanel& f : filas) {
        QList<QStandardItem*> celdas;
        for (const QVariant& v : f) {
            auto* c = new QStandardItem;
            // Dates are written as text in the program's format, other values keep their type, and
            // a null leaves the cell blank.
            if (v.typeId() == QMetaType::QDate) c->setText(TextoFecha(v.toDate()));
            else if (v.isValid() && !v.isNull()) c->setData(v, Qt::DisplayRole);
            c->setEditable(false);
            celdas << c;
        }
        m->appendRow(celdas);
    }
}

// Builds the choices for a drop-down from a query that gives the text first and the id second. The
// entry for id 0 is sorted in with the rest, so it is not necessarily the first one.
QList<QPair<QString, QVariant>> opcionesDe(const QString& sql, const QString& cero)
{
    QList<QPair<QString, QVariant>> r{{cero, 0}};
    QSqlQuery q = EjecutarSql(sql);
    while (q.next()) r.append({q.value(0).toString(), q.value(1).toInt()});
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
    return r;
}

} // namespace

frmPrecios::frmPrecios(QWidget* padre) : DialogoPrecios(padre), precios_(ReglasPrecio::actuales(), VarianteEditor::Derivado)
{
    setObjectName(QStringLiteral("frmPrecios"));
    setWindowTitle(QStringLiteral("Precios"));
    auto* g = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        lblTitulo[i] = new QLabel(this);
        lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo_%1").arg(i));
    }
    g->addWidget(lblTitulo[0]);
    // Both labels get the same text in inicializar, so showing this one would double the title.
    lblTitulo[1]->hide(); // the shadow of the title

    zonaAgrupar_ = new lista::ZonaAgrupar(this);
    g->addWidget(zonaAgrupar_);
    dgrProductos = new QTableView(this);
    dgrProductos->setObjectName(QStringLiteral("dgrProductos"));
    modeloItems_ = new ModeloItemsPrecio(items_, this);
    // The view shows items_ through this proxy, so its row numbers differ from positions in items_
    // once sorted or filtered. filaActual and irAFila translate between the two.
    orden_ = new lista::OrdenLista(this);
    orden_->setSourceModel(modeloItems_);
    orden_->setDescartarSinFilas(true);
    dgrProductos->setModel(orden_);
    // Qt's own selection is switched off: the chosen rows live in seleccion_ and are drawn by the
    // model through marcar.
    dgrProductos->setSelectionMode(QAbstractItemView::NoSelection);
    dgrProductos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    dgrProductos->verticalHeader()->hide();
    // Mouse presses in an item view arrive at its viewport, not at the view, so the filter for the
    // right button has to sit there.
    dgrProductos->viewport()->installEventFilter(this);
    for (int c : {int(ColItem::IdProducto), int(ColItem::IdDerivado), int(ColItem::IdTipo)}) dgrProductos->setColumnHidden(c, true);
    // The lists are looked up at the time of the call rather than copied here, because leerListas
    // fills them later and they can change with each load.
    auto opciones = [this](const QModelIndex& i) { return i.column() == ColItem::Familia ? modeloItems_->familias : modeloItems_->marcas; };
    for (int c : {int(ColItem::Familia), int(ColItem::Marca)})
        dgrProductos->setItemDelegateForColumn(c, new DelegadoOpciones(opciones, false, dgrProductos));
    filaFiltro = new FilaFiltro(dgrProductos, orden_, this);
    g->addWidget(filaFiltro);
    g->addWidget(dgrProductos, 3);
    zonaAgrupar_->aceptarDe(dgrProductos->horizontalHeader());

    auto* pestanas = new QHBoxLayout;
    const char* const titulos[] = {"Precios", "Existencia", "Compras"};
    for (int i = 0; i < 3; ++i) {
        lblPrecios[i] = BotonDialogo(QStringLiteral("lblPrecios_%1").arg(i).toLatin1().constData(), QString::fromUtf8(titulos[i]));
        lblPrecios[i]->setFlat(true);
        connect(lblPrecios[i], &QPushButton::clicked, this, [this, i] { lblPrecios_Click(i); });
        pestanas->addWidget(lblPrecios[i]);
        picPrecios[i] = new QWidget(this);
        picPrecios[i]->setObjectName(QStringLiteral("picPrecios_%1").arg(i));
        new QVBoxLayout(picPrecios[i]);
    }
    pestanas->addStretch();
    g->addLayout(pestanas);

    dgrPrecios = new QTableView(picPrecios[0]);
    modeloPrecios_ = new ModeloPrecios(precios_, this);
    modeloPrecios_->columnaDerivado = true;
    PrepararGridPrecios(dgrPrecios, modeloPrecios_, true);
    picPrecios[0]->layout()->addWidget(dgrPrecios);
    dgrExistencias = new QTableView(picPrecios[1]);
    dgrExistencias->setObjectName(QStringLiteral("dgrExistencias"));
    modeloExistencias_ = modeloPanel(this, {QStringLiteral("Bodega/S.Venta"), QStringLiteral("Existencia"), QStringLiteral("Fracción"),
                                            QStringLiteral("Min"), QStringLiteral("Max")});
    dgrExistencias->setModel(modeloExistencias_);
    picPrecios[1]->layout()->addWidget(dgrExistencias);
    dgrCostos = new QTableView(picPrecios[2]);
    dgrCostos->setObjectName(QStringLiteral("dgrCostos"));
    modeloCostos_ = modeloPanel(this, {QStringLiteral("IdProducto"), QStringLiteral("IdDerivado"), QStringLiteral("Fecha"),
                                       QStringLiteral("Proveedor"), QStringLiteral("Documento"), QStringLiteral("Número"),
                                       QStringLiteral("Cantidad"), QStringLiteral("Costo"), QStringLiteral("TC"), QStringLiteral("Costo $")});
    dgrCostos->setModel(modeloCostos_);
    dgrCostos->setColumnHidden(0, true);
    dgrCostos->setColumnHidden(1, true);
    picPrecios[2]->layout()->addWidget(dgrCostos);
    // Stock and purchases are for reading only, so neither panel accepts edits.
    for (QTableView* v : {dgrCostos, dgrExistencias}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->verticalHeader()->hide();
    }
    for (QWidget* p : picPrecios) g->addWidget(p, 2);

    btnAceptar = BotonDialogo("btnAceptar", QStringLiteral("Guardar"), QStringLiteral("Guardar (F10)"));
    btnCancelar = BotonDialogo("btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnExit = BotonDialogo("btnExit", QStringLiteral("X"));
    btnMin = BotonDialogo("btnMin", QStringLiteral("_"));
    btnSel = BotonDialogo("btnSel", QStringLiteral("Todo"), QStringLiteral("Seleccionar Todo"));
    btnAdd = BotonDialogo("btnAdd", QStringLiteral("+"), QStringLiteral("Agregar Precio (Ctrl++)"));
    btnSup = BotonDialogo("btnSup", QStringLiteral("-"), QStringLiteral("Eliminar Precio (Ctrl+-)"));
    auto* botones = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnSel, btnAdd, btnSup, btnAceptar, btnCancelar, btnMin, btnExit}) botones->addWidget(w);
    g->addLayout(botones);

    connect(btnMin, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(btnSel, &QPushButton::clicked, this, [this] { SeleccionarTodo(); });
    // This connection must follow setModel, which gives the view a new selection model. It fires
    // on a change of row and not of column, so moving along a row does not reload the prices.
    connect(dgrProductos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { CargarPrecios(); });
    connect(modeloItems_, &ModeloItemsPrecio::editado, this, [this](int fila, int columna) {
        // The formulas read the current item's cost at every evaluation.
        if (columna == ColItem::Costo && fila == ultimo_) precios_.costo = items_[size_t(fila)].Costo;
        btnAceptar->setEnabled(true);
    });
    connect(modeloPrecios_, &ModeloPrecios::cambiado, this, [this] { btnAceptar->setEnabled(true); });
    // A new filter drops the selection, so that Guardar does not write prices to rows the user
    // marked earlier and may no longer see.
    connect(filaFiltro, &FilaFiltro::filtroCambiado, this, [this] { limpiarSeleccion(); });
    connect(zonaAgrupar_, &lista::ZonaAgrupar::cambio, this, [this](const QList<int>& columnas) { orden_->ordenarPor(columnas); });
    connect(dgrProductos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { orden_->ordenarPor({c}); });
    // The price buffer reports a formula that fails through this hook, which leaves the message to
    // the screen.
    precios_.alFallarFormula = [] { MostrarMensaje(QStringLiteral("Error en fórmula."), Estilo::Exclamacion, QString()); };
    // Actions and buttons are given in matching order; the third place has neither here, hence the
    // empty action and the null button. Ctrl+F3 shows or hides the filter row.
    TeclasPrecios({[this] { Guardar(); }, [this] { Cancelar(); }, {}, [this] { Agregar(); }, [this] { Suprimir(); },
                   [this] { MenuAcciones(); }, true},
                  {btnAceptar, btnCancelar, nullptr, btnAdd, btnSup, btnExit})
        .al(Qt::Key_F3, Qt::ControlModifier, [this] { filaFiltro->setVisible(filaFiltro->isHidden()); });
    PrepararPantalla(this);
}

frmPrecios::~frmPrecios() = default;

// One-time setup, delayed until the first load because the titles and columns depend on Cargado
// and on settings that the constructor does not read. The flag goes up first, so later loads skip
// all this, including the 100 pixels added to the product column.
void frmPrecios::inicializar()
{
    inicializado_ = true;
    PrepararPrecios();
    btnAceptar->setEnabled(false);
    ultimo_ = -1;
    modeloItems_->tituloFamilia = stDescripFamilias.isEmpty() ? QStringLiteral("Familia") : stDescripFamilias;
    modeloItems_->tituloMarca = stDescripMarcas.isEmpty() ? QStringLiteral("Marca") : stDescripMarcas;
    const QString titulo = Cargado ? QStringLiteral("Precios Productos") + (blDerivados ? QStringLiteral(" y Derivados") : QString())
                                   : QStringLiteral("Modificación de Precios");
    for (QLabel* l : lblTitulo) l->setText(titulo);
    if (Cargado) dgrProductos->setColumnWidth(ColItem::Producto, dgrProductos->columnWidth(ColItem::Producto) + 100);
    dgrExistencias->setColumnHidden(2, !blUnidades);
    // The panel is narrower when the fraction column is hidden.
    dgrExistencias->setFixedWidth(blUnidades ? 360 : 300);
    dgrExistencias->setColumnHidden(3, true);
    dgrExistencias->setColumnHidden(4, true);
    RecordarAnchosColumnas(dgrProductos, kSubclave);
    lblPrecios_Click(0);
}

// Adjusts the columns to the current settings and mode. The previous cost appears only when
// working from a purchase, and the minimise button only when working from the menu.
void frmPrecios::Activar()
{
    // Once offered, "% Desc/Precio" stays for the life of the screen.
    if (blPreciosBase) modeloPrecios_->preciosBase = true;
    dgrPrecios->setColumnHidden(Col::PrecioBase, !blPreciosBase);
    dgrProductos->setColumnHidden(ColItem::CostoAnterior, Cargado);
    btnMin->setVisible(Cargado);
    // Columns 8 and 9 are the exchange rate and the cost in dollars; without them the supplier
    // column takes 300 pixels instead of 200.
    dgrCostos->setColumnHidden(8, !blDolares);
    dgrCostos->setColumnHidden(9, !blDolares);
    dgrCostos->setColumnWidth(3, blDolares ? 200 : 300);
}

void frmPrecios::leerListas()
{
    modeloItems_->familias = opcionesDe(QStringLiteral("SELECT Familia, IdFamilia FROM Familias"), QStringLiteral("Servicios"));
    modeloItems_->marcas = opcionesDe(QStringLiteral("SELECT Marca, IdMarca FROM Marcas"), QStringLiteral("Servicio"));
}

// Reads item, derivative and cost from the grid named NombreControl in the calling form. The
// result is empty if the form, the grid or its model is not there, and CargarProductos then clears
// the panels.
std::vector<LineaCompra> frmPrecios::lineasCompra() const
{
    std::vector<LineaCompra> r;
    if (!Formulario) return r;
    QAbstractItemView* grid = nullptr;
    for (auto* v : Formulario->findChildren<QAbstractItemView*>(NombreControl)) {
        grid = v;
        break;
    }
    if (!grid || !grid->model()) return r;
    const QAbstractItemModel* m = grid->model();
    auto celda = [m](int f, int c) { return m->index(f, c).data(Qt::DisplayRole).toString().trimmed(); };
    for (int f = 0; f < m->rowCount(); ++f) {
        // The item id must be a number above 0, while the derivative needs only to be a number. A
        // row with "15" and "0" is taken; one with "15" and a blank derivative is skipped.
        bool okP = false, okD = false;
        const int id = celda(f, colIdProducto).toInt(&okP);
        const int der = celda(f, colIdDerivado).toInt(&okD);
        // An order's discount line, an empty line or a header carries no item.
        if (!okP || id <= 0 || !okD) continue;
        r.push_back({id, der, Dinero::desdeTexto(celda(f, colCosto))});
    }
    return r;
}

// Starts from a clean view: filter, grouping, order and selection are dropped before the items are
// replaced. Setting ultimo_ to -1 makes CargarPrecios load the first row even if the same position
// was loaded before. Every positional value must be cleared here, since it would point at a
// different item in the new list.
void frmPrecios::CargarProductos()
{
    if (!inicializado_) inicializar();
    filaFiltro->limpiar();
    zonaAgrupar_->limpiar();
    orden_->ordenarPor({});
    seleccion_.clear();
    ultimo_ = -1;
    if (Cargado) {
        items_ = LeerItemsMenu();
        privilegio_ = PrivilegioCostos(sgIdUsuario);
        dgrProductos->setColumnHidden(ColItem::Costo, !privilegio_);
        leerListas();
    } else {
        items_ = LeerItemsCompra(lineasCompra());
        // In purchase mode the cost privilege stays off, so ModificarCosto does nothing and
        // Cancelar does not reread the items.
        privilegio_ = false;
        modeloItems_->familias.clear();
        modeloItems_->marcas.clear();
    }
    modeloItems_->recargar();
    if (Cargado) {
        RestaurarAnchosColumnas(dgrProductos, kSubclave);
    } else {
        for (int c : {int(ColItem::Familia), int(ColItem::Marca), int(ColItem::Descripcion)}) dgrProductos->setColumnHidden(c, true);
    }
    // The model reset left no current row, so making the first one current triggers CargarPrecios
    // and fills the pages. With no items nothing would trigger it, and the panels are emptied by
    // hand.
    if (!items_.empty()) dgrProductos->setCurrentIndex(orden_->index(0, ColItem::Producto));
    else {
        precios_.filas.clear();
        modeloPrecios_->recargar();
        llenarPanel(modeloCostos_, {});
        llenarPanel(modeloExistencias_, {});
    }
    CargarProd = !items_.empty();
}

// Setup runs at once, while the slow part, reading the items, is handed to LlenarTrasPintar.
void frmPrecios::CargarProductosTrasMostrar()
{
    if (!inicializado_) inicializar();
    LlenarTrasPintar(this, [this] { CargarProductos(); });
}

// The index picks the button and its page together: 0 for prices, 1 for stock, 2 for purchases.
void frmPrecios::lblPrecios_Click(int Index) { MostrarPagina(lblPrecios, picPrecios, 3, Index); }

// Gives the position in items_ of the current row, or -1 when there is none; callers test for that
// before indexing.
int frmPrecios::filaActual() const
{
    const QModelIndex i = dgrProductos->currentIndex();
    return i.isValid() ? orden_->mapToSource(i).row() : -1;
}

void frmPrecios::irAFila(int fila)
{
    // A row hidden by the filter has no place in the proxy, so the index is invalid and the
    // current row stays where it is.
    const QModelIndex i = orden_->mapFromSource(modeloItems_->index(fila, ColItem::Producto));
    if (i.isValid()) dgrProductos->setCurrentIndex(i);
}

// A row enters once only, and the order of marking is kept: Guardar takes the last entry as the
// place to stand after writing.
void frmPrecios::marcar(int fila)
{
    if (std::find(seleccion_.begin(), seleccion_.end(), fila) != seleccion_.end()) return;
    seleccion_.push_back(fila);
    modeloItems_->marcar(fila, true);
}

void frmPrecios::limpiarSeleccion()
{
    seleccion_.clear();
    modeloItems_->desmarcarTodo();
}

// Empties the price buffer and rereads the customer types and price names, so that each item
// starts with fresh headings and no rows of the previous one.
void frmPrecios::PrepararPrecios()
{
    // The counter of new rows' keys lives as long as the screen.
    precios_.filas.clear();
    modeloPrecios_->LeerTiposCliente();
    modeloPrecios_->LeerNombres();
    modeloPrecios_->recargar();
}

// Runs on each change of row. It marks the row before comparing it with ultimo_, so a row whose
// prices are already loaded still joins the selection. While guardando_ is set it does nothing,
// which keeps the buffer being written from being replaced.
void frmPrecios::CargarPrecios()
{
    const int fila = filaActual();
    if (fila < 0 || guardando_) return;
    // A row passed while the user types a filter is not taken into the selection.
    if (!filaFiltro->isAncestorOf(QApplication::focusWidget())) marcar(fila);
    if (fila == ultimo_) return;
    // The prices about to be loaded match what is stored, so there is nothing to save until an
    // edit enables the button again.
    btnAceptar->setEnabled(false);
    ultimo_ = fila;
    PrepararPrecios();
    CargarPreciosItem(precios_, items_[size_t(fila)]);
    modeloPrecios_->recargar();
    MostrarUltimasCompras();
    MostrarExistencias();
}

void frmPrecios::MostrarUltimasCompras()
{
    const int fila = filaActual();
    llenarPanel(modeloCostos_, fila < 0 ? std::vector<FilaPanel>{} : UltimasCompras(items_[size_t(fila)], blUnidades));
}

void frmPrecios::MostrarExistencias()
{
    const int fila = filaActual();
    llenarPanel(modeloExistencias_, fila < 0 ? std::vector<FilaPanel>{} : ExistenciasItem(items_[size_t(fila)], blUnidades));
}

// Works as a toggle. With fewer than two rows marked it marks all those the filter lets through;
// with two or more it clears the selection. One row does not count as a selection because moving
// to a row already marks it.
void frmPrecios::SeleccionarTodo()
{
    if (items_.empty()) return;
    if (seleccion_.size() < 2) {
        for (int r = 0; r < orden_->rowCount(); ++r) marcar(orden_->mapToSource(orden_->index(r, 0)).row());
    } else {
        limpiarSeleccion();
    }
    if (orden_->rowCount() > 0) dgrProductos->setCurrentIndex(orden_->index(0, ColItem::Producto));
}

// Sets one cost on all the selected items, in memory only; Guardar stores it. It needs at least
// two selected rows and the cost privilege.
void frmPrecios::ModificarCosto()
{
    if (seleccion_.size() < 2 || !privilegio_) return;
    const QVariant r = PedirDato(QStringLiteral("MODIFICAR COSTO"), 2, QStringLiteral("######") + stFormatoPrecio,
                                 QStringLiteral("######") + stFormatoPrecio);
    // The prompt signals cancellation with this word in place of a value, so it must be tested
    // before the text is converted to money.
    if (r.toString() == QLatin1String("CANCELO")) return;
    const Dinero costo = Dinero::desdeTexto(r.toString());
    // The loop walks a copy because irAFila can lead to CargarPrecios and marcar, which may add to
    // seleccion_ and invalidate its iterators.
    for (int fila : std::vector<int>(seleccion_)) {
        irAFila(fila);
        items_[size_t(fila)].Costo = costo;
        modeloItems_->filaCambiada(fila);
    }
    // Each move loaded the item's prices before its new cost was set, so the buffer still has the
    // old cost for the last row. It is brought up to date here for the formulas.
    if (ultimo_ >= 0) precios_.costo = items_[size_t(ultimo_)].Costo;
    // Enabled after the loop, since CargarPrecios disables the button at each row it loads.
    btnAceptar->setEnabled(true);
}

// Writes the loaded prices to the current item and the selection. More than one selected item
// needs a confirmation and shows progress. After a database error the button stays enabled and the
// buffer is kept, so the user can try again.
void frmPrecios::Guardar()
{
    if (!btnAceptar->isEnabled() || guardando_) return;
    const size_t n = seleccion_.size();
    if (n > 1
        && MostrarMensaje(QStringLiteral("Se actualizaran los precios de los productos seleccionados\r\n¿Desea continuar?"), 292,
                          QStringLiteral("Precios"))
               == Respuesta::No)
        return;
    // One selected item that is not the one the prices were loaded for: its own prices come
    // in, rather than writing these over it.
    if (n == 1 && seleccion_.front() != ultimo_) {
        // For instance, with only row 3 marked while ultimo_ is 7, the buffer holds the prices of
        // row 7. Row 3 is loaded and the method returns without saving. The direct call to
        // CargarPrecios covers the case where row 3 was already current and no signal came.
        ultimo_ = -1;
        irAFila(seleccion_.front());
        CargarPrecios();
        return;
    }
    GuardadoPrecios g;
    g.privilegio = privilegio_;
    // The items are copied into the request, so the save does not depend on items_ or on the
    // selection while events run.
    const int actual = filaActual();
    if (actual >= 0) g.actual = items_[size_t(actual)];
    for (int f : seleccion_) g.seleccion.push_back(items_[size_t(f)]);
    // No second save, close or move starts while the progress window lets events run.
    guardando_ = true;
    setEnabled(false);
    if (n > 1) {
        Dialogos().progresoMostrar(QStringLiteral("Guardando precios..."));
        g.progreso = [](int v) { Dialogos().progresoValor(v); };
    }
    try {
        GuardarPrecios(precios_, g);
    } catch (const ErrorBaseDatos& e) {
        if (n > 1) Dialogos().progresoCerrar();
        // The screen is released before the message appears, so the user returns to a working
        // window.
        setEnabled(true);
        guardando_ = false;
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    if (n > 1) Dialogos().progresoCerrar();
    // The grid stands on the last item written, whose rows the buffer now holds.
    if (n > 0) {
        // guardando_ is still set, so this move does not reload anything, and ultimo_ has to be
        // set by hand to match the buffer.
        irAFila(seleccion_.back());
        ultimo_ = seleccion_.back();
    }
    setEnabled(true);
    guardando_ = false;
    modeloPrecios_->recargar();
    btnAceptar->setEnabled(false);
}

// Discards the edits by reading again from the database. With the cost privilege in menu mode the
// items are reread too, as their costs may have been changed; otherwise only the prices of the
// current item are reloaded.
void frmPrecios::Cancelar()
{
    const int fila = filaActual();
    if (fila >= 0 && privilegio_ && Cargado) {
        // Kept as a copy, because the list it comes from is replaced two lines below; it serves to
        // find the same item in the new list.
        const ItemPrecio antes = items_[size_t(fila)];
        const std::vector<int> seleccion = seleccion_;
        items_ = LeerItemsMenu();
        modeloItems_->recargar();
        seleccion_.clear();
        // Marks return by position, and those beyond the end of the new list are dropped: with 10
        // items left, a mark on row 12 is lost.
        for (int f : seleccion)
            if (f < int(items_.size())) marcar(f);
        ultimo_ = -1;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].mismo(antes)) irAFila(int(i));
    }
    // Without this, CargarPrecios would take the row as already loaded and leave the edited prices
    // in the buffer.
    ultimo_ = -1;
    CargarPrecios();
    btnAceptar->setEnabled(false);
}

void frmPrecios::Agregar()
{
    const int fila = filaActual();
    if (fila < 0) return;
    AgregarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, items_[size_t(fila)].Costo);
    // The new price takes the type of its item. This relies on AgregarFilaPrecio having put the
    // row last in the buffer.
    precios_.filas.back().IdTipo = items_[size_t(fila)].IdTipo;
    btnAceptar->setEnabled(true);
}

void frmPrecios::Suprimir()
{
    // The last argument is the message for an item that would be left without prices. When nothing
    // was removed, the save button keeps its state.
    if (!QuitarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, QStringLiteral("El Producto debe tener al menos 1 precio. "))) return;
    btnAceptar->setEnabled(true);
}

void frmPrecios::MenuAcciones()
{
    // The cases follow the order of the options in the list, and any other result closes the menu
    // without doing anything.
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")})) {
    case 0: Guardar(); break;
    case 1: Cancelar(); break;
    case 2: close(); break;
    default: break;
    }
}

bool frmPrecios::eventFilter(QObject* o, QEvent* e)
{
    // A right click over the items opens the cost prompt only when ModificarCosto would accept it.
    // The press is then swallowed, so the view does not also move to the row under the pointer;
    // otherwise it follows its normal course.
    if (o == dgrProductos->viewport() && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && seleccion_.size() >= 2 && privilegio_) {
        ModificarCosto();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zelbo::catalogo
