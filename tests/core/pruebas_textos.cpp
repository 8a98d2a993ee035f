/*
 * Pins down the text, number, money, date, coding and registry helpers by example. Tables of
 * inputs and expected results carry much of the work, and their loops stream the input into the
 * assertion so that a failing row names itself. Money goes through Dinero, which counts in
 * ten-thousandths, and its results are compared as exact text. In the registry test the steps lean
 * on one another: later reads, listings and deletions expect what earlier lines wrote.
 */
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "core/MontoTecleado.h"
#include "core/Registro.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace zelbo;
using namespace mdlPrincipal;

TEST(Campos, ObtenerCampoRecorreYDaLaVuelta)
{
    // Fields count from 1, and with three fields both 4 and 0 come back to the first, "a". An
    // empty field in the middle still counts, so the second of "a~~c" is "", and text without a
    // separator is one field.
    const struct { const char* texto; int n; const char* esperado; } casos[] = {
        {"a~b~c", 2, "b"}, {"a~b~c", 3, "c"}, {"a~b~c", 4, "a"}, {"a~b~c", 0, "a"},
        {"a~b~c", 1, "a"}, {"a~~c", 2, ""}, {"abc", 3, "abc"}, {"", 1, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ObtenerCampo(QString::fromUtf8(c.texto), QStringLiteral("~"), c.n), QString::fromUtf8(c.esperado))
            << c.texto << " N=" << c.n;
}

TEST(Campos, ContarCamposRecortaYCuenta)
{
    // Only an empty last piece goes uncounted: "a~" is 1 and "a~~" is 2, while the empty first
    // piece of "~a" does count and gives 2.
    const struct { const char* texto; int esperado; } casos[] = {
        {"   ", 0}, {"a~", 1}, {"a~b", 2}, {"~a", 2}, {"a~~", 2}, {" a~b~c ", 3}, {"a", 1},
    };
    for (const auto& c : casos) {
        // The count trims the caller's own string, so each row needs a fresh variable; the second
        // assertion checks that side effect, which callers will see too.
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(ContarCampos(t, QStringLiteral("~")), c.esperado) << c.texto;
        EXPECT_EQ(t, QString::fromUtf8(c.texto).trimmed());
    }
}

TEST(Campos, PosicionCampo)
{
    // Split at ";" this holds two fields, and the first "d" is in "1,34,dd/mm/yy,0", so the answer
    // is 2: a field number counted from 1, not a character offset. Zero means not found.
    QString tag = QStringLiteral("1,3,Fecha,0;1,34,dd/mm/yy,0");
    EXPECT_EQ(PosicionCampo(tag, QStringLiteral("d"), QStringLiteral(";")), 2);
    EXPECT_EQ(PosicionCampo(tag, QStringLiteral("#"), QStringLiteral(";")), 0);
    QString vacio = QStringLiteral("  ");
    EXPECT_EQ(PosicionCampo(vacio, QStringLiteral("d"), QStringLiteral(";")), 0);
    EXPECT_TRUE(vacio.isEmpty());
}

TEST(Dinero, RedondearCincoCentavos)
{
    // Amounts go to the next multiple of 0.05 away from zero, not to the nearest: 10.01 becomes
    // 10.05, 10.06 becomes 10.10 and -10.01 becomes -10.05. Exact multiples stay put.
    const struct { const char* monto; const char* esperado; } casos[] = {
        {"10.01", "10.05"}, {"10.05", "10.05"}, {"10.06", "10.10"}, {"10.00", "10.00"},
        {"0.01", "0.05"}, {"0.06", "0.10"}, {"12.34", "12.35"}, {"12.37", "12.40"},
        {"-10.01", "-10.05"}, {"-10.06", "-10.10"}, {"99.99", "100.00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RedondearCincoCentavos(Dinero::desdeTexto(QString::fromLatin1(c.monto))).aTexto(2),
                  QString::fromLatin1(c.esperado)) << c.monto;
}

TEST(Dinero, AritmeticaExactaYRedondeos)
{
    const Dinero a = Dinero::desdeTexto(QStringLiteral("0.1"));
    const Dinero b = Dinero::desdeTexto(QStringLiteral("0.2"));
    EXPECT_EQ(a + b, Dinero::desdeTexto(QStringLiteral("0.3")));
    EXPECT_EQ(Dinero::desdeTexto(QStringLiteral("1,234.56789")).aTextoSql(), QStringLiteral("1234.5679"));
    EXPECT_EQ(Dinero::desdeDouble(0.1 + 0.2).aTextoSql(), QStringLiteral("0.3000"));
    EXPECT_EQ(Dinero::desdeVariant(QVariant(QStringLiteral("-12.5000"))).aTexto(2), QStringLiteral("-12.50"));
    EXPECT_EQ(Dinero::desdeVariant(QVariant()).diezmilesimas(), 0);
    // 2.345 is held exactly as 23450 ten-thousandths, so this is a true tie. The plain rounding
    // moves it away from zero, to 2.35 and -2.35; the banker's one picks the even neighbour, 2.34.
    EXPECT_EQ(Dinero::desdeTexto(QStringLiteral("2.345")).redondeado(2).aTexto(2), QStringLiteral("2.35"));
    EXPECT_EQ(Dinero::desdeTexto(QStringLiteral("2.345")).redondeadoBancario(2).aTexto(2), QStringLiteral("2.34"));
    EXPECT_EQ(Dinero::desdeTexto(QStringLiteral("-2.345")).redondeado(2).aTexto(2), QStringLiteral("-2.35"));
    EXPECT_EQ((Dinero(10) * 0.15).aTextoSql(), QStringLiteral("1.5000"));
    bool ok = true;
    Dinero::desdeTexto(QStringLiteral("12x"), &ok);
    EXPECT_FALSE(ok);
}

// What money cannot hold is an error, never a wrapped or zero amount: conversions from doubles,
// texts and database integers, and arithmetic that would leave the range.
TEST(Dinero, FueraDeRangoEsError)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // kMaximo is 9223372036854775807 ten-thousandths, the top of a signed 64-bit integer, which is
    // why the largest amount reads 922337203685477.5807.
    const Dinero maximo = Dinero::desdeDiezmilesimas(Dinero::kMaximo);
    // Each row holds a function instead of a value, so the conversion runs inside EXPECT_THROW and
    // not while the table is being built. The limit is about 9.22e14: 1 << 50 is about 1.13e15 and
    // 5e14 doubled is 1e15. Taking one ten-thousandth from -maximo must fail too, although 64 bits
    // could hold the result, so the range is the same on both sides of zero.
    const struct {
        const char* nombre;
        std::function<Dinero()> convertir;
    } errores[] = {
        {"double 1e15", [] { return Dinero::desdeDouble(1e15); }},
        {"double -1e15", [] { return Dinero::desdeDouble(-1e15); }},
        {"NaN", [nan] { return Dinero::desdeDouble(nan); }},
        {"infinito", [inf] { return Dinero::desdeDouble(inf); }},
        {"texto de 15 cifras", [] { return Dinero::desdeTexto(QStringLiteral("999999999999999")); }},
        {"texto negativo de 15 cifras", [] { return Dinero::desdeTexto(QStringLiteral("-999999999999999.9999")); }},
        {"variant entero", [] { return Dinero::desdeVariant(QVariant(qint64(1) << 50)); }},
        {"variant entero sin signo", [] { return Dinero::desdeVariant(QVariant(quint64(1) << 63)); }},
        {"variant texto de la columna", [] { return Dinero::desdeVariant(QVariant(QStringLiteral("999999999999999.9999"))); }},
        {"suma", [maximo] { return maximo + Dinero::desdeDiezmilesimas(1); }},
        {"resta", [maximo] { return -maximo - Dinero::desdeDiezmilesimas(1); }},
        {"acumulada", [maximo] { Dinero d = maximo; d += Dinero(1); return d; }},
        {"por cantidad", [] { return Dinero::desdeDouble(5e14) * 2.0; }},
        {"por entero", [] { return Dinero::desdeDouble(5e14) * 2; }},
        {"por NaN", [nan] { return Dinero(3) * nan; }},
        {"entre cantidad", [] { return Dinero::desdeDouble(5e14) / 0.5; }},
        {"redondeo a enteros", [maximo] { return maximo.redondeado(0); }},
    };
    for (const auto& c : errores) EXPECT_THROW(c.convertir(), ErrorMonto) << c.nombre;

    // The edges that fit are kept exactly; a refused text with `ok` clears it instead.
    EXPECT_EQ(Dinero::desdeTexto(QStringLiteral("922337203685477.5807")), maximo);
    EXPECT_EQ(Dinero::desdeTexto(QStringLiteral("0000000000000000012.5")).aTexto(2), QStringLiteral("12.50"));
    EXPECT_EQ(Dinero::desdeDouble(-9e14).aTexto(0), QStringLiteral("-900000000000000"));
    bool ok = true;
    EXPECT_TRUE(Dinero::desdeTexto(QStringLiteral("999999999999999"), &ok).esCero());
    EXPECT_FALSE(ok);
}

TEST(Conversion, ValYRedondeos)
{
    // Val reads the number at the start and ignores what follows; text that starts with none gives
    // 0. An exponent belongs to the number, so "1e3x" is 1000 and not 1.
    EXPECT_DOUBLE_EQ(Val(QString()), 0.0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("12abc")), 12.0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("  3.5 kg")), 3.5);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("-7")), -7.0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1e3x")), 1000.0);
    EXPECT_EQ(RedondeoBancario(2.5), 2);
    EXPECT_EQ(RedondeoBancario(3.5), 4);
    EXPECT_EQ(RedondeoBancario(-2.5), -2);
    EXPECT_EQ(Truncar(-2.7), -2);
    // The double nearest to 1.005 lies slightly below it, so plain scaling by 100 and rounding
    // would give 1.00; the helper has to make up for that.
    EXPECT_DOUBLE_EQ(Redondear(1.005, 2), 1.01);
}

