/*
 * Sends a message by SMTP, directly or from a dialog where the user edits it first. The dialog
 * writes its boxes back into the caller's MensajeCorreo, reads the server settings and passes both
 * to the send function, which checks addresses and attachments before it looks up the mail module
 * that does the sending. Errors come back as text, and the dialog closes as accepted only after a
 * send that worked.
 */
#include "ui/Correo.h"

#include "core/ArchivosBase.h"
#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "ui/Dialogos.h"
#include "ui/Modulos.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zelbo {

namespace {

// An address that could end a header line or smuggle another recipient is refused.
bool direccionValida(const QString& d)
{
    // The text must be one bare address: "a@b" passes, while "Ana <a@b>" fails on its space and
    // brackets and "a@b,c@d" on its comma.
    return !d.isEmpty() && d.contains(QLatin1Char('@')) && !d.contains(QLatin1Char('\r')) && !d.contains(QLatin1Char('\n')) &&
           !d.contains(QLatin1Char('<')) && !d.contains(QLatin1Char('>')) && !d.contains(QLatin1Char(',')) &&
           !d.contains(QLatin1Char(' '));
}

} // namespace

ServidorCorreo LeerServidorCorreo()
{
    ServidorCorreo s;
    s.servidor = LeerRegistro(QStringLiteral("ServidorSMTP"), 2).trimmed();
    const int puerto = int(Val(LeerRegistro(QStringLiteral("PuertoSMTP"), 2)));
    // A port that reads as zero or less leaves the default ServidorCorreo starts with.
    if (puerto > 0) s.puerto = puerto;
    s.remitente = LeerRegistro(QStringLiteral("RemitenteSMTP"), 2).trimmed();
    s.usuario = LeerRegistro(QStringLiteral("UsuarioSMTP"), 2).trimmed();
    s.tls = LeerRegistro(QStringLiteral("SeguridadSMTP"), 2).trimmed() == QLatin1String("1");
    return s;
}

// The checks stop at the first failure; they accept a null error and then just return false.
bool EnviarCorreoSmtp(const ServidorCorreo& s, const MensajeCorreo& m, QString* error)
{
    const auto falla = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    if (s.servidor.isEmpty()) return falla(QStringLiteral("No hay servidor de correo configurado."));
    if (!direccionValida(s.remitente)) return falla(QStringLiteral("Remitente no válido: ") + s.remitente);
    // An empty para is fine as long as there is a hidden copy, so a message can go to
    // copiasOcultas alone.
    if (m.para.isEmpty() && m.copiasOcultas.isEmpty()) return falla(QStringLiteral("Destinatario no válido: "));
    if (!m.para.isEmpty() && !direccionValida(m.para)) return falla(QStringLiteral("Destinatario no válido: ") + m.para);
    for (const QString& d : m.copiasOcultas)
        if (!direccionValida(d)) return falla(QStringLiteral("Destinatario no válido: ") + d);
    for (const QString& a : m.adjuntos) {
        if (!QFileInfo(a).isFile() || !QFileInfo(a).isReadable()) return falla(QStringLiteral("No se encuentra el archivo ") + a);
        // Reading it would drop the database's locks; its paths come from stored documents too.
        if (EsArchivoDeBaseAbierta(a)) return falla(a + QStringLiteral(": es la base de datos en uso."));
    }

    QString razon;
    // The function is found by name, so the cast holds only while the module exports it with the
    // FnEnviarCorreo signature.
    const auto enviar = reinterpret_cast<FnEnviarCorreo>(FuncionDeModulo("zelbo_correo", "zelbo_enviar_correo", &razon));
    if (!enviar) return falla(QStringLiteral("No se pudo iniciar el correo. ") + razon);
    return enviar(s, m, error);
}

// Each click on Enviar updates m before sending, so cancelling after a failed send returns false
// but keeps the edits in m; cancelling without a click leaves m untouched.
bool MostrarEnvioCorreo(MensajeCorreo& m)
{
    QDialog d;
    d.setObjectName(QStringLiteral("frmCorreo"));
    d.setWindowTitle(QStringLiteral("Enviar por E-Mail"));
    auto* forma = new QFormLayout(&d);
    auto* txtPara = new QLineEdit(m.para, &d);
    txtPara->setObjectName(QStringLiteral("txtPara"));
    auto* txtAsunto = new QLineEdit(m.asunto, &d);
    txtAsunto->setObjectName(QStringLiteral("txtAsunto"));
    // The replacement works on a copy, so opening the dialog does not alter m.cuerpo.
    auto* txtCuerpo = new QPlainTextEdit(QString(m.cuerpo).replace(QLatin1String("\r\n"), QLatin1String("\n")), &d);
    txtCuerpo->setObjectName(QStringLiteral("txtCuerpo"));
    auto* lstAdjuntos = new QListWidget(&d);
    lstAdjuntos->setObjectName(QStringLiteral("lstAdjuntos"));
    for (const QString& a : m.adjuntos) lstAdjuntos->addItem(QFileInfo(a).fileName());
    auto* botones = new QDialogButtonBox(&d);
    QPushButton* btnEnviar = botones->addButton(QStringLiteral("Enviar"), QDialogButtonBox::AcceptRole);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    QPushButton* btnCancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    forma->addRow(QStringLiteral("Para:"), txtPara);
    QListWidget* lstDestinatarios = nullptr;
    // With no disponibles the list stays null, and any copiasOcultas already in m are sent as they
    // are, without being shown.
    if (!m.disponibles.isEmpty()) {
        lstDestinatarios = new QListWidget(&d);
        lstDestinatarios->setObjectName(QStringLiteral("lstDestinatarios"));
        for (const QString& a : m.disponibles) {
            auto* item = new QListWidgetItem(a, lstDestinatarios);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(m.copiasOcultas.contains(a) ? Qt::Checked : Qt::Unchecked);
        }
        forma->addRow(QStringLiteral("CCO:"), lstDestinatarios);
    }
    forma->addRow(QStringLiteral("Asunto:"), txtAsunto);
    forma->addRow(QStringLiteral("Adjuntos:"), lstAdjuntos);
    forma->addRow(txtCuerpo);
    forma->addRow(botones);
    QObject::connect(btnCancelar, &QPushButton::clicked, &d, &QDialog::reject);
    // Capturing by reference is sound because the modal call below ends before these locals do.
    QObject::connect(btnEnviar, &QPushButton::clicked, &d, [&] {
        m.para = txtPara->text().trimmed();
        if (lstDestinatarios) {
            m.copiasOcultas.clear();
            for (int i = 0; i < lstDestinatarios->count(); ++i)
                if (lstDestinatarios->item(i)->checkState() == Qt::Checked) m.copiasOcultas << lstDestinatarios->item(i)->text();
        }
        m.asunto = txtAsunto->text();
        // The editor separates lines with a bare LF, so "a\nb" becomes "a\r\nb"; the CR removed on
        // loading keeps a second pass from doubling it.
        m.cuerpo = txtCuerpo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        QString error;
        // The settings are read again at each click, and a failure leaves the dialog open for
        // another try.
        if (EnviarCorreoSmtp(LeerServidorCorreo(), m, &error)) d.accept();
        else MostrarMensaje(error, Estilo::Critico, QStringLiteral("Problema"));
    });
    return MostrarModal(d) == QDialog::Accepted;
}

} // namespace zelbo
