/*
 * Runs the purchase screen: its life cycle, its keys and the edits of its grid of lines. A key in
 * the grid goes to teclaGrid(), which opens an editor with an edit kind; the text comes back to
 * escribirEdicion(), which uses that kind to write the cells and refresh the totals. inFila is the
 * row shared by these steps, and it has to be set before a line's amount is calculated. The
 * discount either stays apart from the lines or is spread over them, as blDescCompraDistribuido
 * says, and both the totals and the moment of applying it depend on that. LimpiarPantalla() serves
 * as the last step of construction and as the cancel action.
 */
#include "purchasing/frmCompras.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "purchasing/Controles.h"
#include "purchasing/DocumentoPlantilla.h"
#include "purchasing/PosteoCompra.h"
#include "search/frmLista.h"
#include "catalog/frmPrecios.h"
#include "shell/frmMnu.h"
#include "sales/frmCredito.h"
#include "ui/CampoNumero.h"
#include "ui/EntradaBusqueda.h"
#include "ui/Dialogos.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <cmath>

namespace zelbo::compras {

namespace {

// Also the section under which this screen's settings are read and written; a different text would
// no longer find the stored ones.
const QString kSubclave = QStringLiteral("Compras");
// The headings are one text padded with blanks above the grid, so they match the columns only
// through these counts. A change of column widths needs a change here too.
const QString kCabeceraLote = QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(34, ' ')
    + QStringLiteral("Precio") + QString(9, ' ') + QStringLiteral("Importe") + QString(7, ' ') + QStringLiteral("Lote")
    + QString(9, ' ') + QStringLiteral("Fecha V.");
const QString kCabeceraSimple = QStringLiteral("Cantidad") + QString(39, ' ') + QStringLiteral("Producto") + QString(61, ' ')
    + QStringLiteral("Precio") + QString(9, ' ') + QStringLiteral("Importe");
const QString kCabeceraUbicacion = QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(34, ' ')
    + QStringLiteral("Precio") + QString(7, ' ') + QStringLiteral("Importe") + QString(6, ' ') + QStringLiteral("Ubicación")
    + QString(4, ' ') + QStringLiteral("Fecha V.");
const QString kCabeceraLote2 = QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(34, ' ')
    + QStringLiteral("Precio") + QString(7, ' ') + QStringLiteral("Importe") + QString(9, ' ') + QStringLiteral("Lote")
    + QString(9, ' ') + QStringLiteral("Fecha V.");

// Writes a number without trailing zeros: 2.5 goes from "2.500000" to "2.5", and 3 from "3.000000"
// through "3." to "3". The loop stops once the point is gone, which is why 100 does not lose its
// zeros.
QString TextoCantidad(double v)
{
    QString s = QString::number(v, 'f', 6);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
    return s;
}

} // namespace

frmCompras::frmCompras(QWidget* padre) : MarcoDocumento(QStringLiteral("frmCompras"), kSubclave, padre)
{
    resize(800, 600);
    btnExt->setObjectName(QStringLiteral("btnExit")); // this screen's close button

    txtProveedor = Control<QLineEdit>(this, "txtProveedor");
    chkConservar = Control<QCheckBox>(this, "chkConservar");
    chkConservar->setText(QStringLiteral("Conservar datos de proveedor y fecha"));
    dcbDocRg = Control<QComboBox>(this, "dcbDocRg");
    txtDocRg = Control<QLineEdit>(this, "txtDocRg");
    dtpFecha = Control<QDateEdit>(this, "dtpFecha");
    chkIngreso = Control<QCheckBox>(this, "chkIngreso");
    chkIngreso->setText(QStringLiteral("Ingresar a"));
    dcbIngreso = Control<QComboBox>(this, "dcbIngreso");
    dtpFechaI = Control<QDateEdit>(this, "dtpFechaI");
    lblCargas = Control<QLabel>(this, "lblCargas");
    btnCargar = Boton(this, "btnCargar", QStringLiteral("..."));
    btnCargar->setToolTip(QStringLiteral("Cargar Orden de Compra"));
    lblProd = Control<QLabel>(this, "lblProd");
    btnProd = Boton(this, "btnProd", QStringLiteral("<>"));
    btnProd->setToolTip(QStringLiteral("Cambiar forma de búsqueda"));
    txtProducto = Control<QLineEdit>(this, "txtProducto");
    lblDetalle = Control<QLabel>(this, "lblDetalle");
    mshCompra = new GridLineas(EsquemaCompra(), col::Descripcion, this);
    mshCompra->setObjectName(QStringLiteral("mshCompra"));
    mshDerivados = new ListaEmergente(this);
    mshDerivados->setObjectName(QStringLiteral("mshDerivados"));
    lstDocPago = Control<QListWidget>(this, "lstDocPago");
    btnAdd = Boton(this, "btnAdd", QStringLiteral("+"));
    btnAdd->setToolTip(QStringLiteral("Agregar Forma de Pago (Ctrl++)"));
    btnSup = Boton(this, "btnSup", QStringLiteral("-"));
    btnSup->setToolTip(QStringLiteral("Eliminar Forma de Pago (Ctrl+-)"));
    dtpFechaPago = Control<QDateEdit>(this, "dtpFechaPago");
    lblTC = Control<QLabel>(this, "lblTC");
    lblTC->setText(QStringLiteral("Tipo Cambio"));
    txtTC = Control<QLineEdit>(this, "txtTC");
    txtSubTotal = Control<QLineEdit>(this, "txtSubTotal");
    txtDesc = Control<QLineEdit>(this, "txtDesc");
    txtTotal = Control<QLineEdit>(this, "txtTotal");
    txtSubTotal->setReadOnly(true);
    txtTotal->setReadOnly(true);
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    CampoNumero(txtTC, 6, 6, QStringLiteral("Tipo Cambio"));
    CampoNumero(txtDesc, 12, 2, QStringLiteral("Descuento"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnNuevo = Boton(this, "btnNuevo", QStringLiteral("Cancelar (Ctrl+Z)"));
    txtNotasG = Control<QLineEdit>(this, "txtNotasG");
    txtTLetras = Control<QLineEdit>(this, "txtTLetras");
    // Stays hidden and holds the total in words, which CalcularTotalesCompra() refreshes with each
    // calculation.
    txtTLetras->hide();
    txtDescripcion = Control<QLineEdit>(this, "txtDescripcion");
    txtDescripcion->setReadOnly(true);
    txtDescripcion->hide();
    for (QDateEdit* d : {dtpFecha, dtpFechaI, dtpFechaPago}) d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Proveedor"), this), 0, 0);
    arriba->addWidget(txtProveedor, 0, 1, 1, 3);
    arriba->addWidget(chkConservar, 0, 4, 1, 2);
    arriba->addWidget(dcbDocRg, 1, 0);
    arriba->addWidget(txtDocRg, 1, 1);
    arriba->addWidget(dtpFecha, 1, 2);
    arriba->addWidget(chkIngreso, 1, 3);
    arriba->addWidget(dcbIngreso, 1, 4);
    arriba->addWidget(dtpFechaI, 1, 5);
    arriba->addWidget(lblCargas, 2, 0, 1, 2);
    arriba->addWidget(btnCargar, 2, 2);
    arriba->addWidget(lblProd, 2, 3);
    arriba->addWidget(btnProd, 2, 4);
    arriba->addWidget(txtProducto, 2, 5, 1, 3);
    raiz->addLayout(arriba);
    raiz->addWidget(lblDetalle);
    raiz->addWidget(mshCompra, 1);
    auto* abajo = new QGridLayout;
    abajo->addWidget(new QLabel(QStringLiteral("Forma de Pago"), this), 0, 0);
    abajo->addWidget(lstDocPago, 1, 0, 2, 1);
    abajo->addWidget(btnAdd, 1, 1);
    abajo->addWidget(btnSup, 2, 1);
    abajo->addWidget(dtpFechaPago, 3, 0);
    abajo->addWidget(lblTC, 0, 2);
    abajo->addWidget(txtTC, 1, 2);
    abajo->addWidget(new QLabel(QStringLiteral("Sub-total"), this), 0, 3);
    abajo->addWidget(txtSubTotal, 1, 3);
    abajo->addWidget(new QLabel(QStringLiteral("Descuento"), this), 0, 4);
    abajo->addWidget(txtDesc, 1, 4);
    abajo->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 5);
    abajo->addWidget(txtTotal, 1, 5);
    abajo->addWidget(txtNotasG, 2, 2, 1, 4);
    abajo->addWidget(btnAceptar, 3, 4);
    abajo->addWidget(btnNuevo, 3, 5);
    raiz->addLayout(abajo);
    mshDerivados->resize(317, 84);

    // Wiring.
    mshCompra->permitido = [this] { return btnAceptar->isEnabled(); };
    mshCompra->alTecla = [this](QKeyEvent* e) { return teclaGrid(e); };
    // The edit kind travels with the text because the column alone is not enough: the lot column
    // is edited as lot or as location, and the amount column as amount or as line discount.
    m()->alEditar = [this](int f, int c, const QString& t, int clase) { escribirEdicion(f, c, t, clase); };
    mshDerivados->alElegir = [this](int fila) {
        mshCompra->setFocus();
        AgregarDerivado(int(Val(mshDerivados->valor(fila, 0))), 1);
    };
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnSup, &QPushButton::clicked, this, [this] { btnSup_Click(); });
    connect(lstDocPago, &QListWidget::itemDoubleClicked, this, [this] { EditarPago(); });
    connect(btnProd, &QPushButton::clicked, this, [this] {
        // The label's text is itself the search mode: the code compares it with "Código" to choose
        // how to search, and guardarRegistro() stores it.
        lblProd->setText(lblProd->text() == QStringLiteral("Código") ? QStringLiteral("Producto") : QStringLiteral("Código"));
        entradaProducto_->olvidar();
        txtProducto->clear();
        mostrarModoProducto();
        txtProducto->setFocus();
    });
    entradaProducto_ = new EntradaBusqueda(txtProducto);
    entradaProducto_->abrirLista = [this] {
        if (lblProd->text() != QStringLiteral("Código")) productoPorLista();
    };
    entradaProducto_->buscarCodigo = [this](const QString& t) { productoPorCodigo(t, true); };
    connect(chkIngreso, &QCheckBox::clicked, this, [this] { chkIngreso_Click(); });
    // dateChanged also fires for dates set by code, so whoever sets this date without meaning a
    // manual change must block the signal or lower the flag afterwards.
    connect(dtpFechaI, &QDateEdit::dateChanged, this, [this] { blFechaIModificada = true; });
    connect(dtpFecha, &QDateEdit::dateChanged, this, [this] { cambioFecha(); });
    // While a supplier is marked as chosen, the first typed character drops its key, so the old
    // key does not stay behind a different name.
    connect(txtProveedor, &QLineEdit::textEdited, this, [this] {
        if (!blProveedorElegido) return;
        llnIdProveedor = 0;
        blProveedorElegido = false;
    });
    VaciarAlSalir(txtProveedor, [this] { return llnIdProveedor == 0; });
    // A separate discount only affects the totals and can follow each keystroke. A distributed one
    // rewrites the lines, so it waits until editing ends; otherwise typing 150 would spread 1,
    // then 15, then 150.
    connect(txtDesc, &QLineEdit::textEdited, this, [this] {
        if (!blDescCompraDistribuido) aplicarDescuento();
    });
    connect(txtDesc, &QLineEdit::editingFinished, this, [this] {
        if (blDescCompraDistribuido) aplicarDescuento();
    });
    connect(dcbDocRg, &QComboBox::activated, this, [this] { txtDocRg->setFocus(); });

    prepararCarga();
    llenarTeclas();
    Preparar();
    PonerNombreEmpresa();

    // Any stored value other than "Código", a setting never written included, starts the screen in
    // search by product name.
    lblProd->setText(LeerRegistro(QStringLiteral("Select"), 3, kSubclave) == QStringLiteral("Código") ? QStringLiteral("Código")
                                                                                                      : QStringLiteral("Producto"));
    mostrarModoProducto();
    CargarDocumentos();
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarDocumentos(); });
    SeguirCatalogo(dcbIngreso, {QStringLiteral("PVentas")}, [this] { CargarDestinos(); });
    // Runs last because it touches the controls, the grid's model, the combos and the wiring set
    // up above.
    LimpiarPantalla();
}

