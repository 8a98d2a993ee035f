// The client screen's look-ups, save and deletion.

#include "accounts/Clientes.h"
#include "accounts/frmClientes.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "posting/PosteoSql.h"
#include "sales/ModeloCamposCliente.h"
#include "schema/Codigos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace zelbo {

using clientes::DatosCliente;

namespace {
const QString kClientesTitulo = QStringLiteral("Clientes");
}

void frmClientes::CargarCampos()
{
    QVector<CampoCliente> definiciones;
    try {
        definiciones = LeerCamposCliente(0);
    } catch (const ErrorBaseDatos& e) {
        // The reset runs from keys and buttons: the page stays empty and the user is told.
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
    }
    // Id 0 stands for no client here: only the definitions are wanted, so any value that came with
    // them is dropped.
    for (CampoCliente& c : definiciones) c.dato.clear();
    rsCampos->Cargar(definiciones);
}

// Catches nothing: a database error travels up through cargar to eventFilter or btnAceptar_Click,
// which show it.
void frmClientes::CargarDatosCampos(int idCliente) { rsCampos->CargarDatos(LeerCamposCliente(idCliente)); }

// Fills the form and enters the editing state. siguientes lists the fields whose Enter should move
// on from now; a search field not listed, such as txtCodigo after a search by name, no longer
// searches either, because the form is not idle.
void frmClientes::cargar(const DatosCliente& d, std::initializer_list<QLineEdit*> siguientes)
{
    idCliente_ = d.idCliente;
    txtNombres->setText(d.nombres);
    txtApellidos->setText(d.apellidos);
    txtTelefono->setText(d.telefono);
    txtDireccion->setText(d.direccion);
    txtNit->setText(d.nit);
    txtCodigo->setText(d.codigo);
    idTipoC_ = d.idTipoC;
    txtTipoC->setText(d.tipo);
    txtNDias->setText(QString::number(d.nDias));
    chkCredito->setChecked(!d.creditoMax.has_value());
    // Must run between the box and the limit: setChecked emits no clicked, and this call
    // overwrites txtLimite. A limit of 1500 first becomes "0" and then gets its own text on the
    // next line; without a limit the field ends empty and read-only.
    chkCredito_Click();
    if (d.creditoMax) txtLimite->setText(d.creditoMax->aTexto(2));
    // Temporary credit shows grey and is kept unless the user changes it.
    chkHabil->setTristate(d.estado == codigos::EstadosCliente::CreditoTemporal);
    chkHabil->setCheckState(d.estado == codigos::EstadosCliente::CreditoTemporal ? Qt::PartiallyChecked
                            : d.estado == codigos::EstadosCliente::Bloqueado   ? Qt::Unchecked
                                                                                : Qt::Checked);
    editando_ = true;
    cambio_ = nuevo_ = false;
    // Client 1 can be edited but not deleted.
    btnEliminar->setEnabled(d.idCliente != 1);
    for (QLineEdit* e : siguientes) teclas_.Fijar(e, clientes::AbajoYEnter());
    CargarDatosCampos(d.idCliente);
}

// Answering anything but Yes returns false and changes nothing, so the caller decides where the
// focus goes. cambio_ goes up at once, so Accept goes on to save a new client even if nothing more
// is typed.
bool frmClientes::clienteNuevo(const QString& pregunta, QLineEdit* foco, std::initializer_list<QLineEdit*> siguientes)
{
    if (MostrarMensaje(pregunta, Estilo::SiNo + Estilo::Pregunta, kClientesTitulo) != Respuesta::Si) return false;
    cambio_ = nuevo_ = true;
    for (QLineEdit* e : siguientes) teclas_.Fijar(e, clientes::AbajoYEnter());
    foco->setFocus();
    return true;
}

