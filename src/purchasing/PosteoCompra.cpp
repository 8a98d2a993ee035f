#include "purchasing/PosteoCompra.h"

#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "posting/CambiosCosto.h"
#include "posting/DocumentosTomados.h"
#include "posting/Numeracion.h"
#include "posting/OrdenTomas.h"
#include "posting/PagosSalientes.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "posting/Sentencias.h"
#include "schema/Codigos.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

namespace zelbo::compras {

using namespace posteo;

Dinero CostoMayorCompra(const QVector<LineaGrid>& lineas, int idProducto, int idDerivado)
{
    Dinero mayor;
    for (const LineaGrid& l : lineas) {
        if (int(Numero(l, col::IdProducto)) != idProducto || int(Numero(l, col::IdDerivado)) != idDerivado) continue;
        const double q = Numero(l, col::Cantidad);
        if (q == 0 || Numero(l, col::Costo) <= 0) continue;
        const Dinero unitario = Dinero::desdeDouble(Numero(l, col::Importe) / q);
        if (unitario > mayor) mayor = unitario;
    }
    return mayor;
}

namespace {

QString TextoTablas(const DatosCompra& d)
{
    QString t = d.ingreso ? QStringLiteral("1,4") : QStringLiteral("1");
    t += QStringLiteral(",12,9");
    if (d.pagos->ExistePago(QStringLiteral("Crédito"))) t += QStringLiteral(",5");
    return t;
}

void PagarCheques(const DatosCompra& d, int idMov, Dinero& resto, ResultadoCompra& r)
{
    for (const ItemPago& item : d.pagos->lstDocPago) {
        for (const Cheque& c : d.pagos->rsCheques) {
            if (c.Id != item.id || item.id == 0) continue;
            const int idCuentaP = Insertar(QStringLiteral("CuentasP(IdCuenta,IdMov,IdProveedor,Fecha,Saldo,TipoM,FechaV,Monto)"),
                                           QStringLiteral("IdCuenta"),
                                           {idMov, d.idProveedor, d.fecha, c.Monto.aVariant(), 2, c.Fecha, c.Monto.aVariant()});
            resto -= PagosCompra::ValorLocal(c, d.tc);
            const int idDocPago = pagos::EmitirCheque(idMov, c);
            Ejecutar(QStringLiteral("INSERT INTO AbonosP(IdMov,IdCuenta,IdDocRg,NDoc,Fecha,Abono,Saldo,TipoM,Estado) "
                                    "VALUES(?,?,1,0,?,?,?,4,?)"),
                     {idMov, idCuentaP, d.fecha, c.Monto.aVariant(), c.Monto.aVariant(), idDocPago});
            r.cheques.append(pagos::DatosImpresion(c));
        }
    }
}

void PagarEfectivo(const DatosCompra& d, int idMov, Dinero& resto, ResultadoCompra& r)
{
    for (const ItemPago& item : d.pagos->lstDocPago) {
        for (const Efectivo& e : d.pagos->rsEfectivo) {
            if (e.Id != item.id || item.id == 0) continue;
            resto -= e.Monto;
            r.numerosCaja[e.Id] = pagos::EgresarEfectivo(idMov, e);
        }
    }
}

void PagarNotas(const DatosCompra& d, int idMov, Dinero& resto)
{
    for (const ItemPago& item : d.pagos->lstDocPago) {
        for (const NotaCredito& n : d.pagos->rsNotasCredito) {
            if (n.Id != item.id || item.id == 0) continue;
            resto -= n.Monto;
            pagos::UsarNota(idMov, n);
        }
    }
}

/// Stock across warehouses and sales floors, and the product's cost unit.
struct Figuras {
    double existencia = 0; ///< base units, six decimals: the average counts it in cost units
    double uBase = 1;
};

// The stock of the warehouses and sales floors, as the global-stock view counts it.
const QString kExistenciaGlobal = QStringLiteral(
    "SELECT ROUND(SUM(ExistenciaPVenta.Existencia), 6) FROM ExistenciaPVenta "
    "JOIN PVentas ON PVentas.IdPVenta = ExistenciaPVenta.IdPVenta "
    "WHERE ExistenciaPVenta.IdProducto = %1 AND PVentas.TipoPv IN (1, 2)");

Figuras armarFiguras(const QVariant& uBase, const QVariant& existencia)
{
    Figuras f;
    f.uBase = uBase.isValid() ? uBase.toDouble() : 1;
    if (f.uBase == 0) f.uBase = 1;
    f.existencia = std::round(existencia.toDouble() * 1000000.0) / 1000000.0;
    return f;
}

Figuras LeerFiguras(int idProducto)
{
    return armarFiguras(valor(QStringLiteral("SELECT UBase FROM Productos WHERE IdProducto = ?"), {idProducto}),
                        valor(kExistenciaGlobal.arg(QStringLiteral("?")), {idProducto}));
}

/// The figures of every product the lines name, read at once before any line is posted. A line
/// changes only its own product's cost and stock, so they hold for each product's first line;
/// a product's later lines read again what its earlier ones wrote.
class FigurasCompra {
public:
    explicit FigurasCompra(const QVector<LineaGrid>& lineas)
    {
        QVariantList claves;
        for (const LineaGrid& l : lineas) {
            if (!EsProducto(l)) continue;
            const int id = int(Numero(l, col::IdProducto));
            if (vistos_.contains(id)) continue;
            vistos_.insert(id);
            claves << id;
        }
        if (claves.isEmpty()) return;
        QString marcas = QStringLiteral("?");
        for (qsizetype i = 1; i < claves.size(); ++i) marcas += QStringLiteral(",?");
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT P.IdProducto, P.UBase, (") + kExistenciaGlobal.arg(QStringLiteral("P.IdProducto"))
                                      + QStringLiteral(") FROM Productos P WHERE P.IdProducto IN (") + marcas + QLatin1Char(')'),
                                  claves);
        while (q.next()) leidas_.insert(q.value(0).toInt(), armarFiguras(q.value(1), q.value(2)));
    }

