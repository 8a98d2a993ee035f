#pragma once
// The price screen: the selling prices, costs and names of catalogue items, one item at a time
// or for a selection at once, with the item's last purchases and stock in view. The menu keeps
// one instance over the whole enabled catalogue (`Cargado` true); a purchase screen keeps its
// own over its line grid:
//
//     precios->NombreControl = "mshCompra";   // objectName of the purchase's QTableView
//     precios->Formulario = this;              // searched for that grid
//     precios->colIdProducto = 4; precios->colIdDerivado = 11; precios->colCosto = 2;
//     precios->CargarProductos();              // reads the grid's model once
//     if (precios->CargarProd) MostrarModal(*precios);
//
// A line is listed when its product cell holds a key above 0 and its presentation cell a
// number; the first line of an item gives the cost shown beside the stored one.

#include "catalog/BufferPrecios.h"
#include "catalog/DialogoPrecios.h"
#include "catalog/MantenimientoPrecios.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo {
class FilaFiltro;
namespace lista {
class OrdenLista;
class ZonaAgrupar;
}
}

namespace zelbo::catalogo {

class ModeloItemsPrecio;
class ModeloPrecios;

class frmPrecios : public DialogoPrecios {
    Q_OBJECT
public:
    explicit frmPrecios(QWidget* padre = nullptr);
    ~frmPrecios() override;

    bool Cargado = false;
    QString NombreControl;
    QPointer<QWidget> Formulario;
    int colIdProducto = 4;
    int colIdDerivado = 11;
    int colIdTipo = -1;
    int colCosto = 2;
    bool CargarProd = false;

    void CargarProductos();
    /// For the menu: the screen shows first and reads the catalogue once painted.
    void CargarProductosTrasMostrar();
    void lblPrecios_Click(int Index);
    void CargarPrecios();
    void MostrarUltimasCompras();
    void MostrarExistencias();
    void ModificarCosto();
    void MenuAcciones();

    const std::vector<ItemPrecio>& items() const { return items_; }
    /// Item-list rows selected, in the order they were added.
    const std::vector<int>& seleccion() const { return seleccion_; }
    BufferPrecios& precios() { return precios_; }
    bool privilegio() const { return privilegio_; }
    /// The item-list row of the grid's current row, -1 without one.
    int filaActual() const;
    /// Makes an item-list row current (and visible in the grid).
    void irAFila(int fila);

    QTableView *dgrProductos, *dgrPrecios, *dgrCostos, *dgrExistencias;
    QPushButton *btnAceptar, *btnCancelar, *btnExit, *btnMin, *btnSel, *btnAdd, *btnSup;
    QPushButton* lblPrecios[3];
    QWidget* picPrecios[3];
    QLabel* lblTitulo[2];
    FilaFiltro* filaFiltro;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void inicializar();
    void Activar() override;
    void PrepararPrecios();
    void Guardar();
    void Cancelar();
    void SeleccionarTodo();
    void Agregar();
    void Suprimir();
    void marcar(int fila);
    void limpiarSeleccion();
    std::vector<LineaCompra> lineasCompra() const;
    void leerListas();

    std::vector<ItemPrecio> items_;
    std::vector<int> seleccion_;
    BufferPrecios precios_;
    ModeloItemsPrecio* modeloItems_;
    lista::OrdenLista* orden_;
    lista::ZonaAgrupar* zonaAgrupar_;
    ModeloPrecios* modeloPrecios_;
    QStandardItemModel *modeloCostos_, *modeloExistencias_;
    bool inicializado_ = false;
    bool privilegio_ = false;
    bool guardando_ = false;
    int ultimo_ = -1; ///< item-list row whose prices the buffer holds
};

} // namespace zelbo::catalogo
