/*
 * Shows a modal list of purchase orders, or of purchases when pblCompra is set, from which the
 * user picks one row. The constructor builds the widgets and calls Form_Load, which runs the query
 * for the current mode and fills the model; deleting an order runs it again. Every cell holds a
 * display text and, under a separate role, the raw value that sorting and Valor use. Buttons, keys
 * and the option menu lead to the same accept, cancel and delete methods. The caller reads Cancelo
 * first and then the chosen row through IdElegido or Valor.
 */
#include "purchasing/frmListaOCompra.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "purchasing/OrdenCompra.h"
#include "ui/MarcoDocumento.h"
#include "ui/frmMenu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo::compras {

namespace {

// Columns of the grid, as designed; column 3 changes with the list.
const QStringList kCampos{QStringLiteral("IdOrden"),    QStringLiteral("Fecha"),  QStringLiteral("Proveedor"),
                          QStringLiteral("FechaEntrega"), QStringLiteral("NDoc"), QStringLiteral("Monto"),
                          QStringLiteral("IdProveedor"), QStringLiteral("IdCliente"), QStringLiteral("Cliente")};
// Role of the raw value behind each cell. Sorted as text, "1,200.00" would come before "900.00";
// sorted by this role, 900 comes first.
constexpr int kOrden = Qt::UserRole + 1;

// Orders without a supplier name are listed as suggested orders instead of with an empty cell.
const QString kSqlOrdenes = QStringLiteral(
    "SELECT IdOrden, IdProveedor, Fecha, NDoc, COALESCE(Proveedor, '(Orden de Compra Sugerida)') AS Proveedor, Monto, Descuento, "
    "FechaEntrega FROM VWOrdenesCompra ORDER BY Fecha DESC, NDoc, Proveedor");
// IdCompra is renamed to IdOrden so that the grid and IdElegido work unchanged for purchases. The
// text ends in a space because Form_Load appends the WHERE clause directly.
const QString kSqlCompras = QStringLiteral(
    "SELECT Compras.IdCompra AS IdOrden, DocumentosRg.Documento, Compras.NDoc, Compras.Fecha, Proveedores.Proveedor, Compras.Monto "
    "FROM Compras INNER JOIN Proveedores ON Compras.IdProveedor = Proveedores.IdProveedor "
    "INNER JOIN DocumentosRg ON Compras.IdDocRg = DocumentosRg.IdDocRg ");

} // namespace

