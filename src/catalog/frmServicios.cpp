/*
 * Looks up a service by code or name, lets its fields and price rows be edited, and saves or
 * deletes it. The screen is in one of three states: empty (neither blNuevo nor blMostrado),
 * showing a stored service, or creating one. From the empty state a search leads to
 * MostrarServicio or, once the user agrees, to nuevoServicio, and LimpiarServicio leads back.
 * Widget texts become a DatosServicio through datos(), price rows live in precios_, and code that
 * changes those rows directly then reloads modeloPrecios_. blCambios decides whether Aceptar
 * checks and saves, while llenando_ keeps texts set by code from counting as edits.
 */
#include "catalog/frmServicios.h"

#include "catalog/EscrituraCatalogo.h"
#include "catalog/ModeloPrecios.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

namespace zelbo::catalogo {

namespace {

const QString kTitulo = QStringLiteral("Servicios");

/// The cost is for the user "Administrador" and for supervisors, while enabled.
bool veCosto()
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdEmpleado, Usuario, Estado FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario});
    if (!q.next()) return true;
    // The value indexes follow the column order of the SELECT: 0 is IdEmpleado, 1 is Usuario, 2 is
    // Estado. An Estado of zero or NULL hides the cost even from the two kinds of user named here.
    return (q.value(1).toString() == QLatin1String("Administrador") || q.value(0).toInt() == 1) && q.value(2).toInt() != 0;
}

} // namespace

frmServicios::frmServicios(QWidget* padre) : DialogoPrecios(padre), precios_(ReglasPrecio::actuales(), VarianteEditor::Servicio)
{
    setObjectName(QStringLiteral("frmServicios"));
    setWindowTitle(kTitulo);
    auto* g = new QGridLayout(this);
    int fila = 0;
    // Adds one labelled box on the next grid row. The event filter installed here is what gives
    // the boxes their Enter, Tab and Down handling and lets the cost box react when it loses the
    // focus.
    auto texto = [&](const char* nombre, const char* etiqueta, const char* titulo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->installEventFilter(this);
        auto* l = new QLabel(QString::fromUtf8(titulo), this);
        l->setObjectName(QString::fromLatin1(etiqueta));
        g->addWidget(l, fila, 0);
        g->addWidget(e, fila++, 1, 1, 3);
        return e;
    };
    auto* titulo = new QLabel(kTitulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    g->addWidget(titulo, fila++, 0, 1, 4);
    txtCodigo = texto("txtCodigo", "lblCodigo", "Código");
    txtServicio = texto("txtServicio", "lblNombre", "Servicio");
    txtDescripcion = texto("txtDescripcion", "lblDes", "Descripción");
    txtCosto = texto("txtCosto", "lblPrecioC", "Costo");
    chkHabil = new QCheckBox(QStringLiteral("Habilitado"), this);
    chkHabil->setObjectName(QStringLiteral("chkHabil"));
    g->addWidget(chkHabil, fila++, 1);
    auto* lblPrecioV = new QLabel(QStringLiteral("Precios"), this);
    lblPrecioV->setObjectName(QStringLiteral("lblPrecioV"));
    g->addWidget(lblPrecioV, fila++, 0);
    dgrPrecios = new QTableView(this);
    modeloPrecios_ = new ModeloPrecios(precios_, this);
    // "% Desc/Precio" is offered when the preference was on as the screen loaded.
    modeloPrecios_->preciosBase = blPreciosBase;
    PrepararGridPrecios(dgrPrecios, modeloPrecios_, true);
    g->addWidget(dgrPrecios, fila++, 0, 1, 4);

    btnAceptar = BotonDialogo("btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnEliminar = BotonDialogo("btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnCancelar = BotonDialogo("btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnAdd = BotonDialogo("btnAdd", QStringLiteral("+"), QStringLiteral("Agregar Precio (Ctrl++)"));
    btnSup = BotonDialogo("btnSup", QStringLiteral("-"), QStringLiteral("Eliminar Precio (Ctrl+-)"));
    btnExit = BotonDialogo("btnExit", QStringLiteral("X"));
    auto* botones = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnSup, btnAceptar, btnEliminar, btnCancelar, btnExit}) botones->addWidget(w);
    g->addLayout(botones, fila++, 0, 1, 4);

    // A change of the code alone is a change too: it is checked and saved like the others.
    for (QLineEdit* e : {txtCodigo, txtServicio, txtDescripcion, txtCosto})
        connect(e, &QLineEdit::textChanged, this, [this] { cambio(); });
    // clicked, unlike toggled, is not emitted by setChecked, so loading or clearing a service does
    // not pass through here.
    connect(chkHabil, &QCheckBox::clicked, this, [this] { cambio(); });
    connect(modeloPrecios_, &ModeloPrecios::cambiado, this, [this] { blCambios = true; });
    precios_.alFallarFormula = [] { MostrarMensaje(QStringLiteral("Error en fórmula."), Estilo::Exclamacion, QString()); };

    TeclasPrecios({[this] { if (btnAceptar->isEnabled()) Aceptar(); }, [this] { Cancelar(); }, [this] { Eliminar(); },
                   [this] { Agregar(); }, [this] { Suprimir(); }, [this] { MenuAcciones(); }, true},
                  {btnAceptar, btnCancelar, btnEliminar, btnAdd, btnSup, btnExit});
    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);
    // Runs last because it needs the boxes, the delete button and the price model to exist
    // already.
    LimpiarServicio();
    // Hidden, not removed: the box still holds the cost, so datos() saves it and new price rows
    // are worked out from it.
    if (!veCosto()) txtCosto->hide();
}

