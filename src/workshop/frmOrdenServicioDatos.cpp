// The order screen's data sections: a tab and a grid per section, the values typed or chosen,
// the picture sheet of picture columns and the design mode of the columns.

#include "workshop/frmDetalleOS.h"
#include "workshop/frmOrdenServicio.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Globales.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/GridLineas.h"
#include "ui/MarcoDocumento.h"
#include "ui/frmInput.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace zelbo::taller {

namespace {

// Table view whose cells ask before they open an editor. The answer comes from permitir, which
// nuevaGridDatos binds to editarDato, and that call may open a dialog and change the model itself
// instead of letting the view edit.
class GridDatos : public QTableView {
public:
    std::function<bool(const QModelIndex&, bool)> permitir;

protected:
    bool edit(const QModelIndex& i, EditTrigger disparo, QEvent* e) override
    {
        // Qt also calls edit() for plain cursor moves and clicks. Those go straight to the base
        // class, because asking permitir would pop up a chooser or picture sheet while the user
        // merely walks through the grid.
        if (disparo != DoubleClicked && disparo != AnyKeyPressed && disparo != EditKeyPressed)
            return QTableView::edit(i, disparo, e);
        // The second argument tells typing apart from a double click or the edit key; list columns
        // react to typing alone. With no permitir set the view edits as usual.
        if (permitir && !permitir(i, disparo == AnyKeyPressed)) return false;
        return QTableView::edit(i, disparo, e);
    }
};

} // namespace

QTableView* frmOrdenServicio::nuevaGridDatos(int seccion)
{
    // Created without a parent: the caller has to place it in a widget that will own it.
    auto* g = new GridDatos;
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // The section index is captured by value, so a grid stays tied to the section it was made for.
    // Errors stop here since an exception must not travel through Qt's event handling; the user
    // sees the message and no editor opens.
    g->permitir = [this, seccion](const QModelIndex& i, bool tecla) {
        try {
            return editarDato(seccion, i, tecla);
        } catch (const std::exception& e) {
            mostrarError(e, QStringLiteral("Ordenes de Servicio"));
            return false;
        }
    };
    return g;
}

