/*
 * Applies the shared annulment screen to sales. The rows come from a query over the two dates and
 * `blEquipoAutorizado`, and `IdMov` is the key used both to test a refusal and to annul. Before
 * asking, anularFila works out what the annulment would leave in the registers, so the user
 * decides knowing the effect.
 */
#include "accounts/frmAnulacionVentas.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"

#include <QDateEdit>
#include <QTableView>

namespace zelbo {

namespace {
const QString kMoneda = QStringLiteral("Q ###,##0.00");
} // namespace

frmAnulacionVentas::frmAnulacionVentas(QWidget* parent)
    : PantallaAnulacion(QStringLiteral("frmAnulacionVentas"), QStringLiteral("Anulación de Ventas"), QStringLiteral("btnExit"), parent)
{
    ordenarAlPulsar();
}

anulaciones::Consulta frmAnulacionVentas::consulta() const
{
    return anulaciones::ConsultaVentas(blEquipoAutorizado, dtpFecha1->date(), dtpFecha2->date());
}

QString frmAnulacionVentas::rechazo(int fila) const
{
    return anulacion::RechazoAnulacion(valor(fila, QStringLiteral("IdMov")).toInt());
}

PantallaAnulacion::Resultado frmAnulacionVentas::anularFila(int fila)
{
    const int idMov = valor(fila, QStringLiteral("IdMov")).toInt();
    // Goes into both the annulment's reason and the final message; "Factura" and 125 give "Factura
    // No. 125".
    const QString venta = valor(fila, QStringLiteral("Documento")).toString() + QStringLiteral(" No. ")
                          + valor(fila, QStringLiteral("Número")).toString();
    // The sale's cash goes back out of its register: a closing may have taken it already, and
    // the user is told what the register will then hold before anything is done.
    QString aviso;
    // Only registers that would fall below zero are named: with 100 held and 150 to go out, the
    // warning shows 100 and -50. Each warning ends in a carriage return, which puts the question
    // on its own line.
    for (const anulacion::EfectoCaja& e : anulacion::EfectoEnCajas(idMov))
        if (e.saldoDespues < Dinero())
            aviso += QStringLiteral("La caja %1 ya no tiene el dinero de esta venta: tiene %2 y quedará con %3.\r")
                         .arg(e.caja, FormatoNumero(e.saldo, kMoneda), FormatoNumero(e.saldoDespues, kMoneda));
    // A warning changes the icon but does not block: the user may still answer yes.
    const int estilo = Estilo::SiNo + (aviso.isEmpty() ? Estilo::Pregunta : Estilo::Exclamacion);
    if (MostrarMensaje(aviso + QStringLiteral("¿Desea anular la Venta?"), estilo, QStringLiteral("Pregunta")) != Respuesta::Si)
        return Resultado::Nada;
    if (!anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación de la venta con ") + venta, true)) return Resultado::Rechazado;
    // Reached only once the annulment has succeeded; a refusal returns above without this notice
    // or the message.
    anulaciones::AvisarAnulacion();
    MostrarMensaje(QStringLiteral("Venta anulada: ") + venta + QLatin1Char('.'), Estilo::Informacion, QStringLiteral("Anulación de Ventas"));
    return Resultado::Anulado;
}

} // namespace zelbo
