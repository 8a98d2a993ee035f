#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/mdlPrincipal.h"
#include "core/Registro.h"
#include "core/Respaldo.h"
#include "support/BaseDatosPrueba.h"
#include "support/DialogosGuion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

using namespace zelbo;
using namespace mdlPrincipal;

namespace {

class DatosBD : public prueba::PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("CREATE TABLE Movimientos (IdMov INTEGER PRIMARY KEY, IdLLave INTEGER, Fecha DATE, "
                                   "Hora VARCHAR(10), Descripcion ") + Dialecto::tipoTexto(10) + QStringLiteral(", Monto NUMERIC(19,4))"));
    }

    int insertar(int id, const QString& descripcion, const QVariant& monto = QVariant())
    {
        return InsertarRegistro(QStringLiteral("Movimientos(IdMov,IdLLave,Fecha,Hora,Descripcion,Monto)"), QStringLiteral("IdMov"), id,
                                {0, QDate(2020, 3, 5), QStringLiteral("10:30"), descripcion, monto});
    }
};

TEST_P(DatosBD, InsertarRegistroTomaElMaximoMasUno)
{
    EXPECT_EQ(insertar(0, QStringLiteral("uno")), 1);
    EXPECT_EQ(insertar(41, QStringLiteral("dado")), 41);
    EXPECT_EQ(insertar(0, QStringLiteral("sig")), 42);
    // A key that is taken moves on to the next free one; the caller's value is not touched.
    int pedido = 41;
    EXPECT_EQ(insertar(pedido, QStringLiteral("ocupado")), 43);
    EXPECT_EQ(pedido, 41);
    // Rows written meanwhile by another station above the key asked for: five retries, sixth key.
    for (int k = 50; k < 55; ++k) insertar(k, QStringLiteral("otra"));
    EXPECT_EQ(insertar(50, QStringLiteral("tras5")), 55);
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("Descripcion"), QStringLiteral("IdMov = ?"), {55}),
              QStringLiteral("tras5"));
}

TEST_P(DatosBD, InsertarRegistroSinListaDeColumnas)
{
    const int id = InsertarRegistro(QStringLiteral("Movimientos"), QStringLiteral("IdMov"), 0,
                                    {7, QDate(2021, 1, 2), QStringLiteral("08:00:01"), QStringLiteral("O`Neil"), Dinero(3).aVariant()});
    EXPECT_EQ(id, 1);
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("Fecha"), QStringLiteral("IdMov = 1")), QStringLiteral("02/01/2021"));
}

TEST_P(DatosBD, InsertarRegistroInformaElErrorYDevuelveCero)
{
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    // A wrong number of values is no duplicate key: it is reported once, never retried.
    const int id = InsertarRegistro(QStringLiteral("Movimientos"), QStringLiteral("IdMov"), 0, {1, 2});
    EXPECT_EQ(id, 0);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::SoloAceptar);
    EXPECT_TRUE(guion.mensajes[0].titulo.isEmpty());
    EXPECT_EQ(guion.mensajes[0].texto.count(QStringLiteral("\r\n")), 1);
    EXPECT_FALSE(ExisteRegistro(QStringLiteral("Movimientos"), QStringLiteral("1 = 1")));
}

TEST_P(DatosBD, BusquedasDeUnValor)
{
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("0"));
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("Descripcion"), QStringLiteral("IdMov = ?"), {1}), QString());
    insertar(0, QStringLiteral("Inicio de sesión"));
    insertar(0, QString::fromUtf8("a'b"), Dinero::desdeTexto(QStringLiteral("0.1")).aVariant());
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov"), QStringLiteral("IdMov < ?"), {2}), QStringLiteral("1"));
    // A NULL value and a missing row both read as empty text.
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("Monto"), QStringLiteral("IdMov = 1")), QString());
    // Values are bound: an apostrophe in a value cannot change the statement.
    EXPECT_TRUE(ExisteRegistro(QStringLiteral("Movimientos"), QStringLiteral("Descripcion = ?"), {QString::fromUtf8("a'b")}));
    EXPECT_FALSE(ExisteRegistro(QStringLiteral("Movimientos"), QStringLiteral("Descripcion = ?"), {QStringLiteral("x' OR '1'='1")}));
    // Money computed in SQL and rounded gives the same answer on both databases.
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("ROUND(Monto + ?, 4)"), QStringLiteral("IdMov = 2"),
                          {Dinero::desdeTexto(QStringLiteral("0.2")).aVariant()}),
              QStringLiteral("0.3"));
    EXPECT_TRUE(ExisteRegistro(QStringLiteral("Movimientos"), QStringLiteral("ROUND(Monto + ?, 4) = ?"),
                               {Dinero::desdeTexto(QStringLiteral("0.2")).aVariant(), Dinero::desdeTexto(QStringLiteral("0.3")).aVariant()}));
    EXPECT_THROW(ObtenerDato(QStringLiteral("NoExiste"), QStringLiteral("x")), ErrorBaseDatos);
}

