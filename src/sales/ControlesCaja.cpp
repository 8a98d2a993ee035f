/*
 * Fills and reads the controls that several sales screens share. ConstruirCampos must run before
 * PonerCampos: it writes each custom field's column and IdCampo into the grid's "Tag", and
 * PonerCampos parses that text to place a client's values. LeerPantallaRecibo collects a receipt's
 * data by object name, and ElegirPlantilla lends the screen's settings to a document object and
 * takes them back changed.
 */
#include "sales/ControlesCaja.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "sales/DocumentoVenta.h"
#include "sales/ReciboTexto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>

namespace zelbo::caja {

void ConstruirCampos(QTableWidget& campos)
{
    // Going back to one column lets a second call rebuild the grid from scratch. Column 0 stays
    // free of fields.
    campos.setColumnCount(1);
    QString tag;
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdCampo, Descrip FROM Campos ORDER BY IdCampo"));
    while (c.next()) {
        // The column count before it grows is the new field's column: the first field, with
        // IdCampo 7 and description Zona, yields "2,11,C_Zona,1,7;".
        tag += QStringLiteral("2,11,C_") + c.value(1).toString().trimmed() + QLatin1Char(',') +
               QString::number(campos.columnCount()) + QLatin1Char(',') + c.value(0).toString() + QLatin1Char(';');
        campos.setColumnCount(campos.columnCount() + 1);
    }
    campos.setProperty("Tag", tag);
}

void PonerCampos(QTableWidget& campos, int idCliente)
{
    campos.clearContents();
    QString tag = campos.property("Tag").toString();
    const int n = mdlPrincipal::ContarCampos(tag, QStringLiteral(";"));
    for (int k = 1; k <= n; ++k) {
        const QString e = mdlPrincipal::ObtenerCampo(tag, QStringLiteral(";"), k);
        const int col = int(Val(mdlPrincipal::ObtenerCampo(e, QStringLiteral(","), 4)));
        const int idCampo = int(Val(mdlPrincipal::ObtenerCampo(e, QStringLiteral(","), 5)));
        // Skips entries pointing at column 0 or outside the grid.
        if (col <= 0 || col >= campos.columnCount()) continue;
        const QVariant dato =
            ValorSql(QStringLiteral("SELECT Dato FROM DatosCampos WHERE IdIdentidad = ? AND IdCampo = ?"), {idCliente, idCampo});
        if (dato.isValid()) campos.setItem(0, col, new QTableWidgetItem(dato.toString()));
    }
}

void LeerPantallaRecibo(const QWidget& p, ventas::DatosRecibo& d)
{
    const auto texto = [&](const char* nombre) {
        // A screen without the control yields an empty text, not an error.
        const auto* t = p.findChild<QLineEdit*>(QLatin1String(nombre));
        return t ? t->text() : QString();
    };
    const auto* doc = p.findChild<QComboBox*>(QStringLiteral("dcbDocRg"));
    d.documento = doc ? doc->currentText() : QString();
    d.numero = texto("txtDocRg");
    d.nombres = texto("txtNombres");
    d.apellidos = texto("txtApellidos");
    d.nit = texto("txtNit");
    d.direccion = texto("txtDireccion");
    d.telefono = texto("txtTelefono");
    d.lineas.clear();
    if (const auto* g = p.findChild<QTableWidget*>(QStringLiteral("mshVenta")))
        for (int f = 0; f < g->rowCount(); ++f) d.lineas.push_back({Celda(g, f, 0), Celda(g, f, 1), Celda(g, f, 2)});
}

void ElegirPlantilla(QWidget& pantalla, std::unique_ptr<ventas::DocumentoVenta>& documento, ventas::AjustesDocumento& ajustes,
                     QCheckBox& chkQuib, const QString& subclave)
{
    if (!documento) documento = std::make_unique<ventas::DocumentoVenta>(&pantalla);
    ventas::DocumentoVenta* d = documento.get();
    d->ajustes = ajustes;
    d->chkQuib = false;
    d->subclave = subclave;
    // The callback stays in the document after this call and holds chkQuib by reference, so the
    // check box must live as long as the document can call it.
    d->alCambiarQuib = [d, &chkQuib] {
        chkQuib.setText(d->captionQuib);
        chkQuib.setChecked(d->chkQuib);
    };
    d->ImprimirDocumento(1);
    // Copied back after the call, since the document works on its own copy of the settings.
    ajustes = d->ajustes;
}

} // namespace zelbo::caja
