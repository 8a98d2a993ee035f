// The payables screen driven as a user drives it: the supplier looked up with Enter, payables
// marked, methods added through the add menu and their dialogs, F10; and the cheques in
// collection settled or annulled on "Detalle".

#include "accounts/PantallasCuentas.h"
#include "accounts/frmCheques.h"
#include "accounts/frmCuentasP.h"
#include "accounts/frmECaja.h"
#include "accounts/frmNotaDebito.h"
#include "accounts/frmPagoNtCredito.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "posting/DocumentosCobro.h"
#include "sales/frmDesc.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/CuadreCaja.h"
#include "support/DialogosGuion.h"
#include "support/MenuPrueba.h"
#include "support/EsquemaPrueba.h"
#include "support/FilasPrueba.h"
#include "support/OperacionesPrueba.h"
#include "ui/CampoNumero.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <deque>

using namespace zelbo;
namespace ops = prueba::ops;

namespace {

Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
Dinero saldoCuenta(int id) { return ops::dinero(QStringLiteral("SELECT Saldo FROM CuentasP WHERE IdCuenta = ?"), {id}); }

enum Opcion { kEfectivo = 0, kCheque = 1, kDescuento = 2, kNota = 3 };

void escribir(QLineEdit* e, const QString& t)
{
    e->selectAll();
    QTest::keyClicks(e, t);
}

class CuentasPagarPrueba : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        blDolares = false;
        EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Ferretería Sur', 1), "
                                   "(2, 'Papelera Norte', 1)"));
        EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2")); // the new database's own document 2 makes way
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES "
                                   "(2, 1, 'Factura', 1, 1), (3, 1, 'Recibo', 0, 1)"));
        ops::caja(1, QStringLiteral("Caja 1"), D("1000"));
        ops::cuenta(1, QStringLiteral("Banco A"), D("2000"));
        RegistrarBuscarEnLista([this](quint8 tipo, const QString& texto, int& id) {
            ++busquedas;
            EXPECT_EQ(tipo, 1);
            id = texto.startsWith(QStringLiteral("Ferre")) ? 1 : texto.startsWith(QStringLiteral("Pape")) ? 2 : 0;
            return id == 1 ? QStringLiteral("Ferretería Sur") : id == 2 ? QStringLiteral("Papelera Norte") : texto;
        });
        RegistrarDialogoEgresoCaja([this](QVariantList& d) { return responder(d); });
        RegistrarDialogoCheque([this](QVariantList& d) { return responder(d); });
        RegistrarImprimirCheque([this](const QVariantList& d) {
            // The success message comes after the commit: a cheque printed before it would
            // leave paper for a payment that may roll back.
            EXPECT_FALSE(Transaccion::enCurso());
            EXPECT_TRUE(guion && !guion->mensajes.isEmpty()
                        && guion->mensajes.last().texto == QStringLiteral("Abono ingresado con éxito."));
            impresos << d;
            return true;
        });
    }
    void TearDown() override
    {
        if (!fDelMenu) delete f;
        OlvidarPantallas();
        DescargarMnu();
        DescargarDialogoEgresoCaja();
        RegistrarElegirNotaCredito(1, {});
        RegistrarElegirNotaCredito(2, {});
        RegistrarNotaCreditoProveedor({});
        RegistrarBuscarEnLista({});
        RegistrarDialogoEgresoCaja({});
        RegistrarDialogoCheque({});
        RegistrarImprimirCheque({});
        blDolares = false;
        PruebaEsquema::TearDown();
    }

    /// A purchase's open payable of supplier `prov`.
    void compra(int id, const char* saldo, QDate fechaV = QDate(2099, 1, 1), double tc = 1, int prov = 1)
    {
        const int mov = ops::movimiento(QStringLiteral("Compra"));
        EjecutarSql(QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado, TC, "
                                   "Valor1) VALUES (?, ?, ?, 2, ?, ?, ?, 0, 1, ?, 'nota')"),
                    {id, mov, prov, 100 + id, QDate(2026, 1, id), D(saldo).aVariant(), tc});
        EjecutarSql(QStringLiteral("INSERT INTO CuentasP (IdCuenta, IdMov, IdProveedor, Fecha, Saldo, TipoM, FechaV, Monto, Descrip) "
                                   "VALUES (?, ?, ?, ?, ?, 2, ?, ?, 'Compra')"),
                    {id, mov, prov, QDate(2026, 1, id), D(saldo).aVariant(), fechaV, D(saldo).aVariant()});
    }

    frmCuentasP* abrir(const char* proveedor = "Ferre")
    {
        if (!f) f = new frmCuentasP;
        f->show();
        f->txtProveedor->setText(QString::fromLatin1(proveedor));
        f->txtProveedor->setFocus();
        QTest::keyClick(f->txtProveedor, Qt::Key_Return);
        return f;
    }
    void marcar(int fila) { f->MarcarCuenta(fila, true); }

    /// The next cash or cheque dialog: sees what was proposed, answers with `datos` (or cancels).
    void dialogo(QVariantList datos, bool acepta = true) { respuestas.push_back({std::move(datos), acepta}); }
    bool responder(QVariantList& d)
    {
        EXPECT_FALSE(respuestas.empty());
        if (respuestas.empty()) return false;
        auto [datos, acepta] = respuestas.front();
        respuestas.pop_front();
        propuestas << Dinero::desdeVariant(d.value(5));
        referencias << d.value(4).toString();
        if (!acepta) return false;
        for (int i = 0; i < datos.size(); ++i)
            if (datos[i].isValid()) d[i] = datos[i];
        return true;
    }
    /// Chooses option `o` in the add menu, opened with Ctrl and the keypad's plus; `dialogo`
    /// answers the method's own dialog when it is a screen.
    void agregar(int o, std::function<int(QDialog&)> dialogo = {})
    {
        guion->alAbrir([o](QDialog& d) {
            QTest::mouseClick(static_cast<frmMenu&>(d).optOpcion(o), Qt::LeftButton);
            return d.result();
        });
        if (dialogo) guion->alAbrir(std::move(dialogo));
        QTest::keyClick(f->lstDocPago, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    }
    void efectivo(const char* monto) { dialogo({1, QDate(2026, 3, 1), 0, QVariant(), 1, D(monto).aVariant()}), agregar(kEfectivo); }
    void cheque(const char* monto, qint64 numero = 77)
    {
        dialogo({1, QDate(2026, 3, 1), numero, QVariant(), QVariant(), D(monto).aVariant()});
        agregar(kCheque);
    }
    void descuento(const char* monto)
    {
        agregar(kDescuento, [monto](QDialog& d) {
            auto& desc = static_cast<frmDesc&>(d);
            desc.txtDesc->setText(QString::fromLatin1(monto));
            QTest::keyClick(desc.txtDesc, Qt::Key_Return);
            return d.result();
        });
    }
    void f10() { QTest::keyClick(f->txtAbono, Qt::Key_F10); }
    QStringList entradas() const
    {
        QStringList r;
        for (int i = 0; i < f->lstDocPago->count(); ++i) r << f->lstDocPago->item(i)->text();
        return r;
    }
    QString celda(int fila, int col) const { return f->rsCuentas->item(fila, col)->text(); }

    prueba::DialogosGuion* guion = nullptr;
    frmCuentasP* f = nullptr;
    bool fDelMenu = false; ///< the menu owns the screen
    int busquedas = 0;
    std::deque<std::pair<QVariantList, bool>> respuestas;
    QList<Dinero> propuestas;
    QStringList referencias;
    QList<QVariantList> impresos;
};

