/*
 * Runs the screen on which stock is taken out of, brought into or counted at one point of sale.
 * The kind chosen in cmbMov sets the direction, the document types offered and the quantity
 * bounds, and for a count it also loads the stock lines. Products typed or searched go to the
 * LineasConciliacion object, which works on the grid and reports locks, totals and progress back
 * through callbacks. Grid keys open cell editors whose text returns through escribirEdicion.
 * LimpiarMovimiento starts the next document, and bloquearAceptado freezes a finished one.
 */
#include "stock/frmConciliacion.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "shell/frmMnu.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"
#include "ui/PlantillasIniciales.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo::conciliacion {

namespace {

// Names the screen to its base class and is the registry subkey of its remembered choices, with
// one subkey per document type below it. Changing the text would leave the stored choices unread.
const QString kSubclave = QStringLiteral("Conciliación");
const QString kCabeceraSimple = QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(34, ' ')
    + QStringLiteral("Valor/U") + QString(6, ' ') + QStringLiteral("Total") + QString(11, ' ');
// Built from kCabeceraSimple, which must stay declared above: these constants are initialised in
// the order they appear.
const QString kCabeceraLote = kCabeceraSimple + QStringLiteral("Lote") + QString(9, ' ') + QStringLiteral("Fecha V.") + QString(3, ' ');
const QString kCabeceraUbicacion = QStringLiteral("Cantidad") + QString(35, ' ') + QStringLiteral("Producto") + QString(34, ' ')
    + QStringLiteral("Valor/U") + QString(6, ' ') + QStringLiteral("Total") + QString(8, ' ') + QStringLiteral("Ubicación")
    + QString(4, ' ') + QStringLiteral("Fecha V.");

// A menu entry that does not exist counts as not permitted, so the kind that depends on it is not
// offered.
bool ItemHabilitado(const char* nombre)
{
    const QAction* a = Mnu().Entrada(QLatin1String(nombre));
    return a && Permitido(a);
}

bool EsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

// The order matters: controls, layout and callbacks come first, then the lists that use them, then
// the cleared document, and last the first kind, whose handler may already load lines.
frmConciliacion::frmConciliacion(QWidget* padre) : MarcoDocumento(QStringLiteral("frmConciliacion"), kSubclave, padre)
{
    resize(800, 600);
    PonerTitulo(QStringLiteral("Conciliación/Devolución"));

    // Fields a laid-out document reads.
    cmbMov = Control<QComboBox>(this, "cmbMov", "1,3,TipoMov,0");
    cmbTipoM = Control<QComboBox>(this, "cmbTipoM", "1,3,TipoMov,0");
    cmbTipoM->addItems({QStringLiteral("Egreso"), QStringLiteral("Ingreso")});
    cmbTipoM->setEnabled(false); // it follows the kind
    lblPVentaO = Control<QLabel>(this, "lblPVentaO");
    dcbOrigen = Control<QComboBox>(this, "dcbOrigen", "1,3,Origen,0");
    ControlesDocumento(dcbDocRg, txtDocRg, dtpFecha);
    txtMotivo = Control<QLineEdit>(this, "txtMotivo", "1,3,Motivo,0");
    lblProd = Control<QLabel>(this, "lblProd");
    btnProd = Boton(this, "btnProd", QStringLiteral("<>"), QStringLiteral("Cambiar forma de búsqueda"));
    txtProducto = Control<QLineEdit>(this, "txtProducto");
    lblDetalle = Control<QLabel>(this, "lblDetalle");
    mshMovPVenta = Nombrar(new GridLineas(EsquemaConciliacion(blLotes), cDescripcion, this), "mshMovPVenta",
                           "2,11,Cantidad,0;2,11,Descripción,1;2,11,ValorU,2;2,115,SMValorU,2;"
                           "2,11,Total,3;2,115,SMTotal,3;2,11,Lote,5;2,11,FechaV,6;2,11,Código,15");
    mshDerivados = Control<ListaEmergente>(this, "mshDerivados");
    mshDerivados->resize(267, 84);
    // txtTotal is hidden and holds the plain two-decimal figure that layouts bind and the amount
    // in words is made from. txtTotal1 shows the same total with thousands separators.
    txtTotal = Control<QLineEdit>(this, "txtTotal", "1,3,Total,0;1,35,SMTotal,0");
    txtTotal->hide();
    txtTotal1 = Control<QLineEdit>(this, "txtTotal1");
    txtTotal1->setReadOnly(true);
    CamposOcultos(txtTLetras, txtUsuario);
    txtDescripcion = Control<QLineEdit>(this, "txtDescripcion");
    txtDescripcion->setReadOnly(true);
    txtDescripcion->hide();
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnNuevo = Boton(this, "btnNuevo", QStringLiteral("Cancelar (Ctrl+Z)"));
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnCargar = Boton(this, "btnCargar", QStringLiteral("..."), QStringLiteral("Cargar Traspaso (Ctrl+-)"));
    lblCargar = Rotulo(this, "lblCargar", QStringLiteral("Cargar"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* arriba = new QGridLayout;
    arriba->addWidget(cmbMov, 0, 0);
    arriba->addWidget(cmbTipoM, 0, 1);
    arriba->addWidget(lblPVentaO, 0, 2);
    arriba->addWidget(dcbOrigen, 0, 3);
    arriba->addWidget(dcbDocRg, 0, 4);
    arriba->addWidget(txtDocRg, 0, 5);
    arriba->addWidget(dtpFecha, 0, 6, 1, 2);
    arriba->addWidget(new QLabel(QStringLiteral("Motivo"), this), 1, 0);
    arriba->addWidget(txtMotivo, 1, 1, 1, 7);
    arriba->addWidget(lblCargar, 2, 0);
    arriba->addWidget(btnCargar, 2, 1);
    arriba->addWidget(lblProd, 2, 2);
    arriba->addWidget(btnProd, 2, 3);
    arriba->addWidget(txtProducto, 2, 4, 1, 4);
    raiz->addLayout(arriba);
    raiz->addWidget(lblDetalle);
    raiz->addWidget(mshMovPVenta, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(chkQuib);
    abajo->addWidget(btnPrint);
    abajo->addStretch();
    abajo->addWidget(new QLabel(QStringLiteral("Total"), this));
    abajo->addWidget(txtTotal1);
    abajo->addWidget(btnAceptar);
    abajo->addWidget(btnNuevo);
    raiz->addLayout(abajo);

    elegirArchivo = [this](bool guardar, const QString& propuesto, const QString& filtro) {
        const auto d = NuevoDialogoArchivo(this, QString(), QString(), filtro);
        d->setObjectName(QStringLiteral("dlgUno"));
        d->setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d->setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // With this option off, saving over an existing file asks for confirmation first.
        if (guardar) d->setOption(QFileDialog::DontConfirmOverwrite, false);
        d->selectFile(propuesto);
        return ArchivoElegido(*d);
    };
    // The callbacks are in place before the first cambioClase below, because that call can load a
    // whole stock count through this object.
    lineas_ = std::make_unique<LineasConciliacion>(mshMovPVenta);
    lineas_->alBloquear = [this] { bloquear(true); };
    lineas_->alSumar = [this](Dinero total) { mostrarTotales(total); };
    lineas_->alAvanzar = [](int porcentaje) { Dialogos().progresoValor(porcentaje); };

    // bloquearAceptado disables the accept button, so this turns false for an accepted document.
    mshMovPVenta->permitido = [this] { return btnAceptar->isEnabled() && txtProducto->isEnabled(); };
    mshMovPVenta->alTecla = [this](QKeyEvent* e) { return teclaGrid(e); };
    m()->alEditar = [this](int f, int c, const QString& t, int clase) { escribirEdicion(f, c, t, clase); };
    // The pop-up is closed and the grid focused before the row is checked, so leaving without a
    // choice, a negative row, also returns to the grid. The product comes from the grid's current
    // row and the presentation's key from column 0 of the list.
    mshDerivados->alElegir = [this](int fila) {
        mshDerivados->hide();
        mshMovPVenta->setFocus();
        if (fila < 0) return;
        Derivado(int(m()->numero(mshMovPVenta->currentIndex().row(), cIdProducto)), int(Val(mshDerivados->valor(fila, 0))), 0,
                 QString(), false, 0, Dinero());
    };
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnCargar, &QPushButton::clicked, this, [this] { btnCargar_Click(); });
    connect(btnProd, &QPushButton::clicked, this, [this] {
        // The label's text is the search mode itself: teclaProducto compares it and closeEvent
        // stores it, so its two values must match those used there.
        lblProd->setText(lblProd->text() == QStringLiteral("Código") ? QStringLiteral("Producto") : QStringLiteral("Código"));
        txtProducto->clear();
        txtProducto->setFocus();
    });
    connect(cmbMov, &QComboBox::currentIndexChanged, this, [this] { cambioClase(); });
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { cambioDocumento(); });
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_.Editado(); });
    connect(dcbOrigen, &QComboBox::currentIndexChanged, this, [this] {
        lineas_->idPVenta = dcbOrigen->currentData().toInt();
        lineas_->pVenta = dcbOrigen->currentText();
    });

