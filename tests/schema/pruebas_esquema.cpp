// The shared database's tables as the program and its writers rely on them, on both engines.

#include "core/mdlPrincipal.h"
#include "schema/Codigos.h"
#include "schema/Esquema.h"
#include "schema/Vistas.h"
#include "core/Dinero.h"
#include "support/EsquemaPrueba.h"

#include <QDate>
#include <array>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gmock/gmock.h>

using namespace zelbo;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Every base table: its columns in physical order, the primary key in brackets.
const char* const kTablas[] = {
    "Movimientos: [IdMov] IdLLave IdUsuario Fecha Hora Tablas Descripcion",
    "Forms: [IdForm] Form Nombre",
    "DatosR: IdForm Tipo Control Caption Indice",
    "ListasR: IdForm Tipo Control Caption Columna",
    "Usuarios: [IdUsuario] IdEmpleado Nombre Usuario Clave Permisos Estado Valor1",
    "Preferencias: [Propiedad] Valor Tipo",
    "Productos: [IdProducto] IdTipo IdFamilia IdMarca IdGen Codigo Producto Descripcion Costo UBase Estado CodBar Valor1 IdProveedor",
    "Derivados: [IdDerivado] IdProducto Codigo Derivado Cantidad Estado CodBar Valor1",
    "DetalleCombo: IdProducto IdPrecio IdProSer IdTipo IdDerivado Cantidad Precio Orden",
    "PesoProductos: [IdProducto] [IdDerivado] Peso",
    "ExPVenta: [IdProducto] [IdPVenta] SMin SMax",
    "Precios: [IdPrecio] IdTipo IdProSer IdDerivado IdTipoC Descripcion Precio TipoP CMinima Pred Estado Valor1 TipoPago",
    "PreciosDescrip: [IdPrecioDescrip] Descripcion Valor",
    "Servicios: [IdServicio] IdTipo Codigo Servicio Descripcion Costo Estado Valor1",
    "NSerie: [IdNSerie] IdProducto IdDerivado IdPadre IdPVenta NSerie NSerieFin Estado",
    "MovPVNSerie: [IdDetMovPV] [IdNSerie] Estado",
    "Lotes: [IdLote] Lote FechaV Valor1",
    "ProSer: [IdTipo] Descripcion",
    "Ventas: [IdVenta] IdMov IdPVenta IdCliente IdDocRg NDoc Fecha Monto Descuento Estado Valor1",
    "DetalleVenta: [IdDetalleV] IdVenta IdTipo IdProSer IdDerivado Cantidad Monto Descuento Costo Valor1 IdPrecio PuntosU",
    "VentasRes: [IdVenta] IdResolucion",
    "VentasVendedor: [IdVenta] [IdVendedor] Estado",
    "MovPuntos: [IdMovPunto] IdCliente IdMov Debe Haber FechaV Factor IdMovEntera",
    "CanjePuntos: [IdMov] [IdMovPunto] Puntos",
    "SaldosEnCobro: [Parte] [IdAbono] Saldo",
    "ColaDeEntregas: [IdOrdenCocina] IdVenta IdPVenta Orden Fecha HoraPedido Estado HoraEntrega TipoServicio Observaciones",
    "DetalleOrdenCocina: [IdDetOrdenCocina] IdOrdenCocina IdProducto IdDerivado Cantidad Observaciones OrdenCombo OrdenLista",
    "OrdenesCompra: [IdOrden] IdMov IdProveedor NDoc Fecha FechaEntrega Monto Descuento Estado IdPago",
    "DetalleOrdenCompra: [IdDetOrden] IdOrden IdProducto IdDerivado Cantidad Precio IdCliente Estado Entregado",
    "Compras: [IdCompra] IdMov IdProveedor IdDocRg NDoc Fecha Monto Descuento Estado TC Valor1",
    "DetalleCompra: [IdDetalleC] IdCompra IdProducto IdDerivado Cantidad Monto Descuento Valor1",
    "CambiosCosto: [IdMov] [Paso] IdProducto IdPrecio Anterior Nuevo Orden Regla Cantidad Importe Existencia Entrada",
    "MovPVenta: [IdMovPV] IdMov IdPVenta IdDocRg NDoc Fecha Motivo TipoM Estado",
    "DetalleMovPVenta: [IdDetMovPV] IdMovPV IdProducto Cantidad Saldo IdDerivadoDet Valor1",
    "MovPVLote: [IdDetMovPV] [IdLote] Cantidad",
    "ExistenciaPVenta: [IdPVenta] [IdProducto] [IdLote] Existencia Ubicacion [IdDerivadoDet]",
    "ExistenciaTemp: IdLlave Tipo IdProducto IdLote Contador",
    "IngresoMovil: IdProducto IdDerivado Cantidad",
    "CuentasC: [IdCuenta] IdMov IdCliente Fecha Saldo TipoM FechaV Monto Descrip",
    "AbonosC: IdMov IdCuenta IdDocRg NDoc Fecha Abono Saldo TipoM Estado [IdAbono]",
    "CuentasP: [IdCuenta] IdMov IdProveedor Fecha Saldo TipoM FechaV Monto Descrip",
    "AbonosP: IdMov IdCuenta IdDocRg NDoc Fecha Abono Saldo TipoM Estado [IdAbono]",
    "NotasCredito: [IdDoc] IdMov Id NDoc Monto Liquidado Estado Tipo Razon Valor1",
    "NotasDebito: [IdDoc] IdMov Id NDoc Monto Liquidado Estado Tipo Razon",
    "MovNtCredito: [IdMovNC] IdMov IdNtCredito Monto",
    "Cajas: [IdCaja] IdPVenta Caja Balance Estado IdResolucion DocVenta",
    "MovCaja: [IdMovCaja] IdMov IdCaja IdDocRg NDoc Fecha Motivo TipoM Estado",
    "DetalleMovCaja: [IdDetMovCaja] IdMovCaja IdDocPago IdPago Monto Saldo EstadoDoc",
    "DocPago: [IdDocPago] IdEmisor NDoc FechaV Info Estado",
    "MovDocPago: [IdMovDocPago] IdDocPago IdDetMov Origen IdOrigen Estado",
    "MovGastos: [IdMovGasto] IdMov IdGasto Monto",
    "Cuentas: [IdCuenta] IdEmisor Numero Nombre Descripcion Balance Estado Moneda",
    "MovCuentas: [IdMovCuenta] IdMov IdCuenta IdPago NDoc Fecha Descripcion TipoM Estado",
    "DetalleMovCuenta: [IdDetMovCuenta] IdMovCuenta IdDocPago IdPago Monto Saldo EstadoDoc",
    "CuadreVendedores: [IdCuadre] IdVendedor Fecha Hora IdDoc NDoc IdMov Diferencia Estado IdMov2 DiferenciaM",
    "OrdenesServicio: [IdOrdenServicio] IdCliente IdDocRg NDoc IdMov IdVenta IdMovPV Problema Observaciones Valor1 Valor2 "
    "Fecha FechaE Estado EstadoInterno",
    "ServiciosOrdenS: IdOrdenServicio IdServicio Cantidad IdEstado Observaciones",
    "EstadosOrdenS: [IdEstado] Descrip",
    "Documentacion: [IdDoc] IdProducto Documento Archivo",
    "Proveedores: [IdProveedor] Codigo Proveedor Direccion Tel Contacto Estado Valor1",
    "Clientes: [IdCliente] IdTipoC Nombres Apellidos Direccion Nit Tel Estado Valor1 CreditoMax NDias Empresa Codigo",
    "Campos: [IdCampo] Descrip Identidad Tipo",
    "DatosCampos: [IdCampo] [IdIdentidad] Dato",
    "Vendedores: [IdVendedor] Nombres Apellidos Comision IdPVenta Estado IdComision Codigo IdUsuario IdRuta",
    "VendedoresClientes: [IdVendedor] [IdCliente]",
    "PVentas: [IdPVenta] PVenta TipoPv Estado",
    "Comisiones: [IdComision] Descrip",
    "DetalleComision: [IdDetComision] IdComision IdEntidad IdDerivado IdTipo Comision TipoC",
    "PuntosProducto: [IdProducto] [IdDerivado] PuntosC PuntosA",
    "DocumentosRg: [IdDocRg] NDoc Documento TipoD NAuto",
    "NumerosDocumento: [IdDocRg] NDocMaximo",
    "Familias: [IdFamilia] Familia Estado",
    "Marcas: [IdMarca] Marca Estado",
    "TipoClientes: [IdTipoC] Cliente Estado NCodigo",
    "Emisores: [IdEmisor] Emisor TipoE",
    "Gastos: [IdGasto] Gasto Tipo",
    "Genericos: [IdGen] Generico",
    "Rutas: [IdRuta] Ruta Estado",
    "Misc: [IdMisc] Misc Descripcion Valor1",
    "Resoluciones: [IdResolucion] Resolucion Fecha Serie Del Al Estado",
    "Pagos: [IdPago] Pago",
    "CambiosOrdenS: [IdOrdenServicio] Cambio",
    "DocumentosTomados: [IdMov] [Tipo] [IdDocumento] Cantidad Anterior",
};

// The optional structures, once created.
const char* const kOpcionales[] = {
    "Tr_Datos: [IdDato] Descripcion Clase Tipo Ancho Posicion IdPadre",
    "Tr_Descripcion: [IdDescrip] IdDato Descripcion Estado",
    "Tr_DetalleDatos: IdDetalle IdOrdenServicio IdDescrip IdDato Valor Estado",
    "Imagenes: [IdImagen] IdEntidad Tipo Imagen",
    "ServiciosOrdenS: IdOrdenServicio IdServicio Cantidad IdEstado Observaciones IdTipo IdDerivado",
    "OrdenesServicio: [IdOrdenServicio] IdCliente IdDocRg NDoc IdMov IdVenta IdMovPV Problema Observaciones Valor1 Valor2 "
    "Fecha FechaE Estado EstadoInterno IdPVenta",
};

// A table's shape in comparable form, filled from a description text by forma() and from the
// database catalog by enBase(). Columns and key are held in lower case, so two shapes compare
// equal whatever case each engine reports. Order counts in both lists, because QStringList
// equality goes position by position.
struct Forma {
    // Keeps the case of the description text; it names the table in queries and failure messages
    // and is not itself compared.
    QString tabla;
    // The columns in physical order, the key's columns among them.
    QStringList columnas;
    // The primary key's columns in key order; empty when the table has no key.
    QStringList clave;
};

