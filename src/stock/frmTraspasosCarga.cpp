// Loads of the transfer screen (an earlier transfer shown again, a service order's parts) and
// its printed document.

#include "stock/frmTraspasos.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/Preferencias.h"
#include "posting/CambioOrden.h"
#include "schema/Codigos.h"
#include "stock/DocumentoTraspaso.h"
#include "ui/EntradasDialogo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo {

using namespace traspasos;

namespace {

// Print settings are kept per document name, so leerImpresion and btnPrint_Click must both build
// the key here or they would address different entries.
QString subclaveDocumento(const QString& documento) { return QStringLiteral("Traspasos\\") + documento; }

// Selects by the id stored with each item; findData gives -1 for an id that is not in the list,
// and the selection then stays as it was.
void elegirDato(QComboBox* c, int id)
{
    const int i = c->findData(id);
    if (i >= 0) c->setCurrentIndex(i);
}

} // namespace

// Egresos searches for an earlier transfer and shows it again; any other document type searches
// for a service order and turns its parts into new lines. Only the first path ends in
// congelar(true).
void frmTraspasos::btnCargar_Click()
{
    // Held so that a search without a choice can put the number back into the field.
    const QString numero = txtDocRg->text();
    int id = -1;
    QList<int> extra;
    if (byTipoD == codigos::TiposDocumento::Egresos) {
        QString texto = QStringLiteral("Traspasos~2");
        // The search returns the origin and the destination of the chosen transfer in these two
        // places, in that order.
        extra = {0, 0};
        BuscarEnLista(43, id, texto, extra);
    } else {
        QString texto = QStringLiteral("Traspaso");
        BuscarEnLista(42, id, texto);
    }
    lnIdMovPVCarga = id;
    if (id <= 0) {
        txtDocRg->setText(numero);
        return;
    }
    // Clearing waits until something has been chosen, so a cancelled search leaves the lines on
    // screen alone.
    LimpiarTraspaso();
    if (byTipoD != codigos::TiposDocumento::Egresos) {
        lnIdOrdenServicio = id;
        CargarOrdenServicio(id);
        return;
    }
    elegirDato(dcbOrigen, extra.value(0));
    elegirDato(dcbDestino, extra.value(1));
    CargarTraspaso(id);
    // Needs CargarTraspaso to have run: that call sets lnIdMovTraspaso and creates the rows the
    // serials are attached to.
    if (blNumerosDeSerie) CargarSeriesTraspaso(lnIdMovTraspaso);
    AjustarDescripciones();
    congelar(true);
}

// Rebuilds the grid from the lots stored with the movement, without asking for present stock. One
// stored line can become several rows, one for each piece of each lot.
void frmTraspasos::CargarTraspaso(int IdMovPV)
{
    if (IdMovPV <= 0) return;
    // Raised for the whole load: while it is set, Producto and Derivado skip their stock checks.
    // It has to be lowered again on the way out.
    blCargando = true;
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMov, Motivo, NDoc FROM MovPVenta WHERE IdMovPV = ?"), {IdMovPV});
        if (q.next()) {
            lnIdMovTraspaso = q.value(0).toInt();
            txtMotivo->setText(q.value(1).toString());
            txtDocRg->setText(QString::number(q.value(2).toLongLong()));
        }
    }
    // The lots are read out completely first, so their query is finished before the loop below
    // starts its own queries for each of them.
    struct Parte {
        int idProducto, idLote;
        double cantidad, uBase;
    };
    QVector<Parte> partes;
    {
        // Each lot of a stored line shows its own quantity.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT DetalleMovPVenta.IdProducto, MovPVLote.IdLote, MovPVLote.Cantidad, Productos.UBase "
                                                 "FROM DetalleMovPVenta JOIN MovPVLote ON MovPVLote.IdDetMovPV = DetalleMovPVenta.IdDetMovPV "
                                                 "JOIN Productos ON Productos.IdProducto = DetalleMovPVenta.IdProducto "
                                                 "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY DetalleMovPVenta.IdDetMovPV, MovPVLote.IdLote"),
                                  {IdMovPV});
        while (q.next()) partes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()});
    }
    for (const Parte& p : partes) {
        QVector<Presentacion> presentaciones;
        // The product's presentations and their sizes, from which PartirCantidad makes up the
        // lot's quantity together with UBase. A piece with idDerivado 0 is the product itself.
        QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDerivado, Cantidad FROM Derivados WHERE IdProducto = ? ORDER BY IdDerivado"),
                                  {p.idProducto});
        while (d.next()) presentaciones.append({d.value(0).toInt(), d.value(1).toDouble()});
        for (const PiezaCarga& pieza : PartirCantidad(p.cantidad, p.uBase, presentaciones))
            cargarLinea(p.idProducto, pieza.idDerivado, p.idLote, pieza.cantidad);
    }
    // Once at the end is enough, because cargarLinea only fills the amount of its own row.
    CalcularTotal();
    blCargando = false;
}