    llenarTeclas();
    Preparar();
    PonerNombreEmpresa();

    CargarPuntosVenta();
    rol_ = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("IdEmpleado"), QStringLiteral("IdUsuario = ?"),
                                             {sgIdUsuario})));
    {
        // Adding the first item to an empty list selects it, which would run cambioClase before
        // the document is cleared and could start loading a count.
        QSignalBlocker b(cmbMov);
        for (Clase c : ClasesOfrecidas(ItemHabilitado("sbmOpIn"), ItemHabilitado("sbmOpTp"), rol_))
            cmbMov->addItem(TextoClase(c), int(c));
    }
    const QString modo = LeerRegistro(QStringLiteral("Select"), 3, kSubclave);
    // Anything stored other than "Código", including nothing, means searching by product name.
    lblProd->setText(modo == QStringLiteral("Código") ? modo : QStringLiteral("Producto"));
    txtUsuario->setText(mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("Nombre"), QStringLiteral("IdUsuario = ?"),
                                                  {sgIdUsuario}));
    // Must come before cambioClase: it clears the motive and the grid that cambioClase then fills.
    // The document list is still empty here, so no number is proposed yet.
    LimpiarMovimiento();
    cmbMov->setCurrentIndex(0);
    // Called directly because row 0 was already selected while signals were blocked, so selecting
    // it again emits nothing. With no kind permitted it returns at once.
    cambioClase();
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarDocumentos(); });
}

