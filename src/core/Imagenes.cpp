#include "core/Imagenes.h"

#include "core/Conexion.h"
#include "core/Avisos.h"
#include "core/Preferencias.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

namespace mdlPrincipal {

bool GuardarImagen(int IdEntidad, int Tipo, const QImage& Imagen)
{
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
        return informar(e.numero, e.descripcion);
    }
    return true;
}

QString CostoEnCodigo(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (zelbo::stCodigoCosto.isEmpty()) return t;
    QString r;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += zelbo::stLetrasCosto[c.unicode() - '0'];
        else r += c;
    }
    return r;
}

} // namespace mdlPrincipal
