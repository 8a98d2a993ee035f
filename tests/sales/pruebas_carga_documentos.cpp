// Stored documents brought back into the sales screen: quotations through F8's chooser and by
// their number, stored sales reopened with their locks and saved again in place of the stored
// one, workshop orders, a route seller's consignment and his truck loaded back, and the
// annulment of a terminal sale given up after its number was printed.

#include "VentasPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/CambioOrden.h"
#include "sales/AnulacionInconclusa.h"
#include "sales/ConsignacionRutero.h"
#include "sales/DivisionVenta.h"
#include "sales/frmCotizaciones.h"
#include "sales/frmVentas.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"
#include "schema/Esquema.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "shell/PantallasMenu.h"
#include "support/OtraEstacion.h"
#include "ui/AvisosEstacion.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

using namespace prueba;
using namespace zelbo;

namespace {

/// The receipt lines, and whether one arrived while a transaction was open.
struct TerminalCarga : TerminalGrabadora {
    bool enTransaccion = false;
    int filasDocumento = 0;
    int FilasDocumento(bool) override { return filasDocumento; }
    void ImprimirTexto(const QString& texto) override
    {
        TerminalGrabadora::ImprimirTexto(texto);
        enTransaccion = enTransaccion || Transaccion::enCurso();
    }
};

struct AvisosGrabados : ServicioAvisosEstacion {
    QStringList comandos;
    AvisosGrabados() { InstalarAvisosEstacion(this); }
    ~AvisosGrabados() override { InstalarAvisosEstacion(nullptr); }
    void enviar(const QString& c) override { comandos << c; }
};

class Carga : public PruebaVentas {
public:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        producto(2, QStringLiteral("Café"), 1.25);
        precio(2, 2, 0, 1.5, 1, -1, 1);
        existencia(2, 10);
        for (const char* s : {
                 "DELETE FROM DocumentosRg WHERE IdDocRg = 2",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES "
                 "(2, 10, 'Factura', 2, 0), (3, 5, 'Cotización', 12, 1), (6, 1, 'Nota', 8, 0), (7, 30, 'Factura Res', 7, 0)",
                 "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado) VALUES (2, 1, 'Ana', 'López', '123', 1)",
                 "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado, Codigo) VALUES (3, 'Luis', 'Paz', 1, 1, '33')",
             })
            sql(QString::fromUtf8(s));
        stDocPredVenta = QStringLiteral("Factura");
        guion->siempre(QStringLiteral("frmMenu"), [](QDialog&) { return int(QDialog::Rejected); });
        abrir();
    }
    void TearDown() override
    {
        f.reset();
        RegistrarBuscarEnLista({});
        PruebaVentas::TearDown();
    }
    void abrir()
    {
        f.reset();
        RegistrarPantallaVentas();
        f.reset(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
        ASSERT_NE(f, nullptr);
        f->instalarTerminal(&terminal);
    }
    void elegir(int idDoc)
    {
        f->dcbDocRg->setCurrentIndex(f->dcbDocRg->findData(idDoc));
        f->dcbDocRg_Click(1);
    }
    /// A stored sale header of Ana's from room 1.
    static void venta(int id, int idDoc, const char* nDoc, int estado, double descuento = 0, const QString& notas = QString())
    {
        sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdUsuario, Tablas) VALUES (?, 1, '2,4')"), {id});
        sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado, "
                           "Valor1) VALUES (?, ?, 1, 2, ?, ?, ?, 0, ?, ?, ?)"),
            {id, id, idDoc, QString::fromLatin1(nDoc), QDate(2026, 12, 1), descuento, estado, notas});
    }
    static void detalle(int idVenta, int idDet, int tipo, int item, int derivado, double cantidad, double monto, double descuento,
                        const QVariant& idPrecio, const QString& notas = QString())
    {
        sql(QStringLiteral("INSERT INTO DetalleVenta (IdDetalleV, IdVenta, IdTipo, IdProSer, IdDerivado, Cantidad, Monto, Descuento, "
                           "Costo, Valor1, IdPrecio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
            {idDet, idVenta, tipo, item, derivado, cantidad, monto, descuento, notas, idPrecio});
    }
    /// Each line as "quantity|price|discount|item|presentation|notes".
    QStringList lineas() const
    {
        QStringList r;
        for (const ventas::LineaVenta& l : f->venta().lineas)
            if (l.esItem())
                r << QStringList{l.texto(ventas::Col::Cant), l.precio.monto().aTexto(), l.descuento.monto().aTexto(),
                                 l.texto(ventas::Col::IdProSer), l.texto(ventas::Col::IdDerivado), l.notas}
                         .join(QLatin1Char('|'));
        return r;
    }
    /// The concluded workshop order 1 (no. 77) of Ana's, a service and two Café from the
    /// workshop "Taller" (3), which F8 in workshop mode chooses.
    static void ordenDeServicio()
    {
        blTaller = true;
        esquema::CrearEstructurasFaltantes(true); // the workshop's columns come with its preference
        for (const char* s : {
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (4, 1, 'Orden de Servicio', 9, 0)",
                 "INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (3, 'Taller', 3, 1)",
                 "INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Costo, Estado) VALUES (1, 2, 'S1', 'Revisión', 0, 1)",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, "
                 "Estado, TipoPago) VALUES (20, 2, 1, 0, 1, 'Precio 20', 5, 1, 0, -1, 1, 0)",
                 "INSERT INTO OrdenesServicio (IdOrdenServicio, IdCliente, IdDocRg, NDoc, IdVenta, IdMovPV, Estado, IdPVenta) "
                 "VALUES (1, 2, 4, 77, 0, 0, 4, 3)",
                 "INSERT INTO ServiciosOrdenS (IdOrdenServicio, IdServicio, Cantidad, Observaciones, IdTipo, IdDerivado) VALUES "
                 "(1, 1, 1, 'cambio de aceite', 2, 0), (1, 2, 2, 'repuesto', 1, 0)",
             })
            sql(QString::fromUtf8(s));
        existencia(2, 10, 3);
        RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
            EXPECT_EQ(tipo, 42);
            EXPECT_EQ(texto, QStringLiteral("DesdeVenta"));
            id = 1;
            return QStringLiteral("77");
        });
    }
    /// Order 77 as a parts movement (70) of three Café left it at the workshop, before any sale.
    static void ordenConMovimiento()
    {
        ordenDeServicio();
        sql(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = 70, Fecha = ?"), {QDate::currentDate()});
        sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, TipoM, Estado) VALUES (70, 70, 3, 1, 0, 1, 1)"));
        sql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                           "VALUES (1, 70, 2, 3, 3, 0)"));
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 3, 'Caja Taller', 0, 1)"));
        lista::RegistrarBusquedas();
    }
    /// F8 in the workshop's document of a new window: the orders the real list offers, the first
    /// one taken into the window.
    QStringList ordenesOfrecidas()
    {
        QStringList r;
        abrir();
        f->show();
        elegir(4);
        guion->alAbrir([&r, this](QDialog& d) {
            auto& l = dynamic_cast<frmLista&>(d);
            for (int c = 0; c < int(l.modelo()->columnas().size()); ++c)
                if (l.modelo()->columnas()[size_t(c)].campo == QLatin1String("NDoc"))
                    for (int i = 0; i < l.filas(); ++i) r << l.modelo()->valor(i, c).toString();
            if (r.isEmpty()) {
                l.Cancelar();
                return l.result();
            }
            guion->responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
            QTest::keyClick(l.celdaFiltro(l.columnaBusqueda()), Qt::Key_Return);
            return l.result();
        });
        QTest::keyClick(f.get(), Qt::Key_F8);
        if (!r.isEmpty()) {
            EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("No se ha hecho el traspaso de\r\nCafé\r\na Taller"),
                                               QStringLiteral("Orden de Servicio concluida.")}));
        }
        return r;
    }
    /// F10 paid with 20 in cash; returns the sale that bills the order after it.
    int facturarOrden()
    {
        guion->alAbrir([](QDialog& d) {
            auto& p = dynamic_cast<frmPagoVentaEfectivo&>(d);
            p.txtEfectivo->setText(QStringLiteral("20"));
            p.btnAceptar->click();
            return d.result();
        });
        QTest::keyClick(f.get(), Qt::Key_F10);
        return entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio"));
    }
    struct DivididaConOrden {
        ventas::VentaPorGuardar venta;
        std::vector<std::vector<ventas::LineaVenta>> partes;
        std::vector<ventas::ResultadoVenta> guardadas;
    };
    /// A sale at the workshop of order 77's service and a Café, stored as a part for each line.
    DivididaConOrden dividirConOrden()
    {
        const auto linea = [](int tipo, int item) {
            ventas::LineaVenta l;
            l.descripcion = QStringLiteral("x");
            l.cantidad.poner(1);
            l.idProSer.poner(item);
            l.idDerivado.poner(0);
            l.idTipo.poner(tipo);
            l.uBase.poner(1);
            l.monto.poner(Dinero(5), QString());
            return l;
        };
        DivididaConOrden r;
        r.venta.idDocRg = 2;
        r.venta.documento = QStringLiteral("Factura");
        r.venta.nDoc = ++numeroDividida_;
        r.venta.idPVenta = 3;
        r.venta.idCliente = 2;
        r.venta.fecha = QDate::currentDate();
        r.venta.idOrdenServicio = 1;
        r.venta.cambioOrden = posteo::CambioOrden(1);
        r.partes = ventas::DividirPorFilas({linea(2, 1), linea(1, 2)}, 2);
        ventas::PosteoVenta p;
        r.guardadas = ventas::GuardarPartes(p, r.venta, r.partes);
        EXPECT_EQ(r.guardadas.size(), 2u);
        ++numeroDividida_; // the second part's number
        return r;
    }
    qint64 numeroDividida_ = 40;
    /// The quotations' chooser, when it opens, takes its first row.
    void elegirPrimeraCotizacion()
    {
        guion->alAbrir([](QDialog& d) {
            auto& c = dynamic_cast<frmCotizaciones&>(d);
            c.dgrCotizaciones->setCurrentIndex(c.dgrCotizaciones->model()->index(0, 0));
            c.Aceptar();
            return d.result();
        });
    }
    static int entero(const QString& s, const QVariantList& v = {}) { return ValorSql(s, v).toInt(); }
    static QString texto(const QString& s, const QVariantList& v = {}) { return ValorSql(s, v).toString(); }
    static QStringList columna(const QString& s, const QVariantList& v = {})
    {
        QStringList r;
        QSqlQuery q = EjecutarSql(s, v);
        while (q.next()) r << q.value(0).toString();
        return r;
    }

    TerminalCarga terminal;
    AvisosGrabados avisos;
    std::unique_ptr<frmVentas> f;
};
ZELBO_INSTANCIAR_BD(Carga);

