// The reprint screen: stored sales found by date and by number (never annulled ones, quotations
// or sales still waiting at the cash desk), shown with their stored amounts, and printed again
// with the reason an authorised register asks for and logs.

#include "CajeroPrueba.h"
#include "PlantillaPrueba.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "devices/ImpresoraRecibos.h"
#include "sales/frmReimpresion.h"
#include "support/OperacionesPrueba.h"
#include "support/PrimeraImpresion.h"

#include <QHeaderView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace zelbo;

// Named: the test classes gtest derives from the fixture live outside this file's scope.
namespace reimpresion {

class Reimpresion : public prueba::PruebaCajero {
protected:
    void SetUp() override
    {
        PruebaCajero::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        hoy = QDate::currentDate();
        contado = venta({.lineas = {{1, 3, "10"}}, .descuento = "1", .estado = 1, .idDocRg = 2, .nDoc = 100});
        venta({.lineas = {{1, 1, "5"}}, .estado = 0, .idDocRg = 2, .nDoc = 101});
        venta({.lineas = {{1, 1, "5"}}, .estado = 3, .idDocRg = 2});
        venta({.lineas = {{1, 1, "5"}}, .estado = 4, .idDocRg = 2, .nDoc = 102});
        venta({.lineas = {{1, 1, "5"}}, .estado = 1, .idDocRg = 1});
        ayer = venta({.idCliente = 3, .lineas = {{1, 2, "8"}}, .estado = 1, .idDocRg = 2, .nDoc = 103, .fecha = hoy.addDays(-1)});
        // The cash sale kept 9.00 in register 1; yesterday's went on credit.
        const int idMov = ValorSql(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {contado}).toInt();
        prueba::ops::lineaCaja(prueba::ops::movCaja(idMov, 1, 1, QStringLiteral("Pago")), 0, 1, D("9"), 1);
    }
    void TearDown() override
    {
        delete frm.data();
        PruebaCajero::TearDown();
    }
    frmReimpresion& abrir()
    {
        frm = new frmReimpresion;
        frm->show();
        return *frm;
    }
    /// A receipt layout for the document "Factura" of this screen, and raw receipts into a file.
    QString impresoraDeRecibos()
    {
        plantilla::Plantilla p;
        p.encabezado = prueba::encabezado(286);
        p.elementos = {prueba::elemento(QStringLiteral("MI TIENDA")), prueba::elemento(QStringLiteral("FinEncabezado")),
                       prueba::elemento(QStringLiteral("Descripción"), QStringLiteral("mshVenta"), 156, 10),
                       prueba::elemento(QStringLiteral("InicioPie")), prueba::elemento(QStringLiteral("Gracias"))};
        const QString archivo = carpeta() + QStringLiteral("/ticket.qib");
        EXPECT_TRUE(plantilla::Escribir(archivo, p));
        const QString sub = QStringLiteral("Reimpresión\\Factura");
        GuardarRegistro(QStringLiteral("Quib"), archivo, 3, sub);
        const QString salida = carpeta() + QStringLiteral("/recibos.bin");
        GuardarRegistro(QStringLiteral("Printer"), salida, 3, sub);
        blImpresoraGen = true;
        return salida;
    }
    static QString leer(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    static QString celda(const QTableWidget* t, int f, int c) { return t->item(f, c) ? t->item(f, c)->text() : QString(); }
    /// Log rows of reprints (the sales' own rows carry the same code).
    static int registros()
    {
        return ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Tablas = '2,4' AND IdLLave = 0 AND Descripcion LIKE ?"),
                        {QStringLiteral("Reimpresi%")})
            .toInt();
    }

    QDate hoy;
    int contado = 0, ayer = 0;
    QPointer<frmReimpresion> frm;
};

} // namespace reimpresion
using namespace reimpresion;

