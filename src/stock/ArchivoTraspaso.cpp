/*
 * Turns a transfer document into scrambled text lines and back. On the way out, each struct
 * becomes one plain "~" line, which LineaArchivo scrambles and encodes; the result is either
 * collected in memory or written through a QSaveFile. On the way in, LeerLineas unscrambles every
 * line before LeerTraspaso splits and checks the fields. Both directions rely on field position
 * alone, and every failure surfaces as ErrorTraspaso. A writer must receive the header first, then
 * the items, then the closing call that puts the file in place.
 */
#include "stock/ArchivoTraspaso.h"

#include "core/ArchivosBase.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace zelbo::stock {

namespace {

const QString kSeparador = QStringLiteral("~");
const QString kPalabra = QStringLiteral("TRASPASO");
// Both counts must match the lists joined in TextoEncabezado and TextoLinea, because LeerTraspaso
// refuses a line with any other number of fields.
constexpr int kCamposEncabezado = 5;
constexpr int kCamposLinea = 9;

// Money with at least two decimals and no grouping: "12.50", "3.1416".
QString textoDinero(const Dinero& d)
{
    // Four decimals are written first, then zeros are cut while more than two decimals remain:
    // "12.5000" becomes "12.500", then "12.50", where the point is third from the end and the loop
    // stops.
    QString s = d.aTexto(4);
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3) s.chop(1);
    return s;
}

// A name the receiver reads: a "~" would move every later field.
QString campoLeido(const QString& texto, const char* que)
{
    if (texto.contains(kSeparador))
        throw ErrorTraspaso(QStringLiteral("El %1 \"%2\" contiene \"~\" y no puede enviarse en un archivo de traspaso.")
                                .arg(QString::fromLatin1(que), texto));
    return texto;
}

// Names nobody reads at the other end only must not break the line.
QString campoLibre(QString texto) { return texto.replace(kSeparador, QStringLiteral("-")); }

// Takes "12", "12.", ".5" and "-3"; refuses "1,5", "1e3" and empty text, so callers trim and
// handle empty fields first.
bool esNumero(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return numero.match(texto).hasMatch();
}

ErrorTraspaso errorLinea(int linea, const QString& detalle)
{
    // The detail goes in with the last arg call, so a "%1" inside text quoted from the file is not
    // taken for a placeholder.
    return ErrorTraspaso(QStringLiteral("La línea %1 del archivo de traspaso no es válida: %2").arg(linea).arg(detalle),
                         linea);
}

double leerCantidad(const QString& texto, int linea, const QString& campo)
{
    const QString t = texto.trimmed();
    // An empty quantity counts as 0 and is no error; the message below quotes the untrimmed text
    // as it stood in the file.
    if (t.isEmpty()) return 0;
    if (!esNumero(t)) throw errorLinea(linea, QStringLiteral("%1 \"%2\" no es un número.").arg(campo, texto));
    return t.toDouble();
}

Dinero leerDinero(const QString& texto, int linea, const QString& campo)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    if (!esNumero(t)) throw errorLinea(linea, QStringLiteral("%1 \"%2\" no es un número.").arg(campo, texto));
    return Dinero::desdeTexto(t);
}

} // namespace

// The message is held twice: as UTF-8 for what(), and as a QString so that mensaje() needs no
// conversion.
ErrorTraspaso::ErrorTraspaso(const QString& mensaje, int linea, bool noEsTraspaso)
    : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje), linea_(linea), noEsTraspaso_(noEsTraspaso)
{
}

QString TextoEncabezado(const EncabezadoTraspaso& e)
{
    return QStringList{kPalabra, TextoFecha(e.fecha), campoLibre(e.origen), campoLeido(e.documento, "documento"),
                       campoLeido(e.numero, "número")}
        .join(kSeparador);
}