// F8 in quotation mode: the chosen quotation comes back with its client, number, notes and
// stored prices; changed and concluded, it replaces the stored one under its key and number.
TEST_P(Carga, CotizacionCargadaCambiadaYGuardadaEnSuLugar)
{
    venta(40, 3, "7", 4, 0.5, QStringLiteral("Entregar lunes"));
    detalle(40, 1, 1, 2, 0, 3, 4.2, 0.3, 2, QStringLiteral("sin azúcar"));
    elegir(3);
    elegirPrimeraCotizacion();
    f->btnCotizacion->click();
    EXPECT_EQ(guion->modales, QStringList{QStringLiteral("frmCotizaciones")});
    EXPECT_EQ(f->lnIdCotizacion, 40);
    EXPECT_EQ(f->dbNDocCotizacion, 7);
    EXPECT_EQ(f->txtDocRg->value(), 7);
    EXPECT_TRUE(f->chkCotizacion->isChecked());
    EXPECT_EQ(f->txtNotasG->text(), QStringLiteral("Entregar lunes"));
    EXPECT_EQ(f->venta().lnIdClienteVenta, 2);
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("3|1.40|0.30|2|0|sin azúcar")});
    EXPECT_EQ(f->venta().lineas.front().idPrecio.numero(), 2);
    EXPECT_EQ(f->venta().cyDescuento, Dinero::desdeTexto(QStringLiteral("0.5")));

    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    guion->responder(Respuesta::Si);
    f->btnAceptar->click();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("¿Desea reemplazar Cotización existente? ")});
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || NDoc FROM Ventas WHERE Estado = 4")), QStringList{QStringLiteral("40|7")});
    EXPECT_EQ(columna(QStringLiteral("SELECT CAST(Cantidad AS INTEGER) FROM DetalleVenta WHERE IdVenta = 40 ORDER BY IdDetalleV")),
              (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
}

// A quotation deleted at another station, or replaced from another window, while this window
// held it: replacing it is refused (a deleted one does not come back, the other window's
// version stays), and the window keeps its lines.
TEST_P(Carga, CotizacionCambiadaNoSeReemplaza)
{
    struct Caso {
        const char* nombre;
        bool otraVentana;
        QStringList cantidades; ///< the stored lines after the refusal
    };
    const std::vector<Caso> casos = {
        {"eliminada", false, {}},
        {"reemplazada en otra ventana", true, {QStringLiteral("3"), QStringLiteral("1")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM DetalleVenta"));
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("DELETE FROM Movimientos"));
        venta(40, 3, "7", 4);
        detalle(40, 1, 1, 2, 0, 3, 4.5, 0, 2);
        abrir();
        elegir(3);
        elegirPrimeraCotizacion();
        f->show();
        QTest::mouseClick(f->btnCotizacion, Qt::LeftButton);
        ASSERT_EQ(f->lnIdCotizacion, 40);
        if (c.otraVentana) {
            std::unique_ptr<frmVentas> otra(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
            ASSERT_NE(otra, nullptr);
            otra->instalarTerminal(&terminal);
            otra->show();
            otra->dcbDocRg->setCurrentIndex(otra->dcbDocRg->findData(3));
            otra->dcbDocRg_Click(1);
            elegirPrimeraCotizacion();
            QTest::mouseClick(otra->btnCotizacion, Qt::LeftButton);
            otra->Producto(2, 1, 0, 0, false, Dinero(), QString());
            guion->responder(Respuesta::Si);
            QTest::keyClick(otra.get(), Qt::Key_F10);
            ASSERT_EQ(mensajes(), QStringList{QStringLiteral("¿Desea reemplazar Cotización existente? ")});
        } else {
            sql(QStringLiteral("DELETE FROM DetalleVenta WHERE IdVenta = 40"));
            sql(QStringLiteral("DELETE FROM Ventas WHERE IdVenta = 40"));
        }
        guion->responder(Respuesta::Si).responder(Respuesta::Aceptar);
        QTest::keyClick(f.get(), Qt::Key_F10);
        EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("¿Desea reemplazar Cotización existente? "),
                                           QStringLiteral("Cotización No. 7 ya no existe o cambió en otra estación.")}));
        EXPECT_EQ(columna(QStringLiteral("SELECT CAST(Cantidad AS INTEGER) FROM DetalleVenta ORDER BY IdDetalleV")), c.cantidades);
        EXPECT_EQ(lineas(), QStringList{QStringLiteral("3|1.50|0.00|2|0|")});
    }
}

