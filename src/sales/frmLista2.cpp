/*
 * Lists the components of a combo and has the user enter a quantity for each, whose sum must match
 * the count given by the caller. The constructor loads the rows with quantity 0; after that each
 * change in the quantity column goes through the itemChanged handler, which turns negatives into 0
 * and refreshes the total with SumarCantidades. The button and F10 both pass through
 * ValidarCantidades before accepting. The quantities stay in rsColeccion, and Cancelo tells
 * whether they were accepted.
 */
#include "sales/frmLista2.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "ui/Pantalla.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo {

namespace {
// Position of the quantity column in rsColeccion. It must agree with the header labels and with
// the order in which the constructor fills each row.
constexpr int kCant = 2;
}

frmLista2::frmLista2(int id, qint16 cant, QWidget* parent) : QDialog(parent), llnId(id), linCant(cant)
{
    setObjectName(QStringLiteral("frmLista2"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("ingrese las cantidades de los productos"), this));
    lblInfo = new QLabel(QString::number(linCant), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    v->addWidget(lblInfo);
    rsColeccion = new QStandardItemModel(0, 4, this);
    rsColeccion->setHorizontalHeaderLabels({QStringLiteral("IdProducto"), QStringLiteral("IdDerivado"), QStringLiteral("Cant."),
                                           QStringLiteral("Producto")});
    // The first half takes the rows with IdDerivado 0 and names them from Productos; the second
    // takes the rest and names them from Derivados. The combo's id is therefore bound twice. UNION
    // merges identical rows, and ORDER BY 3 sorts the joined result by name.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT DetalleCombo.IdProSer, DetalleCombo.IdDerivado, Productos.Producto FROM DetalleCombo "
                                             "JOIN Productos ON DetalleCombo.IdProSer = Productos.IdProducto "
                                             "WHERE DetalleCombo.IdProducto = ? AND DetalleCombo.IdDerivado = 0 "
                                             "UNION SELECT DetalleCombo.IdProSer, DetalleCombo.IdDerivado, Derivados.Derivado FROM DetalleCombo "
                                             "JOIN Derivados ON DetalleCombo.IdDerivado = Derivados.IdDerivado "
                                             "WHERE DetalleCombo.IdProducto = ? AND DetalleCombo.IdDerivado <> 0 ORDER BY 3"),
                              {llnId, llnId});
    while (q.next()) {
        QList<QStandardItem*> fila;
        // The query has three columns and the grid four: the 0 inserted in third place is the
        // starting quantity. It is an integer under EditRole, so the standard editor for the cell
        // accepts whole numbers only.
        for (const QVariant& v : {q.value(0), q.value(1), QVariant(0), q.value(2)}) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            fila.append(item);
        }
        // Ids and name are locked, which leaves the quantity as the one column to type in.
        for (int c : {0, 1, 3}) fila[c]->setEditable(false);
        rsColeccion->appendRow(fila);
    }
    dgrColeccion = new QTableView(this);
    dgrColeccion->setObjectName(QStringLiteral("dgrColeccion"));
    dgrColeccion->setModel(rsColeccion);
    v->addWidget(dgrColeccion);
    txtTotal = new QLineEdit(QStringLiteral("0"), this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->setReadOnly(true);
    txtTotal->setProperty("Tag", QStringLiteral("1,25,Total,0;1,35,SMTotal,0"));
    v->addWidget(txtTotal);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnAceptar->setAutoDefault(false);
    v->addWidget(btnAceptar);
    PrepararPantalla(this, {.menuVentanas = false});
    connect(btnAceptar, &QPushButton::clicked, this, &frmLista2::btnAceptar_Click);
    // Both typed quantities and the 0 set by the Delete key arrive here. Replacing a negative
    // fires the signal again from within: -3 becomes 0, the inner call adds up, and then the outer
    // one does so with the same result. It ends there because 0 is not negative.
    connect(rsColeccion, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->column() != kCant) return;
        // A negative quantity could reach a consignment: it is never taken.
        if (item->data(Qt::EditRole).toInt() < 0) item->setData(0, Qt::EditRole);
        SumarCantidades();
    });
    if (rsColeccion->rowCount() > 0) dgrColeccion->setCurrentIndex(rsColeccion->index(0, kCant));
}

int frmLista2::SumarCantidades()
{
    int suma = 0;
    // The sum is taken from all rows each time, not adjusted by the difference, so the total shown
    // always follows from the model.
    for (int r = 0; r < rsColeccion->rowCount(); ++r) suma += rsColeccion->item(r, kCant)->data(Qt::EditRole).toInt();
    txtTotal->setText(QString::number(suma));
    return suma;
}

bool frmLista2::ValidarCantidades()
{
    dgrColeccion->setCurrentIndex(dgrColeccion->currentIndex()); // commits an open editor
    const int suma = SumarCantidades();
    // A count of -1 accepts any sum. Otherwise the match must be exact: with 6 requested, 2 and 4
    // pass, while 2 and 3 are refused.
    if (linCant == -1 || linCant == suma) return true;
    MostrarMensaje(QStringLiteral("Las cantidades no cuadran. "), Estilo::Exclamacion, QString());
    return false;
}

void frmLista2::btnAceptar_Click()
{
    if (ValidarCantidades()) {
        Cancelo = false;
        hide();
        done(QDialog::Accepted);
        return;
    }
    dgrColeccion->setFocus();
    // Without a current cell the row is -1, which is raised to 0. The cursor returns to the
    // quantity of the row the user was on, ready for correction.
    const int fila = std::max(0, dgrColeccion->currentIndex().row());
    if (rsColeccion->rowCount() > 0) dgrColeccion->setCurrentIndex(rsColeccion->index(fila, kCant));
}

void frmLista2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10) {
        // F10 applies the same check as the button, but after a mismatch it leaves the focus and
        // the current cell where they are.
        if (ValidarCantidades()) {
            Cancelo = false;
            hide();
            done(QDialog::Accepted);
        }
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Cancelo = true;
        hide();
        done(QDialog::Rejected);
        return;
    }
    // Without a current cell the column is -1, so the row is not used. Setting 0 also updates the
    // total through itemChanged.
    if (e->key() == Qt::Key_Delete && dgrColeccion->currentIndex().column() == kCant) {
        rsColeccion->item(dgrColeccion->currentIndex().row(), kCant)->setData(0, Qt::EditRole);
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace zelbo
