// The lot editor: the exact sum check, the save of the worked example (new lot for the default
// lot at one point only), and the screen driven through its controls.

#include "catalog/Lotes.h"
#include "catalog/RegistroSeries.h"
#include "catalog/frmControLotes.h"
#include "core/Globales.h"
#include "shell/PantallasMenu.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QStyledItemDelegate>
#include <QTest>

using namespace zelbo;
using namespace zelbo::lotes;

namespace {

TEST(ValidarLotes, SumaExacta)
{
    auto filas = [](std::initializer_list<double> v) {
        QVector<FilaLote> r;
        for (double x : v) r.append(FilaLote{1, {}, {}, {}, x});
        return r;
    };
    EXPECT_TRUE(ValidarLotes(3, filas({1.5, 1.5})));
    EXPECT_TRUE(ValidarLotes(0.3, filas({0.1, 0.2})));
    EXPECT_TRUE(ValidarLotes(0, {}));
    EXPECT_FALSE(ValidarLotes(15, filas({6, 8})));
    EXPECT_TRUE(ValidarLotes(70000, filas({40000, 30000}))); // beyond a 16-bit total
}

/// The screen reads its products once shown; waits as the user would for the list to fill.
bool productosCargados(const frmControLotes& pantalla)
{
    return QTest::qWaitFor([&pantalla] { return pantalla.dgrProductos()->model()->rowCount() > 0; });
}

constexpr int kPunto = 3;
constexpr int kOtro = 4;
constexpr int kProducto = 20;

class Lotes : public prueba::PruebaEsquema {
protected:
    void SetUp() override
    {
        PruebaEsquema::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sgIdUsuario = 1;
        EjecutarSql(QStringLiteral("INSERT INTO PVentas VALUES (3, 'Bodega', 1, 1), (4, 'Sala', 2, 1), (5, 'Ruta', -2, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Familias VALUES (1, 'Lácteos', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Marcas VALUES (1, 'Vaca', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor) VALUES (1, 'P1', 'Granja')"));
        EjecutarSql(QStringLiteral("INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, Codigo, Producto, Costo, UBase, Estado, "
                                   "Valor1, IdProveedor) VALUES (20, 1, 1, 1, 'L1', 'Leche', 1, 1, 1, '0', 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (7, 'A', ?)"), {QDate(2025, 1, 31)});
        for (const auto& [pv, lote, cantidad] : {std::tuple{kPunto, 1, 10.0}, std::tuple{kPunto, 7, 5.0}, std::tuple{kOtro, 1, 4.0}})
            EjecutarSql(QStringLiteral("INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) "
                                       "VALUES (?, 20, ?, ?, '', 0)"),
                        {pv, lote, cantidad});
        // One receipt line at each point, on the default lot, and one on lot 7.
        EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, TipoM, Estado) VALUES (1, 1, 3, 1, 1), (2, 1, 4, 1, 1)"));
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad) VALUES "
                                   "(1, 1, 20, 10), (2, 1, 20, 5), (3, 2, 20, 4)"));
        EjecutarSql(QStringLiteral("INSERT INTO MovPVLote VALUES (1, 1, 10), (2, 7, 5), (3, 1, 4)"));
    }
    static double existencia(int pv, int lote)
    {
        return ValorSql(QStringLiteral("SELECT Existencia FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = 20 AND IdLote = ?"),
                        {pv, lote})
            .toDouble();
    }
    static int loteDe(int idDet) { return ValorSql(QStringLiteral("SELECT IdLote FROM MovPVLote WHERE IdDetMovPV = ?"), {idDet}).toInt(); }
    /// Types a lot's stock into its cell as a user does, Enter included.
    static void escribir(QTableView* lotes, int fila, const QString& texto)
    {
        const QModelIndex i = lotes->model()->index(fila, ModeloLotes::ColExistencia);
        lotes->setCurrentIndex(i);
        lotes->edit(i);
        auto* e = qobject_cast<QDoubleSpinBox*>(lotes->indexWidget(i));
        ASSERT_TRUE(e);
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid commits an Enter once the editor has seen it
    }
};

