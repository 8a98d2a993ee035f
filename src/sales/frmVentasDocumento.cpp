// The sales screen's document: the list of documents the user and the station may issue, the
// document a new sale starts with, and what choosing one sets (mode, number, print settings).

#include "sales/frmVentas.h"
#include "sales/TerminalVentas.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "ui/CampoNumero.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlQuery>

namespace zelbo {

namespace {

// Upper limit of the number box. dcbDocRg_Click puts it back before writing each new number,
// because a choice made earlier may have lowered the maximum.
constexpr int kNumeroMaximo = 99999999;
// Name of the dynamic property set on the document list. While it is true dcbDocRg_Click returns
// at once, so neither the type, the number nor the print settings follow the list.
const char* const kBloqueada = "Locked";

// The object name is what findChild looks a control up by, and the parent widget owns the box, so
// callers need not delete it. rotulo and linea follow the same pattern.
QCheckBox* casilla(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* c = new QCheckBox(texto, padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QLabel* rotulo(QWidget* padre, const char* nombre, const QString& texto = QString())
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QLineEdit* linea(QWidget* padre, const char* nombre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

/// The list's text "Orden" takes the quotation header whatever its type.
bool esOrden(const QComboBox* lista) { return lista->currentText() == QStringLiteral("Orden"); }

} // namespace

// True on an authorised station that has a register number and is not working as a cash desk. It
// decides which list CargarDocumentos builds and whether reiniciarConclusion keeps the chosen
// document; with inCaja at 0 the answer is false even if the station is authorised.
bool frmVentas::terminalPOS() const { return blEquipoAutorizado && inCaja != 0 && !blCajaVentas; }

// Reads a field by its object name. A field that does not exist gives the same empty text as one
// left blank, so a caller cannot tell the two apart.
QString frmVentas::textoCampo(const char* nombre) const
{
    const auto* e = findChild<QLineEdit*>(QString::fromLatin1(nombre));
    return e ? e->text() : QString();
}

// Builds the document row and the closing row of controls and wires their signals.
// reiniciarConclusion does nothing until this has created dcbDocRg, and the list itself stays
// empty here because CargarDocumentos fills it later.
void frmVentas::crearControlesConclusion()
{
    auto* g = qobject_cast<QGridLayout*>(layout());
    auto* cabeza = new QHBoxLayout;
    dcbDocRg = new QComboBox(this);
    dcbDocRg->setObjectName(QStringLiteral("dcbDocRg"));
    dcbDocRg->setProperty(kBloqueada, false);
    lblDocRg = rotulo(this, "lblDocRg", QStringLiteral("Factura No."));
    txtDocRg = new QSpinBox(this);
    txtDocRg->setObjectName(QStringLiteral("txtDocRg"));
    txtDocRg->setRange(0, kNumeroMaximo);
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    // A number typed, even the proposal's own digits, or stepped to is the user's.
    if (auto* texto = txtDocRg->findChild<QLineEdit*>()) connect(texto, &QLineEdit::textEdited, this, [this] { propuestaDoc_.Editado(); });
    // valueChanged also fires for setValue calls made by the code, so the value is compared with
    // the proposal. When the proposal moves from 120 to 121, setValue(121) is first seen as a
    // change against 120, and the Poner that follows records 121 as the new proposal.
    connect(txtDocRg, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != propuestaDoc_.numero) propuestaDoc_.Editado();
    });
    chkCotizacion = casilla(this, "chkCotizacion", QStringLiteral("Cotización"));
    chkConsignacion = casilla(this, "chkConsignacion", QStringLiteral("Consignación"));
    chkPedido = casilla(this, "chkPedido", QStringLiteral("Pedido"));
    chkDespacho = casilla(this, "chkDespacho", QStringLiteral("Despacho inmediato"));
    chkDespacho->hide();
    chkQuib = casilla(this, "chkQuib", QString());
    for (QWidget* w : std::initializer_list<QWidget*>{dcbDocRg, lblDocRg, txtDocRg, chkCotizacion, chkConsignacion, chkPedido,
                                                      chkDespacho, chkQuib})
        cabeza->addWidget(w);

    fmePVenta = new QFrame(this);
    fmePVenta->setObjectName(QStringLiteral("fmePVenta"));
    auto* sala = new QHBoxLayout(fmePVenta);
    dcbVendedor = new QComboBox(fmePVenta);
    dcbVendedor->setObjectName(QStringLiteral("dcbVendedor"));
    txtCodigoV = linea(fmePVenta, "txtCodigoV");
    sala->addWidget(dcbVendedor);
    sala->addWidget(txtCodigoV);
    fmePVenta->hide();
    // The first entry carries 0 as its data, so a sale without a seller reads as id 0 and not as a
    // missing selection.
    dcbVendedor->addItem(QStringLiteral("(Ninguno)"), 0);
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdVendedor, Nombres, Apellidos FROM Vendedores WHERE Estado = 1 "
                                             "ORDER BY IdVendedor"));
    // The joined name is trimmed once more, so a seller with no surname does not keep the blank
    // that separates the two parts.
    while (q.next())
        dcbVendedor->addItem((q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed()).trimmed(),
                             q.value(0).toInt());