frmCompras::~frmCompras() = default;

ModeloLineas* frmCompras::m() const { return mshCompra->modelo(); }
// An empty rate box counts as 1, the same rate LimpiarPantalla() starts with.
double frmCompras::tc() const { return txtTC->text().trimmed().isEmpty() ? 1.0 : Val(txtTC->text()); }

// --- Life cycle ------------------------------------------------------------------------------

void frmCompras::LimpiarPantalla()
{
    inGrupoCombo = 0;
    blComboEnCurso = false;
    blCompraCargada = false;
    lnIdMovPV = 0;
    txtTC->setText(QStringLiteral("1"));
    const bool dolares = blDolares;
    lblTC->setVisible(dolares);
    txtTC->setVisible(dolares);
    blCargarOrden = false;
    blCargarEnvio = false;
    lblCargas->setText(QStringLiteral("Cargar Envío / Orden / Compra"));
    if (!chkConservar->isChecked()) {
        txtProveedor->clear();
        llnIdProveedor = 0;
        // Without the blockers the new purchase date would run cambioFecha(), and the new entry
        // date would be marked as changed by hand. They last until the end of this block.
        QSignalBlocker b1(dtpFecha), b2(dtpFechaI);
        dtpFecha->setDate(QDate::currentDate());
        dtpFechaI->setDate(QDate::currentDate());
    }
    dtpFechaPago->setDate(QDate::currentDate());
    dtpFechaPago->hide();
    txtNotasG->hide();
    txtNotasG->clear();
    txtTLetras->clear();
    txtProducto->clear();
    // setText() does not emit textEdited, so no discount is applied while the screen is only half
    // cleared.
    txtDesc->setText(QStringLiteral("0"));
    txtTotal->setText(QStringLiteral("0"));
    txtSubTotal->setText(QStringLiteral("0"));
    txtDocRg->setText(QStringLiteral("0"));
    cyDescuento = Dinero();
    cyDescuentoAnterior = Dinero();
    // An open editor is closed before its row is taken away by the next step.
    if (mshCompra->Editando()) mshCompra->closePersistentEditor(mshCompra->currentIndex());
    m()->limpiar(1);
    mshCompra->setCurrentIndex(m()->index(0, 0));
    BloquearCampos(false);
    lblDetalle->setText(kCabeceraLote);
    blActualizarCosto = false;
    blProveedorElegido = false;
    btnAceptar->setEnabled(true);
    chkIngreso->setChecked(LeerRegistro(QStringLiteral("chkIngreso"), 3, kSubclave).toInt() != 0);
    // setChecked() does not emit clicked, so the columns and the destination fields have to be
    // brought in line with the restored tick by calling the handler.
    chkIngreso_Click();
    pagos = PagosCompra();
    mostrarPagos();
    CargarDestinos();
    // Lowered after the dates are set, so that the entry date follows the purchase date again
    // until someone changes it.
    blFechaIModificada = false;
    if (fNSerie) fNSerie->Descargar();
    fNSerie.reset();
    frmLista::instancia().byUltima = 0;
}

