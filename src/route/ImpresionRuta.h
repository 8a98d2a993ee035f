#pragma once
// What the settlement screens share around their layout print and their action menu.

#include <QString>
#include <functional>

class QCheckBox;
class QPushButton;
class QWidget;

namespace zelbo::ruta {

/// The printer chosen last in a screen's printer dialog.
struct ImpresoraRuta {
    int orientacion = 1;
    int copias = 1;
    QString nombre;
};

/// Prints `pantalla` through its layout. The file (and then the printer) is asked for while
/// none is remembered or `chkQuib` is ticked; `alElegir` runs once a file was asked for and one
/// is remembered. A cancelled dialog prints nothing.
void ImprimirRuta(QWidget* pantalla, QCheckBox* chkQuib, QString& stArchivoFormato, ImpresoraRuta& impresora,
                  const std::function<void()>& alElegir = {});

/// The action menu "Aceptar", "Cancelar", "Imprimir"; "Aceptar" acts only while `btnAceptar` is enabled.
void MenuAccionesRuta(QWidget* pantalla, QPushButton* btnAceptar, const std::function<void()>& aceptar,
                      const std::function<void()>& cancelar, const std::function<void()>& imprimir);

} // namespace zelbo::ruta
