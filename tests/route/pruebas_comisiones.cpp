// Commission plans and product points: the lists as loaded for each kind of entity, the saves of
// a plan's rules and of the points, and the deletion of a plan.

#include "RutaPrueba.h"
#include "posting/PosteoSql.h"
#include "route/Comisiones.h"
#include "search/ModeloLista.h"

#include <QAbstractItemModelTester>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class Comisiones : public prueba::PruebaRuta {
protected:
    void SetUp() override
    {
        PruebaRuta::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        catalogo();
        // Plan 1: 5 % on "Bebidas", a fixed 2 on services, 3.5 on "Agua Caja", 1.25 on "Mayoreo",
        // and a rule of another kind whose entity key equals a price name's.
        sql(QStringLiteral("INSERT INTO Comisiones VALUES (1, 'General')"));
        sql(QStringLiteral("INSERT INTO DetalleComision VALUES (1, 1, 1, 0, 10, 5, 1), (2, 1, 0, 0, 10, 2, 0), (3, 1, 100, 201, 1, 3.5, 0), "
                           "(4, 1, 1, 0, 20, 1.25, 1), (5, 1, 2, 0, 1, 9, 1)"));
    }
    /// The shown texts of the given columns, row by row.
    static QStringList lista(const lista::ModeloLista& m, const QStringList& campos)
    {
        QStringList r;
        for (int f = 0; f < m.filas(); ++f) {
            QStringList c;
            for (const QString& campo : campos) c << m.texto(f, m.indiceColumna(campo));
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    static int fila(const lista::ModeloLista& m, const QString& campo, const QString& valor)
    {
        for (int f = 0; f < m.filas(); ++f)
            if (m.texto(f, m.indiceColumna(campo)) == valor) return f;
        ADD_FAILURE() << "no hay fila " << valor.toStdString();
        return 0;
    }
    static void poner(lista::ModeloLista& m, int f, const QVariant& monto, const QVariant& tipo)
    {
        m.ponerValor(f, m.indiceColumna(QStringLiteral("Comisión")), monto);
        m.ponerValor(f, m.indiceColumna(QStringLiteral("TipoC")), tipo);
    }
    static QStringList reglas(int plan)
    {
        return filas(QStringLiteral("SELECT IdEntidad, IdDerivado, IdTipo, Comision, TipoC FROM DetalleComision WHERE IdComision = ? "
                                    "ORDER BY IdTipo, IdEntidad, IdDerivado"),
                     {plan});
    }
};

// Each kind lists every entity once, with this plan's rule where it has one; the family column
// takes its caption from the preference.
TEST_P(Comisiones, ListasDeUnPlan)
{
    lista::ModeloLista m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    CargarListaComision(m, Entidad::Familias, 1, QStringLiteral("Línea"), QStringLiteral("Marca"));
    EXPECT_EQ(lista(m, {QStringLiteral("Línea"), QStringLiteral("IdEntidad"), QStringLiteral("IdTipo"), QStringLiteral("Comisión"),
                        QStringLiteral("TipoC")}),
              QStringList({QStringLiteral("Abarrotes|2|10||"), QStringLiteral("Bebidas|1|10|5|1"), QStringLiteral("SERVICIOS|0|10|2|0")}));

    CargarListaComision(m, Entidad::Productos, 1, QStringLiteral("Línea"), QStringLiteral("Marca"));
    EXPECT_EQ(lista(m, {QStringLiteral("Producto"), QStringLiteral("IdEntidad"), QStringLiteral("IdDerivado"), QStringLiteral("Línea"),
                        QStringLiteral("Comisión"), QStringLiteral("TipoC")}),
              QStringList({QStringLiteral("Agua|100|0|Bebidas||"), QStringLiteral("Agua Caja|100|201|Bebidas|3.5|0"),
                           QStringLiteral("Agua Six|100|200|Bebidas||"), QStringLiteral("Café|101|0|Abarrotes||"),
                           QStringLiteral("Instalación|300|0|Servicio||")}));

    CargarListaComision(m, Entidad::Precios, 1, QStringLiteral("Línea"), QStringLiteral("Marca"));
    EXPECT_EQ(lista(m, {QStringLiteral("Descripcion"), QStringLiteral("IdTipo"), QStringLiteral("Comisión")}),
              QStringList({QStringLiteral("Mayoreo|20|1.25"), QStringLiteral("Detalle|20|")}));

    // A plan not stored yet lists every entity without rules.
    CargarListaComision(m, Entidad::Familias, 0, QStringLiteral("Línea"), QStringLiteral("Marca"));
    EXPECT_EQ(lista(m, {QStringLiteral("Línea"), QStringLiteral("Comisión")}),
              QStringList({QStringLiteral("Abarrotes|"), QStringLiteral("Bebidas|"), QStringLiteral("SERVICIOS|")}));
}

// Every product and presentation once, whatever its state, with its own points or 0.
TEST_P(Comisiones, ListaDePuntos)
{
    sql(QStringLiteral("INSERT INTO PuntosProducto VALUES (100, 0, 10, 1), (100, 201, 50, 5), (101, 0, -3, 0.4)"));
    lista::ModeloLista m;
    CargarListaPuntos(m, QStringLiteral("Familia"));
    EXPECT_EQ(lista(m, {QStringLiteral("Producto"), QStringLiteral("Código Barras"), QStringLiteral("IdDerivado"), QStringLiteral("PuntosC"),
                        QStringLiteral("PuntosA")}),
              QStringList({QStringLiteral("Agua|77100|0|10|1"), QStringLiteral("Agua Caja|88201|201|50|5"), QStringLiteral("Agua Six|88200|200|0|0"),
                           QStringLiteral("Café|77101|0|0|0"), QStringLiteral("Viejo|77102|0|0|0")}));
}

// A new plan is stored even without rules; a name another plan has is refused; its rules
// store the entity, presentation and kind of each list.
TEST_P(Comisiones, PlanNuevoYSusReglas)
{
    QString nombre = QStringLiteral("  general ");
    EXPECT_EQ(ValidarComision(nombre, 0).mensaje, QStringLiteral("Ya existe la Descripción \rgeneral"));
    nombre = QStringLiteral("General");
    EXPECT_FALSE(ValidarComision(nombre, 1));
    nombre = QStringLiteral(" ");
    EXPECT_EQ(ValidarComision(nombre, 0).mensaje, QStringLiteral("Nombre de la Comisión"));
    nombre = QStringLiteral(" Ruta d'Oro ");
    ASSERT_FALSE(ValidarComision(nombre, 0));
    EXPECT_EQ(nombre, QStringLiteral("Ruta d´Oro"));

    lista::ModeloLista m;
    CargarListaComision(m, Entidad::Familias, 0, QStringLiteral("Familia"), QStringLiteral("Marca"));
    const int plan = GuardarComision(0, nombre, m);
    EXPECT_EQ(plan, 2);
    EXPECT_EQ(reglas(plan), QStringList());
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("2|0|Creación de ComisiónRuta d´Oro")});

    poner(m, fila(m, QStringLiteral("Familia"), QStringLiteral("Bebidas")), 4, 1);
    poner(m, fila(m, QStringLiteral("Familia"), QStringLiteral("SERVICIOS")), 1.5, 0);
    // A kind without an amount writes nothing.
    poner(m, fila(m, QStringLiteral("Familia"), QStringLiteral("Abarrotes")), QVariant(), 1);
    GuardarComision(plan, nombre, m);
    CargarListaComision(m, Entidad::Productos, plan, QStringLiteral("Familia"), QStringLiteral("Marca"));
    poner(m, fila(m, QStringLiteral("Producto"), QStringLiteral("Agua Six")), 2.345, 1);
    poner(m, fila(m, QStringLiteral("Producto"), QStringLiteral("Instalación")), 7, 0);
    GuardarComision(plan, nombre, m);
    CargarListaComision(m, Entidad::Precios, plan, QStringLiteral("Familia"), QStringLiteral("Marca"));
    poner(m, fila(m, QStringLiteral("Descripcion"), QStringLiteral("Detalle")), 3, 1);
    GuardarComision(plan, nombre, m);
    EXPECT_EQ(reglas(plan), QStringList({QStringLiteral("100|200|1|2.35|1"), QStringLiteral("300|0|2|7|0"), QStringLiteral("0|0|10|1.5|0"),
                                         QStringLiteral("1|0|10|4|1"), QStringLiteral("2|0|20|3|1")}));
    EXPECT_EQ(bitacora().last(), QStringLiteral("2|0|Actualización de ComisionRuta d´Oro"));
}

