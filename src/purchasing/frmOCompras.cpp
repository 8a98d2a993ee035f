/*
 * Builds the purchase-order screen and carries an order from entry to storage. Accepting runs in a
 * fixed order: the open cell edit is committed, ValidarOrden checks the supplier, total and
 * number, GuardarOrden copies the controls into a DatosOrden and hands it to the save function,
 * and the screen is then locked until LimpiarPantalla starts a new order. Two private members link
 * validation to the save: `propuesta_` holds the number the screen offered, and `reemplazar_` the
 * user's consent to overwrite an existing one. Buttons, keys and the action menu all end in the
 * same methods, so those methods check for themselves whether they may run.
 */
#include "purchasing/frmOCompras.h"

#include "catalog/frmPrecios.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/Numeracion.h"
#include "posting/PosteoSql.h"
#include "purchasing/DocumentoPlantilla.h"
#include "purchasing/OrdenCompra.h"
#include "purchasing/Proveedores.h"
#include "search/frmLista.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "ui/Dialogos.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/RegistroFormularios.h"
#include "ui/frmMenu.h"
#include "ui/CampoNumero.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo::compras {

namespace {

// Serves as the key for the saved settings and for the document template as well as the base
// class's argument, so changing the text loses touch with what was stored under it.
const QString kSubclave = QStringLiteral("Ordenes de Compras");
const QString kTagGrid = QStringLiteral("2,11,Cantidad,0;2,11,Descripción,1;2,11,PrecioU,2;2,115,SMPrecioU,2;2,11,Monto,3;2,115,SMMonto,3");

} // namespace

