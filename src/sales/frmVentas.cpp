/*
 * Builds the sales window's basic controls and links them to the sale held in `venta_`, which
 * `precio_`, `lineas_` and the grid's model all share. A call that changes lines usually runs in
 * three steps: `leerCampos` copies the controls into `venta_`, the line or price object does the
 * work, and `mostrar` writes grid, figures and any message back. `NuevaVenta` resets both sides
 * and needs the controls and the terminal to exist, so the constructor creates them first. The
 * rest fills the price and presentation lists, handles the cost key and registers the screen with
 * the menu.
 */
#include "sales/frmVentas.h"
#include "sales/TerminalVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/mdlPrincipal.h"
#include "shell/PantallasMenu.h"
#include "ui/EntradasDialogo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <utility>

namespace zelbo {

using namespace ventas;

namespace {

// Shared by the figure boxes and the price list, so an amount reads the same in both; points,
// weight and the total in words do not go through it.
const QString kMoneda = QStringLiteral("Q ###,##0.00");

// Read-only unless the caller passes false, as the entry boxes do. The parent owns the box.
QLineEdit* campo(QWidget* padre, const char* nombre, bool soloLectura = true)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(soloLectura);
    return e;
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto = QString())
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

} // namespace

frmVentas::frmVentas(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmVentas"));
    setWindowTitle(QStringLiteral("Ventas"));
    construir();
    // The static flag is a one-shot request for reprint mode: taking it also resets it, so the
    // next window opens as a normal one. It has to be read before `Form_Load`, which expects the
    // mode to be set.
    pblREIMPRESION = std::exchange(siguienteReimpresion_, false);
    // The document controls first, then the entry's: the screen's life places and reuses them.
    crearControlesConclusion();
    crearControlesEntrada();
    crearControlesTerminal();
    // Must come before `NuevaVenta`, which calls `terminal_->NuevaVenta()` without testing the
    // pointer.
    crearTerminal();
    crearControlesCarga();
    // Points per currency unit of the subtotal: the first item of the points setting.
    venta_.sgFactorPuntos = Val(mdlPrincipal::ObtenerCampo(stPuntosCP, QStringLiteral(","), 1));
    llenarSalas();
    NuevaVenta();
    Form_Load();
}

frmVentas::~frmVentas()
{
    // The children outlive the screen's own part: none of their last events (focus, hide) may
    // reach its handlers through a filter.
    const QObjectList hijos = children();
    // The loop walks a copy because each delete takes the object out of the parent's own child
    // list. Children without the property are left for `QWidget` to delete.
    for (QObject* o : hijos)
        if (o->property(kFiltroDePantalla).toBool()) delete o;
}

