/*
 * Adds a choice of transaction kind to the shared annulment screen and passes that kind to the
 * functions that query, refuse and annul. The text selected in `cmbMovimientos` is the kind
 * itself, so the list shown and the selection must agree; changing the selection therefore empties
 * the list. A row is identified by the value in its first column, read through the header's name
 * because the key column differs between kinds.
 */
#include "accounts/frmAnulacionTrans.h"

#include "core/Avisos.h"
#include "ui/Pantalla.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace zelbo {

frmAnulacionTrans::frmAnulacionTrans(QWidget* parent)
    : PantallaAnulacion(QStringLiteral("frmAnulacionTrans"), QStringLiteral("Anulación de Transacciones"), QStringLiteral("btnExt"), parent)
{
    auto* Label2 = new QLabel(QStringLiteral("Categoria:"), zonaExtra());
    Label2->setObjectName(QStringLiteral("Label2"));
    cmbMovimientos = new QComboBox(zonaExtra());
    cmbMovimientos->setObjectName(QStringLiteral("cmbMovimientos"));
    cmbMovimientos->addItems(anulaciones::TiposTransaccion());
    // addItems selects the first entry, so the index is put back to -1 and no kind is chosen at
    // the start. The change signal is connected further down, so vaciar() does not run during this
    // setup.
    cmbMovimientos->setCurrentIndex(-1);
    cmbMovimientos->setMinimumContentsLength(28);
    auto* h = new QHBoxLayout(zonaExtra());
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Label2);
    h->addWidget(cmbMovimientos);
    cmbMovimientos->installEventFilter(this);
    Label2->installEventFilter(this);
    // Another kind empties the list at once; its rows come with the next load.
    connect(cmbMovimientos, &QComboBox::currentIndexChanged, this, [this] { vaciar(); });
}

anulaciones::Consulta frmAnulacionTrans::consulta() const
{
    return anulaciones::ConsultaTransaccion(cmbMovimientos->currentText(), dtpFecha1->date(), dtpFecha2->date());
}

namespace {
// The list's first column holds the row's key, whatever its kind names it.
int claveDeFila(const PantallaAnulacion& p, int fila) { return p.valor(fila, p.filtro()->headerData(0, Qt::Horizontal).toString()).toInt(); }
} // namespace

QString frmAnulacionTrans::rechazo(int fila) const
{
    return anulaciones::RechazoTransaccion(cmbMovimientos->currentText(), claveDeFila(*this, fila));
}

PantallaAnulacion::Resultado frmAnulacionTrans::anularFila(int fila)
{
    if (MostrarMensaje(QStringLiteral("¿Desea anular la Transacción?"), Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return Resultado::Nada;
    const int clave = claveDeFila(*this, fila);
    QStringList avisos;
    // When this returns false, the notices gathered so far are not shown here. On success the
    // confirmation goes in front of them, so two notices make a message of three lines.
    if (!anulaciones::AnularTransaccion(cmbMovimientos->currentText(), clave, &avisos)) return Resultado::Rechazado;
    avisos.prepend(QStringLiteral("Transacción anulada: ") + cmbMovimientos->currentText() + QLatin1Char('.'));
    MostrarMensaje(avisos.join(QLatin1Char('\n')), Estilo::Informacion, windowTitle());
    return Resultado::Anulado;
}

bool frmAnulacionTrans::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter in the combo goes to the start date and is consumed; other events, including those of
    // Label2, are left to the base class.
    if (objeto == cmbMovimientos && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            dtpFecha1->setFocus();
            return true;
        }
    }
    return PantallaAnulacion::eventFilter(objeto, evento);
}

} // namespace zelbo
