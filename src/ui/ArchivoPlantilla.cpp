#include "ui/ArchivoPlantilla.h"

#include "core/Conversion.h"
#include "core/mdlPrincipal.h"

#include <QFile>

namespace zelbo::plantilla {

QString Linea::campo(int n) const { return n >= 1 && n <= campos.size() ? campos.at(n - 1) : QString(); }

QString Linea::item(int n) const
{
    const QStringList lista = campo(8).split(QLatin1Char(','));
    return n >= 1 && n <= lista.size() ? lista.at(n - 1) : QString();
}

bool Leer(const QString& ruta, Plantilla& p)
{
    p = Plantilla{};
    QFile f(ruta);
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
    bool primera = true;
    while (!f.atEnd()) {
        QByteArray bytes = f.readLine();
        while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
        const QString texto = mdlPrincipal::Decodificar(Cp1252::aTexto(bytes), false);
        Linea l;
        if (!texto.isEmpty()) l.campos = texto.split(QLatin1Char('~'));
        if (primera) p.encabezado = l;
        else p.elementos.push_back(l);
        primera = false;
    }
    return !primera;
}

bool Escribir(const QString& ruta, const Plantilla& p)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray bytes;
    const auto agregar = [&](const Linea& l) {
        bytes += Cp1252::aBytes(mdlPrincipal::Codificar(l.campos.join(QLatin1Char('~')), false));
        bytes += "\r\n";
    };
    agregar(p.encabezado);
    for (const Linea& l : p.elementos) agregar(l);
    return f.write(bytes) == bytes.size();
}

Linea CrearLinea(QStringList campos, QStringList lista)
{
    while (lista.size() < 10) lista << QString();
    while (campos.size() < 9) campos << QString();
    campos[7] = lista.join(QLatin1Char(','));
    return Linea{campos};
}

bool Entero(const QString& texto, int* valor)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (ok && valor) *valor = v;
    return ok;
}

} // namespace zelbo::plantilla
