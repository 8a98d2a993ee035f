/*
 * Turns the bytes of a "~"-separated text file into an ArchivoLeido, or throws ErrorLectura at the
 * first thing wrong, so no partly read file reaches the caller. AbrirSincro loads the file and
 * hands its bytes to LeerSincro, which takes the lines in order: header, column titles, then rows.
 * The header decides the type and category, and these with the titles decide the length and number
 * checks the rows get. What the site accepts comes in through SitioLectura; nothing is kept
 * between calls.
 */
#include "sync/ArchivoSincro.h"

#include "core/Conversion.h"
#include "stock/ArchivoTraspaso.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace zelbo::sincro {

namespace {

// Fields of a plain line: a "~" at the end opens no further field.
QStringList campos(const QString& linea)
{
    // "a~b~" splits into three parts and loses the last, giving two fields; "a~b~~" keeps an empty
    // third one. An empty line gives no fields, not one empty field.
    QStringList c = linea.split(QLatin1Char('~'));
    if (!linea.isEmpty() && linea.endsWith(QLatin1Char('~'))) c.removeLast();
    if (linea.isEmpty()) c.clear();
    return c;
}

bool esNumero(const QString& t)
{
    // Only ASCII digits with a point between them pass: "-3.50" does, while ".5", "1,000" and "+2"
    // do not. An empty value counts as a number, so a numeric column may be left blank.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    return t.isEmpty() || re.match(t).hasMatch();
}

} // namespace

QStringList CategoriasSincro(bool derivados)
{
    QStringList c{kClientes, kDetalleCombo, kDistribuidores, kProductos, kProveedores, kServicios};
    if (derivados) c.insert(1, kDerivados);
    return c;
}

ErrorLectura::ErrorLectura(const QString& motivo, int linea)
    : std::runtime_error(motivo.toStdString()), motivo_(motivo), linea_(linea)
{
}

QString ErrorLectura::mensaje() const
{
    QString m = QStringLiteral("Se encontro un error.\r\nSincronización cancelada.\r\n");
    if (linea_ > 0) m += QStringLiteral("Línea %1: ").arg(linea_);
    return m + motivo_;
}

bool ColumnaNumerica(const ArchivoLeido& archivo, const QString& columna)
{
    // Outside a catalogue no column is checked as a number, whatever its title.
    if (!archivo.esCatalogo()) return false;
    static const QSet<QString> numeros{QStringLiteral("UBase"),    QStringLiteral("Costo"),          QStringLiteral("CMin"),
                                       QStringLiteral("Cantidad"), QStringLiteral("Orden"),          QStringLiteral("Crédito máximo"),
                                       QStringLiteral("Dias crédito")};
    // In a combo's details "Precio" names the component's price, not an amount.
    if (columna == QLatin1String("Precio")) return archivo.categoria != kDetalleCombo;
    return numeros.contains(columna);
}

