/*
 * Takes a payment, or shows a stored one, with the widgets and the two grid models as its working
 * state. Edits to the cash field or the grids lead to `Total`, which writes the sums into
 * read-only fields and reads them back for the difference. `Aceptar` gathers the fields for the
 * payment checks and keeps their results in members; `Guardar` reads the same fields again, posts
 * them with those results and copies back what the posting changed, so it has to come after an
 * acceptance. For a stored payment, `showEvent` locks the entry fields and `BuscarRecibo` or
 * `CargarPago` fill the same widgets from the database.
 */
#include "sales/frmPagoVenta.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/MontoTecleado.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/PosteoCaja.h"
#include "sales/CajasPago.h"
#include "sales/CampoMonto.h"
#include "sales/ChequeoPago.h"
#include "sales/ModelosPago.h"
#include "core/Preferencias.h"
#include "ui/CampoNumero.h"
#include "ui/DialogoArchivo.h"
#include "ui/Dialogos.h"
#include "ui/ImpresionPlantilla.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"
#include "ui/PlantillasIniciales.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <algorithm>
#include <QPrinter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace zelbo {

namespace {
// The fields themselves hold the amounts: what `PonerMonto` writes in this format is read back by
// `Monto` when totals are computed, checked and posted.
const QString kFormato = QStringLiteral("Q ###,###,##0.00");

QLineEdit* campo(QWidget* padre, const char* nombre, bool soloLectura = false)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(soloLectura);
    return e;
}

// The query has to give the key first and the text second: the key becomes the item's data, which
// `IdDocRg` returns.
void llenar(QComboBox* combo, const QString& sql)
{
    QSqlQuery q = EjecutarSql(sql);
    while (q.next()) combo->addItem(q.value(1).toString(), q.value(0));
}
} // namespace

