#include "accounts/frmECaja.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/MontoTecleado.h"
#include "core/Globales.h"
#include "posting/NumeroTecleado.h"
#include "posting/Numeracion.h"
#include "posting/PosteoCaja.h"
#include "sales/CajasPago.h"
#include "ui/CampoNumero.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/ListasCatalogo.h"
#include "ui/Pantalla.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo {

namespace {
const QString kCajas = QStringLiteral("Cajas");

QPointer<frmECaja>& compartido()
{
    static QPointer<frmECaja> f;
    return f;
}

/// Whether the caller left an element empty (keep what the dialog shows).
bool vacio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }
} // namespace

frmECaja::frmECaja(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmECaja"));
    setWindowTitle(QStringLiteral("Egreso de Caja"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setProperty("Tag", QString::number(byLlamada));
    auto* g = new QGridLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Egreso de Caja"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    g->addWidget(titulo, 0, 0, 1, 3);
    btnExit = new QPushButton(QStringLiteral("x"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    g->addWidget(btnExit, 0, 3);
    for (int i = 0; i < 2; ++i) {
        lblBalance[i] = new QLabel(QStringLiteral("Balance"), this);
        lblBalance[i]->setObjectName(QStringLiteral("lblBalance"));
    }
    g->addWidget(lblBalance[0], 1, 0, 1, 4);
    g->addWidget(lblBalance[1], 1, 0, 1, 4);
    lblBalance[1]->lower();
    g->addWidget(new QLabel(QStringLiteral("Caja"), this), 2, 0);
    dcbCaja = new QComboBox(this);
    dcbCaja->setObjectName(QStringLiteral("dcbCaja"));
    g->addWidget(dcbCaja, 2, 1, 1, 3);
    dtpFecha = new QDateEdit(QDate::currentDate(), this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(dtpFecha, 3, 0);
    dcbDocRg = new QComboBox(this);
    dcbDocRg->setObjectName(QStringLiteral("dcbDocRg"));
    g->addWidget(dcbDocRg, 3, 1, 1, 2);
    txtDocRg = new QLineEdit(this);
    txtDocRg->setObjectName(QStringLiteral("txtDocRg"));
    txtDocRg->setProperty("Tag", QStringLiteral("1,3,Recibo"));
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número"));
    g->addWidget(txtDocRg, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Descripción"), this), 4, 0);
    txtDescrip = new QLineEdit(this);
    txtDescrip->setObjectName(QStringLiteral("txtDescrip"));
    g->addWidget(txtDescrip, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Monto"), this), 5, 0);
    txtMonto = new QLineEdit(this);
    txtMonto->setObjectName(QStringLiteral("txtMonto"));
    // Cents, as the cash line stores and shows them.
    CampoNumero(txtMonto, 13, 2, QStringLiteral("Monto"));
    g->addWidget(txtMonto, 5, 1);
    btnAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancelar (Ctrl+Z)"));
    g->addWidget(btnAceptar, 6, 2);
    g->addWidget(btnCancelar, 6, 3);
    for (QPushButton* b : {btnAceptar, btnCancelar, btnExit}) b->setAutoDefault(false);

    OpcionesPantalla o;
    o.arrastrarEn800x600 = true;
    o.cualquierBoton = true;
    o.menuVentanas = false;
    PrepararPantalla(this, o);

    connect(dcbCaja, &QComboBox::currentIndexChanged, this, [this] { MostrarBalance(); });
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { documentoCambiado(); });
    // Whatever the user types is his number, even the proposal's own digits.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_ = 0; });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] {
        if (property("Tag").toString() == QLatin1String("1")) deleteLater();
        reject();
    });
    CargarListasEgreso();
    // The dialog is kept for the next payment: a receipt type made meanwhile is offered there.
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarDocumentosEgreso(); });
    SeguirCatalogo(dcbCaja, {QStringLiteral("Cajas")}, [this] { CargarCajasEgreso(); });
    Inicio();
}

void frmECaja::CargarListasEgreso()
{
    CargarCajasEgreso();
    CargarDocumentosEgreso();
    txtDocRg->clear();
}

void frmECaja::CargarCajasEgreso()
{
    dcbCaja->blockSignals(true);
    dcbCaja->clear();
    // The same registers a counter payment may use: never a route seller's own, and without the
    // station's register the one of its sale room, else the user chooses.
    const ListaCajasPago lista = CajasParaPago(0, 0);
    for (const CajaPago& c : lista.cajas) dcbCaja->addItem(c.caja, c.idCaja);
    dcbCaja->blockSignals(false);
    dcbCaja->setCurrentIndex(dcbCaja->findData(lista.propuesta));
    MostrarBalance();
}

void frmECaja::CargarDocumentosEgreso()
{
    dcbDocRg->clear();
    QSqlQuery d = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 5 ORDER BY IdDocRg"));
    while (d.next()) dcbDocRg->addItem(d.value(1).toString(), d.value(0).toInt());
    dcbDocRg->setCurrentIndex(dcbDocRg->count() > 0 ? 0 : -1);
}

void frmECaja::Inicio()
{
    dtpFecha->setDate(QDate::currentDate());
    txtDocRg->clear();
    propuesta_ = 0;
    txtDescrip->clear();
    txtMonto->clear();
    Acepto = false;
}

void frmECaja::MostrarBalance()
{
    if (dcbCaja->currentIndex() < 0) {
        for (QLabel* l : lblBalance) l->setText(QStringLiteral("Balance"));
        return;
    }
    const int id = dcbCaja->currentData().toInt();
    // A register never posted to holds no balance yet; it shows, and is kept, as 0.
    EjecutarSql(QStringLiteral("UPDATE Cajas SET Balance = 0 WHERE IdCaja = ? AND Balance IS NULL"), {id});
    const Dinero balance = Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT Balance FROM Cajas WHERE IdCaja = ?"), {id}));
    for (QLabel* l : lblBalance) l->setText(QStringLiteral("Balance: ") + FormatoNumero(balance, QStringLiteral("Q ###,##0.00")));
    lblBalance[0]->setProperty("Tag", balance.aTexto(4));
}

void frmECaja::documentoCambiado()
{
    if (dcbDocRg->currentIndex() < 0) return;
    txtDocRg->setVisible(dcbDocRg->currentData().toInt() != 1);
    // A bad number typed stays for the accept to refuse: no proposal replaces it.
    const std::optional<qint64> tecleado = NumeroTecleado::DeTexto(txtDocRg->text()).Leido();
    if (!documentoDelPago && tecleado) ponerNumero(*tecleado);
}

void frmECaja::ponerNumero(qint64 dado)
{
    const int idDocRg = dcbDocRg->currentIndex() >= 0 ? dcbDocRg->currentData().toInt() : 0;
    if (idDocRg > 1 && !documentoDelPago && Numeracion::Automatico(idDocRg)) {
        if (dado <= 0 || dado == propuesta_ || Numeracion::Usado(idDocRg, Numeracion::Modo{}, dado))
            dado = propuesta_ = PosteoCaja::PropuestaRecibo(idDocRg);
    } else if (dado == propuesta_) {
        dado = 0;
    }
    txtDocRg->setText(dado > 0 ? QString::number(dado) : QString());
}

bool frmECaja::ValidarEgreso()
{
    auto falla = [](const QString& texto, QWidget* foco, int estilo = Estilo::Pregunta,
                    const QString& titulo = QStringLiteral("Cajas")) {
        MostrarMensaje(texto, estilo, titulo);
        if (foco) foco->setFocus();
        return false;
    };
    // Each message names what is missing and, where the list is empty, where it is made.
    if (dcbCaja->currentIndex() < 0)
        return falla(dcbCaja->count() == 0 ? QStringLiteral("No hay cajas: cree una en \"Cajas\".") : QStringLiteral("Seleccione la caja."),
                     dcbCaja, Estilo::Exclamacion);
    if (txtMonto->text().trimmed().isEmpty()) return falla(QStringLiteral("Ingrese el monto del egreso."), txtMonto, Estilo::Exclamacion);
    // A cash-out of nothing would list a payment line that pays nothing.
    if (const QString rechazo = RechazoMonto(Dinero::desdeTexto(txtMonto->text().trimmed()), QStringLiteral("Monto")); !rechazo.isEmpty())
        return falla(rechazo, txtMonto, Estilo::Exclamacion);
    if (dcbDocRg->currentIndex() < 0)
        return falla(dcbDocRg->count() == 0
                         ? QStringLiteral("No hay documentos de caja: cree uno en \"Datos Varios\" con la clase Caja.")
                         : QStringLiteral("Seleccione el documento de caja."),
                     dcbDocRg, Estilo::Exclamacion);
    if (!avisarBajoCero()) return false;
    const int idDocRg = dcbDocRg->currentData().toInt();
    // The payment screen checks and takes its own number.
    if (idDocRg == 1 || documentoDelPago) return true;
    const std::optional<qint64> leido = NumeroTecleado::DeTexto(txtDocRg->text()).Leido();
    if (!leido) return falla(TextoNumeroInvalido(txtDocRg->text()), txtDocRg, Estilo::Exclamacion, QStringLiteral("Egreso de Caja"));
    const qint64 numero = *leido;
    // An Auto document's proposal is the posting's to take, or to pass over when another
    // station took it meanwhile.
    if ((numero == 0 || numero == propuesta_) && Numeracion::Automatico(idDocRg)) return true;
    if (numero == 0) return falla(QStringLiteral("¿Número?"), txtDocRg);
    // Every table of the document's series, as the posting probes it.
    if (const QString usado = PosteoCaja::RechazoRecibo(idDocRg, numero, QStringLiteral("El numero de ") + dcbDocRg->currentText()
                                                                             + QStringLiteral(" ya existe"));
        !usado.isEmpty())
        return falla(usado, txtDocRg, Estilo::Critico, QStringLiteral("Egreso de Caja"));
    return true;
}

bool frmECaja::avisarBajoCero()
{
    // Read again: other stations and this one's last payments moved it since the dialog opened.
    MostrarBalance();
    const Dinero balance = Dinero::desdeTexto(lblBalance[0]->property("Tag").toString())
        - Dinero::desdeVariant(pendientes.value(dcbCaja->currentData().toString()));
    const Dinero despues = balance - Dinero::desdeTexto(txtMonto->text().trimmed());
    if (despues >= Dinero()) return true;
    const QString formato = QStringLiteral("Q ###,##0.00");
    return MostrarMensaje(QStringLiteral("La caja %1 tiene %2 y quedará con %3.\r¿Desea continuar?")
                              .arg(dcbCaja->currentText(), FormatoNumero(balance, formato), FormatoNumero(despues, formato)),
                          Estilo::SiNo + Estilo::Exclamacion, QStringLiteral("Egreso de Caja"))
        == Respuesta::Si;
}

void frmECaja::btnAceptar_Click()
{
    if (!ValidarEgreso()) return;
    Acepto = true;
    accept();
}

void frmECaja::btnCancelar_Click()
{
    Acepto = false;
    reject();
}

void frmECaja::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) {
        btnAceptar_Click();
        return;
    }
    if (e->key() == Qt::Key_Z && (e->modifiers() & Qt::ControlModifier)) {
        btnCancelar_Click();
        return;
    }
    if (e->key() == Qt::Key_Escape) return; // no Esc on this dialog
    QDialog::keyPressEvent(e);
}

