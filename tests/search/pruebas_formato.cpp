/*
 * Checks how the search dialog presents its lists: filters, order, colours, date ranges, column
 * formats, stored widths, notes, documents and grouping. Each test inserts rows, calls Buscar with
 * a list kind and a text, then reads the grid, mostly through the PruebaLista helpers. One dialog
 * serves a whole test, so a later Buscar works on what earlier calls left behind, and several
 * checks depend on that order.
 */
#include "ListaPrueba.h"
#include "support/ColumnasPrueba.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "search/Agrupar.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

using namespace prueba;

namespace {

// Adds sales to the list fixture. Tests call ventas() before venta(), since each sale refers to
// point of sale 1; client 1 is not inserted here and is expected to come with the schema.
class ListaFormato : public PruebaLista {
protected:
    /// A sale of the document `doc` numbered `ndoc`, `dias` days ago.
    void venta(int id, int doc, const QString& ndoc, int dias, int estado = 1, double monto = 10)
    {
        const QDate fecha = QDate::currentDate().addDays(-dias);
        // The movement is written before its sale and shares its id, so the IdMov stored in Ventas
        // already has a row to match.
        sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora) VALUES (?, ?, 1, ?, '10:00')"),
            {id, id, fecha});
        sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                           "VALUES (?, ?, 1, 1, ?, ?, ?, ?, 0, ?)"),
            {id, id, doc, ndoc, fecha, monto, estado});
    }
    void ventas()
    {
        puntoVenta(1, QStringLiteral("Sala"));
    }
};
// TEST_P cases run only for the parameters their suite is instantiated with, so the fixture needs
// this line.
ZELBO_INSTANCIAR_BD(ListaFormato);

} // namespace

// The filter cells by the type of their column: numbers and comparisons, text anywhere in the
// value, dates, AND between cells, and a filter that matches nothing dropped.
TEST_P(ListaFormato, ReglasDelFiltro)
{
    ventas();
    venta(1, 2, QStringLiteral("5"), 1, 1, 10);
    venta(2, 2, QStringLiteral("7"), 2, 1, 25);
    venta(3, 2, QStringLiteral("12"), 2, 1, 25);
    // The three sales belong to client 1, so the filter "ana", found inside Mariana, keeps 3 rows.
    sql(QStringLiteral("UPDATE Clientes SET Nombres = 'Mariana' WHERE IdCliente = 1"));
    QString t = QStringLiteral("Factura~1");
    f->Buscar(44, t);
    ASSERT_EQ(f->filas(), 3);
    // The date is typed in the application's own text form, and only sale 1 is one day old, hence
    // one row.
    const QString ayer = zelbo::TextoFecha(QDate::currentDate().addDays(-1));
    struct Caso {
        const char* columna;
        QString texto;
        int filas;
    };
    // With numbers 5, 7 and 12, ">=7" keeps 7 and 12; compared as text, 12 would come before 7 and
    // be lost. "<>7" keeps 5 and 12.
    const Caso casos[] = {
        {"Número", QStringLiteral("5"), 1},
        {"Número", QStringLiteral(">=7"), 2},
        {"Número", QStringLiteral("<>7"), 2},
        {"Número", QStringLiteral(">"), 3},   // an operator alone adds nothing
        {"Número", QStringLiteral("abc"), 3}, // nor a text in a number column
        {"Monto", QStringLiteral("25"), 2},
        {"Cliente", QStringLiteral("ana"), 3}, // anywhere in the value, any case
        {"Cliente", QStringLiteral("zzz"), 3}, // matches nothing: dropped
        {"Fecha", ayer, 1},
        {"Fecha", QStringLiteral("ayer"), 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + c.texto.toStdString());
        teclear(QString::fromUtf8(c.columna), c.texto);
        EXPECT_EQ(f->filas(), c.filas);
        // Emptying the cell keeps the cases independent, because a filter left behind would be
        // combined with the next one.
        teclear(QString::fromUtf8(c.columna), QString());
    }
    // Cells combine with AND; a combination that matches nothing shows everything.
    teclear(QStringLiteral("Monto"), QStringLiteral("25"));
    teclear(QStringLiteral("Número"), QStringLiteral("12"));
    EXPECT_EQ(f->filas(), 1);
    // Number 5 has amount 10, so with Monto still at 25 no row meets both cells and the three
    // sales come back.
    teclear(QStringLiteral("Número"), QStringLiteral("5"));
    EXPECT_EQ(f->filas(), 3);
}

