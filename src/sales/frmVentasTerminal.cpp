// The sales screen's life: its load with the station's settings, its activation, its function
// keys, the document-kind boxes, the new-sale and close buttons and what the window writes back
// when it closes.

#include "sales/frmVentas.h"

#include "core/Avisos.h"
#include "core/Claves.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "devices/ImpresoraRecibos.h"
#include "sales/ColaCocina.h"
#include "sales/FormatoCantidad.h"
#include "sales/frmClientesFast.h"
#include "sales/frmPagoVenta.h"
#include "shell/PantallasMenu.h"
#include "shell/frmMnu.h"
#include "ui/AvisosRed.h"
#include "ui/Dialogos.h"
#include "ui/Pantalla.h"
#include "ui/EntradasDialogo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QSpinBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>

namespace zelbo {

using namespace ventas;
using mdlPrincipal::ObtenerDato;

namespace {

const QString kSubclave = QStringLiteral("Ventas");
/// Section-2 setting holding the hash of the hidden supervisor mode's code; unset, the mode is off.
const QString kClavePreview = QStringLiteral("ClavePreview");

int estadoShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Sees every key of the window before the focused control does, once per key.
class PreviaTeclas : public QObject {
public:
    explicit PreviaTeclas(frmVentas* f) : QObject(f), f_(f)
    {
        setProperty(kFiltroDePantalla, true);
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || w->window() != f_) return false;
        // Only this key's own release ends it: a key whose command opened dialogs is still on
        // its way up when the keys typed in them are released (F10, then Enter on "Nueva
        // Venta", ran the conclusion a second time on the new sale).
        if (tipo == QEvent::KeyRelease) {
            if (static_cast<QKeyEvent*>(evento)->key() == tecla_) ultima_ = nullptr;
            return false;
        }
        auto* k = static_cast<QKeyEvent*>(evento);
        // A key a control leaves travels up to its parents until it is released: only its
        // first stop counts.
        if (k == ultima_ && k->key() == tecla_ && receptor_ && w->isAncestorOf(receptor_)) return false;
        ultima_ = k;
        tecla_ = k->key();
        receptor_ = w;
        int tecla = k->key();
        f_->Form_KeyDown(tecla, estadoShift(k->modifiers()));
        return tecla == 0;
    }

private:
    frmVentas* f_;
    const QKeyEvent* ultima_ = nullptr;
    int tecla_ = 0;
    QPointer<QWidget> receptor_;
};

QLabel* etiquetaNueva(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLineEdit* texto(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

} // namespace

void frmVentas::crearControlesTerminal()
{
    auto* g = qobject_cast<QGridLayout*>(layout());
    auto* panel = new QWidget(this);
    auto* h = new QGridLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    g->addWidget(panel, g->rowCount(), 0, 1, 4);

    lblName = etiquetaNueva(panel, "lblName", QStringLiteral("Ventas"));
    lblNameSombra = etiquetaNueva(panel, "lblName1", QStringLiteral("Ventas"));
    // The client and product fields are the entry's; here they get their tags.
    txtNit->setProperty("Tag", QStringLiteral("1,3,Nit,0"));
    txtCliente->setProperty("Tag", QStringLiteral("1,3,Cliente,0"));
    txtUsuario = texto(panel, "txtUsuario");
    txtUsuario->setProperty("Tag", QStringLiteral("1,3,Usuario,0"));
    txtUsuario->hide();
    // The document, seller and accept controls are the conclusion's; here they get their tags.
    dcbDocRg->setProperty("Tag", QStringLiteral("1,3,Documento,0"));
    txtDocRg->setProperty("Tag", QStringLiteral("1,3,NDoc,0"));
    lblDoc = etiquetaNueva(panel, "lblDoc", QStringLiteral("Factura A"));
    lblDoc->setProperty("Tag", QStringLiteral("1,2,SerieDoc,0"));
    lblDoc->hide();
    lblResolucion = etiquetaNueva(panel, "lblResolucion", QStringLiteral("Resolución"));
    lblResolucion->setProperty("Tag", QStringLiteral("1,2,Resolución,0"));
    lblResolucion->hide();
    lblAviso = etiquetaNueva(panel, "lblAviso", QString());
    lblAviso->hide();
    lblRutero = etiquetaNueva(panel, "lblRutero", QString());
    picReimpresion = etiquetaNueva(panel, "picReimpresion", QStringLiteral("Reimpresión"));
    picReimpresion->hide();
    for (QLabel* l : lblCompany) l->setText(QStringLiteral("Ventas"));
    dcbVendedor->setProperty("Tag", QStringLiteral("1,3,Vendedor,0"));

    chkConservarCaja = casilla(panel, "chkConservar", QStringLiteral("Conservar Cliente"));
    connect(chkConservarCaja, &QCheckBox::toggled, this, [this](bool si) { chkConservar = si; });
    chkPedido->hide();
    // Click runs also when code changes the value, as the boxes' own event did.
    connect(chkCotizacion, &QCheckBox::toggled, this, [this] { chkCotizacion_Click(); });
    connect(chkConsignacion, &QCheckBox::toggled, this, [this] { chkConsignacion_Click(); });
    connect(chkPedido, &QCheckBox::toggled, this, [this] { chkPedido_Click(); });

    btnNuevo = boton(panel, "btnNuevo", QStringLiteral("Cancelar (Ctrl+Z)"));
    btnAceptar->setText(QStringLiteral("Aceptar (F10)"));
    btnPrint = boton(panel, "btnPrint", QStringLiteral("Imprimir"));
    btnMin = boton(panel, "btnMin", QStringLiteral("_"));
    btnExit = boton(panel, "btnExit", QStringLiteral("X"));
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnMin, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExit_Click(); });