// Enter in the number field: a stored number is offered (quotations without asking), a free
// one is left alone, and a refused offer proposes the document's next number again.
TEST_P(Carga, EnterSobreUnNumeroGuardado)
{
    venta(40, 3, "7", 4);
    detalle(40, 1, 1, 2, 0, 1, 1.5, 0, QVariant());
    venta(50, 2, "15", 1);
    detalle(50, 2, 1, 2, 0, 2, 3, 0, QVariant());
    struct Caso {
        const char* nombre;
        int idDoc;
        int numero;
        QList<int> respuestas;
        QStringList mensajes;
        int cargada;    ///< lnidventa or lnIdCotizacion after the key
        int numeroFinal;
    };
    const QString pregunta = QStringLiteral("El Documento ya existe.\r¿Desea cargarlo?");
    const std::vector<Caso> casos = {
        {"venta, sí", 2, 15, {Respuesta::Si}, {pregunta}, 50, 15},
        {"venta, no", 2, 15, {Respuesta::No}, {pregunta}, 0, 10},
        {"número libre", 2, 16, {}, {}, 0, 16},
        {"cotización sin preguntar", 3, 7, {}, {}, 40, 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrir();
        elegir(c.idDoc);
        for (int r : c.respuestas) guion->responder(r);
        f->txtDocRg->setValue(c.numero);
        QTest::keyClick(f->txtDocRg, Qt::Key_Return);
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(c.idDoc == 3 ? f->lnIdCotizacion : f->lnidventa, c.idDoc == 3 && c.cargada == 0 ? -1 : c.cargada);
        EXPECT_EQ(f->txtDocRg->value(), c.numeroFinal);
    }
    // With the sale on the screen, its own number is no news and another stored one is refused
    // (the consignment document leaves the number field open).
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (10, 3, 'Consignación', 8, 0)"));
    stEtiquetaConsignacion = QStringLiteral("Consignación");
    venta(52, 10, "15", 6);
    venta(53, 10, "16", 6);
    abrir();
    elegir(10);
    guion->responder(Respuesta::Si);
    f->txtDocRg->setValue(15);
    QTest::keyClick(f->txtDocRg, Qt::Key_Return);
    mensajes();
    QTest::keyClick(f->txtDocRg, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList());
    guion->responder(Respuesta::Aceptar);
    f->txtDocRg->setValue(16);
    QTest::keyClick(f->txtDocRg, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El Documento ya existe.")});
    EXPECT_EQ(f->txtDocRg->value(), 15);
    EXPECT_EQ(f->lnidventa, 52);
    EXPECT_TRUE(f->txtDocRg->isEnabled());
    stEtiquetaConsignacion.clear();
}

// Down leaves the number field for the next one and never lowers the number.
TEST_P(Carga, AbajoDejaElNumero)
{
    abrir();
    elegir(2);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->txtDocRg->setValue(15);
    f->txtDocRg->setFocus();
    QTest::keyClick(f->txtDocRg, Qt::Key_Down);
    EXPECT_EQ(f->txtDocRg->value(), 15);
    EXPECT_FALSE(f->txtDocRg->hasFocus());
    EXPECT_EQ(mensajes(), QStringList());
}

// F8 by the document's mode: the list kind and text it asks for, what it loads from the row
// chosen (several consignment sales at once), and a cancelled choice that changes nothing.
TEST_P(Carga, F8SegunElModo)
{
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (11, 9, 'Pedido', 10, 0)"));
    venta(55, 11, "4", 2);
    detalle(55, 1, 1, 2, 0, 1, 1.5, 0, QVariant());
    venta(56, 6, "2", 6);
    detalle(56, 2, 1, 2, 0, 2, 3, 0, QVariant());
    venta(57, 6, "3", 6);
    detalle(57, 3, 1, 2, 0, 4, 6, 0, QVariant());
    venta(58, 2, "8", 1);
    detalle(58, 4, 1, 2, 0, 5, 7.5, 0, QVariant());
    struct Caso {
        const char* nombre;
        int idDoc;
        int id;
        const char* devuelto;
        QString pedido;
        QStringList lineas;
        int numero;
    };
    const std::vector<Caso> casos = {
        {"pedidos", 11, 55, "4", QStringLiteral("44:Pedido~2"), {QStringLiteral("1|1.50|0.00|2|0|")}, 4},
        {"varias consignaciones", 6, 56, "56,57", QStringLiteral("44:Nota~6"),
         {QStringLiteral("2|1.50|0.00|2|0|"), QStringLiteral("4|1.50|0.00|2|0|")}, 3},
        {"ventas", 2, 58, "8", QStringLiteral("44:Facturas~Factura"), {QStringLiteral("5|1.50|0.00|2|0|")}, 8},
        {"cancelado", 11, -1, "", QStringLiteral("44:Pedido~2"), {}, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList pedidos;
        RegistrarBuscarEnLista([&](quint8 tipo, const QString& texto, int& id) {
            pedidos << QStringLiteral("%1:%2").arg(tipo).arg(texto);
            id = c.id;
            return QString::fromLatin1(c.devuelto);
        });
        abrir();
        elegir(c.idDoc);
        f->btnCotizacion->click();
        EXPECT_EQ(pedidos, QStringList{c.pedido});
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_EQ(lineas(), c.lineas);
        EXPECT_EQ(f->txtDocRg->value(), c.numero);
        EXPECT_EQ(f->blDocumentoCargado, c.id > 0);
    }
}

// A concluded workshop order as a new sale: its services and parts with their notes, its
// client, room, document and number; with a transfer, the parts come from the transfer and a
// part left on the order is reported and skipped.
TEST_P(Carga, OrdenDeServicioDesdeSusPartesOSuTraspaso)
{
    ordenDeServicio();
    sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, TipoM, Estado) VALUES (70, 70, 3, 1, 0, 1, 1)"));
    sql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet) "
                       "VALUES (1, 70, 2, 3, 3, 0)"));
    struct Caso {
        const char* nombre;
        int traspaso;
        QStringList mensajes;
        QStringList lineas;
    };
    const QString concluida = QStringLiteral("Orden de Servicio concluida.");
    const std::vector<Caso> casos = {
        {"sus partes", 0, {concluida}, {QStringLiteral("1|5.00|0.00|1|0|cambio de aceite"), QStringLiteral("2|1.50|0.00|2|0|repuesto")}},
        {"su traspaso", 70, {QStringLiteral("No se ha hecho el traspaso de\r\nCafé\r\na Taller"), concluida},
         {QStringLiteral("1|5.00|0.00|1|0|cambio de aceite"), QStringLiteral("3|1.50|0.00|2|0|")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = ?"), {c.traspaso});
        abrir();
        elegir(4);
        for (int i = 0; i < int(c.mensajes.size()); ++i) guion->responder(Respuesta::Aceptar);
        f->btnCotizacion->click();
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(lineas(), c.lineas);
        EXPECT_EQ(f->venta().lnIdClienteVenta, 2);
        EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("dcbEgreso"))->currentData().toInt(), 3);
        // Billed under the sale's own document: the workshop's is refused by the conclusion.
        EXPECT_EQ(f->dcbDocRg->currentData().toInt(), 2);
        EXPECT_EQ(f->txtDocRg->value(), 10);
        EXPECT_EQ(f->plnIdOrdenServicio, 1);
        EXPECT_FALSE(f->blDocumentoCargado);
    }

    // A station with authorised invoices offers the workshop's document beside its own, loads
    // the order through it and bills it under its own invoice.
    blEquipoAutorizado = true;
    inCaja = 1;
    lnDocVenta = 7;
    sql(QStringLiteral("UPDATE OrdenesServicio SET IdMovPV = 0"));
    guion->responder(Respuesta::Aceptar);
    abrir();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay Resolución asignada. ")}); // none set up here
    guion->responder(Respuesta::Aceptar);
    QList<int> ofrecidos;
    for (int i = 0; i < f->dcbDocRg->count(); ++i) ofrecidos << f->dcbDocRg->itemData(i).toInt();
    EXPECT_EQ(ofrecidos, (QList<int>{7, 4}));
    elegir(4);
    f->btnCotizacion->click();
    EXPECT_EQ(mensajes(), QStringList{concluida});
    EXPECT_EQ(lineas().size(), 2);
    EXPECT_EQ(f->dcbDocRg->currentData().toInt(), 7);
    EXPECT_EQ(f->plnIdOrdenServicio, 1);
    blEquipoAutorizado = false;
    inCaja = 0;
    lnDocVenta = 0;

    // Parts never moved to the workshop: the message names the transfer, not a missing stock.
    sql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdPVenta = 3"));
    abrir();
    elegir(4);
    guion->responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    f->btnCotizacion->click();
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("No se ha hecho el traspaso de\r\nCafé\r\na Taller"), concluida}));
    EXPECT_EQ(lineas(), QStringList{QStringLiteral("1|5.00|0.00|1|0|cambio de aceite")});
    blTaller = false;
}

// A workshop order two windows loaded is billed once: the window that saves second, whether
// the other sale was stored before its F10 or while it was being saved (at another station),
// is refused, stores nothing and keeps its lines.
TEST_P(Carga, OrdenDeServicioSeFacturaUnaVez)
{
    ordenDeServicio();
    venta(50, 2, "15", 1); // a sale another station billed the order with
    sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 3, 'Caja Taller', 0, 1)"));
    const auto cargar = [this](frmVentas& v) {
        v.show();
        v.dcbDocRg->setCurrentIndex(v.dcbDocRg->findData(4));
        v.dcbDocRg_Click(1);
        guion->responder(Respuesta::Aceptar); // "concluida"
        QTest::mouseClick(v.btnCotizacion, Qt::LeftButton);
        ASSERT_EQ(mensajes(), QStringList{QStringLiteral("Orden de Servicio concluida.")});
    };
    const auto concluir = [this](frmVentas& v) {
        guion->alAbrir([](QDialog& d) {
            auto& p = dynamic_cast<frmPagoVentaEfectivo&>(d);
            p.txtEfectivo->setText(QStringLiteral("20"));
            p.btnAceptar->click();
            return d.result();
        });
        QTest::keyClick(&v, Qt::Key_F10);
    };
    const QStringList cargadas{QStringLiteral("1|5.00|0.00|1|0|cambio de aceite"), QStringLiteral("2|1.50|0.00|2|0|repuesto")};
    const auto rechazada = [&](const QString& factura) {
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Orden de Servicio No. 77 ya fue facturada (Factura No. %1).").arg(factura)});
        EXPECT_EQ(lineas(), cargadas);
        EXPECT_TRUE(f->btnAceptar->isEnabled());
    };

    // Another window of this station.
    abrir();
    cargar(*f);
    std::unique_ptr<frmVentas> primera(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
    ASSERT_NE(primera, nullptr);
    primera->instalarTerminal(&terminal);
    cargar(*primera);
    // Typed over the proposal both windows share, which the other window's check would refuse.
    primera->txtDocRg->selectAll();
    QTest::keyClicks(primera->txtDocRg, QStringLiteral("11"));
    concluir(*primera);
    ASSERT_EQ(mensajes(), QStringList());
    const int facturada = entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio"));
    const QString numero = texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta = ?"), {facturada});
    ASSERT_NE(facturada, 50);
    const QStringList guardadas = columna(QStringLiteral("SELECT IdVenta FROM Ventas ORDER BY IdVenta"));
    guion->responder(Respuesta::Aceptar);
    concluir(*f);
    rechazada(numero);
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta FROM Ventas ORDER BY IdVenta")), guardadas);
    EXPECT_EQ(entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio")), facturada);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 3 AND IdProducto = 2")).toDouble(), 8);
    primera.reset();

    // Another station, while this window's sale is being saved.
    sql(QStringLiteral("UPDATE OrdenesServicio SET IdVenta = 0, IdMovPV = 0"));
    abrir();
    cargar(*f);
    const std::string otra = GanaOtraEstacion(datos_, {QStringLiteral("UPDATE OrdenesServicio SET IdVenta = 50 WHERE IdOrdenServicio = 1")},
                                              [&] {
                                                  guion->responder(Respuesta::Aceptar);
                                                  concluir(*f);
                                              });
    EXPECT_EQ(otra, "");
    rechazada(QStringLiteral("15"));
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta FROM Ventas ORDER BY IdVenta")), guardadas);
    EXPECT_EQ(entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio")), 50);

    // The sale that billed it, reopened from the order (as a consignment may be) and saved
    // again in its place, bills it again.
    sql(QStringLiteral("UPDATE Ventas SET IdDocRg = 6, Estado = 6 WHERE IdVenta = ?"), {facturada});
    sql(QStringLiteral("UPDATE OrdenesServicio SET IdVenta = ?"), {facturada});
    abrir();
    cargar(*f);
    ASSERT_TRUE(f->blDocumentoCargado);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(mensajes(), QStringList());
    const int nueva = entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio"));
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || Estado FROM Ventas WHERE IdVenta IN (?, ?) ORDER BY IdVenta"),
                      {facturada, nueva}),
              (QStringList{QStringLiteral("%1|0").arg(facturada), QStringLiteral("%1|6").arg(nueva)}));
    blTaller = false;
}

