/*
 * Exercises the item picker and the price query behind it against a real database. Each test fills
 * tables through the fixture's helpers, sets the program-wide switches that shape the list, loads
 * it with Buscar and then reads cells, prices or chosen ids back. Switches and rows have to be in
 * place before Buscar, because a loaded list is kept and later changes show only after another
 * load. The text passed to Buscar works both ways, which is why the tests set it again before each
 * call. Expected figures are worked out by hand or, in the last test, by separate SQL.
 */
#include "ListaPrueba.h"

#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "search/Busqueda.h"
#include "search/Precios.h"

#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QColor>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QScopeGuard>
#include <chrono>
#include <cmath>
#include <future>

using namespace prueba;
using zelbo::lista::ConsultarPrecios;
using zelbo::lista::FilaPrecio;
using zelbo::lista::PreferenciasLista;

namespace {

// Fixture shared by all the tests here: it adds a known price formula and one point of sale to the
// base set-up, and two lookups that make missing prices visible as null or nullopt instead of as a
// zero.
class ListaPrecios : public PruebaLista {
protected:
    void SetUp() override
    {
        // A fatal assertion or a skip inside the base SetUp only returns from that function, so
        // the state is checked before rows are written to a database that may not be open.
        PruebaLista::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // The formula is a program-wide variable and SinFormulaAvisaYQuedaVacia clears it, so it
        // is put back before each test.
        zelbo::stFormulaPrecio = QString::fromLatin1(zelbo::kFormulaPrecioPredeterminada);
        puntoVenta(1, QStringLiteral("Sala"));
    }
    // Finds a price by its id, so that a test does not depend on its position. The pointer goes
    // into the caller's vector and is valid only while that vector lives and is not changed.
    const FilaPrecio* fila(const std::vector<FilaPrecio>& filas, int id)
    {
        for (const auto& f : filas)
            if (f.idPrecio == id) return &f;
        return nullptr;
    }
    // Reads the price through the filter model, whose rows are those on screen, and takes the edit
    // role to get the number rather than its formatted text. An empty cell gives nullopt, which
    // keeps "no price" apart from a price of 0.
    std::optional<double> celdaPrecio(const QString& producto, const QString& columna)
    {
        const int r = filaDe(QStringLiteral("Producto"), producto);
        const int c = f->modelo()->indiceColumna(columna);
        const QVariant v = f->filtro()->index(r, c).data(Qt::EditRole);
        if (v.isNull()) return std::nullopt;
        return v.toDouble();
    }
};
// TEST_P bodies run only for the parameters that an instantiation gives their suite. They may meet
// a database other than SQLite, so SQL that only SQLite knows has to sit behind esSqlite().
ZELBO_INSTANCIAR_BD(ListaPrecios);

} // namespace

// Covers the three ways a price is worked out, told apart by the sixth argument of precio: 1 is
// the amount itself, 2 a percentage added to the cost, 3 a percentage taken off another price,
// whose id is the seventh argument. With cost 10, margin 30 gives 10 × 1.30 = 13.
TEST_P(ListaPrecios, ConsultaPorTipoDePrecio)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12.50, 1, -1);
    precio(2, 1, 0, QStringLiteral("Margen"), 30, 2);
    // Refers to price 4, which is inserted after it, so the base has to be found by id and not by
    // having been read earlier: 20 less 10 % is 18.
    precio(3, 1, 0, QStringLiteral("Oferta"), 10, 3, 4);
    precio(4, 1, 0, QStringLiteral("Base"), 20, 1);
    precio(5, 1, 0, QStringLiteral("Sobre margen"), 50, 3, 2);
    // Builds a chain of two discounts, 6 on 3 on 4. The base must be resolved to its final amount
    // first: 20 → 18 → 16.2. Taking the stored 10 of price 3 as its amount would give 9.
    precio(6, 1, 0, QStringLiteral("Sobre oferta"), 10, 3, 3);
    precio(7, 1, 0, QStringLiteral("Otra"), 1, 1);
    const auto filas = ConsultarPrecios(1, 1, 0, PreferenciasLista::actuales());
    // Stops the test if a row is missing, since the lines below dereference what fila returns, and
    // it returns null for an id that is not there.
    ASSERT_EQ(filas.size(), 7u);
    EXPECT_EQ(filas[0].idPrecio, 1); // in key order
    EXPECT_DOUBLE_EQ(*fila(filas, 1)->precio, 12.5);
    EXPECT_EQ(fila(filas, 1)->pred, -1);
    // A fixed price has no base: its base id is -1 and the base text is empty, not "0.00".
    EXPECT_EQ(fila(filas, 1)->idPrecioBase, -1);
    EXPECT_EQ(fila(filas, 1)->precioBase, QString());
    EXPECT_NEAR(*fila(filas, 2)->precio, 13, 1e-9);
    EXPECT_NEAR(*fila(filas, 3)->precio, 18, 1e-9);
    EXPECT_DOUBLE_EQ(fila(filas, 3)->equiv, 10);
    EXPECT_EQ(fila(filas, 3)->precioBase, QStringLiteral("20.00"));
    // A discount from a margin price: half of 13.
    EXPECT_EQ(fila(filas, 5)->precioBase, QStringLiteral("13.00"));
    EXPECT_NEAR(*fila(filas, 5)->precio, 6.5, 1e-9);
    // A discount from a discount: 10 % off 18.
    EXPECT_EQ(fila(filas, 6)->precioBase, QStringLiteral("18.00"));
    EXPECT_NEAR(*fila(filas, 6)->precio, 16.2, 1e-9);
    EXPECT_NEAR(*fila(filas, 7)->precio, 1, 1e-9);
}

