/*
 * Runs the stock transfer screen: the user picks a document type, an origin and a destination,
 * enters products in a grid and accepts, which checks the data, captures serial numbers if needed,
 * saves the transfer and locks the screen. The lists are filled before the screen is cleared,
 * because clearing reads the chosen document and both points to propose a number and a motive.
 * Whether btnAceptar is enabled is the shared sign that the document is still open.
 * LimpiarTraspaso opens it again, and closeEvent stores the choices that the next screen starts
 * from.
 */
#include "stock/frmTraspasos.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "schema/Codigos.h"
#include "search/frmLista.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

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

namespace zelbo {

using namespace traspasos;

namespace {

// Section under which the remembered choices are read and written. The constructor, the Cargar
// methods and closeEvent must use the same one, or the stored values are not found again.
const QString kSubclave = QStringLiteral("Traspasos");

} // namespace

// The order of the steps matters: controls first, then layout, callbacks and signals, then the
// lists, and LimpiarTraspaso last, since it needs the filled lists to propose the number and the
// motive.
frmTraspasos::frmTraspasos(QWidget* padre)
    : PantallaMovimiento(QStringLiteral("frmTraspasos"), kSubclave, EsquemaTraspaso(blLotes), col::Descripcion,
                         "2,11,Cantidad,0;2,11,Descripción,1;2,11,PrecioU,2;2,115,SMPrecioU,2;2,11,Monto,3;"
                         "2,115,SMMonto,3;2,11,Lote,5;2,11,FechaV,6;2,11,Código,15",
                         padre)
{
    resize(800, 560);
    txtTotal->setReadOnly(true);
    btnCargar = Boton(this, "btnCargar", QStringLiteral("..."), QStringLiteral("Cargar Traspaso (Ctrl+-)"));
    lblCargar = Rotulo(this, "lblCargar", QStringLiteral("Cargar traspaso"));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnNuevo = Boton(this, "btnNuevo", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    QGridLayout* arriba = Encabezado();
    arriba->addWidget(lblCargar, 3, 0);
    arriba->addWidget(btnCargar, 3, 1);
    arriba->addWidget(lblProd, 3, 2);
    arriba->addWidget(btnProd, 3, 3);
    arriba->addWidget(txtProducto, 4, 0, 1, 4);
    raiz->addLayout(arriba);
    raiz->addWidget(lblDetalle);
    raiz->addWidget(mshMovPVenta, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(chkQuib);
    abajo->addWidget(btnPrint);
    abajo->addStretch();
    abajo->addWidget(new QLabel(QStringLiteral("Total"), this));
    abajo->addWidget(txtTotal);
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnNuevo);
    raiz->addLayout(abajo);

    // The answer follows btnAceptar, so congelar turns it to false by disabling the button and
    // LimpiarTraspaso turns it back to true; there is no separate flag to keep in step.
    mshMovPVenta->permitido = [this] { return btnAceptar->isEnabled(); };
    mshMovPVenta->alTecla = [this](QKeyEvent* e) { return teclaGrid(e); };
    m()->alEditar = [this](int f, int c, const QString& t, int clase) { escribirEdicion(f, c, t, clase); };
    // A negative row means nothing was picked: editing still ends and the grid gets the focus, but
    // no line changes. Otherwise the product comes from the grid's current row and the derived id
    // from column 0 of the list.
    mshDerivados->alElegir = [this](int fila) {
        blEditando = false;
        mshMovPVenta->setFocus();
        if (fila >= 0)
            Derivado(int(m()->numero(mshMovPVenta->currentIndex().row(), col::IdProducto)), int(Val(mshDerivados->valor(fila, 0))), 1);
    };
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnProd, &QPushButton::clicked, this, [this] { btnProd_Click(); });
    connect(btnCargar, &QPushButton::clicked, this, [this] { btnCargar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { dcbDocRg_Click(); });
    // A new origin lists its own stock: the search list reads again, the motive follows.
    connect(dcbOrigen, &QComboBox::currentIndexChanged, this, [this] {
        frmLista::instancia().byUltima = 0;
        motivoPorOmision();
    });
    connect(dcbDestino, &QComboBox::currentIndexChanged, this, [this] {
        frmLista::instancia().byUltima = 0;
        motivoPorOmision();
    });

    llenarTeclas();
    Preparar();

    CargarDocumentos();
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarDocumentos(); });
    CargarOrigenes();
    CargarDestinos();
    SeguirCatalogo(dcbOrigen, {QStringLiteral("PVentas")}, [this] { CargarOrigenes(); });
    SeguirCatalogo(dcbDestino, {QStringLiteral("PVentas")}, [this] { CargarDestinos(); });
    // Just the exact text "Código" is taken over. An empty or different stored value falls back to
    // "Producto", so the label holds one of the two texts that btnProd_Click switches between.
    const QString modo = LeerRegistro(QStringLiteral("Select"), 3, kSubclave);
    lblProd->setText(modo == QStringLiteral("Código") ? modo : QStringLiteral("Producto"));
    PonerNombreEmpresa();
    // True just when the user's IdEmpleado is 1; a null converts to 0 and gives false.
    blVerCosto = ValorSql(QStringLiteral("SELECT IdEmpleado FROM Usuarios WHERE IdUsuario = ?"), {int(sgIdUsuario)}).toInt() == 1;
    elegirArchivo = [this] {
        return ElegirArchivoPlantilla(this);
    };
    LimpiarTraspaso();
}

