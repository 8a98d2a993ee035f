#pragma once
// Number boxes: a text box that takes only what its field can hold (no letters, no sign, at most
// so many digits and decimals). A key it refuses is not dropped silently: the box says what it
// takes ("F-1001" would otherwise become document 1001).

#include <QString>
#include <QtGlobal>

#include <functional>

class QLineEdit;
class QSpinBox;

namespace zelbo {

/// Whole numbers from 0 with at most `digitos` digits, or amounts with at most `decimales`
/// decimals when `decimales` is above 0 ("." separates them). With a `nombre` (the box's name as
/// the screen shows it) a refused key shows a message naming the box and its bound, as
/// `DecirRechazoNumero` does; without, a tip under it.
void CampoNumero(QLineEdit* campo, int digitos, int decimales = 0, const QString& nombre = {});

/// A key `campo` refuses shows the message `mensaje()` (read then: the box's format may change
/// meanwhile). A refused digit is a number longer than the box holds: once the message is
/// answered the box is emptied, since what it kept is not the number typed, and the digits typed
/// on with it are dropped.
void DecirRechazoNumero(QLineEdit* campo, std::function<QString()> mensaje);

/// A document's number box: digits only, a whole number from 1 to `kNumeroDocumentoMaximo`
/// (leading zeros typed on the way are kept: "007" is 7). A refused key says so as `CampoNumero`
/// does; empty stays allowed, for "nothing typed".
void CampoNumeroDocumento(QLineEdit* campo, const QString& nombre = {});
/// The same rule said on a spin box: its range stops at the maximum and a refused key is said.
void CampoNumeroDocumento(QSpinBox* campo, const QString& nombre = {});

/// The message a refused key shows in a box named `nombre` of `digitos` whole digits and
/// `decimales` decimals.
QString TextoCampoNumero(const QString& nombre, int digitos, int decimales);

/// The value of a box made by CampoNumero; an empty box is 0.
qint64 EnteroDeCampo(const QLineEdit* campo);

} // namespace zelbo
