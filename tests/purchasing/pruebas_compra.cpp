// The purchase without a database: its checks, payments, totals and discounts, and the shared
// line model under Qt's model tester.

#include "ComprasPrueba.h"

#include "core/Avisos.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::compras;
using prueba::linea;

namespace {

// Tests the purchase rules in memory, with no database behind them. A table of cases drives the
// validation: each case takes the same passing purchase, changes the input or its payments through
// its callback, and states the refusal expected, where an empty message means the purchase passes.
// The plain tests after it follow one payment list through adds and removals, then totals and
// discounts with worked amounts, and last the line model while Qt watches its signals.
struct CasoValidacion {
    const char* nombre;
    std::function<void(EntradaValidacion&, PagosCompra&)> preparar;
    QString mensaje;
    int estilo;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoValidacion; failures then print the case name.
void PrintTo(const CasoValidacion& c, std::ostream* os) { *os << c.nombre; }

class ValidacionPrueba : public ::testing::TestWithParam<CasoValidacion> {};

// Each case breaks one rule of a purchase that otherwise passes; the first failing check speaks.
TEST_P(ValidacionPrueba, PrimerRechazo)
{
    // The input keeps pointers to the payments and lines, so both locals must outlive the call to
    // ValidarCompra.
    PagosCompra pagos;
    // One cash payment of 100 equals the total set below, so a case needs to move the total by
    // only 1 to make the payments too small or too large.
    pagos.AgregarPago(PagoEfectivo, {1, QDate(2026, 1, 1), 5, QStringLiteral("100"), 20, QStringLiteral("x")}, 1);
    QVector<LineaGrid> lineas{linea(10, QStringLiteral("A"), 10, 1, 1)};
    EntradaValidacion e;
    e.idProveedor = 2;
    e.total = Dinero(100);
    e.ingreso = true;
    e.destino = QStringLiteral("Bodega");
    e.pagos = &pagos;
    e.lineas = &lineas;
    // Runs after the pointers are set. A case that assigns a new PagosCompra overwrites the same
    // object, so e.pagos still points to it.
    GetParam().preparar(e, pagos);
    const Rechazo r = ValidarCompra(e);
    EXPECT_EQ(r.mensaje, GetParam().mensaje);
    // Passing cases carry 0 as a filler style, so the style is compared only when there is a
    // refusal.
    if (!r.vacio()) {
        EXPECT_EQ(r.estilo, GetParam().estilo);
    }
}

const auto sinCambio = [](EntradaValidacion&, PagosCompra&) {};
// Adds a cheque at rate 1, so its amount counts unchanged toward the total.
const auto cheque = [](PagosCompra& p, int cuenta, int numero, const char* monto) {
    p.AgregarPago(PagoCheque, {cuenta, QDate(2026, 1, 1), numero, QString::fromLatin1(monto), QStringLiteral("x"), QStringLiteral("y")}, 1);
};

// The closing lambda turns each nombre into part of the test name, so names must be unique and use
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Compras, ValidacionPrueba,
    ::testing::Values(
        CasoValidacion{"Pasa", sinCambio, QString(), 0},
        CasoValidacion{"SinProveedor", [](EntradaValidacion& e, PagosCompra&) { e.idProveedor = 0; }, QStringLiteral("¿Proveedor?"), Estilo::Pregunta},
        CasoValidacion{"SinTotal", [](EntradaValidacion& e, PagosCompra&) { e.total = Dinero(); }, QStringLiteral("¿Detalle de Compra?"), Estilo::Pregunta},
        CasoValidacion{"SinDestino", [](EntradaValidacion& e, PagosCompra&) { e.destino.clear(); }, QStringLiteral("¿Destino de Ingreso?"), Estilo::Pregunta},
        CasoValidacion{"SinDestinoNiIngreso", [](EntradaValidacion& e, PagosCompra&) { e.destino.clear(); e.ingreso = false; }, QString(), 0},
        CasoValidacion{"SinPagos", [](EntradaValidacion&, PagosCompra& p) { p = PagosCompra(); }, QStringLiteral("Especifique la forma de pago"), Estilo::Informacion},
        CasoValidacion{"PagoMenor", [](EntradaValidacion& e, PagosCompra&) { e.total = Dinero(101); }, QStringLiteral("Pago(s) menor(es) a total"), Estilo::Informacion},
        CasoValidacion{"MenorConCredito", [](EntradaValidacion& e, PagosCompra& p) { e.total = Dinero(101); p.AgregarPago(PagoCredito, {QVariant()}, 1); }, QString(), 0},
        CasoValidacion{"PagoMayor", [](EntradaValidacion& e, PagosCompra&) { e.total = Dinero(99); }, QStringLiteral("Pago(s) mayor(es) a total"), Estilo::Informacion},
        CasoValidacion{"MayorConDolares", [](EntradaValidacion& e, PagosCompra&) { e.total = Dinero(99); e.dolares = true; }, QString(), 0},
        // The paid total is taken at today's rate, not at the rate the cheque was added with.
        CasoValidacion{"TasaNueva", [](EntradaValidacion& e, PagosCompra& p) {
             // A cheque for 10 dollars added at rate 10 would cover the total of 100; at the
             // current rate of 9 it is worth 90, so the payment falls short.
             p = PagosCompra();
             p.AgregarPago(PagoCheque, {2, QDate(2026, 1, 1), 1, QStringLiteral("10"), QStringLiteral("x"), QStringLiteral("y")}, 10, 1);
             e.tc = 9;
         }, QStringLiteral("Pago(s) menor(es) a total"), Estilo::Informacion},
        CasoValidacion{"ChequeRepetido", [](EntradaValidacion& e, PagosCompra& p) {
             // Two cheques of 50 still add up to 100, so the amount checks pass and only the
             // repeated number can be refused.
             p = PagosCompra();
             cheque(p, 1, 7, "50");
             cheque(p, 1, 7, "50");
         }, QStringLiteral("Pagos con numero de cheque repetido"), Estilo::Critico},
        CasoValidacion{"ChequesDeOtraCuenta", [](EntradaValidacion&, PagosCompra& p) {
             // Number 7 appears twice but on accounts 1 and 2: a cheque repeats only when account
             // and number both match.
             p = PagosCompra();
             cheque(p, 1, 7, "50");
             cheque(p, 2, 7, "50");
         }, QString(), 0},
        CasoValidacion{"ReciboRepetido", [](EntradaValidacion&, PagosCompra& p) {
             p = PagosCompra();
             for (int k = 0; k < 2; ++k) p.AgregarPago(PagoEfectivo, {1, QDate(2026, 1, 1), 5, QStringLiteral("50"), 20, QString()}, 1);
         }, QStringLiteral("Pagos con numero de documento repetido"), Estilo::Critico},
        CasoValidacion{"ReciboTipoUno", [](EntradaValidacion&, PagosCompra& p) {
             // The same repeated receipt number 5 as the case above, but with document type 1 in
             // place of 20, which the repetition check lets through.
             p = PagosCompra();
             for (int k = 0; k < 2; ++k) p.AgregarPago(PagoEfectivo, {1, QDate(2026, 1, 1), 5, QStringLiteral("50"), 1, QString()}, 1);
         }, QString(), 0},
        CasoValidacion{"CantidadCero", [](EntradaValidacion& e, PagosCompra&) {
             // Static because e.lineas keeps the pointer after this lambda returns; a local vector
             // would be gone before the validation reads it.
             static QVector<LineaGrid> l{linea(0, QStringLiteral("A  Aceite"), 10, 1, 1)};
             e.lineas = &l;
         }, QStringLiteral("¿Cantidad? A  Aceite"), Estilo::Pregunta},
        CasoValidacion{"CantidadNegativa", [](EntradaValidacion& e, PagosCompra&) {
             static QVector<LineaGrid> l{linea(-2, QStringLiteral("A  Aceite"), 10, 1, 1)};
             e.lineas = &l;
         }, QStringLiteral("¿Cantidad? A  Aceite"), Estilo::Pregunta}),
    [](const ::testing::TestParamInfo<CasoValidacion>& i) { return std::string(i.param.nombre); });

// Keys are never reused, texts follow the kind, and the paid total follows adds and removals.
TEST(PagosCompra, TextosClavesYTotal)
{
    PagosCompra p;
    p.AgregarPago(PagoEfectivo, {1, QDate(2026, 1, 1), 0, QStringLiteral("1234.5"), 1, QString()}, 7.8);
    p.AgregarPago(PagoCheque, {2, QDate(2026, 1, 1), 12, QStringLiteral("100"), QStringLiteral("x"), QString()}, 7.8, 1);
    p.AgregarPago(PagoCredito, {QDate(2026, 2, 1)}, 7.8);
    p.AgregarPago(PagoNotaCredito, {3, 501, QStringLiteral("20")}, 7.8);
    QStringList textos;
    for (const ItemPago& i : p.lstDocPago) textos << i.texto;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Efectivo Q 1,234.50"), QStringLiteral("Cheque No.12   $ 100.00"), QStringLiteral("Crédito"),
                                   QStringLiteral("Nota de Crédito No.501   Q 20.00")}));
    // 1234.50 in cash, 100 dollars at 7.8 (780) and the note's 20 make 2034.50; the credit entry
    // adds nothing.
    EXPECT_EQ(p.cyPagos, Dinero::desdeTexto(QStringLiteral("2034.5")));
    EXPECT_EQ(p.fechaPago, QDate(2026, 2, 1));

    // Quitar takes a position, not a key. Removing the cheque takes off its 780 and moves the
    // credit entry up to position 1, which the next call removes.
    p.Quitar(1, 7.8);
    EXPECT_EQ(p.cyPagos, Dinero::desdeTexto(QStringLiteral("1254.5")));
    p.Quitar(1, 7.8); // the credit entry
    EXPECT_FALSE(p.fechaPago.isValid());
    p.AgregarPago(PagoCheque, {1, QDate(2026, 1, 1), 13, QStringLiteral("5"), QStringLiteral("x"), QString()}, 7.8, 0);
    EXPECT_EQ(p.lstDocPago.last().id, 4); // keys go on from the last given, removed ones included
    EXPECT_EQ(p.lstDocPago.last().texto, QStringLiteral("Cheque No.13   Q 5.00"));
    // With true, the text has two spaces before the amount, where the list entry has three.
    EXPECT_EQ(PagosCompra::TextoCheque(p.rsCheques.last(), true), QStringLiteral("Cheque No.13  Q 5.00"));
    // A note used twice in the purchase: the second use sees the first.
    p.AgregarPago(PagoNotaCredito, {3, 501, QStringLiteral("7")}, 1);
    // The first argument is the note's id, 3, not its printed number 501. The uses add up to 20 +
    // 7 = 27; passing a payment's key leaves that payment out, giving 20.
    EXPECT_EQ(p.UsadoDeNota(3), Dinero(27));
    EXPECT_EQ(p.UsadoDeNota(3, p.lstDocPago.last().id), Dinero(20));
}

