#include "ui/frmMsg.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "ui/EstiloDialogos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

namespace zelbo {

namespace {
constexpr int kAnchoBoton = 85;
constexpr int kAltoBoton = 26;
constexpr int kTopeTexto = 30;
constexpr int kAnchoMinimo = 337; // three buttons need the designed width
constexpr int kPie = 76;          // below the text: the buttons and their margins
constexpr int kMargenPantalla = 20;
// Nobody reads a box and answers it sooner after the key that opened it.
constexpr qint32 kLecturaMs = 400;

// The time of the last key the program was given, read when a box opens: the key being handled.
class UltimaTecla : public QObject {
public:
    std::optional<quint64> momento;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A key made up by the program itself carries no time, and tells nothing.
        if (e->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(e)->isAutoRepeat() && static_cast<QKeyEvent*>(e)->timestamp() != 0)
            momento = static_cast<QKeyEvent*>(e)->timestamp();
        return false;
    }
};

UltimaTecla* ultima = nullptr;

// A word wider than the line (a long path, a code) may break anywhere: a zero-width space after
// each of its characters lets the wrap cut it there instead of past the box's edge.
QString partirPalabrasLargas(const QString& texto, const QFontMetrics& fm, int ancho)
{
    QString r;
    QString palabra;
    const auto cerrar = [&] {
        if (fm.horizontalAdvance(palabra) > ancho)
            for (const QChar c : std::as_const(palabra)) r += c, r += QChar(0x200B);
        else r += palabra;
        palabra.clear();
    };
    for (const QChar c : texto) {
        if (c.isSpace()) {
            cerrar();
            r += c;
        } else {
            palabra += c;
        }
    }
    cerrar();
    return r;
}

QLabel* icono(QWidget* padre, const char* nombre, QStyle::StandardPixmap cual)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QLatin1String(nombre));
    l->setPixmap(padre->style()->standardIcon(cual).pixmap(32, 32));
    l->setGeometry(22, 22, 32, 32);
    l->hide();
    return l;
}
} // namespace

