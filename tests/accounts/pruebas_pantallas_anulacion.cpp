// The sale and transaction annulment screens driven through their keys and controls: lists,
// questions, the notices after a commit, reloads; and a day's sales annulled after a cash
// closing, end to end.

#include "accounts/ConsultasAnulacion.h"
#include "accounts/PantallasCuentas.h"
#include "accounts/frmAnulacionTrans.h"
#include "accounts/frmAnulacionVentas.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/PosteoConciliacion.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoMovBanco.h"
#include "purchasing/PosteoCompra.h"
#include "schema/Codigos.h"
#include "stock/Ingresos.h"
#include "stock/LineasIngreso.h"
#include "shell/PantallasMenu.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/MensajesEnVentana.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"
#include "ui/AvisosEstacion.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"
#include "ui/frmMsg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zelbo;
using namespace prueba::ops;
namespace ops = prueba::ops;

namespace {

/// Records each notice with what the database held when it left.
struct AvisosGrabados : ServicioAvisosEstacion {
    struct Aviso {
        QString comando;
        bool enTransaccion;
        int ventasAnuladas;
    };
    QList<Aviso> avisos;
    AvisosGrabados() { InstalarAvisosEstacion(this); }
    ~AvisosGrabados() override { InstalarAvisosEstacion(nullptr); }
    void enviar(const QString& comando) override
    {
        avisos << Aviso{comando, Transaccion::enCurso(), entero(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 0"))};
    }
    QStringList comandos() const
    {
        QStringList r;
        for (const Aviso& a : avisos) r << a.comando;
        return r;
    }
};

QStringList titulos(QTableView* grid)
{
    QStringList r;
    for (int c = 0; c < grid->model()->columnCount(); ++c) r << grid->model()->headerData(c, Qt::Horizontal).toString();
    return r;
}

QStringList columna(PantallaAnulacion* p, const QString& nombre)
{
    QStringList r;
    for (int f = 0; f < p->filas(); ++f) r << p->valor(f, nombre).toString();
    return r;
}

void elegirFila(PantallaAnulacion* p, const QString& columnaClave, const QVariant& clave)
{
    for (int f = 0; f < p->filas(); ++f)
        if (p->valor(f, columnaClave) == clave) {
            p->dgrMov->setCurrentIndex(p->dgrMov->model()->index(f, 1));
            return;
        }
    ADD_FAILURE() << "no row with " << clave.toString().toStdString();
}

class PantallasAnulacion : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        for (bool* b : {&blCajaVentas, &blDespacho, &blEquipoAutorizado, &blRuteros, &blTaller, &blOrdenEnEspera}) *b = false;
        RegistrarPantallasCuentas();
        bodegaConLotes();
        EjecutarSql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) VALUES (2, 1, 'Ana', 'López', 1)"));
        caja(1, QStringLiteral("Caja 1"), 1000);
    }
    void TearDown() override
    {
        for (bool* b : {&blCajaVentas, &blDespacho, &blEquipoAutorizado, &blRuteros, &blTaller, &blOrdenEnEspera}) *b = false;
        delete ventas_.data();
        delete trans_.data();
        PruebaEsquema::TearDown();
    }

    /// A sale of `cantidad` units over the lots, paid in cash or with a card voucher.
    int venta(const QString& nDoc, double cantidad, Dinero monto, int idDocPago = 0)
    {
        const int idMov = ventaConExistencias(nDoc, cantidad);
        ops::venta(idMov, nDoc, monto, 1, 2);
        lineaCaja(movCaja(idMov, 1, 1, QStringLiteral("Venta ") + nDoc), idDocPago, idDocPago ? 8 : 1, monto, 1);
        return idMov;
    }

