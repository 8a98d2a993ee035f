/*
 * Edits a print template as movable elements on a graphics scene. Every template line becomes an
 * ElementoQuib that keeps the line's fields, while the live position is held by the graphics item
 * and the live size by ancho_ and alto_; linea() merges them again. The view's setters act on the
 * selected element through alSeleccionado, which marks the document as modified and reports the
 * geometry. Saving and printing both start from Documento, which gathers the page header and the
 * lines in stacking order.
 */
#include "config/Quib.h"

#include "core/Avisos.h"
#include "core/Conversion.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/RenderizadorPlantilla.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>

namespace zelbo::config {

using namespace plantilla;

namespace {

constexpr double kMargen = 38;       // where new elements start: 1 cm in
constexpr double kAgarre = 6;        // the corner that sizes an element
constexpr double kRegla = 12;        // depth of the ruler along the page's edges
// The least side used for drawing and picking: a line has a side of 0 and would otherwise have no
// area to click on.
constexpr double kMinimo = 2;

QString numero(double v) { return QString::number(std::round(v * 100) / 100, 'f', -1); }
QString entero(double v) { return QString::number(qRound(v)); }

} // namespace

// ---- ElementoQuib -------------------------------------------------------------------------------

ElementoQuib::ElementoQuib(Quib* quib, const Linea& linea) : quib_(quib), linea_(linea)
{
    while (linea_.campos.size() < Campo::Cantidad) linea_.campos << QString();
    // Without ItemSendsGeometryChanges Qt would not report moves to itemChange. ItemIsMovable
    // stands for "not locked" throughout this class: the sizing corner looks at it too.
    setFlags(ItemIsSelectable | ItemSendsGeometryChanges | (quib->Bloqueado() ? GraphicsItemFlags() : ItemIsMovable));
    setPos(Val(linea_.campo(Campo::Izquierda)), Val(linea_.campo(Campo::Arriba)));
    ancho_ = std::max(0.0, Val(linea_.item(Item::Ancho)));
    alto_ = std::max(0.0, Val(linea_.campo(Campo::Alto)));
    const bool ligado = linea_.item(Item::Enlace) == QLatin1String("2");
    // The picture is loaded once here and reused by each paint. A linked element has none and
    // shows its text in brackets.
    if (tipo() == 8 && !ligado) imagen_ = ImagenDePlantilla(linea_.item(Item::Control));
    // A text that sizes itself (or was stored without a width) shows whole, not cut to its box.
    if ((ligado || tipo() < 6 || tipo() > 8) && (estilo(4) || ancho_ <= 0)) {
        // Measured with the brackets that paint adds to a linked text, plus 4 units of slack. A
        // larger stored width stays, and the height is filled in only when there is none.
        const QFontMetricsF m(fuente());
        ancho_ = std::max(ancho_, m.horizontalAdvance(ligado ? QStringLiteral("[%1]").arg(texto()) : texto()) + 4);
        if (alto_ <= 0) alto_ = m.height();
    }
}

// For an element whose Enlace is not "2", type 6 is a horizontal line, 7 a vertical line and 8 a
// picture; the rest are drawn as text. With Enlace "2" the type does not affect the drawing.
int ElementoQuib::tipo() const { return int(Val(linea_.item(Item::Tipo))); }

// An empty font name falls back to Arial and a size that is not positive to 10 points, so
// measuring and painting have a usable font.
QFont ElementoQuib::fuente() const
{
    QFont f(linea_.campo(Campo::Fuente).isEmpty() ? QStringLiteral("Arial") : linea_.campo(Campo::Fuente));
    const double puntos = Val(linea_.campo(Campo::Tamano));
    f.setPointSizeF(puntos > 0 ? puntos : 10);
    f.setBold(estilo(1));
    f.setItalic(estilo(2));
    f.setUnderline(estilo(3));
    return f;
}

// Positions count from 1: bold, italic, underline, single line. "0101" is italic on a single line.
// A text shorter than the position reads as off.
bool ElementoQuib::estilo(int posicion) const
{
    return linea_.campo(Campo::Estilo).mid(posicion - 1, 1) == QLatin1String("1");
}

// The text is padded to four digits before one is replaced: "1" with position 3 switched on
// becomes "1010".
void ElementoQuib::fijarEstilo(int posicion, bool on)
{
    QString s = linea_.campo(Campo::Estilo);
    while (s.size() < 4) s += QLatin1Char('0');
    s[posicion - 1] = on ? QLatin1Char('1') : QLatin1Char('0');
    fijar(Campo::Estilo, s);
}

// Changes the stored field and repaints, but leaves ancho_ and alto_ alone: a longer text or a
// larger font does not resize the box.
void ElementoQuib::fijar(int campo, const QString& valor)
{
    prepareGeometryChange();
    linea_.fijarCampo(campo, valor);
    update();
}

void ElementoQuib::fijarItem(int n, const QString& valor)
{
    linea_.fijarItem(n, valor);
    update();
}

void ElementoQuib::dimensionar(double ancho, double alto)
{
    // Qt must hear of a new bounding rectangle before the size changes, or the scene would go on
    // using the old one for painting and picking.
    prepareGeometryChange();
    ancho_ = std::max(0.0, ancho);
    alto_ = std::max(0.0, alto);
    update();
}

QRectF ElementoQuib::boundingRect() const
{
    // One extra unit on each side leaves room for the frame's pen. A horizontal line of height 0
    // gets a rectangle 4 units high, from -1 to 3.
    return QRectF(-1, -1, std::max(ancho_, kMinimo) + 2, std::max(alto_, kMinimo) + 2);
}

void ElementoQuib::paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF caja(0, 0, std::max(ancho_, kMinimo), std::max(alto_, kMinimo));
    const QColor tinta(linea_.campo(Campo::ColorA).isEmpty() ? QStringLiteral("#000000") : linea_.campo(Campo::ColorA));
    const QColor fondo(linea_.campo(Campo::ColorB));
    if (fondo.isValid() && !linea_.campo(Campo::ColorB).isEmpty()) p->fillRect(caja, fondo);
    p->setPen(QPen(tinta, 1));
    const int clase = int(Val(linea_.item(Item::Clase)));
    const bool ligado = linea_.item(Item::Enlace) == QLatin1String("2");
    // Lines run along the top or left edge of the box, not through its middle. A picture that
    // could not be loaded falls through to the text branch.
    if (!ligado && tipo() == 6) p->drawLine(QPointF(0, 0), QPointF(ancho_, 0));
    else if (!ligado && tipo() == 7) p->drawLine(QPointF(0, 0), QPointF(0, alto_));
    else if (!ligado && tipo() == 8 && !imagen_.isNull()) p->drawImage(caja, imagen_);
    else {
        p->setFont(fuente());
        const int a = int(Val(linea_.campo(Campo::Alineacion)));
        // Alignment 1 is right and 2 is centred; other values, an empty field among them, mean
        // left.
        const int alinear = (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        QString t = texto();
        if (ligado) t = QStringLiteral("[%1]").arg(t);
        // The clip applies to the text alone; restoring the painter lifts it before the frames are
        // drawn.
        p->save();
        p->setClipRect(caja);
        p->drawText(caja, alinear | (estilo(4) ? Qt::TextSingleLine : Qt::TextWordWrap), t);
        p->restore();
        // A list column gets a dotted frame so that its full height shows, though only one text is
        // drawn in it. A pen of width 0 stays one pixel wide at any zoom.
        if (clase == 2) {
            p->setPen(QPen(Qt::gray, 0, Qt::DotLine));
            p->drawRect(caja);
        }
    }
    if (isSelected()) {
        p->setPen(QPen(QColor(0x33, 0x6A, 0xAA), 0, Qt::DashLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(caja);
        // The sizing corner is painted only while the element can be moved, which matches the test
        // in mousePressEvent.
        if (flags() & ItemIsMovable) p->fillRect(QRectF(caja.bottomRight() - QPointF(kAgarre, kAgarre), QSizeF(kAgarre, kAgarre)), QColor(0x33, 0x6A, 0xAA));
    }
}

// Works on a copy, so linea_ keeps the position and size it was read with. The written values are
// whole units: an x of 37.6 goes out as 38.
Linea ElementoQuib::linea() const
{
    Linea l = linea_;
    l.fijarCampo(Campo::Izquierda, entero(pos().x()));
    l.fijarCampo(Campo::Arriba, entero(pos().y()));
    l.fijarCampo(Campo::Alto, entero(alto_));
    l.fijarItem(Item::Ancho, entero(ancho_));
    if (int(Val(l.item(Item::Clase))) == 2) {
        // The rows a list has room for follow from its height.
        const double paso = QFontMetricsF(fuente()).height() + std::max(0.0, Val(l.campo(Campo::Espaciado)));
        // With a text height of 16 and a spacing of 4 the step is 20, so a height of 110 gives 5
        // rows. A list lower than one step still gets 1.
        l.fijarItem(Item::Filas, QString::number(paso > 0 ? std::max(1, int(alto_ / paso)) : 1));
    }
    return l;
}

QVariant ElementoQuib::itemChange(GraphicsItemChange cambio, const QVariant& valor)
{
    // Placing an element while it is built or read is no change of the document.
    if (cambio == ItemPositionHasChanged && scene()) {
        // Only the selected element reports its position, since the listeners show the values of
        // the selection.
        if (isSelected()) quib_->informarGeometria(this);
        quib_->cambio();
    }
    return QGraphicsObject::itemChange(cambio, valor);
}

void ElementoQuib::mousePressEvent(QGraphicsSceneMouseEvent* e)
{
    const QRectF caja(0, 0, std::max(ancho_, kMinimo), std::max(alto_, kMinimo));
    // The sensitive square reaches one unit past the box, as the bounding rectangle does. In a box
    // of 100 by 40 it covers x from 94 to 101 and y from 34 to 41.
    redimensionando_ = (flags() & ItemIsMovable) && e->button() == Qt::LeftButton &&
                       QRectF(caja.bottomRight() - QPointF(kAgarre, kAgarre), QSizeF(kAgarre + 1, kAgarre + 1)).contains(e->pos());
    // The base class still has to see the press, because it selects the element.
    QGraphicsObject::mousePressEvent(e);
}

void ElementoQuib::mouseMoveEvent(QGraphicsSceneMouseEvent* e)
{
    // While sizing, the base class is not called, since it would drag the element along.
    if (!redimensionando_) {
        QGraphicsObject::mouseMoveEvent(e);
        return;
    }
    // A line keeps its other side at nought.
    const bool lh = tipo() == 6 && linea_.item(Item::Enlace) != QLatin1String("2");
    const bool lv = tipo() == 7 && linea_.item(Item::Enlace) != QLatin1String("2");
    // The pointer is in the element's own coordinates, whose origin is the top left corner, so its
    // position is directly the new size.
    dimensionar(lv ? 0 : std::max(kMinimo, e->pos().x()), lh ? 0 : std::max(kMinimo, e->pos().y()));
    quib_->informarGeometria(this);
    // Sizing does not move the element, so itemChange does not run and the change has to be marked
    // here.
    quib_->cambio();
}

void ElementoQuib::mouseReleaseEvent(QGraphicsSceneMouseEvent* e)
{
    redimensionando_ = false;
    QGraphicsObject::mouseReleaseEvent(e);
}

// ---- Quib ---------------------------------------------------------------------------------------

Quib::Quib(QWidget* parent) : QGraphicsView(parent), escena_(new QGraphicsScene(this))
{
    setObjectName(QStringLiteral("Quib1"));
    setScene(escena_);
    setBackgroundBrush(palette().color(QPalette::Button));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setDragMode(QGraphicsView::NoDrag);
    connect(escena_, &QGraphicsScene::selectionChanged, this, &Quib::seleccionCambio);
    ajustarPagina();
}

Quib::~Quib()
{
    // The scene's items report to this view while they go; nothing may answer then.
    disconnect(escena_, nullptr, this, nullptr);
    const auto items = escena_->items();
    for (QGraphicsItem* i : items) {
        if (!i->parentItem()) {
            escena_->removeItem(i);
            delete i;
        }
    }
}

// The mark stays until the document is saved, another is opened or a new one is begun.
void Quib::cambio() { modificado_ = true; }

// The common path of the element setters. With nothing selected it does nothing, and the document
// is not marked. The geometry goes out after f has run, so listeners receive the new values.
template <typename F> void Quib::alSeleccionado(F f)
{
    if (ElementoQuib* e = Seleccionado()) {
        f(e);
        cambio();
        informarGeometria(e);
    }
}

ElementoQuib* Quib::Seleccionado() const
{
    const auto sel = escena_->selectedItems();
    // The cast is valid as long as only ElementoQuib items are added to the scene. If several are
    // selected, just one of them is used.
    return sel.isEmpty() ? nullptr : static_cast<ElementoQuib*>(sel.first());
}

// This order also numbers the elements for Seleccionar and decides how Documento writes them.
// Opening a file adds them in the same order, so the stacking survives saving and reopening.
static QList<ElementoQuib*> elementosEnOrden(QGraphicsScene* s)
{
    QList<ElementoQuib*> r;
    // Items come back in the stacking order; created later is stacked higher.
    const auto items = s->items(Qt::AscendingOrder);
    for (QGraphicsItem* i : items)
        if (auto* e = dynamic_cast<ElementoQuib*>(i)) r << e;
    return r;
}

int Quib::CantidadElementos() const { return int(elementosEnOrden(escena_).size()); }

// Counts from 0; a number out of range leaves nothing selected.
void Quib::Seleccionar(int n)
{
    escena_->clearSelection();
    const auto l = elementosEnOrden(escena_);
    if (n >= 0 && n < l.size()) l.at(n)->setSelected(true);
}

// Runs on the scene's signal and is also called directly where the scene gives no suitable signal.
// Without a selection the structure goes out with its initial values and no geometry is sent.
void Quib::seleccionCambio()
{
    SeleccionQuib s;
    if (ElementoQuib* e = Seleccionado()) {
        const Linea l = e->linea();
        const QFont f = e->fuente();
        s.hay = true;
        s.FontName = f.family();
        s.FontSize = qRound(f.pointSizeF());
        s.FontBold = e->estilo(1);
        s.FontItalic = e->estilo(2);
        s.FontUnderline = e->estilo(3);
        s.AutoSize = e->estilo(4);
        s.Alignment = int(Val(l.campo(Campo::Alineacion)));
        s.Caption = l.campo(Campo::Texto);
        informarGeometria(e);
    }
    emit SeleccionCambiada(s);
}

void Quib::informarGeometria(ElementoQuib* e)
{
    emit PosicionCambiada(std::round(e->pos().x()), std::round(e->pos().y()));
    emit LargoCambiado(std::round(e->alto()));
    emit AnchoCambiado(std::round(e->ancho()));
}

void Quib::setMultiplesHojas(bool v)
{
    // An equal value returns early so that showing the current setting does not mark the document
    // as modified.
    if (v == multiplesHojas_) return;
    multiplesHojas_ = v;
    cambio();
}

void Quib::setAlineacion(int a) { alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::Alineacion, QString::number(a)); }); }

