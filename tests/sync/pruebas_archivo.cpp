// The reader of synchronisation files: what it accepts, the columns it makes, and every bad
// file refused with the line at fault.

#include "PruebaSincro.h"

#include <gtest/gtest.h>

using namespace zelbo::sincro;
using prueba::Leer;
using prueba::Sitio;

namespace {

// Header fields are the kind of file, the category, and the first and last dates, day first.
const QString kEnc = QStringLiteral("Sincro~Productos~23/07/2019~24/07/2019");

} // namespace

// The kind comes back in capitals however the file writes it. A "Sincro" file keeps its category
// apart, while a report's two names are joined into the kind, "SALAS DE VENTA - EXISTENCIA", and
// the category stays empty.
TEST(LecturaSincro, TiposDeArchivo)
{
    struct Caso {
        const char* encabezado;
        const char* tipo;
        const char* categoria;
    };
    const Caso casos[] = {
        {"Sincro~Productos~01/02/2020~03/02/2020", "SINCRO", "Productos"},
        {"SINCRO~Clientes~01/02/2020~03/02/2020", "SINCRO", "Clientes"},
        {"sincro~DetalleCombo~01/02/2020~03/02/2020", "SINCRO", "DetalleCombo"},
        {"Salas de Venta~Existencia~01/02/2020~03/02/2020", "SALAS DE VENTA - EXISTENCIA", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.encabezado);
        // The final "~" closes the last field and does not open another: "1~2~" is two values, not
        // three.
        const ArchivoLeido a = Leer({QString::fromUtf8(c.encabezado), QStringLiteral("A~B~"), QStringLiteral("1~2~")});
        EXPECT_EQ(a.tipo, QString::fromUtf8(c.tipo));
        EXPECT_EQ(a.categoria, QString::fromUtf8(c.categoria));
        // 01/02/2020 must come out as 1 February; read month first it would be 2 January.
        EXPECT_EQ(a.del, QDate(2020, 2, 1));
        EXPECT_EQ(a.al, QDate(2020, 2, 3));
        EXPECT_EQ(a.filas, (std::vector<QStringList>{{"1", "2"}}));
    }
}

// The family and brand columns keep the file's captions, whatever this site calls them; the
// column line reads alike with or without its final "~"; only "Descripción" exactly takes 400
// characters.
TEST(LecturaSincro, ColumnasYBanderas)
{
    // This site's own names for family and brand differ from the file's captions, so a reader that
    // copied the site's names into the result would fail here.
    SitioLectura s = Sitio();
    s.stDescripFamilias = QStringLiteral("Grupo");
    s.stDescripMarcas = QStringLiteral("Fabricante");
    const QString larga(400, QLatin1Char('d'));
    for (const QString& columnas : {QStringLiteral("familia~MARCA~Descripción~VR~Precio~Proveedor~"),
                                    QStringLiteral("familia~MARCA~Descripción~VR~Precio~Proveedor")}) {
        // The second row, six "~" and nothing else, must be kept as six empty values and not
        // skipped as blank.
        const ArchivoLeido a = Leer({kEnc, columnas, QStringLiteral("f~m~") + larga + QStringLiteral("~1~2.5~p~"), QStringLiteral("~~~~~~")}, s);
        EXPECT_EQ(a.columnas, (QStringList{"familia", "MARCA", "Descripción", "VR", "Precio", "Proveedor"}));
        EXPECT_EQ(a.familia, QStringLiteral("familia"));
        EXPECT_EQ(a.marca, QStringLiteral("MARCA"));
        EXPECT_TRUE(a.blColVR);
        EXPECT_TRUE(a.blColPrecio);
        EXPECT_TRUE(a.blColProveedor);
        EXPECT_EQ(a.filas.back(), QStringList(6, QString()));
    }
    // "descripción" in another case is an ordinary column; "Proveedor" counts only for products.
    const QString otra = QStringLiteral("Sincro~Proveedores~01/01/2020~01/01/2020");
    // 101 characters are too many for an ordinary column. The same header with a short value is
    // read without error just below, so it is the length that is refused here.
    EXPECT_THROW(Leer({otra, QStringLiteral("descripción~Proveedor~"), QString(101, QLatin1Char('x')) + QStringLiteral("~p~")}), ErrorLectura);
    EXPECT_FALSE(Leer({otra, QStringLiteral("descripción~Proveedor~"), QStringLiteral("x~p~")}).blColProveedor);
}

