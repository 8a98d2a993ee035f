#pragma once
// Fixture of the money settlement tests: besides the goods settlement's seller 5 (box -5,
// account -5, truck 9), the register 1 "Caja Central" (balance 0), the cash receipt type 3
// "Recibo" at number 100, the bank 2 "Banco Uno" with the account 1, and helpers that write a
// day D: the goods settlement row, the seller's sales, his box's cash and documents.

#include "CuadrePrueba.h"
#include "route/CuadreMonetario.h"

namespace prueba {

class PruebaMonetario : public PruebaCuadre {
protected:
    static constexpr int kMovCuadre = 700;

    void SetUp() override
    {
        PruebaCuadre::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        sql(QStringLiteral("INSERT INTO Cajas (IdCaja, IdPVenta, Caja, Balance, Estado) VALUES (1, 1, 'Caja Central', 0, 1)"));
        sql(QStringLiteral("INSERT INTO DocumentosRg (IdDocRg, NDoc, Documento, TipoD, NAuto) VALUES (3, 100, 'Recibo', 5, 1)"));
        sql(QStringLiteral("INSERT INTO Emisores (IdEmisor, Emisor, TipoE) VALUES (2, 'Banco Uno', 1)"));
        sql(QStringLiteral("INSERT INTO Cuentas (IdCuenta, IdEmisor, Numero, Nombre, Descripcion, Balance, Estado, Moneda) "
                           "VALUES (1, 2, '111-1', 'Corriente', '', 0, 1, 0), (2, 2, '222-2', 'Ahorro', '', 0, 1, 0)"));
        sql(QStringLiteral("UPDATE Clientes SET CreditoMax = NULL WHERE IdCliente = -5"));
    }

    /// The goods settlement of day D (Estado 1) with its goods difference.
    static void cuadreDia(double diferencia, int estado = 1)
    {
        sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                           "VALUES (?, 5, 1, ?, '08:00', '', 'Venta y Cuadre')"),
            {kMovCuadre, D});
        sql(QStringLiteral("INSERT INTO CuadreVendedores (IdCuadre, IdVendedor, Fecha, Hora, IdDoc, NDoc, IdMov, Diferencia, Estado) "
                           "VALUES (1, 5, ?, '08:00', 1, '0', ?, ?, ?)"),
            {D, kMovCuadre, diferencia, estado});
    }
    /// A completed sale of the truck on D under its own movement; returns its IdMov.
    static int ventaDia(double monto, int idMov = 0, int cliente = 10)
    {
        if (idMov == 0) idMov = entero(QStringLiteral("SELECT COALESCE(MAX(IdMov), 800) + 1 FROM Movimientos WHERE IdMov > 800"));
        if (idMov != kMovCuadre)
            sql(QStringLiteral("INSERT INTO Movimientos (IdMov, IdLLave, IdUsuario, Fecha, Hora, Tablas, Descripcion) "
                               "VALUES (?, 0, 1, ?, '09:00', '', ?)"),
                {idMov, D, QStringLiteral("Venta %1").arg(idMov)});
        const int venta = entero(QStringLiteral("SELECT COALESCE(MAX(IdVenta), 0) + 1 FROM Ventas"));
        sql(QStringLiteral("INSERT INTO Ventas (IdVenta, IdMov, IdPVenta, IdCliente, IdDocRg, NDoc, Fecha, Monto, Descuento, Estado) "
                           "VALUES (?, ?, 9, ?, 2, ?, ?, ?, 0, 1)"),
            {venta, idMov, cliente, QString::number(40 + venta), D, monto});
        sql(QStringLiteral("INSERT INTO VentasVendedor (IdVenta, IdVendedor) VALUES (?, 5)"), {venta});
        return idMov;
    }
    /// A line into the seller's box on D under `idMov`: cash (`idPago` 1) or a document.
    static void lineaBox(int idMov, int idPago, double monto, qint64 nDoc = 0)
    {
        const int mov = entero(QStringLiteral("SELECT COALESCE(MAX(IdMovCaja), 0) + 1 FROM MovCaja"));
        sql(QStringLiteral("INSERT INTO MovCaja (IdMovCaja, IdMov, IdCaja, IdDocRg, NDoc, Fecha, Motivo, TipoM, Estado) "
                           "VALUES (?, ?, -5, 1, 0, ?, 'Venta', 1, 1)"),
            {mov, idMov, D});
        int doc = 0;
        if (idPago != 1) {
            doc = entero(QStringLiteral("SELECT COALESCE(MAX(IdDocPago), 1) + 1 FROM DocPago"));
            sql(QStringLiteral("INSERT INTO DocPago (IdDocPago, IdEmisor, NDoc, FechaV, Info, Estado) VALUES (?, 2, ?, ?, '', 1)"), {doc, nDoc, D});
        }
        sql(QStringLiteral("INSERT INTO DetalleMovCaja (IdMovCaja, IdDocPago, IdPago, Monto, Saldo, EstadoDoc) VALUES (?, ?, ?, ?, 0, 1)"),
            {mov, doc, idPago, monto});
        sql(QStringLiteral("UPDATE Cajas SET Balance = ROUND(Balance + ?, 4) WHERE IdCaja = -5"), {monto});
    }
    /// A client credit note of the seller's own account.
    static void notaRutero(int idDoc, qint64 nDoc, double monto, double liquidado = 0, int estado = 1)
    {
        sql(QStringLiteral("INSERT INTO NotasCredito (IdDoc, IdMov, Id, NDoc, Monto, Liquidado, Estado, Tipo, Razon) "
                           "VALUES (?, 0, -5, ?, ?, ?, ?, 2, 'Devolución')"),
            {idDoc, nDoc, monto, liquidado, estado});
    }

    static zelbo::Dinero m(const char* t) { return zelbo::Dinero::desdeTexto(QString::fromLatin1(t)); }

    /// What the screen would post: the loaded day with the register and receipt chosen.
    static zelbo::ruta::CuadrePorPagar porPagar(const zelbo::ruta::DiaMonetario& d)
    {
        zelbo::ruta::CuadrePorPagar c;
        c.dia = d;
        c.idCaja = 1;
        c.caja = QStringLiteral("Caja Central");
        c.idDocRg = 3;
        c.nDoc = 100;
        c.fecha = QDate(2026, 3, 12);
        return c;
    }
    static zelbo::ruta::DiaMonetario cargar() { return zelbo::ruta::CargarDia(5, QStringLiteral("Rudy Ruta"), D, QDate(2026, 3, 12)); }

    static zelbo::ruta::DocumentoCuadre cheque(qint64 nDoc, const char* monto)
    {
        return {zelbo::ruta::kPagoCheque, 2, nDoc, D, m(monto), false};
    }
    static zelbo::ruta::DepositoCuadre deposito(int cuenta, qint64 nDoc, const char* monto)
    {
        return {cuenta, QStringLiteral("Banco Uno"), nDoc, D, m(monto), false};
    }
    static zelbo::ruta::CreditoCuadre credito(int cliente, const char* monto)
    {
        return {cliente, QStringLiteral("Cliente"), QString(), m(monto), false};
    }
    /// Adds a row and keeps the screen's totals as its Total would.
    static void totales(zelbo::ruta::DiaMonetario& d)
    {
        d.documentos = zelbo::ruta::SumaMontos(d.documentosDia);
        d.depositos = zelbo::ruta::SumaMontos(d.depositosDia);
        d.creditos = zelbo::ruta::SumaMontos(d.creditosDia);
        d.gastos = zelbo::ruta::SumaMontos(d.gastosDia);
    }
};

} // namespace prueba