ArchivoLeido LeerSincro(const QByteArray& bytes, const SitioLectura& sitio)
{
    QStringList lineas;
    try {
        lineas = stock::LeerLineas(bytes);
    } catch (const stock::ErrorTraspaso& e) {
        // The line reader's own exception is changed into ErrorLectura, keeping its line, so
        // callers have one type to catch for a bad file.
        throw ErrorLectura(QStringLiteral("la línea no se puede leer."), e.linea());
    }
    if (lineas.isEmpty()) throw ErrorLectura(QStringLiteral("el archivo está vacío."), 0);

    ArchivoLeido a;
    a.productosConProveedor = sitio.productosConProveedor;
    // Split directly and not through campos: here a "~" at the end does open a fifth field, and
    // the header is refused.
    const QStringList enc = lineas.at(0).split(QLatin1Char('~'));
    if (enc.size() != 4) throw ErrorLectura(QStringLiteral("el encabezado no tiene cuatro campos."), 1);
    a.campo1 = enc.at(0);
    a.campo2 = enc.at(1);
    // The first field may come in any letter case, but the category must be written just as the
    // site lists it.
    if (a.campo1.toUpper() == kSincro) {
        if (!sitio.categorias.contains(a.campo2))
            throw ErrorLectura(QStringLiteral("la categoría \"%1\" no se sincroniza en este sitio.").arg(a.campo2), 1);
        a.tipo = kSincro;
        a.categoria = a.campo2;
    } else {
        bool conocida = false;
        for (const QString& c : sitio.categoriasReporte) conocida |= c.compare(a.campo1, Qt::CaseInsensitive) == 0;
        if (!conocida || a.campo2.trimmed().isEmpty())
            throw ErrorLectura(QStringLiteral("no es un archivo de sincronización."), 1);
        // A report's type joins both fields in capitals: "Ventas" and "Enero" give "VENTAS -
        // ENERO". The category is not set on this path.
        a.tipo = a.campo1.toUpper() + QStringLiteral(" - ") + a.campo2.toUpper();
    }
    a.del = FechaDesdeTexto(enc.at(2));
    a.al = FechaDesdeTexto(enc.at(3));
    if (!a.del.isValid() || !a.al.isValid()) throw ErrorLectura(QStringLiteral("las fechas del encabezado no son válidas."), 1);

    if (lineas.size() < 2) throw ErrorLectura(QStringLiteral("falta la línea de columnas."), 2);
    const QStringList titulos = campos(lineas.at(1));
    if (titulos.isEmpty()) throw ErrorLectura(QStringLiteral("el archivo no tiene columnas."), 2);
    if (titulos.size() > kMaxColumnas)
        throw ErrorLectura(QStringLiteral("el archivo tiene más de %1 columnas.").arg(kMaxColumnas), 2);
    QSet<QString> vistos;
    for (const QString& n : titulos) {
        // The file's own captions name the family and brand, whatever this site calls them: a
        // site whose brands are called "Proveedor" still tells them from the suppliers.
        if (n.compare(QLatin1String("FAMILIA"), Qt::CaseInsensitive) == 0) a.familia = n;
        if (n.compare(QLatin1String("MARCA"), Qt::CaseInsensitive) == 0) a.marca = n;
        if (n.trimmed().isEmpty()) throw ErrorLectura(QStringLiteral("una columna no tiene título."), 2);
        if (n.size() > kLargoTexto) throw ErrorLectura(QStringLiteral("el título \"%1\" es demasiado largo.").arg(n.left(20)), 2);
        // Column names of the imported-reports table do not tell letter case apart.
        if (vistos.contains(n.toLower())) throw ErrorLectura(QStringLiteral("la columna \"%1\" está repetida.").arg(n), 2);
        vistos.insert(n.toLower());
        a.columnas << n;
    }
    a.blColVR = titulos.contains(QStringLiteral("VR"));
    a.blColPrecio = titulos.contains(QStringLiteral("Precio"));
    a.blColProveedor = a.categoria == kProductos && titulos.contains(QStringLiteral("Proveedor")) && sitio.productosConProveedor;

    const int n = int(a.columnas.size());
    // Limits are worked out once per column, before the rows. ColumnaNumerica reads the category,
    // so the header must already be stored in the result.
    std::vector<int> largos(size_t(n), kLargoTexto);
    std::vector<bool> numericas(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        if (titulos.at(i) == QStringLiteral("Descripción")) largos[size_t(i)] = kLargoDescripcion;
        if (a.tipo == kExistenciaSalas && titulos.at(i) == kSalaDeVenta) largos[size_t(i)] = kLargoSala;
        numericas[size_t(i)] = ColumnaNumerica(a, titulos.at(i));
    }
    // The check for a titles line above keeps this subtraction from going below zero, which as a
    // size_t would ask for a huge reserve.
    a.filas.reserve(size_t(lineas.size() - 2));
    for (qsizetype l = 2; l < lineas.size(); ++l) {
        const int numero = int(l + 1);
        QStringList valores = campos(lineas.at(l));
        // An empty row line gives a row of empty values.
        if (valores.isEmpty()) valores = QStringList(n, QString());
        if (valores.size() != n)
            throw ErrorLectura(QStringLiteral("la fila tiene %1 campos y el archivo %2 columnas.").arg(valores.size()).arg(n), numero);
        for (int i = 0; i < n; ++i) {
            const QString& v = valores.at(i);
            if (v.size() > largos[size_t(i)])
                throw ErrorLectura(QStringLiteral("el valor de \"%1\" pasa de %2 caracteres.").arg(a.columnas.at(i)).arg(largos[size_t(i)]), numero);
            if (numericas[size_t(i)] && !esNumero(v))
                throw ErrorLectura(QStringLiteral("\"%1\" no es un número en la columna \"%2\".").arg(v.left(20), a.columnas.at(i)), numero);
        }
        // Moved only after every value has passed, since the checks above still read from it.
        a.filas.push_back(std::move(valores));
    }
    return a;
}

ArchivoLeido AbrirSincro(const QString& ruta, const SitioLectura& sitio)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw ErrorLectura(QStringLiteral("no se puede abrir el archivo."), 0);
    return LeerSincro(f.readAll(), sitio);
}

} // namespace zelbo::sincro
