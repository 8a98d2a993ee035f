#include "ListaPrueba.h"

#include "core/Conversion.h"
#include "core/Evaluador.h"
#include "ui/EntradasDialogo.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "schema/Esquema.h"
#include "search/Busqueda.h"
#include "search/Precios.h"
#include "support/Mecanografo.h"
#include "ui/EntregaTeclado.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace prueba;

namespace {

class ListaTipos : public PruebaLista {};
ZELBO_INSTANCIAR_BD(ListaTipos);

struct CasoTipo {
    int tipo;
    const char* texto;
    const char* titulo;
    const char* busqueda;
    const char* columnas;
};

const CasoTipo kCasosTipo[] = {
    {1, "", "Proveedores", "Proveedor", "IdProveedor,Proveedor"},
    {2, "", "Productos", "Producto", "IdProducto,Codigo,Producto,Línea,Marca"},
    {4, "caja~3", "Derivados", "Derivado", "IdDerivado,Codigo,Derivado"},
    {7, "", "Línea", "Línea", "IdFamilia,Línea"},
    {8, "", "Usuarios", "Nombre", "IdUsuario,Nombre"},
    {10, "", "Servicios                F2: Consultar Precios", "Servicio", "IdServicio,Codigo,Servicio"},
    {12, "", "Marca", "Marca", "IdMarca,Marca"},
    {16, "", "Clientes", "Cliente", "IdCliente,Nit,Cliente"},
    {20, "", "Cuentas", "Nombre", "IdCuenta,Nombre"},
    {21, "4", "Notas de Crédito", "Número", "IdDoc,Número,Proveedor,Monto,Liquidado"},
    {22, "", "Notas de Crédito", "Número", "IdDoc,Número,Cliente,Monto,Liquidado"},
    {25, "~2", "Sala de Ventas", "Sala de Ventas", "IdPVenta,Sala de Ventas"},
    {26, "", "Envios", "Número", "IdMovPV,IdVenta,IdCliente,IdPVenta,IdDocRg,Fecha,Documento,Número,Cliente,Observaciones,Usuario"},
    {27, "~0", "Cajas", "Caja", "IdCaja,Caja"},
    {27, "~2", "Cajas", "Caja", "IdCaja,Caja"},
    {28, "~1", "Productos                F2: Consultar Precios", "Descripción", "IdProducto,IdDerivado,IdTipo,Código,Descripción,Línea,Marca,Existencia"},
    {29, "", "Vendedores/Ruteros", "Vendedor", "IdVendedor,Vendedor"},
    {30, "", "Notas de Débito", "Número", "IdDoc,Número,Cliente,Monto,Liquidado"},
    {31, "", "Ruteros", "Vendedor", "IdVendedor,Vendedor"},
    {34, "", "Tipo de Clientes", "Tipo", "IdTipoC,IdEstado,Tipo"},
    {35, "~5", "Productos en Colección    F2: Consultar Precios", "Producto", "IdProser,IdDerivado,Código,Producto"},
    {36, "", "Clientes", "Cliente", "IdCliente,Nit,Cliente"},
    {37, "~2", "Clientes", "Cliente", "IdCliente,Cliente"},
    {38, "", "Productos y Derivados", "Producto", "IdProducto,IdDerivado,Código,Producto"},
    {39, "3", "Producto y sus Derivados", "Producto", "IdDerivado,Código,Producto"},
    {40, "", "Bancos", "Emisor", "IdEmisor,Emisor"},
    {41, "", "Comisiones", "Comisión", "IdComision,Comisión"},
    {42, "Garantia", "Ordenes de Servicio", "Cliente", "IdOrdenServicio,Cliente,Documento,NDoc,Fecha"},
    {43, "Traslados~2", "Traslados", "Número", "IdMovPV,IdPVentaOrigen,IdPVenta,Fecha,Origen,Destino,Documento,Número"},
    {43, "Salidas~1", "Salidas", "Número", "IdMovPV,IdPVenta,Fecha,Documento,Número,Motivo,IdVenta"},
    {43, "Ingresos~3", "Ingresos", "Número", "IdMovPV,IdPVenta,Fecha,Documento,Número,Motivo,IdCompra"},
    {44, "Ventas~Venta", "Ventas", "Número", "IdVenta,Fecha,Cliente,Documento,Número,Monto,Estado"},
    {44, "Factura~1", "Factura", "Número", "IdVenta,Fecha,Cliente,Documento,Número,Monto,Estado"},
    {46, "4", "Notas de Débito", "Número", "IdDoc,Número,Proveedor,Monto,Liquidado"},
    {47, "", "Gastos", "Gasto", "IdGasto,Gasto"},
    {48, "~2", "Documentos", "Documento", "IdDocRg,Documento"},
    {49, "", "Precios", "Descripción", "IdPrecioDescrip,Descripción"},
    {51, "", "Datos Equipo Taller", "Descripción", "IdDato,Descripción"},
    {52, "~5", "Descripción Equipo Taller", "Descripción", "IdDescrip,Descripción"},
    {53, "", "Servicios                F2: Consultar Precios", "Servicio", "IdServicio,Codigo,Servicio"},
};

} // namespace

