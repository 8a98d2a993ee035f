// A product's documents: the search list's F12 with none, one, a program, and several documents
// chosen, closed or left; their maintenance through the entry point (add, name, delete, cancel,
// the action menu, the cell button); and the batch written as one transaction.

#include "ConfigPrueba.h"

#include "config/DelegadoPantalla.h"
#include "config/DocumentosProducto.h"
#include "config/ModeloDocumentos.h"
#include "config/frmDocumentacion.h"
#include "search/frmLista.h"
#include "support/ArchivosPrueba.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>

using namespace prueba;
using namespace zelbo;
using namespace zelbo::config;

namespace {

class Documentos : public PruebaConfig {
protected:
    void SetUp() override
    {
        PruebaConfig::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sql(QStringLiteral("INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'General', 1)"));
        sql(QStringLiteral("INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sin Marca', 1)"));
        for (int id = 1; id <= 4; ++id)
            sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado) "
                               "VALUES (?, 1, 1, 1, 1, ?, ?, 0, 1, 1)"),
                {id, QStringLiteral("P%1").arg(id), QStringLiteral("Producto %1").arg(id)});
    }
    QString archivo(const char* nombre) const
    {
        const QString r = carpeta() + QLatin1Char('/') + QString::fromLatin1(nombre);
        QFile f(r);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return r;
    }
    static void documento(int producto, const char* nombre, const QString& ruta)
    {
        sql(QStringLiteral("INSERT INTO Documentacion (IdProducto, Documento, Archivo) VALUES (?, ?, ?)"),
            {producto, QString::fromUtf8(nombre), ruta});
    }
    static QStringList documentos(int producto)
    {
        return filas(QStringLiteral("SELECT Documento FROM Documentacion WHERE IdProducto = ? ORDER BY IdDoc"), {producto});
    }
    /// Answers the next file dialog with that file.
    void elegirArchivo(const QString& ruta)
    {
        guion.alAbrir([ruta](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(ruta);
            return int(QDialog::Accepted);
        });
    }

    ArchivosAbiertos abiertos;
};

// F12 on a product of the search list: none (a message), one (opened at once, unless it is a
// program), several (the screen to choose them; only "Salir" with rows selected attaches).
TEST_P(Documentos, LaListaDeBusquedaEligeDocumentos)
{
    const QString manual = archivo("manual.pdf");
    documento(2, "Manual", manual);
    for (const char* n : {"ficha.pdf", "foto.jpg", "garantia.odt"}) documento(3, n, archivo(n));
    documento(4, "Instalador", archivo("instalar.sh"));
    frmLista lista;
    QString texto;
    lista.Buscar(2, texto);
    auto f12 = [&](int producto) {
        for (int r = 0; r < lista.filas(); ++r)
            if (lista.textoCelda(r, 0) == QString::number(producto)) lista.ponerFilaActual(r);
        QTest::keyClick(lista.lista(), Qt::Key_F12);
    };
    auto elegir = [this](std::function<void(frmDocumentacion&)> accion) {
        guion.alAbrir([accion](QDialog& d) {
            auto& f = static_cast<frmDocumentacion&>(d);
            f.show();
            EXPECT_TRUE(f.btnSalir->isVisible());
            EXPECT_FALSE(f.btnAceptar->isVisible());
            EXPECT_EQ(f.lrsDocumentos->rowCount(), 3);
            accion(f);
            return f.result();
        });
    };

    guion.responder(Respuesta::Aceptar);
    f12(1);
    f12(2);
    EXPECT_EQ(abiertos.rutas, QStringList{manual});
    guion.responder(Respuesta::Aceptar);
    f12(4);
    EXPECT_EQ(abiertos.rutas, QStringList{manual});

    elegir([](frmDocumentacion& f) {
        f.dgrDocumentos->selectAll();
        f.btnSalir->click();
    });
    guion.responder(Respuesta::Aceptar);
    f12(3);
    elegir([](frmDocumentacion& f) {
        f.dgrDocumentos->selectAll();
        f.btnExit->click();
    });
    f12(3);
    elegir([this](frmDocumentacion& f) {
        f.dgrDocumentos->selectAll();
        guion.alAbrir(opcion(3));
        QTest::keyClick(f.dgrDocumentos, Qt::Key_Escape);
    });
    f12(3);

    QStringList textos;
    for (const MensajeMostrado& m : guion.mensajes) textos << m.texto;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("No hay ningún documento \r\npara este producto."),
                                   QStringLiteral("No se puede abrir el archivo \r\ninstalar.sh\r\nporque es un programa."),
                                   QStringLiteral("Se adjuntaron 3 documentos \r\npara E-Mail.")}));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
}

