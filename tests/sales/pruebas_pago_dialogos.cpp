// The payment dialogs: the payment checks with their messages and questions, the cash-only
// dialog driven by keys, and the full dialog from its lines to the rows it posts.

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/ChequeoPago.h"
#include "sales/ModelosPago.h"
#include "sales/frmPagoVenta.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include "ui/ImpresionPlantilla.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace zelbo;

namespace {

// Tests the payment screens at two levels. The payment check is called directly with a filled-in
// data record, while the cash-only and full dialogs are built as real widgets and driven by keys,
// then read back through their fields and the database rows. The tests share one fixture, which
// seeds clients, registers, an account and a credit note and gives each test its own settings
// file. A scripted dialog object stands in for the user: answers are queued before the call that
// opens a message, and the messages shown are read from it afterwards. Saving comes after
// acceptance, with the test playing the calling screen that supplies totals, texts and keys.
Dinero D(const char* t) { return Dinero::desdeTexto(QString::fromLatin1(t)); }
// A fixed day keeps the credit arithmetic independent of the clock: 30 days after 10 March 2024 is
// 9 April 2024, which the checks below use as the last day allowed.
const QDate kHoy(2024, 3, 10);

class PagoDialogos : public prueba::PruebaEsquema {
protected:
    // The globals are set for every test because they outlive it, and the settings go to a file in
    // the test's own folder so that a register remembered by one dialog cannot reach another test.
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        // A fatal failure or skip in the base returns from the base's function alone, so it has to
        // be tested here before anything touches the database.
        if (HasFatalFailure() || IsSkipped()) return;
        Registro::usarArchivo(carpeta() + QStringLiteral("/ajustes.ini"));
        inCaja = 0;
        blDocsEnCobro = true;
        blCajaVentas = false;
        // The expected results rest on these rows. Client 2 has no credit ceiling (NULL) and 30
        // days, client 3 has a ceiling of 0 and so no credit, and client 4 has a ceiling of 100
        // with 0 days. Deposit number 900 is already used, credit note 77 is worth 50 and belongs
        // to client 2, register 1 starts at 1000 and receipt document 5 stands at number 10.
        // Changing one of them changes the sums further down.
        for (const char* sql : {
                 "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja 1', 1000, 1), (2, 2, 'Caja 2', 0, 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 10, 'Recibo', 5, 0)",
                 "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado, CreditoMax, NDias, Codigo) VALUES "
                 "(2, 1, 'Ana', 'López', '123', 1, NULL, 30, 'C2'), (3, 1, 'Sin', 'Crédito', '9', 1, 0, 0, 'C3'), "
                 "(4, 1, 'Con', 'Límite', '8', 1, 100, 0, 'C4')",
                 "INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (3, 'Banco Uno', 1)",
                 "INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Balance, Estado) VALUES (1, 3, '001', 'A', 100, 1)",
                 "INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                 "VALUES (1, 1, 1, 1, 900, '2024-03-01', 'x', 1, 1)",
                 "INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES (1, 1, 2, 77, 50, 0, 1, 2)",
             })
            EjecutarSql(QString::fromUtf8(sql));
    }
    // Googletest calls this even when SetUp returned early, so it must not count on the rows or
    // the settings file being there. The settings path is dropped before the base takes its part
    // down.
    void TearDown() override
    {
        Registro::usarArchivo(QString());
        PruebaEsquema::TearDown();
    }

    // Gives a payment that passes with no message: the cash equals the total and there are no
    // documents or deposits. A case then spoils one thing; setting the cash to 40, for instance,
    // leaves 60 unpaid of the 100.
    static DatosChequeo base(int cliente = 2, const char* total = "100")
    {
        DatosChequeo d;
        d.idCaja = 1;
        d.descripcion = QStringLiteral("Ingreso por Venta");
        d.idDocRg = 5;
        d.nDoc = 10;
        d.idCliente = cliente;
        d.fechaVenta = kHoy;
        d.totalAPagar = D(total);
        d.efectivo = D(total);
        // The check gets its "today" from the record, so cheque dates are measured from kHoy and
        // not from the day the tests run.
        d.hoy = kHoy;
        return d;
    }
    // The values follow the grid's columns: kind, bank, number, date, amount. Kind 3 is the cheque
    // and bank 3 is the seeded "Banco Uno"; the number 555 reappears in the message about the
    // credit days.
    static LineaChequeo cheque(const char* monto, QDate fecha = kHoy) { return {3, 3, 555, fecha, D(monto)}; }
};

