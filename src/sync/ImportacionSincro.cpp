#include "sync/ImportacionSincro.h"

#include "accounts/Clientes.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "posting/CambiosCosto.h"
#include "posting/OrdenTomas.h"
#include "sync/AltasImportacion.h"
#include "sync/AnticipoProductos.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace zelbo::sincro {

namespace {

using namespace Qt::StringLiterals;

constexpr size_t kImportacionGrande = 1000;

const QString kSincronizar = QStringLiteral("es necesario sicronizar los productos.");

// A column of the file found once for all its rows; -1 when the file lacks it.
struct Columna {
    QString nombre;
    int i = -1;
};

// A row, read by column caption.
class Fila {
public:
    Fila(const ArchivoLeido& a, const QHash<QString, int>& indices) : a_(a), indices_(indices) {}
    void en(int f) { valores_ = &a_.filas[size_t(f)]; }
    Columna columna(const QString& c) const { return {c, indices_.value(c, -1)}; }
    bool tiene(const QString& c) const { return indices_.contains(c); }
    QString operator[](const Columna& c) const
    {
        if (c.i < 0) throw ErrorImportacion(QStringLiteral("Falta la columna \"%1\" en el archivo.").arg(c.nombre));
        return valores_->at(c.i);
    }
    QString operator[](const QString& c) const { return (*this)[columna(c)]; }
    /// A money value: a text that is not one is an error; empty is 0.
    Dinero dinero(const Columna& c) const
    {
        const QString t = (*this)[c];
        if (t.isEmpty()) return {};
        bool ok = false;
        const Dinero d = Dinero::desdeTexto(t, &ok);
        if (!ok) throw ErrorImportacion(QStringLiteral("\"%1\" no es un número en la columna \"%2\".").arg(t, c.nombre));
        return d;
    }
    Dinero dinero(const QString& c) const { return dinero(columna(c)); }
    /// The number a text begins with, 0 when none.
    double numero(const Columna& c) const
    {
        const QString t = (*this)[c];
        // Plain whole numbers, most of a file's, need not go through the general reader.
        if (!t.isEmpty() && t.size() <= 9) {
            int v = 0;
            bool entero = true;
            for (const QChar ch : t) {
                if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) {
                    entero = false;
                    break;
                }
                v = v * 10 + (ch.unicode() - u'0');
            }
            if (entero) return v;
        }
        return Val(t);
    }
    double numero(const QString& c) const { return numero(columna(c)); }

private:
    const ArchivoLeido& a_;
    const QHash<QString, int>& indices_;
    const QStringList* valores_ = nullptr;
};

int entero(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }

QString textoNumero(double v) { return QString::number(v, 'g', 15); }

// A price's columns in the order its inserts bind them; state and payment kind are constants.
const QStringList kColumnasPrecio{u"IdTipo"_s, u"IdProSer"_s, u"IdDerivado"_s, u"IdTipoC"_s, u"Descripcion"_s,
                                  u"Precio"_s, u"TipoP"_s,    u"CMinima"_s,    u"Pred"_s};
const Fijas kFijasPrecio{u"Estado, TipoPago"_s, u"1, 0"_s};
const QStringList kColumnasProducto{u"IdTipo"_s, u"IdFamilia"_s, u"IdMarca"_s, u"Codigo"_s, u"Producto"_s,
                                    u"Descripcion"_s, u"CodBar"_s, u"Costo"_s, u"UBase"_s, u"Valor1"_s};
const QStringList kColumnasProductoProveedor = kColumnasProducto + QStringList{u"IdProveedor"_s};
const Fijas kFijasProducto{u"IdGen, Estado"_s, u"1, 1"_s};
// What a row changes of a product the site has, in the order bound; the optional columns last.
const QVector<posteo::ColumnaTipada> kCambiosDistribuidor{{u"Producto"_s, u"TEXT"_s},    {u"Codigo"_s, u"TEXT"_s},
                                                          {u"CodBar"_s, u"TEXT"_s},      {u"Descripcion"_s, u"TEXT"_s},
                                                          {u"IdFamilia"_s, u"INTEGER"_s}, {u"IdMarca"_s, u"INTEGER"_s}};
const QVector<posteo::ColumnaTipada> kCambiosProducto = kCambiosDistribuidor + QVector<posteo::ColumnaTipada>{{u"IdTipo"_s, u"INTEGER"_s}};
const posteo::ColumnaTipada kUBase{u"UBase"_s, u"NUMERIC(19,6)"_s}, kIdProveedor{u"IdProveedor"_s, u"INTEGER"_s},
    kValor1{u"Valor1"_s, u"TEXT"_s};
// A product the file names no supplier for gets the one the product screen gives it: without
// one the views that join the suppliers (the catalogue this site generates) would not list it.
constexpr int kProveedorSinNombre = 1;
// The supplier such a product gets where that one does not exist (a new database has none).
const QString kProveedorNinguno = QStringLiteral("[Ninguno]");

int tipoPrecio(const QString& t)
{
    if (t == QLatin1String("%Ganancia")) return 2;
    if (t == QLatin1String("%Descuento")) return 3;
    return 1;
}

class Importador {
public:
    /// `porLotes`: see AltasImportacion.
    Importador(const ArchivoLeido& a, const OpcionesImportacion& o, bool porLotes) : a_(a), o_(o), fila_(a, indices_), claves_(porLotes)
    {
        for (int i = 0; i < int(a.columnas.size()); ++i) indices_.insert(a.columnas.at(i), i);
        // The costs the product rows set follow them to the server, as many at once.
        claves_.trasCambios(u"Productos"_s, [this] {
            if (costos_.isEmpty()) return;
            costos::FijarCostos(costos_);
            costos_.clear();
        });
    }