frmOCompras::frmOCompras(QWidget* padre) : MarcoDocumento(QStringLiteral("frmOCompras"), kSubclave, padre)
{
    resize(800, 600);
    PonerTitulo(QStringLiteral("Ordenes de Compra"));

    txtProveedor = Control<QLineEdit>(this, "txtProveedor");
    chkConservar = Control<QCheckBox>(this, "chkConservar");
    chkConservar->setText(QStringLiteral("Conservar datos de proveedor y fecha"));
    txtDocRg = Control<QLineEdit>(this, "txtDocRg");
    dtpFecha = Control<QDateEdit>(this, "dtpFecha");
    dtpFechaE = Control<QDateEdit>(this, "dtpFechaE");
    for (QDateEdit* d : {dtpFecha, dtpFechaE}) d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dcbOrigen = Control<QComboBox>(this, "dcbOrigen");
    lblProd = Control<QLabel>(this, "lblProd");
    txtProducto = Control<QLineEdit>(this, "txtProducto");
    btnProd = Boton(this, "btnProd", QStringLiteral("<>"));
    btnProd->setToolTip(QStringLiteral("Cambiar forma de búsqueda"));
    btnCargar = Boton(this, "btnCargar", QStringLiteral("Cargar"));
    btnModificar = Boton(this, "btnModificar", QStringLiteral("Ver últimos Costos"));
    btnModificar->setToolTip(QStringLiteral("Modifica los precios de los productos comprados"));
    lblDetalle = Control<QLabel>(this, "lblDetalle");
    lblDetalle->setText(QStringLiteral("Cant.        Producto                                     Costo        Monto        Cliente          Conf."));
    mshCompra = new GridLineas(EsquemaOrden(), colOrden::Descripcion, this);
    mshCompra->setObjectName(QStringLiteral("mshCompra"));
    mshDerivados = new ListaEmergente(this);
    mshDerivados->setObjectName(QStringLiteral("mshDerivados"));
    mshDerivados->resize(317, 84);
    txtDescripcion = Control<QLineEdit>(this, "txtDescripcion");
    // Outside the layouts on purpose: teclaGrid places it over the description cell on F2, and
    // eventFilter hides it when it loses the focus.
    txtDescripcion->hide();
    txtSubTotal = Control<QLineEdit>(this, "txtSubTotal");
    txtSubTotal->setReadOnly(true);
    txtDesc = Control<QLineEdit>(this, "txtDesc");
    txtTotal = Control<QLineEdit>(this, "txtTotal");
    // Read-only, yet it still takes the focus: Enter here is caught by eventFilter and opens the
    // discount dialog.
    txtTotal->setReadOnly(true);
    cmbPago = Control<QComboBox>(this, "cmbPago");
    cmbPago->addItems({QStringLiteral("Contado"), QStringLiteral("Crédito")});
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnNuevo = Boton(this, "btnNuevo", QStringLiteral("Cancelar"));
    btnNuevo->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    // These two get no place in the layout. `txtTLetras` is still kept up to date:
    // CalcularTotalesOrden writes the total in words to it.
    CamposOcultos(txtTLetras, txtUsuario);

    FijarTag(txtProveedor, QStringLiteral("1,3,Proveedor,0"));
    FijarTag(txtDocRg, QStringLiteral("1,3,NDoc"));
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    FijarTag(dtpFecha, QStringLiteral("1,3,Fecha,0;1,34,dd/mm/yy,0"));
    FijarTag(dtpFechaE, QStringLiteral("1,3,FechaE,0;1,34,dd/mm/yy,0"));
    FijarTag(dcbOrigen, QStringLiteral("1,3,Origen,0"));
    FijarTag(cmbPago, QStringLiteral("1,3,Forma de Pago,0"));
    FijarTag(txtDesc, QStringLiteral("1,3,Descuento,0;1,35,SMDescuento,0"));
    FijarTag(txtTotal, QStringLiteral("1,3,Total,0;1,35,SMTotal,0"));
    FijarTag(mshCompra, kTagGrid);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* arriba = new QGridLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Proveedor"), this), 0, 0);
    arriba->addWidget(txtProveedor, 0, 1, 1, 3);
    arriba->addWidget(chkConservar, 0, 4, 1, 3);
    arriba->addWidget(new QLabel(QStringLiteral(" No."), this), 1, 0);
    arriba->addWidget(txtDocRg, 1, 1);
    arriba->addWidget(dtpFecha, 1, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Entrega"), this), 1, 3);
    arriba->addWidget(dtpFechaE, 1, 4);
    arriba->addWidget(new QLabel(QStringLiteral("Destino"), this), 1, 5);
    arriba->addWidget(dcbOrigen, 1, 6, 1, 2);
    arriba->addWidget(lblProd, 2, 0);
    arriba->addWidget(btnProd, 2, 1);
    arriba->addWidget(txtProducto, 2, 2, 1, 3);
    arriba->addWidget(btnCargar, 2, 5);
    arriba->addWidget(btnModificar, 2, 6, 1, 2);
    raiz->addLayout(arriba);
    raiz->addWidget(lblDetalle);
    // The stretch of 1 gives the grid the spare height when the window grows; the rows of controls
    // above and below keep theirs.
    raiz->addWidget(mshCompra, 1);
    auto* abajo = new QGridLayout;
    abajo->addWidget(new QLabel(QStringLiteral("Forma de Pago"), this), 0, 0);
    abajo->addWidget(cmbPago, 1, 0);
    abajo->addWidget(chkQuib, 0, 1);
    abajo->addWidget(btnPrint, 1, 1);
    abajo->addWidget(new QLabel(QStringLiteral("Sub-Total"), this), 0, 2);
    abajo->addWidget(txtSubTotal, 1, 2);
    abajo->addWidget(new QLabel(QStringLiteral("Descuento"), this), 0, 3);
    abajo->addWidget(txtDesc, 1, 3);
    abajo->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 4);
    abajo->addWidget(txtTotal, 1, 4);
    abajo->addWidget(btnAceptar, 2, 3);
    abajo->addWidget(btnNuevo, 2, 4);
    raiz->addLayout(abajo);

    // Tied to the accept button, so the lock set by bloquear(true) after a save covers the lines
    // too, and LimpiarPantalla lifts both together.
    mshCompra->permitido = [this] { return btnAceptar->isEnabled(); };
    mshCompra->alTecla = [this](QKeyEvent* e) { return teclaGrid(e); };
    // `clase` is the edit kind teclaGrid chose when it opened the cell; escribirEdicion uses it to
    // decide which other cells of the line to recompute.
    m()->alEditar = [this](int f, int c, const QString& t, int clase) { escribirEdicion(f, c, t, clase); };
    // Column 0 of the popup holds the presentation's id. The choice goes through filaNueva as a
    // line of its own; the line the popup was opened from is not replaced.
    mshDerivados->alElegir = [this](int fila) {
        mshCompra->setFocus();
        if (fila > 0 || mshDerivados->filas() > 0) AgregarDerivado(int(Val(mshDerivados->valor(fila, 0))));
    };
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnCargar, &QPushButton::clicked, this, [this] { btnCargar_Click(); });
    connect(btnModificar, &QPushButton::clicked, this, [this] { btnModificar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { ImprimirOrden(1); });
    // The label's text is itself the search mode: teclaProducto compares it with "Código" and
    // closeEvent stores it, so a change of wording has to be made in all these places.
    connect(btnProd, &QPushButton::clicked, this, [this] {
        lblProd->setText(lblProd->text() == QStringLiteral("Código") ? QStringLiteral("Producto") : QStringLiteral("Código"));
        txtProducto->clear();
        txtProducto->setFocus();
    });
    // The item list shows the destination's stock: a new destination asks it to query again.
    connect(dcbOrigen, &QComboBox::currentIndexChanged, this, [] { frmLista::instancia().byUltima = 0; });
    // textEdited fires for typing only, so the setText calls in buscarProveedor and
    // btnCargar_Click leave the id alone. Typing over a chosen name drops its id, and ValidarOrden
    // then asks for a supplier again.
    connect(txtProveedor, &QLineEdit::textEdited, this, [this] {
        if (!blProveedorElegido) return;
        llnIdProveedor = 0;
        blProveedorElegido = false;
    });
    VaciarAlSalir(txtProveedor, [this] { return llnIdProveedor == 0; });
    connect(txtDesc, &QLineEdit::textEdited, this, [this] { cambioDescuento(); });
    // A number typed, even the proposal's own digits, is the user's.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_ = 0; });

    llenarTeclas();
    OpcionesPantalla opciones;
    opciones.arrastrar = false;
    Preparar(opciones);
    PonerNombreEmpresa();

    // Any stored value other than "Código", including none on a first run, falls back to searching
    // by product name.
    lblProd->setText(LeerRegistro(QStringLiteral("Select"), 3, kSubclave) == QStringLiteral("Código") ? QStringLiteral("Código")
                                                                                                      : QStringLiteral("Producto"));
    // Hiding the button does not disable F8, which calls btnModificar_Click directly; that is why
    // the method asks for the same permission again.
    btnModificar->setVisible(Permitido(Mnu().Entrada(QStringLiteral("sbmCtPs"))));
    // Has to exist before the screen can print or close: ImprimirOrden and closeEvent use it
    // without a null check.
    documento_ = std::make_unique<DocumentoPlantilla>(this, chkQuib);
    documento_->Leer(kSubclave, false, plantilla::DocumentoInicial::OrdenCompra);
    CargarDestinos();
    // Comes last because it writes to nearly every control and to the line model, and gives the
    // new screen its first proposed number.
    LimpiarPantalla();
}