// Turns one description into a Forma. "ExPVenta: [IdProducto] [IdPVenta] SMin SMax" gives the
// table ExPVenta, the columns idproducto, idpventa, smin, smax and the key idproducto, idpventa.
// The key takes the order of the brackets in the text, so a description can state only a key whose
// columns follow the physical order.
Forma forma(const char* texto)
{
    const QString s = QString::fromLatin1(texto);
    Forma f;
    // The name is what stands before the first colon. A text without a colon would become a name
    // with no columns, and its comparison would then fail.
    f.tabla = s.section(QLatin1Char(':'), 0, 0);
    // SkipEmptyParts drops the empty piece left by the space after the colon; without it each
    // shape would begin with a nameless column. The loop takes each word by value because the
    // brackets are cut from it below.
    for (QString c : s.section(QLatin1Char(':'), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (c.startsWith(QLatin1Char('['))) {
            // Takes off both brackets: "[IdMov]" has 7 characters, and 5 of them from position 1
            // leave "IdMov".
            c = c.mid(1, c.size() - 2);
            f.clave << c.toLower();
        }
        // Reached by key columns too, already without brackets, so a key column is listed in both
        // places.
        f.columnas << c.toLower();
    }
    return f;
}

// Runs a query and collects the first column of its rows as lower-case text, in the order the
// query gives them. Lower case lets catalog names from both engines match the descriptions, but it
// also hides the case of stored data, so a test that cares about case has to read through valor()
// or a query of its own. NULL comes out as an empty text.
QStringList lista(const QString& sql, const QVariantList& v)
{
    QStringList r;
    QSqlQuery q = EjecutarSql(sql, v);
    while (q.next()) r << q.value(0).toString().toLower();
    return r;
}

// The fixture for tests that start from a schema already created: they write to the tables at
// once. Most upgrade tests here work backwards from it: they take away or rebuild what an older
// version lacked, write that version into VersionEsquema, call CrearBaseDatos() and compare the
// result with the current model.
class Esquema : public prueba::PruebaEsquema {
protected:
    // Reads a table's real shape from the engine's own catalog. A table that is not there gives
    // empty lists instead of an error, so comprobarFormas() reports it as a difference and goes on
    // to the next one.
    Forma enBase(const QString& tabla)
    {
        Forma f;
        f.tabla = tabla;
        if (esSqlite()) {
            // cid is the column's position in the table, so the list comes out in physical order.
            f.columnas = lista(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla});
            // In SQLite pk is 0 for a column outside the key and otherwise its place in the key
            // counted from 1. Sorting by pk gives the key's own order, which may differ from that
            // of the columns.
            f.clave = lista(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {tabla});
        } else {
            // PostgreSQL stores unquoted names in lower case, hence lower(?) on the name asked
            // for. current_schema() keeps out tables of the same name in other schemas of the
            // database.
            f.columnas = lista(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                              "current_schema() AND table_name = lower(?) ORDER BY ordinal_position"),
                               {tabla});
            // The key's columns are found through its constraint: table_constraints tells which
            // constraint is the primary key, key_column_usage lists its columns. The filter on the
            // type matters because unique constraints appear in the same views.
            f.clave = lista(QStringLiteral(
                                "SELECT k.column_name FROM information_schema.table_constraints t "
                                "JOIN information_schema.key_column_usage k ON k.constraint_name = t.constraint_name "
                                "AND k.table_schema = t.table_schema WHERE t.table_schema = current_schema() "
                                "AND t.table_name = lower(?) AND t.constraint_type = 'PRIMARY KEY' ORDER BY k.ordinal_position"),
                            {tabla});
        }
        return f;
    }

    // Compares each description with the database, columns and key apart. It takes a plain array
    // or a std::array of texts. The checks are EXPECT, so one run reports each table that differs,
    // with its name.
    void comprobarFormas(const auto& formas)
    {
        for (const char* texto : formas) {
            const Forma esperada = forma(texto);
            const Forma real = enBase(esperada.tabla);
            EXPECT_EQ(real.columnas, esperada.columnas) << esperada.tabla.toStdString();
            EXPECT_EQ(real.clave, esperada.clave) << esperada.tabla.toStdString();
        }
    }

    // Shorthand for a query that gives a single value, with the parameters optional.
    QVariant valor(const QString& sql, const QVariantList& v = {}) { return ValorSql(sql, v); }
};

/// An insert a unique index is to admit or refuse as a duplicate.
struct Insercion {
    // Names the case in the failure output.
    const char* caso;
    // The statement to run; one that inserts several rows counts as a single case, refused or
    // stored as a whole.
    const char* sql;
    // Whether the database must take the row; when false the refusal must be for a duplicate key.
    bool admitida;
};

// Runs the cases in order on the same database, so a row admitted by one case is there for those
// after it. The array goes by reference so that N is deduced and the caller gives no count.
template <size_t N> void comprobarInserciones(const Insercion (&casos)[N])
{
    for (const Insercion& c : casos) {
        SCOPED_TRACE(c.caso);
        bool admitida = true;
        try {
            EjecutarSql(QString::fromUtf8(c.sql));
        } catch (const ErrorBaseDatos& e) {
            // A refusal counts only when the engine reports a duplicate key. Without this check a
            // misspelled column or a missing table would pass for the index doing its work.
            admitida = false;
            EXPECT_TRUE(e.esClaveDuplicada()) << e.what();
        }
        EXPECT_EQ(admitida, c.admitida);
    }
}

// Checks both ways: each described table has the expected shape, and the database holds no table
// beyond the descriptions. A new table therefore fails this test until it is added to kTablas.
TEST_P(Esquema, TablasColumnasYClavesComoElModelo)
{
    comprobarFormas(kTablas);
    // The version table is expected by name but has no description, so its shape is not compared.
    QStringList esperadas{QStringLiteral("versionesquema")};
    for (const char* t : kTablas) esperadas << forma(t).tabla.toLower();
    QStringList reales;
    for (const QString& t : Dialecto::tablas()) reales << t.toLower();
    // SQLite makes this table by itself to remember the counters of AUTOINCREMENT keys; it is not
    // part of the model.
    reales.removeAll(QStringLiteral("sqlite_sequence"));
    // Both lists are sorted because the order in which an engine lists its tables means nothing
    // here.
    esperadas.sort();
    reales.sort();
    EXPECT_EQ(reales, esperadas);
}

// Inserts the same row twice without giving its key and expects the keys 1 and 2. This holds only
// while the tables start empty and nothing else writes to them.
TEST_P(Esquema, LasTablasDeIdentidadNumeranSusFilas)
{
    // Imagenes is an optional structure, so it has to be created before its insert can run.
    esquema::CrearEstructura(QStringLiteral("Imagenes"));
    // The order and the values matter for the last table: the cash and account lines carry
    // document 0, which leaves no row in MovDocPago. With a real document they would already have
    // used keys there, and its own rows would not read 1 and 2.
    const char* const inserciones[] = {
        "INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 10, 10, 1)",
        "INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 0, 1, 10, 10, 1)",
        "INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 1, 5, 0, '2027-01-31')",
        "INSERT INTO Imagenes (IdEntidad, Tipo, Imagen) VALUES (4, 3, NULL)",
        "INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('Nueva Resolución', '2026-01-01', '', 1, 100, 1)",
        "INSERT INTO MovDocPago (IdDocPago, IdDetMov, Origen, IdOrigen, Estado) VALUES (5, 1, 1, 1, 1)",
    };
    for (const char* s : inserciones) {
        const QString sql = QString::fromLatin1(s);
        // The third word of the statement is the table: in "INSERT INTO MovPuntos (IdCliente, ..."
        // the words 0 and 1 are INSERT and INTO. An insert added to the list has to keep this
        // form.
        const QString tabla = sql.section(QLatin1Char(' '), 2, 2);
        // The key's name comes from the catalog, so the list above needs no second column. A table
        // without a key gives an empty name here and the query below then fails.
        const QString clave = enBase(tabla).clave.value(0);
        EjecutarSql(sql);
        EjecutarSql(sql);
        EXPECT_EQ(lista(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(clave, tabla), {}),
                  (QStringList{QStringLiteral("1"), QStringLiteral("2")}))
            << tabla.toStdString();
    }
}

// Writes rows by position, without naming columns, and reads one value back by name. If a column
// were moved or put in the middle, such inserts would either fail or place values under the wrong
// names; this test shows both.
TEST_P(Esquema, InsercionesSinListaDeColumnasSiguenElOrdenDelModelo)
{
    const QDate hoy(2026, 12, 14);
    struct Caso {
        const char* tabla;
        QVariantList valores;
        // Picks columns that a shift would expose, such as one in the middle or near the end of
        // the row.
        const char* consulta; // what the row must read back as
        QVariant esperado;
    };
    // For example MovNtCredito takes 1, 9, 3, 12.5 as IdMovNC, IdMov, IdNtCredito and Monto, so
    // IdNtCredito must read 3. Swapping the two middle columns would give 9.
    const Caso casos[] = {
        // A log-in row: time with seconds and Tablas the number 0.
        {"Movimientos", {1, 0, 1, hoy, QStringLiteral("08:05:09"), 0, QStringLiteral("Inicio de sesión")},
         "SELECT Hora || '|' || Tablas FROM Movimientos WHERE IdMov = 1", QStringLiteral("08:05:09|0")},
        {"NSerie", {1, 3, 0, 0, 2, QStringLiteral("A100"), QStringLiteral("A199"), 1},
         "SELECT NSerieFin FROM NSerie WHERE IdNSerie = 1", QStringLiteral("A199")},
        {"MovPVNSerie", {7, 1, -57}, "SELECT Estado FROM MovPVNSerie WHERE IdDetMovPV = 7", -57},
        {"MovNtCredito", {1, 9, 3, 12.5}, "SELECT IdNtCredito FROM MovNtCredito WHERE IdMovNC = 1", 3},
        // A new order leaves delivery time and kind of service blank.
        {"ColaDeEntregas", {1, 0, 2, 1, hoy, QStringLiteral("10:15"), 1, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("Mesa 4")},
         "SELECT Observaciones FROM ColaDeEntregas WHERE IdOrdenCocina = 1", QStringLiteral("Mesa 4")},
        {"DetalleOrdenCocina", {1, 1, 3, 0, 2, QString(), 0, 1}, "SELECT OrdenLista FROM DetalleOrdenCocina WHERE IdDetOrdenCocina = 1", 1},
        {"OrdenesServicio", {1, 5, 9, 12, 3, 0, 0, QStringLiteral("No enciende"), QString(), QString(), QString(), hoy, hoy, 1, 0},
         "SELECT Problema FROM OrdenesServicio WHERE IdOrdenServicio = 1", QStringLiteral("No enciende")},
        {"Campos", {1, QStringLiteral("Correo"), 1, 1}, "SELECT Descrip FROM Campos WHERE IdCampo = 1", QStringLiteral("Correo")},
        {"DatosCampos", {1, 5, QStringLiteral("a@b.c")}, "SELECT Dato FROM DatosCampos WHERE IdIdentidad = 5", QStringLiteral("a@b.c")},
        // A register's invoice type starts at number 1 with automatic advance off.
        {"DocumentosRg", {3, 1, QStringLiteral("Factura"), 7, 0},
         "SELECT NDoc || '|' || Documento || '|' || TipoD || '|' || NAuto FROM DocumentosRg WHERE IdDocRg = 3",
         QStringLiteral("1|Factura|7|0")},
        {"PVentas", {1, QStringLiteral("Camión de Juan"), -7, 1}, "SELECT TipoPv FROM PVentas WHERE IdPVenta = 1", -7},
        {"Gastos", {1, QStringLiteral("Combustible"), 0}, "SELECT Gasto FROM Gastos WHERE IdGasto = 1", QStringLiteral("Combustible")},
        {"DetalleCombo", {4, 2, 3, 1, 0, 2, 7.5, 1}, "SELECT IdProSer FROM DetalleCombo WHERE IdProducto = 4", 3},
        {"VendedoresClientes", {3, 8}, "SELECT IdCliente FROM VendedoresClientes WHERE IdVendedor = 3", 8},
    };
    for (const Caso& c : casos) {
        // One mark per value: it starts with "?" and adds ",?" for each further one, so three
        // values give "?,?,?". A case needs at least one value.
        QString marcas = QStringLiteral("?");
        for (qsizetype i = 1; i < c.valores.size(); ++i) marcas += QStringLiteral(",?");
        // The exception is caught per case, so a table whose insert fails is named and the
        // remaining cases still run.
        try {
            EjecutarSql(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QLatin1String(c.tabla), marcas), c.valores);
            // Compared as text because the two engines may hand back a number under different
            // types.
            EXPECT_EQ(valor(QString::fromLatin1(c.consulta)).toString(), c.esperado.toString()) << c.tabla;
        } catch (const ErrorBaseDatos& e) {
            ADD_FAILURE() << c.tabla << ": " << e.what();
        }
    }
}