bool EjecutarDialogoEgresoCaja(QVariantList& Datos)
{
    while (Datos.size() < 6) Datos.append(QVariant());
    const QVariantMap otras = Datos.value(6).toMap();
    if (!compartido()) {
        compartido() = new frmECaja;
        static const bool limpieza = (qAddPostRoutine(DescargarDialogoEgresoCaja), true);
        Q_UNUSED(limpieza);
    }
    frmECaja& f = *compartido();
    // Registers and cash documents made since the last use are listed; the last choices stay.
    const QVariant caja = f.dcbCaja->currentData(), documento = f.dcbDocRg->currentData();
    f.CargarListasEgreso();
    if (const int i = f.dcbCaja->findData(caja); i >= 0) f.dcbCaja->setCurrentIndex(i);
    if (const int i = f.dcbDocRg->findData(documento); i >= 0) f.dcbDocRg->setCurrentIndex(i);
    if (!vacio(Datos[0])) {
        const int i = f.dcbCaja->findData(Datos[0].toInt());
        if (i >= 0) f.dcbCaja->setCurrentIndex(i);
    }
    if (Datos[1].isValid()) f.dtpFecha->setDate(Datos[1].toDate());
    f.txtDocRg->setText(Datos[2].toLongLong() > 0 ? QString::number(Datos[2].toLongLong()) : QString());
    // At the box's own precision: the stored form (four decimals on PostgreSQL) would leave a
    // text the box refuses to edit.
    f.txtMonto->setText(Datos[5].isValid() && !Datos[5].isNull() ? FormatoNumero(Dinero::desdeVariant(Datos[5]), QStringLiteral("0.##"))
                                                                 : QString());
    // A payment's cash-out carries the payment's document and number: shown as they will be
    // stored, not chosen here.
    const bool delPago = Datos.value(7).toBool() && !vacio(Datos[4]);
    if (!vacio(Datos[4])) {
        const QString numero = f.txtDocRg->text(); // choosing the document keeps the number
        int i = f.dcbDocRg->findData(Datos[4].toInt());
        if (i < 0 && delPago) {
            f.dcbDocRg->addItem(ValorSql(QStringLiteral("SELECT Documento FROM DocumentosRg WHERE IdDocRg = ?"), {Datos[4]}).toString(),
                                Datos[4].toInt());
            i = f.dcbDocRg->count() - 1;
        }
        if (i >= 0) f.dcbDocRg->setCurrentIndex(i);
        f.txtDocRg->setText(numero);
    }
    // A return's refund is its total: the amount is shown, not typed over.
    f.txtMonto->setReadOnly(Datos.value(9).toBool());
    f.documentoDelPago = delPago;
    f.dcbDocRg->setEnabled(!delPago);
    f.txtDocRg->setReadOnly(delPago);
    f.propuesta_ = 0; // what the lists' loading proposed is not the caller's number
    f.ponerNumero(NumeroTecleado::DeTexto(f.txtDocRg->text()).Leido().value_or(0));
    f.txtDescrip->setText(Datos[3].toString());
    // The dialog is kept between uses: the balance it shows is read each time it opens.
    f.MostrarBalance();
    f.pendientes = otras;
    byLlamada = 0;
    f.Acepto = false;
    MostrarModal(f);
    const bool acepto = f.Acepto;
    if (acepto) {
        Datos[0] = f.dcbCaja->currentData().toString();
        Datos[1] = f.dtpFecha->date();
        // As typed: the posting reads it, blank being nothing typed.
        Datos[2] = f.txtDocRg->text().trimmed();
        Datos[3] = f.txtDescrip->text();
        Datos[4] = f.dcbDocRg->currentData().toString();
        Datos[5] = Dinero::desdeTexto(f.txtMonto->text().trimmed()).aVariant();
        const int idDocRg = f.dcbDocRg->currentData().toInt();
        if (Datos.size() < 9) Datos.resize(9);
        Datos[8] = !delPago && idDocRg > 1 && Datos[2].toLongLong() == f.propuesta_ && Numeracion::Automatico(idDocRg);
    }
    if (compartido()) {
        compartido()->pendientes.clear();
        compartido()->Inicio();
    }
    return acepto;
}

void DescargarDialogoEgresoCaja() { delete compartido().data(); }

} // namespace zelbo
