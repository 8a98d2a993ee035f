/*
 * Keeps nine small tables with one set of functions: definicionMisc gives the table, key and
 * description column for a catalogue number, and the statements are built from those fixed names
 * with the values bound. An entry travels in a RegistroMisc, filled by CargarRegistroMisc and
 * handed back to ActualizarRegistroMisc with the description as it was loaded. The three functions
 * that write make their duplicate or use check inside a Transaccion, confirm it and only then call
 * AvisarCambioCatalogo, so a refusal on the way announces nothing.
 */
#include "config/CatalogosMisc.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/Preferencias.h"
#include "posting/OrdenTomas.h"
#include "posting/PosteoSql.h"
#include "schema/ClasesDocumento.h"
#include "ui/ListasCatalogo.h"

#include <QSqlQuery>

namespace zelbo::config {

namespace {

/// Where another row names an entry: the table and the column holding its key (or, for price
/// names, its description).
struct UsoMisc {
    const char* tabla;
    const char* columna;
    const char* condicion = nullptr; ///< rows of other kinds in the same column do not count
    bool porClave = false;           ///< names the entry by its key even where others use its description
};

// One catalogue's names in the database. They are pasted into the SQL text, so they must stay
// constants of the code; values typed by the user are bound instead.
struct DefinicionMisc {
    const char* titulo; ///< nullptr: taken from the preferences
    quint8 lista;
    const char* tabla;
    const char* clave;
    const char* campo;
    std::vector<UsoMisc> usos;
    bool porDescripcion = false; ///< the uses name the entry by its description
};

const DefinicionMisc& definicionMisc(int n)
{
    // The position in this array is the catalogue number less one, and the switches below test
    // that same number, so rows must not be moved. A condition separates kinds that share a
    // column: family 4 is in use when DetalleComision has IdEntidad 4 with IdTipo 10, while 4 with
    // IdTipo 20 stands for a price name.
    static const DefinicionMisc kDefiniciones[kCatalogosMisc] = {
        {"Bancos", 40, "Emisores", "IdEmisor", "Emisor", {{"Cuentas", "IdEmisor"}, {"DocPago", "IdEmisor"}}},
        {nullptr, 7, "Familias", "IdFamilia", "Familia", {{"Productos", "IdFamilia"}, {"DetalleComision", "IdEntidad", "IdTipo = 10"}}},
        {nullptr, 12, "Marcas", "IdMarca", "Marca", {{"Productos", "IdMarca"}}},
        {"Tipo Clientes", 34, "TipoClientes", "IdTipoC", "Cliente", {{"Clientes", "IdTipoC"}, {"Precios", "IdTipoC"}}},
        {"Documentos", 48, "DocumentosRg", "IdDocRg", "Documento",
         {{"Ventas", "IdDocRg"}, {"Compras", "IdDocRg"}, {"MovPVenta", "IdDocRg"}, {"AbonosC", "IdDocRg"}, {"AbonosP", "IdDocRg"},
          {"MovCaja", "IdDocRg"}, {"OrdenesServicio", "IdDocRg"}, {"Cajas", "DocVenta"}}},
        {"Precios", 49, "PreciosDescrip", "IdPrecioDescrip", "Descripcion",
         {{"Precios", "Descripcion"}, {"DetalleComision", "IdEntidad", "IdTipo = 20", true}}, true},
        {"Gastos", 47, "Gastos", "IdGasto", "Gasto", {{"MovGastos", "IdGasto"}}},
        {"Datos Taller", 51, "Tr_Datos", "IdDato", "Descripcion",
         {{"Tr_Descripcion", "IdDato"}, {"Tr_DetalleDatos", "IdDato"}, {"Tr_Datos", "IdPadre"}}},
        {"Descrip. Equipo", 52, "Tr_Descripcion", "IdDescrip", "Descripcion", {{"Tr_DetalleDatos", "IdDescrip"}}},
    };
    if (n < 1 || n > kCatalogosMisc)
        throw ErrorBaseDatos(QStringLiteral("-1"), QStringLiteral("Catálogo desconocido: ") + QString::number(n));
    return kDefiniciones[n - 1];
}

QString nombreMisc(const char* s) { return QString::fromLatin1(s); }

/// The workshop's tables exist only once the workshop was switched on.
bool tablaUsable(const QString& tabla)
{
    return !tabla.startsWith(QLatin1String("Tr_")) || Dialecto::existeTabla(tabla);
}

// Four decimals, as in the Precio that ActualizarRegistroMisc writes to Precios: 2.34567 becomes
// 2.3457 in both.
QString textoValorMisc(double v) { return TextoValor(QVariant(Redondear(v, 4))); }

} // namespace

QString TituloCatalogo(int n)
{
    // Rows 2 and 3 of the table have a null titulo, so they are answered before it is read.
    if (n == 2) return stDescripFamilias;
    if (n == 3) return stDescripMarcas;
    return QString::fromUtf8(definicionMisc(n).titulo);
}

quint8 TipoListaCatalogo(int n) { return definicionMisc(n).lista; }

int CatalogoSiguiente(int n, bool taller)
{
    // After 7 comes 1, or 8 with the workshop. A number past the end, such as 9 once the workshop
    // is off, also goes to 1; in CatalogoAnterior it goes to the last one, 7.
    const int ultimo = taller ? 9 : 7;
    return n >= ultimo || n < 1 ? 1 : n + 1;
}

int CatalogoAnterior(int n, bool taller)
{
    const int ultimo = taller ? 9 : 7;
    return n <= 1 || n > ultimo ? ultimo : n - 1;
}

const std::vector<OpcionMisc>& TiposDocumentoMisc()
{
    static const std::vector<OpcionMisc> t = [] {
        std::vector<OpcionMisc> r;
        // The entries keep the order of kClases; nothing is sorted here. Only the pointer to each
        // name is kept.
        for (const auto& c : codigos::TiposDocumento::kClases) r.push_back({c.nombre, c.codigo});
        return r;
    }();
    return t;
}

const std::vector<OpcionMisc>& TiposGastoMisc()
{
    static const std::vector<OpcionMisc> t = {{"Operacionales", 0}, {"Personales", 1}, {"Otros", 2}};
    return t;
}

std::optional<RegistroMisc> CargarRegistroMisc(int n, int id)
{
    const DefinicionMisc& d = definicionMisc(n);
    // The extra columns come after the key and the description, so the first is q.value(2). The
    // second switch reads them by position and must follow the same order. Catalogue 6 gives
    // SELECT IdPrecioDescrip, Descripcion, Valor FROM PreciosDescrip WHERE IdPrecioDescrip = ?.
    QString extras;
    switch (n) {
    case 4: extras = QStringLiteral(", Estado, NCodigo"); break;
    case 5: extras = QStringLiteral(", TipoD, NDoc, NAuto"); break;
    case 6: extras = QStringLiteral(", Valor"); break;
    case 7: extras = QStringLiteral(", Tipo"); break;
    case 8: extras = QStringLiteral(", Posicion"); break;
    case 9: extras = QStringLiteral(", Estado"); break;
    default: break;
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT %1, %2%3 FROM %4 WHERE %1 = ?")
                                  .arg(nombreMisc(d.clave), nombreMisc(d.campo), extras, nombreMisc(d.tabla)),
                              {id});
    if (!q.next()) return std::nullopt;
    RegistroMisc r;
    r.id = q.value(0).toInt();
    r.descripcion = q.value(1).toString();
    switch (n) {
    case 4:
        r.marca = q.value(2).toInt() != 0;
        r.numero = q.value(3).toLongLong();
        break;
    case 5:
        // A NULL kind leaves tipo empty, and ActualizarRegistroMisc then does not write the
        // column.
        if (!q.value(2).isNull()) r.tipo = q.value(2).toInt();
        r.numero = q.value(3).toLongLong();
        r.marca = q.value(4).toInt() != 0;
        break;
    case 7:
        if (!q.value(2).isNull()) r.tipo = q.value(2).toInt();
        break;
    case 6: r.valor = q.value(2).isNull() ? 0 : Val(q.value(2).toString()); break;
    // An entry with no position stored counts as position 1, while a price name with no value
    // counts as 0.
    case 8: r.valor = q.value(2).isNull() ? 1 : q.value(2).toDouble(); break;
    case 9: r.marca = q.value(2).toInt() != 0; break;
    default: break;
    }
    return r;
}

QString LimpiarDescripcion(const QString& texto)
{
    // The functions that store a description do not call this; they take the text as given.
    QString t = texto;
    t.replace(QLatin1Char('\''), QChar(0x00B4));
    return t.trimmed();
}

bool ExisteDescripcionMisc(int n, const RegistroMisc& r)
{
    const DefinicionMisc& d = definicionMisc(n);
    // The entry's own key is left out, so saving it with its name unchanged is not a duplicate.
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 <> ?").arg(nombreMisc(d.tabla), nombreMisc(d.campo), nombreMisc(d.clave));
    QVariantList v{r.descripcion, r.id};
    // The same name may stand under two document kinds; with no kind chosen it is compared across
    // all of them.
    if (n == 5 && r.tipo) {
        sql += QStringLiteral(" AND TipoD = ?");
        v << *r.tipo;
    }
    return ValorSql(sql, v).isValid();
}

void ActualizarRegistroMisc(int n, const RegistroMisc& r, const QString& descripcionCargada)
{
    const DefinicionMisc& d = definicionMisc(n);
    Transaccion t;
    if (ExisteDescripcionMisc(n, r)) posteo::Rechazar(QStringLiteral("Ya existe la Descripción \r") + r.descripcion);
    // The columns each catalogue writes besides its description.
    QStringList columnas{nombreMisc(d.campo)};
    QVariantList valores{r.descripcion};
    auto poner = [&](const char* columna, const QVariant& valor) {
        columnas << QString::fromLatin1(columna);
        valores << valor;
    };
    switch (n) {
    case 4:
        poner("Estado", r.marca ? 1 : 0);
        poner("NCodigo", r.numero);
        break;
    case 5:
        if (r.tipo) poner("TipoD", *r.tipo);
        poner("NDoc", r.numero);
        poner("NAuto", r.marca ? 1 : 0);
        break;
    case 6: {
        poner("Valor", textoValorMisc(r.valor));
        // Every kind-2 price that carries the old name takes the new name and value, under its
        // product's row, the rows taken by key first (see OrdenTomas.h).
        QList<int> productos;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT DISTINCT IdProSer FROM Precios WHERE TipoP = 2 AND Descripcion = ? AND IdTipo <> 2"),
                                  {descripcionCargada});
        while (q.next()) productos << q.value(0).toInt();
        orden::TomarPorClave(QStringLiteral("Productos"), QStringLiteral("IdProducto"), productos);
        // Prices refer to a price name by its text, so they are found by the description as
        // loaded, and each match takes the new value along with the new name.
        posteo::Ejecutar(QStringLiteral("UPDATE Precios SET Descripcion = ?, Precio = ? WHERE TipoP = 2 AND Descripcion = ?"),
                         {r.descripcion, Dinero::desdeDouble(r.valor).redondeado(4).aVariant(), descripcionCargada});
        break;
    }
    case 7:
        // An expense saved without a kind chosen keeps its kind.
        if (r.tipo) poner("Tipo", *r.tipo);
        break;
    case 8: poner("Posicion", qRound(r.valor)); break;
    case 9: poner("Estado", r.marca ? 1 : 0); break;
    default: break;
    }
    // The placeholders are bound by position, so columns and values must grow together and the key
    // joins the values last. Catalogue 4 gives UPDATE TipoClientes SET Cliente = ?, Estado = ?,
    // NCodigo = ? WHERE IdTipoC = ?.
    QString asignaciones;
    for (const QString& c : columnas) asignaciones += (asignaciones.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = ?");
    valores << r.id;
    if (posteo::Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(nombreMisc(d.tabla), asignaciones, nombreMisc(d.clave)), valores) == 0)
        posteo::Rechazar(QStringLiteral("El registro fue eliminado en otra estación."));
    QString titulo = TituloCatalogo(n);
    titulo.chop(1);
    posteo::RegistrarMovimiento(QStringLiteral("0"), QStringLiteral("Actualización de ") + titulo + QLatin1Char(' ') + r.descripcion, r.id);
    t.confirmar();
    AvisarCambioCatalogo(nombreMisc(d.tabla));
    if (n == 6) AvisarCambioCatalogo(QStringLiteral("Precios"));
}

