/*
 * Two modal dialogs work on a Quib: frmDForm1 edits its sheet height, width and multiple-sheet
 * flag, and frmDForm2 adds an element, changes a text or picks a form, according to a kind number.
 * frmDForm2 is built with its inputs hidden, so tipo() has to be called before it is shown; it
 * fills the list and notes the kind on btnAceptar, where btnAceptar_Click reads it back. In both,
 * Enter runs btnAceptar_Click and Esc rejects, and the Quib is changed only on accepting.
 */
#include "config/DialogosQuib.h"

#include "config/Quib.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/mdlPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo::config {

bool TeclaNumerica(const QString& actual, const QString& tecleado)
{
    // The key is tried at the end of the text, behind a 0 that lets a number start with a point:
    // "." alone is tested as "0.", which converts, while a second point, "01.5.", or a minus sign,
    // "0-", does not.
    bool ok = false;
    (QStringLiteral("0") + actual + tecleado).toDouble(&ok);
    return ok;
}

namespace {

QString cms(double v) { return QString::number(v, 'f', 2); }

void prepararVentana(QDialog* d, const char* nombre, const QString& titulo)
{
    d->setObjectName(QLatin1String(nombre));
    d->setWindowTitle(titulo);
    d->setModal(true);
    estilo::PrepararVentanaDialogo(d, estilo::kFondoDialogo);
}

// Enter presses Aceptar, Esc closes without changes.
template <typename F> bool teclaDialogo(QDialog* d, QKeyEvent* e, F aceptar)
{
    // Key_Return is the main key and Key_Enter the one on the keypad. The answer true means the
    // key was used.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        aceptar();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        d->reject();
        return true;
    }
    return false;
}

} // namespace

// ---- frmDForm1 ----------------------------------------------------------------------------------

