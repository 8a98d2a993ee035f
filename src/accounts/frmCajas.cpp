/*
 * Keeps the catalogue of cash registers in a frameless dialog. A name typed in the first box goes
 * through Buscar, which loads a stored register or offers to start a new one; accepting gathers
 * the widgets into one structure, validates it and saves it. Three flags carry the state between
 * those steps: a register read from the table, a name taken for a new one, and something to save.
 * LimpiarCaja returns everything to the empty state after a save, a deletion or a cancel. The
 * keyboard shortcuts click the buttons, so keys and mouse follow one path.
 */
#include "accounts/frmCajas.h"

#include "accounts/Cajas.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "ui/EntradasDialogo.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace zelbo {

namespace {
const QString kTitulo = QStringLiteral("Cajas");

// A key that is not in the list makes findData return -1, which leaves the list with nothing
// chosen instead of keeping the previous entry.
void elegir(QComboBox* c, const QVariant& v) { c->setCurrentIndex(c->findData(v)); }
} // namespace

frmCajas::frmCajas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCajas"));
    setWindowTitle(kTitulo);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    auto* titulo = new QLabel(kTitulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    g->addWidget(titulo, 0, 0, 1, 3);
    btnExit = new QPushButton(QStringLiteral("x"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    g->addWidget(btnExit, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), this), 1, 0);
    txtCaja = new QLineEdit(this);
    txtCaja->setObjectName(QStringLiteral("txtCaja"));
    g->addWidget(txtCaja, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Sala de Venta"), this), 2, 0);
    dcbPVenta = new QComboBox(this);
    dcbPVenta->setObjectName(QStringLiteral("dcbPVenta"));
    g->addWidget(dcbPVenta, 2, 1, 1, 3);
    chkFacturas = new QCheckBox(QStringLiteral("Emite facturas autorizadas"), this);
    chkFacturas->setObjectName(QStringLiteral("chkFacturas"));
    g->addWidget(chkFacturas, 3, 0, 1, 4);
    fmeFacturas = new QGroupBox(this);
    fmeFacturas->setObjectName(QStringLiteral("fmeFacturas"));
    auto* gf = new QHBoxLayout(fmeFacturas);
    gf->addWidget(new QLabel(QStringLiteral("Resolución"), fmeFacturas));
    dcbResolucion = new QComboBox(fmeFacturas);
    dcbResolucion->setObjectName(QStringLiteral("dcbResolucion"));
    gf->addWidget(dcbResolucion, 1);
    g->addWidget(fmeFacturas, 4, 0, 1, 4);
    auto opcion = [this](const char* nombre, const char* texto) {
        auto* o = new QRadioButton(QString::fromUtf8(texto), this);
        o->setObjectName(QLatin1String(nombre));
        // All four options have the dialog as parent, so Qt's own exclusion would treat them as
        // one group and choosing a drawer kind would clear the printer kind. The pairs are kept
        // apart by hand below.
        o->setAutoExclusive(false);
        return o;
    };
    chkPrinter = new QCheckBox(QStringLiteral("Impresora"), this);
    chkPrinter->setObjectName(QStringLiteral("chkPrinter"));
    optIOpos = opcion("optIOpos", "OPOS");
    optIGen = opcion("optIGen", "GENERICA");
    chkCashDrawer = new QCheckBox(QStringLiteral("Gaveta"), this);
    chkCashDrawer->setObjectName(QStringLiteral("chkCashDrawer"));
    optGOpos = opcion("optGOpos", "OPOS");
    optGGen = opcion("optGGen", "GENERICA");
    g->addWidget(chkPrinter, 5, 0);
    g->addWidget(optIOpos, 5, 1);
    g->addWidget(optIGen, 5, 2);
    g->addWidget(chkCashDrawer, 6, 0);
    g->addWidget(optGOpos, 6, 1);
    g->addWidget(optGGen, 6, 2);
    // Within each device the two kinds exclude each other.
    for (auto [a, b] : {std::pair{optIOpos, optIGen}, std::pair{optGOpos, optGGen}}) {
        // A radio button without automatic exclusion toggles off on a second click, hence the
        // test: the other kind is cleared only when this one has just been turned on.
        connect(a, &QRadioButton::clicked, this, [a, b] { if (a->isChecked()) b->setChecked(false); });
        connect(b, &QRadioButton::clicked, this, [a, b] { if (b->isChecked()) a->setChecked(false); });
    }
    btnEliminar = new QPushButton(QStringLiteral("Eliminar"), this);
    btnEliminar->setObjectName(QStringLiteral("btnEliminar"));
    btnEliminar->setToolTip(QStringLiteral("Eliminar (Ctrl+D)"));
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    g->addWidget(btnEliminar, 7, 1);
    g->addWidget(btnAceptar, 7, 2);
    g->addWidget(btnCancelar, 7, 3);
    // An auto-default button would be pressed by Enter from a field of the dialog; without it
    // Enter can serve the name lookup.
    for (QPushButton* b : {btnEliminar, btnAceptar, btnCancelar, btnExit}) b->setAutoDefault(false);

    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);

    // Filled once per dialog, with the key as item data. Only rows with Estado = 1 get in, so a
    // register tied to another resolution shows no choice when it is loaded. Series A with numbers
    // 1 to 500 ends its entry in "Serie A Del 1 Al 500".
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdResolucion, Resolucion, Fecha, Serie, Del, Al FROM Resoluciones WHERE Estado = 1 "
                                             "ORDER BY IdResolucion"));
    while (q.next())
        dcbResolucion->addItem(q.value(1).toString() + QStringLiteral(" del ") + q.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                   + QStringLiteral(" Serie ") + q.value(3).toString() + QStringLiteral(" Del ")
                                   + q.value(4).toString() + QStringLiteral(" Al ") + q.value(5).toString(),
                               q.value(0).toInt());

    txtCaja->installEventFilter(this);
    dcbPVenta->installEventFilter(this);
    // These signals (textEdited, activated, clicked) come from the user's actions alone, so the
    // values that Buscar and LimpiarCaja set from code do not count as changes.
    connect(txtCaja, &QLineEdit::textEdited, this, [this] { cambio(); });
    connect(dcbPVenta, &QComboBox::activated, this, [this] { cambio(); });
    connect(dcbResolucion, &QComboBox::activated, this, [this] { cambio(); });
    // Unticking only disables the frame. The resolution stays chosen, and accepting sends both the
    // tick and the key to validation.
    connect(chkFacturas, &QCheckBox::clicked, this, [this] {
        fmeFacturas->setEnabled(chkFacturas->isChecked());
        cambio();
    });
    connect(chkPrinter, &QCheckBox::clicked, this, [this] { dispositivos(chkPrinter, optIOpos, optIGen); });
    connect(chkCashDrawer, &QCheckBox::clicked, this, [this] { dispositivos(chkCashDrawer, optGOpos, optGGen); });
    for (QRadioButton* r : {optIOpos, optIGen, optGOpos, optGGen}) connect(r, &QRadioButton::clicked, this, [this] { cambio(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        LimpiarCaja();
        txtCaja->setFocus();
    });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the widgets and the resolution list in place, so it comes last.
    LimpiarCaja();
}

