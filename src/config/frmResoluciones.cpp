/*
 * Runs the dialog that edits numbering ranges in a grid whose rows live in a model in memory until
 * one is accepted. A cell passes a gate before its editor opens; the value typed then goes through
 * the model's hook to tomarValor, which checks it against the other rows and records whether the
 * row is valid. That mark, together with the row having changed, decides if Aceptar is enabled.
 * Accepting stores only the current row, and each save, deletion or cancel rereads the table, so
 * unsaved edits in other rows are lost.
 */
#include "config/frmResoluciones.h"

#include "config/ControlesConfig.h"
#include "config/DelegadoPantalla.h"
#include "config/ModeloResoluciones.h"
#include "config/Resoluciones.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "posting/PosteoSql.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo::config {

namespace {

// The grid asks the screen before a cell enters editing.
class GridResoluciones final : public QTableView {
public:
    using QTableView::QTableView;
    // Returning false keeps the cell closed; when no function is set, editing goes ahead unasked.
    std::function<bool(const QModelIndex&)> antesDeEditar;

protected:
    // Qt calls this for plain clicks and moves of the current cell too, not only when an editor is
    // about to open. The hook can show a message, so it must be asked only when editing would
    // really start.
    bool edit(const QModelIndex& i, EditTrigger t, QEvent* e) override
    {
        // AllEditTriggers is what a direct call to edit(index) passes, so it counts whatever
        // triggers are set. A CurrentChanged trigger is not among this grid's three, so moving
        // between cells asks nothing.
        const bool editaria = i.isValid() && (i.flags() & Qt::ItemIsEditable) && state() != EditingState
                              && (t == AllEditTriggers || (editTriggers() & t));
        if (editaria && antesDeEditar && !antesDeEditar(i)) return false;
        return QTableView::edit(i, t, e);
    }
};

// The validator is a child of the editor and is destroyed with it.
QLineEdit* editorNumeroRango(QWidget* padre, const QString& patron)
{
    auto* e = new QLineEdit(padre);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), e));
    return e;
}

// A broken business rule is shown with the caller's title and style; other database errors appear
// as critical.
void mostrarFallaResolucion(const ErrorBaseDatos& e, const QString& tituloRegla, int estiloRegla)
{
    if (e.numero == posteo::kErrorRegla) MostrarMensaje(e.descripcion, estiloRegla, tituloRegla);
    else MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
}

} // namespace