// The serial capture exists only after an accept that needed one, hence the null test. Descargar
// has to run before the member destroys the object.
frmTraspasos::~frmTraspasos()
{
    if (fNSerie) fNSerie->Descargar();
}

ModeloLineas* frmTraspasos::m() const { return mshMovPVenta->modelo(); }
QString frmTraspasos::origen() const { return dcbOrigen->currentText(); }
// With no origin selected the combo's data is invalid and converts to 0, so 0 stands for no
// origin.
int frmTraspasos::idOrigen() const { return dcbOrigen->currentData().toInt(); }

void frmTraspasos::CargarDocumentos()
{
    // Type 9 joins the list only while blTaller is set and no service order is loaded.
    // lnIdOrdenServicio must therefore have its final value before this method is called.
    const QString sql = blTaller && lnIdOrdenServicio == 0
        ? QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 4 OR TipoD = 9 ORDER BY IdDocRg")
        : QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 4 ORDER BY IdDocRg");
    const QString recordado = LeerRegistro(QStringLiteral("DocumentoRg"), 3, kSubclave);
    LlenarLista(dcbDocRg, sql, recordado);
    // Unless the user chose one last, a transfer is proposed under a transfer type, not under
    // dispatch's nor a workshop order's (which only loads an order), or under none, and the
    // empty list says which class to create.
    if (dcbDocRg->findData(recordado.toInt()) < 0) {
        // Changing the index would fire dcbDocRg_Click through the combo's signal. It is blocked
        // here because the direct call at the end of the method does that work once, whichever way
        // the selection was reached.
        const QSignalBlocker b(dcbDocRg);
        const int despacho = LeerRegistro(QStringLiteral("DocumentoRg"), 3, QStringLiteral("Despacho")).toInt();
        // If the proposed document is not in the list, findData gives -1 and the combo is left
        // with no selection, which is when the placeholder text shows.
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(DocumentoPropuesto(despacho)));
    }
    dcbDocRg->setPlaceholderText(kSinDocumentoTraspaso);
    dcbDocRg_Click();
}

void frmTraspasos::CargarOrigenes()
{
    LlenarLista(dcbOrigen, SqlPuntos(), LeerRegistro(QStringLiteral("Origen"), 3, kSubclave));
    // In the constructor this first runs while the destination list is still empty. CargarDestinos
    // makes the same two calls once both lists are filled, so the final motive comes from there.
    DestinoDistinto(dcbDestino, dcbOrigen);
    motivoPorOmision();
}

void frmTraspasos::CargarDestinos()
{
    LlenarLista(dcbDestino, SqlPuntos(), LeerRegistro(QStringLiteral("Destino"), 3, kSubclave));
    DestinoDistinto(dcbDestino, dcbOrigen);
    motivoPorOmision();
}

void frmTraspasos::motivoPorOmision()
{
    // With origin "Central" and destination "Norte" the motive becomes "Traspaso de Central a
    // Norte". The whole text is replaced, so a motive typed by hand lasts until either point
    // changes or the lists are reloaded.
    txtMotivo->setText(QStringLiteral("Traspaso de ") + dcbOrigen->currentText() + QStringLiteral(" a ") + dcbDestino->currentText());
}

