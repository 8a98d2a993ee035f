// Pictures stored as JPEG in the database.

#include "core/Conexion.h"
#include "schema/Esquema.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "ui/Imagenes.h"

#include <QImage>

using namespace zelbo;

namespace {

// Views that read a table go with it on PostgreSQL.
void borrarTabla(const QString& tabla)
{
    EjecutarSql(QStringLiteral("DROP TABLE ") + tabla + (MotorActual() == Motor::PostgreSQL ? QStringLiteral(" CASCADE") : QString()));
}

class Imagenes : public prueba::PruebaEsquema {};

TEST_P(Imagenes, GuardaJpegSinReemplazar)
{
    if (!esquema::ExisteEstructura(QStringLiteral("Imagenes"))) esquema::CrearEstructura(QStringLiteral("Imagenes"));
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    EXPECT_TRUE(mdlPrincipal::GuardarImagen(7, 3, imagen));
    EXPECT_TRUE(mdlPrincipal::GuardarImagen(7, 3, imagen));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Imagen FROM Imagenes WHERE IdEntidad = 7 AND Tipo = 3"));
    int filas = 0;
    while (q.next()) {
        ++filas;
        const QByteArray bytes = q.value(0).toByteArray();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
        EXPECT_EQ(QImage::fromData(bytes, "JPG").size(), QSize(40, 20));
    }
    EXPECT_EQ(filas, 2);

    // An error is shown as its number and description, and the picture is not stored.
    borrarTabla(QStringLiteral("Imagenes"));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(mdlPrincipal::GuardarImagen(7, 3, imagen));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_TRUE(guion.mensajes[0].texto.contains(QStringLiteral("  ")));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
}

ZELBO_INSTANCIAR_BD(Imagenes);

} // namespace