// By date: only the station's document, without annulled, waiting or quoted sales; the amounts
// as stored; a date without sales leaves a cleared screen with the document's counter.
TEST_P(Reimpresion, PorFecha)
{
    frmReimpresion& f = abrir();
    ASSERT_EQ(f.dltEnCola->count(), 1);
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Ana López"));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("100"));
    EXPECT_EQ(celda(f.mshVenta, 0, 0), QStringLiteral("3"));
    EXPECT_EQ(celda(f.mshVenta, 0, 2), QStringLiteral("3.33"));
    EXPECT_EQ(celda(f.mshVenta, 0, 4), QStringLiteral("10.00"));
    EXPECT_EQ(f.txtSubTotal1->text(), QStringLiteral("10.00"));
    EXPECT_EQ(f.txtDesc->text(), QStringLiteral("1.00"));
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("9.00"));

    f.dtpFecha->setDate(hoy.addDays(-1));
    ASSERT_EQ(f.dltEnCola->count(), 1);
    EXPECT_EQ(f.txtCliente->text(), QStringLiteral("Luis Pérez"));
    EXPECT_EQ(f.txtDesc->text(), QStringLiteral("0.00"));

    f.dtpFecha->setDate(hoy.addDays(-5));
    EXPECT_EQ(f.dltEnCola->count(), 0);
    EXPECT_EQ(f.txtCliente->text(), QString());
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("100"));
}

// By number, within the station's own document only.
TEST_P(Reimpresion, PorNumero)
{
    frmReimpresion& f = abrir();
    struct Caso {
        const char* numero;
        QString cliente; ///< empty: not found
    };
    const Caso casos[] = {{"103", QStringLiteral("Luis Pérez")}, {"101", QString()}, {"102", QString()}, {"100", QStringLiteral("Ana López")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        f.txtDocRg->clear();
        QTest::keyClicks(f.txtDocRg, QString::fromLatin1(c.numero));
        QTest::keyClick(f.txtDocRg, Qt::Key_Return);
        EXPECT_EQ(f.txtCliente->text(), c.cliente);
        EXPECT_EQ(f.dltEnCola->count(), 0);
        if (c.cliente.isEmpty()) { EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("100")); }
    }
    EXPECT_EQ(f.dtpFecha->date(), hoy);

    lnDocVenta = 3;
    f.txtDocRg->clear();
    QTest::keyClicks(f.txtDocRg, QStringLiteral("103"));
    QTest::keyClick(f.txtDocRg, Qt::Key_Return);
    EXPECT_EQ(f.txtCliente->text(), QString());
}

// An authorised register with a receipt printer: no reason, no reprint; with one, a receipt
// marked as a reprint showing the cash the sale kept, and exactly one log row.
TEST_P(Reimpresion, RazonYRegistroDelRecibo)
{
    blEquipoAutorizado = true;
    inCaja = 1;
    const QString salida = impresoraDeRecibos();
    frmReimpresion& f = abrir();
    guion->responder(Respuesta::Aceptar);
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Debe ingresar la razón de reimpresión. ")});
    EXPECT_EQ(registros(), 0);
    EXPECT_TRUE(leer(salida).isEmpty());

    QTest::keyClicks(f.txtRazon, QStringLiteral("Cliente la perdio"));
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    EXPECT_EQ(registros(), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Descripcion FROM Movimientos WHERE Descripcion LIKE ?"), {QStringLiteral("Reimpresi%")})
                  .toString(),
              QStringLiteral("Reimpresión de la Venta con Factura No.100 por 9.00. Razón: Cliente la perdio"));
    const QString recibo = leer(salida);
    EXPECT_TRUE(recibo.contains(QStringLiteral("-----REIMPRESION-----")));
    EXPECT_TRUE(recibo.contains(QStringLiteral("Arroz @ 3.33"))) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains(QStringLiteral("Efectivo:"))) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains(QStringLiteral("Q9.00")));

    // A sale on credit kept no cash: its receipt shows none.
    const qsizetype antes = recibo.size();
    f.dtpFecha->setDate(hoy.addDays(-1));
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    EXPECT_EQ(registros(), 2);
    const QString credito = leer(salida).mid(antes);
    EXPECT_TRUE(credito.contains(QStringLiteral("-----REIMPRESION-----")));
    EXPECT_FALSE(credito.contains(QStringLiteral("Efectivo:"))) << credito.toStdString();
}

