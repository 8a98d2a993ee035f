#pragma once
// "Documentación": the files attached to one product. Maintenance (`pblTipo` false) adds, names
// and deletes rows and saves them as one batch; the choice of attachments (`pblTipo` true) lets
// the user select rows and leave with "Salir". A cell button opens a row's file.

#include "ui/EstiloDialogos.h"
#include "ui/MarcoDocumento.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTableView;

namespace zelbo::config {

class ModeloDocumentos;

class frmDocumentacion : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmDocumentacion(QWidget* parent = nullptr);

    int llnIdProducto = 0;
    bool pblTipo = false;
    /// The user closed the dialog with its close button or Alt+F4.
    bool Cancelo = false;
    /// The product's rows, as the grid shows and edits them.
    ModeloDocumentos* lrsDocumentos;

    /// Drops every unsaved change and reads the product's rows again.
    void Inicio();
    /// Opens the file of the grid's current row (the cell button; ColIndex is not used).
    void dgrDocumentos_ButtonClick(int ColIndex);
    /// The paths of the rows selected when the user left with "Salir", in grid order; empty when
    /// the dialog was closed any other way.
    QStringList ArchivosElegidos() const;

    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnAdd_Click();
    void btnSup_Click();
    void btnEliminar_Click();
    void MenuAcciones();

    QTableView* dgrDocumentos;
    QLabel* lblTitulo;
    QPushButton *btnAceptar, *btnCancelar, *btnEliminar, *btnSalir, *btnAdd, *btnSup, *btnExit;

protected:
    bool atenderTecla(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool ValidarDocumentos();
    void eliminarFilaActual();
    void salirConSeleccion();
    void cerrar(bool cancelo);

    MapaTeclas teclas_;
    bool blCambios = false;
    bool conSeleccion_ = false;
    QStringList elegidos_;
};

} // namespace zelbo::config
