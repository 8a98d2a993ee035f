#pragma once
// A tab page drawn as the seller screen draws its panels: a border with its top edge open
// under the tab's label.

#include <QWidget>

namespace zelbo::ruta {

class PanelPestana : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    /// The stretch of the top edge, in the panel's coordinates, left open.
    void abrir(int desde, int hasta)
    {
        desde_ = desde;
        hasta_ = hasta;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int desde_ = 0;
    int hasta_ = 0;
};

} // namespace zelbo::ruta
