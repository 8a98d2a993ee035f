/*
 * Draws the waiting kitchen orders into a fixed set of panels and lets a key deliver one.
 * MostrarOrdenes is the centre: it blanks the panels, gets a fresh board from ArmarTablero into
 * tablero_, fills the grids and starts the waiting-time counters; the refresh keys, the "ORDEN"
 * notice and a delivery all lead back to it. Two "Tag" properties carry what Entregar needs later,
 * the order's id on the title and its state on the grid. CargarFormato must run before a board is
 * drawn, because the grid font decides how many lines fit and where text is split.
 */
#include "route/frmOrdenesE.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "ui/AvisosEstacion.h"
#include "ui/AvisosRed.h"
#include "ui/Dialogos.h"
#include "ui/ServiciosVentana.h"
#include "ui/TextoLayout.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace zelbo::ruta {

namespace {

// The caption also names the settings section that holds this screen's font and colours, so a
// changed text here would leave the stored values unread.
const QString kCaption = QStringLiteral("Ordenes en Espera");
const QColor kColorTitulo(0x00, 0x43, 0x86);
const QColor kColorProceso(0xC0, 0x00, 0x00);
const QColor kColorSeleccion(0xFF, 0x80, 0x00);
// Width of a panel's text column in layout units (3200 twips).
constexpr double kAnchoTexto = 213;

QDateTime ahora() { return frmOrdenesE::Reloj ? frmOrdenesE::Reloj() : QDateTime::currentDateTime(); }

// Colours are kept in the settings as the number other stations' boards read: 0x00BBGGRR.
QColor desdeNumero(qint64 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
// Red goes in the low byte and blue in the third: the title colour 0x00, 0x43, 0x86 becomes
// 0x864300, stored as 8798976, and desdeNumero splits it back into the same three parts.
// Transparency is not kept.
qint64 aNumero(const QColor& c) { return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16); }
QColor colorGuardado(const QString& valor) { return desdeNumero(qint64(Val(LeerRegistro(valor, 3, kCaption)))); }

// Works on a copy of the widget's own palette, so roles that are not listed keep the colours they
// had.
void ponerColor(QWidget* w, std::initializer_list<QPalette::ColorRole> papeles, const QColor& c)
{
    QPalette p = w->palette();
    for (QPalette::ColorRole r : papeles) p.setColor(r, c);
    w->setPalette(p);
}

} // namespace

