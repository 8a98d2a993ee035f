/*
 * Checks, stores, finds and deletes a product together with the rows that depend on it.
 * ValidarProducto tidies the DatosProducto in place and reports the first failure; GuardarProducto
 * takes those tidied fields, has guardarProducto write them inside one Transaccion, and puts the
 * caller's data back if anything throws. BuscarProducto and CargarPreciosProducto fill the same
 * structures from the database, so a stored product goes through the same check and save. The flag
 * nuevo decides between insert and update. EliminarProducto refuses a product in use before it
 * removes the first row.
 */
#include "catalog/Producto.h"

#include "catalog/EscrituraCatalogo.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::catalogo {

QString TextoLimpio(const QString& t)
{
    // Works on a copy: " D'Or " comes back as "D´Or".
    QString r = t;
    r.replace(QLatin1Char('\''), QStringLiteral("´"));
    return r.trimmed();
}

namespace {

/// Another product under this code or barcode.
bool deOtro(const QString& columna, const QString& valor, int propio)
{
    // The column name becomes part of the statement, so pass only literals; the value is bound.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto FROM Productos WHERE ") + columna + QStringLiteral(" = ?"), {valor});
    // A new product has key 0, so a match under any other key counts as taken; a stored product
    // does not collide with itself.
    return q.next() && q.value(0).toInt() != propio;
}

// An empty cell is stored as NULL, not 0, so "no limit" and "limit 0" stay apart; BuscarProducto
// turns the NULL back into an empty text.
QVariant numeroOpcional(const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(Val(t)); }

bool existe(const char* tabla, const char* clave, int id)
{
    // Key 0 means nothing was chosen and is answered without a query.
    return id != 0 && EjecutarSql(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(QLatin1String(tabla), QLatin1String(clave)), {id}).next();
}

FalloValidacion fallo(const QString& m, int estilo, const QString& control, int fila = -1)
{
    return FalloValidacion{m, estilo, QStringLiteral("Productos"), control, fila};
}

// The captions are the shop's own names for these catalogues: the message says which one is missing.
QString seleccione(const QString& rotulo, const char* propio)
{
    // Only the default caption has a known gender: "Marca" gives "Seleccione una marca.", while a
    // caption such as "Línea" gives "Seleccione Línea.".
    return rotulo == QLatin1String(propio) ? QStringLiteral("Seleccione una %1.").arg(rotulo.toLower()) : QStringLiteral("Seleccione %1.").arg(rotulo);
}

/// The family, brand and supplier chosen, each a row on file: the tables hold no foreign keys,
/// and a product naming a missing one drops out of every view that joins it.
std::optional<FalloValidacion> sinCatalogo(const DatosProducto& d, const QString& descripFamilias, const QString& descripMarcas)
{
    // Both the text and the key must hold: a cleared name is refused even if an earlier key is
    // still in the field.
    if (d.Familia.trimmed().isEmpty() || !existe("Familias", "IdFamilia", d.IdFamilia))
        return fallo(seleccione(descripFamilias, "Familia"), 32, QStringLiteral("txtFamilia"));
    if (d.Marca.trimmed().isEmpty() || !existe("Marcas", "IdMarca", d.IdMarca))
        return fallo(seleccione(descripMarcas, "Marca"), 32, QStringLiteral("txtMarca"));
    if (d.Proveedor.trimmed().isEmpty() || !existe("Proveedores", "IdProveedor", d.IdProveedor))
        return fallo(QStringLiteral("Debe seleccionar un Proveedor"), 64, QStringLiteral("txtProveedor"));
    return std::nullopt;
}

QString rotulo(const QString& preferencia, const char* propio)
{
    // An empty preference falls back to the default caption, which seleccione then recognises.
    return preferencia.isEmpty() ? QString::fromLatin1(propio) : preferencia;
}

} // namespace

// Each flag adds its own offset to 1: a combo gives 1 + 2 = 3, a collection 1 + 3 = 4.
int TipoProducto(const DatosProducto& d) { return 1 + 2 * int(d.Combo) + 3 * int(d.Coleccion); }