// Brings the number, the type and the print settings in line with the selected document. byTipoD
// is the value that btnAceptar_Click later tests, so code that changes the selection with signals
// blocked must call this itself.
void frmTraspasos::dcbDocRg_Click()
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NDoc, TipoD FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData().toInt()});
    if (q.next()) {
        ProponerNumero(q.value(0).toLongLong());
        byTipoD = quint8(q.value(1).toInt());
    } else {
        txtDocRg->clear();
        byTipoD = 0;
    }
    leerImpresion();
    // The caption follows the document type only while loading is possible; once the button is
    // disabled it keeps the last text.
    if (btnCargar->isEnabled()) lblCargar->setText(QStringLiteral("Cargar ") + dcbDocRg->currentText());
}

// Returns the screen to an empty, open document. It must undo each lock that congelar sets, in
// both of its modes, so a control added there has to be restored here too.
void frmTraspasos::LimpiarTraspaso()
{
    blEditando = false;
    // The open editor belongs to the current cell, so it is closed before the rows under it are
    // cleared.
    if (mshMovPVenta->Editando()) mshMovPVenta->closePersistentEditor(mshMovPVenta->currentIndex());
    txtProducto->clear();
    txtTotal->setText(QStringLiteral("0"));
    txtDocRg->clear();
    txtTLetras->clear();
    dtpFecha->setDate(QDate::currentDate());
    m()->limpiar(1);
    mshMovPVenta->setCurrentIndex(m()->index(0, 0));
    // These are cleared before anything reloads the document list, because CargarDocumentos
    // chooses its query by lnIdOrdenServicio.
    lnIdOrdenServicio = 0;
    lnIdMovPVOrden = 0;
    lnCambioOrden = 0;
    for (QWidget* w : {static_cast<QWidget*>(dcbOrigen), static_cast<QWidget*>(dcbDestino), static_cast<QWidget*>(dcbDocRg),
                       static_cast<QWidget*>(txtDocRg), static_cast<QWidget*>(txtProducto)})
        w->setEnabled(true);
    txtDocRg->setReadOnly(false);
    dtpFecha->setReadOnly(false);
    txtProducto->setReadOnly(false);
    btnAceptar->setEnabled(true);
    btnAceptar->show();
    btnCargar->setEnabled(true);
    // Comes after txtDocRg was cleared, to propose the number again, and after btnCargar was
    // enabled, or the caption beside it would not be refreshed.
    dcbDocRg_Click();
    // The heading is a single label padded with spaces, so its fit over the grid depends on these
    // counts. Lote and Fecha V. are added under blLotes, the same flag that selects the grid's
    // schema.
    const QString base = QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(34, ' ') + QStringLiteral("Costo")
        + QString(9, ' ') + QStringLiteral("Importe");
    lblDetalle->setText(blLotes ? base + QString(9, ' ') + QStringLiteral("Lote") + QString(9, ' ') + QStringLiteral("Fecha V.") : base);
    motivoPorOmision();
    inFila = 0;
    if (fNSerie) fNSerie->Descargar();
    fNSerie.reset();
}

void frmTraspasos::btnNuevo_Click()
{
    // Clearing goes first: it sets lnIdOrdenServicio to 0, so CargarDocumentos can offer the
    // workshop type again where blTaller is set.
    LimpiarTraspaso();
    CargarDocumentos();
    btnAceptar->show();
    txtProducto->setEnabled(true);
    txtProducto->setFocus();
}

void frmTraspasos::btnProd_Click()
{
    // The label's own text is the search mode; no other variable here holds it, and closeEvent
    // stores that text.
    lblProd->setText(lblProd->text() == QStringLiteral("Código") ? QStringLiteral("Producto") : QStringLiteral("Código"));
    txtProducto->clear();
    txtProducto->setFocus();
}

void frmTraspasos::MenuAcciones()
{
    // The cases are positions in the option list, so both must be reordered together. Any other
    // result leaves the screen as it is.
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Imprimir"), QStringLiteral("Salir")})) {
    case 0: btnAceptar_Click(); break;
    case 1: btnNuevo_Click(); break;
    case 2: btnPrint_Click(); break;
    case 3: close(); break;
    default: break;
    }
}

