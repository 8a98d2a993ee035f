/*
 * Runs a calculator that works strictly from left to right, without operator precedence. Buttons
 * and keyboard end in the same methods, which keep the number being typed as text in Readout and
 * turn it into a value when an operator arrives. ultima_ holds the kind of the last key and
 * decides whether a digit starts a new number or continues one; operandos_ counts the operands
 * gathered so far, and operador_ is the operation waiting for its second one. A division by zero
 * sets error_, which blocks the entry methods until BorrarTodo. Closing copies the display to the
 * clipboard and stores the window size.
 */
#include "shell/frmCalculadora.h"

#include "core/Conversion.h"
#include "ui/Pantalla.h"
#include "core/Registro.h"
#include "shell/frmMnu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

namespace zelbo {

namespace {

// Factor between the stored size and pixels: closeEvent multiplies by it and the constructor
// divides, so a width of 288 is stored as 4320. Both must use the same value or the window would
// change size at each opening.
constexpr int kTwips = 15;
const QString kSeccion = QStringLiteral("Calculadora");

QPushButton* tecla(QWidget* padre, const QString& nombre, int indice, const QString& texto, const char* color)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // resizeEvent looks for this property when it picks the font of the digit keys; keys created
    // with -1 go without it.
    if (indice >= 0) b->setProperty("indice", indice);
    b->setStyleSheet(QStringLiteral("background: %1; font-family: 'Times New Roman'; font-weight: bold;").arg(QLatin1String(color)));
    b->setAutoDefault(false);
    return b;
}

// The shortest text of a number, with "." for decimals.
QString textoNumero(double v)
{
    // Also catches negative zero, so the sign key on 0 shows "0" and not "-0". The 15 significant
    // digits below hide binary rounding: 0.1 + 0.2 shows as 0.3.
    if (v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

bool esNumero(const QString& t)
{
    bool ok = false;
    QString s = t.trimmed();
    // Typed whole numbers end in the separator: "12." is tested as "12", while a lone "." becomes
    // empty and is no number.
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    s.toDouble(&ok);
    return ok;
}

} // namespace

frmCalculadora::frmCalculadora(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    shpFondo = new QWidget(this);
    shpFondo->setObjectName(QStringLiteral("shpFondo"));
    shpFondo->setStyleSheet(QStringLiteral("background: #336aaa;"));
    Readout = new QLabel(QStringLiteral("0."), this);
    Readout->setObjectName(QStringLiteral("Readout"));
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setStyleSheet(QStringLiteral("background: #e0e0e0; font-family: 'Times New Roman'; font-weight: bold;"));
    lblOperador = new QLabel(this);
    lblOperador->setObjectName(QStringLiteral("lblOperador"));
    lblOperador->setAlignment(Qt::AlignCenter);
    lblOperador->setStyleSheet(Readout->styleSheet());
    for (int i = 0; i < 10; ++i) {
        cmdNumero[size_t(i)] = tecla(this, QStringLiteral("cmdNumero"), i, QString::number(i), "white");
        connect(cmdNumero[size_t(i)], &QPushButton::clicked, this, [this, i] { Digito(i); alIgual(); });
    }
    // The order fixes the indexes used elsewhere: alIgual relies on 4 being "=", and resizeEvent
    // places 0 to 4 by position.
    const char* ops = "*+-/=";
    for (int i = 0; i < 5; ++i) {
        const QChar o = QLatin1Char(ops[i]);
        cmdOperador[size_t(i)] = tecla(this, QStringLiteral("cmdOperador"), i, QString(o), "white");
        connect(cmdOperador[size_t(i)], &QPushButton::clicked, this, [this, o] { Operador(o); alIgual(); });
    }
    cmdDecimal = tecla(this, QStringLiteral("cmdDecimal"), -1, QStringLiteral("."), "white");
    cmdSigno = tecla(this, QStringLiteral("cmdSigno"), -1, QStringLiteral("±"), "white");
    cmdPorcentaje = tecla(this, QStringLiteral("cmdPorcentaje"), -1, QStringLiteral("%"), "white");
    cmdCancelar = tecla(this, QStringLiteral("cmdCancelar"), -1, QStringLiteral("C"), "#c00000");
    cmdAC = tecla(this, QStringLiteral("cmdAC"), -1, QStringLiteral("AC"), "#c00000");
    connect(cmdDecimal, &QPushButton::clicked, this, [this] { PuntoDecimal(); alIgual(); });
    connect(cmdSigno, &QPushButton::clicked, this, [this] { Signo(); alIgual(); });
    connect(cmdPorcentaje, &QPushButton::clicked, this, [this] { Porcentaje(); alIgual(); });
    // "C" clears the whole calculation and "AC" just the entry; Tecla pairs the texts and methods
    // in the same way.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { BorrarTodo(); alIgual(); });
    connect(cmdAC, &QPushButton::clicked, this, [this] { BorrarEntrada(); alIgual(); });
    btnExit = tecla(this, QStringLiteral("btnExit"), -1, QStringLiteral("x"), "silver");
    btnMin = tecla(this, QStringLiteral("btnMin"), -1, QStringLiteral("_"), "silver");
    btnExit->setFixedSize(16, 16);
    btnMin->setFixedSize(16, 16);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);

    int ancho = 4320 / kTwips;
    int alto = 3180 / kTwips;
    const double a = Val(LeerRegistro(QStringLiteral("Ancho"), 3, kSeccion));
    const double h = Val(LeerRegistro(QStringLiteral("Alto"), 3, kSeccion));
    // A stored size counts only when both sides are positive; otherwise the window opens at 4320 /
    // 15 = 288 by 3180 / 15 = 212 pixels.
    if (a > 0 && h > 0) {
        ancho = int(a / kTwips);
        alto = int(h / kTwips);
    }
    resize(ancho, alto);
    BorrarTodo();
    PrepararPantalla(this, {.sinMarco = false, .arrastrarEn800x600 = true, .cualquierBoton = true, .menuVentanas = false, .acentoGrave = false});
}

QString frmCalculadora::Pantalla() const { return Readout->text(); }

double frmCalculadora::valorPantalla() const { return Val(Readout->text()); }

void frmCalculadora::fijarPantalla(const QString& t) { Readout->setText(t); }

// Returns the focus to "=" after a key, so the button clicked last does not keep it.
void frmCalculadora::alIgual() { cmdOperador[4]->setFocus(); }

void frmCalculadora::Digito(int d)
{
    if (error_) return;
    // After anything but a digit or the point a new number begins: the display shrinks to "." and
    // the digit goes in front of it, so 1 and 2 give "1." and then "12.".
    if (ultima_ != QLatin1String("NUMS")) {
        fijarPantalla(QStringLiteral("."));
        decimal_ = false;
    }
    QString t = Readout->text();
    if (decimal_) {
        t += QString::number(d);
    } else {
        // The digit goes in front of the separator; a display without one (after the sign
        // key) is read as having it at the end.
        const qsizetype p = t.indexOf(QLatin1Char('.'));
        t = (p < 0 ? t : t.left(p)) + QString::number(d) + QLatin1Char('.');
    }
    // Applies to the first digit after a leading minus only, since ultima_ becomes NUMS below; the
    // following digits find the sign already in the text.
    if (ultima_ == QLatin1String("NEG")) t.prepend(QLatin1Char('-'));
    fijarPantalla(t);
    ultima_ = QStringLiteral("NUMS");
}

void frmCalculadora::PuntoDecimal()
{
    if (error_) return;
    // The sign of a number begun with minus is kept, so minus, point, 5 reads "-0.5". In a number
    // already being typed the display stays as it is, because it already carries the separator.
    if (ultima_ == QLatin1String("NEG")) fijarPantalla(QStringLiteral("-0."));
    else if (ultima_ != QLatin1String("NUMS")) fijarPantalla(QStringLiteral("0."));
    decimal_ = true;
    ultima_ = QStringLiteral("NUMS");
}

// For 2 + 3 =, the "+" counts 2 as the first operand and stores it in op1_; the "=" counts 3 as
// the second, applies the pending "+", shows 5 and goes back to one operand, so the result can
// start the next operation.
void frmCalculadora::Operador(QChar o)
{
    if (error_) return;
    valorOperador_ = valorPantalla();
    // A number counts as an operand when an operator follows it, and only if it was typed.
    // Pressing 5 + * therefore leaves one operand and merely replaces the pending "+".
    if (ultima_ == QLatin1String("NUMS")) ++operandos_;
    if (operandos_ == 0) {
        if (ultima_ != QLatin1String("NEG") && o == QLatin1Char('-')) {
            fijarPantalla(QLatin1Char('-') + Readout->text());
            ultima_ = QStringLiteral("NEG");
        }
    } else if (operandos_ == 1) {
        op1_ = valorPantalla();
        // A minus straight after another operator is the sign of the next number: 5 * - 3 = gives
        // -15. After "=" it is a subtraction from the result instead.
        if (o == QLatin1Char('-') && ultima_ != QLatin1String("NUMS") && operador_ != QLatin1String("=")) {
            fijarPantalla(QStringLiteral("-"));
            ultima_ = QStringLiteral("NEG");
        }
    } else if (operandos_ == 2) {
        op2_ = valorOperador_;
        const QChar p = operador_.isEmpty() ? QLatin1Char(' ') : operador_.at(0);
        if (p == QLatin1Char('+')) op1_ += op2_;
        else if (p == QLatin1Char('-')) op1_ -= op2_;
        else if (p == QLatin1Char('*') || p == QLatin1Char('%')) op1_ *= op2_;
        else if (p == QLatin1Char('=')) op1_ = op2_;
        else if (p == QLatin1Char('/')) {
            if (op2_ == 0) {
                fijarPantalla(QStringLiteral("Error: división por cero."));
                error_ = true;
                return;
            }
            op1_ /= op2_;
        }
        fijarPantalla(textoNumero(op1_));
        operandos_ = 1;
    }
    // While a sign is being entered the pending operator must survive, or 5 * - 3 would lose its
    // "*".
    if (ultima_ != QLatin1String("NEG")) {
        ultima_ = QStringLiteral("OPS");
        operador_ = QString(o);
        lblOperador->setText(o == QLatin1Char('*') ? QStringLiteral("x") : QString(o));
    }
}

void frmCalculadora::Porcentaje()
{
    if (error_) return;
    fijarPantalla(textoNumero(valorPantalla() / 100.0));
    ultima_ = QStringLiteral("Ops");
    operador_ = QStringLiteral("%");
    ++operandos_;
    decimal_ = true;
}

void frmCalculadora::Signo()
{
    if (error_) return;
    // ultima_ is left alone, so typing goes on in the same number: "12." becomes "-12", and a 3
    // then gives "-123.".
    fijarPantalla(textoNumero(valorPantalla() * -1));
}

void frmCalculadora::BorrarEntrada()
{
    if (error_) return;
    fijarPantalla(QStringLiteral("0."));
    decimal_ = false;
    // op1_, operandos_ and operador_ stay, so 8 * 5 AC 6 = gives 48: the 5 was on the display but
    // not yet counted.
    ultima_ = QStringLiteral("CE");
}

void frmCalculadora::BorrarTodo()
{
    fijarPantalla(QStringLiteral("0."));
    op1_ = op2_ = 0;
    decimal_ = false;
    operandos_ = 0;
    ultima_ = QStringLiteral("NONE");
    operador_ = QStringLiteral(" ");
    lblOperador->clear();
    error_ = false;
}

void frmCalculadora::Tecla(const QString& t)
{
    if (t.size() == 1 && t.at(0).isDigit()) Digito(t.at(0).digitValue());
    else if (t == QLatin1String(".")) PuntoDecimal();
    else if (t.size() == 1 && QStringLiteral("*+,-/=").contains(t)) Operador(t.at(0));
    else if (t == QLatin1String("%")) Porcentaje();
    else if (t == QStringLiteral("±")) Signo();
    else if (t == QLatin1String("AC")) BorrarEntrada();
    else if (t == QLatin1String("C")) BorrarTodo();
    else return;
    alIgual();
}

void frmCalculadora::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focus always rests on "=".
        return Tecla(QStringLiteral("="));
    case Qt::Key_Delete:
    // Both keys drop the whole entry, not its last digit.
    case Qt::Key_Backspace: return Tecla(QStringLiteral("AC"));
    case Qt::Key_Escape: return Tecla(QStringLiteral("C"));
    case Qt::Key_F4:
        if (e->modifiers() & Qt::AltModifier) close();
        return;
    default: break;
    }
    const QString t = e->text();
    if (t.size() == 1 && (t.at(0).isDigit() || QStringLiteral(".*+,-/=%").contains(t))) Tecla(t);
}

