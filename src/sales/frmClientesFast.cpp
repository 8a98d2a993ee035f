/*
 * Lets the user settle which client a document is for, from a keyboard-driven form. While neither
 * blNuevo nor blEditar is set the form is searching: eventFilter turns Enter in the code, tax
 * number or name box into a lookup, which leads to encontrado for a match or clienteNuevo for
 * none. Once one of those flags is set, the same Enter moves on or accepts, as teclasSiguiente_
 * decides field by field. Aceptar writes to the database when blCambio is set, and ocultar ends
 * the dialog. The answer travels in llnIdCliente, which MostrarClientesFast reads after the modal
 * call returns.
 */
#include "sales/frmClientesFast.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "sales/ClienteRapido.h"
#include "sales/ModeloCamposCliente.h"
#include "ui/Credito.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

namespace zelbo {

namespace {
// Fields with this set keep Enter for their own KeyPress procedure, so it can search or accept;
// Down alone moves to the next field.
const QSet<int> kAbajo{Qt::Key_Down};
const QSet<int> kAbajoEnter{Qt::Key_Down, Qt::Key_Return, Qt::Key_Enter};
constexpr qint16 kEnter = 13;
// Cliente reads these columns by position, 0 to 8, so a change of order here must be matched
// there.
const QString kSelect = QStringLiteral("SELECT IdCliente, Cliente, Nombres, Apellidos, Tel, Direccion, Nit, Codigo, CreditoMax FROM VWClientes ");
}

frmClientesFast::frmClientesFast(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClientesFast"));
    setWindowTitle(QStringLiteral("Clientes"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* f = new QFormLayout(this);
    auto texto = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->installEventFilter(this);
        orden_.append(e);
        return e;
    };
    txtNit = texto("txtNit");
    txtCodigo = texto("txtCodigo");
    txtNombres = texto("txtNombres");
    txtApellidos = texto("txtApellidos");
    txtDireccion = texto("txtDireccion");
    txtTelefono = texto("txtTelefono");
    // The limit is only shown here; the client screen changes it.
    txtLimite = new QLineEdit(this);
    txtLimite->setObjectName(QStringLiteral("txtLimite"));
    SoloLectura(txtLimite);
    lblTipoC = new QLabel(this);
    lblTipoC->setObjectName(QStringLiteral("lblTipoC"));
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    f->addRow(QStringLiteral("Nit"), txtNit);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(QStringLiteral("Nombres/Empresa"), txtNombres);
    f->addRow(QStringLiteral("Apellidos/Contacto"), txtApellidos);
    f->addRow(QStringLiteral("Dirección"), txtDireccion);
    f->addRow(QStringLiteral("Teléfono"), txtTelefono);
    f->addRow(QStringLiteral("Límite"), txtLimite);
    f->addRow(lblTipoC, lblEstado);
    fmeInfo = new QWidget(this);
    fmeInfo->setObjectName(QStringLiteral("fmeInfo"));
    auto* fi = new QFormLayout(fmeInfo);
    auto cifra = [this, fi](const char* nombre, const char* etiqueta) {
        auto* e = new QLineEdit(fmeInfo);
        e->setObjectName(QString::fromLatin1(nombre));
        SoloLectura(e);
        fi->addRow(QString::fromUtf8(etiqueta), e);
        return e;
    };
    txtCredito = cifra("txtCredito", "Crédito");
    txtSaldo = cifra("txtSaldo", "Saldo");
    txtDisponible = cifra("txtDisponible", "Disponible");
    txtMora = cifra("txtMora", "Mora");
    lblInfoMora = new QLabel(fmeInfo);
    lblInfoMora->setObjectName(QStringLiteral("lblInfoMora"));
    fi->addRow(lblInfoMora);
    txtFecha = cifra("txtFecha", "Cliente desde");
    txtFechaU = cifra("txtFechaU", "Última compra");
    txtCompras = cifra("txtCompras", "Compras");
    lrsCampos = new ModeloCamposCliente(this);
    dgrCampos = new QTableView(fmeInfo);
    dgrCampos->setObjectName(QStringLiteral("dgrCampos"));
    dgrCampos->setModel(lrsCampos);
    dgrCampos->setColumnHidden(2, true);
    dgrCampos->setColumnHidden(3, true);
    fi->addRow(dgrCampos);
    connect(lrsCampos, &ModeloCamposCliente::editado, this, [this] { blCambio = true; });
    f->addRow(fmeInfo);
    fmeInfo->hide();
    // textChanged also fires for setText, so loading a client in Cliente fills txtCredito too, and
    // CargarInfo has no need to set it.
    connect(txtLimite, &QLineEdit::textChanged, txtCredito, &QLineEdit::setText);
    for (QLineEdit* e : {txtApellidos, txtDireccion, txtTelefono}) teclasSiguiente_[e] = kAbajoEnter;
    for (QLineEdit* e : orden_)
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited reports typing and not setText, so loading a client does not mark it
            // changed. Text typed while searching is not a change either, and clienteNuevo sets
            // the flag itself for a new client.
            if (blEditar) blCambio = true;
        });
    PrepararPantalla(this, {.menuVentanas = false});
    Form_Load();
}

