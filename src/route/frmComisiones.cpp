/*
 * Edits two kinds of lists in one grid: the rates of a named commission plan, or the points per
 * product. Each mode has its own list model, and lblComisiones decides which one listaActual
 * returns and the shared proxy orden_ sorts and filters. In commission mode BuscarComision settles
 * the plan first, then CargarLista fills the grid; points mode loads without a name. Cell edits
 * pass through the delegate into the model, whose dataChanged signal reaches alEditar and marks
 * the screen as modified. btnAceptar_Click ends any open cell editor before it saves, and
 * LimpiarComision resets the state shared by all these steps.
 */
#include "route/frmComisiones.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/PosteoSql.h"
#include "route/Comisiones.h"
#include "search/Agrupar.h"
#include "search/ModeloLista.h"
#include "shell/frmMnu.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/ExportarGrid.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>

namespace zelbo::ruta {

using lista::Columna;
using lista::TipoCampo;

namespace {

// The column descriptions live in the source list, while the grid's indexes belong to the sorting
// proxy. Callers use just the column number from the index, so the row needs no mapping. The
// result is null when the model is of another type.
const lista::ModeloLista* fuenteDe(const QModelIndex& i)
{
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(i.model());
    return qobject_cast<const lista::ModeloLista*>(proxy ? proxy->sourceModel() : i.model());
}

// Editors of the list's cells: the value list of a code column, and number boxes that take only
// what the column holds (whole points; amounts to the cent, never negative).
class DelegadoComisiones : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const lista::ModeloLista* m = fuenteDe(i);
        if (!m) return QStyledItemDelegate::createEditor(padre, o, i);
        const Columna& c = m->columnas()[size_t(i.column())];
        // A column with a value list gets a combo box. FormatearColumnas must have filled valores
        // before the cell is opened, or the user gets a plain number box.
        if (!c.valores.empty()) {
            auto* combo = new QComboBox(padre);
            for (const auto& [codigo, texto] : c.valores) combo->addItem(texto, qlonglong(codigo));
            return combo;
        }
        auto* e = new QLineEdit(padre);
        // For amounts "12.5", ".5" and an empty text pass, while "12.555" and "-1" are refused.
        // Whole numbers stop at nine digits.
        const QString patron = c.tipo == TipoCampo::Entero ? QStringLiteral("\\d{0,9}") : QStringLiteral("\\d{0,9}(\\.\\d{0,2})?");
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }

    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        const QVariant v = i.data(Qt::EditRole);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A null cell selects nothing, so an unset code is not mistaken for code 0.
            combo->setCurrentIndex(v.isNull() ? -1 : combo->findData(v.toLongLong()));
        } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            const lista::ModeloLista* m = fuenteDe(i);
            const bool monto = m && m->columnas()[size_t(i.column())].tipo == TipoCampo::Numero;
            e->setText(v.isNull() ? QString() : monto ? Dinero::desdeVariant(v).aTexto(2) : QString::number(v.toLongLong()));
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& i) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Leaving the combo without a choice writes nothing, and a null cell stays null.
            if (combo->currentIndex() >= 0) modelo->setData(i, combo->currentData());
            return;
        }
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e) return;
        const lista::ModeloLista* m = fuenteDe(i);
        const QString t = e->text().trimmed();
        // An emptied box stores a null value, not zero, so "no rate" and "rate 0" remain distinct.
        QVariant v;
        if (!t.isEmpty())
            v = m && m->columnas()[size_t(i.column())].tipo == TipoCampo::Entero ? QVariant(t.toLongLong())
                                                                              : QVariant(Dinero::desdeTexto(t).redondeado(2).aDouble());
        modelo->setData(i, v);
    }
};

} // namespace

