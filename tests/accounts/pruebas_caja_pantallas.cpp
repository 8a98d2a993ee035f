// The cash screens driven through their controls and keys: the registers, the withdrawal
// dialog through its entry point, a movement, the closing figures, the closing with its
// question and supervisor, and the count receipt on a receipt printer.

#include "accounts/Cajas.h"
#include "accounts/CierreCorte.h"
#include "accounts/FigurasCorte.h"
#include "accounts/ModeloDocumentosCaja.h"
#include "accounts/PantallasCaja.h"
#include "accounts/PantallasCuentas.h"
#include "accounts/ReciboCorte.h"
#include "accounts/frmAnulacionVentas.h"
#include "accounts/frmCajas.h"
#include "accounts/frmCorteCaja.h"
#include "posting/PosteoSql.h"
#include "accounts/frmECaja.h"
#include "accounts/frmMovCaja.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "devices/ImpresoraRecibos.h"
#include "core/NumeroDocumento.h"
#include "support/CuadreCaja.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/MenuPrueba.h"
#include "support/OperacionesPrueba.h"
#include "support/OtraEstacion.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "ui/Pantalla.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/PlantillasIniciales.h"
#include "ui/RenderizadorPlantilla.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QScrollBar>
#include <QFile>
#include <QTest>

using namespace zelbo;
using namespace zelbo::caja;
using namespace prueba::ops;

namespace {

constexpr int kCajaA = 1, kCajaB = 2, kRecibo = 20;

Dinero D(const char* t) { return Dinero::desdeTexto(QLatin1String(t)); }

class PantallasCaja : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        inCaja = 0;
        blImpresoraPOS = false;
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (1, 'Sala', 0, 1)"));
        prueba::ops::caja(kCajaA, QStringLiteral("Caja 1"), 0);
        prueba::ops::caja(kCajaB, QStringLiteral("Caja 2"), 200);
        cuenta(1, QStringLiteral("Banco"), 1000);
        EjecutarSql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (?, 57, 'Recibo', 5, 0)"),
                    {kRecibo});
        RegistrarPantallasCaja();
    }
    void TearDown() override
    {
        RegistrarAutorizarAcceso({});
        RegistrarBuscarEnLista({});
        DescargarDialogoEgresoCaja();
        OlvidarPantallas();
        DescargarMnu();
        inCaja = 0;
        PruebaEsquema::TearDown();
    }
    /// Puts `monto` into a register: cash, or a document of kind `idPago`.
    void enCaja(int idDocPago, Dinero monto, int idPago = 3, int idCaja = kCajaA)
    {
        const int mc = movCaja(movimiento(QStringLiteral("Venta")), idCaja, 1, QStringLiteral("Venta"));
        if (idDocPago != 0) documento(idDocPago, 100 + idDocPago);
        lineaCaja(mc, idDocPago, idDocPago ? idPago : 1, monto, 1);
    }
};

// A register created from the screen issues invoices under a range: its row, its own invoice
// type named after it (never a second "Factura"), the log row, and the workstation assigned to
// it after the save. A save with nothing changed writes nothing; a register with movements is
// not deleted.
TEST_P(PantallasCaja, CajaNuevaConFacturas)
{
    EjecutarSql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-1', '2024-01-01', 'A', 1, 500, 1)"));
    const int idRes = entero(QStringLiteral("SELECT MAX(IdResolucion) FROM Resoluciones"));
    RegistrarBuscarEnLista([](quint8 tipo, const QString& texto, int& id) {
        EXPECT_EQ(tipo, 27);
        EXPECT_EQ(texto, QStringLiteral("Caja Norte~1"));
        id = 0;
        return QString();
    });
    blImpresoraPOS = true;
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Si);
    frmCajas f;
    f.show();
    f.txtCaja->setText(QStringLiteral("Caja Norte"));
    QTest::keyClick(f.txtCaja, Qt::Key_Return);
    ASSERT_EQ(guion.mensajes.value(0).texto, QStringLiteral("No existe la Caja\rCaja Norte\r¿Desea crearla?"));
    EXPECT_TRUE(f.chkPrinter->isChecked());
    EXPECT_TRUE(f.optIOpos->isChecked());
    QTest::mouseClick(f.chkFacturas, Qt::LeftButton);
    EXPECT_TRUE(f.fmeFacturas->isEnabled());
    f.dcbResolucion->setCurrentIndex(f.dcbResolucion->findData(idRes));
    QTest::keyClick(&f, Qt::Key_F10);
    const int id = entero(QStringLiteral("SELECT IdCaja FROM Cajas WHERE Caja = 'Caja Norte'"));
    ASSERT_GT(id, 2);
    const int doc = entero(QStringLiteral("SELECT DocVenta FROM Cajas WHERE IdCaja = ?"), {id});
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Documento || '|' || TipoD || '|' || NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {doc}).toString(),
              QStringLiteral("Factura Caja Norte|7|1"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM DocumentosRg WHERE Documento = 'Factura'")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT IdResolucion FROM Cajas WHERE IdCaja = ?"), {id}), idRes);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion || '|' || Tablas || '|' || IdLLave FROM Movimientos")).toString(),
              QStringLiteral("Creación de la Caja Caja Norte|25|%1").arg(id));
    EXPECT_EQ(inCaja, id);
    EXPECT_EQ(lnDocVenta, doc);
    EXPECT_EQ(LeerRegistro(QStringLiteral("IMPRESORAPOS"), 2), QStringLiteral("1"));
    EXPECT_TRUE(f.txtCaja->text().isEmpty());

    const int movimientos = entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), movimientos);

    // Register A has movements: the refusal shows under "Aviso" and the register stays.
    enCaja(0, 5);
    EXPECT_EQ(EliminarCaja(kCajaA, QStringLiteral("Caja 1")), QStringLiteral("La caja tiene movimientos o saldo: no se puede eliminar."));
    EXPECT_EQ(EliminarCaja(kCajaB, QStringLiteral("Caja 2")), QStringLiteral("La caja tiene movimientos o saldo: no se puede eliminar."));
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 0 WHERE IdCaja = 2"));
    EXPECT_EQ(EliminarCaja(kCajaB, QStringLiteral("Caja 2")), QString());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Cajas WHERE IdCaja = 2")), 0);
    blImpresoraPOS = false;
}

// A name typed and left with Tab is looked up as with Enter, and kept; one left for another
// window (a message over the screen) stays as typed.
TEST_P(PantallasCaja, NombreTecleadoNoSePierdeAlSalir)
{
    RegistrarBuscarEnLista([](quint8, const QString&, int& id) {
        id = 0;
        return QString();
    });
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Si);
    frmCajas f;
    f.show();
    f.txtCaja->setFocus();
    QTest::keyClicks(f.txtCaja, QStringLiteral("Caja Sur"));
    QTest::keyClick(f.txtCaja, Qt::Key_Tab);
    ASSERT_EQ(guion.mensajes.value(0).texto, QStringLiteral("No existe la Caja\rCaja Sur\r¿Desea crearla?"));
    EXPECT_EQ(f.txtCaja->text(), QStringLiteral("Caja Sur"));
    EXPECT_FALSE(f.txtCaja->hasFocus());
}