// Every kind's query runs on both databases and yields its columns under their captions.
TEST_P(ListaTipos, CadaTipoConsultaTituloYColumnas)
{
    zelbo::esquema::CrearEstructura(QStringLiteral("Tr_Datos"));
    zelbo::esquema::CrearEstructura(QStringLiteral("Tr_Descripcion"));
    zelbo::stDescripFamilias = QStringLiteral("Línea");
    for (const auto& c : kCasosTipo) {
        SCOPED_TRACE(c.tipo);
        QString texto = QString::fromUtf8(c.texto);
        ASSERT_NO_THROW(f->Buscar(quint8(c.tipo), texto));
        EXPECT_EQ(f->titulo()->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(f->columnaBusqueda(), QString::fromUtf8(c.busqueda));
        EXPECT_EQ(columnas().join(QLatin1Char(',')), QString::fromUtf8(c.columnas));
    }
    // Kind 33 keeps the title of the list before it; kind 25 with an unknown type keeps both.
    QString texto = QStringLiteral("~1");
    f->Buscar(33, texto);
    EXPECT_EQ(f->titulo()->text(), zelbo::lista::TituloServicios());
    EXPECT_EQ(f->columnaBusqueda(), QStringLiteral("Cliente"));
    texto = QStringLiteral("~9");
    f->Buscar(25, texto);
    EXPECT_EQ(f->titulo()->text(), zelbo::lista::TituloServicios());
    EXPECT_EQ(f->columnaBusqueda(), QStringLiteral("Cliente"));
}

// Every kind over a few rows of its tables, on both databases: its columns, its rows, and the
// filter row over them, as the user sees the list open.
TEST_P(ListaTipos, CadaTipoMuestraSusFilas)
{
    zelbo::esquema::CrearEstructura(QStringLiteral("Tr_Datos"));
    zelbo::esquema::CrearEstructura(QStringLiteral("Tr_Descripcion"));
    zelbo::stDescripFamilias = QStringLiteral("Línea");
    zelbo::stFormulaPrecio = QString::fromLatin1(zelbo::kFormulaPrecioPredeterminada);
    const QDate hoy = QDate::currentDate();
    for (const char* t : {
             "INSERT INTO Proveedores (IdProveedor, Proveedor) VALUES (4, 'Acme'), (5, 'Beta')",
             "INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Estado) VALUES (2, 0, 'Cajero', 'cajero', 1)",
             "INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Costo, Estado) VALUES (1, 2, 'S1', 'Lavado', 5, 1)",
             "INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Balance, Estado, Moneda) VALUES (1, 0, '100', 'Banco', 0, 1, 0)",
             "INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES "
             "(1, 0, 4, 10, 5, 0, 1, 1), (2, 0, 2, 11, 6, 0, 1, 2)",
             "INSERT INTO NotasDebito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES "
             "(1, 0, 4, 20, 5, 0, 1, 1), (2, 0, 2, 21, 6, 0, 1, 2)",
             "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja 1', 0, 1), (2, 2, 'Caja 2', 0, 1)",
             "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado) VALUES (2, 'Luis', 'Paz', 1, 1), (3, 'Ana', 'Ruiz', 9, 1)",
             "INSERT INTO VendedoresClientes (IdVendedor, IdCliente) VALUES (2, 2)",
             "INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES (5, 0, 3, 1, 0, 1, 0, 1)",
             "INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (1, 'Banco Uno', 1)",
             "INSERT INTO Comisiones (IdComision, Descrip) VALUES (1, 'General')",
             "INSERT INTO Gastos (IdGasto, Gasto, Tipo) VALUES (1, 'Luz', 1)",
             "INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (1, 'Normal')",
             "INSERT INTO Tr_Datos (IdDato, Descripcion, Clase, Tipo, IdPadre) VALUES (5, 'Marca', 1, 2, 0)",
             "INSERT INTO Tr_Descripcion (IdDescrip, IdDato, Descripcion, Estado) VALUES (1, 5, 'Uno', 1)",
             "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (8, 1, 'Envío', 4, 0), (9, 1, 'Factura', 2, 0), "
             "(12, 1, 'Traslado', 3, 0)",
         })
        sql(QString::fromUtf8(t));
    producto(3, QStringLiteral("P3"), QStringLiteral("Tornillo"), 2);
    producto(5, QStringLiteral("C5"), QStringLiteral("Surtido"));
    derivado(30, 3, QStringLiteral("P3C"), QStringLiteral("Tornillo caja"), 12);
    puntoVenta(1, QStringLiteral("Sala"));
    puntoVenta(2, QStringLiteral("Bodega"), 1);
    puntoVenta(9, QStringLiteral("Ruta"), -3);
    existencia(1, 3, 5);
    precio(1, 3, 0, QStringLiteral("Normal"), 4, 1, -1);
    cliente(2, QStringLiteral("Ana"), QStringLiteral("Pérez"), QStringLiteral("123"));
    cliente(3, QStringLiteral("Luis"), QStringLiteral("Paz"), QStringLiteral("456"));
    // A sale with its dispatch, a plain issue and receipt, a transfer, and a sale of document 9.
    sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) VALUES "
                       "(100, 0, 1, ?, '10:00', '2', 'Venta'), (101, 0, 1, ?, '10:00', '2', 'Venta')"),
        {hoy, hoy});
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) VALUES "
                       "(1, 100, 1, 2, 1, '0', ?, 10, 0, 1), (2, 101, 1, 2, 9, '7', ?, 20, 0, 1)"),
        {hoy, hoy});
    sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) VALUES "
                       "(1, 100, 1, 8, 5, ?, 'Envío', 2, 1), (2, 102, 1, 12, 6, ?, 'Salida', 2, 1), (3, 103, 1, 12, 7, ?, 'Ingreso', 1, 1), "
                       "(4, 104, 1, 12, 8, ?, 'Traslado', 2, 1), (5, 104, 2, 12, 8, ?, 'Traslado', 1, 1)"),
        {hoy, hoy, hoy, hoy, hoy});
    sql(QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdVenta, Fecha, Estado, EstadoInterno) "
                       "VALUES (1, 2, 9, 3, 0, ?, 4, 1)"),
        {hoy});

    for (const auto& c : kCasosTipo) {
        SCOPED_TRACE(std::to_string(c.tipo) + " " + c.texto);
        QString texto = QString::fromUtf8(c.texto);
        ASSERT_NO_THROW(f->Buscar(quint8(c.tipo), texto));
        f->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(columnas().join(QLatin1Char(',')), QString::fromUtf8(c.columnas));
        EXPECT_GT(f->filas(), 0);
        EXPECT_NE(f->celdaFiltro(QString::fromUtf8(c.busqueda)), nullptr);
        f->hide();
    }
}

