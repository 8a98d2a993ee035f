// The commission and points screen over a shop's catalogue: 20,000 products and 10,000
// presentations (two prices each), 2,000 services, 40 families, points on a third of the items
// and a plan with 6,000 rules. Loading the points list and a plan's item list into the screen
// (target: 1 s each), and saving the points list, every row written, against the plain
// inserts, updates and deletes of the same rows in one transaction (target: 3x). SQLite always;
// PostgreSQL too when ZELBO_TEST_PG is set.

#include "BaseBench.h"
#include "route/Comisiones.h"
#include "route/frmComisiones.h"
#include "search/ModeloLista.h"

#include <QComboBox>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace zelbo;
using namespace zelbo::ruta;
using bench::Base;

namespace {

constexpr int kProductos = 20000, kDerivados = 10000, kServicios = 2000, kFamilias = 40;

bool abrir(Motor motor, Base& b)
{
    if (!bench::abrirBase(motor, b)) return false;
    bench::sesionBase(b);
    Transaccion t;
    EjecutarSql(bench::numeros(kFamilias) + QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) SELECT i, 'Familia ' || i, 1 FROM n"));
    EjecutarSql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'General', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Proveedor', 1)"));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, "
                                 "UBase, Estado, CodBar, Valor1, IdProveedor) "
                                 "SELECT i, 1, 1 + i % %1, 1, 1, 'P' || i, 'Producto ' || i, '', 10, 6, 1, 'B' || i, '0', 1 FROM n")
                      .arg(kFamilias));
    EjecutarSql(bench::numeros(kDerivados)
                + QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar, Valor1) "
                                 "SELECT i, i, 'D' || i, 'Presentación ' || i, 3, 1, 'DB' || i, '0' FROM n"));
    EjecutarSql(bench::numeros(kDerivados)
                + QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, "
                                 "Estado, TipoPago) SELECT (i - 1) * 2 + k, 1, i, i, 1, 'Precio' || k, 10 + k, 1, 0, 0, 1, 0 "
                                 "FROM n CROSS JOIN (SELECT 1 AS k UNION ALL SELECT 2) c"));
    EjecutarSql(bench::numeros(kServicios)
                + QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                                 "SELECT i, 2, 'S' || i, 'Servicio ' || i, '', 20, 1 FROM n"));
    EjecutarSql(bench::numeros(kProductos)
                + QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) SELECT i, 0, 100, 1 FROM n WHERE i % 3 = 0"));
    EjecutarSql(bench::numeros(kDerivados)
                + QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) SELECT i, i, 300, 3 FROM n WHERE i % 3 = 1"));
    EjecutarSql(QStringLiteral("INSERT INTO Comisiones (IdComision, Descrip) VALUES (1, 'General'), (2, 'Otra')"));
    EjecutarSql(bench::numeros(6000)
                + QStringLiteral("INSERT INTO DetalleComision (IdDetComision, IdComision, IdEntidad, IdDerivado, IdTipo, Comision, TipoC) "
                                 "SELECT i, 1 + i % 2, i * 3, 0, 1, 2.5, 1 FROM n"));
    t.confirmar();
    if (motor == Motor::PostgreSQL) EjecutarSql(QStringLiteral("ANALYZE"));
    return true;
}

Base* base(Motor motor) { return bench::basePorMotor(motor, abrir); }

void ListaPuntos(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    frmComisiones f(false);
    for (auto _ : s) f.CargarLista();
    s.counters["filas"] = double(f.lrsPuntos->filas());
}

void ListaItems(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    frmComisiones f(true);
    f.llnIdComision = 1;
    f.cmbEntidades->setCurrentIndex(f.cmbEntidades->findText(QStringLiteral("Productos")));
    for (auto _ : s) f.CargarLista();
    s.counters["filas"] = double(f.lrsLista->filas());
}

