// Saving and deleting sellers: keys, checks, the route seller's three own rows, his assigned
// clients and the log, each save one transaction that a refusal leaves untouched.

#include "RutaPrueba.h"
#include "posting/PosteoSql.h"
#include "route/PuntosVenta.h"
#include "route/Vendedores.h"

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class Vendedores : public prueba::PruebaRuta {
protected:
    static DatosVendedor nuevo(const QString& nombres, const QString& apellidos)
    {
        DatosVendedor d;
        d.nuevo = true;
        d.nombres = nombres;
        d.apellidos = apellidos;
        return d;
    }
    /// The screen's values for stored seller n, the route box ticked when billing names are given.
    static DatosVendedor existente(int n, const QString& nombres, const QString& apellidos, const QString& nombresC = QString(),
                                   const QString& apellidosC = QString())
    {
        DatosVendedor d = nuevo(nombres, apellidos);
        d.nuevo = false;
        d.idVendedor = n;
        d.rutero = !nombresC.isEmpty();
        d.nombresC = nombresC;
        d.apellidosC = apellidosC;
        return d;
    }
    /// A new route seller with unlimited credit and two assigned clients, saved.
    int rutero(const QString& nombres = QStringLiteral("Juan"), const QString& apellidos = QStringLiteral("Paz"))
    {
        DatosVendedor d = nuevo(nombres, apellidos);
        d.rutero = true;
        d.nombresC = QStringLiteral("Juan C");
        d.apellidosC = QStringLiteral("Paz C");
        d.creditoIlimitado = true;
        d.clientes = {10, 11};
        EXPECT_FALSE(ValidarVendedor(d, true));
        return GuardarVendedor(d, true, false);
    }
    static QString rechazo(DatosVendedor d, bool ruteros = true)
    {
        try {
            GuardarVendedor(d, ruteros, false);
        } catch (const ErrorBaseDatos& e) {
            EXPECT_EQ(e.numero, posteo::kErrorRegla);
            return e.descripcion;
        }
        return QString();
    }
    /// The three own rows of route seller n: account, truck stock and box.
    static QStringList filasRutero(int n)
    {
        return filas(QStringLiteral("SELECT 'C', Nombres, Apellidos, Nit, Tel, Direccion, Estado, CreditoMax, IdTipoC FROM Clientes WHERE IdCliente = ?"),
                     {-n})
               + filas(QStringLiteral("SELECT 'P', PVenta, Estado FROM PVentas WHERE TipoPv = ?"), {-n})
               + filas(QStringLiteral("SELECT 'K', Cajas.Caja, Cajas.Balance, Cajas.Estado, CASE WHEN Cajas.IdPVenta = PVentas.IdPVenta THEN 1 ELSE 0 END FROM Cajas "
                                      "LEFT JOIN PVentas ON PVentas.TipoPv = ? WHERE IdCaja = ?"),
                       {-n, -n});
    }
};

// An empty table gives its first seller the key 2, the next one 3; a seller without code,
// user or point of sale stores NULL, NULL and 0; each save leaves its log row.
TEST_P(Vendedores, PrimerasClavesYValoresVacios)
{
    DatosVendedor a = nuevo(QStringLiteral("Ana"), QStringLiteral("Mora"));
    EXPECT_EQ(GuardarVendedor(a, true, false), 2);
    DatosVendedor b = nuevo(QStringLiteral("Beto"), QStringLiteral("Sol"));
    b.codigo = QStringLiteral("15");
    b.idUsuario = 1;
    b.idPVenta = 1;
    b.comision = 2.5;
    b.habilitado = false;
    EXPECT_EQ(GuardarVendedor(b, true, false), 3);
    EXPECT_EQ(filas(QStringLiteral("SELECT IdVendedor, Codigo, IdUsuario, IdPVenta, Comision, Estado, IdRuta FROM Vendedores ORDER BY 1")),
              QStringList({QStringLiteral("2|NULL|NULL|0|0|1|0"), QStringLiteral("3|15|1|1|2.5|0|0")}));
    EXPECT_EQ(bitacora(), QStringList({QStringLiteral("2|11|Creación de Vendedor Ana Mora"), QStringLiteral("3|11|Creación de Vendedor Beto Sol")}));

    // With plans on, the update keeps the stored percent and writes the plan.
    b.nuevo = false;
    b.idComision = 4;
    b.idRuta = 2;
    GuardarVendedor(b, true, true);
    EXPECT_EQ(filas(QStringLiteral("SELECT Comision, IdComision, IdRuta FROM Vendedores WHERE IdVendedor = 3")), QStringList{QStringLiteral("2.5|4|2")});
    EXPECT_EQ(bitacora().last(), QStringLiteral("3|11|Actualización de Vendedor Beto Sol"));
}