frmComisiones::frmComisiones(bool comisiones, QWidget* parent)
    : MarcoDocumento(QStringLiteral("frmComisiones"), QStringLiteral("Comisiones"), parent), lblComisiones(comisiones)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Closing the window also deletes it, so it must be created with new, and pointers to it are
    // invalid after close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 560);

    // The frame's title and close button go by this screen's names.
    lblReporte[0] = Nombrar(lblCompany[0], "lblReporte0");
    lblReporte[1] = Nombrar(lblCompany[1], "lblReporte1");
    lblReporte[2] = Rotulo(this, "lblReporte2", QStringLiteral("Asignar por"));
    btnExit = Nombrar(btnExt, "btnExit");
    lblCategoria = Rotulo(this, "lblCategoria", QStringLiteral("Comisión"));
    txtComision = Control<QLineEdit>(this, "txtComision");
    cmbEntidades = Control<QComboBox>(this, "cmbEntidades");
    shpNoComision = Control<QFrame>(this, "shpNoComision");
    shpNoComision->setFrameShape(QFrame::Box);
    dgrComisiones = Control<QTableView>(this, "dgrComisiones");
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnEliminar = Boton(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnExportar = Boton(this, "btnExportar", QStringLiteral("Exportar"), QStringLiteral("Exportar (Ctrl+E)"));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    Check3 = Nombrar(new QCheckBox(QStringLiteral("Configurar"), this), "Check3");
    Check3->setChecked(true);

    lrsLista = new lista::ModeloLista(this);
    lrsPuntos = new lista::ModeloLista(this);
    orden_ = new lista::OrdenLista(this);
    orden_->setDescartarSinFilas(true);
    // An edit does not move its row away from under the user's eyes.
    orden_->setDynamicSortFilter(false);
    dgrComisiones->setModel(orden_);
    dgrComisiones->setItemDelegate(new DelegadoComisiones(dgrComisiones));
    dgrComisiones->horizontalHeader()->setSectionsMovable(true);
    // A single click just selects; double click, the edit key or typing opens the cell.
    dgrComisiones->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    filaFiltro = new FilaFiltro(dgrComisiones, nullptr, this);

    auto* raiz = new QGridLayout(this);
    raiz->addLayout(FilaTitulo(), 0, 0, 1, 7);
    // The frame shares grid row 1 with the plan name and kind fields. disponer shows either the
    // frame or those fields, never both.
    raiz->addWidget(shpNoComision, 1, 0, 1, 7);
    raiz->addWidget(lblCategoria, 1, 0);
    raiz->addWidget(txtComision, 1, 1, 1, 2);
    raiz->addWidget(lblReporte[2], 1, 3);
    raiz->addWidget(cmbEntidades, 1, 4, 1, 3);
    raiz->addWidget(filaFiltro, 2, 0, 1, 7);
    raiz->addWidget(dgrComisiones, 3, 0, 1, 7);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(Check3);
    abajo->addStretch();
    for (QPushButton* b : {btnPrint, btnExportar, btnEliminar, btnAceptar, btnCancelar}) abajo->addWidget(b);
    raiz->addLayout(abajo, 4, 0, 1, 7);

    // The kinds in alphabetical order, as the sorted list shows them.
    QList<QPair<QString, Entidad>> entidades{{stDescripFamilias, Entidad::Familias},
                                             {QStringLiteral("Productos"), Entidad::Productos},
                                             {QStringLiteral("Precios"), Entidad::Precios}};
    // The family label is a variable text, so its place in the order is known only at run time.
    // That is also why the default kind is found by its code and not by a fixed index.
    std::sort(entidades.begin(), entidades.end(), [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
    for (const auto& [texto, e] : entidades) cmbEntidades->addItem(texto, int(e));
    cmbEntidades->setCurrentIndex(cmbEntidades->findData(int(Entidad::Productos)));
    PonerNombreEmpresa();

    elegirArchivo = [this](const QString& propuesto) { return ElegirArchivoExportar(this, propuesto); };

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    // activated fires even when the user picks the same kind again, so that reloads the list as
    // well. With no plan held, the choice just waits for BuscarComision.
    connect(cmbEntidades, &QComboBox::activated, this, [this] {
        // Unsaved edits of the previous kind's list are dropped.
        if (lblCargada || lblNueva) CargarLista();
    });
    connect(txtComision, &QLineEdit::textEdited, this, [this] { if (lblCargada) lblModificado = true; });
    connect(filaFiltro, &FilaFiltro::filtroCambiado, this, [this] { AplicarFiltro(); });
    connect(dgrComisiones->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (!listaActual()->abierta()) return;
        orden_->ordenarPor({c});
        FormatearColumnas();
    });
    connect(dgrComisiones->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { ordenarSeleccion(); });
    // The signals come from the lists themselves and not from the proxy, so alEditar receives
    // source rows.
    for (lista::ModeloLista* m : {lrsLista, lrsPuntos})
        connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& i) { alEditar(i); });
    teclas.al(Qt::Key_F10, [this] { if (btnAceptar->isEnabled()) btnAceptar_Click(); })
        .al(Qt::Key_E, Qt::ControlModifier, [this] { btnExportar_Click(); }) // also in points mode, where the button hides
        .al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); })
        .al(Qt::Key_D, Qt::ControlModifier, [this] { btnEliminar_Click(); })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { close(); })
        .al(Qt::Key_F4, [] { Mnu().subHrCc_Click(); });
    OpcionesPantalla o;
    o.arrastrar = false;
    Preparar(o);

    // The constructor ends with both lists empty; in points mode too, a call to CargarLista is
    // needed to show rows.
    orden_->setSourceModel(listaActual());
    LimpiarComision();
    disponer();
}