    // The terminal's panel: its keys, and the receipt journal the sale prints into.
    auto* cajon = new QVBoxLayout(fmeCashDrawer);
    auto* teclas = new QHBoxLayout;
    cajon->addLayout(teclas);
    txtVenta->setParent(fmeCashDrawer);
    // The receipt's columns are made of blanks: they line up only in a fixed-pitch font.
    txtVenta->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cajon->addWidget(txtVenta);
    txtVenta->show();
    const std::pair<const char*, QString> kTeclas[] = {
        {"lblF2", QStringLiteral(" F2: Cambiar Buscar")}, {"lblF3", QStringLiteral(" F3: Cant. > 1")},
        {"lblF10", QStringLiteral(" F10: Finalizar")},    {"lblF7", QStringLiteral(" F7: Notas/Obser.")},
        {"lblF5", QStringLiteral(" F5: Descuento")},
    };
    for (const auto& [nombre, leyenda] : kTeclas) etiquetasTeclas << etiquetaNueva(fmeCashDrawer, nombre, leyenda);
    lblF4 = etiquetaNueva(fmeCashDrawer, "lblF4", QStringLiteral(" F4: Eliminar Prod."));
    for (QLabel* l : etiquetasTeclas) teclas->addWidget(l);
    teclas->addWidget(lblF4);

    // The three notes: one line's, and the sale's in two views (terminal and desk).
    txtNotas = texto(panel, "txtNotas");
    txtNotasG->setProperty("Tag", QStringLiteral("1,3,NotasVenta,0"));
    for (QLineEdit* n : {txtNotas, txtNotasG, txtNotasF}) {
        n->hide();
        connect(n, &QLineEdit::editingFinished, this, [this, n] {
            if (n->isVisible()) notaTerminada(n, true);
        });
    }


    int c = 1;
    for (QWidget* w : std::initializer_list<QWidget*>{lblRutero, chkConservarCaja, picReimpresion})
        h->addWidget(w, c / 8, c % 8), ++c;
    // The company's name and the screen's title, each over its grey shadow two pixels lower.
    const auto conSombra = [h](QLabel* texto, QLabel* debajo, int col) {
        texto->setContentsMargins(0, 0, 0, 2);
        debajo->setContentsMargins(0, 2, 0, 0);
        debajo->setStyleSheet(QStringLiteral("color: gray"));
        h->addWidget(debajo, 0, col);
        h->addWidget(texto, 0, col);
        texto->raise();
    };
    conSombra(lblName, lblNameSombra, 0);
    conSombra(lblCompany[0], lblCompany[1], c);
    c = 16;
    for (QWidget* w : std::initializer_list<QWidget*>{btnNuevo, btnPrint, btnMin, btnExit, lblAviso})
        h->addWidget(w, c / 8, c % 8), ++c;
    h->addWidget(txtNotas, 4, 0, 1, 8);

