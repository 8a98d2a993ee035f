/*
 * Corrects and deletes entries of several small catalogues in one window whose fields change with
 * the catalogue shown. mostrarCatalogo sets actual_ and shows that catalogue's fields; Buscar then
 * loads an entry, or starts a new one in catalogue 5, and locks the catalogue until
 * LimpiarRegistro releases it. registro() gathers the controls into the record that is checked and
 * saved. cargando_ is raised while code fills the controls, so that cambio() sets blModificado for
 * the user's own edits alone.
 */
#include "config/frmMisc.h"

#include "config/ControlesConfig.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "posting/PosteoSql.h"
#include "search/TiposLista.h"
#include "ui/CampoNumero.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace zelbo::config {

namespace {

/// Decimals of the percentage format of the preferences ("0.00" has two).
int decimalesPorcentaje()
{
    const QString f = stFormatoPorcentaje;
    const int punto = f.indexOf(QLatin1Char('.'));
    if (punto < 0) return 0;
    int n = 0;
    // Counts the digit places after the first point, stops at any other character and gives 4 at
    // most: "##0.00%" gives 2, "0" gives 0 and "0.00000" gives 4.
    for (int i = punto + 1; i < f.size() && (f.at(i) == QLatin1Char('0') || f.at(i) == QLatin1Char('#')); ++i) ++n;
    return qMin(n, 4);
}

} // namespace

