/*
 * Shows a frameless modal list and returns the chosen row. ElegirOpcion keeps the dialog on the
 * stack, waits in MostrarModal and reads the row before the dialog is destroyed.
 */
#include "shell/Opciones.h"

#include "core/Dialogos.h"

#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace zelbo {

namespace {

class Opciones final : public QDialog {
public:
    Opciones(QWidget* dueño, const QStringList& opciones) : QDialog(dueño)
    {
        setObjectName(QStringLiteral("frmMenu"));
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        auto* l = new QVBoxLayout(this);
        lista = new QListWidget(this);
        lista->setObjectName(QStringLiteral("lstOpciones"));
        // Rows keep the order of `opciones`, so the row number is the position returned;
        // "&Cancelar" is shown as "Cancelar".
        for (const QString& o : opciones) lista->addItem(QString(o).remove(QLatin1Char('&')));
        lista->setCurrentRow(0);
        l->addWidget(lista);
        connect(lista, &QListWidget::itemActivated, this, &QDialog::accept);
    }
    QListWidget* lista;
};

} // namespace

int ElegirOpcion(QWidget* dueño, const QStringList& opciones)
{
    Opciones d(dueño, opciones);
    if (MostrarModal(d) != QDialog::Accepted) return -1;
    return d.lista->currentRow();
}

} // namespace zelbo
