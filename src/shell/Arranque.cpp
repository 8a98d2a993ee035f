#include "shell/Arranque.h"

#include "core/Conversion.h"
#include "schema/Esquema.h"
#include "schema/Vistas.h"
#include "shell/frmInicio.h"
#include "ui/Dialogos.h"
#include "ui/PlantillasIniciales.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/Respaldo.h"
#include "ui/ServiciosVentana.h"
#include "ui/frmMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <memory>

namespace zelbo {

namespace {

const QString kTitulo = QStringLiteral("Zelbo7");
constexpr int kOpcionesBaseDatos = 6;

// The program's own steps: the schema's tables and views, the shell's log-in window.
PasosArranque pasosDelPrograma()
{
    PasosArranque p;
    p.tieneTablas = esquema::TieneTablasZelbo;
    p.crearBaseDatos = esquema::CrearBaseDatos;
    p.borrarVistas = esquema::BorrarVistas;
    p.crearVistas = esquema::CrearVistas;
    p.frmInicio = [] { MostrarInicio(); };
    return p;
}

struct Estado {
    PasosArranque pasos = pasosDelPrograma();
    QString baseDatos;
    QString carpeta;
    std::unique_ptr<QLockFile> candado;
};

Estado& estado()
{
    static Estado e;
    return e;
}

bool numeroNoCero(const QString& valor) { return Val(valor) != 0; }

// One running copy per user: a lock file that the system frees when the process ends, so a
// crashed copy does not lock the next one out. This process's own lock counts as free.
bool tomarCandado()
{
    Estado& e = estado();
    const QString ruta = QDir(CarpetaDatos()).filePath(QStringLiteral("zelbo.lock"));
    if (e.candado && e.candado->fileName() == ruta && e.candado->isLocked()) return true;
    QDir().mkpath(CarpetaDatos());
    auto candado = std::make_unique<QLockFile>(ruta);
    candado->setStaleLockTime(0);
    if (!candado->tryLock(0)) return false;
    e.candado = std::move(candado);
    return true;
}

// The option chooser with each entry tagged by its position, so the answer is the position.
// The chooser takes a number after the first option as the tag of the option before it, so an
// entry named by a number alone would make that option open this entry: it is not offered.
int elegirEntrada(const QStringList& entradas)
{
    QVariantList textos;
    for (int i = 0; i < entradas.size(); ++i) {
        bool numero = false;
        entradas.at(i).trimmed().toDouble(&numero);
        if (i > 0 && numero) continue;
        textos << entradas.at(i) << i;
    }
    return ElegirOpcion(nullptr, textos);
}

bool esRutaDeArchivo(const QString& base)
{
    return base.contains(QLatin1Char('/')) || base.contains(QLatin1Char('\\')) ||
           base.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive) || base.endsWith(QLatin1String(".db"), Qt::CaseInsensitive);
}

bool hayAcompanantes(const QString& archivo)
{
    for (const char* sufijo : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(archivo + QLatin1String(sufijo))) return true;
    return false;
}

// A database of an earlier version lies in the data folder itself, where the dialogs browse: it
// moves to its own folder. Only a closed, whole file moves. SQLite itself first folds its log into
// it and, as the last one out, deletes the -wal and -shm; when they are still there (another
// process holds it open, or SQLite could not finish) it stays where it is this time, because a
// -wal moved apart from its file, or left behind, loses what it holds. Returns the file to open.
QString traerBaseAnterior(const QString& anterior, const QString& nueva)
{
    if (!QFileInfo::exists(anterior) || QFileInfo::exists(nueva)) return nueva;
    const QString nombre = QStringLiteral("zelbo_traslado");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(anterior);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            q = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nombre);
    if (hayAcompanantes(anterior) || !QDir().mkpath(QFileInfo(nueva).absolutePath())) return anterior;
    return QFile::rename(anterior, nueva) ? nueva : anterior;
}

ResultadoArranque terminar(ResultadoArranque r)
{
    QCoreApplication::exit(CodigoSalida(r));
    return r;
}

} // namespace

void InstalarPasosArranque(PasosArranque pasos) { estado().pasos = std::move(pasos); }

