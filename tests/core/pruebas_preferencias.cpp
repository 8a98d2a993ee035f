/*
 * Tests how rows of the Preferencias table become global settings, and how those settings decide
 * which menu items are hidden. A test writes its rows, calls CargarPreferencias and then reads the
 * globals. They outlive a single test, so the fixture puts the defaults back afterwards. Repeated
 * loads within one test check that nothing from the previous load lingers.
 */
#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "schema/Esquema.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QMap>

using namespace zelbo;

namespace {

// Views that read a table go with it on PostgreSQL.
void borrarTabla(const QString& tabla)
{
    // PostgreSQL refuses a plain DROP TABLE while a view depends on the table.
    EjecutarSql(QStringLiteral("DROP TABLE ") + tabla + (MotorActual() == Motor::PostgreSQL ? QStringLiteral(" CASCADE") : QString()));
}

class Preferencias : public prueba::PruebaEsquema {
protected:
    void TearDown() override
    {
        // Without this reset, settings loaded by one test would still be in force when the next
        // one starts.
        PreferenciasPorOmision();
        PruebaEsquema::TearDown();
    }
    void guardar(const QMap<QString, QVariant>& filas)
    {
        // The table is emptied first, so a property absent from the map has no row and its default
        // applies. A null value in the map is stored as NULL.
        EjecutarSql(QStringLiteral("DELETE FROM Preferencias"));
        for (auto it = filas.begin(); it != filas.end(); ++it)
            EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor, Tipo) VALUES (?, ?, 1)"), {it.key(), it.value()});
    }
    QMap<QString, bool> ocultos()
    {
        // Collects what the menu callback reports. Items that stay visible are not reported, so
        // the tests read absence from this map as visible.
        QMap<QString, bool> r;
        AplicarPreferenciasMenu([&](const QString& item, bool visible) { r.insert(item, visible); });
        return r;
    }
};

TEST_P(Preferencias, TablaVaciaDaLosValoresPorOmision)
{
    guardar({});
    blCajaVentas = true; // left from an earlier session
    CargarPreferencias();
    EXPECT_FALSE(blCajaVentas);
    EXPECT_FALSE(blRuteros);
    EXPECT_TRUE(blFacturarVendedor);
    EXPECT_TRUE(blDocsEnCobro);
    EXPECT_TRUE(cyImpuestoVentas.esCero());
    EXPECT_EQ(stDescripFamilias, QStringLiteral("Familia"));
    EXPECT_EQ(stDescripMarcas, QStringLiteral("Marca"));
    EXPECT_EQ(stFormatoPrecio, QStringLiteral("0.00"));
    EXPECT_EQ(stFormatoPorcentaje, QStringLiteral("0.00"));
    EXPECT_EQ(stTituloVendedores, QStringLiteral("Vendedores"));
    // Every feature-controlled item is hidden, and the lots separator with its item.
    const auto r = ocultos();
    EXPECT_EQ(r.size(), 15);
    EXPECT_TRUE(r.contains(QStringLiteral("sbmCaja")) && r.contains(QStringLiteral("sepLts")) && r.contains(QStringLiteral("sbmDfPt")));
    for (bool visible : r) EXPECT_FALSE(visible);
}