frmMsg::frmMsg(QWidget* parent) : DialogoTeclas(parent)
{
    setObjectName(QStringLiteral("frmMsg"));
    estilo::PrepararVentanaDialogo(this, estilo::kFondoDialogo);
    setModal(true);

    // The text scrolls only when it is taller than the screen leaves room for; the window's
    // ground shows through.
    scrMensaje_ = new QScrollArea(this);
    scrMensaje_->setObjectName(QStringLiteral("scrMensaje"));
    scrMensaje_->setFrameShape(QFrame::NoFrame);
    scrMensaje_->setFocusPolicy(Qt::NoFocus);
    scrMensaje_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrMensaje_->viewport()->setAutoFillBackground(false);
    lblMensaje_ = new QLabel;
    lblMensaje_->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje_->setTextFormat(Qt::PlainText);
    lblMensaje_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    estilo::FuenteDialogo(lblMensaje_, 9.75);
    scrMensaje_->setWidget(lblMensaje_);
    lblMensaje_->setAutoFillBackground(false);
    lblTitulo_ = new QLabel(this);
    lblTitulo_->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo_->hide();

    imgCritico_ = icono(this, "imgCritico", QStyle::SP_MessageBoxCritical);
    imgPregunta_ = icono(this, "imgPregunta", QStyle::SP_MessageBoxQuestion);
    imgExcla_ = icono(this, "imgExcla", QStyle::SP_MessageBoxWarning);
    imgInfo_ = icono(this, "imgInfo", QStyle::SP_MessageBoxInformation);

    btnAceptar_ = estilo::BotonPlano(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    btnCancelar_ = estilo::BotonPlano(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    btnSi_ = estilo::BotonPlano(this, QStringLiteral("btnSi"), QStringLiteral("Sí"));
    btnNo_ = estilo::BotonPlano(this, QStringLiteral("btnNo"), QStringLiteral("No"));
    btnNext_ = estilo::BotonPlano(this, QStringLiteral("btnNext"), QString());
    connect(btnAceptar_, &QPushButton::clicked, this, [this] { responder(1); });
    connect(btnCancelar_, &QPushButton::clicked, this, [this] { responder(2); });
    connect(btnSi_, &QPushButton::clicked, this, [this] { responder(6); });
    connect(btnNo_, &QPushButton::clicked, this, [this] { responder(7); });

    if (ultima) tecla_ = ultima->momento;
    // The window reads keys before its controls.
    leerTeclasPrimero();
    tipo(QString(), 0, QString());
}

frmMsg::~frmMsg() = default;

void frmMsg::tipo(const QVariant& Mensaje, int Botones, const QString& Titulo)
{
    predeterminado_ = 1;
    for (QLabel* img : {imgCritico_, imgPregunta_, imgExcla_, imgInfo_}) img->hide();

    const int a = Botones & 7;
    QLabel* img = nullptr;
    switch (Botones & 0x70) {
    case 16: img = imgCritico_; break;
    case 32: img = imgPregunta_; break;
    case 48: img = imgExcla_; break;
    case 64: img = imgInfo_; break;
    default: break;
    }
    if (img) img->show();
    predeterminado_ = 1 + ((Botones & 0x300) >> 8);

    btnAceptar_->setVisible(a != 3 && a != 4);
    btnSi_->setVisible(a == 3 || a == 4);
    btnNo_->setVisible(a == 3 || a == 4);
    btnCancelar_->setVisible(a == 3 || a == 1);

    QString texto = TextoValor(Mensaje);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblTitulo_->setText(Titulo.isEmpty() ? kNombrePrograma : Titulo);
    setWindowTitle(lblTitulo_->text());

    const int izquierda = img ? 78 : 38;
    // The text's room: the screen, less a margin around the window and the window's own margins.
    const QRect zona = estilo::ZonaDePantalla(this);
    const int lineaAlto = lblMensaje_->fontMetrics().lineSpacing();
    const int anchoMax = std::max(kAnchoBoton, zona.width() - 2 * kMargenPantalla - 2 * izquierda);
    const int altoMax = std::max(lineaAlto, zona.height() - 2 * kMargenPantalla - kTopeTexto - kPie);
    const auto ajustar = [&](int ancho) {
        lblMensaje_->setText(partirPalabrasLargas(texto, lblMensaje_->fontMetrics(), ancho));
        lblMensaje_->setWordWrap(true);
        return QSize(ancho, lblMensaje_->heightForWidth(ancho));
    };
    lblMensaje_->setWordWrap(false);
    lblMensaje_->setText(texto);
    QSize etiqueta = lblMensaje_->sizeHint();
    if (etiqueta.width() > anchoMax) etiqueta = ajustar(anchoMax);
    int barra = 0;
    if (etiqueta.height() > altoMax) {
        barra = scrMensaje_->verticalScrollBar()->sizeHint().width();
        if (etiqueta.width() + barra > anchoMax) etiqueta = ajustar(anchoMax - barra);
    }
    lblMensaje_->resize(etiqueta);
    scrMensaje_->setGeometry(izquierda, kTopeTexto, etiqueta.width() + barra, std::min(etiqueta.height(), altoMax));
    scrMensaje_->setVerticalScrollBarPolicy(barra ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    scrMensaje_->verticalScrollBar()->setValue(0);

    int ancho = scrMensaje_->width() + izquierda * 2;
    const int alto = scrMensaje_->height() + kTopeTexto + kPie;
    if (a == 3) ancho = std::max(ancho, kAnchoMinimo);
    setFixedSize(ancho, alto);

    const int arriba = alto - kAltoBoton - 18;
    const double s = ancho;
    const double w = kAnchoBoton;
    if (a == 3) {
        const int si = qRound(s / 2 - (3 * w + 10) / 2);
        btnSi_->move(si, arriba);
        btnNo_->move(si + kAnchoBoton + 5, arriba);
        btnCancelar_->move(si + 2 * (kAnchoBoton + 5), arriba);
    } else if (a == 1) {
        const int ac = qRound(s / 2 - (w + 3));
        btnAceptar_->move(ac, arriba);
        btnCancelar_->move(ac + kAnchoBoton + 5, arriba);
    } else if (a == 4) {
        const int si = qRound(s / 2 - (w + 3));
        btnSi_->move(si, arriba);
        btnNo_->move(si + kAnchoBoton + 5, arriba);
    } else {
        btnAceptar_->move(qRound(s / 2 - w / 2), arriba);
    }
    btnNext_->move(0, alto + kAltoBoton);
}

void frmMsg::enfocarPredeterminado()
{
    switch (predeterminado_) {
    case 1: (!btnSi_->isHidden() ? btnSi_ : btnAceptar_)->setFocus(); break;
    case 2: (!btnNo_->isHidden() ? btnNo_ : btnCancelar_)->setFocus(); break;
    case 3:
        if (!btnCancelar_->isHidden()) btnCancelar_->setFocus();
        break;
    default: btnNext_->setFocus(); break;
    }
}

void frmMsg::seguirTeclas()
{
    if (ultima) return;
    ultima = new UltimaTecla;
    qApp->installEventFilter(ultima);
}

bool frmMsg::tecladaAntes(const QKeyEvent* e) const
{
    // Read from the keys' own times (the server's, wrapping at 32 bits): the same keys, however
    // late the box showed. A held key is one pressed before.
    if (e->isAutoRepeat()) return true;
    // A key the program makes itself has no time and was typed by nobody.
    return tecla_ && e->timestamp() != 0 && qint32(quint32(e->timestamp()) - quint32(*tecla_)) < kLecturaMs;
}

bool frmMsg::hayVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmMsg*>(w) && w->isVisible()) return true;
    return false;
}

void frmMsg::responder(int respuesta)
{
    Resp = respuesta;
    done(respuesta);
}

bool frmMsg::atenderTecla(QKeyEvent* e)
{
    auto pulsar = [](QPushButton* b) {
        if (b->isHidden()) return false;
        b->click();
        return true;
    };
    if (tecladaAntes(e)) return true;
    if (e->key() == Qt::Key_Escape) return pulsar(btnCancelar_) || true; // Esc never closes otherwise
    const QString t = e->text();
    if (t == QLatin1String("a")) return pulsar(btnAceptar_);
    if (t == QLatin1String("n")) return pulsar(btnNo_);
    if (t == QLatin1String("s")) return pulsar(btnSi_);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The focused flat button takes Enter as a press, as it takes the space bar.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b != btnNext_ && !b->isHidden()) b->click();
        return true;
    }
    return false;
}

bool frmMsg::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate) enfocarPredeterminado();
    return QDialog::event(evento);
}

void frmMsg::closeEvent(QCloseEvent* evento)
{
    // Closed from the system: only a box that offers cancel may be closed, and that is its answer.
    if (!btnCancelar_->isHidden()) {
        evento->accept();
        responder(2);
    } else {
        evento->ignore();
    }
}

void frmMsg::showEvent(QShowEvent* evento)
{
    estilo::Centrar(this);
    enfocarPredeterminado();
    QDialog::showEvent(evento);
}

} // namespace zelbo