// The range rules: one range per register, and a range whose sales are under way stays.
TEST_P(PantallasCaja, RangosDeLaCaja)
{
    EjecutarSql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-1', '2024-01-01', 'A', 1, 500, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO Resoluciones (Resolucion, Fecha, Serie, Del, Al, Estado) VALUES ('R-2', '2024-01-01', 'B', 1, 500, 1)"));
    const int r1 = entero(QStringLiteral("SELECT IdResolucion FROM Resoluciones WHERE Resolucion = 'R-1'"));
    const int r2 = entero(QStringLiteral("SELECT IdResolucion FROM Resoluciones WHERE Resolucion = 'R-2'"));
    EjecutarSql(QStringLiteral("UPDATE Cajas SET IdResolucion = ? WHERE IdCaja = 2"), {r2});
    DatosCaja d;
    d.idCaja = kCajaA;
    d.nombre = QStringLiteral("Caja 1");
    d.facturas = true;
    d.idResolucion = r2;
    bool nuevaSerie = false;
    EXPECT_EQ(ValidarCaja(d, nuevaSerie).mensaje, QStringLiteral("La Resolución ya está asignada \r\na otra Caja."));
    d.nombre = QStringLiteral("Caja 2");
    d.idResolucion = r1;
    EXPECT_EQ(ValidarCaja(d, nuevaSerie).mensaje, QStringLiteral("Ya existe la Descripción\rCaja 2"));

    // Register B's range has sold number 12 (and a text number, skipped): it cannot change yet.
    const int venta = movimiento(QStringLiteral("Venta"));
    for (const char* n : {"12", "A-7"}) {
        const int v = prueba::ops::venta(venta, QLatin1String(n), 10);
        EjecutarSql(QStringLiteral("INSERT INTO VentasRes (IdVenta, IdResolucion) VALUES (?, ?)"), {v, r2});
    }
    DatosCaja b;
    b.idCaja = kCajaB;
    b.nombre = QStringLiteral("Caja 2");
    b.facturas = true;
    b.idResolucion = r1;
    b.resolucionActual = r2;
    const FallaCaja f = ValidarCaja(b, nuevaSerie);
    EXPECT_EQ(f.mensaje, QStringLiteral("No se puede cambiar la resolución\r\nporque el rango actual no ha concluido."));
    EXPECT_TRUE(f.volverResolucion);
    EjecutarSql(QStringLiteral("UPDATE Resoluciones SET Al = 12 WHERE IdResolucion = ?"), {r2});
    EXPECT_FALSE(ValidarCaja(b, nuevaSerie));
    EXPECT_TRUE(nuevaSerie);
}

// Through the entry point the other screens use: the caller's values fill the dialog, the
// checks refuse a used number, and accepting writes all six back (keys as text).
TEST_P(PantallasCaja, EgresoDeCajaPorElPuntoDeEntrada)
{
    enCaja(0, 40);
    movCaja(movimiento(QStringLiteral("Otro")), kCajaA, 2, QStringLiteral("Otro"));
    EjecutarSql(QStringLiteral("UPDATE MovCaja SET IdDocRg = 20, NDoc = 8 WHERE Motivo = 'Otro'"));
    prueba::DialogosGuion guion;
    guion.alAbrir([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtMonto"))->text(), QStringLiteral("15.5"));
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("dcbCaja"))->currentData().toInt(), kCajaB);
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblBalance"))->text(), QStringLiteral("Balance: Q 200.00"));
        QTest::keyClick(&d, Qt::Key_F10); // number 8 is taken
        auto* numero = d.findChild<QLineEdit*>(QStringLiteral("txtDocRg"));
        numero->setText(QStringLiteral("9"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    guion.responder(Respuesta::Aceptar);
    QVariantList datos{QString::number(kCajaB), QDate(2024, 3, 1), 8, QStringLiteral("Pago a proveedor"), QString::number(kRecibo),
                       QStringLiteral("15.5")};
    ASSERT_TRUE(DialogoEgresoCaja(datos));
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto,
              QStringLiteral("El numero de Recibo ya existe\rLo tiene %1.")
                  .arg(posteo::DescripcionMovimiento(ValorSql(QStringLiteral("SELECT IdMov FROM MovCaja WHERE Motivo = 'Otro'")).toInt())));
    EXPECT_EQ(guion.mensajes[0].titulo, QStringLiteral("Egreso de Caja"));
    EXPECT_EQ(datos[0], QVariant(QString::number(kCajaB)));
    EXPECT_EQ(datos[1].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(datos[2].toLongLong(), 9);
    EXPECT_FALSE(datos.value(8).toBool()); // typed: the posting refuses it if taken meanwhile
    EXPECT_EQ(datos[3].toString(), QStringLiteral("Pago a proveedor"));
    EXPECT_EQ(datos[4], QVariant(QString::number(kRecibo)));
    EXPECT_EQ(Dinero::desdeVariant(datos[5]), D("15.5"));

    // Cancelled: the caller's values stay; the next use keeps the register chosen before.
    guion.alAbrir([](QDialog& d) {
        EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("dcbCaja"))->currentData().toInt(), kCajaB);
        EXPECT_TRUE(d.findChild<QLineEdit*>(QStringLiteral("txtDescrip"))->text().isEmpty());
        QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
        return d.result();
    });
    QVariantList otros{QVariant(), QDate(2024, 3, 2), 0, QString(), QVariant(), QVariant()};
    const QVariantList antes = otros;
    EXPECT_FALSE(DialogoEgresoCaja(otros));
    EXPECT_EQ(otros, antes);
}

// A cash withdrawal (a supplier paid in cash) on a station without a register of its own: a
// route seller's register is never offered, the register of the station's sales room is
// proposed, and with no room to go by nothing is chosen for the user.
TEST_P(PantallasCaja, EgresoSinCajaDeEstacion)
{
    Registro::usarArchivo(carpeta() + QStringLiteral("/ajustes.ini"));
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (2, 'Sala Dos', 2, 1), (9, 'Ruta 2', -2, 1)"));
    prueba::ops::caja(-2, QStringLiteral("Rutero 2"), 500, 9);
    prueba::ops::caja(8, QStringLiteral("Caja 8"), 100, 2);
    const struct {
        const char* sala;
        int propuesta;
    } casos[] = {{"", 0}, {"2", 8}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sala);
        GuardarRegistro(QStringLiteral("SalaVentas"), QString::fromLatin1(c.sala), 3, QStringLiteral("Ventas"));
        prueba::DialogosGuion guion;
        guion.alAbrir([&](QDialog& d) {
            auto* caja = d.findChild<QComboBox*>(QStringLiteral("dcbCaja"));
            QList<int> ofrecidas;
            for (int i = 0; i < caja->count(); ++i) ofrecidas << caja->itemData(i).toInt();
            EXPECT_EQ(ofrecidas, (QList<int>{kCajaA, kCajaB, 8}));
            EXPECT_EQ(caja->currentIndex() < 0 ? 0 : caja->currentData().toInt(), c.propuesta);
            d.findChild<QLineEdit*>(QStringLiteral("txtMonto"))->setText(QStringLiteral("5"));
            QTest::keyClick(&d, Qt::Key_F10);
            if (d.isVisible()) QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
            return d.result();
        });
        if (c.propuesta == 0) guion.responder(Respuesta::Aceptar);
        QVariantList datos{QVariant(), QDate(2024, 3, 1), 31, QStringLiteral("Pago a proveedor"), QString::number(kRecibo), QVariant()};
        EXPECT_EQ(DialogoEgresoCaja(datos), c.propuesta != 0);
        if (c.propuesta == 0) {
            ASSERT_EQ(guion.mensajes.size(), 1);
            EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Seleccione la caja."));
        } else {
            EXPECT_EQ(datos[0], QVariant(QString::number(c.propuesta)));
        }
    }
    Registro::usarArchivo(QString());
}

