#include "core/Colacion.h"

#include <QCollator>
#include <QLocale>

namespace zelbo {

namespace {

QCollator& colacion()
{
    // One per thread: a collator keeps working state between comparisons.
    thread_local QCollator c = [] {
        QCollator r(QLocale(QLocale::Spanish, QLocale::Spain));
        r.setCaseSensitivity(Qt::CaseInsensitive);
        r.setNumericMode(false);
        r.setIgnorePunctuation(false);
        return r;
    }();
    return c;
}

} // namespace

int CompararNombres(QStringView a, QStringView b)
{
    const int r = colacion().compare(a, b);
    // Names equal but for case or accents still get one fixed order.
    return r != 0 ? r : a.compare(b);
}

QCollatorSortKey ClaveOrden(const QString& nombre) { return colacion().sortKey(nombre); }

} // namespace zelbo
