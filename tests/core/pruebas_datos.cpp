#include "core/ArchivosBase.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/mdlPrincipal.h"
#include "core/Registro.h"
#include "core/Respaldo.h"
#include "support/BaseDatosPrueba.h"
#include "support/DialogosGuion.h"
#include "support/RutasALaBase.h"

#include <QDir>
#include <functional>
#include <vector>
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

class OperacionBD : public DatosBD {
protected:
    void SetUp() override
    {
        DatosBD::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("CREATE TABLE Notas (IdNota INTEGER PRIMARY KEY, Texto VARCHAR(20) NOT NULL)"));
    }
    int nota(const QVariant& texto)
    {
        return InsertarRegistro(QStringLiteral("Notas(IdNota,Texto)"), QStringLiteral("IdNota"), 0, {texto});
    }
    QStringList notas()
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Texto FROM Notas ORDER BY IdNota"));
        while (q.next()) r << q.value(0).toString();
        return r;
    }
};

// A statement that fails inside the guard makes the whole operation fail alike on both
// databases: nothing is stored (SQLite kept the other rows), the commit does not report success
// (PostgreSQL answered it with a rollback) and no dialog appears while the transaction is open.
TEST_P(OperacionBD, SentenciaFallidaRevierteTodaLaOperacion)
{
    prueba::DialogosGuion guion; // an unscripted dialog fails the test
    {
        Transaccion t;
        EXPECT_EQ(nota(QStringLiteral("primera")), 1);
        EXPECT_EQ(nota(QVariant(QMetaType(QMetaType::QString))), 0); // NULL into a NOT NULL column
        EXPECT_TRUE(Transaccion::fallida());
        nota(QStringLiteral("tercera"));
        try {
            t.confirmar();
            ADD_FAILURE() << "confirmar() reported success";
        } catch (const ErrorBaseDatos& e) {
            EXPECT_NE(e.numero, QStringLiteral("-1")); // the failed statement's own error
        }
    }
    EXPECT_TRUE(guion.mensajes.isEmpty());
    EXPECT_FALSE(Transaccion::enCurso());
    EXPECT_EQ(notas(), QStringList{});
    // The next operation starts clean.
    Transaccion t;
    nota(QStringLiteral("luego"));
    t.confirmar();
    EXPECT_EQ(notas(), QStringList{QStringLiteral("luego")});
}