    txtNotasG = linea(this, "txtNotasG");
    lblCompany[0] = rotulo(this, "lblCompany");
    lblCompany[1] = rotulo(this, "lblCompany");
    lblCotizacion = rotulo(this, "lblCotizacion", QStringLiteral("Cargar Cotización (F8)"));
    btnCotizacion = new QPushButton(QStringLiteral("..."), this);
    btnCotizacion->setObjectName(QStringLiteral("btnCotizacion"));
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    // In a QDialog an auto-default button can be pressed by Enter typed in another field. Turning
    // it off keeps such an Enter from concluding the sale.
    btnAceptar->setAutoDefault(false);
    lblFormaPago = rotulo(this, "lblFormaPago");
    lblFechaPago = rotulo(this, "lblFechaPago");
    fmeEfectivo = new QFrame(this);
    fmeEfectivo->setObjectName(QStringLiteral("fmeEfectivo"));
    auto* efectivo = new QHBoxLayout(fmeEfectivo);
    txtEfectivo = linea(fmeEfectivo, "txtEfectivo");
    txtVuelto = linea(fmeEfectivo, "txtVuelto");
    txtEfectivo->setReadOnly(true);
    txtVuelto->setReadOnly(true);
    efectivo->addWidget(txtEfectivo);
    efectivo->addWidget(txtVuelto);
    fmeEfectivo->hide();
    fmeCashDrawer = new QFrame(this);
    fmeCashDrawer->setObjectName(QStringLiteral("fmeCashDrawer"));
    fmeCashDrawer->hide();
    auto* pie = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{fmePVenta, txtNotasG, lblFormaPago, lblFechaPago, fmeEfectivo,
                                                      fmeCashDrawer, lblCotizacion, btnCotizacion, btnAceptar})
        pie->addWidget(w);
    // The rows are added when the screen's layout is a grid; the cast gives null for another kind.
    // rowCount is read again for the second call, after the first row has been added, so the
    // closing row lands below the document row.
    if (g) {
        g->addLayout(cabeza, g->rowCount(), 0, 1, 4);
        g->addLayout(pie, g->rowCount(), 0, 1, 4);
    }

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(1); });
    // activated fires for the user's choice and not for setCurrentIndex. Code that moves the
    // selection therefore has to call dcbDocRg_Click itself, as SeleccionarDocumento and
    // CargarDocumentos do.
    connect(dcbDocRg, &QComboBox::activated, this, [this] { dcbDocRg_Click(1); });
    // Unlike activated, this signal also follows changes made by code, so moving to another
    // document puts the date back to today. CargarDocumentos blocks it while it rebuilds the list.
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { dtpFecha->setDate(QDate::currentDate()); });
    // The document list loads with the screen, once the register's range is known.
}