    frmAnulacionVentas* abrirVentas()
    {
        ventas_ = static_cast<frmAnulacionVentas*>(CrearPantallaRegistrada(QStringLiteral("frmAnulacionVentas")));
        ventas_->show();
        return ventas_;
    }
    /// Seller 3's goods settlements of two days ago and of today; today's money-settled under
    /// `monetario` when that is not 0. Returns the earlier one's movement.
    int dosCuadres(int monetario = 0)
    {
        blRuteros = true;
        EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado) VALUES (3, 'Luis', 'Paz', 1)"));
        const QDate hoy = QDate::currentDate();
        const int primero = movimiento(QStringLiteral("Cuadre de productos"), hoy.addDays(-2));
        const int segundo = movimiento(QStringLiteral("Cuadre de productos"));
        EjecutarSql(QStringLiteral("INSERT INTO CuadreVendedores VALUES (1, 3, ?, '10:00', 1, '4', ?, 0, 1, NULL, 0)"), {hoy.addDays(-2), primero});
        EjecutarSql(QStringLiteral("INSERT INTO CuadreVendedores VALUES (2, 3, ?, '10:00', 1, '5', ?, 0, ?, ?, 0)"),
                    {hoy, segundo, monetario != 0 ? 2 : 1, monetario != 0 ? QVariant(monetario) : QVariant(QMetaType::fromType<int>())});
        return primero;
    }
    /// A purchase on credit from Molino of 10 Azúcar at `costo`, entered into stock at the
    /// warehouse or not.
    static int comprarAzucar(qint64 nDoc, int costo, bool ingreso = true)
    {
        compras::PagosCompra pagos;
        pagos.AgregarPago(compras::PagoCredito, {QDate::currentDate().addDays(30)}, 1);
        compras::DatosCompra d;
        d.idProveedor = 1;
        d.proveedor = QStringLiteral("Molino");
        d.documento = QStringLiteral("Factura");
        d.idDocRg = 30;
        d.nDoc = nDoc;
        d.fecha = d.fechaIngreso = QDate::currentDate();
        d.ingreso = ingreso;
        d.idPVenta = 1;
        LineaGrid l{QVector<QString>(compras::col::Total)};
        for (const auto& [c, v] : {std::pair{compras::col::Cantidad, QStringLiteral("10")}, {compras::col::Descripcion, QStringLiteral("Azúcar")},
                                   {compras::col::Costo, QString::number(costo)}, {compras::col::Importe, QString::number(10 * costo)},
                                   {compras::col::IdProducto, QStringLiteral("10")}, {compras::col::Unidades, QStringLiteral("1")},
                                   {compras::col::IdLote, QStringLiteral("1")}, {compras::col::IdDerivado, QStringLiteral("0")}})
            l.celdas[c] = v;
        d.lineas = {l};
        d.total = Dinero(10 * costo);
        d.pagos = &pagos;
        return compras::GuardarCompra(d).idMov;
    }
    /// A receipt of `cantidad` Azúcar at the warehouse: of the purchase `compra`'s line when not
    /// 0, else a shipment waiting for its purchase.
    static int ingresarAzucar(qint64 nDoc, int cantidad, int compra = 0)
    {
        stock::DatosIngreso d;
        d.idPVenta = 1;
        d.pVenta = QStringLiteral("Bodega");
        d.idDocRg = 31;
        d.nDoc = nDoc;
        d.fecha = QDate::currentDate();
        d.motivo = compra != 0 ? QStringLiteral("Reposición") : QStringLiteral("Nota de Envío");
        d.pendienteCompra = compra == 0;
        d.compraCargada = compra != 0;
        d.idCompra = entero(QStringLiteral("SELECT IdCompra FROM Compras WHERE IdMov = ?"), {compra});
        LineaGrid r{QVector<QString>(stock::colIng::Columnas)};
        for (const auto& [col, v] : {std::pair{stock::colIng::Cantidad, QString::number(cantidad)}, {stock::colIng::Producto, QStringLiteral("Azúcar")},
                                     {stock::colIng::IdProducto, QStringLiteral("10")}, {stock::colIng::UBase, QStringLiteral("1")},
                                     {stock::colIng::IdLote, QStringLiteral("1")}, {stock::colIng::IdDerivado, QStringLiteral("0")},
                                     {stock::colIng::Marca, QStringLiteral("1")},
                                     {stock::colIng::IdDetalleC, ValorSql(QStringLiteral("SELECT MAX(d.IdDetalleC) FROM DetalleCompra d JOIN Compras c "
                                                                                         "ON c.IdCompra = d.IdCompra WHERE c.IdMov = ?"),
                                                                          {compra})
                                                                     .toString()}})
            r.celdas[col] = v;
        d.lineas = {r};
        stock::PreferenciasPrecio pref;
        stock::VariablesPrecio variables;
        return stock::GuardarIngreso(d, pref, variables).idMov;
    }
    frmAnulacionTrans* abrirTrans()
    {
        trans_ = static_cast<frmAnulacionTrans*>(CrearPantallaRegistrada(QStringLiteral("frmAnulacionTrans")));
        trans_->show();
        return trans_;
    }
    void elegirTipo(frmAnulacionTrans* t, const QString& tipo)
    {
        t->cmbMovimientos->setCurrentIndex(t->cmbMovimientos->findText(tipo));
        QTest::keyClick(t->cmbMovimientos, Qt::Key_Return);
        QTest::keyClick(t->dtpFecha1, Qt::Key_F10);
    }

    QPointer<frmAnulacionVentas> ventas_;
    QPointer<frmAnulacionTrans> trans_;
};

// The plain list shows completed and consignment sales only; No changes nothing; Yes annuls,
// tells the cash desks and then the dispatch screens after the commit, and reloads.
TEST_P(PantallasAnulacion, VentasPreguntaAnulaAvisaYRecarga)
{
    const int v15 = venta(QStringLiteral("15"), 8, Dinero::desdeTexto(QStringLiteral("100.1")));
    venta(QStringLiteral("16"), 1, 20);
    ops::venta(movimiento(QStringLiteral("Pedido")), QStringLiteral("17"), 5, codigos::EstadosVenta::Pedido);
    blCajaVentas = blDespacho = true;
    AvisosGrabados avisos;
    prueba::DialogosGuion guion;

    frmAnulacionVentas* f = abrirVentas();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Anulación de Ventas"));
    QTest::keyClick(f->dtpFecha2, Qt::Key_F10);
    EXPECT_EQ(titulos(f->dgrMov), (QStringList{"IdMov", "Fecha", "Nombres", "Apellidos", "Documento", "Número", "Monto"}));
    EXPECT_TRUE(f->dgrMov->isColumnHidden(0));
    EXPECT_EQ(columna(f, QStringLiteral("Número")), (QStringList{"15", "16"}));
    EXPECT_TRUE(f->filaFiltro->isVisibleTo(f));

    elegirFila(f, QStringLiteral("IdMov"), qlonglong(v15));
    guion.responder(Respuesta::No);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¿Desea anular la Venta?"));
    EXPECT_EQ(guion.mensajes[0].estilo, 36);
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Pregunta"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE Estado = 0")), 0);

    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::mouseClick(f->btnAnular, Qt::LeftButton);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = (SELECT MAX(IdMov) FROM Movimientos)")).toString(),
              QStringLiteral("Anulación de la venta con Venta No. 15"));
    EXPECT_EQ(avisos.comandos(), (QStringList{"ACAJA", "ADESP"}));
    for (const auto& a : avisos.avisos) {
        EXPECT_FALSE(a.enTransaccion);
        EXPECT_EQ(a.ventasAnuladas, 1);
    }
    EXPECT_EQ(columna(f, QStringLiteral("Número")), (QStringList{"16"}));

    // Another station annulled sale 16 meanwhile: refused before any question, no notice, the
    // list stays as it was.
    anulacion::AnularMovimiento(entero(QStringLiteral("SELECT IdMov FROM Ventas WHERE NDoc = '16'")), QStringLiteral("otra"), true);
    avisos.avisos.clear();
    const qsizetype vistos = guion.mensajes.size();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(guion.mensajes.size(), vistos + 1);
    EXPECT_EQ(guion.mensajes.last().texto, anulacion::kYaAnulado);
    EXPECT_TRUE(avisos.avisos.isEmpty());
    EXPECT_EQ(f->filas(), 1);
}

