#include "sync/ImportacionSincro.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <map>
#include <tuple>

namespace zelbo::sincro {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const QString kSincronizar = QStringLiteral("es necesario sicronizar los productos.");

// A row, read by column caption.
class Fila {
public:
    Fila(const ArchivoLeido& a, const QHash<QString, int>& indices) : a_(a), indices_(indices) {}
    void en(int f) { valores_ = &a_.filas[size_t(f)]; }
    bool tiene(const QString& c) const { return indices_.contains(c); }
    QString operator[](const QString& c) const
    {
        auto it = indices_.find(c);
        if (it == indices_.end()) throw ErrorImportacion(QStringLiteral("Falta la columna \"%1\" en el archivo.").arg(c));
        return valores_->at(*it);
    }
    /// A money value: a text that is not one is an error; empty is 0.
    Dinero dinero(const QString& c) const
    {
        const QString t = (*this)[c];
        if (t.isEmpty()) return {};
        bool ok = false;
        const Dinero d = Dinero::desdeTexto(t, &ok);
        if (!ok) throw ErrorImportacion(QStringLiteral("\"%1\" no es un número en la columna \"%2\".").arg(t, c));
        return d;
    }
    /// The number a text begins with, 0 when none.
    double numero(const QString& c) const { return Val((*this)[c]); }

private:
    const ArchivoLeido& a_;
    const QHash<QString, int>& indices_;
    const QStringList* valores_ = nullptr;
};

int entero(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }

// First key a bound lookup finds, 0 when none.
int buscar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& c = SentenciaPreparada(sql);
    for (const QVariant& v : valores) c.addBindValue(v);
    if (!c.exec()) LanzarErrorSql(c.lastError(), sql);
    const int r = c.next() ? entero(c.value(0)) : 0;
    c.finish();
    return r;
}

void ejecutar(const QString& sql, const QVariantList& valores)
{
    QSqlQuery& c = SentenciaPreparada(sql);
    for (const QVariant& v : valores) c.addBindValue(v);
    if (!c.exec()) LanzarErrorSql(c.lastError(), sql);
}

QString textoNumero(double v) { return QString::number(v, 'g', 15); }

// New keys: the highest plus one, read once per table in the import; a key another station
// took meanwhile is passed over.
class Claves {
public:
    int insertar(const QString& tabla, const QString& clave, const QStringList& columnas, QVariantList valores)
    {
        const QString sql = q("INSERT INTO ") + tabla + q(" (") + clave + q(", ") + columnas.join(QLatin1String(", ")) +
                            q(") VALUES (?") + QString(q(", ?")).repeated(columnas.size()) + q(") ON CONFLICT DO NOTHING");
        auto it = siguiente_.find(tabla);
        int id = it != siguiente_.end() ? it->second : maximo(tabla, clave) + 1;
        valores.prepend(0);
        for (;;) {
            valores[0] = id;
            QSqlQuery& c = SentenciaPreparada(sql);
            for (const QVariant& v : valores) c.addBindValue(v);
            if (!c.exec()) LanzarErrorSql(c.lastError(), sql);
            if (c.numRowsAffected() == 1) break;
            id = std::max(id + 1, maximo(tabla, clave) + 1);
        }
        siguiente_[tabla] = id + 1;
        return id;
    }

private:
    static int maximo(const QString& tabla, const QString& clave)
    {
        return entero(ValorSql(q("SELECT MAX(") + clave + q(") FROM ") + tabla));
    }
    std::map<QString, int> siguiente_;
};

const QStringList kColumnasPrecio{q("IdTipo"), q("IdProSer"), q("IdDerivado"), q("IdTipoC"), q("Descripcion"), q("Precio"),
                                  q("TipoP"),  q("CMinima"),  q("Pred"),       q("Estado"),  q("TipoPago")};

