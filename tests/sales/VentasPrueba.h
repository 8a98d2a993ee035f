#pragma once
// Fixture of the sale entry tests: the whole schema, one sales room, preferences at their
// defaults, a sale with its price and line procedures, and scripted dialogs.

#include "core/Conexion.h"
#include "sales/LineasVenta.h"
#include "sales/PrecioVenta.h"
#include "sales/Venta.h"
#include "support/DialogosGuion.h"
#include "support/EsquemaPrueba.h"

#include <QDate>
#include <QTime>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zelbo {
class frmMnu;
class frmVentas;
} // namespace zelbo

namespace prueba {

/// "Venta" chosen from `menu`: the sales window it shows, none when none shows.
zelbo::frmVentas* VentaDelMenu(zelbo::frmMnu& menu);

/// Records what the line procedures hand to the terminal.
struct TerminalGrabadora : zelbo::ventas::ServiciosTerminal {
    QStringList llamadas;
    int siguienteOrden = 7;
    int NuevaOrdenCocina(int idPVenta, const QDate&, const QTime&, const QString& notas) override;
    void AgregarAOrden(int idOrden, int idProducto, int idDerivado, double cantidad, const QString& notas, int ordenCombo,
                       int posicion) override;
    void ImprimirTexto(const QString& texto) override { llamadas << QStringLiteral("Imprimir[") + texto + QLatin1Char(']'); }
};

class PruebaVentas : public PruebaEsquema {
protected:
    void SetUp() override;
    void TearDown() override;

    static void sql(const QString& s, const QVariantList& v = {}) { zelbo::EjecutarSql(s, v); }
    /// A product (kind 1 unless said) of family, brand and supplier 1.
    static void producto(int id, const QString& nombre, double costo = 0, double ubase = 1, int tipo = 1,
                         const QString& valor1 = QStringLiteral("0"));
    static void derivado(int id, int producto, const QString& nombre, double cantidad, int estado = 1);
    static void existencia(int producto, double cantidad, int pv = 1);
    /// A price row; `pred` -1 predetermined, or the base price's key.
    static void precio(int id, int producto, int derivado, double monto, int tipoP = 1, int pred = 0, int tipoC = 1,
                       double cmin = 0);
    /// Puts one line with a quantity and a unit cost in row 1 and makes it current.
    void linea(double cantidad, double costo = 0, int producto = 1, int derivado = 0, int tipo = 1);

    QString celda(int fila, int col) const { return v->texto(fila, col); }
    /// Texts of the messages shown so far (and forgets them).
    QStringList mensajes();

    std::unique_ptr<DialogosGuion> guion;
    std::unique_ptr<zelbo::ventas::Venta> v;
    std::unique_ptr<zelbo::ventas::PrecioVenta> p;
    std::unique_ptr<zelbo::ventas::LineasVenta> l;
};

} // namespace prueba
