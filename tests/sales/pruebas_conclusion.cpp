// The conclusion of a sale through the sales screen's procedures: the questions before, the one
// transaction and its rows, every way it can fail without leaving a row or sending anything,
// quotations, and the document list with its numbering.

#include "VentasPrueba.h"

#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "devices/ImpresoraRecibos.h"
#include "posting/AnulacionMovimiento.h"
#include "posting/CapturaSeries.h"
#include "posting/CreditoVuelto.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"
#include "sales/DivisionVenta.h"
#include "sales/PosteoVenta.h"
#include "sales/frmPagoVenta.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "sales/frmVentas.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/OtraEstacion.h"
#include "support/PrimeraImpresion.h"
#include "ui/AvisosEstacion.h"
#include "ui/AvisosRed.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSqlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUdpSocket>
#include <QSpinBox>
#include <QTest>
#include <future>
#include <thread>

using namespace prueba;
using namespace zelbo;

namespace {

struct AvisosGrabados : ServicioAvisosEstacion {
    QStringList comandos;
    bool enTransaccion = false;
    AvisosGrabados() { InstalarAvisosEstacion(this); }
    ~AvisosGrabados() override { InstalarAvisosEstacion(nullptr); }
    void enviar(const QString& c) override
    {
        comandos << c;
        enTransaccion = enTransaccion || Transaccion::enCurso();
    }
};

/// What the terminal was asked to do, and whether the sale's transaction was still open.
struct TerminalConclusion : TerminalGrabadora {
    bool enTransaccion = false;
    bool prepararDetalle = true;
    int filas = 0; ///< rows the document's layout holds; 0: no limit
    int FilasDocumento(bool) override { return filas; }
    void nota(const QString& s)
    {
        llamadas << s;
        enTransaccion = enTransaccion || Transaccion::enCurso();
    }
    void AbrirGaveta() override { nota(QStringLiteral("AbrirGaveta")); }
    void ImprimirPie(Dinero s, Dinero d, Dinero e, Dinero dif) override
    {
        nota(QStringLiteral("ImprimirPie(%1,%2,%3,%4)").arg(s.aTexto(), d.aTexto(), e.aTexto(), dif.aTexto()));
    }
    void ImprimirEncabezado() override { nota(QStringLiteral("ImprimirEncabezado")); }
    void ImprimirDetalle() override { nota(QStringLiteral("ImprimirDetalle")); }
    void ImprimirDocumento(int t) override { nota(QStringLiteral("ImprimirDocumento(%1)").arg(t)); }
    bool PrepararDetalleDoc() override
    {
        nota(QStringLiteral("PrepararDetalleDoc"));
        return prepararDetalle;
    }
};

/// A serial capture that needs serials for every sale and answers as told.
struct CapturaFalsa : existencias::CapturaSeries {
    static inline bool cancelar = false;
    static inline int mostrada = 0;
    static inline int guardada = 0;
    void CargarProductos() override
    {
        Cancelo = false;
        CargarProd = true;
    }
    void Mostrar() override
    {
        ++mostrada;
        Cancelo = cancelar;
    }
    QVector<existencias::SerieCapturada> Series() const override { return {{2, 0, QStringLiteral("S1"), QString()}}; }
    void GuardarCambios() override { guardada = idmovpv; }
    void Descargar() override {}
};

class Conclusion : public PruebaVentas {
public: // the cases' lambdas drive the fixture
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
                 "(2, 10, 'Factura', 2, 0), (3, 5, 'Cotización', 12, 1), (4, 1, 'Taller', 9, 0), (5, 3, 'Pedido', 10, 0)",
                 "INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja 1', 0, 1)",
                 "INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado) VALUES (2, 1, 'Ana', 'López', '123', 1)",
                 "INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, IdPVenta, Estado, Codigo) VALUES (3, 'Luis', 'Paz', 1, 1, '33')",
             })
            sql(QString::fromUtf8(s));
        stDocPredVenta = QStringLiteral("Factura");
        // What to do after the sale is the screen's life's, not the conclusion's: left unanswered.
        guion->siempre(QStringLiteral("frmMenu"), [](QDialog&) { return int(QDialog::Rejected); });
        abrir();
    }
    void TearDown() override
    {
        f.reset();
        existencias::RegistrarCapturaSeries(nullptr);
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
    /// Two coffees for Ana: Q 3.00.
    void capturar(double cantidad = 2)
    {
        f->venta().lnIdClienteVenta = 2;
        f->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Ana López"));
        f->Producto(2, cantidad, 0, 0, false, Dinero(), QString());
        ASSERT_TRUE(f->venta().tieneLineas());
    }
    /// The cash-only dialog is paid with `efectivo` (nothing: cancelled); `antes` runs while it is open.
    void pagarEfectivo(const char* efectivo, std::function<void()> antes = {})
    {
        guion->alAbrir([efectivo, antes](QDialog& d) {
            auto& p = dynamic_cast<frmPagoVentaEfectivo&>(d);
            if (antes) antes();
            if (!efectivo) {
                p.btnCancelar->click();
                return int(QDialog::Rejected);
            }
            p.txtEfectivo->setText(QString::fromLatin1(efectivo));
            p.btnAceptar->click();
            return d.result();
        });
    }
    /// A grid line of one Café at 1.50.
    static ventas::LineaVenta unCafe()
    {
        ventas::LineaVenta l;
        l.descripcion = QStringLiteral("Café");
        l.cantidad.poner(1);
        l.idProSer.poner(2);
        l.idDerivado.poner(0);
        l.idTipo.poner(1);
        l.uBase.poner(1);
        l.monto.poner(Dinero::desdeTexto(QStringLiteral("1.50")), QString());
        return l;
    }
    static int entero(const QString& s, const QVariantList& v = {}) { return ValorSql(s, v).toInt(); }
    static QString texto(const QString& s, const QVariantList& v = {}) { return ValorSql(s, v).toString(); }
    static int contar(const char* tabla) { return entero(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)); }
    static QList<int> filas()
    {
        QList<int> r;
        for (const char* t : {"Movimientos", "Ventas", "DetalleVenta", "MovPVenta", "DetalleMovPVenta", "MovCaja", "MovPuntos"})
            r << contar(t);
        return r;
    }
    void sinFilasNuevas(const QList<int>& antes)
    {
        EXPECT_EQ(filas(), antes);
        EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble(), 10);
        EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 10);
    }

    TerminalConclusion terminal;
    AvisosGrabados avisos;
    std::unique_ptr<frmVentas> f;
};
ZELBO_INSTANCIAR_BD(Conclusion);