// One row of the check's table: how to alter the valid payment, what the user answers, and what
// must come back.
struct CasoChequeo {
    const char* nombre;
    // Receives a fresh base() and may replace it whole, as the cases for clients 3 and 4 do.
    std::function<void(DatosChequeo&)> preparar;
    // Answers in the order the messages appear: 1 acknowledges a notice, 6 says yes and 7 says no.
    // An empty list means that no message is expected.
    std::vector<int> respuestas;
    bool aceptado;
    QString mensaje; ///< the last message shown (empty: none)
    ResultadoChequeo::Foco foco = ResultadoChequeo::Foco::Ninguno;
    // Column of the cell to mend, compared when the focus falls on a document or deposit line and
    // ignored otherwise.
    int columna = 0;
};

// The order of the checks matters where one payment could break several rules, so each case breaks
// as little as it can beyond the rule it is named after.
TEST_P(PagoDialogos, MensajesDelChequeo)
{
    using F = ResultadoChequeo::Foco;
    // Some cases sit on a limit. With client 2's 30 days, a cheque dated 30 days ahead passes and
    // one at 31 is refused at column 3. For client 4, a cheque of 150 exceeds the ceiling of 100
    // and raises a question, not a refusal. A total of 300 with 100 in cash leaves 200 owing, so
    // two questions follow: leave it on credit, then go over the ceiling. Negative cash is refused
    // against a positive total, yet a sale of -25 paid with -25 is accepted after the question
    // about the difference.
    const std::vector<CasoChequeo> casos = {
        {"todo en efectivo", [](DatosChequeo&) {}, {}, true, QString()},
        {"sin caja", [](DatosChequeo& d) { d.idCaja = 0; }, {1}, false, QStringLiteral("Caja para el ingreso."), F::Caja},
        {"sin motivo", [](DatosChequeo& d) { d.descripcion = QStringLiteral("  "); }, {1}, false, QStringLiteral("Motivo del movimiento"), F::Descripcion},
        {"recibo 0", [](DatosChequeo& d) { d.nDoc = 0; }, {1}, false, QStringLiteral("Número de documento"), F::NumeroRecibo},
        {"documento 1 acepta el 0", [](DatosChequeo& d) { d.nDoc = 0; d.idDocRg = 1; }, {}, true, QString()},
        {"línea sin tipo", [](DatosChequeo& d) { d.documentos = {{0, 0, 0, kHoy, D("1")}}; }, {1}, false, QStringLiteral("Elija un Documento de Pago"), F::Documento, 0},
        {"cheque sin banco", [](DatosChequeo& d) { d.documentos = {{3, 0, 5, kHoy, D("1")}}; }, {1}, false, QStringLiteral("¿Banco/Emisor del Documento?"), F::Documento, 1},
        {"sin número", [](DatosChequeo& d) { d.documentos = {{8, 3, 0, kHoy, D("1")}}; }, {1}, false, QStringLiteral("¿Número del Documento?"), F::Documento, 2},
        {"sin fecha", [](DatosChequeo& d) { d.documentos = {{8, 3, 5, QDate(), D("1")}}; }, {1}, false, QStringLiteral("¿Fecha de Emisión del Documento?"), F::Documento, 3},
        {"sin monto", [](DatosChequeo& d) { d.documentos = {{8, 3, 5, kHoy, std::nullopt}}; }, {1}, false, QStringLiteral("¿Monto del Documento?"), F::Documento, 4},
        {"monto cero", [](DatosChequeo& d) { d.documentos = {{8, 3, 5, kHoy, D("0")}}; }, {1}, false, QStringLiteral("Monto no válido"), F::Documento, 4},
        {"depósito sin cuenta", [](DatosChequeo& d) { d.depositos = {{0, 0, kHoy, D("1")}}; }, {1}, false, QStringLiteral("Elija la Cuenta Bancaria"), F::Deposito, 0},
        {"depósito sin número", [](DatosChequeo& d) { d.depositos = {{1, 0, kHoy, D("1")}}; }, {1}, false, QStringLiteral("¿Número del Depósito?"), F::Deposito, 2},
        {"depósito repetido", [](DatosChequeo& d) { d.depositos = {{1, 900, kHoy, D("1")}}; }, {1}, false, QStringLiteral("El número de depósito ya fue ingresado."), F::Deposito, 2},
        {"cheque a 30 días pasa", [](DatosChequeo& d) { d.documentos = {cheque("100", kHoy.addDays(30))}; d.efectivo = Dinero(); }, {}, true, QString()},
        {"cheque a 31 días", [](DatosChequeo& d) { d.documentos = {cheque("100", kHoy.addDays(31))}; d.efectivo = Dinero(); }, {1}, false,
         QStringLiteral("La fecha del Cheque #555 por Q 100.00\r sobrepasa los días de Crédito."), F::Documento, 3},
        {"cheque sin crédito, aun en abono", [](DatosChequeo& d) { d = base(3); d.venta = false; d.documentos = {cheque("100")}; d.efectivo = Dinero(); }, {1}, false,
         QStringLiteral("Los Documentos por cobrar (Q 100.00) \rno pueden ingresarse porque el Cliente\r\nno tiene Crédito. ")},
        {"cheque sobre el crédito, no", [](DatosChequeo& d) { d = base(4, "300"); d.documentos = {cheque("150")}; d.efectivo = D("150"); }, {7}, false,
         QStringLiteral("El total de documentos es mayor\r\nal crédito disponible.\r¿Desea continuar?")},
        {"documentos cubren, sin efectivo", [](DatosChequeo& d) { d.documentos = {{8, 3, 5, kHoy, D("100")}}; d.efectivo = Dinero(); }, {}, true, QString()},
        {"documentos cubren con efectivo", [](DatosChequeo& d) { d.documentos = {{8, 3, 5, kHoy, D("100")}}; d.efectivo = D("1"); }, {1}, false,
         QStringLiteral("Los Documentos cubren el total a Pagar.\rEl Efectivo no es necesario.")},
        {"faltante sin crédito", [](DatosChequeo& d) { d = base(3); d.efectivo = D("40"); }, {1}, false,
         QStringLiteral("Hay un faltante de Q 60.00\rEl Cliente no tiene crédito")},
        {"faltante, no", [](DatosChequeo& d) { d.efectivo = D("40"); }, {7}, false, QStringLiteral("Hay una Diferencia de Q 60.00\r¿Desea dejarla al Crédito?")},
        {"faltante sobre el límite, no", [](DatosChequeo& d) { d = base(4, "300"); d.efectivo = D("100"); }, {6, 7}, false,
         QStringLiteral("Total mayor a límite de crédito.\r¿Desea Continuar?")},
        {"abono corto sin preguntas", [](DatosChequeo& d) { d.venta = false; d.efectivo = D("40"); }, {}, true, QString()},
        // Amounts no money box takes, whatever the rest says.
        {"efectivo negativo", [](DatosChequeo& d) { d.efectivo = D("-10"); }, {1}, false, QStringLiteral("\"Efectivo\" no admite montos negativos."), F::Efectivo},
        {"efectivo de 14 cifras", [](DatosChequeo& d) { d.efectivo = D("99999999999999"); }, {1}, false,
         QStringLiteral("\"Efectivo\" admite hasta 9,999,999,999,999.99."), F::Efectivo},
        {"documento de 14 cifras", [](DatosChequeo& d) { d.documentos = {{8, 3, 5, kHoy, D("99999999999999")}}; }, {1}, false,
         QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99."), F::Documento, 4},
        {"depósito de 14 cifras", [](DatosChequeo& d) { d.depositos = {{1, 901, kHoy, D("99999999999999")}}; }, {1}, false,
         QStringLiteral("\"Monto\" admite hasta 9,999,999,999,999.99."), F::Deposito, 4},
        {"abono de nada", [](DatosChequeo& d) { d.venta = false; d.efectivo = Dinero(); }, {1}, false,
         QStringLiteral("\"TOTAL\" debe ser mayor que cero."), F::Efectivo},
        {"venta negativa paga su total", [](DatosChequeo& d) { d = base(2, "-25"); }, {6}, true,
         QStringLiteral("La cantidad cancelada en Documentos\res mayor que el Total a pagar.\r\n¿Abonar diferencia a Cliente?")},
    };
    for (const CasoChequeo& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new script for each case, so that neither unused answers nor earlier messages carry
        // over to the next one.
        prueba::DialogosGuion guion;
        for (int r : c.respuestas) guion.responder(r);
        DatosChequeo d = base();
        c.preparar(d);
        const ResultadoChequeo r = VerificarPago(d);
        EXPECT_EQ(r.aceptado, c.aceptado);
        // The last message is the one compared. With the answers 6 and 7, the first gets past the
        // credit question and the text checked is that of the ceiling question.
        EXPECT_EQ(guion.mensajes.isEmpty() ? QString() : guion.mensajes.last().texto, c.mensaje);
        EXPECT_EQ(r.foco, c.foco);
        // A refusal that concerns no line has no meaningful column, so it is left out of the
        // comparison.
        if (c.foco == F::Documento || c.foco == F::Deposito) { EXPECT_EQ(r.columna, c.columna); }
    }
}

// Covers what the table does not look at: the due date given to an unpaid rest, the style and
// title of its question, and the three ways out when deposits exceed the total.
TEST_P(PagoDialogos, RestoAlCreditoYExcedentes)
{
    {
        SCOPED_TRACE("30 días desde el 10 de marzo");
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Si);
        DatosChequeo d = base();
        d.efectivo = D("40");
        const ResultadoChequeo r = VerificarPago(d);
        EXPECT_TRUE(r.aceptado);
        // The due date is the day of the sale plus the client's NDias: 10 March plus 30 days.
        EXPECT_EQ(r.fechaPago, QDate(2024, 4, 9));
        EXPECT_EQ(guion.mensajes.at(0).estilo, 292);
        EXPECT_EQ(guion.mensajes.at(0).titulo, QStringLiteral("Pago Incompleto"));
    }
    {
        SCOPED_TRACE("NDias 0 da la fecha vacía");
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Si);
        // Client 4 has 0 days and a ceiling of 100. The 60 left unpaid stays under it, so a single
        // yes is enough, and 1 January 1900 is the date that stands for "none".
        DatosChequeo d = base(4);
        d.efectivo = D("40");
        EXPECT_EQ(VerificarPago(d).fechaPago, QDate(1900, 1, 1));
    }
    const QString excedente = QStringLiteral("La cantidad cancelada en Documentos\res mayor que el Total a pagar.\r\n¿Abonar diferencia a Cliente?");
    // Yes accepts the payment and credits the difference to the client, No accepts it without
    // crediting, and Cancel refuses the payment. The first element fixes the tuple type for the
    // two brace lists after it.
    for (auto [respuesta, aceptado, abonar] : {std::tuple{Respuesta::Si, true, true}, {Respuesta::No, true, false}, {Respuesta::Cancelar, false, false}}) {
        SCOPED_TRACE(respuesta);
        prueba::DialogosGuion guion;
        guion.responder(respuesta);
        DatosChequeo d = base();
        d.efectivo = Dinero();
        // Number 901 is free, unlike the seeded 900, so the check gets as far as the sums: 120
        // deposited against 100 is 20 too much.
        d.depositos = {{1, 901, kHoy, D("120")}};
        const ResultadoChequeo r = VerificarPago(d);
        EXPECT_EQ(r.aceptado, aceptado);
        EXPECT_EQ(r.abonarDif, abonar);
        EXPECT_EQ(guion.mensajes.at(0).texto, excedente);
        EXPECT_EQ(guion.mensajes.at(0).estilo, 35);
    }
}

