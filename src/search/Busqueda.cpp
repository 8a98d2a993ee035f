#include "search/Busqueda.h"

#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "search/frmLista.h"

namespace zelbo::lista {

namespace {

QString buscar(quint8 byTB, const QString& stTexto, int& Id)
{
    frmLista& f = frmLista::instancia();
    // The entry point has sized the shared array when the caller asked for extra columns.
    f.lnIdsExtra.assign(lnIdsExtra.begin(), lnIdsExtra.end());
    QString texto = stTexto;
    f.Buscar(byTB, texto);
    // Straight to the list, which takes the keys typed from here on: nothing runs in between
    // that could hand them to the window behind it.
    MostrarModal(f);
    Id = f.llnId;
    for (int i = 0; i < lnIdsExtra.size() && size_t(i) < f.lnIdsExtra.size(); ++i) lnIdsExtra[i] = f.lnIdsExtra[size_t(i)];
    if (f.isVisible()) f.hide();
    return f.lstTexto;
}

} // namespace

void RegistrarBusquedas()
{
    RegistrarBuscarEnLista(&buscar);
    RegistrarBuscarCliente([](qint16 vendedor) {
        int id = -1;
        QString texto = vendedor > 0 ? QStringLiteral("~%1").arg(vendedor) : QString();
        buscar(vendedor > 0 ? 37 : 36, texto, id);
        return id;
    });
}

} // namespace zelbo::lista
