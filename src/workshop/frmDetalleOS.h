#pragma once
// "Detalle Orden": the reference pictures of a picture column, with points marked on them by a
// click and described in a list; printed through a layout, marks and all. The points are not
// stored: they live while the sheet is open.

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QVector>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zelbo::compras {
class DocumentoPlantilla;
}

namespace zelbo::taller {

class frmDetalleOS : public QDialog {
    Q_OBJECT
public:
    explicit frmDetalleOS(QWidget* parent = nullptr);
    ~frmDetalleOS() override;

    void CargarDatos(int iddato);

    QLabel* lblTitulo[2];
    QLabel* picImagen;
    QTableView* dgrDetalle;
    QPushButton* btnAdd;
    QPushButton* btnSup;
    QPushButton* btnSig;
    QPushButton* btnSupDet;
    QPushButton* btnPrint;
    QPushButton* btnExit;
    QCheckBox* chkQuib;
    QStandardItemModel* rsDetalle;

    /// Marks a point where the user clicked on the picture (its own coordinates).
    void MarcarPunto(const QPoint& p);
    void btnSupDet_Click();
    void btnSig_Click();
    void btnAdd_Click();
    void btnSup_Click();
    void btnPrint_Click();
    /// Identifiers of the points, in list order.
    QStringList Puntos() const;
    int CantidadImagenes() const { return int(imagenes_.size()); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrarImagen();
    void dibujarPuntos();

    int iddato_ = 0;
    QVector<QImage> imagenes_;
    int actual_ = -1;
    QPixmap base_; ///< the picture as shown, without the marks drawn since
    std::unique_ptr<compras::DocumentoPlantilla> documento_;
};

} // namespace zelbo::taller