frmMisc::frmMisc(QWidget* parent) : estilo::DialogoTeclas(parent)
{
    PrepararDialogo(this, "frmMisc", QStringLiteral("Datos Varios"));
    auto* g = new QGridLayout(this);
    QHBoxLayout* titulo = FilaTituloDialogo(this, QString(), lblTitulo, btnExit);
    btnTipo = BotonDialogo(this, "btnTipo", QStringLiteral(">"), QStringLiteral("Cambiar Familia/Marca/Tipo Cliente/Documento"));
    titulo->insertWidget(1, btnTipo);
    cmbCatalogo = new QComboBox(this);
    cmbCatalogo->setObjectName(QStringLiteral("cmbCatalogo"));
    cmbCatalogo->setToolTip(QStringLiteral("Familia/Marca/Tipo Cliente/Documento"));
    // The catalogue number travels as item data, and mostrarCatalogo finds the item by it and not
    // by its position. Those above 7 are offered only with blTaller.
    for (int n = 1; n <= (blTaller ? kCatalogosMisc : 7); ++n) cmbCatalogo->addItem(TituloCatalogo(n), n);
    titulo->insertWidget(2, cmbCatalogo);
    g->addLayout(titulo, 0, 0, 1, 5);

    auto* fila = new QHBoxLayout;
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtValor = new QDoubleSpinBox(this);
    txtValor->setObjectName(QStringLiteral("txtValor"));
    txtValor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    fila->addWidget(txtDescripcion, 1);
    fila->addWidget(txtValor);
    g->addLayout(fila, 1, 0, 1, 5);

    auto* extras = new QHBoxLayout;
    cmbMisc = new QComboBox(this);
    cmbMisc->setObjectName(QStringLiteral("cmbMisc"));
    txtDocRg = new QLineEdit(this);
    txtDocRg->setObjectName(QStringLiteral("txtDocRg"));
    // A document counter or a code length: whole numbers a key column holds, never negative.
    CampoNumero(txtDocRg, 9);
    chkAuto = new QCheckBox(QStringLiteral("Auto"), this);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkCodigo = new QCheckBox(QStringLiteral("Con Código"), this);
    chkCodigo->setObjectName(QStringLiteral("chkCodigo"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmbMisc, txtDocRg, chkAuto, chkCodigo}) {
        // The window keeps its size (and place) whichever catalogue's fields are shown.
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        extras->addWidget(w);
    }
    extras->addStretch();
    g->addLayout(extras, 2, 0, 1, 5);

    btnEliminar = BotonDialogo(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnAceptar = BotonDialogo(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonDialogo(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    g->addWidget(btnEliminar, 3, 2);
    g->addWidget(btnAceptar, 3, 3);
    g->addWidget(btnCancelar, 3, 4);

    connect(btnTipo, &QPushButton::clicked, this, [this] { btnTipo_Click(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged and valueChanged also fire when code sets the value, which is why cambio() looks
    // at cargando_. The clicked and activated signals below come from the user alone.
    connect(txtDescripcion, &QLineEdit::textChanged, this, [this] { cambio(); });
    connect(txtDocRg, &QLineEdit::textChanged, this, [this] { cambio(); });
    connect(txtValor, &QDoubleSpinBox::valueChanged, this, [this] { cambio(); });
    connect(chkAuto, &QCheckBox::clicked, this, [this] { cambio(); });
    connect(chkCodigo, &QCheckBox::clicked, this, [this] { cambio(); });
    connect(cmbMisc, &QComboBox::activated, this, [this] { cambio(); });
    connect(cmbCatalogo, &QComboBox::activated, this, [this] {
        if (!blCargado) mostrarCatalogo(cmbCatalogo->currentData().toInt());
    });

    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    teclas_.al(Qt::Key_F10, [this] { btnAceptar_Click(); })
        .al(Qt::Key_F2, [this] {
            // A shortcut does not go through the button, so it has to respect the disabled state
            // itself; otherwise F2 would change the catalogue under a loaded entry.
            if (btnTipo->isEnabled()) btnTipo_Click();
        })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); })
        .al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); })
        .al(Qt::Key_D, Qt::ControlModifier, [this] { btnEliminar_Click(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { reject(); });
    PrepararPantalla(this, o);
    leerTeclasPrimero();

    // btnTipo_Click shows the catalogue in byCatalogo and moves it on to the next, so starting at
    // 1 opens the first one.
    byCatalogo = 1;
    btnTipo_Click();
    LimpiarRegistro();
    // Wide enough for the widest catalogue, so that switching never resizes the window.
    txtValor->show();
    // txtValor, unlike the extra fields, gives up its space when hidden, so the size hint counts
    // it only while it is shown.
    setMinimumWidth(sizeHint().width());
    txtValor->hide();
}

void frmMisc::habilitarCatalogo(bool si)
{
    // Locked while an entry is loaded: llnIdMisc belongs to the catalogue in actual_, and saving
    // or deleting uses the two together.
    btnTipo->setEnabled(si);
    cmbCatalogo->setEnabled(si);
}

void frmMisc::cambio()
{
    // Before an entry is loaded the description is only a search text, so typing in it is no
    // change to save.
    if (blCargado && !cargando_) blModificado = true;
}

void frmMisc::llenarTipos(const std::vector<OpcionMisc>& tipos, int elegido)
{
    cmbMisc->clear();
    for (const OpcionMisc& t : tipos) cmbMisc->addItem(QString::fromLatin1(t.texto), t.codigo);
    // A negative `elegido`, or a code that is not in the list, leaves nothing chosen, and
    // registro() then leaves the type unset.
    cmbMisc->setCurrentIndex(elegido < 0 ? -1 : cmbMisc->findData(elegido));
    cmbMisc->show();
}

void frmMisc::mostrarCatalogo(int n)
{
    cargando_ = true;
    // Everything is hidden first, so each case has to show only the fields it uses.
    for (QWidget* w : std::initializer_list<QWidget*>{chkAuto, chkCodigo, cmbMisc, txtDocRg, txtValor}) w->hide();
    // Set again each time, because catalogue 6 shortens the limit and Buscar may have widened it
    // for a long stored name.
    txtDescripcion->setMaxLength(30);
    lblTitulo->setText(TituloCatalogo(n));
    switch (n) {
    case 4:
        chkCodigo->setChecked(false);
        chkCodigo->show();
        txtDocRg->setText(QStringLiteral("0"));
        txtDocRg->show();
        break;
    case 5:
        llenarTipos(TiposDocumentoMisc(), 2);
        txtDocRg->setText(QStringLiteral("0"));
        txtDocRg->show();
        chkAuto->setText(QStringLiteral("Auto"));
        chkAuto->show();
        break;
    case 6:
        txtDescripcion->setMaxLength(19);
        // Catalogues 6 and 8 share this box, so both set its decimals and range. The decimals go
        // first because the box rounds its limits to them.
        txtValor->setDecimals(decimalesPorcentaje());
        txtValor->setRange(0, 999999999);
        txtValor->show();
        break;
    case 7: llenarTipos(TiposGastoMisc(), -1); break;
    case 8:
        // A position in a list: a whole number the column holds.
        txtValor->setDecimals(0);
        txtValor->setRange(0, 32767);
        txtValor->setValue(1);
        txtValor->show();
        break;
    case 9:
        // The box stays hidden and empty here, so registro() finds no current item and leaves the
        // type unset.
        cmbMisc->clear();
        chkAuto->setText(QStringLiteral("Act."));
        chkAuto->show();
        break;
    default: break;
    }
    actual_ = n;
    // Setting the index from code does not emit activated, so this does not call mostrarCatalogo
    // again.
    cmbCatalogo->setCurrentIndex(cmbCatalogo->findData(n));
    byCatalogo = quint8(CatalogoSiguiente(n, blTaller));
    cargando_ = false;
    txtDescripcion->setFocus();
}

void frmMisc::btnTipo_Click() { mostrarCatalogo(byCatalogo); }

void frmMisc::Buscar()
{
    if (blCargado) return;
    QString texto = txtDescripcion->text();
    // A document type is found by its name whatever its class: the one it was stored under may
    // be the one to correct. A new one takes the class chosen here.
    if (actual_ == 5) texto += QLatin1Char('~') + QString::number(lista::kTodasLasClases);
    int id = -1;
    const QString elegido = BuscarEnLista(TipoListaCatalogo(actual_), id, texto);
    llnIdMisc = id;
    // With -1 the typed text stays as it was. Further down, 0 with a name starts a new document
    // type in catalogue 5, any other number below 1 clears the window, and a positive key loads
    // that entry.
    if (id == -1) return;
    cargando_ = true;
    txtDescripcion->setText(elegido);
    cargando_ = false;
    if (id == 0 && actual_ == 5 && !elegido.trimmed().isEmpty()) {
        nuevoDocumento(elegido);
        return;
    }
    if (id < 1) {
        LimpiarRegistro();
        txtDescripcion->clear();
        return;
    }
    std::optional<RegistroMisc> r;
    try {
        r = CargarRegistroMisc(actual_, id);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    // Without a record, as after a failed read, blCargado stays false: the catalogue remains
    // unlocked and deletion is refused.
    if (!r) return;
    cargando_ = true;
    llnIdMisc = r->id;
    // A longer name made elsewhere is shown whole, so that saving cannot cut it.
    if (r->descripcion.size() > txtDescripcion->maxLength()) txtDescripcion->setMaxLength(int(r->descripcion.size()));
    txtDescripcion->setText(r->descripcion);
    // The stored name is kept apart from the box, which the user may type over. Updating and
    // deleting both pass it on, and the deletion question shows it.
    stDescripcionCargada = r->descripcion;
    switch (actual_) {
    case 4:
        chkCodigo->setChecked(r->marca);
        txtDocRg->setText(QString::number(r->numero));
        break;
    case 5:
        txtDocRg->setText(QString::number(r->numero));
        chkAuto->setChecked(r->marca);
        // The class shown is the entry's own, so that saving keeps or corrects it, never takes
        // the one left from before.
        cmbMisc->setCurrentIndex(r->tipo ? cmbMisc->findData(*r->tipo) : -1);
        break;
    case 6:
    case 8: txtValor->setValue(r->valor); break;
    case 7:
        // The kind shown is the entry's own: a choice left from the entry before would be saved over it.
        cmbMisc->setCurrentIndex(r->tipo ? cmbMisc->findData(*r->tipo) : -1);
        break;
    case 9: chkAuto->setChecked(r->marca); break;
    default: break;
    }
    cargando_ = false;
    // blModificado stays false until the user edits something, so accepting an untouched entry
    // writes nothing.
    blCargado = true;
    habilitarCatalogo(false);
    btnEliminar->setEnabled(true);
}

void frmMisc::nuevoDocumento(const QString& descripcion)
{
    // Stores nothing yet: the key 0 and blNuevo mark the entry as new until btnAceptar_Click
    // creates it.
    cargando_ = true;
    llnIdMisc = 0;
    txtDescripcion->setText(descripcion);
    stDescripcionCargada.clear();
    // Numbered from 1 unless the user sets where the counter starts.
    txtDocRg->setText(QStringLiteral("1"));
    cargando_ = false;
    blCargado = blNuevo = true;
    habilitarCatalogo(false);
    // There is no stored row to delete. blCargado is already true, so the disabled button is what
    // stops btnEliminar_Click.
    btnEliminar->setEnabled(false);
    cmbMisc->setFocus();
}

RegistroMisc frmMisc::registro() const
{
    RegistroMisc r;
    r.id = llnIdMisc;
    r.descripcion = txtDescripcion->text();
    // The type stays empty when nothing is chosen, which is not the same as a type 0.
    if (cmbMisc->currentIndex() >= 0) r.tipo = cmbMisc->currentData().toInt();
    // An empty box converts to 0.
    r.numero = txtDocRg->text().toLongLong();
    // Catalogue 4 has its own check box; the others that use a mark share chkAuto, whose caption
    // changes with the catalogue.
    r.marca = actual_ == 4 ? chkCodigo->isChecked() : chkAuto->isChecked();
    r.valor = txtValor->value();
    return r;
}

bool frmMisc::ValidarRegistro()
{
    cargando_ = true;
    // The cleaned text goes back into the box, because btnAceptar_Click calls registro() again to
    // save and must read the same name that was checked here.
    txtDescripcion->setText(LimpiarDescripcion(txtDescripcion->text()));
    cargando_ = false;
    const RegistroMisc r = registro();
    if (r.descripcion.isEmpty()) {
        MostrarMensaje(QStringLiteral("Falta la descripción"), Estilo::Informacion, QStringLiteral("Dato requerido"));
        txtDescripcion->setFocus();
        return false;
    }
    bool existe = false;
    try {
        existe = ExisteDescripcionMisc(actual_, r);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        // A check that could not be made counts as not passed, so nothing is saved on it.
        return false;
    }
    if (existe) {
        MostrarMensaje(QStringLiteral("Ya existe la Descripción \r") + r.descripcion, Estilo::Informacion, QStringLiteral("Palvek"));
        return false;
    }
    return true;
}

void frmMisc::btnAceptar_Click()
{
    if (!BuscarAntesDeAceptar(blCargado, {{txtDescripcion, [this] { Buscar(); }}}, blNuevo)) return;
    // Tested before blCargado, which nuevoDocumento sets as well; in the other order a new type
    // would be taken for a stored entry.
    if (blNuevo) {
        if (!ValidarRegistro()) return;
        try {
            CrearDocumentoMisc(registro());
        } catch (const ErrorBaseDatos& e) {
            // kErrorRegla carries a message about a broken rule and is shown as information; other
            // numbers are shown as errors. Both return with the entry still on screen, so that it
            // can be corrected.
            if (e.numero == posteo::kErrorRegla) MostrarMensaje(e.descripcion, Estilo::Informacion, QStringLiteral("Palvek"));
            else MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
            return;
        }
    } else if (blCargado && blModificado) {
        if (!ValidarRegistro()) return;
        try {
            ActualizarRegistroMisc(actual_, registro(), stDescripcionCargada);
        } catch (const ErrorBaseDatos& e) {
            if (e.numero == posteo::kErrorRegla) MostrarMensaje(e.descripcion, Estilo::Informacion, QStringLiteral("Palvek"));
            else MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
            return;
        }
    }
    // Reached after a save and also when there was nothing to save, so accepting an unchanged
    // entry just releases it.
    LimpiarRegistro();
    txtDescripcion->setFocus();
}

void frmMisc::btnCancelar_Click()
{
    LimpiarRegistro();
    txtDescripcion->setFocus();
}

void frmMisc::btnEliminar_Click()
{
    // Ctrl+D reaches this handler without going through the button, so the disabled state is
    // tested here.
    if (!btnEliminar->isEnabled() || !blCargado) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar el Registro\r ") + stDescripcionCargada + QLatin1Char('?'),
                       Estilo::SiNo | Estilo::Pregunta, TituloCatalogo(actual_))
        != Respuesta::Si)
        return;
    try {
        EliminarRegistroMisc(actual_, llnIdMisc, stDescripcionCargada);
    } catch (const ErrorBaseDatos&) {
        MostrarMensaje(QStringLiteral("No se puede eliminar el registro."), Estilo::Critico, QStringLiteral("Aviso"));
        // The entry stays loaded after a failed deletion, and the catalogue stays locked with it.
        return;
    }
    LimpiarRegistro();
    txtDescripcion->setFocus();
}

void frmMisc::LimpiarRegistro()
{
    // Keeps the catalogue shown and empties its fields. The flag is raised so that resetting the
    // controls does not count as editing.
    cargando_ = true;
    blModificado = false;
    blCargado = blNuevo = false;
    txtDescripcion->clear();
    habilitarCatalogo(true);
    btnEliminar->setEnabled(false);
    chkCodigo->setChecked(false);
    chkAuto->setChecked(false);
    txtDocRg->setText(QStringLiteral("0"));
    // Catalogue 8 goes back to 1, the same starting value that mostrarCatalogo gives it.
    txtValor->setValue(actual_ == 8 ? 1 : 0);
    stDescripcionCargada.clear();
    cargando_ = false;
}

void frmMisc::MenuAcciones()
{
    const bool eliminar = btnEliminar->isEnabled();
    QVariantList t{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    if (eliminar) t << QStringLiteral("Eliminar");
    t << QStringLiteral("Salir");
    // Position 2 is "Eliminar" when it is offered and "Salir" when it is not; with it, "Salir"
    // moves to 3. A negative result does nothing.
    const int o = ElegirOpcion(this, t);
    if (o == 0) btnAceptar_Click();
    else if (o == 1) btnCancelar_Click();
    else if (o == 2 && eliminar) btnEliminar_Click();
    else if (o >= 2) reject();
}

bool frmMisc::eventFilter(QObject* o, QEvent* e)
{
    // Until an entry is loaded this box works as a search box: Enter searches, and the left and
    // right arrows step through the catalogues. Returning true keeps the key from the box, so the
    // arrows move the text cursor only once an entry is loaded.
    if (o == txtDescripcion && e->type() == QEvent::KeyPress && !blCargado) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: Buscar(); return true;
        case Qt::Key_Right: mostrarCatalogo(byCatalogo); return true;
        case Qt::Key_Left: mostrarCatalogo(CatalogoAnterior(actual_, blTaller)); return true;
        default: break;
        }
    }
    return estilo::DialogoTeclas::eventFilter(o, e);
}

bool frmMisc::atenderTecla(QKeyEvent* e) { return teclas_.atender(e); }

} // namespace zelbo::config
