/*
 * Handles client debit notes, with the client found by Nit, by code or by name. Each search ends
 * in `clienteTomado`, which locks both client fields, raises the flags accepting needs and makes
 * Enter move on. `lblNit` is both caption and state: its text decides which column `txtNit` is
 * searched in. A new note and its movement row are stored in one transaction.
 * `CargarNotaDebitoCliente` opens the form with a fixed client, and here accepting in background
 * use does store the note.
 */
#include "accounts/frmNotaDebitoC.h"

#include "accounts/Clientes.h"
#include "accounts/NotasClientes.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoNotas.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"
#include "ui/CampoNumero.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo {

frmNotaDebitoC::frmNotaDebitoC(QWidget* parent) : PantallaNota(QStringLiteral("frmNotaDebitoC"), QStringLiteral("Notas de Débito"), parent)
{
    dtpFecha->setCalendarPopup(true);
    lblNit = Rotulo(this, "lblNit", QStringLiteral("Nit"));
    btnBusquedaC = Boton(this, "btnBusquedaC", QStringLiteral("<>"), QStringLiteral("Cambiar tipo de búsqueda (F2, <-, ->) "));
    // Inside a dialog an auto-default button can be pressed by Enter, which this form needs for
    // moving through the fields and searching.
    btnBusquedaC->setAutoDefault(false);
    lblNombres = Rotulo(this, "lblNombres", QStringLiteral("Cliente"));
    QGridLayout* g = cuerpo;
    g->addWidget(dtpFecha, 0, 0);
    g->addWidget(Rotulo(this, "lblNum", QStringLiteral("No.")), 0, 3);
    g->addWidget(txtNum, 0, 4);
    g->addWidget(lblNit, 1, 0);
    g->addWidget(txtNit, 1, 1, 1, 2);
    g->addWidget(btnBusquedaC, 1, 3);
    g->addWidget(lblNombres, 2, 0);
    g->addWidget(txtCliente, 2, 1, 1, 4);
    g->addWidget(Rotulo(this, "lblMonto", QStringLiteral("Monto")), 3, 0);
    g->addWidget(txtMonto, 3, 1);
    g->addWidget(Rotulo(this, "lblLiquidado", QStringLiteral("Liquidado")), 3, 3);
    g->addWidget(txtLiquidado, 3, 4);
    g->addWidget(Rotulo(this, "lblRazon", QStringLiteral("Razón")), 4, 0);
    g->addWidget(txtRazon, 4, 1, 1, 4);
    g->addWidget(chkQuib, 5, 0);
    g->addWidget(btnPrint, 5, 1);
    g->addWidget(btnEliminar, 6, 2);
    g->addWidget(btnCancelar, 6, 3);
    g->addWidget(btnAceptar, 6, 4);
    setTabOrder(txtNum, txtNit);
    setTabOrder(txtNit, txtCliente);
    setTabOrder(txtCliente, txtMonto);
    setTabOrder(txtMonto, txtRazon);
    focoCancelar = txtNit;
    connect(btnBusquedaC, &QPushButton::clicked, this, [this] { btnBusquedaC_Click(); });
    // On a loaded note any typing drops the client; on a new one only blanking the field, or
    // having no client id, does. Clearing `moverConEnter_` with the id lets Enter search again.
    connect(txtCliente, &QLineEdit::textEdited, this, [this] {
        if (lblEditar || (lblNuevo && !(!txtCliente->text().trimmed().isEmpty() && llnIdCliente != 0))) {
            llnIdCliente = 0;
            moverConEnter_ = false;
            lblEditar = false;
        }
    });
    Terminar(false);
}

void frmNotaDebitoC::Inicio()
{
    IniciarNota(QStringLiteral("NotasDebito"));
    txtNit->clear();
    // Undoes the lock set by `clienteTomado`. The search mode in `lblNit` is not touched here, so
    // it outlives a reset.
    txtNit->setReadOnly(false);
    moverConEnter_ = false;
    llnIdNotaDebito = 0;
}

void frmNotaDebitoC::CargarNota()
{
    txtCliente->setReadOnly(true);
    // Paid so far is amount less balance: 150.00 with 110.00 open shows 40.00. Only the first row
    // is read, so the order by `IdCuenta` settles which account counts if several share the
    // movement.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(CuentasC.Monto - CuentasC.Saldo, 4), CuentasC.Fecha, NotasDebito.Id, "
                                             "NotasDebito.Razon, NotasDebito.Monto FROM NotasDebito JOIN CuentasC ON CuentasC.IdMov = NotasDebito.IdMov "
                                             "WHERE NotasDebito.IdDoc = ? ORDER BY CuentasC.IdCuenta"),
                              {llnIdNotaDebito});
    if (!q.next()) return;
    PonerCliente(q.value(2));
    txtRazon->setText(q.value(3).toString());
    txtMonto->setText(Dinero::desdeVariant(q.value(4)).aTexto(2));
    dtpFecha->setDate(LeerFecha(q.value(1)));
    // A stored note is shown and deleted, never changed.
    btnAceptar->setEnabled(false);
    txtLiquidado->setText(Dinero::desdeVariant(q.value(0)).aTexto(2));
}

