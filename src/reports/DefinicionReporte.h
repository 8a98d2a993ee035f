#pragma once
// The report table: one small declarative definition per report title (and per category where
// one title serves several), registered once at start-up, which the report run looks up by the
// category and title the user chose.
//
// A report gives either a statement (SQL text made only of the program's own fragments, with
// every value bound) or the rows it builds in code, and says how its result shows: the totals
// plan, the captions of the totals, the rows that carry totals of their own, what happens to the
// date boxes afterwards, the kind of each column and the columns that show cost. For example:
//
//     RegistrarReporte({
//         .titulo = "Ingresos",
//         .categorias = {"Caja"},
//         .sentencia = Fechado("SELECT Fecha AS \"Fecha\", Caja AS \"Caja\", Monto AS \"Monto\" "
//                              "FROM VWMovCaja WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha"),
//         .totales = PlanTotales::suma(2, "Total"),
//         .tipos = {{"Fecha", TipoColumna::Fecha}, {"Monto", TipoColumna::Dinero}},
//     });
//
// A builder that needs more than the two dates writes its own lambda over the context:
//
//     .sentencia = [](ContextoReporte& c) {
//         return Sentencia{"SELECT … WHERE Fecha BETWEEN ? AND ? AND IdVendedor = ?",
//                          {c.FechaDel, c.FechaAl, c.idVendedor}};
//     },
//
// and a report whose rows are worked out in C++ gives `filas` instead:
//
//     .filas = [](ContextoReporte& c, TablaReporte& t) {
//         t.columnas({"Fecha", "Existencia"});
//         t.fila({c.FechaDel, 10});
//     },

#include "core/CatalogoReportes.h"
#include "core/Dinero.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zelbo::lista {
class FormulaPrecio;
class ModeloLista;
}

namespace zelbo::reportes {

class FormulaComision;

/// How a column shows, whatever type the database hands its values in (so that both databases
/// show a column alike). A column the definition says nothing of shows by its values' type.
enum class TipoColumna {
    Dinero,     ///< an amount: the currency format (the price or percentage format by caption)
    Cantidad,   ///< a quantity: a plain number with up to four decimals
    Entero,     ///< a whole number
    Fecha,      ///< a date, "dd/MMM/yyyy"
    Hora,       ///< a time of day, "hh:mm:ss" (text such as "14:30" is read as one)
    TextoLargo, ///< a text shown wide
};

/// The totals plan (`inColTotal`): positions in the result's column order, -1 for none.
/// Element 0 is summed into the first total (multiplied row by row by element 1 when set),
/// element 2 into the second; element 3, when set, makes the first total count the rows.
struct PlanTotales {
    std::array<int, 4> inColTotal{-1, -1, -1, -1};
    QString titulo1; ///< caption of the first total (`lblTTot1`)
    QString titulo2; ///< caption of the second total (`lblTTot2`)

    static PlanTotales suma(int columna, const QString& titulo);
    static PlanTotales producto(int columna, int factor, const QString& titulo);
    static PlanTotales dosSumas(int columna1, const QString& titulo1, int columna2, const QString& titulo2);
    static PlanTotales cuenta(const QString& titulo);
    /// Only captions, no sum (the caption step).
    static PlanTotales titulos(const QString& titulo1, const QString& titulo2 = {});
};

/// Rows of a result that carry totals of their own (`stFiltroTotal`, `stCampoFiltro`): the rows
/// whose column `stCampoFiltro` reads `stFiltroTotal` (any letter case) stay out of the totals,
/// unless the user's filter row has a condition on that column, which then alone decides.
struct FiltroTotal {
    QString stCampoFiltro; ///< "Número"
    QString stFiltroTotal; ///< "Total"
    bool activo() const { return !stCampoFiltro.isEmpty(); }
};

/// What the run does to the date boxes after the report: nothing (a dated report), today in the
/// end date, or today in both (reports that take no dates).
enum class Fechas { Fechado, ReiniciarFin, Reiniciar };

/// A statement and its bound values ("?" placeholders, in order).
struct Sentencia {
    QString sql;
    QVariantList valores;
};

/// A chart drawn from a report (categories along the bottom, one line per series); F12 shows and
/// hides it.
struct GraficoReporte {
    QString titulo;
    QStringList categorias;
    struct Serie {
        QString nombre;
        QList<double> valores; ///< one per category
    };
    QList<Serie> series;
};

/// What a report's builder reads and may set. Filled by the run before the builder is called;
/// the result settings start as the definition gives them, and the builder may change them
/// (a plan that depends on the columns built, a chart).
struct ContextoReporte {
    // -- the screen's parameters, read once at the start of the run
    QString categoria;          ///< text of `cmbTipoR`
    QString titulo;             ///< text of `cmbReportes`
    QDate FechaDel, FechaAl;    ///< `dtpFecha1`, `dtpFecha2`
    int idVendedor = 0;         ///< `dcbVendedor`, 0 = "(Todos)"
    int idProducto = 0;         ///< `dcbProductos`
    bool fechaAbono = false;    ///< `chkFechaA`
    bool blShift = false;       ///< Shift held; a report that reads it clears it
    Dinero cyComisionVendedor;  ///< the chosen seller's commission percentage
    /// The statements of this screen always take the discount column, whatever the preference.
    static constexpr bool blDescuento = true;