// Document numbers sort as numbers, newest first; rows of state 1 show in red.
TEST_P(ListaFormato, VentasPorNumeroYEstado)
{
    ventas();
    venta(1, 2, QStringLiteral("9"), 1);
    venta(2, 2, QStringLiteral("10"), 1);
    venta(3, 2, QStringLiteral("8"), 1, 6);
    venta(4, 2, QStringLiteral("11"), 5); // before the list's first day
    QString t = QStringLiteral("Factura~6");
    f->Buscar(44, t);
    // Within the list's dates only number 8 has state 6, so one row is expected.
    ASSERT_EQ(f->filas(), 1);
    t = QStringLiteral("Facturas~Factura");
    f->Buscar(44, t);
    // Number 8 drops out by its state and 11 by its date, which leaves 9 and 10.
    ASSERT_EQ(f->filas(), 2);
    const int n = f->modelo()->indiceColumna(QStringLiteral("Número"));
    // In descending text order 9 would come before 10, so finding 10 in the first row shows that
    // the sort is numeric.
    EXPECT_EQ(f->textoCelda(0, n), QStringLiteral("10"));
    EXPECT_EQ(f->textoCelda(1, n), QStringLiteral("9"));
    EXPECT_EQ(f->lista()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0, 0));
    // IdVenta 2 is number 10, the first row, so the colour read at (0, 0) belongs to the sale
    // whose state changes here.
    sql(QStringLiteral("UPDATE Ventas SET Estado = 3 WHERE IdVenta = 2"));
    // The assignment yields t itself, so the call still receives a variable and not a temporary.
    f->Buscar(44, t = QStringLiteral("Ventas~Venta"));
    EXPECT_EQ(f->lista()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // The consignment document lets several sales be chosen.
    zelbo::stEtiquetaConsignacion = QStringLiteral("Factura");
    f->Buscar(44, t = QStringLiteral("Factura~1"));
    EXPECT_EQ(f->lista()->selectionMode(), QAbstractItemView::MultiSelection);
    // The same grid is reused, so the next list has to put single selection back.
    f->Buscar(1, t = QString());
    EXPECT_EQ(f->lista()->selectionMode(), QAbstractItemView::SingleSelection);
}

// The dated lists tried here open on their own first day: three days back for kind 44, seven for
// 26, 42 and 43. The list can then be widened by changing the date.
TEST_P(ListaFormato, ListasPorFechaDesdeSuDia)
{
    ventas();
    venta(1, 2, QStringLiteral("1"), 5);
    struct Caso {
        int tipo;
        const char* texto;
        int dias;
    };
    const Caso casos[] = {{44, "Factura~1", 3}, {26, "", 7}, {42, "Juan", 7}, {43, "Ingresos~3", 7}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        QString t = QString::fromUtf8(c.texto);
        f->Buscar(quint8(c.tipo), t);
        EXPECT_EQ(f->fecha()->date(), QDate::currentDate().addDays(-c.dias));
        // isHidden tells whether the widget itself was hidden, so the check holds even when the
        // dialog is not on screen, where isVisible would be false.
        EXPECT_FALSE(f->fecha()->isHidden());
    }
    QString t = QStringLiteral("Juan");
    f->Buscar(42, t);
    // For kind 42 the text becomes the client filter and t keeps its value; Traspaso is an
    // exception that leaves the filter empty.
    EXPECT_EQ(t, QStringLiteral("Juan"));
    EXPECT_EQ(f->celdaFiltro(QStringLiteral("Cliente"))->text(), QStringLiteral("Juan"));
    t = QStringLiteral("Traspaso");
    f->Buscar(42, t);
    EXPECT_TRUE(f->celdaFiltro(QStringLiteral("Cliente"))->text().isEmpty());
    // Changing the date runs the same list again from the new day.
    f->Buscar(44, t = QStringLiteral("Factura~1"));
    // The sale is five days old, outside the three-day range. Setting the date six days back
    // brings it in with no further Buscar call.
    EXPECT_EQ(f->filas(), 0);
    f->fecha()->setDate(QDate::currentDate().addDays(-6));
    EXPECT_EQ(f->filas(), 1);
    // A mode of kind 43 without a query of its own runs the last date list.
    f->Buscar(43, t = QStringLiteral("Otros~9"));
    // The title is the part of the text before the tilde, and the one row is the sale of five days
    // ago.
    EXPECT_EQ(f->titulo()->text(), QStringLiteral("Otros"));
    EXPECT_EQ(f->filas(), 1);
    f->Buscar(1, t = QString());
    EXPECT_TRUE(f->fecha()->isHidden());
}

