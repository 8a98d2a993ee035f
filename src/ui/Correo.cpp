#include "ui/Correo.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "ui/Dialogos.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <curl/curl.h>

namespace zelbo {

namespace {

// An address that could end a header line or smuggle another recipient is refused.
bool direccionValida(const QString& d)
{
    return !d.isEmpty() && d.contains(QLatin1Char('@')) && !d.contains(QLatin1Char('\r')) && !d.contains(QLatin1Char('\n')) &&
           !d.contains(QLatin1Char('<')) && !d.contains(QLatin1Char('>')) && !d.contains(QLatin1Char(',')) &&
           !d.contains(QLatin1Char(' '));
}

// A header text in UTF-8 that survives any mail server.
QByteArray encabezado(const QString& texto)
{
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

struct Curl {
    CURL* c = curl_easy_init();
    curl_mime* mime = nullptr;
    curl_slist* destinos = nullptr;
    curl_slist* cabeceras = nullptr;
    ~Curl()
    {
        curl_slist_free_all(destinos);
        curl_slist_free_all(cabeceras);
        curl_mime_free(mime);
        if (c) curl_easy_cleanup(c);
    }
};

} // namespace

ServidorCorreo LeerServidorCorreo()
{
    ServidorCorreo s;
    s.servidor = LeerRegistro(QStringLiteral("ServidorSMTP"), 2).trimmed();
    const int puerto = int(Val(LeerRegistro(QStringLiteral("PuertoSMTP"), 2)));
    if (puerto > 0) s.puerto = puerto;
    s.remitente = LeerRegistro(QStringLiteral("RemitenteSMTP"), 2).trimmed();
    s.usuario = LeerRegistro(QStringLiteral("UsuarioSMTP"), 2).trimmed();
    s.tls = LeerRegistro(QStringLiteral("SeguridadSMTP"), 2).trimmed() == QLatin1String("1");
    return s;
}

bool EnviarCorreoSmtp(const ServidorCorreo& s, const MensajeCorreo& m, QString* error)
{
    const auto falla = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    if (s.servidor.isEmpty()) return falla(QStringLiteral("No hay servidor de correo configurado."));
    if (!direccionValida(s.remitente)) return falla(QStringLiteral("Remitente no válido: ") + s.remitente);
    if (m.para.isEmpty() && m.copiasOcultas.isEmpty()) return falla(QStringLiteral("Destinatario no válido: "));
    if (!m.para.isEmpty() && !direccionValida(m.para)) return falla(QStringLiteral("Destinatario no válido: ") + m.para);
    for (const QString& d : m.copiasOcultas)
        if (!direccionValida(d)) return falla(QStringLiteral("Destinatario no válido: ") + d);
    for (const QString& a : m.adjuntos)
        if (!QFileInfo(a).isFile() || !QFileInfo(a).isReadable()) return falla(QStringLiteral("No se encuentra el archivo ") + a);

    Curl k;
    if (!k.c) return falla(QStringLiteral("No se pudo iniciar el correo."));
    const QByteArray url = "smtp://" + s.servidor.toUtf8() + ':' + QByteArray::number(s.puerto);
    const QByteArray de = '<' + s.remitente.toUtf8() + '>';
    const QByteArray para = m.para.isEmpty() ? QByteArray() : '<' + m.para.toUtf8() + '>';
    curl_easy_setopt(k.c, CURLOPT_URL, url.constData());
    // A password never crosses the network in the clear: with an account, encryption is required.
    curl_easy_setopt(k.c, CURLOPT_USE_SSL, long(s.tls || !s.usuario.isEmpty() ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // The password lives only in ~/.netrc, found by the server's name.
    curl_easy_setopt(k.c, CURLOPT_NETRC, long(CURL_NETRC_OPTIONAL));
    const QByteArray usuario = s.usuario.toUtf8();
    if (!usuario.isEmpty()) curl_easy_setopt(k.c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(k.c, CURLOPT_MAIL_FROM, de.constData());
    if (!para.isEmpty()) k.destinos = curl_slist_append(k.destinos, para.constData());
    // Blind copies go in the envelope only, never in a header.
    QList<QByteArray> ocultas;
    for (const QString& d : m.copiasOcultas) ocultas << '<' + d.toUtf8() + '>';
    for (const QByteArray& d : ocultas) k.destinos = curl_slist_append(k.destinos, d.constData());
    curl_easy_setopt(k.c, CURLOPT_MAIL_RCPT, k.destinos);

    const QByteArray asunto = "Subject: " + encabezado(m.asunto);
    const QByteArray hacia = "To: " + (para.isEmpty() ? QByteArray("undisclosed-recipients:;") : para);
    const QByteArray desde = "From: " + de;
    for (const QByteArray* h : {&desde, &hacia, &asunto}) k.cabeceras = curl_slist_append(k.cabeceras, h->constData());
    curl_easy_setopt(k.c, CURLOPT_HTTPHEADER, k.cabeceras);

    k.mime = curl_mime_init(k.c);
    curl_mimepart* texto = curl_mime_addpart(k.mime);
    const QByteArray cuerpo = m.cuerpo.toUtf8();
    curl_mime_data(texto, cuerpo.constData(), size_t(cuerpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    for (const QString& a : m.adjuntos) {
        curl_mimepart* p = curl_mime_addpart(k.mime);
        const QByteArray ruta = QFile::encodeName(a);
        if (curl_mime_filedata(p, ruta.constData()) != CURLE_OK) return falla(QStringLiteral("No se encuentra el archivo ") + a);
        curl_mime_filename(p, QFileInfo(a).fileName().toUtf8().constData());
        curl_mime_encoder(p, "base64");
    }
    curl_easy_setopt(k.c, CURLOPT_MIMEPOST, k.mime);
    curl_easy_setopt(k.c, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(k.c, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(k.c, CURLOPT_NOSIGNAL, 1L);
    char detalle[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(k.c, CURLOPT_ERRORBUFFER, detalle);
    const CURLcode r = curl_easy_perform(k.c);
    if (r != CURLE_OK)
        return falla(QString::fromUtf8(detalle[0] ? detalle : curl_easy_strerror(r)));
    return true;
}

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
    QObject::connect(btnEnviar, &QPushButton::clicked, &d, [&] {
        m.para = txtPara->text().trimmed();
        if (lstDestinatarios) {
            m.copiasOcultas.clear();
            for (int i = 0; i < lstDestinatarios->count(); ++i)
                if (lstDestinatarios->item(i)->checkState() == Qt::Checked) m.copiasOcultas << lstDestinatarios->item(i)->text();
        }
        m.asunto = txtAsunto->text();
        m.cuerpo = txtCuerpo->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        QString error;
        if (EnviarCorreoSmtp(LeerServidorCorreo(), m, &error)) d.accept();
        else MostrarMensaje(error, Estilo::Critico, QStringLiteral("Problema"));
    });
    return MostrarModal(d) == QDialog::Accepted;
}

} // namespace zelbo
