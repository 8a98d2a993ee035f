/*
 * Drives the window where printable document layouts, stored as .qib files, are designed on a Quib
 * sheet. Menu entries, toolbar buttons and number boxes turn the user's actions into calls on
 * Quib1, and Quib1 reports position, size and selection back through signals that refresh the same
 * buttons and boxes. A layout is tied to a screen by the key in lsgIdForm, which is looked up, and
 * if needed registered, in the Forms table. The toolbar rests on one convention: a button's Tag
 * names the state its next drawing will take, so handlers read or set Tag before they redraw.
 */
#include "config/frmQuib.h"

#include "config/DialogosQuib.h"
#include "config/Quib.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"
#include "shell/Arranque.h"
#include "shell/PantallasMenu.h"
#include "shell/frmPrincipal.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/Pantalla.h"
#include "ui/RegistroFormularios.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace zelbo::config {

namespace {

const QString kFiltroQuib = QStringLiteral("Archivos Quib (*.qib)");

// Builds the dialog shared by opening, saving and picking an image, starting in the data folder.
// The smart pointer is released here, so the caller owns the result; each caller wraps it in a
// unique_ptr, which deletes it when the action ends instead of leaving it to pile up under the
// parent.
QFileDialog* dialogoArchivo(QWidget* padre, const QString& filtro, bool guardar, const QString& nombre = {})
{
    QFileDialog* d = NuevoDialogoArchivo(padre, QString(), CarpetaDatos(), filtro).release();
    d->setObjectName(QStringLiteral("dlgUno"));
    if (guardar) {
        d->setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile accepts a name that does not exist yet, and the default suffix completes one
        // typed without an extension: "factura" comes back as "factura.qib", the suffix Abrir
        // demands.
        d->setFileMode(QFileDialog::AnyFile);
        d->setDefaultSuffix(QStringLiteral("qib"));
    } else {
        d->setFileMode(QFileDialog::ExistingFile);
    }
    if (!nombre.isEmpty()) d->selectFile(nombre);
    return d;
}

QString elegido(QFileDialog& d)
{
    return ArchivoElegido(d);
}

/// The key of the screen a layout names. A screen this station knows but nobody registered yet
/// (a new database and the layouts that ship) is registered first, so that its layouts link to it.
double idFormulario(const QString& pantalla)
{
    // Zero stands for "no screen" throughout the form, so a layout that names none skips the
    // database altogether.
    if (pantalla.isEmpty()) return 0;
    const auto buscar = [&] {
        return Val(mdlPrincipal::ObtenerDato(QStringLiteral("Forms"), QStringLiteral("IdForm"), QStringLiteral("Form = ?"), {pantalla}));
    };
    const double id = buscar();
    // Two cases end here: the screen already has its key, or this station does not know the name
    // and could not build it, in which case the result is still 0.
    if (id != 0 || !PantallaRegistrada(pantalla)) return id;
    // The screen is built just to be registered and is destroyed on return; the second lookup then
    // fetches the key that its new row received.
    std::unique_ptr<QWidget> w(CrearPantallaRegistrada(pantalla));
    if (!w) return 0;
    RegistrarFormulario(w.get());
    return buscar();
}

} // namespace

// ---- BotonQuib ----------------------------------------------------------------------------------

BotonQuib::BotonQuib(QWidget* parent, const QString& nombre, const QString& g) : QWidget(parent), glifo(g)
{
    setObjectName(nombre);
    setFixedSize(18, 18);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(9.75);
    // The letter glyphs show their own effect: N is bold, K italic and S underlined. Other glyphs
    // are drawn with lines and squares and never use this font.
    f.setBold(g == QLatin1String("N"));
    f.setItalic(g == QLatin1String("K"));
    f.setUnderline(g == QLatin1String("S"));
    setFont(f);
}

void BotonQuib::mousePressEvent(QMouseEvent*) { emit presionado(); }

