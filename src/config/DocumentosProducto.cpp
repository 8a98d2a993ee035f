/*
 * Loads the document rows of one product and writes back the edits made to them. Saving receives
 * deletions, changes and additions as three lists and runs them in that order inside one
 * transaction, so the table takes the whole batch or none of it.
 */
#include "config/DocumentosProducto.h"

#include "core/Conexion.h"
#include "posting/PosteoSql.h"

#include <QSqlQuery>

namespace zelbo::config {

std::vector<DocumentoProducto> CargarDocumentos(int idProducto)
{
    std::vector<DocumentoProducto> r;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDoc, IdProducto, Documento, Archivo FROM Documentacion "
                                             "WHERE IdProducto = ? ORDER BY IdDoc"),
                              {idProducto});
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

// A name made only of blanks counts as missing: for "Manual", "  " and "" the result is 1.
int FilaSinNombre(const std::vector<DocumentoProducto>& filas)
{
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].Documento.trimmed().isEmpty()) return int(i);
    return -1;
}

void GuardarDocumentos(const CambiosDocumentos& cambios)
{
    Transaccion t;
    for (int id : cambios.eliminados) EjecutarSql(QStringLiteral("DELETE FROM Documentacion WHERE IdDoc = ?"), {id});
    // Zero rows updated means the row is gone, so the batch is refused before confirmar is
    // reached.
    for (const DocumentoProducto& d : cambios.cambiados)
        if (EjecutarComando(QStringLiteral("UPDATE Documentacion SET Documento = ?, Archivo = ? WHERE IdDoc = ?"),
                            {d.Documento, d.Archivo, d.IdDoc})
            == 0)
            posteo::Rechazar(QStringLiteral("El documento ") + d.Documento
                             + QStringLiteral(" fue eliminado en otra estación.\r\nNo se guardaron los cambios."));
    // IdDoc stays out of the insert because the database assigns it.
    for (const DocumentoProducto& d : cambios.nuevos)
        EjecutarSql(QStringLiteral("INSERT INTO Documentacion (IdProducto, Documento, Archivo) VALUES (?, ?, ?)"),
                    {d.IdProducto, d.Documento, d.Archivo});
    t.confirmar();
}

} // namespace zelbo::config