std::optional<FalloValidacion> ValidarProducto(DatosProducto& d, BufferPrecios& precios, const QString& descripFamilias,
                                               const QString& descripMarcas)
{
    // Tidying comes first, so that a field of blanks counts as empty below and the uniqueness
    // queries compare the text that will be stored. The tidied fields stay in d even when a later
    // check fails.
    d.Marca = d.Marca.trimmed();
    d.Familia = d.Familia.trimmed();
    d.Unidades = d.Unidades.trimmed();
    d.CodBar = TextoLimpio(d.CodBar);
    d.Codigo = TextoLimpio(d.Codigo);
    d.Producto = TextoLimpio(d.Producto);
    d.Descripcion = TextoLimpio(d.Descripcion);
    // Code and barcode stand in for each other: with only "A1" typed in one, both become "A1".
    // After these two lines they are either both filled or both empty.
    if (!d.CodBar.isEmpty() && d.Codigo.isEmpty()) d.Codigo = d.CodBar;
    if (d.CodBar.isEmpty()) d.CodBar = d.Codigo;

    if (d.CodBar.isEmpty() && d.Codigo.isEmpty()) return fallo(QStringLiteral("Código del producto"), 32, QStringLiteral("txtCodigo"));
    if (d.Producto.isEmpty()) return fallo(QStringLiteral("Nombre del producto"), 32, QStringLiteral("txtProducto"));
    if (auto f = sinCatalogo(d, descripFamilias, descripMarcas)) return f;
    // Base units divide the cost and weight of every presentation: 0 is no value either.
    if (d.unidadesVisibles && (d.Unidades.isEmpty() || Val(d.Unidades) <= 0))
        return fallo(QStringLiteral("Unidades base del producto"), 32, QStringLiteral("txtUnidades"));
    if (d.Costo.trimmed().isEmpty()) return fallo(QStringLiteral("Precio costo"), 32, QStringLiteral("txtCosto"));

    // The index moves on only when the row stays, because an erase slides the next row into
    // position r.
    for (size_t r = 0; r < d.limites.size();) {
        const LimiteExistencia& l = d.limites[r];
        // A row with neither a point of sale nor limits is kept here; it passes the checks below
        // and the save skips it.
        if (l.IdPVenta != 0 && l.SMin.trimmed().isEmpty() && l.SMax.trimmed().isEmpty()) {
            d.limites.erase(d.limites.begin() + long(r));
            continue;
        }
        ++r;
    }
    for (size_t r = 0; r < d.limites.size(); ++r) {
        const LimiteExistencia& l = d.limites[r];
        if (l.IdPVenta == 0 && (!l.SMin.trimmed().isEmpty() || !l.SMax.trimmed().isEmpty()))
            return fallo(QStringLiteral("¿Bodega/S.Venta?"), 32, QStringLiteral("dgrExistencias"), int(r));
        // Rows without a point of sale must not be compared, or two blank rows would count as
        // duplicates.
        if (l.IdPVenta == 0) continue;
        // The row reported is the other one, o: if rows 0 and 2 name the same point of sale, r = 0
        // meets o = 2 and the cursor goes to row 2.
        for (size_t o = 0; o < d.limites.size(); ++o)
            if (o != r && d.limites[o].IdPVenta == l.IdPVenta)
                return fallo(QStringLiteral("Bodega/S.Venta ya existe en la lista"), 32, QStringLiteral("dgrExistencias"), int(o));
    }

    if (deOtro(QStringLiteral("CodBar"), d.CodBar, d.IdProducto))
        return fallo(QStringLiteral("El Código de barras del producto ya existe"), 64, QStringLiteral("txtCodBar"));
    if (deOtro(QStringLiteral("Codigo"), d.Codigo, d.IdProducto))
        return fallo(QStringLiteral("El Código del producto ya existe"), 64, QStringLiteral("txtCodigo"));

    if (precios.filas.empty()) return fallo(QStringLiteral("Debe ingresar por lo menos 1 precio. "), 48, QString());
    bool hay = false;
    // The loop does not stop at the first hit, since every predetermined row has to be normalised
    // to 1.
    for (FilaPrecio& f : precios.filas) {
        if (f.predeterminado()) {
            f.Pred = 1;
            hay = true;
        }
    }
    if (!hay) return fallo(QStringLiteral("Debe haber un precio predeterminado. "), 48, QString());
    return std::nullopt;
}

