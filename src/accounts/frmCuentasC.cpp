/*
 * Shows what one client owes and how it was paid, on four pages: open accounts with their
 * payments, documents in collection with the balances, history, and ageing. A client found by
 * name, Nit or code leads to CargarCuentas, which fills the first two pages; the other two are
 * read when their tab is opened. Making an account current loads its payments, and making a
 * payment current loads its detail, through the selection signals. CargarCuentas adds rows without
 * emptying the tables, so LimpiarCuentas has to have run before it. Cells keep the real date or
 * number beside their text, for sorting, filtering and adding up.
 */
#include "accounts/frmCuentasC.h"

#include "accounts/frmNotaDebitoC.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Registro.h"
#include "sales/frmPagoVenta.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/ExportarGrid.h"
#include "ui/MarcoDocumento.h"
#include "ui/Pantalla.h"
#include "ui/Pestanas.h"
#include "ui/frmMenu.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelbo {

namespace {

const QString kTitulo = QStringLiteral("Cuentas por Cobrar");
const QString kFormatoCaja = QStringLiteral("Q ###,###,##0.00");
/// What a cell sorts and compares by: the date or the amount behind its text.
constexpr int kValor = frmCuentasC::rValor;

// Without a value of its own the cell compares by its text, so kValor is filled either way. A
// document number shown as "12" but given the number 12 sorts before "100", which plain text would
// not do.
QStandardItem* Celda(const QString& texto, const QVariant& valor = QVariant())
{
    auto* i = new QStandardItem(texto);
    i->setEditable(false);
    i->setData(valor.isValid() ? valor : QVariant(texto), kValor);
    return i;
}
// The double kept here serves sorting and the footer sums. textoMonto picks the plainer text of
// the history and ageing pages instead of the currency format.
QStandardItem* CeldaMonto(const Dinero& d, bool textoMonto = false)
{
    return Celda(textoMonto ? cobros::TextoMonto(d) : FormatoNumero(d, QStringLiteral("Currency")), d.aVariant().toDouble());
}
// A missing date gives an empty text but still passes a null QDate. That counts as a valid
// variant, so Celda stores it rather than falling back to the text, and the column keeps one type.
QStandardItem* CeldaFecha(const QDate& d, const QString& formato = QStringLiteral("dd/MMM/yyyy"))
{
    return Celda(d.isValid() ? FormatoFecha(d, formato) : QString(), d.isValid() ? QVariant(d) : QVariant(QDate()));
}
// This cell gets no kValor: its state lives in the check mark alone.
QStandardItem* CeldaMarca()
{
    auto* i = new QStandardItem;
    i->setEditable(false);
    i->setCheckable(true);
    i->setCheckState(Qt::Unchecked);
    return i;
}

QStringList Fila(const QStandardItemModel* m, int fila)
{
    QStringList r;
    for (int c = 0; c < m->columnCount(); ++c) r << m->index(fila, c).data().toString();
    return r;
}

void Titulos(QStandardItemModel* m, const QStringList& titulos)
{
    // Emptied, not reset, so that the grid keeps its column widths.
    if (m->columnCount() == titulos.size()) {
        // The captions are not written again on this path, so a table keeps those of its first
        // call for as long as the number of columns stays the same.
        m->removeRows(0, m->rowCount());
        return;
    }
    m->clear();
    m->setColumnCount(titulos.size());
    m->setHorizontalHeaderLabels(titulos);
}

/// Captions and their amount boxes, one under the other from row `desde`.
void Columna(QGridLayout* l, int desde, const QStringList& titulos, const QList<QLineEdit*>& cajas)
{
    // cajas needs at least as many boxes as there are captions. Each label takes the parent of its
    // box, which puts both on the same page.
    for (int i = 0; i < titulos.size(); ++i) {
        l->addWidget(new QLabel(titulos[i], cajas[i]->parentWidget()), desde + i, 0);
        l->addWidget(cajas[i], desde + i, 1);
    }
}

QTableView* Grid(QWidget* padre, const char* nombre)
{
    auto* g = new QTableView(padre);
    g->setObjectName(QLatin1String(nombre));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

QLineEdit* CajaMonto(QWidget* padre, const char* nombre)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setReadOnly(true);
    c->setAlignment(Qt::AlignRight);
    c->setText(QStringLiteral("Q 0.00"));
    return c;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, const char* nombre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QLatin1String(nombre));
    return l;
}

QDateEdit* CajaFecha(QWidget* padre, const char* nombre, const QString& formato = QStringLiteral("dd/MMM/yy"))
{
    auto* d = new QDateEdit(QDate::currentDate(), padre);
    d->setObjectName(QLatin1String(nombre));
    d->setDisplayFormat(formato);
    d->setCalendarPopup(true);
    return d;
}

} // namespace

/// The due-date editor of the receivables grid; an edit is in progress while it lives.
class frmCuentasC::Delegado : public QStyledItemDelegate {
public:
    explicit Delegado(frmCuentasC* f) : QStyledItemDelegate(f), f_(f) {}
    // The edit triggers apply to the whole grid; returning no editor is what limits editing to the
    // due date. Lowering blSinEdicion keeps Escape from opening the action menu during the edit.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        if (i.column() != cFechaV) return nullptr;
        f_->blSinEdicion = false;
        auto* e = new QDateEdit(padre);
        e->setObjectName(QStringLiteral("dtpFechaV"));
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return e;
    }
    // The date comes from the stored value and not from the shown text. An account without a due
    // date starts the edit at today.
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        const QDate d = i.data(kValor).toDate();
        static_cast<QDateEdit*>(e)->setDate(d.isValid() ? d : QDate::currentDate());
    }
    // The given model is the sorted view, so the row is translated to rsCuentas, and before
    // anything changes, because a new value can move the row in the view. Text and value are both
    // written, and only after CambiarFechaV has confirmed and stored the date; a refusal or a
    // database error leaves the cell as it was.
    void setModelData(QWidget* e, QAbstractItemModel*, const QModelIndex& i) const override
    {
        const QDate d = static_cast<QDateEdit*>(e)->date();
        const int fila = f_->vistaCuentas_->mapToSource(i).row();
        f_->Atrapar([&] {
            if (!f_->CambiarFechaV(fila, d)) return;
            QStandardItem* c = f_->rsCuentas->item(fila, cFechaV);
            c->setText(FormatoFecha(d, QStringLiteral("dd/MMM/yyyy")));
            c->setData(d, kValor);
        });
    }
    // Qt calls this however the edit ends, accepted or abandoned, so blSinEdicion goes back up in
    // each case.
    void destroyEditor(QWidget* e, const QModelIndex& i) const override
    {
        f_->blSinEdicion = true;
        QStyledItemDelegate::destroyEditor(e, i);
    }

private:
    frmCuentasC* f_;
};

namespace {

/// Shows a column's value in a fixed text form (dates day first, amounts in currency).
class Formato : public QStyledItemDelegate {
public:
    Formato(std::function<QString(const QVariant&)> f, QObject* padre) : QStyledItemDelegate(padre), f_(std::move(f)) {}
    // Receives the cell's display value, which for these columns is a real date or number and not
    // a text.
    QString displayText(const QVariant& v, const QLocale&) const override { return f_(v); }

private:
    std::function<QString(const QVariant&)> f_;
};

} // namespace

/// Rows whose date lies between two dates, both included; the rows keep their order.
class frmCuentasC::FiltroFechas : public QSortFilterProxyModel {
public:
    FiltroFechas(int columna, QObject* padre) : QSortFilterProxyModel(padre), columna_(columna) {}
    // The range does nothing until it is set here; quitar switches it off again but keeps the
    // dates.
    void fijar(const QDate& desde, const QDate& hasta)
    {
        desde_ = desde;
        hasta_ = hasta;
        activo_ = true;
        invalidateFilter();
    }
    void quitar()
    {
        activo_ = false;
        invalidateFilter();
    }

protected:
    // With a range from 1 to 15 March a row of the 15th stays and one of the 16th goes. A row
    // without a date goes too, because a null QDate compares lower than any valid one.
    bool filterAcceptsRow(int fila, const QModelIndex& padre) const override
    {
        if (!activo_) return true;
        const QDate d = sourceModel()->index(fila, columna_, padre).data(kValor).toDate();
        return d >= desde_ && d <= hasta_;
    }

private:
    int columna_;
    QDate desde_, hasta_;
    bool activo_ = false;
};