// Defined here, not in the header, because the unique_ptr members need the complete
// DocumentoPlantilla and frmPrecios types to delete them, and the header only declares those
// classes.
frmOCompras::~frmOCompras() = default;

ModeloLineas* frmOCompras::m() const { return mshCompra->modelo(); }

void frmOCompras::CargarDestinos()
{
    // Refilling the combo would otherwise fire currentIndexChanged while the list is half built.
    // The handler's only job, resetting `byUltima`, is done once at the end.
    QSignalBlocker b(dcbOrigen);
    dcbOrigen->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPV > 0 AND Estado = 1 ORDER BY IdPVenta"));
    while (q.next()) dcbOrigen->addItem(q.value(1).toString(), q.value(0).toInt());
    // Restores the destination saved by closeEvent. findData gives -1 when that id is missing or
    // no longer among the active ones, and the first entry is taken instead.
    const int i = dcbOrigen->findData(int(Val(LeerRegistro(QStringLiteral("Ingreso"), 3, kSubclave))));
    dcbOrigen->setCurrentIndex(i >= 0 ? i : 0);
    frmLista::instancia().byUltima = 0;
}

// Returns the screen to an empty, unlocked order. With `chkConservar` ticked, the supplier and
// both dates survive, so several orders for one supplier can be entered in a row.
void frmOCompras::LimpiarPantalla()
{
    blMenuActivo = true;
    if (!chkConservar->isChecked()) {
        txtProveedor->clear();
        llnIdProveedor = 0;
        dtpFecha->setDate(QDate::currentDate());
        dtpFechaE->setDate(QDate::currentDate());
    }
    txtTLetras->clear();
    txtTotal->setText(QStringLiteral("0"));
    txtSubTotal->setText(QStringLiteral("0"));
    {
        QSignalBlocker b(txtDesc);
        txtDesc->setText(QStringLiteral("0"));
    }
    cyDescuento = Dinero();
    // Both ids travel with the next save as the loaded order. Left over from an earlier one, they
    // would tie a new order to it.
    lnIdOrden = 0;
    lnIdMovOrden = 0;
    reemplazar_ = false;
    txtProducto->clear();
    // The offered number is remembered as well as shown. Setting the text from code does not fire
    // textEdited, so `propuesta_` survives until the user types in the box.
    propuesta_ = ProximoNumeroOrden();
    txtDocRg->setText(QString::number(propuesta_));
    // An open editor belongs to a cell that is about to be cleared, so it is closed before the
    // rows go.
    if (mshCompra->Editando()) mshCompra->closePersistentEditor(mshCompra->currentIndex());
    // One blank row has to remain: the next line selects it, and filaNueva fills row 0 first
    // instead of appending.
    m()->limpiar(1);
    mshCompra->setCurrentIndex(m()->index(0, 0));
    bloquear(false);
    cmbPago->setCurrentIndex(0);
    // The discount stays shut until teclaProducto runs for the first time, and cambioDescuento
    // ignores edits while the box is read-only.
    txtDesc->setReadOnly(true);
    blProveedorElegido = false;
    frmLista::instancia().byUltima = 0;
}