// Paints the fill and frame from the colours DibujarBoton left behind, then the glyph. bordeA
// covers the top and left edges and bordeB the bottom and right, so swapping black and white
// between them is what makes the button look pressed or raised.
void BotonQuib::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fondo);
    p.setPen(bordeA);
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(bordeB);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.setPen(trazo);
    if (glifo == QLatin1String("N") || glifo == QLatin1String("K") || glifo == QLatin1String("S")) {
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, glifo);
    } else if (glifo == QLatin1String("I") || glifo == QLatin1String("C") || glifo == QLatin1String("D")) {
        // Six lines at y = 4, 6 ... 14 imitate a paragraph, every second one 4 pixels shorter. The
        // short line runs from 3 to 10 for I, 5 to 12 for C and 7 to 14 for D, while the long ones
        // span 3 to 14.
        for (int i = 0, y = 4; y <= 14; ++i, y += 2) {
            const int corto = i % 2 ? 4 : 0;
            const int x0 = glifo == QLatin1String("I") ? 3 : glifo == QLatin1String("C") ? 3 + corto / 2 : 3 + corto;
            const int x1 = glifo == QLatin1String("I") ? 14 - corto : glifo == QLatin1String("C") ? 14 - corto / 2 : 14;
            p.drawLine(x0, y, x1, y);
        }
    } else if (glifo == QLatin1String("R")) {
        p.setPen(Qt::red);
        p.drawRect(3, 3, width() - 7, height() - 7);
        p.setPen(trazo);
        p.drawLine(5, height() / 2, width() - 6, height() / 2);
    } else {
        static const QRgb colores[] = {0xFF0000, 0xFFFF80, 0x00FF00, 0xC00000, 0x00FFFF, 0x00C000, 0x800000, 0x00C0C0, 0x008000};
        // Nine 3-pixel squares in a 3 by 3 grid, 4 pixels apart: index 5 falls in column 2, row 1,
        // at x = 11, y = 7. QColor ignores the alpha of a QRgb, so the constants can leave it out
        // and still paint solid.
        for (int i = 0; i < 9; ++i) p.fillRect(3 + (i % 3) * 4, 3 + (i / 3) * 4, 3, 3, QColor(colores[i]));
    }
}

// ---- frmQuib ------------------------------------------------------------------------------------