// Follows one cheque from a cash register to a bank account. Writing a detail line must by itself
// add a row to MovDocPago that says where the document is now; the test never writes to that table
// directly.
TEST_P(Esquema, MovDocPagoSigueAlDocumentoDeCajaABanco)
{
    using namespace codigos;
    // The document takes key 2 because a new database already holds documents 0 and 1.
    EjecutarSql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Estado) VALUES (2, 0, 551, '2026-12-20', 1)"));
    // The headers are written before their lines: a line does not say which register or account it
    // belongs to, so the place row has to take that from its header, here register 3 and, below,
    // account 6.
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, TipoM, Estado) VALUES (1, 1, 3, 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, TipoM, Estado) VALUES (1, 2, 6, 1, 1)"));
    // The three marks are the document, the form of payment and the document's state.
    const QString caja = QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                                        "VALUES (1, ?, ?, 100, 100, ?)");
    EjecutarSql(caja, {0, FormasPago::Efectivo, EstadosDocPago::EnCobro}); // cash: no document, no row
    // This is the second line of the register, so its key is 2, which the place row must carry as
    // IdDetMov.
    EjecutarSql(caja, {2, FormasPago::Cheque, EstadosDocPago::EnCobro});
    // The first line of the account table, so its key is 1 although it is the third line written
    // in the test.
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                               "VALUES (1, 2, ?, 100, 100, ?)"),
                {FormasPago::Cheque, EstadosDocPago::Cobrado});

    QStringList filas;
    // Ordered by the key of the place rows, since the order in which they were added is part of
    // what is checked.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMovDocPago, IdDocPago, IdDetMov, Origen, IdOrigen, Estado "
                                             "FROM MovDocPago ORDER BY IdMovDocPago"));
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 6; ++i) f << q.value(i).toString();
        filas << f.join(QLatin1Char(' '));
    }
    EXPECT_THAT(filas, ElementsAre(QStringLiteral("1 2 2 1 3 1"), QStringLiteral("2 2 1 2 6 4")));
    // The document's current place is its highest row: the bank line.
    EXPECT_EQ(valor(QStringLiteral("SELECT Origen FROM MovDocPago WHERE IdMovDocPago = "
                                   "(SELECT MAX(IdMovDocPago) FROM MovDocPago WHERE IdDocPago = 2)")).toInt(),
              OrigenesDocPago::Cuenta);
}

// Lines written many to a statement (a closing's documents, a reconciliation) place each
// document as lines written one by one do: one place row per line with a document, in the
// order the lines were written (not their keys' order), its register or account looked up,
// none when the movement is missing. SQLite keeps the per-line trigger, so the two engines
// agree only if PostgreSQL's per-statement copy stores the same rows.
void comprobarCopiaDeLineas()
{
    // Two headers in one statement, for registers 3 and 5, so that a wrong match between line and
    // header shows in the expected rows. The helper compares MovDocPago whole, so it must start on
    // a database without place rows.
    EjecutarSql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, TipoM, Estado) VALUES (1, 1, 3, 1, 1), (2, 1, 5, 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, TipoM, Estado) VALUES (1, 2, 6, 1, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCaja (IdDetMovCaja, IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                               "VALUES (30, 2, 7, 3, 10, 0, 1), (20, 1, 0, 1, 5, 0, 1), (10, 1, 5, 3, 8, 0, 4), "
                               "(25, 9, 8, 3, 2, 0, 1), (5, 1, NULL, 1, 1, 0, 1), (40, 1, 9, 3, 4, 0, 5)"));
    // Generated keys, in a written order unlike the source's keys, as a closing moves them on.
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) "
                               "SELECT 1, IdDocPago, IdPago, Monto, 0, 1 FROM DetalleMovCaja ORDER BY IdDetMovCaja DESC"));
    // Reads back which key each account line was given instead of assuming it, as "document:line".
    // The condition leaves out document 0 and also NULL, because a comparison with NULL is not
    // true in SQL.
    const QStringList cuenta = lista(QStringLiteral("SELECT IdDocPago || ':' || IdDetMovCuenta FROM DetalleMovCuenta "
                                                    "WHERE IdDocPago <> 0 ORDER BY IdDetMovCuenta"), {});
    // Of the six lines copied, those of documents 9, 7, 8 and 5 carry a document. It is an ASSERT
    // because the expected rows below are built from this list.
    ASSERT_EQ(cuenta.size(), 4);
    QStringList esperadas{QStringLiteral("7 30 1 5 1"), QStringLiteral("5 10 1 3 4"), QStringLiteral("8 25 1 -1 1"),
                          QStringLiteral("9 40 1 3 5")};
    // The copied lines follow the register's in MovDocPago: origin 2, account 6 and state 1 are
    // the same for each, so only document and line vary.
    for (const QString& c : cuenta)
        esperadas << QStringLiteral("%1 %2 2 6 1").arg(c.section(QLatin1Char(':'), 0, 0), c.section(QLatin1Char(':'), 1, 1));
    // COALESCE turns a missing register into -1. Joining a NULL with || would make the whole text
    // NULL and lose the other fields.
    EXPECT_EQ(lista(QStringLiteral("SELECT IdDocPago || ' ' || IdDetMov || ' ' || Origen || ' ' || COALESCE(IdOrigen, -1) "
                                   "|| ' ' || Estado FROM MovDocPago ORDER BY IdMovDocPago"), {}),
              esperadas);
}

// Runs the helper on a new database; the next test runs it again on an upgraded one, so both must
// store the same rows.
TEST_P(Esquema, VariasLineasDeUnaSentenciaSeUbicanEnSuOrden) { comprobarCopiaDeLineas(); }

// Version 10 placed documents line by line on PostgreSQL: the upgrade makes it one copy per
// statement, with the same rows, and drops the place rows' index that another one covers.
TEST_P(Esquema, LaVersion10UbicaLosDocumentosPorSentencia)
{
    // Counts indexes by name. SQLite keeps the name as it was written, so both sides are lowered;
    // PostgreSQL already stores it in lower case.
    const QString indices = esSqlite()
                                ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)")
                                : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower(?)");
    const QString cubierto = QStringLiteral("ix_MovDocPago_IdDocPago");
    // Checked first on a new database, which must not have the index either; otherwise its absence
    // after the upgrade would differ from a fresh schema.
    EXPECT_EQ(valor(indices, {cubierto}).toInt(), 0);
    EjecutarSql(QStringLiteral("CREATE INDEX ix_MovDocPago_IdDocPago ON MovDocPago (IdDocPago)"));
    const char* const disparadores[][2] = {{"trg_DetalleMovCaja_MovDocPago", "DetalleMovCaja"},
                                           {"trg_DetalleMovCuenta_MovDocPago", "DetalleMovCuenta"}};
    // How many triggers of the name are there per row (1) or per statement (0).
    const QString deClase = QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgrelid = to_regclass(?) AND tgname = lower(?) "
                                           "AND (tgtype & 1) = ?");
    // Only PostgreSQL needs its triggers put back to the older form; SQLite uses a trigger per
    // line in both versions.
    if (!esSqlite())
        for (const auto& d : disparadores) {
            const QString nombre = QLatin1String(d[0]), tabla = QLatin1String(d[1]);
            // The current trigger goes first because the older one takes the same name on the same
            // table.
            EjecutarSql(QStringLiteral("DROP TRIGGER %1 ON %2").arg(nombre, tabla));
            // The function trg_..._fn already exists and is reused: only the trigger is put back
            // to firing per row. The upgrade is recognised below by that same property.
            EjecutarSql(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW EXECUTE FUNCTION %1_fn()").arg(nombre, tabla));
            // Proves that the older state was really set up. If the triggers were still per
            // statement, the checks after the upgrade would pass without the upgrade having done
            // anything.
            ASSERT_EQ(valor(deClase, {tabla.toLower(), nombre, 1}).toInt(), 1);
        }
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 10"));
    // Stops the test if the upgrade throws, since what follows would be checked on a half-prepared
    // database.
    ASSERT_NO_THROW(esquema::CrearBaseDatos());
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    EXPECT_EQ(valor(indices, {cubierto}).toInt(), 0);
    // For fila 0 the count must be 1 and for fila 1 it must be 0, which is 1 - fila. Asking for
    // both catches an upgrade that adds the new trigger and leaves the old one, which would place
    // each document twice.
    if (!esSqlite()) {
        for (const auto& d : disparadores)
            for (int fila : {0, 1})
                EXPECT_EQ(valor(deClase, {QString::fromLatin1(d[1]).toLower(), QLatin1String(d[0]), fila}).toInt(), 1 - fila) << d[0];
    }
    // The catalog says what kind of trigger is there; this checks that it also stores the right
    // rows.
    comprobarCopiaDeLineas();
}

