// The points-of-sale catalogue: the kinds offered, looking up and creating by name, the name
// rules, a change of kind only, and the deletion with what holds it back.

#include "RutaPrueba.h"
#include "route/PuntosVenta.h"
#include "route/frmBodPVenta.h"
#include "stock/frmTraspasos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace zelbo;
using namespace zelbo::ruta;

namespace {

class PuntosVenta : public prueba::PruebaRuta {
protected:
    void TearDown() override
    {
        f.reset();
        PruebaRuta::TearDown();
    }
    frmBodPVenta& abrir()
    {
        f = std::make_unique<frmBodPVenta>();
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return *f;
    }
    void buscar(int id, const QString& nombre, const QString& respuestaLista)
    {
        respuesta(id, respuestaLista);
        f->txtNombre->setFocus();
        f->txtNombre->setText(nombre);
        QTest::keyClick(f->txtNombre, Qt::Key_Return);
    }
    static QStringList puntos() { return filas(QStringLiteral("SELECT IdPVenta, PVenta, TipoPv, Estado FROM PVentas ORDER BY IdPVenta")); }
    std::unique_ptr<frmBodPVenta> f;
};

// The kinds follow the workshop preference; "Sala de Venta" is chosen at the start.
TEST_P(PuntosVenta, TiposOfrecidos)
{
    for (const bool taller : {false, true}) {
        blTaller = taller;
        frmBodPVenta b;
        QStringList tipos;
        for (int i = 0; i < b.cmbBodegas->count(); ++i) tipos << b.cmbBodegas->itemText(i);
        EXPECT_EQ(tipos, taller ? QStringList({QStringLiteral("Bodega"), QStringLiteral("Sala de Venta"), QStringLiteral("Taller")})
                                : QStringList({QStringLiteral("Bodega"), QStringLiteral("Sala de Venta")}));
        EXPECT_EQ(b.cmbBodegas->currentText(), QStringLiteral("Sala de Venta"));
    }
}

// A new warehouse takes the first free key; the name is looked up within the kind, created
// after "Sí", trimmed and stored with its log row.
TEST_P(PuntosVenta, CrearConPrimeraClaveLibre)
{
    sql(QStringLiteral("INSERT INTO PVentas VALUES (4, 'Taller Sur', 3, 1)"));
    prueba::DialogosGuion guion;
    abrir();
    f->cmbBodegas->setCurrentIndex(0);
    guion.responder(Respuesta::Si);
    buscar(0, QStringLiteral("  Bodega d'Este "), QStringLiteral("  Bodega d'Este "));
    EXPECT_EQ(busquedas, QStringList{QStringLiteral("25:Bodega d'Este ~1")});
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("No existe la Bodega\r  Bodega d'Este \r¿Desea crearla?"));
    EXPECT_TRUE(f->chkHabil->isChecked());
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(puntos().value(2), QStringLiteral("3|Bodega d´Este|1|1"));
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("3|22|Creación de Bodega Bodega d´Este")});
    EXPECT_TRUE(f->txtNombre->text().isEmpty());

    // "No" leaves the screen empty. A name typed and left without Enter stays, and Aceptar
    // looks it up and offers to create it rather than dropping it.
    guion.responder(Respuesta::No);
    buscar(0, QStringLiteral("Otra"), QStringLiteral("Otra"));
    EXPECT_TRUE(f->txtNombre->text().isEmpty());
    EXPECT_FALSE(f->lblNueva);
    QTest::keyClicks(f->txtNombre, QStringLiteral("Suelta"));
    f->cmbBodegas->setFocus();
    QTest::keyClick(f->cmbBodegas, Qt::Key_Down); // "Sala de Venta"
    EXPECT_EQ(f->txtNombre->text(), QStringLiteral("Suelta"));
    respuesta(0, QStringLiteral("Suelta"));
    guion.responder(Respuesta::Si);
    QTest::mouseClick(f->btnAceptar, Qt::LeftButton);
    EXPECT_EQ(guion.mensajes.last().texto, QStringLiteral("No existe la Sala de Venta\rSuelta\r¿Desea crearla?"));
    EXPECT_EQ(puntos().value(4), QStringLiteral("5|Suelta|2|1"));
    EXPECT_TRUE(f->txtNombre->text().isEmpty());
}

