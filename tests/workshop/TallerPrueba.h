#pragma once
// Fixture of the workshop tests: the sellers' fixture (clients, catalogue, scripted search
// list) with the workshop structures, a workshop document type (10, next number 100), the
// workshop "Taller Central" (5), the services "Revisión" (300) and "Limpieza" (301), and a
// data section "Equipo" (1) with the list column "Marca" (2), the text column "Serie" (3) and
// the picture column "Diagrama" (4).

#include "route/RutaPrueba.h"
#include "schema/Esquema.h"
#include "workshop/frmOrdenServicio.h"

namespace prueba {

class PruebaTaller : public PruebaRuta {
protected:
    void SetUp() override
    {
        PruebaRuta::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        zelbo::blTaller = true;
        zelbo::esquema::CrearEstructurasFaltantes(true);
        catalogo();
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (10, 100, 'Orden Taller', 9, 1)"));
        sql(QStringLiteral("INSERT INTO PVentas (IdPVenta, PVenta, TipoPv, Estado) VALUES (5, 'Taller Central', 3, 1)"));
        sql(QStringLiteral("INSERT INTO Servicios (IdServicio, IdTipo, Codigo, Servicio, Descripcion, Costo, Estado) VALUES "
                           "(301, 2, 'S2', 'Revisión', 'Revisión completa del equipo con limpieza de contactos y ajuste general', 0, 1), "
                           "(302, 2, 'S3', 'Limpieza', '', 0, 1)"));
        sql(QStringLiteral("INSERT INTO Tr_Datos (IdDato, Descripcion, Clase, Tipo, Ancho, Posicion, IdPadre) VALUES "
                           "(1, 'Equipo', 1, 0, 0, 1, 0), (2, 'Marca', 1, 1, 120, 1, 1), (3, 'Serie', 1, 2, 90, 2, 1), "
                           "(4, 'Diagrama', 1, 3, 80, 3, 1)"));
        sql(QStringLiteral("INSERT INTO Tr_Descripcion (IdDescrip, IdDato, Descripcion, Estado) VALUES (1, 2, 'Sony', 1)"));
    }
    void TearDown() override
    {
        zelbo::blTaller = false;
        PruebaRuta::TearDown();
    }

    /// A new order of client 10 with a service and a part, ready to store.
    static zelbo::taller::OrdenServicio orden(qint64 numero = 0)
    {
        zelbo::taller::OrdenServicio o;
        o.idCliente = 10;
        o.idDocRg = 10;
        o.nDoc = numero;
        o.problema = QStringLiteral(" No enciende ");
        o.observaciones = QStringLiteral("Sin cargador");
        o.fecha = QDate(2026, 3, 2);
        o.fechaE = QDate(2026, 3, 3);
        o.idPVenta = 5;
        o.servicios = {{301, 1, 0, QStringLiteral(" urgente ")}};
        o.repuestos = {{100, 200, 2, QString()}};
        o.datos = {{{{2, 1, QString()}, {3, 0, QStringLiteral(" X-1 ")}}}};
        return o;
    }
    static QStringList lineas(int id)
    {
        return filas(QStringLiteral("SELECT IdServicio, Cantidad, IdEstado, Observaciones, IdTipo, IdDerivado FROM ServiciosOrdenS "
                                    "WHERE IdOrdenServicio = ? ORDER BY IdTipo DESC, IdServicio"),
                     {id});
    }
    static QStringList datos(int id)
    {
        return filas(QStringLiteral("SELECT IdDetalle, IdDescrip, IdDato, Valor, Estado FROM Tr_DetalleDatos WHERE IdOrdenServicio = ? "
                                    "ORDER BY IdDetalle, IdDato"),
                     {id});
    }
};

} // namespace prueba