// A cash entry typed on the screen and accepted with F10: posted, the counter moved and the
// screen ready for the next movement with the next number.
TEST_P(PantallasCaja, MovimientoDesdeLaPantalla)
{
    enCaja(0, 1000);
    frmMovCaja f;
    f.show();
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("57"));
    f.cmbSeleccion->setCurrentIndex(f.cmbSeleccion->findText(QStringLiteral("Ingreso")));
    EXPECT_EQ(f.cmbTipoMov->currentText(), QStringLiteral("1. Ingresar a Caja"));
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Ingreso"));
    prueba::DialogosGuion guion;
    // A letter in the amount is refused at once, naming the box; the digits typed stand.
    for (int i = 0; i < 4; ++i) guion.responder(Respuesta::Aceptar);
    f.txtEfectivo->clear();
    QTest::keyClicks(f.txtEfectivo, QStringLiteral("1O00abc"));
    EXPECT_EQ(f.txtEfectivo->text(), QStringLiteral("100"));
    ASSERT_EQ(guion.mensajes.size(), 4);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("\"Efectivo\" admite solo números de hasta 13 cifras y 2 decimales."));
    EXPECT_EQ(f.txtMonto->text(), QStringLiteral("Q 100.00"));
    // Stored, and said so.
    guion.mensajes.clear();
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Movimiento guardado: Recibo No. 57 por Q 100.00."));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1100));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("58"));
    EXPECT_EQ(f.lblBalance[2]->text(), QStringLiteral("Q 1,100.00"));

    // An advance needs its client; unregistered, the chooser says it is not available. (Another
    // test of this program may have registered the screens' chooser.)
    RegistrarElegirNotaCredito(2, {});
    f.cmbSeleccion->setCurrentIndex(f.cmbSeleccion->findText(QStringLiteral("Ingreso")));
    f.cmbTipoMov->setCurrentIndex(1);
    f.txtEfectivo->setText(QStringLiteral("10"));
    guion.mensajes.clear();
    guion.responder(Respuesta::Aceptar).responder(Respuesta::Aceptar);
    QTest::mouseClick(f.btnCliente, Qt::LeftButton);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("El diálogo de notas de crédito no está disponible."));
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Escoga el cliente para el anticipo."));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero(1100));
}

// Another station stores receipt No. 57 of a self-numbering type while this screen shows it:
// F10 stores the movement under No. 58 and says so after the commit. A taken number the user
// typed, even the proposal's own digits, is refused with nothing stored.
TEST_P(PantallasCaja, NumeroTomadoEntreLaCargaYElGuardado)
{
    struct Caso {
        const char* nombre;
        QString tecleado; ///< typed over the proposal; empty keeps it
        QStringList mensajes;
        Dinero balance; ///< after the case; the cases run in turn
    };
    const Caso casos[] = {
        {"propuesto", QString(),
         {QStringLiteral("El Recibo se guardó con el No. 58: el No. 57 ya lo había tomado otro documento."),
          QStringLiteral("Movimiento guardado: Recibo No. 58 por Q 100.00.")},
         Dinero(1100)},
        // Said as the number is typed, and again by F10.
        {"tecleado", QStringLiteral("57"),
         {QStringLiteral("El Número de documento ya existe\rLo tiene un movimiento de caja."),
          QStringLiteral("El Número de documento ya existe\rLo tiene un movimiento de caja.")},
         Dinero(1100)},
    };
    enCaja(0, 1000);
    EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NAuto = 1 WHERE IdDocRg = ?"), {kRecibo});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EjecutarSql(QStringLiteral("DELETE FROM MovCaja WHERE IdMovCaja = 900"));
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 57 WHERE IdDocRg = ?"), {kRecibo});
        frmMovCaja f;
        f.show();
        ASSERT_EQ(f.txtDocRg->text(), QStringLiteral("57"));
        f.cmbSeleccion->setCurrentIndex(f.cmbSeleccion->findText(QStringLiteral("Ingreso")));
        f.txtEfectivo->clear();
        QTest::keyClicks(f.txtEfectivo, QStringLiteral("100"));
        {
            prueba::OtraEstacion otra(datos_);
            ASSERT_TRUE(otra.ejecutar(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                                     "VALUES (900, 900, 2, %1, 57, '2026-03-01', 'Otra estación', 1, 1)")
                                          .arg(kRecibo)))
                << otra.error;
            ASSERT_TRUE(otra.ejecutar(QStringLiteral("UPDATE DocumentosRg SET NDoc = 58 WHERE IdDocRg = %1").arg(kRecibo))) << otra.error;
        }
        prueba::DialogosGuion guion;
        for (int i = 0; i < c.mensajes.size(); ++i) guion.responder(Respuesta::Aceptar);
        if (!c.tecleado.isEmpty()) {
            f.txtDocRg->selectAll();
            QTest::keyClicks(f.txtDocRg, c.tecleado);
        }
        QTest::keyClick(&f, Qt::Key_F10);
        QStringList mostrados;
        for (const prueba::MensajeMostrado& m : guion.mensajes) mostrados << m.texto;
        EXPECT_EQ(mostrados, c.mensajes);
        EXPECT_EQ(balanceCaja(kCajaA), c.balance);
    }
}

// On a new installation the cash receipt prints on the starting layout, with no file chosen.
TEST_P(PantallasCaja, ReciboSeImprimeConLaPlantillaInicial)
{
    enCaja(0, 1000);
    const QString datos = carpeta() + QStringLiteral("/datos");
    ASSERT_GT(plantilla::InstalarPlantillasIniciales(datos), 0);
    const QString sub = QStringLiteral("Movimientos de Caja\\Recibo"), pdf = carpeta() + QStringLiteral("/recibo.pdf");
    GuardarRegistro(QStringLiteral("Printer"), pdf, 3, sub);
    InstalarRenderizadorPlantilla();
    const QString antes = stRutaDatos;
    stRutaDatos = datos + QLatin1Char('/');
    {
        frmMovCaja f;
        f.show();
        stRutaDatos = antes;
        EXPECT_EQ(f.chkQuib->text(), plantilla::NombrePlantillaInicial(plantilla::DocumentoInicial::Caja));
        f.cmbSeleccion->setCurrentIndex(f.cmbSeleccion->findText(QStringLiteral("Ingreso")));
        f.txtEfectivo->setText(QStringLiteral("100"));
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_F10);
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Movimiento guardado: Recibo No. 57 por Q 100.00."));
    }
    RegistrarImprimirPlantilla({});
    GuardarRegistro(QStringLiteral("Printer"), QString(), 3, sub);
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.readAll().startsWith("%PDF"));
}

// The closing's "Imprimir" with no printer: what is missing is said, and the print dialog's PDF
// file takes the count.
TEST_P(PantallasCaja, CorteSinImpresoraSeImprimeAPdf)
{
    enCaja(0, 700);
    const QString datos = carpeta() + QStringLiteral("/datos");
    ASSERT_GT(plantilla::InstalarPlantillasIniciales(datos), 0);
    const QString sub = QStringLiteral("Corte de Caja\\Arqueo"), pdf = carpeta() + QStringLiteral("/corte.pdf");
    GuardarRegistro(QStringLiteral("Quib"), datos + QLatin1Char('/') + plantilla::NombrePlantillaInicial(plantilla::DocumentoInicial::Caja), 3, sub);
    GuardarRegistro(QStringLiteral("Printer"), QStringLiteral("Impresora que no existe"), 3, sub);
    InstalarRenderizadorPlantilla();
    {
        frmCorteCaja f;
        f.show();
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        guion.alAbrir([pdf](QDialog& d) {
            static_cast<QPrintDialog&>(d).printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(f.btnPrint, Qt::LeftButton);
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("No hay una impresora instalada o disponible para imprimir.\r"
                                                           "Elija una impresora o un archivo PDF."));
        EXPECT_EQ(guion.modales, QStringList{QStringLiteral("dlgImpresora")});
    }
    RegistrarImprimirPlantilla({});
    QFile salida(pdf);
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salida.readAll().startsWith("%PDF"));
}