// A sale that billed a workshop order, annulled, releases the order with the parts movement it
// had: the real F8 list offers it again and it is billed again with its parts. Reopened by its
// number and saved again, a sale keeps the order billed, now by the sale that replaces it.
TEST_P(Carga, OrdenDeVentaAnuladaSeFacturaDeNuevo)
{
    ordenConMovimiento();
    const auto ofrecidas = [this] { return ordenesOfrecidas(); };
    const auto facturar = [this] {
        const int id = facturarOrden();
        EXPECT_EQ(mensajes(), QStringList());
        return id;
    };
    const auto movimientoDe = [](int idVenta) { return entero(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {idVenta}); };
    const QString existenciaTaller = QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 3 AND IdProducto = 2");

    ASSERT_EQ(ofrecidas(), QStringList{QStringLiteral("77")});
    ASSERT_EQ(lineas(), (QStringList{QStringLiteral("1|5.00|0.00|1|0|cambio de aceite"), QStringLiteral("3|1.50|0.00|2|0|")}));
    const int primera = facturar();
    ASSERT_GT(primera, 0);
    EXPECT_NE(entero(QStringLiteral("SELECT IdMovPV FROM OrdenesServicio")), 70);
    EXPECT_EQ(ofrecidas(), QStringList());

    // "Anulación de Ventas" annuls through the engine.
    ASSERT_TRUE(anulacion::AnularMovimiento(movimientoDe(primera), QStringLiteral("Anulación de la venta"), true));
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || IdMovPV || '|' || Estado FROM OrdenesServicio")),
              QStringList{QStringLiteral("0|70|4")});
    EXPECT_DOUBLE_EQ(ValorSql(existenciaTaller).toDouble(), 10);
    ASSERT_EQ(ofrecidas(), QStringList{QStringLiteral("77")});
    ASSERT_EQ(lineas(), (QStringList{QStringLiteral("1|5.00|0.00|1|0|cambio de aceite"), QStringLiteral("3|1.50|0.00|2|0|")}));
    const int segunda = facturar();
    EXPECT_NE(segunda, primera);
    EXPECT_DOUBLE_EQ(ValorSql(existenciaTaller).toDouble(), 7);

    // Reopened by its number and saved again.
    const QString numero = texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta = ?"), {segunda});
    sql(QStringLiteral("UPDATE Ventas SET IdDocRg = 6, Estado = 6 WHERE IdVenta = ?"), {segunda}); // a document that may be edited
    abrir();
    f->show();
    elegir(6);
    guion->responder(Respuesta::Si); // "¿Desea cargarlo?"
    f->txtDocRg->selectAll();
    QTest::keyClicks(f->txtDocRg, numero);
    QTest::keyClick(f->txtDocRg, Qt::Key_Return);
    ASSERT_TRUE(f->blDocumentoCargado);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El Documento ya existe.\r¿Desea cargarlo?")});
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(mensajes(), QStringList());
    const int tercera = entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio"));
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || Estado FROM Ventas WHERE IdVenta IN (?, ?) ORDER BY IdVenta"), {segunda, tercera}),
              (QStringList{QStringLiteral("%1|0").arg(segunda), QStringLiteral("%1|6").arg(tercera)}));
    EXPECT_EQ(ofrecidas(), QStringList());
    // The replacement's annulment gives back the movement the first billing found.
    ASSERT_TRUE(anulacion::AnularMovimiento(movimientoDe(tercera), QStringLiteral("Anulación de la venta"), true));
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || IdMovPV FROM OrdenesServicio")), QStringList{QStringLiteral("0|70")});
    blTaller = false;
}

