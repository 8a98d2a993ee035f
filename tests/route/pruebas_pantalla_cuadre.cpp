// "Cuadre de Rutero" driven as the user drives it: from the menu, the seller and the dates,
// the grid's cells typed, F10, the money settlement asked for after the commit, and the same
// range read back read-only.

#include "CuadrePrueba.h"
#include "core/Registro.h"
#include "route/PantallasRuta.h"
#include "route/frmCuadreVendedor.h"
#include "sales/frmVentas.h"
#include "shell/PantallasMenu.h"
#include "support/MenuPrueba.h"
#include "ui/EntradasRuta.h"
#include "ui/GridLineas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class PantallaCuadre : public prueba::PruebaCuadre {
protected:
    void SetUp() override
    {
        PruebaCuadre::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarPantallasRuta();
        RegistrarCuadreMonetario([this](QWidget*, int id, const QString& vendedor, const QDate& fecha) {
            // What the money screen would find: the goods already committed, settled in goods only.
            monetario << QStringLiteral("%1|%2|%3|%4")
                             .arg(id)
                             .arg(vendedor, fecha.toString(Qt::ISODate))
                             .arg(entero(QStringLiteral("SELECT Estado FROM CuadreVendedores WHERE IdVendedor = ?"), {id}));
        });
    }
    void TearDown() override
    {
        RegistrarCuadreMonetario({});
        OlvidarPantallas();
        DescargarMnu();
        PruebaCuadre::TearDown();
    }
    static frmCuadreVendedor* abierta()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmCuadreVendedor*>(w); c && c->isVisible()) return c;
        return nullptr;
    }
    static QStringList celdas(const frmCuadreVendedor& f)
    {
        QStringList r;
        const ModeloLineas* m = f.dgrCuadre->modelo();
        for (int i = 0; i < m->rowCount() && m->usada(i); ++i) {
            QStringList c;
            for (int col : {ColCuadre::Producto, ColCuadre::Consignado, ColCuadre::Devolucion, ColCuadre::Diferencia,
                            ColCuadre::Vendido, ColCuadre::Precio, ColCuadre::Monto})
                c << m->celda(i, col);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    /// Ten Jugo consigned from the room today, four sold at the truck, priced 12; the settlement
    /// opened from the menu (the dialog seam must be in place).
    static frmCuadreVendedor* abrirConVentas()
    {
        const QDate hoy = QDate::currentDate();
        existencia(1, 500, 0, 1, 50);
        consignarDeSala(hoy, 10);
        vender(hoy, 500, 0, 4);
        precio(70, 500, 0, 12);
        prueba::ElegirDelMenu("mnuOperacion", "sbmOpCV");
        return abierta();
    }
    /// Returns into "Sala Central", changes into "Bodega Norte".
    static void destinos(frmCuadreVendedor& f)
    {
        f.dcbDestino->setFocus();
        QTest::keyClick(f.dcbDestino, Qt::Key_Home);
        f.dcbDestino2->setFocus();
        QTest::keyClick(f.dcbDestino2, Qt::Key_End);
    }
    static void elegirSiguiente(QComboBox* c)
    {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Down);
    }

    QStringList monetario;
};

