/*
 * Finds issued sales by date or by number, rebuilds one on screen with its customer, lines and
 * totals, and prints it again. ListarVentasFecha and BuscarNumero both fill rsVentasFecha and the
 * list, then hand over to ElegirVenta. That method sets the shared state (customer, movement,
 * discount, resolution) before CargarVenta and CalcularTotales fill the widgets from it. Printing
 * reads those widgets and members back, so it reproduces the sale last loaded. btnPrint_Click
 * chooses between a receipt printer, after logging the reprint, and a page template. Signal
 * blockers and blCargando keep changes made by code from starting another load.
 */
#include "sales/frmReimpresion.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "devices/ImpresoraRecibos.h"
#include "posting/PosteoPago.h"
#include "posting/PosteoSql.h"
#include "sales/CobroCaja.h"
#include "sales/ControlesCaja.h"
#include "sales/DetalleDocumento.h"
#include "schema/Codigos.h"
#include "ui/Aplicacion.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/Pantalla.h"
#include "ui/TextoLayout.h"
#include "ui/frmMenu.h"

#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo {

using caja::Celda;
using caja::Rejilla;

namespace {
// Also the first part of the path under which each document's settings are read and chosen, so a
// change of wording here looks for them somewhere else.
const QString kTitulo = QStringLiteral("Reimpresión");
// Annulled sales, quotations and sales still waiting at the cash desk are not reprinted.
const QString kEstadosImpresos = QStringLiteral(" AND Ventas.Estado NOT IN (0, 3, 4)");
} // namespace

frmReimpresion::frmReimpresion(QWidget* parent) : MarcoDocumento(QStringLiteral("frmReimpresion"), kTitulo, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    construir();
    teclas.al(Qt::Key_F5, [this] { ListarVentasFecha(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { close(); })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); });
    Preparar();

    // The description takes the width there is: the price and the amount are never cut. The
    // columns only the printed document reads are hidden, not squeezed to nothing.
    for (int c = 0; c < 14; ++c) {
        // Columns 0, 1, 2 and 4 get a width; 3 and 5 to 13 get 0 and are hidden. Hidden columns
        // still hold data that the code reads: CalcularTotales takes the product id from 5 and the
        // weight from 11.
        const int ancho = c == 0 ? 90 : c == 1 ? 370 : c == 2 ? 100 : c == 4 ? 120 : 0;
        mshVenta->setColumnWidth(c, ancho);
        mshVenta->setColumnHidden(c, ancho == 0);
    }
    mshVenta->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    PonerNombreEmpresa();
    txtUsuario->setText(
        mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("Nombre"), QStringLiteral("IdUsuario = ?"), {sgIdUsuario}));
    // The custom fields first, so that the first sale listed shows them too.
    caja::ConstruirCampos(*mshCampos);
    // Comes before LimpiarPantalla, which looks up the number of the document selected in the
    // combo box, and before the printer is opened, which needs the ajustes loaded here.
    LlenarDocumentos();
    LimpiarPantalla();
    // The guard silences the date handler, so the sales of the day are listed once, by the
    // explicit call below.
    blCargando = true;
    dtpFecha->setDate(QDate::currentDate());
    blCargando = false;
    ListarVentasFecha();
    if (blImpresoraGen) impresoraAbierta_ = AbrirImpresoraDirecta(ajustes.stImpresora);
    if (blImpresoraGen && !impresoraAbierta_)
        MostrarMensaje(QStringLiteral("No se reconoce el nombre de la impresora."), Estilo::SoloAceptar, QString());
}

// impresoraAbierta_ is true only when the constructor's own opening succeeded, so a failed opening
// is not matched by a close.
frmReimpresion::~frmReimpresion()
{
    // The raw printer is shared with the other printing screens: only this screen's use ends.
    if (impresoraAbierta_) CerrarImpresoraDirecta();
}

