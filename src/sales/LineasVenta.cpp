#include "sales/LineasVenta.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Imagenes.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>
#include <QTime>
#include <cmath>
#include <utility>

namespace zelbo::ventas {

namespace {

const QString kSinSuficiente = QStringLiteral("No hay suficiente existencia. ");

void mensaje(const QString& texto, int estilo, const QString& titulo)
{
    MostrarMensaje(texto, estilo, titulo);
}

bool fraccionaria(double q)
{
    return std::floor(q) < q;
}

} // namespace

/// The item row a line procedure works from.
struct LineasVenta::Item {
    int idTipo = 1;
    int idProducto = 0;
    QString producto, descripcion, codigo, valorP;
    Dinero costo;
    double uBase = 0;       ///< base units in one unit of the item read
    double existencia = 0;  ///< base units at the room
    int estado = 1;
    double cantidad = 0;    ///< a presentation's size in base units
    double uBaseProducto = 0;
    QVariant peso;          ///< the product's own weight, when the read carried it
    bool conPeso = false;
};

namespace {

// The item columns every item read gives, in this order.
bool leerItem(QSqlQuery& q, int& idTipo, int& idProducto, QString& producto, QString& descripcion, Dinero& costo,
              double& uBase, double& existencia, QString& valorP, QString& codigo)
{
    if (!q.next()) return false;
    idTipo = q.value(0).toInt();
    idProducto = q.value(1).toInt();
    producto = q.value(2).toString();
    descripcion = q.value(3).toString();
    costo = Dinero::desdeVariant(q.value(4));
    uBase = q.value(5).toDouble();
    existencia = q.value(6).toDouble();
    valorP = q.value(7).toString();
    codigo = q.value(8).toString();
    return true;
}

} // namespace

bool LineasVenta::leerProducto(int idProducto, bool sinExistencia, Item& item)
{
    if (leido_ && leido_->idProducto == idProducto && leido_->idPVenta == v_.idPVenta) {
        const ProductoLeido l = *std::exchange(leido_, std::nullopt);
        // The same rows the queries below give: with stock, an enabled product the room holds.
        if (!sinExistencia && (l.estado != 1 || !l.enSala)) return false;
        item.idTipo = l.idTipo;
        item.idProducto = l.idProducto;
        item.producto = l.producto;
        item.descripcion = l.descripcion;
        item.costo = l.costo;
        item.uBase = l.uBase;
        item.existencia = sinExistencia ? 0 : l.existencia;
        item.valorP = l.valorP;
        item.codigo = l.codigo;
        item.peso = l.peso;
        item.conPeso = true;
        return true;
    }
    // Run on every scan: kept prepared, finished once read.
    QSqlQuery& q = sinExistencia
        ? posteo::Preparada(QStringLiteral("SELECT p.IdTipo, p.IdProducto, p.Producto, p.Descripcion, p.Costo, p.UBase, 0, p.Valor1, "
                                     "p.Codigo, w.Peso FROM Productos p LEFT JOIN PesoProductos w ON w.IdProducto = "
                                     "p.IdProducto AND w.IdDerivado = 0 WHERE p.IdProducto = ?"),
                      {idProducto})
        // The room's stock of an enabled product, summed over its lots (the rows of the stock
        // view), read from the tables: a scanned item must not wait for the view's other joins.
        : posteo::Preparada(QStringLiteral("SELECT p.IdTipo, p.IdProducto, p.Producto, p.Descripcion, p.Costo, p.UBase, "
                                     "SUM(e.Existencia), p.Valor1, p.Codigo, w.Peso FROM ExistenciaPVenta e "
                                     "JOIN Productos p ON p.IdProducto = e.IdProducto "
                                     "LEFT JOIN PesoProductos w ON w.IdProducto = p.IdProducto AND w.IdDerivado = 0 "
                                     "WHERE e.IdPVenta = ? AND e.IdProducto = ? AND p.Estado = 1 GROUP BY p.IdProducto, "
                                     "p.Producto, p.Descripcion, p.Costo, p.UBase, p.Valor1, p.IdTipo, p.Codigo, w.Peso"),
                      {v_.idPVenta, idProducto});
    if (!leerItem(q, item.idTipo, item.idProducto, item.producto, item.descripcion, item.costo, item.uBase,
                  item.existencia, item.valorP, item.codigo)) {
        q.finish();
        return false;
    }
    item.peso = q.value(9);
    item.conPeso = true;
    q.finish();
    return true;
}

bool LineasVenta::leerDerivado(int idProducto, int idDerivado, bool sinExistencia, Item& item)
{
    if (!sinExistencia) return leerProducto(idProducto, false, item);
    // Without stock the presentation stands for itself: its size is its unit.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT p.IdTipo, d.IdProducto, d.Derivado, p.Descripcion, p.Costo, d.Cantidad, 0, "
                                             "p.Valor1, d.Codigo FROM Derivados d JOIN Productos p "
                                             "ON p.IdProducto = d.IdProducto WHERE d.IdDerivado = ?"),
                              {idDerivado});
    return leerItem(q, item.idTipo, item.idProducto, item.producto, item.descripcion, item.costo, item.uBase,
                    item.existencia, item.valorP, item.codigo);
}