TEST(Conversion, FormatosDeNumero)
{
    // Literal text in the pattern is kept and the minus sign goes before it, so -5 with "Q 0.00"
    // is "-Q 5.00". A percent sign multiplies by 100, and "#" decimals appear only when needed.
    // The tie at 2.5 shows as 3, where RedondeoBancario gives 2.
    const struct { double v; const char* patron; const char* esperado; } casos[] = {
        {1234.5, "0.00", "1234.50"},       {1234.5, "#,##0.00", "1,234.50"},
        {1234567.891, "Q ###,##0.00", "Q 1,234,567.89"}, {0.125, "##0.00%", "12.50%"},
        {-5, "Q 0.00", "-Q 5.00"},          {0.5, "#,##0", "1"},
        {2.5, "0", "3"},                    {1.2, "0.####", "1.2"},
        {0, "#,##0.00", "0.00"},            {999.999, "0.00", "1000.00"},
        {-1234.5, "Currency", "-Q 1,234.50"}, {0, "currency", "Q 0.00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatoNumero(c.v, QString::fromLatin1(c.patron)), QString::fromUtf8(c.esperado)) << c.v << " " << c.patron;
    EXPECT_EQ(FormatoNumero(Dinero::desdeTexto(QStringLiteral("1234.565")), QStringLiteral("#,##0.00")), QStringLiteral("1,234.57"));
}

TEST(Conversion, FormatosDeFecha)
{
    const QDateTime m(QDate(2020, 3, 5), QTime(14, 7, 9));
    // Lowercase "mm" is the month beside a day and the minutes after an hour: the same letters
    // give 03 here and 07 in "HH:mm". The case of a three-letter month decides between "Mar" and
    // "mar".
    EXPECT_EQ(FormatoFecha(m, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2020"));
    EXPECT_EQ(FormatoFecha(m, QStringLiteral("dd/MM/yyyy")), QStringLiteral("05/03/2020"));
    EXPECT_EQ(FormatoFecha(m, QStringLiteral("dd/MMM/yyyy")), QStringLiteral("05/Mar/2020"));
    EXPECT_EQ(FormatoFecha(m, QStringLiteral("dd/mmm/yyyy")), QStringLiteral("05/mar/2020"));
    EXPECT_EQ(FormatoFecha(m, QStringLiteral("ddmmyy")), QStringLiteral("050320"));
    EXPECT_EQ(FormatoFecha(m, QStringLiteral("HH:mm")), QStringLiteral("14:07"));
    EXPECT_EQ(FormatoFecha(m, QStringLiteral("hh:mm:ss")), QStringLiteral("14:07:09"));
    // Day-first and ISO texts are both read, and an impossible day yields an invalid date: 31
    // February is not carried into March.
    EXPECT_EQ(FechaDesdeTexto(QStringLiteral("05/03/2020")), QDate(2020, 3, 5));
    EXPECT_EQ(FechaDesdeTexto(QStringLiteral("2020-03-05")), QDate(2020, 3, 5));
    EXPECT_FALSE(FechaDesdeTexto(QStringLiteral("31/02/2020")).isValid());
    EXPECT_EQ(TextoValor(QVariant(QStringLiteral("2020-03-05"))), QStringLiteral("05/03/2020"));
    EXPECT_EQ(TextoValor(QVariant(12.5)), QStringLiteral("12.5"));
    EXPECT_EQ(TextoValor(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
    EXPECT_EQ(SinApostrofes(QStringLiteral("O'Neil")), QStringLiteral("O`Neil"));
}

TEST(MontoEnLetras, Tabla)
{
    // The amount is rounded to cents before it is put into words, which is why 0.995 reads as one
    // and 9999999.995 as ten million. "Uno" shortens before a noun, as in "Veintiun mil". By
    // default what stays under one after rounding gives an empty text, as do negatives and amounts
    // from 10000000000000 up.
    const struct { double monto; const char* texto; } casos[] = {
        {1555.50, "Un mil quinientos cincuenta y cinco con 50/100"},
        {100, "Cien exactos."},
        {101, "Ciento uno exactos."},
        {110, "Ciento diez exactos."},
        {1, "Uno exacto."},
        {21.05, "Veintiuno con 05/100"},
        {20, "Veinte exactos."},
        {31, "Treinta y uno exactos."},
        {1000, "Un mil exactos."},
        {21000, "Veintiun mil exactos."},
        {22000, "Veintidos mil exactos."},
        {31000, "Treinta y un mil exactos."},
        {12345, "Doce mil trescientos cuarenta y cinco exactos."},
        {100000, "Cien mil exactos."},
        {120000, "Ciento veinte mil exactos."},
        {1100000, "Un millon cien mil exactos."},
        {1000000, "Un millon exactos."},
        {2500000, "Dos millones quinientos mil exactos."},
        {9999999.99, "Nueve millones novecientos noventa y nueve mil novecientos noventa y nueve con 99/100"},
        {0.995, "Uno exacto."},
        // Past ten million, up to what a money box takes (a cheque's words are never blank).
        {9999999.995, "Diez millones exactos."},
        {12000000, "Doce millones exactos."},
        {21000000, "Veintiun millones exactos."},
        {101000000, "Ciento un millones exactos."},
        {100000000, "Cien millones exactos."},
        {1000000000, "Un mil millones exactos."},
        {100000000000, "Cien mil millones exactos."},
        {1000000000000, "Un billon exactos."},
        {2000001000005.5, "Dos billones un millon cinco con 50/100"},
        {9999999999999.99, "Nueve billones novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y "
                           "nueve mil novecientos noventa y nueve con 99/100"},
        {0, ""}, {0.75, ""}, {-5, ""}, {10000000000000, ""},
    };
    for (const auto& c : casos) EXPECT_EQ(MontoEnLetras(c.monto), QString::fromUtf8(c.texto)) << c.monto;
    // Below one only where asked for (a cheque).
    EXPECT_EQ(MontoEnLetras(0.5, QString(), true), QStringLiteral("Cero con 50/100"));
    // Rounded to cents this is 0.00, so even with the flag there is nothing to write.
    EXPECT_EQ(MontoEnLetras(0.004, QString(), true), QString());
    EXPECT_EQ(MontoEnLetras(2.5, QString(), true), QStringLiteral("Dos con 50/100"));
    EXPECT_EQ(MontoEnLetras(1, QStringLiteral("quetzales")), QStringLiteral("Un quetzal exacto."));
    EXPECT_EQ(MontoEnLetras(2, QStringLiteral("quetzales")), QStringLiteral("Dos quetzales exactos."));
}

TEST(Codificador, IdaYVuelta)
{
    const QString textos[] = {QStringLiteral("ab"), QStringLiteral("Clave123"), QStringLiteral("Año ñandú á"),
                              QStringLiteral("1~Producto~12.50~3"), QStringLiteral("x")};
    // Codes the coded text must never contain: apostrophe, backspace, null, line feed and carriage
    // return. The double quote, 34, joins them when comillas is false.
    static const QSet<int> protegidos = {39, 8, 0, 10, 13};
    for (bool comillas : {true, false}) {
        for (const QString& t : textos) {
            const QString a = Codificar(t, comillas);
            EXPECT_EQ(Decodificar(a, comillas), t) << t.toStdString();
            for (QChar c : a) {
                EXPECT_FALSE(protegidos.contains(c.unicode())) << t.toStdString();
                if (!comillas) { EXPECT_NE(c.unicode(), 34); }
            }
        }
        const QString comilla = QStringLiteral("di\"jo");
        if (comillas) { EXPECT_EQ(Decodificar(Codificar(comilla, true), true), comilla); }
    }
    const QString dos = Codificar(QStringLiteral("ab"), false);
    EXPECT_GE(dos.size(), 7);
    EXPECT_LE(dos.size(), 23);
    EXPECT_TRUE(Decodificar(QString(), false).isEmpty());
    EXPECT_TRUE(Decodificar(QStringLiteral("x"), false).isEmpty());
    // Padding differs between runs, the restored text does not.
    QSet<QString> vistos;
    // Two runs may coincide by chance, so twenty are collected in a set and only two distinct
    // results are required.
    for (int i = 0; i < 20; ++i) vistos << Codificar(QStringLiteral("Clave123"), false);
    EXPECT_GT(vistos.size(), 1);
}

TEST(Codificador, UnApostrofeNoVuelveIgual)
{
    // Protected codes are left as they are, so they do not survive the round trip.
    const QString t = QStringLiteral("ab'cd");
    EXPECT_NE(Decodificar(Codificar(t, false), false), t);
}

TEST(Registro, LeerEscribirYListar)
{
    EXPECT_TRUE(LeerRegistro(QStringLiteral("NoExiste"), 2).isEmpty());
    EXPECT_TRUE(LeerRegistro(QStringLiteral("Quib"), 3, QStringLiteral("Pantalla que no existe")).isEmpty());
    GuardarRegistro(QStringLiteral("Quib"), QStringLiteral("C:/x.qib"), 3, QStringLiteral("Compras\\Factura"));
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, QStringLiteral("Compras\\Factura")), QStringLiteral("C:/x.qib"));
    GuardarRegistro(QStringLiteral("Caja"), QStringLiteral("3"), 1);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Caja"), 1), QStringLiteral("3"));

    const QString clave = QStringLiteral("SOFTWARE\\Palvek\\Zelbo\\QK");
    // The integer is read back as the text "5", while the binary value is not turned into text:
    // its read returns the default passed in, "pred".
    EscribirValorRegistro(RaizRegistro::Maquina, clave, QStringLiteral("Numeros"), QStringLiteral("n"), 5, 4);
    EscribirValorRegistro(RaizRegistro::Maquina, clave, QStringLiteral("Numeros"), QStringLiteral("b"), QByteArray("\x01\x02"), 3);
    EXPECT_EQ(LeerValorRegistro(RaizRegistro::Maquina, clave, QStringLiteral("Numeros"), QStringLiteral("n")), QStringLiteral("5"));
    EXPECT_EQ(LeerValorRegistro(RaizRegistro::Maquina, clave, QStringLiteral("Numeros"), QStringLiteral("b"), QStringLiteral("pred")),
              QStringLiteral("pred"));
    EXPECT_EQ(LeerValorRegistro(RaizRegistro::Usuario, clave, QStringLiteral("Numeros"), QStringLiteral("n")), QString());
    EXPECT_TRUE(BorrarValorRegistro(RaizRegistro::Maquina, clave, QStringLiteral("Numeros"), QStringLiteral("n")));
    EXPECT_FALSE(BorrarValorRegistro(RaizRegistro::Maquina, clave, QStringLiteral("Numeros"), QStringLiteral("n")));

    for (const char* n : {"Central", "Sucursal", "Bodega"})
        GuardarRegistro(QStringLiteral("BD"), QString::fromLatin1(n), 4, QStringLiteral("Sincro\\") + QString::fromLatin1(n));
    QStringList nombres;
    EXPECT_TRUE(ListarSubclaves(nombres, clave + QStringLiteral("\\Sincro")));
    // The names come back sorted, not in the order written, after one empty entry that heads the
    // list even when there is nothing else in it.
    EXPECT_EQ(nombres, (QStringList{QString(), QStringLiteral("Bodega"), QStringLiteral("Central"), QStringLiteral("Sucursal")}));
    // A missing key gives false and also resets the list, so the four entries of the last call do
    // not linger.
    EXPECT_FALSE(ListarSubclaves(nombres, clave + QStringLiteral("\\NoHay")));
    EXPECT_EQ(nombres, QStringList{QString()});
    // A key that still has subkeys is refused, so a tree must be removed from the leaves up:
    // Bodega has none and can go.
    EXPECT_FALSE(BorrarClaveRegistro(RaizRegistro::Maquina, clave + QStringLiteral("\\Sincro")));
    EXPECT_TRUE(BorrarClaveRegistro(RaizRegistro::Maquina, clave + QStringLiteral("\\Sincro\\Bodega")));
}

// One rule for every typed amount: a sign or a figure past the boxes is refused by name, and a
// zero only where paying nothing means something.
TEST(Dinero, MontoTecleado)
{
    using zelbo::Dinero;
    // The ceiling is 9,999,999,999,999.99, the last cent before MontoEnLetras starts returning
    // empty text.
    const Dinero tope = zelbo::kMontoTecleadoMaximo;
    // The sign is looked at before the zero rule, so -0.0001 is refused as negative, not as too
    // small. The top amount itself passes and one cent more, 100 ten-thousandths, does not. An
    // empty rechazo means the amount is accepted.
    const struct {
        Dinero monto;
        bool cero;
        const char* rechazo;
    } casos[] = {
        {Dinero(10), false, ""},
        {Dinero::desdeDiezmilesimas(100), false, ""},
        {tope, false, ""},
        {Dinero(0), true, ""},
        {Dinero(0), false, "\"Efectivo\" debe ser mayor que cero."},
        {Dinero(-10), true, "\"Efectivo\" no admite montos negativos."},
        {-Dinero::desdeDiezmilesimas(1), false, "\"Efectivo\" no admite montos negativos."},
        {tope + Dinero::desdeDiezmilesimas(100), false, "\"Efectivo\" admite hasta 9,999,999,999,999.99."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.monto.aTexto(4).toStdString());
        EXPECT_EQ(zelbo::RechazoMonto(c.monto, QStringLiteral("Efectivo"), c.cero).toStdString(), c.rechazo);
    }
}
