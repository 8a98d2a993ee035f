#include "ui/CampoNumero.h"

#include "core/Avisos.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace zelbo {

QString TextoCampoNumero(const QString& nombre, int decimales)
{
    const QString cuales = decimales == 0 ? QStringLiteral("números enteros")
                           : decimales == 1 ? QStringLiteral("números de hasta un decimal")
                                            : QStringLiteral("números de hasta %1 decimales").arg(decimales);
    return QStringLiteral("\"%1\" admite solo %2.").arg(nombre, cuales);
}

void CampoNumero(QLineEdit* caja, const QString& nombre, int decimales, int enteros)
{
    const QString patron = decimales > 0 ? QStringLiteral("\\d{0,%1}(\\.\\d{0,%2})?").arg(enteros).arg(decimales)
                                         : QStringLiteral("\\d{0,%1}").arg(enteros);
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), caja));
    QObject::connect(caja, &QLineEdit::inputRejected, caja, [caja = QPointer<QLineEdit>(caja), nombre, decimales] {
        // Read-only boxes refuse every key by design; they say nothing.
        if (!caja || caja->isReadOnly()) return;
        MostrarMensaje(TextoCampoNumero(nombre, decimales), Estilo::Exclamacion, QString());
        if (caja) caja->setFocus();
    });
}

} // namespace zelbo