// A cash sale from F10 to its rows: the log row with the final number, the sale, its line, the
// stock issue, the cash and the counter, all under one movement; the change is shown after.
TEST_P(Conclusion, VentaEnEfectivoHastaSusFilas)
{
    capturar();
    pagarEfectivo("20");
    f->btnAceptar->click();
    EXPECT_EQ(mensajes(), QStringList());
    const int idMov = entero(QStringLiteral("SELECT IdMov FROM Movimientos"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Tablas FROM Movimientos")), QStringLiteral("2,4"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringLiteral("Venta Factura No.10 a Ana López por Q 3.00"));
    EXPECT_EQ(texto(QStringLiteral("SELECT IdMov || '|' || IdCliente || '|' || IdDocRg || '|' || NDoc || '|' || Estado FROM Ventas")),
              QStringLiteral("%1|2|2|10|1").arg(idMov));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Monto FROM Ventas")).toDouble(), 3);
    EXPECT_EQ(texto(QStringLiteral("SELECT IdTipo || '|' || IdProSer || '|' || IdDerivado FROM DetalleVenta")), QStringLiteral("1|2|0"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Cantidad FROM DetalleVenta")).toDouble(), 2);
    EXPECT_EQ(texto(QStringLiteral("SELECT Motivo || '|' || TipoM || '|' || Estado FROM MovPVenta WHERE IdMov = ?"), {idMov}),
              QStringLiteral("Venta Factura No. 10|2|1"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble(), 8);
    EXPECT_EQ(texto(QStringLiteral("SELECT Motivo FROM MovCaja WHERE IdMov = ?"), {idMov}), QStringLiteral("Ingreso por Venta, Factura No. 10"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Balance FROM Cajas")).toDouble(), 3);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 11);
    EXPECT_EQ(f->plnIdMov, idMov);
    EXPECT_TRUE(f->blPagoEfectivo);
    EXPECT_TRUE(f->blHayVuelto);
    EXPECT_EQ(f->txtVuelto->text(), QStringLiteral("17.00"));
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(avisos.comandos, QStringList());
}

// A sale plans its statements once, for itself: the rest of the station's work (its reports
// among it) keeps the server's own choice of plan.
TEST_P(Conclusion, LosPlanesFijosTerminanConLaVenta)
{
    capturar();
    pagarEfectivo("20");
    f->btnAceptar->click();
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas")), 1);
    if (MotorActual() == Motor::PostgreSQL) {
        EXPECT_EQ(texto(QStringLiteral("SELECT current_setting('plan_cache_mode')")), QStringLiteral("auto"));
    }
}

// Ctrl+F10 takes the full dialog; change kept by the client becomes his credit balance, the
// first time as a new note of kind -2, then growing the same note.
TEST_P(Conclusion, VueltoComoCreditoDelCliente)
{
    EXPECT_EQ(AcreditarVuelto(2, 0, Dinero(5)), 0);
    {
        Transaccion tx;
        EXPECT_NE(AcreditarVuelto(2, 7, -Dinero::desdeTexto(QStringLiteral("0.1"))), 0);
        AcreditarVuelto(2, 8, -Dinero::desdeTexto(QStringLiteral("0.2")));
        tx.confirmar();
    }
    EXPECT_EQ(texto(QStringLiteral("SELECT Id || '|' || Estado || '|' || Tipo || '|' || NDoc FROM NotasCredito")), QStringLiteral("2|1|-2|0"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Monto FROM NotasCredito")).toDouble(), 0.3);
    EXPECT_EQ(texto(QStringLiteral("SELECT IdMov FROM MovNtCredito ORDER BY IdMovNC")), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT SUM(Monto) FROM MovNtCredito")).toDouble(), -0.3);

    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (9, 7, 'Recibo', 5, 1)"));
    capturar();
    f->blPagoCompleto = true;
    guion->alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        EXPECT_EQ(p.Monto(p.txtVenta), Dinero(3));
        p.txtDocRg->setText(QStringLiteral("7"));
        p.Aceptar();
        return d.result();
    });
    f->btnAceptar_Click(1);
    EXPECT_EQ(guion->modales, QStringList{QStringLiteral("frmPagoVenta")});
    EXPECT_EQ(contar("Ventas"), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE IdMov = (SELECT IdMov FROM Ventas)")), 1);
    EXPECT_FALSE(f->blPagoCompleto);
}

// Every way the conclusion can stop after the payment was taken leaves no row and sends,
// prints and opens nothing.
TEST_P(Conclusion, LasFallasNoDejanNada)
{
    struct Caso {
        const char* nombre;
        std::function<void(Conclusion&)> preparar;
        QStringList mensajes;
    };
    const std::vector<Caso> casos = {
        {"pago cancelado", [](Conclusion& t) { t.pagarEfectivo(nullptr); }, {}},
        {"crédito no autorizado",
         [](Conclusion& t) {
             sql(QStringLiteral("UPDATE Clientes SET CreditoMax = 2 WHERE IdCliente = 2"));
             t.f->pblPagoCredito = true; // a credit sale loaded again
             t.f->pblPagoDoc = false;
         },
         {QStringLiteral("Total mayor a límite de Crédito.\r¿Aplicar crédito?")}},
        {"series canceladas",
         [](Conclusion& t) {
             blNumerosDeSerie = true;
             CapturaFalsa::cancelar = true;
             existencias::RegistrarCapturaSeries([](QWidget*) { return std::make_unique<CapturaFalsa>(); });
             t.pagarEfectivo("3");
         },
         {}},
        {"diseño rechazado",
         [](Conclusion& t) {
             blSoloDescripcion = true;
             t.terminal.prepararDetalle = false;
             t.pagarEfectivo("3");
         },
         {}},
        {"anulación rechazada",
         [](Conclusion& t) {
             // Annulled meanwhile at another station.
             sql(QStringLiteral("INSERT INTO Movimientos (IdMov, Tablas) VALUES (60, '2,4')"));
             sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdDocRg, NDoc, Estado) VALUES (60, 60, 2, '10', 0)"));
             t.f->blDocumentoCargado = true;
             t.f->rsVentaCargada = {{60, 60}};
             t.pagarEfectivo("3");
         },
         {QStringLiteral("ERROR")}},
        {"error a mitad",
         [](Conclusion& t) {
             sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (1, 3)"));
             t.f->dcbVendedor->setCurrentIndex(t.f->dcbVendedor->findData(3));
             t.pagarEfectivo("3");
         },
         {QStringLiteral("ERROR")}},
        {"existencia agotada durante el pago",
         [](Conclusion& t) { t.pagarEfectivo("3", [] { sql(QStringLiteral("UPDATE Productos SET Estado = 0")); }); },
         {QStringLiteral("Producto sin existencia en\rSala"),
          QStringLiteral("Existencia de productos agotada\r\npor otro punto de venta.")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM VentasVendedor"));
        sql(QStringLiteral("UPDATE Clientes SET CreditoMax = NULL"));
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("DELETE FROM Movimientos"));
        sql(QStringLiteral("UPDATE Productos SET Estado = 1"));
        blNumerosDeSerie = blSoloDescripcion = false;
        terminal.prepararDetalle = true;
        abrir();
        capturar();
        c.preparar(*this);
        const QList<int> antes = filas();
        for (int i = 0; i < int(c.mensajes.size()); ++i) guion->responder(Respuesta::Aceptar);
        f->btnAceptar_Click(1);
        blNumerosDeSerie = blSoloDescripcion = false;
        existencias::RegistrarCapturaSeries(nullptr);
        QStringList vistos;
        for (const auto& m : guion->mensajes) vistos << (m.titulo == QStringLiteral("Error") ? QStringLiteral("ERROR") : m.texto);
        guion->mensajes.clear();
        EXPECT_EQ(vistos, c.mensajes);
        sinFilasNuevas(antes);
        EXPECT_EQ(avisos.comandos, QStringList());
        EXPECT_FALSE(terminal.llamadas.contains(QStringLiteral("AbrirGaveta")));
        EXPECT_TRUE(f->btnAceptar->isEnabled()); // the sale stays on the screen for another try
        EXPECT_EQ(f->venta().lineas.size(), 1u);
    }
    EXPECT_TRUE(f->venta().lineas.front().roja);
}

// Line amounts are kept in the cents they are shown in: 0.75 × 9.99 is 7.49 on the line, in the
// totals, in the stored sale and in the register, and either payment dialog takes its own
// proposal of the sale's exact total without a shortfall or a receivable.
TEST_P(Conclusion, MontosEnCentavosHastaLaCaja)
{
    producto(6, QStringLiteral("Queso"), 5);
    precio(6, 6, 0, 9.99, 1, -1, 1);
    existencia(6, 10);
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (9, 7, 'Recibo', 5, 1)"));
    for (const bool completo : {false, true}) {
        SCOPED_TRACE(completo ? "pago completo" : "solo efectivo");
        for (const char* t : {"Ventas", "DetalleVenta", "MovCaja", "DetalleMovCaja", "CuentasC", "Movimientos"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        sql(QStringLiteral("UPDATE Cajas SET Balance = 0"));
        abrir();
        f->venta().lnIdClienteVenta = 2;
        f->Producto(6, 0.75, 0, 0, false, Dinero(), QString());
        ASSERT_EQ(f->venta().texto(1, ventas::Col::Monto), QStringLiteral("7.49"));
        EXPECT_EQ(f->venta().totales.total.aTextoSql(), QStringLiteral("7.4900"));
        f->blPagoCompleto = completo;
        // The proposal is accepted as it stands.
        guion->alAbrir([completo](QDialog& d) {
            if (completo) {
                auto& p = dynamic_cast<frmPagoVenta&>(d);
                p.txtDocRg->setText(QStringLiteral("7"));
                p.Aceptar();
            } else {
                dynamic_cast<frmPagoVentaEfectivo&>(d).btnAceptar->click();
            }
            return d.result();
        });
        f->btnAceptar_Click(1);
        EXPECT_EQ(mensajes(), QStringList());
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Monto FROM Ventas"))).aTextoSql(), QStringLiteral("7.4900"));
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Monto FROM DetalleVenta"))).aTextoSql(), QStringLiteral("7.4900"));
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Balance FROM Cajas"))).aTextoSql(), QStringLiteral("7.4900"));
        EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT SUM(Monto) FROM DetalleMovCaja"))).aTextoSql(),
                  QStringLiteral("7.4900"));
        EXPECT_EQ(contar("CuentasC"), 0);
        EXPECT_EQ(f->txtVuelto->text(), QStringLiteral("0.00"));
    }
}

// A line of two 12-packs is checked against the room's stock in units: with four units left
// (the rest sold elsewhere) the sale is refused before any payment is asked.
TEST_P(Conclusion, PresentacionContraLaExistenciaEnUnidades)
{
    derivado(20, 2, QStringLiteral("Docena"), 12);
    precio(20, 2, 20, 15, 1, -1, 1);
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 30 WHERE IdProducto = 2"));
    f->venta().lnIdClienteVenta = 2;
    f->Derivado(2, 20, 2, 0, Dinero(), QString());
    ASSERT_TRUE(f->venta().tieneLineas());
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 4 WHERE IdProducto = 2"));
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Existencia de productos agotada\r\npor otro punto de venta.")});
    EXPECT_EQ(guion->modales, QStringList());
    EXPECT_TRUE(f->venta().linea(1).roja);
    EXPECT_EQ(contar("Ventas"), 0);
}

// Another station sells the last units while this one takes the payment: inside its
// transaction the save finds the room short, keeps nothing and marks the line as the checks
// before it would. With sales without stock allowed the sale is stored as before.
TEST_P(Conclusion, ExistenciaVendidaDuranteElPago)
{
    for (const bool sinExistencia : {false, true}) {
        SCOPED_TRACE(sinExistencia ? "venta sin existencia" : "con existencia");
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("DELETE FROM Movimientos"));
        sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 10 WHERE IdProducto = 2"));
        blVentaSinExist = sinExistencia;
        abrir();
        capturar();
        pagarEfectivo("3", [] { sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 1 WHERE IdProducto = 2")); });
        if (!sinExistencia) guion->responder(Respuesta::Aceptar);
        f->btnAceptar_Click(1);
        blVentaSinExist = false;
        const double existencia = ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble();
        if (sinExistencia) {
            EXPECT_EQ(mensajes(), QStringList());
            EXPECT_EQ(contar("Ventas"), 1);
            EXPECT_DOUBLE_EQ(existencia, -1);
        } else {
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Existencia de productos agotada\r\npor otro punto de venta.")});
            EXPECT_EQ(contar("Ventas"), 0);
            EXPECT_EQ(contar("MovCaja"), 0);
            EXPECT_DOUBLE_EQ(existencia, 1);
            EXPECT_TRUE(f->venta().linea(1).roja);
            EXPECT_TRUE(f->btnAceptar->isEnabled());
        }
    }
}

// Ctrl+F10 on an open sale takes the full payment dialog, with payment by documents off; plain
// F10 then takes the cash-only one again.
TEST_P(Conclusion, CtrlF10AbreElPagoCompleto)
{
    blPagoConDocsVenta = false;
    capturar();
    f->show();
    guion->alAbrir([](QDialog& d) {
        dynamic_cast<frmPagoVenta&>(d).Cancelar();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.get(), Qt::Key_F10, Qt::ControlModifier);
    pagarEfectivo(nullptr);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(guion->modales, (QStringList{QStringLiteral("frmPagoVenta"), QStringLiteral("frmPagoVentaEfectivo")}));
    EXPECT_FALSE(f->blPagoCompleto);
}

// Cash past what money holds typed in the full dialog and cancelled: no total is shown for it,
// nothing is read from the cancelled dialog, and the sale stays open with no error (once every
// key past the range and the cancel each said "Monto no válido").
TEST_P(Conclusion, PagoCanceladoConEfectivoSinMonto)
{
    capturar();
    f->show();
    guion->alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        p.show();
        p.txtEfectivo->selectAll();
        QTest::keyClicks(p.txtEfectivo, QStringLiteral("99999999999999999999"));
        EXPECT_TRUE(p.txtMonto->text().isEmpty());
        QTest::keyClick(&p, Qt::Key_Z, Qt::ControlModifier);
        return p.result();
    });
    QTest::keyClick(f.get(), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_EQ(guion->mensajes.size(), 0);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(), 0);
}

// A route seller's sale is his own client's (-N): the full dialog pays it for that client, so
// what is left on account is the seller's receivable and his own credit notes pay.
TEST_P(Conclusion, RuteroPagaComoSuPropioCliente)
{
    f->pblEsRutero = true;
    f->lnIdRutero = 5;
    f->venta().lnIdClienteVenta = -5;
    f->dcbVendedor->setCurrentIndex(f->dcbVendedor->findData(0));
    f->Producto(2, 2, 0, 0, false, Dinero(), QString());
    f->blPagoCompleto = true;
    int cliente = 0;
    guion->alAbrir([&cliente](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        cliente = p.lnIdCliente;
        p.Cancelar();
        return int(QDialog::Rejected);
    });
    f->btnAceptar_Click(1);
    EXPECT_EQ(cliente, -5);
}

// With immediate printing the print button of the full dialog accepts the payment, and its
// receipt is printed once the sale is committed, with the number the posting stored (another
// station took the proposed one meanwhile).
TEST_P(Conclusion, ReciboDelPagoTrasConfirmar)
{
    blImpresionInmediata = true;
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (9, 7, 'Recibo', 5, 1)"));
    const QString plantilla = carpeta() + QStringLiteral("/recibo.qib");
    QFile(plantilla).open(QIODevice::WriteOnly);
    GuardarRegistro(QStringLiteral("Quib"), plantilla, 3, QStringLiteral("Pago Venta\\Recibo"));
    QStringList impresos;
    RegistrarImprimirPlantilla([&impresos](int, QWidget* p, QString&, int, int, QString&, const QString&, QString&) {
        auto* pago = qobject_cast<frmPagoVenta*>(p);
        impresos << QStringLiteral("%1|%2|%3")
                        .arg(pago ? pago->txtDocRg->text() : QString())
                        .arg(Transaccion::enCurso() ? QStringLiteral("en transacción") : QStringLiteral("confirmado"))
                        .arg(contar("Ventas"));
        return 0;
    });
    capturar();
    f->blPagoCompleto = true;
    guion->alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        sql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Estado) VALUES (90, 1, 1, 9, 7, 1)"));
        p.btnPrint->click();
        return d.result();
    });
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    RegistrarImprimirPlantilla(nullptr);
    blImpresionInmediata = false;
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El Recibo se guardó con el No. 8: el No. 7 ya lo había tomado otro documento.")});
    EXPECT_EQ(impresos, QStringList{QStringLiteral("8|confirmado|1")});
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM MovCaja WHERE IdMovCaja <> 90")), 8);
}

// On a new installation the payment's receipt prints after the sale's commit on the starting
// layout, with no file chosen: the receipt's number, the client, the amount and its words.
TEST_P(Conclusion, ReciboDelPagoConLaPlantillaInicial)
{
    PrimeraImpresion primera(carpeta());
    ASSERT_GT(primera.instaladas, 0);
    blImpresionInmediata = true;
    const auto restaurar = qScopeGuard([] { blImpresionInmediata = false; });
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (9, 7, 'Recibo', 5, 1)"));
    const QString pdf = primera.pdf(QStringLiteral("Pago Venta\\Recibo"));
    capturar();
    f->blPagoCompleto = true;
    guion->alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        p.show(); // as its exec would: showing it reads the client
        EXPECT_EQ(p.chkQuib->text(), PrimeraImpresion::nombre(plantilla::DocumentoInicial::Pago));
        p.btnPrint->click();
        return d.result();
    });
    f->btnAceptar_Click(1);
    EXPECT_EQ(contar("Ventas"), 1);
    EXPECT_EQ(primera.impresos, QStringList{PrimeraImpresion::nombre(plantilla::DocumentoInicial::Pago) + QLatin1Char('|')});
    QString texto;
    EXPECT_EQ(PrimeraImpresion::faltanEnPdf(pdf, {QStringLiteral("Recibo de pago"), QStringLiteral("Documento: Recibo"),
                                                  QStringLiteral("Número: 7"), QStringLiteral("Cliente: Ana López"),
                                                  QStringLiteral("NIT: 123"), QStringLiteral("Monto: Q 3.00"),
                                                  QStringLiteral("La suma de: Tres exactos.")},
                                            &texto),
              QStringList())
        << texto.toStdString();
}

// At a terminal the receipt's foot prints the change as paid less total after the full dialog,
// as after the cash-only one.
TEST_P(Conclusion, VueltoDelReciboTrasElPagoCompleto)
{
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (9, 7, 'Recibo', 5, 1)"));
    blEquipoAutorizado = true;
    blImpresoraPOS = true;
    inCaja = 1;
    capturar();
    f->blPagoCompleto = true;
    guion->alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVenta&>(d);
        p.PonerMonto(p.txtEfectivo, Dinero(20));
        p.Total();
        p.txtDocRg->setText(QStringLiteral("7"));
        p.Aceptar();
        return d.result();
    });
    f->btnAceptar_Click(1);
    blEquipoAutorizado = blImpresoraPOS = false;
    inCaja = 0;
    EXPECT_EQ(terminal.llamadas.filter(QStringLiteral("ImprimirPie")), QStringList{QStringLiteral("ImprimirPie(3.00,0.00,20.00,17.00)")});
    EXPECT_EQ(f->txtVuelto->text(), QStringLiteral("17.00"));
}

// Cash paid at a station whose receipt printer is a raw one: once the sale is stored the
// printer gets the bell that opens its drawer, and the change is shown.
TEST_P(Conclusion, GavetaPorLaImpresoraCruda)
{
    const QString crudo = carpeta() + QStringLiteral("/crudo.bin");
    blImpresoraGen = true;
    f->blImpresoraAbierta = AbrirImpresoraDirecta(crudo);
    ASSERT_TRUE(f->blImpresoraAbierta);
    capturar();
    pagarEfectivo("20");
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Vuelto:  Q 17.00")});
    QFile bytes(crudo);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes.readAll(), QByteArray("\x07"));
}

// A cash desk's sale of document 1 waits unnumbered (state 3, number 0, no counter), takes no
// payment, and the cash desk hears of it only after the commit; so does dispatch.
TEST_P(Conclusion, CajaYDespachoSeAvisanTrasConfirmar)
{
    blCajaVentas = true;
    blDespacho = true;
    abrir();
    // The screen's load starts the station's notice service; this case listens in its place.
    InstalarAvisosEstacion(&avisos);
    EXPECT_EQ(f->dcbDocRg->currentData().toInt(), 1);
    EXPECT_EQ(f->dcbDocRg->currentText(), QStringLiteral("Venta"));
    capturar();
    f->btnAceptar_Click(1);
    EXPECT_EQ(guion->modales, QStringList());
    EXPECT_EQ(texto(QStringLiteral("SELECT Estado || '|' || NDoc FROM Ventas")), QStringLiteral("3|0"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringLiteral("Venta a Ana López por Q 3.00"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Estado FROM MovPVenta")), QStringLiteral("1")); // asked only at a terminal
    EXPECT_EQ(contar("MovCaja"), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 10);
    EXPECT_EQ(avisos.comandos, (QStringList{QStringLiteral("ACAJA"), QStringLiteral("ADESP")}));
    EXPECT_FALSE(avisos.enTransaccion);
}

// Another station, a process of its own on this machine, hears "ACAJA" then "ADESP" only once
// the waiting sale is committed (it already finds the sale there), and nothing of a conclusion
// that was rolled back.
TEST_P(Conclusion, OtraEstacionOyeSoloLoConfirmado)
{
    // On one machine each station listens on a port of its own and sends to the other's.
    const QString puertoPropio = LeerRegistro(QString::fromLatin1(kAvisosPuerto), 2);
    quint16 puertoOyente = 0;
    {
        QUdpSocket libre;
        ASSERT_TRUE(libre.bind(QHostAddress::LocalHost, 0));
        puertoOyente = libre.localPort();
    }
    struct Restaurar {
        QString puerto;
        ~Restaurar()
        {
            CerrarAvisosEstacion();
            GuardarRegistro(QString::fromLatin1(kAvisosPuerto), puerto, 2);
            GuardarRegistro(QString::fromLatin1(kAvisosPuertoLocal), QString(), 2);
        }
    } restaurar{puertoPropio};
    CerrarAvisosEstacion();
    GuardarRegistro(QString::fromLatin1(kAvisosPuertoLocal), puertoPropio, 2);
    GuardarRegistro(QString::fromLatin1(kAvisosPuerto), QString::number(puertoOyente), 2);

    const DatosConexion& d = DatosConexionActual();
    QStringList argumentos{QString::number(puertoOyente)};
    if (esSqlite())
        argumentos << QStringLiteral("sqlite") << d.archivo;
    else
        argumentos << QStringLiteral("pg") << d.servidor << QString::number(d.puerto) << d.baseDatos << d.usuario
                   << d.esquema << d.opciones;
    QProcess oyente;
    oyente.start(QStringLiteral(ZELBO_OYENTE_AVISOS), argumentos);
    QStringList oido;
    const auto leer = [&] {
        for (const QByteArray& l : oyente.readAllStandardOutput().split('\n'))
            if (!l.trimmed().isEmpty()) oido << QString::fromUtf8(l.trimmed());
    };
    ASSERT_TRUE(oyente.waitForStarted(10000));
    while (!oido.contains(QStringLiteral("LISTO")) && oyente.waitForReadyRead(15000)) leer();
    ASSERT_EQ(oido, QStringList{QStringLiteral("LISTO")}) << oyente.readAllStandardError().toStdString();

    blCajaVentas = true;
    blDespacho = true;
    abrir(); // the load binds this station's notice service
    ASSERT_NE(AvisosEstacionActivos(), nullptr);
    capturar();
    // Halfway through, the seller's row is already there: the whole conclusion is rolled back.
    sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (1, 3)"));
    f->dcbVendedor->setCurrentIndex(f->dcbVendedor->findData(3));
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(contar("Ventas"), 0);
    sql(QStringLiteral("DELETE FROM VentasVendedor"));
    f->btnAceptar_Click(1);
    EXPECT_EQ(contar("Ventas"), 1);
    // The last notice tells the listener that everything sent before it has arrived.
    EnviarAvisoEstacion(QStringLiteral("FINAL"));
    EXPECT_TRUE(oyente.waitForFinished(15000));
    leer();
    EXPECT_EQ(oido, (QStringList{QStringLiteral("LISTO"), QStringLiteral("ACAJA 1"), QStringLiteral("ADESP 1"),
                                 QStringLiteral("FINAL 1")}));
}

// A terminal opens its drawer and prints its receipt once the sale is committed, never before;
// the sale carries the register's invoice range.
TEST_P(Conclusion, TerminalAbreGavetaEImprimeTrasConfirmar)
{
    blEquipoAutorizado = true;
    blCashDrawerGen = blImpresoraGen = true;
    inCaja = 1;
    lnDocVenta = 2;
    // The load's own messages: the register's range and the receipt printer, neither set here.
    guion->responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    abrir();
    mensajes();
    f->inIdResolucion = 4;
    capturar();
    pagarEfectivo("20");
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    blEquipoAutorizado = blCashDrawerGen = false;
    inCaja = 0;
    lnDocVenta = 0;
    EXPECT_EQ(terminal.llamadas.filter(QRegularExpression(QStringLiteral("^(Abrir|Imprimir[EDP])"))),
              (QStringList{QStringLiteral("AbrirGaveta"), QStringLiteral("ImprimirEncabezado"), QStringLiteral("ImprimirDetalle"),
                           QStringLiteral("ImprimirPie(3.00,0.00,20.00,17.00)")}));
    EXPECT_FALSE(terminal.enTransaccion);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Vuelto:  Q 17.00")});
    EXPECT_EQ(entero(QStringLiteral("SELECT IdResolucion FROM VentasRes WHERE IdVenta = (SELECT IdVenta FROM Ventas)")), 4);
}

// The movement-log text by station and document.
TEST(DescripcionVenta, PorEstacionYDocumento)
{
    struct Caso {
        bool caja;
        int idDoc;
        bool pedido;
        const char* esperado;
    };
    const Caso casos[] = {
        {true, 2, false, "Venta Factura No.12 a Ana por Q 1,250.50"},
        {true, 1, false, "Factura a Ana por Q 1,250.50"},
        {false, 2, true, "Factura No.12 a Ana por Q 1,250.50"},
        {false, 1, false, "Venta a Ana por Q 1,250.50"},
    };
    const bool antes = blCajaVentas;
    for (const Caso& c : casos) {
        blCajaVentas = c.caja;
        ventas::VentaPorGuardar d;
        d.idDocRg = c.idDoc;
        d.documento = QStringLiteral("Factura");
        d.cliente = QStringLiteral("Ana");
        d.monto = Dinero::desdeTexto(QStringLiteral("1250.5"));
        d.pedido = c.pedido;
        EXPECT_EQ(ventas::DescripcionVenta(d, 12), QString::fromUtf8(c.esperado));
    }
    blCajaVentas = antes;
}

// State of the stored sale by station and check boxes.
TEST(EstadoVenta, PorEstacionYCasillas)
{
    const bool antes = blCajaVentas;
    ventas::VentaPorGuardar d;
    blCajaVentas = false;
    EXPECT_EQ(ventas::EstadoVenta(d), 1);
    d.consignacion = true;
    EXPECT_EQ(ventas::EstadoVenta(d), 6);
    d.pedido = true;
    EXPECT_EQ(ventas::EstadoVenta(d), 2);
    blCajaVentas = true;
    d.pedido = false;
    EXPECT_EQ(ventas::EstadoVenta(d), 3); // a cash desk ignores the consignment box
    blCajaVentas = antes;
}

// The number a live sale already holds gives way to the next free one inside the transaction,
// and the log row tells the number stored; the counter follows the highest number but never
// moves back.
TEST_P(Conclusion, NumeroTomadoYContador)
{
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (50, 2, '10', 1), (51, 2, '11', 1), (52, 2, '15', 0)"));
    blEquipoAutorizado = true; // the used number passes the checks and is settled by the save
    capturar();
    pagarEfectivo("3");
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    blEquipoAutorizado = false;
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Factura se guardó con el No. 12: el No. 10 ya lo había tomado otro documento.")});
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta NOT IN (50, 51, 52)")), QStringLiteral("12"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringLiteral("Venta Factura No.12 a Ana López por Q 3.00"));
    EXPECT_EQ(f->txtDocRg->value(), 12);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 13);

    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 16 WHERE IdDocRg = 2"));
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.nDoc = 13;
    d.idPVenta = 1;
    d.idCliente = 2;
    d.fecha = QDate::currentDate();
    ventas::PosteoVenta().Guardar(d, {});
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 16);
}

// Two stations concluding sales of one document at once never store one number twice: this
// station's proposal left as shown moves on to the next; the same number typed is refused,
// naming the sale that holds it, and nothing of this sale is stored.
TEST_P(Conclusion, DosEstacionesNoCompartenNumero)
{
    struct Caso {
        const char* nombre;
        bool propuesto;
        qint64 guardado; ///< 0: refused
        QString rechazo;
    };
    const Caso casos[] = {
        {"propuesto", true, 11, QString()},
        {"tecleado", false, 0, QStringLiteral("El número del documento\rde venta ya existe.\rLo tiene una venta.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 10 WHERE IdDocRg = 2"));
        ventas::VentaPorGuardar d;
        d.idDocRg = 2;
        d.documento = QStringLiteral("Factura");
        d.nDoc = 10;
        d.numeroPropuesto = c.propuesto;
        d.idPVenta = 1;
        d.idCliente = 2;
        d.fecha = QDate::currentDate();
        ventas::ResultadoVenta r;
        QString rechazo;
        EXPECT_EQ(GanaOtraEstacion(datos_,
                                   {QStringLiteral("UPDATE DocumentosRg SET NDoc = 11 WHERE IdDocRg = 2"),
                                    QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (90, 2, '10', 1)")},
                                   [&] {
                                       try {
                                           r = ventas::PosteoVenta().Guardar(d, {});
                                       } catch (const ErrorBaseDatos& e) {
                                           rechazo = e.descripcion;
                                       }
                                   }),
                  "");
        EXPECT_EQ(rechazo, c.rechazo);
        EXPECT_EQ(r.nDoc, c.guardado);
        EXPECT_EQ(texto(QStringLiteral("SELECT COUNT(*) || '|' || COUNT(DISTINCT NDoc) FROM Ventas WHERE IdDocRg = 2")),
                  c.guardado ? QStringLiteral("2|2") : QStringLiteral("1|1"));
    }
}

// A typed number whose holder another station annuls while this one waits for the counter is
// judged by what holds it under the claim: nothing then, so the sale stores it (before, the
// holder seen before the claim refused it, naming nobody).
TEST_P(Conclusion, NumeroTecleadoLiberadoMientrasEsperaSeGuarda)
{
    sql(QStringLiteral("DELETE FROM Ventas"));
    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 11 WHERE IdDocRg = 2"));
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (90, 2, '10', 1)"));
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.nDoc = 10;
    d.idPVenta = 1;
    d.idCliente = 2;
    d.fecha = QDate::currentDate();
    ventas::ResultadoVenta r;
    QString rechazo;
    EXPECT_EQ(GanaOtraEstacion(datos_,
                               {QStringLiteral("UPDATE DocumentosRg SET NDoc = NDoc WHERE IdDocRg = 2"),
                                QStringLiteral("UPDATE Ventas SET Estado = %1 WHERE IdVenta = 90").arg(codigos::EstadosVenta::Anulada)},
                               [&] {
                                   try {
                                       r = ventas::PosteoVenta().Guardar(d, {});
                                   } catch (const ErrorBaseDatos& e) {
                                       rechazo = e.descripcion;
                                   }
                               }),
              "");
    EXPECT_EQ(rechazo, QString());
    EXPECT_EQ(r.nDoc, 10);
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta <> 90")), QStringLiteral("10"));
}

// A number the cashier typed is his. Taken by another station while the payment dialog is open
// (a hand-numbered document), or already taken (a self-numbering one): the sale is refused,
// naming the sale that holds it, nothing is stored, and the screen keeps the lines and the number
// typed for another try.
TEST_P(Conclusion, NumeroTecleadoTomadoSeRechaza)
{
    struct Caso {
        const char* nombre;
        int nAuto;
        bool duranteElPago;
    };
    for (const Caso& c : {Caso{"a mano, tomado durante el pago", 0, true}, Caso{"automático, ya tomado", 1, false}}) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Ventas"));
        sql(QStringLiteral("UPDATE DocumentosRg SET NAuto = ?, NDoc = 10 WHERE IdDocRg = 2"), {c.nAuto});
        abrir();
        capturar();
        f->show();
        auto otra = [this] {
            OtraEstacion e(datos_);
            EXPECT_TRUE(e.ejecutar(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdDocRg, NDoc, Estado) VALUES (90, 0, 2, '12', 1)"))) << e.error;
        };
        if (!c.duranteElPago) otra();
        f->txtDocRg->selectAll();
        QTest::keyClicks(f->txtDocRg, QStringLiteral("12"));
        if (c.duranteElPago) pagarEfectivo("3", otra);
        guion->responder(Respuesta::Aceptar);
        auto* producto = f->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
        producto->setFocus();
        QTest::keyClick(producto, Qt::Key_F10);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El número del documento\rde venta ya existe.\rLo tiene una venta.")});
        EXPECT_EQ(f->txtDocRg->value(), 12);
        EXPECT_TRUE(f->venta().tieneLineas());
        EXPECT_EQ(filas(), (QList<int>{0, 1, 0, 0, 0, 0, 0}));
        EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 10);
    }
}

// The number is claimed after everything else is written: when it differs from the proposed
// one, every row written under the proposed number takes the one claimed, the payment's too.
TEST_P(Conclusion, NumeroReclamadoAlFinalEnTodasSusFilas)
{
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (50, 2, '10', 1), (51, 2, '11', 1)"));
    blEquipoAutorizado = true; // the used number passes the checks and is settled by the save
    capturar();
    pagarEfectivo("3");
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    blEquipoAutorizado = false;
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Factura se guardó con el No. 12: el No. 10 ya lo había tomado otro documento.")});
    const int idMov = entero(QStringLiteral("SELECT IdMov FROM Movimientos"));
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdMov = ?"), {idMov}), QStringLiteral("12"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringLiteral("Venta Factura No.12 a Ana López por Q 3.00"));
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc || '|' || Motivo FROM MovPVenta WHERE IdMov = ?"), {idMov}),
              QStringLiteral("12|Venta Factura No. 12"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Motivo FROM MovCaja WHERE IdMov = ?"), {idMov}),
              QStringLiteral("Ingreso por Venta, Factura No. 12"));
    EXPECT_EQ(f->txtDocRg->value(), 12);
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 13);
}

// A key another station's open transaction has just taken is passed over at once: the sale
// does not wait for that transaction to end. SQLite lets one writer in at a time.
TEST_P(Conclusion, ClaveDeOtraTransaccionAbiertaSeSalta)
{
    if (datos_.motor == Motor::SQLite) GTEST_SKIP() << "SQLite serialises writers";
    const DatosConexion datos = datos_;
    const int clave = entero(QStringLiteral("SELECT COALESCE(MAX(IdMov), 0) + 1 FROM Movimientos"));
    std::promise<void> tomada, hecho;
    std::future<void> listo = tomada.get_future();
    std::future<void> fin = hecho.get_future();
    std::string falla;
    std::thread otra([&] {
        OtraEstacion e(datos);
        // The other station's own insert takes the key as the program does: its lock, then its row.
        bool ok = e.error.empty() && e.ejecutar(QStringLiteral("BEGIN"))
                  && e.ejecutar(QStringLiteral("SELECT pg_try_advisory_xact_lock(CAST(CAST('Movimientos' AS regclass) AS oid)::int, %1)")
                                    .arg(clave))
                  && e.ejecutar(QStringLiteral("INSERT INTO Movimientos (IdMov, Descripcion) VALUES (%1, 'otra')").arg(clave));
        tomada.set_value();
        fin.wait_for(std::chrono::seconds(20));
        ok = ok && e.ejecutar(QStringLiteral("ROLLBACK"));
        if (!ok) falla = e.error;
    });
    listo.wait();
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.nDoc = 10;
    d.idPVenta = 1;
    d.idCliente = 2;
    d.fecha = QDate::currentDate();
    ventas::ResultadoVenta r;
    try {
        r = ventas::PosteoVenta().Guardar(d, {});
    } catch (const ErrorBaseDatos& e) {
        ADD_FAILURE() << e.what();
    }
    hecho.set_value();
    otra.join();
    EXPECT_EQ(falla, "");
    EXPECT_EQ(r.idMov, clave + 1);
    EXPECT_EQ(r.nDoc, 10);
}

// Every station selling the same goods waits on their stock rows, and holds them until its
// commit: a sale has written its own lines and stock header before it waits there. SQLite lets
// one writer in at a time.
TEST_P(Conclusion, LineasEscritasAntesDeEsperarLaExistencia)
{
    if (datos_.motor == Motor::SQLite) GTEST_SKIP() << "SQLite serialises writers";
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.nDoc = 10;
    d.numeroPropuesto = true;
    d.idPVenta = 1;
    d.idCliente = 2;
    d.fecha = QDate::currentDate();
    ventas::ResultadoVenta r;
    // Run by the other station while the sale waits for it: fails (a division by zero) unless the
    // waiting transaction has written into both tables.
    const QString escritas = QStringLiteral(
        "SELECT 1 / (COUNT(DISTINCT c.relname) / 2) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
        "WHERE c.relname IN ('detalleventa', 'movpventa') AND l.mode = 'RowExclusiveLock' "
        "AND pg_backend_pid() = ANY (pg_blocking_pids(l.pid))");
    EXPECT_EQ(GanaOtraEstacion(datos_, {QStringLiteral("SELECT 1 FROM ExistenciaPVenta WHERE IdProducto = 2 FOR UPDATE")},
                               [&] {
                                   try {
                                       r = ventas::PosteoVenta().Guardar(d, {unCafe()});
                                   } catch (const ErrorBaseDatos& e) {
                                       ADD_FAILURE() << e.what();
                                   }
                               },
                               {escritas}),
              "");
    EXPECT_EQ(r.nDoc, 10);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")).toDouble(), 9);
}

// A new quotation takes the first free number from the proposed one, and says so, and moves no
// stock nor money; replacing it keeps its key and number and holds the new lines only. A number
// typed that another quotation holds is refused, naming it, with nothing written.
TEST_P(Conclusion, CotizacionNuevaYReemplazada)
{
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (70, 3, '5', 4)"));
    auto elegir = [this] {
        f->dcbDocRg->setCurrentIndex(f->dcbDocRg->findData(3));
        f->dcbDocRg_Click(1);
        ASSERT_TRUE(f->chkCotizacion->isChecked());
    };
    elegir();
    capturar();
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    EXPECT_EQ(guion->modales, QStringList());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Cotización se guardó con el No. 6: el No. 5 ya lo había tomado otro documento.")});
    const int id = entero(QStringLiteral("SELECT IdVenta FROM Ventas WHERE IdVenta <> 70"));
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc || '|' || Estado FROM Ventas WHERE IdVenta = ?"), {id}), QStringLiteral("6|4"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos")), QStringLiteral("Ingreso de Cotización No. 6 a Ana López por 3"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 3")), 7);
    EXPECT_EQ(entero(QStringLiteral("SELECT IdPrecio FROM DetalleVenta WHERE IdVenta = ?"), {id}), 2); // the price row
    EXPECT_EQ(contar("MovPVenta") + contar("MovCaja"), 0);

    f->NuevaVenta();
    elegir();
    capturar(3);
    f->lnIdCotizacion = id;
    f->lnIdMovCotizacion = entero(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {id});
    f->dbNDocCotizacion = 6;
    f->txtDocRg->setValue(9);
    guion->responder(Respuesta::Si);
    f->btnAceptar_Click(1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("¿Desea reemplazar Cotización existente? ")});
    EXPECT_EQ(texto(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdVenta = ?"), {id}), QStringLiteral("6"));
    EXPECT_EQ(texto(QStringLiteral("SELECT Descripcion FROM Movimientos ORDER BY IdMov DESC")),
              QStringLiteral("Modificación de Cotización No. 6 a Ana López por 4.5"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta WHERE IdVenta = ?"), {id}), 1);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Cantidad FROM DetalleVenta WHERE IdVenta = ?"), {id}).toDouble(), 3);
    EXPECT_EQ(contar("DetalleVenta"), 1);

    // Cancel at the question: nothing written.
    f->NuevaVenta();
    elegir();
    capturar();
    f->lnIdCotizacion = id;
    guion->responder(Respuesta::Cancelar);
    const QList<int> antes = filas();
    f->btnAceptar_Click(1);
    mensajes();
    EXPECT_EQ(filas(), antes);

    f->NuevaVenta();
    elegir();
    capturar();
    f->txtDocRg->selectAll();
    QTest::keyClicks(f->txtDocRg, QStringLiteral("6"));
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El número del documento\rde venta ya existe.\rLo tiene %1.")
                                          .arg(posteo::DescripcionMovimiento(
                                              entero(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {id})))});
    EXPECT_EQ(filas(), antes);
    EXPECT_EQ(f->txtDocRg->value(), 6);
}

