#pragma once
// The serial-number history: the product and state of a serial (or range) and the documents
// it moved through, sorted, grouped, filtered and exported as the user likes. Writes nothing.

#include "ui/MarcoDocumento.h"

#include <functional>

class QLabel;
class QLineEdit;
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

namespace zelbo::stock {

class DelegadoHistorial;

class frmKardexNSerie : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmKardexNSerie(QWidget* padre = nullptr);

    void btnAceptar_Click();
    void btnExportar_Click();
    void MenuAcciones();

    /// The save dialog of the export (the real one by default; tests put their answer here).
    std::function<QString()> elegirArchivo;

    QLineEdit* txtNSerie;
    QLineEdit* txtNSerieFin;
    QLineEdit* txtMask;
    QLabel* lblProducto;
    QLabel* lblEstado;
    QTableView* dgrRpt;
    QPushButton* btnAceptar;
    QPushButton* btnExportar;

    QStandardItemModel* historial() const { return historial_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void formatearColumnas();

    QStandardItemModel* historial_;
    DelegadoHistorial* delegado_;
    lista::OrdenLista* orden_;
    lista::ZonaAgrupar* zona_;
    FilaFiltro* filtro_;
    bool cargado_ = false;
};

} // namespace zelbo::stock