// A stored rule whose amount is cleared or set to 0 goes; a changed one is updated; a new row
// typed as 0 is stored as 0.
TEST_P(Comisiones, CambiosDeReglas)
{
    lista::ModeloLista m;
    CargarListaComision(m, Entidad::Familias, 1, QStringLiteral("Familia"), QStringLiteral("Marca"));
    poner(m, fila(m, QStringLiteral("Familia"), QStringLiteral("Bebidas")), QVariant(), 1);
    poner(m, fila(m, QStringLiteral("Familia"), QStringLiteral("SERVICIOS")), 0, 0);
    poner(m, fila(m, QStringLiteral("Familia"), QStringLiteral("Abarrotes")), 0, 0);
    GuardarComision(1, QStringLiteral("General"), m);
    CargarListaComision(m, Entidad::Productos, 1, QStringLiteral("Familia"), QStringLiteral("Marca"));
    poner(m, fila(m, QStringLiteral("Producto"), QStringLiteral("Agua Caja")), 4.1, 1);
    GuardarComision(1, QStringLiteral("General"), m);
    EXPECT_EQ(reglas(1), QStringList({QStringLiteral("2|0|1|9|1"), QStringLiteral("100|201|1|4.1|1"), QStringLiteral("2|0|10|0|0"),
                                      QStringLiteral("1|0|20|1.25|1")}));
}