double Quib::Espaciado() const
{
    ElementoQuib* e = Seleccionado();
    return e ? Val(e->linea().campo(Campo::Espaciado)) : 0;
}

void Quib::setEspaciado(double v) { alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::Espaciado, numero(v)); }); }

void Quib::setTextoElemento(const QString& texto)
{
    alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::Texto, texto); });
    // alSeleccionado reports only geometry, so the selection is sent again to carry the new
    // caption.
    seleccionCambio();
}

bool Quib::AgregarElemento(int clase, int enlace, int tipo, const QString& control, int indice, const QString& texto)
{
    // Both lists are positional and must follow the order of the template's fields and items.
    Linea l = CrearLinea({texto, QString(), QString(), QStringLiteral("Arial"), QStringLiteral("10"), QString(),
                          QStringLiteral("0"), QString(), QStringLiteral("0000")},
                         {QString::number(clase), QString::number(enlace), QString(), QString::number(tipo),
                          QString::number(indice), control});
    while (l.campos.size() < Campo::Cantidad) l.campos << QString();
    auto* e = new ElementoQuib(this, l);
    const QFontMetricsF m(e->fuente());
    double ancho = m.horizontalAdvance(enlace == 2 ? QStringLiteral("[%1]").arg(texto) : texto) + 4;
    double alto = m.height();
    const bool ligado = enlace == 2;
    // Starting sizes: a horizontal line is 10 cm long, a vertical one 5 cm, each with its other
    // side at 0.
    if (!ligado && tipo == 6) { ancho = 10 * kUnidadesPorCm; alto = 0; }
    else if (!ligado && tipo == 7) { ancho = 0; alto = 5 * kUnidadesPorCm; }
    else if (!ligado && tipo == 8) {
        // A picture takes its pixels at 96 to the inch, as the renderer does.
        const QImage img(control);
        // Units per pixel: a picture 96 pixels wide comes out one inch, or 25.4 mm, wide. One that
        // cannot be read gets a square of 1 cm.
        const double k = 25.4 * kUnidadesPorMm / 96.0;
        ancho = img.isNull() ? kUnidadesPorCm : img.width() * k;
        alto = img.isNull() ? kUnidadesPorCm : img.height() * k;
    } else if (clase == 2) alto = m.height() * 10;
    e->dimensionar(ancho, alto);
    // New elements are stacked downwards; one that would pass the page height starts again from
    // the top.
    if (siguienteY_ + alto > AltoHoja() * kUnidadesPorCm) siguienteY_ = 0;
    // Placed before it joins the scene, so itemChange does not report the move.
    e->setPos(kMargen, kMargen + siguienteY_);
    // A gap of 8 units follows each element, and flat ones count as 4 high: after a horizontal
    // line the next starts 12 units lower.
    siguienteY_ += int(std::max(alto, 4.0) + 8);
    escena_->addItem(e);
    escena_->clearSelection();
    e->setSelected(true);
    cambio();
    // The element has been added in either case; false only tells the caller that an unlinked
    // picture has no valid image.
    return ligado || tipo != 8 || e->imagenValida();
}