namespace {

// Writes the product and its dependent rows and returns its key. The order matters: the product
// row comes first because the others need its key, and the prices come before the composition,
// which needs a price key.
int guardarProducto(DatosProducto& d, BufferPrecios& precios, const Composicion* composicion, bool precioComboDetalle,
                    bool unidadesEnUso)
{
    const int tipo = TipoProducto(d);
    // Packs two flags into one stored text: NSerie weighs 2 and OrdenE 1, so both together give
    // "3". BuscarProducto unpacks the same bits; change both places together.
    const QString valor1 = QString::number(2 * int(d.NSerie) + int(d.OrdenE));
    // A product without an IdGen is stored with 1.
    const int idGen = d.IdGen == 0 ? 1 : d.IdGen;
    // Where base units are not in use the typed value is ignored and overwritten in d, which is
    // why GuardarProducto also keeps a copy of d.
    if (!unidadesEnUso) d.Unidades = QStringLiteral("1");
    const Dinero costo = Dinero::desdeTexto(d.Costo);
    const double ubase = Val(d.Unidades);

    Transaccion t;
    // Whatever the screen checked, the keys stored are of rows on file now.
    if (auto f = sinCatalogo(d, rotulo(stDescripFamilias, "Familia"), rotulo(stDescripMarcas, "Marca"))) posteo::Rechazar(f->mensaje);
    int clave = d.IdProducto;
    // For a new product the previous cost equals the new one, so EscribirPrecios is given no cost
    // change.
    Dinero costoAnterior = costo;
    QString texto;
    if (d.nuevo) {
        // The values start at IdTipo: the key is the column without a value, and Insertar returns
        // the one given.
        clave = Insertar(QStringLiteral("Productos(IdProducto,IdTipo,IdFamilia,IdMarca,IdGen,Codigo,Producto,Descripcion,Costo,UBase,"
                                        "Estado,CodBar,Valor1,IdProveedor)"),
                         QStringLiteral("IdProducto"),
                         {tipo, d.IdFamilia, d.IdMarca, idGen, d.Codigo, d.Producto, d.Descripcion, costo.aVariant(), ubase,
                          int(d.Habil), d.CodBar, valor1, d.IdProveedor});
        texto = QStringLiteral("Creación de Producto ");
    } else {
        // The cost goes through EscribirCosto and is therefore absent from the UPDATE below. The
        // cost as loaded goes along, so that one left untouched can be told from an edited one;
        // the cost returned is passed on to the prices.
        costoAnterior = EscribirCosto(clave, false, costo,
                                      d.CostoCargado.isEmpty() ? std::nullopt : std::optional(Dinero::desdeTexto(d.CostoCargado)));
        EjecutarComando(QStringLiteral("UPDATE Productos SET IdTipo = ?, IdFamilia = ?, IdMarca = ?, IdGen = ?, Codigo = ?, "
                                       "Producto = ?, Descripcion = ?, UBase = ?, Estado = ?, CodBar = ?, Valor1 = ?, "
                                       "IdProveedor = ? WHERE IdProducto = ?"),
                        {tipo, d.IdFamilia, d.IdMarca, idGen, d.Codigo, d.Producto, d.Descripcion, ubase, int(d.Habil), d.CodBar,
                         valor1, d.IdProveedor, clave});
        // The weight is replaced, not updated: the old row goes here and a new one is added below
        // only if the weight is above 0. IdDerivado 0 limits this to the product itself, leaving
        // the weights of its presentations.
        EjecutarComando(QStringLiteral("DELETE FROM PesoProductos WHERE IdProducto = ? AND IdDerivado = 0"), {clave});
        texto = QStringLiteral("Actualización de Producto ");
    }
    if (d.Peso > 0)
        EjecutarComando(QStringLiteral("INSERT INTO PesoProductos (IdProducto, IdDerivado, Peso) VALUES (?, 0, ?)"), {clave, d.Peso});

    // The limits are rewritten as a whole, so a row removed in the grid also disappears from the
    // table.
    EjecutarComando(QStringLiteral("DELETE FROM ExPVenta WHERE IdProducto = ?"), {clave});
    for (const LimiteExistencia& l : d.limites)
        if (l.IdPVenta != 0) // a row left without point of sale or limits is no limit
            EjecutarComando(QStringLiteral("INSERT INTO ExPVenta (IdProducto, IdPVenta, SMin, SMax) VALUES (?, ?, ?, ?)"),
                            {clave, l.IdPVenta, numeroOpcional(l.SMin), numeroOpcional(l.SMax)});

    // The buffer must carry the cost being saved before its prices are written.
    precios.costo = costo;
    EscribirPrecios(precios, {clave, 0, tipo, true, costoAnterior});

    // This has to follow EscribirPrecios, because a new price row gets its IdPrecio there. The
    // first predetermined row supplies the key. Without a composicion the stored one is left as it
    // is.
    if ((d.Combo || d.Coleccion) && composicion) {
        int idPrecio = 0;
        for (const FilaPrecio& f : precios.filas)
            if (f.predeterminado()) { idPrecio = f.IdPrecio; break; }
        composicion->guardar(clave, idPrecio, precioComboDetalle);
    } else if (!d.Combo && !d.Coleccion
               && mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("IdProducto = ?"), {clave})) {
        // The product is no longer a combo or collection but still has components on file: they
        // go, and its type is plain.
        EjecutarComando(QStringLiteral("DELETE FROM DetalleCombo WHERE IdProducto = ?"), {clave});
        EjecutarComando(QStringLiteral("UPDATE Productos SET IdTipo = 1 WHERE IdProducto = ?"), {clave});
    }
    // The log row is written before the confirmation, so it stands or falls with the save.
    RegistrarMovimiento(clave, QStringLiteral("14"), texto + d.Producto + QLatin1Char(' ') + d.Codigo);
    t.confirmar();
    // Only now does d count as stored; the next save will update this key instead of inserting
    // again.
    d.IdProducto = clave;
    d.nuevo = false;
    return clave;
}

} // namespace