    /// True when a row was refused; the messages are in `mensajes`.
    bool importar()
    {
        const qint64 n = qint64(a_.filas.size());
        if (a_.categoria == kProductos || a_.categoria == kDistribuidores) tomarProductos();
        // A waiting row the server would refuse fails the file before a later row's refusal or
        // error, as it does when every row is sent as it comes.
        try {
            for (qint64 f = 0; f < n; ++f) {
                actual_ = f;
                fila_.en(int(f));
                if (!fila(a_.categoria)) {
                    claves_.enviar();
                    return true;
                }
                if (o_.avance) o_.avance(f + 1, n);
            }
        } catch (const ErrorImportacion&) {
            claves_.enviar();
            throw;
        } catch (const ErrorMonto&) {
            claves_.enviar();
            throw;
        }
        claves_.enviar();
        return false;
    }

    QStringList mensajes;
    QStringList avisos;
    QStringList tablasCrecidas() const { return claves_.tablas(); }

private:
    // Every statement but the inserts of new rows: the waiting rows of the tables it names go first.

    // First key a bound lookup finds, 0 when none.
    int buscar(const QString& sql, const QVariantList& valores)
    {
        claves_.antesDe(sql);
        QSqlQuery& c = SentenciaPreparada(sql);
        for (const QVariant& v : valores) c.addBindValue(v);
        if (!c.exec()) LanzarErrorSql(c.lastError(), sql);
        const int r = c.next() ? entero(c.value(0)) : 0;
        c.finish();
        return r;
    }

    void ejecutar(const QString& sql, const QVariantList& valores)
    {
        claves_.antesDe(sql);
        QSqlQuery& c = SentenciaPreparada(sql);
        for (const QVariant& v : valores) c.addBindValue(v);
        if (!c.exec()) LanzarErrorSql(c.lastError(), sql);
    }

    bool fila(const QString& cat)
    {
        if (cat == kProductos) productos(true);
        else if (cat == kDistribuidores) productos(false);
        else if (cat == kDerivados) return derivado();
        else if (cat == kServicios) servicio();
        else if (cat == kClientes) cliente();
        else if (cat == kProveedores) proveedor();
        else if (cat == kDetalleCombo) return detalleCombo();
        return true;
    }

    int porNombre(std::map<QString, int>& cache, const QString& tabla, const QString& clave, const QString& campo, const QString& nombre,
                  const QStringList& columnas, const QVariantList& valores)
    {
        auto it = cache.find(nombre);
        if (it != cache.end()) return it->second;
        int id = buscar(u"SELECT "_s + clave + u" FROM "_s + tabla + u" WHERE "_s + campo + u" = ? ORDER BY "_s + clave, {nombre});
        if (id == 0) id = claves_.insertar(tabla, clave, columnas, valores);
        cache[nombre] = id;
        return id;
    }

    // The small catalogues repeat on every row: the cache is looked at before anything is built.
    int familia(const QString& n)
    {
        auto it = familias_.find(n);
        return it != familias_.end() ? it->second
                                     : porNombre(familias_, u"Familias"_s, u"IdFamilia"_s, u"Familia"_s, n, {u"Familia"_s, u"Estado"_s}, {n, 1});
    }
    int marca(const QString& n)
    {
        auto it = marcas_.find(n);
        return it != marcas_.end() ? it->second : porNombre(marcas_, u"Marcas"_s, u"IdMarca"_s, u"Marca"_s, n, {u"Marca"_s, u"Estado"_s}, {n, 1});
    }
    // New client types are created disabled.
    int tipoCliente(const QString& n)
    {
        auto it = tiposC_.find(n);
        if (it != tiposC_.end()) return it->second;
        return porNombre(tiposC_, u"TipoClientes"_s, u"IdTipoC"_s, u"Cliente"_s, n, {u"Cliente"_s, u"Estado"_s}, {n, 0});
    }
    int proveedorPorNombre(const QString& n)
    {
        auto it = proveedores_.find(n);
        if (it != proveedores_.end()) return it->second;
        return porNombre(proveedores_, u"Proveedores"_s, u"IdProveedor"_s, u"Proveedor"_s, n,
                         {u"Codigo"_s, u"Proveedor"_s, u"Direccion"_s, u"Tel"_s, u"Contacto"_s, u"Estado"_s}, {u"-"_s, n, u"-"_s, u"-"_s, u"-"_s, 1});
    }
    int proveedorSinNombre()
    {
        if (!sinProveedor_) {
            const int uno = buscar(u"SELECT IdProveedor FROM Proveedores WHERE IdProveedor = ?"_s, {kProveedorSinNombre});
            sinProveedor_ = uno != 0 ? uno : proveedorPorNombre(kProveedorNinguno);
        }
        return *sinProveedor_;
    }
    void nombrePrecio(const QString& n)
    {
        if (nombresPrecio_.contains(n)) return;
        if (buscar(u"SELECT 1 FROM PreciosDescrip WHERE Descripcion = ?"_s, {n}) == 0)
            claves_.insertar(u"PreciosDescrip"_s, u"IdPrecioDescrip"_s, {u"Descripcion"_s}, {n});
        nombresPrecio_.insert(n);
    }

