/*
 * Checks how a sale becomes an e-mail: which files are attached, what the body says and what
 * reaches an SMTP listener on this machine. The database tests share one pattern: fill v, the
 * stored settings and the DocumentoVenta, script the user's part through guion, call CorreoVenta,
 * then compare windows, messages or received bytes. The script must be in place before the call,
 * because the dialogs open and close inside it. A line keeps its attachment paths in one string,
 * each path closed by ";".
 */
#include "VentasPrueba.h"

#include "core/Globales.h"
#include "core/Registro.h"
#include "sales/CorreoVenta.h"
#include "sales/DocumentoVenta.h"
#include "support/ArchivosPrueba.h"
#include "support/ServidorSmtpPrueba.h"
#include "ui/Documentacion.h"

#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

using namespace zelbo;
using namespace zelbo::ventas;
using namespace prueba;

namespace {

class Correo : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so without
        // this check the code below would go on with a base that isn't ready.
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        // The signature in the mail is this user's stored name, found through sgIdUsuario; the
        // send test looks for it in the received text.
        sql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Nombre, Usuario) VALUES (50, 'Marta Caja', 'marta')"));
        sgIdUsuario = 50;
        // With the lines emptied, the first agregarFila() gives row 1, the row that
        // AdjuntarDocumentos(1) is asked for.
        v->lineas.clear();
    }
    void TearDown() override
    {
        // The handler and the SMTP settings live outside the fixture and would carry over into the
        // next test.
        RegistrarAbrirDocumentacion({});
        for (const char* v : {"ServidorSMTP", "PuertoSMTP", "RemitenteSMTP"}) GuardarRegistro(QString::fromLatin1(v), QString(), 2);
        PruebaVentas::TearDown();
    }
    // Returns the full path; the QFile is closed by its destructor on return, so the content is on
    // disk when the caller uses the path.
    QString archivo(const char* nombre, const QByteArray& contenido)
    {
        const QString r = dir.filePath(QString::fromLatin1(nombre));
        QFile f(r);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return r;
    }

    QTemporaryDir dir;
    ArchivosAbiertos abiertos;
};

// The picture first, then each line's documents in grid order; what follows the last ";" is no path.
TEST(CorreoVentaSinBase, AdjuntosYCuerpo)
{
    Venta v;
    v.linea(v.agregarFila()).adjuntos = QStringLiteral("/d/a.pdf;/d/b.pdf;");
    v.agregarFila();
    v.linea(v.agregarFila()).adjuntos = QStringLiteral("/d/c.pdf;/d/d.pdf;resto");
    EXPECT_EQ(AdjuntosVenta(QStringLiteral("/t/f.jpg"), v),
              (QStringList{"/t/f.jpg", "/d/a.pdf", "/d/b.pdf", "/d/c.pdf", "/d/d.pdf"}));
    EXPECT_EQ(CuerpoCorreo(1, QStringLiteral("Marta"), QStringLiteral("Tienda")),
              QStringLiteral("Favor ver archivo adjunto.\r\n\r\nAtentamente \r\nMarta\r\nTienda"));
    EXPECT_TRUE(CuerpoCorreo(2, {}, {}).startsWith(QStringLiteral("Favor ver archivos adjuntos.")));
}