TEST_P(DatosBD, DialectoFechasYMayusculas)
{
    insertar(0, QStringLiteral("Inicio de sesión"));
    const QString f = QStringLiteral("Fecha");
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), Dialecto::anio(f)), QStringLiteral("2020"));
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), Dialecto::mes(f)), QStringLiteral("3"));
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), Dialecto::fechaTexto(f)), QStringLiteral("05/03/2020"));
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), Dialecto::fechaTexto(Dialecto::sumarDias(f, QStringLiteral("30")))),
              QStringLiteral("04/04/2020"));
    EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), Dialecto::diasEntre(f, QStringLiteral("?")), QString(), {QDate(2020, 3, 15)}),
              QStringLiteral("10"));
    EXPECT_TRUE(ExisteRegistro(QStringLiteral("Movimientos"), QStringLiteral("Descripcion = ?"), {QStringLiteral("INICIO DE SESIóN")}) ||
                esSqlite()); // SQLite's NOCASE folds ASCII letters only
    EXPECT_TRUE(ExisteRegistro(QStringLiteral("Movimientos"), QStringLiteral("Descripcion = ?"), {QStringLiteral("INICIO de sesión")}));
    EXPECT_TRUE(ExisteRegistro(QStringLiteral("Movimientos"), Dialecto::como(QStringLiteral("Descripcion"), QStringLiteral("?")),
                               {QStringLiteral("%DE SES%")}));
    EXPECT_TRUE(Dialecto::existeTabla(QStringLiteral("MOVIMIENTOS")));
    EXPECT_FALSE(Dialecto::existeTabla(QStringLiteral("Ventas")));
    EXPECT_TRUE(Dialecto::existeColumna(QStringLiteral("movimientos"), QStringLiteral("idllave")));
    EXPECT_FALSE(Dialecto::existeColumna(QStringLiteral("Movimientos"), QStringLiteral("Valor1")));
}

TEST_P(DatosBD, TransaccionDeshaceSiNoSeConfirma)
{
    {
        Transaccion t;
        insertar(0, QStringLiteral("a"));
    }
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("0"));
    {
        Transaccion t;
        insertar(0, QStringLiteral("a"));
        {
            Transaccion interna; // joins the outer one
            EXPECT_FALSE(interna.esExterna());
            insertar(0, QStringLiteral("b"));
            interna.confirmar();
        }
        t.confirmar();
    }
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));
    {
        Transaccion t;
        insertar(0, QStringLiteral("c"));
        {
            Transaccion interna;
            insertar(0, QStringLiteral("d"));
        } // gave up: the whole operation fails
        EXPECT_THROW(t.confirmar(), ErrorBaseDatos);
    }
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));
    EXPECT_FALSE(Transaccion::enCurso());
}

TEST_P(DatosBD, DuplicadoDentroDeUnaTransaccionNoLaRompe)
{
    insertar(0, QStringLiteral("a"));
    Transaccion t;
    EXPECT_EQ(insertar(1, QStringLiteral("b")), 2);
    EXPECT_EQ(insertar(0, QStringLiteral("c")), 3);
    t.confirmar();
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("3"));
}