TEST_P(ListaTipos, TextosQueElTipoNoPuedeLeer)
{
    QString sinTilde = QStringLiteral("abc");
    EXPECT_THROW(f->Buscar(4, sinTilde), zelbo::lista::ErrorTextoLista);
    QString desborde = QStringLiteral("x~40000");
    EXPECT_THROW(f->Buscar(27, desborde), zelbo::lista::ErrorTextoLista);
    QString nada;
    EXPECT_THROW(f->Buscar(3, nada), std::out_of_range);
}

// Ids passed as text are read as numbers: nothing of the text reaches the query.
TEST_P(ListaTipos, IdsComoTextoSeLeenComoNumeros)
{
    sql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor) VALUES (4, 'Acme'), (5, 'Otro')"));
    sql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, Id, NDoc, Monto, Liquidado, Estado, Tipo) VALUES "
                       "(1, 4, 10, 5, 0, 1, 1), (2, 5, 11, 6, 0, 1, 1)"));
    producto(3, QStringLiteral("P3"), QStringLiteral("Tornillo"));
    derivado(30, 3, QStringLiteral("P3C"), QStringLiteral("Tornillo caja"), 12);
    producto(4, QStringLiteral("P4"), QStringLiteral("Tuerca"));
    QString texto = QStringLiteral("4 OR 1=1");
    f->Buscar(21, texto);
    EXPECT_EQ(f->filas(), 1);
    texto = QStringLiteral("3) OR (1=1");
    f->Buscar(39, texto);
    EXPECT_EQ(f->filas(), 2);
    texto = QStringLiteral("x'; DROP TABLE Proveedores; --");
    f->Buscar(46, texto);
    EXPECT_EQ(f->filas(), 0);
    EXPECT_TRUE(zelbo::Dialecto::existeTabla(QStringLiteral("Proveedores")));
}

// Date texts are read as dates however they repeat: each row keeps its own day and time, a
// NULL stays empty; a text that is no date after repeated dates leaves its column as text.
TEST_P(ListaTipos, FechasRepetidasComoTexto)
{
    zelbo::lista::ModeloLista m;
    QSqlQuery q = zelbo::EjecutarSql(QStringLiteral(
        "SELECT f AS \"Fecha\", t AS \"Texto\", e AS \"Vacio\" FROM (SELECT 1 AS n, '2024-03-02' AS f, '2024-03-02' AS t, '' AS e "
        "UNION ALL SELECT 2, '2024-03-02', '2024-03-02', '' UNION ALL SELECT 3, NULL, NULL, '' UNION ALL SELECT 4, '2024-03-05', 'x', '' "
        "UNION ALL SELECT 5, '2024-03-02 10:30:00', '2024-03-02', '') v ORDER BY n"));
    m.cargar(q);
    ASSERT_EQ(m.filas(), 5);
    EXPECT_EQ(m.columnas()[0].tipo, zelbo::lista::TipoCampo::Fecha);
    const QDateTime dia(QDate(2024, 3, 2), QTime(0, 0));
    const QVariantList fechas{dia, dia, QVariant(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)), QDateTime(QDate(2024, 3, 2), QTime(10, 30))};
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        if (fechas[r].isNull()) EXPECT_TRUE(m.valor(r, 0).isNull());
        else EXPECT_EQ(m.valor(r, 0), fechas[r]);
    }
    EXPECT_EQ(m.columnas()[1].tipo, zelbo::lista::TipoCampo::Texto);
    EXPECT_EQ(m.valor(3, 1), QVariant(QStringLiteral("x")));
    EXPECT_EQ(m.valor(4, 1), QVariant(QStringLiteral("2024-03-02")));
    // Empty texts are no dates.
    EXPECT_EQ(m.columnas()[2].tipo, zelbo::lista::TipoCampo::Texto);
}

// Every call loads its list again, so rows created meanwhile show; a new kind empties every
// filter cell; an apostrophe in the initial text becomes an accent.
TEST_P(ListaTipos, RecargaYTextoInicial)
{
    sql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor) VALUES (1, 'Acme')"));
    QString texto;
    f->Buscar(1, texto);
    EXPECT_EQ(f->filas(), 1);
    sql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor) VALUES (2, 'O''Brien')"));
    texto = QStringLiteral("O'Brien");
    f->Buscar(1, texto);
    EXPECT_EQ(texto, QStringLiteral("O´Brien"));
    EXPECT_EQ(f->celdaFiltro(QStringLiteral("Proveedor"))->text(), QStringLiteral("O´Brien"));
    EXPECT_EQ(f->modelo()->filas(), 2);
    texto.clear();
    f->Buscar(12, texto);
    f->Buscar(1, texto);
    EXPECT_TRUE(f->celdaFiltro(QStringLiteral("Proveedor"))->text().isEmpty());
}

