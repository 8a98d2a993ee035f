/*
 * Asks for one amount, either money or a percentage, behind a user name and password check when
 * the amount panel is hidden. Enter drives both stages: while picDesc is hidden it runs Autorizar,
 * which shows the panel on success, and once the panel is shown it checks the amount and accepts.
 * The amount is not kept in a field of its own: valor parses the text of txtDesc, setValor writes
 * it, and formato_ tells which kind it is.
 */
#include "sales/frmDesc.h"

#include "core/Avisos.h"
#include "core/Claves.h"
#include "core/Conexion.h"
#include "shell/Acceso.h"
#include "ui/Pantalla.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace zelbo {

frmDesc::frmDesc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDesc"));
    setWindowTitle(QStringLiteral("Descuento"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    lblTitulo = new QLabel(QStringLiteral("Aplicación de Descuento"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtClave = new QLineEdit(this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    txtClave->setEchoMode(QLineEdit::Password);
    picDesc = new QWidget(this);
    picDesc->setObjectName(QStringLiteral("picDesc"));
    auto* p = new QGridLayout(picDesc);
    lblDescuento = new QLabel(QStringLiteral("Descuento"), picDesc);
    lblDescuento->setObjectName(QStringLiteral("lblDescuento"));
    txtDesc = new QLineEdit(picDesc);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setAlignment(Qt::AlignRight);
    btnTipoDes = new QPushButton(QStringLiteral("%"), picDesc);
    btnTipoDes->setObjectName(QStringLiteral("btnTipoDes"));
    btnTipoDes->setToolTip(QStringLiteral("Cambiar tipo de Descuento  (F2)"));
    btnTipoDes->setAutoDefault(false);
    p->addWidget(lblDescuento, 0, 0);
    p->addWidget(txtDesc, 0, 1);
    p->addWidget(btnTipoDes, 0, 2);
    g->addWidget(lblTitulo, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Usuario"), this), 1, 0);
    g->addWidget(txtUsuario, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Clave"), this), 2, 0);
    g->addWidget(txtClave, 2, 1);
    g->addWidget(picDesc, 3, 0, 1, 2);
    // The panel starts hidden, so Enter asks for authorisation first. A caller that shows it
    // beforehand goes straight to the amount.
    picDesc->hide();
    PrepararPantalla(this, {.menuVentanas = false, .acentoGrave = false});
    connect(btnTipoDes, &QPushButton::clicked, this, &frmDesc::CambiarTipo);
    setValor(Dinero());
}

void frmDesc::setFormato(const QString& edicion)
{
    formato_ = edicion;
    // The value is read back from the text and written again in the new format. The number stays
    // and only its kind changes, so 5 as money becomes 5 percent; CambiarTipo resets it to 0
    // instead.
    setValor(valor());
}

namespace {
/// The field's number without its currency sign, grouping or percent sign.
QString textoMonto(const QLineEdit* campo)
{
    // Only digits, point and minus survive, so "Q 1,250.50" becomes "1250.50". The comma is
    // dropped as grouping and never acts as a decimal sign.
    static const QRegularExpression ajeno(QStringLiteral("[^0-9.\\-]"));
    return campo->text().remove(ajeno);
}
} // namespace

Dinero frmDesc::valor() const { return Dinero::desdeTexto(textoMonto(txtDesc)); }

void frmDesc::setValor(Dinero v)
{
    // Only the exact percentage format gives the percent sign; any other format set by a caller is
    // shown as money.
    txtDesc->setText(formato_ == kFormatoPorcentaje ? v.aTexto(2) + QLatin1Char('%') : QStringLiteral("Q ") + v.aTexto(2));
}

void frmDesc::Autorizar()
{
    const QString clave = txtClave->text().trimmed();
    // With a field missing the database is not asked; the focus goes to the empty one, the user
    // name first.
    if (txtUsuario->text().trimmed().isEmpty() || clave.isEmpty()) {
        if (txtUsuario->text().isEmpty()) txtUsuario->setFocus();
        else if (txtClave->text().isEmpty()) txtClave->setFocus();
        return;
    }
    const QString acceso = QStringLiteral("Acceso");
    const FilaUsuario fila = BuscarUsuario(txtUsuario->text());
    if (!fila.encontrado) {
        MostrarMensaje(QStringLiteral("Usuario no válido."), Estilo::Exclamacion, acceso);
        txtUsuario->setFocus();
        return;
    }
    // The stored hash is verified, never a reversible form of the password.
    if (!VerificarClave(clave, fila.clave)) {
        MostrarMensaje(QStringLiteral("Clave no válida."), Estilo::Exclamacion, acceso);
        txtClave->setFocus();
        return;
    }
    // A null state counts as inactive. State and role are looked at only after the password has
    // matched, so "Acceso denegado" is shown only to someone who gave the right one.
    const bool activo = !fila.estado.isNull() && fila.estado.toInt() != 0;
    if (!activo || !(fila.esAdministrador() || fila.rol == 1)) {
        MostrarMensaje(QStringLiteral("Acceso denegado."), Estilo::Exclamacion, acceso);
        txtClave->setFocus();
        return;
    }
    // The visible panel is itself the record that authorisation was given: keyPressEvent decides
    // by it what Enter does next.
    picDesc->show();
    txtDesc->setFocus();
}

void frmDesc::CambiarTipo()
{
    // Any format other than kFormatoMoneda turns into money, including one set by a caller that is
    // neither of the two constants.
    formato_ = formato_ == kFormatoMoneda ? kFormatoPorcentaje : kFormatoMoneda;
    // The amount restarts at 0 so that 50 entered as money is not taken as 50 percent.
    setValor(Dinero());
    if (picDesc->isVisible()) txtDesc->setFocus();
}

void frmDesc::showEvent(QShowEvent* e)
{
    Cancelo = false;
    // isHidden looks at the panel's own flag, whether or not the dialog is on screen, so it also
    // holds for a panel shown by the caller before the dialog opened.
    if (!picDesc->isHidden()) txtDesc->setFocus();
    QDialog::showEvent(e);
}

void frmDesc::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (picDesc->isHidden()) {
            // Autorizar reads the user from the database, and a database error must not leave a Qt
            // event handler as an exception.
            try {
                Autorizar();
            } catch (const ErrorBaseDatos& err) {
                MostrarMensaje(err.textoDosLineas(), Estilo::Critico, QStringLiteral("Acceso"));
            }
        } else {
            // An amount money cannot hold is refused here, not taken as another one.
            bool valido = true;
            const QString texto = textoMonto(txtDesc);
            // Called only for its validity flag; the result is dropped, as valor parses the same
            // text again when the amount is wanted. An empty field is not refused.
            Dinero::desdeTexto(texto, &valido);
            if (!valido && !texto.isEmpty()) {
                MostrarMensaje(QStringLiteral("Monto no válido"), Estilo::Exclamacion, windowTitle());
                txtDesc->setFocus();
                return;
            }
            Cancelo = false;
            hide();
            done(QDialog::Accepted);
        }
        return;
    case Qt::Key_Escape:
        // Handled here because QDialog would reject on Escape without setting Cancelo, which
        // showEvent has put to false.
        Cancelo = true;
        hide();
        done(QDialog::Rejected);
        return;
    case Qt::Key_F2: CambiarTipo(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace zelbo