    Figuras de(int idProducto)
    {
        const auto it = leidas_.constFind(idProducto);
        if (it == leidas_.cend() || usadas_.contains(idProducto)) return LeerFiguras(idProducto);
        usadas_.insert(idProducto);
        return it.value();
    }

private:
    QSet<int> vistos_, usadas_;
    QHash<int, Figuras> leidas_;
};
/// `enviadas`: the goods, in base units, of the shipment's that the purchase's later lines pay
/// for: in stock already, so not in the stock a line's own goods meet.
void ActualizarCosto(const DatosCompra& d, int idMov, const LineaGrid& l, const Figuras& f, const QHash<int, double>& enviadas)
{
    const int idProducto = int(Numero(l, col::IdProducto));
    const int idDerivado = int(Numero(l, col::IdDerivado));
    const double unidades = Numero(l, col::Unidades);
    // A line counts in its own unit; costs are kept per `UBase` base units.
    const double aUnidadCosto = unidades / f.uBase;
    if (blCostoMayor) {
        if (!d.actualizarCosto) return;
        const Dinero costo = Dinero::desdeDouble(CostoMayorCompra(d.lineas, idProducto, idDerivado).aDouble() / aUnidadCosto).redondeadoBancario(4);
        costos::EscribirCosto(idMov, idProducto, costo, costos::Regla::Mayor);
        return;
    }
    // Goods to come are averaged in once, by the receipt that takes them, at this line's price:
    // until then no stock holds them, and no later write counts them.
    if (!d.ingreso && !d.cargarEnvio) return;
    const double existencia = std::round((f.existencia - enviadas.value(idProducto)) * 1000000.0) / 1000000.0;
    const costos::Promedio promedio{existencia, Numero(l, col::Cantidad) * aUnidadCosto, Dinero::desdeDouble(Numero(l, col::Importe)), f.uBase};
    costos::EscribirPromedio(idMov, idProducto, blCostoPromedio ? costos::Regla::Promedio : costos::Regla::PorOmision, promedio);
}

} // namespace

namespace {

ResultadoCompra compraUnaVez(const DatosCompra& d)
{
    Transaccion tx;
    existencias::PosteoExistencias existencias;
    ResultadoCompra r;

    r.idMov = existencias.AbrirMovimiento(TextoTablas(d), QStringLiteral("Compra a proveedor ") + d.proveedor + QStringLiteral(" con ")
                                                              + d.documento + QStringLiteral(" No. ") + QString::number(d.nDoc));
    costos::Registrar(r.idMov);
    if (d.nDoc > 0) {
        Numeracion::Modo modo;
        modo.tomarSiguiente = false;
        modo.mensajeUsado = kNumeroExiste;
        modo.avanzarSiempre = false;
        modo.sondeos = Numeracion::ComprasProveedor;
        modo.idProveedor = d.idProveedor;
        Numeracion(d.idDocRg, modo).Tomar(d.nDoc);
    }

    // The stock rows come before the register and the banks the payments move (one order for
    // every writer); the lines are read from the grid once, here.
    QVector<existencias::LineaIngreso> ingresos;
    if (d.ingreso) {
        for (const LineaGrid& l : d.lineas) {
            if (!EsProducto(l)) continue;
            existencias::LineaIngreso li;
            li.idProducto = int(Numero(l, col::IdProducto));
            li.cantidad = Numero(l, col::Cantidad);
            li.unidades = Numero(l, col::Unidades);
            const QString lote = Celda(l, col::Lote).trimmed();
            li.idLote = int(Numero(l, col::IdLote));
            if (li.idLote == 0 && lote.isEmpty()) li.idLote = 1;
            li.lote = lote;
            li.fechaV = FechaDesdeTexto(Celda(l, col::FechaV));
            li.ubicacion = Celda(l, col::Ubicacion);
            li.sinExistencia = EsComponente(l);
            ingresos.append(li);
        }
        existencias.TomarIngresos(d.idPVenta, ingresos);
    }

    // The products whose cost the lines write, before the registers: the average is read once
    // the row is ours, so a purchase another station committed meanwhile is in it, not lost.
    QList<int> conCosto;
    for (const LineaGrid& l : d.lineas)
        if (EsProducto(l) && Numero(l, col::Costo) > 0) conCosto << int(Numero(l, col::IdProducto));
    orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), conCosto);

