/*
 * Runs the modal dialog in which a client note is entered, looked up, saved or deleted, taking the
 * steps that differ between notes as functions from its callers. The constructor builds the
 * controls and the shortcuts; Terminar must follow, as it installs the event filter, reads the
 * print template and calls Inicio. The flags lblNuevo, lblEditar and lblSave carry the state:
 * typing raises lblSave, and AceptarCredito goes no further without it. SegundoPlano changes the
 * ending, so that accepting closes the dialog without saving and leaving it sets Cancelo.
 */
#include "accounts/PantallaNota.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "posting/Ensayo.h"
#include "posting/PosteoSql.h"
#include "posting/Reintento.h"
#include "purchasing/DocumentoPlantilla.h"
#include "schema/Codigos.h"
#include "ui/CampoNumero.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo {

PantallaNota::PantallaNota(const QString& nombre, const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The document frame's title row, for a modal dialog.
    QLabel* lblCompany[2];
    QLabel* lblName[2];
    for (int i = 0; i < 2; ++i) {
        lblCompany[i] = Rotulo(this, i ? "lblCompany1" : "lblCompany0", titulo);
        lblName[i] = Rotulo(this, i ? "lblName1" : "lblName0", QString());
    }
    lblCompany[1]->hide(); // the shadows follow their labels; they are not drawn
    lblName[1]->hide();
    PonerNombreEmpresa(lblName[0], lblName[1]);
    auto* btnMin = Boton(this, "btnMin", QStringLiteral("_"));
    btnExt = Boton(this, "btnExt", QStringLiteral("x"));
    auto* raiz = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(lblCompany[0]);
    fila->addWidget(lblName[0], 1);
    fila->addWidget(btnMin);
    fila->addWidget(btnExt);
    raiz->addLayout(fila);
    auto* subtitulo = new QHBoxLayout;
    subtitulo->addWidget(Rotulo(this, "lblSubtitulo", QStringLiteral("Clientes")), 1);
    lblManuales = Rotulo(this, "lblManuales", QStringLiteral("MANUALES"));
    subtitulo->addWidget(lblManuales);
    raiz->addLayout(subtitulo);
    cuerpo = new QGridLayout;
    raiz->addLayout(cuerpo);

    txtNum = Control<QLineEdit>(this, "txtNum", "1,3,NDoc,0");
    CampoNumeroDocumento(txtNum);
    txtCliente = Control<QLineEdit>(this, "txtCliente", "1,3,Cliente,0");
    txtNit = Control<QLineEdit>(this, "txtNit", "1,3,Nit,0");
    dtpFecha = Control<QDateEdit>(this, "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtMonto = Control<QLineEdit>(this, "txtMonto", "1,25,Monto,0;1,35,SMMonto,0");
    CampoNumero(txtMonto, 13, 2);
    txtLiquidado = Control<QLineEdit>(this, "txtLiquidado", "1,3,Liquidado,0");
    // Display only: it takes no typing and no focus, so moving on with Enter skips it.
    txtLiquidado->setReadOnly(true);
    txtLiquidado->setFocusPolicy(Qt::NoFocus);
    txtLiquidado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtRazon = Control<QLineEdit>(this, "txtRazon", "1,3,Razón,0");
    txtRazon->setMaxLength(500);
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnEliminar = Boton(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    // Enter in a field never presses a button of the dialog.
    for (QPushButton* b : {btnMin, btnExt, btnPrint, btnAceptar, btnCancelar, btnEliminar}) b->setAutoDefault(false);

    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnExt, &QPushButton::clicked, this, [this] { btnExt_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    // textEdited fires for typing and not for setText, so filling the fields from code leaves
    // lblSave alone. Amount and reason raise it only while a note is being edited; the number,
    // below, does so for a new note too.
    for (QLineEdit* e : {txtMonto, txtRazon})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (lblEditar) lblSave = true;
        });
    connect(txtNum, &QLineEdit::textEdited, this, [this] {
        if (lblEditar || lblNuevo) lblSave = true;
    });

    teclas.al(Qt::Key_F10, [this] {
        if (btnAceptar->isEnabled()) btnAceptar_Click();
    });
    teclas.al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); });
    teclas.al(Qt::Key_D, Qt::ControlModifier, [this] {
        if (!SegundoPlano) btnEliminar_Click();
    });
    teclas.al(Qt::Key_F4, Qt::AltModifier, [this] { btnExt_Click(); });
    teclas.al(Qt::Key_Escape, [this] { MenuAcciones(); });
}

