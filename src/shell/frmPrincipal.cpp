/*
 * Runs the session's main window: a frameless panel with company name, logo, four menu buttons and
 * a notice about cheques falling due. The constructor does all the loading, and the buttons pop up
 * menus owned by the menu form, so the rights applied there decide which buttons appear. Each time
 * the window becomes active it counts the due cheques again, and a click on the notice lists them.
 * Closing goes through closeEvent(), which turns a request from the window system into the
 * program's own exit and otherwise lets CerrarSesionPrincipal() accept or refuse.
 */
#include "shell/frmPrincipal.h"

#include "core/ArchivosBase.h"
#include "core/Conexion.h"
#include "ui/Pantalla.h"
#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "devices/Dispositivos.h"
#include "ui/RegistroFormularios.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "shell/Ajustes.h"
#include "shell/PantallasMenu.h"
#include "shell/Sesion.h"
#include "shell/frmMnu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace zelbo {

namespace {
QPointer<frmPrincipal>& actual()
{
    static QPointer<frmPrincipal> p;
    return p;
}

QLabel* etiqueta(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono)
{
    auto* b = new QPushButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setIcon(padre->style()->standardIcon(icono));
    b->setIconSize(QSize(40, 40));
    b->setFixedSize(52, 50);
    b->setFlat(true);
    // Without focus the buttons stay out of the Tab order, and a click does not take the keyboard
    // away from the widget that has it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Own cheques in a bank account, in circulation, due up to the given date.
const QString kAvisos = QStringLiteral(
    "FROM VWCheques INNER JOIN Cuentas ON VWCheques.IdOrigen = Cuentas.IdCuenta "
    "WHERE Origen = 2 AND VWCheques.Estado = 1 AND VWCheques.IdEmisor = 0 AND FechaV <= ?");
} // namespace

// Null while no main window exists, so callers have to check it.
frmPrincipal* Principal() { return actual(); }

// The window deletes itself once a close is accepted, so it has to be created with new. The menu
// form must already be fitted to the user's rights, because the buttons are placed here from the
// visibility of its top menus.
frmPrincipal::frmPrincipal(const QString& usuario, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Zelbo"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(800, 600);
    // Registered before the rest of the loading, so Principal() already answers for code called
    // from this constructor.
    actual() = this;
    PrepararPantalla(this);

    lblMensaje = etiqueta(this, "lblMensaje");
    lblMensaje->setGeometry(420, 560, 360, 24);
    lblMensaje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each text is a pair of labels: index 0 is the text itself and index 1 a gray copy, set 3
    // pixels lower as its shadow.
    for (int i = 0; i < 2; ++i) {
        lblName[size_t(i)] = etiqueta(this, "lblName");
        lblName[size_t(i)]->setProperty("indice", i);
        lblCompany[size_t(i)] = etiqueta(this, "lblCompany");
        lblCompany[size_t(i)]->setProperty("indice", i);
    }
    lblSistema = etiqueta(this, "lblSistema");
    lblSistema->setGeometry(300, 470, 480, 40);
    lblAvisos = etiqueta(this, "lblAvisos");
    lblAvisos->setGeometry(300, 520, 480, 24);
    lblAvisos->setCursor(Qt::PointingHandCursor);
    // A plain label has no click signal, so eventFilter() watches for the mouse press.
    lblAvisos->installEventFilter(this);
    imgLogo = etiqueta(this, "imgLogo");
    Image1 = etiqueta(this, "Image1");
    btnSistema = boton(this, "btnSistema", QStyle::SP_ComputerIcon);
    btnCatalogos = boton(this, "btnCatalogos", QStyle::SP_FileDialogDetailedView);
    btnOperacion = boton(this, "btnOperacion", QStyle::SP_MediaPlay);
    btnAdministracion = boton(this, "btnAdministracion", QStyle::SP_DirIcon);
    btnMin = boton(this, "btnMin", QStyle::SP_TitleBarMinButton);
    btnExit = boton(this, "btnExit", QStyle::SP_TitleBarCloseButton);
    // The buttons show only their pictures: each names its menu when pointed at.
    const std::array<std::pair<QPushButton*, const char*>, 6> nombres = {{{btnSistema, "Configuración (Alt+S)"},
                                                                           {btnCatalogos, "Catálogos (Alt+C)"},
                                                                           {btnOperacion, "Operación (Alt+O)"},
                                                                           {btnAdministracion, "Administración (Alt+A)"},
                                                                           {btnMin, "Minimizar"},
                                                                           {btnExit, "Salir (Alt+F4)"}}};
    for (const auto& [b, texto] : nombres) {
        b->setToolTip(QString::fromUtf8(texto));
        // The accessible name drops the shortcut: "Catálogos (Alt+C)" becomes "Catálogos", and
        // "Minimizar", which has no bracket, stays whole.
        b->setAccessibleName(QString::fromUtf8(texto).section(QStringLiteral(" ("), 0, 0));
    }
    btnMin->setFixedSize(22, 22);
    btnExit->setFixedSize(22, 22);
    // The fixed size set above makes width() 800 already. The exit button starts at 770 and the 22
    // pixel wide minimize button at 746, which leaves 2 pixels between them.
    btnExit->move(width() - 30, 8);
    btnMin->move(width() - 54, 8);
    txtAvisos = new QPlainTextEdit(this);
    txtAvisos->setObjectName(QStringLiteral("txtAvisos"));
    txtAvisos->setReadOnly(true);
    txtAvisos->installEventFilter(this);

    connect(btnSistema, &QPushButton::clicked, this, [this] { desplegar(btnSistema, QStringLiteral("mnuSistema")); });
    connect(btnCatalogos, &QPushButton::clicked, this, [this] { desplegar(btnCatalogos, QStringLiteral("mnuCatalogos")); });
    connect(btnOperacion, &QPushButton::clicked, this, [this] { desplegar(btnOperacion, QStringLiteral("mnuOperacion")); });
    connect(btnAdministracion, &QPushButton::clicked, this,
            [this] { desplegar(btnAdministracion, QStringLiteral("mnuAdministracion")); });
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnExit, &QPushButton::clicked, this, &frmPrincipal::CerrarZelboQK);