void frmVentas::construir()
{
    auto* g = new QGridLayout(this);
    txtProducto = campo(this, "txtProducto", false);
    txtProductoF = campo(this, "txtProductoF", false);
    txtProductoF->hide();
    txtCantidadP = campo(this, "txtCantidadP", false);
    txtCantidadPF = campo(this, "txtCantidadPF", false);
    txtCantidadPF->hide();
    dcbEgreso = new QComboBox(this);
    dcbEgreso->setObjectName(QStringLiteral("dcbEgreso"));
    dtpFecha = new QDateEdit(this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtNotasF = campo(this, "txtNotasF", false);
    g->addWidget(dcbEgreso, 0, 0);
    g->addWidget(dtpFecha, 0, 1);
    g->addWidget(txtCantidadP, 1, 0);
    g->addWidget(txtProducto, 1, 1, 1, 3);
    g->addWidget(txtCantidadPF, 2, 0);
    g->addWidget(txtProductoF, 2, 1, 1, 3);

    modelo_ = new ModeloVenta(venta_, this);
    fmeDetalleVenta = new QFrame(this);
    fmeDetalleVenta->setObjectName(QStringLiteral("fmeDetalleVenta"));
    // The frame has no layout of its own; its resize events reach `eventFilter`, which has
    // `colocarDetalle` place the grid and the picture again.
    fmeDetalleVenta->installEventFilter(this);
    // Its children are placed by hand: wide enough for the visible columns.
    fmeDetalleVenta->setMinimumWidth(700);
    imgDetalle1 = etiqueta(fmeDetalleVenta, "imgDetalle1");
    mshVenta = new QTableView(fmeDetalleVenta);
    mshVenta->setObjectName(QStringLiteral("mshVenta"));
    mshVenta->setModel(modelo_);
    mshVenta->verticalHeader()->hide();
    mshVenta->setSelectionMode(QAbstractItemView::SingleSelection);
    mshVenta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model's widths are fifteen times the pixel width: 1200 becomes 80 pixels. A width of 0
    // or 1 marks a column that holds data but stays hidden.
    for (int c = 0; c < Col::Total; ++c) {
        const int ancho = ModeloVenta::anchoColumna(c);
        mshVenta->setColumnHidden(c, ancho <= 1);
        if (ancho > 1) mshVenta->setColumnWidth(c, ancho / 15);
    }
    g->addWidget(fmeDetalleVenta, 3, 0, 1, 4);
    // Needs the frame, the picture and the grid, so it runs once all three exist.
    disponerDetalle(Detalle::Mostrador);

    dgrPrecios = new QTableWidget(this);
    dgrPrecios->setObjectName(QStringLiteral("dgrPrecios"));
    dgrPrecios->hide();
    mshDerivados = new QTableWidget(this);
    mshDerivados->setObjectName(QStringLiteral("mshDerivados"));
    mshDerivados->hide();

    lblSubTotal = etiqueta(this, "lblSubTotal", QStringLiteral("Sub Total"));
    txtSubTotal1 = campo(this, "txtSubTotal1");
    txtSubTotal1->installEventFilter(this);
    txtCosto = campo(this, "txtCosto");
    txtCosto->hide();
    txtDesc = campo(this, "txtDesc");
    txtTotal = campo(this, "txtTotal");
    txtTotal1F = campo(this, "txtTotal1F");
    txtTotal1F->hide();
    txtAhorro = campo(this, "txtAhorro");
    txtPuntos = campo(this, "txtPuntos");
    txtTotalPeso = campo(this, "txtTotalPeso");
    txtTLetras = campo(this, "txtTLetras");
    lblArticulos = etiqueta(this, "lblArticulos");
    lblPAcum = etiqueta(this, "lblPAcum");
    lblContVenta = etiqueta(this, "lblContVenta");
    lblContVenta->hide();
    txtVenta = new QPlainTextEdit(this);
    txtVenta->setObjectName(QStringLiteral("txtVenta"));
    txtVenta->setReadOnly(true);
    txtVenta->hide();
    g->addWidget(lblArticulos, 4, 0);
    g->addWidget(lblSubTotal, 4, 2);
    g->addWidget(txtSubTotal1, 4, 3);
    // Same cell as the subtotal on purpose: `teclaCosto` shows this box on top of it, and
    // `NuevaVenta` hides it again.
    g->addWidget(txtCosto, 4, 3);
    lblDescuento = etiqueta(this, "lblDescuento", QStringLiteral("Descuento (F5)"));
    g->addWidget(lblDescuento, 5, 2);
    g->addWidget(txtDesc, 5, 3);
    g->addWidget(etiqueta(this, "lblTotal", QStringLiteral("Total")), 6, 2);
    g->addWidget(txtTotal, 6, 3);
    g->addWidget(etiqueta(this, "lblAhorro", QStringLiteral("Ahorro")), 7, 2);
    g->addWidget(txtAhorro, 7, 3);
    g->addWidget(etiqueta(this, "lblPuntos", QStringLiteral("Puntos")), 8, 2);
    g->addWidget(txtPuntos, 8, 3);
    g->addWidget(lblPAcum, 8, 1);
    g->addWidget(txtTLetras, 9, 0, 1, 4);
    // The entry boxes and the figures change on every scan and are laid out again each time:
    // Latin text and digits need no shaping (a script that does is still shaped).
    for (QLineEdit* e : {txtProducto, txtProductoF, txtCantidadP, txtCantidadPF, txtSubTotal1, txtCosto, txtDesc, txtTotal, txtTotal1F,
                         txtAhorro, txtPuntos, txtTotalPeso, txtTLetras}) {
        QFont f = e->font();
        f.setStyleStrategy(QFont::PreferNoShaping);
        e->setFont(f);
    }
    lblTotalPeso = etiqueta(this, "lblTotalPeso", QStringLiteral("Peso"));
    g->addWidget(lblTotalPeso, 10, 0);
    g->addWidget(txtTotalPeso, 10, 1, 1, 3);
}

void frmVentas::disponerDetalle(Detalle d)
{
    // In pixels: the grid's top and height in its frame; on a terminal the frame's own height.
    // The desk's grid fills its frame (-1) however the screen's layout sizes it.
    const bool terminal = d == Detalle::Terminal || d == Detalle::Eliminar;
    // With the picture, the grid starts at 160 and is 193 high, so the frame needs at least 353.
    // On a terminal it starts at 12, and the heights 341 and 342 both fit in the fixed 383.
    detalleArriba_ = d == Detalle::Diseno ? 160 : terminal ? 12 : 0;
    detalleAlto_ = d == Detalle::Diseno ? 193 : d == Detalle::Terminal ? 341 : d == Detalle::Eliminar ? 342 : -1;
    imgDetalle1->setVisible(d == Detalle::Diseno);
    if (terminal) {
        fmeDetalleVenta->setFixedHeight(383);
    } else {
        fmeDetalleVenta->setMinimumHeight(d == Detalle::Diseno ? detalleArriba_ + detalleAlto_ : 200);
        // A fixed height sets minimum and maximum alike, so leaving a terminal layout has to lift
        // the maximum too, or the frame would stay at 383.
        fmeDetalleVenta->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // Called directly because the frame may keep its size: going from `Terminal` to `Eliminar`
    // leaves it at 383 and raises no resize event, yet the grid must grow from 341 to 342.
    colocarDetalle();
}

void frmVentas::colocarDetalle()
{
    // The frame's filter is installed before the grid is created, so a resize can be handled while
    // there is no grid yet.
    if (!mshVenta) return;
    const int ancho = fmeDetalleVenta->width();
    imgDetalle1->setGeometry(0, 0, ancho, detalleArriba_);
    mshVenta->setGeometry(0, detalleArriba_, ancho, detalleAlto_ < 0 ? fmeDetalleVenta->height() : detalleAlto_);
}

void frmVentas::llenarSalas()
{
    // `CargarSalas` takes the route seller by reference; 0 asks for the rooms alone, and whatever
    // comes back in the local is dropped.
    int rutero = 0;
    CargarSalas(rutero);
}

// Brings `venta_` up to date with the controls before a line operation, so that it works with the
// room, quantity, notes, date and row now on screen. An empty room combo gives id 0.
void frmVentas::leerCampos()
{
    venta_.idPVenta = dcbEgreso->currentData().toInt();
    venta_.sala = dcbEgreso->currentText();
    venta_.cantidadP = Val(txtCantidadP->text());
    venta_.notasCocina = txtNotasF->text();
    venta_.fecha = dtpFecha->date();
    const QModelIndex actual = mshVenta->currentIndex();
    if (actual.isValid()) {
        // The sale counts its lines from 1 and the view from 0: the grid's first row is stored as
        // 1. Without a current cell the sale keeps its earlier cursor.
        venta_.filaCursor = actual.row() + 1;
        venta_.colCursor = actual.column();
    }
}

// The way back from `leerCampos`: grid, room lock, figures and cursor are taken from `venta_`. The
// message comes last, when the figures are already in place; an empty one shows nothing.
void frmVentas::mostrar(const QString& aviso)
{
    modelo_->refrescar();
    dcbEgreso->setEnabled(!venta_.salaBloqueada);
    const TotalesVenta& t = venta_.totales;
    // Runs on every scan: a box whose figure did not change is not laid out again, nor one kept
    // hidden (the cost box is filled when Ctrl+F2 shows it; the terminal's total is never shown).
    const auto poner = [](auto* caja, const QString& texto) {
        if (!caja->isHidden() && caja->text() != texto) caja->setText(texto);
    };
    poner(txtSubTotal1, FormatoNumero(t.subtotal, kMoneda));
    poner(txtCosto, FormatoNumero(t.costo, kMoneda));
    poner(txtDesc, FormatoNumero(venta_.cyDescuento, kMoneda));
    poner(txtTotal, FormatoNumero(t.total, kMoneda));
    poner(txtTotal1F, txtTotal->text());
    poner(txtAhorro, FormatoNumero(t.ahorro, kMoneda));
    poner(txtPuntos, QString::number(t.puntos));
    poner(txtTLetras, t.letras);
    poner(txtTotalPeso, t.pesoTexto);
    poner(lblArticulos, t.articulos);
    lblPAcum->hide();
    // Turns the sale's line number back into a view row, 1 into 0. Below 1 there is no line to go
    // to and the grid's current cell is left alone.
    if (venta_.filaCursor >= 1) mshVenta->setCurrentIndex(modelo_->index(venta_.filaCursor - 1, venta_.colCursor));
    if (!aviso.isEmpty()) MostrarMensaje(aviso, Estilo::Informacion, QString());
}

void frmVentas::NuevaVenta()
{
    // A stored document was shown locked: the new sale is editable again.
    if (blDocumentoCargado || blVentaCargada || !blCamposHabilitados) {
        HabilitarCampos(true);
        for (QLineEdit* c : {txtCliente, txtNit, txtCodigo}) c->setReadOnly(false);
        dtpFecha->setReadOnly(false);
        dcbDocRg->setEnabled(true);
    }
    // The document search clears the screen before it loads: its document choice stays.
    const bool cargando = venta_.blCargandoDoc;
    // Runs before the controls are filled, since the date box below takes its value from the sale
    // just reset.
    venta_.NuevaVenta(chkConservar);
    venta_.blCargandoDoc = cargando;
    terminal_->NuevaVenta();
    lnidventa = 0;
    pblPagoCredito = false;
    pblPagoDoc = blPagoConDocsVenta;
    plnIdOrdenServicio = 0;
    plnCambioOrden = 0;
    blEditandoCelda = false;
    blTeclasActivas = true;
    lnIdRutero = 0;
    if (lblRutero) lblRutero->clear();
    pblEsRutero = false;
    lnIdCotizacion = -1;
    lnIdMovCotizacion = 0;
    dtInicioVenta = QDateTime::currentDateTime();
    stEmailCliente.clear();
    txtProducto->clear();
    txtCantidadP->setText(QStringLiteral("1"));
    txtCantidadPF->setText(QStringLiteral("1"));
    txtNotasF->clear();
    txtVenta->clear();
    dtpFecha->setDate(venta_.fecha);
    // Undoes what `teclaCosto` left on screen, in case the sale ended with the cost still showing;
    // `blTeclasActivas` was restored above for the same reason.
    txtCosto->hide();
    txtSubTotal1->show();
    lblSubTotal->setText(QStringLiteral("Sub Total"));
    venta_.totales = TotalesVenta();
    modelo_->refrescar();
    mshVenta->setCurrentIndex(modelo_->index(0, 0));
    dcbEgreso->setEnabled(true);
    // Written directly and not through `mostrar`, which passes over hidden boxes: one hidden now
    // would keep the previous sale's figure.
    txtSubTotal1->setText(FormatoNumero(Dinero(), kMoneda));
    txtDesc->setText(FormatoNumero(Dinero(), kMoneda));
    txtTotal->setText(FormatoNumero(Dinero(), kMoneda));
    txtAhorro->setText(FormatoNumero(Dinero(), kMoneda));
    txtPuntos->setText(QStringLiteral("0"));
    txtTLetras->clear();
    txtTotalPeso->setText(QStringLiteral("0"));
    lblArticulos->clear();
    lblPAcum->hide();
    reiniciarConclusion();
    limpiarEntrada();
}

// Redraws the grid only; the figure boxes change when `mostrar` runs, as it does from
// `CalcularTotales`.
void frmVentas::CalcularLinea()
{
    venta_.CalcularLinea();
    modelo_->refrescar();
}

int frmVentas::BuscarLinea(int IdProducto, int IdDerivado, double IdTipo)
{
    return venta_.BuscarLinea(IdProducto, IdDerivado, IdTipo);
}

void frmVentas::CalcularTotales()
{
    // The namespace is needed: inside the class the plain name means this same method. The text
    // returned is shown as the message.
    mostrar(ventas::CalcularTotales(venta_));
}

// The screen is refreshed whether or not the line was written, so a refusal still shows its
// message. Only a written line moves the focus, back to a product box for the next item.
void frmVentas::Producto(int lnIdP, double inCant, int IdPrecio, int tipo, bool blNoEditable, Dinero PrecioDirecto,
                         const QString& Notas)
{
    leerCampos();
    QString aviso;
    const bool escrita = lineas_.Producto(lnIdP, inCant, IdPrecio, tipo, blNoEditable, PrecioDirecto, Notas, &aviso);
    mostrar(aviso);
    if (!escrita) return;
    // An authorised station with a register number and `blCajaVentas` off goes on in
    // `txtProductoF`. If that box is not visible the focus stays where it is; it does not fall
    // back to `txtProducto`.
    if (blEquipoAutorizado && inCaja != 0 && !blCajaVentas) {
        if (txtProductoF->isVisible()) txtProductoF->setFocus();
    } else if (txtProducto->isEnabled() && txtProducto->isVisible()) {
        txtProducto->setFocus();
    }
}

void frmVentas::Derivado(int lnIdP, int lnIdD, double inCant, int IdPrecio, Dinero PrecioDirecto, const QString& Notas)
{
    leerCampos();
    QString aviso;
    lineas_.Derivado(lnIdP, lnIdD, inCant, IdPrecio, PrecioDirecto, Notas, &aviso);
    mostrar(aviso);
}

void frmVentas::ValidarExistencia(int IdProducto, double Cantidad, int IdTipo, double Adicional)
{
    leerCampos();
    lineas_.ValidarExistencia(IdProducto, Cantidad, IdTipo, Adicional);
}

void frmVentas::ValidarExistenciaDerivado(int IdProducto, int IdDerivado, double Cantidad)
{
    leerCampos();
    lineas_.ValidarExistenciaDerivado(IdProducto, IdDerivado, Cantidad);
}

// `IdDerivado` and `CMin` are passed by reference, so the caller must expect either to come back
// changed.
Dinero frmVentas::ObtenerPrecio(int IdProSer, int& IdDerivado, int IdTipo, int IdPrecio, int& CMin)
{
    const Dinero r = precio_.ObtenerPrecio(IdProSer, IdDerivado, IdTipo, IdPrecio, CMin);
    // Told of a price that cannot apply, the user is back in the grid.
    if (mshVenta->isVisible() && blCamposHabilitados) mshVenta->setFocus();
    return r;
}

Dinero frmVentas::PrecioDeLista(int IdPrecio)
{
    return precio_.PrecioDeLista(IdPrecio);
}

void frmVentas::RecalcularPrecios()
{
    mostrar(precio_.RecalcularPrecios());
}

void frmVentas::TotalColeccion(qint64 IdColeccion, int CantidadAnterior, int CantidadNueva)
{
    lineas_.TotalColeccion(IdColeccion, CantidadAnterior, CantidadNueva);
    modelo_->refrescar();
}

// Rebuilds the whole table on each call. The result tells whether there is at least one price, and
// then the first row is made current.
bool frmVentas::CargarPrecios(int IdTipo, int IdProSer, int IdDerivado)
{
    const auto filas = precio_.CargarPrecios(IdTipo, IdProSer, IdDerivado);
    const QStringList titulos{QStringLiteral("IdPrecio"), QStringLiteral("IdProducto"), QStringLiteral("IdTipo"),
                              QStringLiteral("Precio"), QStringLiteral("Nombre"), QStringLiteral("Tipo Cliente"),
                              QStringLiteral("Min."), QStringLiteral("Pred."), QStringLiteral("F.Pago"),
                              QStringLiteral("Cambio_Datos")};
    // `clear` drops the header texts along with the cells, so they are set again on every load.
    dgrPrecios->clear();
    dgrPrecios->setColumnCount(int(titulos.size()));
    dgrPrecios->setHorizontalHeaderLabels(titulos);
    dgrPrecios->setRowCount(int(filas.size()));
    // Client types are read once into a map, which spares a query per price. An id not found in it
    // leaves its cell blank.
    QHash<int, QString> tipos;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipoC, Cliente FROM TipoClientes"));
    while (q.next()) tipos.insert(q.value(0).toInt(), q.value(1).toString());
    for (int r = 0; r < int(filas.size()); ++r) {
        const lista::FilaPrecio& f = filas[size_t(r)];
        const QString pago = f.tipoPago == 1 ? QStringLiteral("Contado") : f.tipoPago == 2 ? QStringLiteral("Crédito")
                                                                                          : QStringLiteral("Cualquier");
        // The order must match `titulos`, column by column. A price without a value gives a blank
        // cell, and the last column is left empty.
        const QStringList celdas{QString::number(f.idPrecio), QString::number(f.idProSer), QString::number(f.idTipo),
                                 f.precio ? FormatoNumero(*f.precio, kMoneda) : QString(), f.descripcion,
                                 tipos.value(f.idTipoC), TextoNumero(f.cMin), QString::number(f.pred), pago, QString()};
        for (int c = 0; c < int(celdas.size()); ++c) dgrPrecios->setItem(r, c, new QTableWidgetItem(celdas[c]));
    }
    if (!filas.empty()) dgrPrecios->setCurrentCell(0, 0);
    return !filas.empty();
}

// Callers should go by the result and not by the row count: a product without presentations still
// leaves one row in the table.
bool frmVentas::CargarDerivados(int IdProducto)
{
    mshDerivados->clear();
    mshDerivados->setColumnCount(4);
    mshDerivados->setRowCount(0);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDerivado, Derivado, Cantidad, IdProducto FROM Derivados "
                                             "WHERE IdProducto = ? ORDER BY Cantidad"),
                              {IdProducto});
    while (q.next()) {
        const int r = mshDerivados->rowCount();
        mshDerivados->insertRow(r);
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(TextoValor(q.value(c)));
            item->setTextAlignment(c == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
            mshDerivados->setItem(r, c, item);
        }
    }
    const bool hay = mshDerivados->rowCount() > 0;
    if (!hay) {
        // Nothing to offer: one blank row under an empty header.
        mshDerivados->setColumnCount(0);
        mshDerivados->setRowCount(1);
        return false;
    }
    mshDerivados->setHorizontalHeaderLabels({QString(), QStringLiteral("Derivado"), QStringLiteral("Cantidad"), QString()});
    // The two ids stay in the cells, where code can still read them; only the name and the
    // quantity are shown.
    mshDerivados->setColumnHidden(0, true);
    mshDerivados->setColumnHidden(3, true);
    mshDerivados->setColumnWidth(1, 4000 / 15);
    mshDerivados->setColumnWidth(2, 1200 / 15);
    return true;
}

