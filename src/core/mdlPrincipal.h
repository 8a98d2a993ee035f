#pragma once
// Data helpers every screen writes and looks up single rows with, the delimited-text helpers,
// the money helpers and the program's own reversible text scrambler.
//
// Values always travel as bound parameters ("?" in a condition, one QVariant per value);
// table names, column names and fixed conditions are the program's own text.

#include "core/Conexion.h"
#include "core/Dinero.h"

#include <QString>
#include <QVariantList>

namespace mdlPrincipal {

using zelbo::Dinero;

/// Inserts a row under a new key and returns the key used. `Tabla` is a table name, or a table
/// name followed by its column list with the key column first ("Movimientos(IdMov,Fecha,…)");
/// `Campo` is the key column; `Valores` is the row without its key. With `Id` 0 the key is
/// the highest existing key plus one (1 on an empty table); a key that is taken moves on to the
/// next one until the row is stored. Every name in `Tabla` must be a plain identifier. Any other
/// error returns 0: outside a transaction it is shown as "number\r\ndescription"; while a guard
/// is open nothing is shown, the operation is marked failed, and the guard's `confirmar` rolls
/// back and throws the error for the caller to show.
int InsertarRegistro(const QString& Tabla, const QString& Campo, int Id, const QVariantList& Valores);

/// First value of "select Campo from Tabla [where Condicion]" as text (numbers with a point,
/// dates day first); empty text for no row or NULL. Throws zelbo::ErrorBaseDatos.
QString ObtenerDato(const QString& Tabla, const QString& Campo, const QString& Condicion = QString(),
                    const QVariantList& Parametros = {});
/// Largest value of Campo, "0" when there is none. Throws zelbo::ErrorBaseDatos.
QString ObtenerMaximo(const QString& Tabla, const QString& Campo, const QString& Condicion = QString(),
                      const QVariantList& Parametros = {});
/// True when "select … from Tabla where Condicion" finds a row. Throws zelbo::ErrorBaseDatos.
bool ExisteRegistro(const QString& Tabla, const QString& Condicion, const QVariantList& Parametros = {});

/// Field N (1-based) of a delimited text; N ≤ 1 gives the first, N past the last wraps round.
QString ObtenerCampo(const QString& Texto, const QString& Separador, int N);
/// Number of fields; trims Texto in the caller's variable. A separator in the last position
/// opens no field; empty text has none.
int ContarCampos(QString& Texto, const QString& Separador);
/// Which Separador2-field holds the first Separador1 (1-based), 0 when there is none; trims
/// Texto in the caller's variable.
int PosicionCampo(QString& Texto, const QString& Separador1, const QString& Separador2);

/// Raises an amount to the next five cents (10.01 → 10.05, 10.06 → 10.10); a negative
/// amount mirrors the positive one (−10.01 → −10.05).
Dinero RedondearCincoCentavos(Dinero Monto);

/// Amount in Spanish words for printed documents ("Un mil quinientos cincuenta y cinco con 50/100"),
/// up to the money boxes' 9,999,999,999,999.99; empty beyond. Empty below 1 unless `menosDeUno`
/// (a cheque's words): "Cero con 50/100".
QString MontoEnLetras(double Monto, QString Moneda = QString(), bool menosDeUno = false);

/// Reversible scrambler for stored texts and exchanged files. The result never holds an
/// apostrophe, backspace, NUL, line feed or carriage return (nor a double quote when
/// Comillas is false).
QString Codificar(const QString& Texto, bool Comillas);
/// Restores a scrambled text; empty text when it cannot be restored.
QString Decodificar(const QString& Texto, bool Comillas);

} // namespace mdlPrincipal