// The checks before anything is asked or written, each with its message.
TEST_P(Conclusion, ValidacionesAntesDeEscribir)
{
    struct Caso {
        const char* nombre;
        std::function<void(Conclusion&)> preparar;
        std::vector<int> respuestas;
        QString mensaje;
    };
    const std::vector<Caso> casos = {
        {"sin cliente", [](Conclusion& t) { t.f->venta().lnIdClienteVenta = 0; }, {}, QStringLiteral("Seleccione un cliente.")},
        {"sin líneas", [](Conclusion& t) { t.f->venta().lineas.clear(); }, {}, QStringLiteral("¿Detalle de Venta?")},
        {"documento de taller", [](Conclusion& t) { t.f->venta().inTipoD = 9; }, {}, QStringLiteral("Documento no válido para ventas")},
        {"número cero", [](Conclusion& t) { t.f->txtDocRg->setValue(0); }, {Respuesta::No},
         QStringLiteral("El número del documento\rde venta es cero\r¿Desea continuar")},
        {"número usado",
         [](Conclusion&) { sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (80, 2, '10', 1)")); }, {},
         QStringLiteral("El número del documento\rde venta ya existe.\rLo tiene una venta.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Ventas"));
        abrir();
        capturar();
        c.preparar(*this);
        for (int r : c.respuestas) guion->responder(r);
        if (c.respuestas.empty()) guion->responder(Respuesta::Aceptar);
        const QList<int> antes = filas();
        f->btnAceptar_Click(1);
        EXPECT_EQ(mensajes(), QStringList{c.mensaje});
        EXPECT_EQ(guion->modales, QStringList());
        EXPECT_EQ(filas(), antes);
    }
    // The used number is proposed again from the counter.
    EXPECT_EQ(f->txtDocRg->value(), 10);

    // With the client asked at the foot, no client means the default client.
    sql(QStringLiteral("DELETE FROM Ventas"));
    blClienteAlPie = true;
    abrir();
    capturar();
    f->venta().lnIdClienteVenta = 0;
    RegistrarBuscarCliente([](qint16) { return -1; });
    f->btnAceptar_Click(1);
    blClienteAlPie = false;
    RegistrarBuscarCliente(nullptr);
    EXPECT_EQ(f->venta().lnIdClienteVenta, 1);
    EXPECT_EQ(guion->modales, QStringList()); // cancelled at the client question: no payment
    EXPECT_EQ(contar("Movimientos"), 0);
}

// The document list by user and station, and the range of a terminal.
TEST_P(Conclusion, ListaDeDocumentosYRango)
{
    auto lista = [this] {
        QStringList r;
        for (int i = 0; i < f->dcbDocRg->count(); ++i) r << f->dcbDocRg->itemText(i);
        return r;
    };
    // Document 1, the cash desk's unnumbered sale, is not offered where the sale is paid at once.
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("Factura"), QStringLiteral("Cotización"), QStringLiteral("Pedido")}));
    EXPECT_EQ(f->dcbDocRg->currentText(), QStringLiteral("Factura"));
    EXPECT_EQ(f->txtDocRg->value(), 10);

    sql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 2 WHERE IdUsuario = 1"));
    abrir();
    EXPECT_EQ(lista(), QStringList{QStringLiteral("Cotización")});
    sql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 1 WHERE IdUsuario = 1"));

    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (6, 1, 'Nota', 2, 0)"));
    blCajaVentas = true;
    abrir();
    EXPECT_EQ(lista(), (QStringList{QStringLiteral("Venta"), QStringLiteral("Cotización"), QStringLiteral("Pedido"), QStringLiteral("Nota")}));
    f->dcbDocRg->setCurrentIndex(f->dcbDocRg->findData(6));
    f->dcbDocRg_Click(1);
    EXPECT_EQ(f->dcbDocRg->currentData().toInt(), 1);
    EXPECT_EQ(f->venta().inTipoD, 2);
    EXPECT_TRUE(f->txtDocRg->isHidden());
    blCajaVentas = false;

    blEquipoAutorizado = true;
    inCaja = 1;
    lnDocVenta = 2;
    // Each new screen's load (the register has no range of its own here), and the range of 9.
    for (int i = 0; i < 3; ++i) guion->responder(Respuesta::Aceptar);
    for (const qint64 al : {10, 9}) {
        SCOPED_TRACE(al);
        f.reset();
        RegistrarPantallaVentas();
        f.reset(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
        f->lnAlResolucion = al;
        f->pblErrorRes = false;
        f->dcbDocRg_Click(1);
        EXPECT_EQ(f->pblErrorRes, al == 9);
        EXPECT_EQ(lista(), QStringList{QStringLiteral("Factura")});
    }
    blEquipoAutorizado = false;
    inCaja = 0;
    lnDocVenta = 0;
    QStringList vistos = mensajes();
    vistos.removeDuplicates();
    vistos.removeAll(QStringLiteral("No hay Resolución asignada. "));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("El número de Factura excede\r\nel rango autorizado. ")});
}

