/*
 * Charges the sales that wait in the queue: a list shows them, and the chosen one fills the rest
 * of the screen. CargarCola reads the queue into rsCola and picks the first sale, and CargarVenta
 * then loads it from there and from the database. Handlers that would also react to changes made
 * by code are held back by cargando_ while the screen starts, and by a signal blocker later. An
 * enabled btnAceptar means the sale can still be charged; the menu and the station notices go by
 * it. blMenuEsc says whether Esc opens the menu or is left to an open note.
 */
#include "sales/frmCaja.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "devices/ImpresoraRecibos.h"
#include "sales/ControlesCaja.h"
#include "sales/DetalleDocumento.h"
#include "shell/frmMnu.h"
#include "ui/Aplicacion.h"
#include "ui/AvisosRed.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/TextoLayout.h"
#include "ui/frmMenu.h"
#include "ui/CampoNumero.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zelbo {

namespace {

// Section of this screen's settings, also the first part of the subkey that subclave builds.
const QString kCaja = QStringLiteral("Caja");

} // namespace

frmCaja::frmCaja(QWidget* parent) : MarcoDocumento(QStringLiteral("frmCaja"), kCaja, parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: the key table takes btnAceptar and cargar fills the controls, so all of
    // them must exist first.
    construir();
    llenarTeclas();
    Preparar();
    cargar();
}

frmCaja::~frmCaja()
{
    // The raw printer is shared with the other printing screens: only this screen's use ends.
    if (impresoraAbierta_) CerrarImpresoraDirecta();
}

