// The sales screen's product field, the pending item and combo loading.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "sales/CodigoVenta.h"
#include "sales/frmLista2.h"
#include "search/frmLista.h"
#include "ui/Dialogos.h"
#include "ui/EntradaBusqueda.h"
#include "ui/EntradasDialogo.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTime>

namespace zelbo {

using namespace ventas;

namespace {

// Builds the entry controls of the sales screen and turns keys, scans and list choices into sale
// lines. Key and focus events reach filtroEntrada, which sends product text to a code look-up or a
// description search. Either route leaves the pending item in lnIdProductoSel, lnIdDerivadoSel,
// inTipoItemSel and venta_.lnPrecioCombo, and Enter in txtCantidadP then adds it as a product,
// presentation, service or combo and clears it. Presentations and services found by code are added
// at once. crearControlesEntrada has to run first, since it creates the labels, boxes and search
// helper that the other methods use.
const QString kCodigo = QStringLiteral("Código");
const QString kDescripcion = QStringLiteral("Descripción");

// Routes the events of the entry controls to the screen without touching its own filter.
class FiltroEntrada : public QObject {
public:
    FiltroEntrada(QObject* padre, std::function<bool(QObject*, QEvent*)> f) : QObject(padre), f_(std::move(f))
    {
        setProperty(kFiltroDePantalla, true);
    }
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};

QLineEdit* caja(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

QLabel* rotulo(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

bool esEnter(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

// Expects the grid layout, txtProducto, txtCantidadP, the combo boxes and the other shared
// controls to exist already, because it places widgets in that layout and connects to those
// controls. Boxes created hidden here still hold values that other code reads and writes.
void frmVentas::crearControlesEntrada()
{
    auto* g = qobject_cast<QGridLayout*>(layout());
    lblProd = rotulo(this, "lblProd", kDescripcion);
    lblProdF = rotulo(this, "lblProdF", QStringLiteral("Producto"));
    lblProdF->hide();
    btnBusqueda = new QPushButton(QStringLiteral("..."), this);
    btnBusqueda->setObjectName(QStringLiteral("btnBusqueda"));
    // Without a focus policy the button does not take the keyboard when clicked, so the box being
    // edited gets no FocusOut, and filtroEntrada closes nothing because of the click.
    btnBusqueda->setFocusPolicy(Qt::NoFocus);
    const QString modo = LeerRegistro(QStringLiteral("Select"), 3, QStringLiteral("Ventas"));
    // Only a stored value equal to kCodigo selects code mode. An empty or unknown value falls back
    // to description mode.
    lblProd->setText(modo == kCodigo ? kCodigo : kDescripcion);
    lblProdF->setText(lblProd->text());
    entradaProducto_ = new EntradaBusqueda(txtProducto);
    // The helper's callbacks go through the same gate as the keys: nothing is searched unless
    // enCaptura() holds. The list gets an empty extra character because descripcionIngresada reads
    // the box itself and appends only what is not in it yet.
    entradaProducto_->abrirLista = [this] {
        if (enCaptura() && !modoCodigo()) descripcionIngresada(QString());
    };
    // Passing true makes an unknown code fall through to the description search instead of ending
    // in the "no existe" message.
    entradaProducto_->buscarCodigo = [this](const QString& t) {
        if (enCaptura()) codigoIngresado(t, true);
    };
    mostrarModoProducto();

    txtCantidad = caja(this, "txtCantidad");
    txtCantidad->hide();
    txtPrecio = caja(this, "txtPrecio");
    txtPrecio->hide();
    txtDesc->setReadOnly(false);
    // The discount starts in the money format. The first printable key typed in txtDesc compares
    // against this exact text to decide whether to switch to a percentage, so both literals must
    // stay the same.
    stFormatoDesc = QStringLiteral("Q ###,###,##0.00");

    lblNit = rotulo(this, "lblNit", QStringLiteral("Nit"));
    const QString nit = LeerRegistro(QStringLiteral("Select2"), 3, QStringLiteral("Ventas"));
    if (!nit.isEmpty()) lblNit->setText(nit);
    lblNombre = rotulo(this, "lblNombre", QStringLiteral("Cliente"));
    txtNit = caja(this, "txtNit");
    txtCliente = caja(this, "txtCliente");
    txtNombres = caja(this, "txtNombres");
    txtApellidos = caja(this, "txtApellidos");
    txtTelefono = caja(this, "txtTelefono");
    txtDireccion = caja(this, "txtDireccion");
    txtCodigo = caja(this, "txtCodigo");
    for (QLineEdit* e : {txtNombres, txtApellidos, txtTelefono, txtDireccion, txtCodigo}) e->hide();
    btnBusquedaC = new QPushButton(QStringLiteral("..."), this);
    btnBusquedaC->setObjectName(QStringLiteral("btnBusquedaC"));
    btnBusquedaC->setFocusPolicy(Qt::NoFocus);
    // Column 0 holds no field: the layouts number the fields from 1.
    mshCampos = new QTableWidget(1, 1, this);
    mshCampos->setObjectName(QStringLiteral("mshCampos"));
    mshCampos->hide();
    // The custom fields of clients, one column each, in the order of their keys.
    QSqlQuery campos = EjecutarSql(QStringLiteral("SELECT IdCampo, Descrip FROM Campos ORDER BY IdCampo"));
    // With the one column the table starts with, the first custom field lands in column 1, the
    // second in column 2. The field's IdCampo travels in the header's UserRole, so a column can be
    // matched to its key without relying on its position or caption.
    while (campos.next()) {
        const int c = mshCampos->columnCount();
        mshCampos->insertColumn(c);
        mshCampos->setHorizontalHeaderItem(c, new QTableWidgetItem(campos.value(1).toString().trimmed()));
        mshCampos->horizontalHeaderItem(c)->setData(Qt::UserRole, campos.value(0).toInt());
    }

    txtDescripcion = new QPlainTextEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtDescripcion->setReadOnly(true);
    txtDescripcion->hide();
    txtCostoU = caja(this, "txtCostoU");
    txtCostoCod = caja(this, "txtCostoCod");
    for (QLineEdit* e : {txtCostoU, txtCostoCod}) {
        e->setReadOnly(true);
        e->hide();
    }
    dgrVentas = new QTableWidget(this);
    dgrVentas->setObjectName(QStringLiteral("dgrVentas"));
    dgrVentas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrVentas->hide();
    // The seller's controls are the document's (its seller frame).
    txtCodigoV->setReadOnly(true);

    g->addWidget(lblProd, 1, 4);
    g->addWidget(btnBusqueda, 1, 5);
    g->addWidget(lblProdF, 2, 4);
    // The client's rows below whatever the document part placed already.
    const int fila = g->rowCount();
    g->addWidget(lblNit, fila, 0);
    g->addWidget(txtNit, fila, 1);
    g->addWidget(btnBusquedaC, fila, 2);
    g->addWidget(lblNombre, fila + 1, 0);
    g->addWidget(txtCliente, fila + 1, 1, 1, 3);

    // The filter is a child of the screen, so Qt deletes it along with the screen. A control
    // missing from this list never reaches filtroEntrada, whatever branch is written for it there.
    auto* filtro = new FiltroEntrada(this, [this](QObject* o, QEvent* e) { return filtroEntrada(o, e); });
    for (QObject* o : std::initializer_list<QObject*>{txtProducto, txtProductoF, txtCantidadP, txtCantidadPF, mshDerivados,
                                                      mshVenta, txtCantidad, txtPrecio, txtDesc, txtCliente, txtNit,
                                                      dgrPrecios, txtDescripcion, txtCostoU, txtCostoCod, txtCosto,
                                                      dgrVentas, dcbEgreso, dcbVendedor, txtTotal})
        o->installEventFilter(filtro);

    connect(btnBusqueda, &QPushButton::clicked, this, [this] {
        cambiarModoProducto();
        if (txtProducto->isEnabled() && txtProducto->isVisible()) txtProducto->setFocus();
    });
    // The two product boxes mirror each other, and the comparison in each handler stops the echo.
    // Blank text also takes the quantity out of the Tab order: ClickFocus leaves it reachable by
    // mouse or setFocus, while StrongFocus lets Tab enter it once there is something to count.
    connect(txtProducto, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (txtProductoF->text() != t) txtProductoF->setText(t);
        txtCantidadP->setFocusPolicy(t.trimmed().isEmpty() ? Qt::ClickFocus : Qt::StrongFocus);
    });
    connect(txtProductoF, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (txtProducto->text() != t) txtProducto->setText(t);
    });
    txtCantidadP->setFocusPolicy(Qt::ClickFocus);
    // The copy runs one way, and only while txtCantidadPF is visible and holds a positive number.
    // Emptying that box therefore leaves the last quantity in txtCantidadP.
    connect(txtCantidadPF, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (txtCantidadPF->isVisible() && Val(t) > 0) txtCantidadP->setText(t);
    });
    connect(dcbEgreso, &QComboBox::currentIndexChanged, this, [this] { dcbEgreso_Change(); });
    connect(dcbVendedor, &QComboBox::currentIndexChanged, this, [this] { dcbVendedor_Change(); });
    // textEdited fires for the user's typing but not for setText, so filling the box from code
    // does not mark the cell as being edited.
    connect(txtPrecio, &QLineEdit::textEdited, this, [this] { blEditandoCelda = true; });
    connect(btnBusquedaC, &QPushButton::clicked, this, [this] {
        cambiarNit();
        if (txtNit->isEnabled() && txtNit->isVisible()) txtNit->setFocus();
    });
    connect(txtCliente, &QLineEdit::textChanged, this, [this](const QString& t) {
        // A name typed for a final consumer is the name the sale carries.
        if (venta_.lnIdClienteVenta == 1) txtNombres->setText(t);
    });
}

// Returning true consumes the event; returning false lets the control handle it as usual. Each
// control's branch ends in a return, so the order of the branches matters only where several
// events or keys concern the same control.
bool frmVentas::filtroEntrada(QObject* o, QEvent* e)
{
    // The visibility tests keep a box from being closed twice. Hiding a box that has the focus
    // makes Qt send it a FocusOut, but by then it is no longer visible, so Escape in txtCantidad
    // does not run txtCantidad_LostFocus. The event is always passed on, because the control needs
    // it for its own state.
    if (e->type() == QEvent::FocusOut) {
        if (o == txtCantidad && txtCantidad->isVisible()) txtCantidad_LostFocus();
        else if (o == txtPrecio && txtPrecio->isVisible()) txtPrecio_LostFocus();
        else if ((o == txtDescripcion || o == dgrVentas) && static_cast<QWidget*>(o)->isVisible()) cerrarVista(static_cast<QWidget*>(o), false);
        else if ((o == txtCostoU || o == txtCostoCod) && static_cast<QWidget*>(o)->isVisible()) cerrarVista(static_cast<QWidget*>(o), true);
        else if (o == txtCosto && txtCosto->isVisible()) cerrarCosto(false);
        else if (o == dgrPrecios && dgrPrecios->isVisible()) cerrarEmergente();
        else if (o == txtTotal && !txtTotal->isReadOnly()) txtTotal_Validate(false);
        return false;
    }
    if (e->type() == QEvent::KeyRelease && o == txtTotal) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out before the comparison, so Ctrl must be the only real
        // modifier: Ctrl+F2 matches, Ctrl+Shift+F2 does not.
        if (k->key() == Qt::Key_F2 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            txtTotal_Desbloquear();
            return true;
        }
        return false;
    }
    // With blClienteAlPie set, focus arriving at the Nit is sent on to the product box, so the
    // keyboard does not settle there.
    if (e->type() == QEvent::FocusIn && o == txtNit && blClienteAlPie) {
        alProducto();
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Both Enter keys become 13 and Escape 27, the values that the KeyPress methods expect. Any
    // other key is 0 and is recognised by its text or key code.
    const int tecla = esEnter(k) ? 13 : k->key() == Qt::Key_Escape ? 27 : 0;
    const QString c = k->text();

    if (o == txtTotal) {
        if (tecla != 13 || txtTotal->isReadOnly()) return false;
        txtTotal_Validate(true);
        return true;
    }
    if (o == txtCostoU || o == txtCostoCod || o == txtDescripcion || o == dgrVentas) {
        const bool costo = o != txtDescripcion && o != dgrVentas;
        if (tecla == 27 || (tecla == 13 && costo)) {
            cerrarVista(static_cast<QWidget*>(o), costo);
            return true;
        }
        return false;
    }
    if (o == txtCosto) {
        if (tecla != 27) return false;
        cerrarCosto(true);
        return true;
    }
    if (o == dcbEgreso || o == dcbVendedor) {
        if (tecla == 27) {
            if (modoTerminal()) MenuTerminal();
            else if (pblEsRutero) MenuRutero();
            else MenuVenta();
            return true;
        }
        if (tecla != 13) return false;
        if (o == dcbEgreso) {
            // Enter walks from dcbEgreso to the seller if that box is shown, otherwise straight to
            // the product. From the seller it goes on to the grid.
            if (dcbVendedor->isVisible()) dcbVendedor->setFocus();
            else alProducto();
        } else if (mshVenta->isVisible() && blCamposHabilitados) {
            mshVenta->setFocus();
        }
        return true;
    }
    if (o == txtProducto || o == txtProductoF) {
        // The arrows are consumed together with F2, so they change the search mode and never move
        // the cursor inside the product boxes. This works even when enCaptura() is false.
        if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Right || k->key() == Qt::Key_Left) {
            cambiarModoProducto();
            return true;
        }
        if (o == txtProductoF) {
            if (tecla != 13 || !enCaptura()) return false;
            txtProductoF_Enter();
            return true;
        }
        return txtProducto_KeyPress(tecla, c, k->timestamp());
    }
    if (o == txtCantidadP) {
        // Any key in the quantity box, not just Enter, ends the combo loading state, so what is
        // typed here counts as an ordinary item.
        venta_.blComboEnCarga = false;
        if (tecla != 13) return false;
        txtCantidadP_KeyPress(13);
        return true;
    }
    if (o == txtCantidadPF) {
        if (tecla != 13) return false;
        txtProductoF->setFocus();
        return true;
    }
    if (o == mshDerivados) {
        if (tecla == 13) mshDerivados_Enter();
        else if (tecla == 27) cerrarEmergente();
        // Only Enter and Escape are consumed. The arrows have to reach the table, or the user
        // could not move between its rows.
        return tecla != 0;
    }
    if (o == dgrPrecios) {
        if (tecla == 27) cerrarEmergente();
        else if (tecla == 13) dgrPrecios_Enter();
        return tecla != 0;
    }
    // The second handler runs only if the first one returns false, so a key taken by
    // mshVenta_KeyDown is never also handled as typed text.
    if (o == mshVenta) return mshVenta_KeyDown(k->key(), k->modifiers()) || mshVenta_KeyPress(tecla, c, k->timestamp());
    if (o == txtCantidad) {
        if (tecla == 27) {
            // Escape drops the edit: the box is hidden without calling txtCantidad_LostFocus.
            // blTeclasActivas is set again before the grid gets the focus, so the grid's keys work
            // from the first press.
            blEditandoCelda = false;
            txtCantidad->hide();
            blTeclasActivas = true;
            mshVenta->setFocus();
            return true;
        }
        if (tecla == 13) {
            txtCantidad_LostFocus();
            return true;
        }
        return false;
    }
    if (o == txtPrecio) {
        if (tecla == 27) {
            blEditandoCelda = false;
            txtPrecio->clear();
            txtPrecio_LostFocus();
            return true;
        }
        if (tecla == 13) {
            txtPrecio_LostFocus();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            // The spin: money and percentage trade places, the value starts again.
            const QString moneda = QStringLiteral("Q ###,##") + stFormatoPrecio;
            // A box format other than the money one goes to money, and money goes to percentage.
            // With stFormatoPrecio "0.00" the money format is "Q ###,##0.00".
            stFormatoPrecioBox = stFormatoPrecioBox != moneda ? moneda : QStringLiteral("##0.00%");
            txtPrecio->setText(QStringLiteral("0"));
            return true;
        }
        return false;
    }
    if (o == txtDesc) {
        if (k->key() == Qt::Key_Delete) {
            txtDesc_Quitar();
            return true;
        }
        if (k->key() == Qt::Key_F5) {
            txtDesc_Otorgado();
            return true;
        }
        if (tecla == 13) {
            txtDesc_Validate();
            return true;
        }
        // Returning false after the clear lets the typed character land in the emptied box. The
        // format now differs from the money one, so the following characters no longer clear it:
        // typing 15 clears at the 1 and leaves "15".
        if (!c.isEmpty() && c.at(0).isPrint() && blDescuento && stFormatoDesc == QLatin1String("Q ###,###,##0.00")) {
            stFormatoDesc = QStringLiteral("##0.00%");
            txtDesc->clear();
        }
        return false;
    }
    if (o == txtCliente) {
        // Keys without printable text, such as arrows and Backspace, stay with the line edit.
        // Printable keys, Enter and Escape go to txtCliente_KeyPress and are consumed, so that
        // method is responsible for whatever the box then shows.
        if (pblREIMPRESION || (tecla == 0 && (c.isEmpty() || !c.at(0).isPrint()))) return false;
        txtCliente_KeyPress(tecla, c);
        return true;
    }
    if (o == txtNit) {
        if (pblREIMPRESION) return false;
        // The mode keys are consumed even when the button is hidden and nothing changes, so the
        // arrows never move the cursor in this box.
        if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Right || k->key() == Qt::Key_Left) {
            if (btnBusquedaC->isVisible()) cambiarNit();
            return true;
        }
        if (tecla == 0 && (c.isEmpty() || !c.at(0).isPrint() || c == QLatin1String("q") || c == QLatin1String("%")))
            return false;
        txtNit_KeyPress(tecla, c);
        return true;
    }
    return false;
}