// A cash desk's sale longer than its document, stored in parts, bills the workshop order once and
// every part holds it. One part annulled while another stands leaves the order billed by that
// one: the F8 list does not offer it, its number does not load it, and a window that loaded it
// before is refused. The last part annulled releases it with the parts movement it had.
TEST_P(Carga, OrdenDeVentaDivididaSigueFacturada)
{
    ordenConMovimiento();
    ASSERT_EQ(ordenesOfrecidas(), QStringList{QStringLiteral("77")});
    std::unique_ptr<frmVentas> anterior = std::move(f); // loaded before the split sale billed it

    ASSERT_EQ(ordenesOfrecidas(), QStringList{QStringLiteral("77")});
    blCajaVentas = true;
    terminal.filasDocumento = 2; // the caption and one line: a part for each line
    QTest::keyClick(f.get(), Qt::Key_F10);
    blCajaVentas = false;
    EXPECT_EQ(mensajes(), QStringList());
    const QStringList partes = columna(QStringLiteral("SELECT IdMov FROM Ventas WHERE Estado <> 0 ORDER BY IdMov"));
    ASSERT_EQ(partes.size(), 2);
    const auto venta = [](const QString& idMov) { return entero(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdMov = ?"), {idMov.toInt()}); };
    EXPECT_EQ(entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio")), venta(partes[0]));

    ASSERT_TRUE(anulacion::AnularMovimiento(partes[0].toInt(), QStringLiteral("Anulación en Ventas en Espera"), true));
    EXPECT_EQ(entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio")), venta(partes[1]));
    EXPECT_EQ(ordenesOfrecidas(), QStringList());
    f->txtDocRg->selectAll();
    QTest::keyClicks(f->txtDocRg, QStringLiteral("77"));
    QTest::keyClick(f->txtDocRg, Qt::Key_Return);
    EXPECT_FALSE(f->blDocumentoCargado);
    EXPECT_EQ(lineas(), QStringList());
    EXPECT_EQ(mensajes(), QStringList());

    f = std::move(anterior);
    f->txtDocRg->selectAll();
    QTest::keyClicks(f->txtDocRg, QStringLiteral("20")); // past the parts' numbers, which its check would refuse
    guion->responder(Respuesta::Aceptar);
    EXPECT_EQ(facturarOrden(), venta(partes[1]));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Orden de Servicio No. 77 ya fue facturada (Factura No. %1).")
                                          .arg(texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdMov = ?"), {partes[1].toInt()}))});
    EXPECT_EQ(columna(QStringLiteral("SELECT IdMov FROM Ventas WHERE Estado <> 0")), QStringList{partes[1]});

    ASSERT_TRUE(anulacion::AnularMovimiento(partes[1].toInt(), QStringLiteral("Anulación en Ventas en Espera"), true));
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || IdMovPV FROM OrdenesServicio")), QStringList{QStringLiteral("0|70")});
    EXPECT_EQ(ordenesOfrecidas(), QStringList{QStringLiteral("77")});
    blTaller = false;
}

// A part of a split sale reopened by its number and saved again stands in its place: it holds
// the workshop order along with the other part, whichever part billed it, so the order stays
// billed until the last of them is annulled.
TEST_P(Carga, ParteReemplazadaSigueConLaOrden)
{
    ordenConMovimiento();
    const auto anular = [](int idMov) { return anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación de la venta"), true); };
    const auto facturadaPor = [] { return entero(QStringLiteral("SELECT IdVenta FROM OrdenesServicio")); };
    for (const size_t reemplazada : {size_t(0), size_t(1)}) {
        SCOPED_TRACE(reemplazada == 0 ? "la parte que la facturó" : "la otra parte");
        sql(QStringLiteral("UPDATE OrdenesServicio SET IdVenta = 0, IdMovPV = 70"));
        const DivididaConOrden v = dividirConOrden();
        const ventas::ResultadoVenta& vieja = v.guardadas[reemplazada];
        const ventas::ResultadoVenta& otra = v.guardadas[1 - reemplazada];

        ventas::VentaPorGuardar r = v.venta;
        r.nDoc = ++numeroDividida_;
        r.idOrdenServicio = 0;
        r.documentoCargado = true;
        r.cargadas = {{vieja.idMov, vieja.idVenta, 2, vieja.nDoc}};
        const ventas::ResultadoVenta nueva = ventas::PosteoVenta().Guardar(r, v.partes[reemplazada]);
        EXPECT_EQ(facturadaPor(), reemplazada == 0 ? otra.idVenta : v.guardadas[0].idVenta);
        ASSERT_TRUE(anular(otra.idMov));
        EXPECT_EQ(facturadaPor(), nueva.idVenta);
        ASSERT_TRUE(anular(nueva.idMov));
        EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || IdMovPV FROM OrdenesServicio")), QStringList{QStringLiteral("0|70")});
    }
    blTaller = false;
}

// Two stations annul the two parts of a split sale at once: the station that waits reads the
// other parts after the other annulment, so the order is released, not passed to a part that was
// annulled meanwhile.
TEST_P(Carga, PartesAnuladasALaVezSueltanLaOrden)
{
    ordenConMovimiento();
    const DivididaConOrden v = dividirConOrden();
    const std::string otra = GanaOtraEstacion(
        datos_,
        {QStringLiteral("UPDATE Ventas SET Estado = 0 WHERE IdMov = %1").arg(v.guardadas[1].idMov),
         QStringLiteral("UPDATE OrdenesServicio SET IdVenta = IdVenta WHERE IdOrdenServicio = 1"),
         QStringLiteral("DELETE FROM DocumentosTomados WHERE IdMov = %1").arg(v.guardadas[1].idMov)},
        [&] { EXPECT_TRUE(anulacion::AnularMovimiento(v.guardadas[0].idMov, QStringLiteral("Anulación de la venta"), true)); });
    EXPECT_EQ(otra, "");
    EXPECT_EQ(columna(QStringLiteral("SELECT IdVenta || '|' || IdMovPV FROM OrdenesServicio")), QStringList{QStringLiteral("0|70")});
    blTaller = false;
}

// A credit sale reopened: base units back in sale units at the stored unit price, the price's
// name back to the item's row of that name, each line once whatever its sellers and cash
// movements, the seller and the payment kind; an invoice comes back locked until a new sale.
TEST_P(Carga, VentaReabiertaConSusLineasUnaVez)
{
    blUnidades = true;
    producto(4, QStringLiteral("Té"), 3, 6);
    existencia(4, 100);
    precio(5, 4, 0, 10, 1, -1, 1);
    sql(QStringLiteral("INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (9, 'Precio 5')"));
    sql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado) VALUES (4, 'Eva', 'Gil', 1, 1)"));
    venta(50, 2, "15", 1);
    detalle(50, 1, 1, 4, 0, 12, 20, 0, 9);
    detalle(50, 2, 1, 2, 0, 1, 1.5, 0, QVariant());
    sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (50, 4), (50, 3)"));
    sql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja) VALUES (1, 50, 1), (2, 50, 1)"));
    sql(QStringLiteral("INSERT INTO CuentasC (IdCuenta, IdMov, IdCliente, Saldo, FechaV) VALUES (1, 50, 2, 21.5, ?)"),
        {QDate(2027, 1, 15)});
    abrir();
    elegir(2);
    QString claves;
    f->CargarDocumentoVenta(15, 0, claves);
    blUnidades = false;
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(claves, QStringLiteral("50"));
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("2|10.00|0.00|4|0|"), QStringLiteral("1|1.50|0.00|2|0|")}));
    EXPECT_EQ(f->venta().lineas.front().idPrecio.numero(), 5);
    EXPECT_EQ(f->venta().lineas.front().cantidadCargada.numero(), 2);
    EXPECT_EQ(f->txtDocRg->value(), 15);
    EXPECT_EQ(f->dcbVendedor->currentData().toInt(), 3);
    EXPECT_TRUE(f->pblPagoCredito);
    EXPECT_EQ(f->lblFormaPago->text(), QStringLiteral("Crédito"));
    EXPECT_EQ(f->lblFechaPago->text(), QStringLiteral("15/01/2027"));
    EXPECT_TRUE(f->blDocumentoCargado);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    auto* cliente = f->findChild<QLineEdit*>(QStringLiteral("txtCliente"));
    EXPECT_FALSE(cliente->isEnabled());
    f->NuevaVenta();
    EXPECT_TRUE(cliente->isEnabled());
    EXPECT_TRUE(f->dcbDocRg->isEnabled());
    EXPECT_FALSE(f->blDocumentoCargado);
}

// What a reopened sale's document allows: an ordinary document is shown locked, a consignment
// type may be changed, an invoice of a range says why it is locked, a disabled room loads nothing.
TEST_P(Carga, BloqueosAlReabrir)
{
    struct Caso {
        const char* nombre;
        int idDoc;
        int estadoSala;
        QStringList mensajes;
        bool aceptar;
        bool cliente;
        int lineas;
    };
    const std::vector<Caso> casos = {
        {"factura", 2, 1, {}, false, false, 1},
        {"tipo consignación", 6, 1, {}, true, true, 1},
        {"con resolución", 7, 1, {QStringLiteral("Venta realizada con Resolución. \r\nNo puede ser editada.")}, false, false, 1},
        {"sala inhabilitada", 2, 0, {QStringLiteral("La Venta se hizo de una Sala de Ventas\rinhabilitada. No se puede cargar.")}, true, true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM DetalleVenta"));
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("DELETE FROM Movimientos"));
        sql(QStringLiteral("UPDATE PVentas SET Estado = ? WHERE IdPVenta = 1"), {c.estadoSala});
        venta(50, c.idDoc, "15", 1);
        detalle(50, 1, 1, 2, 0, 2, 3, 0, QVariant());
        abrir();
        for (int i = 0; i < int(c.mensajes.size()); ++i) guion->responder(Respuesta::Aceptar);
        QString claves;
        f->CargarDocumentoVenta(0, 50, claves);
        sql(QStringLiteral("UPDATE PVentas SET Estado = 1"));
        EXPECT_EQ(mensajes(), c.mensajes);
        EXPECT_EQ(f->btnAceptar->isEnabled(), c.aceptar);
        EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->isEnabled(), c.cliente);
        EXPECT_EQ(int(lineas().size()), c.lineas);
    }
}

// A stored sale reopened, changed and concluded again: the stored one is annulled (its goods
// back in stock) and the new one takes its number, in one save.
TEST_P(Carga, VentaReabiertaSeGuardaEnLugarDeLaAnterior)
{
    elegir(6);
    f->venta().lnIdClienteVenta = 2;
    f->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Ana López"));
    f->Producto(2, 2, 0, 0, false, Dinero(), QString());
    f->btnAceptar->click();
    ASSERT_EQ(mensajes(), QStringList());
    const int primera = entero(QStringLiteral("SELECT IdVenta FROM Ventas"));
    ASSERT_GT(primera, 0);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble(), 8);

    abrir();
    elegir(6);
    QString claves;
    f->CargarDocumentoVenta(1, 0, claves);
    ASSERT_TRUE(f->btnAceptar->isEnabled());
    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    f->btnAceptar->click();
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {primera}), 0);
    EXPECT_EQ(columna(QStringLiteral("SELECT NDoc || '|' || Estado FROM Ventas WHERE Estado <> 0")), QStringList{QStringLiteral("1|6")});
    EXPECT_EQ(columna(QStringLiteral("SELECT CAST(Cantidad AS INTEGER) FROM DetalleVenta WHERE IdVenta <> ? ORDER BY IdDetalleV"),
                      {primera}),
              (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble(), 7);
}

class Rutero : public Carga {
public:
    void SetUp() override
    {
        Carga::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (const char* s : {
                 "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado) VALUES (5, 'Pedro', 'Ruiz', 0, 1)",
                 "INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (9, 'Camión', -5, 1)",
                 "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Estado) VALUES (-5, 1, 'Pedro', 'Ruiz', 1)",
                 "INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (7, 'L7', '2027-03-01')",
                 "INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Costo, Estado) VALUES (1, 2, 'S1', 'Entrega', 0, 1)",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, "
                 "Estado, TipoPago) VALUES (20, 2, 1, 0, 1, 'Precio 20', 5, 1, 0, -1, 1, 0)",
             })
            sql(QString::fromUtf8(s));
        derivado(8, 2, QStringLiteral("Six"), 6);
        precio(8, 2, 8, 8, 1, -1, 1);
        stEtiquetaConsignacion = QStringLiteral("Consignación");
        f->lnIdRutero = 5;
        f->findChild<QLabel*>(QStringLiteral("lblRutero"))->setText(QStringLiteral("Pedro Ruiz"));
    }
    static QStringList existencias(int pv)
    {
        return columna(QStringLiteral("SELECT IdProducto || '|' || IdDerivadoDet || '|' || IdLote || '|' || CAST(Existencia AS INTEGER) "
                                      "FROM ExistenciaPVenta WHERE IdPVenta = ? ORDER BY IdProducto, IdDerivadoDet, IdLote"),
                       {pv});
    }
};
ZELBO_INSTANCIAR_BD(Rutero);

