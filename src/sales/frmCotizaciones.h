#pragma once
// Quotation picker: the stored quotations of one sales document, to load one into the sales
// screen or delete those no longer wanted.

#include <QDialog>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo {

class FiltroGrid;

class frmCotizaciones : public QDialog {
    Q_OBJECT
public:
    /// Lists the quotations of the document named `pstDocumento`.
    explicit frmCotizaciones(const QString& pstDocumento, QWidget* parent = nullptr);

    QString pstDocumento;
    bool Cancelo = false;

    /// IdVenta of the current row, 0 when there is none.
    int IdVentaActual() const;
    void Aceptar();
    /// Asks, then deletes the current quotation with its lines.
    void Eliminar();
    void Cargar();

    QLabel* lblTitulo[2];
    QTableView* dgrCotizaciones;
    QStandardItemModel* rsCotizaciones; ///< IdVenta, Número, Fecha, Cliente, Monto
    FiltroGrid* filtro;
    QPushButton* btnAceptar;
    QPushButton* btnEliminar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cancelar();
};

} // namespace zelbo