// The presentation's full row, read from the tables so that a presentation without a price of
// its own is found too.
bool LineasVenta::leerPresentacion(int idDerivado, Item& item)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT d.IdProducto, p.IdTipo, d.Derivado, p.Descripcion, d.Cantidad, p.Costo, "
                                             "d.Estado, p.UBase, p.Valor1, d.Codigo FROM Derivados d JOIN Productos p "
                                             "ON p.IdProducto = d.IdProducto WHERE d.IdDerivado = ?"),
                              {idDerivado});
    if (!q.next()) return false;
    item.idProducto = q.value(0).toInt();
    item.idTipo = q.value(1).toInt();
    item.producto = q.value(2).toString();
    item.descripcion = q.value(3).toString();
    item.cantidad = q.value(4).toDouble();
    item.costo = Dinero::desdeVariant(q.value(5));
    item.estado = q.value(6).isNull() ? 0 : q.value(6).toInt();
    item.uBaseProducto = q.value(7).toDouble();
    item.valorP = q.value(8).toString();
    item.codigo = q.value(9).toString();
    return true;
}

void LineasVenta::ValidarExistencia(int IdProducto, double Cantidad, int IdTipo, double Adicional)
{
    const bool combo = IdTipo == 3;
    v_.blSinStock = false;
    Item item;
    const bool sinExistencia = (blVentaSinExist && !v_.blConsignado) || combo || v_.inTipoD == 22;
    if (!leerProducto(IdProducto, sinExistencia, item)) {
        mensaje(QStringLiteral("Producto sin existencia en\r") + v_.sala, Estilo::Informacion, QStringLiteral("Productos"));
        v_.blSinStock = true;
        return;
    }
    const double s = double(RedondeoBancario(item.existencia + Adicional));
    const bool alcanza = item.uBase > 0 && s / item.uBase >= Cantidad && s > 0;
    if (v_.inTipoD == 22 || v_.inTipoD == 12 || combo || blVentaSinExist || v_.blConsignado || alcanza) return;
    v_.blSinStock = true;
}

void LineasVenta::ValidarExistenciaDerivado(int IdProducto, int IdDerivado, double Cantidad)
{
    v_.blSinStock = false;
    Item item;
    const bool sinExistencia = (blVentaSinExist && !v_.blConsignado) || v_.inTipoD == 22;
    if (!leerDerivado(IdProducto, IdDerivado, sinExistencia, item)) {
        mensaje(QStringLiteral("Producto sin existencia en\r") + v_.sala, Estilo::Informacion, QStringLiteral("Productos"));
        v_.blSinStock = true;
        return;
    }
    const bool alcanza = item.existencia >= Cantidad && Truncar(item.existencia) > 0;
    if (v_.inTipoD == 22 || v_.inTipoD == 12 || v_.blConsignado || blVentaSinExist || alcanza) {
        Item pres;
        if (leerPresentacion(IdDerivado, pres) && pres.estado == 0)
            mensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, QStringLiteral("Productos"));
        return;
    }
    v_.blSinStock = true;
}