frmConciliacion::~frmConciliacion()
{
    if (fNSerie) fNSerie->Descargar();
}

// With nothing chosen the key reads as 0, so callers for whom that matters check the list first,
// as cambioClase does.
Clase frmConciliacion::clase() const { return Clase(cmbMov->currentData().toInt()); }

void frmConciliacion::CargarPuntosVenta()
{
    QSignalBlocker b(dcbOrigen);
    dcbOrigen->clear();
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdPVenta, PVenta FROM PVentas WHERE TipoPV > 0 AND TipoPV <> 3 AND Estado = 1 "
                                             "ORDER BY TipoPV, PVenta"));
    while (q.next()) dcbOrigen->addItem(q.value(1).toString(), q.value(0).toInt());
    const int i = dcbOrigen->findData(LeerRegistro(QStringLiteral("Origen"), 3, kSubclave).toInt());
    dcbOrigen->setCurrentIndex(i >= 0 ? i : 0);
    // The change handler is blocked here, so the point's key and name are copied to the lines
    // object by hand.
    lineas_->idPVenta = dcbOrigen->currentData().toInt();
    lineas_->pVenta = dcbOrigen->currentText();
}

void frmConciliacion::CargarDocumentos()
{
    {
        // The blocker lives only in this inner block. cambioDocumento then runs once for the final
        // selection, not for each step of the refill, and it runs even when the same type is
        // selected again, so the number is read afresh.
        QSignalBlocker b(dcbDocRg);
        dcbDocRg->clear();
        // Outgoing kinds list the types of class 4, incoming ones those of class 3.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = ? ORDER BY IdDocRg"),
                                  {EsSalida(clase()) ? 4 : 3});
        while (q.next()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
        const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kSubclave).toInt());
        dcbDocRg->setCurrentIndex(i >= 0 ? i : 0);
    }
    cambioDocumento();
}

void frmConciliacion::cambioDocumento()
{
    const int id = dcbDocRg->currentData().toInt();
    // No number to propose shows an empty box: a "0" left in it would be a number typed.
    const qint64 n = propuesta_.Poner(
        id, qint64(Val(mdlPrincipal::ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("NDoc"), QStringLiteral("IdDocRg = ?"), {id}))));
    txtDocRg->setText(n > 0 ? QString::number(n) : QString());
    // Each document type keeps its own layout, port and printer: a type called "Salida" uses the
    // subkey "Conciliación\Salida". The key is the type's text, so a renamed type starts without
    // its stored settings.
    const QString sub = kSubclave + QStringLiteral("\\") + dcbDocRg->currentText();
    stQuib = plantilla::PlantillaOInicial(LeerRegistro(QStringLiteral("Quib"), 3, sub), plantilla::DocumentoInicial::Movimiento);
    stPuerto = LeerRegistro(QStringLiteral("Port"), 3, sub);
    stImpresora = LeerRegistro(QStringLiteral("Printer"), 3, sub);
    chkQuib->setText(QFileInfo(stQuib).fileName());
    chkQuib->setChecked(!chkQuib->text().isEmpty());
}

void frmConciliacion::cambioClase()
{
    if (cmbMov->currentIndex() < 0) return;
    const Clase c = clase();
    lblCargar->hide();
    btnCargar->hide();
    const QString direccion = Direccion(c);
    // Documents are reloaded only when the direction changes or none are loaded yet. Moving
    // between two outgoing kinds therefore keeps the chosen document and its number.
    if (cmbTipoM->currentText() != direccion || dcbDocRg->count() == 0) {
        cmbTipoM->setCurrentText(direccion);
        txtMotivo->clear();
        CargarDocumentos();
    }
    lblPVentaO->setText(c == Clase::Ajuste ? QStringLiteral("Bodega/S.Venta") : EsSalida(c) ? QStringLiteral("Origen")
                                                                                             : QStringLiteral("Destino"));
    // The lines object and the bounds must know the new kind before CargarInventario runs below,
    // and before any quantity is edited.
    lineas_->clase = c;
    limites = Limites(c);
    if (c == Clase::Ajuste) {
        CargarInventario();
    } else {
        btnCargar->show();
        lblCargar->show();
    }
    txtMotivo->setText(TextoClase(c));
}

// Lines on the grid belong to one kind and one point; lot lookups and stock checks use that point.
// Both lists stay locked until the last line is deleted or the document is cleared.
void frmConciliacion::bloquear(bool b)
{
    cmbMov->setEnabled(!b);
    dcbOrigen->setEnabled(!b);
}