// Every listed row is written: points at 0 and 0 lose their row, others are inserted or
// updated, also over what another station stored meanwhile.
TEST_P(Comisiones, GuardarPuntos)
{
    sql(QStringLiteral("INSERT INTO PuntosProducto VALUES (100, 0, 10, 1), (100, 201, 50, 5)"));
    lista::ModeloLista m;
    CargarListaPuntos(m, QStringLiteral("Familia"));
    m.ponerValor(fila(m, QStringLiteral("Producto"), QStringLiteral("Agua")), m.indiceColumna(QStringLiteral("PuntosC")), qlonglong(0));
    m.ponerValor(fila(m, QStringLiteral("Producto"), QStringLiteral("Agua")), m.indiceColumna(QStringLiteral("PuntosA")), qlonglong(0));
    m.ponerValor(fila(m, QStringLiteral("Producto"), QStringLiteral("Agua Six")), m.indiceColumna(QStringLiteral("PuntosA")), qlonglong(3));
    sql(QStringLiteral("INSERT INTO PuntosProducto VALUES (101, 0, 9, 9)"));
    sql(QStringLiteral("UPDATE PuntosProducto SET PuntosC = 70 WHERE IdDerivado = 201"));
    GuardarPuntos(m);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdProducto, IdDerivado, PuntosC, PuntosA FROM PuntosProducto ORDER BY 1, 2")),
              QStringList({QStringLiteral("100|200|0|3"), QStringLiteral("100|201|50|5")}));
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("0|0|Actualización puntos por producto")});
}

// A plan that a seller or a rule names stays; a free one goes with its log row.
TEST_P(Comisiones, EliminarPlan)
{
    const QString enUso = QStringLiteral("No se puede eliminar la Comisión\r\nporque esta asignada.");
    EXPECT_EQ(EliminarComision(1, QStringLiteral("General")), enUso);
    sql(QStringLiteral("INSERT INTO Comisiones VALUES (2, 'Vacía')"));
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdComision) VALUES (2, 'Ana', 'Mora', 2)"));
    EXPECT_EQ(EliminarComision(2, QStringLiteral("Vacía")), enUso);
    sql(QStringLiteral("UPDATE Vendedores SET IdComision = 0"));
    EXPECT_EQ(EliminarComision(2, QStringLiteral("Vacía")), QString());
    EXPECT_EQ(filas(QStringLiteral("SELECT IdComision FROM Comisiones")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("0|25|Eliminación de Comisión Vacía")});
}

ZELBO_INSTANCIAR_BD(Comisiones);

} // namespace