QString TextoLinea(const LineaTraspaso& l)
{
    // The order here is the one LeerTraspaso reads by index. Code and lot are refused if they hold
    // a "~", while name and barcode get a "-" in its place. An invalid expiry is written as an
    // empty field, which reads back as no expiry.
    return QStringList{TextoValor(QVariant(l.cantidad)),
                       campoLibre(l.descripcion),
                       textoDinero(l.valorU),
                       campoLeido(l.codigo, "código"),
                       campoLibre(l.codBar),
                       QString::number(l.idDerivado),
                       campoLeido(l.lote, "lote"),
                       l.fechaV.isValid() ? TextoFecha(l.fechaV) : QString(),
                       textoDinero(l.costo)}
        .join(kSeparador);
}

QByteArray LineaArchivo(const QString& plano)
{
    // The scrambler leaves an apostrophe as it is and its reader then turns it into another
    // character: it goes as the grave accent the screens store for one.
    return Cp1252::aBytes(mdlPrincipal::Codificar(SinApostrofes(plano), true)) + QByteArrayLiteral("\r\n");
}

QByteArray EscribirTraspaso(const ArchivoTraspaso& archivo)
{
    QByteArray r = LineaArchivo(TextoEncabezado(archivo.encabezado));
    for (const LineaTraspaso& l : archivo.lineas) r += LineaArchivo(TextoLinea(l));
    return r;
}

QStringList LeerLineas(const QByteArray& bytes)
{
    // Splitting at LF and then dropping a final CR accepts both line endings: "a\r\nb\r\n" gives
    // "a", "b" and an empty tail, which is removed below.
    QList<QByteArray> lineas = bytes.split('\n');
    for (QByteArray& l : lineas)
        if (l.endsWith('\r')) l.chop(1);
    if (!lineas.isEmpty() && lineas.back().isEmpty()) lineas.removeLast();
    QStringList r;
    r.reserve(lineas.size());
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString texto = mdlPrincipal::Decodificar(Cp1252::aTexto(lineas.at(i)), true);
        // An empty result from a line that had bytes is taken as a failed unscrambling; a line
        // that was empty already stays in the list, so later line numbers still match the file.
        if (texto.isEmpty() && !lineas.at(i).isEmpty())
            throw ErrorTraspaso(QStringLiteral("La línea %1 del archivo no se puede leer.").arg(i + 1), int(i + 1));
        r << texto;
    }
    return r;
}

ArchivoTraspaso LeerTraspaso(const QByteArray& bytes)
{
    QStringList lineas;
    try {
        lineas = LeerLineas(bytes);
    } catch (const ErrorTraspaso& e) {
        // Rethrown with the wording of the transfer messages, keeping the line number found by
        // LeerLineas.
        throw errorLinea(e.linea(), QStringLiteral("no se puede leer."));
    }
    while (!lineas.isEmpty() && lineas.back().isEmpty()) lineas.removeLast();
    // A file with no lines, or only empty ones, is reported as not being a transfer file.
    if (lineas.isEmpty())
        throw ErrorTraspaso(QStringLiteral("Este no es un archivo de Traspaso."), 1, true);
    auto plano = [&](int i) { return lineas.at(i); };

    ArchivoTraspaso r;
    const QStringList enc = plano(0).split(kSeparador);
    // Tested before the field count, so a foreign file gets the noEsTraspaso mark and only a real
    // transfer header can fail for its number of fields.
    if (enc.value(0).trimmed().toUpper() != kPalabra)
        throw ErrorTraspaso(QStringLiteral("Este no es un archivo de Traspaso."), 1, true);
    if (enc.size() != kCamposEncabezado)
        throw errorLinea(1, QStringLiteral("el encabezado debe tener %1 campos y tiene %2.").arg(kCamposEncabezado).arg(enc.size()));
    // The header date is taken without a validity check, unlike the expiry dates below.
    r.encabezado = {FechaDesdeTexto(enc.at(1)), enc.at(2), enc.at(3), enc.at(4)};

    for (int i = 1; i < lineas.size(); ++i) {
        const int n = i + 1;
        const QStringList c = plano(i).split(kSeparador);
        // An empty line between items fails here too, since splitting it yields 1 field instead of
        // 9.
        if (c.size() != kCamposLinea)
            throw errorLinea(n, QStringLiteral("debe tener %1 campos y tiene %2.").arg(kCamposLinea).arg(c.size()));
        LineaTraspaso l;
        l.cantidad = leerCantidad(c.at(0), n, QStringLiteral("la cantidad"));
        l.descripcion = c.at(1);
        l.valorU = leerDinero(c.at(2), n, QStringLiteral("el valor"));
        l.codigo = c.at(3).trimmed();
        l.codBar = c.at(4);
        const QString derivado = c.at(5).trimmed();
        // Digits only, so a signed key is refused. An empty field passes and becomes 0, which
        // marks a plain product.
        if (!derivado.isEmpty() && !QRegularExpression(QStringLiteral("^\\d+$")).match(derivado).hasMatch())
            throw errorLinea(n, QStringLiteral("la presentación \"%1\" no es un número.").arg(c.at(5)));
        l.idDerivado = derivado.toInt();
        l.lote = c.at(6).trimmed();
        const QString fecha = c.at(7).trimmed();
        // An empty field leaves fechaV invalid, meaning no expiry; text that gives no valid date
        // stops the whole read.
        if (!fecha.isEmpty()) {
            l.fechaV = FechaDesdeTexto(fecha);
            if (!l.fechaV.isValid())
                throw errorLinea(n, QStringLiteral("la fecha de vencimiento \"%1\" no es una fecha.").arg(c.at(7)));
        }
        l.costo = leerDinero(c.at(8), n, QStringLiteral("el costo"));
        r.lineas.push_back(l);
    }
    return r;
}