frmQuib::frmQuib(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmQuib"));
    setWindowTitle(QStringLiteral("Configuración de Documentos"));
    // Closing destroys the form, so closeEvent has to refuse the close whenever unsaved work must
    // survive.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(798, 598);
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    btnQuib = new QPushButton(QStringLiteral("▾"), this);
    btnQuib->setObjectName(QStringLiteral("btnQuib"));
    btnMin = new QPushButton(QStringLiteral("_"), this);
    btnMin->setObjectName(QStringLiteral("btnMin"));
    btnExt = new QPushButton(QStringLiteral("X"), this);
    btnExt->setObjectName(QStringLiteral("btnExt"));
    for (QPushButton* b : {btnQuib, btnMin, btnExt}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(20, 20);
    }
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lblTitulo, 1);
    arriba->addWidget(new QLabel(QStringLiteral("Herramientas Quib"), this));
    arriba->addWidget(btnQuib);
    arriba->addStretch();
    arriba->addWidget(btnMin);
    arriba->addWidget(btnExt);

    auto* barra = new QHBoxLayout;
    const auto boton = [&](const char* nombre, const char* glifo) {
        auto* b = new BotonQuib(this, QLatin1String(nombre), QLatin1String(glifo));
        barra->addWidget(b);
        return b;
    };
    picN = boton("picN", "N");
    picK = boton("picK", "K");
    picS = boton("picS", "S");
    barra->addSpacing(8);
    picI = boton("picI", "I");
    picC = boton("picC", "C");
    picD = boton("picD", "D");
    barra->addSpacing(8);
    picRecortar = boton("picRecortar", "R");
    picColor = boton("picColor", "Col");
    barra->addStretch();

    cmbFuentes = new QComboBox(this);
    cmbFuentes->setObjectName(QStringLiteral("cmbFuentes"));
    cmbFuentes->setEditable(true);
    // Without NoInsert, Qt would add text typed and confirmed in the box to the list of choices.
    cmbFuentes->setInsertPolicy(QComboBox::NoInsert);
    cmbTamano = new QComboBox(this);
    cmbTamano->setObjectName(QStringLiteral("cmbTamano"));
    cmbTamano->setEditable(true);
    cmbTamano->setInsertPolicy(QComboBox::NoInsert);
    auto* campos = new QHBoxLayout;
    campos->addWidget(cmbFuentes, 2);
    campos->addWidget(cmbTamano);
    const auto campo = [&](const char* nombre, const char* rotulo) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nombre));
        t->setMaximumWidth(60);
        campos->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
        campos->addWidget(t);
        // Keys typed in the box pass through eventFilter first, which rejects unsuitable
        // characters and applies the value on Enter.
        t->installEventFilter(this);
        return t;
    };
    txtX = campo("txtX", "X:");
    txtY = campo("txtY", "Y:");
    txtEspaciado = campo("txtEspaciado", "Espaciado:");
    txtLargo = campo("txtLargo", "Largo:");
    txtAncho = campo("txtAncho", "Ancho:");

    Quib1 = new Quib(this);
    // Right clicks on the sheet stay with Quib as mouse events and are not passed up to this
    // form's contextMenuEvent, which answers for the area around it.
    Quib1->setContextMenuPolicy(Qt::PreventContextMenu);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addLayout(barra);
    v->addLayout(campos);
    v->addWidget(Quib1, 1);

    mnuMenu = new QMenu(this);
    mnuMenu->setObjectName(QStringLiteral("mnuMenu"));
    const auto accion = [&](QMenu* m, const char* nombre, const char* texto) {
        QAction* a = m->addAction(QString::fromUtf8(texto));
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    sbmNuevo = accion(mnuMenu, "sbmNuevo", "Nuevo");
    sbmAbrir = accion(mnuMenu, "sbmAbrir", "Abrir");
    sbmGuardar = accion(mnuMenu, "sbmGuardar", "Guardar");
    sbmConfigurar = accion(mnuMenu, "sbmConfigurar", "Configurar hoja");
    sbmFonts = accion(mnuMenu, "sbmFonts", "Fuentes");
    sbmImprimir = accion(mnuMenu, "sbmImprimir", "Imprimir");
    mnuMenu->addSeparator();
    sbmEditar = accion(mnuMenu, "sbmEditar", "Editar");
    sbmEliminar = accion(mnuMenu, "sbmEliminar", "Eliminar");
    sbmBloquear = accion(mnuMenu, "sbmBloquear", "Bloquear");
    sbmBloquear->setCheckable(true);
    mnuMenu->addSeparator();
    sbmTexto = accion(mnuMenu, "sbmTexto", "Texto");
    sbmFecha = accion(mnuMenu, "sbmFecha", "Fecha/Hora");
    sbmDato = accion(mnuMenu, "sbmDato", "Dato");
    sbmLista = accion(mnuMenu, "sbmLista", "Lista");
    sbmFLista = accion(mnuMenu, "sbmFLista", "Fin de Lista");
    sbmImagen = accion(mnuMenu, "sbmImagen", "Imagen");
    sbmLineas = mnuMenu->addMenu(QStringLiteral("Lineas"));
    sbmLineas->setObjectName(QStringLiteral("sbmLineas"));
    sbmHrz = accion(sbmLineas, "sbmHrz", "Horizontal");
    sbmVrt = accion(sbmLineas, "sbmVrt", "Vertical");

    // Every handler answers a user's action: a database error is shown, never let through.
    const auto seguro = [this](auto f) {
        // f is captured by value because the connection outlives the constructor. The returned
        // lambda takes no arguments, so the checked flag that triggered carries is dropped.
        return [this, f] {
            try {
                f();
            } catch (const ErrorBaseDatos& e) {
                MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
            }
        };
    };
    connect(sbmNuevo, &QAction::triggered, this, seguro([this] { Nuevo(); }));
    connect(sbmAbrir, &QAction::triggered, this, seguro([this] { Abrir(); }));
    connect(sbmGuardar, &QAction::triggered, this, seguro([this] { Guardar(); }));
    connect(sbmConfigurar, &QAction::triggered, this, [this] { ConfigurarHoja(); });
    connect(sbmFonts, &QAction::triggered, this, [this] { Fuentes(); });
    connect(sbmImprimir, &QAction::triggered, this, [this] { Imprimir(); });
    connect(sbmEditar, &QAction::triggered, this, seguro([this] { Editar(); }));
    connect(sbmEliminar, &QAction::triggered, this, [this] { Quib1->EliminarElemento(); });
    connect(sbmBloquear, &QAction::triggered, this, [this](bool on) { Quib1->BloquearElementos(on); });
    connect(sbmTexto, &QAction::triggered, this, seguro([this] { Elemento(1); }));
    connect(sbmFecha, &QAction::triggered, this, seguro([this] { Elemento(2); }));
    connect(sbmDato, &QAction::triggered, this, seguro([this] { Elemento(3); }));
    connect(sbmLista, &QAction::triggered, this, seguro([this] { Elemento(4); }));
    connect(sbmFLista, &QAction::triggered, this,
            [this] { Quib1->AgregarElemento(3, 0, 0, QStringLiteral("x"), 0, QStringLiteral("- - - -")); });
    connect(sbmImagen, &QAction::triggered, this, [this] { InsertarImagen(true); });
    connect(sbmHrz, &QAction::triggered, this, [this] { Quib1->AgregarElemento(1, 1, 6, QStringLiteral("x"), 0, QStringLiteral("lh")); });
    connect(sbmVrt, &QAction::triggered, this, [this] { Quib1->AgregarElemento(1, 1, 7, QStringLiteral("x"), 0, QStringLiteral("lv")); });

    connect(btnQuib, &QPushButton::clicked, this, [this] { MostrarMenu(btnQuib->mapToGlobal(QPoint(0, btnQuib->height()))); });
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnExt, &QPushButton::clicked, this, &QWidget::close);
    connect(picN, &BotonQuib::presionado, this, [this] { estilo(picN, &Quib::setNegrita); });
    connect(picK, &BotonQuib::presionado, this, [this] { estilo(picK, &Quib::setCursiva); });
    connect(picS, &BotonQuib::presionado, this, [this] { estilo(picS, &Quib::setSubrayado); });
    connect(picRecortar, &BotonQuib::presionado, this, [this] {
        // Tag must be read before DibujarBoton flips it: at this point "1" means the press is
        // switching cropping on.
        const bool on = picRecortar->Tag == QLatin1String("1");
        Quib1->RecortarA(on);
        Quib1->RecortarB(on);
        DibujarBoton(picRecortar, picRecortar->glifo);
    });
    connect(picI, &BotonQuib::presionado, this, [this] { alinear(picI); });
    connect(picC, &BotonQuib::presionado, this, [this] { alinear(picC); });
    connect(picD, &BotonQuib::presionado, this, [this] { alinear(picD); });
    connect(picColor, &BotonQuib::presionado, this, [this] { color(); });
    // activated fires on a user's choice and not on setEditText, so seleccion can show an
    // element's font here without sending it back to the sheet.
    connect(cmbFuentes, qOverload<int>(&QComboBox::activated), this, [this](int) { Quib1->setFuente(cmbFuentes->currentText()); });
    connect(cmbTamano, qOverload<int>(&QComboBox::activated), this, [this](int) { aplicarCampo(nullptr); });
    cmbTamano->lineEdit()->installEventFilter(this);

    connect(Quib1, &Quib::PosicionCambiada, this, [this](double x, double y) {
        txtX->setText(QString::number(x));
        txtY->setText(QString::number(y));
    });
    connect(Quib1, &Quib::LargoCambiado, this, [this](double l) { txtLargo->setText(QString::number(l)); });
    connect(Quib1, &Quib::AnchoCambiado, this, [this](double a) { txtAncho->setText(QString::number(a)); });
    connect(Quib1, &Quib::SeleccionCambiada, this, &frmQuib::seleccion);

    // The options have to be set before PrepararPantalla, which receives them together with the
    // finished widget tree.
    OpcionesPantalla opciones;
    opciones.arrastrar = false;
    opciones.menuVentanas = false;
    PrepararPantalla(this, opciones);

    // Opening: every button painted once (up), the first untitled document, fonts and sizes.
    for (BotonQuib* b : {picN, picK, picS, picI, picC, picD, picRecortar, picColor}) DibujarBoton(b, b->glifo);
    lbyDocumento = 1;
    MostrarTitulo(QStringLiteral("Documento 1"));
    cmbFuentes->addItems(QFontDatabase::families());
    cmbFuentes->setEditText(QStringLiteral("Times New Roman"));
    for (int t = 8; t <= 30; t += 2) cmbTamano->addItem(QString::number(t));
    lsgIdForm = 0;
    // Index 1 is "10" in the list 8, 10 ... 30. Selecting it from code does not emit activated, so
    // the size is passed to the sheet separately on the next line.
    cmbTamano->setCurrentIndex(1);
    Quib1->setTamanoFuente(10);
    // Needs the drawing loop above to have run: that leaves each raised button with Tag "1", which
    // alinear relies on to draw the left button pressed.
    alinear(picI);
}