// Widgets and models come first, then the connections, and the lists last, because `cargarListas`
// fills those widgets and ends by choosing a receipt type, which sets the number and the print
// settings.
frmPagoVenta::frmPagoVenta(int rutero, int pVenta, QWidget* parent) : QDialog(parent), plnIDRutero(rutero), plnIdPVenta(pVenta)
{
    setObjectName(QStringLiteral("frmPagoVenta"));
    setWindowTitle(kSubclavePago);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* v = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        lblTitulo[i] = new QLabel(QStringLiteral("Pago de Venta"), this);
        lblTitulo[i]->setObjectName(QStringLiteral("lblTitulo%1").arg(i));
    }
    lblTitulo[1]->hide(); // the shadow of the title
    v->addWidget(lblTitulo[0]);

    auto* g = new QGridLayout;
    dcbCaja = new QComboBox(this);
    dcbCaja->setObjectName(QStringLiteral("dcbCaja"));
    dtpFecha = new QDateEdit(QDate::currentDate(), this);
    dtpFecha->setObjectName(QStringLiteral("dtpFecha"));
    dtpFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dcbDocRg = new QComboBox(this);
    dcbDocRg->setObjectName(QStringLiteral("dcbDocRg"));
    txtDocRg = campo(this, "txtDocRg");
    txtDescripcion = campo(this, "txtDescripcion");
    txtVenta = campo(this, "txtVenta", true);
    txtEfectivo = campo(this, "txtEfectivo");
    txtDocumentos = campo(this, "txtDocumentos", true);
    txtDepositos = campo(this, "txtDepositos", true);
    txtMonto = campo(this, "txtMonto", true);
    txtDif = campo(this, "txtDif", true);
    int fila = 0;
    // The label takes the current row and only the second call advances it, so both land on the
    // same row and fields appear in call order.
    auto fila2 = [&](const char* etiqueta, QWidget* w) {
        g->addWidget(new QLabel(QString::fromUtf8(etiqueta), this), fila, 0);
        g->addWidget(w, fila++, 1);
    };
    fila2("Caja", dcbCaja);
    fila2("Fecha", dtpFecha);
    fila2("Documento", dcbDocRg);
    fila2("Número", txtDocRg);
    fila2("Motivo", txtDescripcion);
    fila2("Total a Pagar", txtVenta);
    fila2("Efectivo", txtEfectivo);
    fila2("Documentos", txtDocumentos);
    fila2("Depositos", txtDepositos);
    fila2("TOTAL", txtMonto);
    fila2("Diferencia", txtDif);
    v->addLayout(g);

    lrsMovimientos = new ModeloPago(ModeloPago::Tipo::Documentos, this);
    rsDepositos = new ModeloPago(ModeloPago::Tipo::Depositos, this);
    tabDocumentos = new QTabWidget(this);
    tabDocumentos->setObjectName(QStringLiteral("tabDocumentos"));
    dgrMovimientos = new QTableView(this);
    dgrMovimientos->setObjectName(QStringLiteral("dgrMovimientos"));
    dgrMovimientos->setModel(lrsMovimientos);
    dgrDepositos = new QTableView(this);
    dgrDepositos->setObjectName(QStringLiteral("dgrDepositos"));
    dgrDepositos->setModel(rsDepositos);
    // A view does not own its delegate, so each one gets the grid as parent and is deleted with
    // it.
    for (QTableView* grid : {dgrMovimientos, dgrDepositos}) grid->setItemDelegate(new DelegadoPago(grid));
    // The order of the tabs matters: `documentosVisibles` takes index 0 to be the documents, and
    // `CargarPago` selects index 0 to show its rows.
    tabDocumentos->addTab(dgrMovimientos, QStringLiteral("Documentos"));
    tabDocumentos->addTab(dgrDepositos, QStringLiteral("Depositos"));
    v->addWidget(tabDocumentos);

    chkNoVuelto = new QCheckBox(QStringLiteral("Acreditar diferencia de efectivo a favor del Cliente"), this);
    chkNoVuelto->setObjectName(QStringLiteral("chkNoVuelto"));
    // `calcularDiferencia` decides when this shows.
    chkNoVuelto->hide();
    v->addWidget(chkNoVuelto);

    auto* b = new QHBoxLayout;
    auto boton = [&](const char* nombre, const char* texto) {
        auto* p = new QPushButton(QString::fromUtf8(texto), this);
        p->setObjectName(QString::fromLatin1(nombre));
        // Buttons in a dialog are auto-default, so Enter in a field would press one of them; this
        // keeps Enter for moving between fields and for the receipt search.
        p->setAutoDefault(false);
        b->addWidget(p);
        return p;
    };
    btnAdd = boton("btnAdd", "Agregar (Ctrl++)");
    btnSup = boton("btnSup", "Eliminar (Ctrl+-)");
    btnAceptar = boton("btnAceptar", "Aceptar (F10)");
    btnCancelar = boton("btnCancelar", "Cancelar (Ctrl+Z)");
    btnExit = boton("btnExit", "x");
    btnPrint = boton("btnPrint", "Imprimir");
    chkQuib = new QCheckBox(this);
    chkQuib->setObjectName(QStringLiteral("chkQuib"));
    b->addWidget(chkQuib);
    v->addLayout(b);

    // Hidden fields a printed receipt can place.
    txtTLetras = campo(this, "txtTLetras", true);
    txtCliente = campo(this, "txtCliente", true);
    txtNombres = campo(this, "txtNombres", true);
    txtApellidos = campo(this, "txtApellidos", true);
    txtDireccion = campo(this, "txtDireccion", true);
    txtNit = campo(this, "txtNit", true);
    txtTelefono = campo(this, "txtTelefono", true);
    txtCodigo = campo(this, "txtCodigo", true);
    // These fields are in no layout, so if visible they would lie on top of each other in the
    // corner of the dialog. `mostrarCliente` and `Total` fill them.
    for (QLineEdit* e : {txtTLetras, txtCliente, txtNombres, txtApellidos, txtDireccion, txtNit, txtTelefono, txtCodigo}) e->hide();

    const std::pair<QWidget*, const char*> tags[] = {
        {dcbDocRg, "1,3,Documento,0"}, {txtDocRg, "1,3,NDoc,0"}, {dtpFecha, "1,3,Fecha,0;1,34,dd/mm/yy,0"},
        {dcbCaja, "1,3,Caja,0"}, {txtDescripcion, "1,3,Descripción,0"},
        {txtVenta, "1,25,TotalPagar,0;1,35,SMTotalPagar,0"}, {txtEfectivo, "1,25,Efectivo,0;1,35,SMEfectivo,0"},
        {txtDocumentos, "1,25,Documentos,0;1,35,SMDocumentos,0"}, {txtDepositos, "1,25,Depositos,0;1,35,SMDepositos,0"},
        {txtMonto, "1,25,Monto,0;1,35,SMMonto,0"}, {txtDif, "1,25,Saldo,0;1,35,SMSaldo,0"}, {txtTLetras, "1,3,TotalenLetras,0"},
        {txtCliente, "1,3,Cliente,0"}, {txtNombres, "1,3,Nombres,0"}, {txtApellidos, "1,3,Apellidos,0"},
        {txtDireccion, "1,3,Dirección,0"}, {txtNit, "1,3,Nit,0"}, {txtTelefono, "1,3,Telefono,0"}, {txtCodigo, "1,3,Código,0"},
        {dgrMovimientos, "2,10,DocDocumento,0;2,10,DocBanco,1;2,10,DocNúmero,2;2,10,DocFecha,3;2,10,DocMonto,4"},
        {dgrDepositos, "2,10,DepCuenta,0;2,10,DepBanco,1;2,10,DepNúmero,2;2,10,DepFecha,3;2,10,DepMonto,4"},
    };
    // UTF-8, because some tags carry accented names such as Descripción.
    for (const auto& [w, tag] : tags) w->setProperty("Tag", QString::fromUtf8(tag));

    PrepararPantalla(this, {.cualquierBoton = true, .menuVentanas = false});

    connect(btnAceptar, &QPushButton::clicked, this, &frmPagoVenta::Aceptar);
    connect(btnCancelar, &QPushButton::clicked, this, &frmPagoVenta::Cancelar);
    connect(btnExit, &QPushButton::clicked, this, &frmPagoVenta::Cancelar);
    connect(btnAdd, &QPushButton::clicked, this, &frmPagoVenta::agregarLinea);
    connect(btnPrint, &QPushButton::clicked, this, &frmPagoVenta::Imprimir);
    connect(btnSup, &QPushButton::clicked, this, &frmPagoVenta::quitarLinea);
    // `textEdited` is raised by typing and not by `setText`, so amounts written by the code do not
    // start a recalculation here.
    connect(txtEfectivo, &QLineEdit::textEdited, this, &frmPagoVenta::Total);
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, &frmPagoVenta::documentoElegido);
    // An edit in any column comes through here, not just one of the number. Only the first changed
    // row is looked at; `numeroEditado` finishes with `Total`.
    connect(lrsMovimientos, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex&, const QList<int>&) {
        numeroEditado(a.row());
    });
    // Deposits need no lookup, so the total is recomputed directly. The jump is made only while
    // the account cell is the current one, so an edit in another column leaves the cursor where it
    // is.
    connect(rsDepositos, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        Total();
        // An account picked: on to the deposit's number.
        if (a.column() <= 0 && b.column() >= 0 && dgrDepositos->currentIndex().column() == 0)
            dgrDepositos->setCurrentIndex(rsDepositos->index(a.row(), 2));
    });
    dcbCaja->installEventFilter(this);
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número"));
    txtDocRg->installEventFilter(this);
    // Only typing reports an edit. The `setText` calls in `documentoElegido`, `Guardar` and
    // `CargarPago` do not come through here.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_.Editado(); });

    Cancelo = false;
    cargarListas();
}