void frmConciliacion::bloquearAceptado()
{
    dtpFecha->setReadOnly(true);
    dcbDocRg->setEnabled(false);
    txtDocRg->setEnabled(false);
    txtProducto->setReadOnly(true);
    // The disabled button also marks the document as accepted: MenuAcciones changes its choices,
    // teclaProducto refuses keys and the grid's permission turns false.
    btnAceptar->setEnabled(false);
}

void frmConciliacion::mostrarTotales(Dinero total)
{
    txtTotal->setText(total.aTexto(2));
    txtTotal1->setText(FormatoNumero(total, QStringLiteral("#,##0.00")));
    // The words are made from the two-decimal text, not from the full amount, so they agree with
    // the figure a layout prints.
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(Val(txtTotal->text())));
}

// Resets the document but keeps the chosen kind and point. The constructor uses it too, when no
// document type is loaded yet.
void frmConciliacion::LimpiarMovimiento()
{
    txtProducto->clear();
    txtMotivo->clear();
    txtTotal->clear();
    txtTotal1->clear();
    txtTLetras->clear();
    txtDocRg->clear();
    dtpFecha->setDate(QDate::currentDate());
    idVentaCargada_ = 0;
    // An open editor is closed while its row still exists. Its value passes through
    // escribirEdicion, which would otherwise write to a row already cleared.
    if (mshMovPVenta->Editando()) mshMovPVenta->confirmarEdicion();
    m()->limpiar(1);
    mshMovPVenta->setCurrentIndex(m()->index(0, 0));
    bloquear(false);
    dtpFecha->setReadOnly(false);
    txtProducto->setReadOnly(false);
    txtProducto->setEnabled(true);
    dcbDocRg->setEnabled(true);
    txtDocRg->setEnabled(true);
    txtDocRg->setReadOnly(false);
    btnAceptar->setEnabled(true);
    lblDetalle->setText(blLotes ? kCabeceraLote : kCabeceraSimple);
    lnIdMovActual = 0;
    // The number box was emptied above; this reads the type's number again and shows it as a new
    // proposal, along with the type's print settings.
    if (dcbDocRg->count() > 0) cambioDocumento();
    if (fNSerie) fNSerie->Descargar();
    fNSerie.reset();
}

void frmConciliacion::btnNuevo_Click()
{
    LimpiarMovimiento();
    if (cmbMov->isVisible()) cmbMov->setFocus();
}

void frmConciliacion::MenuAcciones()
{
    // Texts and codes alternate, and a code means the same in both menus, so one switch serves
    // them. Cancelar and Continuar share code 1, since both clear the screen. An unlisted result
    // does nothing.
    QVariantList textos;
    if (btnAceptar->isEnabled())
        textos << QStringLiteral("Aceptar") << 0 << QStringLiteral("Cancelar") << 1;
    else {
        textos << QStringLiteral("Continuar") << 1;
        if (EsSalida(clase())) textos << QStringLiteral("Exportar") << 2;
    }
    textos << QStringLiteral("Imprimir") << 3 << QStringLiteral("Salir") << 4;
    switch (ElegirOpcion(this, textos)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnNuevo_Click(); break;
    case 2: ExportarTraspaso(); break;
    case 3: btnPrint_Click(); break;
    case 4: close(); break;
    default: break;
    }
}

void frmConciliacion::btnPrint_Click()
{
    if (!stQuib.isEmpty() && chkQuib->isChecked()) {
        // Copies are passed, so the screen's stored layout and printer cannot change while
        // printing.
        QString archivo = stQuib, impresora = stImpresora, papel;
        ImprimirPlantillaEnPantalla(this, archivo, 1, impresora, papel);
        return;
    }
    // Without a ticked layout the button only chooses one and stores it for this document type;
    // printing takes another press. Cancelling or picking a path that is no file leaves the
    // settings as they were.
    const QString archivo = elegirArchivo(false, QString(), QStringLiteral("Archivos Quib (*.qib)"));
    if (archivo.isEmpty()) return;
    if (!QFileInfo(archivo).isFile()) {
        MostrarMensaje(QStringLiteral("Archivo no válido"), 16, QStringLiteral("Error"));
        return;
    }
    stQuib = archivo;
    chkQuib->setText(QFileInfo(archivo).fileName());
    chkQuib->setChecked(true);
    const QString sub = kSubclave + QStringLiteral("\\") + dcbDocRg->currentText();
    GuardarRegistro(QStringLiteral("Quib"), stQuib, 3, sub);
    GuardarRegistro(QStringLiteral("Port"), stPuerto, 3, sub);
    GuardarRegistro(QStringLiteral("Printer"), stImpresora, 3, sub);
}