// Plain text columns compare, sort and match patterns without regard to case on both engines, and
// names that are keys collide in the same way. Queries in the program can then compare a text
// directly, without lowering either side.
TEST_P(Esquema, TextosSeComparanSinMayusculas)
{
    EjecutarSql(QStringLiteral("INSERT INTO Movimientos VALUES (1, 0, 1, '2026-12-14', '08:00:00', 0, 'Inicio de sesión')"));
    // A text written inside the statement must match just as one passed as a parameter does in the
    // next check.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = 'Inicio de Sesión'")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion = ?"), {QStringLiteral("INICIO DE SESIóN")})
                  .toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion LIKE ?"), {QStringLiteral("inicio%")}).toInt(), 1);

    // Inserted out of order and in mixed case. The values leave out the key: InsertarRegistro puts
    // it in front, and the 0 asks it to choose the next one.
    for (const char* nombre : {"beta", "Alfa", "GAMMA"})
        mdlPrincipal::InsertarRegistro(QStringLiteral("Familias"), QStringLiteral("IdFamilia"), 0,
                                       {QString::fromLatin1(nombre), 1});
    // By character codes the order would be Alfa, GAMMA, beta, since capitals come first. lista()
    // lowers the names, so what is checked here is the order and not the case kept.
    EXPECT_THAT(lista(QStringLiteral("SELECT Familia FROM Familias ORDER BY Familia"), {}),
                ElementsAre(QStringLiteral("alfa"), QStringLiteral("beta"), QStringLiteral("gamma")));
    // IN must follow the same rule as =.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Familias WHERE Familia IN ('ALFA', 'Beta')")).toInt(), 2);

    // Letters beyond ASCII match in either case too; wildcards and ESCAPE keep their meaning.
    for (const QString& n : {QStringLiteral("Árbol grande"), QStringLiteral("100% algodón"), QStringLiteral("Ñandú")})
        mdlPrincipal::InsertarRegistro(QStringLiteral("Marcas"), QStringLiteral("IdMarca"), 0, {n, 1});
    // With ! as the escape, "_00!%%" reads as one character, "00", a real percent sign and then
    // anything, and matches "100% algodón". "1_0!%" ends at the percent sign, so the same text
    // does not match. "ñAND_" needs ñ to match Ñ and lets _ stand for ú.
    const struct {
        QString patron;
        int filas;
    } como[] = {
        {QStringLiteral("árbol%"), 1}, {QStringLiteral("%ALGODÓN"), 1}, {QStringLiteral("ñAND_"), 1},
        {QStringLiteral("%a%"), 3},    {QStringLiteral("_00!%%"), 1},   {QStringLiteral("1_0!%"), 0},
        {QStringLiteral("%x%"), 0},
    };
    for (const auto& c : como)
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Marcas WHERE Marca LIKE ? ESCAPE '!'"), {c.patron}).toInt(), c.filas)
            << c.patron.toStdString();

    // A setting's name is its key whatever its case.
    EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor, Tipo) VALUES ('Taller', '1', 1)"));
    // The name differs from the stored one only in case, so the primary key must refuse it.
    // Otherwise one setting could hold two values.
    EXPECT_THROW(EjecutarSql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor, Tipo) VALUES ('TALLER', '0', 1)")),
                 ErrorBaseDatos);
}

// The exception to the rule of the previous test: Clave and Permisos compare exactly with = on
// both engines. A stored password that differs in case is another password, so these two columns
// must not take on the collation of the other texts.
TEST_P(Esquema, ClavesYPermisosDistinguenMayusculas)
{
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET Clave = 'AbC', Permisos = 'VentCaja' WHERE IdUsuario = 1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Clave = 'abc'")).toInt(), 0);
    // The one result here that depends on the engine: 'VentCaja' contains "Caja", which matches
    // '%CAJA%' only where LIKE ignores case. Code that must behave the same on both should not
    // search rights with LIKE.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Permisos LIKE '%CAJA%'")).toInt(),
              esSqlite() ? 1 : 0); // SQLite's LIKE ignores case; readers match rights in the program
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Permisos = 'ventcaja'")).toInt(), 0);
}

// Checks the rows that a new database brings and that the program refers to by fixed keys.
// Changing one of these keys means changing the constants that name it as well.
TEST_P(Esquema, LaBaseNuevaTraeLasFilasIniciales)
{
    using namespace codigos;
    // A new database is recorded at the current version at once, so no upgrade step applies to it
    // later.
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    // Looked up by name so that the key itself can be checked against the constant.
    QSqlQuery u = EjecutarSql(QStringLiteral("SELECT IdUsuario, Usuario, Clave, Estado FROM Usuarios WHERE Nombre = 'Administrador'"));
    ASSERT_TRUE(u.next());
    EXPECT_EQ(u.value(0).toInt(), Iniciales::Administrador);
    EXPECT_EQ(u.value(1).toString(), QStringLiteral("Administrador"));
    EXPECT_TRUE(u.value(2).toString().isEmpty()) << "the administrator must set his password";
    EXPECT_EQ(u.value(3).toInt(), EstadosUsuario::Activo);

    // Each query gives one value, compared as text; joining columns with '|' checks several of
    // them at once. The rows with key 0 in DocPago and Emisores let lines without a document or
    // issuer still find a row when tables are joined.
    const struct {
        const char* consulta;
        const char* esperado;
    } filas[] = {
        {"SELECT COUNT(*) FROM Lotes WHERE IdLote = 1", "1"},
        // The cash desk's unnumbered sale, and the numbered one a counter sells with.
        {"SELECT Documento || '|' || TipoD FROM DocumentosRg WHERE IdDocRg = 1", "Venta|0"},
        {"SELECT Documento || '|' || TipoD || '|' || NDoc FROM DocumentosRg WHERE IdDocRg = 2", "Factura|2|1"},
        {"SELECT IdEmisor FROM DocPago WHERE IdDocPago = 0", "0"},
        {"SELECT COUNT(*) FROM Emisores WHERE IdEmisor = 0", "1"},
        {"SELECT COUNT(*) FROM DocPago WHERE IdDocPago = 1", "1"},
        {"SELECT Pago FROM Pagos WHERE IdPago = 1", "Efectivo"},
        {"SELECT COUNT(*) FROM Pagos WHERE IdPago IN (3, 5, 6, 8)", "4"},
        {"SELECT COUNT(*) FROM EstadosOrdenS WHERE IdEstado = 0", "1"},
        {"SELECT COUNT(*) FROM ProSer WHERE IdTipo IN (1, 2)", "2"},
        {"SELECT Nit FROM Clientes WHERE IdCliente = 1", "C/F"},
    };
    for (const auto& f : filas) EXPECT_EQ(valor(QString::fromLatin1(f.consulta)).toString(), QLatin1String(f.esperado)) << f.consulta;

    // Key 1 is taken, so a new payment document never reads as "paid directly".
    EXPECT_EQ(mdlPrincipal::InsertarRegistro(QStringLiteral("DocPago(IdDocPago,IdEmisor,NDoc,FechaV,Estado)"),
                                             QStringLiteral("IdDocPago"), 0, {0, 15, QDate(2026, 12, 1), 1}),
              2);
}

// The program may call CrearBaseDatos() on a database already in use, so it must leave alone
// whatever the user changed, deleted or added since.
TEST_P(Esquema, CrearDeNuevoNoTocaLoQueHay)
{
    // A password that was set must not go back to the empty one of a new database.
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET Nombre = 'Administrador', Clave = 'hash' WHERE IdUsuario = 1"));
    // A deleted initial row must stay deleted: initial rows are for a new database, not something
    // to restore at each start.
    EjecutarSql(QStringLiteral("DELETE FROM Pagos WHERE IdPago = 7"));
    EjecutarSql(QStringLiteral("INSERT INTO Familias VALUES (1, 'Bebidas', 1)"));
    // Called twice, first on the open connection and then after reabrir(), so that the second call
    // cannot lean on anything remembered from the first.
    esquema::CrearBaseDatos();
    reabrir();
    esquema::CrearBaseDatos();
    EXPECT_EQ(valor(QStringLiteral("SELECT Clave FROM Usuarios WHERE IdUsuario = 1")).toString(), QStringLiteral("hash"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Pagos WHERE IdPago = 7")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Familias")).toInt(), 1);
    // Still one user: the administrator is not added a second time.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Usuarios")).toInt(), 1);
}

// A database written by a newer program must be refused, because this one does not know what
// changed in it. The recorded version must also stay, so that the newer program can go on using
// it.
TEST_P(Esquema, UnEsquemaMasNuevoSeRechazaSinCambios)
{
    // One above the current version, so the test stays true when kVersionActual grows.
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = ?"), {esquema::kVersionActual + 1});
    EXPECT_THROW(esquema::CrearBaseDatos(), ErrorBaseDatos);
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual + 1);
}

// A database of an earlier version gains the closing's indexes when the program starts on it:
// the documents' newest place, the documents held by state, a register's day; and the
// reports' indexes: a month of sales by state, a product's stock lines in order, a commission
// plan's row by kind and entity; and every table of a number series, by document and number.
TEST_P(Esquema, LaVersionAnteriorGanaLosIndicesDelCorte)
{
    const QString sql = esSqlite()
                            ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)")
                            : QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = lower(?)");
    // For each index, the recorded version the database is set back to before the upgrade that
    // must bring the index back.
    const struct {
        const char* indice;
        int version;
    } casos[] = {{"ix_MovDocPago_Ultimo", 2},
                 {"ix_DocPago_Estado", 3},
                 {"ix_MovCaja_CajaFecha", 3},
                 {"ix_Ventas_FechaEstado", 8},
                 {"ix_DetalleMovPVenta_ProductoLinea", 8},
                 {"ix_DetalleComision_Plan", 9},
                 {"ix_MovPVenta_Documento", 19},
                 {"ix_MovCaja_Documento", 19},
                 {"ix_AbonosP_Documento", 19},
                 {"ix_AbonosC_Documento", 19},
                 {"ix_OrdenesServicio_Documento", 19},
                 {"ix_Compras_Documento", 19}};
    // Each turn removes a single index and goes back to an early version while everything else is
    // already current. The upgrade steps after that version therefore run over tables, columns and
    // indexes that exist, and must accept them.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        const QString indice = QLatin1String(c.indice);
        // Also catches a misspelled name in the list: without it the DROP would fail with a less
        // clear error.
        ASSERT_EQ(valor(sql, {indice}).toInt(), 1);
        EjecutarSql(QStringLiteral("DROP INDEX ") + indice);
        EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = ?"), {c.version});
        esquema::CrearBaseDatos();
        EXPECT_EQ(valor(sql, {indice}).toInt(), 1);
        EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    }
}

