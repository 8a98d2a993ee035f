/*
 * Runs the goods receipt screen: it builds the widgets and wires them to handlers, gathers the
 * receipt, has it checked and posted, then locks it for printing. Lines reach the grid's model by
 * hand, from a pending purchase or from a transfer file, and both loads clear the form before
 * filling it. btnAceptar_Click copies the form into a DatosIngreso, which passes through
 * ValidarIngreso, the optional serial number capture and GuardarIngreso, in that order. Whether
 * btnAceptar is enabled doubles as the form's state: enabled while the receipt is open, disabled
 * once posted, until LimpiarIngreso opens a new one.
 */
#include "stock/frmIngresos.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoSql.h"
#include "purchasing/DocumentoPlantilla.h"
#include "purchasing/frmListaOCompra.h"
#include "schema/Codigos.h"
#include "shell/PantallasMenu.h"
#include "stock/CargasIngreso.h"
#include "stock/Ingresos.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/RegistroFormularios.h"
#include "ui/frmMenu.h"
#include "ui/CampoNumero.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo::stock {

namespace {

// Besides being the title, this text is the section for the saved choices and the prefix of the
// layout key, so changing it loses track of what was stored under the old one.
const QString kCaption = QStringLiteral("Ingresos");

} // namespace

frmIngresos::frmIngresos(QWidget* padre) : MarcoDocumento(QStringLiteral("frmIngresos"), kCaption, padre)
{
    resize(800, 600);

    // The loaders get these settings through contexto_. They are copied once here, so a later
    // change to the globals does not reach the copy by itself.
    contexto_.precioComoCosto = blPrecioComoCosto;
    contexto_.precioIngreso = blPrecioIngreso;
    contexto_.detalleCombo = blDetalleCombo;
    contexto_.pref = PreferenciasPrecio::actuales();

    dcbDocRg = Control<QComboBox>(this, "dcbDocRg", "1,3,Documento,0");
    txtDocRg = Control<QLineEdit>(this, "txtDocRg", "1,3,NDoc,0");
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    dcbOrigen = Control<QComboBox>(this, "dcbOrigen", "1,3,Origen,0");
    dtpFecha = Control<QDateEdit>(this, "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    txtMotivo = Control<QLineEdit>(this, "txtMotivo", "1,3,Motivo,0");
    txtMotivo->setMaxLength(199);
    lblProd = Control<QLabel>(this, "lblProd");
    btnProd = Boton(this, "btnProd", QStringLiteral("<>"), QStringLiteral("Cambiar forma de búsqueda"));
    txtProducto = Control<QLineEdit>(this, "txtProducto");
    lblDetalle = Control<QLabel>(this, "lblDetalle");
    mshMovPVenta = Nombrar(new GridLineas(EsquemaIngresos(blLotes, blPrecioIngreso, blPrecioComoCosto), colIng::Producto, this),
                           "mshMovPVenta",
                           "2,11,Cantidad,0;2,11,Descripción,1;2,11,ValorU,2;2,115,SMValorU,2;2,11,Monto,3;2,115,SMMonto,3;"
                           "2,11,Lote,5;2,11,FechaV,6;2,11,Precio,18;2,115,SMPrecio,18;2,11,Notas,19;2,11,Código,20");
    // This list, dcbLotes and txtDescripcion are left out of the layouts below, so no layout
    // places or sizes them.
    mshDerivados = Control<ListaEmergente>(this, "mshDerivados");
    mshDerivados->resize(283, 84);
    dcbLotes = Control<QComboBox>(this, "dcbLotes");
    dcbLotes->setEditable(true);
    // Typed text stays in the edit field and is not added as an item, which keeps the list in step
    // with lotes_.
    dcbLotes->setInsertPolicy(QComboBox::NoInsert);
    dcbLotes->resize(75, 21);
    dcbLotes->hide();
    txtDescripcion = Control<QLineEdit>(this, "txtDescripcion");
    txtDescripcion->setReadOnly(true);
    txtDescripcion->hide();
    txtTotal = Control<QLineEdit>(this, "txtTotal", "1,3,Total,0;1,35,SMTotal,0");
    txtTotal->setReadOnly(true);
    CamposOcultos(txtTLetras, txtUsuario);
    chkCompra = Nombrar(new QCheckBox(QStringLiteral("Pendiente ingreso de compra"), this), "chkCompra");
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    // Needs chkQuib to exist already, and must itself exist before CargarDocumentos runs, because
    // that ends in dcbDocRg_Click, which reads the layout through it.
    documento_ = std::make_unique<compras::DocumentoPlantilla>(this, chkQuib);
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnNuevo = Boton(this, "btnNuevo", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnCargar = Boton(this, "btnCargar", QStringLiteral("..."), QStringLiteral("Cargar Compra"));
    lblCargar = Rotulo(this, "lblCargar", QStringLiteral("Cargar Compra / Archivo de Sinc."));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* arriba = new QGridLayout;
    arriba->addWidget(dcbDocRg, 0, 0);
    arriba->addWidget(txtDocRg, 0, 1);
    arriba->addWidget(dtpFecha, 0, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Destino"), this), 0, 3);
    arriba->addWidget(dcbOrigen, 0, 4, 1, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Motivo"), this), 1, 0);
    arriba->addWidget(txtMotivo, 1, 1, 1, 5);
    arriba->addWidget(lblCargar, 2, 0, 1, 2);
    arriba->addWidget(btnCargar, 2, 2);
    arriba->addWidget(lblProd, 2, 3);
    arriba->addWidget(btnProd, 2, 4);
    arriba->addWidget(txtProducto, 2, 5, 1, 3);
    raiz->addLayout(arriba);
    raiz->addWidget(lblDetalle);
    raiz->addWidget(mshMovPVenta, 1);
    auto* abajo = new QGridLayout;
    abajo->addWidget(chkCompra, 0, 0);
    abajo->addWidget(chkQuib, 0, 1);
    abajo->addWidget(btnPrint, 0, 2);
    abajo->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 3);
    abajo->addWidget(txtTotal, 0, 4);
    abajo->addWidget(btnAceptar, 1, 3);
    abajo->addWidget(btnNuevo, 1, 4);
    raiz->addLayout(abajo);

    // A replacement for this function must return an empty string for "nothing chosen":
    // CargarArchivoTraspaso takes that as a cancelled import.
    elegirArchivo = [this](const QString& titulo, const QString& filtro) {
        const auto d = NuevoDialogoArchivo(this, titulo, QString(), filtro);
        d->setFileMode(QFileDialog::ExistingFile);
        return ArchivoElegido(*d);
    };

    // Asked through the button's state, so disabling btnAceptar after posting also closes the grid
    // to changes, with no second flag to maintain.
    mshMovPVenta->permitido = [this] { return btnAceptar->isEnabled(); };
    mshMovPVenta->alTecla = [this](QKeyEvent* e) { return teclaGrid(e); };
    m()->alEditar = [this](int f, int c, const QString& t, int clase) { escribirEdicion(f, c, t, clase); };
    // With no current row the lot id falls back to 1, the same default that Derivado declares.
    mshDerivados->alElegir = [this](int fila) {
        mshMovPVenta->setFocus();
        const int f = mshMovPVenta->currentIndex().row();
        Derivado(int(Val(mshDerivados->valor(fila, 0))), f >= 0 ? int(m()->numero(f, colIng::IdLote)) : 1);
    };
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnCargar, &QPushButton::clicked, this, [this] { btnCargar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { ImprimirIngreso(); });
    connect(btnProd, &QPushButton::clicked, this, [this] {
        alternarBusqueda();
        txtProducto->setFocus();
    });
    // activated fires only when the user picks an item. Code that changes the index itself must
    // call dcbDocRg_Click afterwards.
    connect(dcbDocRg, &QComboBox::activated, this, [this] { dcbDocRg_Click(); });
    // textEdited ignores setText, so filling in the proposed number does not count as the user
    // having typed one.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_.Editado(); });

    llenarTeclas();
    Preparar();

    CargarDocumentos();
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarDocumentos(); });
    CargarDestinos();
    SeguirCatalogo(dcbOrigen, {QStringLiteral("PVentas")}, [this] { CargarDestinos(); });
    PonerNombreEmpresa();
    // closeEvent saves the label's text under this name. Anything other than "Código", including
    // nothing saved yet, starts the search by product.
    const QString modo = LeerRegistro(QStringLiteral("Select"), 3, kCaption);
    lblProd->setText(modo == QStringLiteral("Código") ? modo : QStringLiteral("Producto"));
    LimpiarIngreso();
    // LimpiarIngreso leaves existing lines alone, so the grid is cleared separately, here as in
    // btnNuevo_Click.
    m()->limpiar(1);
}

// Defined here and not in the header because DocumentoPlantilla is only forward declared there,
// and unique_ptr needs the complete type to delete it.
frmIngresos::~frmIngresos() = default;

ModeloLineas* frmIngresos::m() const { return mshMovPVenta->modelo(); }
// With no destination selected the item data is an invalid QVariant, which converts to 0.
int frmIngresos::idPVenta() const { return dcbOrigen->currentData().toInt(); }

void frmIngresos::CargarDocumentos()
{
    dcbDocRg->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 3 ORDER BY IdDocRg"));
    while (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
    // A saved type that is no longer listed gives -1 and falls back to the first item: with 7
    // saved and only 3 and 5 listed, 3 is selected. With an empty list the index stays at -1 and
    // the placeholder shows.
    const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kCaption).toInt());
    dcbDocRg->setCurrentIndex(i >= 0 ? i : 0);
    dcbDocRg->setPlaceholderText(kSinDocumentoIngreso);
    dcbDocRg_Click();
}

