/*
 * Draws a layout on a printer, into a PDF file or as a picture, filled with what a screen's
 * controls show at that moment. The entry point reads the layout and picks the output, which works
 * out how many device points a layout unit takes. One drawing class then walks the elements in
 * order, finds bound controls by name or tag and remembers the lowest point reached. A layout over
 * several sheets is first walked without ink to learn its depth, then drawn as one long picture or
 * once per sheet, shifted up. Results are 0 or an error code.
 */
#include "ui/RenderizadorPlantilla.h"

#include "core/ArchivosBase.h"
#include "core/Conversion.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/ImpresionPlantilla.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zelbo {

namespace {

using plantilla::Linea;

// Letter, when the layout gives no page size.
constexpr double kAnchoCartaMm = 215.9;
constexpr double kAltoCartaMm = 279.4;
// Resolution of an exported picture.
constexpr int kPuntosImagen = 150;

// The defaults serve a control without a matching entry: type 0 gives a date control its general
// form.
struct EntradaTag {
    int clase = 0;
    int tipo = 0;
    QString titulo;
    int indice = 0;
};

QList<EntradaTag> entradasTag(const QObject* o)
{
    QList<EntradaTag> r;
    const QString tag = o->property("Tag").toString();
    for (const QString& e : tag.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = e.split(QLatin1Char(','));
        // A short entry is skipped and an unreadable number becomes 0, so a malformed tag does not
        // stop the printing.
        if (p.size() < 4) continue;
        r.push_back({p.at(0).trimmed().toInt(), p.at(1).trimmed().toInt(), p.at(2), p.at(3).trimmed().toInt()});
    }
    return r;
}

// The control an element is bound to: by its name, else any control whose Tag carries the
// element's caption in the same kind. Also the matching Tag entry, when there is one.
QWidget* buscarControl(QWidget* pantalla, const QString& nombre, const QString& titulo, int clase, EntradaTag* entrada)
{
    if (!pantalla) return nullptr;
    QList<QWidget*> todos = pantalla->findChildren<QWidget*>();
    // findChildren returns descendants alone, so the screen itself is added, and searched first.
    todos.prepend(pantalla);
    // `entrada` is written on a match and otherwise left as the caller filled it; lista() relies
    // on this for its default column.
    const auto entradaDe = [&](QWidget* w) {
        for (const EntradaTag& e : entradasTag(w))
            if (e.clase == clase && e.titulo == titulo) {
                *entrada = e;
                return true;
            }
        return false;
    };
    for (QWidget* w : todos)
        if (!nombre.isEmpty() && w->objectName() == nombre) {
            // The name alone decides here. The tag is read just to fill `entrada`, so its result
            // is not needed.
            entradaDe(w);
            return w;
        }
    for (QWidget* w : todos)
        if (entradaDe(w)) return w;
    return nullptr;
}

QString textoControl(QWidget* w, const EntradaTag& e)
{
    // This also covers QDateEdit and QTimeEdit, which derive from QDateTimeEdit.
    if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // Types 24 and 34 carry the date's pattern as their caption.
        if (e.tipo == 24 || e.tipo == 34) return FormatoFecha(d->dateTime(), e.titulo);
        return TextoFecha(d->date());
    }
    if (auto* c = qobject_cast<QLineEdit*>(w)) return c->text();
    if (auto* c = qobject_cast<QLabel*>(w)) return c->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* c = qobject_cast<QAbstractButton*>(w)) return c->text();
    if (auto* c = qobject_cast<QPlainTextEdit*>(w)) return c->toPlainText();
    if (auto* c = qobject_cast<QTextEdit*>(w)) return c->toPlainText();
    // Other widgets are asked for their "text" property; one without it gives "".
    return w->property("text").toString();
}

QFont fuenteDe(const Linea& l)
{
    QFont f(l.campo(4).isEmpty() ? QStringLiteral("Arial") : l.campo(4));
    const double puntos = Val(l.campo(5));
    // Qt does not accept a point size of zero or less, so a missing or unreadable size becomes 10.
    f.setPointSizeF(puntos > 0 ? puntos : 10);
    // Style "1100" is bold and italic without underline; digits missing at the end count as off.
    const QString estilo = l.campo(9);
    f.setBold(estilo.mid(0, 1) == QLatin1String("1"));
    f.setItalic(estilo.mid(1, 1) == QLatin1String("1"));
    f.setUnderline(estilo.mid(2, 1) == QLatin1String("1"));
    return f;
}

