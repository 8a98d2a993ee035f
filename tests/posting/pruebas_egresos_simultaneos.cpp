// Stations issuing the same product at once, each a process of its own: the spread over lots
// must see what the others took, whichever database.

#include "support/EsquemaPrueba.h"

#include <QDate>
#include <QProcess>
#include <QSqlQuery>
#include <memory>
#include <vector>

using namespace zelbo;

namespace {

constexpr int kLotes = 36;
constexpr double kPorLote = 10;
constexpr int kEstaciones = 4; // the last two also issue product 20, in opposite orders
constexpr int kVueltas = 30;
constexpr double kCantidad = 2.5; // crosses lot boundaries at different places
constexpr double kOtro = 1000;    // product 20, in the general lot

class EgresosSimultaneos : public prueba::PruebaEsquema {
protected:
    QStringList argumentos() const
    {
        if (esSqlite()) return {QStringLiteral("sqlite"), datos_.archivo};
        QString cadena = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                             .arg(datos_.servidor)
                             .arg(datos_.puerto)
                             .arg(datos_.baseDatos, datos_.usuario);
        for (const QString& o : datos_.opciones.split(QLatin1Char(';'), Qt::SkipEmptyParts)) cadena += QLatin1Char(' ') + o;
        return {QStringLiteral("pg"), cadena, datos_.esquema};
    }
};

TEST_P(EgresosSimultaneos, LotesEnOrdenDeVencimientoSinQuedarBajoCero)
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) "
                               "VALUES (10, 1, 'A', 'Azúcar', 1, 1, 1), (20, 1, 'B', 'Café', 1, 1, 1)"));
    // Expiry dates in an order other than the keys', so that an issue by key order shows.
    for (int k = 0; k < kLotes; ++k) {
        EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (?, ?, ?)"),
                    {k + 2, QStringLiteral("L%1").arg(k), QDate(2025, 1, 1).addDays((k * 7) % kLotes)});
        EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                   "VALUES (1, 10, ?, ?, '', 0)"),
                    {k + 2, kPorLote});
    }
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                               "VALUES (1, 20, 1, ?, '', 0)"),
                {kOtro});

    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int e = 0; e < kEstaciones; ++e) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(ZELBO_ESTACION_EGRESOS),
                 argumentos() << QString::number(e) << QString::number(kVueltas) << QString::number(kCantidad));
        estaciones.push_back(std::move(p));
    }
    // All connected before any starts, so that they really post at once.
    for (auto& p : estaciones)
        while (!p->canReadLine() && p->state() != QProcess::NotRunning) p->waitForReadyRead(1000);
    for (auto& p : estaciones) {
        p->write("\n");
        p->waitForBytesWritten(1000);
    }
    for (auto& p : estaciones) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    // By expiry: the earliest lots emptied whole, the rest untouched, none below zero.
    const double emitido = kEstaciones * kVueltas * kCantidad;
    const int vacios = int(emitido / kPorLote);
    std::vector<double> porVencimiento, esperado;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ExistenciaPVenta.Existencia FROM ExistenciaPVenta JOIN Lotes "
                                             "ON Lotes.IdLote = ExistenciaPVenta.IdLote WHERE ExistenciaPVenta.IdProducto = 10 "
                                             "ORDER BY Lotes.FechaV"));
    while (q.next()) porVencimiento.push_back(q.value(0).toDouble());
    for (int k = 0; k < kLotes; ++k) esperado.push_back(k < vacios ? 0 : kPorLote);
    EXPECT_EQ(porVencimiento, esperado);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ExistenciaPVenta WHERE IdProducto = 10")).toInt(), kLotes);

    // What the lines say they took matches what left each lot, and the totals are exact.
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT SUM(Cantidad) FROM DetalleMovPVenta WHERE IdProducto = 10")).toDouble(), emitido);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ExistenciaPVenta WHERE IdProducto = 10 AND ROUND(Existencia + "
                                      "COALESCE((SELECT SUM(MovPVLote.Cantidad) FROM MovPVLote JOIN DetalleMovPVenta ON "
                                      "DetalleMovPVenta.IdDetMovPV = MovPVLote.IdDetMovPV WHERE DetalleMovPVenta.IdProducto = 10 "
                                      "AND MovPVLote.IdLote = ExistenciaPVenta.IdLote), 0), 6) <> ?"),
                      {kPorLote})
                  .toInt(),
              0);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 20")).toDouble(),
                     kOtro - 2 * kVueltas);
}

ZELBO_INSTANCIAR_BD(EgresosSimultaneos);

} // namespace