// Builds the controls and connects them last, when all exist. The queue takes column 0 of the
// layout and the sale columns 1 to 3; the controls outside the layout are hidden here.
void frmCaja::construir()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    caja::Rotulo(this, "lblPalvek", QStringLiteral("Zelbo 7"))->hide();

    dltEnCola = caja::Control<QListWidget>(this, "dltEnCola");
    btnAdd = caja::Control<QPushButton>(this, "btnAdd");
    btnAdd->setText(QStringLiteral("F5"));
    btnAdd->setToolTip(QStringLiteral("Cargar Ventas en espera (F5)"));
    lblCargar = caja::Rotulo(this, "lblCargar", QStringLiteral("Cargar ventas en espera(F5)"));
    chkOrdenInverso = caja::Control<QCheckBox>(this, "chkOrdenInverso");
    chkOrdenInverso->setText(QStringLiteral("Orden inverso"));
    g->addWidget(dltEnCola, 1, 0, 8, 1);
    g->addWidget(btnAdd, 9, 0);
    g->addWidget(lblCargar, 10, 0);
    g->addWidget(chkOrdenInverso, 11, 0);

    txtCliente = caja::Control<QLineEdit>(this, "txtCliente", "1,3,Cliente,0");
    txtNit = caja::Control<QLineEdit>(this, "txtNit", "1,3,Nit,0");
    dtpFecha = caja::Control<QDateEdit>(this, "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dcbDocRg = caja::Control<QComboBox>(this, "dcbDocRg", "1,3,Documento,0");
    txtDocRg = caja::Control<QLineEdit>(this, "txtDocRg", "1,3,NDoc,0");
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    g->addWidget(txtCliente, 1, 1, 1, 2);
    g->addWidget(txtNit, 1, 3);
    g->addWidget(dtpFecha, 2, 1);
    g->addWidget(dcbDocRg, 2, 2);
    g->addWidget(txtDocRg, 2, 3);

    lblDetalle = caja::Rotulo(this, "lblDetalle",
                        QStringLiteral("Cantidad            Descripción                        Precio U.     Importe"));
    // The 15 columns are those ponerLinea fills; cargar leaves only columns 0, 1, 2 and 4 with a
    // width.
    mshVenta = caja::Rejilla(this, "mshVenta", 15,
                       "2,11,Cantidad,0;2,11,Descripción,1;2,11,PrecioU,2;2,115,SMPrecioU,2;2,11,Monto,4;2,115,SMMonto,4;"
                       "2,11,Código,14");
    g->addWidget(lblDetalle, 3, 1, 1, 3);
    g->addWidget(mshVenta, 4, 1, 4, 3);
    caja::CabeceraDetalle(*mshVenta, *lblDetalle);

    txtSubTotal1 = caja::Control<QLineEdit>(this, "txtSubTotal1", "1,25,SubTotal,0;1,35,SMSubTotal,0");
    txtDesc = caja::Control<QLineEdit>(this, "txtDesc", "1,25,Descuento,0;1,35,SMDescuento,0");
    txtTotal = caja::Control<QLineEdit>(this, "txtTotal", "1,25,Total,0;1,35,SMTotal,0");
    for (QLineEdit* t : {txtSubTotal1, txtDesc, txtTotal}) t->setReadOnly(true);
    g->addWidget(caja::Rotulo(this, "lblSubTotal", QStringLiteral("Sub-total")), 8, 1);
    g->addWidget(txtSubTotal1, 8, 2);
    g->addWidget(caja::Rotulo(this, "lblDesc", QStringLiteral("Descuento")), 9, 1);
    g->addWidget(txtDesc, 9, 2);
    g->addWidget(caja::Rotulo(this, "lblTotal", QStringLiteral("Total")), 10, 1);
    g->addWidget(txtTotal, 10, 2);
    lblTotalCliente = caja::Rotulo(this, "lblTotalCliente", QStringLiteral("Total Cliente"));
    txtTotalCliente = caja::Control<QLineEdit>(this, "txtTotalCliente");
    txtTotalCliente->setReadOnly(true);
    g->addWidget(lblTotalCliente, 11, 1);
    g->addWidget(txtTotalCliente, 11, 2);
    lblTotalPeso = caja::Rotulo(this, "lblTotalPeso", QStringLiteral("Peso"));
    txtTotalPeso = caja::Control<QLineEdit>(this, "txtTotalPeso", "1,3,TotalPeso,0");
    txtTotalPeso->setReadOnly(true);
    g->addWidget(lblTotalPeso, 8, 3);
    g->addWidget(txtTotalPeso, 9, 3);
    lblResolucion = caja::Rotulo(this, "lblResolucion", QString(), "1,2,Resolución,0");
    lblAviso = caja::Rotulo(this, "lblAviso", QString());
    lblAviso->hide();
    lblFormaPago = caja::Rotulo(this, "lblFormaPago", QString(), "1,2,FormaPago,0");
    lblFechaPago = caja::Rotulo(this, "lblFechaPago", QString(), "#1,2,FechaPago,0;1,24,dd/mm/yy(FP),0");
    lblNotas = caja::Rotulo(this, "lblNotas", QStringLiteral("Observaciones: F7 / Por Producto: +"));
    g->addWidget(lblResolucion, 12, 1, 1, 3);
    g->addWidget(lblAviso, 13, 1, 1, 3);
    g->addWidget(lblFormaPago, 10, 3);
    g->addWidget(lblFechaPago, 11, 3);
    g->addWidget(lblNotas, 14, 1, 1, 3);
    txtNotasG = caja::Control<QLineEdit>(this, "txtNotasG", "1,3,NotasVenta,0");
    g->addWidget(txtNotasG, 15, 1, 1, 3);
    txtNotas = caja::Control<QLineEdit>(mshVenta, "txtNotas");
    txtDescripcion = caja::Control<QLineEdit>(mshVenta, "txtDescripcion");
    txtMsg = caja::Control<QLineEdit>(mshVenta, "txtMsg");
    txtMsg->setReadOnly(true);

    txtNombres = caja::Control<QLineEdit>(this, "txtNombres", "1,3,Nombres,0");
    txtApellidos = caja::Control<QLineEdit>(this, "txtApellidos", "1,3,Apellidos,0");
    txtDireccion = caja::Control<QLineEdit>(this, "txtDireccion", "1,3,Dirección,0");
    txtTelefono = caja::Control<QLineEdit>(this, "txtTelefono", "1,3,Telefono,0");
    txtCodigo = caja::Control<QLineEdit>(this, "txtCodigo", "1,3,CodCliente,0");
    mshCliente = caja::Rejilla(this, "mshCliente", 1, "2,11,Cliente,0");
    mshDireccion = caja::Rejilla(this, "mshDireccion", 1, "2,11,Direccion,0");
    mshCampos = caja::Rejilla(this, "mshCampos", 1);
    dcbVendedor = caja::Control<QComboBox>(this, "dcbVendedor", "1,3,Vendedor,0");
    txtCodigoV = caja::Control<QLineEdit>(this, "txtCodigoV", "1,3,CodigoV,0");
    txtUsuario = caja::Control<QLineEdit>(this, "txtUsuario", "1,3,Usuario,0");
    txtUsuarioVenta = caja::Control<QLineEdit>(this, "txtUsuarioVenta", "1,3,UsuarioVenta,0");
    txtTLetras = caja::Control<QLineEdit>(this, "txtTLetras", "1,3,TotalenLetras,0");
    txtAhorro = caja::Control<QLineEdit>(this, "txtAhorro", "1,25,Ahorro,0;1,35,SMAhorro,0");
    txtVuelto = caja::Control<QLineEdit>(this, "txtVuelto");
    // These fields keep their values without showing them. txtNotasG comes back for a sale with
    // notes or on F7.
    for (QWidget* w : std::initializer_list<QWidget*>{txtNotasG, txtNotas, txtDescripcion, txtMsg, txtNombres, txtApellidos,
                                                       txtDireccion, txtTelefono, txtCodigo, mshCliente, mshDireccion, mshCampos,
                                                       dcbVendedor, txtCodigoV, txtUsuario, txtUsuarioVenta, txtTLetras,
                                                       txtAhorro, txtVuelto})
        w->hide();

    btnAceptar = caja::Control<QPushButton>(this, "btnAceptar");
    btnAceptar->setText(QStringLiteral("Aceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnNuevo = caja::Control<QPushButton>(this, "btnNuevo");
    btnNuevo->setText(QStringLiteral("Nuevo"));
    btnNuevo->setToolTip(QStringLiteral("Nuevo (Ctrl+N)"));
    btnPrint = caja::Control<QPushButton>(this, "btnPrint");
    btnPrint->setText(QStringLiteral("Imprimir"));
    chkQuib = caja::Control<QCheckBox>(this, "chkQuib");
    g->addWidget(btnAceptar, 16, 1);
    g->addWidget(btnNuevo, 16, 2);
    g->addWidget(btnPrint, 16, 3);
    g->addWidget(chkQuib, 17, 3);

    connect(btnAdd, &QPushButton::clicked, this, &frmCaja::CargarCola);
    // cargar sets this box from the saved setting; without the test that would read the queue
    // before the screen is ready.
    connect(chkOrdenInverso, &QCheckBox::toggled, this, [this] {
        if (!cargando_) CargarCola();
    });
    connect(btnNuevo, &QPushButton::clicked, this, &frmCaja::btnNuevo_Click);
    connect(btnAceptar, &QPushButton::clicked, this, &frmCaja::CobrarVenta);
    connect(btnPrint, &QPushButton::clicked, this, &frmCaja::btnPrint_Click);
    // Sent for clicks only, not when setCurrentRow moves the selection, which is why CargarCola
    // calls CargarVenta itself.
    connect(dltEnCola, &QListWidget::itemClicked, this, [this] { CargarVenta(); });
    // This signal also comes when code changes the index. Loading a sale therefore blocks it and
    // calls CambiarDocumento directly, so that it runs once.
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando_) CambiarDocumento();
    });
    // A number the cashier typed is his: it is refused, not replaced, when another sale holds it.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { numeroDelContador_ = false; });
}