// One object serves one pass over the document. Its coordinates are device points from the
// document's top, whichever sheet is being drawn.
class Dibujo {
public:
    Dibujo(QPainter& p, double puntosPorUnidad, QWidget* pantalla, bool variasHojas)
        : p_(p), k_(puntosPorUnidad), pantalla_(pantalla), variasHojas_(variasHojas)
    {
    }

    void elemento(const Linea& l)
    {
        // A missing or zero class counts as 1, a single element. Class 2 is a column of a list,
        // and class 3 leaves before anything is drawn.
        const int clase = Val(l.item(1)) == 0 ? 1 : int(Val(l.item(1)));
        const int tipo = int(Val(l.item(4)));
        const bool ligado = l.item(2).trimmed() == QLatin1String("2");
        const QRectF r = rect(l);
        const QColor tinta = color(l.campo(plantilla::Campo::ColorA), Qt::black);
        // The line grows with the scale but stays at least one device point wide.
        p_.setPen(QPen(tinta, std::max(1.0, k_ * 0.76)));
        if (clase == 3) return;
        const QColor fondo = color(l.campo(plantilla::Campo::ColorB), QColor());
        // The background goes down before the content. Lists are left out because they colour
        // their own rows.
        if (fondo.isValid() && r.width() > 0 && clase != 2) p_.fillRect(QRectF(r.topLeft(), QSizeF(r.width(), alto(l, r))), fondo);
        if (!ligado && tipo == 6) {
            p_.drawLine(r.topLeft(), QPointF(r.left() + r.width(), r.top()));
            marcar(r);
            return;
        }
        if (!ligado && tipo == 7) {
            p_.drawLine(r.topLeft(), QPointF(r.left(), r.top() + alto(l, r)));
            marcar(QRectF(r.topLeft(), QSizeF(0, alto(l, r))));
            return;
        }
        // Item 6 is a file path for an unbound picture and a control's name for a bound one.
        if (!ligado && tipo == 8) { imagen(ImagenDePlantilla(l.item(6)), r); return; }
        if (ligado && tipo == 8) { imagen(imagenControl(l), r); return; }
        const QFont f = fuenteDe(l);
        // The font must be set before the branch to lista(), which takes its row height from the
        // painter's font.
        p_.setFont(f);
        if (clase == 2) { lista(l, r); return; }
        QString texto = l.campo(1);
        if (ligado) {
            EntradaTag e;
            QWidget* w = buscarControl(pantalla_, l.item(6), texto, 1, &e);
            // When no control is found the element prints empty instead of showing its caption as
            // if it were a value.
            texto = w ? textoControl(w, e) : QString();
        } else if (tipo == 4) {
            texto = FormatoFecha(QDateTime::currentDateTime(), texto);
        }
        escribir(l, r, texto);
    }

private:
    // Answers `siNo` for empty or unknown colour text. Backgrounds pass an invalid colour there to
    // mean none.
    static QColor color(const QString& texto, const QColor& siNo)
    {
        const QColor c(texto.trimmed());
        return texto.trimmed().isEmpty() || !c.isValid() ? siNo : c;
    }
    void marcar(const QRectF& r) { fondo_ = std::max(fondo_, r.bottom()); }

public:
    /// Lowest point drawn so far, in device units.
    double fondo() const { return fondo_; }

private:
    QRectF rect(const Linea& l) const
    {
        // A missing width or height stays 0 and is settled later from the text, the font or the
        // picture.
        return QRectF(Val(l.campo(2)) * k_, Val(l.campo(3)) * k_, Val(l.item(10)) * k_, Val(l.campo(6)) * k_);
    }
    double alto(const Linea&, const QRectF& r) const { return r.height() > 0 ? r.height() : p_.fontMetrics().height(); }

    Qt::Alignment alineacion(const Linea& l) const
    {
        const int a = int(Val(l.campo(7)));
        return a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    }