// Cost column by the user's role and state; key and state columns hidden; formats by type.
TEST_P(ListaFormato, FormatosDeColumna)
{
    zelbo::stFormulaPrecio = QStringLiteral("costo");
    puntoVenta(1, QStringLiteral("Sala"));
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 10);
    precio(1, 1, 0, QStringLiteral("Detalle"), 12.5, 1);
    // Users 2 and 3 differ from user 4 in IdEmpleado, and user 5 differs in Estado, so each
    // isolates one condition for seeing the cost.
    sql(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Estado) VALUES "
                       "(2, 0, 'Uno', 'uno', 1), (3, 2, 'Dos', 'dos', 1), (4, 1, 'Tres', 'tres', 1), (5, 1, 'Cuatro', 'cuatro', 0)"));
    struct Caso {
        int usuario;
        bool costo;
    };
    // User 1 has to stay last: the checks after the loop read the list of the final search and
    // expect Costo among its visible columns.
    for (const Caso c : {Caso{2, false}, Caso{3, false}, Caso{4, true}, Caso{5, false}, Caso{1, true}}) {
        SCOPED_TRACE(c.usuario);
        zelbo::sgIdUsuario = c.usuario;
        f->byUltima = 0;
        QString t = QStringLiteral("~1");
        f->Buscar(50, t);
        EXPECT_EQ(visibles().contains(QStringLiteral("Costo")), c.costo);
    }
    EXPECT_EQ(visibles(), (QStringList{QStringLiteral("Codigo"), QStringLiteral("Producto"), QStringLiteral("Precio"),
                                       QStringLiteral("Costo"), QStringLiteral("Existencia"), QStringLiteral("Descripcion")}));
    const int precio = f->modelo()->indiceColumna(QStringLiteral("Precio"));
    EXPECT_EQ(f->textoCelda(0, precio), QStringLiteral("Q12.50"));
    // This test stores no widths, so these are the ones the dialog gives by itself.
    EXPECT_EQ(f->lista()->columnWidth(precio), 50);
    EXPECT_EQ(f->lista()->columnWidth(f->modelo()->indiceColumna(QStringLiteral("Costo"))), 100);
    EXPECT_EQ(f->lista()->columnWidth(f->modelo()->indiceColumna(QStringLiteral("Codigo"))), 225);
    EXPECT_EQ(f->lista()->columnWidth(f->modelo()->indiceColumna(QStringLiteral("Existencia"))), 50);
}

// Widths the user leaves apply to every list with a column of that caption, never show a
// hidden column, and need more than one visible column.
TEST_P(ListaFormato, AnchosGuardados)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"));
    QString t;
    f->Buscar(2, t);
    const int prod = f->modelo()->indiceColumna(QStringLiteral("Producto"));
    // A resize made from code must not count as the user's choice: nothing is stored until the
    // drag below, which saves 200.
    f->lista()->horizontalHeader()->resizeSection(prod, 150);
    EXPECT_EQ(zelbo::LeerRegistro(QStringLiteral("Producto"), 3, QStringLiteral("Lista")), QString());
    prueba::ArrastrarColumna(f->lista(), prod, 200);
    EXPECT_EQ(zelbo::LeerRegistro(QStringLiteral("Producto"), 3, QStringLiteral("Lista")), QStringLiteral("200"));
    // Kind 38 is a different list that also has a Producto column. Widths are stored by caption,
    // so it takes the 200 as well.
    f->Buscar(38, t);
    EXPECT_EQ(f->lista()->columnWidth(f->modelo()->indiceColumna(QStringLiteral("Producto"))), 200);
    // IdProducto is a hidden column that a stored 80 must not reveal, while a stored 0 hides
    // Producto, so only Código stays visible.
    zelbo::GuardarRegistro(QStringLiteral("IdProducto"), QStringLiteral("80"), 3, QStringLiteral("Lista"));
    zelbo::GuardarRegistro(QStringLiteral("Producto"), QStringLiteral("0"), 3, QStringLiteral("Lista"));
    f->Buscar(38, t);
    EXPECT_EQ(visibles(), QStringList{QStringLiteral("Código")});
    // One visible column: no stored width applies.
    zelbo::GuardarRegistro(QStringLiteral("Proveedor"), QStringLiteral("0"), 3, QStringLiteral("Lista"));
    // Proveedor is the only visible column of this list; applying its stored 0 would leave nothing
    // to see.
    f->Buscar(1, t);
    EXPECT_EQ(visibles(), QStringList{QStringLiteral("Proveedor")});
}

