#include "sync/ImportacionSincro.h"

#include "core/Conexion.h"
#include "schema/Esquema.h"

#include <algorithm>

namespace zelbo::sincro {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The report table's columns by the names the files give them. A name that differs from a stored
// column only in letter case is that column, on both databases (SQLite would take it as the same
// column and PostgreSQL as another, quoted, one that does not exist). A long caption is compared
// as the database keeps it, cut short.
class ColumnasReporte {
public:
    ColumnasReporte() : nombres_(esquema::ColumnasReportes()) {}
    /// The column `nombre` names, quoted for a statement; added as `largo` text when there is none.
    QString columna(const QString& nombre, int largo = 100)
    {
        const QString guardado = esquema::NombreColumnaReportes(nombre);
        for (const QString& n : nombres_)
            if (n.compare(guardado, Qt::CaseInsensitive) == 0) return esquema::ColumnaReportes(n);
        esquema::AgregarColumnaReportes(guardado, largo);
        nombres_ << guardado;
        return esquema::ColumnaReportes(guardado);
    }

private:
    QStringList nombres_;
};

bool vacia(const QStringList& valores)
{
    return std::all_of(valores.begin(), valores.end(), [](const QString& v) { return v.trimmed().isEmpty(); });
}

} // namespace

void ImportarReporte(const ArchivoLeido& a, bool reemplazar, const std::function<void(qint64, qint64)>& avance)
{
    if (reemplazar) esquema::BorrarTablaReportes();
    if (!esquema::ExisteTablaReportes()) esquema::CrearTablaReportes();
    const QString nombre = NombreReporte(a.tipo);
    const bool existencias = a.tipo == kExistenciaSalas;
    // The room is taken out of the row by its place, not by its text.
    const int sala = existencias ? a.columna(kSalaDeVenta) : -1;
    const int existencia = sala >= 0 ? a.columna(QStringLiteral("Existencia")) : -1;
    if (existencias && sala < 0) throw ErrorImportacion(QStringLiteral("Falta la columna \"%1\" en el archivo.").arg(kSalaDeVenta));
    if (existencias && existencia < 0) throw ErrorImportacion(QStringLiteral("Falta la columna \"Existencia\" en el archivo."));

    const int n = int(a.columnas.size());
    ColumnasReporte tabla;
    QStringList propias(n);
    // The match: the report and every column but the room and its stock.
    QStringList condicion{q("IdIdentidad = ?")};
    for (int i = 0; i < n; ++i) {
        if (i == sala || i == existencia) continue;
        propias[i] = tabla.columna(a.columnas.at(i));
        // Two long captions alike in their first 63 bytes are one column to PostgreSQL.
        for (int j = 0; j < i; ++j)
            if (propias[j].compare(propias[i], Qt::CaseInsensitive) == 0)
                throw ErrorImportacion(QStringLiteral("Las columnas \"%1\" y \"%2\" no se distinguen en la base de datos, que guarda "
                                                      "solo el principio de un nombre largo.")
                                           .arg(a.columnas.at(j), a.columnas.at(i)));
        condicion << propias[i] + q(" = ?");
    }
    const QString donde = condicion.join(q(" AND "));

    const qint64 total = qint64(a.filas.size());
    for (qint64 f = 0; f < total; ++f) {
        const QStringList& valores = a.filas[size_t(f)];
        // A row of nothing matches no stored row (NULL equals nothing) and would be added anew
        // at every import.
        if (vacia(valores)) {
            if (avance) avance(f + 1, total);
            continue;
        }
        QStringList columnas;
        QVariantList v, claves{nombre};
        for (int i = 0; i < n; ++i) {
            if (i == sala) continue;
            if (i == existencia) {
                const QString salaFila = valores.at(sala);
                // A room named like a caption would write its stock over that column.
                if (salaFila.trimmed().isEmpty() || a.columnas.contains(salaFila, Qt::CaseInsensitive) ||
                    salaFila.compare(q("IdIdentidad"), Qt::CaseInsensitive) == 0)
                    throw ErrorImportacion(QStringLiteral("La sala de venta \"%1\" no es válida.").arg(salaFila));
                columnas << tabla.columna(salaFila, kLargoSala);
            } else {
                claves << valores.at(i);
                columnas << propias[i];
            }
            v << valores.at(i);
        }
        QStringList asignaciones;
        for (const QString& c : columnas) asignaciones << c + q(" = ?");
        const int cambiadas = EjecutarComando(q("UPDATE Reportes SET ") + asignaciones.join(q(", ")) + q(" WHERE ") + donde, QVariantList(v) + claves);
        if (cambiadas == 0) {
            EjecutarSql(q("INSERT INTO Reportes (IdIdentidad, ") + columnas.join(q(", ")) + q(") VALUES (?") +
                            QString(q(", ?")).repeated(columnas.size()) + q(")"),
                        QVariantList{nombre} + v);
        }
        if (avance) avance(f + 1, total);
    }
}

} // namespace zelbo::sincro
