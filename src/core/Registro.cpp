/*
 * Reads, writes and deletes keyed settings through QSettings, with one store for each top-level
 * key. Each access to a value takes the shared lock, gets its store from abrir and turns the
 * backslash path into a slash path; a store is built on first use and kept until cerrarTodo.
 * Writes change memory and are flushed together by a queued volcar, while deletions sync at once
 * to learn whether they succeeded. The section functions only build a path under the machine key
 * and hand it to leer or escribir.
 */
#include "core/Registro.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSettings>
#include <cstdlib>
#include <memory>

namespace zelbo {

namespace {

QString& archivo()
{
    static QString ruta;
    return ruta;
}

// One settings object per top-level key, kept open: building one reads and parses the whole
// file, and settings are read and written all through a session. Writes stay in memory until
// the event being handled is done, so one user action costs one rewrite of the file however
// many values it stores.
struct Almacen {
    // Index 0 is the machine key and 1 the user key; an entry is null until abrir builds it and
    // again after cerrarTodo.
    std::unique_ptr<QSettings> ajustes[2];
    // Keeps the two top-level keys apart when both live in one INI file, as in
    // "HKEY_CURRENT_USER/". It is empty for the Windows registry, where the store itself is opened
    // on the key.
    QString prefijos[2];
    // True from the first unsaved write until volcar runs. Meanwhile abrir does not sync, which
    // would rewrite the file for each access.
    bool pendiente = false;
    bool alSalir = false;
};

// Recursive because the functions nest: usarArchivo holds the lock while cerrarTodo takes it, and
// that one calls volcar, which takes it again. A plain mutex would deadlock there.
QRecursiveMutex& cerrojo()
{
    static QRecursiveMutex m;
    return m;
}

Almacen& almacen()
{
    static Almacen a;
    return a;
}

void volcar()
{
    const QMutexLocker l(&cerrojo());
    Almacen& a = almacen();
    // The queued call may arrive after cerrarTodo has already flushed; it then finds nothing to
    // do.
    if (!a.pendiente) return;
    a.pendiente = false;
    for (auto& s : a.ajustes)
        if (s) s->sync();
}

void cerrarTodo()
{
    const QMutexLocker l(&cerrojo());
    volcar();
    for (auto& s : almacen().ajustes) s.reset();
}

// The platform store and the key prefix that stands for the top-level key inside it; the
// caller holds the lock.
QSettings* abrir(RaizRegistro raiz, QString* prefijo)
{
    Almacen& a = almacen();
    const int i = raiz == RaizRegistro::Maquina ? 0 : 1;
    if (!a.ajustes[i]) {
        const QString nombreRaiz = raiz == RaizRegistro::Maquina ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                                 : QStringLiteral("HKEY_CURRENT_USER");
        if (!archivo().isEmpty()) {
            a.prefijos[i] = nombreRaiz + QLatin1Char('/');
            a.ajustes[i] = std::make_unique<QSettings>(archivo(), QSettings::IniFormat);
        } else {
#ifdef Q_OS_WIN
            a.prefijos[i] = QString();
            a.ajustes[i] = std::make_unique<QSettings>(nombreRaiz, QSettings::NativeFormat);
#else
            a.prefijos[i] = nombreRaiz + QLatin1Char('/');
            a.ajustes[i] = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                       QStringLiteral("Palvek"), QStringLiteral("Zelbo"));
#endif
        }
        // Registered after Qt's own settings cache exists, so it runs before that is torn down.
        if (!a.alSalir) {
            // Registered once, after the lock and the store statics were built, so at exit
            // cerrarTodo runs before they are destroyed and still saves writes whose queued flush
            // never ran.
            a.alSalir = true;
            std::atexit(cerrarTodo);
        }
    } else if (!a.pendiente) {
        // What another program (or another station's instance) stored meanwhile.
        a.ajustes[i]->sync();
    }
    *prefijo = a.prefijos[i];
    // The pointer lives only until cerrarTodo resets the store, so callers must use it under the
    // lock and not keep it.
    return a.ajustes[i].get();
}

// A change waits for the end of the current event; without an application it goes at once.
void programarVolcado()
{
    Almacen& a = almacen();
    // Five writes in one event queue a single flush: the first sets pendiente, the other four
    // return here.
    if (a.pendiente) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        for (auto& s : a.ajustes)
            if (s) s->sync();
        return;
    }
    a.pendiente = true;
    QMetaObject::invokeMethod(app, &volcar, Qt::QueuedConnection);
}