void frmConciliacion::closeEvent(QCloseEvent* e)
{
    // These three values are read back by the constructor, CargarDocumentos and CargarPuntosVenta.
    // They are written on closing only, so a choice made on screen is not remembered before then.
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("DocumentoRg"), dcbDocRg->currentData().toString(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Origen"), dcbOrigen->currentData().toString(), 3, kSubclave);
    QWidget::closeEvent(e);
}

// --- Lines -----------------------------------------------------------------------------------

void frmConciliacion::Producto(int lnIdP, int inCantidad, const QString& stFacturar, bool blSinExistencia, int lnLote,
                               Dinero crPrecio)
{
    lineas_->Producto(lnIdP, inCantidad, stFacturar, blSinExistencia, lnLote, crPrecio);
}

void frmConciliacion::Derivado(int lnIdP, int lnIdD, int inCantidad, const QString& stFacturar, bool blSinExistencia,
                               int lnLote, Dinero crPrecio)
{
    lineas_->Derivado(lnIdP, lnIdD, inCantidad, stFacturar, blSinExistencia, lnLote, crPrecio);
}

void frmConciliacion::CargarVenta(int llnIdVenta, int)
{
    lnidmovpv = 0;
    // Remembers which sale the lines came from until LimpiarMovimiento sets it back to 0.
    idVentaCargada_ = llnIdVenta;
    lineas_->CargarVenta(llnIdVenta);
}

void frmConciliacion::CargarMovimiento(int IdMovPV)
{
    QString nDoc, motivo;
    // nDoc and motivo are filled by the call. Keys below 1 still reach the lines object, but the
    // number and motive on screen are then kept.
    lineas_->CargarMovimiento(IdMovPV, nDoc, motivo);
    if (IdMovPV < 1) return;
    txtDocRg->setText(nDoc);
    // setText does not emit textEdited, so the loaded number is marked by hand as typed; otherwise
    // it could pass for the system's proposal.
    propuesta_.Editado();
    txtMotivo->setText(motivo);
}

void frmConciliacion::CargarInventario()
{
    // Stays 0 when the user answers No, and that 0 is handed on as the family.
    int familia = 0;
    if (MostrarMensaje(QStringLiteral("¿Cargar productos por familia?"), 36, QString()) == Respuesta::Si) {
        QString texto;
        BuscarEnLista(7, familia, texto);
    }
    // The progress window opens before the load because the lines object reports its percentage
    // into it through alAvanzar.
    Dialogos().progresoMostrar(QStringLiteral("Cargando Productos..."));
    Dialogos().progresoValor(0);
    lineas_->CargarInventario(familia);
    Dialogos().progresoCerrar();
}

// The grid never drops below one row: the last line is blanked instead of removed. With no line
// left, kind and point can be chosen again and the totals are shown empty rather than as zero.
void frmConciliacion::borrarLinea(int fila)
{
    lineas_->linRow = fila;
    if (m()->rowCount() > 1) {
        m()->quitarFila(fila);
        lineas_->SumarTotales();
        return;
    }
    for (int c = 0; c <= cIdDerivado; ++c) m()->ponerCelda(0, c, QString());
    bloquear(false);
    txtTotal->clear();
    txtTotal1->clear();
    txtTLetras->clear();
}

void frmConciliacion::escribirEdicion(int fila, int col, const QString& texto, int clase)
{
    // CalcularLinea takes no row and works on linRow, so it must point at the edited line first.
    lineas_->linRow = fila;
    switch (clase) {
    case EdCantidad: {
        const double v = Val(texto);
        // Only these two kinds have their new quantity checked against stock here.
        const bool salida = this->clase() == Clase::Egreso || this->clase() == Clase::DevolucionProveedores;
        // A client brings back part of a unit where the product is sold in fractions.
        const bool fraccion = blUnidades && this->clase() == Clase::DevolucionClientes;
        // An emptied editor or a value out of the kind's bounds keeps the line as it was.
        if (texto.trimmed().isEmpty() || (fraccion ? !(v > 0) : v < limites.minimo) || v > limites.maximo) return;
        // The check comes before the write, so a refused quantity leaves the line and its total
        // untouched.
        if (salida && !lineas_->VerificarExistencia(int(m()->numero(fila, cIdProducto)), int(m()->numero(fila, cIdDerivado)), v))
            return;
        // With blUnidades up to three decimals are kept, so 2.5 stays 2.5 and 2 shows without
        // decimals; without it the cell holds a whole number.
        m()->ponerCelda(fila, cCantidad, FormatoNumero(v, blUnidades ? QStringLiteral("0.###") : QStringLiteral("0")));
        lineas_->CalcularLinea();
        // Ingreso and Egreso go straight back to the product entry; for the other kinds the focus
        // is not moved.
        if (this->clase() == Clase::Ingreso || this->clase() == Clase::Egreso) txtProducto->setFocus();
        break;
    }
    case EdLote: {
        const QString lote = texto.trimmed();
        m()->ponerCelda(fila, cLote, lote);
        // The lot is looked up only among this product's stock at this point. If several lots
        // share the name, the one with the earliest expiry date is taken.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Lotes.IdLote, Lotes.FechaV FROM ExistenciaPVenta JOIN Lotes "
                                                 "ON Lotes.IdLote = ExistenciaPVenta.IdLote WHERE IdPVenta = ? AND IdProducto = ? "
                                                 "AND Lotes.Lote = ? ORDER BY Lotes.FechaV"),
                                  {lineas_->idPVenta, int(m()->numero(fila, cIdProducto)), lote});
        // A count line's stock was read from its lot: an unknown name leaves it there, so a
        // shortfall still leaves the lot it was counted in.
        if (q.next()) {
            m()->ponerCelda(fila, cIdLote, q.value(0).toString());
            if (!q.value(1).isNull()) m()->ponerCelda(fila, cFechaV, TextoFecha(q.value(1).toDate()));
        } else if (this->clase() != Clase::Ajuste || m()->numero(fila, cIdLote) < 1) {
            // Key 0 marks a name that matched no lot here. If a line on lot 7 is retyped with an
            // unknown name, a count keeps key 7 under the new name, while any other kind gets 0.
            m()->ponerCelda(fila, cIdLote, QStringLiteral("0"));
        }
        break;
    }
    case EdFechaV: {
        QDate d = LeerFecha(texto);
        // A date that cannot be read becomes today's, so the cell never ends up with invalid text.
        if (!d.isValid()) d = QDate::currentDate();
        m()->ponerCelda(fila, cFechaV, TextoFecha(d));
        break;
    }
    case EdUbicacion:
        m()->ponerCelda(fila, cUbicacion, texto);
        // Puts back the heading that F2 on the lot column replaced while the location was being
        // edited.
        lblDetalle->setText(blLotes ? kCabeceraLote : kCabeceraSimple);
        break;
    default: m()->ponerCelda(fila, col, texto);
    }
}

