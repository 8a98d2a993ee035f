/*
 * Writes cheques in one of two modes, taken from the global byLlamada. In own use, accepting
 * validates, posts, prints and resets the screen; as a dialog for other screens it validates and
 * closes, leaving its answer in Acepto. Both modes share the fields and the balances and print
 * settings that are reloaded with the account. The functions at the end serve other screens
 * through a six-value list: account, date, number, payee, reference and amount. One shows the
 * shared dialog, the other prints from an instance of its own.
 */
#include "accounts/frmCheques.h"

#include "accounts/ListasBanco.h"
#include "core/Avisos.h"
#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoMovBanco.h"
#include "shell/PantallasMenu.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/Pantalla.h"
#include "ui/RegistroFormularios.h"
#include "ui/frmMenu.h"
#include "ui/PlantillasIniciales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>

namespace zelbo {

namespace {

const QString kTitulo = QStringLiteral("Cuentas");

QLineEdit* campo(QWidget* padre, const char* nombre, const QString& tag = QString())
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QLatin1String(nombre));
    if (!tag.isEmpty()) FijarTag(e, tag);
    return e;
}

// The cast drops the fraction, so a value of 0.5 becomes 0 and ValidarCheque treats the cheque
// number as missing.
qint64 numero(const QLineEdit* e) { return static_cast<qint64>(Val(e->text())); }

} // namespace