void frmReimpresion::construir()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    ControlesDocumento(dcbDocRg, txtDocRg, dtpFecha);
    lblDocRg = Rotulo(this, "lblDocRg", QStringLiteral("Factura No."));
    txtDocRg2 = Control<QLineEdit>(this, "txtDocRg2", "1,3,NDoc,0");
    txtDocRg2->hide();
    dltEnCola = Control<QListWidget>(this, "dltEnCola");
    g->addWidget(dcbDocRg, 1, 0);
    g->addWidget(lblDocRg, 1, 1);
    g->addWidget(txtDocRg, 1, 2);
    g->addWidget(dtpFecha, 2, 0);
    g->addWidget(dltEnCola, 3, 0, 6, 1);
    txtCliente = Control<QLineEdit>(this, "txtCliente", "1,3,Cliente,0");
    txtNit = Control<QLineEdit>(this, "txtNit", "1,3,Nit,0");
    g->addWidget(txtCliente, 2, 1);
    g->addWidget(txtNit, 2, 2);
    txtNombres = Control<QLineEdit>(this, "txtNombres", "1,3,Nombres,0");
    txtApellidos = Control<QLineEdit>(this, "txtApellidos", "1,3,Apellidos,0");
    txtDireccion = Control<QLineEdit>(this, "txtDireccion", "1,3,Dirección,0");
    txtTelefono = Control<QLineEdit>(this, "txtTelefono", "1,3,Telefono,0");
    mshCliente = Rejilla(this, "mshCliente", 1, "2,11,Cliente,0");
    mshCampos = Rejilla(this, "mshCampos", 1);
    lblDetalle = Rotulo(this, "lblDetalle", QStringLiteral("Cantidad            Descripción                        Precio U.     Importe"));
    mshVenta = Rejilla(this, "mshVenta", 14,
                       "2,11,Cantidad,0;2,11,Descripción,1;2,11,PrecioU,2;2,115,SMPrecioU,2;2,11,Monto,4;2,115,SMMonto,4");
    g->addWidget(lblDetalle, 3, 1, 1, 2);
    g->addWidget(mshVenta, 4, 1, 4, 2);
    caja::CabeceraDetalle(*mshVenta, *lblDetalle);
    txtSubTotal1 = Control<QLineEdit>(this, "txtSubTotal1", "1,25,SubTotal,0;1,35,SMSubTotal,0");
    txtDesc = Control<QLineEdit>(this, "txtDesc", "1,25,Descuento,0;1,35,SMDescuento,0");
    txtTotal = Control<QLineEdit>(this, "txtTotal", "1,25,Total,0;1,35,SMTotal,0");
    g->addWidget(txtSubTotal1, 8, 2);
    g->addWidget(txtDesc, 9, 2);
    g->addWidget(txtTotal, 10, 2);
    txtTLetras = Control<QLineEdit>(this, "txtTLetras", "1,3,TotalenLetras,0");
    lblTotalPeso = Rotulo(this, "lblTotalPeso", QStringLiteral("Peso"));
    txtTotalPeso = Control<QLineEdit>(this, "txtTotalPeso", "1,3,TotalPeso,0");
    txtTotalPeso->setReadOnly(true);
    g->addWidget(lblTotalPeso, 11, 1);
    g->addWidget(txtTotalPeso, 11, 2);
    txtUsuario = Control<QLineEdit>(this, "txtUsuario", "1,3,Usuario,0");
    lblDoc = Rotulo(this, "lblDoc", QStringLiteral("Factura A"), "1,2,SerieDoc,0");
    lblResolucion = Rotulo(this, "lblResolucion", QStringLiteral("Resolución"), "1,2,Resolución,0");
    txtRazon = Control<QLineEdit>(this, "txtRazon");
    g->addWidget(Rotulo(this, "lblRazon", QStringLiteral("Razón de Reimpresión")), 12, 0);
    g->addWidget(txtRazon, 12, 1, 1, 2);
    // A child of the grid and in no layout, because eventFilter places it over the description
    // cell.
    txtDescripcion = Control<QLineEdit>(mshVenta, "txtDescripcion");
    // Hidden, yet part of the screen's data: CargarVenta fills the customer fields,
    // CalcularTotales the total in words and ElegirVenta the document and resolution labels. Only
    // txtDescripcion is ever shown, by eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNombres, txtApellidos, txtDireccion, txtTelefono, mshCliente, mshCampos,
                                                       txtTLetras, txtUsuario, lblDoc, lblResolucion, txtDescripcion})
        w->hide();
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    chkQuib->setChecked(true);
    btnPrint = Control<QPushButton>(this, "btnPrint");
    btnPrint->setText(QStringLiteral("Imprimir"));
    g->addWidget(chkQuib, 13, 1);
    g->addWidget(btnPrint, 13, 2);

    connect(btnPrint, &QPushButton::clicked, this, &frmReimpresion::btnPrint_Click);
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, &frmReimpresion::DocumentoElegido);
    // editingFinished comes with Enter and also when the field loses focus, so a search can start
    // just by moving on to another control.
    connect(txtDocRg, &QLineEdit::editingFinished, this, &frmReimpresion::BuscarNumero);
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this] {
        // BuscarNumero sets the date of the sale it found; without this test that would wipe the
        // screen and list the whole day instead.
        if (blCargando) return;
        LimpiarPantalla();
        ListarVentasFecha();
    });
    // Only a click loads a sale from here. Selecting a row in code does not emit itemClicked, so
    // the methods that fill the list call ElegirVenta themselves.
    connect(dltEnCola, &QListWidget::itemClicked, this, &frmReimpresion::ElegirVenta);
}