// Locks the order once stored, or opens it for a new one. The accept button doubles as the state
// flag: btnAceptar_Click and the grid's `permitido` read it, while teclaProducto looks at the
// read-only product box and descuentoDesdeTotal at the enabled total. Printing and starting anew
// stay available in both states.
void frmOCompras::bloquear(bool guardada)
{
    dtpFecha->setReadOnly(guardada);
    dtpFechaE->setReadOnly(guardada);
    txtProducto->setReadOnly(guardada);
    txtDocRg->setEnabled(!guardada);
    txtTotal->setEnabled(!guardada);
    cmbPago->setEnabled(!guardada);
    btnAceptar->setEnabled(!guardada);
}

void frmOCompras::btnNuevo_Click()
{
    LimpiarPantalla();
    if (chkConservar->isChecked()) txtProducto->setFocus();
    else txtProveedor->setFocus();
}

void frmOCompras::btnAceptar_Click()
{
    // The key and the menu call this method directly, so the disabled button alone would not stop
    // a stored order from being saved a second time.
    if (!btnAceptar->isEnabled()) return;
    // A value still in the cell editor is not yet in the model. Without this, a quantity just
    // typed would be missing from both the total checked and the lines saved.
    mshCompra->confirmarEdicion();
    if (!ValidarOrden()) return;
    if (!GuardarOrden()) return;
    bloquear(true);
    MostrarMensaje(QStringLiteral("Orden de Compra ingresada con éxito."), Estilo::Informacion, QStringLiteral("Orden de Compra"));
}