// Signals are connected before Inicio, so filling the lists and the amount already updates what
// depends on them. The mode is read here too, so byLlamada must be set before an instance is made.
frmCheques::frmCheques(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheques"));
    setWindowTitle(QStringLiteral("Cheques"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    dcbCuenta = ListaDatos(this, "dcbCuenta");
    FijarTag(dcbCuenta, QStringLiteral("1,3,Cuenta,0"));
    dtpFecha = new QDateEdit(QDate::currentDate(), this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    FijarTag(dtpFecha, QStringLiteral("1,3,Fecha,0;1,34,dd/mm/yy,0"));
    txtNDoc = campo(this, "txtNDoc", QStringLiteral("1,3,Cheque,0"));
    txtPago = campo(this, "txtPago", QStringLiteral("1,3,PagueseA,0"));
    txtMonto = campo(this, "txtMonto", QStringLiteral("1,35,SMMonto,0;1,25,Monto,0"));
    txtRef = campo(this, "txtRef", QStringLiteral("1,3,Referencia,0"));
    txtTLetras = campo(this, "txtTLetras", QStringLiteral("1,3,TotalenLetras,0"));
    // Nobody types here: the amount's textChanged handler fills it with the amount in words, and
    // it carries a tag like the other fields.
    txtTLetras->hide();
    dcbGastos = ListaDatos(this, "dcbGastos");
    lblGasto = new QLabel(QStringLiteral("Gasto:"), this);
    lblGasto->setObjectName(QStringLiteral("lblGasto"));
    picRef = new QLabel(this);
    picRef->setObjectName(QStringLiteral("picRef"));
    const char* nombres[] = {"Disponible:", "Compensación:", "Total:"};
    // The first three labels are captions and the last three their values, three places further
    // on: "Compensación:" is label 1 and its figure label 4.
    for (int i = 0; i < 6; ++i) {
        lblBalance[i] = new QLabel(i < 3 ? QString::fromUtf8(nombres[i]) : QString(), this);
        lblBalance[i]->setObjectName(QStringLiteral("lblBalance%1").arg(i));
    }
    chkQuib = new QCheckBox(this);
    chkQuib->setObjectName(QStringLiteral("chkQuib"));
    btnPrint = BotonBanco(this, "btnPrint", QStringLiteral("Imprimir"));
    btnAceptar = BotonBanco(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonBanco(this, "btnCancelar", QStringLiteral("Cancelar (Ctrl+Z)"));
    btnExit = BotonBanco(this, "btnExit", QStringLiteral("x"));

    g->addWidget(new QLabel(QStringLiteral("Cheques"), this), 0, 0, 1, 3);
    g->addWidget(btnExit, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), this), 1, 0);
    g->addWidget(dcbCuenta, 1, 1, 1, 2);
    g->addWidget(dtpFecha, 1, 3);
    for (int i = 0; i < 3; ++i) {
        g->addWidget(lblBalance[i], 2 + i, 0);
        g->addWidget(lblBalance[i + 3], 2 + i, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("Cheque No."), this), 5, 0);
    g->addWidget(txtNDoc, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Monto"), this), 5, 2);
    g->addWidget(txtMonto, 5, 3);
    g->addWidget(new QLabel(QStringLiteral("Páguese a"), this), 6, 0);
    g->addWidget(txtPago, 6, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Referencia"), this), 7, 0);
    g->addWidget(txtRef, 7, 1);
    g->addWidget(picRef, 7, 2);
    g->addWidget(lblGasto, 8, 0);
    g->addWidget(dcbGastos, 8, 1);
    g->addWidget(txtTLetras, 9, 0, 1, 4);
    g->addWidget(chkQuib, 10, 0);
    g->addWidget(btnPrint, 10, 1);
    g->addWidget(btnAceptar, 11, 1);
    g->addWidget(btnCancelar, 11, 2);

    connect(dcbCuenta, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { RefrescarCuenta(); });
    // No number box: callers fill it as they print amounts ("1,500.00", four decimals from a
    // purchase); what it holds is checked when it is accepted.
    connect(txtMonto, &QLineEdit::textChanged, this, [this] {
        bool enRango = false;
        // textChanged also fires for setText, so amounts filled in by callers get their words. Out
        // of range the words are emptied rather than left over from the previous amount.
        const Dinero monto = MontoDeTexto(txtMonto->text(), &enRango);
        txtTLetras->setText(enRango ? mdlPrincipal::MontoEnLetras(monto.aDouble(), QString(), true) : QString());
    });
    connect(btnAceptar, &QPushButton::clicked, this, &frmCheques::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmCheques::Cancelar);
    connect(btnExit, &QPushButton::clicked, this, &frmCheques::Salir);
    connect(btnPrint, &QPushButton::clicked, this, &frmCheques::Imprimir);
    dcbCuenta->installEventFilter(this);
    dcbGastos->installEventFilter(this);
    PrepararPantalla(this, {.arrastrarEn800x600 = true, .cualquierBoton = true, .menuVentanas = false});
    // The mode comes first, then the reset.
    TomarModo();
    Inicio();
}

void frmCheques::TomarModo()
{
    // Any value but 1 means the dialog. The copy in modo_ keeps an open screen in its mode even if
    // the global changes meanwhile.
    modo_ = byLlamada == 1 ? 1 : 0;
    dcbGastos->setVisible(usoPropio());
    lblGasto->setVisible(usoPropio());
    picRef->setVisible(!usoPropio());
    // Narrowed in own use so that the expense list fits beside the reference.
    if (usoPropio()) {
        txtRef->setFixedWidth(304);
    } else {
        // setFixedWidth sets both the minimum and the maximum, so both are released when an
        // instance goes from own use to dialog.
        txtRef->setMinimumWidth(0);
        txtRef->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// An instance can be kept and shown again in the other mode, so the global is read at each
// showing. It must therefore be right when the screen appears, not only when it is created.
void frmCheques::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    TomarModo();
}

void frmCheques::CargarListas()
{
    LlenarCuentas(dcbCuenta);
    LlenarCombo(dcbGastos, QStringLiteral("SELECT IdGasto, Gasto FROM Gastos ORDER BY IdGasto"));
    // Called directly because refilling the list need not change the index, and the balances have
    // to be read again anyway.
    RefrescarCuenta();
}

// A database error while loading the lists is shown, and the fields are reset all the same.
void frmCheques::Inicio()
{
    try {
        CargarListas();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    dtpFecha->setDate(QDate::currentDate());
    txtNDoc->setText(QStringLiteral("0"));
    txtPago->clear();
    txtRef->clear();
    txtMonto->setText(QStringLiteral("0"));
    // Clears the dialog's answer, so a caller must read it before calling this.
    Acepto = false;
}

// An unknown key leaves the previous account chosen; a caller that depends on the account has to
// compare the key afterwards. The refresh is explicit because choosing the same index emits no
// signal.
void frmCheques::ElegirCuenta(int idCuenta)
{
    const int i = dcbCuenta->findData(idCuenta);
    if (i >= 0) dcbCuenta->setCurrentIndex(i);
    RefrescarCuenta();
}

// Print settings are filed under the account's displayed text: "Banco 1" gives "Cheques\Banco 1".
// An account shown under another text has other settings.
QString frmCheques::subclave() const { return QStringLiteral("Cheques\\") + dcbCuenta->currentText(); }

void frmCheques::RefrescarCuenta()
{
    const int id = IdElegido(dcbCuenta);
    // Without an account the figures and the layout are emptied, so ImprimirDatos cannot print
    // with the previous account's layout.
    if (id == 0) {
        for (int i = 3; i < 6; ++i) lblBalance[i]->clear();
        stArchivo.clear();
        chkQuib->setText(QString());
        chkQuib->setChecked(false);
        return;
    }
    try {
        const BalancesCuenta b = LeerBalances(id);
        const QString f = FormatoMonedaCuenta(b.moneda);
        lblBalance[3]->setText(FormatoNumero(b.disponible, f));
        lblBalance[4]->setText(FormatoNumero(b.compensacion, f));
        lblBalance[5]->setText(FormatoNumero(b.total(), f));
    } catch (const ErrorBaseDatos& e) {
        // Failing to read the balances does not stop the print settings below from loading.
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    const QString sub = subclave();
    stArchivo = plantilla::PlantillaOInicial(LeerRegistro(QStringLiteral("Quib"), 3, sub), plantilla::DocumentoInicial::Cheque);
    // A layout whose file is no longer on disk counts as none.
    if (!stArchivo.isEmpty() && !QFileInfo::exists(stArchivo)) stArchivo.clear();
    stPuerto = LeerRegistro(QStringLiteral("Port"), 3, sub);
    stImpresora = LeerRegistro(QStringLiteral("Printer"), 3, sub);
    byOrientacion = LeerRegistro(QStringLiteral("Orientacion"), 3, sub).toInt();
    chkQuib->setText(QFileInfo(stArchivo).fileName());
    // Ticked whenever there is a layout; in own use, unticking it saves the cheque without
    // printing.
    chkQuib->setChecked(!chkQuib->text().isEmpty());
}

// Stops at the first failure, with a message and the focus on the field concerned.
bool frmCheques::ValidarCheque()
{
    // The cleaned text goes back into the boxes, so what is checked is also what gets stored. A
    // payee of only spaces ends up empty and is refused below.
    for (QLineEdit* e : {txtRef, txtPago}) e->setText(SinApostrofes(e->text()).trimmed());
    auto falta = [this](const QString& texto, QWidget* w) {
        MostrarMensaje(texto, Estilo::Pregunta, kTitulo);
        w->setFocus();
        return false;
    };
    if (IdElegido(dcbCuenta) == 0) return falta(QStringLiteral("Número de cuenta"), dcbCuenta);
    bool enRango = false;
    const Dinero monto = MontoDeTexto(txtMonto->text(), &enRango);
    // Zero means a missing amount only when the text was in range. Otherwise the value is not
    // relied on, and the maximum is passed to RechazoMonto in its place.
    if (enRango && monto.esCero()) return falta(QStringLiteral("Monto de Cheque"), txtMonto);
    // A cheque is never below zero nor past what the money boxes take (its words too).
    if (const QString r = RechazoMonto(enRango ? monto : Dinero::desdeDiezmilesimas(Dinero::kMaximo), QStringLiteral("Monto")); !r.isEmpty()) {
        MostrarMensaje(r, Estilo::Exclamacion, kTitulo);
        txtMonto->setFocus();
        return false;
    }
    // Inicio leaves 0 in this box, so a number has to be typed.
    if (numero(txtNDoc) == 0) return falta(QStringLiteral("Número de Cheque"), txtNDoc);
    if (txtPago->text().isEmpty()) return falta(QStringLiteral("Páguese a"), txtPago);
    return true;
}

// Checks nothing itself: Aceptar runs ValidarCheque first, which is why the amount is read here
// without its range flag.
bool frmCheques::Guardar()
{
    ChequeEmitido c;
    c.idCuenta = IdElegido(dcbCuenta);
    c.fecha = dtpFecha->date();
    c.nDoc = numero(txtNDoc);
    c.pagueseA = txtPago->text();
    c.referencia = txtRef->text();
    c.monto = MontoDeTexto(txtMonto->text());
    // Only own use shows the expense list; the dialog mode yields 0, no expense.
    c.idGasto = dcbGastos->isVisibleTo(this) || usoPropio() ? IdElegido(dcbGastos) : 0;
    try {
        PostearCheque(c);
        return true;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        // The fields keep their values, so the user can try again.
        return false;
    }
}

void frmCheques::Aceptar()
{
    if (!ValidarCheque()) return;
    // Nothing is stored in this mode. Acepto tells dialogoCheque to copy the values back to the
    // screen that asked.
    if (!usoPropio()) {
        Acepto = true;
        hide();
        done(QDialog::Accepted);
        return;
    }
    if (!Guardar()) return;
    // Only a stored cheque reaches the printer.
    if (!stArchivo.isEmpty() && chkQuib->isChecked()) ImprimirDatos();
    // The cheque is already posted at this point, so the message appears whatever the printing
    // returned.
    MostrarMensaje(QStringLiteral("Operación realizada con exito"), Estilo::Informacion, QStringLiteral("Cheques"));
    // Comes after printing, which takes its values from the screen. It also reads the balances
    // again now that the cheque is posted.
    Inicio();
    dcbCuenta->setFocus();
}

// In own use this empties the screen and stays open; as a dialog it closes with a negative answer.
void frmCheques::Cancelar()
{
    if (!usoPropio()) {
        Acepto = false;
        hide();
        done(QDialog::Rejected);
        return;
    }
    Inicio();
    dcbCuenta->setFocus();
}

// Differs from Cancelar only in own use, where it closes the screen.
void frmCheques::Salir()
{
    if (!usoPropio()) {
        Acepto = false;
        hide();
        done(QDialog::Rejected);
        return;
    }
    reject();
}

bool frmCheques::ImprimirDatos()
{
    if (stArchivo.isEmpty()) return false;
    // Copies go into the call, so whatever happens to them the members keep the account's
    // settings. A result of 0 counts as printed.
    QString archivo = stArchivo;
    QString impresora = stImpresora;
    QString papel;
    return ImprimirPlantilla(1, this, archivo, byOrientacion, 1, impresora, QString(), papel) == 0;
}

void frmCheques::Imprimir()
{
    const QString elegido = ElegirArchivoPlantilla(this);
    if (elegido.isEmpty()) return;
    const QFileInfo fi(elegido);
    const bool valido = fi.exists() && fi.isFile();
    if (!valido) {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
    } else {
        stArchivo = elegido;
        chkQuib->setText(fi.fileName());
        chkQuib->setChecked(!chkQuib->text().isEmpty());
        QPrinter impresora;
        // Giving up on the printer leaves before anything is stored; the layout just chosen then
        // lasts until the account is refreshed.
        if (!ElegirImpresora(impresora, this, QStringLiteral("dlgImpresora"))) return;
        stImpresora = impresora.printerName();
        stPuerto = impresora.outputFileName();
        // Orientation is held as 2 for landscape and 1 for portrait, stored as text and read back
        // as a number by RefrescarCuenta.
        byOrientacion = impresora.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    }
    // These four names under this subkey are the ones RefrescarCuenta reads, so both places must
    // change together.
    const QString sub = subclave();
    GuardarRegistro(QStringLiteral("Quib"), stArchivo, 3, sub);
    GuardarRegistro(QStringLiteral("Port"), stPuerto, 3, sub);
    GuardarRegistro(QStringLiteral("Printer"), stImpresora, 3, sub);
    GuardarRegistro(QStringLiteral("Orientacion"), QString::number(byOrientacion), 3, sub);
}

void frmCheques::BuscarGasto()
{
    const QString texto = dcbGastos->currentText().trimmed();
    // MatchFixedString compares whole texts without regard to case: "renta" finds "Renta" and no
    // duplicate is offered.
    const int i = texto.isEmpty() ? -1 : dcbGastos->findText(texto, Qt::MatchFixedString);
    if (i >= 0) {
        dcbGastos->setCurrentIndex(i);
    } else if (!texto.isEmpty()
               && MostrarMensaje(QStringLiteral("No Existe el Gasto desea crearlo"), Estilo::SiNo | Estilo::Pregunta,
                                 QStringLiteral("Gastos"))
                   == Respuesta::Si) {
        try {
            const int id = CrearGasto(SinApostrofes(texto));
            // The list is loaded again before choosing, because the new key is not in it yet.
            LlenarCombo(dcbGastos, QStringLiteral("SELECT IdGasto, Gasto FROM Gastos ORDER BY IdGasto"));
            ElegirId(dcbGastos, id);
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        }
    } else {
        // Nothing typed, or creation declined: selection and text are both cleared, so the cheque
        // carries no expense.
        dcbGastos->setCurrentIndex(-1);
        dcbGastos->setEditText(QString());
    }
    dcbCuenta->setFocus();
}

void frmCheques::MenuAcciones()
{
    // The case numbers follow the order of the options; any other answer does nothing.
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")})) {
    case 0: Aceptar(); break;
    case 1: Cancelar(); break;
    case 2: Salir(); break;
    default: break;
    }
}

// Consumes Enter in both lists: the account moves on to the date, the expense is looked up. Escape
// is caught here as well, before QDialog could close the window.
bool frmCheques::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && o == dcbCuenta) {
            dtpFecha->setFocus();
            return true;
        }
        if (enter && o == dcbGastos) {
            BuscarGasto();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            MenuAcciones();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmCheques::keyPressEvent(QKeyEvent* e)
{
    // Only Ctrl and Alt are compared, so Shift makes no difference, while Ctrl+Alt+Z does not
    // cancel because both bits are set.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) Aceptar();
    else if (e->key() == Qt::Key_Z && mods == Qt::ControlModifier) Cancelar();
    else if (e->key() == Qt::Key_F4 && mods == Qt::AltModifier) Salir();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QDialog::keyPressEvent(e);
}

namespace {

/// The one instance the purchase and payables screens share; they unload it when they close.
frmCheques* dialogoCompartido()
{
    // Gives null when no screen is returned or it is of another type; the caller checks for it.
    return qobject_cast<frmCheques*>(CargarPantalla(QStringLiteral("frmCheques")));
}

// Fills the shared dialog from the list, shows it and writes the values back if accepted. A short
// list is padded to six: one of two values gains four empty ones. The account in the first place
// is not read on the way in, only returned.
bool dialogoCheque(QVariantList& Datos)
{
    frmCheques* f = dialogoCompartido();
    if (!f) return false;
    while (Datos.size() < 6) Datos << QVariant();
    // Set before TomarModo and before showing, since showEvent reads it again.
    byLlamada = 0;
    f->TomarModo();
    f->Acepto = false;
    const QDate fecha = LeerFecha(Datos.at(1));
    f->dtpFecha->setDate(fecha.isValid() ? fecha : QDate::currentDate());
    f->txtNDoc->setText(TextoValor(Datos.at(2)));
    f->txtMonto->setText(TextoValor(Datos.at(5)));
    f->txtRef->setText(Datos.at(4).toString());
    f->txtPago->setText(Datos.at(3).toString());
    MostrarModal(*f);
    // Read before Inicio, which resets it.
    const bool acepto = f->Acepto;
    if (acepto) {
        // Written only on acceptance, so after a cancel the values the caller passed in are
        // unchanged.
        Datos[0] = QString::number(IdElegido(f->dcbCuenta));
        Datos[1] = f->dtpFecha->date();
        Datos[2] = f->txtNDoc->text();
        Datos[3] = f->txtPago->text();
        Datos[4] = f->txtRef->text();
        Datos[5] = MontoDeTexto(f->txtMonto->text()).aVariant();
    }
    // Leaves the shared instance empty for the next caller.
    f->Inicio();
    return acepto;
}

// Prints from a separate instance that is never shown, so a cheque being typed in the shared
// dialog is not disturbed.
bool imprimirCheque(const QVariantList& Datos)
{
    if (Datos.size() < 6) return false;
    // The constructor takes its mode from the global, which is lent the dialog value for that
    // moment and then put back.
    const quint8 anterior = byLlamada;
    byLlamada = 0;
    frmCheques f;
    byLlamada = anterior;
    f.ElegirCuenta(Datos.at(0).toInt());
    // ElegirCuenta keeps the earlier choice when the key is not listed; going on would print with
    // another account's layout.
    if (IdElegido(f.dcbCuenta) != Datos.at(0).toInt()) return false;
    f.dtpFecha->setDate(LeerFecha(Datos.at(1)));
    f.txtNDoc->setText(TextoValor(Datos.at(2)));
    f.txtPago->setText(Datos.at(3).toString());
    f.txtRef->setText(Datos.at(4).toString());
    // An amount of 1500 is written as "1,500.00", and setting it also fills in the words that
    // accompany it.
    f.txtMonto->setText(FormatoNumero(Dinero::desdeVariant(Datos.at(5)), QStringLiteral("#,##0.00")));
    return f.ImprimirDatos();
}

} // namespace

// Both functions have internal linkage, so other code reaches them only through this registration.
void RegistrarDialogosCheque()
{
    RegistrarDialogoCheque(dialogoCheque);
    RegistrarImprimirCheque(imprimirCheque);
}

} // namespace zelbo
