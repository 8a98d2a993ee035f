#include "posting/Reintento.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"

#include <QRandomGenerator>
#include <QThread>

namespace zelbo::posteo {

namespace {

// Whatever shape the failure took on its way out, the guard knows whether the server aborted it.
bool choco(unsigned antes)
{
    if (Transaccion::revertidasPorConflicto() != antes) return true;
    try {
        throw;
    } catch (const ErrorBaseDatos& e) {
        return e.esConflicto();
    } catch (...) {
        return false;
    }
}

// Tries of the retries running on this thread: a retried posting called inside another one's
// try runs once, and its clash goes up to the outermost, the only one that can start over whole.
thread_local int anidados = 0;

struct Anidado {
    Anidado() { ++anidados; }
    ~Anidado() { --anidados; }
    Anidado(const Anidado&) = delete;
    Anidado& operator=(const Anidado&) = delete;
};

} // namespace

void ReintentarSiChoca(const std::function<void()>& intento, const std::function<void()>& reponer)
{
    if (Transaccion::enCurso() || anidados > 0) {
        intento();
        return;
    }
    const Anidado dentro;
    for (int n = 1;; ++n) {
        if (n > 1 && reponer) reponer();
        const unsigned antes = Transaccion::revertidasPorConflicto();
        try {
            intento();
            // A caller that turned the abort into a plain answer still stored nothing.
            if (Transaccion::revertidasPorConflicto() == antes) return;
        } catch (...) {
            if (!choco(antes)) throw;
        }
        if (n == kIntentosConflicto) throw ErrorBaseDatos(kErrorRegla, kMensajeConflicto);
        // Random, so that two stations that clashed do not start again in step.
        const int tope = 4 << n;
        QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(tope / 2, tope + 1)));
    }
}

} // namespace zelbo::posteo
