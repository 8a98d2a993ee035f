#pragma once
// The printed report "Cuentas por Cobrar y Abonos": every open account of the client as its grid
// shows it, each followed by its payments, then the client's balance. Laid out in millimetres
// in "Times New Roman" on any paint device; 51 lines to a page.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;

namespace zelbo::cobros {

/// A grid column as the report measures it: its caption, its width on screen in pixels.
struct ColumnaImpresa {
    QString titulo;
    double anchoPx = 0;
    bool visible = true;
};

struct CuentaImpresa {
    QStringList celdas;         ///< one text per column of the accounts grid
    QList<QStringList> abonos;  ///< its payments, one text per column of the payments grid
};

struct ReporteCuentas {
    QString empresa;
    QString cliente;
    QString saldo;              ///< the text of "Saldo Total"
    QDate fecha;
    bool imprimirTodo = true;   ///< the closing balance line
    QList<ColumnaImpresa> columnas;       ///< the accounts grid's; the last is never printed
    QList<ColumnaImpresa> columnasAbonos; ///< the payments grid's
    QList<CuentaImpresa> cuentas;
};

/// A screen width in pixels on paper: a quarter of it in millimetres, to two decimals.
double Milimetros(double anchoPx);
/// Characters of a text kept in a column `anchoPx` wide when its first character is
/// `primeroMm` wide on paper.
int CaracteresQueCaben(const QString& texto, double anchoPx, double primeroMm);

/// Draws the report on `pintor`, whose device it measures; `nuevaPagina` starts the next page.
/// Returns the number of pages.
int DibujarCuentas(QPainter& pintor, const ReporteCuentas& r, const std::function<void()>& nuevaPagina);

} // namespace zelbo::cobros