// Clears what the last sale left (payment flags, loaded document, notes, series) and then prepares
// the document for the next one. A terminal keeps its selected document and reads its number
// again; the other stations and a reprint go back through SeleccionarDocumento.
void frmVentas::reiniciarConclusion()
{
    if (!dcbDocRg) return;
    blPagoEfectivo = blHayVuelto = blImprimirRecibo = false;
    blPagoCompleto = false;
    dbNDocCotizacion = 0;
    lblFormaPago->clear();
    lblFechaPago->clear();
    txtNotasG->clear();
    frmSeries.reset();
    // The old value is kept because the flag must already be false when dcbDocRg_Click runs: a
    // cash desk sends unsuitable types back to document 1 only with no document loaded. The copy
    // then tells whether the list has to be rebuilt.
    const bool cargado = blDocumentoCargado;
    blDocumentoCargado = false;
    rsVentaCargada.clear();
    rsDetalleCargado.clear();
    for (QCheckBox* c : {chkCotizacion, chkConsignacion, chkPedido}) c->setChecked(false);
    // The list is unlocked before a document is chosen, since dcbDocRg_Click would otherwise
    // return without setting anything.
    dcbDocRg->setProperty(kBloqueada, false);
    if (!terminalPOS() || pblREIMPRESION) {
        if (cargado) CargarDocumentos(pblREIMPRESION ? 1 : 0);
        // The screen clears itself once before its load fills the list: nothing to choose yet,
        // and an authorised station would take the empty list for a missing document.
        if (documentosLeidos_) SeleccionarDocumento();
    } else {
        // With nothing selected currentData is invalid and converts to 0, which leads to the
        // branch that raises pblErrorDoc.
        const int id = dcbDocRg->currentData().toInt();
        if (id != 0) {
            // The number is read from the table again for each new sale, so the box does not go on
            // showing the one used for the last sale.
            const qint64 n = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {id}).toLongLong();
            txtDocRg->setValue(int(n));
            propuestaDoc_.Poner(id, n);
            // No range read yet (the screen is still loading) checks nothing.
            if (!pblErrorRes && lnAlResolucion > 0 && n > lnAlResolucion) {
                MostrarMensaje(QStringLiteral("El número de Factura excede\r\nel rango autorizado. "), Estilo::Critico,
                               QStringLiteral("Error"));
                // The flag keeps the warning from being repeated at each sale. The end of the
                // range is itself valid: with lnAlResolucion at 5000, number 5000 passes and 5001
                // warns.
                pblErrorRes = true;
            }
        } else {
            pblErrorDoc = true;
        }
    }
    btnAceptar->setEnabled(true);
}

// Fills the list in one of three shapes: the terminal's own document, the full list for the user,
// or the cash desk's list. A value other than 0 in inCompleta skips the terminal and cash desk
// shapes, as a reprint needs. The terminal shape also selects and applies its document; the others
// leave nothing selected, so SeleccionarDocumento has to follow.
void frmVentas::CargarDocumentos(int inCompleta)
{
    documentosLeidos_ = true;
    // Clearing and filling the list would emit currentIndexChanged and reset the sale's date. The
    // block lasts until the method returns, so it also covers the dcbDocRg_Click made for the
    // terminal.
    const QSignalBlocker bloqueo(dcbDocRg);
    dcbDocRg->clear();
    // Each entry shows the document's name and carries its id as data, which the findData calls
    // rely on. Rows with a null name are left out.
    auto llenar = [this](const QString& sql, const QVariantList& v = {}) {
        QSqlQuery q = EjecutarSql(sql, v);
        while (q.next())
            if (!q.value(1).isNull()) dcbDocRg->addItem(q.value(1).toString(), q.value(0).toInt());
    };
    if (inCompleta == 0 && terminalPOS()) {
        llenar(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE IdDocRg = ?"), {qlonglong(lnDocVenta)});
        // The workshop's orders are loaded through their document, then billed under the station's.
        if (blTaller) llenar(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 9 ORDER BY IdDocRg"));
        // If lnDocVenta is not in the table findData gives -1, the current text is empty, and
        // pblErrorDoc is raised just below.
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(int(lnDocVenta)));
        // Whatever an earlier look found, the terminal's document is what this list holds.
        pblErrorDoc = dcbDocRg->currentText().isEmpty();
        dcbDocRg_Click(1);
        return;
    }
    if (inCompleta != 0 || !blCajaVentas) {
        if (blTaller) {
            llenar(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD IN (2, 8, 9, 10, 12, 22) ORDER BY IdDocRg"));
        } else {
            // Without the workshop option, a user whose IdEmpleado is 2 is offered documents of
            // type 12 and no others; other users get types 2, 8, 10, 12 and 22.
            const int rol = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("Usuarios"), QStringLiteral("IdEmpleado"),
                                                              QStringLiteral("IdUsuario = ?"), {sgIdUsuario})));
            llenar(rol == 2 ? QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 12 ORDER BY IdDocRg")
                            : QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD IN (2, 8, 10, 12, 22) "
                                             "ORDER BY IdDocRg"));
        }
    } else {
        // A cash desk numbers its own invoices: document 1 stands for them as "Venta".
        llenar(QStringLiteral("SELECT IdDocRg, Documento FROM (SELECT IdDocRg, CASE WHEN IdDocRg = 1 THEN 'Venta' ELSE "
                              "Documento END AS Documento FROM DocumentosRg WHERE TipoD IN (0, 2, 8, 10, 12, 22%1)) Tbl "
                              "WHERE Documento IS NOT NULL AND Documento <> 'Factura' ORDER BY IdDocRg")
                   .arg(blTaller ? QStringLiteral(", 9") : QString()));
    }
    // addItem selects the first entry of an empty list by itself. The selection is removed so that
    // the default comes from SeleccionarDocumento.
    dcbDocRg->setCurrentIndex(-1);
}

