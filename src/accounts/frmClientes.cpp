/*
 * Builds the client form, binds its keys and signals, and moves it between three states: idle, new
 * (nuevo_) and editing (editando_). In the idle state Enter on code, Nit or name goes through
 * eventFilter to a look-up, which either loads a client or begins a new one. From then on the
 * user's edits raise cambio_, the flag that tells btnAceptar_Click whether there is something to
 * save. LimpiarCliente brings the form back to idle, and the constructor ends with it. The key
 * table teclas_ is switched along with the state, since it decides whether Enter searches or moves
 * on.
 */
#include "accounts/frmClientes.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "purchasing/DocumentoPlantilla.h"
#include "sales/ModeloCamposCliente.h"
#include "ui/CampoNumero.h"
#include "ui/MarcoDocumento.h"
#include "ui/Pantalla.h"
#include "ui/RegistroFormularios.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo {

namespace {

/// Names of custom fields take 25 characters, their values 50.
class DelegadoCampos : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The limit sits on the cell editor, so it holds for what is typed or pasted there; text put
    // straight into the model is not cut. An editor that is not a QLineEdit passes through
    // unchanged.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setMaxLength(i.column() == ModeloCamposCliente::Campo ? 25 : 50);
        return w;
    }
};

} // namespace

frmClientes::frmClientes(QWidget* parent) : MarcoDocumento(QStringLiteral("frmClientes"), QStringLiteral("Clientes"), parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    btnExit = Nombrar(btnExt, "btnExit");
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    for (int i = 0; i < 2; ++i) {
        lblDatosC[i] = new QLabel(i == 0 ? QStringLiteral("General") : QStringLiteral("Campos Personalizados"), this);
        lblDatosC[i]->setObjectName(QStringLiteral("lblDatosC"));
        lblDatosC[i]->installEventFilter(this);
        picDatosC[i] = new QWidget(this);
        picDatosC[i]->setObjectName(QStringLiteral("picDatosC"));
        // Both pages take the same grid cell, one on top of the other; MostrarPagina keeps one of
        // them visible.
        g->addWidget(picDatosC[i], 1, 0, 1, 3);
    }
    g->addWidget(lblDatosC[0], 0, 0);
    g->addWidget(lblDatosC[1], 0, 1);

    auto* p = new QGridLayout(picDatosC[0]);
    auto texto = [this](const char* nombre, int largo) {
        auto* e = new QLineEdit(picDatosC[0]);
        e->setObjectName(QString::fromLatin1(nombre));
        if (largo > 0) e->setMaxLength(largo);
        e->installEventFilter(this);
        return e;
    };
    auto etiqueta = [this](const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromUtf8(texto), picDatosC[0]);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    txtNit = texto("txtNit", 50);
    txtCodigo = texto("txtCodigo", 50);
    txtNombres = texto("txtNombres", 200);
    txtApellidos = texto("txtApellidos", 200);
    txtDireccion = texto("txtDireccion", 500);
    txtTelefono = texto("txtTelefono", 100);
    txtTipoC = texto("txtTipoC", 100);
    txtCliente = texto("txtCliente", 0);
    txtCliente->hide();
    lblNombres = etiqueta("lblNombres", "Nombres/Empresa");
    lblApellidos = etiqueta("lblApellidos", "Apellidos/Contacto");
    p->addWidget(etiqueta("lblNit", "Nit"), 0, 0);
    p->addWidget(txtNit, 0, 1);
    p->addWidget(etiqueta("lblCodigo", "Código"), 0, 2);
    p->addWidget(txtCodigo, 0, 3);
    p->addWidget(lblNombres, 1, 0);
    p->addWidget(txtNombres, 1, 1, 1, 3);
    p->addWidget(lblApellidos, 2, 0);
    p->addWidget(txtApellidos, 2, 1, 1, 3);
    p->addWidget(etiqueta("lblDireccion", "Dirección"), 3, 0);
    p->addWidget(txtDireccion, 3, 1, 1, 3);
    p->addWidget(etiqueta("lblTelefono", "Teléfono(s)"), 4, 0);
    p->addWidget(txtTelefono, 4, 1);
    p->addWidget(etiqueta("lblTipoC", "Tipo Cliente"), 4, 2);
    p->addWidget(txtTipoC, 4, 3);
    auto* credito = new QGroupBox(QStringLiteral("CRÉDITO"), picDatosC[0]);
    auto* c = new QGridLayout(credito);
    txtLimite = new QLineEdit(credito);
    txtLimite->setObjectName(QStringLiteral("txtLimite"));
    txtLimite->installEventFilter(this);
    CampoNumero(txtLimite, 13, 2);
    txtNDias = new QLineEdit(credito);
    txtNDias->setObjectName(QStringLiteral("txtNDias"));
    txtNDias->installEventFilter(this);
    CampoNumero(txtNDias, 5);
    chkCredito = new QCheckBox(QStringLiteral("Crédito Ilimitado"), credito);
    chkCredito->setObjectName(QStringLiteral("chkCredito"));
    chkCredito->installEventFilter(this);
    auto* lblLimite = new QLabel(QStringLiteral("Límite"), credito);
    lblLimite->setObjectName(QStringLiteral("lblLimite"));
    auto* lblNDias = new QLabel(QStringLiteral("Días"), credito);
    lblNDias->setObjectName(QStringLiteral("lblNDias"));
    c->addWidget(lblLimite, 0, 0);
    c->addWidget(txtLimite, 0, 1);
    c->addWidget(lblNDias, 1, 0);
    c->addWidget(txtNDias, 1, 1);
    c->addWidget(new QLabel(QStringLiteral("0 = ilimitados"), credito), 1, 2);
    c->addWidget(chkCredito, 2, 0, 1, 3);
    p->addWidget(credito, 5, 0, 1, 3);
    chkHabil = new QCheckBox(QStringLiteral("Habilitado"), picDatosC[0]);
    chkHabil->setObjectName(QStringLiteral("chkHabil"));
    chkHabil->setChecked(true);
    p->addWidget(chkHabil, 5, 3);

    auto* q = new QGridLayout(picDatosC[1]);
    rsCampos = new ModeloCamposCliente(this);
    dgrCampos = new QTableView(picDatosC[1]);
    dgrCampos->setObjectName(QStringLiteral("dgrCampos"));
    dgrCampos->setModel(rsCampos);
    // setItemDelegate does not take ownership, so the view is passed as parent to delete the
    // delegate with it.
    dgrCampos->setItemDelegate(new DelegadoCampos(dgrCampos));
    dgrCampos->setColumnHidden(ModeloCamposCliente::IdCampo, true);
    dgrCampos->setColumnHidden(ModeloCamposCliente::Cambio, true);
    dgrCampos->horizontalHeader()->setStretchLastSection(true);
    btnAdd = new QPushButton(QStringLiteral("+"), picDatosC[1]);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setToolTip(QStringLiteral("Agregar (Ctrl++)"));
    btnSup = new QPushButton(QStringLiteral("-"), picDatosC[1]);
    btnSup->setObjectName(QStringLiteral("btnSup"));
    btnSup->setToolTip(QStringLiteral("Eliminar (Ctrl+-)"));
    q->addWidget(dgrCampos, 0, 0, 3, 1);
    q->addWidget(btnAdd, 0, 1);
    q->addWidget(btnSup, 1, 1);

    chkQuib = Control<QCheckBox>(this, "chkQuib");
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Ficha"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnEliminar = Boton(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(chkQuib);
    botones->addWidget(btnPrint);
    botones->addStretch();
    for (QPushButton* b : {btnEliminar, btnCancelar, btnAceptar}) botones->addWidget(b);
    g->addLayout(botones, 2, 0, 1, 3);
    for (QPushButton* b : {btnAdd, btnSup}) b->setFocusPolicy(Qt::NoFocus);
    // This chain is also the path of Enter and Down, since eventFilter calls focusNextChild. Enter
    // does not take its last step: on chkCredito it opens the custom fields page instead of going
    // to chkHabil.
    setTabOrder(txtNit, txtCodigo);
    setTabOrder(txtCodigo, txtNombres);
    setTabOrder(txtNombres, txtApellidos);
    setTabOrder(txtApellidos, txtDireccion);
    setTabOrder(txtDireccion, txtTelefono);
    setTabOrder(txtTelefono, txtTipoC);
    setTabOrder(txtTipoC, txtLimite);
    setTabOrder(txtLimite, txtNDias);
    setTabOrder(txtNDias, chkCredito);
    setTabOrder(chkCredito, chkHabil);

    FijarTag(txtNit, QStringLiteral("1,3,Nit,0"));
    FijarTag(txtCodigo, QStringLiteral("1,3,Código,0"));
    FijarTag(txtNombres, QStringLiteral("1,3,NombreCliente,0"));
    FijarTag(txtApellidos, QStringLiteral("1,3,Apellidos(Empresa),0"));
    FijarTag(txtDireccion, QStringLiteral("1,3,Dirección,0"));
    FijarTag(txtTelefono, QStringLiteral("1,3,Telefonos,0"));
    FijarTag(txtTipoC, QStringLiteral("1,3,TipoCliente,0"));
    FijarTag(txtLimite, QStringLiteral("1,25,LimiteCredito,0;1,35,SMLimiteCredito,0"));
    FijarTag(txtNDias, QStringLiteral("1,3,NDias,0"));
    FijarTag(txtCliente, QStringLiteral("1,3,Cliente,0"));
    FijarTag(dgrCampos, QStringLiteral("2,10,Campo,0;2,10,Dato,1"));

    teclas.al(Qt::Key_F10, [this] { btnAceptar_Click(); });
    teclas.al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar->click(); });
    teclas.al(Qt::Key_D, Qt::ControlModifier, [this] {
        if (btnEliminar->isEnabled()) btnEliminar_Click();
    });
    teclas.al(Qt::Key_F4, Qt::AltModifier, [this] { close(); });
    // On page 0 the && stops before the call and the handler returns false; on page 1 the comma
    // makes it return true once the row is added. Ctrl+- below works the same way.
    teclas.al(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, [this] { return pagina_ == 1 && (agregarCampo(), true); });
    teclas.al(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, [this] { return pagina_ == 1 && (quitarCampo(), true); });
    teclas.al(Qt::Key_Escape, [this] { MenuAcciones(); }); // an open cell editor keeps its own Esc
    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    Preparar(o);
    PonerNombreEmpresa();

    // Runs on textChanged, so it also follows names set by cargar or cleared by LimpiarCliente.
    // "Taller " and " Norte" give "Taller Norte"; two empty names leave a single space.
    auto nombreCompleto = [this] { txtCliente->setText(txtNombres->text().trimmed() + QLatin1Char(' ') + txtApellidos->text().trimmed()); };
    connect(txtNombres, &QLineEdit::textChanged, this, nombreCompleto);
    connect(txtApellidos, &QLineEdit::textChanged, this, nombreCompleto);
    // textEdited fires for the user's typing and not for setText, so filling the form from the
    // database does not count as a change.
    for (QLineEdit* e : {txtNombres, txtApellidos, txtCodigo, txtDireccion, txtLimite, txtNDias, txtNit, txtTelefono})
        connect(e, &QLineEdit::textEdited, this, [this] { cambiado(); });
    // Typing over a chosen type drops its id, so the next Enter searches again instead of moving
    // on and the old id is not saved under a new text. While idle, or while the type list is open
    // (ocupado_), the edit is ignored.
    connect(txtTipoC, &QLineEdit::textEdited, this, [this] {
        if (enReposo() || ocupado_) return;
        idTipoC_ = 0;
        teclas_.Fijar(txtTipoC, clientes::SoloAbajo());
        cambio_ = true;
    });
    connect(chkCredito, &QCheckBox::clicked, this, [this] { chkCredito_Click(); });
    connect(chkHabil, &QCheckBox::clicked, this, [this] {
        // Grey only shows a state kept from the client loaded; the user chooses between the other two.
        if (chkHabil->isTristate()) {
            // Qt steps a tristate box through 0 unchecked, 1 grey, 2 checked. The first click on a
            // loaded grey box therefore gives checked, and with tristate off the next clicks
            // alternate between checked and unchecked.
            chkHabil->setTristate(false);
            if (chkHabil->checkState() == Qt::PartiallyChecked) chkHabil->setCheckState(Qt::Checked);
        }
        cambiado();
    });
    connect(rsCampos, &ModeloCamposCliente::editado, this, [this] {
        if (!enReposo()) cambio_ = true;
    });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        LimpiarCliente();
        txtNombres->setFocus();
    });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { ImprimirFicha(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { agregarCampo(); });
    connect(btnSup, &QPushButton::clicked, this, [this] { quitarCampo(); });

    // A layout is chosen once each time the screen opens: the stored choice is not read back.
    documento_ = std::make_unique<compras::DocumentoPlantilla>(this, chkQuib);
    documento_->Leer(QStringLiteral("Clientes"));
    documento_->stQuib.clear();
    chkQuib->setText(QString());
    chkQuib->setChecked(false);

    // Run once by hand so that txtLimite matches the box before the user has clicked it.
    chkCredito_Click();
    LimpiarCliente();
}