// The cash-only dialog driven by keys: change, refusal of a short payment, no register.
TEST_P(PagoDialogos, PagoSoloEnEfectivo)
{
    prueba::DialogosGuion guion;
    frmPagoVentaEfectivo f(0, 1);
    ASSERT_EQ(f.IdCaja(), 1); // the point of sale's first register, chooser hidden
    EXPECT_TRUE(f.dcbCaja->isHidden());
    // The amount due is held twice, in the field and in the box the user sees. The caller sets
    // both, and so does the test.
    f.TotalAPagar = D("80");
    f.PonerMonto(f.txtTotal, D("80"));
    f.txtEfectivo->clear();
    f.show();
    QTest::keyClicks(f.txtEfectivo, QStringLiteral("50"));
    // The message opens inside the key press below, so its answer has to be queued first.
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¡Pago Incompleto!"));
    EXPECT_TRUE(f.isVisible());
    f.txtEfectivo->clear();
    QTest::keyClicks(f.txtEfectivo, QStringLiteral("100"));
    // 100 handed over less the 80 due.
    EXPECT_EQ(f.Monto(f.txtDif), D("20"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Cancelo);
    // The single quotes show that the text reaches the row unchanged, as the query on Motivo
    // confirms below.
    f.stDescripcion = QStringLiteral("Pago por Venta 'x'");
    f.lnIdMov = 9;
    // Guardar fills both of these: the date as text and the key of the movement it wrote.
    QString fecha;
    int clave = 0;
    f.Guardar(fecha, clave);
    EXPECT_EQ(fecha, TextoFecha(QDate::currentDate()));
    EXPECT_GT(clave, 0);
    // Saving leaves the amount due at zero, while the change box keeps its value.
    EXPECT_EQ(f.TotalAPagar, Dinero());
    // The register grows by the 80 of the sale and not by the 100 handed over: 1000 + 80 = 1080.
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1"))).redondeado(4), D("1080"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Motivo FROM MovCaja")).toString(), QStringLiteral("Pago por Venta 'x'"));
    EXPECT_EQ(f.Monto(f.txtDif), D("20")); // left for the caller's receipt
}

