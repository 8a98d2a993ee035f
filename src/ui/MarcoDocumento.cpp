/*
 * Builds what document screens share: the title row, the named and tagged controls, and the
 * handling of keys. A screen makes its controls first and calls Preparar last, because the key
 * filter goes only on the child widgets that exist at that moment. A key press then passes
 * eventFilter and MapaTeclas::atender before the focused control sees it. A key no entry takes
 * goes on to the control and, if the control ignores it, comes up to keyPressEvent, which asks the
 * map again; an action that returns false can therefore run more than once for one key press.
 */
#include "ui/MarcoDocumento.h"

#include "core/Conexion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "ui/CampoNumero.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>

namespace zelbo {

QLabel* Rotulo(QWidget* padre, const char* nombre, const QString& texto, const char* tag)
{
    return Nombrar(new QLabel(texto, padre), nombre, tag);
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = Nombrar(new QPushButton(texto, padre), nombre);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(ayuda);
    return b;
}

void PonerNombreEmpresa(QLabel* nombre, QLabel* sombra)
{
    constexpr int kAnchoTitulo = 380;
    nombre->setText(LeerRegistro(QStringLiteral("Name"), 1));
    QFont letra = nombre->font();
    // Each turn sets the smaller letter on the label, so the next turn measures the text as it
    // will be drawn: 12 points go to 10, then 8, until the name fits or the size is 2 or less. A
    // font sized in pixels reports -1 points and keeps its size.
    while (nombre->fontMetrics().horizontalAdvance(nombre->text()) > kAnchoTitulo && letra.pointSize() > 2) {
        letra.setPointSize(letra.pointSize() - 2);
        nombre->setFont(letra);
    }
    if (!sombra) return;
    sombra->setText(nombre->text());
    sombra->setFont(letra);
}

bool MapaTeclas::atender(const QKeyEvent* e) const
{
    // The keypad flag is left out of this comparison, so an entry for a key with Ctrl also takes
    // it from the keypad; Ctrl+Shift with that key does not fit the entry.
    constexpr Qt::KeyboardModifiers kComparados = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers mods = e->modifiers() & kComparados;
    for (const Entrada& en : entradas_) {
        if (en.tecla != e->key()) continue;
        if (!en.cualquiera) {
            if ((en.modificadores & kComparados) != mods) continue;
            if (en.modificadores.testFlag(Qt::KeypadModifier) && !e->modifiers().testFlag(Qt::KeypadModifier)) continue;
        }
        return en.accion();
    }
    return false;
}

MarcoDocumento::MarcoDocumento(const QString& nombre, const QString& titulo, QWidget* padre) : QWidget(padre)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    for (int i = 0; i < 2; ++i) {
        lblCompany[i] = Rotulo(this, i ? "lblCompany1" : "lblCompany0", titulo);
        lblName[i] = Rotulo(this, i ? "lblName1" : "lblName0", QString());
    }
    // The shadows follow their labels' text and letter; they are not drawn.
    lblCompany[1]->hide();
    lblName[1]->hide();
    btnMin = Boton(this, "btnMin", QStringLiteral("_"));
    btnExt = Boton(this, "btnExt", QStringLiteral("x"));
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnExt, &QPushButton::clicked, this, &QWidget::close);
}

QHBoxLayout* MarcoDocumento::FilaTitulo()
{
    auto* fila = new QHBoxLayout;
    fila->addWidget(lblCompany[0]);
    fila->addWidget(lblName[0], 1);
    fila->addWidget(btnMin);
    fila->addWidget(btnExt);
    return fila;
}

void MarcoDocumento::PonerTitulo(const QString& titulo)
{
    for (QLabel* l : lblCompany) l->setText(titulo);
}

void MarcoDocumento::PonerNombreEmpresa() { zelbo::PonerNombreEmpresa(lblName[0], lblName[1]); }

void MarcoDocumento::Preparar(const OpcionesPantalla& opciones)
{
    PrepararPantalla(this, opciones);
    // findChildren also goes into nested widgets. A control made after this call is not filtered,
    // and its keys reach the map only when it ignores them.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

MapaTeclas& MarcoDocumento::TeclasDocumento(QPushButton* btnAceptar, std::function<void()> aceptar, Qt::Key teclaNuevo,
                                            std::function<void()> nuevo)
{
    return teclas
        .al(Qt::Key_F10, [btnAceptar, aceptar = std::move(aceptar)] {
            if (btnAceptar->isEnabled()) aceptar();
        })
        .al(teclaNuevo, Qt::ControlModifier, std::move(nuevo))
        .al(Qt::Key_F4, Qt::AltModifier, [this] { close(); });
}

void MarcoDocumento::ControlesDocumento(QComboBox*& dcbDocRg, QLineEdit*& txtDocRg, QDateEdit*& dtpFecha)
{
    dcbDocRg = Control<QComboBox>(this, "dcbDocRg", "1,3,Documento,0");
    txtDocRg = Control<QLineEdit>(this, "txtDocRg", "1,3,NDoc,0");
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    dtpFecha = Control<QDateEdit>(this, "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    // In Qt's formats MM is the month and mm the minutes, so the tag's own pattern would not do
    // here.
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
}

void MarcoDocumento::CamposOcultos(QLineEdit*& txtTLetras, QLineEdit*& txtUsuario)
{
    txtTLetras = Control<QLineEdit>(this, "txtTLetras", "1,3,TotalenLetras,0");
    txtUsuario = Control<QLineEdit>(this, "txtUsuario", "1,3,Usuario,0");
    txtTLetras->hide();
    txtUsuario->hide();
    // Read once, in this call: the field keeps the name that belongs to the sgIdUsuario of that
    // moment.
    txtUsuario->setText(ValorSql(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario}).toString());
}

bool MarcoDocumento::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && teclas.atender(static_cast<QKeyEvent*>(evento))) return true;
    return QWidget::eventFilter(objeto, evento);
}

void MarcoDocumento::keyPressEvent(QKeyEvent* e)
{
    if (!teclas.atender(e)) QWidget::keyPressEvent(e);
}

} // namespace zelbo
