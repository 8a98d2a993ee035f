// The sales screen's life: what its load reads, the terminal's authorised range, the option
// menus each state offers, the keys, the document-kind boxes, the close rule and what the window
// writes back when it closes. Driven through the real widgets, offscreen.

#include "VentasPrueba.h"

#include "core/Claves.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "sales/ColaCocina.h"
#include "sales/frmClientesFast.h"
#include "sales/frmPagoVentaEfectivo.h"
#include "sales/frmVentas.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "support/FilasPrueba.h"
#include "support/OtraEstacion.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace prueba;
using namespace zelbo;

namespace {

class PantallaTerminal : public PruebaVentas {
protected:
    void SetUp() override
    {
        PruebaVentas::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        inContVentas = 0;
        RegistrarAutorizarAcceso([this](quint8) { return autorizar; });
        RegistrarBuscarCliente([](qint16) { return 0; });
    }
    void TearDown() override
    {
        for (frmVentas* w : ventanas) delete w;
        ventanas.clear();
        RegistrarAutorizarAcceso(nullptr);
        RegistrarBuscarCliente(nullptr);
        inCaja = 0;
        PruebaVentas::TearDown();
    }
    frmVentas* abrir(bool reimpresion = false)
    {
        frmVentas* w = reimpresion ? frmVentas::Reimpresion() : new frmVentas;
        ventanas << w;
        return w;
    }
    /// A terminal station: register 1 with a range ending at `al` (no range: 0).
    void terminal(int al, const QString& serie = QStringLiteral("A"))
    {
        blEquipoAutorizado = true;
        inCaja = 1;
        // The terminal's own sale document.
        sql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2")); // the new database's own document 2 makes way
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 2, 0)"));
        lnDocVenta = 2;
        if (al > 0)
            sql(QStringLiteral("INSERT INTO Resoluciones (IdResolucion, Resolucion, Fecha, Serie, Del, Al, Estado) "
                               "VALUES (3, '2026-77', ?, ?, 1, ?, 1)"),
                {QDate(2026, 1, 15), serie, al});
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado, IdResolucion) "
                           "VALUES (1, 1, 'Caja 1', 0, 1, ?)"),
            {al > 0 ? QVariant(3) : QVariant()});
    }
    /// Answers the next option menu: the option numbered `opcion` (-1 cancels); `visto` gets its
    /// entries as "caption=number".
    void elegir(int opcion)
    {
        guion->alAbrir([this, opcion](QDialog& d) {
            auto& m = static_cast<frmMenu&>(d);
            visto.clear();
            for (int i = 0; i < m.cantidadOpciones(); ++i) {
                const QString tag = m.optOpcion(i)->property("Tag").toString();
                visto << m.optOpcion(i)->text() + QLatin1Char('=') + tag;
                if (tag.toInt() == opcion && !tag.isEmpty()) m.seleccionar(i);
            }
            m.Cancelo = opcion < 0;
            return 0;
        });
    }
    template <typename T>
    static T* control(frmVentas* f, const char* nombre)
    {
        T* w = f->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    static QString ajuste(const char* valor) { return LeerRegistro(QString::fromLatin1(valor), 3, QStringLiteral("Ventas")); }

    bool autorizar = true;
    QStringList visto;
    QList<frmVentas*> ventanas;
};
ZELBO_INSTANCIAR_BD(PantallaTerminal);

} // namespace

// The number a terminal sale takes is checked against its register's range inside the save:
// another station took the last number meanwhile, so this sale rolls back with the range's
// message, and "Iniciar Venta" starts no sale on the used-up range.
TEST_P(PantallaTerminal, NumeroFueraDelRangoAlGuardar)
{
    terminal(10);
    sql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 10 WHERE IdDocRg = 2"));
    producto(2, QStringLiteral("Café"), 1.25);
    precio(2, 2, 0, 1.5, 1, -1, 1);
    existencia(2, 10);
    frmVentas* f = abrir();
    EXPECT_FALSE(f->pblErrorRes); // 10 is the range's last number
    auto* aceptar = control<QPushButton>(f, "btnAceptar");
    aceptar->setEnabled(true);
    f->venta().lnIdClienteVenta = 1;
    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (90, 2, '10', 1)"));
    guion->alAbrir([](QDialog& d) {
        dynamic_cast<frmPagoVentaEfectivo&>(d).btnAceptar->click();
        return d.result();
    });
    guion->responder(Respuesta::Aceptar);
    f->btnAceptar_Click(1);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("El número de Factura excede\r\nel rango autorizado. "));
    EXPECT_EQ(guion->mensajes[0].estilo, 16);
    EXPECT_EQ(guion->mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toInt(), 0);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")).toInt(), 10);
    EXPECT_TRUE(f->pblErrorRes);

    f->NuevaVenta();
    f->findChild<QPlainTextEdit*>(QStringLiteral("txtVenta"))->clear();
    elegir(0);
    EXPECT_FALSE(f->MenuTerminal());
    EXPECT_FALSE(aceptar->isEnabled());
}