void frmClientesFast::Form_Load() { LimpiarCliente(); }

// Returns to the search state: enBusqueda is true again, and the three search boxes get Enter back
// after any widening by encontrado or clienteNuevo. ClienteValido is left alone, so a refusal by
// the credit check still stands afterwards.
void frmClientesFast::LimpiarCliente()
{
    blInfo = false;
    for (QLineEdit* e : orden_) e->clear();
    llnIdCliente = 0;
    blCambio = blNuevo = blEditar = false;
    teclasSiguiente_[txtNit] = kAbajo;
    teclasSiguiente_[txtNombres] = kAbajo;
    teclasSiguiente_[txtCodigo] = kAbajo;
}

void frmClientesFast::ocultar()
{
    hide();
    done(QDialog::Accepted);
}

void frmClientesFast::CancelarCliente()
{
    llnIdCliente = -1;
    hide();
    done(QDialog::Rejected);
}

// True means the user answered Yes and the caller stops its search. Without soloSiVisible, ocultar
// runs even while the form is driven hidden.
bool frmClientesFast::consumidorFinal(bool soloSiVisible)
{
    if (MostrarMensaje(QStringLiteral("¿Consumidor Final?"), Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Cliente")) != Respuesta::Si)
        return false;
    if (!soloSiVisible || isVisible()) ocultar();
    return true;
}

// A No changes nothing, and callers notice it by blNuevo still being false. After a Yes, Enter
// moves on from the fields in ampliar, while a search box left out still reaches its KeyPress
// procedure, which now accepts.
void frmClientesFast::clienteNuevo(QLineEdit* foco, std::initializer_list<QLineEdit*> ampliar)
{
    if (MostrarMensaje(QStringLiteral("¿Cliente Nuevo?"), Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Clientes")) != Respuesta::Si)
        return;
    blCambio = blNuevo = true;
    for (QLineEdit* e : ampliar) teclasSiguiente_[e] = kAbajoEnter;
    if (isVisible()) {
        foco->setFocus();
        return;
    }
    // Driven without being shown: the user fills in the new client here.
    foco->setFocus();
    MostrarModal(*this);
}

void frmClientesFast::Cliente(int IdCliente)
{
    // With 0 the id comes from idEncontrado_, which encontrado must set before the call. If no row
    // comes back, the fields and llnIdCliente keep their earlier values.
    QSqlQuery q = EjecutarSql(kSelect + QStringLiteral("WHERE IdCliente = ?"), {IdCliente == 0 ? idEncontrado_ : IdCliente});
    if (!q.next()) return;
    llnIdCliente = q.value(0).toInt();
    lblTipoC->setText(q.value(1).toString());
    txtNombres->setText(q.value(2).toString());
    txtApellidos->setText(q.value(3).toString());
    txtTelefono->setText(q.value(4).toString());
    txtDireccion->setText(q.value(5).toString());
    txtNit->setText(q.value(6).toString());
    txtCodigo->setText(q.value(7).toString());
    txtLimite->setText(FormatoNumero(Dinero::desdeVariant(q.value(8)), QStringLiteral("Q ###,##0.00")));
}

void frmClientesFast::encontrado(int idCliente, bool porCodigo)
{
    if (porCodigo && linVendedor != 0) {
        // Seller 7 passes only if a row pairs this client with seller 7; an empty result converts
        // to 0, which differs from 7 and refuses. The form then stays in the search state with the
        // typed text in place.
        const int vendedor = mdlPrincipal::ObtenerDato(QStringLiteral("VendedoresClientes"), QStringLiteral("IdVendedor"),
                                                       QStringLiteral("IdCliente = ? AND IdVendedor = ?"), {idCliente, linVendedor})
                                 .toInt();
        if (vendedor != linVendedor) {
            MostrarMensaje(QStringLiteral("Cliente no asignado a Vendedor. "), Estilo::Exclamacion, QString());
            return;
        }
    }
    idEncontrado_ = idCliente;
    Cliente(0);
    blEditar = true;
    // After a match by code or tax number, Enter in the name box moves on. After a match by name
    // it keeps reaching txtNombres_KeyPress, so a second Enter there accepts the client.
    if (porCodigo) teclasSiguiente_[txtNombres] = kAbajoEnter;
    lblEstado->clear();
    ClienteValido = mdlPrincipal::VerificarCredito(llnIdCliente);
    // A refusal wipes the loaded client, including its id and blEditar, so the next Enter searches
    // again instead of accepting it.
    if (!ClienteValido) LimpiarCliente();
}

// An empty code offers the final consumer first; a No there falls through to the new client
// question, as does a code with no match.
void frmClientesFast::txtCodigo_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii != kEnter) return;
    if (!enBusqueda()) return aceptarConEnter();
    const QString codigo = txtCodigo->text();
    if (codigo.isEmpty()) {
        if (consumidorFinal(false)) return;
    } else {
        const QVariant id = ValorSql(QStringLiteral("SELECT IdCliente FROM VWClientes WHERE Codigo = ? ORDER BY IdCliente"), {codigo});
        if (id.isValid()) return encontrado(id.toInt(), true);
    }
    clienteNuevo(txtNit, {txtNit, txtNombres});
    if (!blNuevo) txtCodigo->setFocus();
}

void frmClientesFast::txtNit_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii != kEnter) return;
    if (!enBusqueda()) return aceptarConEnter();
    const QString nit = txtNit->text();
    if (nit.isEmpty() && consumidorFinal(true)) return;
    // Trimming and upper case serve this test alone: " c/f " counts as the final consumer, while
    // the lookup below uses the text as typed.
    const QString mayusculas = nit.trimmed().toUpper();
    // Quick clients made without a tax number, and route sellers' own clients, hold "C/F" too:
    // the text always names the final consumer, never one of them nor a new client.
    if (mayusculas == QLatin1String("CF") || mayusculas == QLatin1String("C/F")) {
        llnIdCliente = 0;
        ClienteValido = true;
        if (isVisible()) ocultar();
        return;
    }
    const QVariant id = ValorSql(QStringLiteral("SELECT IdCliente FROM VWClientes WHERE Nit = ? ORDER BY IdCliente"), {nit});
    if (id.isValid()) return encontrado(id.toInt(), true);
    clienteNuevo(txtNombres, {txtNombres, txtCodigo});
    if (!blNuevo) txtNit->setFocus();
}

