#pragma once
// The design surface of the layout designer: a page with a ruler on a graphics scene, its elements
// moved and sized with the mouse, read from and written to layout files (ui/ArchivoPlantilla.h).
// Scene coordinates are layout units.

#include "ui/ArchivoPlantilla.h"

#include <QColor>
#include <QGraphicsItem>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QImage>

class QGraphicsScene;

namespace zelbo::config {

class ElementoQuib;

/// What the designer learns of the element selected now.
struct SeleccionQuib {
    bool hay = false;
    QString FontName;
    int FontSize = 0;
    bool FontBold = false, FontItalic = false, FontUnderline = false, AutoSize = false;
    int Alignment = 0;
    QString Caption;
};

class Quib : public QGraphicsView {
    Q_OBJECT
public:
    explicit Quib(QWidget* parent = nullptr);
    ~Quib() override;

    bool MultiplesHojas() const { return multiplesHojas_; }
    void setMultiplesHojas(bool v);
    bool Modificado() const { return modificado_; }
    void setAlineacion(int a);
    double Espaciado() const;
    void setEspaciado(double v);
    void setTextoElemento(const QString& texto);
    /// Adds an element with the values of its kind and selects it. False when a picture's file
    /// cannot be read (the element stays, for the caller to remove).
    bool AgregarElemento(int clase, int enlace, int tipo, const QString& control, int indice, const QString& texto);
    void setAnchoElemento(double v);
    void setColorA(const QColor& c);
    void setColorB(const QColor& c);
    void setSubrayado(bool v);
    void setCursiva(bool v);
    void setNegrita(bool v);
    void setFuente(const QString& f);
    void setTamanoFuente(int puntos);
    void setPosX(double v);
    void setPosY(double v);
    /// Page size in centimetres.
    double AltoHoja() const { return altoCm_; }
    double AnchoHoja() const { return anchoCm_; }
    void setAltoHoja(double cm);
    void setAnchoHoja(double cm);
    /// Writes the document; `formulario` is the related screen's name. False, with the reason in
    /// `error`, when the file was not written (the document then stays modified).
    bool GuardarArchivo(int modo, const QString& ruta, QObject* objeto, const QString& formulario, QString* error = nullptr);
    /// Loads a layout file and returns its related screen's name; `ok` false when it cannot be read.
    QString AbrirArchivo(int modo, const QString& ruta, bool* ok = nullptr);
    /// Prints the document with no screen's data on `impresora` (a name ending ".pdf" writes a
    /// PDF; empty the default printer) the way every screen prints: a missing printer is said and
    /// the print dialog offers the PDF file `pdf`; a failure is shown. 0 when printed.
    int ImprimirHoja(int orientacion, int copias, const QString& impresora = QString(), const QString& pdf = QString());
    void EliminarElemento();
    void NuevoDocumento();
    void BloquearElementos(bool bloquear);
    bool Bloqueado() const { return bloqueado_; }
    void RecortarA(bool v);
    void RecortarB(bool v);

    /// The document as the file holds it.
    plantilla::Plantilla Documento() const;
    int CantidadElementos() const;
    /// Selects element n (from 0) as a click on it would; -1 clears the selection.
    void Seleccionar(int n);
    ElementoQuib* Seleccionado() const;
    QGraphicsScene* escena() const { return escena_; }

signals:
    void PosicionCambiada(double X, double Y);
    void LargoCambiado(double Largo);
    void AnchoCambiado(double Ancho);
    void SeleccionCambiada(const zelbo::config::SeleccionQuib& elemento);

private:
    friend class ElementoQuib;
    void cambio();
    void seleccionCambio();
    void informarGeometria(ElementoQuib* e);
    void ajustarPagina();
    void drawBackground(QPainter* p, const QRectF& r) override;
    template <typename F> void alSeleccionado(F f);

    QGraphicsScene* escena_;
    bool multiplesHojas_ = false;
    bool modificado_ = false;
    bool bloqueado_ = false;
    double altoCm_ = 27.94;
    double anchoCm_ = 21.59;
    int siguienteY_ = 0;
};

/// One element of the document.
class ElementoQuib : public QGraphicsObject {
public:
    ElementoQuib(Quib* quib, const plantilla::Linea& linea);
    QRectF boundingRect() const override;
    void paint(QPainter* p, const QStyleOptionGraphicsItem* o, QWidget* w) override;

    /// The element's line, with its place and size as it stands now.
    plantilla::Linea linea() const;
    void fijar(int campo, const QString& valor);
    void fijarItem(int n, const QString& valor);
    void fijarEstilo(int posicion, bool on);
    bool estilo(int posicion) const;
    double ancho() const { return ancho_; }
    double alto() const { return alto_; }
    void dimensionar(double ancho, double alto);
    QFont fuente() const;
    bool imagenValida() const { return !imagen_.isNull(); }

protected:
    QVariant itemChange(GraphicsItemChange cambio, const QVariant& valor) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override;

private:
    QString texto() const { return linea_.campo(plantilla::Campo::Texto); }
    int tipo() const;
    Quib* quib_;
    plantilla::Linea linea_;
    double ancho_ = 0, alto_ = 0;
    QImage imagen_;
    bool redimensionando_ = false;
};

} // namespace zelbo::config
