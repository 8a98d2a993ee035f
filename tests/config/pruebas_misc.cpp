// "Datos Varios": the cycle of catalogues with and without the workshop, a price name renamed
// from the menu with its prices, duplicates by catalogue, the log sentences, and entries that are
// still in use.

#include "ConfigPrueba.h"

#include "config/CatalogosMisc.h"
#include "accounts/frmECaja.h"
#include "config/frmMisc.h"
#include "support/OtraEstacion.h"
#include "route/frmDespacho.h"
#include "search/Busqueda.h"
#include "search/frmLista.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::config;

namespace {

class Misc : public PruebaConfig {
protected:
    void SetUp() override
    {
        PruebaConfig::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarBuscarEnLista([this](quint8 tipo, const QString& texto, int& id) {
            busquedas << QStringLiteral("%1|%2").arg(tipo).arg(texto);
            id = respuesta.first;
            return respuesta.second;
        });
    }
    /// Shows catalogue n by pressing F2 as often as needed.
    static void irA(frmMisc& f, int n)
    {
        for (int i = 0; i < 9 && f.catalogo() != n; ++i) QTest::keyClick(&f, Qt::Key_F2);
        ASSERT_EQ(f.catalogo(), n);
    }
    /// Types a part of a description and Enter: the search list answers with `id` and `texto`.
    void cargar(frmMisc& f, const QString& tecleado, int id, const QString& texto)
    {
        respuesta = {id, texto};
        f.txtDescripcion->clear();
        QTest::keyClicks(f.txtDescripcion, tecleado);
        QTest::keyClick(f.txtDescripcion, Qt::Key_Return);
    }
    /// Replaces the description as a paste would.
    static void describir(frmMisc& f, const QString& texto)
    {
        f.txtDescripcion->selectAll();
        f.txtDescripcion->insert(texto);
    }
    static QStringList bitacora()
    {
        return filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos ORDER BY IdMov"));
    }
    QStringList textos() const
    {
        QStringList r;
        for (const MensajeMostrado& m : guion.mensajes) r << m.texto;
        return r;
    }

