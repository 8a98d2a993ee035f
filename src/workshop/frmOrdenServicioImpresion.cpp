// Printing of the order: the layout of its document type, the texts wrapped for it and the long
// descriptions and notes of the services put into rows of their own.

#include "workshop/frmOrdenServicio.h"

#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "purchasing/DocumentoPlantilla.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/GridLineas.h"
#include "ui/TextoLayout.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

namespace zelbo::taller {

void frmOrdenServicio::btnPrint_Click()
{
    if (!LayoutActual().isEmpty() && chkQuib->isChecked()) {
        mdlPrincipal::AjustarTextoEnGrid(LayoutActual(), txtProblema->text(), *mshDescrip, 0);
        mdlPrincipal::AjustarTextoEnGrid(LayoutActual(), txtObserv->text(), *mshObserv, 0);
    }
    documento_->Imprimir(1);
}

bool frmOrdenServicio::PrepararDetalleDoc(GridLineas* grid)
{
    if (LayoutActual().isEmpty()) return false;
    plantilla::Plantilla p;
    plantilla::Leer(LayoutActual(), p);
    const plantilla::Linea* elemento = nullptr;
    for (const plantilla::Linea& l : p.elementos)
        if (l.campo(1) == QLatin1String("SrDescripcion") && l.item(6) == grid->objectName()) {
            elemento = &l;
            break;
        }
    // Without the element there is no width to wrap to: each text prints in one piece.
    const auto piezas = [&](const QString& texto) -> std::vector<QString> {
        if (!elemento || elemento->campo(9).mid(3, 1) != QLatin1String("0")) return {texto.trimmed()};
        return mdlPrincipal::PartirTexto(texto, elemento->campo(4), Val(elemento->campo(5)), elemento->campo(9).startsWith(QLatin1Char('1')),
                                         Val(elemento->item(10)), QStringLiteral(" "));
    };
    ModeloLineas* m = grid->modelo();
    for (int f = 0; f < m->rowCount(); ++f) {
        const QString descripcion = blDescripcionPS ? m->celda(f, 10) : QString();
        const QString notas = m->celda(f, 12);
        int ultima = f;
        auto nuevaFila = [&](const QString& pieza) {
            m->insertarFila(++ultima);
            m->ponerCelda(ultima, 1, pieza);
        };
        if (!descripcion.isEmpty()) {
            bool primera = true;
            for (const QString& pieza : piezas(descripcion)) {
                if (primera && blSoloDescripcion) m->ponerCelda(f, 1, pieza);
                else nuevaFila(pieza);
                primera = false;
            }
        }
        if (!notas.isEmpty() && blNotasObservaciones)
            for (const QString& pieza : piezas(notas)) nuevaFila(pieza);
        f = ultima;
    }
    return true;
}

} // namespace zelbo::taller