void Quib::setAnchoElemento(double v) { alSeleccionado([&](ElementoQuib* e) { e->dimensionar(v, e->alto()); }); }
void Quib::setColorA(const QColor& c) { alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::ColorA, c.name()); }); }
void Quib::setColorB(const QColor& c) { alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::ColorB, c.name()); }); }
void Quib::setNegrita(bool v) { alSeleccionado([&](ElementoQuib* e) { e->fijarEstilo(1, v); }); }
void Quib::setCursiva(bool v) { alSeleccionado([&](ElementoQuib* e) { e->fijarEstilo(2, v); }); }
void Quib::setSubrayado(bool v) { alSeleccionado([&](ElementoQuib* e) { e->fijarEstilo(3, v); }); }
void Quib::setFuente(const QString& f) { alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::Fuente, f); }); }
void Quib::setTamanoFuente(int puntos)
{
    // A size that is not positive is dropped before it can mark the document.
    if (puntos <= 0) return;
    alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::Tamano, QString::number(puntos)); });
}
void Quib::setPosX(double v) { alSeleccionado([&](ElementoQuib* e) { e->setX(v); }); }
void Quib::setPosY(double v) { alSeleccionado([&](ElementoQuib* e) { e->setY(v); }); }
// The clip keeps the text inside the box; one piece keeps it on one line: together they cut it at
// the box's edge.
void Quib::RecortarA(bool v) { alSeleccionado([&](ElementoQuib* e) { e->fijar(Campo::Recorte, v ? QStringLiteral("1") : QStringLiteral("0")); }); }
void Quib::RecortarB(bool v) { alSeleccionado([&](ElementoQuib* e) { e->fijarEstilo(4, v); }); }

