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

bool EntradaBusqueda::tecla(int key, const QString& texto)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const bool rafaga = pausa_.isActive() && !caja_->text().trimmed().isEmpty();
        pausa_.stop();
        if (rafaga && buscarCodigo) buscarCodigo(caja_->text());
        else if (abrirLista) abrirLista();
        return true;
    }
    if (texto.size() != 1 || !texto.at(0).isPrint()) return false;
    // Typed here also into a read-only box: in name mode the box only gathers the search.
    caja_->insert(texto);
    pausa_.start();
    return true;
}

} // namespace zelbo