    QStringList busquedas;
    QPair<int, QString> respuesta{-1, QString()};
};

// F2 and the arrow keys step through seven catalogues, or nine with the workshop; each shows
// its own fields. While an entry is loaded the catalogue stays.
TEST_P(Misc, CicloDeCatalogos)
{
    stDescripFamilias = QStringLiteral("Clase");
    for (bool taller : {false, true}) {
        SCOPED_TRACE(taller ? "con taller" : "sin taller");
        blTaller = taller;
        frmMisc f;
        QStringList titulos{f.lblTitulo->text()};
        for (int i = 0; i < (taller ? 9 : 7); ++i) {
            QTest::keyClick(f.txtDescripcion, Qt::Key_Right);
            titulos << f.lblTitulo->text();
        }
        QStringList esperados{QStringLiteral("Bancos"), QStringLiteral("Clase"), QStringLiteral("Marca"), QStringLiteral("Tipo Clientes"),
                              QStringLiteral("Documentos"), QStringLiteral("Precios"), QStringLiteral("Gastos")};
        if (taller) esperados << QStringLiteral("Datos Taller") << QStringLiteral("Descrip. Equipo");
        esperados << QStringLiteral("Bancos");
        EXPECT_EQ(titulos, esperados);
        QTest::keyClick(f.txtDescripcion, Qt::Key_Left);
        EXPECT_EQ(f.lblTitulo->text(), taller ? QStringLiteral("Descrip. Equipo") : QStringLiteral("Gastos"));
    }
    blTaller = false;
    frmMisc f;
    irA(f, 4);
    EXPECT_FALSE(f.chkCodigo->isHidden());
    EXPECT_FALSE(f.txtDocRg->isHidden());
    EXPECT_TRUE(f.cmbMisc->isHidden());
    irA(f, 5);
    EXPECT_EQ(f.cmbMisc->currentText(), QStringLiteral("Ventas"));
    EXPECT_EQ(f.chkAuto->text(), QStringLiteral("Auto"));
    irA(f, 6);
    EXPECT_EQ(f.txtDescripcion->maxLength(), 19);
    EXPECT_FALSE(f.txtValor->isHidden());
    irA(f, 7);
    EXPECT_EQ(f.cmbMisc->currentIndex(), -1);
    EXPECT_TRUE(f.txtValor->isHidden());

    sql(QStringLiteral("INSERT INTO Gastos (IdGasto, Gasto, Tipo) VALUES (1, 'Luz', 0)"));
    cargar(f, QStringLiteral("lu"), 1, QStringLiteral("Luz"));
    EXPECT_EQ(busquedas, QStringList{QStringLiteral("47|lu")});
    EXPECT_TRUE(f.blCargado);
    QTest::keyClick(&f, Qt::Key_F2);
    QTest::keyClick(f.txtDescripcion, Qt::Key_Right);
    EXPECT_EQ(f.catalogo(), 7);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(f.blCargado);
    EXPECT_TRUE(f.txtDescripcion->text().isEmpty());
}

// "Datos Varios" from the open menu, "Precios", "Mayoreo" renamed "Mayor" at 10: every kind-2
// price of that name follows, other kinds and names stay, and the update is logged.
TEST_P(Misc, ElNombreDePrecioArrastraSusPrecios)
{
    sql(QStringLiteral("INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion, Valor) VALUES (1, 'Mayoreo', '5'), (2, 'Detalle', '0')"));
    sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado) "
                       "VALUES (1, 1, 1, 0, 1, 'Mayoreo', 5, 2, 1, 0, 1), (2, 1, 2, 0, 1, 'Mayoreo', 5, 2, 1, 0, 1), "
                       "(3, 1, 3, 0, 1, 'Mayoreo', 7, 1, 1, 0, 1), (4, 1, 1, 0, 1, 'Detalle', 3, 2, 1, 0, 1)"));
    frmMnu& m = menu();
    EXPECT_EQ(m.Entrada(QStringLiteral("sbmMisc"))->text(), QStringLiteral("Datos Varios"));
    guion.alAbrir([this](QDialog& d) {
        auto& f = static_cast<frmMisc&>(d);
        irA(f, 6);
        cargar(f, QStringLiteral("May"), 1, QStringLiteral("Mayoreo"));
        EXPECT_DOUBLE_EQ(f.txtValor->value(), 5);
        describir(f, QStringLiteral("Mayor"));
        f.txtValor->setValue(10);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_FALSE(f.blCargado);
        return int(QDialog::Rejected);
    });
    elegirDelMenu("mnuCatalogos", "sbmMisc");
    EXPECT_EQ(busquedas, QStringList{QStringLiteral("49|May")});
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, Descripcion, Precio FROM Precios ORDER BY IdPrecio")),
              (QStringList{QStringLiteral("1|Mayor|10"), QStringLiteral("2|Mayor|10"), QStringLiteral("3|Mayoreo|7"),
                           QStringLiteral("4|Detalle|3")}));
    EXPECT_EQ(filas(QStringLiteral("SELECT Descripcion, Valor FROM PreciosDescrip WHERE IdPrecioDescrip = 1")),
              QStringList{QStringLiteral("Mayor|10")});
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("1|0|Actualización de Precio Mayor")});
}

// A price name revalued writes its prices under their products' rows, as a receipt writes them:
// while another station's receipt holds a product's row the rename waits, and its figure is
// written after the receipt's.
TEST_P(Misc, ElNombreDePrecioEsperaLaFilaDelProducto)
{
    if (esSqlite()) GTEST_SKIP() << "SQLite lets one writer in at a time";
    sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Costo, UBase, Estado) VALUES (1, 1, 'A', 'Agua', 1, 1, 1), "
                       "(2, 1, 'B', 'Bolsa', 1, 1, 1)"));
    sql(QStringLiteral("INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion, Valor) VALUES (1, 'Mayoreo', '5')"));
    sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado) "
                       "VALUES (1, 1, 1, 0, 1, 'Mayoreo', 5, 2, 1, 0, 1), (2, 1, 2, 0, 1, 'Mayoreo', 5, 2, 1, 0, 1)"));
    RegistroMisc r;
    r.id = 1;
    r.descripcion = QStringLiteral("Mayoreo");
    r.valor = 10;
    EXPECT_EQ(GanaOtraEstacion(datos_, {QStringLiteral("SELECT 1 FROM Productos WHERE IdProducto = 2 FOR UPDATE")},
                               [&] { ActualizarRegistroMisc(6, r, QStringLiteral("Mayoreo")); },
                               {QStringLiteral("UPDATE Precios SET Precio = 7 WHERE IdPrecio = 2")}),
              "");
    EXPECT_EQ(filas(QStringLiteral("SELECT IdPrecio, Precio FROM Precios ORDER BY IdPrecio")),
              (QStringList{QStringLiteral("1|10"), QStringLiteral("2|10")}));
}

