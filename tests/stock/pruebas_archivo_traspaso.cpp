// The transfer-file codec (what one site writes and the other reads back) and the predetermined
// price both stock screens show on a line.

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Evaluador.h"
#include "core/mdlPrincipal.h"
#include "search/Precios.h"
#include "stock/ArchivoTraspaso.h"
#include "stock/PrecioPredeterminado.h"
#include "support/EsquemaPrueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

using namespace zelbo;
using namespace zelbo::stock;

namespace zelbo::stock {
void PrintTo(const LineaTraspaso& l, std::ostream* os)
{
    *os << "{" << l.cantidad << ", " << l.codigo.toStdString() << ", der " << l.idDerivado << ", valor "
        << l.valorU.aTexto(4).toStdString() << ", costo " << l.costo.aTexto(4).toStdString() << ", lote "
        << l.lote.toStdString() << ", " << l.fechaV.toString(Qt::ISODate).toStdString() << "}";
}
} // namespace zelbo::stock

namespace {

ArchivoTraspaso ejemplo()
{
    ArchivoTraspaso a;
    a.encabezado = {QDate(2026, 3, 5), QStringLiteral("Bodega Central"), QStringLiteral("Envío"), QStringLiteral("120")};
    a.lineas.push_back({2.5, QStringLiteral("Azúcar ñ \"fina\" `x`"), Dinero::desdeTexto("12.55"), QStringLiteral("AZ-1"),
                        QStringLiteral("7401"), 0, QStringLiteral("L-7"), QDate(2027, 1, 31), Dinero::desdeTexto("10.1234")});
    a.lineas.push_back({3, QStringLiteral("Caja de 12"), Dinero::desdeTexto("150"), QStringLiteral("AZ-12"), QString(), 57,
                        QString(), QDate(), Dinero()});
    return a;
}

// Lines of a file as the sender scrambled them, from plain texts.
QByteArray archivo(const QStringList& planos)
{
    QByteArray r;
    for (const QString& p : planos) r += Cp1252::aBytes(mdlPrincipal::Codificar(p, true)) + "\r\n";
    return r;
}

const QString kEncabezado = QStringLiteral("TRASPASO~05/03/2026~Bodega~Envío~9");

} // namespace

// What one site writes, the other reads back field for field, and the bytes are what the
// format promises: single-byte text, CR LF lines, each line decoding to "~" fields.
TEST(ArchivoTraspaso, LoEscritoSeLeeIgual)
{
    const ArchivoTraspaso a = ejemplo();
    const QByteArray bytes = EscribirTraspaso(a);

    const QList<QByteArray> lineas = bytes.split('\n');
    ASSERT_EQ(lineas.size(), 4); // three lines and the empty rest after the last CR LF
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lineas[i].endsWith('\r')) << i;
    EXPECT_EQ(mdlPrincipal::Decodificar(Cp1252::aTexto(lineas[0].chopped(1)), true),
              QStringLiteral("TRASPASO~05/03/2026~Bodega Central~Envío~120"));
    EXPECT_EQ(mdlPrincipal::Decodificar(Cp1252::aTexto(lineas[1].chopped(1)), true),
              QStringLiteral("2.5~Azúcar ñ \"fina\" `x`~12.55~AZ-1~7401~0~L-7~31/01/2027~10.1234"));
    EXPECT_EQ(mdlPrincipal::Decodificar(Cp1252::aTexto(lineas[2].chopped(1)), true),
              QStringLiteral("3~Caja de 12~150.00~AZ-12~~57~~~0.00"));

    const ArchivoTraspaso leido = LeerTraspaso(bytes);
    EXPECT_EQ(leido.encabezado.fecha, a.encabezado.fecha);
    EXPECT_EQ(leido.encabezado.origen, a.encabezado.origen);
    EXPECT_EQ(leido.encabezado.documento, a.encabezado.documento);
    EXPECT_EQ(leido.encabezado.numero, a.encabezado.numero);
    EXPECT_EQ(leido.lineas, a.lineas);
}

// The header word in any case is accepted; empty numbers read as 0; lot and expiry are trimmed.
TEST(ArchivoTraspaso, LecturaTolerante)
{
    const ArchivoTraspaso a = LeerTraspaso(archivo({QStringLiteral("traspaso~x~Bodega~Envío~9"),
                                                    QStringLiteral("~Nada~~P1~~0~ L1 ~ 5/3/2027 ~")}));
    ASSERT_EQ(a.lineas.size(), 1u);
    EXPECT_EQ(a.lineas[0].cantidad, 0);
    EXPECT_EQ(a.lineas[0].lote, QStringLiteral("L1"));
    EXPECT_EQ(a.lineas[0].fechaV, QDate(2027, 3, 5));
    EXPECT_TRUE(a.lineas[0].costo.esCero());
}