// The globals are read again at each showing. With blEquipoAutorizado the label takes the place of
// the combo box, which keeps its selection while hidden: searches, settings and the log text still
// read the document from it.
void frmReimpresion::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    lblTotalPeso->setVisible(blPesoDeProductos);
    txtTotalPeso->setVisible(blPesoDeProductos);
    dcbDocRg->setVisible(!blEquipoAutorizado);
    lblDocRg->setVisible(blEquipoAutorizado);
}

void frmReimpresion::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
}

// The blocker holds back DocumentoElegido while items are added, and one explicit call at the end
// loads the settings. The selection falls back from the text "Factura" to id 1; if neither exists
// the index is -1 and the document name is empty.
void frmReimpresion::LlenarDocumentos()
{
    const QSignalBlocker b(dcbDocRg);
    dcbDocRg->clear();
    QSqlQuery q = EjecutarSql(blEquipoAutorizado
                                  ? QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD IN (0, 2, 6, 7, 8) "
                                                   "ORDER BY IdDocRg")
                                  : QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD IN (0, 2, 8) "
                                                   "ORDER BY IdDocRg"));
    while (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
    int i = dcbDocRg->findText(QStringLiteral("Factura"));
    if (i < 0) i = dcbDocRg->findData(1);
    dcbDocRg->setCurrentIndex(i);
    DocumentoElegido();
}

// Loads the settings stored under the document's name and passes the receipt format on to recibo.
// The label adds the series only when a series, a resolution and inCaja are all present: "Factura"
// with series A reads "Factura Serie A".
void frmReimpresion::DocumentoElegido()
{
    const QString nombre = dcbDocRg->currentText();
    lblDocRg->setText(!stSerie.isEmpty() && lnIdResolucion != 0 && inCaja != 0 ? nombre + QStringLiteral(" Serie ") + stSerie
                                                                               : nombre);
    ajustes = ventas::LeerAjustesDocumento(kTitulo + QLatin1Char('\\') + nombre);
    recibo.stArchivoFormato = ajustes.archivoRecibo();
    const QString archivo = QFileInfo(ajustes.stArchivoFormato).fileName();
    chkQuib->setText(archivo);
    // No template leaves the box unchecked, and btnPrint_Click then opens the template choice
    // instead of printing.
    chkQuib->setChecked(!archivo.isEmpty());
}

// Puts the screen back to no sale: amounts at 0, the grids at one blank row. The number field
// first gets 0, then the NDoc kept for the selected document if the query gives one.
void frmReimpresion::LimpiarPantalla()
{
    for (QLineEdit* t : {txtTotal, txtDesc, txtSubTotal1, txtDocRg}) t->setText(QStringLiteral("0"));
    for (QLineEdit* t : {txtCliente, txtNombres, txtApellidos, txtNit, txtTLetras}) t->clear();
    mshCliente->clear();
    mshCliente->setRowCount(1);
    mshCliente->setColumnCount(1);
    mshVenta->clearContents();
    mshVenta->setRowCount(1);
    mshCampos->clearContents();
    mshCampos->setRowCount(1);
    // The same customer id that ClienteConsumidorFinal sets.
    lnIdCliente = 1;
    const QVariant n = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData().toInt()});
    if (n.isValid()) txtDocRg->setText(QString::number(n.toLongLong()));
}