// The cost of 10.01 is picked so that both steps show: 10.01 × 1.30 = 13.013 has a third decimal
// to cut, and 13.01 is not a multiple of five cents. Rounding to the nearest five cents would give
// 13.00, so the test also fixes the direction.
TEST_P(ListaPrecios, SinCentavosCortaYSubeACincoCentavos)
{
    zelbo::blNoCentavos = true;
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10.01);
    precio(1, 1, 0, QStringLiteral("Margen"), 30, 2);
    const auto filas = ConsultarPrecios(1, 1, 0, PreferenciasLista::actuales());
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_DOUBLE_EQ(*filas[0].precio, 13.05); // 13.013 cut to 13.01, raised to 13.05
}

// F2 consults the current item where the title offers it, and falls back to the item itself
// when the list has no presentation column.
TEST_P(ListaPrecios, F2SoloDondeElTituloLoOfrece)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10);
    derivado(10, 1, QStringLiteral("A1F"), QStringLiteral("Arroz fardo"), 20);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12.5, 1);
    precio(2, 1, 10, QStringLiteral("Fardo"), 240, 1);
    QString t;
    f->Buscar(2, t);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_F2);
    // The product does have a price, so an empty result means that F2 did nothing in this list,
    // not that there was nothing to find.
    EXPECT_TRUE(f->filasPrecios().empty());

    // A collection holding the product and its presentation.
    producto(5, QStringLiteral("C5"), QStringLiteral("Canasta"));
    // Both rows belong to collection 5 and name product 1; only IdDerivado, 0 or 10, tells the
    // plain item from its presentation.
    sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad) VALUES (5, 0, 1, 1, 0, 1), (5, 0, 1, 1, 10, 1)"));
    t = QStringLiteral("~5");
    f->Buscar(35, t);
    tecla(Qt::Key_Down);
    ponerFila(QStringLiteral("Arroz fardo"));
    tecla(Qt::Key_F2);
    // Product 1 and presentation 10 have one price each. Getting only price 2 shows that the query
    // used the presentation id of the current row and did not mix in the price of the plain
    // product.
    ASSERT_EQ(f->filasPrecios().size(), 1u);
    EXPECT_EQ(f->filasPrecios()[0].idPrecio, 2);
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(f->precios()->isHidden());
}

// Taking a price asks the autorizarAcceso hook with role 1 and goes on only if it answers true. A
// refusal must leave the result id at 0, and the same call must work once permission is given.
TEST_P(ListaPrecios, TomarPrecioPideAutorizacion)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12.5, 1);
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    QList<int> pedidos;
    bool permitir = false;
    // Captures by reference, so that changing permitir later alters the answer of the hook already
    // installed and the roles asked for pile up in pedidos.
    f->autorizarAcceso = [&](int rol) {
        pedidos << rol;
        return permitir;
    };
    tecla(Qt::Key_Down);
    // The price rows have to be loaded before TomarPrecio, which takes its price from them.
    f->ConsultarPreciosActual();
    ASSERT_EQ(f->filasPrecios().size(), 1u);
    f->TomarPrecio();
    EXPECT_EQ(pedidos, QList<int>{1});
    EXPECT_EQ(f->llnIDPrecioBusqueda, 0);
    permitir = true;
    f->TomarPrecio();
    EXPECT_EQ(f->llnIDPrecioBusqueda, 1);
    EXPECT_EQ(f->llnId, 1);
}

