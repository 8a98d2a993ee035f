/*
 * Gets the detail lines of a document ready for printing. Two adapters, one over a Venta and one
 * over a QTableWidget, give DetalleDocumento the same text cells and row operations. AnotarSeries
 * writes serials into the grid and so has to run before PrepararDetalleDoc, which reads them there
 * and spreads long descriptions, serials and notes over extra rows. Font, width and row count for
 * that come from the layout through LeerListaDetalle. ResumirDetalle instead reduces a detail that
 * has services to its service lines.
 */
#include "sales/DetalleDocumento.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "sales/Venta.h"
#include "ui/ArchivoPlantilla.h"
#include "ui/TextoLayout.h"

#include <QSqlQuery>
#include <QTableWidget>
#include <cmath>

namespace zelbo::ventas {

namespace {

// Presents a Venta as a grid in which row f is lineas[f - 1], so row 0 has no line behind it.
// Reads outside the lines give an empty text, and writes there do nothing, as do writes to columns
// the switch does not list.
class GridVenta : public GridDetalle {
public:
    explicit GridVenta(Venta& v) : v_(v) {}
    int filas() const override { return v_.filas(); }
    QString texto(int f, int c) const override { return f >= 1 && f < v_.filas() ? v_.texto(f, c) : QString(); }
    void poner(int f, int c, const QString& t) override
    {
        if (f < 1 || f >= v_.filas()) return;
        LineaVenta& l = v_.linea(f);
        switch (c) {
        case Col::Descripcion: l.descripcion = t; break;
        case Col::DescripcionLarga: l.descripcionLarga = t; break;
        case Col::Notas: l.notas = t; break;
        case Col::Series: l.series = t; break;
        case Col::Precio:
        case Col::Monto: {
            CeldaDinero& celda = c == Col::Precio ? l.precio : l.monto;
            // An empty text clears the amount altogether instead of setting 0. Otherwise thousands
            // commas go first, so "1,234.50" is read as 1234.50.
            if (t.isEmpty()) celda.valor.reset();
            else celda.poner(Dinero::desdeTexto(QString(t).remove(QLatin1Char(','))), c == Col::Precio ? stFormatoPrecio : QStringLiteral("0.00"));
            break;
        }
        default: break;
        }
    }
    void insertarFila(int f) override
    {
        // A row at or past the end is appended: with rows 1 and 2, filas() is 3 and
        // insertarFila(3) creates row 3. A row below 1 is raised to 1.
        if (f >= v_.filas()) v_.lineas.emplace_back();
        else v_.agregarFila(std::max(1, f));
    }
    void quitarFila(int f) override
    {
        if (f >= 1 && f < v_.filas()) v_.lineas.erase(v_.lineas.begin() + (f - 1));
    }
    void vaciarFila(int f) override
    {
        // The row itself stays, holding a default line.
        if (f >= 1 && f < v_.filas()) v_.linea(f) = LineaVenta();
    }

private:
    Venta& v_;
};

// Presents a QTableWidget as the same grid. A cell never written has no item, so reading it gives
// an empty text and the first write creates the item.
class GridTabla : public GridDetalle {
public:
    explicit GridTabla(QTableWidget& t) : t_(t) {}
    int filas() const override { return t_.rowCount(); }
    QString texto(int f, int c) const override
    {
        const QTableWidgetItem* i = t_.item(f, c);
        return i ? i->text() : QString();
    }
    void poner(int f, int c, const QString& t) override
    {
        if (QTableWidgetItem* i = t_.item(f, c)) i->setText(t);
        else t_.setItem(f, c, new QTableWidgetItem(t));
    }
    void insertarFila(int f) override
    {
        t_.insertRow(f);
        t_.setRowHeight(f, 20); // 300 twips
    }
    void quitarFila(int f) override { t_.removeRow(f); }
    void vaciarFila(int f) override
    {
        for (int c = 0; c < t_.columnCount(); ++c)
            if (QTableWidgetItem* i = t_.item(f, c)) i->setText(QString());
    }

private:
    QTableWidget& t_;
};

// Trims blanks only.
QString sinBlancos(const QString& s)
{
    // Unlike QString::trimmed, tabs and line breaks at the ends survive.
    qsizetype i = 0, j = s.size();
    while (i < j && s.at(i) == QLatin1Char(' ')) ++i;
    while (j > i && s.at(j - 1) == QLatin1Char(' ')) --j;
    return s.mid(i, j - i);
}

} // namespace

// The adapter returned keeps a reference, so the Venta must outlive it; the same goes for the
// table below.
std::unique_ptr<GridDetalle> GridDeVenta(Venta& v) { return std::make_unique<GridVenta>(v); }
std::unique_ptr<GridDetalle> GridDeTabla(QTableWidget& t) { return std::make_unique<GridTabla>(t); }

std::vector<SerieCapturada> SeriesDeMovimiento(int idMov)
{
    std::vector<SerieCapturada> r;
    const int idMovPV = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("MovPVenta"), QStringLiteral("IdMovPV"),
                                                          QStringLiteral("IdMov = ?"), {idMov})));
    // No header for the movement reads as 0 and gives an empty list.
    if (idMovPV == 0) return r;
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT NSerie.IdProducto, NSerie.IdDerivado, NSerie.NSerie, NSerie.NSerieFin FROM DetalleMovPVenta "
                       "INNER JOIN MovPVNSerie ON DetalleMovPVenta.IdDetMovPV = MovPVNSerie.IdDetMovPV "
                       "INNER JOIN NSerie ON NSerie.IdNSerie = MovPVNSerie.IdNSerie "
                       "WHERE DetalleMovPVenta.IdMovPV = ? ORDER BY DetalleMovPVenta.IdDetMovPV, NSerie.IdNSerie"),
        {idMovPV});
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

