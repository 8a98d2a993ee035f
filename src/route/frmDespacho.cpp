/*
 * Dispatches pending sales: it lists those between two dates, shows the chosen one, or a joint
 * pick list of several, and posts them through GuardarDespacho. A row of dgrEnCola and an entry of
 * pendientes_ share one index, so the two are replaced together. Choosing rows fills the client
 * fields and mshVenta, from which the totals and the printed layout are taken, while
 * btnCargar_Click fills the same controls from a dispatch already posted. lnIdVentaEnvio is the
 * loaded sale, 0 when there is none or several. An enabled btnAceptar marks work not yet posted,
 * blOcupado keeps notices from refreshing the list, and NuevoDespacho resets both.
 */
#include "route/frmDespacho.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Preferencias.h"
#include "core/Registro.h"
#include "core/mdlPrincipal.h"
#include "posting/CapturaSeries.h"
#include "posting/Numeracion.h"
#include "purchasing/DocumentoPlantilla.h"
#include "route/Despacho.h"
#include "sales/DetalleDocumento.h"
#include "sales/frmCodigoV.h"
#include "ui/AvisosEstacion.h"
#include "ui/AvisosRed.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/ListasCatalogo.h"
#include "ui/TextoLayout.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelbo::ruta {

namespace {

const QString kCaption = QStringLiteral("Despacho");
// Besides being shown, this text is the mark of consolidated mode: dcbDocRg_Click,
// TotalizarDespacho and Imprimir compare txtCliente with it. Writing anything else into that box
// switches them to the single-sale branch.
const QString kConsolidado = QStringLiteral("Múltiple Consolidado");

QTableWidget* grid(QWidget* padre, const char* nombre, int columnas, const char* tag = nullptr)
{
    auto* g = Control<QTableWidget>(padre, nombre, tag);
    g->setColumnCount(columnas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(20);
    return g;
}

// A table cell has no item until one is set, and clearContents deletes the items again, so a
// missing one is created here. The table owns it from then on.
void ponerCelda(QTableWidget* g, int fila, int col, const QString& texto)
{
    if (auto* c = g->item(fila, col)) c->setText(texto);
    else g->setItem(fila, col, new QTableWidgetItem(texto));
}

// A cell without an item reads as empty text. The rows inserted for printing are recognised this
// way, by their empty IdProSer.
QString celda(const QTableWidget* g, int fila, int col)
{
    const QTableWidgetItem* c = g->item(fila, col);
    return c ? c->text() : QString();
}

} // namespace

frmDespacho::frmDespacho(QWidget* padre) : MarcoDocumento(QStringLiteral("frmDespacho"), kCaption, padre)
{
    PonerTitulo(QStringLiteral("DESPACHO"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(FilaTitulo());

    auto* g = new QGridLayout;
    dtpFecha1 = Control<QDateEdit>(this, "dtpFecha1");
    dtpFecha2 = Control<QDateEdit>(this, "dtpFecha2");
    for (QDateEdit* d : {dtpFecha1, dtpFecha2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
    }
    txtCliente = Control<QLineEdit>(this, "txtCliente", "1,3,Cliente,0");
    txtNit = Control<QLineEdit>(this, "txtNit", "1,3,Nit,0");
    for (QLineEdit* t : {txtCliente, txtNit}) t->setReadOnly(true);
    // Sets up the three document controls through the pointers passed in, so it has to come before
    // they are laid out and connected.
    ControlesDocumento(dcbDocRg, txtDocRg, dtpFecha);
    g->addWidget(new QLabel(QStringLiteral("Del"), this), 0, 0);
    g->addWidget(dtpFecha1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Al"), this), 0, 2);
    g->addWidget(dtpFecha2, 0, 3);
    g->addWidget(Rotulo(this, "lblNombre", QStringLiteral("Cliente")), 1, 0);
    g->addWidget(txtCliente, 1, 1, 1, 2);
    g->addWidget(txtNit, 1, 3);
    g->addWidget(dcbDocRg, 2, 1);
    g->addWidget(txtDocRg, 2, 2);
    g->addWidget(dtpFecha, 2, 3);
    raiz->addLayout(g);

    auto* cola = new QHBoxLayout;
    dgrEnCola = grid(this, "dgrEnCola", 2);
    dgrEnCola->setHorizontalHeaderLabels({QStringLiteral("IdVenta"), QStringLiteral("Cliente")});
    dgrEnCola->setColumnHidden(0, true); // the key stays for the code; the user picks by client
    dgrEnCola->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgrEnCola->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dgrEnCola->horizontalHeader()->setStretchLastSection(true);
    btnAdd = Boton(this, "btnAdd", QStringLiteral("Cargar Entrega Pendiente (F5)"), QStringLiteral("Cargar Ventas en espera (F5)"));
    btnCargar = Boton(this, "btnCargar", QStringLiteral("Cargar"), QStringLiteral("Cargar (F8) "));
    cola->addWidget(dgrEnCola, 1);
    cola->addWidget(btnAdd);
    cola->addWidget(btnCargar);
    raiz->addLayout(cola);

    raiz->addWidget(Rotulo(this, "lblDetalle",
                           QStringLiteral("Cant.  Código         Descripción                          Precio U.   Monto")));
    mshVenta = grid(this, "mshVenta", ColDespacho::Total,
                    "2,10,Cantidad,0;2,10,Codigo,1;2,10,Descripcion,2;2,10,Precio,3;2,10,Monto,4;2,10,Series,12;2,10,Notas,13");
    mshVenta->horizontalHeader()->hide();
    const int anchos[] = {57, 107, 347, 83, 90};
    // The first five columns are the ones the user sees, and anchos has exactly five widths. The
    // hidden rest carries ids, weight, serials and notes that the code and the layouts read.
    for (int c = 0; c < ColDespacho::Total; ++c)
        if (c < 5) mshVenta->setColumnWidth(c, anchos[c]);
        else mshVenta->setColumnHidden(c, true);
    raiz->addWidget(mshVenta, 1);
    txtNotasG = Control<QLineEdit>(this, "txtNotasG", "1,3,Notas,0");
    txtNotasG->setReadOnly(true);
    txtNotasG->hide();
    raiz->addWidget(txtNotasG);

    auto* pie = new QGridLayout;
    lblTotalPeso = Rotulo(this, "lblTotalPeso", QStringLiteral("Peso"));
    txtTotalPeso = Control<QLineEdit>(this, "txtTotalPeso", "1,3,Peso,0");
    txtSubTotal1 = Control<QLineEdit>(this, "txtSubTotal1", "1,3,SubTotal,0");
    txtDesc = Control<QLineEdit>(this, "txtDesc", "1,3,Descuento,0");
    txtTotal = Control<QLineEdit>(this, "txtTotal", "1,3,Total,0");
    for (QLineEdit* t : {txtTotalPeso, txtSubTotal1, txtDesc, txtTotal}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    chkQuib = Control<QCheckBox>(this, "chkQuib");
    btnPrint = Boton(this, "btnPrint", QStringLiteral("Imprimir"));
    btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnNuevo = Boton(this, "btnNuevo", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    pie->addWidget(lblTotalPeso, 0, 0);
    pie->addWidget(txtTotalPeso, 0, 1);
    pie->addWidget(new QLabel(QStringLiteral("Sub-total"), this), 0, 2);
    pie->addWidget(txtSubTotal1, 0, 3);
    pie->addWidget(new QLabel(QStringLiteral("Descuento"), this), 1, 2);
    pie->addWidget(txtDesc, 1, 3);
    pie->addWidget(new QLabel(QStringLiteral("Total"), this), 2, 2);
    pie->addWidget(txtTotal, 2, 3);
    pie->addWidget(chkQuib, 3, 0);
    pie->addWidget(btnPrint, 3, 1);
    pie->addWidget(btnAceptar, 3, 2);
    pie->addWidget(btnNuevo, 3, 3);
    raiz->addLayout(pie);

    // Values the layouts print; never shown.
    txtNombres = Control<QLineEdit>(this, "txtNombres", "1,3,Nombres,0");
    txtApellidos = Control<QLineEdit>(this, "txtApellidos", "1,3,Apellidos,0");
    txtDireccion = Control<QLineEdit>(this, "txtDireccion", "1,3,Direccion,0");
    txtTelefono = Control<QLineEdit>(this, "txtTelefono", "1,3,Telefono,0");
    txtCodigo = Control<QLineEdit>(this, "txtCodigo", "1,3,Codigo,0");
    txtVendedor = Control<QLineEdit>(this, "txtVendedor", "1,3,Vendedor,0");
    CamposOcultos(txtTLetras, txtUsuario);
    for (QLineEdit* t : {txtNombres, txtApellidos, txtDireccion, txtTelefono, txtCodigo, txtVendedor}) t->hide();
    // Starts with a single column; CargarCampos adds one for each custom client field.
    mshCampos = grid(this, "mshCampos", 1);
    mshCampos->hide();
    mshClientes = grid(this, "mshClientes", 7,
                       "2,11,MCliente,0;2,11,MDireccion,1;2,11,MTelefono,2;2,11,MMonto,3;2,115,SMMMonto,3;2,11,MDocumento,4;"
                       "2,11,MNúmero,5;2,11,MEnvío,6");
    mshClientes->setRowCount(1);
    mshClientes->hide();
    // These hidden one-column grids hold the client's name and address as AjustarTextoEnGrid fits
    // them to the layout file.
    mshCliente = grid(this, "mshCliente", 1, "2,11,Cliente,0");
    mshDireccion = grid(this, "mshDireccion", 1, "2,11,Direccion,0");
    for (QTableWidget* t : {mshCliente, mshDireccion}) {
        t->setRowCount(1);
        t->hide();
    }
    txtDescripcion = Control<QLineEdit>(this, "txtDescripcion");
    txtDescripcion->setReadOnly(true);
    txtDescripcion->hide();

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnNuevo, &QPushButton::clicked, this, [this] { btnNuevo_Click(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { ListarPendientes(); });
    connect(btnCargar, &QPushButton::clicked, this, [this] { btnCargar_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(dcbDocRg, &QComboBox::currentIndexChanged, this, [this] { dcbDocRg_Click(); });
    // textEdited reports typing and not setText, so a number placed by the code remains a proposal
    // and one typed by the user does not.
    connect(txtDocRg, &QLineEdit::textEdited, this, [this] { propuesta_.Editado(); });
    // Connected after both dates were set to today, so building the screen does not query the list
    // for each of them.
    for (QDateEdit* d : {dtpFecha1, dtpFecha2}) connect(d, &QDateEdit::dateChanged, this, [this] { ListarPendientes(); });
    connect(dgrEnCola->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { seleccionCambiada(); });

    // The F5 key does more than a click on btnAdd: it goes through btnNuevo_Click, which resets
    // the screen and then lists the pending sales.
    TeclasDocumento(btnAceptar, [this] { btnAceptar_Click(); }, Qt::Key_Z, [this] { btnNuevo_Click(); })
        .al(Qt::Key_F5, [this] { btnNuevo_Click(); })
        .al(Qt::Key_F8, [this] { btnCargar_Click(); })
        .al(Qt::Key_Escape, [this] {
            // Esc in the description box only closes it.
            if (txtDescripcion->isVisible()) txtDescripcion->hide();
            else MenuAcciones();
        });
    Preparar();
    PonerNombreEmpresa();

    // Must exist before NuevoDespacho runs, because dcbDocRg_Click reads the print settings
    // through this pointer without testing it.
    documento_ = std::make_unique<compras::DocumentoPlantilla>(this, chkQuib);
    CargarDocumentosDespacho();
    SeguirCatalogo(dcbDocRg, {QStringLiteral("DocumentosRg")}, [this] { CargarDocumentosDespacho(); });
    // A failure here costs the user name or the custom fields, but the screen still opens.
    try {
        txtUsuario->setText(ValorSql(QStringLiteral("SELECT Nombre FROM Usuarios WHERE IdUsuario = ?"), {sgIdUsuario}).toString());
        CargarCampos();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    NuevoDespacho();
    ListarPendientes();
    // The station hears notices from this screen's load on, whatever screen opened first.
    IniciarAvisosEstacion();
    SuscribirAvisoEstacion(this, QStringLiteral("ADESP"), [this] {
        // The service has played the sound already; a dispatch under way keeps its list.
        if (!blOcupado) ListarPendientes();
    });
}

frmDespacho::~frmDespacho() = default;

// Gives each custom field a column from 1 on and records the pair of column and field id in
// campos_, which CargarCliente uses to place the data. Two fields named Ruta and Zona produce the
// tag "2,11,C_Ruta,1;2,11,C_Zona,2;".
void frmDespacho::CargarCampos()
{
    // Back to one column first, so that loading again replaces the fields and does not append
    // them.
    mshCampos->setColumnCount(1);
    mshCampos->setRowCount(1);
    campos_.clear();
    QString tag;
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdCampo, Descrip FROM Campos ORDER BY IdCampo"));
    while (q.next()) {
        const int col = mshCampos->columnCount();
        mshCampos->setColumnCount(col + 1);
        campos_.push_back({col, q.value(0).toInt()});
        // The tag's separators cannot be part of a field's name.
        QString nombre = q.value(1).toString().trimmed();
        nombre.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
        tag += QStringLiteral("2,11,C_%1,%2;").arg(nombre).arg(col);
    }
    mshCampos->setProperty("Tag", tag);
}

void frmDespacho::CargarDocumentosDespacho()
{
    // With signals blocked, filling the list proposes no number. On opening, NuevoDespacho does
    // that afterwards through dcbDocRg_Click.
    const QSignalBlocker b(dcbDocRg);
    dcbDocRg->clear();
    try {
        for (const auto& [id, nombre] : DocumentosDespacho()) dcbDocRg->addItem(nombre, id);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // A stored id that the list lacks gives -1, and the first type is taken; with an empty list
    // nothing is chosen.
    const int i = dcbDocRg->findData(LeerRegistro(QStringLiteral("DocumentoRg"), 3, kCaption).toInt());
    dcbDocRg->setCurrentIndex(i >= 0 ? i : (dcbDocRg->count() > 0 ? 0 : -1));
}

// Proposes the next number for the chosen type and remembers it in propuesta_, so that
// btnAceptar_Click can later tell a proposal from a number the user typed.
void frmDespacho::dcbDocRg_Click()
{
    try {
        // No number is an empty box: a "0" left in it would count as typed.
        const qint64 n = dcbDocRg->currentIndex() < 0
                             ? 0
                             : propuesta_.Poner(dcbDocRg->currentData().toInt(), NumeroPropuesto(dcbDocRg->currentData().toInt()));
        txtDocRg->setText(n > 0 ? QString::number(n) : QString());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    LeerAjustesImpresion();
    // The name and address are printed on the layout of the type now chosen.
    if (!txtCliente->text().isEmpty()) AjustarCliente(txtCliente->text() == kConsolidado ? txtCliente->text() : txtNombres->text());
}

// Print settings are kept per document type, under the caption, a backslash and the type's name: a
// type called Envío reads "Despacho\Envío".
void frmDespacho::LeerAjustesImpresion() { documento_->Leer(kCaption + QStringLiteral("\\") + dcbDocRg->currentText(), true); }

// The options are looked at on every showing, so a changed preference takes effect without
// building the screen again.
void frmDespacho::showEvent(QShowEvent* e)
{
    lblTotalPeso->setVisible(blPesoDeProductos);
    txtTotalPeso->setVisible(blPesoDeProductos);
    btnCargar->setVisible(blNumerosDeSerie);
    MarcoDocumento::showEvent(e);
}

void frmDespacho::ListarPendientes()
{
    try {
        pendientes_ = ListarVentasPendientes(dtpFecha1->date(), dtpFecha2->date());
    } catch (const ErrorBaseDatos& e) {
        // Emptied on failure so that the grid below is emptied too and no row is left without its
        // entry.
        pendientes_.clear();
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
    // pendientes_ is already the new list while the old rows are still selected. Unblocked,
    // removing rows could call seleccionCambiada and load a sale by a row number that now means
    // another one.
    const QSignalBlocker b(dgrEnCola->selectionModel());
    dgrEnCola->clearSelection();
    dgrEnCola->setRowCount(int(pendientes_.size()));
    for (int i = 0; i < pendientes_.size(); ++i) {
        ponerCelda(dgrEnCola, i, 0, QString::number(pendientes_[i].idVenta));
        ponerCelda(dgrEnCola, i, 1, pendientes_[i].cliente);
    }
}

// Gives the chosen rows from top to bottom whatever the order of the clicks: choosing row 4 and
// then row 1 returns 1, 4. Rows past the end of pendientes_ are left out, so callers can index it
// directly.
QVector<int> frmDespacho::filasElegidas() const
{
    QVector<int> r;
    for (const QModelIndex& i : dgrEnCola->selectionModel()->selectedRows())
        if (i.row() < pendientes_.size()) r.push_back(i.row());
    std::sort(r.begin(), r.end());
    return r;
}

void frmDespacho::seleccionCambiada()
{
    // After a posting, or with a posted dispatch on screen, a selection must not replace what is
    // shown and may still be printed.
    if (!btnAceptar->isEnabled()) return;
    const QVector<int> filas = filasElegidas();
    try {
        if (filas.size() > 1) {
            // Serials are captured for the one sale on screen; no pick list of several then.
            if (!blNumerosDeSerie) CargarConsolidado(filas);
        } else if (filas.size() == 1) {
            CargarVenta(filas.front());
        }
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

// Fills the screen from one pending sale. The client id is set before CargarCliente and the
// discount before TotalizarDespacho, since each of those reads what was set.
void frmDespacho::CargarVenta(int fila)
{
    const VentaPendiente& p = pendientes_[fila];
    lnIdClienteEnvio = p.idCliente;
    cyDescuentoVenta = p.descuento;
    lnIdVentaEnvio = p.idVenta;
    CargarCliente();
    txtNotasG->setText(p.notas);
    txtNotasG->setVisible(!p.notas.isEmpty());
    txtVendedor->setText(p.vendedor);
    mostrarLineas(LineasDeVenta(p.idVenta, {blUnidades, blDetalleCombo}));
    const double d = p.descuento.toDouble();
    // A negative discount is shown as 0.00, and the totals then use that text.
    txtDesc->setText(QString::number(d > 0 ? d : 0, 'f', 2));
    TotalizarDespacho();
    // Serials captured so far belong to the sale shown before.
    if (series_) series_->Descargar();
}

// Loads the client in lnIdClienteEnvio. When the client no longer exists, the screen falls back to
// the final consumer and that id becomes 1.
void frmDespacho::CargarCliente()
{
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Nombres, Apellidos, Direccion, Tel, Nit, Codigo FROM Clientes WHERE IdCliente = ?"),
                              {lnIdClienteEnvio});
    if (!q.next()) {
        ConsumidorFinal();
        return;
    }
    txtCliente->setText(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
    txtNombres->setText(q.value(0).toString());
    txtApellidos->setText(q.value(1).toString());
    txtDireccion->setText(q.value(2).toString());
    txtTelefono->setText(q.value(3).toString());
    txtNit->setText(q.value(4).toString());
    txtCodigo->setText(q.value(5).toString());
    // Called once txtDireccion is filled, because AjustarCliente takes the address from that box.
    AjustarCliente(txtNombres->text());
    // The loop below writes just the fields that have data, so without this a field the client
    // lacks would keep the previous client's value.
    for (int c = 1; c < mshCampos->columnCount(); ++c) ponerCelda(mshCampos, 0, c, QString());
    for (const auto& [col, idCampo] : campos_) {
        const QVariant v = ValorSql(QStringLiteral("SELECT Dato FROM DatosCampos WHERE IdIdentidad = ? AND IdCampo = ?"), {lnIdClienteEnvio, idCampo});
        if (v.isValid()) ponerCelda(mshCampos, 0, col, v.toString());
    }
}

void frmDespacho::CargarConsolidado(const QVector<int>& filas)
{
    // Nothing of the sale loaded before belongs to the pick list of several.
    lnIdVentaEnvio = 0;
    lnIdClienteEnvio = 1;
    // Has to be in place before TotalizarDespacho, which recognises the consolidated case by this
    // text.
    txtCliente->setText(kConsolidado);
    txtNombres->setText(QStringLiteral("Varios"));
    for (QLineEdit* t : {txtApellidos, txtTelefono, txtDireccion, txtNit, txtCodigo, txtVendedor, txtNotasG}) t->clear();
    txtNotasG->hide();
    AjustarCliente(txtCliente->text());
    for (int c = 1; c < mshCampos->columnCount(); ++c) ponerCelda(mshCampos, 0, c, QString());
    QVector<int> ventas;
    for (int f : filas) ventas.push_back(pendientes_[f].idVenta);
    // The lines come merged from ConsolidarVentas, while subtotal and discount are added up from
    // the pending sales themselves.
    mostrarLineas(ConsolidarVentas(ventas));
    TotalizarDespacho();
    if (series_) series_->Descargar();
}

void frmDespacho::mostrarLineas(const QVector<LineaDespacho>& lineas)
{
    mshVenta->clearContents();
    // The table keeps at least one row even without lines. Setting the count also drops rows added
    // earlier for printing.
    mshVenta->setRowCount(std::max<int>(1, int(lineas.size())));
    for (int f = 0; f < lineas.size(); ++f)
        for (int c = 0; c < ColDespacho::Total; ++c) ponerCelda(mshVenta, f, c, lineas[f][c]);
}

// A consolidated list is totalled from the chosen pending sales, a single sale from the lines on
// screen. The weight comes from the grid in both cases.
void frmDespacho::TotalizarDespacho()
{
    Dinero subtotal, descuento = Dinero::desdeTexto(txtDesc->text());
    double peso = 0;
    if (txtCliente->text() == kConsolidado) {
        descuento = Dinero();
        for (int f : filasElegidas()) {
            // monto is already net of the discount, which is added back for the subtotal. Sales of
            // 90.00 with 10.00 off and 50.00 with none give subtotal 150.00, discount 10.00 and
            // total 140.00.
            subtotal += Dinero::desdeTexto(pendientes_[f].monto) + Dinero::desdeTexto(pendientes_[f].descuento);
            descuento += Dinero::desdeTexto(pendientes_[f].descuento);
        }
        txtDesc->setText(descuento.aTexto(2));
    } else {
        for (int f = 0; f < mshVenta->rowCount(); ++f) {
            // Rows added for printing carry no item and no amount.
            const QString id = celda(mshVenta, f, ColDespacho::IdProSer);
            if (id.isEmpty()) continue;
            const Dinero monto = Dinero::desdeTexto(celda(mshVenta, f, ColDespacho::Monto));
            // Lines whose id is not positive are subtracted: 100.00 under id 7 and 15.00 under id
            // -3 make 85.00.
            subtotal += id.toInt() > 0 ? monto : -monto;
        }
    }
    for (int f = 0; f < mshVenta->rowCount(); ++f)
        peso += celda(mshVenta, f, ColDespacho::Cantidad).toDouble() * celda(mshVenta, f, ColDespacho::Peso).remove(QLatin1Char(',')).toDouble();
    txtTotalPeso->setText(mdlPrincipal::PesoEnTexto(peso));
    txtSubTotal1->setText(subtotal.aTexto(2));
    const Dinero total = subtotal - descuento;
    txtTotal->setText(total.aTexto(2));
    txtTLetras->setText(mdlPrincipal::MontoEnLetras(total.aDouble(), QString()));
}

// Fallback when the client is not found. Id 1 is also the one NuevoDespacho and the consolidated
// list use.
void frmDespacho::ConsumidorFinal()
{
    txtCliente->setText(QStringLiteral("Consumidor final"));
    for (QLineEdit* t : {txtNombres, txtApellidos, txtDireccion, txtTelefono}) t->clear();
    txtNit->setText(QStringLiteral("C/F"));
    for (QTableWidget* t : {mshCliente, mshDireccion}) mdlPrincipal::AjustarTextoEnGrid(QString(), QString(), *t);
    lnIdClienteEnvio = 1;
}

// Gives the layout's path when the file is there and an empty text otherwise, so callers need not
// test for a missing file.
QString frmDespacho::archivoFormato() const
{
    const QString archivo = documento_ ? documento_->stQuib : QString();
    return !archivo.isEmpty() && QFileInfo::exists(archivo) ? archivo : QString();
}

// The name is a parameter because a consolidated list prints the text of txtCliente and a single
// sale just the given names. The fit depends on the layout, so it is repeated when the document
// type changes.
void frmDespacho::AjustarCliente(const QString& nombre)
{
    const QString archivo = archivoFormato();
    mdlPrincipal::AjustarTextoEnGrid(archivo, nombre, *mshCliente);
    mdlPrincipal::AjustarTextoEnGrid(archivo, txtDireccion->text(), *mshDireccion);
}

// Opens the full description over the current code cell. It returns false on another column or an
// empty code, and F2 then follows its normal course.
bool frmDespacho::MostrarDescripcion()
{
    const int f = mshVenta->currentRow();
    if (f < 0 || mshVenta->currentColumn() != ColDespacho::Codigo || celda(mshVenta, f, ColDespacho::Codigo).isEmpty()) return false;
    const QRect r = mshVenta->visualRect(mshVenta->model()->index(f, ColDespacho::Codigo));
    // visualRect counts from the grid's viewport but the box is a child of the form, so the corner
    // has to be translated.
    const QPoint p = mshVenta->viewport()->mapTo(this, r.topLeft());
    txtDescripcion->setText(celda(mshVenta, f, ColDespacho::Descripcion));
    // The code column starts 107 wide, too narrow for a description, so the box gets at least 300.
    txtDescripcion->setGeometry(p.x(), p.y(), std::max(r.width(), 300), r.height() + 4);
    txtDescripcion->show();
    txtDescripcion->raise();
    txtDescripcion->setFocus();
    return true;
}

bool frmDespacho::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == mshVenta && evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2
        && MostrarDescripcion())
        return true;
    // Hides the box when the focus leaves it by any route; the event still goes on to the base
    // class.
    if (objeto == txtDescripcion && evento->type() == QEvent::FocusOut) txtDescripcion->hide();
    if (objeto == txtDescripcion && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            txtDescripcion->hide();
            mshVenta->setFocus();
            return true;
        }
    }
    return MarcoDocumento::eventFilter(objeto, evento);
}

// Returns the screen to an unloaded state. It does not touch the list of pending sales, which the
// callers refresh with ListarPendientes.
void frmDespacho::NuevoDespacho()
{
    for (QLineEdit* t : {txtTotal, txtSubTotal1, txtDesc}) t->setText(QStringLiteral("0.00"));
    for (QLineEdit* t : {txtCliente, txtNombres, txtApellidos, txtNit, txtTLetras}) t->clear();
    // Emptied before dcbDocRg_Click puts the new proposal in, so if that query fails no old number
    // remains.
    txtDocRg->clear();
    dtpFecha->setDate(QDate::currentDate());
    lnIdClienteEnvio = 1;
    // 0 makes ValidarDespacho refuse a single dispatch until a sale is loaded.
    lnIdVentaEnvio = 0;
    for (QTableWidget* t : {mshCliente, mshDireccion}) mdlPrincipal::AjustarTextoEnGrid(QString(), QString(), *t);
    mshVenta->clearContents();
    mshVenta->setRowCount(1);
    for (int c = 1; c < mshCampos->columnCount(); ++c) ponerCelda(mshCampos, 0, c, QString());
    // Notices from the station may refresh the list again from here on.
    blOcupado = false;
    btnAceptar->setEnabled(true);
    dcbDocRg_Click();
    for (QDateEdit* d : {dtpFecha1, dtpFecha2, dtpFecha}) d->setReadOnly(false);
    dcbDocRg->setEnabled(true);
    txtDocRg->setReadOnly(false);
    if (series_) series_.reset();
}

// Resets first and then lists. ListarPendientes also clears the selection, so no row stays marked
// without its sale on screen.
void frmDespacho::btnNuevo_Click()
{
    NuevoDespacho();
    dgrEnCola->setEnabled(true);
    dgrEnCola->setFocus();
    ListarPendientes();
}

bool frmDespacho::ValidarDespacho()
{
    const QString venta = QStringLiteral("Venta");
    // Only a sale loaded since the reset is posted; nothing loaded is the missing client.
    if (lnIdVentaEnvio == 0 && filasElegidas().size() < 2) {
        MostrarMensaje(QStringLiteral("Seleccione un cliente."), Estilo::Pregunta, venta);
        txtCliente->setFocus();
        return false;
    }
    if (dcbDocRg->currentIndex() < 0) {
        MostrarMensaje(QStringLiteral("Seleccione un documento."), Estilo::Pregunta, venta);
        dcbDocRg->setFocus();
        return false;
    }
    // No value means a text that cannot be read as a number and is refused. A readable 0 goes on
    // to the question below.
    const std::optional<qint64> leido = NumeroTecleado::DeTexto(txtDocRg->text()).Leido();
    const qint64 n = leido.value_or(0);
    if (!leido) {
        MostrarMensaje(TextoNumeroInvalido(txtDocRg->text()), Estilo::Exclamacion, venta);
        txtDocRg->setFocus();
        return false;
    }
    // Asks just when the zero would be unexpected: type 1 and types with automatic numbering pass
    // without a question.
    if (dcbDocRg->currentData().toInt() != 1 && n == 0 && !Numeracion::Automatico(dcbDocRg->currentData().toInt())
        && MostrarMensaje(QStringLiteral("El número del documento es cero\r¿Desea continuar"), Estilo::SiNo + Estilo::Pregunta, venta)
               != Respuesta::Si)
        return false;
    return true;
}

bool frmDespacho::PedirDespachador()
{
    // Without this option nobody is asked, and btnAceptar_Click posts 0 as the dispatcher.
    if (!blCodigoVendedor) return true;
    frmCodigoV dialogo(this);
    dialogo.txtCodigo->setEchoMode(QLineEdit::Password);
    dialogo.lblVendedor->setText(QStringLiteral("Usuario"));
    // Cancelo is shared by all dialogs of this class. It is set beforehand so that closing the
    // window without confirming counts as a cancel.
    frmCodigoV::Cancelo = true;
    MostrarModal(dialogo);
    if (frmCodigoV::Cancelo) return false;
    // Translates the seller's code into a user. A seller without one gives 0, and the session's
    // user is taken below with a message.
    lnIdDespachador = ValorSql(QStringLiteral("SELECT IdUsuario FROM Vendedores WHERE IdVendedor = ?"), {int(frmCodigoV::IDVENDEDOR)}).toInt();
    txtUsuario->setText(dialogo.txtVendedor->text());
    if (lnIdDespachador == 0) {
        lnIdDespachador = sgIdUsuario;
        MostrarMensaje(QStringLiteral("Error en Código de Usuario.\r\nSe guardará con usuario de sesión"), Estilo::Critico, QString());
    }
    return true;
}

void frmDespacho::btnAceptar_Click()
{
    if (!btnAceptar->isEnabled()) return;
    // Set before any dialog opens. A dialog keeps processing events, and a notice arriving then
    // would relist the sales and change the rows read below.
    blOcupado = true;
    SolicitudDespacho s;
    try {
        if (!ValidarDespacho() || !PedirDespachador()) return;
        const QVector<int> filas = filasElegidas();
        // Several sales are posted together when serials are not in use; otherwise the one loaded
        // on screen is dispatched.
        if (filas.size() > 1 && !blNumerosDeSerie)
            for (int f : filas) s.ventas.push_back(pendientes_[f].idVenta);
        else
            s.ventas = {lnIdVentaEnvio};
        // ValidarDespacho lets two or more chosen rows pass without a loaded sale. With serials in
        // use the id is then still 0, and it is stopped here.
        if (s.ventas.contains(0)) {
            MostrarMensaje(QStringLiteral("Seleccione un cliente."), Estilo::Pregunta, QStringLiteral("Venta"));
            return;
        }
        if (blNumerosDeSerie) {
            series_ = existencias::CrearCapturaSeries(this);
            if (series_) {
                series_->NombreControl = QStringLiteral("mshVenta");
                series_->Formulario = this;
                series_->colIdProducto = ColDespacho::IdProSer;
                series_->colIdDerivado = ColDespacho::IdDerivado;
                series_->colIdTipo = -1;
                series_->Estado = 101;
                // The serials are looked up at the sales point recorded in the sale's own stock
                // movement.
                series_->IdPVenta = qint16(ValorSql(QStringLiteral("SELECT MovPVenta.IdPVenta FROM MovPVenta JOIN Ventas ON Ventas.IdMov = "
                                                                   "MovPVenta.IdMov WHERE Ventas.IdVenta = ?"),
                                                    {lnIdVentaEnvio})
                                               .toInt());
                series_->CargarProductos();
                // The capture window opens just when CargarProductos has left this flag set.
                if (series_->CargarProd) {
                    series_->Cancelo = false;
                    series_->Mostrar();
                    // Cancelling the capture leaves before anything has been posted.
                    if (series_->Cancelo) return;
                    // A borrowed pointer: series_ has to stay alive until GuardarDespacho returns,
                    // so it is released after the try block.
                    s.series = series_.get();
                }
            }
            // A second Aceptar after a refusal fits the lines afresh, not on top of the first.
            QuitarDetalleDoc();
            // Writes the serial texts into the lines before PrepararDetalleDoc cuts them into
            // printed rows; in the reverse order they would not be printed.
            AnotarSeriesEnvio();
            PrepararDetalleDoc();
        }
        s.idDocRg = dcbDocRg->currentData().toInt();
        s.nDoc = NumeroTecleado::DeTexto(txtDocRg->text());
        // The number counts as proposed while it is still the one propuesta_ holds for this type,
        // which lets the posting tell it from a typed one.
        s.numeroPropuesto = propuesta_.Es(s.idDocRg, s.nDoc.Leido().value_or(0));
        s.fecha = dtpFecha->date();
        s.idDespachador = blCodigoVendedor ? lnIdDespachador : 0;
        s.documento = dcbDocRg->currentText();
        s.cliente = txtCliente->text();
        const qint64 guardado = GuardarDespacho(s).nDoc;
        // Shows the number actually saved, which can differ from the one proposed; the notice
        // below tells the user so.
        txtDocRg->setText(QString::number(guardado));
        if (const QString aviso = AvisoNumeroTomado(ConArticulo(s.documento), s.nDoc.Leido().value_or(0), guardado); !aviso.isEmpty())
            MostrarMensaje(aviso, Estilo::Informacion, kCaption);
    } catch (const ErrorBaseDatos& e) {
        // The sale was already dispatched or voided, so the list on screen is out of date and is
        // read again.
        if (e.descripcion == kVentaDespachada || e.descripcion == kVentaAnulada) {
            MostrarMensaje(e.descripcion, Estilo::Informacion, kCaption);
            ListarPendientes();
        } else {
            MostrarMensaje(e.descripcion, e.numero == QStringLiteral("2000") ? Estilo::Exclamacion : Estilo::Critico, QStringLiteral("Venta"));
        }
        return;
    }
    // The list is locked but keeps its selection, which Imprimir still needs to list the clients
    // of a consolidated dispatch.
    dgrEnCola->setEnabled(false);
    btnAceptar->setEnabled(false);
    if (series_) series_.reset();
    // With btnAceptar off, the menu offers to continue, print or leave.
    MenuAcciones();
}

// Shows a dispatch already posted, for viewing and printing. The controls are locked at the end,
// once everything has loaded.
void frmDespacho::btnCargar_Click()
{
    try {
        QString texto;
        // -1 stands for no choice, and just a positive id from the list is looked up.
        lnIdMovEnvio = -1;
        BuscarEnLista(26, lnIdMovEnvio, texto);
        // Re-read by key: the list may be older than another station's change.
        const std::optional<EnvioPosteado> e = lnIdMovEnvio > 0 ? LeerEnvio(lnIdMovEnvio) : std::nullopt;
        if (!e) {
            lnIdMovEnvio = -1;
            // Restores the proposed number if the screen was still open for a new dispatch.
            if (btnAceptar->isEnabled()) dcbDocRg_Click();
            return;
        }
        lnIdVentaEnvio = e->idVenta;
        lnIdClienteEnvio = e->idCliente;
        lnIdPVentaEnvio = e->idPVenta;
        {
            // Blocked so that selecting the type does not call dcbDocRg_Click, which would put the
            // next number in the box.
            const QSignalBlocker b(dcbDocRg);
            dcbDocRg->setCurrentIndex(dcbDocRg->findData(e->idDocRg));
        }
        // The type's print settings, without proposing its next number over the one posted.
        LeerAjustesImpresion();
        // Needs the client id and the type's layout, both set above.
        CargarCliente();
        txtDocRg->setText(QString::number(e->nDoc));
        dtpFecha->setDate(e->fecha);
        txtNotasG->setText(e->notas);
        txtNotasG->setVisible(!e->notas.isEmpty());
        txtUsuario->setText(e->usuario);
        mostrarLineas(LineasDeVenta(e->idVenta, {blUnidades, blDetalleCombo}));
        const Dinero descuento = Dinero::desdeTexto(e->descuento);
        // A negative discount becomes zero, as in CargarVenta.
        txtDesc->setText((descuento > Dinero() ? descuento : Dinero()).aTexto(2));
        TotalizarDespacho();
        if (blNumerosDeSerie) {
            // The order matters: capture the serials, write them into the lines, and then let
            // PrepararDetalleDoc turn those texts into rows.
            CapturarSeriesEnvio(lnIdMovEnvio);
            AnotarSeriesEnvio();
        }
        PrepararDetalleDoc();
    } catch (const ErrorBaseDatos& ex) {
        MostrarMensaje(ex.descripcion, Estilo::Critico, QStringLiteral("Error"));
        return;
    }
    for (QDateEdit* d : {dtpFecha, dtpFecha1, dtpFecha2}) d->setReadOnly(true);
    txtDocRg->setReadOnly(true);
    dcbDocRg->setEnabled(false);
    btnAceptar->setEnabled(false);
    // Shown, not dispatched: the list stays empty and deaf to notices until the reset.
    blOcupado = true;
    {
        const QSignalBlocker b(dgrEnCola->selectionModel());
        dgrEnCola->clearSelection();
        dgrEnCola->setRowCount(0);
    }
    pendientes_.clear();
    dgrEnCola->setEnabled(false);
}

void frmDespacho::CapturarSeriesEnvio(int IdMovPVBD)
{
    series_ = existencias::CrearCapturaSeries(this);
    if (!series_) return;
    series_->NombreControl = QStringLiteral("mshVenta");
    series_->Formulario = this;
    series_->colIdProducto = ColDespacho::IdProSer;
    series_->colIdDerivado = ColDespacho::IdDerivado;
    series_->colIdTipo = ColDespacho::IdTipo;
    // A posted movement is passed as its negative, so movement 45 gives -45, while 0 gives 101,
    // the state a new dispatch uses.
    series_->Estado = IdMovPVBD != 0 ? -IdMovPVBD : 101;
    series_->IdMovPVBD = IdMovPVBD;
    // Takes the sales point from lnIdPVentaEnvio, so the caller has to set that first.
    series_->IdPVenta = qint16(lnIdPVentaEnvio);
    series_->CargarProductos();
}

// Copies the captured serials into the sales module's own type and has it write their text into
// the lines. Without a capture nothing changes.
void frmDespacho::AnotarSeriesEnvio()
{
    if (!series_) return;
    std::vector<ventas::SerieCapturada> capturadas;
    for (const existencias::SerieCapturada& s : series_->Series())
        capturadas.push_back({s.IdProducto, s.IdDerivado, s.NSerie, s.NSerieFin});
    // The grid has the reprint screen's columns: item 5 and 6, type 7, serial text 12.
    const std::unique_ptr<ventas::GridDetalle> grid = ventas::GridDeTabla(*mshVenta);
    ventas::DetalleDocumento(*grid, ventas::VarianteDetalle::Reimpresion).AnotarSeries(capturadas);
}

// Adds rows below each line for its description, serials and notes, cut to the widths of the
// layout. Without a layout file no rows are added. The new rows fill just the Descrip column, so
// totals and QuitarDetalleDoc can tell them apart.
void frmDespacho::PrepararDetalleDoc()
{
    const QString archivo = documento_->stQuib;
    if (archivo.isEmpty() || !QFileInfo::exists(archivo)) return;
    const ventas::ListaDetalle lista = ventas::LeerListaDetalle(archivo);
    for (int f = 0; f < mshVenta->rowCount(); ++f) {
        // A line already indented by four spaces gets its extra rows indented by five, so that
        // they stay under it.
        const QString sangria = celda(mshVenta, f, ColDespacho::Descrip).startsWith(QStringLiteral("    ")) ? QStringLiteral("     ") : QString();
        // The last row used for this line; it moves down with each insertion, so the next text
        // goes below the previous one.
        int actual = f;
        auto colocar = [&](const QString& texto, const QString& marca, bool enLinea) {
            if (texto.isEmpty()) return;
            bool primera = true;
            for (const QString& pieza : ventas::DetalleDocumento::Partir(texto, lista, marca)) {
                if (!(primera && enLinea)) {
                    mshVenta->insertRow(++actual);
                    mshVenta->setRowHeight(actual, 20);
                }
                ponerCelda(mshVenta, primera && enLinea ? f : actual, ColDespacho::Descrip, sangria + pieza);
                primera = false;
            }
        };
        // With blSoloDescripcion the first piece replaces the name in the line's own row, and
        // further pieces go below.
        colocar(blDescripcionPS ? celda(mshVenta, f, ColDespacho::Descripcion) : QString(), QStringLiteral(" "), blSoloDescripcion);
        colocar(celda(mshVenta, f, ColDespacho::Series), QStringLiteral("S/ "), false);
        colocar(blNotasObservaciones ? celda(mshVenta, f, ColDespacho::Notas) : QString(), QStringLiteral(" "), false);
        f = actual;
    }
}

// Undoes PrepararDetalleDoc by removing rows without an item and erasing the serial texts, so that
// both can be written again.
void frmDespacho::QuitarDetalleDoc()
{
    // Goes from the bottom up because removing a row shifts those below it, which have been
    // handled already.
    for (int f = mshVenta->rowCount() - 1; f >= 0; --f) {
        if (celda(mshVenta, f, ColDespacho::IdProSer).isEmpty()) {
            // One row always remains, as in mostrarLineas.
            if (mshVenta->rowCount() > 1) mshVenta->removeRow(f);
        } else {
            ponerCelda(mshVenta, f, ColDespacho::Series, QString());
        }
    }
}

void frmDespacho::MenuAcciones()
{
    // The case numbers are positions in the list of options, so adding or moving an option means
    // renumbering them. Both the first and the third option reset the screen and list the pending
    // sales.
    if (btnAceptar->isEnabled()) {
        switch (ElegirOpcion(this, {QStringLiteral("&Entrega Pendiente"), QStringLiteral("&Realizar Entrega"), QStringLiteral("&Cancelar"),
                                    QStringLiteral("&Imprimir"), QStringLiteral("&Salir")})) {
        case 0:
        case 2:
            btnNuevo_Click();
            break;
        case 1:
            btnAceptar_Click();
            break;
        case 3:
            Imprimir();
            break;
        case 4:
            close();
            break;
        default:
            break;
        }
        return;
    }
    switch (ElegirOpcion(this, {QStringLiteral("&Continuar"), QStringLiteral("&Imprimir"), QStringLiteral("&Salir")})) {
    case 0:
        btnNuevo_Click();
        break;
    case 1:
        Imprimir();
        break;
    case 2:
        close();
        break;
    default:
        break;
    }
}

void frmDespacho::ListarClientesConsolidado()
{
    // In the order the rows were chosen, as the layout lists them.
    QVector<int> filas;
    for (const QModelIndex& i : dgrEnCola->selectionModel()->selectedRows())
        if (i.row() < pendientes_.size()) filas.push_back(i.row());
    mshClientes->clearContents();
    mshClientes->setRowCount(std::max<int>(1, int(filas.size())));
    for (int i = 0; i < filas.size(); ++i) {
        const VentaPendiente& p = pendientes_[filas[i]];
        // The order must match the columns named in the tag of mshClientes: client, address,
        // telephone, amount, document, number and dispatch number.
        const QString valores[] = {p.cliente, p.direccion, p.telefono, FormatoNumero(Dinero::desdeTexto(p.monto), QStringLiteral("Currency")),
                                   p.documento, p.numero, p.numeroEnvio};
        for (int c = 0; c < 7; ++c) ponerCelda(mshClientes, i, c, valores[c]);
    }
}

void frmDespacho::Imprimir()
{
    try {
        // The client list is built at print time from the current selection, and just for a
        // consolidated dispatch with a layout chosen and its box ticked.
        if (txtCliente->text() == kConsolidado && !documento_->stQuib.isEmpty() && chkQuib->isChecked()) ListarClientesConsolidado();
        documento_->Imprimir(1);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Error"));
    }
}

void frmDespacho::closeEvent(QCloseEvent* e)
{
    // CargarDocumentosDespacho reads this value to choose the same type next time; no choice is
    // stored as 0.
    GuardarRegistro(QStringLiteral("DocumentoRg"), QString::number(dcbDocRg->currentData().toInt()), 3, kCaption);
    documento_->GuardarQuib();
    MarcoDocumento::closeEvent(e);
}

} // namespace zelbo::ruta
