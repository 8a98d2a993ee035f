#include "sales/FormatoCantidad.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "ui/CampoNumero.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <memory>

namespace zelbo::ventas {

namespace {

const char* const kRechazoAvisado = "zelboRechazoAvisado";
constexpr int kCifras = 7;

int decimales(const QLineEdit* campo)
{
    const auto* v = qobject_cast<const QRegularExpressionValidator*>(campo->validator());
    return v && v->regularExpression().pattern().contains(QLatin1Char('.')) ? 2 : 0;
}

// In a box of whole units the decimal point gets the sale's own message: the box has no
// fractions to give.
class FiltroFraccion : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* campo = static_cast<QLineEdit*>(o);
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if ((t != QLatin1String(".") && t != QLatin1String(",")) || decimales(campo) > 0 || campo->isReadOnly()) return false;
        MostrarMensaje(QStringLiteral("Este producto no se puede vender en fracción"), Estilo::Informacion, QStringLiteral("Palvek"));
        return true;
    }
};

void formatear(QLineEdit* campo, bool unidades, bool conMinimo)
{
    const QString t = campo->text().trimmed();
    if (t.isEmpty()) return;
    const double minimo = unidades ? 0 : 1;
    double v = Val(t);
    if (conMinimo && v < minimo) v = minimo;
    const QString f = FormatoNumero(v, unidades ? QStringLiteral("######0.00") : QStringLiteral("######0"));
    if (f != campo->text() && Val(f) == v) campo->setText(f);
}

} // namespace

void FormatearCantidad(QLineEdit* campo, bool unidades, bool mostrar)
{
    static const QRegularExpression conDecimales(QStringLiteral("\\d{0,%1}(\\.\\d{0,2})?").arg(kCifras));
    static const QRegularExpression entero(QStringLiteral("\\d{0,%1}").arg(kCifras));
    campo->setValidator(new QRegularExpressionValidator(unidades ? conDecimales : entero, campo));
    // A refused key is said, never dropped in silence: "1.25" must not become 125.
    if (!campo->property(kRechazoAvisado).toBool()) {
        campo->setProperty(kRechazoAvisado, true);
        campo->installEventFilter(new FiltroFraccion(campo));
        DecirRechazoNumero(campo, [campo] { return TextoCampoNumero(QStringLiteral("Cantidad"), kCifras, decimales(campo)); });
    }
    if (!mostrar) return;
    // Signals, not an event filter: a box being destroyed sends no more of them.
    auto ocupado = std::make_shared<bool>(false);
    const auto aplicar = [campo, unidades, ocupado](bool conMinimo) {
        if (*ocupado) return;
        *ocupado = true;
        formatear(campo, unidades, conMinimo);
        *ocupado = false;
    };
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo, aplicar] {
        if (!campo->hasFocus()) aplicar(false);
    });
    QObject::connect(campo, &QLineEdit::editingFinished, campo, [aplicar] { aplicar(true); });
    aplicar(false);
}

} // namespace zelbo::ventas