// A bad file is refused whole, with a message that names the line at fault.
TEST(ArchivoTraspaso, ArchivoMaloSeRechazaNombrandoLaLinea)
{
    const QString bien = QStringLiteral("1~A~1.00~P1~~0~~~1.00");
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        int linea;
        bool noEsTraspaso;
        const char* texto;
    };
    const Caso casos[] = {
        {"vacío", QByteArray(), 1, true, "Este no es un archivo de Traspaso."},
        {"otra palabra", archivo({QStringLiteral("INVENTARIO~x~B~E~1"), bien}), 1, true, "Este no es un archivo de Traspaso."},
        {"encabezado corto", archivo({QStringLiteral("TRASPASO~x~B"), bien}), 1, false, "encabezado debe tener 5 campos"},
        {"ocho campos", archivo({kEncabezado, bien, QStringLiteral("1~A~1.00~P1~~0~~")}), 3, false, "debe tener 9 campos y tiene 8"},
        {"miles con coma", archivo({kEncabezado, QStringLiteral("1~A~1,250.00~P1~~0~~~1.00")}), 2, false, "el valor \"1,250.00\""},
        {"coma decimal", archivo({kEncabezado, QStringLiteral("1,5~A~1.00~P1~~0~~~1.00")}), 2, false, "la cantidad \"1,5\""},
        {"costo con texto", archivo({kEncabezado, QStringLiteral("1~A~1.00~P1~~0~~~12abc")}), 2, false, "el costo \"12abc\""},
        {"presentación", archivo({kEncabezado, QStringLiteral("1~A~1.00~P1~~x~~~1.00")}), 2, false, "presentación \"x\""},
        {"fecha", archivo({kEncabezado, QStringLiteral("1~A~1.00~P1~~0~L~31/02/2027~1.00")}), 2, false, "vencimiento \"31/02/2027\""},
        {"sin codificar", archivo({kEncabezado}) + "1~A~1.00~P1~~0~~~1.00\r\n", 2, false, "línea 2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            LeerTraspaso(c.bytes);
            ADD_FAILURE() << "aceptado";
        } catch (const ErrorTraspaso& e) {
            EXPECT_EQ(e.linea(), c.linea);
            EXPECT_EQ(e.noEsTraspaso(), c.noEsTraspaso);
            EXPECT_TRUE(e.mensaje().contains(QString::fromUtf8(c.texto))) << e.mensaje().toStdString();
            if (!c.noEsTraspaso) {
                EXPECT_TRUE(e.mensaje().contains(QStringLiteral("línea %1").arg(c.linea)));
            }
        }
    }
}

// A "~" in a field the other site reads would shift every later field: refused on writing;
// in the fields nobody reads it is replaced.
TEST(ArchivoTraspaso, SeparadorEnUnCampo)
{
    ArchivoTraspaso a = ejemplo();
    a.lineas[0].descripcion = QStringLiteral("A~B");
    EXPECT_EQ(LeerTraspaso(EscribirTraspaso(a)).lineas[0].descripcion, QStringLiteral("A-B"));
    a.lineas[1].codigo = QStringLiteral("X~1");
    EXPECT_THROW(EscribirTraspaso(a), ErrorTraspaso);
}

// The file takes its name only when complete: an export that stops half way leaves nothing
// for the other site to import, nor does it spoil an earlier file of the same name.
TEST(ArchivoTraspaso, EscritorSoloDejaArchivosCompletos)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Envío_120.pvk"));
    {
        EscritorTraspaso e(ruta);
        e.encabezado(ejemplo().encabezado);
        e.linea(ejemplo().lineas[0]);
    }
    EXPECT_FALSE(QFile::exists(ruta));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    GuardarTraspaso(ruta, ejemplo());
    EXPECT_EQ(AbrirTraspaso(ruta).lineas, ejemplo().lineas);

    {
        EscritorTraspaso e(ruta);
        e.encabezado(ejemplo().encabezado);
        ArchivoTraspaso malo = ejemplo();
        malo.lineas[0].lote = QStringLiteral("a~b");
        EXPECT_THROW(e.linea(malo.lineas[0]), ErrorTraspaso);
    }
    EXPECT_EQ(AbrirTraspaso(ruta).lineas.size(), 2u);
    EXPECT_THROW(AbrirTraspaso(dir.filePath(QStringLiteral("no.pvk"))), ErrorTraspaso);
}

