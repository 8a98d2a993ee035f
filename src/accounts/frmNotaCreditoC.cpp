/*
 * Runs a client credit note from the number field to the posting calls, and lends the same form to
 * a caller. Enter on the number may load a stored note; Enter on the client takes one from the
 * list and raises the flags that accepting relies on. `Nota()` then gathers the fields, and
 * `AceptarCredito` receives the check and the save as callbacks. The grid is only a view of
 * `lstDetalle`, so `LlenarDetalle` has to follow each change to that text.
 * `ElegirNotaCreditoCliente` sets `SegundoPlano`, fills the controls itself and copies the result
 * out before its form is destroyed.
 */
#include "accounts/frmNotaCreditoC.h"

#include "accounts/NotasClientes.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoSql.h"
#include "schema/Codigos.h"
#include "ui/CampoNumero.h"
#include "ui/Dialogos.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace zelbo {

frmNotaCreditoC::frmNotaCreditoC(QWidget* parent) : PantallaNota(QStringLiteral("frmNotaCreditoC"), QStringLiteral("Notas de Crédito"), parent)
{
    txtNit->hide(); // for layout documents only
    // The date is display only: `Nota()` does not carry it, and `CargarNota` reads it from the
    // note's movement row.
    dtpFecha->setReadOnly(true);
    dtpFecha->setFocusPolicy(Qt::NoFocus);
    mshDescripcion = Control<QTableWidget>(this, "mshDescripcion", "2,11,Cantidad,0;2,11,Descripción,1;2,11,Monto,2;2,115,SMMonto,2");
    mshDescripcion->setColumnCount(3);
    mshDescripcion->setHorizontalHeaderLabels({QStringLiteral("Cantidad"), QStringLiteral("Descripción"), QStringLiteral("Monto")});
    mshDescripcion->hide();
    QGridLayout* g = cuerpo;
    g->addWidget(dtpFecha, 0, 0);
    g->addWidget(Rotulo(this, "lblNum", QStringLiteral(" No.")), 0, 2);
    g->addWidget(txtNum, 0, 3);
    g->addWidget(Rotulo(this, "lblCliente", QStringLiteral("Cliente")), 1, 0);
    g->addWidget(txtCliente, 1, 1, 1, 3);
    g->addWidget(txtNit, 1, 4);
    g->addWidget(Rotulo(this, "lblMonto", QStringLiteral("Monto")), 2, 0);
    g->addWidget(txtMonto, 2, 1);
    g->addWidget(Rotulo(this, "lblLiquidado", QStringLiteral("Liquidado")), 2, 2);
    g->addWidget(txtLiquidado, 2, 3);
    g->addWidget(Rotulo(this, "lblRazon", QStringLiteral("Razón")), 3, 0);
    g->addWidget(txtRazon, 3, 1, 1, 3);
    g->addWidget(mshDescripcion, 4, 0, 1, 4);
    g->addWidget(chkQuib, 5, 0);
    g->addWidget(btnPrint, 5, 1);
    g->addWidget(btnEliminar, 6, 1);
    g->addWidget(btnCancelar, 6, 2);
    g->addWidget(btnAceptar, 6, 3);
    setTabOrder(txtNum, txtCliente);
    setTabOrder(txtCliente, txtMonto);
    setTabOrder(txtMonto, txtRazon);
    focoCancelar = txtCliente;
    // `textEdited` fires for typing, not for `setText`, so filling the field from code keeps the
    // client id. With client 7 and some text left the id stays; once the field is blank it becomes
    // 0 and `lblEditar` drops, so Enter searches the list again instead of moving to the amount.
    connect(txtCliente, &QLineEdit::textEdited, this, [this] {
        if ((lblNuevo || lblEditar) && !(!txtCliente->text().trimmed().isEmpty() && llnIdCliente != 0)) {
            llnIdCliente = 0;
            lblEditar = false;
        }
    });
    Terminar(true);
}

void frmNotaCreditoC::Inicio()
{
    IniciarNota(QStringLiteral("NotasCredito"));
    // In background use the detail belongs to the caller, so a reset must leave it alone.
    if (!SegundoPlano) {
        // A new note never takes over the detail of a note loaded before.
        lstDetalle.clear();
        LlenarDetalle();
    }
    // Id 0 stands for a note not stored yet. The limit is reset as well, so a caller's limit has
    // to be set after this has run.
    llnIdNotaCredito = 0;
    cySaldoAFavor = Dinero();
}

void frmNotaCreditoC::LlenarDetalle()
{
    // Each row must have at least three cells, since columns 0 to 2 are read without a check. The
    // table owns its items: `clearContents` deletes the old ones and `setItem` takes over the new.
    const QVector<QStringList> filas = notas::FilasDetalle(lstDetalle);
    mshDescripcion->clearContents();
    mshDescripcion->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < 3; ++c) mshDescripcion->setItem(f, c, new QTableWidgetItem(filas[f][c]));
}

void frmNotaCreditoC::CargarNota()
{
    txtCliente->setReadOnly(true);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Id, Razon, Monto, Liquidado, Valor1, IdMov FROM NotasCredito WHERE IdDoc = ?"),
                              {llnIdNotaCredito});
    if (!q.next()) return;
    PonerCliente(q.value(0));
    txtRazon->setText(q.value(1).toString());
    txtMonto->setText(Dinero::desdeVariant(q.value(2)).aTexto(2));
    txtLiquidado->setText(Dinero::desdeVariant(q.value(3)).aTexto(2));
    lstDetalle = q.value(4).toString();
    dtpFecha->setDate(LeerFecha(ValorSql(QStringLiteral("SELECT Fecha FROM Movimientos WHERE IdMov = ?"), {q.value(5)})));
    LlenarDetalle();
}

