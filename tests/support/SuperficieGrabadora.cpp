/*
 * Records the text painted on it through a QPainter and drops the other drawing. QPainter asks the
 * surface for its metrics and its engine; the engine appends each text item to the surface's
 * textos, stamped with the current page, and textosDe() later filters that list.
 */
#include "support/SuperficieGrabadora.h"

#include <QTextItem>

namespace prueba {

class MotorGrabador : public QPaintEngine {
public:
    // With all features claimed, QPainter leaves transforms and the like to the engine instead of
    // emulating them.
    explicit MotorGrabador(SuperficieGrabadora* s) : QPaintEngine(QPaintEngine::AllFeatures), s_(s) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    // The point is kept as it arrives: updateState() ignores the painter's transform, so none is
    // applied to it here.
    void drawTextItem(const QPointF& p, const QTextItem& t) override { s_->textos.append({s_->pagina_, p, t.text()}); }
    Type type() const override { return QPaintEngine::User; }

private:
    SuperficieGrabadora* s_;
};

SuperficieGrabadora::SuperficieGrabadora(int ancho, int alto, int dpi)
    : ancho_(ancho), alto_(alto), dpi_(dpi), motor_(std::make_unique<MotorGrabador>(this))
{
}

SuperficieGrabadora::~SuperficieGrabadora() = default;

QPaintEngine* SuperficieGrabadora::paintEngine() const { return motor_.get(); }

// Pages count from 0, the value pagina_ has before the first nuevaPagina().
QStringList SuperficieGrabadora::textosDe(int pagina) const
{
    QStringList r;
    for (const TextoDibujado& t : textos)
        if (t.pagina == pagina) r << t.texto;
    return r;
}

int SuperficieGrabadora::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth: return ancho_;
    case PdmHeight: return alto_;
    // An inch is 25.4 mm, written as 254 / 10 to stay in integers: 800 pixels at 96 dpi give
    // 203200 / 960 = 211, the fraction dropped.
    case PdmWidthMM: return ancho_ * 254 / (dpi_ * 10);
    case PdmHeightMM: return alto_ * 254 / (dpi_ * 10);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

} // namespace prueba