TEST(LecturaSincro, DoscientasCincuentaYCincoColumnas)
{
    // Builds numbered fields from 0: with 255 and "C" the line runs from "C0~" to "C254~", so
    // index 254 is the last column.
    auto linea = [](int n, const QString& prefijo) {
        QString l;
        for (int i = 0; i < n; ++i) l += prefijo + QString::number(i) + QLatin1Char('~');
        return l;
    };
    const ArchivoLeido a = Leer({kEnc, linea(255, QStringLiteral("C")), linea(255, QStringLiteral("v"))});
    EXPECT_EQ(a.columnas.size(), 255);
    EXPECT_EQ(a.filas.front().at(254), QStringLiteral("v254"));
    // Header and row both have 256 fields, so the refusal cannot come from a mismatch between
    // them.
    EXPECT_THROW(Leer({kEnc, linea(256, QStringLiteral("C")), linea(256, QStringLiteral("v"))}), ErrorLectura);
}

TEST(LecturaSincro, ArchivosMalosSeRechazanConSuLinea)
{
    // `linea` counts from 1, with 0 for a file that has no lines at all. `derivados` defaults to
    // true so that only the case about a site without them has to set it.
    struct Caso {
        const char* nombre;
        QStringList lineas;
        int linea;
        bool derivados = true;
    };
    const QString salas = QStringLiteral("Salas de Venta~Existencia~01/01/2020~01/01/2020");
    const Caso casos[] = {
        {"vacío", {}, 0},
        {"tres campos", {QStringLiteral("Sincro~Productos~01/01/2020"), QStringLiteral("A~")}, 1},
        {"cinco campos", {QStringLiteral("Sincro~Productos~01/01/2020~01/01/2020~x"), QStringLiteral("A~")}, 1},
        {"categoría desconocida", {QStringLiteral("Sincro~Bodegas~01/01/2020~01/01/2020"), QStringLiteral("A~")}, 1},
        {"sin derivados aquí", {QStringLiteral("Sincro~Derivados~01/01/2020~01/01/2020"), QStringLiteral("A~")}, 1, false},
        {"traspaso", {QStringLiteral("TRASPASO~01/01/2020~Sala~Envío~12"), QStringLiteral("A~")}, 1},
        {"fecha", {QStringLiteral("Sincro~Productos~32/01/2020~01/01/2020"), QStringLiteral("A~")}, 1},
        {"sin columnas", {kEnc}, 2},
        {"columna repetida", {kEnc, QStringLiteral("Código~código~")}, 2},
        {"familia repetida", {kEnc, QStringLiteral("Familia~FAMILIA~")}, 2},
        {"campos de menos", {kEnc, QStringLiteral("A~B~"), QStringLiteral("1~2~"), QStringLiteral("1~")}, 4},
        {"campos de más", {kEnc, QStringLiteral("A~B~"), QStringLiteral("1~2~3~")}, 3},
        {"texto largo", {kEnc, QStringLiteral("A~"), QString(101, QLatin1Char('x')) + QStringLiteral("~")}, 3},
        {"costo no numérico", {kEnc, QStringLiteral("Costo~"), QStringLiteral("1,5~")}, 3},
        {"precio no numérico", {kEnc, QStringLiteral("Precio~"), QStringLiteral("Q 5~")}, 3},
        {"sala larga", {salas, QStringLiteral("Código~Sala de Venta~Existencia~"), QString(31, QLatin1Char('s')).prepend(QStringLiteral("c~")) + QStringLiteral("~1~")}, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            Leer(c.lineas, Sitio(c.derivados));
            // ADD_FAILURE() does not leave the test, so the remaining cases still run; the trace
            // above names the one that failed.
            ADD_FAILURE() << "accepted";
        } catch (const ErrorLectura& e) {
            EXPECT_EQ(e.linea(), c.linea);
            // Only the fixed opening of the message is compared; what follows it is left open.
            EXPECT_TRUE(e.mensaje().startsWith(QStringLiteral("Se encontro un error.\r\nSincronización cancelada.\r\n")));
        }
    }
    // A price name in a combo's details is no amount.
    EXPECT_NO_THROW(Leer({QStringLiteral("Sincro~DetalleCombo~01/01/2020~01/01/2020"), QStringLiteral("Precio~"), QStringLiteral("Precio1~")}));
}

TEST(LecturaSincro, LineaQueNoSeDescifra)
{
    QByteArray b = prueba::ArchivoDe({kEnc, QStringLiteral("A~")});
    // These bytes are added after the conversion of the other lines, so they reach the reader raw.
    // They end in CR LF, which makes them a complete line, refused for its content.
    b += QByteArray("\x01\x02\r\n");
    EXPECT_THROW(LeerSincro(b, Sitio()), ErrorLectura);
}

// The report's name is the part after the first " - " and before the next one, if there is one:
// "VENTAS - POR DIA - X" gives "POR DIA".
TEST(LecturaSincro, NombreDelReporte)
{
    EXPECT_EQ(NombreReporte(QStringLiteral("SALAS DE VENTA - EXISTENCIA")), QStringLiteral("EXISTENCIA"));
    EXPECT_EQ(NombreReporte(QStringLiteral("VENTAS - POR DIA - X")), QStringLiteral("POR DIA"));
}
