#pragma once
// "Resoluciones de Facturas": the authorised numbering ranges in one grid. Edits stay in memory;
// the OK action checks the current row again and stores it with its log row.

#include "ui/EstiloDialogos.h"
#include "ui/MarcoDocumento.h"

class QLabel;
class QPushButton;
class QTableView;

namespace zelbo::config {

class DelegadoPantalla;
class ModeloResoluciones;

class frmResoluciones : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmResoluciones(QWidget* parent = nullptr);

    void CargarResoluciones();
    void LimpiarResolucion();
    bool ValidarResolucion();
    void GuardarResolucion();
    void MenuAcciones();

    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnAdd_Click();
    void btnEliminar_Click();

    /// The current row's range passed the checks.
    bool blRangoValido() const;
    /// A new row is neither saved nor dropped.
    bool blNuevo() const;

    ModeloResoluciones* lrsResoluciones;
    QTableView* dgrResoluciones;
    QLabel* lblTitulo;
    QPushButton *btnAceptar, *btnCancelar, *btnAdd, *btnSup, *btnExit, *btnEliminar;

protected:
    bool atenderTecla(QKeyEvent* e) override;

private:
    bool antesDeEditar(const QModelIndex& i);
    bool tomarValor(int fila, int columna, const QVariant& valor);
    int filaActual() const;
    void actualizarAceptar();

    DelegadoPantalla* delegado_;
    MapaTeclas teclas_;
};

} // namespace zelbo::config