bool frmOCompras::ValidarOrden()
{
    // Consent is given per attempt. A save that failed after a "yes" leaves the flag set, and the
    // number may have been changed since.
    reemplazar_ = false;
    if (llnIdProveedor == 0) {
        MostrarMensaje(QStringLiteral("Seleccione un proveedor."), Estilo::Pregunta, QStringLiteral("Compra"));
        txtProveedor->setFocus();
        return false;
    }
    // The total stands in for "has lines", so an order whose lines add up to zero is refused just
    // like an empty one.
    if (Val(txtTotal->text()) == 0) {
        MostrarMensaje(QStringLiteral("Detalle de Compra"), Estilo::Pregunta, QStringLiteral("Compra"));
        return false;
    }
    const NumeroTecleado tecleado = NumeroTecleado::DeTexto(txtDocRg->text());
    const std::optional<qint64> leido = tecleado.Leido();
    // An unreadable number is reported and selected for retyping, not quietly taken as 0, since 0
    // has a meaning of its own below.
    if (!leido) {
        MostrarMensaje(TextoNumeroInvalido(tecleado.Texto()), Estilo::Exclamacion, QStringLiteral("Orden de Compra"));
        txtDocRg->selectAll();
        txtDocRg->setFocus();
        return false;
    }
    const qint64 n = *leido;
    if (n == 0
        && MostrarMensaje(QStringLiteral("El número de la Orden\rde compra es cero\r¿Desea continuar"), Estilo::SiNo | Estilo::Pregunta,
                          QStringLiteral("Orden de Compra"))
               != Respuesta::Si)
        return false;
    // A proposal another order took meanwhile is the posting's to move on from.
    if (!ExisteNumeroOrden(n) || (n != 0 && n == propuesta_)) return true;
    // Reached when the number is in use and is not the untouched proposal. Order 120 loaded and
    // accepted again comes here, because loading sets `propuesta_` to 0. An untouched proposal of
    // 121 that somebody else used meanwhile does not: it goes on to the save without a question.
    if (MostrarMensaje(QStringLiteral("¿Reemplazar la orden actual?"), Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Orden Compra"))
        == Respuesta::Si) {
        reemplazar_ = true;
        return true;
    }
    // The number typed stays for the user to change.
    txtDocRg->selectAll();
    txtDocRg->setFocus();
    return false;
}

// Gathers the controls into a DatosOrden and stores it. On failure it returns false before the ids
// or `propuesta_` change, and the caller leaves the screen unlocked, so the user can correct the
// order and accept again.
bool frmOCompras::GuardarOrden()
{
    DatosOrden d;
    d.idProveedor = llnIdProveedor;
    d.proveedor = txtProveedor->text();
    d.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    const qint64 n = d.nDoc.Leido().value_or(0);
    // The test for 0 matters because `propuesta_` is 0 when there is no proposal; without it, an
    // order deliberately numbered 0 would count as proposed.
    d.numeroPropuesto = n != 0 && n == propuesta_;
    d.fecha = dtpFecha->date();
    d.fechaEntrega = dtpFechaE->date();
    d.total = Dinero::desdeDouble(Val(txtTotal->text()));
    d.descuento = cyDescuento;
    d.contado = cmbPago->currentText() == QStringLiteral("Contado");
    d.lineas = m()->lineas();
    d.reemplazar = reemplazar_;
    d.idOrdenCargada = lnIdOrden;
    d.idMovCargada = lnIdMovOrden;
    try {
        // The namespace is spelled out because the plain name would find this method instead of
        // the free function.
        const ResultadoOrden r = compras::GuardarOrden(d);
        // The number stored may differ from the one shown, so the box takes the result. It is now
        // a real order's number and no longer a proposal.
        txtDocRg->setText(QString::number(r.nDoc));
        propuesta_ = 0;
        lnIdOrden = r.idOrden;
        lnIdMovOrden = r.idMov;
        if (const QString aviso = AvisoNumeroTomado(QStringLiteral("La Orden de Compra"), n, r.nDoc); !aviso.isEmpty())
            MostrarMensaje(aviso, Estilo::Informacion, QStringLiteral("Orden de Compra"));
    } catch (const ErrorBaseDatos& e) {
        // A refusal by a posting rule is something the user can act on, so it gets a milder icon
        // and the focus goes to the number. Other database errors are shown as critical.
        const bool regla = e.numero == posteo::kErrorRegla;
        MostrarMensaje(e.descripcion, regla ? Estilo::Exclamacion : Estilo::Critico, regla ? QStringLiteral("Orden de Compra") : QStringLiteral("Error"));
        if (regla) txtDocRg->setFocus();
        return false;
    }
    reemplazar_ = false;
    return true;
}

void frmOCompras::ImprimirOrden(int Modo)
{
    // The second argument carries the order number: with 120 in the box it is "Orden_120".
    documento_->Imprimir(Modo, QStringLiteral("Orden_") + txtDocRg->text().trimmed());
}

void frmOCompras::btnModificar_Click()
{
    // Prices are revised only by users who may open the price screen.
    if (!Permitido(Mnu().Entrada(QStringLiteral("sbmCtPs")))) return;
    // Created on first use and kept for later calls. It is a child of this window and also owned
    // by the unique_ptr, which works because members are destroyed before QWidget deletes its
    // children.
    if (!fPrecios) fPrecios = std::make_unique<catalogo::frmPrecios>(this);
    // Tells the price screen which grid to read and where its columns are. This must be set before
    // CargarProductos; `colIdTipo` is -1 because the order passes no such column.
    fPrecios->NombreControl = QStringLiteral("mshCompra");
    fPrecios->Formulario = this;
    fPrecios->colIdProducto = colOrden::IdProducto;
    fPrecios->colIdDerivado = colOrden::IdDerivado;
    fPrecios->colCosto = colOrden::Costo;
    fPrecios->colIdTipo = -1;
    fPrecios->CargarProductos();
    fPrecios->lblPrecios_Click(2);
    // Read only after loading: the dialog is shown just when `CargarProd` is set.
    if (fPrecios->CargarProd) MostrarModal(*fPrecios);
}

void frmOCompras::MenuAcciones()
{
    const QVariantList textos{QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Imprimir"),
                              QStringLiteral("Exportar"), QStringLiteral("Salir")};
    // The case numbers are positions in `textos`, so a new or moved entry needs its case changed
    // too. Any other result does nothing.
    switch (ElegirOpcion(this, textos)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnNuevo_Click(); break;
    case 2: ImprimirOrden(1); break;
    case 3: ImprimirOrden(2); break;
    case 4: close(); break;
    default: break;
    }
}

// Saves the search mode and the destination under the names that the constructor and
// CargarDestinos read, so the next screen opens as this one was left.
void frmOCompras::closeEvent(QCloseEvent* e)
{
    documento_->GuardarQuib();
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Ingreso"), dcbOrigen->currentData().toString(), 3, kSubclave);
    QWidget::closeEvent(e);
}

// --- Supplier --------------------------------------------------------------------------------

void frmOCompras::buscarProveedor()
{
    QString texto = txtProveedor->text();
    // An id of 0 means no supplier was settled on: the focus stays in the box and the flag stays
    // unset. With an id, the flag is raised so that later typing discards it.
    llnIdProveedor = BuscarProveedor(texto);
    txtProveedor->setText(texto);
    if (llnIdProveedor == 0) return;
    txtProducto->setFocus();
    blProveedorElegido = true;
}

// --- Keys ------------------------------------------------------------------------------------

bool frmOCompras::eventFilter(QObject* objeto, QEvent* evento)
{
    // Done ahead of the base filter, so the box is hidden and Escape gets its menu back even if
    // the base consumes the event.
    if (objeto == txtDescripcion && evento->type() == QEvent::FocusOut) {
        txtDescripcion->hide();
        blMenuActivo = true;
    }
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // With a supplier already chosen, Enter just moves on to the product box; the search runs
        // only while the id is 0.
        if (objeto == txtProveedor && enter) {
            if (llnIdProveedor == 0) buscarProveedor();
            else txtProducto->setFocus();
            return true;
        }
        if (objeto == txtProducto) {
            if (k->key() == Qt::Key_F2) {
                btnProd->click();
                return true;
            }
            if (enter) {
                teclaProducto();
                return true;
            }
        }
        if (objeto == txtTotal && enter) {
            descuentoDesdeTotal();
            return true;
        }
    }
    // Goes to QWidget's filter because MarcoDocumento's has already seen this event above; calling
    // it again would handle the event twice.
    return QWidget::eventFilter(objeto, evento);
}

void frmOCompras::llenarTeclas()
{
    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnNuevo_Click(); })
        .al(Qt::Key_F4, [] { Mnu().subHrCc_Click(); })
        .al(Qt::Key_F8, [this] { btnModificar_Click(); })
        .al(Qt::Key_Escape, [this] {
            if (mshCompra->Editando() || !blMenuActivo) return false; // the box drops its edit
            // Escape peels off one layer at a time: with the presentations popup open it only
            // closes that and returns to the grid, and the next press opens the action menu.
            if (mshDerivados->isVisible()) {
                mshDerivados->hide();
                mshCompra->setFocus();
            } else {
                MenuAcciones();
            }
            return true;
        });
}

void RegistrarPantallaOrdenes()
{
    // The factory makes a new screen without a parent each time it is called, so whoever calls it
    // decides the lifetime.
    RegistrarPantalla(QStringLiteral("frmOCompras"), [] { return new frmOCompras; });
}

} // namespace zelbo::compras