// Tells whether items may be entered: there is no btnAceptar, or it is enabled, or a sale is
// loaded. The button is looked up by object name on each call, so renaming it would make this true
// at all times.
bool frmVentas::enCaptura() const
{
    const auto* aceptar = findChild<QPushButton*>(QStringLiteral("btnAceptar"));
    return !aceptar || aceptar->isEnabled() || blVentaCargada;
}

bool frmVentas::modoTerminal() const
{
    return blEquipoAutorizado && inCaja > 0 && !blCajaVentas;
}

// The label's text is itself the mode; no separate flag exists. Any code that writes another text
// into lblProd therefore changes how the product box behaves.
bool frmVentas::modoCodigo() const
{
    return lblProd->text() == kCodigo;
}

// Does nothing while the product box is disabled or hidden, so callers may use it without checking
// first.
void frmVentas::alProducto()
{
    if (!txtProducto->isEnabled() || !txtProducto->isVisible()) return;
    recuperarTeclado();
    txtProducto->setFocus();
}

void frmVentas::alProductoPorModo()
{
    if (!modoTerminal()) return alProducto();
    recuperarTeclado();
    txtProductoF->setFocus();
}

// Called before setFocus, because Qt only remembers a focus request made in an inactive window and
// delivers no keys there until that window becomes active.
void frmVentas::recuperarTeclado()
{
    // A dialog that just closed leaves no window active where no window manager hands the
    // keyboard back: the window takes it itself, unless another dialog still holds it. Not
    // while another window is active: the manager may not have said yet that this one has the
    // keyboard, and the request, reaching it late, would take the keyboard from a window opened
    // since (a code scanned into the next sales window went back to this one).
    const QWidget* activa = QApplication::activeWindow();
    if (isVisible() && (!activa || !activa->isVisible()) && !QApplication::activeModalWidget()) activateWindow();
}

