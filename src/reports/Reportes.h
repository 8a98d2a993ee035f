#pragma once
// Every report of the program, written into the report table at start-up, one file per family
// of titles. The shared pieces of their statements live here too.

#include "reports/DefinicionReporte.h"

#include <QSqlQuery>

namespace zelbo::reportes {

/// A statement over the run's two dates whose text is made when the report runs: text that asks the
/// dialect must not be made at start-up, before the connection says which database it is.
std::function<Sentencia(ContextoReporte&)> FechadoAlCorrer(std::function<QString()> sql);

/// Fills the report table with every report. Call once at start-up.
void RegistrarReportes();

void RegistrarReportesProductos();
void RegistrarReportesExistencias();
void RegistrarReportesVentas();
void RegistrarReportesCaja();
void RegistrarReportesCuentas();
void RegistrarReportesClientes();
void RegistrarReportesVendedores();
void RegistrarReportesComisiones();

/// Whole units of an amount, truncated towards zero on both databases (a plain cast rounds on
/// PostgreSQL): 30 base units of 12 are 2 units and 6 over, and -30 are -2 and -6.
QString Truncado(const QString& expr);
/// The stock columns of a quantity in base units: with presentation units on, the whole units
/// under `alias` and the remainder in base units under `fraccion`; else the quantity divided by
/// `uBase` (`dividir`) or as stored.
QString Unidades(const QString& cantidad, const QString& uBase, const QString& alias, const QString& fraccion,
                 bool dividir = true);
/// Presentation units are shown (derived products or units on).
bool ConUnidades();

/// A caption as a column alias: quoted, without any quote of its own (the family and brand
/// captions come from the preferences).
QString Alias(const QString& titulo);
/// `Familia AS "<families' caption>", Marca AS "<brands' caption>"`, columns of `tabla` when given.
QString FamiliaMarca(const QString& tabla = {});

/// The column names of a query's result, in order.
QStringList ColumnasDe(const QSqlQuery& q);
/// Copies every row of a statement into the table under the statement's own column names;
/// `ajustar` may change a row's values before it is added.
void CopiarFilas(TablaReporte& t, const Sentencia& s,
                 const std::function<void(std::vector<QVariant>&)>& ajustar = {});

} // namespace zelbo::reportes