void frmCompras::CargarDocumentos()
{
    dcbDocRg->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 1 OR TipoD = 3 ORDER BY IdDocRg"));
    while (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
    // The setting holds the document's key, not its position, so it still finds the right entry
    // after the list changes. A key that is gone gives -1, and the first entry is taken.
    const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kSubclave).toInt());
    dcbDocRg->setCurrentIndex(i >= 0 ? i : 0);
}

void frmCompras::CargarDestinos()
{
    dcbIngreso->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE (TipoPV = 1 OR TipoPV = 2) AND Estado = 1 "
                                             "ORDER BY IdPVenta"));
    while (q.next()) dcbIngreso->addItem(q.value(1).toString(), q.value(0).toInt());
    // Each clearing of the screen comes through here, and the destination returns to the stored
    // one if it is still active.
    const int i = dcbIngreso->findData(LeerRegistro(QStringLiteral("Ingreso"), 3, kSubclave).toInt());
    dcbIngreso->setCurrentIndex(i >= 0 ? i : 0);
}

void frmCompras::chkIngreso_Click()
{
    // A loaded shipment does not enter stock from this tick, so the tick is taken back even when
    // the user has just set it.
    if (blCargarEnvio) chkIngreso->setChecked(false);
    const bool ingreso = chkIngreso->isChecked();
    dcbIngreso->setVisible(ingreso);
    if (blLotes && ingreso) {
        mshCompra->aplicarAnchos(AnchosLote());
        lblDetalle->setText(kCabeceraLote);
    } else {
        mshCompra->aplicarAnchos(AnchosSimple());
        lblDetalle->setText(kCabeceraSimple);
        const int f = mshCompra->currentIndex().row();
        if (f >= 0) {
            m()->ponerCelda(f, col::Lote, {});
            m()->ponerCelda(f, col::FechaV, {});
        }
    }
    dtpFechaI->setVisible(ingreso);
    // With no current cell row() is -1, and max() turns it into row 0. The description is a column
    // that both layouts show.
    if (!ingreso) mshCompra->setCurrentIndex(m()->index(std::max(0, mshCompra->currentIndex().row()), col::Descripcion));
}