// The cash boxes of a movement and of a closing take no minus sign: typed "-100.5" is 100.5,
// and a movement saved from there takes 100.50 in.
TEST_P(PantallasCaja, EfectivoSinSigno)
{
    {
        frmMovCaja f;
        f.show();
        f.cmbSeleccion->setCurrentIndex(f.cmbSeleccion->findText(QStringLiteral("Ingreso")));
        f.txtEfectivo->clear();
        QTest::keyClicks(f.txtEfectivo, QStringLiteral("-100.5"));
        EXPECT_EQ(f.txtEfectivo->text(), QStringLiteral("100.5"));
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_F10);
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Movimiento guardado: Recibo No. 57 por Q 100.50."));
        EXPECT_EQ(balanceCaja(kCajaA), D("100.5"));
    }
    frmCorteCaja c;
    c.show();
    c.MtxtTotal[3]->clear();
    QTest::keyClicks(c.MtxtTotal[3], QStringLiteral("-100"));
    EXPECT_EQ(c.MtxtTotal[3]->text(), QStringLiteral("100"));
}

// The document kinds filter their list in the filter row: a filter matching nothing shows every
// row, Delete on a selected text empties the cell. The entry kinds hide the row and drop its
// filter, so a typed line is never hidden by it.
TEST_P(PantallasCaja, FiltroDeDocumentos)
{
    enCaja(5, 300);
    enCaja(6, 200);
    frmMovCaja f;
    f.show();
    ASSERT_EQ(f.cmbSeleccion->currentText(), QStringLiteral("Documentos en Caja"));
    const QAbstractItemModel* vista = f.dgrMovimientos->model();
    ASSERT_EQ(vista->rowCount(), 2);
    ASSERT_TRUE(f.filaFiltro->isVisible());
    EXPECT_TRUE(f.dgrMovimientos->isColumnHidden(ModeloDocumentosCaja::IdDocPago));
    QLineEdit* numero = f.filaFiltro->celda(ModeloDocumentosCaja::Numero);
    QTest::keyClicks(numero, QStringLiteral("106"));
    ASSERT_EQ(vista->rowCount(), 1);
    EXPECT_EQ(vista->index(0, ModeloDocumentosCaja::Numero).data().toString(), QStringLiteral("106"));
    QTest::keyClicks(numero, QStringLiteral("9"));
    EXPECT_EQ(vista->rowCount(), 2);
    numero->setSelection(2, 2);
    QTest::keyClick(numero, Qt::Key_Delete);
    EXPECT_EQ(numero->text(), QString());
    EXPECT_EQ(vista->rowCount(), 2);

    QTest::keyClicks(numero, QStringLiteral("105"));
    ASSERT_EQ(vista->rowCount(), 1);
    f.cmbSeleccion->setCurrentIndex(f.cmbSeleccion->findText(QStringLiteral("Ingreso")));
    EXPECT_FALSE(f.filaFiltro->isVisible());
    EXPECT_EQ(numero->text(), QString());
    QTest::keyClick(&f, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(vista->rowCount(), 1);
}

// Enter in the expense box of "4. Egresar (no retornable)": a listed expense is chosen; an
// unknown one is created (kind 0) and chosen when the user agrees, else none is chosen.
TEST_P(PantallasCaja, GastoTecleadoConEnter)
{
    EjecutarSql(QStringLiteral("INSERT INTO Gastos (IdGasto, Gasto, Tipo) VALUES (4, 'Luz', 1)"));
    enCaja(5, 300);
    frmMovCaja f;
    f.show();
    f.cmbTipoMov->setCurrentIndex(f.cmbTipoMov->findText(QStringLiteral("4. Egresar (no retornable)")));
    ASSERT_TRUE(f.dcbGastos->isVisible());
    struct Caso {
        const char* texto;
        int respuesta; ///< 0: no question expected
        const char* elegido;
        int idGasto;
    };
    for (const Caso& c : {Caso{"Luz", 0, "Luz", 4}, Caso{"Taxi", Respuesta::No, "", 0}, Caso{"Taxi", Respuesta::Si, "Taxi", 5}}) {
        SCOPED_TRACE(std::string(c.texto) + " " + std::to_string(c.respuesta));
        prueba::DialogosGuion guion;
        if (c.respuesta) guion.responder(c.respuesta);
        f.dcbGastos->setFocus();
        f.dcbGastos->clearEditText();
        QTest::keyClicks(f.dcbGastos, QString::fromLatin1(c.texto));
        QTest::keyClick(f.dcbGastos, Qt::Key_Return);
        QStringList vistos;
        for (const auto& m : guion.mensajes) vistos << m.texto + QLatin1Char('|') + QString::number(m.estilo) + QLatin1Char('|') + m.titulo;
        EXPECT_EQ(vistos, c.respuesta ? QStringList{QStringLiteral("No existe el Gasto. ¿Desea crearlo?|36|Gastos")} : QStringList());
        EXPECT_EQ(f.dcbGastos->currentText(), QString::fromLatin1(c.elegido));
        EXPECT_EQ(f.Movimiento().idGasto, c.idGasto);
    }
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Gasto || '|' || Tipo FROM Gastos WHERE IdGasto = 5")).toString(), QStringLiteral("Taxi|0"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Gastos")), 2);
}

// F4 toggles the calculator from any control, a drop-down included.
TEST_P(PantallasCaja, CalculadoraConF4)
{
    frmMovCaja f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.dcbCaja->setFocus();
    QAction* calculadora = Mnu().Entrada(QStringLiteral("subHrCc"));
    QTest::keyClick(f.dcbCaja, Qt::Key_F4);
    EXPECT_TRUE(calculadora->isChecked());
    QTest::keyClick(f.dcbCaja, Qt::Key_F4);
    EXPECT_FALSE(calculadora->isChecked());
    DescargarMnu();
}

// The closing figures: expected cash is the balance less every document held (rejected ones
// too), cheques count kind 5 but list only cheques, a rejected document is neither listed nor
// offered, the statement opens with "Saldo Anterior"; a zero balance shows zero figures.
TEST_P(PantallasCaja, FigurasDelCorte)
{
    enCaja(0, Dinero(600) + D("0.1"));
    enCaja(7, D("300.2"));
    enCaja(8, 50, 8);
    enCaja(9, 25, 5);
    enCaja(10, 20);
    EjecutarSql(QStringLiteral("UPDATE DocPago SET Estado = 3 WHERE IdDocPago = 10"));
    const FigurasCorte f = caja::CargarCorte(kCajaA, QDate::currentDate());
    EXPECT_EQ(f.balance, D("995.3"));
    EXPECT_EQ(f.efectivo, D("600.1"));
    EXPECT_EQ(f.cheques, D("325.2"));
    EXPECT_EQ(f.tarjetas, Dinero(50));
    EXPECT_EQ(f.totalCaja, D("975.3"));
    EXPECT_EQ(f.listaCheques.size(), 1);
    QList<int> ofrecidos;
    for (const DocumentoCorte& d : f.documentos) ofrecidos << d.idDocPago;
    EXPECT_EQ(ofrecidos, (QList<int>{7, 8, 9}));
    ASSERT_EQ(f.kardex.size(), 6);
    EXPECT_EQ(f.kardex[0].motivo, QStringLiteral("Saldo Anterior"));
    EXPECT_EQ(f.kardex[0].saldo, Dinero());
    EXPECT_EQ(f.kardex[5].saldo, D("995.3"));
    ASSERT_EQ(f.arqueo.size(), 11);
    EXPECT_EQ(f.arqueo[10].moneda, D("0.01"));

    const FigurasCorte cero = caja::CargarCorte(kCajaB + 5, QDate::currentDate());
    EXPECT_EQ(cero.efectivo, Dinero());
    EXPECT_TRUE(cero.kardex.isEmpty());
}