// Statement errors of every kind of caller count: a bad name, a reader, an inner guard.
TEST_P(OperacionBD, CualquierFalloDentroDeLaGuardiaLaMarca)
{
    const std::vector<std::pair<const char*, std::function<void()>>> casos = {
        {"nombre no valido", [this] { EXPECT_EQ(InsertarRegistro(QStringLiteral("Notas x"), QStringLiteral("IdNota"), 0, {1}), 0); }},
        {"lectura", [] { EXPECT_THROW(ValorSql(QStringLiteral("SELECT Nada FROM Notas")), ErrorBaseDatos); }},
        {"guardia interna", [this] {
             Transaccion interna;
             try {
                 EjecutarSql(QStringLiteral("INSERT INTO Notas (IdNota, Texto) VALUES (9, NULL)"));
             } catch (const ErrorBaseDatos&) {
             }
             EXPECT_THROW(interna.confirmar(), ErrorBaseDatos);
         }},
    };
    prueba::DialogosGuion guion;
    for (const auto& [nombre, paso] : casos) {
        SCOPED_TRACE(nombre);
        {
            Transaccion t;
            nota(QStringLiteral("a"));
            paso();
            EXPECT_THROW(t.confirmar(), ErrorBaseDatos);
        }
        EXPECT_EQ(notas(), QStringList{});
    }
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// A probe that may fail runs under a savepoint: its failure is undone and the rest stands.
TEST_P(OperacionBD, SondeoEnPuntoDeRetornoNoRompeLaOperacion)
{
    Transaccion t;
    nota(QStringLiteral("antes"));
    {
        PuntoRetorno p;
        EXPECT_THROW(EjecutarSql(QStringLiteral("INSERT INTO Notas (IdNota, Texto) VALUES (9, NULL)")), ErrorBaseDatos);
    }
    EXPECT_FALSE(Transaccion::fallida());
    {
        PuntoRetorno p;
        nota(QStringLiteral("sondeo"));
        p.liberar();
    }
    nota(QStringLiteral("despues"));
    t.confirmar();
    EXPECT_EQ(notas(), (QStringList{QStringLiteral("antes"), QStringLiteral("sondeo"), QStringLiteral("despues")}));
}

// A statement run on the caller's own query fails unseen by the guard; PostgreSQL then answers
// COMMIT with ROLLBACK, which must not pass for a commit.
TEST_P(OperacionBD, CommitRespondidoConRollbackEsUnFallo)
{
    Transaccion t;
    nota(QStringLiteral("a"));
    QSqlQuery propia(cnConexion());
    EXPECT_FALSE(propia.exec(QStringLiteral("INSERT INTO Notas (IdNota, Texto) VALUES (9, NULL)")));
    bool confirmada = true;
    try {
        t.confirmar();
    } catch (const ErrorBaseDatos&) {
        confirmada = false;
    }
    if (MotorActual() == Motor::PostgreSQL) {
        EXPECT_FALSE(confirmada);
    }
    EXPECT_EQ(notas(), confirmada ? QStringList{QStringLiteral("a")} : QStringList{});
    EXPECT_FALSE(Transaccion::enCurso());
}

// The table text is spliced into the statement: every name in it must be a plain identifier.
TEST_P(OperacionBD, ListaDeColumnasSoloConIdentificadores)
{
    const QStringList hostiles = {
        QStringLiteral("Notas(IdNota,Texto) SELECT 7777, 'x' UNION ALL"),
        QStringLiteral("Notas(IdNota,Texto); DELETE FROM Notas; --"),
        QStringLiteral("Notas(IdNota, Texto --)"),
        QStringLiteral("Notas(IdNota,\"Texto\")"),
        QStringLiteral("Notas(IdNota,Texto"),
        QStringLiteral("Notas(IdNota,,Texto)"),
    };
    prueba::DialogosGuion guion;
    for (const QString& tabla : hostiles) {
        SCOPED_TRACE(tabla.toStdString());
        guion.responder(Respuesta::Aceptar);
        EXPECT_EQ(InsertarRegistro(tabla, QStringLiteral("IdNota"), 0, {QStringLiteral("y")}), 0);
        ASSERT_FALSE(guion.mensajes.isEmpty());
        EXPECT_TRUE(guion.mensajes.last().texto.contains(QStringLiteral("Nombre no válido")));
    }
    EXPECT_EQ(notas(), QStringList{});
    EXPECT_EQ(InsertarRegistro(QStringLiteral(" Notas ( IdNota , Texto ) "), QStringLiteral("IdNota"), 0, {QStringLiteral("y")}), 1);
    EXPECT_EQ(notas(), QStringList{QStringLiteral("y")});
}

ZELBO_INSTANCIAR_BD(OperacionBD);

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
    EjecutarSql(QStringLiteral("CREATE TABLE VersionEsquema (Version INTEGER)"));
    EjecutarSql(QStringLiteral("INSERT INTO VersionEsquema VALUES (1)"));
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
    RestaurarBaseDatos(archivo, 1);
    ASSERT_TRUE(ConexionAbierta());
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));
    EXPECT_FALSE(guion.progresoVisible);

    // A copy goes where its path leads: the ".." after a linked folder leaves the folder the
    // link reaches, not the one its letters name.
    ASSERT_TRUE(QDir(carpeta()).mkpath(QStringLiteral("discos/externo/copias")));
    ASSERT_TRUE(QDir(carpeta()).mkpath(QStringLiteral("atajos")));
    ASSERT_TRUE(QFile::link(carpeta() + QStringLiteral("/discos/externo/copias"), carpeta() + QStringLiteral("/atajos/copias")));
    guion.responder(Respuesta::Aceptar);
    RespaldarBaseDatos(carpeta() + QStringLiteral("/atajos/copias/../semanal.BAK"));
    EXPECT_FALSE(QFileInfo::exists(carpeta() + QStringLiteral("/atajos/semanal.BAK")));
    const QString semanal = carpeta() + QStringLiteral("/discos/externo/semanal.BAK");
    ASSERT_TRUE(QFileInfo::exists(semanal));
    EXPECT_EQ(QDir(carpeta() + QStringLiteral("/discos/externo")).entryList(QDir::Files), QStringList{"semanal.BAK"});
    insertar(0, QStringLiteral("perdido"));
    RestaurarBaseDatos(carpeta() + QStringLiteral("/atajos/copias/../semanal.BAK"), 1);
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));

    // A broken or missing file is reported as a failure and leaves the database as it was.
    const QString malo = carpeta() + QStringLiteral("/malo.BAK");
    QFile f(malo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("esto no es una copia");
    f.close();
    EXPECT_THROW(RestaurarBaseDatos(malo, 1), ErrorBaseDatos);
    EXPECT_THROW(RestaurarBaseDatos(carpeta() + QStringLiteral("/no-existe.BAK"), 1), ErrorBaseDatos);
    ASSERT_TRUE(ConexionAbierta());
    EXPECT_EQ(ObtenerMaximo(QStringLiteral("Movimientos"), QStringLiteral("IdMov")), QStringLiteral("2"));
}