// Checks the flat list that mixes products, presentations and services. Stock is held in base
// units of the product: with 7 units and a presentation of 3, the presentation shows 7 / 3 = 2
// whole and a fraction of 1.
TEST_P(ListaPrecios, ListaPlanaConServicios)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"));
    producto(2, QStringLiteral("B1"), QStringLiteral("Baja"), 0, 0);
    derivado(10, 1, QStringLiteral("A1F"), QStringLiteral("Arroz fardo"), 3);
    existencia(1, 1, 7);
    sql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Costo, Estado) VALUES (1, 2, 'S1', 'Armado', 0, 1)"));
    zelbo::blUnidades = true;
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    ASSERT_EQ(f->filas(), 3); // the disabled product is left out
    const int c = f->modelo()->indiceColumna(QStringLiteral("Descripción"));
    // Looks a row up by its description and answers "?" when there is none, so a missing row fails
    // as a readable mismatch.
    auto valor = [&](const QString& nombre, const QString& columna) {
        for (int r = 0; r < f->filas(); ++r)
            if (f->textoCelda(r, c) == nombre) return f->textoCelda(r, f->modelo()->indiceColumna(columna));
        return QStringLiteral("?");
    };
    EXPECT_EQ(valor(QStringLiteral("Arroz"), QStringLiteral("Existencia")), QStringLiteral("7"));
    EXPECT_EQ(valor(QStringLiteral("Arroz fardo"), QStringLiteral("Existencia")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("Arroz fardo"), QStringLiteral("Fracción")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("Armado"), QStringLiteral("Familia")), QStringLiteral("SERVICIO"));
    EXPECT_EQ(valor(QStringLiteral("Armado"), QStringLiteral("IdTipo")), QStringLiteral("2"));

    // The service shares its id with a product: F2 and F3 on its row show the service's own.
    sql(QStringLiteral("UPDATE Servicios SET Descripcion = 'Montaje' WHERE IdServicio = 1"));
    precio(1, 1, 0, QStringLiteral("Detalle"), 12.5, 1);
    // Same item id 1 as the rice price above; the last argument, 2, marks it as belonging to a
    // service. Only that type keeps the two apart, so a query by id alone would return both
    // prices.
    precio(2, 1, 0, QStringLiteral("Mano de obra"), 40, 1, 0, 1, 2);
    f->dejarFiltro();
    f->ponerFilaActual(filaDe(QStringLiteral("Descripción"), QStringLiteral("Armado")));
    f->ConsultarPreciosActual();
    ASSERT_EQ(f->filasPrecios().size(), 1u);
    EXPECT_EQ(f->filasPrecios()[0].idPrecio, 2);
    f->CerrarPrecios();
    f->MostrarNotas();
    EXPECT_EQ(f->notas()->toPlainText(), QStringLiteral("Montaje"));
}

// Price columns: the lowest price per client type, every item listed with its own code and
// name even without a price, the presentation chosen returned as such.
TEST_P(ListaPrecios, ColumnasDePrecioPorTipoDeCliente)
{
    zelbo::blListaPreciosH = true;
    zelbo::blNoCentavos = true;
    sql(QStringLiteral("INSERT INTO TipoClientes (IdTipoC, Cliente, Estado) VALUES (2, 'Mayorista', 1)"));
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10, 1, QStringLiteral("Grano largo"));
    derivado(10, 1, QStringLiteral("A1F"), QStringLiteral("Arroz fardo"), 20);
    producto(2, QStringLiteral("F2"), QStringLiteral("Frijol"), 10);
    producto(3, QStringLiteral("S3"), QStringLiteral("Sal"), 10);
    // Margins over a cost of 10, with five-cent rounding on. Each item and client type keeps its
    // lowest result: for Arroz in General, 12.35 beats the fixed 13 of price 2. The eighth
    // argument of precio is the client type, which falls to General when it is not given.
    precio(1, 1, 0, QStringLiteral("A"), 23.1, 2);           // 12.31 → 12.35
    precio(2, 1, 0, QStringLiteral("B"), 13, 1);              // a higher one of the same type
    precio(3, 1, 0, QStringLiteral("C"), 23.7, 2, 0, 2);      // 12.37 → 12.40
    precio(4, 2, 0, QStringLiteral("A"), 23, 2);              // 12.30 stays
    precio(5, 2, 0, QStringLiteral("B"), 12.37, 1, 0, 2);     // a fixed price stays
    precio(6, 1, 10, QStringLiteral("A"), 240, 1);
    // At 5 this would be the lowest General price of Frijol; the 12.30 expected below holds only
    // if combo prices are left out before the minimum is taken.
    precio(7, 2, 0, QStringLiteral("Combo familiar"), 5, 1); // combo prices never show
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    EXPECT_EQ(columnas().join(QLatin1Char(',')),
              QStringLiteral("IdProducto,IdDerivado,IdTipo,Código,Producto,Familia,Marca,Existencia,General,Mayorista,Descripción"));
    EXPECT_EQ(f->lista()->styleSheet().contains(QLatin1String("background: black")), true);
    EXPECT_NEAR(*celdaPrecio(QStringLiteral("Arroz"), QStringLiteral("General")), 12.35, 1e-9);
    EXPECT_NEAR(*celdaPrecio(QStringLiteral("Arroz"), QStringLiteral("Mayorista")), 12.40, 1e-9);
    EXPECT_NEAR(*celdaPrecio(QStringLiteral("Frijol"), QStringLiteral("General")), 12.30, 1e-9);
    EXPECT_NEAR(*celdaPrecio(QStringLiteral("Frijol"), QStringLiteral("Mayorista")), 12.37, 1e-9);
    EXPECT_NEAR(*celdaPrecio(QStringLiteral("Arroz fardo"), QStringLiteral("General")), 240, 1e-9);
    const int sal = filaDe(QStringLiteral("Producto"), QStringLiteral("Sal"));
    // Asserted first, so that the empty price checked below is that of a listed item and not of a
    // row that was never found.
    ASSERT_GE(sal, 0);
    EXPECT_EQ(f->textoCelda(sal, f->modelo()->indiceColumna(QStringLiteral("Código"))), QStringLiteral("S3"));
    EXPECT_FALSE(celdaPrecio(QStringLiteral("Sal"), QStringLiteral("General")));

    // Filled with zeros beforehand, so the values compared at the end can only come from Elegir.
    // Choosing a presentation returns the product id in llnId and the presentation id, 10, as the
    // first extra.
    f->lnIdsExtra.assign(2, 0);
    f->dejarFiltro();
    f->ponerFilaActual(filaDe(QStringLiteral("Producto"), QStringLiteral("Arroz fardo")));
    f->Elegir();
    EXPECT_EQ(f->llnId, 1);
    EXPECT_EQ(f->lnIdsExtra, (std::vector<int>{10, 1}));
}

