// The session on both databases: log-in, main window, session close, users, own user,
// supervisor authorisation, backup items and the SQL console.

#include "core/Claves.h"
#include "shell/Arranque.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "ui/EntradasDialogo.h"
#include "core/Registro.h"
#include "ui/RegistroFormularios.h"
#include "core/Globales.h"
#include "core/Respaldo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "shell/PantallasMenu.h"
#include "shell/Respaldos.h"
#include "shell/Sesion.h"
#include "shell/frmConsola.h"
#include "shell/frmInicio.h"
#include "shell/frmMnu.h"
#include "shell/frmPrincipal.h"
#include "shell/frmUsuCla.h"
#include "shell/frmUsuario.h"
#include "shell/frmUsuarios.h"
#include "AyudasShell.h"
#include "support/DialogosGuion.h"
#include "support/MensajesEnVentana.h"
#include "support/EsquemaPrueba.h"
#include "support/MenuPrueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QWindow>

using namespace zelbo;
using prueba::DialogosGuion;

namespace {

// One row of Movimientos as movimientos() reads it. It is filled by position, so the fields must
// keep the order of the columns in that SELECT: a field added or moved here needs the same change
// there.
struct Movimiento {
    int llave;
    int usuario;
    // Kept as text because the tests check how the time was written: with seconds in the session
    // rows, without them in the rows of the users screen.
    QString hora;
    QString tablas;
    QString descripcion;
};

// Fixture for the session tests. It seeds users of different roles and states, puts counters in
// place of the start-up and the end of the program, and answers dialogs through guion. A typical
// test logs in with entrar(), acts on Principal() or Mnu(), and then reads the tables, the
// recorded messages and the counters. Much of the state it touches is global, so what a test
// changes must be put back by SetUp, TearDown or the test itself.
class ShellBD : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone. Without
        // this check the inserts below would go on and run without a usable database.
        if (HasFatalFailure() || IsSkipped()) return;
        // The session lives in globals that outlast a test, so each test starts with nobody logged
        // in and outside kiosk mode.
        sgIdUsuario = 0;
        inRolUsuario = 0;
        stUsuario.clear();
        blKiosco = false;
        Ganchos() = {};
        // Counts the end of the program instead of carrying it out, so the test process goes on
        // and the test can tell an exit (fines) from a new start (arranques).
        Ganchos().finPrograma = [this] { ++fines; };
        // Stands for the start-up that follows a closed session. The close has shut the
        // connection, so it is opened again here; that is why tests can query the tables right
        // after CerrarSesion() but must call reabrir() themselves after an exit.
        Ganchos().arranque = [this] {
            ++arranques;
            reabrir();
        };
        // A static member, so a search replaced by one test would still be there in the next. With
        // null here, BuscarUsuarioPorLaListaDeUsuarios gets the real search list.
        frmUsuarios::buscar = nullptr;
        // Together with the administrator, row 1, these make six users, so the next free id is 7.
        // Ana, Luis and Eva cover the roles 0, 1 and 2. Rosa (Estado 0) and Pepe (Estado NULL) are
        // the two forms of a user who may not enter.
        usuario(2, 0, "Ana", "ana", "clave5", "CtPr,Vnta", 1);
        usuario(3, 1, "Luis", "luis", "clave5", "", 1);
        usuario(4, 2, "Eva", "eva", "clave5", "", 1);
        usuario(5, 1, "Rosa", "rosa", "clave5", "", 0);
        usuario(6, 0, "Pepe", "pepe", "clave5", "", QVariant());
    }
    void TearDown() override
    {
        prueba::DescargarVentanas();
        // The hooks hold lambdas that capture this test object, which is destroyed after TearDown.
        // Left in place they would point at a dead fixture.
        Ganchos() = {};
        frmUsuarios::buscar = nullptr;
        // A test that stops at a failed ASSERT can leave the connection shut. The base TearDown
        // gets an open one in that case too.
        if (!ConexionAbierta()) reabrir();
        PruebaEsquema::TearDown();
    }

    // Inserts a user directly, without the users screen and so without a row in Movimientos. The
    // role goes into IdEmpleado and the password is stored as its hash. A null estado is bound as
    // a null of type int, so the column receives NULL and not 0.
    static void usuario(int id, int rol, const char* nombre, const char* login, const char* clave, const char* permisos,
                        const QVariant& estado)
    {
        EjecutarComando(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Clave, Permisos, Estado, "
                                       "Valor1) VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
                        {id, rol, QString::fromUtf8(nombre), QString::fromUtf8(login), HashClave(QString::fromUtf8(clave)),
                         QString::fromUtf8(permisos), estado.isNull() ? QVariant(QMetaType(QMetaType::Int)) : estado});
    }
    // Gives row 1 a password. Without one the administrator's log-in opens the dialog that asks
    // for a new password, so tests that are not about that dialog call this first.
    static void claveAdministrador(const char* clave)
    {
        EjecutarComando(QStringLiteral("UPDATE Usuarios SET Clave = ? WHERE IdUsuario = 1"), {HashClave(QString::fromUtf8(clave))});
    }
    // The whole log in the order of IdMov, so index 0 is the oldest row and a test can name a row
    // by when it was written.
    static QList<Movimiento> movimientos()
    {
        QList<Movimiento> r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdLLave, IdUsuario, Hora, Tablas, Descripcion FROM Movimientos ORDER BY IdMov"));
        while (q.next())
            r << Movimiento{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString()};
        return r;
    }
    // A NULL or missing value turns into 0, so a 0 from here does not by itself prove that a row
    // was found.
    static int cuenta(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toInt(); }

    // Fills the log-in form and calls Aceptar() directly, without showing the form. After a
    // refusal the form stays alive, so its fields can still be read. After an admission it deletes
    // itself and the QPointer turns null, once the deferred deletions have been delivered.
    QPointer<frmInicio> entrar(const QString& u, const QString& c)
    {
        QPointer<frmInicio> f = new frmInicio;
        f->txtUsuario->setText(u);
        f->txtClave->setText(c);
        f->Aceptar();
        return f;
    }
    // deleteLater() takes effect when its event is delivered, and a test runs no event loop of its
    // own. This delivers those events at once, so a QPointer can be checked on the next line.
    static void eliminarDiferidos() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The script for message boxes and modal dialogs. Answers and callbacks are queued before the
    // action that opens the dialog, and what was shown is recorded for the checks that follow.
    DialogosGuion guion;
    int fines = 0;
    int arranques = 0;
};

// Anchored at both ends, so a time without seconds does not match this pattern and a time with
// seconds does not match the next one.
const QRegularExpression kHoraSegundos(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
const QRegularExpression kHoraMinutos(QStringLiteral("^\\d\\d:\\d\\d$"));

} // namespace

