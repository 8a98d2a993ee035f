/*
 * Drives the screen registry, the access check and the registered dialog entry points through
 * their public functions, with real tables where a database is involved. A screen built in memory
 * is registered, and its rows in Forms, DatosR and ListasR are read back as text and compared. The
 * access and dialog tests stand in for the real windows by registering lambdas, then check what
 * the entry point passes in and what it hands back. Those registrations are global and the lambdas
 * capture test locals by reference, so each has to be cleared with nullptr before its test's
 * locals could be used again.
 */
#include "core/Conexion.h"
#include "ui/EntradasDialogo.h"
#include "core/Globales.h"
#include "ui/RegistroFormularios.h"
#include "support/BaseDatosPrueba.h"
#include "support/DialogosGuion.h"

#include <vector>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

using namespace zelbo;

namespace {

// Column types come from Dialecto rather than a literal, so the same CREATE TABLE text can serve
// whichever engine the test runs on.
QString texto(int largo) { return Dialecto::tipoTexto(largo); }

class FormulariosBD : public prueba::PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone, so without
        // this check the CREATE statements would run with no usable database.
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("CREATE TABLE Forms (IdForm INTEGER NOT NULL PRIMARY KEY, Form %1, Nombre %2)")
                        .arg(texto(100), texto(200)));
        // The two tables differ in their last column: Indice for single controls, Columna for
        // grids.
        for (const char* t : {"DatosR (IdForm INTEGER, Tipo SMALLINT, Control %1, Caption %2, Indice INTEGER)",
                              "ListasR (IdForm INTEGER, Tipo SMALLINT, Control %1, Caption %2, Columna INTEGER)"})
            EjecutarSql(QStringLiteral("CREATE TABLE ") + QString::fromLatin1(t).arg(texto(100), texto(200)));
    }

    // A sale-like screen: a date box with two entries, a client box, a line grid with four.
    void armar(QWidget& w)
    {
        w.setObjectName(QStringLiteral("frmVentas"));
        w.setWindowTitle(QStringLiteral("Ventas"));
        // Entries are separated by semicolons and fields by commas. A leading 1 sends the entry to
        // DatosR and a leading 2 to ListasR; the rest are type, caption and index, so
        // "1,3,Fecha,0" on form 1 becomes 1|3|txtFecha|Fecha|0. The outer spaces are deliberate:
        // the trimming check needs them.
        control<QLineEdit>(w, "txtFecha", "  1,3,Fecha,0;1,34,dd/mm/yy,0  ");
        control<QLineEdit>(w, "txtNit", "1,3,Nit,0");
        control<QLabel>(w, "lblTitulo", "");
        control<QTableView>(w, "mshDetalle", "2,11,Cantidad,0;2,11,Descripción,1;2,11,Monto,2;2,115,SMMonto,2");
    }

    // Creates the control as a child of `w`, which owns and deletes it. The tag is read as UTF-8
    // because captions such as "Descripción" are not plain ASCII.
    template <class T>
    T* control(QWidget& w, const char* nombre, const char* tag)
    {
        auto* c = new T(&w);
        c->setObjectName(QLatin1String(nombre));
        FijarTag(c, QString::fromUtf8(tag));
        return c;
    }

    // Flattens each row to its values joined by '|', in the order the query returns them. A NULL
    // and an empty text look the same here, and a query giving several rows needs an ORDER BY to
    // compare reliably.
    QStringList filas(const QString& sql)
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(sql);
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i) campos << q.value(i).toString();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
};

TEST_P(FormulariosBD, RegistraCamposYColumnasYRepiteIgual)
{
    QWidget w;
    armar(w);
    RegistrarFormulario(&w);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdForm, Form, Nombre FROM Forms")), QStringList{"1|frmVentas|Ventas"});
    const QString datos = QStringLiteral("SELECT IdForm, Tipo, Control, Caption, Indice FROM DatosR ORDER BY Control, Tipo");
    const QString listas = QStringLiteral("SELECT IdForm, Tipo, Control, Caption, Columna FROM ListasR ORDER BY Columna, Tipo, Caption");
    const QStringList esperadoDatos{"1|3|txtFecha|Fecha|0", "1|34|txtFecha|dd/mm/yy|0", "1|3|txtNit|Nit|0"};
    const QStringList esperadoListas{"1|11|mshDetalle|Cantidad|0", "1|11|mshDetalle|Descripción|1",
                                     "1|11|mshDetalle|Monto|2", "1|115|mshDetalle|SMMonto|2"};
    EXPECT_EQ(filas(datos), esperadoDatos);
    EXPECT_EQ(filas(listas), esperadoListas);
    // The tag is trimmed on the control itself.
    EXPECT_EQ(TagDe(w.findChild<QWidget*>(QStringLiteral("txtFecha"))), QStringLiteral("1,3,Fecha,0;1,34,dd/mm/yy,0"));

    // Again, with a new caption holding an apostrophe: same key, caption refreshed, same rows.
    w.setWindowTitle(QStringLiteral("Ventas d'hoy"));
    RegistrarFormulario(&w);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdForm, Form, Nombre FROM Forms")), QStringList{"1|frmVentas|Ventas d'hoy"});
    EXPECT_EQ(filas(datos), esperadoDatos);
    EXPECT_EQ(filas(listas), esperadoListas);

    // A second screen takes the next key.
    QWidget otra;
    otra.setObjectName(QStringLiteral("frmCompras"));
    control<QLineEdit>(otra, "txtNDoc", "1,3,NDoc,0");
    RegistrarFormulario(&otra);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdForm FROM Forms WHERE Form = ?"), {QStringLiteral("frmCompras")}).toInt(), 2);
}

