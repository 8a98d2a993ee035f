/*
 * Checks the text of a sales receipt down to its spaces and, where a printer is open, its bytes.
 * The first test pads and wraps single texts; the others share a fixture that gives them a
 * database, a temporary folder, a fixed clock and a sample sale. Layouts are written to that
 * folder and read back by ReciboTexto, and the printed bytes go to a file there which the tests
 * compare. The device entry and the printer flag are global state, so they are set before
 * AbrirDispositivos and put back after each test. Text also gathers in a journal, txtVenta, whose
 * changes are observed through alCambiarDiario.
 */
#include "PlantillaPrueba.h"
#include "VentasPrueba.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "devices/Dispositivos.h"
#include "sales/ReciboTexto.h"

#include <QFile>
#include <QTemporaryDir>

using namespace zelbo;
using namespace zelbo::ventas;
using namespace prueba;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Padding is written as a count so a row can be added up against the widths: 5 + 18 + 10 = 33.
QString b(int n) { return QString(n, QLatin1Char(' ')); }

// Wrapping and padding on the default widths (33, 5, 18, 10).
TEST(AlinearTexto, EnvuelvePorColumnaYRellena)
{
    const AnchosTicket a;
    // Alignment 1 pads on the right, 3 on the left, and 2 centres with spaces on the left only.
    // The 21 characters of the reprint mark in 33 get (33 - 21) / 2 = 6, and AB in 5 gets 3 / 2 =
    // 1. When a description wraps, each line but the last is filled across the 10 columns of the
    // amount, and the next starts after the 5 of the quantity.
    const struct { QString texto; int alineacion, ancho; QString esperado; } casos[] = {
        {QStringLiteral("PAN"), 1, 5, QStringLiteral("PAN  ")},
        {QStringLiteral("3.00"), 3, 10, b(6) + QStringLiteral("3.00")},
        {QStringLiteral("-----REIMPRESION-----"), 2, 33, b(6) + QStringLiteral("-----REIMPRESION-----")},
        {QStringLiteral("AB"), 2, 5, b(1) + QStringLiteral("AB")},
        {QStringLiteral("EXACTO"), 1, 6, QStringLiteral("EXACTO")},
        // A 19-character description: its last character alone under the column.
        {QStringLiteral("ABCDEFGHIJKLMNOPQRS"), 1, 18,
         QStringLiteral("ABCDEFGHIJKLMNOPQR") + b(10) + kCrLf + b(5) + QStringLiteral("S") + b(17)},
        // 40 characters: three lines of the receipt.
        {QString(40, QLatin1Char('x')), 1, 18,
         QString(18, QLatin1Char('x')) + b(10) + kCrLf + b(5) + QString(18, QLatin1Char('x')) + b(10) + kCrLf + b(5) +
             QString(4, QLatin1Char('x')) + b(14)},
        // A receipt-wide text continues at the margin.
        {QString(35, QLatin1Char('y')), 2, 33, QString(33, QLatin1Char('y')) + kCrLf + QStringLiteral("yy")},
        // Width 0 takes one character a line instead of never ending.
        {QStringLiteral("ab"), 1, 0, QStringLiteral("a") + b(10) + kCrLf + b(5) + QStringLiteral("b") + b(17)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        QString t = c.texto;
        EXPECT_EQ(AlinearTexto(t, c.alineacion, c.ancho, a), c.esperado);
    }
}

// Fixture for the receipt tests: r is the receipt under test and dir holds its layouts and the
// printer's output, so no real device is needed.
class Recibo : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        // A fatal failure or a skip in the base only leaves the base's own SetUp, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        InstalarDispositivosPOS(CrearImpresoraEscPos(), CrearGavetaEscPos());
        // The clock is fixed because the foot prints date and time; 15:05 must come out as 3:05
        // PM.
        r.ahora = [] { return QDateTime(QDate(2026, 12, 14), QTime(15, 5)); };
        // This user's name is what the foot prints when the sale names no seller, as
        // EncabezadoYPieSinFormato expects.
        sql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, Nombre, Usuario) VALUES (50, 'Marta Caja', 'marta')"));
        sgIdUsuario = 50;
    }
    // The registry entry and blImpresoraPOS outlive the fixture object; left set, they would point
    // a later test at a file in a deleted folder.
    void TearDown() override
    {
        LiberarDispositivos();
        GuardarRegistro(QStringLiteral("Recibo"), QString(), 3, QStringLiteral("Dispositivos\\Unit1"));
        blImpresoraPOS = false;
        PruebaVentas::TearDown();
    }
    QString ruta(const char* n) const { return dir.filePath(QString::fromLatin1(n)); }
    // Writes a layout whose elements work by position: those before FinEncabezado form the header,
    // those after InicioPie the foot. The mshVenta widths 43, 156 and 86 become 5, 18 and 10
    // columns, and the page width 286 becomes 33. The chr(13) element prints as an empty centred
    // line, and #AHORRO# is replaced by the sale's saving.
    QString plantillaTicket()
    {
        plantilla::Plantilla p;
        p.encabezado = encabezado(286);
        p.elementos = {elemento(QStringLiteral("MI TIENDA")), elemento(QStringLiteral("chr(13)")),
                       elemento(QStringLiteral("Calle 1")), elemento(QStringLiteral("FinEncabezado")),
                       elemento(QStringLiteral("Cantidad"), QStringLiteral("mshVenta"), 43),
                       elemento(QStringLiteral("Descripción"), QStringLiteral("mshVenta"), 156),
                       elemento(QStringLiteral("Monto"), QStringLiteral("mshVenta"), 86),
                       elemento(QStringLiteral("Cliente"), QStringLiteral("txtNombres")),
                       elemento(QStringLiteral("Nit"), QStringLiteral("txtNit")),
                       elemento(QStringLiteral("InicioPie")), elemento(QStringLiteral("Gracias por su compra")),
                       elemento(QStringLiteral("Ahorro: #AHORRO#"))};
        const QString archivo = ruta("ticket.qib");
        // A fatal ASSERT needs a function returning void, so a failed write is only recorded here
        // and the path is still returned.
        EXPECT_TRUE(plantilla::Escribir(archivo, p));
        return archivo;
    }
    void venta()
    {
        DatosRecibo& d = r.datos;
        d.documento = QStringLiteral("Factura");
        d.numero = QStringLiteral("125");
        // The trailing space matters: first and last names are joined as they are, giving "Ana
        // López".
        d.nombres = QStringLiteral("Ana ");
        d.apellidos = QStringLiteral("López");
        d.nit = QStringLiteral("123-4");
        // Quantity, description and unit price, chosen for three cases: 2 x 1.50 prints "@ 1.50"
        // and 3.00; a 32-character description wraps and carries its amount on the last line; a
        // zero price leaves the amount blank. The first two add up to the total of 15.
        d.lineas = {{QStringLiteral("2"), QStringLiteral("PAN"), QStringLiteral("1.50")},
                    {QStringLiteral("1"), QStringLiteral("LECHE ENTERA DESLACTOSADA GRANDE"), QStringLiteral("12.00")},
                    {QStringLiteral("1"), QStringLiteral("Bolsa"), QStringLiteral("0")}};
        d.vendedor = QStringLiteral("Juan");
        d.ahorro = QStringLiteral("0.5");
        d.subTotal = Dinero::desdeDouble(15);
        d.total = Dinero::desdeDouble(15);
        d.efectivo = Dinero::desdeDouble(20);
    }

    QTemporaryDir dir;
    ReciboTexto r{VarianteRecibo::Ventas};
};