// Runs a table of log-ins through one database, checking for each the message, the session id, the
// greeting and the fate of the form, and at the end the log that all of them left.
TEST_P(ShellBD, InicioDeSesionResultados)
{
    claveAdministrador("maestra");
    // Suspends the administrator, so that his admission in the last case shows that Estado does
    // not hold him back as it does rosa and pepe.
    EjecutarComando(QStringLiteral("UPDATE Usuarios SET Estado = 0 WHERE IdUsuario = 1"));
    struct Caso {
        const char* usuario;
        const char* clave;
        const char* mensaje; // "" when admitted, nullptr when nothing is shown
        int id;
    };
    // The name is trimmed and compared without regard to case ("  ana " and "ANA" both give user
    // 2), while the password is trimmed but keeps its case ("Clave5" is refused). The name with an
    // apostrophe must come out as an unknown user and not as a database error.
    const Caso casos[] = {
        {"", "clave5", nullptr, 0},
        {"ana", "", nullptr, 0},
        {"nadie", "clave5", "Usuario no válido", 0},
        {"o'brien", "clave5", "Usuario no válido", 0},
        {"ana", "Clave5", "Clave no válida", 0},
        {"rosa", "clave5", "Acceso Denegado.", 0},
        {"pepe", "clave5", "Acceso Denegado.", 0}, // Estado NULL
        {"  ana ", " clave5  ", "", 2},
        {"ANA", "clave5", "", 2},
        {"Administrador", "maestra", "", 1}, // admitted although suspended
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        // An admitted case leaves its user's id in the global, and the refused cases expect to
        // find 0.
        sgIdUsuario = 0;
        // The menu is reached through the global Mnu() and outlasts one pass of the loop. It is
        // unloaded so that the next log-in does not meet the one made for the previous user.
        DescargarMnu();
        guion.mensajes.clear();
        // An answer is queued just for the cases that show a message. One left over would be there
        // for the message of a later case.
        if (c.mensaje && *c.mensaje) guion.responder(Respuesta::Aceptar);
        QPointer<frmInicio> f = entrar(QString::fromUtf8(c.usuario), QString::fromUtf8(c.clave));
        if (!c.mensaje) {
            EXPECT_TRUE(guion.mensajes.isEmpty());
        } else if (*c.mensaje) {
            // ASSERT and not EXPECT, because the lines below index the first message and would
            // read past the end of an empty list.
            ASSERT_EQ(guion.mensajes.size(), 1);
            EXPECT_EQ(guion.mensajes[0].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
            EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Acceso"));
        }
        if (c.id == 0) {
            EXPECT_EQ(Principal(), nullptr);
            EXPECT_EQ(sgIdUsuario, 0);
            if (c.mensaje && QString::fromUtf8(c.mensaje) == QLatin1String("Clave no válida")) {
                EXPECT_TRUE(f->txtClave->text().isEmpty());
            }
            // A refused form stays open for another try, so the test removes it before the next
            // case.
            delete f.data();
            continue;
        }
        ASSERT_NE(Principal(), nullptr);
        EXPECT_EQ(sgIdUsuario, c.id);
        // The greeting shows the name as typed, trimmed and in capitals: "  ana " gives
        // "Bienvenido ANA".
        EXPECT_EQ(Principal()->lblMensaje->text(), QStringLiteral("Bienvenido ") + QString::fromUtf8(c.usuario).trimmed().toUpper());
        // Deleting the main window directly is no session close and writes no row, which keeps the
        // count of the log below at one row for each admission.
        delete Principal();
        eliminarDiferidos();
        EXPECT_TRUE(f.isNull());
    }
    const QList<Movimiento> m = movimientos();
    // Three cases are admitted, so there are three rows: the refused ones log nothing. The
    // administrator was the last case, hence his id in m[2].
    ASSERT_EQ(m.size(), 3);
    for (const Movimiento& x : m) {
        EXPECT_EQ(x.llave, 0);
        EXPECT_EQ(x.descripcion, QStringLiteral("Inicio de sesión"));
        EXPECT_EQ(x.tablas, QStringLiteral("0"));
        EXPECT_TRUE(kHoraSegundos.match(x.hora).hasMatch()) << x.hora.toStdString();
    }
    EXPECT_EQ(m[2].usuario, 1);
}

// The two ways a log-in can end without a session: leaving with Esc, which depends on kiosk mode,
// and a database that cannot answer.
TEST_P(ShellBD, InicioSalirYErrores)
{
    // Esc: nothing in kiosk mode; otherwise the connection closes and the program ends.
    blKiosco = true;
    QPointer<frmInicio> f = new frmInicio;
    QTest::keyClick(f->txtUsuario, Qt::Key_Escape);
    EXPECT_EQ(fines, 0);
    EXPECT_TRUE(ConexionAbierta());
    blKiosco = false;
    QTest::keyClick(f->txtUsuario, Qt::Key_Escape);
    EXPECT_EQ(fines, 1);
    EXPECT_FALSE(ConexionAbierta());
    // The Esc above has shut the connection and the hook for the end of the program just counts,
    // so the test opens it again for the second half.
    reabrir();
    delete f.data();

    // A database that fails is reported, not taken for a wrong user.
    EjecutarSql(esSqlite() ? QStringLiteral("DROP TABLE Usuarios") : QStringLiteral("DROP TABLE Usuarios CASCADE"));
    guion.responder(Respuesta::Aceptar);
    f = entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    ASSERT_EQ(guion.mensajes.size(), 1);
    // The title and style are what separate a failing database from a wrong user or password,
    // which appear as "Acceso" with an exclamation mark.
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Critico);
    EXPECT_EQ(Principal(), nullptr);
    EXPECT_EQ(f->txtUsuario->text(), QStringLiteral("ana"));
}

// The administrator's first log-in, while his row holds no password: a dialog asks for one,
// refuses bad input without closing, and stores the accepted one. Cancelling it means no session.
TEST_P(ShellBD, PrimerInicioDelAdministradorPideSuClave)
{
    // Builds the callback that works the new password dialog. It tries the pair a, b first; if
    // that is refused it types two that differ and then corrects the confirmation. With "abcd" the
    // first try fails for having 4 characters, the second because Maestra1 is not Maestra2, and
    // the third is accepted. The callback runs later and keeps bare pointers, so pass string
    // literals.
    auto llenar = [](const char* a, const char* b) {
        return [a, b](QDialog& d) {
            auto& c = static_cast<frmClaveNueva&>(d);
            c.txtNewP->setText(QString::fromLatin1(a));
            c.txtConfirm->setText(QString::fromLatin1(b));
            c.btnAceptar->click();
            if (d.result() == QDialog::Accepted) return int(QDialog::Accepted);
            c.txtNewP->setText(QStringLiteral("Maestra1"));
            c.txtConfirm->setText(QStringLiteral("Maestra2"));
            c.btnAceptar->click();
            c.txtConfirm->setText(QStringLiteral("Maestra1"));
            c.btnAceptar->click();
            return d.result();
        };
    };
    // The password typed first does not matter: the row has none yet.
    guion.alAbrir(llenar("abcd", "abcd")).responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    // The dialog opens inside Aceptar(), and the two answers queued above are used up by its two
    // refusals before the log-in goes on.
    entrar(QStringLiteral("Administrador"), QStringLiteral("cualquiera"));
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Clave de 5 caracteres mínimo."));
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Nueva Clave y Confirmar Clave no coinciden."));
    ASSERT_NE(Principal(), nullptr);
    // The column holds a hash, so the stored password is checked through VerificarClave() and not
    // compared as text.
    EXPECT_TRUE(VerificarClave(QStringLiteral("Maestra1"),
                               ValorSql(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = 1")).toString()));
    // isHidden() reads the button's own state and isVisible() also depends on the parents, so this
    // check holds even when the window itself is not on screen.
    for (QPushButton* b : {Principal()->btnSistema, Principal()->btnCatalogos, Principal()->btnOperacion,
                           Principal()->btnAdministracion})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_EQ(Principal()->btnSistema->y(), 270);
    // The buttons show pictures only: each names its menu and key.
    QStringList nombres;
    for (QPushButton* b : {Principal()->btnSistema, Principal()->btnCatalogos, Principal()->btnOperacion,
                           Principal()->btnAdministracion})
        nombres << b->toolTip();
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("Configuración (Alt+S)"), QStringLiteral("Catálogos (Alt+C)"),
                                    QStringLiteral("Operación (Alt+O)"), QStringLiteral("Administración (Alt+A)")}));

    // Cancelling the new password leaves everything as it was.
    delete Principal();
    // Puts the row back to the state before the first log-in, so the dialog comes up again. If the
    // password had been kept, "x" would simply be refused as wrong.
    EjecutarComando(QStringLiteral("UPDATE Usuarios SET Clave = NULL WHERE IdUsuario = 1"));
    DescargarMnu();
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    entrar(QStringLiteral("Administrador"), QStringLiteral("x"));
    EXPECT_EQ(Principal(), nullptr);
    EXPECT_TRUE(ValorSql(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = 1")).isNull());
}

// Which of the four menu buttons appear for a user's rights, and how the column closes up around
// the missing ones.
TEST_P(ShellBD, BotonesVisiblesSegunPermisos)
{
    struct Caso {
        const char* usuario;
        std::array<bool, 4> visibles;
        int arriba;
    };
    // The first button moves down by about half of the 55 pixel step for each button missing,
    // which keeps the column centred: y is 270 with four buttons, 298 with three (ana) and 352
    // with one (luis).
    const Caso casos[] = {
        {"ana", {true, true, true, false}, 298},
        {"luis", {true, false, false, false}, 352},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        DescargarMnu();
        entrar(QString::fromLatin1(c.usuario), QStringLiteral("clave5"));
        frmPrincipal* p = Principal();
        ASSERT_NE(p, nullptr);
        const std::array<QPushButton*, 4> b = {p->btnSistema, p->btnCatalogos, p->btnOperacion, p->btnAdministracion};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(!b[i]->isHidden(), c.visibles[i]) << i;
        EXPECT_EQ(p->btnSistema->y(), c.arriba);
        // The second button follows one step of 55 below the first. Its position is checked just
        // where it is shown.
        if (c.visibles[1]) { EXPECT_EQ(p->btnCatalogos->y(), c.arriba + 55); }
        delete p;
    }
}

// The notice of own cheques on the main window: who sees it, which cheques count, and how a cheque
// is written in the list.
TEST_P(ShellBD, AvisoDeChequesPropios)
{
    // All dates are counted from today, because the notice covers the days that follow the current
    // date; fixed dates would soon fall outside it.
    const QDate hoy = QDate::currentDate();
    // A cheque reaches its bank through a chain of rows: DocPago, then DetalleMovCuenta, then
    // MovCuentas 1, then Cuentas 1. The bank name in the expected line comes from this last one.
    EjecutarComando(QStringLiteral("INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Estado) VALUES (1, 0, '001', 'Banco Uno', 1)"));
    EjecutarComando(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, Fecha, TipoM, Estado) "
                                   "VALUES (1, 0, 1, 3, ?, 2, 1)"),
                    {hoy});
    // Own cheques due in five and in six days, and a cheque of another issuer due today.
    const QList<QVariantList> docs = {{10, 0, 123, hoy.addDays(5), QStringLiteral("Proveedor X")},
                                      {11, 0, 124, hoy.addDays(6), QStringLiteral("Proveedor Y")},
                                      {12, 5, 125, hoy, QStringLiteral("Cliente Z")}};
    // The values in d stand in the order of the placeholders, and d[0], the id of the cheque, is
    // used again for its detail row. Each cheque hangs on the same movement, so just the date and
    // the issuer tell them apart.
    for (const QVariantList& d : docs) {
        EjecutarComando(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, ?, ?, ?, ?, 1)"), d);
        EjecutarComando(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                       "VALUES (1, ?, 3, 1500.5, 1500.5, 1)"),
                        {d[0]});
    }
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    ASSERT_NE(Principal(), nullptr);
    Principal()->ActualizarAvisos();
    EXPECT_TRUE(Principal()->lblAvisos->isHidden()); // without the right "CnCc"
    delete Principal();
    DescargarMnu();

    // The right is written before the log-in, so the session of luis begins with it.
    EjecutarComando(QStringLiteral("UPDATE Usuarios SET Permisos = 'CnCc' WHERE IdUsuario = 3"));
    entrar(QStringLiteral("luis"), QStringLiteral("clave5"));
    frmPrincipal* p = Principal();
    ASSERT_NE(p, nullptr);
    p->ActualizarAvisos();
    EXPECT_FALSE(p->lblAvisos->isHidden());
    // One of the three counts. The fifth day is still inside the limit, the sixth is outside, and
    // the cheque due today belongs to issuer 5 and not to 0.
    EXPECT_EQ(p->lblAvisos->text(), QStringLiteral("Tiene 1 aviso(s) del sistema."));
    p->MostrarAvisos();
    EXPECT_FALSE(p->txtAvisos->isHidden());
    const QStringList lineas = p->txtAvisos->toPlainText().split(QStringLiteral("\n"));
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(lineas[0].trimmed(), QStringLiteral("Cheques propios vencidos / por vencer en los próximos 5 días."));
    // The number is padded to ten digits (123 becomes 0000000123) and the amount gets separators
    // and two decimals (1500.5 becomes Q1,500.50). The date goes through FormatoFecha() here as
    // well, so the month name is the same on both sides.
    EXPECT_EQ(lineas[1], QStringLiteral("Banco Uno\t0000000123\t") + FormatoFecha(hoy.addDays(5), QStringLiteral("dd/MMM/yyyy"))
                             + QStringLiteral("\tQ1,500.50\t\tProveedor X"));
}

