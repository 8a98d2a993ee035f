/*
 * Settles a route seller's goods: what he brings back leaves his own point of sale for the two
 * destinations, and what he sold becomes a sale to his own client account. ValidarCuadre answers
 * the screen before posting; GuardarCuadre then does the whole settlement in one transaction. The
 * returns and the sale share one PosteoExistencias, one movement and one document number, and the
 * CuadreVendedores row points at that movement. Rows are locked before anything is written: the
 * seller, then the stock, then the destinations.
 */
#include "route/PosteoCuadre.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/Numeracion.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoExistencias.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "sales/PosteoVenta.h"
#include "schema/Codigos.h"

#include <QTime>
#include <algorithm>

namespace zelbo::ruta {

namespace {

constexpr double kCasiCero = 0.0000005;
bool positiva(double v) { return v > kCasiCero; }

const QString kYaCuadrado = QStringLiteral("Ya se realizaron cuadres en \r\neste rango de fechas.");

// A seller's point of sale is the one whose TipoPv is his id negated: seller 7 has TipoPv -7.
// Returns 0 when he has none.
int puntoRutero(int idVendedor)
{
    return ValorSql(QStringLiteral("SELECT IdPVenta FROM PVentas WHERE TipoPv = ?"), {-idVendedor}).toInt();
}

// His client account uses the same convention, with the negated id as IdCliente itself.
bool cuentaRutero(int idVendedor)
{
    return ValorSql(QStringLiteral("SELECT 1 FROM Clientes WHERE IdCliente = ?"), {-idVendedor}).isValid();
}

} // namespace

// Reports the first check that fails, with the field to focus where there is one; an empty Falla
// means the settlement may be posted. Earlier settlements in the date range are not looked at
// here, only inside the posting.
Falla ValidarCuadre(const CuadrePorGuardar& c)
{
    if (c.lineas.empty()) return {QStringLiteral("No se consignó producto. "), Estilo::Exclamacion, QString(), QString()};
    if (c.idDestino == 0)
        return {QStringLiteral("Debe haber un destino para \r\nla devolución."), Estilo::Exclamacion, QStringLiteral("Cuadre"),
                QStringLiteral("dcbDestino")};
    if (c.idDestino2 == 0)
        return {QStringLiteral("Debe haber un destino para \r\nlos cambios."), Estilo::Exclamacion, QStringLiteral("Cuadre"),
                QStringLiteral("dcbDestino2")};
    if (puntoRutero(c.idVendedor) == 0 || !cuentaRutero(c.idVendedor))
        return {QStringLiteral("El rutero no tiene su punto de venta o su cuenta de cliente."), Estilo::Critico, QStringLiteral("Error"), QString()};
    if (!c.nDoc.Leido()) return {TextoNumeroInvalido(c.nDoc.Texto()), Estilo::Exclamacion, QStringLiteral("Cuadre"), QStringLiteral("txtDocRg")};
    return {};
}

namespace {

// One attempt at the settlement. The checks that depend on stored data run after the seller's row
// is held, and a refusal comes before any document is written.
ResultadoCuadre cuadreUnaVez(const CuadrePorGuardar& c)
{
    existencias::PosteoExistencias p; // opens the settlement's transaction
    // Taking the seller's row first holds off another station settling him until this commits;
    // the guard read after it then sees that station's settlement.
    if (posteo::Ejecutar(QStringLiteral("UPDATE Vendedores SET Estado = Estado WHERE IdVendedor = ?"), {c.idVendedor}) != 1)
        posteo::Rechazar(QStringLiteral("No existe el rutero."));
    if (HayCuadres(c.idVendedor, c.desde)) posteo::Rechazar(kYaCuadrado);
    const int rutero = puntoRutero(c.idVendedor);
    // ValidarCuadre ran outside this transaction, so the point of sale and the account are looked
    // up again here.
    if (rutero == 0 || !cuentaRutero(c.idVendedor))
        posteo::Rechazar(QStringLiteral("El rutero no tiene su punto de venta o su cuenta de cliente."));

    // The truck's rows the lines issue from and the destinations' they return into, taken at
    // once in the order every taker uses.
    QList<int> productos;
    for (const LineaCuadre& l : c.lineas) productos << l.idProducto;
    p.TomarExistencias({rutero, c.idDestino, c.idDestino2}, productos, true);
    // The destinations were listed when the screen opened: a point of sale deleted since must not
    // receive goods. Taking their rows (by key, after the stock rows) holds off a deletion until
    // this commits.
    const std::pair<int, QString> destinos[] = {{c.idDestino, QStringLiteral("la devolución")}, {c.idDestino2, QStringLiteral("los cambios")}};
    // One row is expected when both destinations are the same point of sale, otherwise two. A
    // lower count leads to the loop, which finds the missing one so that the refusal can name it.
    if (orden::TomarPorClave(QStringLiteral("PVentas"), QStringLiteral("IdPVenta"), {c.idDestino, c.idDestino2})
        != (c.idDestino == c.idDestino2 ? 1 : 2))
        for (const auto& [destino, texto] : destinos)
            if (!posteo::Valor(QStringLiteral("SELECT 1 FROM PVentas WHERE IdPVenta = ?"), {destino}).isValid())
                posteo::Rechazar(QStringLiteral("El destino para ") + texto + QStringLiteral(" ya no existe."));

    ResultadoCuadre r;
    // The number shown is a proposal: one the document already gave takes the next free.
    Numeracion::Modo modo;
    modo.avanzarSiempre = true;
    r.nDoc = Numeracion(c.idDocRg, modo).Tomar(c.nDoc.Numero());

    r.idMov = p.AbrirMovimiento(QStringLiteral(""),
                                QStringLiteral("Venta y Cuadre de Vendedor ") + c.vendedor + QStringLiteral(" al ") + c.textoHasta);
    RegistrarDevoluciones(p, c, r.idMov, rutero, r.nDoc);
    r.idVenta = RegistrarVentaRutero(p, c, r.idMov, rutero, r.nDoc);
    // IdCuadre has no value in the list: it is the key the call returns, and the values begin at
    // IdVendedor. NDoc is stored as 0 here; the number taken in r.nDoc goes on the stock headers
    // and the sale, reached through IdMov.
    r.idCuadre = posteo::Insertar(QStringLiteral("CuadreVendedores(IdCuadre,IdVendedor,Fecha,Hora,IdDoc,NDoc,IdMov,Diferencia,Estado)"),
                                  QStringLiteral("IdCuadre"),
                                  {c.idVendedor, c.hasta, QTime::currentTime().toString(QStringLiteral("HH:mm")), 1,
                                   QStringLiteral("0"), r.idMov, c.diferencia.aVariant(), codigos::EstadosCuadre::Mercaderia});
    p.Confirmar();
    return r;
}

} // namespace

ResultadoCuadre GuardarCuadre(const CuadrePorGuardar& c)
{
    // The lambda builds a new PosteoExistencias on each attempt, so nothing of a failed one, its
    // number included, is carried into the next.
    return posteo::Reintentando([&] { return cuadreUnaVez(c); });
}

// Issues each line's returned and differing goods from the truck in one step, then receives them
// at their destinations under separate headers. Returns the id of the issue header, which is
// opened even when no line brings anything back.
int RegistrarDevoluciones(existencias::PosteoExistencias& p, const CuadrePorGuardar& c, int idMov, int idPVentaRutero, qint64 nDoc)
{
    using codigos::TiposMovimiento::Egreso;
    using codigos::TiposMovimiento::Ingreso;
    const int salida = p.AbrirEncabezado(idMov, idPVentaRutero, Egreso, c.idDocRg, nDoc, c.hasta,
                                         QStringLiteral("Cuadre de Vendedor ") + c.vendedor);
    // Zero means the receipt header is not open yet. It is opened by the first line that needs it,
    // so a destination that receives nothing gets no header.
    int devoluciones = 0, cambios = 0;
    // What comes back enters the lots it left the truck from.
    auto ingresar = [&](int& encabezado, int destino, const QString& motivo, const LineaCuadre& l,
                        const QVector<existencias::PiezaLote>& piezas, const QVariant& valor1) {
        if (encabezado == 0) encabezado = p.AbrirEncabezado(idMov, destino, Ingreso, c.idDocRg, nDoc, c.hasta, motivo + c.vendedor);
        existencias::LineaIngreso e;
        e.idMovPV = encabezado;
        e.idProducto = l.idProducto;
        e.valor1 = valor1;
        p.IngresarPiezas(e, piezas);
    };
    for (const LineaCuadre& l : c.lineas) {
        // Negative figures are raised to 0 one by one, so they cannot cancel each other: a return
        // of 5 with a difference of -2 issues 5, not 3.
        const double devolucion = std::max(0.0, l.devolucion);
        const double diferencia = std::max(0.0, l.diferencia);
        if (!positiva((devolucion + diferencia) * l.uBase)) continue;
        existencias::LineaEgreso e;
        e.idMovPV = salida;
        e.idProducto = l.idProducto;
        e.cantidad = devolucion + diferencia;
        e.unidades = l.uBase;
        e.idDerivado = l.idDerivado;
        // The issued pieces are shared out in base units, the return first and the difference from
        // what is left. With devolucion 3, diferencia 2 and uBase 12, 60 units leave the truck: 36
        // go to idDestino and 24 to idDestino2. Swapping the two steps would send the wrong lots
        // to each.
        QVector<existencias::PiezaLote> piezas = p.EgresarRepartido(e);
        if (positiva(devolucion))
            ingresar(devoluciones, c.idDestino, QStringLiteral("Devolución de "), l,
                     existencias::SepararPiezas(piezas, devolucion * l.uBase), QVariant());
        // Lines received for differences carry valor1 = 1, while plain returns leave it null,
        // which tells the two apart even when both destinations are the same.
        if (positiva(diferencia)) ingresar(cambios, c.idDestino2, QStringLiteral("Devolución por cambios de "), l, piezas, QVariant(1));
    }
    return salida;
}

// Stores the sale header first, because its id is needed by the VentasVendedor link and by each
// line. The client is the seller's own account, and the amount is the caller's total, not a sum of
// the lines made here.
int RegistrarVentaRutero(existencias::PosteoExistencias& p, const CuadrePorGuardar& c, int idMov, int idPVentaRutero, qint64 nDoc)
{
    ventas::VentaPorGuardar d;
    d.idDocRg = c.idDocRg;
    d.documento = c.documento;
    d.idPVenta = idPVentaRutero;
    d.idCliente = -c.idVendedor;
    d.fecha = c.hasta;
    d.monto = c.vendido;
    const int idVenta = ventas::InsertarEncabezadoVenta(d, idMov, nDoc, codigos::EstadosVenta::Venta);
    posteo::Ejecutar(QStringLiteral("INSERT INTO VentasVendedor(IdVenta, IdVendedor) VALUES(?, ?)"), {idVenta, c.idVendedor});

    ventas::PosteoVenta venta;
    int salida = 0;
    for (const LineaCuadre& l : c.lineas) {
        // Only the part of vendido above vendidoO is posted: 10 against 4 sells 6. A line with
        // nothing above it adds neither a sale line nor an issue.
        const double q = l.vendido - l.vendidoO;
        if (!positiva(q)) continue;
        ventas::LineaVenta v;
        v.idTipo.poner(1);
        v.idProSer.poner(l.idProducto);
        v.idDerivado.poner(l.idDerivado);
        v.monto.poner(l.monto, QString());
        v.costo.poner(l.costo, QString());
        ventas::InsertarLineaVenta(idVenta, v, q, QVariant(QMetaType::fromType<int>()));
        // Opened by the first line that sells something, so a settlement with only returns has no
        // stock issue for the sale.
        if (salida == 0)
            salida = p.AbrirEncabezado(idMov, idPVentaRutero, codigos::TiposMovimiento::Egreso, c.idDocRg, nDoc, c.hasta,
                                       QStringLiteral("Venta ") + c.documento + QStringLiteral(" No. ") + QString::number(nDoc));
        // The sale line above names the combo itself; only the stock is broken down. Selling 3
        // combos that hold 2 of a component issues 6 of it, in the component's own uBase and
        // derivado.
        if (ventas::EsCombo(l.idProducto)) {
            // The truck keeps a combo's goods as its components, each under its own presentation.
            for (const ventas::ComponenteCombo& k : ventas::ComponentesCombo(l.idProducto))
                venta.DescargarExistencia(p, salida, idPVentaRutero, true, k.id, k.uBase, q * k.cantidad, k.derivado);
        } else {
            venta.DescargarExistencia(p, salida, idPVentaRutero, true, l.idProducto, l.uBase, q, l.idDerivado);
        }
    }
    return idVenta;
}

} // namespace zelbo::ruta