// A database from before operations kept what they took from other documents gains the table
// their annulments read.
TEST_P(Esquema, LaVersionAnteriorGanaDocumentosTomados)
{
    // Setting the version back is not enough: the table must really be missing, or its presence
    // afterwards would prove nothing.
    EjecutarSql(QStringLiteral("DROP TABLE DocumentosTomados"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 16"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    // The upgraded table must match the description in kTablas. A column added to the model has to
    // be added in both places.
    comprobarFormas(std::array{"DocumentosTomados: [IdMov] [Tipo] [IdDocumento] Cantidad Anterior"});
}

// A database from before collected payments kept their balance in collection gains the table
// the collection's annulment reads.
TEST_P(Esquema, LaVersionAnteriorGanaLosSaldosEnCobro)
{
    // Removed together with the version change below, so the database looks as it did at version
    // 21 for this table.
    EjecutarSql(QStringLiteral("DROP TABLE SaldosEnCobro"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 21"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"SaldosEnCobro: [Parte] [IdAbono] Saldo"});
}

// A database of the version before seller codes were unique and service orders had change
// stamps: two sellers sharing a code keep it, a third is refused; the stamps' table appears.
TEST_P(Esquema, LaVersionAnteriorGanaCodigosDeVendedorYSellosDeOrdenes)
{
    // A service order's stamp lives in a table of its own, with the order's key as its key, so
    // OrdenesServicio keeps its columns.
    EjecutarSql(QStringLiteral("DROP TABLE CambiosOrdenS"));
    // The index has to go before the insert below, which stores the code '7' twice.
    EjecutarSql(QStringLiteral("DROP INDEX ux_Vendedores_Codigo"));
    // Sellers 2 and 3 share a code, which the upgrade must accept and keep. Sellers 4 and 5 have
    // none, and two NULL codes must not count as a repetition.
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Codigo) VALUES (2, 'A', '7'), (3, 'B', '7'), (4, 'C', NULL), (5, 'D', NULL)"));
    // Three clients to tell the cases apart: -2 is a route seller's with "C/F", -3 a route
    // seller's with a number of its own, and 20 an ordinary client with "C/F". Only the first may
    // change in the upgrade.
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Nit) VALUES (-2, 1, 'Ruta A', 'C/F'), (-3, 1, 'Ruta B', '55'), "
                               "(20, 1, 'Sin Nit', 'C/F')"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 11"));
    esquema::CrearBaseDatos();
    // A route seller's own client gives the final consumer's "C/F" back; other clients keep it.
    EXPECT_EQ(valor(QStringLiteral("SELECT Nit FROM Clientes WHERE IdCliente = -2")).toString(), QString());
    // A real number must stay, even on a route seller's client: the upgrade looks at the value as
    // well as at the kind of client.
    EXPECT_EQ(valor(QStringLiteral("SELECT Nit FROM Clientes WHERE IdCliente = -3")).toString(), QStringLiteral("55"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nit FROM Clientes WHERE IdCliente = 20")).toString(), QStringLiteral("C/F"));
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"CambiosOrdenS: [IdOrdenServicio] Cambio"});
    // The third seller with '7' is refused although two already share it. An empty code is
    // admitted, so "no code" may be stored as an empty text or as NULL.
    const Insercion casos[] = {
        {"un código repetido", "INSERT INTO Vendedores (IdVendedor, Nombres, Codigo) VALUES (6, 'E', '7')", false},
        {"otro código", "INSERT INTO Vendedores (IdVendedor, Nombres, Codigo) VALUES (7, 'F', '8')", true},
        {"sin código", "INSERT INTO Vendedores (IdVendedor, Nombres, Codigo) VALUES (8, 'G', '')", true},
    };
    comprobarInserciones(casos);
}

// A database of the version before purchases and receipts kept the costs they replace gains
// the table.
TEST_P(Esquema, LaVersionAnteriorGanaLosCostosReemplazados)
{
    EjecutarSql(QStringLiteral("DROP TABLE CambiosCosto"));
    // From version 16 the table is created and the later steps for its added columns also run.
    // Whichever of them adds a column, the result must have the physical order of a new database,
    // which comprobarFormas() compares.
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 16"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"CambiosCosto: [IdMov] [Paso] IdProducto IdPrecio Anterior Nuevo Orden Regla Cantidad Importe Existencia Entrada"});
}

// A database whose cost steps lack the order of the writes gains it, each figure's steps
// numbered as their keys were, the rule left unknown (a later write still refuses their
// annulment); from then on a figure takes each number once.
TEST_P(Esquema, LosCostosReemplazadosGananSuOrden)
{
    // The current table has the columns this upgrade must add, so it is replaced by the older
    // form, with its key on movement and step.
    EjecutarSql(QStringLiteral("DROP TABLE CambiosCosto"));
    EjecutarSql(QStringLiteral("CREATE TABLE CambiosCosto (IdMov INTEGER NOT NULL, Paso INTEGER NOT NULL, IdProducto INTEGER NOT NULL, "
                               "IdPrecio INTEGER NOT NULL, Anterior NUMERIC(19,4), Nuevo NUMERIC(19,4), PRIMARY KEY (IdMov, Paso))"));
    // The older index on product and price, which was not unique; it is put back so that the
    // upgrade meets the table as it was.
    EjecutarSql(QStringLiteral("CREATE INDEX ix_CambiosCosto_Item ON CambiosCosto (IdProducto, IdPrecio)"));
    // A figure is a product with a price key, where 0 in IdPrecio goes with the product's own
    // cost. Step 0 is the row that marks a movement as one that kept its steps. The rows go in
    // with movement 8 before 3, so numbering by order of insertion would give a different result.
    EjecutarSql(QStringLiteral("INSERT INTO CambiosCosto VALUES (8, 0, 0, 0, NULL, NULL), (8, 1, 1, 0, 5, 6), (8, 2, 1, 0, 6, 7), "
                               "(8, 3, 1, 4, 9, 10), (3, 0, 0, 0, NULL, NULL), (3, 1, 1, 0, 4, 5), (9, 1, 2, 0, 1, 2)"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 20"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"CambiosCosto: [IdMov] [Paso] IdProducto IdPrecio Anterior Nuevo Orden Regla Cantidad Importe Existencia Entrada"});
    QStringList filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMov, Paso, Orden, Regla FROM CambiosCosto ORDER BY IdMov, Paso"));
    while (q.next())
        filas << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    // Figure (1, 0) has the steps 3/1, 8/1 and 8/2, numbered 1, 2 and 3. Step 8/3 belongs to price
    // 4 and starts again at 1, as does 9/1 for product 2. The marks with step 0 keep order 0, and
    // Regla is 0 throughout.
    EXPECT_EQ(filas, (QStringList{"3 0 0 0", "3 1 1 0", "8 0 0 0", "8 1 2 0", "8 2 3 0", "8 3 1 0", "9 1 1 0"}));
    // Order 3 is taken for figure (1, 0) but free for (1, 4). The last case repeats product 0,
    // price 0 and order 0 of the other marks and must be admitted, so the unique index must leave
    // out rows with step 0.
    const Insercion casos[] = {
        {"el mismo orden de la misma cifra", "INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Orden) VALUES (10, 1, 1, 0, 3)", false},
        {"el mismo orden de otra cifra", "INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Orden) VALUES (10, 2, 1, 4, 3)", true},
        {"otra marca", "INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio) VALUES (10, 0, 0, 0)", true},
    };
    comprobarInserciones(casos);
}

// A database whose cost steps lack the stock an average met and the goods their operation put
// into stock gains both; the steps already written know neither (NULL), so that an average
// written after them still refuses their annulment.
TEST_P(Esquema, LaVersionAnteriorGanaLaExistenciaDeLosCostos)
{
    // Rebuilt with the order and the rule but without Existencia and Entrada, the two columns this
    // upgrade adds.
    EjecutarSql(QStringLiteral("DROP TABLE CambiosCosto"));
    EjecutarSql(QStringLiteral("CREATE TABLE CambiosCosto (IdMov INTEGER NOT NULL, Paso INTEGER NOT NULL, IdProducto INTEGER NOT NULL, "
                               "IdPrecio INTEGER NOT NULL, Anterior NUMERIC(19,4), Nuevo NUMERIC(19,4), Orden INTEGER NOT NULL DEFAULT 0, "
                               "Regla SMALLINT NOT NULL DEFAULT 0, Cantidad NUMERIC(19,6), Importe NUMERIC(19,4), PRIMARY KEY (IdMov, Paso))"));
    // Dropping the table took its index along, so it is created again as part of the older state.
    // It covers steps above 0 only, because the marks with step 0 all share one order.
    EjecutarSql(QStringLiteral("CREATE UNIQUE INDEX ux_CambiosCosto_Orden ON CambiosCosto (IdProducto, IdPrecio, Orden) WHERE Paso > 0"));
    EjecutarSql(QStringLiteral("INSERT INTO CambiosCosto VALUES (8, 0, 0, 0, NULL, NULL, 0, 0, NULL, NULL), (8, 1, 1, 0, 5, 6, 1, 1, 10, 70)"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 22"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"CambiosCosto: [IdMov] [Paso] IdProducto IdPrecio Anterior Nuevo Orden Regla Cantidad Importe Existencia Entrada"});
    // Both rows, the mark and the step, must have NULL and not 0: a 0 would claim that the stock
    // was known and empty.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CambiosCosto WHERE Existencia IS NULL AND Entrada IS NULL")).toInt(), 2);
}

// A database from before sales kept the rule of their points gains the columns; the rows already
// there know none (NULL), so that a return of those sales counts by the rule of its day.
TEST_P(Esquema, LaVersionAnteriorGanaLaReglaDeLosPuntos)
{
    // The three are the last columns of their tables, so when the upgrade adds them at the end the
    // physical order is again that of a new database.
    for (const char* c : {"MovPuntos DROP COLUMN Factor", "MovPuntos DROP COLUMN IdMovEntera", "DetalleVenta DROP COLUMN PuntosU"})
        EjecutarSql(QStringLiteral("ALTER TABLE ") + QString::fromLatin1(c));
    // Written before the upgrade, without the new columns, to see what existing rows receive.
    EjecutarSql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 1, 5, 0, '2027-01-31')"));
    EjecutarSql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto) "
                               "VALUES (1, 1, 1, 10, 0, 2, 70)"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 24"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"MovPuntos: [IdMovPunto] IdCliente IdMov Debe Haber FechaV Factor IdMovEntera",
                               "DetalleVenta: [IdDetalleV] IdVenta IdTipo IdProSer IdDerivado Cantidad Monto Descuento Costo Valor1 IdPrecio PuntosU"});
    // A default such as 0 would read as a rule that gives no points; NULL keeps "not known" apart
    // from it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MovPuntos WHERE Factor IS NULL AND IdMovEntera IS NULL")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta WHERE PuntosU IS NULL")).toInt(), 1);
}

// A database of the version before the marks: each live operation that moved a product's stock
// in a warehouse or sales floor without a step of its cost gets a mark where its movement key
// falls among that cost's steps (after the last step of a lower key, marks of one place in key
// order), a purchase without the row of its steps one of its own kind; the steps after it are
// numbered on. An annulled movement, goods into a branch, a line that moved no stock and an
// operation with a step get none. The stock an average met and what an operation moved, kept
// in cost units of six decimals, go to base units.
TEST_P(Esquema, LaVersionAnteriorGanaLasMarcasDeLosCostos)
{
    // One statement per text, run in order. They set up two products, UBase 1 and 12, so that the
    // change of units shows on the second while the first keeps its figures.
    for (const char* fila : {
             "INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1), (4, 'Sucursal', 4, 1)",
             "INSERT INTO Productos (IdProducto, Producto, Costo, UBase) VALUES (1, 'Aceite', 5, 1), (2, 'Bebida', 24, 12)",
             // 10: a purchase from before cost steps; 20 and 40: purchases with theirs; 30 and
             // 60: sales; 35: a sale annulled; 36: a transfer of 2 to the branch; 37: a line
             // that moved no stock; 50: a sale of Bebida that marked its place.
             "INSERT INTO Compras (IdCompra, IdMov, Estado) VALUES (1, 10, 1), (2, 20, 1), (3, 40, 1)",
             "INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, TipoM, Estado) VALUES (1, 10, 1, 1, 1), (2, 20, 1, 1, 1), "
             "(3, 30, 1, 2, 1), (4, 35, 1, 2, 0), (5, 36, 1, 2, 1), (6, 36, 4, 1, 1), (7, 37, 1, 2, 1), (8, 40, 1, 1, 1), "
             "(9, 50, 1, 2, 1), (10, 60, 1, 2, 1)",
             "INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Valor1) VALUES (1, 1, 1, 10, NULL), "
             "(2, 2, 1, 10, NULL), (3, 3, 1, 5, NULL), (4, 4, 1, 3, NULL), (5, 5, 1, 2, NULL), (6, 6, 1, 2, NULL), "
             "(7, 7, 1, 4, 'SinExistencia'), (8, 8, 1, 10, NULL), (9, 8, 2, 1, NULL), (10, 9, 2, 2, NULL), (11, 10, 1, 1, NULL)",
             "INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Anterior, Nuevo, Orden, Regla, Cantidad, Importe, "
             "Existencia, Entrada) VALUES (20, 0, 0, 0, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL), "
             "(20, 1, 1, 0, 5, 6, 1, 1, 10, 70, 10, 10), (40, 0, 0, 0, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL), "
             "(40, 1, 1, 0, 6, 7, 2, 1, 10, 90, 13, 10), (40, 2, 2, 0, 24, 25, 1, 1, 0.083333, 3, 2.166667, 0.083333), "
             "(50, 1, 2, 0, NULL, NULL, 2, 7, NULL, NULL, NULL, -0.166667), (-1, 3, 1, 0, 7, 8, 3, 6, NULL, NULL, NULL, 0)",
         })
        EjecutarSql(QString::fromUtf8(fila));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 24"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    QStringList filas;
    // Reads the steps in the order of each figure. ROUND limits the decimals so that both engines
    // give the same text.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Orden, IdMov, Paso, Regla, ROUND(Entrada, 6), ROUND(Existencia, 6) "
                                             "FROM CambiosCosto WHERE Paso > 0 ORDER BY IdProducto, Orden"));
    while (q.next()) {
        QStringList f;
        // NULL is written as "-" to tell it from 0. Going through double makes 10 and 10.000000
        // read the same.
        for (int i = 0; i < 7; ++i) f << (q.value(i).isNull() ? QStringLiteral("-") : QString::number(q.value(i).toDouble()));
        filas << f.join(QLatin1Char(' '));
    }
    // Fields: product, order, movement, step, rule, entered, stock. Product 1 had the orders 1, 2,
    // 3 for movements 20, 40 and -1; the marks of 10, 30, 36 and 60 push them to 2, 5 and 7.
    // Purchase 10 gets rule 9 and the others 8. The transfer shows only the -2 that left the
    // warehouse. For product 2, 0.083333 × 12 is 0.999996 and must come out as 1, and 2.166667 ×
    // 12 as 26.
    EXPECT_EQ(filas, (QStringList{"1 1 10 1 9 10 -", "1 2 20 1 1 10 10", "1 3 30 1 8 -5 -", "1 4 36 1 8 -2 -", "1 5 40 1 1 10 13",
                                  "1 6 60 1 8 -1 -", "1 7 -1 3 6 0 -", "2 1 40 2 1 1 26", "2 2 50 1 7 -2 -"}));
    // Product 1 now ends at order 7, so 7 is refused and 8 is the next free one. This shows that
    // the unique index is in force after the renumbering.
    const Insercion casos[] = {
        {"el mismo orden de la misma cifra", "INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Orden) VALUES (70, 1, 1, 0, 7)", false},
        {"el siguiente", "INSERT INTO CambiosCosto (IdMov, Paso, IdProducto, IdPrecio, Orden) VALUES (70, 1, 1, 0, 8)", true},
    };
    comprobarInserciones(casos);
}

