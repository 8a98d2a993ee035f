#pragma once
// "Ordenes en Espera": the board of waiting kitchen orders on a kitchen or counter station. Six
// panels show the oldest orders with their waiting times; Enter on a panel delivers its order;
// another station's "ORDEN" brings the board to the front and redraws it.

#include "route/OrdenesCocina.h"
#include "ui/MarcoDocumento.h"

#include <QColor>
#include <QDateTime>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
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
    /// F2 shows the current row's product description here; nothing typed is kept.
    QPlainTextEdit* txtDescripcion[kPanelesOrden];
    QLabel* lblTOrdenes;
    QCheckBox* chkDetalle;
    /// The focused panel's highlight lasts 2.5 s on `tmrDos` and ends 2.5 s later on `tmrUno`.
    QTimer* tmrDos;
    QTimer* tmrUno;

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
    /// The panels' font and colours from the settings; the grids' own where none are stored.
    void CargarFormato();
    void GuardarFormato(const QFont& fuente, const QColor& texto, const QColor& fondo, const QColor& seleccion);
    /// Double-click on a grid: back to the defaults, or a font and three colours chosen.
    void ElegirFormato();
    /// Double-click on a panel's title: its colour, kept for the orders that begin there.
    void ElegirColorTitulo(int i);
    /// F2 on a panel: the description box over its current row; false when the cell is empty.
    bool MostrarDescripcion(int i);
    void CerrarDescripcion();

    QColor colorTexto() const { return colorTexto_; }
    QColor colorFondo() const { return colorFondo_; }
    QColor colorSeleccion() const { return colorSeleccion_; }

    const TableroOrdenes& tablero() const { return tablero_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int filasPorPanel() const;
    void enfocar(int i);
    void resaltar(int i);
    void apagar(int i);
    void colorPanel(int i, const QColor& color);

    TableroOrdenes tablero_;
    QTimer* timers_[kPanelesOrden];
    int ultimo_ = 0;
    bool protectorInhibido_ = false;
    int resaltado_ = -1;
    bool descripcion_ = false;
    QColor colorTexto_, colorFondo_, colorSeleccion_;
};

} // namespace zelbo::ruta