// A transfer screen left open offers a warehouse created meanwhile.
TEST_P(PuntosVenta, PantallaAbiertaOfreceLaNueva)
{
    prueba::DialogosGuion guion;
    frmTraspasos t;
    t.show();
    ASSERT_LT(t.dcbDestino->findText(QStringLiteral("Norte")), 0);
    abrir();
    f->cmbBodegas->setCurrentIndex(0);
    guion.responder(Respuesta::Si);
    buscar(0, QStringLiteral("Norte"), QStringLiteral("Norte"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_GE(t.dcbOrigen->findText(QStringLiteral("Norte")), 0);
    EXPECT_GE(t.dcbDestino->findText(QStringLiteral("Norte")), 0);
}

// A name any point of sale has, of any kind or a route seller's truck, is refused, trimmed and
// whatever its case; the point of sale's own name passes.
TEST_P(PuntosVenta, NombresOcupados)
{
    sql(QStringLiteral("INSERT INTO PVentas VALUES (7, 'Camión Juan', -3, 1)"));
    struct Caso {
        int id;
        const char* nombre;
        const char* mensaje;
    } casos[] = {
        {0, "  bodega norte ", "Ya existe la Sala de Venta\rbodega norte"},
        {0, "CAMIÓN JUAN", "Ya existe la Sala de Venta\rCAMIÓN JUAN"},
        {0, "   ", "Nombre de la Sala de Venta"},
        {2, "Bodega Norte", ""},
        {0, "Bodega_Norte", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DatosPVenta d;
        d.idPVenta = c.id;
        d.nueva = c.id == 0;
        d.nombre = QString::fromUtf8(c.nombre);
        d.tipoTexto = QStringLiteral("Sala de Venta");
        EXPECT_EQ(ValidarPVenta(d).mensaje, QString::fromUtf8(c.mensaje));
    }
}

// Only the kind changed is saved with the new kind; an unchanged Aceptar writes nothing.
TEST_P(PuntosVenta, CambioDeTipoYAceptarSinCambios)
{
    prueba::DialogosGuion guion;
    abrir();
    buscar(1, QStringLiteral("Sala"), QStringLiteral("Sala Central"));
    EXPECT_TRUE(f->lblCargada);
    EXPECT_TRUE(f->btnEliminar->isEnabled());
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_TRUE(bitacora().isEmpty());
    EXPECT_FALSE(f->lblCargada);

    buscar(1, QStringLiteral("Sala"), QStringLiteral("Sala Central"));
    f->cmbBodegas->setFocus();
    QTest::keyClick(f->cmbBodegas, Qt::Key_Up);
    EXPECT_TRUE(f->lblModificado);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(puntos().value(0), QStringLiteral("1|Sala Central|1|1"));
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("1|22|Actualización de Bodega Sala Central")});
}

// A point of sale that stock or a register names stays; a free one goes, logged without a key.
TEST_P(PuntosVenta, Eliminacion)
{
    sql(QStringLiteral("INSERT INTO ExistenciaPVenta VALUES (2, 50, 1, 0, '', 0)"));
    sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 2, 'Caja', 0, 1)"));
    prueba::DialogosGuion guion;
    abrir();
    f->cmbBodegas->setCurrentIndex(0);
    buscar(2, QStringLiteral("Bod"), QStringLiteral("Bodega Norte"));
    guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
    QTest::keyClick(f.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(guion.mensajes.value(0).texto, QStringLiteral("¿Desea eliminar la Bodega\rBodega Norte?"));
    EXPECT_EQ(guion.mensajes.value(1).texto, QStringLiteral("No se puede eliminar la Bodega\rBodega Norte\r\nporque tiene existencias, cajas."));
    EXPECT_EQ(guion.mensajes.value(1).titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(f->lblCargada);
    EXPECT_EQ(puntos().size(), 2);

    sql(QStringLiteral("DELETE FROM ExistenciaPVenta"));
    sql(QStringLiteral("DELETE FROM Cajas"));
    guion.responder(Respuesta::Si);
    QStringList opciones;
    opcion(guion, 2, &opciones);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(opciones, QStringList({QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Eliminar"), QStringLiteral("Salir")}));
    EXPECT_EQ(puntos(), QStringList{QStringLiteral("1|Sala Central|2|1")});
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("0|22|Eliminación de Bodega Bodega Norte")});
    EXPECT_FALSE(f->btnEliminar->isEnabled());
}

ZELBO_INSTANCIAR_BD(PuntosVenta);

} // namespace