// The documents the closing lists name their bank, on the count's detail tabs and on
// "Liquidación", where they are chosen to leave the register; one whose bank is gone names none.
TEST_P(PantallasCaja, LosDocumentosNombranSuBanco)
{
    EjecutarSql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (1, 'Banco Agrícola', 1), (2, 'Banco del Sur', 1)"));
    enCaja(0, 500);
    enCaja(7, 300);
    enCaja(8, 50, 8);
    enCaja(9, 25);
    EjecutarSql(QStringLiteral("UPDATE DocPago SET IdEmisor = CASE IdDocPago WHEN 7 THEN 1 WHEN 8 THEN 2 ELSE 40 END"));
    frmCorteCaja f;
    f.show();
    const auto columna = [](QTableView* grid, int c) {
        EXPECT_TRUE(grid->isVisible()) << grid->objectName().toStdString();
        QStringList r;
        for (int fila = 0; fila < grid->model()->rowCount(); ++fila) r << grid->model()->index(fila, c).data().toString();
        return r;
    };
    QTest::mouseClick(f.lblDetalle[1], Qt::LeftButton);
    EXPECT_EQ(columna(f.dgrCheques, 1), (QStringList{"Banco Agrícola", ""}));
    QTest::mouseClick(f.lblDetalle[2], Qt::LeftButton);
    EXPECT_EQ(columna(f.dgrTCredito, 1), QStringList{"Banco del Sur"});
    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    EXPECT_EQ(columna(f.dgrDocumentos, 0), (QStringList{"Banco Agrícola", "Banco del Sur", ""}));
}

// A sale paid by a bank deposit is listed once among the day's deposits and counted once, however
// many sellers share it.
TEST_P(PantallasCaja, DepositoDeVentaConDosVendedores)
{
    enCaja(0, 100);
    const int mov = movimiento(QStringLiteral("Venta"));
    EjecutarSql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                               "VALUES (1, ?, 1, 1, 1, '1', ?, 80, 0, 1)"),
                {mov, QDate::currentDate()});
    EjecutarSql(QStringLiteral("INSERT INTO Vendedores (IdVendedor, Nombres, Apellidos, Comision, IdPVenta, Estado) "
                               "VALUES (1, 'Ana', 'Uno', 0, 0, 1), (2, 'Beto', 'Dos', 0, 0, 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (1, 1), (1, 2)"));
    documento(20, 501);
    EjecutarSql(QStringLiteral("INSERT INTO MovCuentas (IdMovCuenta, IdMov, IdCuenta, IdPago, NDoc, Fecha, Descripcion, TipoM, Estado) "
                               "VALUES (1, ?, 1, 5, 501, ?, 'Venta', 1, 1)"),
                {mov, QDate::currentDate()});
    EjecutarSql(QStringLiteral("INSERT INTO DetalleMovCuenta (IdMovCuenta, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (1, 20, 5, 80, 1080, 1)"));
    const FigurasCorte f = caja::CargarCorte(kCajaA, QDate::currentDate());
    ASSERT_EQ(f.listaDepositos.size(), 1);
    EXPECT_EQ(f.listaDepositos[0].monto, Dinero(80));
    EXPECT_EQ(f.depositos, Dinero(80));
}