// Draws the state Tag asks for and then flips Tag, so that the next plain call toggles the button.
// With Tag "1" the button goes down and Tag becomes "0"; drawn again it comes up and Tag returns
// to "1". After any call, abajo is the state on screen and Tag the opposite one. To force a state,
// set Tag first and then call.
void frmQuib::DibujarBoton(BotonQuib* b, const QString& glifo)
{
    b->glifo = glifo;
    if (b->Tag == QLatin1String("1")) {
        b->fondo = lsgColorPresionado;
        b->bordeA = Qt::black;
        b->bordeB = Qt::white;
        b->abajo = true;
        b->Tag = QStringLiteral("0");
    } else {
        b->fondo = lsgColorNormal;
        b->bordeA = Qt::white;
        b->bordeB = Qt::black;
        b->abajo = false;
        b->Tag = QStringLiteral("1");
    }
    b->trazo = lsgColorTrazo;
    b->update();
}

// Reduces a path to its name without the last extension, so "datos/factura.qib" shows as
// "factura"; an untitled "Documento 2" has no dot and passes unchanged.
void frmQuib::MostrarTitulo(const QString& titulo) { lblTitulo->setText(QFileInfo(titulo).completeBaseName()); }

// Handles the three on/off styles through a pointer to the Quib setter. The setter must run before
// the redraw: on a raised N, Tag is "1", so setNegrita(true) is sent, then the button goes down
// and Tag becomes "0", which makes the next press send false.
void frmQuib::estilo(BotonQuib* b, void (Quib::*fijar)(bool))
{
    (Quib1->*fijar)(b->Tag == QLatin1String("1"));
    DibujarBoton(b, b->glifo);
}