// Looks for the starting document in order: the configured name, document 1 on a cash desk, or the
// id kept in the registry. If that one is not in the list the first entry is taken. Nothing is
// chosen while a document is being loaded, so the loaded one is not replaced.
void frmVentas::SeleccionarDocumento()
{
    if (venta_.blCargandoDoc) return;
    if (stDocPredVenta != QStringLiteral("(Ninguno)")) {
        dcbDocRg->setCurrentIndex(dcbDocRg->findText(stDocPredVenta));
        if (esOrden(dcbDocRg) || venta_.inTipoD == 12) chkCotizacion->setChecked(true);
    } else if (blCajaVentas) {
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(1));
    } else {
        const int id = int(Val(LeerRegistro(QStringLiteral("DocumentoRg"), 3, QStringLiteral("Ventas"))));
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(id));
    }
    if (dcbDocRg->currentIndex() < 0 && dcbDocRg->count() > 0) dcbDocRg->setCurrentIndex(0);
    dcbDocRg_Click(1);
}

// Applies the selected document: it reads the type, moves to document 1 where the station requires
// it, sets the mode boxes, proposes the number and loads the print settings kept under the
// document's name. It can change the selection itself, so code after a call should read the list
// again.
void frmVentas::dcbDocRg_Click(int)
{
    if (dcbDocRg->property(kBloqueada).toBool()) return;
    int id = dcbDocRg->currentData().toInt();
    venta_.inTipoD = int(Val(mdlPrincipal::ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("TipoD"),
                                                       QStringLiteral("IdDocRg = ?"), {id})));
    const int tipo = venta_.inTipoD;
    // A cash desk accepts document 1 and types 8, 9, 10 and 12; a fresh sale on another document
    // is moved to document 1. tipo keeps the type read first, and since that is none of the four,
    // the three mode boxes below end up cleared.
    if (blCajaVentas && !blDocumentoCargado && !pblREIMPRESION && id != 1 && tipo != 8 && tipo != 9 && tipo != 10 && tipo != 12) {
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(1));
        id = 1;
    }
    chkCotizacion->setChecked(tipo == 12);
    chkConsignacion->setChecked(tipo == 8 || tipo == 9);
    chkPedido->setChecked(tipo == 10);
    // With no selection an authorised station stops here with an error, because its document has
    // to be assigned. Other stations, and any reprint, go on with document 1.
    if (dcbDocRg->currentIndex() < 0) {
        if (blEquipoAutorizado && !pblREIMPRESION) {
            MostrarMensaje(QStringLiteral("No se ha asignado documento. "), Estilo::Critico, QString());
            pblErrorDoc = true;
            return;
        }
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(1));
        id = 1;
    }
    const QString nombre = dcbDocRg->currentText();
    if (id != 1) {
        AjustarPantallaDoc();
        // An invalid result leaves the box, its maximum and the proposal as they were. The range
        // check applies to the terminal's own sale document and not to others in the list, such as
        // the workshop's orders.
        const QVariant ndoc = ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {id});
        if (ndoc.isValid()) {
            const qint64 n = ndoc.toLongLong();
            if (terminalPOS() && id == int(lnDocVenta) && !pblREIMPRESION && !pblErrorRes && n > lnAlResolucion) {
                MostrarMensaje(QStringLiteral("El número de Factura excede\r\nel rango autorizado. "), Estilo::Critico,
                               QStringLiteral("Error"));
                pblErrorRes = true;
            }
            // The maximum is restored before the value is written because QSpinBox cuts a value to
            // its range: with 120 left as maximum, a new number 300 would appear as 120.
            txtDocRg->setMaximum(kNumeroMaximo);
            txtDocRg->setValue(int(n));
            propuestaDoc_.Poner(id, n);
            // On a station that is not authorised, NDocMod at 1 makes the proposed number the
            // highest one allowed. With 120 proposed the user may step down to 119 but not up to
            // 121.
            if (!blEquipoAutorizado && Val(LeerRegistro(QStringLiteral("NDocMod"), 3, QStringLiteral("Ventas"))) == 1)
                txtDocRg->setMaximum(int(n));
            txtDocRg->show();
        }
        if (blEquipoAutorizado) lblDocRg->setText(nombre + QStringLiteral(" No. "));
        if (blCajaVentas && nombre == QStringLiteral("Venta")) {
            txtDocRg->setValue(0);
            txtDocRg->hide();
        }
    } else {
        // Document 1 shows no number here. The box is hidden before AjustarPantallaDoc runs,
        // because that call shows it again for an order or a quotation; in the reverse order it
        // would stay hidden.
        txtDocRg->setValue(0);
        txtDocRg->hide();
        AjustarPantallaDoc();
    }

    // Settings are stored per document name, with separate branches for sales and reprints. A
    // renamed document therefore reads a different branch and does not find the settings saved
    // under its old name.
    const QString sub = (pblREIMPRESION ? QStringLiteral("Reimpresion\\") : QStringLiteral("Ventas\\")) + nombre;
    stQuib = LeerRegistro(QStringLiteral("Quib"), 3, sub);
    // A layout file that is no longer on disk counts as none, which also leaves chkQuib blank and
    // the row limit at its default.
    if (!stQuib.isEmpty() && !QFileInfo::exists(stQuib)) stQuib.clear();
    stPort = LeerRegistro(QStringLiteral("Port"), 3, sub);
    stPrinter = LeerRegistro(QStringLiteral("Printer"), 3, sub);
    // Copies and orientation are kept within 0 to 255: a stored 300 becomes 255 and a negative
    // value becomes 0.
    byCopias = std::clamp(int(Val(LeerRegistro(QStringLiteral("Copias"), 3, sub))), 0, 255);
    byOrientacion = std::clamp(int(Val(LeerRegistro(QStringLiteral("Orientacion"), 3, sub))), 0, 255);
    stPaper = LeerRegistro(QStringLiteral("Paper"), 3, sub);
    // The receipt and the layout document print on the layout of the document chosen here.
    if (terminal_) terminal_->ElegirDocumento(nombre);

    chkQuib->setText(stQuib.isEmpty() ? QString() : QFileInfo(stQuib).fileName());
    chkQuib->setChecked(false);
    // Without a layout the sale may hold 1000 rows. With one, the limit is one less than the rows
    // FilasDocumento reports, so 25 gives 24; zero or a negative result is kept unchanged.
    venta_.lnLimiteFilas = 1000;
    if (!chkQuib->text().isEmpty()) {
        chkQuib->setChecked(true);
        const int n = venta_.terminal()->FilasDocumento(true);
        venta_.lnLimiteFilas = n > 0 ? n - 1 : n;
    }
    if (blCajaVentas && !pblREIMPRESION)
        for (QLabel* l : lblCompany) l->setText(nombre);
    lblCotizacion->setText(QStringLiteral("Cargar ") + nombre + QStringLiteral(" (F8)"));
    QFont letra = lblCotizacion->font();
    letra.setPointSize(11);
    lblCotizacion->setFont(letra);
    btnCotizacion->setToolTip(QStringLiteral("Carga ") + nombre);
}

// Shows the controls that fit the document. It relies on venta_.inTipoD, so the type has to be set
// before the call, as dcbDocRg_Click does. An order or a quotation hides the seller frame and
// shows the number.
void frmVentas::AjustarPantallaDoc()
{
    if (esOrden(dcbDocRg) || venta_.inTipoD == 12) {
        fmePVenta->hide();
        dcbDocRg->show();
        txtDocRg->show();
        return;
    }
    chkCotizacion->setChecked(false);
    // The seller frame is shown for sales with the seller option on. Otherwise its visibility is
    // left as it was.
    if (!pblREIMPRESION && blSalaDeVentaVendedor) {
        fmePVenta->show();
        dcbVendedor->setVisible(blVendedores);
    }
}

} // namespace zelbo