frmServicios::~frmServicios() = default;

// The column follows the preference as it is now, while the model keeps the value it was given in
// the constructor.
void frmServicios::Activar() { dgrPrecios->setColumnHidden(Col::PrecioBase, !blPreciosBase); }

// Typing in the empty state is a search, not an edit, so it marks nothing. A new service needs no
// mark here either, since nuevoServicio has already set blCambios.
void frmServicios::cambio()
{
    if (blMostrado && !llenando_) blCambios = true;
}

void frmServicios::LimpiarServicio()
{
    llenando_ = true;
    txtCodigo->clear();
    txtServicio->clear();
    txtDescripcion->clear();
    chkHabil->setChecked(false);
    txtCosto->setText(QStringLiteral("0"));
    // Kept equal to the box so that leaving an untouched cost does not recalculate the prices.
    costoAnterior_ = txtCosto->text();
    blCambios = blNuevo = blMostrado = costoDejado_ = false;
    lnIdServicio = 0;
    btnEliminar->setEnabled(false);
    // The counter of new rows' keys lives as long as the screen.
    precios_.filas.clear();
    precios_.costo = Dinero();
    // Client types are read again at each clearing, before the grid is reloaded.
    modeloPrecios_->LeerTiposCliente();
    modeloPrecios_->recargar();
    llenando_ = false;
}

void frmServicios::MostrarServicio(const DatosServicio& d)
{
    llenando_ = true;
    lnIdServicio = d.IdServicio;
    txtServicio->setText(d.Servicio);
    txtCodigo->setText(d.Codigo);
    txtDescripcion->setText(d.Descripcion);
    chkHabil->setChecked(d.Habil);
    txtCosto->setText(d.Costo.aTexto(2));
    // Taken from the box, not from d.Costo, because salirCosto compares texts: the two-decimal
    // format alone must not look like a new cost.
    costoAnterior_ = txtCosto->text();
    precios_.costo = d.Costo;
    CargarPreciosServicio(precios_, d.IdServicio);
    modeloPrecios_->recargar();
    llenando_ = false;
    blMostrado = true;
    // Cleared at the end, so a service just loaded counts as unchanged and Aceptar closes it
    // without saving.
    blCambios = false;
    btnEliminar->setEnabled(true);
    txtServicio->setFocus();
}

// Collects the fields as they stand in the boxes. The price rows are not included; they travel
// separately in precios_.
DatosServicio frmServicios::datos() const
{
    DatosServicio d;
    d.IdServicio = lnIdServicio;
    d.nuevo = blNuevo;
    d.Codigo = txtCodigo->text();
    d.Servicio = txtServicio->text();
    d.Descripcion = txtDescripcion->text();
    d.Costo = Dinero::desdeTexto(txtCosto->text());
    d.Habil = chkHabil->isChecked();
    return d;
}

