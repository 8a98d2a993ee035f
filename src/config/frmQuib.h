#pragma once
// "Configuración de Documentos": the layout designer. A toolbar for the selected element's font,
// style, alignment, clip and colour, fields for its place and size, the design surface Quib1, and
// a popup menu of document commands and element kinds.

#include <QColor>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace zelbo::config {

class Quib;
struct SeleccionQuib;

/// A toolbar button the screen paints itself; its state is its Tag: "1" up, "0" down.
class BotonQuib : public QWidget {
    Q_OBJECT
public:
    BotonQuib(QWidget* parent, const QString& nombre, const QString& glifo);
    QString Tag;
    QString glifo;
    bool abajo = false;   ///< how it was painted last
    QColor fondo, bordeA, bordeB, trazo;

signals:
    void presionado();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class frmQuib : public QWidget {
    Q_OBJECT
public:
    explicit frmQuib(QWidget* parent = nullptr);

    QString pstTexto;
    QString lstForm;
    double lsgIdForm = 0;
    quint8 lbyDocumento = 1;
    const QColor lsgColorNormal{0x00, 0x43, 0x86};
    const QColor lsgColorPresionado{0xC0, 0xC0, 0xC0};
    const QColor lsgColorTrazo{0xFF, 0xFF, 0xFF};

    QLabel* lblTitulo;
    QPushButton *btnQuib, *btnMin, *btnExt;
    BotonQuib *picN, *picK, *picS, *picI, *picC, *picD, *picRecortar, *picColor;
    QComboBox *cmbFuentes, *cmbTamano;
    QLineEdit *txtX, *txtY, *txtEspaciado, *txtLargo, *txtAncho;
    Quib* Quib1;
    QMenu* mnuMenu;
    QAction *sbmNuevo, *sbmAbrir, *sbmGuardar, *sbmConfigurar, *sbmFonts, *sbmImprimir, *sbmEditar, *sbmEliminar,
        *sbmBloquear, *sbmTexto, *sbmFecha, *sbmDato, *sbmLista, *sbmFLista, *sbmImagen, *sbmHrz, *sbmVrt;
    QMenu* sbmLineas;

    /// Paints a toolbar button and toggles its state.
    void DibujarBoton(BotonQuib* boton, const QString& glifo);
    void MostrarTitulo(const QString& titulo);
    void InsertarImagen(bool nuevo = true);

    void Nuevo();
    void Abrir();
    /// True when the document was written.
    bool Guardar();
    void ConfigurarHoja();
    void Fuentes();
    void Imprimir();
    void Editar();
    void Elemento(quint8 tipo);
    /// Pops the document menu up under the menu button.
    void MostrarMenu(const QPoint& donde);

protected:
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool preguntarCambios();
    void estilo(BotonQuib* b, void (Quib::*fijar)(bool));
    void alinear(BotonQuib* b);
    void color();
    void seleccion(const SeleccionQuib& s);
    void aplicarCampo(QLineEdit* campo);
    QColor colorUltimo_ = Qt::black;
    QString archivo_; ///< the file the design was opened from or saved to; empty before
};

} // namespace zelbo::config
