/*
 * Asks for a second user's log-in name and password and reports whether that user may authorise an
 * operation. MostrarAutorizacion sets the required role, runs the dialog modally and reads Acceso
 * once it has closed. Enter moves from the name to the password and from there to Comprobar, which
 * sets Acceso; leaving by Escape or the exit button sets it to false.
 */
#include "shell/frmUsuCla.h"

#include "core/Claves.h"
#include "core/Conexion.h"
#include "ui/Pantalla.h"
#include "ui/Dialogos.h"
#include "shell/Acceso.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace zelbo {

frmUsuCla::frmUsuCla(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUsuCla"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* f = new QFormLayout(this);
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    txtPass = new QLineEdit(this);
    txtPass->setObjectName(QStringLiteral("txtPass"));
    txtPass->setEchoMode(QLineEdit::Password);
    btnExit = new QPushButton(QStringLiteral("x"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Without this, QDialog could make the exit button its default, and Enter would then press it.
    btnExit->setAutoDefault(false);
    f->addRow(btnExit);
    f->addRow(QStringLiteral("Usuario"), txtUser);
    f->addRow(QStringLiteral("Clave"), txtPass);
    txtUser->installEventFilter(this);
    txtPass->installEventFilter(this);
    PrepararPantalla(this, {.arrastrar = false, .menuVentanas = false, .acentoGrave = false});
    connect(btnExit, &QPushButton::clicked, this, [this] {
        Acceso = false;
        reject();
    });
}

// Looks the user up, then tests existence, password, state and role in that order. Failures before
// the role test leave the dialog open for another try. An empty name or password returns without a
// message.
void frmUsuCla::Comprobar()
{
    const QString clave = txtPass->text().trimmed();
    if (txtUser->text().trimmed().isEmpty() || clave.isEmpty()) return;
    FilaUsuario fila;
    try {
        fila = BuscarUsuario(txtUser->text());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    if (!fila.encontrado) {
        MostrarMensaje(QStringLiteral("El Usuario no existe."), Estilo::Critico);
        txtUser->setFocus();
        return;
    }
    if (!VerificarClave(clave, fila.clave)) {
        MostrarMensaje(QStringLiteral("Clave Incorrecta."), Estilo::Critico);
        txtPass->setFocus();
        return;
    }
    // A null state counts as suspended, just like 0.
    if (fila.estado.isNull() || fila.estado.toInt() == 0) {
        MostrarMensaje(QStringLiteral("Acceso suspendido temporalmente."), Estilo::Critico);
        txtPass->setFocus();
        return;
    }
    // The role must match exactly: with tipo 1, a user with rol 1 passes and one with rol 0 or 2
    // does not, unless he is the administrator. Either way the dialog closes here.
    Acceso = fila.esAdministrador() || fila.rol == tipo;
    if (!Acceso) MostrarMensaje(QStringLiteral("Usuario sin permiso requeridos."), Estilo::Critico);
    done(Acceso ? QDialog::Accepted : QDialog::Rejected);
}

void frmUsuCla::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Acceso = false;
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmUsuCla::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == txtUser) txtPass->setFocus();
            else Comprobar();
            // Returning true consumes Enter, so neither the line edit nor the dialog handles it
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

bool MostrarAutorizacion(int tipo)
{
    frmUsuCla d;
    d.tipo = tipo;
    MostrarModal(d);
    return d.Acceso;
}

} // namespace zelbo