// Remembers the chosen receipt type for `cargarListas` to select next time. The combo can still be
// read here because child widgets are deleted later, by the base class destructor.
frmPagoVenta::~frmPagoVenta()
{
    GuardarRegistro(QStringLiteral("DocumentoRg"), QString::number(IdDocRg()), 3, kSubclavePago);
}

void frmPagoVenta::cargarListas()
{
    QSqlQuery p = EjecutarSql(QStringLiteral("SELECT IdPago, Pago FROM Pagos WHERE IdPago IN (3, 5, 8, 6)"));
    while (p.next()) lrsMovimientos->nombres0.insert(p.value(0).toInt(), p.value(1).toString());
    QSqlQuery e = EjecutarSql(QStringLiteral("SELECT IdEmisor, Emisor FROM Emisores WHERE TipoE = 1"));
    while (e.next()) lrsMovimientos->nombres1.insert(e.value(0).toInt(), e.value(1).toString());
    // Both maps are keyed by the account: one gives its number, the other the bank it belongs to.
    QSqlQuery c = EjecutarSql(QStringLiteral("SELECT IdCuenta, Numero, Emisor FROM Cuentas JOIN Emisores ON Cuentas.IdEmisor = Emisores.IdEmisor"));
    while (c.next()) {
        rsDepositos->nombres0.insert(c.value(0).toInt(), c.value(1).toString());
        rsDepositos->bancoDeCuenta.insert(c.value(0).toInt(), c.value(2).toString());
    }

    const ListaCajasPago cajas = CajasParaPago(plnIDRutero, plnIdPVenta);
    for (const CajaPago& k : cajas.cajas) dcbCaja->addItem(k.caja, k.idCaja);
    // Adding the first item selects it, so the selection is cleared before choosing. The
    // remembered register is tried only when the list is not fixed and no `plnIdPVenta` was given.
    // `findData` returns -1 for a register that is not offered, and then the proposed one is
    // tried; if that is missing too, nothing stays selected and `IdCaja` returns 0.
    dcbCaja->setCurrentIndex(-1);
    if (!cajas.fija && plnIdPVenta == 0) dcbCaja->setCurrentIndex(dcbCaja->findData(LeerRegistro(QStringLiteral("Caja"), 3, kSubclavePago).toInt()));
    if (dcbCaja->currentIndex() < 0) dcbCaja->setCurrentIndex(dcbCaja->findData(cajas.propuesta));

    // Filling the combo and restoring the choice would each raise `currentIndexChanged` and run
    // `documentoElegido`, with its query and settings, for types that are passed over. With the
    // signals blocked it runs once, by the call at the end.
    const QSignalBlocker bloqueo(dcbDocRg);
    llenar(dcbDocRg, QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 5 ORDER BY IdDocRg"));
    const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kSubclavePago).toInt());
    // A remembered type that is no longer listed gives -1 and falls back to the first entry; with
    // an empty list the index stays -1 and `documentoElegido` returns at once.
    dcbDocRg->setCurrentIndex(i >= 0 ? i : (dcbDocRg->count() > 0 ? 0 : -1));
    documentoElegido();
}

// 0 means that no register is selected; the checks in `Aceptar` receive it as such.
int frmPagoVenta::IdCaja() const { return dcbCaja->currentIndex() < 0 ? 0 : dcbCaja->currentData().toInt(); }
int frmPagoVenta::IdDocRg() const { return dcbDocRg->currentIndex() < 0 ? 0 : dcbDocRg->currentData().toInt(); }

void frmPagoVenta::documentoElegido()
{
    // Without a type there is neither a number to propose nor a settings key to read.
    if (IdDocRg() == 0) return;
    // A proposal: the posting stores the next free number if another station takes this one.
    txtDocRg->setText(QString::number(propuesta_.Poner(
        IdDocRg(), mdlPrincipal::ObtenerDato(QStringLiteral("DocumentosRg"), QStringLiteral("NDoc"), QStringLiteral("IdDocRg = ?"), {IdDocRg()})
                       .toLongLong())));
    leerImpresion();
}

