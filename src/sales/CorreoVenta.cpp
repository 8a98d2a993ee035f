/*
 * Gathers the attachments of a sale and opens the send window with the finished message.
 * AdjuntarDocumentos stores paths in a line's adjuntos, each closed by ";", and AdjuntosVenta
 * later splits that text when EnviarEmail builds the message. Both sides depend on the closing
 * ";": without it the last path would be dropped.
 */
#include "sales/CorreoVenta.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/mdlPrincipal.h"
#include "sales/DocumentoVenta.h"
#include "sales/Venta.h"
#include "ui/Correo.h"
#include "ui/Documentacion.h"
#include "ui/ServiciosVentana.h"

#include <QSqlQuery>

namespace zelbo::ventas {

QString CuerpoCorreo(int adjuntos, const QString& remitente, const QString& empresa)
{
    // The count includes the exported picture, so the plural starts with the first document
    // attached to a line.
    return (adjuntos < 2 ? QStringLiteral("Favor ver archivo adjunto.") : QStringLiteral("Favor ver archivos adjuntos.")) +
           QStringLiteral("\r\n\r\nAtentamente \r\n") + remitente + QStringLiteral("\r\n") + empresa;
}

QStringList AdjuntosVenta(const QString& imagen, const Venta& v)
{
    QStringList r{imagen};
    for (const LineaVenta& l : v.lineas) {
        // "a;b;" splits into "a", "b" and an empty piece. An empty text still gives one empty
        // piece, so removeLast has something to take and the line adds nothing.
        QStringList partes = l.adjuntos.split(QLatin1Char(';'));
        partes.removeLast(); // what follows the last ";" is no path
        for (const QString& p : partes) r << p;
    }
    return r;
}

void CorreoVenta::EnviarEmail()
{
    // Exports when no picture exists yet; if the name is still empty afterwards, sending ends
    // without a message.
    if (doc_.archivoExportado.isEmpty()) doc_.ImprimirDocumento(2);
    if (doc_.archivoExportado.isEmpty()) return;
    // Failures from here on are shown to the user; one thrown by the export above goes to the
    // caller.
    try {
        const QString remitente = mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("Nombre"),
                                                            QStringLiteral("IdUsuario = ?"), {sgIdUsuario});
        MensajeCorreo m;
        m.para = stEmailCliente;
        m.asunto = QStringLiteral("Cotización");
        m.adjuntos = AdjuntosVenta(doc_.archivoExportado, v_);
        // Needs m.adjuntos filled first, because its size chooses the wording.
        m.cuerpo = CuerpoCorreo(int(m.adjuntos.size()), remitente, empresa);
        MostrarEnvioCorreo(m);
    } catch (const std::exception& e) {
        MostrarMensaje(QString::fromUtf8(e.what()), Estilo::Critico, QStringLiteral("Problema"));
    }
}

void CorreoVenta::AdjuntarDocumentos(int fila)
{
    // Row 0 has no sale line behind it.
    if (fila < 1 || fila >= v_.filas()) return;
    LineaVenta& l = v_.linea(fila);
    const int producto = int(l.valor(Col::IdProSer));
    if (producto == 0) return;
    QStringList archivos;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Archivo FROM Documentacion WHERE IdProducto = ? ORDER BY IdDoc"), {producto});
    while (q.next()) archivos << q.value(0).toString();
    if (archivos.isEmpty()) {
        MostrarMensaje(QStringLiteral("No hay ningún documento \r\npara este producto."), Estilo::Exclamacion, QString());
        return;
    }
    if (archivos.size() == 1) {
        AbrirDocumento(archivos.first());
        // Replaces what the line had attached before, so choosing again does not duplicate paths.
        l.adjuntos = archivos.first() + QLatin1Char(';');
        return;
    }
    // Until the documents screen is there, every document of the product goes.
    const ResultadoDocumentacion r = HayDocumentacion() ? AbrirDocumentacion(producto, true) : ResultadoDocumentacion{false, archivos};
    if (r.archivos.isEmpty()) return;
    // join puts ";" between paths, not after the last one, hence the extra one.
    l.adjuntos = r.archivos.join(QLatin1Char(';')) + QLatin1Char(';');
    if (!r.Cancelo)
        MostrarMensaje(QStringLiteral("Se adjuntaron ") + QString::number(r.archivos.size()) +
                           QStringLiteral(" documentos \r\npara E-Mail."),
                       Estilo::Informacion, QString());
}

} // namespace zelbo::ventas
