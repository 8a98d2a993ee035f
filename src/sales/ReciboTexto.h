#pragma once
// The text receipt of the sales screen, the cash desk and the reprint screen: one composer,
// three variants. Lines are plain text with CR LF ends and columns of blanks; each text sent
// goes to the screen's journal (sales screen) and to the receipt printer or the raw printer.

#include "core/Dinero.h"
#include "sales/ServiciosTerminal.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace zelbo::ventas {

enum class VarianteRecibo { Ventas, Caja, Reimpresion };

/// One sale line as the grid shows it: columns 0, 1 and 2.
struct LineaRecibo {
    QString cantidad, descripcion, precio;
};

/// What the receipt reads of the screen.
struct DatosRecibo {
    QString documento;  ///< shown text of `dcbDocRg`
    QString numero;     ///< `txtDocRg`
    QString stResolucion, stFechaResolucion, stRangoResolucion, stSerie;
    bool pblREIMPRESION = false;
    QString nombres, apellidos, nit, direccion, telefono;
    std::vector<LineaRecibo> lineas;
    QString opcionEntrega; ///< `lblOpcionEntrega`
    QString vendedor;      ///< shown text of `dcbVendedor`
    QString notas;         ///< `txtNotasG`
    double puntos = 0;     ///< `txtPuntos`
    qint64 lnPuntosCanje = 0;
    QString ahorro;        ///< `txtAhorro` as plain number text
    Dinero subTotal, descuento, total, efectivo;
    Dinero vuelto;         ///< the cash desk's `txtVuelto`
};

class ReciboTexto {
public:
    explicit ReciboTexto(VarianteRecibo variante = VarianteRecibo::Ventas) : variante_(variante) {}

    AnchosTicket anchos;
    bool blFormatoLeido = false;
    bool blImpresionFinal = false;
    bool chkQuib = true;
    QString stArchivoFormato;
    DatosRecibo datos;
    /// The journal `txtVenta` (sales screen only); `alCambiarDiario` mirrors it on the screen.
    QString txtVenta;
    std::function<void(const QString&)> alCambiarDiario;
    /// Clock of the foot's date line.
    std::function<QDateTime()> ahora = [] { return QDateTime::currentDateTime(); };

    /// Default widths, then the widths and the client mask of the layout file. False when the
    /// file cannot be read or a width is not a whole number; the widths read so far stay.
    bool LeerFormatoTicket();
    /// Wraps and pads on this receipt's widths.
    QString AlinearTexto(QString& Texto, int Alineacion, int Ancho) const
    {
        return ventas::AlinearTexto(Texto, Alineacion, Ancho, anchos);
    }
    void ImprimirTexto(const QString& Texto);
    void ImprimirEncabezado();
    void ImprimirCliente();
    void ImprimirDetalle();
    void ImprimirPie(Dinero SubTotal, Dinero Descuento, Dinero Efectivo, Dinero Vuelto);
    void ImprimirTicket();
    /// One detail row: quantity, description and amount columns.
    QString FilaDetalle(const QString& cantidad, QString descripcion, QString monto) const;

    /// Amounts of the totals rows.
    static QString Moneda(Dinero v);
    /// The foot's date line: Spanish long date and ", h:mm AM/PM".
    static QString FechaLarga(const QDateTime& t);

private:
    QString centrado(const QString& t) const;
    void vaciarDiario();
    void filaTotales(const QString& etiqueta, Dinero monto);
    QString nombreUsuario() const;

    VarianteRecibo variante_;
};

} // namespace zelbo::ventas