// Builds the section controls and then lays out the whole window, so it has to run last: the
// header controls, the line grids of construirLineas and the buttons must already exist when they
// are added to the layouts here.
void frmOrdenServicio::construirSecciones()
{
    tabDetalle = Control<QTabWidget>(this, "tabDetalle");
    tabDetalle->tabBar()->installEventFilter(this);
    // Qt reports index -1 when the last tab goes away, which selects nothing.
    connect(tabDetalle, &QTabWidget::currentChanged, this, [this](int i) {
        if (i >= 0) SeleccionarSeccion(i);
    });
    btnAdd = Boton(this, "btnAdd", QStringLiteral("+"), QStringLiteral("Agregar"));
    btnSup = Boton(this, "btnSup", QStringLiteral("-"), QStringLiteral("Eliminar"));
    imgZelboQK = Rotulo(this, "imgZelboQK", QStringLiteral("Zelbo"));
    imgZelboQK->installEventFilter(this);
    lblZelboQK = Rotulo(this, "lblZelboQK", QString());
    txtMisc = Control<QLineEdit>(this, "txtMisc");
    cmbMisc = Control<QComboBox>(this, "cmbMisc");
    txtMisc->hide();
    cmbMisc->hide();
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        QStandardItemModel* m = modeloSeccion(seccionActual_);
        // A section without columns could show nothing of a new row, so none is added.
        if (!m || m->columnCount() == 0) return;
        m->insertRow(m->rowCount());
        blDatosModificados = true;
        QTableView* v = dgrDetalle.value(seccionActual_);
        v->setCurrentIndex(m->index(m->rowCount() - 1, m->columnCount() - 1));
        v->setFocus();
    });
    connect(btnSup, &QPushButton::clicked, this, [this] {
        QStandardItemModel* m = modeloSeccion(seccionActual_);
        QTableView* v = dgrDetalle.value(seccionActual_);
        if (!m || m->rowCount() == 0 || !v->currentIndex().isValid()) return;
        m->removeRow(v->currentIndex().row());
        blDatosModificados = true;
    });

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QHBoxLayout;
    titulo->addWidget(Rotulo(this, "lblTitulo", QStringLiteral("Orden de Servicio")), 1);
    titulo->addWidget(imgZelboQK);
    titulo->addWidget(lblZelboQK);
    titulo->addWidget(btnMin);
    titulo->addWidget(btnExit);
    raiz->addLayout(titulo);
    auto* g = new QGridLayout;
    g->addWidget(dcbDocRg, 0, 0);
    g->addWidget(txtDocRg, 0, 1);
    g->addWidget(dtpFecha, 0, 2);
    g->addWidget(Rotulo(this, "lblMonto", QStringLiteral("Fecha de entrega")), 0, 3);
    g->addWidget(dtpFechaE, 0, 4);
    g->addWidget(lblNombre, 1, 0);
    g->addWidget(txtCliente, 1, 1, 1, 2);
    g->addWidget(Rotulo(this, "lblOrigen", QStringLiteral("Taller")), 1, 3);
    g->addWidget(dcbOrigen, 1, 4);
    g->addWidget(Rotulo(this, "lblProblema", QStringLiteral("Problema")), 2, 0);
    g->addWidget(txtProblema, 2, 1, 1, 4);
    g->addWidget(Rotulo(this, "lblObservaciones", QStringLiteral("Observaciones")), 3, 0);
    g->addWidget(txtObserv, 3, 1, 1, 4);
    g->addWidget(lblCotizacion, 4, 0);
    g->addWidget(btnCargarOrdenS, 4, 1);
    raiz->addLayout(g);
    auto* entrada = new QHBoxLayout;
    entrada->addWidget(txtServicio, 1);
    entrada->addWidget(btnDetalle);
    raiz->addLayout(entrada);
    // Both line grids occupy neighbouring places with the same stretch. btnDetalle_Click keeps one
    // of them hidden, so the visible one takes the room.
    raiz->addWidget(mshOrden, 2);
    raiz->addWidget(mshProductos, 2);
    auto* datos = new QHBoxLayout;
    datos->addWidget(txtMisc);
    datos->addWidget(cmbMisc);
    datos->addStretch();
    datos->addWidget(btnAdd);
    datos->addWidget(btnSup);
    raiz->addLayout(datos);
    raiz->addWidget(tabDetalle, 2);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(chkQuib);
    abajo->addWidget(btnPrint);
    abajo->addStretch();
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnCancelar);
    raiz->addLayout(abajo);
}

// Gives null for an index out of range, which the callers test before using the model.
QStandardItemModel* frmOrdenServicio::modeloSeccion(int i) const { return modelos_.value(i); }

// The data id of a column travels in the UserRole of its horizontal header. A column without one,
// or a missing section, gives 0, which the other methods read as "not a data column".
int frmOrdenServicio::idDatoColumna(int seccion, int col) const
{
    const QStandardItemModel* m = modeloSeccion(seccion);
    return m ? m->headerData(col, Qt::Horizontal, Qt::UserRole).toInt() : 0;
}

int frmOrdenServicio::tipoColumna(int seccion, int col) const
{
    const int id = idDatoColumna(seccion, col);
    if (id <= 0) return 0;
    // Read from the table on each call, so a type changed in design mode counts from the next edit
    // on without rebuilding the grid.
    return ValorSql(QStringLiteral("SELECT Tipo FROM Tr_Datos WHERE IdDato = ?"), {id}).toInt();
}

void frmOrdenServicio::SeleccionarSeccion(int i)
{
    if (i < 0 || i >= dgrDetalle.size()) return;
    // Set before the tab is changed: setCurrentIndex emits currentChanged, which calls this method
    // again, and the second pass then finds the tab already at i and goes no further.
    seccionActual_ = i;
    if (tabDetalle->currentIndex() != i) tabDetalle->setCurrentIndex(i);
    // The chosen column belongs to the section being left. Keeping it would let the design actions
    // hit a column of the same number in another section.
    colElegida_ = -1;
    idDatoElegido_ = 0;
    if (diseno_ == Diseno::Encendido) {
        txtMisc->hide();
        cmbMisc->hide();
    }
}