// The send window shows the message; "Enviar" hands it to the local SMTP listener.
TEST_P(Correo, LlegaAlServidorConDestinatarioAsuntoCuerpoYAdjuntos)
{
    ServidorSmtpPrueba servidor;
    ASSERT_GT(servidor.puerto(), 0);
    GuardarRegistro(QStringLiteral("ServidorSMTP"), QStringLiteral("127.0.0.1"), 2);
    GuardarRegistro(QStringLiteral("PuertoSMTP"), QString::number(servidor.puerto()), 2);
    GuardarRegistro(QStringLiteral("RemitenteSMTP"), QStringLiteral("ventas@tienda.test"), 2);

    QWidget pantalla;
    DocumentoVenta doc(&pantalla);
    doc.archivoExportado = archivo("Cotizacion_7.jpg", "JPGDATA");
    // The closing ";" matters: text after the last one is not taken as a path, so without it
    // manual.pdf would be left out.
    v->linea(v->agregarFila()).adjuntos = archivo("manual.pdf", "MANUAL") + QLatin1Char(';');
    CorreoVenta c(*v, doc);
    c.stEmailCliente = QStringLiteral("cliente@correo.test");
    c.empresa = QStringLiteral("Tienda Central");
    QStringList vistos;
    // Runs inside EnviarEmail while the window is open. The fields are read before the click, and
    // the dialog's own result is passed on, so the outcome is the one the send produced.
    guion->alAbrir([&](QDialog& d) {
        vistos << d.findChild<QLineEdit*>(QStringLiteral("txtPara"))->text()
               << d.findChild<QLineEdit*>(QStringLiteral("txtAsunto"))->text();
        auto* lista = d.findChild<QListWidget*>(QStringLiteral("lstAdjuntos"));
        for (int i = 0; i < lista->count(); ++i) vistos << lista->item(i)->text();
        d.findChild<QPushButton*>(QStringLiteral("btnEnviar"))->click();
        return d.result();
    });
    c.EnviarEmail();
    servidor.esperar();
    EXPECT_EQ(vistos, (QStringList{"cliente@correo.test", "Cotización", "Cotizacion_7.jpg", "manual.pdf"}));
    EXPECT_TRUE(servidor.comandos.contains(QStringLiteral("MAIL FROM:<ventas@tienda.test>")));
    EXPECT_TRUE(servidor.comandos.contains(QStringLiteral("RCPT TO:<cliente@correo.test>")));
    const QByteArray m = servidor.datos;
    // The ó is not ASCII, so the subject header carries an encoded word: the UTF-8 bytes in
    // Base64.
    EXPECT_TRUE(m.contains("Subject: =?UTF-8?B?" + QStringLiteral("Cotización").toUtf8().toBase64() + "?="));
    EXPECT_TRUE(m.contains("Favor ver archivos adjuntos."));
    EXPECT_TRUE(m.contains("Marta Caja"));
    // indexOf gives -1 for a missing name, so the two comparisons prove that both parts exist and
    // that the picture comes before the line's document.
    const qsizetype imagen = m.indexOf("filename=\"Cotizacion_7.jpg\"");
    const qsizetype manual = m.indexOf("filename=\"manual.pdf\"");
    EXPECT_GT(imagen, 0);
    EXPECT_GT(manual, imagen);
    EXPECT_TRUE(m.contains(QByteArray("JPGDATA").toBase64()));
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// A refused send shows why and keeps the window; an address that could add headers is refused.
TEST_P(Correo, FallasDelEnvio)
{
    GuardarRegistro(QStringLiteral("ServidorSMTP"), QStringLiteral("127.0.0.1"), 2);
    GuardarRegistro(QStringLiteral("RemitenteSMTP"), QStringLiteral("ventas@tienda.test"), 2);
    QWidget pantalla;
    DocumentoVenta doc(&pantalla);
    doc.archivoExportado = archivo("c.jpg", "x");
    CorreoVenta c(*v, doc);
    // The CR LF would end the line the address stands on, and what follows would be read as a Bcc
    // header of its own.
    c.stEmailCliente = QStringLiteral("a@b.test\r\nBcc: otro@x.test");
    guion->alAbrir([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("btnEnviar"))->click();
        return int(QDialog::Rejected);
    });
    guion->responder(Respuesta::Aceptar);
    c.EnviarEmail();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_TRUE(guion->mensajes.at(0).texto.startsWith(QStringLiteral("Destinatario no válido")));
    EXPECT_EQ(guion->mensajes.at(0).titulo, QStringLiteral("Problema"));

    // Without an exported picture (the export was cancelled) nothing is sent.
    doc.archivoExportado.clear();
    // With a layout and chkQuib set, EnviarEmail opens dlgUno for the missing picture. The script
    // turns it down, and dlgUno being the last window shows that the send window did not follow.
    doc.ajustes.stArchivoFormato = archivo("f.qib", "");
    doc.chkQuib = true;
    guion->alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    c.EnviarEmail();
    EXPECT_EQ(guion->modales.last(), QStringLiteral("dlgUno"));
}

// F12: no document, one document (opened and attached), several (the chosen ones).
TEST_P(Correo, AdjuntarDocumentosDeLaLinea)
{
    QWidget pantalla;
    DocumentoVenta doc(&pantalla);
    CorreoVenta c(*v, doc);
    LineaVenta& l = v->linea(v->agregarFila());
    l.idProSer.poner(3);
    guion->responder(Respuesta::Aceptar);
    c.AdjuntarDocumentos(1);
    // mensajes() gives the texts raised since it was last called: the check at the end of this
    // test expects one text, although two were shown by then.
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay ningún documento \r\npara este producto.")});
    EXPECT_TRUE(l.adjuntos.isEmpty());

    const QString manual = archivo("manual.pdf", "%PDF");
    EjecutarSql(QStringLiteral("INSERT INTO Documentacion (IdProducto, Documento, Archivo) VALUES (3, 'Manual', ?)"), {manual});
    c.AdjuntarDocumentos(1);
    EXPECT_EQ(l.adjuntos, manual + QLatin1Char(';'));
    EXPECT_EQ(abiertos.rutas, QStringList{manual});

    // With a second document for product 3, the registered handler decides which files are
    // attached.
    sql(QStringLiteral("INSERT INTO Documentacion (IdProducto, Documento, Archivo) VALUES (3, 'Ficha', '/d/ficha.pdf')"));
    RegistrarAbrirDocumentacion([](int producto, bool tipo) {
        EXPECT_EQ(producto, 3);
        EXPECT_TRUE(tipo);
        return ResultadoDocumentacion{false, {QStringLiteral("/d/ficha.pdf")}};
    });
    guion->responder(Respuesta::Aceptar);
    c.AdjuntarDocumentos(1);
    // The choice replaces what the line had: manual.pdf, attached by the call before, is gone.
    EXPECT_EQ(l.adjuntos, QStringLiteral("/d/ficha.pdf;"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Se adjuntaron 1 documentos \r\npara E-Mail.")});
}

ZELBO_INSTANCIAR_BD(Correo);

} // namespace