// The checks in their order, with the defaults they leave whatever the outcome.
TEST_P(Vendedores, Validacion)
{
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Codigo) VALUES (5, 'Ruta', 'Uno', '77')"));
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres) VALUES (-5, 1, 'Ruta')"));
    struct Caso {
        const char* nombres;
        const char* apellidos;
        bool rutero;
        const char* nombresC;
        const char* codigo;
        int id;
        const char* mensaje;
        int tab;
    } casos[] = {
        {"  ", "Paz", false, "", "", 0, "¿Nombres del Vendedor?", 0},
        {"Juan", "", false, "", "", 0, "¿Apellidos del Vendedor?", 0},
        {"Juan", "Paz", true, "", "", 0, "¿Datos de Facturación?", 2},
        {"Juan", "Paz", false, "", "77", 0, "El Código ya existe. ", -1},
        // A route seller's code counts too, his own excepted.
        {"Juan", "Paz", true, "Juan", "77", 0, "El Código ya existe. ", -1},
        {"Ruta", "Uno", true, "Ruta", "77", 5, "", -1},
        {"Juan", "Paz", false, "", "", 0, "", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        DatosVendedor d = nuevo(QString::fromUtf8(c.nombres), QString::fromUtf8(c.apellidos));
        d.idVendedor = c.id;
        d.rutero = c.rutero;
        d.nombresC = QString::fromUtf8(c.nombresC);
        d.apellidosC = QStringLiteral("O'Neil");
        d.codigo = QString::fromUtf8(c.codigo);
        const Falla f = ValidarVendedor(d, true);
        EXPECT_EQ(f.mensaje, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(f.tab, c.tab);
        EXPECT_EQ(d.apellidosC, QStringLiteral("O´Neil"));
        EXPECT_EQ(QStringList({d.nitC, d.telC, d.direccionC, d.nDias}),
                  QStringList({QString(), QStringLiteral("---"), QStringLiteral("Ciudad"), QStringLiteral("0")}));
        EXPECT_EQ(d.idTipoC, 1);
    }
    // With route sellers off the billing data is not asked for.
    DatosVendedor d = nuevo(QStringLiteral("Juan"), QStringLiteral("Paz"));
    d.rutero = true;
    EXPECT_FALSE(ValidarVendedor(d, false));
}

// A new route seller gets his account (unlimited credit, billing defaults, no tax number: "C/F"
// is the final consumer's), his truck named after him and his empty box on that truck, and his
// two clients; a rename reaches truck and box while the account keeps the billing names.
TEST_P(Vendedores, RuteroNuevoYRenombrado)
{
    const int n = rutero();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(filasRutero(n), QStringList({QStringLiteral("C|Juan C|Paz C||---|Ciudad|1|NULL|1"), QStringLiteral("P|Juan Paz|1"),
                                           QStringLiteral("K|Juan Paz|0|1|1")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente FROM VendedoresClientes WHERE IdVendedor = ? ORDER BY 1"), {n}),
              QStringList({QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(ClientesDisponibles().size(), 2); // the final consumer and the third client

    DatosVendedor d = existente(n, QStringLiteral(" Juan José "), QStringLiteral("Paz"), QStringLiteral("Factura"), QStringLiteral("Juan"));
    d.limite = Dinero::desdeTexto(QStringLiteral("1500.456"));
    d.nitC = QStringLiteral(" c/f ");
    d.clientes = {12};
    ASSERT_FALSE(ValidarVendedor(d, true));
    GuardarVendedor(d, true, false);
    EXPECT_EQ(filasRutero(n), QStringList({QStringLiteral("C|Factura|Juan||---|Ciudad|1|1500.46|1"), QStringLiteral("P|Juan José Paz|1"),
                                           QStringLiteral("K|Juan José Paz|0|1|1")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente FROM VendedoresClientes WHERE IdVendedor = ?"), {n}), QStringList{QStringLiteral("12")});
}

// Unticking the route box removes the three rows and the assignments, but not while his truck
// holds stock, his box money or his account debts: then nothing of the save is stored.
TEST_P(Vendedores, QuitarRutero)
{
    const int n = rutero();
    ASSERT_EQ(n, 2);
    const int truck = entero(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE TipoPv = ?"), {-n});
    DatosVendedor d = existente(n, QStringLiteral("Otro"), QStringLiteral("Nombre"));
    struct Pendiente {
        const char* poner;
        const char* quitar;
        const char* motivo;
    } pendientes[] = {
        {"INSERT INTO ExistenciaPVenta VALUES (%1, 50, 1, 3, '', 0)", "DELETE FROM ExistenciaPVenta", "existencias"},
        {"UPDATE Cajas SET Balance = 0.1 WHERE IdPVenta = %1", "UPDATE Cajas SET Balance = 0", "movimientos de caja"},
        {"INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, Monto) VALUES (1, 1, -2, '2024-01-01', 5, 1, 5)",
         "DELETE FROM CuentasC", "cuentas por cobrar"},
        // History with nothing left: past goods, money, debts and settlements still name the rows.
        {"INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
         "VALUES (1, 1, %1, 1, 0, '2024-01-01', 'Consignación', 1, 1)",
         "DELETE FROM MovPVenta", "existencias"},
        {"INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
         "VALUES (1, 1, -2, 1, 0, '2024-01-01', 'Venta', 1, 1)",
         "DELETE FROM MovCaja", "movimientos de caja"},
        {"INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Fecha, Saldo, TipoM, Monto) VALUES (1, 1, -2, '2024-01-01', 0, 1, 5)",
         "DELETE FROM CuentasC", "cuentas por cobrar"},
        {"INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, IdDoc, NDoc, IdMov, Diferencia, Estado) "
         "VALUES (1, 2, '2024-01-01', 1, '0', 1, 0, 2)",
         "DELETE FROM CuadreVendedores", "cuadres"},
        {"INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
         "VALUES (1, 1, %1, 10, 1, '1', '2024-01-01', 5, 0, 0)",
         "DELETE FROM Ventas", "ventas"},
    };
    for (const Pendiente& p : pendientes) {
        SCOPED_TRACE(p.motivo);
        sql(QString::fromLatin1(p.poner).arg(truck));
        EXPECT_EQ(rechazo(d), QStringLiteral("El Rutero Otro Nombre tiene %1.\r\nNo se puede quitar la marca de Rutero.").arg(QString::fromUtf8(p.motivo)));
        EXPECT_EQ(filasRutero(n).size(), 3);
        EXPECT_EQ(texto(QStringLiteral("SELECT Nombres FROM Vendedores WHERE IdVendedor = ?"), {n}), QStringLiteral("Juan"));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VendedoresClientes")), 2);
        sql(QString::fromLatin1(p.quitar));
    }
    GuardarVendedor(d, true, false);
    EXPECT_EQ(filasRutero(n), QStringList());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VendedoresClientes")), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT Nombres FROM Vendedores WHERE IdVendedor = ?"), {n}), QStringLiteral("Otro"));
}

// A point of sale deleted while rows still name it (a truck removed by an older version): a new
// point takes a key past it, never inheriting its movements.
TEST_P(Vendedores, ClaveDeBodegaConHistorialNoSeReusa)
{
    sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                       "VALUES (1, 1, 3, 1, 0, '2024-01-01', 'Consignación', 1, 1)"));
    DatosPVenta b;
    b.nueva = true;
    b.nombre = QStringLiteral("Bodega Sur");
    b.tipo = 1;
    b.tipoTexto = QStringLiteral("Bodega");
    EXPECT_EQ(GuardarPVenta(b), 4);
    b.nombre = QStringLiteral("Bodega Este");
    EXPECT_EQ(GuardarPVenta(b), 5);
}

// A code another station stored after the screen's check is refused inside the save, which
// keeps nothing.
TEST_P(Vendedores, CodigoTomadoEntretanto)
{
    DatosVendedor d = nuevo(QStringLiteral("Ana"), QStringLiteral("Mora"));
    d.codigo = QStringLiteral("15");
    ASSERT_FALSE(ValidarVendedor(d, true));
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Codigo) VALUES (9, 'Otro', 'Vendedor', '15')"));
    EXPECT_EQ(rechazo(d), QStringLiteral("El Código ya existe. "));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Vendedores")), 1);
}

// With route sellers off a save leaves the route rows alone, but rewrites the assignments.
TEST_P(Vendedores, SinRuterosSoloAsignaciones)
{
    const int n = rutero();
    DatosVendedor d = existente(n, QStringLiteral("Otro"), QStringLiteral("Nombre"));
    d.rutero = true;
    d.clientes = {12};
    GuardarVendedor(d, false, false);
    EXPECT_EQ(filasRutero(n)[1], QStringLiteral("P|Juan Paz|1"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCliente FROM VendedoresClientes")), QStringList{QStringLiteral("12")});
    d.rutero = false;
    GuardarVendedor(d, false, false);
    EXPECT_EQ(filasRutero(n).size(), 3);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VendedoresClientes")), 0);
}

// A route seller whose account went missing gets it back; his truck and box stay, never doubled.
TEST_P(Vendedores, CuentaPerdidaSinDuplicarBodegaNiCaja)
{
    const int n = rutero();
    sql(QStringLiteral("DELETE FROM Clientes WHERE IdCliente = ?"), {-n});
    DatosVendedor d = existente(n, QStringLiteral("Juan"), QStringLiteral("Paz"), QStringLiteral("Juan"), QStringLiteral("Paz"));
    ASSERT_FALSE(ValidarVendedor(d, true));
    GuardarVendedor(d, true, false);
    EXPECT_EQ(filasRutero(n), QStringList({QStringLiteral("C|Juan|Paz||---|Ciudad|1|0|1"), QStringLiteral("P|Juan Paz|1"),
                                           QStringLiteral("K|Juan Paz|0|1|1")}));
}

// What another station did meanwhile: a client it assigned, a seller it deleted. The save is
// refused whole.
TEST_P(Vendedores, CambiosDeOtraEstacion)
{
    const int n = rutero();
    sql(QStringLiteral("INSERT INTO VendedoresClientes VALUES (9, 12)"));
    DatosVendedor d = existente(n, QStringLiteral("Otro"), QStringLiteral("Nombre"), QStringLiteral("Juan"), QStringLiteral("Paz"));
    d.clientes = {10, 12};
    EXPECT_EQ(rechazo(d), QStringLiteral("El Cliente Carla Ruiz\r\nya está asignado a otro Vendedor."));
    EXPECT_EQ(filas(QStringLiteral("SELECT PVenta FROM PVentas WHERE TipoPv = ?"), {-n}), QStringList{QStringLiteral("Juan Paz")});
    const int log = bitacora().size();
    sql(QStringLiteral("DELETE FROM Vendedores"));
    d.clientes = {10};
    EXPECT_EQ(rechazo(d), QStringLiteral("El Vendedor ya no existe."));
    EXPECT_EQ(bitacora().size(), log);
}

// A statement that fails late in the save leaves nothing of it: not the seller, not his rows.
TEST_P(Vendedores, UnaFallaNoDejaNada)
{
    sql(QStringLiteral("ALTER TABLE VendedoresClientes RENAME TO VendedoresClientesFuera"));
    DatosVendedor d = nuevo(QStringLiteral("Juan"), QStringLiteral("Paz"));
    d.rutero = true;
    d.nombresC = QStringLiteral("Juan");
    d.apellidosC = QStringLiteral("Paz");
    d.clientes = {10};
    ASSERT_FALSE(ValidarVendedor(d, true));
    bool fallo = false;
    try {
        GuardarVendedor(d, true, false);
    } catch (const ErrorBaseDatos& e) {
        fallo = e.numero != posteo::kErrorRegla;
    }
    sql(QStringLiteral("ALTER TABLE VendedoresClientesFuera RENAME TO VendedoresClientes"));
    EXPECT_TRUE(fallo);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Vendedores")), 0);
    EXPECT_EQ(filasRutero(2), QStringList());
    EXPECT_TRUE(bitacora().isEmpty());
}

// A deletion takes the seller, his route rows and his assignments, logged without a key; it is
// refused while his history names him.
TEST_P(Vendedores, Eliminacion)
{
    const int n = rutero();
    sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor, Estado) VALUES (1, ?, 1)"), {n});
    EXPECT_EQ(EliminarVendedor(n, QStringLiteral("Juan"), QStringLiteral("Paz")),
              QStringLiteral("No se puede eliminar el Vendedor\r\nJuan Paz\r\nporque tiene ventas."));
    sql(QStringLiteral("DELETE FROM VentasVendedor"));
    sql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, Fecha, TipoM, Estado) VALUES (1, 1, ?, '2024-01-01', 1, 1)"), {-n});
    sql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Estado) VALUES (1, ?, '2024-01-01', 1)"), {n});
    EXPECT_EQ(EliminarVendedor(n, QStringLiteral("Juan"), QStringLiteral("Paz")),
              QStringLiteral("No se puede eliminar el Vendedor\r\nJuan Paz\r\nporque tiene cuadres, movimientos de caja."));
    sql(QStringLiteral("DELETE FROM MovCaja"));
    sql(QStringLiteral("DELETE FROM CuadreVendedores"));
    const int log = bitacora().size();
    EXPECT_EQ(EliminarVendedor(n, QStringLiteral("Juan"), QStringLiteral("Paz")), QString());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Vendedores")), 0);
    EXPECT_EQ(filasRutero(n), QStringList());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VendedoresClientes")), 0);
    EXPECT_EQ(bitacora().mid(log), QStringList{QStringLiteral("0|11|Eliminación de Vendedor Juan Paz")});
}

ZELBO_INSTANCIAR_BD(Vendedores);

} // namespace