bool frmOrdenServicio::editarDato(int seccion, const QModelIndex& i, bool tecla)
{
    if (!i.isValid()) return false;
    QStandardItemModel* m = modeloSeccion(seccion);
    const int tipo = tipoColumna(seccion, i.column());
    const QString nombre = m->headerData(i.column(), Qt::Horizontal).toString();
    // Pictures are handled before the check on btnAceptar, so their sheet can still be opened when
    // the order takes no more changes.
    if (tipo == TipoDato::Imagen) {
        frmDetalleOS hoja(this);
        hoja.lblTitulo[0]->setText(nombre);
        hoja.lblTitulo[1]->setText(nombre);
        hoja.CargarDatos(idDatoColumna(seccion, i.column()));
        MostrarModal(hoja);
        return false;
    }
    if (!btnAceptar->isEnabled()) return false;
    if (tipo == TipoDato::Listado) {
        if (!tecla) return false;
        int id = -1;
        // The search text is the cell's present text plus the column's data id: a cell with "Rojo"
        // in column 12 searches for "Rojo~12".
        QString texto = i.data().toString() + QStringLiteral("~") + QString::number(idDatoColumna(seccion, i.column()));
        const QString elegido = BuscarEnLista(52, id, texto);
        if (id > 0) {
            // The id of the chosen entry goes into the column to the left, provided its title is
            // "Id" plus this column's name, as "IdColor" before "Color". Otherwise just the text
            // is written.
            const int colId = i.column() - 1;
            if (colId >= 0 && m->headerData(colId, Qt::Horizontal).toString() == QStringLiteral("Id") + nombre)
                m->setData(m->index(i.row(), colId), id);
            m->setData(i, elegido);
            blDatosModificados = true;
        }
        return false;
    }
    // Columns without a data id, such as those that hold the ids of chosen entries, cannot be
    // typed into.
    return idDatoColumna(seccion, i.column()) > 0;
}

// Turns the stored values, one per cell, back into rows appended to the section's model. A change
// of idDetalle opens a new row, so values of one detail must arrive together: details 7, 7, 9 fill
// two cells of one row and then one of the next.
void frmOrdenServicio::llenarSeccion(int i, int idOrden)
{
    QStandardItemModel* m = modeloSeccion(i);
    if (!m || m->columnCount() == 0) return;
    int previo = 0;
    int fila = -1;
    for (const ValorGuardado& v : LeerValoresOrden(idOrden, secciones_.at(i).idDato)) {
        if (v.idDetalle != previo) {
            m->insertRow(m->rowCount());
            fila = m->rowCount() - 1;
            previo = v.idDetalle;
        }
        int col = -1;
        // The cell is found by data id and not by position, so the order of the stored values does
        // not matter.
        for (int c = 0; c < m->columnCount(); ++c)
            if (idDatoColumna(i, c) == v.idDato) col = c;
        if (col < 0) continue; // a column added since the screen was loaded
        // A value chosen from a list is stored by id: its text goes into the column and the id
        // into the one before it, the same pair editarDato writes.
        if (v.idDescrip > 0) {
            m->setData(m->index(fila, col), v.descrip);
            if (col > 0) m->setData(m->index(fila, col - 1), v.idDescrip);
        } else {
            m->setData(m->index(fila, col), v.valor);
        }
    }
}

void frmOrdenServicio::columnaElegida(int seccion, int col)
{
    // Outside design mode, or for a section that is not the current one, a click on a column
    // chooses nothing.
    if (diseno_ != Diseno::Encendido || seccion != seccionActual_) return;
    colElegida_ = col;
    idDatoElegido_ = idDatoColumna(seccion, col);
    txtMisc->setText(modeloSeccion(seccion)->headerData(col, Qt::Horizontal).toString());
    const int tipo = tipoColumna(seccion, col);
    // A type the box does not offer gives -1 and leaves the box without a selection.
    const int k = cmbMisc->findData(tipo);
    cmbMisc->setCurrentIndex(k);
    txtMisc->show();
    cmbMisc->show();
}

