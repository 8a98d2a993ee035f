#include "ui/CampoNumero.h"

#include "core/Avisos.h"
#include "core/NumeroDocumento.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolTip>

namespace zelbo {

QString TextoCampoNumero(const QString& nombre, int decimales)
{
    const QString cuales = decimales == 0 ? QStringLiteral("números enteros")
                           : decimales == 1 ? QStringLiteral("números de hasta un decimal")
                                            : QStringLiteral("números de hasta %1 decimales").arg(decimales);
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

/// Says what a box refuses when it refuses a key: the line edit drops it otherwise.
void DecirRechazo(QLineEdit* campo, const QString& aviso, const QString& nombre, const QString& mensaje)
{
    campo->setToolTip(aviso);
    QObject::connect(campo, &QLineEdit::inputRejected, campo, [campo = QPointer<QLineEdit>(campo), aviso, nombre, mensaje] {
        // Read-only boxes refuse every key by design; they say nothing.
        if (!campo || campo->isReadOnly()) return;
        if (nombre.isEmpty()) {
            QApplication::beep();
            QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), aviso, campo);
            return;
        }
        MostrarMensaje(mensaje, Estilo::Exclamacion, QString());
        if (campo) campo->setFocus();
    });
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
    DecirRechazo(campo, aviso, nombre, TextoCampoNumero(nombre, decimales));
}

void CampoNumeroDocumento(QLineEdit* campo, const QString& nombre)
{
    campo->setValidator(new ValidadorNumeroDocumento(campo));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DecirRechazo(campo, AvisoNumeroDocumento(), nombre, TextoNumeroDocumento(nombre));
}

void CampoNumeroDocumento(QSpinBox* campo, const QString& nombre)
{
    // The spin box's own validator already holds to its range; its minimum 0 is "no number".
    campo->setMaximum(int(std::min<qint64>(campo->maximum(), kNumeroDocumentoMaximo)));
    if (auto* texto = campo->findChild<QLineEdit*>()) DecirRechazo(texto, AvisoNumeroDocumento(), nombre, TextoNumeroDocumento(nombre));
}

qint64 EnteroDeCampo(const QLineEdit* campo) { return campo->text().trimmed().toLongLong(); }

} // namespace zelbo
