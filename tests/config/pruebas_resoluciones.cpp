// The numbering ranges: the range rules on their own, then the screen storing, refusing and
// deleting ranges, with their log rows, from the menu and against another station's range.

#include "ConfigPrueba.h"

#include "config/ModeloResoluciones.h"
#include "config/Resoluciones.h"
#include "config/frmResoluciones.h"
#include "core/Conversion.h"

#include <QPushButton>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::config;

namespace {

// Builds a row in memory without touching the database. The resolution text comes from the id, so
// id 1 gives "R1", and Estado is 1 in each row. A std::nullopt bound stands for a number not typed
// yet, which the rules must tell apart from a zero.
RangoResolucion rango(int id, const QDate& fecha, const char* serie, std::optional<qint64> del, std::optional<qint64> al)
{
    RangoResolucion r;
    r.IdResolucion = id;
    r.Resolucion = QStringLiteral("R%1").arg(id);
    r.Fecha = fecha;
    r.Serie = QString::fromLatin1(serie);
    r.Del = del;
    r.Al = al;
    r.Estado = 1;
    return r;
}

// Base date of the tests. Later ranges are written as kDia plus days, and the stored text expected
// for it further down is 01/03/2024, so changing the date means changing those texts too.
const QDate kDia(2024, 3, 1);

// A new range after 1–500 of series A (dated kDia), and a range of a series of its own.
TEST(RangosResolucion, ElNuevoRangoSigueAlAnterior)
{
    // Each case is one candidate for the second row. The messages are compared whole, trailing
    // space included, and an empty QString means that the number is accepted.
    const struct {
        const char* caso;
        QDate fecha;
        const char* serie;
        qint64 del;
        QString mensaje;
    } casos[] = {
        {"contenido en el anterior", kDia.addDays(1), "A", 400, QStringLiteral("Número contenido en Rango anterior.")},
        {"salta números", kDia.addDays(1), "A", 600, QStringLiteral("Número inferior debe ser 501. ")},
        {"sigue al anterior", kDia.addDays(1), "A", 501, QString()},
        {"la serie en minúsculas es la misma", kDia.addDays(1), "a", 501, QString()},
        {"el mismo día", kDia, "A", 501, QStringLiteral("Fecha inferior al Rango válido.")},
        {"serie nueva que no empieza en 1", kDia, "B", 5, QStringLiteral("Número inferior debe ser 1. ")},
        {"serie nueva desde 1", kDia, "B", 1, QString()},
    };
    for (const auto& c : casos) {
        // The cases share one EXPECT_EQ, so the trace is what names the failing one.
        SCOPED_TRACE(c.caso);
        // The candidate has no upper number, so the answer rests on its date, series and lower
        // number. After 1–500, 400 falls inside the old range, 600 would leave 501–599 unused, and
        // 501 is the one number that fits.
        const std::vector<RangoResolucion> filas{rango(1, kDia, "A", 1, 500), rango(0, c.fecha, c.serie, c.del, std::nullopt)};
        EXPECT_EQ(ValidarRango(filas, 1, c.del), c.mensaje);
    }
    // The earlier range starts at 1001 here, so 500 lies below it instead of inside it. That gives
    // a message of its own, neither "contenido" nor a demand for 2001.
    const std::vector<RangoResolucion> desdeMil{rango(1, kDia, "A", 1001, 2000), rango(0, kDia.addDays(1), "A", 500, std::nullopt)};
    EXPECT_EQ(ValidarRango(desdeMil, 1, 500), QStringLiteral("Número inferior al Rango válido."));
}

// The editing rules of the grid: what each column refuses, and the check of the row's range.
TEST(RangosResolucion, ReglasDeEdicion)
{
    // The rows hold the state before the edit and the new value travels as an argument, so the
    // check has to judge a number that is not in the row yet.
    const std::vector<RangoResolucion> sola{rango(0, kDia, "A", std::nullopt, std::nullopt)};
    // The first range ever may start anywhere, until its date or series is taken again.
    EfectoEdicion e = ValidarEdicion(sola, 0, ColDel, qint64(250), false);
    EXPECT_TRUE(e.mensaje.isEmpty());
    // The valido result has three states: true for a complete range, false for one that cannot be
    // saved as it is, and no value when the edit gives no verdict. An accepted edit can therefore
    // still come with false.
    EXPECT_EQ(e.valido, std::optional<bool>(false)); // no upper number yet
    // The same 250 that passed when typed as the lower number is refused once the date is entered
    // again, because that check asks a first range to start at 1.
    std::vector<RangoResolucion> con = {rango(0, kDia, "A", 250, std::nullopt)};
    EXPECT_EQ(ValidarEdicion(con, 0, ColFecha, kDia.addDays(2), false).mensaje, QStringLiteral("Número inferior debe ser 1. "));
    con[0].Del = 100;
    // The upper number must be greater than the lower one: with Del at 100, typing 100 is refused
    // and 200 passes, so a range of a single number is not accepted.
    e = ValidarEdicion(con, 0, ColAl, qint64(100), false);
    EXPECT_EQ(e.mensaje, QStringLiteral("Rango inválido. "));
    EXPECT_FALSE(e.valido.has_value());
    e = ValidarEdicion(con, 0, ColAl, qint64(200), false);
    EXPECT_TRUE(e.mensaje.isEmpty());
    EXPECT_EQ(e.valido, std::optional<bool>(true));

    // An empty text and one made only of blanks are both refused; the series is tried with a
    // single space.
    EXPECT_EQ(ValidarEdicion(con, 0, ColResolucion, QString(), false).mensaje, QStringLiteral("Debe i ngresar el número de Resolución. "));
    EXPECT_EQ(ValidarEdicion(con, 0, ColSerie, QStringLiteral(" "), false).mensaje, QStringLiteral("Debe ingresar la Serie. "));
    // The last argument is true only here. It marks the row as one with sales, and then even a
    // change of Estado is refused.
    EXPECT_EQ(ValidarEdicion(con, 0, ColEstado, 0, true).mensaje,
              QStringLiteral("No se puede modificar la resolución\r\nporque ya tiene ventas asignadas."));

    // An earlier range's upper number raised into the next one of its series.
    const std::vector<RangoResolucion> dos{rango(1, kDia, "A", 1, 500), rango(2, kDia.addDays(1), "A", 501, 1000),
                                           rango(3, kDia.addDays(1), "B", 1, 900)};
    // Raising 1–500 to 1–700 runs into 501–1000 of the same series. Unlike the 100–100 refusal
    // above, this one gives a message and also sets valido to false.
    e = ValidarEdicion(dos, 0, ColAl, qint64(700), false);
    EXPECT_EQ(e.mensaje, QStringLiteral("El rango se traslapa con otro de la misma serie."));
    EXPECT_EQ(e.valido, std::optional<bool>(false));
    EXPECT_TRUE(ValidarEdicion(dos, 2, ColAl, qint64(1500), false).mensaje.isEmpty());
}

// Fixture of the screen tests. Ranges are put in by plain SQL and read back as text rows with
// their columns joined by "|", so one comparison covers a whole row.
class Resoluciones : public PruebaConfig {
protected:
    void SetUp() override
    {
        PruebaConfig::SetUp();
        // A failed ASSERT or a skip inside the base SetUp returns only from that function, so it
        // has to be looked for here before going on.
        if (HasFatalFailure() || IsSkipped()) return;
        blEquipoAutorizado = true;
    }
    // Stores a range behind the screen's back: no range rule is applied and no log row is written.
    // RETURNING hands back the key, which the tests need to tie sales and registers to the range.
    static int guardarRango(const char* resolucion, const QDate& fecha, const char* serie, qint64 del, qint64 al)
    {
        return ValorSql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES (?, ?, ?, ?, ?, 1) "
                                       "RETURNING IdResolucion"),
                        {QString::fromLatin1(resolucion), fecha, QString::fromLatin1(serie), del, al})
            .toInt();
    }
    // The key is left out, so the expected rows need not know it, but it sets the order. The date
    // is turned into text by the dialect's own expression, which lets one expected text serve for
    // the databases tested.
    static QStringList rangos()
    {
        return filas(QStringLiteral("SELECT Resolucion, %1, Serie, Del, Al, Estado FROM Resoluciones ORDER BY IdResolucion")
                         .arg(Dialecto::fechaTexto(QStringLiteral("Fecha"))));
    }
    // Only log rows with Tablas '13' are read, oldest first, so whatever other screens or the
    // start-up log does not disturb the comparison.
    static QStringList bitacora()
    {
        return filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos WHERE Tablas = '13' ORDER BY IdMov"));
    }
    QStringList mensajes() const
    {
        QStringList r;
        for (const MensajeMostrado& m : guion.mensajes) r << m.texto;
        return r;
    }
};