// Counts a change only on a loaded register. A new one is already marked by Buscar, and on an
// empty screen there is nothing to save.
void frmCajas::cambio()
{
    if (cargada_) cambiado_ = true;
}

// Turning a device on starts it as OPOS; turning it off clears and disables both kinds. Setting
// the options from code emits no click, so the change is reported here.
void frmCajas::dispositivos(QCheckBox* caja, QRadioButton* opos, QRadioButton* gen)
{
    gen->setChecked(false);
    opos->setChecked(caja->isChecked());
    opos->setEnabled(caja->isChecked());
    gen->setEnabled(caja->isChecked());
    cambio();
}

// Runs at each clearing, so the list follows the table. The first entry is preselected; an empty
// table leaves -1.
void frmCajas::cargarPuntosVenta()
{
    dcbPVenta->clear();
    // A workshop bills its orders, so it may have a register of its own.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPv IN (0, 2, 3) ORDER BY IdPVenta"));
    while (q.next()) dcbPVenta->addItem(q.value(1).toString(), q.value(0).toInt());
    dcbPVenta->setCurrentIndex(dcbPVenta->count() ? 0 : -1);
}

void frmCajas::LimpiarCaja()
{
    idCaja_ = 0;
    resolucionActual_ = 0;
    cambiado_ = nueva_ = cargada_ = false;
    txtCaja->clear();
    btnEliminar->setEnabled(false);
    cargarPuntosVenta();
    dcbResolucion->setCurrentIndex(-1);
    for (QCheckBox* c : {chkFacturas, chkPrinter, chkCashDrawer}) c->setChecked(false);
    for (QRadioButton* r : {optIOpos, optIGen, optGOpos, optGGen}) {
        r->setChecked(false);
        r->setEnabled(false);
    }
    fmeFacturas->setEnabled(false);
}