void frmClientesFast::txtNombres_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii != kEnter) return;
    if (!enBusqueda()) return aceptarConEnter();
    if (VENTA) {
        llnIdCliente = 0;
    } else {
        QString texto = txtNombres->text();
        // The list gets the seller inside the search text: "Ana" with seller 7 becomes "Ana~7",
        // and list 37 is used instead of 36.
        if (linVendedor != 0) texto += QStringLiteral("~%1").arg(linVendedor);
        int id = 0;
        const QString elegido = BuscarEnLista(linVendedor != 0 ? 37 : 36, id, texto);
        llnIdCliente = id;
        txtNombres->setText(elegido);
    }
    if (llnIdCliente == -1) return;
    // The seller's list holds only his clients: no seller test here.
    if (llnIdCliente != 0) return encontrado(llnIdCliente, false);
    clienteNuevo(txtNit, {txtNombres, txtCodigo});
    if (!blNuevo) txtNombres->setFocus();
}

void frmClientesFast::aceptarConEnter()
{
    if ((llnIdCliente != 0 || blCambio) && Aceptar()) ocultar();
}

bool frmClientesFast::Aceptar()
{
    // A new client has not been through VerificarCredito, so it is marked valid before the test
    // below. A valid loaded client without changes returns true without touching the database.
    if (blNuevo) ClienteValido = true;
    if (!ClienteValido) return false;
    if (!blCambio) return true;
    DatosClienteRapido d{llnIdCliente, blNuevo, txtNit->text(), txtCodigo->text(), txtNombres->text(), txtApellidos->text(),
                         txtDireccion->text(), txtTelefono->text()};
    LimpiarDatosCliente(d);
    txtNombres->setText(d.nombres);
    txtApellidos->setText(d.apellidos);
    txtTelefono->setText(d.telefono);
    txtDireccion->setText(d.direccion);
    txtNit->setText(d.nit);
    txtCodigo->setText(d.codigo);
    if (d.nombres.isEmpty()) {
        MostrarMensaje(QStringLiteral("Nombres del cliente."), Estilo::Pregunta, QStringLiteral("Clientes"));
        // When the form is driven hidden there is no box to focus, so Cancelo signals the failure
        // instead.
        if (txtNombres->isVisible()) txtNombres->setFocus();
        else Cancelo = true;
        return false;
    }
    try {
        if (CodigoClienteUsado(d.codigo, llnIdCliente)) {
            MostrarMensaje(QStringLiteral("El Código de Cliente ya existe. "), Estilo::Exclamacion, QString());
            return false;
        }
        llnIdTipoC = 1;
        QVector<CampoCliente> campos;
        // A field added here and never named is left out.
        for (const CampoCliente& c : lrsCampos->Campos())
            if (c.idCampo != 0 || c.descrip != ModeloCamposCliente::kNuevoCampo) campos.append(c);
        // The extra fields go along only for an existing client whose panel was loaded. With
        // blInfo false the model has not been filled for this client and may still hold another's
        // fields, so nullptr is passed.
        GuardarClienteRapido(d, blNuevo || blEditar, blEditar && !blNuevo && blInfo ? &campos : nullptr);
    } catch (const ErrorBaseDatos& e) {
        // Shown only once the failed transaction is rolled back; a code another station took
        // a moment ago gives the same message as one taken before.
        if (e.numero == posteo::kErrorRegla) MostrarMensaje(e.descripcion, Estilo::Exclamacion, QString());
        else MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Clientes"));
        return false;
    }
    // Set after the store succeeds, which is how a new client's id reaches the caller; an error
    // leaves the earlier value.
    llnIdCliente = d.idCliente;
    return true;
}