    // Load.
    lblMensaje->setText(QStringLiteral("Bienvenido ") + usuario.toUpper());
    // closeEvent() passes both values to CerrarSesionPrincipal(), so what an earlier session left
    // in them must not reach this one.
    lstDataBase.clear();
    blReiniciar = false;
    lblName[0]->setText(LeerRegistro(QStringLiteral("Name"), 1));
    lblCompany[0]->setText(LeerRegistro(QStringLiteral("Company"), 1));
    Logo();
    Image1->setFixedWidth(162);
    colocarBotones();
    txtAvisos->clear();
    txtAvisos->hide();
    txtAvisos->setGeometry((width() - 523) / 2, (height() - 213) / 2, 523, 213);
    lblSistema->hide();
    // With several databases the entry's name replaces the registered name as the title. This has
    // to come before the font is fitted, because the fitting measures the final text.
    if (blMultiDB) {
        lblSistema->setText(QStringLiteral("Base de Datos: ") + stEntradaBD + QStringLiteral("\rServidor: ") + stServidor);
        lblSistema->show();
        lblName[0]->setText(stEntradaBD);
    }
    QFont f = lblName[0]->font();
    f.setPointSize(28);
    lblName[0]->setFont(f);
    lblName[0]->adjustSize();
    // Shrinks the title from 28 points in steps of 2 until it is at most 470 pixels wide, which
    // ends it at 770 in the 800 pixel window. It stops at 6 points, so an extremely long name may
    // stay wider. The label has to be resized on each pass, or width() would keep its old value
    // and the loop would run down to 6.
    while (lblName[0]->width() > 470 && f.pointSize() > 6) {
        f.setPointSize(f.pointSize() - 2);
        lblName[0]->setFont(f);
        lblName[0]->adjustSize();
    }
    const int linea = 120; // the title rule
    // Placed from the bottom up, so the text ends 10 pixels above the rule whatever its font size:
    // a label 45 high starts at 65 and ends at 110.
    lblName[0]->move(300, linea - 10 - lblName[0]->height());
    // The shadow is copied after the fitting, so that text and font match the title exactly.
    lblName[1]->setText(lblName[0]->text());
    lblName[1]->setFont(f);
    lblName[1]->adjustSize();
    lblName[1]->move(lblName[0]->x(), lblName[0]->y() + 3);
    lblName[1]->setStyleSheet(QStringLiteral("color: gray"));
    // The shadow label was created later and would lie on top, so the title has to be raised above
    // it. The company pair needs the same.
    lblName[0]->raise();
    lblCompany[1]->setText(lblCompany[0]->text());
    lblCompany[0]->setGeometry(300, linea + 6, 480, 24);
    lblCompany[1]->setGeometry(300, linea + 9, 480, 24);
    lblCompany[1]->setStyleSheet(QStringLiteral("color: gray"));
    lblCompany[0]->raise();
    lblAvisos->clear();
    lblAvisos->hide();
    AbrirDispositivos();
}