// Defined here because the header only declares DocumentoPlantilla, and unique_ptr needs the full
// type to delete it.
frmClientes::~frmClientes() = default;

void frmClientes::showEvent(QShowEvent* e)
{
    lblNombres->setText(QStringLiteral("Nombres/Empresa"));
    lblApellidos->setText(QStringLiteral("Apellidos/Contacto"));
    MarcoDocumento::showEvent(e);
}

// clear and setText emit no textEdited, so emptying the fields marks no change. cambio_ and the
// two state flags go down together: a leftover editando_ would make Enter skip the look-ups, and a
// leftover cambio_ would make the next Accept try to save.
void frmClientes::LimpiarCliente()
{
    idCliente_ = idTipoC_ = 0;
    txtLimite->setText(QStringLiteral("0"));
    for (QLineEdit* e : {txtNit, txtCodigo, txtNombres, txtTelefono, txtApellidos, txtDireccion, txtTipoC}) e->clear();
    ocupado_ = false;
    txtNDias->setText(QStringLiteral("0"));
    cambio_ = nuevo_ = editando_ = false;
    btnEliminar->setEnabled(false);
    // Undoes the AbajoYEnter set by cargar and clienteNuevo; teclas_ is asked before the look-ups,
    // so with it still in place Enter would move on without searching.
    for (QLineEdit* e : {txtNit, txtCodigo, txtNombres, txtTipoC}) teclas_.Fijar(e, clientes::SoloAbajo());
    // The credit settings stay for the next client; a temporary-credit state does not: it
    // belonged to the client shown, and a new client would skip the credit checks with it.
    if (chkHabil->checkState() == Qt::PartiallyChecked) chkHabil->setCheckState(Qt::Checked);
    chkHabil->setTristate(false);
    CargarCampos();
    MostrarPagina(0);
    if (txtNombres->isVisible()) txtNombres->setFocus();
    // The mark belongs to the code proposed for the last client and must not reach the next
    // GuardarCliente.
    contador_ = false;
}

