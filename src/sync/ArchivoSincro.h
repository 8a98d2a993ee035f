#pragma once
// Reading a synchronisation file another site sent: a catalogue file ("Sincro" and one of the
// seven categories) or a report file (a report category of this program and a report name).
// The file comes from outside, so it is checked whole before anything is handed back; a file
// that fails a check is refused with the line and the reason.

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace zelbo::sincro {

/// The catalogue categories a file may carry, as the category list names them.
inline const QString kClientes = QStringLiteral("Clientes");
inline const QString kDerivados = QStringLiteral("Derivados");
inline const QString kDetalleCombo = QStringLiteral("DetalleCombo");
inline const QString kDistribuidores = QStringLiteral("Distribuidores");
inline const QString kProductos = QStringLiteral("Productos");
inline const QString kProveedores = QStringLiteral("Proveedores");
inline const QString kServicios = QStringLiteral("Servicios");
/// The file kind text of a catalogue file, and of the consolidated stock report.
inline const QString kSincro = QStringLiteral("SINCRO");
inline const QString kExistenciaSalas = QStringLiteral("SALAS DE VENTA - EXISTENCIA");
inline const QString kSalaDeVenta = QStringLiteral("Sala de Venta");

inline constexpr int kMaxColumnas = 255;
inline constexpr int kLargoTexto = 100;
inline constexpr int kLargoDescripcion = 400;
inline constexpr int kLargoSala = 30;

/// The categories this site offers (six, and "Derivados" with presentations on).
QStringList CategoriasSincro(bool derivados);

/// What the reader needs of this site.
struct SitioLectura {
    QStringList categorias;        ///< catalogue categories offered here
    QStringList categoriasReporte; ///< report categories of this program
    QString stDescripFamilias = QStringLiteral("Familia");
    QString stDescripMarcas = QStringLiteral("Marca");
    bool productosConProveedor = true; ///< table Productos has IdProveedor
};

/// A file read whole: the in-memory row set the import walks.
struct ArchivoLeido {
    QString tipo;       ///< the file kind text: "SINCRO", or "CATEGORÍA - REPORTE"
    QString categoria;  ///< catalogue category (empty for a report file)
    QString campo1, campo2; ///< the header's first two fields as written
    QDate del, al;
    /// The file's captions of the family and brand columns (any letter case); this site's own
    /// captions only head the grid.
    QString familia = QStringLiteral("Familia"), marca = QStringLiteral("Marca");
    QStringList columnas;   ///< column names as the file gives them
    std::vector<QStringList> filas; ///< one value per column
    bool blColVR = false;
    bool blColPrecio = false;
    bool blColProveedor = false;
    bool productosConProveedor = true; ///< this site's table Productos has IdProveedor

    bool esCatalogo() const { return tipo == kSincro; }
    int columna(const QString& nombre) const { return int(columnas.indexOf(nombre)); }
};

/// A file refused. `linea` is the 1-based line at fault, 0 for the file as a whole.
class ErrorLectura : public std::runtime_error {
public:
    ErrorLectura(const QString& motivo, int linea);
    QString motivo() const { return motivo_; }
    int linea() const { return linea_; }
    /// "Se encontro un error." CR LF "Sincronización cancelada." and the line with its reason.
    QString mensaje() const;

private:
    QString motivo_;
    int linea_ = 0;
};

/// Checks and reads the file's bytes. Throws ErrorLectura.
ArchivoLeido LeerSincro(const QByteArray& bytes, const SitioLectura& sitio);
/// The same from the file at `ruta`.
ArchivoLeido AbrirSincro(const QString& ruta, const SitioLectura& sitio);

/// Which captions hold numbers, and so must read as one, for a file of this kind.
bool ColumnaNumerica(const ArchivoLeido& archivo, const QString& columna);

} // namespace zelbo::sincro