void Quib::setAltoHoja(double cm)
{
    // Rejects sizes of zero or less and skips equal ones, which would mark the document without a
    // change.
    if (cm <= 0 || cm == altoCm_) return;
    altoCm_ = cm;
    ajustarPagina();
    cambio();
}

void Quib::setAnchoHoja(double cm)
{
    if (cm <= 0 || cm == anchoCm_) return;
    anchoCm_ = cm;
    ajustarPagina();
    cambio();
}

void Quib::ajustarPagina()
{
    // The area starts 20 units before the page, ruler plus 8, and ends 32 units beyond its far
    // edges.
    escena_->setSceneRect(-kRegla - 8, -kRegla - 8, anchoCm_ * kUnidadesPorCm + kRegla + 40,
                          altoCm_ * kUnidadesPorCm + kRegla + 40);
    viewport()->update();
}

void Quib::drawBackground(QPainter* p, const QRectF& r)
{
    QGraphicsView::drawBackground(p, r);
    const QRectF hoja(0, 0, anchoCm_ * kUnidadesPorCm, altoCm_ * kUnidadesPorCm);
    p->fillRect(hoja, Qt::white);
    // The ruler: a band along the top and the left edge, a mark every half centimetre.
    const QColor regla(0x33, 0x6A, 0xAA);
    p->fillRect(QRectF(0, -kRegla, hoja.width(), kRegla), regla.lighter(170));
    p->fillRect(QRectF(-kRegla, 0, kRegla, hoja.height()), regla.lighter(170));
    p->setPen(QPen(regla, 0));
    QFont f = p->font();
    f.setPixelSize(7);
    p->setFont(f);
    // m counts half centimetres. Even marks are whole centimetres and twice as long as odd ones, 8
    // units against 4, and carry their number: m = 6 is labelled 3. Zero has no label.
    for (int m = 0; m * kUnidadesPorCm / 2 <= hoja.width(); ++m) {
        const double x = m * kUnidadesPorCm / 2;
        p->drawLine(QPointF(x, 0), QPointF(x, m % 2 ? -kRegla / 3 : -kRegla * 2 / 3));
        if (m % 2 == 0 && m > 0) p->drawText(QPointF(x + 1, -kRegla / 2), QString::number(m / 2));
    }
    for (int m = 0; m * kUnidadesPorCm / 2 <= hoja.height(); ++m) {
        const double y = m * kUnidadesPorCm / 2;
        p->drawLine(QPointF(0, y), QPointF(m % 2 ? -kRegla / 3 : -kRegla * 2 / 3, y));
    }
}