// With authorised invoices every sale not annulled is offered, with its numbering range; a
// heading click sorts; Esc opens the action menu; the filter row keeps every row when nothing
// matches.
TEST_P(PantallasAnulacion, VentasConResolucionOrdenMenuYFiltro)
{
    venta(QStringLiteral("15"), 1, 30);
    ops::venta(movimiento(QStringLiteral("Pedido")), QStringLiteral("17"), 5, codigos::EstadosVenta::Pedido, 2);
    blEquipoAutorizado = true;
    prueba::DialogosGuion guion;
    frmAnulacionVentas* f = abrirVentas();
    guion.alAbrir([](QDialog& d) {
        QTest::mouseClick(static_cast<frmMenu&>(d).optOpcion(0), Qt::LeftButton);
        return d.result();
    });
    QTest::keyClick(f->dgrMov, Qt::Key_Escape);
    EXPECT_EQ(titulos(f->dgrMov), (QStringList{"IdMov", "Resolucion", "Fecha Res.", "Serie", "Del", "Al", "Documento", "Número", "Cliente",
                                               "Monto", "Usuario"}));
    EXPECT_EQ(columna(f, QStringLiteral("Cliente")), (QStringList{"Ana López", "Ana López"}));

    QHeaderView* h = f->dgrMov->horizontalHeader();
    const int monto = 9;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(monto) + 5, h->height() / 2));
    EXPECT_EQ(columna(f, QStringLiteral("Número")), (QStringList{"17", "15"}));

    QLineEdit* celda = f->filaFiltro->celda(8);
    ASSERT_NE(celda, nullptr);
    QTest::keyClicks(celda, QStringLiteral("Zzz"));
    EXPECT_EQ(f->filas(), 2);

    guion.alAbrir([](QDialog& d) {
        QTest::mouseClick(static_cast<frmMenu&>(d).optOpcion(2), Qt::LeftButton);
        return d.result();
    });
    QTest::keyClick(f->dgrMov, Qt::Key_Escape);
    EXPECT_TRUE(ventas_.isNull() || !ventas_->isVisible());
}

TEST_P(PantallasAnulacion, TiposOfrecidosSegunPreferencias)
{
    const QStringList fijos{"Abonos a Proveedores", "Abonos de Clientes", "Compras", "Movimientos de Bodega", "Movimientos de Caja",
                            "Movimientos de Cuentas", "Movimientos de Sala de Venta"};
    EXPECT_EQ(anulaciones::TiposTransaccion(), fijos);
    blRuteros = blTaller = blOrdenEnEspera = blCajaVentas = true;
    frmAnulacionTrans* t = abrirTrans();
    QStringList ofrecidos;
    for (int i = 0; i < t->cmbMovimientos->count(); ++i) ofrecidos << t->cmbMovimientos->itemText(i);
    EXPECT_EQ(ofrecidos, (QStringList{"Abonos a Proveedores", "Abonos de Clientes", "Compras", "Cuadre de Productos Ruteros",
                                      "Cuadre Monetario Ruteros", "Movimientos de Bodega", "Movimientos de Caja", "Movimientos de Cuentas",
                                      "Movimientos de Sala de Venta", "Ordenes de Servicio", "Ordenes en Espera", "Ventas en Espera"}));
    EXPECT_EQ(t->cmbMovimientos->currentIndex(), -1);
    QTest::keyClick(t->dtpFecha1, Qt::Key_F10); // nothing chosen: nothing loads
    EXPECT_EQ(t->filas(), 0);
    // Every list of every kind loads on both databases.
    for (const QString& tipo : ofrecidos) {
        SCOPED_TRACE(tipo.toStdString());
        elegirTipo(t, tipo);
        EXPECT_EQ(titulos(t->dgrMov).value(1), QStringLiteral("Fecha"));
    }
    elegirTipo(t, QStringLiteral("Movimientos de Sala de Venta"));
    EXPECT_EQ(titulos(t->dgrMov).value(2), QStringLiteral("Sala de Venta"));
}