// The label changes first because mostrarModoProducto and modoCodigo() read it. The text typed
// under the old mode is dropped, and clearing the box empties txtProductoF too through the
// textChanged link.
void frmVentas::cambiarModoProducto()
{
    lblProd->setText(modoCodigo() ? kDescripcion : kCodigo);
    lblProdF->setText(lblProd->text());
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, QStringLiteral("Ventas"));
    entradaProducto_->olvidar();
    txtProducto->clear();
    mostrarModoProducto();
}

// The box itself says what typing in it does, and how to change it.
void frmVentas::mostrarModoProducto()
{
    const QString ayuda = modoCodigo() ? QStringLiteral("Código: Enter busca el código (F2: por descripción)")
                                       : QStringLiteral("Descripción: escriba para buscar (F2: por código)");
    for (QLineEdit* e : {txtProducto, txtProductoF}) {
        e->setPlaceholderText(lblProd->text());
        e->setToolTip(ayuda);
    }
}

// Returns true when the key is used up. The combo price is reset on every key, even when entry is
// closed, so a price chosen for an earlier item cannot stick to the next one. In code mode only
// Enter on non-blank text counts; in description mode every key but Escape goes to
// entradaProducto_, with its time.
bool frmVentas::txtProducto_KeyPress(int tecla, const QString& caracter, quint64 momento)
{
    venta_.lnPrecioCombo = 0;
    if (!enCaptura()) return false;
    if (modoCodigo()) {
        if (tecla != 13 || txtProducto->text().trimmed().isEmpty()) return false;
        codigoIngresado(txtProducto->text());
        return true;
    }
    if (tecla == 27) return false;
    return entradaProducto_->tecla(tecla == 13 ? Qt::Key_Return : 0, tecla == 13 ? QString() : caracter, momento);
}

