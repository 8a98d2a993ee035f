/*
 * Finds the layout's description column and breaks long descriptions and serial texts into extra
 * grid rows to fit it. LeerElementoDescripcion fills the font and width that AjustarDescripciones
 * then measures with; if it returns false, ajustar stays off and each text becomes a single piece.
 */
#include "stock/DocumentoTraspaso.h"

#include "stock/Traspasos.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/TextoLayout.h"

#include <vector>

namespace zelbo::traspasos {

bool LeerElementoDescripcion(const QString& archivo, const QString& control, ElementoDescripcion& e)
{
    // Reset first, so a failed read leaves the defaults and nothing from an earlier call.
    e = {};
    plantilla::Plantilla p;
    if (archivo.isEmpty() || !plantilla::Leer(archivo, p)) return false;
    for (const plantilla::Linea& l : p.elementos) {
        if (l.campo(1) != QStringLiteral("Descripción") || l.item(6) != control) continue;
        e.fuente = l.campo(4);
        e.puntos = l.campo(5).trimmed().toDouble();
        const QString estilo = l.campo(9);
        e.negrita = estilo.startsWith(QLatin1Char('1'));
        e.ancho = l.item(10).trimmed().toDouble();
        // Wrapping is on when the fourth style character is 0; a shorter style leaves it off.
        e.ajustar = estilo.size() >= 4 && estilo.at(3) == QLatin1Char('0');
        return true;
    }
    return false;
}

void AjustarDescripciones(QVector<LineaGrid>& lineas, const ElementoDescripcion& e, bool descripcionPS, bool soloDescripcion)
{
    const bool ajustar = e.ajustar && e.ancho > 0;
    auto piezas = [&](const QString& t, const QString& marca) {
        if (!ajustar) return std::vector<QString>{t};
        return mdlPrincipal::PartirTexto(t, e.fuente, e.puntos, e.negrita, e.ancho, marca);
    };
    for (int r = 0; r < lineas.size(); ++r) {
        const int columnas = int(lineas[r].celdas.size());
        int ultima = r;
        auto nuevaFila = [&](const QString& texto) {
            // The new row gets as many cells as its line, so the grid's column indexes stay valid
            // on it.
            LineaGrid fila{QVector<QString>(columnas)};
            fila.celdas[col::Descripcion] = texto;
            lineas.insert(++ultima, fila);
        };
        const QString d = descripcionPS ? lineas[r].celdas.value(col::DescLarga) : QString();
        const QString s = lineas[r].celdas.value(col::Series);
        if (!d.isEmpty()) {
            const std::vector<QString> p = piezas(d, QStringLiteral(" "));
            for (size_t k = 0; k < p.size(); ++k) {
                if (k == 0 && soloDescripcion) lineas[r].celdas[col::Descripcion] = p[0];
                else nuevaFila(p[k]);
            }
        }
        if (!s.isEmpty())
            for (const QString& p : piezas(s, QStringLiteral("S/ "))) nuevaFila(p);
        // Jumps over the rows just inserted, which would otherwise be visited as lines themselves.
        r = ultima;
    }
}

} // namespace zelbo::traspasos