// Cash movements are listed one row per line, without those of sales and purchases (by their
// operation, not by a word in the reason). Annulling either row annuls the whole movement, its
// counter-line naming the document it reverses; a refused annulment reloads too.
TEST_P(PantallasAnulacion, MovimientosDeCaja)
{
    venta(QStringLiteral("15"), 1, 30);
    const int gasto = movimiento(QStringLiteral("Egreso"), QDate::currentDate(), QStringLiteral("9"));
    const int mc = movCaja(gasto, 1, 2, QStringLiteral("Compra de papel"));
    EjecutarSql(QStringLiteral("UPDATE MovCaja SET IdDocRg = 2, NDoc = 9 WHERE IdMovCaja = ?"), {mc});
    lineaCaja(mc, 0, 1, 10, 1);
    lineaCaja(mc, 0, 1, 5, 1);
    blCajaVentas = true;
    AvisosGrabados avisos;
    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    elegirTipo(t, QStringLiteral("Movimientos de Caja"));
    EXPECT_EQ(columna(t, QStringLiteral("IdMov")), (QStringList{QString::number(gasto), QString::number(gasto)}));
    EXPECT_EQ(columna(t, QStringLiteral("Tipo")), (QStringList{"Egreso", "Egreso"}));

    t->dgrMov->setCurrentIndex(t->dgrMov->model()->index(1, 1));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Desea anular la Transacción?"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = (SELECT MAX(IdMov) FROM Movimientos)")).toString(),
              QStringLiteral("Anulación en Movimientos de Caja"));
    // The register's counter-line names the document it reverses.
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdDocRg || '|' || NDoc || '|' || Motivo FROM MovCaja WHERE IdMov = "
                                      "(SELECT MAX(IdMov) FROM Movimientos)"))
                  .toString(),
              QStringLiteral("2|9|Anulación Compra de papel"));
    EXPECT_EQ(balanceCaja(1), Dinero(1030));
    EXPECT_EQ(avisos.comandos(), QStringList{"ACAJA"});
    EXPECT_EQ(t->filas(), 0);

    // The list is reloaded after a refusal as well, told before any question: here another
    // station's annulment.
    const int otro = movimiento(QStringLiteral("Egreso 2"));
    lineaCaja(movCaja(otro, 1, 2, QStringLiteral("Retiro")), 0, 1, 1, 1);
    QTest::mouseClick(t->btnAceptar, Qt::LeftButton);
    ASSERT_EQ(t->filas(), 1);
    anulacion::AnularMovimiento(otro, QStringLiteral("otra"), true);
    const qsizetype vistos = guion.mensajes.size();
    guion.responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    ASSERT_EQ(guion.mensajes.size(), vistos + 1);
    EXPECT_EQ(guion.mensajes.last().texto, anulacion::kYaAnulado);
    EXPECT_EQ(guion.mensajes.last().titulo, QStringLiteral("Error"));
    EXPECT_EQ(t->filas(), 0);
}

// A client's cheque the bank collected, the collection annulled from "Movimientos de Cuentas" with
// its keys: the payment shows again the balance it showed in collection, and the account and its
// statement are back where they were.
TEST_P(PantallasAnulacion, MovimientosDeCuentasAnulaElCobroDeUnCheque)
{
    const QDate hoy = QDate::currentDate();
    EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (2, 'Banco Uno', 1)"));
    ops::cuenta(1, QStringLiteral("Cuenta A"), Dinero(1000));
    MovimientoBanco deposito;
    deposito.idCuenta = 1;
    deposito.fecha = hoy;
    deposito.nDoc = 300;
    deposito.descripcion = QStringLiteral("Depósito");
    deposito.lineas = {{3, 2, 300, Dinero(60)}};
    PostearMovimientoBanco(deposito);
    const int doc = entero(QStringLiteral("SELECT MAX(IdDocPago) FROM DocPago"));
    // Ana paid 60 of 100 with it, kept in collection.
    EjecutarSql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Saldo) VALUES (1, 1, 2, 100)"));
    EjecutarSql(QStringLiteral("INSERT INTO AbonosC (IdMov, IdCuenta, Abono, Saldo, TipoM, Estado) VALUES (9, 1, 60, 40, 3, ?)"), {doc});
    Conciliacion c;
    c.idCuenta = 1;
    c.clase = ClaseDocumento::Recibidos;
    c.fecha = hoy;
    c.descripcion = QStringLiteral("Compensación");
    c.documentos = {{doc, 3, Dinero(60)}};
    const int cobro = PostearConciliacion(c);
    ASSERT_EQ(balanceCuenta(1), Dinero(1060));

    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    elegirTipo(t, QStringLiteral("Movimientos de Cuentas"));
    elegirFila(t, QStringLiteral("IdMov"), qlonglong(cobro));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Desea anular la Transacción?"));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Saldo FROM AbonosC"))), Dinero(40));
    EXPECT_EQ(entero(QStringLiteral("SELECT TipoM FROM AbonosC")), 3);
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Saldo FROM CuentasC"))), Dinero(100));
    EXPECT_EQ(balanceCuenta(1), Dinero(1000));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Saldo FROM DetalleMovCuenta ORDER BY IdDetMovCuenta DESC LIMIT 1"))),
              Dinero(1000));
}

// A purchase annulled from "Compras" gives its product back the cost it replaced. After a later
// purchase of the product it goes through all the same, and the message says which cost was
// left: the later one's average without this purchase's goods.
TEST_P(PantallasAnulacion, CompraDevuelveElCostoQueReemplazo)
{
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Molino', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 0)"));
    auto costo = [] { return Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10"))); };
    const int primera = comprarAzucar(1, 46); // (23 × 40 + 460) / 33
    const Dinero trasPrimera = costo();
    const int segunda = comprarAzucar(2, 50);
    const Dinero trasSegunda = costo();
    ASSERT_NE(trasPrimera, trasSegunda);

    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    elegirTipo(t, QStringLiteral("Compras"));
    elegirFila(t, QStringLiteral("IdMov"), qlonglong(primera));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(guion.mensajes.size(), 2);
    // Without the first 10 at 46, the 23 at 40 and the second 10 at 50: (23 × 40 + 500) / 33.
    const Dinero sinPrimera = costo();
    EXPECT_EQ(sinPrimera, Dinero::desdeTexto(QStringLiteral("43.0303")));
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Transacción anulada: Compras.\nEl costo de Azúcar fue cambiado después por \"Compra a "
                                                      "proveedor Molino con Factura No. 2\" del %1: sin lo que este movimiento compró queda "
                                                      "en 43.0303.")
                                           .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_NE(sinPrimera, trasSegunda);

    elegirFila(t, QStringLiteral("IdMov"), qlonglong(segunda));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Transacción anulada: Compras."));
    EXPECT_EQ(costo(), Dinero(40));
    EXPECT_EQ(t->filas(), 0);
}

