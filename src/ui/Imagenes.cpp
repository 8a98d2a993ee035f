/*
 * Encodes a picture as JPEG in memory and inserts it as a database row, turning failures of either
 * step into a false result.
 */
#include "ui/Imagenes.h"

#include "core/Avisos.h"
#include "core/Conexion.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

namespace mdlPrincipal {

bool GuardarImagen(int IdEntidad, int Tipo, const QImage& Imagen)
{
    // Always returns false, so each failure path can report and leave in one statement.
    const auto informar = [](const QString& numero, const QString& descripcion) {
        // Inside an operation the caller reports, after the rollback.
        if (zelbo::Transaccion::enCurso()) {
            zelbo::Transaccion::marcarFallida(zelbo::ErrorBaseDatos(numero, descripcion));
            return false;
        }
        zelbo::MostrarMensaje(numero + QStringLiteral("  ") + descripcion, zelbo::Estilo::Exclamacion,
                              QCoreApplication::applicationName());
        return false;
    };
    // Encoding comes before the insert, so a null or unconvertible picture runs no SQL.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (Imagen.isNull() || !Imagen.save(&buffer, "JPG", 100))
            return informar(QStringLiteral("-1"), QStringLiteral("No se pudo convertir la imagen a JPEG."));
    }
    try {
        zelbo::EjecutarSql(QStringLiteral("INSERT INTO Imagenes (IdEntidad, Tipo, Imagen) VALUES (?, ?, ?)"),
                           {IdEntidad, Tipo, jpeg});
    } catch (const zelbo::ErrorBaseDatos& e) {
        // A database error ends here as false instead of reaching the caller as an exception.
        return informar(e.numero, e.descripcion);
    }
    return true;
}

} // namespace mdlPrincipal