TEST(TotalesCompra, DescuentosYLineaDeDescuento)
{
    QVector<LineaGrid> l{linea(1, QStringLiteral("A"), 50, 1, 1), linea(1, QStringLiteral("Descuento"), 5, 0, 1)};
    EXPECT_EQ(CalcularTotales(l, Dinero(), false).subTotal, Dinero(45));
    // A discount of 150 over a sub-total of 100 is dropped to zero, not cut down to 100.
    const Totales t = CalcularTotales({linea(1, QStringLiteral("A"), 100, 1, 1)}, Dinero(150), false);
    EXPECT_EQ(t.descuento, Dinero());
    EXPECT_EQ(t.total, Dinero(100));

    // Spread: 30 over 100 and 200, then back to 20 (a change of 10 over 270).
    QVector<LineaGrid> d{linea(2, QStringLiteral("A"), 50, 1, 1), linea(4, QStringLiteral("B"), 50, 1, 1), LineaGrid{QVector<QString>(col::Total)}};
    // 30 over 300 takes 10% off each line: 100 becomes 90 and 200 becomes 180. The unit cost
    // follows the amount, 180 / 4 = 45.
    DistribuirDescuento(d, Dinero(), Dinero(30), Dinero(300));
    EXPECT_EQ(d[0].celdas[col::Importe], QStringLiteral("90.00"));
    EXPECT_EQ(d[1].celdas[col::Importe], QStringLiteral("180.00"));
    EXPECT_EQ(d[1].celdas[col::Costo], QStringLiteral("45.00"));
    // The sub-total passed is the one already discounted, 270. Lowering the discount from 30 to 20
    // gives 10 back in proportion: 90 × 280 / 270 = 93.33 and 180 × 280 / 270 = 186.67, which add
    // up to 280.
    DistribuirDescuento(d, Dinero(30), Dinero(20), Dinero(270));
    EXPECT_EQ(d[0].celdas[col::Importe], QStringLiteral("93.33"));
    EXPECT_EQ(d[1].celdas[col::Importe], QStringLiteral("186.67"));
    // An unused row stays blank and is not filled with a zero amount.
    EXPECT_TRUE(d[2].celdas[col::Importe].isEmpty());
    DistribuirDescuento(d, Dinero(), Dinero(5), Dinero()); // a sub-total of 0 changes nothing

    LineaGrid ld = linea(4, QStringLiteral("A"), 50, 1, 1);
    DescuentoLinea(ld, 10);
    EXPECT_EQ(ld.celdas[col::Importe], QStringLiteral("180.00"));
    EXPECT_EQ(ld.celdas[col::Costo], QStringLiteral("45.00"));
    // The percentage applies to the current amount, so repeating it compounds: 200, 180, then 162,
    // not 160.
    DescuentoLinea(ld, 10);
    EXPECT_EQ(ld.celdas[col::Importe], QStringLiteral("162.00"));
    EXPECT_EQ(ld.celdas[col::Costo], QStringLiteral("40.50"));
}

