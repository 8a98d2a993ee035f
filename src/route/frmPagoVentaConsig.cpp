/*
 * Settles the money of one route seller's day: picking a seller and a date loads that day into
 * dia_, the user completes it in four grids, and Aceptar posts it. dia_ holds the data and the
 * grids are just its picture: an edit goes through editado into dia_, mostrarFilas redraws the
 * rows, and Total and CalcularDiferencia refresh the sums. The lookup lists must be loaded before
 * rows are drawn, since rows hold ids and show names. abrirEntrada opens or closes entry according
 * to the mode of the loaded day. Posting works on a copy that is validated first, and some
 * failures reload the day.
 */
#include "route/frmPagoVentaConsig.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/NumeroDocumento.h"
#include "core/Registro.h"
#include "posting/NumeroTecleado.h"
#include "posting/PosteoSql.h"
#include "route/Vendedores.h"
#include "shell/PantallasMenu.h"
#include "ui/Aplicacion.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/EntradasRuta.h"
#include "ui/GridLineas.h"
#include "ui/CampoNumero.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo::ruta {

namespace {

// Also the name of the settings section where the print format and the last document type are
// kept, so changing the text would lose them.
const QString kCaption = QStringLiteral("Cuadre Monetario Rutero");
const QString kMoneda = QStringLiteral("Q ###,###,##0.00");
const Dinero kMaximo = Dinero::desdeTexto(QStringLiteral("999999999.99"));

// The values index picDocumentos, lblDocumentos, kColMonto, the array in grid() and the message
// lists, and they are compared with the panel that validation reports. A new order here has to be
// carried into all of them.
enum Panel { Documentos = 0, Depositos = 1, Creditos = 2, Gastos = 3 };

// Column positions are a contract: mostrarFilas fills cells in this order, and tecla, editado and
// kColMonto address them by number. Columns of width 0 carry data without taking room, which is
// why the client of a credit is column 1 and its amount column 5. Expenses have no ReadOnly column
// because their rows are never locked.
QVector<ColumnaLinea> columnas(int panel)
{
    const auto derecha = Qt::AlignRight | Qt::AlignVCenter;
    switch (panel) {
    case Documentos:
        return {{QStringLiteral("Documento"), 110}, {QStringLiteral("Banco"), 130},
                {QStringLiteral("Número"), 90, derecha, EditorColumna::Numero}, {QStringLiteral("Fecha"), 90, Qt::AlignLeft, EditorColumna::Fecha},
                {QStringLiteral("Monto"), 100, derecha, EditorColumna::Numero}, {QStringLiteral("ReadOnly"), 0}};
    case Depositos:
        return {{QStringLiteral("Cuenta"), 110}, {QStringLiteral("Banco"), 130},
                {QStringLiteral("Número"), 90, derecha, EditorColumna::Numero}, {QStringLiteral("Fecha"), 90, Qt::AlignLeft, EditorColumna::Fecha},
                {QStringLiteral("Monto"), 100, derecha, EditorColumna::Numero}, {QStringLiteral("ReadOnly"), 0}};
    case Creditos:
        return {{QStringLiteral("IdCliente"), 0}, {QStringLiteral("Cliente"), 200}, {QStringLiteral("Documento"), 0},
                {QStringLiteral("Número"), 0}, {QStringLiteral("Motivo"), 180}, {QStringLiteral("Monto"), 100, derecha, EditorColumna::Numero},
                {QStringLiteral("Tipo"), 0}, {QStringLiteral("ReadOnly"), 0}};
    default:
        return {{QStringLiteral("Razón"), 300}, {QStringLiteral("Monto"), 100, derecha, EditorColumna::Numero}};
    }
}

// The amount's column in each panel, in the order of Panel; editado recalculates the totals when
// this column changes.
constexpr int kColMonto[] = {4, 4, 5, 1};

QString monto(const std::optional<Dinero>& d) { return d ? TextoMonto(*d) : QString(); }
QString numero(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }
QString fecha(const std::optional<QDate>& f) { return f ? TextoFecha(*f) : QString(); }

// Finds the row whose first column is the id and returns the asked column. An id that is not in
// the list gives an empty text, so the cell shows blank instead of failing.
QString buscar(const QVector<QStringList>& filas, int id, int col)
{
    for (const QStringList& f : filas)
        if (f.value(0).toInt() == id) return f.value(col);
    return QString();
}

QVector<QStringList> filasDe(const QString& sql, int columnas)
{
    QVector<QStringList> r;
    QSqlQuery q = EjecutarSql(sql);
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < columnas; ++i) f << q.value(i).toString().trimmed();
        r << f;
    }
    return r;
}

/// An amount typed in a cell or box, at the two decimals the screen shows; empty when it is not
/// a number or lies out of the boxes' range.
std::optional<Dinero> leerMonto(const QString& texto)
{
    bool ok = false;
    // Rounded before the range check, so the value compared is the one that will be kept. Both
    // limits are themselves accepted: 999999999.99 passes and 1000000000 gives no amount.
    const Dinero d = Dinero::desdeTexto(texto.trimmed(), &ok).redondeado(2);
    if (!ok || d > kMaximo || d < -kMaximo) return std::nullopt;
    return d;
}

} // namespace