void frmQuib::alinear(BotonQuib* b)
{
    // Alignment behaves like radio buttons. A pressed button has Tag "0", so without this exit a
    // second press would raise it and leave no alignment marked.
    if (b->abajo) return;
    DibujarBoton(b, b->glifo);
    for (BotonQuib* otro : {picI, picC, picD}) {
        if (otro == b) continue;
        // Tag "0" forces the other two up whatever their state, and the drawing sets them back to
        // "1", ready to be pressed.
        otro->Tag = QStringLiteral("0");
        DibujarBoton(otro, otro->glifo);
    }
    // The codes do not follow the order of the buttons: 0 is left, 1 right and 2 centre. seleccion
    // decodes the same values.
    Quib1->setAlineacion(b == picI ? 0 : b == picC ? 2 : 1);
}

void frmQuib::color()
{
    // Holds the button down while the dialog is open. Drawing it leaves Tag at "0", so the last
    // call of the method raises it again.
    picColor->Tag = QStringLiteral("1");
    DibujarBoton(picColor, picColor->glifo);
    QColorDialog d(colorUltimo_, this);
    d.setObjectName(QStringLiteral("dlgUno"));
    d.setOption(QColorDialog::DontUseNativeDialog, true);
    // A cancelled dialog still holds the colour chosen last, and that is applied again.
    if (MostrarModal(d) == QDialog::Accepted && d.currentColor().isValid()) colorUltimo_ = d.currentColor();
    Quib1->setColorB(colorUltimo_);
    Quib1->setColorA(colorUltimo_);
    DibujarBoton(picColor, picColor->glifo);
}