void frmCompras::cambioFecha()
{
    if (!blFechaIModificada) {
        // Setting the date raises blFechaIModificada through its own signal; the next line lowers
        // it again, so the copy does not pass for a manual change.
        dtpFechaI->setDate(dtpFecha->date());
        blFechaIModificada = false;
    }
    // The payment date follows the purchase date only while its box is hidden; once shown, it
    // belongs to the user. isHidden() also answers correctly before the window itself is on
    // screen.
    if (dtpFechaPago->isHidden()) dtpFechaPago->setDate(dtpFecha->date());
}

void frmCompras::BloquearCampos(bool Bloquear)
{
    dtpFecha->setReadOnly(Bloquear);
    dcbDocRg->setEnabled(!Bloquear);
    txtDocRg->setEnabled(!Bloquear);
    txtProducto->setReadOnly(Bloquear);
    // The grid's permitido asks for this button's state, so disabling it withdraws the permission
    // to edit the lines as well.
    btnAceptar->setEnabled(!Bloquear);
    chkIngreso->setEnabled(!Bloquear);
    dcbIngreso->setEnabled(!Bloquear);
    dtpFechaI->setReadOnly(Bloquear);
    btnAdd->setEnabled(!Bloquear);
    btnSup->setEnabled(!Bloquear);
    // aplicarDescuento() tests this read-only state and does nothing while it is set.
    txtDesc->setReadOnly(Bloquear);
    txtNotasG->setReadOnly(Bloquear);
    dtpFechaPago->setReadOnly(Bloquear);
}