// A duplicate is looked for among the other entries of the catalogue: document types of the
// kind chosen only, expenses of every kind. What is saved is logged under the title less its
// last letter; an apostrophe is stored as "´"; an unchanged entry writes nothing.
TEST_P(Misc, DuplicadosYOraciones)
{
    sql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (1, 'Banco Uno', 1), (2, 'Banco Dos', 1)"));
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (6, 10, 'Entrada', 5, 0), "
                       "(7, 20, 'Salida', 5, 0)"));
    sql(QStringLiteral("INSERT INTO Gastos (IdGasto, Gasto, Tipo) VALUES (1, 'Luz', 0), (2, 'Agua', 1)"));
    sql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (3, 'Lácteos', 1)"));
    stDescripFamilias = QStringLiteral("Familia");
    frmMisc f;
    auto guardar = [&](const QString& descripcion) {
        describir(f, descripcion);
        QTest::keyClick(&f, Qt::Key_F10);
    };
    cargar(f, QStringLiteral("ban"), 2, QStringLiteral("Banco Dos"));
    guion.responder(Respuesta::Aceptar);
    guardar(QStringLiteral("banco uno"));
    EXPECT_TRUE(f.blCargado);
    guion.responder(Respuesta::Aceptar);
    guardar(QStringLiteral("   "));
    guardar(QStringLiteral("Banco D'Oro"));

    irA(f, 5);
    f.cmbMisc->setCurrentIndex(f.cmbMisc->findText(QStringLiteral("Caja")));
    cargar(f, QStringLiteral("sal"), 7, QStringLiteral("Salida"));
    EXPECT_EQ(busquedas.last(), QStringLiteral("48|sal~-1"));
    EXPECT_EQ(f.txtDocRg->text(), QStringLiteral("20"));
    guion.responder(Respuesta::Aceptar);
    guardar(QStringLiteral("Entrada"));
    guardar(QStringLiteral("Venta"));

    irA(f, 7);
    cargar(f, QStringLiteral("ag"), 2, QStringLiteral("Agua"));
    guion.responder(Respuesta::Aceptar);
    guardar(QStringLiteral("luz"));
    guardar(QStringLiteral("Agua potable"));

    irA(f, 2);
    cargar(f, QStringLiteral("lac"), 3, QStringLiteral("Lácteos"));
    QTest::keyClick(&f, Qt::Key_F10); // nothing changed
    cargar(f, QStringLiteral("lac"), 3, QStringLiteral("Lácteos"));
    guardar(QStringLiteral("Lácteos y quesos"));

    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Ya existe la Descripción \rbanco uno"), QStringLiteral("Falta la descripción"),
                                     QStringLiteral("Ya existe la Descripción \rEntrada"), QStringLiteral("Ya existe la Descripción \rluz")}));
    EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("Dato requerido"));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Informacion);
    EXPECT_EQ(filas(QStringLiteral("SELECT Emisor FROM Emisores WHERE IdEmisor = 2")), QStringList{QStringLiteral("Banco D´Oro")});
    EXPECT_EQ(filas(QStringLiteral("SELECT Documento, TipoD, NDoc FROM DocumentosRg WHERE IdDocRg = 7")), QStringList{QStringLiteral("Venta|5|20")});
    EXPECT_EQ(filas(QStringLiteral("SELECT Gasto, Tipo FROM Gastos WHERE IdGasto = 2")), QStringList{QStringLiteral("Agua potable|1")});
    EXPECT_EQ(bitacora(), (QStringList{QStringLiteral("2|0|Actualización de Banco Banco D´Oro"),
                                       QStringLiteral("7|0|Actualización de Documento Venta"),
                                       QStringLiteral("2|0|Actualización de Gasto Agua potable"),
                                       QStringLiteral("3|0|Actualización de Famili Lácteos y quesos")}));
}