    void escribir(const Linea& l, QRectF r, const QString& texto)
    {
        // Wrapping needs a width to wrap in, and a style without a fourth digit stays on one line.
        const bool ajustar = l.campo(9).mid(3, 1) == QLatin1String("0") && r.width() > 0;
        const QFontMetricsF m(p_.font());
        // The extra point leaves room for rounding, which could otherwise cut the last letter.
        if (r.width() <= 0) r.setWidth(m.horizontalAdvance(texto) + 1);
        if (r.height() <= 0) {
            r.setHeight(ajustar ? m.boundingRect(r, int(Qt::TextWordWrap), texto).height() : m.height());
        }
        const bool recortar = l.campo(plantilla::Campo::Recorte) == QLatin1String("1") && r.width() > 0;
        if (recortar) {
            // A clipped element keeps its box: the text is cut at its edges instead of growing it.
            const double h = Val(l.campo(6)) > 0 ? r.height() : m.height();
            // Without a height of its own the element is cut to one line of text, even if wrapping
            // measured more above.
            r.setHeight(h);
            p_.save();
            // Intersecting respects the clip already in force: the sheet's edge when printing,
            // nothing at all when measuring. Replacing it would let ink through during measuring.
            p_.setClipRect(r, Qt::IntersectClip);
        }
        p_.drawText(r, int(alineacion(l)) | int(Qt::AlignTop) | int(ajustar ? Qt::TextWordWrap : Qt::TextSingleLine), texto);
        if (recortar) p_.restore();
        marcar(r);
    }

    void lista(const Linea& l, const QRectF& r)
    {
        EntradaTag e;
        // The layout's column holds unless a matching tag entry is found, which replaces this
        // whole entry, index included.
        e.indice = int(Val(l.item(5)));
        auto* vista = qobject_cast<QAbstractItemView*>(buscarControl(pantalla_, l.item(6), l.campo(1), 2, &e));
        if (!vista || !vista->model()) return;
        const QAbstractItemModel* m = vista->model();
        // Over several sheets a list runs on; on one sheet it stops at the rows it has room for.
        const int maximo = variasHojas_ ? 0 : int(Val(l.item(3)));
        const double alto = QFontMetricsF(p_.font()).height();
        const double paso = alto + std::max(0.0, Val(l.campo(plantilla::Campo::Espaciado))) * k_;
        const QColor fondo = color(l.campo(plantilla::Campo::ColorB), QColor());
        const bool recortar = l.campo(plantilla::Campo::Recorte) == QLatin1String("1") && r.width() > 0;
        for (int f = 0; f < m->rowCount() && (maximo <= 0 || f < maximo); ++f) {
            const QString texto = m->index(f, e.indice).data(Qt::DisplayRole).toString();
            // Without a width the cell is made wide enough that left-aligned text is not cut.
            QRectF celda(r.left(), r.top() + f * paso, r.width() > 0 ? r.width() : 1e6, alto);
            if (fondo.isValid() && r.width() > 0) p_.fillRect(celda, fondo);
            if (recortar) {
                p_.save();
                p_.setClipRect(celda, Qt::IntersectClip);
            }
            p_.drawText(celda, int(alineacion(l)) | int(Qt::AlignTop) | int(Qt::TextSingleLine), texto);
            if (recortar) p_.restore();
            // Marking row by row is what makes the measured depth follow the list's real length
            // rather than the height in the layout.
            marcar(celda);
        }
    }

    // A bound picture prints what its control shows now (marks drawn on it included).
    QImage imagenControl(const Linea& l) const
    {
        EntradaTag e;
        QWidget* w = buscarControl(pantalla_, l.item(6), l.campo(1), 1, &e);
        // A label gives its pixmap; other controls must offer a QImage in their "Imagen" property.
        // Otherwise the image is null and imagen() draws nothing.
        if (auto* c = qobject_cast<QLabel*>(w)) return c->pixmap().toImage();
        return w ? w->property("Imagen").value<QImage>() : QImage();
    }

    void imagen(const QImage& img, QRectF r)
    {
        if (img.isNull()) return;
        // The sides are settled separately. A picture 192 pixels wide without a given width comes
        // to 50.8 mm at any resolution.
        if (r.width() <= 0) r.setWidth(img.width() * k_ * kUnidadesPorPixel);
        if (r.height() <= 0) r.setHeight(img.height() * k_ * kUnidadesPorPixel);
        p_.drawImage(r, img);
        marcar(r);
    }

    // A picture without a size takes its pixels at 96 to the inch.
    static constexpr double kUnidadesPorPixel = 25.4 * plantilla::kUnidadesPorMm / 96.0;