void frmCompras::guardarRegistro()
{
    // The names and the section must match those read by the constructor, LimpiarPantalla(),
    // CargarDocumentos() and CargarDestinos(), or the next opening falls back to the defaults.
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("DocumentoRg"), dcbDocRg->currentData().toString(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Ingreso"), dcbIngreso->currentData().toString(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("chkIngreso"), chkIngreso->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), 3, kSubclave);
}

void frmCompras::closeEvent(QCloseEvent* e)
{
    guardarRegistro();
    QWidget::closeEvent(e);
}

void frmCompras::btnNuevo_Click()
{
    LimpiarPantalla();
    txtProducto->setFocus();
}

void frmCompras::MenuAcciones()
{
    QVariantList textos;
    // Left out while the document is locked. The other entries keep their numbers, which the
    // switch below depends on.
    if (btnAceptar->isEnabled()) textos << QStringLiteral("Aceptar") << 0;
    textos << QStringLiteral("Cancelar") << 1 << QStringLiteral("Cargar Orden") << 2 << QStringLiteral("Imprimir") << 3
           << QStringLiteral("Salir") << 4;
    switch (ElegirOpcion(this, textos)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnNuevo_Click(); break;
    case 2: btnCargar->click(); break;
    case 3: ImprimirCompra(); break;
    case 4: close(); break;
    default: break;
    }
}

// --- Keys ----------------------------------------------------------------------------------------

bool frmCompras::eventFilter(QObject* objeto, QEvent* evento)
{
    // An information view: nothing typed there is kept, and it goes with the focus.
    if (objeto == txtDescripcion && evento->type() == QEvent::FocusOut) txtDescripcion->hide();
    // The frame gets the event first, so a document key it handles never reaches the field rules
    // below.
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == txtProveedor && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter moves on to the product once a supplier is chosen. A loaded purchase has its
            // key already, yet Enter still opens the search so that the supplier can be changed.
            if (llnIdProveedor == 0 || blCompraCargada) buscarProveedor();
            else txtProducto->setFocus();
            return true;
        }
        if (objeto == txtProducto) {
            teclaProducto(k);
            // Key events start out accepted, so teclaProducto() must ignore() the ones it leaves
            // alone; those go on to the box and are typed as usual.
            return k->isAccepted();
        }
        if (objeto == lstDocPago && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            EditarPago();
            return true;
        }
        if (objeto == txtNotasG && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Hiding the box keeps its text; F7 shows it again as it was.
            txtNotasG->hide();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmCompras::llenarTeclas()
{
    // Plus and minus are matched with Ctrl and the keypad flag together, that is, the keys of the
    // numeric keypad. Escape goes back one layer at a time: first an open editor, then the list of
    // derived products, and only then the action menu.
    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnNuevo_Click(); })
        .al(Qt::Key_F4, [] { Mnu().subHrCc_Click(); })
        .al(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, [this] { btnAdd_Click(); })
        .al(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, [this] { btnSup_Click(); })
        .al(Qt::Key_Escape, [this] {
            if (mshCompra->Editando()) return false; // the editor drops its edit
            if (mshDerivados->isVisible()) {
                mshDerivados->hide();
                mshCompra->setFocus();
            } else {
                MenuAcciones();
            }
            return true;
        })
        .al(Qt::Key_F7, [this] {
            txtNotasG->setVisible(txtNotasG->isHidden());
            if (txtNotasG->isVisible()) txtNotasG->setFocus();
        });
}