// An entry other rows still name is not deleted, whatever the database's keys allow; one that
// nothing names is, with its log row.
TEST_P(Misc, EntradaEnUsoNoSeElimina)
{
    sql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Bebidas', 1), (2, 'Lácteos', 1), (3, 'Granos', 1)"));
    // Only a commission plan names "Granos"; its rule on a price name of the same key does not count.
    sql(QStringLiteral("INSERT INTO Comisiones (IdComision, Descrip) VALUES (1, 'Plan')"));
    sql(QStringLiteral("INSERT INTO DetalleComision (IdDetComision, IdComision, IdEntidad, IdDerivado, IdTipo, Comision, TipoC) "
                       "VALUES (1, 1, 3, 0, 10, 5, 1), (2, 1, 2, 0, 20, 5, 1)"));
    sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado) "
                       "VALUES (1, 1, 1, 1, 1, 'A1', 'Agua', 0, 1, 1)"));
    frmMisc f;
    irA(f, 2);
    for (const auto& [id, nombre] : {std::pair{1, "Bebidas"}, std::pair{3, "Granos"}}) {
        SCOPED_TRACE(nombre);
        cargar(f, QStringLiteral("x"), id, QString::fromUtf8(nombre));
        guion.responder(Respuesta::Si).responder(Respuesta::Aceptar);
        QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
        EXPECT_TRUE(f.blCargado);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    }
    cargar(f, QStringLiteral("lac"), 2, QStringLiteral("Lácteos"));
    guion.responder(Respuesta::Si);
    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(f.blCargado);

    ASSERT_EQ(guion.mensajes.size(), 5);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¿Desea eliminar el Registro\r Bebidas?"));
    EXPECT_EQ(guion.mensajes[1].texto, QStringLiteral("No se puede eliminar el registro."));
    EXPECT_EQ(guion.mensajes[1].estilo, Estilo::Critico);
    EXPECT_EQ(guion.mensajes[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(guion.mensajes[3].texto, QStringLiteral("No se puede eliminar el registro."));
    EXPECT_EQ(filas(QStringLiteral("SELECT Familia FROM Familias ORDER BY IdFamilia")), (QStringList{QStringLiteral("Bebidas"), QStringLiteral("Granos")}));
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("0|25|Eliminación del registro Lácteos")});
}

// The kind list shows the loaded expense's own kind: "Personales" chosen for "Luz" does not
// follow onto "Agua" when it is renamed, nor does an untouched kind change on saving.
TEST_P(Misc, GastoGuardaSuPropioTipo)
{
    sql(QStringLiteral("INSERT INTO Gastos (IdGasto, Gasto, Tipo) VALUES (1, 'Luz', 0), (2, 'Agua', 0), (3, 'Viajes', 2)"));
    frmMisc f;
    irA(f, 7);
    cargar(f, QStringLiteral("lu"), 1, QStringLiteral("Luz"));
    EXPECT_EQ(f.cmbMisc->currentText(), QStringLiteral("Operacionales"));
    f.cmbMisc->setFocus();
    QTest::keyClick(f.cmbMisc, Qt::Key_Down); // "Personales"
    QTest::keyClick(&f, Qt::Key_F10);
    cargar(f, QStringLiteral("ag"), 2, QStringLiteral("Agua"));
    EXPECT_EQ(f.cmbMisc->currentText(), QStringLiteral("Operacionales"));
    describir(f, QStringLiteral("Agua potable"));
    QTest::keyClick(&f, Qt::Key_F10);
    cargar(f, QStringLiteral("vi"), 3, QStringLiteral("Viajes"));
    EXPECT_EQ(f.cmbMisc->currentText(), QStringLiteral("Otros"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Gasto, Tipo FROM Gastos ORDER BY IdGasto")),
              (QStringList{QStringLiteral("Luz|1"), QStringLiteral("Agua potable|0"), QStringLiteral("Viajes|2")}));
}

// The catalogue is picked from its list, the window keeping its place and size; a document
// named in the search list is stored only on Aceptar, with the class, counter and numbering
// chosen on this screen, and Cancel stores nothing.
TEST_P(Misc, DocumentoNuevoSeGuardaAlAceptar)
{
    frmMisc f;
    f.show();
    f.move(120, 90);
    const QRect antes = f.geometry();
    f.cmbCatalogo->setFocus();
    QStringList titulos;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(f.cmbCatalogo, Qt::Key_Down);
        titulos << f.lblTitulo->text();
        EXPECT_EQ(f.geometry(), antes) << titulos.last().toStdString();
    }
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Familia"), QStringLiteral("Marca"), QStringLiteral("Tipo Clientes"),
                                    QStringLiteral("Documentos")}));
    const auto documentos = [] {
        return filas(QStringLiteral("SELECT Documento, TipoD, NDoc, NAuto FROM DocumentosRg WHERE IdDocRg > 2 ORDER BY IdDocRg"));
    };

    cargar(f, QStringLiteral("Recibo"), 0, QStringLiteral("Recibo"));
    EXPECT_TRUE(f.blNuevo);
    EXPECT_TRUE(documentos().isEmpty());
    EXPECT_FALSE(f.cmbCatalogo->isEnabled());
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(documentos().isEmpty());

    cargar(f, QStringLiteral("Recibo de Caja"), 0, QStringLiteral("Recibo de Caja"));
    f.cmbMisc->setFocus();
    QTest::keyClick(f.cmbMisc, Qt::Key_Home); // "Caja"
    EXPECT_EQ(f.cmbMisc->currentText(), QStringLiteral("Caja"));
    QTest::mouseClick(f.chkAuto, Qt::LeftButton);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.blCargado);
    EXPECT_EQ(documentos(), QStringList{QStringLiteral("Recibo de Caja|5|1|1")});
    EXPECT_EQ(busquedas.last(), QStringLiteral("48|Recibo de Caja~-1"));

    // The same name in the same class is refused and stays on screen.
    cargar(f, QStringLiteral("Recibo de Caja"), 0, QStringLiteral("Recibo de Caja"));
    f.cmbMisc->setCurrentIndex(f.cmbMisc->findData(5));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Ya existe la Descripción \rRecibo de Caja")});
    EXPECT_TRUE(f.blNuevo);
    EXPECT_EQ(documentos().size(), 1);
}

