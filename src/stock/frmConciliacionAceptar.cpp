// The movement screen's acceptance, its loads (sale, stored movement, count file) and the
// transfer-file export.

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoCaja.h"
#include "posting/PosteoSql.h"
#include "stock/ArchivoTraspaso.h"
#include "stock/frmConciliacion.h"
#include "ui/EntradasDialogo.h"
#include "ui/GridLineas.h"
#include "ui/frmMenu.h"

#include <QComboBox>
#include <QTime>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zelbo::conciliacion {

// Takes a snapshot of the controls and grid rows. btnAceptar_Click calls it only after the last
// change to the number box or lines, because later edits do not reach the copy.
Movimiento frmConciliacion::movimiento() const
{
    Movimiento mv;
    mv.clase = clase();
    mv.idPVenta = dcbOrigen->currentData().toInt();
    mv.pVenta = dcbOrigen->currentText();
    mv.idDocRg = dcbDocRg->currentData().toInt();
    mv.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    // A number that cannot be read counts as 0 here, while nDoc keeps what was typed. The type and
    // number are checked together, so changing either one affects the answer.
    mv.numeroPropuesto = propuesta_.Es(mv.idDocRg, mv.nDoc.Leido().value_or(0));
    mv.fecha = dtpFecha->date();
    mv.motivo = txtMotivo->text();
    mv.lineas = m()->lineas();
    // The loaded sale travels only with a client's return; for other kinds idVenta keeps its
    // default even if idVentaCargada_ is still set.
    if (mv.clase == Clase::DevolucionClientes) mv.idVenta = idVentaCargada_;
    return mv;
}

// The shown number comes in as a parameter because the box is overwritten first; an empty notice
// means there is nothing to tell the user.
void frmConciliacion::mostrarNumeroGuardado(qint64 mostrado, qint64 guardado)
{
    txtDocRg->setText(QString::number(guardado));
    if (const QString aviso = AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), mostrado, guardado); !aviso.isEmpty())
        MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Punto de Venta"));
}

// Checks run from motive to number to missing reference, and the first failure stops with the
// focus on its field where one applies. Rows are removed only after all of them pass, so a
// rejected movement keeps its grid as it was.
bool frmConciliacion::ValidarMovimiento()
{
    txtMotivo->setText(txtMotivo->text().trimmed());
    if (txtMotivo->text().isEmpty()) {
        MostrarMensaje(EsSalida(clase()) ? QStringLiteral("Motivo de Egreso.") : QStringLiteral("Motivo de Ingreso."), 32,
                       QStringLiteral("Punto de Venta"));
        txtMotivo->setFocus();
        return false;
    }
    // A blank number passes this test and is left to the question below; only text that is present
    // but unreadable is rejected.
    if (!LeerNumeroDocumento(txtDocRg->text()) && !txtDocRg->text().trimmed().isEmpty()) {
        MostrarMensaje(TextoNumeroInvalido(txtDocRg->text()), Estilo::Exclamacion, QStringLiteral("Punto de Venta"));
        txtDocRg->setFocus();
        return false;
    }
    if (dcbDocRg->currentData().toInt() != 1 && txtDocRg->text().trimmed().isEmpty()
        && MostrarMensaje(QStringLiteral("No hay un documento de referencia\r¿Desea continuar"), 36, QStringLiteral("Punto de Venta"))
               == Respuesta::No)
        return false;
    // Rows without a description are dropped here, so the movimiento() taken later for posting
    // carries only described lines.
    QVector<LineaGrid> quedan;
    for (const LineaGrid& l : m()->lineas())
        if (!l.celdas.value(cDescripcion).isEmpty()) quedan.append(l);
    m()->ponerLineas(quedan);
    return true;
}