    QPainter& p_;
    double k_;
    QWidget* pantalla_;
    bool variasHojas_;
    double fondo_ = 0;
};

bool variasHojas(const plantilla::Plantilla& pl)
{
    return pl.encabezado.campo(plantilla::Encabezado::MultiplesHojas) == QLatin1String("1");
}

// Draws the whole document with its top at `desde` (device units); the lowest point drawn.
double dibujar(QPainter& p, double puntosPorUnidad, QWidget* pantalla, const plantilla::Plantilla& pl, double desde = 0)
{
    p.save();
    // The shift moves the ink but not the coordinates Dibujo works in, so the depth returned
    // counts from the document's top for any `desde`.
    p.translate(0, -desde);
    Dibujo d(p, puntosPorUnidad, pantalla, variasHojas(pl));
    for (const Linea& l : pl.elementos) d.elemento(l);
    p.restore();
    return d.fondo();
}

// How far the document reaches, in device units, without drawing it.
double medir(QPainter& p, double puntosPorUnidad, QWidget* pantalla, const plantilla::Plantilla& pl)
{
    // The real drawing runs under an empty clip, so measuring follows the same steps as printing.
    // The painter must have the output's resolution, since font sizes are measured through it.
    p.save();
    p.setClipRect(QRectF(0, 0, 0, 0));
    const double fondo = dibujar(p, puntosPorUnidad, pantalla, pl);
    p.restore();
    return fondo;
}

QSizeF paginaMm(const plantilla::Plantilla& pl)
{
    // Each side falls back by itself: a layout with a width and no height gets the height of
    // Letter.
    const double ancho = Val(pl.encabezado.campo(1)) / plantilla::kUnidadesPorMm;
    const double alto = Val(pl.encabezado.campo(2)) / plantilla::kUnidadesPorMm;
    return {ancho > 0 ? ancho : kAnchoCartaMm, alto > 0 ? alto : kAltoCartaMm};
}

int exportarImagen(QWidget* pantalla, const plantilla::Plantilla& pl, const QString& salida)
{
    const QSizeF mm = paginaMm(pl);
    // At 150 points to the inch, a Letter page of 215.9 by 279.4 mm becomes 1275 by 1650 pixels.
    const double puntosPorMm = kPuntosImagen / 25.4;
    double alto = mm.height() * puntosPorMm;
    if (variasHojas(pl)) {
        // A document over several sheets is exported whole, as one long picture.
        QImage prueba(1, 1, QImage::Format_RGB32);
        // One pixel is enough to measure on, but its resolution must equal the final picture's or
        // text would come out at another size.
        prueba.setDotsPerMeterX(qRound(puntosPorMm * 1000));
        prueba.setDotsPerMeterY(qRound(puntosPorMm * 1000));
        QPainter p(&prueba);
        // A short document keeps the full page height; a longer one extends the picture to its
        // lowest point.
        alto = std::max(alto, std::ceil(medir(p, puntosPorMm / plantilla::kUnidadesPorMm, pantalla, pl)));
    }
    QImage img(QSize(qRound(mm.width() * puntosPorMm), qRound(alto)), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(puntosPorMm * 1000));
    img.setDotsPerMeterY(qRound(puntosPorMm * 1000));
    // A new QImage starts with undefined pixels, so the paper has to be painted.
    img.fill(Qt::white);
    {
        // The enclosing block ends this painter before the picture is saved.
        QPainter p(&img);
        dibujar(p, puntosPorMm / plantilla::kUnidadesPorMm, pantalla, pl);
    }
    // The database check stands first so that save() is not reached for such a file.
    return !EsArchivoDeBaseAbierta(salida) && img.save(salida, "JPG") ? 0 : ErrorPlantilla::AccesoArchivo;
}