int GuardarProducto(DatosProducto& d, BufferPrecios& precios, const Composicion* composicion, bool precioComboDetalle,
                    bool unidadesEnUso)
{
    // The write-back gives new rows their keys; a save that fails must leave the rows as they
    // were, or the next try would update rows that were rolled back.
    const std::vector<FilaPrecio> antes = precios.filas;
    // Taken before the call because the save may change Unidades in d.
    const DatosProducto inicial = d;
    try {
        return guardarProducto(d, precios, composicion, precioComboDetalle, unidadesEnUso);
    } catch (...) {
        precios.filas = antes;
        d = inicial;
        throw;
    }
}

std::optional<DatosProducto> BuscarProducto(const QString& columna, const QVariant& valor, int* idTipo)
{
    static const QStringList columnas{QStringLiteral("CodBar"), QStringLiteral("Codigo"), QStringLiteral("IdProducto")};
    // The column name is joined into the statement text, so anything but these three names finds
    // nothing.
    if (!columnas.contains(columna)) return std::nullopt;
    // Left joins keep a product whose family, brand or supplier row is gone. Its name then loads
    // empty, and ValidarProducto asks for a new choice.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT p.IdProducto, p.IdGen, p.IdFamilia, p.IdMarca, f.Familia, m.Marca, p.CodBar, "
                                             "p.Codigo, p.Producto, p.Descripcion, p.IdTipo, p.IdProveedor, v.Proveedor, p.Valor1, "
                                             "p.Costo, p.UBase, p.Estado FROM Productos p "
                                             "LEFT JOIN Familias f ON f.IdFamilia = p.IdFamilia "
                                             "LEFT JOIN Marcas m ON m.IdMarca = p.IdMarca "
                                             "LEFT JOIN Proveedores v ON v.IdProveedor = p.IdProveedor WHERE p.")
                                  + columna + QStringLiteral(" = ?"),
                              {valor});
    if (!q.next()) return std::nullopt;
    DatosProducto d;
    d.nuevo = false;
    d.IdProducto = q.value(0).toInt();
    d.IdGen = q.value(1).toInt();
    d.IdFamilia = q.value(2).toInt();
    d.IdMarca = q.value(3).toInt();
    d.Familia = q.value(4).toString();
    d.Marca = q.value(5).toString();
    d.CodBar = q.value(6).toString();
    d.Codigo = q.value(7).toString();
    d.Producto = q.value(8).toString();
    d.Descripcion = q.value(9).toString();
    // The type reaches the caller only through idTipo; Combo and Coleccion keep their default
    // false in the result.
    if (idTipo) *idTipo = q.value(10).toInt();
    d.IdProveedor = q.value(11).toInt();
    d.Proveedor = q.value(12).toString();
    if (!q.value(13).isNull()) {
        // Reverses the packing of guardarProducto: "2" sets NSerie alone, "3" sets both. A NULL
        // leaves both false.
        const int v = int(Val(q.value(13).toString()));
        d.OrdenE = v & 1;
        d.NSerie = (v & 2) != 0;
    }
    // Both texts start out the same, which lets the save see whether the cost was edited.
    d.Costo = d.CostoCargado = Dinero::desdeVariant(q.value(14)).aTexto(4);
    // Twelve significant digits without trailing zeros: 12.50 is shown as "12.5".
    d.Unidades = QString::number(q.value(15).toDouble(), 'g', 12);
    d.Habil = q.value(16).toInt() != 0;
    d.Peso = Val(mdlPrincipal::ObtenerDato(QStringLiteral("PesoProductos"), QStringLiteral("Peso"),
                                           QStringLiteral("IdProducto = ? AND IdDerivado = 0"), {d.IdProducto}));
    QSqlQuery l = EjecutarSql(QStringLiteral("SELECT IdPVenta, SMin, SMax FROM ExPVenta WHERE IdProducto = ? ORDER BY IdPVenta"),
                              {d.IdProducto});
    // NULL becomes an empty cell, while a stored 0 reads "0".
    auto texto = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 12); };
    while (l.next()) d.limites.push_back({l.value(0).toInt(), texto(l.value(1)), texto(l.value(2))});
    return d;
}

