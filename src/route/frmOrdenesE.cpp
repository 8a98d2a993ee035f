#include "route/frmOrdenesE.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "ui/AvisosEstacion.h"
#include "ui/Dialogos.h"
#include "ui/ServiciosVentana.h"
#include "ui/TextoLayout.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace zelbo::ruta {

namespace {

const QString kCaption = QStringLiteral("Ordenes en Espera");
const QString kColorTitulo = QStringLiteral("background-color: #004386; color: white; font-weight: bold;");
const QString kColorProceso = QStringLiteral("background-color: #C00000; color: white; font-weight: bold;");
// Width of a panel's text column in layout units (3200 twips).
constexpr double kAnchoTexto = 213;

QDateTime ahora() { return frmOrdenesE::Reloj ? frmOrdenesE::Reloj() : QDateTime::currentDateTime(); }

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
        m->setColumnHidden(2, true);
        m->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m->setFixedHeight(206);
        m->installEventFilter(this);
        lblCont[i] = Rotulo(this, ("lblCont" + n).constData(), QString());
        lblCont[i]->setAlignment(Qt::AlignCenter);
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
    connect(chkDetalle, &QCheckBox::clicked, this, [this] { MostrarOrdenes(false); });

    teclas.al(Qt::Key_F5, [this] { MostrarOrdenes(true); })
        .al(Qt::Key_F10, [this] {
            chkDetalle->setChecked(!chkDetalle->isChecked());
            MostrarOrdenes(true);
        })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { close(); });
    Preparar();
    PonerNombreEmpresa();
    MostrarOrdenes(false);
    SuscribirAvisoEstacion(this, QStringLiteral("ORDEN"), [this] {
        // The service has played the sound; the board comes forward for the cook to see.
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        MostrarOrdenes(true);
    });
}

frmOrdenesE::~frmOrdenesE()
{
    if (protectorInhibido_) ActivarProtectorPantalla(true);
}

int frmOrdenesE::filasPorPanel() const
{
    const double puntos = mshOrdenes[0]->font().pointSizeF() > 0 ? mshOrdenes[0]->font().pointSizeF() : 10;
    const double alto = std::round(puntos * 18.75);
    return std::max(1, int(std::nearbyint(3075.0 / alto)));
}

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
        lblDetalle[i]->setStyleSheet(kColorTitulo);
        lblCont[i]->setStyleSheet(kColorTitulo);
    }
}

void frmOrdenesE::MostrarOrdenes(bool Enfocar)
{
    LimpiarOrdenes();
    const QFont letra = mshOrdenes[0]->font();
    try {
        tablero_ = ArmarTablero(chkDetalle->isChecked(), filasPorPanel(), [&](const QString& s) {
            return mdlPrincipal::PartirTexto(s, letra.family(), letra.pointSizeF() > 0 ? letra.pointSizeF() : 10, letra.bold(),
                                             kAnchoTexto, QStringLiteral(" "));
        });
    } catch (const ErrorBaseDatos& e) {
        tablero_ = {};
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    lblTOrdenes->setText(QStringLiteral("Total de Ordenes: ") + QString::number(tablero_.total));
    for (int i = 0; i < tablero_.paneles.size(); ++i) {
        const PanelOrden& p = tablero_.paneles[i];
        QTableWidget* m = mshOrdenes[i];
        lblDetalle[i]->setText(p.titulo);
        lblDetalle[i]->setProperty("Tag", QString::number(p.idOrdenCocina));
        m->setRowCount(std::max<int>(1, int(p.renglones.size())));
        for (int f = 0; f < p.renglones.size(); ++f) {
            m->setItem(f, 0, new QTableWidgetItem(p.renglones[f].cantidad));
            m->item(f, 0)->setTextAlignment(Qt::AlignCenter);
            m->setItem(f, 1, new QTableWidgetItem(p.renglones[f].texto));
            m->setItem(f, 2, new QTableWidgetItem(p.renglones[f].descripcion));
        }
        m->setProperty("Tag", QString::number(p.estado));
        if (p.estado == 2) {
            lblDetalle[i]->setStyleSheet(kColorProceso);
            lblCont[i]->setStyleSheet(kColorProceso);
        }
        if (p.estado == 1 || p.estado == 2) ControlarTiempo(i);
    }
    // While orders wait the cook's screen stays awake; it may sleep again once none does.
    const bool hay = tablero_.total > 0;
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
    if (i < 0 || i >= tablero_.paneles.size()) return;
    const PanelOrden& p = tablero_.paneles[i];
    lblCont[i]->setText(TextoEspera(p.fecha, p.horaPedido, ahora()));
}

void frmOrdenesE::enfocar(int i)
{
    ultimo_ = i;
    if (mshOrdenes[i]->isVisible()) mshOrdenes[i]->setFocus();
}

void frmOrdenesE::Entregar(int i)
{
    if (mshOrdenes[i]->property("Tag").toString() == QStringLiteral("0")) return;
    const int id = lblDetalle[i]->property("Tag").toInt();
    if (ElegirOpcion(this, {QStringLiteral("&Orden Entregada"), QStringLiteral("&Cancelar")}) != 0) return;
    try {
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
        if (objeto != mshOrdenes[i]) continue;
        if (evento->type() == QEvent::FocusIn) ultimo_ = i;
        if (evento->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Entregar(i);
            return true;
        }
        if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) {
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
    if (protectorInhibido_) {
        ActivarProtectorPantalla(true);
        protectorInhibido_ = false;
    }
    MarcoDocumento::closeEvent(e);
}

} // namespace zelbo::ruta