// Each receipt type has its own print settings, keyed by its displayed name and not by its id, so
// a type renamed in `DocumentosRg` starts without its saved settings.
QString frmPagoVenta::subclaveImpresion() const { return kSubclavePago + QLatin1Char('\\') + dcbDocRg->currentText(); }

void frmPagoVenta::leerImpresion()
{
    const QString sub = subclaveImpresion();
    // The saved layout path goes through `PlantillaOInicial` with the payment's initial layout as
    // the alternative, so `stArchivo` may differ from what the registry holds.
    stArchivo = plantilla::PlantillaOInicial(LeerRegistro(QStringLiteral("Quib"), 3, sub), plantilla::DocumentoInicial::Pago);
    stPuerto = LeerRegistro(QStringLiteral("Port"), 3, sub);
    stImpresora = LeerRegistro(QStringLiteral("Printer"), 3, sub);
    byCopias = LeerRegistro(QStringLiteral("Copias"), 3, sub).toInt();
    byOrientacion = LeerRegistro(QStringLiteral("Orientacion"), 3, sub).toInt();
    stPapel = LeerRegistro(QStringLiteral("Paper"), 3, sub);
    chkQuib->setText(QFileInfo(stArchivo).fileName());
    // The tick means that a layout is known, and `Imprimir` then prints without asking. Unticking
    // it by hand makes the next press ask for a layout and a printer again.
    chkQuib->setChecked(!chkQuib->text().isEmpty());
}

// Does one of three things: accepts the payment and leaves the receipt for after the commit,
// prints straight away, or sets up the layout and printer. The setup prints nothing; the next
// press does, as the tick is then on.
void frmPagoVenta::Imprimir()
{
    if (!stArchivo.isEmpty() && chkQuib->isChecked()) {
        if (blImpresionInmediata && !pblCargarPago) {
            // Nothing is printed for a payment that may yet roll back, nor with a number the
            // posting may change: the caller prints it after its commit.
            Aceptar();
            // `Aceptar` returns nothing and tells its outcome through `Cancelo`, so a refused
            // payment leaves no receipt waiting.
            blImprimirAlGuardar = !Cancelo;
            return;
        }
        imprimirCopias();
        return;
    }
    // Cancelling here changes nothing. Cancelling the printer choice further down keeps the layout
    // for this dialog, but saves none of it to the registry.
    const QString archivo = ElegirArchivoPlantilla(this);
    if (archivo.isEmpty()) return;
    stArchivo = archivo;
    chkQuib->setText(QFileInfo(stArchivo).fileName());
    chkQuib->setChecked(true);
    QPrinter impresora;
    if (!ElegirImpresora(impresora, this, QStringLiteral("dlgImpresora"))) return;
    stImpresora = impresora.printerName();
    stPuerto = impresora.outputFileName();
    byCopias = impresora.copyCount();
    // Stored as 2 for landscape and 1 for any other orientation, the same values `leerImpresion`
    // reads back.
    byOrientacion = impresora.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    const QString sub = subclaveImpresion();
    GuardarRegistro(QStringLiteral("Quib"), stArchivo, 3, sub);
    GuardarRegistro(QStringLiteral("Port"), stPuerto, 3, sub);
    GuardarRegistro(QStringLiteral("Printer"), stImpresora, 3, sub);
    GuardarRegistro(QStringLiteral("Copias"), QString::number(byCopias), 3, sub);
    GuardarRegistro(QStringLiteral("Orientacion"), QString::number(byOrientacion), 3, sub);
}

void frmPagoVenta::ImprimirGuardado()
{
    if (!blImprimirAlGuardar) return;
    // Cleared before printing, so a second call prints no second receipt.
    blImprimirAlGuardar = false;
    imprimirCopias();
}

void frmPagoVenta::imprimirCopias()
{
    // All copies in one print: with no printer the user is asked once, not once a copy.
    ImprimirPlantillaEnPantalla(this, stArchivo, byOrientacion, stImpresora, stPapel, byCopias);
}

// Can throw `ErrorMonto` when the text holds more than money can; `Total` and `Aceptar` catch it
// around the cash field, the one amount typed by hand.
Dinero frmPagoVenta::Monto(QLineEdit* c) const { return ventas::LeerMonto(c); }

void frmPagoVenta::PonerMonto(QLineEdit* c, Dinero v) { ventas::PonerMonto(c, v, kFormato); }

bool frmPagoVenta::documentosVisibles() const { return tabDocumentos->currentIndex() == 0; }

// The sums of both grids are written to their fields first, because the total and the difference
// are computed from the fields. With 60.00 in cash, 30.00 in documents and 20.00 in deposits,
// `txtMonto` shows 110.00.
void frmPagoVenta::Total()
{
    PonerMonto(txtDocumentos, lrsMovimientos->Suma());
    cyNotasCredito = lrsMovimientos->Suma(FormasPago::NotaCredito);
    PonerMonto(txtDepositos, rsDepositos->Suma());
    Dinero monto;
    try {
        monto = Monto(txtDocumentos) + Monto(txtEfectivo) + Monto(txtDepositos);
    } catch (const ErrorMonto&) {
        // Cash past what money holds: no total to show; accepting says why.
        for (QLineEdit* e : {txtMonto, txtDif, txtTLetras}) e->clear();
        return;
    }
    PonerMonto(txtMonto, monto);
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(monto.aDouble()));
    calcularDiferencia();
}

