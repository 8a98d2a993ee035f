// The small sale dialogs: supervisor authorisation and kind of a discount, the seller code and
// the shared sale notes.

#include "core/Claves.h"
#include "core/Conexion.h"
#include "core/Registro.h"
#include "sales/frmCodigoV.h"
#include "sales/frmDesc.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace zelbo;

namespace {

// Drives the discount dialog frmDesc and the seller dialog frmCodigoV with simulated keys over a
// seeded test database, then checks messages, visible widgets, results and stored rows. SetUp
// prepares users and sellers that differ in a column or two, so that a refusal can be traced to
// its cause. Each DialogosGuion holds the answers to message boxes, which the tests queue before
// the key or call that raises the box, and records the messages shown. The seller result and
// cancel flag are static members of frmCodigoV, so they outlive any one dialog.
class DialogosVenta : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or skip in the base SetUp only ends that function, so it has to be
        // checked here before any SQL runs.
        if (HasFatalFailure() || IsSkipped()) return;
        Registro::usarArchivo(carpeta() + QStringLiteral("/ajustes.ini"));
        const QString clave = HashClave(QStringLiteral("secreta"));
        EjecutarSql(QStringLiteral("UPDATE Usuarios SET Clave = ?, IdEmpleado = 0 WHERE IdUsuario = 1"), {clave});
        // Every row shares one password, and each refused user differs from Super in a single
        // deciding column: Inactivo has Estado 0, Nulo has Estado NULL and Cajero has IdEmpleado
        // 0.
        EjecutarSql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Clave, Permisos, Estado) VALUES "
                                   "(2, 1, 'S', 'Super', ?, '', 1), (3, 1, 'I', 'Inactivo', ?, '', 0), (4, 0, 'C', 'Cajero', ?, '', 1), "
                                   "(5, 1, 'N', 'Nulo', ?, '', NULL)"),
                    {clave, clave, clave, clave});
        EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado, Codigo) VALUES "
                                   "(7, 'Eva', 'Ruiz', 1, 1, '77'), (8, 'Sus', 'Pendido', 1, 0, '88')"));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp returned early, so this must also work when the
        // ini file was never set.
        Registro::usarArchivo(QString());
        PruebaEsquema::TearDown();
    }
};