// Brings the toolbar in line with the sheet's selection. Tags are set to the wanted state and the
// loop at the end draws them, so a bold element shows N down and its next press turns bold off.
// With nothing selected these four buttons come up, while the font, size and alignment keep their
// last values.
void frmQuib::seleccion(const SeleccionQuib& s)
{
    if (!s.hay) {
        for (BotonQuib* b : {picN, picK, picS, picRecortar}) b->Tag = QStringLiteral("0");
        txtEspaciado->setText(QStringLiteral("0"));
        // Editar tests this text, so clearing it makes the edit command do nothing while no
        // element is selected.
        pstTexto.clear();
    } else {
        cmbFuentes->setEditText(s.FontName);
        cmbTamano->setEditText(QString::number(s.FontSize));
        picN->Tag = s.FontBold ? QStringLiteral("1") : QStringLiteral("0");
        picK->Tag = s.FontItalic ? QStringLiteral("1") : QStringLiteral("0");
        picS->Tag = s.FontUnderline ? QStringLiteral("1") : QStringLiteral("0");
        picRecortar->Tag = s.AutoSize ? QStringLiteral("1") : QStringLiteral("0");
        txtEspaciado->setText(QString::number(Quib1->Espaciado()));
        // alinear redraws the group and sends the alignment back to the sheet, but that is the
        // value the element already reported. If the button is already down, it returns without
        // doing either.
        if (s.Alignment == 0) alinear(picI);
        else if (s.Alignment == 1) alinear(picD);
        else if (s.Alignment == 2) alinear(picC);
        pstTexto = s.Caption;
    }
    for (BotonQuib* b : {picN, picK, picS, picRecortar}) DibujarBoton(b, b->glifo);
}

// Sends one box's value to the sheet; a null campo stands for the font size. Text that does not
// convert is ignored: the size must be a whole number, so "10.5" changes nothing, and the other
// boxes take a point as decimal separator, so "1,5" is dropped. txtLargo matches no branch because
// it is display only.
void frmQuib::aplicarCampo(QLineEdit* campo)
{
    bool ok = false;
    if (!campo) {
        const int t = cmbTamano->currentText().trimmed().toInt(&ok);
        if (ok) Quib1->setTamanoFuente(t);
        return;
    }
    const double v = campo->text().trimmed().toDouble(&ok);
    if (!ok) return;
    if (campo == txtX) Quib1->setPosX(v);
    else if (campo == txtY) Quib1->setPosY(v);
    else if (campo == txtAncho) Quib1->setAnchoElemento(v);
    else if (campo == txtEspaciado) Quib1->setEspaciado(v);
}

// Returning true swallows the key before the box sees it. Enter applies the value, and printable
// characters that do not fit the box are dropped.
bool frmQuib::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const QString t = k->text();
    // Backspace and shortcuts such as Ctrl+C and Ctrl+V carry control characters or no text, so
    // they do not count as printable and still reach the box. Pasted text therefore escapes this
    // filter, and aplicarCampo checks the conversion itself.
    const bool imprimible = !t.isEmpty() && t.at(0).isPrint();
    if (o == cmbTamano->lineEdit()) {
        if (enter) {
            aplicarCampo(nullptr);
            return true;
        }
        return imprimible && !t.at(0).isDigit();
    }
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (!campo) return QWidget::eventFilter(o, e);
    if (campo == txtLargo) return imprimible; // it only shows what the control reports
    if (enter) {
        aplicarCampo(campo);
        return true;
    }
    return imprimible && !TeclaNumerica(campo->text(), t);
}

void frmQuib::MostrarMenu(const QPoint& donde) { mnuMenu->popup(donde); }

void frmQuib::contextMenuEvent(QContextMenuEvent* e) { MostrarMenu(e->globalPos()); }

// Answers whether the current design may be replaced. True means it has no changes, was saved, or
// the user chose to drop the changes; false means the caller must stop, as Nuevo and Abrir do.
bool frmQuib::preguntarCambios()
{
    if (!Quib1->Modificado()) return true;
    const int r = MostrarMensaje(QStringLiteral("Guardar cambios?"), Estilo::SiNoCancelar | Estilo::Pregunta, QStringLiteral("Guardar Quib"));
    if (r == Respuesta::Cancelar) return false;
    // Changes the user asked to keep are not thrown away when the save did not happen.
    if (r == Respuesta::Si) return Guardar();
    return true;
}