// A worked receipt, byte for byte as it reaches the receipt printer's device file.
TEST_P(Recibo, TicketCompletoEnLaImpresoraDeRecibos)
{
    // The output path must be in the registry before AbrirDispositivos is called.
    GuardarRegistro(QStringLiteral("Recibo"), ruta("recibo.bin"), 3, QStringLiteral("Dispositivos\\Unit1"));
    blImpresoraPOS = true;
    ASSERT_TRUE(AbrirDispositivos());
    r.stArchivoFormato = plantillaTicket();
    ASSERT_TRUE(r.LeerFormatoTicket());
    venta();
    r.ImprimirTicket();

    // One entry for each text sent to the printer. The split matters, because the loop below puts
    // the control bytes before each entry, so joining two entries would change the expected bytes.
    // The 33-column limit also cuts the date after "3", and ":05 PM" goes on at the margin.
    const QStringList textos = {
        b(12) + QStringLiteral("MI TIENDA") + kCrLf,
        b(16) + kCrLf,
        b(13) + QStringLiteral("Calle 1") + kCrLf,
        b(9) + QStringLiteral("Factura No. 125") + kCrLf + kCrLf,
        QStringLiteral("NOMBRE   : Ana López") + b(13) + kCrLf + QStringLiteral("NIT      : 123-4") + b(17) + kCrLf + kCrLf,
        QStringLiteral("2    PAN @ 1.50              3.00") + kCrLf,
        QStringLiteral("1    LECHE ENTERA DESLA") + b(10) + kCrLf + b(5) + QStringLiteral("CTOSADA GRANDE") + b(4) + b(5) +
            QStringLiteral("12.00") + kCrLf,
        QStringLiteral("1    Bolsa") + b(13) + b(10) + kCrLf,
        b(23) + QStringLiteral("----------") + kCrLf,
        b(3) + b(12) + QStringLiteral("Total:") + b(4) + QStringLiteral("Q15.00") + kCrLf,
        b(3) + b(9) + QStringLiteral("Efectivo:") + b(4) + QStringLiteral("Q20.00") + kCrLf,
        b(3) + b(11) + QStringLiteral("Vuelto:") + b(5) + QStringLiteral("Q5.00") + kCrLf,
        kCrLf + kCrLf,
        QStringLiteral("lunes, 14 de diciembre de 2026, 3") + kCrLf + QStringLiteral(":05 PM") + kCrLf,
        b(8) + QStringLiteral("LE ATENDIO: Juan") + kCrLf,
        b(6) + QStringLiteral("Gracias por su compra") + kCrLf,
        b(11) + QStringLiteral("Ahorro: 0.5") + kCrLf,
        kCrLf.repeated(8),
    };
    const QByteArray inicio("\x1B@\x1Bt\x10", 5);
    // The length is given because the sequence holds zero bytes, which would end a plain C string.
    // The literal is broken before E and a because both are hex digits and would be read as part
    // of the escape \x1B.
    const QByteArray normal("\x1B!\x00\x1D!\x00\x1B" "E\x00\x1B-\x00\x1B" "a\x00", 15);
    QByteArray esperado;
    // Taken by value since replace changes the string: the receipt uses CR LF, the printer gets LF
    // alone. The text is compared in Cp1252, where the ó of López is a single byte.
    for (QString t : textos) esperado += inicio + normal + Cp1252::aBytes(t.replace(kCrLf, QStringLiteral("\n")));
    // The closing cut command comes after the initial bytes but without the reset of text styles
    // that goes before each text.
    esperado += inicio + QByteArray("\x1DV\x00", 3);
    QFile f(ruta("recibo.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), esperado);
    EXPECT_TRUE(r.txtVenta.isEmpty()); // the foot empties the journal
    EXPECT_TRUE(mensajes().isEmpty());
}

// Widths from a layout's header and the detail list's columns; the client elements add up.
TEST_P(Recibo, AnchosYLineasDeClienteDelFormato)
{
    // The client elements are bits: name 1, NIT 2, address 4, telephone 8. So name and address
    // give 5, NIT and telephone 10, and the name twice 1 + 1 = 2. Their names match in any case.
    // Widths take about 8.6 layout units a column, so 43 gives 5 and 4 would give 0, which is
    // raised to 1.
    const struct { int pagina, cant, desc, monto; QStringList clientes; int ticket, c, d, m, lineas; } casos[] = {
        {286, 43, 156, 86, {QStringLiteral("Cliente"), QStringLiteral("Dirección")}, 33, 5, 18, 10, 5},
        {250, 86, 43, 156, {QStringLiteral("NIT"), QStringLiteral("telefono")}, 29, 10, 5, 18, 10},
        // Twice the name element sets the NIT bit instead; a width below 1 column stays 1.
        {286, 4, 156, 86, {QStringLiteral("CLIENTE"), QStringLiteral("cliente")}, 33, 1, 18, 10, 2},
    };
    for (const auto& c : casos) {
        plantilla::Plantilla p;
        p.encabezado = encabezado(c.pagina);
        // The last element, spelled without the accent, must not count as the description column;
        // its 999 would replace the expected width.
        p.elementos = {elemento(QStringLiteral("Cantidad"), QStringLiteral("mshVenta"), c.cant),
                       elemento(QStringLiteral("Descripción"), QStringLiteral("mshVenta"), c.desc),
                       elemento(QStringLiteral("Monto"), QStringLiteral("mshVenta"), c.monto),
                       elemento(QStringLiteral("Descripcion"), QStringLiteral("mshVenta"), 999)};
        for (const QString& e : c.clientes) p.elementos.push_back(elemento(e, QStringLiteral("txt")));
        ASSERT_TRUE(plantilla::Escribir(ruta("a.qib"), p));
        // The same receipt reads all three layouts, so each read has to start its sums afresh: the
        // last case expects 2 right after one that gave 10.
        r.stArchivoFormato = ruta("a.qib");
        ASSERT_TRUE(r.LeerFormatoTicket());
        EXPECT_EQ(r.anchos.inAnchoTicket, c.ticket);
        EXPECT_EQ(r.anchos.inAnchoCantidad, c.c);
        EXPECT_EQ(r.anchos.inAnchoDescripcion, c.d);
        EXPECT_EQ(r.anchos.inAnchoMonto, c.m);
        EXPECT_EQ(r.anchos.inLineasCliente, c.lineas);
        EXPECT_TRUE(r.blFormatoLeido);
    }
    r.stArchivoFormato = ruta("no-existe.qib");
    EXPECT_FALSE(r.LeerFormatoTicket());
}

// Without a layout: company lines of the settings, the register's range, the reprint mark and
// the settings' message; the points line; the discount rows with the preference.
TEST_P(Recibo, EncabezadoYPieSinFormato)
{
    GuardarRegistro(QStringLiteral("RazonS"), QStringLiteral("COMERCIAL S.A."), 1);
    // The spaces around the number check that it is trimmed before being centred: "NIT: 55-1" has
    // 9 characters and gets 12 spaces.
    GuardarRegistro(QStringLiteral("Nit"), QStringLiteral(" 55-1 "), 1);
    GuardarRegistro(QStringLiteral("Mensaje"), QStringLiteral("Vuelva pronto"), 1);
    venta();
    DatosRecibo& d = r.datos;
    d.lineas.clear();
    d.stResolucion = QStringLiteral("2026-1");
    d.stFechaResolucion = QStringLiteral("01/01/2026");
    d.stRangoResolucion = QStringLiteral("Del 1 Al 500");
    d.stSerie = QStringLiteral("A");
    d.pblREIMPRESION = true;
    // This value counts as no seller, so the foot falls back on the name of user sgIdUsuario,
    // Marta Caja.
    d.vendedor = QStringLiteral("(Ninguno)");
    // The foot shows these 12 points as they are; the 3 exchanged are not taken off.
    d.puntos = 12;
    d.lnPuntosCanje = 3;
    blDescuento = true;
    QStringList enviados;
    // Each call receives the whole journal so far, not just the added text, which is why a single
    // entry can be compared with the complete receipt.
    r.alCambiarDiario = [&](const QString& t) { enviados << t; };
    r.ImprimirEncabezado();
    // Subtotal 15 less discount 1 prints a total of 14. The two zero amounts leave out the
    // Efectivo and Vuelto rows.
    r.ImprimirPie(Dinero::desdeDouble(15), Dinero::desdeDouble(1), Dinero(), Dinero());
    const QString diario = enviados.at(enviados.size() - 2); // the last text before the foot empties it
    // The four empty lines between company name and NIT are centred like the rest, which gives 33
    // / 2 = 16 spaces each. With a series the document line reads "Serie A No. 125" instead of
    // "No. 125".
    const QString esperado =
        b(9) + QStringLiteral("COMERCIAL S.A.") + kCrLf + (b(16) + kCrLf).repeated(4) + b(12) + QStringLiteral("NIT: 55-1") + kCrLf +
        b(1) + QStringLiteral("Autorizado segun Resolucion No.") + kCrLf + b(6) + QStringLiteral("2026-1 del 01/01/2026") + kCrLf +
        b(10) + QStringLiteral("Del 1 Al 500") + kCrLf + b(5) + QStringLiteral("Factura Serie A No. 125") + kCrLf + kCrLf +
        b(6) + QStringLiteral("-----REIMPRESION-----") + kCrLf + kCrLf + b(23) + QStringLiteral("----------") + kCrLf +
        b(3) + b(9) + QStringLiteral("SubTotal:") + b(4) + QStringLiteral("Q15.00") + kCrLf + b(3) + b(5) +
        QStringLiteral("(-)Descuento:") + b(5) + QStringLiteral("Q1.00") + kCrLf + b(3) + b(12) + QStringLiteral("Total:") + b(4) +
        QStringLiteral("Q14.00") + kCrLf + kCrLf + kCrLf + QStringLiteral("lunes, 14 de diciembre de 2026, 3") + kCrLf +
        QStringLiteral(":05 PM") + kCrLf + b(5) + QStringLiteral("LE ATENDIO: Marta Caja") + kCrLf + b(5) +
        QStringLiteral("Usted acumula 12 puntos") + kCrLf + b(10) + QStringLiteral("Vuelva pronto") + kCrLf.repeated(8);
    EXPECT_EQ(diario, esperado);
    EXPECT_TRUE(r.txtVenta.isEmpty());
}

// Who prints what: a terminal without immediate printing keeps the texts in the journal until
// the final composition; the reprint marks every priced line with its price and prints the
// client block in its header; the cash desk keeps no journal.
TEST_P(Recibo, VariantesDelRecibo)
{
    GuardarRegistro(QStringLiteral("Recibo"), ruta("r.bin"), 3, QStringLiteral("Dispositivos\\Unit1"));
    blImpresoraPOS = true;
    ASSERT_TRUE(AbrirDispositivos());
    // Opens the file anew on each call to see what has been printed so far; a file that cannot be
    // opened counts as nothing printed.
    const auto impreso = [&] {
        QFile f(ruta("r.bin"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    blEquipoAutorizado = true;
    r.ImprimirTexto(QStringLiteral("uno\r\n"));
    EXPECT_EQ(r.txtVenta, QStringLiteral("uno\r\n"));
    EXPECT_TRUE(impreso().isEmpty());
    // From here on the same receipt prints although the terminal is still marked as authorised.
    r.blImpresionFinal = true;
    r.ImprimirTexto(QStringLiteral("dos\r\n"));
    EXPECT_TRUE(impreso().endsWith("dos\n"));

    ReciboTexto reimpresion(VarianteRecibo::Reimpresion);
    reimpresion.chkQuib = false; // not ticked: nothing reaches the printer
    // 2 is the NIT bit, so the client block has just the tax number to show.
    reimpresion.anchos.inLineasCliente = 2;
    reimpresion.datos.documento = QStringLiteral("Factura");
    reimpresion.datos.nit = QStringLiteral("9");
    reimpresion.datos.lineas = {{QStringLiteral("1"), QStringLiteral("PAN"), QStringLiteral("1.50")}};
    QStringList textos;
    const QByteArray antes = impreso();
    reimpresion.alCambiarDiario = [&](const QString& t) { textos << t; };
    reimpresion.ImprimirEncabezado();
    reimpresion.ImprimirDetalle();
    EXPECT_EQ(impreso(), antes);
    EXPECT_TRUE(reimpresion.txtVenta.isEmpty());

    ReciboTexto caja(VarianteRecibo::Caja);
    caja.chkQuib = false; // the cash desk prints whatever the box says
    // The same line goes through both variants so that their formats can be compared.
    caja.datos = reimpresion.datos;
    caja.ImprimirDetalle();
    // With quantity 1 the cash desk omits the unit price: PAN and 15 spaces fill the 18 columns.
    // The reprint below shows it even so, and "PAN @ 1.50" takes 10 columns and leaves 8.
    EXPECT_TRUE(impreso().endsWith("1    PAN" + QByteArray(15, ' ') + "      1.50\n"));
    reimpresion.chkQuib = true;
    reimpresion.ImprimirDetalle();
    EXPECT_TRUE(impreso().endsWith("1    PAN @ 1.50" + QByteArray(8, ' ') + "      1.50\n"));
    EXPECT_TRUE(caja.txtVenta.isEmpty());
}

// Parameterised tests run only once instantiated; this supplies the databases for the TEST_P cases
// of the fixture.
ZELBO_INSTANCIAR_BD(Recibo);

} // namespace
