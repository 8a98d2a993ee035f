/*
 * Lists the records of a date range and annuls the selected one, leaving the query, the refusal
 * test and the annulment itself to the derived screen. Cargar runs the derived query, types the
 * cells by column and fills a source model, which the grid shows through a filter proxy. Row
 * numbers handed to valor, rechazo and anularFila are therefore rows of the filtered list, not of
 * the source model. Anular asks rechazo first, then anularFila, and reloads according to the
 * outcome.
 */
#include "accounts/PantallaAnulacion.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Dinero.h"
#include "core/Registro.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo {

namespace {

enum class Clase { Entero, Dinero, Fecha, Texto };

const QStringList kColumnasDinero = {QStringLiteral("Monto"), QStringLiteral("Abono"), QStringLiteral("Saldo"),
                                     QStringLiteral("Diferencia")};
const QStringList kColumnasFecha = {QStringLiteral("Fecha"), QStringLiteral("Fecha Res.")};

// The caption decides before the type the driver reports: a "Saldo" that arrives as an integer or
// as text is still money, and a "Fecha" that arrives as text is still a date. A double under any
// other caption also counts as money.
Clase clase(const QSqlField& campo)
{
    if (kColumnasDinero.contains(campo.name(), Qt::CaseInsensitive)) return Clase::Dinero;
    if (kColumnasFecha.contains(campo.name(), Qt::CaseInsensitive)) return Clase::Fecha;
    switch (campo.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Clase::Entero;
    case QMetaType::Double: return Clase::Dinero;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return Clase::Fecha;
    default: return Clase::Texto;
    }
}

/// The cell's value typed as its column, so that sorting and the filter row compare numbers
/// as numbers and dates as dates on both databases.
QVariant tipado(const QVariant& v, Clase c)
{
    // A null stays an empty variant; converted, a null integer would show as 0.
    if (v.isNull()) return {};
    switch (c) {
    case Clase::Entero: return v.toLongLong();
    case Clase::Dinero: return Dinero::desdeVariant(v).aDouble();
    // A QDate passes as it is; anything else, a QDateTime included, is converted through its text.
    case Clase::Fecha: return v.typeId() == QMetaType::QDate ? v : QVariant(FechaDesdeTexto(v.toString()));
    case Clase::Texto: return v.toString();
    }
    return v;
}

/// Shows money with two decimals and dates as "dd-MMM-yyyy"; the model keeps the values.
class DelegadoFormato : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The variant's type alone picks the format, which relies on tipado storing money as double
    // and integers as long long. The value 1500 shows with two decimals in a money column and as
    // plain 1500 in an integer column.
    QString displayText(const QVariant& v, const QLocale& locale) const override
    {
        if (v.typeId() == QMetaType::Double) return FormatoNumero(Dinero::desdeDouble(v.toDouble()), QStringLiteral("#,##0.00"));
        if (v.typeId() == QMetaType::QDate) return FormatoFecha(v.toDate(), QStringLiteral("dd-MMM-yyyy"));
        if (v.typeId() == QMetaType::LongLong) return QString::number(v.toLongLong());
        return QStyledItemDelegate::displayText(v, locale);
    }
};

QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    return b;
}

} // namespace

