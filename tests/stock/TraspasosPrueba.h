#pragma once
// Fixture of the transfer and production tests: the catalogue's points of sale (1 "Sala", kind
// 1; 2 "Bodega", kind 2) with a workshop, a branch and an RMA point; transfer, workshop and
// receipt document types; two dated lots; products A (unit, cost 5), B (box of 12 with a
// presentation of 6), a combo of 2 × A and the presentation of B, a serial-tracked S and a
// finished product F; and stock at "Bodega": A 10 in the general lot, B 24 in lot L2 and 12 in
// lot L3, S 3.

#include "catalog/CatalogoPrueba.h"
#include "catalog/Series.h"
#include "posting/CapturaSeries.h"
#include "sales/ConsignacionRutero.h"
#include "schema/Esquema.h"
#include "stock/Traspasos.h"

namespace prueba {

class PruebaTraspasos : public PruebaCatalogo {
protected:
    void SetUp() override
    {
        PruebaCatalogo::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        zelbo::PreferenciasPorOmision();
        zelbo::sgIdUsuario = 1;
        zelbo::esquema::CrearEstructura(QStringLiteral("ServiciosOrdenS"));
        zelbo::esquema::CrearEstructura(QStringLiteral("OrdenesServicio"));
        for (const char* s : {
                 "INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (3, 'Taller', 3, 1), (4, 'Sucursal', 4, 1), (5, 'RMA', 5, 1)",
                 "INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (30, 5, 'Traspaso', 4, 0), "
                 "(31, 70, 'Orden de taller', 9, 0), (32, 8, 'Producción', 3, 0)",
                 "INSERT INTO Lotes (IdLote, Lote, FechaV) VALUES (2, 'L2', '2027-01-31'), (3, 'L3', '2026-12-31')",
                 "INSERT INTO Productos (IdProducto, IdTipo, IdFamilia, IdMarca, IdGen, Codigo, Producto, Descripcion, Costo, UBase, Estado, "
                 "CodBar, IdProveedor, Valor1) VALUES "
                 "(1, 1, 1, 1, 1, 'A', 'Aceite', 'Aceite de cocina', 5, 1, 1, '7401', 1, ''), "
                 "(2, 1, 1, 1, 1, 'B', 'Bebida', 'Caja de bebidas', 24, 12, 1, '7402', 1, ''), "
                 "(3, 3, 1, 1, 1, 'C', 'Combo', 'Combo', 30, 1, 1, '7403', 1, ''), "
                 "(5, 1, 1, 1, 1, 'S', 'Sierra', 'Sierra con serie', 100, 1, 1, '7405', 1, '2'), "
                 "(6, 1, 1, 1, 1, 'F', 'Fertilizante', 'Mezcla', 0, 1, 1, '7406', 1, '')",
                 "INSERT INTO Derivados (IdDerivado, IdProducto, Codigo, Derivado, Cantidad, Estado, CodBar) VALUES "
                 "(7, 2, 'B6', 'Media caja', 6, 1, '74026')",
                 "INSERT INTO Precios (IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Descripcion, Precio, TipoP, CMinima, Pred, Estado) "
                 "VALUES (1, 1, 2, 7, 1, 'Normal', 20, 1, 1, 1, 1), (2, 1, 3, 0, 1, 'Normal', 40, 1, 1, 1, 1)",
                 "INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) VALUES "
                 "(3, 2, 1, 1, 0, 2, 0, 1), (3, 2, 2, 1, 7, 1, 0, 2), (3, 2, 9, 2, 0, 1, 0, 3)",
                 "INSERT INTO ExistenciaPVenta (IdPVenta, IdProducto, IdLote, Existencia, Ubicacion, IdDerivadoDet) VALUES "
                 "(2, 1, 1, 10, 'E1', 0), (2, 2, 2, 24, 'E2', 0), (2, 2, 3, 12, 'E3', 0), (2, 5, 1, 3, 'E5', 0), (2, 3, 1, 4, '', 0)",
                 "INSERT INTO NSerie (IdNSerie, IdProducto, IdDerivado, IdPadre, IdPVenta, NSerie, NSerieFin, Estado) VALUES "
                 "(1, 5, 0, 0, 2, 'S-1', '', 1), (2, 5, 0, 0, 2, 'S-2', '', 1), (3, 5, 0, 0, 2, 'S-3', '', 1)",
             })
            zelbo::EjecutarSql(QString::fromUtf8(s));
    }

    static QString uno(const QString& sql, const QVariantList& valores = {}) { return filas(sql, valores).value(0); }
};

/// A transfer line as the grid holds it.
inline zelbo::LineaGrid lineaTraspaso(double cantidad, const QString& nombre, int idProducto, double unidades, int idLote = 1,
                                      int idDerivado = 0, const QString& combo = {}, const QString& ubicacion = {})
{
    using namespace zelbo::traspasos;
    zelbo::LineaGrid l{QVector<QString>(col::Total)};
    l.celdas[col::Cantidad] = QString::number(cantidad);
    l.celdas[col::Descripcion] = nombre;
    l.celdas[col::IdProducto] = QString::number(idProducto);
    l.celdas[col::Unidades] = QString::number(unidades);
    l.celdas[col::Ubicacion] = ubicacion;
    l.celdas[col::IdLote] = QString::number(idLote);
    l.celdas[col::IdDerivado] = QString::number(idDerivado);
    l.celdas[col::Marca] = QStringLiteral("1");
    l.celdas[col::Combo] = combo;
    return l;
}

/// `base` units of the product consigned from "Bodega" to the route seller 5 (truck 9).
inline void consignarDeBodega(int idProducto, double base)
{
    zelbo::ventas::Consignacion c;
    c.idRutero = 5;
    c.rutero = QStringLiteral("Rudy");
    c.idPVenta = 2;
    c.sala = QStringLiteral("Bodega");
    c.idDocRg = 1;
    c.fecha = QDate(2026, 12, 1);
    c.etiqueta = QStringLiteral("Consignación");
    zelbo::ventas::PostearConsignacion(c, {{idProducto, 0, base}}, nullptr);
}

/// A capture that stores given serials through the real storage and records each store.
class CapturaPrueba : public zelbo::existencias::CapturaSeries {
public:
    QVector<zelbo::series::FilaSerie> filas;
    QList<QPair<int, int>> guardados; ///< (state, header) of every store

    void CargarProductos() override
    {
        Cancelo = false;
        CargarProd = !filas.isEmpty();
    }
    void Mostrar() override {}
    QVector<zelbo::existencias::SerieCapturada> Series() const override
    {
        QVector<zelbo::existencias::SerieCapturada> r;
        for (const auto& f : filas) r.append({f.IdProducto, f.IdDerivado, f.NSerie, f.NSerieFin});
        return r;
    }
    void GuardarCambios() override
    {
        guardados.append({Estado, idmovpv});
        zelbo::series::ContextoSeries c;
        c.Estado = Estado;
        c.IdPVenta = IdPVenta;
        auto copia = filas;
        zelbo::series::GuardarSeries(copia, false, c, idmovpv);
    }
    void Descargar() override {}
};

} // namespace prueba
