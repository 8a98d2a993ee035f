#pragma once
// Layout files for the receipt, document and detail tests.

#include "ui/ArchivoPlantilla.h"

#include <QStringList>

namespace prueba {

/// A layout element: text, font, size, style and binding list items 2 (binding), 3 (rows),
/// 6 (control) and 10 (width).
inline zelbo::plantilla::Linea elemento(const QString& texto, const QString& control = QStringLiteral("x"), int ancho = 0,
                                        int filas = 0, const QString& estilo = QStringLiteral("0001"),
                                        const QString& fuente = QStringLiteral("Arial"), int puntos = 10)
{
    const bool ligado = control != QLatin1String("x");
    return zelbo::plantilla::CrearLinea(
        {texto, QStringLiteral("0"), QStringLiteral("0"), fuente, QString::number(puntos), QString(), QString(), QString(), estilo},
        {QStringLiteral("1"), ligado ? QStringLiteral("2") : QStringLiteral("1"), QString::number(filas), QStringLiteral("1"),
         QStringLiteral("0"), control, QString(), QString(), QString(), QString::number(ancho)});
}

inline zelbo::plantilla::Linea encabezado(int ancho, const QString& limitada = QStringLiteral("0"))
{
    return zelbo::plantilla::CrearLinea({QString::number(ancho), QString(), QString(), QString(), limitada});
}

} // namespace prueba
