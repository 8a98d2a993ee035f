#include "core/ConexionLectura.h"

#include <memory>

namespace zelbo {

HiloLectura::~HiloLectura()
{
    {
        std::lock_guard<std::mutex> l(mutex_);
        terminar_ = true;
    }
    hay_.notify_one();
    if (hilo_.joinable()) hilo_.join();
}

std::future<void> HiloLectura::ejecutar(const DatosConexion& datos, std::function<void(bool)> tarea)
{
    std::future<void> r;
    {
        std::lock_guard<std::mutex> l(mutex_);
        // One task at a time: the caller takes each result before it asks again.
        Pedido p{datos, std::move(tarea), {}};
        r = p.fin.get_future();
        pedido_.emplace(std::move(p));
        if (!hilo_.joinable()) hilo_ = std::thread(&HiloLectura::correr, this);
    }
    hay_.notify_one();
    return r;
}

void HiloLectura::correr()
{
    std::unique_ptr<ConexionLectura> conexion;
    for (;;) {
        std::optional<Pedido> p;
        {
            std::unique_lock<std::mutex> l(mutex_);
            hay_.wait(l, [this] { return terminar_ || pedido_; });
            if (!pedido_) return;
            p.swap(pedido_);
        }
        try {
            if (!conexion || !conexion->vigente(p->datos)) {
                conexion.reset(); // the old one lets go of the thread's name first
                conexion = std::make_unique<ConexionLectura>(p->datos);
            }
            p->tarea(conexion->abierta());
            p->fin.set_value();
        } catch (...) {
            // A failed read may leave the connection in any state: the next task opens anew.
            conexion.reset();
            p->fin.set_exception(std::current_exception());
        }
    }
}

} // namespace zelbo
