/*
 * Runs a small frameless dialog that edits one PVentas record at a time. The user picks a kind and
 * types a name; Enter runs Buscar, which loads the matching record or, after a yes, marks the form
 * as a new one. lblCargada, lblNueva and lblModificado hold that state, and saving and deleting
 * depend on it. Accepting validates and stores the data, announces the catalogue change and clears
 * the form for the next name. A rejected save or delete keeps the form filled, so the user can
 * correct it and try again.
 */
#include "route/frmBodPVenta.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "posting/PosteoSql.h"
#include "route/PuntosVenta.h"
#include "schema/Codigos.h"
#include "ui/EntradasDialogo.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo::ruta {

namespace {

const QString kTituloBodegas = QStringLiteral("Bodega/Sala de Venta");

} // namespace

frmBodPVenta::frmBodPVenta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBodPVenta"));
    setWindowTitle(QStringLiteral("Bodega / Sala de Venta"));
    // Without a window frame there is no system title bar, so the dialog draws its own title and
    // close button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    for (int i = 0; i < 2; ++i) {
        lblTitulo[i] = new QLabel(QStringLiteral("Bodega / Sala de Venta"), this);
        lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo%1").arg(i));
    }
    lblTitulo[1]->hide(); // the shadow of the title
    btnExit = Boton(this, "btnExit", QStringLiteral("x"));
    g->addWidget(lblTitulo[0], 0, 0, 1, 3);
    g->addWidget(btnExit, 0, 3);
    cmbBodegas = Nombrar(new QComboBox(this), "cmbBodegas");
    txtNombre = Nombrar(new QLineEdit(this), "txtNombre");
    chkHabil = Nombrar(new QCheckBox(QStringLiteral("Habilitado"), this), "chkHabil");
    g->addWidget(cmbBodegas, 1, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), this), 2, 0);
    g->addWidget(txtNombre, 2, 1, 1, 3);
    g->addWidget(chkHabil, 3, 1, 1, 3);
    btnEliminar = Boton(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    g->addWidget(btnEliminar, 4, 1);
    g->addWidget(btnAceptar, 4, 2);
    g->addWidget(btnCancelar, 4, 3);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could then
    // click one of them instead of starting the lookup.
    for (QPushButton* b : {btnEliminar, btnAceptar, btnCancelar, btnExit}) b->setAutoDefault(false);

    // The kinds in alphabetical order, as the sorted list shows them.
    cmbBodegas->addItem(QStringLiteral("Bodega"), codigos::TiposPVenta::Bodega);
    cmbBodegas->addItem(QStringLiteral("Sala de Venta"), codigos::TiposPVenta::SalaVenta);
    if (blTaller) cmbBodegas->addItem(QStringLiteral("Taller"), codigos::TiposPVenta::Taller);
    // Index 1 is "Sala de Venta" with or without the workshop entry, because "Taller" is added
    // after it.
    cmbBodegas->setCurrentIndex(1);

    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);

    // A name typed but not looked up yet stays: it is looked up under the kind chosen now.
    connect(cmbBodegas, &QComboBox::activated, this, [this] {
        if (lblCargada || lblNueva) lblModificado = true;
    });
    // clicked and textEdited fire for the user's actions, not for setChecked or setText, so
    // filling the form from the database does not mark it as modified.
    connect(chkHabil, &QCheckBox::clicked, this, [this] { if (lblCargada) lblModificado = true; });
    connect(txtNombre, &QLineEdit::textEdited, this, [this] { if (lblCargada) lblModificado = true; });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        LimpiarPVenta();
        txtNombre->setFocus();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    teclas_.al(Qt::Key_F10, [this] { if (btnAceptar->isEnabled()) btnAceptar->click(); })
        .al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar->click(); })
        .al(Qt::Key_D, Qt::ControlModifier, [this] { if (btnEliminar->isEnabled()) btnEliminar->click(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { btnExit->click(); })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); });
    // This must come after all the widgets are created: a child added later would not pass its
    // keys through eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    LimpiarPVenta();
}

QString frmBodPVenta::tipoTexto() const { return cmbBodegas->currentText(); }

// Returns to the state in which Buscar works again. The chosen kind is kept, and so is
// llnIdPVenta, which is why the flags and not the id tell whether a record is held.
void frmBodPVenta::LimpiarPVenta()
{
    txtNombre->clear();
    chkHabil->setChecked(false);
    lblModificado = lblNueva = lblCargada = false;
    btnEliminar->setEnabled(false);
}

