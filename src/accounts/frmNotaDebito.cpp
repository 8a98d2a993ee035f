/*
 * Takes in a new supplier debit note, or shows a stored one for deletion. The base class does the
 * look-ups, using the table name, list number and rule function given to its constructor, and
 * calls back into `CargarNota` with `lnIdDoc` set. Accepting goes through `lblSave`,
 * `ValidarNota`, `Guardar` and `Guardada` in that order, and loading a note switches the accept
 * button off.
 */
#include "accounts/frmNotaDebito.h"

#include "accounts/NotasProveedores.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"
#include "ui/CampoNumero.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo {

frmNotaDebito::frmNotaDebito(QWidget* parent)
    : PantallaNotaProveedor(QStringLiteral("frmNotaDebito"), QStringLiteral("Notas de Débito"), QStringLiteral("NotasDebito"), 46,
                            notas::ValidarNotaDebitoProveedor, parent)
{
    QGridLayout* g = cuerpo;
    g->addWidget(dtpFecha, 0, 2);
    g->addWidget(Rotulo(this, "lblNombres", QStringLiteral("Proveedor")), 1, 0);
    g->addWidget(Rotulo(this, "Label2", QStringLiteral(" No.")), 1, 2);
    g->addWidget(txtProveedor, 2, 0, 1, 2);
    g->addWidget(txtNum, 2, 2);
    g->addWidget(Rotulo(this, "Label1", QStringLiteral("Monto")), 3, 0);
    g->addWidget(Rotulo(this, "Label3", QStringLiteral("Liquidado")), 3, 2);
    g->addWidget(txtMonto, 4, 0);
    g->addWidget(txtLiquidado, 4, 2);
    g->addWidget(Rotulo(this, "lblDescrip", QStringLiteral("Razón")), 5, 0);
    g->addWidget(txtRazon, 6, 0, 1, 3);
    g->addWidget(btnEliminar, 7, 0);
    g->addWidget(btnAceptar, 7, 1);
    g->addWidget(btnCancelar, 7, 2);
    setTabOrder(txtProveedor, txtNum);
    setTabOrder(txtNum, txtMonto);
    setTabOrder(txtMonto, txtRazon);
    focoCancelar = txtProveedor;
    // Today is only the starting value; `Inicio` then carries the date over from one note to the
    // next.
    dtpFecha->setDate(QDate::currentDate());
    Terminar(false);
}

void frmNotaDebito::Inicio()
{
    // Clearing keeps the date: a new note takes the one last shown unless the user changes it.
    const QDate fecha = dtpFecha->date();
    PantallaNotaProveedor::Inicio();
    dtpFecha->setDate(fecha);
}

void frmNotaDebito::CargarNota()
{
    txtProveedor->setReadOnly(true);
    // The settled amount is derived from the payable: an amount of 100.00 with a balance of 60.00
    // shows 40.00, and the rounding drops floating-point residue. Without a payable the join gives
    // no row, and the method returns before it sets any flag.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(c.Monto - c.Saldo, 4), c.Fecha, n.Razon, n.Monto FROM NotasDebito n "
                                             "JOIN CuentasP c ON c.IdMov = n.IdMov WHERE n.IdDoc = ?"),
                              {lnIdDoc});
    if (!q.next()) return;
    txtRazon->setText(q.value(2).toString());
    txtMonto->setText(Dinero::desdeVariant(q.value(3)).aTexto(2));
    txtLiquidado->setText(Dinero::desdeVariant(q.value(0)).aTexto(2));
    dtpFecha->setDate(LeerFecha(q.value(1)));
    lblEditar = lblCargado = true;
    lblNuevo = false;
    // Enabled even when part is already paid; the refusal then comes as an error from
    // `EliminarNotaDebito`.
    btnEliminar->setEnabled(true);
    // A stored note is only shown or deleted.
    btnAceptar->setEnabled(false);
}

void frmNotaDebito::Guardar()
{
    // Built once, outside the retried block, so each attempt stores the same values.
    notas::NotaDebito n{codigos::TiposNota::Proveedor, llnIdProveedor, EnteroDeCampo(txtNum),
                        Dinero::desdeTexto(txtMonto->text().trimmed()), txtRazon->text(), dtpFecha->date()};
    // The block may run more than once, so it opens its own transaction each time and sets the
    // members only after `confirmar`; a failed attempt leaves `llnIdMov` and `lnIdDoc` untouched.
    // The movement row comes first because the note needs its id.
    posteo::ReintentarSiChoca([&] {
        Transaccion t;
        const int idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Notas),
                                                      QStringLiteral("Creación de Nota de Débito  No. ") + QString::number(n.nDoc));
        const int idDoc = notas::GuardarNotaDebito(idMov, n);
        t.confirmar();
        llnIdMov = idMov;
        lnIdDoc = idDoc;
    });
}

void frmNotaDebito::btnAceptar_Click()
{
    // The method is public and can be called without a click, so it tests the button state itself.
    if (!btnAceptar->isEnabled()) return;
    if (!lblSave) {
        txtProveedor->setFocus();
        return;
    }
    try {
        if (!ValidarNota()) return;
        Guardar();
    } catch (const ErrorBaseDatos& e) {
        MostrarError(e);
        return;
    }
    Guardada(QStringLiteral("Nota de Débito ingresada con éxito."), QStringLiteral("Nota de Débito"));
}

void frmNotaDebito::btnEliminar_Click()
{
    EliminarNota(
        QStringLiteral("Débito"),
        [this](const QString& numero) {
            notas::EliminarNotaDebito(lnIdDoc, QStringLiteral("Eliminación de nota de Debito No.") + numero
                                                   + QStringLiteral(" del proveedor ") + txtProveedor->text());
        },
        [](const ErrorBaseDatos& e) {
            // The title depends on how the error text begins; if that wording changes in the
            // posting code, the title falls back to "Aviso".
            return e.descripcion.startsWith(QStringLiteral("La Nota de Débito ya ha sido Abonado")) ? QStringLiteral("IMPOSIBLE ELIMINAR")
                                                                                                    : QStringLiteral("Aviso");
        });
}

} // namespace zelbo
