/*
 * Draws the accounts report with a painter scaled to millimetres. DibujarCuentas works out the
 * table's width and left edge, then prints each account row and hands its payments to Abonos,
 * which moves the same `lineas` and `y` forward. Hoja wraps the painter, sets fonts, cuts cell
 * texts and counts pages. Column widths arrive in screen pixels and pass through Milimetros, so
 * headings and rows line up as long as both add the widths in the same way.
 */
#include "accounts/ReporteCuentasC.h"

#include "core/Conversion.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace zelbo::cobros {

double Milimetros(double anchoPx) { return Redondear(anchoPx / 4.0, 2); }

// Estimates from the first character alone, as if all were that wide, so a text starting with a
// wide letter keeps fewer characters. With 100 px and a first character of 2 mm, 100 / 7.6 + 1 =
// 14.16 keeps 14. The result may exceed the text's length, which left() accepts.
int CaracteresQueCaben(const QString& texto, double anchoPx, double primeroMm)
{
    if (texto.isEmpty() || primeroMm <= 0) return 0;
    const double ancho = static_cast<double>(std::llround(anchoPx));
    return static_cast<int>(RedondeoBancario(ancho / (primeroMm * 3.8) + 1));
}

namespace {

class Hoja {
public:
    Hoja(QPainter& p, const std::function<void()>& nueva) : p_(p), nueva_(nueva)
    {
        // The painter works in millimetres; fonts are sized so that their points stay points.
        escala_ = p.device()->logicalDpiX() / 25.4;
        p_.save();
        p_.scale(escala_, p.device()->logicalDpiY() / 25.4);
        p_.setPen(QPen(Qt::black, 0.2));
    }
    ~Hoja() { p_.restore(); }