// Purchases with sales between them, the first two annulled in order from "Compras": each
// leaves the cost the later purchases would have made without it, never one above what was
// ever paid, and says so.
TEST_P(PantallasAnulacion, CompraConVentasEntreMedio)
{
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Molino', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 0)"));
    EjecutarSql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdProducto = 10"));
    EjecutarSql(QStringLiteral("UPDATE Productos SET Costo = 4 WHERE IdProducto = 10"));
    auto costo = [] { return Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10"))).aTexto(4); };
    const int primera = comprarAzucar(1001, 5);
    venta(QStringLiteral("15"), 2, 20);
    const int segunda = comprarAzucar(1002, 7);
    venta(QStringLiteral("16"), 2, 20);
    comprarAzucar(1003, 11);
    ASSERT_EQ(costo(), QStringLiteral("7.9914"));

    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    elegirTipo(t, QStringLiteral("Compras"));
    const QString despues = QStringLiteral("Transacción anulada: Compras.\nEl costo de Azúcar fue cambiado después por \"Compra a proveedor "
                                           "Molino con Factura No. 1003\" del %1: sin lo que este movimiento compró queda en %2.")
                                .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Without the 10 at 5: the 6 left after the sales at 7, then the 10 at 11 over them.
    elegirFila(t, QStringLiteral("IdMov"), qlonglong(primera));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(costo(), QStringLiteral("9.5000"));
    EXPECT_EQ(guion.mensajes.last().texto, despues.arg(QStringLiteral("9.5000")));
    // Nor the 10 at 7: the 10 at 11 is all that was bought.
    elegirFila(t, QStringLiteral("IdMov"), qlonglong(segunda));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(costo(), QStringLiteral("11.0000"));
    EXPECT_EQ(guion.mensajes.last().texto, despues.arg(QStringLiteral("11.0000")));
}

// A purchase entered without stock, 2 of its 10 received since: "Compras" refuses it under
// "Error", naming the receipt, and nothing moves; once the receipt is annulled from its own list
// the purchase goes, its payable with it.
TEST_P(PantallasAnulacion, CompraConMercaderiaIngresadaDespues)
{
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Molino', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 0), "
                               "(31, 1, 'Ingreso', 3, 0)"));
    const int compra = comprarAzucar(7, 40, false);

    const int ingreso = ingresarAzucar(1, 2, compra);
    const QString existencia = QStringLiteral("SELECT ROUND(SUM(Existencia), 6) FROM ExistenciaPVenta WHERE IdProducto = 10");
    ASSERT_DOUBLE_EQ(ValorSql(existencia).toDouble(), 25);

    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    // A refusal comes alone; only an annulment that goes through is asked for.
    auto anular = [&](const QString& tipo, int idMov, bool pregunta = true) {
        elegirTipo(t, tipo);
        elegirFila(t, QStringLiteral("IdMov"), qlonglong(idMov));
        if (pregunta) guion.responder(Respuesta::Si);
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
        return guion.mensajes.last();
    };
    const auto rechazo = anular(QStringLiteral("Compras"), compra, false);
    EXPECT_EQ(rechazo.titulo, QStringLiteral("Error"));
    EXPECT_EQ(rechazo.texto, QStringLiteral("Mercadería de esta compra fue ingresada por \"Ingreso a Bodega por Reposición\" del %1. "
                                            "Anule primero ese movimiento.")
                                 .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado || '|' || (SELECT COUNT(*) FROM CuentasP) FROM Compras")).toString(), QStringLiteral("3|1"));
    EXPECT_DOUBLE_EQ(ValorSql(existencia).toDouble(), 25);

    EXPECT_EQ(anular(QStringLiteral("Movimientos de Bodega"), ingreso).texto, QStringLiteral("Transacción anulada: Movimientos de Bodega."));
    EXPECT_EQ(anular(QStringLiteral("Compras"), compra).texto, QStringLiteral("Transacción anulada: Compras."));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado || '|' || (SELECT COUNT(*) FROM CuentasP) FROM Compras")).toString(), QStringLiteral("0|0"));
    EXPECT_DOUBLE_EQ(ValorSql(existencia).toDouble(), 23);
}

