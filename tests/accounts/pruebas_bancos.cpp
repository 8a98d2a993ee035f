// The bank screens driven through their controls and keys: the account catalogue, deposits and
// withdrawals, cheques in own use and as the dialog (printing only what was stored), the
// reconciliation screen, and a client's cheque from the sale to its collection and annulment.

#include "accounts/PantallasCuentas.h"
#include "accounts/frmCheques.h"
#include "accounts/frmConciliacionC.h"
#include "accounts/frmAnulacionTrans.h"
#include "accounts/frmCuentas.h"
#include "accounts/frmMovCuentas.h"
#include "core/NumeroDocumento.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/PosteoMovBanco.h"
#include "shell/PantallasMenu.h"
#include "support/CuadreCaja.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/CampoNumero.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/Pantalla.h"
#include "ui/PlantillasIniciales.h"
#include "ui/RenderizadorPlantilla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace zelbo;
namespace ops = prueba::ops;

namespace {

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
int contar(const QString& tabla) { return ValorSql(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt(); }
int entero(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toInt(); }
QString texto(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v).toString(); }

QStringList textos(const prueba::DialogosGuion& g)
{
    QStringList r;
    for (const auto& m : g.mensajes) r << m.texto;
    return r;
}

void escribir(QWidget* w, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    QTest::keyClicks(w, t);
}

class BancosPantallas : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Registro::usarArchivo(carpeta() + QStringLiteral("/zelbo.ini"));
        sgIdUsuario = 1;
        blDolares = false;
        byLlamada = 0;
        EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (2, 'Banco Uno', 1), (3, 'Banco Dos', 1)"));
        ops::cuenta(1, QStringLiteral("Cuenta A"), D("1000"));
        EjecutarSql(QStringLiteral("UPDATE Cuentas SET IdEmisor = 2"));
        RegistrarPantallasCuentas();
        RegistrarBuscarEnLista([](quint8, const QString& t, int& id) {
            id = ValorSql(QStringLiteral("SELECT IdCuenta FROM Cuentas WHERE Nombre = ?"), {t}).toInt();
            return id > 0 ? t : QString();
        });
    }
    void TearDown() override
    {
        RegistrarBuscarEnLista(nullptr);
        RegistrarImprimirPlantilla(nullptr);
        RegistrarDialogoCheque(nullptr);
        RegistrarImprimirCheque(nullptr);
        CerrarPantalla(QStringLiteral("frmCheques"));
        blDolares = false;
        Registro::usarArchivo(QString());
        PruebaEsquema::TearDown();
    }
};

// A new account from a typed name: the question, the bank and number, "----" for no
// description, currency 0 with the list hidden, and the log text with its double spaces.
TEST_P(BancosPantallas, CuentaNuevaDesdeElNombre)
{
    prueba::DialogosGuion g;
    g.responder(Respuesta::Si);
    frmCuentas f;
    EXPECT_FALSE(f.cmbMoneda->isVisibleTo(&f));
    escribir(f.txtCuenta, QStringLiteral("Caja Central"));
    QTest::keyClick(f.txtCuenta, Qt::Key_Return);
    f.dcbEmisor->setCurrentIndex(f.dcbEmisor->findText(QStringLiteral("Banco Dos")));
    escribir(f.txtNum, QStringLiteral("12-345"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({QStringLiteral("No existe la cuenta\r\nCaja Central\r\n¿Desea crearla?")}));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCuenta, IdEmisor, Numero, Descripcion, Balance, Estado, Moneda FROM Cuentas WHERE Nombre = 'Caja Central'"));
    ASSERT_TRUE(q.next());
    const int id = q.value(0).toInt();
    EXPECT_EQ(q.value(1).toInt(), 3);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("12-345"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("----"));
    EXPECT_EQ(Dinero::desdeVariant(q.value(4)), D("0"));
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toInt(), 0);
    QSqlQuery m = EjecutarSql(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos ORDER BY IdMov DESC"));
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toInt(), id);
    EXPECT_EQ(m.value(1).toString(), QStringLiteral("12"));
    EXPECT_EQ(m.value(2).toString(), QStringLiteral("Creación de Cuenta  Caja Central  12-345"));
    EXPECT_TRUE(f.txtCuenta->text().isEmpty());
}

