#pragma once
// What the transfer and production screens share: the document's controls, their point-of-sale
// lists, the stock and presentation pop-ups of the line grid, and the layout document's print
// settings.

#include "posting/Numeracion.h"
#include "ui/GridLineas.h"
#include "ui/MarcoDocumento.h"
#include "ui/PlantillasIniciales.h"

#include <QString>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace zelbo::traspasos {

/// The document screen a stock movement between two points is entered on: document, number and
/// date, origin and destination, motive, the product entry, the line grid with its presentation
/// pop-up, and the hidden fields a layout prints.
class PantallaMovimiento : public MarcoDocumento {
    Q_OBJECT
public:
    QComboBox* dcbDocRg;
    QLineEdit* txtDocRg;
    QDateEdit* dtpFecha;
    QComboBox* dcbOrigen;
    QComboBox* dcbDestino;
    QLineEdit* txtMotivo;
    QLabel* lblProd;
    QLineEdit* txtProducto;
    QPushButton* btnProd;
    QLabel* lblDetalle;
    GridLineas* mshMovPVenta;
    ListaEmergente* mshDerivados;
    QLineEdit* txtTotal;
    QLineEdit* txtTLetras;
    QLineEdit* txtUsuario;
    QLineEdit* txtDescripcion; ///< a line's stock or long description, over its cell

protected:
    /// `tagLineas` names the grid's columns for the layouts.
    PantallaMovimiento(const QString& nombre, const QString& titulo, QVector<ColumnaLinea> esquema, int colDescripcion,
                       const char* tagLineas, QWidget* padre);
    /// The rows of document, origin and destination, and motive; the screen adds its own from row 3.
    QGridLayout* Encabezado();
    /// Enter on the document list goes on to the product entry for document 1, else to the number.
    bool EnterEnDocumento(QObject* objeto, const QKeyEvent* k);
    /// Esc: left to an open cell editor; closes the presentation pop-up back to the grid, the
    /// line's edit given up (`editando` cleared); else opens the action menu.
    bool Escape(bool& editando, const std::function<void()>& menu);
    /// A line's keys both grids share: Enter or a digit other than 0 on a quantity opens its editor
    /// (`claseCantidad`); Enter on a description opens the presentation pop-up. True when the key
    /// was taken; then `fila` is the line and `editando` is set.
    bool AbrirEdicionLinea(int f, int c, const QString& celda, const QString& texto, bool enter, int claseCantidad, int& fila,
                           bool& editando);
    /// Shows `numero` of the chosen document type as the system's proposal.
    void ProponerNumero(qint64 numero);
    /// The box now holds a loaded document's number: kept or refused, as a typed one.
    void NumeroCargado() { propuesta_.Editado(); }
    /// The number box's value is the proposal of a self-numbering type, left as shown.
    bool NumeroPropuesto() const;
    /// After the commit: the stored number in the box, and why it is not the one shown.
    void MostrarNumeroGuardado(qint64 mostrado, qint64 guardado);

private:
    PropuestaNumero propuesta_;
};

/// Fills a list from (key, text) rows and restores the remembered key, or the first row.
void LlenarLista(QComboBox* c, const QString& sql, const QString& recordado);
/// The points of sale a movement may use: enabled, no route sellers, workshops only with the
/// workshop preference.
QString SqlPuntos();
/// The transfer type proposed when none is remembered: the first of class Egresos that
/// dispatch does not use (`despacho`, the one the dispatch screen remembers, nor one that
/// dispatched sales carry), else the first of the class; 0 when the class is empty.
int DocumentoPropuesto(int despacho);
/// Leaves `destino` on a point other than the origin's: its first such row, or none.
void DestinoDistinto(QComboBox* destino, const QComboBox* origen);

/// "Existencia: n\r\nUbicación: u" of a lot in line units, or "" when the lot has no stock row.
QString TextoExistenciaLote(int idPVenta, int idProducto, int idLote, double unidades);
/// Fills the presentation pop-up with a product's presentations, the smallest first.
void ListarPresentaciones(ListaEmergente* lista, int idProducto);
/// Shows `caja` over the grid's current cell with `texto`, focused.
void MostrarSobreCelda(GridLineas* grid, QLineEdit* caja, const QString& texto);
/// Shows the presentation pop-up under the grid's current cell, focused.
void MostrarPresentaciones(GridLineas* grid, ListaEmergente* lista);

/// The layout, port and printer of a document type ("Quib", "Port", "Printer" under `subclave`).
struct Impresion {
    QString archivo, puerto, impresora;
};
/// Reads them (a layout file that is gone reads as none) and shows the file's name, ticked.
/// `inicial`: the layout used while the user has chosen none.
Impresion LeerImpresion(const QString& subclave, QCheckBox* chkQuib,
                        std::optional<plantilla::DocumentoInicial> inicial = std::nullopt);
/// The print button: prints through the layout when one is chosen and ticked, else lets the
/// user choose one with `elegir` and stores it with the default printer.
void ImprimirOElegir(QWidget* pantalla, Impresion& i, QCheckBox* chkQuib, const QString& subclave,
                     const std::function<QString()>& elegir);

} // namespace zelbo::traspasos