// Defined here, where DocumentoPlantilla is a complete type, as unique_ptr needs in order to
// delete it.
PantallaNota::~PantallaNota() = default;

// Call it once the derived screen's controls exist: findChildren sees only the widgets present
// now, and eventFilter does not pick up later ones. Controls added afterwards would miss the
// shortcuts and the Enter handling.
void PantallaNota::Terminar(bool copias)
{
    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    documento_ = std::make_unique<compras::DocumentoPlantilla>(this, chkQuib);
    documento_->Leer(windowTitle(), copias);
    Inicio();
}

void PantallaNota::IniciarNota(const QString& tabla)
{
    txtCliente->clear();
    try {
        txtNum->setText(QString::number(notas::ProponerNumero(tabla)));
    } catch (const ErrorBaseDatos& e) {
        // A failure to propose a number is shown and leaves the box empty, but the rest of the
        // reset still runs.
        txtNum->clear();
        MostrarError(e);
    }
    lblCargado = false;
    txtMonto->setText(QStringLiteral("0.00"));
    txtLiquidado->setText(QStringLiteral("0.00"));
    txtRazon->clear();
    txtCliente->setReadOnly(false);
    txtNum->setReadOnly(false);
    // In background use an id already set survives the reset; GuardarCredito then works under that
    // movement and does not register another.
    if (!SegundoPlano) llnIdMov = 0;
    // No mode is chosen after a reset: the note is neither new nor being edited, and there is
    // nothing to save.
    lblSave = lblNuevo = lblEditar = false;
    llnIdCliente = 0;
    btnEliminar->setEnabled(false);
    btnAceptar->setEnabled(true);
    dtpFecha->setDate(QDate::currentDate());
}

void PantallaNota::PonerCliente(const QVariant& idCliente)
{
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdCliente, Nombres, Apellidos, Nit FROM Clientes WHERE IdCliente = ?"), {idCliente});
    // An id without a client leaves the fields and llnIdCliente as they were. Database errors pass
    // to the caller.
    if (!c.next()) return;
    llnIdCliente = c.value(0).toInt();
    txtCliente->setText(c.value(1).toString() + QLatin1Char(' ') + c.value(2).toString());
    txtNit->setText(c.value(3).toString());
}

// `d` is a copy that arrives with the values this method does not read from the screen, such as
// idDoc, liquidado and saldoAFavor; the fields overwrite the rest. Returns true when `reglas`
// finds nothing wrong, otherwise shows its message and returns false. Database errors from the
// rules are left to the caller.
bool PantallaNota::Validar(notas::DatosNota d, notas::FallaNota (*reglas)(notas::DatosNota&))
{
    d.cliente = txtCliente->text();
    d.idCliente = llnIdCliente;
    d.nDoc = EnteroDeCampo(txtNum);
    d.razon = txtRazon->text();
    try {
        d.monto = Dinero::desdeTexto(txtMonto->text().trimmed());
    } catch (const ErrorMonto&) {
        // Past what money holds, so past what the box takes: the checks say so.
        d.monto = Dinero::desdeDiezmilesimas(Dinero::kMaximo);
    }
    const notas::FallaNota f = reglas(d);
    // The rules clean both texts in place, so they are written back even when a check fails; the
    // screen then shows what was checked.
    txtCliente->setText(d.cliente);
    txtRazon->setText(d.razon);
    if (!f) return true;
    MostrarMensaje(f.mensaje, f.estilo, f.titulo);
    // An empty or unknown control name leaves the focus where it is.
    if (QWidget* w = f.foco.isEmpty() ? nullptr : findChild<QWidget*>(f.foco)) w->setFocus();
    return false;
}