    // -- formulas, present when the definition asks for them (checked before the builder runs)
    lista::FormulaPrecio* formulaPrecio = nullptr;
    FormulaComision* formulaComision = nullptr;

    // -- how the result shows
    PlanTotales totales;
    FiltroTotal filtroTotal;
    bool blTotalPie = false;    ///< footer totals of the quantity column under a filter
    Fechas fechas = Fechas::Fechado;
    std::vector<std::pair<QString, TipoColumna>> tipos; ///< by caption
    QStringList costos;         ///< captions of the columns that show cost
    std::optional<GraficoReporte> grafico;
    /// The discounts the totals of "Utilidad" take off: those of the sales the report lists.
    std::optional<Sentencia> descuento;
};

/// The rows of a report built in code: its columns by caption, then its rows in order. The type
/// of a column comes from the definition's kinds, else from its first value that is not NULL.
class TablaReporte {
public:
    explicit TablaReporte(lista::ModeloLista& modelo) : modelo_(modelo) {}
    void columnas(const QStringList& titulos);
    /// One row; missing values are NULL, extra ones are dropped.
    void fila(std::vector<QVariant> valores);
    int filas() const { return filas_; }

private:
    lista::ModeloLista& modelo_;
    int filas_ = 0;
};

/// A report's title: fixed, or made from the preferences ("Comisión por " + the families' caption).
class TituloReporteDef {
public:
    TituloReporteDef() = default;
    TituloReporteDef(const char* fijo) : fijo_(QString::fromUtf8(fijo)) {}
    TituloReporteDef(QString fijo) : fijo_(std::move(fijo)) {}
    TituloReporteDef(std::function<QString(const PreferenciasReportes&)> f) : variable_(std::move(f)) {}
    QString texto(const PreferenciasReportes& p) const { return variable_ ? variable_(p) : fijo_; }

private:
    QString fijo_;
    std::function<QString(const PreferenciasReportes&)> variable_;
};

struct Definicion {
    TituloReporteDef titulo;
    /// The categories this variant serves (exact text of `cmbTipoR`); empty serves every
    /// category that offers the title.
    QStringList categorias;
    /// The statement of the report; or `filas`, the rows built in code.
    std::function<Sentencia(ContextoReporte&)> sentencia;
    std::function<void(ContextoReporte&, TablaReporte&)> filas;
    PlanTotales totales;
    FiltroTotal filtroTotal;
    bool blTotalPie = false;
    Fechas fechas = Fechas::Fechado;
    std::vector<std::pair<QString, TipoColumna>> tipos;
    QStringList costos;
    /// The price or commission formula of the preferences is needed: without one, or with one
    /// that cannot be read, the run says so and opens nothing.
    bool formulaPrecio = false;
    bool formulaComision = false;
};

/// A statement with no bound value.
std::function<Sentencia(ContextoReporte&)> Sql(const QString& sql);
/// A statement whose two placeholders take the run's from-date and to-date.
std::function<Sentencia(ContextoReporte&)> Fechado(const QString& sql);

/// Adds a definition to the report table.
void RegistrarReporte(Definicion d);
/// The definition of a title in a category (titles compared exactly); nullptr when none serves it.
const Definicion* BuscarReporte(const QString& categoria, const QString& titulo,
                                const PreferenciasReportes& p = PreferenciasReportes::actuales());
/// Empties the table (tests register definitions of their own).
void OlvidarReportes();

} // namespace zelbo::reportes
