#pragma once
// "Comisiones": in commission mode a plan, chosen or created by name, with its rules listed by
// family, item or price name; in points mode the points a client pays or earns for every
// product and presentation. The list is edited in place, filtered, sorted, previewed and
// exported; Aceptar saves it.

#include "ui/ExportarGrid.h"
#include "ui/MarcoDocumento.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo {
class FilaFiltro;
namespace lista {
class ModeloLista;
class OrdenLista;
}
}

namespace zelbo::ruta {

class frmComisiones : public MarcoDocumento {
    Q_OBJECT
public:
    /// `comisiones` chooses the mode: true commission plans, false product points.
    explicit frmComisiones(bool comisiones, QWidget* parent = nullptr);

    /// Changes the mode of an open screen: lays it out and loads it again for the new mode.
    void CambiarModo(bool comisiones);

    void LimpiarComision();
    void CargarLista();
    void FormatearColumnas();
    void AplicarFiltro();
    void MenuAcciones();
    /// Enter in the plan name: looks the plan up, or offers to create it.
    void BuscarComision();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnEliminar_Click();
    void btnExportar_Click();
    void btnPrint_Click();
    /// How the preview prints the list: its header, margins and page set-up.
    OpcionesImpresionGrid OpcionesImpresion() const;

    /// The save dialog of the export (the shared one by default; tests put their answer here).
    std::function<QString(const QString& propuesto)> elegirArchivo;

    bool lblComisiones = true;
    int llnIdComision = 0;
    bool lblCargada = false;
    bool lblNueva = false;
    bool lblModificado = false;
    /// The list as loaded (commission mode) and the points list (points mode).
    lista::ModeloLista* lrsLista;
    lista::ModeloLista* lrsPuntos;
    /// The list the grid shows now.
    lista::ModeloLista* listaActual() const;

    QLabel* lblReporte[3]; ///< the title, its shadow, and "Asignar por"
    QLabel* lblCategoria;
    QLineEdit* txtComision;
    QComboBox* cmbEntidades;
    QTableView* dgrComisiones;
    FilaFiltro* filaFiltro;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnEliminar;
    QPushButton* btnExportar;
    QPushButton* btnPrint;
    QCheckBox* Check3;
    QPushButton* btnExit;
    QFrame* shpNoComision;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void disponer();
    void alEditar(const QModelIndex& indice);
    void ordenarSeleccion();
    QString entidadTexto() const;

    lista::OrdenLista* orden_;
    bool ajustando_ = false;
};

} // namespace zelbo::ruta
