#pragma once
// A paint surface that keeps the texts drawn on it, page by page, instead of pixels: what a
// printed report or preview shows can then be compared as text.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace prueba {

struct TextoDibujado {
    int pagina = 0;
    QPointF punto;
    QString texto;
};

class SuperficieGrabadora : public QPaintDevice {
public:
    /// A page of `ancho` by `alto` pixels at `dpi` dots per inch.
    SuperficieGrabadora(int ancho = 800, int alto = 1100, int dpi = 96);
    ~SuperficieGrabadora() override;

    QPaintEngine* paintEngine() const override;
    /// What the next drawing goes to (callers count their pages).
    void nuevaPagina() { ++pagina_; }
    int paginas() const { return pagina_ + 1; }

    QVector<TextoDibujado> textos;
    /// The texts of one page, in the order drawn.
    QStringList textosDe(int pagina) const;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    friend class MotorGrabador;
    int ancho_, alto_, dpi_;
    int pagina_ = 0;
    std::unique_ptr<QPaintEngine> motor_;
};

} // namespace prueba