void frmIngresos::CargarDestinos()
{
    dcbOrigen->clear();
    // Lists active points of sale with a positive TipoPV; those of type 3 appear only when
    // blTaller is set.
    QSqlQuery q = EjecutarSql(blTaller ? QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPV > 0 AND Estado = 1 ORDER BY IdPVenta")
                                       : QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPV > 0 AND TipoPV <> 3 "
                                                        "AND Estado = 1 ORDER BY IdPVenta"));
    while (q.next()) dcbOrigen->addItem(q.value(1).toString(), q.value(0).toInt());
    const int i = dcbOrigen->findData(LeerRegistro(QStringLiteral("Destino"), 3, kCaption).toInt());
    dcbOrigen->setCurrentIndex(i >= 0 ? i : 0);
}

void frmIngresos::dcbDocRg_Click()
{
    if (dcbDocRg->currentIndex() < 0) return;
    const QVariant numero = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData()});
    // propuesta_ remembers the type and number offered, so that btnAceptar_Click can tell a
    // proposed number from one entered by hand. A result of 0 or less leaves the box empty.
    const qint64 n = propuesta_.Poner(dcbDocRg->currentData().toInt(), numero.toLongLong());
    txtDocRg->setText(n > 0 ? QString::number(n) : QString());
    // Layouts are stored per document type: a type named "Nota" is read from "Ingresos\Nota". The
    // three fields below mirror what was read.
    documento_->Leer(kCaption + QLatin1Char('\\') + dcbDocRg->currentText(), false, plantilla::DocumentoInicial::Ingreso);
    stArchivoQuib = documento_->stQuib;
    stPuerto = documento_->stPort;
    stImpresora = documento_->stPrinter;
}

