/*
 * Lets the user pick one row from a list of pending MovPVenta records and yields its IdMovPV, or
 * -1 when the choice is dropped. The constructor builds the dialog and fills the grid once.
 * Buttons, a double click and keys all end in Aceptar or Cancelar, which set Cancelo and close the
 * dialog. The registered function at the end ties this together: it opens the dialog modally, then
 * reads Cancelo, the result and the current row.
 */
#include "route/frmListaEnvios.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "schema/Codigos.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/MarcoDocumento.h"
#include "ui/frmMenu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelbo::ruta {

namespace {


/// A cell that sorts by its value, not by its text.
class CeldaOrdenada : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Compares the typed values kept under Qt::UserRole: as numbers 9 comes before 10, while as
    // text "10" would come before "9". Values that cannot be ordered count as not less.
    bool operator<(const QTableWidgetItem& otra) const override
    {
        const QVariant a = data(Qt::UserRole), b = otra.data(Qt::UserRole);
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }
};

} // namespace

frmListaEnvios::frmListaEnvios(QWidget* padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("frmListaEnvios"));
    setWindowTitle(QStringLiteral("Envios"));
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(Rotulo(this, "lblTitulo", QStringLiteral("Envios")), 1);
    btnExit = Boton(this, "btnExit", QStringLiteral("X"));
    titulo->addWidget(btnExit);
    raiz->addLayout(titulo);
    dgrEnvios = Control<QTableWidget>(this, "dgrEnvios");
    dgrEnvios->setColumnCount(4);
    dgrEnvios->setHorizontalHeaderLabels({QStringLiteral("IdMovPV"), QStringLiteral("Fecha"), QStringLiteral("Documento"), QStringLiteral("Número")});
    dgrEnvios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrEnvios->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrEnvios->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrEnvios->horizontalHeader()->setStretchLastSection(true);
    raiz->addWidget(dgrEnvios, 1);
    auto* botones = new QHBoxLayout;
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    botones->addStretch(1);
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    raiz->addLayout(botones);
    resize(361, 290);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(dgrEnvios, &QTableWidget::cellDoubleClicked, this, [this] { Aceptar(); });
    // The focused grid gets key presses before the dialog does, so the filter gives tecla the
    // first look at them.
    dgrEnvios->installEventFilter(this);

    // A database error is shown and the constructor still finishes; the dialog then holds just the
    // rows read so far, perhaps none.
    try {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT m.IdMovPV, m.Fecha, d.Documento, m.NDoc FROM MovPVenta m "
                                                 "JOIN DocumentosRg d ON d.IdDocRg = m.IdDocRg "
                                                 "WHERE d.TipoD <> 9 AND m.Estado = ? AND m.TipoM = 1 ORDER BY d.Documento, m.NDoc, m.Fecha"),
                                  {codigos::EstadosMovPVenta::Pendiente});
        // Automatic sorting stays off here, so row f keeps its place while its four cells are set.
        while (q.next()) {
            const int f = dgrEnvios->rowCount();
            dgrEnvios->insertRow(f);
            const QDate fecha = q.value(1).toDate();
            // Each cell carries its text for display and its typed value for sorting; column 0's
            // value is also the id that IdMovPVElegido returns.
            auto poner = [&](int c, const QVariant& v, const QString& t) {
                auto* x = new CeldaOrdenada(t);
                x->setData(Qt::UserRole, v);
                dgrEnvios->setItem(f, c, x);
            };
            poner(0, q.value(0).toInt(), q.value(0).toString());
            poner(1, fecha, fecha.toString(QStringLiteral("dd/MM/yyyy")));
            poner(2, q.value(2).toString(), q.value(2).toString());
            poner(3, q.value(3).toLongLong(), q.value(3).toString());
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // A heading click always sorts ascending by that column.
    dgrEnvios->horizontalHeader()->setSectionsClickable(true);
    connect(dgrEnvios->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int col) { dgrEnvios->sortItems(col, Qt::AscendingOrder); });
    // Makes a row current from the start, so F10 works without a click.
    if (dgrEnvios->rowCount() > 0) dgrEnvios->setCurrentCell(0, 0);
}

// Returns -1 when no row is current, as in an empty list. The id comes from the row's own cell, so
// it stays right after a sort.
int frmListaEnvios::IdMovPVElegido() const
{
    const int f = dgrEnvios->currentRow();
    return f < 0 || !dgrEnvios->item(f, 0) ? -1 : dgrEnvios->item(f, 0)->data(Qt::UserRole).toInt();
}

void frmListaEnvios::Aceptar()
{
    // Without a chosen row the dialog stays open.
    if (IdMovPVElegido() < 0) return;
    Cancelo = false;
    accept();
}

void frmListaEnvios::Cancelar()
{
    Cancelo = true;
    // The qualified call is needed: plain reject() is overridden to call Cancelar and would
    // recurse without end.
    QDialog::reject();
}

// Closing by Qt's own routes, such as the window's close button, also passes through Cancelar and
// sets Cancelo.
void frmListaEnvios::reject() { Cancelar(); }

// Returns true when the key was taken, so callers must not pass it on.
bool frmListaEnvios::tecla(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 || ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier)) {
        Aceptar();
        return true;
    }
    if (e->key() == Qt::Key_Z && e->modifiers() == Qt::ControlModifier) {
        Cancelar();
        return true;
    }
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::AltModifier) {
        Cancelar();
        return true;
    }
    // Taking Escape here keeps QDialog from closing at once; a menu asks first. The cases follow
    // the order of the texts, and any other answer leaves the dialog open.
    if (e->key() == Qt::Key_Escape) {
        switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")})) {
        case 0:
            Aceptar();
            break;
        case 1:
        case 2:
            Cancelar();
            break;
        default:
            break;
        }
        return true;
    }
    return false;
}

void frmListaEnvios::keyPressEvent(QKeyEvent* e)
{
    if (!tecla(e)) QDialog::keyPressEvent(e);
}

// The type test must come first, since it makes the cast to QKeyEvent valid.
bool frmListaEnvios::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && tecla(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void RegistrarListaEnvios()
{
    // Each call builds a new dialog and so queries the list again. The id is read before f goes
    // out of scope.
    RegistrarElegirEnvio([] {
        frmListaEnvios f;
        MostrarModal(f);
        return f.Cancelo || f.result() != QDialog::Accepted ? -1 : f.IdMovPVElegido();
    });
}

} // namespace zelbo::ruta