TEST_P(Lotes, EjemploDelLoteNuevo)
{
    QVector<FilaLote> filas = CargarLotes(kPunto, kProducto, false);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_DOUBLE_EQ(ExistenciaTotal(kPunto, kProducto), 15);
    const int i1 = filas[0].IdLote == 1 ? 0 : 1;
    filas[i1].Lote = QStringLiteral("B");
    filas[i1].FechaV = QDate(2025, 6, 30);
    filas[i1].Existencia = 6;
    filas[1 - i1].Existencia = 9;
    filas[1 - i1].Ubicacion = QStringLiteral("Estante 2");
    ASSERT_TRUE(ValidarLotes(15, filas));
    GuardarLotes(kPunto, kProducto, QStringLiteral("Leche"), 15, filas);

    const int n = 8;
    EXPECT_EQ(filas[i1].IdLote, n); // the row now carries its new lot
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Lote FROM Lotes WHERE IdLote = 8")).toString(), QStringLiteral("B"));
    EXPECT_DOUBLE_EQ(existencia(kPunto, n), 6);
    EXPECT_DOUBLE_EQ(existencia(kPunto, 7), 9);
    EXPECT_DOUBLE_EQ(existencia(kOtro, 1), 4); // the other point keeps its default-lot stock
    EXPECT_EQ(loteDe(1), n);
    EXPECT_EQ(loteDe(2), 7);
    EXPECT_EQ(loteDe(3), 1);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = 3 AND IdLote = 7")).toString(),
              QStringLiteral("Estante 2"));
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdLLave, Tablas, Descripcion FROM Movimientos"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), kProducto);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("14"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Edición Lotes Leche"));
    EXPECT_FALSE(q.next());
}

TEST_P(Lotes, NegativosSoloConTodos)
{
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = -2 WHERE IdPVenta = 3 AND IdLote = 7"));
    EXPECT_EQ(CargarLotes(kPunto, kProducto, false).size(), 1);
    EXPECT_EQ(CargarLotes(kPunto, kProducto, true).size(), 2);
    EXPECT_DOUBLE_EQ(ExistenciaTotal(kPunto, kProducto), 8); // the total counts the hidden lot
    EXPECT_EQ(PuntosVenta(), (QVector<std::pair<int, QString>>{{3, QStringLiteral("Bodega")}, {4, QStringLiteral("Sala")}}));
}