// A dispatch screen left open offers a dispatch document made meanwhile in "Datos Varios", and
// keeps the one it had chosen; the cash-out dialog, kept hidden between payments, offers a new
// receipt type when it is next shown.
TEST_P(Misc, DocumentoNuevoEnPantallaAbierta)
{
    sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (5, 1, 'Envío', 4, 1)"));
    ruta::frmDespacho despacho;
    despacho.show();
    ASSERT_EQ(despacho.dcbDocRg->currentText(), QStringLiteral("Envío"));
    frmECaja egreso;
    ASSERT_EQ(egreso.dcbDocRg->count(), 0);
    frmMisc f;
    irA(f, 5);
    for (const auto& [clase, nombre] : {std::pair{4, "Salida"}, std::pair{5, "Recibo"}}) {
        f.cmbMisc->setCurrentIndex(f.cmbMisc->findData(clase));
        cargar(f, QString::fromLatin1(nombre), 0, QString::fromLatin1(nombre));
        QTest::keyClick(&f, Qt::Key_F10);
    }
    const auto textos = [](const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    };
    EXPECT_EQ(textos(despacho.dcbDocRg), (QStringList{QStringLiteral("Envío"), QStringLiteral("Salida")}));
    EXPECT_EQ(despacho.dcbDocRg->currentText(), QStringLiteral("Envío"));
    egreso.show();
    EXPECT_EQ(textos(egreso.dcbDocRg), QStringList{QStringLiteral("Recibo")});
}

// A document's name typed before its class keeps through a click into another field and on the
// class list, which says where a new one is stored.
TEST_P(Misc, NombreTecleadoAntesDeLaClase)
{
    frmMisc f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    irA(f, 5);
    f.txtDescripcion->setFocus();
    QTest::keyClicks(f.txtDescripcion, QStringLiteral("Vale"));
    f.txtDocRg->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(f.txtDocRg, Qt::LeftButton);
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Vale"));

    QTest::mouseClick(f.cmbMisc, Qt::LeftButton);
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Vale"));
    f.cmbMisc->hidePopup();
    QTest::keyClick(f.cmbMisc, Qt::Key_Home); // "Caja"
    ASSERT_EQ(f.cmbMisc->currentData().toInt(), 5);
    EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Vale"));

    // Aceptar looks the name up among every class and, a new one, stores it under the class chosen.
    respuesta = {0, QStringLiteral("Vale")};
    QTest::mouseClick(f.btnAceptar, Qt::LeftButton);
    EXPECT_EQ(busquedas, QStringList{QStringLiteral("48|Vale~-1")});
    EXPECT_EQ(filas(QStringLiteral("SELECT Documento, TipoD FROM DocumentosRg WHERE IdDocRg > 2")), QStringList{QStringLiteral("Vale|5")});
}