// A name that matches nothing says so with the text typed; the supplier's payables come in with
// empty 1900 due dates, payments in force (collection and discounts, not annulled ones) in
// "Abonos", overdue ones in red; Enter with a supplier loaded looks up nothing.
TEST_P(CuentasPagarPrueba, BusquedaYCarga)
{
    compra(1, "600", QDate(1900, 1, 1));
    compra(2, "700", QDate(2020, 5, 1));
    ops::abono(QStringLiteral("AbonosP"), 0, 1, D("50"), D("600"), 0);
    ops::abono(QStringLiteral("AbonosP"), 0, 1, D("30"), D("600"), 3);
    ops::abono(QStringLiteral("AbonosP"), 0, 1, D("20"), D("600"), 4, 999);
    prueba::DialogosGuion g;
    guion = &g;
    g.responder(1);
    abrir("zz");
    ASSERT_EQ(g.mensajes.size(), 1);
    EXPECT_EQ(g.mensajes[0].texto, QStringLiteral("No existe el proveedor\rzz"));
    EXPECT_EQ(f->txtProveedor->property("Tag").toString(), QStringLiteral("0"));

    f->txtProveedor->setText(QStringLiteral("Ferre"));
    QTest::keyClick(f->txtProveedor, Qt::Key_Return);
    ASSERT_EQ(f->rsCuentas->rowCount(), 2);
    EXPECT_EQ(celda(0, frmCuentasP::cFechaV), QString());
    EXPECT_EQ(celda(1, frmCuentasP::cFechaV), QStringLiteral("01/05/2020"));
    EXPECT_EQ(celda(0, frmCuentasP::cAbonos), QStringLiteral("Q 50.00"));
    EXPECT_EQ(celda(0, frmCuentasP::cDocumento), QStringLiteral("Factura"));
    EXPECT_EQ(celda(0, frmCuentasP::cNotas), QStringLiteral("nota"));
    EXPECT_EQ(f->rsCuentas->item(1, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_NE(f->rsCuentas->item(0, 0)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(f->txtSaldo->text(), QStringLiteral("Q 1,300.00"));
    EXPECT_EQ(f->txtEnCobro->text(), QStringLiteral("Q 20.00"));
    EXPECT_TRUE(f->txtProveedor->isReadOnly());
    EXPECT_TRUE(f->dgrCuentas->isColumnHidden(frmCuentasP::cTC));
    const int antes = busquedas;
    QTest::keyClick(f->txtProveedor, Qt::Key_Return);
    EXPECT_EQ(busquedas, antes);
    EXPECT_EQ(f->rsCuentas->rowCount(), 2);
}

// A supplier with nothing open is told so and the field emptied; with dollars on, "TC" and
// "Saldo $" show the balance at the purchase's rate.
TEST_P(CuentasPagarPrueba, SinSaldoYDolares)
{
    compra(1, "800", QDate(2099, 1, 1), 8);
    prueba::DialogosGuion g;
    guion = &g;
    g.responder(1);
    abrir("Pape");
    ASSERT_EQ(g.mensajes.size(), 1);
    EXPECT_EQ(g.mensajes[0].texto, QStringLiteral("El proveedor no tiene saldo pendiente. "));
    EXPECT_EQ(g.mensajes[0].titulo, QStringLiteral("Proveedores Sin Saldo"));
    EXPECT_EQ(f->txtProveedor->text(), QString());
    QTest::keyClick(f->txtProveedor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(f->txtProveedor->isReadOnly());

    blDolares = true;
    f->Limpiar();
    abrir("Ferre");
    EXPECT_FALSE(f->dgrCuentas->isColumnHidden(frmCuentasP::cSaldoD));
    EXPECT_EQ(celda(0, frmCuentasP::cSaldoD), QStringLiteral("Q 100.00"));
}

// Proposals: cash takes off what is listed, a cheque proposes the whole net balance of what is
// marked; "Abonar Todo" proposes the balance less payment, discount and collection. A second
// discount is refused; removing it lets one be added again.
TEST_P(CuentasPagarPrueba, PropuestasYDescuento)
{
    compra(1, "100");
    compra(2, "50");
    ops::abono(QStringLiteral("AbonosP"), 0, 2, D("20"), D("50"), 4, 999);
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    marcar(0);
    marcar(1);
    efectivo("30");
    efectivo("1");
    cheque("5");
    EXPECT_EQ(propuestas, (QList<Dinero>{D("130"), D("100"), D("130")}));
    EXPECT_EQ(referencias.last(), QStringLiteral("Abono a Factura No.101, Factura No.102"));
    EXPECT_EQ(entradas(), (QStringList{"Efectivo Q 30.00", "Efectivo Q 1.00", "Cheque No.77   Q 5.00"}));
    EXPECT_EQ(f->Abono(), D("36"));
    EXPECT_EQ(f->cyTotalCheques, D("5"));

    descuento("10");
    EXPECT_EQ(f->cyDescuento, D("10"));
    g.responder(1);
    agregar(kDescuento);
    ASSERT_FALSE(g.mensajes.isEmpty());
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Ya existe descuento\rmodifique o elimine el actual. "));
    f->lstDocPago->setCurrentRow(3);
    QTest::keyClick(f->lstDocPago, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(f->cyDescuento.esCero());
    f->lstDocPago->setCurrentRow(2);
    QTest::keyClick(f->lstDocPago, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(f->Abono(), D("31"));
    EXPECT_TRUE(f->cyTotalCheques.esCero());

    f->optTodo->setChecked(true);
    descuento("50");
    efectivo("0");
    // 150 − 31 − 50 − 20 in collection.
    EXPECT_EQ(propuestas.last(), D("49"));
}

// Enter on a payment method opens it for editing, as a double click does.
TEST_P(CuentasPagarPrueba, EnterEditaLaFormaDePago)
{
    compra(1, "100");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    marcar(0);
    cheque("60");
    dialogo({1, QDate(2026, 3, 1), 77, QVariant(), QVariant(), D("40").aVariant()});
    f->lstDocPago->setCurrentRow(0);
    f->lstDocPago->setFocus();
    QTest::keyClick(f->lstDocPago, Qt::Key_Return);
    EXPECT_TRUE(respuestas.empty());
    EXPECT_EQ(propuestas.last(), D("60"));
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("Cheque No.77  Q 40.00")});
    EXPECT_EQ(f->cyTotalCheques, D("40"));
}

// Every refusal of the payment checks, in order, each leaving the database untouched.
TEST_P(CuentasPagarPrueba, ValidarAbono)
{
    compra(1, "600");
    compra(2, "700");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    f->dgrCuentas->clearSelection();
    const int movimientos = ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    auto quitar = [this](int fila) {
        f->lstDocPago->setCurrentRow(fila);
        QTest::keyClick(f->lstDocPago, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    };
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString mensaje;
    };
    const std::vector<Caso> casos{
        {"sin abono", [] {}, QStringLiteral("Ingrese el abono: agregue efectivo, un cheque o una nota de crédito.")},
        {"mayor al saldo", [this] { efectivo("1300.01"); }, QStringLiteral("Abono mayor a Saldo.")},
        {"sin marca", [&] { quitar(0), efectivo("100"); }, QStringLiteral("Selecciones una cuenta antes de abonar")},
        {"mayor a lo marcado", [this] { marcar(0), efectivo("550"); }, QStringLiteral("Abono mayor al Total \rDe los Docs. Seleccionados")},
        {"cheque repetido",
         [&] {
             quitar(1);
             marcar(1);
             cheque("10", 5);
             cheque("10", 5);
         },
         QStringLiteral("Pagos con numero de cheque repetido")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        g.responder(1);
        f10();
        ASSERT_FALSE(g.mensajes.isEmpty());
        EXPECT_EQ(g.mensajes.last().texto, c.mensaje);
    }
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);

    // A receipt typed by hand whose number a supplier payment already holds.
    quitar(2);
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NAuto = 0 WHERE IdDocRg = 3"));
    f->dcbDocRg->setCurrentIndex(f->dcbDocRg->findData(3));
    EXPECT_FALSE(f->txtDoc->isReadOnly());
    escribir(f->txtDoc, QStringLiteral("9"));
    ops::abono(QStringLiteral("AbonosP"), 0, 2, D("1"), D("700"), 0);
    EjecutarSql(QStringLiteral("UPDATE AbonosP SET IdDocRg = 3, NDoc = 9"));
    g.responder(1);
    f10();
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("El número de Recibo\r ya existe\rLo tiene un abono a proveedor."));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);
}

// 600 and 700 marked, a discount of 100 and 1000 cash: the discount goes to the first, the cash
// pays the rest of it and 500 of the second; the screen reloads the supplier with what is left.
TEST_P(CuentasPagarPrueba, PagoEnEfectivoConDescuento)
{
    compra(1, "600");
    compra(2, "700");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    marcar(0);
    marcar(1);
    descuento("100");
    efectivo("1000");
    g.responder(1);
    f10();
    ASSERT_EQ(g.mensajes.size(), 1);
    EXPECT_EQ(g.mensajes[0].texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(saldoCuenta(1), Dinero());
    EXPECT_EQ(saldoCuenta(2), D("200"));
    EXPECT_EQ(ops::balanceCaja(1), Dinero());
    ASSERT_EQ(f->rsCuentas->rowCount(), 1);
    EXPECT_EQ(f->txtSaldo->text(), QStringLiteral("Q 200.00"));
    EXPECT_EQ(f->txtProveedor->text(), QStringLiteral("Ferretería Sur"));
    EXPECT_EQ(f->txtProveedor->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_TRUE(f->lstDocPago->count() == 0 && f->cyDescuento.esCero() && f->Abono().esCero());

    // The history of the payable left shows the payment with its discount apart.
    f->dgrCuentas->setCurrentIndex(f->rsCuentas->index(0, 1));
    ASSERT_EQ(f->rsAbonos->rowCount(), 1);
    EXPECT_EQ(f->rsAbonos->item(0, frmCuentasP::aAbono)->text(), QStringLiteral("Q 500.00"));
    EXPECT_EQ(f->rsAbonos->item(0, frmCuentasP::aDescuento)->text(), QStringLiteral("Q 0.00"));
}

// Another document takes the number a self-numbering payment shows while the screen is open: the
// payment is stored under the next free one and the screen says so, before its success.
TEST_P(CuentasPagarPrueba, NumeroMostradoTomadoEntretanto)
{
    compra(1, "600");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    f->dcbDocRg->setCurrentIndex(f->dcbDocRg->findData(3));
    ASSERT_EQ(f->txtDoc->text(), QStringLiteral("1"));
    marcar(0);
    efectivo("100");
    ops::abono(QStringLiteral("AbonosP"), 0, 2, D("1"), D("700"), 0);
    EjecutarSql(QStringLiteral("UPDATE AbonosP SET IdDocRg = 3, NDoc = 1"));
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 2 WHERE IdDocRg = 3"));
    g.responder(1).responder(1);
    f10();
    QStringList textos;
    for (const prueba::MensajeMostrado& m : g.mensajes) textos << m.texto;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("El Recibo se guardó con el No. 2: el No. 1 ya lo había tomado otro documento."),
                                   QStringLiteral("Abono ingresado con éxito.")}));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM AbonosP WHERE IdDocRg = 3 AND NDoc = 2")), 1);
}

// A cheque of 500 over 300 and 200 leaves both in collection and is printed after the commit;
// "Detalle" lists it once; settling it lowers the account and the payables; a second cheque is
// annulled instead and nothing moves; a third, annulled meanwhile at another station, is refused
// before any question.
TEST_P(CuentasPagarPrueba, ChequeEnCobroCobradoYAnulado)
{
    compra(1, "300");
    compra(2, "200");
    compra(3, "100");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    marcar(0);
    marcar(1);
    cheque("500", 81);
    g.responder(1);
    f10();
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(saldoCuenta(1), D("300"));
    EXPECT_EQ(f->txtEnCobro->text(), QStringLiteral("Q 500.00"));
    ASSERT_EQ(f->rsDocumentos->rowCount(), 1);

    marcar(2);
    cheque("100", 82);
    g.responder(1);
    f10();
    ASSERT_EQ(f->rsDocumentos->rowCount(), 2);

    f->MostrarPagina(1);
    g.responder(1);
    f10();
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("No hay ningún documento seleccionado."));
    f->MarcarDocumento(0, true);
    g.responder(Respuesta::Si);
    f10();
    EXPECT_EQ(ops::balanceCuenta(1), D("1500"));
    EXPECT_EQ(saldoCuenta(1), Dinero());
    EXPECT_EQ(saldoCuenta(2), Dinero());
    ASSERT_EQ(f->rsDocumentos->rowCount(), 1);

    f->MarcarDocumento(0, true);
    g.responder(Respuesta::Si);
    QTest::mouseClick(f->btnAnular, Qt::LeftButton);
    EXPECT_EQ(ops::balanceCuenta(1), D("1500"));
    EXPECT_EQ(saldoCuenta(3), D("100"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM AbonosP WHERE IdCuenta = 3 AND TipoM <> 0")), 0);
    EXPECT_EQ(f->rsDocumentos->rowCount(), 0);

    // A cheque another station annulled after the list was read: refused before any question.
    f->MostrarPagina(0);
    marcar(0);
    cheque("50", 83);
    g.responder(1);
    f10();
    f->MostrarPagina(1);
    ASSERT_EQ(f->rsDocumentos->rowCount(), 1);
    auto dato = [&](int columna) { return f->rsDocumentos->item(0, columna)->data(Qt::UserRole); };
    pagos::AnularDocumentosProveedor({{dato(frmCuentasP::dCuenta).toInt(), dato(frmCuentasP::dIdDocPago).toInt(),
                                       dato(frmCuentasP::dPago).toInt(), Dinero::desdeVariant(dato(frmCuentasP::dMonto))}},
                                     QDate::currentDate(), QStringLiteral("otra"));
    const int movimientos = ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    f->MarcarDocumento(0, true);
    const qsizetype vistos = g.mensajes.size();
    g.responder(Respuesta::Aceptar);
    QTest::mouseClick(f->btnAnular, Qt::LeftButton);
    ASSERT_EQ(g.mensajes.size(), vistos + 1);
    EXPECT_EQ(g.mensajes.last().texto, cobro::kDocumentoMovido);
    EXPECT_EQ(g.mensajes.last().titulo, QStringLiteral("Error"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);
    EXPECT_EQ(f->rsDocumentos->rowCount(), 0);
}

// A payable paid from another station after the screen loaded it: the payment is refused, nothing
// is kept and the screen shows the payable as it stands.
TEST_P(CuentasPagarPrueba, CuentaCambiadaEnOtraEstacion)
{
    compra(1, "600");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    marcar(0);
    efectivo("100");
    EjecutarSql(QStringLiteral("UPDATE CuentasP SET Saldo = 500 WHERE IdCuenta = 1"));
    g.responder(1);
    f10();
    ASSERT_FALSE(g.mensajes.isEmpty());
    EXPECT_EQ(g.mensajes.last().titulo, QStringLiteral("Error"));
    EXPECT_EQ(ops::balanceCaja(1), D("1000"));
    EXPECT_EQ(f->txtSaldo->text(), QStringLiteral("Q 500.00"));
}

// Due date, purchase notes and rate changed in the grid: a value that is no date is put back
// unasked; No puts the old value back and writes nothing; Yes writes it with its '7' row, and a
// new rate shows the dollar balance again.
TEST_P(CuentasPagarPrueba, EdicionesEnLaCuadricula)
{
    compra(1, "800", QDate(2099, 1, 1), 8);
    blDolares = true;
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    auto editar = [this](int col, const QString& t) { f->rsCuentas->setData(f->rsCuentas->index(0, col), t); };
    auto fechaV = [] { return LeerFecha(ValorSql(QStringLiteral("SELECT FechaV FROM CuentasP WHERE IdCuenta = 1"))); };

    editar(frmCuentasP::cFechaV, QStringLiteral("xx"));
    EXPECT_TRUE(g.mensajes.isEmpty());
    EXPECT_EQ(celda(0, frmCuentasP::cFechaV), QStringLiteral("01/01/2099"));

    g.responder(Respuesta::No);
    editar(frmCuentasP::cFechaV, QStringLiteral("15/03/2026"));
    ASSERT_EQ(g.mensajes.size(), 1);
    EXPECT_EQ(g.mensajes[0].texto, QStringLiteral("¿Desea cambiar la fecha de pago\rpara esta cuenta?"));
    EXPECT_EQ(celda(0, frmCuentasP::cFechaV), QStringLiteral("01/01/2099"));
    EXPECT_EQ(fechaV(), QDate(2099, 1, 1));

    g.responder(Respuesta::Si);
    editar(frmCuentasP::cFechaV, QStringLiteral("15/03/2026"));
    EXPECT_EQ(fechaV(), QDate(2026, 3, 15));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE Tablas = '7'")).toString(),
              QStringLiteral("Modificacion fecha de pago Factura No. 101 del 01/01/2099 al 15/03/2026"));

    g.responder(Respuesta::Si).responder(Respuesta::Si);
    editar(frmCuentasP::cNotas, QString());
    editar(frmCuentasP::cTC, QStringLiteral("10"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Valor1 FROM Compras WHERE IdCompra = 1")).toString(), QString());
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT TC FROM Compras WHERE IdCompra = 1")).toDouble(), 10.0);
    EXPECT_EQ(celda(0, frmCuentasP::cSaldoD), QStringLiteral("Q 80.00"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '7'")), 3);
}

template <class T> T* visible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) return t;
    return nullptr;
}

// The user's road: "Cuentas por Pagar" from the menu, a supplier, two payables, cash, a cheque,
// a discount and a credit note through their own dialogs, F10; the cheque printed after the
// commit; "Detalle" settles it; then a debit note from its menu item, which the payables screen
// lists and pays.
TEST_P(CuentasPagarPrueba, DeExtremoAExtremo)
{
    compra(1, "600");
    compra(2, "700");
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 1, 'Vale', 5, 1)"));
    ops::notaCredito(40, 1, "80", "0", 1, 1);
    RegistrarPantallasCuentas();
    RegistrarImprimirCheque([this](const QVariantList& d) {
        EXPECT_FALSE(Transaccion::enCurso());
        impresos << d;
        return true;
    });
    prueba::DialogosGuion g;
    guion = &g;
    prueba::ElegirDelMenu("mnuCfPv", "sbmPvCp");
    f = visible<frmCuentasP>();
    fDelMenu = true;
    ASSERT_NE(f, nullptr);
    f->txtProveedor->setText(QStringLiteral("Ferre"));
    QTest::keyClick(f->txtProveedor, Qt::Key_Return);
    ASSERT_EQ(f->rsCuentas->rowCount(), 2);
    marcar(0);
    marcar(1);

    agregar(kEfectivo, [](QDialog& d) {
        auto& c = static_cast<frmECaja&>(d);
        escribir(c.txtMonto, QStringLiteral("300"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    agregar(kCheque, [](QDialog& d) {
        auto& c = static_cast<frmCheques&>(d);
        escribir(c.txtNDoc, QStringLiteral("901"));
        escribir(c.txtMonto, QStringLiteral("500"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    descuento("20");
    agregar(kNota, [](QDialog& d) {
        auto& n = static_cast<frmPagoNtCredito&>(d);
        escribir(n.txtMonto, QStringLiteral("80"));
        QTest::keyClick(n.txtMonto, Qt::Key_F10);
        return d.result();
    });
    EXPECT_EQ(entradas(), (QStringList{"Efectivo Q 300.00", "Cheque No.901   Q 500.00", "Descuento Q 20.00", "Nota de Crédito No.40   Q 80.00"}));
    g.responder(1);
    f10();
    ASSERT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    ASSERT_EQ(impresos.size(), 1);
    // The discount first, then the cheque's 500 left in collection, then cash and note at once.
    EXPECT_EQ(saldoCuenta(1), D("500"));
    EXPECT_EQ(saldoCuenta(2), D("400"));
    EXPECT_EQ(ops::balanceCaja(1), D("700"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Liquidado FROM NotasCredito WHERE NDoc = 40")), D("80"));

    f->MostrarPagina(1);
    ASSERT_EQ(f->rsDocumentos->rowCount(), 1);
    f->MarcarDocumento(0, true);
    g.responder(Respuesta::Si);
    QTest::keyClick(f->dgrMovimientos, Qt::Key_F10);
    EXPECT_EQ(ops::balanceCuenta(1), D("1500"));
    EXPECT_EQ(saldoCuenta(1), Dinero());
    EXPECT_EQ(f->txtSaldo->text(), QStringLiteral("Q 400.00"));

    // A debit note from its own menu item opens a payable the payables screen then pays.
    prueba::ElegirDelMenu("mnuCfPv", "sbmPvND");
    auto* nd = visible<frmNotaDebito>();
    ASSERT_NE(nd, nullptr);
    nd->txtProveedor->setText(QStringLiteral("Ferre"));
    QTest::keyClick(nd->txtProveedor, Qt::Key_Return);
    escribir(nd->txtNum, QStringLiteral("12"));
    QTest::keyClick(nd->txtNum, Qt::Key_Return);
    escribir(nd->txtMonto, QStringLiteral("40"));
    escribir(nd->txtRazon, QStringLiteral("Flete"));
    g.responder(1);
    QTest::keyClick(nd, Qt::Key_F10);
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Nota de Débito ingresada con éxito."));
    nd->close();

    QTest::keyClick(f->txtAbono, Qt::Key_Z, Qt::ControlModifier);
    f->MostrarPagina(0);
    f->txtProveedor->setText(QStringLiteral("Ferre"));
    QTest::keyClick(f->txtProveedor, Qt::Key_Return);
    ASSERT_EQ(f->rsCuentas->rowCount(), 2);
    EXPECT_EQ(celda(1, frmCuentasP::cDocumento), QStringLiteral("Nota de Débito"));
    marcar(1);
    const QString numero = f->txtDoc->text();
    agregar(kEfectivo, [&](QDialog& d) {
        auto& c = static_cast<frmECaja&>(d);
        // The payment's own number, as the cash-out will carry it.
        EXPECT_EQ(c.txtDocRg->text(), numero);
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    g.responder(1);
    f10();
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT COUNT(*) FROM MovCaja m WHERE NOT EXISTS (SELECT 1 FROM AbonosP a "
                                                "WHERE a.IdMov = m.IdMov AND a.IdDocRg = m.IdDocRg AND a.NDoc = m.NDoc)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT NDoc FROM MovCaja ORDER BY IdMovCaja DESC LIMIT 1")), QStringList{numero});
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT c.Saldo FROM CuentasP c JOIN NotasDebito n ON n.IdMov = c.IdMov")), Dinero());
}

/// The rows of a grid, cells joined by blanks, for the columns given.
QStringList filas(const QStandardItemModel* m, std::initializer_list<int> columnas)
{
    QStringList r;
    for (int f = 0; f < m->rowCount(); ++f) {
        QStringList celdas;
        for (int c : columnas) celdas << m->item(f, c)->text();
        r << celdas.join(QLatin1Char(' '));
    }
    return r;
}

void clicEnTitulo(QTableView* g, int columna)
{
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2, h->height() / 2));
}

// A header click sorts the payables by its column, but "Saldo $" leaves the order as it is.
TEST_P(CuentasPagarPrueba, OrdenPorTitulo)
{
    compra(1, "900", QDate(2099, 1, 1), 9);
    compra(2, "100", QDate(2099, 1, 1), 0.5);
    blDolares = true;
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    auto numeros = [this] { return filas(f->rsCuentas, {frmCuentasP::cNumero}); };
    clicEnTitulo(f->dgrCuentas, frmCuentasP::cSaldo);
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("102"), QStringLiteral("101")}));
    clicEnTitulo(f->dgrCuentas, frmCuentasP::cSaldoD);
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("102"), QStringLiteral("101")}));
    clicEnTitulo(f->dgrCuentas, frmCuentasP::cNumero);
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
}

// The amount applied is what the lines pay: the box cannot be typed over. The only payable,
// highlighted and not ticked, is the one paid; key columns stay out of sight.
TEST_P(CuentasPagarPrueba, AbonoEsLaSumaDeLasLineas)
{
    compra(1, "600");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    EXPECT_TRUE(f->dgrCuentas->isColumnHidden(frmCuentasP::cIdCuenta));
    EXPECT_TRUE(f->dgrAbonos->isColumnHidden(frmCuentasP::aIdCuenta));
    EXPECT_TRUE(f->dgrAbonos->isColumnHidden(frmCuentasP::aIdDocPago));
    efectivo("100");
    escribir(f->txtAbono, QStringLiteral("600"));
    QTest::keyClick(f->txtAbono, Qt::Key_Return);
    EXPECT_EQ(f->txtAbono->text(), QStringLiteral("Q 100.00"));
    g.responder(1);
    f10();
    ASSERT_FALSE(g.mensajes.isEmpty());
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(saldoCuenta(1), D("500"));
    EXPECT_EQ(ops::balanceCaja(1), D("900"));
}

// A dollar cheque is worth the payable's rate: 200 dollars on 750 at 7.5 is refused and nothing
// written; 100 dollars puts the whole 750 in collection.
TEST_P(CuentasPagarPrueba, ChequeEnDolaresAlCambio)
{
    compra(1, "750", QDate(2099, 1, 1), 7.5);
    ops::cuenta(2, QStringLiteral("Banco $"), D("900"));
    EjecutarSql(QStringLiteral("UPDATE Cuentas SET Moneda = 1 WHERE IdCuenta = 2"));
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    marcar(0);
    dialogo({2, QDate(2026, 3, 1), 301, QVariant(), QVariant(), D("200").aVariant()});
    agregar(kCheque);
    const int movimientos = ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    g.responder(1);
    f10();
    ASSERT_FALSE(g.mensajes.isEmpty());
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono mayor al Total \rDe los Docs. Seleccionados"));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);
    EXPECT_TRUE(impresos.isEmpty());

    f->lstDocPago->setCurrentRow(0);
    QTest::keyClick(f->lstDocPago, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    dialogo({2, QDate(2026, 3, 1), 302, QVariant(), QVariant(), D("100").aVariant()});
    agregar(kCheque);
    g.responder(1);
    f10();
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT ROUND(SUM(Abono), 4) FROM AbonosP WHERE IdCuenta = 1 AND TipoM = 4")), D("750"));
}

// A payable of 768.33 at 7.6834 shows 100.00 dollars: a cheque of 100.01 dollars is refused, one
// of 100.00 closes it at its local balance. "Abono" shows the payment in local currency, the
// cheque converted and the cash of a second payable added.
TEST_P(CuentasPagarPrueba, ChequeEnDolaresIgualAlSaldoMostrado)
{
    compra(1, "768.33", QDate(2099, 1, 1), 7.6834);
    compra(2, "200");
    ops::cuenta(2, QStringLiteral("Banco $"), D("900"));
    EjecutarSql(QStringLiteral("UPDATE Cuentas SET Moneda = 1 WHERE IdCuenta = 2"));
    blDolares = true;
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    ASSERT_EQ(celda(0, frmCuentasP::cSaldoD), QStringLiteral("Q 100.00"));
    marcar(0);
    dialogo({2, QDate(2026, 3, 1), 301, QVariant(), QVariant(), D("100.01").aVariant()});
    agregar(kCheque);
    g.responder(1);
    f10();
    ASSERT_FALSE(g.mensajes.isEmpty());
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono mayor al Total \rDe los Docs. Seleccionados"));

    f->lstDocPago->setCurrentRow(0);
    QTest::keyClick(f->lstDocPago, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    dialogo({2, QDate(2026, 3, 1), 302, QVariant(), QVariant(), D("100").aVariant()});
    agregar(kCheque);
    EXPECT_EQ(f->txtAbono->text(), QStringLiteral("Q 768.33"));
    marcar(1);
    efectivo("50");
    EXPECT_EQ(f->txtAbono->text(), QStringLiteral("Q 818.33"));
    g.responder(1);
    f10();
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT ROUND(SUM(Abono), 4) FROM AbonosP WHERE IdCuenta = 1 AND TipoM = 4")), D("768.33"));
    EXPECT_EQ(saldoCuenta(2), D("150"));
    EXPECT_EQ(ops::dinero(QStringLiteral("SELECT Monto FROM DetalleMovCuenta WHERE IdDocPago = (SELECT IdDocPago FROM DocPago WHERE NDoc = 302)")), D("100"));
}

// The rate's editor keeps the purchase's decimals: confirmed unchanged it asks and logs nothing;
// a rate with five decimals is stored as typed.
TEST_P(CuentasPagarPrueba, TasaDeCambioConSusDecimales)
{
    compra(1, "800", QDate(2099, 1, 1), 7.6834);
    blDolares = true;
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    auto editor = [this]() -> QDoubleSpinBox* {
        f->dgrCuentas->setCurrentIndex(f->rsCuentas->index(0, frmCuentasP::cTC));
        QTest::keyClick(f->dgrCuentas, Qt::Key_F2);
        // A closed editor lingers hidden until it is deleted.
        for (auto* e : f->dgrCuentas->viewport()->findChildren<QDoubleSpinBox*>())
            if (e->isVisible()) return e;
        return nullptr;
    };
    // The view commits what Enter confirmed once the editor has had the key.
    auto confirmar = [](QWidget* e) {
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    auto tc = [] { return ValorSql(QStringLiteral("SELECT TC FROM Compras WHERE IdCompra = 1")).toDouble(); };
    auto registros = [] { return ops::entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '7'")); };

    QDoubleSpinBox* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->value(), 7.6834);
    confirmar(e);
    EXPECT_TRUE(g.mensajes.isEmpty());
    EXPECT_DOUBLE_EQ(tc(), 7.6834);
    EXPECT_EQ(registros(), 0);

    e = editor();
    ASSERT_NE(e, nullptr);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, QStringLiteral("7.12345"));
    g.responder(Respuesta::Si);
    confirmar(e);
    ASSERT_EQ(g.mensajes.size(), 1);
    EXPECT_EQ(g.mensajes[0].texto, QStringLiteral("¿Desea cambiar la Tasa de cambio\rpara esta cuenta?"));
    EXPECT_NEAR(tc(), 7.12345, 1e-9);
    EXPECT_EQ(registros(), 1);
}

void clic(QTableView* g, int fila, int columna)
{
    const QRect r = g->visualRect(g->model()->index(fila, columna));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// The history of a payable as the user reads it: each payment under its own document and
// number (taken by the automatic document, not the sale's), its discount, the balance after and
// its state, an annulled cheque kept as "Anulado"; below, what paid the payment clicked.
TEST_P(CuentasPagarPrueba, HistorialDeAbonos)
{
    compra(1, "500");
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    QStringList documentos;
    for (int i = 0; i < f->dcbDocRg->count(); ++i) documentos << f->dcbDocRg->itemText(i);
    EXPECT_EQ(documentos, (QStringList{QStringLiteral("Factura"), QStringLiteral("Recibo")}));
    EXPECT_TRUE(f->txtDoc->isReadOnly());
    EXPECT_EQ(f->txtDoc->text(), QStringLiteral("1"));

    marcar(0);
    descuento("20");
    efectivo("100");
    g.responder(1);
    f10();
    marcar(0);
    cheque("200", 81);
    g.responder(1);
    f10();
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    EXPECT_EQ(f->txtDoc->text(), QStringLiteral("3"));
    QTest::mouseClick(f->lblDocumentos[1], Qt::LeftButton);
    f->MarcarDocumento(0, true);
    g.responder(Respuesta::Si);
    QTest::mouseClick(f->btnAnular, Qt::LeftButton);
    QTest::mouseClick(f->lblDocumentos[0], Qt::LeftButton);

    ASSERT_EQ(f->rsCuentas->rowCount(), 1);
    using C = frmCuentasP;
    EXPECT_EQ(filas(f->rsAbonos, {C::aDocumento, C::aNumero, C::aAbono, C::aDescuento, C::aSaldo, C::aEstado}),
              (QStringList{QStringLiteral("Factura 1 Q 100.00 Q 20.00 Q 380.00 Cancelado"),
                           QStringLiteral("Factura 2 Q 200.00 Q 0.00 Q 180.00 Anulado")}));
    EXPECT_EQ(ops::entero(QStringLiteral("SELECT COUNT(*) FROM AbonosP WHERE IdDocRg = 1")), 1); // the discount only
    clic(f->dgrAbonos, 1, C::aFecha);
    EXPECT_EQ(filas(f->rsDetalleAbono, {1, 2, 3}), QStringList{QStringLiteral("Cheque 81 Q 200.00")});
    clic(f->dgrAbonos, 0, C::aFecha);
    EXPECT_EQ(filas(f->rsDetalleAbono, {1, 2, 3}), QStringList{QStringLiteral("Efectivo 0 Q 100.00")});
}

// "Egreso de Caja" shows what the register holds each time it opens and asks before the
// payment takes it below zero, counting the payment's other cash lines: No keeps the dialog
// open, Yes takes the line. Each cash line keeps the register's balance after it.
TEST_P(CuentasPagarPrueba, EgresoDeCajaBajoCero)
{
    compra(1, "2000");
    RegistrarPantallasCuentas();
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    QStringList balances;
    auto linea = [&](const char* monto, std::function<void(frmECaja&)> aceptar) {
        marcar(0);
        agregar(kEfectivo, [&, monto](QDialog& d) {
            auto& c = static_cast<frmECaja&>(d);
            balances << c.lblBalance[0]->text();
            escribir(c.txtMonto, QString::fromLatin1(monto));
            aceptar(c);
            return d.result();
        });
    };
    auto f10Simple = [](frmECaja& c) { QTest::keyClick(&c, Qt::Key_F10); };
    auto pagar = [&] {
        g.responder(1);
        f10();
        EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    };
    linea("300", f10Simple);
    pagar();
    linea("500", f10Simple);
    linea("400", [&](frmECaja& c) {
        g.responder(Respuesta::No);
        QTest::keyClick(&c, Qt::Key_F10);
        EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("La caja Caja 1 tiene Q 200.00 y quedará con -Q 200.00.\r¿Desea continuar?"));
        EXPECT_FALSE(c.Acepto);
        g.responder(Respuesta::Si);
        QTest::keyClick(&c, Qt::Key_F10);
    });
    pagar();
    EXPECT_EQ(balances, (QStringList{QStringLiteral("Balance: Q 1,000.00"), QStringLiteral("Balance: Q 700.00"),
                                     QStringLiteral("Balance: Q 700.00")}));
    EXPECT_EQ(ops::balanceCaja(1), D("-200"));
    QStringList saldos;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.Saldo FROM DetalleMovCaja d JOIN MovCaja m ON m.IdMovCaja = d.IdMovCaja "
                                             "WHERE m.IdCaja = 1 ORDER BY d.IdMovCaja"));
    while (q.next()) saldos << Dinero::desdeVariant(q.value(0)).aTexto();
    EXPECT_EQ(saldos, (QStringList{QStringLiteral("700.00"), QStringLiteral("200.00"), QStringLiteral("-200.00")}));
}

// A shop without a document for supplier payments is told where to make one; nothing is posted.
TEST_P(CuentasPagarPrueba, AbonoSinDocumento)
{
    compra(1, "100");
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET TipoD = 2 WHERE IdDocRg IN (2, 3)"));
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    EXPECT_EQ(f->dcbDocRg->count(), 0);
    efectivo("10");
    g.responder(1);
    f10();
    ASSERT_FALSE(g.mensajes.isEmpty());
    EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("No hay documentos para abonos: cree uno en \"Datos Varios\" con la clase Compras o Caja."));
    EXPECT_EQ(saldoCuenta(1), D("100"));
}

// A shop without a document of its own for the payment, cash documents included, is told what
// to make before cash can leave a register, and finds it offered once made.
TEST_P(CuentasPagarPrueba, EgresoSinDocumentoDeCaja)
{
    compra(1, "100");
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET TipoD = 2 WHERE IdDocRg IN (2, 3)"));
    RegistrarPantallasCuentas();
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    marcar(0);
    agregar(kEfectivo, [&g](QDialog& d) {
        g.responder(1);
        QTest::keyClick(&d, Qt::Key_F10);
        EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("No hay documentos de caja: cree uno en \"Datos Varios\" con la clase Caja."));
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    EXPECT_EQ(f->lstDocPago->count(), 0);

    // The document made meanwhile is offered at the next use.
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 1, 'Vale', 5, 1)"));
    agregar(kEfectivo, [](QDialog& d) {
        auto& c = static_cast<frmECaja&>(d);
        EXPECT_EQ(c.dcbDocRg->currentText(), QStringLiteral("Vale"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    EXPECT_EQ(entradas(), QStringList{QStringLiteral("Efectivo Q 100.00")});
}

// A cash payment takes one number of its series: the cash-out carries the payment's own
// document and number, which the cash dialog shows as it will be stored and does not let change;
// two payments in a row are 1 and 2, and so are their cash rows.
TEST_P(CuentasPagarPrueba, EfectivoConElNumeroDelAbono)
{
    compra(1, "600");
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 1, 'Recibo de Caja', 5, 1)"));
    RegistrarPantallasCuentas();
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    f->dcbDocRg->setFocus();
    for (int i = 0; i < f->dcbDocRg->count() && f->dcbDocRg->currentText() != QStringLiteral("Recibo de Caja"); ++i)
        QTest::keyClick(f->dcbDocRg, Qt::Key_Down);
    ASSERT_EQ(f->dcbDocRg->currentText(), QStringLiteral("Recibo de Caja"));
    QStringList propuestos, enDialogo;
    for (int i = 0; i < 2; ++i) {
        propuestos << f->txtDoc->text();
        marcar(0);
        agregar(kEfectivo, [&](QDialog& d) {
            auto& c = static_cast<frmECaja&>(d);
            enDialogo << c.dcbDocRg->currentText() + QLatin1Char(' ') + c.txtDocRg->text();
            EXPECT_FALSE(c.dcbDocRg->isEnabled());
            EXPECT_TRUE(c.txtDocRg->isReadOnly());
            escribir(c.txtMonto, QStringLiteral("100"));
            QTest::keyClick(&d, Qt::Key_F10);
            return d.result();
        });
        g.responder(1);
        f10();
        EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    }
    EXPECT_EQ(propuestos, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(enDialogo, (QStringList{QStringLiteral("Recibo de Caja 1"), QStringLiteral("Recibo de Caja 2")}));
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT DISTINCT IdDocRg, NDoc FROM AbonosP ORDER BY NDoc")),
              (QStringList{QStringLiteral("5|1"), QStringLiteral("5|2")}));
    EXPECT_EQ(prueba::FilasTexto(QStringLiteral("SELECT IdDocRg, NDoc FROM MovCaja ORDER BY IdMovCaja")),
              (QStringList{QStringLiteral("5|1"), QStringLiteral("5|2")}));
    EXPECT_EQ(f->txtDoc->text(), QStringLiteral("3"));
    EXPECT_EQ(saldoCuenta(1), D("400"));
}

// A manual document's counter does not move with its payments: the number proposed passes the
// ones its payments hold, so two payments in a row with nothing changed both go through.
TEST_P(CuentasPagarPrueba, NumeroManualPropuestoLibre)
{
    compra(1, "100");
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NAuto = 0 WHERE IdDocRg IN (2, 3)"));
    // Numbers 1 and 4 taken by earlier payments, the counter still on 1.
    ops::abono(QStringLiteral("AbonosP"), 0, 1, D("1"), D("100"), 0);
    EjecutarSql(QStringLiteral("UPDATE AbonosP SET IdDocRg = 2, NDoc = 4"));
    ops::abono(QStringLiteral("AbonosP"), 0, 1, D("1"), D("100"), 0);
    EjecutarSql(QStringLiteral("UPDATE AbonosP SET IdDocRg = 2 WHERE IdDocRg = 1"));
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    ASSERT_EQ(f->dcbDocRg->currentData().toInt(), 2);
    QStringList propuestos;
    for (int i = 0; i < 2; ++i) {
        propuestos << f->txtDoc->text();
        marcar(0);
        efectivo("10");
        g.responder(1);
        f10();
        EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
    }
    EXPECT_EQ(propuestos, (QStringList{QStringLiteral("5"), QStringLiteral("6")}));
    EXPECT_EQ(f->txtDoc->text(), QStringLiteral("7"));
    EXPECT_EQ(saldoCuenta(1), D("80"));
}

// The box starts on the first payment document that numbers itself, unless the user chose
// another one before; the document the screen merely started on is not remembered.
TEST_P(CuentasPagarPrueba, DocumentoInicialAutomatico)
{
    // The settings file outlives the case.
    struct Olvido {
        Olvido() { olvidar(); }
        ~Olvido() { olvidar(); }
        static void olvidar() { GuardarRegistro(QStringLiteral("DocumentoRg"), QStringLiteral("0"), 3, QStringLiteral("Cuentas por Pagar")); }
    } olvido;
    compra(1, "100");
    prueba::DialogosGuion g;
    guion = &g;
    // Closed as the user closes it, and opened again with the documents as they are then.
    auto abiertaCon = [this](const char* cambio) {
        if (f) {
            f->close();
            delete f;
            f = nullptr;
        }
        EjecutarSql(QString::fromLatin1(cambio));
        abrir();
        return f->dcbDocRg->currentData().toInt();
    };
    EXPECT_EQ(abiertaCon("UPDATE DocumentosRg SET NAuto = 0 WHERE IdDocRg = 2"), 3);
    EXPECT_TRUE(f->txtDoc->isReadOnly());
    EXPECT_EQ(abiertaCon("UPDATE DocumentosRg SET NAuto = 0 WHERE IdDocRg = 3"), 2);
    EXPECT_EQ(abiertaCon("UPDATE DocumentosRg SET NAuto = 1 WHERE IdDocRg = 3"), 3);

    // A choice of the user's is kept for the next opening.
    f->dcbDocRg->setFocus();
    QTest::keyClick(f->dcbDocRg, Qt::Key_Up);
    ASSERT_EQ(f->dcbDocRg->currentData().toInt(), 2);
    EXPECT_EQ(abiertaCon("UPDATE DocumentosRg SET NAuto = 1 WHERE IdDocRg = 3"), 2);
}

} // namespace

// The cash a supplier is paid with is typed in "Egreso de Caja": a sign or a digit past 13 whole
// ones is refused at its key, naming the box (a number too long then empties it), and an amount
// of nothing by the dialog, which stays open (before, it took the 0 and the payment listed
// "Efectivo Q 0.00"). What the box holds is paid, and the register moves only with the payment's
// cash line.
TEST_P(CuentasPagarPrueba, MontoDelEgresoDeCaja)
{
    compra(1, "2000");
    RegistrarPantallasCuentas();
    prueba::DialogosGuion g;
    guion = &g;
    abrir();
    const QString tecla = TextoCampoNumero(QStringLiteral("Monto"), 13, 2);
    const struct {
        const char* tecleado;
        const char* queda;
        QStringList mensajes; ///< what the dialog said
        bool acepta;          ///< F10 in the dialog; else Ctrl+Z leaves it
        const char* pagado;   ///< what the payment then takes out; nullptr for nothing
    } casos[] = {
        {"-10", "10", {tecla}, true, "10"},
        {"0", "0", {QStringLiteral("\"Monto\" debe ser mayor que cero.")}, true, nullptr},
        {"99999999999999", "", {tecla}, false, nullptr},
        {"25", "25", {}, true, "25"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const prueba::Cuadre antes = prueba::LeerCuadreCaja(1);
        g.mensajes.clear();
        marcar(0);
        for (int i = 0; i < c.mensajes.size(); ++i) g.responder(Respuesta::Aceptar);
        QString queda;
        QStringList dichos;
        agregar(kEfectivo, [&](QDialog& d) {
            auto& caja = static_cast<frmECaja&>(d);
            escribir(caja.txtMonto, QString::fromLatin1(c.tecleado));
            queda = caja.txtMonto->text();
            if (c.acepta) QTest::keyClick(&d, Qt::Key_F10);
            for (const auto& m : g.mensajes) dichos << m.texto;
            if (d.result() != QDialog::Accepted) QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
            return d.result();
        });
        EXPECT_EQ(queda, QString::fromLatin1(c.queda));
        EXPECT_EQ(dichos, c.mensajes);
        if (c.pagado) {
            ASSERT_EQ(entradas(), QStringList{QStringLiteral("Efectivo Q %1.00").arg(QString::fromLatin1(c.pagado))});
            g.responder(Respuesta::Aceptar);
            f10();
            EXPECT_EQ(g.mensajes.last().texto, QStringLiteral("Abono ingresado con éxito."));
        }
        EXPECT_TRUE(entradas().isEmpty());
        EXPECT_EQ(antes.balance - ops::balanceCaja(1), c.pagado ? D(c.pagado) : Dinero());
        EXPECT_TRUE(prueba::CajaCuadra(antes, 1));
    }
}

ZELBO_INSTANCIAR_BD(CuentasPagarPrueba);