// Maintenance: a file added and named is stored; one left without a name stops the save with a
// message; Ctrl+Z drops what was not saved; the small delete button and the action menu's
// "Eliminar" both delete on the next F10; the cell button opens the row's file.
TEST_P(Documentos, MantenimientoDeLosDocumentosDeUnProducto)
{
    documento(1, "Catálogo", archivo("catalogo.pdf"));
    const QString manual = archivo("manual.pdf");
    const QString foto = archivo("foto.jpg");
    guion.responder(Respuesta::Aceptar);
    guion.alAbrir([&](QDialog& d) {
        auto& f = static_cast<frmDocumentacion&>(d);
        f.show();
        EXPECT_FALSE(f.btnSalir->isVisible());
        QTest::keyClick(f.dgrDocumentos, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        auto* editor = f.dgrDocumentos->viewport()->findChild<QLineEdit*>();
        EXPECT_NE(editor, nullptr);
        if (editor) QTest::keyClicks(editor, QStringLiteral("Manual de uso"));
        QTest::keyClick(f.dgrDocumentos, Qt::Key_F10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(documentos(1), (QStringList{QStringLiteral("Catálogo"), QStringLiteral("Manual de uso")}));

        f.btnAdd->click();
        editor = f.dgrDocumentos->viewport()->findChild<QLineEdit*>();
        EXPECT_NE(editor, nullptr);
        if (editor) QTest::keyClick(editor, Qt::Key_Escape); // the edit is left without a name
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.btnAceptar->click();
        EXPECT_EQ(f.dgrDocumentos->currentIndex().row(), 2);
        EXPECT_EQ(documentos(1).size(), 2);
        QTest::keyClick(f.dgrDocumentos, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f.lrsDocumentos->rowCount(), 2);

        const QModelIndex archivoManual = f.lrsDocumentos->index(1, ModeloDocumentos::ColArchivo);
        f.dgrDocumentos->scrollTo(archivoManual);
        const QPoint boton = DelegadoPantalla::rectanguloBoton(f.dgrDocumentos->visualRect(archivoManual)).center();
        QTest::mouseClick(f.dgrDocumentos->viewport(), Qt::LeftButton, {}, boton);
        EXPECT_EQ(abiertos.rutas, QStringList{manual});

        f.dgrDocumentos->setCurrentIndex(f.lrsDocumentos->index(0, ModeloDocumentos::ColDocumento));
        f.btnSup->click();
        guion.alAbrir(opcion(2));
        QTest::keyClick(f.dgrDocumentos, Qt::Key_Escape);
        EXPECT_EQ(f.lrsDocumentos->rowCount(), 0);
        QTest::keyClick(f.dgrDocumentos, Qt::Key_F10);
        EXPECT_TRUE(documentos(1).isEmpty());
        f.btnExit->click();
        return f.result();
    });
    elegirArchivo(manual);
    elegirArchivo(foto);
    const ResultadoDocumentacion r = AbrirDocumentacion(1, false);
    EXPECT_TRUE(r.Cancelo);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Ingrese el nombre del documento."));
    EXPECT_EQ(guion.mensajes[0].estilo, Estilo::Exclamacion);
}

// The batch is one transaction: a renamed row that another station deleted meanwhile refuses
// the rows added with it.
TEST_P(Documentos, ElLoteSeGuardaEntero)
{
    documento(1, "Ficha", QStringLiteral("/d/ficha.pdf"));
    CambiosDocumentos c;
    c.nuevos.push_back({0, 1, QStringLiteral("Foto"), QStringLiteral("/d/foto.jpg")});
    c.cambiados.push_back({99, 1, QStringLiteral("Perdido"), QStringLiteral("/d/x.pdf")});
    EXPECT_THROW(GuardarDocumentos(c), ErrorBaseDatos);
    EXPECT_EQ(documentos(1), QStringList{QStringLiteral("Ficha")});
    c.cambiados.clear();
    c.eliminados.push_back(ValorSql(QStringLiteral("SELECT IdDoc FROM Documentacion")).toInt());
    GuardarDocumentos(c);
    EXPECT_EQ(documentos(1), QStringList{QStringLiteral("Foto")});
}

ZELBO_INSTANCIAR_BD(Documentos);

} // namespace