// Looks up a code and adds what it finds. Cases that end in break also clear the product box at
// the bottom; those that return, such as a product without price or a list left with -1, keep the
// text there for the user.
void frmVentas::codigoIngresado(QString t, bool conLista)
{
    leerCampos();
    CodigoHallado h = BuscarCodigo(t, blPesoDeProductos && blUnidades, venta_.idPVenta);
    if (conLista && h.tipo == CodigoHallado::Ninguno) {
        // Not a code: a name, searched as one.
        descripcionIngresada(QString());
        return;
    }
    const QString productos = QStringLiteral("Productos");
    switch (h.tipo) {
    case CodigoHallado::SinPrecio:
        MostrarMensaje(QStringLiteral("Producto sin precio."), Estilo::Critico, QStringLiteral("Ventas"));
        return;
    case CodigoHallado::Producto: {
        if (h.cantidad > 0) txtCantidadP->setText(TextoNumero(h.cantidad));
        if (!h.habilitado) {
            MostrarMensaje(QStringLiteral("El Producto esta deshabilitado."), Estilo::Informacion, productos);
            break;
        }
        lnIdProductoSel = h.id;
        lnIdDerivadoSel = 0;
        // Keeps the type just read, so that txtCantidadP_KeyPress need not query it again. The
        // pair carries the id because a collection replaces lnIdProductoSel with the chosen part,
        // and the collection's type must not be applied to that part.
        tipoEscaneado_ = {h.id, h.idTipo};
        if (h.idTipo == 4) {
            // A collection: the user picks the part the sale takes.
            frmLista::instancia().llnIDPrecioBusqueda = 0;
            int id = lnIdProductoSel;
            // The search text carries the collection's id after a tilde: " ~12" for collection 12.
            // The chosen product comes back in id and its presentation in extra.
            QString texto = QStringLiteral(" ~") + QString::number(h.id);
            QList<int> extra{0};
            BuscarEnLista(35, id, texto, extra);
            // -1 ends the entry with nothing changed, while 0 also resets the combo price. Only
            // another id becomes the pending product.
            if (id == -1) return;
            lnIdDerivadoSel = extra.value(0);
            const int elegido = frmLista::instancia().llnIDPrecioBusqueda;
            // A price picked in the list wins; with none picked, the price stored for this part in
            // DetalleCombo is used.
            venta_.lnPrecioCombo = elegido != 0
                ? elegido
                : int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("DetalleCombo"), QStringLiteral("Precio"),
                                                    QStringLiteral("IdProducto = ? AND IdProSer = ?"), {h.id, id})));
            if (id == 0) {
                venta_.lnPrecioCombo = 0;
                return;
            }
            lnIdProductoSel = id;
        }
        // Type 1 steers the quantity step away from its service branch, which tests for 2. A value
        // left over from an earlier description search would otherwise add this id as a service.
        inTipoItemSel = 1;
        txtCantidadP->setReadOnly(false);
        // A priced label's quantity is the label's, on a terminal as at a desk.
        if (blEquipoAutorizado && h.cantidad <= 0) txtCantidadP->setText(txtCantidadPF->text());
        {
            // The line takes what the look-up read, within this key only; a combo or a
            // collection goes through choices first and reads afresh.
            struct Olvido {
                ventas::LineasVenta& l;
                // The destructor does the forgetting, so it happens after the Enter step below and
                // also if that step leaves by an exception.
                ~Olvido() { l.olvidarLeido(); }
            } olvido{lineas_};
            if (h.idTipo != 3 && h.idTipo != 4) lineas_.tomarLeido(std::move(h.leido));
            // Reuses the quantity step as if Enter had been pressed, so typed and scanned products
            // are added by the same code. It needs lnIdProductoSel set and the box writable, both
            // done above.
            txtCantidadP_KeyPress(13);
        }
        if (!blEquipoAutorizado) txtCantidadP->setText(QStringLiteral("1"));
        break;
    }
    case CodigoHallado::Presentacion:
        if (!h.habilitado) {
            MostrarMensaje(QStringLiteral("El Producto esta deshabilitado."), Estilo::Informacion, productos);
            break;
        }
        if (blEquipoAutorizado) {
            txtCantidadP->setText(txtCantidadPF->text());
            Derivado(h.id, h.idDerivado, 0, 0, Dinero(), QString());
        } else {
            Derivado(h.id, h.idDerivado, 0, 0, venta_.cyPrecioDirecto, QString());
            txtCantidadP->setText(QStringLiteral("1"));
        }
        break;
    case CodigoHallado::Servicio:
        if (!h.habilitado) {
            MostrarMensaje(QStringLiteral("El Servicio esta deshabilitado."), Estilo::Informacion, productos);
            break;
        }
        lnIdProductoSel = h.id;
        if (blEquipoAutorizado) txtCantidadP->setText(txtCantidadPF->text());
        // The quantity is read from the box at this moment, so the reset to 1 has to come after
        // the call.
        Servicio(h.id, Val(txtCantidadP->text()), 0, QString());
        if (!blEquipoAutorizado) txtCantidadP->setText(QStringLiteral("1"));
        break;
    case CodigoHallado::Ninguno:
        MostrarMensaje(QStringLiteral("El Código no existe."), Estilo::Informacion, productos);
        break;
    }
    txtProducto->clear();
}

