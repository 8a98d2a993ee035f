#pragma once
// What the configuration dialogs build alike: their frame, the title row, buttons that take no
// focus, and the dialog for choosing an existing file.

#include "ui/MarcoDocumento.h"

class QDialog;
class QHBoxLayout;

namespace zelbo::config {

/// A named button of a configuration dialog: it takes no focus, and Enter in a field never
/// presses it, since the dialogs give Enter a meaning of their own.
QPushButton* BotonDialogo(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = {});
/// Names the dialog, gives it its caption and a frame without borders.
void PrepararDialogo(QDialog* d, const char* nombre, const QString& titulo);
/// The title row: the label "lblTitulo" with the title and the close button "btnExit".
QHBoxLayout* FilaTituloDialogo(QWidget* d, const QString& titulo, QLabel*& lblTitulo, QPushButton*& btnExit);
/// The file dialog "dlgUno", through the dialog seam: an existing file's full path, or empty
/// when the user cancelled.
QString ElegirArchivoExistente(QWidget* padre, const QString& titulo = {}, const QString& filtro = {});

} // namespace zelbo::config