// What is still owed; negative when the payment exceeds it. For 100.00 owed and 110.00 paid, of
// which 60.00 is cash, the difference is -10.00 and the option to credit it to the client appears.
// With the same 110.00 all in documents there is no cash to give back, and the option stays
// hidden.
void frmPagoVenta::calcularDiferencia()
{
    const Dinero dif = Monto(txtVenta) - Monto(txtEfectivo) - Monto(txtDocumentos) - Monto(txtDepositos);
    PonerMonto(txtDif, dif);
    if (dif < Dinero() && Monto(txtEfectivo) > Dinero()) {
        chkNoVuelto->show();
    } else {
        // Unticked as well as hidden, because `Guardar` reads the tick without looking at whether
        // the box is visible.
        chkNoVuelto->setChecked(false);
        chkNoVuelto->hide();
    }
}

// Runs after any edit in the documents grid. For a credit note with a number it sets the amount
// from the database, so an amount typed over it is replaced as well; the other rows just lead to a
// new total.
void frmPagoVenta::numeroEditado(int fila)
{
    // The `setData` below raises `dataChanged` and comes back here; the flag stops that inner
    // call, and the outer one computes the total once at the end.
    if (calculando_ || fila < 0 || fila >= lrsMovimientos->filas().size()) return;
    FilaPago& f = lrsMovimientos->filas()[fila];
    if (f.id == FormasPago::NotaCredito && f.nDoc != 0) {
        // The note pays what is left of it; an unknown or annulled note pays nothing.
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT ROUND(Monto - COALESCE(Liquidado, 0), 4) FROM NotasCredito "
                                                 "WHERE Estado <> 0 AND Tipo = 2 AND Id = ? AND NDoc = ?"),
                                  {lnIdCliente, f.nDoc});
        // A note of 500.00 with 120.50 already settled pays 379.50; a null `Liquidado` counts as
        // 0. No row found means 0, whether the note is missing, annulled or belongs to another
        // client.
        const bool hay = q.next();
        const Dinero resto = hay ? Dinero::desdeVariant(q.value(0)).redondeado(4) : Dinero();
        // An amount that already matches is not written again. A note that was not found always
        // enters, so the message appears at each edit of its row.
        if (!f.monto || *f.monto != resto || !hay) {
            calculando_ = true;
            // Goes through the model and not straight into the row, so the grid is told of the
            // change. Four decimals keep the precision of the rounded balance.
            lrsMovimientos->setData(lrsMovimientos->index(fila, 4), resto.aTexto(4));
            calculando_ = false;
            if (!hay)
                MostrarMensaje(QStringLiteral("No existe la nota de crédito\ro está asignada a otro cliente."), Estilo::Informacion,
                               QString());
        }
    }
    Total();
}

// The tab in view decides which grid receives the row, and `quitarLinea` follows the same rule.
void frmPagoVenta::agregarLinea()
{
    (documentosVisibles() ? lrsMovimientos : rsDepositos)->Agregar(QDate::currentDate());
}

void frmPagoVenta::quitarLinea()
{
    ModeloPago* m = documentosVisibles() ? lrsMovimientos : rsDepositos;
    QTableView* grid = documentosVisibles() ? dgrMovimientos : dgrDepositos;
    if (m->rowCount() == 0) return;
    if (!grid->currentIndex().isValid()) {
        MostrarMensaje(documentosVisibles() ? QStringLiteral("Seleccione el Documento que desea Eliminar")
                                            : QStringLiteral("Seleccione el Depósito que desea Eliminar"),
                       Estilo::SoloAceptar, QString());
        return;
    }
    // The totals are connected to `dataChanged`, not to the removal of rows, so they are
    // recomputed here.
    m->Quitar(grid->currentIndex().row());
    Total();
}

void frmPagoVenta::enfocar(QTableView* grid, int columna, int fila)
{
    // The tab has to be in front first, since a grid on a hidden page cannot take the focus.
    tabDocumentos->setCurrentWidget(grid);
    grid->setFocus();
    const QModelIndex i = grid->model()->index(fila, columna);
    grid->setCurrentIndex(i);
    // `edit` on a cell that is not editable fails with a warning, so such a cell is only selected.
    if (grid->model()->flags(i) & Qt::ItemIsEditable) grid->edit(i);
}