void frmReimpresion::ClienteConsumidorFinal()
{
    txtCliente->setText(QStringLiteral("Consumidor final"));
    txtNit->setText(QStringLiteral("C/F"));
    for (QLineEdit* t : {txtNombres, txtApellidos, txtDireccion, txtTelefono}) t->clear();
    mdlPrincipal::AjustarTextoEnGrid(QString(), QString(), *mshCliente);
    lnIdCliente = 1;
}

// Loads one sale by its number through the same path as a click in the list: it builds a one-row
// rsVentasFecha and a list item without text, runs ElegirVenta, then empties both. A number not
// found clears the screen.
void frmReimpresion::BuscarNumero()
{
    const int idDoc = dcbDocRg->currentData().toInt();
    // The document is compared twice, so a sale is found only when the one selected is also
    // lnDocVenta. The number passes through an integer to drop spaces and leading zeros: " 00123"
    // searches for "123", and text that is not a number searches for "0".
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Ventas.IdVenta, Ventas.IdCliente, Ventas.IdMov, Ventas.Descuento, Ventas.Fecha "
                                             "FROM Ventas WHERE Ventas.IdDocRg = ? AND Ventas.IdDocRg = ? AND Ventas.NDoc = ?") +
                                  kEstadosImpresos,
                              {idDoc, int(lnDocVenta), QString::number(txtDocRg->text().trimmed().toLongLong())});
    if (!q.next()) {
        LimpiarPantalla();
        return;
    }
    const int idVenta = q.value(0).toInt();
    lnIdCliente = q.value(1).toInt();
    lnIdMov = q.value(2).toInt();
    cyDescuento = Dinero::desdeVariant(q.value(3));
    const QString numero = txtDocRg->text();
    FilaFecha f{idVenta, lnIdCliente, lnIdMov, idDoc, numero, cyDescuento};
    // ElegirVenta loads only a sale it finds in rsVentasFecha, so the row has to be there before
    // the call.
    rsVentasFecha.assign(1, f);
    blCargando = true;
    dtpFecha->setDate(LeerFecha(q.value(4)));
    blCargando = false;
    {
        const QSignalBlocker b(dltEnCola);
        dltEnCola->clear();
        auto* i = new QListWidgetItem(QString(), dltEnCola);
        i->setData(Qt::UserRole, idVenta);
        dltEnCola->setCurrentItem(i);
    }
    ElegirVenta();
    // The list of the date shows nothing after a search by number.
    dltEnCola->clear();
    rsVentasFecha.clear();
}

// Lists the sales of lnDocVenta on the chosen date, whatever the combo box shows, and loads the
// first. rsVentasFecha and the list are filled in step, tied by the sale id kept in Qt::UserRole.
// On a day without sales ElegirVenta returns at once and leaves the screen untouched, which is why
// the date handler clears it beforehand.
void frmReimpresion::ListarVentasFecha()
{
    rsVentasFecha.clear();
    const QSignalBlocker b(dltEnCola);
    dltEnCola->clear();
    // kEstadosImpresos begins with AND, so it has to follow a WHERE condition and come before the
    // ORDER BY.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Ventas.IdVenta, Clientes.IdCliente, Ventas.IdMov, Ventas.IdDocRg, Ventas.NDoc, "
                                             "Ventas.Descuento, Clientes.Nombres || ' ' || Clientes.Apellidos FROM Ventas "
                                             "JOIN Clientes ON Ventas.IdCliente = Clientes.IdCliente WHERE Ventas.IdDocRg = ? "
                                             "AND Ventas.Fecha = ?") +
                                  kEstadosImpresos + QStringLiteral(" ORDER BY Ventas.IdVenta"),
                              {int(lnDocVenta), dtpFecha->date()});
    while (q.next()) {
        rsVentasFecha.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toString(),
                                 Dinero::desdeVariant(q.value(5))});
        auto* i = new QListWidgetItem(q.value(6).toString(), dltEnCola);
        i->setData(Qt::UserRole, q.value(0).toInt());
    }
    if (dltEnCola->count() > 0) dltEnCola->setCurrentRow(0);
    ElegirVenta();
}

