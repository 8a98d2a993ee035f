#pragma once
// "Ordenes en Espera": the board of waiting kitchen orders on a kitchen or counter station. Six
// panels show the oldest orders with their waiting times; Enter on a panel delivers its order;
// another station's "ORDEN" brings the board to the front and redraws it.

#include "route/OrdenesCocina.h"
#include "ui/MarcoDocumento.h"

#include <QDateTime>
#include <functional>

class QCheckBox;
class QTableWidget;
class QTimer;

namespace zelbo::ruta {

class frmOrdenesE : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmOrdenesE(QWidget* padre = nullptr);
    ~frmOrdenesE() override;

    /// The clock the waiting times read; tests put their own.
    static inline std::function<QDateTime()> Reloj;

    QLabel* lblDetalle[kPanelesOrden];
    QTableWidget* mshOrdenes[kPanelesOrden];
    QLabel* lblCont[kPanelesOrden];
    QLabel* lblTOrdenes;
    QCheckBox* chkDetalle;

    void MostrarOrdenes(bool Enfocar);
    void LimpiarOrdenes();
    /// Starts the waiting-time count of panel `i` from its order's request.
    void ControlarTiempo(int i);
    void ActivarTimer(int i);
    /// One tick of panel `i`'s counter.
    void ContarTiempo(int i);
    void MenuAcciones();
    /// Enter on a panel: delivers its order after asking.
    void Entregar(int i);

    const TableroOrdenes& tablero() const { return tablero_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int filasPorPanel() const;
    void enfocar(int i);

    TableroOrdenes tablero_;
    QTimer* timers_[kPanelesOrden];
    int ultimo_ = 0;
    bool protectorInhibido_ = false;
};

} // namespace zelbo::ruta
