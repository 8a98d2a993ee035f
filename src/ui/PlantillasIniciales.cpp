/*
 * Builds the starting document layouts and writes them as files. A builder sets the page header
 * and then appends elements given in centimetres, converting them to the layout's whole units; the
 * functions for priced documents, receipts, stock documents and cheques place their elements
 * through it and hand back the finished layout. Installing walks the list of documents, skips the
 * files already there and stores the rest in the given folder. The lookup at printing time goes by
 * the same file names and builds nothing. Control names and column numbers must match the screens,
 * because the renderer finds the values through them.
 */
#include "ui/PlantillasIniciales.h"

#include "core/Globales.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace zelbo::plantilla {

namespace {

// Layout fields are text, so a number is rounded to the nearest whole unit on its way in.
QString n(double v) { return QString::number(qRound(v)); }
// Measures stay in centimetres until the builder's constructor or agregar() converts them;
// converting earlier would scale them twice.
double cm(double v) { return v * kUnidadesPorCm; }

// Elements are kept in the order they are added. The renderer draws them in that order, so a later
// one covers an earlier one where they meet.
struct Constructor {
    Plantilla p;

    Constructor(double anchoCm, double altoCm, const QString& pantalla)
    {
        Linea& c = p.encabezado;
        c.fijarCampo(Encabezado::Ancho, n(cm(anchoCm)));
        c.fijarCampo(Encabezado::Alto, n(cm(altoCm)));
        // Lists run on to further sheets rather than dropping lines.
        c.fijarCampo(Encabezado::MultiplesHojas, QStringLiteral("1"));
        c.fijarCampo(Encabezado::Formulario, pantalla);
        c.fijarCampo(Encabezado::DetalleLimitado, QStringLiteral("0"));
        c.fijarCampo(Encabezado::Bloqueado, QStringLiteral("0"));
    }