bool LineasVenta::puntosAlcanzan(int idProducto, int idDerivado, double cantidad)
{
    const qint64 costo = RedondeoBancario(Val(mdlPrincipal::ObtenerDato(
        QStringLiteral("PuntosProducto"), QStringLiteral("PuntosC"), QStringLiteral("IdProducto = ? AND IdDerivado = ?"),
        {idProducto, idDerivado})));
    if (costo < 1) {
        mensaje(QStringLiteral("Este producto no se puede cambiar por puntos."), Estilo::Exclamacion, QStringLiteral("Puntos"));
        return false;
    }
    const double necesarios = cantidad * double(costo);
    if (necesarios + double(v_.lnPuntosCanje) > double(v_.lnPuntosCliente)) {
        mensaje(QStringLiteral("PUNTOS ACUMULADOS: %1\rPUNTOS EN ESTE CANJE: %2\rPUNTOS PARA CAMBIAR: %3\r"
                               "PUNTOS PARA ESTE PRODUCTO: %4")
                    .arg(v_.lnPuntosCliente)
                    .arg(v_.lnPuntosCanje)
                    .arg(v_.lnPuntosCliente - v_.lnPuntosCanje)
                    .arg(TextoNumero(necesarios)),
                Estilo::Exclamacion, QStringLiteral("Puntos"));
        return false;
    }
    return true;
}

int LineasVenta::elegirFila(int idProducto, int idDerivado, double tipo, bool consolidar)
{
    if (v_.filaCursor >= 1 && v_.filaCursor < v_.filas() && v_.texto(v_.filaCursor, v_.colCursor).isEmpty())
        return v_.filaCursor;
    if (consolidar) {
        const int r = v_.BuscarLinea(idProducto, idDerivado, tipo);
        if (r > 0) return r;
        const int ultima = v_.filas() - 1;
        const LineaVenta& u = v_.linea(ultima);
        if (v_.blComboEnCarga && (u.grupoCombo.vacia() || int(u.grupoCombo.numero()) != v_.inNumeroCombo)) {
            for (int f = ultima; f >= 1; --f) {
                const LineaVenta& l = v_.linea(f);
                if (!l.grupoCombo.vacia() && int(l.grupoCombo.numero()) == v_.inNumeroCombo
                    && int(l.coleccion.numero()) == v_.lnIdColeccion)
                    return v_.agregarFila(f);
            }
        }
    }
    return v_.agregarFila();
}

void LineasVenta::ponerCosto(LineaVenta& l, Dinero costo, const QString& patron)
{
    l.costo.poner(EnFormato(costo, patron), patron);
    if (!cyCostoVentas.esCero()) {
        const Dinero c = l.costo.monto();
        l.costo.poner(EnFormato(c + c * (cyCostoVentas.aDouble() / 100.0), QStringLiteral("0.00")), QStringLiteral("0.00"));
    }
    l.costoCodigo = mdlPrincipal::CostoEnCodigo(l.costo.texto());
}

void LineasVenta::ponerPeso(LineaVenta& l, int idProducto, int idDerivado, const Item* leido)
{
    if (!l.peso.isEmpty()) return;
    const QString peso = leido && leido->conPeso
        ? TextoValor(leido->peso)
        : mdlPrincipal::ObtenerDato(QStringLiteral("PesoProductos"), QStringLiteral("Peso"),
                                    QStringLiteral("IdProducto = ? AND IdDerivado = ?"), {idProducto, idDerivado});
    if (!peso.isEmpty()) l.peso = FormatoNumero(Val(peso), QStringLiteral("###,###,###0.00"));
}

void LineasVenta::marcasCombo(int idProducto, int idDerivado, int IdPrecio, double inCant)
{
    LineaVenta& l = v_.linea(v_.inFila);
    if (v_.blComboEnCarga) {
        if (l.grupoCombo.vacia() && v_.lnIdColeccion < 1) l.grupoCombo.poner(v_.inNumeroCombo);
        else if (!l.grupoCombo.vacia()) v_.inNumeroCombo = int(l.grupoCombo.numero());
        if ((v_.lnIdColeccion != -1 && v_.inNumeroCombo > 0) || (blDetalleCombo && v_.inNumeroCombo > 0)) {
            l.coleccion.poner(v_.lnIdColeccion == -1 ? 0 : v_.lnIdColeccion);
            l.descripcion += QStringLiteral("     ");
            l.costo.poner(Dinero(), QString());
        }
        return;
    }
    if (!blColCombo) return;
    // Only a collection (kind 4) that lists the item marks it; a combo that lists it does not.
    const qint64 id = ValorSql(QStringLiteral("SELECT d.IdProducto FROM DetalleCombo d JOIN Productos p ON p.IdProducto = "
                                              "d.IdProducto WHERE d.IdProSer = ? AND d.IdDerivado = ? AND d.IdTipo = 1 "
                                              "AND p.IdTipo = 4 ORDER BY d.IdProducto"),
                               {idProducto, idDerivado})
                          .toLongLong();
    if (id == 0) return;
    if (!v_.coleccion(id)) v_.rsColecciones.emplace_back(id, 0);
    l.coleccion.poner(double(id));
    if (IdPrecio != -1) TotalColeccion(id, 0, int(std::floor(inCant)));
}

