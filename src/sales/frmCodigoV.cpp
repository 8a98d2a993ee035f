/*
 * Asks for a seller's code for a sale and, when notes are turned on, for a note to go with it.
 * Enter drives the steps through eventFilter: the code box looks the seller up, the seller box
 * accepts and may ask about a note, and the notes box stores a new text and closes. The hidden
 * state of lblNotas doubles as the on/off switch for notes, loaded from the settings by the
 * constructor and flipped with F7. Cancelo and IDVENDEDOR carry the outcome: a valid code clears
 * the first and fills the second, and cancelling sets Cancelo.
 */
#include "sales/frmCodigoV.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "ui/Aplicacion.h"
#include "ui/Pantalla.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo {

namespace {
const QString kSubclave = QStringLiteral("CodigoV");
const QString kNota = QStringLiteral("2"); // Misc.Valor1 of a sale note
}

frmCodigoV::frmCodigoV(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCodigoV"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* f = new QFormLayout(this);
    btnExit = new QPushButton(QStringLiteral("x"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Keeps an Enter that eventFilter lets through from pressing this button, which would cancel.
    btnExit->setAutoDefault(false);
    txtCodigo = new QLineEdit(this);
    txtCodigo->setObjectName(QStringLiteral("txtCodigo"));
    lblVendedor = new QLabel(QStringLiteral("Vendedor"), this);
    lblVendedor->setObjectName(QStringLiteral("lblVendedor"));
    txtVendedor = new QLineEdit(this);
    txtVendedor->setObjectName(QStringLiteral("txtVendedor"));
    lblNotas = new QLabel(QStringLiteral("Notas"), this);
    lblNotas->setObjectName(QStringLiteral("lblNotas"));
    dcbNotas = new QComboBox(this);
    dcbNotas->setObjectName(QStringLiteral("dcbNotas"));
    dcbNotas->setEditable(true);
    f->addRow(btnExit);
    f->addRow(QStringLiteral("Código"), txtCodigo);
    f->addRow(lblVendedor, txtVendedor);
    f->addRow(lblNotas, dcbNotas);
    dcbNotas->hide();
    for (QWidget* w : {static_cast<QWidget*>(txtCodigo), static_cast<QWidget*>(txtVendedor), static_cast<QWidget*>(dcbNotas)})
        w->installEventFilter(this);
    dcbNotas->lineEdit()->installEventFilter(this);
    PrepararPantalla(this, {.menuVentanas = false});
    connect(btnExit, &QPushButton::clicked, this, &frmCodigoV::cancelar);
    cargarNotas();
    // AceptarVendedor and CambiarNotas test isHidden, which follows this call even before the
    // dialog is on screen, when isVisible would still be false.
    lblNotas->setVisible(LeerRegistro(QStringLiteral("Notas"), 3, kSubclave).toInt() != 0);
}

void frmCodigoV::cargarNotas()
{
    dcbNotas->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMisc, Descripcion FROM Misc WHERE Valor1 = ? ORDER BY Descripcion"), {kNota});
    while (q.next()) dcbNotas->addItem(q.value(1).toString(), q.value(0));
    // Filling an empty combo box selects its first item, so the selection is cleared to keep a
    // note from being taken unasked.
    dcbNotas->setCurrentIndex(-1);
    dcbNotas->setEditText(QString());
}

void frmCodigoV::BuscarCodigo()
{
    const QString codigo = txtCodigo->text();
    if (codigo.trimmed().isEmpty()) return;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdVendedor, Nombres || ' ' || Apellidos, Estado FROM Vendedores WHERE Codigo = ?"), {codigo});
    if (!q.next()) {
        MostrarMensaje(QStringLiteral("El Código no existe."), Estilo::Exclamacion, QString());
        txtCodigo->setFocus();
        return;
    }
    // An Estado of 0 or null refuses the seller. IDVENDEDOR is written after both checks, so a
    // refused code does not change it.
    if (q.value(2).toInt() == 0) {
        MostrarMensaje(QStringLiteral("Vendedor suspendido temporalmente."), Estilo::Exclamacion, QString());
        txtCodigo->setFocus();
        return;
    }
    txtVendedor->setText(q.value(1).toString());
    IDVENDEDOR = static_cast<qint16>(q.value(0).toInt());
    Cancelo = false;
    txtVendedor->setFocus();
}

void frmCodigoV::AceptarVendedor()
{
    if (txtVendedor->text().isEmpty()) return;
    // With notes off the seller alone completes the dialog. With them on, a Yes keeps it open and
    // shows the box, and AceptarNota closes it later.
    if (lblNotas->isHidden()) {
        hide();
        done(QDialog::Accepted);
        return;
    }
    QString pregunta = LeerRegistro(QStringLiteral("Msg"), 3, kSubclave);
    if (pregunta.isEmpty()) pregunta = QStringLiteral("¿Desea agregar notas para esta venta?");
    if (MostrarMensaje(pregunta, 804, QStringLiteral("Notas")) != Respuesta::Si) {
        hide();
        done(QDialog::Accepted);
        return;
    }
    dcbNotas->show();
    dcbNotas->setFocus();
}

void frmCodigoV::AceptarNota()
{
    if (txtVendedor->text().isEmpty()) return;
    const QString nota = dcbNotas->currentText().trimmed();
    // An empty note closes the dialog without storing. A text already in Misc under kNota is not
    // inserted again, and a failed insert keeps the dialog open.
    if (!nota.isEmpty()
        && !mdlPrincipal::ExisteRegistro(QStringLiteral("Misc"), QStringLiteral("Descripcion = ? AND Valor1 = ?"), {nota, kNota})) {
        try {
            posteo::Insertar(QStringLiteral("Misc(IdMisc,Misc,Descripcion,Valor1)"), QStringLiteral("IdMisc"), {QString(), nota, kNota});
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.textoDosLineas(), Estilo::Critico, QStringLiteral("Notas"));
            return;
        }
    }
    hide();
    done(QDialog::Accepted);
}

void frmCodigoV::EliminarNota()
{
    const int i = dcbNotas->currentIndex();
    const int id = i < 0 ? 0 : dcbNotas->itemData(i).toInt();
    // The index can stay on an item while its text is edited: with "Envío" picked and then changed
    // to "Envío 2" the texts differ and nothing is deleted. No selection gives id 0 and stops here
    // too.
    if (id <= 0 || dcbNotas->currentText() != dcbNotas->itemText(i)) return;
    if (MostrarMensaje(QStringLiteral("¿Eliminar el registro\r\n") + dcbNotas->itemText(i) + QLatin1Char('?'), 292, QString()) != Respuesta::Si)
        return;
    if (!AtenderErrores([id] { EjecutarSql(QStringLiteral("DELETE FROM Misc WHERE IdMisc = ?"), {id}); })) return;
    cargarNotas();
}

void frmCodigoV::CambiarNotas()
{
    const bool ver = lblNotas->isHidden();
    lblNotas->setVisible(ver);
    GuardarRegistro(QStringLiteral("Notas"), ver ? QStringLiteral("1") : QStringLiteral("0"), 3, kSubclave);
    // Hidden in both directions: after notes are turned on, the box appears through the question
    // in AceptarVendedor.
    dcbNotas->hide();
}

void frmCodigoV::cancelar()
{
    Cancelo = true;
    hide();
    done(QDialog::Rejected);
}

bool frmCodigoV::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && o == txtCodigo) return BuscarCodigo(), true;
        if (enter && o == txtVendedor) return AceptarVendedor(), true;
        const bool enNotas = o == dcbNotas || o == dcbNotas->lineEdit();
        if (enter && enNotas && !txtVendedor->text().isEmpty()) return AceptarNota(), true;
        if (enNotas && k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ShiftModifier)) return EliminarNota(), true;
    }
    return QDialog::eventFilter(o, e);
}

void frmCodigoV::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own Escape would reject without setting Cancelo.
    if (e->key() == Qt::Key_Escape) return cancelar();
    if (e->key() == Qt::Key_F7) return CambiarNotas();
    QDialog::keyPressEvent(e);
}

} // namespace zelbo
