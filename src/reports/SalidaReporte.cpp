/*
 * Builds strings from the values passed in and keeps no state, so the functions can be called in
 * any order. The preview header takes its date part from ParteFechas.
 */
#include "reports/SalidaReporte.h"

#include "core/Conversion.h"

#include <QTime>

namespace zelbo::reportes {

QString TextoPortapapeles(const QList<QStringList>& filas)
{
    QString r;
    for (const QStringList& fila : filas) {
        // Each value is a copy, so the blanks do not reach the caller's list. A CR LF inside a
        // value becomes two blanks, one per character.
        for (QString v : fila) {
            v.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            r += v + QLatin1Char('\t');
        }
        r += QLatin1String("\r\n");
    }
    return r;
}

QString MensajeRango(int columnas, int filas)
{
    return QStringLiteral("Rango de %1 x %2\r celdas a sido copiado al portapapeles.").arg(columnas).arg(filas);
}

QString ParteFechas(const QDate& del, const QDate& al)
{
    const QString patron = QStringLiteral("dd-mmm-yyyy");
    if (al != del) return QStringLiteral("       Del: ") + FormatoFecha(del, patron) + QStringLiteral("  Al: ") + FormatoFecha(al, patron);
    return QStringLiteral("       Fecha: ") + FormatoFecha(del, patron);
}

QString EncabezadoVista(const QString& empresa, const QString& reporte, const QDate& del, const QDate& al,
                        const std::optional<QString>& vendedor)
{
    QString r = empresa + QStringLiteral("       Reporte: ") + reporte + ParteFechas(del, al);
    // A seller that is present but empty still gets the label; only an absent one leaves it out.
    if (vendedor) r += QStringLiteral("       Vendedor: ") + *vendedor;
    return r;
}

QString PieVista(const std::optional<TotalVisible>& total1, const std::optional<TotalVisible>& total2)
{
    // A margin's "%" is followed by ")" and never taken for a page placeholder.
    auto escapado = [](const TotalVisible& t) { return t.titulo + QStringLiteral(": ") + t.valor; };
    QString r;
    if (total1) r += QString(43, QLatin1Char(' ')) + escapado(*total1);
    if (total2) r += QString(12, QLatin1Char(' ')) + escapado(*total2);
    // Joined with + and not passed through arg(), so %1 and %2 reach the caller unreplaced.
    return r + QString(4, QLatin1Char(' ')) + QStringLiteral("Página %1 de %2");
}

QString TiempoEstimado(qint64 transcurridos, qint64 hechas, qint64 total)
{
    // 10000 ms for 4 of 10 steps make 2500 ms a step, 15000 ms for the other 6, and so "00:00:15".
    // With no step done the result is "00:00:00".
    const qint64 ms = hechas > 0 ? transcurridos / hechas * std::max<qint64>(0, total - hechas) : 0;
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace zelbo::reportes