// Two states of the points list that the saves alternate between, so that every save inserts,
// updates and deletes: the list as stored, and the list with every other row's points moved
// (rows without points get some, rows with points lose them, the rest change).
struct Estados {
    lista::ModeloLista almacenado, cambiado;
    int cCanje = 0, cAcumula = 0;
    Estados()
    {
        CargarListaPuntos(almacenado, QStringLiteral("Familia"));
        CargarListaPuntos(cambiado, QStringLiteral("Familia"));
        cCanje = cambiado.indiceColumna(QStringLiteral("PuntosC"));
        cAcumula = cambiado.indiceColumna(QStringLiteral("PuntosA"));
        for (int f = 0; f < cambiado.filas(); f += 2) {
            const bool tiene = cambiado.valor(f, cCanje).toLongLong() != 0 || cambiado.valor(f, cAcumula).toLongLong() != 0;
            const qlonglong canje = tiene && f % 4 == 0 ? 0 : 50, acumula = tiene && f % 4 == 0 ? 0 : 2;
            cambiado.ponerValor(f, cCanje, canje);
            cambiado.ponerValor(f, cAcumula, acumula);
        }
    }
    const lista::ModeloLista& siguiente(int& vuelta) { return ++vuelta % 2 ? cambiado : almacenado; }
};

void GuardarPuntosLista(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    Estados e;
    int vuelta = 0;
    for (auto _ : s) GuardarPuntos(e.siguiente(vuelta));
    // Leave the stored points as they were loaded.
    if (vuelta % 2) GuardarPuntos(e.almacenado);
    s.counters["filas"] = double(e.almacenado.filas());
}

// The same rows as their own plain statements, knowing what is stored: an insert where a row
// gains points, an update where it keeps some, a delete where it has none.
void PuntosPlano(benchmark::State& s, Motor motor)
{
    if (!base(motor)) return s.SkipWithError("sin PostgreSQL");
    Estados e;
    int vuelta = 0;
    auto guardar = [&](const lista::ModeloLista& antes, const lista::ModeloLista& m) {
        Transaccion t;
        for (int f = 0; f < m.filas(); ++f) {
            const QVariant producto = m.valor(f, 0), derivado = m.valor(f, 1);
            const qlonglong canje = m.valor(f, e.cCanje).toLongLong(), acumula = m.valor(f, e.cAcumula).toLongLong();
            const bool tenia = antes.valor(f, e.cCanje).toLongLong() != 0 || antes.valor(f, e.cAcumula).toLongLong() != 0;
            if (canje == 0 && acumula == 0)
                EjecutarComando(QStringLiteral("DELETE FROM PuntosProducto WHERE IdProducto = ? AND IdDerivado = ?"), {producto, derivado});
            else if (tenia)
                EjecutarComando(QStringLiteral("UPDATE PuntosProducto SET PuntosC = ?, PuntosA = ? WHERE IdProducto = ? AND IdDerivado = ?"),
                                {canje, acumula, producto, derivado});
            else
                EjecutarComando(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (?, ?, ?, ?)"),
                                {producto, derivado, canje, acumula});
        }
        EjecutarComando(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Tablas, Descripcion) "
                                       "SELECT COALESCE(MAX(IdMov), 0) + 1, 0, 1, CURRENT_DATE, '0', 'plano' FROM Movimientos"));
        t.confirmar();
    };
    for (auto _ : s) {
        const lista::ModeloLista& m = e.siguiente(vuelta);
        guardar(&m == &e.cambiado ? e.almacenado : e.cambiado, m);
    }
    if (vuelta % 2) guardar(e.cambiado, e.almacenado);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
        const std::string n = m == Motor::SQLite ? "/SQLite" : "/PostgreSQL";
        benchmark::RegisterBenchmark(("ListaPuntos" + n).c_str(), ListaPuntos, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListaItems" + n).c_str(), ListaItems, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("GuardarPuntos" + n).c_str(), GuardarPuntosLista, m)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PuntosPlano" + n).c_str(), PuntosPlano, m)->Unit(benchmark::kMillisecond);
    }
    bench::InformeRazon informe("GuardarPuntos", "PuntosPlano", "saving the points list / the plain statements");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&informe);
    bench::cerrarBasesPorMotor();
    benchmark::Shutdown();
    std::printf("Targets: ListaPuntos <= 1000 ms, ListaItems <= 1000 ms, GuardarPuntos <= 3x PuntosPlano (per database).\n");
    return 0;
}