bool frmServicios::ValidarServicio()
{
    DatosServicio d = datos();
    // The qualifier is needed: without it the name would resolve to this class's own method. The
    // fields of d are written back to the boxes below, so the screen shows what the check left in
    // them, even when it fails.
    const auto fallo = catalogo::ValidarServicio(d, precios_);
    const bool cambios = blCambios;
    llenando_ = true;
    txtCodigo->setText(d.Codigo);
    txtServicio->setText(d.Servicio);
    txtDescripcion->setText(d.Descripcion);
    llenando_ = false;
    blCambios = cambios;
    modeloPrecios_->recargar();
    if (!fallo) return true;
    MostrarMensaje(fallo->mensaje, fallo->estilo, fallo->titulo);
    // The emptiness test matters because findChild with a null name matches any child widget, and
    // the focus would jump to an unrelated one.
    if (auto* w = findChild<QWidget*>(fallo->control); w && !fallo->control.isEmpty()) w->setFocus();
    return false;
}

bool frmServicios::GuardarServicio()
{
    DatosServicio d = datos();
    return GuardarMostrandoError([&] {
        // The key and the mode change only after the save returns. If it throws, blNuevo stays
        // true and a second attempt still saves a new service.
        lnIdServicio = catalogo::GuardarServicio(d, precios_);
        blNuevo = false;
    });
}

// Gives the pending code or name search its chance first, then saves if something changed, then
// clears. A failed check or save returns before the clearing, so what the user typed stays on
// screen. A service shown and not edited is just cleared.
void frmServicios::Aceptar()
{
    if (!BuscarAntesDeAceptar(blNuevo || blMostrado, {{txtCodigo, [this] { buscarCodigo(); }}, {txtServicio, [this] { buscarNombre(); }}},
                              blNuevo))
        return;
    if (blCambios) {
        if (!ValidarServicio() || !GuardarServicio()) return;
    }
    LimpiarServicio();
    txtServicio->setFocus();
}

void frmServicios::Cancelar()
{
    LimpiarServicio();
    txtServicio->setFocus();
}

void frmServicios::Eliminar()
{
    // The shortcut and the action menu call this method too, so the button's state is tested here;
    // it is enabled just while a stored service is shown.
    if (!btnEliminar->isEnabled()) return;
    const QString nombre = txtServicio->text(), codigo = txtCodigo->text();
    if (!PreguntarYEliminar(QStringLiteral("¿Desea eliminar el servicio") + QLatin1Char('\r') + nombre + QStringLiteral("?"),
                            [&] { EliminarServicio(lnIdServicio, nombre, codigo); }))
        return;
    LimpiarServicio();
    txtServicio->setFocus();
}

void frmServicios::Agregar()
{
    if (!blMostrado && !blNuevo) return;
    // The cost comes from the box because the shortcut can be pressed with the cursor still in it,
    // before salirCosto has copied the new value to precios_.
    AgregarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, Dinero::desdeTexto(txtCosto->text()));
    blCambios = true;
}

void frmServicios::Suprimir()
{
    if (!blMostrado && !blNuevo) return;
    // A false result leaves blCambios as it was, so a refused removal does not force a save.
    if (!QuitarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, QStringLiteral("El Producto debe tener al menos 1 precio. "))) return;
    blCambios = true;
}

// Tries the services first, then the product codes, and only then offers to create. A code already
// used by a product is refused, so a service created through this search does not share it.
// Answering no clears the box and leaves the screen empty.
void frmServicios::buscarCodigo()
{
    const QString codigo = txtCodigo->text().trimmed();
    if (codigo.isEmpty()) return;
    // The trimmed text goes back to the box, so " A1 " is both searched and later saved as "A1".
    txtCodigo->setText(codigo);
    if (auto d = BuscarServicio(QStringLiteral("Codigo"), codigo)) {
        MostrarServicio(*d);
        return;
    }
    if (CodigoDeProducto(codigo)) {
        MostrarMensaje(QStringLiteral("El Código del ingresado ya existe ") + QLatin1Char('\r') + QStringLiteral("como código de producto"),
                       Estilo::Informacion, kTitulo);
        txtCodigo->setFocus();
        return;
    }
    if (MostrarMensaje(QStringLiteral("No existe el código") + QLatin1Char('\r') + codigo + QLatin1Char('\r') + QStringLiteral("¿Desea crearlo?"),
                       Estilo::Pregunta + Estilo::SiNo, kTitulo)
        != Respuesta::Si) {
        txtCodigo->clear();
        return;
    }
    nuevoServicio();
    txtServicio->setFocus();
}