// The save's own rules, driven without the screen: points earned and spent, a combo issued by
// its components, lots emptied in order of expiry, and a sale of services without a stock header.
TEST_P(Conclusion, PuntosCombosYLotes)
{
    stPuntosCP = QStringLiteral("1,6");
    producto(7, QStringLiteral("Combo"), 0, 1, 3);
    producto(8, QStringLiteral("Pan"), 0, 2);
    sql(QStringLiteral("INSERT INTO DetalleCombo (IdProducto, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden, IdPrecio) VALUES "
                       "(7, 8, 1, 0, 3, 0, 1, 0), (7, 5, 2, 0, 1, 0, 2, 0)"));
    sql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (20, 'A', '2030-01-01'), (21, 'B', '2031-01-01')"));
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 8, 20, 3), (1, 8, 21, 2)"));
    sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 0, 10, 0, '2099-01-01'), "
                       "(2, 0, 4, 0, '2099-01-01'), (2, 0, 9, 0, '2000-01-01')"));
    auto linea = [](int prod, int tipo, double cant, double ubase = 1) {
        ventas::LineaVenta l;
        l.descripcion = QStringLiteral("x");
        l.cantidad.poner(cant);
        l.idProSer.poner(prod);
        l.idDerivado.poner(0);
        l.idTipo.poner(tipo);
        l.uBase.poner(ubase);
        l.monto.poner(Dinero(1), QString());
        return l;
    };
    ventas::VentaPorGuardar d;
    d.idDocRg = 2;
    d.documento = QStringLiteral("Factura");
    d.nDoc = 10;
    d.idPVenta = 1;
    d.idCliente = 2;
    d.fecha = QDate::currentDate();
    d.puntos = 7;
    ventas::PosteoVenta p;
    // The combo line of 2 units takes 2 × 3 × 2 base units of bread: 5 in stock, lots A then B.
    // A sale stores the price's name (by which commissions report), or none when the name has no row.
    precio(30, 8, 0, 1);
    precio(31, 8, 0, 2);
    sql(QStringLiteral("INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (4, 'Precio 30')"));
    ventas::LineaVenta pan = linea(8, 1, 0.5, 2);
    pan.idPrecio.poner(30);
    ventas::LineaVenta otroPan = linea(8, 1, 0, 2);
    otroPan.idPrecio.poner(31);
    const ventas::ResultadoVenta r = p.Guardar(d, {linea(7, 3, 2), pan, otroPan});
    EXPECT_EQ(texto(QStringLiteral("SELECT COALESCE(CAST(IdPrecio AS VARCHAR(10)), 'NULL') FROM DetalleVenta WHERE IdProSer = 8 "
                                   "ORDER BY IdDetalleV")),
              QStringLiteral("4"));
    EXPECT_TRUE(ValorSql(QStringLiteral("SELECT IdPrecio FROM DetalleVenta WHERE IdProSer = 8 AND Cantidad = 0")).isNull());
    auto existencia = [](int prod, int lote) {
        return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = ? AND IdLote = ?"), {prod, lote}).toDouble();
    };
    EXPECT_DOUBLE_EQ(existencia(8, 20) + existencia(8, 21), 5 - 12 - 1);
    EXPECT_DOUBLE_EQ(existencia(7, 1), 0); // the combo's own row exists, untouched
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DetalleVenta WHERE IdVenta = ?"), {r.idVenta}), 3);
    EXPECT_EQ(texto(QStringLiteral("SELECT Debe FROM MovPuntos WHERE IdMov = ?"), {r.idMov}).toDouble(), 7);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT FechaV FROM MovPuntos WHERE IdMov = ?"), {r.idMov}).toDate(),
              QDate::currentDate().addMonths(6));

    // Lots A 3 and B 2, a line of 5: both emptied, nothing below zero.
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 3 WHERE IdProducto = 8 AND IdLote = 20"));
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 2 WHERE IdProducto = 8 AND IdLote = 21"));
    d.nDoc = 11;
    d.canjePuntos = true;
    d.puntosCanje = 12;
    p.Guardar(d, {linea(8, 1, 5)});
    EXPECT_DOUBLE_EQ(existencia(8, 20), 0);
    EXPECT_DOUBLE_EQ(existencia(8, 21), 0);
    EXPECT_EQ(texto(QStringLiteral("SELECT Haber FROM MovPuntos WHERE Debe = 10")).toDouble(), 10);
    EXPECT_EQ(texto(QStringLiteral("SELECT Haber FROM MovPuntos WHERE Debe = 4")).toDouble(), 2);
    EXPECT_EQ(texto(QStringLiteral("SELECT Haber FROM MovPuntos WHERE Debe = 9")).toDouble(), 0); // expired

    // The same product on two lines, 2 then 3: the second line starts where the first left lot A.
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 3 WHERE IdProducto = 8 AND IdLote = 20"));
    sql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = 2 WHERE IdProducto = 8 AND IdLote = 21"));
    d.nDoc = 13;
    d.canjePuntos = false;
    p.Guardar(d, {linea(8, 1, 2), linea(8, 1, 3)});
    EXPECT_DOUBLE_EQ(existencia(8, 20), 0);
    EXPECT_DOUBLE_EQ(existencia(8, 21), 0);

    // Services only: the sale and its line, no stock header.
    d.nDoc = 12;
    d.canjePuntos = false;
    const ventas::ResultadoVenta s = p.Guardar(d, {linea(5, 2, 1)});
    EXPECT_EQ(s.idMovPV, 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovPVenta WHERE IdMov = ?"), {s.idMov}), 0);
}