void LineasVenta::TotalColeccion(qint64 IdColeccion, int CantidadAnterior, int CantidadNueva)
{
    const int fila = v_.inFila;
    auto* c = v_.coleccion(IdColeccion);
    if (!c) return;
    c->second = c->second - CantidadAnterior + CantidadNueva;
    const int total = c->second;
    for (int r = 1; r < v_.filas(); ++r) {
        v_.inFila = r;
        LineaVenta& l = v_.linea(r);
        if (qint64(l.valor(Col::Coleccion)) != IdColeccion) continue;
        int derivado = int(l.valor(Col::IdDerivado));
        int cantidad = total;
        const Dinero precio = p_.ObtenerPrecio(int(l.valor(Col::IdProSer)), derivado, int(l.valor(Col::IdTipo)), 0, cantidad);
        l.precio.poner(precio, stFormatoPrecio);
        v_.CalcularLinea();
    }
    v_.inFila = fila;
}

void LineasVenta::ordenCocina(const QString& valorP, int idProducto, int idDerivado, double inCant)
{
    const double valor = Val(valorP);
    if (valorP.isNull() || valor == 0 || valor == 2 || v_.blCargandoDoc) return;
    const int grupo = int(std::abs(v_.valor(v_.inFila, Col::GrupoCombo)));
    QString notas;
    if (v_.lnIdOrdenCocina == 0) {
        v_.lnIdOrdenCocina = v_.terminal()->NuevaOrdenCocina(v_.idPVenta, v_.fecha, QTime::currentTime(), v_.notasCocina);
        notas = v_.notasCocina;
    }
    v_.terminal()->AgregarAOrden(v_.lnIdOrdenCocina, idProducto, idDerivado, inCant, notas, grupo, v_.inFila);
}

bool LineasVenta::impresionInmediata() const
{
    return blEquipoAutorizado && inCaja != 0 && !blCajaVentas && (blImpresoraPOS || blImpresoraGen);
}

// The steps after the price, common to products and presentations: list price, combo and
// collection marks, kitchen order, the points mark, the line and the totals recomputed.
bool LineasVenta::cerrarLinea(int idProducto, int idDerivado, int IdPrecio, double inCant, const QString& valorP, bool canje,
                              QString* aviso)
{
    v_.linea(v_.inFila).precioLista.poner(EnFormato(p_.PrecioDeLista(v_.lnIdPrecioSel), QStringLiteral("0.00")),
                                          QStringLiteral("0.00"));
    marcasCombo(idProducto, idDerivado, IdPrecio, inCant);
    ordenCocina(valorP, idProducto, idDerivado, inCant);
    LineaVenta& escrita = v_.linea(v_.inFila);
    if (canje) {
        escrita.precio.poner(Dinero(), stFormatoPrecio);
        escrita.monto.poner(Dinero(), stFormatoPrecio);
    }
    v_.CalcularLinea();
    const QString a = CalcularTotales(v_);
    if (aviso) *aviso = a;
    return v_.blLineaCalculada;
}

QString LineasVenta::descripcionRecibo(const LineaVenta& r)
{
    return (r.valor(Col::Cant) > 1 ? r.descripcion + QStringLiteral(" @ ") + r.texto(Col::Precio) : r.descripcion).trimmed();
}

void LineasVenta::imprimirLinea(const QString& cantidad, const QString& descripcion, const QString& monto)
{
    v_.terminal()->ImprimirTexto(AlinearTexto(cantidad.trimmed(), 1, v_.inAnchoCant)
                                 + AlinearTexto(descripcion, 1, v_.inAnchoDesc) + AlinearTexto(monto, 3, v_.inAnchoMonto)
                                 + QStringLiteral("\r\n"));
}