void frmServicios::buscarNombre()
{
    QString t = txtServicio->text();
    int id = -1;
    BuscarDesdeCaja(txtServicio, 10, id, t);
    lnIdServicio = id;
    // A negative id ends the search with nothing loaded, zero means the name was not found and may
    // be created, and a positive id is the key of the service to show.
    if (id < 0) {
        lnIdServicio = 0;
        return;
    }
    if (id == 0) {
        if (MostrarMensaje(QStringLiteral("No existe el servicio") + QLatin1Char('\r') + txtServicio->text() + QLatin1Char('\r')
                               + QStringLiteral("¿Desea crearlo?"),
                           Estilo::Pregunta + Estilo::SiNo, kTitulo)
            != Respuesta::Si)
            return;
        nuevoServicio();
        // What is typed next belongs to the description, not onto the name just taken.
        txtDescripcion->setFocus();
        return;
    }
    if (auto d = BuscarServicio(QStringLiteral("IdServicio"), id)) MostrarServicio(*d);
}

// Runs when the cost box loses the focus and on Enter. Going from "10" to "12" stores 12 in
// precios_, recalculates the rows from it and then reloads the grid; the order matters, as the
// recalculation needs the new cost.
void frmServicios::salirCosto()
{
    if (txtCosto->text() != costoAnterior_) {
        costoAnterior_ = txtCosto->text();
        precios_.costo = Dinero::desdeTexto(txtCosto->text());
        precios_.recalcularCosto();
        modeloPrecios_->recargar();
    }
    // Set even when the text did not change, so a new service left at cost 0 still gets its first
    // price.
    costoDejado_ = true;
    primerPrecio();
}

void frmServicios::primerPrecio()
{
    // Only a new service without rows gets one, which makes repeated calls harmless.
    if (!precios_.filas.empty() || !blNuevo) return;
    AgregarFilaPrecio(precios_, modeloPrecios_, dgrPrecios, Dinero::desdeTexto(txtCosto->text()));
    blCambios = true;
}

void frmServicios::nuevoServicio()
{
    // blCambios must be set here, because cambio() ignores edits while blMostrado is false;
    // without it Aceptar would clear the new service unsaved.
    blCambios = blNuevo = true;
    chkHabil->setChecked(true);
    // A cost left before the code was taken (a click away from it) gives the first price now.
    if (costoDejado_) primerPrecio();
}

bool frmServicios::eventFilter(QObject* o, QEvent* e)
{
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (caja && e->type() == QEvent::FocusOut) {
        // The event is not consumed: it goes on to the base class, so the box still does its own
        // focus handling.
        if (caja == txtCosto) salirCosto();
    }
    if (caja && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        // Read before any search runs, since a search changes the state. Thus the Enter that finds
        // a service does not also move on to the next field.
        const bool vacio = !blNuevo && !blMostrado;
        // Leaving a typed code or name with Tab looks it up, as Enter does; a new one has placed
        // the cursor itself.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && vacio && (caja == txtCodigo || caja == txtServicio)
            && !caja->text().trimmed().isEmpty()) {
            if (caja == txtCodigo) buscarCodigo();
            else buscarNombre();
            // True swallows the Tab, keeping the cursor where the creation put it. False lets the
            // Tab move the focus as usual.
            return blNuevo;
        }
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return QDialog::eventFilter(o, e);
        if (vacio && caja == txtCodigo) buscarCodigo();
        else if (vacio && caja == txtServicio) buscarNombre();
        else if (!vacio) {
            // focusNextChild makes the box lose the focus and so calls salirCosto again; by then
            // the text matches costoAnterior_, and the prices are not recalculated twice.
            if (caja == txtCosto) salirCosto();
            focusNextChild();
        }
        // Enter is consumed even when it did nothing, because otherwise it would reach the dialog
        // and could press its default button.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmServicios::MenuAcciones()
{
    const bool eliminar = btnEliminar->isEnabled();
    QVariantList t{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    if (eliminar) t << QStringLiteral("Eliminar");
    t << QStringLiteral("Salir");
    switch (ElegirOpcion(this, t)) {
    case 0: Aceptar(); break;
    case 1: Cancelar(); break;
    // The positions shift with the menu: with "Eliminar" present it is 2 and "Salir" is 3; without
    // it "Salir" is 2.
    case 2:
        if (eliminar) Eliminar();
        else close();
        break;
    case 3: close(); break;
    default: break;
    }
}

} // namespace zelbo::catalogo