bool frmNotaCreditoC::Enter(QObject* campo)
{
    if (campo == txtNum) {
        txtNum_Enter();
        return true;
    }
    if (campo == txtCliente) {
        // A loaded note keeps its client, so Enter goes on to the amount without a search.
        if (!lblEditar) txtCliente_Enter();
        else txtMonto->setFocus();
        return true;
    }
    return false;
}

void frmNotaCreditoC::txtNum_Enter()
{
    // `lblCargado` is also set once a client is taken, so Enter on the number can't load a stored
    // note over an entry in progress. Only ids above 0 load; 0 or the -1 of a cancelled list just
    // moves on to the client.
    if (!SegundoPlano && !lblCargado) {
        llnIdNotaCredito = BuscarNota(QStringLiteral("SELECT IdDoc FROM NotasCredito WHERE NDoc = ? AND Tipo = ? AND Estado = ?"),
                                      {codigos::TiposNota::Cliente, codigos::EstadosNota::Abierta}, 22);
        if (llnIdNotaCredito > 0) {
            CargarNota();
            lblNuevo = false;
            lblEditar = lblCargado = true;
            // Depends on `CargarNota` having just filled the field: "0.00" allows deletion,
            // "25.00" does not.
            btnEliminar->setEnabled(Dinero::desdeTexto(txtLiquidado->text()).esCero());
        }
    }
    txtCliente->setFocus();
}

void frmNotaCreditoC::txtCliente_Enter()
{
    // Unlocked before the search and locked again only after a choice, so a cancelled list leaves
    // a blank field that can be typed in.
    txtCliente->setReadOnly(false);
    QString texto = txtCliente->text();
    int id = -1;
    txtCliente->setText(BuscarEnLista(16, id, texto));
    llnIdCliente = id;
    if (id <= 0) {
        llnIdCliente = 0;
        txtCliente->clear();
        return;
    }
    if (SegundoPlano) txtRazon->setFocus();
    else txtMonto->setFocus();
    lblNuevo = lblSave = true;
    txtCliente->setReadOnly(true);
    lblCargado = true;
    txtNit->setText(ValorSql(QStringLiteral("SELECT Nit FROM Clientes WHERE IdCliente = ?"), {id}).toString());
    LlenarDetalle();
}

notas::NotaCredito frmNotaCreditoC::Nota() const
{
    return {codigos::TiposNota::Cliente, llnIdCliente, EnteroDeCampo(txtNum), Dinero::desdeTexto(txtMonto->text().trimmed()),
            txtRazon->text(), lstDetalle};
}

bool frmNotaCreditoC::ValidarNota()
{
    notas::DatosNota d;
    d.idDoc = llnIdNotaCredito;
    d.liquidado = Dinero::desdeTexto(txtLiquidado->text().trimmed());
    d.saldoAFavor = cySaldoAFavor;
    d.segundoPlano = SegundoPlano;
    return Validar(d, notas::ValidarNotaCredito);
}

void frmNotaCreditoC::Guardar() { GuardarCredito(llnIdNotaCredito, Nota()); }

void frmNotaCreditoC::btnAceptar_Click()
{
    AceptarCredito(QStringLiteral("¿Cliente?"), txtCliente, [this] { return ValidarNota(); }, [this] { Guardar(); });
}

void frmNotaCreditoC::btnEliminar_Click()
{
    EliminarNota(
        QStringLiteral("crédito"),
        [this](const QString& numero) {
            notas::EliminarNotaCredito(llnIdNotaCredito, QStringLiteral("Eliminación de nota de credito No.") + numero
                                                             + QStringLiteral(" del Cliente ") + txtCliente->text());
        },
        [](const ErrorBaseDatos&) { return QStringLiteral("Aviso"); });
}

bool ElegirNotaCreditoCliente(int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& nota)
{
    if (tipo != codigos::TiposNota::Cliente) return false;
    // A fresh form for every use: the menu's form never works for a caller.
    frmNotaCreditoC f;
    f.SegundoPlano = true;
    f.txtMonto->setText(Dinero::desdeTexto(monto).aTexto(2));
    // The amount can be changed only under a ceiling. A `tope` of 500 enables the field and
    // becomes the limit `ValidarNota` passes on; a `tope` of 0 keeps the caller's amount fixed and
    // sets no limit.
    f.txtMonto->setEnabled(nota.tope > 0);
    if (nota.tope > 0) f.cySaldoAFavor = Dinero::desdeDouble(nota.tope);
    if (nota.idFijo) {
        f.llnIdCliente = nota.id;
        f.txtCliente->setText(nota.nombre);
        f.txtCliente->setReadOnly(true);
        f.txtCliente->setEnabled(false); // its Enter would look another client up
        // `txtCliente_Enter` never runs for a fixed client, so the flags it would raise are set by
        // hand.
        f.lblSave = f.lblNuevo = f.lblEditar = true;
    }
    f.txtRazon->setText(razon);
    f.txtRazon->setReadOnly(true);
    f.lstDetalle = nota.detalle;
    f.LlenarDetalle();
    f.btnEliminar->hide();
    // On refusal or cancellation `nota` stays exactly as the caller passed it.
    if (MostrarModal(f) != QDialog::Accepted || f.Cancelo) return false;
    nota.id = f.llnIdCliente;
    nota.nombre = f.txtCliente->text();
    nota.nDoc = EnteroDeCampo(f.txtNum);
    nota.monto = f.txtMonto->text().trimmed();
    return true;
}

} // namespace zelbo