frmPrincipal::~frmPrincipal()
{
    // Clears the registration only if it is still this window's, so the late end of an old window
    // cannot remove a newer one.
    if (actual() == this) actual() = nullptr;
}

void frmPrincipal::Logo()
{
    QPixmap imagen;
    const QString preferido = LogoPreferido();
    // A preferred picture excludes the standard ones: if its file is missing or
    // EsArchivoDeBaseAbierta() reports it, no logo is shown, and the program folder is not
    // searched.
    if (!preferido.isEmpty()) {
        if (QFileInfo::exists(preferido) && !EsArchivoDeBaseAbierta(preferido)) imagen.load(preferido);
    } else {
        // Trailing separators are cut because the names below bring their own slash.
        QString carpeta = stRutaApp;
        while (carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\'))) carpeta.chop(1);
        for (const char* n : {"/Logo.gif", "/Logo.jpg", "/Logo.bmp"}) {
            const QString ruta = carpeta + QLatin1String(n);
            // The first file that exists decides, in the order gif, jpg, bmp. Even if it cannot be
            // loaded, the later ones are not tried.
            if (QFileInfo::exists(ruta)) {
                if (!EsArchivoDeBaseAbierta(ruta)) imagen.load(ruta);
                break;
            }
        }
    }
    imgLogo->setPixmap(imagen);
    imgLogo->resize(imagen.isNull() ? QSize(0, 0) : imagen.size());
    // Keeps the centre of the picture at (212, 378) for any size: one of 200 by 100 goes to (112,
    // 328). An empty picture shrinks the label to nothing.
    imgLogo->move(212 - imgLogo->width() / 2, 378 - imgLogo->height() / 2);
}

void frmPrincipal::colocarBotones()
{
    const std::array<std::pair<QPushButton*, const char*>, 4> botones = {{{btnSistema, "mnuSistema"},
                                                                           {btnCatalogos, "mnuCatalogos"},
                                                                           {btnOperacion, "mnuOperacion"},
                                                                           {btnAdministracion, "mnuAdministracion"}}};
    int n = 0;
    for (auto& [b, m] : botones) {
        QAction* a = Mnu().Entrada(QString::fromLatin1(m));
        // A top menu hidden by the rights takes its button with it; a missing entry counts as
        // hidden.
        const bool visible = a && a->isVisible();
        b->setVisible(visible);
        n += visible ? 1 : 0;
    }
    // Centres the column of 55 pixel steps on height 380. Four buttons start at 270 and stand at
    // 270, 325, 380 and 435; two start at 325.
    int arriba = int(RedondeoBancario(380.0 - 55.0 * n / 2.0));
    for (auto& [b, m] : botones) {
        // Asks isHidden() and not isVisible(), because the constructor calls this before the
        // window is shown. Until then isVisible() is false for every child, and no button would be
        // moved.
        if (b->isHidden()) continue;
        b->move(30, arriba);
        arriba += 55;
    }
}

void frmPrincipal::desplegar(QPushButton* b, const QString& menu)
{
    // The button's position is relative to this window, hence the conversion to screen
    // coordinates. popup() returns at once, and the chosen item runs later through its own signal.
    if (QMenu* m = Mnu().Menu(menu)) m->popup(mapToGlobal(QPoint(b->x() + 20, b->y() + 30)));
}


void frmPrincipal::ActualizarAvisos()
{
    // Hidden first, so each early return below, and a failed query too, leaves no outdated notice
    // on the screen.
    lblAvisos->clear();
    lblAvisos->hide();
    // The window is handed the activation back while a closing session has shut the connection.
    if (!ConexionAbierta()) return;
    // The notice follows the rights of the sbmCnCc item: a user from whom it was withheld gets no
    // count.
    QAction* cc = Mnu().Entrada(QStringLiteral("sbmCnCc"));
    if (!Permitido(cc)) return;
    try {
        // The limit is inclusive and has no lower end: on the 10th it counts cheques due up to the
        // 15th, together with those already overdue.
        const int n = ValorSql(QStringLiteral("SELECT COUNT(*) ") + kAvisos, {QDate::currentDate().addDays(5)}).toInt();
        if (n > 0) {
            lblAvisos->setText(QStringLiteral("Tiene %1 aviso(s) del sistema.").arg(n));
            lblAvisos->show();
        }
    } catch (const ErrorBaseDatos&) {
        // Without the cheque views (a database still being set up) there is simply no notice.
    }
}

// Uses the same condition and date limit as the count, but reads the data again, so the list may
// differ from the number shown if cheques changed in between.
void frmPrincipal::MostrarAvisos()
{
    txtAvisos->clear();
    QString texto;
    try {
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT NDoc, Info, FechaV, Monto, Cuentas.Nombre ") + kAvisos
                                      + QStringLiteral(" ORDER BY FechaV"),
                                  {QDate::currentDate().addDays(5)});
        bool primera = true;
        while (q.next()) {
            // The heading is written with the first row, so an empty result leaves the box empty.
            // Later rows just start a new line.
            texto += primera ? QStringLiteral("Cheques propios vencidos / por vencer en los próximos 5 días.\r\n")
                             : QStringLiteral("\r\n");
            primera = false;
            // The value numbers follow the column order of the SELECT above, so both have to
            // change together: 4 is the account name, 0 the document number. The number is padded
            // with zeros to ten places, 42 becoming 0000000042.
            texto += q.value(4).toString() + QLatin1Char('\t')
                     + QStringLiteral("%1").arg(q.value(0).toLongLong(), 10, 10, QLatin1Char('0')) + QLatin1Char('\t')
                     + FormatoFecha(LeerFecha(q.value(2)), QStringLiteral("dd/MMM/yyyy")) + QLatin1Char('\t')
                     + QStringLiteral("Q") + FormatoNumero(q.value(3).toDouble(), QStringLiteral("###,###,##0.00"))
                     + QStringLiteral("\t\t") + q.value(1).toString();
        }
    } catch (const ErrorBaseDatos&) {
    }
    // After a database error the rows read so far are still shown.
    txtAvisos->setPlainText(texto);
    txtAvisos->show();
    txtAvisos->raise();
    // The box needs the focus to go away again: eventFilter() hides it when it loses the focus or
    // receives Esc.
    txtAvisos->setFocus();
}

