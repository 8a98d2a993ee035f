#pragma once
// The closing of a register: cash and the chosen documents leave it for another register, a
// bank account or nowhere, and an agreed shortage is written off. Set-based and claimed against
// the figures it was computed from, so that nothing is closed twice.

#include "core/Dinero.h"
#include "posting/NumeroTecleado.h"

#include <QList>
#include <QString>

namespace zelbo::caja {

enum class DestinoCorte { Ninguno = -1, Cajas = 0, Cuentas = 1, Egresar = 2 };

struct CorteCaja {
    int idCaja = 0;
    QString caja;                 ///< the register's name as shown
    Dinero balance;               ///< the balance shown at the load
    Dinero efectivoEsperado;      ///< the expected cash shown at the load
    Dinero efectivo;              ///< cash to take out
    Dinero documentos;            ///< the selected documents' total
    QList<int> seleccionados;     ///< IdDocPago of the selected documents (taken by date, then key)
    DestinoCorte destino = DestinoCorte::Ninguno;
    int idDestino = 0;            ///< IdCaja or IdCuenta
    NumeroTecleado nDeposito;     ///< the deposit slip, as typed (a bank account only)
    QString descripcion;
    int ultimoCorte = 0;          ///< the register's newest closing (IdMovCaja) at the load
    bool faltante = false;        ///< write off expected cash − cash taken out

    Dinero Total() const { return efectivo + documentos; }
    Dinero Faltante() const { return efectivoEsperado - efectivo; }
};

/// A refused check: the message, its style and title, and the control that takes the focus.
struct FallaCorte {
    QString mensaje;
    int estilo = 0;
    QString titulo;
    QString foco;
    bool mostrarLiquidacion = false;
    explicit operator bool() const { return !mensaje.isEmpty(); }
};

/// Nothing to take out: the closing does nothing and says nothing.
bool CorteVacio(const CorteCaja& c);
/// Checks 2 to 6 of a closing; empty when it may go on.
FallaCorte RevisarCorte(const CorteCaja& c);

/// Text of the refusal when the figures changed since they were loaded.
extern const QString kCifrasCambiaron;

/// The register's newest closing (IdMovCaja), 0 when it has none.
int UltimoCorte(int idCaja);

/// Posts the closing in one transaction; returns the closing's IdMov. Throws, with everything
/// rolled back, on any failure, and with `kCifrasCambiaron` when the register was closed or a
/// selected document moved since the load.
int GuardarCorte(const CorteCaja& c);

} // namespace zelbo::caja
