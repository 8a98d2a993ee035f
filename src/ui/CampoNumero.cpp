#include "ui/CampoNumero.h"

#include "core/Avisos.h"
#include "core/NumeroDocumento.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolTip>

namespace zelbo {

QString TextoCampoNumero(const QString& nombre, int digitos, int decimales)
{
    const QString cuales = decimales == 0 ? QStringLiteral("números enteros de hasta %1 cifras").arg(digitos)
                           : decimales == 1 ? QStringLiteral("números de hasta %1 cifras y un decimal").arg(digitos)
                                            : QStringLiteral("números de hasta %1 cifras y %2 decimales").arg(digitos).arg(decimales);
    return QStringLiteral("\"%1\" admite solo %2.").arg(nombre, cuales);
}

namespace {

class ValidadorNumeroDocumento : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        if (texto.isEmpty()) return Acceptable;
        for (const QChar c : texto)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
        if (LeerNumeroDocumento(texto)) return Acceptable;
        // Zeros alone may still lead a number ("007"); past the maximum nothing can follow.
        return texto.count(QLatin1Char('0')) == texto.size() ? Intermediate : Invalid;
    }
};

bool esDigito(const QString& texto) { return texto.size() == 1 && texto.front().isDigit(); }

/// The text of the key a box is handling: its refusal comes in the middle of it. After a number
/// too long for the box, the digits typed on belong to it and are dropped, as a message's window
/// drops them while it is open, until another key, a click, the focus, the box's window showing
/// again or the screen putting a text in it.
class TeclaEnCurso : public QObject {
public:
    using QObject::QObject;
    QString texto;
    bool desbordado = false;
    bool diciendo = false; ///< its refusal's message is open

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            texto = static_cast<QKeyEvent*>(e)->text();
            if (desbordado && esDigito(texto)) return true;
            desbordado = false;
        } else if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut || e->type() == QEvent::Show || e->type() == QEvent::Hide
                   || e->type() == QEvent::MouseButtonPress) {
            desbordado = false;
        }
        return false;
    }
};

/// Whether a window opened over `ventana` blocked it (a message shown, not answered at once).
class Bloqueo : public QObject {
public:
    using QObject::QObject;
    bool visto = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked) visto = true;
        return false;
    }
};

/// Says what a box refuses when it refuses a key: the line edit drops it otherwise. Without a
/// `mensaje`, in the tip `aviso` under it. With `vaciarDesborde`, a refused digit empties the box
/// once the message is answered.
void DecirRechazo(QLineEdit* campo, const QString& aviso, std::function<QString()> mensaje, bool vaciarDesborde)
{
    if (!aviso.isEmpty()) campo->setToolTip(aviso);
    auto* tecla = new TeclaEnCurso(campo);
    campo->installEventFilter(tecla);
    // A text the screen puts in the box starts a new number.
    QObject::connect(campo, &QLineEdit::textChanged, tecla, [tecla] { tecla->desbordado = false; });
    QObject::connect(campo, &QLineEdit::inputRejected, campo,
                     [campo = QPointer<QLineEdit>(campo), tecla, aviso, mensaje = std::move(mensaje), vaciarDesborde] {
        // Read-only boxes refuse every key by design; they say nothing.
        if (!campo || campo->isReadOnly()) return;
        if (!mensaje) {
            QApplication::beep();
            QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), aviso, campo);
            return;
        }
        // The box still holds the refused text while its message is open: the focus leaving it
        // for the message checks that text again, which is no second key.
        if (tecla->diciendo) return;
        const bool desborde = vaciarDesborde && esDigito(tecla->texto);
        Bloqueo bloqueo;
        QPointer<QWidget> ventana = campo->window();
        ventana->installEventFilter(&bloqueo);
        tecla->diciendo = true;
        MostrarMensaje(mensaje(), Estilo::Exclamacion, QString());
        if (ventana) ventana->removeEventFilter(&bloqueo);
        if (!campo) return;
        tecla->diciendo = false;
        if (desborde) {
            campo->clear();
            // Keys typed while a real message was open never reached the box: the next are new.
            tecla->desbordado = !bloqueo.visto;
        }
        campo->setFocus();
    });
}

/// A message that does not change.
std::function<QString()> fijo(const QString& nombre, const QString& mensaje)
{
    if (nombre.isEmpty()) return {};
    return [mensaje] { return mensaje; };
}

QString TextoNumeroDocumento(const QString& nombre)
{
    return QStringLiteral("\"%1\" admite solo números enteros de 1 a %2.").arg(nombre).arg(kNumeroDocumentoMaximo);
}

QString AvisoNumeroDocumento() { return QStringLiteral("Sólo números enteros de 1 a %1").arg(kNumeroDocumentoMaximo); }

} // namespace

void CampoNumero(QLineEdit* campo, int digitos, int decimales, const QString& nombre)
{
    const QString patron = decimales > 0 ? QStringLiteral("\\d{0,%1}(\\.\\d{0,%2})?").arg(digitos).arg(decimales)
                                         : QStringLiteral("\\d{0,%1}").arg(digitos);
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), campo));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString aviso = decimales > 0 ? QStringLiteral("Sólo números de hasta %1 cifras y %2 decimales").arg(digitos).arg(decimales)
                                        : QStringLiteral("Sólo números enteros de hasta %1 cifras").arg(digitos);
    DecirRechazo(campo, aviso, fijo(nombre, TextoCampoNumero(nombre, digitos, decimales)), true);
}

void DecirRechazoNumero(QLineEdit* campo, std::function<QString()> mensaje) { DecirRechazo(campo, {}, std::move(mensaje), true); }

void CampoNumeroDocumento(QLineEdit* campo, const QString& nombre)
{
    campo->setValidator(new ValidadorNumeroDocumento(campo));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DecirRechazo(campo, AvisoNumeroDocumento(), fijo(nombre, TextoNumeroDocumento(nombre)), false);
}

void CampoNumeroDocumento(QSpinBox* campo, const QString& nombre)
{
    // The spin box's own validator already holds to its range; its minimum 0 is "no number".
    campo->setMaximum(int(std::min<qint64>(campo->maximum(), kNumeroDocumentoMaximo)));
    if (auto* texto = campo->findChild<QLineEdit*>())
        DecirRechazo(texto, AvisoNumeroDocumento(), fijo(nombre, TextoNumeroDocumento(nombre)), false);
}

qint64 EnteroDeCampo(const QLineEdit* campo) { return campo->text().trimmed().toLongLong(); }

} // namespace zelbo