int tipoPrecio(const QString& t)
{
    if (t == QLatin1String("%Ganancia")) return 2;
    if (t == QLatin1String("%Descuento")) return 3;
    return 1;
}

class Importador {
public:
    Importador(const ArchivoLeido& a, const OpcionesImportacion& o) : a_(a), o_(o), fila_(a, indices_)
    {
        for (int i = 0; i < int(a.columnas.size()); ++i) indices_.insert(a.columnas.at(i), i);
    }

    /// True when a row was refused; the messages are in `mensajes`.
    bool importar()
    {
        const qint64 n = qint64(a_.filas.size());
        for (qint64 f = 0; f < n; ++f) {
            fila_.en(int(f));
            if (!fila(a_.categoria)) return true;
            if (o_.avance) o_.avance(f + 1, n);
        }
        return false;
    }

    QStringList mensajes;

private:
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
        int id = buscar(q("SELECT ") + clave + q(" FROM ") + tabla + q(" WHERE ") + campo + q(" = ? ORDER BY ") + clave, {nombre});
        if (id == 0) id = claves_.insertar(tabla, clave, columnas, valores);
        cache[nombre] = id;
        return id;
    }

    int familia(const QString& n) { return porNombre(familias_, q("Familias"), q("IdFamilia"), q("Familia"), n, {q("Familia"), q("Estado")}, {n, 1}); }
    int marca(const QString& n) { return porNombre(marcas_, q("Marcas"), q("IdMarca"), q("Marca"), n, {q("Marca"), q("Estado")}, {n, 1}); }
    // New client types are created disabled.
    int tipoCliente(const QString& n)
    {
        return porNombre(tiposC_, q("TipoClientes"), q("IdTipoC"), q("Cliente"), n, {q("Cliente"), q("Estado")}, {n, 0});
    }
    int proveedorPorNombre(const QString& n)
    {
        return porNombre(proveedores_, q("Proveedores"), q("IdProveedor"), q("Proveedor"), n,
                         {q("Codigo"), q("Proveedor"), q("Direccion"), q("Tel"), q("Contacto"), q("Estado")}, {q("-"), n, q("-"), q("-"), q("-"), 1});
    }
    void nombrePrecio(const QString& n)
    {
        if (nombresPrecio_.contains(n)) return;
        if (buscar(q("SELECT 1 FROM PreciosDescrip WHERE Descripcion = ?"), {n}) == 0)
            claves_.insertar(q("PreciosDescrip"), q("IdPrecioDescrip"), {q("Descripcion")}, {n});
        nombresPrecio_.insert(n);
    }

    // A record by code or barcode; an empty value matches nothing.
    static QString porCodigos(const QString& codigo, const QString& codBar, QVariantList& v, const QString& extra = {})
    {
        QStringList c;
        if (!codigo.isEmpty()) {
            c << q("Codigo = ?");
            v << codigo;
        }
        if (!codBar.isEmpty()) {
            c << q("CodBar = ?");
            v << codBar;
        }
        if (!extra.isEmpty()) c << extra;
        return c.join(q(" OR "));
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
        const int id = buscar(q("SELECT IdPrecio FROM Precios WHERE IdProSer = ? AND Descripcion = ? AND IdTipo = ? AND IdDerivado = ? "
                                "AND IdTipoC = ? ORDER BY IdPrecio"),
                              {p.proSer, p.nombre, p.tipo, p.derivado, p.tipoC});
        if (p.tipoP == 3) {
            p.pred = predBaseCualquierCliente
                         ? buscar(q("SELECT IdPrecio FROM Precios WHERE IdTipo = ? AND Pred = -1 AND IdDerivado = ? AND IdProSer = ? "
                                    "ORDER BY IdPrecio"),
                                  {p.tipo, p.derivado, p.proSer})
                         : buscar(q("SELECT IdPrecio FROM Precios WHERE IdTipo = ? AND Pred = -1 AND IdDerivado = ? AND IdTipoC = ? "
                                    "AND IdProSer = ? ORDER BY IdPrecio"),
                                  {p.tipo, p.derivado, p.tipoC, p.proSer});
        }
        if (id == 0) {
            claves_.insertar(q("Precios"), q("IdPrecio"), kColumnasPrecio,
                             {p.tipo, p.proSer, p.derivado, p.tipoC, p.nombre, p.precio.value_or(Dinero()).aVariant(), p.tipoP, p.cMinNuevo,
                              p.pred, 1, 0});
        } else if (p.precio) {
            ejecutar(q("UPDATE Precios SET Precio = ?, TipoP = ?, Pred = ?, CMinima = ?, IdTipoC = ? WHERE IdPrecio = ?"),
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
            const int id = claves_.insertar(q("Precios"), q("IdPrecio"), kColumnasPrecio,
                                            {p.tipo, p.proSer, 0, p.tipoC, p.nombre, p.precio.value_or(Dinero()).aVariant(), p.tipoP,
                                             p.cMinNuevo, p.pred, 1, 0});
            it = preciosNuevos_.emplace(clave, id).first;
        } else if (p.precio) {
            ejecutar(q("UPDATE Precios SET Precio = ?, TipoP = ?, Pred = ?, CMinima = ?, IdTipoC = ? WHERE IdPrecio = ?"),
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
        p.nombre = fila_[q("Nombre Precio")];
        p.tipoP = tipoPrecio(fila_[q("Tipo Precio")]);
        p.pred = fila_[q("Pred")] == QLatin1String("x") ? -1 : 0;
        p.cMin = fila_.numero(q("CMin"));
        return p;
    }

    void productos(bool productos)
    {
        const QString codigo = fila_[q("Código")], codBar = fila_[q("Código de Barras")], nombre = fila_[q("Producto")];
        const QString descripcion = fila_[q("Descripción")];
        const int idFamilia = familia(fila_[a_.familia]);
        const int idMarca = marca(fila_[a_.marca]);
        if (!productos) {
            distribuidor(codigo, codBar, nombre, descripcion, idFamilia, idMarca);
            return;
        }
        const int idProveedor = a_.blColProveedor ? proveedorPorNombre(fila_[q("Proveedor")]) : 0;
        const bool conCosto = fila_.tiene(q("Costo")), conUBase = fila_.tiene(q("UBase"));
        const Dinero costo = conCosto ? fila_.dinero(q("Costo")) : Dinero();
        const double uBase = conUBase ? fila_.numero(q("UBase")) : 1;
        int tipo = 1;
        if (o_.blColCombo) {
            const QString t = fila_[q("Tipo")];
            tipo = t == QLatin1String("CB") ? 3 : t == QLatin1String("CL") ? 4 : 1;
        }
        const QString valor1 = a_.blColVR ? textoNumero(fila_.numero(q("VR"))) : q("0");

        QVariantList v;
        const QString cond = porCodigos(codigo, codBar, v);
        int id = 0;
        if (!cond.isEmpty()) {
            const auto clave = std::make_pair(codigo, codBar);
            auto it = productos_.find(clave);
            if (it != productos_.end()) {
                id = it->second.first;
                if (!o_.blColCombo) tipo = it->second.second;
            } else {
                QSqlQuery& c = SentenciaPreparada(q("SELECT IdProducto, IdTipo FROM Productos WHERE ") + cond + q(" ORDER BY IdProducto"));
                for (const QVariant& x : v) c.addBindValue(x);
                if (!c.exec()) LanzarErrorSql(c.lastError());
                if (c.next()) {
                    id = entero(c.value(0));
                    // Without the combo column an existing product keeps its kind.
                    if (!o_.blColCombo) tipo = entero(c.value(1));
                }
                c.finish();
            }
        }
        // Rows of one product repeat its columns: once written, the same values are not written again.
        const auto escrito = std::make_tuple(nombre, codigo, codBar, uBase, costo.diezmilesimas(), descripcion, idFamilia, idMarca,
                                             idProveedor, valor1, tipo);
        if (id == 0) {
            QStringList cols{q("IdTipo"), q("IdFamilia"), q("IdMarca"), q("IdGen"), q("Codigo"), q("Producto"), q("Descripcion"),
                             q("CodBar"), q("Costo"), q("UBase"), q("Estado"), q("Valor1")};
            QVariantList vals{tipo, idFamilia, idMarca, 1, codigo, nombre, descripcion, codBar, costo.aVariant(), uBase, 1, valor1};
            if (a_.blColProveedor) {
                cols << q("IdProveedor");
                vals << idProveedor;
            }
            id = claves_.insertar(q("Productos"), q("IdProducto"), cols, vals);
            nuevos_.insert(id);
        } else if (escritos_.find(id) == escritos_.end() || escritos_.at(id) != escrito) {
            QString sql = q("UPDATE Productos SET Producto = ?, Codigo = ?, CodBar = ?, Descripcion = ?, IdFamilia = ?, IdMarca = ?, IdTipo = ?");
            QVariantList vals{nombre, codigo, codBar, descripcion, idFamilia, idMarca, tipo};
            // Without these columns the site keeps its own values.
            if (conUBase) {
                sql += q(", UBase = ?");
                vals << uBase;
            }
            if (conCosto) {
                sql += q(", Costo = ?");
                vals << costo.aVariant();
            }
            if (a_.blColProveedor) {
                sql += q(", IdProveedor = ?");
                vals << idProveedor;
            }
            if (a_.blColVR) {
                sql += q(", Valor1 = ?");
                vals << valor1;
            }
            ejecutar(sql + q(" WHERE IdProducto = ?"), vals << id);
        }
        escritos_[id] = escrito;
        if (!cond.isEmpty()) productos_[std::make_pair(codigo, codBar)] = {id, tipo};

        Precio p = precioDeFila(tipo, id, 0, tipoCliente(fila_[q("Cliente")]));
        p.cMinNuevo = p.cMin;
        if (a_.blColPrecio) p.precio = fila_.dinero(q("Precio"));
        precio(p);
    }

    void distribuidor(const QString& codigo, const QString& codBar, const QString& nombre, const QString& descripcion, int idFamilia,
                      int idMarca)
    {
        QVariantList v;
        const QString cond = porCodigos(codigo, codBar, v, nombre.isEmpty() ? QString() : q("Producto = ?"));
        if (!nombre.isEmpty()) v << nombre;
        const Dinero costo = Dinero::desdeDouble(fila_.numero(q("Precio")));
        int id = 0;
        QVariant guardado;
        if (!cond.isEmpty()) {
            QSqlQuery& c = SentenciaPreparada(q("SELECT IdProducto, Costo FROM Productos WHERE ") + cond + q(" ORDER BY IdProducto"));
            for (const QVariant& x : v) c.addBindValue(x);
            if (!c.exec()) LanzarErrorSql(c.lastError());
            if (c.next()) {
                id = entero(c.value(0));
                guardado = c.value(1);
            }
            c.finish();
        }
        if (id == 0) {
            id = claves_.insertar(q("Productos"), q("IdProducto"),
                                  {q("IdTipo"), q("IdFamilia"), q("IdMarca"), q("IdGen"), q("Codigo"), q("Producto"), q("Descripcion"),
                                   q("CodBar"), q("Costo"), q("UBase"), q("Estado")},
                                  {1, idFamilia, idMarca, 1, codigo, nombre, descripcion, codBar, costo.aVariant(), 1, 1});
            claves_.insertar(q("Precios"), q("IdPrecio"), kColumnasPrecio, {1, id, 0, 1, q("Precio1"), Dinero().aVariant(), 1, 0, -1, 1, 0});
            return;
        }
        if (guardado.isNull()) throw ErrorImportacion(QStringLiteral("El producto \"%1\" no tiene costo.").arg(nombre));
        // A changed cost leaves the fixed prices as they are: setting them to 0 would sell at 0.
        ejecutar(q("UPDATE Productos SET Producto = ?, Codigo = ?, CodBar = ?, Costo = ?, Descripcion = ?, IdFamilia = ?, IdMarca = ? "
                   "WHERE IdProducto = ?"),
                 {nombre, codigo, codBar, costo.aVariant(), descripcion, idFamilia, idMarca, id});
    }

    bool derivado()
    {
        const QString vr = a_.blColVR ? textoNumero(fila_.numero(q("VR"))) : QString();
        const QString codigo = fila_[q("Código")], codBar = fila_[q("Código de Barras")], nombre = fila_[q("Derivado")];
        const QString uBase = fila_[q("UBase")];
        QVariantList v;
        const QString cond = porCodigos(codigo, codBar, v);
        // A presentation is looked for in Derivados itself: one without a price is still found.
        int d = cond.isEmpty() ? 0 : buscar(q("SELECT IdDerivado FROM Derivados WHERE ") + cond + q(" ORDER BY IdDerivado"), v);
        int p = 0;
        if (d != 0) {
            p = buscar(q("SELECT IdProducto FROM Derivados WHERE IdDerivado = ?"), {d});
            QString sql = q("UPDATE Derivados SET Derivado = ?, Codigo = ?, CodBar = ?, Cantidad = ?");
            QVariantList vals{nombre, codigo, codBar, Val(uBase)};
            if (a_.blColVR) {
                sql += q(", Valor1 = ?");
                vals << vr;
            }
            ejecutar(sql + q(" WHERE IdDerivado = ?"), vals << d);
        } else {
            const QString base = fila_[q("Código Producto")];
            p = base.isEmpty() ? 0 : buscar(q("SELECT IdProducto FROM Productos WHERE Codigo = ? ORDER BY IdProducto"), {base});
            if (p < 1) {
                mensajes << q("No se encuentra el Producto Base: \r") + fila_[q("Producto")] + q("\r") + kSincronizar;
                return false;
            }
            d = claves_.insertar(q("Derivados"), q("IdDerivado"),
                                 {q("IdProducto"), q("Codigo"), q("Derivado"), q("CodBar"), q("Cantidad"), q("Estado"), q("Valor1")},
                                 {p, codigo, nombre, codBar, Val(uBase), 1, a_.blColVR ? vr : q("0")});
        }
        Precio pr = precioDeFila(1, p, d, tipoCliente(fila_[q("Cliente")]));
        if (a_.blColPrecio) pr.precio = fila_.dinero(q("Precio"));
        precio(pr);
        return true;
    }

    void servicio()
    {
        const QString codigo = fila_[q("Código")], nombre = fila_[q("Servicio")], descripcion = fila_[q("Descripción")];
        const Dinero costo = fila_.dinero(q("Costo"));
        QVariantList v;
        QStringList c;
        if (!nombre.isEmpty()) {
            c << q("Servicio = ?");
            v << nombre;
        }
        if (!codigo.isEmpty()) {
            c << q("Codigo = ?");
            v << codigo;
        }
        int s = c.isEmpty() ? 0 : buscar(q("SELECT IdServicio FROM Servicios WHERE ") + c.join(q(" OR ")) + q(" ORDER BY IdServicio"), v);
        if (s != 0) {
            ejecutar(q("UPDATE Servicios SET Servicio = ?, Codigo = ?, Costo = ?, Descripcion = ? WHERE IdServicio = ?"),
                     {nombre, codigo, costo.aVariant(), descripcion, s});
        } else {
            s = claves_.insertar(q("Servicios"), q("IdServicio"), {q("IdTipo"), q("Codigo"), q("Servicio"), q("Descripcion"), q("Costo"), q("Estado")},
                                 {2, codigo, nombre, descripcion, costo.aVariant(), 1});
        }
        Precio p = precioDeFila(2, s, 0, tipoCliente(fila_[q("Cliente")]));
        p.precio = Dinero::desdeDouble(fila_.numero(q("Precio")));
        p.cMinNuevo = p.cMin;
        precio(p, true);
    }

    void cliente()
    {
        const int t = tipoCliente(fila_[q("Cliente")]);
        const QString nombres = fila_[q("Nombres")], apellidos = fila_[q("Apellidos")], nit = fila_[q("Nit")];
        const QString codigo = fila_[q("Código")], direccion = fila_[q("Dirección")], tel = fila_[q("Tel")];
        const Dinero credito = Dinero::desdeDouble(fila_.numero(q("Crédito máximo")));
        const int dias = int(fila_.numero(q("Dias crédito")));
        // Clients among ids above 0; a final-consumer tax number (C…F) or an empty one matches nobody.
        QString sql = q("SELECT IdCliente FROM Clientes WHERE IdCliente > 0 AND ((Nombres = ? AND Apellidos = ?)");
        QVariantList v{nombres, apellidos};
        if (!nit.isEmpty()) {
            sql += q(" OR (Nit = ? AND NOT Nit LIKE 'C%F%')");
            v << nit;
        }
        const int id = buscar(sql + q(") ORDER BY IdCliente"), v);
        if (id != 0) {
            ejecutar(q("UPDATE Clientes SET Nombres = ?, Apellidos = ?, Nit = ?, Codigo = ?, Direccion = ?, Tel = ?, CreditoMax = ?, "
                       "NDias = ? WHERE IdCliente = ?"),
                     {nombres, apellidos, nit, codigo, direccion, tel, credito.aVariant(), dias, id});
        } else {
            claves_.insertar(q("Clientes"), q("IdCliente"),
                             {q("IdTipoC"), q("Nombres"), q("Apellidos"), q("Direccion"), q("Nit"), q("Tel"), q("Estado"), q("CreditoMax"),
                              q("NDias"), q("Codigo")},
                             {t, nombres, apellidos, direccion, nit, tel, 1, credito.aVariant(), dias, codigo});
        }
    }

    void proveedor()
    {
        const QString nombre = fila_[q("Proveedor")], codigo = fila_[q("Código")], direccion = fila_[q("Dirección")];
        const QString tel = fila_[q("Tel")], contacto = fila_[q("Contacto")];
        const int id = buscar(q("SELECT IdProveedor FROM Proveedores WHERE Proveedor = ? ORDER BY IdProveedor"), {nombre});
        if (id != 0) {
            ejecutar(q("UPDATE Proveedores SET Proveedor = ?, Codigo = ?, Direccion = ?, Tel = ?, Contacto = ? WHERE IdProveedor = ?"),
                     {nombre, codigo, direccion, tel, contacto, id});
        } else {
            claves_.insertar(q("Proveedores"), q("IdProveedor"), {q("Codigo"), q("Proveedor"), q("Direccion"), q("Tel"), q("Contacto"), q("Estado")},
                             {codigo, nombre, direccion, tel, contacto, 1});
        }
    }

    int porCodigo(const QString& tabla, const QString& clave, const QString& codigo)
    {
        if (codigo.isEmpty()) return 0;
        return buscar(q("SELECT ") + clave + q(" FROM ") + tabla + q(" WHERE Codigo = ? ORDER BY ") + clave, {codigo});
    }

    bool detalleCombo()
    {
        const int b = porCodigo(q("Productos"), q("IdProducto"), fila_[q("Código Base")]);
        const QString tipo = fila_[q("Tipo")];
        const QString codigo = fila_[q("Código")];
        bool rechazada = false;
        if (b == 0) {
            mensajes << q("No se encuentra el Combo: \r") + fila_[q("Producto Base")] + q("\r") + kSincronizar;
            rechazada = true;
        }
        int c = 0, d = 0, clase = 2;
        if (tipo == QLatin1String("PD") || tipo == QLatin1String("CL")) {
            c = porCodigo(q("Productos"), q("IdProducto"), codigo);
            clase = tipo == QLatin1String("CL") ? 4 : 1;
            if (c == 0) {
                mensajes << q("No se encuentra el Producto: \r") + fila_[q("Producto")] + q("\r") + kSincronizar;
                rechazada = true;
            }
        } else if (tipo == QLatin1String("DV")) {
            d = porCodigo(q("Derivados"), q("IdDerivado"), codigo);
            clase = 1;
            if (d < 1) {
                mensajes << q("No se encuentra el Derivado: \r") + fila_[q("Producto")] + q("\r") + kSincronizar;
                rechazada = true;
            } else {
                c = buscar(q("SELECT IdProducto FROM Derivados WHERE IdDerivado = ?"), {d});
            }
        } else {
            c = porCodigo(q("Servicios"), q("IdServicio"), codigo);
            if (c == 0) {
                mensajes << q("No se encuentra el Servicio: \r") + fila_[q("Producto")] + q("\r") + kSincronizar;
                rechazada = true;
            }
        }
        if (rechazada) return false;
        // A combo's details are cleared once per import, even when its rows do not stand together.
        if (!combosBorrados_.contains(b)) {
            ejecutar(q("DELETE FROM DetalleCombo WHERE IdProducto = ?"), {b});
            combosBorrados_.insert(b);
        }
        const int qPred = buscar(q("SELECT IdPrecio FROM Precios WHERE IdProSer = ? AND Pred = -1 AND IdTipo = 3 AND IdDerivado = 0 ORDER BY IdPrecio"), {b});
        const QString nombrePrecio = fila_[q("Precio")];
        const int precioParte = nombrePrecio.isEmpty()
                                    ? 0
                                    : buscar(q("SELECT IdPrecio FROM Precios WHERE Descripcion = ? AND IdTipo = ? AND IdDerivado = ? AND IdProSer = ? "
                                               "ORDER BY IdPrecio"),
                                             {nombrePrecio, clase, d, c});
        ejecutar(q("INSERT INTO DetalleCombo (IdProducto, IdPrecio, IdProSer, IdTipo, IdDerivado, Cantidad, Precio, Orden) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {b, qPred, c, clase, d, fila_.numero(q("Cantidad")), precioParte, int(fila_.numero(q("Orden")))});
        return true;
    }

    const ArchivoLeido& a_;
    const OpcionesImportacion& o_;
    QHash<QString, int> indices_;
    Fila fila_;
    Claves claves_;
    std::map<QString, int> familias_, marcas_, tiposC_, proveedores_;
    QSet<QString> nombresPrecio_;
    std::map<std::pair<QString, QString>, std::pair<int, int>> productos_;
    std::map<int, std::tuple<QString, QString, QString, double, qint64, QString, int, int, int, QString, int>> escritos_;
    QSet<int> combosBorrados_;
    QSet<int> nuevos_; ///< products this import created
    std::map<std::tuple<int, int, int, QString>, int> preciosNuevos_;
    std::map<std::tuple<int, int, int>, int> predeterminados_;
};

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
    try {
        Transaccion t;
        // The lookups are prepared once while the emptied tables are small; a plan cached then
        // scans the whole table on every row as the import fills it.
        if (MotorActual() == Motor::PostgreSQL) EjecutarSql(QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));
        if (archivo.esCatalogo()) {
            Importador imp(archivo, opciones);
            if (imp.importar()) {
                r.fin = FinImportacion::Rechazado;
                r.mensajes = imp.mensajes;
                t.deshacer();
                return r;
            }
        } else {
            ImportarReporte(archivo, opciones.reemplazarReportes, opciones.avance);
        }
        t.confirmar();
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