// Kind 36 searches in the column the caller asks for, once.
TEST_P(ListaTipos, ClientesPorNitUnaVez)
{
    cliente(2, QStringLiteral("Ana"), QStringLiteral("Pérez"), QStringLiteral("123"));
    QString texto;
    f->stTipoB = QStringLiteral("Nit");
    f->Buscar(36, texto);
    EXPECT_EQ(f->columnaBusqueda(), QStringLiteral("Nit"));
    EXPECT_TRUE(f->stTipoB.isEmpty());
    f->Buscar(36, texto);
    EXPECT_EQ(f->columnaBusqueda(), QStringLiteral("Cliente"));
    f->stTipoB = QStringLiteral("Código");
    f->Buscar(36, texto);
    EXPECT_EQ(columnas().join(QLatin1Char(',')), QStringLiteral("IdCliente,Código,Nit,Cliente"));
}

// ---- choosing ----

namespace {
class ListaEleccion : public PruebaLista {
protected:
    void marcas()
    {
        marca(7, QStringLiteral("Marcas Varias"));
        marca(12, QStringLiteral("Zeta"));
        QString t;
        f->Buscar(12, t);
    }
};
ZELBO_INSTANCIAR_BD(ListaEleccion);
} // namespace

TEST_P(ListaEleccion, TextoQueSoloEmpiezaIgualOfreceCrear)
{
    marcas();
    QSignalSpy cerrado(f.get(), &QDialog::finished);
    teclear(QStringLiteral("Marca"), QStringLiteral("marc"));
    EXPECT_EQ(f->textoCelda(f->filaActual(), 1), QStringLiteral("Marcas Varias"));
    guion->responder(zelbo::Respuesta::No);
    tecla(Qt::Key_Return);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("No existe el Registro\rmarc\r¿Desea crearlo?"));
    EXPECT_EQ(guion->mensajes[0].estilo, 36);
    EXPECT_EQ(guion->mensajes[0].titulo, QStringLiteral("Pregunta"));
    EXPECT_EQ(cerrado.count(), 0); // declined: the dialog stays open
    EXPECT_EQ(f->llnId, 0);
    tecla(Qt::Key_Escape);
    EXPECT_EQ(f->llnId, -1);
    EXPECT_EQ(f->lstTexto, QString());
}

namespace {
// A document type is only named here: "Sí" hands the text back with key 0 and stores nothing,
// so that "Datos Varios" stores it once its class and numbering are set.
TEST_P(ListaEleccion, DocumentoNuevoSoloSeNombra)
{
    QString t = QStringLiteral("~5");
    f->Buscar(48, t);
    teclear(QStringLiteral("Documento"), QStringLiteral("Recibo"));
    guion->responder(zelbo::Respuesta::Si);
    tecla(Qt::Key_Return);
    EXPECT_EQ(f->llnId, 0);
    EXPECT_EQ(f->lstTexto, QStringLiteral("Recibo"));
    EXPECT_EQ(f->result(), int(QDialog::Accepted));
    EXPECT_EQ(zelbo::ValorSql(QStringLiteral("SELECT COUNT(*) FROM DocumentosRg WHERE Documento = 'Recibo'")).toInt(), 0);
}
} // namespace

