/*
 * Writes the kitchen order of the sale being captured and tells the boards about its changes.
 * NuevaOrdenCocina comes first: it stores the order and puts its key in the sale's
 * lnIdOrdenCocina, which the two note methods read, while the methods that add, remove or delete
 * receive the key from their caller. Those later changes go through cambio, which wraps the writes
 * in a transaction with retry and sends the notice afterwards. QuitarDeOrden clears the sale's key
 * when the last item goes.
 */
#include "sales/ColaCocina.h"

#include "core/Conexion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/Reintento.h"
#include "sales/Venta.h"
#include "ui/AvisosEstacion.h"

#include <cmath>

namespace zelbo::ventas {

using mdlPrincipal::ExisteRegistro;
using mdlPrincipal::InsertarRegistro;

namespace {

// Identifies one item row; values are bound in this order. AgregarAOrden cuts off the first 7
// characters, " WHERE ", to get the bare condition, so the text must keep that exact start.
const QString kItem = QStringLiteral(" WHERE IdOrdenCocina = ? AND IdProducto = ? AND IdDerivado = ? AND OrdenCombo = ?");

// Each change is its own operation; the boards hear of it once it is stored. Joined to an
// operation of the caller, the caller's commit is the one that counts, and the caller tells.
template <typename F>
void cambio(F&& escribir)
{
    // Lives outside the lambda because the transaction has ended by the time the notice is sent.
    // If the write throws, the notice is not reached. The lambda may run again after a clash, so
    // escribir should hold nothing that adds up in memory.
    bool externa = false;
    posteo::ReintentarSiChoca([&] {
        Transaccion t;
        escribir();
        t.confirmar();
        externa = t.esExterna();
    });
    if (externa) EnviarAvisoEstacion(QStringLiteral("ORDEN"));
}

} // namespace

int ColaCocina::NuevaOrdenCocina(int idPVenta, const QDate& fecha, const QTime&, const QString& notas)
{
    if (!blOrdenEnEspera) return 0;
    const int id = posteo::Reintentando([&] {
        Transaccion t;
        // The first order of a date finds no maximum, which reads as 0, and gets 1; after 7 comes
        // 8. Reading and inserting share a transaction, and the number is read again on each
        // attempt. If the highest order of the day is deleted, its number is given out again.
        const int orden = ValorSql(QStringLiteral("SELECT MAX(Orden) FROM ColaDeEntregas WHERE Fecha = ?"), {fecha}).toInt() + 1;
        // The values start at IdVenta, the second column: the key is named separately and its new
        // value is returned. IdVenta goes in as 0.
        const int nueva = InsertarRegistro(QStringLiteral("ColaDeEntregas(IdOrdenCocina,IdVenta,IdPVenta,Orden,Fecha,HoraPedido,Estado,"
                                                          "HoraEntrega,TipoServicio,Observaciones)"),
                                           QStringLiteral("IdOrdenCocina"), 0,
                                           {0, idPVenta, orden, fecha, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), 1,
                                            QStringLiteral(" "), QStringLiteral(" "), notas.trimmed()});
        t.confirmar();
        return nueva;
    });
    // Set after the retries have ended, so a failed opening leaves the sale's previous key in
    // place.
    venta_.lnIdOrdenCocina = id;
    return id;
}