// First filling of the screen. Widths and settings come first, then the register's resolution and
// the documents, and then the queue, whose first sale is loaded with all of that in place.
void frmCaja::cargar()
{
    cargando_ = true;
    const int anchos[] = {1350, 5550, 1500, 1, 1800};
    // Dividing by 15 gives pixels: 1350 becomes 90 and 5550 becomes 370, while 1 becomes 0 and
    // hides the discount. Columns 5 to 14 get no width, as they only carry ids and data for other
    // methods.
    for (int c = 0; c < 15; ++c) mshVenta->setColumnWidth(c, c < 5 ? anchos[c] / 15 : 0);
    // The description gives way, so that "Precio U." and "Importe" always show whole.
    mshVenta->horizontalHeader()->setMinimumSectionSize(0);
    mshVenta->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    const int descripcionMinima = 120;
    // The minimum is frame and scroll bar, plus 120 for the description and 90 + 100 + 120 for the
    // fixed columns, 430 besides the first two. At that width no column is cut, so the horizontal
    // scroll bar can stay off.
    int minimo = 2 * mshVenta->frameWidth() + mshVenta->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + descripcionMinima;
    for (int c : {0, 2, 4}) minimo += anchos[c] / 15;
    mshVenta->setMinimumWidth(minimo);
    mshVenta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An empty setting takes the default after it, so neither text is left empty for opening the
    // drawer.
    if (blCashDrawerGen) {
        stModoGaveta = LeerRegistro(QStringLiteral("Mode"), 3, QStringLiteral("Ventas"));
        if (stModoGaveta.isEmpty()) stModoGaveta = QStringLiteral("COM1:9600,N,8,1");
        stEcoGaveta = LeerRegistro(QStringLiteral("Echo"), 3, QStringLiteral("Ventas"));
        if (stEcoGaveta.isEmpty()) stEcoGaveta = QStringLiteral("[[");
    }
    // On such a register the number comes from an authorised range: the cashier cannot type it,
    // and without a range the screen closes itself.
    if (blEquipoAutorizado && inCaja != 0) {
        chkQuib->hide();
        btnPrint->hide();
        txtDocRg->setReadOnly(true);
        blCerrar = false;
        // NULL means no range, like 0.
        inIdResolucion = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("Cajas"), QStringLiteral("IdResolucion"),
                                                           QStringLiteral("IdCaja = ?"), {int(inCaja)})));
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Resolucion, Fecha, Del, Al, Serie FROM Resoluciones WHERE IdResolucion = ?"),
                                  {inIdResolucion});
        if (inIdResolucion != 0 && q.next()) {
            stResolucion = q.value(0).toString();
            stFechaResolucion = TextoFecha(LeerFecha(q.value(1)));
            // Last number of the range, from which activar counts the documents left.
            lnAlResolucion = q.value(3).toLongLong();
            stRangoResolucion = QStringLiteral("Del ") + q.value(2).toString() + QStringLiteral(" Al ") + q.value(3).toString();
            stSerie = q.value(4).toString();
            lblResolucion->setText(QStringLiteral("Autorizado según Resolución No. ") + stResolucion + QStringLiteral(" del ") +
                                   stFechaResolucion + (stSerie.isEmpty() ? QString() : QStringLiteral(" Serie ") + stSerie) +
                                   QLatin1Char(' ') + stRangoResolucion);
        } else {
            // A range the register names but that does not exist is no range either.
            MostrarMensaje(QStringLiteral("No hay Resolución asignada. "), Estilo::Critico, QStringLiteral("Ventas"));
            // Only noted here, as the window is still being built; activar closes it once it is
            // shown.
            blCerrar = true;
        }
    }
    LlenarDocumentos();
    chkOrdenInverso->setChecked(Val(LeerRegistro(QStringLiteral("OrdenI"), 3, kCaja)) != 0);
    PonerNombreEmpresa();
    txtUsuario->setText(
        mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("Nombre"), QStringLiteral("IdUsuario = ?"), {sgIdUsuario}));
    // The custom fields come before the first sale is loaded, so that it shows them too.
    caja::ConstruirCampos(*mshCampos);
    cargando_ = false;
    LimpiarPantalla();
    CargarCola();
    IniciarAvisosEstacion();
    // A notice during a charge, or while a charged sale waits to be printed, reloads nothing.
    SuscribirAvisoEstacion(this, QStringLiteral("ACAJA"), [this] {
        if (!blOcupado && btnAceptar->isEnabled()) CargarCola();
    });
    recibo.blFormatoLeido = false;
    if (blImpresoraGen) {
        // The printer's name is kept per document under Ventas, not under Caja, so it is read
        // after the combo has its document.
        const QString impresora = LeerRegistro(QStringLiteral("Printer"), 3, QStringLiteral("Ventas\\") + dcbDocRg->currentText());
        // Remembered so that the destructor closes the printer only if this screen opened it.
        impresoraAbierta_ = AbrirImpresoraDirecta(impresora);
        if (!impresoraAbierta_)
            MostrarMensaje(QStringLiteral("No se reconoce el nombre de la impresora."), Estilo::SoloAceptar, QString());
    }
}