TEST_P(ListaEleccion, BajarYEnterEligeLaFila)
{
    marcas();
    teclear(QStringLiteral("Marca"), QStringLiteral("marc"));
    tecla(Qt::Key_Down);
    EXPECT_FALSE(f->filaFiltroActiva());
    tecla(Qt::Key_Return);
    EXPECT_EQ(f->llnId, 7);
    EXPECT_EQ(f->lstTexto, QStringLiteral("Marcas Varias"));
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST_P(ListaEleccion, TablaDeResultados)
{
    marcas();
    struct Caso {
        const char* tecleado;
        int id;
        const char* texto;
        bool pregunta;
    };
    const Caso casos[] = {
        {"MARCAS VARIAS", 7, "Marcas Varias", false}, // the typed text equals the cell
        {"Marcas Varias ", 0, "", true},              // only the cell is trimmed
        {"nada", 0, "", true},                        // no row matches: offered for creation
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        guion->mensajes.clear();
        if (c.pregunta) guion->responder(zelbo::Respuesta::No);
        teclear(QStringLiteral("Marca"), QString::fromUtf8(c.tecleado));
        tecla(Qt::Key_Return);
        EXPECT_EQ(f->llnId, c.id);
        if (!c.pregunta) { EXPECT_EQ(f->lstTexto, QString::fromUtf8(c.texto)); }
        EXPECT_EQ(guion->mensajes.size(), c.pregunta ? 1 : 0);
    }
    // A text that matches nothing leaves the whole list showing.
    teclear(QStringLiteral("Marca"), QStringLiteral("nada"));
    EXPECT_EQ(f->filas(), 3);
}

TEST_P(ListaEleccion, ListaNoEditableDevuelveElTexto)
{
    cliente(2, QStringLiteral("CF"), QString());
    cliente(3, QStringLiteral("Ana"), QStringLiteral("López"));
    QString t;
    f->Buscar(36, t);
    teclear(QStringLiteral("Cliente"), QStringLiteral("cf"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(f->llnId, 0);
    EXPECT_EQ(f->lstTexto, QStringLiteral("cf"));
    teclear(QStringLiteral("Cliente"), QStringLiteral("Pedro"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(f->llnId, 0);
    EXPECT_EQ(f->lstTexto, QStringLiteral("Pedro"));
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// A list just opened, nothing typed, shows its first row highlighted: Enter takes it, as a
// double click on it does, whatever the list (the route sellers and the workshop orders among them).
TEST_P(ListaEleccion, EnterSinTextoTomaLaFilaResaltada)
{
    marca(7, QStringLiteral("Marcas Varias"));
    marca(12, QStringLiteral("Zeta"));
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado) VALUES "
                       "(5, 'Pedro', 'Lopez', 0, 1), (6, 'Ana', 'Ruiz', 0, 1), (7, 'Beto', 'Sala', 1, 1)"));
    puntoVenta(25, QStringLiteral("Camión"), -5);
    puntoVenta(26, QStringLiteral("Camión 2"), -6);
    cliente(3, QStringLiteral("Ana"), QStringLiteral("López"));
    // A concluded workshop order, listed as the sales window's F8 lists it.
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (9, 1, 'Orden', 9, 1)"));
    sql(QStringLiteral("INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdVenta, Fecha, Estado, EstadoInterno) "
                       "VALUES (4, 3, 9, 3, 0, ?, 4, 0)"),
        {QDate::currentDate()});
    struct Caso {
        int tipo;
        const char* abierta;
        int id;
        const char* texto;
    };
    const Caso casos[] = {{12, "", 7, "Marcas Varias"}, {31, "", 6, "Ana Ruiz"}, {36, "", 3, "Ana López"}, {42, "DesdeVenta", 4, "Ana López"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        QString t = QString::fromLatin1(c.abierta);
        f->Buscar(quint8(c.tipo), t);
        ASSERT_TRUE(f->filaFiltroActiva());
        // Enter where the focus is when the list opens: its search cell.
        QTest::keyClick(f->celdaFiltro(f->columnaBusqueda()), Qt::Key_Return);
        EXPECT_EQ(f->llnId, c.id);
        EXPECT_EQ(f->lstTexto, QString::fromUtf8(c.texto));
        EXPECT_EQ(f->result(), int(QDialog::Accepted));
    }
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST_P(ListaEleccion, TeclasEnElCuerpoDeLaLista)
{
    marcas();
    tecla(Qt::Key_Down);
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_Minus, Qt::Key_Period}) {
        QTest::keyClick(f->lista(), k);
        EXPECT_FALSE(f->filaFiltroActiva());
    }
    QTest::keyClicks(f->lista(), QStringLiteral("Z"));
    EXPECT_TRUE(f->filaFiltroActiva());
    EXPECT_EQ(f->celdaFiltro(QStringLiteral("Marca"))->text(), QStringLiteral("Z"));
    EXPECT_EQ(f->filas(), 1);
    // Delete with the cell's text selected empties the cell and shows every row again.
    f->celdaFiltro(QStringLiteral("Marca"))->selectAll();
    tecla(Qt::Key_Delete);
    EXPECT_TRUE(f->celdaFiltro(QStringLiteral("Marca"))->text().isEmpty());
    EXPECT_EQ(f->filas(), 3);
    tecla(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(f->byUltima, 0);
}

// The caller's protocol through the entry point: extra columns of the chosen row, the
// trimmed text, and a row whose search text is empty counting as a cancel.
TEST_P(ListaEleccion, PorLaEntradaDeDialogo)
{
    zelbo::lista::RegistrarBusquedas();
    producto(3, QStringLiteral("P3"), QStringLiteral("Tornillo"));
    derivado(30, 3, QStringLiteral("P3C"), QStringLiteral("Tornillo caja"), 12);
    guion->alAbrir([](QDialog& d) {
        auto& lista = static_cast<frmLista&>(d);
        QTest::keyClick(lista.lista(), Qt::Key_Down);
        QTest::keyClick(lista.lista(), Qt::Key_Down); // the second row: the presentation
        QTest::keyClick(lista.lista(), Qt::Key_Return);
        return d.result();
    });
    int id = 0;
    QString texto = QStringLiteral("  torn ");
    QList<int> ids(3, 99);
    const QString r = zelbo::BuscarEnLista(38, id, texto, ids);
    EXPECT_EQ(texto, QStringLiteral("torn"));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(r, QStringLiteral("Tornillo caja"));
    EXPECT_EQ(ids, (QList<int>{30, 0, 0})); // a text column ends the copying
    EXPECT_EQ(guion->modales, QStringList{QStringLiteral("frmLista")});
}

namespace {
QPoint centroDeFila(frmLista& f, int fila) { return f.lista()->visualRect(f.lista()->model()->index(fila, 1)).center(); }
// The events of a real double click: the second press comes before the double click itself.
void dobleClic(QWidget* w, QPoint p)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::mouseDClick(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}
} // namespace

// With the mouse: a double click chooses the row under the pointer; a click on a row after
// typing leaves the filter row, so Enter chooses that row and not the typed text.
TEST_P(ListaEleccion, ConElRaton)
{
    marcas();
    f->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->filaFiltroActiva());
    dobleClic(f->lista()->viewport(), centroDeFila(*f, filaDe(QStringLiteral("Marca"), QStringLiteral("Zeta"))));
    EXPECT_EQ(f->llnId, 12);
    EXPECT_EQ(f->lstTexto, QStringLiteral("Zeta"));
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->isVisible());

    f->show();
    QCoreApplication::processEvents();
    teclear(QStringLiteral("Marca"), QStringLiteral("ar"));
    ASSERT_EQ(f->filas(), 2);
    QTest::mouseClick(f->lista()->viewport(), Qt::LeftButton, {}, centroDeFila(*f, filaDe(QStringLiteral("Marca"), QStringLiteral("Sin Marca"))));
    EXPECT_FALSE(f->filaFiltroActiva());
    tecla(Qt::Key_Return);
    EXPECT_EQ(f->llnId, 1);
    EXPECT_EQ(f->lstTexto, QStringLiteral("Sin Marca"));
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// Every opening shows the list centred on the screen with one filter cell per visible column,
// until the user drags it: then it reopens where he left it.
TEST_P(ListaEleccion, CadaAperturaEnSuSitioConUnaFilaDeFiltro)
{
    marcas();
    const QPoint centro = f->screen()->availableGeometry().center();
    auto celdasVisibles = [this] {
        int n = 0;
        for (QLineEdit* e : f->findChildren<QLineEdit*>())
            if (e->parentWidget() && e->parentWidget()->objectName() == QLatin1String("filaFiltro") && e->isVisible()) ++n;
        return n;
    };
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        QString t;
        f->Buscar(12, t);
        f->show();
        QCoreApplication::processEvents();
        EXPECT_LE((f->frameGeometry().center() - centro).manhattanLength(), 2);
        EXPECT_EQ(celdasVisibles(), visibles().size());
        tecla(Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    }
    f->show();
    const QPoint antes = f->pos();
    QTest::mousePress(f.get(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(f.get(), QPoint(42, 32));
    QTest::mouseRelease(f.get(), Qt::LeftButton, {}, QPoint(42, 32));
    const QPoint dejada = f->pos();
    EXPECT_NE(dejada, antes);
    tecla(Qt::Key_Escape);
    QString t;
    f->Buscar(12, t);
    f->show();
    EXPECT_EQ(f->pos(), dejada);
    tecla(Qt::Key_Escape);
}

TEST_P(ListaEleccion, VariasFilasSeleccionadas)
{
    marcas();
    f->lista()->setSelectionMode(QAbstractItemView::MultiSelection);
    const int zeta = filaDe(QStringLiteral("IdMarca"), QStringLiteral("12"));
    const int varias = filaDe(QStringLiteral("IdMarca"), QStringLiteral("7"));
    f->seleccionarFilas({zeta, varias});
    f->Elegir();
    EXPECT_EQ(f->llnId, 7);
    EXPECT_EQ(f->lstTexto, QStringLiteral("12,7"));
}

// ---- creating a missing entry ----

namespace {
class ListaCreacion : public PruebaLista {};
ZELBO_INSTANCIAR_BD(ListaCreacion);
} // namespace

TEST_P(ListaCreacion, CreaLaEntradaConSusValores)
{
    zelbo::esquema::CrearEstructura(QStringLiteral("Tr_Datos"));
    zelbo::esquema::CrearEstructura(QStringLiteral("Tr_Descripcion"));
    struct Caso {
        int tipo;
        const char* texto;
        const char* columna;
        const char* tecleado;
        const char* comprobacion; // selects 1 row when the new entry was stored right
    };
    const Caso casos[] = {
        {12, "", "Marca", "Lacteos", "SELECT 1 FROM Marcas WHERE IdMarca = ? AND Marca = 'Lacteos' AND Estado = 1"},
        {7, "", "Familia", "Bebidas", "SELECT 1 FROM Familias WHERE IdFamilia = ? AND Familia = 'Bebidas' AND Estado = 1"},
        {47, "", "Gasto", "Luz", "SELECT 1 FROM Gastos WHERE IdGasto = ? AND Gasto = 'Luz' AND Tipo = 0"},
        {52, "~5", "Descripción", "Rojo", "SELECT 1 FROM Tr_Descripcion WHERE IdDescrip = ? AND IdDato = 5 AND Descripcion = 'Rojo' AND Estado = 1"},
        {49, "", "Descripción", "D'Oro", "SELECT 1 FROM PreciosDescrip WHERE IdPrecioDescrip = ? AND Descripcion = 'D´Oro'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        QString texto = QString::fromUtf8(c.texto);
        f->Buscar(quint8(c.tipo), texto);
        guion->responder(zelbo::Respuesta::Si);
        teclear(QString::fromUtf8(c.columna), QString::fromUtf8(c.tecleado));
        tecla(Qt::Key_Return);
        EXPECT_GT(f->llnId, 0);
        EXPECT_EQ(f->lstTexto, QString::fromUtf8(c.tecleado).replace(QLatin1Char('\''), QStringLiteral("´")));
        EXPECT_TRUE(zelbo::ValorSql(QString::fromUtf8(c.comprobacion), {f->llnId}).isValid());
    }
    // The new key is the highest plus one.
    sql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (40, 'Alta', 1)"));
    QString texto;
    f->Buscar(12, texto);
    guion->responder(zelbo::Respuesta::Si);
    teclear(QStringLiteral("Marca"), QStringLiteral("Nueva"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(f->llnId, 41);
}

// ---- typing into an open list ----

namespace {
class ListaTecleo : public PruebaLista {
protected:
    /// Whatever happens, the list does not stay open.
    void cerrarAlFinal()
    {
        QTimer::singleShot(5000, f.get(), [this] {
            if (f->isVisible()) f->Cancelar();
        });
    }
};
ZELBO_INSTANCIAR_BD(ListaTecleo);
} // namespace

// The list opens with the first letter typed; the letters that follow, at a person's pace,
// are added to it (the opening once selected it, and the second letter replaced the first).
TEST_P(ListaTecleo, LasLetrasSiguientesSeSumanALaPrimera)
{
    marca(12, QStringLiteral("Zeta"));
    marca(13, QStringLiteral("Eta"));
    QString t = QStringLiteral("Z");
    f->Buscar(12, t);
    cerrarAlFinal();
    Mecanografo teclas(QStringLiteral("eta\r"), 120);
    EXPECT_EQ(f->exec(), QDialog::Accepted);
    EXPECT_EQ(f->llnId, 12);
    EXPECT_EQ(f->lstTexto, QStringLiteral("Zeta"));
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// Keys still addressed to the window that opened the list, because the window system has not
// moved the focus yet, reach the list's filter in their order, Enter included.
TEST_P(ListaTecleo, LasTeclasDeLaVentanaAnteriorLleganALaLista)
{
    marca(12, QStringLiteral("Zeta"));
    marca(13, QStringLiteral("Eta"));
    QWidget anterior;
    anterior.show();
    anterior.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anterior));
    QString t = QStringLiteral("Z");
    f->Buscar(12, t);
    cerrarAlFinal();
    Mecanografo teclas(QStringLiteral("eta\r"), 10, [&anterior] { return anterior.windowHandle(); });
    EXPECT_EQ(f->exec(), QDialog::Accepted);
    EXPECT_EQ(f->llnId, 12);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

// Once the list has chosen and closed, keys still addressed to the window that opened it are that
// window's, also those the program gets before the list's loop has ended: they were dropped.
TEST_P(ListaTecleo, TrasCerrarseLasTeclasSonDeLaVentanaAnterior)
{
    marca(12, QStringLiteral("Zeta"));
    QWidget anterior;
    auto* caja = new QLineEdit(&anterior);
    anterior.show();
    anterior.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&anterior));
    caja->setFocus();
    QString t = QStringLiteral("Zeta");
    f->Buscar(12, t);
    cerrarAlFinal();
    QTimer::singleShot(0, f.get(), [&] {
        QTest::keyClick(f.get(), Qt::Key_Return);
        ASSERT_FALSE(f->isVisible());
        QTest::keyClicks(caja, QStringLiteral("75"));
    });
    EXPECT_EQ(f->exec(), QDialog::Accepted);
    EXPECT_EQ(f->llnId, 12);
    EXPECT_EQ(caja->text().toStdString(), "75");
}

// A list opened by keys typed for a window put in front, before the window manager has handed
// that window the keyboard, stands over it and gives the keyboard back to it, never to the window
// the user left: a late request for that one took the rest of a scan there.
TEST_P(ListaTecleo, VuelveALaVentanaDeLasTeclasNoALaQueSeDejo)
{
    marca(12, QStringLiteral("Zeta"));
    QWidget dejada;
    dejada.show();
    dejada.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dejada));
    QWidget alFrente;
    alFrente.show();
    zelbo::EsperarTeclado(&alFrente);
    // Not active yet: the program still counts the window left active.
    ASSERT_TRUE(dejada.isActiveWindow());
    QString t = QStringLiteral("Zeta");
    f->Buscar(12, t);
    cerrarAlFinal();
    QTimer::singleShot(0, f.get(), [&] {
        EXPECT_EQ(f->windowHandle()->transientParent(), alFrente.windowHandle());
        QTest::keyClick(f.get(), Qt::Key_Escape);
    });
    f->exec();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&alFrente));
    EXPECT_FALSE(dejada.isActiveWindow());
}

// With the filter leaving one row, Enter takes it whatever part of it was typed; with several
// the typed text must be the row's; a filter that matched nothing takes nothing.
TEST_P(ListaEleccion, UnaSolaFilaSeTomaConEnter)
{
    marcas();
    const struct {
        const char* tecleado;
        int id;
        bool pregunta;
    } casos[] = {{"zet", 12, false}, {"VAR", 7, false}, {"ar", 0, true}, {"xyz", 0, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        guion->mensajes.clear();
        if (c.pregunta) guion->responder(zelbo::Respuesta::No);
        teclear(QStringLiteral("Marca"), QString::fromUtf8(c.tecleado));
        tecla(Qt::Key_Return);
        EXPECT_EQ(f->llnId, c.id);
        EXPECT_EQ(guion->mensajes.size(), c.pregunta ? 1 : 0);
    }
}

// Each filter cell stands over its column as soon as the list shows, and after a reload.
TEST_P(ListaEleccion, FiltrosSobreSusColumnas)
{
    zelbo::stFormulaPrecio = QString::fromLatin1(zelbo::kFormulaPrecioPredeterminada);
    producto(3, QStringLiteral("P3"), QStringLiteral("Tornillo"), 2);
    puntoVenta(1, QStringLiteral("Sala"));
    existencia(1, 3, 5);
    precio(1, 3, 0, QStringLiteral("Normal"), 4, 1, -1);
    // The priced stock list draws its grid in its own colours.
    zelbo::blListaPreciosH = true;
    for (int tipo : {2, 28, 12, 28}) {
        SCOPED_TRACE(tipo);
        QString t = tipo == 28 ? QStringLiteral("~1") : QString();
        f->Buscar(quint8(tipo), t);
        f->show();
        // The stock list's rows come from another thread while the list shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f->cargando(); }));
        QCoreApplication::processEvents();
        QHeaderView* h = f->lista()->horizontalHeader();
        for (int c = 0; c < int(f->modelo()->columnas().size()); ++c) {
            if (!f->estaVisibleColumna(c)) continue;
            QLineEdit* celda = f->celdaFiltro(c);
            const int x = h->viewport()->mapTo(f.get(), QPoint(h->sectionViewportPosition(c), 0)).x();
            EXPECT_EQ(celda->mapTo(f.get(), QPoint(0, 0)).x(), x) << f->modelo()->columnas()[size_t(c)].campo.toStdString();
            EXPECT_EQ(celda->width(), h->sectionSize(c));
        }
        tecla(Qt::Key_Escape);
    }
    zelbo::blListaPreciosH = false;
}


// The priced stock list reads its prices and its stock on two connections of the reading thread:
// it shows what one read on the shared connection gives, also after the database was opened
// again (both connections follow it) and with rows added meanwhile.
TEST_P(ListaEleccion, ListaConPreciosIgualEnDosConexiones)
{
    zelbo::stFormulaPrecio = QString::fromLatin1(zelbo::kFormulaPrecioPredeterminada);
    producto(3, QStringLiteral("P3"), QStringLiteral("Tornillo"), 2, 1, QStringLiteral("de acero"));
    producto(4, QStringLiteral("P4"), QStringLiteral("Arandela"), 1);
    derivado(1, 3, QStringLiteral("P3C"), QStringLiteral("Tornillo caja"), 10);
    puntoVenta(1, QStringLiteral("Sala"));
    existencia(1, 3, 25);
    existencia(1, 4, 1.5);
    precio(1, 3, 0, QStringLiteral("Normal"), 4, 1, -1);
    precio(2, 3, 1, QStringLiteral("Normal"), 35, 1, -1);
    precio(3, 4, 0, QStringLiteral("Normal"), 25, 2, -1);
    zelbo::blListaPreciosH = true;
    const auto celdas = [](const QAbstractItemModel& m) {
        QStringList r;
        for (int i = 0; i < m.rowCount(); ++i)
            for (int c = 0; c < m.columnCount(); ++c) r << m.index(i, c).data(Qt::EditRole).toString();
        return r;
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        QString t = QStringLiteral("~1");
        f->byUltima = 0; // read again, not the list kept from the last time
        f->Buscar(28, t);
        f->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f->cargando(); }));
        zelbo::lista::ModeloLista directo;
        ASSERT_TRUE(zelbo::lista::CargarExistencias(directo, 1, zelbo::lista::PreferenciasLista::actuales()));
        EXPECT_EQ(celdas(*f->modelo()), celdas(directo));
        EXPECT_EQ(f->modelo()->rowCount(), vuelta == 0 ? 3 : 4);
        tecla(Qt::Key_Escape);
        if (vuelta == 1) break;
        reabrir();
        producto(5, QStringLiteral("P5"), QStringLiteral("Clavo"), 1);
        existencia(1, 5, 7);
        precio(4, 5, 0, QStringLiteral("Normal"), 1, 1, -1);
    }
    zelbo::blListaPreciosH = false;
}