// A sale's points come back with its annulment, annulled on its own or replaced by another
// document: those it earned go, those it spent return to the rows it took them from. Earned
// points spent since hold the annulment back, naming the sale that spent them.
TEST_P(Conclusion, PuntosVuelvenConLaAnulacion)
{
    stPuntosCP = QStringLiteral("1,6");
    const QDate hoy = QDate::currentDate();
    auto disponibles = [&] {
        return ValorSql(QStringLiteral("SELECT ROUND(SUM(Debe) - SUM(Haber), 6) FROM MovPuntos WHERE IdCliente = 2 AND FechaV >= ?"), {hoy})
            .toDouble();
    };
    auto haberes = [] {
        QStringList r;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Haber FROM MovPuntos WHERE IdMov = 0 ORDER BY IdMovPunto"));
        while (q.next()) r << QString::number(q.value(0).toDouble());
        return r;
    };
    qint64 numero = 20;
    auto vender = [&](bool canje, qint64 puntos, std::vector<ventas::VentaCargada> cargadas = {}) {
        ventas::VentaPorGuardar d;
        d.idDocRg = 2;
        d.documento = QStringLiteral("Factura");
        d.nDoc = ++numero;
        d.idPVenta = 1;
        d.idCliente = 2;
        d.fecha = hoy;
        d.canjePuntos = canje;
        (canje ? d.puntosCanje : d.puntos) = puntos;
        d.cargadas = std::move(cargadas);
        ventas::PosteoVenta p;
        return p.Guardar(d, {unCafe()});
    };
    // What refused the annulment; empty when it went through.
    auto anular = [&](const ventas::ResultadoVenta& r, bool reemplazar) -> QString {
        if (reemplazar) {
            try {
                vender(false, 0, {{r.idMov, r.idVenta, 2, r.nDoc}});
                return {};
            } catch (const ErrorBaseDatos& e) {
                return e.descripcion;
            }
        }
        if (anulacion::AnularMovimiento(r.idMov, QStringLiteral("Anulación de la venta"), true)) return {};
        return guion->mensajes.isEmpty() ? QStringLiteral("?") : guion->mensajes.last().texto;
    };

    struct Caso {
        const char* nombre;
        bool canje, reemplazar;
        double despues;
        QStringList haberes;
    };
    const Caso casos[] = {
        {"gana 7, anulada", false, false, 17, {"0", "0", "0"}},
        {"gana 7, reemplazada", false, true, 17, {"0", "0", "0"}},
        {"canjea 6 de 10, anulada", true, false, 4, {"4", "2", "0"}},
        {"canjea 6 de 10, reemplazada", true, true, 4, {"4", "2", "0"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM MovPuntos"));
        // 10 points alive over two rows, 9 expired.
        sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 0, 4, 0, '2099-01-01'), "
                           "(2, 0, 6, 0, '2099-01-01'), (2, 0, 9, 0, '2000-01-01')"));
        const ventas::ResultadoVenta r = vender(c.canje, c.canje ? 6 : 7);
        ASSERT_EQ(disponibles(), c.despues);
        EXPECT_EQ(haberes(), c.haberes);
        ASSERT_EQ(anular(r, c.reemplazar), QString());
        EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {r.idVenta}), 0);
        EXPECT_EQ(disponibles(), 10);
        EXPECT_EQ(haberes(), (QStringList{"0", "0", "0"}));
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovPuntos WHERE IdMov = ? AND Debe > 0"), {r.idMov}), 0);
        EXPECT_EQ(contar("CanjePuntos"), 0);
    }

    // The 7 earned, then 12 spent (4 + 6 and 2 of the 7): the earning sale waits for the spending one.
    sql(QStringLiteral("DELETE FROM MovPuntos"));
    sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 0, 4, 0, '2099-01-01'), "
                       "(2, 0, 6, 0, '2099-01-01')"));
    const ventas::ResultadoVenta gana = vender(false, 7);
    const ventas::ResultadoVenta canjea = vender(true, 12);
    ASSERT_EQ(disponibles(), 5);
    const QString refusal = QStringLiteral("Los puntos que ganó este movimiento fueron canjeados después por \"%1\" del %2. "
                                           "Anule primero ese movimiento.")
                                .arg(texto(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE IdMov = ?"), {canjea.idMov}),
                                     hoy.toString(QStringLiteral("dd/MM/yyyy")));
    for (bool reemplazar : {false, true}) {
        SCOPED_TRACE(reemplazar ? "reemplazada" : "anulada");
        if (!reemplazar) guion->responder(Respuesta::Aceptar);
        EXPECT_EQ(anular(gana, reemplazar).toStdString(), refusal.toStdString());
        EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdVenta = ?"), {gana.idVenta}), 1);
        EXPECT_EQ(disponibles(), 5);
    }
    ASSERT_EQ(anular(canjea, false), QString());
    EXPECT_EQ(disponibles(), 17);
    ASSERT_EQ(anular(gana, false), QString());
    EXPECT_EQ(disponibles(), 10);
}

