// An issue from a lot the user chose posts what that lot holds when it is saved, not what the
// screen saw when the line was entered: another station sells in between.

#include "TraspasosPrueba.h"

#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "stock/Conciliacion.h"
#include "stock/Produccion.h"
#include "support/OtraEstacion.h"

#include <functional>

using namespace prueba;
using namespace zelbo;

namespace {

class LoteElegido : public PruebaTraspasos {
protected:
    /// "Bodega" holds 10 of the oil in the general lot; another station then sells 8 of it.
    void venderEnOtraEstacion()
    {
        EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 10 WHERE IdPVenta = 2 AND IdProducto = 1 AND IdLote = 1"));
        OtraEstacion otra(datos_);
        ASSERT_EQ(otra.error, "");
        ASSERT_TRUE(otra.ejecutar(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia - 8 "
                                                 "WHERE IdPVenta = 2 AND IdProducto = 1 AND IdLote = 1")))
            << otra.error;
    }
    static double aceite() { return uno(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1")).toDouble(); }

    static traspasos::DatosTraspaso traspaso()
    {
        traspasos::DatosTraspaso d;
        d.idOrigen = 2;
        d.origen = QStringLiteral("Bodega");
        d.idDestino = 1;
        d.idDocRg = 30;
        d.nDoc = 5;
        d.fecha = QDate(2026, 12, 1);
        d.motivo = QStringLiteral("Reposición");
        d.lineas = {lineaTraspaso(5, QStringLiteral("Aceite"), 1, 1)};
        return d;
    }
};

struct Emisor {
    const char* nombre;
    std::function<void()> guardar;
    QString mensaje; ///< empty: the chosen lot's refusal
};

conciliacion::Movimiento movimiento(conciliacion::Clase clase, double cantidad)
{
    conciliacion::Movimiento m;
    m.clase = clase;
    m.idPVenta = 2;
    m.pVenta = QStringLiteral("Bodega");
    m.idDocRg = 1;
    m.motivo = QStringLiteral("Merma");
    m.lineas = {lineaTraspaso(cantidad, QStringLiteral("Aceite"), 1, 1)};
    return m;
}

// The lot held 10 when the line of 5 was entered; 2 are left when it is saved. Each issue is
// refused with nothing stored; where stock may go negative, it goes.
TEST_P(LoteElegido, RefusaLoQueYaNoEsta)
{
    const Emisor emisores[] = {
        {"traspaso", [] { traspasos::GuardarTraspaso(traspaso()); }},
        {"producción",
         [] {
             produccion::DatosProduccion d;
             d.idOrigen = 2;
             d.origen = QStringLiteral("Bodega");
             d.idDestino = 1;
             d.destino = QStringLiteral("Sala");
             d.idDocRg = 32;
             d.nDoc = 8;
             d.fecha = QDate(2026, 11, 30);
             d.motivo = QStringLiteral("Mezcla");
             d.idProductoFinal = 6;
             d.generada = 1;
             d.lineas = {lineaTraspaso(5, QStringLiteral("Aceite"), 1, 1)};
             produccion::GuardarProduccion(d);
         }},
        {"egreso", [] { conciliacion::GuardarMovimiento(movimiento(conciliacion::Clase::Egreso, 5), nullptr, nullptr, nullptr); }},
        // A count moves the difference the screen found (10 seen, 5 counted): the goods sold
        // since left after the count, so the 5 to take out are no longer there.
        {"ajuste",
         [] {
             conciliacion::Movimiento m = movimiento(conciliacion::Clase::Ajuste, 5);
             m.lineas[0].celdas[conciliacion::cExistencia] = QStringLiteral("10");
             conciliacion::GuardarAjuste(m);
         }},
        // The consignment spreads over the room's lots: what counts is the room's total.
        {"consignación",
         [] { consignarDeBodega(1, 5); },
         QStringLiteral("Ya no hay existencia suficiente de Aceite: Bodega tiene ahora 2.")},
    };
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (9, 'Camión Rudy', -5, 1)"));
    const QString general = uno(QStringLiteral("SELECT Lote FROM Lotes WHERE IdLote = 1")).trimmed();
    for (const Emisor& e : emisores) {
        SCOPED_TRACE(e.nombre);
        venderEnOtraEstacion();
        const int movimientos = uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt();
        blVentaSinExist = false;
        try {
            e.guardar();
            ADD_FAILURE() << "se guardó";
        } catch (const ErrorBaseDatos& x) {
            EXPECT_EQ(x.descripcion, !e.mensaje.isEmpty() ? e.mensaje
                                                          : QStringLiteral("Ya no hay existencia suficiente de Aceite en el lote %1: el lote "
                                                                           "tiene ahora 2 y el punto de venta 2.")
                                                                .arg(general));
        }
        EXPECT_EQ(aceite(), 2);
        EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(), movimientos);

        blVentaSinExist = true;
        EXPECT_NO_THROW(e.guardar());
        EXPECT_EQ(aceite(), -3);
        EjecutarSql(QStringLiteral("DELETE FROM MovPVenta")); // the numbers are free again for the next
    }
}

ZELBO_INSTANCIAR_BD(LoteElegido);

} // namespace