// construir comes first because the rest works on its widgets. CargarAnchos comes after
// LimpiarCuentas, which creates the columns whose widths are restored.
frmCuentasC::frmCuentasC(QWidget* parent) : QDialog(parent)
{
    construir();
    // Loading, in its order.
    ajustarNombre();
    dtpFechaV->setDate(QDate::currentDate());
    Atrapar([this] {
        LimpiarCuentas();
        VaciarCliente();
        CargarAnchos();
    });
    // The date is not typed by hand; LimpiarCuentas sets it to today.
    dtpFecha->setReadOnly(true);
    PrepararPantalla(this);
    // The filter goes in last so that it covers all the widgets built so far. That lets the
    // shortcuts work wherever the focus is and lets the tab labels react to clicks. A due-date
    // editor opened later is not among them.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

frmCuentasC::~frmCuentasC() = default;

void frmCuentasC::ajustarNombre() { PonerNombreEmpresa(lblName[0], lblName[1]); }

// Runs once, from the constructor. Within each page the model and its view come before the grid's
// signals, since the connections at the end use the selection model that setModel creates.
void frmCuentasC::construir()
{
    setObjectName(QStringLiteral("frmCuentasC"));
    setWindowTitle(kTitulo);
    auto* raiz = new QVBoxLayout(this);

    auto* cabeza = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        lblCompany[i] = Etiqueta(this, kTitulo, i ? "lblCompany1" : "lblCompany0");
        lblName[i] = Etiqueta(this, QStringLiteral("Dorantu"), i ? "lblName1" : "lblName0");
    }
    lblCompany[1]->hide();
    lblName[1]->hide();
    QFont grande = lblCompany[0]->font();
    grande.setPointSize(16);
    grande.setBold(true);
    lblCompany[0]->setFont(grande);
    cabeza->addWidget(lblCompany[0]);
    cabeza->addStretch();
    cabeza->addWidget(lblName[0]);
    btnMin = Boton(this, "btnMin", QStringLiteral("_"));
    btnExt = Boton(this, "btnExt", QStringLiteral("X"));
    cabeza->addWidget(btnMin);
    cabeza->addWidget(btnExt);
    raiz->addLayout(cabeza);

    auto* cliente = new QGridLayout;
    lblCliente = Etiqueta(this, QStringLiteral("Cliente"), "lblCliente");
    txtCliente = new QLineEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    lblNit = Etiqueta(this, QStringLiteral("Nit"), "lblNit");
    txtNit = new QLineEdit(this);
    txtNit->setObjectName(QStringLiteral("txtNit"));
    btnBusquedaC = Boton(this, "btnBusquedaC", QStringLiteral("<>"), QStringLiteral("Cambiar tipo de búsqueda (F2, <-, ->) "));
    lblSaldo = Etiqueta(this, QStringLiteral("Saldo Total"), "lblSaldo");
    txtSaldo = CajaMonto(this, "txtSaldo");
    cliente->addWidget(lblCliente, 0, 0);
    cliente->addWidget(txtCliente, 0, 1, 1, 3);
    cliente->addWidget(lblNit, 1, 0);
    cliente->addWidget(txtNit, 1, 1);
    cliente->addWidget(btnBusquedaC, 1, 2);
    cliente->addWidget(lblSaldo, 0, 4);
    cliente->addWidget(txtSaldo, 0, 5);
    raiz->addLayout(cliente);

    auto* pestanas = new QHBoxLayout;
    const QStringList nombres{QStringLiteral("Cuentas"), QStringLiteral("Detalle"), QStringLiteral("Historial"), QStringLiteral("A. Saldos")};
    for (int i = 0; i < 4; ++i) {
        lblDocumentos[i] = Etiqueta(this, nombres[i]);
        lblDocumentos[i]->setObjectName(QStringLiteral("lblDocumentos%1").arg(i));
        lblDocumentos[i]->setFrameShape(QFrame::Box);
        lblDocumentos[i]->setMargin(3);
        pestanas->addWidget(lblDocumentos[i]);
        picDocumentos[i] = new QFrame(this);
        picDocumentos[i]->setObjectName(QStringLiteral("picDocumentos%1").arg(i));
        picDocumentos[i]->setFrameShape(QFrame::Box);
    }
    pestanas->addStretch();
    raiz->addLayout(pestanas);
    // The four pages share one column of the layout; MostrarPestana picks the page in view.
    for (QFrame* p : picDocumentos) raiz->addWidget(p, 1);

    // Cuentas
    rsCuentas = new QStandardItemModel(this);
    vistaCuentas_ = new QSortFilterProxyModel(this);
    vistaCuentas_->setSourceModel(rsCuentas);
    // Sorting goes by value: 1,000.00 comes after 200.00, where as text it would come first. Once
    // sorted, a row of the grid is no longer the same row of rsCuentas, hence the mapToSource
    // calls elsewhere.
    vistaCuentas_->setSortRole(kValor);
    dgrCuentas = Grid(picDocumentos[0], "dgrCuentas");
    dgrCuentas->setModel(vistaCuentas_);
    dgrCuentas->setItemDelegate(new Delegado(this));
    // Replaces the read-only triggers set by Grid. Delegado then narrows editing down to one
    // column.
    dgrCuentas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    dtpFechaV = CajaFecha(picDocumentos[0], "dtpFechaV", QStringLiteral("dd/MM/yyyy"));
    dtpFechaV->hide();
    rsAbonos = new QStandardItemModel(this);
    dgrAbonos = Grid(picDocumentos[0], "dgrAbonos");
    dgrAbonos->setModel(rsAbonos);
    rsDetalleAbono = new QStandardItemModel(this);
    dgrDAbonos = Grid(picDocumentos[0], "dgrDAbonos");
    dgrDAbonos->setModel(rsDetalleAbono);
    btnNotaDebito = Boton(picDocumentos[0], "btnNotaDebito", QStringLiteral("Generar Nota de Débito"), QStringLiteral("Genera una Nota de Débito (F5)"));
    {
        auto* l = new QGridLayout(picDocumentos[0]);
        l->addWidget(dgrCuentas, 0, 0, 1, 3);
        l->addWidget(Etiqueta(picDocumentos[0], QStringLiteral("Cuentas en mora aparecen en rojo")), 1, 0);
        l->addWidget(btnNotaDebito, 1, 2);
        l->addWidget(Etiqueta(picDocumentos[0], QStringLiteral("Abonos a Cuenta Seleccionada")), 2, 0);
        l->addWidget(dgrAbonos, 3, 0, 1, 2);
        l->addWidget(dgrDAbonos, 3, 2);
    }

    // Detalle
    rsDocumentos = new QStandardItemModel(this);
    filtroMovimientos = new FiltroGrid(this);
    filtroMovimientos->setExtendido(true);
    filtroMovimientos->setDescartarSinFilas(true);
    filtroMovimientos->setSourceModel(rsDocumentos);
    filtroMovimientos->setSortRole(kValor);
    // The filter row compares the dates and numbers behind the cells, so what it matches does not
    // depend on how they are displayed.
    filtroMovimientos->setFilterRole(kValor);
    dgrMovimientos = Grid(picDocumentos[1], "dgrMovimientos");
    dgrMovimientos->setModel(filtroMovimientos);
    filaFiltroMovimientos = new FilaFiltro(dgrMovimientos, filtroMovimientos, picDocumentos[1]);
    // CargarCuentas puts the date and the amount as values into the display role of these two
    // columns, and the formatters turn them into text. An invalid date shows as blank.
    dgrMovimientos->setItemDelegateForColumn(dFecha, new Formato([](const QVariant& v) { return v.toDate().isValid() ? TextoFecha(v.toDate()) : QString(); }, this));
    dgrMovimientos->setItemDelegateForColumn(dMonto, new Formato([](const QVariant& v) { return FormatoNumero(Dinero::desdeVariant(v), QStringLiteral("Currency")); }, this));
    btnAnular = Boton(picDocumentos[1], "btnAnular", QStringLiteral("Anular"), QStringLiteral("Anular (Ctrl+D)"));
    btnAnular->hide();
    btnLiquidar = Boton(picDocumentos[1], "btnLiquidar", QStringLiteral("Convertir a Nota de Crédito"));
    txtEnCobro = CajaMonto(picDocumentos[1], "txtEnCobro");
    txtSaldoBruto = CajaMonto(picDocumentos[1], "txtSaldoBruto");
    txtSaldoAFavor = CajaMonto(picDocumentos[1], "txtSaldoAFavor");
    txtSaldoReal = CajaMonto(picDocumentos[1], "txtSaldoReal");
    txtSaldoNotasC = CajaMonto(picDocumentos[1], "txtSaldoNotasC");
    const QStringList subpaginas{QStringLiteral("Deudas atrasadas"), QStringLiteral("Proximos Pagos")};
    for (int i = 0; i < 2; ++i) {
        lblDetalle[i] = Etiqueta(picDocumentos[1], subpaginas[i]);
        lblDetalle[i]->setObjectName(QStringLiteral("lblDetalle%1").arg(i));
        lblDetalle[i]->setFrameShape(QFrame::Box);
        picDetalle[i] = new QFrame(picDocumentos[1]);
        picDetalle[i]->setObjectName(QStringLiteral("picDetalle%1").arg(i));
        picDetalle[i]->setFrameShape(QFrame::Box);
    }
    txtSaldo30 = CajaMonto(picDetalle[0], "txtSaldo30");
    txtSaldo60 = CajaMonto(picDetalle[0], "txtSaldo60");
    txtSaldo90 = CajaMonto(picDetalle[0], "txtSaldo90");
    txtSaldoN = CajaMonto(picDetalle[0], "txtSaldoN");
    Columna(new QGridLayout(picDetalle[0]), 0,
            {QStringLiteral("De 1 a 30 días"), QStringLiteral("De 31 a 60 días"), QStringLiteral("De 61 a 90 días"), QStringLiteral("Más de 90 días")},
            {txtSaldo30, txtSaldo60, txtSaldo90, txtSaldoN});
    txtPagar = CajaMonto(picDetalle[1], "txtPagar");
    txtPagar30 = CajaMonto(picDetalle[1], "txtPagar30");
    txtPagar60 = CajaMonto(picDetalle[1], "txtPagar60");
    txtPagar90 = CajaMonto(picDetalle[1], "txtPagar90");
    Columna(new QGridLayout(picDetalle[1]), 0,
            {QStringLiteral("Por pagar"), QStringLiteral("De 0 a 30 días"), QStringLiteral("De 31 a 60 días"), QStringLiteral("De 61 a 90 días")},
            {txtPagar, txtPagar30, txtPagar60, txtPagar90});
    {
        auto* l = new QGridLayout(picDocumentos[1]);
        l->addWidget(filaFiltroMovimientos, 0, 0, 1, 4);
        l->addWidget(dgrMovimientos, 1, 0, 1, 4);
        l->addWidget(btnAnular, 2, 3);
        Columna(l, 3,
                {QStringLiteral("Total En Cobro"), QStringLiteral("Cuentas pendientes"), QStringLiteral("(-) Saldo a Favor"), QStringLiteral("Saldo"),
                 QStringLiteral("Notas de Crédito")},
                {txtEnCobro, txtSaldoBruto, txtSaldoAFavor, txtSaldoReal, txtSaldoNotasC});
        l->addWidget(btnLiquidar, 8, 1);
        l->addWidget(lblDetalle[0], 3, 2);
        l->addWidget(lblDetalle[1], 3, 3);
        // Both sub-pages take the same cells of the layout, so just one of them may be visible at
        // a time; lblDetalle_Click sees to that.
        l->addWidget(picDetalle[0], 4, 2, 5, 2);
        l->addWidget(picDetalle[1], 4, 2, 5, 2);
    }

    // Historial
    rsHistorial = new QStandardItemModel(this);
    // Column 0 of the history holds the date. The ageing filter further down uses aFecha, the date
    // of the document and not its due date.
    vistaHistorial_ = new FiltroFechas(0, this);
    vistaHistorial_->setSourceModel(rsHistorial);
    dgrRpt = Grid(picDocumentos[2], "dgrRpt");
    dgrRpt->setModel(vistaHistorial_);
    dtpFecha1 = CajaFecha(picDocumentos[2], "dtpFecha1");
    dtpFecha2 = CajaFecha(picDocumentos[2], "dtpFecha2");
    {
        auto* l = new QGridLayout(picDocumentos[2]);
        l->addWidget(Etiqueta(picDocumentos[2], QStringLiteral("Del"), "lblDel"), 0, 0);
        l->addWidget(dtpFecha1, 0, 1);
        l->addWidget(Etiqueta(picDocumentos[2], QStringLiteral("Al"), "lblAl"), 0, 2);
        l->addWidget(dtpFecha2, 0, 3);
        l->addWidget(dgrRpt, 1, 0, 1, 5);
    }

    // A. Saldos
    rsAntiguedad = new QStandardItemModel(this);
    vistaAntiguedad_ = new FiltroFechas(aFecha, this);
    vistaAntiguedad_->setSourceModel(rsAntiguedad);
    dgrRptb = Grid(picDocumentos[3], "dgrRptb");
    dgrRptb->setModel(vistaAntiguedad_);
    // The 12 columns match those of rsAntiguedad, title for title. A column added there has to be
    // added here and in SumarAntiguedad as well.
    dgrRptbPie = new QTableWidget(1, 12, picDocumentos[3]);
    dgrRptbPie->setObjectName(QStringLiteral("dgrRptbPie"));
    dgrRptbPie->horizontalHeader()->hide();
    dgrRptbPie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without row numbers either grid, so that each total sits under its column.
    dgrRptb->verticalHeader()->hide();
    dgrRptbPie->verticalHeader()->hide();
    // One whole row: it scrolls with the grid above, so no scroll bar of its own takes its place.
    dgrRptbPie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgrRptbPie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgrRptbPie->verticalHeader()->setDefaultSectionSize(dgrRptb->verticalHeader()->defaultSectionSize());
    dtpFecha1b = CajaFecha(picDocumentos[3], "dtpFecha1b");
    dtpFecha2b = CajaFecha(picDocumentos[3], "dtpFecha2b");
    {
        auto* l = new QGridLayout(picDocumentos[3]);
        auto* del = Etiqueta(picDocumentos[3], QStringLiteral("Del"), "Label17");
        del->hide();
        // The lower date stays out of sight but still takes part in the filter, with the date
        // LlenarAntiguedad gives it. The user moves the upper limit alone.
        dtpFecha1b->hide();
        l->addWidget(Etiqueta(picDocumentos[3], QStringLiteral("Fecha Actual"), "Label9"), 0, 0);
        l->addWidget(dtpFecha2b, 0, 1);
        l->addWidget(del, 0, 2);
        l->addWidget(dtpFecha1b, 0, 3);
        l->addWidget(dgrRptb, 1, 0, 1, 5);
        l->addWidget(dgrRptbPie, 2, 0, 1, 5);
    }
    // The footer is a separate table, so the column widths and the horizontal position are copied
    // to it; otherwise the totals would drift away from their columns.
    connect(dgrRptb->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int ancho) { dgrRptbPie->setColumnWidth(c, ancho); });
    connect(dgrRptb->horizontalScrollBar(), &QScrollBar::valueChanged, dgrRptbPie->horizontalScrollBar(), &QScrollBar::setValue);

    // Foot of the screen
    auto* pie = new QHBoxLayout;
    Label5 = Etiqueta(this, QStringLiteral("Fecha abono"), "Label5");
    dtpFecha = CajaFecha(this, "dtpFecha", QStringLiteral("dd/MM/yyyy"));
    optTodo = new QRadioButton(QStringLiteral("Abonar Todo"), this);
    optTodo->setObjectName(QStringLiteral("optTodo"));
    optTodo->setChecked(true);
    optDoc = new QRadioButton(QStringLiteral("Abonar Cuentas Seleccionadas"), this);
    optDoc->setObjectName(QStringLiteral("optDoc"));
    Check3 = new QCheckBox(QStringLiteral("Imprimir todo"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    // Hidden and ticked from the start. btnPrint_Click does nothing when it is unticked, and the
    // report receives its state.
    Check3->setChecked(true);
    Check3->hide();
    btnCreditoTemp = Boton(this, "btnCreditoTemp", QStringLiteral("Habilitar Credito temporal"));
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtDescripcion->hide();
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    pie->addWidget(Label5);
    pie->addWidget(dtpFecha);
    pie->addWidget(optTodo);
    pie->addWidget(optDoc);
    pie->addWidget(btnCreditoTemp);
    pie->addStretch();
    pie->addWidget(btnPrint);
    pie->addWidget(btnCancelar);
    pie->addWidget(btnAceptar);
    raiz->addLayout(pie);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnExt, &QPushButton::clicked, this, [this] { btnExt_Click(); });
    connect(btnMin, &QPushButton::clicked, this, [this] { btnMin_Click(); });
    connect(btnBusquedaC, &QPushButton::clicked, this, [this] { btnBusquedaC_Click(); });
    connect(btnNotaDebito, &QPushButton::clicked, this, [this] { btnNotaDebito_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnAnular, &QPushButton::clicked, this, [this] { btnAnular_Click(); });
    connect(btnCreditoTemp, &QPushButton::clicked, this, [this] { btnCreditoTemp_Click(); });
    connect(btnLiquidar, &QPushButton::clicked, this, [this] { btnLiquidar_Click(); });
    // These signals also fire while LlenarHistorial and LlenarAntiguedad set the dates; the filter
    // methods ignore them then, because llenando_ is up.
    connect(dtpFecha1, &QDateEdit::dateChanged, this, [this] { FiltrarHistorial(); });
    connect(dtpFecha2, &QDateEdit::dateChanged, this, [this] { FiltrarHistorial(); });
    connect(dtpFecha1b, &QDateEdit::dateChanged, this, [this] { FiltrarAntiguedad(); });
    connect(dtpFecha2b, &QDateEdit::dateChanged, this, [this] { FiltrarAntiguedad(); });
    // Ticking an account switches the payment to the selected accounts. Unticking one does not
    // switch back to paying everything.
    connect(rsCuentas, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        if (i->column() == cSeleccion && i->checkState() == Qt::Checked) optDoc->setChecked(true);
    });
    // Sorting by a header click, except the description and the selection marks.
    dgrCuentas->horizontalHeader()->setSectionsClickable(true);
    connect(dgrCuentas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The order is ascending at every click; a second click on the same column does not
        // reverse it.
        if (c != cDescrip) dgrCuentas->sortByColumn(c, Qt::AscendingOrder);
    });
    connect(dgrMovimientos->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c != dSeleccion) dgrMovimientos->sortByColumn(c, Qt::AscendingOrder);
    });
    // These two connections form a chain: a new current account runs CargarAbonos, which makes its
    // first payment current, and that runs CargarDetalleAbono. Emptying a grid can fire them too,
    // and both methods return when there is no valid row.
    connect(dgrCuentas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Atrapar([this] { CargarAbonos(); }); });
    connect(dgrAbonos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Atrapar([this] { CargarDetalleAbono(); }); });
    // The keys have to be the same as in CargarAnchos, or the stored widths would not be found
    // again.
    RecordarAnchosColumnas(dgrCuentas, kTitulo + QStringLiteral("\\Cuentas"));
    RecordarAnchosColumnas(dgrAbonos, kTitulo + QStringLiteral("\\Abonos"));
}