ListaDetalle LeerListaDetalle(const QString& archivo)
{
    ListaDetalle d;
    plantilla::Plantilla p;
    // An unreadable layout returns the defaults with hallada false, which PrepararDetalleDoc takes
    // as no row limit.
    if (!plantilla::Leer(archivo, p)) return d;
    for (const plantilla::Linea& l : p.elementos) {
        if (l.campo(1) != QStringLiteral("Descripción") || l.item(6) != QLatin1String("mshVenta")) continue;
        d.hallada = true;
        d.fuente = l.campo(4);
        d.puntos = int(Val(l.campo(5)));
        d.estilo = l.campo(9);
        d.filas = int(Val(l.item(3)));
        d.ancho = int(Val(l.item(10)));
        // The first matching element decides; later ones are not read.
        break;
    }
    return d;
}

DetalleDocumento::DetalleDocumento(GridDetalle& grid, VarianteDetalle variante) : g_(grid), variante_(variante) {}

std::vector<QString> DetalleDocumento::Partir(const QString& T, const ListaDetalle& lista, const QString& M)
{
    std::vector<QString> r;
    // Without a list (empty style) or with autosize the text prints in one piece.
    if (lista.estilo.size() < 4 || lista.estilo.at(3) != QLatin1Char('0')) {
        r.push_back(sinBlancos(T));
        return r;
    }
    return mdlPrincipal::PartirTexto(T, lista.fuente, lista.puntos, lista.estilo.startsWith(QLatin1Char('1')), lista.ancho, M);
}

void DetalleDocumento::colocar(const QString& texto, const ListaDetalle& lista, const QString& marca, bool enLinea)
{
    // Writes the pieces one per row and leaves inContador on the last row written, so the caller's
    // loop goes on behind them. Three pieces from row 2 fill rows 2 to 4 when enLinea, where the
    // first replaces the description, and rows 3 to 5 otherwise.
    bool primeraPieza = true;
    for (const QString& pieza : Partir(texto, lista, marca)) {
        if (primeraPieza && enLinea) {
            g_.poner(inContador, 1, pieza);
        } else {
            ++inContador;
            g_.insertarFila(inContador);
            g_.poner(inContador, 1, pieza);
        }
        primeraPieza = false;
    }
}