void FijarBaseDatosArranque(const QString& baseDatos) { estado().baseDatos = baseDatos.trimmed(); }

void FijarCarpetaDatos(const QString& carpeta)
{
    // The running-copy lock belongs to the folder it was taken in.
    Estado& e = estado();
    if (carpeta != e.carpeta) e.candado.reset();
    e.carpeta = carpeta;
}

QString CarpetaDatos()
{
    const QString& c = estado().carpeta;
    return c.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) : c;
}

QString CarpetaBasesDatos() { return QDir(CarpetaDatos()).filePath(QStringLiteral("BaseDatos")); }

int CodigoSalida(ResultadoArranque r) { return r == ResultadoArranque::Error ? 1 : 0; }

bool ElegirBaseDatos()
{
    ListarBasesDatos();
    // The first position is always offered, even without entries; later empty ones are not.
    QStringList opciones;
    for (int i = 0; i < kOpcionesBaseDatos; ++i)
        if (i == 0 || !varBasesDatos[i].isEmpty()) opciones << varBasesDatos[i];
    const auto& elegir = estado().pasos.elegirBaseDatos;
    const int elegida = elegir ? elegir(opciones) : elegirEntrada(opciones);
    if (elegida < 0 || elegida >= opciones.size()) return false;
    const QString entrada = opciones.at(elegida);
    const QString subclave = QStringLiteral("Sincro\\") + entrada;
    stBaseDatos = LeerRegistro(QStringLiteral("BD"), 4, subclave);
    const QString servidor = LeerRegistro(QStringLiteral("Servidor"), 4, subclave).trimmed();
    if (!servidor.isEmpty()) stServidor = servidor;
    stEntradaBD = entrada;
    return true;
}

DatosConexion DatosConexionArranque()
{
    DatosConexion d;
    if (stServidor.isEmpty()) {
        d.motor = Motor::SQLite;
        d.archivo = esRutaDeArchivo(stBaseDatos) ? QFileInfo(stBaseDatos).absoluteFilePath()
                                                 : QDir(CarpetaBasesDatos()).filePath(stBaseDatos + QStringLiteral(".sqlite"));
        return d;
    }
    d.motor = Motor::PostgreSQL;
    d.servidor = stServidor;
    const int puerto = int(Val(LeerRegistro(QStringLiteral("Puerto"), 2)));
    d.puerto = puerto > 0 ? puerto : 5432;
    d.baseDatos = stBaseDatos;
    d.usuario = LeerRegistro(QStringLiteral("Usuario"), 2).trimmed();
    d.esquema = LeerRegistro(QStringLiteral("Esquema"), 2).trimmed();
    // A server that does not answer must not hold start-up for ever.
    d.opciones = QStringLiteral("connect_timeout=15");
    return d;
}