// Lays everything out in proportion to the window. At 288 by 212 the keys are 35 by 22 pixels,
// with rows at y 70, 100, 130 and 160 and columns at x 35, 75, 115, 175 and 215; the jump after
// the third column sets the operators apart.
void frmCalculadora::resizeEvent(QResizeEvent*)
{
    const double W = width();
    const double H = height();
    shpFondo->setGeometry(int(0.111 * W), int(0.259 * H), int(0.7743 * W), int(0.627358 * H));
    btnExit->move(int(W) - 24, 2);
    btnMin->move(btnExit->x() - 18, 2);
    Readout->setGeometry(int(0.17361 * W), int(0.1132 * H), int(0.7152 * W), int(0.1132 * H));
    lblOperador->setGeometry(int(0.111 * W), Readout->y(), Readout->x() - int(0.111 * W), Readout->height());
    const int paso = int(std::lround(0.1415 * H));
    const int col = int(std::lround(0.1388 * W));
    const int alto = int(std::lround(0.1037 * H));
    const int ancho = int(std::lround(0.121527 * W));
    const int arriba = int(std::lround(0.33018 * H));
    const int izq = int(std::lround(0.121527 * W));
    const int der = int(std::lround(0.607638 * W));
    const std::array<std::array<QPushButton*, 5>, 4> filas = {{
        {cmdNumero[7], cmdNumero[8], cmdNumero[9], cmdCancelar, cmdAC},
        {cmdNumero[4], cmdNumero[5], cmdNumero[6], cmdOperador[0], cmdOperador[3]},
        {cmdNumero[1], cmdNumero[2], cmdNumero[3], cmdOperador[1], cmdOperador[2]},
        {cmdNumero[0], cmdDecimal, cmdOperador[4], cmdSigno, cmdPorcentaje},
    }};
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 5; ++c) {
            QPushButton* b = filas[size_t(f)][size_t(c)];
            const int x = c < 3 ? izq + c * col : der + (c - 3) * col;
            b->setGeometry(x, arriba + f * paso, ancho, alto);
            double puntos = alto / 1.83;
            if (b->property("indice").isValid() && b->objectName() == QLatin1String("cmdNumero")) puntos = alto / 2.2;
            else if (b->objectName() == QLatin1String("cmdOperador") || b == cmdDecimal) puntos = alto / 1.57;
            QFont fnt = b->font();
            // A font size must be above zero, so a very low window still gets 1 point. The style
            // sheets set family and weight but no size, which leaves the size to this font.
            fnt.setPointSizeF(std::max(1.0, puntos));
            b->setFont(fnt);
        }
    QFont fr = Readout->font();
    fr.setPointSizeF(std::max(1.0, Readout->height() / 1.71));
    Readout->setFont(fr);
    QFont fo = lblOperador->font();
    fo.setPointSizeF(std::max(1.0, lblOperador->height() / 2.0));
    lblOperador->setFont(fo);
}

void frmCalculadora::closeEvent(QCloseEvent* e)
{
    // The error text is not a number, so after a division by zero the clipboard keeps what it had.
    if (esNumero(Readout->text())) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(Readout->text());
    }
    if (MnuCargado())
        if (QAction* a = Mnu().Entrada(QStringLiteral("subHrCc"))) a->setChecked(false);
    GuardarRegistro(QStringLiteral("Ancho"), QString::number(width() * kTwips), 3, kSeccion);
    GuardarRegistro(QStringLiteral("Alto"), QString::number(height() * kTwips), 3, kSeccion);
    e->accept();
}




} // namespace zelbo