    instalarFiltroNotas();
    new PreviaTeclas(this);
    // Borderless, dragged, the window list on a right click, apostrophes typed as grave accents.
    PrepararPantalla(this);
}

void frmVentas::Form_Load()
{
    // Fractions of a unit only where the preference sells them.
    for (QLineEdit* c : {txtCantidad, txtCantidadP, txtCantidadPF}) FormatearCantidad(c, blUnidades, c != txtCantidad);
    txtCantidadP->setText(QStringLiteral("1"));
    txtCantidadPF->setText(QStringLiteral("1"));
    // Only a code whose hash a supervisor stored opens the hidden mode; none is built in.
    blPreview = VerificarClave(LeerRegistro(QStringLiteral("Preview"), 3, kSubclave), LeerRegistro(kClavePreview, 2));
    pblNoEditarProd = false;
    if (blCashDrawerGen) {
        stModoGaveta = LeerRegistro(QStringLiteral("Mode"), 3, kSubclave);
        if (stModoGaveta.isEmpty()) stModoGaveta = QStringLiteral("COM1:9600,N,8,1");
        stEcoGaveta = LeerRegistro(QStringLiteral("Echo"), 3, kSubclave);
        if (stEcoGaveta.isEmpty()) stEcoGaveta = QStringLiteral("[[");
    }
    // Without the preference the sale discount takes nothing: the box says so by being off.
    txtDesc->setEnabled(blDescuento);
    // One notice socket serves the whole process, so every sales window sends through it.
    if (blOrdenEnEspera || blCajaVentas || blDespacho) IniciarAvisosEstacion();

    if (modoTerminal()) {
        btnAceptar->setEnabled(false);
        pblErrorRes = false;
        // A register whose range was cleared (NULL) has none.
        inIdResolucion = int(Val(ObtenerDato(QStringLiteral("Cajas"), QStringLiteral("IdResolucion"),
                                             QStringLiteral("IdCaja = ?"), {inCaja})));
        if (inIdResolucion == 0) {
            MostrarMensaje(QStringLiteral("No hay Resolución asignada. "), Estilo::Critico, QStringLiteral("Ventas"));
            pblErrorRes = true;
        } else {
            QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Resolucion, Fecha, Serie, Del, Al FROM Resoluciones "
                                                     "WHERE IdResolucion = ?"),
                                      {inIdResolucion});
            const bool hay = q.next();
            stResolucion = hay ? TextoValor(q.value(0)) : QString();
            stFechaResolucion = hay ? TextoValor(q.value(1)) : QString();
            stSerie = hay ? TextoValor(q.value(2)).trimmed() : QString();
            lnAlResolucion = hay ? q.value(4).toLongLong() : 0;
            stRangoResolucion = QStringLiteral("Del ") + (hay ? TextoValor(q.value(3)) : QString())
                                + QStringLiteral(" Al ") + (hay ? TextoValor(q.value(4)) : QString());
            const QString autorizado =
                QStringLiteral("Autorizado según Resolución No. ") + stResolucion + QStringLiteral(" del ") + stFechaResolucion;
            if (!stSerie.isEmpty()) {
                lblResolucion->setText(autorizado + QStringLiteral(" Serie ") + stSerie + QLatin1Char(' ') + stRangoResolucion);
                lblDoc->setText(dcbDocRg->currentText() + QStringLiteral(" Serie ") + stSerie + QStringLiteral(" No."));
            } else {
                lblResolucion->setText(autorizado + QLatin1Char(' ') + stRangoResolucion);
                lblDoc->setText(dcbDocRg->currentText() + QStringLiteral(" No."));
            }
        }
    }
    CargarDocumentos(pblREIMPRESION);
    const bool estacionRecibos = (blImpresoraPOS || blImpresoraGen) && !blCajaVentas;
    if (estacionRecibos) LeerFormatoTicket();

    chkDespacho->hide();
    if (blDespacho && !blNumerosDeSerie) {
        chkDespacho->setChecked(Val(LeerRegistro(QStringLiteral("Despacho"), 3, kSubclave)) != 0);
        chkDespacho->show();
    }
    txtAhorro->setVisible(blDifAhorroDesc);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblAhorro"))) l->setVisible(blDifAhorroDesc);
    lnIdVentaCargada = -1;
    pblEsRutero = false;
    blTeclasActivas = true;

    // The raw printer is shared by every window that prints receipts; a printer that cannot be
    // opened leaves this window without raw receipts and the rest of the load still runs.
    if (blImpresoraGen) {
        stImpresora = LeerRegistro(QStringLiteral("Printer"), 3, kSubclave + QLatin1Char('\\') + dcbDocRg->currentText());
        blImpresoraAbierta = AbrirImpresoraDirecta(stImpresora);
        if (!blImpresoraAbierta)
            MostrarMensaje(QStringLiteral("No se reconoce el nombre de la impresora."), Estilo::SoloAceptar, QString());
    }

    const QString select = LeerRegistro(QStringLiteral("Select"), 3, kSubclave);
    lblProd->setText(select == QStringLiteral("Código") ? select : QStringLiteral("Descripción"));
    const QString select2 = LeerRegistro(QStringLiteral("Select2"), 3, kSubclave);
    lblNit->setText(select2.isEmpty() ? QStringLiteral("Nit") : select2);

    // The company name shrinks to fit its place, down to a readable size.
    lblName->setText(LeerRegistro(QStringLiteral("Name"), 1));
    QFont letra = lblName->font();
    while (lblName->fontMetrics().horizontalAdvance(lblName->text()) > 380 && letra.pointSize() > 8) {
        letra.setPointSize(letra.pointSize() - 2);
        lblName->setFont(letra);
    }
    lblNameSombra->setText(lblName->text());
    lblNameSombra->setFont(letra);

    txtUsuario->setText(ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("Nombre"), QStringLiteral("IdUsuario = ?"),
                                    {sgIdUsuario}));
    NuevaVenta();
    btnAceptar->setEnabled(!modoTerminal());
    blCargandoDocumento = false;
    chkCotizacion->hide();
    chkConsignacion->hide();

    // Custom client fields: the entry made one hidden column each (the field's key in its header),
    // offered to the layouts as "C_" + name.
    QString tag;
    for (int col = 0; col < mshCampos->columnCount(); ++col) {
        const QTableWidgetItem* cabeza = mshCampos->horizontalHeaderItem(col);
        if (!cabeza) continue;
        tag += QStringLiteral("2,11,C_") + cabeza->text() + QLatin1Char(',') + QString::number(col) + QLatin1Char(',')
               + QString::number(cabeza->data(Qt::UserRole).toInt()) + QLatin1Char(';');
    }
    mshCampos->setProperty("Tag", tag);

    blColumnaIdPrecio = Dialecto::existeColumna(QStringLiteral("DetalleVenta"), QStringLiteral("IdPrecio"));
}