frmPagoVentaConsig::frmPagoVentaConsig(QWidget* padre) : MarcoDocumento(QStringLiteral("frmPagoVentaConsig"), kCaption, padre)
{
    PonerTitulo(QStringLiteral("Cuadre Monetario"));
    // The frame's own exit button is reused under this screen's name; further down it is connected
    // to the same handler as Cancelar.
    btnExit = btnExt;
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());

    auto* cabeza = new QGridLayout;
    dcbVendedor = Control<QComboBox>(this, "dcbVendedor", "1,3,Vendedor,0");
    dtpFechaC = Control<QDateEdit>(this, "dtpFechaC", "1,3,FechaC,0;1,34,dd/mm/yyC,0");
    dcbCaja = Control<QComboBox>(this, "dcbCaja", "1,3,Caja,0");
    dcbDocRg = Control<QComboBox>(this, "dcbDocRg", "1,3,Documento,0");
    txtDocRg = Control<QLineEdit>(this, "txtDocRg", "1,3,NDoc,0");
    CampoNumeroDocumento(txtDocRg, QStringLiteral("Número de documento"));
    dtpFecha = Control<QDateEdit>(this, "dtpFecha", "1,3,Fecha,0;1,34,dd/mm/yy,0");
    for (QDateEdit* d : {dtpFechaC, dtpFecha}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setCalendarPopup(true);
    }
    cabeza->addWidget(new QLabel(QStringLiteral("Rutero"), this), 0, 0);
    cabeza->addWidget(dcbVendedor, 0, 1);
    cabeza->addWidget(dcbDocRg, 0, 2);
    cabeza->addWidget(txtDocRg, 0, 3);
    cabeza->addWidget(new QLabel(QStringLiteral("Cuadre Día"), this), 1, 0);
    cabeza->addWidget(dtpFechaC, 1, 1);
    cabeza->addWidget(new QLabel(QStringLiteral("Fecha"), this), 1, 2);
    cabeza->addWidget(dtpFecha, 1, 3);
    cabeza->addWidget(new QLabel(QStringLiteral("Caja"), this), 2, 0);
    cabeza->addWidget(dcbCaja, 2, 1);
    raiz->addLayout(cabeza);

    auto* centro = new QHBoxLayout;
    auto* paneles = new QVBoxLayout;
    auto* botones = new QHBoxLayout;
    btnAdd = Boton(this, "btnAdd", QStringLiteral("+"), QStringLiteral("Agregar (Ctrl++)"));
    btnSup = Boton(this, "btnSup", QStringLiteral("-"), QStringLiteral("Eliminar (Ctrl+-)"));
    botones->addStretch();
    botones->addWidget(btnAdd);
    botones->addWidget(btnSup);
    paneles->addLayout(botones);
    const char* nombresGrid[] = {"dgrMovimientos", "dgrDepositos", "dgrCreditos", "dgrGastos"};
    const char* tags[] = {"2,10,DocDocumento,0;2,10,DocBanco,1;2,10,DocNúmero,2;2,10,DocFecha,3;2,10,DocMonto,4",
                          "2,10,DepCuenta,0;2,10,DepBanco,1;2,10,DepNúmero,2;2,10,DepFecha,3;2,10,DepMonto,4",
                          "2,10,CreCliente,1;2,10,CreMotivo,4;2,10,CreMonto,5", "2,10,GasRazón,0;2,10,GasMonto,1"};
    const int descripcion[] = {0, 0, 1, 0};
    GridLineas* grids[4];
    for (int i = 0; i < 4; ++i) {
        picDocumentos[i] = new QWidget(this);
        picDocumentos[i]->setObjectName(QStringLiteral("picDocumentos%1").arg(i));
        grids[i] = Nombrar(new GridLineas(columnas(i), descripcion[i], picDocumentos[i]), nombresGrid[i], tags[i]);
        grids[i]->aplicarAnchos();
        (new QVBoxLayout(picDocumentos[i]))->addWidget(grids[i]);
        paneles->addWidget(picDocumentos[i], 1);
        // The grids follow the state of btnAdd, so abrirEntrada opens or closes them together with
        // the buttons.
        grids[i]->permitido = [this] { return btnAdd->isEnabled(); };
        grids[i]->alTecla = [this, i](QKeyEvent* e) { return tecla(i, e); };
        // Finished cell edits come back here with the panel number captured by value; editado is
        // the common entry for the grid editors and the drop-down lists.
        grids[i]->modelo()->alEditar = [this, i](int fila, int col, const QString& t, int) { editado(i, fila, col, t); };
    }
    dgrMovimientos = grids[0];
    dgrDepositos = grids[1];
    dgrCreditos = grids[2];
    dgrGastos = grids[3];
    // The documents grid keeps its current row visible while rows are added.
    dgrMovimientos->setAutoScroll(true);
    centro->addLayout(paneles, 1);

    auto* totales = new QGridLayout;
    const char* titulos[] = {"Total de Venta", "Efectivo", "Documentos", "Depósitos", "Créditos", "Gastos", "Total",
                             "Diferencia", "Diferencia Producto", "Total a cuenta Rutero", "Total Descuentos"};
    const char* nombres[] = {"txtPagosR", "txtEfectivo", "txtDocumentos", "txtDepositos", "txtCreditos", "txtGastos",
                             "txtMonto", "txtDif", "txtDifP", "txtCuenta", "txtDescuentos"};
    const char* tagsTotal[] = {"1,3,TotalVenta,0", "1,3,Efectivo,0", "1,3,Documentos,0", "1,3,Depositos,0", "1,3,Creditos,0", "1,3,Gastos,0",
                               "1,3,Total,0", "1,3,Diferencia,0", "1,3,DiferenciaP,0", "1,3,TotalCuentaV,0", "1,3,Descuentos,0"};
    QLineEdit* cajas[11];
    for (int i = 0; i < 11; ++i) {
        cajas[i] = Control<QLineEdit>(this, nombres[i], tagsTotal[i]);
        cajas[i]->setReadOnly(true);
        cajas[i]->setAlignment(Qt::AlignRight);
        QLabel* l = nullptr;
        // Totals 2 to 5 belong to panels 0 to 3, hence the i - 2; their labels are clicked through
        // eventFilter, as a plain label has no click signal.
        if (i >= 2 && i <= 5) {
            // The panel labels are the captions of their totals and the tabs of their panels.
            l = lblDocumentos[i - 2] = Rotulo(this, QStringLiteral("lblDocumentos%1").arg(i - 2).toLatin1().constData(), QString::fromUtf8(titulos[i]));
            l->installEventFilter(this);
            l->setCursor(Qt::PointingHandCursor);
        } else {
            l = new QLabel(QString::fromUtf8(titulos[i]), this);
        }
        totales->addWidget(l, i, 0);
        totales->addWidget(cajas[i], i, 1);
    }
    txtPagosR = cajas[0];
    txtEfectivo = cajas[1];
    txtDocumentos = cajas[2];
    txtDepositos = cajas[3];
    txtCreditos = cajas[4];
    txtGastos = cajas[5];
    txtMonto = cajas[6];
    txtDif = cajas[7];
    txtDifP = cajas[8];
    txtCuenta = cajas[9];
    txtDescuentos = cajas[10];
    centro->addLayout(totales);
    raiz->addLayout(centro, 1);

    auto* pie = new QHBoxLayout;
    txtDescripcion = Control<QLineEdit>(this, "txtDescripcion", "1,3,Descripción,0");
    txtDescripcion->setMaxLength(500);
    pie->addWidget(new QLabel(QStringLiteral("Descripción"), this));
    pie->addWidget(txtDescripcion, 1);
    raiz->addLayout(pie);
    auto* acciones = new QHBoxLayout;
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    chkQuib->setChecked(true);
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = Boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    acciones->addWidget(btnPrint);
    acciones->addWidget(chkQuib);
    acciones->addStretch();
    acciones->addWidget(btnAceptar);
    acciones->addWidget(btnCancelar);
    raiz->addLayout(acciones);

    // The lists are children of the grids' viewports because abrirLista places them with cell
    // rectangles, which are measured in viewport coordinates.
    dcbTipoP = Nombrar(new ListaEmergente(dgrMovimientos->viewport()), "dcbTipoP");
    dcbEmisor = Nombrar(new ListaEmergente(dgrMovimientos->viewport()), "dcbEmisor");
    dcbCuenta = Nombrar(new ListaEmergente(dgrDepositos->viewport()), "dcbCuenta");
    dcbGastos = Nombrar(new ListaEmergente(dgrGastos->viewport()), "dcbGastos");
    auto elegir = [this](ListaEmergente* lista, GridLineas* g, int panel, int col) {
        lista->alElegir = [this, lista, g, panel, col](int fila) {
            // The current row is read before the focus moves back to the grid. Column 0 of the
            // chosen list row is the key, and that is what editado expects, not the visible name.
            const int f = g->currentIndex().row();
            g->setFocus();
            if (f < 0) return;
            editado(panel, f, col, lista->valor(fila, 0));
        };
    };
    elegir(dcbTipoP, dgrMovimientos, Documentos, 0);
    elegir(dcbEmisor, dgrMovimientos, Documentos, 1);
    elegir(dcbCuenta, dgrDepositos, Depositos, 0);
    elegir(dcbGastos, dgrGastos, Gastos, 0);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnCancelar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnSup, &QPushButton::clicked, this, [this] { btnSup_Click(); });
    // Wrapped because the handler queries the counter; a database error is then shown instead of
    // leaving the signal handler as an exception.
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { AtenderErrores([this] { dcbDocRg_Click(); }); });
    // Index -1 comes when the list is emptied or deselected, and there is no day to load then.
    connect(dcbVendedor, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        dtpFechaC_Change();
        if (dtpFechaC->isVisible()) dtpFechaC->setFocus();
    });
    connect(dtpFechaC, &QDateEdit::dateChanged, this, [this] { dtpFechaC_Change(); });
    connect(txtEfectivo, &QLineEdit::editingFinished, this, [this] { efectivoEditado(); });
    // textEdited is sent for the user's typing and not for setText, so the number put in by
    // dcbDocRg_Click still counts as the proposal.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_.Editado(); });
    connect(txtDocRg, &QLineEdit::editingFinished, this, [this] {
        // Shown with its leading zeros; anything else stays as typed, for the save to refuse
        // rather than take for nothing typed.
        const std::optional<qint64> n = LeerNumeroDocumento(txtDocRg->text());
        // A readable number of up to eight digits is padded, so 123 becomes 00000123.
        if (n && *n <= 99999999) txtDocRg->setText(FormatoNumero(double(*n), QStringLiteral("00000000")));
    });

    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnCancelar_Click(); })
        .al(Qt::Key_Escape, [this] {
            // Returning false leaves Esc to whoever has it open: a cell editor here, a drop-down
            // list in the next loop. The actions menu opens when neither is in use.
            for (GridLineas* g : {dgrMovimientos, dgrDepositos, dgrCreditos, dgrGastos})
                if (g->Editando()) return false; // the open cell editor keeps its Esc
            for (ListaEmergente* l : {dcbTipoP, dcbEmisor, dcbCuenta, dcbGastos})
                if (l->isVisible()) return false;
            MenuAcciones();
            return true;
        })
        .al(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, [this] { btnAdd_Click(); })
        .al(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, [this] { btnSup_Click(); })
        .al(Qt::Key_Return, [this] {
            // Return moves on from the cash box list to the description; anywhere else the false
            // lets the key take its normal course.
            if (!dcbCaja->hasFocus()) return false;
            txtDescripcion->setFocus();
            return true;
        });
    Preparar();
    PonerNombreEmpresa();

    stArchivoFormato = LeerRegistro(QStringLiteral("Quib"), 3, kCaption);
    chkQuib->setText(QFileInfo(stArchivoFormato).fileName());
    // The order matters: sellers and document types are filled first, then the form is blanked,
    // which also proposes a number for the document type chosen by then.
    if (!AtenderErrores([this] {
            CargarVendedores();
            CargarDocumentosRg();
            LimpiarCuadreMonetario();
        })) {
        // The screen opens without a seller to choose, so nothing half-loaded can be posted.
        cargando_ = false;
        // With no seller in the list idVendedor() gives 0, and btnAceptar_Click returns at once on
        // that.
        dcbVendedor->clear();
        abrirEntrada(false);
    }
    lblDocumentos_Click(0);
}