static Linea encabezadoDe(double anchoCm, double altoCm, bool multiples, const QString& formulario, bool bloqueado)
{
    Linea cab;
    // The page size is written in template units; AbrirArchivo divides by the same factor to
    // return to centimetres.
    cab.fijarCampo(Encabezado::Ancho, entero(anchoCm * kUnidadesPorCm));
    cab.fijarCampo(Encabezado::Alto, entero(altoCm * kUnidadesPorCm));
    cab.fijarCampo(Encabezado::MultiplesHojas, multiples ? QStringLiteral("1") : QStringLiteral("0"));
    cab.fijarCampo(Encabezado::Formulario, formulario);
    // A document on one sheet holds only the detail rows its list has room for.
    cab.fijarCampo(Encabezado::DetalleLimitado, multiples ? QStringLiteral("0") : QStringLiteral("1"));
    cab.fijarCampo(Encabezado::Bloqueado, bloqueado ? QStringLiteral("1") : QStringLiteral("0"));
    return cab;
}

Plantilla Quib::Documento() const
{
    Plantilla p;
    // The form name is left empty here; GuardarArchivo fills it in, and printing goes without it.
    p.encabezado = encabezadoDe(anchoCm_, altoCm_, multiplesHojas_, QString(), bloqueado_);
    for (ElementoQuib* e : elementosEnOrden(escena_)) p.elementos.push_back(e->linea());
    return p;
}