void frmQuib::Nuevo()
{
    if (!preguntarCambios()) return;
    // Type 0 opens the screen chooser. Its outcome is not checked here, so the new document is
    // started even if the user closes it without choosing.
    Elemento(0);
    // Stops at 255, so later untitled documents share that number instead of wrapping round to 0.
    if (lbyDocumento < 255) ++lbyDocumento;
    MostrarTitulo(QStringLiteral("Documento %1").arg(lbyDocumento));
    // Without a file name, Imprimir falls back to "Documento" instead of naming the PDF after the
    // previous design.
    archivo_.clear();
    Quib1->NuevoDocumento();
    // setChecked does not emit triggered, so the menu mark follows the sheet without calling
    // BloquearElementos again.
    sbmBloquear->setChecked(Quib1->Bloqueado());
}

void frmQuib::Abrir()
{
    if (!preguntarCambios()) return;
    std::unique_ptr<QFileDialog> d(dialogoArchivo(this, kFiltroQuib, false));
    const QString ruta = elegido(*d);
    if (ruta.isEmpty()) return;
    const QFileInfo f(ruta);
    // The suffix is compared without regard to case, so "A.QIB" is accepted. A file that cannot be
    // written is refused too, with the same message as a damaged one.
    bool leido = f.isFile() && f.suffix().compare(QLatin1String("qib"), Qt::CaseInsensitive) == 0 && f.isWritable();
    if (leido) lstForm = Quib1->AbrirArchivo(1, ruta, &leido);
    // Title and archivo_ are set after this check, so a failed opening leaves them naming the
    // previous design.
    if (!leido) {
        MostrarMensaje(QStringLiteral("Archivo no valido"), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    MostrarTitulo(ruta);
    archivo_ = ruta;
    sbmBloquear->setChecked(Quib1->Bloqueado());
    // The layout stores its screen by name, and the key is looked up again in this database. A
    // result of 0 means the name is empty or unknown here, and the user is offered the chooser.
    lsgIdForm = idFormulario(lstForm);
    if (lsgIdForm == 0 &&
        MostrarMensaje(QStringLiteral("No hay un formulario relacionado\ral documento.\rDesea seleccionar uno?"),
                       Estilo::SiNo | Estilo::Pregunta) == Respuesta::Si)
        Elemento(0);
}

// Asks for a path on each call and returns true when the file was written; cancelling the dialog
// or a write error gives false, which preguntarCambios uses to keep the design open.
bool frmQuib::Guardar()
{
    std::unique_ptr<QFileDialog> d(dialogoArchivo(this, kFiltroQuib, true, QStringLiteral("Documento%1").arg(lbyDocumento)));
    const QString ruta = elegido(*d);
    if (ruta.isEmpty()) return false;
    // The file records the screen's name and not its key, so the name is fetched again from the
    // current key, which is held as a floating-point number and rounded for the query.
    lstForm = mdlPrincipal::ObtenerDato(QStringLiteral("Forms"), QStringLiteral("Form"), QStringLiteral("IdForm = ?"),
                                        {qRound(lsgIdForm)});
    QString error;
    if (!Quib1->GuardarArchivo(1, ruta, nullptr, lstForm, &error)) {
        MostrarMensaje(error, Estilo::Critico, QStringLiteral("Error"));
        return false;
    }
    MostrarTitulo(ruta);
    archivo_ = ruta;
    return true;
}

void frmQuib::ConfigurarHoja()
{
    frmDForm1 d(Quib1, this);
    MostrarModal(d);
}

// Opens the element dialog for one type: 0 chooses the screen, 1 to 4 come from the Texto,
// Fecha/Hora, Dato and Lista entries, and 5 edits the selected element. When Forms is empty,
// idFormulario is run on each captured screen purely to register it, and its result is dropped.
void frmQuib::Elemento(quint8 tipo)
{
    // A new database has registered no screen yet: the chooser would offer none.
    if (tipo == 0 && !ValorSql(QStringLiteral("SELECT 1 FROM Forms LIMIT 1")).isValid())
        for (const PasoCaptura& p : PasosCapturaFormularios()) idFormulario(QString::fromLatin1(p.pantalla));
    frmDForm2 d(Quib1, lsgIdForm, pstTexto, this);
    d.tipo(tipo);
    MostrarModal(d);
}

void frmQuib::Editar()
{
    if (!pstTexto.isEmpty()) Elemento(5);
}

void frmQuib::Fuentes()
{
    QFontDialog d(this);
    d.setObjectName(QStringLiteral("dlgUno"));
    d.setOption(QFontDialog::DontUseNativeDialog, true);
    // Cancelling leaves the sheet as it was. On acceptance all five attributes are sent, with the
    // size rounded to whole points, so 10.5 becomes 11.
    if (MostrarModal(d) != QDialog::Accepted) return;
    const QFont f = d.selectedFont();
    Quib1->setTamanoFuente(qRound(f.pointSizeF()));
    Quib1->setFuente(f.family());
    Quib1->setNegrita(f.bold());
    Quib1->setCursiva(f.italic());
    Quib1->setSubrayado(f.underline());
}

void frmQuib::Imprimir()
{
    QPrinter impresora;
    // With no printer installed the dialog would list nothing: the sheet goes straight to the
    // printing every screen uses, which says so and offers a PDF file.
    if (!impresora.printerName().isEmpty()) {
        if (!ElegirImpresora(impresora, this, QStringLiteral("dlgUno"),
                             QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection
                                 | QAbstractPrintDialog::PrintPageRange))
            return;
    }
    // When the user chose to print to a file, that file's name takes precedence over the
    // printer's.
    const QString destino = impresora.outputFileName().isEmpty() ? impresora.printerName() : impresora.outputFileName();
    // The PDF offered is named after the design's file; one never saved has no name of its own.
    QString nombre = QFileInfo(archivo_).completeBaseName();
    if (nombre.isEmpty()) nombre = QStringLiteral("Documento");
    // Orientation is passed as 2 for landscape and 1 otherwise. The suggested PDF goes in the data
    // folder, so a design opened from "factura.qib" offers "factura.pdf" there.
    Quib1->ImprimirHoja(impresora.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1, impresora.copyCount(), destino,
                        QDir(CarpetaDatos()).filePath(nombre + QStringLiteral(".pdf")));
}

void frmQuib::InsertarImagen(bool)
{
    std::unique_ptr<QFileDialog> d(dialogoArchivo(this, QStringLiteral("(*.bmp);;(*.jpg);;(*.gif)"), false));
    d->setNameFilters({QStringLiteral("(*.bmp)"), QStringLiteral("(*.jpg)"), QStringLiteral("(*.gif)")});
    const QString ruta = elegido(*d);
    if (ruta.isEmpty()) return;
    if (!Quib1->AgregarElemento(1, 1, 8, ruta, 0, QStringLiteral("Imagen"))) {
        MostrarMensaje(QStringLiteral("Imagen no válida. "), Estilo::Critico, QStringLiteral("Error"));
        Quib1->EliminarElemento();
    }
}

void frmQuib::closeEvent(QCloseEvent* e)
{
    if (!Quib1->Modificado()) {
        e->accept();
        return;
    }
    // Closing does not run through the wrapped menu handlers, so database errors from Guardar's
    // lookup are caught here; an exception must not escape into Qt's event loop. The form stays
    // open after one.
    try {
        const int r = MostrarMensaje(QStringLiteral("¿Guardar cambios?"), Estilo::SiNoCancelar | Estilo::Pregunta, QStringLiteral("Guardar"));
        // The comma discards Guardar's result and asks the sheet instead: if it still has changes
        // after the attempt, through a cancelled dialog or a failed write, the close is refused.
        // Answering No goes on to accept and loses the changes.
        if (r == Respuesta::Cancelar || (r == Respuesta::Si && (Guardar(), Quib1->Modificado()))) {
            e->ignore();
            return;
        }
    } catch (const ErrorBaseDatos& err) {
        MostrarMensaje(err.descripcion, Estilo::Critico, QStringLiteral("Error"));
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace zelbo::config