// Returns 0 for "no seller", the value that dtpFechaC_Change and btnAceptar_Click test before
// doing anything.
int frmPagoVentaConsig::idVendedor() const
{
    return dcbVendedor->currentIndex() < 0 || dcbVendedor->currentText().isEmpty() ? 0 : dcbVendedor->currentData().toInt();
}

void frmPagoVentaConsig::CargarVendedores()
{
    // Adding the first item to an empty combo box selects it; without the block that would load a
    // day for a seller nobody chose. The selection is taken off again at the end.
    const QSignalBlocker b(dcbVendedor);
    dcbVendedor->clear();
    QSqlQuery q = EjecutarSql(kRuterosHabilitados);
    while (q.next()) dcbVendedor->addItem(q.value(1).toString(), q.value(0).toInt());
    dcbVendedor->setCurrentIndex(-1);
}

// Selects without signals, so no day is loaded; the caller has to call dtpFechaC_Change
// afterwards. A name that is not found leaves no seller selected.
void frmPagoVentaConsig::ElegirVendedor(const QString& vendedor)
{
    const QSignalBlocker b(dcbVendedor);
    dcbVendedor->setCurrentIndex(dcbVendedor->findText(vendedor));
}

void frmPagoVentaConsig::CargarDocumentosRg()
{
    {
        const QSignalBlocker b(dcbDocRg);
        dcbDocRg->clear();
        QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdDocRg, Documento FROM DocumentosRg WHERE TipoD = 5 ORDER BY IdDocRg"));
        while (q.next()) dcbDocRg->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
        // Takes up the type stored by closeEvent. If it no longer exists the first type is used,
        // and with an empty list none is. Signals are blocked meanwhile, so the number is looked
        // up once, by the call after the block.
        const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kCaption).toInt());
        dcbDocRg->setCurrentIndex(i >= 0 ? i : (dcbDocRg->count() > 0 ? 0 : -1));
    }
    dcbDocRg_Click();
}