namespace {

/// Ana's cash-desk sales of an Agua and a Café, stored in a part for each: an Agua costs 2
/// points and a Café 4; earning, they are sold at 30 and 70 at 0.1 points a quetzal.
class PuntosDivididos : public Conclusion {
public:
    void SetUp() override
    {
        Conclusion::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        producto(3, QStringLiteral("Agua"), 10);
        existencia(3, 10);
        sql(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (3, 0, 2, 0), (2, 0, 4, 0)"));
        stPuntosCP = QStringLiteral("0.1,6");
        blCajaVentas = true;
    }
    void TearDown() override
    {
        blCajaVentas = false;
        Conclusion::TearDown();
    }
    static double disponibles()
    {
        return ValorSql(QStringLiteral("SELECT ROUND(SUM(Debe) - SUM(Haber), 6) FROM MovPuntos WHERE IdCliente = 2")).toDouble();
    }
    /// The sale as the screen leaves it, paid with `pedidos` points or earning them; lines paid
    /// with points cost nothing.
    ventas::VentaPorGuardar venta(bool canje, qint64 pedidos)
    {
        ventas::VentaPorGuardar d;
        d.idDocRg = 2;
        d.documento = QStringLiteral("Factura");
        d.nDoc = numero_ += 10;
        d.idPVenta = 1;
        d.idCliente = 2;
        d.fecha = QDate::currentDate();
        d.canjePuntos = canje;
        (canje ? d.puntosCanje : d.puntos) = pedidos;
        d.factorPuntos = 0.1;
        return d;
    }
    static ventas::LineaVenta linea(int producto, double monto)
    {
        ventas::LineaVenta l = unCafe();
        l.idProSer.poner(producto);
        l.monto.poner(Dinero::desdeDouble(monto), QString());
        return l;
    }
    static std::vector<ventas::LineaVenta> lineas(bool canje) { return {linea(3, canje ? 0 : 30), linea(2, canje ? 0 : 70)}; }
    std::vector<ventas::ResultadoVenta> dividir(const ventas::VentaPorGuardar& d)
    {
        ventas::PosteoVenta p;
        return ventas::GuardarPartes(p, d, ventas::DividirPorFilas(lineas(d.canjePuntos), 2));
    }

private:
    qint64 numero_ = 20;
};
ZELBO_INSTANCIAR_BD(PuntosDivididos);

} // namespace

// A split sale's points are its parts' own. Ana holds 20: the Agua's part spends 2 and the
// Café's 4, so annulling or replacing a part gives back what its goods cost. Points asked
// beyond what the lines cost go with the first part and pass to a standing part when it is
// annulled. Agua 30 and Café 70 earn 3 and 7, each taken back with its part.
TEST_P(PuntosDivididos, CadaParteConLosPuntosDeSusBienes)
{
    enum Paso { AnularAgua, AnularCafe, ReemplazarAgua, AnularReemplazo };
    struct Caso {
        const char* nombre;
        bool canje;
        qint64 pedidos; ///< spent (a sale paid with points) or earned, as the screen showed them
        double trasLaVenta;
        std::vector<std::pair<Paso, double>> pasos; ///< each step and what Ana holds after it
    };
    const Caso casos[] = {
        {"canjea 6, anula el Agua", true, 6, 14, {{AnularAgua, 16}, {AnularCafe, 20}}},
        {"canjea 6, anula el Café", true, 6, 14, {{AnularCafe, 18}, {AnularAgua, 20}}},
        {"canjea 6, reemplaza el Agua", true, 6, 14, {{ReemplazarAgua, 14}, {AnularCafe, 18}, {AnularReemplazo, 20}}},
        {"canjea 9, 3 sin línea, anula el Agua", true, 9, 11, {{AnularAgua, 13}, {AnularCafe, 20}}},
        {"canjea 9, 3 sin línea, anula el Café", true, 9, 11, {{AnularCafe, 15}, {AnularAgua, 20}}},
        {"canjea 9, 3 sin línea, reemplaza el Agua", true, 9, 11, {{ReemplazarAgua, 11}, {AnularCafe, 15}, {AnularReemplazo, 20}}},
        {"gana 10, anula el Agua", false, 10, 30, {{AnularAgua, 27}, {AnularCafe, 20}}},
        {"gana 10, anula el Café", false, 10, 30, {{AnularCafe, 23}, {AnularAgua, 20}}},
        {"gana 10, reemplaza el Agua", false, 10, 30, {{ReemplazarAgua, 30}, {AnularCafe, 23}, {AnularReemplazo, 20}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM CanjePuntos"));
        sql(QStringLiteral("DELETE FROM MovPuntos"));
        sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 0, 20, 0, '2099-01-01')"));
        const ventas::VentaPorGuardar d = venta(c.canje, c.pedidos);
        const std::vector<ventas::ResultadoVenta> partes = dividir(d);
        ASSERT_EQ(partes.size(), 2u);
        EXPECT_EQ(disponibles(), c.trasLaVenta);
        int reemplazo = 0;
        for (const auto& [paso, despues] : c.pasos) {
            SCOPED_TRACE(int(paso));
            if (paso == ReemplazarAgua) {
                // The Agua's part reopened and saved again as it was.
                ventas::VentaPorGuardar r = d;
                r.nDoc = partes[0].nDoc;
                (c.canje ? r.puntosCanje : r.puntos) = c.canje ? 2 : 3;
                r.documentoCargado = true;
                r.cargadas = {{partes[0].idMov, partes[0].idVenta, 2, partes[0].nDoc}};
                reemplazo = ventas::PosteoVenta().Guardar(r, {lineas(c.canje)[0]}).idMov;
            } else {
                const int idMov = paso == AnularAgua ? partes[0].idMov : paso == AnularCafe ? partes[1].idMov : reemplazo;
                ASSERT_TRUE(anulacion::AnularMovimiento(idMov, QStringLiteral("Anulación en Ventas en Espera"), true))
                    << mensajes().join(QLatin1Char(' ')).toStdString();
            }
            EXPECT_EQ(disponibles(), despues);
        }
        EXPECT_EQ(contar("CanjePuntos"), 0);
    }
}

// The Café's part annulled at another station while this one annuls the Agua's, which spent
// the 3 points no line carries: they are not passed to the part annulled meanwhile, but come
// back. The parts spent from rows of their own, so only the sale's row holds this station back.
TEST_P(PuntosDivididos, PartesAnuladasALaVezDevuelvenTodo)
{
    sql(QStringLiteral("INSERT INTO MovPuntos (IdCliente, IdMov, Debe, Haber, FechaV) VALUES (2, 0, 5, 0, '2098-01-01'), "
                       "(2, 0, 15, 0, '2099-01-01')"));
    const std::vector<ventas::ResultadoVenta> partes = dividir(venta(true, 9));
    ASSERT_EQ(partes.size(), 2u);
    ASSERT_EQ(disponibles(), 11);
    const int cafe = partes[1].idMov;
    const std::string otra = GanaOtraEstacion(
        datos_,
        {QStringLiteral("UPDATE MovPuntos SET Haber = Haber WHERE IdMovPunto IN (SELECT IdMovPunto FROM CanjePuntos WHERE IdMov = %1)").arg(cafe),
         QStringLiteral("UPDATE Ventas SET Estado = 0 WHERE IdMov = %1").arg(cafe),
         QStringLiteral("DELETE FROM DocumentosTomados WHERE IdMov = %1").arg(cafe)},
        [&] { EXPECT_TRUE(anulacion::AnularMovimiento(partes[0].idMov, QStringLiteral("Anulación en Ventas en Espera"), true)); },
        {QStringLiteral("UPDATE MovPuntos SET Haber = ROUND(Haber - (SELECT SUM(Puntos) FROM CanjePuntos c WHERE c.IdMov = %1 "
                        "AND c.IdMovPunto = MovPuntos.IdMovPunto), 6) WHERE IdMovPunto IN (SELECT IdMovPunto FROM CanjePuntos WHERE IdMov = %1)")
             .arg(cafe),
         QStringLiteral("DELETE FROM CanjePuntos WHERE IdMov = %1").arg(cafe)});
    EXPECT_EQ(otra, "");
    EXPECT_EQ(disponibles(), 20);
    EXPECT_EQ(contar("CanjePuntos"), 0);
}

// With serial control on, the capture is shown before the transaction; what it captured is
// stored against the sale's stock movement as sold.
TEST_P(Conclusion, SeriesCapturadasSeGuardan)
{
    blNumerosDeSerie = true;
    CapturaFalsa::cancelar = false;
    CapturaFalsa::mostrada = CapturaFalsa::guardada = 0;
    existencias::RegistrarCapturaSeries([](QWidget*) { return std::make_unique<CapturaFalsa>(); });
    capturar();
    pagarEfectivo("3");
    f->btnAceptar_Click(1);
    blNumerosDeSerie = false;
    EXPECT_EQ(CapturaFalsa::mostrada, 1);
    EXPECT_EQ(CapturaFalsa::guardada, entero(QStringLiteral("SELECT IdMovPV FROM MovPVenta")));
    EXPECT_NE(CapturaFalsa::guardada, 0);
    EXPECT_EQ(terminal.llamadas.filter(QStringLiteral("PrepararDetalleDoc")).size(), 1);
    EXPECT_FALSE(terminal.enTransaccion);
}

// "Nueva Venta" chosen with Enter after a sale concluded with F10: the new sale starts empty and
// nothing asks for its client (the F10 that concluded the sale once ran again on it).
TEST_P(Conclusion, NuevaVentaTrasConcluirConTeclas)
{
    // A script of its own, without the fixture's unanswered menu; the old one goes first, as it
    // takes the dialog seam with it.
    guion.reset();
    guion = std::make_unique<DialogosGuion>();
    f->show();
    capturar();
    guion->alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVentaEfectivo&>(d);
        p.txtEfectivo->clear();
        QTest::keyClicks(p.txtEfectivo, QStringLiteral("20"));
        QTest::keyClick(p.txtEfectivo, Qt::Key_Return);
        return d.result();
    });
    guion->alAbrir([](QDialog& d) {
        auto& m = static_cast<frmMenu&>(d);
        EXPECT_EQ(m.optOpcion(0)->text(), QStringLiteral("&Nueva Venta"));
        QTest::keyClick(m.optOpcion(0), Qt::Key_Return);
        return m.result();
    });
    auto* producto = f->findChild<QLineEdit*>(QStringLiteral("txtProducto"));
    producto->setFocus();
    QTest::keyClick(producto, Qt::Key_F10);
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Ventas")), 1);
    EXPECT_FALSE(f->venta().tieneLineas());
    EXPECT_TRUE(f->btnAceptar->isEnabled());
}