// With blPreciosDescrip on, the columns come from the price names in PreciosDescrip instead of the
// client types. A name with no price, such as Mayoreo, still gets its column.
TEST_P(ListaPrecios, ColumnasPorNombreDePrecio)
{
    zelbo::blPreciosDescrip = true;
    zelbo::blListaPreciosH = true;
    sql(QStringLiteral("INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (1, 'Mayoreo'), (2, 'Detalle'), (3, 'Precio Combo')"));
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12, 1);
    // Written in lower case, unlike the column name. The column stays empty, so the combo
    // exclusion must ignore case.
    precio(2, 1, 0, QStringLiteral("precio combo"), 9, 1);
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    EXPECT_EQ(columnas().join(QLatin1Char(',')),
              QStringLiteral("IdProducto,IdDerivado,IdTipo,Código,Producto,Familia,Marca,Existencia,Mayoreo,Detalle,Precio Combo,Descripción"));
    EXPECT_FALSE(f->lista()->styleSheet().contains(QLatin1String("background: black")));
    EXPECT_NEAR(*celdaPrecio(QStringLiteral("Arroz"), QStringLiteral("Detalle")), 12, 1e-9);
    EXPECT_FALSE(celdaPrecio(QStringLiteral("Arroz"), QStringLiteral("Precio Combo")));
}

// Without a formula the load must warn once and leave no rows, even though a product exists.
TEST_P(ListaPrecios, SinFormulaAvisaYQuedaVacia)
{
    zelbo::blListaPreciosH = true;
    zelbo::stFormulaPrecio.clear();
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10);
    // The answer is queued before Buscar because the message appears, and is answered, inside that
    // call.
    guion->responder(zelbo::Respuesta::Aceptar);
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("No se ha definido la formula\rpara calcular precio."));
    EXPECT_EQ(guion->mensajes[0].estilo, 64);
    EXPECT_EQ(f->filas(), 0);
}

// The kept list: asked again with the same kind it is not reloaded unless the caller or the
// refresh switch asks for it.
TEST_P(ListaPrecios, ListaConservada)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"));
    producto(2, QStringLiteral("B1"), QStringLiteral("Avena"));
    // The text before the tilde goes to the search cell: "arr" keeps Arroz and hides Avena, hence
    // one row.
    QString t = QStringLiteral("arr~1");
    f->Buscar(28, t);
    EXPECT_EQ(f->filas(), 1);
    f->celdaFiltro(QStringLiteral("Código"))->setText(QStringLiteral("A"));
    producto(3, QStringLiteral("C1"), QStringLiteral("Azúcar"));
    // With nothing before the tilde, the cell keeps "arr" and hands it back through t, while the
    // other filter cells are cleared.
    t = QStringLiteral("~2");
    f->Buscar(28, t);
    EXPECT_EQ(t, QStringLiteral("arr")); // the search cell keeps its text
    EXPECT_TRUE(f->celdaFiltro(QStringLiteral("Código"))->text().isEmpty());
    t = QStringLiteral("a~1");
    f->Buscar(28, t);
    EXPECT_EQ(f->filas(), 2); // Azúcar is not there yet
    // Forgets which kind was loaded last, so the next call of the same kind has to read the
    // database again and finds the third product.
    f->byUltima = 0;
    t = QStringLiteral("a~1");
    f->Buscar(28, t);
    EXPECT_EQ(f->filas(), 3);
    // With the refresh switch on, every call loads.
    producto(4, QStringLiteral("D1"), QStringLiteral("Ajo"));
    f->Refrescar();
    EXPECT_TRUE(f->refresco()->isChecked());
    t = QStringLiteral("a~1");
    f->Buscar(28, t);
    EXPECT_EQ(f->filas(), 4);
}