void frmOrdenServicio::MenuSeccion()
{
    try {
        switch (ElegirOpcion(this, {QStringLiteral("Agregar Columna"), 0, QStringLiteral("Suprimir Columna"), 1, QStringLiteral("Modificar Col"), 2})) {
        case 0: AgregarColumnaDiseno(); break;
        case 1: SuprimirColumnaDiseno(); break;
        case 2: ModificarColumnaDiseno(); break;
        default: break;
        }
    } catch (const std::exception& e) {
        mostrarError(e, QStringLiteral("Ordenes de Servicio"));
    }
}

void frmOrdenServicio::AgregarColumnaDiseno()
{
    const QString nombre = PedirDato(QStringLiteral("Nombre de columna"), 1).toString().trimmed();
    // "CANCELO" is how the dialog's answer reports a cancelled entry, so it cannot serve as a
    // column name.
    if (nombre.isEmpty() || nombre == QStringLiteral("CANCELO")) return;
    QStandardItemModel* m = modeloSeccion(seccionActual_);
    const int idSeccion = seccionActual_ < secciones_.size() ? secciones_.at(seccionActual_).idDato : 0;
    // Stored first: if this throws, the grid stays as it was and MenuSeccion shows the error. The
    // position counts from 1, so with three columns the new one is stored as 4 and gets model
    // index 3.
    const int id = AgregarColumna(idSeccion, nombre, m->columnCount() + 1);
    const int c = m->columnCount();
    // Raised while code changes the header, so that these changes can be told from the user's own
    // resizing and moving.
    armandoColumnas_ = true;
    m->setColumnCount(c + 1);
    m->setHeaderData(c, Qt::Horizontal, nombre);
    m->setHeaderData(c, Qt::Horizontal, id, Qt::UserRole);
    dgrDetalle.at(seccionActual_)->setColumnWidth(c, 150);
    armandoColumnas_ = false;
}

void frmOrdenServicio::SuprimirColumnaDiseno()
{
    QStandardItemModel* m = modeloSeccion(seccionActual_);
    if (m->columnCount() == 0 || idDatoElegido_ < 1 || colElegida_ < 0) return;
    SuprimirColumna(idDatoElegido_);
    m->removeColumn(colElegida_);
    // After the removal the old index would point at the next column, so the choice is dropped and
    // a second deletion needs a new click.
    colElegida_ = -1;
    idDatoElegido_ = 0;
    txtMisc->hide();
    cmbMisc->hide();
}

void frmOrdenServicio::ModificarColumnaDiseno()
{
    QStandardItemModel* m = modeloSeccion(seccionActual_);
    if (m->columnCount() == 0 || idDatoElegido_ < 1 || colElegida_ < 0) return;
    const QString nombre = txtMisc->text().trimmed();
    // Name and type come from the two boxes columnaElegida filled. The grid keeps just the title;
    // tipoColumna reads the type from the table.
    ModificarColumna(idDatoElegido_, nombre, cmbMisc->currentData().toInt());
    m->setHeaderData(colElegida_, Qt::Horizontal, nombre);
}

void frmOrdenServicio::guardarPosiciones()
{
    if (!blColumnasMovidas) return;
    // Lowered before saving, so a failed save is reported once and not tried again until a column
    // is moved.
    blColumnasMovidas = false;
    QVector<std::pair<int, int>> posiciones;
    for (int i = 0; i < dgrDetalle.size(); ++i) {
        QHeaderView* h = dgrDetalle.at(i)->horizontalHeader();
        // Pairs each column's data id with its place on screen. With three columns and the last
        // dragged to the front, model columns 0, 1, 2 are saved at places 1, 2, 0.
        for (int c = 0; c < h->count(); ++c) posiciones.push_back({idDatoColumna(i, c), h->visualIndex(c)});
    }
    try {
        GuardarPosiciones(posiciones);
    } catch (const std::exception& e) {
        mostrarError(e, QStringLiteral("Ordenes de Servicio"));
    }
}

} // namespace zelbo::taller