// Opens the search list and readies the chosen item for the quantity step. The list is given the
// box's text, the extra character and the sale's id after a tilde: "caf" plus "é" with id 3 gives
// "café~3". An id of 0 means nothing matched, which is reported and clears the box; a cancelled
// choice leaves silently.
void frmVentas::descripcionIngresada(const QString& caracter)
{
    leerCampos();
    frmLista::instancia().llnIDPrecioBusqueda = 0;
    const quint8 tipo = stCodigoCosto.isEmpty() ? 28 : 50;
    QString texto = txtProducto->text() + caracter + QLatin1Char('~') + QString::number(venta_.idPVenta);
    int id = lnIdProductoSel;
    QList<int> extra{0, 0};
    txtProducto->setText(BuscarEnLista(tipo, id, texto, extra));
    lnIdProductoSel = id;
    lnIdDerivadoSel = extra.value(0);
    inTipoItemSel = extra.value(1);
    const int elegido = frmLista::instancia().llnIDPrecioBusqueda;
    const QString productos = QStringLiteral("Productos");
    if (inTipoItemSel == 2) {
        if (elegido != 0) venta_.lnPrecioCombo = elegido;
        if (id < 0) return;
        if (id == 0) {
            MostrarMensaje(QStringLiteral("El Servicio no existe."), Estilo::Informacion, productos);
            txtProducto->clear();
            return;
        }
        const QString estado = mdlPrincipal::ObtenerDato(QStringLiteral("Servicios"), QStringLiteral("Estado"),
                                                         QStringLiteral("IdServicio = ?"), {id});
        if (Val(estado) == 0) {
            MostrarMensaje(QStringLiteral("El Servicio esta deshabilitado."), Estilo::Informacion, productos);
            return;
        }
    } else {
        if (id == -1) return;
        if (id == 0) {
            MostrarMensaje(QStringLiteral("El Producto no existe."), Estilo::Informacion, productos);
            txtProducto->clear();
            return;
        }
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipo, Estado FROM Productos WHERE IdProducto = ?"), {id});
        const bool hay = q.next();
        // A missing row, a null Estado and a 0 all count as disabled, so only a product known to
        // be enabled goes on.
        if (!hay || q.value(1).isNull() || q.value(1).toInt() == 0) {
            MostrarMensaje(QStringLiteral("El Producto esta deshabilitado."), Estilo::Informacion, productos);
            return;
        }
        // The collection's parts are added inside this call. It leaves lnIdProductoSel at -1, so
        // the quantity step that follows finds nothing pending and only moves the focus.
        if (q.value(0).toInt() == 4) separarColeccion(id);
    }
    // The quantity step.
    if (elegido != 0) venta_.lnPrecioCombo = elegido;
    // txtCantidadP_KeyPress ignores Enter on a read-only box, so the box must be writable before
    // either path below.
    txtCantidadP->setReadOnly(false);
    if (modoTerminal()) {
        txtCantidadP->setText(txtCantidadPF->text());
        txtCantidadP_KeyPress(13);
    } else {
        txtCantidadP->setText(QStringLiteral("1"));
        if (txtCantidadP->isEnabled()) {
            txtCantidadP->setFocus();
            // The 1 shown is a proposal: the quantity typed replaces it, never follows it.
            txtCantidadP->selectAll();
        }
    }
}

