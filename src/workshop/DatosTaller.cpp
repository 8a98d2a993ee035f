/*
 * Reads and edits the two-level definition in Tr_Datos, where a section has IdPadre 0 and a column
 * carries its section's IdDato there. LeerSecciones builds that tree, CamposSeccion derives the
 * grid fields from one section without a query, and LeerValoresOrden fetches what an order stored
 * under it. Each change opens its own transaction and ends it with confirmar.
 */
#include "workshop/DatosTaller.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::taller {

using posteo::Ejecutar;

QString NombreTipoDato(int tipo)
{
    switch (tipo) {
    case TipoDato::Listado: return QStringLiteral("Listado");
    case TipoDato::Texto: return QStringLiteral("Texto");
    case TipoDato::Imagen: return QStringLiteral("Imagen");
    default: return QString();
    }
}

QVector<SeccionDatos> LeerSecciones()
{
    QVector<SeccionDatos> r;
    // IdDato settles equal positions, so the order is the same on every read.
    QSqlQuery s = EjecutarSql(QStringLiteral("SELECT IdDato, Descripcion FROM Tr_Datos WHERE IdPadre = 0 ORDER BY Posicion, IdDato"));
    while (s.next()) r.push_back({s.value(0).toInt(), s.value(1).toString(), {}});
    // One further query per section; the reference makes the columns land in the result itself.
    for (SeccionDatos& sec : r) {
        QSqlQuery c = EjecutarSql(
            QStringLiteral("SELECT IdDato, Descripcion, Tipo, Ancho FROM Tr_Datos WHERE IdPadre = ? ORDER BY Posicion, IdDato"), {sec.idDato});
        while (c.next()) sec.columnas.push_back({c.value(0).toInt(), c.value(1).toString(), c.value(2).toInt(), c.value(3).toInt()});
    }
    return r;
}

// The result can be longer than the column list, so a field's index is not a column's index. A
// list column "Color" with key 7 gives a hidden "IdColor" with idDato 0, then a visible "Color"
// with idDato 7.
QVector<CampoDato> CamposSeccion(const SeccionDatos& s)
{
    QVector<CampoDato> r;
    for (const ColumnaDato& c : s.columnas) {
        if (c.tipo == TipoDato::Listado) r.push_back({QStringLiteral("Id") + c.nombre, 0, 0, true});
        // A column whose own name begins with "Id" is hidden like the keys.
        r.push_back({c.nombre, c.idDato, c.tipo, c.nombre.startsWith(QLatin1String("Id"))});
    }
    return r;
}

QVector<ValorGuardado> LeerValoresOrden(int idOrden, int idSeccion)
{
    QVector<ValorGuardado> r;
    // The inner join drops values whose column is not in Tr_Datos, while the left join keeps text
    // values, which have no list entry. COALESCE gives those without an entry the key 0.
    QSqlQuery q = EjecutarSql(
        QStringLiteral("SELECT Tr_DetalleDatos.IdDetalle, Tr_DetalleDatos.IdDato, COALESCE(Tr_DetalleDatos.IdDescrip, 0), "
                       "Tr_DetalleDatos.Valor, Tr_Datos.Descripcion, Tr_Descripcion.Descripcion "
                       "FROM Tr_DetalleDatos INNER JOIN Tr_Datos ON Tr_Datos.IdDato = Tr_DetalleDatos.IdDato "
                       "LEFT JOIN Tr_Descripcion ON Tr_Descripcion.IdDescrip = Tr_DetalleDatos.IdDescrip "
                       "WHERE Tr_DetalleDatos.IdOrdenServicio = ? AND Tr_Datos.IdPadre = ? "
                       "ORDER BY Tr_DetalleDatos.IdDetalle, Tr_Datos.Posicion"),
        {idOrden, idSeccion});
    while (q.next())
        r.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(), q.value(4).toString(),
                     q.value(5).toString()});
    return r;
}

int AgregarColumna(int idSeccion, const QString& nombre, int posicion)
{
    Transaccion t;
    // Seven columns are named but six values given: the key, IdDato, comes from Insertar, which
    // returns it.
    const int id = posteo::Insertar(QStringLiteral("Tr_Datos(IdDato,Descripcion,Clase,Tipo,Ancho,Posicion,IdPadre)"), QStringLiteral("IdDato"),
                                    {nombre, 1, TipoDato::Texto, 150, posicion, idSeccion});
    t.confirmar();
    return id;
}

void SuprimirColumna(int idDato)
{
    Transaccion t;
    // Values and list entries go before the column they refer to, all in one transaction, so the
    // column is not removed without them.
    Ejecutar(QStringLiteral("DELETE FROM Tr_DetalleDatos WHERE IdDato = ?"), {idDato});
    Ejecutar(QStringLiteral("DELETE FROM Tr_Descripcion WHERE IdDato = ?"), {idDato});
    Ejecutar(QStringLiteral("DELETE FROM Tr_Datos WHERE IdDato = ?"), {idDato});
    t.confirmar();
}

void ModificarColumna(int idDato, const QString& nombre, int tipo)
{
    Transaccion t;
    // Only the definition changes; values already stored are left as they are, whatever the new
    // kind.
    Ejecutar(QStringLiteral("UPDATE Tr_Datos SET Descripcion = ?, Tipo = ? WHERE IdDato = ?"), {nombre, tipo, idDato});
    t.confirmar();
}

void GuardarAncho(int idDato, int ancho)
{
    Transaccion t;
    Ejecutar(QStringLiteral("UPDATE Tr_Datos SET Ancho = ? WHERE IdDato = ?"), {ancho, idDato});
    t.confirmar();
}

void GuardarPosiciones(const QVector<std::pair<int, int>>& idDatoPosicion)
{
    Transaccion t;
    // Hidden key fields from CamposSeccion carry idDato 0 and are no column of their own, so they
    // are passed over.
    for (const auto& [id, pos] : idDatoPosicion)
        if (id > 0) Ejecutar(QStringLiteral("UPDATE Tr_Datos SET Posicion = ? WHERE IdDato = ?"), {pos, id});
    t.confirmar();
}

} // namespace zelbo::taller