TEST_P(ShellBD, VentanaPrincipalLogoYEmpresa)
{
    // The program folder is pointed at the test's own folder, so the logo written below is the one
    // found. The old value is put back at the end.
    const QString rutaAntes = stRutaApp;
    stRutaApp = carpeta() + QLatin1Char('/');
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(carpeta() + QStringLiteral("/Logo.bmp")));
    GuardarRegistro(QStringLiteral("Name"), QStringLiteral("Ferretería El Clavo"), 1);
    {
        // The window lives in its own block and is gone before the settings change for the second
        // one, which must read them afresh.
        frmPrincipal p(QStringLiteral("ana"));
        EXPECT_EQ(p.imgLogo->size(), QSize(40, 20));
        EXPECT_EQ(p.imgLogo->pos(), QPoint(192, 368));
        EXPECT_EQ(p.lblName[0]->text(), QStringLiteral("Ferretería El Clavo"));
        // The company name stands in two labels, and a change to the text must reach both.
        EXPECT_EQ(p.lblName[1]->text(), p.lblName[0]->text());
        EXPECT_TRUE(p.lblSistema->isHidden());
        EXPECT_EQ(p.lblMensaje->text(), QStringLiteral("Bienvenido ANA"));
    }
    // A preferred logo that does not exist leaves the logo empty; several databases show
    // the chosen entry.
    stLogo = carpeta() + QStringLiteral("/no-existe.jpg");
    // With several databases the name shown is the chosen entry and no longer the stored company
    // name, and lblSistema appears with the database and the server. That the stored name is still
    // set makes the difference visible.
    blMultiDB = true;
    stEntradaBD = QStringLiteral("Sucursal Norte");
    stServidor = QStringLiteral("servidor1");
    {
        frmPrincipal p;
        EXPECT_TRUE(p.imgLogo->pixmap().isNull());
        EXPECT_EQ(p.lblName[0]->text(), QStringLiteral("Sucursal Norte"));
        EXPECT_FALSE(p.lblSistema->isHidden());
        EXPECT_EQ(p.lblSistema->text(), QStringLiteral("Base de Datos: Sucursal Norte\rServidor: servidor1"));
    }
    // This fixture's SetUp does not reset these globals, so the test clears them itself. The
    // company name is emptied too, because it sits in stored settings and not in a variable.
    stLogo.clear();
    blMultiDB = false;
    stEntradaBD.clear();
    stServidor.clear();
    stRutaApp = rutaAntes;
    GuardarRegistro(QStringLiteral("Name"), QString(), 1);
}

// Alt+Shift+F2 on the main window makes the registered screens and records their fields in DatosR.
// The test follows one such screen from its capture, through its first opening, to the close of
// the session.
TEST_P(ShellBD, CapturaDeFormularios)
{
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    int hechas = 0;
    // The factory counts how often it runs, which is how the test later proves that opening the
    // screen from the menu reuses the captured one. The tagged field is the one whose row is
    // looked for in DatosR.
    RegistrarPantalla(QStringLiteral("frmCompras"), [&hechas] {
        ++hechas;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmCompras"));
        w->setWindowTitle(QStringLiteral("Compras"));
        auto* total = new QLineEdit(w);
        total->setObjectName(QStringLiteral("txtTotal"));
        FijarTag(total, QStringLiteral("1,1,Total,0"));
        return w;
    });
    guion.responder(Respuesta::Aceptar);
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F2, Qt::AltModifier | Qt::ShiftModifier);
    // The key event is sent straight to the main window, so the test does not depend on which
    // window has the focus.
    QCoreApplication::sendEvent(Principal(), &tecla);
    EXPECT_EQ(hechas, 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM DatosR WHERE Control = 'txtTotal'")), 1);
    EXPECT_TRUE(guion.progresos.contains(QStringLiteral("Capturando datos de Ventas....")));
    EXPECT_TRUE(guion.progresos.contains(QStringLiteral("Capturando datos de Clientes....")));
    EXPECT_FALSE(guion.progresoVisible);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Captura terminada"));
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Capturando Datos"));
    // The captured screen stays loaded, unseen; the menu shows that one instead of making another.
    QPointer<QWidget> compras;
    // The factory keeps no pointer to what it made, so the window is found by its object name.
    // topLevelWidgets() also lists hidden windows, which this one still is.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmCompras")) compras = w;
    ASSERT_FALSE(compras.isNull());
    EXPECT_FALSE(compras->isVisible());
    EXPECT_TRUE(AbrirPantalla(QStringLiteral("frmCompras"), Apertura::Frente));
    EXPECT_EQ(hechas, 1);
    EXPECT_TRUE(compras->isVisible());
    // The session close unloads it with the rest.
    CerrarSesion();
    eliminarDiferidos();
    EXPECT_TRUE(compras.isNull());
    // The registered lambda holds a reference to the local hechas, and the registration outlasts
    // the test. It is replaced before that variable goes out of scope.
    RegistrarPantalla(QStringLiteral("frmCompras"), [] { return nullptr; });
}

// Menu items that depend on preferences, and how many windows the sales items may open: several,
// one brought back, or one for reprints.
TEST_P(ShellBD, VentasReimpresionYPreferencias)
{
    claveAdministrador("maestra");
    entrar(QStringLiteral("Administrador"), QStringLiteral("maestra"));
    frmMnu& m = Mnu();
    // Items of switched-off features stay hidden for the administrator too, and are not offered
    // as rights.
    EXPECT_FALSE(m.Entrada(QStringLiteral("sbmCaja"))->isVisible());
    EXPECT_EQ(m.Entrada(QStringLiteral("sbmCaja"))->data().toString(), QStringLiteral("1"));
    EXPECT_EQ(m.Entrada(QStringLiteral("sbmMisc"))->text(), QStringLiteral("Datos Varios"));
    {
        frmUsuarios f;
        EXPECT_TRUE(f.lstPermisos->findItems(QStringLiteral("Caja de Ventas"), Qt::MatchExactly).isEmpty());
        EXPECT_FALSE(f.lstPermisos->findItems(QStringLiteral("Venta"), Qt::MatchExactly).isEmpty());
    }
    blCajaVentas = true;
    // Changing the flag does nothing to a menu already built; this call carries it over, both when
    // the item appears and when it goes.
    AplicarPreferencias(m);
    EXPECT_TRUE(m.Entrada(QStringLiteral("sbmCaja"))->isVisible());
    // Switched off again, the open cash desk is unloaded.
    QPointer<QWidget> caja;
    // caja is a QPointer captured by reference, so the test holds the window the menu opened and
    // sees when it is destroyed.
    RegistrarPantalla(QStringLiteral("frmCaja"), [&caja] {
        caja = new QWidget;
        return caja.data();
    });
    m.Entrada(QStringLiteral("sbmCaja"))->trigger();
    ASSERT_FALSE(caja.isNull());
    EXPECT_TRUE(caja->isVisible());
    blCajaVentas = false;
    AplicarPreferencias(m);
    // Null with no delivery of deferred deletions in between: the window is already gone when
    // AplicarPreferencias() returns.
    EXPECT_TRUE(caja.isNull());
    RegistrarPantalla(QStringLiteral("frmCaja"), [] { return nullptr; });

    QList<QPointer<QWidget>> ventas;
    // Serves both sales windows and lists them in the order made. The label starts hidden and
    // empty; the menu finds it by its name, writes the window's number in it and shows it.
    const auto fabrica = [&ventas] {
        auto* w = new QWidget;
        auto* l = new QLabel(w);
        l->setObjectName(QStringLiteral("lblContVenta"));
        l->hide();
        ventas << w;
        return w;
    };
    RegistrarPantalla(QStringLiteral("frmVentas"), fabrica);
    RegistrarPantalla(QStringLiteral("frmVentas:reimpresion"), fabrica);
    // The counter is global and gives the windows their numbers. From 0, the three clicks below
    // produce "Venta 1", "Venta 2" and "Venta 3".
    inContVentas = 0;
    blMultiVentas = true;
    for (int i = 0; i < 3; ++i) m.Entrada(QStringLiteral("sbmVnta"))->trigger();
    ASSERT_EQ(ventas.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ventas[i]->windowTitle(), QStringLiteral("Venta %1").arg(i + 1));
        auto* l = ventas[i]->findChild<QLabel*>(QStringLiteral("lblContVenta"));
        EXPECT_EQ(l->text(), QString::number(i + 1));
        EXPECT_FALSE(l->isHidden());
    }
    // With several windows off, the two clicks add just one to the three already made, so the list
    // holds four. The reprint item then adds one more for its two clicks, at index 4.
    blMultiVentas = false;
    m.sbmVnta_Click();
    m.sbmVnta_Click();
    EXPECT_EQ(ventas.size(), 4); // one sales window, brought back
    m.Entrada(QStringLiteral("sbmRIVn"))->trigger();
    m.Entrada(QStringLiteral("sbmRIVn"))->trigger();
    EXPECT_EQ(ventas.size(), 5); // one reprint window per menu form
    EXPECT_EQ(m.frmReimpresionVenta.data(), ventas[4].data());
    // Both factories write into the local list, so they are replaced before the test ends.
    // Deleting through the QPointers is harmless for a window that is already gone, since it then
    // deletes null.
    RegistrarPantalla(QStringLiteral("frmVentas"), [] { return nullptr; });
    RegistrarPantalla(QStringLiteral("frmVentas:reimpresion"), [] { return nullptr; });
    for (const QPointer<QWidget>& w : ventas) delete w.data();
}