// The sales window closed on a stored sale and opened again from the menu: a new sale waits,
// with Aceptar and F8 alive, whether that sale was concluded there or annulled since; its
// kitchen order is not taken off the queue.
TEST_P(Conclusion, ReabiertaSobreUnaVentaGuardadaEmpiezaOtra)
{
    f.reset();
    frmMnu menu;
    frmVentas* v = VentaDelMenu(menu);
    ASSERT_NE(v, nullptr);
    const auto cierre = qScopeGuard([] { OlvidarPantallas(); });
    v->instalarTerminal(&terminal);
    for (const bool anulada : {false, true}) {
        SCOPED_TRACE(anulada ? "anulada" : "concluida");
        v->venta().lnIdClienteVenta = 2;
        v->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Ana López"));
        v->Producto(2, 2, 0, 0, false, Dinero(), QString());
        pagarEfectivo("20");
        QTest::keyClick(v, Qt::Key_F10);
        ASSERT_FALSE(v->btnAceptar->isEnabled());
        const int idVenta = entero(QStringLiteral("SELECT MAX(IdVenta) FROM Ventas"));
        if (anulada) sql(QStringLiteral("UPDATE Ventas SET Estado = 0 WHERE IdVenta = ?"), {idVenta});
        QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("btnExit")), Qt::LeftButton);
        ASSERT_FALSE(v->isVisible());
        ASSERT_EQ(VentaDelMenu(menu), v); // the window kept from the first opening
        EXPECT_TRUE(v->btnAceptar->isEnabled());
        EXPECT_FALSE(v->venta().tieneLineas());
        EXPECT_EQ(v->venta().lnIdClienteVenta, 0);
        EXPECT_EQ(v->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->text(), QString());
        EXPECT_EQ(v->txtDocRg->value(), anulada ? 12 : 11);
    }
}