// The grid's goods leave the room from its lots by expiry and enter the truck into the same
// lots, the presentation kept; the service carries nothing; one movement under the number
// shown, the document's counter moved past it.
TEST_P(Rutero, ConsignacionSigueLosLotes)
{
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 3 WHERE IdPVenta = 1 AND IdProducto = 2"));
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 2, 7, 10)"));
    f->Producto(2, 5, 0, 0, false, Dinero(), QString());
    f->Derivado(2, 8, 1, 0, Dinero(), QString());
    f->Servicio(1, 1, 0, QString());
    ASSERT_EQ(int(lineas().size()), 3);
    ASSERT_TRUE(f->Consignar());
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("SELECT Tablas || '|' || Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("4,4|Consignación a Pedro Ruiz")});
    EXPECT_EQ(columna(QStringLiteral("SELECT IdPVenta || '|' || TipoM || '|' || Motivo FROM MovPVenta ORDER BY IdMovPV")),
              (QStringList{QStringLiteral("1|2|Consignación"), QStringLiteral("9|1|Consignación de Sala")}));
    EXPECT_EQ(f->lnIdMovPV, entero(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE TipoM = 2")));
    EXPECT_EQ(existencias(1), (QStringList{QStringLiteral("2|0|1|0"), QStringLiteral("2|0|7|2")}));
    EXPECT_EQ(existencias(9), (QStringList{QStringLiteral("2|0|1|3"), QStringLiteral("2|0|7|2"), QStringLiteral("2|8|7|6")}));
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT IdProducto FROM DetalleMovPVenta")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(columna(QStringLiteral("SELECT DISTINCT NDoc FROM MovPVenta")), QStringList{QStringLiteral("10")});
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 11);

    // A negative quantity is refused and stores nothing.
    f->venta().lineas.front().cantidad.poner(-1);
    guion->responder(Respuesta::Aceptar);
    EXPECT_FALSE(f->Consignar());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No se puede consignar una cantidad negativa.")});
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), 1);
}

// A consignment sale made out to the route seller's own client would take the goods out of the
// room for no point: the conclusion refuses it, naming the way that consigns, and stores
// nothing, also when the sale is left for the cash desk. To an ordinary client the consignment
// sale stands.
TEST_P(Rutero, ConsignacionPorVentaSoloAClientes)
{
    f->show();
    f->dcbDocRg->setFocus();
    for (int i = 0; i <= f->dcbDocRg->count() && f->dcbDocRg->currentData().toInt() != 6; ++i)
        QTest::keyClick(f->dcbDocRg, Qt::Key_Down);
    ASSERT_EQ(f->dcbDocRg->currentData().toInt(), 6);
    ASSERT_TRUE(f->chkConsignacion->isChecked());
    auto* cliente = f->findChild<QLineEdit*>(QStringLiteral("txtCliente"));
    f->venta().lnIdClienteVenta = -5;
    cliente->setText(QStringLiteral("Pedro Ruiz"));
    f->Producto(2, 4, 0, 0, false, Dinero(), QString());
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar->click();
    EXPECT_EQ(mensajes(), QStringList{ventas::kConsignacionRutero});
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")), 0);
    EXPECT_EQ(existencias(1), QStringList{QStringLiteral("2|0|1|10")});
    EXPECT_EQ(existencias(9), QStringList());

    f->venta().lnIdClienteVenta = 2;
    cliente->setText(QStringLiteral("Ana López"));
    f->btnAceptar->click();
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("SELECT IdCliente || '|' || Estado FROM Ventas")), QStringList{QStringLiteral("2|6")});
    EXPECT_EQ(existencias(1), QStringList{QStringLiteral("2|0|1|6")});

    // Left for the cash desk, where the document would make it a consignment: refused as well.
    blCajaVentas = true;
    abrir();
    f->show();
    f->dcbDocRg->setFocus();
    for (int i = 0; i <= f->dcbDocRg->count() && f->dcbDocRg->currentData().toInt() != 6; ++i)
        QTest::keyClick(f->dcbDocRg, Qt::Key_Down);
    ASSERT_EQ(f->dcbDocRg->currentData().toInt(), 6);
    f->venta().lnIdClienteVenta = -5;
    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar->click();
    blCajaVentas = false;
    EXPECT_EQ(mensajes(), QStringList{ventas::kConsignacionRutero});
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas")), 1);
    EXPECT_EQ(existencias(1), QStringList{QStringLiteral("2|0|1|6")});
}

// The truck's stock back as sale lines: whole sale units, the rest in presentations from the
// largest, never more than it holds; an empty truck says so.
TEST_P(Rutero, ProductoConsignadoCargado)
{
    producto(4, QStringLiteral("Té"), 3, 12);
    derivado(11, 4, QStringLiteral("Media"), 6);
    derivado(12, 4, QStringLiteral("Unidad"), 1);
    precio(30, 4, 0, 24, 1, -1, 1);
    precio(31, 4, 11, 12, 1, -1, 1);
    precio(32, 4, 12, 2, 1, -1, 1);
    guion->responder(Respuesta::Aceptar);
    f->CargarConsignado(f->lnIdRutero);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El Rutero no tiene Producto\r\nConsignado.")});
    EXPECT_FALSE(f->venta().blConsignado);

    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, IdDerivadoDet) VALUES (9, 4, 1, 30, 0)"));
    f->NuevaVenta();
    f->lnIdRutero = 5;
    f->CargarConsignado(f->lnIdRutero);
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("2|24.00|0.00|4|0|"), QStringLiteral("1|12.00|0.00|4|11|")}));
    EXPECT_TRUE(f->venta().blConsignado);
    EXPECT_EQ(f->lnIdRutero, 5);
    EXPECT_EQ(f->findChild<QComboBox*>(QStringLiteral("dcbEgreso"))->currentText(), QStringLiteral("Rutero"));
}

// The truck's rows in whole units: truncated, never rounded up; a unit size of 0 is skipped
// with a message; a presentation row counts in its own presentations.
TEST_P(Rutero, CargaConsignadaEnUnidadesEnteras)
{
    struct Caso {
        const char* nombre;
        double ubase;
        int derivadoFila;
        double existencia;
        QStringList lineas;
        int avisos;
    };
    producto(4, QStringLiteral("Té"), 3, 1);
    derivado(11, 4, QStringLiteral("Docena"), 12);
    derivado(13, 4, QStringLiteral("Vacía"), 0);
    const std::vector<Caso> casos = {
        {"3.5 con UBase 1", 1, 0, 3.5, {QStringLiteral("4|0|3")}, 0},
        {"7 con UBase 12", 12, 0, 7, {}, 0},
        {"UBase 0", 0, 0, 5, {}, 1},
        {"24 de docenas", 1, 11, 24, {QStringLiteral("4|11|2")}, 0},
        {"presentación vacía", 1, 13, 24, {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdPVenta = 9"));
        sql(QStringLiteral("UPDATE Productos SET UBase = ? WHERE IdProducto = 4"), {c.ubase});
        sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, IdDerivadoDet) VALUES (9, 4, 1, ?, ?)"),
            {c.existencia, c.derivadoFila});
        QStringList avisosCarga;
        QStringList r;
        for (const ventas::LineaConsignada& l : ventas::CargaConsignada(9, avisosCarga))
            r << QStringLiteral("%1|%2|%3").arg(l.idProducto).arg(l.idDerivado).arg(l.cantidad);
        EXPECT_EQ(r, c.lineas);
        EXPECT_EQ(int(avisosCarga.size()), c.avisos);
    }
}

// The route seller reached the way a user reaches him in the sales window: the seller list or
// "Buscar Rutero" (Enter in its list), then Esc and "Consignar", under the business's
// consignment document.
class RuteroPorMenu : public Rutero {
public:
    void SetUp() override
    {
        Rutero::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (8, 1, 'Consignacion Ruta', 8, 1)"));
        stDocPredVenta = QStringLiteral("Consignacion Ruta");
        blRuteros = true;
        blSalaDeVentaVendedor = true;
        blVendedores = true;
        // Every menu is answered by the test, as the user answers it.
        guion.reset();
        guion = std::make_unique<DialogosGuion>();
        lista::RegistrarBusquedas();
        abrir();
        f->show();
        ASSERT_EQ(f->dcbDocRg->currentData().toInt(), 8);
    }

    /// Esc on the window: the menu it opens and what that opens meet the answers queued before.
    void esc() { QTest::keyClick(f.get(), Qt::Key_Escape); }
    /// The next menu: a click on `opcion` (none: Esc closes it); `visto` gets its entries.
    void elegirAlAbrir(const char* opcion)
    {
        guion->alAbrir([this, opcion](QDialog& d) {
            auto& m = dynamic_cast<frmMenu&>(d);
            visto.clear();
            QPushButton* elegida = nullptr;
            for (int i = 0; i < m.cantidadOpciones(); ++i) {
                visto << m.optOpcion(i)->text();
                if (opcion && m.optOpcion(i)->text() == QString::fromUtf8(opcion)) elegida = m.optOpcion(i);
            }
            if (!opcion) {
                QTest::keyClick(&m, Qt::Key_Escape);
                return m.result();
            }
            EXPECT_NE(elegida, nullptr) << opcion << " in " << visto.join(QLatin1Char('|')).toStdString();
            if (elegida) QTest::mouseClick(elegida, Qt::LeftButton);
            return m.result();
        });
    }
    /// Enter on the list as it opens, nothing typed.
    void enterEnLaLista()
    {
        guion->alAbrir([](QDialog& d) {
            auto& l = dynamic_cast<frmLista&>(d);
            QTest::keyClick(l.celdaFiltro(l.columnaBusqueda()), Qt::Key_Return);
            return l.result();
        });
    }
    /// The product's code typed and Enter.
    void linea()
    {
        auto* producto = f->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
        producto->setFocus();
        QTest::keyClicks(producto, QStringLiteral("P2"));
        QTest::keyClick(producto, Qt::Key_Return);
    }
    QString rutero() const { return f->findChild<QLabel*>(QStringLiteral("lblRutero"))->text(); }

    QStringList visto;
};
ZELBO_INSTANCIAR_BD(RuteroPorMenu);