TEST_P(PagoDialogos, EfectivoSinCajaYTotalCero)
{
    prueba::DialogosGuion guion;
    {
        // The inner block destroys this dialog before the second one is built, so the second can
        // learn of the register through stored settings and not from a live window.
        frmPagoVentaEfectivo f; // no point of sale, no remembered register: the user chooses
        EXPECT_FALSE(f.dcbCaja->isHidden());
        EXPECT_EQ(f.IdCaja(), 0);
        guion.responder(Respuesta::Aceptar);
        f.btnAceptar_Click();
        EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("Seleccione una Caja para ingreso"));
        // Picked by the register's key and not by its place in the list, which depends on how the
        // list is sorted.
        f.dcbCaja->setCurrentIndex(f.dcbCaja->findData(2));
        f.Guardar(); // total 0
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt(), 0);
    }
    // The register chosen is remembered for the next payment.
    frmPagoVentaEfectivo g;
    // Register 2 is found although the zero payment wrote no movement, so remembering it does not
    // depend on a posted row.
    EXPECT_EQ(g.IdCaja(), 2);
    EXPECT_TRUE(g.dcbCaja->isHidden());
}

// The full dialog: a cheque and cash typed in, accepted with F10, posted, the change returned.
TEST_P(PagoDialogos, DialogoCompletoDeLineasAFilas)
{
    prueba::DialogosGuion guion;
    frmPagoVenta f(0, 1);
    // Checks the model's consistency at each change signal and aborts on a breach. Declared after
    // the dialog, it is destroyed before the model it watches.
    QAbstractItemModelTester tester(f.lrsMovimientos, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // From here to the movement key, the test does what the sales screen does before showing the
    // dialog.
    f.VENTA = true;
    f.lnIdCliente = 2;
    f.FechaVenta = kHoy;
    f.TotalAPagar = D("500");
    f.PonerMonto(f.txtVenta, D("500"));
    f.PonerMonto(f.txtEfectivo, D("500"));
    f.Total();
    f.txtDescripcion->setText(QStringLiteral("Ingreso por Venta"));
    f.lnIdMov = 40;
    // The receipt number offered is the current NDoc of document 5; saving moves it on to 11.
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("10"));
    f.show();

    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(f.lrsMovimientos->rowCount(), 1);
    auto* m = f.lrsMovimientos;
    // Bank before kind is refused, as in the grid.
    EXPECT_FALSE(m->setData(m->index(0, 1), 3));
    // The same bank value refused a moment ago is taken once the line has a kind, so the order of
    // these two calls matters.
    m->setData(m->index(0, 0), 3);
    m->setData(m->index(0, 1), 3);
    m->setData(m->index(0, 2), QStringLiteral("555"));
    m->setData(m->index(0, 4), QStringLiteral("200"));
    EXPECT_EQ(f.txtDocumentos->text(), QStringLiteral("Q 200.00"));
    // A credit note of another client: the grid says so and the line pays nothing.
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    // Kind 6 is the credit note. Its amount is not typed: the number looks the note up for this
    // client, so 99 brings the message and 77 fills in 50.00.
    m->setData(m->index(1, 0), 6);
    guion.responder(Respuesta::Aceptar);
    m->setData(m->index(1, 2), QStringLiteral("99"));
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("No existe la nota de crédito\ro está asignada a otro cliente."));
    m->setData(m->index(1, 2), QStringLiteral("77"));
    EXPECT_EQ(m->data(m->index(1, 4), Qt::EditRole).toString(), QStringLiteral("50.00"));
    f.txtEfectivo->clear();
    QTest::keyClicks(f.txtEfectivo, QStringLiteral("300"));
    // Cheque 200, note 50 and cash 300 make 550 against the 500 due. The 50 over can come out of
    // the cash, so the box about the change appears and F10 accepts with no question.
    EXPECT_EQ(f.txtMonto->text(), QStringLiteral("Q 550.00"));
    EXPECT_TRUE(f.chkNoVuelto->isVisible());

    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.Cancelo);
    EXPECT_FALSE(f.isVisible());
    // Matches the cheque alone, without the note's 50 or the cash.
    EXPECT_EQ(f.TotalPref, D("200"));

    // Guardar runs inside a transaction that the caller opens and confirms, so the payment can
    // share it with the rest of a sale.
    Transaccion tx;
    const Dinero vuelto = f.Guardar();
    tx.confirmar();
    EXPECT_EQ(vuelto, D("50"));
    // The credit note brings no money into the register: cheque 200 plus cash 300 less 50 of
    // change is 450 on top of 1000.
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = 1"))).redondeado(4), D("1450"));
    // After saving, the line in the model carries the key of its payment document.
    EXPECT_GT(m->filas()[0].idDocPago, 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 5")).toInt(), 11);
}

