// The report run without its window: definitions looked up by title and category, the
// statement or the rows built in code, the formulas checked first, imported reports, a refused
// statement, the commission totals, the seller's commission and the discounts of "Utilidad".

#include "PruebaReportes.h"

#include "core/Avisos.h"
#include "reports/CategoriasReportes.h"
#include "reports/CorridaReporte.h"
#include "reports/FormulasReporte.h"
#include "reports/Reportes.h"
#include "reports/TotalesReporte.h"
#include "schema/Esquema.h"
#include "search/ModeloLista.h"
#include "search/Precios.h"
#include "support/DialogosGuion.h"

#include <gtest/gtest.h>

using namespace zelbo;
using namespace zelbo::reportes;

namespace {

class Corrida : public prueba::PruebaReportes {
protected:
    ContextoReporte contexto(const QString& categoria, const QString& titulo) const
    {
        ContextoReporte c;
        c.categoria = categoria;
        c.titulo = titulo;
        c.FechaDel = QDate(2024, 3, 1);
        c.FechaAl = QDate(2024, 3, 31);
        return c;
    }
    QStringList columna(const lista::ModeloLista& m, const QString& campo) const
    {
        QStringList r;
        const int c = m.indiceColumna(campo);
        for (int f = 0; f < m.filas(); ++f) r << m.texto(f, c);
        return r;
    }
};

// A title shared by two categories runs the variant of the category chosen; a title no
// definition serves, or a category a variant does not serve, opens nothing. The dates bound are
// those the run read.
TEST_P(Corrida, DefinicionPorTituloYCategoria)
{
    venta(QDate(2024, 2, 28), 10);
    venta(QDate(2024, 3, 1), 20);
    venta(QDate(2024, 3, 31), 30);
    RegistrarReporte(prueba::VentasDelPeriodo(QStringLiteral("Movimientos"), QStringLiteral("Caja")));
    Definicion cuentas = prueba::VentasDelPeriodo(QStringLiteral("Movimientos"), QStringLiteral("Cuentas"));
    cuentas.sentencia = Sql(QStringLiteral("SELECT NDoc AS \"Número\" FROM Ventas WHERE Monto > 25"));
    cuentas.totales = {};
    RegistrarReporte(cuentas);

    lista::ModeloLista m;
    ContextoReporte c = contexto(QStringLiteral("Caja"), QStringLiteral("Movimientos"));
    ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
    EXPECT_EQ(columna(m, QStringLiteral("Monto")), (QStringList{"20", "30"}));
    EXPECT_EQ(c.totales.inColTotal[0], 3);
    EXPECT_EQ(c.totales.titulo1, QStringLiteral("Total"));

    c = contexto(QStringLiteral("Cuentas"), QStringLiteral("Movimientos"));
    ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
    EXPECT_EQ(m.columnas().size(), 1u);
    EXPECT_EQ(c.totales.inColTotal[0], -1);

    for (const auto& [categoria, titulo] : {std::pair{"Ventas", "Movimientos"}, std::pair{"Caja", "Ingresos"}, std::pair{"Caja", ""}}) {
        c = contexto(QString::fromLatin1(categoria), QString::fromLatin1(titulo));
        EXPECT_EQ(CorrerReporte(c, m), Abierto::Nada) << categoria << " " << titulo;
        EXPECT_EQ(m.filas(), 0);
    }
}

// A title made from the preferences is found under the caption they give.
TEST_P(Corrida, TituloDeLasPreferencias)
{
    Definicion d = prueba::VentasDelPeriodo(QString(), QStringLiteral("Vendedores"));
    d.titulo = std::function<QString(const PreferenciasReportes&)>(
        [](const PreferenciasReportes& p) { return QStringLiteral("Comisión por ") + p.stDescripFamilias; });
    d.categorias.clear();
    RegistrarReporte(d);
    PreferenciasReportes p;
    p.stDescripFamilias = QStringLiteral("Línea");
    lista::ModeloLista m;
    ContextoReporte c = contexto(QStringLiteral("Vendedores"), QStringLiteral("Comisión por Línea"));
    EXPECT_EQ(CorrerReporte(c, m, p), Abierto::Reporte);
    c.titulo = QStringLiteral("Comisión por Familia");
    EXPECT_EQ(CorrerReporte(c, m, p), Abierto::Nada);
}

// Rows built in code take their types from their values; the builder may change the plan and
// draw a chart; a shared title's builder reads the category.
TEST_P(Corrida, FilasEnCodigo)
{
    Definicion d;
    d.titulo = "Rotacion de Inventario";
    d.fechas = Fechas::Reiniciar;
    d.filas = [](ContextoReporte& c, TablaReporte& t) {
        t.columnas({QStringLiteral("Fecha"), QStringLiteral("Existencia"), QStringLiteral("Nota")});
        for (QDate f = c.FechaDel; f <= c.FechaDel.addDays(2); f = f.addDays(1)) t.fila({f, f.day() * 1.5, QVariant()});
        t.fila({QStringLiteral("TOTAL"), 9.0});
        c.totales = PlanTotales::suma(1, QStringLiteral("Total"));
        c.grafico = GraficoReporte{QStringLiteral("Rotación"), {"1", "2", "3"}, {{QStringLiteral("Existencia"), {1.5, 3, 4.5}}}};
    };
    RegistrarReporte(d);
    lista::ModeloLista m;
    ContextoReporte c = contexto(QStringLiteral("Productos"), QStringLiteral("Rotacion de Inventario"));
    ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
    EXPECT_EQ(m.filas(), 4);
    EXPECT_EQ(m.columnas()[0].tipo, lista::TipoCampo::Fecha);
    EXPECT_EQ(m.columnas()[1].tipo, lista::TipoCampo::Numero);
    EXPECT_EQ(m.columnas()[2].tipo, lista::TipoCampo::Texto);
    EXPECT_EQ(c.totales.inColTotal[0], 1);
    EXPECT_EQ(c.fechas, Fechas::Reiniciar);
    ASSERT_TRUE(c.grafico.has_value());
    EXPECT_EQ(c.grafico->series.value(0).valores, (QList<double>{1.5, 3, 4.5}));
}

// The reports of another site: exactly the rows of the chosen name, bound as a value (a quote in
// it is just a quote); captions beginning "Costo" or "Inversi" count as cost; no totals.
TEST_P(Corrida, ReporteImportado)
{
    esquema::CrearTablaReportes();
    for (const char* c : {"Producto", "Costo Unitario", "Inversión", "Sala Norte"}) esquema::AgregarColumnaReportes(QString::fromUtf8(c));
    const QString nombre = QStringLiteral("Existencias de D'Agostino");
    const QString columnas = QStringList{QStringLiteral("IdIdentidad"), esquema::ColumnaReportes(QStringLiteral("Producto")),
                                         esquema::ColumnaReportes(QStringLiteral("Sala Norte"))}.join(QLatin1Char(','));
    for (const auto& [id, producto] : {std::pair{nombre, "Café"}, std::pair{nombre, "Azúcar"}, std::pair{QStringLiteral("Existencias"), "Sal"}})
        EjecutarSql(QStringLiteral("INSERT INTO Reportes (") + columnas + QStringLiteral(") VALUES (?, ?, '5')"),
                    {id, QString::fromUtf8(producto)});

    lista::ModeloLista m;
    ContextoReporte c = contexto(kImportados, nombre);
    ASSERT_EQ(CorrerReporte(c, m), Abierto::Importado);
    EXPECT_EQ(columna(m, QStringLiteral("Producto")), (QStringList{"Café", "Azúcar"}));
    EXPECT_EQ(c.costos, (QStringList{"Costo Unitario", "Inversión"}));
    EXPECT_EQ(c.totales.inColTotal, (std::array<int, 4>{-1, -1, -1, -1}));
    c.titulo.clear();
    EXPECT_EQ(CorrerReporte(c, m), Abierto::Nada);
}

// A statement the database refuses reaches the caller with the database's words; the result
// stays empty.
TEST_P(Corrida, SentenciaRechazada)
{
    Definicion d = prueba::VentasDelPeriodo(QStringLiteral("Ingresos"), QStringLiteral("Caja"));
    d.sentencia = Sql(QStringLiteral("SELECT Nada FROM TablaQueNoExiste"));
    RegistrarReporte(d);
    lista::ModeloLista m;
    ContextoReporte c = contexto(QStringLiteral("Caja"), QStringLiteral("Ingresos"));
    try {
        CorrerReporte(c, m);
        FAIL() << "la sentencia no debía correr";
    } catch (const ErrorBaseDatos& e) {
        EXPECT_TRUE(e.textoDosLineas().contains(QStringLiteral("\r\n")));
        EXPECT_TRUE(e.descripcion.contains(QStringLiteral("tablaqueno"), Qt::CaseInsensitive)) << e.descripcion.toStdString();
    }
    EXPECT_EQ(m.filas(), 0);
    EXPECT_TRUE(m.columnas().empty());
}

// A report that needs a formula the preferences leave empty, or hold in a form that cannot be
// read, says so and opens nothing; a good one reaches the builder, which evaluates it per row.
TEST_P(Corrida, Formulas)
{
    Definicion precio;
    precio.titulo = "Listado General de Precios";
    precio.formulaPrecio = true;
    precio.filas = [](ContextoReporte& c, TablaReporte& t) {
        t.columnas({QStringLiteral("Precio")});
        t.fila({*c.formulaPrecio->precio(10, 25, 25)});
    };
    RegistrarReporte(precio);
    Definicion comision;
    comision.titulo = "Comisión por Ventas";
    comision.formulaComision = true;
    comision.filas = [](ContextoReporte& c, TablaReporte& t) {
        t.columnas({QStringLiteral("Valor Comisión")});
        t.fila({c.formulaComision->comision(Dinero(200), 5, 3)->aDouble()});
    };
    RegistrarReporte(comision);

    const struct {
        const char* caso;
        const char* titulo;
        const char* formulaPrecio;
        const char* formulaComision;
        const char* mensaje;
        const char* valor;
    } casos[] = {
        {"sin fórmula de precio", "Listado General de Precios", "", "", "No se ha definido la formula\rpara calcular precio.", nullptr},
        {"precio ilegible", "Listado General de Precios", "costo*(1+", "", "La fórmula no es válida.", nullptr},
        {"precio", "Listado General de Precios", "costo*(1+ganancia)", "", nullptr, "12.5"},
        {"comisión vacía", "Comisión por Ventas", "", "", nullptr, "10"},
        {"comisión por cantidad", "Comisión por Ventas", "", "monto*comision*cantidad", nullptr, "30"},
        {"comisión ilegible", "Comisión por Ventas", "", "monto*(", "La fórmula no es válida.", nullptr},
        {"variable desconocida", "Comisión por Ventas", "", "costo*2", "La fórmula no es válida.", nullptr},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        stFormulaPrecio = QString::fromUtf8(k.formulaPrecio);
        stFormulaComision = QString::fromUtf8(k.formulaComision);
        prueba::DialogosGuion guion;
        if (k.mensaje) guion.responder(Respuesta::Aceptar);
        lista::ModeloLista m;
        ContextoReporte c = contexto(QStringLiteral("Productos"), QString::fromUtf8(k.titulo));
        const Abierto a = CorrerReporte(c, m);
        EXPECT_EQ(c.formulaPrecio, nullptr);
        EXPECT_EQ(c.formulaComision, nullptr);
        if (k.mensaje) {
            EXPECT_EQ(a, Abierto::Nada);
            ASSERT_EQ(guion.mensajes.size(), 1);
            EXPECT_EQ(guion.mensajes[0].texto, QString::fromUtf8(k.mensaje));
            EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Informacion);
            EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Palvek"));
        } else {
            ASSERT_EQ(a, Abierto::Reporte);
            EXPECT_TRUE(guion.mensajes.isEmpty());
            EXPECT_EQ(m.texto(0, 0), QString::fromLatin1(k.valor));
        }
    }
}