// The statement of the day as the grid shows it: dates as "dd-MMM-yyyy" centred, amounts in
// the currency format on the right, long texts wide, the keys hidden.
TEST_P(PantallasCaja, EstadoDeCuentaFormateado)
{
    enCaja(0, D("1234.5"));
    lineaCaja(movCaja(movimiento(QStringLiteral("Pago")), kCajaA, 2, QStringLiteral("Pago de luz")), 0, 1, D("34.5"), 1);
    frmCorteCaja f;
    f.show();
    QAbstractItemModel* m = f.dgrRpt->model();
    ASSERT_EQ(m->rowCount(), 3);
    auto texto = [m](int fila, int columna) { return m->index(fila, columna).data().toString(); };
    const QString hoy = FormatoFecha(QDate::currentDate(), QStringLiteral("dd-MMM-yyyy"));
    EXPECT_EQ((QStringList{texto(0, 0), texto(0, 1), texto(0, 3), texto(0, 4), texto(0, 5)}),
              (QStringList{hoy, "Saldo Anterior", "Q 0.00", "Q 0.00", "Q 0.00"}));
    EXPECT_EQ((QStringList{texto(1, 3), texto(1, 5), texto(2, 1), texto(2, 4), texto(2, 5)}),
              (QStringList{"Q 1,234.50", "Q 1,234.50", "Pago de luz", "Q 34.50", "Q 1,200.00"}));
    struct Columna {
        int ancho;
        Qt::Alignment alineacion;
        bool oculta;
    };
    const Columna esperadas[] = {{70, Qt::AlignHCenter, false}, {200, Qt::AlignLeft, false}, {200, Qt::AlignLeft, false},
                                 {80, Qt::AlignRight, false},   {80, Qt::AlignRight, false},  {80, Qt::AlignRight, false},
                                 {60, Qt::AlignRight, true},    {60, Qt::AlignRight, true}};
    for (int c = 0; c < int(std::size(esperadas)); ++c) {
        SCOPED_TRACE(m->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_EQ(f.dgrRpt->isColumnHidden(c), esperadas[c].oculta);
        if (!esperadas[c].oculta) { EXPECT_EQ(f.dgrRpt->columnWidth(c), esperadas[c].ancho); }
        const auto alineacion = Qt::Alignment(m->index(1, c).data(Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(alineacion & Qt::AlignHorizontal_Mask, esperadas[c].alineacion);
    }
    // Its tab, clicked, shows the statement whole: the screen opens wide enough for it.
    EXPECT_EQ(f.lblDocumentos[2]->frameShape(), QFrame::Panel);
    QTest::mouseClick(f.lblDocumentos[2], Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.dgrRpt->isVisible());
    EXPECT_EQ(f.lblDocumentos[2]->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(f.lblDocumentos[0]->frameShadow(), QFrame::Raised);
    EXPECT_EQ(f.dgrRpt->horizontalScrollBar()->maximum(), 0);
}

// The closing from the screen: count 650, tick the cheque, "Cajas" to register B, the shortage
// agreed and a supervisor's word: posted once, the success said after the commit, the figures
// reloaded. A refused supervisor writes nothing and says nothing.
TEST_P(PantallasCaja, CorteDesdeLaPantalla)
{
    enCaja(0, 700);
    enCaja(7, 300);
    frmCorteCaja f;
    f.show();
    EXPECT_EQ(f.lblTotalEfectivo->text(), QStringLiteral("Q 700.00"));
    f.Contar(0, 6);  // 600
    f.Contar(1, 1);  // 50
    EXPECT_EQ(f.lblArqueoEfectivo->text(), QStringLiteral("Q 650.00"));
    f.Seleccionar(0, true);
    EXPECT_EQ(f.MtxtTotal[2]->text(), QStringLiteral("950.00"));
    f.cmbSeleccion->setCurrentIndex(0);
    emit f.cmbSeleccion->activated(0);
    f.dcbOCajas->setCurrentIndex(f.dcbOCajas->findData(kCajaB));

    bool supervisor = false;
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 0 WHERE IdUsuario = 1")); // a cashier, not a supervisor
    RegistrarAutorizarAcceso([&](quint8 rol) {
        EXPECT_EQ(rol, 1);
        return supervisor;
    });
    const QString antes = ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toString();
    {
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Si);
        QTest::keyClick(&f, Qt::Key_F10);
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Hay una diferencia en efectivo de Q 50.00\r\n¿Egresar como faltante?"));
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovCaja")).toString(), antes);
    }
    supervisor = true;
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Operación realizada con éxito."));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero());
    EXPECT_EQ(balanceCaja(kCajaB), Dinero(1150));
    EXPECT_EQ(f.MtxtTotal[2]->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f.lblBalance->text(), QStringLiteral("Q 0.00"));
    EXPECT_TRUE(f.figuras.documentos.isEmpty());
}

// The closing's destination "Cajas", chosen with the keys on the "Liquidación" tab: counter
// registers only, the first of them proposed; a route seller's register (key -2, listed first by
// key) is neither offered nor proposed.
TEST_P(PantallasCaja, CorteHaciaCajasDeMostrador)
{
    EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (9, 'Ruta 2', -2, 1)"));
    prueba::ops::caja(-2, QStringLiteral("Rutero 2"), 40, 9);
    enCaja(0, 700);
    frmCorteCaja f;
    f.show();
    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    ASSERT_TRUE(f.cmbSeleccion->isVisible());
    f.cmbSeleccion->setFocus();
    QTest::keyClick(f.cmbSeleccion, Qt::Key_Down);
    ASSERT_EQ(f.cmbSeleccion->currentText(), QStringLiteral("Cajas"));
    ASSERT_TRUE(f.dcbOCajas->isVisible());
    QList<int> ofrecidas;
    for (int i = 0; i < f.dcbOCajas->count(); ++i) ofrecidas << f.dcbOCajas->itemData(i).toInt();
    EXPECT_EQ(ofrecidas, (QList<int>{kCajaA, kCajaB}));
    EXPECT_EQ(f.dcbOCajas->currentData().toInt(), kCajaA);
}

// A day end to end: 30 sales (cash, cheque, card; stock by lot), the cheques deposited from
// "Movimientos de Caja", then "Corte de Caja": the count, the vouchers to a bank account, the
// shortage agreed and a supervisor; the settlement layout prints only after the commit and
// only the documents that left. A cash sale annulled afterwards shows its counter line and
// takes its cash out of the balance, its stock back in its lots.
TEST_P(PantallasCaja, DiaCompleto)
{
    EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado, Valor1) "
                               "VALUES (10, 1, 'A1', 'Azúcar', 40, 1, 1, '0')"));
    EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'L-2', '2024-06-01')"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta VALUES (1, 10, 1, 3, '', 0)"));
    EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta VALUES (1, 10, 2, 100, '', 0)"));
    int ventaEfectivo = 0;
    for (int i = 1; i <= 30; ++i) {
        const QString n = QString::number(i);
        const int idMov = ventaConExistencias(n, 1);
        prueba::ops::venta(idMov, n, D("10.1"));
        const int mc = movCaja(idMov, kCajaA, 1, QStringLiteral("Venta ") + n);
        const int pago = i % 3 == 0 ? 3 : i % 3 == 1 ? 1 : 8;
        if (pago != 1) documento(100 + i, 500 + i);
        lineaCaja(mc, pago == 1 ? 0 : 100 + i, pago, D("10.1"), 1);
        if (pago == 1) ventaEfectivo = idMov;
    }
    ASSERT_EQ(balanceCaja(kCajaA), D("303"));

    {
        frmMovCaja m;
        m.show();
        EXPECT_EQ(m.cmbSeleccion->currentText(), QStringLiteral("Documentos en Caja"));
        m.cmbTipoMov->setCurrentIndex(m.cmbTipoMov->findText(QStringLiteral("2. Depositar a Cuenta")));
        m.txtDeposito->setText(QStringLiteral("4455"));
        for (int f = 0; f < m.rsDocumentos->rowCount(); ++f)
            if (m.rsDocumentos->documentos()[f].idPago == 3)
                m.rsDocumentos->setData(m.rsDocumentos->index(f, ModeloDocumentosCaja::Seleccion), Qt::Checked, Qt::CheckStateRole);
        EXPECT_EQ(m.txtMonto->text(), QStringLiteral("Q 101.00"));
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Aceptar);
        QTest::keyClick(&m, Qt::Key_F10);
        EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("Movimiento guardado: Recibo No. 57 por Q 101.00."));
    }
    EXPECT_EQ(balanceCaja(kCajaA), D("202"));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM VWCheques WHERE Origen = 2 AND IdPago = 3")), 10);

    GuardarRegistro(QStringLiteral("Quib"), carpeta() + QStringLiteral("/liquidacion.qib"), 3, QStringLiteral("Corte de Caja\\Liquidación"));
    struct Impreso {
        bool enTransaccion;
        int corteGuardado;
        int filasVisibles;
    };
    QList<Impreso> impresos;
    RegistrarImprimirPlantilla([&](int, QWidget* w, QString&, int, int, QString&, const QString&, QString&) {
        auto* grid = w->findChild<QTableView*>(QStringLiteral("dgrDocumentos"));
        int visibles = 0;
        for (int f = 0; f < grid->model()->rowCount(); ++f) visibles += grid->isRowHidden(f) ? 0 : 1;
        impresos << Impreso{Transaccion::enCurso(), entero(QStringLiteral("SELECT COUNT(*) FROM MovCaja WHERE Motivo LIKE 'Liquidación%'")),
                            visibles};
        return 0;
    });
    RegistrarAutorizarAcceso([](quint8) { return true; });
    EjecutarSql(QStringLiteral("UPDATE Usuarios SET IdEmpleado = 0 WHERE IdUsuario = 1"));
    {
        frmCorteCaja f;
        f.show();
        EXPECT_EQ(f.lblTotalEfectivo->text(), QStringLiteral("Q 101.00"));
        f.Contar(0, 1); // 100 of the 101.00 expected
        for (int i = 0; i < f.figuras.documentos.size(); ++i) f.Seleccionar(i, f.figuras.documentos[i].idPago == 8);
        f.cmbSeleccion->setCurrentIndex(1);
        emit f.cmbSeleccion->activated(1);
        f.txtDeposito->setText(QStringLiteral("77"));
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_F10);
        ASSERT_EQ(guion.mensajes.size(), 2) << guion.mensajes.value(0).texto.toStdString();
        EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("Operación realizada con éxito."));
        ASSERT_EQ(impresos.size(), 1);
        EXPECT_FALSE(impresos[0].enTransaccion);
        EXPECT_EQ(impresos[0].corteGuardado, 1);
        EXPECT_EQ(impresos[0].filasVisibles, 10);
    }
    RegistrarImprimirPlantilla({});
    EXPECT_EQ(balanceCaja(kCajaA), Dinero());
    EXPECT_EQ(balanceCuenta(1), Dinero(1100));

    // The cash sale annulled as the cashier does it: "Anulación de Ventas" from the open
    // "Administración" menu, F10 lists the day, the arrow keys reach the sale, Ctrl+D, Yes.
    const double antes = ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta")).toDouble();
    const QString numero = ValorSql(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdMov = ?"), {ventaEfectivo}).toString();
    RegistrarPantallasCuentas();
    prueba::ElegirDelMenu("mnuAdministracion", "sbmAnVn");
    frmAnulacionVentas* anulacion = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmAnulacionVentas*>(w); a && a->isVisible()) anulacion = a;
    ASSERT_NE(anulacion, nullptr);
    QTest::keyClick(anulacion->dtpFecha2, Qt::Key_F10);
    ASSERT_GT(anulacion->filas(), 0);
    anulacion->dgrMov->setFocus();
    QTest::keyClick(anulacion->dgrMov, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < anulacion->filas() && anulacion->valor(anulacion->dgrMov->currentIndex().row(), QStringLiteral("Número")) != numero; ++i)
        QTest::keyClick(anulacion->dgrMov, Qt::Key_Down);
    ASSERT_EQ(anulacion->valor(anulacion->dgrMov->currentIndex().row(), QStringLiteral("Número")).toString(), numero);
    {
        // The closing took this sale's cash: the question says what the register will hold.
        const QString saldo = FormatoNumero(balanceCaja(kCajaA), QStringLiteral("Q ###,##0.00"));
        prueba::DialogosGuion guion;
        guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
        QTest::keyClick(anulacion->dgrMov, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(guion.mensajes.size(), 2);
        EXPECT_EQ(guion.mensajes[0].texto.toStdString(),
                  QStringLiteral("La caja Caja 1 ya no tiene el dinero de esta venta: tiene %1 y quedará con -Q 10.10.\r"
                                 "¿Desea anular la Venta?")
                      .arg(saldo)
                      .toStdString());
        EXPECT_TRUE(guion.mensajes[1].texto.startsWith(QStringLiteral("Venta anulada: ")));
    }
    EXPECT_EQ(entero(QStringLiteral("SELECT Estado FROM Ventas WHERE IdMov = ?"), {ventaEfectivo}), 0);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta")).toDouble(), antes + 1);
    EXPECT_EQ(balanceCaja(kCajaA), -D("10.1"));
    const FigurasCorte despues = caja::CargarCorte(kCajaA, QDate::currentDate());
    ASSERT_FALSE(despues.kardex.isEmpty());
    EXPECT_EQ(despues.kardex.last().motivo, QStringLiteral("Anulación Venta ") + numero);
    EXPECT_EQ(despues.kardex.last().egresos, D("10.1"));
    EXPECT_EQ(despues.balance, -D("10.1"));
}