void frmCuentasC::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ajustarNombre();
    // Measured once the style has set the frame.
    dgrRptbPie->setFixedHeight(dgrRptbPie->rowHeight(0) + 2 * dgrRptbPie->frameWidth());
}

// Runs a step and turns a database error into a message, so it does not escape through Qt's event
// handling. The rest of the failed step is skipped, but what it had already changed stays. Other
// kinds of exception pass through.
void frmCuentasC::Atrapar(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

// Summary boxes use their own pattern, so 1234.5 reads "Q 1,234.50", in line with the "Q 0.00"
// they start with.
void frmCuentasC::PonerMonto(QLineEdit* caja, const Dinero& monto) { caja->setText(FormatoNumero(monto, kFormatoCaja)); }

// ---------------------------------------------------------------------------------------------
// Keys

void frmCuentasC::Teclas(QKeyEvent* e, bool& consumida)
{
    // Shared by eventFilter and keyPressEvent. A key that is not taken leaves consumida false, and
    // the caller lets it go on its way.
    consumida = false;
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_F10:
        consumida = true;
        if (btnAceptar->isEnabled()) btnAceptar_Click();
        if (mods == Qt::ControlModifier) {
            // The stored-payment look-up; nothing comes back.
            frmPagoVenta pago;
            pago.pblCargarPago = true;
            MostrarModal(pago);
        }
        return;
    case Qt::Key_Z:
        if (mods != Qt::ControlModifier) return;
        consumida = true;
        btnCancelar_Click();
        return;
    case Qt::Key_F4:
        if (mods != Qt::AltModifier) return;
        consumida = true;
        btnExt_Click();
        return;
    case Qt::Key_Escape:
        // During a due-date edit Escape does not open the menu but returns the focus to the grid.
        // It is not marked as taken, so the caller still handles it further.
        if (blSinEdicion) {
            consumida = true;
            MenuAcciones();
        } else {
            dgrCuentas->setFocus();
        }
        return;
    case Qt::Key_D:
        // ModoPagina shows the button for the "Detalle" page, and isVisible is also false while
        // that page is hidden, so Ctrl+D cannot cancel anything from another page.
        if (mods != Qt::ControlModifier || !btnAnular->isVisible()) return;
        consumida = true;
        btnAnular_Click();
        return;
    case Qt::Key_F5:
        consumida = true;
        btnNotaDebito_Click();
        return;
    default: return;
    }
}

