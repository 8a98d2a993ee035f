#pragma once
// Look shared by the small dialogs: the dark blue ground, white text, flat buttons, and the
// borderless window that keeps out of the taskbar.

#include <QColor>
#include <QDialog>

class QKeyEvent;

class QWidget;
class QPushButton;

namespace zelbo::estilo {

inline const QColor kFondoDialogo{0x00, 0x43, 0x86};
inline const QColor kFondoProceso{0x1B, 0x4A, 0x89};
inline const QColor kBarra{0x00, 0x65, 0xCA};

/// Borderless tool window with the given ground colour and white text.
void PrepararVentanaDialogo(QWidget* ventana, const QColor& fondo);
/// A flat button of the given name and caption, sized as the dialogs design it.
QPushButton* BotonPlano(QWidget* padre, const QString& nombre, const QString& texto);
/// Centres the window on the screen it is on (the modal dialogs).
void Centrar(QWidget* ventana);
/// The part of the screen Centrar places the window in: the screen of the window that opened
/// it, less the panels of the desktop.
QRect ZonaDePantalla(const QWidget* ventana);
/// Centres the window on its owner's window, or on the screen without one.
void CentrarSobreDueno(QWidget* ventana);
/// The font of the dialogs' texts, with a common fallback.
void FuenteDialogo(QWidget* w, double puntos, bool negrita = false,
                   const QString& familia = QStringLiteral("MS Sans Serif"));

/// A small dialog whose window reads the keys before its controls do.
class DialogoTeclas : public QDialog {
public:
    using QDialog::QDialog;

protected:
    /// True when the key was handled (the control never sees it).
    virtual bool atenderTecla(QKeyEvent* evento) = 0;
    /// Call once the controls exist.
    void leerTeclasPrimero();
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
};

} // namespace zelbo::estilo