// Comes each time the window is shown, also when it is restored, so activar has to bear being
// repeated.
void frmCaja::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    activar();
}

void frmCaja::activar()
{
    lblTotalPeso->setVisible(blPesoDeProductos);
    txtTotalPeso->setVisible(blPesoDeProductos);
    if (!(blEquipoAutorizado && inCaja != 0)) return;
    if (blCerrar) {
        // Closing waits for the event loop, because the window is still inside its own show event
        // and closing also gets it deleted. The timer is dropped if the screen goes first.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    const qint64 numero = txtDocRg->text().trimmed().toLongLong();
    // With a range up to 1000 the notice starts at number 950 and says 51 are left, since 950
    // itself is counted. A number that cannot be read counts as 0.
    if (numero >= lnAlResolucion - 50) {
        lblAviso->setText(QStringLiteral("El rango autorizado de Facturas concluye en ") + QString::number(lnAlResolucion) +
                          QStringLiteral(". Faltan ") + QString::number(lnAlResolucion + 1 - numero) +
                          QStringLiteral(" Factura(s). "));
        lblAviso->show();
    }
}

// Saves what the next start reads back: cargar the order of the queue, DocumentoPredeterminado the
// id of the document.
void frmCaja::closeEvent(QCloseEvent* e)
{
    GuardarRegistro(QStringLiteral("OrdenI"), chkOrdenInverso->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), 3, kCaja);
    GuardarRegistro(QStringLiteral("DocumentoRg"), QString::number(dcbDocRg->currentData().toInt()), 3, kCaja);
    QWidget::closeEvent(e);
}

