/*
 * Shows the stored quotations of one document in a grid, where the user takes one or deletes it.
 * The constructor builds the widgets and then calls Cargar, which fills rsCotizaciones from the
 * database; the grid sees that model through filtro, so rows are looked up through the filter as
 * well. Buttons, double click and keys lead to Aceptar, Eliminar or cancelar. The first two act on
 * the row IdVentaActual reports, while Aceptar and cancelar leave the outcome both in Cancelo and
 * in the dialog result.
 */
#include "sales/frmCotizaciones.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zelbo {

frmCotizaciones::frmCotizaciones(const QString& documento, QWidget* parent) : QDialog(parent), pstDocumento(documento)
{
    setObjectName(QStringLiteral("frmCotizaciones"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        lblTitulo[i] = new QLabel(QStringLiteral("Cotizaciones"), this);
        lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo%1").arg(i));
    }
    lblTitulo[1]->hide();
    v->addWidget(lblTitulo[0]);
    rsCotizaciones = new QStandardItemModel(0, 5, this);
    rsCotizaciones->setHorizontalHeaderLabels({QStringLiteral("IdVenta"), QStringLiteral("Número"), QStringLiteral("Fecha"),
                                              QStringLiteral("Cliente"), QStringLiteral("Monto")});
    filtro = new FiltroGrid(this);
    filtro->setSourceModel(rsCotizaciones);
    filtro->setDescartarSinFilas(true);
    filtro->setTipoColumna(1, FiltroGrid::Tipo::Numero);
    dgrCotizaciones = new QTableView(this);
    dgrCotizaciones->setObjectName(QStringLiteral("dgrCotizaciones"));
    dgrCotizaciones->setModel(filtro);
    // The id column is hidden but stays in the model, because IdVentaActual reads the key of the
    // current row from it.
    dgrCotizaciones->setColumnHidden(0, true);
    dgrCotizaciones->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrCotizaciones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(dgrCotizaciones);
    auto* b = new QHBoxLayout;
    auto boton = [&](const char* nombre, const char* texto, const char* ayuda) {
        auto* p = new QPushButton(QString::fromUtf8(texto), this);
        p->setObjectName(QString::fromLatin1(nombre));
        p->setToolTip(QString::fromUtf8(ayuda));
        p->setAutoDefault(false);
        b->addWidget(p);
        return p;
    };
    btnAceptar = boton("btnAceptar", "Aceptar", "Aceptar (F10)");
    btnEliminar = boton("btnEliminar", "Eliminar", "Eliminar (Ctrl+D)");
    btnCancelar = boton("btnCancelar", "Cancelar", "Cancelar (Ctrl+Z)");
    btnExit = boton("btnExit", "x", "");
    v->addLayout(b);
    PrepararPantalla(this, {.menuVentanas = false});
    connect(btnAceptar, &QPushButton::clicked, this, &frmCotizaciones::Aceptar);
    connect(btnEliminar, &QPushButton::clicked, this, &frmCotizaciones::Eliminar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmCotizaciones::cancelar);
    connect(btnExit, &QPushButton::clicked, this, &frmCotizaciones::cancelar);
    connect(dgrCotizaciones, &QTableView::doubleClicked, this, &frmCotizaciones::Aceptar);
    // Loading comes last: Cargar writes to rsCotizaciones and selects a row through filtro and
    // dgrCotizaciones, so all three must exist by now.
    Cargar();
}

void frmCotizaciones::Cargar()
{
    struct Fila {
        int id;
        QString nDoc;
        QDate fecha;
        QString cliente;
        Dinero monto;
    };
    // NDoc is read as text, so the rows are gathered first and sorted here by value: "10" goes
    // above "9", where a text order would put it below. Rows of equal value keep the order the
    // query gave them.
    QVector<Fila> filas;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdVenta, NDoc, Fecha, Nombres || ' ' || Apellidos, Monto FROM VWVentas "
                                             "WHERE Estado = ? AND Documento = ?"),
                              {codigos::EstadosVenta::Cotizacion, pstDocumento});
    while (q.next())
        filas.append({q.value(0).toInt(), q.value(1).toString(), LeerFecha(q.value(2)), q.value(3).toString(), Dinero::desdeVariant(q.value(4))});
    // Ordered by the number's value, highest first; a number that is not one counts as 0
    // instead of failing the whole list.
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return Val(a.nDoc) > Val(b.nDoc); });
    // Removing the rows, rather than clearing the model, keeps the header labels set in the
    // constructor.
    rsCotizaciones->removeRows(0, rsCotizaciones->rowCount());
    for (const Fila& f : filas) {
        QList<QStandardItem*> items;
        items << new QStandardItem << new QStandardItem(f.nDoc) << new QStandardItem(FormatoFecha(f.fecha, QStringLiteral("dd/MMM/yyyy")))
              << new QStandardItem(f.cliente) << new QStandardItem(FormatoNumero(f.monto, QStringLiteral("Q #,##0.00")));
        // The id goes in as an integer under DisplayRole, the role that data() reads by default in
        // IdVentaActual.
        items[0]->setData(f.id, Qt::DisplayRole);
        rsCotizaciones->appendRow(items);
    }
    // Column 1 is the first visible one. With an empty list there is no current row, so
    // IdVentaActual gives 0 and Aceptar and Eliminar do nothing.
    if (filtro->rowCount() > 0) dgrCotizaciones->setCurrentIndex(filtro->index(0, 1));
}

