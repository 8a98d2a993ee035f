#include "sync/ImportacionSincro.h"

#include "core/Conexion.h"
#include "schema/Esquema.h"

namespace zelbo::sincro {

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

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
    for (int i = 0; i < n; ++i) {
        if (i == sala || i == existencia) continue;
        if (!esquema::ExisteColumnaReportes(a.columnas.at(i))) esquema::AgregarColumnaReportes(a.columnas.at(i));
    }
    // The match: the report and every column but the room and its stock.
    QStringList condicion{q("IdIdentidad = ?")};
    for (int i = 0; i < n; ++i)
        if (i != sala && i != existencia) condicion << esquema::ColumnaReportes(a.columnas.at(i)) + q(" = ?");
    const QString donde = condicion.join(q(" AND "));

    const qint64 total = qint64(a.filas.size());
    for (qint64 f = 0; f < total; ++f) {
        const QStringList& valores = a.filas[size_t(f)];
        QStringList columnas;
        QVariantList v, claves{nombre};
        for (int i = 0; i < n; ++i) {
            if (i == sala) continue;
            QString col = a.columnas.at(i);
            if (i == existencia) {
                col = valores.at(sala);
                // A room named like a caption would write its stock over that column.
                if (col.trimmed().isEmpty() || a.columnas.contains(col, Qt::CaseInsensitive) ||
                    col.compare(q("IdIdentidad"), Qt::CaseInsensitive) == 0)
                    throw ErrorImportacion(QStringLiteral("La sala de venta \"%1\" no es válida.").arg(col));
                if (!esquema::ExisteColumnaReportes(col)) esquema::AgregarColumnaReportes(col, kLargoSala);
            } else {
                claves << valores.at(i);
            }
            columnas << esquema::ColumnaReportes(col);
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