int frmCaja::VentaElegida() const
{
    const QListWidgetItem* i = dltEnCola->currentItem();
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

void frmCaja::CargarCola()
{
    // If the query fails the method ends here, and the list and the sale on the screen stay as
    // they were.
    if (!AtenderErrores([this] { rsCola = caja::LeerCola(inCaja, chkOrdenInverso->isChecked()); })) return;
    const QSignalBlocker b(dltEnCola);
    dltEnCola->clear();
    for (const caja::FilaCola& f : rsCola) {
        auto* i = new QListWidgetItem(f.nombreCompleto, dltEnCola);
        i->setData(Qt::UserRole, f.idVenta);
    }
    // A reload goes back to the first sale, whichever was chosen before. With an empty queue
    // VentaElegida gives 0 and CargarVenta leaves the fields alone.
    if (!rsCola.empty()) dltEnCola->setCurrentRow(0);
    CargarVenta();
}

// The row must already exist, as cargarVenta sizes the grid first. Column numbers are this grid's
// own and match Col only in part: here 11 is the weight and 13 the notes, while there 11 is the
// cost and 13 the weight.
void frmCaja::ponerLinea(int fila, const caja::LineaGuardada& l)
{
    const QString c[15] = {l.cantidad, l.descripcion, l.precio, l.descuento, l.monto,
                           QString::number(l.idProSer), QString::number(l.idDerivado), QString::number(l.idTipo), QString(),
                           QString(), l.descripcionLarga, l.peso, QString(), l.notas, l.codigo};
    for (int k = 0; k < 15; ++k) mshVenta->setItem(fila, k, new QTableWidgetItem(c[k]));
    mshVenta->item(fila, 0)->setTextAlignment(Qt::AlignCenter);
    mshVenta->item(fila, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mshVenta->item(fila, 4)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void frmCaja::CargarVenta()
{
    // A sale not wholly loaded cannot be charged: its figures on the screen may be another's.
    if (!AtenderErrores([this] { cargarVenta(); })) btnAceptar->setEnabled(false);
}

// The order counts: the document comes before the client, whose texts are fitted to its layout,
// the lines before the totals, and the series before PrepararDetalleDoc, so that they are in the
// grid when the detail is fitted.
void frmCaja::cargarVenta()
{
    const int idVenta = VentaElegida();
    if (idVenta == 0) return;
    int idMov = 0;
    for (const caja::FilaCola& f : rsCola) {
        if (f.idVenta != idVenta) continue;
        lnIdCliente = f.idCliente;
        cyDescuento = f.descuento;
        // A sale with document 1 gets the default document; with another id it keeps its own.
        if (f.idDocRg != 1) {
            const int i = dcbDocRg->findData(f.idDocRg);
            if (i >= 0) {
                // Blocked so that CambiarDocumento runs once, by the call below, which also covers
                // an index that did not change.
                const QSignalBlocker b(dcbDocRg);
                dcbDocRg->setCurrentIndex(i);
            }
            // Its own document's print settings, also for a sale that is already numbered.
            CambiarDocumento();
        } else {
            DocumentoPredeterminado();
        }
        txtNotasG->setText(f.valor1);
        txtNotasG->setVisible(!f.valor1.isEmpty());
        const QString usuario = mdlPrincipal::ObtenerDato(QStringLiteral("Movimientos"), QStringLiteral("IdUsuario"),
                                                          QStringLiteral("IdMov = ?"), {f.idMov});
        txtUsuarioVenta->setText(mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("Usuario"),
                                                           QStringLiteral("IdUsuario = ?"), {int(Val(usuario))}));
        idMov = f.idMov;
        break;
    }
    // A client that is not in the table is shown as the final consumer, 0.
    DatosCliente(mdlPrincipal::ExisteRegistro(QStringLiteral("Clientes"), QStringLiteral("IdCliente = ?"), {lnIdCliente}) ? lnIdCliente
                                                                                                                           : 0);
    const std::vector<caja::LineaGuardada> lineas = caja::LineasGuardadas(idVenta, caja::Pantalla::Caja);
    // At least one row remains, so its old texts have to be cleared or a sale without lines would
    // show the previous one's.
    mshVenta->clearContents();
    mshVenta->setRowCount(std::max<int>(1, int(lineas.size())));
    for (int i = 0; i < int(lineas.size()); ++i) ponerLinea(i, lineas[std::size_t(i)]);
    txtDesc->setText(FormatoNumero(cyDescuento > Dinero() ? cyDescuento : Dinero(), QStringLiteral("0.00")));
    CalcularTotales();
    txtTotalCliente->hide();
    lblTotalCliente->hide();
    // Adds up what this client has waiting in the queue; client 1, the final consumer, is left
    // out. If this sale is 120.00 and another 80.00, the field shows 200.00; when the sum equals
    // this total there is nothing more to tell and it stays hidden. The comparison needs
    // CalcularTotales to have filled txtTotal.
    const QVariant suma = ValorSql(QStringLiteral("SELECT SUM(Monto) FROM VWVentasEnCola WHERE IdCliente <> 1 AND IdCliente = ?"),
                                   {lnIdCliente});
    if (suma.isValid() && !suma.isNull() && Dinero::desdeVariant(suma) != monto(txtTotal)) {
        txtTotalCliente->setText(FormatoNumero(Dinero::desdeVariant(suma), QStringLiteral("0.00")));
        txtTotalCliente->show();
        lblTotalCliente->show();
    }
    if (blNumerosDeSerie) AnotarSeries(idMov);
    PrepararDetalleDoc();
}

// Shows a client and sets lnIdCliente. 0 asks for the final consumer, whose id is 1, and
// MenuAcciones turns 1 into 0 for that reason. An id without a row leaves the name and address
// fields as they are.
void frmCaja::DatosCliente(int IdCliente)
{
    if (IdCliente == 0) {
        txtCliente->setText(QStringLiteral("Consumidor final"));
        txtNit->setText(QStringLiteral("C/F"));
        for (QLineEdit* t : {txtNombres, txtApellidos, txtDireccion, txtTelefono}) t->clear();
        mdlPrincipal::AjustarTextoEnGrid(QString(), QString(), *mshCliente);
        mdlPrincipal::AjustarTextoEnGrid(QString(), QString(), *mshDireccion);
        lnIdCliente = 1;
        return;
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombres, Apellidos, Tel, Direccion, Nit, Codigo, IdCliente FROM Clientes "
                                             "WHERE IdCliente = ?"),
                              {IdCliente});
    if (q.next()) {
        txtCliente->setText(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
        txtNombres->setText(q.value(0).toString());
        txtApellidos->setText(q.value(1).toString());
        txtTelefono->setText(q.value(2).toString());
        txtDireccion->setText(q.value(3).toString());
        txtNit->setText(q.value(4).toString());
        txtCodigo->setText(q.value(5).toString());
        lnIdCliente = q.value(6).toInt();
    }
    // The seller belongs to the sale, not to the client, so it is looked up by the chosen queue
    // entry.
    CargarVendedores(VentaElegida());
    // Name and address are fitted into the hidden grids by the layout of the current document, so
    // the fields must be filled and the document chosen by now.
    mdlPrincipal::AjustarTextoEnGrid(ajustes.stArchivoFormato, txtNombres->text(), *mshCliente);
    mdlPrincipal::AjustarTextoEnGrid(ajustes.stArchivoFormato, txtDireccion->text(), *mshDireccion);
    // A field this client has no value for shows empty, not the previous client's value.
    caja::PonerCampos(*mshCampos, lnIdCliente);
}

void frmCaja::CargarVendedores(int IdVenta)
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT VentasVendedor.IdVendedor, Nombres || ' ' || Apellidos, Codigo FROM Vendedores "
                                             "JOIN VentasVendedor ON Vendedores.IdVendedor = VentasVendedor.IdVendedor "
                                             "WHERE IdVenta = ? ORDER BY Nombres, Apellidos, VentasVendedor.IdVendedor"),
                              {IdVenta});
    dcbVendedor->clear();
    // Only the first seller by name is shown when a sale has several. Without one, the entry
    // "(Ninguno)" with id 0 keeps the combo from being empty.
    if (q.next()) {
        dcbVendedor->addItem(q.value(1).toString(), q.value(0).toInt());
        txtCodigoV->setText(q.value(2).toString());
    } else {
        dcbVendedor->addItem(QStringLiteral("(Ninguno)"), 0);
        txtCodigoV->setText(QStringLiteral("0"));
    }
    dcbVendedor->setCurrentIndex(0);
}