// A database from before the highest number stored under each document was kept gains it,
// computed from every table of the series (a sale's number only when it is a plain number), and
// the writes that keep it from then on.
TEST_P(Esquema, LaVersionAnteriorGanaElNumeroMaximoDeCadaDocumento)
{
    // The triggers go before the table they write to; left in place, they would fire on the
    // inserts below with the table gone. SQLite has one trigger for inserts and one for updates,
    // PostgreSQL a single one for both.
    for (const char* t : {"Ventas", "MovPVenta", "MovCaja", "AbonosP", "AbonosC", "OrdenesServicio"}) {
        const QString tabla = QLatin1String(t);
        if (esSqlite()) {
            for (const char* suceso : {"ins", "upd"})
                EjecutarSql(QStringLiteral("DROP TRIGGER trg_%1_NDocMaximo_%2").arg(tabla, QLatin1String(suceso)));
        } else {
            EjecutarSql(QStringLiteral("DROP TRIGGER trg_%1_NDocMaximo ON %1").arg(tabla));
        }
    }
    EjecutarSql(QStringLiteral("DROP TABLE NumerosDocumento"));
    // Rows of three documents in every table of the series; a sale's number that is no plain
    // number, a header without one and rows of no document count for none.
    for (const char* fila : {"INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (40, 1, 'Factura B', 2, 1), "
                             "(41, 1, 'Recibo', 5, 1), (42, 1, 'Orden', 7, 0)",
                             "INSERT INTO Ventas (IdVenta, IdDocRg, NDoc) VALUES (1, 40, '15'), (2, 40, 'F-900'), (3, 40, 'abc'), (4, 1, '70')",
                             "INSERT INTO MovPVenta (IdMovPV, IdDocRg, NDoc) VALUES (1, 40, 12), (2, 41, 3), (3, 42, NULL)",
                             "INSERT INTO MovCaja (IdMovCaja, IdDocRg, NDoc) VALUES (1, 41, 30)",
                             "INSERT INTO AbonosP (IdMov, IdCuenta, IdDocRg, NDoc) VALUES (1, 1, 41, 31)",
                             "INSERT INTO AbonosC (IdMov, IdCuenta, IdDocRg, NDoc) VALUES (1, 1, 42, 7)",
                             "INSERT INTO OrdenesServicio (IdOrdenServicio, IdDocRg, NDoc) VALUES (1, 42, 9)"})
        EjecutarSql(QString::fromLatin1(fila));
    // The numbers above were stored with no triggers, so the maxima read below can only come from
    // the upgrade's own computation.
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 23"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    // Gives "document maximum" per row; used after the upgrade and again after further writes.
    const auto maximos = [] {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, NDocMaximo FROM NumerosDocumento ORDER BY IdDocRg"));
        while (q.next()) r << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        return r;
    };
    // Document 40 has 15 in Ventas and 12 in MovPVenta, and 'F-900' and 'abc' do not count, so 15.
    // Document 41 has 3, 30 and 31, so 31. Document 42 has a NULL, 7 and 9, so 9. Document 1 gets
    // no row although a sale carries number 70 under it.
    EXPECT_EQ(maximos(), (QStringList{"40 15", "41 31", "42 9"}));
    // Three kinds of write: the first number of a document without a row, an update that raises a
    // maximum, and an insert below the maximum.
    for (const char* escritura : {"INSERT INTO Ventas (IdVenta, IdDocRg, NDoc) VALUES (5, 2, '5')",
                                  "UPDATE AbonosC SET NDoc = 60 WHERE IdDocRg = 42",
                                  "INSERT INTO MovCaja (IdMovCaja, IdDocRg, NDoc) VALUES (2, 41, 4)"})
        EjecutarSql(QString::fromLatin1(escritura));
    // Document 2 gains its row, 42 rises to 60 and 41 stays at 31, because 4 is lower. A maximum
    // never goes down through a lower number.
    EXPECT_EQ(maximos(), (QStringList{"2 5", "40 15", "41 31", "42 60"}));
}