// The two ways out of a session. CerrarSesion() closes the windows, writes the close row and
// starts again; Alt+F4 writes the same row and ends the program.
TEST_P(ShellBD, CerrarSesionEscribeYReinicia)
{
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    ASSERT_NE(Principal(), nullptr);
    auto* otra = new QWidget;
    otra->setWindowTitle(QStringLiteral("Otra"));
    PrepararPantalla(otra);
    otra->show();
    QPointer<QWidget> vigilada(otra);
    // With this attribute a closed window is also deleted, so the QPointer turning null proves
    // that the session close reached a window it knows nothing special about.
    otra->setAttribute(Qt::WA_DeleteOnClose);

    CerrarSesion();
    eliminarDiferidos();
    EXPECT_TRUE(vigilada.isNull());
    EXPECT_EQ(Principal(), nullptr);
    EXPECT_EQ(arranques, 1);
    EXPECT_EQ(fines, 0);
    const QList<Movimiento> m = movimientos();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[1].descripcion, QStringLiteral("Cierre de sesión"));
    // The close row still carries ana's id, so it has to be written before the session's user is
    // forgotten. Index 0 is her log-in.
    EXPECT_EQ(m[1].usuario, 2);
    EXPECT_EQ(m[1].tablas, QStringLiteral("0"));
    EXPECT_TRUE(kHoraSegundos.match(m[1].hora).hasMatch());

    // Alt+F4 leaves as "Salir" does: the close row, then the end of the program; no start-up.
    entrar(QStringLiteral("luis"), QStringLiteral("clave5"));
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(Principal(), &altF4);
    eliminarDiferidos();
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(arranques, 1);
    // The end of the program shut the connection and its hook does not open it again, so the log
    // can be read just after this call.
    reabrir();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Cierre de sesión' AND IdUsuario = 3")), 1);
}

// The search list does not outlive the session: a stock list kept from before the close is not
// shown again on the database opened after it (here the same file, with other products).
TEST_P(ShellBD, CerrarSesionDescargaLaListaDeBusqueda)
{
    lista::RegistrarBusquedas();
    // The brand, family and point of sale that the stock list needs around a product; the products
    // below refer to brand 1 and family 1.
    EjecutarSql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    // Adds a product with a code made from its id, such as C7 for id 7, so that the two products
    // differ in id, code and name.
    auto producto = [](int id, const QString& nombre) {
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, "
                                   "Descripcion, Costo, UBase, Estado) VALUES (?, 1, 1, 1, 1, ?, ?, '', 0, 1, 1)"),
                    {id, QStringLiteral("C%1").arg(id), nombre});
    };
    QStringList vistos;
    // Opens the search list and copies what it shows into vistos. The callback reads the rows
    // while the dialog is open and then cancels, so nothing is chosen. vistos is emptied first, or
    // the second search would add to the result of the first.
    auto buscar = [&] {
        vistos.clear();
        guion.alAbrir([&vistos](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            // The column is looked up by its title, so the check does not depend on the order of
            // the columns.
            const int c = l.modelo()->indiceColumna(QStringLiteral("Descripción"));
            for (int r = 0; r < l.filas(); ++r) vistos << l.textoCelda(r, c);
            return int(QDialog::Rejected);
        });
        int id = 0;
        QString texto = QStringLiteral("~1");
        BuscarEnLista(28, id, texto);
    };
    producto(1, QStringLiteral("Arroz"));
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    buscar();
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Arroz")});

    CerrarSesion();
    eliminarDiferidos();
    ASSERT_EQ(arranques, 1);
    EjecutarSql(QStringLiteral("DELETE FROM Productos"));
    producto(7, QStringLiteral("Zanahoria"));
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    buscar();
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Zanahoria")});
}

namespace {
// A window that refuses to close: an ignored close event makes QWidget::close() return false and
// leaves the window open.
class Terca : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};
} // namespace

// One window that refuses stops the whole close. The session must then be as before: main window,
// connection and log untouched, and no restart pending.
TEST_P(ShellBD, UnaVentanaQueNoCierraCancelaElCierre)
{
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    auto* t = new Terca;
    PrepararPantalla(t);
    t->show();
    CerrarSesion();
    EXPECT_NE(Principal(), nullptr);
    EXPECT_FALSE(blReiniciar);
    EXPECT_EQ(arranques, 0);
    EXPECT_TRUE(ConexionAbierta());
    // The close row is not written until the windows have agreed to close, so a cancelled close
    // leaves no trace in the log.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Cierre de sesión'")), 0);
    // It cannot be closed, so it is deleted directly. Left alive, it would stand in the way when
    // the windows are unloaded later.
    delete t;

    // In kiosk mode leaving asks first; cancelling keeps the session.
    blKiosco = true;
    guion.alAbrir([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmMenu"));
        return int(QDialog::Rejected);
    });
    CerrarZelboQK();
    EXPECT_NE(Principal(), nullptr);
    EXPECT_EQ(fines, 0);
    blKiosco = false;
}