// The shared model driven as a view would, under Qt's checks.
TEST(ModeloLineas, CumpleElContratoDeModelo)
{
    ModeloLineas m(EsquemaCompra(), col::Descripcion);
    // Declared after the model so that it is destroyed first. It checks the model on each change
    // signal and aborts on a breach, so the edits below are tested even where no assertion
    // follows.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_FALSE(m.usada(0));
    m.ponerCelda(0, col::Descripcion, QStringLiteral("A"));
    // Inserting a row at 0 pushes the added row down by one, which is why f + 1 is the row
    // removed.
    const int f = m.agregarFila();
    m.insertarFila(0);
    m.quitarFila(f + 1);
    // An empty list still leaves one blank row to type in.
    m.ponerLineas({});
    EXPECT_EQ(m.rowCount(), 1);
    // 2.675 is stored in binary slightly below its written value, so plain rounding could give
    // 2.67; money text must round it up.
    EXPECT_EQ(TextoMonto(2.675), QStringLiteral("2.68"));
    // The number at the start is read and the text after it ignored; text with no number reads as
    // 0.
    EXPECT_EQ(LeerNumero(QStringLiteral("12.5 cajas")), 12.5);
    EXPECT_EQ(LeerNumero(QStringLiteral("cajas")), 0);
}

} // namespace