TEST_P(FormulariosBD, SinEtiquetasNoQuedaRegistrada)
{
    prueba::DialogosGuion guion;
    QWidget w;
    armar(w);
    RegistrarFormulario(&w);
    // The search is recursive, so the grid's inner widgets get a blank tag too. Blanks count as no
    // tag, which leaves the screen with nothing to register.
    for (QWidget* c : w.findChildren<QWidget*>()) FijarTag(c, QStringLiteral("   "));
    guion.responder(Respuesta::Aceptar);
    RegistrarFormulario(&w);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No se puede hacer referencia\ra este formulario."));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Palvek"));
    // The first registration had filled all three tables, so zero rows shows that the second one
    // removed them, not merely that it added none.
    for (const char* t : {"Forms", "DatosR", "ListasR"})
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt(), 0) << t;
}

TEST_P(FormulariosBD, EtiquetaMalFormadaDejaLaAnterior)
{
    QWidget w;
    armar(w);
    RegistrarFormulario(&w);
    auto* malo = control<QLineEdit>(w, "txtMalo", "1,300,Total,0");
    EXPECT_THROW(RegistrarFormulario(&w), ErrorBaseDatos);
    // The counts are those of the first registration, two entries of txtFecha plus one of txtNit,
    // and four of the grid: the failed attempt neither deleted nor added rows.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM DatosR")).toInt(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ListasR")).toInt(), 4);
    // An entry short of fields takes the missing ones from its start again: "1,25" reads as 1,25,1,25.
    FijarTag(malo, QStringLiteral("1,25"));
    RegistrarFormulario(&w);
    // Filled up to 1,25,1,25, the entry goes to DatosR with type 25, caption "1" and index 25,
    // hence "1/25".
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Caption || '/' || " ) + Dialecto::aTexto(QStringLiteral("Indice")) +
                       QStringLiteral(" FROM DatosR WHERE Control = 'txtMalo'")).toString(),
              QStringLiteral("1/25"));
}

ZELBO_INSTANCIAR_BD(FormulariosBD);

class AutorizarBD : public prueba::PruebaBD {
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EjecutarSql(QStringLiteral("CREATE TABLE Usuarios (IdUsuario INTEGER NOT NULL PRIMARY KEY, IdEmpleado SMALLINT, Nombre %1)")
                        .arg(texto(100)));
        EjecutarSql(QStringLiteral("INSERT INTO Usuarios VALUES (1, 1, 'Sara'), (2, 0, 'Juan'), (3, 2, 'Lia')"));
    }
    // The callback and the current user are globals that would carry over into the next test, and
    // the callback refers to locals of a test that has ended.
    void TearDown() override
    {
        RegistrarAutorizarAcceso(nullptr);
        sgIdUsuario = 0;
        PruebaBD::TearDown();
    }
};

TEST_P(AutorizarBD, SoloElMismoRolPasaSinDialogo)
{
    QList<int> pedidos;
    bool concede = false;
    RegistrarAutorizarAcceso([&](quint8 rol) {
        pedidos << rol;
        return concede;
    });
    struct Caso {
        int usuario;
        quint8 rol;
        bool dialogo;
    };
    // The role asked for is compared with the user's IdEmpleado: user 1 holds 1, so role 1 passes
    // and role 2 asks. User 99 has no row, and asking for role 0 checks that a missing user is not
    // taken for one holding role 0. While `concede` is false, a case that asks is also refused.
    for (const Caso& c : {Caso{1, 1, false}, Caso{1, 2, true}, Caso{2, 1, true}, Caso{3, 2, false}, Caso{99, 0, true}}) {
        SCOPED_TRACE(c.usuario);
        pedidos.clear();
        sgIdUsuario = c.usuario;
        EXPECT_EQ(AutorizarAcceso(c.rol), !c.dialogo);
        // Compared as a standard vector: Qt 6.4 compares two empty lists with memcmp on null
        // pointers, which the undefined-behaviour sanitizer reports.
        EXPECT_EQ(std::vector<int>(pedidos.begin(), pedidos.end()), c.dialogo ? std::vector<int>{c.rol} : std::vector<int>{});
    }
    // User 2 holds role 0, so access to role 1 can come from nothing but the callback's answer.
    concede = true;
    sgIdUsuario = 2;
    EXPECT_TRUE(AutorizarAcceso(1));

    // Nobody registered the authorisation: the user is told and nothing is granted.
    RegistrarAutorizarAcceso(nullptr);
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    EXPECT_FALSE(AutorizarAcceso(1));
    EXPECT_EQ(guion.mensajes.size(), 1);
}

