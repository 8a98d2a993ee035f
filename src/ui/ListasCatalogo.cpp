#include "ui/ListasCatalogo.h"

#include "ui/Aplicacion.h"

#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>

namespace zelbo {

namespace {

/// Lives as a child of the list: it goes when the list goes.
class SeguidorCatalogo : public QObject {
public:
    SeguidorCatalogo(QComboBox* lista, const QStringList& tablas, std::function<void()> llenar)
        : QObject(lista), lista_(lista), tablas_(tablas), llenar_(std::move(llenar))
    {
        lista_->window()->installEventFilter(this);
    }

    void cambio(const QString& tabla)
    {
        if (!tablas_.contains(tabla, Qt::CaseInsensitive)) return;
        if (lista_->window()->isVisible()) releer();
        else pendiente_ = true;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o == lista_->window() && pendiente_) releer();
        return false;
    }

private:
    void releer()
    {
        pendiente_ = false;
        // Shown, not thrown: this runs from another screen's save or a window being shown.
        AtenderErrores([this] {
            const QVariant antes = lista_->currentData();
            {
                const QSignalBlocker b(lista_);
                llenar_();
            }
            const int lleno = lista_->currentIndex();
            const int i = antes.isValid() ? lista_->findData(antes) : -1;
            if (i == lleno) return;
            // The entry chosen before, or the filling's own choice when that entry is gone: the
            // screen follows it as it follows a choice of the user's.
            if (i >= 0) lista_->setCurrentIndex(i);
            else emit lista_->currentIndexChanged(lleno);
            if (lista_->currentIndex() >= 0) emit lista_->activated(lista_->currentIndex());
        });
    }

    QComboBox* lista_;
    QStringList tablas_;
    std::function<void()> llenar_;
    bool pendiente_ = false;
};

QList<QPointer<SeguidorCatalogo>>& seguidores()
{
    static QList<QPointer<SeguidorCatalogo>> s;
    return s;
}

} // namespace

void AvisarCambioCatalogo(const QString& tabla)
{
    seguidores().removeAll(QPointer<SeguidorCatalogo>());
    // A copy: a list filled again may bring followers of its own.
    const QList<QPointer<SeguidorCatalogo>> todos = seguidores();
    for (const QPointer<SeguidorCatalogo>& s : todos)
        if (s) s->cambio(tabla);
}

void SeguirCatalogo(QComboBox* lista, const QStringList& tablas, std::function<void()> llenar)
{
    if (lista && llenar) seguidores().append(new SeguidorCatalogo(lista, tablas, std::move(llenar)));
}

} // namespace zelbo