// Lets the user give quantities to the parts of a collection and adds each as its own line. In the
// dialog's model, column 0 is the product, column 1 its presentation (0 for none) and column 2 the
// quantity; rows with no quantity are skipped. lnIdColeccion marks the lines during the loop and
// goes back to -1 afterwards.
void frmVentas::separarColeccion(int idColeccion)
{
    frmLista2 dialogo(idColeccion, -1, this);
    dialogo.llnId = idColeccion;
    dialogo.linCant = -1;
    MostrarModal(dialogo);
    if (!dialogo.Cancelo) {
        QStandardItemModel* m = dialogo.rsColeccion;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString cant = m->item(r, 2) ? m->item(r, 2)->text() : QString();
            if (cant.isEmpty() || Val(cant) == 0) continue;
            lnIdProductoSel = int(Val(m->item(r, 0)->text()));
            lnIdDerivadoSel = int(Val(m->item(r, 1)->text()));
            venta_.lnIdColeccion = idColeccion;
            if (lnIdDerivadoSel != 0) Derivado(lnIdProductoSel, lnIdDerivadoSel, Val(cant), 0, Dinero(), QString());
            else Producto(lnIdProductoSel, Val(cant), 0, 0, false, Dinero(), QString());
        }
        venta_.lnIdColeccion = -1;
    }
    txtProducto->clear();
    // Nothing is left for the quantity step to add.
    lnIdProductoSel = -1;
}

// The text is copied first because txtProducto_KeyPress reads txtProducto. txtCantidadPF returns
// to 1 last, since the look-up may take its quantity from that box.
void frmVentas::txtProductoF_Enter()
{
    txtProducto->setText(txtProductoF->text());
    txtProducto_KeyPress(13, QString(), 0);
    txtCantidadPF->setText(QStringLiteral("1"));
}

// Enter adds the pending item. With none pending, code mode looks up the text in the product box,
// and a blank box just gets the focus back. All other keys, and Enter on a read-only box, do
// nothing more.
void frmVentas::txtCantidadP_KeyPress(int tecla)
{
    venta_.blComboEnCarga = false;
    if (modoCodigo() && tecla == 13 && txtProducto->text().trimmed().isEmpty() && lnIdProductoSel < 1) {
        txtProducto->setFocus();
        return;
    }
    if (modoCodigo() && tecla == 13 && lnIdProductoSel < 1) {
        // A product found by this look-up comes back into this method with lnIdProductoSel set, so
        // the second pass skips this branch and adds the line.
        txtProducto_KeyPress(13, QString(), 0);
        return;
    }
    if (lnIdProductoSel < 1 && tecla == 13) {
        // Nothing waits for it: the quantity is for the item named next, and a scan that
        // follows must reach the product box, not this one.
        alProductoPorModo();
        return;
    }
    if (lnIdProductoSel < 1 || tecla != 13 || txtCantidadP->isReadOnly()) return;
    // Zero, a negative number or an empty box counts as one piece.
    if (Val(txtCantidadP->text()) <= 0) txtCantidadP->setText(QStringLiteral("1"));
    const double q = Val(txtCantidadP->text());
    const int precio = venta_.lnPrecioCombo;
    if (inTipoItemSel == 2) {
        Servicio(lnIdProductoSel, q, precio, QString());
    } else if (!pblNoEditarProd) {
        if (lnIdDerivadoSel != 0) {
            // Three cases of price: 0 names none, -1 stands for the direct amount in
            // venta_.cyPrecioDirecto, and any other value is handed on as the chosen price.
            if (precio == 0) Derivado(lnIdProductoSel, lnIdDerivadoSel, q, 0, Dinero(), QString());
            else if (precio == -1) Derivado(lnIdProductoSel, lnIdDerivadoSel, q, 0, venta_.cyPrecioDirecto, QString());
            else Derivado(lnIdProductoSel, lnIdDerivadoSel, q, precio, Dinero(), QString());
        } else if ((tipoEscaneado_.first == lnIdProductoSel
                        ? tipoEscaneado_.second
                        : int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("Productos"), QStringLiteral("IdTipo"),
                                                            QStringLiteral("IdProducto = ?"), {lnIdProductoSel}))))
                   == 3) {
            CargarCombo();
        } else {
            Producto(lnIdProductoSel, q, precio, 0, false, Dinero(), QString());
        }
    } else if (pblBodegaRMA) {
        MostrarMensaje(QStringLiteral("No se pueden agregar Productos.\rYa Existe un egreso en proceso."), Estilo::Informacion,
                       QStringLiteral("Venta RMA"));
    }
    // The reset comes after the adding, because CargarCombo reads the quantity box and
    // lnIdProductoSel. Zeroing the id keeps a second Enter from adding the same item again.
    txtProducto->clear();
    txtCantidadP->setText(QStringLiteral("1"));
    lnIdProductoSel = 0;
    lnIdDerivadoSel = 0;
    tipoEscaneado_ = {0, 0};
    if (modoTerminal()) txtProductoF->setFocus();
    else alProducto();
}

