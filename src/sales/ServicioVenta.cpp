// A service line: the simpler twin of the product and presentation lines.

#include "sales/LineasVenta.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"

#include <QSqlQuery>

namespace zelbo::ventas {

// Adds a service to the sale, or to the line elegirFila picks for it. An unknown id returns false
// before the sale is touched. The optional aviso receives the text returned by CalcularTotales.
bool LineasVenta::Servicio(int lnIdS, double inCant, int IdPrecio, const QString& Notas, QString* aviso)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdServicio, Servicio, Descripcion, IdTipo, Costo, Codigo FROM Servicios "
                                             "WHERE IdServicio = ?"),
                              {lnIdS});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("No existe el Servicio."), Estilo::Informacion, QStringLiteral("Servicios"));
        return false;
    }
    const int tipo = q.value(3).toInt();
    const int fila = elegirFila(lnIdS, 0, tipo, blConsolidar);
    // Must precede the pricing calls, which work on the line at inFila.
    v_.inFila = fila;
    v_.salaBloqueada = true;
    LineaVenta& l = v_.linea(fila);
    // Adds to what the line holds: 2 plus 1 gives 3. Set before pricing, because a cMin of 0 makes
    // ObtenerPrecio use the line's own quantity.
    l.cantidad.poner(l.valor(Col::Cant) + inCant);
    l.descripcion = q.value(1).toString();
    l.descuento.poner(Dinero(), QStringLiteral("0.00"));
    l.idProSer.poner(lnIdS);
    l.idDerivado.poner(0);
    l.idTipo.poner(tipo);
    l.uBase.poner(1);
    l.descripcionLarga = q.value(2).toString();
    ponerCosto(l, Dinero::desdeVariant(q.value(4)), QString());
    l.codigo = q.value(5).toString();
    l.precioElegido = QStringLiteral("0");
    l.notas = Notas;
    // When consolidating, a line that already has a price keeps it and its cMin. Otherwise cMin is
    // read straight after ObtenerPrecio, from the row that call chose.
    if (!(blConsolidar && !l.precio.vacia())) {
        int derivado = 0;
        int cMin = 0;
        l.precio.poner(p_.ObtenerPrecio(lnIdS, derivado, tipo, IdPrecio, cMin), stFormatoPrecio);
        l.cMin.poner(p_.rsPrecios.cMin);
    }
    l.monto.poner(EnFormato(l.precio.monto() * l.valor(Col::Cant), QStringLiteral("0.00")), QStringLiteral("0.00"));
    l.precioLista.poner(EnFormato(p_.PrecioDeLista(v_.lnIdPrecioSel), QStringLiteral("0.00")), QStringLiteral("0.00"));
    if (impresionInmediata()) {
        const LineaVenta& r = v_.linea(fila);
        // The receipt row uses cantidadP, not the line's accumulated quantity.
        imprimirLinea(TextoNumero(v_.cantidadP), descripcionRecibo(r),
                      FormatoNumero(r.precio.monto() * v_.cantidadP, QStringLiteral("0.00")));
    }
    const QString a = CalcularTotales(v_);
    if (aviso) *aviso = a;
    return true;
}

} // namespace zelbo::ventas