// Everything the user can still cancel (validation, credit note or refund, serial numbers) comes
// before GuardarMovimiento, so an early return posts nothing through it. The screen is locked only
// after the posting succeeds; on a database error it stays open for another try.
void frmConciliacion::btnAceptar_Click()
{
    // An open cell editor holds text that is not yet in the model, so it is committed before any
    // line is read.
    if (mshMovPVenta->Editando()) mshMovPVenta->confirmarEdicion();
    const Clase c = clase();
    // A count has its own posting and leaves here, without ValidarMovimiento, notes, refunds or
    // serial capture.
    if (c == Clase::Ajuste) {
        const Movimiento mv = movimiento();
        Resultado r;
        try {
            r = GuardarAjuste(mv);
            lnIdMovActual = r.idMov;
            lnidmovpv = r.idMovPV;
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(posteo::TextoError(e), 16, QStringLiteral("Ajuste"));
            return;
        }
        bloquearAceptado();
        mostrarNumeroGuardado(mv.nDoc.Leido().value_or(0), r.nDoc);
        MostrarMensaje(QStringLiteral("Ajuste de Inventario \r\nrealizado con éxito."), 64, QString());
        return;
    }
    // An empty first description means there is nothing to post. The button is tested too, since a
    // loaded movement has it disabled.
    if (m()->celda(0, cDescripcion).isEmpty() || !btnAceptar->isEnabled()) return;
    if (!ValidarMovimiento()) return;

    const Dinero total = Dinero::desdeTexto(txtTotal->text());
    const QString razon = QStringLiteral("Devolución de Mercadería");
    std::optional<NotaDevolucion> nota;
    std::optional<ReembolsoEfectivo> reembolso;
    // A return worth zero skips the choice and is posted with neither note nor refund.
    if (c == Clase::DevolucionClientes && total > Dinero()) {
        const int opcion = ElegirOpcion(this, {QStringLiteral("Nota de Crédito"), QStringLiteral("Devolución Efectivo"),
                                               QStringLiteral("Cancelar")});
        // A negative result is treated like the Cancel entry, which is index 2.
        if (opcion < 0 || opcion == 2) return;
        if (opcion == 0) {
            NotaCreditoElegida elegida;
            elegida.detalle = DetalleNota(m()->lineas());
            if (!ElegirNotaCredito(2, total.aTexto(2), razon, elegida)) return;
            nota = NotaDevolucion{2, elegida.id, elegida.nDoc, total, razon, DetalleNota(m()->lineas())};
            // The receipt is stored under the note's number.
            txtDocRg->setText(QString::number(elegida.nDoc));
            // The number now comes from the note, so the proposal is marked as edited before
            // movimiento() asks whether the number was a proposed one.
            propuesta_.Editado();
        } else {
            // The dialog reads and writes this list by position, so the order matters: 0 is the
            // cash box, 1 the date, 2 the number, 3 the description, 4 the document type and 5 the
            // amount. Position 8 goes in as false and is read back as numeroPropuesto.
            QVariantList datos{0, QDate::currentDate(), 0, QStringLiteral("Egreso por devolución de mercadería"), 1, total.aVariant()};
            datos << QVariant() << false << false << true; // the total is shown, not typed over
            if (!DialogoEgresoCaja(datos)) return;
            ReembolsoEfectivo r;
            r.idCaja = datos.value(0).toInt();
            r.fecha = datos.value(1).toDate();
            r.nDoc = NumeroTecleado::DeValor(datos.value(2));
            r.descripcion = datos.value(3).toString();
            r.idDocRg = datos.value(4).toInt();
            r.numeroPropuesto = datos.value(8).toBool();
            // The refund is the movement's total, as the dialog showed it.
            r.monto = total;
            reembolso = r;
        }
    } else if (c == Clase::DevolucionProveedores && total > Dinero()) {
        // Unlike a client's note, a supplier's note leaves the number box alone and carries no
        // line detail.
        NotaCreditoElegida elegida;
        if (!ElegirNotaCredito(1, total.aTexto(2), razon, elegida)) return;
        nota = NotaDevolucion{1, elegida.id, elegida.nDoc, total, razon};
    }

    if (blNumerosDeSerie) {
        // A capture can remain from an earlier attempt that was cancelled or failed to post; it is
        // unloaded before being replaced.
        if (fNSerie) fNSerie->Descargar();
        fNSerie = existencias::CrearCapturaSeries(this);
        if (fNSerie) {
            fNSerie->NombreControl = QStringLiteral("mshMovPVenta");
            fNSerie->Formulario = this;
            fNSerie->colIdProducto = cIdProducto;
            fNSerie->colIdDerivado = cIdDerivado;
            fNSerie->colIdTipo = -1;
            fNSerie->Estado = EsSalida(c) ? 104 : 1;
            fNSerie->IdPVenta = qint16(dcbOrigen->currentData().toInt());
            fNSerie->IdMovPVBD = 0;
            fNSerie->Cancelo = false;
            fNSerie->CargarProductos();
            // The window opens only if CargarProductos found something to ask for; cancelling it
            // abandons the whole acceptance.
            if (fNSerie->CargarProd) {
                fNSerie->Mostrar();
                if (fNSerie->Cancelo) return;
            }
        }
    }

    qint64 nDocCaja = 0;
    // Taken after the note's number was written to the box, so a client's return is posted under
    // that number.
    const Movimiento mv = movimiento();
    qint64 guardado = mv.nDoc.Leido().value_or(0);
    try {
        // Note and refund are null unless chosen above, and at most one of them is set.
        const Resultado r = GuardarMovimiento(mv, fNSerie.get(), nota ? &*nota : nullptr, reembolso ? &*reembolso : nullptr);
        lnIdMovActual = r.idMov;
        if (EsSalida(c)) lnidmovpv = r.idMovPV;
        nDocCaja = r.nDocCaja;
        guardado = r.nDoc;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(posteo::TextoError(e), 16, QStringLiteral("Error"));
        return;
    }
    if (fNSerie) {
        // The serial lines are added to the grid after the posting, so they are not part of the
        // lines in mv. Series() has to be read before the capture is unloaded below.
        if (EsSalida(c) && fNSerie->CargarProd) {
            QVector<LineaGrid> l = m()->lineas();
            AgregarLineasSerie(l, fNSerie->Series());
            m()->ponerLineas(l);
        }
        fNSerie->Descargar();
        fNSerie.reset();
    }
    bloquearAceptado();
    // mv still holds the number from before the posting, which is what the stored one is compared
    // with.
    mostrarNumeroGuardado(mv.nDoc.Leido().value_or(0), guardado);
    if (reembolso) {
        // The cash refund has a number of its own, so it gets a separate notice.
        const QString aviso = AvisoNumeroEgreso(reembolso->nDoc.Leido().value_or(0), nDocCaja);
        if (!aviso.isEmpty()) MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Devolución Efectivo"));
    }
    MenuAcciones();
}