frmDForm1::frmDForm1(Quib* quib, QWidget* parent) : estilo::DialogoTeclas(parent), quib_(quib)
{
    prepararVentana(this, "frmDForm1", QStringLiteral("Configuración de documento"));
    auto* marco = new QGroupBox(QStringLiteral("Dimensiones"), this);
    auto* g = new QGridLayout(marco);
    txtAlto = new QLineEdit(marco);
    txtAlto->setObjectName(QStringLiteral("txtAlto"));
    txtAncho = new QLineEdit(marco);
    txtAncho->setObjectName(QStringLiteral("txtAncho"));
    g->addWidget(new QLabel(QStringLiteral("Alto:"), marco), 0, 0);
    g->addWidget(txtAlto, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("cms"), marco), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Ancho:"), marco), 1, 0);
    g->addWidget(txtAncho, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("cms"), marco), 1, 2);
    chkMHojas = new QCheckBox(QStringLiteral("Multiples Hojas"), this);
    chkMHojas->setObjectName(QStringLiteral("chkMHojas"));
    btnAceptar = estilo::BotonPlano(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    btnCancelar = estilo::BotonPlano(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addWidget(marco);
    v->addWidget(chkMHojas);
    v->addLayout(botones);
    txtAlto->setText(cms(quib_->AltoHoja()));
    txtAncho->setText(cms(quib_->AnchoHoja()));
    chkMHojas->setChecked(quib_->MultiplesHojas());
    connect(btnAceptar, &QPushButton::clicked, this, &frmDForm1::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    txtAlto->installEventFilter(this);
    txtAncho->installEventFilter(this);
    leerTeclasPrimero();
    estilo::Centrar(this);
}

bool frmDForm1::eventFilter(QObject* o, QEvent* e)
{
    if ((o == txtAlto || o == txtAncho) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Backspace, arrows and shortcuts such as Ctrl+V carry no printable text and go through.
        // Pasted text is not checked here, so btnAceptar_Click converts the whole field again.
        if (!t.isEmpty() && t.at(0).isPrint() && !TeclaNumerica(static_cast<QLineEdit*>(o)->text(), t)) return true;
    }
    return estilo::DialogoTeclas::eventFilter(o, e);
}

bool frmDForm1::atenderTecla(QKeyEvent* e) { return teclaDialogo(this, e, [this] { btnAceptar_Click(); }); }

void frmDForm1::btnAceptar_Click()
{
    // A blank side or one below a centimetre keeps the page's side as it was.
    bool ok = false;
    const double alto = txtAlto->text().trimmed().toDouble(&ok);
    if (ok && alto >= 1) quib_->setAltoHoja(alto);
    const double ancho = txtAncho->text().trimmed().toDouble(&ok);
    if (ok && ancho >= 1) quib_->setAnchoHoja(ancho);
    quib_->setMultiplesHojas(chkMHojas->isChecked());
    accept();
}

// ---- frmDForm2 ----------------------------------------------------------------------------------

const QStringList& frmDForm2::FormatosFecha()
{
    // tipo() preselects an entry by its position, so adding or moving formats before dd/mm/yy
    // changes the default.
    static const QStringList f = {
        QStringLiteral("d"), QStringLiteral("dd"), QStringLiteral("dddd"), QStringLiteral("m"), QStringLiteral("mm"),
        QStringLiteral("MMMM"), QStringLiteral("yy"), QStringLiteral("yyyy"), QStringLiteral("d-MMM-yy"),
        QStringLiteral("dd-MMM-yy"), QStringLiteral("d-MMM-yyyy"), QStringLiteral("dd-MMM-yyyy"),
        QStringLiteral("d/mm/yy"), QStringLiteral("dd/mm/yy"), QStringLiteral("d/mm/yyyy"), QStringLiteral("dd/mm/yyyy"),
        QStringLiteral("h:mm"), QStringLiteral("hh:mm"), QStringLiteral("h:mm:ss"), QStringLiteral("hh:mm:ss"),
        QStringLiteral("H:mm"), QStringLiteral("HH:mm"), QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm:ss"),
        QStringLiteral("d/mm/yy hh:mm"), QStringLiteral("dd/mm/yyyy hh:mm")};
    return f;
}

frmDForm2::frmDForm2(Quib* quib, double& lsgIdForm, QString& pstTexto, QWidget* parent)
    : estilo::DialogoTeclas(parent), quib_(quib), lsgIdForm_(lsgIdForm), pstTexto_(pstTexto)
{
    prepararVentana(this, "frmDForm2", QStringLiteral("Datos enlazados"));
    lblFormato = new QLabel(QStringLiteral("Formato:"), this);
    cmbLista = new QComboBox(this);
    cmbLista->setObjectName(QStringLiteral("cmbLista"));
    cmbLista->setEditable(false);
    txtTexto = new QLineEdit(this);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    txtTexto->setAlignment(Qt::AlignCenter);
    txtTexto->setMaxLength(200);
    btnAceptar = estilo::BotonPlano(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    btnCancelar = estilo::BotonPlano(this, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    auto* fila = new QHBoxLayout;
    fila->addWidget(lblFormato);
    fila->addWidget(cmbLista, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnCancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fila);
    v->addWidget(txtTexto);
    v->addLayout(botones);
    // Each kind works with either the list or the text field; tipo() shows the one it needs.
    lblFormato->hide();
    cmbLista->hide();
    txtTexto->hide();
    connect(btnAceptar, &QPushButton::clicked, this, &frmDForm2::btnAceptar_Click);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    leerTeclasPrimero();
    estilo::Centrar(this);
}

bool frmDForm2::atenderTecla(QKeyEvent* e) { return teclaDialogo(this, e, [this] { btnAceptar_Click(); }); }

// Keeps the code, control and index texts in step with the rows of the list: codes 7, 9 and 12
// make lstCodigos "7,9,12,", and the second row is field 2. The values must contain no comma
// themselves.
void frmDForm2::agregar(const QString& entrada, const QString& codigo, const QString& control, const QString& indice)
{
    cmbLista->addItem(entrada);
    lstCodigos += codigo + QLatin1Char(',');
    if (!control.isNull()) {
        lstControles += control + QLatin1Char(',');
        lstIndices += indice + QLatin1Char(',');
    }
}

void frmDForm2::tipo(quint8 byTipo)
{
    cmbLista->clear();
    lstCodigos.clear();
    lstControles.clear();
    lstIndices.clear();
    // btnAceptar_Click has no argument for the kind, so it travels as text in this property.
    btnAceptar->setProperty("Tag", QString::number(byTipo));
    const auto mostrarLista = [&](const QString& titulo) {
        setWindowTitle(titulo);
        lblFormato->show();
        cmbLista->show();
    };
    switch (byTipo) {
    case 0: {
        mostrarLista(QStringLiteral("Formularios"));
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdForm, Nombre FROM Forms WHERE Form <> ? ORDER BY Nombre"),
                                  {QStringLiteral("Form")});
        while (q.next()) agregar(q.value(1).toString(), q.value(0).toString());
        break;
    }
    case 1:
        setWindowTitle(QStringLiteral("Nuevo texto"));
        txtTexto->clear();
        txtTexto->show();
        break;
    case 2:
        mostrarLista(QStringLiteral("Fecha/Hora"));
        // The format text itself is handed to the Quib, so these entries need no codes. Position
        // 13, counted from 0, is dd/mm/yy.
        cmbLista->addItems(FormatosFecha());
        cmbLista->setCurrentIndex(13);
        break;
    case 3:
    case 4: {
        const bool datos = byTipo == 3;
        mostrarLista(datos ? QStringLiteral("Datos relacionados") : QStringLiteral("Listas relacionadas"));
        const QString sql = datos ? QStringLiteral("SELECT Tipo, Control, Caption, Indice FROM DatosR WHERE IdForm = ? ORDER BY Caption")
                                  : QStringLiteral("SELECT Tipo, Control, Caption, Columna FROM ListasR WHERE IdForm = ? ORDER BY Caption");
        // The form's key is held as a double and rounded to a whole number for the query. Both
        // queries return four columns in the same order, the last being Indice or Columna, so one
        // loop serves both.
        QSqlQuery q = EjecutarSql(sql, {qRound(lsgIdForm_)});
        while (q.next())
            agregar(q.value(2).toString(), q.value(0).toString(), q.value(1).toString(), q.value(3).toString());
        break;
    }
    case 5:
        setWindowTitle(QStringLiteral("Modificar texto"));
        txtTexto->setText(pstTexto_);
        txtTexto->show();
        break;
    default:
        break;
    }
    // An empty result leaves no row selected, and accepting then changes nothing.
    if (byTipo == 0 || byTipo == 3 || byTipo == 4) cmbLista->setCurrentIndex(cmbLista->count() > 0 ? 0 : -1);
}

void frmDForm2::btnAceptar_Click()
{
    const int k = btnAceptar->property("Tag").toString().toInt();
    // Rows count from 0 and the fields of the comma lists from 1. If tipo() was never called the
    // property is missing, k is 0 and the empty list leaves elegido false, so nothing is chosen.
    const int n = cmbLista->currentIndex() + 1;
    const bool elegido = cmbLista->currentIndex() >= 0;
    const QString texto = txtTexto->text();
    switch (k) {
    case 0:
        if (elegido) lsgIdForm_ = Val(mdlPrincipal::ObtenerCampo(lstCodigos, QStringLiteral(","), n));
        break;
    case 1:
        // Text of blanks alone adds nothing; other text goes in as typed, outer blanks included.
        if (!texto.trimmed().isEmpty()) quib_->AgregarElemento(1, 1, 1, QStringLiteral("x"), 0, texto);
        break;
    case 2:
        if (elegido) quib_->AgregarElemento(1, 1, 4, QStringLiteral("x"), 0, cmbLista->currentText());
        break;
    case 3:
    case 4:
        // Kind 3 passes 1 and kind 4 passes 2 as first argument; code, control and index are taken
        // for the same row as the caption.
        if (elegido)
            quib_->AgregarElemento(k == 3 ? 1 : 2, 2, int(Val(mdlPrincipal::ObtenerCampo(lstCodigos, QStringLiteral(","), n))),
                                   mdlPrincipal::ObtenerCampo(lstControles, QStringLiteral(","), n),
                                   int(Val(mdlPrincipal::ObtenerCampo(lstIndices, QStringLiteral(","), n))),
                                   cmbLista->currentText());
        break;
    case 5:
        if (!texto.trimmed().isEmpty()) {
            quib_->setTextoElemento(texto);
            // The new text also goes to pstTexto_, from which tipo(5) takes the starting text.
            pstTexto_ = texto;
        }
        break;
    default:
        break;
    }
    // The dialog ends as accepted even when nothing was chosen or the text was blank, so the
    // result alone does not tell the caller that something changed.
    accept();
}

} // namespace zelbo::config