// The kind and bank are chosen by name in the grid's drop-downs, as a user does.
TEST_P(PagoDialogos, ListasDeLaRejilla)
{
    prueba::DialogosGuion guion;
    frmPagoVenta f(0, 1);
    f.show();
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    // Opens the cell's editor, finds the combo by its object name, picks the entry by its text and
    // commits with Return. The ASSERT inside leaves the lambda and not the test, so the checks
    // after it still run.
    auto elegir = [&](int columna, const char* nombre, const QString& texto) {
        const QModelIndex i = f.lrsMovimientos->index(0, columna);
        f.dgrMovimientos->setCurrentIndex(i);
        f.dgrMovimientos->edit(i);
        auto* c = f.dgrMovimientos->findChild<QComboBox*>(QString::fromLatin1(nombre));
        ASSERT_NE(c, nullptr) << nombre;
        c->setCurrentIndex(c->findText(texto));
        QTest::keyClick(c, Qt::Key_Return);
        QCoreApplication::processEvents(); // the closed editor goes away
        // Deferred deletions wait for a return to an event loop, which a test body does not have,
        // so they are delivered by hand; otherwise the closed combo would linger among the grid's
        // children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Kind before bank, since the model refuses a bank on a line without a kind.
    elegir(0, "dcbTipoP", QStringLiteral("Cheque"));
    elegir(1, "dcbEmisor", QStringLiteral("Banco Uno"));
    EXPECT_EQ(f.lrsMovimientos->filas()[0].id, 3);
    EXPECT_EQ(f.lrsMovimientos->filas()[0].idEmisor, 3);
    // The line stores the bank's key, and the cell shows its name.
    EXPECT_EQ(f.lrsMovimientos->index(0, 1).data().toString(), QStringLiteral("Banco Uno"));
}

// A line's amount is typed as in the other money boxes: the cell's editor takes no sign and no
// fourteenth whole digit (once "-5" made a line of -5).
TEST_P(PagoDialogos, MontoDeLaRejilla)
{
    prueba::DialogosGuion guion;
    frmPagoVenta f(0, 1);
    f.show();
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    f.lrsMovimientos->setData(f.lrsMovimientos->index(0, 0), 3);
    const QModelIndex monto = f.lrsMovimientos->index(0, 4);
    f.dgrMovimientos->setCurrentIndex(monto);
    f.dgrMovimientos->edit(monto);
    auto* e = f.dgrMovimientos->findChild<QLineEdit*>(QStringLiteral("txtEMonto"));
    ASSERT_NE(e, nullptr);
    // With the present content selected, the first accepted key replaces it instead of being added
    // to it.
    e->selectAll();
    // The minus sign is dropped, the first 13 whole digits stay and the 14th (the 4) is refused,
    // then the point and two decimals are taken and the final 7 is refused.
    QTest::keyClicks(e, QStringLiteral("-12345678901234.567"));
    EXPECT_EQ(e->text(), QStringLiteral("1234567890123.56"));
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits the editor's text from the event loop
    EXPECT_EQ(f.lrsMovimientos->filas()[0].monto, D("1234567890123.56"));
    EXPECT_EQ(f.txtDocumentos->text(), QStringLiteral("Q 1,234,567,890,123.56"));
}

// A refused line puts the cursor on the cell to mend.
TEST_P(PagoDialogos, RechazoEnfocaLaCelda)
{
    prueba::DialogosGuion guion;
    frmPagoVenta f(0, 1);
    f.lnIdCliente = 2;
    f.TotalAPagar = D("10");
    f.txtDescripcion->setText(QStringLiteral("x"));
    f.show();
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier);
    // Kind 8 without a bank is the first gap the check meets on this line, ahead of the missing
    // number and amount.
    f.lrsMovimientos->setData(f.lrsMovimientos->index(0, 0), 8);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    // A refusal leaves the dialog open and still counted as cancelled, so a caller reading Cancelo
    // does not go on to save.
    EXPECT_TRUE(f.Cancelo);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(guion.mensajes.at(0).texto, QStringLiteral("¿Banco/Emisor del Documento?"));
    // Column 1 is the bank, the same column the check reports for a missing bank.
    EXPECT_EQ(f.dgrMovimientos->currentIndex().column(), 1);
}