void frmClientes::txtCodigo_Enter()
{
    const QString codigo = txtCodigo->text();
    // An empty code can mean the final consumer: Yes only hides the form. No falls through to the
    // question about a new client.
    if (codigo.isEmpty()) {
        if (MostrarMensaje(QStringLiteral("¿Consumidor Final?"), Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Cliente")) == Respuesta::Si) {
            hide();
            return;
        }
    } else if (const std::optional<DatosCliente> d = clientes::LeerCliente(QStringLiteral("Codigo"), codigo)) {
        cargar(*d, {txtNit, txtNombres, txtCodigo, txtTipoC});
        return;
    }
    // On refusal the focus goes to another key to search by: the name if no code was typed, the
    // Nit if the code was not found.
    if (!clienteNuevo(QStringLiteral("¿Cliente Nuevo?"), txtNombres, {txtNit, txtCodigo, txtNombres}))
        (codigo.isEmpty() ? txtNombres : txtNit)->setFocus();
}

void frmClientes::txtNit_Enter()
{
    const QString nit = txtNit->text();
    const QString mayusculas = nit.trimmed().toUpper();
    // Clients accepted without a Nit are given "C/F", so it cannot identify one of them and the
    // look-up is skipped. " c/f " becomes "C/F" and matches.
    const bool consumidorFinal = mayusculas == QLatin1String("CF") || mayusculas == QLatin1String("C/F");
    if (!consumidorFinal) {
        if (const std::optional<DatosCliente> d = clientes::LeerCliente(QStringLiteral("Nit"), nit)) {
            cargar(*d, {txtNombres, txtNit, txtCodigo, txtTipoC});
            return;
        }
    }
    const bool nuevo = consumidorFinal ? clienteNuevo(QStringLiteral("¿Cliente Nuevo?"), txtNombres, {txtNombres})
                                       : clienteNuevo(QStringLiteral("¿Cliente Nuevo?"), txtNombres, {txtNombres, txtCodigo});
    if (!nuevo) txtNit->setFocus();
}

void frmClientes::txtNombres_Enter()
{
    QString texto = txtNombres->text();
    int id = idCliente_;
    BuscarDesdeCaja(txtNombres, 36, id, texto);
    // After the search -1 leaves the form as it is, 0 asks whether to create the client, and
    // another id loads it.
    if (id == -1) return;
    if (id == 0) {
        const QString pregunta = QStringLiteral("No existe el cliente\r") + txtNombres->text() + QLatin1Char(' ') + txtApellidos->text()
                                 + QStringLiteral("\r¿Desea crearlo?");
        if (!clienteNuevo(pregunta, txtApellidos, {txtNombres, txtNit, txtCodigo})) {
            LimpiarCliente();
            txtNombres->setFocus();
        }
        return;
    }
    if (const std::optional<DatosCliente> d = clientes::LeerCliente(QStringLiteral("IdCliente"), id)) cargar(*d, {txtNombres, txtTipoC});
}

void frmClientes::txtTipoC_Enter()
{
    // Raised while the list is open and the result is written, so that the loss of focus does not
    // clear txtTipoC and edits are ignored.
    ocupado_ = true;
    QString texto = txtTipoC->text();
    int id = idTipoC_;
    QList<int> extra{0};
    const QString elegido = BuscarEnLista(34, id, texto, extra);
    txtTipoC->setText(elegido);
    ocupado_ = false;
    if (id > 0) {
        idTipoC_ = id;
        // A 1 in the first extra value means the code is proposed for the type; otherwise the user
        // types it, so the field is emptied and unlocked.
        if (extra.value(0) == 1) {
            GenerarCodigo();
        } else {
            txtCodigo->clear();
            txtCodigo->setReadOnly(false);
        }
        teclas_.Fijar(txtTipoC, clientes::AbajoYEnter());
    } else {
        idTipoC_ = 0;
    }
}

void frmClientes::GenerarCodigo()
{
    const clientes::PropuestaCodigo p = clientes::ProponerCodigo(idTipoC_);
    if (p.contador) contador_ = true;
    txtCodigo->setText(QString::number(p.codigo));
}

void frmClientes::btnAceptar_Click()
{
    try {
        if (!BuscarAntesDeAceptar(!enReposo(),
                                  {{txtNombres, [this] { txtNombres_Enter(); }},
                                   {txtNit, [this] { txtNit_Enter(); }},
                                   {txtCodigo, [this] { txtCodigo_Enter(); }}},
                                  nuevo_))
            return;
    } catch (const ErrorBaseDatos& err) {
        MostrarMensaje(err.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    if (!cambio_) {
        LimpiarCliente();
        txtNombres->setFocus();
        return;
    }
    // Cleaned before the tests for empty text, so a name that cleaning leaves empty is refused
    // too.
    for (QLineEdit* e : {txtNombres, txtApellidos, txtTelefono, txtDireccion, txtNit}) e->setText(TextoLimpio(e->text()));
    if (idTipoC_ == 0) idTipoC_ = 1;
    if (txtNombres->text().isEmpty()) {
        MostrarMensaje(QStringLiteral("Ingrese Nombres/Empresa."), Estilo::Informacion, kClientesTitulo);
        return;
    }
    // Empty optional fields get a fixed text, written into the form so it shows there if the save
    // fails. The "C/F" is one of the two values txtNit_Enter does not look up.
    if (txtTelefono->text().isEmpty()) txtTelefono->setText(QStringLiteral("----"));
    if (txtDireccion->text().isEmpty()) txtDireccion->setText(QStringLiteral("Ciudad"));
    if (txtNit->text().isEmpty()) txtNit->setText(QStringLiteral("C/F"));
    DatosCliente d;
    d.idCliente = nuevo_ ? 0 : idCliente_;
    d.idTipoC = idTipoC_;
    d.nombres = txtNombres->text();
    d.apellidos = txtApellidos->text();
    d.direccion = txtDireccion->text();
    d.nit = txtNit->text();
    d.telefono = txtTelefono->text();
    d.codigo = txtCodigo->text();
    // Unlimited credit leaves creditoMax without a value, which cargar turns back into a ticked
    // box.
    if (!chkCredito->isChecked()) d.creditoMax = Dinero::desdeTexto(txtLimite->text().trimmed());
    // Grey has to be tested first: for Qt a partially checked box also counts as isChecked, and
    // temporary credit would be saved as Habilitado.
    d.estado = chkHabil->checkState() == Qt::PartiallyChecked ? codigos::EstadosCliente::CreditoTemporal
               : chkHabil->isChecked()                        ? codigos::EstadosCliente::Habilitado
                                                              : codigos::EstadosCliente::Bloqueado;
    // Empty text gives 0, which the form describes as unlimited days.
    d.nDias = txtNDias->text().trimmed().toInt();
    QVector<CampoCliente> campos = rsCampos->Campos();
    try {
        clientes::GuardarCliente(d, contador_, campos);
    } catch (const ErrorBaseDatos& e) {
        // Shown once the save has rolled back: nothing of it was kept, the screen keeps its input.
        if (e.numero == posteo::kErrorRegla) MostrarMensaje(e.descripcion, Estilo::Exclamacion, QString());
        else MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    LimpiarCliente();
    txtNombres->setFocus();
}

void frmClientes::btnEliminar_Click()
{
    // Repeats the check made by the key and the menu, so the rule about which clients can be
    // deleted also holds for a direct call.
    if (!btnEliminar->isEnabled()) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar los datos del cliente\r") + txtNombres->text() + QLatin1Char('?'),
                       Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    try {
        clientes::EliminarCliente(idCliente_, txtNombres->text(), txtApellidos->text());
    } catch (const ErrorBaseDatos& e) {
        // The client stays loaded; nothing was written.
        MostrarMensaje(posteo::TextoError(e), Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    LimpiarCliente();
    txtNombres->setFocus();
}

} // namespace zelbo