// A whole catalogue is read on another thread while the dialog already shows: typing in the
// search cell goes on meanwhile and the rows arrive filtered by it; Enter (as every key but
// typing) waits for the rows and chooses among them.
TEST_P(ListaPrecios, SeEscribeMientrasLleganLasFilas)
{
    // This test goes through BuscarEnLista, the program's general entry point, instead of calling
    // the dialog directly, so the searches have to be registered first.
    zelbo::lista::RegistrarBusquedas();
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"));
    producto(2, QStringLiteral("F2"), QStringLiteral("Frijol"));
    producto(3, QStringLiteral("V3"), QStringLiteral("Arveja"));
    existencia(1, 3, 4);
    for (const bool enterEnseguida : {false, true}) {
        SCOPED_TRACE(enterEnseguida ? "Enter antes de las filas" : "las filas llegan solas");
        // Each round needs a dialog without kept rows, or there would be no load to hold back.
        // Deferred deletions normally wait for the event loop, so they are carried out here,
        // before instancia() is called again.
        frmLista::descargar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The reader is held back until the typing is done (or, for Enter, a moment).
        std::promise<void> soltar;
        // The hook below is copyable only if what it captures is; a plain future can only be
        // moved. Each copy also keeps the shared state alive, whichever thread finishes last.
        std::shared_future<void> suelta = soltar.get_future().share();
        // In the Enter round the key press itself waits for the rows, and liberar runs only once
        // the script returns, so the reader has to give up waiting by itself after 300 ms. In the
        // other round the 10 seconds are just a limit that keeps a failed test from hanging.
        const auto espera = enterEnseguida ? std::chrono::milliseconds(300) : std::chrono::milliseconds(10000);
        frmLista::instancia().alLeerEnHilo = [suelta, espera] { suelta.wait_for(espera); };
        bool soltada = false;
        // May run twice, once in the script and once from the scope guard. The flag is needed
        // because setting a promise a second time throws.
        auto liberar = [&] {
            if (!soltada) soltar.set_value();
            soltada = true;
        };
        QStringList vistas;
        QString escrito;
        // Runs while the dialog is open inside BuscarEnLista, so the list is still loading when
        // the keys arrive.
        guion->alAbrir([&](QDialog& d) {
            // Releases the reader on every way out, including the early return when the search
            // cell is missing.
            const auto fin = qScopeGuard(liberar);
            auto& lista = static_cast<frmLista&>(d);
            EXPECT_TRUE(lista.cargando());
            QLineEdit* celda = lista.celdaFiltro(QStringLiteral("Descripción"));
            if (!celda) {
                ADD_FAILURE() << "sin celda de búsqueda";
                return 0;
            }
            QTest::keyClicks(celda, enterEnseguida ? QStringLiteral("arveja") : QStringLiteral("arx"));
            // Deleting counts as typing too: the x would match nothing, and removing it leaves
            // "ar", again without waiting for the rows.
            if (!enterEnseguida) QTest::keyClick(celda, Qt::Key_Backspace);
            escrito = celda->text();
            EXPECT_TRUE(lista.cargando()); // typing did not wait for the rows
            if (enterEnseguida) {
                QTest::keyClick(celda, Qt::Key_Return);
                return d.result();
            }
            liberar();
            // The rows are handed over through this thread's event loop, so it has to be run here;
            // simply sleeping would never see the load end.
            QDeadlineTimer plazo(10000);
            while (lista.cargando() && !plazo.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_FALSE(lista.cargando());
            for (int r = 0; r < lista.filas(); ++r)
                vistas << lista.textoCelda(r, lista.modelo()->indiceColumna(QStringLiteral("Descripción")));
            // The keys end on the second of the two rows, Arveja, so both rounds must return id 3.
            QTest::keyClick(celda, Qt::Key_Down);
            QTest::keyClick(lista.lista(), Qt::Key_Down);
            QTest::keyClick(lista.lista(), Qt::Key_Return);
            return d.result();
        });
        int id = 0;
        QString texto = QStringLiteral("~1");
        QList<int> ids;
        const QString r = zelbo::BuscarEnLista(28, id, texto, ids);
        if (!enterEnseguida) {
            EXPECT_EQ(escrito, QStringLiteral("ar"));
            EXPECT_EQ(vistas, (QStringList{QStringLiteral("Arroz"), QStringLiteral("Arveja")}));
        }
        EXPECT_EQ(id, 3);
        EXPECT_EQ(r, QStringLiteral("Arveja"));
    }
    // Drops the dialog that carries the hook, so it is not left over for the next test.
    frmLista::descargar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reading thread keeps its connection from one load to the next; once the program's own is
// opened again (a restored backup is another file under the same name) it reads anew.
TEST_P(ListaPrecios, LaBaseAbiertaDeNuevoSeLeeDeNuevo)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"));
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    ASSERT_EQ(f->filas(), 1);
    const QString copia = carpeta() + QStringLiteral("/copia.sqlite");
    // Takes a copy of the open database while it holds only the first product; this is the backup
    // restored further down.
    if (esSqlite()) sql(QStringLiteral("VACUUM INTO '%1'").arg(copia));
    producto(2, QStringLiteral("B2"), QStringLiteral("Avena"));
    // The first load, and this one by byUltima = 0, both really read, so the reading thread
    // already has a connection open when the database is replaced.
    f->byUltima = 0;
    t = QStringLiteral("~1");
    f->Buscar(28, t);
    ASSERT_EQ(f->filas(), 2);
    if (esSqlite()) {
        zelbo::CerrarConexion();
        // The -wal and -shm files belong to the old database and must go with it, or SQLite could
        // apply their contents to the restored one. The main file has to go as well, because
        // QFile::rename does not overwrite an existing file.
        for (const QString& resto : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(datos_.archivo + resto);
        ASSERT_TRUE(QFile::rename(copia, datos_.archivo));
        zelbo::AbrirConexion(datos_);
    } else {
        // Other databases have no file to swap. Reopening and deleting the product brings the data
        // to the same state, so the final count of 1 holds for both.
        reabrir();
        sql(QStringLiteral("DELETE FROM Productos WHERE IdProducto = 2"));
    }
    f->byUltima = 0;
    t = QStringLiteral("~1");
    f->Buscar(28, t);
    EXPECT_EQ(f->filas(), 1);
}

TEST_P(ListaPrecios, CostosEnCodigo)
{
    zelbo::stCodigoCosto = QStringLiteral("ABCDEFGHIJ");
    // Maps digit 0 to A, 1 to B and so on up to 9 to J. A cost of 10.00 therefore reads BA.AA,
    // with the decimal point left as it is.
    for (int d = 0; d < 10; ++d) zelbo::stLetrasCosto[size_t(d)] = QString(QChar('A' + d));
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10);
    producto(2, QStringLiteral("B1"), QStringLiteral("Avena"), 5);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12, 1);
    precio(2, 1, 0, QStringLiteral("Mayoreo"), 11, 1);
    // 50 % over the cost of 10 is 15, different from 12 and 11, so Arroz has three prices to list.
    precio(3, 1, 0, QStringLiteral("Margen"), 50, 2);
    QString t = QStringLiteral("~1");
    f->Buscar(50, t);
    // This list spells Codigo and Descripcion without accents, unlike kind 28, so columns cannot
    // be looked up by the same names in both. The numbers used below follow this order: 3 is
    // Producto and 5 is Costo.
    EXPECT_EQ(columnas().join(QLatin1Char(',')), QStringLiteral("IdProducto,IdDerivado,Codigo,Producto,Precio,Costo,Existencia,Descripcion"));
    int arroz = 0;
    for (int r = 0; r < f->filas(); ++r)
        if (f->textoCelda(r, 3) == QLatin1String("Arroz")) ++arroz;
    EXPECT_EQ(arroz, 3); // one row per distinct price
    const int avena = filaDe(QStringLiteral("Producto"), QStringLiteral("Avena"));
    EXPECT_EQ(f->textoCelda(avena, 5), QString()); // no price, no cost shown
    const int r = filaDe(QStringLiteral("Producto"), QStringLiteral("Arroz"));
    EXPECT_EQ(f->textoCelda(r, 5), QStringLiteral("BA.AA"));
}