// Decides what a key means from the column and the cell's content: fixed keys first, then edits by
// column, and whatever is left starts a product search. True stops the key here; false leaves it
// to the grid.
bool frmCompras::teclaGrid(QKeyEvent* e)
{
    const QModelIndex actual = mshCompra->currentIndex();
    if (!actual.isValid()) return false;
    const int f = actual.row();
    const int c = actual.column();
    const QString celda = m()->celda(f, c);
    // Compared as text below: "0" marks a line whose quantity, cost, lot and date are not edited.
    // An empty row is caught by the tests on the cell or on usada.
    const QString idp = m()->celda(f, col::IdProducto);
    const bool usada = m()->usada(f);

    // Keys by code: F2, Delete, Insert.
    switch (e->key()) {
    case Qt::Key_F2:
        if (c == col::Cantidad && !celda.isEmpty()) {
            // The stock shown is that of the destination, so without a stock entry there is no
            // place to ask about.
            if (!chkIngreso->isChecked()) return true;
            const QVariant suma = ValorSql(QStringLiteral("SELECT SUM(Existencia) FROM ExistenciaPVenta WHERE IdPVenta = ? AND IdProducto = ?"),
                                           {dcbIngreso->currentData().toInt(), int(m()->numero(f, col::IdProducto))});
            const double unidades = m()->numero(f, col::Unidades);
            QString texto = QStringLiteral("Existencia: ");
            // Shows whole presentations: a stock of 30 with 12 units per presentation gives 2.5
            // and shows 2. With no stock rows the sum is null, and the label appears without a
            // number, as it does when the units are 0.
            if (!suma.isNull() && unidades != 0) texto += QString::number(Truncar(suma.toDouble() / unidades));
            mostrarSobreCelda(texto);
        } else if (c == col::Descripcion && !celda.isEmpty()) {
            mostrarSobreCelda(m()->celda(f, col::DescLarga));
        } else if (c == col::Lote && usada) {
            // The location is edited over the lot cell under its own edit kind, so the headings
            // change meanwhile; escribirEdicion() puts a lot heading back.
            lblDetalle->setText(kCabeceraUbicacion);
            inFila = f;
            mshCompra->editarCelda(f, c, m()->celda(f, col::Ubicacion), Ubicacion, col::Ubicacion);
        }
        return true;
    case Qt::Key_Delete:
        // The lines of a loaded shipment are neither deleted nor added to. An empty row can go
        // only while another one remains.
        if (c == col::Descripcion && !blCargarEnvio) {
            if (!celda.isEmpty()) borrarLinea();
            else if (m()->rowCount() > 1) m()->quitarFila(f);
        } else if (c == col::Lote) {
            m()->ponerCelda(f, col::Lote, {});
            m()->ponerCelda(f, col::FechaV, {});
            // The key returns to 1 and not to 0, which is what escribirEdicion() writes for a
            // typed lot that was not found.
            m()->ponerCelda(f, col::IdLote, QStringLiteral("1"));
        } else if (c == col::FechaV) {
            m()->ponerCelda(f, col::FechaV, {});
        }
        return true;
    case Qt::Key_Insert:
        if (c == col::Descripcion && !celda.isEmpty() && !blCargarEnvio) m()->insertarFila(f);
        return true;
    default:
        break;
    }

    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter is given a text of its own, so that the next test lets only keys without text, such as
    // the arrows, go back to the grid.
    const QString texto = enter ? QStringLiteral("\r") : e->text();
    if (texto.isEmpty()) return false; // movement keys
    const QChar ch = texto.at(0);
    const bool digito = ch.isDigit();
    const bool numerica = enter || digito;
    // A digit opens the editor with that digit in place of the old value, while Enter opens it
    // with the current value.
    const QString tecleado = enter ? QString() : texto;

    if (idp != QLatin1String("0") && !celda.isEmpty() && c == col::Cantidad && numerica && !blCargarEnvio) {
        // A leading 0 is swallowed here without opening the editor. The cost cell has no such
        // test, so 0.75 can be typed straight into it.
        if (ch != QLatin1Char('0')) {
            inFila = f;
            mshCompra->editarCelda(f, c, enter ? TextoCantidad(m()->numero(f, c)) : tecleado, Cantidad);
            acotarCantidad(mshCompra->editorAbierto(), blUnidades);
        }
        return true;
    }
    if (!celda.isEmpty() && c == col::Descripcion && enter && !blCargarEnvio) {
        inFila = f;
        if (!CargarDerivados(int(m()->numero(f, col::IdProducto)))) {
            MostrarMensaje(QStringLiteral("Producto sin derivados"), Estilo::Exclamacion, QStringLiteral("Derivados"));
            return true;
        }
        const QRect r = mshCompra->visualRect(actual);
        // visualRect() is in the viewport's coordinates and the list is a child of this window, so
        // the corner has to be mapped to place the list just under the cell.
        mshDerivados->move(mshCompra->viewport()->mapTo(this, r.bottomLeft()));
        mshDerivados->show();
        mshDerivados->raise();
        mshDerivados->setFocus();
        return true;
    }
    if (idp != QLatin1String("0") && !celda.isEmpty() && c == col::Costo && numerica) {
        inFila = f;
        mshCompra->editarCelda(f, c, enter ? TextoCantidad(m()->numero(f, c)) : tecleado, Precio);
        return true;
    }
    if (idp != QLatin1String("0") && !celda.isEmpty() && c == col::Importe && numerica) {
        if (ch != QLatin1Char('0')) {
            inFila = f;
            mshCompra->editarCelda(f, c, enter ? TextoCantidad(m()->numero(f, c)) : tecleado, Monto);
        }
        return true;
    }
    // Any key with text starts a lot, since lots need not be numeric. Escape has to be excluded by
    // name, because its text is a control character and not empty.
    if (idp != QLatin1String("0") && usada && c == col::Lote && e->key() != Qt::Key_Escape) {
        inFila = f;
        mshCompra->editarCelda(f, c, enter ? m()->celda(f, c) : tecleado, Lote);
        return true;
    }
    if (idp != QLatin1String("0") && usada && c == col::FechaV) {
        inFila = f;
        // The pressed key only opens the date editor, which starts from the date in the cell.
        mshCompra->editarCelda(f, c, m()->celda(f, c), FechaV, -1, EditorColumna::Fecha);
        return true;
    }
    // Minus is not numeric and so passes the amount branch above. It opens the same cell from 0 as
    // a discount on the line, told apart by the edit kind.
    if (usada && c == col::Importe && ch == QLatin1Char('-')) {
        inFila = f;
        mshCompra->editarCelda(f, c, QStringLiteral("0"), Descuento);
        return true;
    }
    // These keys have text but must not start the product search below.
    if (enter || ch == QLatin1Char('+') || e->key() == Qt::Key_Escape) return true;
    txtProducto->setFocus();
    if (lblProd->text() == QStringLiteral("Código")) {
        txtProducto->setText(texto);
        // The key replaces whatever the box held, and the cursor goes behind it so that the next
        // key continues the code.
        txtProducto->setCursorPosition(1);
    } else {
        teclaProducto(e);
    }
    return true;
}