TEST(PrecioPredeterminado, VariablesEnCualquierCaso)
{
    VariablesPrecio v{80, 0.25, 15, 0.12, 0.05};
    double x = -1;
    for (const char* n : {"costo", "Costo", "COSTO"}) {
        EXPECT_TRUE(v.responder(QString::fromLatin1(n), x));
        EXPECT_EQ(x, 80);
    }
    EXPECT_TRUE(v.responder(QStringLiteral("ganancia"), x));
    EXPECT_EQ(x, 0.25);
    EXPECT_TRUE(v.responder(QStringLiteral("CostoVentas"), x));
    EXPECT_EQ(x, 0.05);
    x = -1;
    EXPECT_FALSE(v.responder(QStringLiteral("descuento"), x));
    EXPECT_EQ(x, -1);
}

TEST(PrecioPredeterminado, SinCentavos)
{
    for (auto [de, a] : {std::pair{"100.10", "100.10"}, {"100.16", "100.20"}, {"100.12", "100.15"}, {"12.349", "12.35"}}) {
        SCOPED_TRACE(de);
        EXPECT_EQ(lista::SinCentavos(Dinero::desdeTexto(QString::fromLatin1(de)).aDouble()),
                  Dinero::desdeTexto(QString::fromLatin1(a)));
    }
}

namespace {

class PrecioPredBD : public prueba::PruebaEsquema {
protected:
    void precio(int id, int item, int derivado, int tipoP, const char* valor, int pred = -1, int idTipoC = 1)
    {
        EjecutarSql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, "
                                   "Precio, TipoP, Pred, Estado) VALUES (?, 1, ?, ?, ?, 'P', ?, ?, ?, 1)"),
                    {id, item, derivado, idTipoC, Dinero::desdeTexto(QString::fromLatin1(valor)).aVariant(), tipoP, pred});
    }
    PreferenciasPrecio pref_ = [] {
        PreferenciasPrecio p;
        p.formulaPrecio = QString::fromLatin1(kFormulaPrecioPredeterminada);
        return p;
    }();
};

} // namespace

// The examples of each price kind, and the row chosen among several.
TEST_P(PrecioPredBD, ValorDeUnaUnidad)
{
    precio(1, 10, 0, 2, "25");         // margin 25 % on the product
    precio(2, 10, 0, 1, "99", 0);      // not predetermined
    precio(3, 10, 57, 1, "140.555");   // fixed price of a presentation
    precio(4, 11, 0, 3, "10");         // a discount with no base
    precio(5, 12, 0, 1, "7.5", -1, 2); // two predetermined rows: the lower key counts
    precio(6, 12, 0, 1, "8", -1, 1);

    struct Caso {
        const char* nombre;
        int item, derivado;
        double costo;
        bool noCentavos;
        const char* esperado;
        bool encontrado;
    };
    const Caso casos[] = {
        {"margen", 10, 0, 80, false, "100.00", true},
        {"margen sin centavos", 10, 0, 80.1, true, "100.15", true}, // 100.125 → 100.12 → 100.15
        {"fijo de presentación", 10, 57, 0, false, "140.56", true},
        {"descuento sin base", 11, 0, 50, false, "0", true},
        {"primero por clave", 12, 0, 0, false, "7.50", true},
        {"sin precio", 13, 0, 50, false, "0", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PreferenciasPrecio p = pref_;
        p.noCentavos = c.noCentavos;
        VariablesPrecio v;
        v.costo = c.costo;
        const ResultadoPrecio r = PrecioPredeterminado(c.item, c.derivado, 1, v, PrecioEnFormula::Pantalla, p);
        EXPECT_EQ(r.precio, Dinero::desdeTexto(QString::fromLatin1(c.esperado)));
        EXPECT_EQ(r.encontrado, c.encontrado);
    }
}

// PRECIO in the formula: the stored value on the movement screen, the screen's own on receipts.
TEST_P(PrecioPredBD, PrecioEnLaFormulaSegunLaPantalla)
{
    precio(1, 10, 0, 2, "25");
    PreferenciasPrecio p = pref_;
    p.formulaPrecio = QStringLiteral("precio + costo");
    VariablesPrecio v;
    v.costo = 1;
    v.precio = 40;
    EXPECT_EQ(PrecioPredeterminado(10, 0, 1, v, PrecioEnFormula::Pantalla, p).precio, Dinero(41));
    EXPECT_EQ(PrecioPredeterminado(10, 0, 1, v, PrecioEnFormula::Guardado, p).precio, Dinero(26));
    EXPECT_EQ(v.ganancia, 0.25);
}

ZELBO_INSTANCIAR_BD(PrecioPredBD);