void frmIngresos::ponerEncabezado(bool ubicacion)
{
    // Takes the same three settings as the EsquemaIngresos call in the constructor; the headings
    // match the grid's columns only while both get the same values.
    lblDetalle->setText(EncabezadoIngresos(blLotes, blPrecioIngreso, blPrecioComoCosto, ubicacion));
}

// Resets the header, the load flags and the locks set by a posting, but not the lines. Callers
// that load something must set their flags after this call, or it wipes them.
void frmIngresos::LimpiarIngreso()
{
    blCompraCargada = false;
    blArchivoCargado = false;
    lnIdCompra = 0;
    txtProducto->clear();
    txtMotivo->clear();
    txtTotal->setText(TextoMonto(Dinero()));
    txtDocRg->clear();
    txtTLetras->clear();
    dtpFecha->setDate(QDate::currentDate());
    if (m()->rowCount() == 0) m()->limpiar(1);
    for (QWidget* w : std::initializer_list<QWidget*>{dtpFecha, txtDocRg, txtProducto, txtMotivo}) w->setEnabled(true);
    dtpFecha->setReadOnly(false);
    txtDocRg->setReadOnly(false);
    txtProducto->setReadOnly(false);
    dcbDocRg->setEnabled(true);
    btnAceptar->setEnabled(true);
    // Must follow txtDocRg->clear(), since it writes the proposed number into that box. With no
    // type selected it returns early and the box stays empty.
    dcbDocRg_Click();
    chkCompra->show();
    chkCompra->setChecked(false);
    ponerEncabezado();
    // Drops any capture left from an abandoned or failed attempt, so its serial numbers cannot
    // carry over into the next receipt.
    if (fNSerie) fNSerie->Descargar();
    fNSerie.reset();
}