// A stored document type is found again by its name through the real search list and opens with
// its own class, whatever class the screen shows first, so that a wrong class is corrected from
// here; a new name is still created under the class chosen. Types of every class are listed, the
// program's own "Venta" among them.
TEST_P(Misc, DocumentoGuardadoSeVuelveAEncontrar)
{
    lista::RegistrarBusquedas();
    QStringList vistas;
    // The list as the user meets it: what it shows, then Enter on the row chosen.
    const auto lista = [&vistas](const QString& elegir) {
        return [&vistas, elegir](QDialog& d) {
            auto& l = static_cast<frmLista&>(d);
            d.show();
            vistas.clear();
            QTableView* t = l.lista();
            for (int r = 0; r < t->model()->rowCount(); ++r) vistas << t->model()->index(r, 1).data().toString();
            for (int r = 0; r < t->model()->rowCount(); ++r)
                if (t->model()->index(r, 1).data().toString() == elegir) t->setCurrentIndex(t->model()->index(r, 1));
            QTest::keyClick(t, Qt::Key_Return);
            return d.result();
        };
    };
    const auto documentos = [] { return filas(QStringLiteral("SELECT Documento, TipoD FROM DocumentosRg WHERE IdDocRg > 2 ORDER BY IdDocRg")); };
    {
        frmMisc f;
        f.show();
        irA(f, 5);
        f.cmbMisc->setFocus();
        QTest::keyClick(f.cmbMisc, Qt::Key_Home); // "Caja", chosen by mistake
        guion.alAbrir(lista(QString()));
        guion.responder(Respuesta::Si); // "No existe el Registro ... ¿Desea crearlo?"
        f.txtDescripcion->setFocus();
        QTest::keyClicks(f.txtDescripcion, QStringLiteral("Recibo Interno"));
        QTest::keyClick(f.txtDescripcion, Qt::Key_Return);
        ASSERT_TRUE(f.blNuevo);
        QTest::keyClick(&f, Qt::Key_F10);
        ASSERT_EQ(documentos(), QStringList{QStringLiteral("Recibo Interno|5")});
    }
    for (const bool cerrada : {true, false}) {
        SCOPED_TRACE(cerrada ? "ventana nueva" : "misma ventana");
        frmMisc f;
        f.show();
        irA(f, 5);
        ASSERT_EQ(f.cmbMisc->currentText(), QStringLiteral("Ventas"));
        guion.alAbrir(lista(QStringLiteral("Recibo Interno")));
        f.txtDescripcion->setFocus();
        QTest::keyClicks(f.txtDescripcion, QStringLiteral("Recibo"));
        QTest::keyClick(f.txtDescripcion, Qt::Key_Return);
        EXPECT_TRUE(vistas.contains(QStringLiteral("Recibo Interno"))) << vistas.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(f.blCargado);
        EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Recibo Interno"));
        // The class shown is the entry's own; corrected with the keys and saved.
        EXPECT_EQ(f.cmbMisc->currentText(), cerrada ? QStringLiteral("Caja") : QStringLiteral("Ventas"));
        f.cmbMisc->setFocus();
        QTest::keyClick(f.cmbMisc, cerrada ? Qt::Key_End : Qt::Key_Home); // "Ventas", then back to "Caja"
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_FALSE(f.blCargado);
        EXPECT_EQ(documentos(), QStringList{cerrada ? QStringLiteral("Recibo Interno|2") : QStringLiteral("Recibo Interno|5")});
        if (!cerrada) break;
        // The program's own document, of a class the list of classes does not offer, is found too.
        guion.alAbrir(lista(QStringLiteral("Venta")));
        QTest::keyClicks(f.txtDescripcion, QStringLiteral("Vent"));
        QTest::keyClick(f.txtDescripcion, Qt::Key_Return);
        EXPECT_TRUE(f.blCargado);
        EXPECT_EQ(f.txtDescripcion->text(), QStringLiteral("Venta"));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_TRUE(textos().mid(1).isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
}

ZELBO_INSTANCIAR_BD(Misc);

} // namespace