bool Quib::GuardarArchivo(int, const QString& ruta, QObject*, const QString& formulario, QString* error)
{
    Plantilla p = Documento();
    p.encabezado.fijarCampo(Encabezado::Formulario, formulario);
    if (!Escribir(ruta, p)) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo %1.").arg(QFileInfo(ruta).fileName());
        return false;
    }
    // Cleared only once the file is written, so a failed save leaves the document marked as
    // modified.
    modificado_ = false;
    return true;
}

QString Quib::AbrirArchivo(int, const QString& ruta, bool* ok)
{
    Plantilla p;
    const bool leido = Leer(ruta, p);
    if (ok) *ok = leido;
    // Nothing has been cleared yet, so the current document survives a file that cannot be read.
    if (!leido) return QString();
    NuevoDocumento();
    const double ancho = Val(p.encabezado.campo(Encabezado::Ancho)) / kUnidadesPorCm;
    const double alto = Val(p.encabezado.campo(Encabezado::Alto)) / kUnidadesPorCm;
    // A missing or zero size keeps the page size that was already set.
    if (ancho > 0) anchoCm_ = ancho;
    if (alto > 0) altoCm_ = alto;
    multiplesHojas_ = p.encabezado.campo(Encabezado::MultiplesHojas) == QLatin1String("1");
    // Has to be set before the elements are built, because their constructor asks whether the
    // document is locked.
    bloqueado_ = p.encabezado.campo(Encabezado::Bloqueado) == QLatin1String("1");
    ajustarPagina();
    for (const Linea& l : p.elementos) escena_->addItem(new ElementoQuib(this, l));
    modificado_ = false;
    return p.encabezado.campo(Encabezado::Formulario);
}

