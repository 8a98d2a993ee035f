// The quick client dialog: the three searches, the final consumer, a new client with its log
// row, the seller restriction, the credit check, and BuscarCliente opening it.

#include "core/Conexion.h"
#include "core/Globales.h"
#include "sales/PantallasVentas.h"
#include "sales/ModeloCamposCliente.h"
#include "sales/frmClientesFast.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "support/DialogosGuion.h"
#include "support/FilasPrueba.h"
#include "support/EsquemaPrueba.h"
#include "ui/EntradasDialogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTest>

using namespace zelbo;

namespace {

// Fixture shared by the tests below: each one starts from the base schema plus two known clients,
// and builds its own dialog and its own scripted answers on top of that.
class ClientesFast : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or a skip inside the base SetUp only returns from that function, so it
        // has to be checked here before any SQL runs.
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        // Client 2 is active, has no credit limit (NULL) and is found by code C2. Client 3 has
        // Estado 0, which makes the dialog refuse it as blocked. Tests rely on 3 being the highest
        // seeded id.
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
                                   "VALUES (2, 1, 'Ana', 'López', 'Zona 1', '123', '555', 1, NULL, 30, 'C2'), "
                                   "(3, 1, 'Bloqueado', 'X', '', '456', '', 0, 0, 0, 'C3')"));
    }
    void TearDown() override
    {
        sgIdUsuario = 0;
        // The user id and this registration live outside the fixture object, so both are reset
        // here; otherwise what one test sets would reach the next.
        RegistrarBuscarCliente(nullptr);
        PruebaEsquema::TearDown();
    }
    // The key goes straight to the given field, whichever widget holds the focus.
    static void enter(QLineEdit* campo) { QTest::keyClick(campo, Qt::Key_Return); }
};

TEST_P(ClientesFast, ConsumidorFinalEnSusFormas)
{
    // Each spelling gets a new dialog, so a result left by the previous one cannot make the next
    // pass. No answer is queued because no question is expected.
    for (const char* texto : {"cf", "CF", "c/f", "C/F"}) {
        SCOPED_TRACE(texto);
        prueba::DialogosGuion guion;
        frmClientesFast f;
        f.txtNit->setText(QString::fromLatin1(texto));
        qint16 tecla = 13;
        f.txtNit_KeyPress(tecla); // driven without being shown, as the sales screen does
        EXPECT_TRUE(guion.mensajes.isEmpty());
        // Id 0 alone does not identify the final consumer, since a refused client also leaves 0.
        // The pair of ClienteValido true and id 0 does.
        EXPECT_TRUE(f.ClienteValido);
        EXPECT_EQ(f.llnIdCliente, 0);
    }
    prueba::DialogosGuion guion;
    // The second way in: Enter on an empty code box asks first, and Yes both accepts the final
    // consumer and closes the dialog. The answer is queued before the key because the question
    // comes up while the key is being handled.
    guion.responder(Respuesta::Si);
    frmClientesFast f;
    f.show();
    f.llnIdCliente = 0;
    enter(f.txtCodigo);
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("¿Consumidor Final?"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.llnIdCliente, 0);
}