// A reprint whose log row cannot be written is not printed: the error is shown and the screen
// stays open for another try.
TEST_P(Reimpresion, RegistroQueFallaNoImprime)
{
    blEquipoAutorizado = true;
    inCaja = 1;
    const QString salida = impresoraDeRecibos();
    frmReimpresion& f = abrir();
    QTest::keyClicks(f.txtRazon, QStringLiteral("Cliente la perdio"));
    sql(esSqlite() ? QStringLiteral("DROP TABLE Movimientos") : QStringLiteral("DROP TABLE Movimientos CASCADE"));
    guion->responder(Respuesta::Aceptar);
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].titulo, QStringLiteral("Error"));
    EXPECT_TRUE(leer(salida).isEmpty());
    EXPECT_TRUE(f.isVisible());
}

// Without a receipt printer the layout document is printed: the reason is still asked, nothing
// is logged.
TEST_P(Reimpresion, DocumentoSinRegistro)
{
    blEquipoAutorizado = true;
    inCaja = 1;
    impresoraDeRecibos();
    blImpresoraGen = false;
    frmReimpresion& f = abrir();
    QTest::keyClicks(f.txtRazon, QStringLiteral("Copia"));
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    EXPECT_EQ(registros(), 0);
    EXPECT_TRUE(mensajes().isEmpty());
}

// With no printer installed, "Imprimir" on the shipped sale layout says what is missing and the
// print dialog's PDF file takes the document.
TEST_P(Reimpresion, SinImpresoraSeImprimeAPdf)
{
    prueba::PrimeraImpresion inicial(carpeta());
    const QString sub = QStringLiteral("Reimpresión\\Factura");
    const QString venta = QDir(carpeta()).filePath(QStringLiteral("datos/") + prueba::PrimeraImpresion::nombre(plantilla::DocumentoInicial::Venta));
    GuardarRegistro(QStringLiteral("Quib"), venta, 3, sub);
    GuardarRegistro(QStringLiteral("Printer"), QStringLiteral("Impresora que no existe"), 3, sub);
    const QString pdf = QDir(carpeta()).filePath(QStringLiteral("reimpresa.pdf"));
    guion->responder(Respuesta::Aceptar);
    guion->alAbrir([pdf](QDialog& d) {
        static_cast<QPrintDialog&>(d).printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    frmReimpresion& f = abrir();
    QTest::mouseClick(f.btnPrint, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay una impresora instalada o disponible para imprimir.\r"
                                                     "Elija una impresora o un archivo PDF.")});
    EXPECT_EQ(guion->modales, QStringList{QStringLiteral("dlgImpresora")});
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(inicial.impresos.size(), 2);
}

// However narrow the window, the detail shows its price and amount columns whole.
TEST_P(Reimpresion, PrecioEImporteSinCortar)
{
    frmReimpresion& f = abrir();
    for (int ancho : {640, 900}) {
        SCOPED_TRACE(ancho);
        f.resize(ancho, f.height());
        QCoreApplication::processEvents();
        const int finImporte = f.mshVenta->columnViewportPosition(4) + f.mshVenta->columnWidth(4);
        EXPECT_LE(finImporte, f.mshVenta->viewport()->width());
        EXPECT_GE(f.mshVenta->columnWidth(2), 100);
        EXPECT_GE(f.mshVenta->columnWidth(4), 120);
    }
}

// Each caption of the detail stands over its own figures, whatever the window's width: the
// captions are the grid's header, and no line of spaced captions is drawn above it.
TEST_P(Reimpresion, TitulosSobreSusColumnas)
{
    frmReimpresion& f = abrir();
    auto* cabecera = f.mshVenta->horizontalHeader();
    for (int ancho : {640, 900}) {
        SCOPED_TRACE(ancho);
        f.resize(ancho, f.height());
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.lblDetalle->isVisible());
        ASSERT_TRUE(cabecera->isVisible());
        QStringList titulos;
        for (int c = 0; c < f.mshVenta->columnCount(); ++c) {
            if (f.mshVenta->isColumnHidden(c)) continue;
            titulos << f.mshVenta->model()->headerData(c, Qt::Horizontal).toString() + QLatin1Char('=')
                           + celda(f.mshVenta, 0, c);
        }
        EXPECT_EQ(titulos, (QStringList{"Cantidad=3", "Descripción=Arroz", "Precio U.=3.33", "Importe=10.00"}));
    }
}

ZELBO_INSTANCIAR_BD(Reimpresion);
