/*
 * Prepares the database, settings and global state that a sale needs, and offers short helpers to
 * add catalogue rows and sale lines. SetUp resets the globals, inserts the rows the helpers refer
 * to by fixed ids, and then builds the sale objects. TearDown releases them and puts back the
 * preferences and several of the globals, since those outlive a test.
 */
#include "VentasPrueba.h"

#include "core/Evaluador.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/frmVentas.h"
#include "shell/frmMnu.h"
#include "support/AvisosPrueba.h"

#include <QAction>
#include <QApplication>

using namespace zelbo;

namespace prueba {

// Returns siguienteOrden without advancing it, so two orders in one test share a number unless the
// test changes it. Date and time are left out of the record.
int TerminalGrabadora::NuevaOrdenCocina(int idPVenta, const QDate&, const QTime&, const QString& notas)
{
    llamadas << QStringLiteral("NuevaOrdenCocina(%1,%2)").arg(idPVenta).arg(notas);
    return siguienteOrden;
}

// The quantity is written in its shortest form: 1.0 reads as 1 and 1.5 as 1.5 in the recorded
// call.
void TerminalGrabadora::AgregarAOrden(int idOrden, int idProducto, int idDerivado, double cantidad, const QString& notas,
                                      int ordenCombo, int posicion)
{
    llamadas << QStringLiteral("AgregarAOrden(%1,%2,%3,%4,%5,%6,%7)")
                    .arg(idOrden)
                    .arg(idProducto)
                    .arg(idDerivado)
                    .arg(cantidad)
                    .arg(notas)
                    .arg(ordenCombo)
                    .arg(posicion);
}

void PruebaVentas::SetUp()
{
    PruebaEsquema::SetUp();
    // A fatal failure or skip in the base SetUp only leaves that function, so it has to be checked
    // here before the database is used.
    if (HasFatalFailure() || IsSkipped()) return;
    Registro::usarArchivo(carpeta() + QStringLiteral("/zelbo.ini"));
    AjustarAvisosLocales();
    PreferenciasPorOmision();
    stFormulaPrecio = QString::fromLatin1(kFormulaPrecioPredeterminada);
    sgIdUsuario = 1;
    inRolUsuario = 0;
    inCaja = 0;
    lnDocVenta = 0;
    blImpresoraGen = false;
    blImpresoraPOS = false;
    guion = std::make_unique<DialogosGuion>();
    sql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"));
    sql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"));
    sql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor, Estado) VALUES (1, 'Varios', 1)"));
    sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala', 2, 1)"));
    sql(QStringLiteral("INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (2, 'Mayorista', 1, 2)"));
    // Built in order of need: the price procedures take the sale, the line procedures take both.
    // TearDown releases them in reverse.
    v = std::make_unique<ventas::Venta>();
    p = std::make_unique<ventas::PrecioVenta>(*v);
    l = std::make_unique<ventas::LineasVenta>(*v, *p);
    v->idPVenta = 1;
    v->sala = QStringLiteral("Sala");
}

void PruebaVentas::TearDown()
{
    l.reset();
    p.reset();
    v.reset();
    guion.reset();
    PreferenciasPorOmision();
    inCaja = 0;
    lnDocVenta = 0;
    blImpresoraGen = false;
    Registro::usarArchivo(QString());
    PruebaEsquema::TearDown();
}

// The code and description derive from the arguments: id 2 named Café gets code P2 and description
// Café largo. Family, brand and supplier 1 come from SetUp.
void PruebaVentas::producto(int id, const QString& nombre, double costo, double ubase, int tipo, const QString& valor1)
{
    sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, "
                       "Descripcion, Costo, UBase, Estado, Valor1, IdProveedor) VALUES (?, ?, 1, 1, 1, ?, ?, ?, ?, ?, 1, ?, 1)"),
        {id, tipo, QStringLiteral("P%1").arg(id), nombre, nombre + QStringLiteral(" largo"), costo, ubase, valor1});
}

void PruebaVentas::derivado(int id, int prod, const QString& nombre, double cantidad, int estado)
{
    sql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado) VALUES (?, ?, ?, ?, ?, ?)"),
        {id, prod, QStringLiteral("D%1").arg(id), nombre, cantidad, estado});
}

void PruebaVentas::existencia(int prod, double cantidad, int pv)
{
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (?, ?, 1, ?)"),
        {pv, prod, cantidad});
}

// The arguments are not in column order: tipoC is bound before the description, and cmin before
// pred. precio(2, 2, 0, 1.5, 1, -1, 1) gives product 2 a price of 1.5 with Pred -1 and CMinima 0.
void PruebaVentas::precio(int id, int prod, int der, double monto, int tipoP, int pred, int tipoC, double cmin)
{
    sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, "
                       "CMinima, Pred, Estado, TipoPago) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
        {id, prod, der, tipoC, QStringLiteral("Precio %1").arg(id), monto, tipoP, cmin, pred});
}

// Replaces whatever lines the sale had with a single one. It sits at index 0 of the vector but is
// row 1 for inFila; fields not set here keep their defaults.
void PruebaVentas::linea(double cantidad, double costo, int prod, int der, int tipo)
{
    v->lineas.assign(1, ventas::LineaVenta());
    ventas::LineaVenta& x = v->lineas[0];
    x.cantidad.poner(cantidad);
    x.costo.poner(Dinero::desdeDouble(costo), QString());
    x.idProSer.poner(prod);
    x.idDerivado.poner(der);
    x.idTipo.poner(tipo);
    v->inFila = 1;
}

// Clearing after the copy lets a test check each step's messages apart from earlier ones.
QStringList PruebaVentas::mensajes()
{
    QStringList r;
    for (const auto& m : guion->mensajes) r << m.texto;
    guion->mensajes.clear();
    return r;
}

zelbo::frmVentas* VentaDelMenu(zelbo::frmMnu& menu)
{
    menu.Entrada(QStringLiteral("sbmVnta"))->trigger();
    // Hidden sales windows are passed over, so one left from an earlier step is not taken for the
    // one just opened.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<zelbo::frmVentas*>(w); v && v->isVisible()) return v;
    return nullptr;
}

} // namespace prueba