int imprimir(QWidget* pantalla, const plantilla::Plantilla& pl, int orientacion, int copias, const QString& impresora,
             const QString& papel)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString nombre = impresora.trimmed();
    // A PDF file that cannot be written is no missing printer: the user is told which it is.
    const bool pdf = nombre.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const int falla = pdf ? ErrorPlantilla::AccesoArchivo : ErrorPlantilla::Impresora;
    // A stored destination is never trusted to be no file of the database: writing it would
    // destroy it.
    if (pdf && EsArchivoDeBaseAbierta(nombre)) return falla;
    if (pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(nombre);
    } else {
        // An empty name means the default printer; an unknown name is an error and does not fall
        // back on it.
        const QPrinterInfo info = nombre.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(nombre);
        if (info.isNull()) return ErrorPlantilla::Impresora;
        printer.setPrinterName(info.printerName());
    }
    printer.setDocName(QStringLiteral("Zelbo"));
    printer.setCopyCount(std::max(1, copias));
    printer.setPageOrientation(orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The paper is looked up by name, ignoring case. An empty or unknown name ends as Custom.
    const QPageSize::PageSizeId id = [&] {
        for (int i = 0; i < QPageSize::LastPageSize; ++i)
            if (QPageSize::name(QPageSize::PageSizeId(i)).compare(papel.trimmed(), Qt::CaseInsensitive) == 0)
                return QPageSize::PageSizeId(i);
        return QPageSize::Custom;
    }();
    // A known paper wins. With no paper named, the layout's own size is used if its header gives a
    // height. An unknown name leaves the printer's size as it was.
    if (id != QPageSize::Custom) printer.setPageSize(QPageSize(id));
    else if (papel.trimmed().isEmpty() && !pl.encabezado.campo(2).isEmpty())
        printer.setPageSize(QPageSize(paginaMm(pl), QPageSize::Millimeter));
    // The origin becomes the paper's corner instead of the margin's, in line with the full sheet
    // height used below to cut the document.
    printer.setFullPage(true);
    QPainter p;
    if (!p.begin(&printer)) return falla;
    // At 1200 points to the inch a millimetre takes about 47.2 points, which are then shared among
    // the units in it.
    const double k = printer.resolution() / 25.4 / plantilla::kUnidadesPorMm;
    if (!variasHojas(pl)) {
        dibujar(p, k, pantalla, pl);
        return p.end() ? 0 : falla;
    }
    // Several sheets: the document is cut at each sheet's height and goes on on the next one.
    const double hoja = printer.pageLayout().fullRectPixels(printer.resolution()).height();
    const double fondo = medir(p, k, pantalla, pl);
    // A depth of 2.3 sheets gives 3, and an empty document still gives one.
    const int hojas = hoja > 0 ? std::max(1, int(std::ceil(fondo / hoja))) : 1;
    for (int i = 0; i < hojas; ++i) {
        // begin() has already opened the first sheet, so a new page is asked for from the second
        // on.
        if (i > 0 && !printer.newPage()) return falla;
        p.save();
        // The clip is set before dibujar() shifts the painter, so it stays on the sheet while the
        // content moves up. The whole document is drawn again for each sheet, reading the controls
        // anew.
        p.setClipRect(QRectF(0, 0, printer.width(), hoja));
        dibujar(p, k, pantalla, pl, i * hoja);
        p.restore();
    }
    return p.end() ? 0 : falla;
}

} // namespace

// With a blank tag entry a date control gives its general date form, whatever pattern its tag
// carries.
QString TextoDeControl(QWidget* w) { return w ? textoControl(w, EntradaTag{}) : QString(); }

QImage ImagenDePlantilla(const QString& ruta)
{
    // A file that cannot be loaded also gives a null image, which imagen() skips.
    return ruta.isEmpty() || EsArchivoDeBaseAbierta(ruta) ? QImage() : QImage(ruta);
}

int DibujarPlantilla(int, QWidget* pantalla, QString& archivo, int orientacion, int copias, QString& impresora,
                     const QString& salida, QString& papel)
{
    plantilla::Plantilla pl;
    // Whatever makes the reading fail is reported as a file not found.
    if (!plantilla::Leer(archivo, pl)) return ErrorPlantilla::ArchivoNoEncontrado;
    // This exact name selects the picture export, which takes its size from the layout and uses
    // neither orientation, copies nor paper.
    if (impresora == QLatin1String("Imagen")) {
        if (salida.isEmpty()) return ErrorPlantilla::AccesoArchivo;
        return exportarImagen(pantalla, pl, salida);
    }
    return imprimir(pantalla, pl, orientacion, copias, impresora, papel);
}

// The function is handed over as a pointer, so its parameters must stay as the registration
// expects them.
void InstalarRenderizadorPlantilla() { RegistrarImprimirPlantilla(&DibujarPlantilla); }

} // namespace zelbo