void frmVentas::Form_Activate()
{
    lblTotalPeso->setVisible(blPesoDeProductos);
    txtTotalPeso->setVisible(blPesoDeProductos);
    const bool terminal = modoTerminal() && !pblREIMPRESION;
    if (!blModoEliminar) {
        fmeCashDrawer->setVisible(terminal);
        // The terminal panel's own product and quantity fields: a scanned code goes there.
        txtProductoF->setVisible(terminal);
        txtCantidadPF->setVisible(terminal);
        lblProdF->setVisible(terminal);
        // The desk's product row is the terminal row's twin: only one of them shows.
        txtCantidadP->setVisible(!terminal);
        lblProd->setVisible(!terminal);
        if (terminal) {
            // Printed line by line, the sale shows in the journal; else in the grid, taller.
            if (blImpresionInmediata) {
                fmeDetalleVenta->hide();
            } else {
                disponerDetalle(Detalle::Terminal);
                fmeDetalleVenta->show();
                fmeDetalleVenta->raise();
                for (QLabel* l : etiquetasTeclas) l->show();
                lblF4->hide();
            }
            if (txtVenta->toPlainText().isEmpty() && txtProductoF->isVisible()) txtProductoF->setFocus();
        }
    }
    if (terminal) {
        if (pblErrorRes) {
            // The range is used up: nothing more can be numbered under it.
            EjecutarSql(QStringLiteral("UPDATE Resoluciones SET Estado = 0 WHERE IdResolucion = ?"), {inIdResolucion});
            descargar();
            return;
        }
        const qint64 siguiente = qint64(Val(txtDocRg->text()));
        if (lnAlResolucion > 0 && siguiente >= lnAlResolucion - 50) {
            lblAviso->setText(QStringLiteral("El rango autorizado de Facturas concluye en ") + QString::number(lnAlResolucion)
                              + QStringLiteral(". Faltan ") + QString::number(lnAlResolucion + 1 - siguiente)
                              + QStringLiteral(" Factura(s). "));
            lblAviso->show();
        }
        if (pblErrorDoc) {
            MostrarMensaje(QStringLiteral("No se ha asignado documento. "), Estilo::Critico, QString());
            pblErrorDoc = false;
            descargar();
            return;
        }
        if (txtVenta->toPlainText().isEmpty() && venta_.lnIdClienteVenta == 0 && !QApplication::activeModalWidget()) {
            if (MenuTerminal()) return;
        }
        if (pblErrorDoc) {
            MostrarMensaje(QStringLiteral("No se ha asignado documento. "), Estilo::Critico, QString());
            descargar();
            return;
        }
    }
    if (!blEquipoAutorizado && !chkCotizacion->isChecked()) {
        fmePVenta->setVisible(blSalaDeVentaVendedor);
        dcbVendedor->setVisible(blVendedores);
    }
    btnBusquedaC->show();
    AjustarPantallaDoc();
    // With the client asked at the end of the sale, the header's client fields wait.
    if (blClienteAlPie && blEquipoAutorizado) {
        txtNit->setEnabled(false);
        txtCliente->setEnabled(false);
        btnBusquedaC->hide();
    } else if (!blVentaCargada) {
        txtNit->setEnabled(true);
        txtCliente->setEnabled(true);
        btnBusquedaC->show();
    }
    btnCotizacion->show();
    lblCotizacion->show();
    picReimpresion->setVisible(pblREIMPRESION);
    txtProducto->setVisible(!pblREIMPRESION && !terminal);
    btnAceptar->setVisible(!pblREIMPRESION);
    if (pblREIMPRESION) btnAceptar->setEnabled(false);
    txtCliente->setReadOnly(pblREIMPRESION);
    txtNit->setReadOnly(pblREIMPRESION);
    chkConservarCaja->setVisible(!pblREIMPRESION);
    if (pblREIMPRESION) {
        for (QLabel* l : lblCompany) l->setText(QStringLiteral("Reimpresión de Ventas"));
        fmePVenta->hide();
        lblDescuento->setText(QStringLiteral("Descuento"));
    }
    txtCantidad->setText(QStringLiteral("1"));
}

