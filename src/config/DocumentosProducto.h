#pragma once
// The files attached to a product (table Documentacion): the rows of one product, and the
// changes a screen made to them, written as one batch. The files themselves are never copied.

#include <QString>
#include <vector>

namespace zelbo::config {

struct DocumentoProducto {
    int IdDoc = 0; ///< 0 until the database numbers the row
    int IdProducto = 0;
    QString Documento;
    QString Archivo;
};

/// The product's rows in the order they were added.
std::vector<DocumentoProducto> CargarDocumentos(int idProducto);

struct CambiosDocumentos {
    std::vector<DocumentoProducto> nuevos;
    std::vector<DocumentoProducto> cambiados;
    std::vector<int> eliminados;
    bool vacio() const { return nuevos.empty() && cambiados.empty() && eliminados.empty(); }
};

/// The first row without a name, or -1 when every row has one.
int FilaSinNombre(const std::vector<DocumentoProducto>& filas);

/// Writes the batch in one transaction. A changed row that another station deleted meanwhile
/// refuses the whole batch. Throws zelbo::ErrorBaseDatos.
void GuardarDocumentos(const CambiosDocumentos& cambios);

} // namespace zelbo::config