// Export and import from the file dialog to the message, in order: both cancelled, a failed
// export, an export that succeeds under a typed name, and an import of a file that is no backup.
TEST_P(ShellBD, ImportarYExportar)
{
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    stBaseDatos = QStringLiteral("Zelbo7"); // the default database, whatever an earlier test left
    // Cancelled dialogs: nothing happens, no message.
    guion.alAbrir([](QDialog&) { return int(QDialog::Rejected); });
    ImportarBaseDatos();
    guion.alAbrir([](QDialog& d) {
        // The proposed name is the database name followed by day, month and year in two digits
        // each: on 5 March 2031 it would be Zelbo7050331.
        EXPECT_TRUE(static_cast<QFileDialog&>(d).selectedFiles().value(0).contains(
            QStringLiteral("Zelbo7") + QDate::currentDate().toString(QStringLiteral("ddMMyy"))));
        return int(QDialog::Rejected);
    });
    ExportarBaseDatos();
    EXPECT_NE(Principal(), nullptr);
    EXPECT_TRUE(guion.mensajes.isEmpty());

    // A backup that fails says so.
    const QString destino = carpeta() + QStringLiteral("/Zelbo7.BAK");
    guion.alAbrir([destino](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(destino);
        return int(QDialog::Accepted);
    });
    guion.responder(Respuesta::Aceptar);
    // With the connection shut on purpose the backup cannot work. It is opened again straight
    // after, because the later steps need the database.
    CerrarConexion();
    ExportarBaseDatos();
    reabrir();
    // A failed export must not leave a file behind that could be taken for a backup.
    EXPECT_FALSE(QFile::exists(destino));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("No se pudo realizar la copia de seguridad.")));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Critico);

    // The proposed name is the database's own; a name typed without extension gets ".BAK", so
    // the import, which lists only such files, finds it again.
    const QString antes = stBaseDatos;
    // Changes just the name the program uses, not the connection, to show where the proposed file
    // name comes from. It is put back once the export is done.
    stBaseDatos = QStringLiteral("Sucursal");
    const QString copias = carpeta() + QStringLiteral("/copias");
    ASSERT_TRUE(QDir().mkpath(copias));
    guion.mensajes.clear();
    guion.alAbrir([copias](QDialog& d) {
        auto& archivo = static_cast<QFileDialog&>(d);
        EXPECT_EQ(QFileInfo(archivo.selectedFiles().value(0)).fileName(),
                  QStringLiteral("Sucursal") + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".BAK"));
        // A folder of its own for this copy, so that the listing further down finds this file and
        // nothing else.
        archivo.setDirectory(copias);
        // The name box of Qt's own file dialog, found by its object name. The text goes in there,
        // as when typed, so that accept() is what completes "semanal" to "semanal.BAK".
        auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(nombre, nullptr);
        if (nombre) nombre->setText(QStringLiteral("semanal"));
        d.accept(); // the dialog's own accept: it adds the default extension
        return d.result();
    });
    guion.responder(Respuesta::Aceptar);
    ExportarBaseDatos();
    stBaseDatos = antes;
    EXPECT_TRUE(QFile::exists(copias + QStringLiteral("/semanal.BAK")));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Copia de seguridad realizada con éxito."));
    guion.alAbrir([copias](QDialog& d) {
        auto& archivo = static_cast<QFileDialog&>(d);
        EXPECT_EQ(archivo.nameFilters(), QStringList{QStringLiteral("Archivos BAK (*.BAK)")});
        EXPECT_EQ(QDir(copias).entryList({QStringLiteral("*.BAK")}, QDir::Files), QStringList{QStringLiteral("semanal.BAK")});
        return int(QDialog::Rejected);
    });
    ImportarBaseDatos();

    // An import closes the session, tries the restore (this file is no backup: reported) and
    // starts again.
    const QString malo = carpeta() + QStringLiteral("/malo.BAK");
    {
        QFile f(malo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when f leaves this block, so the text is on disk before the import
        // reads it.
        f.write("no es una copia");
    }
    guion.mensajes.clear();
    guion.alAbrir([malo](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(malo);
        return int(QDialog::Accepted);
    });
    guion.responder(Respuesta::Aceptar);
    ImportarBaseDatos();
    eliminarDiferidos();
    EXPECT_EQ(Principal(), nullptr);
    // The restore failed, but by then the session was already closed, so the program starts again
    // in any case. The message comes from that failure alone.
    EXPECT_EQ(arranques, 1);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("No se pudo importar la base de datos.")));
    // The close row is there and can be read, so the session was closed in due form before the
    // restore and the failed restore left the database as it was.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Cierre de sesión'")), 1);
}

// A restore says which backup it restored and of when, and starts again at the log-in; nothing
// reaches the connection the close has shut.
TEST_P(ShellBD, RestaurarDiceQueYVuelveAlIngreso)
{
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    ASSERT_NE(Principal(), nullptr);
    Principal()->show();
    Principal()->activateWindow();
    // The rest depends on activation passing between windows, so the main window must really be
    // active before the import begins.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Principal()));
    QStringList textos;
    // Between the restore and the new log-in the window manager hands the activation back to the
    // main window, still closing, as the progress window goes.
    Ganchos().arranque = [this] {
        // Principal() may be null or already destroyed at this point. Looking for the pointer in
        // the list of live windows compares it without using it, and it is used just when found
        // there.
        if (QWidget* p = QApplication::topLevelWidgets().contains(Principal()) ? Principal() : nullptr) {
            p->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(p));
        }
        ++arranques;
        reabrir();
    };
    const QString copia = carpeta() + QStringLiteral("/buena.BAK");
    // Answers the message that the backup itself shows. It is recorded like the others, which is
    // why the list is emptied before the import.
    guion.responder(Respuesta::Aceptar);
    RespaldarBaseDatos(copia);
    ASSERT_TRUE(QFile::exists(copia));
    // Taken before the import, because the message must name the time of the copy and not the time
    // of the restore.
    const QDateTime hecha = QFileInfo(copia).lastModified();
    guion.mensajes.clear();

    // Static because a Qt message handler is a plain function pointer: a lambda that captures
    // cannot serve as one, so it can reach just statics and globals. It keeps its contents into
    // the run on the other database, hence the clear() that follows.
    static QStringList avisos;
    avisos.clear();
    const QtMessageHandler previo = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { avisos << m; });
    guion.alAbrir([copia](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(copia);
        return int(QDialog::Accepted);
    });
    {
        // The message in a window of its own: closing it gives the main window back the activation.
        prueba::MensajesEnVentana ventana(&guion);
        ventana.responder("btnAceptar");
        ImportarBaseDatos();
        eliminarDiferidos();
        // The texts are copied out here because ventana ends with this block, while the check on
        // them comes after it.
        textos = ventana.textos;
    }
    // The previous handler goes back before the checks, so what Qt reports from here on is handled
    // as usual.
    qInstallMessageHandler(previo);

    EXPECT_EQ(Principal(), nullptr);
    EXPECT_EQ(arranques, 1);
    // Qt warns with these words when a query runs on a closed connection. None may appear,
    // although the main window became active again while the connection was shut.
    EXPECT_EQ(avisos.filter(QStringLiteral("not open")), QStringList{});
    EXPECT_EQ(textos, QStringList{QStringLiteral("Base de datos restaurada desde\r\n") + QDir::toNativeSeparators(copia)
                                  + QStringLiteral("\r\ncopia del ") + hecha.toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
}

// What a menu item opens: nothing when no screen is registered, the same window again on a second
// click, and a modal dialog for the user's own data.
TEST_P(ShellBD, MenuAbrePantallasRegistradas)
{
    entrar(QStringLiteral("ana"), QStringLiteral("clave5"));
    frmMnu& m = Mnu();
    m.Ejecutar(QStringLiteral("sbmCtPs")); // nothing registered: nothing opens
    int creadas = 0;
    RegistrarPantalla(QStringLiteral("frmProductos"), [&creadas] {
        ++creadas;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmProductos"));
        return w;
    });
    m.Entrada(QStringLiteral("sbmCtPr"))->trigger();
    m.Entrada(QStringLiteral("sbmCtPr"))->trigger();
    // The second click finds the window of the first and brings it back, so the factory has run
    // once.
    EXPECT_EQ(creadas, 1);
    guion.alAbrir([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmUsuario"));
        return int(QDialog::Rejected);
    });
    m.Entrada(QStringLiteral("subUsAc"))->trigger();
    RegistrarPantalla(QStringLiteral("frmProductos"), [] { return nullptr; });
}

// A screen opened without waiting (the debit note) that is open behind the user's window, chosen
// again from the menu: it is asked to come to the front. What the user types at once goes where
// the window system puts the keyboard: to the note when it comes forward, to his own window when
// it does not (here the note takes no focus, as a window manager that refuses leaves it behind).
TEST_P(ShellBD, PantallaAbiertaElegidaOtraVezVieneAlFrente)
{
    claveAdministrador("maestra");
    entrar(QStringLiteral("Administrador"), QStringLiteral("maestra"));
    // The two passes differ just in whether the note accepts the focus. With true the text must
    // land in suCaja and leave caja empty; with false it is the other way round.
    for (const bool viene : {true, false}) {
        SCOPED_TRACE(viene ? "comes forward" : "left behind");
        QPointer<QWidget> nota;
        QLineEdit* suCaja = nullptr;
        // The factory writes into variables of this pass of the loop, so it is replaced at the end
        // of the pass, before they go out of scope.
        RegistrarPantalla(QStringLiteral("frmNotaDebito"), [&] {
            nota = new QWidget;
            suCaja = new QLineEdit(nota);
            return nota.data();
        });
        prueba::ElegirDelMenu("mnuCfPv", "sbmPvND");
        ASSERT_TRUE(nota && nota->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(nota));
        // The flag is set on the native window, which exists once the note has been shown. It
        // makes the note refuse the focus when it is asked to come forward.
        nota->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, !viene);

        // The user works in a window of his own, over the note.
        QWidget suya;
        auto* caja = new QLineEdit(&suya);
        suya.show();
        suya.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&suya));
        caja->setFocus();

        prueba::ElegirDelMenu("mnuCfPv", "sbmPvND");
        // Typed at once, where the keyboard is for the program by then.
        QWidget* tecleo = QApplication::focusWidget();
        ASSERT_NE(tecleo, nullptr);
        // The keys go to whatever has the focus at that moment, as a real keyboard would do, and
        // not to a box chosen by the test. That is the point being tested.
        QTest::keyClicks(tecleo, QStringLiteral("7501"));
        QLineEdit* donde = viene ? suCaja : caja;
        QLineEdit* otra = viene ? caja : suCaja;
        // Activation comes from the window system and may arrive late, so the text is awaited for
        // up to three seconds instead of being read at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return donde->text() == QLatin1String("7501"); }, 3000))
            << "\"" << donde->text().toStdString() << "\"";
        EXPECT_EQ(otra->text().toStdString(), "");
        EXPECT_EQ(nota->isActiveWindow(), viene);
        RegistrarPantalla(QStringLiteral("frmNotaDebito"), [] { return nullptr; });
        delete nota.data();
    }
}