void frmBodPVenta::Buscar()
{
    // Once a record is loaded or being created, the name box holds its new name, so Enter must not
    // search for that text.
    if (lblNueva || lblCargada) return;
    try {
        // The search text joins name and kind code: "Central" under a kind with code 2 becomes
        // "Central~2".
        QString texto = txtNombre->text() + QLatin1Char('~') + QString::number(cmbBodegas->currentData().toInt());
        int id = -1;
        BuscarDesdeCaja(txtNombre, 25, id, texto);
        llnIdPVenta = id;
        // An id still at its starting value of -1 means the lookup settled nothing, so the form
        // stays as typed. Other values up to 0 lead to the offer to create.
        if (id == -1) return;
        if (id <= 0) {
            if (MostrarMensaje(QStringLiteral("No existe la ") + tipoTexto() + QLatin1Char('\r') + txtNombre->text()
                                   + QStringLiteral("\r¿Desea crearla?"),
                               Estilo::SiNo | Estilo::Pregunta, kTituloBodegas)
                == Respuesta::Si) {
                chkHabil->setChecked(true);
                // A new record counts as modified from the start; otherwise btnAceptar_Click would
                // skip the save and just clear the form.
                lblModificado = lblNueva = true;
                // What is typed next must not go onto the name just taken.
                chkHabil->setFocus();
            } else {
                LimpiarPVenta();
            }
            return;
        }
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta, Estado FROM PVentas WHERE IdPVenta = ?"), {id});
        if (!q.next()) return;
        llnIdPVenta = q.value(0).toInt();
        // The stored spelling replaces what the user typed.
        txtNombre->setText(q.value(1).toString());
        chkHabil->setChecked(q.value(2).toInt() == 1);
        lblCargada = true;
        btnEliminar->setEnabled(true);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmBodPVenta::btnAceptar_Click()
{
    if (!BuscarAntesDeAceptar(lblCargada || lblNueva, {{txtNombre, [this] { Buscar(); }}}, lblNueva)) return;
    // With nothing changed, accepting simply clears the form, without a save or a catalogue
    // notice.
    if (lblModificado) {
        DatosPVenta d;
        d.idPVenta = llnIdPVenta;
        d.nueva = lblNueva;
        d.nombre = txtNombre->text();
        d.tipo = cmbBodegas->currentData().toInt();
        d.tipoTexto = tipoTexto();
        d.habilitado = chkHabil->isChecked();
        try {
            // The name is copied back from d before the result is checked, so the box shows the
            // name as validation left it, even when it is refused.
            const Falla f = ValidarPVenta(d);
            txtNombre->setText(d.nombre);
            if (f) {
                MostrarMensaje(f.mensaje, f.estilo, f.titulo);
                txtNombre->setFocus();
                return;
            }
            GuardarPVenta(d);
        } catch (const ErrorBaseDatos& e) {
            // A broken business rule is shown as a warning titled "Aviso"; other database errors
            // are shown as critical. Both return before the form is cleared.
            MostrarMensaje(e.descripcion, e.numero == posteo::kErrorRegla ? Estilo::Exclamacion : Estilo::Critico,
                           e.numero == posteo::kErrorRegla ? QStringLiteral("Aviso") : QStringLiteral("Error"));
            return;
        }
        AvisarCambioCatalogo(QStringLiteral("PVentas"));
    }
    LimpiarPVenta();
    txtNombre->setFocus();
}

void frmBodPVenta::btnEliminar_Click()
{
    if (!lblCargada || !btnEliminar->isEnabled()) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar la ") + tipoTexto() + QLatin1Char('\r') + txtNombre->text() + QLatin1Char('?'),
                       Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    DatosPVenta d;
    d.idPVenta = llnIdPVenta;
    d.nombre = txtNombre->text();
    d.tipoTexto = tipoTexto();
    // Failure comes back as text here, and an empty string means the record was deleted.
    const QString error = EliminarPVenta(d);
    if (!error.isEmpty()) {
        MostrarMensaje(error, Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    AvisarCambioCatalogo(QStringLiteral("PVentas"));
    LimpiarPVenta();
    txtNombre->setFocus();
}

void frmBodPVenta::MenuAcciones()
{
    // The last argument carries the delete button's state, which is true just while an existing
    // record is loaded.
    MenuCatalogo(this, btnAceptar, btnCancelar, btnEliminar, btnExit, btnEliminar->isEnabled());
}

bool frmBodPVenta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The screen sees its keys before its fields do (a text box would take Ctrl+Z as undo).
        if (teclas_.atender(k)) return true;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && o == txtNombre) {
            // Enter is consumed after the lookup, so neither the box nor the dialog acts on it
            // again.
            Buscar();
            return true;
        }
        if (enter && o == cmbBodegas) {
            txtNombre->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Catches keys sent to the dialog itself, which the filter on its children does not see. The key
// map goes first because QDialog would close on Escape, while here Escape opens the action menu.
void frmBodPVenta::keyPressEvent(QKeyEvent* e)
{
    if (!teclas_.atender(e)) QDialog::keyPressEvent(e);
}

} // namespace zelbo::ruta