// Goods sold by weight show their exact stock in both stock pickers (0.75 lb is neither 0 nor
// red); presentations keep whole units and what is left in base units.
TEST_P(ListaPrecios, ExistenciaConFraccionesEnAmbasListas)
{
    producto(1, QStringLiteral("Q1"), QStringLiteral("Queso"), 10);
    derivado(10, 1, QStringLiteral("Q1M"), QStringLiteral("Queso media docena"), 3);
    producto(2, QStringLiteral("J2"), QStringLiteral("Jamón"), 10);
    existencia(1, 1, 7.5);
    existencia(1, 2, 0.5);
    // A second stock row for the same product and point of sale. The list must add them, 0.5 +
    // 0.25 = 0.75, and not show one of the two.
    existencia(1, 2, 0.25, 2);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12, 1);
    precio(2, 2, 0, QStringLiteral("Detalle"), 5, 1);
    zelbo::blUnidades = true;
    auto celda = [&](const QString& columnaNombre, const QString& nombre, const QString& columna) {
        const int r = filaDe(columnaNombre, nombre);
        return r < 0 ? QStringLiteral("?") : f->textoCelda(r, f->modelo()->indiceColumna(columna));
    };
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    EXPECT_EQ(celda(QStringLiteral("Descripción"), QStringLiteral("Queso"), QStringLiteral("Existencia")), QStringLiteral("7.5"));
    EXPECT_EQ(celda(QStringLiteral("Descripción"), QStringLiteral("Jamón"), QStringLiteral("Existencia")), QStringLiteral("0.75"));
    // 7.5 units in presentations of 3 make 2 whole ones, and 7.5 − 2 × 3 = 1.5 is left over.
    EXPECT_EQ(celda(QStringLiteral("Descripción"), QStringLiteral("Queso media docena"), QStringLiteral("Existencia")),
              QStringLiteral("2"));
    EXPECT_EQ(celda(QStringLiteral("Descripción"), QStringLiteral("Queso media docena"), QStringLiteral("Fracción")),
              QStringLiteral("1.5"));
    const int jamon = filaDe(QStringLiteral("Descripción"), QStringLiteral("Jamón"));
    EXPECT_NE(f->filtro()->index(jamon, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0, 0));

    t = QStringLiteral("~1");
    f->Buscar(50, t);
    EXPECT_EQ(celda(QStringLiteral("Producto"), QStringLiteral("Jamón"), QStringLiteral("Existencia")), QStringLiteral("0.75"));
    EXPECT_EQ(celda(QStringLiteral("Producto"), QStringLiteral("Queso"), QStringLiteral("Existencia")), QStringLiteral("7.5"));
}