void frmIngresos::btnNuevo_Click()
{
    LimpiarIngreso();
    txtProducto->setFocus();
    m()->limpiar(1);
}

void frmIngresos::MenuAcciones()
{
    // The list alternates a text with the code returned for it. "Cancelar" and "Nuevo Ingreso"
    // share code 1 because both discard what is on screen through btnNuevo_Click.
    QVariantList textos;
    if (btnAceptar->isEnabled())
        textos << QStringLiteral("Aceptar") << 0 << QStringLiteral("Cancelar") << 1;
    else
        textos << QStringLiteral("Nuevo Ingreso") << 1;
    textos << QStringLiteral("Imprimir") << 2 << QStringLiteral("Salir") << 3;
    switch (ElegirOpcion(this, textos)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnNuevo_Click(); break;
    case 2: ImprimirIngreso(); break;
    case 3: close(); break;
    default: break;
    }
}

void frmIngresos::CalcularLinea()
{
    // Works on the line in inFila, so the caller has to set that first. The total is then summed
    // again over the whole grid.
    stock::CalcularLinea(*m(), inFila);
    CalcularTotal();
}

void frmIngresos::CalcularTotal()
{
    const Dinero total = stock::CalcularTotal(*m());
    txtTotal->setText(TextoMonto(total));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(total.aDouble()));
}