// The search behind Enter in the name field is the users list of the search list: a name
// found loads its user, a name nobody has offers creating him, a cancel leaves the field as
// the list returns it.
TEST_P(ShellBD, BuscarUsuarioPorLaListaDeUsuarios)
{
    lista::RegistrarBusquedas();
    // The session belongs to the administrator, so the delete button is enabled for luis; nobody
    // can delete the user he is logged in as.
    sgIdUsuario = 1;
    // Queues one use of the search list: choose or cancel. Choosing with no matching row, as for
    // "Marta", brings back no user, and that is what leads to the offer to create one.
    auto responder = [this](bool elegir) {
        guion.alAbrir([elegir](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            l.show(); // the typing goes into the filter row, as when the user sees it
            EXPECT_EQ(l.titulo()->text(), QStringLiteral("Usuarios"));
            if (elegir) l.Elegir();
            else l.Cancelar();
            return d.result();
        });
    };
    frmUsuarios f;
    responder(true);
    f.txtNombre->setText(QStringLiteral("luis"));
    QTest::keyClick(f.txtNombre, Qt::Key_Return);
    EXPECT_EQ(guion.modales, QStringList{QStringLiteral("frmLista")});
    EXPECT_EQ(f.IdUsuario(), 3);
    EXPECT_EQ(f.txtNombre->text(), QStringLiteral("Luis"));
    EXPECT_EQ(f.txtUsuario->text(), QStringLiteral("luis"));
    EXPECT_TRUE(f.btnEliminar->isEnabled());

    f.btnCancelar->click();
    responder(true);
    guion.responder(Respuesta::No);
    f.txtNombre->setText(QStringLiteral("Marta"));
    QTest::keyClick(f.txtNombre, Qt::Key_Return);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el usuario con el nombre\r\nMarta\r\n¿Desea crearlo?"));
    // "No" to the question creates nothing, so the form still stands for no user.
    EXPECT_EQ(f.IdUsuario(), 0);

    responder(false);
    f.txtNombre->setText(QStringLiteral("eva"));
    QTest::keyClick(f.txtNombre, Qt::Key_Return);
    EXPECT_EQ(f.IdUsuario(), 0);
    EXPECT_TRUE(f.txtNombre->text().isEmpty());
    // Still the one message about Marta: a cancelled search does not ask whether to create the
    // user.
    EXPECT_EQ(guion.mensajes.size(), 1);
}

namespace {
// A form filled in without Enter on the name is not wiped by Aceptar: it is asked for as a new
// user and, on "Sí", stored with what was typed.
TEST_P(ShellBD, FormularioLlenoSinEnterNoSePierde)
{
    sgIdUsuario = 1;
    frmUsuarios f;
    f.show();
    // Replaces the search by one that finds nobody, since 0 means no user. The form must then ask
    // whether to create the name typed.
    frmUsuarios::buscar = [](QString&) { return 0; };
    f.txtNombre->setFocus();
    QTest::keyClicks(f.txtNombre, QStringLiteral("Rosa Paz"));
    // Leaves the name with Tab, so the search that Enter would start has not run by the time the
    // button is pressed.
    QTest::keyClick(f.txtNombre, Qt::Key_Tab);
    f.txtUsuario->setFocus();
    QTest::keyClicks(f.txtUsuario, QStringLiteral("rpaz"));
    f.txtClave->setFocus();
    QTest::keyClicks(f.txtClave, QStringLiteral("clave5"));
    guion.responder(Respuesta::Si);
    // A real click and not a call to Aceptar(), so the button and the change of focus take part as
    // they do for a user.
    QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No existe el usuario con el nombre\r\nRosa Paz\r\n¿Desea crearlo?"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'rpaz' AND Nombre = 'Rosa Paz'")), 1);
    // The form is emptied after the user has been stored, not before; the query above found the
    // row with both typed values.
    EXPECT_TRUE(f.txtNombre->text().isEmpty());
}

} // namespace

TEST_P(ShellBD, UsuarioNuevoYValidaciones)
{
    sgIdUsuario = 1;
    struct Caso {
        const char* nombre;
        const char* usuario;
        const char* clave;
        const char* mensaje;
    };
    // " abcd " is long enough as typed but has 4 characters once trimmed. "ANA" clashes with the
    // seeded "ana", so log-in names are compared without regard to case. The last case, with
    // exactly 5 characters, is the shortest password accepted.
    const Caso casos[] = {
        {"administrador", "x", "clave5", "El nombre ADMINISTRADOR está reservado: escriba otro."},
        {"Marta", "ADMINISTRADOR", "clave5", "El usuario ADMINISTRADOR está reservado: escriba otro."},
        {"Marta", "marta", " abcd ", "Clave de 5 caracteres mínimo."},
        {"Marta", "ANA", "clave5", "Ya existe el usuario."},
        {"Marta O'Neil", "marta", "abcde", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion.mensajes.clear();
        frmUsuarios f;
        frmUsuarios::buscar = [](QString&) { return 0; };
        f.txtNombre->setText(QString::fromUtf8(c.nombre));
        // "Sí" to the question whether to create the user. It is queued before Buscar(), which
        // shows the question before it returns.
        guion.responder(Respuesta::Si);
        f.Buscar();
        EXPECT_TRUE(guion.mensajes[0].texto.startsWith(QStringLiteral("No existe el usuario con el nombre\r\n")));
        f.txtUsuario->setText(QString::fromUtf8(c.usuario));
        f.txtClave->setText(QString::fromUtf8(c.clave));
        // The rights are ticked by the text shown in the list; what is saved are their codes,
        // joined without a separator as "CtPrVnta".
        for (int i = 0; i < f.lstPermisos->count(); ++i)
            if (f.lstPermisos->item(i)->text() == QLatin1String("Productos") || f.lstPermisos->item(i)->text() == QLatin1String("Venta"))
                f.lstPermisos->item(i)->setCheckState(Qt::Checked);
        if (*c.mensaje) guion.responder(Respuesta::Aceptar);
        f.Aceptar();
        if (*c.mensaje) {
            ASSERT_EQ(guion.mensajes.size(), 2);
            EXPECT_EQ(guion.mensajes[1].texto, QString::fromUtf8(c.mensaje));
            // Still the administrator and the five seeded users: a refused form writes no row.
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Usuarios")), 6);
            continue;
        }
        EXPECT_EQ(guion.mensajes.size(), 1);
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdUsuario, Nombre, Permisos, Estado, IdEmpleado, Valor1, Clave "
                                                 "FROM Usuarios WHERE Usuario = 'marta'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 7);
        // The apostrophe is stored as an acute accent, so a search for the name with a plain
        // apostrophe would not match this row.
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Marta O´Neil"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("CtPrVnta"));
        EXPECT_EQ(q.value(3).toInt(), 1);
        EXPECT_EQ(q.value(4).toInt(), 0);
        EXPECT_EQ(q.value(5).toString(), QString());
        EXPECT_TRUE(VerificarClave(QStringLiteral("abcde"), q.value(6).toString()));
        EXPECT_TRUE(f.txtNombre->text().isEmpty()); // cleared after saving
    }
    const QList<Movimiento> m = movimientos();
    // The four refused cases log nothing. The single row carries the new user's id, 7, and the id
    // of the user who created him, 1.
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].llave, 7);
    EXPECT_EQ(m[0].usuario, 1);
    EXPECT_EQ(m[0].tablas, QStringLiteral("17"));
    EXPECT_EQ(m[0].descripcion, QStringLiteral("Creación de usuario, Nombre:Marta O´Neil,  usuario:marta"));
    EXPECT_TRUE(kHoraMinutos.match(m[0].hora).hasMatch());
}

// Changes and then deletes an existing user, with ana as the session's user. Both steps leave a
// row in the log; a save without changes does not.
TEST_P(ShellBD, UsuarioExistenteGuardaYElimina)
{
    sgIdUsuario = 2;
    const QString claveAntes = ValorSql(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = 3")).toString();
    {
        frmUsuarios f;
        f.Cargar(3);
        EXPECT_EQ(f.txtUsuario->text(), QStringLiteral("luis"));
        EXPECT_TRUE(f.txtClave->text().isEmpty()); // the stored password is never shown
        EXPECT_EQ(f.cmbRol->currentIndex(), 1);
        EXPECT_TRUE(f.btnEliminar->isEnabled());
        f.Aceptar(); // nothing changed: nothing written
        EXPECT_EQ(movimientos().size(), 0);
        // Loaded again because Aceptar() ends the work on the user even when there was nothing to
        // write.
        f.Cargar(3);
        // Typed and not set by setText(), so the field reports an edit by the user. The keys go to
        // the end of the loaded name and give "Luis Gomez".
        QTest::keyClicks(f.txtNombre, QStringLiteral(" Gomez"));
        f.Aceptar();
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombre, Clave, Permisos FROM Usuarios WHERE IdUsuario = 3"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Luis Gomez"));
    EXPECT_EQ(q.value(1).toString(), claveAntes); // empty field keeps the password
    EXPECT_EQ(q.value(2).toString(), QString());
    ASSERT_EQ(movimientos().size(), 1);
    EXPECT_EQ(movimientos()[0].descripcion, QStringLiteral("Actualización de usuario, Nombre:Luis Gomez,  usuario:luis"));

    // Delete: asked first, then the row and the log.
    {
        frmUsuarios f;
        f.Cargar(3);
        // The first answer, "No", must leave the row in place; the same form then asks again and
        // deletes on "Sí".
        guion.responder(Respuesta::No);
        f.Eliminar();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE IdUsuario = 3")), 1);
        guion.responder(Respuesta::Si);
        f.Eliminar();
        EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Desea eliminar al usuario\r\nluis?"));
        EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("Pregunta"));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE IdUsuario = 3")), 0);
        EXPECT_EQ(f.IdUsuario(), 0);
    }
    ASSERT_EQ(movimientos().size(), 2);
    // The row for a deletion carries 0 as its key and not the deleted id 3, so the name and log-in
    // in the description are what identify the user.
    EXPECT_EQ(movimientos()[1].llave, 0);
    EXPECT_EQ(movimientos()[1].descripcion, QStringLiteral("Eliminación del Usuario, Nombre:Luis Gomez, usuario:luis"));

    // The user of the session cannot delete himself, by button or by the action menu.
    frmUsuarios f;
    f.Cargar(2);
    EXPECT_FALSE(f.btnEliminar->isEnabled());
    // The action menu leads to the deletion without the button, so a disabled button alone is not
    // enough: the rule has to hold in the deletion itself, which answers with a message.
    guion.alAbrir([](QDialog& d) {
        static_cast<frmMenu&>(d).seleccionar(2);
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    guion.responder(Respuesta::Aceptar);
    f.MenuAcciones();
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No puede eliminar el usuario con el que inició la sesión."));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE IdUsuario = 2")), 1);
}