// Makes the current list item the sale on screen. The order matters: resolution and series first,
// then customer, discount and movement, then the document's settings, then CargarVenta, and last
// the preparation of the detail grid. With no current item, or an id missing from rsVentasFecha,
// nothing changes.
void frmReimpresion::ElegirVenta()
{
    const QListWidgetItem* item = dltEnCola->currentItem();
    const int idVenta = item ? item->data(Qt::UserRole).toInt() : 0;
    if (idVenta == 0) return;
    // f refers into rsVentasFecha, so nothing called inside the loop may add to or clear that
    // list; BuscarNumero empties it only after this method returns.
    for (const FilaFecha& f : rsVentasFecha) {
        if (f.idVenta != idVenta) continue;
        // The resolution of the sale shown, never one left over from the previous sale.
        lnIdResolucion = 0;
        stResolucion.clear();
        stSerie.clear();
        stFechaResolucion.clear();
        stRangoResolucion.clear();
        if (inCaja != 0) {
            lnIdResolucion = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("VentasRes"), QStringLiteral("IdResolucion"),
                                                               QStringLiteral("IdVenta = ?"), {idVenta})));
            QSqlQuery r = EjecutarSql(QStringLiteral("SELECT Resolucion, Fecha, Del, Al, Serie FROM Resoluciones WHERE IdResolucion = ?"),
                                      {lnIdResolucion});
            if (lnIdResolucion != 0 && r.next()) {
                stResolucion = r.value(0).toString();
                stFechaResolucion = TextoFecha(LeerFecha(r.value(1)));
                stRangoResolucion = QStringLiteral("Del ") + r.value(2).toString() + QStringLiteral(" Al ") + r.value(3).toString();
                stSerie = r.value(4).toString();
            }
            const QString doc = dcbDocRg->itemText(dcbDocRg->findData(f.idDocRg));
            lblResolucion->setText(QStringLiteral("Autorizado según Resolución No. ") + stResolucion + QStringLiteral(" del ") +
                                   stFechaResolucion + (stSerie.isEmpty() ? QString() : QStringLiteral(" Serie ") + stSerie) +
                                   QLatin1Char(' ') + stRangoResolucion);
            // With document "Factura" and series A this reads "Factura Serie A No."; without a
            // series, "Factura No.".
            lblDoc->setText(doc + (stSerie.isEmpty() ? QString() : QStringLiteral(" Serie ") + stSerie) + QStringLiteral(" No."));
        }
        lnIdCliente = f.idCliente;
        cyDescuento = f.descuento;
        lnIdMov = f.idMov;
        {
            // Blocked so that DocumentoElegido does not run as a side effect of showing the sale's
            // document.
            const QSignalBlocker b(dcbDocRg);
            dcbDocRg->setCurrentIndex(dcbDocRg->findData(f.idDocRg));
        }
        txtDocRg->setText(f.nDoc);
        // Run after stSerie and lnIdResolucion are set, because the label it builds shows the
        // series of this sale.
        if (inCaja != 0) DocumentoElegido();
        CargarVenta(idVenta);
        // The totals are already done, worked out by CargarVenta from the lines as stored, before
        // this step works on the grid. The serial numbers are handed over ahead of
        // PrepararDetalleDoc.
        auto grid = ventas::GridDeTabla(*mshVenta);
        ventas::DetalleDocumento d(*grid, ventas::VarianteDetalle::Reimpresion);
        d.stArchivoFormato = ajustes.stArchivoFormato;
        if (blNumerosDeSerie) d.AnotarSeries(ventas::SeriesDeMovimiento(lnIdMov));
        d.PrepararDetalleDoc();
        return;
    }
}

