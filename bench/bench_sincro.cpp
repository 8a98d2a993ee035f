// A "Productos" file of 100,000 rows (20,000 products with five prices each, new families,
// brands and client types) imported into a site that lacks them, against the plain inserts of
// the same products and prices in one transaction; and the generation and export of the same
// catalogue. Target: the import ≤ 3× the plain inserts and ≤ 10 s, on SQLite and (with
// ZELBO_TEST_PG) PostgreSQL.

#include "BaseBench.h"
#include "search/ModeloLista.h"
#include "sync/CatalogoSincro.h"
#include "sync/ImportacionSincro.h"

using namespace zelbo;
using bench::Base;

namespace {

// Rows are products times prices, 20,000 × 5 = 100,000. The same product gives the items processed
// by each case and the row count that generarYExportar checks, so changing either constant moves
// them all together.
constexpr int kProductos = 20000;
constexpr int kPrecios = 5;

// Serves as the opening callback for basePorMotor. The session is set up only once abrirBase has
// succeeded; a false result makes the calling case skip itself with the environment variable
// message.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    return true;
}

// Builds the file in memory, so no disk reading enters the import's time. Each product fills five
// consecutive rows that differ only in their price cells. Product 41 with j = 0 gives bar code
// 7541, code P41, "Familia 1", "Marca 16", "Proveedor 1", a "Directo" price of 12 and the mark
// "x"; its other four rows are "%Ganancia" with 13 to 16 and "o".
sincro::ArchivoLeido archivo()
{
    sincro::ArchivoLeido a;
    a.tipo = sincro::kSincro;
    a.categoria = sincro::kProductos;
    a.familia = QStringLiteral("Familia");
    a.marca = QStringLiteral("Marca");
    // The 17 headings fix the position of every cell: each row pushed below lists its values in
    // this same order, so a column added or moved here must be added or moved there too.
    a.columnas = QStringList{"Código de Barras", "Código", "Producto", "Familia", "Marca", "Descripción", "UBase", "Costo", "Tipo Precio",
                             "Precio", "Nombre Precio", "CMin", "Pred", "Cliente", "Proveedor", "VR", "Tipo"};
    a.blColPrecio = a.blColProveedor = a.blColVR = true;
    for (int i = 1; i <= kProductos; ++i) {
        for (int j = 0; j < kPrecios; ++j) {
            a.filas.push_back({QStringLiteral("75%1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i),
                               QStringLiteral("Familia %1").arg(i % 40), QStringLiteral("Marca %1").arg(i % 25), QStringLiteral("desc"),
                               QStringLiteral("1"), QStringLiteral("10.5"), j == 0 ? QStringLiteral("Directo") : QStringLiteral("%Ganancia"),
                               QString::number(12 + j), QStringLiteral("Precio%1").arg(j), QStringLiteral("0"), j == 0 ? QStringLiteral("x") : QStringLiteral("o"),
                               QStringLiteral("Tipo %1").arg(j), QStringLiteral("Proveedor %1").arg(i % 10), QStringLiteral("0"), QStringLiteral("PD")});
        }
    }
    return a;
}

// Takes the tables back to the state each timed run expects. Client type 1 survives because of the
// IdTipoC condition. insertarPlano numbers its products and prices from 1 in every iteration, so
// rows left behind would repeat its keys.
void vaciar()
{
    for (const char* t : {"DELETE FROM Precios", "DELETE FROM Productos", "DELETE FROM PreciosDescrip", "DELETE FROM Familias",
                          "DELETE FROM Marcas", "DELETE FROM Proveedores", "DELETE FROM TipoClientes WHERE IdTipoC > 1"})
        EjecutarSql(QString::fromLatin1(t));
}

void importar(benchmark::State& state, Motor motor)
{
    if (!bench::basePorMotor(motor, abrir)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // Built once, before the loop, because filling 100,000 rows of strings is not part of what is
    // measured.
    const sincro::ArchivoLeido a = archivo();
    for (auto _ : state) {
        state.PauseTiming();
        vaciar();
        state.ResumeTiming();
        const auto r = sincro::ImportarArchivo(a, {});
        // Any ending other than Exito marks the case as failed and shows the importer's own
        // messages joined in one line. The temporary UTF-8 buffer lives until the full expression
        // ends, so the pointer stays valid during the call.
        if (r.fin != sincro::FinImportacion::Exito) state.SkipWithError(r.mensajes.join(QLatin1Char(' ')).toUtf8().constData());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kProductos * kPrecios);
}

// The same products and prices as plain prepared inserts, keys known, in one transaction.
void insertarPlano(benchmark::State& state, Motor motor)
{
    if (!bench::basePorMotor(motor, abrir)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        vaciar();
        state.ResumeTiming();
        // Opened after the timer resumes and confirmed before the iteration ends, so the cost of
        // the commit counts in the yardstick.
        Transaccion t;
        // Runs on across products: product 1 gets prices 1 to 5 and product 20,000 gets 99,996 to
        // 100,000.
        int idPrecio = 0;
        for (int i = 1; i <= kProductos; ++i) {
            QSqlQuery& p = SentenciaPreparada(QStringLiteral(
                "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, CodBar, Costo, UBase, "
                "Estado, Valor1, IdProveedor) VALUES (?, 1, ?, ?, 1, ?, ?, 'desc', ?, 10.5, 1, 1, '0', ?)"));
            // Values bind by position, so the list must follow the seven question marks. The added
            // 1 keeps the keys above zero: product 41 gets family 2, brand 17 and supplier 2,
            // within ranges of 1 to 40, 1 to 25 and 1 to 10.
            for (const QVariant& v : QVariantList{i, i % 40 + 1, i % 25 + 1, QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i),
                                                  QStringLiteral("75%1").arg(i), i % 10 + 1})
                p.addBindValue(v);
            if (!p.exec()) LanzarErrorSql(p.lastError());
            for (int j = 0; j < kPrecios; ++j) {
                QSqlQuery& q = SentenciaPreparada(QStringLiteral(
                    "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado, "
                    "TipoPago) VALUES (?, 1, ?, 0, ?, ?, ?, ?, 0, ?, 1, 0)"));
                // Client types run from 2 to 6, leaving out type 1. For j = 0 the row holds price
                // 12, TipoP 1 and Pred -1; for j = 4 it holds price 16, TipoP 2 and Pred 0.
                for (const QVariant& v : QVariantList{++idPrecio, i, j + 2, QStringLiteral("Precio%1").arg(j), 12 + j, j == 0 ? 1 : 2, j == 0 ? -1 : 0})
                    q.addBindValue(v);
                if (!q.exec()) LanzarErrorSql(q.lastError());
            }
        }
        t.confirmar();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kProductos * kPrecios);
}

// Generation and export of the catalogue the import left.
void generarYExportar(benchmark::State& state, Motor motor)
{
    if (!bench::basePorMotor(motor, abrir)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    // The catalogue is loaded once, outside the loop, since the timed steps only read it. Emptying
    // first makes the case independent of whichever case ran before.
    vaciar();
    sincro::ImportarArchivo(archivo(), {});
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new model per iteration keeps rows of an earlier generation out of the count checked
        // below.
        lista::ModeloLista m;
        sincro::GenerarCatalogo({sincro::kProductos, false, {}, {}}, m, lista::PreferenciasLista::actuales());
        QList<int> columnas;
        // Selects every column by index, read from the model after GenerarCatalogo has filled it.
        for (int c = 0; c < int(m.columnas().size()); ++c) columnas << c;
        sincro::EscribirCatalogo(m, columnas, dir.filePath(QStringLiteral("p.pvk")), sincro::kProductos, QDate::currentDate(),
                                 QDate::currentDate());
        if (m.filas() != kProductos * kPrecios) state.SkipWithError("rows missing");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kProductos * kPrecios);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so the variable must be
    // set before that; offscreen lets the run work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::registrarPorMotor({bench::CasoBench{"importar/", importar}, bench::CasoBench{"insertarPlano/", insertarPlano},
                             bench::CasoBench{"generarYExportar/", generarYExportar}},
                            2);
    bench::InformeRazon informe("importar", "insertarPlano", "import of a Productos file / plain inserts");
    // The limit is in milliseconds: 10,000 is the 10 s target.
    informe.limite("importar", 10000, "import of 100,000 rows, ms");
    benchmark::RunSpecifiedBenchmarks(&informe);
    // The cases leave their databases open, so they are closed here once, after the last case and
    // while the application object still exists.
    bench::cerrarBasesPorMotor();
    benchmark::Shutdown();
    return 0;
}