    void fuente(double puntos, bool negrita)
    {
        QFont f(QStringLiteral("Times New Roman"));
        // The painter's scale enlarges the font again: at 96 dpi `escala_` is about 3.78, so 8
        // points are set as 2.12 and come out as 8.
        f.setPointSizeF(puntos / escala_);
        f.setBold(negrita);
        p_.setFont(f);
    }
    void negrita(bool si)
    {
        QFont f = p_.font();
        f.setBold(si);
        p_.setFont(f);
    }
    void texto(double x, double y, const QString& t)
    {
        if (t.isEmpty()) return;
        // With AlignTop, `y` is the top of the text and not its baseline; the rectangle is merely
        // large enough not to wrap a line.
        p_.drawText(QRectF(x, y, 1000, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t);
    }
    /// The text cut to what fits the column.
    void celda(double x, double y, const QString& t, double anchoPx)
    {
        if (t.isEmpty()) return;
        // The font is already divided by `escala_`, so this advance comes out in millimetres, as
        // CaracteresQueCaben expects.
        const double primero = QFontMetricsF(p_.font(), p_.device()).horizontalAdvance(t.left(1));
        texto(x, y, t.left(CaracteresQueCaben(t, anchoPx, primero)));
    }
    void linea(double x1, double y1, double x2, double y2) { p_.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
    void pagina()
    {
        nueva_();
        ++paginas_;
    }
    int paginas() const { return paginas_; }

private:
    QPainter& p_;
    // Held by reference, so the callback must outlive the Hoja.
    const std::function<void()>& nueva_;
    double escala_ = 1;
    // Starts at 1 because the caller has the first page open already; the callback runs only for
    // later ones.
    int paginas_ = 1;
};

// Without `titulo`, the width of the visible columns before `hasta`; with it, the distance from
// the table's left edge to that column, or 0 when no caption matches. The caption is compared
// before visibility, so a hidden column still gives its position.
double AnchoVisible(const QList<ColumnaImpresa>& columnas, int hasta, const QString& titulo = QString(), bool* hallado = nullptr)
{
    double px = 0;
    for (int i = 0; i < hasta && i < columnas.size(); ++i) {
        if (!titulo.isEmpty() && columnas[i].titulo == titulo) {
            if (hallado) *hallado = true;
            return Milimetros(px);
        }
        if (columnas[i].visible) px += columnas[i].anchoPx;
    }
    return titulo.isEmpty() ? Milimetros(px) : 0;
}

void Encabezado(Hoja& h, const ReporteCuentas& r, double x, double w)
{
    h.fuente(16, false);
    h.texto(25, 10, r.empresa);
    h.fuente(12, false);
    h.texto(145, 22, QStringLiteral("Fecha:  ") + FormatoFecha(r.fecha, QStringLiteral("dd-MMM-yyyy")));
    h.texto(25, 17, QStringLiteral("Reporte:  Cuentas por Cobrar y Abonos"));
    h.texto(25, 22, QStringLiteral("Cliente:   ") + r.cliente);
    h.linea(15, 28, 190, 28);
    h.linea(15, 29, 190, 29);
    h.linea(x, 36, x + w, 36);
    h.fuente(10, true);
    double izq = x;
    for (int i = 0; i + 1 < r.columnas.size(); ++i) {
        if (!r.columnas[i].visible) continue;
        h.celda(izq, 31, r.columnas[i].titulo, r.columnas[i].anchoPx);
        izq += Milimetros(r.columnas[i].anchoPx);
    }
    h.negrita(false);
    h.linea(15, 250, 190, 250);
    h.fuente(10, false);
    h.texto(185, 10, QString::number(h.paginas()));
}

void Abonos(Hoja& h, const ReporteCuentas& r, const CuentaImpresa& cuenta, int& lineas, double& y, double x)
{
    const double a = AnchoVisible(r.columnas, static_cast<int>(r.columnas.size()) - 1, QStringLiteral("Abonos"));
    const double b = AnchoVisible(r.columnasAbonos, static_cast<int>(r.columnasAbonos.size()), QStringLiteral("Abono"));
    const double g = AnchoVisible(r.columnasAbonos, static_cast<int>(r.columnasAbonos.size()));
    // The payments' "Abono" stands under the accounts' "Abonos".
    const double c = a + x - b;
    // With "Abonos" 100 mm into the accounts, "Abono" 30 mm into the payments and `x` at 20, the
    // payments start at 90 and both columns stand at 120.
    if (!cuenta.abonos.isEmpty()) {
        h.fuente(10, true);
        h.texto(x, y, QStringLiteral("Abonos"));
        y += 4;
        ++lineas;
    }
    for (const QStringList& fila : cuenta.abonos) {
        if (lineas >= 51) {
            h.pagina();
            y = 40;
            lineas = 2;
        } else {
            ++lineas;
        }
        h.fuente(8, false);
        double izq = c;
        for (int i = 0; i < r.columnasAbonos.size(); ++i) {
            if (!r.columnasAbonos[i].visible) continue;
            h.celda(izq, y, fila.value(i), r.columnasAbonos[i].anchoPx);
            izq += Milimetros(r.columnasAbonos[i].anchoPx);
        }
        y += 4;
    }
    // Drawn for accounts without payments too, so it closes every account's block; it takes up a
    // line of the page count.
    h.linea(x, y, c + g, y);
    ++lineas;
    y += 4;
}

} // namespace

int DibujarCuentas(QPainter& pintor, const ReporteCuentas& r, const std::function<void()>& nuevaPagina)
{
    Hoja h(pintor, nuevaPagina);
    int lineas = 1;
    double y = 40;
    // The last column counts in the width though it is never printed.
    const double w = AnchoVisible(r.columnas, static_cast<int>(r.columnas.size()));
    // Centres the table on 110 mm: a width of 160 starts at 30 and ends at 190.
    const double x = 110 - w / 2;
    Encabezado(h, r, x, w);
    for (const CuentaImpresa& cuenta : r.cuentas) {
        // Tested before drawing. Rows go 4 mm apart from 40, and the reset to 2 already counts the
        // row about to be drawn, just as the first page goes from 1 to 2.
        if (lineas >= 51) {
            h.pagina();
            Encabezado(h, r, x, w);
            y = 40;
            lineas = 2;
        } else {
            ++lineas;
        }
        h.fuente(8, false);
        double izq = x;
        for (int i = 0; i + 1 < r.columnas.size(); ++i) {
            if (!r.columnas[i].visible) continue;
            h.celda(izq, y, cuenta.celdas.value(i), r.columnas[i].anchoPx);
            izq += Milimetros(r.columnas[i].anchoPx);
        }
        y += 4;
        Abonos(h, r, cuenta, lineas, y, x);
    }
    if (r.imprimirTodo) {
        h.linea(15, y, 190, y);
        h.linea(15, y + 1, 190, y + 1);
        y += 4;
        h.fuente(14, true);
        h.texto(100, y, QStringLiteral("Saldo:  ") + r.saldo);
    }
    return h.paginas();
}

} // namespace zelbo::cobros