TEST_P(Lotes, PantallaDesdeElMenu)
{
    prueba::DialogosGuion guion;
    EjecutarSql(QStringLiteral("UPDATE Productos SET UBase = 5.5 WHERE IdProducto = 20"));
    RegistrarSeriesLotes();
    ASSERT_TRUE(AbrirPantalla(QStringLiteral("frmControLotes"), Apertura::Frente));
    auto* w = qobject_cast<frmControLotes*>(CrearPantallaRegistrada(QStringLiteral("frmControLotes")));
    ASSERT_TRUE(w);
    std::unique_ptr<frmControLotes> pantalla(w);
    CerrarPantalla(QStringLiteral("frmControLotes"));
    pantalla->show();
    ASSERT_TRUE(productosCargados(*pantalla));
    EXPECT_EQ(pantalla->dcbOrigen()->currentText(), QStringLiteral("Bodega"));
    EXPECT_EQ(pantalla->txtExistenciaT()->text(), QStringLiteral("15"));
    QTableView* lotes = pantalla->dgrLotes();
    ASSERT_EQ(lotes->model()->rowCount(), 2);
    EXPECT_FALSE(pantalla->btnAceptar()->isEnabled());

    // Moves one unit from one lot to the other: 1.5 + 1.5 style sums must agree exactly.
    const int fila1 = lotes->model()->index(0, 0).data().toInt() == 1 ? 0 : 1;
    escribir(lotes, fila1, QStringLiteral("9.5"));
    EXPECT_TRUE(pantalla->btnAceptar()->isEnabled());
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(lotes, Qt::Key_F10); // 9.5 + 5 is not 15
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, QStringLiteral("Las existencias por lote no cuadran\r\ncon la existencia total."));
    escribir(lotes, 1 - fila1, QStringLiteral("5.5"));
    QTest::keyClick(lotes, Qt::Key_F10);
    EXPECT_DOUBLE_EQ(existencia(kPunto, 8), 9.5);
    EXPECT_DOUBLE_EQ(existencia(kPunto, 7), 5.5);
    // Reloaded after the save: the row shows its new lot, and nothing is pending.
    EXPECT_FALSE(pantalla->btnAceptar()->isEnabled());
    std::vector<int> ids;
    for (int f = 0; f < lotes->model()->rowCount(); ++f) ids.push_back(lotes->model()->index(f, 0).data().toInt());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{7, 8}));

    // One number form in the whole screen whatever the machine's locale, and the keys hidden.
    QStringList existencias;
    for (int f = 0; f < lotes->model()->rowCount(); ++f)
        existencias << lotes->model()->index(f, ModeloLotes::ColExistencia).data().toString();
    existencias.sort();
    EXPECT_EQ(existencias, (QStringList{QStringLiteral("5.5"), QStringLiteral("9.5")}));
    QTableView* productos = pantalla->dgrProductos();
    auto* unidades = qobject_cast<QStyledItemDelegate*>(productos->itemDelegateForColumn(3));
    ASSERT_TRUE(unidades);
    EXPECT_EQ(unidades->displayText(productos->model()->index(0, 3).data(), QLocale(QLocale::Spanish, QLocale::Spain)),
              QStringLiteral("5.5"));
    EXPECT_TRUE(lotes->isColumnHidden(ModeloLotes::ColIdLote));
    EXPECT_TRUE(productos->isColumnHidden(0));
}

// A sale of 2 from lot A posted by another station while the lots were being edited: the save
// is refused and writes nothing (the sale is not undone), and the screen reloads the new stock.
TEST_P(Lotes, VentaMientrasSeEditan)
{
    prueba::DialogosGuion guion;
    frmControLotes pantalla;
    pantalla.show();
    ASSERT_TRUE(productosCargados(pantalla));
    ASSERT_EQ(pantalla.txtExistenciaT()->text(), QStringLiteral("15"));
    QTableView* lotes = pantalla.dgrLotes();
    const int fila1 = lotes->model()->index(0, 0).data().toInt() == 1 ? 0 : 1;
    escribir(lotes, fila1, QStringLiteral("9"));
    escribir(lotes, 1 - fila1, QStringLiteral("6"));
    EjecutarSql(QStringLiteral("UPDATE ExistenciaPVenta SET Existencia = Existencia - 2 WHERE IdPVenta = 3 AND IdLote = 7"));
    guion.responder(Respuesta::Aceptar);
    QTest::keyClick(lotes, Qt::Key_F10);
    ASSERT_EQ(guion.mensajes.size(), 1);
    EXPECT_EQ(guion.mensajes[0].texto, kExistenciasCambiaron);
    EXPECT_DOUBLE_EQ(existencia(kPunto, 1), 10);
    EXPECT_DOUBLE_EQ(existencia(kPunto, 7), 3);
    EXPECT_EQ(ValorSql(QStringLiteral("SELECT COUNT(*) FROM Movimientos")).toInt(), 0);
    EXPECT_EQ(pantalla.txtExistenciaT()->text(), QStringLiteral("13"));
    EXPECT_FALSE(pantalla.btnAceptar()->isEnabled());
}

ZELBO_INSTANCIAR_BD(Lotes);

} // namespace