// Two consignments in a row take numbers 1 and 2 and leave 3 proposed; the route seller's name
// goes with each consignment and is not shown on the sale that follows.
TEST_P(RuteroPorMenu, DosSeguidasTomanNumerosSucesivos)
{
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f->txtDocRg->value(), n);
        elegirAlAbrir("Buscar Rutero");
        enterEnLaLista();
        esc();
        linea();
        ASSERT_EQ(lineas().size(), 1);
        EXPECT_EQ(rutero(), QStringLiteral("Pedro Ruiz"));
        elegirAlAbrir("&Consignar");
        elegirAlAbrir(nullptr); // the route seller's menu after the consignment: nothing printed
        esc();
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_EQ(lineas().size(), 0);
        EXPECT_EQ(rutero(), QString());
    }
    EXPECT_EQ(columna(QStringLiteral("SELECT IdPVenta || '|' || NDoc FROM MovPVenta ORDER BY IdMovPV")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("9|1"), QStringLiteral("1|2"), QStringLiteral("9|2")}));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 8")).toInt(), 3);
    EXPECT_EQ(f->txtDocRg->value(), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta WHERE IdPVenta = 9")).toDouble(), 2);
}

// Chosen in the seller list, the route seller is the one consigned to, under his own name.
TEST_P(RuteroPorMenu, ElegidoEnLaListaDeVendedores)
{
    auto* vendedores = f->findChild<QComboBox*>(QStringLiteral("dcbVendedor"));
    ASSERT_TRUE(vendedores->isVisible());
    vendedores->setFocus();
    for (int i = 0; i < vendedores->count() && vendedores->currentData().toInt() != 5; ++i)
        QTest::keyClick(vendedores, Qt::Key_Down);
    ASSERT_EQ(vendedores->currentData().toInt(), 5);
    EXPECT_EQ(rutero(), QStringLiteral("Pedro Ruiz"));
    linea();
    ASSERT_EQ(lineas().size(), 1);
    elegirAlAbrir("&Consignar");
    elegirAlAbrir(nullptr);
    esc();
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringList{QStringLiteral("Consignación a Pedro Ruiz")});
    EXPECT_EQ(columna(QStringLiteral("SELECT IdPVenta || '|' || NDoc FROM MovPVenta ORDER BY IdMovPV")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("9|1")}));
}

// "Buscar Rutero" after an ordinary seller was chosen: Enter takes the highlighted route seller,
// the lines stay (from either menu), and the next Esc offers "Consignar" at once.
TEST_P(RuteroPorMenu, BuscarRuteroConEnterConservaLaVenta)
{
    auto* vendedores = f->findChild<QComboBox*>(QStringLiteral("dcbVendedor"));
    vendedores->setFocus();
    for (int i = 0; i < vendedores->count() && vendedores->currentData().toInt() != 3; ++i)
        QTest::keyClick(vendedores, Qt::Key_Down);
    ASSERT_EQ(vendedores->currentData().toInt(), 3);
    linea();
    ASSERT_EQ(lineas().size(), 1);
    elegirAlAbrir("Buscar Rutero");
    enterEnLaLista();
    esc();
    EXPECT_EQ(lineas().size(), 1);
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->text(), QStringLiteral("Pedro Ruiz"));
    // From the route seller's own menu the search keeps the sale as well.
    elegirAlAbrir("Buscar Rutero");
    enterEnLaLista();
    esc();
    EXPECT_TRUE(visto.contains(QStringLiteral("&Consignar"))) << visto.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineas().size(), 1);
    EXPECT_EQ(mensajes(), QStringList());
    elegirAlAbrir("&Consignar");
    elegirAlAbrir(nullptr);
    esc();
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("SELECT IdPVenta || '|' || CAST(Existencia AS INTEGER) FROM ExistenciaPVenta "
                                     "WHERE IdProducto = 2 ORDER BY IdPVenta")),
              (QStringList{QStringLiteral("1|9"), QStringLiteral("9|1")}));
}

// A terminal sale given up: stored annulled under the printed number with the register's
// range, the counter past it; "FACTURA ANULADA" reaches the receipt only after the commit.
TEST_P(Carga, VentaInconclusaAnulada)
{
    elegir(2);
    f->venta().lnIdClienteVenta = 0;
    f->Producto(2, 2, 0, 0, false, Dinero(), QString());
    f->txtDocRg->setValue(120);
    f->stSerie = QStringLiteral("A"); // the series the screen's load reads with the register's range
    f->inIdResolucion = 4;
    terminal.llamadas.clear();
    f->AnularVentaInconclusa();
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(columna(QStringLiteral("SELECT Tablas || '|' || Descripcion FROM Movimientos")),
              QStringList{QStringLiteral("2,4|Anulación de la Venta inconclusa con Factura No. A120 por Q 3.00")});
    EXPECT_EQ(columna(QStringLiteral("SELECT IdCliente || '|' || IdDocRg || '|' || NDoc || '|' || Estado || '|' || CAST(Monto AS INTEGER) "
                                     "FROM Ventas")),
              QStringList{QStringLiteral("1|2|120|0|0")});
    EXPECT_EQ(entero(QStringLiteral("SELECT IdResolucion FROM VentasRes")), 4);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 121);
    EXPECT_EQ(f->plnIdMov, entero(QStringLiteral("SELECT IdMov FROM Movimientos")));
    ASSERT_EQ(terminal.llamadas.size(), 1);
    EXPECT_TRUE(terminal.llamadas.front().contains(QStringLiteral("FACTURA ANULADA")));
    EXPECT_FALSE(terminal.enTransaccion);
}

// The number on paper is kept or the annulment refused; the counter never goes back and a
// cash-desk installation leaves it alone; the kitchen order goes with the sale.
TEST_P(Carga, AnulacionInconclusaNumeroYContador)
{
    struct Caso {
        const char* nombre;
        int contador;
        bool caja;
        bool ocupado;
        int contadorFinal;
        int ventas;
    };
    const std::vector<Caso> casos = {
        {"avanza", 120, false, false, 121, 1},
        {"nunca baja", 125, false, false, 125, 1},
        {"caja", 120, true, false, 120, 1},
        {"número ocupado", 120, false, true, 120, 1},
    };
    blOrdenEnEspera = true;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("DELETE FROM VentasRes"));
        sql(QStringLiteral("DELETE FROM Movimientos"));
        sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = ? WHERE IdDocRg = 2"), {c.contador});
        sql(QStringLiteral("INSERT INTO ColaDeEntregas (IdOrdenCocina, IdVenta, IdPVenta, Orden) VALUES (3, 0, 1, 1)"));
        if (c.ocupado) venta(60, 2, "120", 1);
        blCajaVentas = c.caja;
        ventas::VentaInconclusa v;
        v.idDocRg = 2;
        v.documento = QStringLiteral("Factura");
        v.nDoc = 120;
        v.idPVenta = 1;
        v.fecha = QDate::currentDate();
        v.idOrdenCocina = 3;
        bool rechazada = false;
        try {
            ventas::AnularInconclusa(v);
        } catch (const ErrorBaseDatos&) {
            rechazada = true;
        }
        blCajaVentas = false;
        EXPECT_EQ(rechazada, c.ocupado);
        EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), c.contadorFinal);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas")), c.ventas);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ColaDeEntregas")), c.ocupado ? 1 : 0);
        sql(QStringLiteral("DELETE FROM ColaDeEntregas"));
    }
    blOrdenEnEspera = false;
}

// A cash-desk sale of 12 lines whose document holds 5 rows becomes sales of 4, 4, 1 and 3 lines
// (the second block of 5 overflows its own document and is divided again), each with its own
// number and log row; when one part fails, none is stored and the message names it.
TEST_P(Carga, VentaDivididaPorFilasDelDocumento)
{
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 100 WHERE IdProducto = 2"));
    terminal.filasDocumento = 5;
    blCajaVentas = true;
    struct Caso {
        const char* nombre;
        bool falla;
    };
    for (const Caso& c : {Caso{"falla la tercera", true}, Caso{"todas", false}}) {
        SCOPED_TRACE(c.nombre);
        abrir();
        InstalarAvisosEstacion(&avisos);
        avisos.comandos.clear();
        elegir(6);
        f->venta().lnIdClienteVenta = 2;
        f->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Ana López"));
        for (int i = 0; i < 12; ++i) f->Producto(2, 1, 0, 0, false, Dinero(), QStringLiteral("n%1").arg(i + 1));
        ASSERT_EQ(int(lineas().size()), 12);
        if (c.falla) {
            // The third part's sale key already has a seller row.
            sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (3, 3)"));
            f->dcbVendedor->setCurrentIndex(f->dcbVendedor->findData(3));
            guion->responder(Respuesta::Aceptar);
        }
        f->btnAceptar->click();
        sql(QStringLiteral("DELETE FROM VentasVendedor"));
        if (c.falla) {
            const QStringList vistos = mensajes();
            ASSERT_EQ(vistos.size(), 1);
            EXPECT_TRUE(vistos.front().contains(QStringLiteral("la parte 3 de 4")));
            EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas")), 0);
            EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), 0);
            EXPECT_EQ(avisos.comandos, QStringList());
            continue;
        }
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_EQ(columna(QStringLiteral("SELECT Ventas.NDoc || '|' || Ventas.Estado || '|' || COUNT(*) || '|' || MIN(DetalleVenta.Valor1) "
                                         "FROM Ventas JOIN DetalleVenta ON DetalleVenta.IdVenta = Ventas.IdVenta "
                                         "GROUP BY Ventas.IdVenta, Ventas.NDoc, Ventas.Estado ORDER BY Ventas.IdVenta")),
                  (QStringList{QStringLiteral("1|3|4|n1"), QStringLiteral("2|3|4|n5"), QStringLiteral("3|3|1|n9"),
                               QStringLiteral("4|3|3|n10")}));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(DISTINCT IdMov) FROM Ventas")), 4);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), 4);
        EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble(), 88);
        EXPECT_EQ(avisos.comandos, QStringList{QStringLiteral("ACAJA")});
    }
    blCajaVentas = false;
}