frmPagoVentaConsig::~frmPagoVentaConsig()
{
    // The boxes outlive the screen's own part: the focus they lose as it closes must not reach
    // its handlers.
    for (QLineEdit* caja : {txtEfectivo, txtDocRg}) disconnect(caja, nullptr, this, nullptr);
}

// Proposes the stored counter of the chosen type, padded to eight digits, and hands type and
// number to propuesta_. btnAceptar_Click asks it later whether the number being posted is still
// this proposal or one typed by the user. With no type selected the null value counts as 0 and the
// box is blank.
void frmPagoVentaConsig::dcbDocRg_Click()
{
    const QVariant n = dcbDocRg->currentIndex() < 0
                           ? QVariant()
                           : ValorSql(QStringLiteral("SELECT NDoc FROM DocumentosRg WHERE IdDocRg = ?"), {dcbDocRg->currentData().toInt()});
    // A type without a counter shows nothing: the posting starts it at 1.
    txtDocRg->setText(n.toLongLong() > 0 ? FormatoNumero(n.toDouble(), QStringLiteral("00000000")) : QString());
    propuesta_.Poner(dcbDocRg->currentData().toInt(), n.toLongLong());
}

// Empties the day's rows and reloads the lookup lists they are translated with. It has to run
// before mostrarDia, otherwise new rows would be drawn with old or missing names.
void frmPagoVentaConsig::PrepararListas()
{
    dia_.documentosDia.clear();
    dia_.depositosDia.clear();
    dia_.creditosDia.clear();
    dia_.gastosDia.clear();
    for (int p = 0; p < 4; ++p) mostrarFilas(p);
    gastos_ = filasDe(QStringLiteral("SELECT Misc FROM Misc WHERE Valor1 = '1' ORDER BY Misc"), 1);
    pagos_ = filasDe(QStringLiteral("SELECT IdPago, Pago FROM Pagos WHERE IdPago IN (3, 5, 6) ORDER BY IdPago"), 2);
    emisores_ = filasDe(QStringLiteral("SELECT IdEmisor, Emisor FROM Emisores WHERE TipoE = 1 ORDER BY Emisor"), 2);
    cuentas_ = filasDe(QStringLiteral("SELECT Cuentas.IdCuenta, Cuentas.Numero, Emisores.Emisor FROM Cuentas "
                                      "JOIN Emisores ON Cuentas.IdEmisor = Emisores.IdEmisor ORDER BY Cuentas.Numero"),
                       3);
    // The box list is refilled and its first entry selected, so a choice made earlier is lost
    // here; recargarDia saves and restores it for that reason. When inCaja is not 0, just that box
    // is offered.
    const QSignalBlocker b(dcbCaja);
    dcbCaja->clear();
    // Route sellers' own boxes (negative keys) are never offered.
    QSqlQuery q = inCaja != 0 ? EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja = ?"), {inCaja})
                              : EjecutarSql(QStringLiteral("SELECT IdCaja, Caja FROM Cajas WHERE IdCaja > 0 ORDER BY IdCaja"));
    while (q.next()) dcbCaja->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    dcbCaja->setCurrentIndex(dcbCaja->count() > 0 ? 0 : -1);
}

void frmPagoVentaConsig::LimpiarCuadreMonetario()
{
    cargando_ = true;
    PrepararListas();
    txtDescripcion->clear();
    // PrepararListas has just selected the first box; a blank form starts with none.
    dcbCaja->setCurrentIndex(-1);
    txtDocRg->clear();
    {
        // Both dates go back to today with signals blocked, because a change of dtpFechaC would
        // start loading a day.
        const QSignalBlocker a(dtpFecha), b(dtpFechaC);
        dtpFecha->setDate(QDate::currentDate());
        dtpFechaC->setDate(QDate::currentDate());
    }
    dcbDocRg_Click();
    // A fresh day replaces the old one whole, so amounts and mode do not carry over along with the
    // rows; entry stays closed until a seller's day is loaded.
    dia_ = DiaMonetario{};
    mostrarDia();
    abrirEntrada(false);
    cargando_ = false;
}

// One switch for everything that changes the day. btnAdd does double duty: the grids' permitido
// callback reads it as the permission to edit, so it must not be enabled on its own.
void frmPagoVentaConsig::abrirEntrada(bool abierta)
{
    btnAceptar->setEnabled(abierta);
    btnAdd->setEnabled(abierta);
    btnSup->setEnabled(abierta);
    txtEfectivo->setReadOnly(!abierta);
    txtDescripcion->setReadOnly(!abierta);
}