int frmCotizaciones::IdVentaActual() const
{
    // The current index belongs to the filter, so its row number is valid only there; using it on
    // rsCotizaciones could pick another quotation once rows are filtered or sorted.
    const QModelIndex i = dgrCotizaciones->currentIndex();
    return i.isValid() ? filtro->index(i.row(), 0).data().toInt() : 0;
}

void frmCotizaciones::Aceptar()
{
    if (IdVentaActual() == 0) return;
    Cancelo = false;
    hide();
    done(QDialog::Accepted);
}

void frmCotizaciones::Eliminar()
{
    const int id = IdVentaActual();
    if (id == 0) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar esta cotización?"), Estilo::SiNo + Estilo::Pregunta, QString()) != Respuesta::Si) return;
    try {
        // The transaction is created inside the lambda, so each run of it starts a new one. The
        // header row is deleted first, and its count of 1 is what allows the lines to go; with a
        // count of 0 the transaction is confirmed without having changed anything.
        posteo::ReintentarSiChoca([&] {
            Transaccion tx;
            // Only while it is still a quotation: another station may have made a sale of it since
            // the list was read, and a sale's lines must stay with it.
            if (EjecutarComando(QStringLiteral("DELETE FROM Ventas WHERE IdVenta = ? AND Estado = ?"), {id, codigos::EstadosVenta::Cotizacion})
                == 1)
                EjecutarSql(QStringLiteral("DELETE FROM DetalleVenta WHERE IdVenta = ?"), {id});
            tx.confirmar();
        });
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(posteo::TextoError(e), Estilo::Critico, QString());
    }
    // The list is read again whether the delete worked, found no quotation or failed, so a
    // quotation that has become a sale meanwhile drops out of the grid.
    Cargar();
}

void frmCotizaciones::cancelar()
{
    Cancelo = true;
    hide();
    done(QDialog::Rejected);
}

void frmCotizaciones::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F10:
        if (btnAceptar->isEnabled()) Aceptar();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter accepts only from the grid. Elsewhere it is consumed, so QDialog never gets to
        // press a default button with it.
        if (dgrCotizaciones->hasFocus()) Aceptar();
        return;
    case Qt::Key_Escape:
        // The cases follow the order of the texts in the list: 1 and 3 both cancel, and an answer
        // outside 0 to 3 leaves the dialog as it was. Escape must not reach QDialog, which would
        // reject the dialog without setting Cancelo.
        switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Eliminar"), QStringLiteral("Salir")})) {
        case 0: Aceptar(); break;
        case 1:
        case 3: cancelar(); break;
        case 2: Eliminar(); break;
        default: break;
        }
        return;
    default: break;
    }
    if (ctrl && e->key() == Qt::Key_Z) return cancelar();
    if (ctrl && e->key() == Qt::Key_D && btnEliminar->isEnabled()) return Eliminar();
    QDialog::keyPressEvent(e);
}

} // namespace zelbo