// ---- a database as the program creates it ----

namespace {

// The initial data alone gives the documents: no fixture adds any.
class ConclusionBaseNueva : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        producto(2, QStringLiteral("Café"), 1.25);
        precio(2, 2, 0, 1.5, 1, -1, 1);
        existencia(2, 10);
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja 1', 0, 1)"));
        guion->siempre(QStringLiteral("frmMenu"), [](QDialog&) { return int(QDialog::Rejected); });
        RegistrarPantallaVentas();
        f.reset(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
        ASSERT_NE(f, nullptr);
        f->instalarTerminal(&terminal);
        f->show();
    }
    void TearDown() override
    {
        f.reset();
        PruebaVentas::TearDown();
    }
    TerminalGrabadora terminal;
    std::unique_ptr<frmVentas> f;
};
ZELBO_INSTANCIAR_BD(ConclusionBaseNueva);

} // namespace

// A counter sale paid at once is numbered: it is not left under the cash desk's unnumbered
// document, where every list would show it waiting there.
TEST_P(ConclusionBaseNueva, VentaPagadaLlevaSuNumero)
{
    EXPECT_NE(f->dcbDocRg->currentData().toInt(), 1);
    f->venta().lnIdClienteVenta = 1;
    f->Producto(2, 2, 0, 0, false, Dinero(), QString());
    guion->alAbrir([](QDialog& d) {
        auto& p = dynamic_cast<frmPagoVentaEfectivo&>(d);
        p.txtEfectivo->setText(QStringLiteral("3"));
        p.btnAceptar->click();
        return d.result();
    });
    QTest::keyClick(f->findChild<QLineEdit*>(QStringLiteral("txtProducto")), Qt::Key_F10);
    EXPECT_EQ(mensajes(), QStringList());
    const QString venta = ValorSql(QStringLiteral("SELECT v.IdDocRg || '|' || v.NDoc || '|' || v.Estado || '|' || d.Documento "
                                                  "FROM Ventas v JOIN DocumentosRg d ON d.IdDocRg = v.IdDocRg"))
                              .toString();
    EXPECT_EQ(venta, QStringLiteral("2|1|1|Factura"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 2);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Motivo FROM MovCaja")).toString(), QStringLiteral("Ingreso por Venta, Factura No. 1"));
}

// The reason of a sale's cash receipt names its document once.
TEST(MotivoIngresoVenta, NombraElDocumentoUnaVez)
{
    EXPECT_EQ(ventas::MotivoIngresoVenta(1, QStringLiteral("Venta"), 0), QStringLiteral("Ingreso por Venta"));
    EXPECT_EQ(ventas::MotivoIngresoVenta(1, QStringLiteral("Contado"), 0), QStringLiteral("Ingreso por Venta Contado"));
    EXPECT_EQ(ventas::MotivoIngresoVenta(2, QStringLiteral("Factura"), 12), QStringLiteral("Ingreso por Venta, Factura No. 12"));
}

} // namespace

// Two sales windows on a self-numbering Factura, both showing 10: the first stores it; the
// second, concluded with F10, moves on to 11 and says so after the commit. A Factura numbered by
// hand is still refused before anything is written.
TEST_P(Conclusion, DosVentanasConFacturaAutomatica)
{
    blMultiVentas = true;
    sql(QStringLiteral("UPDATE DocumentosRg SET NAuto = 1 WHERE IdDocRg = 2"));
    abrir();
    TerminalConclusion terminal2;
    std::unique_ptr<frmVentas> segunda(qobject_cast<frmVentas*>(CrearPantallaRegistrada(QStringLiteral("frmVentas"))));
    ASSERT_NE(segunda, nullptr);
    segunda->instalarTerminal(&terminal2);
    EXPECT_EQ(f->txtDocRg->value(), 10);
    EXPECT_EQ(segunda->txtDocRg->value(), 10);
    auto concluir = [this](frmVentas& v, bool pagar = true) {
        v.venta().lnIdClienteVenta = 2;
        v.findChild<QLineEdit*>(QStringLiteral("txtCliente"))->setText(QStringLiteral("Ana López"));
        v.Producto(2, 1, 0, 0, false, Dinero(), QString());
        if (pagar) pagarEfectivo("20");
        v.show();
        auto* producto = v.findChild<QLineEdit*>(QStringLiteral("txtProducto"));
        producto->setFocus();
        QTest::keyClick(producto, Qt::Key_F10);
    };
    concluir(*f);
    EXPECT_EQ(mensajes(), QStringList());
    guion->responder(Respuesta::Aceptar);
    concluir(*segunda);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La Factura se guardó con el No. 11: el No. 10 ya lo había tomado otro documento.")});
    EXPECT_EQ(segunda->txtDocRg->value(), 11);
    EXPECT_EQ(texto(QStringLiteral("SELECT MIN(NDoc) || '|' || MAX(NDoc) || '|' || COUNT(*) FROM Ventas")), QStringLiteral("10|11|2"));
    EXPECT_EQ(texto(QStringLiteral("SELECT MIN(NDoc) || '|' || MAX(NDoc) || '|' || COUNT(*) FROM MovPVenta")), QStringLiteral("10|11|2"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), 12);

    // By hand: refused, nothing written.
    sql(QStringLiteral("UPDATE DocumentosRg SET NAuto = 0 WHERE IdDocRg = 2"));
    abrir();
    f->txtDocRg->setValue(11);
    const QList<int> antes = filas();
    guion->responder(Respuesta::Aceptar);
    concluir(*f, false);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El número del documento\rde venta ya existe.\rLo tiene %1.")
                                          .arg(posteo::DescripcionMovimiento(entero(QStringLiteral("SELECT IdMov FROM Ventas WHERE NDoc = '11'"))))});
    EXPECT_EQ(filas(), antes);
    segunda.reset();
    blMultiVentas = false;
}

// A cash-desk sale too long for its self-numbering document is stored as two parts, 20 and 21:
// the second moved past its own first part's number, and nothing says another station took it.
TEST_P(Conclusion, VentaPartidaNoAvisaDeSuPropioNumero)
{
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (6, 20, 'Consignación', 8, 1)"));
    producto(3, QStringLiteral("Té"), 1);
    precio(3, 3, 0, 2, 1, -1, 1);
    existencia(3, 10);
    blCajaVentas = true;
    terminal.filas = 2;
    abrir();
    f->dcbDocRg->setCurrentIndex(f->dcbDocRg->findData(6));
    f->dcbDocRg_Click(1);
    ASSERT_EQ(f->txtDocRg->value(), 20);
    capturar(1);
    f->Producto(3, 1, 0, 0, false, Dinero(), QString());
    f->btnAceptar->click();
    blCajaVentas = false;
    EXPECT_EQ(mensajes(), QStringList());
    EXPECT_EQ(texto(QStringLiteral("SELECT MIN(NDoc) || '|' || MAX(NDoc) || '|' || COUNT(*) FROM Ventas WHERE IdDocRg = 6")),
              QStringLiteral("20|21|2"));
    EXPECT_EQ(entero(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 6")), 22);
}