// --- Cell editors ----------------------------------------------------------------------------

void frmCompras::escribirEdicion(int fila, int c, const QString& texto, int clase)
{
    // CalcularImporteLinea() takes its row from this member and not from an argument, so it is set
    // before any case runs.
    inFila = fila;
    const double v = Val(texto);
    switch (clase) {
    case Cantidad:
        // The comparison detects a fraction: 2.5 truncates to 2, which is less, and is refused,
        // while 3 passes. It applies only with blUnidades on and a presentation of one unit.
        if (blUnidades && m()->numero(fila, col::Unidades) == 1 && double(Truncar(v)) < v) {
            MostrarMensaje(QStringLiteral("Este producto no se puede comprar en fracción"), Estilo::Informacion, QStringLiteral("Palvek"));
        } else if (v < cantidadMinima(blUnidades)) {
            // Below the box's lowest value: the cell keeps its quantity.
        } else {
            m()->ponerCelda(fila, col::Cantidad, TextoCantidad(v));
            CalcularImporteLinea();
            lineaCombo(fila);
            mshCompra->moverTrasCerrar(fila, col::Importe);
        }
        mshCompra->setFocus();
        return;
    case Precio:
        // Compared with the text the editor opens with on Enter: a cost of 12.5 left untouched
        // comes back as "12.5" and does not ask for a cost update.
        if (texto != TextoCantidad(m()->numero(fila, col::Costo))) blActualizarCosto = true;
        m()->ponerCelda(fila, col::Costo, TextoMonto(v));
        CalcularImporteLinea();
        txtProducto->setFocus();
        return;
    case Monto: {
        if (texto != TextoCantidad(m()->numero(fila, col::Importe))) blActualizarCosto = true;
        const double q = m()->numero(fila, col::Cantidad);
        m()->ponerCelda(fila, col::Importe, TextoMonto(v));
        // A quantity of 0 has no unit cost: the cost stays as it was.
        if (q != 0) m()->ponerCelda(fila, col::Costo, TextoMonto(v / q));
        // Only the totals are refreshed. CalcularImporteLinea() would derive the amount again from
        // the written cost, and a cost rounded from 100 / 3 need not multiply back to the 100 that
        // was typed.
        CalcularTotalesCompra();
        txtProducto->setFocus();
        return;
    }
    case Descuento: {
        if (v != 0) blActualizarCosto = true;
        // The discount is worked out on a copy of the lines, and only the amount and the cost of
        // this row are written back.
        QVector<LineaGrid> lineas = m()->lineas();
        DescuentoLinea(lineas[fila], v);
        m()->ponerCelda(fila, col::Importe, lineas[fila].celdas[col::Importe]);
        m()->ponerCelda(fila, col::Costo, lineas[fila].celdas[col::Costo]);
        CalcularTotalesCompra();
        return;
    }
    case Lote: {
        const QString lote = texto.trimmed();
        if (lote.isEmpty()) return;
        m()->ponerCelda(fila, col::Lote, lote);
        // If the product has several lots of that name, the lowest key is taken. No match gives a
        // null value and therefore 0.
        const int idLote = ValorSql(QStringLiteral("SELECT IdLote FROM VWLotesPVenta WHERE IdProducto = ? AND Lote = ? ORDER BY IdLote LIMIT 1"),
                                    {int(m()->numero(fila, col::IdProducto)), lote})
                               .toInt();
        m()->ponerCelda(fila, col::IdLote, QString::number(idLote));
        // A known lot brings its own expiry date. For an unknown one the cell is emptied, as the
        // old date belonged to the lot just replaced.
        const QDate fv = idLote ? LeerFecha(ValorSql(QStringLiteral("SELECT FechaV FROM Lotes WHERE IdLote = ?"), {idLote})) : QDate();
        m()->ponerCelda(fila, col::FechaV, fv.isValid() ? TextoFecha(fv) : QString());
        return;
    }
    case FechaV:
        // Leaving the date empty means today; Delete on the cell is the way to remove it.
        m()->ponerCelda(fila, col::FechaV, texto.trimmed().isEmpty() ? TextoFecha(QDate::currentDate()) : texto.trimmed());
        return;
    case Ubicacion:
        m()->ponerCelda(fila, col::Ubicacion, texto);
        lblDetalle->setText(kCabeceraLote2);
        return;
    default:
        m()->ponerCelda(fila, c, texto);
    }
}

void frmCompras::mostrarSobreCelda(const QString& texto)
{
    const QRect r = mshCompra->visualRect(mshCompra->currentIndex());
    txtDescripcion->setText(texto);
    txtDescripcion->setGeometry(QRect(mshCompra->viewport()->mapTo(this, r.topLeft()), QSize(371, 24)));
    txtDescripcion->show();
    txtDescripcion->raise();
    // The focus is what makes the view go away later: eventFilter() hides it when it loses the
    // focus.
    txtDescripcion->setFocus();
}

