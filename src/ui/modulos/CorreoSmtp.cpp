// The SMTP side of e-mail, kept apart with libcurl so that the program loads both only when a
// message is first sent. The message was checked by the caller (ui/Correo.cpp).

#include "ui/Correo.h"

#include <QFile>
#include <QFileInfo>
#include <curl/curl.h>
#include <type_traits>

namespace {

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

extern "C" bool zelbo_enviar_correo(const zelbo::ServidorCorreo& s, const zelbo::MensajeCorreo& m, QString* error)
{
    const auto falla = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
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

static_assert(std::is_same_v<decltype(&zelbo_enviar_correo), zelbo::FnEnviarCorreo>);