// Takes the document named in stDocPredCaja or, if none is set, the one saved when the screen last
// closed; if that is not in the list, document 1.
void frmCaja::DocumentoPredeterminado()
{
    int i = -1;
    if (stDocPredCaja != QLatin1String("(Ninguno)") && !stDocPredCaja.isEmpty()) {
        i = dcbDocRg->findText(stDocPredCaja);
    } else {
        i = dcbDocRg->findData(int(Val(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kCaja))));
    }
    if (i < 0) i = dcbDocRg->findData(1);
    {
        const QSignalBlocker b(dcbDocRg);
        dcbDocRg->setCurrentIndex(i);
    }
    CambiarDocumento();
}

void frmCaja::MenuAcciones()
{
    const bool abierta = btnAceptar->isEnabled();
    QVariantList opciones;
    if (abierta)
        opciones = {QStringLiteral("&Ventas en Espera"), 0, QStringLiteral("&Ingresar Pago"), 1, QStringLiteral("&Imprimir"), 2,
                    QStringLiteral("Imprimir Cliente Final"), 4, QStringLiteral("&Salir"), 3};
    else
        opciones = {QStringLiteral("&Continuar"), 0, QStringLiteral("&Imprimir"), 2, QStringLiteral("Imprimir Cliente Final"), 4,
                    QStringLiteral("&Salir"), 3};
    // Answer 0 means two things: read the queue again while the sale is open, go on to the next
    // sale once it is charged.
    switch (ElegirOpcion(this, opciones)) {
    case 0:
        if (abierta) CargarCola();
        else btnNuevo_Click();
        break;
    case 1: CobrarVenta(); break;
    case 2: btnPrint_Click(); break;
    case 3: close(); break;
    case 4: {
        // Prints once with another client's data. DatosCliente overwrites lnIdCliente and the
        // fields, so the old id is kept and both are put back after printing; on -1 nothing is
        // printed.
        lnIdClienteAnt = lnIdCliente;
        const int elegido = BuscarCliente();
        if (elegido == -1) {
            lnIdCliente = lnIdClienteAnt;
            break;
        }
        DatosCliente(elegido == 1 ? 0 : elegido);
        btnPrint_Click();
        lnIdCliente = lnIdClienteAnt;
        DatosCliente(lnIdCliente == 1 ? 0 : lnIdCliente);
        break;
    }
    default: break;
    }
}