// From the open menu: the grid shows the range's columns without its key; a new range typed into
// it, F10, "¿Esta seguro…?" Sí, and the range is stored in capitals with its log row.
TEST_P(Resoluciones, RangoNuevoDesdeElMenu)
{
    menu();
    // The replies are queued before the menu is used, because the screen opens, asks and closes
    // within that one call: Sí for the question, Aceptar for the success message.
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    guion.alAbrir([](QDialog& d) {
        auto& f = static_cast<frmResoluciones&>(d);
        f.show();
        QStringList columnas; // the key is not one of them
        // Walks the model's columns and skips the hidden ones, so the test fails if the key column
        // ever becomes visible.
        for (int c = 0; c < f.dgrResoluciones->model()->columnCount(); ++c)
            if (!f.dgrResoluciones->isColumnHidden(c)) columnas << f.dgrResoluciones->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(columnas, (QStringList{"Resolución No.", "Fecha", "Serie", "Del", "Al", "Estado"}));
        QTest::keyClick(f.dgrResoluciones, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_TRUE(f.blNuevo());
        // Typed in lower case on purpose: the stored row below must show "A".
        EXPECT_TRUE(escribirCelda(f.dgrResoluciones, 0, ColSerie, QStringLiteral("a")));
        EXPECT_TRUE(escribirCelda(f.dgrResoluciones, 0, ColDel, QStringLiteral("1")));
        // With a lower number and no upper one the range is incomplete, so saving stays disabled
        // until 500 is typed.
        EXPECT_FALSE(f.btnAceptar->isEnabled());
        EXPECT_TRUE(escribirCelda(f.dgrResoluciones, 0, ColAl, QStringLiteral("500")));
        EXPECT_TRUE(f.btnAceptar->isEnabled());
        QTest::keyClick(f.dgrResoluciones, Qt::Key_F10);
        EXPECT_FALSE(f.blNuevo());
        f.hide();
        return int(QDialog::Rejected);
    });
    elegirDelMenu("mnuSistema", "sbmRsFc");
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("¿Esta seguro que desea guardar los datos de la resolución?"),
                                       QStringLiteral("Transacción realizada con éxito")}));
    // Neither the resolution text nor the date was typed, so the stored row shows what the screen
    // fills in for a new range: "Nueva Resolución" and today.
    const QString hoy = TextoFecha(QDate::currentDate());
    EXPECT_EQ(rangos(), QStringList{QStringLiteral("Nueva Resolución|%1|A|1|500|1").arg(hoy)});
    const QString id = ValorSql(QStringLiteral("SELECT IdResolucion FROM Resoluciones")).toString();
    EXPECT_EQ(bitacora(), QStringList{id + QStringLiteral("|13|Ingreso de Resolución Nueva Resolución del %1 Serie A Del 1 Al 500").arg(hoy)});
}