// The first print asks for the layout and the printer and keeps them under the receipt type;
// the next one prints through the layout control with the dialog's tagged fields.
TEST_P(PagoDialogos, ImpresionDelRecibo)
{
    const QString plantilla = carpeta() + QStringLiteral("/recibo.qib");
    // An empty file is enough, as it has to exist to be picked but is not read here. The temporary
    // QFile closes it at the end of the statement.
    QFile(plantilla).open(QIODevice::WriteOnly);
    prueba::DialogosGuion guion;
    frmPagoVenta f(0, 1);
    EXPECT_FALSE(f.chkQuib->isChecked());
    // The handlers are used up in order: the first answers the layout chooser, the second the
    // printer dialog.
    guion.alAbrir([&](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(plantilla);
        return int(QDialog::Accepted);
    });
    guion.alAbrir([](QDialog&) { return int(QDialog::Accepted); });
    f.Imprimir();
    EXPECT_EQ(guion.modales, (QStringList{"dlgUno", "dlgImpresora"}));
    EXPECT_EQ(f.chkQuib->text(), QStringLiteral("recibo.qib"));
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, QStringLiteral("Pago Venta\\Recibo")), plantilla);

    QWidget* pantalla = nullptr;
    QString archivo;
    // Stands in for the layout control: it notes which window and file it was given and returns 0
    // without printing.
    RegistrarImprimirPlantilla([&](int, QWidget* p, QString& a, int, int, QString&, const QString&, QString&) {
        pantalla = p;
        archivo = a;
        return 0;
    });
    frmPagoVenta g(0, 1); // a new instance reads the settings of the type
    EXPECT_TRUE(g.chkQuib->isChecked());
    g.Imprimir();
    // The hook is global and its lambda refers to locals of this test, so it must be removed
    // before they go out of scope.
    RegistrarImprimirPlantilla(nullptr);
    EXPECT_EQ(pantalla, &g);
    EXPECT_EQ(archivo, plantilla);
    EXPECT_EQ(g.txtVenta->property("Tag").toString(), QStringLiteral("1,25,TotalPagar,0;1,35,SMTotalPagar,0"));
}

// TEST_P bodies run only for an instantiated suite; without this line none of the tests above
// would execute.
ZELBO_INSTANCIAR_BD(PagoDialogos);

} // namespace