void frmClientes::MostrarPagina(int i)
{
    pagina_ = i;
    for (int k = 0; k < 2; ++k) {
        picDatosC[k]->setVisible(k == i);
        QFont f = lblDatosC[k]->font();
        f.setBold(k == i);
        lblDatosC[k]->setFont(f);
    }
    if (i == 1) {
        dgrCampos->setFocus();
        // With no current cell row() is -1 and max turns it into row 0; a current row 3 stays 3.
        // An empty table gets no current cell.
        if (rsCampos->rowCount() > 0) dgrCampos->setCurrentIndex(rsCampos->index(std::max(dgrCampos->currentIndex().row(), 0), 1));
    }
}

// Rewrites the limit on both paths: empty and read-only for unlimited credit, an editable "0"
// otherwise. A caller with a real limit must therefore set it after this call, as cargar does.
void frmClientes::chkCredito_Click()
{
    if (editando_) cambio_ = true;
    if (chkCredito->isChecked()) {
        txtLimite->setReadOnly(true);
        txtLimite->clear();
    } else {
        txtLimite->setReadOnly(false);
        txtLimite->setText(QStringLiteral("0"));
    }
}

// Counts only in the editing state: while idle the text is a search, and for a new client
// clienteNuevo has already raised cambio_.
void frmClientes::cambiado()
{
    if (editando_) cambio_ = true;
}

