#pragma once
// The sales screen's terminal: the text receipt, the layout document, the detail fitted to it
// and the e-mail, on what the screen shows. Sale entry reaches it through ServiciosTerminal.

#include "sales/CorreoVenta.h"
#include "sales/DetalleDocumento.h"
#include "sales/DocumentoVenta.h"
#include "sales/ReciboTexto.h"

#include <QObject>
#include <memory>

namespace zelbo {
class frmVentas;
}

namespace zelbo::ventas {

class TerminalVentas : public QObject, public ServiciosTerminal {
public:
    /// Owned by the screen (a child of it).
    explicit TerminalVentas(frmVentas& pantalla);
    ~TerminalVentas() override;

    ReciboTexto recibo{VarianteRecibo::Ventas};
    DocumentoVenta documento;
    CorreoVenta correo;

    // ---- the terminal interface ----
    void ImprimirTexto(const QString& Texto) override;
    void AbrirGaveta() override;
    int NuevaOrdenCocina(int idPVenta, const QDate& fecha, const QTime& hora, const QString& notas) override;
    void AgregarAOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad, const QString& notas,
                       int ordenCombo, int posicion) override;
    int QuitarDeOrden(int idOrdenCocina, int idProducto, int idDerivado, double cantidad, int ordenCombo) override;
    void EditarNotas(int fila) override;
    void AdjuntarDocumentos(int fila) override;

    // ---- text receipt ----
    bool LeerFormatoTicket();
    void ImprimirEncabezado() override;
    void ImprimirCliente() override;
    void ImprimirDetalle() override;
    void ImprimirPie(Dinero SubTotal, Dinero Descuento, Dinero Efectivo, Dinero Vuelto) override;
    void ImprimirTicket();

    // ---- layout document ----
    /// The document chosen in `dcbDocRg`: its print settings ("Ventas" or "Reimpresion").
    void ElegirDocumento(const QString& nombre);
    void ImprimirDocumento(int Accion) override;
    void lblDocRg_DblClick();

    // ---- detail fitted to the layout ----
    bool PrepararDetalleDoc() override;
    int FilasDocumento(bool Forzar) override;
    void AnotarSeries(const std::vector<SerieCapturada>& series);
    void ResumirDetalle() override;

    // ---- e-mail ----
    void EnviarEmail();
    void AdjuntarDocumentos();

    /// A new sale: the exported picture is not the next sale's.
    void NuevaVenta();

private:
    void leerPantalla();
    void mostrarQuib();
    DetalleDocumento detalle();

    frmVentas& f_;
    std::unique_ptr<GridDetalle> grid_;
};

} // namespace zelbo::ventas