// The commission formula's variables: the amount, the rate and the tax over 100, the quantity.
TEST(FormulaComision, Variables)
{
    const struct {
        const char* formula;
        double tasa, cantidad;
        const char* esperado;
    } casos[] = {
        {"", 5, 3, "10.0000"},
        {"monto*comision*cantidad", 5, 3, "30.0000"},
        {"MONTO*COMISION*(1+impuesto)", 10, 1, "22.4000"},
        {"monto/0", 5, 1, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        FormulaComision f(QString::fromLatin1(c.formula), Dinero(12));
        EXPECT_FALSE(f.invalida());
        const auto r = f.comision(Dinero(200), c.tasa, c.cantidad);
        EXPECT_EQ(r ? r->aTexto(4) : QString(), c.esperado ? QString::fromLatin1(c.esperado) : QString());
    }
}

// The screen's evaluator is answered from the current row and the preferences.
TEST(FormulasReporte, VariablesDeLaFila)
{
    auto fila = [](const QString& n) { return n == QLatin1String("Costo") ? QVariant(8.0) : n == QLatin1String("Precio") ? QVariant(25.0) : QVariant(); };
    const std::pair<const char*, double> casos[] = {{"costo", 8}, {"GANANCIA", 0.25}, {"Precio", 25}, {"IMPUESTO", 0.12}, {"COSTOVENTAS", 0.05}};
    for (const auto& [nombre, esperado] : casos) {
        double v = -1;
        EXPECT_TRUE(VariableReporte(QString::fromLatin1(nombre), v, fila, Dinero(12), Dinero(5))) << nombre;
        EXPECT_DOUBLE_EQ(v, esperado) << nombre;
    }
    double v = 0;
    EXPECT_FALSE(VariableReporte(QStringLiteral("MONTO"), v, fila, Dinero(12), Dinero(5)));
}

// The commission reports with one seller chosen total amount and commission; with "(Todos)", or
// for another title, the plan stays.
TEST_P(Corrida, TotalesDeComision)
{
    for (const char* titulo : {"Comisión por Productos", "Comisión por Ventas", "Comisión por Familia", "Comisión por Precios"}) {
        Definicion d;
        d.titulo = titulo;
        d.sentencia = Sql(QStringLiteral("SELECT 'Ana' AS \"Vendedor\", 100 AS \"Monto\", 5 AS \"Valor Comisión\""));
        d.totales = PlanTotales::suma(1, QStringLiteral("Total"));
        RegistrarReporte(d);
    }
    const PreferenciasReportes p;
    for (const char* titulo : {"Comisión por Productos", "Comisión por Ventas", "Comisión por Familia", "Comisión por Precios"})
        for (const int vendedor : {0, 3}) {
            SCOPED_TRACE(std::string(titulo) + " " + std::to_string(vendedor));
            lista::ModeloLista m;
            ContextoReporte c = contexto(QStringLiteral("Vendedores"), QString::fromUtf8(titulo));
            c.idVendedor = vendedor;
            ASSERT_EQ(CorrerReporte(c, m, p), Abierto::Reporte);
            const bool conTotales = vendedor > 0 && QString::fromUtf8(titulo) != QStringLiteral("Comisión por Precios");
            EXPECT_EQ(c.totales.inColTotal, conTotales ? (std::array<int, 4>{1, -1, 2, -1}) : (std::array<int, 4>{1, -1, -1, -1}));
            EXPECT_EQ(c.totales.titulo1, conTotales ? QStringLiteral("Venta total") : QStringLiteral("Total"));
            EXPECT_EQ(c.totales.titulo2, conTotales ? QStringLiteral("Comisión total") : QString());
        }
}

// Choosing a seller reads his commission unless commissions go by family and product.
TEST_P(Corrida, ComisionDelVendedor)
{
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) VALUES (3, 'Ana', 'Paz', 7.5, 0, 1)"));
    EXPECT_EQ(ComisionVendedor(3, false, Dinero(1)), Dinero::desdeTexto(QStringLiteral("7.5")));
    EXPECT_EQ(ComisionVendedor(3, true, Dinero(1)), Dinero(1));
    EXPECT_EQ(ComisionVendedor(0, false, Dinero(1)), Dinero(1));
}

