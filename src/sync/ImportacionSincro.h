#pragma once
// The import of a synchronisation file read whole: a catalogue file applied row by row by its
// category's operation, or a report file stored in the imported-reports table. One file is one
// transaction: a refused row or any error leaves nothing of it, and the messages are for the
// caller to show once the transaction is over.

#include "sync/ArchivoSincro.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace zelbo::sincro {

enum class FinImportacion {
    Exito,     ///< committed
    Rechazado, ///< a row names a record this site lacks: rolled back, `mensajes` say which
    Error,     ///< an error: rolled back, `mensajes` hold its description
};

struct ResultadoImportacion {
    FinImportacion fin = FinImportacion::Exito;
    QStringList mensajes;
    /// Said after a committed import: the clients stored under another code than the file's.
    QStringList avisos;
};

struct OpcionesImportacion {
    bool blColCombo = false;           ///< the file's "Tipo" sets a product's kind
    bool reemplazarReportes = false;   ///< drop the imported reports before adding these
    std::function<void(qint64 hechas, qint64 total)> avance;
};

/// A file that cannot be imported as it stands (a column the category needs, a number).
class ErrorImportacion : public std::runtime_error {
public:
    explicit ErrorImportacion(const QString& m) : std::runtime_error(m.toStdString()), mensaje(m) {}
    QString mensaje;
};

ResultadoImportacion ImportarArchivo(const ArchivoLeido& archivo, const OpcionesImportacion& opciones);

/// The name a report file's rows are stored under: the kind text's part after its first " - ".
QString NombreReporte(const QString& tipo);

/// Writes a report file's rows into `Reportes` (inside the caller's transaction).
void ImportarReporte(const ArchivoLeido& archivo, bool reemplazar, const std::function<void(qint64, qint64)>& avance);

} // namespace zelbo::sincro