TEST_P(ClientesFast, ClienteNuevoConSuBitacora)
{
    prueba::DialogosGuion guion;
    frmClientesFast f;
    f.show();
    // Typed in lower case on purpose: the stored NIT is checked as X77 further down.
    QTest::keyClicks(f.txtNit, QStringLiteral("x77"));
    guion.responder(Respuesta::Si);
    enter(f.txtNit);
    // The outer spaces and the apostrophe test the clean-up of names: the row must hold the
    // trimmed text with a backquote in place of the apostrophe.
    QTest::keyClicks(f.txtNombres, QStringLiteral(" Juan O'Hara "));
    // C2 already belongs to client 2, so the first F10 must be refused with the dialog still open.
    // Changing only the code is then enough for the second F10 to store the client.
    QTest::keyClicks(f.txtCodigo, QStringLiteral("C2"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El Código de Cliente ya existe. "));
    EXPECT_TRUE(f.isVisible());
    f.txtCodigo->setText(QStringLiteral("N7"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.isVisible());
    ASSERT_GT(f.llnIdCliente, 3);
    // Address and phone were left empty, so the row must show their defaults, Ciudad and ----,
    // along with a zero limit, zero days and the active state.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombres, Nit, Direccion, Tel, IdTipoC, CreditoMax, Estado, NDias, Codigo FROM Clientes WHERE IdCliente = ?"),
                              {f.llnIdCliente});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Juan O`Hara"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("X77"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Ciudad"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("----"));
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toDouble(), 0);
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toInt(), 0);
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("N7")); // the typed code is kept
    // The limit is shown, never taken: the box says so and takes neither focus nor keys.
    EXPECT_TRUE(f.txtLimite->isReadOnly());
    EXPECT_EQ(f.txtLimite->focusPolicy(), Qt::NoFocus);
    // A box painted in the window colour reads as disabled; the name box is compared next to show
    // that editable fields keep a different background.
    EXPECT_EQ(f.txtLimite->palette().color(QPalette::Base), f.txtLimite->palette().color(QPalette::Window));
    EXPECT_NE(f.txtNombres->palette().color(QPalette::Base), f.txtNombres->palette().color(QPalette::Window));
    QSqlQuery m = EjecutarSql(QStringLiteral("SELECT IdLLave, Tablas, Descripcion, IdUsuario FROM Movimientos"));
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toInt(), f.llnIdCliente);
    EXPECT_EQ(m.value(1).toString(), QStringLiteral("11"));
    // The trailing space is part of the expected text: the name and the surname are joined by a
    // space, and this client has no surname.
    EXPECT_EQ(m.value(2).toString(), QStringLiteral("Creación de cliente Juan O`Hara "));
    // Exactly one log row: the attempt refused for its duplicate code must not have left one.
    EXPECT_FALSE(m.next());
}

TEST_P(ClientesFast, VendedorYCredito)
{
    {
        SCOPED_TRACE("cliente de otro vendedor");
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        frmClientesFast f;
        // With a seller set, a client loads only if VendedoresClientes links the two. No such row
        // exists yet, so the first attempt is refused and the id stays 0.
        f.linVendedor = 5;
        f.txtCodigo->setText(QStringLiteral("C2"));
        qint16 tecla = 13;
        f.txtCodigo_KeyPress(tecla);
        EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Cliente no asignado a Vendedor. "));
        EXPECT_EQ(f.llnIdCliente, 0);
        EjecutarSql(QStringLiteral("INSERT INTO VendedoresClientes (IdVendedor, IdCliente) VALUES (5, 2)"));
        // The code is not typed again: the refusal leaves it in the box, so the same key now finds
        // client 2 through the new link.
        f.txtCodigo_KeyPress(tecla);
        EXPECT_EQ(f.llnIdCliente, 2);
        EXPECT_TRUE(f.ClienteValido);
        EXPECT_EQ(f.txtNombres->text(), QStringLiteral("Ana"));
        EXPECT_TRUE(f.Aceptar()); // a loaded client without edits is simply taken
        // Accepting without edits must write nothing to the log, unlike creating or updating a
        // client.
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(), 0);
    }
    {
        SCOPED_TRACE("cliente bloqueado");
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        frmClientesFast f;
        f.txtNit->setText(QStringLiteral("456"));
        qint16 tecla = 13;
        f.txtNit_KeyPress(tecla);
        EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Cliente bloqueado. "));
        EXPECT_FALSE(f.ClienteValido);
        EXPECT_EQ(f.llnIdCliente, 0);
        // A blocked client also has its NIT cleared, so the box does not keep showing a client
        // that was not taken.
        EXPECT_EQ(f.txtNit->text(), QString());
    }
}

// F1 on a loaded client: balance, arrears counted once per receivable by its latest payment,
// first and last sale, total bought.
TEST_P(ClientesFast, PanelDeInformacion)
{
    // Read once, so that all the due dates and payment dates below are offsets from the same day.
    const QDate hoy = QDate::currentDate();
    EjecutarSql(QStringLiteral("UPDATE Clientes SET CreditoMax = 500 WHERE IdCliente = 2"));
    // The balances add up to 100 + 50 + 30 + 20 + 10 = 210, which leaves 290 of the 500 limit.
    // Arrears take accounts 1, 4 and 5, due before today: 100 + 20 + 10 = 130. Account 2 is due
    // today and account 3 has the 1900-01-01 date, so neither counts.
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, FechaV, Monto) VALUES "
                               "(1, 1, 2, ?, 100, 1, ?, 100), (2, 1, 2, ?, 50, 1, ?, 50), (3, 1, 2, ?, 30, 1, '1900-01-01', 30), "
                               "(4, 1, 2, ?, 20, 1, ?, 60), (5, 1, 2, ?, 10, 1, ?, 15)"),
                {hoy, hoy.addDays(-1), hoy, hoy, hoy, hoy, hoy.addDays(-3), hoy, hoy.addDays(-3)});
    EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Estado) VALUES (5, 0, 1, ?, 4), (6, 0, 2, ?, 3)"), {hoy, hoy});
    // Account 4 has two payments and must still add its 20 once; counting it per payment would
    // give arrears of 150 instead of 130. Account 1 has none, which makes it the one overdue
    // account without payment.
    EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) VALUES "
                               "(10, 4, 1, 0, ?, 15, 0, 1, 5), (11, 4, 1, 0, ?, 25, 0, 1, 6), (12, 5, 1, 0, ?, 5, 0, 1, 1)"),
                {hoy.addDays(-10), hoy.addDays(-5), hoy.addDays(-5)});
    // The dates and the total follow different rules. Sales 1 and 3 give the first and last dates
    // although their amounts are left out of the total, which is 40.1 + 0.2 = 40.30.
    EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdCliente, IdDocRg, NDoc, Fecha, Monto, Estado) VALUES "
                               "(1, 1, 2, 1, '1', '2023-01-01', 999, 4), (2, 1, 2, 1, '2', '2024-02-01', 40.1, 1), "
                               "(3, 1, 2, 1, '3', '2024-05-01', 7, 0), (4, 1, 2, 1, '4', '2024-03-01', 0.2, 6)"));
    prueba::DialogosGuion guion;
    frmClientesFast f;
    f.show();
    QTest::keyClick(&f, Qt::Key_F1); // nothing loaded: nothing happens
    EXPECT_FALSE(f.fmeInfo->isVisible());
    f.txtCodigo->setText(QStringLiteral("C2"));
    guion.responder(Respuesta::No); // the arrears question of the credit check
    enter(f.txtCodigo);
    // The client is set by hand after the No, so the figures checked below do not depend on what
    // that answer left loaded.
    f.ClienteValido = true;
    f.llnIdCliente = 2;
    f.Cliente(2);
    QTest::keyClick(&f, Qt::Key_F1);
    ASSERT_TRUE(f.fmeInfo->isVisible());
    EXPECT_EQ(f.txtCredito->text(), QStringLiteral("Q 500.00"));
    EXPECT_EQ(f.txtSaldo->text(), QStringLiteral("Q 210.00"));
    EXPECT_EQ(f.txtDisponible->text(), QStringLiteral("Q 290.00"));
    EXPECT_EQ(f.txtMora->text(), QStringLiteral("Q 130.00"));
    EXPECT_EQ(f.lblInfoMora->text(), QStringLiteral("1 Cheques rechazados\r\n1 Cuentas vencidas sin abono"));
    EXPECT_EQ(f.txtFecha->text(), QStringLiteral("01/01/2023"));
    EXPECT_EQ(f.txtFechaU->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(f.txtCompras->text(), QStringLiteral("Q 40.30"));
    QTest::keyClick(&f, Qt::Key_Escape); // closes the panel only
    EXPECT_FALSE(f.fmeInfo->isVisible());
    EXPECT_TRUE(f.isVisible());
}