// A sale paid in cash that deadlocks with another station at its number, after its payment was
// written: the second try stores the sale, its stock and the whole payment once.
TEST_P(PantallaTerminal, VentaQueChocaSeGuardaEnteraAlSegundoIntento)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite serialises writers: they never deadlock";
    terminal(1000);
    producto(2, QStringLiteral("Café"), 1.25);
    precio(2, 2, 0, 1.5, 1, -1, 1);
    existencia(2, 10);
    frmVentas* f = abrir();
    control<QPushButton>(f, "btnAceptar")->setEnabled(true);
    f->venta().lnIdClienteVenta = 1;
    f->Producto(2, 1, 0, 0, false, Dinero(), QString());
    guion->alAbrir([](QDialog& d) {
        dynamic_cast<frmPagoVentaEfectivo&>(d).btnAceptar->click();
        return d.result();
    });
    elegir(-1); // the terminal's menu after the sale
    EXPECT_EQ(ChocaOtraEstacion(datos_, QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = 1 AND IdProducto = 2 FOR UPDATE"),
                                QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2 FOR UPDATE"), 1,
                                [&] { f->btnAceptar_Click(1); }),
              "");
    for (const auto& m : guion->mensajes) ADD_FAILURE() << m.texto.toStdString();
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT NDoc, Monto FROM Ventas")), QStringList{QStringLiteral("1|1.5")});
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT d.Monto FROM DetalleMovCaja d JOIN MovCaja m ON m.IdMovCaja = d.IdMovCaja")),
              QStringList{QStringLiteral("1.5")});
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Balance FROM Cajas")), QStringList{QStringLiteral("1.5")});
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 2")), QStringList{QStringLiteral("9")});
    EXPECT_EQ(FilasTexto(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 2")), QStringList{QStringLiteral("2")});
}

// A terminal sale given up whose annulment is refused (its number, with the series the load
// read, already has a sale) still leaves the screen for a new sale, and its kitchen order
// leaves the queue with it.
TEST_P(PantallaTerminal, AnulacionRechazadaQuitaLaOrdenDeCocina)
{
    terminal(1000);
    blImpresionInmediata = true;
    blOrdenEnEspera = true;
    frmVentas* f = abrir();
    sql(QStringLiteral("INSERT INTO ColaDeEntregas (IdOrdenCocina, IdVenta, IdPVenta, Orden) VALUES (3, 0, 1, 1)"));
    sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdDocRg, NDoc, Estado) VALUES (90, 2, '1', 1)"));
    f->venta().lnIdOrdenCocina = 3;
    f->venta().lnIdClienteVenta = 1;
    control<QPushButton>(f, "btnAceptar")->setEnabled(true);
    f->findChild<QPlainTextEdit*>(QStringLiteral("txtVenta"))->setPlainText(QStringLiteral("PAN"));
    elegir(1);
    guion->responder(Respuesta::Si).responder(Respuesta::Aceptar);
    EXPECT_FALSE(f->MenuTerminal());
    ASSERT_EQ(guion->mensajes.size(), 2);
    EXPECT_EQ(guion->mensajes[1].titulo, QStringLiteral("Error"));
    EXPECT_EQ(guion->mensajes[1].texto, QStringLiteral("El número A1 de Factura ya tiene una venta.\r\nNo se puede anular."));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ColaDeEntregas")).toInt(), 0);
    EXPECT_EQ(f->venta().lnIdOrdenCocina, 0);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Ventas")).toInt(), 1);
}

// The search captions come back as the station left them, within the two the screen knows.
TEST_P(PantallaTerminal, CargaLeeLasBusquedas)
{
    struct Caso {
        const char *select, *select2, *prod, *nit;
    };
    for (const Caso& c : {Caso{"", "", "Descripción", "Nit"}, Caso{"Código", "Código", "Código", "Código"},
                          Caso{"Precio", "Nit", "Descripción", "Nit"}}) {
        SCOPED_TRACE(c.select);
        GuardarRegistro(QStringLiteral("Select"), QString::fromUtf8(c.select), 3, QStringLiteral("Ventas"));
        GuardarRegistro(QStringLiteral("Select2"), QString::fromUtf8(c.select2), 3, QStringLiteral("Ventas"));
        frmVentas* f = abrir();
        EXPECT_EQ(control<QLabel>(f, "lblProd")->text(), QString::fromUtf8(c.prod));
        EXPECT_EQ(control<QLabel>(f, "lblNit")->text(), QString::fromUtf8(c.nit));
    }
}