bool LineasVenta::Producto(int lnIdP, double inCant, int IdPrecio, int tipo, bool, Dinero PrecioDirecto,
                           const QString& Notas, QString* aviso)
{
    const bool combo = tipo == 3;
    if (tipo == 0) tipo = 1;
    if (inCant == 0) inCant = v_.cantidadP;
    // A negative line would lower the sale with no stock coming back: the screens keep such
    // quantities out, and so does the procedure.
    if (inCant <= 0) {
        mensaje(QStringLiteral("Escriba una cantidad mayor que cero."), Estilo::Exclamacion, QStringLiteral("Ventas"));
        return false;
    }
    const bool cotizacion = v_.inTipoD == 12 || v_.inTipoD == 22;
    const bool consignado = v_.blConsignado;
    Item item;
    if (!leerProducto(lnIdP, (blVentaSinExist && !consignado) || combo || cotizacion, item)) {
        mensaje(QStringLiteral("Producto sin existencia en\r") + v_.sala, Estilo::Informacion, QStringLiteral("Productos"));
        return false;
    }
    if (item.uBase <= 0) {
        mensaje(QStringLiteral("El producto no tiene definidas sus unidades base."), Estilo::Exclamacion, QStringLiteral("Ventas"));
        return false;
    }
    if (blUnidades && fraccionaria(Val(FormatoNumero(item.uBase * inCant, QStringLiteral("0.0000"))))) {
        mensaje(item.uBase == 1 ? QStringLiteral("Este producto no se puede vender en fracción")
                                : QStringLiteral("Este producto se vende por fracciones de ")
                                      + FormatoNumero(1.0 / item.uBase, QStringLiteral("0.00")),
                Estilo::Informacion, QStringLiteral("Ventas"));
        return false;
    }
    const bool canje = v_.blCanjePuntos;
    if (canje && !puntosAlcanzan(lnIdP, 0, inCant)) return false;
    const bool exento = cotizacion || consignado || blVentaSinExist || combo;
    if (!(Truncar(item.existencia) > 0 || exento)) {
        mensaje(QStringLiteral("No hay existencia."), Estilo::Informacion, QStringLiteral("Productos"));
        v_.blSinStock = true;
        return false;
    }
    if (item.existencia / item.uBase < inCant && !exento) {
        mensaje(kSinSuficiente, Estilo::Exclamacion, QStringLiteral("Ventas"));
        v_.blSinStock = true;
        return false;
    }
    if (!blVentaSinExist) {
        const int r = v_.BuscarLinea(lnIdP, 0, item.idTipo);
        if (r > 0) {
            ValidarExistencia(lnIdP, v_.valor(r, Col::Cant) + inCant, item.idTipo, 0);
            if (v_.blSinStock) return mensaje(kSinSuficiente, Estilo::Exclamacion, QString()), false;
        }
        const int d = v_.BuscarLinea(lnIdP, -1, item.idTipo);
        if (d > 0 && v_.valor(d, Col::IdDerivado) != 0) {
            ValidarExistenciaDerivado(lnIdP, int(v_.valor(d, Col::IdDerivado)),
                                      v_.valor(d, Col::Cant) * v_.valor(d, Col::UBase) + item.uBase * inCant);
            if (v_.blSinStock) return mensaje(kSinSuficiente, Estilo::Exclamacion, QString()), false;
        }
    }

    const int fila = elegirFila(lnIdP, 0, tipo, blConsolidar);
    v_.inFila = fila;
    v_.salaBloqueada = true;
    LineaVenta& l = v_.linea(fila);
    if (l.valor(Col::Cant) == 0) l.cantidad.poner(inCant);
    else l.cantidad.poner(l.valor(Col::Cant) + inCant, blUnidades ? QStringLiteral("0.00") : QString());
    l.descripcion = item.producto;
    if (l.descuento.vacia()) l.descuento.poner(Dinero(), QStringLiteral("0.00"));
    l.idProSer.poner(item.idProducto);
    l.idDerivado.poner(0);
    l.idTipo.poner(item.idTipo);
    l.uBase.poner(item.uBase);
    l.descripcionLarga = item.descripcion;
    ponerCosto(l, item.costo, stFormatoPrecio);
    l.codigo = item.codigo;
    l.precioElegido = QStringLiteral("0");
    l.notas = Notas;
    ponerPeso(l, lnIdP, 0, &item);

    if (!(blConsolidar && !l.precio.vacia())) {
        int derivado = int(l.valor(Col::IdDerivado));
        int cMin = 0;
        const Dinero precio = p_.ObtenerPrecio(int(l.valor(Col::IdProSer)), derivado, tipo, IdPrecio, cMin);
        const bool directo = !PrecioDirecto.esCero();
        if (directo) l.precio.poner(PrecioDirecto, QString());
        else l.precio.poner(precio, stFormatoPrecio);
        l.idPrecio.poner(directo ? 0 : p_.rsPrecios.idPrecio);
        l.cMin.poner(directo ? 0 : p_.rsPrecios.cMin);
    }
    const Dinero importe = l.precio.monto() * l.valor(Col::Cant);
    if (blNoCentavos && blUnidades) l.monto.poner(EnFormato(mdlPrincipal::RedondearCincoCentavos(importe), stFormatoPrecio), stFormatoPrecio);
    else l.monto.poner(EnFormato(importe, QStringLiteral("0.00")), QStringLiteral("0.00"));
    if (!cerrarLinea(lnIdP, 0, IdPrecio, inCant, item.valorP, canje, aviso)) return false;
    if (impresionInmediata()) {
        const LineaVenta& r = v_.linea(v_.inFila);
        imprimirLinea(TextoNumero(inCant), descripcionRecibo(r),
                      r.precio.monto().esCero() ? QString() : FormatoNumero(r.precio.monto() * inCant, QStringLiteral("0.00")));
    }
    return true;
}