// A list opened with a text shows the rows that match it, none when none do (a scanned code
// that no name holds), also while the text is typed on; a text changed by hand that matches
// nothing shows every row again.
TEST_P(ListaEleccion, AbiertaConTextoMuestraSoloLoQueCoincide)
{
    zelbo::stFormulaPrecio = QString::fromLatin1(zelbo::kFormulaPrecioPredeterminada);
    producto(3, QStringLiteral("P3"), QStringLiteral("Tornillo"), 2);
    producto(4, QStringLiteral("P4"), QStringLiteral("Tuerca"), 1);
    puntoVenta(1, QStringLiteral("Sala"));
    existencia(1, 3, 5);
    existencia(1, 4, 5);
    marca(7, QStringLiteral("Marcas Varias"));
    marca(12, QStringLiteral("Zeta"));
    struct Caso {
        int tipo;
        const char* texto;
        const char* columna;
        int filas;
    } casos[] = {{28, "Torn~1", "Descripción", 1}, {28, "7501234~1", "Descripción", 0}, {12, "Zet", "Marca", 1}, {12, "7501", "Marca", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QString t = QString::fromLatin1(c.texto);
        f->Buscar(quint8(c.tipo), t);
        f->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f->cargando(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(f->filas(), c.filas);
        QLineEdit* celda = f->celdaFiltro(QString::fromUtf8(c.columna));
        ASSERT_NE(celda, nullptr);
        celda->setFocus();
        celda->end(false);
        QTest::keyClicks(celda, QStringLiteral("9"));
        EXPECT_EQ(f->filas(), 0);
        celda->selectAll();
        QTest::keyClicks(celda, QStringLiteral("qq"));
        EXPECT_EQ(f->filas(), c.tipo == 28 ? 2 : 3);
        tecla(Qt::Key_Escape);
    }
}
