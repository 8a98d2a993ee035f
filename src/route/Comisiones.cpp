/*
 * Loads commission rules and product points into editable list models and writes the edited lists
 * back to the database. Both loads go through llenar, which pairs the fields of a query with a
 * list of typed columns by position, so the SELECT and the column list must keep one order. The
 * saves work the other way round and find their columns by caption, so a caption set at the load
 * is also the key used at the save. A plan's row is written first, because its rules need its key,
 * and row, log entry and rules share one transaction.
 */
#include "route/Comisiones.h"

#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "posting/PosteoSql.h"
#include "posting/Sentencias.h"
#include "route/PuntosVenta.h"
#include "schema/Codigos.h"
#include "search/ModeloLista.h"

#include <QSqlQuery>
#include <functional>

namespace zelbo::ruta {

using lista::Columna;
using lista::TipoCampo;

namespace {

const QString kTituloComisiones = QStringLiteral("Comisiones");

Columna columnaEntera(const char* campo) { return Columna::de(QString::fromUtf8(campo), TipoCampo::Entero); }
Columna columnaTexto(const QString& campo, int largo) { return Columna::de(campo, TipoCampo::Texto, largo); }
// guardarDetalle looks the amount up by this exact caption, so the two texts have to change
// together.
Columna columnaMonto() { return Columna::de(QStringLiteral("Comisión"), TipoCampo::Numero); }

// Values of the driver's own types become the column's: whole numbers, money to four decimals,
// texts; NULL stays NULL.
QVariant comoColumna(const QVariant& v, TipoCampo tipo)
{
    if (v.isNull()) return {};
    switch (tipo) {
    case TipoCampo::Entero: return qlonglong(RedondeoBancario(v.toDouble()));
    case TipoCampo::Numero: return Dinero::desdeVariant(v).redondeado(4).aDouble();
    default: return v.toString();
    }
}

// Every row of the query in the order it returns them, one value per column.
void llenar(lista::ModeloLista& m, std::vector<Columna> columnas, const QString& sql, const QVariantList& valores,
            const std::function<QVariant(int, const QVariant&)>& ajuste = {})
{
    // Copied before the move below, since the loop still needs each column's type once the model
    // has taken the vector.
    const std::vector<Columna> tipos = columnas;
    m.definir(std::move(columnas));
    QSqlQuery q = EjecutarSql(sql, valores);
    const int n = int(tipos.size());
    while (q.next()) {
        std::vector<QVariant> fila(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Fields are read by index, never by name: the alias in the SQL doesn't matter, its
            // position does.
            const QVariant v = comoColumna(q.value(i), tipos[size_t(i)].tipo);
            // The adjustment gets the value already converted to the column's type, so it can test
            // a number without caring what the driver returned.
            fila[size_t(i)] = ajuste ? ajuste(i, v) : v;
        }
        m.agregarFila(std::move(fila));
    }
    m.terminarCarga();
}

// PostgreSQL sorts a union, or a joined view, by a collation only from outside.
QString ordenado(const QString& consulta, const QString& columna)
{
    // The text ends inside the ORDER BY clause so that callers can append tie-breakers; they have
    // to use the alias L, as in ", L.IdProducto, L.IdDerivado".
    return QStringLiteral("SELECT * FROM (") + consulta + QStringLiteral(") L ORDER BY ") + Dialecto::ordenTexto(QStringLiteral("L.") + columna);
}

QVariant valorDe(const lista::ModeloLista& m, int fila, const QString& campo)
{
    // A column the list doesn't have reads as null. guardarDetalle relies on it: the family list
    // has no IdDerivado, so a new family rule is stored with 0 there.
    const int c = m.indiceColumna(campo);
    return c < 0 ? QVariant() : m.valor(fila, c);
}

// The rules of the list, as the user left them: a rule whose amount was cleared or set to 0
// goes; an amount typed on a row gives it a rule, or changes the rule it has.
void guardarDetalle(int idComision, const lista::ModeloLista& reglas)
{
    for (int f = 0; f < reglas.filas(); ++f) {
        const QVariant tipoC = valorDe(reglas, f, QStringLiteral("TipoC"));
        // Rows without a rule are loaded with a null TipoC. An amount typed on such a row is
        // stored only if the screen set its TipoC as well.
        if (tipoC.isNull()) continue;
        const QVariant montoV = valorDe(reglas, f, QStringLiteral("Comisión"));
        // Stored as the grid shows it, to the cent.
        const Dinero monto = Dinero::desdeVariant(montoV).redondeado(2);
        const QVariant idDet = valorDe(reglas, f, QStringLiteral("IdDetComision"));
        // The rounded amount decides, so 0.004 becomes 0.00 and removes the rule too. A typed 0
        // then goes on to the UPDATE below, which matches nothing because the row is gone. Naming
        // the plan beside the rule key keeps the statement within this plan.
        if (monto.esCero() && !idDet.isNull())
            posteo::ejecutar(QStringLiteral("DELETE FROM DetalleComision WHERE IdDetComision = ? AND IdComision = ?"),
                             {idDet.toInt(), idComision});
        // Tested on the raw cell, because the rounded amount can't tell an empty cell from a typed
        // 0.
        if (montoV.isNull()) continue;
        // Seven columns but six values: the missing one is IdDetComision, the key column named in
        // the second argument.
        if (idDet.isNull())
            posteo::Insertar(QStringLiteral("DetalleComision(IdDetComision,IdComision,IdEntidad,IdDerivado,IdTipo,Comision,TipoC)"),
                             QStringLiteral("IdDetComision"),
                             {idComision, valorDe(reglas, f, QStringLiteral("IdEntidad")).toInt(),
                              valorDe(reglas, f, QStringLiteral("IdDerivado")).toInt(), valorDe(reglas, f, QStringLiteral("IdTipo")).toInt(),
                              monto.aVariant(), tipoC.toInt()});
        else
            posteo::ejecutar(QStringLiteral("UPDATE DetalleComision SET Comision = ?, TipoC = ? WHERE IdDetComision = ? AND IdComision = ?"),
                             {monto.aVariant(), tipoC.toInt(), idDet.toInt(), idComision});
    }
}

} // namespace

// Every list carries IdEntidad, IdTipo, TipoC, Comisión and IdDetComision, which guardarDetalle
// reads back, whatever their order here. The familia caption heads a column of the first two
// lists, marca only one of the product list.
void CargarListaComision(lista::ModeloLista& m, Entidad entidad, int idComision, const QString& familia, const QString& marca)
{
    switch (entidad) {
    // The first branch gives the families this plan has a rule for, the second the empty row of
    // the others. If the plan has a rule for family A but none for B, A comes with its amount and
    // NOT EXISTS drops its empty row, while B comes with nulls. Both marks take the same plan key.
    case Entidad::Familias:
        // Every family by name: this plan's rule where it has one, else the family's empty row.
        llenar(m,
               {columnaEntera("IdEntidad"), columnaEntera("IdTipo"), columnaTexto(familia, 100), columnaMonto(), columnaEntera("TipoC"), columnaEntera("IdComision"),
                columnaEntera("IdDetComision")},
               ordenado(QStringLiteral("SELECT F.IdEntidad, 10 AS IdTipo, F.Familia, F.Comision, F.TipoC, F.IdComision, F.IdDetComision "
                                       "FROM VWComisionesFamilia F WHERE F.IdComision = ? "
                                       "UNION ALL "
                                       "SELECT F.IdEntidad, 10, F.Familia, NULL, NULL, NULL, NULL FROM VWComisionesFamilia F "
                                       "WHERE F.IdComision IS NULL AND NOT EXISTS (SELECT 1 FROM VWComisionesFamilia G "
                                       "WHERE G.IdComision = ? AND G.Familia = F.Familia)"),
                        QStringLiteral("Familia")),
               {idComision, idComision});
        break;
    // The plan is compared in the ON clause, not in WHERE, so an item without a rule in this plan
    // keeps its row with null rule columns. The two keys after the name give products of equal
    // name a fixed order.
    case Entidad::Productos:
        // Every enabled product, presentation and service once, with this plan's rule where it has one.
        llenar(m,
               {columnaEntera("IdEntidad"), columnaEntera("IdDerivado"), columnaEntera("IdTipo"), columnaTexto(QStringLiteral("Código"), 50),
                columnaTexto(QStringLiteral("Producto"), 100), columnaTexto(familia, 50), columnaTexto(marca, 50), columnaMonto(), columnaEntera("TipoC"), columnaEntera("IdComision"),
                columnaEntera("IdDetComision")},
               ordenado(QStringLiteral("SELECT N.IdProducto, N.IdDerivado, N.IdTipo, N.Codigo, N.Producto, N.Familia, N.Marca, "
                                       "R.Comision, R.TipoC, R.IdComision, R.IdDetComision FROM VWComisionesN N "
                                       "LEFT JOIN DetalleComision R ON R.IdComision = ? AND R.IdEntidad = N.IdProducto "
                                       "AND R.IdDerivado = N.IdDerivado AND R.IdTipo = N.IdTipo WHERE N.Estado = 1"),
                        QStringLiteral("Producto"))
                   + QStringLiteral(", L.IdProducto, L.IdDerivado"),
               {idComision});
        break;
    // IdDerivado and IdTipo are constants of the query, 0 and 20, so that a rule first typed here
    // is stored with the same IdTipo this join looks for.
    case Entidad::Precios:
        // Only price-name rules: a family or item rule with an equal entity key is another thing.
        llenar(m,
               {columnaEntera("IdEntidad"), columnaTexto(QStringLiteral("Descripcion"), 100), columnaEntera("IdDetComision"), columnaEntera("IdComision"),
                columnaEntera("IdDerivado"), columnaEntera("IdTipo"), columnaMonto(), columnaEntera("TipoC")},
               QStringLiteral("SELECT P.IdPrecioDescrip, P.Descripcion, R.IdDetComision, R.IdComision, 0, 20, R.Comision, R.TipoC "
                              "FROM PreciosDescrip P LEFT JOIN DetalleComision R ON R.IdEntidad = P.IdPrecioDescrip "
                              "AND R.IdTipo = 20 AND R.IdComision = ? ORDER BY P.IdPrecioDescrip"),
               {idComision});
        break;
    }
}

// UNION, unlike the UNION ALL of the family list, drops equal rows, and that is what folds the
// repeated presentations into one. A product's own points are the ones stored under IdDerivado 0.
void CargarListaPuntos(lista::ModeloLista& m, const QString& familia)
{
    // A presentation shows once although the view gives it once per price; points that are
    // missing or not above 0 show as 0.
    llenar(m,
           {columnaEntera("IdEntidad"), columnaEntera("IdDerivado"), columnaTexto(QStringLiteral("Código Barras"), 100), columnaTexto(QStringLiteral("Código"), 100),
            columnaTexto(familia, 100), columnaTexto(QStringLiteral("Producto"), 100), columnaEntera("PuntosC"), columnaEntera("PuntosA")},
           ordenado(QStringLiteral("SELECT P.IdProducto, 0 AS IdDerivado, P.CodBar, P.Codigo, P.Familia, P.Producto, "
                                   "PP.PuntosC, PP.PuntosA FROM VWProductos P "
                                   "LEFT JOIN PuntosProducto PP ON PP.IdProducto = P.IdProducto AND PP.IdDerivado = 0 "
                                   "UNION "
                                   "SELECT D.IdProducto, D.IdDerivado, D.CodBar, D.Codigo, D.Familia, D.Derivado, PP.PuntosC, PP.PuntosA "
                                   "FROM VWDerivados D LEFT JOIN PuntosProducto PP ON PP.IdProducto = D.IdProducto "
                                   "AND PP.IdDerivado = D.IdDerivado"),
                    QStringLiteral("Producto"))
               + QStringLiteral(", L.IdProducto, L.IdDerivado"),
           {}, [](int i, const QVariant& v) -> QVariant {
               // Columns 0 to 5 are keys and texts and pass unchanged; 6 and 7 are the points.
               // There null and -5 both become 0, while 12 stays 12.
               if (i < 6) return v;
               return v.isNull() || v.toLongLong() <= 0 ? qlonglong(0) : v;
           });
}

// The name is cleaned before it is checked, so the caller holds the cleaned text even after a
// refusal. A default Falla means the name was accepted.
Falla ValidarComision(QString& nombre, int idComision)
{
    nombre = nombre.replace(QLatin1Char('\''), QStringLiteral("´")).trimmed();
    Falla f;
    f.titulo = kTituloComisiones;
    f.foco = QStringLiteral("txtComision");
    if (nombre.isEmpty()) {
        f.mensaje = QStringLiteral("Nombre de la Comisión");
        f.estilo = Estilo::Pregunta;
        return f;
    }
    // The plan's own key goes along so that saving a plan under its present name isn't taken for a
    // duplicate.
    if (NombreOcupado(QStringLiteral("Comisiones"), QStringLiteral("IdComision"), QStringLiteral("Descrip"), nombre, idComision)) {
        f.mensaje = QStringLiteral("Ya existe la Descripción \r") + nombre;
        f.estilo = Estilo::Exclamacion;
        // This refusal points at no field, unlike the one for an empty name.
        f.foco.clear();
        return f;
    }
    return {};
}

// Expects a name already passed through ValidarComision; nothing here cleans it or looks for a
// duplicate.
int GuardarComision(int idComision, const QString& nombre, const lista::ModeloLista& reglas)
{
    Transaccion tx;
    const QString tablas = QString::fromLatin1(codigos::CodigosTablasMov::Ninguna);
    if (idComision == 0) {
        // The new key replaces the 0 at once, since the log row, the rules and the return value
        // all need it.
        idComision = posteo::Insertar(QStringLiteral("Comisiones(IdComision,Descrip)"), QStringLiteral("IdComision"), {nombre});
        posteo::RegistrarMovimiento(tablas, QStringLiteral("Creación de Comisión") + nombre, idComision);
    } else {
        // Anything but one changed row means the plan went away after it was loaded. It is refused
        // before guardarDetalle can write rules for a plan that isn't there.
        if (posteo::Ejecutar(QStringLiteral("UPDATE Comisiones SET Descrip = ? WHERE IdComision = ?"), {nombre, idComision}) != 1)
            posteo::Rechazar(QStringLiteral("La Comisión ") + nombre + QStringLiteral(" ya no existe."));
        posteo::RegistrarMovimiento(tablas, QStringLiteral("Actualización de Comision") + nombre, idComision);
    }
    guardarDetalle(idComision, reglas);
    tx.confirmar();
    return idComision;
}

void GuardarPuntos(const lista::ModeloLista& puntos)
{
    Transaccion tx;
    posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Ninguna), QStringLiteral("Actualización puntos por producto"), 0);
    // Positions are looked up once before the loop, as they stay the same for every row.
    const int cEntidad = puntos.indiceColumna(QStringLiteral("IdEntidad"));
    const int cDerivado = puntos.indiceColumna(QStringLiteral("IdDerivado"));
    const int cCanje = puntos.indiceColumna(QStringLiteral("PuntosC"));
    const int cAcumula = puntos.indiceColumna(QStringLiteral("PuntosA"));
    // Every listed item is written, changed or not: what another station stored meanwhile
    // gives way to what this list shows.
    for (int f = 0; f < puntos.filas(); ++f) {
        const QVariant producto = puntos.valor(f, cEntidad).toInt();
        const QVariant derivado = puntos.valor(f, cDerivado).toInt();
        const qlonglong canje = puntos.valor(f, cCanje).toLongLong();
        const qlonglong acumula = puntos.valor(f, cAcumula).toLongLong();
        // An item without points keeps no row, and the LEFT JOIN of CargarListaPuntos shows it as
        // 0 again. One value above zero is enough to keep it: 0 and 5 are stored as 0 and 5. The
        // upsert needs a unique key over IdProducto and IdDerivado.
        if (canje == 0 && acumula == 0)
            posteo::ejecutar(QStringLiteral("DELETE FROM PuntosProducto WHERE IdProducto = ? AND IdDerivado = ?"), {producto, derivado});
        else
            posteo::ejecutar(QStringLiteral("INSERT INTO PuntosProducto (IdProducto, IdDerivado, PuntosC, PuntosA) VALUES (?, ?, ?, ?) "
                                            "ON CONFLICT (IdProducto, IdDerivado) DO UPDATE SET PuntosC = excluded.PuntosC, "
                                            "PuntosA = excluded.PuntosA"),
                             {producto, derivado, canje, acumula});
    }
    tx.confirmar();
}

QString EliminarComision(int idComision, const QString& nombre)
{
    try {
        // The refusal below returns with the transaction unconfirmed, before anything has been
        // written.
        Transaccion tx;
        // No foreign key refuses it: a plan that a seller or a rule names stays.
        if (posteo::Valor(QStringLiteral("SELECT 1 FROM Vendedores WHERE IdComision = ?"), {idComision}).isValid()
            || posteo::Valor(QStringLiteral("SELECT 1 FROM DetalleComision WHERE IdComision = ?"), {idComision}).isValid())
            return QStringLiteral("No se puede eliminar la Comisión\r\nporque esta asignada.");
        posteo::Ejecutar(QStringLiteral("DELETE FROM Comisiones WHERE IdComision = ?"), {idComision});
        posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Cajas), QStringLiteral("Eliminación de Comisión ") + nombre, 0);
        tx.confirmar();
    } catch (const ErrorBaseDatos& e) {
        // Database errors come back as text here, whereas GuardarComision lets them through, so
        // the caller has to test the returned string for emptiness.
        return e.descripcion;
    }
    return QString();
}

} // namespace zelbo::ruta