void frmClientes::agregarCampo()
{
    const int fila = rsCampos->AgregarCampo();
    dgrCampos->setFocus();
    dgrCampos->setCurrentIndex(rsCampos->index(fila, ModeloCamposCliente::Campo));
}

void frmClientes::quitarCampo() { rsCampos->QuitarCampo(dgrCampos->currentIndex().row()); }

void frmClientes::ImprimirFicha() { documento_->Imprimir(2, QStringLiteral("Clientes")); }

void frmClientes::MenuAcciones()
{
    // Read once before the menu opens, because it decides what the indexes mean. With Eliminar the
    // entries are 0 to 3 and 2 deletes; without it Salir moves up to 2 and there is no entry 3.
    const bool eliminar = btnEliminar->isVisible() && btnEliminar->isEnabled();
    QVariantList textos{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    if (eliminar) textos << QStringLiteral("Eliminar");
    textos << QStringLiteral("Salir");
    switch (ElegirOpcion(this, textos)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnCancelar->click(); break;
    case 2:
        if (eliminar) btnEliminar_Click();
        else close();
        break;
    case 3: close(); break;
    default: break;
    }
}

bool frmClientes::eventFilter(QObject* o, QEvent* e)
{
    if (MarcoDocumento::eventFilter(o, e)) return true;
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 2; ++i)
            if (o == lblDatosC[i]) MostrarPagina(i);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        auto* campo = qobject_cast<QLineEdit*>(o);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == chkCredito && enter) {
            MostrarPagina(1);
            return true;
        }
        if (!campo) return false;
        // Asked before the searches: once a client is loaded or begun, this is what lets Enter
        // leave a search field.
        if (teclas_.Mover(campo, k->key())) return true;
        const bool busqueda = campo == txtCodigo || campo == txtNit || campo == txtNombres || campo == txtTipoC;
        if (enter && busqueda) {
            // Qt does not allow an exception to pass through its event handling, so look-up errors
            // end here as a message.
            try {
                if (campo == txtTipoC) {
                    // A type already chosen is not searched again; typing in the field sets the id
                    // back to 0. Unlike the other three fields, this one is also searched while a
                    // client is being entered.
                    if (idTipoC_ == 0) txtTipoC_Enter();
                } else if (enReposo()) {
                    if (campo == txtCodigo) txtCodigo_Enter();
                    else if (campo == txtNit) txtNit_Enter();
                    else txtNombres_Enter();
                }
            } catch (const ErrorBaseDatos& err) {
                MostrarMensaje(err.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
            }
            return true;
        }
        // Search fields are left out because their Down key is handled by teclas_.
        if (!busqueda && (enter || k->key() == Qt::Key_Down)) {
            focusNextChild();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // A type text without an id names no type, so it goes when the focus leaves. ocupado_
        // keeps it while the list opened by txtTipoC_Enter holds the focus, as that text is being
        // searched.
        if (o == txtTipoC && idTipoC_ == 0 && !ocupado_ && SalioDelCampo(e, txtTipoC)) txtTipoC->clear();
    }
    return false;
}

} // namespace zelbo