// The general shortcuts are tried first, then the keys of the client boxes, then the clicks on
// tabs. Returning true stops the event; anything else goes on to its widget.
bool frmCuentasC::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool consumida = false;
        Teclas(k, consumida);
        if (consumida) return true;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == txtNit && (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            // With a client loaded the Nit box is read-only, so the arrows keep their usual work
            // of moving through the text.
            if (btnBusquedaC->isVisible() && !txtNit->isReadOnly()) {
                btnBusquedaC_Click();
                return true;
            }
            return false;
        }
        if (enter && (o == txtCliente || o == txtNit)) {
            // While a client is loaded Enter moves on; while free it looks up.
            if (blCargado) focusNextChild();
            else if (o == txtCliente) Atrapar([this] { txtCliente_Enter(); });
            else Atrapar([this] { txtNit_Enter(); });
            return true;
        }
        if (k->key() == Qt::Key_Down && (o == txtCliente || o == txtNit)) {
            focusNextChild();
            return true;
        }
    }
    // The tabs are plain labels without a click signal, so releasing the left button on one stands
    // for the click.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (int i = 0; i < 4; ++i)
            if (o == lblDocumentos[i]) {
                Atrapar([this, i] { lblDocumentos_Click(i); });
                return true;
            }
        for (int i = 0; i < 2; ++i)
            if (o == lblDetalle[i]) {
                lblDetalle_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

void frmCuentasC::keyPressEvent(QKeyEvent* e)
{
    bool consumida = false;
    Teclas(e, consumida);
    // Escape is held back even when not taken, because QDialog would close the window with it.
    if (!consumida && e->key() != Qt::Key_Escape) QDialog::keyPressEvent(e);
}

void frmCuentasC::MenuAcciones()
{
    // The menu stays closed while a due date is being edited, so no action starts with the editor
    // open.
    if (!blSinEdicion) return;
    const int pagina = PaginaActual();
    QVariantList textos{QStringLiteral("Abonar"), 0, QStringLiteral("Cancelar"), 1, QStringLiteral("Imprimir"), 2};
    // Export is offered on the history and ageing pages, the two that Exportar accepts.
    if (pagina == 2 || pagina == 3) textos << QStringLiteral("Exportar") << 3;
    textos << QStringLiteral("Salir") << 4;
    switch (ElegirOpcion(this, textos)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnCancelar_Click(); break;
    case 2: btnPrint_Click(); break;
    case 3: Exportar(); break;
    case 4: btnExt_Click(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Client look-ups

void frmCuentasC::clienteTomado()
{
    // The boxes are locked before loading. If the client turns out to have no open accounts,
    // CargarCuentas clears the tables and so unlocks them again for the next search.
    txtCliente->setReadOnly(true);
    txtNit->setReadOnly(true);
    CargarCuentas();
}

void frmCuentasC::txtCliente_Enter()
{
    // A loaded client has to be cancelled before another can be looked up.
    if (blCargado) return;
    QString texto = txtCliente->text();
    int id = 0;
    txtCliente->setText(BuscarEnLista(16, id, texto));
    lnIdCliente = id;
    // The list was left without a choice. The id goes back to 0, because -1 is an answer of the
    // search and not a client; elsewhere 0 is what means that there is none.
    if (id == -1) {
        lnIdCliente = 0;
        return;
    }
    if (id == 0) {
        MostrarMensaje(QStringLiteral("No existe el cliente\r") + txtCliente->text(), Estilo::Informacion, QStringLiteral("Clientes"));
        txtCliente->clear();
        LimpiarCuentas();
        VaciarCliente();
        return;
    }
    rsCliente = clientes::LeerCliente(QStringLiteral("IdCliente"), id);
    if (!rsCliente) return;
    lnIdCliente = rsCliente->idCliente;
    // The box now receives the client's Nit, so the caption has to say so even if the search was
    // set to codes. The caption is also what txtNit_Enter reads to know what the text means.
    lblNit->setText(QStringLiteral("Nit"));
    txtNit->setText(rsCliente->nit);
    clienteTomado();
}

void frmCuentasC::txtNit_Enter()
{
    const QString texto = txtNit->text();
    if (texto.isEmpty()) return;
    // The caption of the box is the only record of the search type: "Nit" looks in that field,
    // anything else in the client code. Translating or rewording the caption would change the
    // search.
    const bool porNit = lblNit->text() == QLatin1String("Nit");
    rsCliente = clientes::LeerCliente(porNit ? QStringLiteral("Nit") : QStringLiteral("Codigo"), texto);
    if (!rsCliente) {
        MostrarMensaje(porNit ? QStringLiteral("El Nit no existe.") : QStringLiteral("El Código de Cliente no existe."), Estilo::Exclamacion);
        LimpiarCuentas();
        VaciarCliente();
        return;
    }
    lnIdCliente = rsCliente->idCliente;
    txtCliente->setText(rsCliente->nombres + QLatin1Char(' ') + rsCliente->apellidos);
    clienteTomado();
}

void frmCuentasC::btnBusquedaC_Click()
{
    // Refuses while a client is loaded, when the box is read-only. Otherwise both boxes are
    // emptied, since a Nit left in place would be searched as a code.
    if (!btnBusquedaC->isVisible() || txtNit->isReadOnly()) return;
    lblNit->setText(lblNit->text() == QLatin1String("Nit") ? QStringLiteral("Código") : QStringLiteral("Nit"));
    txtNit->clear();
    txtCliente->clear();
    lnIdCliente = 0;
}

// ---------------------------------------------------------------------------------------------
// Clearing and loading

void frmCuentasC::VaciarCliente()
{
    // Kept apart from LimpiarCuentas because some callers empty the tables while the client stays
    // on screen: CargarCuentas when nothing is owed, and btnNotaDebito_Click before reloading.
    txtCliente->clear();
    txtNit->clear();
}

void frmCuentasC::LimpiarCuentas()
{
    // History and ageing are emptied first because the return to the first page, further down,
    // ends in SumarAntiguedad. The footer is then added up over an empty table.
    Titulos(rsHistorial, {QStringLiteral("Fecha"), QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Cargo"), QStringLiteral("Abono"),
                          QStringLiteral("Saldo Acumulado"), QStringLiteral("Razón")});
    Titulos(rsAntiguedad, {QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Fecha de V."), QStringLiteral("Cargo"),
                           QStringLiteral("Abonos"), QStringLiteral("Saldo"), QStringLiteral("00-15"), QStringLiteral("16-30"), QStringLiteral("31-45"),
                           QStringLiteral("46-60"), QStringLiteral("+60")});
    vistaHistorial_->quitar();
    vistaAntiguedad_->quitar();
    // With both flags down, a change of dates no longer filters until the pages have been filled
    // again.
    blHistorial = blAntiguedad = false;
    // Going back to the first page also restores the payment mode: captions, options and the
    // cancel button.
    lblDocumentos_Click(0);
    lblDetalle_Click(0);
    for (QLineEdit* c : {txtSaldo, txtSaldo30, txtSaldo60, txtSaldo90, txtSaldoN, txtEnCobro, txtPagar}) PonerMonto(c, Dinero());
    // The totals must really be zero and not just look so, because SaldoAFavor calculates with
    // them even for a client without open accounts.
    cySaldoTotal = cyEnCobro = cySaldo30 = cySaldo60 = cySaldo90 = cySaldoN = cyPagar = Dinero();
    // From here the client boxes accept a search again.
    blCargado = false;
    blSinEdicion = true;
    txtCliente->setReadOnly(false);
    txtNit->setReadOnly(false);
    dtpFecha->setDate(QDate::currentDate());
    lnIdCuenta = 0;
    rsEnCobro.clear();
    Titulos(rsAbonos, {QStringLiteral("IdCuenta"), QStringLiteral("Fecha"), QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Abono"),
                       QStringLiteral("Saldo"), QStringLiteral("Estado"), QStringLiteral("IdDocPago")});
    Titulos(rsDetalleAbono, {QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Monto")});
    filaFiltroMovimientos->limpiar();
    Titulos(rsDocumentos, {QStringLiteral("Banco"), QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Pago"), QStringLiteral("Monto"),
                           QStringLiteral("Selección"), QStringLiteral("IdDocPago"), QStringLiteral("IdCaja")});
    Titulos(rsCuentas, {QStringLiteral("IdCuenta"), QStringLiteral("Fecha"), QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Monto"),
                        QStringLiteral("Abonos"), QStringLiteral("Saldo"), QStringLiteral("Fecha V."), QStringLiteral("Dias de Atraso"), QStringLiteral("Descripción"),
                        QStringLiteral("Selección")});
    // The keys stay in the rows for the postings; the user has no use for them.
    dgrCuentas->setColumnHidden(cIdCuenta, true);
    for (int c : {0, 7}) dgrAbonos->setColumnHidden(c, true);
    for (int c : {dIdDocPago, dIdCaja}) dgrMovimientos->setColumnHidden(c, true);
    // A sort by column -1 returns the views to the order in which the rows were added, so one
    // client's sorting does not carry over to the next.
    vistaCuentas_->sort(-1);
    filtroMovimientos->sort(-1);
}

void frmCuentasC::CargarCuentas()
{
    // Appends to tables that have to be empty on entry. Called twice without LimpiarCuentas in
    // between, it would list each account twice.
    blCargado = true;
    const cobros::CuentasCliente leidas = cobros::LeerCuentas(lnIdCliente);
    const std::vector<cobros::CuentaPendiente>& cuentas = leidas.cuentas;
    // Without open accounts the screen is cleared and freed, but the balance in the client's
    // favour is still read and shown. With nothing owed and 50 in favour, the total comes out as
    // -50.
    if (cuentas.empty()) {
        MostrarMensaje(QStringLiteral("El cliente no tiene saldo pendiente. "), Estilo::Informacion, QStringLiteral("Cliente sin saldo"));
        LimpiarCuentas();
        SaldoAFavor();
        return;
    }
    cySaldoTotal = Dinero();
    const QDate hoy = QDate::currentDate();
    for (const cobros::CuentaPendiente& c : cuentas) {
        // The order of the cells has to follow both the column constants and the titles in
        // LimpiarCuentas. An account without days of arrears shows a blank but sorts as -1, before
        // those with 0 days.
        QList<QStandardItem*> fila{Celda(QString::number(c.idCuenta), c.idCuenta),
                                   CeldaFecha(c.fecha),
                                   Celda(c.documento),
                                   Celda(c.nDoc, Val(c.nDoc)),
                                   CeldaMonto(c.monto),
                                   CeldaMonto(c.abonos),
                                   CeldaMonto(c.saldo),
                                   CeldaFecha(c.fechaV),
                                   Celda(c.dias ? QString::number(*c.dias) : QString(), c.dias ? QVariant(*c.dias) : QVariant(-1)),
                                   Celda(c.descrip),
                                   CeldaMarca()};
        // The amount is kept a second time as its own variant, since the value used for sorting is
        // a double.
        fila[cSaldo]->setData(c.saldo.aVariant(), rMonto);
        fila[cFechaV]->setEditable(true);
        fila[cSeleccion]->setEditable(true);
        // Overdue accounts in red; an account due today is not yet late.
        if (c.fechaV.isValid())
            for (QStandardItem* i : fila) i->setForeground(hoy > c.fechaV ? QColor(255, 0, 0) : QColor(0, 0, 0));
        rsCuentas->appendRow(fila);
        cySaldoTotal += c.saldo;
    }
    // Making the first row current starts the loading of its payments. The date column is used
    // because the key in front of it is hidden.
    dgrCuentas->setCurrentIndex(vistaCuentas_->index(0, cFecha));

    cyEnCobro = leidas.totalEnCobro;
    PonerMonto(txtEnCobro, cyEnCobro);
    rsEnCobro = leidas.enCobroPorCuenta;
    for (const cobros::DocumentoCobro& d : leidas.documentos) {
        // Date and amount are kept as values, which the filter row compares; the grid formats them.
        QList<QStandardItem*> fila{Celda(d.banco), Celda(d.nDoc, Val(d.nDoc)), Celda(QString(), d.fechaV), Celda(d.pago),
                                   Celda(QString(), d.monto.aVariant().toDouble()), CeldaMarca(), Celda(QString::number(d.idDocPago), d.idDocPago),
                                   Celda(d.origen == 1 ? QString::number(d.idOrigen) : QString())};
        // The display role gets the date itself, replacing the empty text given above.
        fila[dFecha]->setData(d.fechaV, Qt::DisplayRole);
        fila[dMonto]->setData(d.monto.aVariant().toDouble(), Qt::DisplayRole);
        fila[dSeleccion]->setEditable(true);
        // The ids that the grid does not show travel in the row under other roles: the bank's id
        // behind its name, the payment's behind its text, the state behind the document key. They
        // are tied to these columns, so moving a column means moving its id as well.
        fila[dBanco]->setData(d.idEmisor, Qt::UserRole);
        fila[dPago]->setData(d.idPago, Qt::UserRole);
        fila[dIdDocPago]->setData(d.estado, Qt::UserRole);
        fila[dIdCaja]->setData(d.origen, Qt::UserRole);
        // The cell's text names the origin only when its type is 1; this role keeps the id for the
        // other types too.
        fila[dIdCaja]->setData(d.idOrigen, rOrigen);
        fila[dMonto]->setData(d.monto.aVariant(), rMonto);
        rsDocumentos->appendRow(fila);
    }
    // The column types and the texts of the filter row are given to the filter again, now that the
    // rows are there.
    AplicarFiltro();

    PonerMonto(txtSaldo, cySaldoTotal);
    const cobros::SaldosVencidos& v = leidas.vencidos;
    cySaldo30 = v.saldo30;
    cySaldo60 = v.saldo60;
    cySaldo90 = v.saldo90;
    cySaldoN = v.saldoN;
    PonerMonto(txtSaldo30, cySaldo30);
    PonerMonto(txtSaldo60, cySaldo60);
    PonerMonto(txtSaldo90, cySaldo90);
    PonerMonto(txtSaldoN, cySaldoN);
    // What is not overdue is the total less the four overdue ranges: 1,000 with 100, 50, 0 and 200
    // overdue leaves 650. It has to be worked out before SaldoAFavor, which lowers cySaldoTotal.
    cyPagar = cySaldoTotal - cySaldoN - cySaldo90 - cySaldo60 - cySaldo30;
    PonerMonto(txtPagar, cyPagar);
    // Replaces the total just shown with the one net of the balance in favour.
    SaldoAFavor();
}

void frmCuentasC::AplicarFiltro()
{
    using T = FiltroGrid::Tipo;
    // One type per column, in the order of rsDocumentos. The selection column has none, as a check
    // mark offers nothing to compare.
    filtroMovimientos->setTiposColumnas({T::Texto, T::Numero, T::Fecha, T::Texto, T::Numero, T::Ninguno, T::Numero, T::Numero});
    for (int c = 0; c < rsDocumentos->columnCount(); ++c)
        if (QLineEdit* celda = filaFiltroMovimientos->celda(c)) filtroMovimientos->setFiltro(c, celda->text());
}

// With a total of 1,000, of which 300 is in collection, and 150 in favour, the pending amount is
// 700 and the real balance 850, which then becomes the new total. Because it overwrites
// cySaldoTotal, it may run just once per load; a second run would subtract the 150 again. Credit
// notes are shown but not subtracted.
void frmCuentasC::SaldoAFavor()
{
    const cobros::SaldosFavor s = cobros::LeerSaldosFavor(lnIdCliente);
    cySaldoAFavor = s.aFavor;
    PonerMonto(txtSaldoAFavor, cySaldoAFavor);
    cySaldoBruto = cySaldoTotal - cyEnCobro;
    PonerMonto(txtSaldoBruto, cySaldoBruto);
    cySaldoReal = cySaldoTotal - cySaldoAFavor;
    PonerMonto(txtSaldoReal, cySaldoReal);
    cySaldoTotal = cySaldoReal;
    PonerMonto(txtSaldo, cySaldoTotal);
    cySaldoNotasC = s.notasCredito;
    PonerMonto(txtSaldoNotasC, cySaldoNotasC);
}

void frmCuentasC::CargarAbonos()
{
    const QModelIndex actual = dgrCuentas->currentIndex();
    if (!actual.isValid()) return;
    // The current row belongs to the sorted view and has to be translated before rsCuentas is
    // read.
    const int fila = vistaCuentas_->mapToSource(actual).row();
    const QVariant id = rsCuentas->item(fila, cIdCuenta)->data(kValor);
    if (id.isNull()) return;
    rsAbonos->removeRows(0, rsAbonos->rowCount());
    rsDetalleAbono->removeRows(0, rsDetalleAbono->rowCount());
    // Set before the first payment is made current at the end, because CargarDetalleAbono takes
    // the account from here.
    lnIdCuenta = id.toInt();
    // Movements of the same day are ordered by IdMov, which keeps the list stable. A TipoM other
    // than 0, 1 or 3 gives a blank state.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMov, IdCuenta, FechaAbono, Documento, NDoc, Abono, SaldoA, "
                                             "CASE TipoM WHEN 1 THEN 'Cancelado' WHEN 3 THEN 'En Cobro' WHEN 0 THEN 'Anulado' END, Estado "
                                             "FROM VWAbonosC WHERE IdCuenta = ? ORDER BY FechaAbono, IdMov"),
                              {lnIdCuenta});
    while (q.next()) {
        // The last cell carries Estado from the view, and CargarDetalleAbono reads it back by
        // position to choose its query.
        QList<QStandardItem*> f{Celda(q.value(1).toString(), q.value(1)),
                                CeldaFecha(LeerFecha(q.value(2))),
                                Celda(q.value(3).toString()),
                                Celda(TextoValor(q.value(4)), q.value(4)),
                                CeldaMonto(Dinero::desdeVariant(q.value(5))),
                                CeldaMonto(Dinero::desdeVariant(q.value(6))),
                                Celda(q.value(7).toString()),
                                Celda(q.value(8).toString(), q.value(8))};
        f[0]->setData(q.value(0), Qt::UserRole); // the payment's movement
        rsAbonos->appendRow(f);
    }
    // Loads the detail through the selection signal. An account without payments leaves the detail
    // empty, as it was cleared above.
    if (rsAbonos->rowCount() > 0) dgrAbonos->setCurrentIndex(rsAbonos->index(0, 0));
}

void frmCuentasC::CargarDetalleAbono()
{
    const QModelIndex actual = dgrAbonos->currentIndex();
    // Also reached when the payments are being emptied, with no valid row; the detail is then left
    // alone.
    if (!actual.isValid() || lnIdCuenta == 0) return;
    const int idMov = rsAbonos->item(actual.row(), 0)->data(Qt::UserRole).toInt();
    const int idDocPago = rsAbonos->item(actual.row(), 7)->data(kValor).toInt();
    rsDetalleAbono->removeRows(0, rsDetalleAbono->rowCount());
    // A state other than 1 is looked up in VWCHAbonosC with the state as part of the condition, so
    // 3 finds the rows in state 3. State 1 has its own view, searched by account and movement
    // alone.
    QSqlQuery q = idDocPago != 1
                      ? EjecutarSql(QStringLiteral("SELECT Documento, NDoc, Monto FROM VWCHAbonosC WHERE Estado = ? AND IdCuenta = ? AND IdMov = ?"),
                                    {idDocPago, lnIdCuenta, idMov})
                      : EjecutarSql(QStringLiteral("SELECT Documento, NDoc, Monto FROM VWDAbonosC WHERE IdCuenta = ? AND IdMov = ?"), {lnIdCuenta, idMov});
    while (q.next())
        rsDetalleAbono->appendRow({Celda(q.value(0).toString()), Celda(TextoValor(q.value(1)), q.value(1)), CeldaMonto(Dinero::desdeVariant(q.value(2)))});
}

// Returns true once the new date is stored, and the caller updates the cell on that alone. An
// invalid date, the same date or a refusal gives false without writing. A database error is not
// caught here but passes to the caller's Atrapar.
bool frmCuentasC::CambiarFechaV(int fila, const QVariant& nuevo)
{
    // Accepts a real date as well as a text, which is converted first.
    const QDate nueva = nuevo.typeId() == QMetaType::QDate ? nuevo.toDate() : FechaDesdeTexto(nuevo.toString());
    const QDate anterior = rsCuentas->item(fila, cFechaV)->data(kValor).toDate();
    if (!nueva.isValid() || TextoFecha(nueva) == TextoFecha(anterior)) return false;
    if (MostrarMensaje(QStringLiteral("¿Desea cambiar la fecha de pago\rpara esta cuenta?"), Estilo::SiNo | Estilo::Pregunta) != Respuesta::Si)
        return false;
    // An account that had no due date passes FechaVacia() as the old one, so an invalid date is
    // never handed over.
    cobros::CambiarFechaPago(rsCuentas->item(fila, cIdCuenta)->data(kValor).toInt(), rsCuentas->item(fila, cDocumento)->text(),
                             rsCuentas->item(fila, cNDoc)->text(), anterior.isValid() ? anterior : FechaVacia(), nueva);
    return true;
}

void frmCuentasC::CargarAnchos()
{
    RestaurarAnchosColumnas(dgrCuentas, kTitulo + QStringLiteral("\\Cuentas"));
    RestaurarAnchosColumnas(dgrAbonos, kTitulo + QStringLiteral("\\Abonos"));
}

// ---------------------------------------------------------------------------------------------
// Pages

int frmCuentasC::PaginaActual() const { return PestanaActual(lblDocumentos, 4); }

void frmCuentasC::lblDocumentos_Click(int indice)
{
    // The page is switched before its data is read, and opening the history or the ageing reads
    // them anew each time.
    MostrarPestana(lblDocumentos, picDocumentos, 4, indice);
    CargarHistorial(indice);
}

void frmCuentasC::lblDetalle_Click(int indice)
{
    // A sub-page only switches; the mode follows the pages "Cuentas" and "Detalle".
    MostrarPestana(lblDetalle, picDetalle, 2, indice);
}

void frmCuentasC::ModoPagina(int modo)
{
    // Mode 0 is for taking payments, with the choice between paying everything or the ticked
    // accounts. Mode 1 is for documents in collection, where that choice makes way for the cancel
    // button.
    Label5->setText(modo == 0 ? QStringLiteral("Fecha abono") : QStringLiteral("Fecha cobro"));
    optTodo->setVisible(modo == 0);
    optDoc->setVisible(modo == 0);
    btnAnular->setVisible(modo == 1);
}

void frmCuentasC::CargarHistorial(int pagina)
{
    // A filled client box stands for a client in view. The first two pages then just change mode,
    // as CargarCuentas has already filled them, while the other two run their queries.
    if (!txtCliente->text().isEmpty()) {
        if (pagina == 0 || pagina == 1) ModoPagina(pagina);
        else if (pagina == 2) LlenarHistorial();
        else LlenarAntiguedad();
    } else if (pagina == 0) {
        // Clearing ends in payment mode whatever the client fields hold.
        ModoPagina(0);
    }
    SumarAntiguedad();
}

void frmCuentasC::LlenarHistorial()
{
    // Read before the old rows are removed, so a failed query leaves the page as it was.
    const std::vector<cobros::FilaHistorial> filas = cobros::LeerHistorial(lnIdCliente);
    // While this is up, setting the two dates below does not filter; otherwise the first one would
    // filter against the old value of the second.
    llenando_ = true;
    vistaHistorial_->quitar();
    rsHistorial->removeRows(0, rsHistorial->rowCount());
    for (const cobros::FilaHistorial& f : filas)
        rsHistorial->appendRow({CeldaFecha(f.fecha, QStringLiteral("dd/MM/yyyy")), Celda(f.documento), Celda(f.numero), CeldaMonto(f.debe, true),
                                CeldaMonto(f.haber, true), CeldaMonto(f.saldo, true), Celda(f.motivo)});
    // The boxes take the dates of the first and last rows, say 3 March and 20 June. Without rows
    // they keep what they had.
    if (!filas.empty()) {
        dtpFecha1->setDate(filas.front().fecha);
        dtpFecha2->setDate(filas.back().fecha);
    }
    llenando_ = false;
    blHistorial = true;
}

void frmCuentasC::LlenarAntiguedad()
{
    const std::vector<cobros::FilaAntiguedad> filas = cobros::LeerAntiguedad(lnIdCliente);
    llenando_ = true;
    // The filter of an earlier visit is lifted, so the new rows all show until the user changes a
    // date.
    vistaAntiguedad_->quitar();
    rsAntiguedad->removeRows(0, rsAntiguedad->rowCount());
    for (const cobros::FilaAntiguedad& f : filas) {
        QList<QStandardItem*> fila{Celda(f.documento), Celda(f.numero), CeldaFecha(f.fecha, QStringLiteral("dd/MM/yyyy")),
                                   CeldaFecha(f.fechaV, QStringLiteral("dd/MM/yyyy")), CeldaMonto(f.debe, true), CeldaMonto(f.abonos, true),
                                   CeldaMonto(f.saldo, true)};
        // The balance goes into the column of its age range and the other four get zero. A balance
        // of 500 with cubeta 2 gives 0, 0, 500, 0, 0, which puts it under "31-45".
        for (int c = 0; c < 5; ++c) fila << CeldaMonto(c == f.cubeta ? f.saldo : Dinero(), true);
        rsAntiguedad->appendRow(fila);
    }
    if (!filas.empty()) {
        dtpFecha1b->setDate(filas.front().fecha);
        dtpFecha2b->setDate(filas.back().fecha);
    }
    llenando_ = false;
    blAntiguedad = true;
}

void frmCuentasC::SumarAntiguedad()
{
    // An empty ageing shows footers of 0, never the totals of the client shown before.
    QList<Dinero> totales(12);
    // Without a client the sums stay at zero. Otherwise the rows the view lets through are added
    // up from the stored values, for the columns from aCargo to aMSesenta.
    if (lnIdCliente != 0)
        for (int r = 0; r < vistaAntiguedad_->rowCount(); ++r)
            for (int c = aCargo; c <= aMSesenta; ++c)
                totales[c] += Dinero::desdeDouble(vistaAntiguedad_->index(r, c).data(kValor).toDouble());
    pie_.clear();
    for (int c = 0; c < 12; ++c) {
        // The columns before aCargo hold texts and dates, so their footer is blank. The texts are
        // also kept in pie_, where PieAntiguedad finds them.
        pie_ << (c >= aCargo ? cobros::TextoMonto(totales[c]) : QString());
        auto* i = new QTableWidgetItem(pie_.last());
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table owns the item and deletes the one it replaces, so creating new ones at each
        // sum does not pile them up.
        dgrRptbPie->setItem(0, c, i);
    }
}

// A column outside the footer gives an empty text instead of failing.
QString frmCuentasC::PieAntiguedad(int columna) const { return pie_.value(columna); }

void frmCuentasC::FiltrarHistorial()
{
    // Ignores changes of date made before the history was read or while it is being filled.
    if (!blHistorial || llenando_) return;
    vistaHistorial_->fijar(dtpFecha1->date(), dtpFecha2->date());
}

void frmCuentasC::FiltrarAntiguedad()
{
    if (!blAntiguedad || llenando_) return;
    // The lower limit comes from the hidden box, so it stays at the date of the first row read.
    vistaAntiguedad_->fijar(dtpFecha1b->date(), dtpFecha2b->date());
}

// ---------------------------------------------------------------------------------------------
// Buttons

void frmCuentasC::btnCancelar_Click()
{
    Atrapar([this] {
        LimpiarCuentas();
        VaciarCliente();
    });
}

void frmCuentasC::btnExt_Click() { close(); }

void frmCuentasC::btnMin_Click() { showMinimized(); }

void frmCuentasC::btnNotaDebito_Click()
{
    if (lnIdCliente == 0) return;
    // The options carry no numbers here, and the answer is taken as the position: 0 interest, 1
    // rejected cheque, 2 other, 3 cancel.
    const int opcion = ElegirOpcion(this, {QStringLiteral("Intereses por Mora"), QStringLiteral("Cheque rechazado"), QStringLiteral("Otro"), QStringLiteral("Cancelar")});
    if (opcion < 0 || opcion == 3) return;
    QString documento;
    const QModelIndex actual = dgrCuentas->currentIndex();
    if (actual.isValid()) {
        const int fila = vistaCuentas_->mapToSource(actual).row();
        documento = rsCuentas->item(fila, cDocumento)->text() + QStringLiteral(" No.") + rsCuentas->item(fila, cNDoc)->text();
    }
    // For interest on invoice 123 the reason would read "Intereses Factura No.123", if the
    // document is called "Factura". "Otro" starts with an empty reason, and without a current
    // account the document part is blank.
    QString razon;
    if (opcion == 0) razon = QStringLiteral("Intereses ") + documento;
    else if (opcion == 1) razon = QStringLiteral("Cargo Cheque rechazado ") + documento;
    if (!CargarNotaDebitoCliente(lnIdCliente, txtCliente->text(), razon)) return;
    Atrapar([this] {
        // The accounts have changed, so they are read again. LimpiarCuentas does not touch
        // lnIdCliente, which is why CargarCuentas finds the same client.
        LimpiarCuentas();
        CargarCuentas();
    });
}

void frmCuentasC::btnPrint_Click()
{
    if (!Check3->isChecked()) return;
    // The page in view decides what is printed; "Detalle" has no printout.
    switch (PaginaActual()) {
    case 0:
        if (rsCuentas->rowCount() > 0) dgrCuentas->setCurrentIndex(vistaCuentas_->index(0, cFecha));
        Atrapar([this] { ImprimirCuentas(1, rsCuentas->rowCount()); });
        break;
    case 2: VistaHistorial(); break;
    case 3: VistaSaldos(); break;
    default: break;
    }
}

cobros::ReporteCuentas frmCuentasC::DatosReporteCuentas(int primera, int ultima)
{
    cobros::ReporteCuentas r;
    r.empresa = LeerRegistro(QStringLiteral("Name"), 1);
    r.cliente = txtCliente->text();
    r.saldo = txtSaldo->text();
    r.fecha = QDate::currentDate();
    r.imprimirTodo = Check3->isChecked();
    // Takes the columns as the user sees them, with their widths. Hidden ones are passed too,
    // marked as such, so that the position of each column still agrees with the cells of the rows.
    const auto columnas = [](QTableView* g) {
        QList<cobros::ColumnaImpresa> c;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            c.append({g->model()->headerData(i, Qt::Horizontal).toString(), double(g->columnWidth(i)), !g->isColumnHidden(i)});
        return c;
    };
    r.columnas = columnas(dgrCuentas);
    r.columnasAbonos = columnas(dgrAbonos);
    // Each account's payments come from the grid as the current row shows them.
    for (int fila = std::max(primera, 1) - 1; fila < ultima && fila < vistaCuentas_->rowCount(); ++fila) {
        dgrCuentas->setCurrentIndex(vistaCuentas_->index(fila, cFecha));
        // The change of current row may already have loaded the payments, but no signal comes when
        // the row was current before, so they are loaded explicitly.
        CargarAbonos();
        cobros::CuentaImpresa c;
        for (int col = 0; col < vistaCuentas_->columnCount(); ++col) c.celdas << vistaCuentas_->index(fila, col).data().toString();
        for (int a = 0; a < rsAbonos->rowCount(); ++a) c.abonos << Fila(rsAbonos, a);
        r.cuentas << c;
    }
    return r;
}

void frmCuentasC::ImprimirCuentas(int primera, int ultima)
{
    QPrinter impresora(QPrinter::HighResolution);
    // Cancelling the printer dialog ends here, before any progress is shown.
    if (!ElegirImpresora(impresora, this, QStringLiteral("dlgUno"),
                         QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                             | QAbstractPrintDialog::PrintSelection))
        return;
    Dialogos().progresoTipo(2);
    Dialogos().progresoMostrar(QStringLiteral("Imprimiendo..."));
    const cobros::ReporteCuentas r = DatosReporteCuentas(primera, ultima);
    QPainter pintor;
    const bool abierta = pintor.begin(&impresora);
    if (abierta) {
        // The drawing decides where a page is full; the callback lets it ask for a new one without
        // knowing the printer.
        cobros::DibujarCuentas(pintor, r, [&] { impresora.newPage(); });
        pintor.end();
    }
    Dialogos().progresoCerrar();
    // Collecting the data moved the current row down the grid; this puts it back on the first
    // account, payments included.
    if (rsCuentas->rowCount() > 0) dgrCuentas->setCurrentIndex(vistaCuentas_->index(0, cFecha));
    // The failure is reported last, after the progress window is closed and the grid is back in
    // place.
    if (!abierta) MostrarMensaje(QStringLiteral("No se pudo imprimir."), Estilo::Critico, QStringLiteral("Error"));
}

void frmCuentasC::VistaHistorial()
{
    OpcionesImpresionGrid o;
    o.encabezado = QStringLiteral("Historial        Cliente: ") + txtCliente->text() + QStringLiteral("        Del: ") + TextoFecha(dtpFecha1->date())
                   + QStringLiteral("  Al: ") + TextoFecha(dtpFecha2->date());
    o.fuenteEncabezado.setBold(true);
    o.fuenteEncabezado.setPointSize(11);
    // cySaldoTotal is already net of the balance in favour. The two page markers are left unfilled
    // in the text handed over.
    o.pie = QStringLiteral("            Saldo Total: ") + FormatoNumero(cySaldoTotal, QStringLiteral("Currency")) + QStringLiteral("        Página %1 de %2");
    o.configurarPagina = true;
    o.titulo = QStringLiteral("Historial");
    VistaPreviaGrid(*dgrRpt, o, this);
}

void frmCuentasC::VistaSaldos()
{
    OpcionesImpresionGrid o;
    // The heading names the upper date alone, since the lower one is not on the screen either.
    o.encabezado = QStringLiteral("Saldos        Cliente: ") + txtCliente->text() + QStringLiteral("        Fecha: ") + TextoFecha(dtpFecha2b->date());
    o.fuenteEncabezado.setBold(true);
    o.fuenteEncabezado.setPointSize(11);
    o.pie = QStringLiteral("            Saldo Total: ") + FormatoNumero(cySaldoTotal, QStringLiteral("Currency")) + QStringLiteral("        Página %1 de %2");
    o.configurarPagina = true;
    o.titulo = QStringLiteral("Saldos");
    VistaPreviaGrid(*dgrRptb, o, this);
}

void frmCuentasC::Exportar()
{
    const int pagina = PaginaActual();
    // The menu leaves the option out on the other pages, but the method tests the page itself,
    // because it has no grid to export there.
    if (pagina != 2 && pagina != 3) return;
    const QString ruta = ElegirArchivoExportar(this, (pagina == 2 ? QStringLiteral("Historial_") : QStringLiteral("Saldos_")) + txtCliente->text());
    if (ruta.isEmpty()) return;
    // The exporter reports failure as a text, and an empty one means that it went well. The grid
    // is the one in view, so a date filter set on it applies.
    const QString error = ExportarGrid(pagina == 2 ? *dgrRpt : *dgrRptb, ruta);
    if (!error.isEmpty()) MostrarMensaje(error, Estilo::Critico, QStringLiteral("Error"));
}

} // namespace zelbo
