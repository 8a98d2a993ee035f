#pragma once
// The cash registers: their name, point of sale, authorised numbering range and invoice
// document type, and the workstation's register, sale document and device kinds.

#include <QString>

namespace zelbo::caja {

struct DatosCaja {
    int idCaja = 0;              ///< 0 = a new register
    QString nombre;
    int idPVenta = 0;
    bool facturas = false;       ///< issues authorised invoices
    int idResolucion = 0;        ///< the chosen range (0 = none)
    int resolucionActual = 0;    ///< the range the register had when it was loaded
    bool impresoraPOS = false, impresoraGen = false;
    bool gavetaPOS = false, gavetaGen = false;
};

struct FallaCaja {
    QString mensaje;
    int estilo = 48;
    QString titulo = QStringLiteral("Cajas");
    QString foco;
    bool volverResolucion = false; ///< the range choice goes back to the current one
    explicit operator bool() const { return !mensaje.isEmpty(); }
};

/// The checks before a save; cleans the name in place and says whether the chosen range
/// belongs to another series than the current one.
FallaCaja ValidarCaja(DatosCaja& d, bool& nuevaSerie);

/// Saves the register in one transaction and then, after the commit, the workstation's values
/// (register and sale document only when it issues invoices; device kinds always). Returns the
/// register's key. Throws on failure with nothing stored.
int GuardarCaja(const DatosCaja& d, bool nuevaSerie);

/// Deletes a register; the refusal's text when it has movements or a balance, empty when gone.
QString EliminarCaja(int idCaja, const QString& nombre);

} // namespace zelbo::caja