QString aGrupo(const QString& clave)
{
    // Example: "\SOFTWARE\\Palvek\" becomes "SOFTWARE/Palvek". QSettings separates groups with a
    // slash, and stray ones would break the joins with the prefix and the value name.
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
    const QMutexLocker l(&cerrojo());
    QString prefijo;
    QSettings* s = abrir(raiz, &prefijo);
    const QVariant v = s->value(prefijo + aGrupo(clave) + QLatin1Char('/') + valor);
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    // QSettings reads an unquoted comma in an INI value as a list separator, so the pieces are
    // joined again: a,b comes back as "a,b".
    case QMetaType::QStringList: return v.toStringList().join(QLatin1Char(','));
    default: return {}; // binary and other kinds read as empty
    }
}

void escribir(RaizRegistro raiz, const QString& clave, const QString& valor, const QVariant& dato)
{
    const QMutexLocker l(&cerrojo());
    QString prefijo;
    QSettings* s = abrir(raiz, &prefijo);
    s->setValue(prefijo + aGrupo(clave) + QLatin1Char('/') + valor, dato);
    programarVolcado();
}

} // namespace

void Registro::usarArchivo(const QString& ruta)
{
    const QMutexLocker l(&cerrojo());
    // Must come before the path changes: pending writes belong to the old store, and the next
    // abrir then builds one for the new path.
    cerrarTodo();
    archivo() = ruta;
}
QString Registro::archivoActual()
{
    const QMutexLocker l(&cerrojo());
    return archivo();
}

QString Registro::rutaSeccion(int seccion, const QString& subclave)
{
    // With subclave "Red", section 3 gives "Zelbo\QK\Settings\Red" and section 4 "Zelbo\QK\Red";
    // section 5 gives "Red" alone. An unknown number reads as section 1.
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
    // Other sections are ignored without an error, although LeerRegistro accepts them.
    if (Seccion < 1 || Seccion > 4) return;
    escribir(RaizRegistro::Maquina,
             unir(QString::fromLatin1(Registro::kRaiz), Registro::rutaSeccion(Seccion, Subclave)), Valor, Dato);
}

QString LeerValorRegistro(RaizRegistro hKey, const QString& Clave, const QString& Subclave,
                          const QString& Valor, const QString& PorOmision)
{
    const QString r = leer(hKey, unir(Clave, Subclave), Valor);
    // A stored empty text, a missing value and a binary value all read as empty, so each of them
    // gives PorOmision.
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
    const QMutexLocker l(&cerrojo());
    QString prefijo;
    QSettings* s = abrir(hKey, &prefijo);
    const QString k = prefijo + aGrupo(unir(Clave, Subclave)) + QLatin1Char('/') + Valor;
    if (!s->contains(k)) return false;
    s->remove(k);
    // Syncing now makes status() report on the write itself; it also saves any writes still
    // pending in this store.
    s->sync();
    return s->status() == QSettings::NoError;
}

bool BorrarClaveRegistro(RaizRegistro hKey, const QString& Clave)
{
    const QMutexLocker l(&cerrojo());
    QString prefijo;
    QSettings* s = abrir(hKey, &prefijo);
    const QString g = prefijo + aGrupo(Clave);
    s->beginGroup(g);
    const bool hijos = !s->childGroups().isEmpty();
    const bool existe = hijos || !s->childKeys().isEmpty();
    // The group must be closed before remove(g), because QSettings takes keys relative to the open
    // group.
    s->endGroup();
    if (!existe || hijos) return false;
    s->remove(g);
    s->sync();
    return s->status() == QSettings::NoError;
}

bool ListarSubclaves(QStringList& Nombres, const QString& Clave)
{
    // The blank entry shifts the names to start at 1: sub-keys A and B give "", "A", "B". A key
    // that holds values but no sub-keys returns true with the blank entry alone.
    Nombres = QStringList{QString()};
    const QMutexLocker l(&cerrojo());
    QString prefijo;
    QSettings* s = abrir(RaizRegistro::Maquina, &prefijo);
    s->beginGroup(prefijo + aGrupo(Clave));
    const QStringList hijos = s->childGroups();
    const bool existe = !hijos.isEmpty() || !s->childKeys().isEmpty();
    s->endGroup();
    if (!existe) return false;
    Nombres += hijos;
    return true;
}

} // namespace zelbo