// Leaves the sale on the screen and loads the first one waiting. The grid and the queue are
// enabled again in case they were locked.
void frmCaja::btnNuevo_Click()
{
    LimpiarPantalla();
    mshVenta->setEnabled(true);
    dltEnCola->setEnabled(true);
    dltEnCola->setFocus();
    CargarCola();
}

// blMenuEsc goes back to true, so the next Esc opens the menu instead of ending a note.
void frmCaja::cerrarNota(QLineEdit* caja)
{
    caja->hide();
    blMenuEsc = true;
    mshVenta->setFocus();
}

void frmCaja::llenarTeclas()
{
    // Ctrl+F10 charges the sale with documents.
    const auto cobrar = [this](bool conDocumentos) {
        // The flag is set before the charge, so that each key starts from its own value and none
        // is left from an earlier try.
        blPagoConDocs = conDocumentos;
        CobrarVenta();
    };
    teclas.al(Qt::Key_F10, Qt::ControlModifier, [this, cobrar] { if (btnAceptar->isEnabled()) cobrar(true); });
    TeclasDocumento(btnAceptar, [cobrar] { cobrar(false); }, Qt::Key_N, [this] { btnNuevo_Click(); })
        .al(Qt::Key_F5, [this] { CargarCola(); })
        .al(Qt::Key_Escape, [this] {
            // false leaves Esc unhandled, so that eventFilter can end the open note with it.
            if (!blMenuEsc) return false;
            MenuAcciones();
            return true;
        })
        .al(Qt::Key_F4, [] { Mnu().subHrCc_Click(); })
        .al(Qt::Key_F7, [this] {
            blMenuEsc = false;
            txtNotasG->show();
            txtNotasG->setFocus();
            txtNotasG->end(false);
        })
        .al(Qt::Key_P, Qt::ControlModifier, [this] {
            // isHidden tells the control's own state, whatever the window's, so this key brings
            // back what cargar hid and hides it again.
            chkQuib->setVisible(chkQuib->isHidden());
            btnPrint->setVisible(btnPrint->isHidden());
        });
}