ResultadoArranque Main()
{
    const PasosArranque& pasos = estado().pasos;

    stRutaApp = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    stRutaDatos = CarpetaDatos() + QLatin1Char('/');
    stVersionWindows = VersionWindows();
    blMultiDB = numeroNoCero(LeerRegistro(QStringLiteral("MULTIDB"), 2));

    if (!blMultiDB && !tomarCandado()) {
        MostrarMensaje(QStringLiteral("El programa ya está en ejecución"), Estilo::Informacion | Estilo::SoloAceptar, kTitulo);
        return terminar(ResultadoArranque::OtraCopia);
    }
    // A new installation prints its documents at once; files already there are the user's.
    plantilla::InstalarPlantillasIniciales(CarpetaDatos());

    blCajaVentas = false;
    inDecimalesCosto = 4;
    blKiosco = false;
    if (LeerValorRegistro(RaizRegistro::Usuario, QString::fromLatin1(Registro::kRaiz), QStringLiteral("Zelbo\\QK\\Settings"),
                          QStringLiteral("KSK")) == QLatin1String("110")) {
        if (pasos.modoKiosco) pasos.modoKiosco(true);
        blKiosco = true;
    }
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    bl800x600 = pantalla && pantalla->size() == QSize(800, 600);

    stBaseDatos = estado().baseDatos.isEmpty() ? LeerRegistro(QStringLiteral("DataBase"), 2) : estado().baseDatos;
    stServidor = LeerRegistro(QStringLiteral("Source"), 2).trimmed();
    const bool baseInstalada = numeroNoCero(LeerRegistro(QStringLiteral("IdSource"), 2));
    const bool vistasInstaladas = numeroNoCero(LeerRegistro(QStringLiteral("IdVSource"), 2));
    const QString tipoEstacion = LeerRegistro(QStringLiteral("IDType"), 2).toUpper();
    stEntradaBD.clear();

    if (blMultiDB && !ElegirBaseDatos()) return terminar(ResultadoArranque::Cancelado);
    if (stBaseDatos.isEmpty()) stBaseDatos = QStringLiteral("Zelbo7");

    DatosConexion datos = DatosConexionArranque();
    // The embedded database has no other station to prepare it: this one is its server.
    const bool embebida = datos.motor == Motor::SQLite;
    if (embebida && !esRutaDeArchivo(stBaseDatos))
        datos.archivo = traerBaseAnterior(QDir(CarpetaDatos()).filePath(stBaseDatos + QStringLiteral(".sqlite")), datos.archivo);
    const bool servidor = tipoEstacion == QLatin1String("SERVIDOR") || embebida;
    try {
        if (embebida) QDir().mkpath(QFileInfo(datos.archivo).absolutePath());
        AbrirConexion(datos);
        // First run: a database without the program's tables is created; one that has them is
        // never replaced.
        if (embebida || (servidor && !baseInstalada)) {
            if (pasos.tieneTablas && pasos.crearBaseDatos && !pasos.tieneTablas()) pasos.crearBaseDatos();
            if (!baseInstalada) GuardarRegistro(QStringLiteral("IdSource"), QStringLiteral("1"), 2);
        }
        // Only the server station prepares a shared database; the others can but stop on one
        // that nobody has prepared, rather than open the log-in over it.
        if (pasos.tieneTablas && !pasos.tieneTablas())
            throw ErrorBaseDatos(QStringLiteral("-1"),
                                 QStringLiteral("La base de datos no tiene las tablas del programa. Las crea el equipo "
                                                "servidor al iniciar, cuando sus ajustes tienen IDType = SERVIDOR e "
                                                "IdSource vacío."));
        if (servidor && !vistasInstaladas) {
            if (pasos.borrarVistas) pasos.borrarVistas();
            if (pasos.crearVistas) pasos.crearVistas();
            GuardarRegistro(QStringLiteral("IdVSource"), QStringLiteral("1"), 2);
        }
    } catch (const ErrorBaseDatos& e) {
        CerrarConexion();
        const QString donde = embebida ? datos.archivo : datos.baseDatos + QStringLiteral(" (") + datos.servidor + QLatin1Char(')');
        MostrarMensaje(QStringLiteral("No se pudo preparar la base de datos ") + donde + QStringLiteral(".\r\n") +
                           e.textoDosLineas(),
                       Estilo::Critico | Estilo::SoloAceptar, kTitulo);
        return terminar(ResultadoArranque::Error);
    }

    CargarPreferencias();

    inCaja = int(Val(LeerRegistro(QStringLiteral("Caja"), 1)));
    lnDocVenta = long(Val(LeerRegistro(QStringLiteral("DocVenta"), 1)));
    // Each run starts from the defaults, so a device taken off the station is off after a restart.
    blImpresoraPOS = Val(LeerRegistro(QStringLiteral("IMPRESORAPOS"), 2)) == 1;
    blImpresoraGen = !blImpresoraPOS && Val(LeerRegistro(QStringLiteral("IMPRESORAGEN"), 2)) == 1;
    blCashDrawerPOS = Val(LeerRegistro(QStringLiteral("CASHDRAWERPOS"), 2)) == 1;
    blCashDrawerGen = !blCashDrawerPOS && Val(LeerRegistro(QStringLiteral("CASHDRAWERGEN"), 2)) == 1;
    blWinsockActivo = false;

    if (pasos.frmInicio) pasos.frmInicio();
    return ResultadoArranque::Listo;
}

} // namespace zelbo