// The namespace has to be written out, because the bare name would mean this method and call
// itself without end.
void frmPrincipal::CerrarZelboQK() { zelbo::CerrarZelboQK(); }

// Each step holds the message, the screen to load and the progress value after it. A value of -1
// leaves the bar where it is, so Producción stays at the 90 of the step before.
const std::vector<PasoCaptura>& PasosCapturaFormularios()
{
    static const std::vector<PasoCaptura> pasos = {
        {"Capturando datos de Ventas....", "frmVentas", 5},
        {"Capturando datos de Compras....", "frmCompras", 10},
        {"Capturando datos de Ingresos....", "frmIngresos", 15},
        {"Capturando datos de Traspasos....", "frmTraspasos", 20},
        {"Capturando datos de Recibos de caja....", "frmPagoVenta", 25},
        {"Capturando datos de Cheques....", "frmCheques", 30},
        {"Capturando datos de Caja de ventas....", "frmCaja", 35},
        {"Capturando datos de Movimientos de caja....", "frmMovCaja", 40},
        {"Capturando datos de Ordenes de compra....", "frmOCompras", 45},
        {"Capturando datos de Corte de caja....", "frmCorteCaja", 50},
        {"Capturando datos de Conciliacion....", "frmConciliacion", 55},
        {"Capturando datos de Consignacion....", "frmPagoVentaConsig", 60},
        {"Capturando datos de Cuadre de vendedor....", "frmCuadreVendedor", 65},
        {"Capturando datos de Notas de débito....", "frmNotaDebitoC", 70},
        {"Capturando datos de Notas de crédito....", "frmNotaCreditoC", 80},
        {"Capturando datos de Despacho....", "frmDespacho", 90},
        {"Capturando datos de Producción....", "frmProduccion", -1},
        {"Capturando datos de Clientes....", "frmClientes", 100},
    };
    return pasos;
}