// Checks the payment without storing anything. On refusal the dialog stays open with the focus on
// the field at fault and `Cancelo` true; on success the widgets keep their contents for `Guardar`
// to read.
void frmPagoVenta::Aceptar()
{
    // An earlier refusal left this true.
    Cancelo = false;
    DatosChequeo d;
    d.idCaja = IdCaja();
    d.descripcion = txtDescripcion->text();
    d.idDocRg = IdDocRg();
    d.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    // Tells the check whether the number is still the one proposed for this type or one the user
    // chose. A text that cannot be read counts as 0.
    d.numeroPropuesto = propuesta_.Es(d.idDocRg, d.nDoc.Leido().value_or(0));
    d.venta = VENTA;
    d.idCliente = lnIdCliente;
    d.fechaVenta = FechaVenta;
    d.totalAPagar = TotalAPagar;
    try {
        d.efectivo = Monto(txtEfectivo);
    } catch (const ErrorMonto&) {
        // More digits than money holds: past any box's range.
        MostrarMensaje(RechazoMonto(Dinero::desdeDiezmilesimas(Dinero::kMaximo), QStringLiteral("Efectivo")), Estilo::Exclamacion,
                       QStringLiteral("Cajas"));
        Cancelo = true;
        txtEfectivo->setFocus();
        return;
    }
    // Amounts are passed on as optional, so the check can tell an empty amount from a zero. Rows
    // keep the grid's order, which lets the check name the faulty cell by row and column.
    for (const FilaPago& f : lrsMovimientos->filas()) d.documentos.append({f.id, f.idEmisor, f.nDoc, f.fechaV, f.monto});
    for (const FilaPago& f : rsDepositos->filas()) d.depositos.append({f.id, f.nDoc, f.fechaV, f.monto});
    const ResultadoChequeo r = VerificarPago(d);
    // The check may have changed the description, and `Guardar` takes it from the field, so it is
    // written back whatever the verdict.
    txtDescripcion->setText(d.descripcion);
    TotalPref = r.totalPref;
    AbonarDif = r.abonarDif;
    // Without a payment date in the result, the earlier `FechaPago` is kept.
    if (r.fechaPago) FechaPago = *r.fechaPago;
    using Foco = ResultadoChequeo::Foco;
    // The credit notes are checked only once the general checks have passed.
    if (!r.aceptado || !VerificarNotasCredito(d)) {
        Cancelo = true;
        switch (r.foco) {
        case Foco::Caja: dcbCaja->setFocus(); break;
        case Foco::Descripcion: txtDescripcion->setFocus(); break;
        case Foco::NumeroRecibo: txtDocRg->setFocus(); break;
        case Foco::Efectivo:
            txtEfectivo->setFocus();
            txtEfectivo->selectAll();
            break;
        case Foco::Documento: enfocar(dgrMovimientos, r.columna, r.fila); break;
        case Foco::Deposito: enfocar(dgrDepositos, r.columna, r.fila); break;
        case Foco::Ninguno: break;
        }
        return;
    }
    hide();
    done(QDialog::Accepted);
}

// Sets both signs of a cancelled dialog: the `Cancelo` flag and the rejected result.
void frmPagoVenta::Cancelar()
{
    Cancelo = true;
    hide();
    done(QDialog::Rejected);
}

// Needs the results that `Aceptar` left in `FechaPago`, `TotalPref` and `AbonarDif`. The posting
// works on the local `p` and may change it; the fields and members are updated only after it
// returns, so an exception leaves the dialog as it was accepted.
Dinero frmPagoVenta::Guardar(int& lnIdMovCj)
{
    Pago p;
    p.venta = VENTA;
    p.idCliente = lnIdCliente;
    p.fechaVenta = FechaVenta;
    p.totalAPagar = TotalAPagar;
    p.idMov = lnIdMov;
    p.fechaPago = FechaPago;
    p.totalPref = TotalPref;
    p.abonarDif = AbonarDif;
    p.noVuelto = chkNoVuelto->isChecked();
    p.efectivo = Monto(txtEfectivo);
    p.idCaja = IdCaja();
    p.idDocRg = IdDocRg();
    p.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    p.numeroPropuesto = propuesta_.Es(p.idDocRg, p.nDoc.Leido().value_or(0));
    // Taken before the field receives the stored number, for `AvisoNumero` to compare the two. For
    // types with id 0 or 1 it stays 0.
    mostrado_ = p.idDocRg > 1 ? p.nDoc.Leido().value_or(0) : 0;
    p.fecha = dtpFecha->date();
    p.descripcion = txtDescripcion->text();
    // Lines go in grid order, because the ids are copied back by position below. An amount left
    // empty is posted as 0.
    for (const FilaPago& f : lrsMovimientos->filas())
        p.lineas.append({f.id, f.idEmisor, f.nDoc, f.fechaV, f.monto.value_or(Dinero())});
    for (const FilaPago& f : rsDepositos->filas()) p.depositos.append({f.id, f.nDoc, f.fechaV, f.monto.value_or(Dinero())});
    const ResultadoPago r = PostearPago(p, lnIdMovCj);
    lnIdMovCj = r.idMovCaja;
    // The posting can change the balance and the credit flag; both are kept here, and `Recordar`
    // is what undoes them when the transaction is run again.
    TotalAPagar = p.totalAPagar;
    AbonarDif = p.abonarDif;
    txtDocRg->setText(QString::number(p.nDoc.Numero()));
    // Line i of the payment belongs to row i of the grid, so the rows must not be added to,
    // removed or sorted between building `p` and this loop.
    for (qsizetype i = 0; i < p.lineas.size(); ++i) {
        lrsMovimientos->filas()[i].idDocPago = p.lineas[i].idDocPago;
        lrsMovimientos->filas()[i].idEmisor = p.lineas[i].idEmisor;
    }
    return r.vuelto;
}

