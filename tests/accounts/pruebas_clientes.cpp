// The client catalogue driven through its fields and keys: the three look-ups and a new client
// from each, the code proposed from the type, the save with its defaults and checks, the kept
// temporary-credit state, the deletion and its refusals, and the custom fields page.

#include "accounts/Clientes.h"
#include "accounts/frmClientes.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "sales/ModeloCamposCliente.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/EntradasDialogo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace zelbo;
using prueba::ops::entero;

namespace {

QString texto(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toString(); }

// The code proposal reads the type's codes as the server's cast would, without failing on
// a code that is not a whole number.
TEST(CodigoCliente, Propuesta)
{
    const struct {
        const char* caso;
        QVector<QVariant> codigos;
        qint64 contador;
        clientes::PropuestaCodigo esperada;
    } casos[] = {
        {"tipo sin clientes", {}, 9, {1, false}},
        {"enteros", {QStringLiteral("7"), QStringLiteral("12"), QVariant()}, 9, {13, false}},
        {"código vacío cuenta 0", {QString(), QStringLiteral(" 4 ")}, 9, {5, false}},
        {"un código que no es entero", {QStringLiteral("7"), QStringLiteral("A5")}, 9, {10, true}},
        {"decimal", {QStringLiteral("1.5")}, 0, {1, true}},
        {"fuera de 64 bits", {QStringLiteral("99999999999999999999")}, 3, {4, true}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const clientes::PropuestaCodigo p = clientes::ProponerCodigo(c.codigos, c.contador);
        EXPECT_EQ(p.codigo, c.esperada.codigo);
        EXPECT_EQ(p.contador, c.esperada.contador);
    }
}

class Clientes : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (2, 'Mayorista', 1, 40), (3, 'Ruta', 0, 0)"));
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias, Codigo) "
                                   "VALUES (2, 2, 'Ana', 'López', 'Zona 1', '123', '555', 1, 500, 30, '7'), "
                                   "(3, 2, 'Luis', 'Paz', 'Zona 2', '456', '', 2, NULL, 0, '12'), "
                                   "(4, 1, 'Eva', 'Ruiz', '', 'C/F', '', 1, 0, 0, NULL)"));
        EjecutarSql(QStringLiteral("INSERT INTO Campos (IdCampo, Descrip, Identidad, Tipo) VALUES (1, 'CORREO', 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DatosCampos (IdCampo, IdIdentidad, Dato) VALUES (1, 2, 'ana@x')"));
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista({});
        sgIdUsuario = 0;
        PruebaEsquema::TearDown();
    }
    /// The search list answers kind `tipo` with the key `id` (and extra value `extra`).
    static void lista(quint8 tipo, int id, const QString& devuelto, int extra = 0)
    {
        RegistrarBuscarEnLista([=](quint8 t, const QString&, int& Id) {
            EXPECT_EQ(t, tipo);
            Id = id;
            lnIdsExtra = QList<int>{extra};
            return devuelto;
        });
    }
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    static int movimientos() { return entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")); }
};