// A range under which sales were numbered is neither changed nor deleted; one that a cash
// register names is kept; a free one goes, with its log row.
TEST_P(Resoluciones, RangosConVentasOCajaSeConservan)
{
    const int conVentas = guardarRango("SAT-1", kDia, "A", 1, 500);
    const int enCaja = guardarRango("SAT-2", kDia.addDays(1), "A", 501, 1000);
    const int libre = guardarRango("SAT-3", kDia.addDays(2), "A", 1001, 1500);
    // One sale is tied to the first range and one register to the second; the third has neither
    // and is the only one that may go. The rows go in before the screen is built.
    sql(QStringLiteral("INSERT INTO VentasRes (IdVenta, IdResolucion) VALUES (1, ?)"), {conVentas});
    sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion, DocVenta) VALUES (1, 1, 'Caja', 0, 1, ?, 0)"),
        {enCaja});
    frmResoluciones f;
    f.show();
    guion.responder(Respuesta::Aceptar);
    // Only the typing is checked to have worked here. The refusal shows as message 0, and the
    // Estado still at 1 in the final rows proves that nothing was stored.
    EXPECT_TRUE(escribirCelda(f.dgrResoluciones, 0, ColEstado, QStringLiteral("0")));
    // Deletion acts on the current row, so the cell is chosen first and the key combination sent
    // afterwards.
    auto borrar = [&](int fila) {
        f.dgrResoluciones->setCurrentIndex(f.lrsResoluciones->index(fila, ColResolucion));
        QTest::keyClick(f.dgrResoluciones, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    };
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    borrar(0);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    borrar(1);
    // A single reply this time, because a deletion that succeeds asks its question and shows
    // nothing more.
    guion.responder(Respuesta::Si);
    borrar(2);
    // One message for the refused edit, two for each refused deletion and one for the deletion
    // that works: 1 + 2 + 2 + 1 = 6. It is an ASSERT because the fixed indexes below depend on it.
    ASSERT_EQ(guion.mensajes.size(), 6);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No se puede modificar la resolución\r\nporque ya tiene ventas asignadas."));
    EXPECT_EQ(guion.mensajes[2].texto, QStringLiteral("No se puede eliminar la resolución \r\nporque tiene ventas relacionadas."));
    EXPECT_EQ(guion.mensajes[4].texto, QStringLiteral("No se puede eliminar la resolución \r\nporque está asignada a una caja."));
    for (int i : {2, 4}) {
        EXPECT_EQ(guion.mensajes[i].estilo, Estilo::Critico);
        EXPECT_EQ(guion.mensajes[i].titulo, QStringLiteral("Resoluciones"));
    }
    EXPECT_EQ(rangos(), (QStringList{QStringLiteral("SAT-1|01/03/2024|A|1|500|1"), QStringLiteral("SAT-2|02/03/2024|A|501|1000|1")}));
    // The log row of a deletion carries 0 as its key, and the key of the range that is gone
    // appears only in the description.
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("0|13|Eliminación de Resolución SAT-3 (ID Interno: %1)").arg(libre)});
}