// Loads the chosen seller's day and sets the screen by its mode: SinCuadre gives a message and no
// posting, Revision shows the day with entry closed, and the remaining case opens it for entry.
// Without a seller just the lists are renewed. A database error is shown here and also blocks
// Aceptar, so callers get no exception from it.
void frmPagoVentaConsig::dtpFechaC_Change()
{
    const int id = idVendedor();
    try {
        PrepararListas();
        if (id == 0) return;
        // Loaded into a local first and moved into dia_ once a day is known to exist, so a failed
        // load does not leave a mixture behind.
        DiaMonetario d = CargarDia(id, dcbVendedor->currentText(), dtpFechaC->date());
        if (d.modo == ModoDia::SinCuadre) {
            MostrarMensaje(QStringLiteral("No hay ningún cuadre en esta fecha."), Estilo::Exclamacion);
            btnAceptar->setEnabled(false);
            return;
        }
        dia_ = std::move(d);
        mostrarDia();
        if (dia_.modo == ModoDia::Revision) {
            MostrarMensaje(QStringLiteral("Ya se hizo el ingreso de pagos\r\npara este día."), Estilo::Exclamacion);
            abrirEntrada(false);
        } else {
            abrirEntrada(true);
        }
    } catch (const ErrorBaseDatos& e) {
        btnAceptar->setEnabled(false);
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

// The day changed under the screen since it loaded: its figures again, what the user typed and
// chose kept.
void frmPagoVentaConsig::recargarDia()
{
    const DiaMonetario antes = dia_;
    const QString descripcion = txtDescripcion->text();
    const QVariant caja = dcbCaja->currentIndex() < 0 ? QVariant() : dcbCaja->currentData();
    // Replaced by a fresh day so that the mode test after the reload speaks of the new load; a
    // load that fails or finds nothing leaves this one in place.
    dia_ = DiaMonetario{};
    dtpFechaC_Change();
    if (dia_.modo != ModoDia::Cuadre) return;
    // The new figures come from the database and ConservarTecleado brings over what was entered.
    // Description and cash box are restored separately, as the reload overwrites both. A box no
    // longer offered leaves none selected.
    ConservarTecleado(antes, dia_);
    mostrarDia();
    txtDescripcion->setText(descripcion);
    if (caja.isValid()) dcbCaja->setCurrentIndex(dcbCaja->findData(caja));
}

void frmPagoVentaConsig::mostrarDia()
{
    for (int p = 0; p < 4; ++p) mostrarFilas(p);
    txtPagosR->setText(FormatoNumero(dia_.pagosR, kMoneda));
    txtEfectivo->setText(FormatoNumero(dia_.efectivo, kMoneda));
    txtDescuentos->setText(FormatoNumero(dia_.descuentos, kMoneda));
    // difP is optional: blank means there is no figure, which is not the same as a difference of
    // zero.
    txtDifP->setText(dia_.difP ? FormatoNumero(*dia_.difP, kMoneda) : QString());
    // The description is replaced just for a day in one of these two modes, so drawing a blank day
    // does not touch the box.
    if (dia_.modo == ModoDia::Cuadre || dia_.modo == ModoDia::Revision) txtDescripcion->setText(dia_.descripcion);
    CalcularDiferencia();
}

void frmPagoVentaConsig::CalcularDiferencia()
{
    // The ruta:: prefix is needed because this method has the same name as the free function and
    // hides it. The function works out the sums; the method puts them in the boxes.
    const Diferencia x = ruta::CalcularDiferencia(dia_);
    txtDocumentos->setText(FormatoNumero(dia_.documentos, kMoneda));
    txtDepositos->setText(FormatoNumero(dia_.depositos, kMoneda));
    txtCreditos->setText(FormatoNumero(dia_.creditos, kMoneda));
    txtGastos->setText(FormatoNumero(dia_.gastos, kMoneda));
    txtMonto->setText(FormatoNumero(x.monto, kMoneda));
    txtDif->setText(FormatoNumero(x.dif, kMoneda));
    txtCuenta->setText(FormatoNumero(x.cuenta, kMoneda));
}

int frmPagoVentaConsig::panelVisible() const
{
    // Asks isHidden and not isVisible: the constructor already totals a panel before the screen is
    // shown, and until then isVisible is false for all four.
    for (int p = 0; p < 4; ++p)
        if (!picDocumentos[p]->isHidden()) return p;
    return 0;
}

GridLineas* frmPagoVentaConsig::grid(int panel) const
{
    GridLineas* g[] = {dgrMovimientos, dgrDepositos, dgrCreditos, dgrGastos};
    return g[panel];
}

// Adds up the panel on view alone; the other three keep their last sums. An edit made from code
// must therefore bring its panel to the front first, as EditarCelda does through
// lblDocumentos_Click.
void frmPagoVentaConsig::Total()
{
    switch (panelVisible()) {
    case Documentos: dia_.documentos = SumaMontos(dia_.documentosDia); break;
    case Depositos: dia_.depositos = SumaMontos(dia_.depositosDia); break;
    case Creditos: dia_.creditos = SumaMontos(dia_.creditosDia); break;
    default: dia_.gastos = SumaMontos(dia_.gastosDia); break;
    }
    CalcularDiferencia();
}

void frmPagoVentaConsig::efectivoEditado()
{
    if (txtEfectivo->isReadOnly()) return;
    // The box shows money format, so the currency letter and the thousands commas are taken out
    // before reading: "Q 1,250.50" is read as 1250.50. With 500.00 recorded in the seller's box,
    // 520 is kept, while 450 or unreadable text becomes 500.00.
    const std::optional<Dinero> v = leerMonto(txtEfectivo->text().remove(QStringLiteral("Q")).remove(QLatin1Char(',')));
    // The seller may hand in more cash than his box recorded, never less.
    dia_.efectivo = v && *v >= dia_.cyEfectivoCaja ? *v : dia_.cyEfectivoCaja;
    txtEfectivo->setText(FormatoNumero(dia_.efectivo, kMoneda));
    Total();
}

// Rebuilds all rows of a panel from dia_, turning ids into names with the lookup lists. The cells
// must stand in the order of columnas(), and a locked row carries "1" in its ReadOnly cell. Since
// the rows are replaced, callers that need the cursor set it again afterwards.
void frmPagoVentaConsig::mostrarFilas(int panel)
{
    QVector<LineaGrid> filas;
    auto fila = [&](QStringList c) { filas.append(LineaGrid{QVector<QString>(c.begin(), c.end())}); };
    switch (panel) {
    case Documentos:
        for (const DocumentoCuadre& r : dia_.documentosDia)
            fila({r.idPago ? buscar(pagos_, *r.idPago, 1) : QString(), r.idEmisor ? buscar(emisores_, *r.idEmisor, 1) : QString(),
                  numero(r.nDoc), fecha(r.fechaV), monto(r.monto), r.soloLectura ? QStringLiteral("1") : QString()});
        break;
    case Depositos:
        for (const DepositoCuadre& r : dia_.depositosDia)
            fila({r.idCuenta ? buscar(cuentas_, *r.idCuenta, 1) : QString(), r.emisor, numero(r.nDoc), fecha(r.fechaV), monto(r.monto),
                  r.soloLectura ? QStringLiteral("1") : QString()});
        break;
    case Creditos:
        for (const CreditoCuadre& r : dia_.creditosDia)
            fila({QString::number(r.idCliente), r.cliente, QString(), QString(), r.motivo, monto(r.monto), QString(),
                  r.soloLectura ? QStringLiteral("1") : QString()});
        break;
    default:
        for (const GastoCuadre& r : dia_.gastosDia) fila({r.razon, monto(r.monto)});
        break;
    }
    grid(panel)->modelo()->ponerLineas(filas);
}

void frmPagoVentaConsig::lblDocumentos_Click(int Index)
{
    for (int p = 0; p < 4; ++p) {
        picDocumentos[p]->setVisible(p == Index);
        QFont f = lblDocumentos[p]->font();
        f.setBold(p == Index);
        lblDocumentos[p]->setFont(f);
    }
    // Summing on a change of panel also refreshes the totals and difference boxes from dia_.
    Total();
}

bool frmPagoVentaConsig::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress)
        for (int p = 0; p < 4; ++p)
            if (objeto == lblDocumentos[p]) {
                lblDocumentos_Click(p);
                return true;
            }
    return MarcoDocumento::eventFilter(objeto, evento);
}