// A new client begun from the code field: the defaults of an empty tax number, telephone and
// address, type 1 without a type chosen, and the log row.
TEST_P(Clientes, NuevoDesdeElCodigo)
{
    prueba::DialogosGuion guion;
    frmClientes f;
    f.show();
    QTest::keyClicks(f.txtCodigo, QStringLiteral("Z-1"));
    guion.responder(Respuesta::Si);
    enter(f.txtCodigo);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Cliente Nuevo?"));
    ASSERT_TRUE(f.Nuevo());
    EXPECT_EQ(f.focusWidget(), f.txtNombres);
    QTest::keyClicks(f.txtNombres, QStringLiteral(" Juan O'Hara "));
    QTest::keyClick(&f, Qt::Key_F10);
    const int id = entero(QStringLiteral("SELECT IdCliente FROM Clientes WHERE Codigo = 'Z-1'"));
    ASSERT_GT(id, 4);
    EXPECT_EQ(texto(QStringLiteral("SELECT Nombres || '|' || Nit || '|' || Tel || '|' || Direccion || '|' || IdTipoC || '|' || Estado "
                                   "FROM Clientes WHERE IdCliente = ?"),
                    {id}),
              QStringLiteral("Juan O`Hara|C/F|----|Ciudad|1|1"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Tablas || '|' || IdLLave || '|' || Descripcion FROM Movimientos")),
              QStringLiteral("11|%1|Creación de cliente Juan O`Hara ").arg(id));
    EXPECT_FALSE(f.Nuevo() || f.Editando());
    EXPECT_TRUE(f.txtCodigo->text().isEmpty());
}

// Found by tax number and accepted unchanged: nothing is written. "CF" in any case and "C/F"
// are never looked up, even when a client holds them.
TEST_P(Clientes, BusquedasPorNitYNombre)
{
    prueba::DialogosGuion guion;
    frmClientes f;
    f.show();
    f.txtNit->setText(QStringLiteral("456"));
    enter(f.txtNit);
    ASSERT_EQ(f.IdCliente(), 3);
    EXPECT_EQ(f.txtNombres->text(), QStringLiteral("Luis"));
    EXPECT_EQ(f.txtTipoC->text(), QStringLiteral("Mayorista"));
    EXPECT_TRUE(f.chkCredito->isChecked());
    EXPECT_TRUE(f.txtLimite->text().isEmpty());
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(movimientos(), 0) << texto(QStringLiteral("SELECT Descripcion FROM Movimientos")).toStdString();
    EXPECT_EQ(f.IdCliente(), 0);

    for (const char* nit : {"C/F", "cf", "Cf"}) {
        SCOPED_TRACE(nit);
        f.txtNit->setText(QString::fromLatin1(nit));
        guion.responder(Respuesta::No);
        enter(f.txtNit);
        EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("¿Cliente Nuevo?"));
        EXPECT_EQ(f.IdCliente(), 0);
        EXPECT_EQ(f.focusWidget(), f.txtNit);
    }

    // By name: a client with a limit after one without shows its own limit.
    lista(36, 2, QStringLiteral("Ana López"));
    f.txtNombres->setText(QStringLiteral("Ana"));
    enter(f.txtNombres);
    ASSERT_EQ(f.IdCliente(), 2);
    EXPECT_FALSE(f.chkCredito->isChecked());
    EXPECT_EQ(f.txtLimite->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f.rsCampos->item(0, ModeloCamposCliente::Valor)->text(), QStringLiteral("ana@x"));
    // Loaded: Enter in the name field moves on instead of looking up again.
    f.txtNombres->setFocus();
    enter(f.txtNombres);
    EXPECT_EQ(f.focusWidget(), f.txtApellidos);

    // A name not found is offered as a new client.
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    lista(36, 0, QStringLiteral("Pedro"));
    f.txtNombres->setText(QStringLiteral("Pedro"));
    guion.responder(Respuesta::Si);
    enter(f.txtNombres);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No existe el cliente\rPedro \r¿Desea crearlo?"));
    EXPECT_TRUE(f.Nuevo());
    EXPECT_EQ(f.focusWidget(), f.txtApellidos);
}

