/*
 * Lets the user tick bank documents of one account and post them together with a chosen action.
 * The class fills the list of states, the state fills the actions and loads the rows, and the
 * ticks give the total and the description that go with the posting. MostrarBalances refreshes the
 * account's figures and then runs the same chain from the state down, so a reload rebuilds the
 * rows with no ticks. cargando_ is the shared guard that holds back the recalculation while rows
 * or ticks change in bulk. Choosing a new cheque or deposit opens another form and then returns to
 * a class.
 */
#include "accounts/frmConciliacionC.h"

#include "accounts/ListasBanco.h"
#include "accounts/frmCheques.h"
#include "accounts/frmMovCuentas.h"
#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace zelbo {

namespace {

const QString kTitulo = QStringLiteral("Conciliación");

// The display role holds the text shown and UserRole the raw value, which sorting, totals and
// Marcar read, so formatted money is not parsed back.
QStandardItem* celda(const QVariant& mostrar, const QVariant& valor = QVariant())
{
    auto* it = new QStandardItem;
    it->setData(mostrar, Qt::DisplayRole);
    if (valor.isValid()) it->setData(valor, Qt::UserRole);
    it->setEditable(false);
    return it;
}

} // namespace

frmConciliacionC::frmConciliacionC(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConciliacionC"));
    setWindowTitle(QStringLiteral("Conciliación de Documentos"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    dcbCuenta = ListaDatos(this, "dcbCuenta");
    dtpFecha = new QDateEdit(QDate::currentDate(), this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cmbSeleccion = new QComboBox(this);
    cmbSeleccion->setObjectName(QStringLiteral("cmbSeleccion"));
    cmbTipoMov = new QComboBox(this);
    cmbTipoMov->setObjectName(QStringLiteral("cmbTipoMov"));
    cmbMov = new QComboBox(this);
    cmbMov->setObjectName(QStringLiteral("cmbMov"));
    const char* nombres[] = {"Disponible:", "Compensación:", "Total:"};
    // Labels 0 to 2 are captions and i + 3 is the amount beside caption i: "Total:" is 2 and its
    // figure 5. MostrarBalances writes only the last three.
    for (int i = 0; i < 6; ++i) {
        lblBalance[i] = new QLabel(i < 3 ? QString::fromUtf8(nombres[i]) : QString(), this);
        lblBalance[i]->setObjectName(QStringLiteral("lblBalance%1").arg(i));
    }
    rsCirculantes = new QStandardItemModel(0, Columnas, this);
    rsCirculantes->setHorizontalHeaderLabels({QStringLiteral("Banco"), QStringLiteral("Pago"), QStringLiteral("Número"),
                                              QStringLiteral("Fecha"), QStringLiteral("Emitido a"), QStringLiteral("Monto"),
                                              QStringLiteral("Selección"), QStringLiteral("IdDocPago")});
    filtro = new FiltroGrid(this);
    filtro->setExtendido(true);
    filtro->setDescartarSinFilas(true);
    filtro->setSourceModel(rsCirculantes);
    filtro->setTipoColumna(Seleccion, FiltroGrid::Tipo::Ninguno);
    // Sorts by the raw value: as text 01/02 would come before 15/01, while as dates of the same
    // year the January one comes first.
    filtro->setSortRole(Qt::UserRole);
    dgrCirculantes = new QTableView(this);
    dgrCirculantes->setObjectName(QStringLiteral("dgrCirculantes"));
    dgrCirculantes->setModel(filtro);
    dgrCirculantes->setColumnHidden(IdDocPago, true);
    // A heading click sorts ascending by that column.
    connect(dgrCirculantes->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { filtro->sort(c, Qt::AscendingOrder); });
    filaFiltro = new FilaFiltro(dgrCirculantes, filtro, this);
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtMonto = new QLineEdit(this);
    txtMonto->setObjectName(QStringLiteral("txtMonto"));
    txtMonto->setReadOnly(true);
    txtTotal = new QLineEdit(this);
    txtTotal->setObjectName(QStringLiteral("txtTotal"));
    txtTotal->hide();
    btnAceptar = BotonBanco(this, "btnAceptar", QStringLiteral("Aceptar (F10)"));
    btnCancelar = BotonBanco(this, "btnCancelar", QStringLiteral("Cancelar (Ctrl+Z)"));
    btnExit = BotonBanco(this, "btnExit", QStringLiteral("x"));
    btnMin = BotonBanco(this, "btnMin", QStringLiteral("_"));

    g->addWidget(new QLabel(QStringLiteral("Conciliación de Documentos"), this), 0, 0, 1, 4);
    g->addWidget(btnMin, 0, 4);
    g->addWidget(btnExit, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), this), 1, 0);
    g->addWidget(dcbCuenta, 1, 1, 1, 3);
    g->addWidget(dtpFecha, 1, 4, 1, 2);
    for (int i = 0; i < 3; ++i) {
        g->addWidget(lblBalance[i], 2, i * 2);
        g->addWidget(lblBalance[i + 3], 2, i * 2 + 1);
    }
    g->addWidget(cmbSeleccion, 3, 0, 1, 2);
    g->addWidget(cmbTipoMov, 3, 2, 1, 2);
    g->addWidget(cmbMov, 3, 4, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Documentos"), this), 4, 0);
    g->addWidget(filaFiltro, 5, 0, 1, 6);
    g->addWidget(dgrCirculantes, 6, 0, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Motivo"), this), 7, 0);
    g->addWidget(txtDescripcion, 7, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 7, 4);
    g->addWidget(txtMonto, 7, 5);
    g->addWidget(btnAceptar, 8, 4);
    g->addWidget(btnCancelar, 8, 5);

    try {
        LlenarCombo(dcbCuenta, SqlCuentas(7));
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // Done before the signal is connected below, so choosing the first account does not start
    // MostrarBalances while the other lists are still empty.
    if (dcbCuenta->count() > 0) dcbCuenta->setCurrentIndex(0);
    // ElegirClase depends on this order: 0 and 1 are the two classes, 2 and 3 open other forms.
    cmbSeleccion->addItems({QStringLiteral("Documentos Emitidos"), QStringLiteral("Documentos Recibidos"),
                            QStringLiteral("Emitir nuevo Cheque"), QStringLiteral("Ingresar Deposito/Otro")});

    connect(dcbCuenta, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { MostrarBalances(); });
    // activated fires for the user's choice and not for setCurrentIndex, which ElegirClase and
    // ElegirEstado use; with currentIndexChanged that line could start the same method again and
    // load the rows twice.
    connect(cmbSeleccion, qOverload<int>(&QComboBox::activated), this, &frmConciliacionC::ElegirClase);
    connect(cmbTipoMov, qOverload<int>(&QComboBox::activated), this, &frmConciliacionC::ElegirEstado);
    connect(cmbMov, qOverload<int>(&QComboBox::activated), this, [this] { CalcularSeleccion(); });
    connect(rsCirculantes, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        if (!cargando_ && it->column() == Seleccion) CalcularSeleccion();
    });
    connect(btnAceptar, &QPushButton::clicked, this, &frmConciliacionC::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmConciliacionC::Cancelar);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btnMin, &QPushButton::clicked, this, &QWidget::showMinimized);
    PrepararPantalla(this);
    // ElegirClase must come first, as it fills the states that MostrarBalances continues from. It
    // loads the rows while formato_ is still empty; MostrarBalances loads them again in the
    // account's currency format.
    ElegirClase(0);
    MostrarBalances();
}

ClaseDocumento frmConciliacionC::clase() const
{
    return cmbSeleccion->currentIndex() == 1 ? ClaseDocumento::Recibidos : ClaseDocumento::Emitidos;
}

// Falls back to 1 when the list has no selection, as right after clear.
int frmConciliacionC::estado() const
{
    const auto& estados = EstadosConciliacion(clase());
    const int i = cmbTipoMov->currentIndex();
    return i >= 0 && i < estados.size() ? estados.at(i).codigo : 1;
}

// Actions are numbered from 1: the first entry gives 1, an empty list gives -1 + 1 = 0.
int frmConciliacionC::accion() const { return cmbMov->currentIndex() + 1; }

int frmConciliacionC::IdCuenta() const { return IdElegido(dcbCuenta); }

void frmConciliacionC::ElegirClase(int indice)
{
    cmbSeleccion->setCurrentIndex(indice);
    // abrirCheque and abrirDeposito end by calling ElegirClase with 0 or 1, so there is nothing
    // left to fill after them.
    if (indice == 2) {
        abrirCheque();
        return;
    }
    if (indice == 3) {
        abrirDeposito();
        return;
    }
    const bool emitidos = indice == 0;
    dgrCirculantes->setColumnHidden(Banco, emitidos);
    dgrCirculantes->setColumnHidden(EmitidoA, !emitidos);
    cmbTipoMov->clear();
    for (const EstadoConciliacion& e : EstadosConciliacion(clase())) cmbTipoMov->addItem(e.texto);
    ElegirEstado(0);
}

// The combo is set before estado() reads it, and the actions are filled before the load, because
// the load ends in CalcularSeleccion, which puts accion() into the description.
void frmConciliacionC::ElegirEstado(int indice)
{
    cmbTipoMov->setCurrentIndex(indice);
    const auto& estados = EstadosConciliacion(clase());
    cmbMov->clear();
    if (indice >= 0 && indice < estados.size()) cmbMov->addItems(estados.at(indice).acciones);
    cmbMov->setCurrentIndex(0);
    CargarCirculantes(estado());
}

// The form opens on the same account. A cheque is an issued document, so the list returns to class
// 0 whatever was shown before; abrirDeposito returns to class 1.
void frmConciliacionC::abrirCheque()
{
    byLlamada = 1;
    frmCheques f(this);
    f.ElegirCuenta(IdCuenta());
    MostrarModal(f);
    ElegirClase(0);
    MostrarBalances();
}

void frmConciliacionC::abrirDeposito()
{
    byLlamada = 1;
    frmMovCuentas f(this);
    f.ElegirCuenta(IdCuenta());
    MostrarModal(f);
    ElegirClase(1);
    MostrarBalances();
}

void frmConciliacionC::CargarCirculantes(int estadoDoc)
{
    cargando_ = true;
    rsCirculantes->removeRows(0, rsCirculantes->rowCount());
    const int cuenta = IdCuenta();
    // Without an account no query runs, and the table stays empty with a total of zero.
    if (cuenta != 0) {
        try {
            // IdEmisor 0 marks the issued documents and any other value the received ones. The
            // LEFT JOIN keeps a document whose issuer has no row in Emisores, with an empty bank
            // name. State and account are bound values, while the class only picks between two
            // fixed pieces of text.
            QSqlQuery q = EjecutarSql(
                QStringLiteral("SELECT v.IdDocPago, v.IdEmisor, v.IdPago, v.Pago, v.NDoc, v.FechaV, v.Info, v.Monto, e.Emisor "
                               "FROM VWCheques v LEFT JOIN Emisores e ON e.IdEmisor = v.IdEmisor "
                               "WHERE v.Origen = 2 AND v.Estado = ? AND v.IdOrigen = ? AND ")
                    + (clase() == ClaseDocumento::Emitidos ? QStringLiteral("v.IdEmisor = 0") : QStringLiteral("v.IdEmisor <> 0"))
                    + QStringLiteral(" ORDER BY v.FechaV, v.IdDocPago"),
                {estadoDoc, cuenta});
            while (q.next()) {
                // A document without a date shows today's.
                const QDate fecha = q.value(5).isNull() ? QDate::currentDate() : LeerFecha(q.value(5));
                const Dinero monto = Dinero::desdeVariant(q.value(7)).redondeado(4);
                auto* marca = new QStandardItem;
                marca->setCheckable(true);
                marca->setEditable(false);
                marca->setCheckState(Qt::Unchecked);
                // Stays 0 when the box is ticked, so sorting by this column sees equal values.
                marca->setData(0, Qt::UserRole);
                // The cells must follow the column order of the headers, since other methods find
                // them by column constant.
                rsCirculantes->appendRow({celda(q.value(8).toString(), q.value(8).toString()),
                                          celda(q.value(3).toString(), q.value(2)),
                                          celda(q.value(4).toLongLong(), q.value(4).toLongLong()),
                                          celda(TextoFecha(fecha), fecha),
                                          celda(q.value(6).toString(), q.value(6).toString()),
                                          celda(FormatoNumero(monto, formato_.isEmpty() ? FormatoMonedaCuenta(0) : formato_),
                                                monto.aVariant()),
                                          marca, celda(q.value(0).toInt(), q.value(0).toInt())});
            }
        } catch (const ErrorBaseDatos& e) {
            MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        }
    }
    // Lowered before the call, and reached after a database error too, so the total fits whatever
    // rows were loaded.
    cargando_ = false;
    CalcularSeleccion();
}

Dinero frmConciliacionC::totalMarcado(QList<qint64>* numeros, QList<DocumentoConciliar>* docs) const
{
    Dinero total;
    // Every ticked row counts, whether the filter shows it or not.
    for (int f = 0; f < rsCirculantes->rowCount(); ++f) {
        if (rsCirculantes->item(f, Seleccion)->checkState() != Qt::Checked) continue;
        const Dinero monto = Dinero::desdeVariant(rsCirculantes->item(f, Monto)->data(Qt::UserRole));
        total += monto;
        if (numeros) *numeros << rsCirculantes->item(f, Numero)->data(Qt::UserRole).toLongLong();
        if (docs)
            *docs << DocumentoConciliar{rsCirculantes->item(f, IdDocPago)->data(Qt::UserRole).toInt(),
                                        rsCirculantes->item(f, Pago)->data(Qt::UserRole).toInt(), monto};
    }
    return total;
}

void frmConciliacionC::CalcularSeleccion()
{
    QList<qint64> numeros;
    const Dinero total = totalMarcado(&numeros);
    txtMonto->setText(FormatoNumero(total, FormatoMonedaCuenta(0)));
    txtTotal->setText(FormatoNumero(total, QStringLiteral("0.00")));
    // Replaces the whole text, so a reason typed by the user lasts only until the next tick or
    // change of action.
    txtDescripcion->setText(DescripcionConciliacion(clase(), estado(), accion(), numeros));
}

void frmConciliacionC::MostrarBalances()
{
    const int cuenta = IdCuenta();
    if (cuenta == 0) return;
    try {
        const BalancesCuenta b = LeerBalances(cuenta);
        // Set before the reload at the end, which uses it to format the amounts.
        formato_ = FormatoMonedaCuenta(b.moneda);
        lblBalance[3]->setText(FormatoNumero(b.disponible, formato_));
        lblBalance[4]->setText(FormatoNumero(b.compensacion, formato_));
        lblBalance[5]->setText(FormatoNumero(b.total(), formato_));
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    // Keeps the state shown, with -1 raised to 0, but the action goes back to the first one.
    ElegirEstado(std::max(0, cmbTipoMov->currentIndex()));
}

// Looks through the source model, so a row hidden by the filter is found too. A tick that really
// changes fires itemChanged, which updates the total.
void frmConciliacionC::Marcar(int idDocPago, bool si)
{
    for (int f = 0; f < rsCirculantes->rowCount(); ++f)
        if (rsCirculantes->item(f, IdDocPago)->data(Qt::UserRole).toInt() == idDocPago)
            rsCirculantes->item(f, Seleccion)->setCheckState(si ? Qt::Checked : Qt::Unchecked);
}

bool frmConciliacionC::GuardarConciliacion()
{
    Conciliacion c;
    c.idCuenta = IdCuenta();
    c.clase = clase();
    c.estado = estado();
    c.accion = accion();
    c.fecha = dtpFecha->date();
    c.descripcion = txtDescripcion->text();
    // Reads the ticks again instead of relying on txtMonto, which is only formatted text.
    totalMarcado(nullptr, &c.documentos);
    try {
        PostearConciliacion(c);
        return true;
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return false;
    }
}

void frmConciliacionC::Aceptar()
{
    if (totalMarcado().esCero()) {
        MostrarMensaje(QStringLiteral("No hay ningún documento seleccionado"), Estilo::Exclamacion, kTitulo);
        return;
    }
    if (GuardarConciliacion()) {
        MostrarMensaje(QStringLiteral("Operación realizada con éxito"), Estilo::Informacion, kTitulo);
        // Balances and rows are read again from the database, since the posting may have changed
        // both.
        MostrarBalances();
        CalcularSeleccion();
    } else {
        MostrarMensaje(QStringLiteral("No fue posible realizar la operación"), Estilo::Informacion, kTitulo);
    }
}

void frmConciliacionC::Cancelar()
{
    cargando_ = true;
    // With cargando_ up the total is worked out once after the loop and not for each row.
    for (int f = 0; f < rsCirculantes->rowCount(); ++f) rsCirculantes->item(f, Seleccion)->setCheckState(Qt::Unchecked);
    cargando_ = false;
    CalcularSeleccion();
}

void frmConciliacionC::MenuAcciones()
{
    switch (ElegirOpcion(this, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar"), QStringLiteral("Salir")})) {
    case 0: Aceptar(); break;
    case 1: Cancelar(); break;
    case 2: close(); break;
    default: break;
    }
}

bool frmConciliacionC::event(QEvent* e)
{
    // Coming back to the screen shows what other screens and stations posted meanwhile.
    if (e->type() == QEvent::WindowActivate && IdCuenta() != 0) MostrarBalances();
    return QDialog::event(e);
}

void frmConciliacionC::keyPressEvent(QKeyEvent* e)
{
    // Shift and the keypad flag are masked out, so they do not spoil the comparison. Escape is
    // taken before the base class, where QDialog would close the form.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_F10 && btnAceptar->isEnabled()) Aceptar();
    else if (e->key() == Qt::Key_Z && mods == Qt::ControlModifier) Cancelar();
    else if (e->key() == Qt::Key_F4 && mods == Qt::AltModifier) close();
    else if (e->key() == Qt::Key_Escape) MenuAcciones();
    else QDialog::keyPressEvent(e);
}

} // namespace zelbo