// Expects lnIdCliente and cyDescuento to belong to this sale already; only the lines are looked up
// by IdVenta. A customer missing from the table is replaced by the final consumer.
void frmReimpresion::CargarVenta(int IdVenta)
{
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT Nombres, Apellidos, Tel, Direccion, Nit, IdCliente FROM Clientes WHERE IdCliente = ?"),
                              {lnIdCliente});
    if (!c.next()) {
        ClienteConsumidorFinal();
    } else {
        txtCliente->setText(c.value(0).toString() + QLatin1Char(' ') + c.value(1).toString());
        txtNombres->setText(c.value(0).toString());
        txtApellidos->setText(c.value(1).toString());
        txtTelefono->setText(c.value(2).toString());
        txtDireccion->setText(c.value(3).toString());
        txtNit->setText(c.value(4).toString());
        mdlPrincipal::AjustarTextoEnGrid(ajustes.stArchivoFormato, txtNombres->text(), *mshCliente);
        lnIdCliente = c.value(5).toInt();
    }
    // Comes after the customer is settled, since ClienteConsumidorFinal may have changed
    // lnIdCliente to 1.
    caja::PonerCampos(*mshCampos, lnIdCliente);
    const auto lineas = caja::LineasGuardadas(IdVenta, caja::Pantalla::Reimpresion);
    mshVenta->clearContents();
    // A sale without lines still keeps one row, as LimpiarPantalla does.
    mshVenta->setRowCount(std::max<int>(1, int(lineas.size())));
    for (int f = 0; f < int(lineas.size()); ++f) {
        const caja::LineaGuardada& l = lineas[std::size_t(f)];
        // The position in this array is the grid column, and other methods depend on it: 0
        // quantity, 1 description, 2 price, 4 amount, 5 product id, 10 long description, 11
        // weight, 13 notes. Columns 3, 8, 9 and 12 start empty.
        const QString c[14] = {l.cantidad, l.descripcion, l.precio, QString(), l.monto, QString::number(l.idProSer),
                               QString::number(l.idDerivado), QString::number(l.idTipo), QString(), QString(),
                               l.descripcionLarga, l.peso, QString(), l.notas};
        for (int k = 0; k < 14; ++k) mshVenta->setItem(f, k, new QTableWidgetItem(c[k]));
    }
    // A negative discount is shown as 0.00, so it cannot raise the total. It must be written
    // before CalcularTotales, which reads it back from the field.
    txtDesc->setText(FormatoNumero(cyDescuento > Dinero() ? cyDescuento : Dinero(), QStringLiteral("0.00")));
    CalcularTotales();
}

// A line with a product id above 0 adds its amount and any other line subtracts it. For example,
// 120.00 with id 7 and 20.00 with id 0 give a subtotal of 100.00; a discount of 10.00 leaves
// 90.00. The weight adds quantity times unit weight for each row, so 3 at 1.5 count 4.5.
void frmReimpresion::CalcularTotales()
{
    Dinero subtotal;
    double peso = 0;
    for (int f = 0; f < mshVenta->rowCount(); ++f) {
        // Thousands separators are removed before conversion: "1,250.00" is read as 1250.00.
        const Dinero importe = Dinero::desdeTexto(Celda(mshVenta, f, 4).remove(QLatin1Char(',')));
        subtotal = Val(Celda(mshVenta, f, 5)) > 0 ? subtotal + importe : subtotal - importe;
        peso += Val(Celda(mshVenta, f, 0)) * Val(Celda(mshVenta, f, 11).remove(QLatin1Char(',')));
    }
    txtTotalPeso->setText(mdlPrincipal::PesoEnTexto(peso));
    txtSubTotal1->setText(FormatoNumero(subtotal, QStringLiteral("0.00")));
    const Dinero total = subtotal - monto(txtDesc);
    txtTotal->setText(FormatoNumero(total, QStringLiteral("0.00")));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(total.aDouble()));
}

// Any answer other than the two numbers paired with the options does nothing.
void frmReimpresion::MenuAcciones()
{
    switch (ElegirOpcion(this, {QStringLiteral("Imprimir"), 0, QStringLiteral("Salir"), 1})) {
    case 0: btnPrint_Click(); break;
    case 1: close(); break;
    default: break;
    }
}

Dinero frmReimpresion::monto(QLineEdit* campo) const { return Dinero::desdeTexto(campo->text().remove(QLatin1Char(','))); }

// Follows lnIdMov, so it answers for the sale last loaded. Register movements with Estado 0 are
// left out, and COALESCE turns no rows into 0. A sale of 500.00 with 200.00 kept as cash gives
// 200.00.
Dinero frmReimpresion::efectivoGuardado() const
{
    // The cash the sale kept in a register, not its total: a credit sale kept none.
    return posteo::ValorDinero(QStringLiteral("SELECT COALESCE(SUM(DetalleMovCaja.Monto), 0) FROM DetalleMovCaja "
                                              "JOIN MovCaja ON MovCaja.IdMovCaja = DetalleMovCaja.IdMovCaja "
                                              "WHERE MovCaja.IdMov = ? AND DetalleMovCaja.IdPago = ? AND MovCaja.Estado <> 0"),
                               {lnIdMov, FormasPago::Efectivo});
}