    // The digits of `estilo` switch bold, italic and underline; the fourth is "0" when text wraps
    // within the width. Alignment is 0 left, 1 right, 2 centred.
    void agregar(const QString& texto, double x, double y, double ancho, int puntos, const QString& estilo,
                 QStringList lista, int alineacion = 0)
    {
        // Item numbers count from one and list positions from zero. The list must already reach
        // this position, which the padding in items() provides.
        lista[Item::Ancho - 1] = n(cm(ancho));
        p.elementos.push_back(CrearLinea({texto, n(cm(x)), n(cm(y)), QStringLiteral("Arial"), QString::number(puntos),
                                          n(cm(0.6)), QString::number(alineacion), QString(), estilo},
                                         lista));
    }
    // Class "1" is a single element and "2" a column of a list. Link "2" binds the element to
    // `control`; with "1" it stands on its own. `indice` is the grid column and matters to lists.
    static QStringList items(const QString& clase, const QString& enlace, const QString& filas, const QString& tipo,
                             const QString& indice, const QString& control)
    {
        // The list is padded with empty fields so that later ones, such as the width, can be set
        // by position.
        QStringList l{clase, enlace, filas, tipo, indice, control};
        while (l.size() < Item::Cantidad) l << QString();
        return l;
    }
    void titulo(const QString& t, double y = 0.8)
    {
        // Style "1001" is bold without wrapping, so a long title is not broken onto the lines
        // below it.
        agregar(t, 1, y, 12, 14, QStringLiteral("1001"), items("1", "1", "0", "1", "0", QString()));
    }
    // Title, the printing date, and which document of which series. A screen with a single
    // series (purchase orders) has no series to name.
    void cabecera(const QString& t, bool serie = true)
    {
        titulo(t);
        fecha();
        if (serie) etiquetaYDato(QStringLiteral("Documento:"), QStringLiteral("dcbDocRg"), 2);
        etiquetaYDato(QStringLiteral("Número:"), QStringLiteral("txtDocRg"), 2.6);
    }
    void fecha()
    {
        // Type 4 makes the text a pattern, filled with the current moment when the document is
        // drawn, not when the layout is built. The box runs from 14 to 19 cm and is right-aligned,
        // so the date ends at 19 cm whatever its length.
        agregar(QStringLiteral("dd/mm/yyyy hh:mm"), 14, 0.8, 5, 9, QStringLiteral("0001"),
                items("1", "1", "0", "4", "0", QString()), 1);
    }
    void texto(const QString& t, double x, double y)
    {
        // Width 0 makes the renderer measure the text and take just the room it needs.
        agregar(t, x, y, 0, 10, QStringLiteral("1001"), items("1", "1", "0", "1", "0", QString()));
    }
    void dato(const QString& titulo, const QString& control, double x, double y, double ancho, int alineacion = 0)
    {
        // The caption is not printed. The renderer compares it with the controls' tags to find the
        // value when no control has the given name.
        agregar(titulo, x, y, ancho, 10, QStringLiteral("0000"), items("1", "2", "0", "1", "0", control), alineacion);
    }
    // Here y comes before x, unlike in texto() and dato(). With x = 1 the value starts at 4.5 cm;
    // the total, with x = 11, starts at 14.5 cm.
    void etiquetaYDato(const QString& etiqueta, const QString& control, double y, double x = 1)
    {
        texto(etiqueta, x, y);
        dato(etiqueta, control, x + 3.5, y, 9);
    }
    void raya(double y)
    {
        // Type 6 is a horizontal line as long as the width, here from 1 to 20 cm; its text is not
        // drawn.
        agregar(QStringLiteral("lh"), 1, y, 19, 10, QStringLiteral("0000"), items("1", "1", "0", "6", "0", QString()));
    }
    // `indice` is the zero-based column in the grid's model and need not follow the printed order;
    // `ancho` is in centimetres.
    struct Columna {
        QString titulo;
        int indice;
        double ancho;
        int alineacion;
    };
    // Column captions over a ruled line, then each column bound to the grid.
    void lista(const QString& control, double y, const std::vector<Columna>& columnas)
    {
        // Both loops start at 1 cm and advance by the same widths, so captions and values share
        // their left edges. Widths of 2, 10, 3 and 3 put the columns at 1, 3, 13 and 16 cm.
        double x = 1;
        for (const Columna& c : columnas) {
            agregar(c.titulo, x, y, c.ancho, 10, QStringLiteral("1000"), items("1", "1", "0", "1", "0", QString()),
                    c.alineacion);
            x += c.ancho;
        }
        raya(y + 0.6);
        x = 1;
        for (const Columna& c : columnas) {
            // One element stands for a whole column, and the renderer runs down the rows. The
            // limit of 30 rows counts for single-sheet layouts; with several sheets, as set in the
            // header here, the renderer ignores it.
            agregar(c.titulo, x, y + 0.8, c.ancho, 10, QStringLiteral("0000"),
                    items("2", "2", "30", "1", QString::number(c.indice), control), c.alineacion);
            x += c.ancho;
        }
    }
};

// A priced document: who it is for, its lines and its total. `monto` is the grid's amount column.
Plantilla conLineas(const QString& pantalla, const QString& titulo, const QString& etiqueta, const QString& tercero,
                    const QString& grid, const QString& precio, int monto, bool serie = true)
{
    Constructor c(21.6, 27.9, pantalla);
    c.cabecera(titulo, serie);
    c.etiquetaYDato(etiqueta, tercero, 3.2);
    c.etiquetaYDato(QStringLiteral("Fecha:"), QStringLiteral("dtpFecha"), 3.8);
    // With the list at 5 cm, the rule falls at 5.6 and the first row at 5.8.
    c.lista(grid, 5,
            {{QStringLiteral("Cant"), 0, 2, 2}, {QStringLiteral("Descripción"), 1, 10, 0}, {precio, 2, 3, 1},
             {QStringLiteral("Monto"), monto, 3, 1}});
    c.etiquetaYDato(QStringLiteral("Total:"), QStringLiteral("txtTotal"), 25, 11);
    return c.p;
}

// A receipt on half a sheet: its values one under another.
Plantilla recibo(const QString& pantalla, const QString& titulo, const std::vector<std::pair<QString, QString>>& datos)
{
    Constructor c(21.6, 14, pantalla);
    c.cabecera(titulo);
    // The heading ends with the number at 2.6 cm and the values carry on in the same step of 0.6:
    // five of them stand at 3.2, 3.8, 4.4, 5.0 and 5.6.
    double y = 3.2;
    for (const auto& [etiqueta, control] : datos) {
        c.etiquetaYDato(etiqueta, control, y);
        y += 0.6;
    }
    return c.p;
}

Plantilla construir(DocumentoInicial d)
{
    switch (d) {
    case DocumentoInicial::Venta:
        // The amount is column 4 of the sales grid but column 3 of the purchase grids.
        return conLineas(QStringLiteral("frmVentas"), QStringLiteral("Documento de venta"), QStringLiteral("Cliente:"),
                         QStringLiteral("txtCliente"), QStringLiteral("mshVenta"), QStringLiteral("Precio"), 4);
    case DocumentoInicial::Pago:
        return recibo(QStringLiteral("frmPagoVenta"), QStringLiteral("Recibo de pago"),
                      {{QStringLiteral("Cliente:"), QStringLiteral("txtCliente")},
                       {QStringLiteral("NIT:"), QStringLiteral("txtNit")},
                       {QStringLiteral("Monto:"), QStringLiteral("txtMonto")},
                       {QStringLiteral("La suma de:"), QStringLiteral("txtTLetras")},
                       {QStringLiteral("Concepto:"), QStringLiteral("txtDescripcion")}});
    case DocumentoInicial::Compra:
        return conLineas(QStringLiteral("frmCompras"), QStringLiteral("Compra"), QStringLiteral("Proveedor:"),
                         QStringLiteral("txtProveedor"), QStringLiteral("mshCompra"), QStringLiteral("Costo"), 3);
    case DocumentoInicial::OrdenCompra:
        // The final false drops the "Documento:" line; the number keeps its place at 2.6 cm.
        return conLineas(QStringLiteral("frmOCompras"), QStringLiteral("Orden de compra"), QStringLiteral("Proveedor:"),
                         QStringLiteral("txtProveedor"), QStringLiteral("mshCompra"), QStringLiteral("Costo"), 3, false);
    case DocumentoInicial::Ingreso:
    case DocumentoInicial::Traspaso:
    case DocumentoInicial::Movimiento: {
        // The three stock documents share one design and one grid name; the screen, the title and
        // the code's column differ.
        const QString pantalla = d == DocumentoInicial::Ingreso    ? QStringLiteral("frmIngresos")
                                 : d == DocumentoInicial::Traspaso ? QStringLiteral("frmTraspasos")
                                                                   : QStringLiteral("frmConciliacion");
        const QString titulo = d == DocumentoInicial::Ingreso    ? QStringLiteral("Ingreso de mercadería")
                               : d == DocumentoInicial::Traspaso ? QStringLiteral("Traspaso")
                                                                 : QStringLiteral("Movimiento de inventario");
        Constructor c(21.6, 27.9, pantalla);
        c.cabecera(titulo);
        c.etiquetaYDato(QStringLiteral("Motivo:"), QStringLiteral("txtMotivo"), 3.2);
        // The code is column 20 of the receipt grid and 15 of the transfer and movement grids.
        c.lista(QStringLiteral("mshMovPVenta"), 4.4,
                {{QStringLiteral("Cant"), 0, 2, 2}, {QStringLiteral("Descripción"), 1, 12, 0},
                 {QStringLiteral("Código"), d == DocumentoInicial::Ingreso ? 20 : 15, 4, 0}});
        return c.p;
    }
    case DocumentoInicial::Caja:
        return recibo(QStringLiteral("frmMovCaja"), QStringLiteral("Recibo de caja"),
                      {{QStringLiteral("Recibido de:"), QStringLiteral("lblCliente")},
                       {QStringLiteral("Monto:"), QStringLiteral("txtMonto")},
                       {QStringLiteral("La suma de:"), QStringLiteral("txtTLetras")},
                       {QStringLiteral("Concepto:"), QStringLiteral("txtDescripcion")}});
    case DocumentoInicial::Cheque: {
        // A cheque is filled in on its own form: no title, only the values where they go.
        Constructor c(17, 7.5, QStringLiteral("frmCheques"));
        c.dato(QStringLiteral("Fecha"), QStringLiteral("dtpFecha"), 11, 0.8, 5);
        c.dato(QStringLiteral("Páguese a"), QStringLiteral("txtPago"), 2, 1.8, 10);
        // Right-aligned, so the amount ends at 16.5 cm on a form 17 cm wide.
        c.dato(QStringLiteral("Monto"), QStringLiteral("txtMonto"), 13, 1.8, 3.5, 1);
        c.dato(QStringLiteral("La suma de"), QStringLiteral("txtTLetras"), 2, 2.6, 14);
        c.dato(QStringLiteral("Referencia"), QStringLiteral("txtRef"), 2, 5.5, 10);
        return c.p;
    }
    }
    // Reached only by a value outside the enumeration, as the switch covers every document.
    return {};
}

} // namespace

