/*
 * Handles credit notes from suppliers: a base screen that finds the supplier and the note, the
 * credit note form built on it, and a function that opens that form as a modal picker for a
 * caller. The supplier's id is settled first, then the number leads to lnIdDoc, and CargarNota
 * fills the form from it. These two ids and the new, editing and loaded flags are shared by the
 * steps and decide whether a lookup runs. In background mode the lookup is skipped, because the
 * caller supplies the amount and the reason.
 */
#include "accounts/frmNotaCredito.h"

#include "accounts/NotasProveedores.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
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

namespace zelbo {

// The derived form supplies what differs between kinds of note: the table, the number of its pick
// list and the rule function that ValidarNota passes on.
PantallaNotaProveedor::PantallaNotaProveedor(const QString& nombre, const QString& titulo, const QString& tabla, quint8 lista,
                                             notas::FallaNota (*reglas)(notas::DatosNota&), QWidget* parent)
    : PantallaNota(nombre, titulo, parent), tabla_(tabla), lista_(lista), reglas_(reglas)
{
    txtCliente->setObjectName(QStringLiteral("txtProveedor"));
    if (auto* s = findChild<QLabel*>(QStringLiteral("lblSubtitulo"))) s->setText(QStringLiteral("Proveedores"));
    lblManuales->hide();
    txtNit->hide();
    chkQuib->hide();
    btnPrint->hide();
    // textEdited is emitted only for typing, so the setText in txtProveedor_Enter does not wipe
    // the id it is about to set.
    connect(txtProveedor, &QLineEdit::textEdited, this, [this] {
        // A changed name forgets the supplier chosen for it.
        if (lblEditar || (lblNuevo && (txtProveedor->text().trimmed().isEmpty() || llnIdProveedor == 0))) {
            llnIdProveedor = 0;
            lblEditar = false;
        }
    });
}

void PantallaNotaProveedor::Inicio()
{
    IniciarNota(tabla_);
    txtNum->setText(QStringLiteral("0"));
    lnIdDoc = 0;
}

// True means the key was handled here. A supplier already chosen sends the focus on to the number;
// otherwise the search opens.
bool PantallaNotaProveedor::Enter(QObject* campo)
{
    if (campo == txtNum) {
        txtNum_Enter();
        return true;
    }
    if (campo == txtProveedor) {
        if (llnIdProveedor != 0) txtNum->setFocus();
        else txtProveedor_Enter();
        return true;
    }
    return false;
}

// Only a positive id counts as a choice; anything else leaves the id at 0 and the focus where it
// was. After a choice the name is locked, so it cannot drift from the id.
void PantallaNotaProveedor::txtProveedor_Enter()
{
    QString texto = txtProveedor->text();
    int id = -1;
    txtProveedor->setText(BuscarEnLista(1, id, texto));
    llnIdProveedor = id > 0 ? id : 0;
    if (llnIdProveedor == 0) return;
    txtProveedor->setReadOnly(true);
    lblNuevo = true;
    lblCargado = true;
    txtNum->setFocus();
}

// A typed number, say 15, is looked up together with the supplier and the note type, since the
// number alone may not identify one note. Number 0 with a supplier chosen opens the pick list
// instead. While a loaded note is being edited, or in background mode, the lookup is skipped and
// only the focus moves.
void PantallaNotaProveedor::txtNum_Enter()
{
    if (!SegundoPlano && !lblEditar && !txtProveedor->text().trimmed().isEmpty()) {
        const qint64 numero = EnteroDeCampo(txtNum);
        if (numero != 0 || llnIdProveedor == 0) {
            lnIdDoc = ValorSql(QStringLiteral("SELECT IdDoc FROM ") + tabla_ + QStringLiteral(" WHERE NDoc = ? AND Id = ? AND Tipo = ?"),
                               {numero, llnIdProveedor, codigos::TiposNota::Proveedor})
                          .toInt();
            CargarNota();
        } else {
            QString texto = QString::number(llnIdProveedor);
            int id = -1;
            const QString elegido = BuscarEnLista(lista_, id, texto);
            // This can leave -1 in lnIdDoc when nothing was picked; ValidarNota turns it into 0
            // before the rules see it.
            lnIdDoc = id;
            if (id == -1) {
                txtNum->setText(QStringLiteral("0"));
            } else if (id > 0) {
                txtNum->setText(elegido);
                CargarNota();
            }
        }
    }
    (SegundoPlano ? txtLiquidado : txtMonto)->setFocus();
}

bool PantallaNotaProveedor::ValidarNota()
{
    notas::DatosNota d;
    d.idDoc = lnIdDoc > 0 ? lnIdDoc : 0;
    d.liquidado = Dinero::desdeTexto(txtLiquidado->text().trimmed());
    d.segundoPlano = SegundoPlano;
    return Validar(d, reglas_);
}

frmNotaCredito::frmNotaCredito(QWidget* parent)
    : PantallaNotaProveedor(QStringLiteral("frmNotaCredito"), QStringLiteral("Notas de Crédito"), QStringLiteral("NotasCredito"), 21,
                            notas::ValidarNotaCreditoProveedor, parent)
{
    dtpFecha->hide();
    QGridLayout* g = cuerpo;
    g->addWidget(Rotulo(this, "lblNombres", QStringLiteral("Proveedor")), 0, 0);
    g->addWidget(Rotulo(this, "Label2", QStringLiteral(" No.")), 0, 2);
    g->addWidget(txtProveedor, 1, 0, 1, 2);
    g->addWidget(txtNum, 1, 2);
    g->addWidget(Rotulo(this, "Label1", QStringLiteral("Monto")), 2, 0);
    g->addWidget(Rotulo(this, "Label3", QStringLiteral("Liquidado")), 2, 2);
    g->addWidget(txtMonto, 3, 0);
    g->addWidget(txtLiquidado, 3, 2);
    g->addWidget(Rotulo(this, "lblDescrip", QStringLiteral("Razón")), 4, 0);
    g->addWidget(txtRazon, 5, 0, 1, 3);
    g->addWidget(btnEliminar, 6, 0);
    g->addWidget(btnAceptar, 6, 1);
    g->addWidget(btnCancelar, 6, 2);
    // Tab goes from the amount straight to the reason, passing over the settled amount beside it.
    setTabOrder(txtProveedor, txtNum);
    setTabOrder(txtNum, txtMonto);
    setTabOrder(txtMonto, txtRazon);
    focoCancelar = txtProveedor;
    Terminar(false);
}

// When no row matches, the fields and flags stay as they are, so the entry goes on as a new note,
// but the supplier is already locked. When one does, lblEditar keeps txtNum_Enter from looking it
// up again.
void frmNotaCredito::CargarNota()
{
    txtProveedor->setReadOnly(true);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Razon, Monto, Liquidado FROM NotasCredito WHERE IdDoc = ?"), {lnIdDoc});
    if (!q.next()) return;
    txtRazon->setText(q.value(0).toString());
    txtMonto->setText(Dinero::desdeVariant(q.value(1)).aTexto(2));
    // Tested at four decimals but shown with two: 0.004 appears as 0.00 and still blocks deletion,
    // while 0.00004 rounds to zero and allows it.
    const Dinero liquidado = Dinero::desdeVariant(q.value(2)).redondeado(4);
    txtLiquidado->setText(liquidado.aTexto(2));
    lblEditar = lblCargado = true;
    lblNuevo = false;
    // A note already applied stays: deleting it would orphan its uses.
    btnEliminar->setEnabled(liquidado.esCero());
}

// The values are matched by position, so their order has to follow the fields of NotaCredito.
notas::NotaCredito frmNotaCredito::Nota() const
{
    return {codigos::TiposNota::Proveedor, llnIdProveedor, EnteroDeCampo(txtNum), Dinero::desdeTexto(txtMonto->text().trimmed()),
            txtRazon->text(), QString()};
}

void frmNotaCredito::Guardar() { GuardarCredito(lnIdDoc, Nota()); }

void frmNotaCredito::btnAceptar_Click()
{
    AceptarCredito(QStringLiteral("¿Proveedor?"), txtProveedor, [this] { return ValidarNota(); }, [this] { Guardar(); });
}

// The reason given for the deletion carries the number and the supplier's name as text, so it can
// be understood without the note itself.
void frmNotaCredito::btnEliminar_Click()
{
    EliminarNota(
        QStringLiteral("crédito"),
        [this](const QString& numero) {
            notas::EliminarNotaCredito(lnIdDoc, QStringLiteral("Eliminación de nota de credito No.") + numero
                                                    + QStringLiteral(" del proveedor ") + txtProveedor->text());
        },
        [](const ErrorBaseDatos&) { return QStringLiteral("Aviso"); });
}

// The caller's nota is written only after acceptance, so a cancelled form, or a tipo other than
// Proveedor, leaves it unchanged. The form lives on the stack until the return, which lets its
// fields be read once it has closed.
bool ElegirNotaCreditoProveedor(int tipo, const QString& monto, const QString& razon, NotaCreditoElegida& nota)
{
    if (tipo != codigos::TiposNota::Proveedor) return false;
    // A fresh form for every use: the menu's form never works for a caller.
    frmNotaCredito f;
    f.SegundoPlano = true;
    // The amount is normalised to two decimals, 12.5 becoming 12.50, and then locked, because it
    // belongs to the caller's operation.
    f.txtMonto->setText(Dinero::desdeTexto(monto).aTexto(2));
    f.txtMonto->setEnabled(false);
    // The caller stores its own reason with the note.
    f.txtRazon->setText(razon);
    f.txtRazon->setReadOnly(true);
    f.btnEliminar->hide();
    if (MostrarModal(f) != QDialog::Accepted || f.Cancelo) return false;
    nota.id = f.llnIdProveedor;
    nota.nombre = f.txtProveedor->text();
    nota.nDoc = EnteroDeCampo(f.txtNum);
    return true;
}

} // namespace zelbo
