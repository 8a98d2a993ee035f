// The receipt and serial-history screens driven as a user drives them, offscreen: a purchase
// received in two parts, a transfer file imported with the cost update, the printed receipt,
// and a received serial's history and its export.

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Evaluador.h"
#include "core/mdlPrincipal.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "purchasing/frmListaOCompra.h"
#include "shell/PantallasMenu.h"
#include "stock/ArchivoTraspaso.h"
#include "stock/Ingresos.h"
#include "stock/PantallasIngresos.h"
#include "stock/frmIngresos.h"
#include "stock/frmKardexNSerie.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "support/OtraEstacion.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/PlantillasIniciales.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::stock;

namespace {

class PantallaIngresos : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        anterior_ = Registro::archivoActual();
        Registro::usarArchivo(dir_.filePath(QStringLiteral("registro.ini")));
        PreferenciasPorOmision();
        stFormulaPrecio = QString::fromLatin1(kFormulaPrecioPredeterminada);
        stFormulaGanancia = QString::fromLatin1(kFormulaGananciaPredeterminada);
        sgIdUsuario = 1;
        for (const char* sql : {
                 "INSERT INTO PVentas VALUES (1, 'Bodega', 1, 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (20, 15, 'Nota de Envío', 3, 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (21, 1, 'Factura', 1, 1)",
                 "INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Descripcion, Costo, UBase, Estado) "
                 "VALUES (10, 1, 'A1', 'Azúcar', '', 12, 1, 1)",
                 "INSERT INTO Productos (IdProducto, IdTipo, Codigo, Producto, Descripcion, Costo, UBase, Estado) "
                 "VALUES (11, 1, 'R1', 'Radio', '', 100, 1, 1)",
                 "INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1)",
                 "INSERT INTO Compras (IdCompra, IdMov, IdProveedor, IdDocRg, NDoc, Fecha, Monto, Estado) "
                 "VALUES (5, 0, 1, 21, 44, '2026-03-01', 120, 3)",
                 "INSERT INTO DetalleCompra (IdDetalleC, IdCompra, IdProducto, IdDerivado, Cantidad, Monto, Valor1) "
                 "VALUES (100, 5, 10, 0, 10, 120, '3')",
             })
            EjecutarSql(QString::fromUtf8(sql));
        RegistrarPantallasIngresos();
        RegistrarImprimirPlantilla([this](int, QWidget* w, QString& archivo, int, int, QString&, const QString&, QString&) {
            impresos_ << archivo + QLatin1Char('|') + w->findChild<QLineEdit*>(QStringLiteral("txtDocRg"))->text();
            return 0;
        });
    }
    void TearDown() override
    {
        RegistrarImprimirPlantilla({});
        QList<QPointer<QWidget>> pantallas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parent() && !w->inherits("QMenu")) pantallas << w;
        for (const QPointer<QWidget>& w : pantallas) delete w.data();
        Registro::usarArchivo(anterior_);
        PreferenciasPorOmision();
        PruebaEsquema::TearDown();
    }
    /// The option chooser answers with the option at `posicion`, or is cancelled with -1.
    void elegir(int posicion)
    {
        guion.alAbrir([posicion](QDialog& d) {
            auto& m = static_cast<frmMenu&>(d);
            if (posicion < 0) {
                QTest::keyClick(&m, Qt::Key_Escape);
                return m.result();
            }
            m.seleccionar(posicion);
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
    }
    /// The purchase chooser: its current row taken with F10, or cancelled with Ctrl+Z. `titulo` gets its caption.
    void compra(bool aceptar, QString* titulo = nullptr)
    {
        guion.alAbrir([aceptar, titulo](QDialog& d) {
            auto& l = static_cast<compras::frmListaOCompra&>(d);
            if (titulo) *titulo = l.lblTitulo[1]->text() + QLatin1Char('|') + QString::number(l.IdElegido());
            if (aceptar) QTest::keyClick(l.dgrOrdenes, Qt::Key_F10);
            else QTest::keyClick(l.dgrOrdenes, Qt::Key_Z, Qt::ControlModifier);
            return l.result();
        });
    }
    static void asentar()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void cantidad(frmIngresos& f, int fila, const QString& q)
    {
        f.mshMovPVenta->setFocus();
        f.mshMovPVenta->setCurrentIndex(f.mshMovPVenta->modelo()->index(fila, colIng::Cantidad));
        QTest::keyClicks(f.mshMovPVenta, q.left(1));
        auto* e = qobject_cast<QLineEdit*>(f.mshMovPVenta->editorAbierto());
        ASSERT_TRUE(e);
        QTest::keyClicks(e, q.mid(1));
        QTest::keyClick(e, Qt::Key_Return);
        asentar();
    }
    static QString valor1() { return ValorSql(QStringLiteral("SELECT Valor1 FROM DetalleCompra WHERE IdDetalleC = 100")).toString(); }

    DialogosGuion guion;
    QTemporaryDir dir_;
    QString anterior_;
    QStringList impresos_;
};

// A purchase entered without stock entry is received in two parts: 6 of 10 (the line keeps
// "-4"), then the rest, which closes the purchase. The posted receipt goes to the printer.
TEST_P(PantallaIngresos, CompraRecibidaEnDosPartes)
{
    GuardarRegistro(QStringLiteral("Quib"), dir_.filePath(QStringLiteral("ingreso.qib")), 3, QStringLiteral("Ingresos\\Nota de Envío"));
    auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("15"));

    QString listada;
    elegir(0); // "Compra"
    compra(true, &listada);
    f->btnCargar->click();
    EXPECT_EQ(listada, QStringLiteral("Compras sin ingreso|5"));
    ASSERT_TRUE(f->blCompraCargada);
    EXPECT_EQ(f->txtMotivo->text(), QStringLiteral("Factura 44 de Distribuidora"));
    EXPECT_FALSE(f->chkCompra->isVisibleTo(f));
    cantidad(*f, 0, QStringLiteral("12")); // more than is pending: refused
    EXPECT_EQ(f->mshMovPVenta->modelo()->celda(0, colIng::Cantidad), QStringLiteral("10"));
    cantidad(*f, 0, QStringLiteral("6"));
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("72.00"));

    elegir(1); // the menu after the posting: "Imprimir"
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_EQ(valor1(), QStringLiteral("-4"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM Compras WHERE IdCompra = 5")).toInt(), 3);
    EXPECT_EQ(impresos_, QStringList{dir_.filePath(QStringLiteral("ingreso.qib")) + QStringLiteral("|15")});

    elegir(0); // "Nuevo Ingreso"
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("16"));
    // Cancelling the chooser keeps the receipt being typed; choosing replaces it.
    ASSERT_TRUE(f->Producto(11, 2));
    elegir(0);
    compra(false);
    f->btnCargar->click();
    EXPECT_FALSE(f->blCompraCargada);
    EXPECT_EQ(f->mshMovPVenta->modelo()->celda(0, colIng::Producto), QStringLiteral("Radio"));
    elegir(0);
    compra(true);
    f->btnCargar->click();
    EXPECT_EQ(f->mshMovPVenta->modelo()->celda(0, colIng::Producto), QStringLiteral("Azúcar"));
    EXPECT_EQ(f->mshMovPVenta->modelo()->celda(0, colIng::Cantidad), QStringLiteral("4"));
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_EQ(valor1(), QStringLiteral("1"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Estado FROM Compras WHERE IdCompra = 5")).toInt(), 1);
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 10")).toDouble(), 10);
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// Another station stores receipt No. 15 while this screen shows it as its proposal: the save
// moves on to No. 16 and says so after the commit. A number the user typed that is taken is
// refused with nothing stored.
TEST_P(PantallaIngresos, NumeroTomadoEntreLaCargaYElGuardado)
{
    struct Caso {
        const char* nombre;
        QString tecleado; ///< typed over the proposal, even its own digits; empty keeps it
        QString mensaje;
        qint64 guardado; ///< 0: nothing stored
    };
    const Caso casos[] = {
        {"propuesto", QString(), QStringLiteral("La Nota de Envío se guardó con el No. 16: el No. 15 ya lo había tomado otro documento."), 16},
        {"tecleado", QStringLiteral("15"), QStringLiteral("El número de documento ya existe.\rLo tiene un movimiento de existencias."), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EjecutarSql(QStringLiteral("DELETE FROM MovPVenta"));
        EjecutarSql(QStringLiteral("UPDATE DocumentosRg SET NDoc = 15 WHERE IdDocRg = 20"));
        auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
        ASSERT_TRUE(f);
        f->show();
        ASSERT_EQ(f->txtDocRg->text(), QStringLiteral("15"));
        ASSERT_TRUE(f->Producto(11, 2));
        QTest::keyClicks(f->txtMotivo, QStringLiteral("Compra local"));
        if (!c.tecleado.isEmpty()) {
            f->txtDocRg->selectAll();
            QTest::keyClicks(f->txtDocRg, c.tecleado);
        }
        {
            OtraEstacion otra(datos_);
            ASSERT_TRUE(otra.ejecutar(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                                     "VALUES (900, 900, 1, 20, 15, '2026-03-01', 'Otra estación', 1, 1)")))
                << otra.error;
            ASSERT_TRUE(otra.ejecutar(QStringLiteral("UPDATE DocumentosRg SET NDoc = 16 WHERE IdDocRg = 20"))) << otra.error;
        }
        guion.mensajes.clear();
        guion.responder(Respuesta::Aceptar);
        if (c.guardado) elegir(-1); // the menu after the posting
        QTest::keyClick(f, Qt::Key_F10);
        ASSERT_EQ(guion.mensajes.size(), 1);
        EXPECT_EQ(guion.mensajes[0].texto, c.mensaje);
        EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM MovPVenta WHERE IdMovPV <> 900")).toLongLong(), c.guardado);
        EXPECT_EQ(f->btnAceptar->isEnabled(), c.guardado == 0);
        if (c.guardado) {
            EXPECT_EQ(f->txtDocRg->text(), QString::number(c.guardado));
            EXPECT_EQ(ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = 20")).toLongLong(), c.guardado + 1);
        }
        delete f;
    }
}

// A shop with no receipt type: the empty document list and F10 on a loaded purchase say which
// class to create and where, and nothing is received.
TEST_P(PantallaIngresos, SinDocumentoDeIngreso)
{
    EjecutarSql(QStringLiteral("DELETE FROM DocumentosRg WHERE IdDocRg = 20"));
    auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->dcbDocRg->currentIndex(), -1);
    EXPECT_EQ(f->dcbDocRg->placeholderText(), kSinDocumentoIngreso);
    elegir(0); // "Compra"
    compra(true);
    QTest::mouseClick(f->btnCargar, Qt::LeftButton);
    ASSERT_TRUE(f->blCompraCargada);
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Cree un documento de la clase Ingresos en Datos Varios."));
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_EQ(valor1(), QStringLiteral("3"));
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM MovPVenta")).toInt(), 0);
}

// On a new installation the receipt of goods prints on the starting layout, with no file chosen.
TEST_P(PantallaIngresos, IngresoSeImprimeConLaPlantillaInicial)
{
    const QString datos = dir_.filePath(QStringLiteral("datos"));
    ASSERT_GT(plantilla::InstalarPlantillasIniciales(datos), 0);
    // Set while the screen lives, as in the program: it reads its layout again after a posting.
    const auto restaurar = qScopeGuard([antes = stRutaDatos] { stRutaDatos = antes; });
    stRutaDatos = datos + QLatin1Char('/');
    auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    ASSERT_TRUE(f);
    f->show();
    const QString ruta = QDir(datos).filePath(plantilla::NombrePlantillaInicial(plantilla::DocumentoInicial::Ingreso));
    EXPECT_EQ(f->chkQuib->text(), QFileInfo(ruta).fileName());
    elegir(0); // "Compra"
    compra(true);
    f->btnCargar->click();
    ASSERT_TRUE(f->blCompraCargada);
    elegir(1); // "Imprimir"
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_EQ(impresos_, QStringList{ruta + QStringLiteral("|15")});
}

// Another site's transfer file, written with the shared codec, is imported and posted with the
// cost update the user asks for; a bad file loads nothing and says which line is wrong.
TEST_P(PantallaIngresos, ArchivoDeTraspasoConCostos)
{
    ArchivoTraspaso a;
    a.encabezado = {QDate(2026, 3, 5), QStringLiteral("Central"), QStringLiteral("Nota de Envío"), QStringLiteral("120")};
    a.lineas.push_back({3, QStringLiteral("Azúcar"), Dinero(15), QStringLiteral("A1"), {}, 0, {}, {}, Dinero(11)});
    const QString ruta = dir_.filePath(QStringLiteral("Envio_120.pvk"));
    GuardarTraspaso(ruta, a);

    auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    f->show();
    f->elegirArchivo = [&ruta](const QString&, const QString&) { return ruta; };
    elegir(1); // "Archivo de Sinc."
    f->btnCargar->click();
    EXPECT_TRUE(f->blArchivoCargado);
    EXPECT_EQ(f->txtDocRg->text(), QStringLiteral("120"));
    EXPECT_EQ(f->txtMotivo->text(), QStringLiteral("Envio de Central"));
    EXPECT_EQ(f->txtTotal->text(), QStringLiteral("33.00"));

    guion.responder(Respuesta::Si);
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("¿Actualizar precio costo de los productos?"));
    EXPECT_EQ(Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Costo FROM Productos WHERE IdProducto = 10"))), Dinero(11));
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 10")).toDouble(), 3);

    QFile malo(ruta);
    ASSERT_TRUE(malo.open(QIODevice::Append));
    malo.write(Cp1252::aBytes(mdlPrincipal::Codificar(QStringLiteral("1~x~1,5~A1~~0~~~1"), true)) + "\r\n");
    malo.close();
    elegir(1);
    guion.responder(Respuesta::Aceptar);
    f->btnCargar->click();
    ASSERT_EQ(guion.mensajes.size(), 2);
    EXPECT_TRUE(guion.mensajes[1].texto.contains(QStringLiteral("línea 3"))) << guion.mensajes[1].texto.toStdString();
    EXPECT_FALSE(f->mshMovPVenta->modelo()->usada(0));
    EXPECT_FALSE(f->blArchivoCargado);
}

// A document type that never printed here chooses its layout and printer on the first print
// and prints on the next; a later choice whose printer dialog is cancelled shows the new layout
// but keeps the stored settings.
TEST_P(PantallaIngresos, PrimeraImpresionEligePlantillaEImpresora)
{
    const QString sub = QStringLiteral("Ingresos\\Nota de Envío");
    QString qib[2];
    for (int i = 0; i < 2; ++i) {
        qib[i] = dir_.filePath(QStringLiteral("ingreso%1.qib").arg(i));
        QFile archivo(qib[i]);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    }
    auto elegirPlantilla = [this](const QString& ruta, bool aceptarImpresora) {
        guion.alAbrir([ruta](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(ruta);
            return int(QDialog::Accepted);
        });
        guion.alAbrir([aceptarImpresora](QDialog&) { return int(aceptarImpresora ? QDialog::Accepted : QDialog::Rejected); });
    };
    auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    f->show();
    EXPECT_FALSE(f->chkQuib->isChecked());

    elegirPlantilla(qib[0], true);
    f->btnPrint->click();
    EXPECT_EQ(guion.modales, (QStringList{QStringLiteral("dlgUno"), QStringLiteral("dlgImpresora")}));
    EXPECT_TRUE(impresos_.isEmpty()); // choosing does not print
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, sub), qib[0]);
    EXPECT_EQ(f->chkQuib->text(), QStringLiteral("ingreso0.qib"));
    f->btnPrint->click();
    EXPECT_EQ(impresos_, QStringList{qib[0] + QStringLiteral("|15")});

    const QString impresora = LeerRegistro(QStringLiteral("Printer"), 3, sub);
    f->chkQuib->setChecked(false);
    elegirPlantilla(qib[1], false);
    f->btnPrint->click();
    EXPECT_EQ(f->chkQuib->text(), QStringLiteral("ingreso1.qib"));
    EXPECT_EQ(f->stArchivoQuib, qib[1]);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Quib"), 3, sub), qib[0]);
    EXPECT_EQ(LeerRegistro(QStringLiteral("Printer"), 3, sub), impresora);
}

// The quantity editor takes fractions of a unit only with the units preference, and then shows
// three decimals.
TEST_P(PantallaIngresos, CantidadSegunUnidades)
{
    for (const bool unidades : {false, true}) {
        SCOPED_TRACE(unidades);
        blUnidades = unidades;
        frmIngresos f;
        f.show();
        ASSERT_TRUE(f.Producto(10));
        cantidad(f, 0, QStringLiteral("2.5"));
        EXPECT_EQ(f.mshMovPVenta->modelo()->celda(0, colIng::Cantidad), unidades ? QStringLiteral("2.500") : QStringLiteral("25"));
        EXPECT_EQ(f.mshMovPVenta->modelo()->celda(0, colIng::Total), unidades ? QStringLiteral("30.00") : QStringLiteral("300.00"));
    }
}

// The lot editor lists the product's lots at the destination, earliest expiry first: a listed
// name takes that lot and its expiry, any other name is a new lot, Esc writes nothing, Delete
// goes back to the default lot. The receipt then enters the chosen lot.
TEST_P(PantallaIngresos, EditorDeLotes)
{
    blLotes = true;
    for (const char* sql : {"INSERT INTO Lotes VALUES (7, 'L-A', '2027-01-31', NULL)",
                            "INSERT INTO Lotes VALUES (8, 'L-B', '2026-12-01', NULL)",
                            "INSERT INTO Lotes VALUES (9, 'L-C', '2026-11-01', NULL)",
                            "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) VALUES (1, 10, 7, 5, '')",
                            "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) VALUES (1, 10, 8, 2, '')",
                            "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion) VALUES (1, 11, 9, 1, '')"})
        EjecutarSql(QString::fromLatin1(sql));
    auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    f->show();
    ModeloLineas* m = f->mshMovPVenta->modelo();
    ASSERT_TRUE(f->Producto(10, 3));
    auto teclear = [&](const QString& primera, const QString& resto, Qt::Key fin) {
        f->mshMovPVenta->setFocus();
        f->mshMovPVenta->setCurrentIndex(m->index(0, colIng::Lote));
        if (primera.isEmpty()) QTest::keyClick(f->mshMovPVenta, Qt::Key_Return);
        else QTest::keyClicks(f->mshMovPVenta, primera);
        ASSERT_TRUE(f->dcbLotes->isVisible());
        QTest::keyClicks(f->dcbLotes, resto);
        QTest::keyClick(f->dcbLotes, fin);
        asentar();
        EXPECT_FALSE(f->dcbLotes->isVisible());
    };
    auto lote = [&] { return QStringList{m->celda(0, colIng::Lote), m->celda(0, colIng::IdLote), m->celda(0, colIng::FechaV)}; };

    teclear(QStringLiteral("L"), QStringLiteral("-A"), Qt::Key_Return);
    QStringList listados;
    for (int i = 0; i < f->dcbLotes->count(); ++i) listados << f->dcbLotes->itemText(i);
    EXPECT_EQ(listados, (QStringList{QStringLiteral("L-B"), QStringLiteral("L-A")})); // not the other product's lot
    EXPECT_EQ(lote(), (QStringList{QStringLiteral("L-A"), QStringLiteral("7"), QStringLiteral("31/01/2027")}));

    teclear(QStringLiteral("N"), QStringLiteral("uevo "), Qt::Key_Return);
    EXPECT_EQ(lote(), (QStringList{QStringLiteral("Nuevo"), QStringLiteral("0"), QStringLiteral("31/01/2027")}));
    teclear(QStringLiteral("X"), QString(), Qt::Key_Escape);
    EXPECT_EQ(lote()[0], QStringLiteral("Nuevo"));
    // Leaving the editor for another field writes it and leaves the focus there.
    f->mshMovPVenta->setFocus();
    QTest::keyClicks(f->mshMovPVenta, QStringLiteral("Z"));
    f->txtMotivo->setFocus();
    asentar();
    EXPECT_FALSE(f->dcbLotes->isVisible());
    EXPECT_EQ(lote()[0], QStringLiteral("Z"));
    EXPECT_TRUE(f->txtMotivo->hasFocus());
    QTest::keyClick(f->mshMovPVenta, Qt::Key_Delete);
    EXPECT_EQ(lote(), (QStringList{QString(), QStringLiteral("1"), QString()}));

    teclear(QString(), QStringLiteral("L-B"), Qt::Key_Return);
    EXPECT_EQ(lote(), (QStringList{QStringLiteral("L-B"), QStringLiteral("8"), QStringLiteral("01/12/2026")}));
    f->txtMotivo->setText(QStringLiteral("Compra local"));
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    EXPECT_FALSE(f->btnAceptar->isEnabled());
    EXPECT_DOUBLE_EQ(ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdProducto = 10 AND IdLote = 8")).toDouble(), 5);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Lotes")).toInt(), 4);
    EXPECT_TRUE(guion.mensajes.isEmpty());
}