void frmClientesFast::AgregarCampo() { lrsCampos->AgregarCampo(); }

void frmClientesFast::CargarInfo()
{
    lrsCampos->Cargar(LeerCamposCliente(llnIdCliente));
    const QString formato = QStringLiteral("Q ###,##0.00");
    const InfoCliente i = LeerInfoCliente(llnIdCliente);
    // The limit is read again as a number, since txtLimite holds formatted text. A limit of 5,000
    // and a balance of 1,200 show 3,800 available; a balance above the limit gives a negative
    // amount.
    const Dinero limite = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT CreditoMax FROM Clientes WHERE IdCliente = ?"), {llnIdCliente}));
    txtSaldo->setText(FormatoNumero(i.saldo, formato));
    txtDisponible->setText(FormatoNumero(limite - i.saldo, formato));
    txtMora->setText(FormatoNumero(i.mora, formato));
    lblInfoMora->setText(i.TextoMora());
    txtFecha->setText(i.primeraVenta.isValid() ? TextoFecha(i.primeraVenta) : QString());
    txtFechaU->setText(i.ultimaVenta.isValid() ? TextoFecha(i.ultimaVenta) : QString());
    txtCompras->setText(FormatoNumero(i.compras, formato));
    // From here F1 shows the panel without reloading it, and Aceptar includes the extra fields,
    // until LimpiarCliente clears the flag.
    blInfo = true;
    fmeInfo->show();
    fmeInfo->raise();
}