void CargarPreciosProducto(BufferPrecios& precios, int idProducto, int idTipo)
{
    // IdDerivado 0 leaves out the prices of the presentations. Set the buffer's cost before
    // calling, as the prices are resolved against it.
    precios.cargar(LeerPrecios(QStringLiteral("p.IdProSer = ? AND p.IdDerivado = 0 AND p.IdTipo = ?"), {idProducto, idTipo}),
                   lista::FallosFormula::SalvoSinResultado);
}

void EliminarProducto(int idProducto, const QString& nombre, const QString& codigo)
{
    Transaccion t;
    // Runs before any delete. In DetalleCombo, IdProSer is the component and IdProducto the combo,
    // so being part of another combo blocks the deletion but having components does not. Type 2, a
    // code TipoProducto never yields, is left out where the key is IdProSer, so such rows with the
    // same number do not count.
    RechazarSiUsado({"ExistenciaPVenta WHERE IdProducto = ?", "DetalleMovPVenta WHERE IdProducto = ?",
                     "DetalleVenta WHERE IdProSer = ? AND IdTipo <> 2", "DetalleCompra WHERE IdProducto = ?",
                     "DetalleOrdenCompra WHERE IdProducto = ?", "DetalleCombo WHERE IdProSer = ? AND IdTipo <> 2"},
                    idProducto,
                    QStringLiteral("El producto no puede eliminarse: tiene existencias, movimientos o documentos, o forma parte de un combo."));
    // There is no filter on IdDerivado here or for the weights, so those of the presentations go
    // too.
    EjecutarComando(QStringLiteral("DELETE FROM Precios WHERE IdProSer = ? AND IdTipo <> 2"), {idProducto});
    EjecutarComando(QStringLiteral("DELETE FROM PesoProductos WHERE IdProducto = ?"), {idProducto});
    EjecutarComando(QStringLiteral("DELETE FROM ExPVenta WHERE IdProducto = ?"), {idProducto});
    EjecutarComando(QStringLiteral("DELETE FROM DetalleCombo WHERE IdProducto = ?"), {idProducto});
    EjecutarComando(QStringLiteral("DELETE FROM Derivados WHERE IdProducto = ?"), {idProducto});
    EjecutarComando(QStringLiteral("DELETE FROM Productos WHERE IdProducto = ?"), {idProducto});
    // Logged under key 0, as the product no longer exists; the text carries its name and code.
    RegistrarMovimiento(0, QStringLiteral("14"), QStringLiteral("Eliminación del producto ") + nombre + QLatin1Char(' ') + codigo);
    t.confirmar();
}

} // namespace zelbo::catalogo
