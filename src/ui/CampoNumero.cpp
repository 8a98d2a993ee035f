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

/// The text of the key a box is handling: its refusal comes in the middle of it.
class TeclaEnCurso : public QObject {
public:
    using QObject::QObject;
    QString texto;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) texto = static_cast<QKeyEvent*>(e)->text();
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
    QObject::connect(campo, &QLineEdit::inputRejected, campo,
                     [campo = QPointer<QLineEdit>(campo), tecla, aviso, mensaje = std::move(mensaje), vaciarDesborde] {
        // Read-only boxes refuse every key by design; they say nothing.
        if (!campo || campo->isReadOnly()) return;
        if (!mensaje) {
            QApplication::beep();
            QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), aviso, campo);
            return;
        }
        const bool desborde = vaciarDesborde && tecla->texto.size() == 1 && tecla->texto.front().isDigit();
        MostrarMensaje(mensaje(), Estilo::Exclamacion, QString());
        if (!campo) return;
        if (desborde) campo->clear();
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