TEST_P(ShellBD, ErrorDeBaseDeDatosAlGuardarSeInforma)
{
    sgIdUsuario = 1;
    // Without the log table, the log row that belongs to saving a user cannot be written, which
    // makes the save fail halfway. SQLite knows no CASCADE here, hence the two statements.
    EjecutarSql(esSqlite() ? QStringLiteral("DROP TABLE Movimientos") : QStringLiteral("DROP TABLE Movimientos CASCADE"));
    frmUsuarios f;
    frmUsuarios::buscar = [](QString&) { return 0; };
    f.txtNombre->setText(QStringLiteral("Marta"));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    f.Buscar();
    f.txtUsuario->setText(QStringLiteral("marta"));
    f.txtClave->setText(QStringLiteral("abcde"));
    f.Aceptar();
    ASSERT_EQ(guion.mensajes.size(), 2);
    // A failed insert must not be reported as a name already taken. The text has to name the
    // missing table, in whatever case the database writes it.
    EXPECT_NE(guion.mensajes[1].texto, QStringLiteral("Ya existe el usuario."));
    EXPECT_TRUE(guion.mensajes[1].texto.contains(QStringLiteral("ovimientos"), Qt::CaseInsensitive));
    // The user and his log row are stored together or not at all: when the log fails, no user
    // stays behind.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'marta'")), 0);
    EXPECT_EQ(f.txtUsuario->text(), QStringLiteral("marta")); // the screen keeps its contents
}

// Report rights are kept as a short code for the category followed by a sum, one value for each
// report. The test goes from the list to the text, back again, and then through the screen.
TEST_P(ShellBD, DerechosDeReportes)
{
    // In Bodegas the reports worth 2 and 4 are granted and the one worth 1 is not, which gives
    // Bdg6. Caja has just its first report, which gives Cja1.
    QList<DerechoReporte> l = {{2, true, "Bodegas", "Egresos"},
                               {4, true, "Bodegas", "Existencia"},
                               {1, false, "Bodegas", "Ingresos"},
                               {1, true, "Caja", "Ingresos"}};
    EXPECT_EQ(GenerarDerechos(l, {QStringLiteral("Bodegas"), QStringLiteral("Caja")}), QStringLiteral("Bdg6,Cja1,"));
    EXPECT_EQ(GenerarDerechos(l, {QStringLiteral("Caja")}), QStringLiteral("Cja1,"));
    EXPECT_EQ(CodigoCategoria(QStringLiteral("Salas de Venta")), QStringLiteral("Sls"));
    EXPECT_EQ(CodigoCategoria(QStringLiteral("Caja")), QStringLiteral("Cja"));

    // From text back to grants: a category the list does not offer grants nothing.
    QList<DerechoReporte> todos = ListaDerechos(CategoriasReportes());
    // Read back, 6 is 4 plus 2, so it grants Existencia and Egresos but not the report worth 1.
    // Tll4 has no match in the list and is dropped, which is why the text generated further down
    // lacks it.
    CargarDerechos(QStringLiteral("Bdg6,Cja1,Tll4,"), todos);
    QStringList concedidos;
    for (const DerechoReporte& d : todos)
        if (d.Valor) concedidos << d.Categoria + QLatin1Char('/') + d.Reporte;
    // Sorted, so the comparison does not depend on the order in which ListaDerechos() returns the
    // reports.
    concedidos.sort();
    EXPECT_EQ(concedidos, (QStringList{"Bodegas/Egresos", "Bodegas/Existencia", "Caja/Ingresos"}));
    EXPECT_EQ(GenerarDerechos(todos, CategoriasReportes()), QStringLiteral("Bdg6,Cja1,"));

    // Unchecking "Reportes" saves no report rights.
    sgIdUsuario = 1;
    frmUsuarios f;
    f.Cargar(2);
    QListWidgetItem* reportes = f.lstPermisos->findItems(QStringLiteral("Reportes"), Qt::MatchExactly).value(0);
    ASSERT_NE(reportes, nullptr);
    reportes->setCheckState(Qt::Checked);
    EXPECT_TRUE(f.lstReportes->isEnabled());
    // Ticking reports in the screen saves their sum under the category's code.
    f.cmbTipoR->setCurrentText(QStringLiteral("Bodegas"));
    for (const char* r : {"Egresos", "Existencia"})
        f.lstReportes->findItems(QString::fromLatin1(r), Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    f.Aceptar();
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Valor1 FROM Usuarios WHERE IdUsuario = 2")).toString(), QStringLiteral("Bdg6,"));
    f.Cargar(2);
    // Looked up again after the reload and not taken from the earlier pointer, which would dangle
    // if the form rebuilds its items.
    reportes = f.lstPermisos->findItems(QStringLiteral("Reportes"), Qt::MatchExactly).value(0);
    EXPECT_EQ(reportes->checkState(), Qt::Checked);
    f.cmbTipoR->setCurrentText(QStringLiteral("Bodegas"));
    EXPECT_EQ(f.lstReportes->findItems(QStringLiteral("Existencia"), Qt::MatchExactly).value(0)->checkState(), Qt::Checked);
    // The reports stay ticked while "Reportes" is unchecked; saving must go by the main right and
    // leave Valor1 empty.
    reportes->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f.lstReportes->isEnabled());
    EXPECT_FALSE(f.cmbTipoR->isEnabled());
    f.Aceptar();
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Valor1 FROM Usuarios WHERE IdUsuario = 2")).toString(), QString());
    // The seeded "CtPr,Vnta" comes back as "CtPrVnta": the text is written anew from the ticked
    // items, and both spellings of the list can be read.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Permisos FROM Usuarios WHERE IdUsuario = 2")).toString(), QStringLiteral("CtPrVnta"));
    EXPECT_EQ(movimientos().size(), 2);
}

