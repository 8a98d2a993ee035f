/*
 * Asks for user and password and opens the main window. Enter leads to Aceptar, which looks the
 * user up, lets DecidirInicio judge the attempt and, when admitted, passes the row to abrirSesion,
 * which sets the session globals before the main window appears. An administrator without a
 * password first goes through frmClaveNueva, whose checked text is saved before the session opens.
 * A separate route starts with a double click on imgZelbo and opens the main window and the
 * console from keyReleaseEvent.
 */
#include "shell/frmInicio.h"

#include "core/Conexion.h"
#include "ui/Pantalla.h"
#include "ui/Dialogos.h"
#include "core/Globales.h"
#include "shell/Acceso.h"
#include "shell/Sesion.h"
#include "shell/frmConsola.h"
#include "shell/frmMnu.h"
#include "shell/frmPrincipal.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace zelbo {

frmInicio::frmInicio(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmInicio"));
    setWindowTitle(QStringLiteral("Inicio de Sesión"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The window deletes itself after close(), so pointers to it, such as the one MostrarInicio
    // returns, must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* g = new QGridLayout(this);
    picSkin = new QLabel(this);
    picSkin->setObjectName(QStringLiteral("picSkin"));
    imgZelbo = new QLabel(QStringLiteral("Zelbo"), this);
    imgZelbo->setObjectName(QStringLiteral("imgZelbo"));
    imgZelbo->installEventFilter(this);
    auto* titulo = new QLabel(QStringLiteral("Inicio de Sesión"), this);
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtClave = new QLineEdit(this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    txtClave->setEchoMode(QLineEdit::Password);
    g->addWidget(imgZelbo, 0, 0, 1, 2);
    g->addWidget(titulo, 1, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Usuario"), this), 2, 0);
    g->addWidget(txtUsuario, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Clave"), this), 3, 0);
    g->addWidget(txtClave, 3, 1);
    PrepararPantalla(this, {.arrastrarEn800x600 = true, .cualquierBoton = true, .menuVentanas = false, .acentoGrave = false});
    // picSkin is not in the grid; lowering it puts it behind the other widgets so that it does not
    // cover them.
    picSkin->lower();
    for (QLineEdit* e : {txtUsuario, txtClave}) e->installEventFilter(this);
}

bool frmInicio::eventFilter(QObject* o, QEvent* e)
{
    // The window handles the keys whichever field has the focus.
    if ((o == txtUsuario || o == txtClave) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            // Ends the event here; passed on, Enter could come back from the field to the window
            // and run Aceptar twice.
            return true;
        }
    }
    // The event still goes on to the field afterwards; this call only lets the window look at the
    // text.
    if ((o == txtUsuario || o == txtClave) && e->type() == QEvent::KeyRelease) keyReleaseEvent(static_cast<QKeyEvent*>(e));
    if (o == imgZelbo && e->type() == QEvent::MouseButtonDblClick) ActivarProgramador();
    return QWidget::eventFilter(o, e);
}

void frmInicio::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Aceptar();
    if (e->key() == Qt::Key_Escape) return Salir();
    QWidget::keyPressEvent(e);
}

// Works on key release because the fields then already hold the character just typed. This route
// does not pass through abrirSesion, so it writes no start row here and leaves the user globals as
// they were.
void frmInicio::keyReleaseEvent(QKeyEvent* e)
{
    if (!programador_ || !EsProgramador(txtUsuario->text(), txtClave->text())) return;
    // Cleared before the message, so a further key release while it is open cannot bring up the
    // windows a second time.
    programador_ = false;
    MostrarMensaje(QStringLiteral("¡Acceso de programador activado!"), Estilo::Informacion);
    auto* p = new frmPrincipal();
    close();
    p->show();
    auto* c = new frmConsola;
    c->show();
}

void frmInicio::ActivarProgramador()
{
    programador_ = true;
    txtUsuario->setEchoMode(QLineEdit::Password);
}

void frmInicio::Salir()
{
    // In kiosk mode Escape does nothing, and the log-in stays open.
    if (blKiosco) return;
    CerrarConexion();
    close();
    if (Ganchos().finPrograma) Ganchos().finPrograma();
    else QCoreApplication::quit();
}

void frmInicio::Aceptar()
{
    // The trimmed texts are written back, so the checks below and abrirSesion work with what the
    // fields show.
    txtUsuario->setText(txtUsuario->text().trimmed());
    txtClave->setText(txtClave->text().trimmed());
    if (txtUsuario->text().isEmpty()) return txtUsuario->setFocus();
    try {
        FilaUsuario fila = BuscarUsuario(txtUsuario->text());
        // Decided before the test for an empty password, because ClaveNueva is the one result that
        // may go on without one. An unknown user with no password is therefore sent to the
        // password field and gets no message yet.
        const ResultadoInicio resultado = DecidirInicio(fila, txtClave->text());
        // The administrator of a new database has no password to type: Enter leads him to
        // choose one. Anyone else is asked for the password first.
        if (txtClave->text().isEmpty() && resultado != ResultadoInicio::ClaveNueva) return txtClave->setFocus();
        switch (resultado) {
        case ResultadoInicio::UsuarioInvalido:
            MostrarMensaje(QStringLiteral("Usuario no válido"), Estilo::Exclamacion, QStringLiteral("Acceso"));
            txtUsuario->selectAll();
            txtUsuario->setFocus();
            return;
        case ResultadoInicio::ClaveInvalida:
            MostrarMensaje(QStringLiteral("Clave no válida"), Estilo::Exclamacion, QStringLiteral("Acceso"));
            txtClave->clear();
            txtClave->setFocus();
            return;
        case ResultadoInicio::Denegado:
            MostrarMensaje(QStringLiteral("Acceso Denegado."), Estilo::Exclamacion, QStringLiteral("Acceso"));
            return;
        case ResultadoInicio::ClaveNueva: {
            frmClaveNueva d(this);
            // Cancelling returns to the log-in with nothing saved and no session opened.
            if (MostrarModal(d) != QDialog::Accepted) return;
            GuardarClave(fila.idUsuario, d.Clave());
            break;
        }
        case ResultadoInicio::Admitido: break;
        }
        // Reached by an admitted user or after a new password was saved. It is inside the try, so
        // a database error thrown from here is shown as well.
        abrirSesion(fila);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmInicio::abrirSesion(const FilaUsuario& fila)
{
    inRolUsuario = fila.rol;
    frmMnu& mnu = Mnu();
    // An administrator's menu is not put through the permissions at all.
    if (!fila.esAdministrador()) AplicarPermisos(mnu, fila.permisos);
    sgIdUsuario = fila.idUsuario;
    stUsuario = fila.usuario;
    AplicarPreferencias(mnu);
    // The row is written for the logged-in user, so the user globals must be set by now. Its
    // result is not checked: the session opens even if the row could not be written.
    RegistrarSesion(true);
    // The name is read from the field before close() schedules this window for deletion.
    auto* p = new frmPrincipal(txtUsuario->text());
    close();
    p->show();
}




frmClaveNueva::frmClaveNueva(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClaveNueva"));
    setWindowTitle(QStringLiteral("Nueva Clave"));
    auto* f = new QFormLayout(this);
    f->addRow(new QLabel(QStringLiteral("Asigne la clave del usuario Administrador."), this));
    txtNewP = new QLineEdit(this);
    txtNewP->setObjectName(QStringLiteral("txtNewP"));
    txtNewP->setEchoMode(QLineEdit::Password);
    txtConfirm = new QLineEdit(this);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    txtConfirm->setEchoMode(QLineEdit::Password);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setDefault(true);
    f->addRow(QStringLiteral("Nueva Clave"), txtNewP);
    f->addRow(QStringLiteral("Confirmar Clave"), txtConfirm);
    f->addRow(btnAceptar);
    connect(btnAceptar, &QPushButton::clicked, this, &frmClaveNueva::validar);
}

// To be read after the dialog was accepted; until then the text may be untrimmed or fail the rule.
QString frmClaveNueva::Clave() const { return txtNewP->text(); }

void frmClaveNueva::validar()
{
    // Aceptar also trims what is typed at log-in, so a password saved with outer spaces could
    // never be matched there.
    txtNewP->setText(txtNewP->text().trimmed());
    txtConfirm->setText(txtConfirm->text().trimmed());
    // ReglaClave returns the message to show, and an empty text means the password passes. The
    // confirmation is compared only after that.
    const QString regla = ReglaClave(txtNewP->text());
    if (!regla.isEmpty()) {
        MostrarMensaje(regla, Estilo::Informacion, QStringLiteral("Usuario"));
        txtNewP->setFocus();
        return;
    }
    if (txtConfirm->text() != txtNewP->text()) {
        MostrarMensaje(QStringLiteral("Nueva Clave y Confirmar Clave no coinciden."), Estilo::Exclamacion,
                       QStringLiteral("Usuario"));
        txtNewP->setFocus();
        return;
    }
    accept();
}

frmInicio* MostrarInicio()
{
    auto* f = new frmInicio;
    f->show();
    return f;
}

} // namespace zelbo
