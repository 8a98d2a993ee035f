// A purchase's annulment against another station numbering a document of the purchase's types.

#include "ComprasPrueba.h"

#include "posting/AnulacionMovimiento.h"
#include "purchasing/PosteoCompra.h"
#include "support/OtraEstacion.h"

using namespace zelbo;
using namespace zelbo::compras;

namespace {

class AnulacionNumerada : public prueba::PruebaCompras {};

// The counter-entries of an annulment carry the annulled purchase's numbers (its invoice on the
// stock header, its receipt on the cash-out), which the documents' highest numbers already
// cover. A station that numbers a purchase by hand holds its type's highest number from the
// claim until its commit, and takes its stock rows in between: an annulment that waited for
// that row at its commit, holding the same stock rows, closed a deadlock. It must not wait.
TEST_P(AnulacionNumerada, NoEsperaElNumeroMayorQueOtraEstacionTiene)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    const struct {
        const char* caso;
        int idDocRg;
    } casos[] = {{"la factura de su ingreso", 10}, {"el recibo de su egreso de caja", 20}};
    qint64 n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++n;
        PagosCompra pagos;
        pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 3, 2), 5 + n, QStringLiteral("1"), 20, QStringLiteral("Egreso")}, 1);
        pagos.AgregarPago(PagoCredito, {QDate(2026, 4, 1)}, 1);
        DatosCompra d;
        d.idProveedor = 2;
        d.proveedor = QStringLiteral("Distribuidora Sur");
        d.documento = QStringLiteral("Factura");
        d.idDocRg = 10;
        d.nDoc = 16 + n;
        d.fecha = d.fechaIngreso = QDate(2026, 3, 2);
        d.ingreso = true;
        d.idPVenta = 2;
        d.lineas = {prueba::linea(2, QStringLiteral("A  Aceite"), 5, 1, 1)};
        d.total = CalcularTotales(d.lineas, Dinero(), false).total;
        d.pagos = &pagos;
        const int idMov = GuardarCompra(d).idMov;
        const QString maximos = QStringLiteral("SELECT IdDocRg || ':' || NDocMaximo FROM NumerosDocumento WHERE IdDocRg IN (10, 20) ORDER BY 1");
        const QStringList antes = filas(maximos);
        ASSERT_EQ(antes, (QStringList{QStringLiteral("10:%1").arg(16 + n), QStringLiteral("20:%1").arg(5 + n)}));

        const std::string otra = prueba::NoEsperaOtraEstacion(
            datos_, {QStringLiteral("UPDATE NumerosDocumento SET NDocMaximo = NDocMaximo WHERE IdDocRg = %1").arg(c.idDocRg)},
            [&] { EXPECT_TRUE(anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación en Compras"), false)); },
            {QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdPVenta = 2 AND IdProducto = 1 FOR UPDATE NOWAIT")});
        EXPECT_EQ(otra, "");
        EXPECT_EQ(uno(QStringLiteral("SELECT Estado FROM Compras WHERE IdMov = ?"), {idMov}), QStringLiteral("0"));
        EXPECT_EQ(filas(maximos), antes);
    }
}

ZELBO_INSTANCIAR_BD(AnulacionNumerada);

} // namespace