// --- Keys ------------------------------------------------------------------------------------

bool frmConciliacion::eventFilter(QObject* objeto, QEvent* evento)
{
    // Hiding does not consume the event, so the focus change continues as usual.
    if (objeto == txtDescripcion && evento->type() == QEvent::FocusOut) txtDescripcion->hide();
    // The base class sees each event first. The last line therefore goes to QWidget directly, as
    // asking MarcoDocumento again would handle the same event twice.
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // The result decides who gets the character: false leaves it to the box, true means it was
        // used here.
        if (objeto == txtProducto) return teclaProducto(k);
        if (EsEnter(k)) {
            if (objeto == dcbOrigen) {
                if (cmbMov->isVisible()) cmbMov->setFocus();
                return true;
            }
            if (objeto == cmbMov) {
                txtProducto->setFocus();
                return true;
            }
            if (objeto == dcbDocRg) {
                if (dcbDocRg->currentData().toInt() == 1) txtProducto->setFocus();
                else txtDocRg->setFocus();
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmConciliacion::llenarTeclas()
{
    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnNuevo_Click(); })
        .al(Qt::Key_B, Qt::ControlModifier, [this] { btnProd->click(); })
        .al(Qt::Key_Escape, [this] {
            // Returning false leaves Esc to the open cell editor or presentation list, so the menu
            // appears only when neither is open.
            if (mshMovPVenta->Editando() || mshDerivados->isVisible()) return false;
            MenuAcciones();
            return true;
        })
        .al(Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, [this] {
            // Works for a count only, where cambioClase hides the load button. The key shows or
            // hides that button while its label stays hidden.
            if (clase() != Clase::Ajuste) return false;
            btnCargar->setVisible(btnCargar->isHidden());
            lblCargar->hide();
            return true;
        });
}

bool frmConciliacion::teclaProducto(QKeyEvent* e)
{
    if (!btnAceptar->isEnabled() || txtProducto->isReadOnly()) return false;
    // Left and Right switch the search mode here, so they do not move the cursor inside the box.
    if (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) {
        lblProd->setText(lblProd->text() == QStringLiteral("Código") ? QStringLiteral("Producto") : QStringLiteral("Código"));
        txtProducto->clear();
        return true;
    }
    const bool enter = EsEnter(e);
    if (lblProd->text() == QStringLiteral("Código")) {
        const QString texto = txtProducto->text();
        if (!enter || texto.trimmed().isEmpty()) return false;
        // A cleared grid still has one blank row, which must not count as a line. On an empty grid
        // this gives 0; after the first product there is still one row but it is used, so 1 > 0
        // reports a line added.
        const int antes = m()->usada(0) ? m()->rowCount() : 0;
        // Products are tried before presentations, by code or bar code and by exact match. If
        // several match, the lowest key wins.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProducto, Estado FROM Productos WHERE Codigo = ? OR CodBar = ? "
                                                 "ORDER BY IdProducto"),
                                  {texto, texto});
        if (q.next()) {
            const int id = q.value(0).toInt();
            // A product that has component rows in DetalleCombo is refused before its state is
            // even looked at.
            if (mdlPrincipal::ExisteRegistro(QStringLiteral("DetalleCombo"), QStringLiteral("IdProducto = ?"), {id}))
                MostrarMensaje(QStringLiteral("El Producto es un combo\r imposible agregarlo. "), 48, QStringLiteral("Aviso"));
            else if (q.value(1).toInt() != 0) Producto(id, 0, QString(), false, 0, Dinero());
            else MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), 64, QStringLiteral("Productos"));
        } else {
            QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdProducto, IdDerivado, Estado FROM Derivados WHERE Codigo = ? "
                                                     "OR CodBar = ? ORDER BY IdDerivado"),
                                      {texto, texto});
            if (!d.next()) MostrarMensaje(QStringLiteral("El Código no existe"), 64, QStringLiteral("Productos"));
            else if (d.value(2).toInt() != 0) Derivado(d.value(0).toInt(), d.value(1).toInt(), 0, QString(), false, 0, Dinero());
            else MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), 64, QStringLiteral("Productos"));
        }
        tras((m()->usada(0) ? m()->rowCount() : 0) > antes);
        return true;
    }
    // In name mode each printable key opens the search at once, with that key added to the text;
    // Enter searches for what is already there.
    const QString tecla = enter ? QString() : e->text();
    if (!enter && (tecla.isEmpty() || !tecla.at(0).isPrint())) return false;
    // The point's key follows the text after a "~": with "ab" in the box, the key c and point 3,
    // the search receives "abc~3".
    QString texto = txtProducto->text() + tecla + QStringLiteral("~") + QString::number(lineas_->idPVenta);
    QList<int> extra{0};
    // If the search leaves -1 in place, neither branch below runs and no message appears; 0 is
    // answered with "not registered", and 1 or more is a product.
    int id = -1;
    BuscarEnLista(28, id, texto, extra);
    const int antes = m()->usada(0) ? m()->rowCount() : 0;
    if (id >= 1) {
        // A non-zero first extra value means a presentation was chosen, so the state is read from
        // Derivados instead of Productos.
        const QString estado = extra.value(0) != 0
                                 ? mdlPrincipal::ObtenerDato(QStringLiteral("Derivados"), QStringLiteral("Estado"),
                                                             QStringLiteral("IdProducto = ? AND IdDerivado = ?"), {id, extra.value(0)})
                                 : mdlPrincipal::ObtenerDato(QStringLiteral("Productos"), QStringLiteral("Estado"),
                                                             QStringLiteral("IdProducto = ?"), {id});
        if (Val(estado) == 0) MostrarMensaje(QStringLiteral("El Producto esta deshabilitado"), 64, QStringLiteral("Productos"));
        else if (extra.value(0) != 0) Derivado(id, extra.value(0), 0, QString(), false, 0, Dinero());
        else Producto(id, 0, QString(), false, 0, Dinero());
    } else if (id == 0) {
        MostrarMensaje(QStringLiteral("Producto no registrado"), 64, QStringLiteral("Productos"));
    }
    tras((m()->usada(0) ? m()->rowCount() : 0) > antes);
    return true;
}