void frmConciliacion::btnCargar_Click()
{
    // Read before btnNuevo_Click resets the screen, so the branch follows the kind the user had
    // chosen.
    const Clase c = clase();
    btnNuevo_Click();
    if (c == Clase::Ajuste) {
        cargarArchivoConteo();
        return;
    }
    // This is the number left by the reset; it is put back when the search ends without a choice,
    // for which id stays at -1.
    const QString guardado = txtDocRg->text();
    int id = -1;
    if (c == Clase::DevolucionClientes) {
        QString texto = QStringLiteral("Ventas~Venta");
        BuscarEnLista(44, id, texto);
        if (id > 0) CargarVenta(id, 0);
        else txtDocRg->setText(guardado);
        return;
    }
    QString texto = TextoClase(c) + (c == Clase::Egreso ? QStringLiteral("~1") : QStringLiteral("~3"));
    QList<int> extra{0};
    const QString nDoc = BuscarEnLista(43, id, texto, extra);
    if (id < 0) {
        txtDocRg->setText(guardado);
        return;
    }
    btnNuevo_Click();
    const int i = dcbOrigen->findData(extra.value(0));
    // If the movement's point of sale is not in the combo, the current selection stays.
    if (i >= 0) dcbOrigen->setCurrentIndex(i);
    CargarMovimiento(id);
    if (txtDocRg->text().isEmpty()) txtDocRg->setText(nDoc);
    dcbDocRg->setEnabled(false);
    txtDocRg->setReadOnly(true);
    dcbOrigen->setEnabled(false);
    // A stored movement is for viewing only. The disabled button also tells ExportarTraspaso that
    // the movement is already saved.
    btnAceptar->setEnabled(false);
    txtProducto->setEnabled(false);
}