// Adds the combo's own line, then its components if blDetalleCombo is set, then the parts chosen
// for each collection in it. Cancelling a choice, or answering No after a refused item, undoes
// everything through deshacer. lnIdProductoSel must hold the combo and txtCantidadP the number of
// combos.
void frmVentas::CargarCombo()
{
    leerCampos();
    const int combo = lnIdProductoSel;
    const double n = Val(txtCantidadP->text());
    // Undo puts back exactly what stood before the loading: lines of the same item outside
    // the combo, or of the same group before more combos joined it, keep their quantity.
    const std::vector<LineaVenta> antes = venta_.lineas;
    const auto coleccionesAntes = venta_.rsColecciones;
    struct Agregado { int idProducto, idDerivado; double cantidad; };
    QList<Agregado> agregados;
    // Kitchen order first, lines second. Each recorded piece is taken off the waiting order, and
    // the id returned replaces the old one, so once it is 0 the remaining pieces are skipped. The
    // group number is used without its sign, because it is negative while the combo's own line is
    // being added.
    auto deshacer = [&] {
        blCantidadCombo = true;
        const int grupo = std::abs(venta_.inNumeroCombo);
        for (const Agregado& a : agregados)
            if (blOrdenEnEspera && venta_.lnIdOrdenCocina != 0)
                venta_.lnIdOrdenCocina = venta_.terminal()->QuitarDeOrden(venta_.lnIdOrdenCocina, a.idProducto,
                                                                          a.idDerivado, a.cantidad, grupo);
        venta_.lineas = antes;
        venta_.rsColecciones = coleccionesAntes;
        if (venta_.lineas.empty()) venta_.agregarFila();
        venta_.blComboEnCarga = false;
        venta_.lnIdColeccion = -1;
        CalcularTotales();
    };
    // Returns true to go on. It asks only if the last item was refused, and clears the flag after
    // a Yes so that the same refusal is not asked about twice. After No the undo is already done
    // and the caller must simply return.
    auto preguntar = [&]() -> bool {
        if (!venta_.blSinStock) return true;
        if (MostrarMensaje(QStringLiteral("¿Desea continuar cargando el combo?"), Estilo::Pregunta + Estilo::SiNo, QString())
            == Respuesta::No) {
            deshacer();
            return false;
        }
        venta_.blSinStock = false;
        return true;
    };

    venta_.blComboEnCarga = true;
    // The group number is negative while the combo's own line is added and positive for its parts.
    // Coming from 0, it is -1 for the combo and 1 for the components.
    if (!venta_.blAjusteDescuento) venta_.inNumeroCombo = -(venta_.inNumeroCombo + 1);
    venta_.blSinStock = false;
    Producto(combo, n, 0, 3, false, Dinero(), QString());
    if (!venta_.blSinStock) agregados.append({combo, 0, n});
    venta_.inNumeroCombo = -venta_.inNumeroCombo;
    venta_.blComboEnCarga = true;

    struct Fila { int idProSer, idTipo, idDerivado; double cantidad; int precio; };
    QList<Fila> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProSer, IdTipo, IdDerivado, Cantidad, Precio FROM DetalleCombo "
                                             "WHERE IdProducto = ? ORDER BY Orden"),
                              {combo});
    // The rows are copied out before any component is added, so both loops below can walk them
    // while other queries run and dialogs open.
    while (q.next())
        filas.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble(), q.value(4).toInt()});
    if (filas.isEmpty()) {
        venta_.blComboEnCarga = false;
        return;
    }
    if (blDetalleCombo) {
        for (const Fila& f : filas) {
            // The stored quantity is for one combo: 2 pieces each in 3 combos makes 6.
            const double a = f.cantidad * n;
            // Cleared for each component, so that the flag read below speaks of this one alone.
            venta_.blSinStock = false;
            if (f.idTipo == 2) Servicio(f.idProSer, a, f.precio, QString());
            else if (f.idDerivado == 0) Producto(f.idProSer, a, blPrecioComboDetalle ? f.precio : 0, 0, false, Dinero(), QString());
            else Derivado(f.idProSer, f.idDerivado, a, f.precio, Dinero(), QString());
            // A refused component added nothing, so it has nothing to take back.
            if (!venta_.blSinStock && f.idTipo != 2) agregados.append({f.idProSer, f.idDerivado, a});
            venta_.blComboEnCarga = true;
            if (!preguntar()) return;
        }
    }
    for (const Fila& f : filas) {
        venta_.lnIdColeccion = -1;
        if (f.idTipo != 4) continue;
        const int k = f.idProSer;
        // A single combo needs one choice per collection, taken from the search list. With more
        // combos the parts may differ between them, so a dialog spreads the quantities instead.
        if (n == 1) {
            int id = lnIdProductoSel;
            QString texto = QStringLiteral(" ~") + QString::number(k);
            QList<int> extra{0};
            BuscarEnLista(35, id, texto, extra);
            // Leaving the list without a part cancels the whole combo, including the lines already
            // added.
            if (id < 1) return deshacer();
            lnIdProductoSel = id;
            lnIdDerivadoSel = extra.value(0);
            venta_.lnPrecioCombo = int(Val(mdlPrincipal::ObtenerDato(
                QStringLiteral("DetalleCombo"), QStringLiteral("Precio"),
                QStringLiteral("IdProducto = ? AND IdProSer = ? AND IdDerivado = ? AND IdTipo <> 2"), {k, id, lnIdDerivadoSel})));
            venta_.lnIdColeccion = k;
            venta_.blSinStock = false;
            if (lnIdDerivadoSel != 0) Derivado(id, lnIdDerivadoSel, f.cantidad, venta_.lnPrecioCombo, Dinero(), QString());
            else Producto(id, f.cantidad, venta_.lnPrecioCombo, 0, false, Dinero(), QString());
            // Saved before preguntar(), which clears the flag when the user goes on. Without the
            // copy a refused part would be recorded, and a later undo would take from the kitchen
            // order something that never went in.
            const bool refusado = venta_.blSinStock;
            venta_.blComboEnCarga = true;
            if (!preguntar()) return;
            if (!refusado) agregados.append({id, lnIdDerivadoSel, f.cantidad});
        } else {
            frmLista2 dialogo(k, qint16(RedondeoBancario(n)), this);
            dialogo.llnId = k;
            dialogo.linCant = qint16(RedondeoBancario(n));
            MostrarModal(dialogo);
            if (dialogo.Cancelo) return deshacer();
            QStandardItemModel* m = dialogo.rsColeccion;
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString cant = m->item(r, 2) ? m->item(r, 2)->text() : QString();
                if (cant.isEmpty() || Val(cant) == 0) continue;
                const int id = int(Val(m->item(r, 0)->text()));
                const int der = int(Val(m->item(r, 1)->text()));
                // The dialog's quantity counts choices, and each choice is worth f.cantidad
                // pieces: 2 choices of a 3-piece collection make 6.
                const double t = Val(cant) * f.cantidad;
                venta_.lnPrecioCombo = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("DetalleCombo"), QStringLiteral("Precio"),
                                                                         QStringLiteral("IdProducto = ? AND IdProSer = ?"), {k, id})));
                venta_.lnIdColeccion = k;
                venta_.blSinStock = false;
                if (der != 0) Derivado(id, der, t, venta_.lnPrecioCombo, Dinero(), QString());
                else Producto(id, t, venta_.lnPrecioCombo, 0, false, Dinero(), QString());
                if (!venta_.blSinStock) agregados.append({id, der, t});
                venta_.blSinStock = false;
                venta_.blComboEnCarga = true;
            }
        }
    }
    venta_.lnIdColeccion = -1;
    venta_.blComboEnCarga = false;
}

