#include "search/Precios.h"

#include "core/Colacion.h"
#include "core/Conexion.h"
#include "core/ConexionLectura.h"
#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "core/Imagenes.h"
#include "core/LectorFilas.h"
#include "core/mdlPrincipal.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <thread>

namespace zelbo::lista {

FormulaPrecio::FormulaPrecio(const PreferenciasLista& pref) : pref_(pref)
{
    evaluador_.alPedirVariable([this](const QString& nombre, double& v) {
        if (nombre == QLatin1String("COSTO")) v = costo_;
        else if (nombre == QLatin1String("GANANCIA")) v = ganancia_;
        else if (nombre == QLatin1String("PRECIO")) v = precio_;
        else if (nombre == QLatin1String("IMPUESTO")) v = pref_.cyImpuestoVentas.aDouble() / 100.0;
        else if (nombre == QLatin1String("COSTOVENTAS")) v = pref_.cyCostoVentas.aDouble() / 100.0;
        else return false;
        return true;
    });
    evaluador_.ponerExpresion(pref_.stFormulaPrecio);
}

bool FormulaPrecio::invalida()
{
    if (vacia()) return false;
    evaluador_.valor();
    return evaluador_.error() == Evaluador::Sintaxis || evaluador_.error() == Evaluador::VariableSinValor;
}

std::optional<double> FormulaPrecio::precio(double costo, double margen, double precioCampo)
{
    costo_ = costo;
    ganancia_ = margen / 100.0;
    precio_ = precioCampo;
    const double r = evaluador_.valor();
    if (evaluador_.error() != Evaluador::Correcto) return std::nullopt;
    return r;
}

Dinero SinCentavos(double precio)
{
    const Dinero d = Dinero::desdeDouble(precio);
    // Cut (not rounded) to two decimals, then up to the next five cents.
    const Dinero cortado = Dinero::desdeDiezmilesimas(d.diezmilesimas() / 100 * 100);
    return mdlPrincipal::RedondearCincoCentavos(cortado);
}

QString MensajeSinFormula()
{
    return QStringLiteral("No se ha definido la formula") + QLatin1Char('\r') + QStringLiteral("para calcular precio.");
}

namespace {

void formulaInvalida()
{
    throw ErrorBaseDatos(QStringLiteral("0"), QStringLiteral("La fórmula de precio no es válida."));
}

// Lists priced by the formula: without one they stay empty; an unreadable one is an error.
bool formulaUtilizable(FormulaPrecio& formula, ModeloLista& modelo)
{
    if (formula.vacia()) {
        MostrarMensaje(MensajeSinFormula(), Estilo::Informacion, QStringLiteral("Palvek"));
        modelo.definir({});
        modelo.terminarCarga();
        return false;
    }
    if (formula.invalida()) formulaInvalida();
    return true;
}

// One price row of the price view, as kinds 28 and 50 read it.
struct PrecioVista {
    int idTipo = 0;
    int idProSer = 0;
    int idDerivado = 0;
    double costo = 0;
    double precio = 0;
    int tipoP = 0;
    int pred = 0;
    QString nombre;       ///< the price name or the client type, by the list's columns
    QString descripcion;  ///< the price name
};

quint64 claveItem(int producto, int derivado) { return (quint64(quint32(producto)) << 32) | quint32(derivado); }

QHash<int, PrecioVista> leerPrecios(const QString& columnaNombre)
{
    // The rows of the price view, read from its tables one plain scan each and joined here: the
    // view joins its parts with a UNION that compares every row with every other, and a server
    // whose statistics lag a bulk load plans the joins of 100,000 prices badly.
    const bool porCliente = columnaNombre == QLatin1String("Cliente");
    QHash<int, QString> tipos;
    {
        LectorFilas q(QStringLiteral("SELECT IdTipoC, Cliente FROM TipoClientes"));
        while (q.siguiente()) tipos.insert(q.entero(0), q.texto(1));
    }
    QSet<int> familias, marcas;
    {
        LectorFilas f(QStringLiteral("SELECT IdFamilia FROM Familias"));
        while (f.siguiente()) familias.insert(f.entero(0));
        LectorFilas m(QStringLiteral("SELECT IdMarca FROM Marcas"));
        while (m.siguiente()) marcas.insert(m.entero(0));
    }
    // Products with their family and brand, by key.
    struct Producto {
        int id = 0, tipo = 0;
        double costo = 0, ubase = 0;
    };
    std::vector<Producto> productos;
    {
        LectorFilas q(QStringLiteral("SELECT IdProducto, IdTipo, IdFamilia, IdMarca, Costo, UBase FROM Productos"));
        while (q.siguiente())
            if (familias.contains(q.entero(2)) && marcas.contains(q.entero(3)))
                productos.push_back({q.entero(0), q.entero(1), q.real(4), q.real(5)});
    }
    auto porId = [](const auto& a, const auto& b) { return a.id < b.id; };
    if (!std::is_sorted(productos.begin(), productos.end(), porId)) std::sort(productos.begin(), productos.end(), porId);
    auto producto = [&](int id) -> const Producto* {
        const auto it = std::lower_bound(productos.cbegin(), productos.cend(), id, [](const Producto& x, int v) { return x.id < v; });
        return it != productos.cend() && it->id == id ? &*it : nullptr;
    };
    QHash<quint64, double> derivados; // units of a presentation, by product and presentation
    {
        LectorFilas q(QStringLiteral("SELECT IdProducto, IdDerivado, Cantidad FROM Derivados"));
        while (q.siguiente())
            derivados.insert(claveItem(q.entero(0), q.entero(1)), q.real(2));
    }
    QHash<quint64, double> servicios; // cost of a service, by key and kind
    {
        LectorFilas q(QStringLiteral("SELECT IdServicio, IdTipo, Costo FROM Servicios"));
        while (q.siguiente()) servicios.insert(claveItem(q.entero(0), q.entero(1)), q.real(2));
    }

    QHash<int, PrecioVista> r;
    r.reserve(qsizetype(productos.size()));
    LectorFilas q(QStringLiteral("SELECT IdPrecio, IdTipo, IdProSer, IdDerivado, IdTipoC, Precio, TipoP, Pred, Descripcion FROM Precios"));
    while (q.siguiente()) {
        const auto tipo = tipos.constFind(q.entero(4));
        if (tipo == tipos.cend()) continue;
        PrecioVista p;
        p.idTipo = q.entero(1);
        p.idProSer = q.entero(2);
        p.idDerivado = q.entero(3);
        p.precio = q.real(5);
        p.tipoP = q.entero(6);
        p.pred = q.entero(7);
        p.descripcion = q.texto(8);
        p.nombre = porCliente ? *tipo : p.descripcion;
        const int id = q.entero(0);
        // A product's own price, a presentation's (its share of the product's cost, to four
        // decimals) or a service's; a row of none of them is not a price of the list.
        const Producto* prod = producto(p.idProSer);
        if (prod && prod->tipo != p.idTipo) prod = nullptr;
        bool listado = false;
        if (prod && p.idDerivado == 0) {
            p.costo = prod->costo;
            listado = true;
        }
        if (prod) {
            const auto d = derivados.constFind(claveItem(p.idProSer, p.idDerivado));
            if (d != derivados.cend()) {
                p.costo = prod->ubase != 0 ? std::round(prod->costo / prod->ubase * *d * 10000.0) / 10000.0 : 0;
                listado = true;
            }
        }
        if (p.idDerivado == 0) {
            const auto sv = servicios.constFind(claveItem(p.idProSer, p.idTipo));
            if (sv != servicios.cend()) {
                p.costo = *sv;
                listado = true;
            }
        }
        if (listado) r.insert(id, std::move(p));
    }
    return r;
}

// Effective amount of a price row: fixed, formula over the margin, or its base less the
// discount (a base that is itself a discount gives no amount, as the lists always showed).
std::optional<double> importe(const PrecioVista& p, const QHash<int, PrecioVista>& todos, FormulaPrecio& formula)
{
    auto simple = [&](const PrecioVista& x) -> std::optional<double> {
        if (x.tipoP == 1) return x.precio;
        if (x.tipoP == 2) return formula.precio(x.costo, x.precio, x.precio);
        return std::nullopt;
    };
    if (p.tipoP == 3) {
        auto it = todos.constFind(p.pred);
        if (it == todos.cend()) return std::nullopt;
        const auto base = simple(*it);
        if (!base) return std::nullopt;
        return *base - *base * p.precio / 100.0;
    }
    return simple(p);
}

// Sorts by name in the order a Spanish reader expects, making each name's key once.
template <typename T, typename Nombre>
void ordenarPorNombre(std::vector<T>& filas, Nombre nombre)
{
    // The keys are most of the work; they are made on several threads for long lists.
    std::vector<std::optional<QCollatorSortKey>> hechas(filas.size());
    const size_t hilos = filas.size() < 20000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    auto hacer = [&](size_t desde, size_t hasta) {
        for (size_t i = desde; i < hasta; ++i) hechas[i].emplace(ClaveOrden(nombre(filas[i])));
    };
    {
        std::vector<std::thread> otros;
        const size_t tramo = (filas.size() + hilos - 1) / hilos;
        for (size_t h = 1; h < hilos; ++h)
            otros.emplace_back(hacer, std::min(filas.size(), h * tramo), std::min(filas.size(), (h + 1) * tramo));
        hacer(0, std::min(filas.size(), tramo));
        for (auto& t : otros) t.join();
    }
    std::vector<std::pair<QCollatorSortKey, size_t>> claves;
    claves.reserve(filas.size());
    for (size_t i = 0; i < filas.size(); ++i) claves.emplace_back(std::move(*hechas[i]), i);
    std::stable_sort(claves.begin(), claves.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    // Rows are moved into place along the cycles of the order, not copied into a second list.
    std::vector<bool> puesta(filas.size(), false);
    for (size_t i = 0; i < filas.size(); ++i) {
        if (puesta[i] || claves[i].second == i) continue;
        T aparte = std::move(filas[i]);
        size_t j = i;
        for (;;) {
            puesta[j] = true;
            const size_t k = claves[j].second;
            if (k == i) {
                filas[j] = std::move(aparte);
                break;
            }
            filas[j] = std::move(filas[k]);
            j = k;
        }
    }
}

// Stock of every item of a point of sale, in presentations and what remains in base units.
struct Existencia {
    int idProducto = 0, idDerivado = 0;
    QString codigo, producto, familia, marca, descripcion;
    double existencia = 0, fraccion = 0;
};

// Stock is kept to six decimals; binary leftovers beyond them are not stock.
double exacta(double v) { return std::round(v * 1000000.0) / 1000000.0; }

std::vector<Existencia> leerExistencias(int idPVenta, bool soloHabilitados, bool soloProductos, bool conDescripcion)
{
    {
        LectorFilas pv(QStringLiteral("SELECT 1 FROM PVentas WHERE IdPVenta = ? AND TipoPv <> 0 AND Estado = 1"), {idPVenta});
        if (!pv.siguiente()) return {};
    }
    // Every statement here is a plain scan, joined and summed in memory: a GROUP BY or a join
    // over 100,000 rows is planned badly by a server whose statistics lag a bulk load (an
    // aggregate spilled to disk, then sorted), and the rows are sorted by name here anyway.
    std::vector<std::pair<int, double>> totales;
    {
        LectorFilas q(QStringLiteral("SELECT IdProducto, Existencia FROM ExistenciaPVenta WHERE IdPVenta = ?"), {idPVenta});
        while (q.siguiente()) totales.emplace_back(q.entero(0), q.nulo(1) ? 0.0 : q.real(1));
    }
    std::sort(totales.begin(), totales.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    {
        // One total per product, in product order.
        size_t n = 0;
        for (size_t i = 0; i < totales.size(); ++i) {
            if (n > 0 && totales[n - 1].first == totales[i].first) totales[n - 1].second += totales[i].second;
            else totales[n++] = totales[i];
        }
        totales.resize(n);
    }
    auto totalDe = [&totales](int producto) {
        const auto it = std::lower_bound(totales.cbegin(), totales.cend(), producto,
                                         [](const auto& t, int p) { return t.first < p; });
        return it != totales.cend() && it->first == producto ? it->second : 0.0;
    };
    // An item whose family or brand is gone is not listed, as the stock view leaves it out.
    auto nombres = [](const QString& sql) {
        QHash<int, QString> r;
        LectorFilas q(sql);
        while (q.siguiente()) r.insert(q.entero(0), q.texto(1));
        return r;
    };
    const QHash<int, QString> familias = nombres(QStringLiteral("SELECT IdFamilia, Familia FROM Familias"));
    const QHash<int, QString> marcas = nombres(QStringLiteral("SELECT IdMarca, Marca FROM Marcas"));
    // One row per item, read from the tables themselves: the stock view has a row per lot and
    // point of sale and would be built whole. The stock of a presentation is its product's.
    const QString descripcion = conDescripcion ? QStringLiteral("P.Descripcion") : QStringLiteral("NULL");
    QStringList consultas = {QStringLiteral("SELECT P.IdProducto, 0, P.Codigo, P.Producto, P.IdFamilia, P.IdMarca, P.UBase, %1 "
                                            "FROM Productos P")
                                     .arg(descripcion)
                             + (soloHabilitados ? QStringLiteral(" WHERE P.Estado = 1") : QString())};
    if (!soloProductos)
        consultas << QStringLiteral("SELECT P.IdProducto, D.IdDerivado, D.Codigo, D.Derivado, P.IdFamilia, P.IdMarca, D.Cantidad, %1 "
                                    "FROM Derivados D JOIN Productos P ON P.IdProducto = D.IdProducto")
                             .arg(descripcion)
                         + (soloHabilitados ? QStringLiteral(" WHERE D.Estado = 1") : QString());
    std::vector<Existencia> r;
    for (const QString& sql : consultas) {
        LectorFilas q(sql);
        const size_t desde = r.size();
        while (q.siguiente()) {
            const auto familia = familias.constFind(q.entero(4));
            const auto marca = marcas.constFind(q.entero(5));
            if (familia == familias.cend() || marca == marcas.cend()) continue;
            Existencia e;
            e.idProducto = q.entero(0);
            e.idDerivado = q.entero(1);
            e.codigo = q.texto(2);
            e.producto = q.texto(3);
            e.familia = *familia;
            e.marca = *marca;
            if (conDescripcion) e.descripcion = q.texto(7);
            const double total = totalDe(e.idProducto);
            const double ubase = q.real(6) > 0 ? q.real(6) : 1;
            if (ubase == 1) {
                // Goods sold by weight or in fractions show their exact stock.
                e.existencia = exacta(total);
            } else {
                // Whole presentations, towards zero, and the base units left over.
                e.existencia = std::trunc(exacta(total / ubase));
                e.fraccion = exacta(total - ubase * e.existencia);
            }
            r.push_back(std::move(e));
        }
        // Equal names keep item order: products by key, then presentations by product and key.
        auto porClave = [](const Existencia& a, const Existencia& b) {
            return a.idProducto != b.idProducto ? a.idProducto < b.idProducto : a.idDerivado < b.idDerivado;
        };
        if (!std::is_sorted(r.begin() + std::ptrdiff_t(desde), r.end(), porClave))
            std::sort(r.begin() + std::ptrdiff_t(desde), r.end(), porClave);
    }
    ordenarPorNombre(r, [](const Existencia& e) -> const QString& { return e.producto; });
    return r;
}

// The item and stock columns both kinds of stock list begin with.
std::vector<Columna> columnasExistencia(const PreferenciasLista& pref, const QString& nombre)
{
    std::vector<Columna> cols = {Columna::de(QStringLiteral("IdProducto"), TipoCampo::Entero),
                                 Columna::de(QStringLiteral("IdDerivado"), TipoCampo::Entero),
                                 Columna::de(QStringLiteral("IdTipo"), TipoCampo::Entero),
                                 Columna::de(QStringLiteral("Código"), TipoCampo::Texto, 50),
                                 Columna::de(nombre, TipoCampo::Texto, 100),
                                 Columna::de(pref.stDescripFamilias, TipoCampo::Texto, 50),
                                 Columna::de(pref.stDescripMarcas, TipoCampo::Texto, 50),
                                 Columna::de(QStringLiteral("Existencia"), TipoCampo::Entero)};
    if (pref.blUnidades) cols.push_back(Columna::de(QStringLiteral("Fracción"), TipoCampo::Entero));
    return cols;
}

bool cargarPlano(ModeloLista& modelo, int idPVenta, const PreferenciasLista& pref, bool soloColumnas)
{
    std::vector<Columna> cols = columnasExistencia(pref, QStringLiteral("Descripción"));
    if (soloColumnas) {
        modelo.definir(std::move(cols));
        modelo.terminarCarga();
        return true;
    }
    const auto existencias = leerExistencias(idPVenta, true, false, false);
    struct Servicio {
        int id;
        QString codigo, nombre;
    };
    std::vector<Servicio> servicios;
    {
        LectorFilas q(QStringLiteral("SELECT IdServicio, Codigo, Servicio FROM Servicios"));
        while (q.siguiente()) servicios.push_back({q.entero(0), q.texto(1), q.texto(2)});
    }
    ordenarPorNombre(servicios, [](const Servicio& x) -> const QString& { return x.nombre; });
    modelo.definir(std::move(cols));
    modelo.reservar(int(existencias.size() + servicios.size()));
    // Items and services merged by name; both come sorted.
    auto item = [&](const Existencia& e) {
        std::vector<QVariant> v = {e.idProducto, e.idDerivado, 1, e.codigo, e.producto, e.familia, e.marca, e.existencia};
        if (pref.blUnidades) v.push_back(e.fraccion);
        modelo.agregarFila(std::move(v));
    };
    auto servicio = [&](const Servicio& x) {
        std::vector<QVariant> v = {x.id, 0, 2, x.codigo, x.nombre, QStringLiteral("SERVICIO"), QStringLiteral("SERVICIO"), 0};
        if (pref.blUnidades) v.push_back(0);
        modelo.agregarFila(std::move(v));
    };
    size_t j = 0;
    for (const auto& e : existencias) {
        while (j < servicios.size() && CompararNombres(servicios[j].nombre, e.producto) < 0) servicio(servicios[j++]);
        item(e);
    }
    while (j < servicios.size()) servicio(servicios[j++]);
    modelo.terminarCarga();
    return true;
}

bool cargarConPrecios(ModeloLista& modelo, int idPVenta, const PreferenciasLista& pref, bool soloColumnas)
{
    FormulaPrecio formula(pref);
    if (!formulaUtilizable(formula, modelo)) return false;

    // Price names in key order, or the client types.
    QStringList nombres;
    {
        LectorFilas q(pref.blPreciosDescrip ? QStringLiteral("SELECT Descripcion FROM PreciosDescrip ORDER BY IdPrecioDescrip")
                                            : QStringLiteral("SELECT Cliente FROM TipoClientes ORDER BY IdTipoC"));
        while (q.siguiente()) nombres << q.texto(0);
    }
    QHash<QString, int> columnaDeNombre;
    for (int i = int(nombres.size()) - 1; i >= 0; --i) columnaDeNombre.insert(nombres.at(i).toUpper(), i);

    std::vector<Columna> cols = columnasExistencia(pref, QStringLiteral("Producto"));
    for (const QString& n : nombres) cols.push_back(Columna::de(n, TipoCampo::Numero));
    cols.push_back(Columna::de(QStringLiteral("Descripción"), TipoCampo::Texto, 200));
    if (soloColumnas) {
        modelo.definir(std::move(cols));
        modelo.terminarCarga();
        return true;
    }

    // On a reading thread the stock is read on a second connection meanwhile: each half waits on
    // its own database reads. The task is waited for however this one ends, for it fills locals.
    std::vector<Existencia> existencias;
    bool leidas = false; // by the second connection
    std::future<void> stock;
    const auto esperarStock = qScopeGuard([&stock] {
        if (stock.valid()) stock.wait();
    });
    if (const DatosConexion* datos = DatosDeLectura()) {
        thread_local HiloLectura segundo; // kept with its connection while this thread reads lists
        stock = segundo.ejecutar(*datos, [&existencias, &leidas, idPVenta](bool conectada) {
            if (!conectada) return;
            existencias = leerExistencias(idPVenta, false, false, true);
            leidas = true;
        });
    }
    const auto precios = leerPrecios(pref.blPreciosDescrip ? QStringLiteral("Descripcion") : QStringLiteral("Cliente"));
    // Lowest amount per item and name; price rows named as combos are left out.
    struct Importe {
        quint64 item;
        int tipo;
        int columna; // -1: no column of the list
        std::optional<double> monto;
    };
    std::vector<Importe> importes;
    importes.reserve(size_t(precios.size()));
    // A few names are shared by every price: each is weighed once.
    QHash<QString, bool> esCombo;
    QHash<QString, int> columnaDe;
    for (auto it = precios.cbegin(); it != precios.cend(); ++it) {
        const PrecioVista& p = *it;
        if (p.idTipo == 2) continue; // services are not in the stock list
        // Combo prices stay out of both variants, also when the columns are client types.
        auto combo = esCombo.constFind(p.descripcion);
        if (combo == esCombo.cend())
            combo = esCombo.insert(p.descripcion, p.descripcion.contains(QLatin1String("COMBO"), Qt::CaseInsensitive));
        if (*combo) continue;
        auto c = columnaDe.constFind(p.nombre);
        if (c == columnaDe.cend()) c = columnaDe.insert(p.nombre, columnaDeNombre.value(p.nombre.toUpper(), -1));
        std::optional<double> monto;
        if (*c >= 0) monto = importe(p, precios, formula);
        if (monto && pref.blNoCentavos) {
            const Dinero d = p.tipoP == 1 ? Dinero::desdeDiezmilesimas(Dinero::desdeDouble(*monto).diezmilesimas() / 100 * 100)
                                          : SinCentavos(*monto);
            monto = d.aDouble();
        }
        importes.push_back({claveItem(p.idProSer, p.idDerivado), p.idTipo, *c, monto});
    }
    // Lowest amount per item and name, kept flat: the items in key order, a row of names each.
    std::sort(importes.begin(), importes.end(), [](const Importe& a, const Importe& b) { return a.item < b.item; });
    const size_t n = size_t(nombres.size());
    std::vector<quint64> items;
    std::vector<int> tipoItem;
    std::vector<std::optional<double>> minimos;
    for (const Importe& x : importes) {
        if (items.empty() || items.back() != x.item) {
            items.push_back(x.item);
            tipoItem.push_back(x.tipo);
            minimos.resize(minimos.size() + n);
        }
        if (x.columna < 0 || !x.monto) continue;
        auto& m = minimos[(items.size() - 1) * n + size_t(x.columna)];
        if (!m || *x.monto < *m) m = x.monto;
    }

    modelo.definir(std::move(cols));

    // Every item of the point of sale is listed with its own code and name, priced or not.
    if (stock.valid()) stock.get();
    if (!leidas) existencias = leerExistencias(idPVenta, false, false, true);
    modelo.reservar(int(existencias.size()));
    // The texts move into the cells: each row's strings are made once, when read.
    for (auto& e : existencias) {
        const quint64 k = claveItem(e.idProducto, e.idDerivado);
        const auto it = std::lower_bound(items.cbegin(), items.cend(), k);
        const bool conPrecio = it != items.cend() && *it == k;
        const size_t i = size_t(it - items.cbegin());
        QVariant* c = modelo.nuevaFila();
        *c++ = e.idProducto;
        *c++ = e.idDerivado;
        *c++ = conPrecio ? tipoItem[i] : 1;
        *c++ = QVariant(std::move(e.codigo));
        *c++ = QVariant(std::move(e.producto));
        *c++ = QVariant(std::move(e.familia));
        *c++ = QVariant(std::move(e.marca));
        *c++ = e.existencia;
        if (pref.blUnidades) *c++ = e.fraccion;
        for (size_t j = 0; j < n; ++j, ++c) {
            if (!conPrecio) continue;
            if (const auto& m = minimos[i * n + j]) *c = Dinero::desdeDouble(*m).aDouble();
        }
        *c = QVariant(std::move(e.descripcion));
    }
    modelo.terminarCarga();
    return true;
}

} // namespace

bool CargarExistencias(ModeloLista& modelo, int idPVenta, const PreferenciasLista& pref, bool soloColumnas)
{
    if (pref.blListaPreciosH || pref.blPreciosDescrip) return cargarConPrecios(modelo, idPVenta, pref, soloColumnas);
    return cargarPlano(modelo, idPVenta, pref, soloColumnas);
}

bool CargarCostos(ModeloLista& modelo, int idPVenta, const PreferenciasLista& pref, bool soloColumnas)
{
    FormulaPrecio formula(pref);
    if (!formulaUtilizable(formula, modelo)) return false;
    modelo.definir({Columna::de(QStringLiteral("IdProducto"), TipoCampo::Entero), Columna::de(QStringLiteral("IdDerivado"), TipoCampo::Entero),
                    Columna::de(QStringLiteral("Codigo"), TipoCampo::Texto, 50), Columna::de(QStringLiteral("Producto"), TipoCampo::Texto, 100),
                    Columna::de(QStringLiteral("Precio"), TipoCampo::Numero), Columna::de(QStringLiteral("Costo"), TipoCampo::Texto, 10),
                    Columna::de(QStringLiteral("Existencia"), TipoCampo::Entero), Columna::de(QStringLiteral("Descripcion"), TipoCampo::Texto, 200)});
    if (soloColumnas) {
        modelo.terminarCarga();
        return true;
    }

    const auto precios = leerPrecios(QStringLiteral("Descripcion"));
    // Distinct (amount, cost, kind) per item, in key order of the prices.
    struct Precio {
        int id;
        std::optional<double> monto;
        double costo;
        int tipoP;
    };
    QHash<quint64, std::vector<Precio>> porItem;
    const QList<int> llaves = precios.keys();
    std::vector<int> claves(llaves.begin(), llaves.end());
    std::sort(claves.begin(), claves.end());
    for (int id : claves) {
        const PrecioVista& p = precios[id];
        if (p.idTipo == 2) continue;
        std::optional<double> monto;
        if (p.tipoP == 1) monto = p.precio;
        else if (p.tipoP == 2) monto = formula.precio(p.costo, p.precio, p.precio);
        if (monto) monto = Dinero::desdeDouble(*monto).aDouble();
        auto& lista = porItem[claveItem(p.idProSer, p.idDerivado)];
        const bool repetido = std::any_of(lista.begin(), lista.end(), [&](const Precio& x) {
            return x.monto == monto && x.costo == p.costo && x.tipoP == p.tipoP;
        });
        if (!repetido) lista.push_back({id, monto, p.costo, p.tipoP});
    }
    for (const auto& e : leerExistencias(idPVenta, false, pref.blUnidades, true)) {
        const auto it = porItem.constFind(claveItem(e.idProducto, e.idDerivado));
        auto fila = [&](const std::optional<double>& monto, const QVariant& costo) {
            const QString c = costo.isNull() ? QString() : mdlPrincipal::CostoEnCodigo(FormatoNumero(costo.toDouble(), pref.stFormatoPrecio));
            modelo.agregarFila({e.idProducto, e.idDerivado, e.codigo, e.producto,
                                monto ? QVariant(*monto) : QVariant(), c, e.existencia, e.descripcion});
        };
        if (it == porItem.cend() || it->empty()) {
            fila(std::nullopt, QVariant());
            continue;
        }
        for (const auto& p : *it) fila(p.monto, p.costo);
    }
    modelo.terminarCarga();
    return true;
}

std::vector<FilaPrecio> ConsultarPrecios(int idTipo, int idProSer, int idDerivado, const PreferenciasLista& pref,
                                         std::optional<double> costo)
{
    // The rows of the price view for one item, each part of its union narrowed to the item
    // before it is joined: the view itself would be built whole first (a few hundred ms on
    // 100,000 prices), and the sale screen prices every scanned line this way.
    static const QString comun = QStringLiteral(
        "SELECT Precios.IdPrecio, Precios.IdTipo, Precios.IdProSer, Precios.IdDerivado, Precios.IdTipoC, Precios.Descripcion, "
        "Precios.Precio, Precios.TipoP, Precios.CMinima, Precios.Pred, Precios.TipoPago, %1 AS Estado, %2 AS Costo FROM Precios ");
    static const QString item = QStringLiteral(
        " JOIN TipoClientes ON TipoClientes.IdTipoC = Precios.IdTipoC "
        "WHERE Precios.IdTipo = ? AND Precios.IdProSer = ? AND Precios.IdDerivado = ?");
    static const QString sql =
        QStringLiteral("SELECT v.IdPrecio, v.IdTipo, v.IdProSer, v.IdDerivado, v.IdTipoC, v.Descripcion, v.Precio, v.TipoP, "
                       "v.CMinima, v.Pred, v.TipoPago, b.Precio, b.TipoP, b.Pred, v.Estado, v.Costo FROM (")
        + comun.arg(QStringLiteral("Productos.Estado"), QStringLiteral("Productos.Costo"))
        + QStringLiteral("JOIN Productos ON Precios.IdProSer = Productos.IdProducto AND Precios.IdTipo = Productos.IdTipo "
                         "JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca")
        + item + QStringLiteral(" AND Precios.IdDerivado = 0 UNION ")
        + comun.arg(QStringLiteral("Derivados.Estado"),
                    QStringLiteral("ROUND(Productos.Costo * 1.0 / NULLIF(Productos.UBase, 0) * Derivados.Cantidad, 4)"))
        + QStringLiteral("JOIN Productos ON Precios.IdProSer = Productos.IdProducto AND Precios.IdTipo = Productos.IdTipo "
                         "JOIN Familias ON Familias.IdFamilia = Productos.IdFamilia JOIN Marcas ON Marcas.IdMarca = Productos.IdMarca "
                         "JOIN Derivados ON Derivados.IdProducto = Productos.IdProducto AND Derivados.IdDerivado = Precios.IdDerivado")
        + item + QStringLiteral(" UNION ")
        + comun.arg(QStringLiteral("Servicios.Estado"), QStringLiteral("Servicios.Costo"))
        + QStringLiteral("JOIN Servicios ON Precios.IdProSer = Servicios.IdServicio AND Precios.IdTipo = Servicios.IdTipo")
        + item + QStringLiteral(" AND Precios.IdDerivado = 0) v LEFT JOIN Precios b ON v.Pred = b.IdPrecio ORDER BY v.IdPrecio");
    const QVariantList clave = {idTipo, idProSer, idDerivado};
    QSqlQuery q = EjecutarSql(sql, clave + clave + clave);
    // Read to the end first: the bases of bases are looked up on the same connection.
    std::vector<std::vector<QVariant>> leidas;
    while (q.next()) {
        std::vector<QVariant> v;
        for (int i = 0; i < 16; ++i) v.push_back(q.value(i));
        leidas.push_back(std::move(v));
    }
    FormulaPrecio formula(pref);
    auto redondeo = [&](double v) { return pref.blNoCentavos ? SinCentavos(v).aDouble() : v; };
    auto dosDecimales = [](double v) { return FormatoNumero(v, QStringLiteral("0.00")); };
    std::vector<FilaPrecio> filas;
    for (const auto& valores : leidas) {
        auto valor = [&](int i) { return valores[size_t(i)]; };
        FilaPrecio f;
        f.idPrecio = valor(0).toInt();
        f.idTipo = valor(1).toInt();
        f.idProSer = valor(2).toInt();
        f.idDerivado = valor(3).toInt();
        f.idTipoC = valor(4).toInt();
        f.descripcion = valor(5).toString();
        const double guardado = valor(6).toDouble();
        f.equiv = guardado;
        f.precio = guardado;
        f.tipoP = valor(7).toInt();
        f.cMin = valor(8).toDouble();
        const int pred = valor(9).toInt();
        f.pred = pred == -1 ? -1 : 0;
        f.idPrecioBase = pred == -1 ? -1 : pred;
        f.tipoPago = valor(10).toInt();
        const QVariant precioBase = valor(11);
        f.tipoPPrecioBase = valor(12).toInt();
        f.idPrecioBase2 = valor(13).toInt();
        f.estado = valor(14).toInt();
        f.costo = costo ? *costo : valor(15).toDouble();

        if (f.idPrecioBase != 0 && !precioBase.isNull()) {
            if (f.tipoPPrecioBase == 1) {
                f.precioBase = dosDecimales(precioBase.toDouble());
            } else if (f.tipoPPrecioBase == 2) {
                f.equiv = precioBase.toDouble();
                if (auto r = formula.precio(f.costo, f.equiv, guardado)) f.precioBase = dosDecimales(redondeo(*r));
            } else if (f.tipoPPrecioBase == 3) {
                // The base is itself a discount: its amount is its own base's amount less its
                // discount, the base's base being fixed or a margin.
                const QString tipoBase2 = mdlPrincipal::ObtenerDato(QStringLiteral("Precios"), QStringLiteral("TipoP"),
                                                                    QStringLiteral("IdPrecio = ?"), {f.idPrecioBase2});
                const double p2 = Val(mdlPrincipal::ObtenerDato(QStringLiteral("Precios"), QStringLiteral("Precio"),
                                                                QStringLiteral("IdPrecio = ?"), {f.idPrecioBase2}));
                std::optional<double> p = p2;
                if (Val(tipoBase2) == 2) p = formula.precio(f.costo, p2, p2);
                if (p) {
                    const double d = precioBase.toDouble();
                    f.precioBase = dosDecimales(redondeo(*p - *p * d / 100.0));
                }
            }
        }
        if (f.tipoP == 2) {
            f.precio = formula.precio(f.costo, guardado, guardado);
            if (f.precio) f.precio = redondeo(*f.precio);
        } else if (f.tipoP == 3) {
            f.equiv = guardado;
            const double b = Val(f.precioBase);
            f.precio = redondeo(b - b * guardado / 100.0);
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

int FilaPorCodigo(const ModeloLista& modelo, const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty()) return -1;
    LectorFilas q(QStringLiteral("SELECT IdProducto, 0 FROM Productos WHERE Codigo = ? OR CodBar = ? "
                                 "UNION ALL SELECT IdProducto, IdDerivado FROM Derivados WHERE Codigo = ? OR CodBar = ?"),
                  {c, c, c, c});
    QSet<QPair<int, int>> items;
    while (q.siguiente()) items.insert({q.entero(0), q.entero(1)});
    if (items.isEmpty()) return -1;
    // Columns 0 to 2 of both stock lists: item, presentation and item type (2 is a service).
    for (int r = 0; r < modelo.rowCount(); ++r)
        if (modelo.valor(r, 2).toInt() != 2 && items.contains({modelo.valor(r, 0).toInt(), modelo.valor(r, 1).toInt()})) return r;
    return -1;
}

} // namespace zelbo::lista