void frmVentas::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmVentas::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // Restored from minimised, the seller types the next product at once.
    if (txtProducto->isEnabled() && txtProducto->isVisible() && !blEquipoAutorizado && blIniciarVentaAuto)
        txtProducto->setFocus();
}

void frmVentas::Form_KeyDown(int& KeyCode, int Shift)
{
    const bool ctrl = Shift == 2;
    switch (KeyCode) {
    case Qt::Key_F10:
        if (!blTeclasActivas) return;
        if (btnAceptar->isEnabled()) {
            blPagoCompleto = ctrl;
            if (btnAceptar->isVisible() || blEquipoAutorizado) btnAceptar_Click(1);
        } else if (ctrl && lnidventa > 0) {
            // The payment stored with the sale on the screen; no sale saved, nothing to show.
            const int idMov = int(Val(ObtenerDato(QStringLiteral("Ventas"), QStringLiteral("IdMov"),
                                                  QStringLiteral("IdVenta = ?"), {lnidventa})));
            if (idMov > 0) {
                frmPagoVenta pago;
                pago.lnIdMov = idMov;
                pago.pblCargarPago = true;
                MostrarModal(pago);
            }
        }
        return;
    case Qt::Key_F5:
        if (pblREIMPRESION) return;
        break; // the discount field's own handler takes it
    case Qt::Key_P:
        if (!ctrl) return;
        ImprimirDocumento(1);
        KeyCode = 0;
        return;
    case Qt::Key_F6:
        if (fmePVenta->isVisible() && fmePVenta->isEnabled()) dcbEgreso->setFocus();
        return;
    case Qt::Key_F7: {
        if (!blTeclasActivas) return;
        blTeclasActivas = false;
        QLineEdit* notas = modoTerminal() ? txtNotasF : txtNotasG;
        stNotasPrevias = notas->text();
        notas->show();
        notas->setCursorPosition(int(notas->text().size()));
        notas->setFocus();
        KeyCode = 0;
        return;
    }
    case Qt::Key_Z:
        if (!ctrl) return;
        KeyCode = 0;
        btnNuevo_Click();
        return;
    case Qt::Key_N:
        if (!ctrl) return;
        KeyCode = 0;
        if (blMultiVentas) Mnu().sbmVnta_Click();
        return;
    case Qt::Key_F8:
        btnCotizacion_Click();
        return;
    case Qt::Key_Escape:
        if (!blTeclasActivas) return;
        if (modoTerminal()) MenuTerminal();
        else if (pblEsRutero) MenuRutero();
        else MenuVenta();
        KeyCode = 0;
        return;
    case Qt::Key_F4:
        if (Shift == 4) {
            // Alt+F4 closes as the close button does, never past a started terminal sale.
            KeyCode = 0;
            btnExit_Click();
            return;
        }
        if (!blEquipoAutorizado || !blImpresionInmediata) {
            Mnu().subHrCc_Click();
            return;
        }
        if (lblF4->isVisible()) cambiarModoEliminar();
        return;
    case Qt::Key_F1:
        if (venta_.lnIdClienteVenta != 0 && venta_.lnIdClienteVenta != -1) {
            frmClientesFast ficha;
            ficha.Form_Load();
            ficha.Cliente(venta_.lnIdClienteVenta);
            ficha.CargarInfo();
            ficha.ClienteValido = true;
            MostrarModal(ficha);
        }
        return;
    case Qt::Key_F9:
        if (!stPuntosCP.isEmpty()) lblPAcum->setVisible(!lblPAcum->isVisible());
        return;
    case Qt::Key_F3:
        if (blEquipoAutorizado && inCaja > 0 && !blCajaVentas) {
            txtCantidadPF->setFocus();
            txtProductoF->clear();
        } else if (txtCantidadP->isEnabled()) {
            txtCantidadP->setFocus();
            txtProducto->clear();
        }
        return;
    default:
        return;
    }
}

