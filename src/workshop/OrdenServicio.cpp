/*
 * Stores service orders: a new one with its number and log movement, or a loaded one provided
 * nobody changed it since. NuevaOrden and GuardarOrden hand a single attempt to Reintentando, and
 * each attempt opens its own transaction, so it must be repeatable from its start. Both kinds of
 * attempt write the details through GuardarLineas and GuardarDatosOrden. These two only insert, so
 * a save deletes the old rows first, and they rely on the caller's transaction.
 */
#include "workshop/OrdenServicio.h"

#include "core/Conexion.h"
#include "posting/CambioOrden.h"
#include "posting/Numeracion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"

namespace zelbo::taller {

using posteo::Ejecutar;
using posteo::Valor;

namespace {

const QString kNumeroUsado = QStringLiteral("El Número de Documento Ya Existe");
const QString kTipoDatoSql = QStringLiteral("SELECT Tipo FROM Tr_Datos WHERE IdDato = ?");

// An empty text is stored as '' like every text the screen writes, never as NULL.
QString texto(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

} // namespace

// Services and parts share one table, told apart by IdTipo: 2 for a service, 1 for a part. For a
// part, the IdServicio column holds the product's key. Lines with key 0 are skipped.
void GuardarLineas(int idOrden, const OrdenServicio& orden)
{
    const QString sql = QStringLiteral("INSERT INTO ServiciosOrdenS(IdOrdenServicio,IdServicio,Cantidad,IdEstado,Observaciones,IdTipo,"
                                       "IdDerivado) VALUES(?,?,?,?,?,?,?)");
    for (const LineaServicio& l : orden.servicios)
        if (l.idServicio != 0) Ejecutar(sql, {idOrden, l.idServicio, l.cantidad, l.idEstado, texto(l.notas.trimmed()), 2, 0});
    // Cantidad receives only what is pending. A part with nothing pending writes no row, so a save
    // that rewrites the lines also drops its earlier one.
    for (const LineaRepuesto& l : orden.repuestos)
        if (l.idProducto != 0 && l.pendiente > 0)
            Ejecutar(sql, {idOrden, l.idProducto, l.pendiente, 0, texto(l.notas.trimmed()), 1, l.idDerivado});
}

void GuardarDatosOrden(int idOrden, const OrdenServicio& orden)
{
    const QString sql = QStringLiteral("INSERT INTO Tr_DetalleDatos(IdDetalle,IdOrdenServicio,IdDescrip,IdDato,Valor,Estado) "
                                       "VALUES(?,?,?,?,?,1)");
    // IdDetalle is the row's place in its section, counted from 1, and starts again in each
    // section: the first row of two sections is 1 in both. It identifies a row only together with
    // the section.
    for (const QVector<FilaDatos>& seccion : orden.datos)
        for (int f = 0; f < seccion.size(); ++f)
            for (const ValorDato& v : seccion.at(f)) {
                // The column's kind as stored now: a column retyped meanwhile is written as it is.
                const int tipo = Valor(kTipoDatoSql, {v.idDato}).toInt();
                // A list column keeps the entry's key and an empty text, a text column the key 0
                // and the trimmed text. Other kinds, such as pictures (3), write nothing here.
                if (tipo == 1) Ejecutar(sql, {f + 1, idOrden, v.idDescrip, v.idDato, texto(QString())});
                else if (tipo == 2) Ejecutar(sql, {f + 1, idOrden, 0, v.idDato, texto(v.valor.trimmed())});
            }
}

namespace {

int nuevaOrdenUnaVez(OrdenServicio& orden)
{
    Transaccion t;
    Numeracion::Modo modo;
    modo.tomarSiguiente = orden.numeroPropuesto;
    modo.mensajeUsado = kNumeroUsado;
    modo.avanzarSiempre = true;
    Numeracion numeracion(orden.idDocRg, modo);
    const qint64 nDoc = numeracion.Tomar(orden.nDoc.Numero());
    // The caller's order is changed before the inserts have succeeded, which is why NuevaOrden
    // keeps a copy for a repeat.
    orden.nDoc = nDoc;
    // The movement is registered first because the order row carries its key in IdMov.
    const int idMov = posteo::RegistrarMovimiento(QStringLiteral(" "), QStringLiteral("Orden de Servicio No. ") + QString::number(nDoc));
    // The fifteen values follow the column list from IdCliente on; the key is left to Insertar.
    // IdMovPV starts at 0, the value a later save expects of an order without a parts movement.
    const int id = posteo::Insertar(
        QStringLiteral("OrdenesServicio(IdOrdenServicio,IdCliente,IdDocRg,NDoc,IdMov,IdVenta,IdMovPV,Problema,Observaciones,Valor1,"
                       "Valor2,Fecha,FechaE,Estado,EstadoInterno,IdPVenta)"),
        QStringLiteral("IdOrdenServicio"),
        {orden.idCliente, orden.idDocRg, nDoc, idMov, 0, 0, texto(orden.problema.trimmed()), texto(orden.observaciones.trimmed()), texto(QString()),
         texto(QString()), orden.fecha, orden.fechaE, EstadoOrden::Abierta, 0, orden.idPVenta});
    // An annulled order's key taken again: its old stamp must not stand for this order.
    Ejecutar(QStringLiteral("DELETE FROM CambiosOrdenS WHERE IdOrdenServicio = ?"), {id});
    // Lines and data rows need the order's key, so they can only follow its insert.
    GuardarLineas(id, orden);
    GuardarDatosOrden(id, orden);
    t.confirmar();
    return id;
}

} // namespace

int NuevaOrden(OrdenServicio& orden)
{
    // If an attempt proposed 104 and had already put 105 in nDoc, the repeat must start from 104
    // again; the second callback restores that.
    const OrdenServicio dada = orden;
    return posteo::Reintentando([&] { return nuevaOrdenUnaVez(orden); }, [&] { orden = dada; });
}

namespace {

int guardarOrdenUnaVez(int idOrden, const OrdenServicio& orden, const CambiosOrden& cambios, bool concluir)
{
    Transaccion t;
    // Under the state, the movement and the change stamp it was loaded with: a conclusion, a
    // transfer or a save by another station since then would otherwise be overwritten, since
    // the lines are rewritten from this copy.
    const int n = Ejecutar(QStringLiteral("UPDATE OrdenesServicio SET Problema = ?, Observaciones = ?, FechaE = ?, IdPVenta = ?")
                               + (concluir ? QStringLiteral(", Estado = 4") : QString())
                               + QStringLiteral(" WHERE IdOrdenServicio = ? AND Estado <> ? AND COALESCE(IdMovPV, 0) = ?"),
                           {texto(orden.problema), texto(orden.observaciones), orden.fechaE, orden.idPVenta, idOrden, EstadoOrden::Concluida,
                            cambios.idMovPV});
    // No row updated means one of the WHERE conditions failed, and the state tells which message
    // fits. The count is tested first because, with concluir, a successful update has itself just
    // set state 4.
    if (n != 1 && Valor(QStringLiteral("SELECT Estado FROM OrdenesServicio WHERE IdOrdenServicio = ?"), {idOrden}).toInt() == EstadoOrden::Concluida)
        posteo::Rechazar(QStringLiteral("La Orden ya fue concluida."));
    if (n != 1) posteo::Rechazar(posteo::kOrdenCambiada);
    // The stamp is claimed before any line is deleted, so a copy that is out of date is turned
    // away before its rows replace the stored ones.
    posteo::ReclamarCambioOrden(idOrden, cambios.cambio);
    if (cambios.lineas) {
        Ejecutar(QStringLiteral("DELETE FROM ServiciosOrdenS WHERE IdOrdenServicio = ?"), {idOrden});
        GuardarLineas(idOrden, orden);
    }
    if (cambios.datos) {
        Ejecutar(QStringLiteral("DELETE FROM Tr_DetalleDatos WHERE IdOrdenServicio = ?"), {idOrden});
        GuardarDatosOrden(idOrden, orden);
    }
    t.confirmar();
    // Loaded with stamp 3, the order now has 4; the caller needs this value for its next save.
    return cambios.cambio + 1;
}

} // namespace

int GuardarOrden(int idOrden, const OrdenServicio& orden, const CambiosOrden& cambios, bool concluir)
{
    // No restoring callback is needed here, since an attempt cannot alter the const order.
    return posteo::Reintentando([&] { return guardarOrdenUnaVez(idOrden, orden, cambios, concluir); });
}

} // namespace zelbo::taller