// The save checks the row again against the table as it is then: a range another station stored
// meanwhile refuses an overlapping one. Renaming a stored range saves it without a range check.
TEST_P(Resoluciones, ElGuardadoRevisaContraLaTabla)
{
    guardarRango("SAT-1", kDia, "A", 1, 500);
    frmResoluciones f;
    f.show();
    f.btnAdd->click();
    // The new row is number 1, below the stored one. 501 follows 500, so the screen accepts the
    // range with the rows it knows.
    for (auto [columna, texto] : {std::pair{ColSerie, "A"}, {ColDel, "501"}, {ColAl, "1000"}})
        EXPECT_TRUE(escribirCelda(f.dgrResoluciones, 1, columna, QString::fromLatin1(texto)));
    EXPECT_TRUE(f.btnAceptar->isEnabled());
    // Plays the other station: the grid was loaded before this insert, so only a fresh look at the
    // table can find that 501 is already inside 501–600.
    guardarRango("OTRA", kDia.addDays(1), "A", 501, 600);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f.dgrResoluciones, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Número contenido en Rango anterior."));
    // The two rows are SAT-1 and OTRA, both stored by the helper. The typed range is in neither
    // the table nor the log.
    EXPECT_EQ(rangos().size(), 2);
    EXPECT_TRUE(bitacora().isEmpty());

    guion.mensajes.clear();
    // Ctrl+Z drops the refused new row, so that the edit that follows works on the stored row and
    // not on a pending one.
    QTest::keyClick(f.dgrResoluciones, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(f.blNuevo());
    EXPECT_TRUE(escribirCelda(f.dgrResoluciones, 0, ColResolucion, QStringLiteral("SAT-1-A")));
    // Typing nothing into Estado must leave its value as it was: the stored row below still ends
    // in 1.
    EXPECT_TRUE(escribirCelda(f.dgrResoluciones, 0, ColEstado, QString()));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f.dgrResoluciones, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Transacción realizada con éxito"));
    EXPECT_EQ(rangos().first(), QStringLiteral("SAT-1-A|01/03/2024|A|1|500|1"));
    EXPECT_EQ(bitacora().size(), 1);
    EXPECT_TRUE(bitacora().first().endsWith(QStringLiteral("|13|Modificación de Resolución SAT-1-A del 01/03/2024 Serie A Del 1 Al 500")));
}

// The TEST_P bodies above run only through this instantiation, which supplies the database
// parameter.
ZELBO_INSTANCIAR_BD(Resoluciones);

} // namespace