frmOrdenesE::frmOrdenesE(QWidget* padre) : MarcoDocumento(QStringLiteral("frmOrdenesE"), kCaption, padre)
{
    PonerTitulo(QStringLiteral("Ordenes de Entrega"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());
    auto* g = new QGridLayout;
    for (int i = 0; i < kPanelesOrden; ++i) {
        const QByteArray n = QByteArray::number(i);
        lblDetalle[i] = Rotulo(this, ("lblDetalle" + n).constData(), QString());
        lblDetalle[i]->setAlignment(Qt::AlignCenter);
        mshOrdenes[i] = Control<QTableWidget>(this, ("mshOrdenes" + n).constData());
        QTableWidget* m = mshOrdenes[i];
        m->setColumnCount(3);
        m->setRowCount(1);
        m->horizontalHeader()->hide();
        m->verticalHeader()->hide();
        m->setColumnWidth(0, 33);
        m->setColumnWidth(1, 213);
        // The hidden third column holds the product description of each line; MostrarDescripcion
        // reads it from there.
        m->setColumnHidden(2, true);
        m->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m->setFixedHeight(206);
        m->setFrameShape(QFrame::NoFrame);
        // The grids as designed: white text on black.
        ponerColor(m, {QPalette::Base, QPalette::Window, QPalette::Highlight}, Qt::black);
        ponerColor(m, {QPalette::Text, QPalette::HighlightedText}, Qt::white);
        // Keys and focus changes reach the grid itself, but mouse events reach its viewport, so
        // eventFilter has to be installed on both.
        m->installEventFilter(this);
        m->viewport()->installEventFilter(this);
        txtDescripcion[i] = Control<QPlainTextEdit>(this, ("txtDescripcion" + n).constData());
        txtDescripcion[i]->setReadOnly(true);
        txtDescripcion[i]->setFixedSize(252, 60);
        txtDescripcion[i]->hide();
        txtDescripcion[i]->installEventFilter(this);
        lblCont[i] = Rotulo(this, ("lblCont" + n).constData(), QString());
        lblCont[i]->setAlignment(Qt::AlignCenter);
        lblDetalle[i]->installEventFilter(this);
        auto* panel = new QVBoxLayout;
        panel->addWidget(lblDetalle[i]);
        panel->addWidget(m);
        panel->addWidget(lblCont[i]);
        g->addLayout(panel, i / 3, i % 3);
        timers_[i] = new QTimer(this);
        timers_[i]->setInterval(100);
        connect(timers_[i], &QTimer::timeout, this, [this, i] { ContarTiempo(i); });
    }
    raiz->addLayout(g, 1);
    auto* pie = new QHBoxLayout;
    lblTOrdenes = Rotulo(this, "lblTOrdenes", QString());
    chkDetalle = Control<QCheckBox>(this, "chkDetalle");
    chkDetalle->setText(QStringLiteral("Ver Detalle (F10)"));
    pie->addWidget(lblTOrdenes, 1);
    pie->addWidget(chkDetalle);
    raiz->addLayout(pie);
    // clicked is not emitted by setChecked, so F10 below redraws by itself and the board is not
    // drawn twice.
    connect(chkDetalle, &QCheckBox::clicked, this, [this] { MostrarOrdenes(false); });
    tmrDos = new QTimer(this);
    tmrUno = new QTimer(this);
    for (QTimer* t : {tmrDos, tmrUno}) t->setInterval(2500);
    tmrDos->setObjectName(QStringLiteral("tmrDos"));
    tmrUno->setObjectName(QStringLiteral("tmrUno"));
    // Both timers stop themselves when they fire, so the chain tmrDos, tmrUno runs once for a call
    // of resaltar and then rests.
    connect(tmrDos, &QTimer::timeout, this, [this] {
        tmrDos->stop();
        tmrUno->start();
    });
    connect(tmrUno, &QTimer::timeout, this, [this] {
        tmrUno->stop();
        if (resaltado_ < 0) return;
        // Just the text colour goes back; the frame that resaltar drew stays until the panel loses
        // the focus and apagar removes it.
        ponerColor(mshOrdenes[resaltado_], {QPalette::HighlightedText}, colorTexto_);
        resaltado_ = -1;
    });

    teclas.al(Qt::Key_F5, [this] { MostrarOrdenes(true); })
        .al(Qt::Key_F10, [this] {
            chkDetalle->setChecked(!chkDetalle->isChecked());
            MostrarOrdenes(true);
        })
        .al(Qt::Key_Escape, [this] {
            // An open description box takes Esc first; with none open the same key brings up the
            // actions menu.
            if (descripcion_) CerrarDescripcion();
            else MenuAcciones();
        })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { close(); });
    Preparar();
    PonerNombreEmpresa();
    CargarFormato();
    MostrarOrdenes(false);
    // The station hears notices from this screen's load on, whatever screen opened first.
    IniciarAvisosEstacion();
    SuscribirAvisoEstacion(this, QStringLiteral("ORDEN"), [this] {
        // The service has played the sound; the board comes forward for the cook to see.
        if (isMinimized()) showNormal();
        // The window is restored before this because raising does not undo a minimised state. The
        // redraw that follows also moves the focus to the last filled panel.
        raise();
        activateWindow();
        MostrarOrdenes(true);
    });
}

frmOrdenesE::~frmOrdenesE()
{
    // Covers a board destroyed without having been closed. closeEvent clears the flag, so after a
    // normal close the screen saver is not switched on a second time.
    if (protectorInhibido_) ActivarProtectorPantalla(true);
}

int frmOrdenesE::filasPorPanel() const
{
    const double puntos = mshOrdenes[0]->font().pointSizeF() > 0 ? mshOrdenes[0]->font().pointSizeF() : 10;
    const double alto = std::round(puntos * 18.75);
    return std::max(1, int(std::nearbyint(3075.0 / alto)));
}

