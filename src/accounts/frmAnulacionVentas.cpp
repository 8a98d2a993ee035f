#include "accounts/frmAnulacionVentas.h"

#include "core/Avisos.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"

#include <QDateEdit>
#include <QTableView>

namespace zelbo {

frmAnulacionVentas::frmAnulacionVentas(QWidget* parent)
    : PantallaAnulacion(QStringLiteral("frmAnulacionVentas"), QStringLiteral("Anulación de Ventas"), QStringLiteral("btnExit"), parent)
{
    ordenarAlPulsar();
}

anulaciones::Consulta frmAnulacionVentas::consulta() const
{
    return anulaciones::ConsultaVentas(blEquipoAutorizado, dtpFecha1->date(), dtpFecha2->date());
}

PantallaAnulacion::Resultado frmAnulacionVentas::anularFila(int fila)
{
    if (MostrarMensaje(QStringLiteral("¿Desea anular la Venta?"), Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Pregunta")) != Respuesta::Si)
        return Resultado::Nada;
    const bool hecho = anulacion::AnularMovimiento(valor(fila, QStringLiteral("IdMov")).toInt(),
                                       QStringLiteral("Anulación de la venta con ") + valor(fila, QStringLiteral("Documento")).toString()
                                           + QStringLiteral(" No. ") + valor(fila, QStringLiteral("Número")).toString(),
                                       true);
    if (!hecho) return Resultado::Rechazado;
    anulaciones::AvisarAnulacion();
    return Resultado::Anulado;
}

} // namespace zelbo