bool frmVentas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == fmeDetalleVenta && evento->type() == QEvent::Resize) colocarDetalle();
    if (objeto == txtSubTotal1 && evento->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Tested on release, so Ctrl must still be down when F2 comes up, and the exact comparison
        // leaves out Ctrl+Shift+F2. A match is consumed; a resize goes on to the base class.
        if (k->key() == Qt::Key_F2 && k->modifiers() == Qt::ControlModifier) {
            teclaCosto();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Ctrl+F2 on the subtotal: the total cost, for a supervisor only.
void frmVentas::teclaCosto()
{
    if (!AutorizarAcceso(1)) return;
    blTeclasActivas = false;
    // Filled here because `mostrar` skips this box while it is hidden. The total is the one from
    // the last calculation.
    txtCosto->setText(FormatoNumero(venta_.totales.costo, kMoneda));
    txtCosto->show();
    // Both boxes share a layout cell and the subtotal is not hidden, so the cost has to be lifted
    // above it.
    txtCosto->raise();
    lblSubTotal->setText(QStringLiteral("Costo Total"));
    txtCosto->setFocus();
}

void RegistrarPantallaVentas()
{
    // Each creator returns a new window without a parent. Only the plain name gets a reopening
    // handler; the reprint entry has its own creator, which sets the mode before the window is
    // built.
    RegistrarPantalla(QStringLiteral("frmVentas"), [] { return new frmVentas; });
    RegistrarReapertura(QStringLiteral("frmVentas"), [](QWidget* w) {
        if (auto* v = qobject_cast<frmVentas*>(w)) v->Reabrir();
    });
    RegistrarPantalla(QStringLiteral("frmVentas:reimpresion"), [] { return frmVentas::Reimpresion(); });
}

} // namespace zelbo