// A damaged or foreign backup is refused before anything is replaced: the live database keeps
// its tables and views. A cut file still opens and passes SQLite's quick check.
TEST_P(DatosBD, RestauracionRechazaCopiasDanadas)
{
    prueba::DialogosGuion guion;
    EjecutarSql(QStringLiteral("CREATE TABLE VersionEsquema (Version INTEGER)"));
    EjecutarSql(QStringLiteral("INSERT INTO VersionEsquema VALUES (1)"));
    EjecutarSql(QStringLiteral("CREATE VIEW VWMovimientos AS SELECT IdMov, Descripcion FROM Movimientos "
                               "WHERE Descripcion <> 'una condición bastante larga para la última página'"));
    insertar(0, QStringLiteral("vivo"));
    auto respaldo = [&](const QString& nombre) {
        guion.responder(Respuesta::Aceptar);
        const QString r = carpeta() + QLatin1Char('/') + nombre;
        RespaldarBaseDatos(r);
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray sana = respaldo(QStringLiteral("sana.BAK"));
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        int versionMaxima;
    };
    std::vector<Caso> casos = {{"vacía", QByteArray(), 1}, {"cortada al final", sana.left(sana.size() - 7), 1}};
    if (MotorActual() == Motor::SQLite) {
        casos.push_back({"de una versión posterior", sana, 0});
        // A view whose table is gone cannot be read.
        EjecutarSql(QStringLiteral("CREATE TABLE Temporal (x INTEGER)"));
        EjecutarSql(QStringLiteral("CREATE VIEW VWTemporal AS SELECT x FROM Temporal"));
        EjecutarSql(QStringLiteral("DROP TABLE Temporal"));
        casos.push_back({"con una vista ilegible", respaldo(QStringLiteral("vista.BAK")), 1});
        EjecutarSql(QStringLiteral("DROP VIEW VWTemporal"));
        EjecutarSql(QStringLiteral("DROP TABLE VersionEsquema"));
        casos.push_back({"de otro programa", respaldo(QStringLiteral("ajena.BAK")), 1});
        EjecutarSql(QStringLiteral("CREATE TABLE VersionEsquema (Version INTEGER)"));
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString archivo = carpeta() + QStringLiteral("/danada.BAK");
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        EXPECT_THROW(RestaurarBaseDatos(archivo, c.versionMaxima), ErrorBaseDatos);
        ASSERT_TRUE(ConexionAbierta());
        EXPECT_EQ(ObtenerDato(QStringLiteral("VWMovimientos"), QStringLiteral("Descripcion")), QStringLiteral("vivo"));
    }
    EXPECT_FALSE(guion.progresoVisible);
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

// A file of the open database is known by the file the system reaches, a linked folder's ".."
// taken after the link; a file that only looks like one is not; a server's database has no file
// here at all.
TEST_P(DatosBD, LosArchivosDeLaBaseSeReconocenComoLosAlcanzaElSistema)
{
    QString base = datos_.archivo;
    if (!esSqlite()) {
        base = carpeta() + QStringLiteral("/Zelbo7.sqlite"); // files of that name, no database
        for (const char* sufijo : {"", "-wal"}) {
            QFile f(base + QLatin1String(sufijo));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    for (const prueba::RutaALaBase& c : prueba::RutasALaBase(base, carpeta() + QStringLiteral("/otra"))) {
        SCOPED_TRACE(c.caso + ": " + c.ruta.toStdString());
        EXPECT_EQ(EsArchivoDeBaseAbierta(c.ruta), c.esDeLaBase && esSqlite());
    }
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("-journal")));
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

// Kept statements make room for new texts, but never by dropping one still being read: its
// caller holds it.
TEST_P(DatosBD, SentenciaGuardadaEnLecturaSobreviveAlLlenarse)
{
    for (int i = 0; i < 3; ++i) insertar(0, QStringLiteral("fila"));
    QSqlQuery& lista = SentenciaPreparada(QStringLiteral("SELECT IdMov FROM Movimientos ORDER BY IdMov"));
    ASSERT_TRUE(lista.exec());
    QList<int> leidas;
    while (lista.next()) {
        const int id = lista.value(0).toInt();
        for (int k = 0; k < 300; ++k) {
            const int n = int(leidas.size()) * 300 + k;
            QSqlQuery& q = SentenciaPreparada(QStringLiteral("SELECT IdMov + %1 FROM Movimientos WHERE IdMov = ?").arg(n));
            q.addBindValue(id);
            ASSERT_TRUE(q.exec());
            q.finish();
        }
        leidas << id;
    }
    lista.finish();
    EXPECT_EQ(leidas, (QList<int>{1, 2, 3}));
}

} // namespace