// A split sale keeps its discount: it is spread over the parts by their amounts, in cents, the
// last part taking what is left, so the stored parts add up to the sale's total.
TEST_P(Carga, VentaDivididaConservaSuDescuento)
{
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 100 WHERE IdProducto = 2"));
    terminal.filasDocumento = 5;
    blCajaVentas = true;
    abrir();
    InstalarAvisosEstacion(&avisos);
    elegir(6);
    f->venta().lnIdClienteVenta = 2;
    f->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Ana López"));
    for (int i = 0; i < 12; ++i) f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    f->venta().cyDescuento = Dinero(5);
    f->CalcularTotales();
    ASSERT_EQ(f->venta().totales.total, Dinero(13));
    f->btnAceptar->click();
    blCajaVentas = false;
    EXPECT_EQ(mensajes(), QStringList());
    QStringList partes;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Monto, Descuento FROM Ventas ORDER BY IdVenta"));
    while (q.next())
        partes << Dinero::desdeVariant(q.value(0)).aTexto(4) + QLatin1Char('|') + Dinero::desdeVariant(q.value(1)).aTexto(4);
    EXPECT_EQ(partes, (QStringList{QStringLiteral("4.3300|1.6700"), QStringLiteral("4.3300|1.6700"), QStringLiteral("1.0800|0.4200"),
                                   QStringLiteral("3.2600|1.2400")}));
}

// A split sale stores what the screen showed: its parts add up, to the cent and to the point,
// to the rows of the same sale stored whole, and to the figures on the screen, whatever the
// sale's discount, points mode and line amounts.
TEST_P(Carga, VentaDivididaSumaLoQueMostroLaPantalla)
{
    producto(5, QStringLiteral("Agua"), 10);
    producto(6, QStringLiteral("Jugo"), 20);
    precio(10, 5, 0, 35, 1, -1, 1);
    precio(11, 6, 0, 65, 1, -1, 1);
    for (int id : {2, 5, 6}) sql(QStringLiteral("DELETE FROM ExistenciaPVenta WHERE IdProducto = ?"), {id});
    for (int id : {2, 5, 6}) existencia(id, 1000);
    sql(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (2, 0, 4, 1.5), (5, 0, 3, 0.5), "
                       "(6, 0, 5, 2.5)"));
    sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 0, 100, 0, '2099-01-01')"));
    blCajaVentas = true;
    struct Caso {
        const char* nombre;
        QString puntos; ///< the points setting; empty: none
        bool canje;
        std::vector<std::pair<int, double>> lineas; ///< product, quantity
        Dinero descuento;
    };
    const Caso casos[] = {
        {"descuento de 1.00 en tres partes", QString(), false, {{2, 1}, {2, 1}, {2, 1}}, Dinero::desdeTexto(QStringLiteral("1"))},
        {"0.1 puntos por quetzal, 35 y 65", QStringLiteral("0.1,6"), false, {{5, 1}, {6, 1}}, Dinero()},
        {"0.1 puntos por quetzal, descuento de 7.77", QStringLiteral("0.1,6"), false, {{5, 3}, {6, 1}, {2, 3}},
         Dinero::desdeTexto(QStringLiteral("7.77"))},
        {"puntos por producto", QStringLiteral("0,6"), false, {{2, 3}, {5, 1}, {6, 1}}, Dinero()},
        {"canje de puntos", QStringLiteral("0,6"), true, {{2, 1}, {5, 2}, {6, 1}}, Dinero()},
    };
    // Money, discount, line amounts, points earned and spent of the sales stored after `desde`.
    const auto guardado = [](int desde) {
        return columna(QStringLiteral("SELECT ROUND(SUM(Monto), 4) || '|' || ROUND(SUM(Descuento), 4) || '|' || "
                                      "(SELECT ROUND(SUM(Monto), 4) FROM DetalleVenta WHERE IdVenta IN (SELECT IdVenta FROM Ventas WHERE IdMov > ?)) "
                                      "|| '|' || (SELECT COALESCE(SUM(Debe), 0) FROM MovPuntos WHERE IdMov > ?) || '|' || "
                                      "(SELECT COALESCE(SUM(Puntos), 0) FROM CanjePuntos WHERE IdMov > ?) FROM Ventas WHERE IdMov > ?"),
                       {desde, desde, desde, desde})
            .value(0);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        stPuntosCP = c.puntos;
        QStringList figuras;
        for (const int filas : {0, 2}) {
            SCOPED_TRACE(filas == 0 ? "entera" : "dividida");
            terminal.filasDocumento = filas;
            abrir();
            elegir(6);
            f->venta().lnIdClienteVenta = 2;
            f->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Ana López"));
            f->venta().blCanjePuntos = c.canje;
            f->venta().lnPuntosCliente = 100;
            for (const auto& [producto, cantidad] : c.lineas) f->Producto(producto, cantidad, 0, 0, false, Dinero(), QString());
            f->venta().cyDescuento = c.descuento;
            f->CalcularTotales();
            const ventas::Venta& v = f->venta();
            const QString pantalla = QStringLiteral("%1|%2|%3|%4|%5")
                                         .arg(v.totales.total.aTexto(4), v.cyDescuento.aTexto(4), v.totales.subtotal.aTexto(4))
                                         .arg(v.totales.puntos)
                                         .arg(v.lnPuntosCanje);
            const int desde = entero(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) FROM Movimientos"));
            f->btnAceptar->click();
            EXPECT_EQ(mensajes(), QStringList());
            ASSERT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas WHERE IdMov > ?"), {desde}), filas == 0 ? 1 : int(c.lineas.size()));
            QStringList leido = guardado(desde).split(QLatin1Char('|'));
            for (int i = 0; i < 3; ++i) leido[i] = Dinero::desdeTexto(leido[i]).aTexto(4);
            for (int i = 3; i < 5; ++i) leido[i] = QString::number(leido[i].toDouble());
            figuras << leido.join(QLatin1Char('|'));
            EXPECT_EQ(figuras.last(), pantalla);
        }
        EXPECT_EQ(figuras.value(1), figuras.value(0));
    }
    blCajaVentas = false;
}

// A stored sale that cannot be read whole is not left half loaded: the error is shown and the
// screen is cleared for a new sale.
TEST_P(Carga, VentaQueNoSePuedeLeer)
{
    venta(50, 2, "15", 1);
    detalle(50, 2, 1, 2, 0, 2, 3, 0, QVariant());
    abrir();
    elegir(2);
    sql(esSqlite() ? QStringLiteral("DROP TABLE DetalleVenta") : QStringLiteral("DROP TABLE DetalleVenta CASCADE"));
    guion->responder(Respuesta::Si).responder(Respuesta::Aceptar);
    f->txtDocRg->setValue(15);
    QTest::keyClick(f->txtDocRg, Qt::Key_Return);
    ASSERT_EQ(guion->mensajes.size(), 2);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("El Documento ya existe.\r¿Desea cargarlo?"));
    EXPECT_EQ(guion->mensajes[1].titulo, QStringLiteral("Error"));
    EXPECT_FALSE(f->blDocumentoCargado);
    EXPECT_EQ(f->lnidventa, 0);
    EXPECT_FALSE(f->venta().tieneLineas());
    EXPECT_FALSE(f->venta().blCargandoDoc);
}

// The parts of a grid by the rows its document holds, its caption row included.
TEST(DividirPorFilas, BloquesYReparticion)
{
    struct Caso {
        int lineas, filas;
        std::vector<int> partes;
    };
    const Caso casos[] = {
        {12, 5, {4, 4, 1, 3}},
        {4, 5, {4}},   // the grid has exactly as many rows as the document
        {5, 5, {4, 1}},
        {3, 1, {1, 1, 1}}, // a document of one row still takes a line
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.lineas << " lineas en " << c.filas << " filas");
        std::vector<ventas::LineaVenta> lineas(size_t(c.lineas));
        for (ventas::LineaVenta& l : lineas) l.idProSer.poner(2);
        lineas.push_back(ventas::LineaVenta()); // a wrapped text row carries no item
        std::vector<int> tamanos;
        for (const auto& p : ventas::DividirPorFilas(lineas, c.filas))
            tamanos.push_back(int(std::count_if(p.begin(), p.end(), [](const ventas::LineaVenta& l) { return l.esItem(); })));
        EXPECT_EQ(tamanos, c.partes);
    }
}

} // namespace
