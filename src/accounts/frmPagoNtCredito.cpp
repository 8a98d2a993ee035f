/*
 * Lets the user pick one credit note of a supplier and an amount no larger than what is left on
 * it. ElegirNotaProveedor drives one use: it sets the supplier, the listing mode and `usado`,
 * calls Inicio to list the notes and Editar when a line is being changed, then shows the dialog.
 * `notas_` and the combo are filled together, so a combo index is also an index into `notas_`, and
 * Disponible relies on that. The result is read back from the widgets once `Acepto` is true.
 */
#include "accounts/frmPagoNtCredito.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "schema/Codigos.h"
#include "ui/Dialogos.h"
#include "ui/frmMenu.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zelbo {

frmPagoNtCredito::frmPagoNtCredito(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPagoNtCredito"));
    setWindowTitle(QStringLiteral("Nota de Crédito"));
    dcbNotaCredito = Control<QComboBox>(this, "dcbNotaCredito");
    txtMonto = Control<QLineEdit>(this, "txtMonto");
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnExt = Boton(this, "btnExt", QStringLiteral("X"));
    auto* g = new QGridLayout(this);
    g->addWidget(Rotulo(this, "lblTitulo", QStringLiteral("Pago con Nota de Crédito")), 0, 0, 1, 2);
    g->addWidget(btnExt, 0, 2);
    g->addWidget(Rotulo(this, "lblNumero", QStringLiteral("Número")), 1, 0);
    g->addWidget(dcbNotaCredito, 1, 1, 1, 2);
    g->addWidget(Rotulo(this, "lblMonto", QStringLiteral("Monto")), 2, 0);
    g->addWidget(txtMonto, 2, 1, 1, 2);
    g->addWidget(btnAceptar, 3, 1);
    g->addWidget(btnCancelar, 3, 2);
    // `activated` fires only for a choice made by the user, so the setCurrentIndex calls in Inicio
    // and Editar do not replace the amount.
    connect(dcbNotaCredito, &QComboBox::activated, this, [this] { seguirEleccion(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnExt, &QPushButton::clicked, this, [this] { btnExt_Click(); });
    teclas_.al(Qt::Key_F10, [this] {
              if (btnAceptar->isEnabled()) btnAceptar_Click();
          })
        .al(Qt::Key_Z, Qt::ControlModifier, [this] { btnCancelar_Click(); })
        .al(Qt::Key_F4, Qt::AltModifier, [this] { btnExt_Click(); })
        .al(Qt::Key_Escape, [this] { MenuAcciones(); })
        .al(Qt::Key_Return, [this] {
            if (!dcbNotaCredito->hasFocus()) return false;
            txtMonto->setFocus();
            return true;
        });
    // Runs last because findChildren sees only the widgets that exist by now; a control created
    // later would not pass its keys through eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmPagoNtCredito::Inicio()
{
    Acepto = false;
    Error = false;
    notas_.clear();
    dcbNotaCredito->clear();
    // Without COALESCE a NULL in either column would make the whole difference NULL.
    QString sql = QStringLiteral("SELECT IdDoc, NDoc, ROUND(COALESCE(Monto, 0) - COALESCE(Liquidado, 0), 4) FROM NotasCredito "
                                 "WHERE Id = ? AND Tipo = ?");
    QVariantList v{IDProv, codigos::TiposNota::Proveedor};
    // A line being changed may hold a note that is no longer open; without the state filter Editar
    // can still find it.
    if (!pblTodasNtCredito) {
        sql += QStringLiteral(" AND Estado = ?");
        v << codigos::EstadosNota::Abierta;
    }
    QSqlQuery q = EjecutarSql(sql + QStringLiteral(" ORDER BY NDoc"), v);
    while (q.next()) {
        notas_.append({q.value(0).toInt(), q.value(1).toLongLong(), Dinero::desdeVariant(q.value(2)).redondeado(4)});
        dcbNotaCredito->addItem(QString::number(notas_.last().nDoc), notas_.last().idDoc);
    }
    if (notas_.isEmpty()) {
        Error = true;
        return;
    }
    dcbNotaCredito->setCurrentIndex(0);
    txtMonto->setText(Disponible().aTexto(2));
}

void frmPagoNtCredito::Editar(int idDoc, Dinero monto)
{
    const int i = dcbNotaCredito->findData(idDoc);
    if (i >= 0) dcbNotaCredito->setCurrentIndex(i);
    txtMonto->setText(monto.aTexto(2));
}

int frmPagoNtCredito::IdNota() const { return dcbNotaCredito->currentData().toInt(); }
QString frmPagoNtCredito::NumeroNota() const { return dcbNotaCredito->currentText(); }
// Reports no unreadable text, so it is meant to be read after ValidarEleccion has passed, as
// ElegirNotaProveedor does by checking `Acepto` first.
Dinero frmPagoNtCredito::Monto() const { return Dinero::desdeTexto(txtMonto->text().trimmed().remove(QLatin1Char(','))); }

// Open balance less what `usado` reports for the same note: 500 with 120 settled and 80 in other
// lines leaves 300. With no note chosen it is zero, so ValidarEleccion refuses any positive
// amount.
Dinero frmPagoNtCredito::Disponible() const
{
    const int i = dcbNotaCredito->currentIndex();
    if (i < 0 || i >= notas_.size()) return Dinero();
    const NotaListada& n = notas_.at(i);
    return n.abierto - (usado ? usado(n.idDoc) : Dinero());
}

void frmPagoNtCredito::seguirEleccion()
{
    // Editing keeps the amount typed; the limit still follows the note shown.
    if (pblTodasNtCredito) return;
    txtMonto->setText(dcbNotaCredito->currentIndex() >= 0 ? Disponible().aTexto(2) : QStringLiteral("0.00"));
}

bool frmPagoNtCredito::ValidarEleccion()
{
    if (dcbNotaCredito->currentText().isEmpty()) {
        MostrarMensaje(QStringLiteral("Número de NotaCredito"), Estilo::Pregunta, QStringLiteral("NotasCredito"));
        dcbNotaCredito->setFocus();
        return false;
    }
    bool ok = false;
    // Commas are taken as thousands separators and dropped: "1,234.50" is read as 1234.50.
    const Dinero monto = Dinero::desdeTexto(txtMonto->text().trimmed().remove(QLatin1Char(',')), &ok);
    if (!ok || monto <= Dinero()) {
        MostrarMensaje(QStringLiteral("Monto a Liquidar"), Estilo::Pregunta, QStringLiteral("NotasCredito"));
        txtMonto->setFocus();
        return false;
    }
    const Dinero limite = Disponible();
    if (monto > limite) {
        // Four decimals, then the idle zeros go: 125.5000 shows as 125.5 and 100.0000 as 100. The
        // point stops the loop before it reaches the zeros of the whole part.
        QString t = limite.aTexto(4);
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        MostrarMensaje(QStringLiteral("El Monto No Puede Ser Mayor a ") + t, 0, QString());
        txtMonto->setFocus();
        return false;
    }
    return true;
}

void frmPagoNtCredito::btnAceptar_Click()
{
    // Disponible runs the caller's `usado`, which may read the database; on such an error the
    // dialog stays open with the choice intact.
    try {
        if (!ValidarEleccion()) return;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    Acepto = true;
    hide();
    accept();
}

void frmPagoNtCredito::btnCancelar_Click()
{
    Acepto = false;
    hide();
    reject();
}

void frmPagoNtCredito::btnExt_Click() { btnCancelar_Click(); }

// Reached with Escape, which QDialog would otherwise turn into a reject. A result outside 0 to 2
// does nothing.
void frmPagoNtCredito::MenuAcciones()
{
    const int opcion = ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")});
    if (opcion == 0) btnAceptar_Click();
    else if (opcion == 1) btnCancelar_Click();
    else if (opcion == 2) btnExt_Click();
}

// Sees the keys before the focused control does; otherwise a line edit would take Ctrl+Z as its
// own undo.
bool frmPagoNtCredito::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && teclas_.atender(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(o, e);
}

void frmPagoNtCredito::keyPressEvent(QKeyEvent* e)
{
    if (teclas_.atender(e)) return;
    QDialog::keyPressEvent(e);
}

// `Datos` is both input and output. An empty list gives 0 for element 0 and so means a new line;
// when there are no notes or the user cancels, it is left as it came.
bool ElegirNotaProveedor(int idProveedor, bool todas, const std::function<double(int idDoc)>& usado, QVariantList& Datos)
{
    // A fresh chooser for every use.
    frmPagoNtCredito f;
    // These three are set before Inicio, which uses them for the query and for the first proposed
    // amount.
    f.IDProv = idProveedor;
    f.pblTodasNtCredito = todas;
    if (usado) f.usado = [usado](int idDoc) { return Dinero::desdeDouble(usado(idDoc)).redondeado(4); };
    f.Inicio();
    if (f.Error) {
        MostrarMensaje(QStringLiteral("El proveedor no tiene notas de crédito."), Estilo::Informacion, QStringLiteral("Nota de Crédito"));
        return false;
    }
    if (Datos.value(0).toInt() > 0) f.Editar(Datos.value(0).toInt(), Dinero::desdeVariant(Datos.value(2)));
    MostrarModal(f);
    if (!f.Acepto) return false;
    Datos = {f.IdNota(), f.NumeroNota(), f.Monto().aVariant()};
    return true;
}

} // namespace zelbo
