#include "ui/EntradaBusqueda.h"

#include "ui/EntradaPendiente.h"
#include "ui/EntregaTeclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <vector>

namespace zelbo {

namespace {

// Window system times are 32-bit milliseconds that wrap; a time before the last is a pause.
bool seguidas(quint64 antes, quint64 despues)
{
    return quint32(despues - antes) <= quint32(EntradaBusqueda::kPausaMs);
}

bool deTecleo(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (k->text().size() == 1 && k->text().at(0).isPrint());
}

// While a list that a pause opened is open: its first keys say whether the typing had paused.
// Once as many of them came within the pause of the key before as after one, the typing is a
// burst that went on, its keys held back on the way (a busy window system stamps some of them
// late, even several in a row): the list is cancelled and every key typed since goes back to the
// box. Keys that keep coming apart are a person's, and the list keeps them. The list is the
// first window shown once the box opened it; what opens after it closes is no business of the
// box's. Until the list keeps the typing it may not have the keyboard: the keys keep reaching
// the box's window, which hands them to the list. A window manager that gave it the
// keyboard would, on its closing a moment later, leave the keyboard to nobody while it picked
// another window, and the rest of the code would be lost; how late it got to the list's showing
// would decide that.
class Devolucion : public QObject {
public:
    Devolucion(quint64 ultima) : ultima_(ultima)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) antes_ << w;
        qApp->installEventFilter(this);
    }
    ~Devolucion() override
    {
        qApp->removeEventFilter(this);
        sinTeclado(false);
    }

    /// The keys given back, in the order typed; none when the list kept them.
    std::vector<std::unique_ptr<QKeyEvent>> devueltas()
    {
        if (estado_ != Estado::Devuelta) return {};
        estado_ = Estado::Quedada;
        return std::move(teclas_);
    }
    /// The list's window.
    QWidget* lista() const { return lista_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        auto* w = qobject_cast<QWidget*>(o);
        if (estado_ == Estado::Quedada || cancelando_ || !w) return false;
        if (estado_ == Estado::Mirando && (t == QEvent::Show || t == QEvent::Hide) && w->isWindow()) {
            if (t == QEvent::Show && !lista_ && !antes_.contains(w) && w->windowType() != Qt::Popup) {
                lista_ = w;
                sinTeclado(true);
            } else if (t == QEvent::Hide && w == lista_) {
                estado_ = Estado::Quedada;
                sinTeclado(false);
            }
            return false;
        }
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (estado_ == Estado::Devuelta) {
            // Until the list's loop ends, whichever window the keys still reach: the box's.
            if (t == QEvent::KeyPress) teclas_.emplace_back(k->clone());
            e->accept();
            return true;
        }
        if (t != QEvent::KeyPress || !lista_ || w->window() != lista_) return false;
        if (!deTecleo(k)) {
            quedarse();
            return false;
        }
        const quint64 previa = teclas_.empty() ? ultima_ : teclas_.back()->timestamp();
        teclas_.emplace_back(k->clone());
        ++(seguidas(previa, k->timestamp()) ? seguidas_ : apartadas_);
        if (seguidas_ < apartadas_) {
            if (apartadas_ - seguidas_ >= kApartadasDeMas) quedarse();
            return false;
        }
        // Ahead of the list's own filters from here on, and cancelled as the user cancels it.
        estado_ = Estado::Devuelta;
        qApp->installEventFilter(this);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        cancelando_ = true;
        QCoreApplication::sendEvent(w, &escape);
        cancelando_ = false;
        if (lista_->isVisible()) {
            // A window that Escape does not close keeps what it was typed.
            quedarse();
            return false;
        }
        return true;
    }

private:
    /// The list keeps the typing: it is the user's, and asks for the keyboard.
    void quedarse()
    {
        estado_ = Estado::Quedada;
        sinTeclado(false);
    }
    /// Whether the list is kept from the keyboard; its later showings are not.
    void sinTeclado(bool sin)
    {
        if (lista_ && sin != sinTeclado_) TecladoAlMostrar(lista_, !sin);
        sinTeclado_ = sin;
    }

    enum class Estado { Mirando, Devuelta, Quedada };
    /// Keys apart more often than together by this many: a person's typing.
    static constexpr int kApartadasDeMas = 3;
    quint64 ultima_;
    int seguidas_ = 0;
    int apartadas_ = 0;
    QList<QPointer<QWidget>> antes_;
    QPointer<QWidget> lista_;
    std::vector<std::unique_ptr<QKeyEvent>> teclas_;
    Estado estado_ = Estado::Mirando;
    bool cancelando_ = false;
    bool sinTeclado_ = false;
};

} // namespace

EntradaBusqueda::EntradaBusqueda(QLineEdit* caja) : QObject(caja), caja_(caja)
{
    pausa_.setSingleShot(true);
    pausa_.setInterval(kPausaMs);
    connect(&pausa_, &QTimer::timeout, this, [this] {
        // The timer counts from when the program got to the last key, and keys typed within the
        // pause may still be on their way: the list opens once they are in, if none came.
        const quint32 vuelta = vuelta_;
        TrasEntradaPendiente(caja_, [this, vuelta] {
            if (enCurso_ && vuelta == vuelta_) abrir();
        });
    });
}

void EntradaBusqueda::olvidar()
{
    enCurso_ = false;
    ++vuelta_;
    pausa_.stop();
}

bool EntradaBusqueda::tecla(int key, const QString& texto, quint64 momento)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && (texto.size() != 1 || !texto.at(0).isPrint())) return false;
    const bool enCurso = enCurso_;
    // Keys given back are one burst, whatever holds their stamps show.
    const bool seguida = enCurso && (devolviendo_ || seguidas(ultima_, momento));
    ultima_ = momento;
    if (enter) {
        // A code typed or scanned whole is that product, whatever the pace; what is no code is
        // searched in the list.
        const bool codigo = !caja_->text().trimmed().isEmpty() && buscarCodigo;
        olvidar();
        if (codigo) buscarCodigo(caja_->text());
        else if (abrirLista) abrirLista();
        return true;
    }
    // Typed here also into a read-only box: in name mode the box only gathers the search.
    caja_->insert(texto);
    if (enCurso && !seguida) {
        // The typing paused before this key, and the program only got to it now: the list opens
        // as the pause would have opened it, and the keys after this one go to it.
        abrir();
        return true;
    }
    enCurso_ = true;
    ++vuelta_;
    pausa_.start();
    return true;
}

void EntradaBusqueda::abrir()
{
    olvidar();
    if (!abrirLista) return;
    QPointer<QLineEdit> caja(caja_);
    const QString antes = caja_->text();
    std::vector<std::unique_ptr<QKeyEvent>> devueltas;
    QPointer<QWidget> lista;
    {
        Devolucion devolucion(ultima_);
        abrirLista();
        devueltas = devolucion.devueltas();
        lista = devolucion.lista();
    }
    if (devueltas.empty() || !caja) return;
    // The typing never paused: it goes on in the box, from the first key the list had, as if
    // the list had never opened. The keys still on their way to the list's window follow.
    caja_->setText(antes);
    DevolverTeclado(lista, caja_->window(), devueltas.back()->timestamp());
    enCurso_ = true;
    ++vuelta_;
    pausa_.start();
    ultima_ = devueltas.front()->timestamp();
    devolviendo_ = true;
    for (const auto& k : devueltas) {
        if (!caja) return;
        QCoreApplication::sendEvent(caja_, k.get());
    }
    devolviendo_ = false;
}

} // namespace zelbo