void frmIngresos::btnAceptar_Click()
{
    // The button's state is checked here too because MenuAcciones calls this method directly. An
    // empty product in the first line means there is nothing to post.
    if (!btnAceptar->isEnabled() || m()->celda(0, colIng::Producto).isEmpty()) return;
    // Closes an open cell editor so that its text is in the model before the lines are copied into
    // d.
    mshMovPVenta->confirmarEdicion();

    DatosIngreso d;
    d.idPVenta = idPVenta();
    d.pVenta = dcbOrigen->currentText();
    d.idDocRg = dcbDocRg->currentIndex() >= 0 ? dcbDocRg->currentData().toInt() : 0;
    d.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    // Text that does not read as a number is compared as 0.
    d.numeroPropuesto = propuesta_.Es(d.idDocRg, d.nDoc.Leido().value_or(0));
    d.fecha = dtpFecha->date();
    d.motivo = txtMotivo->text();
    d.pendienteCompra = chkCompra->isChecked();
    d.compraCargada = blCompraCargada;
    d.idCompra = lnIdCompra;
    d.lineas = m()->lineas();
    const Aviso aviso = ValidarIngreso(d);
    // The reason goes back to the box as ValidarIngreso left it, even when the receipt is refused.
    // The lines go back only after the check passes.
    txtMotivo->setText(d.motivo);
    if (!aviso.vacio()) {
        MostrarMensaje(aviso.mensaje, aviso.estilo, aviso.titulo);
        // foco is an object name, so the names given to the widgets in the constructor must match
        // those the check returns.
        if (!aviso.foco.isEmpty())
            if (auto* w = findChild<QWidget*>(aviso.foco)) w->setFocus();
        return;
    }
    m()->ponerLineas(d.lineas);

    if (blNumerosDeSerie) {
        if (!fNSerie) fNSerie = existencias::CrearCapturaSeries(this);
        if (fNSerie) {
            fNSerie->NombreControl = QStringLiteral("mshMovPVenta");
            fNSerie->Formulario = this;
            fNSerie->colIdProducto = colIng::IdProducto;
            fNSerie->colIdDerivado = colIng::IdDerivado;
            fNSerie->colIdTipo = -1;
            fNSerie->Estado = codigos::EstadosNSerie::EnBodega;
            fNSerie->IdPVenta = qint16(d.idPVenta);
            fNSerie->CargarProductos();
            if (fNSerie->CargarProd) fNSerie->Mostrar();
            // Cancelling the capture leaves before anything is posted, with the form still open
            // for changes.
            if (fNSerie->Cancelo) return;
            // A borrowed pointer: fNSerie keeps ownership and must live until GuardarIngreso
            // returns.
            d.series = fNSerie.get();
        }
    }

    // Asked before the posting: no question waits while the transaction is open.
    bool archivo = blArchivoCargado;
    if (archivo && MostrarMensaje(QStringLiteral("¿Actualizar precio costo de los productos?"), Estilo::SiNo | Estilo::Pregunta,
                                  kCaption) == Respuesta::No)
        archivo = false;
    d.actualizarPrecios = blPrecioIngreso || blPrecioComoCosto;
    // Costs can be updated without prices: with both price settings off and a yes to the question
    // above, actualizarPrecios is false and actualizarCostos is true.
    d.actualizarCostos = d.actualizarPrecios || archivo;
    d.precioComoCosto = blPrecioComoCosto;

    ResultadoIngreso r;
    try {
        r = GuardarIngreso(d, contexto_.pref, contexto_.variables);
    } catch (const ErrorBaseDatos& e) {
        // A rule refused by the posting is shown as the user's message; anything else as the
        // database reported it.
        if (e.numero == posteo::kErrorRegla) MostrarMensaje(e.descripcion, Estilo::Informacion, kCaption);
        else MostrarMensaje(e.textoDosLineas(), Estilo::Critico, kCaption);
        // Nothing has been locked or cleared yet, so the user can correct the receipt and accept
        // it again.
        return;
    }
    // Stored only after a successful posting. After a failure the flag is still true, so the cost
    // question is asked again on the next try.
    blArchivoCargado = archivo;
    lnIdMov = r.idMov;
    lnIdMovPV = r.idMovPV;
    // The posting may settle on another number. If 125 was requested and 126 came back, the box
    // shows 126 and the notice is built from both.
    txtDocRg->setText(QString::number(r.nDoc));
    if (const QString aviso = AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), d.nDoc.Leido().value_or(0), r.nDoc); !aviso.isEmpty())
        MostrarMensaje(aviso, Estilo::Informacion, kCaption);
    if (d.series && fNSerie) {
        // The serial rows are added after the posting, so they are on screen for printing but were
        // never among the posted lines. They must be read before the capture is released.
        m()->ponerLineas(AgregarFilasSerie(m()->lineas(), fNSerie->Series()));
        fNSerie->Descargar();
        fNSerie.reset();
    }

    dtpFecha->setReadOnly(true);
    txtDocRg->setReadOnly(true);
    txtProducto->setReadOnly(true);
    dcbDocRg->setEnabled(false);
    btnAceptar->setEnabled(false);
    MenuAcciones();
}

void frmIngresos::btnCargar_Click()
{
    const int opcion = ElegirOpcion(this, {QStringLiteral("Compra"), 0, QStringLiteral("Archivo de Sinc."), 1});
    if (opcion == 0) {
        compras::frmListaOCompra lista(this);
        lista.pblCompra = true;
        lista.Form_Load();
        MostrarModal(lista);
        // Leaving here comes before any clearing, so a cancelled choice keeps the current receipt.
        if (lista.Cancelo) return;
        CargarCompraElegida(lista.IdElegido());
    } else if (opcion == 1) {
        CargarArchivoTraspaso();
    }
}