// Empties the box in either case, but moves to the quantity only when the number of lines grew.
// linRow is then expected to be the line just added.
void frmConciliacion::tras(bool agregado)
{
    txtProducto->clear();
    if (!agregado) return;
    mshMovPVenta->setCurrentIndex(m()->index(lineas_->linRow, cCantidad));
    mshMovPVenta->setFocus();
}

bool frmConciliacion::teclaGrid(QKeyEvent* e)
{
    const QModelIndex actual = mshMovPVenta->currentIndex();
    if (!actual.isValid()) return false;
    const int f = actual.row(), c = actual.column();
    // `vacia` speaks of the current cell only, while `conLinea` tells whether the row holds a
    // line; a line may have an empty lot or date.
    const bool vacia = m()->celda(f, c).isEmpty();
    const bool ingreso = !EsSalida(clase());
    const bool conLinea = m()->usada(f);
    const int k = e->key();
    switch (k) {
    case Qt::Key_Delete:
        // On the description, Delete removes the line through borrarLinea so totals and locks
        // follow. A blank row is simply taken out, unless it is the only one.
        if (c == cDescripcion && !vacia) borrarLinea(f);
        else if (c == cDescripcion && m()->rowCount() > 1) m()->quitarFila(f);
        else if (c == cLote && ingreso) {
            m()->ponerCelda(f, cLote, QString());
            m()->ponerCelda(f, cFechaV, QString());
            // A cleared lot gets key 1, unlike the 0 that escribirEdicion gives to an unknown
            // name.
            m()->ponerCelda(f, cIdLote, QStringLiteral("1"));
        } else if (c == cFechaV && ingreso) m()->ponerCelda(f, cFechaV, QString());
        else return false;
        return true;
    case Qt::Key_Insert:
        if (c != cDescripcion || vacia) return false;
        m()->insertarFila(f);
        // The line that was here moves down, and the cursor stays on the new blank row.
        mshMovPVenta->setCurrentIndex(m()->index(f, cDescripcion));
        return true;
    case Qt::Key_F2:
        if (c == cCantidad && !vacia) {
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Existencia, Ubicacion FROM ExistenciaPVenta WHERE IdPVenta = ? "
                                                     "AND IdProducto = ? AND IdLote = ?"),
                                      {lineas_->idPVenta, int(m()->numero(f, cIdProducto)), int(m()->numero(f, cIdLote))});
            const double u = m()->numero(f, cUBase);
            // Stock in base units is turned into whole line units by cutting off the rest: 30 with
            // 12 per unit shows 2. Without a stock row, or with no units per line, the text is
            // empty.
            txtDescripcion->setText(q.next() && u > 0 ? QStringLiteral("Existencia: ") + QString::number(qint64(q.value(0).toDouble() / u))
                                                            + QStringLiteral("\r\nUbicación: ") + q.value(1).toString()
                                                      : QString());
        } else if (c == cDescripcion && !vacia) {
            txtDescripcion->setText(m()->celda(f, cDescripcionLarga));
        } else if (c == cLote && conLinea && ingreso) {
            lblDetalle->setText(kCabeceraUbicacion);
            // The location has no visible cell of its own here: it is edited over the lot cell,
            // with the heading changed to match, and EdUbicacion sends the text to its own column.
            mshMovPVenta->editarCelda(f, cLote, m()->celda(f, cUbicacion), EdUbicacion, cUbicacion);
            return true;
        } else return false;
        txtDescripcion->move(mshMovPVenta->geometry().topLeft() + mshMovPVenta->visualRect(actual).topLeft());
        txtDescripcion->show();
        txtDescripcion->raise();
        // The focus is needed for closing as well: eventFilter hides this box when it loses focus.
        txtDescripcion->setFocus();
        return true;
    default: break;
    }
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    const QString t = e->text();
    const bool digito = t.size() == 1 && t.at(0).isDigit();
    if (c == cCantidad && !vacia && (digito || enter)) {
        // Only a count accepts a quantity starting with 0. For other kinds the key is swallowed,
        // as it would otherwise run on to the product entry below.
        if (t == QStringLiteral("0") && clase() != Clase::Ajuste) return true;
        lineas_->linRow = f;
        // A digit replaces the quantity, while Enter edits the present one.
        QString preset = digito ? t : m()->celda(f, cCantidad);
        if (preset.isEmpty()) preset = QStringLiteral("0");
        mshMovPVenta->editarCelda(f, cCantidad, preset, EdCantidad, -1, EditorColumna::Numero);
        return true;
    }
    if (c == cDescripcion && !vacia && enter) {
        // Marks the line being changed before the user picks a presentation from the list.
        lineas_->linRow = f;
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDerivado, Derivado, Cantidad FROM Derivados WHERE IdProducto = ? "
                                                 "ORDER BY Cantidad"),
                                  {int(m()->numero(f, cIdProducto))});
        QVector<QStringList> filas;
        while (q.next()) filas.append({q.value(0).toString(), q.value(1).toString(), TextoValor(q.value(2))});
        mshDerivados->llenar({QStringLiteral("IdDerivado"), QStringLiteral("Derivado"), QStringLiteral("Cantidad")}, filas,
                             {0, 167, 100});
        mshDerivados->move(mshMovPVenta->geometry().topLeft() + mshMovPVenta->visualRect(actual).bottomLeft());
        mshDerivados->show();
        mshDerivados->raise();
        mshDerivados->setFocus();
        return true;
    }
    if (c == cFacturar && enter && !m()->celda(f, cCantidad).isEmpty()) {
        // Enter switches the mark on and off, provided the line has a quantity.
        m()->ponerCelda(f, cFacturar, m()->celda(f, cFacturar).isEmpty() ? QStringLiteral("X") : QString());
        return true;
    }
    if (ingreso && conLinea && c == cLote && k != Qt::Key_Escape) {
        // A character starts a new lot name; Enter or a key without text opens the present one.
        mshMovPVenta->editarCelda(f, cLote, enter || t.isEmpty() ? m()->celda(f, cLote) : t, EdLote);
        return true;
    }
    if (ingreso && conLinea && c == cFechaV) {
        // An empty date starts the editor at today.
        const QString fecha = m()->celda(f, cFechaV).isEmpty() ? TextoFecha(QDate::currentDate()) : m()->celda(f, cFechaV);
        mshMovPVenta->editarCelda(f, cFechaV, fecha, EdFechaV, -1, EditorColumna::Fecha);
        return true;
    }
    if (t == QStringLiteral("+") || k == Qt::Key_Escape || enter || t.isEmpty() || !t.at(0).isPrint()) return false;
    // Typing on the grid goes to the product field.
    txtProducto->setFocus();
    if (lblProd->text() == QStringLiteral("Código")) {
        // teclaProducto leaves plain characters to the box in code mode, so the character is
        // placed by hand, with the cursor after it for the next one.
        txtProducto->setText(t);
        txtProducto->setCursorPosition(1);
        return true;
    }
    // In name mode teclaProducto adds the key to the box's text itself. Putting the character in
    // the box as well would make the search receive it twice.
    QKeyEvent copia(QEvent::KeyPress, k, e->modifiers(), t);
    teclaProducto(&copia);
    return true;
}

} // namespace zelbo::conciliacion
