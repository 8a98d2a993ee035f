#pragma once
// The chooser of a stored purchase order or purchase. The caller sets the members, calls
// Form_Load (the constructor already did, with the defaults), shows it modally and, when
// `Cancelo` is false, reads the chosen row:
//
//     frmListaOCompra lista;                 // purchase orders
//     lista.pblCompra = true;                // purchases without stock entry …
//     lista.pblEstadoCompra = true;          // … or with it too
//     lista.Form_Load();
//     MostrarModal(lista);
//     if (!lista.Cancelo) idCompra = lista.Valor("IdOrden").toInt();   // or IdElegido()
//
// Purchases come under the name "IdOrden" too, so every caller reads the key from one column.

#include "ui/EstiloDialogos.h"

#include <QVariant>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo::compras {

class frmListaOCompra : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmListaOCompra(QWidget* padre = nullptr);

    bool pblCompra = false;
    bool pblEstadoCompra = false;
    bool Cancelo = false;

    /// Fills the list as the members stand.
    void Form_Load();
    /// A column of the current row by its field name ("IdOrden", "Fecha", "Proveedor",
    /// "FechaEntrega" or "Documento", "NDoc", "Monto", "IdProveedor", "IdCliente", "Cliente");
    /// invalid without a current row, NULL where the list holds no such field.
    QVariant Valor(const QString& campo) const;
    /// The chosen key (`IdOrden`), 0 without a current row.
    int IdElegido() const;
    int filas() const;

    /// Hides the chooser with the current row chosen; nothing on an empty list.
    void Aceptar();
    /// `Cancelo` and close.
    void Cancelar();
    /// Asks, then deletes the current order with its lines (order list only).
    void Eliminar();
    /// Sorts ascending by a column's field.
    void Ordenar(int columna);

    QLabel* lblTitulo[2];
    QTableView* dgrOrdenes;
    QPushButton* btnEliminar;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

protected:
    bool atenderTecla(QKeyEvent* e) override;
    void done(int r) override;

private:
    void MenuAcciones();
    QStandardItemModel* modelo_;
    QStringList campos_;
};

} // namespace zelbo::compras