// The discounts of "Utilidad": each listed sale's once, however many lines it has, with or
// without "Fecha Abono"; a sale the report does not list (no lines, annulled, a quotation,
// another month) adds none. A report that gives no discount statement takes none off.
TEST_P(Corrida, DescuentosDeUtilidad)
{
    RegistrarReportes();
    for (const char* s : {"INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)",
                          "INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Abarrotes', 1)",
                          "INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sol', 1)",
                          "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, Codigo, Producto, Costo, UBase, Estado, IdProveedor) "
                          "VALUES (10, 1, 1, 1, 'A1', 'Azúcar', 4, 1, 1, 1)"})
        EjecutarSql(QString::fromUtf8(s));
    const int dos = venta(QDate(2024, 3, 5), 100, 30);
    const int una = venta(QDate(2024, 3, 6), 50, 20);
    venta(QDate(2024, 3, 7), 10, 7);                      // no lines
    const int anulada = venta(QDate(2024, 3, 8), 10, 40, 0);
    const int cotizacion = venta(QDate(2024, 3, 8), 10, 30, 4);
    const int otroMes = venta(QDate(2024, 4, 1), 10, 99);
    int linea = 0;
    for (const int idVenta : {dos, dos, una, anulada, cotizacion, otroMes})
        EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, Costo) "
                                   "VALUES (?, ?, 1, 10, 0, 1, 50, 0, 4)"),
                    {++linea, idVenta});
    lista::ModeloLista m;
    for (const bool fechaAbono : {false, true}) {
        ContextoReporte c = contexto(QStringLiteral("Ventas"), QStringLiteral("Utilidad"));
        c.fechaAbono = fechaAbono;
        ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
        EXPECT_EQ(DescuentoUtilidad(c.descuento), Dinero(50)) << fechaAbono;
    }
    ContextoReporte c = contexto(QStringLiteral("Caja"), QStringLiteral("Ingresos"));
    ASSERT_EQ(CorrerReporte(c, m), Abierto::Reporte);
    EXPECT_EQ(DescuentoUtilidad(c.descuento), std::nullopt);
}

ZELBO_INSTANCIAR_BD(Corrida);

} // namespace