// Writes one row straight from the catalogue. It makes no stock check and shows no message, unlike
// Producto and Derivado, because the goods have already moved.
void frmTraspasos::cargarLinea(int idProducto, int idDerivado, int idLote, double cantidad)
{
    // Both queries return the same eight columns in the same order, so the code below serves
    // either. A presentation's cost is its share of the product's: cost 24 with UBase 12 and a
    // presentation of 6 gives 24 * 6 / 12 = 12. The CASE keeps a UBase of 0 from dividing.
    QSqlQuery q = idDerivado == 0
        ? EjecutarSql(QStringLiteral("SELECT Productos.Producto, Productos.Descripcion, Productos.Costo, Productos.UBase, Productos.Codigo, "
                                     "Productos.CodBar, Lotes.Lote, Lotes.FechaV FROM Productos LEFT JOIN Lotes ON Lotes.IdLote = ? "
                                     "WHERE Productos.IdProducto = ?"),
                      {idLote, idProducto})
        : EjecutarSql(QStringLiteral("SELECT Derivados.Derivado, Productos.Descripcion, Productos.Costo * Derivados.Cantidad / "
                                     "CASE WHEN Productos.UBase > 0 THEN Productos.UBase ELSE 1 END, Derivados.Cantidad, "
                                     "Derivados.Codigo, Derivados.CodBar, '', NULL FROM Derivados JOIN Productos "
                                     "ON Productos.IdProducto = Derivados.IdProducto WHERE Derivados.IdDerivado = ?"),
                      {idDerivado});
    if (!q.next()) return;
    inFila = mshMovPVenta->FilaDestino();
    auto poner = [this](int c, const QString& t) { m()->ponerCelda(inFila, c, t); };
    // Six decimals, then the loop drops trailing zeros and a bare point: 2.5 goes from 2.500000 to
    // 2.5, and 10 from 10.000000 to 10. Requiring a point in the text protects the zero of 10.
    QString cant = QString::number(cantidad, 'f', 6);
    while (cant.contains('.') && (cant.endsWith('0') || cant.endsWith('.'))) cant.chop(1);
    poner(col::Cantidad, cant);
    poner(col::Descripcion, q.value(0).toString());
    poner(col::DescLarga, q.value(1).toString());
    const Dinero costo = Dinero::desdeDouble(q.value(2).toDouble());
    if (blVerCosto) {
        poner(col::Costo, TextoMonto(costo));
        poner(col::Importe, TextoMonto(costo * cantidad));
    }
    poner(col::IdProducto, QString::number(idProducto));
    poner(col::Unidades, TextoValor(q.value(3)));
    poner(col::Codigo, q.value(4).toString());
    poner(col::CodBar, q.value(5).toString());
    // Lot id 1 stands for no particular lot, so only higher ids show a lot name.
    poner(col::Lote, idDerivado == 0 && idLote > 1 ? q.value(6).toString() : QString());
    const QDate fv = LeerFecha(q.value(7));
    poner(col::FechaV, fv.isValid() ? TextoFecha(fv) : QString());
    // A presentation row carries lot id 1 whichever lot its piece came from, as the rows made by
    // Derivado do.
    poner(col::IdLote, QString::number(idDerivado == 0 ? idLote : 1));
    poner(col::IdDerivado, QString::number(idDerivado));
    poner(col::Marca, QStringLiteral("1"));
}

// Appends each serial, or serial range, of the stored movement to the series cell of a matching
// row. The rows must already be in the grid.
void frmTraspasos::CargarSeriesTraspaso(int IdMov)
{
    // The origin header always carries the serials of a transfer.
    const int idMovPV = ValorSql(QStringLiteral("SELECT IdMovPV FROM MovPVenta WHERE IdMov = ? AND TipoM = 2 ORDER BY IdMovPV LIMIT 1"), {IdMov})
                            .toInt();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NSerie.IdProducto, NSerie.IdDerivado, NSerie.NSerie, NSerie.NSerieFin FROM DetalleMovPVenta "
                                             "JOIN MovPVNSerie ON MovPVNSerie.IdDetMovPV = DetalleMovPVenta.IdDetMovPV "
                                             "JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie WHERE DetalleMovPVenta.IdMovPV = ? "
                                             "ORDER BY DetalleMovPVenta.IdDetMovPV, NSerie.NSerie"),
                              {idMovPV});
    while (q.next()) {
        const int idProducto = q.value(0).toInt();
        const int idDerivado = q.value(1).toInt();
        for (int f = 0; f < m()->rowCount(); ++f) {
            // A serial belongs to a product and presentation together; the test for an empty id
            // cell keeps blank rows from matching.
            if (int(m()->numero(f, col::IdProducto)) != idProducto || int(m()->numero(f, col::IdDerivado)) != idDerivado
                || m()->celda(f, col::IdProducto).isEmpty())
                continue;
            if (m()->numero(f, col::Unidades) != 0)
                m()->ponerCelda(f, col::Series, m()->celda(f, col::Series)
                                                    + TextoSerieCargada(stEtiquetaNSerie, q.value(2).toString(), q.value(3).toString()));
            // Stops at the first matching row, so a product spread over several lots shows each
            // serial once and not in every one of its rows.
            break;
        }
    }
}