    // A record by code or barcode; an empty value matches nothing.
    static QString porCodigos(const QString& codigo, const QString& codBar, QVariantList& v)
    {
        QStringList c;
        if (!codigo.isEmpty()) {
            c << u"Codigo = ?"_s;
            v << codigo;
        }
        if (!codBar.isEmpty()) {
            c << u"CodBar = ?"_s;
            v << codBar;
        }
        return c.join(u" OR "_s);
    }

    // The first product a row's code, barcode (and name) find, with the column the category
    // reads along; key 0 when none.
    ProductoHallado buscarProducto(const ClaveProducto& c)
    {
        if (!anticipo_) {
            anticipo_.emplace(a_.categoria == kDistribuidores ? u"Costo"_s : u"IdTipo"_s, a_.categoria == kDistribuidores);
        }
        bool leida = false;
        std::optional<ProductoHallado> r = anticipo_->respuesta(c, leida);
        if (!leida) {
            claves_.enviar(u"Productos"_s);
            anticipo_->leer(clavesAdelante());
            r = anticipo_->respuesta(c, leida);
        }
        if (r) return *r;
        const auto [sql, valores] = anticipo_->consulta(c);
        claves_.antesDe(sql);
        QSqlQuery& q = SentenciaPreparada(sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        if (!q.exec()) LanzarErrorSql(q.lastError(), sql);
        ProductoHallado h{0, QVariant()};
        if (q.next()) h = {entero(q.value(0)), q.value(1)};
        q.finish();
        return h;
    }

    // The products the rows name, taken by key before any row writes one: the rows come in the
    // file's order, and every other writer of costs and prices takes its products by key (see
    // OrdenTomas.h). Every product any of their codes, barcodes (or names) finds is taken.
    void tomarProductos()
    {
        if (Dialecto::paraActualizar().isEmpty()) return; // one writer at a time: nothing to take
        const Columnas& col = columnas();
        std::vector<std::pair<QString, Columna>> columnas{{u"Codigo"_s, col.codigo}, {u"CodBar"_s, col.codBar}};
        if (a_.categoria == kDistribuidores) columnas.emplace_back(u"Producto"_s, col.producto);
        constexpr int kPorConsulta = 500;
        QList<int> ids;
        Fila f(a_, indices_);
        for (const auto& [campo, columna] : columnas) {
            QSet<QString> vistos;
            QVariantList valores;
            const auto consultar = [&, &campo = campo] {
                if (valores.isEmpty()) return;
                QString marcas = u"?"_s;
                for (qsizetype i = 1; i < valores.size(); ++i) marcas += u",?"_s;
                QSqlQuery q = EjecutarSql(u"SELECT IdProducto FROM Productos WHERE "_s + campo + u" IN ("_s + marcas + u")"_s, valores);
                while (q.next()) ids << entero(q.value(0));
                valores.clear();
            };
            for (qint64 i = 0; i < qint64(a_.filas.size()); ++i) {
                f.en(int(i));
                const QString v = f[columna];
                if (v.isEmpty() || vistos.contains(v)) continue;
                vistos.insert(v);
                valores << v;
                if (valores.size() == kPorConsulta) consultar();
            }
            consultar();
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        // In order, a part at a time: each statement takes its keys in order after the last.
        for (qsizetype i = 0; i < ids.size(); i += 1000) orden::TomarPorClave(u"Productos"_s, u"IdProducto"_s, ids.mid(i, 1000));
    }

    // The lookup keys of this row and the rows after it, each once, that are not known yet.
    std::vector<ClaveProducto> clavesAdelante()
    {
        const Columnas& col = columnas();
        const bool conNombre = a_.categoria == kDistribuidores;
        const qint64 n = qint64(a_.filas.size());
        std::vector<ClaveProducto> r;
        std::set<ClaveProducto> vistas;
        ClaveProducto anterior;
        Fila f(a_, indices_);
        for (qint64 i = actual_; i < n && i < actual_ + 16 * AnticipoProductos::kMaxClaves && r.size() < size_t(AnticipoProductos::kMaxClaves); ++i) {
            f.en(int(i));
            ClaveProducto c{f[col.codigo], f[col.codBar], conNombre ? f[col.producto] : QString()};
            // A product's rows mostly come together: the one before is the cheap first check.
            if (c.vacia() || c == anterior) continue;
            anterior = c;
            if ((!conNombre && productos_.count(std::make_pair(c.codigo, c.codBar))) || !vistas.insert(c).second) continue;
            r.push_back(std::move(c));
        }
        return r;
    }

    void productoEscrito(int id, const QString& codigo, const QString& codBar, const QString& nombre)
    {
        if (anticipo_) anticipo_->escrito(id, {codigo, codBar, nombre});
    }

    // One price of an item, identified by item, name, kind and client type.
    struct Precio {
        int tipo = 1, proSer = 0, derivado = 0, tipoC = 0;
        QString nombre;
        int tipoP = 1;
        int pred = 0;
        std::optional<Dinero> precio; ///< nothing: an existing price stays as it is
        double cMin = 0;
        double cMinNuevo = 0;
    };

    void precio(Precio p, bool predBaseCualquierCliente = false)
    {
        // An item this import created has only the prices this import gave it: no lookup needed.
        if (p.tipo != 2 && p.derivado == 0 && nuevos_.contains(p.proSer)) {
            precioNuevo(p);
            return;
        }
        const int id = buscar(u"SELECT IdPrecio FROM Precios WHERE IdProSer = ? AND Descripcion = ? AND IdTipo = ? AND IdDerivado = ? "
                                "AND IdTipoC = ? ORDER BY IdPrecio"_s,
                              {p.proSer, p.nombre, p.tipo, p.derivado, p.tipoC});
        if (p.tipoP == 3) {
            p.pred = predBaseCualquierCliente
                         ? buscar(u"SELECT IdPrecio FROM Precios WHERE IdTipo = ? AND Pred = -1 AND IdDerivado = ? AND IdProSer = ? "
                                    "ORDER BY IdPrecio"_s,
                                  {p.tipo, p.derivado, p.proSer})
                         : buscar(u"SELECT IdPrecio FROM Precios WHERE IdTipo = ? AND Pred = -1 AND IdDerivado = ? AND IdTipoC = ? "
                                    "AND IdProSer = ? ORDER BY IdPrecio"_s,
                                  {p.tipo, p.derivado, p.tipoC, p.proSer});
        }
        if (id == 0) {
            claves_.insertar(u"Precios"_s, u"IdPrecio"_s, kColumnasPrecio,
                             {p.tipo, p.proSer, p.derivado, p.tipoC, p.nombre, p.precio.value_or(Dinero()).aVariant(), p.tipoP, p.cMinNuevo,
                              p.pred},
                             kFijasPrecio);
        } else if (p.precio) {
            ejecutar(u"UPDATE Precios SET Precio = ?, TipoP = ?, Pred = ?, CMinima = ?, IdTipoC = ? WHERE IdPrecio = ?"_s,
                     {p.precio->aVariant(), p.tipoP, p.pred, p.cMin, p.tipoC, id});
        }
        nombrePrecio(p.nombre);
    }

    void precioNuevo(Precio p)
    {
        const auto clave = std::make_tuple(p.proSer, p.tipo, p.tipoC, p.nombre);
        if (p.tipoP == 3) {
            auto base = predeterminados_.find(std::make_tuple(p.proSer, p.tipo, p.tipoC));
            p.pred = base == predeterminados_.end() ? 0 : base->second;
        }
        auto it = preciosNuevos_.find(clave);
        if (it == preciosNuevos_.end()) {
            const int id = claves_.insertar(u"Precios"_s, u"IdPrecio"_s, kColumnasPrecio,
                                            {p.tipo, p.proSer, 0, p.tipoC, p.nombre, p.precio.value_or(Dinero()).aVariant(), p.tipoP,
                                             p.cMinNuevo, p.pred},
                                            kFijasPrecio);
            it = preciosNuevos_.emplace(clave, id).first;
        } else if (p.precio) {
            ejecutar(u"UPDATE Precios SET Precio = ?, TipoP = ?, Pred = ?, CMinima = ?, IdTipoC = ? WHERE IdPrecio = ?"_s,
                     {p.precio->aVariant(), p.tipoP, p.pred, p.cMin, p.tipoC, it->second});
        }
        // The first predetermined price of a client type is the base a discount finds.
        if (p.pred == -1) predeterminados_.emplace(std::make_tuple(p.proSer, p.tipo, p.tipoC), it->second);
        nombrePrecio(p.nombre);
    }

    Precio precioDeFila(int tipo, int proSer, int derivado, int tipoC)
    {
        Precio p;
        p.tipo = tipo;
        p.proSer = proSer;
        p.derivado = derivado;
        p.tipoC = tipoC;
        const Columnas& c = columnas();
        p.nombre = fila_[c.nombrePrecio];
        p.tipoP = tipoPrecio(fila_[c.tipoPrecio]);
        p.pred = fila_[c.pred] == QLatin1String("x") ? -1 : 0;
        p.cMin = fila_.numero(c.cMin);
        return p;
    }

    // The captions the product and price rows read, found once per file.
    struct Columnas {
        Columna codigo, codBar, producto, descripcion, familia, marca, proveedor, costo, uBase, tipo, vr, cliente, precio, nombrePrecio,
            tipoPrecio, pred, cMin;
    };
    const Columnas& columnas()
    {
        if (!columnas_)
            columnas_ = Columnas{fila_.columna(u"Código"_s),       fila_.columna(u"Código de Barras"_s), fila_.columna(u"Producto"_s),
                                 fila_.columna(u"Descripción"_s), fila_.columna(a_.familia),            fila_.columna(a_.marca),
                                 fila_.columna(u"Proveedor"_s),   fila_.columna(u"Costo"_s),            fila_.columna(u"UBase"_s),
                                 fila_.columna(u"Tipo"_s),        fila_.columna(u"VR"_s),               fila_.columna(u"Cliente"_s),
                                 fila_.columna(u"Precio"_s),      fila_.columna(u"Nombre Precio"_s),    fila_.columna(u"Tipo Precio"_s),
                                 fila_.columna(u"Pred"_s),        fila_.columna(u"CMin"_s)};
        return *columnas_;
    }

    void productos(bool productos)
    {
        const Columnas& col = columnas();
        const QString codigo = fila_[col.codigo], codBar = fila_[col.codBar], nombre = fila_[col.producto];
        const QString descripcion = fila_[col.descripcion];
        const int idFamilia = familia(fila_[col.familia]);
        const int idMarca = marca(fila_[col.marca]);
        if (!productos) {
            distribuidor(codigo, codBar, nombre, descripcion, idFamilia, idMarca);
            return;
        }
        const int idProveedor = a_.blColProveedor ? proveedorPorNombre(fila_[col.proveedor]) : 0;
        const bool conCosto = col.costo.i >= 0, conUBase = col.uBase.i >= 0;
        const Dinero costo = conCosto ? fila_.dinero(col.costo) : Dinero();
        const double uBase = conUBase ? fila_.numero(col.uBase) : 1;
        int tipo = 1;
        if (o_.blColCombo) {
            const QString t = fila_[col.tipo];
            tipo = t == QLatin1String("CB") ? 3 : t == QLatin1String("CL") ? 4 : 1;
        }
        const QString valor1 = a_.blColVR ? textoNumero(fila_.numero(col.vr)) : u"0"_s;

        // An empty code and barcode match nothing.
        const bool conCodigos = !codigo.isEmpty() || !codBar.isEmpty();
        int id = 0;
        if (conCodigos) {
            const auto clave = std::make_pair(codigo, codBar);
            auto it = productos_.find(clave);
            if (it != productos_.end()) {
                id = it->second.first;
                if (!o_.blColCombo) tipo = it->second.second;
            } else {
                const auto [encontrado, suTipo] = buscarProducto({codigo, codBar, {}});
                id = encontrado;
                // Without the combo column an existing product keeps its kind.
                if (id != 0 && !o_.blColCombo) tipo = entero(suTipo);
            }
        }
        // Rows of one product repeat its columns: once written, the same values are not written again.
        const auto escrito = std::make_tuple(nombre, codigo, codBar, uBase, costo.diezmilesimas(), descripcion, idFamilia, idMarca,
                                             idProveedor, valor1, tipo);
        if (id == 0) {
            QVariantList vals{tipo, idFamilia, idMarca, codigo, nombre, descripcion, codBar, costo.aVariant(), uBase, valor1};
            if (a_.blColProveedor) vals << idProveedor;
            else if (a_.productosConProveedor) vals << proveedorSinNombre();
            id = claves_.insertar(u"Productos"_s, u"IdProducto"_s, a_.productosConProveedor ? kColumnasProductoProveedor : kColumnasProducto, vals,
                                  kFijasProducto);
            nuevos_.insert(id);
            productoEscrito(id, codigo, codBar, nombre);
        } else if (escritos_.find(id) == escritos_.end() || escritos_.at(id) != escrito) {
            QVector<posteo::ColumnaTipada> columnas = kCambiosProducto;
            QVariantList vals{nombre, codigo, codBar, descripcion, idFamilia, idMarca, tipo};
            // Without these columns the site keeps its own values.
            if (conUBase) {
                columnas << kUBase;
                vals << uBase;
            }
            if (a_.blColProveedor) {
                columnas << kIdProveedor;
                vals << idProveedor;
            }
            if (a_.blColVR) {
                columnas << kValor1;
                vals << valor1;
            }
            // Under the row taken before the first row: recorded, a later annulment takes it again.
            if (conCosto) costos_.append({id, costo});
            claves_.actualizar(u"Productos"_s, u"IdProducto"_s, columnas, id, vals);
            productoEscrito(id, codigo, codBar, nombre);
        }
        escritos_[id] = escrito;
        if (conCodigos) productos_[std::make_pair(codigo, codBar)] = {id, tipo};

        Precio p = precioDeFila(tipo, id, 0, tipoCliente(fila_[col.cliente]));
        p.cMinNuevo = p.cMin;
        if (a_.blColPrecio) p.precio = fila_.dinero(col.precio);
        precio(p);
    }

    void distribuidor(const QString& codigo, const QString& codBar, const QString& nombre, const QString& descripcion, int idFamilia,
                      int idMarca)
    {
        const Dinero costo = Dinero::desdeDouble(fila_.numero(u"Precio"_s));
        const ClaveProducto clave{codigo, codBar, nombre};
        const auto [id, guardado] = clave.vacia() ? ProductoHallado{0, QVariant()} : buscarProducto(clave);
        if (id == 0) {
            QStringList columnas{u"IdTipo"_s, u"IdFamilia"_s, u"IdMarca"_s, u"IdGen"_s, u"Codigo"_s, u"Producto"_s, u"Descripcion"_s,
                                 u"CodBar"_s, u"Costo"_s, u"UBase"_s, u"Estado"_s};
            QVariantList valores{1, idFamilia, idMarca, 1, codigo, nombre, descripcion, codBar, costo.aVariant(), 1, 1};
            if (a_.productosConProveedor) {
                columnas << u"IdProveedor"_s;
                valores << proveedorSinNombre();
            }
            const int nuevo = claves_.insertar(u"Productos"_s, u"IdProducto"_s, columnas, valores);
            productoEscrito(nuevo, codigo, codBar, nombre);
            claves_.insertar(u"Precios"_s, u"IdPrecio"_s, kColumnasPrecio, {1, nuevo, 0, 1, u"Precio1"_s, Dinero().aVariant(), 1, 0, -1},
                             kFijasPrecio);
            return;
        }
        if (guardado.isNull()) throw ErrorImportacion(QStringLiteral("El producto \"%1\" no tiene costo.").arg(nombre));
        // A changed cost leaves the fixed prices as they are: setting them to 0 would sell at 0.
        costos_.append({id, costo});
        claves_.actualizar(u"Productos"_s, u"IdProducto"_s, kCambiosDistribuidor, id,
                           {nombre, codigo, codBar, descripcion, idFamilia, idMarca});
        productoEscrito(id, codigo, codBar, nombre);
    }

    bool derivado()
    {
        const QString vr = a_.blColVR ? textoNumero(fila_.numero(u"VR"_s)) : QString();
        const QString codigo = fila_[u"Código"_s], codBar = fila_[u"Código de Barras"_s], nombre = fila_[u"Derivado"_s];
        const QString uBase = fila_[u"UBase"_s];
        QVariantList v;
        const QString cond = porCodigos(codigo, codBar, v);
        // A presentation is looked for in Derivados itself: one without a price is still found.
        int d = cond.isEmpty() ? 0 : buscar(u"SELECT IdDerivado FROM Derivados WHERE "_s + cond + u" ORDER BY IdDerivado"_s, v);
        int p = 0;
        if (d != 0) {
            p = buscar(u"SELECT IdProducto FROM Derivados WHERE IdDerivado = ?"_s, {d});
            QString sql = u"UPDATE Derivados SET Derivado = ?, Codigo = ?, CodBar = ?, Cantidad = ?"_s;
            QVariantList vals{nombre, codigo, codBar, Val(uBase)};
            if (a_.blColVR) {
                sql += u", Valor1 = ?"_s;
                vals << vr;
            }
            ejecutar(sql + u" WHERE IdDerivado = ?"_s, vals << d);
        } else {
            const QString base = fila_[u"Código Producto"_s];
            p = base.isEmpty() ? 0 : buscar(u"SELECT IdProducto FROM Productos WHERE Codigo = ? ORDER BY IdProducto"_s, {base});
            if (p < 1) {
                mensajes << u"No se encuentra el Producto Base: \r"_s + fila_[u"Producto"_s] + u"\r"_s + kSincronizar;
                return false;
            }
            d = claves_.insertar(u"Derivados"_s, u"IdDerivado"_s,
                                 {u"IdProducto"_s, u"Codigo"_s, u"Derivado"_s, u"CodBar"_s, u"Cantidad"_s, u"Estado"_s, u"Valor1"_s},
                                 {p, codigo, nombre, codBar, Val(uBase), 1, a_.blColVR ? vr : u"0"_s});
        }
        Precio pr = precioDeFila(1, p, d, tipoCliente(fila_[u"Cliente"_s]));
        if (a_.blColPrecio) pr.precio = fila_.dinero(u"Precio"_s);
        precio(pr);
        return true;
    }

    void servicio()
    {
        const QString codigo = fila_[u"Código"_s], nombre = fila_[u"Servicio"_s], descripcion = fila_[u"Descripción"_s];
        // A file from a user who may not see costs has none: the site keeps its own.
        const bool conCosto = fila_.tiene(u"Costo"_s);
        const Dinero costo = conCosto ? fila_.dinero(u"Costo"_s) : Dinero();
        QVariantList v;
        QStringList c;
        if (!nombre.isEmpty()) {
            c << u"Servicio = ?"_s;
            v << nombre;
        }
        if (!codigo.isEmpty()) {
            c << u"Codigo = ?"_s;
            v << codigo;
        }
        int s = c.isEmpty() ? 0 : buscar(u"SELECT IdServicio FROM Servicios WHERE "_s + c.join(u" OR "_s) + u" ORDER BY IdServicio"_s, v);
        if (s != 0 && conCosto) {
            ejecutar(u"UPDATE Servicios SET Servicio = ?, Codigo = ?, Costo = ?, Descripcion = ? WHERE IdServicio = ?"_s,
                     {nombre, codigo, costo.aVariant(), descripcion, s});
        } else if (s != 0) {
            ejecutar(u"UPDATE Servicios SET Servicio = ?, Codigo = ?, Descripcion = ? WHERE IdServicio = ?"_s, {nombre, codigo, descripcion, s});
        } else {
            s = claves_.insertar(u"Servicios"_s, u"IdServicio"_s, {u"IdTipo"_s, u"Codigo"_s, u"Servicio"_s, u"Descripcion"_s, u"Costo"_s, u"Estado"_s},
                                 {2, codigo, nombre, descripcion, costo.aVariant(), 1});
        }
        Precio p = precioDeFila(2, s, 0, tipoCliente(fila_[u"Cliente"_s]));
        p.precio = Dinero::desdeDouble(fila_.numero(u"Precio"_s));
        p.cMinNuevo = p.cMin;
        precio(p, true);
    }

    void cliente()
    {
        const int t = tipoCliente(fila_[u"Cliente"_s]);
        const QString nombres = fila_[u"Nombres"_s], apellidos = fila_[u"Apellidos"_s], nit = fila_[u"Nit"_s];
        const QString codigo = fila_[u"Código"_s], direccion = fila_[u"Dirección"_s], tel = fila_[u"Tel"_s];
        const Dinero credito = Dinero::desdeDouble(fila_.numero(u"Crédito máximo"_s));
        const int dias = int(fila_.numero(u"Dias crédito"_s));
        // Clients among ids above 0; a final-consumer tax number (C…F) or an empty one matches nobody.
        QString sql = u"SELECT IdCliente FROM Clientes WHERE IdCliente > 0 AND ((Nombres = ? AND Apellidos = ?)"_s;
        QVariantList v{nombres, apellidos};
        if (!nit.isEmpty()) {
            sql += u" OR (Nit = ? AND NOT Nit LIKE 'C%F%')"_s;
            v << nit;
        }
        const int id = buscar(sql + u") ORDER BY IdCliente"_s, v);
        if (id != 0) {
            // A client both sites have may hold here a code of its own that the file gives another.
            QString propio = codigo;
            if (!codigo.isEmpty() && buscar(u"SELECT IdCliente FROM Clientes WHERE Codigo = ? AND IdCliente <> ?"_s, {codigo, id}) != 0) {
                propio = ValorSql(u"SELECT Codigo FROM Clientes WHERE IdCliente = ?"_s, {id}).toString();
                codigoCambiado(nombres, apellidos, codigo, propio);
            }
            ejecutar(u"UPDATE Clientes SET Nombres = ?, Apellidos = ?, Nit = ?, Codigo = ?, Direccion = ?, Tel = ?, CreditoMax = ?, "
                       "NDias = ? WHERE IdCliente = ?"_s,
                     {nombres, apellidos, nit, propio, direccion, tel, credito.aVariant(), dias, id});
        } else {
            const QString propio = codigoClienteLibre(codigo, t);
            if (propio != codigo) codigoCambiado(nombres, apellidos, codigo, propio);
            claves_.insertar(u"Clientes"_s, u"IdCliente"_s,
                             {u"IdTipoC"_s, u"Nombres"_s, u"Apellidos"_s, u"Direccion"_s, u"Nit"_s, u"Tel"_s, u"Estado"_s, u"CreditoMax"_s,
                              u"NDias"_s, u"Codigo"_s},
                             {t, nombres, apellidos, direccion, nit, tel, 1, credito.aVariant(), dias, propio});
        }
    }

    void codigoCambiado(const QString& nombres, const QString& apellidos, const QString& delArchivo, const QString& guardado)
    {
        if (avisos.isEmpty()) avisos << u"Clientes guardados con otro código (el del archivo ya lo tiene otro cliente):"_s;
        avisos << u"%1 %2: %3 → %4"_s.arg(nombres, apellidos, delArchivo, guardado);
    }

    // Each site counts its own client codes, so another site's new client may bring a code a
    // client here holds: it takes the code this site would give it next.
    QString codigoClienteLibre(const QString& codigo, int idTipoC)
    {
        const QString tomado = u"SELECT 1 FROM Clientes WHERE Codigo = ?"_s;
        if (codigo.isEmpty() || buscar(tomado, {codigo}) == 0) return codigo;
        claves_.enviar(u"TipoClientes"_s);
        const clientes::PropuestaCodigo p = clientes::ProponerCodigo(idTipoC);
        // The type's next code may be one another type's client holds: past them all at most.
        const qint64 clientes = entero(ValorSql(u"SELECT COUNT(*) FROM Clientes"_s));
        qint64 n = p.codigo;
        for (qint64 vistos = 0; buscar(tomado, {QString::number(n)}) != 0; ++n)
            if (++vistos > clientes) throw ErrorImportacion(u"No hay un código libre para el cliente del código \"%1\"."_s.arg(codigo));
        if (p.contador)
            ejecutar(u"UPDATE TipoClientes SET NCodigo = ? WHERE IdTipoC = ? AND COALESCE(NCodigo, 0) < ?"_s, {n, idTipoC, n});
        return QString::number(n);
    }

    void proveedor()
    {
        const QString nombre = fila_[u"Proveedor"_s], codigo = fila_[u"Código"_s], direccion = fila_[u"Dirección"_s];
        const QString tel = fila_[u"Tel"_s], contacto = fila_[u"Contacto"_s];
        const int id = buscar(u"SELECT IdProveedor FROM Proveedores WHERE Proveedor = ? ORDER BY IdProveedor"_s, {nombre});
        if (id != 0) {
            ejecutar(u"UPDATE Proveedores SET Proveedor = ?, Codigo = ?, Direccion = ?, Tel = ?, Contacto = ? WHERE IdProveedor = ?"_s,
                     {nombre, codigo, direccion, tel, contacto, id});
        } else {
            claves_.insertar(u"Proveedores"_s, u"IdProveedor"_s, {u"Codigo"_s, u"Proveedor"_s, u"Direccion"_s, u"Tel"_s, u"Contacto"_s, u"Estado"_s},
                             {codigo, nombre, direccion, tel, contacto, 1});
        }
    }

    int porCodigo(const QString& tabla, const QString& clave, const QString& codigo)
    {
        if (codigo.isEmpty()) return 0;
        return buscar(u"SELECT "_s + clave + u" FROM "_s + tabla + u" WHERE Codigo = ? ORDER BY "_s + clave, {codigo});
    }

    bool detalleCombo()
    {
        const int b = porCodigo(u"Productos"_s, u"IdProducto"_s, fila_[u"Código Base"_s]);
        const QString tipo = fila_[u"Tipo"_s];
        const QString codigo = fila_[u"Código"_s];
        bool rechazada = false;
        if (b == 0) {
            mensajes << u"No se encuentra el Combo: \r"_s + fila_[u"Producto Base"_s] + u"\r"_s + kSincronizar;
            rechazada = true;
        }
        int c = 0, d = 0, clase = 2;
        if (tipo == QLatin1String("PD") || tipo == QLatin1String("CL")) {
            c = porCodigo(u"Productos"_s, u"IdProducto"_s, codigo);
            clase = tipo == QLatin1String("CL") ? 4 : 1;
            if (c == 0) {
                mensajes << u"No se encuentra el Producto: \r"_s + fila_[u"Producto"_s] + u"\r"_s + kSincronizar;
                rechazada = true;
            }
        } else if (tipo == QLatin1String("DV")) {
            d = porCodigo(u"Derivados"_s, u"IdDerivado"_s, codigo);
            clase = 1;
            if (d < 1) {
                mensajes << u"No se encuentra el Derivado: \r"_s + fila_[u"Producto"_s] + u"\r"_s + kSincronizar;
                rechazada = true;
            } else {
                c = buscar(u"SELECT IdProducto FROM Derivados WHERE IdDerivado = ?"_s, {d});
            }
        } else {
            c = porCodigo(u"Servicios"_s, u"IdServicio"_s, codigo);
            if (c == 0) {
                mensajes << u"No se encuentra el Servicio: \r"_s + fila_[u"Producto"_s] + u"\r"_s + kSincronizar;
                rechazada = true;
            }
        }
        if (rechazada) return false;
        // A combo's details are cleared once per import, even when its rows do not stand together.
        if (!combosBorrados_.contains(b)) {
            ejecutar(u"DELETE FROM DetalleCombo WHERE IdProducto = ?"_s, {b});
            combosBorrados_.insert(b);
        }
        const int qPred = buscar(u"SELECT IdPrecio FROM Precios WHERE IdProSer = ? AND Pred = -1 AND IdTipo = 3 AND IdDerivado = 0 ORDER BY IdPrecio"_s, {b});
        const QString nombrePrecio = fila_[u"Precio"_s];
        const int precioParte = nombrePrecio.isEmpty()
                                    ? 0
                                    : buscar(u"SELECT IdPrecio FROM Precios WHERE Descripcion = ? AND IdTipo = ? AND IdDerivado = ? AND IdProSer = ? "
                                               "ORDER BY IdPrecio"_s,
                                             {nombrePrecio, clase, d, c});
        ejecutar(u"INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {b, qPred, c, clase, d, fila_.numero(u"Cantidad"_s), precioParte, int(fila_.numero(u"Orden"_s))});
        return true;
    }

    const ArchivoLeido& a_;
    const OpcionesImportacion& o_;
    QHash<QString, int> indices_;
    Fila fila_;
    AltasImportacion claves_;
    std::optional<AnticipoProductos> anticipo_;
    qint64 actual_ = 0; ///< the row being imported
    std::map<QString, int> familias_, marcas_, tiposC_, proveedores_;
    std::optional<Columnas> columnas_;
    std::optional<int> sinProveedor_;
    QSet<QString> nombresPrecio_;
    std::map<std::pair<QString, QString>, std::pair<int, int>> productos_;
    std::map<int, std::tuple<QString, QString, QString, double, qint64, QString, int, int, int, QString, int>> escritos_;
    QSet<int> combosBorrados_;
    QSet<int> nuevos_; ///< products this import created
    std::map<std::tuple<int, int, int, QString>, int> preciosNuevos_;
    std::map<std::tuple<int, int, int>, int> predeterminados_;
    QVector<costos::CostoFijado> costos_; ///< set by product rows still waiting to be sent
};

// True when a row was refused, its messages in `mensajes`. The rows go to the server in batches;
// when another station took a key of a waiting row, that attempt is undone and the file goes
// again a row at a time.
bool ImportarCatalogo(const ArchivoLeido& a, const OpcionesImportacion& o, QStringList& mensajes, QStringList& avisos, QStringList& crecidas)
{
    const auto importar = [&](bool porLotes) {
        Importador imp(a, o, porLotes);
        const bool rechazado = imp.importar();
        mensajes = imp.mensajes;
        avisos = imp.avisos;
        crecidas = imp.tablasCrecidas();
        return rechazado;
    };
    {
        PuntoRetorno intento;
        try {
            const bool rechazado = importar(true);
            intento.liberar();
            return rechazado;
        } catch (const ClaveTomada&) {
        }
    }
    return importar(false);
}

} // namespace

QString NombreReporte(const QString& tipo)
{
    const int i = int(tipo.indexOf(QLatin1Char('-')));
    if (i < 0) return tipo.trimmed();
    const int j = int(tipo.indexOf(QLatin1Char('-'), i + 1));
    return tipo.mid(i + 1, j < 0 ? -1 : j - i - 1).trimmed();
}

ResultadoImportacion ImportarArchivo(const ArchivoLeido& archivo, const OpcionesImportacion& opciones)
{
    ResultadoImportacion r;
    QStringList crecidas;
    try {
        Transaccion t;
        // The lookups are prepared once while the emptied tables are small; a plan cached then
        // scans the whole table on every row as the import fills it.
        if (MotorActual() == Motor::PostgreSQL) EjecutarSql(QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));
        if (archivo.esCatalogo()) {
            if (ImportarCatalogo(archivo, opciones, r.mensajes, r.avisos, crecidas)) {
                r.fin = FinImportacion::Rechazado;
                t.deshacer();
                return r;
            }
        } else {
            ImportarReporte(archivo, opciones.reemplazarReportes, opciones.avance);
        }
        t.confirmar();
        // SQLite gathers no statistics by itself: after a large import its plans would still see
        // the tables it filled as they were (sampled, so quick). The import is stored by now: a
        // failure here only leaves the old statistics.
        if (MotorActual() == Motor::SQLite && archivo.filas.size() >= kImportacionGrande) {
            QSqlQuery q(cnConexion());
            q.exec(QStringLiteral("PRAGMA analysis_limit=400"));
            for (const QString& tabla : crecidas) q.exec(u"ANALYZE "_s + tabla);
        }
    } catch (const ErrorBaseDatos& e) {
        r.fin = FinImportacion::Error;
        r.mensajes = QStringList{e.textoDosLineas()};
    } catch (const ErrorImportacion& e) {
        r.fin = FinImportacion::Error;
        r.mensajes = QStringList{e.mensaje};
    } catch (const ErrorMonto& e) {
        r.fin = FinImportacion::Error;
        r.mensajes = QStringList{QString::fromUtf8(e.what())};
    }
    return r;
}

} // namespace zelbo::sincro