// Returns every panel to its empty state, so a new board with fewer panels leaves nothing of the
// old one behind. The "0" in the grid's Tag is what makes Entregar ignore an empty panel, and the
// counters stop before their texts are cleared.
void frmOrdenesE::LimpiarOrdenes()
{
    for (int i = 0; i < kPanelesOrden; ++i) {
        timers_[i]->stop();
        lblDetalle[i]->setProperty("Tag", QStringLiteral("0"));
        mshOrdenes[i]->setProperty("Tag", QStringLiteral("0"));
        mshOrdenes[i]->clearContents();
        mshOrdenes[i]->setRowCount(1);
        lblDetalle[i]->clear();
        lblCont[i]->clear();
        colorPanel(i, kColorTitulo);
        txtDescripcion[i]->clear();
        txtDescripcion[i]->hide();
    }
    descripcion_ = false;
}

void frmOrdenesE::colorPanel(int i, const QColor& color)
{
    const QString estilo = QStringLiteral("background-color: %1; color: white; font-weight: bold;").arg(color.name());
    lblDetalle[i]->setStyleSheet(estilo);
    lblCont[i]->setStyleSheet(estilo);
    lblDetalle[i]->setProperty("ColorTitulo", color);
}

void frmOrdenesE::MostrarOrdenes(bool Enfocar)
{
    LimpiarOrdenes();
    const QFont letra = mshOrdenes[0]->font();
    try {
        // The callback splits long text with the grid's real font and column width, so that the
        // lines ArmarTablero counts against filasPorPanel are the lines that will be shown.
        tablero_ = ArmarTablero(chkDetalle->isChecked(), filasPorPanel(), [&](const QString& s) {
            return mdlPrincipal::PartirTexto(s, letra.family(), letra.pointSizeF() > 0 ? letra.pointSizeF() : 10, letra.bold(),
                                             kAnchoTexto, QStringLiteral(" "));
        });
    } catch (const ErrorBaseDatos& e) {
        // After a database error the board counts as empty: the panels stay blank, as
        // LimpiarOrdenes left them, and no old order can be delivered by mistake.
        tablero_ = {};
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    lblTOrdenes->setText(QStringLiteral("Total de Ordenes: ") + QString::number(tablero_.total));
    for (int i = 0; i < tablero_.paneles.size(); ++i) {
        const PanelOrden& p = tablero_.paneles[i];
        QTableWidget* m = mshOrdenes[i];
        lblDetalle[i]->setText(p.titulo);
        lblDetalle[i]->setProperty("Tag", QString::number(p.idOrdenCocina));
        // A panel keeps at least one row even when its order brings no lines.
        m->setRowCount(std::max<int>(1, int(p.renglones.size())));
        for (int f = 0; f < p.renglones.size(); ++f) {
            m->setItem(f, 0, new QTableWidgetItem(p.renglones[f].cantidad));
            m->item(f, 0)->setTextAlignment(Qt::AlignCenter);
            m->setItem(f, 1, new QTableWidgetItem(p.renglones[f].texto));
            m->setItem(f, 2, new QTableWidgetItem(p.renglones[f].descripcion));
        }
        m->setProperty("Tag", QString::number(p.estado));
        // A continuation wears the colour of the panel its order began in; black is no colour.
        const qint64 t = qint64(Val(LeerRegistro(QStringLiteral("ColorOrden") + QString::number(p.panelInicio), 3, kCaption)));
        if (t != 0) colorPanel(i, desdeNumero(t));
        // Comes after the stored colour on purpose: state 2 shows red whatever colour was chosen
        // for the panel.
        if (p.estado == 2) colorPanel(i, kColorProceso);
        if (p.estado == 1 || p.estado == 2) ControlarTiempo(i);
    }
    // While orders wait the cook's screen stays awake; it may sleep again once none does.
    const bool hay = tablero_.total > 0;
    // The screen saver is switched just when the answer changes, not on each redraw, and
    // protectorInhibido_ remembers that this board owes switching it back on.
    if (hay != protectorInhibido_) {
        ActivarProtectorPantalla(!hay);
        protectorInhibido_ = hay;
    }
    if (Enfocar) enfocar(tablero_.paneles.isEmpty() ? 0 : int(tablero_.paneles.size()) - 1);
}

void frmOrdenesE::ControlarTiempo(int i)
{
    timers_[i]->stop();
    ActivarTimer(i);
    ContarTiempo(i);
}

void frmOrdenesE::ActivarTimer(int i)
{
    if (i >= 0 && i < kPanelesOrden) timers_[i]->start();
}

void frmOrdenesE::ContarTiempo(int i)
{
    // A panel beyond the current board has no order to count from, so a tick for it does nothing.
    if (i < 0 || i >= tablero_.paneles.size()) return;
    const PanelOrden& p = tablero_.paneles[i];
    lblCont[i]->setText(TextoEspera(p.fecha, p.horaPedido, ahora()));
}

void frmOrdenesE::enfocar(int i)
{
    ultimo_ = i;
    // Before the board is on screen nothing can take the focus; the panel is merely remembered in
    // ultimo_.
    if (!mshOrdenes[i]->isVisible()) return;
    mshOrdenes[i]->setFocus();
    // Called even though a FocusIn event leads to resaltar too, because a grid that already had
    // the focus gets no such event and its highlight would not restart.
    resaltar(i);
}

void frmOrdenesE::resaltar(int i)
{
    ultimo_ = resaltado_ = i;
    ponerColor(mshOrdenes[i], {QPalette::HighlightedText}, colorSeleccion_);
    mshOrdenes[i]->setFrameShape(QFrame::Box);
    mshOrdenes[i]->setLineWidth(1);
    // Stopping tmrUno and restarting tmrDos begins the highlight time anew, so a pending
    // switch-off from an earlier key cannot cut it short.
    tmrUno->stop();
    tmrDos->start();
}

void frmOrdenesE::apagar(int i)
{
    ponerColor(mshOrdenes[i], {QPalette::HighlightedText}, colorTexto_);
    mshOrdenes[i]->setFrameShape(QFrame::NoFrame);
}

void frmOrdenesE::CargarFormato()
{
    QFont fuente = mshOrdenes[0]->font();
    const QString nombre = LeerRegistro(QStringLiteral("FontName"), 3, kCaption);
    if (!nombre.isEmpty()) fuente.setFamily(nombre);
    const double puntos = Val(LeerRegistro(QStringLiteral("FontSize"), 3, kCaption));
    if (puntos > 0) fuente.setPointSizeF(puntos);
    fuente.setBold(Val(LeerRegistro(QStringLiteral("FontBold"), 3, kCaption)) != 0);
    fuente.setItalic(Val(LeerRegistro(QStringLiteral("FontItalic"), 3, kCaption)) != 0);
    colorTexto_ = colorGuardado(QStringLiteral("ForeColor"));
    colorFondo_ = colorGuardado(QStringLiteral("BackColor"));
    colorSeleccion_ = colorGuardado(QStringLiteral("SelColor"));
    // Text the colour of its ground would not show (nothing stored reads so too).
    if (colorTexto_ == colorFondo_) {
        // With nothing stored both colours read as 0, black on black, and the grid's own text
        // colour is taken instead, with orange for the selection. The same happens when someone
        // stores equal text and ground colours.
        colorTexto_ = mshOrdenes[0]->palette().color(QPalette::Text);
        colorSeleccion_ = kColorSeleccion;
    }
    for (QTableWidget* m : mshOrdenes) {
        m->setFont(fuente);
        ponerColor(m, {QPalette::Base, QPalette::Window, QPalette::Highlight}, colorFondo_);
        ponerColor(m, {QPalette::Text, QPalette::HighlightedText}, colorTexto_);
    }
}

// Writes the values in the form CargarFormato reads: bold and italic as 1 or 0 and colours through
// aNumero. A font measured in pixels has a point size of -1, which the reader skips as not
// positive.
void frmOrdenesE::GuardarFormato(const QFont& fuente, const QColor& texto, const QColor& fondo, const QColor& seleccion)
{
    auto guardar = [](const char* valor, const QString& dato) { GuardarRegistro(QString::fromLatin1(valor), dato, 3, kCaption); };
    guardar("FontName", fuente.family());
    guardar("FontBold", fuente.bold() ? QStringLiteral("1") : QStringLiteral("0"));
    guardar("FontItalic", fuente.italic() ? QStringLiteral("1") : QStringLiteral("0"));
    guardar("FontSize", QString::number(fuente.pointSizeF()));
    guardar("ForeColor", QString::number(aNumero(texto)));
    guardar("BackColor", QString::number(aNumero(fondo)));
    guardar("SelColor", QString::number(aNumero(seleccion)));
}

void frmOrdenesE::ElegirFormato()
{
    // A stored font name is the sign that a format was chosen before. Yes deletes it, No goes on
    // to choose another, Cancel leaves everything as it is.
    if (!LeerRegistro(QStringLiteral("FontName"), 3, kCaption).isEmpty()) {
        const int r = MostrarMensaje(QStringLiteral("Desea volver a los\rcolores predeterminados?"), Estilo::SiNoCancelar + Estilo::Pregunta,
                                     QStringLiteral("Palvek"));
        if (r == Respuesta::Cancelar) return;
        if (r == Respuesta::Si) {
            // Only this screen's own key; the panels keep their look until the board opens again.
            BorrarClaveRegistro(RaizRegistro::Maquina, QString::fromLatin1(Registro::kRaiz) + QLatin1Char('\\') + Registro::rutaSeccion(3, kCaption));
            return;
        }
    }
    QFontDialog dlgFuente(mshOrdenes[0]->font(), this);
    dlgFuente.setObjectName(QStringLiteral("dlgUno"));
    dlgFuente.setOption(QFontDialog::DontUseNativeDialog, true);
    if (MostrarModal(dlgFuente) != QDialog::Accepted) return;
    const QFont fuente = dlgFuente.currentFont();
    // Text, ground and selection are asked for in this order and gathered here first, so
    // cancelling at any dialog stores nothing.
    QColor colores[] = {colorTexto_, colorFondo_, colorSeleccion_};
    for (QColor& c : colores) {
        QColorDialog d(c, this);
        d.setObjectName(QStringLiteral("dlgUno"));
        d.setOption(QColorDialog::DontUseNativeDialog, true);
        if (MostrarModal(d) != QDialog::Accepted) return;
        c = d.currentColor();
    }
    GuardarFormato(fuente, colores[0], colores[1], colores[2]);
    CargarFormato();
    MostrarOrdenes(false);
}

void frmOrdenesE::ElegirColorTitulo(int i)
{
    QColorDialog d(lblDetalle[i]->property("ColorTitulo").value<QColor>(), this);
    d.setObjectName(QStringLiteral("dlgUno"));
    d.setOption(QColorDialog::DontUseNativeDialog, true);
    if (MostrarModal(d) != QDialog::Accepted) return;
    colorPanel(i, d.currentColor());
    // Stored for the panel that was clicked; an order that runs on into it from an earlier panel
    // keeps the colour of the panel it began in. Black is stored as 0, which MostrarOrdenes reads
    // as no colour, so the next redraw shows the standard title colour.
    GuardarRegistro(QStringLiteral("ColorOrden") + QString::number(i), QString::number(aNumero(d.currentColor())), 3, kCaption);
}

bool frmOrdenesE::MostrarDescripcion(int i)
{
    QTableWidget* m = mshOrdenes[i];
    const int f = m->currentRow();
    const QTableWidgetItem* c = m->currentItem();
    // Without a current cell that has text there is no product to describe; the false lets F2 go
    // on to the grid.
    if (f < 0 || !c || c->text().isEmpty()) return false;
    txtDescripcion[i]->setPlainText(m->item(f, 2) ? m->item(f, 2)->text() : QString());
    txtDescripcion[i]->move(m->mapTo(this, QPoint(0, m->rowViewportPosition(f))));
    txtDescripcion[i]->show();
    txtDescripcion[i]->raise();
    descripcion_ = true;
    txtDescripcion[i]->setFocus();
    return true;
}

void frmOrdenesE::CerrarDescripcion()
{
    if (!descripcion_) return;
    // Cleared before anything is hidden: hiding the focused box sends FocusOut, eventFilter calls
    // this method again, and the cleared flag makes that second call return at once.
    descripcion_ = false;
    // Hiding the box hands the focus on; it goes back to the panel the box stood over.
    int panel = ultimo_;
    for (int i = 0; i < kPanelesOrden; ++i)
        if (txtDescripcion[i]->isVisible()) panel = i;
    for (QPlainTextEdit* t : txtDescripcion) t->hide();
    enfocar(panel);
}

void frmOrdenesE::Entregar(int i)
{
    // "0" means an empty panel or an order in state 0, and neither can be delivered.
    if (mshOrdenes[i]->property("Tag").toString() == QStringLiteral("0")) return;
    const int id = lblDetalle[i]->property("Tag").toInt();
    if (ElegirOpcion(this, {QStringLiteral("&Orden Entregada"), QStringLiteral("&Cancelar")}) != 0) return;
    try {
        // An order without a completed sale needs a second yes, with No as the default button.
        // Refusing leaves the board untouched; after a delivery or a database error it is read
        // again.
        if (VentaDeOrden(id) == 0
            && MostrarMensaje(QStringLiteral("La venta no ha sido completada\r¿Desea continuar?"),
                              Estilo::SiNo + Estilo::Pregunta + Estilo::BotonPredeterminado2, QStringLiteral("Ordenes"))
                   != Respuesta::Si)
            return;
        EntregarOrden(id, ahora().time());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    MostrarOrdenes(false);
}

void frmOrdenesE::MenuAcciones()
{
    switch (ElegirOpcion(this, {QStringLiteral("&Ordenes en Espera"), QStringLiteral("&Salir")})) {
    case 0:
        MostrarOrdenes(true);
        break;
    case 1:
        close();
        break;
    default:
        break;
    }
}

bool frmOrdenesE::eventFilter(QObject* objeto, QEvent* evento)
{
    if (MarcoDocumento::eventFilter(objeto, evento)) return true;
    for (int i = 0; i < kPanelesOrden; ++i) {
        const bool dobleClic = evento->type() == QEvent::MouseButtonDblClick;
        if (objeto == lblDetalle[i] && dobleClic) {
            ElegirColorTitulo(i);
            return true;
        }
        if (objeto == mshOrdenes[i]->viewport() && dobleClic) {
            ElegirFormato();
            return true;
        }
        if (objeto == txtDescripcion[i]) {
            const bool tecla = evento->type() == QEvent::KeyPress;
            const int clave = tecla ? static_cast<QKeyEvent*>(evento)->key() : 0;
            // Losing the focus closes the box just as Enter does, but the focus event is passed on
            // while the key is swallowed.
            if (evento->type() == QEvent::FocusOut || (tecla && (clave == Qt::Key_Return || clave == Qt::Key_Enter))) {
                CerrarDescripcion();
                return evento->type() == QEvent::KeyPress;
            }
            return false;
        }
        if (objeto != mshOrdenes[i]) continue;
        if (evento->type() == QEvent::FocusIn) resaltar(i);
        if (evento->type() == QEvent::FocusOut) apagar(i);
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Any key on a grid renews its highlight before the key is acted on.
        resaltar(i);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Entregar(i);
            return true;
        }
        if (k->key() == Qt::Key_F2) return MostrarDescripcion(i);
        if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) {
            // The panels form a ring. With six of them, Left on panel 0 gives (0 + 5) % 6 = 5 and
            // Right on panel 5 gives 6 % 6 = 0. Adding kPanelesOrden - 1 instead of subtracting 1
            // avoids a negative remainder.
            enfocar((i + (k->key() == Qt::Key_Left ? kPanelesOrden - 1 : 1)) % kPanelesOrden);
            return true;
        }
        return false;
    }
    return false;
}

void frmOrdenesE::closeEvent(QCloseEvent* e)
{
    for (QTimer* t : timers_) t->stop();
    tmrDos->stop();
    tmrUno->stop();
    if (protectorInhibido_) {
        ActivarProtectorPantalla(true);
        protectorInhibido_ = false;
    }
    MarcoDocumento::closeEvent(e);
}

} // namespace zelbo::ruta
