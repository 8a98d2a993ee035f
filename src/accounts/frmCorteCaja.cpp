/*
 * Runs the closing of a cash register: it shows what the register holds, takes the count of the
 * cash and the ticks on the documents that leave, and hands the result to AceptarCorte for
 * posting. CargarCorte fills figuras, and the models, labels and boxes are drawn from it. Edits
 * return through the itemChanged handlers, which update figuras first and then the amounts to take
 * out. Model rows must keep the order of the lists in figuras, since the handlers find an entry by
 * its row number. The print settings held in memory belong to one panel at a time.
 */
#include "accounts/frmCorteCaja.h"

#include "accounts/CierreCorte.h"
#include "accounts/ReciboCorte.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "ui/CampoNumero.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/Pantalla.h"
#include "ui/Pestanas.h"
#include "ui/frmMenu.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

#include <functional>

namespace zelbo {

using namespace caja;

namespace {

// Besides being the title, this text starts the path under which the print settings are stored, so
// changing it would leave the saved templates and printers unread.
const QString kCaption = QStringLiteral("Corte de Caja");
const QString kMoneda = QStringLiteral("Q ###,##0.00");
// The order is the panel index used by MostrarPanel, and the text is also the last part of the
// settings path, as in "Corte de Caja\Arqueo". The accented names need fromUtf8 when turned into a
// QString.
const char* const kPaneles[] = {"Arqueo", "Liquidación", "Movimientos"};
const char* const kDetalles[] = {"Efectivo", "Cheques", "T. Crédito", "Boletas D.", "N. Crédito"};

QString moneda(Dinero d) { return FormatoNumero(d, kMoneda); }

// Items are read-only unless asked otherwise; the count column of the cash table is the one filled
// with editable cells. The model takes ownership of the item when its row is appended.
QStandardItem* celda(const QVariant& v, bool editable = false)
{
    auto* i = new QStandardItem;
    i->setData(v, Qt::DisplayRole);
    i->setEditable(editable);
    return i;
}

// The model is a child of p and not of the view that shows it, because setModel does not take
// ownership.
QStandardItemModel* modelo(QObject* p, const QStringList& titulos)
{
    auto* m = new QStandardItemModel(0, int(titulos.size()), p);
    m->setHorizontalHeaderLabels(titulos);
    return m;
}

QString fecha(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

/// The statement's fields as the statement query types them; the texts with their defined size.
enum class TipoCampo { Entero, Dinero, Fecha, Texto };
// Describes one statement column. largo matters for text fields, where anchoKardex chooses a width
// by it; the other types leave it at 0.
struct CampoKardex {
    const char* nombre;
    TipoCampo tipo;
    int largo;
};
// Column order of kardex_: the titles are taken from here, CargarCorte appends its cells in this
// order, and FormatearKardex looks up the type by column number. A field moved here must be moved
// in the appended row too. Names that begin with "Id" are hidden from the user.
constexpr CampoKardex kCamposKardex[] = {
    {"Fecha", TipoCampo::Fecha, 0},      {"Motivo", TipoCampo::Texto, 500}, {"Pago", TipoCampo::Texto, 100},
    {"Ingresos", TipoCampo::Dinero, 0},  {"Egresos", TipoCampo::Dinero, 0}, {"Saldo", TipoCampo::Dinero, 0},
    {"IdMovCaja", TipoCampo::Entero, 0}, {"IdDetMovCaja", TipoCampo::Entero, 0},
};

/// A statement column's width: dates (and times), money, short and long texts.
int anchoKardex(const CampoKardex& c)
{
    switch (c.tipo) {
    case TipoCampo::Entero: return 60;
    case TipoCampo::Dinero: return 80;
    case TipoCampo::Fecha: return 70;
    // With the sizes declared above, Motivo (500) and Pago (100) both pass 49 and get 200 pixels.
    case TipoCampo::Texto: return c.largo > 49 ? 200 : 100;
    }
    // Not reached for the four enumerators; it gives the function a result for a value outside
    // them.
    return 100;
}

void pestana(QLabel* l)
{
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setMargin(4);
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    // A tab is as tall as its caption: the room the window has to spare goes to the pages.
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

/// A statement cell: its value kept apart from the text the column's format makes of it.
QStandardItem* valorKardex(const QVariant& v)
{
    auto* i = new QStandardItem;
    i->setData(v, Qt::UserRole);
    i->setData(v, Qt::DisplayRole);
    i->setEditable(false);
    return i;
}

} // namespace

frmCorteCaja::frmCorteCaja(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCorteCaja"));
    setWindowTitle(kCaption);
    // Object names do real work here: eventFilter tells the panel tabs from the detail tabs by
    // name, and btnAceptar_Click finds the field to focus by name. Renaming a widget therefore
    // needs a look at both. The pointer is returned so that creation and naming fit in one
    // expression.
    auto nombrar = [](auto* w, const char* nombre, const char* tag = nullptr) {
        w->setObjectName(QLatin1String(nombre));
        if (tag) w->setProperty("Tag", QString::fromUtf8(tag));
        return w;
    };
    auto* g = new QGridLayout(this);
    g->addWidget(nombrar(new QLabel(kCaption, this), "lblTitulo"), 0, 0, 1, 4);
    btnMin = nombrar(new QPushButton(QStringLiteral("_"), this), "btnMin");
    btnExt = nombrar(new QPushButton(QStringLiteral("x"), this), "btnExt");
    g->addWidget(btnMin, 0, 4);
    g->addWidget(btnExt, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Fecha"), this), 1, 0);
    dtpFecha1 = nombrar(new QDateEdit(QDate::currentDate(), this), "dtpFecha1", "1,3,Fecha1,0");
    dtpFecha1->setDisplayFormat(QStringLiteral("dd/MMM/yy"));
    g->addWidget(dtpFecha1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Caja"), this), 1, 2);
    dcbCaja = nombrar(new QComboBox(this), "dcbCaja", "1,3,Caja,0");
    g->addWidget(dcbCaja, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Saldo"), this), 2, 0);
    lblBalance = nombrar(new QLabel(this), "lblBalance", "1,2,SaldoCaja,0");
    g->addWidget(lblBalance, 2, 1);
    chkQuib = nombrar(new QCheckBox(this), "chkQuib");
    btnPrint = nombrar(new QPushButton(QStringLiteral("Imprimir"), this), "btnPrint");
    g->addWidget(chkQuib, 2, 3);
    g->addWidget(btnPrint, 2, 4);
    for (int i = 0; i < 3; ++i) {
        lblDocumentos[i] = nombrar(new QLabel(QString::fromUtf8(kPaneles[i]), this), "lblDocumentos");
        lblDocumentos[i]->setProperty("Index", i);
        // A QLabel has no clicked signal, so the form watches the label's events and reads its
        // Index property to know which tab was pressed.
        lblDocumentos[i]->installEventFilter(this);
        g->addWidget(lblDocumentos[i], 3, i);
        picDocumentos[i] = nombrar(new QWidget(this), "picDocumentos");
        picDocumentos[i]->setProperty("Index", i);
        // The three pages share one grid cell and would overlap if shown together; MostrarPanel
        // gives them to MostrarPestana with the index of the one wanted.
        g->addWidget(picDocumentos[i], 4, 0, 1, 6);
    }
    g->setRowStretch(4, 1);
    auto grid = [&](QWidget* padre, const char* nombre, const char* tag, QStandardItemModel* m) {
        auto* v = nombrar(new QTableView(padre), nombre, tag);
        v->setModel(m);
        return v;
    };

    // Arqueo: the count and the documents held, with their totals beside the detail tabs.
    auto* arqueo = new QGridLayout(picDocumentos[0]);
    monedas_ = modelo(this, {QStringLiteral("Denominación"), QStringLiteral("Cantidad"), QStringLiteral("Total")});
    cheques_ = modelo(this, {QStringLiteral("Documento"), QStringLiteral("Banco"), QStringLiteral("Número"), QStringLiteral("Fecha"),
                             QStringLiteral("Monto")});
    tarjetas_ = modelo(this, {QStringLiteral("Documento"), QStringLiteral("Banco"), QStringLiteral("Número"), QStringLiteral("Fecha"),
                              QStringLiteral("Monto")});
    depositos_ = modelo(this, {QStringLiteral("Fecha"), QStringLiteral("Cuenta"), QStringLiteral("Boleta"), QStringLiteral("Monto"),
                               QStringLiteral("Cliente"), QStringLiteral("Descripcion")});
    notas_ = modelo(this, {QStringLiteral("Documento"), QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Monto")});
    QWidget* contenidos[5];
    auto* efectivo = new QWidget(picDocumentos[0]);
    auto* ge = new QVBoxLayout(efectivo);
    dgrMonedas = grid(efectivo, "dgrMonedas", "2,10,ArqMoneda,0;2,10,ArqCantidad,1;2,10,ArqTotal,2", monedas_);
    ge->addWidget(dgrMonedas);
    ge->addWidget(new QLabel(QStringLiteral("Arqueo Efectivo"), efectivo));
    lblArqueoEfectivo = nombrar(new QLabel(efectivo), "lblArqueoEfectivo", "1,2,ArqEfectivo,0");
    ge->addWidget(lblArqueoEfectivo);
    txtCantidad = nombrar(new QLineEdit(efectivo), "txtCantidad", "1,3,Total,0");
    txtCantidad->hide();
    contenidos[0] = efectivo;
    dgrCheques = grid(picDocumentos[0], "dgrCheques", "2,10,ChqDocumento,0;2,10,ChqBanco,1;2,10,ChqNúmero,2;2,10,ChqFecha,3;2,10,ChqMonto,4",
                      cheques_);
    dgrTCredito = grid(picDocumentos[0], "dgrTCredito",
                       "2,10,TCreDocumento,0;2,10,TCreBanco,1;2,10,TCreNúmero,2;2,10,TCreFecha,3;2,10,TCreMonto,4", tarjetas_);
    dgrDepositos = grid(picDocumentos[0], "dgrDepositos",
                        "2,10,DepFecha,0;2,10,DepCuenta,1;2,10,DepBoleta,2;2,10,DepMonto,3;2,10,DepCliente,4;2,10,DepDescripción,5",
                        depositos_);
    dgrNotasCredito = grid(picDocumentos[0], "dgrNotasCredito", "2,10,NCreDocumento,0;2,10,NCreNúmero,1;2,10,NCreFecha,2;2,10,NCreMonto,3",
                           notas_);
    contenidos[1] = dgrCheques;
    contenidos[2] = dgrTCredito;
    contenidos[3] = dgrDepositos;
    contenidos[4] = dgrNotasCredito;
    lblTotalEfectivo = nombrar(new QLabel(picDocumentos[0]), "lblTotalEfectivo", "1,2,TotalEfectivo,0");
    lblTotalCheques = nombrar(new QLabel(picDocumentos[0]), "lblTotalCheques", "1,2,TotalCheques,0");
    lblTotalTCredito = nombrar(new QLabel(picDocumentos[0]), "lblTotalTCredito", "1,2,TotalTCredito,0");
    lblTotalDepositos = nombrar(new QLabel(picDocumentos[0]), "lblTotalDepositos", "1,2,TotalDep,0");
    lblTotalNotasC = nombrar(new QLabel(picDocumentos[0]), "lblTotalNotasC", "1,2,TotalNCredito,0");
    QLabel* totales[] = {lblTotalEfectivo, lblTotalCheques, lblTotalTCredito, lblTotalDepositos, lblTotalNotasC};
    // One index ties together the caption, the page and the total of a detail, so contenidos,
    // kDetalles and totales must keep the same order: 2 is "T. Crédito", dgrTCredito and
    // lblTotalTCredito. The pages overlap in column 0, while captions and totals take rows 0 to 4
    // beside them.
    for (int i = 0; i < 5; ++i) {
        picDetalle[i] = contenidos[i];
        picDetalle[i]->setProperty("Index", i);
        arqueo->addWidget(picDetalle[i], 0, 0, 9, 1);
        lblDetalle[i] = nombrar(new QLabel(QString::fromUtf8(kDetalles[i]), picDocumentos[0]), "lblDetalle");
        lblDetalle[i]->setProperty("Index", i);
        lblDetalle[i]->installEventFilter(this);
        arqueo->addWidget(lblDetalle[i], i, 1);
        arqueo->addWidget(totales[i], i, 2);
    }
    lblTotalCaja = nombrar(new QLabel(picDocumentos[0]), "lblTotalCaja", "1,2,TotalCaja,0");
    lblTotalOtros = nombrar(new QLabel(picDocumentos[0]), "lblTotalOtros", "1,2,TotalDep,0");
    lblTotal = nombrar(new QLabel(picDocumentos[0]), "lblTotal", "1,2,TotalArq,0");
    const char* pies[] = {"Total Caja", "Total Dep.", "Total"};
    QLabel* pie[] = {lblTotalCaja, lblTotalOtros, lblTotal};
    // These sums follow the five detail rows and take rows 5 to 7, which leaves row 8 empty to
    // absorb the spare height.
    for (int i = 0; i < 3; ++i) {
        arqueo->addWidget(new QLabel(QString::fromUtf8(pies[i]), picDocumentos[0]), 5 + i, 1);
        arqueo->addWidget(pie[i], 5 + i, 2);
    }
    // The detail tabs and totals stay together at the top; the detail shown takes the height.
    arqueo->setRowStretch(8, 1);

    // Liquidación: what leaves the register and where to.
    auto* liq = new QGridLayout(picDocumentos[1]);
    documentos_ = modelo(this, {QStringLiteral("Banco"), QStringLiteral("Pago"), QStringLiteral("Número"), QStringLiteral("Monto"),
                                QStringLiteral("Fecha"), QStringLiteral("Selección"), QStringLiteral("IdDocPago"), QStringLiteral("IdPago")});
    dgrDocumentos = grid(picDocumentos[1], "dgrDocumentos",
                         "2,10,LiqBanco,0;2,10,LiqPago,1;2,10,LiqNúmero,2;2,10,LiqMonto,3;2,10,LiqFecha,4;2,10,LiqSelección,5", documentos_);
    // The two identifiers stay in the model, as columns 6 and 7, but are of no use to the user.
    dgrDocumentos->setColumnHidden(6, true);
    dgrDocumentos->setColumnHidden(7, true);
    liq->addWidget(dgrDocumentos, 0, 0, 1, 4);
    // The boxes are numbered from 1 to match their Index property: 1 is the documents, 2 the total
    // and 3 the cash. Slot 0 is null, so loops over the array must start at 1.
    MtxtTotal[0] = nullptr;
    const char* tags[] = {nullptr, "1,3,LiqDocumentos,1", "1,3,LiqEgresos,2", "1,3,LiqEfectivo,3"};
    const char* rotulos[] = {nullptr, "Total Documentos", "Total Egreso", "Efectivo"};
    for (int i = 1; i <= 3; ++i) {
        MtxtTotal[i] = nombrar(new QLineEdit(QStringLiteral("0"), picDocumentos[1]), "MtxtTotal", tags[i]);
        MtxtTotal[i]->setProperty("Index", i);
        liq->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), picDocumentos[1]), i, 0);
        liq->addWidget(MtxtTotal[i], i, 1);
    }
    // The documents' total is the sum of those ticked: what the closing takes out is what it shows.
    MtxtTotal[1]->setReadOnly(true);
    MtxtTotal[2]->setReadOnly(true);
    // The cash taken out is never below zero: the box takes no minus sign, and says so.
    CampoNumero(MtxtTotal[3], 13, 2, QStringLiteral("Efectivo"));
    liq->addWidget(new QLabel(QStringLiteral("Trasladar a"), picDocumentos[1]), 1, 2);
    cmbSeleccion = nombrar(new QComboBox(picDocumentos[1]), "cmbSeleccion", "1,3,LiqTrasladar,0");
    liq->addWidget(cmbSeleccion, 1, 3);
    dcbOCajas = nombrar(new QComboBox(picDocumentos[1]), "dcbOCajas", "1,3,LiqDestino,0");
    liq->addWidget(dcbOCajas, 2, 3);
    txtDeposito = nombrar(new QLineEdit(picDocumentos[1]), "txtDeposito", "1,3,LiqNDoc,0");
    CampoNumeroDocumento(txtDeposito, QStringLiteral("Número de depósito"));
    liq->addWidget(txtDeposito, 3, 3);
    liq->addWidget(new QLabel(QStringLiteral("Motivo"), picDocumentos[1]), 4, 0);
    txtDescripcion = nombrar(new QLineEdit(picDocumentos[1]), "txtDescripcion", "1,3,LiqMotivo,0");
    liq->addWidget(txtDescripcion, 4, 1, 1, 2);
    btnAceptar = nombrar(new QPushButton(QStringLiteral("Aceptar"), picDocumentos[1]), "btnAceptar");
    btnAceptar->setToolTip(QStringLiteral("Aceptar (F10)"));
    liq->addWidget(btnAceptar, 4, 3);

    // Movimientos: the register's statement of the day.
    auto* mov = new QVBoxLayout(picDocumentos[2]);
    QStringList camposKardex;
    for (const CampoKardex& c : kCamposKardex) camposKardex << QLatin1String(c.nombre);
    kardex_ = modelo(this, camposKardex);
    dgrRpt = grid(picDocumentos[2], "dgrRpt",
                  "2,10,MovFecha,0;2,10,MovMotivo,1;2,10,MovPago,2;2,10,MovEgresos,3;2,10,MovIngresos,4;2,10,MovSaldo,5", kardex_);
    mov->addWidget(dgrRpt);

    OpcionesPantalla o;
    PrepararPantalla(this, o);

    // A nonzero inCaja limits the list to that one register; with 0 the user may choose among
    // those with a positive identifier.
    QSqlQuery q = inCaja != 0 ? EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja = ?"), {inCaja})
                              : EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja > 0 ORDER BY IdCaja"));
    while (q.next()) dcbCaja->addItem(q.value(1).toString(), q.value(0).toInt());
    // With no registers the index is -1, and CargarCorte then asks for the figures of register 0.
    dcbCaja->setCurrentIndex(dcbCaja->count() ? 0 : -1);
    // The position of each entry has a meaning: destinoElegido branches on 0, 1 and 2, and
    // btnAceptar_Click casts the index to DestinoCorte. Reordering the texts would change where
    // the money is sent. Nothing is selected at first, so the destination list and the deposit
    // number stay hidden until a choice is made.
    cmbSeleccion->addItems({QStringLiteral("Cajas"), QStringLiteral("Cuentas"), QStringLiteral("Egresar")});
    cmbSeleccion->setCurrentIndex(-1);
    dcbOCajas->hide();
    txtDeposito->hide();
    // The panel and detail captions are the screen's tabs: they look like tabs.
    for (QLabel* l : lblDocumentos) pestana(l);
    for (QLabel* l : lblDetalle) pestana(l);
    // Wide enough for the day's statement to show every column without sideways scrolling.
    int ancho = 2 * dgrRpt->frameWidth() + dgrRpt->verticalHeader()->sizeHint().width()
                + dgrRpt->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The visible columns add 70 for the date, 200 for each of the two texts and 80 for each of
    // the three amounts, 710 in total, on top of the frame, row header and scroll bar. The hidden
    // identifiers are left out, by the same name test FormatearKardex uses.
    for (const CampoKardex& c : kCamposKardex)
        if (!QString::fromLatin1(c.nombre).toUpper().startsWith(QLatin1String("ID"))) ancho += anchoKardex(c);
    dgrRpt->setMinimumWidth(ancho);
    CargarCorte();
    MostrarPanel(0);
    MostrarDetalle(0);
    // Raises the height to at least 560 and leaves the suggested width alone: a hint of 800 by 420
    // becomes 800 by 560.
    resize(sizeHint().expandedTo(QSize(0, 560)));

    // The signals are connected after the first load, so filling the widgets above does not run
    // these handlers. The activated signal comes from a choice by the user and not from
    // setCurrentIndex, which is why the constructor calls CargarCorte itself.
    connect(dcbCaja, &QComboBox::activated, this, [this] { CargarCorte(); });
    connect(dtpFecha1, &QDateEdit::userDateChanged, this, [this] {
        // Reloading discards the count and the ticks, so a date set by code while the field lacks
        // focus does not trigger it.
        if (dtpFecha1->hasFocus()) CargarCorte();
    });
    connect(monedas_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        // Column 1 is the count, the one input of this table. Text that is not a number reads as
        // 0. For a denomination of 100, a count of 3 stores 3 and 300 in figuras, shows 300 in
        // column 2 and then refreshes the cash to take out.
        if (llenando_ || i->column() != 1) return;
        const int fila = i->row();
        const Dinero total = figuras.arqueo[fila].moneda * i->data(Qt::DisplayRole).toInt();
        figuras.arqueo[fila].cantidad = i->data(Qt::DisplayRole).toInt();
        figuras.arqueo[fila].total = total;
        // Writing the total emits itemChanged again for the same model; the flag makes that nested
        // call return at once.
        llenando_ = true;
        monedas_->item(fila, 2)->setData(moneda(total), Qt::DisplayRole);
        llenando_ = false;
        CalcularArqueo();
    });
    connect(documentos_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
        // Column 5 holds the tick box. The choice is copied to figuras because both the documents'
        // total and the closing itself read it from there, not from the table.
        if (llenando_ || i->column() != 5) return;
        figuras.documentos[i->row()].seleccion = i->checkState() == Qt::Checked;
        CalcularDocumentos();
    });
    // Box 2 is left out because it holds the result; recalculating on its own change would make
    // recalcularEgreso call itself.
    for (int i : {1, 3}) connect(MtxtTotal[i], &QLineEdit::textChanged, this, [this] { recalcularEgreso(); });
    connect(cmbSeleccion, &QComboBox::activated, this, [this] { destinoElegido(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnExt, &QPushButton::clicked, this, &QWidget::close);
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
}

// The total leaving is documents plus cash, read from the boxes as they stand: 250 in documents
// and 100 in cash give 350.
void frmCorteCaja::recalcularEgreso()
{
    const Dinero t = Dinero::desdeTexto(MtxtTotal[1]->text().trimmed()) + Dinero::desdeTexto(MtxtTotal[3]->text().trimmed());
    MtxtTotal[2]->setText(t.aTexto(2));
}

// Replaces figuras and redraws the screen from it. Ticks, amounts to take out and the reason typed
// by the user are lost, so it is called when the register or date changes, after a closing, and
// when AceptarCorte reports that the figures changed.
void frmCorteCaja::CargarCorte()
{
    const int idCaja = dcbCaja->currentIndex() >= 0 ? dcbCaja->currentData().toInt() : 0;
    // The caja:: prefix is required: inside the class the plain name finds this method, which
    // takes no arguments, and hides the function that gathers the figures.
    figuras = caja::CargarCorte(idCaja, dtpFecha1->date());
    // While this is set the itemChanged handlers return at once, so writes to the models during
    // the load are not taken for edits against half-filled tables.
    llenando_ = true;
    txtDescripcion->clear();
    // Clearing boxes 1 and 3 also runs recalcularEgreso once the signals are connected. With 100
    // in documents and 50 in cash, box 2 passes through 50, is set to 0, and ends as 0 plus 0
    // after box 3 is cleared.
    for (int i = 1; i <= 3; ++i) MtxtTotal[i]->setText(QStringLiteral("0"));
    lblBalance->setText(moneda(figuras.balance));
    lblTotalEfectivo->setText(moneda(figuras.efectivo));
    lblTotalCheques->setText(moneda(figuras.cheques));
    lblTotalTCredito->setText(moneda(figuras.tarjetas));
    lblTotalDepositos->setText(moneda(figuras.depositos));
    lblTotalNotasC->setText(moneda(figuras.notasCredito));
    lblArqueoEfectivo->setText(moneda(Dinero()));
    lblTotalCaja->setText(moneda(figuras.totalCaja));
    lblTotalOtros->setText(moneda(figuras.totalOtros));
    lblTotal->setText(moneda(figuras.total));

    monedas_->setRowCount(0);
    for (const Denominacion& d : figuras.arqueo)
        monedas_->appendRow({celda(moneda(d.moneda)), celda(d.cantidad, true), celda(moneda(d.total))});
    auto documentos = [](QStandardItemModel* m, const QList<DocumentoCorte>& l) {
        m->setRowCount(0);
        for (const DocumentoCorte& d : l)
            m->appendRow({celda(d.pago), celda(d.emisor), celda(d.nDoc), celda(fecha(d.fechaV)), celda(moneda(d.monto))});
    };
    documentos(cheques_, figuras.listaCheques);
    documentos(tarjetas_, figuras.listaTarjetas);
    depositos_->setRowCount(0);
    for (const DepositoCorte& d : figuras.listaDepositos)
        depositos_->appendRow(
            {celda(fecha(d.fecha)), celda(d.cuenta), celda(d.boleta), celda(moneda(d.monto)), celda(d.cliente), celda(d.descripcion)});
    notas_->setRowCount(0);
    for (const NotaCorte& n : figuras.listaNotas)
        notas_->appendRow({celda(QStringLiteral("Nota de Crédito")), celda(n.nDoc), celda(fecha(n.fecha)), celda(moneda(n.monto))});
    documentos_->setRowCount(0);
    for (const DocumentoCorte& d : figuras.documentos) {
        // The cell has no text and cannot be edited, yet it can be ticked: Qt keeps the checkable
        // flag apart from the editable one.
        auto* sel = celda(QVariant());
        sel->setCheckable(true);
        sel->setCheckState(Qt::Unchecked);
        documentos_->appendRow({celda(d.emisor), celda(d.pago), celda(d.nDoc), celda(moneda(d.monto)),
                                celda(FormatoFecha(d.fechaV, QStringLiteral("dd-MMM-yy"))), sel,
                                celda(d.idDocPago), celda(d.idPago)});
    }
    kardex_->setRowCount(0);
    for (const FilaKardex& k : figuras.kardex)
        kardex_->appendRow({valorKardex(k.fecha), valorKardex(k.motivo), valorKardex(k.pago), valorKardex(k.ingresos.aVariant()),
                            valorKardex(k.egresos.aVariant()), valorKardex(k.saldo.aVariant()), valorKardex(k.idMovCaja),
                            valorKardex(k.idDetMovCaja)});
    llenando_ = false;
    if (!figuras.kardex.isEmpty()) FormatearKardex();
}

// Sets width, alignment and text column by column from kCamposKardex. The text is built from the
// value under UserRole and written to DisplayRole, so it can run again on formatted cells without
// parsing its own output.
void frmCorteCaja::FormatearKardex()
{
    if (kardex_->rowCount() == 0) return;
    // Without a current cell the row is -1, which becomes 0; that row exists because an empty
    // statement has already returned. This one row decides the date format for the whole column.
    const int actual = std::max(0, dgrRpt->currentIndex().row());
    for (int c = 0; c < kardex_->columnCount() && c < int(std::size(kCamposKardex)); ++c) {
        const CampoKardex& campo = kCamposKardex[c];
        dgrRpt->setColumnHidden(c, QString::fromLatin1(campo.nombre).toUpper().startsWith(QLatin1String("ID")));
        int ancho = anchoKardex(campo);
        Qt::Alignment alineacion = Qt::AlignLeft;
        std::function<QString(const QVariant&)> texto = [](const QVariant& v) { return v.toString(); };
        switch (campo.tipo) {
        case TipoCampo::Entero:
            alineacion = Qt::AlignRight;
            break;
        case TipoCampo::Dinero:
            alineacion = Qt::AlignRight;
            texto = [](const QVariant& v) { return moneda(Dinero::desdeVariant(v)); };
            break;
        case TipoCampo::Fecha: {
            // The empty date stands for a time of day alone.
            const bool hora = kardex_->item(actual, c)->data(Qt::UserRole).toDate() == FechaVacia();
            ancho = hora ? 60 : 70;
            alineacion = Qt::AlignHCenter;
            texto = [hora](const QVariant& v) {
                return hora ? FormatoFecha(QDateTime(v.toDate(), QTime(0, 0)), QStringLiteral("hh:mm:ss"))
                            : FormatoFecha(v.toDate(), QStringLiteral("dd-MMM-yyyy"));
            };
            break;
        }
        case TipoCampo::Texto: break;
        }
        dgrRpt->setColumnWidth(c, ancho);
        for (int f = 0; f < kardex_->rowCount(); ++f) {
            QStandardItem* i = kardex_->item(f, c);
            i->setData(texto(i->data(Qt::UserRole)), Qt::DisplayRole);
            i->setData(int(alineacion | Qt::AlignVCenter), Qt::TextAlignmentRole);
        }
    }
}

// Called after a count changes. The counted cash goes into the box of cash to take out, replacing
// an amount typed there, and that change updates the total through recalcularEgreso.
void frmCorteCaja::CalcularArqueo()
{
    const Dinero s = caja::CalcularArqueo(figuras.arqueo);
    lblArqueoEfectivo->setText(moneda(s));
    MtxtTotal[3]->setText(s.aTexto(2));
}

void frmCorteCaja::CalcularDocumentos() { MtxtTotal[1]->setText(caja::CalcularDocumentos(figuras.documentos).aTexto(2)); }

// Writes through the model so that the count follows the same path as one typed by the user. The
// row must exist, since item gives null outside the table. Qt emits nothing when the value is
// unchanged, so repeating a count recalculates nothing.
void frmCorteCaja::Contar(int fila, int cantidad) { monedas_->item(fila, 1)->setData(cantidad, Qt::DisplayRole); }

// Changing the check state emits itemChanged, and that handler updates figuras and the documents'
// total.
void frmCorteCaja::Seleccionar(int fila, bool si) { documentos_->item(fila, 5)->setCheckState(si ? Qt::Checked : Qt::Unchecked); }

// Each panel has its own template and printer, so switching panels also loads their settings.
// panel_ remembers the choice for printing and for saving a new template.
void frmCorteCaja::MostrarPanel(int i)
{
    MostrarPestana(lblDocumentos, picDocumentos, 3, i);
    panel_ = i;
    CargarImpresion(i);
}

void frmCorteCaja::MostrarDetalle(int i)
{
    MostrarPestana(lblDetalle, picDetalle, 5, i);
}

void frmCorteCaja::CargarImpresion(int panel)
{
    const QString sub = kCaption + QLatin1Char('\\') + QString::fromUtf8(kPaneles[panel]);
    quib_ = LeerRegistro(QStringLiteral("Quib"), 3, sub);
    puerto_ = LeerRegistro(QStringLiteral("Port"), 3, sub);
    impresora_ = LeerRegistro(QStringLiteral("Printer"), 3, sub);
    // Missing or non-numeric text reads as 0, and the cast keeps the value within 0 to 255: a
    // stored 300 would become 44.
    copias_ = quint8(LeerRegistro(QStringLiteral("Copias"), 3, sub).toInt());
    orientacion_ = quint8(LeerRegistro(QStringLiteral("Orientacion"), 3, sub).toInt());
    chkQuib->setText(QFileInfo(quib_).fileName());
    // The box shows the template's file name without its folder and starts ticked when there is
    // one, so the text has to be set first.
    chkQuib->setChecked(!chkQuib->text().isEmpty());
}

void frmCorteCaja::destinoElegido()
{
    const int d = cmbSeleccion->currentIndex();
    if (d < 0) return;
    // A payment out (2) needs no destination and hides both fields; a register (0) shows the list;
    // an account (1) shows the list and the deposit number, which is emptied on each choice.
    dcbOCajas->setVisible(d != 2);
    txtDeposito->setVisible(d == 1);
    if (d == 2) return;
    if (d == 1) txtDeposito->clear();
    dcbOCajas->clear();
    QSqlQuery q = d == 0 ? EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja > 0 ORDER BY IdCaja"))
                         : EjecutarSql(QStringLiteral("SELECT IdCuenta, Nombre, Numero FROM Cuentas ORDER BY IdCuenta"));
    while (q.next())
        dcbOCajas->addItem(d == 0 ? q.value(1).toString() : q.value(1).toString() + QStringLiteral("    ") + q.value(2).toString(),
                           q.value(0).toInt());
    dcbOCajas->setCurrentIndex(dcbOCajas->count() ? 0 : -1);
}

void frmCorteCaja::btnAceptar_Click()
{
    // F10, the button and the menu all end here; the menu does not look at the button's state, so
    // the check has to be made inside.
    if (!btnAceptar->isEnabled()) return;
    CorteCaja c;
    c.idCaja = dcbCaja->currentData().toInt();
    c.caja = dcbCaja->currentText();
    c.balance = figuras.balance;
    c.efectivoEsperado = figuras.efectivo;
    c.efectivo = Dinero::desdeTexto(MtxtTotal[3]->text().trimmed());
    // The identifiers and their sum come from the same pass over figuras, so the amount matches
    // the documents sent even though the box shows its own text.
    for (const DocumentoCorte& d : figuras.documentos)
        if (d.seleccion) {
            c.seleccionados << d.idDocPago;
            c.documentos += d.monto;
        }
    c.destino = static_cast<DestinoCorte>(cmbSeleccion->currentIndex());
    c.idDestino = dcbOCajas->currentIndex() >= 0 ? dcbOCajas->currentData().toInt() : 0;
    // isHidden tells whether the field itself was hidden. isVisible would also be false while
    // another panel is in front, and the deposit number would be dropped when F10 is pressed from
    // there.
    if (!txtDeposito->isHidden()) c.nDeposito = NumeroTecleado::DeTexto(txtDeposito->text());
    c.descripcion = txtDescripcion->text();
    c.ultimoCorte = figuras.ultimoCorteCaja;
    FallaCorte falla;
    switch (AceptarCorte(c, falla)) {
    case ResultadoCierre::Nada:
        if (falla.mostrarLiquidacion) {
            // The panel comes first so that the field receiving the focus is in view.
            MostrarPanel(1);
            if (auto* w = findChild<QWidget*>(falla.foco)) w->setFocus();
        }
        return;
    case ResultadoCierre::Fallido: return;
    case ResultadoCierre::Cerrado:
        // The settlement prints what was committed, only the documents that left.
        CargarImpresion(1);
        if (chkQuib->isChecked()) {
            // Rows that were not ticked are hidden for the printout and shown again afterwards.
            // This must come before CargarCorte, which empties the table and with it the record of
            // what left.
            for (int f = 0; f < documentos_->rowCount(); ++f)
                dgrDocumentos->setRowHidden(f, documentos_->item(f, 5)->checkState() != Qt::Checked);
            // Copies are passed, so quib_ and impresora_ keep the stored settings whatever the
            // call does with its arguments.
            QString archivo = quib_, impresora = impresora_, papel;
            ImprimirPlantillaEnPantalla(this, archivo, orientacion_, impresora, papel, copias_);
            for (int f = 0; f < documentos_->rowCount(); ++f) dgrDocumentos->setRowHidden(f, false);
        }
        // Puts back the settings of the panel on screen, which the settlement's had replaced.
        CargarImpresion(panel_);
        CargarCorte();
        return;
    case ResultadoCierre::Cambiaron: CargarCorte(); return;
    }
}

// False means there was nothing to print with, because the box is unticked or no template is set;
// btnPrint_Click then offers to choose one. True says the call was made, not that paper came out.
bool frmCorteCaja::ImprimirDocumento()
{
    if (!chkQuib->isChecked() || quib_.isEmpty()) return false;
    QString archivo = quib_, impresora = impresora_, papel;
    ImprimirPlantillaEnPantalla(this, archivo, orientacion_, impresora, papel, copias_);
    return true;
}

void frmCorteCaja::ConfigurarImpresion()
{
    const QString archivo = ElegirArchivoPlantilla(this);
    // An empty path means no template was chosen, and the stored settings stay as they were.
    if (archivo.isEmpty()) return;
    if (!QFileInfo(archivo).isFile()) {
        MostrarMensaje(QStringLiteral("Archivo no válido"), Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    // Saves for the panel on screen. Port, printer and orientation are written back as loaded, and
    // a copy count of 0 is raised to 1. The reload at the end brings the new template's name and
    // tick to chkQuib.
    const QString sub = kCaption + QLatin1Char('\\') + QString::fromUtf8(kPaneles[panel_]);
    GuardarRegistro(QStringLiteral("Quib"), archivo, 3, sub);
    GuardarRegistro(QStringLiteral("Port"), puerto_, 3, sub);
    GuardarRegistro(QStringLiteral("Printer"), impresora_, 3, sub);
    GuardarRegistro(QStringLiteral("Copias"), QString::number(std::max(1, copias_)), 3, sub);
    GuardarRegistro(QStringLiteral("Orientacion"), QString::number(orientacion_), 3, sub);
    CargarImpresion(panel_);
}

void frmCorteCaja::btnPrint_Click()
{
    // With a receipt printer the same summary is printed from any panel and no template is
    // involved. The amounts are the label texts, so they match the screen, and the count includes
    // edits not yet posted.
    if (blImpresoraPOS) {
        DatosReciboCorte d;
        d.caja = dcbCaja->currentText();
        d.cajero = ValorSql(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario}).toString();
        d.saldo = lblBalance->text();
        d.efectivo = lblTotalEfectivo->text();
        d.cheques = lblTotalCheques->text();
        d.tarjetas = lblTotalTCredito->text();
        d.totalCaja = lblTotalCaja->text();
        d.arqueo = figuras.arqueo;
        ImprimirReciboCorte(d);
        return;
    }
    // The settlement prints after its posting commits; here its layout is only chosen.
    if (panel_ == 1 || !ImprimirDocumento()) ConfigurarImpresion();
}

void frmCorteCaja::MenuAcciones()
{
    // The cases follow the order of the options in the list; any other result leaves the form as
    // it is.
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Salir")})) {
    case 0: btnAceptar_Click(); break;
    case 1: close(); break;
    default: break;
    }
}

bool frmCorteCaja::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        const int i = o->property("Index").toInt();
        if (o->objectName() == QLatin1String("lblDocumentos")) MostrarPanel(i);
        else if (o->objectName() == QLatin1String("lblDetalle")) MostrarDetalle(i);
    }
    // The event is passed on after the tab changes, so the label still gets its normal handling.
    return QWidget::eventFilter(o, e);
}

void frmCorteCaja::keyPressEvent(QKeyEvent* e)
{
    // When the button is disabled, F10 falls through to the base class. Escape opens the menu
    // instead of closing the form at once.
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) btnAceptar_Click();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QWidget::keyPressEvent(e);
}

} // namespace zelbo
