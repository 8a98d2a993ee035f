/*
 * Edits one bank account at a time in a frameless dialog. A typed name goes through Buscar, which
 * ends in Cargar for an account that exists or in the new-account state once the user agrees to
 * create it. Aceptar then validates and stores what changed, and Eliminar removes a loaded
 * account; after either succeeds, Limpiar brings back the empty screen. The flags nuevo_, cargado_
 * and cambiado_ carry this state between the steps, and llenando_ marks the moments when code, not
 * the user, writes to the boxes.
 */
#include "accounts/frmCuentas.h"

#include "accounts/CuentasBancarias.h"
#include "accounts/ListasBanco.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelbo {

namespace {
const QString kTitulo = QStringLiteral("Cuentas");

} // namespace

// The bank list is filled before the change signals are connected, and Limpiar runs after them, so
// the dialog opens with all its flags down and no bank chosen.
frmCuentas::frmCuentas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCuentas"));
    setWindowTitle(QStringLiteral("Cuentas"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    txtCuenta = new QLineEdit(this);
    txtCuenta->setObjectName(QStringLiteral("txtCuenta"));
    dcbEmisor = ListaDatos(this, "dcbEmisor");
    txtNum = new QLineEdit(this);
    txtNum->setObjectName(QStringLiteral("txtNum"));
    cmbMoneda = new QComboBox(this);
    cmbMoneda->setObjectName(QStringLiteral("cmbMoneda"));
    cmbMoneda->addItems({QStringLiteral("Quetzales"), QStringLiteral("Dólares")});
    lblMoneda = new QLabel(QStringLiteral("Moneda"), this);
    lblMoneda->setObjectName(QStringLiteral("lblMoneda"));
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    btnAceptar = BotonBanco(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonBanco(this, "btnCancelar", QStringLiteral("Cancelar (Ctrl+Z)"));
    btnEliminar = BotonBanco(this, "btnEliminar", QStringLiteral("Eliminar (Ctrl+D)"));
    btnExit = BotonBanco(this, "btnExit", QStringLiteral("x"));

    g->addWidget(new QLabel(QStringLiteral("Cuentas Bancarias"), this), 0, 0, 1, 3);
    g->addWidget(btnExit, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), this), 1, 0);
    g->addWidget(txtCuenta, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Banco"), this), 2, 0);
    g->addWidget(dcbEmisor, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Número"), this), 3, 0);
    g->addWidget(txtNum, 3, 1);
    g->addWidget(lblMoneda, 3, 2);
    g->addWidget(cmbMoneda, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Descripción"), this), 4, 0);
    g->addWidget(txtDescripcion, 4, 1, 1, 3);
    g->addWidget(btnAceptar, 5, 1);
    g->addWidget(btnEliminar, 5, 2);
    g->addWidget(btnCancelar, 5, 3);

    // A failed read of the banks is reported and construction goes on, so the dialog still opens.
    try {
        LlenarCombo(dcbEmisor, QStringLiteral("SELECT IdEmisor, Emisor FROM Emisores WHERE TipoE = 1 ORDER BY Emisor"));
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // These signals also fire when code sets a value; marcarCambio sorts the user's edits from the
    // rest.
    for (QLineEdit* e : {txtCuenta, txtNum, txtDescripcion}) connect(e, &QLineEdit::textChanged, this, [this] { marcarCambio(); });
    connect(dcbEmisor, &QComboBox::currentTextChanged, this, [this] { marcarCambio(); });
    connect(cmbMoneda, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { marcarCambio(); });
    connect(btnAceptar, &QPushButton::clicked, this, &frmCuentas::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        Limpiar();
        txtCuenta->setFocus();
    });
    connect(btnEliminar, &QPushButton::clicked, this, &frmCuentas::Eliminar);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    txtCuenta->installEventFilter(this);
    dcbEmisor->installEventFilter(this);
    Limpiar();
    // With blDolares off the user never sees the currency, and ValidarCuenta fills it in instead.
    cmbMoneda->setVisible(blDolares);
    lblMoneda->setVisible(blDolares);
    PrepararPantalla(this, {.arrastrarEn800x600 = true, .cualquierBoton = true, .menuVentanas = false});
}

// blDolares is read again at each showing, so a dialog built before the setting changed still
// follows it.
void frmCuentas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    cmbMoneda->setVisible(blDolares);
    lblMoneda->setVisible(blDolares);
}

// An edit counts once an account is loaded and no code is filling the boxes. A new account needs
// no marking here, since Buscar raises cambiado_ itself when it is created.
void frmCuentas::marcarCambio()
{
    if (cargado_ && !llenando_) cambiado_ = true;
}

// The flags go down after the boxes are emptied, so no signal sent by the clearing can leave a
// change pending. An idCuenta_ of 0 means that no stored account is on screen, and Eliminar relies
// on it.
void frmCuentas::Limpiar()
{
    llenando_ = true;
    idCuenta_ = 0;
    cmbMoneda->setCurrentIndex(-1);
    txtNum->clear();
    dcbEmisor->setCurrentIndex(-1);
    dcbEmisor->setEditText(QString());
    txtCuenta->clear();
    txtDescripcion->clear();
    nuevo_ = cargado_ = cambiado_ = false;
    btnEliminar->setEnabled(false);
    llenando_ = false;
}

// BuscarEnLista hands back the name and sets id: -1 for a list left without choosing, another
// value below 1 for a name not found, and the key of the account otherwise.
void frmCuentas::Buscar()
{
    QString texto = txtCuenta->text().trimmed();
    int id = 0;
    QString hallado;
    try {
        hallado = BuscarEnLista(20, id, texto);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    // A list left with Esc chose nothing: the typed name stays.
    if (id == -1) return;
    llenando_ = true;
    txtCuenta->setText(hallado);
    llenando_ = false;
    // The box already holds what the search returned, so on a yes the typed text is put back as
    // the name of the new account. On a no the whole screen is cleared.
    if (id <= 0) {
        if (MostrarMensaje(QStringLiteral("No existe la cuenta\r\n") + texto + QStringLiteral("\r\n¿Desea crearla?"),
                           Estilo::SiNo | Estilo::Pregunta, kTitulo)
            == Respuesta::Si) {
            llenando_ = true;
            txtCuenta->setText(texto);
            llenando_ = false;
            // cambiado_ goes up together with nuevo_, so Aceptar validates and stores the account
            // even if nothing more is typed.
            nuevo_ = cambiado_ = true;
            dcbEmisor->setFocus();
        } else {
            Limpiar();
            txtCuenta->setFocus();
        }
        return;
    }
    Cargar(id);
}

// If the row no longer exists, the method returns before touching the screen or the flags.
// cargado_ goes up after the boxes are filled, and cambiado_ stays down, so accepting an untouched
// account stores nothing.
void frmCuentas::Cargar(int id)
{
    try {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombre, Numero, IdEmisor, Descripcion, Moneda FROM Cuentas WHERE IdCuenta = ?"), {id});
        if (!q.next()) return;
        llenando_ = true;
        idCuenta_ = id;
        txtCuenta->setText(q.value(0).toString());
        txtNum->setText(q.value(1).toString());
        ElegirId(dcbEmisor, q.value(2).toInt());
        txtDescripcion->setText(q.value(3).toString());
        // The column holds the position in the list: 0 is Quetzales and 1 is Dólares. Reordering
        // the items would change the meaning of stored accounts.
        cmbMoneda->setCurrentIndex(q.value(4).toInt());
        llenando_ = false;
        cargado_ = true;
        btnEliminar->setEnabled(true);
    } catch (const ErrorBaseDatos& e) {
        llenando_ = false;
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

// Cleans the texts first and checks them afterwards, so a name made of blanks counts as missing.
// An apostrophe becomes an acute accent: " O'Neil " turns into "O´Neil". The first missing value
// is reported, gets the focus and ends the check.
bool frmCuentas::ValidarCuenta()
{
    llenando_ = true;
    for (QLineEdit* e : {txtNum, txtCuenta, txtDescripcion}) e->setText(e->text().replace(QLatin1Char('\''), QStringLiteral("´")).trimmed());
    if (txtDescripcion->text().isEmpty()) txtDescripcion->setText(QStringLiteral("----"));
    llenando_ = false;
    auto falta = [](const QString& texto, QWidget* w) {
        MostrarMensaje(texto, Estilo::Exclamacion, kTitulo);
        w->setFocus();
        return false;
    };
    if (txtCuenta->text().isEmpty()) return falta(QStringLiteral("Nombre de la Cuenta"), txtCuenta);
    if (txtNum->text().isEmpty()) return falta(QStringLiteral("Número de la Cuenta"), txtNum);
    if (IdElegido(dcbEmisor) == 0) return falta(QStringLiteral("Emisor de la Cuenta"), dcbEmisor);
    // A missing currency stops the user when the box can be seen. Otherwise index 0, Quetzales, is
    // taken without asking.
    if (cmbMoneda->currentIndex() < 0) {
        if (blDolares) return falta(QStringLiteral("Moneda"), cmbMoneda);
        cmbMoneda->setCurrentIndex(0);
    }
    return true;
}

// An id of 0 tells the storing function that the account is new. The id it returns replaces
// idCuenta_; on a database error the message is shown and false keeps Aceptar from clearing the
// screen.
bool frmCuentas::GuardarCuenta()
{
    DatosCuenta d;
    d.idCuenta = nuevo_ ? 0 : idCuenta_;
    d.idEmisor = IdElegido(dcbEmisor);
    d.numero = txtNum->text();
    d.nombre = txtCuenta->text();
    d.descripcion = txtDescripcion->text();
    d.moneda = cmbMoneda->currentIndex();
    try {
        idCuenta_ = zelbo::GuardarCuenta(d);
        // The namespace is needed: without it the name would mean this method, which hides the
        // free function and takes no argument.
        return true;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return false;
    }
}

// A pending search may come first, and a false result from BuscarAntesDeAceptar ends the action.
// Without changes, validation and storing are skipped and the screen is simply cleared for the
// next account.
void frmCuentas::Aceptar()
{
    if (!BuscarAntesDeAceptar(cargado_ || nuevo_, {{txtCuenta, [this] { Buscar(); }}}, nuevo_)) return;
    if (cambiado_) {
        if (!ValidarCuenta()) return;
        if (!GuardarCuenta()) return; // the screen stays as it was
    }
    Limpiar();
    txtCuenta->setFocus();
}

// Ctrl+D arrives here without passing through the button, so its enabled state is tested again. A
// refusal because of related data comes back as false and a database failure as an exception; both
// leave the account on screen.
void frmCuentas::Eliminar()
{
    if (!btnEliminar->isEnabled() || idCuenta_ == 0) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar los datos de la cuenta\r\n") + txtCuenta->text() + QStringLiteral("?"),
                       Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    bool eliminada = false;
    try {
        eliminada = EliminarCuenta(idCuenta_, txtCuenta->text(), txtNum->text());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    if (!eliminada) {
        MostrarMensaje(QStringLiteral("No se puede eliminar la cuenta\r\nporque tiene datos relacionados."), Estilo::Critico,
                       QStringLiteral("Aviso"));
        return;
    }
    Limpiar();
    txtCuenta->setFocus();
}

// The list alternates each text with the number it returns, so the numbers stay the same when
// "Eliminar" is left out. Any other answer does nothing.
void frmCuentas::MenuAcciones()
{
    QVariantList opciones{QStringLiteral("Aceptar"), 1, QStringLiteral("Cancelar"), 2};
    if (btnEliminar->isEnabled()) opciones << QStringLiteral("Eliminar") << 3;
    opciones << QStringLiteral("Salir") << 4;
    switch (ElegirOpcion(this, opciones)) {
    case 1: Aceptar(); break;
    case 2: Limpiar(); txtCuenta->setFocus(); break;
    case 3: Eliminar(); break;
    case 4: reject(); break;
    default: break;
    }
}

// Enter in the name box searches while the screen is free and moves to the bank once an account is
// loaded or being created. Returning true keeps the key from the dialog, where Enter could press a
// default button.
bool frmCuentas::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && o == txtCuenta) {
            if (!cargado_ && !nuevo_) Buscar();
            else dcbEmisor->setFocus();
            return true;
        }
        if (enter && o == dcbEmisor) {
            txtNum->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            MenuAcciones();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Shift is left out of the mask, so Ctrl+Shift+Z clears just as Ctrl+Z does. Escape opens the menu
// here instead of reaching QDialog, which would close the window.
void frmCuentas::keyPressEvent(QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) Aceptar();
    else if (e->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        Limpiar();
        txtCuenta->setFocus();
    } else if (e->key() == Qt::Key_D && mods == Qt::ControlModifier) Eliminar();
    else if (e->key() == Qt::Key_F4 && mods == Qt::AltModifier) reject();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QDialog::keyPressEvent(e);
}

} // namespace zelbo
