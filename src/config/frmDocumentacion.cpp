/*
 * Lists the files attached to a product in a grid, to be edited or picked from. The caller sets
 * llnIdProducto before Inicio, which loads the rows, and pblTipo before the dialog is shown, which
 * decides the buttons. Edits, additions and deletions stay in the model and raise blCambios until
 * btnAceptar_Click checks the names and passes the pending changes to GuardarDocumentos. Inicio
 * then reads the rows again, which is also how cancelling drops them. When picking,
 * salirConSeleccion keeps the chosen paths for ArchivosElegidos, and cerrar leaves without them.
 */
#include "config/frmDocumentacion.h"

#include "config/ControlesConfig.h"
#include "config/DelegadoPantalla.h"
#include "config/ModeloDocumentos.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "ui/Dialogos.h"
#include "ui/Pantalla.h"
#include "ui/ServiciosVentana.h"
#include "ui/frmMenu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

namespace zelbo::config {

frmDocumentacion::frmDocumentacion(QWidget* parent) : estilo::DialogoTeclas(parent)
{
    PrepararDialogo(this, "frmDocumentacion", QStringLiteral("Documentación"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTituloDialogo(this, QStringLiteral("Documentación"), lblTitulo, btnExit));

    lrsDocumentos = new ModeloDocumentos(this);
    lrsDocumentos->alCambiar = [this] { blCambios = true; };
    dgrDocumentos = new QTableView(this);
    dgrDocumentos->setObjectName(QStringLiteral("dgrDocumentos"));
    dgrDocumentos->setModel(lrsDocumentos);
    dgrDocumentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrDocumentos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dgrDocumentos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
    // Hiding and sizing come after setModel, because the header has no sections to act on until a
    // model gives it columns.
    dgrDocumentos->setColumnHidden(ModeloDocumentos::ColIdProducto, true);
    dgrDocumentos->setColumnHidden(ModeloDocumentos::ColIdDoc, true);
    dgrDocumentos->horizontalHeader()->setStretchLastSection(true);
    dgrDocumentos->setColumnWidth(ModeloDocumentos::ColDocumento, 180);
    auto* delegado = new DelegadoPantalla(this, dgrDocumentos);
    delegado->columnaBoton = ModeloDocumentos::ColArchivo;
    delegado->alBoton = [this](int fila) {
        // The handler takes its row from currentIndex and ignores its argument, so the row of the
        // clicked button must become current first.
        dgrDocumentos->setCurrentIndex(lrsDocumentos->index(fila, ModeloDocumentos::ColArchivo));
        dgrDocumentos_ButtonClick(2);
    };
    dgrDocumentos->setItemDelegate(delegado);

    auto* medio = new QHBoxLayout;
    medio->addWidget(dgrDocumentos, 1);
    auto* lado = new QVBoxLayout;
    btnAdd = BotonDialogo(this, "btnAdd", QStringLiteral("+"), QStringLiteral("Agregar"));
    btnSup = BotonDialogo(this, "btnSup", QStringLiteral("-"), QStringLiteral("Eliminar"));
    lado->addWidget(btnAdd);
    lado->addWidget(btnSup);
    lado->addStretch();
    medio->addLayout(lado);
    raiz->addLayout(medio, 1);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    btnEliminar = BotonDialogo(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnAceptar = BotonDialogo(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonDialogo(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnSalir = BotonDialogo(this, "btnSalir", QStringLiteral("Salir"));
    for (QPushButton* b : {btnEliminar, btnAceptar, btnCancelar, btnSalir}) abajo->addWidget(b);
    raiz->addLayout(abajo);
    btnEliminar->hide();
    resize(560, 300);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnSup, &QPushButton::clicked, this, [this] { btnSup_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnSalir, &QPushButton::clicked, this, [this] { salirConSeleccion(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { cerrar(true); });

    const auto tecladoNumerico = Qt::ControlModifier | Qt::KeypadModifier;
    teclas_.al(Qt::Key_F10, [this] { btnAceptar_Click(); })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); })
        .al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); })
        .al(Qt::Key_Plus, tecladoNumerico, [this] { btnAdd_Click(); })
        .al(Qt::Key_Minus, tecladoNumerico, [this] { btnSup_Click(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { cerrar(true); });
    PrepararPantalla(this);
    leerTeclasPrimero();
}

void frmDocumentacion::Inicio()
{
    blCambios = false;
    btnEliminar->setEnabled(false);
    try {
        lrsDocumentos->cargar(CargarDocumentos(llnIdProducto));
    } catch (const ErrorBaseDatos& e) {
        // After a failed read the grid is emptied, so that rows from an earlier load are not taken
        // for this product's.
        lrsDocumentos->cargar({});
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    if (lrsDocumentos->rowCount() > 0) dgrDocumentos->setCurrentIndex(lrsDocumentos->index(0, ModeloDocumentos::ColDocumento));
    // Making a row current also selects it. The selection is dropped, and the current row kept, so
    // that "Salir" without a choice gives no files.
    dgrDocumentos->clearSelection();
}

void frmDocumentacion::showEvent(QShowEvent* e)
{
    // Decided at each show and not in the constructor, because pblTipo is set from outside after
    // construction.
    for (QPushButton* b : {btnAceptar, btnCancelar, btnEliminar}) b->setVisible(!pblTipo);
    btnSalir->setVisible(pblTipo);
    estilo::DialogoTeclas::showEvent(e);
}

void frmDocumentacion::dgrDocumentos_ButtonClick(int)
{
    const QModelIndex i = dgrDocumentos->currentIndex();
    if (!i.isValid()) return;
    const QString archivo = lrsDocumentos->fila(i.row()).Archivo;
    if (!archivo.trimmed().isEmpty()) AbrirDocumento(archivo);
}

QStringList frmDocumentacion::ArchivosElegidos() const { return conSeleccion_ ? elegidos_ : QStringList(); }

bool frmDocumentacion::ValidarDocumentos()
{
    // A negative result means that no row lacks its name. Otherwise the name cell of the row found
    // becomes current, ready to be filled in.
    const int f = FilaSinNombre(lrsDocumentos->filas());
    if (f < 0) return true;
    dgrDocumentos->setCurrentIndex(lrsDocumentos->index(f, ModeloDocumentos::ColDocumento));
    MostrarMensaje(QStringLiteral("Ingrese el nombre del documento."), Estilo::Exclamacion);
    return false;
}

void frmDocumentacion::btnAceptar_Click()
{
    // F10 does not take the focus from a cell being edited, so the delegate confirms the edit
    // before blCambios and cambios() are read. The cast holds only while the view keeps the
    // DelegadoPantalla set in the constructor.
    static_cast<DelegadoPantalla*>(dgrDocumentos->itemDelegate())->confirmarEdicion();
    if (blCambios) {
        if (!ValidarDocumentos()) return;
        try {
            GuardarDocumentos(lrsDocumentos->cambios());
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
            // Inicio is skipped after a failed save, since it would discard the pending changes;
            // the user can accept again.
            return;
        }
    }
    Inicio();
}

void frmDocumentacion::btnCancelar_Click() { Inicio(); }

void frmDocumentacion::btnAdd_Click()
{
    const QString archivo = ElegirArchivoExistente(this);
    if (archivo.isEmpty()) return;
    const int f = lrsDocumentos->agregar(llnIdProducto, archivo);
    // A row without its name must not pass unnoticed: accepting asks for it.
    blCambios = true;
    const QModelIndex i = lrsDocumentos->index(f, ModeloDocumentos::ColDocumento);
    dgrDocumentos->setCurrentIndex(i);
    dgrDocumentos->edit(i);
}

void frmDocumentacion::eliminarFilaActual()
{
    // Takes the current row alone, even when several are selected. The row leaves the model now,
    // but the table changes only on btnAceptar_Click.
    const QModelIndex i = dgrDocumentos->currentIndex();
    if (!i.isValid()) return;
    lrsDocumentos->eliminar(i.row());
    blCambios = true;
}

void frmDocumentacion::btnSup_Click()
{
    if (lrsDocumentos->rowCount() > 0) eliminarFilaActual();
}

void frmDocumentacion::btnEliminar_Click() { eliminarFilaActual(); }

void frmDocumentacion::MenuAcciones()
{
    const QVariantList t{QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Eliminar"), QStringLiteral("Salir")};
    // The positions follow the list above, and other results do nothing. "Salir" leaves Cancelo
    // untouched, unlike the close button and Alt+F4.
    switch (ElegirOpcion(this, t)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnCancelar_Click(); break;
    case 2: btnEliminar_Click(); break;
    case 3: cerrar(false); break;
    default: break;
    }
}

void frmDocumentacion::salirConSeleccion()
{
    // selectedIndexes gives one index per cell, so a row comes up several times. The set keeps
    // each row once, in ascending order: picking row 3 and then row 1 gives the paths of 1 and 3.
    std::set<int> filas;
    for (const QModelIndex& i : dgrDocumentos->selectionModel()->selectedIndexes()) filas.insert(i.row());
    elegidos_.clear();
    for (int f : filas) elegidos_ << lrsDocumentos->fila(f).Archivo;
    conSeleccion_ = true;
    accept();
}

void frmDocumentacion::cerrar(bool cancelo)
{
    if (cancelo) Cancelo = true;
    // Makes ArchivosElegidos return nothing, even if an earlier showing ended with a choice.
    conSeleccion_ = false;
    reject();
}

bool frmDocumentacion::atenderTecla(QKeyEvent* e) { return teclas_.atender(e); }

} // namespace zelbo::config