// A company name too long for its place shrinks, and its shadow with it.
TEST_P(PantallaTerminal, NombreDeLaEmpresaCabe)
{
    const int normal = control<QLabel>(abrir(), "lblName")->font().pointSize();
    GuardarRegistro(QStringLiteral("Name"),
                    QStringLiteral("Distribuidora de Abarrotes, Granos, Lácteos y Mercancías Generales del Norte y del Sur, S.A."), 1);
    frmVentas* f = abrir();
    auto* nombre = control<QLabel>(f, "lblName");
    auto* sombra = control<QLabel>(f, "lblName1");
    EXPECT_LT(nombre->font().pointSize(), normal);
    EXPECT_EQ(sombra->text(), nombre->text());
    EXPECT_EQ(sombra->font().pointSize(), nombre->font().pointSize());
}

// The custom client fields are offered to the layouts, one hidden column each, in key order.
TEST_P(PantallaTerminal, CamposDelClienteEnElTag)
{
    frmVentas* vacio = abrir();
    EXPECT_EQ(control<QTableWidget>(vacio, "mshCampos")->columnCount(), 1);
    EXPECT_EQ(control<QTableWidget>(vacio, "mshCampos")->property("Tag").toString(), QString());
    sql(QStringLiteral("INSERT INTO Campos (IdCampo, Descrip, Identidad, Tipo) VALUES (9, 'Ruta', 1, 1), (4, ' Email ', 1, 1), "
                       "(7, 'Zona', 2, 1)"));
    frmVentas* f = abrir();
    auto* campos = control<QTableWidget>(f, "mshCampos");
    EXPECT_EQ(campos->property("Tag").toString(), QStringLiteral("2,11,C_Email,1,4;2,11,C_Zona,2,7;2,11,C_Ruta,3,9;"));
    EXPECT_EQ(campos->columnCount(), 4);
}

// The hidden supervisor mode opens only with a code whose hash the settings hold.
TEST_P(PantallaTerminal, PreviewSoloConClaveGuardada)
{
    struct Caso {
        const char *codigo, *hash;
        bool preview;
    };
    const QString hash = HashClave(QStringLiteral("4815162"));
    for (const Caso& c : {Caso{"4815162", "h", true}, Caso{"4815163", "h", false}, Caso{"4815162", "", false},
                          Caso{"", "", false}}) {
        SCOPED_TRACE(c.codigo);
        GuardarRegistro(QStringLiteral("Preview"), QString::fromLatin1(c.codigo), 3, QStringLiteral("Ventas"));
        GuardarRegistro(QStringLiteral("ClavePreview"), *c.hash ? hash : QString(), 2);
        EXPECT_EQ(abrir()->blPreview, c.preview);
    }
}

// A terminal shows its register's authorisation for the layouts, with the series or without.
TEST_P(PantallaTerminal, RangoDelTerminal)
{
    terminal(1000);
    frmVentas* f = abrir();
    EXPECT_EQ(control<QLabel>(f, "lblResolucion")->text(),
              QStringLiteral("Autorizado según Resolución No. 2026-77 del 15/01/2026 Serie A Del 1 Al 1000"));
    EXPECT_EQ(control<QLabel>(f, "lblDoc")->text(), QStringLiteral(" Serie A No."));
    EXPECT_FALSE(control<QPushButton>(f, "btnAceptar")->isEnabled());
    EXPECT_FALSE(f->pblErrorRes);
    sql(QStringLiteral("UPDATE Resoluciones SET Serie = ''"));
    f = abrir();
    EXPECT_EQ(control<QLabel>(f, "lblResolucion")->text(),
              QStringLiteral("Autorizado según Resolución No. 2026-77 del 15/01/2026 Del 1 Al 1000"));
    EXPECT_EQ(control<QLabel>(f, "lblDoc")->text(), QStringLiteral(" No."));
}

// A register without a range (cleared to NULL) says so once, opens with the accept button off,
// and at its activation marks the range used up and closes.
TEST_P(PantallaTerminal, TerminalSinRango)
{
    terminal(0);
    guion->responder(1);
    frmVentas* f = abrir();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("No hay Resolución asignada. "));
    EXPECT_EQ(guion->mensajes[0].estilo, 16);
    EXPECT_EQ(guion->mensajes[0].titulo, QStringLiteral("Ventas"));
    EXPECT_TRUE(f->pblErrorRes);
    EXPECT_FALSE(control<QPushButton>(f, "btnAceptar")->isEnabled());
    f->show();
    f->Form_Activate();
    EXPECT_FALSE(f->isVisible());
}

// The warning of a range near its end counts the next number itself.
TEST_P(PantallaTerminal, AvisoDeFinDeRango)
{
    terminal(1000);
    struct Caso {
        int siguiente;
        const char* aviso;
    };
    for (const Caso& c : {Caso{949, ""}, Caso{950, "El rango autorizado de Facturas concluye en 1000. Faltan 51 Factura(s). "},
                          Caso{1000, "El rango autorizado de Facturas concluye en 1000. Faltan 1 Factura(s). "}}) {
        SCOPED_TRACE(c.siguiente);
        frmVentas* f = abrir();
        f->venta().lnIdClienteVenta = 1;
        control<QSpinBox>(f, "txtDocRg")->setValue(int(c.siguiente));
        f->Form_Activate();
        EXPECT_EQ(control<QLabel>(f, "lblAviso")->isVisibleTo(f) ? control<QLabel>(f, "lblAviso")->text() : QString(),
                  QString::fromUtf8(c.aviso));
    }
}