// Meaningful only after `Guardar`, when the field holds the stored number and `mostrado_` the
// accepted one.
QString frmPagoVenta::AvisoNumero() const
{
    return AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), mostrado_, txtDocRg->text().trimmed().toLongLong());
}

// A number that is still the proposal is never reported as taken, because the posting moves on to
// the next free one by itself. For a number the user typed, a non-empty text from `RechazoRecibo`
// means it is refused.
bool frmPagoVenta::NumeroTomado() const
{
    const qint64 n = LeerNumeroDocumento(txtDocRg->text()).value_or(0);
    return !propuesta_.Es(IdDocRg(), n) && !PosteoCaja::RechazoRecibo(IdDocRg(), n).isEmpty();
}

// Call it before `Guardar`: the values are copied at this moment, and the returned function puts
// them back. It holds a pointer to the dialog and must not be run after the dialog is destroyed.
// The cash-movement key belongs to the caller and is not restored here; `mostrado_` needs no
// restoring, as each `Guardar` sets it again from the restored number.
std::function<void()> frmPagoVenta::Recordar()
{
    return [this, total = TotalAPagar, abonar = AbonarDif, numero = txtDocRg->text(), filas = lrsMovimientos->filas()] {
        TotalAPagar = total;
        AbonarDif = abonar;
        txtDocRg->setText(numero);
        lrsMovimientos->filas() = filas;
    };
}

// For callers that do not need the cash-movement key: 0 asks for a new one, and the key used is
// dropped.
Dinero frmPagoVenta::Guardar()
{
    int clave = 0;
    return Guardar(clave);
}

void frmPagoVenta::mostrarCliente()
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombres, Apellidos, Direccion, Tel, Nit, Codigo FROM Clientes WHERE IdCliente = ?"),
                              {lnIdCliente});
    // An unknown client leaves the fields as they were. The values below are taken by position, so
    // the order of the columns in the query has to be kept.
    if (!q.next()) return;
    txtNit->setText(q.value(4).toString());
    txtCliente->setText(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
    txtNombres->setText(q.value(0).toString());
    txtApellidos->setText(q.value(1).toString());
    txtTelefono->setText(q.value(3).toString());
    txtDireccion->setText(q.value(2).toString());
    txtCodigo->setText(q.value(5).toString());
}

void frmPagoVenta::CargarPago()
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdMovCaja, NDoc, IdDocRg, Motivo, Fecha, IdCaja FROM MovCaja WHERE IdMov = ? "
                                             "ORDER BY IdMovCaja"),
                              {lnIdMov});
    // Takes the first cash movement of `lnIdMov`. With none, nothing changes and the number box
    // stays open for a search.
    if (!q.next()) return;
    const int idMovCaja = q.value(0).toInt();
    {
        // Without the block, `documentoElegido` would run and look up a new number to propose for
        // a stored receipt.
        const QSignalBlocker b(dcbDocRg);
        dcbDocRg->setCurrentIndex(dcbDocRg->findData(q.value(2).toInt()));
    }
    txtDocRg->setText(QString::number(q.value(1).toLongLong()));
    txtDescripcion->setText(q.value(3).toString());
    dtpFecha->setDate(LeerFecha(q.value(4)));
    dcbCaja->setCurrentIndex(dcbCaja->findData(q.value(5).toInt()));
    // The amount due is shown as the sum of all the stored lines of the movement, rounded to four
    // decimals.
    PonerMonto(txtVenta, Dinero::desdeVariant(ValorSql(QStringLiteral("SELECT ROUND(SUM(Monto), 4) FROM DetalleMovCaja WHERE IdMovCaja = ?"),
                                                       {idMovCaja}))
                             .redondeado(4));
    Dinero efectivo;
    // Starts from an empty grid, so loading another receipt does not add its rows to the earlier
    // ones.
    lrsMovimientos->Vaciar();
    QSqlQuery l = EjecutarSql(QStringLiteral("SELECT DetalleMovCaja.IdPago, DetalleMovCaja.Monto, DocPago.IdEmisor, DocPago.NDoc, DocPago.FechaV "
                                             "FROM DetalleMovCaja LEFT JOIN DocPago ON DocPago.IdDocPago = DetalleMovCaja.IdDocPago "
                                             "WHERE DetalleMovCaja.IdMovCaja = ? ORDER BY DetalleMovCaja.IdDetMovCaja"),
                              {idMovCaja});
    tabDocumentos->setCurrentIndex(0);
    // Cash lines are added into one amount, while cards, deposits and documents receivable each
    // become a row, deposits included in this same grid. Stored lines of 50.00 and 20.00 in cash
    // and 80.00 by card give 70.00 in cash, one row of 80.00 and a difference of 0 against 150.00.
    // The left join keeps a line without a `DocPago` record; its issuer and number read as 0.
    while (l.next()) {
        const int kind = l.value(0).toInt();
        const Dinero monto = Dinero::desdeVariant(l.value(1)).redondeado(4);
        if (kind == FormasPago::Efectivo) {
            efectivo += monto;
        } else if (kind == FormasPago::DocumentoPorCobrar || kind == FormasPago::Deposito || kind == FormasPago::Tarjeta) {
            lrsMovimientos->Agregar(QDate::currentDate());
            FilaPago& f = lrsMovimientos->filas().last();
            f.id = kind;
            f.idEmisor = l.value(2).toInt();
            f.nDoc = l.value(3).toLongLong();
            f.fechaV = LeerFecha(l.value(4));
            f.monto = monto;
        }
    }
    PonerMonto(txtEfectivo, efectivo);
    // The rows were written straight into the model's list, which raises no `dataChanged`, so the
    // totals are asked for here. The flag keeps any change raised meanwhile from looking up credit
    // notes.
    calculando_ = true;
    Total();
    calculando_ = false;
    // Ends the search: `showEvent` takes a disabled number box as a sign that a payment is already
    // loaded.
    txtDocRg->setEnabled(false);
}

