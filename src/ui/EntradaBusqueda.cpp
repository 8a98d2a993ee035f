#include "ui/EntradaBusqueda.h"

#include <QLineEdit>

namespace zelbo {

EntradaBusqueda::EntradaBusqueda(QLineEdit* caja) : QObject(caja), caja_(caja)
{
    pausa_.setSingleShot(true);
    pausa_.setInterval(kPausaMs);
    connect(&pausa_, &QTimer::timeout, this, [this] {
        if (abrirLista) abrirLista();
    });
}

bool EntradaBusqueda::tecla(int key, const QString& texto, quint64 momento)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && (texto.size() != 1 || !texto.at(0).isPrint())) return false;
    // Window system times are 32-bit milliseconds that wrap; a time before the last is a pause.
    const bool enCurso = pausa_.isActive();
    const bool seguida = enCurso && quint32(momento - ultima_) <= quint32(kPausaMs);
    ultima_ = momento;
    if (enter) {
        // A code typed or scanned whole is that product, whatever the pace; what is no code is
        // searched in the list.
        const bool codigo = !caja_->text().trimmed().isEmpty() && buscarCodigo;
        pausa_.stop();
        if (codigo) buscarCodigo(caja_->text());
        else if (abrirLista) abrirLista();
        return true;
    }
    // Typed here also into a read-only box: in name mode the box only gathers the search.
    caja_->insert(texto);
    if (enCurso && !seguida) {
        // The typing paused before this key, and the program only got to it now: the list
        // opens as the pause would have opened it, and the keys after this one go to it.
        pausa_.stop();
        if (abrirLista) abrirLista();
        return true;
    }
    pausa_.start();
    return true;
}

} // namespace zelbo