void PantallaNota::MostrarError(const ErrorBaseDatos& e)
{
    MostrarMensaje(posteo::TextoError(e), Estilo::Critico, QStringLiteral("Error"));
}

// Returns the id of the note with the typed number; when there is none, the user picks from a
// list, and -1 means nothing was picked.
int PantallaNota::BuscarNota(const QString& sql, const QVariantList& valores, quint8 lista)
{
    const qint64 numero = EnteroDeCampo(txtNum);
    // The number is bound first, ahead of `valores`, so the first placeholder of `sql` must be the
    // note number.
    const int id = ValorSql(sql, QVariantList{numero} + valores).toInt();
    if (id != 0) return id;
    const QString tecleado = txtNum->text();
    QString texto = QString::number(numero);
    int elegida = -1;
    txtNum->setText(BuscarEnLista(lista, elegida, texto));
    // Without a choice the user's own text comes back, exactly as typed.
    if (elegida == -1) txtNum->setText(tecleado);
    return elegida;
}

// `eliminar` is handed to posteo::Ensayar before the question and called again after a yes, so it
// must bear being run twice. Its errors become messages here, with a caption that `titulo` picks
// from the error.
void PantallaNota::EliminarNota(const QString& clase, const std::function<void(const QString&)>& eliminar,
                                const std::function<QString(const ErrorBaseDatos&)>& titulo)
{
    if (!btnEliminar->isEnabled()) return;
    // Read once, so the trial, the question and the deletion all concern the same number.
    const QString numero = QString::number(EnteroDeCampo(txtNum));
    const auto intentar = [&](const std::function<void()>& paso) {
        try {
            paso();
            return true;
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.descripcion, Estilo::Critico, titulo(e));
            return false;
        }
    };
    // What would refuse the deletion is said before anything is asked.
    if (!intentar([&] { posteo::Ensayar([&] { eliminar(numero); }); })) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar la nota de ") + clase + QStringLiteral("\rNo. ") + numero,
                       Estilo::SiNo + Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    // Inicio runs inside the guarded step, so a database error from it is reported the same way
    // and the focus stays put.
    if (!intentar([&] {
            eliminar(numero);
            Inicio();
        }))
        return;
    txtNum->setFocus();
}

void PantallaNota::Guardada(const QString& mensaje, const QString& titulo)
{
    MostrarMensaje(mensaje, Estilo::Informacion, titulo);
    Inicio();
    txtNum->setFocus();
}

// Saves a new note or changes an existing one, as lblNuevo says, in one transaction with its
// movement. Database errors that outlast the retries reach the caller.
void PantallaNota::GuardarCredito(int& idDoc, const notas::NotaCredito& n)
{
    const QString d = (lblNuevo ? QStringLiteral("Creación de Nota de Crédito ") : QStringLiteral("Actualización de Nota de Crédito "))
                      + QStringLiteral(" No. ") + QString::number(n.nDoc);
    posteo::ReintentarSiChoca([&] {
        Transaccion t;
        // Both ids stay in locals until the commit, so each attempt starts from unchanged members.
        // If llnIdMov is 0 and a first attempt registers movement 41 but then clashes, llnIdMov is
        // still 0 and the next attempt registers its own, instead of using one that was never
        // committed.
        int idMov = llnIdMov;
        if (idMov == 0) idMov = posteo::RegistrarMovimiento(QString::fromLatin1(codigos::CodigosTablasMov::Notas), d);
        int id = idDoc;
        if (lblNuevo) id = notas::GuardarNotaCredito(idMov, n);
        else notas::CambiarNotaCredito(idDoc, n);
        t.confirmar();
        llnIdMov = idMov;
        idDoc = id;
    });
}