void frmConciliacion::cargarArchivoConteo()
{
    QString error;
    // The counting tool leaves its file in this workstation's data folder.
    const auto conteo = LeerArchivoConteo(stRutaDatos + QStringLiteral("OCAjuste.pvk"), error);
    // A failed read reports its error, whereas a readable file with no records ends silently.
    if (!conteo) {
        MostrarMensaje(error, 16, QStringLiteral("Ajuste de Inventario"));
        return;
    }
    if (conteo->isEmpty()) return;
    Dialogos().progresoMostrar(QStringLiteral("Generando archivo..."));
    const QTime inicio = QTime::currentTime();
    const int total = int(conteo->size());
    for (int i = 0; i < total; ++i) {
        lineas_->AgregarConteo((*conteo)[i]);
        const int hechas = i + 1;
        Dialogos().progresoValor(int(RedondeoBancario(100.0 * hechas / total)));
        // Average time per record multiplied by the records left, in whole milliseconds: 10 of 40
        // done in 2500 ms gives 250 * 30 = 7500, shown as 00:00:07. Counting from 1 avoids a
        // division by zero.
        const qint64 ms = inicio.msecsTo(QTime::currentTime()) / hechas * (total - hechas);
        Dialogos().progresoMostrar(QStringLiteral("Tiempo estimado: ") + QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss")));
    }
    Dialogos().progresoCerrar();
}

void frmConciliacion::ExportarTraspaso()
{
    // The Accept button serves as the saved flag: while it is enabled the movement is still open
    // and is not exported.
    if (btnAceptar->isEnabled()) {
        MostrarMensaje(QStringLiteral("Debe guardar antes de poder exportar."), 64, QStringLiteral("Egreso"));
        return;
    }
    // The proposed name joins type and number, so type "Egreso" with number 125 gives
    // "Egreso_125.pvk".
    const QString ruta = elegirArchivo(true, dcbDocRg->currentText() + QStringLiteral("_") + txtDocRg->text() + QStringLiteral(".pvk"),
                                       QStringLiteral("Archivos PVK (*.pvk)"));
    if (ruta.isEmpty()) return;
    stock::EncabezadoTraspaso e;
    e.fecha = dtpFecha->date();
    e.origen = dcbOrigen->currentText();
    e.documento = dcbDocRg->currentText();
    e.numero = txtDocRg->text();
    const QVector<stock::LineaTraspaso> filas = LineasTraspaso(m()->lineas());
    try {
        // The writer is created inside the try so that an ErrorTraspaso from opening, writing or
        // finishing reaches the same handler.
        stock::EscritorTraspaso escritor(ruta);
        escritor.encabezado(e);
        Dialogos().progresoMostrar(QStringLiteral("Generando archivo..."));
        const QTime inicio = QTime::currentTime();
        const int n = int(filas.size());
        for (int i = 1; i <= n; ++i) {
            escritor.linea(filas[i - 1]);
            Dialogos().progresoValor(int(RedondeoBancario(100.0 * i / n)));
            const qint64 ms = inicio.msecsTo(QTime::currentTime()) / i * (n - i);
            Dialogos().progresoMostrar(QStringLiteral("Tiempo estimado: ")
                                       + QTime(0, 0).addMSecs(int(ms)).toString(QStringLiteral("hh:mm:ss")));
        }
        // The file is finished after the last line and before success is announced; an error here
        // skips that message.
        escritor.terminar();
        Dialogos().progresoCerrar();
    } catch (const stock::ErrorTraspaso& error) {
        Dialogos().progresoCerrar();
        MostrarMensaje(error.mensaje(), 16, QStringLiteral("Egreso"));
        return;
    }
    MostrarMensaje(QStringLiteral("Exportación realizada con éxito."), 64, QString());
}

} // namespace zelbo::conciliacion