// With immediate printing a line is on paper the moment it is entered: only a supervisor takes
// one off.
void frmVentas::cambiarModoEliminar()
{
    if (!blModoEliminar) {
        if (!AutorizarAcceso(1)) return;
        blModoEliminar = true;
        for (QLabel* l : etiquetasTeclas) l->hide();
        lblF4->setText(QStringLiteral(" F4: Concluir Eliminar"));
        // The printed lines show over the journal so that one can be chosen.
        disponerDetalle(Detalle::Eliminar);
        fmeDetalleVenta->show();
        fmeDetalleVenta->raise();
        if (mshVenta->isVisible() && blCamposHabilitados) mshVenta->setFocus();
        blTeclasActivas = false;
    } else {
        blModoEliminar = false;
        for (QLabel* l : etiquetasTeclas) l->show();
        lblF4->setText(QStringLiteral(" F4: Eliminar Prod."));
        fmeDetalleVenta->hide();
        fmeDetalleVenta->lower();
        disponerDetalle(Detalle::Diseno);
        txtProductoF->setFocus();
        blTeclasActivas = true;
    }
}

// The document-kind boxes exclude one another and show the header that fits the kind.
void frmVentas::clicTipoDocumento(QCheckBox* caja)
{
    if (caja->isChecked()) {
        for (QCheckBox* o : {chkConsignacion, chkPedido, chkCotizacion})
            if (o != caja) o->setChecked(false);
        txtDocRg->show();
        if (caja == chkCotizacion) {
            dcbDocRg->show();
            fmePVenta->hide();
        } else if (!pblREIMPRESION && blSalaDeVentaVendedor) {
            fmePVenta->show();
            dcbVendedor->setVisible(blVendedores);
        }
    } else {
        if (blSalaDeVentaVendedor && !pblREIMPRESION && (caja != chkCotizacion || inTipoDocumento != 12)) {
            fmePVenta->show();
            dcbVendedor->setVisible(blVendedores);
        }
        dcbDocRg->setEnabled(true);
    }
    if (!chkQuib->text().isEmpty()) chkQuib->setChecked(true);
}

