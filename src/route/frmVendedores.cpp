/*
 * Builds the seller dialog in code and routes its input; loading and saving are done by the same
 * class's data methods. The constructor creates the widgets, fills the lists, blanks the form and
 * then applies the preferences, in that order, because the later steps use the widgets and rows
 * the earlier ones made. Keys pass through an event filter on the child widgets, which tries the
 * shortcut map first and then decides whether Enter searches or moves on. The handlers share a few
 * flags: lblNuevo and lblCargado tell a seller being created from a loaded one, lblSave lets
 * Aceptar go on to store, and lblDisponibles tells that the free clients are already in their
 * grid.
 */
#include "route/frmVendedores.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "route/PanelPestana.h"
#include "shell/PantallasMenu.h"
#include "ui/CampoNumero.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

namespace zelbo::ruta {

namespace {

// Names the widget and hands it back, so creating and naming fit in one expression. The name is
// also a lookup key: btnAceptar_Click finds the field to focus by its object name, so a rename
// here can break that search.
template <class W> W* control(W* w, const QString& nombre)
{
    w->setObjectName(nombre);
    return w;
}

/// A box that takes only what its column holds, and says so when a key is refused.
QLineEdit* cajaNumero(QWidget* padre, const QString& nombre, int digitos, int decimales, const QString& titulo)
{
    auto* e = control(new QLineEdit(padre), nombre);
    CampoNumero(e, digitos, decimales, titulo);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Selection goes by whole rows and may cover several, so one press of btnAdd or btnSup can move
// many clients. The cells take no typing: clients move between the grids only through those two
// methods.
QTableView* gridClientes(QWidget* padre, const QString& nombre, QStandardItemModel* modelo)
{
    auto* g = control(new QTableView(padre), nombre);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

frmVendedores::frmVendedores(quint8 llamada, QWidget* parent) : QDialog(parent), llamada_(llamada)
{
    // construir comes first because the widget pointers have no value until it runs. cargarListas
    // must precede LimpiarVendedor, which selects the point of sale whose data is 0 and would find
    // no such row in an empty list.
    construir();
    // Opening, in the screen's order.
    setProperty("Tag", QString::number(llamada_));
    if (llamada_ == 2) btnEliminar->hide();
    cargarListas();
    // The two commission fields share one grid cell, so exactly one may show: the list when
    // blComision is on, the typed number otherwise.
    if (blComision) {
        txtComision->hide();
        dcbComision->show();
    } else {
        txtComision->show();
        dcbComision->hide();
    }
    LimpiarVendedor();
    lblVendedores_Click(0);
    Activar();
}

void frmVendedores::construir()
{
    setObjectName(QStringLiteral("frmVendedores"));
    setWindowTitle(QStringLiteral("Vendedores"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* raiz = new QGridLayout(this);
    for (int i = 0; i < 2; ++i) lblTitulo[i] = control(new QLabel(this), QStringLiteral("lblTitulo%1").arg(i));
    lblTitulo[1]->hide(); // the shadow of the title
    btnExit = control(new QPushButton(QStringLiteral("x"), this), QStringLiteral("btnExit"));
    raiz->addWidget(lblTitulo[0], 0, 0, 1, 3);
    raiz->addWidget(btnExit, 0, 3);
    auto* pestanas = new QHBoxLayout;
    const char* titulos[] = {"General", "Clientes", "Facturación"};
    for (int i = 0; i < 3; ++i) {
        lblVendedores[i] = control(new QLabel(QString::fromUtf8(titulos[i]), this), QStringLiteral("lblVendedores%1").arg(i));
        lblVendedores[i]->setCursor(Qt::PointingHandCursor);
        pestanas->addWidget(lblVendedores[i]);
    }
    pestanas->addStretch();
    raiz->addLayout(pestanas, 1, 0, 1, 4);
    // The three panels lie in the same grid cell, and lblVendedores_Click shows one of them at a
    // time.
    for (int i = 0; i < 3; ++i) {
        panel_[i] = control(new PanelPestana(this), QStringLiteral("picVendedores%1").arg(i));
        // The hidden tabs keep their room: a tab click never resizes the window, which a
        // window manager may answer by placing it anew.
        QSizePolicy espacio = panel_[i]->sizePolicy();
        espacio.setRetainSizeWhenHidden(true);
        panel_[i]->setSizePolicy(espacio);
        picVendedores[i] = panel_[i];
        raiz->addWidget(panel_[i], 2, 0, 1, 4);
    }

    // General
    auto* g = new QGridLayout(panel_[0]);
    txtNombres = control(new QLineEdit(panel_[0]), QStringLiteral("txtNombres"));
    txtApellidos = control(new QLineEdit(panel_[0]), QStringLiteral("txtApellidos"));
    dcbPVenta = control(new QComboBox(panel_[0]), QStringLiteral("dcbPVenta"));
    txtComision = cajaNumero(panel_[0], QStringLiteral("txtComision"), 3, 2, QStringLiteral("Comisión"));
    dcbComision = control(new QComboBox(panel_[0]), QStringLiteral("dcbComision"));
    txtCodigo = cajaNumero(panel_[0], QStringLiteral("txtCodigo"), 9, 0, QStringLiteral("Código"));
    dcbUsuario = control(new QComboBox(panel_[0]), QStringLiteral("dcbUsuario"));
    txtRuta = control(new QLineEdit(panel_[0]), QStringLiteral("txtRuta"));
    chkHabil = control(new QCheckBox(QStringLiteral("Habilitado"), panel_[0]), QStringLiteral("chkHabil"));
    chkRutero = control(new QCheckBox(QStringLiteral("Rutero"), panel_[0]), QStringLiteral("chkRutero"));
    int f = 0;
    // Adds one labelled row and steps f. With a third argument both widgets go into the same cell,
    // as the commission fields do, so one of them has to be hidden.
    auto fila = [&](const char* etiqueta, QWidget* w, QWidget* otro = nullptr) {
        g->addWidget(new QLabel(QString::fromUtf8(etiqueta), panel_[0]), f, 0);
        g->addWidget(w, f, 1);
        if (otro) g->addWidget(otro, f, 1);
        ++f;
    };
    fila("Nombres", txtNombres);
    fila("Apellidos", txtApellidos);
    fila("Sala de Ventas", dcbPVenta);
    fila("Comisión", txtComision, dcbComision);
    fila("Código", txtCodigo);
    fila("Usuario", dcbUsuario);
    fila("Supervisor", txtRuta);
    g->addWidget(chkHabil, f, 0);
    g->addWidget(chkRutero, f, 1);

    // Clientes
    lrsClientesP = new QStandardItemModel(this);
    lrsClientes = new QStandardItemModel(this);
    auto* c = new QGridLayout(panel_[1]);
    dgrClientesP = gridClientes(panel_[1], QStringLiteral("dgrClientesP"), lrsClientesP);
    dgrClientes = gridClientes(panel_[1], QStringLiteral("dgrClientes"), lrsClientes);
    btnAdd = control(new QPushButton(QStringLiteral(">"), panel_[1]), QStringLiteral("btnAdd"));
    btnAdd->setToolTip(QStringLiteral("Agregar (Ctrl++)"));
    btnSup = control(new QPushButton(QStringLiteral("<"), panel_[1]), QStringLiteral("btnSup"));
    btnSup->setToolTip(QStringLiteral("Eliminar (Ctrl+-)"));
    auto* botones = new QVBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAdd);
    botones->addWidget(btnSup);
    botones->addStretch();
    c->addWidget(dgrClientesP, 0, 0);
    c->addLayout(botones, 0, 1);
    c->addWidget(dgrClientes, 0, 2);

    // Facturación
    auto* b = new QGridLayout(panel_[2]);
    txtNombresC = control(new QLineEdit(panel_[2]), QStringLiteral("txtNombresC"));
    txtApellidosC = control(new QLineEdit(panel_[2]), QStringLiteral("txtApellidosC"));
    txtDireccionC = control(new QLineEdit(panel_[2]), QStringLiteral("txtDireccionC"));
    txtNitC = control(new QLineEdit(panel_[2]), QStringLiteral("txtNitC"));
    txtTelC = control(new QLineEdit(panel_[2]), QStringLiteral("txtTelC"));
    txtTipoC = control(new QLineEdit(panel_[2]), QStringLiteral("txtTipoC"));
    chkCredito = control(new QCheckBox(QStringLiteral("Crédito Ilimitado"), panel_[2]), QStringLiteral("chkCredito"));
    txtLimite = cajaNumero(panel_[2], QStringLiteral("txtLimite"), 9, 2, QStringLiteral("Límite"));
    txtNDias = cajaNumero(panel_[2], QStringLiteral("txtNDias"), 5, 0, QStringLiteral("Días"));
    // The row counter starts over because this tab has a grid of its own. filaC puts label and
    // field on row f and raises it only after the second.
    f = 0;
    auto filaC = [&](const char* etiqueta, QWidget* w) {
        b->addWidget(new QLabel(QString::fromUtf8(etiqueta), panel_[2]), f, 0);
        b->addWidget(w, f++, 1);
    };
    filaC("Nombres", txtNombresC);
    filaC("Apellidos", txtApellidosC);
    filaC("Dirección", txtDireccionC);
    filaC("Nit", txtNitC);
    filaC("Teléfono", txtTelC);
    filaC("Tipo Cliente", txtTipoC);
    b->addWidget(control(new QLabel(QStringLiteral("Crédito"), panel_[2]), QStringLiteral("fmeCredito")), f, 0);
    b->addWidget(chkCredito, f++, 1);
    filaC("Límite", txtLimite);
    filaC("Días", txtNDias);

    btnEliminar = control(new QPushButton(QStringLiteral("Eliminar"), this), QStringLiteral("btnEliminar"));
    btnEliminar->setToolTip(QStringLiteral("Eliminar (Ctrl+D)"));
    btnAceptar = control(new QPushButton(QStringLiteral("Aceptar"), this), QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnCancelar = control(new QPushButton(QStringLiteral("Cancelar"), this), QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    raiz->addWidget(btnEliminar, 3, 1);
    raiz->addWidget(btnAceptar, 3, 2);
    raiz->addWidget(btnCancelar, 3, 3);
    // Without autoDefault, Enter in a field cannot press a button, as QDialog would otherwise have
    // it do. With NoFocus a click on a button leaves the focus in the field being edited, so the
    // click by itself sends that field no FocusOut.
    for (QPushButton* p : findChildren<QPushButton*>()) {
        p->setAutoDefault(false);
        p->setFocusPolicy(Qt::NoFocus);
    }

    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnSup, &QPushButton::clicked, this, [this] { btnSup_Click(); });
    // The route and credit boxes act on every change of their value, the screen's own too.
    connect(chkRutero, &QCheckBox::toggled, this, [this] { chkRutero_Click(); });
    connect(chkCredito, &QCheckBox::toggled, this, [this] { chkCredito_Click(); });
    // clicked, textEdited and activated fire for the user's actions and not for setChecked,
    // setText or setCurrentIndex. Loading or clearing a seller therefore does not reach sucio
    // through these connections.
    connect(chkHabil, &QCheckBox::clicked, this, [this] { sucio(); });
    for (QLineEdit* e : {txtNombres, txtApellidos, txtComision, txtNombresC, txtApellidosC, txtNitC, txtDireccionC, txtLimite})
        connect(e, &QLineEdit::textEdited, this, [this] { sucio(); });
    for (QComboBox* cb : {dcbComision, dcbPVenta}) connect(cb, &QComboBox::activated, this, [this] { sucio(); });
    // A name typed but not yet looked up may be stored by Aceptar at once: its route box is open
    // to it already, as Enter's "Sí" opens it.
    connect(txtNombres, &QLineEdit::textEdited, this, [this] {
        // Once a seller is loaded or being created, the route box no longer depends on the name.
        // Before that, a blank name, spaces included, first unticks the box and then disables it,
        // so no tick is left on a box the user cannot reach.
        if (lblNuevo || lblCargado) return;
        const bool hay = !txtNombres->text().trimmed().isEmpty();
        if (!hay) chkRutero->setChecked(false);
        chkRutero->setEnabled(hay);
    });
    connect(txtRuta, &QLineEdit::textEdited, this, [this] { cambioBusqueda(txtRuta, llnIdRuta); });
    connect(txtTipoC, &QLineEdit::textEdited, this, [this] { cambioBusqueda(txtTipoC, llnIdTipoC); });
    // The Clientes tab's keys act only while it shows.
    auto clientes = [this](void (frmVendedores::*accion)()) {
        return [this, accion] {
            // isVisible is false while another tab shows, so the shortcut then returns false and
            // moves no clients.
            if (!panel_[1]->isVisible()) return false;
            (this->*accion)();
            return true;
        };
    };
    teclas_.al(Qt::Key_F10, [this] { if (btnAceptar->isEnabled()) btnAceptar_Click(); })
        .al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); })
        // Also while the button is hidden in caller mode 2.
        .al(Qt::Key_D, Qt::ControlModifier, [this] { if (btnEliminar->isEnabled()) btnEliminar_Click(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { btnExit_Click(); })
        .al(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, clientes(&frmVendedores::btnAdd_Click))
        .al(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, clientes(&frmVendedores::btnSup_Click))
        .al(Qt::Key_Escape, [this] { MenuAcciones(); });
    // Must stay after the widgets are created: findChildren returns those that exist at this
    // moment, and one added later would miss the Enter handling and see its keys before the
    // shortcut map does. The tab labels depend on it too, since their clicks are caught in
    // eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmVendedores::cargarListas()
{
    // Each row carries its id as item data, which loading matches and saving reads. The
    // "(Ninguno)" row has id 0, so having no user is a choice like the others.
    dcbUsuario->clear();
    QSqlQuery u = EjecutarSql(QStringLiteral("SELECT 0, '(Ninguno)' UNION SELECT IdUsuario, Usuario FROM Usuarios "
                                             "WHERE Nombre <> 'Administrador' AND IdUsuario > 0 ORDER BY 2"));
    while (u.next()) dcbUsuario->addItem(u.value(1).toString(), u.value(0).toInt());
    // Workshops, type 4 and the route sellers' own trucks are not a seller's point of sale.
    dcbPVenta->clear();
    // The row for all points of sale has id 0 and is added by hand; the query leaves id 0 out so
    // that it cannot appear twice.
    dcbPVenta->addItem(QStringLiteral("(Todas)"), 0);
    QSqlQuery p = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE IdPVenta <> 0 AND TipoPv > 0 AND TipoPv <> 3 "
                                             "AND TipoPv <> 4 ORDER BY ")
                              + Dialecto::ordenTexto(QStringLiteral("PVenta")) + QStringLiteral(", IdPVenta"));
    while (p.next()) dcbPVenta->addItem(p.value(1).toString(), p.value(0).toInt());
    dcbPVenta->setCurrentIndex(0);
    dcbComision->clear();
    // With blComision off the list stays empty, and its currentData then reads as 0 when a seller
    // is saved.
    if (blComision) {
        QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdComision, Descrip FROM Comisiones ORDER BY ")
                                  + Dialecto::ordenTexto(QStringLiteral("Descrip")));
        while (c.next()) dcbComision->addItem(c.value(1).toString(), c.value(0).toInt());
    }
}

// The flag lives on the widget as a dynamic property, which eventFilter reads. A field that was
// never given it reads as false.
void frmVendedores::enterAvanza(QLineEdit* campo, bool si) { campo->setProperty("EnterAvanza", si); }

void frmVendedores::sucio()
{
    // Counts edits only once a seller is loaded. For a new one BuscarVendedor sets lblSave itself.
    if (lblCargado) lblSave = true;
}

void frmVendedores::Activar()
{
    // blRuteros is read at each activation, so a change made while the user was elsewhere shows on
    // return. The caption has to be set before chkRutero_Click runs, because that method compares
    // it with "Ruteros" to decide on the Facturación tab; under "Asignar Clientes" that tab stays
    // hidden even when the box is ticked.
    chkRutero->setVisible(blRuteros);
    chkRutero->setText(blRuteros ? QStringLiteral("Ruteros") : QStringLiteral("Asignar Clientes"));
    lblTitulo[0]->setText(blRuteros ? QStringLiteral("Vendedores / Ruteros") : QStringLiteral("Vendedores"));
    lblTitulo[1]->setText(lblTitulo[0]->text());
    chkRutero_Click();
}

void frmVendedores::changeEvent(QEvent* e)
{
    // ActivationChange arrives on losing activation as well as on gaining it, so the
    // isActiveWindow test keeps Activar to the gain.
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activar();
}

void frmVendedores::chkRutero_Click()
{
    // A ticked box opens the Clientes tab, and Facturación as well when the caption is "Ruteros".
    // The free clients are fetched at the first tick; lblDisponibles keeps a second tick from
    // appending them again, since llenarDisponibles does not empty the grid.
    if (chkRutero->isChecked()) {
        lblVendedores[2]->setVisible(chkRutero->text() == QLatin1String("Ruteros"));
        lblVendedores[1]->setVisible(true);
        if (!lblDisponibles) llenarDisponibles();
    } else {
        lblVendedores[1]->setVisible(false);
        lblVendedores[2]->setVisible(false);
    }
    lblSave = true;
}

void frmVendedores::chkCredito_Click()
{
    if (lblCargado) lblSave = true;
    // Unlimited credit has no figure, so the limit goes blank and read-only. Unticking writes "0"
    // over whatever stood there, so code that loads a limit must set the box first and the text
    // after.
    txtLimite->setReadOnly(chkCredito->isChecked());
    txtLimite->setText(chkCredito->isChecked() ? QString() : QStringLiteral("0"));
}

void frmVendedores::lblVendedores_Click(int Index)
{
    // An index outside 0 to 2 is ignored, which keeps the array accesses below in range.
    if (Index < 0 || Index > 2) return;
    for (int i = 0; i < 3; ++i) {
        panel_[i]->setVisible(i == Index);
        QFont f = lblVendedores[i]->font();
        f.setBold(i == Index);
        lblVendedores[i]->setFont(f);
    }
    // The top edge stays open under the tab's label.
    const int izquierda = lblVendedores[Index]->x() - panel_[Index]->x();
    // The label's position is turned into the panel's coordinates and drawn in at both ends. A
    // label at x 70 with width 50 over a panel at x 9 gives izquierda 61, so abrir receives 62 and
    // 110.
    panel_[Index]->abrir(izquierda + 1, izquierda + lblVendedores[Index]->width() - 1);
    CopiarNombres(Index);
}

void frmVendedores::CopiarNombres(int Index)
{
    // Opening Facturación offers the General names as billing names, but fills a box only when it
    // is empty, so names loaded or typed there survive. setText does not emit textEdited, so the
    // copy alone does not mark the seller as changed.
    if (Index != 2) return;
    if (txtNombresC->text().isEmpty()) txtNombresC->setText(txtNombres->text());
    if (txtApellidosC->text().isEmpty()) txtApellidosC->setText(txtApellidos->text());
}

// Returns the screen to holding no seller, ready for a search by name. Opening, cancelling and the
// end of a save or deletion all come through here. The rows of the three lists stay; only the
// choice in them is reset.
void frmVendedores::LimpiarVendedor()
{
    txtComision->setText(QStringLiteral("0"));
    txtNDias->setText(QStringLiteral("0"));
    txtLimite->setText(QStringLiteral("0"));
    for (QLineEdit* e : {txtNombres, txtApellidos, txtNombresC, txtApellidosC, txtCodigo, txtNitC, txtTelC, txtTipoC, txtDireccionC})
        e->clear();
    dcbUsuario->setCurrentIndex(-1);
    dcbPVenta->setCurrentIndex(dcbPVenta->findData(0));
    dcbComision->setCurrentIndex(-1);
    txtTipoC->setProperty("Tag", QStringLiteral("0"));
    // The flags drop before the boxes are reset below, so chkCredito_Click finds lblCargado false
    // and does not count the reset as an edit. With lblDisponibles false, the free clients are
    // fetched anew for the next seller.
    lblSave = lblNuevo = lblCargado = lblDisponibles = false;
    llnIdTipoC = llnIdRuta = 0;
    txtRuta->clear();
    txtRuta->setProperty("Tag", QStringLiteral("0"));
    btnEliminar->setEnabled(false);
    for (QLineEdit* e : {txtNombres, txtTipoC, txtRuta}) enterAvanza(e, false);
    lblVendedores_Click(0);
    lrsClientes->clear();
    lrsClientesP->clear();
    // clear dropped the columns along with the rows. Setting the labels creates the two columns
    // again, and only then can the id column be hidden.
    lrsClientes->setHorizontalHeaderLabels({QStringLiteral("Clientes Asignados"), QStringLiteral("IdCliente")});
    lrsClientesP->setHorizontalHeaderLabels({QStringLiteral("Clientes Disponibles"), QStringLiteral("IdCliente")});
    dgrClientes->setColumnHidden(1, true);
    dgrClientesP->setColumnHidden(1, true);
    chkRutero->setChecked(false);
    chkCredito->setChecked(false);
    // setChecked emits toggled only on a change, so with the box already unticked the handler
    // would not run. The direct call makes sure the limit is editable and reads "0".
    chkCredito_Click();
    chkRutero->setEnabled(false);
}

void frmVendedores::btnCancelar_Click()
{
    LimpiarVendedor();
    txtNombres->setFocus();
}

void frmVendedores::btnExit_Click()
{
    if (llamada_ == 2) {
        // The sales screen that opened this one starts its client again.
        if (QWidget* ventas = CargarPantalla(QStringLiteral("frmVentas")))
            for (const char* n : {"txtNit", "txtNombres", "txtApellidos"})
                if (auto* e = ventas->findChild<QLineEdit*>(QLatin1String(n))) e->clear();
    }
    // The dialog ends with the Rejected result even if sellers were saved while it was open, so
    // that result does not tell the caller whether anything was stored.
    reject();
}

void frmVendedores::MenuAcciones()
{
    // isVisibleTo looks at the button's own state within this dialog. In caller mode 2 the
    // constructor has hidden it, so the last argument is false there.
    MenuCatalogo(this, btnAceptar, btnCancelar, btnEliminar, btnExit, btnEliminar->isVisibleTo(this) && btnEliminar->isEnabled());
}

bool frmVendedores::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The screen sees its keys before its fields do (a text box would take Ctrl+Z as undo).
        if (teclas_.atender(k)) return true;
        auto* campo = qobject_cast<QLineEdit*>(o);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Delete takes the commission off: with no row chosen, the id read on saving is 0. sucio
        // is called by hand because setCurrentIndex does not emit activated.
        if (o == dcbComision && k->key() == Qt::Key_Delete) {
            dcbComision->setCurrentIndex(-1);
            sucio();
            return true;
        }
        if (enter && o == dcbPVenta) {
            txtComision->setFocus();
            return true;
        }
        if (!campo) break;
        // A false flag means Enter does not simply move on yet. In the name it runs
        // BuscarVendedor, which sets the flag once a seller is loaded or started, so the next
        // Enter advances. The supervisor and client-type boxes search only while their id is 0,
        // and a plain field, never given the flag, falls through to focusNextChild.
        if (enter && !campo->property("EnterAvanza").toBool()) {
            if (campo == txtNombres) BuscarVendedor();
            else if (campo == txtRuta && llnIdRuta == 0) buscarEnCampo(txtRuta, 29, llnIdRuta);
            else if (campo == txtTipoC && llnIdTipoC == 0) buscarEnCampo(txtTipoC, 34, llnIdTipoC);
            else focusNextChild();
            return true;
        }
        if (enter || k->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        for (int i = 0; i < 3; ++i)
            if (o == lblVendedores[i]) {
                // The tab labels are plain QLabels without a clicked signal, so the press is
                // caught here, and returning true ends its handling.
                lblVendedores_Click(i);
                return true;
            }
        break;
    case QEvent::FocusOut:
        // A client type counts once looked up: one typed and left would show what is not stored.
        if (o == txtTipoC && llnIdTipoC == 0 && SalioDelCampo(e, txtTipoC)) txtTipoC->clear();
        break;
    default: break;
    }
    return QDialog::eventFilter(o, e);
}

void frmVendedores::keyPressEvent(QKeyEvent* e)
{
    // The filter sits on the child widgets and not on the dialog, so a key that reaches the dialog
    // itself is matched here. The map goes ahead of QDialog's own handling, where Escape would
    // reject the dialog.
    if (!teclas_.atender(e)) QDialog::keyPressEvent(e);
}


} // namespace zelbo::ruta