bool LineasVenta::Derivado(int lnIdP, int lnIdD, double inCant, int IdPrecio, Dinero PrecioDirecto, const QString& Notas,
                           QString* aviso)
{
    if (inCant == 0) inCant = v_.cantidadP;
    if (inCant <= 0) {
        mensaje(QStringLiteral("Escriba una cantidad mayor que cero."), Estilo::Exclamacion, QStringLiteral("Ventas"));
        return false;
    }
    const bool porMonto = v_.lnIdPrecio == -1;
    const bool cotizacion = v_.inTipoD == 12 || v_.inTipoD == 22;
    const bool consignado = v_.blConsignado;
    Item item;
    if (!leerDerivado(lnIdP, lnIdD, (blVentaSinExist && !consignado) || cotizacion, item)) {
        mensaje(QStringLiteral("Producto sin existencia en\r") + v_.sala, Estilo::Informacion, QStringLiteral("Productos"));
        return false;
    }
    if (blUnidades && item.uBase == 1 && fraccionaria(inCant)) {
        mensaje(QStringLiteral("Este producto no se puede vender en fracción"), Estilo::Informacion, QStringLiteral("Palvek"));
        return false;
    }
    const bool canje = v_.blCanjePuntos;
    if (canje && !puntosAlcanzan(lnIdP, lnIdD, inCant)) return false;
    Item pres;
    if (!leerPresentacion(lnIdD, pres) || pres.idProducto != lnIdP) {
        mensaje(QStringLiteral("Producto sin existencia en\r") + v_.sala, Estilo::Informacion, QStringLiteral("Productos"));
        return false;
    }
    if (pres.cantidad <= 0 || pres.uBaseProducto <= 0) {
        mensaje(QStringLiteral("El producto no tiene definidas sus unidades base."), Estilo::Exclamacion, QStringLiteral("Ventas"));
        return false;
    }
    const bool exento = cotizacion || consignado || blVentaSinExist;
    if (!(Truncar(item.existencia) > 0 || exento)) {
        mensaje(QStringLiteral("No hay existencia."), Estilo::Informacion, QStringLiteral("Productos"));
        v_.blSinStock = true;
        return false;
    }
    // The stock is in base units: a presentation needs its size in base units per unit.
    if (item.existencia < inCant * pres.cantidad && !exento) {
        mensaje(kSinSuficiente, Estilo::Exclamacion, QStringLiteral("Ventas"));
        v_.blSinStock = true;
        return false;
    }
    if (pres.estado == 0) {
        mensaje(QStringLiteral("El Producto esta deshabilitado"), Estilo::Informacion, QStringLiteral("Productos"));
        return false;
    }
    if (!blVentaSinExist) {
        const int r = v_.BuscarLinea(lnIdP, 0, pres.idTipo);
        if (r > 0) {
            ValidarExistenciaDerivado(lnIdP, lnIdD, v_.valor(r, Col::Cant) * v_.valor(r, Col::UBase) + inCant * pres.cantidad);
            if (v_.blSinStock) return mensaje(kSinSuficiente, Estilo::Exclamacion, QString()), false;
        }
        const int d = v_.BuscarLinea(lnIdP, lnIdD, pres.idTipo);
        if (d > 0) {
            ValidarExistenciaDerivado(lnIdP, lnIdD, (v_.valor(d, Col::Cant) + inCant) * pres.cantidad);
            if (v_.blSinStock) return mensaje(kSinSuficiente, Estilo::Exclamacion, QString()), false;
        }
    }

    // A sale by amount may still be refused once its unit price is known.
    const std::vector<LineaVenta> antes = v_.lineas;
    const int cursorAntes = v_.filaCursor;
    const int fila = elegirFila(lnIdP, lnIdD, pres.idTipo, blConsolidar && !porMonto);
    v_.inFila = fila;
    LineaVenta* l = &v_.linea(fila);
    l->cantidad.poner(l->valor(Col::Cant) + inCant);
    l->descripcion = pres.producto;
    if (l->descuento.vacia()) l->descuento.poner(Dinero(), QStringLiteral("0.00"));
    l->idProSer.poner(lnIdP);
    l->idDerivado.poner(lnIdD);
    l->idTipo.poner(pres.idTipo);
    l->uBase.poner(pres.cantidad);
    l->descripcionLarga = pres.descripcion;
    ponerCosto(*l, pres.costo * (pres.cantidad / pres.uBaseProducto), QStringLiteral("0.0000"));
    l->codigo = pres.codigo;
    l->precioElegido = QStringLiteral("0");
    l->notas = Notas;
    ponerPeso(*l, lnIdP, lnIdD, nullptr);

    if (!(blConsolidar && !l->precio.vacia())) {
        const bool directo = !PrecioDirecto.esCero();
        if (porMonto) l->porMonto = QStringLiteral("1");
        if (porMonto && blEquipoAutorizado) {
            l->precio.poner(EnFormato(PrecioDirecto, stFormatoPrecio), stFormatoPrecio);
            int derivado = 0;
            int cMin = 0;
            const Dinero unidad = p_.ObtenerPrecio(lnIdP, derivado, int(l->valor(Col::IdTipo)), IdPrecio == -1 ? 0 : IdPrecio, cMin);
            l = &v_.linea(fila);
            if (unidad.esCero()) {
                v_.lineas = antes;
                v_.filaCursor = cursorAntes;
                mensaje(QStringLiteral("El producto no tiene precio: no se puede vender por monto."), Estilo::Exclamacion,
                        QStringLiteral("Ventas"));
                return false;
            }
            v_.cyPrecioDirecto = unidad;
            l->cantidad.poner(Val(FormatoNumero(double(float(l->precio.monto().aDouble() / unidad.aDouble())), QStringLiteral("0.00"))),
                              QStringLiteral("0.00"));
        } else {
            int derivado = int(l->valor(Col::IdDerivado));
            int cMin = 0;
            const Dinero precio = p_.ObtenerPrecio(lnIdP, derivado, int(l->valor(Col::IdTipo)), IdPrecio, cMin);
            l = &v_.linea(fila);
            if (directo) {
                l->precio.poner(PrecioDirecto, QString());
            } else if (blConsolidar) {
                // A price with cents beyond the tenths keeps four decimals.
                const double p = precio.aDouble();
                const QString fraccion = TextoNumero(p - std::floor(p));
                l->precio.poner(precio, fraccion.size() > 3 ? QStringLiteral("0.0000") : stFormatoPrecio);
            } else {
                l->precio.poner(precio, stFormatoPrecio);
            }
        }
        l->cMin.poner(directo ? 0 : p_.rsPrecios.cMin);
        l->idPrecio.poner(directo ? 0 : p_.rsPrecios.idPrecio);
    }
    if (porMonto && blEquipoAutorizado) l->monto.poner(l->precio.monto(), stFormatoPrecio);
    else l->monto.poner(EnFormato(l->precio.monto() * l->valor(Col::Cant), QStringLiteral("0.00")), QStringLiteral("0.00"));
    if (!cerrarLinea(lnIdP, lnIdD, IdPrecio, inCant, pres.valorP, canje, aviso)) return false;
    if (impresionInmediata()) {
        const LineaVenta& r = v_.linea(v_.inFila);
        if (porMonto) imprimirLinea(r.texto(Col::Cant), r.descripcion.trimmed(), r.texto(Col::Monto));
        else imprimirLinea(TextoNumero(inCant), descripcionRecibo(r), FormatoNumero(r.precio.monto() * inCant, QStringLiteral("0.00")));
    }
    return true;
}

} // namespace zelbo::ventas