// The code a type proposes: its clients' highest code plus one while all are whole numbers;
// once one is not, the type's counter plus one, which the save then raises.
TEST_P(Clientes, CodigoPropuestoPorElTipo)
{
    prueba::DialogosGuion guion;
    frmClientes f;
    f.show();
    guion.responder(Respuesta::Si);
    f.txtNit->setText(QStringLiteral("999"));
    enter(f.txtNit);
    QTest::keyClicks(f.txtNombres, QStringLiteral("Nuevo"));
    lista(34, 2, QStringLiteral("Mayorista"), 1);
    f.txtTipoC->setFocus();
    enter(f.txtTipoC);
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("13"));

    EjecutarSql(QStringLiteral("UPDATE Clientes SET Codigo = 'A5' WHERE IdCliente = 3"));
    QTest::keyClick(f.txtTipoC, Qt::Key_Backspace); // typing forgets the type chosen
    EXPECT_EQ(f.IdTipoC(), 0);
    enter(f.txtTipoC);
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("41"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(texto(QStringLiteral("SELECT Codigo || '|' || IdTipoC FROM Clientes WHERE Nit = '999'")), QStringLiteral("41|2"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NCodigo FROM TipoClientes WHERE IdTipoC = 2")), 41);

    // A type whose clients get no code leaves the field to be typed.
    guion.responder(Respuesta::Si);
    f.txtNit->setText(QStringLiteral("998"));
    enter(f.txtNit);
    f.txtCodigo->setText(QStringLiteral("X"));
    lista(34, 3, QStringLiteral("Ruta"), 0);
    f.txtTipoC->setFocus();
    enter(f.txtTipoC);
    EXPECT_TRUE(f.txtCodigo->text().isEmpty());
}

// Another client's code is refused and nothing is written; the client's own code passes;
// the temporary-credit state shows grey and is kept by a save that does not touch it.
TEST_P(Clientes, CodigoAjenoYEstadoTemporal)
{
    prueba::DialogosGuion guion;
    frmClientes f;
    f.show();
    f.txtCodigo->setText(QStringLiteral("12"));
    enter(f.txtCodigo);
    ASSERT_EQ(f.IdCliente(), 3);
    EXPECT_EQ(f.chkHabil->checkState(), Qt::PartiallyChecked);
    f.txtCodigo->selectAll();
    QTest::keyClicks(f.txtCodigo, QStringLiteral("7"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("El Código de Cliente ya existe. "));
    EXPECT_EQ(guion.mensajes.last().estilo, Estilo::Exclamacion);
    EXPECT_EQ(movimientos(), 0);
    EXPECT_EQ(f.IdCliente(), 3);

    f.txtCodigo->selectAll();
    QTest::keyClicks(f.txtCodigo, QStringLiteral("12"));
    EXPECT_EQ(f.txtTelefono->text(), QStringLiteral("----")); // the defaults stay on screen
    f.txtTelefono->selectAll();
    QTest::keyClicks(f.txtTelefono, QStringLiteral("777"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(texto(QStringLiteral("SELECT Tel || '|' || Estado || '|' || Codigo FROM Clientes WHERE IdCliente = 3")), QStringLiteral("777|2|12"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringLiteral("Actualización de cliente Luis Paz"));
    // Reset: the next client starts enabled, not with the other's temporary credit.
    EXPECT_EQ(f.chkHabil->checkState(), Qt::Checked);
}

// Client 1 is never deleted; a client named by a sale is not deleted and nothing is logged;
// a client nothing names goes with its custom-field values, logged.
TEST_P(Clientes, Eliminar)
{
    prueba::DialogosGuion guion;
    frmClientes f;
    f.show();
    f.txtCodigo->setText(QStringLiteral("1"));
    enter(f.txtCodigo);
    ASSERT_EQ(f.IdCliente(), 1);
    EXPECT_FALSE(f.btnEliminar->isEnabled());
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(guion.mensajes.isEmpty());

    prueba::ops::venta(prueba::ops::movimiento(QStringLiteral("Venta")), QStringLiteral("1"), Dinero(10), 1, 3);
    const int antes = movimientos();
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    f.txtCodigo->setText(QStringLiteral("12"));
    enter(f.txtCodigo);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f.txtNombres, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Desea eliminar los datos del cliente\rLuis?"));
    EXPECT_EQ(guion.mensajes.value(1).texto, QStringLiteral("No se puede eliminar el cliente: tiene ventas."));
    EXPECT_EQ(guion.mensajes.value(1).titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(movimientos(), antes);
    EXPECT_EQ(f.IdCliente(), 3);

    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    f.txtCodigo->setText(QStringLiteral("7"));
    enter(f.txtCodigo);
    guion.responder(Respuesta::Si);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE IdCliente = 2")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DatosCampos")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT IdLLave || '|' || Descripcion FROM Movimientos ORDER BY IdMov DESC LIMIT 1")),
              QStringLiteral("0|Eliminación de cliente Ana López"));
}

// The custom fields page: a field added and never named is created as "NUEVO CAMPO"; a rename
// reaches every client; an emptied value stays as ''; an empty name is refused; edits while
// no client is on screen are dropped.
TEST_P(Clientes, CamposPersonalizados)
{
    EjecutarSql(QStringLiteral("INSERT INTO DatosCampos (IdCampo, IdIdentidad, Dato) VALUES (1, 3, 'luis@x')"));
    prueba::DialogosGuion guion;
    frmClientes f;
    f.show();
    // Idle: an edit does not make Accept write anything.
    f.MostrarPagina(1);
    f.rsCampos->item(0, ModeloCamposCliente::Valor)->setText(QStringLiteral("nadie"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(movimientos(), 0);

    f.txtNit->setText(QStringLiteral("123"));
    enter(f.txtNit);
    ASSERT_EQ(f.IdCliente(), 2);
    f.MostrarPagina(1);
    QTest::keyClick(f.dgrCampos, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(f.dgrCampos, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(f.rsCampos->rowCount(), 3);
    QTest::keyClick(f.dgrCampos, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier); // the row added last, not stored yet
    ASSERT_EQ(f.rsCampos->rowCount(), 2);
    f.dgrCampos->setCurrentIndex(f.rsCampos->index(0, 0));
    QTest::keyClick(f.dgrCampos, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier); // a stored field stays
    ASSERT_EQ(f.rsCampos->rowCount(), 2);
    guion.responder(Respuesta::Aceptar);
    f.rsCampos->item(0, ModeloCamposCliente::Campo)->setText(QStringLiteral(" "));
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("Debe ingresar un nombre para el campo"));
    EXPECT_EQ(f.rsCampos->item(0, ModeloCamposCliente::Campo)->text(), QStringLiteral("CORREO"));
    f.rsCampos->item(0, ModeloCamposCliente::Campo)->setText(QStringLiteral("email"));
    f.rsCampos->item(0, ModeloCamposCliente::Valor)->setText(QString());
    QTest::keyClick(&f, Qt::Key_F10);

    EXPECT_EQ(texto(QStringLiteral("SELECT Descrip FROM Campos WHERE IdCampo = 1")), QStringLiteral("EMAIL"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descrip FROM Campos WHERE IdCampo <> 1")), QStringLiteral("NUEVO CAMPO"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DatosCampos WHERE IdCampo = 1 AND IdIdentidad = 2 AND Dato = ''")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DatosCampos WHERE IdCampo <> 1")), 0);
    // Another client sees the new name over his own value.
    f.txtNit->setText(QStringLiteral("456"));
    enter(f.txtNit);
    EXPECT_EQ(f.rsCampos->item(0, ModeloCamposCliente::Campo)->text(), QStringLiteral("EMAIL"));
    EXPECT_EQ(f.rsCampos->item(0, ModeloCamposCliente::Valor)->text(), QStringLiteral("luis@x"));
}

ZELBO_INSTANCIAR_BD(Clientes);

} // namespace