void frmIngresos::CargarCompraElegida(int idCompra)
{
    LimpiarIngreso();
    blCompraCargada = true;
    lnIdCompra = idCompra;
    m()->limpiar(1);
    // An id below 1 stops with the form already cleared and no purchase read.
    if (idCompra < 1) return;
    const CompraPendiente compra = LeerCompraPendiente(idCompra);
    txtMotivo->setText(compra.motivo);
    QStringList avisos;
    CargarCompra(*m(), contexto_, compra, &avisos);
    for (const QString& a : avisos) MostrarMensaje(a, Estilo::Exclamacion, QStringLiteral("Productos"));
    chkCompra->setChecked(false);
    // A receipt loaded from a purchase cannot also be marked as awaiting one. LimpiarIngreso shows
    // the box again.
    chkCompra->hide();
    CalcularTotal();
}

void frmIngresos::CargarArchivoTraspaso(const QString& ruta)
{
    const QString archivo = ruta.isEmpty() ? elegirArchivo(QStringLiteral("Abrir Archivo Sincronizador"),
                                                           QStringLiteral("Archivos de Sincronización (*.pvk)"))
                                           : ruta;
    if (archivo.isEmpty()) {
        MostrarMensaje(QStringLiteral("Sincronización cancelada."), Estilo::Critico);
        return;
    }
    // Runs after a file has been chosen but before it is opened: cancelling the dialog keeps the
    // current receipt, while an unreadable file leaves an empty form.
    btnNuevo_Click();
    ArchivoTraspaso traspaso;
    try {
        traspaso = AbrirTraspaso(archivo);
    } catch (const ErrorTraspaso& e) {
        if (e.noEsTraspaso()) MostrarMensaje(QStringLiteral("Este no es un archivo de Traspaso."), Estilo::Informacion, QStringLiteral("Zelbo"));
        else MostrarMensaje(e.mensaje() + QStringLiteral("\r\nSincronización cancelada."), Estilo::Critico);
        return;
    }
    QStringList avisos;
    CargaTraspaso carga;
    try {
        carga = CargarTraspaso(*m(), contexto_, traspaso, blLotes, &avisos);
    } catch (const ErrorTraspaso& e) {
        MostrarMensaje(e.mensaje() + QStringLiteral("\r\nSincronización cancelada."), Estilo::Critico);
        return;
    }
    // Selecting by code does not fire activated, hence the explicit call below. That call also
    // writes a proposed number, so the file's own number has to be set after it.
    dcbDocRg->setCurrentIndex(dcbDocRg->findData(carga.idDocRg));
    dcbDocRg_Click();
    // The file's number was given at the other site: it is kept or refused, as a typed one.
    propuesta_.Editado();
    txtDocRg->setText(carga.numero);
    txtMotivo->setText(carga.motivo);
    for (const QString& a : avisos) MostrarMensaje(a, Estilo::Exclamacion, QStringLiteral("Productos"));
    CalcularTotal();
    // Set last, so an import that failed on the way does not bring up the cost question when
    // accepting.
    blArchivoCargado = true;
}

void frmIngresos::ImprimirIngreso()
{
    // A document type without a layout (or with it unticked) chooses layout and printer instead.
    documento_->Imprimir(1);
    // Copied again because printing can end in another layout or printer being chosen.
    stArchivoQuib = documento_->stQuib;
    stPuerto = documento_->stPort;
    stImpresora = documento_->stPrinter;
}

void frmIngresos::closeEvent(QCloseEvent* e)
{
    // These three names must match the ones read in the constructor, CargarDocumentos and
    // CargarDestinos. With nothing selected an empty text is saved, which reads back as 0.
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, kCaption);
    GuardarRegistro(QStringLiteral("DocumentoRg"), dcbDocRg->currentData().toString(), 3, kCaption);
    GuardarRegistro(QStringLiteral("Destino"), dcbOrigen->currentData().toString(), 3, kCaption);
    QWidget::closeEvent(e);
}

} // namespace zelbo::stock