    Dinero resto = d.total;
    PagarCheques(d, r.idMov, resto, r);
    PagarEfectivo(d, r.idMov, resto, r);
    PagarNotas(d, r.idMov, resto);
    // With the dollar preference payments may exceed the total; nothing is then owed.
    const bool credito = d.pagos->ExistePago(QStringLiteral("Crédito")) && (blDolares ? resto > Dinero() : !resto.esCero());
    if (credito)
        Insertar(QStringLiteral("CuentasP(IdCuenta,IdMov,IdProveedor,Fecha,Saldo,TipoM,Monto,FechaV)"), QStringLiteral("IdCuenta"),
                 {r.idMov, d.idProveedor, d.fecha, resto.aVariant(), 2, resto.aVariant(),
                  d.pagos->fechaPago.isValid() ? d.pagos->fechaPago : d.fecha});

    const int estado = (d.ingreso || d.cargarEnvio) ? codigos::EstadosCompra::ConIngreso : codigos::EstadosCompra::SinIngreso;
    r.idCompra = Insertar(QStringLiteral("Compras(IdCompra,IdMov,IdProveedor,IdDocRg,NDoc,Fecha,Monto,Descuento,Estado,TC,Valor1)"),
                          QStringLiteral("IdCompra"),
                          {r.idMov, d.idProveedor, d.idDocRg, d.nDoc, d.fecha, d.total.aVariant(), d.descuento.aVariant(), estado,
                           blDolares ? QVariant(d.tc) : QVariant(QMetaType::fromType<double>()), d.notas});

    bool envioPuesto = false;
    qsizetype siguiente = 0; // the next of `ingresos`
    FigurasCompra leidas(d.lineas);
    // A shipment's goods joined the stock when it arrived: each line meets the stock as it was
    // before them, with the goods of the lines before it, as a receipt of them would have.
    QHash<int, double> enviadas;
    if (d.cargarEnvio)
        for (const LineaGrid& l : d.lineas)
            if (EsProducto(l) && !EsComponente(l)) enviadas[int(Numero(l, col::IdProducto))] += Numero(l, col::Cantidad) * Numero(l, col::Unidades);
    for (const LineaGrid& l : d.lineas) {
        if (!EsProducto(l)) continue;
        const int idProducto = int(Numero(l, col::IdProducto));
        const bool componente = EsComponente(l);
        if (!componente) {
            const double cantidad = Numero(l, col::Cantidad) * (blUnidades ? Numero(l, col::Unidades) : 1.0);
            Insertar(QStringLiteral("DetalleCompra(IdDetalleC,IdCompra,IdProducto,IdDerivado,Cantidad,Monto,Descuento,Valor1)"),
                     QStringLiteral("IdDetalleC"),
                     {r.idCompra, idProducto, int(Numero(l, col::IdDerivado)), cantidad,
                      Dinero::desdeDouble(Numero(l, col::Importe)).aVariant(), 0, QString::number(estado)});
        }
        const Figuras figuras = leidas.de(idProducto);
        if (d.ingreso) {
            if (r.idMovPV == 0)
                r.idMovPV = existencias.AbrirEncabezado(r.idMov, d.idPVenta, codigos::TiposMovimiento::Ingreso, d.idDocRg, d.nDoc,
                                                        d.fechaIngreso, QStringLiteral("Compra"), 1);
            existencias::LineaIngreso& li = ingresos[siguiente++];
            li.idMovPV = r.idMovPV;
            existencias.Ingresar(li);
        } else if (d.cargarEnvio && !envioPuesto) {
            // Only while pending: a shipment another purchase already took would be owed twice.
            if (Ejecutar(QStringLiteral("UPDATE MovPVenta SET Estado = ? WHERE IdMovPV = ? AND Estado = ?"),
                         {codigos::EstadosMovPVenta::Aplicado, d.idMovPVEnvio, codigos::EstadosMovPVenta::Pendiente})
                != 1)
                Rechazar(kEnvioTomado);
            tomados::Anotar(r.idMov, tomados::Toma::Envio, d.idMovPVEnvio);
            envioPuesto = true;
        }
        if (Numero(l, col::Costo) > 0) ActualizarCosto(d, r.idMov, l, figuras, enviadas);
        if (d.cargarEnvio && !componente) enviadas[idProducto] -= Numero(l, col::Cantidad) * Numero(l, col::Unidades);
    }
    if (d.ingreso && r.idMovPV != 0 && blNumerosDeSerie && d.series && d.series->TieneLineas())
        d.series->GuardarCambios(r.idMovPV);

    existencias.Confirmar();
    tx.confirmar();
    return r;
}

} // namespace

ResultadoCompra GuardarCompra(const DatosCompra& d)
{
    return posteo::Reintentando([&] { return compraUnaVez(d); }, d.series ? d.series->Recordar() : nullptr);
}

} // namespace zelbo::compras