// Consigned through the consignment posting, partly invoiced; the settlement from the menu:
// a return lowered and a change entered, F10; then the same range shows read-only.
TEST_P(PantallaCuadre, DeLaConsignacionAlCuadreYDeVuelta)
{
    const QDate hoy = QDate::currentDate();
    prueba::DialogosGuion guion;
    frmCuadreVendedor* f = abrirConVentas();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    destinos(*f);
    ASSERT_EQ(f->dcbDestino->currentData().toInt(), 1);
    ASSERT_EQ(f->dcbDestino2->currentData().toInt(), 2);
    elegirSiguiente(f->dcbVendedor);
    ASSERT_EQ(f->dcbVendedor->currentText(), QStringLiteral("Rudy Ruta"));
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(celdas(*f), (QStringList{"Jugo|10|6|0|4|12.00|0.00"}));

    prueba::TeclearCelda(f->dgrCuadre, 0, ColCuadre::Devolucion, QStringLiteral("3"));
    prueba::TeclearCelda(f->dgrCuadre, 0, ColCuadre::Diferencia, QStringLiteral("1"));
    EXPECT_EQ(celdas(*f), (QStringList{"Jugo|10|3|1|6|12.00|24.00"}));
    EXPECT_EQ(f->txtVendido->text(), QStringLiteral("Q 24.00"));
    EXPECT_EQ(f->txtDiferencia->text(), QStringLiteral("Q 12.00"));

    QTest::keyClick(f->dgrCuadre, Qt::Key_F10);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(monetario, (QStringList{QStringLiteral("5|Rudy Ruta|%1|1").arg(hoy.toString(Qt::ISODate))}));
    const int idMov = entero(QStringLiteral("SELECT IdMov FROM CuadreVendedores WHERE IdVendedor = 5"));
    EXPECT_EQ(f->plnIdMov, idMov);
    EXPECT_EQ(existencias(9), (QStringList{"500|0|0"}));
    EXPECT_EQ(existencias(1), (QStringList{"500|0|43"})); // 50 - 10 consigned + 3 returned
    EXPECT_EQ(existencias(2), (QStringList{"500|0|1"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT DetalleVenta.IdProSer, DetalleVenta.Cantidad, DetalleVenta.Monto, Ventas.Monto FROM Ventas "
                                   "JOIN DetalleVenta ON DetalleVenta.IdVenta = Ventas.IdVenta WHERE Ventas.IdMov = ?"),
                    {idMov}),
              (QStringList{"500|2|24|24"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Estado, Diferencia FROM CuadreVendedores")), (QStringList{"1|12"}));

    // Cleared and chosen again: the range is settled, shown with its own amounts, read-only.
    QTest::keyClick(f->dgrCuadre, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(celdas(*f), QStringList());
    guion.responder(Respuesta::Aceptar);
    elegirSiguiente(f->dcbVendedor);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Ya se realizaron cuadres en \r\neste rango de fechas."));
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(f->plnIdMov, idMov);
    EXPECT_EQ(celdas(*f), (QStringList{"Jugo|10|3|1|6|12.00|24.00"}));
    f->dgrCuadre->setFocus();
    f->dgrCuadre->setCurrentIndex(f->dgrCuadre->model()->index(0, ColCuadre::Devolucion));
    QTest::keyClick(f->dgrCuadre, Qt::Key_1);
    EXPECT_EQ(f->dgrCuadre->editorAbierto(), nullptr);

    // Esc and "Aceptar" on a stored settlement post nothing.
    opcion(guion, 0);
    QTest::keyClick(f->dgrCuadre, Qt::Key_Escape);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM CuadreVendedores")), 1);
    EXPECT_EQ(guion.mensajes.size(), 1);
}

// The Factura's number is taken by another station's consignment while the settlement is open:
// F10 stores the next free one and says so after the commit.
TEST_P(PantallaCuadre, NumeroTomadoMientrasSeCuadra)
{
    prueba::DialogosGuion guion;
    frmCuadreVendedor* f = abrirConVentas();
    ASSERT_NE(f, nullptr);
    destinos(*f);
    elegirSiguiente(f->dcbVendedor);
    ASSERT_EQ(f->txtDocRg->text().toLongLong(), 40);
    sql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                       "VALUES (900, 900, 1, 2, 40, CURRENT_DATE, 'Consignación', 2, 1)"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f->dgrCuadre, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("La Factura se guardó con el No. 41: el No. 40 ya lo había tomado otro documento."));
    EXPECT_EQ(filas(QStringLiteral("SELECT NDoc FROM Ventas WHERE IdDocRg = 2")), QStringList{"41"});
}

// The truck got its goods from two lots of the room; what comes back at the settlement enters
// the lots it left the truck from, quantity by quantity: the returns into "Sala Central", the
// change into "Bodega Norte", no unit in the general lot (whose expiry would replace theirs).
TEST_P(PantallaCuadre, LaDevolucionVuelveASusLotes)
{
    const QDate hoy = QDate::currentDate();
    existencia(1, 500, 0, 3, 4);  // L-ENE, the first to expire
    existencia(1, 500, 0, 2, 12); // L-MAR
    consignarDeSala(hoy, 10);
    precio(70, 500, 0, 12);
    const QString lotes = QStringLiteral("SELECT IdPVenta, IdLote, Existencia FROM ExistenciaPVenta WHERE IdProducto = 500 "
                                         "AND Existencia <> 0 ORDER BY IdPVenta, IdLote");
    ASSERT_EQ(filas(lotes), (QStringList{"1|2|6", "9|2|6", "9|3|4"}));

    prueba::DialogosGuion guion;
    prueba::ElegirDelMenu("mnuOperacion", "sbmOpCV");
    frmCuadreVendedor* f = abierta();
    ASSERT_NE(f, nullptr);
    f->dcbDestino->setFocus();
    QTest::keyClick(f->dcbDestino, Qt::Key_Home);
    f->dcbDestino2->setFocus();
    QTest::keyClick(f->dcbDestino2, Qt::Key_End);
    elegirSiguiente(f->dcbVendedor);
    ASSERT_EQ(f->dcbVendedor->currentText(), QStringLiteral("Rudy Ruta"));
    prueba::TeclearCelda(f->dgrCuadre, 0, ColCuadre::Devolucion, QStringLiteral("7"));
    prueba::TeclearCelda(f->dgrCuadre, 0, ColCuadre::Diferencia, QStringLiteral("1"));
    QTest::keyClick(f->dgrCuadre, Qt::Key_F10);
    ASSERT_FALSE(f->btnAceptar->isEnabled());

    // Out of the truck 4 of L-ENE and 4 of L-MAR; the 2 sold leave L-MAR.
    EXPECT_EQ(filas(lotes), (QStringList{"1|2|9", "1|3|4", "2|2|1"}));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM ExistenciaPVenta WHERE IdProducto = 500 AND IdLote = 1 AND IdPVenta IN (1, 2)")), 0);
}

// The editing rules: a new start date begins a one-day range; a line all invoiced takes no
// return but takes a change; a return beyond what was not invoiced is refused; a change that
// leaves less than nothing sold goes back to 0.
TEST_P(PantallaCuadre, ReglasDeEdicion)
{
    consignar(D, 500, 0, 5);
    vender(D, 500, 0, 5);
    consignar(D, 501, 0, 24);
    prueba::DialogosGuion guion;
    frmCuadreVendedor f;
    MostrarAlFrente(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.dtpFecha2->setDate(D.addDays(3));
    f.dtpFecha->setDate(D);
    EXPECT_EQ(f.dtpFecha2->date(), D);
    elegirSiguiente(f.dcbVendedor);
    ASSERT_EQ(celdas(f), (QStringList{"Galleta|2|2|0|0|0.00|0.00", "Jugo|5|0|0|5|0.00|0.00"}));

    guion.responder(Respuesta::Aceptar);
    f.dgrCuadre->setFocus();
    f.dgrCuadre->setCurrentIndex(f.dgrCuadre->model()->index(1, ColCuadre::Devolucion));
    QTest::keyClick(f.dgrCuadre, Qt::Key_1);
    EXPECT_EQ(f.dgrCuadre->editorAbierto(), nullptr);
    prueba::TeclearCelda(f.dgrCuadre, 1, ColCuadre::Diferencia, QStringLiteral("2"));

    guion.responder(Respuesta::Aceptar);
    prueba::TeclearCelda(f.dgrCuadre, 0, ColCuadre::Devolucion, QStringLiteral("3"));
    guion.responder(Respuesta::Aceptar);
    prueba::TeclearCelda(f.dgrCuadre, 0, ColCuadre::Diferencia, QStringLiteral("0.5"));
    EXPECT_EQ(celdas(f), (QStringList{"Galleta|2|2|0|0|0.00|0.00", "Jugo|5|0|2|3|0.00|0.00"}));
    QStringList mensajes;
    for (const auto& m : guion.mensajes) mensajes << m.texto + QLatin1Char('|') + m.titulo;
    EXPECT_EQ(mensajes, (QStringList{"Ninguna devolución posible. |Cuadre", "Devolución fuera de rango. |Cuadre",
                                     "Valor fuera de rango.|"}));
}

// Opened by the sales screen it runs in the background mode: Cancel clears and hides it.
TEST_P(PantallaCuadre, CancelarEnSegundoPlanoLaOculta)
{
    prueba::DialogosGuion guion;
    QWidget* w = CrearPantallaRegistrada(QStringLiteral("frmCuadreVendedor"));
    ASSERT_NE(w, nullptr);
    auto* f = qobject_cast<frmCuadreVendedor*>(w);
    ASSERT_NE(f, nullptr);
    f->setProperty("SegundoPlano", true);
    auto* v = f->findChild<QComboBox*>(QStringLiteral("dcbVendedor"));
    v->setCurrentIndex(v->findData(5));
    f->show();
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    EXPECT_TRUE(f->Cancelo);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->dcbVendedor->currentIndex(), -1);
    delete f;
}

// The sales screen in route-seller mode: "Cuadre Rutero" opens an instance of its own, the
// seller chosen and his lines loaded, without the minimise button; Cancel returns to the sale,
// and the destination chosen there is kept for the next time.
TEST_P(PantallaCuadre, DesdeLaPantallaDeVentas)
{
    consignar(QDate::currentDate(), 500, 0, 10);
    prueba::DialogosGuion guion;
    auto* ventas = new frmVentas;
    ventas->lnIdRutero = 5;
    ventas->pblEsRutero = true;
    guion.alAbrir([](QDialog& d) {
        auto& m = static_cast<frmMenu&>(d);
        for (int k = 0; k < m.cantidadOpciones(); ++k)
            if (m.optOpcion(k)->text() == QStringLiteral("Cuadre Rutero")) m.seleccionar(k);
        QTest::keyClick(&m, Qt::Key_Return);
        return m.result();
    });
    QStringList visto;
    QString destino;
    guion.alAbrir([&](QDialog& d) {
        auto* f = d.findChild<frmCuadreVendedor*>();
        if (!f) return int(QDialog::Rejected);
        visto << d.objectName() << f->dcbVendedor->currentText() << QString::number(f->btnMin->isHidden()) << celdas(*f);
        QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
        visto << QString::number(d.result());
        // Chosen after the screen was cleared; the frame then goes without closing it.
        elegirSiguiente(f->dcbDestino);
        destino = f->dcbDestino->currentData().toString();
        return d.result();
    });
    ventas->MenuRutero();
    delete ventas;
    EXPECT_EQ(visto, (QStringList{"frmCuadreVendedor", "Rudy Ruta", "1", "Jugo|10|10|0|0|0.00|0.00", "0"}));
    // The frame went with its screen unclosed: the destination chosen is still kept.
    EXPECT_FALSE(destino.isEmpty());
    EXPECT_EQ(LeerRegistro(QStringLiteral("Ingreso1"), 3, QStringLiteral("Cuadre de Productos")), destino);
}

ZELBO_INSTANCIAR_BD(PantallaCuadre);

} // namespace