// A database whose triggers took a document's highest number at every number stored, the
// numbers it already covered included (an annulment's), gains those of a new database.
TEST_P(Esquema, LaVersionAnteriorGanaLosDisparadoresDelNumeroMaximo)
{
    // Gives name and body of each trigger, to compare texts. In PostgreSQL the body is in the
    // function that the trigger calls, so the functions are read there instead of the triggers.
    const auto disparadores = [this] {
        QStringList r;
        QSqlQuery q = EjecutarSql(esSqlite() ? QStringLiteral("SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'trigger' "
                                                              "AND name LIKE 'trg%NDocMaximo%' ORDER BY name")
                                             : QStringLiteral("SELECT p.proname || ' ' || p.prosrc FROM pg_proc p "
                                                              "WHERE p.pronamespace = current_schema()::regnamespace "
                                                              "AND p.proname LIKE 'trg%ndocmaximo_fn' ORDER BY 1"));
        while (q.next()) r << q.value(0).toString();
        return r;
    };
    const QStringList nuevos = disparadores();
    // An empty list would make the final comparison true without comparing anything, for instance
    // after a change in the triggers' names.
    ASSERT_FALSE(nuevos.isEmpty());
    // Two of the series' tables are given the older triggers; the others keep the current ones, so
    // the upgrade must also cope with a mix.
    for (const char* t : {"MovPVenta", "MovCaja"}) {
        const QString tabla = QLatin1String(t);
        // The older condition asks only for a document above 1 and a number, not whether the
        // stored maximum already covers that number.
        Dialecto::ejecutarGuion(Dialecto::disparadorAlConfirmar(QStringLiteral("trg_%1_NDocMaximo").arg(tabla), tabla,
                                                                QStringLiteral("IdDocRg, NDoc"),
                                                                QStringLiteral("NEW.IdDocRg > 1 AND NEW.NDoc IS NOT NULL"),
                                                                esquema::ElevarNumeroMaximo(QStringLiteral("NEW.IdDocRg"), QStringLiteral("NEW.NDoc"))));
    }
    // Makes sure the texts now differ. If the older form were the same as the new one, the
    // comparison after the upgrade would prove nothing.
    ASSERT_NE(disparadores(), nuevos);
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 25"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    // Compares all the texts, so the triggers must be equal to those of a new database and not
    // merely exist.
    EXPECT_EQ(disparadores(), nuevos);
}

// A database of the version before the documents' key: the rows keep their product, name and
// path and are numbered; the next row takes the next number and the table looks as a new one.
TEST_P(Esquema, LosDocumentosGananSuClave)
{
    // The current table already has its key, so it is replaced by the older one, which had none.
    EjecutarSql(QStringLiteral("DROP TABLE Documentacion"));
    EjecutarSql(QStringLiteral("CREATE TABLE Documentacion (IdProducto INTEGER, Documento VARCHAR(200), Archivo VARCHAR(1000))"));
    EjecutarSql(QStringLiteral("CREATE INDEX ix_Documentacion_IdProducto ON Documentacion (IdProducto)"));
    // Two rows share a product, so the product could not serve as key. The path with an apostrophe
    // shows that the rows are carried over with their text intact.
    EjecutarSql(QStringLiteral("INSERT INTO Documentacion VALUES (7, 'Manual', '/d/m.pdf'), (7, 'Ficha', '/d/f.pdf'), "
                               "(9, 'Garantía', '/d/g''s.pdf')"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 5"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"Documentacion: [IdDoc] IdProducto Documento Archivo"});
    // Without a key in the insert the database must give 4. This shows that the numbering goes on
    // after the copied rows and does not start again at 1.
    EjecutarSql(QStringLiteral("INSERT INTO Documentacion (IdProducto, Documento, Archivo) VALUES (9, 'Foto', '/d/x.jpg')"));
    QStringList filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDoc, IdProducto, Documento, Archivo FROM Documentacion ORDER BY IdDoc"));
    while (q.next())
        filas << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                    q.value(3).toString());
    // The rows keep the order in which they were written, 1 to 3, and each still has its own
    // product, name and path.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("1 7 Manual /d/m.pdf"), QStringLiteral("2 7 Ficha /d/f.pdf"),
                                  QStringLiteral("3 9 Garantía /d/g's.pdf"), QStringLiteral("4 9 Foto /d/x.jpg")}));
}

// A database of an earlier version that already holds a client code or a client note number
// twice is upgraded all the same: the rows stay, and from then on the database refuses a value
// stored twice (codes compared without regard to case; annulled credit notes and empty codes
// are free to repeat).
TEST_P(Esquema, LaVersionAnteriorGanaLosIndicesUnicosConRepetidos)
{
    // With these indexes in place the repeated rows below could not be stored.
    for (const char* i : {"ux_Clientes_Codigo", "ux_NotasCredito_NDocCliente", "ux_NotasDebito_NDocCliente"})
        EjecutarSql(QStringLiteral("DROP INDEX ") + QLatin1String(i));
    // 'X1' and 'x1' are the same code here, since codes compare without case. The two empty codes
    // must not count as repeated.
    EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Codigo) VALUES (2, 1, 'A', 'X1'), (3, 1, 'B', 'x1'), "
                               "(4, 1, 'C', ''), (5, 1, 'D', '')"));
    // Tipo 2 is a client's note and 1 a supplier's. Number 7 is on notes of clients 2 and 3, so
    // the client is no part of what must be unique. Number 8 is on an annulled note, Estado 0.
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (1, 2, 7, 1, 1, 2), (2, 3, 7, 1, 1, 2), "
                               "(3, 3, 8, 1, 0, 2), (4, 7, 7, 1, 1, 1)"));
    // The second debit note with number 7 is annulled and still counts as repeated, unlike a
    // credit note.
    EjecutarSql(QStringLiteral("INSERT INTO NotasDebito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (1, 2, 7, 1, 1, 2), (2, 3, 7, 1, 0, 2)"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 4"));
    // A plain unique index could not be created over the repeated rows and would throw here. The
    // upgrade has to set the rule so that it spares those already stored.
    ASSERT_NO_THROW(esquema::CrearBaseDatos());
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    // Both rows are still there, and the comparison finds them as one code.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Codigo = 'X1'")).toInt(), 2);
    // A credit note with number 7 is refused even in state 2, while number 8 is admitted because
    // its other holder is annulled. The supplier's note with number 7 is admitted because it
    // belongs to another series. The annulled debit note is refused, since the debit index does
    // not look at the state.
    const Insercion casos[] = {
        {"código repetido", "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Codigo) VALUES (6, 1, 'E', 'X1')", false},
        {"código vacío", "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Codigo) VALUES (7, 1, 'F', '')", true},
        {"nota de crédito repetida", "INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (5, 2, 7, 1, 2, 2)", false},
        {"junto a una anulada", "INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (6, 2, 8, 1, 1, 2)", true},
        {"de un proveedor", "INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (7, 8, 7, 1, 1, 1)", true},
        {"nota de débito repetida, anulada", "INSERT INTO NotasDebito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (3, 2, 7, 1, 0, 2)", false},
    };
    comprobarInserciones(casos);
}

// Orders of version 4 that share a number: the upgrade keeps it on the first, moves the other
// after the highest, and from then on the number cannot be stored twice.
TEST_P(Esquema, LaVersionAnteriorNumeraUnicasLasOrdenes)
{
    // Removed so that orders 1 and 2 can both take number 7, as version 4 allowed.
    EjecutarSql(QStringLiteral("DROP INDEX ux_OrdenesCompra_NDoc"));
    // Orders 4 and 5 have no number. They must stay that way and not be numbered or taken for
    // repeated.
    EjecutarSql(QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, NDoc, Estado) VALUES (1, 7, 1), (2, 7, 1), (3, 8, 1), (4, NULL, -1), (5, NULL, -1)"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 4"));
    esquema::CrearBaseDatos();
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    QStringList numeros;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdOrden, COALESCE(NDoc, 0) FROM OrdenesCompra ORDER BY IdOrden"));
    while (q.next()) numeros << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    // Order 2 gets 9 and not 8, because 8 is already the number of order 3: the new number comes
    // after the highest stored. COALESCE shows the missing numbers as 0.
    EXPECT_EQ(numeros, (QStringList{"1:7", "2:9", "3:8", "4:0", "5:0"}));
    // Tests 8, held by a single order, to show that the index covers each number and not just the
    // ones that were repeated.
    EXPECT_THROW(EjecutarSql(QStringLiteral("INSERT INTO OrdenesCompra (IdOrden, NDoc, Estado) VALUES (6, 8, 1)")), ErrorBaseDatos);
}

