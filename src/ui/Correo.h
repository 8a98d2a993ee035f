#pragma once
// E-mail of documents: a message with recipient, subject, body and attached files, shown in a
// send window of ours where the user reads it and sends it over SMTP. The server, its port,
// the sender and the account name are settings (section 2); the password is never kept in the
// settings: it comes from the user's ~/.netrc, as for any other mail program.

#include <QString>
#include <QStringList>

namespace zelbo {

struct MensajeCorreo {
    QString para, asunto, cuerpo;
    QStringList adjuntos;
    /// Recipients none of the others sees; `para` may then stay empty.
    QStringList copiasOcultas;
    /// Addresses the send window offers to tick, none ticked; the ticked ones go as blind copies.
    QStringList disponibles;
};

/// Section 2 values: "ServidorSMTP" (host), "PuertoSMTP" (default 25), "RemitenteSMTP" (sender
/// address), "UsuarioSMTP" (account, optional), "SeguridadSMTP" ("1": encryption required; always so with an account).
struct ServidorCorreo {
    QString servidor;
    int puerto = 25;
    QString remitente, usuario;
    bool tls = false;
};
ServidorCorreo LeerServidorCorreo();

/// Sends the message; false with the reason in *error (also when the e-mail library cannot be
/// loaded).
bool EnviarCorreoSmtp(const ServidorCorreo& s, const MensajeCorreo& m, QString* error);

/// The sending itself, `zelbo_enviar_correo` of the shared library "zelbo_correo" (libcurl),
/// given a message `EnviarCorreoSmtp` has checked.
using FnEnviarCorreo = bool (*)(const ServidorCorreo&, const MensajeCorreo&, QString* error);

/// The send window (objectName "frmCorreo"): the user may change recipient, subject and body,
/// sees the attachments and presses "Enviar". Returns true when the message was sent; a failed
/// send shows its reason titled "Problema" and leaves the window open.
bool MostrarEnvioCorreo(MensajeCorreo& m);

} // namespace zelbo
