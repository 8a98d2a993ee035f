#include "ui/CampoNumero.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace zelbo {

void CampoNumero(QLineEdit* campo, int digitos, int decimales)
{
    const QString patron = decimales > 0 ? QStringLiteral("\\d{0,%1}(\\.\\d{0,%2})?").arg(digitos).arg(decimales)
                                         : QStringLiteral("\\d{0,%1}").arg(digitos);
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), campo));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString aviso = decimales > 0 ? QStringLiteral("Sólo números de hasta %1 cifras y %2 decimales").arg(digitos).arg(decimales)
                                        : QStringLiteral("Sólo números enteros de hasta %1 cifras").arg(digitos);
    campo->setToolTip(aviso);
    QObject::connect(campo, &QLineEdit::inputRejected, campo, [campo, aviso] {
        QApplication::beep();
        QToolTip::showText(campo->mapToGlobal(QPoint(0, campo->height())), aviso, campo);
    });
}

qint64 EnteroDeCampo(const QLineEdit* campo) { return campo->text().trimmed().toLongLong(); }

} // namespace zelbo