// Esc on the desk opens the sales menu with the entries that fit the state.
TEST_P(PantallaTerminal, MenuVentaPorEstado)
{
    struct Caso {
        const char* nombre;
        bool abierta, ruteros, reimpresion;
        QStringList entradas;
    };
    const QList<Caso> casos{
        {"abierta con ruteros", true, true, false,
         {"&Buscar Cliente=1", "Buscar Rutero=2", "Cuadre Rutero=7", "&Aceptar=3", "&Cancelar=4", "&Imprimir=5",
          "&Exportar=8", "&Salir=6"}},
        {"abierta", true, false, false,
         {"&Buscar Cliente=1", "&Aceptar=3", "&Cancelar=4", "&Imprimir=5", "&Exportar=8", "Enviar por E-Mail=9", "&Salir=6"}},
        {"reimpresión", false, false, true, {"&Imprimir=5", "&Exportar=8", "Enviar por E-Mail=9", "&Salir=6"}},
        {"cerrada", false, false, false,
         {"&Nueva Venta=0", "&Imprimir=5", "&Exportar=8", "Enviar por E-Mail=9", "&Salir=6"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        blRuteros = c.ruteros;
        frmVentas* f = abrir(c.reimpresion);
        f->show();
        control<QPushButton>(f, "btnAceptar")->setEnabled(c.abierta);
        elegir(-1);
        QTest::keyClick(f, Qt::Key_Escape);
        EXPECT_EQ(visto, c.entradas);
        f->hide();
    }
}

// "&Salir" of the sales menu follows the close button; "&Nueva Venta" opens a sale again.
TEST_P(PantallaTerminal, MenuVentaNuevaYSalir)
{
    frmVentas* f = abrir();
    f->show();
    auto* aceptar = control<QPushButton>(f, "btnAceptar");
    aceptar->setEnabled(false);
    elegir(0);
    f->MenuVenta();
    EXPECT_TRUE(aceptar->isEnabled());
    elegir(6);
    f->MenuVenta();
    EXPECT_FALSE(f->isVisible());
}

// The idle terminal's menu offers what the preferences allow; a "(Post)" start needs a
// supervisor and, granted, prints the sale whole at its end; the client is asked at the end
// with ClienteAlPie.
TEST_P(PantallaTerminal, MenuTerminal)
{
    terminal(1000);
    blImpresionInmediata = true;
    blColCombo = true;
    blClienteAlPie = true;
    stPuntosCP = QStringLiteral("1");
    sql(QStringLiteral("DELETE FROM Preferencias WHERE Propiedad = 'ImpresionInmediata'"));
    sql(QStringLiteral("INSERT INTO Preferencias (Propiedad, Valor) VALUES ('ImpresionInmediata', '1')"));
    sgIdUsuario = 999; // a user without the supervisor's role
    frmVentas* f = abrir();
    autorizar = false;
    elegir(4);
    elegir(-1);
    EXPECT_FALSE(f->MenuTerminal());
    EXPECT_EQ(visto, (QStringList{"Iniciar Venta=0", "Iniciar Venta (Post)=4", "Canje de Puntos=5", "Salir=2"}));
    EXPECT_TRUE(blImpresionInmediata);
    autorizar = true;
    elegir(4);
    EXPECT_FALSE(f->MenuTerminal());
    EXPECT_FALSE(blImpresionInmediata);
    EXPECT_TRUE(control<QPushButton>(f, "btnAceptar")->isEnabled());
    EXPECT_EQ(f->venta().lnIdClienteVenta, 1);
    // Without line printing a started sale offers to finish or clear it.
    blColCombo = false;
    f->findChild<QPlainTextEdit*>(QStringLiteral("txtVenta"))->setPlainText(QStringLiteral("PAN"));
    elegir(-1);
    f->MenuTerminal();
    EXPECT_EQ(visto, (QStringList{"Terminar Venta=3", "Limpiar Venta=0"}));
}

// A terminal sale printed line by line keeps the window open, whether the close button, Alt+F4
// or the window manager asks; once it is finished the window closes and writes its settings.
TEST_P(PantallaTerminal, ReglaDeCierre)
{
    terminal(1000);
    blImpresionInmediata = true;
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
    frmVentas* f = abrir();
    f->venta().lnIdClienteVenta = 1;
    f->show();
    auto* aceptar = control<QPushButton>(f, "btnAceptar");
    aceptar->setEnabled(true);
    QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(f->isVisible());
    QTest::mouseClick(control<QPushButton>(f, "btnExit"), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    f->close();
    EXPECT_TRUE(f->isVisible());
    aceptar->setEnabled(false);
    GuardarRegistro(QStringLiteral("Select"), QString(), 3, QStringLiteral("Ventas"));
    QTest::keyClick(f, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(ajuste("Select"), QStringLiteral("Código"));
    EXPECT_EQ(ajuste("Select2"), QStringLiteral("Nit"));
}

// The station's room is kept, but not the room of a route seller's sale; the dispatch box only
// when it was shown.
TEST_P(PantallaTerminal, GuardaSalaSalvoRutero)
{
    frmVentas* f = abrir();
    f->show();
    f->close();
    EXPECT_EQ(ajuste("SalaVentas"), QStringLiteral("1"));
    EXPECT_EQ(ajuste("Despacho"), QString());
    GuardarRegistro(QStringLiteral("SalaVentas"), QStringLiteral("9"), 3, QStringLiteral("Ventas"));
    f = abrir();
    f->show();
    f->pblEsRutero = true;
    f->close();
    EXPECT_EQ(ajuste("SalaVentas"), QStringLiteral("9"));
}

// Under MultiVentas the windows left after a close keep distinct numbers.
TEST_P(PantallaTerminal, NumerosDeVentanasDistintos)
{
    blMultiVentas = true;
    QList<frmVentas*> w;
    for (int i = 1; i <= 3; ++i) {
        w << abrir();
        control<QLabel>(w.last(), "lblContVenta")->setText(QString::number(i));
        control<QLabel>(w.last(), "lblContVenta")->setVisible(true);
        w.last()->setWindowTitle(QStringLiteral("Venta %1").arg(i));
        w.last()->show();
    }
    inContVentas = 3;
    w[0]->close();
    EXPECT_EQ(inContVentas, 2);
    EXPECT_EQ(control<QLabel>(w[1], "lblContVenta")->text(), QStringLiteral("1"));
    EXPECT_EQ(w[2]->windowTitle(), QStringLiteral("Venta 2"));
    frmVentas* reimpresion = abrir(true);
    reimpresion->show();
    reimpresion->close();
    EXPECT_EQ(inContVentas, 2);
}

// The kind boxes exclude one another, and unticking one unlocks the document list.
TEST_P(PantallaTerminal, CasillasDeTipoExcluyentes)
{
    frmVentas* f = abrir();
    auto* consignacion = control<QCheckBox>(f, "chkConsignacion");
    auto* pedido = control<QCheckBox>(f, "chkPedido");
    auto* cotizacion = control<QCheckBox>(f, "chkCotizacion");
    auto* documentos = control<QComboBox>(f, "dcbDocRg");
    consignacion->setChecked(true);
    pedido->setChecked(true);
    EXPECT_FALSE(consignacion->isChecked());
    EXPECT_FALSE(cotizacion->isChecked());
    documentos->setEnabled(false);
    pedido->setChecked(false);
    EXPECT_TRUE(documentos->isEnabled());
}

// F7 opens the sale's notes; Esc gives the earlier text back, Enter keeps it in both views.
TEST_P(PantallaTerminal, NotasConF7)
{
    frmVentas* f = abrir();
    f->show();
    auto* notas = control<QLineEdit>(f, "txtNotasG");
    QTest::keyClick(f, Qt::Key_F7);
    ASSERT_TRUE(notas->isVisible());
    EXPECT_FALSE(f->blTeclasActivas);
    QTest::keyClicks(notas, QStringLiteral("borrador"));
    QTest::keyClick(notas, Qt::Key_Escape);
    EXPECT_FALSE(notas->isVisible());
    EXPECT_EQ(notas->text(), QString());
    EXPECT_TRUE(f->blTeclasActivas);
    QTest::keyClick(f, Qt::Key_F7);
    QTest::keyClicks(notas, QStringLiteral("sin hielo"));
    QTest::keyClick(notas, Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(f, "txtNotasF")->text(), QStringLiteral("sin hielo"));
}

// "Cuadre Rutero" opens the route settlement registered under its name, in the background mode
// and without its minimise button, for the chosen route seller.
TEST_P(PantallaTerminal, CuadreRuteroPorPantallaRegistrada)
{
    blRuteros = true;
    RegistrarPantalla(QStringLiteral("frmCuadreVendedor"), [] {
        auto* d = new QDialog;
        d->setObjectName(QStringLiteral("frmCuadreVendedor"));
        auto* v = new QComboBox(d);
        v->setObjectName(QStringLiteral("dcbVendedor"));
        v->addItem(QStringLiteral("Uno"), 1);
        v->addItem(QStringLiteral("Cinco"), 5);
        (new QPushButton(d))->setObjectName(QStringLiteral("btnMin"));
        return d;
    });
    frmVentas* f = abrir();
    f->lnIdRutero = 5;
    f->pblEsRutero = true;
    QStringList cuadre;
    elegir(7);
    guion->alAbrir([&](QDialog& d) {
        cuadre << d.objectName() << d.property("SegundoPlano").toString()
              << QString::number(d.findChild<QPushButton*>(QStringLiteral("btnMin"))->isHidden())
              << d.findChild<QComboBox*>(QStringLiteral("dcbVendedor"))->currentText();
        return 0;
    });
    f->MenuRutero();
    RegistrarPantalla(QStringLiteral("frmCuadreVendedor"), nullptr);
    EXPECT_EQ(cuadre, (QStringList{"frmCuadreVendedor", "true", "1", "Cinco"}));
}

// Ctrl+Z discards the sale and its kitchen order; the notes typed with F7 reach the order.
TEST_P(PantallaTerminal, NuevaVentaBorraLaOrdenDeCocina)
{
    blOrdenEnEspera = true;
    frmVentas* f = abrir();
    f->show();
    ventas::ColaCocina cola(f->venta());
    cola.NuevaOrdenCocina(1, QDate(2026, 12, 14), QTime(), QString());
    QTest::keyClick(f, Qt::Key_F7);
    auto* notas = control<QLineEdit>(f, "txtNotasG");
    QTest::keyClicks(notas, QStringLiteral("mesa 4"));
    QTest::keyClick(notas, Qt::Key_Return);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Observaciones FROM ColaDeEntregas")).toString(), QStringLiteral("mesa 4"));
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM ColaDeEntregas")).toInt(), 0);
    EXPECT_EQ(f->venta().lnIdOrdenCocina, 0);
}

// On a terminal printing line by line, F4 takes lines off only with a supervisor's consent, and
// while it does F10 and Esc wait; Ctrl+F10 with no saved sale shows nothing.
TEST_P(PantallaTerminal, TeclasDeLaTerminal)
{
    terminal(1000);
    blImpresionInmediata = true;
    sgIdUsuario = 999;
    frmVentas* f = abrir();
    f->venta().lnIdClienteVenta = 1;
    f->show();
    f->Form_Activate();
    auto* f4 = control<QLabel>(f, "lblF4");
    ASSERT_TRUE(f4->isVisible());
    QTest::keyClick(f, Qt::Key_F10, Qt::ControlModifier);
    // Printed line by line, the sale shows in the journal and the grid waits hidden.
    auto* detalle = control<QFrame>(f, "fmeDetalleVenta");
    auto* grid = control<QTableView>(f, "mshVenta");
    auto* imagen = control<QLabel>(f, "imgDetalle1");
    EXPECT_FALSE(detalle->isVisible());
    EXPECT_TRUE(control<QPlainTextEdit>(f, "txtVenta")->isVisible());
    autorizar = false;
    QTest::keyClick(f, Qt::Key_F4);
    EXPECT_FALSE(f->blModoEliminar);
    EXPECT_TRUE(f->blTeclasActivas);
    EXPECT_EQ(f4->text(), QStringLiteral(" F4: Eliminar Prod."));
    EXPECT_FALSE(detalle->isVisible());
    autorizar = true;
    QTest::keyClick(f, Qt::Key_F4);
    EXPECT_TRUE(f->blModoEliminar);
    EXPECT_FALSE(f->blTeclasActivas);
    EXPECT_EQ(f4->text(), QStringLiteral(" F4: Concluir Eliminar"));
    EXPECT_FALSE(control<QLabel>(f, "lblF10")->isVisible());
    // The lines come up over the journal, the grid alone in its frame, to choose the one to take off.
    EXPECT_TRUE(detalle->isVisible());
    EXPECT_EQ(detalle->height(), 383);
    EXPECT_EQ(grid->geometry().top(), 12);
    EXPECT_EQ(grid->height(), 342);
    EXPECT_TRUE(imagen->isHidden());
    // An activation meanwhile (a dialog closing) leaves the panel as it is.
    f->Form_Activate();
    EXPECT_TRUE(detalle->isVisible());
    QTest::keyClick(f, Qt::Key_Escape);
    QTest::keyClick(f, Qt::Key_F4);
    EXPECT_FALSE(f->blModoEliminar);
    EXPECT_TRUE(f->blTeclasActivas);
    EXPECT_TRUE(control<QLabel>(f, "lblF10")->isVisible());
    EXPECT_FALSE(detalle->isVisible());
    EXPECT_FALSE(imagen->isHidden());
    EXPECT_EQ(grid->geometry().top(), 160);
    EXPECT_EQ(grid->height(), 193);
}

// Without printing line by line the terminal shows its lines in the grid, taller and alone in
// its frame; the desk's grid fills its frame.
TEST_P(PantallaTerminal, DetalleDeLaTerminal)
{
    frmVentas* mostrador = abrir();
    mostrador->show();
    mostrador->Form_Activate();
    auto* marco = control<QFrame>(mostrador, "fmeDetalleVenta");
    EXPECT_TRUE(marco->isVisible());
    EXPECT_EQ(control<QTableView>(mostrador, "mshVenta")->geometry(), QRect(QPoint(0, 0), marco->size()));
    EXPECT_FALSE(control<QFrame>(mostrador, "fmeCashDrawer")->isVisible());

    terminal(1000);
    frmVentas* f = abrir();
    f->venta().lnIdClienteVenta = 1;
    f->show();
    f->Form_Activate();
    auto* grid = control<QTableView>(f, "mshVenta");
    EXPECT_TRUE(control<QFrame>(f, "fmeDetalleVenta")->isVisible());
    EXPECT_EQ(control<QFrame>(f, "fmeDetalleVenta")->height(), 383);
    EXPECT_FALSE(control<QLabel>(f, "imgDetalle1")->isVisible());
    EXPECT_EQ(grid->geometry().top(), 12);
    EXPECT_EQ(grid->height(), 341);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_TRUE(control<QLabel>(f, "lblF10")->isVisible());
    EXPECT_FALSE(control<QLabel>(f, "lblF4")->isVisible());
}

// Reprint mode says so in its picture and titles, drops the key hint of the discount and the
// seller's frame; the desk offers the client switch and the quotation loader, and an authorised
// station asking the client at the end leaves the client fields and their switch alone. The
// weight shows only where products are weighed.
TEST_P(PantallaTerminal, CaptionsSegunElModo)
{
    struct Caso {
        const char* nombre;
        bool reimpresion, clienteAlPie, peso;
        bool imagen, cambioCliente, conservar;
        const char *titulo, *descuento;
    };
    const Caso casos[] = {
        {"mostrador", false, false, false, false, true, true, "Ventas", "Descuento (F5)"},
        {"reimpresión", true, false, false, true, true, false, "Reimpresión de Ventas", "Descuento"},
        {"cliente al pie, con peso", false, true, true, false, false, true, "Ventas", "Descuento (F5)"},
    };
    // The authorised station's own sale document.
    sql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 2")); // the new database's own document 2 makes way
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (2, 1, 'Factura', 2, 0)"));
    lnDocVenta = 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        blClienteAlPie = blEquipoAutorizado = c.clienteAlPie;
        blPesoDeProductos = c.peso;
        frmVentas* f = abrir(c.reimpresion);
        f->show();
        f->Form_Activate();
        EXPECT_EQ(control<QLabel>(f, "picReimpresion")->isVisible(), c.imagen);
        EXPECT_EQ(control<QPushButton>(f, "btnBusquedaC")->isVisible(), c.cambioCliente);
        EXPECT_EQ(control<QLineEdit>(f, "txtNit")->isEnabled(), !c.clienteAlPie);
        EXPECT_EQ(control<QCheckBox>(f, "chkConservar")->isVisible(), c.conservar);
        EXPECT_TRUE(control<QLabel>(f, "lblCotizacion")->isVisible());
        EXPECT_TRUE(control<QPushButton>(f, "btnCotizacion")->isVisible());
        EXPECT_EQ(f->lblCompany[0]->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(f->lblCompany[1]->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(control<QLabel>(f, "lblDescuento")->text(), QString::fromUtf8(c.descuento));
        EXPECT_EQ(control<QPushButton>(f, "btnAceptar")->isVisible(), !c.reimpresion);
        EXPECT_EQ(control<QLabel>(f, "lblTotalPeso")->isVisible(), c.peso);
        EXPECT_EQ(control<QLineEdit>(f, "txtTotalPeso")->isVisible(), c.peso);
    }
}

// The grid shows the discount column with ColumnaDesc and the cost in its letters with
// CodigoCosto, narrowing the description and the amount; the other columns stay hidden.
TEST_P(PantallaTerminal, ColumnasDelGridPorPreferencias)
{
    struct Caso {
        bool descuento;
        const char* codigoCosto;
        int descripcion, desc, monto, costo; // pixels; 0 = hidden
    };
    const Caso casos[] = {
        {false, "", 433, 0, 106, 0},
        {true, "", 393, 53, 100, 0},
        {false, "MURCIELAGO", 393, 0, 100, 53},
        {true, "MURCIELAGO", 393, 53, 100, 53},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.descuento ? "ColumnaDesc " : "") + c.codigoCosto);
        blColumnaDesc = c.descuento;
        stCodigoCosto = QString::fromLatin1(c.codigoCosto);
        auto* grid = control<QTableView>(abrir(), "mshVenta");
        const auto ancho = [grid](int col) { return grid->isColumnHidden(col) ? 0 : grid->columnWidth(col); };
        EXPECT_EQ(ancho(0), 53);
        EXPECT_EQ(ancho(1), c.descripcion);
        EXPECT_EQ(ancho(2), 86);
        EXPECT_EQ(ancho(3), c.desc);
        EXPECT_EQ(ancho(4), c.monto);
        EXPECT_EQ(ancho(31), c.costo);
        for (int col = 5; col < 31; ++col) EXPECT_TRUE(grid->isColumnHidden(col)) << col;
    }
}

// The quantity boxes take the format of the preference Unidades: two decimals from 0 up, or
// whole numbers from 1 up; what does not fit cannot be typed, in the grid's editor either.
TEST_P(PantallaTerminal, FormatoDeCantidades)
{
    struct Caso {
        bool unidades;
        const char *inicial, *tecleado, *alSalir, *cero;
    };
    for (const Caso& c : {Caso{true, "1.00", "2.5", "2.50", "0.00"}, Caso{false, "1", "25", "25", "1"}}) {
        SCOPED_TRACE(c.unidades);
        blUnidades = c.unidades;
        frmVentas* f = abrir();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        auto* cantidad = control<QLineEdit>(f, "txtCantidadP");
        auto* producto = control<QLineEdit>(f, "txtProducto");
        EXPECT_EQ(cantidad->text(), QString::fromLatin1(c.inicial));
        EXPECT_EQ(control<QLineEdit>(f, "txtCantidadPF")->text(), QString::fromLatin1(c.inicial));
        const auto teclear = [&](const char* texto) {
            cantidad->setFocus();
            cantidad->selectAll();
            QTest::keyClick(cantidad, Qt::Key_Backspace);
            QTest::keyClicks(cantidad, QString::fromLatin1(texto));
        };
        // Whole units refuse the point with the sale's message; the digits typed stand.
        if (!c.unidades) guion->responder(Respuesta::Aceptar);
        const auto avisos = guion->mensajes.size();
        teclear("2.5");
        EXPECT_EQ(cantidad->text(), QString::fromLatin1(c.tecleado));
        EXPECT_EQ(guion->mensajes.size(), avisos + (c.unidades ? 0 : 1));
        producto->setFocus();
        EXPECT_EQ(cantidad->text(), QString::fromLatin1(c.alSalir));
        teclear("0");
        producto->setFocus();
        EXPECT_EQ(cantidad->text(), QString::fromLatin1(c.cero));
        auto* editor = control<QLineEdit>(f, "txtCantidad");
        editor->clear();
        if (!c.unidades) guion->responder(Respuesta::Aceptar);
        QTest::keyClicks(editor, QStringLiteral("2.5"));
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.tecleado));
        delete f;
        ventanas.removeOne(f);
    }
}

// Once "Iniciar Venta" has its client, the program itself hands the keyboard to the product box
// (a window system without a manager gives it nowhere): the next scan is a line of the sale,
// for the final consumer and for a client found by his tax number.
TEST_P(PantallaTerminal, EscaneoTrasElegirElCliente)
{
    terminal(1000);
    GuardarRegistro(QStringLiteral("Select"), QStringLiteral("Código"), 3, QStringLiteral("Ventas"));
    producto(2, QStringLiteral("Café"), 1.25);
    existencia(2, 10);
    precio(2, 2, 0, 1.5, 1, -1);
    sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Nit, Estado) VALUES (2, 1, 'Ana', 'López', '123', 1)"));
    RegistrarBuscarCliente(&MostrarClientesFast);
    // Typed as a keyboard types: into whatever has the focus at each key.
    const auto teclear = [](const QString& texto) {
        for (const QChar c : texto) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr) << "no widget has the keyboard";
            QTest::keyClick(foco, c.toLatin1());
        }
    };
    for (const auto& [cliente, id] : {std::pair{"C/F\r", 1}, std::pair{"123\r\r", 2}}) {
        SCOPED_TRACE(cliente);
        frmVentas* f = abrir();
        elegir(0);
        // The client dialog as a window of its own, which takes the keyboard while it is open.
        guion->alAbrir([&](QDialog& d) {
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            teclear(QString::fromUtf8(cliente));
            return d.result();
        });
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(visto.value(0), QStringLiteral("Iniciar Venta=0"));
        EXPECT_EQ(f->venta().lnIdClienteVenta, id);
        EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(f, "txtProductoF"));
        teclear(QStringLiteral("P2\r"));
        ASSERT_EQ(f->venta().lineas.size(), 1u);
        EXPECT_EQ(f->venta().lineas[0].idProSer.numero(), 2);
        ventanas.removeOne(f);
        delete f;
    }
}

// The terminal shows its own product row, the desk its own: never both, one under the other.
TEST_P(PantallaTerminal, UnaSolaFilaDeProducto)
{
    for (const bool enTerminal : {true, false}) {
        SCOPED_TRACE(enTerminal ? "terminal" : "mostrador");
        if (enTerminal) terminal(1000);
        else blEquipoAutorizado = false, inCaja = 0;
        frmVentas* f = abrir();
        f->venta().lnIdClienteVenta = 1;
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        QStringList vistos;
        for (const char* nombre : {"txtCantidadP", "txtProducto", "lblProd", "txtCantidadPF", "txtProductoF", "lblProdF"})
            if (f->findChild<QWidget*>(QString::fromLatin1(nombre))->isVisible()) vistos << QString::fromLatin1(nombre);
        const QStringList esperados = enTerminal ? QStringList{"txtCantidadPF", "txtProductoF", "lblProdF"}
                                                 : QStringList{"txtCantidadP", "txtProducto", "lblProd"};
        EXPECT_EQ(vistos, esperados);
        ventanas.removeOne(f);
        delete f;
    }
}