void frmClientesFast::siguiente(QLineEdit* desde)
{
    const qsizetype i = orden_.indexOf(desde);
    if (i >= 0 && i + 1 < orden_.size()) orden_[i + 1]->setFocus();
}

bool frmClientesFast::eventFilter(QObject* o, QEvent* e)
{
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (campo && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Tested before the Enter branch, so the key sets decide whether Enter moves on or goes to
        // a KeyPress procedure. Returning true keeps the key from the line edit and the dialog.
        if (teclasSiguiente_.value(campo).contains(k)) {
            siguiente(campo);
            return true;
        }
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            qint16 tecla = kEnter;
            if (campo == txtCodigo) txtCodigo_KeyPress(tecla);
            else if (campo == txtNit) txtNit_KeyPress(tecla);
            else if (campo == txtNombres) txtNombres_KeyPress(tecla);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmClientesFast::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_F10) {
        // Text left in a search box was never looked up: it is looked up now, as its Enter
        // does, rather than dropped; a new client begun that way is stored at once.
        auto buscar = [this](void (frmClientesFast::*enter)(qint16&)) {
            return [this, enter] {
                qint16 tecla = kEnter;
                (this->*enter)(tecla);
            };
        };
        // The first argument is true once a client is loaded or a new one is begun, when no search
        // is left to run. A false result returns before Aceptar.
        if (!BuscarAntesDeAceptar(!enBusqueda() || llnIdCliente != 0,
                                  {{txtNombres, buscar(&frmClientesFast::txtNombres_KeyPress)},
                                   {txtNit, buscar(&frmClientesFast::txtNit_KeyPress)},
                                   {txtCodigo, buscar(&frmClientesFast::txtCodigo_KeyPress)}},
                                  blNuevo))
            return;
        if (Aceptar()) ocultar();
        return;
    }
    if (e->key() == Qt::Key_Escape && fmeInfo->isVisible()) {
        fmeInfo->hide();
        txtNit->setFocus();
        return;
    }
    // Handled here because QDialog's own Escape rejects without setting llnIdCliente to -1. The
    // panel's Escape is tested first, so one press closes the panel and the next cancels.
    if (e->key() == Qt::Key_Escape || (ctrl && e->key() == Qt::Key_Z)) {
        CancelarCliente();
        return;
    }
    if (e->key() == Qt::Key_Insert && dgrCampos->hasFocus()) {
        AgregarCampo();
        return;
    }
    if (e->key() == Qt::Key_F1) {
        if (llnIdCliente == 0 || llnIdCliente == -1) return;
        // A loaded panel is shown again as it is, which keeps field edits not yet stored;
        // CargarInfo would load the model anew.
        if (blInfo) {
            fmeInfo->show();
            fmeInfo->raise();
        } else {
            CargarInfo();
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmClientesFast::closeEvent(QCloseEvent* e)
{
    // Closing through the window system, for example with Alt+F4, does not pass through
    // CancelarCliente, so the cancelled value is set here too.
    llnIdCliente = -1;
    QDialog::closeEvent(e);
}

int MostrarClientesFast(qint16 linVendedor)
{
    frmClientesFast f;
    // Set before the form is shown, because the searches depend on it.
    f.linVendedor = linVendedor;
    MostrarModal(f);
    return f.llnIdCliente;
}

} // namespace zelbo