// Another station posts, uncommitted, what stands on the operation being annulled: a receipt of
// part of the purchase, a purchase that takes the shipment. The annulment waits for it and then
// refuses, naming it, before asking anything, instead of reading what that station has not
// committed yet.
TEST_P(PantallasAnulacion, AnulacionMientrasOtraEstacionTomaLoAnulado)
{
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P', 'Molino', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 0), "
                               "(31, 1, 'Ingreso', 3, 0)"));
    const int compra = comprarAzucar(7, 40, false);
    const int linea = entero(QStringLiteral("SELECT MAX(IdDetalleC) FROM DetalleCompra"));
    const int envio = ingresarAzucar(1, 5);
    const int cabeza = entero(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE IdMov = ?"), {envio});
    const QString otro = QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Descripcion) "
                                        "VALUES (900, 0, 1, CURRENT_DATE, '10:00', '%1')");
    struct Caso {
        const char* lista;
        int idMov;
        QStringList sentencias;
        QString otro;
    };
    const Caso casos[] = {
        {"Compras", compra,
         {otro.arg(QStringLiteral("Ingreso a Bodega por Reposición")),
          QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                         "VALUES (900, 900, 1, 1, 9, CURRENT_DATE, 'Reposición', 1, 1)"),
          QStringLiteral("UPDATE DetalleCompra SET Valor1 = '-8' WHERE IdDetalleC = %1").arg(linea),
          QStringLiteral("INSERT INTO DocumentosTomados (IdMov, Tipo, IdDocumento, Cantidad) VALUES (900, 2, %1, 2)").arg(linea)},
         QStringLiteral("Mercadería de esta compra fue ingresada por \"Ingreso a Bodega por Reposición\"")},
        {"Movimientos de Bodega", envio,
         {otro.arg(QStringLiteral("Compra a proveedor Molino con Factura No. 8")),
          QStringLiteral("UPDATE MovPVenta SET Estado = 1 WHERE IdMovPV = %1 AND Estado = 3").arg(cabeza),
          QStringLiteral("INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Estado) "
                         "VALUES (900, 900, 1, 30, 8, CURRENT_DATE, 50, 1)"),
          QStringLiteral("INSERT INTO DocumentosTomados (IdMov, Tipo, IdDocumento, Cantidad) VALUES (900, 3, %1, 0)").arg(cabeza)},
         QStringLiteral("Este envío fue tomado por \"Compra a proveedor Molino con Factura No. 8\"")},
    };
    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        EjecutarSql(QStringLiteral("DELETE FROM DocumentosTomados"));
        EjecutarSql(QStringLiteral("DELETE FROM Movimientos WHERE IdMov = 900"));
        EjecutarSql(QStringLiteral("DELETE FROM MovPVenta WHERE IdMovPV = 900"));
        EjecutarSql(QStringLiteral("DELETE FROM Compras WHERE IdCompra = 900"));
        elegirTipo(t, QString::fromUtf8(c.lista));
        elegirFila(t, QStringLiteral("IdMov"), qlonglong(c.idMov));
        guion.responder(Respuesta::Aceptar);
        EXPECT_EQ(prueba::GanaOtraEstacion(datos_, c.sentencias, [&] { QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier); }), "");
        EXPECT_TRUE(guion.mensajes.last().texto.startsWith(c.otro)) << guion.mensajes.last().texto.toStdString();
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion LIKE 'Anulación%'")), 0);
    }
}

// A delivered kitchen order goes back to waiting: no log row, no notice. A money settlement
// goes back to goods settled in the annulment's own transaction.
TEST_P(PantallasAnulacion, OrdenEnEsperaYCuadreMonetario)
{
    blOrdenEnEspera = blRuteros = blCajaVentas = true;
    EjecutarSql(QStringLiteral("INSERT INTO ColaDeEntregas VALUES (7, 0, 1, 12, ?, '10:00', 0, '10:20', '0', '')"), {QDate::currentDate()});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleOrdenCocina VALUES (1, 7, 10, 0, 1, '', 0, 0)"));
    EjecutarSql(QStringLiteral("UPDATE Productos SET Valor1 = '1'")); // a kitchen product
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Estado) VALUES (3, 'Luis', 'Paz', 1)"));
    const int mercaderia = movimiento(QStringLiteral("Cuadre de productos"));
    const int monetario = movimiento(QStringLiteral("Cuadre monetario"));
    lineaCaja(movCaja(monetario, 1, 1, QStringLiteral("Cuadre")), 0, 1, 80, 1);
    EjecutarSql(QStringLiteral("INSERT INTO CuadreVendedores VALUES (1, 3, ?, '10:00', 1, '4', ?, 0, 2, ?, 0)"),
                {QDate::currentDate(), mercaderia, monetario});
    AvisosGrabados avisos;
    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();

    const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    elegirTipo(t, QStringLiteral("Ordenes en Espera"));
    ASSERT_EQ(columna(t, QStringLiteral("Orden")), QStringList{"12"});
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado || HoraEntrega FROM ColaDeEntregas")).toString(), QStringLiteral("110:20"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);
    EXPECT_TRUE(avisos.avisos.isEmpty());
    EXPECT_EQ(t->filas(), 0);

    elegirTipo(t, QStringLiteral("Cuadre Monetario Ruteros"));
    ASSERT_EQ(columna(t, QStringLiteral("IdMov")), QStringList{QString::number(monetario)});
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado || '|' || COALESCE(IdMov2, 0) FROM CuadreVendedores")).toString(), QStringLiteral("1|0"));
    EXPECT_EQ(balanceCaja(1), Dinero(1000));
    elegirTipo(t, QStringLiteral("Cuadre de Productos Ruteros"));
    EXPECT_EQ(columna(t, QStringLiteral("IdMov")), QStringList{QString::number(mercaderia)});
}

// The seller's goods settled on two days, the later one also in money: the earlier goods
// settlement is refused while that money settlement stands (its range starts after the earlier
// day, so the earlier day's cash would belong to none); once it is annulled, the goods settlement
// goes and the later day, back to goods settled, can take both days' money.
TEST_P(PantallasAnulacion, CuadreDeProductosAntesDeUnCuadreMonetario)
{
    const QDate hoy = QDate::currentDate();
    const int monetario = movimiento(QStringLiteral("Cuadre monetario"));
    lineaCaja(movCaja(monetario, 1, 1, QStringLiteral("Cuadre")), 0, 1, 80, 1);
    const int primero = dosCuadres(monetario);
    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    t->dtpFecha1->setDate(hoy.addDays(-7));

    elegirTipo(t, QStringLiteral("Cuadre de Productos Ruteros"));
    ASSERT_EQ(columna(t, QStringLiteral("IdMov")), QStringList{QString::number(primero)});
    guion.responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Hay un cuadre monetario del %1: el efectivo de los días de este cuadre "
                                                          "quedaría sin cuadrar. Anule primero ese cuadre monetario.")
                                               .arg(hoy.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CuadreVendedores")), 2);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Descripcion LIKE 'Anulación%'")), 0);

    elegirTipo(t, QStringLiteral("Cuadre Monetario Ruteros"));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    elegirTipo(t, QStringLiteral("Cuadre de Productos Ruteros"));
    elegirFila(t, QStringLiteral("IdMov"), primero);
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Transacción anulada: Cuadre de Productos Ruteros."));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT IdCuadre || '|' || Estado FROM CuadreVendedores")).toString(), QStringLiteral("2|1"));
}