TEST_P(ShellBD, AutorizacionDeSupervisor)
{
    claveAdministrador("maestra");
    struct Caso {
        int tipo;
        const char* usuario;
        const char* clave;
        const char* mensaje;
        bool acceso;
        bool cierra;
    };
    // tipo is the role asked for. A wrong name or password leaves the dialog open for another try,
    // while a valid user of another role closes it without access: eva has role 2 and luis role 1.
    // The administrator passes for role 2. An empty password is ignored without a message.
    const Caso casos[] = {
        {1, "luis", "  clave5 ", "", true, true},
        {1, "luis", "CLAVE5", "Clave Incorrecta.", false, false},
        {1, "nadie", "clave5", "El Usuario no existe.", false, false},
        {1, "o'hara", "clave5", "El Usuario no existe.", false, false},
        {1, "rosa", "clave5", "Acceso suspendido temporalmente.", false, false},
        {1, "eva", "clave5", "Usuario sin permiso requeridos.", false, true},
        {0, "luis", "clave5", "Usuario sin permiso requeridos.", false, true},
        {2, "eva", "clave5", "", true, true},
        {2, "Administrador", "maestra", "", true, true},
        {1, "luis", "", nullptr, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.usuario) + " " + std::to_string(c.tipo));
        guion.mensajes.clear();
        frmUsuCla d;
        d.tipo = c.tipo;
        // The dialog is not run modally here, so its end is seen through the finished signal: one
        // emission when it closes, none when it stays open.
        QSignalSpy fin(&d, &QDialog::finished);
        d.txtUser->setText(QString::fromUtf8(c.usuario));
        d.txtPass->setText(QString::fromUtf8(c.clave));
        if (c.mensaje && *c.mensaje) guion.responder(Respuesta::Aceptar);
        // Enter in the password field starts the check, so no button is involved.
        QTest::keyClick(d.txtPass, Qt::Key_Return);
        if (c.mensaje && *c.mensaje) {
            ASSERT_EQ(guion.mensajes.size(), 1);
            EXPECT_EQ(guion.mensajes[0].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Critico);
        } else {
            EXPECT_TRUE(guion.mensajes.isEmpty());
        }
        EXPECT_EQ(d.Acceso, c.acceso);
        EXPECT_EQ(fin.count(), c.cierra ? 1 : 0);
    }
    // Through the seam, as other screens ask for it.
    guion.alAbrir([](QDialog& d) {
        auto& u = static_cast<frmUsuCla&>(d);
        u.txtUser->setText(QStringLiteral("luis"));
        u.txtPass->setText(QStringLiteral("clave5"));
        u.Comprobar();
        return d.result();
    });
    EXPECT_TRUE(MostrarAutorizacion(1));

    // The entry point other screens call: the user's own role passes at once, another role
    // asks.
    PasosArranque pasos;
    // Fills in the start-up steps and connects the functions that other screens call, among them
    // AutorizarAcceso(), which is used below.
    ConectarShell(pasos);
    EXPECT_TRUE(bool(pasos.frmInicio));
    // luis has role 1, so asking for role 1 passes with no dialog; none is scripted for that call.
    // Asking for role 2 opens the dialog, and a cancel there means no access.
    sgIdUsuario = 3;
    EXPECT_TRUE(AutorizarAcceso(1));
    guion.alAbrir([](QDialog& d) {
        EXPECT_EQ(static_cast<frmUsuCla&>(d).tipo, 2);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(AutorizarAcceso(2));
}

TEST_P(ShellBD, AccesoDeProgramador)
{
    // Switches the log-in form to developer access, which also masks the user name, and fills it
    // in. The check is started by a key released in the password field and not by Aceptar(), so
    // the release comes after both texts are set.
    auto probar = [this](const char* usuario, const char* clave) {
        QPointer<frmInicio> f = new frmInicio;
        f->ActivarProgramador();
        EXPECT_EQ(f->txtUsuario->echoMode(), QLineEdit::Password);
        f->txtUsuario->setText(QString::fromLatin1(usuario));
        f->txtClave->setText(QString::fromLatin1(clave));
        QTest::keyRelease(f->txtClave, Qt::Key_3);
        return f;
    };
    // Off while the workstation settings hold no developer.
    QPointer<frmInicio> f = probar("dev", "clave-de-dev");
    EXPECT_EQ(Principal(), nullptr);
    delete f.data();

    // The developer's name and the hash of his password come from the workstation settings and not
    // from Usuarios. The first try, made before they were set, had to fail.
    GuardarRegistro(QStringLiteral("Programador"), QStringLiteral("dev"), 2);
    GuardarRegistro(QStringLiteral("ProgramadorClave"), HashClave(QStringLiteral("clave-de-dev")), 2);
    // One character short of the password: refused, and without a message, since no answer is
    // queued for one.
    f = probar("dev", "clave-de-de");
    EXPECT_EQ(Principal(), nullptr);
    delete f.data();
    guion.responder(Respuesta::Aceptar);
    f = probar("dev", "clave-de-dev");
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¡Acceso de programador activado!"));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Informacion);
    ASSERT_NE(Principal(), nullptr);
    // The greeting carries no name, and the session id stays 0 with nothing in the log, because
    // this access belongs to no row of Usuarios.
    EXPECT_EQ(Principal()->lblMensaje->text(), QStringLiteral("Bienvenido "));
    bool consola = false;
    // Looks through the top-level windows for a visible console, since the log-in opens it without
    // handing back a pointer.
    for (QWidget* w : QApplication::topLevelWidgets()) consola |= qobject_cast<frmConsola*>(w) && w->isVisible();
    EXPECT_TRUE(consola);
    EXPECT_EQ(sgIdUsuario, 0);
    EXPECT_EQ(movimientos().size(), 0);
    // The settings are stored outside the database and would outlast the test, so they are emptied
    // to leave the developer access off.
    GuardarRegistro(QStringLiteral("Programador"), QString(), 2);
    GuardarRegistro(QStringLiteral("ProgramadorClave"), QString(), 2);
}

TEST_P(ShellBD, UsuarioActualCambiaSuClave)
{
    sgIdUsuario = 2;
    struct Caso {
        const char* usuario;
        const char* actual;
        const char* nueva;
        const char* confirmar;
        const char* mensaje;
    };
    // Each refused case fails for a reason of its own: no name, a password in the wrong case, 4
    // characters once trimmed, two new passwords that differ, and a log-in name held by user 3.
    // The last case changes the name and the password together.
    const Caso casos[] = {
        {"", "clave5", "nueva1", "nueva1", "Escriba el usuario con que entrará al sistema."},
        {"ana", "CLAVE5", "nueva1", "nueva1", "Clave no válida."},
        {"ana", "clave5", " abcd ", "abcd", "Clave de 5 caracteres mínimo."},
        {"ana", "clave5", "nueva1", "nueva2", "Nueva Clave y Confirmar Clave no coinciden."},
        {"luis", "clave5", "nueva1", "nueva1", "Ya existe el usuario."},
        {"ana.p", "clave5", "nueva1", "nueva1", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        guion.mensajes.clear();
        frmUsuario f;
        EXPECT_TRUE(f.txtUsuario->isEnabled());
        f.txtUsuario->setText(QString::fromLatin1(c.usuario));
        f.txtPsw->setText(QString::fromLatin1(c.actual));
        f.txtNewP->setText(QString::fromLatin1(c.nueva));
        f.txtConfirm->setText(QString::fromLatin1(c.confirmar));
        if (*c.mensaje) guion.responder(Respuesta::Aceptar);
        f.Aceptar();
        if (*c.mensaje) {
            ASSERT_EQ(guion.mensajes.size(), 1);
            EXPECT_EQ(guion.mensajes[0].texto, QString::fromUtf8(c.mensaje));
            // A refusal leaves the result at 0, so the dialog has not been accepted and the user
            // can correct what he typed.
            EXPECT_EQ(f.result(), 0);
            if (QString::fromUtf8(c.mensaje) == QStringLiteral("Clave no válida.")) { EXPECT_TRUE(f.txtPsw->text().isEmpty()); }
            continue;
        }
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Usuario, Clave FROM Usuarios WHERE IdUsuario = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ana.p"));
    EXPECT_TRUE(VerificarClave(QStringLiteral("nueva1"), q.value(1).toString()));
    const QList<Movimiento> m = movimientos();
    // The five refused cases write nothing. If one had changed the password, "clave5" would no
    // longer be accepted in the case after it.
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].llave, 2);
    EXPECT_EQ(m[0].descripcion, QStringLiteral("Actualización del Usuario ana.p"));

    // The administrator keeps his log-in name.
    claveAdministrador("maestra");
    sgIdUsuario = 1;
    // Built after the session id is set, because the form reads the current user as it is created.
    // The name field is disabled for row 1.
    frmUsuario a;
    EXPECT_FALSE(a.txtUsuario->isEnabled());
}

// The console from choosing a table to running statements. A query replaces the grid, a change
// leaves it alone, and an error is reported both in a message and in the label.
TEST_P(ShellBD, ConsolaEjecutaLoQueSeEscribe)
{
    EjecutarComando(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Tornillos', 1)"));
    frmConsola c;
    // MatchFixedString compares without regard to case, so the table is found whether the database
    // gives its name in capitals or in lower case. The same holds for the column further down.
    EXPECT_FALSE(c.dcbObjetos->findItems(QStringLiteral("usuarios"), Qt::MatchFixedString).isEmpty());
    c.ElegirObjeto(c.dcbObjetos->findItems(QStringLiteral("usuarios"), Qt::MatchFixedString).value(0)->text());
    EXPECT_FALSE(c.dcbColumnas->findItems(QStringLiteral("clave"), Qt::MatchFixedString).isEmpty());

    c.txtInstruccion->setPlainText(QStringLiteral("select * from Familias"));
    c.Ejecutar();
    EXPECT_EQ(c.lblMensaje->text(), QStringLiteral("Comando ejecutado con éxito..."));
    ASSERT_EQ(c.dgrResultado->model()->rowCount(), 1);
    c.txtInstruccion->setPlainText(QStringLiteral("UPDATE Familias SET Familia = 'Clavos'"));
    // Changing the text clears the message at once, so a success shown after Ejecutar() belongs to
    // the statement now in the box and not to the one before.
    EXPECT_TRUE(c.lblMensaje->text().isEmpty());
    c.Ejecutar();
    EXPECT_EQ(c.lblMensaje->text(), QStringLiteral("Comando ejecutado con éxito..."));
    EXPECT_EQ(c.dgrResultado->model()->rowCount(), 1); // the previous result stays
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Familia FROM Familias")).toString(), QStringLiteral("Clavos"));

    guion.responder(Respuesta::Aceptar);
    // Misspelt on purpose, so the database itself rejects it.
    c.txtInstruccion->setPlainText(QStringLiteral("selec * form Familias"));
    c.Ejecutar();
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(c.lblMensaje->text(), QStringLiteral("No se ejecuto el comando..."));

    c.show();
    c.resize(900, 300);
    // Lets the pending show and resize events reach the form, which places its two panels in
    // response. Read before this, the heights could still be the old ones.
    QCoreApplication::processEvents();
    EXPECT_EQ(c.picInstruccion->height(), 300);
    EXPECT_EQ(c.picResultado->height(), 100);
}

// Tests written with TEST_P run just for the parameters they are instantiated with. Without this
// line not one of the tests above would be run.
ZELBO_INSTANCIAR_BD(ShellBD);