void frmPrincipal::CapturarFormularios()
{
    const std::vector<PasoCaptura>& pasos = PasosCapturaFormularios();
    Dialogos().progresoMostrar(QString());
    for (const PasoCaptura& p : pasos) {
        Dialogos().progresoMostrar(QString::fromUtf8(p.texto));
        // The screen is loaded without being shown, and stays loaded for the menu to show.
        if (QWidget* w = CargarPantalla(QString::fromLatin1(p.pantalla))) {
            // A database error is reported for its screen alone, and the loop goes on with the
            // next one.
            try {
                RegistrarFormulario(w);
            } catch (const ErrorBaseDatos& e) {
                MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Capturando Datos"));
            }
        }
        // The bar advances even when a screen could not be loaded, so it still reaches its end.
        if (p.avance >= 0) Dialogos().progresoValor(p.avance);
    }
    Dialogos().progresoCerrar();
    MostrarMensaje(QStringLiteral("Captura terminada"), Estilo::Informacion, QStringLiteral("Capturando Datos"));
}

void frmPrincipal::closeEvent(QCloseEvent* e)
{
    // Alt+F4 from the window manager leaves the way the exit button does (the kiosk asks).
    if (e->spontaneous()) {
        e->ignore();
        // Queued to run after this event has returned, so the exit does not start inside the close
        // it has just refused. The close() that code calls is not spontaneous and takes the path
        // below.
        QTimer::singleShot(0, this, &frmPrincipal::CerrarZelboQK);
        return;
    }
    // Both values are copied and the name is cleared before the session closes, so a refused close
    // leaves no file name behind for the next attempt.
    const QString archivo = lstDataBase;
    const bool reiniciar = blReiniciar;
    lstDataBase.clear();
    // On a refusal the window stays open and the restart request is dropped; otherwise a later
    // ordinary close would restart too. Accepting the event deletes the window.
    if (!CerrarSesionPrincipal(archivo, reiniciar)) {
        blReiniciar = false;
        e->ignore();
        return;
    }
    e->accept();
}

void frmPrincipal::changeEvent(QEvent* e)
{
    // The event arrives both when the window gains and when it loses the activation; the second
    // test keeps just the gain.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) ActualizarAvisos();
    QWidget::changeEvent(e);
}

void frmPrincipal::keyPressEvent(QKeyEvent* e)
{
    // Other modifier bits, such as that of the numeric keypad, are dropped so that the comparisons
    // below can be exact. Alt+Shift+S, for instance, does not count as Alt+S.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
    if (m == Qt::AltModifier) {
        switch (e->key()) {
        case Qt::Key_S: return btnSistema->click();
        case Qt::Key_C: return btnCatalogos->click();
        case Qt::Key_O: return btnOperacion->click();
        case Qt::Key_A: return btnAdministracion->click();
        // If the window system handles Alt+F4 itself, the key does not arrive here, and
        // closeEvent() leads to the same exit.
        case Qt::Key_F4: return btnExit->click();
        default: break;
        }
    }
    if (m == (Qt::AltModifier | Qt::ShiftModifier) && e->key() == Qt::Key_F2) return CapturarFormularios();
    QWidget::keyPressEvent(e);
}




bool frmPrincipal::eventFilter(QObject* o, QEvent* e)
{
    if (o == lblAvisos && e->type() == QEvent::MouseButtonPress && !lblAvisos->text().isEmpty()) {
        MostrarAvisos();
        return true;
    }
    if (o == txtAvisos) {
        // The loss of focus is not swallowed: it goes on to the text box, which has to handle it
        // too. Esc ends here.
        if (e->type() == QEvent::FocusOut) txtAvisos->hide();
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            txtAvisos->hide();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

} // namespace zelbo