// Names sort as a Spanish reader expects (Á with A, Ñ after N, case ignored) in the lists the
// program sorts itself and in those the database sorts.
TEST_P(ListaPrecios, NombresEnOrdenEspanol)
{
    // Chosen so that a comparison by character code fails: it would give Nuez, Zanahoria, arroz,
    // Árbol, Ñame, Óleo, with lower case after upper case and accented capitals last.
    const QStringList nombres = {QStringLiteral("Zanahoria"), QStringLiteral("Óleo"), QStringLiteral("arroz"),
                                 QStringLiteral("Ñame"),      QStringLiteral("Nuez"), QStringLiteral("Árbol")};
    const QStringList esperado = {QStringLiteral("Árbol"), QStringLiteral("arroz"), QStringLiteral("Nuez"),
                                  QStringLiteral("Ñame"),  QStringLiteral("Óleo"),  QStringLiteral("Zanahoria")};
    for (int i = 0; i < nombres.size(); ++i) {
        producto(i + 1, QStringLiteral("P%1").arg(i + 1), nombres[i]);
        cliente(i + 101, nombres[i], QStringLiteral(""));
    }
    auto orden = [&](int tipo, const QString& texto, const QString& columna) {
        QString t = texto;
        f->Buscar(tipo, t);
        QStringList r;
        const int c = f->modelo()->indiceColumna(columna);
        for (int fila = 0; fila < f->filas(); ++fila) r << f->textoCelda(fila, c).trimmed();
        r.removeAll(QStringLiteral("CONSUMIDOR FINAL")); // a client of the initial data
        return r;
    };
    EXPECT_EQ(orden(28, QStringLiteral("~1"), QStringLiteral("Descripción")), esperado); // sorted here
    EXPECT_EQ(orden(2, QString(), QStringLiteral("Producto")), esperado);                  // sorted by the database
    EXPECT_EQ(orden(36, QString(), QStringLiteral("Cliente")), esperado);
    EXPECT_EQ(orden(38, QString(), QStringLiteral("Producto")), esperado);
}