int CrearDocumentoMisc(const RegistroMisc& r)
{
    // The insert below dereferences the kind, so an empty one is refused first, before the
    // transaction and the table lock.
    if (!r.tipo) posteo::Rechazar(QStringLiteral("Seleccione la clase del documento."));
    Transaccion t;
    // Two stations creating the same name: the second waits here and then finds the first's.
    Dialecto::bloquearTabla(QStringLiteral("DocumentosRg"));
    if (ExisteDescripcionMisc(5, r)) posteo::Rechazar(QStringLiteral("Ya existe la Descripción \r") + r.descripcion);
    const int id = posteo::Insertar(QStringLiteral("DocumentosRg(IdDocRg,NDoc,Documento,TipoD,NAuto)"), QStringLiteral("IdDocRg"),
                                    {r.numero, r.descripcion, *r.tipo, r.marca ? 1 : 0});
    t.confirmar();
    AvisarCambioCatalogo(QStringLiteral("DocumentosRg"));
    return id;
}

void EliminarRegistroMisc(int n, int id, const QString& descripcion)
{
    const DefinicionMisc& d = definicionMisc(n);
    Transaccion t;
    // Catalogue 6 is the one whose uses are searched by description: deleting price name 3, called
    // Mayorista, looks for Mayorista in Precios and, through porClave, for 3 in DetalleComision
    // with IdTipo 20.
    QVariant llave = id;
    if (d.porDescripcion)
        llave = ValorSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(nombreMisc(d.campo), nombreMisc(d.tabla), nombreMisc(d.clave)), {id});
    for (const UsoMisc& u : d.usos) {
        const QString tabla = nombreMisc(u.tabla);
        const QVariant valor = u.porClave ? QVariant(id) : llave;
        // The description is invalid when the row has already gone, and a workshop table may not
        // exist; in both cases there is no use to look for. The DELETE below then settles whether
        // there was a row.
        if (!valor.isValid() || !tablaUsable(tabla)) continue;
        QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabla, nombreMisc(u.columna));
        if (u.condicion) sql += QStringLiteral(" AND ") + nombreMisc(u.condicion);
        if (ValorSql(sql + QStringLiteral(" LIMIT 1"), {valor}).isValid())
            posteo::Rechazar(QStringLiteral("No se puede eliminar el registro."));
    }
    // Gone already (another station): nothing to delete or to log.
    if (posteo::Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(nombreMisc(d.tabla), nombreMisc(d.clave)), {id}) == 0) return;
    posteo::RegistrarMovimiento(QStringLiteral("25"), QStringLiteral("Eliminación del registro ") + descripcion, 0);
    t.confirmar();
    AvisarCambioCatalogo(nombreMisc(d.tabla));
}

} // namespace zelbo::config