// With dollars allowed the currency must be chosen; a stored account changed only in its
// description is updated once; one that nothing changed writes nothing.
TEST_P(BancosPantallas, MonedaYActualizacion)
{
    blDolares = true;
    prueba::DialogosGuion g;
    g.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    {
        frmCuentas f;
        escribir(f.txtCuenta, QStringLiteral("Dolares"));
        QTest::keyClick(f.txtCuenta, Qt::Key_Return);
        f.dcbEmisor->setCurrentIndex(0);
        escribir(f.txtNum, QStringLiteral("9"));
        const int movs = contar(QStringLiteral("Movimientos"));
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Moneda"));
        EXPECT_EQ(contar(QStringLiteral("Movimientos")), movs);
        EXPECT_EQ(contar(QStringLiteral("Cuentas")), 1);
    }
    frmCuentas f;
    escribir(f.txtCuenta, QStringLiteral("Cuenta A"));
    QTest::keyClick(f.txtCuenta, Qt::Key_Return);
    ASSERT_EQ(f.IdCuenta(), 1);
    const int movs = contar(QStringLiteral("Movimientos"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), movs);
    escribir(f.txtCuenta, QStringLiteral("Cuenta A"));
    QTest::keyClick(f.txtCuenta, Qt::Key_Return);
    escribir(f.txtDescripcion, QStringLiteral("Planilla d'enero"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Cuentas WHERE IdCuenta = 1")), QStringLiteral("Planilla d`enero"));
    EXPECT_TRUE(texto(QStringLiteral("SELECT Descripcion FROM Movimientos ORDER BY IdMov DESC")).startsWith(QStringLiteral("Actualización de Cuenta ")));
}

// An account that a cheque refers to is kept with the message; one nothing refers to goes.
TEST_P(BancosPantallas, EliminarCuenta)
{
    ops::cuenta(2, QStringLiteral("Cuenta B"), D("0"));
    ChequeEmitido c;
    c.idCuenta = 1;
    c.fecha = QDate(2024, 3, 1);
    c.nDoc = 5;
    c.pagueseA = QStringLiteral("X");
    c.monto = D("1");
    PostearCheque(c);
    prueba::DialogosGuion g;
    g.responder(Respuesta::Si).responder(Respuesta::Aceptar).responder(Respuesta::Si);
    frmCuentas f;
    escribir(f.txtCuenta, QStringLiteral("Cuenta A"));
    QTest::keyClick(f.txtCuenta, Qt::Key_Return);
    const int movs = contar(QStringLiteral("Movimientos"));
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("No se puede eliminar la cuenta\r\nporque tiene datos relacionados."));
    EXPECT_EQ(g.mensajes.last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), movs);
    EXPECT_EQ(f.IdCuenta(), 1);

    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    escribir(f.txtCuenta, QStringLiteral("Cuenta B"));
    QTest::keyClick(f.txtCuenta, Qt::Key_Return);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Cuentas WHERE IdCuenta = 2")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos ORDER BY IdMov DESC")), QStringLiteral("Eliminación de cuenta Cuenta B 2"));
}

// A deposit entered in the grid: a cash line and a client's cheque; the checks first refuse
// the cheque without its bank, with the cursor in that cell.
TEST_P(BancosPantallas, DepositoDesdeLaPantalla)
{
    prueba::DialogosGuion g;
    g.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    frmMovCuentas f;
    f.show();
    EXPECT_EQ(f.cmbTipoM->currentText(), QStringLiteral("Ingreso"));
    escribir(f.txtDescripcion, QStringLiteral("Deposito"));
    escribir(f.txtDocRg, QStringLiteral("88"));
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    auto* m = f.rsDetalle;
    auto poner = [m](int fila, int pago, int emisor, const QString& numero, const QString& monto) {
        m->setData(m->index(fila, 0), pago, Qt::UserRole);
        m->setData(m->index(fila, 0), pago == 1 ? QStringLiteral("Efectivo") : QStringLiteral("Cheque"));
        m->setData(m->index(fila, 1), emisor, Qt::UserRole);
        m->setData(m->index(fila, 2), numero);
        m->setData(m->index(fila, 3), monto);
    };
    poner(0, 1, 0, QString(), QStringLiteral("100"));
    poner(1, 3, 0, QStringLiteral("555"), QStringLiteral("500"));
    EXPECT_EQ(f.txtMonto->text(), QStringLiteral("Q 600.00"));
    // Cash has no bank nor number to edit.
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({QStringLiteral("¿Banco?")}));
    EXPECT_EQ(f.dgrMovimientos->currentIndex(), m->index(1, 1));
    // The cell is open for editing: the bank is chosen in its list and Enter keeps it.
    auto* banco = f.dgrMovimientos->findChild<QComboBox*>();
    ASSERT_NE(banco, nullptr);
    banco->setCurrentIndex(banco->findText(QStringLiteral("Banco Uno")));
    QTest::keyClick(banco, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view keeps the edit once the key is handled
    EXPECT_EQ(m->idEmisor(1), 2);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Operación realizada con éxito"));
    EXPECT_EQ(ops::balanceCuenta(1), D("1100"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE NDoc = 555")), 1);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(f.cmbTipoM->currentText(), QStringLiteral("Ingreso"));
}

// A withdrawal has one line of which only the amount is entered.
TEST_P(BancosPantallas, EgresoDesdeLaPantalla)
{
    prueba::DialogosGuion g;
    g.responder(Respuesta::Aceptar);
    frmMovCuentas f;
    f.ElegirTipo(QStringLiteral("Egreso"));
    EXPECT_TRUE(f.dgrMovimientos->isColumnHidden(0));
    EXPECT_EQ(f.rsDetalle->rowCount(), 1);
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(f.rsDetalle->rowCount(), 1);
    f.rsDetalle->setData(f.rsDetalle->index(0, 3), QStringLiteral("250"));
    escribir(f.txtDescripcion, QStringLiteral("Retiro"));
    escribir(f.txtDocRg, QStringLiteral("3"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({QStringLiteral("Operación realizada con éxito")}));
    EXPECT_EQ(ops::balanceCuenta(1), D("750"));
    f.ElegirTipo(QStringLiteral("Ingreso"));
    EXPECT_FALSE(f.dgrMovimientos->isColumnHidden(0));
    EXPECT_EQ(f.rsDetalle->rowCount(), 0);
}

// A 0 typed as the withdrawal's number is refused with the reason, not asked for as if the box
// were empty, and nothing moves; the box cleared after the save is empty, not a 0.
TEST_P(BancosPantallas, UnCeroTecleadoEnElNumeroSeRechaza)
{
    prueba::DialogosGuion g;
    g.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    frmMovCuentas f;
    f.ElegirTipo(QStringLiteral("Egreso"));
    f.rsDetalle->setData(f.rsDetalle->index(0, 3), QStringLiteral("250"));
    escribir(f.txtDescripcion, QStringLiteral("Retiro"));
    escribir(f.txtDocRg, QStringLiteral("0"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({TextoNumeroInvalido(QStringLiteral("0"))}));
    EXPECT_EQ(ops::balanceCuenta(1), D("1000"));
    escribir(f.txtDocRg, QStringLiteral("3"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Operación realizada con éxito"));
    EXPECT_EQ(ops::balanceCuenta(1), D("750"));
    EXPECT_EQ(f.txtDocRg->text(), QString());
}

// The cheque's checks follow the order account, amount, number, payee.
TEST_P(BancosPantallas, OrdenDeLasRevisionesDelCheque)
{
    byLlamada = 1;
    frmCheques f;
    prueba::DialogosGuion g;
    for (int i = 0; i < 4; ++i) g.responder(Respuesta::Aceptar);
    f.dcbCuenta->setEditText(QStringLiteral("no existe"));
    QTest::keyClick(&f, Qt::Key_F10);
    f.ElegirCuenta(1);
    QTest::keyClick(&f, Qt::Key_F10);
    escribir(f.txtMonto, QStringLiteral("10"));
    QTest::keyClick(&f, Qt::Key_F10);
    escribir(f.txtNDoc, QStringLiteral("7"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({QStringLiteral("Número de cuenta"), QStringLiteral("Monto de Cheque"),
                                      QStringLiteral("Número de Cheque"), QStringLiteral("Páguese a")}));
    EXPECT_EQ(contar(QStringLiteral("MovCuentas")), 0);
}

// The cheque's amount as typed: below zero, nothing and past what the money boxes take are
// refused at F10 with the reason, nothing stored; a good amount is stored with its words, below
// one, up to thirteen digits and as callers print it ("1,500.00") too. The account's balance
// moves with its lines (a cheque in circulation moves neither). (Once -10 was stored with
// "Operación realizada con exito", and fourteen digits with no words.)
TEST_P(BancosPantallas, MontoDelCheque)
{
    const QString exito = QStringLiteral("Operación realizada con exito");
    const QString tope = QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99.");
    const struct {
        const char* monto;
        QString mensaje;
        const char* guardado; ///< nullptr: nothing stored
        const char* letras;
    } casos[] = {
        {"-10", QStringLiteral("\"Monto\" no admite montos negativos."), nullptr, ""},
        {"0", QStringLiteral("Monto de Cheque"), nullptr, ""},
        {"99999999999999", tope, nullptr, ""},
        {"99999999999999999999", tope, nullptr, ""},
        {"0.5", exito, "0.5", "Cero con 50/100"},
        {"1,500.00", exito, "1500", "Un mil quinientos exactos."},
        {"9999999999999.50", exito, "9999999999999.5",
         "Nueve billones novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
         "novecientos noventa y nueve con 50/100"},
    };
    RegistrarImprimirPlantilla([](int, QWidget*, QString&, int, int, QString&, const QString&, QString&) { return 0; });
    byLlamada = 1;
    frmCheques f;
    f.show();
    int numero = 700;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.monto);
        const prueba::Cuadre antes = prueba::LeerCuadreCuenta(1);
        const int movimientos = contar(QStringLiteral("Movimientos"));
        prueba::DialogosGuion g;
        g.responder(Respuesta::Aceptar);
        escribir(f.txtNDoc, QString::number(++numero));
        escribir(f.txtPago, QStringLiteral("Distribuidora"));
        escribir(f.txtMonto, QString::fromLatin1(c.monto));
        EXPECT_EQ(f.txtTLetras->text(), QString::fromUtf8(c.letras));
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(textos(g), QStringList{c.mensaje});
        EXPECT_TRUE(prueba::CuentaCuadra(antes, 1));
        EXPECT_EQ(ops::balanceCuenta(1), D("1000"));
        if (c.guardado) {
            EXPECT_EQ(ops::dinero(QStringLiteral("SELECT d.Monto FROM DetalleMovCuenta d JOIN DocPago p ON p.IdDocPago = d.IdDocPago "
                                                 "WHERE p.NDoc = ?"),
                                  {numero}),
                      D(c.guardado));
        } else {
            EXPECT_EQ(f.focusWidget(), f.txtMonto);
            EXPECT_EQ(contar(QStringLiteral("Movimientos")), movimientos);
            EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DocPago WHERE NDoc = ?"), {numero}), 0);
            QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        }
    }
    for (const char* monto : {"-10", "0", "99999999999999"}) {
        SCOPED_TRACE(monto);
        ChequeEmitido c{1, QDate(2024, 3, 1), 800, QStringLiteral("Otro"), QString(), D(monto), 0};
        EXPECT_THROW(PostearCheque(c), ErrorBaseDatos);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DocPago WHERE NDoc = 800")), 0);
    }
}

// Own use with the account's layout ticked: accepting stores the cheque and only then prints it.
TEST_P(BancosPantallas, ChequePropioSeImprimeDespuesDeGuardarse)
{
    const QString plantilla = carpeta() + QStringLiteral("/cheque.qib");
    QFile archivo(plantilla);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write("x");
    archivo.close();
    GuardarRegistro(QStringLiteral("Quib"), plantilla, 3, QStringLiteral("Cheques\\Cuenta A     1"));
    QStringList impresos;
    RegistrarImprimirPlantilla([&](int, QWidget* p, QString& a, int, int, QString&, const QString&, QString&) {
        // What the printer sees: the stored cheque, committed.
        impresos << QStringLiteral("%1 %2 %3 %4")
                        .arg(QFileInfo(a).fileName(), p->findChild<QLineEdit*>(QStringLiteral("txtNDoc"))->text())
                        .arg(Transaccion::enCurso() ? QStringLiteral("abierta") : QStringLiteral("confirmada"))
                        .arg(entero(QStringLiteral("SELECT COUNT(*) FROM DocPago WHERE NDoc = 1234")));
        return 0;
    });
    byLlamada = 1;
    frmCheques f;
    EXPECT_TRUE(f.dcbGastos->isVisibleTo(&f));
    EXPECT_TRUE(f.chkQuib->isChecked());
    EXPECT_EQ(f.chkQuib->text(), QStringLiteral("cheque.qib"));
    EXPECT_EQ(f.lblBalance[3]->text(), QStringLiteral("Q 1,000.00"));
    escribir(f.txtNDoc, QStringLiteral("1234"));
    escribir(f.txtMonto, QStringLiteral("1500"));
    EXPECT_EQ(f.txtTLetras->text(), QStringLiteral("Un mil quinientos exactos."));
    escribir(f.txtPago, QStringLiteral("Distribuidora"));
    prueba::DialogosGuion g;
    g.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({QStringLiteral("Operación realizada con exito")}));
    EXPECT_EQ(impresos, QStringList({QStringLiteral("cheque.qib 1234 confirmada 1")}));
    EXPECT_EQ(ops::balanceCuenta(1), D("1000"));
    EXPECT_EQ(f.txtNDoc->text(), QStringLiteral("0"));
}

// On a new installation the cheque prints on the starting layout, with no file chosen.
TEST_P(BancosPantallas, ChequeSeImprimeConLaPlantillaInicial)
{
    const QString datos = carpeta() + QStringLiteral("/datos");
    ASSERT_GT(plantilla::InstalarPlantillasIniciales(datos), 0);
    const QString antes = stRutaDatos;
    stRutaDatos = datos + QLatin1Char('/');
    const QString pdf = carpeta() + QStringLiteral("/cheque.pdf");
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, QStringLiteral("Cheques\\Cuenta A     1"));
    InstalarRenderizadorPlantilla();
    byLlamada = 1;
    frmCheques f;
    stRutaDatos = antes;
    EXPECT_EQ(f.chkQuib->text(), plantilla::NombrePlantillaInicial(plantilla::DocumentoInicial::Cheque));
    escribir(f.txtNDoc, QStringLiteral("1234"));
    escribir(f.txtMonto, QStringLiteral("1500"));
    escribir(f.txtPago, QStringLiteral("Distribuidora"));
    prueba::DialogosGuion g;
    g.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({QStringLiteral("Operación realizada con exito")}));
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.readAll().startsWith("%PDF"));
}

// The dialog use collects the data and writes nothing; the caller prints after its own commit
// through the account's layout; a cancel returns false with the data untouched.
TEST_P(BancosPantallas, DialogoDeChequeNoEscribeNada)
{
    const QString plantilla = carpeta() + QStringLiteral("/cheque.qib");
    QFile archivo(plantilla);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    GuardarRegistro(QStringLiteral("Quib"), plantilla, 3, QStringLiteral("Cheques\\Cuenta A     1"));
    QStringList impresos;
    RegistrarImprimirPlantilla([&](int, QWidget* p, QString&, int, int, QString&, const QString&, QString&) {
        impresos << p->findChild<QLineEdit*>(QStringLiteral("txtPago"))->text();
        return 0;
    });
    const int movs = contar(QStringLiteral("Movimientos")), docs = contar(QStringLiteral("DocPago"));
    prueba::DialogosGuion g;
    g.alAbrir([](QDialog& d) {
        auto& f = static_cast<frmCheques&>(d);
        EXPECT_FALSE(f.dcbGastos->isVisibleTo(&f));
        EXPECT_EQ(f.txtNDoc->text(), QStringLiteral("321"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    QVariantList datos{QVariant(), QDate(2024, 3, 1), 321, QStringLiteral("Proveedor"), QStringLiteral("Compra 4"), QStringLiteral("75.5")};
    ASSERT_TRUE(DialogoCheque(datos));
    EXPECT_EQ(datos.at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(datos.at(2).toString(), QStringLiteral("321"));
    EXPECT_EQ(datos.at(3).toString(), QStringLiteral("Proveedor"));
    EXPECT_EQ(Dinero::desdeVariant(datos.at(5)), D("75.5"));
    EXPECT_EQ(contar(QStringLiteral("Movimientos")), movs);
    EXPECT_EQ(contar(QStringLiteral("DocPago")), docs);
    EXPECT_TRUE(impresos.isEmpty());
    EXPECT_TRUE(ImprimirCheque(datos));
    EXPECT_EQ(impresos, QStringList({QStringLiteral("Proveedor")}));

    g.alAbrir([](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    QVariantList otros{QVariant(), QDate(2024, 3, 1), 9, QStringLiteral("Otro"), QString(), 10};
    const QVariantList antes = otros;
    EXPECT_FALSE(DialogoCheque(otros));
    EXPECT_EQ(otros, antes);
    EXPECT_TRUE(g.mensajes.isEmpty());
}

// Two issued cheques collected from the screen: ticked rows, the total and proposed text, the
// balances and the list refreshed after the commit.
TEST_P(BancosPantallas, ConciliacionCobraChequesEmitidos)
{
    EjecutarSql(QStringLiteral("UPDATE Cuentas SET Balance = 500 WHERE IdCuenta = 1"));
    for (const auto& [n, monto] : {std::pair{101, "100"}, std::pair{102, "50"}}) {
        ChequeEmitido c;
        c.idCuenta = 1;
        c.fecha = QDate(2024, 3, 1);
        c.nDoc = n;
        c.pagueseA = QStringLiteral("P");
        c.monto = D(monto);
        PostearCheque(c);
    }
    frmConciliacionC f;
    EXPECT_EQ(f.rsCirculantes->rowCount(), 2);
    EXPECT_EQ(f.lblBalance[3]->text(), QStringLiteral("Q 500.00"));
    prueba::DialogosGuion g;
    g.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(g), QStringList({QStringLiteral("No hay ningún documento seleccionado")}));
    f.cmbMov->setCurrentIndex(2);
    f.CalcularSeleccion();
    for (int r = 0; r < 2; ++r) f.rsCirculantes->item(r, frmConciliacionC::Seleccion)->setCheckState(Qt::Checked);
    // A filter that hides a ticked row hides nothing from the total or the posting.
    f.filtro->setFiltro(frmConciliacionC::Numero, QStringLiteral("101"));
    EXPECT_EQ(f.filtro->rowCount(), 1);
    EXPECT_EQ(f.txtMonto->text(), QStringLiteral("Q 150.00"));
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Cobro de  Documentos Emitidos No. 101,102"));
    g.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Operación realizada con éxito"));
    EXPECT_EQ(ops::balanceCuenta(1), D("350"));
    EXPECT_EQ(f.rsCirculantes->rowCount(), 0);
    EXPECT_EQ(f.lblBalance[3]->text(), QStringLiteral("Q 350.00"));
    EXPECT_EQ(f.txtMonto->text(), QStringLiteral("Q 0.00"));
}

// "Emitir nuevo Cheque" opens the cheque screen in its own use on this account; back here the
// issued documents in circulation show the new cheque.
TEST_P(BancosPantallas, ConciliacionEmiteUnChequeNuevo)
{
    ops::cuenta(2, QStringLiteral("Cuenta B"), D("0"));
    frmConciliacionC f;
    f.dcbCuenta->setCurrentIndex(f.dcbCuenta->findData(2));
    prueba::DialogosGuion g;
    g.alAbrir([](QDialog& d) {
        auto& c = static_cast<frmCheques&>(d);
        EXPECT_TRUE(c.usoPropio());
        EXPECT_EQ(c.dcbCuenta->currentData().toInt(), 2);
        escribir(c.txtNDoc, QStringLiteral("77"));
        escribir(c.txtMonto, QStringLiteral("12.5"));
        escribir(c.txtPago, QStringLiteral("Luz"));
        QTest::keyClick(&d, Qt::Key_F10);
        QTest::keyClick(&d, Qt::Key_F4, Qt::AltModifier);
        return d.result();
    });
    g.responder(Respuesta::Aceptar);
    f.cmbSeleccion->setCurrentIndex(2);
    f.ElegirClase(2);
    EXPECT_EQ(f.cmbSeleccion->currentText(), QStringLiteral("Documentos Emitidos"));
    ASSERT_EQ(f.rsCirculantes->rowCount(), 1);
    EXPECT_EQ(f.rsCirculantes->item(0, frmConciliacionC::Numero)->text(), QStringLiteral("77"));
    EXPECT_EQ(f.rsCirculantes->item(0, frmConciliacionC::EmitidoA)->text(), QStringLiteral("Luz"));
}

// A client's cheque from a sale, through the register and the cash closing into the bank,
// collected in the reconciliation and then annulled: every amount and state back.
TEST_P(BancosPantallas, ChequeDeClienteDeLaVentaAlCobroYSuAnulacion)
{
    // The sale on credit, paid with a cheque in collection that the register holds.
    const int venta = ops::movimiento(QStringLiteral("Venta"));
    ops::venta(venta, QStringLiteral("1"), D("300"));
    ops::caja(1, QStringLiteral("Caja 1"), D("0"));
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Saldo) VALUES (1, ?, 1, 300)"), {venta});
    EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (5, 2, 9001, ?, '', 1)"),
                {QDate(2024, 3, 1)});
    const int mc = ops::movCaja(venta, 1, 1, QStringLiteral("Venta"));
    ops::lineaCaja(mc, 5, 3, D("300"), 1);
    EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc, Fecha, Abono, Saldo, TipoM, Estado) "
                               "VALUES (?, 1, 1, 1, ?, 300, 300, 3, 5)"),
                {venta, QDate::currentDate()});
    // The cash closing takes it to the bank: out of the register, in clearing at the account.
    const int cierre = ops::movimiento(QStringLiteral("Liquidación de Caja: 1"));
    ops::lineaCaja(ops::movCaja(cierre, 1, 2, QStringLiteral("Liquidación de Caja: 1")), 5, 3, D("300"), 5);
    ops::lineaCuenta(ops::movCuenta(cierre, 1, 1, QStringLiteral("Depósito de cierre")), 5, 3, D("300"), 1);

    frmConciliacionC f;
    f.ElegirClase(1);
    ASSERT_EQ(f.rsCirculantes->rowCount(), 1);
    EXPECT_EQ(f.lblBalance[4]->text(), QStringLiteral("Q 300.00"));
    f.Marcar(5, true);
    prueba::DialogosGuion g;
    g.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(textos(g), QStringList({QStringLiteral("Operación realizada con éxito")}));
    EXPECT_EQ(ops::balanceCuenta(1), D("1300"));
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosC")), 1);
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Saldo FROM CuentasC"))), D("0"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 5")), 4);

    // "Anulación de Transacciones": the bank movements of today, the collection chosen, Ctrl+D.
    const int cobro = entero(QStringLiteral("SELECT MAX(IdMov) FROM MovCuentas"));
    std::unique_ptr<frmAnulacionTrans> t(static_cast<frmAnulacionTrans*>(CrearPantallaRegistrada(QStringLiteral("frmAnulacionTrans"))));
    t->show();
    t->cmbMovimientos->setCurrentIndex(t->cmbMovimientos->findText(QStringLiteral("Movimientos de Cuentas")));
    QTest::keyClick(t->cmbMovimientos, Qt::Key_Return);
    QTest::keyClick(t->dtpFecha1, Qt::Key_F10);
    int fila = -1;
    for (int r = 0; r < t->filas(); ++r)
        if (t->valor(r, QStringLiteral("IdMov")).toInt() == cobro) fila = r;
    ASSERT_GE(fila, 0);
    t->dgrMov->setCurrentIndex(t->dgrMov->model()->index(fila, 1));
    g.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    ASSERT_GE(g.mensajes.size(), 2);
    EXPECT_EQ(g.mensajes[g.mensajes.size() - 2].texto, QStringLiteral("¿Desea anular la Transacción?"));
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Transacción anulada: Movimientos de Cuentas."));
    EXPECT_EQ(ops::balanceCuenta(1), D("1000"));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 5")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosC")), 3);
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Saldo FROM CuentasC"))), D("300"));
    // Back in clearing at the account, the screen lists it again.
    f.MostrarBalances();
    EXPECT_EQ(f.rsCirculantes->rowCount(), 1);
}

// A line's amount is typed in a money box: a sign, a letter or an exponent, a third decimal or a
// digit past 13 whole ones is refused at its key, naming the box (a digit it cannot hold empties
// it: what is left would be another number), and the account moves by what the box holds (before, "1e3" became 13 without a word and 14 digits were stored as typed); an
// amount of nothing is asked for again. The account moves only with its lines.
TEST_P(BancosPantallas, MontoDeLaLineaEnUnaCajaDeMonto)
{
    const struct {
        const char* tecleado;
        const char* queda;
        int rechazos;
        bool guarda;
    } casos[] = {
        {"-10", "10", 1, true},       {"0", "0", 0, false},    {"1e3", "13", 1, true},
        {"10.005", "", 1, false},     {"250", "250", 0, true}, {"99999999999999", "", 1, false},
        // Last, and in whole units: SQLite keeps a balance of 13 digits exact only without cents.
        {"9999999999999", "9999999999999", 0, true},
    };
    frmMovCuentas f;
    f.show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        f.ElegirTipo(QStringLiteral("Egreso"));
        escribir(f.txtDescripcion, QStringLiteral("Retiro"));
        escribir(f.txtDocRg, QStringLiteral("3"));
        const QModelIndex monto = f.rsDetalle->index(0, 3);
        f.dgrMovimientos->setFocus();
        f.dgrMovimientos->setCurrentIndex(monto);
        QTest::keyClick(f.dgrMovimientos, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (auto* e : f.dgrMovimientos->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        {
            prueba::DialogosGuion g;
            for (int i = 0; i < c.rechazos; ++i) g.responder(Respuesta::Aceptar);
            QTest::keyClicks(editor, QString::fromLatin1(c.tecleado));
            EXPECT_EQ(textos(g), QStringList(c.rechazos, TextoCampoNumero(QStringLiteral("Monto"), 13, 2)));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(f.rsDetalle->item(0, 3)->text(), QString::fromLatin1(c.queda));
        const prueba::Cuadre antes = prueba::LeerCuadreCuenta(1);
        prueba::DialogosGuion g;
        g.responder(Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(textos(g), QStringList(c.guarda ? QStringLiteral("Operación realizada con éxito") : QStringLiteral("¿Monto?")));
        EXPECT_EQ(antes.balance - ops::balanceCuenta(1), c.guarda ? D(c.queda) : Dinero());
        EXPECT_TRUE(prueba::CuentaCuadra(antes, 1));
    }
}

ZELBO_INSTANCIAR_BD(BancosPantallas);

} // namespace
