#pragma once
// What brings a large set of system libraries with it (a notice's sound, e-mail) lives in small
// shared libraries of ours, loaded when first used: start-up does not pay for loading them.

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

class QObject;

namespace zelbo {

/// The function `funcion` of our shared library `modulo` (e.g. "zelbo_correo"), looked for next
/// to the program first, then in the build's library folder. nullptr, with the reason in
/// *error, when the library or the function cannot be had.
QFunctionPointer FuncionDeModulo(const char* modulo, const char* funcion, QString* error = nullptr);

/// The folders searched in place of the usual ones (the test suite); empty: the usual ones.
void FijarCarpetasModulos(const QStringList& carpetas);

/// A notice's sound, made by `zelbo_crear_sonido` of "zelbo_sonido" (Qt Multimedia): an object
/// of `padre` with a "play" slot, for the WAV file `ruta`.
using FnCrearSonido = QObject* (*)(const QString& ruta, QObject* padre);

} // namespace zelbo