// The money settlement of the next settlement is being posted at another station while the
// earlier goods settlement is annulled: the annulment waits for it and then refuses, instead of
// reading the state that station has not committed yet.
TEST_P(PantallasAnulacion, CuadreDeProductosMientrasOtraEstacionCuadraElDinero)
{
    const QDate hoy = QDate::currentDate();
    const int primero = dosCuadres();
    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    t->dtpFecha1->setDate(hoy.addDays(-7));
    elegirTipo(t, QStringLiteral("Cuadre de Productos Ruteros"));
    elegirFila(t, QStringLiteral("IdMov"), primero);
    guion.responder(Respuesta::Aceptar);
    // The other station's claim of the next settlement, as its money settlement makes it.
    EXPECT_EQ(prueba::GanaOtraEstacion(datos_, {QStringLiteral("UPDATE CuadreVendedores SET Estado = 2 WHERE IdCuadre = 2")},
                                       [&] { QTest::mouseClick(t->btnAnular, Qt::LeftButton); }),
              "");
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("Hay un cuadre monetario del %1: el efectivo de los días de este cuadre "
                                                          "quedaría sin cuadrar. Anule primero ese cuadre monetario.")
                                               .arg(hoy.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CuadreVendedores")), 2);
}

// A day at the counter: a cash sale and a card sale over lots, then the register's closing took
// the voucher out. The cash sale annuls from "Anulación de Ventas"; the card sale is refused
// until the closing is annulled from "Anulación de Transacciones", and then annuls.
TEST_P(PantallasAnulacion, DeExtremoAExtremoConCierreDeCaja)
{
    documento(60, 4242);
    const int efectivo = venta(QStringLiteral("21"), 4, 120);
    venta(QStringLiteral("22"), 2, 60, 60);
    ASSERT_EQ(balanceCaja(1), Dinero(1180));
    const int cierre = movimiento(QStringLiteral("Cierre de Caja 1"), QDate::currentDate(), QStringLiteral("9"));
    const int mc = movCaja(cierre, 1, 2, QStringLiteral("Liquidación de Caja: Caja 1"));
    lineaCaja(mc, 60, 8, 60, 6);
    lineaCaja(mc, 0, 1, 500, 1);
    ASSERT_EQ(balanceCaja(1), Dinero(620));
    ASSERT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta")).toDouble(), 17);

    prueba::DialogosGuion guion;
    frmAnulacionVentas* f = abrirVentas();
    QTest::mouseClick(f->btnAceptar, Qt::LeftButton);
    elegirFila(f, QStringLiteral("IdMov"), qlonglong(efectivo));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(balanceCaja(1), Dinero(500));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Saldo FROM DetalleMovCaja WHERE IdDetMovCaja = (SELECT MAX(IdDetMovCaja) FROM DetalleMovCaja)")),
              Dinero(500));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdLote = 1")).toDouble(), 3);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdLote = 2")).toDouble(), 18);
    ASSERT_EQ(columna(f, QStringLiteral("Número")), QStringList{"22"});

    f->dgrMov->setCurrentIndex(f->dgrMov->model()->index(0, 1));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(guion.mensajes.last().texto.startsWith(QStringLiteral("El documento de pago No. 4242 fue movido después por \"Cierre de Caja 1\"")));
    EXPECT_EQ(f->filas(), 1);

    frmAnulacionTrans* t = abrirTrans();
    elegirTipo(t, QStringLiteral("Movimientos de Caja"));
    ASSERT_EQ(columna(t, QStringLiteral("Motivo")).value(0), QStringLiteral("Liquidación de Caja: Caja 1"));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::mouseClick(t->btnAnular, Qt::LeftButton);
    EXPECT_EQ(balanceCaja(1), Dinero(1060));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 60")), 1);

    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(f->filas(), 0);
    EXPECT_EQ(balanceCaja(1), Dinero(1000));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM DocPago WHERE IdDocPago = 60")), 0);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta")).toDouble(), 23);
}

// A sale whose cash a closing already took out: the question says what the register holds and
// will hold; No leaves everything; Yes annuls, says so, and the register holds what was said.
TEST_P(PantallasAnulacion, VentaCuyoEfectivoSalioConElCorte)
{
    const int sala = venta(QStringLiteral("30"), 1, 48);
    const int cierre = movimiento(QStringLiteral("Cierre de Caja 1"));
    lineaCaja(movCaja(cierre, 1, 2, QStringLiteral("Liquidación de Caja: Caja 1")), 0, 1, 1048, 1);
    ASSERT_EQ(balanceCaja(1), Dinero());
    prueba::DialogosGuion guion;
    frmAnulacionVentas* f = abrirVentas();
    QTest::mouseClick(f->btnAceptar, Qt::LeftButton);
    elegirFila(f, QStringLiteral("IdMov"), qlonglong(sala));
    const QString pregunta = QStringLiteral("La caja Caja 1 ya no tiene el dinero de esta venta: tiene Q 0.00 y quedará con -Q 48.00.\r"
                                            "¿Desea anular la Venta?");
    guion.responder(Respuesta::No);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto.toStdString(), pregunta.toStdString());
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::SiNo + Estilo::Exclamacion);
    EXPECT_EQ(balanceCaja(1), Dinero());

    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(guion.mensajes.size(), 3);
    EXPECT_EQ(guion.mensajes[2].texto, QStringLiteral("Venta anulada: Venta No. 30."));
    EXPECT_EQ(balanceCaja(1), Dinero(-48));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdMov = ?"), {sala}), 0);
}