// The stock pickers read their tables in their own way: every row must be what the per-item
// stock query and the price view give, with presentations, fractions, stock of other points of
// sale and lots, and accented names.
TEST_P(ListaPrecios, FilasComoLasConsultasGenerales)
{
    puntoVenta(2, QStringLiteral("Bodega"));
    familia(2, QStringLiteral("Lácteos"));
    marca(2, QStringLiteral("Ñandú"));
    producto(1, QStringLiteral("Q1"), QStringLiteral("Queso añejo"), 10, 1, QStringLiteral("Por libra"));
    producto(2, QStringLiteral("A2"), QStringLiteral("Árbol de pan"), 4);
    producto(3, QStringLiteral("Z3"), QStringLiteral("zanahoria"), 1);
    producto(4, QStringLiteral("B4"), QStringLiteral("Baja"), 1, 0);
    producto(5, QStringLiteral("S5"), QStringLiteral("Sin existencia"), 2);
    // Gives the product itself a base unit of 12, so that whole units and remainder are also
    // tested on a row that is not a presentation.
    sql(QStringLiteral("UPDATE Productos SET IdFamilia = 2, IdMarca = 2, UBase = 12 WHERE IdProducto = 2"));
    derivado(20, 2, QStringLiteral("A2C"), QStringLiteral("Árbol de pan caja"), 12);
    derivado(21, 2, QStringLiteral("A2M"), QStringLiteral("Árbol de pan media"), 6);
    sql(QStringLiteral("UPDATE Derivados SET Estado = 0 WHERE IdDerivado = 21"));
    existencia(1, 1, 7.5);
    existencia(1, 1, 0.25, 2);
    // Stock at the other point of sale. Had it been counted, Queso añejo would show 107.75 instead
    // of 7.75.
    existencia(2, 1, 100);
    existencia(1, 2, 30);
    existencia(1, 2, 5, 2);
    existencia(2, 2, 7);
    existencia(1, 3, 0.75);
    existencia(1, 4, 3);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12.5, 1);
    precio(2, 1, 0, QStringLiteral("Margen"), 30, 2);
    precio(3, 2, 20, QStringLiteral("Caja"), 50, 1);
    precio(4, 2, 0, QStringLiteral("Oferta"), 10, 3, 5);
    precio(5, 2, 0, QStringLiteral("Unidad"), 5, 1);
    // Rows the general queries leave out: an item whose family is gone, a price of a client
    // type that is gone.
    producto(6, QStringLiteral("H6"), QStringLiteral("Huérfano"), 3);
    sql(QStringLiteral("UPDATE Productos SET IdFamilia = 99 WHERE IdProducto = 6"));
    existencia(1, 6, 4);
    precio(6, 6, 0, QStringLiteral("Detalle"), 9, 1);
    precio(7, 3, 0, QStringLiteral("Detalle"), 2, 1, 0, 99);
    zelbo::blUnidades = true;

    // Each enabled item with its stock at point of sale 1, as the per-item query gave it.
    QStringList esperado;
    {
        QSqlQuery q = zelbo::EjecutarSql(QStringLiteral(
            "SELECT P.IdProducto, 0, P.Codigo, P.Producto, F.Familia, M.Marca, P.UBase, "
            "(SELECT SUM(E.Existencia) FROM ExistenciaPVenta E WHERE E.IdProducto = P.IdProducto AND E.IdPVenta = 1) "
            "FROM Productos P JOIN Marcas M ON M.IdMarca = P.IdMarca JOIN Familias F ON F.IdFamilia = P.IdFamilia "
            "WHERE P.Estado = 1 UNION ALL "
            "SELECT P.IdProducto, D.IdDerivado, D.Codigo, D.Derivado, F.Familia, M.Marca, D.Cantidad, "
            "(SELECT SUM(E.Existencia) FROM ExistenciaPVenta E WHERE E.IdProducto = P.IdProducto AND E.IdPVenta = 1) "
            "FROM Derivados D JOIN Productos P ON P.IdProducto = D.IdProducto JOIN Marcas M ON M.IdMarca = P.IdMarca "
            "JOIN Familias F ON F.IdFamilia = P.IdFamilia WHERE D.Estado = 1"));
        while (q.next()) {
            // Repeats the stock rule apart from the code under test. A unit of zero or less counts
            // as 1, and a unit of 1 keeps the exact decimals instead of being truncated. No stock
            // rows make the sum null, which reads as 0. Árbol de pan has 30 + 5 = 35 at point 1:
            // 35 / 12 gives 2 whole and 11 left.
            const double ubase = q.value(6).toDouble() > 0 ? q.value(6).toDouble() : 1;
            const double total = q.value(7).toDouble();
            const double enteras = ubase == 1 ? total : std::trunc(total / ubase);
            esperado << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                    q.value(4).toString(), q.value(5).toString(), zelbo::TextoValor(enteras),
                                    zelbo::TextoValor(total - ubase * enteras)}
                            .join(QLatin1Char('|'));
        }
    }
    QString t = QStringLiteral("~1");
    f->Buscar(28, t);
    QStringList filas;
    for (int r = 0; r < f->filas(); ++r) {
        QStringList celdas;
        for (const char* c : {"IdProducto", "IdDerivado", "Código", "Descripción", "Familia", "Marca", "Existencia", "Fracción"})
            celdas << f->textoCelda(r, f->modelo()->indiceColumna(QString::fromUtf8(c)));
        filas << celdas.join(QLatin1Char('|'));
    }
    // Must come before the sort below, which puts both lists in plain order to compare their
    // contents only. The bars around the name keep "Árbol de pan caja" from matching.
    EXPECT_EQ(filas.value(0), esperado.filter(QStringLiteral("|Árbol de pan|")).value(0)); // Spanish order
    filas.sort();
    esperado.sort();
    EXPECT_EQ(filas, esperado);
    EXPECT_TRUE(esperado.contains(QStringLiteral("1|0|Q1|Queso añejo|General|Sin Marca|7.75|0")));
    EXPECT_TRUE(esperado.contains(QStringLiteral("2|20|A2C|Árbol de pan caja|Lácteos|Ñandú|2|11")));

    // Price columns: each item's lowest price per client type, every item listed.
    zelbo::blListaPreciosH = true;
    // The list is again of kind 28, so without this the rows loaded without price columns would be
    // kept.
    f->byUltima = 0;
    t = QStringLiteral("~1");
    f->Buscar(28, t);
    QStringList precios;
    for (int r = 0; r < f->filas(); ++r)
        precios << f->textoCelda(r, f->modelo()->indiceColumna(QStringLiteral("Producto"))) + QLatin1Char('=')
                       + f->filtro()->index(r, f->modelo()->indiceColumna(QStringLiteral("General"))).data(Qt::EditRole).toString();
    // Árbol de pan shows its discount, 5 less 10 % = 4.5, below its fixed 5. Unlike the flat list,
    // this one includes the disabled Baja and Árbol de pan media. Huérfano is absent, and
    // zanahoria is listed without a price because its only one belongs to the client type that is
    // gone.
    EXPECT_EQ(precios.join(QLatin1Char(',')), QStringLiteral("Árbol de pan=4.5,Árbol de pan caja=50,Árbol de pan media=,Baja=,"
                                                            "Queso añejo=12.5,Sin existencia=,zanahoria="));
    // The prices and costs come from the same rows the price view holds.
    QSqlQuery v = zelbo::EjecutarSql(QStringLiteral("SELECT IdPrecio, Costo FROM VWPreciosProdDerSer ORDER BY IdPrecio"));
    QStringList vista;
    while (v.next()) vista << v.value(0).toString() + QLatin1Char(':') + zelbo::TextoValor(v.value(1).toDouble());
    // Prices 6 and 7 are absent for their missing family and client type. Price 3 belongs to a box
    // of 12 and still carries the product's own cost, 4, not 48.
    EXPECT_EQ(vista.join(QLatin1Char(',')), QStringLiteral("1:10,2:10,3:4,4:4,5:4"));
    t = QStringLiteral("~1");
    f->Buscar(50, t);
    QStringList costos;
    for (int r = 0; r < f->filas(); ++r)
        costos << f->textoCelda(r, 3) + QLatin1Char('=') + f->textoCelda(r, 4) + QLatin1Char('/') + f->textoCelda(r, 6);
    EXPECT_EQ(costos.join(QLatin1Char(',')), QStringLiteral("Árbol de pan=/2,Árbol de pan=Q5.00/2,Baja=/3,Queso añejo=Q12.50/7.75,"
                                                           "Queso añejo=Q13.00/7.75,Sin existencia=/0,zanahoria=/0.75"));
}