// The opening row takes the balance before the day's lowest line key and sorts just before
// that line's movement, even when an earlier movement holds later line keys.
TEST(SaldoAnterior, AntesDeLaPrimeraLineaDelDia)
{
    EXPECT_TRUE(ConSaldoAnterior({}).isEmpty());
    const QDate hoy(2024, 3, 5);
    const QList<FilaKardex> filas{{hoy, QStringLiteral("Venta"), QStringLiteral("Efectivo"), Dinero(100), Dinero(), Dinero(400), 5, 12},
                                  {hoy, QStringLiteral("Pago"), QStringLiteral("Efectivo"), Dinero(), D("20.5"), D("379.5"), 7, 10}};
    const QList<FilaKardex> r = ConSaldoAnterior(filas);
    QStringList vistas;
    for (const FilaKardex& k : r)
        vistas << QStringLiteral("%1 %2/%3 %4").arg(k.motivo).arg(k.idMovCaja).arg(k.idDetMovCaja).arg(k.saldo.aTexto(2));
    EXPECT_EQ(vistas, (QStringList{"Venta 5/12 400.00", "Saldo Anterior 6/10 400.00", "Pago 7/10 379.50"}));
    EXPECT_TRUE(r[1].pago.isEmpty());
    EXPECT_EQ(r[1].ingresos, Dinero());
    EXPECT_EQ(r[1].egresos, Dinero());
}

/// A receipt printer that records what reaches it.
struct ImpresoraGrabada : ImpresoraPOS {
    QStringList *lineas, *cortes;
    ImpresoraGrabada(QStringList* l, QStringList* c) : lineas(l), cortes(c) {}
    int Open(const QString&) override { return 0; }
    int ClaimDevice(int) override { return 0; }
    int SetDeviceEnabled(bool) override { return 0; }
    int ReleaseDevice() override { return 0; }
    int Close() override { return 0; }
    bool CapRecPresent() const override { return true; }
    bool CapJrnPresent() const override { return true; }
    bool CapRecBitmap() const override { return false; }
    bool CapRecPaperCut() const override { return true; }
    int SetCharacterSet(int) override { return 0; }
    int TransactionPrint(int, int) override { return 0; }
    int PrintNormal(int estacion, const QString& datos) override
    {
        *lineas << QStringLiteral("%1:").arg(estacion) + datos;
        return 0;
    }
    int CutPaper(int p) override
    {
        *cortes << QString::number(p);
        return 0;
    }
    int ClearOutput() override { return 0; }
    int ResultCode() const override { return 0; }
    int State() const override { return 2; }
    QString UltimoError() const override { return {}; }
};

// The count receipt: centred 33-character header lines, every denomination down to 0.01, the
// receipt station only, and a full cut.
TEST(ReciboCorte, LineasYCorte)
{
    EXPECT_EQ(AlinearTexto(QStringLiteral("CORTE DE CAJA"), 2, 33), QString(10, QLatin1Char(' ')) + QStringLiteral("CORTE DE CAJA") + QString(10, QLatin1Char(' ')));
    EXPECT_EQ(AlinearTexto(QString(40, QLatin1Char('x')), 2, 33).size(), 33);
    EXPECT_EQ(AlinearTexto(QStringLiteral("ab"), 3, 4), QStringLiteral("  ab"));
    DatosReciboCorte d;
    d.caja = QStringLiteral("Caja 1");
    d.cajero = QStringLiteral("Ana");
    d.momento = QDateTime(QDate(2024, 3, 5), QTime(13, 7));
    d.saldo = QStringLiteral(" Q 1,000.00 ");
    d.arqueo = Denominaciones();
    d.arqueo[10].cantidad = 3;
    d.arqueo[10].total = D("0.03");
    const QStringList l = LineasReciboCorte(d);
    EXPECT_EQ(l[3].left(33).trimmed(), QStringLiteral("marzo 05, 2024  PM 1:07"));
    EXPECT_EQ(l[4], QStringLiteral("Saldo: Q 1,000.00"));
    EXPECT_EQ(l[21], QStringLiteral("Q 0.01  3  Q 0.03"));
    EXPECT_TRUE(l.last().startsWith(QStringLiteral("---Ultima Linea---")));

    QStringList enviadas, cortes;
    InstalarImpresoraPOS(std::make_unique<ImpresoraGrabada>(&enviadas, &cortes));
    EXPECT_TRUE(ImprimirReciboCorte(d));
    InstalarImpresoraPOS(nullptr);
    ASSERT_FALSE(enviadas.isEmpty());
    for (const QString& e : enviadas) EXPECT_TRUE(e.startsWith(QStringLiteral("2:"))) << e.toStdString();
    EXPECT_EQ(enviadas[0], QStringLiteral("2:\x1B|N") + l[0] + QStringLiteral("\r\n"));
    EXPECT_EQ(cortes, QStringList{QStringLiteral("100")});
}

/// What a deposit slip typed key by key leaves: the box's text, the keys it refused (each said,
/// naming the box) and the number stored, 0 when the accept refuses it.
struct BoletaTecleada {
    const char* tecleado;
    const char* queda;
    int rechazos;
    qint64 guardada;
};

const BoletaTecleada kBoletas[] = {
    {"-5", "5", 1, 5},           {"0", "0", 0, 0},           {"2147483648", "214748364", 1, 214748364},
    {"9999999999", "999999999", 1, 999999999},               {"13.7", "137", 1, 137},
    {"14abc", "14", 3, 14},      {"1e3", "13", 1, 13},       {"12345678901234567890", "1234567890", 10, 1234567890},
    {"7", "7", 0, 7},            {"", "", 0, 0},
};