bool DetalleDocumento::PrepararDetalleDoc()
{
    if (stArchivoFormato.isEmpty()) {
        // Without a layout, the other variants stop here; a sale goes on unasked when
        // blEquipoAutorizado is set, and otherwise unless the user answers no.
        if (variante_ != VarianteDetalle::Ventas) return false;
        if (blEquipoAutorizado) return true;
        return MostrarMensaje(QStringLiteral("No hay un documento asignado\rpara la impresión.\r¿Desea continuar?"),
                              Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Palvek")) != Respuesta::No;
    }
    const ListaDetalle lista = LeerListaDetalle(stArchivoFormato);
    const bool ventas = variante_ == VarianteDetalle::Ventas;
    const bool unir = ventas && blUnirPDSN;
    const bool enLinea = blSoloDescripcion || unir;
    // filas() is read again on each round because colocar inserts rows and moves inContador, the
    // member both share.
    for (inContador = primera(); inContador <= g_.filas() - 1; ++inContador) {
        // All three texts are read before the first colocar, which may move inContador off this
        // row.
        QString larga = blDescripcionPS ? g_.texto(inContador, 10) : QString();
        QString serie = g_.texto(inContador, colSeries());
        QString notas = g_.texto(inContador, colNotas());
        if (unir && (!larga.isEmpty() || !serie.isEmpty() || !notas.isEmpty())) {
            // Joins everything into one text; removing " ," closes the gaps left by empty parts.
            // "Mesa" with no long description, serial S1 and note azul gives "Mesa, , S1, azul",
            // then "Mesa, S1, azul".
            larga = g_.texto(inContador, 1) + QStringLiteral(", ") + larga + QStringLiteral(", ") + serie + QStringLiteral(", ") + notas;
            larga.remove(QStringLiteral(" ,"));
            // Already part of the joined text; left filled, they would be printed a second time.
            serie.clear();
            notas.clear();
        }
        if (!larga.isEmpty()) colocar(larga, lista, QStringLiteral(" "), enLinea);
        if (!serie.isEmpty()) colocar(serie, lista, QStringLiteral("S/ "), false);
        if (!notas.isEmpty() && blNotasObservaciones) colocar(notas, lista, QStringLiteral(" "), false);
    }
    // The other screens print what fits; a layout without a detail list sets no limit.
    if (!ventas || !lista.hallada || lista.filas >= inContador) return true;
    // inContador still holds what the loop left, which is filas(), so nothing in between may
    // change it.
    const QString pregunta = QString::number(inContador - lista.filas) + QStringLiteral(" filas de mas\r¿Desea Continuar?");
    if (MostrarMensaje(pregunta, Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Palvek")) == Respuesta::Si) return true;
    // Refused: the added rows go and the serial text with them, so that a second run starts clean.
    for (int f = 1; f < g_.filas();) {
        // Column 7 tells the rows apart: the ones colocar inserted have nothing there and read as
        // 0.
        if (Val(g_.texto(f, 7)) != 0) {
            g_.poner(f, colSeries(), QString());
            ++f;
        } else {
            g_.vaciarFila(f);
            // After a removal the next row slides into f, so f does not advance. With fewer than
            // three rows the row is just emptied, which keeps at least one under row 0.
            if (g_.filas() >= 3) g_.quitarFila(f);
            else ++f;
        }
    }
    return false;
}

int DetalleDocumento::FilasDocumento(bool Forzar) const
{
    if (stArchivoFormato.isEmpty()) return 0;
    plantilla::Plantilla p;
    if (!plantilla::Leer(stArchivoFormato, p)) return 0;
    // Returns 0 unless the layout's header has "1" in field 5; Forzar skips that test.
    if (p.encabezado.campo(5) != QLatin1String("1") && !Forzar) return 0;
    // A list that runs on to further sheets prints every line: its rows on one sheet are no limit.
    if (p.encabezado.campo(plantilla::Encabezado::MultiplesHojas) == QLatin1String("1")) return 1000;
    for (const plantilla::Linea& l : p.elementos) {
        // The order of the elements decides: the list, met first, gives its own row count, while a
        // FinEncabezado met before it gives 1000.
        if (l.campo(1) == QStringLiteral("Descripción") && l.item(6) == QLatin1String("mshVenta")) return int(Val(l.item(3)));
        if (l.campo(1) == QLatin1String("FinEncabezado")) return 1000;
    }
    return 0;
}

void DetalleDocumento::AnotarSeries(const std::vector<SerieCapturada>& series)
{
    for (const SerieCapturada& s : series) {
        for (int f = primera(); f < g_.filas(); ++f) {
            // Columns 5 and 6 must both match, so a presentation's serials do not land on the
            // plain product's line.
            if (Val(g_.texto(f, 5)) != s.idProducto || Val(g_.texto(f, 6)) != s.idDerivado) continue;
            // Only the first line of the item, even when it is not a sale line.
            if (Val(g_.texto(f, 7)) != 0) {
                // A range from A1 to A9 becomes " Del  A1  Al  A9  ", a single serial " A1  ".
                const QString entrada = !s.nserie.isEmpty() && !s.nserieFin.isEmpty()
                                            ? QStringLiteral(" Del  ") + s.nserie + QStringLiteral("  Al  ") + s.nserieFin + QStringLiteral("  ")
                                            : QStringLiteral(" ") + s.nserie + QStringLiteral("  ");
                // Appended, so several serials of one item gather on the same line.
                g_.poner(f, colSeries(), g_.texto(f, colSeries()) + stEtiquetaNSerie + entrada);
            }
            break;
        }
    }
}

void DetalleDocumento::ResumirDetalle(const QString& total)
{
    bool hayServicio = false;
    // Looks for a line of type 2 before anything is changed; without one the grid is left as it
    // was.
    for (int f = primera(); f < g_.filas() && !hayServicio; ++f) hayServicio = Val(g_.texto(f, 7)) == 2;
    if (!hayServicio) return;
    // "Q1,250.00" becomes 1250.
    const Dinero monto = Dinero::desdeDouble(Val(QString(total).remove(QLatin1Char(',')).remove(QLatin1Char('Q'))));
    bool primero = true;
    for (int f = primera(); f < g_.filas();) {
        if (Val(g_.texto(f, 7)) != 2) {
            // The next row moves into f, so f stays.
            g_.quitarFila(f);
            continue;
        }
        // The first service line carries the whole total: 1250 with a quantity of 5 gives a price
        // of 250.
        if (primero) {
            const double cantidad = Val(g_.texto(f, 0));
            g_.poner(f, 4, FormatoNumero(monto, QStringLiteral("0.00")));
            // A quantity of 0 would divide by nothing: the price is then the whole amount.
            g_.poner(f, 2, FormatoNumero(cantidad != 0 ? monto / cantidad : monto, stFormatoPrecio));
            primero = false;
        } else {
            // Later service lines keep their text but show no price or amount, so the total
            // appears once.
            g_.poner(f, 2, QString());
            g_.poner(f, 4, QString());
        }
        ++f;
    }
}

} // namespace zelbo::ventas