// Without a template, or with the box unchecked, this press only opens the template choice, and
// printing takes another press. Otherwise a reason is required when blEquipoAutorizado and inCaja
// are set, and such a workstation with a receipt printer prints a receipt. The remaining cases
// print the page template.
void frmReimpresion::btnPrint_Click()
{
    if (ajustes.stArchivoFormato.isEmpty() || !chkQuib->isChecked()) {
        caja::ElegirPlantilla(*this, documento_, ajustes, *chkQuib, kTitulo + QLatin1Char('\\') + dcbDocRg->currentText());
        recibo.stArchivoFormato = ajustes.archivoRecibo();
        return;
    }
    if (blEquipoAutorizado && inCaja != 0) {
        if (txtRazon->text().trimmed().isEmpty()) {
            MostrarMensaje(QStringLiteral("Debe ingresar la razón de reimpresión. "), Estilo::Exclamacion, kTitulo);
            return;
        }
        if (blImpresoraPOS || blImpresoraGen) {
            imprimirRecibo();
            return;
        }
    }
    // File, printer and paper go as local copies, so ajustes keeps its values whatever the call
    // does with them.
    QString archivo = ajustes.stArchivoFormato, impresora = ajustes.stImpresora, papel = ajustes.stPapel;
    ImprimirPlantillaEnPantalla(this, archivo, ajustes.byOrientacion, impresora, papel);
}

// Reads the ticket format, logs the reprint in its own transaction, and only then fills the
// receipt data and prints. The log is confirmed before the first line goes out.
void frmReimpresion::imprimirRecibo()
{
    recibo.stArchivoFormato = ajustes.archivoRecibo();
    recibo.chkQuib = chkQuib->isChecked();
    recibo.LeerFormatoTicket();
    // A reprint that could not be logged is not printed; the failure is told once.
    const bool anotada = AtenderErrores([this] {
        Transaccion tx;
        // With "Factura", series A, number 123 and total 90.00 the text begins "Reimpresión de la
        // Venta con Factura No.A123 por 90.00", followed by the reason. confirmar comes last, so
        // an exception here skips it.
        posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::VentaConExistencias),
                                    QStringLiteral("Reimpresión de la Venta con ") + dcbDocRg->currentText() + QStringLiteral(" No.") +
                                        stSerie + txtDocRg->text() + QStringLiteral(" por ") + txtTotal->text() +
                                        QStringLiteral(". Razón: ") + txtRazon->text());
        tx.confirmar();
    });
    if (!anotada) return;
    // A reference to recibo's own data: what is filled in here is what the three printing calls
    // work from.
    ventas::DatosRecibo& d = recibo.datos;
    caja::LeerPantallaRecibo(*this, d);
    d.stResolucion = stResolucion;
    d.stFechaResolucion = stFechaResolucion;
    d.stRangoResolucion = stRangoResolucion;
    d.stSerie = stSerie;
    recibo.ImprimirEncabezado();
    recibo.ImprimirDetalle();
    // Subtotal and discount come from the screen, while the cash is read from the register
    // movements.
    recibo.ImprimirPie(monto(txtSubTotal1), monto(txtDesc), efectivoGuardado(), Dinero());
}

// The base filter goes first and what it consumes stops there. After it, Enter in the document box
// moves to the number, and F2 on a description that is not empty opens the long text from column
// 10 over the cell.
bool frmReimpresion::eventFilter(QObject* o, QEvent* e)
{
    // Only hides the box; the event is not consumed and goes on through the base filter.
    if (e->type() == QEvent::FocusOut && o == txtDescripcion) txtDescripcion->hide();
    if (MarcoDocumento::eventFilter(o, e)) return true;
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == dcbDocRg && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        txtDocRg->setFocus();
        return true;
    }
    if (o == mshVenta && k->key() == Qt::Key_F2 && mshVenta->currentColumn() == 1
        && !Celda(mshVenta, mshVenta->currentRow(), 1).isEmpty()) {
        txtDescripcion->setGeometry(mshVenta->visualItemRect(mshVenta->item(mshVenta->currentRow(), 1)));
        txtDescripcion->setText(Celda(mshVenta, mshVenta->currentRow(), 10));
        txtDescripcion->show();
        txtDescripcion->setFocus();
        return true;
    }
    // Goes to QWidget's version because MarcoDocumento's filter has already seen this event above.
    return QWidget::eventFilter(o, e);
}

} // namespace zelbo