void frmPagoVenta::BuscarRecibo()
{
    // A text that is not a number searches for 0. When nothing is found the form stays as it is,
    // and another number can be tried.
    const QVariant mov = ValorSql(QStringLiteral("SELECT IdMov FROM MovCaja WHERE IdDocRg = ? AND NDoc = ? ORDER BY IdMovCaja"),
                                  {IdDocRg(), txtDocRg->text().trimmed().toLongLong()});
    if (!mov.isValid()) return;
    lnIdMov = mov.toInt();
    lnIdCliente = ValorSql(QStringLiteral("SELECT IdCliente FROM Ventas WHERE IdMov = ?"), {lnIdMov}).toInt();
    // A movement without a sale, or with a sale that names no client, may be a payment on account;
    // the client then comes from the account it was paid to.
    if (lnIdCliente == 0)
        lnIdCliente = ValorSql(QStringLiteral("SELECT CuentasC.IdCliente FROM AbonosC JOIN CuentasC ON CuentasC.IdCuenta = AbonosC.IdCuenta "
                                              "WHERE AbonosC.IdMov = ?"),
                               {lnIdMov})
                          .toInt();
    // `CargarPago` works from `lnIdMov` and `mostrarCliente` from `lnIdCliente`, so both are set
    // before these calls.
    CargarPago();
    mostrarCliente();
}

// The entry fields are locked for a stored payment, leaving the number box and the print and
// cancel buttons in use. The client is shown in both modes, before the dialog appears.
void frmPagoVenta::showEvent(QShowEvent* e)
{
    if (pblCargarPago) {
        for (QWidget* w : std::initializer_list<QWidget*>{btnAceptar, btnAdd, btnSup, txtVenta, txtEfectivo, txtDocumentos, txtDepositos,
                                                          txtMonto, txtDif, dcbDocRg, dcbCaja, dtpFecha, txtDescripcion, dgrMovimientos})
            w->setEnabled(false);
        // Skipped once a payment has been loaded, so showing the dialog again does not wipe its
        // number. With `lnIdMov` already given, the payment is loaded without a search, and its
        // number replaces the 0.
        if (txtDocRg->isEnabled()) {
            txtDocRg->setText(QStringLiteral("0"));
            txtDocRg->selectAll();
            txtDocRg->setFocus();
            if (lnIdMov > 0) {
                lnIdCliente = ValorSql(QStringLiteral("SELECT IdCliente FROM Ventas WHERE IdMov = ?"), {lnIdMov}).toInt();
                CargarPago();
            }
        }
    }
    mostrarCliente();
    QDialog::showEvent(e);
}

// A disabled accept button marks a stored payment, for which the menu offers printing instead.
// Closing the menu without one of these choices does nothing.
void frmPagoVenta::menuPago()
{
    QVariantList opciones;
    if (btnAceptar->isEnabled()) opciones << QStringLiteral("Aceptar") << 0;
    else opciones << QStringLiteral("Imprimir") << 1;
    opciones << QStringLiteral("Cancelar") << 2;
    switch (ElegirOpcion(this, opciones)) {
    case 0: Aceptar(); break;
    case 1: Imprimir(); break;
    case 2: Cancelar(); break;
    default: break;
    }
}

void frmPagoVenta::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Handled here because `QDialog` would reject on Escape without setting `Cancelo`.
    if (e->key() == Qt::Key_Escape) {
        menuPago();
        return;
    }
    if (e->key() == Qt::Key_F10) {
        if (btnAceptar->isEnabled()) Aceptar();
        return;
    }
    if (ctrl && e->key() == Qt::Key_Z) {
        Cancelar();
        return;
    }
    // The shortcuts call the methods directly and not through the buttons, so the enabled state
    // has to be tested; it is what keeps the rows of a stored payment from being changed.
    if (ctrl && e->key() == Qt::Key_Plus && btnAdd->isEnabled()) {
        agregarLinea();
        return;
    }
    if (ctrl && e->key() == Qt::Key_Minus && btnSup->isEnabled()) {
        quitarLinea();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returning true consumes the key, so it reaches neither the widget nor the dialog. Enter in the
// number box searches only when viewing stored payments; while taking one it follows the normal
// path.
bool frmPagoVenta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == dcbCaja) {
                txtDescripcion->setFocus();
                return true;
            }
            if (o == txtDocRg && pblCargarPago) {
                BuscarRecibo();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Closing the window by other means than the buttons counts as a cancelled payment, so the caller
// does not go on to post it.
void frmPagoVenta::closeEvent(QCloseEvent* e)
{
    Cancelo = true;
    QDialog::closeEvent(e);
}

} // namespace zelbo