PantallaAnulacion::PantallaAnulacion(const QString& nombre, const QString& titulo, const QString& nombreCerrar, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    // Closing destroys the screen, so it must live on the heap and no pointer to it may be used
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);

    lblTitulo = new QLabel(titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblName = new QLabel(LeerRegistro(QStringLiteral("Name"), 1), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    btnMin = boton(this, QStringLiteral("btnMin"), QStringLiteral("_"));
    btnCerrar = boton(this, nombreCerrar, QStringLiteral("X"));

    auto* lblDel = new QLabel(QStringLiteral("Del"), this);
    lblDel->setObjectName(QStringLiteral("lblDel"));
    auto* lblAl = new QLabel(QStringLiteral("Al"), this);
    lblAl->setObjectName(QStringLiteral("lblAl"));
    dtpFecha1 = new QDateEdit(QDate::currentDate(), this);
    dtpFecha1->setObjectName(QStringLiteral("dtpFecha1"));
    dtpFecha2 = new QDateEdit(QDate::currentDate(), this);
    dtpFecha2->setObjectName(QStringLiteral("dtpFecha2"));
    for (QDateEdit* d : {dtpFecha1, dtpFecha2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    btnAceptar = boton(this, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"));
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    btnAnular = boton(this, QStringLiteral("btnAnular"), QStringLiteral("Anular"));
    btnAnular->setToolTip(QStringLiteral("Anular (Ctrl+D)"));
    extra_ = new QWidget(this);

    dgrMov = new QTableView(this);
    dgrMov->setObjectName(QStringLiteral("dgrMov"));
    dgrMov->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrMov->setSelectionMode(QAbstractItemView::SingleSelection);
    dgrMov->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrMov->setItemDelegate(new DelegadoFormato(dgrMov));
    modelo_ = new QStandardItemModel(this);
    filtro_ = new FiltroGrid(this);
    filtro_->setSourceModel(modelo_);
    filtro_->setDescartarSinFilas(true);
    dgrMov->setModel(filtro_);
    filaFiltro = new FilaFiltro(dgrMov, filtro_, this);
    filaFiltro->hide();

    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(lblTitulo);
    cabeza->addStretch();
    cabeza->addWidget(lblName);
    cabeza->addWidget(btnMin);
    cabeza->addWidget(btnCerrar);
    auto* fechas = new QHBoxLayout;
    fechas->addWidget(extra_);
    fechas->addWidget(lblDel);
    fechas->addWidget(dtpFecha1);
    fechas->addWidget(lblAl);
    fechas->addWidget(dtpFecha2);
    fechas->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnAceptar);
    botones->addWidget(btnAnular);
    auto* v = new QVBoxLayout(this);
    v->addLayout(cabeza);
    v->addLayout(fechas);
    v->addWidget(filaFiltro);
    v->addWidget(dgrMov, 1);
    v->addLayout(botones);

    connect(btnAceptar, &QPushButton::clicked, this, &PantallaAnulacion::Cargar);
    connect(btnAnular, &QPushButton::clicked, this, &PantallaAnulacion::Anular);
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(btnCerrar, &QPushButton::clicked, this, &QWidget::close);
    // The sort runs on the proxy and is ascending each time, so a second click on the same heading
    // does not reverse it. It needs ordenarAlPulsar to have been called; an empty list ignores the
    // click.
    connect(dgrMov->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (modelo_->rowCount() == 0) return;
        if (ordenar_) filtro_->sort(c, Qt::AscendingOrder);
        formatearColumnas();
    });
    PrepararPantalla(this);
    // Qt calls the filter installed last first, so this one sees a key ahead of any filter
    // PrepararPantalla put on the same widget. It covers the children that exist now; eventFilter
    // extends it to later ones.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void PantallaAnulacion::vaciar()
{
    filaFiltro->limpiar();
    // clear() removes the columns and captions along with the rows, which is why Cargar sets both
    // again.
    modelo_->clear();
    filaFiltro->hide();
}

void PantallaAnulacion::Cargar()
{
    // The old list goes before the query runs, so an empty query text or a database error leaves a
    // blank grid and not the rows of an earlier range.
    vaciar();
    const anulaciones::Consulta c = consulta();
    if (c.sql.isEmpty()) return;
    try {
        QSqlQuery q = EjecutarSql(c.sql, c.valores);
        const QSqlRecord r = q.record();
        // One class per column, fixed before the first row is read; cell conversion, alignment and
        // column width all use it.
        QList<Clase> clases;
        QStringList titulos;
        for (int i = 0; i < r.count(); ++i) {
            clases << clase(r.field(i));
            titulos << r.fieldName(i);
        }
        modelo_->setColumnCount(r.count());
        modelo_->setHorizontalHeaderLabels(titulos);
        while (q.next()) {
            QList<QStandardItem*> fila;
            for (int i = 0; i < r.count(); ++i) {
                auto* item = new QStandardItem;
                // QStandardItem keeps one value for the edit and display roles, so the delegate
                // receives this typed value, and valor reads the same one back.
                item->setData(tipado(q.value(i), clases[i]), Qt::EditRole);
                const bool derecha = clases[i] == Clase::Entero || clases[i] == Clase::Dinero;
                // AlignCenter already centres both ways; left and right need the vertical flag
                // added.
                item->setData(int(clases[i] == Clase::Fecha ? Qt::AlignCenter : (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter),
                              Qt::TextAlignmentRole);
                fila << item;
            }
            // The model takes ownership of the items here.
            modelo_->appendRow(fila);
        }
        for (int i = 0; i < r.count(); ++i) {
            // Integers get 70 pixels, dates 80, text fields declared with a length of 50 or more
            // 225, and the rest 100. A text field of length 30 thus gets 100, the same as money.
            const int ancho = clases[i] == Clase::Entero ? 70 : clases[i] == Clase::Fecha ? 80
                : (clases[i] == Clase::Texto && r.field(i).length() >= 50) ? 225 : 100;
            dgrMov->setColumnWidth(i, ancho);
        }
    } catch (const ErrorBaseDatos& e) {
        // An error halfway through the rows would otherwise leave a partial list that looks
        // complete.
        vaciar();
        MostrarMensaje(e.descripcion, Estilo::SoloAceptar + Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    filaFiltro->setVisible(modelo_->rowCount() > 0);
    formatearColumnas();
    dgrMov->setFocus();
    // Column 0 is the hidden key, so the current cell starts in the column after it.
    if (filtro_->rowCount() > 0) dgrMov->setCurrentIndex(filtro_->index(0, 1));
}

void PantallaAnulacion::formatearColumnas()
{
    // The key stays hidden and fixed.
    if (modelo_->columnCount() == 0) return;
    // Clearing the model resets the header and its hidden sections, so the key has to be hidden
    // again after each load.
    dgrMov->setColumnHidden(0, true);
    dgrMov->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
}

int PantallaAnulacion::filas() const { return filtro_->rowCount(); }

// The caption must match exactly, case included; an unknown one gives an invalid variant. The
// column number is found in the source model and used on the proxy, which holds while the proxy
// keeps the column order.
QVariant PantallaAnulacion::valor(int fila, const QString& columna) const
{
    for (int c = 0; c < modelo_->columnCount(); ++c)
        if (modelo_->headerData(c, Qt::Horizontal).toString() == columna) return filtro_->index(fila, c).data(Qt::EditRole);
    return {};
}

void PantallaAnulacion::Anular()
{
    const QModelIndex actual = dgrMov->currentIndex();
    if (!actual.isValid() || filtro_->rowCount() == 0) return;
    // Nothing is asked of an annulment that would be refused anyway: the user would answer for nothing.
    const QString motivo = rechazo(actual.row());
    if (!motivo.isEmpty()) {
        MostrarMensaje(motivo, Estilo::SoloAceptar + Estilo::Critico, QStringLiteral("Error"));
        if (recargarSiFalla()) Cargar();
        return;
    }
    // Nothing reloads the list between rechazo and this call, so the row number still means the
    // same record. After a reload it may not.
    switch (anularFila(actual.row())) {
    case Resultado::Anulado:
        Cargar();
        break;
    case Resultado::Rechazado:
        if (recargarSiFalla()) Cargar();
        break;
    case Resultado::Nada: break;
    }
}

void PantallaAnulacion::menuAcciones()
{
    // The case numbers are positions in this list, so a new entry in the middle shifts the ones
    // after it.
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Anular"), QStringLiteral("Salir")})) {
    case 0: Cargar(); break;
    case 1: Anular(); break;
    case 2: close(); break;
    default: break;
    }
}

// Returns true when the key is used up. Modifiers must match exactly among Ctrl, Alt and Shift, so
// Ctrl+Shift+D does nothing here, while other flags such as the keypad's are ignored. F10 is
// consumed even when the button is disabled.
bool PantallaAnulacion::atenderTecla(QKeyEvent* e)
{
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (e->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
        if (btnAceptar->isEnabled()) Cargar();
        return true;
    }
    if (e->key() == Qt::Key_D && mods == Qt::ControlModifier) {
        Anular();
        return true;
    }
    if (e->key() == Qt::Key_F4 && mods == Qt::AltModifier) {
        close();
        return true;
    }
    if (e->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        menuAcciones();
        return true;
    }
    return false;
}

// The window() test leaves out keys typed in a separate window, such as a dialog opened over this
// one. A key atenderTecla does not use goes on to its control.
bool PantallaAnulacion::eventFilter(QObject* objeto, QEvent* evento)
{
    // The screen reads the keys before its controls, whichever has the focus.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->window() == this
        && atenderTecla(static_cast<QKeyEvent*>(evento)))
        return true;
    // Controls added later to a watched widget, for example inside zonaExtra, get the filter too;
    // without it the shortcuts would stop working while they hold the focus.
    if (evento->type() == QEvent::ChildAdded) {
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evento)->child())) w->installEventFilter(this);
    }
    return QWidget::eventFilter(objeto, evento);
}

// The filter sits on the children and not on the screen itself, so a key delivered straight to the
// screen is handled here.
void PantallaAnulacion::keyPressEvent(QKeyEvent* evento)
{
    if (!atenderTecla(evento)) QWidget::keyPressEvent(evento);
}

} // namespace zelbo
