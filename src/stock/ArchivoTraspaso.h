#pragma once
// The transfer file that carries an issue from one site to the receipt screen of another: the
// one reader and writer of its format. Each line is Windows-1252 text scrambled with quotes on
// and ended by CR LF; plain lines are fields joined by "~". Line 1 is the header
// ("TRASPASO", date, sending point, document type, number), every further line one item of nine
// fields (quantity, name, unit value, code, barcode, presentation key, lot, expiry, unit cost).

#include "core/Dinero.h"

#include <QByteArray>
#include <QDate>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

namespace zelbo::stock {

struct EncabezadoTraspaso {
    QDate fecha;          ///< not read by the receiving site
    QString origen;       ///< name of the sending point of sale
    QString documento;    ///< name of the document type
    QString numero;       ///< document number
};

struct LineaTraspaso {
    double cantidad = 0;  ///< in line units
    QString descripcion;  ///< not read by the receiving site
    Dinero valorU;        ///< value of one line unit
    QString codigo;       ///< product code, or the presentation's code when idDerivado != 0
    QString codBar;       ///< not read by the receiving site
    int idDerivado = 0;   ///< the sender's presentation key; only "not 0" matters at the receiver
    QString lote;         ///< empty for the default lot
    QDate fechaV;         ///< lot expiry; invalid when none
    Dinero costo;         ///< cost of one line unit

    bool operator==(const LineaTraspaso&) const = default;
};

struct ArchivoTraspaso {
    EncabezadoTraspaso encabezado;
    std::vector<LineaTraspaso> lineas;
};

/// A file that is not a transfer file or cannot be read whole. `linea` is the 1-based line
/// at fault (0 for the file as a whole); the message names it.
class ErrorTraspaso : public std::runtime_error {
public:
    ErrorTraspaso(const QString& mensaje, int linea = 0, bool noEsTraspaso = false);
    QString mensaje() const { return mensaje_; }
    int linea() const { return linea_; }
    /// True when the first header field is not "TRASPASO": not a transfer file at all.
    bool noEsTraspaso() const { return noEsTraspaso_; }

private:
    QString mensaje_;
    int linea_ = 0;
    bool noEsTraspaso_ = false;
};

/// The line level shared by every exchanged file of this kind (transfer files, synchronisation
/// files): each plain line scrambled with quotes on, in Windows-1252, ended by CR LF. The
/// scrambler cannot carry an apostrophe: every writer's apostrophe becomes a grave accent here,
/// as a typed one does in the screens' fields, so a text reads back the way this site stores it.
QByteArray LineaArchivo(const QString& plano);
/// The plain lines of a file, in order; the empty end after the last CR LF is no line. Throws
/// ErrorTraspaso naming the first line that cannot be unscrambled.
QStringList LeerLineas(const QByteArray& bytes);

/// Writes such a file line by line into a temporary file that takes the final name only on
/// `terminar`: an interrupted export leaves no partial file behind. Failures throw ErrorTraspaso.
class EscritorLineas {
public:
    explicit EscritorLineas(const QString& ruta);
    ~EscritorLineas();
    EscritorLineas(const EscritorLineas&) = delete;
    EscritorLineas& operator=(const EscritorLineas&) = delete;

    void escribir(const QString& plano);
    /// Moves the complete file into place.
    void terminar();

private:
    std::unique_ptr<QSaveFile> archivo_;
};

/// Plain (unscrambled) text of the header and of an item line.
QString TextoEncabezado(const EncabezadoTraspaso& e);
QString TextoLinea(const LineaTraspaso& l);

/// The file's bytes. Throws ErrorTraspaso when a field the receiver reads would break the
/// line (a "~" in a code or lot name).
QByteArray EscribirTraspaso(const ArchivoTraspaso& archivo);

/// Reads a whole file, checked before anything is handed back: the header word (any case),
/// nine fields on each item line, numbers with a point and no grouping, expiry dates day first.
/// Throws ErrorTraspaso naming the first bad line. A trailing empty line is ignored.
ArchivoTraspaso LeerTraspaso(const QByteArray& bytes);
/// Reads the file at `ruta`; a file that cannot be opened throws ErrorTraspaso.
ArchivoTraspaso AbrirTraspaso(const QString& ruta);

/// Writes a transfer file line by line (so that a caller can show progress); like every
/// EscritorLineas, the file takes its name only when complete.
class EscritorTraspaso {
public:
    explicit EscritorTraspaso(const QString& ruta) : lineas_(ruta) {}

    void encabezado(const EncabezadoTraspaso& e);
    void linea(const LineaTraspaso& l);
    /// Moves the complete file into place.
    void terminar() { lineas_.terminar(); }

private:
    EscritorLineas lineas_;
};

/// Convenience: the whole file through EscritorTraspaso.
void GuardarTraspaso(const QString& ruta, const ArchivoTraspaso& archivo);

} // namespace zelbo::stock