// These names are how a layout is recognised on disk. After a rename, installing writes a new file
// beside the old one, and the user's edited copy is no longer picked up as the fallback.
QString NombrePlantillaInicial(DocumentoInicial d)
{
    switch (d) {
    case DocumentoInicial::Venta: return QStringLiteral("Venta.qib");
    case DocumentoInicial::Pago: return QStringLiteral("Pago.qib");
    case DocumentoInicial::Compra: return QStringLiteral("Compra.qib");
    case DocumentoInicial::OrdenCompra: return QStringLiteral("OrdenCompra.qib");
    case DocumentoInicial::Ingreso: return QStringLiteral("Ingreso.qib");
    case DocumentoInicial::Traspaso: return QStringLiteral("Traspaso.qib");
    case DocumentoInicial::Movimiento: return QStringLiteral("MovimientoInventario.qib");
    case DocumentoInicial::Caja: return QStringLiteral("ReciboCaja.qib");
    case DocumentoInicial::Cheque: return QStringLiteral("Cheque.qib");
    }
    return {};
}

Plantilla PlantillaInicial(DocumentoInicial d) { return construir(d); }

int InstalarPlantillasIniciales(const QString& carpeta)
{
    // An empty folder is refused here because QDir would take it as the current directory. mkpath
    // also succeeds when the folder already exists.
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) return -1;
    int escritas = 0;
    for (DocumentoInicial d : kDocumentosIniciales) {
        const QString ruta = QDir(carpeta).filePath(NombrePlantillaInicial(d));
        // A second run over a complete folder therefore writes nothing and answers 0.
        if (QFileInfo::exists(ruta)) continue;
        // The first failure ends the run. Files written before it stay, and a later call carries
        // on with those still missing.
        if (!Escribir(ruta, construir(d))) return -1;
        ++escritas;
    }
    return escritas;
}

QString ArchivoPlantillaInicial(DocumentoInicial d)
{
    // Without a data folder the path would resolve against the current directory and could pick up
    // an unrelated file there.
    if (stRutaDatos.isEmpty()) return {};
    const QString ruta = QDir(stRutaDatos).filePath(NombrePlantillaInicial(d));
    return QFileInfo::exists(ruta) ? ruta : QString();
}

QString PlantillaOInicial(const QString& elegido, DocumentoInicial d)
{
    // A chosen path is handed on without checking that it exists; the fallback is checked and may
    // come back empty.
    return elegido.isEmpty() ? ArchivoPlantillaInicial(d) : elegido;
}

} // namespace zelbo::plantilla