// Structures that are created only when needed. Some are whole tables, others are columns added to
// tables that already exist, so ServiciosOrdenS and OrdenesServicio can be "missing" as structures
// while their tables are there.
TEST_P(Esquema, EstructurasOpcionales)
{
    using esquema::ExisteEstructura;
    const QStringList taller{QStringLiteral("Tr_Datos"), QStringLiteral("Tr_Descripcion"), QStringLiteral("Tr_DetalleDatos"),
                             QStringLiteral("ServiciosOrdenS"), QStringLiteral("OrdenesServicio")};
    // This row is written by position before the columns are added, so it must have just the five
    // values of the basic table. It serves below to see what an existing row reads in the new
    // columns.
    EjecutarSql(QStringLiteral("INSERT INTO ServiciosOrdenS VALUES (1, 2, 1, 0, NULL)"));

    // Without the workshop only the pictures appear.
    esquema::CrearEstructurasFaltantes(false);
    EXPECT_TRUE(ExisteEstructura(QStringLiteral("Imagenes")));
    // The two tables with added columns are in this list, so the test also shows that
    // ExisteEstructura() looks for more than the table's name.
    for (const QString& n : taller) EXPECT_FALSE(ExisteEstructura(n)) << n.toStdString();

    esquema::CrearEstructurasFaltantes(true);
    esquema::CrearEstructurasFaltantes(true); // nothing left to create
    for (const QString& n : taller) EXPECT_TRUE(ExisteEstructura(n)) << n.toStdString();
    // Compares the tables with their added columns, so kOpcionales and not kTablas describes them
    // from here on.
    comprobarFormas(kOpcionales);
    // Added columns read 0 in existing rows.
    EXPECT_EQ(valor(QStringLiteral("SELECT IdTipo + IdDerivado FROM ServiciosOrdenS")).toInt(), 0);
    // The record writer takes the keys of the technical-data tables.
    EXPECT_EQ(mdlPrincipal::InsertarRegistro(QStringLiteral("Tr_Datos"), QStringLiteral("IdDato"), 0,
                                             {QStringLiteral("Equipo"), 1, 0, 100, 1, 0}), 1);
    // The columns are given in parentheses after the table's name, so IdDato is left out and the
    // next check can see what it reads.
    EXPECT_EQ(mdlPrincipal::InsertarRegistro(QStringLiteral("Tr_Descripcion(IdDescrip,Descripcion,Estado)"),
                                             QStringLiteral("IdDescrip"), 0, {QStringLiteral("Marca X"), 1}), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT IdDato FROM Tr_Descripcion")).toInt(), 0);

    // CrearEstructura() refuses what already exists and names it does not know.
    // CrearEstructurasFaltantes() is the one that may be called again.
    EXPECT_THROW(esquema::CrearEstructura(QStringLiteral("Imagenes")), ErrorBaseDatos);
    EXPECT_THROW(esquema::CrearEstructura(QStringLiteral("Otra")), ErrorBaseDatos);
}

// ServiciosOrdenS counts as complete once IdTipo is there. With that column added by hand nothing
// more is created, so IdDerivado stays missing; the two columns are meant to arrive together.
TEST_P(Esquema, SoloSePruebaIdTipoDeServiciosOrdenS)
{
    EjecutarSql(QStringLiteral("ALTER TABLE ServiciosOrdenS ADD COLUMN IdTipo SMALLINT"));
    esquema::CrearEstructurasFaltantes(true);
    EXPECT_FALSE(Dialecto::existeColumna(QStringLiteral("ServiciosOrdenS"), QStringLiteral("IdDerivado")));
}

// The report table is made while the program runs and its columns are named after titles, so a
// title may hold accents, spaces and quotes. The table is not part of the model and has to be
// removed afterwards.
TEST_P(Esquema, ReportesTomaLosTitulosComoColumnas)
{
    using namespace esquema;
    EXPECT_FALSE(ExisteTablaReportes());
    CrearTablaReportes();
    // A title that would end a quoted name early if its double quote were not doubled. It has to
    // become one column with exactly this name.
    const QString raro = QStringLiteral("Total\"); DROP TABLE Ventas; --");
    for (const QString& c : {QStringLiteral("Código"), QStringLiteral("Sala Norte"), raro}) {
        EXPECT_FALSE(ExisteColumnaReportes(c));
        AgregarColumnaReportes(c, c == QLatin1String("Sala Norte") ? 30 : 100);
        EXPECT_TRUE(ExisteColumnaReportes(c));
    }
    // The names go through ColumnaReportes() here and in the query below, so a statement refers to
    // a column by the same form in which it was created.
    EjecutarSql(QStringLiteral("INSERT INTO Reportes (IdIdentidad, %1, %2) VALUES (?, ?, ?)")
                    .arg(ColumnaReportes(QStringLiteral("Código")), ColumnaReportes(raro)),
                {QStringLiteral("Sucursal"), QStringLiteral("A1"), QStringLiteral("5")});
    EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM Reportes").arg(ColumnaReportes(raro))).toString(), QStringLiteral("5"));
    // Shows that the text inside the title was taken as part of a name and not run.
    EXPECT_TRUE(Dialecto::existeTabla(QStringLiteral("Ventas")));
    // Leaves the database as a report finds it at its start, without the table.
    BorrarTablaReportes();
    EXPECT_FALSE(ExisteTablaReportes());
}

// A TEST_P suite runs only when it is instantiated. GoogleTest also counts tests of the suite that
// are defined further down, such as the payments' upgrade below, so they need no second line.
ZELBO_INSTANCIAR_BD(Esquema);

// Payments of version 7, keyed by movement and account: the views that read them are dropped
// and rebuilt around the upgrade, the rows keep their values and are numbered in key order,
// and one movement may then hold two rows for one account. Supplier note numbers repeated
// before stay; from then on one supplier cannot take a number twice, another supplier can.
TEST_P(Esquema, LaVersion7NumeraLosAbonosYUneLosNumerosDeProveedor)
{
    // Client and supplier payments get the same treatment, so one body serves both tables.
    for (const char* t : {"AbonosC", "AbonosP"}) {
        const QString tabla = QLatin1String(t);
        // PostgreSQL refuses to drop a table that a view reads, so the views go first. They are
        // not created again here: the upgrade must do it.
        esquema::BorrarVistas();
        EjecutarSql(QStringLiteral("DROP TABLE ") + tabla);
        // The older key of movement and account is what kept a movement from having two payments
        // on one account.
        EjecutarSql(QStringLiteral("CREATE TABLE %1 (IdMov INTEGER NOT NULL, IdCuenta INTEGER NOT NULL, IdDocRg INTEGER, NDoc BIGINT, "
                                   "Fecha DATE, Abono NUMERIC(19,4), Saldo NUMERIC(19,4), TipoM SMALLINT, Estado INTEGER, "
                                   "PRIMARY KEY (IdMov, IdCuenta))").arg(tabla));
        // Written with movement 9 first, so that numbering by order of insertion would give it 1.
        // By key order movement 4 must get 1.
        EjecutarSql(QStringLiteral("INSERT INTO %1 VALUES (9, 2, 1, 5, '2026-03-01', 10.25, 0, 1, 1), (4, 7, 1, 0, '2026-02-01', 3, 1, 4, 8)")
                        .arg(tabla));
    }
    for (const char* i : {"ux_NotasCredito_NDocProveedor", "ux_NotasDebito_NDocProveedor"})
        EjecutarSql(QStringLiteral("DROP INDEX ") + QLatin1String(i));
    // Two notes of supplier 3 with number 7, which the upgrade must keep although no new note may
    // do the same.
    EjecutarSql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (1, 3, 7, 1, 1, 1), (2, 3, 7, 1, 1, 1)"));
    EjecutarSql(QStringLiteral("UPDATE VersionEsquema SET Version = 7"));
    ASSERT_NO_THROW(esquema::CrearBaseDatos());
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
    comprobarFormas(std::array{"AbonosC: IdMov IdCuenta IdDocRg NDoc Fecha Abono Saldo TipoM Estado [IdAbono]",
                               "AbonosP: IdMov IdCuenta IdDocRg NDoc Fecha Abono Saldo TipoM Estado [IdAbono]"});
    for (const char* t : {"AbonosC", "AbonosP"}) {
        const QString tabla = QLatin1String(t);
        SCOPED_TRACE(t);
        // Repeats movement 9 and account 2, which the older key would have refused. It leaves out
        // IdAbono, so the database has to give the next number.
        EjecutarSql(QStringLiteral("INSERT INTO %1 (IdMov, IdCuenta, Abono, TipoM, Estado) VALUES (9, 2, 1, 3, 1)").arg(tabla));
        // The two old rows are numbered in key order, 4/7 and then 9/2, and the new one follows
        // with 3.
        EXPECT_EQ(lista(QStringLiteral("SELECT IdAbono || ':' || IdMov || '/' || IdCuenta FROM %1 ORDER BY IdAbono").arg(tabla), {}),
                  (QStringList{QStringLiteral("1:4/7"), QStringLiteral("2:9/2"), QStringLiteral("3:9/2")}));
        // Compared as Dinero, since the engines may hand back a NUMERIC in different forms. Row 2
        // is movement 9, whose payment was 10.25.
        EXPECT_EQ(Dinero::desdeVariant(valor(QStringLiteral("SELECT Abono FROM %1 WHERE IdAbono = 2").arg(tabla))), Dinero::desdeTexto(QStringLiteral("10.25")));
    }
    // Fails if the view was not rebuilt: querying a view that is missing is an error.
    EXPECT_TRUE(valor(QStringLiteral("SELECT COUNT(*) FROM VWAbonosP")).isValid());
    // A case with two rows in one statement collides with itself, and nothing of it is stored. The
    // first shows that an annulled supplier's note, Estado 0, still holds its number. The last
    // admits number 9 twice because one note is a supplier's and the other a client's.
    const Insercion casos[] = {
        {"crédito, mismo proveedor", "INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (3, 3, 8, 1, 1, 1), (4, 3, 8, 1, 0, 1)", false},
        {"crédito, otro proveedor", "INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (5, 4, 7, 1, 1, 1)", true},
        {"débito, mismo proveedor", "INSERT INTO NotasDebito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (1, 3, 7, 1, 1, 1), (2, 3, 7, 1, 1, 1)", false},
        {"débito, cliente con el número", "INSERT INTO NotasDebito (IdDoc, Id, NDoc, Monto, Estado, Tipo) VALUES (3, 3, 9, 1, 1, 1), (4, 3, 9, 1, 1, 2)", true},
    };
    comprobarInserciones(casos);
}

// A database that holds tables of the program but no recorded version: nothing is replaced,
// what is missing is added.
class EsquemaExistente : public prueba::PruebaBD {};

// One table of the program is enough to recognise the database as its own. CrearBaseDatos() then
// adds the missing tables and their initial rows around what is there.
TEST_P(EsquemaExistente, SeCompletaSinPerderFilas)
{
    EjecutarSql(QStringLiteral("CREATE TABLE Usuarios (IdUsuario INTEGER NOT NULL PRIMARY KEY, IdEmpleado SMALLINT, "
                               "Nombre VARCHAR(100), Usuario VARCHAR(50), Clave VARCHAR(200), Permisos VARCHAR(4000), "
                               "Estado SMALLINT, Valor1 VARCHAR(1000))"));
    // Takes key 1, the one a new database gives its administrator, so the test shows that the
    // initial row does not replace a user already there.
    EjecutarSql(QStringLiteral("INSERT INTO Usuarios VALUES (1, 0, 'Ana', 'ana', 'x', '', 1, '')"));
    ASSERT_TRUE(esquema::TieneTablasZelbo());
    // Without a version table the version reads 0 instead of failing, which is how a database with
    // no record is told from an upgraded one.
    EXPECT_EQ(esquema::VersionEsquema(), 0);
    esquema::CrearBaseDatos();
    // Ana keeps the key; writing the initial user over her would lose her name and password.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = 1")).toString(), QStringLiteral("Ana"));
    EXPECT_TRUE(Dialecto::existeTabla(QStringLiteral("MovDocPago")));
    // Pagos did not exist before, so it must arrive with its initial rows and not empty.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Pago FROM Pagos WHERE IdPago = 1")).toString(), QStringLiteral("Efectivo"));
    EXPECT_EQ(esquema::VersionEsquema(), esquema::kVersionActual);
}

// Neither an empty database nor one with other tables counts as the program's. The names are what
// decides, not whether there are tables at all.
TEST_P(EsquemaExistente, UnaBaseAjenaNoSeToma)
{
    EXPECT_FALSE(esquema::TieneTablasZelbo());
    EjecutarSql(QStringLiteral("CREATE TABLE Otra (Id INTEGER)"));
    EXPECT_FALSE(esquema::TieneTablasZelbo());
}

ZELBO_INSTANCIAR_BD(EsquemaExistente);

} // namespace