void frmPagoVentaConsig::btnAdd_Click()
{
    // The keyboard shortcut calls this directly, past the button, so the closed state has to be
    // tested here as well.
    if (!btnAdd->isEnabled()) return;
    const int p = panelVisible();
    switch (p) {
    // A new document or deposit starts with today's date and no amount, which differs from an
    // amount of zero. Credits and expenses start at zero. Neither changes a sum, so Total is not
    // called.
    case Documentos: dia_.documentosDia.push_back({std::nullopt, std::nullopt, std::nullopt, QDate::currentDate(), std::nullopt, false}); break;
    case Depositos: dia_.depositosDia.push_back({std::nullopt, QString(), std::nullopt, QDate::currentDate(), std::nullopt, false}); break;
    case Creditos: dia_.creditosDia.push_back({0, QString(), QString(), Dinero(), false}); break;
    default: dia_.gastosDia.push_back({QString(), Dinero()}); break;
    }
    mostrarFilas(p);
    GridLineas* g = grid(p);
    const int ultima = g->modelo()->rowCount() - 1;
    g->setFocus();
    // The cursor goes to the first cell to fill in the new last row. For credits that is column 1,
    // the client, since column 0 is the id of width 0.
    g->setCurrentIndex(g->modelo()->index(ultima, p == Creditos ? 1 : 0));
}

void frmPagoVentaConsig::btnSup_Click()
{
    if (!btnSup->isEnabled()) return;
    const int p = panelVisible();
    GridLineas* g = grid(p);
    const int filas = g->modelo()->rowCount();
    if (filas == 0) return;
    const int f = g->currentIndex().row();
    if (f < 0 || f >= filas) {
        const char* que[] = {"Seleccione el Documento", "Seleccione el Depósito", "Seleccione el Crédito", "Seleccione el Gasto"};
        MostrarMensaje(QString::fromUtf8(que[p]) + QStringLiteral("\rque desea Eliminar."), Estilo::Exclamacion);
        return;
    }
    const std::size_t i = std::size_t(f);
    // Rows that came locked with the day cannot be removed. Expenses have no such mark, so fija is
    // false for them and the message list below needs just three entries.
    const bool fija = (p == Documentos && dia_.documentosDia[i].soloLectura) || (p == Depositos && dia_.depositosDia[i].soloLectura)
                      || (p == Creditos && dia_.creditosDia[i].soloLectura);
    if (fija) {
        const char* no[] = {"No puede eliminar este documento.", "No puede eliminar este depósito.", "No puede eliminar este crédito."};
        MostrarMensaje(QString::fromUtf8(no[p]), Estilo::Exclamacion);
        return;
    }
    // dia_ loses the row first and the grid is redrawn from it; row f of the grid and element f of
    // the vector are the same entry, which holds because mostrarFilas keeps their order.
    switch (p) {
    case Documentos: dia_.documentosDia.erase(dia_.documentosDia.begin() + f); break;
    case Depositos: dia_.depositosDia.erase(dia_.depositosDia.begin() + f); break;
    case Creditos: dia_.creditosDia.erase(dia_.creditosDia.begin() + f); break;
    default: dia_.gastosDia.erase(dia_.gastosDia.begin() + f); break;
    }
    mostrarFilas(p);
    Total();
}

void frmPagoVentaConsig::abrirLista(ListaEmergente* lista, GridLineas* g, int fila, int col)
{
    QVector<QStringList> filas;
    QStringList titulos;
    QVector<int> anchos;
    if (lista == dcbTipoP) {
        filas = pagos_;
        titulos = {QStringLiteral("IdPago"), QStringLiteral("Pago")};
        anchos = {0, 140};
    } else if (lista == dcbEmisor) {
        filas = emisores_;
        titulos = {QStringLiteral("IdEmisor"), QStringLiteral("Emisor")};
        anchos = {0, 160};
    } else if (lista == dcbCuenta) {
        filas = cuentas_;
        titulos = {QStringLiteral("IdCuenta"), QStringLiteral("Número"), QStringLiteral("Emisor")};
        anchos = {0, 110, 140};
    } else {
        // Expense reasons have no id, so the text is given twice: once as the key in the
        // zero-width column and once to be seen. Choosing one thus hands editado the text itself.
        for (const QStringList& r : gastos_) filas << QStringList{r.value(0), r.value(0)};
        titulos = {QStringLiteral("Misc"), QStringLiteral("Razón")};
        anchos = {0, 220};
    }
    lista->llenar(titulos, filas, anchos);
    const QRect r = g->visualRect(g->modelo()->index(fila, col));
    // Opens right under the cell, and takes the focus so that the keys go to the list.
    lista->setGeometry(r.left(), r.bottom(), 260, 140);
    lista->show();
    lista->raise();
    lista->setFocus();
}