void ColaCocina::AgregarAOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad,
                               const QString& notas, int ordenCombo, int fila)
{
    if (!blOrdenEnEspera) return;
    cambio([&] {
        const QVariantList item{idOrdenCocina, idProducto, idDerivado, ordenCombo};
        if (ExisteRegistro(QStringLiteral("DetalleOrdenCocina"), kItem.mid(7), item)) {
            // The row keeps the note it already had; notas is stored only with a new row. Rounding
            // to six decimals makes 0.1 + 0.2 give 0.3.
            EjecutarSql(QStringLiteral("UPDATE DetalleOrdenCocina SET OrdenLista = ?, Cantidad = ROUND(Cantidad + CAST(? AS NUMERIC(19,6)), 6)")
                            + kItem,
                        QVariantList{fila} << cantidad << item);
        } else {
            InsertarRegistro(QStringLiteral("DetalleOrdenCocina(IdDetOrdenCocina,IdOrdenCocina,IdProducto,IdDerivado,"
                                            "Cantidad,Observaciones,OrdenCombo,OrdenLista)"),
                             QStringLiteral("IdDetOrdenCocina"), 0,
                             {idOrdenCocina, idProducto, idDerivado, cantidad, notas, ordenCombo, fila + 1});
        }
        // The board lists the items as the sale's grid does; a later line of the same item wins.
        for (int i = 1; i < venta_.filas(); ++i) {
            EjecutarSql(QStringLiteral("UPDATE DetalleOrdenCocina SET OrdenLista = ?") + kItem,
                        {i + 1, idOrdenCocina, int(venta_.valor(i, Col::IdProSer)),
                         int(venta_.valor(i, Col::IdDerivado)), int(std::abs(venta_.valor(i, Col::GrupoCombo)))});
        }
    });
}

void ColaCocina::QuitarDeOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad, int ordenCombo)
{
    cambio([&] {
        // Rounded, so that taking off 0.1 and 0.2 of 0.3 leaves exactly 0 on SQLite too.
        EjecutarSql(QStringLiteral("UPDATE DetalleOrdenCocina SET Cantidad = ROUND(Cantidad - CAST(? AS NUMERIC(19,6)), 6)") + kItem,
                    {cantidad, idOrdenCocina, idProducto, idDerivado, ordenCombo});
        EjecutarSql(QStringLiteral("DELETE FROM DetalleOrdenCocina WHERE IdOrdenCocina = ? AND Cantidad = 0"),
                    {idOrdenCocina});
        // Asked after the delete above, so it sees just the rows that are left.
        if (!ExisteRegistro(QStringLiteral("DetalleOrdenCocina"), QStringLiteral("IdOrdenCocina = ?"), {idOrdenCocina})) {
            EjecutarSql(QStringLiteral("DELETE FROM ColaDeEntregas WHERE IdOrdenCocina = ?"), {idOrdenCocina});
            venta_.lnIdOrdenCocina = 0;
        }
    });
}

void ColaCocina::BorrarOrden(int idOrdenCocina)
{
    // Key 0 is what NuevaOrdenCocina returns with the queue off, so there is nothing to delete and
    // no notice is sent.
    if (idOrdenCocina == 0 || !blOrdenEnEspera) return;
    cambio([&] {
        // Both deletes share one transaction, so item rows are not left behind without their
        // order.
        EjecutarSql(QStringLiteral("DELETE FROM DetalleOrdenCocina WHERE IdOrdenCocina = ?"), {idOrdenCocina});
        EjecutarSql(QStringLiteral("DELETE FROM ColaDeEntregas WHERE IdOrdenCocina = ?"), {idOrdenCocina});
    });
}

void ColaCocina::GuardarNotasOrden(const QString& texto)
{
    cambio([&] {
        // The key comes from the sale, so an order must have been opened before; the notes are
        // trimmed as they are on opening.
        EjecutarSql(QStringLiteral("UPDATE ColaDeEntregas SET Observaciones = ? WHERE IdOrdenCocina = ?"),
                    {texto.trimmed(), venta_.lnIdOrdenCocina});
    });
}

void ColaCocina::GuardarNotaLinea(int idProducto, int idDerivado, const QString& nota)
{
    cambio([&] {
        // kItem is not used here because its combo position would limit the note to one row; an
        // item sold alone and also within a combo gets the same note on both.
        EjecutarSql(QStringLiteral("UPDATE DetalleOrdenCocina SET Observaciones = ? "
                                   "WHERE IdOrdenCocina = ? AND IdProducto = ? AND IdDerivado = ?"),
                    {nota.trimmed(), venta_.lnIdOrdenCocina, idProducto, idDerivado});
    });
}

} // namespace zelbo::ventas
