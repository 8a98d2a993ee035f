/*
 * Takes a cash closing from the screen's figures to the commit, stopping at the first check,
 * answer or authorisation that fails. It works on its own copy of the figures, so the shortage
 * answer never reaches the caller's data.
 */
#include "accounts/CierreCorte.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "ui/EntradasDialogo.h"

namespace zelbo::caja {

ResultadoCierre AceptarCorte(CorteCaja c, FallaCorte& falla)
{
    falla = {};
    if (CorteVacio(c)) return ResultadoCierre::Nada;
    falla = RevisarCorte(c);
    if (falla) {
        MostrarMensaje(falla.mensaje, falla.estilo, falla.titulo);
        return ResultadoCierre::Nada;
    }
    // Set again from the answer below, so a value left from before cannot count as a shortage.
    c.faltante = false;
    if (c.efectivo < c.efectivoEsperado) {
        const int r = MostrarMensaje(QStringLiteral("Hay una diferencia en efectivo de ")
                                         + FormatoNumero(c.Faltante(), QStringLiteral("Q ###,##0.00"))
                                         + QStringLiteral("\r\n¿Egresar como faltante?"),
                                     Estilo::SiNoCancelar | Estilo::Pregunta | Estilo::BotonPredeterminado3);
        // 480 counted against 500 expected asks the question; No goes on without booking the
        // shortage, and anything but Yes or No abandons the closing.
        if (r != Respuesta::Si && r != Respuesta::No) return ResultadoCierre::Nada;
        c.faltante = r == Respuesta::Si;
    }
    if (!AutorizarAcceso(1)) return ResultadoCierre::Nada;
    try {
        GuardarCorte(c);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        // Changed figures are recognised by the error's text, so it must stay equal to
        // `kCifrasCambiaron`.
        return e.descripcion == kCifrasCambiaron ? ResultadoCierre::Cambiaron : ResultadoCierre::Fallido;
    }
    MostrarMensaje(QStringLiteral("Operación realizada con éxito."), Estilo::Informacion, QStringLiteral("Corte de Caja"));
    return ResultadoCierre::Cerrado;
}

} // namespace zelbo::caja