// Decides what a key does on the current cell: open a list, open the editor or nothing. True means
// the key is used up, which is also the answer for locked cells, so the grid cannot act on it;
// false leaves moving keys and Ctrl combinations to the grid.
bool frmPagoVentaConsig::tecla(int panel, QKeyEvent* e)
{
    GridLineas* g = grid(panel);
    const QModelIndex i = g->currentIndex();
    if (!i.isValid() || i.row() >= g->modelo()->rowCount()) return false;
    const bool abre = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F2;
    const QString t = e->text();
    const bool escrito = !t.isEmpty() && t.at(0).isPrint() && e->modifiers().testFlag(Qt::ControlModifier) == false;
    if (!abre && !escrito) return false;
    const int f = i.row(), col = i.column();
    const std::size_t k = std::size_t(f);
    switch (panel) {
    case Documentos: {
        const DocumentoCuadre& r = dia_.documentosDia[k];
        if (r.soloLectura) return true;
        if (!r.idPago && col != 0) return true; // the kind is chosen first
        // A cash payment has neither issuer nor number, so those two cells stay closed.
        if (r.idPago == kPagoEfectivo && (col == 1 || col == 2)) return true;
        if (col == 0) abrirLista(dcbTipoP, g, f, col);
        else if (col == 1) abrirLista(dcbEmisor, g, f, col);
        else break;
        return true;
    }
    case Depositos:
        if (dia_.depositosDia[k].soloLectura) return true;
        // The issuer of a deposit is not typed: editado fills it in from the chosen account.
        if (col == 1) return true;
        if (col == 0) {
            abrirLista(dcbCuenta, g, f, col);
            return true;
        }
        break;
    case Creditos:
        if (dia_.creditosDia[k].soloLectura) return true;
        if (col == 1 && abre) {
            CreditoCuadre& r = dia_.creditosDia[k];
            int id = 0;
            // The search text joins the client's name and the seller's id with "~", so for seller
            // 7 an empty cell sends "~7".
            QString texto = r.cliente + QStringLiteral("~") + QString::number(idVendedor());
            const QString elegido = BuscarEnLista(33, id, texto);
            r.idCliente = id;
            // An id of 0 after the search means no client, and the name is emptied too, so that id
            // and name always describe the same client.
            r.cliente = id == 0 ? QString() : elegido;
            mostrarFilas(Creditos);
            g->setCurrentIndex(g->modelo()->index(f, 1));
            return true;
        }
        break;
    default:
        // Enter or F2 offers the stored reasons; a typed letter, or an empty list, falls through
        // to the editor, so an expense can have a free text.
        if (col == 0 && abre && !gastos_.isEmpty()) {
            abrirLista(dcbGastos, g, f, col);
            return true;
        }
        break;
    }
    const EditorColumna tipo = g->modelo()->esquema()[col].editor;
    // A typed character starts the cell anew with that character, while Enter and F2 open it with
    // its present content.
    g->editarCelda(f, col, escrito ? t : g->modelo()->celda(f, col), 0, -1, tipo);
    return true;
}

// Writes one finished cell into dia_ and redraws the panel. Text that cannot be read as a number,
// date or amount empties the value instead of keeping the old one, and a negative number counts as
// unreadable.
void frmPagoVentaConsig::editado(int panel, int fila, int col, const QString& texto)
{
    const std::size_t k = std::size_t(fila);
    const QString t = texto.trimmed();
    auto entero = [&t]() -> std::optional<qint64> {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
    };
    auto dia = [&t]() -> std::optional<QDate> {
        const QDate d = FechaDesdeTexto(t);
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    };
    auto cantidad = [&t]() -> std::optional<Dinero> { return t.isEmpty() ? std::nullopt : leerMonto(t); };
    switch (panel) {
    case Documentos: {
        // An edit may arrive for a row that is gone. A negative row is caught too, because
        // converted to size_t it becomes larger than any size.
        if (k >= dia_.documentosDia.size()) return;
        DocumentoCuadre& r = dia_.documentosDia[k];
        if (col == 0) {
            r.idPago = t.toInt();
            // A credit note carries no issuer, so one chosen earlier for another kind of payment
            // is dropped.
            if (r.idPago == kPagoNotaCredito) r.idEmisor.reset();
        } else if (col == 1) r.idEmisor = t.toInt();
        else if (col == 2) r.nDoc = entero();
        else if (col == 3) r.fechaV = dia();
        else if (col == 4) r.monto = cantidad();
        break;
    }
    case Depositos: {
        if (k >= dia_.depositosDia.size()) return;
        DepositoCuadre& r = dia_.depositosDia[k];
        if (col == 0) {
            r.idCuenta = t.toInt();
            // The issuer follows the account, so a new account replaces both. The cursor then goes
            // on to column 2, the number, as column 1 cannot be edited.
            r.emisor = buscar(cuentas_, t.toInt(), 2);
            grid(Depositos)->moverTrasCerrar(fila, 2);
        } else if (col == 2) r.nDoc = entero();
        else if (col == 3) r.fechaV = dia();
        else if (col == 4) r.monto = cantidad();
        break;
    }
    case Creditos: {
        if (k >= dia_.creditosDia.size()) return;
        CreditoCuadre& r = dia_.creditosDia[k];
        if (col == 4) r.motivo = t.left(75);
        else if (col == 5) r.monto = cantidad();
        break;
    }
    default: {
        if (k >= dia_.gastosDia.size()) return;
        GastoCuadre& r = dia_.gastosDia[k];
        // Apostrophes are replaced by an accent mark, one character for one, and the reason is
        // then cut at 200 characters.
        if (col == 0) r.razon = QString(t).replace(QLatin1Char('\''), QStringLiteral("´")).left(200);
        else if (col == 1) r.monto = cantidad();
        break;
    }
    }
    mostrarFilas(panel);
    GridLineas* g = grid(panel);
    // Redrawing replaced the rows, so the cursor is put back on the edited cell.
    if (panel == Depositos && col == 0) g->setCurrentIndex(g->modelo()->index(fila, 2));
    else g->setCurrentIndex(g->modelo()->index(fila, col));
    if (col == kColMonto[panel]) Total();
}

// Takes the user to the cell that validation complained about. The panel is shown first, since a
// hidden grid cannot take the focus and Total works on the visible one. Row must exist in dia_, as
// it is used as an index without a check.
void frmPagoVentaConsig::EditarCelda(int panel, int Col, int Row)
{
    lblDocumentos_Click(panel);
    GridLineas* g = grid(panel);
    g->setFocus();
    g->setCurrentIndex(g->modelo()->index(Row, Col));
    // A loaded row keeps its cells: the cursor only shows where the fault lies.
    const bool fija = (panel == Documentos && dia_.documentosDia[std::size_t(Row)].soloLectura)
                      || (panel == Depositos && dia_.depositosDia[std::size_t(Row)].soloLectura)
                      || (panel == Creditos && dia_.creditosDia[std::size_t(Row)].soloLectura);
    if (fija) return;
    // Cells filled from a list or a search just get the cursor; opening a text editor there would
    // let a name be typed where an id is needed.
    const bool lista = (panel == Documentos && Col <= 1) || (panel == Depositos && Col == 0) || (panel == Creditos && Col == 1);
    if (lista) return;
    g->editarCelda(Row, Col, g->modelo()->celda(Row, Col), 0, -1, g->modelo()->esquema()[Col].editor);
    // The whole content is selected so that typing replaces the wrong value; an editor of another
    // type is left as it opened.
    if (auto* e = qobject_cast<QLineEdit*>(g->editorAbierto())) e->selectAll();
}

void frmPagoVentaConsig::EditarCeldaDocumento(int Col, int Row) { EditarCelda(Documentos, Col, Row); }
void frmPagoVentaConsig::EditarCeldaDeposito(int Col, int Row) { EditarCelda(Depositos, Col, Row); }
void frmPagoVentaConsig::EditarCeldaCredito(int Col, int Row) { EditarCelda(Creditos, Col, Row); }

