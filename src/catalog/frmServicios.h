#pragma once
// The service catalogue: find a service by code or name (or create it), change its fields and
// prices, save or delete it. Shown modally from the menu.

#include "catalog/BufferPrecios.h"
#include "catalog/DialogoPrecios.h"
#include "catalog/Servicio.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo::catalogo {

class ModeloPrecios;

class frmServicios : public DialogoPrecios {
    Q_OBJECT
public:
    explicit frmServicios(QWidget* padre = nullptr);
    ~frmServicios() override;

    void LimpiarServicio();
    bool ValidarServicio();
    void MostrarServicio(const DatosServicio& d);
    bool GuardarServicio();
    void MenuAcciones();

    bool modoMostrado() const { return blMostrado; }
    bool modoNuevo() const { return blNuevo; }
    bool cambiado() const { return blCambios; }
    int idServicio() const { return lnIdServicio; }
    BufferPrecios& precios() { return precios_; }

    QLineEdit *txtCodigo, *txtServicio, *txtDescripcion, *txtCosto;
    QCheckBox* chkHabil;
    QTableView* dgrPrecios;
    QPushButton *btnAceptar, *btnEliminar, *btnCancelar, *btnAdd, *btnSup, *btnExit;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Activar() override;
    void Aceptar();
    void Cancelar();
    void Eliminar();
    void Agregar();
    void Suprimir();
    void buscarCodigo();
    void buscarNombre();
    void salirCosto();
    void primerPrecio();
    void nuevoServicio();
    void cambio();
    DatosServicio datos() const;

    BufferPrecios precios_;
    ModeloPrecios* modeloPrecios_;
    int lnIdServicio = 0;
    bool blMostrado = false, blNuevo = false, blCambios = false, llenando_ = false;
    QString costoAnterior_;
    bool costoDejado_ = false; ///< the cost box was left since the screen was cleared
};

} // namespace zelbo::catalogo