int Quib::ImprimirHoja(int orientacion, int copias, const QString& impresora, const QString& pdf)
{
    // Prints the document as it is on screen, unsaved changes included, through a temporary file
    // and without touching modificado_. The folder is deleted when the method returns, so the
    // printing call must have finished with the file by then.
    QTemporaryDir dir;
    QString ruta = dir.path() + QStringLiteral("/hoja.qib");
    if (!dir.isValid() || !Escribir(ruta, Documento())) {
        MostrarMensaje(TextoErrorImpresion(ErrorPlantilla::AccesoArchivo, ruta), Estilo::Exclamacion, QStringLiteral("Impresión"));
        return ErrorPlantilla::AccesoArchivo;
    }
    QString nombre = impresora;
    return ImprimirPlantillaSinPantalla(this, ruta, orientacion, nombre, pdf, copias);
}

void Quib::EliminarElemento()
{
    ElementoQuib* e = Seleccionado();
    if (!e) return;
    // removeItem hands ownership back to the caller, which is why the element is deleted
    // afterwards.
    escena_->removeItem(e);
    delete e;
    cambio();
    seleccionCambio();
}

void Quib::NuevoDocumento()
{
    // With the scene's signals blocked, removing selected elements does not notify one by one; the
    // call at the end sends a single empty selection. The page size, the sheets setting and the
    // lock are not reset.
    const QSignalBlocker b(escena_);
    for (ElementoQuib* e : elementosEnOrden(escena_)) {
        escena_->removeItem(e);
        delete e;
    }
    siguienteY_ = 0;
    modificado_ = false;
    seleccionCambio();
}

void Quib::BloquearElementos(bool bloquear)
{
    bloqueado_ = bloquear;
    for (ElementoQuib* e : elementosEnOrden(escena_)) {
        // Covers the elements already there; later ones take the lock in their constructor.
        // Clearing the flag stops both dragging and sizing, and the repaint removes the corner
        // mark.
        e->setFlag(QGraphicsItem::ItemIsMovable, !bloquear);
        e->update();
    }
}

} // namespace zelbo::config
