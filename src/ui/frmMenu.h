#pragma once
// The option chooser: a short list of push-style options, one always selected; Enter or a
// click accepts, Esc cancels. An option may carry a number of the caller's choosing.

#include "ui/EstiloDialogos.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

class QAbstractButton;
class QLabel;
class QPushButton;
class QButtonGroup;

namespace zelbo {

class frmMenu : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmMenu(QWidget* parent = nullptr);

    qint16 Opcion = 0;  ///< number of the selected option: its tag, else its 0-based position
    bool Cancelo = true; ///< true until the user accepts

    /// Builds the options from Textos: a text adds an option, a number tags the option added
    /// last, blanks are skipped. Owner is the calling screen (nullptr for none).
    void Llenar(QWidget* Owner, const QVariantList& Textos);
    void Llenar(QWidget* Owner, const QStringList& Textos);

    /// The question above the options (callers may replace it before showing the chooser).
    QLabel* lblPregunta() const { return lblPregunta_; }
    /// Option i (0-based), or nullptr.
    QPushButton* optOpcion(int i) const;
    int cantidadOpciones() const { return static_cast<int>(opciones_.size()); }
    /// Selects option i as a click or an arrow key would.
    void seleccionar(int i);

protected:
    bool atenderTecla(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void aceptar();
    QPushButton* nuevaOpcion(const QString& texto);

    QLabel* lblPregunta_;
    QButtonGroup* grupo_;
    QList<QPushButton*> opciones_;
};

/// Shows the chooser with the given texts (as `Llenar` reads them) and returns the chosen
/// option number, or -1 when the user cancelled.
int ElegirOpcion(QWidget* Owner, const QVariantList& Textos, const QString& pregunta = QString());

/// The option menu of the catalogue screens: "Aceptar", "Cancelar", "Eliminar" while the
/// deletion is offered, "Salir"; the chosen option clicks its button. Nothing when cancelled.
void MenuCatalogo(QWidget* Owner, QAbstractButton* aceptar, QAbstractButton* cancelar, QAbstractButton* eliminar,
                  QAbstractButton* salir, bool conEliminar);

} // namespace zelbo
