#pragma once
// The frame of a document screen: the title row (the screen's name and the company's, each with
// its shadow, minimise and close), the named controls with the tags a layout binds, and a key
// map the screen fills with its own actions, which sees every key before the focused control.
//
// A new document screen derives from MarcoDocumento and, in its constructor:
//
//     frmNotas::frmNotas(QWidget* padre) : MarcoDocumento(QStringLiteral("frmNotas"), QStringLiteral("Notas"), padre)
//     {
//         auto* raiz = new QVBoxLayout(this);
//         raiz->addLayout(FilaTitulo());
//         ControlesDocumento(dcbDocRg, txtDocRg, dtpFecha);   // named and tagged for the layouts
//         txtMotivo = Control<QLineEdit>(this, "txtMotivo", "1,3,Motivo,0");
//         CamposOcultos(txtTLetras, txtUsuario);
//         btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
//         ... the rest of its controls and layout ...
//         TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnNuevo_Click(); })
//             .al(Qt::Key_Escape, [this] {
//                 if (mshLineas->Editando()) return false;  // the open cell editor keeps its Esc
//                 MenuAcciones();
//                 return true;
//             });
//         Preparar();            // the shared screen behaviour; every control's keys pass the map first
//         PonerNombreEmpresa();  // the company name of the settings
//     }
//
// A screen whose controls have keys of their own overrides eventFilter and begins it with
// `if (MarcoDocumento::eventFilter(objeto, evento)) return true;`. An action that returns false
// leaves the key to the focused control.

#include "ui/Pantalla.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;

namespace zelbo {

/// Names a control (the name tests and layouts find it by) and tags it with the fields a layout
/// document binds (entries "kind,type,caption,index" joined by ";"), when a tag is given.
template <class W> W* Nombrar(W* control, const char* nombre, const char* tag = nullptr)
{
    control->setObjectName(QLatin1String(nombre));
    if (tag) control->setProperty("Tag", QString::fromUtf8(tag));
    return control;
}

/// A new named (and tagged) control of the screen.
template <class W> W* Control(QWidget* padre, const char* nombre, const char* tag = nullptr)
{
    return Nombrar(new W(padre), nombre, tag);
}

/// A named label with its caption.
QLabel* Rotulo(QWidget* padre, const char* nombre, const QString& texto, const char* tag = nullptr);

/// A named button that takes no focus, so that the keys stay with the field being typed in.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda = {});

/// The company name of the settings (section 1, "Name") in `nombre` and its shadow (if any), the
/// letter made smaller by 2 points while the name is wider than the title line's 380 pixels.
void PonerNombreEmpresa(QLabel* nombre, QLabel* sombra = nullptr);

/// A screen's keys and what each runs. An entry without modifiers takes the key whatever the
/// modifiers; one with modifiers takes it with exactly those of Ctrl, Alt and Shift, and, when
/// Qt::KeypadModifier is among them, only from the keypad. The first entry that fits decides.
class MapaTeclas {
public:
    /// `accion` returns nothing (it takes the key) or a bool (whether it took the key).
    template <class F> MapaTeclas& al(int tecla, F&& accion)
    {
        entradas_.push_back({tecla, {}, true, envolver(std::forward<F>(accion))});
        return *this;
    }
    template <class F> MapaTeclas& al(int tecla, Qt::KeyboardModifiers modificadores, F&& accion)
    {
        entradas_.push_back({tecla, modificadores, false, envolver(std::forward<F>(accion))});
        return *this;
    }

    /// Runs the entry that fits the key; true when it took the key.
    bool atender(const QKeyEvent* e) const;

private:
    template <class F> static std::function<bool()> envolver(F&& accion)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>)
            return [a = std::forward<F>(accion)]() mutable {
                a();
                return true;
            };
        else
            return std::function<bool()>(std::forward<F>(accion));
    }

    struct Entrada {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        bool cualquiera;
        std::function<bool()> accion;
    };
    std::vector<Entrada> entradas_;
};

class MarcoDocumento : public QWidget {
    Q_OBJECT
public:
    /// `nombre` is the screen's object name, `titulo` its caption and the title label's text.
    MarcoDocumento(const QString& nombre, const QString& titulo, QWidget* padre = nullptr);

    QLabel* lblCompany[2]; ///< the screen's title and its shadow
    QLabel* lblName[2];    ///< the company name and its shadow
    QPushButton* btnMin;
    QPushButton* btnExt;   ///< closes the screen

    /// The title row to put at the top of the screen's layout.
    QHBoxLayout* FilaTitulo();
    /// The title label's text, when it differs from the caption.
    void PonerTitulo(const QString& titulo);
    /// The company name of the settings in `lblName`.
    void PonerNombreEmpresa();

protected:
    /// The shared screen behaviour (PrepararPantalla), and the screen filtering every control's
    /// events, so that the key map sees their keys first.
    void Preparar(const OpcionesPantalla& opciones = {});
    /// The keys every document screen has: F10 runs `aceptar` while `btnAceptar` is enabled (and
    /// is taken either way), Ctrl with `teclaNuevo` runs `nuevo`, Alt+F4 closes. Returns the map
    /// for the screen's own keys.
    MapaTeclas& TeclasDocumento(QPushButton* btnAceptar, std::function<void()> aceptar, Qt::Key teclaNuevo,
                                std::function<void()> nuevo);
    /// The document list, its number and its date, named and tagged as document screens have them.
    void ControlesDocumento(QComboBox*& dcbDocRg, QLineEdit*& txtDocRg, QDateEdit*& dtpFecha);
    /// The hidden fields a layout prints the total in words and the user from, the logged-in
    /// user's name in the second.
    void CamposOcultos(QLineEdit*& txtTLetras, QLineEdit*& txtUsuario);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;

    MapaTeclas teclas;
};

} // namespace zelbo