void frmTraspasos::btnAceptar_Click()
{
    // The menu and the keyboard shortcut reach this method without going through the button, so
    // its state is tested here. As congelar disables it after saving, a repeated accept does not
    // post the same transfer twice.
    if (!btnAceptar->isEnabled() || m()->celda(0, col::Descripcion).isEmpty()) return;
    // Commits a cell still being edited, so that the lines read further down include its value.
    mshMovPVenta->confirmarEdicion();

    if (byTipoD != codigos::TiposDocumento::Egresos) {
        MostrarMensaje(kSinDocumentoTraspaso, Estilo::Exclamacion, QStringLiteral("Punto de Venta"));
        dcbDocRg->setFocus();
        return;
    }
    txtMotivo->setText(txtMotivo->text().trimmed());
    // A combo with no selection gives an empty text instead of an id, so the check can tell a
    // missing point from a chosen one.
    const QString origenTexto = dcbOrigen->currentIndex() >= 0 ? dcbOrigen->currentData().toString() : QString();
    const QString destinoTexto = dcbDestino->currentIndex() >= 0 ? dcbDestino->currentData().toString() : QString();
    const Revision r = RevisarTraspaso(txtMotivo->text(), origenTexto, destinoTexto, dcbDocRg->currentData().toInt(),
                                       NumeroTecleado::DeTexto(txtDocRg->text()));
    if (r.resultado == Revision::Rechazo) {
        MostrarMensaje(r.texto, r.estilo, r.titulo);
        if (r.focoMotivo) txtMotivo->setFocus();
        return;
    }
    // A question stops the transfer only when the answer is No; with any other answer it goes on
    // to be saved.
    if (r.resultado == Revision::Pregunta && MostrarMensaje(r.texto, r.estilo, r.titulo) == Respuesta::No) return;
    // Blank rows are dropped once the checks have passed, so a refusal leaves the grid as typed.
    // The reduced list goes back to the model so that the screen shows the same lines that are
    // saved.
    QVector<LineaGrid> lineas = m()->lineas();
    QuitarFilasVacias(lineas);
    m()->ponerLineas(lineas);

    if (blNumerosDeSerie) {
        // The capture object is kept between attempts and reused if the user accepts again. If
        // none can be created, the transfer goes on with a null series pointer.
        if (!fNSerie) fNSerie = existencias::CrearCapturaSeries(this);
        if (fNSerie) {
            fNSerie->NombreControl = QStringLiteral("mshMovPVenta");
            fNSerie->Formulario = this;
            fNSerie->colIdProducto = col::IdProducto;
            fNSerie->colIdDerivado = col::IdDerivado;
            fNSerie->colIdTipo = -1;
            fNSerie->Estado = codigos::EstadosNSerie::SalidaBodega;
            fNSerie->IdPVenta = qint16(idOrigen());
            // CargarProductos runs before CargarProd is tested, and the window is shown only when
            // that flag is set. Cancelling returns before anything is saved, leaving the document
            // open.
            fNSerie->CargarProductos();
            if (fNSerie->CargarProd) fNSerie->Mostrar();
            if (fNSerie->Cancelo) return;
        }
    }

    DatosTraspaso d;
    d.idOrigen = idOrigen();
    d.origen = origen();
    d.idDestino = dcbDestino->currentData().toInt();
    d.idDocRg = dcbDocRg->currentData().toInt();
    d.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    d.numeroPropuesto = NumeroPropuesto();
    d.fecha = dtpFecha->date();
    d.motivo = txtMotivo->text();
    d.lineas = lineas;
    d.idOrdenServicio = lnIdOrdenServicio;
    d.idMovPVOrden = lnIdMovPVOrden;
    d.cambioOrden = lnCambioOrden;
    // A borrowed pointer: fNSerie remains the owner, so it must not be reset until the last use of
    // d.series below.
    d.series = fNSerie.get();
    ResultadoTraspaso guardado;
    try {
        guardado = GuardarTraspaso(d);
    } catch (const ErrorBaseDatos& e) {
        // Nothing was kept: the screen stays as typed, to be corrected and accepted again.
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    // The serial rows are added after saving, for the screen and the printed copy of its lines;
    // what was posted is already fixed by then.
    if (d.series && d.series->CargarProd) {
        AgregarFilasSeries(lineas, d.series->Series());
        m()->ponerLineas(lineas);
    }
    // The capture is discarded unless the destination is of type Sucursal. For a Sucursal it stays
    // alive until the screen is cleared or destroyed.
    if (fNSerie && dcbDestino->currentIndex() >= 0
        && ValorSql(QStringLiteral("SELECT TipoPv FROM PVentas WHERE IdPVenta = ?"), {d.idDestino}).toInt() != codigos::TiposPVenta::Sucursal) {
        fNSerie->Descargar();
        fNSerie.reset();
    }
    MostrarNumeroGuardado(d.nDoc.Leido().value_or(0), guardado.nDoc);
    MostrarMensaje(QStringLiteral("Traspaso realizado con éxito."), Estilo::Informacion, QStringLiteral("Punto de Venta"));
    congelar(false);
}

// Both modes lock destination, document type, date and accepting. With carga true the origin is
// locked as well and the number stays visible as read-only; with false, the case after saving, the
// accept button is also hidden.
void frmTraspasos::congelar(bool carga)
{
    dcbDestino->setEnabled(false);
    dcbDocRg->setEnabled(false);
    btnAceptar->setEnabled(false);
    dtpFecha->setReadOnly(true);
    if (carga) {
        dcbOrigen->setEnabled(false);
        txtDocRg->setReadOnly(true);
        txtProducto->setEnabled(false);
    } else {
        txtDocRg->setEnabled(false);
        txtProducto->setReadOnly(true);
        btnAceptar->hide();
    }
}

void frmTraspasos::ExpandirCombo()
{
    // The id is copied because adding lines may change lnIdProducto, and the query for the parts
    // still needs the combo's own id.
    const int combo = lnIdProducto;
    blExpandiendo = true;
    // The sign tells the combo's own line from its parts, and the magnitude numbers the combo.
    // Starting from 0, the combo's line is added under -1 and its parts under 1; the next combo
    // uses -2 and then 2.
    inCombo = -(inCombo + 1);
    Producto(combo, 1);
    inCombo = -inCombo;
    if (blDetalleCombo) {
        struct Parte {
            int idTipo, idProSer, idDerivado;
            double cantidad;
        };
        // The parts are all read before the first one is added, so the query is no longer being
        // stepped through while Producto and Derivado do their work.
        QVector<Parte> partes;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdTipo, IdProSer, IdDerivado, Cantidad FROM DetalleCombo WHERE IdProducto = ? "
                                                 "ORDER BY Orden"),
                                  {combo});
        while (q.next()) partes.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toDouble()});
        for (const Parte& p : partes) {
            // Services are left out of the transfer. A part with IdDerivado 0 is added as a plain
            // product, so one with Cantidad 3 calls Producto with 3.
            if (p.idTipo == codigos::TiposItem::Servicio) continue;
            if (p.idDerivado == 0) Producto(p.idProSer, p.cantidad);
            else Derivado(p.idProSer, p.idDerivado, 1);
        }
    }
    blExpandiendo = false;
}

