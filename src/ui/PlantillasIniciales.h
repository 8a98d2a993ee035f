#pragma once
// The layouts a new installation starts with, one for each document printed from a layout. They
// are written into the data folder at start when missing, and each screen falls back on its own
// while the user has chosen none, so the first document prints without asking for a file.

#include "ui/ArchivoPlantilla.h"

#include <QString>

namespace zelbo::plantilla {

enum class DocumentoInicial { Venta, Pago, Compra, OrdenCompra, Ingreso, Traspaso, Movimiento, Caja, Cheque };
inline constexpr DocumentoInicial kDocumentosIniciales[] = {
    DocumentoInicial::Venta,    DocumentoInicial::Pago,       DocumentoInicial::Compra,
    DocumentoInicial::OrdenCompra, DocumentoInicial::Ingreso, DocumentoInicial::Traspaso,
    DocumentoInicial::Movimiento, DocumentoInicial::Caja,     DocumentoInicial::Cheque};

/// File name of a starting layout, without folder.
QString NombrePlantillaInicial(DocumentoInicial d);
/// The layout itself.
Plantilla PlantillaInicial(DocumentoInicial d);
/// Writes every starting layout missing from `carpeta`; a file already there is the user's and is
/// left as it is. Answers how many were written, -1 when one could not be.
int InstalarPlantillasIniciales(const QString& carpeta);
/// The starting layout in the workstation's data folder, "" when it is not there.
QString ArchivoPlantillaInicial(DocumentoInicial d);
/// `elegido` when the user chose a file, else the starting layout.
QString PlantillaOInicial(const QString& elegido, DocumentoInicial d);

} // namespace zelbo::plantilla
