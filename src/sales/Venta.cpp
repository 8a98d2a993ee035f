/*
 * Keeps the lines of a sale and works out their amounts, the totals and the points. Grid rows
 * start at 1, so row r is lineas[r - 1]. CalcularLinea sets the amount of the line at inFila;
 * CalcularTotales reads the amounts of all lines, so it has to run afterwards. Points and subtotal
 * are added up line by line in one puntos::Cuenta, for the whole sale or for runs of it.
 */
#include "sales/Venta.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/Puntos.h"
#include "ui/TextoLayout.h"

#include <cmath>

namespace zelbo::ventas {

QString TextoNumero(double v)
{
    return TextoValor(QVariant(v));
}

// Cuts an amount to what its pattern shows, so that sums agree with the screen. The text is read
// back without thousands commas or currency signs: "1,234.50" gives 1234.50.
Dinero EnFormato(Dinero monto, const QString& patron)
{
    // Every line amount goes through cents: no text is made for them.
    if (patron == QLatin1String("0.00")) return monto.redondeado(2);
    QString t = FormatoNumero(monto, patron);
    QString limpio;
    for (QChar c : t)
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-')) limpio += c;
    return Dinero::desdeTexto(limpio);
}

QString Celda::texto() const
{
    if (!valor) return {};
    return patron.isEmpty() ? TextoNumero(*valor) : FormatoNumero(*valor, patron);
}

QString CeldaDinero::texto() const
{
    if (!valor) return {};
    return patron.isEmpty() ? TextoNumero(valor->aDouble()) : FormatoNumero(*valor, patron);
}

QString LineaVenta::texto(int col) const
{
    // Columns 16 to 19, 21 and 22 have no field and give an empty text.
    switch (col) {
    case Col::Cant: return cantidad.texto();
    case Col::Descripcion: return descripcion;
    case Col::Precio: return precio.texto();
    case Col::Desc: return descuento.texto();
    case Col::Monto: return monto.texto();
    case Col::IdProSer: return idProSer.texto();
    case Col::IdDerivado: return idDerivado.texto();
    case Col::IdTipo: return idTipo.texto();
    case Col::UBase: return uBase.texto();
    case Col::CMin: return cMin.texto();
    case Col::DescripcionLarga: return descripcionLarga;
    case Col::Costo: return costo.texto();
    case Col::Notas: return notas;
    case Col::Peso: return peso;
    case Col::Codigo: return codigo;
    case Col::PrecioLista: return precioLista.texto();
    case Col::CantidadCargada: return cantidadCargada.texto();
    case Col::Series: return series;
    case Col::GrupoCombo: return grupoCombo.texto();
    case Col::Coleccion: return coleccion.texto();
    case Col::PorMonto: return porMonto;
    case Col::PrecioSinDescuento: return precioSinDescuento;
    case Col::IdPrecio: return idPrecio.texto();
    case Col::Adjuntos: return adjuntos;
    case Col::PrecioElegido: return precioElegido;
    case Col::CostoCodigo: return costoCodigo;
    default: return {};
    }
}

double LineaVenta::valor(int col) const
{
    // Number and money cells are read from their stored value, not from their text, so a pattern's
    // commas or rounding do not matter.
    switch (col) {
    case Col::Cant: return cantidad.numero();
    case Col::Precio: return precio.monto().aDouble();
    case Col::Desc: return descuento.monto().aDouble();
    case Col::Monto: return monto.monto().aDouble();
    case Col::Costo: return costo.monto().aDouble();
    case Col::PrecioLista: return precioLista.monto().aDouble();
    case Col::IdProSer: return idProSer.numero();
    case Col::IdDerivado: return idDerivado.numero();
    case Col::IdTipo: return idTipo.numero();
    case Col::UBase: return uBase.numero();
    case Col::CMin: return cMin.numero();
    case Col::CantidadCargada: return cantidadCargada.numero();
    case Col::GrupoCombo: return grupoCombo.numero();
    case Col::Coleccion: return coleccion.numero();
    case Col::IdPrecio: return idPrecio.numero();
    // The weight is shown with thousands commas; read it whole.
    case Col::Peso: return Val(QString(peso).remove(QLatin1Char(',')));
    default: return Val(texto(col));
    }
}

Venta::Venta()
{
    NuevaVenta();
}

QString Venta::texto(int fila, int col) const
{
    if (fila < 1 || fila >= filas()) return {};
    return linea(fila).texto(col);
}

double Venta::valor(int fila, int col) const
{
    if (fila < 1 || fila >= filas()) return 0;
    return linea(fila).valor(col);
}

// With three lines, agregarFila(2) puts the new line at row 2 and returns 2, while agregarFila()
// adds row 4 and returns 4. Adding a line can move the others in memory, so references taken from
// linea before are no longer valid.
int Venta::agregarFila(int antesDe)
{
    if (antesDe >= 1 && antesDe < filas()) {
        lineas.insert(lineas.begin() + (antesDe - 1), LineaVenta());
        return antesDe;
    }
    lineas.emplace_back();
    return filas() - 1;
}

bool Venta::tieneLineas() const
{
    return !lineas.empty() && !lineas.front().cantidad.vacia();
}

ServiciosTerminal* Venta::terminal()
{
    static ServiciosTerminal ninguno;
    return terminal_ ? terminal_ : &ninguno;
}

void Venta::NuevaVenta(bool conservarCliente)
{
    // A new sale has one empty line, so that the cursor's row 1 exists. With inFila at 0 there is
    // no current line, and CalcularLinea does nothing until it is set.
    lineas.assign(1, LineaVenta());
    filaCursor = 1;
    colCursor = 0;
    inFila = 0;
    inNumeroCombo = 0;
    blComboEnCarga = false;
    lnIdColeccion = -1;
    lnIdOrdenCocina = 0;
    cyPrecioDirecto = Dinero();
    lnPrecioCombo = 0;
    lnIdPrecio = 0;
    lnPuntosCanje = 0;
    lnPuntosCliente = 0;
    blCanjePuntos = false;
    blConsignado = false;
    blCargandoDoc = false;
    blLineaCalculada = false;
    blSinStock = false;
    cyDescuento = Dinero();
    if (!conservarCliente) lnIdClienteVenta = 0;
    lnIdTipoCliente = 1;
    salaBloqueada = false;
    fecha = QDate::currentDate();
    rsColecciones.clear();
    totales = TotalesVenta();
}

void Venta::CalcularLinea()
{
    blLineaCalculada = false;
    if (inFila < 1 || inFila >= filas()) return;
    LineaVenta& l = linea(inFila);
    l.roja = false;
    const QString& original = l.precioSinDescuento;
    // Example: an original price of 10 sold at 8 with 2 units adds 4.00 to the sale discount; at 3
    // units the 4.00 comes out and 6.00 goes in. The old part is taken out only if the sale
    // discount covers it, so that step cannot leave a negative discount.
    if (blDescDistribuido && !original.isEmpty() && original != QLatin1String("-1") && original != QLatin1String("0")
        && !blAjusteDescuento) {
        // The sale discount is the sum of the lines' discounts: take this line's out and put
        // back the discount of its quantity as it stands now.
        if (cyDescuento >= l.descuento.monto()) cyDescuento -= l.descuento.monto();
        const Dinero unidad = Dinero::desdeDouble(Val(original)) - l.precio.monto();
        const Dinero nuevo = EnFormato(unidad * l.cantidad.numero(), QStringLiteral("0.00"));
        cyDescuento += nuevo;
        l.descuento.poner(nuevo, QStringLiteral("0.00"));
    }
    // Stored as shown: a line amount is in cents, so totals, payments and the register agree.
    if (!blEquipoAutorizado || l.coleccion.numero() > 0)
        l.monto.poner(EnFormato(l.precio.monto() * l.cantidad.numero(), QStringLiteral("0.00")), QStringLiteral("0.00"));
    // Also set when the amount was left alone, as happens with blEquipoAutorizado on a line whose
    // collection is not above 0.
    blLineaCalculada = true;
}

int Venta::BuscarLinea(int IdProducto, int IdDerivado, double IdTipo)
{
    // Outside a combo load only lines without a group will do. During one only grouped lines do:
    // with inNumeroCombo 2, group 1 is refused and group 2 taken, and a group of 0 or less fits
    // any combo.
    auto rechazada = [&](const LineaVenta& l) {
        const bool enCombo = !l.grupoCombo.vacia();
        if (enCombo && !blComboEnCarga) return true;
        if (blComboEnCarga && !enCombo) return true;
        if (blComboEnCarga && l.grupoCombo.numero() > 0 && int(l.grupoCombo.numero()) != inNumeroCombo) return true;
        return false;
    };
    for (int r = 1; r < filas(); ++r) {
        const LineaVenta& l = linea(r);
        if (l.valor(Col::IdProSer) != IdProducto || float(l.valor(Col::IdTipo)) != float(IdTipo)) continue;
        if (rechazada(l)) continue;
        // An IdDerivado of -1 accepts whichever value the line has.
        if (IdDerivado == -1 || l.valor(Col::IdDerivado) == IdDerivado) return r;
    }
    return -1;
}

// The pointer leads into rsColecciones and is not valid once an entry is added or the list is
// cleared.
std::pair<qint64, int>* Venta::coleccion(qint64 id)
{
    for (auto& c : rsColecciones)
        if (c.first == id) return &c;
    return nullptr;
}

QString ContarArticulos(const Venta& v)
{
    double suma = 0;
    for (const LineaVenta& l : v.lineas) suma += l.valor(Col::Cant);
    return QStringLiteral("Total Articulos: ") + TextoNumero(suma);
}

namespace {

bool cuentaPuntos(const Venta& v) { return puntos::ClienteConPuntos(v.lnIdClienteVenta); }

// Has to run for each line even when contar is false, because CalcularTotales takes the subtotal
// from the same count.
void contarLinea(const Venta& v, bool contar, const LineaVenta& l, puntos::Cuenta& c)
{
    puntos::Contar(c, {v.blCanjePuntos, v.sgFactorPuntos},
                   {int(l.valor(Col::IdProSer)), int(l.valor(Col::IdDerivado)), l.valor(Col::Cant), l.monto.monto(), l.esItem()}, contar);
}

} // namespace

QString CalcularTotales(Venta& v)
{
    QString aviso;
    // The empty entry row counts too: with a limit of 10 the warning comes once there are 10 rows.
    // A limit of 0 turns it off.
    if (v.filas() - 1 >= v.lnLimiteFilas && v.lnLimiteFilas > 0 && !blCajaVentas)
        aviso = QStringLiteral("Ha llegado al limite de impresión de filas(%1)").arg(v.lnLimiteFilas);
    TotalesVenta t;
    puntos::Cuenta cuenta;
    Dinero ahorro;
    const bool conPuntos = cuentaPuntos(v);
    for (LineaVenta& l : v.lineas) {
        const double cant = l.valor(Col::Cant);
        if (l.esItem()) t.costo += l.costo.monto().abs() * cant;
        contarLinea(v, conPuntos, l, cuenta);
        // A list price of 10 for 3 units charged at 27.00 rewrites the line's discount as 3.00.
        // Lines with an empty discount are neither changed nor counted as savings.
        if (!l.descuento.vacia() && blDifAhorroDesc) {
            const Dinero d = EnFormato(l.precioLista.monto() * cant - l.monto.monto(), QStringLiteral("0.00"));
            l.descuento.poner(d, QStringLiteral("0.00"));
            ahorro += d;
        }
        t.peso += cant * l.valor(Col::Peso);
    }
    t.subtotal = cuenta.subtotal;
    t.puntos = cuenta.ganados;
    v.lnPuntosCanje = cuenta.canje;
    // With blDescDistribuido the discount is already in the line prices, so taking cyDescuento off
    // again would count it twice. Otherwise 100.00 less 5.00 gives 95.00.
    t.total = blDescDistribuido ? t.subtotal : t.subtotal - v.cyDescuento;
    t.letras = mdlPrincipal::MontoEnLetras(t.total.aDouble(), QString());
    t.pesoTexto = mdlPrincipal::PesoEnTexto(t.peso);
    // Negative savings leave the field as it was.
    t.ahorro = ahorro >= Dinero() ? ahorro : v.totales.ahorro;
    t.articulos = ContarArticulos(v);
    // Replaced in one go at the end, since the savings above may still need the former totals.
    v.totales = t;
    return aviso;
}

std::vector<PuntosTramo> PuntosPorTramos(const Venta& v, const std::vector<std::vector<LineaVenta>>& tramos)
{
    std::vector<PuntosTramo> r;
    puntos::Cuenta cuenta;
    const bool conPuntos = cuentaPuntos(v);
    for (const std::vector<LineaVenta>& tramo : tramos) {
        // Counting on and taking the difference keeps the parts equal to the whole: if the earned
        // points stand at 7 after the first run and 12 after the second, the runs get 7 and 5. An
        // empty run still gets its entry, with zeros.
        const puntos::Cuenta antes = cuenta;
        for (const LineaVenta& l : tramo) contarLinea(v, conPuntos, l, cuenta);
        r.push_back({cuenta.canje - antes.canje, cuenta.ganados - antes.ganados});
    }
    return r;
}

} // namespace zelbo::ventas
