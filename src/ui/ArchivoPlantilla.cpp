/*
 * Reads and writes a template as lines of fields separated by "~", the first line being the
 * header. A field's special characters are escaped as a percent sign and two hex digits, and the
 * header marks files written that way so that unmarked ones are taken literally. The list field is
 * escaped twice: its items in memory, so commas can separate them, and then the whole field on
 * disk. Linea's accessors hide the inner escape, and positions count from 1.
 */
#include "ui/ArchivoPlantilla.h"

#include "core/ArchivosBase.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"

#include <QFile>
#include <QSaveFile>

namespace zelbo::plantilla {

namespace {

const QString kFormatoEscapado = QStringLiteral("2");

QString escapar(const QString& s, const QString& especiales)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        // "~" becomes "%7E". The decoder reads exactly two digits, so a special character must
        // have a code below 256.
        if (especiales.contains(c)) r += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else r += c;
    }
    return r;
}

int hex(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

QString desescapar(const QString& s)
{
    if (!s.contains(QLatin1Char('%'))) return s;
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands: "50%" comes back
        // unchanged.
        const int a = i + 2 < s.size() && s.at(i) == QLatin1Char('%') ? hex(s.at(i + 1)) : -1;
        const int b = a >= 0 ? hex(s.at(i + 2)) : -1;
        if (b >= 0) {
            r += QChar(a * 16 + b);
            i += 2;
        } else {
            r += s.at(i);
        }
    }
    return r;
}

// What a field of the file may not carry as it stands.
const QString& especialesCampo()
{
    // The percent sign has to be in the set, or a literal "%41" would be read back as "A". Line
    // breaks are here because Leer splits the file at them.
    static const QString s = QStringLiteral("%~,\"'") + QChar(0) + QChar(8) + QChar(10) + QChar(13);
    return s;
}
// What a subfield of the binding list may not carry in memory.
const QString& especialesItem()
{
    static const QString s = QStringLiteral("%,");
    return s;
}

// Items "x" and "a,b" give "x,a%2Cb" in memory; Escribir then turns that field into "x%2Ca%252Cb",
// and Leer undoes only the outer layer.
QString unirLista(const QStringList& items)
{
    QStringList e;
    e.reserve(items.size());
    for (const QString& s : items) e << escapar(s, especialesItem());
    return e.join(QLatin1Char(','));
}

} // namespace

QString Linea::campo(int n) const { return n >= 1 && n <= campos.size() ? campos.at(n - 1) : QString(); }

QString Linea::item(int n) const
{
    const QStringList lista = campo(Campo::Lista).split(QLatin1Char(','));
    return n >= 1 && n <= lista.size() ? desescapar(lista.at(n - 1)) : QString();
}

void Linea::fijarCampo(int n, const QString& valor)
{
    if (n < 1) return;
    while (campos.size() < n) campos << QString();
    campos[n - 1] = valor;
}

// Rebuilds the whole list from decoded items, padded to at least Item::Cantidad. Items beyond that
// are copied too, so setting one never drops the others.
void Linea::fijarItem(int n, const QString& valor)
{
    if (n < 1) return;
    QStringList lista;
    for (int i = 1; i <= std::max<int>(Item::Cantidad, n); ++i) lista << item(i);
    const int existentes = int(campo(Campo::Lista).split(QLatin1Char(',')).size());
    for (int i = std::max<int>(Item::Cantidad, n) + 1; i <= existentes; ++i) lista << item(i);
    lista[n - 1] = valor;
    fijarCampo(Campo::Lista, unirLista(lista));
}

bool Leer(const QString& ruta, Plantilla& p)
{
    // Emptied first, so after a failure the caller holds an empty template and not the previous
    // one.
    p = Plantilla{};
    QFile f(ruta);
    if (ruta.isEmpty() || EsArchivoDeBaseAbierta(ruta) || !f.open(QIODevice::ReadOnly)) return false;
    std::vector<QStringList> lineas;
    while (!f.atEnd()) {
        QByteArray bytes = f.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
        const QString texto = mdlPrincipal::Decodificar(Cp1252::aTexto(bytes), false);
        lineas.push_back(texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('~')));
    }
    if (lineas.empty()) return false;
    const QStringList& cab = lineas.front();
    // Must be known before any field is decoded, as it decides how each one is read.
    const bool escapado = cab.size() >= Encabezado::Formato && cab.at(Encabezado::Formato - 1) == kFormatoEscapado;
    for (size_t k = 0; k < lineas.size(); ++k) {
        Linea l;
        for (qsizetype i = 0; i < lineas[k].size(); ++i) {
            const QString& c = lineas[k].at(i);
            if (k > 0 && i == Campo::Lista - 1) {
                // The list keeps its own escape in memory; an unmarked file's subfields stand as written.
                l.campos << (escapado ? desescapar(c) : unirLista(c.split(QLatin1Char(','))));
            } else {
                l.campos << (escapado ? desescapar(c) : c);
            }
        }
        if (k == 0) p.encabezado = l;
        else p.elementos.push_back(l);
    }
    return true;
}

bool Escribir(const QString& ruta, const Plantilla& p)
{
    if (ruta.isEmpty() || EsArchivoDeBaseAbierta(ruta)) return false;
    QByteArray bytes;
    const auto agregar = [&](const Linea& l) {
        QStringList e;
        e.reserve(l.campos.size());
        for (const QString& c : l.campos) e << escapar(c, especialesCampo());
        bytes += Cp1252::aBytes(mdlPrincipal::Codificar(e.join(QLatin1Char('~')), false));
        bytes += "\r\n";
    };
    // A copy takes the format mark, leaving the caller's header untouched.
    Linea cab = p.encabezado;
    cab.fijarCampo(Encabezado::Formato, kFormatoEscapado);
    agregar(cab);
    for (const Linea& l : p.elementos) agregar(l);
    // QSaveFile would clean a link's target by its letters: it is given the file that was checked.
    QSaveFile f(RutaResuelta(ruta));
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) {
        // The existing file stays as it was; commit() replaces it only once everything is written.
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

Linea CrearLinea(QStringList campos, QStringList lista)
{
    while (lista.size() < Item::Cantidad) lista << QString();
    while (campos.size() < 9) campos << QString();
    // Replaces whatever the caller passed in the list position.
    campos[Campo::Lista - 1] = unirLista(lista);
    return Linea{campos};
}

bool Entero(const QString& texto, int* valor)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    // On failure the target keeps its value; a null pointer just asks whether the text is an
    // integer.
    if (ok && valor) *valor = v;
    return ok;
}

} // namespace zelbo::plantilla