// The description editor is hidden on losing the focus before anything else, so it happens in any
// case. Then the base class gets the event, and what it handles goes no further; after that only
// key presses are looked at.
bool frmCaja::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && o == txtDescripcion) txtDescripcion->hide();
    if (MarcoDocumento::eventFilter(o, e)) return true;
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool fin = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape;
    if ((o == txtNotas || o == txtNotasG) && fin) {
        cerrarNota(static_cast<QLineEdit*>(o));
        return true;
    }
    if (o == dcbDocRg && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        txtDocRg->setFocus();
        return true;
    }
    if (o == mshVenta) {
        const int fila = mshVenta->currentRow(), col = mshVenta->currentColumn();
        // A cell without an item, as with no current row, reads as empty, so the keys below do
        // nothing there.
        const auto celda = [&](int c) { return mshVenta->item(fila, c) ? mshVenta->item(fila, c)->text() : QString(); };
        // F2 lays an editor over the description with the long text of column 10; it closes when
        // it loses the focus.
        if (k->key() == Qt::Key_F2 && col == 1 && !celda(1).isEmpty()) {
            blMenuEsc = false;
            const QRect r = mshVenta->visualItemRect(mshVenta->item(fila, 1));
            txtDescripcion->setGeometry(r);
            txtDescripcion->setText(celda(10));
            txtDescripcion->show();
            txtDescripcion->setFocus();
            return true;
        }
        // Only the plus of the number pad counts; the one of the main keys goes on to the grid.
        if (k->key() == Qt::Key_Plus && (k->modifiers() & Qt::KeypadModifier) && !celda(0).isEmpty()) {
            blMenuEsc = false;
            const QRect r = mshVenta->visualRect(mshVenta->model()->index(fila, 0));
            txtNotas->setGeometry(0, r.top(), mshVenta->width() / 2, r.height() + 4);
            txtNotas->setText(celda(12));
            txtNotas->show();
            txtNotas->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Fits the lines in mshVenta to the layout of the current document. The grid adapter lives only
// for this call.
bool frmCaja::PrepararDetalleDoc()
{
    auto grid = ventas::GridDeTabla(*mshVenta);
    ventas::DetalleDocumento d(*grid, ventas::VarianteDetalle::Caja);
    d.stArchivoFormato = ajustes.stArchivoFormato;
    return d.PrepararDetalleDoc();
}

void frmCaja::AnotarSeries(int IdMov)
{
    auto grid = ventas::GridDeTabla(*mshVenta);
    ventas::DetalleDocumento d(*grid, ventas::VarianteDetalle::Caja);
    d.AnotarSeries(ventas::SeriesDeMovimiento(IdMov));
}

// Reads an amount back from a field: "Q 1,234.50" becomes "1234.50" before it is converted.
Dinero frmCaja::monto(QLineEdit* campo) const
{
    QString t = campo->text();
    t.remove(QLatin1Char(',')).remove(QLatin1Char('Q')).remove(QLatin1Char(' '));
    return Dinero::desdeTexto(t);
}

// Follows the combo: with Factura chosen it is Caja\Factura.
QString frmCaja::subclave() const { return kCaja + QLatin1Char('\\') + dcbDocRg->currentText(); }

} // namespace zelbo