void frmCompras::lineaCombo(int fila)
{
    const QString enlace = m()->celda(fila, col::Combo);
    if (enlace.isEmpty() || Val(enlace) >= 0) return;
    // A combo's head holds a negative link and its components the same number without the sign.
    // Changing the head linked -3 to a quantity of 4 writes 4 in the rows linked 3 below it.
    const int n = -int(Val(enlace));
    for (int f = fila + 1; f < m()->rowCount(); ++f) {
        const QString c = m()->celda(f, col::Combo);
        // Rows without a link are skipped, while the first one with another number ends the combo.
        if (c.isEmpty()) continue;
        if (int(Val(c)) != n) break;
        m()->ponerCelda(f, col::Cantidad, m()->celda(fila, col::Cantidad));
    }
}

void frmCompras::borrarLinea()
{
    inFila = mshCompra->currentIndex().row();
    // Read before the cells are emptied, because it tells whether the components have to go too.
    const int enlace = int(m()->numero(inFila, col::Combo));
    if (m()->numero(inFila, col::IdProducto) == 0) cyDescuento = Dinero();
    // The last remaining row is emptied instead of removed, so the grid keeps a row to work on;
    // the total is then set to 0 by hand.
    auto quitar = [this](int f) {
        if (m()->rowCount() > 1) m()->quitarFila(f);
        else {
            m()->vaciarFila(f);
            txtTotal->setText(QStringLiteral("0"));
            txtTLetras->clear();
        }
    };
    for (int c = 0; c <= col::IdDerivado; ++c) m()->ponerCelda(inFila, c, {});
    quitar(inFila);
    if (enlace < 0) {
        // Runs from the bottom up, since removing a row shifts those below it and the rows still
        // to be visited keep their numbers.
        for (int f = m()->rowCount() - 1; f >= 0; --f) {
            const QString c = m()->celda(f, col::Combo);
            if (!c.isEmpty() && int(Val(c)) == -enlace) {
                m()->vaciarFila(f);
                quitar(f);
            }
        }
    }
    CalcularTotalesCompra();
}

void frmCompras::CalcularImporteLinea()
{
    const double q = m()->numero(inFila, col::Cantidad);
    m()->ponerCelda(inFila, col::Importe, TextoMonto(q * m()->numero(inFila, col::Costo)));
    CalcularTotalesCompra();
}

void frmCompras::CalcularTotalesCompra()
{
    const Totales t = CalcularTotales(m()->lineas(), Dinero::desdeDouble(Val(txtDesc->text())), blDescCompraDistribuido);
    txtSubTotal->setText(TextoMonto(t.subTotal));
    // A separate discount that came out as 0 is also cleared from its box, so that the box does
    // not show a discount the total lacks. setText() does not emit textEdited, so this does not
    // come back here.
    if (!blDescCompraDistribuido && t.descuento.esCero() && Val(txtDesc->text()) != 0) txtDesc->setText(QStringLiteral("0"));
    txtTotal->setText(TextoMonto(t.total));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(t.total.aDouble()));
}

void frmCompras::aplicarDescuento()
{
    // The flag keeps a second call from distributing again while the lines are being rewritten.
    if (txtDesc->isReadOnly() || descuentoEnCurso_) return;
    const Dinero d = Dinero::desdeDouble(Val(txtDesc->text()));
    const Dinero sub = Dinero::desdeDouble(Val(txtSubTotal->text()));
    if (!blDescCompraDistribuido) {
        // A discount equal to the subtotal is accepted; a larger one is announced and set back to
        // 0.
        if (d <= sub) {
            cyDescuento = d;
            CalcularTotalesCompra();
        } else {
            MostrarMensaje(QStringLiteral("Descuento mayor a Total"), Estilo::Exclamacion, QStringLiteral("Compras"));
            txtDesc->setText(QStringLiteral("0"));
            CalcularTotalesCompra();
        }
        return;
    }
    if (d > sub) return;
    descuentoEnCurso_ = true;
    QVector<LineaGrid> lineas = m()->lineas();
    // Keeps the size of the change without its sign: from 20 to 50 it is 30, and from 20 to 5 it
    // is 15.
    cyDescuento = d > cyDescuentoAnterior ? d - cyDescuentoAnterior : cyDescuentoAnterior - d;
    // The lines already carry the previous discount, so the old and the new value are both passed,
    // with the subtotal as it stood before this change.
    DistribuirDescuento(lineas, cyDescuentoAnterior, d, sub);
    m()->ponerLineas(lineas);
    CalcularTotalesCompra();
    // Updated only after the lines are rewritten, since it records the discount they now contain
    // and the next change starts from it.
    cyDescuentoAnterior = d;
    descuentoEnCurso_ = false;
}

} // namespace zelbo::compras
