/*
 * Lets the user of the current session change his own log-in name and password. The constructor
 * reads his row by sgIdUsuario and keeps the stored hash in guardada_; Aceptar checks the typed
 * current password against it before anything is written. The update and its log row share one
 * transaction, so both are stored or neither is. The button, F10 and the Escape menu all end in
 * Aceptar.
 */
#include "shell/frmUsuario.h"

#include "core/Claves.h"
#include "core/Conexion.h"
#include "ui/Pantalla.h"
#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "ui/frmMenu.h"
#include "core/Globales.h"
#include "shell/Acceso.h"
#include "shell/Sesion.h"
#include "schema/Codigos.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo {

frmUsuario::frmUsuario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUsuario"));
    setWindowTitle(QStringLiteral("Usuario"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* f = new QFormLayout(this);
    f->addRow(new QLabel(QStringLiteral("Usuario"), this));
    // Each field gets the dialog as event filter, which is what makes Enter and the arrow keys
    // move between them.
    auto campo = [this](const char* nombre, bool oculto) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        if (oculto) e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    txtUsuario = campo("txtUsuario", false);
    txtPsw = campo("txtPsw", true);
    txtNewP = campo("txtNewP", true);
    txtConfirm = campo("txtConfirm", true);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("x"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setAutoDefault(false);
    f->addRow(QStringLiteral("Usuario"), txtUsuario);
    f->addRow(QStringLiteral("Clave actual"), txtPsw);
    f->addRow(QStringLiteral("Nueva Clave"), txtNewP);
    f->addRow(QStringLiteral("Confirmar Clave"), txtConfirm);
    f->addRow(btnAceptar, btnExit);
    connect(btnAceptar, &QPushButton::clicked, this, &frmUsuario::Aceptar);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);

    try {
        // If the row is missing or the query fails, the name and guardada_ stay empty and the
        // dialog still opens.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Usuario, Clave FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario});
        if (q.next()) {
            txtUsuario->setText(q.value(0).toString());
            guardada_ = q.value(1).toString();
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Usuario"));
    }
    PrepararPantalla(this, {.arrastrar = false, .menuVentanas = false});
    // The administrator's log-in name is locked whatever its case; he can still change his
    // password here.
    if (txtUsuario->text().toUpper() == QLatin1String("ADMINISTRADOR")) txtUsuario->setEnabled(false);
}

void frmUsuario::Aceptar()
{
    // Apostrophes become acute accents and outer spaces go, in the passwords too: "ab'c " turns
    // into "ab´c". This must come before the checks and the hashing, so that they all see the same
    // text.
    for (QLineEdit* e : {txtPsw, txtNewP, txtConfirm, txtUsuario}) e->setText(e->text().replace(QLatin1Char('\''), QStringLiteral("´")).trimmed());
    const QString titulo = QStringLiteral("Usuario");
    if (txtUsuario->text().isEmpty()) {
        MostrarMensaje(QStringLiteral("Escriba el usuario con que entrará al sistema."), Estilo::Pregunta, titulo);
        txtUsuario->setFocus();
        return;
    }
    if (!VerificarClave(txtPsw->text(), guardada_)) {
        MostrarMensaje(QStringLiteral("Clave no válida."), Estilo::Exclamacion, titulo);
        txtPsw->clear();
        txtPsw->setFocus();
        return;
    }
    // ReglaClave gives the text of the rule that the password breaks, or an empty string when it
    // is acceptable.
    if (const QString regla = ReglaClave(txtNewP->text()); !regla.isEmpty()) {
        MostrarMensaje(regla, Estilo::Informacion, titulo);
        txtNewP->setFocus();
        return;
    }
    if (txtConfirm->text() != txtNewP->text()) {
        MostrarMensaje(QStringLiteral("Nueva Clave y Confirmar Clave no coinciden."), Estilo::Exclamacion, titulo);
        txtNewP->setFocus();
        return;
    }
    try {
        Transaccion t;
        // The user's own row is left out of the count, so keeping the same name while changing the
        // password is not taken for a duplicate.
        if (ValorSql(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Usuario = ? AND IdUsuario <> ?"),
                     {txtUsuario->text(), sgIdUsuario})
                .toInt()
            > 0)
            throw ErrorBaseDatos(QStringLiteral("23505"), QStringLiteral("Ya existe el usuario.")); // shown after the rollback
        // A new password is required on each save, since the rule above is checked even when only
        // the name changes; the hash is therefore written every time.
        EjecutarComando(QStringLiteral("UPDATE Usuarios SET Usuario = ?, Clave = ? WHERE IdUsuario = ?"),
                        {txtUsuario->text(), HashClave(txtNewP->text()), sgIdUsuario});
        if (RegistrarMovimiento(sgIdUsuario, QStringLiteral("HH:mm"), QString::fromLatin1(codigos::CodigosTablasMov::Usuarios),
                                QStringLiteral("Actualización del Usuario ") + txtUsuario->text())
            == 0)
            t.confirmar(); // rolls back and throws why the log row was refused
        t.confirmar();
    } catch (const ErrorBaseDatos& e) {
        // 23505 is the SQLSTATE for a unique violation, the code thrown by the check above, so a
        // name already taken gets the short message and other errors show their own description.
        MostrarMensaje(e.esClaveDuplicada() ? QStringLiteral("Ya existe el usuario.") : e.descripcion, Estilo::Exclamacion,
                       titulo);
        return;
    }
    accept();
}

void frmUsuario::MenuAcciones()
{
    // The answer is the position in the list, so the cases must follow the order of the options;
    // any other value closes the menu without action.
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Salir")})) {
    case 0: return Aceptar();
    case 1: return reject();
    default: return;
    }
}

void frmUsuario::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) return MenuAcciones();
    if (e->key() == Qt::Key_F10) {
        if (btnAceptar->isEnabled()) Aceptar();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool frmUsuario::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter only moves on, as Down does; it does not save from a field. Returning true keeps
        // the key from the dialog's own handling.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zelbo
