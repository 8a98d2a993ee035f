/*
 * Loads a shared library the first time one of its functions is asked for, and keeps the folder it
 * came from and the functions already found in `cargados_`. Failures are not kept: the next call
 * searches again. `cerrojo_` covers the whole search, so two threads do not load or fill the same
 * entry at once.
 */
#include "ui/Modulos.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace zelbo {

namespace {

QStringList carpetasFijadas_;

struct Modulo {
    QString carpeta;
    QHash<QByteArray, QFunctionPointer> funciones;
};
QHash<QByteArray, Modulo> cargados_;
QMutex cerrojo_;

QStringList carpetas()
{
    if (!carpetasFijadas_.isEmpty()) return carpetasFijadas_;
    QStringList c;
    // The program's folder is known only once the application object exists; before that, only the
    // build's folder is searched.
    if (QCoreApplication::instance()) c << QCoreApplication::applicationDirPath();
    c << QStringLiteral(ZELBO_CARPETA_MODULOS);
    return c;
}

} // namespace

QFunctionPointer FuncionDeModulo(const char* modulo, const char* funcion, QString* error)
{
    const auto falla = [&](const QString& e) -> QFunctionPointer {
        if (error) *error = e;
        return nullptr;
    };
    const QMutexLocker cierre(&cerrojo_);
    auto m = cargados_.find(modulo);
    if (m == cargados_.end()) {
        QStringList razones;
        for (const QString& carpeta : carpetas()) {
            // Never unloaded: what it made (a sound playing) may outlive the call.
            QLibrary biblioteca(carpeta + QLatin1Char('/') + QLatin1String(modulo));
            if (biblioteca.load()) {
                m = cargados_.insert(modulo, Modulo{carpeta, {}});
                break;
            }
            razones << biblioteca.errorString();
        }
        if (m == cargados_.end())
            return falla(QStringLiteral("No se pudo cargar la biblioteca %1: %2").arg(QLatin1String(modulo), razones.join(QLatin1String("; "))));
    }
    QFunctionPointer& f = m->funciones[funcion];
    // A null entry means not found so far, so a missing function is looked up again at each call.
    if (!f) f = QLibrary::resolve(m->carpeta + QLatin1Char('/') + QLatin1String(modulo), funcion);
    if (!f) return falla(QStringLiteral("La biblioteca %1 no tiene %2.").arg(QLatin1String(modulo), QLatin1String(funcion)));
    return f;
}

void FijarCarpetasModulos(const QStringList& carpetas)
{
    const QMutexLocker cierre(&cerrojo_);
    carpetasFijadas_ = carpetas;
    // The entries name folders of the former search, so they are dropped and the next call
    // searches the new ones. Libraries already loaded stay in memory.
    cargados_.clear();
}

} // namespace zelbo
