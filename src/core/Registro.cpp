#include "core/Registro.h"

#include <QSettings>
#include <memory>

namespace zelbo {

namespace {

QString& archivo()
{
    static QString ruta;
    return ruta;
}

// The platform store and the key prefix that stands for the top-level key inside it.
std::unique_ptr<QSettings> abrir(RaizRegistro raiz, QString* prefijo)
{
    const QString nombreRaiz = raiz == RaizRegistro::Maquina ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                             : QStringLiteral("HKEY_CURRENT_USER");
    if (!archivo().isEmpty()) {
        *prefijo = nombreRaiz + QLatin1Char('/');
        return std::make_unique<QSettings>(archivo(), QSettings::IniFormat);
    }
#ifdef Q_OS_WIN
    *prefijo = QString();
    return std::make_unique<QSettings>(nombreRaiz, QSettings::NativeFormat);
#else
    *prefijo = nombreRaiz + QLatin1Char('/');
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Palvek"), QStringLiteral("Zelbo"));
#endif
}

QString aGrupo(const QString& clave)
{
    QString g = clave;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.contains(QStringLiteral("//"))) g.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (g.startsWith(QLatin1Char('/'))) g.remove(0, 1);
    while (g.endsWith(QLatin1Char('/'))) g.chop(1);
    return g;
}

QString unir(const QString& a, const QString& b)
{
    if (b.isEmpty()) return a;
    if (a.isEmpty()) return b;
    return a + QLatin1Char('\\') + b;
}

QString leer(RaizRegistro raiz, const QString& clave, const QString& valor)
{
    QString prefijo;
    auto s = abrir(raiz, &prefijo);
    s->sync();
    const QVariant v = s->value(prefijo + aGrupo(clave) + QLatin1Char('/') + valor);
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::QStringList: return v.toStringList().join(QLatin1Char(','));
    default: return {}; // binary and other kinds read as empty
    }
}

void escribir(RaizRegistro raiz, const QString& clave, const QString& valor, const QVariant& dato)
{
    QString prefijo;
    auto s = abrir(raiz, &prefijo);
    s->setValue(prefijo + aGrupo(clave) + QLatin1Char('/') + valor, dato);
    s->sync();
}

} // namespace

void Registro::usarArchivo(const QString& ruta) { archivo() = ruta; }
QString Registro::archivoActual() { return archivo(); }

QString Registro::rutaSeccion(int seccion, const QString& subclave)
{
    switch (seccion) {
    case 1: return QStringLiteral("Zelbo\\QK");
    case 2: return QStringLiteral("Zelbo\\QK\\Settings");
    case 3: return unir(QStringLiteral("Zelbo\\QK\\Settings"), subclave);
    case 4: return unir(QStringLiteral("Zelbo\\QK"), subclave);
    case 5: return subclave;
    default: return QStringLiteral("Zelbo\\QK");
    }
}

QString LeerRegistro(const QString& Valor, int Seccion, const QString& Subclave, const QString& Raiz)
{
    const QString raiz = Raiz.isEmpty() ? QString::fromLatin1(Registro::kRaiz) : Raiz;
    return leer(RaizRegistro::Maquina, unir(raiz, Registro::rutaSeccion(Seccion, Subclave)), Valor);
}

void GuardarRegistro(const QString& Valor, const QString& Dato, int Seccion, const QString& Subclave)
{
    if (Seccion < 1 || Seccion > 4) return;
    escribir(RaizRegistro::Maquina,
             unir(QString::fromLatin1(Registro::kRaiz), Registro::rutaSeccion(Seccion, Subclave)), Valor, Dato);
}

QString LeerValorRegistro(RaizRegistro hKey, const QString& Clave, const QString& Subclave,
                          const QString& Valor, const QString& PorOmision)
{
    const QString r = leer(hKey, unir(Clave, Subclave), Valor);
    return r.isEmpty() ? PorOmision : r;
}

void EscribirValorRegistro(RaizRegistro hKey, const QString& Clave, const QString& Subclave,
                           const QString& Valor, const QVariant& Dato, int Tipo)
{
    QVariant v;
    switch (Tipo) {
    case 4: v = QVariant(qint32(Dato.toLongLong())); break;
    case 3: v = QVariant(Dato.toByteArray()); break;
    default: v = QVariant(Dato.toString()); break;
    }
    escribir(hKey, unir(Clave, Subclave), Valor, v);
}

bool BorrarValorRegistro(RaizRegistro hKey, const QString& Clave, const QString& Subclave, const QString& Valor)
{
    QString prefijo;
    auto s = abrir(hKey, &prefijo);
    const QString k = prefijo + aGrupo(unir(Clave, Subclave)) + QLatin1Char('/') + Valor;
    if (!s->contains(k)) return false;
    s->remove(k);
    s->sync();
    return s->status() == QSettings::NoError;
}

bool BorrarClaveRegistro(RaizRegistro hKey, const QString& Clave)
{
    QString prefijo;
    auto s = abrir(hKey, &prefijo);
    const QString g = prefijo + aGrupo(Clave);
    s->beginGroup(g);
    const bool hijos = !s->childGroups().isEmpty();
    const bool existe = hijos || !s->childKeys().isEmpty();
    s->endGroup();
    if (!existe || hijos) return false;
    s->remove(g);
    s->sync();
    return s->status() == QSettings::NoError;
}

bool ListarSubclaves(QStringList& Nombres, const QString& Clave)
{
    Nombres = QStringList{QString()};
    QString prefijo;
    auto s = abrir(RaizRegistro::Maquina, &prefijo);
    s->sync();
    s->beginGroup(prefijo + aGrupo(Clave));
    const QStringList hijos = s->childGroups();
    const bool existe = !hijos.isEmpty() || !s->childKeys().isEmpty();
    s->endGroup();
    if (!existe) return false;
    Nombres += hijos;
    return true;
}

} // namespace zelbo