// A date typed over a clicked expiry cell keeps the digit that opened the date box.
TEST_P(PantallaIngresos, FechaTecleadaSobreLaCelda)
{
    blLotes = true;
    std::unique_ptr<QWidget> ventana(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    auto* f = qobject_cast<frmIngresos*>(ventana.get());
    ASSERT_NE(f, nullptr);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ASSERT_TRUE(f->Producto(10, 3));
    const QModelIndex fecha = f->mshMovPVenta->modelo()->index(0, colIng::FechaV);
    f->mshMovPVenta->scrollTo(fecha);
    QTest::mouseClick(f->mshMovPVenta->viewport(), Qt::LeftButton, {}, f->mshMovPVenta->visualRect(fecha).center());
    ASSERT_EQ(f->mshMovPVenta->currentIndex(), fecha);
    for (const QChar c : QStringLiteral("31/03/2027\r")) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    asentar();
    EXPECT_EQ(fecha.data().toString(), QStringLiteral("31/03/2027"));
}

// A received serial shows its product, state and the receipt it came with; the history
// exports to a spreadsheet and to a document.
TEST_P(PantallaIngresos, HistorialDeUnaSerie)
{
    // A company name too long for the title line is shown in a smaller letter, shadow alike.
    const QString empresa = QStringLiteral("Distribuidora de Materiales de Construcción y Ferretería El Tornillo, S.A.");
    GuardarRegistro(QStringLiteral("Name"), empresa, 1);
    auto* f = qobject_cast<frmIngresos*>(CrearPantallaRegistrada(QStringLiteral("frmIngresos")));
    f->show();
    EXPECT_EQ(f->lblName[0]->text(), empresa);
    EXPECT_LE(f->lblName[0]->fontMetrics().horizontalAdvance(empresa), 380);
    EXPECT_LT(f->lblName[0]->font().pointSize(), f->txtMotivo->font().pointSize());
    EXPECT_EQ(f->lblName[1]->text(), empresa);
    EXPECT_EQ(f->lblName[1]->font(), f->lblName[0]->font());
    f->txtMotivo->setText(QStringLiteral("Compra local"));
    ASSERT_TRUE(f->Producto(11, 1));
    elegir(-1);
    QTest::keyClick(f, Qt::Key_F10);
    ASSERT_GT(f->lnIdMovPV, 0);
    // What the serial capture stores with the receipt's line.
    EjecutarSql(QStringLiteral("INSERT INTO NSerie VALUES (1, 11, 0, 0, 1, 'RAD00100', 'RAD00199', 1)"));
    EjecutarSql(QStringLiteral("INSERT INTO MovPVNSerie (IdDetMovPV, IdNSerie, Estado) SELECT IdDetMovPV, 1, 1 FROM DetalleMovPVenta "
                               "WHERE IdMovPV = ?"),
                {f->lnIdMovPV});

    auto* k = qobject_cast<frmKardexNSerie*>(CrearPantallaRegistrada(QStringLiteral("frmKardexNSerie")));
    ASSERT_TRUE(k);
    k->show();
    EXPECT_EQ(k->lblName[0]->text(), empresa);
    k->txtNSerie->setFocus();
    QTest::keyClicks(k->txtNSerie, QStringLiteral("RAD00150"));
    QTest::keyClick(k->txtNSerie, Qt::Key_Return);
    EXPECT_EQ(k->lblProducto->text(), QStringLiteral("Radio"));
    EXPECT_EQ(k->lblEstado->text(), QStringLiteral("En Bodega"));
    ASSERT_EQ(k->historial()->rowCount(), 1);
    EXPECT_EQ(k->historial()->item(0, 1)->text(), QStringLiteral("Nota de Envío"));
    EXPECT_EQ(k->historial()->item(0, 2)->text(), QStringLiteral("15"));
    EXPECT_EQ(k->dgrRpt->columnWidth(0), 70);
    EXPECT_EQ(k->dgrRpt->columnWidth(2), 60);
    EXPECT_EQ(k->dgrRpt->columnWidth(7), 225);

    for (const char* nombre : {"kardex.xlsx", "kardex.odt"}) {
        const QString ruta = dir_.filePath(QString::fromLatin1(nombre));
        k->elegirArchivo = [ruta] { return ruta; };
        k->btnExportar->click();
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << nombre;
        EXPECT_TRUE(archivo.read(2) == "PK") << nombre; // both are zip packages
    }

    k->txtNSerie->clear();
    QTest::keyClicks(k->txtNSerie, QStringLiteral("RAD00200"));
    QTest::keyClick(k->txtNSerie, Qt::Key_Return);
    EXPECT_EQ(k->lblProducto->text(), QStringLiteral("No Encontrado"));
    EXPECT_EQ(k->lblEstado->text(), QStringLiteral("Desconocido"));
    EXPECT_EQ(k->historial()->rowCount(), 0);

    k->txtNSerie->clear();
    QTest::keyClicks(k->txtNSerie, QStringLiteral("RAD00110"));
    QTest::keyClicks(k->txtNSerieFin, QStringLiteral("RADIO"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(k->txtNSerieFin, Qt::Key_Return);
    ASSERT_FALSE(guion.mensajes.isEmpty());
    EXPECT_EQ(guion.mensajes.back().texto, QStringLiteral("Rango no válido."));
    EXPECT_EQ(guion.mensajes.back().estilo, Estilo::Exclamacion);
}

ZELBO_INSTANCIAR_BD(PantallaIngresos);

} // namespace
