#pragma once
// Fixture of the sellers, points-of-sale and commission tests: the schema with two points of
// sale, three clients of type "General", the logged-in user 1 and the preferences at their
// defaults with route sellers on; a scripted search list and small readers of the tables.

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <deque>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prueba {

/// A click on a check box's square, where a click always lands on the box.
inline void Marcar(QAbstractButton* caja)
{
    QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(caja->height() / 2, caja->height() / 2));
}

/// Types into a grid's cell as the user does: on the cell, the text, then Enter.
inline void TeclearCelda(QTableView* g, int fila, int col, const QString& texto)
{
    g->setFocus();
    g->setCurrentIndex(g->model()->index(fila, col));
    QTest::keyClicks(g, texto.left(1));
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, g);
    QTest::keyClicks(editor, texto.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view takes the edit once the key is handled
}

class PruebaRuta : public PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        zelbo::sgIdUsuario = 1;
        zelbo::PreferenciasPorOmision();
        zelbo::blRuteros = true;
        sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (1, 'Sala Central', 2, 1), (2, 'Bodega Norte', 1, 1)"));
        cliente(10, QStringLiteral("Ana"), QStringLiteral("López"));
        cliente(11, QStringLiteral("Beto"), QStringLiteral("Pérez"));
        cliente(12, QStringLiteral("Carla"), QStringLiteral("Ruiz"));
        zelbo::RegistrarBuscarEnLista([this](quint8 tipo, const QString& texto, int& id) {
            busquedas << QStringLiteral("%1:%2").arg(tipo).arg(texto);
            if (respuestas_.empty()) {
                ADD_FAILURE() << "búsqueda sin respuesta: " << texto.toStdString();
                id = -1;
                return QString();
            }
            const auto r = respuestas_.front();
            respuestas_.pop_front();
            id = r.first;
            return r.second;
        });
    }
    void TearDown() override
    {
        zelbo::RegistrarBuscarEnLista({});
        zelbo::PreferenciasPorOmision();
        PruebaEsquema::TearDown();
    }

    static void sql(const QString& s, const QVariantList& v = {}) { zelbo::EjecutarSql(s, v); }
    static int entero(const QString& s, const QVariantList& v = {}) { return zelbo::ValorSql(s, v).toInt(); }
    static QString texto(const QString& s, const QVariantList& v = {}) { return zelbo::ValorSql(s, v).toString(); }
    static void cliente(int id, const QString& nombres, const QString& apellidos)
    {
        sql(QStringLiteral("INSERT INTO Clientes (IdCliente, IdTipoC, Nombres, Apellidos, Direccion, Nit, Tel, Estado, CreditoMax, NDias) "
                           "VALUES (?, 1, ?, ?, 'Ciudad', 'C/F', '', 1, 0, 0)"),
            {id, nombres, apellidos});
    }
    /// A small catalogue: families "Bebidas" (1) and "Abarrotes" (2); products "Agua" (100) with
    /// the presentations "Agua Six" (200, two prices) and "Agua Caja" (201), "Café" (101) and
    /// the disabled "Viejo" (102); the service "Instalación" (300); the price names "Mayoreo" (1)
    /// and "Detalle" (2).
    static void catalogo()
    {
        sql(QStringLiteral("INSERT INTO Familias VALUES (1, 'Bebidas', 1), (2, 'Abarrotes', 1)"));
        sql(QStringLiteral("INSERT INTO Marcas VALUES (1, 'Norte', 1)"));
        sql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1)"));
        const char* productos[][5] = {{"100", "1", "A1", "Agua", "1"}, {"101", "2", "C1", "Café", "1"}, {"102", "2", "V1", "Viejo", "0"}};
        for (const auto& p : productos)
            sql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, "
                               "CodBar, IdProveedor) VALUES (?, 1, ?, 1, 1, ?, ?, 10, 1, ?, ?, 1)"),
                {QString::fromLatin1(p[0]).toInt(), QString::fromLatin1(p[1]).toInt(), QString::fromLatin1(p[2]),
                 QString::fromUtf8(p[3]), QString::fromLatin1(p[4]).toInt(), QStringLiteral("77") + QString::fromLatin1(p[0])});
        sql(QStringLiteral("INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar) VALUES "
                           "(200, 100, 'A6', 'Agua Six', 6, 1, '88200'), (201, 100, 'A24', 'Agua Caja', 24, 1, '88201')"));
        sql(QStringLiteral("INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado) VALUES "
                           "(1, 1, 100, 200, 1, 'Normal', 60, 1, -1, 1), (2, 1, 100, 200, 1, 'Mayoreo', 55, 1, 0, 1), "
                           "(3, 1, 100, 201, 1, 'Normal', 200, 1, -1, 1)"));
        sql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Costo, Estado) VALUES (300, 2, 'S1', 'Instalación', 0, 1)"));
        sql(QStringLiteral("INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (1, 'Mayoreo'), (2, 'Detalle')"));
    }
    /// Rows of a query as "a|b|c" texts (NULL for a null value; numbers without trailing zeros).
    static QStringList filas(const QString& s, const QVariantList& v = {})
    {
        QSqlQuery q = zelbo::EjecutarSql(s, v);
        QStringList r;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant x = q.value(i);
                if (x.isNull()) c << QStringLiteral("NULL");
                else if (x.typeId() == QMetaType::Double || x.typeId() == QMetaType::QString) {
                    bool ok = false;
                    const double d = x.toString().toDouble(&ok);
                    c << (ok && x.toString().contains(QLatin1Char('.')) ? QString::number(d) : x.toString());
                } else c << x.toString();
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    /// The next search answers with this key and text.
    void respuesta(int id, const QString& t) { respuestas_.push_back({id, t}); }
    /// Chooses option `i` of the next option chooser and records its captions.
    void opcion(DialogosGuion& guion, int i, QStringList* captions = nullptr)
    {
        guion.alAbrir([i, captions](QDialog& d) {
            auto& m = static_cast<zelbo::frmMenu&>(d);
            if (captions)
                for (int k = 0; k < m.cantidadOpciones(); ++k) *captions << m.optOpcion(k)->text();
            if (i < 0) return int(QDialog::Rejected);
            m.seleccionar(i);
            QTest::keyClick(&m, Qt::Key_Return);
            return m.result();
        });
    }
    /// The log rows' IdLLave, Tablas and Descripcion.
    static QStringList bitacora() { return filas(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos ORDER BY IdMov")); }

    QStringList busquedas;

private:
    std::deque<std::pair<int, QString>> respuestas_;
};

} // namespace prueba