lista::ModeloLista* frmComisiones::listaActual() const { return lblComisiones ? lrsLista : lrsPuntos; }

QString frmComisiones::entidadTexto() const { return cmbEntidades->currentText(); }

// Adapts the screen to the mode without touching data. The title goes to two labels because the
// second is the shadow of the first.
void frmComisiones::disponer()
{
    const bool puntos = !lblComisiones;
    shpNoComision->setVisible(puntos);
    const QString titulo = puntos ? QStringLiteral("Definición de Puntos") : QStringLiteral("Definición de Comisiones");
    lblReporte[0]->setText(titulo);
    lblReporte[1]->setText(titulo);
    for (QWidget* w : std::initializer_list<QWidget*>{txtComision, cmbEntidades, btnEliminar, btnExportar, lblCategoria, lblReporte[2]})
        w->setVisible(!puntos);
}

void frmComisiones::CambiarModo(bool comisiones)
{
    // Asking for the mode already shown returns here and keeps unsaved edits; a real change
    // discards them.
    if (comisiones == lblComisiones) return;
    lblComisiones = comisiones;
    // The other mode's list and copies are never worked on.
    LimpiarComision();
    orden_->setSourceModel(listaActual());
    disponer();
    // Points belong to no plan and can load at once, while commission mode waits for a plan name.
    if (!lblComisiones) CargarLista();
}

// Empties both lists whatever the mode, and drops the plan id and the three state flags. The mode
// and the chosen kind are kept, so points mode must call CargarLista afterwards to show its rows
// again.
void frmComisiones::LimpiarComision()
{
    lblModificado = lblNueva = lblCargada = false;
    txtComision->clear();
    llnIdComision = 0;
    lrsLista->vaciar();
    lrsPuntos->vaciar();
    filaFiltro->hide();
    btnEliminar->setEnabled(false);
    btnPrint->setEnabled(false);
}