// Takes a quantity off the last line that matches product, presentation and type. The line is
// recalculated if something remains, or removed when the result is zero or less. Nothing happens
// if no line matches.
void frmVentas::QuitarDeLista(int IdProducto, int IdDerivado, int IdTipo, double Cantidad)
{
    int fila = -1;
    // Rows count from 1, and the search runs upwards from the bottom so that the newest matching
    // line is reduced first.
    for (int r = venta_.filas() - 1; r >= 1; --r) {
        const LineaVenta& l = venta_.linea(r);
        if (l.valor(Col::IdProSer) == IdProducto && l.valor(Col::IdDerivado) == IdDerivado && l.valor(Col::IdTipo) == IdTipo) {
            fila = r;
            break;
        }
    }
    if (fila < 0) return;
    venta_.inFila = fila;
    LineaVenta& l = venta_.linea(fila);
    const double resto = l.valor(Col::Cant) - Cantidad;
    if (resto > 0) {
        l.cantidad.poner(resto);
        int derivado = IdDerivado;
        int cMin = 0;
        const Dinero precio = precio_.ObtenerPrecio(IdProducto, derivado, IdTipo, 0, cMin);
        // The price goes into the line before the amount, because the amount is worked out from
        // the line's own formatted price. Taking 2 from 5 at 12.50 leaves 3, so the amount becomes
        // 37.50.
        l.precio.poner(EnFormato(precio, stFormatoPrecio), stFormatoPrecio);
        l.monto.poner(EnFormato(l.precio.monto() * resto, QStringLiteral("0.00")), QStringLiteral("0.00"));
        l.cMin.poner(precio_.rsPrecios.cMin);
        l.precioLista.poner(EnFormato(precio_.PrecioDeLista(venta_.lnIdPrecioSel), QStringLiteral("0.00")),
                            QStringLiteral("0.00"));
        venta_.CalcularLinea();
    } else {
        // Grid row 1 is element 0 of the vector, hence the minus one. The reference l is no longer
        // valid after the erase and must not be used below it.
        venta_.lineas.erase(venta_.lineas.begin() + (fila - 1));
        // The grid keeps one empty line, as a new sale has.
        if (venta_.lineas.empty()) venta_.agregarFila();
    }
    CalcularTotales();
}

// The row is read before the popup closes. Column 3 holds the product and column 0 the
// presentation, so a table with fewer than 4 columns, or with no current row, adds nothing.
void frmVentas::mshDerivados_Enter()
{
    const int r = mshDerivados->currentRow();
    const bool columnas = mshDerivados->columnCount() >= 4;
    cerrarEmergente();
    if (r < 0 || !columnas || !mshDerivados->item(r, 0)) return;
    Derivado(int(Val(mshDerivados->item(r, 3)->text())), int(Val(mshDerivados->item(r, 0)->text())), 1, 0, Dinero(),
             QString());
}

// alGrid decides whether the keyboard returns to the grid. filtroEntrada passes true for the cost
// boxes, and false for the description and sales views, whose focus is left where it went.
void frmVentas::cerrarVista(QWidget* w, bool alGrid)
{
    w->hide();
    blTeclasActivas = true;
    if (alGrid && mshVenta->isVisible() && blCamposHabilitados) mshVenta->setFocus();
}

void frmVentas::cerrarCosto(bool conEsc)
{
    txtCosto->hide();
    lblSubTotal->setText(QStringLiteral("Sub-Total"));
    blTeclasActivas = true;
    // Only Escape moves the focus. When the box closes because it lost the focus, the user has
    // already gone elsewhere and must not be pulled back.
    if (conEsc) txtSubTotal1->setFocus();
}

// Hides both popups whichever was open, so one call serves either. The grid gets the keyboard only
// if it is visible and blCamposHabilitados is set.
void frmVentas::cerrarEmergente()
{
    mshDerivados->hide();
    dgrPrecios->hide();
    blTeclasActivas = true;
    if (mshVenta->isVisible() && blCamposHabilitados) mshVenta->setFocus();
}

} // namespace zelbo
