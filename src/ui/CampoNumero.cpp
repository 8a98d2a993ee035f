#include "ui/CampoNumero.h"

#include "core/Avisos.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace zelbo {

QString TextoCampoNumero(const QString& nombre, int decimales)
{
    const QString cuales = decimales == 0 ? QStringLiteral("números enteros")
                           : decimales == 1 ? QStringLiteral("números de hasta un decimal")
                                            : QStringLiteral("números de hasta %1 decimales").arg(decimales);
    return QStringLiteral("\"%1\" admite solo %2.").arg(nombre, cuales);
}

void CampoNumero(QLineEdit* campo, int digitos, int decimales, const QString& nombre)
{
    const QString patron = decimales > 0 ? QStringLiteral("\\d{0,%1}(\\.\\d{0,%2})?").arg(digitos).arg(decimales)
                                         : QStringLiteral("\\d{0,%1}").arg(digitos);
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), campo));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString aviso = decimales > 0 ? QStringLiteral("Sólo números de hasta %1 cifras y %2 decimales").arg(digitos).arg(decimales)
                                        : QStringLiteral("Sólo números enteros de hasta %1 cifras").arg(digitos);
    campo->setToolTip(aviso);
    QObject::connect(campo, &QLineEdit::inputRejected, campo, [campo = QPointer<QLineEdit>(campo), aviso, nombre, decimales] {
        // Read-only boxes refuse every key by design; they say nothing.
        if (!campo || campo->isReadOnly()) return;
        if (nombre.isEmpty()) {
            QApplication::beep();
            QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), aviso, campo);
            return;
        }
        MostrarMensaje(TextoCampoNumero(nombre, decimales), Estilo::Exclamacion, QString());
        if (campo) campo->setFocus();
    });
}

qint64 EnteroDeCampo(const QLineEdit* campo) { return campo->text().trimmed().toLongLong(); }

} // namespace zelbo