ArchivoTraspaso AbrirTraspaso(const QString& ruta)
{
    // Opened without text mode, so the bytes arrive unchanged and LeerLineas deals with the line
    // endings.
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorTraspaso(QStringLiteral("No se puede abrir el archivo %1.").arg(ruta));
    return LeerTraspaso(f.readAll());
}

// QSaveFile would clean a link's target by its letters: it is given the file the system reaches.
EscritorLineas::EscritorLineas(const QString& ruta) : archivo_(std::make_unique<QSaveFile>(RutaResuelta(ruta)))
{
    if (!archivo_->open(QIODevice::WriteOnly))
        throw ErrorTraspaso(QStringLiteral("No se puede crear el archivo %1.").arg(ruta));
}

EscritorLineas::~EscritorLineas()
{
    // Reached with a file still held only if terminar did not succeed; cancelling discards the
    // temporary file and leaves an earlier file of that name as it was.
    if (archivo_) archivo_->cancelWriting();
}

void EscritorLineas::escribir(const QString& plano)
{
    // terminar releases the file, so a line written after it is refused.
    if (!archivo_) throw ErrorTraspaso(QStringLiteral("El archivo ya fue cerrado."));
    const QByteArray b = LineaArchivo(plano);
    // Catches both a short write and the -1 that write returns on error.
    if (archivo_->write(b) != b.size())
        throw ErrorTraspaso(QStringLiteral("No se puede escribir el archivo %1.").arg(archivo_->fileName()));
}

void EscritorLineas::terminar()
{
    // A second call finds no file and throws with an empty name. After a failed commit the object
    // is kept, so its name can still go into the message.
    if (!archivo_ || !archivo_->commit())
        throw ErrorTraspaso(QStringLiteral("No se puede escribir el archivo %1.").arg(archivo_ ? archivo_->fileName() : QString()));
    archivo_.reset();
}

void EscritorTraspaso::encabezado(const EncabezadoTraspaso& e) { lineas_.escribir(TextoEncabezado(e)); }

void EscritorTraspaso::linea(const LineaTraspaso& l) { lineas_.escribir(TextoLinea(l)); }

void GuardarTraspaso(const QString& ruta, const ArchivoTraspaso& archivo)
{
    // If a field is refused midway, the exception destroys this writer and nothing appears under
    // the final name.
    EscritorTraspaso e(ruta);
    e.encabezado(archivo.encabezado);
    for (const LineaTraspaso& l : archivo.lineas) e.linea(l);
    e.terminar();
}

} // namespace zelbo::stock