frmListaOCompra::frmListaOCompra(QWidget* padre) : DialogoTeclas(padre)
{
    setObjectName(QStringLiteral("frmListaOCompra"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(502, 394);
    auto* raiz = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        lblTitulo[i] = new QLabel(QStringLiteral("Ordenes de Compra"), this);
        lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo%1").arg(i));
    }
    lblTitulo[1]->setStyleSheet(QStringLiteral("color: darkblue"));
    btnExit = Boton(this, "btnExit", QStringLiteral("x"));
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblTitulo[1], 1);
    arriba->addWidget(btnExit);
    lblTitulo[0]->hide(); // the white copy is the shadow of the caption
    raiz->addLayout(arriba);
    dgrOrdenes = new QTableView(this);
    dgrOrdenes->setObjectName(QStringLiteral("dgrOrdenes"));
    dgrOrdenes->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrOrdenes->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrOrdenes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_ = new QStandardItemModel(this);
    // The role belongs to the model and not to its rows, so it is set once here and still holds
    // after Form_Load clears the contents.
    modelo_->setSortRole(kOrden);
    dgrOrdenes->setModel(modelo_);
    raiz->addWidget(dgrOrdenes, 1);
    auto* abajo = new QHBoxLayout;
    btnEliminar = Boton(this, "btnEliminar", QStringLiteral("Eliminar (Ctrl+D)"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar (Ctrl+Z)"));
    abajo->addWidget(btnEliminar);
    abajo->addStretch();
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnCancelar);
    raiz->addLayout(abajo);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(dgrOrdenes, &QTableView::doubleClicked, this, [this] { Aceptar(); });
    connect(dgrOrdenes->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { Ordenar(c); });
    leerTeclasPrimero();
    Form_Load();
}

// Reads the mode flags and rebuilds the whole list. The constructor already calls it, so a later
// change of the flags reaches the grid only through another call. Cancelo goes back to false on
// each load.
void frmListaOCompra::Form_Load()
{
    Cancelo = false;
    campos_ = kCampos;
    QString sql;
    QString titulo = QStringLiteral("Ordenes de Compra");
    if (pblCompra) {
        titulo = pblEstadoCompra ? QStringLiteral("Compras") : QStringLiteral("Compras sin ingreso");
        // Both purchase lists contain Estado 3; pblEstadoCompra adds Estado 1 and puts the newest
        // first.
        sql = kSqlCompras + (pblEstadoCompra ? QStringLiteral("WHERE Compras.Estado = 3 OR Compras.Estado = 1 ORDER BY Compras.Fecha DESC")
                                             : QStringLiteral("WHERE Compras.Estado = 3 ORDER BY Compras.NDoc, Compras.Fecha, Proveedores.Proveedor"));
        // Column 3 holds the delivery date for orders and the document name for purchases. The
        // field name changes along with the heading, so Valor finds the column under the right
        // name.
        campos_[3] = QStringLiteral("Documento");
    } else {
        sql = kSqlOrdenes;
    }
    for (QLabel* l : lblTitulo) l->setText(titulo);
    btnEliminar->setVisible(!pblCompra);

    modelo_->clear();
    QStringList titulos{QStringLiteral("IdOrden"), QStringLiteral("Fecha"), QStringLiteral("Proveedor"),
                        pblCompra ? QStringLiteral("Documento") : QStringLiteral("Fecha Entrega"), QStringLiteral("Número"),
                        QStringLiteral("Monto"), QStringLiteral("IdProveedor"), QStringLiteral("IdCliente"), QStringLiteral("Cliente")};
    modelo_->setHorizontalHeaderLabels(titulos);
    QSqlQuery q = EjecutarSql(sql);
    const QSqlRecord r = q.record();
    QVector<int> fuente;
    // Fields are matched by name, so the order of columns in the SELECT does not matter. A field
    // the query lacks, such as Cliente, gets -1 and yields empty cells.
    for (const QString& c : campos_) fuente << r.indexOf(c);
    while (q.next()) {
        QList<QStandardItem*> fila;
        for (int c = 0; c < campos_.size(); ++c) {
            auto* item = new QStandardItem;
            QVariant v = fuente[c] >= 0 ? q.value(fuente[c]) : QVariant();
            // A null from the database still carries a type. Replacing it with an invalid variant
            // gives Valor one single form of "empty" to test.
            if (v.isNull()) v = QVariant();
            if (campos_[c] == QLatin1String("Fecha") || campos_[c] == QLatin1String("FechaEntrega")) {
                const QDate d = LeerFecha(v);
                // A date that cannot be read leaves both the text and the sort value empty.
                v = d.isValid() ? QVariant(d) : QVariant();
                item->setText(d.isValid() ? TextoFecha(d) : QString());
            } else if (campos_[c] == QLatin1String("Monto")) {
                const Dinero m = Dinero::desdeVariant(v);
                item->setText(FormatoNumero(m, QStringLiteral("#,##0.00")));
                // The text carries two decimals and separators, as in 1,234.50, while the number
                // 1234.5 is kept for sorting.
                v = m.aDouble();
            } else {
                item->setText(v.toString());
            }
            item->setData(v, kOrden);
            fila << item;
        }
        modelo_->appendRow(fila);
    }
    // Clearing the model dropped its columns, so the id columns are hidden again after each fill.
    // Their values remain available through Valor.
    for (int c : {0, 6, 7}) dgrOrdenes->setColumnHidden(c, true);
    // The current cell goes in column 1 because column 0 is hidden. An empty list has no current
    // row, and accepting or deleting then does nothing.
    if (modelo_->rowCount() > 0) dgrOrdenes->setCurrentIndex(modelo_->index(0, 1));
}

int frmListaOCompra::filas() const { return modelo_->rowCount(); }

// Returns the raw value of a field in the current row, matching the name without regard to case.
// No current row gives an invalid variant; an empty cell or an unknown field gives a null string
// variant, so callers can tell the two situations apart.
QVariant frmListaOCompra::Valor(const QString& campo) const
{
    const QModelIndex actual = dgrOrdenes->currentIndex();
    if (!actual.isValid()) return {};
    for (int c = 0; c < campos_.size(); ++c)
        if (campos_[c].compare(campo, Qt::CaseInsensitive) == 0) {
            const QVariant v = modelo_->index(actual.row(), c).data(kOrden);
            return v.isValid() ? v : QVariant(QMetaType::fromType<QString>());
        }
    return QVariant(QMetaType::fromType<QString>());
}

// Gives 0 when no row is current, because an invalid variant converts to 0.
int frmListaOCompra::IdElegido() const { return Valor(QStringLiteral("IdOrden")).toInt(); }

void frmListaOCompra::Aceptar()
{
    if (!dgrOrdenes->currentIndex().isValid()) return;
    Cancelo = false;
    accept();
}

void frmListaOCompra::Cancelar()
{
    Cancelo = true;
    reject();
}

// Both accept and reject end up here, which makes it the one place that sees every way the dialog
// finishes.
void frmListaOCompra::done(int r)
{
    // Closed any other way (the window's own close) counts as a cancel.
    if (r != QDialog::Accepted) Cancelo = true;
    QDialog::done(r);
}

void frmListaOCompra::Eliminar()
{
    // The button is hidden for purchases, but Ctrl+D still reaches this method, so the mode is
    // checked again.
    if (pblCompra || !dgrOrdenes->currentIndex().isValid()) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar esta orden?"), Estilo::SiNo | Estilo::Pregunta, QString()) != Respuesta::Si)
        return;
    try {
        EliminarOrden(IdElegido());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // The list is reloaded after a failure too, so it shows what the database holds. The selection
    // returns to the first row and a sort made by clicking a heading is lost.
    Form_Load();
}

void frmListaOCompra::Ordenar(int columna)
{
    // Clicking the same heading again does not reverse the order.
    modelo_->sort(columna, Qt::AscendingOrder);
}

void frmListaOCompra::MenuAcciones()
{
    QVariantList textos{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    // The delete entry is added last so that 0 and 1 mean the same in both modes; 2 can come back
    // only for orders.
    if (!pblCompra) textos << QStringLiteral("Eliminar");
    switch (ElegirOpcion(this, textos)) {
    case 0: Aceptar(); break;
    case 1: Cancelar(); break;
    case 2: Eliminar(); break;
    default: break;
    }
}

// Returns true for a key it has dealt with and false for one that should go on to its usual
// handling.
bool frmListaOCompra::atenderTecla(QKeyEvent* e)
{
    // Masking drops flags such as the keypad one, so the comparisons below test exactly Ctrl or
    // Alt, without a second modifier.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_F10: Aceptar(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: Aceptar(); return true;
    // Left to QDialog, Escape would close the window at once; here it opens the option menu.
    case Qt::Key_Escape: MenuAcciones(); return true;
    case Qt::Key_Z:
        if (mods != Qt::ControlModifier) return false;
        Cancelar();
        return true;
    case Qt::Key_D:
        if (mods != Qt::ControlModifier) return false;
        Eliminar();
        return true;
    case Qt::Key_F4:
        if (mods != Qt::AltModifier) return false;
        // Alt+F4 goes through the normal cancel, so Cancelo is set as it is by the button.
        Cancelar();
        return true;
    default: return false;
    }
}

} // namespace zelbo::compras