// --- Keys ------------------------------------------------------------------------------------

bool frmTraspasos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == txtDescripcion && evento->type() == QEvent::FocusOut) txtDescripcion->hide();
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (objeto == txtProducto) {
            teclaProducto(k);
            // Key events normally arrive accepted, so teclaProducto has to ignore a key for the
            // text field to receive it; returning true here stops it.
            return k->isAccepted();
        }
        if (EnterEnDocumento(objeto, k)) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmTraspasos::llenarTeclas()
{
    // The shortcuts call the same handlers as the buttons, so the tests inside those handlers
    // apply to the keyboard too.
    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnNuevo_Click(); })
        .al(Qt::Key_B, Qt::ControlModifier, [this] { btnProd_Click(); })
        .al(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, [this] { btnCargar_Click(); })
        .al(Qt::Key_Escape, [this] { return Escape(blEditando, [this] { MenuAcciones(); }); });
}

void frmTraspasos::closeEvent(QCloseEvent* e)
{
    // Ids are stored instead of list positions, so a choice survives changes in the order of the
    // list. The key names must match those read by the constructor and the Cargar methods; with
    // nothing selected an empty text is stored.
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("DocumentoRg"), dcbDocRg->currentData().toString(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Origen"), dcbOrigen->currentData().toString(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Destino"), dcbDestino->currentData().toString(), 3, kSubclave);
    QWidget::closeEvent(e);
}

} // namespace zelbo