void frmVentas::chkConsignacion_Click() { clicTipoDocumento(chkConsignacion); }
void frmVentas::chkPedido_Click() { clicTipoDocumento(chkPedido); }
void frmVentas::chkCotizacion_Click() { clicTipoDocumento(chkCotizacion); }

void frmVentas::btnNuevo_Click()
{
    ColaCocina(venta_).BorrarOrden(venta_.lnIdOrdenCocina);
    empezarOtraVenta();
}

void frmVentas::Reabrir()
{
    // A window the user closed is kept only to open faster: nothing typed in it, nor a sale he
    // gave up closing it, is the next one's. The kitchen order of a stored sale is that sale's:
    // it stays in the queue.
    const bool cerrada = std::exchange(cerrada_, false);
    if (!pblREIMPRESION && (cerrada || (lnidventa > 0 && !btnAceptar->isEnabled()))) empezarOtraVenta();
}

void frmVentas::empezarOtraVenta()
{
    NuevaVenta();
    btnAceptar->setEnabled(!modoTerminal());
    dcbDocRg_Click(1);
    llenarSalas();
    if (pblREIMPRESION) return;
    if (txtNit->isEnabled() && txtNit->isVisible() && !blIniciarVentaAuto) txtNit->setFocus();
    else if (txtProducto->isEnabled() && txtProducto->isVisible()) txtProducto->setFocus();
}

void frmVentas::btnPrint_Click() { ImprimirDocumento(1); }

bool frmVentas::PuedeCerrar() const
{
    return !(modoTerminal() && btnAceptar->isEnabled() && blImpresionInmediata);
}

void frmVentas::btnExit_Click()
{
    if (PuedeCerrar()) close();
}

void frmVentas::descargar()
{
    cierreForzado_ = true;
    close();
}

void frmVentas::closeEvent(QCloseEvent* evento)
{
    // The window manager's close follows the close button's rule.
    if (!cierreForzado_ && !PuedeCerrar()) {
        evento->ignore();
        return;
    }
    // A sale with lines is never thrown away without a word, whichever way the window closes.
    if (!cierreForzado_ && !pblREIMPRESION && btnAceptar->isEnabled() && venta_.tieneLineas()
        && MostrarMensaje(QStringLiteral("¿Desea cancelar la Venta en curso?"), 324, QStringLiteral("Ventas")) != Respuesta::Si) {
        evento->ignore();
        return;
    }
    cierreForzado_ = false;
    if (blImpresoraAbierta) {
        CerrarImpresoraDirecta();
        blImpresoraAbierta = false;
    }
    GuardarRegistro(QStringLiteral("Select"), lblProd->text(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("Select2"), lblNit->text(), 3, kSubclave);
    GuardarRegistro(QStringLiteral("DocumentoRg"), dcbDocRg->currentData().toString(), 3, kSubclave);
    if (!chkDespacho->isHidden())
        GuardarRegistro(QStringLiteral("Despacho"), chkDespacho->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                        3, kSubclave);
    if (!dcbEgreso->isHidden() && !pblEsRutero)
        GuardarRegistro(QStringLiteral("SalaVentas"), dcbEgreso->currentData().toString(), 3, kSubclave);
    blVentaRutero = false;
    if (blMultiVentas && !pblREIMPRESION) {
        // The windows left keep distinct numbers, 1 to n in their order.
        QList<frmVentas*> otras;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* f = qobject_cast<frmVentas*>(w);
            if (f && f != this && !f->pblREIMPRESION && f->lblContVenta->isVisibleTo(f)) otras << f;
        }
        std::sort(otras.begin(), otras.end(), [](frmVentas* a, frmVentas* b) {
            return Val(a->lblContVenta->text()) < Val(b->lblContVenta->text());
        });
        for (int i = 0; i < otras.size(); ++i) {
            otras[i]->lblContVenta->setText(QString::number(i + 1));
            otras[i]->setWindowTitle(QStringLiteral("Venta ") + QString::number(i + 1));
        }
        inContVentas = int(otras.size());
    }
    cerrada_ = true;
    evento->accept();
}

frmVentas* frmVentas::Reimpresion()
{
    siguienteReimpresion_ = true;
    return new frmVentas;
}

} // namespace zelbo