/// Types `c.tecleado` over the slip box (named `nombre`) of `pantalla`, checks what the box kept
/// and said, and accepts with F10: the slip stored and `exito` said, or the refusal (`pedido` for
/// nothing typed) with nothing stored. The register and account 1 move only with their lines.
void aceptarBoleta(QWidget* pantalla, QLineEdit* boleta, const QString& nombre, const BoletaTecleada& c, const QString& exito,
                   const QString& pedido)
{
    {
        prueba::DialogosGuion guion;
        for (int i = 0; i < c.rechazos; ++i) guion.responder(Respuesta::Aceptar);
        boleta->setFocus();
        boleta->selectAll();
        if (*c.tecleado) QTest::keyClicks(boleta, QString::fromLatin1(c.tecleado));
        else QTest::keyClick(boleta, Qt::Key_Delete);
        EXPECT_EQ(boleta->text(), QString::fromLatin1(c.queda));
        ASSERT_EQ(guion.mensajes.size(), c.rechazos);
        for (const auto& m : guion.mensajes)
            EXPECT_EQ(m.texto, QStringLiteral("\"%1\" admite solo números enteros de 1 a 2147483647.").arg(nombre));
    }
    const prueba::Cuadre caja = prueba::LeerCuadreCaja(kCajaA), cuenta = prueba::LeerCuadreCuenta(1);
    const int depositos = entero(QStringLiteral("SELECT COUNT(*) FROM MovCuentas"));
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(pantalla, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    if (c.guardada != 0) {
        EXPECT_TRUE(guion.mensajes[0].texto.startsWith(exito)) << guion.mensajes[0].texto.toStdString();
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM MovCuentas ORDER BY IdMovCuenta DESC LIMIT 1")).toLongLong(), c.guardada);
        EXPECT_EQ(balanceCuenta(1) - cuenta.balance, Dinero(100));
    } else {
        EXPECT_EQ(guion.mensajes[0].texto, *c.queda ? TextoNumeroInvalido(QString::fromLatin1(c.queda)) : pedido);
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM MovCuentas")), depositos);
    }
    EXPECT_TRUE(prueba::CajaCuadra(caja, kCajaA));
    EXPECT_TRUE(prueba::CuentaCuadra(cuenta, 1));
}

// The slip of "2. Depositar a Cuenta" is a document's number box: a sign, a point, a letter or a
// digit past the range is refused at its key, a 0 left in it is refused at the accept with the
// reason, and the number it holds is the slip stored (before, "-5" and "2147483648" were stored
// as typed and "13.7" or "1e3" were asked for as missing). Register and account move only with
// their lines.
TEST_P(PantallasCaja, BoletaDeUnDeposito)
{
    enCaja(0, 1000);
    frmMovCaja f;
    f.show();
    for (const BoletaTecleada& c : kBoletas) {
        SCOPED_TRACE(c.tecleado);
        f.cmbSeleccion->setCurrentIndex(f.cmbSeleccion->findText(QStringLiteral("Documentos en Caja")));
        f.cmbTipoMov->setCurrentIndex(f.cmbTipoMov->findText(QStringLiteral("2. Depositar a Cuenta")));
        ASSERT_TRUE(f.txtDeposito->isVisible());
        f.txtEfectivo->selectAll();
        QTest::keyClicks(f.txtEfectivo, QStringLiteral("100"));
        const QString nombre = QStringLiteral("Número de Boleta de Depósito");
        aceptarBoleta(&f, f.txtDeposito, nombre, c, QStringLiteral("Movimiento guardado: "), nombre);
    }
}

// The closing's deposit to an account takes its slip as the movement's deposit does: refused at
// the key, a 0 refused with the reason, and the slip stored as the box holds it (before, any
// number was stored and the rest asked for as missing). The register and the account move only
// with their lines.
TEST_P(PantallasCaja, BoletaDeUnCorteACuenta)
{
    frmCorteCaja f;
    f.show();
    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    f.cmbSeleccion->setCurrentIndex(1);
    emit f.cmbSeleccion->activated(1);
    ASSERT_TRUE(f.txtDeposito->isVisible());
    EXPECT_EQ(f.txtDeposito->text(), QString());
    for (const BoletaTecleada& c : kBoletas) {
        SCOPED_TRACE(c.tecleado);
        if (balanceCaja(kCajaA).esCero()) enCaja(0, 100);
        f.CargarCorte();
        f.Contar(0, 1);
        ASSERT_EQ(f.MtxtTotal[2]->text(), QStringLiteral("100.00"));
        aceptarBoleta(&f, f.txtDeposito, QStringLiteral("Número de depósito"), c, QStringLiteral("Operación realizada con éxito."),
                      QStringLiteral("Ingrese número de depósito."));
        EXPECT_EQ(balanceCaja(kCajaA), c.guardada != 0 ? Dinero() : Dinero(100));
    }
}

// "Total Documentos" is the sum of the documents ticked, not a box to type in: what the closing
// takes out is what its page shows (before, a typed 50 raised "Total Egreso" while the closing
// took out only the cash).
TEST_P(PantallasCaja, ElTotalDeDocumentosEsElDeLosMarcados)
{
    enCaja(0, 100);
    enCaja(7, 40);
    frmCorteCaja f;
    f.show();
    QTest::mouseClick(f.lblDocumentos[1], Qt::LeftButton);
    f.MtxtTotal[1]->setFocus();
    f.MtxtTotal[1]->selectAll();
    QTest::keyClicks(f.MtxtTotal[1], QStringLiteral("50"));
    EXPECT_TRUE(f.MtxtTotal[1]->isReadOnly());
    EXPECT_EQ(f.MtxtTotal[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(f.MtxtTotal[2]->text(), QStringLiteral("0"));
    f.Seleccionar(0, true);
    f.Contar(0, 1);
    EXPECT_EQ(f.MtxtTotal[1]->text(), QStringLiteral("40.00"));
    EXPECT_EQ(f.MtxtTotal[2]->text(), QStringLiteral("140.00"));
    f.cmbSeleccion->setCurrentIndex(2);
    emit f.cmbSeleccion->activated(2);
    const prueba::Cuadre antes = prueba::LeerCuadreCaja(kCajaA);
    prueba::DialogosGuion guion;
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Operación realizada con éxito."));
    EXPECT_EQ(balanceCaja(kCajaA), Dinero());
    EXPECT_TRUE(prueba::CajaCuadra(antes, kCajaA));
}

ZELBO_INSTANCIAR_BD(PantallasCaja);

} // namespace

// The tabs of "Corte de Caja" are as tall as their captions however tall the window: the room
// to spare goes to the page shown, and a click on a tab still shows its page.
TEST_P(PantallasCaja, PestanasDelCorteDelAltoDeSuTitulo)
{
    enCaja(0, 700);
    frmCorteCaja f;
    f.show();
    for (int alto : {f.height(), 900}) {
        SCOPED_TRACE(alto);
        f.resize(f.width(), alto);
        QCoreApplication::processEvents();
        std::vector<QLabel*> pestanas(std::begin(f.lblDocumentos), std::end(f.lblDocumentos));
        pestanas.insert(pestanas.end(), std::begin(f.lblDetalle), std::end(f.lblDetalle));
        for (QLabel* pestana : pestanas) {
            SCOPED_TRACE(pestana->text().toStdString());
            EXPECT_TRUE(pestana->isVisible());
            EXPECT_LE(pestana->height(), pestana->sizeHint().height());
        }
    }
    QTest::mouseClick(f.lblDocumentos[2], Qt::LeftButton);
    EXPECT_TRUE(f.dgrRpt->isVisible());
    EXPECT_FALSE(f.dgrMonedas->isVisible());
}