TEST_P(Preferencias, ReglasDeLectura)
{
    // Flags are matched strictly: "1" turns one on, while "1 " and "-1" leave it off.
    // FacturarVendedor is stored as 0 yet is expected to be true after this load, in which Ruteros
    // is on.
    guardar({{QStringLiteral("CajaVentas"), QStringLiteral("1")},
             {QStringLiteral("EquipoAutorizado"), QStringLiteral("1 ")},
             {QStringLiteral("Lotes"), QStringLiteral("-1")},
             {QStringLiteral("Ruteros"), QStringLiteral("1")},
             {QStringLiteral("FacturarVendedor"), QStringLiteral("0")},
             {QStringLiteral("DocsEnCobro"), QStringLiteral("0")},
             {QStringLiteral("ImpuestoVentas"), QStringLiteral("12.5%")},
             {QStringLiteral("CostoVentas"), QStringLiteral("12")},
             {QStringLiteral("VarianteMaxPrecio"), QStringLiteral("abc")},
             {QStringLiteral("FormatoPrecio"), QStringLiteral("#,##0.00")},
             {QStringLiteral("DescripFamilias"), QStringLiteral("   ")},
             {QStringLiteral("DescripMarcas"), QStringLiteral(" Línea")},
             {QStringLiteral("FormulaPrecio"), QVariant(QMetaType(QMetaType::QString))},
             {QStringLiteral("PuntosCP"), QStringLiteral("10,1")},
             {QStringLiteral("CodigoCosto"), QStringLiteral(" ABC ")}});
    CargarPreferencias();
    EXPECT_TRUE(blCajaVentas);
    EXPECT_FALSE(blEquipoAutorizado);
    EXPECT_FALSE(blLotes);
    EXPECT_TRUE(blFacturarVendedor);
    EXPECT_FALSE(blDocsEnCobro);
    // The percent sign is dropped, so "12.5%" loads as 12.5, while text that is no number, such as
    // "abc", loads as zero.
    EXPECT_EQ(cyImpuestoVentas, Dinero::desdeTexto(QStringLiteral("12.5")));
    EXPECT_EQ(cyCostoVentas, Dinero(12));
    EXPECT_TRUE(cyVarianteMaxPrecio.esCero());
    EXPECT_EQ(stFormatoPrecio, QStringLiteral("#,##0.00"));
    EXPECT_EQ(stFormatoPorcentaje, QStringLiteral("0.00"));
    // A description made only of blanks falls back to its default, but one with text keeps its
    // leading space. CodigoCosto, by contrast, is trimmed at both ends.
    EXPECT_EQ(stDescripFamilias, QStringLiteral("Familia"));
    EXPECT_EQ(stDescripMarcas, QStringLiteral(" Línea"));
    // A stored NULL gives an empty formula.
    EXPECT_TRUE(stFormulaPrecio.isEmpty());
    EXPECT_EQ(stPuntosCP, QStringLiteral("10,1"));
    EXPECT_EQ(stTituloVendedores, QStringLiteral("Vendedores-Ruteros"));
    EXPECT_EQ(stCodigoCosto, QStringLiteral("ABC"));
    // The trimmed code is split one letter per position: A at 0, C at 2, and nothing at 3 because
    // "ABC" has three letters.
    EXPECT_EQ(stLetrasCosto[0], QStringLiteral("A"));
    EXPECT_EQ(stLetrasCosto[2], QStringLiteral("C"));
    EXPECT_TRUE(stLetrasCosto[3].isEmpty());

    const auto r = ocultos();
    for (const char* visible : {"sbmCaja", "sbmRIVn", "sbmCtVn", "sbmOpCM", "sbmOpCV", "sbmDfPt"})
        EXPECT_FALSE(r.contains(QString::fromLatin1(visible))) << visible;
    EXPECT_TRUE(r.contains(QStringLiteral("sbmRsFc")));
    // The menu entry's title has to follow the same Ruteros setting as stTituloVendedores.
    for (const auto& e : ElementosMenuPreferencias())
        if (e.item == QLatin1String("sbmCtVn")) { EXPECT_EQ(e.titulo, QStringLiteral("Vendedores-Ruteros")); }

    // A flag switched off since the last load is off after the next one; without the points
    // table its setting is not read.
    EjecutarSql(QStringLiteral("UPDATE Preferencias SET Valor = '0' WHERE Propiedad = 'CajaVentas'"));
    EjecutarSql(QStringLiteral("UPDATE Preferencias SET Valor = '' WHERE Propiedad = 'CodigoCosto'"));
    // The PuntosCP row still holds "10,1" at this point, so the empty stPuntosCP below comes from
    // the missing table and not from the stored value.
    borrarTabla(QStringLiteral("MovPuntos"));
    CargarPreferencias();
    EXPECT_FALSE(blCajaVentas);
    EXPECT_TRUE(stPuntosCP.isEmpty());
    // The letters split from the earlier code must be cleared too, or the old A would remain.
    EXPECT_TRUE(stLetrasCosto[0].isEmpty());
    const auto r2 = ocultos();
    EXPECT_TRUE(r2.contains(QStringLiteral("sbmCaja")));
    EXPECT_TRUE(r2.contains(QStringLiteral("sbmDfPt")));
    EXPECT_TRUE(r2.contains(QStringLiteral("sbmRIVn")));
}

TEST_P(Preferencias, ErrorDeLecturaSeMuestraYQuedanLosValoresPorOmision)
{
    guardar({{QStringLiteral("CajaVentas"), QStringLiteral("1")}});
    CargarPreferencias();
    // The flag has to be on before the failure; otherwise finding it off at the end would prove
    // nothing.
    ASSERT_TRUE(blCajaVentas);
    borrarTabla(QStringLiteral("Preferencias"));
    prueba::DialogosGuion guion;
    // The answer is queued before the load because the message appears while CargarPreferencias is
    // running.
    guion.responder(Respuesta::Aceptar);
    CargarPreferencias();
    // Stops the test here if no message came, since the next line indexes the first one.
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_FALSE(guion.mensajes[0].texto.isEmpty());
    // A failed read does not keep the earlier settings: the flag that was on goes back to its
    // default.
    EXPECT_FALSE(blCajaVentas);
    EXPECT_EQ(stFormatoPrecio, QStringLiteral("0.00"));
}

ZELBO_INSTANCIAR_BD(Preferencias);

} // namespace