bool frmNotaDebitoC::Enter(QObject* campo)
{
    if (campo == txtNum) {
        txtNum_Enter();
        return true;
    }
    if (campo != txtNit && campo != txtCliente) return false;
    // Once a client is taken in, Enter moves on instead of looking up again.
    if (moverConEnter_ || (campo == txtCliente && llnIdCliente != 0)) focusNextChild();
    else if (campo == txtNit) txtNit_Enter();
    else txtCliente_Enter();
    return true;
}

void frmNotaDebitoC::txtNum_Enter()
{
    if (!SegundoPlano && !lblCargado) {
        // Any state: an annulled note is shown too.
        llnIdNotaDebito = BuscarNota(QStringLiteral("SELECT IdDoc FROM NotasDebito WHERE NDoc = ? AND Tipo = ?"),
                                     {codigos::TiposNota::Cliente}, 30);
        // `CargarNota` sets no flags itself, so they are raised here. `lblCargado` keeps a second
        // Enter on the number from searching again until the form is reset.
        if (llnIdNotaDebito > 0) {
            CargarNota();
            lblEditar = lblCargado = true;
            lblNuevo = false;
            btnEliminar->setEnabled(true);
        }
    }
    txtCliente->setFocus();
}

void frmNotaDebitoC::clienteTomado(bool porNombre)
{
    lblNuevo = lblSave = lblCargado = true;
    moverConEnter_ = true;
    txtNit->setReadOnly(true);
    txtCliente->setReadOnly(true);
    // After a search by Nit or code the focus stays put, and the next Enter moves on through
    // `moverConEnter_`. After a search by name it jumps straight to the next field to fill.
    if (!porNombre) return;
    if (SegundoPlano) txtRazon->setFocus();
    else txtMonto->setFocus();
}

void frmNotaDebitoC::txtNit_Enter()
{
    const QString nit = txtNit->text();
    if (nit.isEmpty()) return;
    // Any caption other than exactly "Nit" means a search by code, so rewording the label changes
    // the search.
    const bool porNit = lblNit->text() == QLatin1String("Nit");
    const std::optional<clientes::DatosCliente> c = clientes::LeerCliente(porNit ? QStringLiteral("Nit") : QStringLiteral("Codigo"), nit);
    if (!c) {
        MostrarMensaje(porNit ? QStringLiteral("El Nit no existe.") : QStringLiteral("El Código de Cliente no existe."), Estilo::Exclamacion,
                       QString());
        // An unknown value restarts the entry, but the mode stays: after a wrong code the field
        // still expects a code.
        Inicio();
        return;
    }
    llnIdCliente = c->idCliente;
    txtCliente->setText(c->nombres + QLatin1Char(' ') + c->apellidos);
    clienteTomado(false);
}

void frmNotaDebitoC::txtCliente_Enter()
{
    QString texto = txtCliente->text();
    int id = -1;
    txtCliente->setText(BuscarEnLista(16, id, texto));
    llnIdCliente = id;
    // A cancelled list leaves the id at -1 or 0; it is stored as 0 because other tests take any
    // nonzero id for a chosen client.
    if (id <= 0) {
        llnIdCliente = 0;
        return;
    }
    // The field is about to receive a Nit, so the caption must say so even if the user was
    // searching by code.
    lblNit->setText(QStringLiteral("Nit"));
    txtNit->setText(ValorSql(QStringLiteral("SELECT Nit FROM Clientes WHERE IdCliente = ?"), {id}).toString());
    clienteTomado(true);
}

void frmNotaDebitoC::btnBusquedaC_Click()
{
    // A read-only `txtNit` means a client is already taken, so the mode stays fixed until `Inicio`
    // unlocks the field.
    if (!btnBusquedaC->isVisible() || txtNit->isReadOnly()) return;
    lblNit->setText(lblNit->text() == QLatin1String("Nit") ? QStringLiteral("Código") : QStringLiteral("Nit"));
    txtNit->clear();
    txtCliente->clear();
    llnIdCliente = 0;
}