// Adds the order's parts through the same adders as typed entry, so each is checked against the
// stock of the chosen origin. A part that fails its check shows a message and makes no line, and
// the rest go on.
void frmTraspasos::CargarOrdenServicio(int IdOrdenServicio)
{
    struct Parte {
        int idProducto, idDerivado;
        double cantidad;
    };
    QVector<Parte> partes;
    // Read before the parts: a transfer stored in between then fails its claim.
    lnIdMovPVOrden = ValorSql(QStringLiteral("SELECT COALESCE(IdMovPV, 0) FROM OrdenesServicio WHERE IdOrdenServicio = ?"),
                              {IdOrdenServicio})
                         .toInt();
    lnCambioOrden = posteo::CambioOrden(IdOrdenServicio);
    {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdServicio, IdDerivado, Cantidad FROM ServiciosOrdenS WHERE IdTipo = 1 "
                                                 "AND IdEstado = 0 AND IdOrdenServicio = ? ORDER BY IdServicio, IdDerivado"),
                                  {IdOrdenServicio});
        while (q.next()) partes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()});
    }
    for (const Parte& p : partes) {
        if (p.cantidad <= 0) continue;
        if (p.idDerivado != 0) {
            // A presentation is not spread over lots: it becomes one row with its rounded
            // quantity.
            Derivado(p.idProducto, p.idDerivado, double(RedondeoBancario(p.cantidad)));
            continue;
        }
        // Switches Producto to spreading: a part of 5 over lots holding 3 and 4 gives rows of 3
        // and 2. It must return to 0 straight after the call, or the next typed product would be
        // spread as well.
        repartir_ = p.cantidad;
        Producto(p.idProducto, p.cantidad);
        repartir_ = 0;
    }
    btnCargar->setEnabled(false);
    QSqlQuery o = EjecutarSql(QStringLiteral("SELECT IdDocRg, NDoc, IdPVenta FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {IdOrdenServicio});
    if (o.next()) {
        {
            // Keeps the change of document from notifying its handlers, since the number is taken
            // from the order just below.
            const QSignalBlocker b(dcbDocRg);
            elegirDato(dcbDocRg, o.value(0).toInt());
        }
        txtDocRg->setText(QString::number(o.value(1).toLongLong()));
        NumeroCargado();
        lblCargar->setText(dcbDocRg->currentText() + QLatin1Char(' ') + txtDocRg->text());
        elegirDato(dcbDestino, o.value(2).toInt());
    }
    // Comes after the destination has been selected, because the text names both ends.
    txtMotivo->setText(QStringLiteral("Traspaso de ") + dcbOrigen->currentText() + QStringLiteral(" a ") + dcbDestino->currentText());
    CargarDocumentos();
}

// --- The document --------------------------------------------------------------------------------

void frmTraspasos::leerImpresion()
{
    // Reads the settings of the document now selected; btnPrint_Click and AjustarDescripciones
    // work from the result.
    impresion = LeerImpresion(subclaveDocumento(dcbDocRg->currentText()), chkQuib, plantilla::DocumentoInicial::Traspaso);
}

void frmTraspasos::btnPrint_Click()
{
    ImprimirOElegir(this, impresion, chkQuib, subclaveDocumento(dcbDocRg->currentText()), elegirArchivo);
}

// Fits the descriptions to the grid element of the print layout. Returns false, with the lines
// unchanged, when the document type has no layout file.
bool frmTraspasos::AjustarDescripciones()
{
    if (impresion.archivo.isEmpty()) return false;
    ElementoDescripcion e;
    LeerElementoDescripcion(impresion.archivo, QStringLiteral("mshMovPVenta"), e);
    // Works on a local copy of all the lines, which reaches the grid only through ponerLineas.
    QVector<LineaGrid> lineas = m()->lineas();
    // The qualifier is required: inside this method the plain name finds the member itself, which
    // takes no arguments.
    traspasos::AjustarDescripciones(lineas, e, blDescripcionPS, blSoloDescripcion);
    m()->ponerLineas(lineas);
    return true;
}

} // namespace zelbo
