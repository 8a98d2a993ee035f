// The client of the sale: the tax-number and name fields and loading the client into the sale.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "sales/frmClientesFast.h"
#include "search/frmLista.h"
#include "ui/Credito.h"
#include "ui/EntradasDialogo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <cmath>
#include <memory>

namespace zelbo {

using namespace ventas;

// Turns what is typed in the client fields into the sale's client. A key press there searches a
// list or hands the text to a frmClientesFast dialog, and the id found ends in DatosCliente, which
// fills the fields and stores the id and client type in venta_. A pick from the list first passes
// clienteDeLista. Two ids need care: -1 means nothing was chosen, and DatosCliente takes 0 for the
// final consumer, whom the sale stores as 1. ValidarVenta later refuses a sale whose client id is
// still 0, unless the station is set to fall back to 1.
bool frmVentas::modoTerminalCliente() const
{
    return blEquipoAutorizado && inCaja != 0 && !blCajaVentas;
}

// A client chosen in the list: the final consumer, or a client the credit check lets buy; a
// refused one leaves the sale's client and sends the user back to the field typed in.
void frmVentas::clienteDeLista(int id, QLineEdit* campo)
{
    // Id 1 goes to DatosCliente as 0, which writes the fixed final-consumer texts instead of
    // querying VWClientes and sets the id back to 1.
    if (id == 1) {
        venta_.lnIdClienteVenta = 1;
        DatosCliente(0);
    } else if (mdlPrincipal::VerificarCredito(id)) {
        venta_.lnIdClienteVenta = id;
        DatosCliente(id);
        alProductoPorModo();
    } else {
        campo->clear();
        if (campo->isEnabled() && campo->isVisible()) campo->setFocus();
    }
    // A refused client has just had its field cleared, so the focus stays there; otherwise the
    // entry moves on to the product.
    if (!campo->text().isEmpty()) alProducto();
}

// Enter opens a client search; another key starts a list lookup with that character. An id of 0
// from the list sends the text on to the dialog, and -1 leaves the client alone.
void frmVentas::txtCliente_KeyPress(int tecla, const QString& caracter)
{
    // Every use starts from a freshly loaded dialog.
    auto dialogo = std::make_unique<frmClientesFast>(this);
    if (tecla == 13) {
        dialogo->linVendedor = 0;
        const int id = pblEsRutero ? BuscarClienteVendedor(lnIdRutero) : BuscarCliente();
        if (id != -1) {
            venta_.lnIdClienteVenta = id;
            if (id == 1) {
                DatosCliente(0);
            } else {
                DatosCliente(id);
                alProductoPorModo();
            }
            alProducto();
        }
    } else {
        int id = 0;
        QString texto = caracter;
        txtCliente->setText(BuscarEnLista(36, id, texto));
        if (id == 0) {
            dialogo->VENTA = true;
            dialogo->txtNombres->setText(txtCliente->text());
            // The dialog is not shown from here: its own key handler runs as if Enter had been
            // pressed on the text, and the outcome is read from llnIdCliente and ClienteValido.
            qint16 enter = 13;
            dialogo->txtNombres_KeyPress(enter);
            if (dialogo->llnIdCliente != -1 && dialogo->ClienteValido) {
                DatosCliente(dialogo->llnIdCliente);
                alProducto();
            }
        } else if (id != -1) {
            clienteDeLista(id, txtCliente);
        }
    }
    if (venta_.totales.subtotal > Dinero()) CalcularTotales();
}

void frmVentas::txtNit_KeyPress(int tecla, const QString& caracter)
{
    auto dialogo = std::make_unique<frmClientesFast>(this);
    auto conducir = [&](const QString& texto) {
        qint16 enter = 13;
        // The label doubles as the mode switch: its text decides whether the entry is looked up as
        // a code or as a tax number.
        if (lblNit->text() == QStringLiteral("Código")) {
            dialogo->txtCodigo->setText(texto);
            dialogo->txtCodigo_KeyPress(enter);
        } else {
            dialogo->txtNit->setText(texto);
            dialogo->txtNit_KeyPress(enter);
        }
    };
    if (tecla == 13) {
        // With a name already filled in, Enter does nothing; cambiarNit clears both fields for
        // another client.
        if (!txtCliente->text().isEmpty()) return;
        conducir(txtNit->text());
        const int id = dialogo->llnIdCliente;
        // An id of 0 is taken without ClienteValido, because DatosCliente(0) makes it the final
        // consumer and replaces the 0 stored here with 1.
        if ((id != 1 && dialogo->ClienteValido) || id == 0) {
            venta_.lnIdClienteVenta = id;
            DatosCliente(id);
            lblNit->setText(QStringLiteral("Nit"));
            alProductoPorModo();
            alProducto();
        }
        return;
    }
    // The list reads the kind of search from this shared instance, so it is set before
    // BuscarEnLista runs.
    frmLista::instancia().stTipoB = lblNit->text();
    int id = 0;
    QString texto = caracter;
    txtNit->setText(BuscarEnLista(36, id, texto));
    if (id == 0) {
        conducir(txtNit->text());
        if (dialogo->llnIdCliente != -1 && dialogo->ClienteValido) {
            DatosCliente(dialogo->llnIdCliente);
            alProducto();
        }
    } else if (id != -1) {
        clienteDeLista(id, txtNit);
    }
}

void frmVentas::cambiarNit()
{
    if (pblREIMPRESION) return;
    if (lblNit->text() == QLatin1String("Nit")) lblNit->setText(QStringLiteral("Código"));
    else if (lblNit->text() == QStringLiteral("Código")) lblNit->setText(QStringLiteral("Nit"));
    txtNit->clear();
    txtCliente->clear();
    // With no client id, a changed search mode cannot leave the former client on the sale.
    venta_.lnIdClienteVenta = 0;
}

void frmVentas::DatosCliente(int lnIdCliente)
{
    // Kept from before the load, so that prices are worked out again only when the client's type
    // really changes.
    const int tipoAntes = venta_.lnIdTipoCliente;
    if (lnIdCliente != 0) {
        // The values below are read by position, from 0 for IdTipoC to 8 for Codigo; a column
        // added in the middle shifts them.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipoC, IdCliente, Nombres, Apellidos, Direccion, Tel, Nit, Cliente, "
                                                 "Codigo FROM VWClientes WHERE IdCliente = ?"),
                                  {lnIdCliente});
        // A client that is not there leaves the sale's client as it was.
        if (!q.next()) return;
        const QString nombres = q.value(2).toString();
        const QString apellidos = q.value(3).toString();
        txtNit->setText(q.value(6).toString());
        txtCliente->setText(nombres + QLatin1Char(' ') + apellidos);
        txtNombres->setText(nombres);
        txtApellidos->setText(apellidos);
        txtTelefono->setText(q.value(5).toString());
        txtDireccion->setText(q.value(4).toString());
        txtCodigo->setText(q.value(8).toString());
        venta_.lnIdTipoCliente = q.value(0).toInt();
        venta_.lnIdClienteVenta = q.value(1).toInt();
        lblNombre->setText(QStringLiteral("Cliente (") + q.value(7).toString() + QLatin1Char(')'));
        // A registered client's name is locked. The final consumer's stays editable, and
        // documentoConclusion sends whatever text the field holds.
        txtCliente->setReadOnly(true);
        stEmailCliente.clear();
        // Column 0 is skipped; the other headers carry their field id in UserRole. The table owns
        // the items set here, and the last value containing an @ becomes the e-mail address.
        for (int c = 1; c < mshCampos->columnCount(); ++c) {
            const int idCampo = mshCampos->horizontalHeaderItem(c)->data(Qt::UserRole).toInt();
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT Dato FROM DatosCampos WHERE IdIdentidad = ? AND IdCampo = ?"),
                                      {venta_.lnIdClienteVenta, idCampo});
            if (!d.next()) continue;
            const QString dato = d.value(0).toString();
            mshCampos->setItem(0, c, new QTableWidgetItem(dato));
            if (dato.contains(QLatin1Char('@'))) stEmailCliente = dato;
        }
        // Points are the sum of Debe less Haber over rows whose FechaV is today or later: 150 less
        // 30 shows 120. Ids 0 and 1 have none.
        if (!stPuntosCP.isEmpty() && lnIdCliente > 1) {
            const QVariant saldo = ValorSql(QStringLiteral("SELECT SUM(Debe) - SUM(Haber) FROM MovPuntos WHERE FechaV >= ? "
                                                           "AND IdCliente = ?"),
                                            {QDate::currentDate(), lnIdCliente});
            venta_.lnPuntosCliente = RedondeoBancario(Val(TextoValor(saldo)));
            lblPAcum->setText(QStringLiteral("Puntos: ") + QString::number(venta_.lnPuntosCliente));
            lblPAcum->show();
        }
    } else {
        lblNombre->setText(QStringLiteral("Cliente"));
        txtNit->setText(QStringLiteral("C/F"));
        txtCliente->setText(QStringLiteral("CONSUMIDOR FINAL"));
        txtNombres->setText(QStringLiteral("CONSUMIDOR"));
        txtApellidos->setText(QStringLiteral("FINAL"));
        txtDireccion->clear();
        txtTelefono->clear();
        venta_.lnIdClienteVenta = 1;
        venta_.lnIdTipoCliente = 1;
        txtCliente->setReadOnly(false);
    }
    if (venta_.lnIdTipoCliente != tipoAntes) RecalcularPrecios();
    lblNit->setText(QStringLiteral("Nit"));
    // With blClienteAlPie the client is asked for at the conclusion, so nothing is printed on
    // loading.
    if (modoTerminalCliente() && !blClienteAlPie) venta_.terminal()->ImprimirCliente();
}

} // namespace zelbo

namespace zelbo {

// A new sale: the entry state starts again; the client stays only when it is to be kept.
void frmVentas::limpiarEntrada()
{
    lnIdProductoSel = lnIdDerivadoSel = inTipoItemSel = 0;
    blCantidadCombo = false;
    blVentaCargada = false;
    stFormatoDesc = QStringLiteral("Q ###,###,##0.00");
    txtCantidad->hide();
    txtPrecio->hide();
    txtTotal->setReadOnly(true);
    if (chkConservar) return;
    for (QLineEdit* e : {txtNit, txtCliente, txtNombres, txtApellidos, txtTelefono, txtDireccion, txtCodigo}) e->clear();
    txtCliente->setReadOnly(false);
    lblNombre->setText(QStringLiteral("Cliente"));
    // takeItem hands the cell over to the caller, so it must be deleted here; an empty cell gives
    // null, which delete accepts.
    for (int c = 0; c < mshCampos->columnCount(); ++c) delete mshCampos->takeItem(0, c);
}

} // namespace zelbo
