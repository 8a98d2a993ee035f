#include "route/Despacho.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "posting/CapturaSeries.h"
#include "posting/Numeracion.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "schema/Codigos.h"

#include <QSqlQuery>
#include <QTime>

namespace zelbo::ruta {

using posteo::Ejecutar;
using posteo::Valor;

QString MotivoDespacho(const QString& documento, qint64 nDoc)
{
    // A type the shop named "Despacho" already says it.
    const QString palabra = QStringLiteral("Despacho");
    const QString tipo = documento.trimmed();
    return (tipo.startsWith(palabra, Qt::CaseInsensitive) ? tipo : palabra + QLatin1Char(' ') + tipo) + QStringLiteral(" No. ") +
           QString::number(nDoc);
}

QString TextoLogDespacho(const QString& cliente, const QString& documento, qint64 nDoc)
{
    return QStringLiteral("Despacho a ") + cliente + QLatin1Char(' ') + documento + QStringLiteral(" No. ") + QString::number(nDoc);
}

namespace {

ResultadoDespacho despachoUnaVez(const SolicitudDespacho& s)
{
    using codigos::EstadosMovPVenta::Aplicado;
    using codigos::EstadosMovPVenta::Pendiente;
    if (s.ventas.isEmpty() || s.idDocRg <= 0) throw std::logic_error("dispatch without sale or document type");

    Transaccion t;
    Numeracion::Modo modo;
    modo.tomarSiguiente = s.numeroPropuesto;
    modo.mensajeUsado = kNumeroDespachoUsado;
    modo.avanzarSiempre = true;
    // Taking the counter row first serialises the dispatchers of one type: the number test
    // below then sees every dispatch committed before it.
    Numeracion numeracion(s.idDocRg, modo);
    ResultadoDespacho r;
    r.nDoc = s.nDoc.Numero();
    // A typed number is refused when used; an Auto type with none typed takes its next here.
    if (s.idDocRg != 1 && (r.nDoc != 0 || numeracion.Automatico())) r.nDoc = numeracion.Elegir(r.nDoc);

    const QString motivo = MotivoDespacho(s.documento, r.nDoc);
    for (int idVenta : s.ventas) {
        const QVariant idMov = Valor(QStringLiteral("SELECT IdMov FROM Ventas WHERE IdVenta = ?"), {idVenta});
        // Claimed under its waiting state: of two stations posting one sale, the second finds
        // no row left and stores nothing.
        if (!idMov.isValid()
            // The movement keeps the sale's own motive ahead of the dispatch's: the sale's
            // document is still named on its stock row.
            || Ejecutar(QStringLiteral("UPDATE MovPVenta SET IdDocRg = ?, NDoc = ?, Estado = ?, "
                                       "Motivo = COALESCE(NULLIF(Motivo, '') || ', ', '') || ?, Fecha = ? "
                                       "WHERE IdMov = ? AND Estado = ?"),
                        {s.idDocRg, r.nDoc, Aplicado, motivo, s.fecha, idMov.toInt(), Pendiente})
                   == 0)
            posteo::Rechazar(Valor(QStringLiteral("SELECT 1 FROM Ventas WHERE IdVenta = ? AND Estado = 0"), {idVenta}).isValid() ? kVentaAnulada
                                                                                                                   : kVentaDespachada);
        r.idMovVenta = idMov.toInt();
    }
    r.idMovPV = Valor(QStringLiteral("SELECT MIN(IdMovPV) FROM MovPVenta WHERE IdMov = ?"), {r.idMovVenta}).toInt();
    r.idMovLog = posteo::Insertar(QStringLiteral("Movimientos(IdMov,IdLLave,IdUsuario,Fecha,Hora,Tablas,Descripcion)"),
                                  QStringLiteral("IdMov"),
                                  {r.idMovVenta, s.idDespachador != 0 ? s.idDespachador : int(sgIdUsuario), QDate::currentDate(),
                                   QTime::currentTime().toString(QStringLiteral("HH:mm")), QStringLiteral("2"),
                                   TextoLogDespacho(s.cliente, s.documento, r.nDoc)});
    numeracion.Avanzar(r.nDoc);
    if (s.series) s.series->GuardarCambios(r.idMovPV);
    t.confirmar();
    return r;
}

} // namespace

ResultadoDespacho GuardarDespacho(const SolicitudDespacho& s)
{
    return posteo::Reintentando([&] { return despachoUnaVez(s); }, s.series ? s.series->Recordar() : nullptr);
}

QVector<std::pair<int, QString>> DocumentosDespacho()
{
    QVector<std::pair<int, QString>> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 4 ORDER BY IdDocRg"));
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

qint64 NumeroPropuesto(int idDocRg)
{
    return Valor(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {idDocRg}).toLongLong();
}

} // namespace zelbo::ruta