// The custom fields of a loaded client: a renamed field is renamed for every client, a value is
// stored, an empty name is refused, an added field is created; all with the client's update.
TEST_P(ClientesFast, CamposDelCliente)
{
    // Client 2 has a value for the first field only. Both must still appear as rows, with the name
    // in column 0 and the value in column 1.
    EjecutarSql(QStringLiteral("INSERT INTO Campos (IdCampo, Descrip, Identidad, Tipo) VALUES (1, 'CORREO', 1, 1), (2, 'RUTA', 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DatosCampos (IdCampo, IdIdentidad, Dato) VALUES (1, 2, 'a@b')"));
    prueba::DialogosGuion guion;
    frmClientesFast f;
    f.show();
    f.txtCodigo->setText(QStringLiteral("C2"));
    enter(f.txtCodigo);
    ASSERT_EQ(f.llnIdCliente, 2);
    QTest::keyClick(&f, Qt::Key_F1);
    auto* m = f.lrsCampos;
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->item(0, 1)->text(), QStringLiteral("a@b"));
    // Queued before the edit because changing the item raises the message at once, inside setText.
    // The refused name is then put back.
    guion.responder(Respuesta::Aceptar);
    m->item(1, 0)->setText(QString());
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Debe ingresar un nombre para el campo"));
    EXPECT_EQ(m->item(1, 0)->text(), QStringLiteral("RUTA"));
    m->item(0, 0)->setText(QStringLiteral("email"));
    // This field had no value for the client, so saving has to insert a row, not just update one.
    // Values keep their case, while the field name above is stored in capitals.
    m->item(1, 1)->setText(QStringLiteral("Norte"));
    f.AgregarCampo();
    m->item(2, 0)->setText(QStringLiteral("zona"));
    m->item(2, 1)->setText(QStringLiteral("5"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descrip FROM Campos WHERE IdCampo = 1")).toString(), QStringLiteral("EMAIL"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Dato FROM DatosCampos WHERE IdCampo = 2 AND IdIdentidad = 2")).toString(), QStringLiteral("Norte"));
    // The added field gets its id on saving, so its value is reached through the name.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT DatosCampos.Dato FROM DatosCampos JOIN Campos ON Campos.IdCampo = DatosCampos.IdCampo "
                                      "WHERE Campos.Descrip = 'ZONA' AND IdIdentidad = 2")).toString(), QStringLiteral("5"));
    // Only custom fields were edited, yet that counts as a change to the client and is logged as
    // an update.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos")).toString(), QStringLiteral("Actualización de cliente Ana López"));
}

