// The service catalogue on both databases: the checks before a save in their order, a new
// service with prices based on each other, a change that corrects every combo holding the
// service, and a delete refused while other records name the service.

#include "PreciosPrueba.h"

#include "catalog/EscrituraCatalogo.h"
#include "catalog/Servicio.h"

#include <functional>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::catalogo;

namespace {

class Servicios : public PruebaPrecios {
protected:
    static DatosServicio nuevo(const QString& codigo, const char* costo = "20")
    {
        DatosServicio s;
        s.Codigo = codigo;
        s.Servicio = QStringLiteral("Servicio ") + codigo;
        s.Descripcion = QStringLiteral("Mano de obra");
        s.Costo = d(costo);
        return s;
    }
    static BufferPrecios buffer(Dinero costo)
    {
        BufferPrecios b(ReglasPrecio::actuales(), VarianteEditor::Servicio);
        b.costo = costo;
        return b;
    }
};

} // namespace

// Each case breaks one thing of a valid new service; the first failing check speaks.
TEST_P(Servicios, OrdenDeValidacion)
{
    servicio(5, QStringLiteral("Lavado"), "10");
    productoSimple(1, QStringLiteral("Agua"), "1");
    struct Caso {
        const char* nombre;
        std::function<void(DatosServicio&, BufferPrecios&)> romper;
        const char* mensaje;
        int estilo;
        const char* titulo;
    };
    const Caso casos[] = {
        {"nombre en blanco", [](DatosServicio& s, BufferPrecios&) { s.Servicio = QStringLiteral("   "); }, "Servicio", 32, "Servicios"},
        {"sin código", [](DatosServicio& s, BufferPrecios&) { s.Codigo.clear(); }, "Código", 32, "Servicios"},
        {"sin descripción", [](DatosServicio& s, BufferPrecios&) { s.Descripcion.clear(); }, "Descripción del servicio", 32, "Servicios"},
        {"código de otro servicio", [](DatosServicio& s, BufferPrecios&) { s.Codigo = QStringLiteral("S5"); }, "El Código del servicio ya existe",
         64, "Servicios"},
        {"código de un producto", [](DatosServicio& s, BufferPrecios&) { s.Codigo = QStringLiteral("C1"); },
         "El Código del servicio ya existe \rcomo codigo de producto. ", 64, "Servicios"},
        {"sin precios", [](DatosServicio&, BufferPrecios& b) { b.filas.clear(); }, "Debe ingresar por lo menos 1 precio. ", 48, "Productos"},
        {"sin predeterminado", [](DatosServicio&, BufferPrecios& b) { b.filas[0].Pred = 0; }, "Debe haber un precio predeterminado. ", 48,
         "Productos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosServicio s = nuevo(QStringLiteral("N1"));
        BufferPrecios b = buffer(s.Costo);
        b.agregar();
        c.romper(s, b);
        const auto fallo = ValidarServicio(s, b);
        ASSERT_TRUE(fallo.has_value());
        EXPECT_EQ(fallo->mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(fallo->estilo, c.estilo);
        EXPECT_EQ(fallo->titulo, QString::fromUtf8(c.titulo));
    }
    // A stored service keeps its own code; an apostrophe is stored as an acute accent; several
    // predetermined rows pass, each marked 1.
    DatosServicio propio = *BuscarServicio(QStringLiteral("IdServicio"), 5);
    propio.Descripcion = QStringLiteral(" Lavado d'auto ");
    BufferPrecios b = buffer(propio.Costo);
    b.agregar();
    b.agregar();
    b.filas[1].Pred = -1;
    EXPECT_FALSE(ValidarServicio(propio, b).has_value());
    EXPECT_EQ(propio.Descripcion, QStringLiteral("Lavado d´auto"));
    EXPECT_EQ(b.filas[0].Pred, 1);
    EXPECT_EQ(b.filas[1].Pred, 1);
}

// A new service with a direct price and two discounts on two new bases: every base is stored
// before the discount based on it, which carries its own base's key; log under '16'.
TEST_P(Servicios, NuevoConPreciosBasados)
{
    DatosServicio s = nuevo(QStringLiteral("N1"), "40");
    BufferPrecios b = buffer(s.Costo);
    for (int i = 0; i < 4; ++i) b.agregar();
    b.filas[0].Precio = d("50");
    b.filas[1].Precio = d("80");
    for (int i : {2, 3}) {
        b.filas[size_t(i)].TipoP = 3;
        b.filas[size_t(i)].Equiv = d("10");
    }
    ASSERT_TRUE(b.elegirBase(2, b.filas[1].IdPrecio));
    ASSERT_TRUE(b.elegirBase(3, b.filas[0].IdPrecio));
    ASSERT_FALSE(ValidarServicio(s, b).has_value());
    const int id = GuardarServicio(s, b);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdTipo, Codigo, Servicio, Costo, Estado FROM Servicios WHERE IdServicio = ?"), {id}),
              QStringList{QStringLiteral("2|N1|Servicio N1|40|1")});
    auto clave = [](const char* nombre) {
        return ValorSql(QStringLiteral("SELECT IdPrecio FROM Precios WHERE Descripcion = ?"), {QString::fromLatin1(nombre)}).toString();
    };
    EXPECT_EQ(preciosDe(id, 2), (QStringList{QStringLiteral("Precio1|1|50|-1|1|2"), QStringLiteral("Precio2|1|80|0|1|2"),
                                             QStringLiteral("Precio3|3|10|") + clave("Precio2") + QStringLiteral("|1|2"),
                                             QStringLiteral("Precio4|3|10|") + clave("Precio1") + QStringLiteral("|1|2")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos")),
              QStringList{QString::number(id) + QStringLiteral("|16|Creación del Servicio Servicio N1 N1")});

    // Loaded again, the discounts are worked out from their bases.
    BufferPrecios otra = buffer(s.Costo);
    CargarPreciosServicio(otra, id);
    ASSERT_EQ(otra.filas.size(), 4u);
    EXPECT_EQ(otra.filas[2].Precio, d("72"));
    EXPECT_EQ(otra.filas[3].Precio, d("45"));
}

// A changed cost moves the cost of every combo holding the service by quantity × change; a
// price a combo uses moves that combo's price; a removed price row is deleted and a product
// sharing the service's key keeps its rows.
TEST_P(Servicios, CambioCorrigeCombos)
{
    servicio(5, QStringLiteral("Lavado"), "10");
    const int base = precio(5, 2, 1, "30", QStringLiteral("Precio1"), -1);
    precio(5, 2, 1, "25", QStringLiteral("Viejo"));
    productoSimple(5, QStringLiteral("Agua"), "1");
    precio(5, 1, 1, "2", QStringLiteral("Viejo"), -1);
    productoSimple(7, QStringLiteral("Combo A"), "100");
    productoSimple(8, QStringLiteral("Combo B"), "200");
    const int pa = precio(7, 3, 1, "150", QStringLiteral("Precio1"), -1);
    const int pb = precio(8, 3, 1, "250", QStringLiteral("Precio1"), -1);
    EjecutarComando(QStringLiteral("UPDATE Productos SET IdTipo = 3 WHERE IdProducto IN (7, 8)"));
    EjecutarComando(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio) "
                                   "VALUES (7, ?, 5, 2, 0, 2, ?), (8, ?, 5, 2, 0, 3, ?)"),
                    {pa, base, pb, base});

    DatosServicio s = *BuscarServicio(QStringLiteral("Codigo"), QStringLiteral("S5"));
    BufferPrecios b = buffer(s.Costo);
    CargarPreciosServicio(b, 5);
    ASSERT_EQ(b.filas.size(), 2u);
    b.quitar(1);
    b.filas[0].Precio = d("30.1");
    s.Costo = d("10.2");
    ASSERT_FALSE(ValidarServicio(s, b).has_value());
    GuardarServicio(s, b);
    EXPECT_EQ(filas(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto IN (7, 8) ORDER BY IdProducto")),
              (QStringList{QStringLiteral("100.4"), QStringLiteral("200.6")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Precio FROM Precios WHERE IdPrecio IN (?, ?) ORDER BY IdPrecio"), {pa, pb}),
              (QStringList{QStringLiteral("150.2"), QStringLiteral("250.3")}));
    EXPECT_EQ(preciosDe(5, 2), QStringList{QStringLiteral("Precio1|1|30.1|-1|1|2")});
    EXPECT_EQ(preciosDe(5, 1), QStringList{QStringLiteral("Viejo|1|2|-1|1|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("5|16|Actualización del Servicio Lavado S5")});
}

// Refused while a combo, a sale line or a service-order line names the service; otherwise it
// goes with its prices and the log row carries no key.
TEST_P(Servicios, Eliminar)
{
    const char* const usos[] = {
        "INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio) VALUES (7, 1, 5, 2, 0, 1, 1)",
        "INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto) VALUES (1, 1, 2, 5, 0, 1, 1)",
        "INSERT INTO ServiciosOrdenS (IdOrdenServicio, IdServicio, Cantidad) VALUES (1, 5, 1)",
    };
    servicio(5, QStringLiteral("Lavado"), "10");
    precio(5, 2, 1, "30", QStringLiteral("Precio1"), -1);
    productoSimple(5, QStringLiteral("Agua"), "1");
    precio(5, 1, 1, "2", QStringLiteral("Precio1"), -1);
    for (const char* uso : usos) {
        SCOPED_TRACE(uso);
        EjecutarComando(QString::fromLatin1(uso));
        EXPECT_THROW(EliminarServicio(5, QStringLiteral("Lavado"), QStringLiteral("S5")), RechazoCatalogo);
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Servicios")), QStringList{QStringLiteral("1")});
        EjecutarComando(QStringLiteral("DELETE FROM DetalleCombo"));
        EjecutarComando(QStringLiteral("DELETE FROM DetalleVenta"));
        EjecutarComando(QStringLiteral("DELETE FROM ServiciosOrdenS"));
    }
    EliminarServicio(5, QStringLiteral("Lavado"), QStringLiteral("S5"));
    EXPECT_FALSE(BuscarServicio(QStringLiteral("IdServicio"), 5).has_value());
    EXPECT_TRUE(preciosDe(5, 2).isEmpty());
    EXPECT_EQ(preciosDe(5, 1), QStringList{QStringLiteral("Precio1|1|2|-1|1|1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("0|16|Eliminación del servicio Lavado S5")});
}

ZELBO_INSTANCIAR_BD(Servicios);