// A sale a customer returned goods of, whose cash a closing took out since: the refusal comes
// alone, before any question (the register's warning included), and nothing moves.
TEST_P(PantallasAnulacion, VentaDevueltaSeRechazaSinPreguntar)
{
    const int sala = venta(QStringLiteral("31"), 1, 5);
    const int cierre = movimiento(QStringLiteral("Cierre de Caja 1"));
    lineaCaja(movCaja(cierre, 1, 2, QStringLiteral("Liquidación de Caja: Caja 1")), 0, 1, 1005, 1);
    existencias::PosteoExistencias p;
    const int devolucion = p.AbrirMovimiento(QStringLiteral("4"), QStringLiteral("Devolución de cliente"));
    p.AbrirEncabezado(devolucion, 1, 1, 1, 1, QDate::currentDate(), QStringLiteral("Devolución de cliente"));
    p.Confirmar();
    EjecutarSql(QStringLiteral("UPDATE Movimientos SET IdLLave = (SELECT IdVenta FROM Ventas WHERE IdMov = ?) WHERE IdMov = ?"),
                {sala, devolucion});
    const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));

    prueba::DialogosGuion guion;
    frmAnulacionVentas* f = abrirVentas();
    QTest::mouseClick(f->btnAceptar, Qt::LeftButton);
    elegirFila(f, QStringLiteral("IdMov"), qlonglong(sala));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Se devolvió mercadería de esta venta con \"Devolución de cliente\" del %1. "
                                                      "Anule primero ese movimiento.")
                                           .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::SoloAceptar + Estilo::Critico);
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdMov = ?"), {sala}), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);
    EXPECT_EQ(balanceCaja(1), Dinero());
    EXPECT_EQ(f->filas(), 1);
}

// Loyalty points through "Anulación de Ventas": a sale that spent 3 of another's 7 earned points
// holds back the earning sale's annulment; annulled first, it gives the 3 back to that row, and
// the earning sale then annuls with its points.
TEST_P(PantallasAnulacion, VentasConPuntos)
{
    const int gana = venta(QStringLiteral("40"), 1, 30);
    const int canjea = venta(QStringLiteral("41"), 1, 30);
    EjecutarSql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, ?, 7, 3, '2099-01-01')"), {gana});
    const int fila = entero(QStringLiteral("SELECT IdMovPunto FROM MovPuntos WHERE IdMov = ?"), {gana});
    EjecutarSql(QStringLiteral("INSERT INTO CanjePuntos (IdMov, IdMovPunto, Puntos) VALUES (?, ?, 3)"), {canjea, fila});
    prueba::DialogosGuion guion;
    frmAnulacionVentas* f = abrirVentas();
    QTest::mouseClick(f->btnAceptar, Qt::LeftButton);
    // A refusal comes alone; an annulment that goes through is asked first.
    auto anular = [&](int idMov, bool pregunta = true) {
        elegirFila(f, QStringLiteral("IdMov"), qlonglong(idMov));
        if (pregunta) guion.responder(Respuesta::Si);
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(f->dgrMov, Qt::Key_D, Qt::ControlModifier);
        return guion.mensajes.last().texto;
    };

    EXPECT_TRUE(anular(gana, false).startsWith(QStringLiteral("Los puntos que ganó este movimiento fueron canjeados después por")));
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdMov = ?"), {gana}), 1);
    EXPECT_EQ(anular(canjea), QStringLiteral("Venta anulada: Venta No. 41."));
    EXPECT_EQ(dinero(QStringLiteral("SELECT Haber FROM MovPuntos WHERE IdMovPunto = ?"), {fila}), Dinero());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CanjePuntos")), 0);
    EXPECT_EQ(anular(gana), QStringLiteral("Venta anulada: Venta No. 40."));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovPuntos")), 0);
}

// A purchase with a later one, annulled from "Compras": the notice of the cost it left names the
// later purchase and its supplier on one line, wider than the screen. The box that says it stays
// on the screen, the line wrapped, the cost left whole.
TEST_P(PantallasAnulacion, AvisoDeCompraConOtraDespuesCabeEnPantalla)
{
    EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) "
                               "VALUES (1, 'P', 'Distribuidora Centroamericana de Azúcar y Granos', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 1, 'Factura', 1, 0)"));
    const int primera = comprarAzucar(1234567, 46);
    comprarAzucar(1234568, 50);

    prueba::DialogosGuion guion;
    frmAnulacionTrans* t = abrirTrans();
    elegirTipo(t, QStringLiteral("Compras"));
    elegirFila(t, QStringLiteral("IdMov"), qlonglong(primera));
    QString cortado = QStringLiteral("never shown");
    {
        prueba::MensajesEnVentana ventana(&guion);
        ventana.responder("btnSi").responder("btnAceptar");
        ventana.alMostrar = [&](frmMsg& m) {
            if (m.findChild<QPushButton*>(QStringLiteral("btnAceptar"))->isVisible()) cortado = prueba::CortadoEnMensaje(m, m.frameGeometry());
        };
        QTest::keyClick(t->dgrMov, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(ventana.textos.size(), 2);
        EXPECT_TRUE(ventana.textos[1].endsWith(QStringLiteral(": sin lo que este movimiento compró queda en 43.0303."))) << ventana.textos[1].toStdString();
    }
    EXPECT_EQ(cortado.toStdString(), "");
}

ZELBO_INSTANCIAR_BD(PantallasAnulacion);

} // namespace