// Does nothing while a register is on screen, loaded or new, so another Enter in the name cannot
// replace it. Cancelling or saving opens the way to the next lookup.
void frmCajas::Buscar()
{
    if (nueva_ || cargada_) return;
    // Name and sales room key travel in one text: "Caja 2" in room 1 becomes "Caja 2~1".
    QString texto = txtCaja->text() + QLatin1Char('~') + QString::number(dcbPVenta->currentData().toInt());
    // Three outcomes follow from this value: still -1 leaves the screen as it is, any other value
    // up to 0 means no such register, and a positive one is the key to load.
    int id = -1;
    BuscarDesdeCaja(txtCaja, 27, id, texto);
    if (id == -1) return;
    // A new register starts from this workstation's devices, so saving it keeps them on.
    chkPrinter->setChecked(blImpresoraPOS || blImpresoraGen);
    // OPOS wins when both settings are on: with blImpresoraPOS and blImpresoraGen true, only
    // optIOpos is checked. The drawer follows the same rule.
    optIOpos->setChecked(blImpresoraPOS);
    optIGen->setChecked(!blImpresoraPOS && blImpresoraGen);
    chkCashDrawer->setChecked(blCashDrawerPOS || blCashDrawerGen);
    optGOpos->setChecked(blCashDrawerPOS);
    optGGen->setChecked(!blCashDrawerPOS && blCashDrawerGen);
    // Same rule as in dispositivos, repeated because setChecked does not emit the click that would
    // run it.
    for (QRadioButton* r : {optIOpos, optIGen}) r->setEnabled(chkPrinter->isChecked());
    for (QRadioButton* r : {optGOpos, optGGen}) r->setEnabled(chkCashDrawer->isChecked());
    if (id <= 0) {
        const QString nombre = texto.section(QLatin1Char('~'), 0, 0);
        if (MostrarMensaje(QStringLiteral("No existe la Caja\r") + nombre + QStringLiteral("\r¿Desea crearla?"),
                           Estilo::SiNo | Estilo::Pregunta, kTitulo)
            == Respuesta::Si) {
            txtCaja->setText(nombre);
            nueva_ = true;
            // The register can be saved as it stands, without a further edit.
            cambiado_ = true;
            // What is typed next belongs to the next field, not onto the name just taken.
            dcbPVenta->setFocus();
        } else {
            // Also undoes the device options set above.
            LimpiarCaja();
        }
        return;
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Caja, IdPVenta, IdResolucion FROM Cajas WHERE IdCaja = ?"), {id});
    // If the row is gone by now, no flag is raised and no register counts as loaded.
    if (!q.next()) return;
    idCaja_ = id;
    txtCaja->setText(q.value(0).toString());
    elegir(dcbPVenta, q.value(1).toInt());
    // The stored resolution is kept apart from the list, for validation to compare and for
    // restoring the choice after a refusal. A null column reads as 0, meaning none.
    resolucionActual_ = q.value(2).toInt();
    chkFacturas->setChecked(resolucionActual_ > 0);
    fmeFacturas->setEnabled(resolucionActual_ > 0);
    if (resolucionActual_ > 0) elegir(dcbResolucion, resolucionActual_);
    else dcbResolucion->setCurrentIndex(-1);
    // From here on the user's edits count as changes.
    cargada_ = true;
    btnEliminar->setEnabled(true);
}

// Saves the register on screen, new or loaded. Buscar is passed along for a name that has not been
// looked up yet, and a false answer ends the attempt.
void frmCajas::btnAceptar_Click()
{
    if (!BuscarAntesDeAceptar(nueva_ || cargada_, {{txtCaja, [this] { Buscar(); }}}, nueva_)) return;
    // A loaded register without edits is closed with no write to the database.
    if (!cambiado_) {
        LimpiarCaja();
        txtCaja->setFocus();
        return;
    }
    caja::DatosCaja d;
    // Still 0 for a new register, since only loading a row sets it.
    d.idCaja = idCaja_;
    d.nombre = txtCaja->text();
    d.idPVenta = dcbPVenta->currentData().toInt();
    d.facturas = chkFacturas->isChecked();
    d.idResolucion = dcbResolucion->currentIndex() >= 0 ? dcbResolucion->currentData().toInt() : 0;
    d.resolucionActual = resolucionActual_;
    d.impresoraPOS = optIOpos->isChecked();
    d.impresoraGen = optIGen->isChecked();
    d.gavetaPOS = optGOpos->isChecked();
    d.gavetaGen = optGGen->isChecked();
    bool nuevaSerie = false;
    const caja::FallaCaja f = caja::ValidarCaja(d, nuevaSerie);
    // Written back even on a refusal, so the box shows the name as validation left it.
    txtCaja->setText(d.nombre);
    if (f) {
        MostrarMensaje(f.mensaje, f.estilo, f.titulo);
        // Puts the list back on the stored resolution.
        if (f.volverResolucion) elegir(dcbResolucion, resolucionActual_);
        if (f.foco == QLatin1String("txtCaja")) txtCaja->setFocus();
        return;
    }
    try {
        caja::GuardarCaja(d, nuevaSerie);
    } catch (const ErrorBaseDatos& e) {
        // The screen and its flags stay as they were, so the same data can be accepted again.
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    AvisarCambioCatalogo(QStringLiteral("Cajas"));
    LimpiarCaja();
    txtCaja->setFocus();
}

void frmCajas::btnEliminar_Click()
{
    if (!cargada_ || !btnEliminar->isEnabled()) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar la caja \r ") + txtCaja->text() + QLatin1Char('?'),
                       Estilo::SiNo | Estilo::Pregunta, kTitulo)
        != Respuesta::Si)
        return;
    // The outcome comes back as text: empty means deleted, anything else is shown and the register
    // stays on screen.
    const QString error = caja::EliminarCaja(idCaja_, txtCaja->text());
    if (!error.isEmpty()) {
        MostrarMensaje(error, Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    AvisarCambioCatalogo(QStringLiteral("Cajas"));
    LimpiarCaja();
    txtCaja->setFocus();
}

void frmCajas::MenuAcciones()
{
    MenuCatalogo(this, btnAceptar, btnCancelar, btnEliminar, btnExit, btnEliminar->isEnabled());
}

// Enter is consumed, while Tab is passed on after the lookup so that it still moves the focus.
// Escape opens the action menu instead of reaching QDialog, which would close the window.
bool frmCajas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == txtCaja && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Buscar();
            return true;
        }
        // Leaving a typed name with Tab looks it up, as Enter does, rather than losing it.
        if (o == txtCaja && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !nueva_ && !cargada_
            && !txtCaja->text().trimmed().isEmpty()) {
            Buscar();
            return false;
        }
        if (k->key() == Qt::Key_Escape) {
            MenuAcciones();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Receives the keys the focused widget leaves unhandled. A shortcut whose button is disabled falls
// through to QDialog.
void frmCajas::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) btnAceptar->click();
    else if (ctrl && e->key() == Qt::Key_Z) btnCancelar->click();
    else if (ctrl && e->key() == Qt::Key_D && btnEliminar->isEnabled()) btnEliminar->click();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QDialog::keyPressEvent(e);
}

} // namespace zelbo