// F3 shows the description of the current row as notes, and F12 acts on the documents of the
// current product: one is opened, several go through a choice, and none gives a message.
TEST_P(ListaFormato, NotasYDocumentos)
{
    producto(1, QStringLiteral("A1"), QStringLiteral("Arroz"), 0, 1, QStringLiteral("Grano largo"));
    producto(2, QStringLiteral("B1"), QStringLiteral("Avena"));
    sql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) "
                       "VALUES (1, 2, 'S1', 'Armado', 'En casa', 0, 1)"));
    sql(QStringLiteral("INSERT INTO Documentacion (IdProducto, Documento, Archivo) VALUES "
                       "(1, 'Ficha', '/tmp/ficha.pdf'), (2, 'A', '/tmp/a.pdf'), (2, 'B', '/tmp/b.pdf')"));
    QStringList abiertos;
    // These two functions stand in for opening a file and for choosing among documents, so the
    // test starts no other program and waits for no user.
    f->abrirDocumento = [&](const QString& a) { abiertos << a; };
    f->elegirDocumentos = [](int) { return std::optional<int>(2); };
    QString t;
    f->Buscar(10, t);
    ponerFila(QStringLiteral("Armado"));
    tecla(Qt::Key_F3);
    EXPECT_EQ(f->notas()->toPlainText(), QStringLiteral("En casa"));
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(f->notas()->isHidden());
    tecla(Qt::Key_F12); // not a product list
    EXPECT_TRUE(abiertos.isEmpty());

    f->Buscar(2, t);
    ponerFila(QStringLiteral("Arroz"));
    tecla(Qt::Key_F12);
    // A single document opens directly and without a message, as the count of 1 after the next
    // product confirms.
    EXPECT_EQ(abiertos, QStringList{QStringLiteral("/tmp/ficha.pdf")});
    ponerFila(QStringLiteral("Avena"));
    // Both answers are queued now: one for the attachment message, the other for the message shown
    // once the documents are deleted.
    guion->responder(zelbo::Respuesta::Aceptar).responder(zelbo::Respuesta::Aceptar);
    tecla(Qt::Key_F12);
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].texto, QStringLiteral("Se adjuntaron 2 documentos \r\npara E-Mail."));
    // The list is not searched again, so Avena is still the current row and F12 has to look up its
    // documents at each key press.
    sql(QStringLiteral("DELETE FROM Documentacion"));
    tecla(Qt::Key_F12);
    ASSERT_EQ(guion->mensajes.size(), 2);
    EXPECT_EQ(guion->mensajes[1].texto, QStringLiteral("No hay ningún documento \r\npara este producto."));
    EXPECT_EQ(guion->mensajes[1].estilo, 48);

    sql(QStringLiteral("INSERT INTO Proveedores (IdProveedor, Proveedor) VALUES (1, 'Acme')"));
    f->Buscar(1, t);
    ponerFila(QStringLiteral("Acme"));
    // On the supplier list F3 leaves the notes closed.
    tecla(Qt::Key_F3);
    EXPECT_TRUE(f->notas()->isHidden());
}

// A header click sorts by that column; columns in the grouping area sort by each in turn.
TEST_P(ListaFormato, OrdenPorEncabezadoYAgrupacion)
{
    familia(2, QStringLiteral("Abarrotes"));
    producto(1, QStringLiteral("Z1"), QStringLiteral("Sal"));
    producto(2, QStringLiteral("A2"), QStringLiteral("Maíz"));
    producto(3, QStringLiteral("M3"), QStringLiteral("Arroz"));
    // Sal moves to Abarrotes while the other two stay in General, so ordering by family differs
    // from ordering by name.
    sql(QStringLiteral("UPDATE Productos SET IdFamilia = 2 WHERE IdProducto = 1"));
    QString t;
    f->Buscar(2, t);
    // Joins one column from top to bottom, so a whole order is compared as a single string.
    auto orden = [&](const QString& caption) {
        QStringList r;
        const int c = f->modelo()->indiceColumna(caption);
        for (int i = 0; i < f->filas(); ++i) r << f->textoCelda(i, c);
        return r.join(QLatin1Char(','));
    };
    EXPECT_EQ(orden(QStringLiteral("Producto")), QStringLiteral("Arroz,Maíz,Sal"));
    // Emitting the signal runs the sort without simulating a mouse click on the header.
    emit f->lista()->horizontalHeader()->sectionClicked(f->modelo()->indiceColumna(QStringLiteral("Codigo")));
    EXPECT_EQ(orden(QStringLiteral("Codigo")), QStringLiteral("A2,M3,Z1"));
    EXPECT_FALSE(f->estaVisibleColumna(0)); // the formats are applied again
    // Familia comes first, so Abarrotes puts Sal on top; within General, Producto then orders
    // Arroz before Maíz. By Producto alone Sal would be last.
    f->agrupar()->ponerColumnas({f->modelo()->indiceColumna(QStringLiteral("Familia")), f->modelo()->indiceColumna(QStringLiteral("Producto"))});
    EXPECT_EQ(orden(QStringLiteral("Producto")), QStringLiteral("Sal,Arroz,Maíz"));
}