frmResoluciones::frmResoluciones(QWidget* parent) : estilo::DialogoTeclas(parent)
{
    PrepararDialogo(this, "frmResoluciones", QStringLiteral("Resoluciones"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTituloDialogo(this, QStringLiteral("Resoluciones"), lblTitulo, btnExit));

    lrsResoluciones = new ModeloResoluciones(this);
    // False from tomarValor tells the model the value was refused.
    lrsResoluciones->validar = [this](int f, int c, const QVariant& v) { return tomarValor(f, c, v); };
    auto* grid = new GridResoluciones(this);
    grid->antesDeEditar = [this](const QModelIndex& i) { return antesDeEditar(i); };
    dgrResoluciones = grid;
    dgrResoluciones->setObjectName(QStringLiteral("dgrResoluciones"));
    dgrResoluciones->setModel(lrsResoluciones);
    dgrResoluciones->setSelectionBehavior(QAbstractItemView::SelectItems);
    dgrResoluciones->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrResoluciones->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
    dgrResoluciones->horizontalHeader()->setStretchLastSection(true);
    // The key is the database's to give: nobody reads or types it.
    dgrResoluciones->setColumnHidden(ColIdResolucion, true);
    delegado_ = new DelegadoPantalla(this, dgrResoluciones);
    delegado_->crearEditor = [](QWidget* padre, const QModelIndex& i) -> QWidget* {
        switch (i.column()) {
        case ColFecha: {
            auto* d = new QDateEdit(padre);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            d->setCalendarPopup(true);
            return d;
        }
        // Up to 15 digits, so the largest entry is 999999999999999, which a 64-bit integer or a
        // double holds exactly. The pattern also accepts an empty cell.
        case ColDel:
        case ColAl: return editorNumeroRango(padre, QStringLiteral("\\d{0,15}"));
        case ColEstado: return editorNumeroRango(padre, QStringLiteral("[01]?"));
        case ColResolucion:
        case ColSerie: {
            auto* e = new QLineEdit(padre);
            e->setMaxLength(i.column() == ColSerie ? 50 : 100);
            return e;
        }
        default: return nullptr;
        }
    };
    dgrResoluciones->setItemDelegate(delegado_);
    raiz->addWidget(dgrResoluciones, 1);

    auto* abajo = new QHBoxLayout;
    btnAdd = BotonDialogo(this, "btnAdd", QStringLiteral("+"), QStringLiteral("Agregar resolución (Ctrl++)"));
    btnSup = BotonDialogo(this, "btnSup", QStringLiteral("-"), QStringLiteral("Eliminar resolución (Ctrl+-)"));
    btnEliminar = BotonDialogo(this, "btnEliminar", QStringLiteral("Eliminar"));
    btnAceptar = BotonDialogo(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonDialogo(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    abajo->addWidget(btnAdd);
    abajo->addWidget(btnSup);
    abajo->addStretch();
    for (QPushButton* b : {btnEliminar, btnAceptar, btnCancelar}) abajo->addWidget(b);
    raiz->addLayout(abajo);
    // Hidden for good: deletion is reached through btnSup, its shortcut or the action menu.
    btnEliminar->hide();
    resize(640, 320);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnSup, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(lrsResoluciones, &QAbstractItemModel::dataChanged, this, [this] { actualizarAceptar(); });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(dgrResoluciones->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { actualizarAceptar(); });

    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    const auto tecladoNumerico = Qt::ControlModifier | Qt::KeypadModifier;
    teclas_.al(Qt::Key_F10, [this] {
               // What is being typed in a cell counts, as if the cell had been left.
               delegado_->confirmarEdicion();
               // Looked at only after the commit, because the value just typed may be what makes
               // the row acceptable.
               if (btnAceptar->isEnabled()) btnAceptar_Click();
           })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); })
        .al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); })
        .al(Qt::Key_Plus, tecladoNumerico, [this] { btnAdd_Click(); })
        .al(Qt::Key_Minus, tecladoNumerico, [this] { btnEliminar_Click(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { reject(); });
    PrepararPantalla(this, o);
    leerTeclasPrimero();

    CargarResoluciones();
    LimpiarResolucion();
}

// Gives -1 when the grid has no current cell.
int frmResoluciones::filaActual() const { return dgrResoluciones->currentIndex().row(); }

bool frmResoluciones::blRangoValido() const { return lrsResoluciones->valida(filaActual()); }

// Key 0 marks a row the database has not numbered yet. btnAdd_Click uses this to keep a single new
// row at a time, and deletion and the menu change their behaviour by it.
bool frmResoluciones::blNuevo() const
{
    for (const RangoResolucion& r : lrsResoluciones->filas())
        if (r.IdResolucion == 0) return true;
    return false;
}

void frmResoluciones::CargarResoluciones()
{
    // Taken before the rows are replaced, to return to the same position. With row 4 current of
    // five and one deleted, four remain and the minimum below picks row 3, the new last one.
    const int fila = qMax(filaActual(), 0);
    try {
        // The qualifier picks the free function; the bare name would mean this method.
        lrsResoluciones->cargar(config::CargarResoluciones());
    } catch (const ErrorBaseDatos& e) {
        // After a failed read the grid is left empty, pending edits included.
        lrsResoluciones->cargar({});
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    if (lrsResoluciones->rowCount() > 0)
        dgrResoluciones->setCurrentIndex(lrsResoluciones->index(qMin(fila, lrsResoluciones->rowCount() - 1), ColResolucion));
}

// Clears no data, only switches the buttons off. It is called after a reload because setting the
// current cell there can run actualizarAceptar.
void frmResoluciones::LimpiarResolucion()
{
    btnAceptar->setEnabled(false);
    btnEliminar->setEnabled(false);
}

void frmResoluciones::actualizarAceptar()
{
    const int f = filaActual();
    btnAceptar->setEnabled(lrsResoluciones->valida(f) && lrsResoluciones->cambiada(f));
}

bool frmResoluciones::antesDeEditar(const QModelIndex& i)
{
    // The range limits stay closed until the row has a series.
    const RangoResolucion& r = lrsResoluciones->fila(i.row());
    if ((i.column() == ColDel || i.column() == ColAl) && r.Serie.isEmpty()) {
        MostrarMensaje(QStringLiteral("Debe ingresar la Serie"), Estilo::Exclamacion);
        return false;
    }
    if (i.column() == ColSerie) lrsResoluciones->serieEnMayusculas(i.row());
    return true;
}

bool frmResoluciones::tomarValor(int fila, int columna, const QVariant& valor)
{
    bool conVentas = false;
    try {
        // Asked again for each value, as sales may have been made since the table was read. If the
        // query fails the value is refused.
        conVentas = TieneVentas(lrsResoluciones->fila(fila).IdResolucion);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return false;
    }
    const EfectoEdicion e = ValidarEdicion(lrsResoluciones->filas(), size_t(fila), columna, valor, conVentas);
    // Done before the message check, so a refused value can still change the row's mark; without a
    // result the mark stays as it was.
    if (e.valido) lrsResoluciones->ponerValida(fila, *e.valido);
    if (!e.mensaje.isEmpty()) {
        MostrarMensaje(e.mensaje, Estilo::Exclamacion);
        // The mark may have changed although the value was not taken, so the button is refreshed
        // here directly.
        actualizarAceptar();
        return false;
    }
    return true;
}

// Missing fields are reported before the question is asked; only a Yes lets the save continue.
bool frmResoluciones::ValidarResolucion()
{
    const QString falta = ValidarCampos(lrsResoluciones->fila(filaActual()));
    if (!falta.isEmpty()) {
        MostrarMensaje(falta, Estilo::Critico);
        return false;
    }
    return MostrarMensaje(QStringLiteral("¿Esta seguro que desea guardar los datos de la resolución?"), Estilo::SiNo | Estilo::Pregunta,
                          QStringLiteral("Pregunta"))
           == Respuesta::Si;
}

void frmResoluciones::GuardarResolucion()
{
    // A copy, since the reload below replaces the model's rows while the key is still needed to
    // find this one again.
    RangoResolucion r = lrsResoluciones->fila(filaActual());
    try {
        config::GuardarResolucion(r);
    } catch (const ErrorBaseDatos& e) {
        // Returns without reloading, so the edits remain in the grid to be corrected.
        mostrarFallaResolucion(e, QString(), Estilo::Exclamacion);
        return;
    }
    MostrarMensaje(QStringLiteral("Transacción realizada con éxito"), Estilo::SoloAceptar);
    CargarResoluciones();
    // The row is sought by key, as its position may differ after the reload.
    for (int f = 0; f < lrsResoluciones->rowCount(); ++f)
        if (lrsResoluciones->fila(f).IdResolucion == r.IdResolucion)
            dgrResoluciones->setCurrentIndex(lrsResoluciones->index(f, ColResolucion));
    LimpiarResolucion();
}

void frmResoluciones::btnAceptar_Click()
{
    // Commits the open editor first, so the tests below see the value still being typed.
    delegado_->confirmarEdicion();
    const int f = filaActual();
    // Nothing checked, or nothing changed: the table is read again and the edits dropped.
    if (!lrsResoluciones->valida(f) || !lrsResoluciones->cambiada(f)) {
        btnCancelar_Click();
        return;
    }
    if (!ValidarResolucion()) return;
    GuardarResolucion();
}

void frmResoluciones::btnCancelar_Click()
{
    CargarResoluciones();
    LimpiarResolucion();
}

void frmResoluciones::btnAdd_Click()
{
    // A second request is ignored until the pending row is saved or dropped.
    if (blNuevo()) return;
    RangoResolucion r;
    r.Resolucion = QStringLiteral("Nueva Resolución");
    r.Fecha = QDate::currentDate();
    r.Estado = 1;
    const int f = lrsResoluciones->agregar(r);
    dgrResoluciones->setCurrentIndex(lrsResoluciones->index(f, ColResolucion));
    dgrResoluciones->setFocus();
}

void frmResoluciones::btnEliminar_Click()
{
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar la Resolución?"), Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    // While a new row is pending, a confirmed deletion only rereads the table, which drops that
    // row; nothing is deleted from the database, whichever row is current.
    if (blNuevo()) {
        btnCancelar_Click();
        return;
    }
    const int f = filaActual();
    if (f < 0) return;
    try {
        EliminarResolucion(lrsResoluciones->fila(f).IdResolucion);
    } catch (const ErrorBaseDatos& e) {
        // Only the title tells a broken rule from other failures; the rows stay as they are.
        MostrarMensaje(e.descripcion, Estilo::Critico,
                       e.numero == posteo::kErrorRegla ? QStringLiteral("Resoluciones") : QStringLiteral("Aviso"));
        return;
    }
    CargarResoluciones();
    LimpiarResolucion();
}

void frmResoluciones::MenuAcciones()
{
    const bool nuevo = blNuevo();
    QVariantList t{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    // Leaving this entry out shifts the next one: with a new row, option 2 is Salir; otherwise 2
    // is Eliminar and 3 is Salir. The tests below depend on that order, and a negative choice does
    // nothing.
    if (!nuevo) t << QStringLiteral("Eliminar");
    t << QStringLiteral("Salir");
    const int o = ElegirOpcion(this, t);
    if (o == 0) btnAceptar_Click();
    else if (o == 1) btnCancelar_Click();
    else if (o == 2 && !nuevo) btnEliminar_Click();
    else if (o >= 2) reject();
}

bool frmResoluciones::atenderTecla(QKeyEvent* e) { return teclas_.atender(e); }

} // namespace zelbo::config