TEST_P(DialogosVenta, AutorizacionDelSupervisor)
{
    struct Caso {
        const char* usuario;
        const char* clave;
        QString mensaje; // empty: authorised
    };
    // The padded " secreta " must still match, so outer spaces in the password do not count. The
    // name with quotes has to be looked up as plain text and found unknown.
    const Caso casos[] = {
        {"Super", " secreta ", QString()},
        {"Administrador", "secreta", QString()}, // any role
        {"Inactivo", "secreta", QStringLiteral("Acceso denegado.")},
        {"Nulo", "secreta", QStringLiteral("Acceso denegado.")},
        {"Cajero", "secreta", QStringLiteral("Acceso denegado.")},
        {"Super", "otra", QStringLiteral("Clave no válida.")},
        {"Nadie' OR '1'='1", "secreta", QStringLiteral("Usuario no válido.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.usuario);
        prueba::DialogosGuion guion;
        // Only refused cases show a box, so only they need an answer. A new script per case keeps
        // mensajes[0] tied to the current user.
        if (!c.mensaje.isEmpty()) guion.responder(Respuesta::Aceptar);
        frmDesc f;
        f.show();
        f.txtUsuario->setText(QString::fromUtf8(c.usuario));
        f.txtClave->setText(QString::fromUtf8(c.clave));
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_EQ(f.picDesc->isVisible(), c.mensaje.isEmpty());
        EXPECT_EQ(guion.mensajes.isEmpty() ? QString() : guion.mensajes[0].texto, c.mensaje);
    }
}

TEST_P(DialogosVenta, TipoDelDescuento)
{
    prueba::DialogosGuion guion;
    frmDesc f;
    f.picDesc->show(); // a caller without authorisation
    f.show();
    QTest::keyClick(&f, Qt::Key_Return); // both empty before: no message
    // F2 switches the kind and drops the amount, so 5 in money is not carried over as 5 percent.
    f.setValor(Dinero(5));
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(f.formato(), frmDesc::kFormatoPorcentaje);
    EXPECT_EQ(f.valor(), Dinero());
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(f.formato(), frmDesc::kFormatoMoneda);
    f.txtDesc->setText(QStringLiteral("12.5"));
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_FALSE(f.Cancelo);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.valor(), Dinero::desdeTexto(QStringLiteral("12.5")));
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

TEST_P(DialogosVenta, CodigoDeVendedorYNotas)
{
    frmCodigoV::Cancelo = true; // as left by a cancelled earlier use
    prueba::DialogosGuion guion;
    {
        frmCodigoV f;
        f.show();
        // One answer for each refused code below, the suspended 88 and then the unknown one.
        guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
        f.txtCodigo->setText(QStringLiteral("88"));
        QTest::keyClick(f.txtCodigo, Qt::Key_Return);
        f.txtCodigo->setText(QStringLiteral("77' OR '1'='1"));
        QTest::keyClick(f.txtCodigo, Qt::Key_Return);
        EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Vendedor suspendido temporalmente."));
        EXPECT_EQ(guion.mensajes.at(1).texto, QStringLiteral("El Código no existe."));
        // Refused codes leave the static flag true; it turns false once 77 is found, before the
        // second Enter closes the dialog.
        EXPECT_TRUE(frmCodigoV::Cancelo);
        f.txtCodigo->setText(QStringLiteral("77"));
        QTest::keyClick(f.txtCodigo, Qt::Key_Return);
        EXPECT_EQ(f.txtVendedor->text(), QStringLiteral("Eva Ruiz"));
        EXPECT_EQ(frmCodigoV::IDVENDEDOR, 7);
        EXPECT_FALSE(frmCodigoV::Cancelo);
        QTest::keyClick(f.txtVendedor, Qt::Key_Return); // notes off: accepted at once
        EXPECT_FALSE(f.isVisible());
    }
    // Notes switched on with F7: a typed note joins the shared list once.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        frmCodigoV f;
        f.show();
        // F7 is pressed in the first round only. The second dialog must open with notes already
        // on, which it can only know from the stored setting checked after the loop.
        if (vez == 0) QTest::keyClick(&f, Qt::Key_F7);
        EXPECT_TRUE(f.lblNotas->isVisible());
        f.txtCodigo->setText(QStringLiteral("77"));
        QTest::keyClick(f.txtCodigo, Qt::Key_Return);
        guion.responder(Respuesta::Si);
        QTest::keyClick(f.txtVendedor, Qt::Key_Return);
        EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Desea agregar notas para esta venta?"));
        ASSERT_TRUE(f.dcbNotas->isVisible());
        // Both rounds enter the same text with outer spaces, yet the count below is 1: the note is
        // stored trimmed and a repeat adds no row.
        f.dcbNotas->setEditText(QStringLiteral("  Entregar en la tarde "));
        QTest::keyClick(f.dcbNotas->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.dcbNotas->currentText().trimmed(), QStringLiteral("Entregar en la tarde"));
    }
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Misc WHERE Valor1 = '2' AND Descripcion = 'Entregar en la tarde'")).toInt(), 1);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Notas"), 3, QStringLiteral("CodigoV")), QStringLiteral("1"));

    // Shift+Delete removes a listed note after asking.
    frmCodigoV f;
    // The note saved by the earlier dialogs is the only one, so index 0 selects it. The method is
    // called directly here; the next test goes through the key.
    f.dcbNotas->setCurrentIndex(0);
    guion.responder(Respuesta::Si);
    f.EliminarNota();
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Misc")).toInt(), 0);
}

// Shift+Delete on a note the database refuses to delete shows the error and keeps the dialog
// and its list as they were.
TEST_P(DialogosVenta, NotaQueNoSePuedeBorrar)
{
    // The row must exist before the dialog is built, since the list is expected to hold it
    // already.
    EjecutarSql(QStringLiteral("INSERT INTO Misc (IdMisc, Misc, Descripcion, Valor1) VALUES (1, '', 'Sin cebolla', '2')"));
    prueba::DialogosGuion guion;
    frmCodigoV f;
    f.show();
    f.dcbNotas->show();
    f.dcbNotas->setCurrentIndex(0);
    ASSERT_EQ(f.dcbNotas->currentText(), QStringLiteral("Sin cebolla"));
    // Dropping the table after the list is loaded makes the delete itself fail. SQLite's DROP
    // TABLE does not accept CASCADE, hence the two forms.
    EjecutarSql(esSqlite() ? QStringLiteral("DROP TABLE Misc") : QStringLiteral("DROP TABLE Misc CASCADE"));
    // Yes answers the delete question, and Aceptar closes the error box that follows.
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f.dcbNotas, Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("Error"));
    EXPECT_TRUE(f.isVisible());
    // The entry may leave the list only once the database has deleted its row.
    EXPECT_EQ(f.dcbNotas->count(), 1);
}

// TEST_P bodies run only through an instantiation, so without this line none of the tests above
// would execute.
ZELBO_INSTANCIAR_BD(DialogosVenta);

} // namespace