void PantallaNota::AceptarCredito(const QString& quien, QWidget* campo, const std::function<bool()>& validar,
                                  const std::function<void()>& guardar)
{
    // With nothing to save, the focus just returns to `campo`; only background use also explains
    // why. It asks for the note number when a new note already has text in `campo`, and shows
    // `quien` otherwise. The text is read as a Qt property because `campo` is a plain QWidget.
    if (!lblSave) {
        if (SegundoPlano)
            MostrarMensaje(campo->property("text").toString().trimmed().isEmpty() || !lblNuevo
                               ? quien
                               : QStringLiteral("¿Número de Nota de Crédito?"),
                           Estilo::Informacion, QStringLiteral("Nota de Crédito"));
        campo->setFocus();
        return;
    }
    try {
        if (!validar()) return;
        // The checks have passed, but `guardar` is not called: the caller gets an accepted dialog.
        // It is hidden first because closeEvent takes the closing of a visible one as a cancel.
        if (SegundoPlano) {
            hide();
            accept();
            return;
        }
        guardar();
    } catch (const ErrorBaseDatos& e) {
        // Nothing is reset on an error, so what was typed remains for another try.
        MostrarError(e);
        return;
    }
    Guardada(QStringLiteral("Nota de Crédito ingresada con éxito."), QStringLiteral("Nota de Crédito"));
}

// In background use this ends the dialog as rejected; otherwise the screen stays open and starts
// over.
void PantallaNota::btnCancelar_Click()
{
    if (SegundoPlano) {
        Cancelo = true;
        hide();
        reject();
        return;
    }
    Inicio();
    if (focoCancelar) focoCancelar->setFocus();
    btnAceptar->setEnabled(true);
}

void PantallaNota::btnExt_Click()
{
    if (!SegundoPlano) {
        close();
        return;
    }
    Cancelo = true;
    hide();
    reject();
}

void PantallaNota::btnPrint_Click() { documento_->Imprimir(1); }

void PantallaNota::MenuAcciones()
{
    QVariantList textos{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    // Eliminar is offered only while its button is enabled, so positions shift: option 2 is
    // Eliminar with it and Salir without. The choice is therefore matched by its text and not by
    // its index.
    if (btnEliminar->isEnabled()) textos << QStringLiteral("Eliminar");
    textos << QStringLiteral("Salir");
    const int opcion = ElegirOpcion(this, textos);
    if (opcion < 0) return;
    const QString elegida = textos.value(opcion).toString();
    if (elegida == QLatin1String("Aceptar")) btnAceptar_Click();
    else if (elegida == QLatin1String("Cancelar")) btnCancelar_Click();
    else if (elegida == QLatin1String("Eliminar")) btnEliminar_Click();
    else btnExt_Click();
}

// A key goes first to the shortcuts, then, if it is Enter, to Enter(o), and last to moving the
// focus. Each step that uses the key ends the handling.
bool PantallaNota::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (teclas.atender(k)) return true;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        try {
            if (enter && Enter(o)) return true;
        } catch (const ErrorBaseDatos& err) {
            MostrarError(err);
            // The key is consumed after an error too, so the focus does not leave the field that
            // caused it.
            return true;
        }
        // dtpFecha is left out, so Down there still steps the date.
        const bool campo = o == txtNum || o == txtNit || o == txtCliente || o == txtMonto || o == txtRazon;
        if (campo && (k->key() == Qt::Key_Down || enter)) {
            focusNextChild();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // A dialog taking the focus is not the user leaving the field.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        // A client text left behind while no note is new or being edited belongs to nothing, so it
        // is cleared.
        if (o == txtCliente && !lblNuevo && !lblEditar && SalioDelCampo(e, txtCliente)) txtCliente->clear();
        // Once the user leaves the number of a note being edited, it is locked; IniciarNota
        // unlocks it.
        if (o == txtNum && lblEditar && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) txtNum->setReadOnly(true);
    }
    return QDialog::eventFilter(o, e);
}

void PantallaNota::keyPressEvent(QKeyEvent* e)
{
    if (!teclas.atender(e)) QDialog::keyPressEvent(e);
}

void PantallaNota::closeEvent(QCloseEvent* e)
{
    // Closing the visible window in background use counts as cancelling. A close event that comes
    // after hide(), as on the accepting path, does not set Cancelo.
    if (SegundoPlano && isVisible()) Cancelo = true;
    QDialog::closeEvent(e);
}

} // namespace zelbo
