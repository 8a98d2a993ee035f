#pragma once
// The presentations of one product: look one up by barcode, code or name (or create it), its
// units, cost and weight from the product's, its prices in the shared price grid; save or delete.

#include "catalog/BufferPrecios.h"
#include "catalog/Derivado.h"
#include "catalog/DialogoPrecios.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zelbo::catalogo {

class ModeloPrecios;

/// What the presentation screen reads of its product, at the moment it needs it.
struct DatosPadre {
    QString nombre;
    Dinero costo;
    double unidades = 0;
    double peso = 0;
};

class frmDerivados : public DialogoPrecios {
    Q_OBJECT
public:
    explicit frmDerivados(QWidget* padre = nullptr);
    ~frmDerivados() override;

    int llnIdProducto = 0;
    std::function<DatosPadre()> producto;

    void LimpiarDerivado();
    void MenuAcciones();
    bool modoNuevo() const { return nuevo_; }
    BufferPrecios& precios() { return precios_; }

    QLineEdit *txtCodBar, *txtCodigo, *txtDerivado, *txtUnidades, *txtCosto, *txtPeso;
    QCheckBox *chkHabil, *chkNSerie;
    QPushButton *btnAceptar, *btnCancelar, *btnEliminar, *btnAdd, *btnSup, *btnExit;
    QTableView* dgrPrecios;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Activar() override;
    void buscar(QLineEdit* caja);
    void buscarNombre();
    void nuevo(QLineEdit* foco, bool nombreProducto);
    void MostrarDerivado(const DatosDerivado& d);
    void salirUnidades();
    void salirCosto();
    void Aceptar();
    void Eliminar();
    void Agregar();
    void Suprimir();
    DatosDerivado datos() const;

    BufferPrecios precios_;
    ModeloPrecios* modelo_;
    int idDerivado_ = 0;
    bool nuevo_ = false, mostrado_ = false, cambiado_ = false, llenando_ = false;
    QString costoAnterior_;
};

} // namespace zelbo::catalogo
