#pragma once
// Fixture of the dispatch tests: the route fixture plus the dispatch document "Envío" (5,
// counter 120) and sales saved with their dispatch pending.

#include "RutaPrueba.h"

namespace prueba {

class PruebaDespacho : public PruebaRuta {
protected:
    void SetUp() override
    {
        PruebaRuta::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        zelbo::blDespacho = true;
        zelbo::blOrdenEnEspera = true;
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 120, 'Envío', 4, 0), "
                           "(6, 1, 'Entrega', 4, 1)"));
    }
    /// A sale of `idCliente` whose stock movement (IdMovPV = 10 × idVenta) waits for dispatch.
    static void ventaEnEspera(int idVenta, int idCliente, const QDate& fecha, const QString& monto = QStringLiteral("100"),
                              int estadoMov = 3)
    {
        const int idMov = 1000 + idVenta;
        sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                           "VALUES (?, 0, 1, ?, '10:00', '1', 'Venta')"),
            {idMov, fecha});
        sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado, Valor1) "
                           "VALUES (?, ?, 1, ?, 2, ?, ?, ?, 0, 1, '')"),
            {idVenta, idMov, idCliente, QString::number(idVenta), fecha, monto});
        sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                           "VALUES (?, ?, 1, 2, ?, ?, 'Venta', 2, ?)"),
            {idVenta * 10, idMov, idVenta, fecha, estadoMov});
    }
};

} // namespace prueba

#include <QProcess>

namespace prueba {

/// Another station's process sends `texto` to the notice port of this one, on 127.0.0.1.
inline void AvisoDeOtroProceso(quint16 puerto, const QString& texto)
{
    QProcess p;
    p.start(QStringLiteral(ZELBO_AVISADOR), {QString::number(puerto), texto});
    ASSERT_TRUE(p.waitForFinished(15000));
    ASSERT_EQ(p.exitCode(), 0);
}

} // namespace prueba