bool frmNotaDebitoC::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtNit && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (btnBusquedaC->isVisible() && !txtNit->isReadOnly() && (tecla == Qt::Key_F2 || tecla == Qt::Key_Right || tecla == Qt::Key_Left)) {
            btnBusquedaC_Click();
            // Left also restarts the entry. The switch made just before survives, because `Inicio`
            // does not change the caption. Returning true keeps the key from moving the cursor.
            if (tecla == Qt::Key_Left) Inicio();
            return true;
        }
    }
    return PantallaNota::eventFilter(o, e);
}

bool frmNotaDebitoC::ValidarNota()
{
    notas::DatosNota d;
    d.idDoc = llnIdNotaDebito;
    return Validar(d, notas::ValidarNotaDebito);
}

void frmNotaDebitoC::GuardarNota()
{
    const qint64 numero = EnteroDeCampo(txtNum);
    // A retry runs the whole block again with a new transaction and a new movement row. The ids
    // reach the members only after `confirmar`, so a failed attempt can't make the form look
    // saved.
    posteo::ReintentarSiChoca([&] {
        Transaccion t;
        const int idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Notas),
                                                      QStringLiteral("Creación de Nota de Débito  No. ") + QString::number(numero));
        const int idDoc = notas::GuardarNotaDebito(idMov, {codigos::TiposNota::Cliente, llnIdCliente, numero,
                                                           Dinero::desdeTexto(txtMonto->text().trimmed()), txtRazon->text(), dtpFecha->date()});
        t.confirmar();
        llnIdMov = idMov;
        llnIdNotaDebito = idDoc;
    });
}

void frmNotaDebitoC::btnAceptar_Click()
{
    // A stored note is never changed: the button is off while one is shown.
    if (!btnAceptar->isEnabled()) return;
    if (!lblSave) {
        // The message names what is missing: a blank client or a false `lblNuevo` asks for the
        // client, otherwise the number is asked for.
        if (SegundoPlano)
            MostrarMensaje(txtCliente->text().trimmed().isEmpty() || !lblNuevo ? QStringLiteral("¿Cliente?")
                                                                                : QStringLiteral("¿Número de Nota de Débito?"),
                           Estilo::Informacion, QStringLiteral("Nota de Débito"));
        if (txtNit->isVisible()) txtNit->setFocus();
        return;
    }
    try {
        if (!ValidarNota()) return;
        GuardarNota();
    } catch (const ErrorBaseDatos& e) {
        MostrarError(e);
        return;
    }
    // The note is already stored here; `accept()` only reports that to the caller waiting in
    // `MostrarModal`.
    if (SegundoPlano) {
        hide();
        accept();
        return;
    }
    Guardada(QStringLiteral("Nota de Débito ingresada con éxito."), QStringLiteral("Nota de Débito"));
}

void frmNotaDebitoC::btnEliminar_Click()
{
    EliminarNota(
        QStringLiteral("Débito"),
        [this](const QString& numero) {
            notas::EliminarNotaDebito(llnIdNotaDebito, QStringLiteral("Eliminación de nota de Debito No.") + numero
                                                           + QStringLiteral(" del Cliente ") + txtCliente->text());
        },
        [](const ErrorBaseDatos& e) {
            // Matches the start of the error text, so a reworded message would get the plain
            // "Aviso" title.
            return e.descripcion.startsWith(QStringLiteral("La Nota de Débito ya ha sido Abonado")) ? QStringLiteral("IMPOSIBLE ELIMINAR")
                                                                                                    : QStringLiteral("Aviso");
        });
}

bool CargarNotaDebitoCliente(int idCliente, const QString& nombre, const QString& razon)
{
    // A fresh form for every charge: the menu's form never works for a caller.
    frmNotaDebitoC f;
    // Has to come first, since it resets the client and flags that the next lines fill in.
    f.Inicio();
    f.SegundoPlano = true;
    if (!razon.isEmpty()) f.txtRazon->setText(razon);
    // Hiding the button also disables the mode switch, by click or by key, because both test its
    // visibility.
    for (QWidget* w : {static_cast<QWidget*>(f.txtNit), static_cast<QWidget*>(f.btnBusquedaC), static_cast<QWidget*>(f.lblNit)}) w->hide();
    f.txtCliente->setText(nombre);
    f.txtCliente->setReadOnly(true);
    f.llnIdCliente = idCliente;
    // Stands in for `clienteTomado`, which never runs for a client given by the caller; without
    // `lblSave` accepting would stop before the checks.
    f.lblSave = f.lblNuevo = true;
    f.txtNum->setFocus();
    // `btnAceptar_Click` accepts the dialog only after `GuardarNota` has returned, so an accepted
    // form means a stored note.
    return MostrarModal(f) == QDialog::Accepted && !f.Cancelo;
}

} // namespace zelbo