// Fills the current mode's list using the chosen kind and llnIdComision, so the id must be set
// before the call. The state flags are left to the callers.
void frmComisiones::CargarLista()
{
    Dialogos().progresoTipo(2);
    Dialogos().progresoMostrar(QStringLiteral("Obteniendo Datos..."));
    // Lets the progress message paint before the query blocks the event loop.
    QApplication::processEvents();
    // Both the typed filter texts and the proxy's own filters are cleared, or the new list would
    // open with rows hidden by the old conditions.
    filaFiltro->limpiar();
    orden_->limpiarFiltros();
    try {
        if (lblComisiones)
            CargarListaComision(*lrsLista, Entidad(cmbEntidades->currentData().toInt()), llnIdComision, stDescripFamilias, stDescripMarcas);
        else
            CargarListaPuntos(*lrsPuntos, stDescripFamilias);
    } catch (const ErrorBaseDatos& e) {
        // The progress window has to be closed on this path too, before the error message appears.
        Dialogos().progresoCerrar();
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    lista::ModeloLista* m = listaActual();
    orden_->ordenarPor({});
    for (int c = 0; c < int(m->columnas().size()); ++c) {
        // The filter type follows the column's data type, with whole numbers and amounts both
        // filtered as numbers. Types outside the switch keep Ninguno.
        FiltroGrid::Tipo t = FiltroGrid::Tipo::Ninguno;
        switch (m->columnas()[size_t(c)].tipo) {
        case TipoCampo::Entero:
        case TipoCampo::Numero: t = FiltroGrid::Tipo::Numero; break;
        case TipoCampo::Fecha: t = FiltroGrid::Tipo::Fecha; break;
        case TipoCampo::Texto: t = FiltroGrid::Tipo::Texto; break;
        default: break;
        }
        orden_->setTipoColumna(c, t);
    }
    // The filter row is always shown for points, but for commissions just when there are rows to
    // filter.
    filaFiltro->setVisible(!lblComisiones || m->filas() > 0);
    FormatearColumnas();
    Dialogos().progresoCerrar();
    if (m->filas() > 0) dgrComisiones->setCurrentIndex(orden_->index(0, 0));
    // Printing depends on having a current cell, so an empty list leaves the button disabled.
    btnPrint->setEnabled(dgrComisiones->currentIndex().isValid());
}

void frmComisiones::FormatearColumnas()
{
    lista::ModeloLista* m = listaActual();
    // At least one row is needed, because date columns are judged by the value in the first row.
    if (!m->abierta() || m->filas() == 0) return;
    static const QStringList editables{QStringLiteral("COMISIÓN"), QStringLiteral("TIPOC"), QStringLiteral("PUNTOSC"),
                                       QStringLiteral("PUNTOSA")};
    for (int i = 0; i < int(m->columnas().size()); ++i) {
        Columna& c = m->columna(i);
        // Field names are compared in upper case, so "TipoC" matches "TIPOC", and a field such as
        // "IdComision" counts as starting with "ID" and is hidden.
        const QString campo = c.campo.toUpper();
        c.editable = editables.contains(campo);
        c.visible = !campo.startsWith(QLatin1String("ID"));
        const bool tipoC = campo == QLatin1String("TIPOC");
        // These codes both display as text and make createEditor offer a combo box. alEditar
        // relies on 1 meaning "Porcentaje".
        if (tipoC) c.valores = {{0, QStringLiteral("Fija")}, {1, QStringLiteral("Porcentaje")}};
        switch (c.tipo) {
        case TipoCampo::Entero:
            c.ancho = 75;
            // TIPOC holds an integer but shows words, so it is aligned like text.
            c.alineacion = (tipoC ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            break;
        case TipoCampo::Numero:
            c.ancho = 75;
            c.alineacion = Qt::AlignRight | Qt::AlignVCenter;
            c.formato = QStringLiteral("0.00");
            break;
        case TipoCampo::Fecha: {
            const QString primero = m->valor(0, i).toString();
            // A first value dated 1900-01-01 marks the whole column as time of day: 1900-01-01
            // 14:30 is shown as 14:30:00, while other dates use the day, month and year format.
            const bool hora = primero.startsWith(QLatin1String("1900-01-01")) || primero.startsWith(QLatin1String("01/01/1900"));
            c.ancho = hora ? 60 : 70;
            c.alineacion = Qt::AlignCenter;
            c.formato = hora ? QStringLiteral("hh:mm:ss") : QStringLiteral("dd/MMM/yyyy");
            break;
        }
        case TipoCampo::Texto:
            // A text field of 50 characters or more gets 225 pixels; one of 49 gets 115.
            c.ancho = c.largo > 49 ? 225 : 115;
            c.alineacion = Qt::AlignLeft | Qt::AlignVCenter;
            break;
        default: break;
        }
        dgrComisiones->setColumnHidden(i, !c.visible);
        if (c.ancho > 0) dgrComisiones->setColumnWidth(i, c.ancho);
    }
    // The column settings were changed through a reference, which sends no model signal, so the
    // repaint is requested here.
    dgrComisiones->viewport()->update();
}

// Rebuilds the filter of every column from its cell on each change. A column without a cell, or
// with an empty one, gets an empty filter, which removes its earlier condition.
void frmComisiones::AplicarFiltro()
{
    for (int c = 0; c < orden_->columnCount(); ++c) {
        const QLineEdit* celda = filaFiltro->celda(c);
        const QString t = celda ? celda->text().trimmed() : QString();
        // "*" and "%" alone ask for every row.
        orden_->setFiltro(c, t == QLatin1String("*") || t == QLatin1String("%") ? QString() : t);
    }
}

// Runs when a column is dragged: the fully selected columns become the sort keys. If columns 1 and
// 3 are selected and 3 now stands to the left of 1, rows sort by 3 and then by 1. Without a
// selected column the present order stays.
void frmComisiones::ordenarSeleccion()
{
    if (!listaActual()->abierta() || !dgrComisiones->selectionModel()) return;
    QList<int> columnas;
    for (const QModelIndex& i : dgrComisiones->selectionModel()->selectedColumns()) columnas << i.column();
    if (columnas.isEmpty()) return;
    // Left to right, as the grid shows them now.
    const QHeaderView* h = dgrComisiones->horizontalHeader();
    std::sort(columnas.begin(), columnas.end(), [h](int a, int b) { return h->visualIndex(a) < h->visualIndex(b); });
    orden_->ordenarPor(columnas);
}

void frmComisiones::alEditar(const QModelIndex& indice)
{
    // ajustando_ stops the automatic TipoC change below from being handled as another user edit.
    if (ajustando_ || !indice.isValid()) return;
    lblModificado = true;
    if (!lblComisiones) return;
    // A newly typed amount is a percentage unless the user picks "Fija".
    const int tipoC = lrsLista->indiceColumna(QStringLiteral("TipoC"));
    // Just a null type is filled in. Typing 5 in a row without a type sets TipoC to 1, while a row
    // already set to 0, "Fija", keeps it.
    if (tipoC < 0 || !lrsLista->valor(indice.row(), tipoC).isNull()) return;
    ajustando_ = true;
    lrsLista->ponerValor(indice.row(), tipoC, qlonglong(1));
    ajustando_ = false;
}

void frmComisiones::BuscarComision()
{
    // Once a plan is held, the box contains its name for editing, so Enter must not search again.
    // Points mode has no plan to find.
    if (!lblComisiones || lblCargada || lblNueva) return;
    try {
        QString texto = txtComision->text();
        int id = -1;
        BuscarDesdeCaja(txtComision, 41, id, texto);
        // -1 is the value set before the lookup, so finding it unchanged means nothing was
        // decided, and the screen stays as it is.
        if (id == -1) return;
        if (id <= 0) {
            if (MostrarMensaje(QStringLiteral("No existe la Comisión\r") + txtComision->text() + QStringLiteral("\r¿Desea crearla?"),
                               Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Comisiones"))
                == Respuesta::Si) {
                // The id must be 0 before loading, so that the new plan's list is not requested
                // with the id of another one.
                llnIdComision = 0;
                CargarLista();
                // A new plan counts as modified before any rate is typed, so btnAceptar_Click goes
                // on to save it.
                lblModificado = lblNueva = true;
                // The rates come next; typing must not go onto the name just taken.
                dgrComisiones->setFocus();
            } else {
                LimpiarComision();
            }
            return;
        }
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdComision, Descrip FROM Comisiones WHERE IdComision = ?"), {id});
        if (!q.next()) return;
        llnIdComision = q.value(0).toInt();
        txtComision->setText(q.value(1).toString());
        // CargarLista reads llnIdComision, so it comes after the id is stored.
        CargarLista();
        lblCargada = true;
        btnEliminar->setEnabled(true);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmComisiones::btnAceptar_Click()
{
    // Points mode counts as already settled, since it has no name to look up; in commission mode a
    // typed name still has to go through BuscarComision.
    if (!BuscarAntesDeAceptar(!lblComisiones || lblCargada || lblNueva, {{txtComision, [this] { BuscarComision(); }}}, lblNueva)) return;
    if (!lblModificado) {
        LimpiarComision();
        if (txtComision->isVisible()) txtComision->setFocus();
        return;
    }
    // The cell being typed into belongs to the list being saved: an edit already ended is
    // taken first, one still open is taken here.
    QCoreApplication::sendPostedEvents(dgrComisiones->itemDelegate(), QEvent::MetaCall);
    for (QWidget* editor : dgrComisiones->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (editor->isVisible()) {
            // commitData and closeEditor are protected slots of the view, so they are called by
            // name. The commit must come first, because closing the editor discards its text;
            // NoHint keeps the view from opening another cell.
            QMetaObject::invokeMethod(dgrComisiones, "commitData", Q_ARG(QWidget*, editor));
            QMetaObject::invokeMethod(dgrComisiones, "closeEditor", Q_ARG(QWidget*, editor),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    try {
        if (!lblComisiones) {
            GuardarPuntos(*lrsPuntos);
            // Points need no name check, and the list stays on screen after the save.
            return;
        }
        QString nombre = txtComision->text();
        const Falla f = ValidarComision(nombre, llnIdComision);
        // The box takes the name as validation left it, before any message about it is shown.
        txtComision->setText(nombre);
        if (f) {
            MostrarMensaje(f.mensaje, f.estilo, f.titulo);
            if (!f.foco.isEmpty()) txtComision->setFocus();
            return;
        }
        QApplication::processEvents();
        // Id 0 stands for a plan that does not exist yet; an existing plan passes its own id.
        GuardarComision(lblNueva ? 0 : llnIdComision, nombre, *lrsLista);
    } catch (const ErrorBaseDatos& e) {
        // Rule violations appear as a warning and other database errors as critical. Either way
        // the edits remain on screen.
        const bool regla = e.numero == posteo::kErrorRegla;
        MostrarMensaje(e.descripcion, regla ? Estilo::Exclamacion : Estilo::Critico, regla ? QStringLiteral("Aviso") : QStringLiteral("Error"));
        return;
    }
    LimpiarComision();
    txtComision->setFocus();
}

void frmComisiones::btnCancelar_Click()
{
    LimpiarComision();
    if (txtComision->isVisible()) txtComision->setFocus();
    // LimpiarComision has just emptied the points too, so they are read again from the database,
    // which undoes the edits.
    if (!lblComisiones) CargarLista();
}

void frmComisiones::btnEliminar_Click()
{
    // Ctrl+D calls this directly without looking at the button, so the check is needed here. A new
    // plan not yet saved has nothing to delete.
    if (!lblComisiones || !lblCargada) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar la Comisión\r ") + txtComision->text() + QLatin1Char('?'),
                       Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Comisión"))
        != Respuesta::Si)
        return;
    // An empty text means the plan was deleted; otherwise it is the reason to show.
    const QString error = EliminarComision(llnIdComision, txtComision->text());
    if (!error.isEmpty()) {
        MostrarMensaje(error, Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    LimpiarComision();
    if (txtComision->isVisible()) txtComision->setFocus();
}

void frmComisiones::btnExportar_Click()
{
    // A plan called "Ventas" listed by "Productos" proposes "Ventas_Productos"; points have no
    // plan name, so the part before the underscore is empty.
    const QString propuesto = lblComisiones ? txtComision->text() + QLatin1Char('_') + entidadTexto() : QStringLiteral("_Productos");
    const QString ruta = elegirArchivo ? elegirArchivo(propuesto) : QString();
    // An empty path means no file was chosen, and nothing is written.
    if (ruta.isEmpty()) return;
    const QString error = ExportarGrid(*dgrComisiones, ruta, lblReporte[0]->text());
    if (!error.isEmpty()) MostrarMensaje(error, Estilo::Critico, QStringLiteral("Error"));
}

void frmComisiones::btnPrint_Click()
{
    // The button's state is checked here because this method can also be called without a click.
    if (btnPrint->isEnabled()) VistaPreviaGrid(*dgrComisiones, OpcionesImpresion(), this);
}

OpcionesImpresionGrid frmComisiones::OpcionesImpresion() const
{
    OpcionesImpresionGrid o;
    o.configurarPagina = Check3->isChecked();
    // This is a copy of the window's font, so making it bold and larger does not alter the screen.
    o.fuenteEncabezado = font();
    o.fuenteEncabezado.setBold(true);
    o.fuenteEncabezado.setPointSize(11);
    const QString titulo = lblComisiones ? QStringLiteral("Comisión asignada por ") + entidadTexto() + QStringLiteral(": ") + txtComision->text()
                                         : QStringLiteral("Puntos asignados por Producto");
    o.encabezado = LeerRegistro(QStringLiteral("Company"), 1) + QStringLiteral("       ") + titulo;
    // 600 twips on every side.
    const qreal margen = 600.0 / 1440.0 * 25.4;
    // A twip is 1/1440 inch, so 600 / 1440 * 25.4 gives about 10.58 mm.
    o.margenes = QMarginsF(margen, margen, margen, margen);
    o.titulo = lblReporte[0]->text();
    return o;
}

void frmComisiones::MenuAcciones()
{
    const bool imprimir = btnPrint->isEnabled();
    QVariantList t{QStringLiteral("Aceptar")};
    // Export shares the print condition in this menu, so both are left out when there is no
    // current row.
    if (imprimir) t << QStringLiteral("Imprimir") << QStringLiteral("Exportar");
    t << QStringLiteral("Salir");
    const int o = ElegirOpcion(this, t);
    if (o < 0) return;
    // The choice is compared by text because positions shift: "Salir" is at 1 in the short menu
    // and at 3 in the full one.
    const QString elegido = t.value(o).toString();
    if (elegido == QLatin1String("Aceptar")) btnAceptar_Click();
    else if (elegido == QLatin1String("Imprimir")) btnPrint_Click();
    else if (elegido == QLatin1String("Exportar")) btnExportar_Click();
    else close();
}

bool frmComisiones::eventFilter(QObject* o, QEvent* e)
{
    // The base class sees each event first, so the screen's shortcuts win over the fields. It has
    // already run by the end, which is why the method finishes with false and does not call it
    // again.
    if (MarcoDocumento::eventFilter(o, e)) return true;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == txtComision && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            BuscarComision();
            return true;
        }
    }
    return false;
}

} // namespace zelbo::ruta