ZELBO_INSTANCIAR_BD(AutorizarBD);

TEST(EntradasDialogoTest, BuscarEnListaRecortaYCopiaColumnas)
{
    int llamadas = 0;
    QString recibido;
    // Plays the search window: it reports the key through `id` and further columns through the
    // shared lnIdsExtra. The loop writes as many values as that array holds, so it relies on
    // BuscarEnLista having sized it to the caller's list first.
    RegistrarBuscarEnLista([&](quint8 tipo, const QString& t, int& id) {
        ++llamadas;
        recibido = t;
        if (t == QLatin1String("nada")) return QString(); // cancelled: Id stays -1
        id = 40 + tipo;
        for (int i = 0; i < lnIdsExtra.size(); ++i) lnIdsExtra[i] = 100 + i;
        return QStringLiteral("Cliente %1").arg(id);
    });

    int id = 0;
    QString busca = QStringLiteral("  ana ");
    // The -5 filler is a value neither outcome produces, so an entry left uncopied would show.
    QList<int> ids(3, -5);
    EXPECT_EQ(BuscarEnLista(2, id, busca, ids), QStringLiteral("Cliente 42"));
    EXPECT_EQ(busca, QStringLiteral("ana"));
    EXPECT_EQ(recibido, QStringLiteral("ana"));
    EXPECT_EQ(id, 42);
    EXPECT_EQ(ids, (QList<int>{100, 101, 102}));

    // Nothing chosen: zeros come back.
    busca = QStringLiteral("nada");
    EXPECT_EQ(BuscarEnLista(2, id, busca, ids), QString());
    EXPECT_EQ(id, -1);
    EXPECT_EQ(ids, (QList<int>{0, 0, 0}));

    // No further columns asked: the shared array is not reset.
    lnIdsExtra = {7, 8};
    QList<int> ninguno;
    busca = QStringLiteral("nada");
    // The callback returns before writing to lnIdsExtra for "nada", so any change to 7, 8 would
    // come from BuscarEnLista itself.
    BuscarEnLista(2, id, busca, ninguno);
    EXPECT_EQ(lnIdsExtra, (QList<int>{7, 8}));
    EXPECT_TRUE(ninguno.isEmpty());
    RegistrarBuscarEnLista(nullptr);
}

TEST(EntradasDialogoTest, ClientesChequesYEgresos)
{
    QList<int> vendedores;
    // Records the seller it is given: BuscarCliente passes 0, and BuscarClienteVendedor passes its
    // argument on.
    RegistrarBuscarCliente([&](qint16 v) {
        vendedores << v;
        return v == 0 ? 5 : -1;
    });
    EXPECT_EQ(BuscarCliente(), 5);
    EXPECT_EQ(BuscarClienteVendedor(12), -1);
    EXPECT_EQ(vendedores, (QList<int>{0, 12}));
    RegistrarBuscarCliente(nullptr);

    // Accepted: the dialog's data comes back; cancelled: the caller's data is untouched,
    // even when the dialog scribbled on what it was given.
    bool acepta = true;
    // Set to a non-zero value so that the check inside the callback proves DialogoCheque clears it
    // before the dialog runs.
    byLlamada = 1;
    RegistrarDialogoCheque([&](QVariantList& d) {
        EXPECT_EQ(byLlamada, 0);
        EXPECT_EQ(d.size(), 6);
        d[0] = QStringLiteral("3");
        d[2] = QStringLiteral("000123");
        return acepta;
    });
    QVariantList cheque{QVariant(), QDate(2024, 5, 1), QString(), QStringLiteral("Banco"), QString(), 150.5};
    EXPECT_TRUE(DialogoCheque(cheque));
    EXPECT_EQ(cheque[0].toString(), QStringLiteral("3"));
    EXPECT_EQ(cheque[2].toString(), QStringLiteral("000123"));
    acepta = false;
    QVariantList otro{QVariant(), QDate(2024, 5, 1), QString(), QString(), QString(), 10};
    const QVariantList antes = otro;
    EXPECT_FALSE(DialogoCheque(otro));
    EXPECT_EQ(otro, antes);
    RegistrarDialogoCheque(nullptr);

    // Not registered yet: the user is told, nothing changes.
    prueba::DialogosGuion guion;
    // One answer for each of the two calls below that find no callback, since each shows its own
    // message.
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    EXPECT_FALSE(DialogoEgresoCaja(otro));
    EXPECT_EQ(otro, antes);
    int id = 9;
    QString t = QStringLiteral("a");
    EXPECT_EQ(BuscarEnLista(1, id, t), QString());
    // The 9 set beforehand is replaced even though no search took place, so callers can read -1 as
    // nothing chosen in this case too.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(guion.mensajes.size(), 2);
}

} // namespace
