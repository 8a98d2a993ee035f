// A "Productos" file of 20,000 products (one price each) imported again into the site that holds
// them: every cost changed (each a cost step of its own, which a later annulment takes again),
// and every cost as it stands; against the plain prepared updates of the same product and price
// rows in one transaction. The import with every cost changed should take no more than 1.2× the
// import of a program that wrote each cost into its product's row without a step, side by side
// on one machine; its ratio to the plain updates is the figure kept here, on SQLite and (with
// ZELBO_TEST_PG, durable) PostgreSQL.

#include "BaseBench.h"
#include "sync/ImportacionSincro.h"

#include <stdexcept>

using namespace zelbo;
using bench::Base;

namespace {

constexpr int kProductos = 20000;

// The costs of the site as seeded, and the other one a changed import writes.
const QString kCosto = QStringLiteral("10.5");
const QString kOtroCosto = QStringLiteral("11.25");

sincro::ArchivoLeido archivo(const QString& costo)
{
    sincro::ArchivoLeido a;
    a.tipo = sincro::kSincro;
    a.categoria = sincro::kProductos;
    a.familia = QStringLiteral("Familia");
    a.marca = QStringLiteral("Marca");
    a.columnas = QStringList{"Código de Barras", "Código", "Producto", "Familia", "Marca", "Descripción", "UBase", "Costo", "Tipo Precio",
                             "Precio", "Nombre Precio", "CMin", "Pred", "Cliente", "Proveedor", "VR", "Tipo"};
    a.blColPrecio = a.blColProveedor = a.blColVR = true;
    for (int i = 1; i <= kProductos; ++i)
        a.filas.push_back({QStringLiteral("75%1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i),
                           QStringLiteral("Familia %1").arg(i % 40), QStringLiteral("Marca %1").arg(i % 25), QStringLiteral("desc"),
                           QStringLiteral("1"), costo, QStringLiteral("Directo"), QStringLiteral("12"), QStringLiteral("Precio0"),
                           QStringLiteral("0"), QStringLiteral("x"), QStringLiteral("Tipo 0"), QStringLiteral("Proveedor %1").arg(i % 10),
                           QStringLiteral("0"), QStringLiteral("PD")});
    return a;
}

void importarOFallar(const sincro::ArchivoLeido& a)
{
    const auto r = sincro::ImportarArchivo(a, {});
    if (r.fin != sincro::FinImportacion::Exito) throw std::runtime_error(r.mensajes.join(QLatin1Char(' ')).toStdString());
}

// The site: the catalogue of the file, imported once, with its statistics gathered.
bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    importarOFallar(archivo(kCosto));
    if (motor == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE Productos, Precios, CambiosCosto"));
    return true;
}

void importar(benchmark::State& state, Motor motor, bool cambiados)
{
    if (!bench::basePorMotor(motor, abrir)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    const sincro::ArchivoLeido uno = archivo(kCosto), otro = archivo(kOtroCosto);
    for (auto _ : state) {
        state.PauseTiming();
        // Every product holds the cost of the last import.
        const bool tieneUno = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 1")))
                              == Dinero::desdeTexto(kCosto);
        state.ResumeTiming();
        const auto r = sincro::ImportarArchivo(tieneUno == cambiados ? otro : uno, {});
        if (r.fin != sincro::FinImportacion::Exito) state.SkipWithError(r.mensajes.join(QLatin1Char(' ')).toUtf8().constData());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kProductos);
}

void costosCambiados(benchmark::State& state, Motor motor) { importar(state, motor, true); }
void costosIguales(benchmark::State& state, Motor motor) { importar(state, motor, false); }

// The same product rows and prices as plain prepared updates by key, in one transaction.
void actualizarPlano(benchmark::State& state, Motor motor)
{
    if (!bench::basePorMotor(motor, abrir)) {
        state.SkipWithError("ZELBO_TEST_PG not set");
        return;
    }
    QVector<int> precios(kProductos + 1);
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProSer, IdPrecio FROM Precios WHERE IdTipo = 1 AND IdDerivado = 0"));
        while (q.next()) precios[q.value(0).toInt()] = q.value(1).toInt();
    }
    int vuelta = 0;
    for (auto _ : state) {
        const QString costo = ++vuelta % 2 ? kOtroCosto : kCosto;
        Transaccion t;
        for (int i = 1; i <= kProductos; ++i) {
            bench::plano(QStringLiteral("UPDATE Productos SET Producto = ?, Codigo = ?, CodBar = ?, Descripcion = ?, IdFamilia = ?, IdMarca = ?, "
                                        "IdTipo = 1, UBase = 1, IdProveedor = ?, Valor1 = '0', Costo = ? WHERE IdProducto = ?"),
                         {QStringLiteral("Producto %1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("75%1").arg(i), QStringLiteral("desc"),
                          i % 40 + 1, i % 25 + 1, i % 10 + 1, costo, i});
            bench::plano(QStringLiteral("UPDATE Precios SET Precio = 12, TipoP = 1, Pred = -1, CMinima = 0, IdTipoC = 2 WHERE IdPrecio = ?"),
                         {precios[i]});
        }
        t.confirmar();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kProductos);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::registrarPorMotor({bench::CasoBench{"costosCambiados/", costosCambiados}, bench::CasoBench{"costosIguales/", costosIguales},
                              bench::CasoBench{"actualizarPlano/", actualizarPlano}},
                             3);
    // 1.2× what the import that wrote no steps gave against the same yardstick, side by side on a
    // loaded machine: 10.7× on SQLite, 4.0× on PostgreSQL.
    bench::InformeRazon informe("costosCambiados", "actualizarPlano", "import, every cost changed / plain updates", 13, 5);
    informe.agregar("costosIguales", "actualizarPlano", "import, costs as they stand / plain updates", 13, 5);
    benchmark::RunSpecifiedBenchmarks(&informe);
    bench::cerrarBasesPorMotor();
    benchmark::Shutdown();
    return 0;
}