void frmPagoVentaConsig::btnAceptar_Click()
{
    if (!btnAceptar->isEnabled() || idVendedor() == 0) return;
    // Closes any open cell editor first, so its text reaches dia_ through editado. Copying dia_
    // before this would post the day without the last cell typed.
    for (GridLineas* g : {dgrMovimientos, dgrDepositos, dgrCreditos, dgrGastos}) g->confirmarEdicion();
    CuadrePorPagar c;
    c.dia = dia_;
    c.dia.descripcion = txtDescripcion->text();
    c.idCaja = dcbCaja->currentIndex() < 0 ? 0 : dcbCaja->currentData().toInt();
    c.caja = dcbCaja->currentText();
    c.idDocRg = dcbDocRg->currentIndex() < 0 ? 0 : dcbDocRg->currentData().toInt();
    c.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
    // Tells the posting whether the number is still the one proposed for this document type. A
    // blank or unreadable box is compared as 0.
    c.numeroPropuesto = propuesta_.Es(c.idDocRg, c.nDoc.Leido().value_or(0));
    c.fecha = dtpFecha->date();
    ResultadoMonetario r;
    try {
        // The callback lets validation put questions to the user without knowing this screen.
        const FallaMonetaria f = ValidarCuadreMonetario(
            c, [](const QString& t, int estilo, const QString& titulo) { return MostrarMensaje(t, estilo, titulo); });
        // Validation works on the copy and may change its description, so the box is brought in
        // line even when the posting then stops.
        txtDescripcion->setText(c.dia.descripcion);
        if (f) {
            if (!f.mensaje.isEmpty()) MostrarMensaje(f.mensaje, f.estilo, f.titulo);
            // A fault in a row opens its cell; any other names a control, found by its object
            // name, so renaming a control breaks this jump.
            if (f.panel >= 0) EditarCelda(f.panel, f.columna, f.fila);
            else if (QWidget* w = f.foco.isEmpty() ? nullptr : findChild<QWidget*>(f.foco)) w->setFocus();
            return;
        }
        r = GuardarCuadreMonetario(c);
    } catch (const ErrorBaseDatos& e) {
        // Nothing of the posting was kept.
        QString texto = posteo::TextoError(e);
        // Opened from the goods settlement, the user is told that the goods part stands and that
        // the money part can be done later.
        if (desdeCuadre)
            texto += QStringLiteral("\r\nLa mercadería quedó cuadrada; el cuadre monetario de este día\r\npuede hacerse luego desde el menú.");
        MostrarMensaje(texto, Estilo::Critico, QStringLiteral("Error"));
        // The two cases are recognised by the message text, so the posting must raise these same
        // constants. An already paid day is loaded again as it stands now; a changed one is
        // reloaded with the user's entries kept.
        if (e.descripcion == kYaPagado) dtpFechaC_Change();
        else if (e.descripcion == kCuadreCambio) recargarDia();
        return;
    }
    lnIdMov = r.idMov;
    dia_.descripcion = c.dia.descripcion;
    // Switched off as soon as the posting succeeds, so a second press or F10 cannot post the same
    // day twice.
    btnAceptar->setEnabled(false);
    // No cash written, no number stored.
    if (const QString aviso = r.nDoc > 0 ? AvisoNumeroTomado(ConArticulo(dcbDocRg->currentText()), c.nDoc.Leido().value_or(0), r.nDoc) : QString();
        !aviso.isEmpty())
        MostrarMensaje(aviso, Estilo::Informacion, kCaption);
    // Committed: failing to read the next number must not hide the success.
    AtenderErrores([this] { dcbDocRg_Click(); });
    MostrarMensaje(kCuadreRealizado, Estilo::Informacion);
}

void frmPagoVentaConsig::btnCancelar_Click()
{
    Cancelo = true;
    // Inside a modal dialog the dialog must be ended, because closing this inner widget alone
    // would leave an empty frame waiting. On its own the screen simply closes.
    if (auto* marco = qobject_cast<QDialog*>(window()); marco && window() != this) marco->reject();
    else close();
}

void frmPagoVentaConsig::MenuAcciones()
{
    MenuAccionesRuta(this, btnAceptar, [this] { btnAceptar_Click(); }, [this] { btnCancelar_Click(); }, [this] { Imprimir(); });
}

void frmPagoVentaConsig::Imprimir() { ImprimirRuta(this, chkQuib, stArchivoFormato, impresora_); }

void frmPagoVentaConsig::closeEvent(QCloseEvent* e)
{
    Cancelo = true;
    GuardarRegistro(QStringLiteral("Quib"), stArchivoFormato, 3, kCaption);
    // Kept for the next opening, when CargarDocumentosRg selects this type again; with none
    // selected, 0 is stored.
    GuardarRegistro(QStringLiteral("DocumentoRg"), QString::number(dcbDocRg->currentData().toInt()), 3, kCaption);
    MarcoDocumento::closeEvent(e);
}

// Offers the screen in two ways: as a menu entry, and as a modal dialog that the goods settlement
// opens for a given seller and date.
void RegistrarCuadreMonetarioRuta()
{
    RegistrarPantalla(QStringLiteral("frmPagoVentaConsig"), [] { return new frmPagoVentaConsig; });
    RegistrarCuadreMonetario([](QWidget* padre, int idVendedor, const QString& vendedor, const QDate& fecha) {
        // The dialog lives on the stack and owns the screen placed in it, so both are destroyed
        // when the call returns.
        QDialog marco(padre);
        marco.setObjectName(QStringLiteral("frmPagoVentaConsig"));
        auto* f = new frmPagoVentaConsig(&marco);
        (new QVBoxLayout(&marco))->addWidget(f);
        f->desdeCuadre = true;
        f->ElegirVendedor(vendedor);
        // The id decides: if the name was not found or belongs to another seller, the selection is
        // made again by id.
        if (f->dcbVendedor->currentData().toInt() != idVendedor) f->dcbVendedor->setCurrentIndex(f->dcbVendedor->findData(idVendedor));
        {
            // The date is set without signals because the explicit call after this block loads the
            // day, once seller and date are both in place.
            const QSignalBlocker b(f->dtpFechaC);
            f->dtpFechaC->setDate(fecha);
        }
        f->dtpFechaC_Change();
        MostrarModal(marco);
    });
}

} // namespace zelbo::ruta
