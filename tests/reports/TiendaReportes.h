#pragma once
// A small shop the report tests share: one family and brand, a warehouse and a sales room, two
// products (one sold by the dozen) with a presentation, prices of every kind, lots, stock limits
// and stock movements; the whole report table registered.

#include "PruebaReportes.h"

#include "reports/CategoriasReportes.h"
#include "reports/CorridaReporte.h"
#include "reports/Reportes.h"
#include "reports/TotalesReporte.h"
#include "search/ModeloLista.h"

#include <gtest/gtest.h>
#include <map>

// Stays in the global namespace, where QStringList's own type lives, so that gtest finds it by
// argument-dependent lookup; a failed comparison then prints one row per line.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '\n' << l.join(QLatin1Char('\n')).toStdString(); }

namespace prueba {

using namespace zelbo;
using namespace zelbo::reportes;

class TiendaReportes : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A fatal assertion or a skip in the base SetUp only leaves that function, so it is
        // checked again before the rows go in.
        if (HasFatalFailure() || IsSkipped()) return;
        RegistrarReportes();
        tienda();
    }

    /// The shop's rows, on the open database.
    static void tienda()
    {
        // Runs in order, with fixed keys that the tests and the movements below refer to. Point of
        // sale 1 already comes from base(), so only 2 is added. The stock rows must agree with the
        // movements: 11 + 25 - 6 = 30 of product 1 at point 2, and 6 at point 1.
        for (const char* s : {
                 "INSERT INTO Familias (IdFamilia, Familia, Estado) VALUES (1, 'Bebidas', 1)",
                 "INSERT INTO Marcas (IdMarca, Marca, Estado) VALUES (1, 'Sol', 1)",
                 "INSERT INTO Proveedores (IdProveedor, Codigo, Proveedor, Estado) VALUES (1, 'P1', 'Distribuidora', 1)",
                 "INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (2, 'Bodega', 1, 1)",
                 "INSERT INTO TipoClientes (IdTipoC, Cliente, Estado, NCodigo) VALUES (2, 'D''Mayoreo', 1, 2)",
                 "INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (1, 'Detalle')",
                 "INSERT INTO PreciosDescrip (IdPrecioDescrip, Descripcion) VALUES (2, 'Combo Fiesta')",
                 "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, CodBar, IdProveedor) "
                 "VALUES (1, 1, 1, 1, 1, 'A1', 'Agua', 10, 12, 1, '111', 1)",
                 "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Costo, UBase, Estado, CodBar, IdProveedor) "
                 "VALUES (2, 1, 1, 1, 1, 'J1', 'Jugo', 8, 1, 1, '222', 1)",
                 "INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar) "
                 "VALUES (5, 1, 'A1-6', 'Agua sixpack', 6, 1, '333')",
                 // Agua: margin 23.2 % over 10 = 12.32; fixed 12.37 for the second client type.
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado, TipoPago) "
                 "VALUES (1, 1, 1, 0, 1, 'Detalle', 23.2, 2, -1, 1, 0)",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado, TipoPago) "
                 "VALUES (2, 1, 1, 0, 2, 'Detalle', 12.37, 1, 0, 1, 0)",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado, TipoPago) "
                 "VALUES (3, 1, 1, 0, 1, 'Combo Fiesta', 5, 1, 0, 1, 0)",
                 // Jugo: margin 54.625 % over 8 = 12.37; 10 % off it for the second client type.
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado, TipoPago) "
                 "VALUES (4, 1, 2, 0, 1, 'Detalle', 54.625, 2, -1, 1, 0)",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado, TipoPago) "
                 "VALUES (5, 1, 2, 0, 2, 'Detalle', 10, 3, 4, 1, 0)",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, Pred, Estado, TipoPago) "
                 "VALUES (6, 1, 1, 5, 1, 'Detalle', 60, 1, -1, 1, 0)",
                 "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (2, 1, 1, 30)",
                 "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 1, 1, 6)",
                 "INSERT INTO PesoProductos (IdProducto, IdDerivado, Peso) VALUES (1, 0, 2.5)",
                 "INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'L-2', '2024-03-10')",
                 "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (2, 2, 2, 0)",
                 "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia) VALUES (1, 2, 2, 4)",
                 "INSERT INTO ExPVenta (IdProducto, IdPVenta, SMin, SMax) VALUES (1, 2, 5, 10)",
                 "INSERT INTO ExPVenta (IdProducto, IdPVenta, SMin, SMax) VALUES (2, 1, 5, 10)",
             })
            EjecutarSql(QString::fromUtf8(s));
        // Agua in the warehouse: 11 in on the 1st, 25 in on the 2nd (a return), 6 out on the 3rd;
        // in the room: 6 in on the 2nd.
        movimientoStock(1, 2, QDate(2024, 3, 1), 1, 1, 11, 11);
        movimientoStock(2, 2, QDate(2024, 3, 2), 1, 1, 25, 36, QStringLiteral("1"));
        movimientoStock(3, 1, QDate(2024, 3, 2), 1, 1, 6, 6);
        // The balance is passed by hand, not worked out: 36 after the second movement less 6
        // leaves 30.
        movimientoStock(4, 2, QDate(2024, 3, 3), 2, 1, 6, 30);
        stFormulaPrecio = QStringLiteral("costo*(1+ganancia)");
    }

    /// One stock movement of one line: its key, point of sale, date, kind (1 in, 2 out), product,
    /// quantity and the point's balance after it.
    static void movimientoStock(int id, int pv, const QDate& fecha, int tipoM, int producto, double cantidad, double saldo,
                                const QString& valor1 = {})
    {
        // The general movement comes first because the stock header stores its key.
        const int idMov = prueba::ops::movimiento(QStringLiteral("Movimiento"), fecha);
        // The document number is 100 + id and the reason carries the id, so movement 4 shows in a
        // report as 104 and "Mov 4".
        EjecutarSql(QStringLiteral("INSERT INTO MovPVenta (IdMovPV, IdMov, IdPVenta, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                                   "VALUES (?, ?, ?, 1, ?, ?, ?, ?, 1)"),
                    {id, idMov, pv, 100 + id, fecha, QStringLiteral("Mov %1").arg(id), tipoM});
        // Header and line share the same id, so a movement has one line and the id must be unique.
        // An empty valor1 is stored as NULL, not as an empty text.
        EjecutarSql(QStringLiteral("INSERT INTO DetalleMovPVenta (IdDetMovPV, IdMovPV, IdProducto, Cantidad, Saldo, IdDerivadoDet, Valor1) "
                                   "VALUES (?, ?, ?, ?, ?, 0, ?)"),
                    {id, id, producto, cantidad, saldo, valor1.isEmpty() ? QVariant() : QVariant(valor1)});
        // The whole quantity goes to lot 1; a test that wants a split changes this row and adds
        // another.
        EjecutarSql(QStringLiteral("INSERT INTO MovPVLote (IdDetMovPV, IdLote, Cantidad) VALUES (?, 1, ?)"), {id, cantidad});
    }

    // Runs one title and returns its rows as filas() gives them; the default period is a single
    // day. An outcome other than Abierto::Reporte fails the test without stopping it, since
    // gtest's fatal assertions need a function returning void.
    QStringList correr(const QString& titulo, const QString& categoria = QStringLiteral("Productos"),
                       const QDate& del = QDate(2024, 3, 1), const QDate& al = QDate(2024, 3, 1), int idProducto = 0)
    {
        ContextoReporte c;
        c.categoria = categoria;
        c.titulo = titulo;
        c.FechaDel = del;
        c.FechaAl = al;
        c.idProducto = idProducto;
        EXPECT_EQ(CorrerReporte(c, m, PreferenciasReportes::actuales()), Abierto::Reporte) << titulo.toStdString();
        // Copied after the run because CorrerReporte fills in the plan of totals that totales()
        // reads.
        ultimo = c;
        if (qEnvironmentVariableIsSet("VER_FILAS")) qWarning().noquote() << filas().join(QLatin1Char('\n'));
        return filas();
    }
    // Headings first, then one line per row with the cells joined by a bar, so a report without
    // rows gives a list of one.
    QStringList filas() const
    {
        QStringList r;
        QStringList cab;
        for (const auto& c : m.columnas()) cab << c.campo;
        r << cab.join(QLatin1Char('|'));
        for (int f = 0; f < m.filas(); ++f) {
            QStringList c;
            for (int i = 0; i < int(m.columnas().size()); ++i) {
                const QVariant v = m.valor(f, i);
                if (v.isNull()) {
                    c << QStringLiteral("NULL");
                    continue;
                }
                if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                    c << v.toDate().toString(Qt::ISODate);
                    continue;
                }
                // Numbers go through text so that 500 and "500.00" both read 500, whichever type
                // the database returns; twelve significant digits hide binary rounding. Text that
                // looks like a number changes too: "007" becomes 7.
                bool ok = false;
                const double n = v.toString().toDouble(&ok);
                c << (v.isNull() ? QStringLiteral("NULL") : ok ? QString::number(n, 'g', 12) : v.toString());
            }
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    /// Every title of every category run over March 2024 on the open database, its rows by
    /// "category / title"; a title that throws fails the test.
    std::map<QString, QStringList> todosLosTitulos(int idVendedor)
    {
        blEquipoAutorizado = false;
        stEtiquetaConsignacion = QStringLiteral("Consignación");
        // One snapshot, taken after the globals above are set, serves the whole sweep, so
        // categories, titles and lookups agree.
        const PreferenciasReportes p = PreferenciasReportes::actuales();
        std::map<QString, QStringList> r;
        for (const CategoriaUsuario& cat : TodasLasCategorias(p, true, true)) {
            for (const QString& titulo : ReportesDeCategoria(cat.titulo, 0, true, p)) {
                if (!BuscarReporte(cat.titulo, titulo, p)) continue;
                ContextoReporte c;
                c.categoria = cat.titulo;
                c.titulo = titulo;
                c.FechaDel = QDate(2024, 3, 1);
                c.FechaAl = QDate(2024, 3, 31);
                c.idProducto = 1;
                c.idVendedor = idVendedor;
                // Caught per title, so one failure is reported by name and the sweep goes on; that
                // title gets no entry in the map.
                try {
                    CorrerReporte(c, m, p);
                    r[cat.titulo + QStringLiteral(" / ") + titulo] = filas();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << cat.titulo.toStdString() << " / " << titulo.toStdString() << ": " << e.what();
                }
            }
        }
        return r;
    }
    /// The captions and values under the grid after the last run, over all its rows.
    QStringList totales() const
    {
        EntradaTotales e;
        e.modelo = &m;
        for (int f = 0; f < m.filas(); ++f) e.filas.push_back(f);
        e.titulo = ultimo.titulo;
        e.plan = ultimo.totales;
        e.filtroTotal = ultimo.filtroTotal;
        const ResultadoTotales r = CalcularTotales(e);
        // Up to three pairs of caption and value, hidden ones left out: 500 in and 120 out in
        // Resumen de Caja give six texts, the last two "Saldo" and "Q 380.00".
        QStringList t;
        for (int i = 0; i < 3; ++i)
            if (r.titulos[size_t(i)].visible) t << r.titulos[size_t(i)].texto << r.valores[size_t(i)].texto;
        return t;
    }
    // Refilled by later runs, so raw cells must be read before the next one.
    lista::ModeloLista m;
    ContextoReporte ultimo;
};

} // namespace prueba