// A name typed and left by a click into another field stays (the window manager moves the focus
// to the clicked field first); F10 then looks it up as Enter in the name box does: the list, and
// for a name not on file "¿Cliente Nuevo?", after which the new client is stored at once. A
// name the list finds loads that client for the user to confirm.
TEST_P(ClientesFast, NombreTecleadoSeBuscaAlConfirmar)
{
    lista::RegistrarBusquedas();
    auto clic = [](QLineEdit* campo) {
        campo->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(campo, Qt::LeftButton);
    };
    for (const bool nuevo : {true, false}) {
        SCOPED_TRACE(nuevo ? "nombre nuevo" : "nombre en la lista");
        prueba::DialogosGuion guion;
        // Return in the list picks Ana's row when the name is on file. Any other dialog is left
        // alone and just reports its current result.
        guion.alAbrir([](QDialog& d) {
            if (auto* l = dynamic_cast<frmLista*>(&d)) QTest::keyClick(l->lista(), Qt::Key_Return);
            return d.result();
        });
        frmClientesFast f;
        f.show();
        f.activateWindow();
        // Focus changes reach the fields only while the window is active, and the checks on
        // leaving the name box depend on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        const QString nombre = nuevo ? QStringLiteral("Maria") : QStringLiteral("Ana");
        clic(f.txtNombres);
        QTest::keyClicks(f.txtNombres, nombre);
        for (QLineEdit* otro : {f.txtApellidos, f.txtDireccion, f.txtNit}) {
            clic(otro);
            EXPECT_EQ(f.txtNombres->text(), nombre);
        }
        clic(f.txtApellidos);
        QTest::keyClicks(f.txtApellidos, QStringLiteral("Gomez"));
        if (nuevo) guion.responder(Respuesta::Si);
        QTest::keyClick(&f, Qt::Key_F10);
        // A single list in the whole run also proves that leaving the name box by a click did not
        // start a search.
        EXPECT_EQ(guion.modales, QStringList{QStringLiteral("frmLista")});
        if (nuevo) {
            ASSERT_EQ(guion.mensajes.size(), 1);
            EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¿Cliente Nuevo?"));
            EXPECT_FALSE(f.isVisible());
            // The surname typed before the lookup must survive it and be stored with the name.
            EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT Nombres, Apellidos FROM Clientes WHERE IdCliente = %1").arg(f.llnIdCliente)),
                      QStringList{QStringLiteral("Maria|Gomez")});
            continue;
        }
        EXPECT_TRUE(guion.mensajes.isEmpty());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.llnIdCliente, 2);
        // The first F10 only loaded the client found; it takes a second one to accept it and
        // close.
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.llnIdCliente, 2);
    }
}

// In the running program BuscarCliente opens this dialog, not the search list's stand-in.
TEST_P(ClientesFast, BuscarClienteAbreElDialogo)
{
    lista::RegistrarBusquedas();
    RegistrarPantallasVentas();
    prueba::DialogosGuion guion;
    guion.alAbrir([](QDialog& d) {
        auto* f = dynamic_cast<frmClientesFast*>(&d);
        // If some other dialog opens, it is rejected here and the checks below fail on the id and
        // the dialog name.
        if (!f) return int(QDialog::Rejected);
        f->txtCodigo->setText(QStringLiteral("C2"));
        QTest::keyClick(f->txtCodigo, Qt::Key_Return);
        QTest::keyClick(f, Qt::Key_F10);
        return f->result();
    });
    EXPECT_EQ(BuscarCliente(), 2);
    EXPECT_EQ(guion.modales, QStringList{QStringLiteral("frmClientesFast")});
}

// TEST_P bodies do not run until the suite is instantiated with its parameters.
ZELBO_INSTANCIAR_BD(ClientesFast);

} // namespace