TEST_P(DatosBD, RespaldoYRestauracion)
{
    prueba::DialogosGuion guion;
    // The default backup goes to the workstation's data folder, never to the program's.
    stRutaApp = carpeta() + QStringLiteral("/programa/");
    stRutaDatos = carpeta() + QLatin1Char('/');
    stBaseDatos = QStringLiteral("Zelbo7");
    insertar(0, QStringLiteral("antes"));
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    RespaldarBaseDatos();
    const QString archivo = ArchivoRespaldoPorOmision();
    ASSERT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(archivo, carpeta() + QStringLiteral("/Backup/Zelbo7") + FormatoFecha(QDate::currentDate(), QStringLiteral("ddmmyy")) +
                           QStringLiteral(".BAK"));
    EXPECT_FALSE(QDir(stRutaApp).exists());
    insertar(0, QStringLiteral("despues"));
    // A second backup under the same name replaces the first: the restore brings back the newer state.
    RespaldarBaseDatos();
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Copia de seguridad realizada con éxito."));
    EXPECT_EQ(guion.mensajes[1].estilo, Estilo::Informacion);
    insertar(0, QStringLiteral("perdido"));
    RestaurarBaseDatos(archivo);
    ASSERT_TRUE(ConexionAbierta());
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));
    EXPECT_FALSE(guion.progresoVisible);

    // A broken or missing file is reported as a failure and leaves the database as it was.
    const QString malo = carpeta() + QStringLiteral("/malo.BAK");
    QFile f(malo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una copia");
    f.close();
    EXPECT_THROW(RestaurarBaseDatos(malo), ErrorBaseDatos);
    EXPECT_THROW(RestaurarBaseDatos(carpeta() + QStringLiteral("/no-existe.BAK")), ErrorBaseDatos);
    ASSERT_TRUE(ConexionAbierta());
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));
}

// Each database's default backup carries its own name, so two databases backed up on one day
// keep two files.
TEST(Respaldo, ElNombreEsElDeLaBaseDeDatos)
{
    const QString antes = stBaseDatos;
    const QDate dia(2019, 12, 24);
    const struct {
        const char* base;
        const char* archivo;
    } casos[] = {
        {"", "Zelbo7241219.BAK"},
        {"Zelbo7", "Zelbo7241219.BAK"},
        {"Sucursal", "Sucursal241219.BAK"},
        {"/datos/Norte.sqlite", "Norte241219.BAK"},
        {"C:\\datos\\Sur.db", "Sur241219.BAK"},
        {"tienda.central", "tienda.central241219.BAK"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.base);
        stBaseDatos = QString::fromUtf8(c.base);
        EXPECT_EQ(QFileInfo(ArchivoRespaldoPorOmision(dia)).fileName(), QString::fromUtf8(c.archivo));
    }
    stBaseDatos = antes;
}

TEST_P(DatosBD, RespaldoQueFallaNoDiceExito)
{
    prueba::DialogosGuion guion;
    EXPECT_THROW(RespaldarBaseDatos(QStringLiteral("/proc/no/se/puede/x.BAK")), ErrorBaseDatos);
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

ZELBO_INSTANCIAR_BD(DatosBD);

TEST(BasesDatos, ListarBasesDatos)
{
    for (const char* n : {"Central", "Sucursal"})
        GuardarRegistro(QStringLiteral("BD"), QString::fromLatin1(n), 4, QStringLiteral("Sincro\\") + QString::fromLatin1(n));
    ListarBasesDatos();
    EXPECT_EQ(varBasesDatos[0], QStringLiteral("Central"));
    EXPECT_EQ(varBasesDatos[1], QStringLiteral("Sucursal"));
    EXPECT_TRUE(varBasesDatos[2].isEmpty());
}

} // namespace

namespace {

TEST_P(DatosBD, ConsultaDentroDeOtraNoLaCorta)
{
    for (int i = 0; i < 5; ++i) insertar(0, QStringLiteral("fila"));
    QSqlQuery lista = EjecutarSql(QStringLiteral("SELECT IdMov FROM Movimientos ORDER BY IdMov"));
    int leidas = 0;
    while (lista.next()) {
        // A lookup while the list is being read, as screens do.
        EXPECT_EQ(ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("Descripcion"), QStringLiteral("IdMov = ?"),
                              {lista.value(0)}),
                  QStringLiteral("fila"));
        EjecutarSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).next();
        ++leidas;
    }
    EXPECT_EQ(leidas, 5);
}

} // namespace
